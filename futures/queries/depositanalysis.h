#pragma once
// "期货持仓分析": per futures unit of the operator its equity, held and available margin (the
// back office's balance service, asked for all listed units at once by a worker), profit
// ratios, risk degree, allowed position ratio under the company's yield tiers and its status
// against the warning and stop lines; under the grid the unit's holdings with a ticket beside
// them, and its closing entrusts and deals, so a unit in trouble is closed out from here.

#include "framework/ui/forms/kwforms.h"
#include "futures/queries/futureunitgrid.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "orders/queries/frmsearchformbase.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;
class QTabWidget;
class QTimer;
class QComboBox;
class QGroupBox;
class TKWQuery;
class TKwCheckBox;
class TKwDataSetModel;
class TDataGridModel;
class TKwDateTimePicker;
class TKwEdit;
class TBcFund;
class TBcAsset;
class TBcDictionary;
class TBcMarket;
class TBcFutureKind;
class TBcStockCode;
class Tkwcheckcombo;
class TGridPrinter;
class QSplitter;
class QToolButton;
namespace risk {
class TControlGroupList;
}

namespace futures {

class TfrmStockHoldingLite;
struct RStockHoldData;
class TfrmFutureSingleEntrustLite;
class TfrmFutureEntrustViewRootLite;
class TfrmFutureRealDealViewRootLite;
class TfrmFutureTrendForm;

// One tier of a template group: from MinYield (a fraction) on, at most MaxProp.
struct TYieldTier {
    QString Group;
    double MinYield = 0;
    double MaxProp = 0;
    int Index = 0;  // rank inside the group, from 1 by ascending MinYield
};

// The cap of Ratio under the tiers of Group for an accumulated yield in percent: the first tier
// of the group (by rank) whose minimum reaches yield / 100 gives the cap, none gives 1.
double YieldRatioCap(const std::vector<TYieldTier>& Tiers, const QString& Group, double YieldPercent, double Ratio);

// The tiers of the login company's template groups, by group and ascending yield.
std::vector<TYieldTier> LoadYieldTiers();

// 0 above both lines, -1 above the stop line but not above the warning line, -2 at or below the
// stop line.
int DepositAssetStatus(double Equity, double WarningValue, double StopValue);
QString DepositAssetStatusText(const QString& Status);

// The filter of the five boxes: "(" status ") and (" holding ")".
QString DepositFilterExpression(bool Normal, bool Warning, bool Stop, bool Holding, bool ZeroHolding);

// The worker's wait between cycles in milliseconds, -1 infinite: only with sync on and the
// timer running, its interval but at least 2000 ms.
int DepositWorkerWaitMs(bool Sync, bool TimerEnabled, int IntervalMs);

// The division the window's figures use: 0 for a zero divisor.
double DepositDivide(double A, double B);

// What the window and its worker share; the worker holds it, so a late cycle finds the window
// gone (Window cleared) and touches nothing.
struct TDepositShared {
    std::mutex Lock;
    std::condition_variable Wake;
    bool Woken = false, Stop = false, ParamsChanged = false, QueryRequested = false, Done = false;
    bool Sync = false, TimerEnabled = false;
    int IntervalMs = 0;
    QStringList Assets;
    // asset -> en_balance "|" en_holding_margin as the service answered.
    QHash<int, QString> Balances;
    QObject* Window = nullptr;
    int Cycles = 0;
    // The balance call of the units (in list order); false when it failed. A test pins it.
    std::function<bool(const QStringList& Assets, QHash<int, QString>& Into)> Call;
};

// The margin and close-out windows' panes under their unit list: the unit's holdings with the
// ticket beside them, its closing entrusts and deals, made in the three tabs.
struct TUnitPanes {
    TfrmStockHoldingLite* Holdings = nullptr;
    TfrmFutureSingleEntrustLite* Ticket = nullptr;
    TfrmFutureEntrustViewRootLite* EntrustView = nullptr;
    TfrmFutureRealDealViewRootLite* DealView = nullptr;
};
// TicketWidth: what the ticket takes of the tab at first, at least TicketMinWidth.
TUnitPanes EmbedUnitPanes(QWidget* HoldingTab, QWidget* EntrustTab, QWidget* DealTab, int TicketWidth, int TicketMinWidth);
// "布局设置" beside the panes' tabs: the column layout of the grid on the tab in front, the
// views' through their own layout dialog.
void AddUnitPanesLayoutButton(QTabWidget* Tabs, std::function<TUnitPanes()> Panes);
// A title click sorts the list by that column, Busy held so the cursor's moves stay the sort's.
void SortListOnTitleClick(QTableView* Grid, TKwDataSetModel* Model, bool* Busy);
// A picked holding becomes the ticket's close on Account (kept when empty).
void TakeHoldingIntoTicket(TfrmFutureSingleEntrustLite* Ticket, TfrmStockHoldingLite* Holdings, const RStockHoldData& Row,
                           const QString& Account);

// One balance call of all the units: the rows answered with ErrCode 0 into Into.
bool CallFuturesBalances(const QStringList& Assets, QHash<int, QString>& Into);
// The worker's cycles until Stop; Data is a heap std::shared_ptr<TDepositShared>*.
void RunDepositWorker(void* Data, const char16_t* Name);

// "保证金查询".
class TfrmSearchDepositAnalysis : public orders::TfrmSearchFormBase {
    Q_OBJECT
public:
    explicit TfrmSearchDepositAnalysis(QWidget* owner, std::function<QDate()> Today = {});
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    QWidget *pnlBegin, *pnlEnd;
    QLabel *lblBegin, *lblEnd;
    TKwDateTimePicker *dtmpBeginDate, *dtmpEndDate;
    void LoadConditions() override;
    void ResetConditions() override;
    bool CheckConditions() override;
    QDate Today() const { return today_(); }

private:
    std::function<QDate()> today_;
};

// The holdings conditions of the analysis's holdings tab, made at the first "高级查询" and kept.
class TfrmSearchFormStockHoldingAnalysis : public orders::TfrmSearchFormBase {
    Q_OBJECT
public:
    explicit TfrmSearchFormStockHoldingAnalysis(QWidget* owner, std::function<QDate()> Today = {});
    TBcFund* bcfnd;
    TBcAsset* bcst1;
    TBcDictionary* bcdctnryInvestType;
    TBcMarket* bcmrkt1;
    TBcFutureKind* bcftrknd1;
    TBcStockCode* bcstckcd1;
    Tkwcheckcombo* chkcbbStockType;
    QWidget *pnlBegin, *pnlEnd;
    QLabel *lblBegin, *lblEnd;
    TKwDateTimePicker *dtmpBeginDate, *dtmpEndDate;
    TKwCheckBox* chkShowZero;
    void InitSearchForm() override;
    void LoadConditions() override;
    void ResetConditions() override;
    bool CheckConditions() override;
    QDate Today() const { return today_(); }

private:
    std::function<QDate()> today_;
};

// The chosen holdings conditions as the window sends them: keys and codes only.
struct THoldingChoice {
    QString Funds, Units, InvestTypes, StockTypes, Markets, Contract, Kinds;
    QDate Begin, End;
    bool ShowZero = false;
    static THoldingChoice Of(const TfrmSearchFormStockHoldingAnalysis& Dialog);
};
// The holdings query's condition: the operator, then (no choice yet) today's non-zero rows, or
// the chosen pieces; History tells whether the past days' query is to run.
QString HoldingQueryCondition(const QString& Operator, const THoldingChoice* Choice, const QDate& Today, bool& History);
// The entry detail's condition of one holdings row: the table map, then its pieces.
QString HoldingDetailCondition(bool History, const QString& Date, const QString& Unit, const QString& Market,
                               const QString& Kind);

// "预警阀值设置".
class TfrmParSetDepositAnalysis : public TfrmParamSetting {
    Q_OBJECT
public:
    explicit TfrmParSetDepositAnalysis(QWidget* owner = nullptr);

protected:
    void SetSection() override;
};

// "保证金分析参数设置".
class TFrmDepositAnalysisSetParam : public TKwForm {
    Q_OBJECT
public:
    explicit TFrmDepositAnalysisSetParam(QWidget* owner = nullptr);
    TKwCheckBox* checkReflush;
    QGroupBox* grpInterval;
    QComboBox* cbbInterval;
    TKwCheckBox* chkSyncRfDesposit;
    QPushButton *btnOk, *btnCancel;
    void LoadValues();
    void btnOkClick();
};

// The analysis settings of the operator.
struct TDepositWarnings {
    double AccumulateProfit = 0, TodayProfit = 0, UncoverProfit = 0;
    int UncoverStartTime = 0;
    static TDepositWarnings Load();
};

class Tfrmdepositanalysis : public TKwForm {
    Q_OBJECT
public:
    explicit Tfrmdepositanalysis(QWidget* owner = nullptr);
    ~Tfrmdepositanalysis() override;

    QTabWidget* pgcMain;
    QPushButton *KwBitBtn1, *btnReflush, *KwBitBtn2, *btnSetParam, *btnPrint, *btnExport, *btnSelectFiled;
    TKwCheckBox *chkNormal, *chkWarning, *chkStop, *chkHolding1, *chkHolding0;
    QTableView* DBGridEh1;
    TKWQuery* qryDepositAnalysis;
    TDataGridModel* dsDepositAnalysis;
    QLabel* lblFooter;
    QTabWidget* pgcBottom;
    QWidget *tsBase, *tsHolding, *tsEntrust, *tsDeal;
    QTimer* tmr1;
    QSplitter* splitter;
    QToolButton *btnCloseMenu, *btnOpenMenu, *btnHideTicket, *btnShowTicket;
    risk::TControlGroupList* BaseInfo = nullptr;
    TGridPrinter* Printer = nullptr;

    // "持仓查询": the units' holdings and, under them, the entries of the current one.
    QWidget* tsHoldingQuery;
    QPushButton *kwbtbtnRefresh, *kwbtbtnQuery, *kwbtbtn1, *kwbtbtn2, *kwbtbtnSelect;
    QTableView *dbgrdhHolding, *dbgrdhHoldingdetail;
    TKWQuery *QryFutureUnitStock, *QryHoldingdetail;
    TDataGridModel *dsFutureUnitStock, *dsHoldingdetail;
    TGridPrinter* HoldingPrinter = nullptr;
    TfrmSearchFormStockHoldingAnalysis* HoldingSearch = nullptr;
    bool HoldingBusy = false;
    void QueryHoldings();
    void QueryHoldingDetail();
    void kwbtbtnQueryClick();
    // "打印": the holdings grid previewed, the login operator named on it.
    void kwbtbtn1Click();
    // The ticket hidden (its width kept) or shown again.
    void SetTicketShown(bool Shown);
    void SetBottomShown(bool Shown);

    TfrmStockHoldingLite* Holdings = nullptr;
    TfrmFutureSingleEntrustLite* Ticket = nullptr;
    TfrmFutureEntrustViewRootLite* EntrustView = nullptr;
    TfrmFutureRealDealViewRootLite* DealView = nullptr;
    // The compact quote panel of the ticket's contract, beside the ticket.
    TfrmFutureTrendForm* Trend = nullptr;
    TfrmSearchDepositAnalysis* SearchForm = nullptr;

    QString Condition;
    bool History = false;
    bool Busy = false;
    TDepositWarnings Warnings;
    std::vector<TYieldTier> Tiers;
    bool ShowMaxRatio = false;
    TFtrQueryCaches Caches;
    std::shared_ptr<TDepositShared> Shared;
    // The server's time of day as hhmmss; a test pins it.
    std::function<int()> NowTime;
    std::function<QDate()> Today;

    // The analysis query and the recomputation of every row.
    void QueryAnalysis();
    void Recompute(bool MarginsOnly);
    void ApplyFilter();
    void FollowCurrentUnit();
    void LoadRefreshSettings();
    void LoadTiers();
    void StartWorker();
    // A holdings row picked: its close onto the ticket.
    void TakeHolding(const RStockHoldData& Row);

    void KwBitBtn1Click();
    void btnReflushClick();
    void KwBitBtn2Click();
    void btnSetParamClick();
    void btnPrintClick();
    void btnExportClick();
    void btnSelectFiledClick();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void ReadChecks();
    void WriteChecks();
    bool shown_ = false;
};

}  // namespace futures
