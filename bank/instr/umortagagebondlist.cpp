/*
 * Shows a repo trader's inquiry requests with their results and pledged bonds on one page, and an
 * embedded pledged-bond dialog on the other. Data flows down a chain: RefreshData reloads the
 * requests, dsRequestDataChange loads the current request's bonds and results, and
 * dsResultDataChange loads the bonds of the current result. The reloading_ flag keeps row signals
 * sent during a reload from starting that chain early. The dialog is built only when its page is
 * first shown, so account and side values are kept in the frame and passed on once it exists. Its
 * answers travel back to the surrounding frames as fired events and named frame calls.
 */
#include "bank/instr/umortagagebondlist.h"
#include "bank/instr/instrlinereads.h"
#include "framework/data/query/sqlvalue.h"
#include "bank/frame/accountcaption.h"

#include "bank/frame/dealgrid.h"
#include "framework/data/common/refnames.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/instr/formstate/bondformstate.h"
#include "bank/instr/repobondmodifydlg.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/templates/basemgnttemplateframe.h"
#include "instructions/engine/instrcache.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <array>
#include <span>
#include <vector>

namespace bank {

namespace cache = instructions::cache;

namespace {

const QColor kDirected(128, 0, 0);  // the legend's maroon: an instruction went out

QString SysText(int No, const QString& Default)
{
    return GetSysParameterText(No, Default);
}

constexpr uint8_t kS = kwfield::ftString;

// Field names must match those selected by kRequestSql, since the Text callback picks its format
// by field name. Renaming a field in one place only would lose its formatting.
constexpr TDataGridColumn kRequestColumns[] = {
    {"L_DATE", kS, 0, "下达日期"},
    {"L_INQUIRE_ID", kS, 0, "询价序号"},
    {"L_FUND_ID", kS, 0, "@JJ@"},
    {"L_BASECOMBI_ID", kS, 0, "组合"},
    {"C_ENTRUST_DIRECTION", kS, 0, "委托方向"},
    {"EN_INQUIRE_BALANCE", kS, 0, "询价金额(万元)", "", 0, true, 85},
    {"EN_PRICE", kS, 0, "回购利率(%)", "", 0, true, 67},
    {"L_HG_DAYS1", kS, 0, "回购天数下限", "", 0, true, 75},
    {"L_HG_DAYS2", kS, 0, "回购天数上限", "", 0, true, 75},
    {"L_SETTLE_SPEED", kS, 0, "清算速度"},
    {"L_VALID_DATE", kS, 0, "有效日期"},
    {"VC_OTHER_CONDITION", kS, 0, "其他要求", "", 0, true, 150},
    {"L_DIRECT_OPERATOR", kS, 0, "询价下达人"},
};

// Fields come from kResultSql in the same order. L_DAILY_INSTRUCTION_NO carries -1 for a result
// without an instruction, which the Text and Colour callbacks rely on.
constexpr TDataGridColumn kResultColumns[] = {
    {"L_TRADE_DATE", kS, 0, "交易日期"},
    {"L_INQUIRE_RESULT_ID", kS, 0, "询价结果序号", "", 0, true, 74},
    {"L_RIVAL_NO", kS, 0, "交易对手"},
    {"L_FUND_ID", kS, 0, "@JJ@"},
    {"L_BASECOMBI_ID", kS, 0, "组合"},
    {"C_ENTRUST_DIRECTION", kS, 0, "委托方向"},
    {"EN_BALANCE", kS, 0, "询价金额(万元)", "", 0, true, 85},
    {"L_HG_DAYS", kS, 0, "回购天数"},
    {"EN_PRICE", kS, 0, "回购利率(%)", "", 0, true, 70},
    {"L_LIQUIDATE_SPEED", kS, 0, "清算速度"},
    {"C_FIRST_SETTLE_TYPE", kS, 0, "首次结算方式"},
    {"C_SECOND_SETTLE_TYPE", kS, 0, "到期结算方式"},
    {"L_FIRST_SETTLE_DATE", kS, 0, "首次交割日"},
    {"L_SECOND_SETTLE_DATE", kS, 0, "到期交割日"},
    {"L_DATE", kS, 0, "录入日期"},
    {"L_DAILY_INSTRUCTION_NO", kS, 0, "指令序号"},
    {"L_INQUIRE_OPERATOR", kS, 0, "询价交易员"},
    {"VC_SUMMARY", kS, 0, "备注", "", 0, true, 150},
    {"L_INQUIRE_TIME", kS, 0, "询价时间"},
};

// The two pledged-bond grids: the same columns, their own widths.
constexpr TDataGridColumn kInquiryPledgeColumns[] = {
    {"L_FUND_ID", kS, 0, "@JJ@"},
    {"L_BASECOMBI_ID", kS, 0, "组合"},
    {"C_INVEST_TYPE", kS, 0, "投资类型"},
    {"VC_INTER_CODE", kS, 0, "证券代码"},
    {"INTER_CODE", kS, 0, "证券名称", "", 0, true, 55},
    {"EN_FACE_BALANCE", kS, 0, "券面金额(万元)", "", 0, true, 91},
    {"EN_RATIO", kS, 0, "抵押比例(%)", "", 0, true, 71},
    {"EN_TRADE_BALANCE", kS, 0, "成交金额(万元)", "", 0, true, 89},
    {"C_INSIDE_APPRAISE", kS, 0, "内部评级", "", 0, true, 54},
    {"C_OUTER_APPRAISE", kS, 0, "外部评级", "", 0, true, 56},
    {"C_TRUSTEE", kS, 0, "托管机构", "", 0, true, 68},
};
// Widths are matched to kInquiryPledgeColumns by position, so an inserted or moved column needs
// its width inserted or moved here too. For example, index 5 is EN_FACE_BALANCE, 91 wide in the
// request's grid and 89 in the result's.
constexpr int kResultPledgeWidths[] = {0, 0, 0, 58, 54, 89, 69, 90, 53, 54, 75};
// Stops the build when a column is added without a width; it checks the count only, not that the
// order still fits.
static_assert(std::size(kResultPledgeWidths) == std::size(kInquiryPledgeColumns));
// Built at compile time by copying each inquiry column and replacing just its width, so captions
// and fields of the two pledge grids cannot drift apart.
constexpr auto kResultPledgeColumns = [] {
    std::array<TDataGridColumn, std::size(kInquiryPledgeColumns)> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = kInquiryPledgeColumns[i];
        out[i].width = kResultPledgeWidths[i];
    }
    return out;
}();

// The request and result columns are selected in the grids' order; the rest stay hidden.
const QString kRequestSql = QStringLiteral(
    "select distinct a.l_date, a.l_inquire_id, a.l_fund_id, a.l_basecombi_id, a.c_entrust_direction, "
    "a.en_inquire_balance, a.en_price, a.l_hg_days1, a.l_hg_days2, a.l_settle_speed, a.l_valid_date, "
    "a.vc_other_condition, a.l_direct_operator, a.l_modify_index, a.l_direct_time, a.l_dispense_operator, "
    "a.l_dispense_time, a.l_execute_operator, a.l_execute_time, a.l_modify_operator, a.l_modify_time, "
    "a.l_cancel_operator, a.l_cancel_time, a.c_inquire_status, a.c_dispense_status, a.c_execute_status, "
    "case when a.c_execute_status = '1' then 1 else (select count(*) from tbankinquireresult r "
    "where r.l_daily_instruction_no is null and r.l_inquire_id = a.l_inquire_id and r.c_status = '1') end l_undirected "
    "from tbankinquire a, tcombi b where a.c_inquire_status = '1' and a.c_entrust_direction in ('5', '6') "
    "and a.c_busin_class = 'T' and a.l_basecombi_id = b.l_combi_id");

// The nvl turns a missing instruction number into -1, so a result still waiting for its
// instruction can be told from one that has it. The text ends inside the where clause:
// dsRequestDataChange appends the inquiry condition and the sort order.
const QString kResultSql = QStringLiteral(
    "select a.l_trade_date, a.l_inquire_result_id, a.l_rival_no, a.l_fund_id, a.l_basecombi_id, a.c_entrust_direction, "
    "a.en_balance, a.l_hg_days, a.en_price, a.l_liquidate_speed, a.c_first_settle_type, a.c_second_settle_type, "
    "a.l_first_settle_date, a.l_second_settle_date, a.l_date, nvl(a.l_daily_instruction_no, -1) l_daily_instruction_no, "
    "a.l_inquire_operator, a.vc_summary, a.l_inquire_time, a.l_inquire_id, a.vc_inter_code, a.c_status "
    "from tbankinquireresult a where a.c_status in ('1', '4') and a.c_entrust_direction in ('5', '6')");

// Builds the select for either pledge table; Where must hold at least one condition, because it is
// followed directly by " and". The code is selected twice so that one copy can be shown as code
// and the other as name. Amounts are scaled for the captions: an amount of 5000 at ratio 0.9 gives
// a face of 50, a ratio of 90 and a trade balance of 45. The (+) outer join keeps a bond that has
// no row in tbondproperty, with empty ratings and trustee.
QString PledgeSql(const QString& Table, const QString& Where)
{
    return QStringLiteral(
               " select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, a.vc_inter_code inter_code, "
               "a.l_mortagage_amount / 100 en_face_balance, a.en_ratio * 100 en_ratio, "
               "a.l_mortagage_amount * a.en_ratio / 100 en_trade_balance, b.c_inside_appraise, b.c_outer_appraise, "
               "b.c_trustee, a.l_date from ") +
           Table + QStringLiteral(" a, tbondproperty b where ") + Where +
           QStringLiteral(" and a.vc_inter_code = b.vc_inter_code(+) ");
}

// The inquiries the operator may act on: his own and those of the members of his inquiry work
// groups ("4"), both memberships valid on Date; given on Date or still valid then.
QString SpeedText(const QString& Value)
{
    // A blank speed means no restriction; otherwise the trimmed value follows "T+", so " 1 " is
    // shown as "T+1".
    return Value.trimmed().isEmpty() ? QStringLiteral("不限制") : QStringLiteral("T+") + Value.trimmed();
}

// The pledged bonds' investment type is shown only where the station uses investment types.
void ShowInvestType(QTableView* Grid)
{
    // Parameter 40301 must be exactly "1" for the column to show; with the default "0" it stays
    // hidden.
    ShowColumn(Grid, QStringLiteral("C_INVEST_TYPE"), SysText(40301, QStringLiteral("0")) == QLatin1String("1"));
}

// A pledged-bond grid reloaded from Sql: the investment type's column, and its count on tab
// Tab of Pages after Caption.
void ReloadPledges(TKWQuery* Query, QTableView* Grid, const QString& Sql, QTabWidget* Pages, int Tab, const QString& Caption)
{
    // The query is closed before its text is replaced, and the count is read only after Open, so
    // the tab tells the rows just loaded: three bonds turn the caption into "询价指令抵押券(3)". The
    // column's visibility is set again on each reload.
    Query->Close();
    Query->SetSQLText(Sql);
    Query->Open();
    ShowInvestType(Grid);
    Pages->setTabText(Tab, Caption + QLatin1Char('(') + QString::number(Query->RecordCount()) + QLatin1Char(')'));
}

// A title click sorts the rows where they are; none is sorted until then.
TDataGridOptions ListOptions(TDataGridModel* Model)
{
    // Designated initializers must follow the declaration order of TDataGridOptions, so a new
    // option has to be put in at its proper place.
    return {.model = Model,
            .rowHeight = 20,
            .sorting = true,
            .alternateBase = QColor(0xEF, 0xF4, 0xF8),
            .rowColours = true,
            .verticalBar = Qt::ScrollBarAlwaysOn};
}

// Gives Host a vertical layout without margins or gaps and returns it for adding widgets. Call it
// once per host: Qt refuses a second layout on a widget that already has one.
QVBoxLayout* Column(QWidget* Host)
{
    auto* l = new QVBoxLayout(Host);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

// Turns a raw pledge value into its shown text for both pledge grids. Ids and codes become names,
// amounts are formatted, and nullopt means the field has no text of its own here.
std::optional<QString> PledgeText(const QString& Field, const QString& Value)
{
    if (IsField(Field, "L_FUND_ID"))
        return FundName(Value, TNameFallback::Empty);
    if (IsField(Field, "L_BASECOMBI_ID"))
        return cache::CombiName(Value.toInt());
    if (IsField(Field, "C_INVEST_TYPE"))
        return cache::DictionaryText(40351, Value);
    // VC_INTER_CODE and INTER_CODE carry the same value from PledgeSql; the field name alone
    // decides whether it becomes the report code or the bond's name.
    if (IsField(Field, "VC_INTER_CODE"))
        return StockReportCode(Value);
    if (IsField(Field, "INTER_CODE"))
        return StockName(Value, TNameFallback::Empty);
    // The value is already scaled by PledgeSql, so it is only formatted here; dividing again would
    // show a face of 50 as 0.5.
    if (IsField(Field, "EN_FACE_BALANCE"))
        return FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0"));
    if (IsField(Field, "EN_RATIO"))
        return FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0.00"));
    if (IsField(Field, "EN_TRADE_BALANCE"))
        return FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0.0000"));
    if (IsField(Field, "C_INSIDE_APPRAISE"))
        return cache::DictionaryText(110001, Value);
    if (IsField(Field, "C_OUTER_APPRAISE"))
        return cache::DictionaryText(110000, Value);
    if (IsField(Field, "C_TRUSTEE"))
        return cache::DictionaryText(10075, Value);
    // Reached by fields without a special text, such as L_DATE, which PledgeSql selects but the
    // column tables do not list.
    return std::nullopt;
}

}  // namespace

// ----- building -----

TfmMortagageBondList::TfmMortagageBondList(QWidget* Owner) : TBaseFrame(Owner)
{
    // While this is set RefreshData returns at once, so nothing is queried before the statements
    // and filter boxes below are in place.
    RefreshSuspended = true;
    // The starting side until F_GetEntrustDirection brings another; CreateBondDialog hands it to
    // the dialog.
    EntrustDirection = QStringLiteral("5");
    setupUi();
    requestSql_ = kRequestSql;
    resultSql_ = kResultSql;
    // 10601: the bonds of the request and of the result under the lists.
    if (SysText(10601, QStringLiteral("0")) != QLatin1String("0")) {
        // Showing or hiding this panel also decides whether pledged bonds are queried at all,
        // since both data-change methods test its visibility.
        pnlInquireRepoBond->show();
        pgInquireRepoBond->SetActivePage(tbsInquireRepoBond);
        tbsInquireRepoBond->Caption = QStringLiteral("询价指令抵押券(0)");
        pgInquireRepoBond->setTabText(0, tbsInquireRepoBond->Caption);
        pgInquireRepoBond->setTabText(1, QStringLiteral("询价结果抵押券(0)"));
    } else {
        // With the panel hidden, the two pledge queries are skipped when the current request or
        // result changes.
        pnlInquireRepoBond->hide();
    }
    // Each digit in the operator's saved text switches on one filter: 1 the fund, 2 the combi, 3
    // the asset unit. A value of "12" checks fund and combi and clears the asset box. This
    // replaces the initial states given in setupUi.
    QString screen;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("DefaultScreenCondition"), QString(), screen);
    chkFund->setChecked(screen.contains(QLatin1Char('1')));
    chkCombi->setChecked(screen.contains(QLatin1Char('2')));
    chkAsset->setChecked(screen.contains(QLatin1Char('3')));
    RefreshSuspended = false;
}

// The dialog may still be null if its page was never shown, and delete then does nothing. Deleting
// it also takes it off its parent tab, so Qt's own child clean-up does not delete it again.
TfmMortagageBondList::~TfmMortagageBondList()
{
    // The dialog first: its callbacks point at this frame.
    delete BondDialog;
    BondDialog = nullptr;
}

// Order matters here: queries come before the models that read them, models before the grids, and
// grids before their columns, texts and cursor bindings. Signals are connected last, so building
// the pages does not trigger the handlers.
void TfmMortagageBondList::setupUi()
{
    setObjectName(QStringLiteral("fmMortagageBondList"));
    auto* outer = Column(this);

    pnlBondReference = new TPanel(this);
    pnlBondReference->setObjectName(QStringLiteral("pnlBondReference"));
    auto* top = new QHBoxLayout(pnlBondReference);
    top->setContentsMargins(4, 2, 4, 2);
    pnlShowHint = new TPanel(pnlBondReference);
    pnlShowHint->setObjectName(QStringLiteral("pnlShowHint"));
    lblShowHint = new QLabel(QStringLiteral("可抵押债券:"), pnlShowHint);
    lblShowHint->setObjectName(QStringLiteral("lblShowHint"));
    Column(pnlShowHint)->addWidget(lblShowHint);
    pnlShowHint->hide();
    top->addWidget(pnlShowHint);
    top->addStretch(1);
    pnlLinkInterface = new TPanel(pnlBondReference);
    pnlLinkInterface->setObjectName(QStringLiteral("pnlLinkInterface"));
    auto* boxes = new QHBoxLayout(pnlLinkInterface);
    boxes->setContentsMargins(0, 0, 0, 0);
    // Creates a filter box and adds it to the row, so the order of the calls below is the order on
    // screen. Captions are read as UTF-8 because they hold Chinese text, while object names are
    // plain Latin-1.
    const auto box = [&](const char* Name, const char* Caption, bool Checked) {
        auto* b = new TKwCheckBox(WithAccountCaption(QString::fromUtf8(Caption)), pnlLinkInterface);
        b->setObjectName(QString::fromLatin1(Name));
        b->setChecked(Checked);
        boxes->addWidget(b);
        return b;
    };
    chkFund = box("chkFund", "按@JJ@筛选", true);
    chkFund->setText(chkFund->text().replace(QStringLiteral("@JJ@"), GetAccountCaption()));
    chkCombi = box("chkCombi", "按组合筛选", true);
    chkAsset = box("chkAsset", "按资产单元筛选", false);
    // These three boxes stand for the embedded dialog's own filters. pgMortagageChange hides them,
    // but their state still counts: HasScreenCondition reads it and PrepareBondPage sets it.
    chkHoldFund = box("chkHoldFund", "按账户筛选", true);
    chkHoldAsset = box("chkHoldAsset", "按单元筛选", false);
    chkHoldCombi = box("chkHoldCombi", "按组合筛选", true);
    top->addWidget(pnlLinkInterface);
    outer->addWidget(pnlBondReference);

    pgMortagage = new TPageControl(this);
    pgMortagage->setObjectName(QStringLiteral("pgMortagage"));
    tbsRequireInfo = pgMortagage->AddPage(QStringLiteral("询价信息"), QStringLiteral("tbsRequireInfo"));
    tbsMortagageBond = pgMortagage->AddPage(QStringLiteral("可抵押债券"), QStringLiteral("tbsMortagageBond"));
    outer->addWidget(pgMortagage, 1);

    // The inquiry page: requests, the pledged bonds of the request and result, the results.
    auto* split = new QSplitter(Qt::Vertical, tbsRequireInfo);
    split->setObjectName(QStringLiteral("sptInquiry"));
    Column(tbsRequireInfo)->addWidget(split);
    // The frame is the parent of the queries, as it is of the models below, so Qt deletes them
    // with it.
    const auto query = [this](const char* Name) {
        auto* q = new TKWQuery(this);
        q->setObjectName(QString::fromLatin1(Name));
        return q;
    };
    kwqryRequest = query("kwqryRequest");
    kwqryResult = query("kwqryResult");
    kwqryInquireRepoBond = query("kwqryInquireRepoBond");
    kwqryResultRepoBond = query("kwqryResultRepoBond");
    dsRequest = new TDataGridModel(kwqryRequest, this);
    dsResult = new TDataGridModel(kwqryResult, this);
    dsInquireRepoBond = new TDataGridModel(kwqryInquireRepoBond, this);
    dsResultRepoBond = new TDataGridModel(kwqryResultRepoBond, this);
    dbgdRequest = MakeDataGrid(split, QStringLiteral("dbgdRequest"), ListOptions(dsRequest));
    split->addWidget(dbgdRequest);

    pnlInquireRepoBond = new TPanel(split);
    pnlInquireRepoBond->setObjectName(QStringLiteral("pnlInquireRepoBond"));
    pgInquireRepoBond = new TPageControl(pnlInquireRepoBond);
    pgInquireRepoBond->setObjectName(QStringLiteral("pgInquireRepoBond"));
    Column(pnlInquireRepoBond)->addWidget(pgInquireRepoBond);
    tbsInquireRepoBond = pgInquireRepoBond->AddPage(QStringLiteral("询价指令抵押券"), QStringLiteral("tbsInquireRepoBond"));
    tbsResultRepoBond = pgInquireRepoBond->AddPage(QStringLiteral("询价结果抵押券"), QStringLiteral("tbsResultRepoBond"));
    dbgridInquireRepoBond = MakeDataGrid(tbsInquireRepoBond, QStringLiteral("dbgridInquireRepoBond"),
                                         ListOptions(dsInquireRepoBond));
    Column(tbsInquireRepoBond)->addWidget(dbgridInquireRepoBond);
    dbgridResultRepoBond = MakeDataGrid(tbsResultRepoBond, QStringLiteral("dbgridResultRepoBond"),
                                        ListOptions(dsResultRepoBond));
    Column(tbsResultRepoBond)->addWidget(dbgridResultRepoBond);
    split->addWidget(pnlInquireRepoBond);

    pnlResult = new TPanel(split);
    pnlResult->setObjectName(QStringLiteral("pnlResult"));
    auto* result = Column(pnlResult);
    pnlResultTop = new TPanel(pnlResult);
    pnlResultTop->setObjectName(QStringLiteral("pnlResultTop"));
    auto* head = new QHBoxLayout(pnlResultTop);
    head->setContentsMargins(4, 2, 4, 2);
    head->addWidget(new QLabel(QStringLiteral("  询价结果:"), pnlResultTop));
    head->addStretch(1);
    auto* shape = new QLabel(pnlResultTop);
    shape->setObjectName(QStringLiteral("shpInstrDirected"));
    shape->setFixedSize(12, 12);
    // The legend's #800000 is the same colour as kDirected (128, 0, 0); change both together or
    // the legend no longer matches the rows.
    shape->setStyleSheet(QStringLiteral("background: #800000; border-radius: 3px;"));
    head->addWidget(shape);
    lblInstrDirected = new QLabel(QStringLiteral("指令已下达"), pnlResultTop);
    lblInstrDirected->setObjectName(QStringLiteral("lblInstrDirected"));
    head->addWidget(lblInstrDirected);
    result->addWidget(pnlResultTop);
    dbgdResult = MakeDataGrid(pnlResult, QStringLiteral("dbgdResult"), ListOptions(dsResult));
    InstallAccountColumns(dbgdRequest, dsRequest, kRequestColumns);
    InstallAccountColumns(dbgdResult, dsResult, kResultColumns);
    InstallAccountColumns(dbgridInquireRepoBond, dsInquireRepoBond, kInquiryPledgeColumns);
    InstallAccountColumns(dbgridResultRepoBond, dsResultRepoBond, kResultPledgeColumns);
    result->addWidget(dbgdResult, 1);
    split->addWidget(pnlResult);

    // Shown texts and the legend colour.
    dsRequest->Text = [this](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        Q_UNUSED(Row);
        if (IsField(Field, "L_DATE") || IsField(Field, "L_VALID_DATE"))
            return FormatIntDateText(Value);
        if (IsField(Field, "L_FUND_ID"))
            return FundName(Value, TNameFallback::Empty);
        if (IsField(Field, "L_BASECOMBI_ID"))
            return cache::CombiName(Value.toInt());
        if (IsField(Field, "C_ENTRUST_DIRECTION"))
            return DirectionName(QStringLiteral("5"), Value, TNameFallback::Empty);
        // A zero amount means the request sets no limit. Otherwise the stored amount is divided by
        // 10000 to suit the caption's unit: 50000000 is shown as 5,000.0000.
        if (IsField(Field, "EN_INQUIRE_BALANCE"))
            return FloatEqual(Value.toDouble(), 0)
                       ? QStringLiteral("不限制")
                       : FormatFloatMask(Value.toDouble() / 10000, QStringLiteral("###,##0.0000"));
        // Zero stands for no price limit here, whereas the result grid formats a zero price as a
        // number.
        if (IsField(Field, "EN_PRICE"))
            return FloatEqual(Value.toDouble(), 0) ? QStringLiteral("不限价")
                                                   : FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0.0000"));
        if (IsField(Field, "L_SETTLE_SPEED"))
            return SpeedText(Value);
        if (IsField(Field, "L_DIRECT_OPERATOR"))
            return OperatorName(Value, TNameFallback::Empty);
        // Fields without a rule, such as the day limits and the free-text conditions, get no text
        // of their own.
        return std::nullopt;
    };
    // L_UNDIRECTED comes from kRequestSql. It is 1 while the execute status is '1', otherwise the
    // number of results in status '1' that have no instruction yet. A request outside status '1'
    // with two results that both have instructions counts 0 and turns maroon; one open result
    // makes it 1 and leaves the row plain.
    dsRequest->Colour = [this](int Row) {
        return dsRequest->Raw(Row, QStringLiteral("L_UNDIRECTED")).toInt() == 0 ? kDirected : QColor();
    };
    dsResult->Text = [](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        Q_UNUSED(Row);
        if (IsField(Field, "L_TRADE_DATE") || IsField(Field, "L_DATE") || IsField(Field, "L_FIRST_SETTLE_DATE") ||
            IsField(Field, "L_SECOND_SETTLE_DATE"))
            return FormatIntDateText(Value);
        if (IsField(Field, "L_RIVAL_NO"))
            return RivalCaption(Value);
        if (IsField(Field, "L_FUND_ID"))
            return FundName(Value, TNameFallback::Empty);
        if (IsField(Field, "L_BASECOMBI_ID"))
            return cache::CombiName(Value.toInt());
        if (IsField(Field, "C_ENTRUST_DIRECTION"))
            return DirectionName(QStringLiteral("5"), Value, TNameFallback::Empty);
        // The same scaling as for requests, but zero is shown as 0.0000 because a result states an
        // actual amount and not a limit.
        if (IsField(Field, "EN_BALANCE"))
            return FormatFloatMask(Value.toDouble() / 10000, QStringLiteral("###,##0.0000"));
        if (IsField(Field, "EN_PRICE"))
            return FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0.0000"));
        if (IsField(Field, "L_LIQUIDATE_SPEED"))
            return SpeedText(Value);
        if (IsField(Field, "C_FIRST_SETTLE_TYPE") || IsField(Field, "C_SECOND_SETTLE_TYPE"))
            return cache::DictionaryText(40334, Value);
        if (IsField(Field, "L_DAILY_INSTRUCTION_NO"))
            return Value.toInt() == -1 ? QStringLiteral("尚未下达") : Value;
        if (IsField(Field, "L_INQUIRE_OPERATOR"))
            return OperatorName(Value, TNameFallback::Empty);
        if (IsField(Field, "L_INQUIRE_TIME"))
            return FormatIntTimeText(Value);
        return std::nullopt;
    };
    // A row with -1 stays plain, while one with instruction 12 is drawn in the legend's maroon.
    dsResult->Colour = [this](int Row) {
        return dsResult->Raw(Row, QStringLiteral("L_DAILY_INSTRUCTION_NO")).toInt() < 1 ? QColor() : kDirected;
    };
    for (TDataGridModel* m : {dsInquireRepoBond, dsResultRepoBond})
        m->Text = [](int, const QString& Field, const QString& Value) { return PledgeText(Field, Value); };

    BindGridCursor(dbgdRequest, kwqryRequest, dsRequest, &following_);
    BindGridCursor(dbgdResult, kwqryResult, dsResult, &following_);
    BindGridCursor(dbgridInquireRepoBond, kwqryInquireRepoBond, dsInquireRepoBond, &following_);
    BindGridCursor(dbgridResultRepoBond, kwqryResultRepoBond, dsResultRepoBond, &following_);
    // Reopening and repositioning a query can move its current row several times. Those signals
    // are ignored while reloading_ is set, and the code doing the reload calls the handler itself
    // once the final row is known.
    connect(kwqryRequest, &TKwDataSet::CurrentChanged, this, [this] {
        if (!reloading_)
            dsRequestDataChange();
    });
    connect(kwqryResult, &TKwDataSet::CurrentChanged, this, [this] {
        if (!reloading_)
            dsResultDataChange();
    });
    // Connected after both pages were added: Qt signals a current page as soon as the first tab
    // goes in, and pgMortagageChange needs both tabs and all the boxes to exist.
    connect(pgMortagage, &QTabWidget::currentChanged, this, [this] { pgMortagageChange(); });
    // Uses clicked, which setChecked does not send, so presetting the boxes from saved parameters
    // starts no reload.
    for (TKwCheckBox* c : {chkFund, chkAsset, chkCombi})
        connect(c, &QAbstractButton::clicked, this, [this] { RefreshData(); });
    // Passes a click on one of the frame's hold boxes on to the matching box in the dialog. The
    // member pointer is resolved at click time because the dialog may not exist when this is
    // connected. States are compared first, since click() toggles: clicking a box that already
    // agrees would put the two out of step.
    const auto mirror = [this](TKwCheckBox* Own, QCheckBox* TfrmRepoBondModifyDlg::*Theirs) {
        connect(Own, &QAbstractButton::clicked, this, [this, Own, Theirs] {
            // The dialog's own click reloads its list.
            if (BondDialog && (BondDialog->*Theirs)->isChecked() != Own->isChecked())
                (BondDialog->*Theirs)->click();
        });
    };
    mirror(chkHoldFund, &TfrmRepoBondModifyDlg::chkFund);
    mirror(chkHoldAsset, &TfrmRepoBondModifyDlg::chkAsset);
    mirror(chkHoldCombi, &TfrmRepoBondModifyDlg::chkCombi);
}

// ----- frame calls and the operations the window calls -----

bool TfmMortagageBondList::DoFrameCall(const QString& Name, const QVariantList& Args)
{
    // QVariantList::value gives an invalid variant when the list is empty, so a call without
    // arguments stores an empty string.
    const QString value = Args.value(0).toString();
    // This is the answer to the event fired by AddMortagageBond, which reads AddResult as soon as
    // FireEvent returns.
    if (Name == QLatin1String("F_MortagageRepo_AddMortagageBond_Result")) {
        AddResult = value;
    } else if (Name == QLatin1String("F_BasicInfo_GetInvestType")) {
        InvestType = value;
    } else if (Name == QLatin1String("F_GetEntrustDirection")) {
        EntrustDirection = value;
        // The side also decides which inputs of the dialog may be edited, so it is applied at once
        // and not merely stored.
        ApplyEntrustDirection();
    } else if (Name == QLatin1String("GetCombiId")) {
        SetCombiId(value);
    } else if (Name == QLatin1String("GetFundId")) {
        SetFundId(value);
    }
    // False is returned for handled names as well, so a caller cannot tell from the result whether
    // the call was taken.
    return false;
}

// A page control without a current page counts as the bond page, so RefreshData then leaves the
// inquiry queries alone.
bool TfmMortagageBondList::BondPageActive() const
{
    const int at = pgMortagage->currentIndex();
    return at < 0 || pgMortagage->widget(at) == tbsMortagageBond;
}

// Fills the dialog's asset unit and combi from a combi id. The caller must have checked that
// BondDialog exists. An empty id leaves the inputs as they are, and an id missing from the cache
// sets the combi alone.
void TfmMortagageBondList::SetDialogAccount(const QString& Combi)
{
    if (Combi.isEmpty())
        return;
    if (const RCombi* c = cache::Combi(Combi.toInt())) {
        // The fund restricts the asset list, so it is set and the items are rebuilt before the
        // asset value is chosen from them.
        BondDialog->bcAsset->FundIds = QString::number(c->FundId);
        BondDialog->bcAsset->RefreshItems();
        BondDialog->bcAsset->SetValue(QString::number(c->AssetId));
    }
    BondDialog->bcCombi->SetValue(Combi);
}

// Keeps the fund even when there is no dialog yet, because CreateBondDialog and PrepareBondPage
// read it later. Unlike ChangeFund, it neither raises the dialog's Loading flag nor clears the
// entered bond.
void TfmMortagageBondList::SetFundId(const QString& Fund)
{
    FundId = Fund;
    if (!BondDialog)
        return;
    BondDialog->FundId = Fund;
    BondDialog->bcFund->SetValue(Fund);
}

// Works like SetFundId for the combi, with the asset unit following through SetDialogAccount.
void TfmMortagageBondList::SetCombiId(const QString& Combi)
{
    CombiId = Combi;
    if (!BondDialog)
        return;
    BondDialog->CombiId = Combi;
    SetDialogAccount(Combi);
}

// Empties the dialog's bond inputs and announces the empty code under the combi and investment
// type still selected. BondDialog must exist; ChangeFund and ChangeCombi call it with the Loading
// flag raised.
void TfmMortagageBondList::ClearDialogBond()
{
    BondDialog->edtMortagageRatio->SetValue(QString());
    BondDialog->edtFaceBalance->SetValue(QString());
    BondDialog->edtTradeBalance->SetValue(QString());
    BondDialog->bcStockCode->SetInterCode(QString());
    SendMortagageCode(BondDialog->bcCombi->GetValue(), BondDialog->bcInvestType->GetValue(), QString());
}

// Takes over a fund changed elsewhere, setting the dialog's input between Loading true and false.
void TfmMortagageBondList::ChangeFund(const QString& Fund)
{
    FundId = Fund;
    if (!BondDialog)
        return;
    BondDialog->Loading = true;
    BondDialog->bcFund->SetValue(Fund);
    // Parameter 20803 says which change drops the entered bond: "2" a change of fund, "1" a change
    // of combi. The default "3" keeps it in both cases.
    if (SysText(20803, QStringLiteral("3")) == QLatin1String("2"))
        ClearDialogBond();
    BondDialog->Loading = false;
}

// The combi's counterpart of ChangeFund; the asset unit is set along with it, and value "1" of the
// same parameter clears the bond.
void TfmMortagageBondList::ChangeCombi(const QString& Combi)
{
    CombiId = Combi;
    if (!BondDialog)
        return;
    BondDialog->Loading = true;
    SetDialogAccount(Combi);
    if (SysText(20803, QStringLiteral("3")) == QLatin1String("1"))
        ClearDialogBond();
    BondDialog->Loading = false;
}

// Brings the dialog and the hold boxes into line before the bond page is used. Only the width of
// the page control changes, and without a dialog nothing else happens.
void TfmMortagageBondList::PrepareBondPage(int Width)
{
    pgMortagage->resize(Width, pgMortagage->height());
    if (!BondDialog)
        return;
    TfrmRepoBondModifyDlg* d = BondDialog;
    d->Loading = true;
    d->bcFund->SetValue(FundId);
    SetDialogAccount(CombiId);
    // The dialog is the source here: its checked and enabled states are copied to the frame's
    // boxes, the reverse of the mirroring done on a click.
    const std::pair<TKwCheckBox*, QCheckBox*> pairs[] = {
        {chkHoldFund, d->chkFund}, {chkHoldAsset, d->chkAsset}, {chkHoldCombi, d->chkCombi}};
    for (const auto& [own, theirs] : pairs) {
        own->setChecked(theirs->isChecked());
        own->setEnabled(theirs->isEnabled());
    }
    QString screen;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("DefaultScreenCondition"), QString(), screen);
    // The saved digits can only switch a box off. With "1", the combi and asset boxes are cleared
    // if enabled, while the fund box keeps the state taken from the dialog. A disabled box keeps
    // its state whatever the digits say. As setChecked sends no clicked signal, the mirroring does
    // not run.
    const std::pair<TKwCheckBox*, char> defaults[] = {{chkHoldFund, '1'}, {chkHoldCombi, '2'}, {chkHoldAsset, '3'}};
    for (const auto& [own, digit] : defaults)
        if (!screen.contains(QLatin1Char(digit)) && own->isEnabled())
            own->setChecked(false);
    d->chkInvestType->setChecked(false);
    d->Loading = false;
}

// The frame holds the number as an int, the dialog as text.
void TfmMortagageBondList::SetDailyInstructionNo(int No)
{
    DailyInstructionNo = No;
    if (BondDialog)
        BondDialog->DailyInstructionNo = QString::number(No);
}

// The value is kept even without a dialog. CreateBondDialog starts with an empty speed, and
// ApplyEntrustDirection passes the stored one on later.
void TfmMortagageBondList::SetSettleSpeed(const QString& Speed)
{
    SettleSpeed = Speed;
    if (BondDialog)
        BondDialog->SettleSpeed = Speed;
}

void TfmMortagageBondList::SetHgDays(int Days)
{
    HgDays = Days;
    if (BondDialog)
        BondDialog->HgDays = Days;
}

// Stores the state and, if the dialog exists, decides whether its two buttons work. They are
// disabled when BondModeKind gives 1, and also when DealExecuteStatus is "3" while parameter 10121
// is "2". With status "3" and the parameter at its default "1", only the mode counts.
void TfmMortagageBondList::SetFormState(const QString& State)
{
    FormState = State;
    if (!BondDialog)
        return;
    const bool on = BondModeKind(State) != 1 &&
                    !(DealExecuteStatus == QLatin1String("3") && SysText(10121, QStringLiteral("1")) == QLatin1String("2"));
    EnableBondButtons(on);
}

void TfmMortagageBondList::EnableBondButtons(bool On)
{
    if (!BondDialog)
        return;
    BondDialog->btnOk->setEnabled(On);
    BondDialog->btnCancel->setEnabled(On);
}

// Tells whether any filter of the current page is on. On the bond page it reads the hold boxes,
// which keep their state although they are hidden.
bool TfmMortagageBondList::HasScreenCondition() const
{
    if (pgMortagage->currentWidget() == tbsRequireInfo)
        return chkFund->isChecked() || chkAsset->isChecked() || chkCombi->isChecked();
    return chkHoldFund->isChecked() || chkHoldAsset->isChecked() || chkHoldCombi->isChecked();
}

// Chooses the one page this frame shows. The bond page is taken when parameter 40504 is "0", its
// default, or when Kind is not empty; the inquiry page needs another parameter value together with
// an empty Kind.
void TfmMortagageBondList::SetSourceKind(const QString& Kind)
{
    SourceKind = Kind;
    const bool bondsOnly = SysText(40504, QStringLiteral("0")) == QLatin1String("0") || !Kind.isEmpty();
    TTabSheet* shown = bondsOnly ? tbsMortagageBond : tbsRequireInfo;
    TTabSheet* hidden = bondsOnly ? tbsRequireInfo : tbsMortagageBond;
    // With one page left visible there is nothing to choose, so the tab bar goes and the hint
    // label takes over naming the list.
    pgMortagage->tabBar()->hide();
    pgMortagage->setTabVisible(pgMortagage->indexOf(hidden), false);
    pgMortagage->setTabVisible(pgMortagage->indexOf(shown), true);
    pnlShowHint->show();
    if (!bondsOnly)
        lblShowHint->setText(QStringLiteral("询价指令:"));
    // Keeps RefreshData from running while the pages are being switched.
    RefreshSuspended = true;
    // The page is set without its signal and the handler is then called directly. This also covers
    // the case where the page was already current, for which Qt would send no signal.
    const QSignalBlocker quiet(pgMortagage);
    pgMortagage->SetActivePage(shown);
    pgMortagageChange();
    RefreshSuspended = false;
}

// Shows the inquiry filters only on the inquiry page and builds the dialog the first time the bond
// page becomes current. Later visits reuse the same dialog.
void TfmMortagageBondList::pgMortagageChange()
{
    const bool bonds = pgMortagage->currentWidget() == tbsMortagageBond;
    for (TKwCheckBox* c : {chkHoldFund, chkHoldAsset, chkHoldCombi})
        c->hide();
    for (TKwCheckBox* c : {chkFund, chkCombi, chkAsset})
        c->setVisible(!bonds);
    if (bonds && !BondDialog)
        CreateBondDialog();
}

void TfmMortagageBondList::CreateBondDialog()
{
    // The pledged-bond dialog embedded in its tab, in mode 4 over the list's account and side.
    auto* d = new TfrmRepoBondModifyDlg(tbsMortagageBond);
    // A dialog is a top-level window by default; passing Qt::Widget drops that flag so it sits
    // inside the tab and can be placed by its layout.
    d->setParent(tbsMortagageBond, Qt::Widget);
    Column(tbsMortagageBond)->addWidget(d);
    BondDialog = d;
    d->ShowInvestType = SysText(40301, QStringLiteral("0")) == QLatin1String("1");
    d->EditRecord.clear();
    d->RepoCode.clear();
    d->SettleSpeed.clear();
    d->EntrustDir = EntrustDirection;
    // An account not yet known is passed as "0" and not as an empty string.
    d->FundId = FundId.isEmpty() ? QStringLiteral("0") : FundId;
    d->CombiId = CombiId.isEmpty() ? QStringLiteral("0") : CombiId;
    d->Mode = 4;
    // Only the inputs and its two buttons: the list beside it shows the rest.
    d->ShowEmbedded();
    d->pnlTopInfo->hide();
    for (TBcEdit* e : {d->ledtUseableAmountT0, d->ledtUseableAmountT1, d->ledtBondEndDate, d->ledtLeftTerm})
        e->hide();
    d->pnlBottom->setFixedHeight(24);
    for (TKwButton* b : {d->btnOk, d->btnCancel})
        b->setFixedSize(49, 22);
    // Hidden but still in use: PrepareBondPage reads their states, the frame's hold boxes click
    // them, and ApplyEntrustDirection takes the read-only state of the inputs from whether they
    // are enabled.
    for (QCheckBox* c : {d->chkFund, d->chkCombi, d->chkInvestType, d->chkAsset})
        c->hide();
    // Its accepted bonds join the list; a changed code is passed on as the list's own.
    d->OnConfirmBond = [this](const QString& Text) { return AddMortagageBond(Text); };
    // Both callbacks capture this frame, so the dialog must not outlive it; the destructor sees to
    // that.
    d->OnBondChanged = [this](const QString& Combi, const QString& Type, const QString& Code) {
        SendMortagageCode(Combi, Type, Code);
    };
}

// Passes the side and settle speed to the dialog and sets what may be edited. For side "6" the
// four account inputs are read-only and picking by double click is off. For another side, such as
// "5", the fund, combi and asset inputs are locked only where the dialog's matching filter box is
// disabled, and the investment type is open.
void TfmMortagageBondList::ApplyEntrustDirection()
{
    if (!BondDialog)
        return;
    TfrmRepoBondModifyDlg* d = BondDialog;
    d->EntrustDir = EntrustDirection;
    const bool reverse = EntrustDirection == QLatin1String("6");
    d->bcFund->SetReadOnly(reverse || !d->chkFund->isEnabled());
    d->bcCombi->SetReadOnly(reverse || !d->chkCombi->isEnabled());
    d->bcAsset->SetReadOnly(reverse || !d->chkAsset->isEnabled());
    d->bcInvestType->SetReadOnly(reverse);
    d->PickOnDoubleClick = !reverse;
    d->SettleSpeed = SettleSpeed;
}

// Loads availability only while the bond page is current, so a hidden dialog causes no query.
void TfmMortagageBondList::RefreshBondAvailability()
{
    if (BondDialog && BondPageActive())
        BondDialog->LoadAvailability();
}

// ----- the lists -----

void TfmMortagageBondList::RefreshData()
{
    // Without a fund there is nothing to list, and the grids keep what they had. Otherwise only
    // the current page is reloaded: the dialog refreshes itself, while the request list is rebuilt
    // below.
    if (RefreshSuspended || FundId.isEmpty())
        return;
    if (BondPageActive()) {
        if (BondDialog)
            BondDialog->RefreshData();
        return;
    }
    QString conditions;
    const int fund = FundId.toInt();
    const int combi = CombiId.toInt();
    QString me;
    GetCurrentOperatorNo(me);
    // The day depends on the fund filter: one fund has its own business date, while a list across
    // funds uses the general one.
    TSqlBinds binds{{QStringLiteral("operator"), me.toInt()},
                    {QStringLiteral("day"), chkFund->isChecked() ? GetFundBusinessDate(fund) : GetBusinessDate()}};
    if (chkFund->isChecked()) {
        conditions += QStringLiteral(" and a.l_fund_id = :fund");
        binds.append({QStringLiteral("fund"), fund});
    }
    // The asset unit is not given directly but looked up from the combi, so this filter needs a
    // combi. If the combi is not in the cache, the condition compares with 0 and the filter is not
    // dropped.
    if (!CombiId.isEmpty() && chkAsset->isChecked()) {
        const RCombi* c = cache::Combi(combi);
        conditions += QStringLiteral(" and b.l_asset_id = :asset");
        binds.append({QStringLiteral("asset"), c ? c->AssetId : 0});
    }
    if (!CombiId.isEmpty() && chkCombi->isChecked()) {
        conditions += QStringLiteral(" and a.l_basecombi_id = :combi");
        binds.append({QStringLiteral("combi"), combi});
    }
    // The conditions extend the where clause that requestSql_ leaves open, so they must come
    // before the sort order. They rely on its aliases: a for the inquiry, b for the combi that
    // supplies the asset unit. The highest inquiry number comes first.
    const QString sql = requestSql_ + conditions + InquiryOperatorAndDayClause() +
                        QStringLiteral(" order by a.l_inquire_id desc");
    // Remembers the current inquiry by its key, not its row number, because new requests can shift
    // the rows. It has to be read before Close.
    TKeyFields keys;
    if (kwqryRequest->Active() && !kwqryRequest->IsEmpty())
        GetKeyFieldValues(*kwqryRequest, QStringLiteral("L_INQUIRE_ID"), keys);
    reloading_ = true;
    // Clears reloading_ when the method is left in any way, including by an exception from Open; a
    // flag left set would leave the lower grids deaf to row changes.
    const struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{reloading_};
    kwqryRequest->Close();
    SetBoundSql(*kwqryRequest, sql, binds);
    kwqryRequest->Open();
    WriteDebugLog(QStringLiteral("刷新询价信息的SQL：") + sql);
    if (!keys.empty())
        LocateByKeyFields(*kwqryRequest, keys);
    // Cleared before the call below and not left to the guard, which would act only at the end of
    // the method. The call then loads the details once, for the row finally selected.
    reloading_ = false;
    dsRequestDataChange();
}

// Loads what belongs to the current request: its pledged bonds if their panel is shown, then its
// results. It runs when the operator moves to another row and once at the end of RefreshData.
void TfmMortagageBondList::dsRequestDataChange()
{
    if (!kwqryRequest->Active() || kwqryRequest->IsEmpty()) {
        // Without a current request, details of an earlier one must not stay on screen, so all
        // three dependent queries are closed and both counts go back to 0.
        for (TKWQuery* q : {kwqryResult, kwqryInquireRepoBond, kwqryResultRepoBond})
            q->Close();
        pgInquireRepoBond->setTabText(0, QStringLiteral("询价指令抵押券(0)"));
        pgInquireRepoBond->setTabText(1, QStringLiteral("询价结果抵押券(0)"));
        return;
    }
    const QString inquiry = QString::number(kwqryRequest->FieldByName(QStringLiteral("L_INQUIRE_ID")).AsInteger());
    // isVisibleTo asks whether the panel would show if this frame were shown, so the answer does
    // not depend on the frame itself being visible yet.
    if (pnlInquireRepoBond->isVisibleTo(this)) {
        // Pledged bonds are matched on the modify index as well as the inquiry, so only those
        // stored under the request's present index are listed.
        const QString index = QString::number(kwqryRequest->FieldByName(QStringLiteral("L_MODIFY_INDEX")).AsInteger());
        ReloadPledges(
            kwqryInquireRepoBond, dbgridInquireRepoBond,
            PledgeSql(QStringLiteral("tbankinquirehgmortagage"),
                      QStringLiteral("a.l_inquire_id = ") + inquiry + QStringLiteral(" and a.l_modify_index = ") + index),
            pgInquireRepoBond, 0, QStringLiteral("询价指令抵押券"));
    }
    // Holds back the result grid's row signal while its query is reopened; dsResultDataChange is
    // then called once below.
    reloading_ = true;
    kwqryResult->Close();
    SetBoundSql(*kwqryResult,
                resultSql_ + QStringLiteral("   and a.l_inquire_id = :inquiry order by a.l_inquire_result_id "),
                {{QStringLiteral("inquiry"), kwqryRequest->FieldByName(QStringLiteral("L_INQUIRE_ID")).AsInteger()}});
    kwqryResult->Open();
    reloading_ = false;
    dsResultDataChange();
}

// Loads the pledged bonds of the current result. The empty case comes before the visibility test,
// so old rows and the tab's count are cleared even while the panel is hidden.
void TfmMortagageBondList::dsResultDataChange()
{
    if (!kwqryResult->Active() || kwqryResult->IsEmpty()) {
        kwqryResultRepoBond->Close();
        pgInquireRepoBond->setTabText(1, QStringLiteral("询价结果抵押券(0)"));
        return;
    }
    if (!pnlInquireRepoBond->isVisibleTo(this))
        return;
    // Read as an integer and turned back into text, so what goes into the statement is a number.
    const QString result = QString::number(kwqryResult->FieldByName(QStringLiteral("L_INQUIRE_RESULT_ID")).AsInteger());
    ReloadPledges(
        kwqryResultRepoBond, dbgridResultRepoBond,
        PledgeSql(QStringLiteral("TBANKINQUIRERESULTHGMORTAGAGE"), QStringLiteral("a.l_inquire_result_id = ") + result),
        pgInquireRepoBond, 1, QStringLiteral("询价结果抵押券"));
}

// ----- the dialog's callbacks -----

bool TfmMortagageBondList::AddMortagageBond(const QString& BondText)
{
    // The repo frame answers during the call; with nobody listening the bond counts as added.
    AddResult = QStringLiteral("1");
    // A listener answers by calling DoFrameCall before this returns, which overwrites the preset
    // "1". An answer of "0" makes the method return false to the dialog.
    FireEvent(QStringLiteral("F_MortagageRepo_AddMortagageBond"), {BondText});
    return AddResult == QLatin1String("1");
}

// Tells the surrounding frames which bond is now entered, with its combi and investment type. An
// empty InterCode, as sent by ClearDialogBond, says that no bond is chosen.
void TfmMortagageBondList::SendMortagageCode(const QString& Combi, const QString& Type, const QString& InterCode)
{
    FireEvent(QStringLiteral("F_MortagageBondList_GetMortagageCode"), {Combi, Type, InterCode});
}

}  // namespace bank
