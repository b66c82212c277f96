/*
 * Splits the accounts handed over through SetTradeCheckFunds into ClearList and BranchList, opens
 * a cash and a stock query for each list that has accounts, and shows them on two nested levels of
 * tabs. The tabs in front decide which query and grid the handlers work on. Booking selected rows
 * collects account ids in CashDone and StockDone; the marks and the snapshot are written only when
 * done() runs FormClose. The accounts must be handed over before the window is built, since the
 * constructor already reads them.
 */
#include "liquidate/frmtradecheck.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "liquidate/frmcaptialcheck.h"
#include "liquidate/liquidatecalls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace liquidate {

namespace {

// Held for the library's life, like the unit variable it stands for.
QString& HandedOver()
{
    static QString funds;
    return funds;
}

// Keeps List free of blanks and duplicates. Whole entries are compared, so with "101" in the list
// "10" is still added. A list must be extended with the same separator each time, or the split
// does not find its entries.
void AddTo(QString& List, const QString& Fund, const QString& Separator)
{
    if (Fund.isEmpty() || List.split(Separator).contains(Fund))
        return;
    List = List.isEmpty() ? Fund : List + Separator + Fund;
}

// The ids go in unquoted, as numbers: "101 , 102" becomes "l_fund_id in (101 , 102)".
QString InList(const QString& List)
{
    return QStringLiteral("l_fund_id in (") + List + QLatin1Char(')');
}

// A field the query lacks reads as empty text, the same as a blank value; a caller that converts
// it to a number then gets 0.
QString Cell(TKwDataSet* q, int row, const char* name)
{
    const TKwField* f = q->FindField(QString::fromLatin1(name));
    return f ? q->TextAt(row, f->Index()).trimmed() : QString();
}

// Row numbers taken before the call must not be used after it, since the data is fetched anew.
void Reopen(TKWQuery* q, const QString& Condition)
{
    q->Close();
    q->SetQueryCondition(Condition);
    q->Open();
}

}  // namespace

// Replaces the whole list. The window reads it when built and again in FormClose, so a change in
// between makes the close work on other accounts than those shown.
void SetTradeCheckFunds(const QString& Funds)
{
    HandedOver() = Funds;
}

QString TradeCheckFunds()
{
    return HandedOver();
}

// The dates are compared as text, so both must come in the same format. Two blank values also
// match and send the account to the clearing.
bool CheckedAgainstClearing(const QString& LiquidateDate, const QString& BusinessDate)
{
    return LiquidateDate.trimmed() == BusinessDate.trimmed();
}

// Both updates stand in one block, so the marks are committed together or, on an error, rolled
// back together and the error raised again. With CashDone "101,102" and StockDone empty, only the
// c_asset_status update is written; with both empty the block holds just the commit.
QString MarkBlock(const QString& CashDone, const QString& StockDone)
{
    QString sql = QStringLiteral("begin ");
    if (!CashDone.isEmpty())
        sql += QStringLiteral("update tinitaccountstatus set c_asset_status = '1' where l_fund_id in (%1); ").arg(CashDone);
    if (!StockDone.isEmpty())
        sql += QStringLiteral("update tinitaccountstatus set c_stock_status = '1' where l_fund_id in (%1); ").arg(StockDone);
    return sql + QStringLiteral("commit; exception when others then rollback; raise; end;");
}

QString SnapshotBlock(const QString& Funds)
{
    QString sql = QStringLiteral("begin ");
    // Deleting first lets the block run again for the same accounts without doubling their rows.
    // For "101" the first pass clears that account from tinitassetday and copies its rows from
    // tassetday. The select * needs each pair of tables to have matching columns in the same
    // order.
    for (const char* table : {"assetday", "fundasset", "fundstock", "unitstock"})
        sql += QStringLiteral("delete from tinit%1 where l_fund_id in (%2); "
                              "insert into tinit%1 select * from t%1 where l_fund_id in (%2); ")
                   .arg(QLatin1String(table), Funds);
    // tsubjectdata is selected by layer instead of l_fund_id: in layer '1' l_layer_id is matched
    // with the account id, in layer '2' with the l_asset_id values that tasset holds for the
    // account.
    const QString layers = QStringLiteral("(c_layer = '1' and l_layer_id in (%1)) or (c_layer = '2' and l_layer_id in "
                                          "(select l_asset_id from tasset where l_fund_id in (%1)))")
                               .arg(Funds);
    sql += QStringLiteral("delete from tinitsubjectdata where %1; insert into tinitsubjectdata select * from tsubjectdata "
                          "where %1; ")
               .arg(layers);
    return sql + QStringLiteral("commit; exception when others then rollback; raise; end;");
}

TFrmTradeCheckFrame::TFrmTradeCheckFrame(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("FrmTradeCheckFrame"));
    setWindowTitle(QStringLiteral("交易初始化核对"));
    auto* root = new QVBoxLayout(Client());
    auto* top = new QHBoxLayout;
    BcFund1 = new TBcFund(Client());
    BcFund1->setObjectName(QStringLiteral("BcFund1"));
    BcFund1->SetCaption(QStringLiteral("账户编号"));
    BcFund1->SetMultiSelect(true);
    BcFund1->RightLimit = TRightLimit::rlQuery;
    BcFund1->setMinimumWidth(240);
    top->addWidget(BcFund1);
    // The holder must already have a layout, which is why both panels get theirs before their
    // first button.
    const auto button = [this](QPushButton*& b, const char* name, const char* caption, QWidget* on) {
        b = new QPushButton(QString::fromUtf8(caption), on);
        b->setObjectName(QLatin1String(name));
        on->layout()->addWidget(b);
    };
    // "查询" and the broker panel's "刷新", "同步到指定单元", "费用清零" have no action here.
    btnSearch = new QPushButton(QStringLiteral("查询"), Client());
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    top->addWidget(btnSearch);
    // Booking to the default unit serves the pages of both targets, so it stays in sight.
    btnAdjust = new QPushButton(QStringLiteral("同步到默认单元"), Client());
    btnAdjust->setObjectName(QStringLiteral("btnAdjust"));
    top->addWidget(btnAdjust);
    pnlClear = new QWidget(Client());
    pnlClear->setObjectName(QStringLiteral("pnlClear"));
    new QHBoxLayout(pnlClear);
    pnlClear->layout()->setContentsMargins(0, 0, 0, 0);
    button(btnClearAdjust, "btnClearAdjust", "同  步", pnlClear);
    pnlBranch = new QWidget(Client());
    pnlBranch->setObjectName(QStringLiteral("pnlBranch"));
    new QHBoxLayout(pnlBranch);
    pnlBranch->layout()->setContentsMargins(0, 0, 0, 0);
    button(btnRefresh, "btnRefresh", "刷新", pnlBranch);
    button(btnAdjustAsset, "btnAdjustAsset", "同步到指定单元", pnlBranch);
    button(btnFeeClear, "btnFeeClear", "费用清零", pnlBranch);
    top->addWidget(pnlClear);
    top->addWidget(pnlBranch);
    top->addStretch(1);
    root->addLayout(top);

    // The page is made without a parent and gets one from addTab. Its layout must exist before a
    // grid or an inner tab widget is added through layout().
    const auto page = [](QTabWidget* on, QWidget*& p, const char* name, const char* caption) {
        p = new QWidget;
        p->setObjectName(QLatin1String(name));
        on->addTab(p, QString::fromUtf8(caption));
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
    };
    const auto grid = [](QWidget* on, QTableView*& g, const char* name) {
        g = new QTableView(on);
        g->setObjectName(QLatin1String(name));
        on->layout()->addWidget(g);
    };
    // The first page added to a tab widget becomes its current one, so the window opens on the
    // clearing target with the cash pages in front.
    pgcheckTarget = new QTabWidget(Client());
    pgcheckTarget->setObjectName(QStringLiteral("pgcheckTarget"));
    page(pgcheckTarget, tsclear, "tsclear", "与清算核对");
    page(pgcheckTarget, tsbranch, "tsbranch", "与券商核对");
    pgclear = new QTabWidget(tsclear);
    pgclear->setObjectName(QStringLiteral("pgclear"));
    tsclear->layout()->addWidget(pgclear);
    page(pgclear, tsClearCash, "tsClearCash", "资金核对");
    page(pgclear, tsClearStock, "tsClearStock", "持仓核对");
    grid(tsClearCash, dgClearCash, "dgClearCash");
    grid(tsClearStock, dgClearStock, "dgClearStock");
    pgCaptial = new QTabWidget(tsbranch);
    pgCaptial->setObjectName(QStringLiteral("pgCaptial"));
    tsbranch->layout()->addWidget(pgCaptial);
    page(pgCaptial, tsCash, "tsCash", "资金核对");
    page(pgCaptial, tsStock, "tsStock", "持仓核对");
    grid(tsCash, dgCash, "dgCash");
    grid(tsStock, dgStock, "dgStock");
    root->addWidget(pgcheckTarget, 1);

    const auto query = [this](TKWQuery*& q, const char* name, const char* queryName) {
        q = new TKWQuery(this);
        q->setObjectName(QLatin1String(name));
        q->SetQueryName(QLatin1String(queryName));
    };
    query(qryStatus, "qryStatus", "InitFundStatus");
    query(qryClearCash, "qryClearCash", "initClearCashCheck");
    query(qryClearStock, "qryClearStock", "initClearStockCheck");
    query(qryCash, "qryCash", "TradeInitCashCheck");
    query(qryStock, "qryStock", "TradeInitStockCheck");

    connect(btnAdjust, &QPushButton::clicked, this, [this] { btnAdjustClick(); });
    connect(btnClearAdjust, &QPushButton::clicked, this, [this] { btnClearAdjustClick(); });
    resize(1000, 600);
    FormCreate();
    // The tab signals are connected only now, so that adding the pages and filling the window do
    // not call handlers that rely on the lists and queries being ready.
    connect(pgcheckTarget, &QTabWidget::currentChanged, this, [this] { pgcheckTargetChange(); });
    connect(pgclear, &QTabWidget::currentChanged, this, [this] { pgclearChange(); });
    connect(pgCaptial, &QTabWidget::currentChanged, this, [this] { pgCaptialChange(); });
}

// Sorts the accounts by target, opens the queries that have accounts and binds the four grids. The
// status query comes first because its two dates decide the target.
void TFrmTradeCheckFrame::FormCreate()
{
    ClearList.clear();
    BranchList.clear();
    CashDone.clear();
    StockDone.clear();
    const QString funds = TradeCheckFunds();
    Reopen(qryStatus, InList(funds));
    for (int r = 0; r < qryStatus->RecordCount(); ++r) {
        const QString fund = Cell(qryStatus, r, "L_FUND_ID");
        // The separator " , " is the one btnClearAdjustClick splits ClearList by; the two must
        // stay the same.
        AddTo(CheckedAgainstClearing(Cell(qryStatus, r, "L_LIQUIDATE_DATE"), Cell(qryStatus, r, "L_BUSINESS_DATE"))
                  ? ClearList
                  : BranchList,
              fund, QStringLiteral(" , "));
    }
    // A target without accounts keeps its queries closed, as an empty "in ()" would not be valid
    // SQL. RefreshShown and the page handlers test the same lists before they touch these queries.
    if (!BranchList.isEmpty()) {
        Reopen(qryCash, InList(BranchList));
        Reopen(qryStock, InList(BranchList));
    }
    if (!ClearList.isEmpty()) {
        Reopen(qryClearCash, InList(ClearList));
        Reopen(qryClearStock, InList(ClearList));
    }
    static const TDataGridColumn kClearCash[] = {
        CheckText("L_DATE", "日期"),
        CheckText("VC_CAPITAL_ACCOUNT", "资金账号"),
        CheckText("VC_FUND_NAME", "账户编号"),
        CheckMoney("FUNDCASH", "账户资产"),
        CheckMoney("CLEARFUNDCASH", "清算资产"),
        CheckMoney("CASHDIFF", "差异"),
        CheckMoney("EN_TOTAL_FEE_QT", "费用"),
        CheckHidden("L_FUND_ID"),
        CheckHidden("L_DEFAULT_ASSET"),
        CheckHidden("VC_CURRENCY_NO"),
        CheckHidden("L_BUSINESS_DATE"),
    };
    static const TDataGridColumn kClearStock[] = {
        CheckText("L_DATE", "当前日期"),
        CheckText("VC_CAPITAL_ACCOUNT", "资金账号"),
        CheckText("VC_FUND_NAME", "账户编号"),
        CheckText("VC_STOCK_NAME", "证券名称"),
        CheckMarket("C_MARKET_NO", "交易市场"),
        CheckText("VC_REPORT_CODE", "证券代码"),
        CheckQuantity("FUNDAMOUNT", "账户证券"),
        CheckQuantity("CLEARFUNDAMOUNT", "清算证券"),
        CheckQuantity("CURRENTAMOUNTDIFF", "差异"),
        CheckHidden("L_FUND_ID"),
        CheckHidden("L_DEFAULT_ASSET"),
        CheckHidden("VC_STOCKHOLDER_ID"),
        CheckHidden("VC_BIND_SEAT"),
        CheckHidden("VC_INTER_CODE"),
        CheckHidden("L_BUSINESS_DATE"),
    };
    static const TDataGridColumn kCash[] = {
        CheckText("L_DATE", "日期"),
        CheckText("VC_BRANCH_CODE", "营业部代码"),
        CheckText("L_FUND_ID", "账户编号"),
        CheckText("VC_CAPITAL_ACCOUNT", "资金账号"),
        CheckMoney("EN_CURRENT_BALANCE", "TARN清算"),
        CheckMoney("EN_CURRENT_CASH", "券商柜台"),
        CheckMoney("CASHDIFF", "差异"),
        CheckMoney("EN_TOTAL_FEE_QT", "费用"),
        CheckHidden("VC_FUND_NAME"),
        CheckHidden("L_DEFAULT_ASSET"),
        CheckHidden("L_BUSINESS_DATE"),
        CheckHidden("VC_CURRENCY_NO"),
    };
    // The counter, clearing and difference captions appear twice on purpose: first for the
    // quantities, then for the last prices.
    static const TDataGridColumn kStock[] = {
        CheckText("L_DATE", "当前日期"),
        CheckText("VC_BRANCH_CODE", "营业部代码"),
        CheckText("VC_CAPITAL_ACCOUNT", "资金账号"),
        CheckText("L_FUND_ID", "账户编号"),
        CheckText("VC_STOCK_NAME", "证券名称"),
        CheckMarket("C_MARKET_NO", "交易市场"),
        CheckText("VC_REPORT_CODE", "证券代码"),
        CheckQuantity("BRANCHCURRENTAMOUNT", "券商柜台"),
        CheckQuantity("CURRENTAMOUNT", "TARN清算"),
        CheckQuantity("CURRENTAMOUNTDIFF", "差异"),
        CheckMoney("BRANCHLASTPRICE", "券商柜台"),
        CheckMoney("LASTPRICE", "TARN清算"),
        CheckMoney("LASTPRICEDIFF", "差异"),
        CheckHidden("L_ENABLE_AMOUNT"),
        CheckHidden("VC_FUND_NAME"),
        CheckHidden("L_DEFAULT_ASSET"),
        CheckHidden("VC_STOCKHOLDER_ID"),
        CheckHidden("VC_BIND_SEAT"),
        CheckHidden("L_BUSINESS_DATE"),
        CheckHidden("VC_INTER_CODE"),
    };
    SetUpCheckGrid(dgClearCash, qryClearCash, kClearCash);
    SetUpCheckGrid(dgClearStock, qryClearStock, kClearStock);
    SetUpCheckGrid(dgCash, qryCash, kCash);
    SetUpCheckGrid(dgStock, qryStock, kStock);
    // The clearing target is in front at the start and pgcheckTargetChange has not run yet, so the
    // broker's panel is hidden by hand.
    pnlBranch->setVisible(false);
    FillFundPicker();
}

bool TFrmTradeCheckFrame::ClearShown() const
{
    return pgcheckTarget->currentWidget() == tsclear;
}

// Looks only at the inner tabs of the target in front. With the broker's stock page shown it gives
// false, even if the clearing's hidden tabs stand on cash.
bool TFrmTradeCheckFrame::CashPageShown() const
{
    return ClearShown() ? pgclear->currentWidget() == tsClearCash : pgCaptial->currentWidget() == tsCash;
}

TKWQuery* TFrmTradeCheckFrame::ShownQuery() const
{
    if (ClearShown())
        return CashPageShown() ? qryClearCash : qryClearStock;
    return CashPageShown() ? qryCash : qryStock;
}

// Must pick by the same tests as ShownQuery: btnAdjustClick takes row numbers from this grid and
// reads those rows from that query.
QTableView* TFrmTradeCheckFrame::ShownGrid() const
{
    if (ClearShown())
        return CashPageShown() ? dgClearCash : dgClearStock;
    return CashPageShown() ? dgCash : dgStock;
}

// The clearing branch asks pgclear directly, because ShownQuery would answer with a broker query
// while the broker's target is in front. With no accounts for either branch the picker is left as
// it is.
void TFrmTradeCheckFrame::FillFundPicker()
{
    // The broker's query when its target is shown and has accounts, else the clearing's.
    if (!ClearShown() && !BranchList.isEmpty())
        FillCheckFundPicker(BcFund1, ShownQuery());
    else if (!ClearList.isEmpty())
        FillCheckFundPicker(BcFund1, pgclear->currentWidget() == tsClearCash ? qryClearCash : qryClearStock);
}

void TFrmTradeCheckFrame::pgcheckTargetChange()
{
    pnlClear->setVisible(ClearShown());
    pnlBranch->setVisible(!ClearShown());
}

void TFrmTradeCheckFrame::pgclearChange()
{
    if (!ClearList.isEmpty())
        FillCheckFundPicker(BcFund1, ShownQuery());
    btnFeeClear->setVisible(CashPageShown());
}

// The fee button belongs to the cash page, so it goes out of sight on the stock page.
void TFrmTradeCheckFrame::pgCaptialChange()
{
    if (!BranchList.isEmpty())
        FillCheckFundPicker(BcFund1, ShownQuery());
    btnFeeClear->setVisible(CashPageShown());
}

// Reopens the shown query with the condition it already has. That condition was set in FormCreate
// only if the target has accounts, hence the test first.
void TFrmTradeCheckFrame::RefreshShown()
{
    if ((ClearShown() ? ClearList : BranchList).isEmpty())
        return;
    TKWQuery* q = ShownQuery();
    Reopen(q, q->QueryCondition());
}

// Books the rows selected in the shown grid one by one. A KwError ends the loop at the failing row
// and skips the refresh; accounts already added to a done list stay there for FormClose.
void TFrmTradeCheckFrame::btnAdjustClick()
{
    const std::vector<int> rows = SelectedCheckRows(ShownGrid());
    if (rows.empty()) {
        ShowMessageBox(QStringLiteral("请先选择需要调整的纪录!"), QStringLiteral("提示"));
        return;
    }
    TKWQuery* q = ShownQuery();
    const bool cash = CashPageShown();
    try {
        for (int row : rows) {
            const int unit = int(Cell(q, row, "L_DEFAULT_ASSET").toDouble());
            // Going through a double accepts text with decimals: "101.00" gives "101", where toInt
            // would give 0.
            const QString fund = QString::number(qint64(Cell(q, row, "L_FUND_ID").toDouble()));
            // Only a booking that returns true puts its account on the list. Several stock rows
            // can belong to one account, and AddTo keeps it once.
            if (cash ? AdjustCash(q, row, unit) : AdjustStock(q, row, unit))
                AddTo(cash ? CashDone : StockDone, fund, QStringLiteral(","));
        }
        // The refresh has to wait for the end of the loop, since the selected row numbers refer to
        // the data as it was opened.
        RefreshShown();
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

// Sends every account of ClearList to the service, whatever is selected in the grid. A result of 0
// means success; otherwise the reason is in fail.
void TFrmTradeCheckFrame::btnClearAdjustClick()
{
    TBiz2Packer request;
    // Splitting an empty string yields one empty entry, which PackFunds would turn into a row for
    // account 0, so an empty list is passed on as no rows.
    PackFunds(ClearList.isEmpty() ? QStringList() : ClearList.split(QStringLiteral(" , ")), request);
    TBiz2Unpacker reply;
    QString fail;
    if (CallRecordService(QStringLiteral("svc_checkasset"), request, reply, fail) != 0)
        ShowMessageBox(QStringLiteral("核对服务调用失败！\r\n错误原因:") + fail, QStringLiteral("提示"));
    else
        ShowMessageBox(QStringLiteral("核对服务调用成功！"), QStringLiteral("提示"));
}

void TFrmTradeCheckFrame::done(int r)
{
    // The flag is set before FormClose, so a second call, even one made while the error box is
    // open, does not write the marks again. A KwError is shown but does not keep the window open.
    if (!closed_) {
        closed_ = true;
        try {
            FormClose();
        } catch (const KwError& e) {
            ShowErrorBox(e.message());
        }
    }
    TKwForm::done(r);
}

// The marks are written before the status is read again, so the second step sees them. If marking
// raises, no snapshot is taken.
void TFrmTradeCheckFrame::FormClose()
{
    ExecuteSqlRetry(MarkBlock(CashDone, StockDone), 20);
    const QString funds = TradeCheckFunds();
    if (funds.trimmed().isEmpty())
        return;
    Reopen(qryStatus, InList(funds));
    QString both;
    // Flags set before this window opened count too: an account booked here for cash only
    // qualifies if its stock status was already '1'. With 101 at '1' and '1' and 102 at '1' and
    // '0', both becomes "101".
    for (int r = 0; r < qryStatus->RecordCount(); ++r)
        if (Cell(qryStatus, r, "C_ASSET_STATUS") == u"1" && Cell(qryStatus, r, "C_STOCK_STATUS") == u"1")
            AddTo(both, Cell(qryStatus, r, "L_FUND_ID"), QStringLiteral(","));
    if (!both.isEmpty())
        ExecuteSqlRetry(SnapshotBlock(both), 20);
}

}  // namespace liquidate
