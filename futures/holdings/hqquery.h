#pragma once
// "行情查询" of the futures desk: the operator's self-selected contracts and, when her entrust
// parameters say so, the contracts her units hold, with pushed quotes, price reminders and
// her positions. A double click hands the row to the entry form in front. The compact desks'
// pane (TfrmHQQueryLite) is the same pane in its compact form.

#include "futures/holdings/futureholdings.h"
#include "futures/holdings/hqrecords.h"
#include "futures/holdings/hqrowactions.h"
#include "orders/services/entrust/futureentrust.h"

#include <QStringList>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QAbstractButton;
class QTableView;
class QTimer;
class TKwDataSet;
class TKwField;
class TDataGridModel;

namespace futures {

class TfrmHQQuery : public QWidget {
    Q_OBJECT
public:
    explicit TfrmHQQuery(QWidget* owner) : TfrmHQQuery(owner, false) { }
    ~TfrmHQQuery() override;

    QTableView* dbgBaseHQ;
    QAbstractButton *btnQicEntrusts, *btnCancel, *btnDefineStock, *btnSearchDefine;
    QTimer *tmrRefHQ, *tmrRefreshBaseHQ;
    // The entry form in front (OnHqEntrData).
    std::function<void(const RHqEntrData&)> OnRowChosen;

    TKwDataSet& Rows() { return *qryBaseHQ; }
    // The desk's refresh command.
    void Refresh() { RefreshPositions(); }
    void LoadSelfStocks();
    // Positions of "FutureHQUnitStockQuery" into the rows; held-only rows appended or removed.
    void RefreshPositions();
    void ApplyPushedQuotes();
    void tmrRefHQTimer();
    void tmrRefreshBaseHQTimer();
    // The editor of the list; after "确认" the parameters, the list and the positions again.
    void btnDefineStockClick();
    void btnQicEntrustsClick() { DoQicEntrusts(); }
    void btnCancelClick() { DoQicWithdraw(); }
    // Closes every closable holding of the operator in the current row's contract.
    void DoQicEntrusts();
    // Withdraws every entrust of the operator in the current row's contract that still works.
    void DoQicWithdraw();
    // Where a close's refusals go instead of their boxes.
    std::function<void(const QString&)> OnActionText;
    // The row's record with the clicked price column; false on an empty grid.
    virtual bool RowData(int Row, RHqEntrData& Data) const;
    int PriceColumn() const { return priceColumn_; }
    void SetPriceColumn(int Column) { priceColumn_ = Column; }
    THqCallBack& CallBack() { return *callback_; }
    const QStringList& SubscriptionList() const { return subscriptions_; }
    bool Subscribed() const { return subscribed_; }
    bool PositionsLoaded() const { return positionsLoaded_; }
    bool ShowHoldingStock() const { return showHolding_; }
    void LoadEntrustParams();
    void dbgBaseHQDblClick(const QModelIndex& Index);
    // A reminder of the row's that is due at its last price (1 or 2), as the picture is drawn.
    static bool ReminderDue(int Direction, double Price, double LastPrice);

protected:
    // Lite: the compact form (black grid, its own columns, nothing loaded before the first show).
    TfrmHQQuery(QWidget* owner, bool Lite);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The close settings of the pane's parameters.
    virtual void CloseSettings(TQuoteRowCloseSettings& Settings);
    // The parameters again after the editor's "确认".
    virtual void ReloadParams() { LoadEntrustParams(); }
    // Around the positions load: the compact pane stops and restarts its push bookkeeping.
    virtual void PositionsLoading() { }
    virtual void qryUnitstockAfterOpen() { }
    virtual void PositionsDone() { }
    enum class TQuoteFill { Fetched, Pushed, Loaded };
    // The quote fields of the current row from a record (prices in units). Fetched: the previous
    // price and change start over; Pushed: they keep the values before the push; Loaded: as
    // Fetched but the previous values and the profit stay.
    void FillQuote(const RQHRealTime& Q, TQuoteFill Kind);
    // The same with each figure written by Set; the last price written.
    double FillQuote(const RQHRealTime& Q, TQuoteFill Kind, const std::function<void(TKwField&, double)>& Set);
    void SubscribeQuotes(const QStringList& Keys, bool On);
    void LoadInitialQuotes(const QStringList& Keys);
    // One real-time quote, waiting up to 5000 ms; false without one.
    bool FetchQuote(const QString& Market, const QString& Code, RQHRealTime& Q);
    bool LocateRow(const QString& InterCode);
    bool LocateQuoteRow(const QString& Code, const QString& Market);
    QString RowKey();
    // A new row of the contract at the end (the compact pane's push bookkeeping: at the top).
    void AppendContract(const QString& InterCode, bool AtTop = false);
    // One subscription attempt of the whole list: made when market "7"'s link is up, and by the
    // last of the timer's attempts also without it (the quote library sends it once it is up).
    void TrySubscribe();

    const bool lite_;
    std::unique_ptr<TKwDataSet> qryBaseHQ;
    // The quote fields of qryBaseHQ, found once: a look-up by name walks the whole field list.
    struct TQuoteFields;
    std::unique_ptr<TQuoteFields> quoteFields_;
    std::unique_ptr<TKwDataSet> qryUnitstock;
    TDataGridModel* model_;
    std::recursive_mutex gridLock_;
    // The compact pane's position lock (held while qryUnitstock opens) and stop flag.
    std::recursive_mutex positionLock_;
    std::atomic<bool> stop_{false};
    THqCallBack* callback_;
    QStringList subscriptions_;
    bool positionsLoaded_ = false, applyReady_ = false, subscribed_ = false, layoutRestored_ = false;
    bool showHolding_ = false, closing_ = false;
    int attempts_ = 0;
    int priceColumn_ = 3;
    // The compact pane's clicked column: "en_buy_price1", "en_sale_price1" or empty.
    QString clickedField_;

private:
    void WriteSide(bool Long, TKwDataSet& Q);
    // The current row's contract once the action may start; false: nothing to do.
    bool StartRowAction(TQuoteRowContract& Row);

    std::unique_ptr<TKwDataSet> qryEntrustUnitstock, qryWithdraw;
    orders::TFutureEntrust work_;
    RKPCang params_;
};

TfrmHQQuery* CreateHQQueryForm(QWidget* Owner);

}  // namespace futures
