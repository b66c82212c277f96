#pragma once
// The futures quote panes' shared machinery: the record of one pushed or fetched quote, the
// callback that queues pushed quotes for a pane's timer, the bulk loading of first quotes,
// and the operator's self-selected contracts file "config/layout/selectstock.ini".

#include "platform/quoteapi/quoteapi.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QSemaphore>
#include <QThread>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace futures {

struct RHqEntrData;
struct RStockHoldData;

// One security's quote: its code, market number and the 24 words of the price block.
struct RQHRealTime {
    QString code;
    QString market;
    std::array<double, 24> v{};
    int key = 0;
};

// The slots of the price block that hold prices (thousandths on the wire).
bool IsQuotePriceSlot(int Slot);
// Digits and capital letters of the code, from the last one, weighted by 10 and 100.
int QuoteCodeKey(const QString& Code);
// Binary search in an ascending array up to High; the index where Key is or belongs.
bool FindSortedKey(const std::vector<int>& Keys, int High, int Key, int& Index);
// The newest record of each code, newest first (equal keys count only with equal codes).
void KeepLatest(std::vector<RQHRealTime>& Queue);
// A real-time reply of a futures contract as a record, prices divided by 1000; false for
// another reply, a reply that does not decode or another kind of security.
bool DecodeFutureQuote(void* Reply, int Length, RQHRealTime& Record);

// Queues the futures quotes the quote library pushes; the owner takes them on its timer.
class THqCallBack final : public IHqCallBack {
public:
    std::int32_t QueryInterface(const void*, void** object) override;
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override;
    void OnHqData(std::int32_t channel, std::int32_t kind, void* reply, std::int32_t length) override;
    void OnHqNotify(std::int32_t) override { }
    void OnHqConnect() override { }
    void OnHqDisconnect() override { }

    // Collapses the queue to the newest quote of each code on becoming active.
    void SetActive(bool On);
    bool Received() const { return received_; }
    std::mutex& Lock() { return lock_; }
    // Under Lock().
    std::vector<RQHRealTime>& Queue() { return queue_; }
    // Moves the queued records out under the lock, oldest first.
    std::vector<RQHRealTime> TakeAll();
    void Push(RQHRealTime Record);

private:
    ~THqCallBack() = default;
    std::atomic<std::uint32_t> refs_{1};
    std::mutex lock_;
    std::vector<RQHRealTime> queue_;
    std::atomic<bool> received_{false};
    bool active_ = false;
};

// Real-time quotes of (market, code) pairs through asynchronous requests, at most Batch
// pending; each reply is awaited up to 2000 ms. Divide: prices in units rather than
// thousandths. OnBatch, when set, hears the size of each batch collected.
std::vector<RQHRealTime> FetchQuotesAsync(const std::vector<std::pair<QString, QString>>& Items, bool Divide,
                                          const std::function<void(int)>& OnBatch = {}, int Batch = 50,
                                          const std::function<bool()>& Stop = {});

// Fetches every added security's quote once and hands the results to its owner on the
// owner's thread, waiting until the owner has read them (prices in thousandths).
class THqLoadThread : public QThread {
    Q_OBJECT
public:
    THqLoadThread() = default;
    ~THqLoadThread() override;
    void AddItem(const QString& Market, const QString& Code) { items_.emplace_back(Market, Code); }
    // The results' receiver, run on Owner's thread with the thread and the count.
    void SetOwnerWindow(QObject* Owner, std::function<void(THqLoadThread*, int)> OnResult);
    const std::vector<RQHRealTime>& Results() const { return results_; }
    // Ends the load between requests and waits for it; results not yet read are dropped.
    void Stop();

protected:
    void run() override;

private:
    std::vector<std::pair<QString, QString>> items_;
    std::vector<RQHRealTime> results_;
    QObject* owner_ = nullptr;
    // shared with the handover call queued to the owner, which may run after a stop
    struct THandover {
        std::function<void(THqLoadThread*, int)> onResult;
        std::atomic<bool> closed{false};
        QSemaphore done;
    };
    std::shared_ptr<THandover> handover_ = std::make_shared<THandover>();
};

// Copy of the contract and quote block; the other fields of the target stay.
void CopyHqEntrData(RHqEntrData& Target, const RHqEntrData& Source);
void CopyHoldEntrData(RHqEntrData& Target, const RStockHoldData& Source);

// ---- the self-selected contracts file ---------------------------------------------------------

struct TSelfStockEntry {
    QString code;  // internal code
    int dir1 = 0;
    double price1 = 0;
    int dir2 = 0;
    double price2 = 0;
    QString hotKey;
    int defaultAmount = 0;
    int saleAmount = 0;
    int offset = 0;
    bool operator==(const TSelfStockEntry&) const = default;
};

QString SelfStockFilePath();
QString SelfStockSection(const QString& OperatorNo);
// One value of the section; false (with the reason) when a whole-number piece is not one or
// the default amount is missing.
bool ParseSelfStockValue(const QString& Value, TSelfStockEntry& Entry, QString* Error = nullptr);
// All nine pieces, prices in their shortest form.
QString FormatSelfStockValue(const TSelfStockEntry& Entry);
// The operator's section in key order; a line that does not parse is logged and skipped.
std::vector<TSelfStockEntry> ReadSelfStocks(const QString& OperatorNo);
// Rewrites the section from the top ("1", "2", ...); false when the folder cannot be made or
// the file cannot be written.
bool WriteSelfStocks(const QString& OperatorNo, const std::vector<TSelfStockEntry>& Entries);

// ---- positions --------------------------------------------------------------------------------

// "total\today\opening\closing" as shown: "5[2] +1", "0[0] +3", "[1]", empty for four zeros.
QString PositionText(const QString& Stored);

}  // namespace futures
