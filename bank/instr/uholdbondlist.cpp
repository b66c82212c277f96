/*
 * Shows bond inquiry requests with their results on one page and bond holdings on the other,
 * narrowed by account filters. RefreshData is the centre: it extends the page's statement with the
 * ticked filters, reopens the query and puts the cursor back on the row it was on. A change of
 * request leads through dsRequestDataChange to the results query. Available amounts of holdings
 * come from a separate round of TEnableThreadManager, whose answers AmountsReady stores in usable_
 * by holding key rather than by row. RefreshSuspended holds refreshes back while the frame is
 * being set up or switched.
 */
#include "bank/instr/uholdbondlist.h"

#include "bank/frame/accountcaption.h"
#include "bank/frame/dealgrid.h"
#include "framework/data/common/refnames.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/instr/enablethread.h"
#include "bank/instr/instrlinereads.h"
#include "bank/frame/instrsavekit.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "instructions/engine/inspublic.h"
#include "instructions/engine/instrcache.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <span>
#include <tuple>

namespace bank {

namespace cache = instructions::cache;

namespace {

// The same colour as the legend square captioned 指令已下达 in setupUi, so the two have to change
// together.
const QColor kMaroon(128, 0, 0);

// The text stops inside the where clause so that RefreshData can append further conditions.
// l_undirected is 1 when c_execute_status is '1', and otherwise counts the results of status '1'
// that have no instruction number; at 0 the row is painted maroon. vc_inter_code is selected twice
// because one copy is shown as the code and the other as the name. The ratio is scaled here, so
// 0.0325 arrives as 3.25.
const QString kRequestSql = QStringLiteral(
    "select distinct a.l_date, a.l_inquire_id, a.l_fund_id, a.l_basecombi_id, a.c_entrust_direction, a.vc_inter_code, "
    "a.vc_inter_code vc_code_name, a.l_inquire_amount, a.l_settle_speed, a.en_ratio * 100 en_ratio, a.en_price, "
    "a.l_left_term, a.l_valid_date, a.vc_other_condition, a.l_direct_operator, a.c_left_term_unit, "
    "(case when a.c_execute_status = '1' then 1 else (select count(*) from tbankinquireresult r where "
    "r.l_daily_instruction_no is null and r.l_inquire_id = a.l_inquire_id and r.c_status = '1') end) l_undirected, "
    "a.c_inquire_status, a.c_dispense_status, a.c_execute_status from tbankinquire a where a.c_busin_class = 'T' and "
    "a.c_inquire_status = '1' and a.c_entrust_direction in ('3', '4')");

// A result without an instruction number gets -1 through nvl, which the text and colour callbacks
// of dsResult rely on. No column of tstockinfo is selected; the join has the effect that a result
// whose code is missing there is not listed.
const QString kResultSql = QStringLiteral(
    "select a.l_trade_date, a.l_inquire_result_id, a.l_rival_no, a.l_fund_id, a.l_basecombi_id, a.c_entrust_direction, "
    "a.vc_inter_code, a.vc_inter_code vc_code_name, a.en_profit_ratio * 100 ProfitRatio, a.en_price, a.l_amount, "
    "a.l_liquidate_speed, a.c_first_settle_type, a.l_first_settle_date, a.l_date, a.c_price_control_type, "
    "nvl(a.l_daily_instruction_no, -1) l_daily_instruction_no, a.l_inquire_operator, a.vc_summary, a.l_inquire_id, "
    "a.c_status from tbankinquireresult a, tstockinfo b where a.c_status in ('1','4') and a.c_entrust_direction in "
    "('3', '4') and a.vc_inter_code = b.vc_inter_code");

// The shown columns are declared as text, and the Text callbacks in setupUi convert to a number
// where they need one.
constexpr uint8_t kS = kwfield::ftString;

// The shown columns by grid, in their order; a title ending in "(" takes the amount unit.
const TDataGridColumn kRequestColumns[] = {
    {"L_DATE", kS, 0, "下达日期"},
    {"L_INQUIRE_ID", kS, 0, "询价序号"},
    {"L_FUND_ID", kS, 0, "@JJ@"},
    {"L_BASECOMBI_ID", kS, 0, "组合"},
    {"C_ENTRUST_DIRECTION", kS, 0, "委托方向"},
    {"VC_INTER_CODE", kS, 0, "债券代码"},
    {"VC_CODE_NAME", kS, 0, "债券名称"},
    {"L_INQUIRE_AMOUNT", kS, 0, "询价数量(", "", 0, true, 86},
    {"L_SETTLE_SPEED", kS, 0, "清算速度"},
    {"EN_RATIO", kS, 0, "收益率(%)"},
    {"EN_PRICE", kS, 0, "询价价格"},
    {"L_LEFT_TERM", kS, 0, "剩余期限", "", 0, true, 75},
    {"L_VALID_DATE", kS, 0, "有效日期"},
    {"VC_OTHER_CONDITION", kS, 0, "其他要求", "", 0, true, 150},
    {"L_DIRECT_OPERATOR", kS, 0, "询价下达人", "", 0, true, 71},
};
// The unquoted alias ProfitRatio in kResultSql comes back from the database in capitals, which is
// the spelling used here. A renamed alias has to be changed in both places and in the Text
// callback.
const TDataGridColumn kResultColumns[] = {
    {"L_TRADE_DATE", kS, 0, "交易日期"},
    {"L_INQUIRE_RESULT_ID", kS, 0, "询价结果序号", "", 0, true, 75},
    {"L_RIVAL_NO", kS, 0, "交易对手"},
    {"L_FUND_ID", kS, 0, "@JJ@"},
    {"L_BASECOMBI_ID", kS, 0, "组合"},
    {"C_ENTRUST_DIRECTION", kS, 0, "委托方向"},
    {"VC_INTER_CODE", kS, 0, "债券代码"},
    {"VC_CODE_NAME", kS, 0, "债券名称"},
    {"PROFITRATIO", kS, 0, "收益率(%)"},
    {"EN_PRICE", kS, 0, "询价价格"},
    {"L_AMOUNT", kS, 0, "询价数量(", "", 0, true, 87},
    {"L_LIQUIDATE_SPEED", kS, 0, "清算速度"},
    {"C_FIRST_SETTLE_TYPE", kS, 0, "结算方式", "", 0, true, 56},
    {"L_FIRST_SETTLE_DATE", kS, 0, "交割日"},
    {"L_DATE", kS, 0, "录入日期"},
    {"C_PRICE_CONTROL_TYPE", kS, 0, "价格控制类型", "", 0, true, 78},
    {"L_DAILY_INSTRUCTION_NO", kS, 0, "指令序号", "", 0, true, 56},
    {"L_INQUIRE_OPERATOR", kS, 0, "询价交易员"},
    {"VC_SUMMARY", kS, 0, "备注", "", 0, true, 150},
};
// The two USABLEAMOUNT columns are constant zeros in the holdings statement; UsableText supplies
// what their cells show. The constructor also hides or shows them, and INVESTTYPE, by option.
const TDataGridColumn kHoldColumns[] = {
    {"VC_FUND_NAME", kS, 0, "账户名称", "", 0, true, 69},
    {"VC_ASSET_NAME", kS, 0, "单元"},
    {"INVESTTYPE", kS, 0, "投资类型"},
    {"VC_REPORT_CODE", kS, 0, "债券代码"},
    {"VC_STOCK_NAME", kS, 0, "债券名称"},
    {"L_CURRENT_AMOUNT", kS, 0, "持仓数量(", "", 0, true, 87},
    {"L_BUY_AMOUNT", kS, 0, "当日买数量(", "", 0, true, 98},
    {"L_SALE_AMOUNT", kS, 0, "当日卖数量(", "", 0, true, 100},
    {"SHIZHI", kS, 0, "市值"},
    {"USABLEAMOUNTT0", kS, 0, "T+0可用(", "", 0, true, 87},
    {"USABLEAMOUNTT1", kS, 0, "T+1可用(", "", 0, true, 84},
    {"C_INSIDE_APPRAISE", kS, 0, "内部评级", "", 0, true, 55},
    {"C_OUTER_APPRAISE", kS, 0, "外部评级", "", 0, true, 54},
    {"C_TRUSTEE", kS, 0, "托管机构", "", 0, true, 107},
    {"EN_FAIR_YIELD_RATIO", kS, 0, "中债登估值收益率(%)", "", 0, true, 128},
    {"EN_VALUATE_DURATION", kS, 0, "估价修正久期", "", 0, true, 89},
};

// Dates arrive as integers in text form. An empty value, a 0 and a text that is not an integer all
// show as nothing, since toInt returns 0 for the last one too.
QString DateText(const QString& Value)
{
    return Value.trimmed().isEmpty() || Value.toInt() == 0 ? QString() : FormatIntDateText(Value);
}

// A term the request leaves open: nothing stored, or a zero amount, rate or term.
QString Blank(const QString& Value, const QString& Shown)
{
    // The flag tells a real zero from a text that is no number: "0.00" parses and gives 不限制, while
    // a code with letters fails to parse and keeps Shown. The caller has already built Shown by
    // then, even when it is not used.
    bool number = false;
    const double v = Value.trimmed().toDouble(&number);
    return Value.trimmed().isEmpty() || (number && v == 0) ? QStringLiteral("不限制") : Shown;
}

// The texts both inquiry grids share.
std::optional<QString> InquiryText(const QString& Field, const QString& Value)
{
    if (IsField(Field, "L_FUND_ID"))
        return FundName(Value, TNameFallback::Empty);
    if (IsField(Field, "L_BASECOMBI_ID")) {
        const RCombi* c = cache::Combi(Value.toInt());
        // A combination the cache does not hold shows its stored number instead of an empty cell.
        return c ? cache::Text(c->CombiName) : Value;
    }
    if (IsField(Field, "C_ENTRUST_DIRECTION"))
        return DirectionName(QStringLiteral("5"), Value, TNameFallback::Empty);
    if (IsField(Field, "EN_PRICE"))
        return FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0.0000"));
    if (IsField(Field, "L_DATE") || IsField(Field, "L_VALID_DATE") || IsField(Field, "L_TRADE_DATE") ||
        IsField(Field, "L_FIRST_SETTLE_DATE"))
        return DateText(Value);
    // No text for this field from here; the callers pass this result on to the model unchanged.
    return std::nullopt;
}

QWidget* NewPanel(QWidget* Parent, const char* Name)
{
    auto* p = new TPanel(Parent);
    p->setObjectName(QString::fromLatin1(Name));
    return p;
}

}  // namespace

// Moves the grid's highlight to the dataset's current record, the opposite direction to the
// currentRowChanged handler in setupUi. It is called after a query has been reopened and its
// cursor put back.
void ShowCursorRow(QTableView* Grid, TKwDataSet& DataSet)
{
    if (!DataSet.Active() || DataSet.IsEmpty())
        return;
    // Without the blocker, selecting the row would raise currentRowChanged, and for the request
    // grid that handler would set the record number and load results in the middle of a refresh.
    const QSignalBlocker quiet(Grid->selectionModel());
    // Record numbers start at 1 and grid rows at 0, so record 3 is row 2.
    Grid->setCurrentIndex(Grid->model()->index(DataSet.RecNo() - 1, 0));
    Grid->selectRow(DataSet.RecNo() - 1);
}

THoldBondList::THoldBondList(QWidget* Owner) : TBaseFrame(Owner)
{
    // Nothing refreshes until the list is set up and its options read.
    RefreshSuspended = true;
    // The widgets have to exist before the options below are applied, because those options tick,
    // hide and switch them.
    setupUi();
    // The investment type with 40301; with 40504 the requests' page first, without the holdings hint.
    investTypeColumn_ = GetSysParameterText(40301, QStringLiteral("0")) == QLatin1String("1");
    if (GetSysParameterText(40504, QStringLiteral("0")) != QLatin1String("0")) {
        pnlHoldHint->hide();
        pgBondReference->setCurrentIndex(0);
    } else {
        // Any kind that is not empty makes SetSourceKind drop the inquiry page, so this branch
        // leaves the holdings alone on view.
        SetSourceKind(QStringLiteral("0"));
    }
    // The statements of the requests, the results and the holdings at their value.
    requestSql_ = kRequestSql;
    resultSql_ = kResultSql;
    QString value;
    // The expression comes back in value and enters the select list below as ShiZhi. Since
    // RefreshData groups the statement, the expression must be valid in a grouped select.
    instructions::BuildHoldingValueSql(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("0"), QString(), value);
    // RefreshData adds the group by, so the names and bond properties are wrapped in min to give
    // one value a group. The current amount is divided by 100 here already, while the day's buy
    // and sale amounts are divided only when shown. The (+) joins keep holdings without a
    // dictionary or bond property row, and nvl lets such a row pass the business date test.
    // TOPFUNDRIGHT stands in the from list without a join of its own, so the rights clause of
    // RefreshData must always follow.
    holdSql_ = QStringLiteral(
                   " select min(c.vc_fund_name) vc_fund_name,min(d.vc_combi_name) vc_combi_name,min(g.vc_asset_name) "
                   "vc_asset_name,min(e.vc_item_name) InvestType,min(b.vc_report_code) vc_report_code,min(b.vc_stock_name) "
                   "vc_stock_name,         sum(a.l_current_amount/100) l_current_amount,sum(a.l_buy_amount) "
                   "l_buy_amount,sum(a.l_sale_amount) l_sale_amount,") +
               value +
               QStringLiteral(" ShiZhi, 0 usableamountt0, 0 usableamountt1,        a.l_fund_id,a.l_basecombi_id,"
                              "a.vc_inter_code,a.c_invest_type,a.l_date,         min(f.c_inside_appraise) "
                              "c_inside_appraise,min(f.c_outer_appraise) c_outer_appraise,min(f.c_trustee) c_trustee,"
                              "min(f.en_fair_yield_ratio) en_fair_yield_ratio,min(f.en_valuate_duration) "
                              "en_valuate_duration   from tunitstock a,tstockinfo b,tfundinfo c,tcombi d, TOPFUNDRIGHT,"
                              "         tdictionary e, tbondproperty f , tasset g  where a.vc_inter_code = "
                              "b.vc_inter_code     and b.c_market_no = '5'     and b.c_asset_class = '3'     and "
                              "a.l_fund_id = c.l_fund_id     and c.c_fund_status not in ('4', '5', '6')     and "
                              "c.c_market_type in('1','3')     and a.l_basecombi_id = d.l_combi_id     and a.l_asset_id = "
                              "g.l_asset_id     and a.l_fund_id = d.l_fund_id     and e.l_dictionary_no(+) = 40351     "
                              "and e.c_lemma_item(+) = a.c_invest_type     and a.c_position_flag = '1'  and "
                              ":business_date >= nvl(f.l_market_date,0)    and a.vc_inter_code = f.vc_inter_code(+) ");
    // The filters and the availability column as the operator keeps them.
    QString screen;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("DefaultScreenCondition"), QString(), screen);
    // Each digit found in the text ticks one filter: "14" ticks the fund and investment type boxes
    // and clears the combination box. This replaces the ticked state from setupUi. setChecked does
    // not emit clicked, so no refresh is asked for here.
    chkFund->setChecked(screen.contains(QLatin1Char('1')));
    chkCombi->setChecked(screen.contains(QLatin1Char('2')));
    chkInvestType->setChecked(screen.contains(QLatin1Char('4')));
    QString usable;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("HoldListShowUseable"), QStringLiteral("1"), usable);
    // Governs the two columns below and also StartAmounts, which starts no calculation while it is
    // false.
    showUsable_ = usable == QLatin1String("1");
    ShowColumn(dbgdBondHold, QStringLiteral("INVESTTYPE"), investTypeColumn_);
    for (const char* f : {"USABLEAMOUNTT0", "USABLEAMOUNTT1"})
        ShowColumn(dbgdBondHold, QLatin1String(f), showUsable_);
    // The page shown with those filters, then refreshing allowed.
    pgBondReferenceChange();
    // The call above still ran suspended and only arranged the filter panel. The constructor
    // therefore opens no query, and the first rows come with a later RefreshData.
    RefreshSuspended = false;
}

// Deleting amounts_ needs the complete type of TEnableThreadManager, which enablethread.h provides
// here.
THoldBondList::~THoldBondList() = default;

void THoldBondList::setupUi()
{
    setObjectName(QStringLiteral("HoldBondList"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    pnlBondReferenceTop = NewPanel(this, "pnlBondReferenceTop");
    auto* top = new QHBoxLayout(pnlBondReferenceTop);
    top->setContentsMargins(0, 0, 0, 0);
    pnlHoldHint = NewPanel(pnlBondReferenceTop, "pnlHoldHint");
    auto* hint = new QHBoxLayout(pnlHoldHint);
    hint->setContentsMargins(0, 0, 0, 0);
    lblHoldHint = new QLabel(QStringLiteral(" 持仓信息:"), pnlHoldHint);
    lblHoldHint->setObjectName(QStringLiteral("lblHoldHint"));
    hint->addWidget(lblHoldHint);
    pnlHoldHint->hide();
    top->addWidget(pnlHoldHint);
    top->addStretch(1);
    pnlLinkInterface = NewPanel(pnlBondReferenceTop, "pnlLinkInterface");
    auto* link = new QHBoxLayout(pnlLinkInterface);
    link->setContentsMargins(5, 0, 3, 0);
    link->setSpacing(3);
    // Box is a reference to the member pointer, so the helper fills the member itself. The
    // helper's own captures live only as long as setupUi, which is why the inner handler captures
    // nothing but this.
    const auto check = [&](TKwCheckBox*& Box, const char* Name, const char* Caption) {
        Box = new TKwCheckBox(QString::fromUtf8(Caption), pnlLinkInterface);
        Box->setObjectName(QString::fromLatin1(Name));
        Box->setChecked(true);
        link->addWidget(Box);
        // Connected to clicked rather than toggled, so a user's click refreshes and a setChecked
        // from code does not.
        connect(Box, &QAbstractButton::clicked, this, [this] { RefreshData(); });
    };
    check(chkFund, "chkFund", "按账户筛选");
    check(chkCombi, "chkCombi", "按单元筛选");
    check(chkInvestType, "chkInvestType", "按投资类型筛选");
    top->addWidget(pnlLinkInterface);
    root->addWidget(pnlBondReferenceTop);

    pgBondReference = new TPageControl(this);
    pgBondReference->setObjectName(QStringLiteral("pgBondReference"));
    // The order of these two calls fixes the page numbers: 0 is the inquiry page and 1 the
    // holdings page. SetSourceKind, pgBondReferenceChange and RefreshData test or set those
    // numbers directly.
    tbsRequestQuotation = pgBondReference->AddPage(QStringLiteral("询价信息"), QStringLiteral("tbsRequestQuotation"));
    tbsBondHold = pgBondReference->AddPage(QStringLiteral("持仓信息"), QStringLiteral("tbsBondHold"));
    root->addWidget(pgBondReference, 1);

    // The inquiry page: requests above, the chosen one's results below.
    auto* inquiry = new QVBoxLayout(tbsRequestQuotation);
    inquiry->setContentsMargins(0, 0, 0, 0);
    sptLeft = new QSplitter(Qt::Vertical, tbsRequestQuotation);
    sptLeft->setObjectName(QStringLiteral("sptLeft"));
    inquiry->addWidget(sptLeft);
    pnlRequest = NewPanel(sptLeft, "pnlRequest");
    sptLeft->addWidget(pnlRequest);
    kwqryRequest = new TKWQuery(this);
    kwqryRequest->setObjectName(QStringLiteral("kwqryRequest"));
    dsRequest = new TDataGridModel(kwqryRequest, this);
    dbgdRequest = MakeDataGrid(pnlRequest, QStringLiteral("dbgdRequest"),
                               {.model = dsRequest,
                                .selection = QAbstractItemView::SingleSelection,
                                .rowHeader = true,
                                .rowHeight = 20,
                                .fill = true});
    pnlResult = NewPanel(sptLeft, "pnlResult");
    sptLeft->addWidget(pnlResult);
    auto* result = new QVBoxLayout(pnlResult);
    result->setContentsMargins(0, 0, 0, 0);
    result->setSpacing(0);
    pnlResultTop = NewPanel(pnlResult, "pnlResultTop");
    auto* legend = new QHBoxLayout(pnlResultTop);
    legend->setContentsMargins(2, 0, 2, 0);
    legend->addWidget(new QLabel(QStringLiteral(" 询价结果:"), pnlResultTop));
    legend->addStretch(1);
    auto* shape = new QLabel(pnlResultTop);
    shape->setObjectName(QStringLiteral("shpInstrDirected"));
    shape->setFixedSize(12, 12);
    shape->setStyleSheet(QStringLiteral("background: maroon; border: 1px solid maroon; border-radius: 3px;"));
    legend->addWidget(shape);
    lblInstrDirected = new QLabel(QStringLiteral("指令已下达"), pnlResultTop);
    lblInstrDirected->setObjectName(QStringLiteral("lblInstrDirected"));
    legend->addWidget(lblInstrDirected);
    result->addWidget(pnlResultTop);
    kwqryResult = new TKWQuery(this);
    kwqryResult->setObjectName(QStringLiteral("kwqryResult"));
    dsResult = new TDataGridModel(kwqryResult, this);
    auto* resultHost = new QWidget(pnlResult);
    dbgdResult = MakeDataGrid(resultHost, QStringLiteral("dbgdResult"),
                              {.model = dsResult,
                               .selection = QAbstractItemView::SingleSelection,
                               .rowHeader = true,
                               .rowHeight = 20,
                               .fill = true});
    result->addWidget(resultHost, 1);

    // The holdings page with its footer.
    auto* holdings = new QVBoxLayout(tbsBondHold);
    holdings->setContentsMargins(0, 0, 0, 0);
    holdings->setSpacing(0);
    kwqryBondHold = new TKWQuery(this);
    kwqryBondHold->setObjectName(QStringLiteral("kwqryBondHold"));
    dsBondHold = new TDataGridModel(kwqryBondHold, this);
    auto* holdHost = new QWidget(tbsBondHold);
    dbgdBondHold = MakeDataGrid(holdHost, QStringLiteral("dbgdBondHold"),
                                {.model = dsBondHold,
                                 .selection = QAbstractItemView::SingleSelection,
                                 .rowHeader = true,
                                 .rowHeight = 20,
                                 .fill = true});
    holdings->addWidget(holdHost, 1);
    dbgdBondHoldFooter = new TGridFooter(dbgdBondHold, tbsBondHold);
    dbgdBondHoldFooter->setObjectName(QStringLiteral("dbgdBondHoldFooter"));
    holdings->addWidget(dbgdBondHoldFooter);

    for (QTableView* g : {dbgdRequest, dbgdResult, dbgdBondHold}) {
        g->setSortingEnabled(true);
        g->setAlternatingRowColors(true);
        g->setStyleSheet(QStringLiteral("alternate-background-color: #EFF4F8;"));
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        g->setItemDelegate(new TRowColourDelegate(g));
    }

    // Handles the fields where an open term reads 不限制, then leaves the rest to InquiryText. Row is
    // needed for the term, whose unit stands in another column.
    dsRequest->Text = [this](int Row, const QString& Name, const QString& Value) -> std::optional<QString> {
        if (IsField(Name, "VC_INTER_CODE"))
            return Blank(Value, StockReportCode(Value));
        if (IsField(Name, "VC_CODE_NAME"))
            return Blank(Value, StockName(Value, TNameFallback::Empty));
        if (IsField(Name, "L_INQUIRE_AMOUNT"))
            return Blank(Value, FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0")));
        // Does not go through Blank, because a zero is a real speed here: "0" shows as T+0 and
        // only an empty value as 不限制.
        if (IsField(Name, "L_SETTLE_SPEED"))
            return Value.trimmed().isEmpty() ? QStringLiteral("不限制") : QStringLiteral("T+") + Value.trimmed();
        if (IsField(Name, "EN_RATIO"))
            return Blank(Value, FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0.0000")));
        // Has to be caught before InquiryText, which would show a zero price as 0.0000 instead of
        // 不限制.
        if (IsField(Name, "EN_PRICE"))
            return Blank(Value, FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0.0000")));
        // A term of 90 shows as 90 followed by the text of the row's c_left_term_unit. That field
        // is selected but is no column of the grid, so it is read through Raw.
        if (IsField(Name, "L_LEFT_TERM"))
            return Blank(Value, FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0")) +
                                    cache::DictionaryText(60137, dsRequest->Raw(Row, QStringLiteral("c_left_term_unit"))));
        if (IsField(Name, "L_DIRECT_OPERATOR"))
            return OperatorName(Value, TNameFallback::Empty);
        return InquiryText(Name, Value);
    };
    // The invalid QColor stands for a row without a colour of its own. The value tested is worked
    // out in kRequestSql.
    dsRequest->Colour = [this](int Row) {
        return dsRequest->Raw(Row, QStringLiteral("l_undirected")).toInt() == 0 ? kMaroon : QColor();
    };
    dsResult->Text = [this](int, const QString& Name, const QString& Value) -> std::optional<QString> {
        if (IsField(Name, "VC_INTER_CODE"))
            return StockReportCode(Value);
        if (IsField(Name, "VC_CODE_NAME"))
            return StockName(Value, TNameFallback::Empty);
        if (IsField(Name, "L_RIVAL_NO"))
            return RivalCaption(Value);
        // Only formatted, since kResultSql has already multiplied by 100: 0.0325 in the table
        // arrives as 3.25 and shows as 3.2500.
        if (IsField(Name, "PROFITRATIO"))
            return FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0.0000"));
        // A stored 500000 shows as 5,000.00. The request's amount above is shown as stored,
        // without this division.
        if (IsField(Name, "L_AMOUNT"))
            return FormatFloatMask(Value.toDouble() / 100, QStringLiteral("###,##0.00"));
        if (IsField(Name, "L_LIQUIDATE_SPEED"))
            return QStringLiteral("T+") + Value.trimmed();
        if (IsField(Name, "C_FIRST_SETTLE_TYPE"))
            return cache::DictionaryText(40334, Value);
        if (IsField(Name, "C_PRICE_CONTROL_TYPE"))
            return Value.trimmed() == QLatin1String("2") ? QStringLiteral("按收益率控") : QStringLiteral("按价格控");
        // The -1 is the one nvl puts in for a missing instruction number in kResultSql.
        if (IsField(Name, "L_DAILY_INSTRUCTION_NO"))
            return Value.toInt() == -1 ? QStringLiteral("尚未下达") : Value;
        if (IsField(Name, "L_INQUIRE_OPERATOR"))
            return OperatorName(Value, TNameFallback::Empty);
        return InquiryText(Name, Value);
    };
    // Numbers from 1 up count as an issued instruction; the -1 for a missing one leaves the row
    // plain.
    dsResult->Colour = [this](int Row) {
        return dsResult->Raw(Row, QStringLiteral("l_daily_instruction_no")).toInt() < 1 ? QColor() : kMaroon;
    };
    dsBondHold->Text = [this](int Row, const QString& Name, const QString& Value) -> std::optional<QString> {
        // The value passed in is the statement's constant 0 and is ignored. The last character of
        // the field name chooses between the two amounts.
        if (IsField(Name, "USABLEAMOUNTT0") || IsField(Name, "USABLEAMOUNTT1"))
            return UsableText(Row, Name.endsWith(QLatin1Char('0')));
        // Already divided by 100 in the statement, unlike the two amounts below. With 500000
        // stored, this cell shows 5,000 and a buy amount 5,000.00.
        if (IsField(Name, "L_CURRENT_AMOUNT"))
            return FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0"));
        if (IsField(Name, "L_BUY_AMOUNT") || IsField(Name, "L_SALE_AMOUNT"))
            return FormatFloatMask(Value.toDouble() / 100, QStringLiteral("###,##0.00"));
        if (IsField(Name, "SHIZHI"))
            return FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0.00"));
        if (IsField(Name, "C_INSIDE_APPRAISE"))
            return cache::DictionaryText(110001, Value);
        if (IsField(Name, "C_OUTER_APPRAISE"))
            return cache::DictionaryText(110000, Value);
        if (IsField(Name, "C_TRUSTEE"))
            return cache::DictionaryText(10075, Value);
        // Fifteen significant digits hide the rounding noise of the multiplication, so 0.0325
        // shows as 3.25. An empty yield stays empty rather than turning into 0.
        if (IsField(Name, "EN_FAIR_YIELD_RATIO"))
            return Value.trimmed().isEmpty() ? QString() : QString::number(Value.toDouble() * 100, 'g', 15);
        return std::nullopt;
    };
    dbgdBondHoldFooter->CellText = [this](int Column) -> QString {
        // The footer can be painted before the first query is open. The column number is used
        // directly as a field index, so the fields must stand in the order of the grid's columns.
        if (!kwqryBondHold->Active() || Column >= kwqryBondHold->FieldCount())
            return QString();
        const QString f = kwqryBondHold->Fields(Column).FieldName().toUpper();
        if (IsField(f, "VC_FUND_NAME"))
            return QStringLiteral("合计:") + QString::number(kwqryBondHold->RecordCount());
        if (!IsField(f, "USABLEAMOUNTT0") && !IsField(f, "USABLEAMOUNTT1"))
            return QString();
        // These sums are worked out in AmountsReady, so painting only formats them. After a
        // refresh the footer keeps its earlier sums until the new round reports.
        const double sum = f.endsWith(QLatin1Char('0')) ? usableSum_.first : usableSum_.second;
        return FormatFloatMask(sum, QStringLiteral("###,##0"));
    };

    const std::tuple<QTableView*, TDataGridModel*, std::span<const TDataGridColumn>> tables[] = {
        {dbgdRequest, dsRequest, kRequestColumns},
        {dbgdResult, dsResult, kResultColumns},
        {dbgdBondHold, dsBondHold, kHoldColumns}};
    for (const auto& [grid, model, columns] : tables)
        InstallAccountColumns(grid, model, columns, AmountUnit);
    // This signal and the row change below may both report the same request; dsRequestDataChange
    // recognises the repeat by its id and does not query again.
    connect(kwqryRequest, &TKwDataSet::DataSetChanged, this, [this] { dsRequestDataChange(); });
    connect(dbgdRequest->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) {
                // The current index can be invalid, or point past the records while the query is
                // closed or being reopened, and must not reach SetRecNo then.
                if (!Current.isValid() || !kwqryRequest->Active() || Current.row() >= kwqryRequest->RecordCount())
                    return;
                // The grid counts rows from 0 and the dataset records from 1, so row 4 becomes
                // record 5. The record has to be set first, because dsRequestDataChange reads the
                // id from the current one.
                kwqryRequest->SetRecNo(Current.row() + 1);
                dsRequestDataChange();
            });
    // Connected after both pages were added, because adding the first page to a tab widget already
    // emits currentChanged.
    connect(pgBondReference, &QTabWidget::currentChanged, this, [this] { pgBondReferenceChange(); });
}

// Any kind that is not empty reduces the frame to the holdings page, and no later call brings the
// inquiry page back. Once that page is gone, a further call just stores the kind.
void THoldBondList::SetSourceKind(const QString& Kind)
{
    sourceKind_ = Kind;
    if (Kind.isEmpty() || !pgBondReference->isTabVisible(0))
        return;
    // Holdings only: the tabs and the inquiry page go, the hint names the page.
    const bool suspended = RefreshSuspended;
    // The earlier state is kept and put back at the end, because the constructor calls this while
    // already suspended and must stay so. No query runs in here; a caller that wants rows calls
    // RefreshData afterwards.
    RefreshSuspended = true;
    pgBondReference->setCurrentIndex(1);
    pgBondReference->tabBar()->hide();
    pgBondReference->setTabVisible(0, false);
    pnlHoldHint->show();
    // Called directly because currentChanged is not emitted when the holdings page was already the
    // current one.
    pgBondReferenceChange();
    RefreshSuspended = suspended;
}

// The filter panel is wider on the holdings page to make room for the third checkbox, which
// appears only if the investment type option is on. The inquiry page has no such filter.
void THoldBondList::pgBondReferenceChange()
{
    if (pgBondReference->currentIndex() == 1) {
        pnlLinkInterface->setFixedWidth(315);
        chkInvestType->setVisible(investTypeColumn_);
    } else {
        chkInvestType->hide();
        pnlLinkInterface->setFixedWidth(200);
    }
    RefreshData();
}

// Each condition is added together with its bind, so the statement and the list of values stay in
// step. Values go in as binds and never into the text, which is why the logged SQL shows names
// such as :fund.
void THoldBondList::RefreshData()
{
    if (RefreshSuspended)
        return;
    // The account filters the operator ticked.
    QString filter;
    TSqlBinds binds{{QStringLiteral("operator"), CurrentOperatorText().toInt()}};
    // Both an id and a ticked box are needed. Without either one the list is not narrowed by fund,
    // and the same holds for the combination below.
    if (!FundId.isEmpty() && chkFund->isChecked()) {
        filter += QStringLiteral(" and a.l_fund_id = :fund");
        binds.append({QStringLiteral("fund"), FundId.toInt()});
    }
    if (!CombiId.isEmpty() && chkCombi->isChecked()) {
        filter += QStringLiteral(" and a.l_basecombi_id = :combi");
        binds.append({QStringLiteral("combi"), CombiId.toInt()});
    }
    // Used by the rights clause of the holdings page. That clause also ties TOPFUNDRIGHT to the
    // holding by its asset number; without it each holding would be paired with every row of that
    // table and the sums would be multiplied.
    const QString O = QStringLiteral(":operator");
    if (pgBondReference->currentIndex() == 0) {
        // The inquiry requests of the account's business day.
        const int day = !FundId.isEmpty() && chkFund->isChecked() ? GetFundBusinessDate(FundId.toInt()) : GetBusinessDate();
        // The day follows the same test as the fund filter: the fund's own business date when that
        // filter applies, otherwise the general one.
        binds.append({QStringLiteral("day"), day});
        const QString sql = requestSql_ + filter + InquiryOperatorAndDayClause() +
                            QStringLiteral(" order by a.l_inquire_id desc");
        TKeyFields keys;
        // Read before Close, while the current record can still be reached. On the first load
        // there is none, and the empty check further down skips the search.
        GetKeyFieldValues(*kwqryRequest, QStringLiteral("l_inquire_id"), keys);
        LastRequestSql = sql;
        WriteDebugLog(QStringLiteral("刷询价列表:") + sql);
        kwqryRequest->Close();
        SetBoundSql(*kwqryRequest, sql, binds);
        kwqryRequest->Open();
        if (!keys.empty())
            LocateByKeyFields(*kwqryRequest, keys);
        ShowCursorRow(dbgdRequest, *kwqryRequest);
        // Forgetting the last id makes the next call read the results again even when the cursor
        // is back on the same request, whose results may have changed meanwhile.
        lastRequestId_ = -1;
        dsRequestDataChange();
        return;
    }
    // The holdings within the operator's rights.
    filter += QStringLiteral(" and   TOPFUNDRIGHT.l_asset_id = a.l_asset_id       and TOPFUNDRIGHT.c_layer = '2'      "
                             "             and TOPFUNDRIGHT.l_operator_no =") +
              O +
              QStringLiteral("  and instr(TOPFUNDRIGHT.vc_rights, '1') > 0         and instr(TOPFUNDRIGHT.vc_rights, "
                             "'2') > 0  ");
    if (!InvestType.isEmpty() && chkInvestType->isChecked()) {
        filter += QStringLiteral(" and a.c_invest_type = :invest_type ");
        binds.append({QStringLiteral("invest_type"), InvestType});
    }
    // Answers :business_date in holdSql_, which drops holdings whose bond property row carries a
    // later market date.
    binds.append({QStringLiteral("business_date"), GetBusinessDate()});
    // Several tunitstock rows of one holding become one line here, and groups whose amounts add up
    // to 0 or less are left out. A plain column added to the select of holdSql_ must be added to
    // this group by as well.
    const QString sql = holdSql_ + filter +
                        QStringLiteral("  group by a.l_fund_id,a.l_basecombi_id,a.vc_inter_code,a.c_invest_type,a.l_date "
                                       "having sum(a.l_current_amount) >0  order by l_date,l_fund_id,l_basecombi_id,"
                                       "vc_inter_code ");
    LastHoldSql = sql;
    WriteDebugLog(QStringLiteral("刷持仓列表:") + sql);
    TKeyFields keys;
    GetKeyFieldValues(*kwqryBondHold, HoldKeyFields(), keys);
    kwqryBondHold->Close();
    SetBoundSql(*kwqryBondHold, sql, binds);
    kwqryBondHold->Open();
    // StartAmounts reads the rows by number, so it does not matter that the cursor is put back
    // only afterwards.
    StartAmounts();
    if (!keys.empty())
        LocateByKeyFields(*kwqryBondHold, keys);
    ShowCursorRow(dbgdBondHold, *kwqryBondHold);
}

// Loads the results that belong to the current request. RefreshData, the dataset's change signal
// and the grid's row change all end here, so it has to bear repeated calls.
void THoldBondList::dsRequestDataChange()
{
    // Without a current request the results are closed, so none of an earlier request stay on
    // view. Resetting the id makes the next request load in any case.
    if (!kwqryRequest->Active() || kwqryRequest->IsEmpty()) {
        lastRequestId_ = -1;
        kwqryResult->Close();
        return;
    }
    const int id = kwqryRequest->FieldByName(QStringLiteral("l_inquire_id")).AsInteger();
    // Same request and results already open means nothing to do. The Active test still lets a
    // closed result query be opened for an unchanged id.
    if (id == lastRequestId_ && kwqryResult->Active())
        return;
    lastRequestId_ = id;
    TKeyFields keys;
    // Lets the cursor return to the same result when the request is merely read again.
    GetKeyFieldValues(*kwqryResult, QStringLiteral("l_inquire_result_id"), keys);
    kwqryResult->Close();
    SetBoundSql(*kwqryResult,
                resultSql_ + QStringLiteral("   and a.l_inquire_id = :inquiry order by a.l_inquire_result_id "),
                {{QStringLiteral("inquiry"), id}});
    kwqryResult->Open();
    if (!keys.empty())
        LocateByKeyFields(*kwqryResult, keys);
    ShowCursorRow(dbgdResult, *kwqryResult);
}

// These four fields identify a holding when the cursor is put back. UsableText and StartAmounts
// join the values of the same fields in the same order, so a change here concerns all three.
QString THoldBondList::HoldKeyFields()
{
    return QStringLiteral("l_fund_id;l_basecombi_id;vc_inter_code;c_invest_type");
}

// False before the first round as well, when there is no manager yet. The AmountsReady tested here
// is the manager's flag, not the method of this class with the same name.
bool THoldBondList::AmountsPending() const
{
    return amounts_ && !amounts_->AmountsReady;
}

// Gives one of three texts: the waiting note while a round is running, nothing for a holding
// without an amount, otherwise the formatted amount.
QString THoldBondList::UsableText(int Row, bool T0) const
{
    if (AmountsPending())
        return QStringLiteral("获取中...");
    // Fund 12, combination 34, code X and type 1 give "12;34;X;1". Looking up by this key rather
    // than by row keeps the amounts with their holdings after a sort.
    const QString k = dsBondHold->Raw(Row, QStringLiteral("l_fund_id")) + QLatin1Char(';') +
                      dsBondHold->Raw(Row, QStringLiteral("l_basecombi_id")) + QLatin1Char(';') +
                      dsBondHold->Raw(Row, QStringLiteral("vc_inter_code")) + QLatin1Char(';') +
                      dsBondHold->Raw(Row, QStringLiteral("c_invest_type"));
    const auto it = usable_.constFind(k);
    if (it == usable_.cend())
        return QString();
    return FormatFloatMask(T0 ? it->first : it->second, QStringLiteral("###,##0"));
}

void THoldBondList::StartAmounts()
{
    TKwDataSet& q = *kwqryBondHold;
    // No round is started for a closed or empty list, nor when the two columns are hidden and the
    // amounts would not be seen.
    if (!q.Active() || q.IsEmpty() || !showUsable_)
        return;
    // A running round is left to finish alone.
    if (amounts_)
        amounts_->FreeAmountThread();
    else
        amounts_ = std::make_unique<TEnableThreadManager>();
    // One query a row, in the rows' order; each keeps its row's key.
    roundKeys_.clear();
    // Reads the stored values through Raw, as UsableText does, so that the keys of both match
    // character for character.
    const auto text = [this](int Row, const char* Field) { return dsBondHold->Raw(Row, QString::fromLatin1(Field)); };
    for (int row = 0; row < q.RecordCount(); ++row) {
        auto in = std::make_unique<instructions::QIN_AMOUNT_NEW>();
        in->c_entrust_direction = QStringLiteral("4");
        in->l_instruction_no = 0;
        in->l_daily_instruction_no = 0;
        in->l_basecombi_id = text(row, "l_basecombi_id").toInt();
        in->vc_inter_code = text(row, "vc_inter_code");
        in->vc_stockholder_id.clear();
        in->vc_seat_no.clear();
        in->c_invest_type = text(row, "c_invest_type");
        // Built before the move below, after which in is empty. One key and one query are appended
        // for each row, so position i means the same holding in both lists.
        roundKeys_.push_back(text(row, "l_fund_id") + QLatin1Char(';') + text(row, "l_basecombi_id") + QLatin1Char(';') +
                             in->vc_inter_code + QLatin1Char(';') + in->c_invest_type);
        // The manager owns the query object from here on.
        amounts_->AddQuery(std::move(in));
    }
    // The round answers row by row as its results come.
    amounts_->OnAmountsReady = [this](int, int) { AmountsReady(); };
    // Started after the queries and the handler are in place, so that no answer can arrive before
    // there is something to receive it.
    amounts_->Start();
    // Repaints the cells so that the two columns can change to the waiting note.
    dbgdBondHold->viewport()->update();
}

void THoldBondList::AmountsReady()
{
    // Result i answers the query of row i; a row without one keeps what it showed.
    const int count = amounts_->GetQueryCount();
    // The loop ends at the shorter of the two lists, so a result is never matched to a key that
    // does not exist. Dividing by 100.0 rather than 100 keeps fractions: a raw 150 becomes 1.5.
    for (int i = 0; i < count && i < int(roundKeys_.size()); ++i)
        if (const instructions::QOUT_AMOUNT_NEW* r = amounts_->GetResult(i))
            usable_[roundKeys_[size_t(i)]] = {r->l_t0_amount / 100.0, r->l_tn_amount / 100.0};
    // The footer's sums over the rows listed, once a round rather than at every paint.
    usableSum_ = {0, 0};
    // The sums start from zero on each call instead of being added to, so repeated calls within a
    // round do not count a row twice. Rows of 100 and 250 give 350; a key without an amount adds
    // nothing.
    for (const QString& k : roundKeys_) {
        const auto it = usable_.constFind(k);
        if (it != usable_.cend()) {
            usableSum_.first += it->first;
            usableSum_.second += it->second;
        }
    }
    dbgdBondHold->viewport()->update();
    dbgdBondHoldFooter->update();
    // The amounts live outside the dataset, so the model has to announce the change itself, over
    // the whole grid. With 20 rows the range ends at row 19, and max keeps the numbers from going
    // negative when the list is empty.
    emit dsBondHold->dataChanged(dsBondHold->index(0, 0), dsBondHold->index(std::max(0, dsBondHold->rowCount() - 1),
                                                                            std::max(0, dsBondHold->columnCount() - 1)));
}

}  // namespace bank
