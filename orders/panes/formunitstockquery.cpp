/*
 * Queries positions and shows them in a grid with computed columns, coloured figures and a footer
 * of totals. QueryData first has SetHistoryMode and BuildConditions turn the condition dialog into
 * query settings, then LoadData opens the named query and EndLoading computes the figures and
 * releases the pane. The two dimension pickers set FQueryKind, which selects the query name and
 * decides whether the unit filter is sent; with the account mode they also decide which columns
 * show. FQuerying stays set during a load, so QueryData refuses to start another.
 */
#include "orders/panes/formunitstockquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/panes/formmainrealdeal.h"
#include "orders/panes/formsearchformunitstock.h"
#include "orders/services/entrust/showpositionbasket.h"
#include "orders/services/views/formunitcolorset.h"
#include "orders/services/views/positionnames.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

namespace orders {

namespace {

using namespace kwfield;

// Ends a condition item. The query conditions travel as one string of items, and this control
// character separates them because it does not turn up in ordinary text.
constexpr QChar kItemEnd(0x01);

// One field of the data set as DefineFields passes it to AddField. The size is a length for the
// string fields and 0 for the float ones.
struct FieldSpec {
    const char* name;
    uint8_t type;
    int size;
};

// The grid's columns in design order, then the fields the row figures read and write.
const FieldSpec kFields[] = {
    {"l_date", ftString, 10},
    {"vc_stock_name", ftString, 100},
    {"vc_report_code", ftString, 20},
    {"l_fund_id", ftFloat, 0},
    {"vc_group_name", ftString, 64},
    {"l_asset_id", ftFloat, 0},
    {"en_last_price", ftFloat, 0},
    {"en_cost_price", ftFloat, 0},
    {"en_full_price", ftFloat, 0},
    {"l_current_amount", ftFloat, 0},
    {"en_invest", ftFloat, 0},
    {"en_full_cost", ftFloat, 0},
    {"en_value", ftFloat, 0},
    {"en_value_NetPrice", ftFloat, 0},
    {"en_value_per_assetvalue", ftFloat, 0},
    {"en_value_NetPrice_per_assetvalue", ftFloat, 0},
    {"vc_market_name", ftString, 32},
    {"vc_currency_name", ftString, 32},
    {"en_real_profit", ftFloat, 0},
    {"en_full_Profit", ftFloat, 0},
    {"en_accumulate_Profit_Real", ftFloat, 0},
    {"en_accumulate_Profit", ftFloat, 0},
    {"en_float_profit", ftFloat, 0},
    {"en_float_profit_ratio", ftFloat, 0},
    {"en_profit_ratio", ftFloat, 0},
    {"en_keep_cost_price", ftFloat, 0},
    {"c_invest_type", ftString, 1},
    {"c_position_flag", ftString, 1},
    {"EN_DSYK", ftFloat, 0},
    {"EN_DTBZJ", ftFloat, 0},
    {"EN_JTBZJ", ftFloat, 0},
    {"l_frozen_amount", ftFloat, 0},
    {"l_usable_amount", ftFloat, 0},
    {"l_uncirculated_amount", ftFloat, 0},
    {"l_dividend_right_amount", ftFloat, 0},
    {"l_total_shareout", ftFloat, 0},
    {"en_bond_interest", ftFloat, 0},
    {"en_pre_bond_interest", ftFloat, 0},
    {"c_outer_appraise", ftString, 4},
    {"en_year_rate", ftFloat, 0},
    {"en_bond_yield", ftFloat, 0},
    {"en_cost_yield", ftString, 32},
    {"en_left_year", ftFloat, 0},
    {"en_maturity", ftFloat, 0},
    {"l_unfrozen_amount", ftFloat, 0},
    {"en_fair_yield_ratio", ftFloat, 0},
    {"en_valuate_duration", ftFloat, 0},
    {"VC_BUSINESS_TYPE", ftString, 16},
    {"L_EX_DATE", ftFloat, 0},
    {"EN_EX_BALANCE", ftFloat, 0},
    // without columns
    {"vc_inter_code", ftString, 16},
    {"c_market_no", ftString, 1},
    {"c_stock_type", ftString, 1},
    {"c_asset_class", ftString, 1},
    {"l_buy_amount", ftFloat, 0},
    {"l_sale_amount", ftFloat, 0},
    {"en_face_price", ftFloat, 0},
    {"EN_UNTRANSFERED_INVEST", ftFloat, 0},
    {"EN_BUY_BALANCE", ftFloat, 0},
    {"EN_BUY_FEE", ftFloat, 0},
    {"en_interest_invest", ftFloat, 0},
    {"en_current_cost", ftFloat, 0},
    {"en_sale_balance", ftFloat, 0},
    {"en_sale_fee", ftFloat, 0},
    {"en_today_profit", ftFloat, 0},
    {"en_interest_gain", ftFloat, 0},
    {"en_asset_value", ftFloat, 0},
    {"EN_DIVIDEND_PRICE", ftFloat, 0},
    {"en_stock_rate", ftFloat, 0},
    {"l_begincal_date", ftString, 10},
    {"L_END_DATE", ftString, 10},
    {"EN_PAY_INTEVAL", ftFloat, 0},
    {"l_group_id", ftFloat, 0},
    {"kcjj", ftFloat, 0},
};

// Titles and display masks of the visible columns. The order must match the start of kFields,
// because the rest of the code uses a field's index as the grid's logical column: LogicalOf finds
// the index, and hiding, sorting and the footer work with it. A new column therefore goes to the
// same position in both lists, ahead of the fields without columns.
std::vector<TDataGridColumn> GridColumnList()
{
    const char *const money = "#,###,##0.00", *const amount = "#,###,##0", *const ratio = "#,##0.00";
    return {
        {.field = "l_date", .title = "日期"},
        {.field = "vc_stock_name", .title = "证券名称"},
        {.field = "vc_report_code", .title = "证券代码"},
        {.field = "l_fund_id", .title = "账户"},
        {.field = "vc_group_name", .title = "产品"},
        {.field = "l_asset_id", .title = "单元"},
        {.field = "en_last_price", .title = "最新价"},
        {.field = "en_cost_price", .title = "成本价"},
        {.field = "en_full_price", .title = "全价成本价"},
        {.field = "l_current_amount", .title = "持仓数量", .format = amount},
        {.field = "en_invest", .title = "当前成本", .format = money},
        {.field = "en_full_cost", .title = "全价成本"},
        {.field = "en_value", .title = "持仓市值(净价)", .format = money},
        {.field = "en_value_NetPrice", .title = "持仓市值(全价)", .format = money},
        {.field = "en_value_per_assetvalue", .title = "持仓市值(净价)/单元净值(%)", .format = "#,##0.0000"},
        {.field = "en_value_NetPrice_per_assetvalue", .title = "持仓市值(全价)/单元净值(%)", .format = "#,##0.0000"},
        {.field = "vc_market_name", .title = "交易市场"},
        {.field = "vc_currency_name", .title = "币种"},
        {.field = "en_real_profit", .title = "实现盈亏", .format = ratio},
        {.field = "en_full_Profit", .title = "全价收益"},
        {.field = "en_accumulate_Profit_Real", .title = "累计盈亏", .format = money},
        {.field = "en_accumulate_Profit", .title = "累计实现收益", .format = money},
        {.field = "en_float_profit", .title = "浮动盈亏", .format = ratio},
        {.field = "en_float_profit_ratio", .title = "浮盈率(%)", .format = ratio},
        {.field = "en_profit_ratio", .title = "损益率(%)", .format = ratio},
        {.field = "en_keep_cost_price", .title = "保本价"},
        {.field = "c_invest_type", .title = "投资类型"},
        {.field = "c_position_flag", .title = "多空标识"},
        {.field = "EN_DSYK", .title = "盯市盈亏"},
        {.field = "EN_DTBZJ", .title = "动态保证金"},
        {.field = "EN_JTBZJ", .title = "静态保证金"},
        {.field = "l_frozen_amount", .title = "冻结数量", .format = amount},
        {.field = "l_usable_amount", .title = "可用数量", .format = amount},
        {.field = "l_uncirculated_amount", .title = "新股待上市数量", .format = amount},
        {.field = "l_dividend_right_amount", .title = "红股待上市数量", .format = amount},
        {.field = "l_total_shareout", .title = "配股待上市数量", .format = amount},
        {.field = "en_bond_interest", .title = "债券利息", .format = money},
        {.field = "en_pre_bond_interest", .title = "百元债券利息", .format = "#,###,##0.00000000"},
        {.field = "c_outer_appraise", .title = "外部评级"},
        {.field = "en_year_rate", .title = "年利率(%)", .format = money},
        {.field = "en_bond_yield", .title = "到期收益率(%)", .format = "#,###,##0.0000"},
        {.field = "en_cost_yield", .title = "成本收益率(%)"},
        {.field = "en_left_year", .title = "剩余期限", .format = money},
        {.field = "en_maturity", .title = "麦氏久期", .format = money},
        {.field = "l_unfrozen_amount", .title = "解冻数量", .format = amount},
        {.field = "en_fair_yield_ratio", .title = "中债登估值收益率(%)"},
        {.field = "en_valuate_duration", .title = "估价修正久期"},
        {.field = "VC_BUSINESS_TYPE", .title = "行权业务"},
        {.field = "L_EX_DATE", .title = "行权日期"},
        {.field = "EN_EX_BALANCE", .title = "预计行权金额"},
    };
}

// Fields whose footer cell is the plain sum over the rows. Prices and ratios are left out, as
// adding them up gives no meaningful figure; FooterText works out the float profit ratio from the
// totals instead.
const char* const kSummed[] = {"en_invest",
                               "en_value",
                               "en_value_NetPrice",
                               "en_real_profit",
                               "en_accumulate_Profit_Real",
                               "en_accumulate_Profit",
                               "en_float_profit",
                               "EN_DSYK",
                               "EN_DTBZJ",
                               "EN_JTBZJ",
                               "en_bond_interest"};
// Fields whose footer cell is the unweighted mean of the rows: 2 and 4 give 3, whatever the size
// of the two positions.
const char* const kAveraged[] = {"en_left_year", "en_maturity"};
// Fields coloured by sign. The case differs from kFields in places, such as en_accumulate_profit,
// so these names must be compared without regard to case.
const char* const kColoured[] = {"en_float_profit", "en_real_profit", "en_accumulate_profit", "en_float_profit_ratio",
                                 "en_profit_ratio"};

// The form in which l_date is compared in the conditions, as a bare eight-digit number.
QString Yyyymmdd(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// "1,2" of whole numbers as "'1','2'"; a key that is no whole number is refused.
QString QuotedIntegers(const QString& keys, const QString& what)
{
    QStringList out;
    for (const QString& part : keys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Writing the parsed number back, not the text, drops blanks, signs such as "+" and
        // leading zeros: " 007" becomes '7'. What reaches the condition is a number by
        // construction.
        const qlonglong v = part.trimmed().toLongLong(&ok);
        if (!ok)
            throw KwError(what + QStringLiteral("条件无效: ") + keys);
        out << QLatin1Char('\'') + QString::number(v) + QLatin1Char('\'');
    }
    return out.join(QLatin1Char(','));
}

// Codes of letters and digits only.
QString QuotedCodes(const QString& keys, const QString& what)
{
    // Anchored at both ends and without an empty match, so a quote, blank or bracket inside a code
    // makes the whole list fail instead of reaching the condition text.
    static const QRegularExpression code(QStringLiteral("^[0-9A-Za-z]+$"));
    QStringList out;
    for (const QString& part : keys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!code.match(part.trimmed()).hasMatch())
            throw KwError(what + QStringLiteral("条件无效: ") + keys);
        out << QLatin1Char('\'') + part.trimmed() + QLatin1Char('\'');
    }
    return out.join(QLatin1Char(','));
}

// Reads the number in front of the bar of the chosen item: " 2|..." gives 2 and "-1|..." gives -1.
// With nothing chosen, or an index outside the list, the result is 0, which matches none of the
// dimension values tested in this class.
int ItemNumber(const TBaseControl* picker)
{
    const int index = picker->ItemIndex();
    const QStringList items = picker->Items();
    if (index < 0 || index >= items.size())
        return 0;
    return items.at(index).section(QLatin1Char('|'), 0, 0).trimmed().toInt();
}

}  // namespace

// The order of the steps matters. setupUi creates the pickers and the footer that InitShowModels
// and the lines after it use, and DefineFields must have added the fields before LogicalOf can
// find a column. Without InitInfo the footer stays hidden.
TfrmFormUnitStockQuery::TfrmFormUnitStockQuery(QWidget* owner, const TUnitStockQueryInitInfo* InitInfo)
    : TfrmFormMainBaseQuery(owner, InitInfo)
{
    Today = [] { return GetSystemDateTime().date(); };
    References = CachePositionReferences();
    setupUi();
    DefineFields();
    InitShowModels();
    grdFooter->setVisible(InitInfo && InitInfo->ShowHeader);
    FOnlyExchangeMarkets = false;
    LoadUnitColors();
}

TfrmFormUnitStockQuery::~TfrmFormUnitStockQuery()
{
    // A virtual call in a destructor goes to this class's own version, so the dialogs are deleted
    // here while the members are still alive. FormDestroy may have run before; its flag makes the
    // second call do nothing.
    FormDestroy();
}

// Maps a kind to its pair of registered queries, current first and historical second. Kind 0 lists
// by unit, 1 and 2 sum by account and by product, and 3 and 4 are the counterparts of 1 and 2 for
// the "-1" choice of the second dimension. SetKind produces these numbers, so the two must change
// together.
QString TfrmFormUnitStockQuery::QueryNameOf(int Kind, bool History)
{
    static const char* const names[][2] = {{"UnitStockQueryCur", "UnitStockQueryHis"},
                                           {"NewUnitStock001", "HisNewUnitStock001"},
                                           {"GrpUnitStockQueryCur", "GrpUnitStockQueryHis"},
                                           {"FundStockQueryCur", "FundStockQueryHis"},
                                           {"GroupStockQueryCur", "GroupStockQueryHis"}};
    // A kind outside 0 to 4 falls back to the query by unit instead of reading past the table.
    const int k = Kind >= 0 && Kind <= 4 ? Kind : 0;
    return QString::fromLatin1(names[k][History ? 1 : 0]);
}

void TfrmFormUnitStockQuery::setupUi()
{
    setObjectName(QStringLiteral("frmFormUnitStockQuery"));
    SetCaption(QStringLiteral("持仓查询"));
    pnlBtns->resize(491, 43);
    int left = 13;
    // Five buttons 80 apart from 13 on: 13, 93, 173, 253 and 333. The next place, 13 + 5 * 80 =
    // 413, is where btnColorSet goes below, so another button in this list means moving that one
    // too.
    for (QPushButton* b : {kwbtnBaseQuery, kwbtnAdvQuery, kwbtnPrint, kwbtnExport, kwbtnFieldSelect}) {
        b->move(left, 8);
        left += 80;
    }
    btnColorSet = new QPushButton(QStringLiteral("颜色设置"), pnlBtns);
    btnColorSet->setObjectName(QStringLiteral("btnColorSet"));
    btnColorSet->setGeometry(413, 8, 75, 25);
    const auto model = [this](TBaseControl*& p, const char* name, const QString& caption, int left) {
        p = new TBaseControl(pnlHeader);
        p->setObjectName(QString::fromLatin1(name));
        p->SetCaption(caption);
        p->SetLabelWidth(56);
        p->setGeometry(left, 10, 160, 22);
    };
    model(bcShowModel1, "bcShowModel1", QStringLiteral("维度一"), 16);
    model(bcShowModel2, "bcShowModel2", QStringLiteral("维度二"), 181);
    bcShowModel1->OnChange = [this](QObject*) { bcShowModel1Change(); };
    bcShowModel2->OnChange = [this](QObject*) { bcShowModel2Change(); };

    grdMain->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMain->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdMain->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: #EFF6F8; }"));
    grdMain->horizontalHeader()->setSortIndicatorShown(true);
    grdMain->horizontalHeader()->setSectionsClickable(true);
    // Sorting acts on the model behind the grid; the clicked section's logical index is passed on
    // as its column.
    SortOnTitleClick(grdMain->horizontalHeader(),
                     [this](int logical, Qt::SortOrder order) { dsbase->sort(logical, order); });
    grdFooter = new TGridFooter(grdMain, pnlMain);
    grdFooter->setObjectName(QStringLiteral("grdFooter"));
    // The footer asks for its texts cell by cell and may do so while no query is open or for a
    // section beyond the fields, so both cases give an empty text.
    grdFooter->CellText = [this](int logical) {
        return qryBase->Active() && logical < qryBase->FieldCount() ? FooterText(qryBase->Fields(logical).FieldName())
                                                                    : QString();
    };
    // The cast is unchecked and relies on the base form having given pnlMain a QVBoxLayout. The
    // same holds for Client() further down.
    static_cast<QVBoxLayout*>(pnlMain->layout())->addWidget(grdFooter);
    btnShowLog = new QPushButton(QStringLiteral("ShowLog"), pnlMain);
    btnShowLog->setObjectName(QStringLiteral("btnShowLog"));
    btnShowLog->setGeometry(0, 0, 75, 25);
    btnShowLog->hide();

    pnlbottem = new QWidget(Client());
    pnlbottem->setObjectName(QStringLiteral("pnlbottem"));
    pnlbottem->setFixedHeight(26);
    auto* bottom = new QHBoxLayout(pnlbottem);
    bottom->setContentsMargins(12, 2, 4, 2);
    txtPageInfoCount = new QLabel(QStringLiteral("0(笔)"), pnlbottem);
    txtPageInfoCount->setObjectName(QStringLiteral("txtPageInfoCount"));
    txtPageInfoCount->setFixedWidth(110);
    bottom->addWidget(txtPageInfoCount);
    bottom->addStretch(1);
    btnWithDrawSelected = new QPushButton(QStringLiteral("现货批量平仓"), pnlbottem);
    btnWithDrawSelected->setObjectName(QStringLiteral("btnWithDrawSelected"));
    btnWithDrawSelected->setFixedSize(81, 21);
    btnWithDrawSelected->hide();
    bottom->addWidget(btnWithDrawSelected);
    btnWithDrawAll = new QPushButton(QStringLiteral("平仓"), pnlbottem);
    btnWithDrawAll->setObjectName(QStringLiteral("btnWithDrawAll"));
    btnWithDrawAll->setFixedSize(59, 21);
    btnWithDrawAll->hide();
    bottom->addWidget(btnWithDrawAll);
    static_cast<QVBoxLayout*>(Client()->layout())->addWidget(pnlbottem);

    // The model takes both text and colour of a cell from this pane, so display rules belong in
    // CellText and CellColor while the stored values stay raw for sums and sorting.
    dsbase->Text = [this](int row, const QString& f, const QString& v) { return CellText(row, f, v); };
    dsbase->CellColour = [this](int row, const QString& f) { return CellColor(row, f); };
    // A change of the whole data set makes both caches stale: the footer sums and the price texts
    // kept per security code.
    for (auto signal : {&TKwDataSet::DataSetChanged})
        connect(qryBase, signal, this, [this] {
            sumsValid_ = false;
            priceTexts_.Clear();
        });
    // A changed row can alter the sums, but the price texts may stay, since they are looked up by
    // code and value and not by row.
    connect(qryBase, &TKwDataSet::RowChanged, this, [this](int) { sumsValid_ = false; });

    connect(kwbtnBaseQuery, &QPushButton::clicked, this, &TfrmFormUnitStockQuery::kwbtnBaseQueryClick);
    connect(kwbtnAdvQuery, &QPushButton::clicked, this, &TfrmFormUnitStockQuery::kwbtnAdvQueryClick);
    connect(btnColorSet, &QPushButton::clicked, this, &TfrmFormUnitStockQuery::btnColorSetClick);
    connect(btnShowLog, &QPushButton::clicked, this, &TfrmFormUnitStockQuery::btnShowLogClick);
    connect(btnWithDrawAll, &QPushButton::clicked, this, &TfrmFormUnitStockQuery::btnWithDrawAllClick);
    connect(grdMain, &QTableView::doubleClicked, this, [this] { grdMainDblClick(); });
}

void TfrmFormUnitStockQuery::DefineFields()
{
    // The fields below include ones that a given query may not deliver, as the five kinds return
    // different columns; the existence check is turned off for that reason.
    qryBase->SetCheckFieldExist(false);
    for (const FieldSpec& f : kFields)
        qryBase->AddField(QString::fromLatin1(f.name), f.type, f.size);
    SetGridColumns(GridColumnList());
}

// Fills the two dimension pickers. The number before the bar is what Dimension1 and Dimension2
// return and the text after it is only for display, so captions may change freely but numbers may
// not.
void TfrmFormUnitStockQuery::InitShowModels()
{
    // While this is set both change handlers return at once, so filling the lists cannot change
    // the query kind from a half-filled pair of pickers.
    settingModels_ = true;
    if (IsFundLevelAccountMode()) {
        bcShowModel1->SetItems({QStringLiteral(" 1|账 户"), QStringLiteral(" 2|产 品")});
        bcShowModel1->SetItemIndex(0);
        FAccountMode = GetCompanyAccountMode();
        QString rights;
        try {
            GetMenuRights(QStringLiteral("6513"), rights);
        } catch (const KwError&) {
            // A failed lookup counts as having no rights: the extra choice below is then not
            // offered, and the pane still opens.
            rights.clear();
        }
        QStringList items{FAccountMode == 1 ? QStringLiteral(" 1|账 户 ") : QStringLiteral(" 1|单 元 "),
                          QStringLiteral(" 2|汇 总 ")};
        // The "-1" item appears only for operators whose rights text for this menu contains a 6.
        // It leads to kinds 3 and 4.
        if (rights.contains(QLatin1Char('6')))
            items << QStringLiteral("-1|越权汇总");
        bcShowModel2->SetItems(items);
        bcShowModel2->SetItemIndex(0);
    } else {
        // Without fund-level accounts there is a single choice for each dimension. Both pickers
        // are hidden but still hold an item, so Dimension1 and Dimension2 go on returning 1.
        bcShowModel1->SetItems({QStringLiteral(" 1|账 户")});
        bcShowModel2->SetItems({QStringLiteral(" 1|单 元 ")});
        bcShowModel1->SetItemIndex(0);
        bcShowModel2->SetItemIndex(0);
        bcShowModel1->hide();
        bcShowModel2->hide();
    }
    settingModels_ = false;
}

int TfrmFormUnitStockQuery::Dimension1() const
{
    return ItemNumber(bcShowModel1);
}

int TfrmFormUnitStockQuery::Dimension2() const
{
    return ItemNumber(bcShowModel2);
}

// Derives FQueryKind from the account mode and the two dimensions. By product with sums gives 2,
// and by account with the "-1" choice gives 3. fromDimensionOne tells which picker changed; in
// modes 2 and 3 a change of the second one sets the kind without touching what is visible. A
// combination that no branch covers leaves the kind as it was.
void TfrmFormUnitStockQuery::SetKind(bool fromDimensionOne)
{
    const int m = FAccountMode, d1 = Dimension1(), d2 = Dimension2();
    // Takes the kinds for the summing choice and for the "-1" choice; by unit it is kind 0
    // whatever the first dimension is.
    const auto byUnitsOrSums = [this, d2](int sums, int beyond) {
        if (d2 == 1)
            FQueryKind = 0;
        else if (d2 == 2)
            FQueryKind = sums;
        else if (d2 == -1)
            FQueryKind = beyond;
    };
    // Mode 1 by account leaves nothing to choose in the second dimension, so its picker disappears
    // and the kind is fixed at 1.
    if (m == 1 && d1 == 1) {
        bcShowModel2->hide();
        FQueryKind = 1;
    } else if (d1 == 2 && (fromDimensionOne || m == 1)) {
        bcShowModel2->show();
        byUnitsOrSums(2, 4);
    } else if (d1 == 1 && fromDimensionOne && (m == 2 || m == 3)) {
        bcShowModel2->show();
        byUnitsOrSums(1, 3);
    } else if (!fromDimensionOne && (m == 2 || m == 3)) {
        if (d1 == 1)
            byUnitsOrSums(1, 3);
        else if (d1 == 2)
            byUnitsOrSums(2, 4);
    }
}

// Drops the picks made under the old grouping, since accounts picked for one dimension mean
// nothing to a query by the other. Dates and asset classes stay. Before the dialog's first use
// there is nothing to clear.
void TfrmFormUnitStockQuery::ClearDialogPickers()
{
    if (!FConditionDialog)
        return;
    TfrmSearchFormUnitStock* d = FConditionDialog;
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{d->bcFund, d->bcAsset, d->bcProduct, d->bcMarket,
                                                                d->bcStockType, d->bcMixedType})
        p->SetValue(QString());
    d->bcStockCode->Clear();
    d->bcStockType->SetItems({});
    d->chkShowZero->setEnabled(false);
}

void TfrmFormUnitStockQuery::bcShowModel1Change()
{
    if (settingModels_)
        return;
    // The kind is settled before the dialog is cleared, and no query starts here: the grid keeps
    // its rows until the operator asks for new ones.
    SetKind(true);
    ClearDialogPickers();
}

void TfrmFormUnitStockQuery::bcShowModel2Change()
{
    if (settingModels_)
        return;
    SetKind(false);
    ClearDialogPickers();
}

void TfrmFormUnitStockQuery::FormShow()
{
    TfrmFormMainBaseQuery::FormShow();
    // From here on kwbtnBaseQueryClick reacts; it ignores clicks while the flag is set.
    FLoading = false;
    // Mode 1 does not show units, so the unit column and the two ratios to a unit's value go as
    // well.
    if (FAccountMode == 1) {
        for (const char* f : {"l_asset_id", "en_value_per_assetvalue", "en_value_NetPrice_per_assetvalue"})
            SetColumnShown(QString::fromLatin1(f), false);
    }
    for (const char* f : {"en_keep_cost_price", "en_accumulate_Profit_Real", "en_value", "en_value_per_assetvalue",
                          "en_cost_price", "en_full_price"})
        SetColumnShown(QString::fromLatin1(f), false);
    // The column that normally carries this title, en_accumulate_Profit_Real, has just been
    // hidden, so the title does not appear twice.
    if (const int logical = LogicalOf(QStringLiteral("en_accumulate_Profit")); logical >= 0)
        dsbase->setHeaderData(logical, Qt::Horizontal, QStringLiteral("累计盈亏"));
}

// The way into a load for the query button, the condition dialog and RefreshUnitStockPane.
// Conditions are built before anything is closed, so when a bad key raises KwError the message is
// shown and the old rows stay in the grid.
void TfrmFormUnitStockQuery::QueryData()
{
    // The first query always passes the interval check, as nothing has been counted yet. Later
    // ones are dropped silently until the interval has elapsed, so a caller cannot take a return
    // from here as proof of fresh rows.
    if (FQuerying || (GetQueryCount() >= 1 && !IsQueryIntervalElapsed()))
        return;
    try {
        SetHistoryMode();
        FConditions = BuildConditions();
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("加载持仓数据出错:") + e.message(), QStringLiteral("提示"));
        return;
    }
    LoadData();
}

// Joins the named parts that the query's text is filled with: the operator, the zero-position
// filter, the unit filter, and then the items from BuildConditions. It reads members that
// BuildConditions sets, so that must have run first. The part names must stay exactly as they are
// spelled, sOederZero included, because the query looks them up by name.
QString TfrmFormUnitStockQuery::QueryConditionText() const
{
    QString oper;
    GetOperatorNo(oper);
    QString text = QStringLiteral("l_operator_no= ") + oper.trimmed() + kItemEnd + QStringLiteral("sOederZero= ") +
                   FZeroFilter + kItemEnd;
    // Only the query by unit takes the unit filter; the summing kinds leave it out even if one is
    // still stored.
    if (FQueryKind == 0)
        text += QStringLiteral(" sAssetId = ") + FAssetFilter + kItemEnd;
    text += FConditions;
    // By product, rows of units that belong to no product would have an empty product name, so
    // group number 0 is left out.
    if (FQueryKind == 0 && Dimension1() == 2)
        text += QStringLiteral(" iLGroupIdZero = and tgfc.l_group_id <> 0 ");
    return text;
}

// Runs the query and always finishes through EndLoading, with or without an error, because that is
// where the updates, the grid and FQuerying are released. Errors are kept as text until then, so
// the message box opens over a pane that already works again.
void TfrmFormUnitStockQuery::LoadData()
{
    FQuerying = true;
    QString failure;
    try {
        // Closed before name and conditions change, so that the new settings are not applied to an
        // open result.
        qryBase->Close();
        qryBase->SetQueryName(QueryNameOf(FQueryKind, qryBase->QueryHis()));
        qryBase->SetQueryCondition(QueryConditionText());
        qryBase->SetSQLText(QString());
        qryBase->SetFiltered(false);
        // Holds back notifications while every row is edited below; EndLoading ends the update
        // once the figures are in as well.
        qryBase->BeginUpdate();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The inner try is there for the cursor alone: it is restored on the error path and the
        // error then goes on to the handlers outside.
        try {
            qryBase->Close();
            qryBase->Open();
            // The cache's stock types replace the stored ones, as the figures read them.
            TKwField& type = qryBase->FieldByName(QStringLiteral("c_stock_type"));
            TKwField& code = qryBase->FieldByName(QStringLiteral("vc_inter_code"));
            for (qryBase->First(); !qryBase->Eof(); qryBase->Next()) {
                qryBase->Edit();
                type.SetValue(References->Security(code.AsString()).StockType);
                qryBase->Post();
            }
            FillSecurityColumns(*qryBase, *References);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    } catch (const KwError& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Logged before EndLoading, so the cause of a failed load stands ahead of any row failures
    // that the computation reports.
    if (!failure.isEmpty())
        WriteQueryLog(QStringLiteral("加载持仓数据出错:") + failure);
    EndLoading();
    txtPageInfoCount->setText(QString::number(qryBase->Active() ? qryBase->RecordCount() : 0) + QStringLiteral("(笔)"));
    // The operator must not take stale rows for the answer.
    if (!failure.isEmpty())
        ShowMessageBox(QStringLiteral("加载持仓数据出错:") + failure, QStringLiteral("提示"));
}

void TfrmFormUnitStockQuery::BeginLoading()
{
    FQuerying = true;
    qryBase->BeginUpdate();
    grdMain->setEnabled(false);
    FLoading = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pnlTmp->setFocus();
}

void TfrmFormUnitStockQuery::EndLoading()
{
    // One yield statement per distinct date, code and cost price of the load.
    const TPositionTotals totals = ComputePositionColumns(
        *qryBase, *References, CachedCostYield([this](const QString& d, const QString& c, const QString& p) {
            return QueryCostYield(*References, d, c, p);
        }),
        Today());
    // Kept for the ratio in FooterText, which needs both totals and not the sum of the rows'
    // ratios.
    FFloatProfitTotal = totals.FloatProfit;
    FMarketValueTotal = totals.MarketValue;
    // A row that fails does not stop the others; only the first failure is written out, to keep
    // the log short.
    if (totals.FailedRows > 0)
        WriteQueryLog(QStringLiteral("计算持仓数据出错:") + totals.FirstFailure);
    FLoading = false;
    // The passes over the rows leave the current record elsewhere, so the selection goes back to
    // the top.
    if (qryBase->Active() && !qryBase->IsEmpty())
        qryBase->First();
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (qryBase->IsUpdating())
        qryBase->EndUpdate();
    grdMain->setEnabled(true);
    FocusInActiveForm(grdMain);
    // The sums are dropped after the figures are final and before the footer repaints, or it could
    // show totals of the earlier rows.
    sumsValid_ = false;
    ApplyShowModelColumns();
    grdFooter->update();
    // Cleared near the end, so a refresh that arrives during the steps above is still refused by
    // QueryData.
    FQuerying = false;
    // Failed loads count too; from the first one on, QueryData applies the interval.
    IncQueryCount();
}

void TfrmFormUnitStockQuery::kwbtnBaseQueryClick()
{
    if (!FLoading)
        QueryData();
}

void TfrmFormUnitStockQuery::kwbtnAdvQueryClick()
{
    ShowConditions(true);
}

// Ignores case because the field names mix it, as in en_full_Profit and EN_DSYK. Returns -1 for an
// unknown name, which callers must test before using it as a column.
int TfrmFormUnitStockQuery::LogicalOf(const QString& FieldName) const
{
    for (int i = 0; i < qryBase->FieldCount(); ++i)
        if (qryBase->Fields(i).FieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TfrmFormUnitStockQuery::SetColumnShown(const QString& FieldName, bool Shown)
{
    if (const int logical = LogicalOf(FieldName); logical >= 0)
        grdMain->horizontalHeader()->setSectionHidden(logical, !Shown);
}

bool TfrmFormUnitStockQuery::ColumnShown(const QString& FieldName) const
{
    const int logical = LogicalOf(FieldName);
    return logical >= 0 && !grdMain->horizontalHeader()->isSectionHidden(logical);
}

// Shows the columns that fit the grouping of the rows just loaded: accounts, units and products
// appear only where a row stands for a single one. EndLoading calls it after each load, not on a
// change of picker, so the columns keep matching the rows on screen.
void TfrmFormUnitStockQuery::ApplyShowModelColumns()
{
    const int m = FAccountMode, d1 = Dimension1(), d2 = Dimension2();
    const auto show = [this](const char* f, bool on) { SetColumnShown(QString::fromLatin1(f), on); };
    if (m == 1 && d1 == 1) {
        show("l_fund_id", true);
        show("l_asset_id", false);
        show("vc_group_name", false);
        show("l_frozen_amount", false);
        bcShowModel2->hide();
    } else if (m == 1 && d1 == 2) {
        bcShowModel2->show();
        // By product in mode 1, the account is shown only for the detailed choice; a sum can cover
        // several accounts.
        show("l_fund_id", d2 == 1);
        show("l_asset_id", false);
        show("vc_group_name", true);
    } else if (m == 2 || m == 3) {
        bcShowModel2->show();
        if (d2 == 1 && d1 == 1) {
            show("l_fund_id", true);
            show("l_asset_id", true);
            show("vc_group_name", false);
        } else if (d2 == 1 && d1 == 2) {
            show("l_fund_id", true);
            show("l_asset_id", true);
            show("vc_group_name", true);
            // The ratio to a unit's value is dropped in both groupings by product.
            show("en_value_NetPrice_per_assetvalue", false);
        } else if ((d2 == 2 || d2 == -1) && d1 == 1) {
            show("l_fund_id", true);
            show("l_asset_id", false);
            show("vc_group_name", false);
            show("l_frozen_amount", false);
        } else if ((d2 == 2 || d2 == -1) && d1 == 2) {
            show("l_fund_id", false);
            show("l_asset_id", false);
            show("vc_group_name", true);
            show("en_value_NetPrice_per_assetvalue", false);
        }
    }
    // Comes last so that it overrides the branches above: without fund-level accounts there are no
    // products and no second dimension to show.
    if (!IsFundLevelAccountMode()) {
        bcShowModel2->hide();
        show("vc_group_name", false);
    }
}

void TfrmFormUnitStockQuery::LoadUnitColors()
{
    LoadProfitLossColors(FProfitColor, FLossColor);
}

void TfrmFormUnitStockQuery::btnColorSetClick()
{
    // Created on first use and kept until FormDestroy.
    if (!FColorDialog)
        FColorDialog = new TfrmUnitColorSet(this);
    // Colours are read again only after OK. The repaint below is enough to apply them, since
    // CellColor is asked anew for each painted cell.
    if (FColorDialog->exec() == mrOk)
        LoadUnitColors();
    grdMain->viewport()->update();
}

QColor TfrmFormUnitStockQuery::CellColor(int Row, const QString& Field)
{
    bool coloured = false;
    for (const char* c : kColoured)
        coloured = coloured || Field.compare(QLatin1StringView(c), Qt::CaseInsensitive) == 0;
    // The field index is searched only for a coloured field, as this runs for every painted cell.
    // Other fields get an invalid QColor, so no colour is set for them.
    const int logical = coloured ? LogicalOf(Field) : -1;
    if (logical < 0)
        return QColor();
    const double v = qryBase->ValueAt(Row, logical).toDouble();
    // Zero, and text that is no number and so converts to 0, is black.
    return v > 0 ? FProfitColor : (v < 0 ? FLossColor : QColor(Qt::black));
}

// Gives the display text of fields that a mask cannot handle. nullopt means this method has no
// rule for the field, whereas an empty string means the cell is to stay blank, so the two must not
// be swapped. Value is the raw text; empty and "0" are treated differently from field to field.
std::optional<QString> TfrmFormUnitStockQuery::CellText(int Row, const QString& Field, const QString& Value)
{
    const auto number = [&](QStringView mask) {
        return Value.isEmpty() ? QStringLiteral("N/A") : FormatFloatMask(Value.toDouble(), mask);
    };
    const QString text = Value.trimmed();
    if (IsField(Field, "L_DATE")) {
        return text.isEmpty() || text == u"0" ? QString() : FormatIntDateText(text);
    }
    // An id of 0 stands for no account or no unit and shows blank instead of being looked up.
    if (IsField(Field, "L_FUND_ID") || IsField(Field, "L_ASSET_ID")) {
        if (text.isEmpty() || text == u"0")
            return QString();
        TPositionNames names;
        const int id = int(Value.toDouble());
        return IsField(Field, "L_FUND_ID") ? names.FundName(id) : names.AssetName(id);
    }
    // Prices by the security's decimals, as the quote panel shows them.
    if (IsField(Field, "EN_LAST_PRICE") || IsField(Field, "EN_COST_PRICE") || IsField(Field, "EN_KEEP_COST_PRICE")) {
        // The number of decimals depends on the security, so the row's code is needed. Without
        // that field no price text can be made and the default applies.
        const int code = LogicalOf(QStringLiteral("vc_inter_code"));
        if (code < 0)
            return std::nullopt;
        return text.isEmpty() ? QString()
                              : priceTexts_.Text(qryBase->ValueAt(Row, code).toString().trimmed(), Value.toDouble());
    }
    if (IsField(Field, "EN_FULL_PRICE"))
        return number(u"##,##0.0000");
    if (IsField(Field, "EN_FULL_COST") || IsField(Field, "EN_FULL_PROFIT") || IsField(Field, "EN_EX_BALANCE"))
        return number(u"##,##0.00");
    // These three figures apply only to the stock types listed below; other rows show "N/A", not a
    // misleading zero. For the listed types an empty value converts to 0 and shows as 0.00.
    if (IsField(Field, "EN_DSYK") || IsField(Field, "EN_DTBZJ") || IsField(Field, "EN_JTBZJ")) {
        const int type = LogicalOf(QStringLiteral("c_stock_type"));
        const QString stockType = type >= 0 ? qryBase->ValueAt(Row, type).toString().trimmed() : QString();
        return stockType == u"v" || stockType == u"R" || stockType == u"W" ? FormatFloatMask(Value.toDouble(), u"#,##0.00")
                                                                           : QStringLiteral("N/A");
    }
    if (IsField(Field, "C_INVEST_TYPE")) {
        return text.isEmpty() ? QString() : DictionaryName(40351, text);
    }
    if (IsField(Field, "C_POSITION_FLAG")) {
        return text == u"1" ? QStringLiteral("多仓") : text == u"2" ? QStringLiteral("空仓") : QString();
    }
    if (IsField(Field, "C_OUTER_APPRAISE")) {
        return text.isEmpty() ? QStringLiteral("N/A") : DictionaryName(110000, text);
    }
    if (IsField(Field, "EN_FAIR_YIELD_RATIO")) {
        // Stored as a fraction and shown in percent: 0.0325 gives 3.25. Fifteen significant digits
        // cut off the binary rounding tail that the multiplication can leave.
        return text.isEmpty() ? QStringLiteral("0") : QString::number(Value.toDouble() * 100, 'g', 15);
    }
    if (IsField(Field, "VC_BUSINESS_TYPE")) {
        if (text == u"431")
            return QStringLiteral("红利");
        if (text == u"432")
            return QStringLiteral("红股");
        if (text == u"436")
            return QStringLiteral("债券兑息");
        if (text == u"437")
            return QStringLiteral("债券兑付");
        // A row can carry both codes, and their order is not fixed.
        if (text == u"431,432" || text == u"432,431")
            return QStringLiteral("红利/红股");
        return QStringLiteral("N/A");
    }
    if (IsField(Field, "L_EX_DATE")) {
        // The day is kept in a float field, so it is turned into a whole number first; its plain
        // text might otherwise come out in exponent form.
        const qint64 day = qint64(Value.toDouble());
        return day == 0 ? QStringLiteral("N/A") : FormatIntDateText(QString::number(day));
    }
    return std::nullopt;
}

// Returns the footer text of one column, or an empty one for columns without a total. All sums are
// worked out together on the first call after a change and kept, because the footer asks for every
// column on each repaint.
QString TfrmFormUnitStockQuery::FooterText(const QString& FieldName)
{
    const QString upper = FieldName.toUpper();
    // Weighted by value instead of averaged over rows: a total profit of 50 on a market value of
    // 2000 gives 2.500. With no market value the answer is "0", which avoids the division.
    if (upper == u"EN_FLOAT_PROFIT_RATIO")
        return FloatEqual(FMarketValueTotal, 0) ? QStringLiteral("0")
                                                : FormatFloatMask(FFloatProfitTotal * 100 / FMarketValueTotal, u"#,##0.000");
    if (!sumsValid_) {
        sums_.clear();
        const int rows = qryBase->Active() ? qryBase->RecordCount() : 0;
        // Reads the cells by row number and leaves the current record alone. An unknown field sums
        // to 0, empty cells count as 0 but still as rows in an average, and no rows give 0 instead
        // of a division by zero. Keys are upper case to match the lookup below.
        const auto add = [&](const char* name, bool average) {
            const int logical = LogicalOf(QString::fromLatin1(name));
            double sum = 0;
            for (int r = 0; logical >= 0 && r < rows; ++r)
                sum += qryBase->ValueAt(r, logical).toDouble();
            sums_.insert(QString::fromLatin1(name).toUpper(), average ? (rows ? sum / rows : 0) : sum);
        };
        for (const char* name : kSummed)
            add(name, false);
        for (const char* name : kAveraged)
            add(name, true);
        sumsValid_ = true;
    }
    for (const char* name : kSummed)
        if (upper == QString::fromLatin1(name).toUpper())
            return FormatFloatMask(sums_.value(upper), u"#,###,##0.00");
    for (const char* name : kAveraged)
        if (upper == QString::fromLatin1(name).toUpper())
            return QStringLiteral("平均:") + FormatFloatMask(sums_.value(upper), u"#,###,##0.00");
    return QString();
}

void TfrmFormUnitStockQuery::grdMainDblClick()
{
    if (!qryBase->Active() || qryBase->IsEmpty())
        return;
    // Taken from the current record, which the double click has selected, not from the clicked
    // index. Both hooks are optional and both run if set.
    const int asset = int(qryBase->FieldByName(QStringLiteral("l_asset_id")).AsInteger());
    const QString code = qryBase->FieldByName(QStringLiteral("vc_inter_code")).AsString();
    if (OnPositionDblClick)
        OnPositionDblClick(grdMain, asset, code);
    if (OnPositionDblClick2)
        OnPositionDblClick2(grdMain, asset, code);
}

void TfrmFormUnitStockQuery::btnShowLogClick()
{
    QApplication::clipboard()->setText(GetQueryLog());
}

void TfrmFormUnitStockQuery::btnWithDrawAllClick()
{
    if (!qryBase->Active() || qryBase->IsEmpty()) {
        ShowMessageBox(QStringLiteral("没有持仓数据。"), QStringLiteral("提示"));
        return;
    }
    // Hands over the whole data set with all loaded rows, not just the selected one.
    ShowPositionBasket(this, *qryBase);
}

// Queries at once, or lets the operator set the conditions first. The dialog is kept between
// calls, so earlier picks are still there, and its pickers are arranged again each time because
// the dimensions may have changed since.
void TfrmFormUnitStockQuery::ShowConditions(bool ShowDialog)
{
    if (!ShowDialog) {
        QueryData();
        return;
    }
    if (!FConditionDialog) {
        // Shares the pane's own Today, so that the dialog's checks and SetHistoryMode agree on
        // which day is the current one.
        FConditionDialog = new TfrmSearchFormUnitStock(this, Today);
        FConditionDialog->SetDetailTitle(QStringLiteral("持仓查询条件明细设置"));
        FLastBeginDate = FLastEndDate = Today();
    }
    TfrmSearchFormUnitStock* d = FConditionDialog;
    const bool byProduct = Dimension1() == 2;
    if (FAccountMode == 1) {
        d->bcFund->setVisible(!byProduct);
        d->bcProduct->setVisible(byProduct);
        // The Arrange methods shift the market by a fixed step, so they are called only when the
        // layout really has to change.
        if (!d->bcAsset->isHidden())
            d->ArrangeCompact();
    } else {
        // Only the query by unit can use a unit filter, so only kind 0 gets the full layout.
        if (FQueryKind == 0) {
            d->bcFund->setVisible(!byProduct);
            d->bcProduct->setVisible(byProduct);
            if (d->bcAsset->isHidden())
                d->ArrangeFull();
        } else {
            // Kinds 2 and 4 sum by product, 1 and 3 by account; the picker shown must match the
            // key that BuildConditions reads for that dimension.
            const bool products = FQueryKind == 2 || FQueryKind == 4;
            d->bcProduct->setVisible(products);
            d->bcFund->setVisible(!products);
            if (!d->bcAsset->isHidden())
                d->ArrangeCompact();
        }
    }
    if (!IsFundLevelAccountMode())
        d->bcProduct->hide();
    if (d->exec() != mrOk)
        return;
    QueryData();
}

// Selects the current query only if both ends of the range are today; any other range reads the
// historical one. Before the dialog's first use there is no range, and the current query is taken.
void TfrmFormUnitStockQuery::SetHistoryMode()
{
    const QDate today = Today();
    qryBase->SetQueryHis(FConditionDialog && !(FConditionDialog->DateBegin() == today &&
                                               FConditionDialog->DateBegin() == FConditionDialog->DateEnd()));
}

// Turns the dialog into condition items and sets FZeroFilter and FAssetFilter on the way. Each
// picker left empty adds no item and so does not restrict. Key lists go through QuotedIntegers or
// QuotedCodes, whose KwError ends up in QueryData, so a bad list stops the query instead of being
// ignored.
QString TfrmFormUnitStockQuery::BuildConditions()
{
    // Set anew each time, since an earlier call may have cleared it. It hides positions with no
    // current amount and nothing bought or sold.
    FZeroFilter = QStringLiteral("and ((tus.l_buy_amount + tus.l_sale_amount) <> 0 or tus.l_current_amount <> 0)");
    QString items;
    const auto item = [&items](const QString& text) { items += text + kItemEnd; };
    // Market keys "1,2", once quoted, become the item " c_market_no in ('1','2') ".
    const auto inList = [&item](const char* column, const QString& list) {
        item(QLatin1Char(' ') + QLatin1String(column) + QStringLiteral(" in (") + list + QStringLiteral(") "));
    };
    if (!FConditionDialog) {
        // Defaults for a query made before the dialog's first use. They leave out class 6, just as
        // the dialog's preset kAllAssetClasses does.
        item(QStringLiteral("c_asset_class <> '6'"));
        item(QStringLiteral("c_stock_type <> 'x'"));
    } else {
        TfrmSearchFormUnitStock* d = FConditionDialog;
        const int d1 = Dimension1();
        // Accounts count only under the first dimension 1 and products only under 2, so a key left
        // in the hidden picker has no effect.
        if (d1 == 1 && !d->bcFund->GetValue().trimmed().isEmpty())
            item(QStringLiteral("l_fund_id in (") + QuotedIntegers(d->bcFund->GetValue(), QStringLiteral("账户")) +
                 QStringLiteral(") "));
        if (d1 == 2 && !d->bcProduct->GetValue().trimmed().isEmpty())
            item(QStringLiteral("l_group_id in (") + QuotedIntegers(d->bcProduct->GetValue(), QStringLiteral("产品")) +
                 QStringLiteral(") "));
        FAssetFilter.clear();
        if (const QString units = d->bcAsset->GetValue().trimmed(); !units.isEmpty()) {
            QString list = QuotedIntegers(units, QStringLiteral("单元"));
            // The quotes go because the list is placed inside one single text literal.
            list.remove(QLatin1Char('\''));
            // Units 1 and 2 give: and instr(',1,2,',',' || tus.l_asset_id ||',') > '0'. The commas
            // around both sides make the match whole, so unit 1 is not found inside 12.
            FAssetFilter = QStringLiteral("and instr(',") + list + QStringLiteral(",") + QStringLiteral("'") +
                           QStringLiteral(",',' || tus.l_asset_id ||',') > '0'");
        }
        if (const QString code = d->InterCode(); !code.isEmpty())
            item(QStringLiteral(" vc_inter_code = '") + QString(code).replace(QLatin1Char('\''), QStringLiteral("''")) +
                 QStringLiteral("' "));
        if (const QString v = d->bcMarket->GetValue().trimmed(); !v.isEmpty())
            inList("c_market_no", QuotedCodes(v, QStringLiteral("交易市场")));
        if (const QString v = d->bcStockType->GetValue().trimmed(); !v.isEmpty())
            inList("c_stock_type", QuotedCodes(v, QStringLiteral("证券类别")));
        if (const QString v = d->bcAssetClass->GetValue().trimmed(); !v.isEmpty())
            inList("c_asset_class", QuotedCodes(v, QStringLiteral("资产类别")));
        if (const QString v = d->bcMixedType->GetValue().trimmed(); !v.isEmpty())
            inList("vc_mixed_type", QuotedCodes(v, QStringLiteral("杂项分类")));
        const QDate begin = d->DateBegin(), end = d->DateEnd();
        if (begin.daysTo(end) > 30) {
            item(QStringLiteral(" l_date between ") + Yyyymmdd(FLastBeginDate) + QStringLiteral(" and ") +
                 Yyyymmdd(FLastEndDate));
        } else {
            item(QStringLiteral(" l_date between ") + Yyyymmdd(begin) + QStringLiteral(" and ") + Yyyymmdd(end));
            FLastBeginDate = begin;
            FLastEndDate = end;
        }
        // Showing zero positions means sending the filter empty; its named part is still present
        // in QueryConditionText.
        if (d->chkShowZero->isChecked())
            FZeroFilter.clear();
    }
    if (FOnlyExchangeMarkets)
        item(QStringLiteral("c_market_no in ('1','2','H')"));
    if (FMarketLimit == u"1")
        item(QStringLiteral("c_market_no in ('1','2','H')"));
    return items;
}

void TfrmFormUnitStockQuery::FormDestroy()
{
    // The destructor calls this as well, so a form destroyed earlier must not run the base
    // clean-up twice.
    if (destroyed_)
        return;
    destroyed_ = true;
    // Deleted through Qt, which takes a child off its parent's list, so the parent does not delete
    // it again. The pointers are cleared because other methods test them.
    delete FConditionDialog;
    FConditionDialog = nullptr;
    delete FColorDialog;
    FColorDialog = nullptr;
    TfrmFormMainBaseQuery::FormDestroy();
}

TfrmFormUnitStockQuery* CreateUnitStockQueryPane(QWidget* Owner, const TUnitStockQueryInitInfo* InitInfo)
{
    auto* pane = new TfrmFormUnitStockQuery(Owner, InitInfo);
    // Built from the host's name and the pane kind, so panes in different hosts have different
    // ids: host "desk" with kind 3 gives "TfrmFormUnitStockQuery_desk_3". Without a host or
    // InitInfo that part stays empty. Changing the pattern gives every pane a new id.
    pane->FLayoutId = QStringLiteral("TfrmFormUnitStockQuery_") + (Owner ? Owner->objectName() : QString()) +
                      QStringLiteral("_") + (InitInfo ? QString::number(InitInfo->PaneKind) : QString());
    pane->FLogEnabled = false;
    pane->btnShowLog->hide();
    return pane;
}

void TfrmFormUnitStockQuery::RefreshData()
{
    RefreshUnitStockPane(this);
}

QAbstractItemView* TfrmFormUnitStockQuery::Grid()
{
    return grdMain;
}

// Registers how the desks create their position, deal and entrust panes, so that they work with
// the pane interfaces alone. It must run before a desk asks for a pane or for the condition
// dialog.
void InstallUnitStockPaneFactories()
{
    TMultiDeskFactories& f = MultiDeskFactories();
    // Passes no InitInfo, so a position pane on a desk has its footer hidden by the constructor.
    f.CreateUnitStockQueryPane = [](QWidget* host) -> TDeskPositionPane* { return CreateUnitStockQueryPane(host, nullptr); };
    f.CreateRealDealPaneMulti = [](QWidget* host, int kind) -> TDeskPane* {
        TfrmMainRealDeal* pane = CreateRealDealPaneMulti(host, kind);
        pane->pnltop->hide();
        return pane;
    };
    f.CreateEntrustPaneMulti = [](QWidget* host, TDeskPane* instrPane) -> TDeskPane* {
        return CreateEntrustPaneMulti(host, instrPane);
    };
    InstallPositionConditionDialog();
}

// Accepts a null pane. QueryData may decline because of a running load or the interval, yet the
// colours are still read again and the grid repainted, so a colour change shows even without new
// rows.
void RefreshUnitStockPane(TfrmFormUnitStockQuery* Pane)
{
    if (!Pane)
        return;
    Pane->QueryData();
    Pane->LoadUnitColors();
    Pane->grdMain->viewport()->update();
}

}  // namespace orders
