#pragma once
// The futures quote list "行情查询" and the futures holdings window "持仓查询" that the
// futures desk hosts, with the records of a chosen row the entry forms take.

#include "framework/ui/controls/datagrid.h"
#include "futures/holdings/holdingorders.h"
#include "orders/services/entrust/futureentrust.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QTableView;
class TKwDataSet;

namespace futures {

class TfrmFutureTrendForm;

// A chosen quote-list row.
struct RHqEntrData {
    QString vc_inter_code;
    QString c_market_no;
    QString vc_report_code;
    QString vc_stock_name;
    double en_last_price = 0;
    int SellSide = 0;  // 1: taken from the sell side
    int l_default_amount = 0;
    int l_long_amount = 0;
    int l_short_amount = 0;
    int ListSetting = 0;
    // The compact desk's lists: 2 the bid-1 column was clicked, 3 the ask-1 column, else 1;
    // en_last_price then holds that column's price.
    int ColumnMode = 1;
    double en_buy_price1 = 0;
    double en_sale_price1 = 0;
    double en_pre_settlement_price = 0;
    // The row's own quote, whatever column was clicked: the ticket takes it as pushed.
    double en_row_last_price = 0;
    int l_buy_amount1 = 0, l_sale_amount1 = 0;
    int l_sell_amount = 0;   // the own list's default amount of a sell
    int l_offset_price = 0;  // the own list's level in ticks, bid-1 and ask-1 columns
    double en_uplimited_price = 0, en_downlimited_price = 0;
    // The futures desk's quote list: 1 the bid column was clicked, 2 the ask column, else 3.
    int PriceColumn = 3;
};

// A chosen holdings row; the quote part is the compact pane's.
struct RStockHoldData {
    QString c_invest_type;
    int l_asset_id = 0;
    QString vc_inter_code;
    QString vc_report_code;
    double en_last_price = 0;
    QString c_position_flag;  // "1" long, "2" short
    int l_available_amount = 0;
    QString c_market_no;
    double en_buy_price1 = 0, en_sale_price1 = 0;
    int l_sale_amount1 = 0, l_buy_amount1 = 0;
    double en_uplimited_price = 0, en_downlimited_price = 0, en_pre_price = 0;
};

// The grid column of a field (any case); -1 when the rows lack it.
int FieldColumn(TKwDataSet& Rows, const QString& Field);
// The pane's table installed on its grid (titles, widths, the dataset's other fields hidden)
// and its columns placed in the table's order.
void ApplyHoldingColumns(QTableView* Grid, TDataGridModel* Model, std::span<const TDataGridColumn> Columns);
// The shown columns moved into the table's order (a reopen makes the sections anew).
void OrderHoldingColumns(QTableView* Grid, TKwDataSet& Rows, std::span<const TDataGridColumn> Columns);
// Shares the grid's free width (beyond 50 pixels) among the shown columns of kind 3 in
// proportion to their widths, or among all shown columns when none is of kind 3.
void AdaptGridColumns(QTableView* Grid, const std::vector<std::pair<QString, int>>& Columns);
// "1" or "true" (any case) is on; a number's commas are dropped, anything else reads 0.
bool ParamFlag(const QString& Text);
int ParamInt(const QString& Text);

// The entrust parameters of the full panes ("FutureEntrsut_Param").
struct RKPCang {
    QString sBuyKCEntr, sSaleKCEntr, sBuyPCEntr, sSalePCEntr;
    int iBuyKCEntr = 0, iSaleKCEntr = 0, iBuyPCEntr = 0, iSalePCEntr = 0;
    bool chkKCSecond = false, chkKCSuccess = false, chkPCSecond = false, chkPCSuccess = false;
    QString sBuyKCBase, sSaleKCBase, sBuyPCBase, sSalePCBase;
    int iBuyKCBase = 0, iSaleKCBase = 0, iBuyPCBase = 0, iSalePCBase = 0;
    int rbSCMethod = 0;
    bool chkMoneyUnit = false;
    bool chkShowHoldingStock = false;  // held contracts join the quote list
};
RKPCang LoadKPCang(const QString& Section);

// The condition of the holdings query: the operator, the markets of the checked exchange
// boxes (中金, 上期, 郑商, 大商; none: all four), and the zero positions unless shown.
QString HoldingQueryCondition(const QString& OperatorNo, bool CN, bool SH, bool ZZ, bool DL, bool ShowZero);

// The operator's futures positions ("LITEFUTUREUNITSTOCKQUERY_TRADE"), reloaded each time the
// pane is shown.
class TfrmStockHolding : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStockHolding(QWidget* owner);
    ~TfrmStockHolding() override;
    QTableView* dbgrHolding;
    QWidget* pnlbottom;
    QWidget* pnlSelect;
    QAbstractButton *btnClosePosition, *btnBackhand, *btnLockPosition, *btnMovePosition, *btnCloseAllPosition;
    QCheckBox *chkShowCNMarket, *chkShowSHMarket, *chkShowZZMarket, *chkShowDLMarket, *chkHideZero;
    std::function<void(const RStockHoldData&)> OnRowChosen;
    // Its chosen rows follow on the quote panel.
    void SetTrendForm(TfrmFutureTrendForm* Panel) { trend_ = Panel; }
    TfrmFutureTrendForm* TrendForm() const { return trend_; }
    // The rows again (F5).
    void Refresh() { RefreshHoldings(); }
    virtual void RefreshHoldings();
    void LoadEntrustParams() { params_ = LoadKPCang(QStringLiteral("FutureEntrsut_Param")); }
    const RKPCang& EntrustParams() const { return params_; }
    TKwDataSet& Rows() { return *kwqryHolding; }
    virtual bool RowData(int Row, RStockHoldData& Data) const;
    int AccountMode() const { return accountMode_; }

    // "平仓", "全部平仓" (action kind "1") and "锁仓" (action kind "2").
    void btnClosePositionClick();
    void btnCloseAllPositionClick();
    void btnLockPositionClick();
    // Closes the selected rows (mode 1) or every row (mode 2), large ones split.
    void QuickEntrustAuto(int Mode);
    // Locks the selected rows by opening their opposite side.
    void DoSCEntrusts();
    const QString& ActionKind() const { return actionKind_; }
    orders::TFutureEntrust& WorkingOrder() { return work_; }
    // Latest, bid-1, ask-1 and previous price of the order's contract; the full pane's always
    // answers yes (zeros without a quote).
    virtual bool LoadEntrustQuote(orders::TFutureEntrust& Order);

protected:
    // The switches of an action's confirmation and report.
    struct TActionSwitches {
        bool Second = false, Success = false, MoneyUnit = false;
        int NetMethod = 0;
    };
    virtual TActionSwitches Switches(int Kind) const;
    virtual THoldingBuildSettings BuildSettings(int Kind);
    // Nothing on an empty pane, one that cannot take the focus or (full pane) an inactive window.
    virtual bool CanStartAction();
    // The rows' lock while they are visited (the compact pane's data lock).
    virtual std::unique_lock<std::recursive_mutex> LockRows() { return {}; }
    // The compact pane's batch percentage; false: the operator stopped.
    virtual bool AskBatchCloseRatio(int& Ratio)
    {
        Ratio = 100;
        return true;
    }
    // The compact pane splits locks by the maximum buy per order.
    virtual void SplitLocks(std::vector<orders::TFUTURE_ENTRUST>&, std::vector<TSuoCangInfo>&) { }
    // Builds every visited row of Kind; the rows tried and whether the walk was of one row.
    int BuildRows(int Kind, bool All, const THoldingBuildSettings& S, std::vector<orders::TFUTURE_ENTRUST>& Orders,
                  std::vector<TManEntrustInfo>& Infos, std::vector<TRefusedRow>& Refused, QString& LastReason);
    orders::TFutureEntrust work_;
    QString actionKind_ = QStringLiteral("1");

    // The compact pane builds its own columns and set-up; Lite: no full-pane columns.
    TfrmStockHolding(QWidget* owner, bool Lite);
    QString Condition() const;
    // Reloads and goes back to the current row and its place (the first row when it is gone).
    void Reload();
    void Choose(int Row);
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void ShowSetUp();
    // "反手" and "移仓" hidden, "锁仓" and "全部平仓" moved up beside the others.
    void PlaceButtons();
    // After each load (the compact pane's figures and marks).
    virtual void AfterOpen() { }
    QString LayoutSection() const { return layoutSection_; }
    QString layoutSection_ = QStringLiteral("TfrmStockHolding_dbgrHolding");
    // The pane's table, installed at once: it titles and hides the fields of every load.
    void UseColumns(std::span<const TDataGridColumn> Columns);
    std::span<const TDataGridColumn> columns_;
    bool columnsSet_ = false;
    std::unique_ptr<TKwDataSet> kwqryHolding;
    TDataGridModel* model_;
    int accountMode_ = 1;

private:
    TfrmFutureTrendForm* trend_ = nullptr;
    RKPCang params_;
};

TfrmStockHolding* CreateStockHoldingForm(QWidget* Owner);

}  // namespace futures
