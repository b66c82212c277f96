#pragma once
// What the spread desk's two quote boards share: the grid over an in-memory row store, the
// quote library's callback that only queues, snapshots and subscriptions by "inter|report|
// market" keys, and the 100 ms application of the queue in one row-store update per pass.

#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/kwforms.h"
#include "platform/quoteapi/quoteapi.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

class QTableView;
class QTimer;
class QToolButton;
class TAutoPushHQ;
class TKwDataSet;
class TDataGridModel;
struct RStockinfo;

namespace orders {

class TfrmSpreadingTrade;

// One converted real-time quote: the 24 words from payload offset 36, prices in units.
struct RQHRealTime {
    QString Code;    // quote code, at most 6 characters
    QString Market;  // market number
    std::array<double, 24> Values{};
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
// "inter|report|market" of a contract; the report code and market empty when unknown.
QString BoardKey(const QString& InterCode, const RStockinfo* Stock);

class TSpreadQuoteBoard : public TKwForm {
    Q_OBJECT
public:
    // The quote library's callback: queues futures pushes under its mutex; freed with its
    // last reference, so a push racing the board's end finds it alive.
    class THqCallBack final : public IHqCallBack {
    public:
        std::int32_t QueryInterface(const void*, void** object) override;
        std::uint32_t AddRef() override { return ++refs_; }
        std::uint32_t Release() override;
        void OnHqData(std::int32_t, std::int32_t, void* Reply, std::int32_t Length) override;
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

    ~TSpreadQuoteBoard() override;

    QTableView* dbgBaseHQ;
    QToolButton* btnDefineStock;
    QTimer* tmrRefHQ;
    TKwDataSet* qryBaseHQ;

    THqCallBack& Callback() { return *callback_; }
    const QStringList& SubscribedKeys() const { return subscribed_; }
    // The cell's text, colour and weight as the grid shows them (row from 0).
    virtual QString CellText(int Row, const QString& Field) const = 0;
    virtual QColor CellColor(int Row, const QString& Field) const = 0;
    virtual bool CellBold(const QString& Field) const = 0;

    virtual void LoadSelection() = 0;
    void ApplyQueuedQuotes();
    virtual void dbgBaseHQDblClick() = 0;
    virtual void btnDefineStockClick() = 0;

protected:
    TSpreadQuoteBoard(TfrmSpreadingTrade* Host, const QString& Name, const QString& Caption, int Width,
                      std::span<const TDataGridColumn> Columns, const QString& LayoutSection);
    void showEvent(QShowEvent* e) override;
    // The first load, then the timer; run by the board's own constructor.
    void Start();
    // Loading: false when a write is under way; the row store is then emptied and the caller
    // appends inside one update, ended by EndLoad with the keys to query and subscribe.
    bool BeginLoad();
    void EndLoad(const QStringList& NewKeys);
    void RequestSnapshots(const QStringList& Keys);
    void SubscribeKeys(const QStringList& Keys);
    void UnsubscribeKeys(const QStringList& Keys);
    // One queued quote, applied to the lines it concerns.
    virtual void ApplyQuote(const RQHRealTime& Quote) = 0;
    // What identifies a line, for keeping the cursor across a pass.
    virtual QString LineKey(int Row) const = 0;

    // The current record's first-leg fields of a contract from the caches.
    void SetContractFields(const QString& InterCode);
    // The current record's first-leg quote fields.
    void SetQuoteFields(const RQHRealTime& Q);
    void Set(const char* Field, const QVariant& V);
    QVariant ValueAt(int Row, const char* Field) const;
    double NumAt(int Row, const char* Field) const { return ValueAt(Row, Field).toDouble(); }
    QString TextAt(int Row, const char* Field) const { return ValueAt(Row, Field).toString(); }
    // Red above the reference by more than the tolerance, green below; invalid otherwise.
    static QColor Versus(double V, double Against);
    // The price in the tick's grouped format, with "↑"/"↓" against the reference when asked.
    static QString PriceText(double V, double Tick, const double* Against = nullptr);
    // Texts shared by both boards: market name, volumes, the first leg's prices.
    bool CommonText(int Row, const QString& Field, const QVariant& V, QString& Text) const;
    QColor FirstLegColor(int Row, const QString& Field, double V) const;

    TfrmSpreadingTrade* host_;
    QStringList subscribed_;
    // Loading and quote application write the row store; neither runs inside the other (a
    // query's wait lets timer ticks through).
    bool writing_ = false;

private:
    TDataGridModel* model_ = nullptr;
    QHash<QString, QString> names_;  // the fields' own names by their upper-case ones
    THqCallBack* callback_;
    QString layoutSection_;
    bool ready_ = false;
};

}  // namespace orders
