#pragma once
// The compact futures desk's faces of the quote lists and the holdings: the operator's own
// contract list "自选行情" (the "selectstock.ini" list of the program folder), one exchange's
// list "交易所行情查询" that refreshes only while it is the one shown, and the holdings pane.
// A picked row carries the price of the column that was clicked.

#include "futures/holdings/futureholdings.h"
#include "futures/holdings/holdingsubscribe.h"
#include "futures/holdings/hqmarketboard.h"
#include "futures/holdings/hqpositionmerge.h"
#include "futures/holdings/hqquery.h"
#include "futures/holdings/hqrowactions.h"

#include <QString>

#include <atomic>
#include <memory>

class QTimer;

namespace futures {

class TFutureWithdrawService;
class TfrmBatchPCRatio;

// The open/close settings the lists and the holdings pane keep of their own.
struct RKPCangLite {
    QString sBuyKPCEntr;
    int iBuyKPCEntr = 0;
    QString sSaleKPCEntr;
    int iSaleKPCEntr = 0;
    bool chkKPCSecond = false, chkKPCSuccess = false, chkPCSet2 = false, chkPreToday = false;
    int rbSCMethod = 0;
    bool chkMoneyUnit = false, chkRatioBatchPC = false;
    QString bscPCAmountMode;
    // market "3"'s kinds in place of the others when set
    QString sBuyKPCBase, sSaleKPCBase;
    int iBuyKPCBase = 0, iSaleKPCBase = 0;
};

// The settings of a section (trimmed price kinds, integers with commas removed).
RKPCangLite LoadKPCangLite(const QString& Section);

class TDealDataThread;

// "行情查询" of the compact desks: the quote pane in its compact form, loaded on its first show,
// with its first quotes through the load thread and its positions kept current between loads
// from the holdings subscription's pushes.
class TfrmHQQueryLite : public TfrmHQQuery {
    Q_OBJECT
public:
    explicit TfrmHQQueryLite(QWidget* owner);
    ~TfrmHQQueryLite() override;
    // The set-up of the first show ran: layout, colours, list, positions, timers, first quotes.
    bool QuotePushStarted() const { return initialised_; }
    void LoadQuoteLiteParams();
    const RKPCangLite& Settings() const { return settings_; }
    // One subscription attempt while not subscribed (no limit), then the pushed quotes.
    void EnsureSubscribed();
    // The desks' "自选行情": the compact editor, the list again after "确认".
    void ShowSelfStockEditor();
    // The contracts of the selected rows.
    QStringList SelectedInterCodes() const;
    // The compact record: the chosen column's price, level and amount.
    bool RowData(int Row, RHqEntrData& Data) const override;
    TKwDataSet& Positions() { return *qryUnitstock; }

    // The subscription's batch, on its worker: copied under the intake lock, then 1146.
    void OnMsgReceive(const TDealList& Deals, const TWasteList& Wastes, const TWithdrawList& Withdraws,
                      const TEntAddList& Adds, const TNoticeList& Notices);
    int ReceivedCount();
    int PendingCount();
    TQuotePositionMerge& Merge() { return *merge_; }
    // One pass over the waiting items, the grid frozen around it (the worker's queued call).
    void RunPass();
    int Passes() const { return passes_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* e) override;
    void CloseSettings(TQuoteRowCloseSettings& Settings) override;
    void ReloadParams() override { LoadQuoteLiteParams(); }
    void PositionsLoading() override;
    void qryUnitstockAfterOpen() override;
    void PositionsDone() override;

private:
    void Init();
    void StartQuoteLoad();
    void LoadResults(THqLoadThread* Thread, int Count);
    void ShiftSubData();
    void DoDealData();
    // A contract that got a position: the top row with its first quote, subscribed once.
    void AddContract(const QString& InterCode);
    void Log(const QString& Text, const QString& Tag, int Level = 6);

    RKPCangLite settings_;
    bool initialised_ = false, ready_ = false, shown_ = false;
    int passes_ = 0;
    std::unique_ptr<THqLoadThread> loader_;
    std::unique_ptr<TQuotePositionMerge> merge_;
    struct TPush;
    std::unique_ptr<TPush> push_;
    std::unique_ptr<TDealDataThread> dealThread_;
};

class THoldingMerge;
struct THoldingItemInfo;

// The account, unit, holder, seat and contract of a pushed item from the cache; false when the
// unit or the contract is unknown.
bool LookUpHoldingItem(int AssetId, const QString& InterCode, const QString& ReportCode, const QString& Market,
                       const QString& InvestType, THoldingItemInfo& Info);

// The compact desks' holdings: the rows of the holdings query kept current between reloads by
// the holdings subscription's pushes and by the quotes of the contracts held.
class TfrmStockHoldingLite : public TfrmStockHolding {
    Q_OBJECT
public:
    // Mode 1: inside a compact desk (settings of "FutureEntrsut_Param", trade buttons by the
    // desk's right "3"); else "FutureStockHolding_Param" and the buttons always.
    TfrmStockHoldingLite(QWidget* owner, int Mode);
    ~TfrmStockHoldingLite() override;
    int Mode() const { return mode_; }
    // Applies the queued quotes every 500 ms from the first load on.
    QTimer* tmrRefreshHQ;
    void RefreshHoldings() override;
    void LoadHoldingLiteParams();
    const RKPCangLite& Settings() const { return settings_; }
    bool RowData(int Row, RStockHoldData& Data) const override;

    // The subscription's batch, on its worker: copied under the intake lock, then 1146.
    void OnMsgReceive(const TDealList& Deals, const TWasteList& Wastes, const TWithdrawList& Withdraws,
                      const TEntAddList& Adds, const TNoticeList& Notices);
    int ReceivedCount();
    int PendingCount();
    THoldingMerge& Merge() { return *merge_; }
    // Passes merged so far (tests, traces).
    int Passes() const { return passes_; }
    // The pushed quotes waiting for the 500 ms tick, applied now.
    void ApplyQueuedQuotes();
    // Quote replies waiting for the tick (tests, benches).
    size_t QueuedQuoteCount();
    // The quote library's reply (its thread): queued for the tick.
    void QueueHoldingQuote(void* Reply, int Length);
    // One pass over the waiting items, the grid frozen around it (run by the deal thread's
    // queued call).
    void RunPass();
    // The closable and current lots of the order's contract and position ("svc_if_amount");
    // false with the call's error text (empty after an error the query showed).
    bool QueryHoldingEnableAmounts(orders::TFutureEntrust& Entrust, QString& Error);
    bool LoadEntrustQuote(orders::TFutureEntrust& Order) override;
    std::recursive_mutex& DataLock();
    // "批量平仓设置", made at its first use and kept.
    TfrmBatchPCRatio* BatchRatioDialog() const { return ratioDialog_; }
    // Closes and locks from the margin and close-out windows carry their own launch flag.
    void SetLaunchFlag(const QString& Flag) { launchFlag_ = Flag; }

protected:
    TActionSwitches Switches(int Kind) const override;
    THoldingBuildSettings BuildSettings(int Kind) override;
    bool CanStartAction() override;
    std::unique_lock<std::recursive_mutex> LockRows() override;
    bool AskBatchCloseRatio(int& Ratio) override;
    void SplitLocks(std::vector<orders::TFUTURE_ENTRUST>& Orders, std::vector<TSuoCangInfo>& Infos) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* event) override;
    void AfterOpen() override;

private:
    void ShiftSubData();
    void DoDealData();
    void DisplaySetUp();
    void SubscribeContracts(const QStringList& Codes, bool On);
    void Log(const QString& Text, const QString& Tag, int Level = 6);

    int mode_;
    RKPCangLite settings_;
    QString rights5805_;
    std::unique_ptr<THoldingMerge> merge_;
    struct TPush;
    std::unique_ptr<TPush> push_;
    std::unique_ptr<TDealDataThread> dealThread_;
    bool ready_ = false, reloadPermitted_ = false, closing_ = false;
    std::atomic<bool> stop_{false};
    int passes_ = 0;
    bool displaySet_ = false;
    TfrmBatchPCRatio* ratioDialog_ = nullptr;
    int ratio_ = 100;
    QString launchFlag_;
};

TfrmHQQueryLite* CreateHQQueryLiteForm(QWidget* Owner);
TfrmStockHoldingLite* CreateStockHoldingLiteForm(QWidget* Owner, int Mode);

}  // namespace futures
