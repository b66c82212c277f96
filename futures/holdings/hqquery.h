#pragma once
// "行情查询" of the futures desk: the operator's self-selected contracts and, when her entrust
// parameters say so, the contracts her units hold, with pushed quotes, price reminders and
// her positions. A double click hands the row to the entry form in front.

#include "futures/holdings/futureholdings.h"
#include "futures/holdings/hqrecords.h"
#include "futures/holdings/hqrowactions.h"
#include "orders/services/entrust/futureentrust.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>

class QAbstractButton;
class QTableView;
class QTimer;
class TKwDataSet;
class TKwDataSetModel;

namespace futures {

class TfrmHQQuery : public QWidget {
    Q_OBJECT
public:
    explicit TfrmHQQuery(QWidget* owner);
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
    bool RowData(int Row, RHqEntrData& Data) const;
    int PriceColumn() const { return priceColumn_; }
    void SetPriceColumn(int Column) { priceColumn_ = Column; }
    THqCallBack& CallBack() { return *callback_; }
    const QStringList& SubscriptionList() const { return subscriptions_; }
    bool Subscribed() const { return subscribed_; }
    bool PositionsLoaded() const { return positionsLoaded_; }
    bool ShowHoldingStock() const { return params_.chkShowHoldingStock; }
    void LoadEntrustParams() { params_ = LoadKPCang(QStringLiteral("FutureEntrsut_Param")); }
    // A reminder of the row's that is due at its last price (1 or 2), as the picture is drawn.
    static bool ReminderDue(int Direction, double Price, double LastPrice);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SubscribeQuotes(const QStringList& Keys, bool On);
    void LoadInitialQuotes(const QStringList& Keys);
    // The quote fields of the current row from a fetched reply (prices in units).
    void FillQuote(const RQHRealTime& Q, bool Pushed);
    bool FetchQuote(const QString& Market, const QString& Code, RQHRealTime& Q);
    void AppendContract(const QString& InterCode);
    void WriteSide(bool Long, TKwDataSet& Q);
    bool LocateRow(const QString& InterCode);
    bool LocateQuoteRow(const QString& Code, const QString& Market);
    QString RowKey();
    // The current row's contract once the action may start; false: nothing to do.
    bool StartRowAction(TQuoteRowContract& Row);

    std::unique_ptr<TKwDataSet> qryBaseHQ;
    std::unique_ptr<TKwDataSet> qryUnitstock;
    std::unique_ptr<TKwDataSet> qryEntrustUnitstock, qryWithdraw;
    orders::TFutureEntrust work_;
    TKwDataSetModel* model_;
    std::recursive_mutex gridLock_;
    THqCallBack* callback_;
    QStringList subscriptions_;
    RKPCang params_;
    bool positionsLoaded_ = false, applyReady_ = false, subscribed_ = false, layoutRestored_ = false;
    int attempts_ = 0;
    int priceColumn_ = 3;
};

TfrmHQQuery* CreateHQQueryForm(QWidget* Owner);

}  // namespace futures
