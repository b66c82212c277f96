#pragma once
// "期现套利行情查询": the index futures the operator picked in "行情设置", each with its live
// quote and its basis against the underlying. Pushes are only queued on the quote library's
// thread; the timer applies them in one row-store update every 100 ms.

#include "framework/ui/forms/kwforms.h"
#include "platform/quoteapi/quoteapi.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QTableView;
class QTimer;
class QToolButton;
class TAutoPushHQ;
class TKwDataSet;
class TKwDataSetModel;

namespace orders {

class TfrmSpreadingTrade;

// One converted real-time quote: the 24 words from payload offset 36, prices in units.
struct RQHRealTime {
    QString Code;    // quote code, at most 6 characters
    QString Market;  // market number
    std::array<double, 24> Values{};
    // 0 open, 1 high, 2 low, 3 last, 4 volume, 6 bid, 7 bid volume, 8 ask, 9 ask volume,
    // 10 previous settlement, 15 upper limit, 16 lower limit.
    double Open() const { return Values[0]; }
    double High() const { return Values[1]; }
    double Low() const { return Values[2]; }
    double Last() const { return Values[3]; }
    double Volume() const { return Values[4]; }
    double Bid() const { return Values[6]; }
    double BidVolume() const { return Values[7]; }
    double Ask() const { return Values[8]; }
    double AskVolume() const { return Values[9]; }
    double PreSettle() const { return Values[10]; }
    double UpLimit() const { return Values[15]; }
    double DownLimit() const { return Values[16]; }
};
// The quote of an accepted real-time reply.
RQHRealTime ToRealTime(const TAutoPushHQ& Reply);
// The 7-byte subscription entries of "inter|report|market" keys: market character, then the
// first six bytes of the report code.
QByteArray SubscriptionEntries(const QStringList& Keys);

class TfrmSpreadHQQuery : public TKwForm {
    Q_OBJECT
public:
    // The quote library's callback: queues futures pushes under its mutex; freed with its
    // last reference, so a push racing the board's end finds it alive.
    class THqCallBack final : public IHqCallBack {
    public:
        std::int32_t QueryInterface(const void*, void** object) override;
        std::uint32_t AddRef() override { return ++refs_; }
        std::uint32_t Release() override;
        void OnHqData(std::int32_t ReplyType, std::int32_t, void* Reply, std::int32_t Length) override;
        void OnHqNotify(std::int32_t) override { }
        void OnHqConnect() override { }
        void OnHqDisconnect() override { }

        void Queue(std::unique_ptr<RQHRealTime> Quote);
        std::vector<std::unique_ptr<RQHRealTime>> TakeAll();
        bool Empty();

    private:
        ~THqCallBack() = default;
        std::mutex lock_;
        std::vector<std::unique_ptr<RQHRealTime>> queue_;
        std::atomic<std::uint32_t> refs_{1};
    };

    explicit TfrmSpreadHQQuery(TfrmSpreadingTrade* Host);
    ~TfrmSpreadHQQuery() override;

    QTableView* dbgBaseHQ;
    QToolButton* btnDefineStock;
    QTimer* tmrRefHQ;
    TKwDataSet* qryBaseHQ;

    // The inter code of a double-clicked contract.
    std::function<void(const QString&)> OnContractChosen;

    THqCallBack& Callback() { return *callback_; }
    const QStringList& SubscribedKeys() const { return subscribed_; }
    // The cell's text and colour as the grid shows them (row from 0).
    QString CellText(int Row, const QString& Field) const;
    QColor CellColor(int Row, const QString& Field) const;

    void LoadSelection();
    void ApplyQueuedQuotes();
    void dbgBaseHQDblClick();
    void btnDefineStockClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void RequestSnapshots(const QStringList& Keys);
    void SubscribeKeys(const QStringList& Keys, bool On);
    // Writes the current line with its basis.
    void PostLine();
    double TargetPrice(const QString& TargetCode);

    TfrmSpreadingTrade* host_;
    TKwDataSetModel* model_ = nullptr;
    THqCallBack* callback_;
    QStringList subscribed_;
    // Loading and quote application write the row store; neither runs inside the other (a
    // query's wait lets timer ticks through).
    bool writing_ = false;
    QString targetCode_;
    double targetPrice_ = 0;
    bool targetRead_ = false;
    bool ready_ = false;
};

}  // namespace orders
