/*
 * Shows positions, cash and account subjects as a tree over two chosen dimensions, with five other
 * query panes in tabs opened by menu rights. BuildAnalysisCondition sets HistoryMode and the
 * condition text, then RunAnalysisQuery opens kwStock and kwStockAfterOpen computes its figures
 * and fetches cash and subjects. Opening the tree calls KWTreeQry1BeginBuildTree, which leaves a
 * key for each class node in keys_. NumberClassRows turns those keys into levels and ids, and
 * FillCashAndSubjectRows needs both to place balances and shares. The level in l_layer_num (1 to 3
 * groups, 4 securities, 5 cash and subjects) then drives the display rules of SetUpDisplay.
 */
#include "orders/realdeal/frmassetunitquery.h"

#include "framework/data/common/refnames.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/selectfields.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/panes/formunitstockquery.h"
#include "instructions/engine/instrtexts.h"
#include "orders/queries/frmfund.h"
#include "orders/queries/searchformcurrent.h"
#include "orders/realdeal/hgregisterquery.h"
#include "orders/realdeal/zyqquery.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/views/formqueryclientdatabase.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace orders {

namespace {

// Row backgrounds chosen in OnGetCellParams: the cash and securities groups, level 1, then levels
// 2 and 3. The selection colour is applied after them and replaces whichever was picked.
const QColor kCashRow(190, 220, 240), kLevelOne(146, 219, 234), kGroupRow(244, 228, 164), kSelected(255, 153, 102);

// Reads a stored or displayed figure. PlainFigure is tried first; text it does not take loses its
// commas and blanks, so "1,234.50" gives 1234.5. Text that still is not a number, an empty one
// included, counts as 0, which lets the figure code run without checking each field.
double Num(const QString& Text)
{
    if (double v = 0; PlainFigure(Text, v))
        return v;
    bool ok = false;
    const double v = QString(Text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// Brings an id to one spelling so ids from different queries can be compared and used as map keys
// as text: "12", "12.0" and " 12 " all become "12". An empty id becomes "0".
QString Id(const QString& Text)
{
    return QString::number(qint64(std::llround(Num(Text))));
}

// Takes the part before the first bar of a picker item, so "3|账户" gives "3". An item without a bar
// comes back whole.
QString KeyOf(const QString& Item)
{
    return Item.section(QLatin1Char('|'), 0, 0);
}

double Fixed4(double V)
{
    return RoundToDigits(V, 4);
}

// The empty test must stay: every string contains the empty one, so a row without a type would
// otherwise count as futures. The match is case-sensitive.
bool IsFuturesType(const QString& Type)
{
    const QString t = Type.trimmed();
    return !t.isEmpty() && QStringLiteral("RvW").contains(t);
}

QString Money(double V)
{
    return FormatFloatMask(V, u"#,##0.00");
}

// FromQuery tells the stock query where a column comes from: true makes it a data field the server
// returns, false an internally calculated one filled here. The tree has no such split and gets all
// of them as ordinary fields.
struct FieldDef {
    const char* Name;
    uint8_t Type;
    bool FromQuery;
};

// Short names for the type column of the table below. SetUpDatasets also tests for S, to give
// strings a length of 64 and the other types 0.
constexpr uint8_t S = kwfield::ftString, F = kwfield::ftFloat, I = kwfield::ftInteger;
// A field read or written by name on the stock rows or tree rows has to be listed here, because
// SetUpDatasets adds just these to kwStock and the tree. Of the calculated ones, l_subject_no and
// en_current_total_ratio are filled on tree rows after the tree is open; the others first get
// values in kwStockAfterOpen.
const FieldDef kFields[] = {
    {"l_company_no", I, true},
    {"vc_company_name", S, true},
    {"l_group_id", I, true},
    {"vc_group_name", S, true},
    {"l_fund_id", I, true},
    {"l_asset_id", I, true},
    {"l_combi_id", I, true},
    {"vc_fund_name", S, true},
    {"vc_asset_name", S, true},
    {"en_begin_asset", F, true},
    {"vc_futures_invest_type", S, true},
    {"vc_inter_code", S, true},
    {"c_market_no", S, true},
    {"l_begin_amount", F, true},
    {"en_sale_balance", F, true},
    {"en_sale_fee", F, true},
    {"en_accumulate_profit", F, true},
    {"en_current_cost", F, true},
    {"en_untransfered_invest", F, true},
    {"c_position_flag", S, true},
    {"en_buy_balance", F, true},
    {"en_buy_fee", F, true},
    {"c_invest_type", S, true},
    {"en_today_profit", F, true},
    {"l_lastday_left_amount", F, true},
    {"l_current_amount", F, true},
    {"l_sale_amount", F, true},
    {"l_buy_amount", F, true},
    {"l_enable_amount", F, true},
    {"vc_report_code", S, true},
    {"vc_currency_no", S, true},
    {"vc_stock_name", S, true},
    {"c_asset_class", S, true},
    {"c_stock_type", S, true},
    {"en_last_price", F, true},
    {"l_multiple", F, true},
    {"en_avg_price", F, true},
    {"currency_rate", F, true},
    {"c_entrust_direction", S, true},
    {"c_asset_class_name", S, true},
    {"vc_stocktype_name", S, true},
    {"l_serial_id_1", I, true},
    {"vc_trade_name_1", S, true},
    {"l_serial_id_4", I, true},
    {"vc_trade_name_4", S, true},
    {"l_serial_id_5", I, true},
    {"vc_trade_name_5", S, true},
    {"en_real_price", F, true},
    {"en_pre_price", F, true},
    {"en_deposit_ratio", F, true},
    {"en_begin_cash", F, true},
    {"en_zrds_profit", F, true},
    {"en_zbdc_profit", F, true},
    {"EN_FUTURES_DEPOSIT", F, true},
    {"en_today_avg_price", F, true},
    {"en_futures_balance", F, true},
    {"l_layer_num", I, false},
    {"datakind", I, false},
    {"en_current_value", F, false},
    {"en_current_value_currency", F, false},
    {"en_cost_price", F, false},
    {"en_real_profit", F, false},
    {"en_float_profit", F, false},
    {"EN_FLOAT_PROFIT_RATIO", F, false},
    {"en_yield_profilt", F, false},
    {"en_current_total_ratio", F, false},
    {"l_subject_no", S, false},
};

// The tree grid's columns in order: field, caption, shown.
const TDataGridColumn kColumns[] = {
    {.field = "theLayerField", .title = "维度分类"},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "en_current_total_ratio", .title = "当前(%)"},
    {.field = "en_cost_price", .title = "成本价"},
    {.field = "en_current_value", .title = "持仓市值"},
    {.field = "en_current_value_currency", .title = "持仓市值(本币)", .shown = false},
    {.field = "en_current_cost", .title = "当前成本"},
    {.field = "en_real_profit", .title = "实现盈亏"},
    {.field = "en_float_profit", .title = "浮动盈亏"},
    {.field = "EN_FLOAT_PROFIT_RATIO", .title = "浮盈率(%)"},
    {.field = "en_accumulate_profit", .title = "累计盈亏"},
    {.field = "en_yield_profilt", .title = "收益率(%)"},
    {.field = "l_buy_amount", .title = "当日买量"},
    {.field = "l_sale_amount", .title = "当日卖量", .shown = false},
    {.field = "vc_group_name", .title = "产品", .shown = false},
    {.field = "vc_fund_name", .title = "账户"},
    {.field = "vc_asset_name", .title = "单元"},
    {.field = "vc_trade_name_1", .title = "行业", .shown = false},
    {.field = "vc_trade_name_4", .title = "板块", .shown = false},
    {.field = "vc_stocktype_name", .title = "证券类别", .shown = false},
    {.field = "l_layer_num", .title = "", .shown = false},
    {.field = "vc_report_code", .title = "证券代码", .shown = false},
    {.field = "vc_currency_no", .title = "币种"},
    {.field = "c_market_no", .title = "交易市场"},
    {.field = "c_invest_type", .title = "投资类型"},
    {.field = "c_position_flag", .title = "多空标志"},
    {.field = "en_real_price", .title = "今结算价"},
    {.field = "en_zrds_profit", .title = "逐日盯市盈亏"},
    {.field = "en_zbdc_profit", .title = "逐笔对冲盈亏", .shown = false},
    {.field = "EN_FUTURES_DEPOSIT", .title = "占用保证金"},
    {.field = "en_today_avg_price", .title = "今开仓均价"},
};

}  // namespace

// Pure arithmetic on one position. Worked case for a share: 800 held, 200 sold, 1000 at the start,
// price 11, cost 10,000, sale balance 2,200, fee 5. The cost price is 10, the cost still held
// 8,000 and the cost sold 2,000. Value is 8,800, real profit 195, floating profit 800, their sum
// 995. The floating ratio is 9.09 against value, and the yield 10.00 against cost.
TAssetFigures AssetAnalysisFigures(const TAssetFigureInput& In)
{
    TAssetFigures o;
    const QString cls = In.AssetClass.trimmed();
    // Bonds are valued net of their accrued interest, whatever they trade with.
    const double price = cls == u"3" ? In.AvgPrice - In.BondInterest : (cls == u"5" || cls == u"6") ? 0 : In.AvgPrice;
    // Classes 5 and 6 were given price 0 above, so their value is 0 whatever amount they hold.
    o.CurrentValue = RoundToDigits(In.Amount * price, 2);
    // Two separate tests. The row's own type decides the deposit, the real profit and which base
    // the ratios use; the type from the stock cache decides the cost price and the floating
    // profit. A security the cache does not know has an empty cached type and takes the ordinary
    // cost route.
    const bool rowFutures = IsFuturesType(In.StockType), cacheFutures = IsFuturesType(In.CacheStockType);
    if (rowFutures)
        o.FuturesDeposit = In.DepositRatio * o.CurrentValue;
    o.CurrentValueCurrency = RoundToDigits(In.CurrencyRate * o.CurrentValue, 2);
    // The parts are rounded to four decimals before and after adding, so the total agrees with the
    // sum of parts that are themselves shown or stored to four decimals.
    const double cost = Fixed4(Fixed4(In.Untransfered) + Fixed4(In.BuyBalance) + Fixed4(In.BuyFee));
    // The cost covers the quantity still held and the quantity sold, so both make up the divisor.
    // Dividing by the held quantity alone would push the cost price up after a sale.
    const double held = In.Amount + In.SaleAmount;
    double remaining = 0;
    o.CurrentCost = In.CurrentCost;
    // A contract's cost price leaves out its multiplier: a cost of 1,200,000 for 1 contract of
    // multiplier 300 gives 4,000. The multiplier is cut to a whole number first and tested for
    // zero together with the amount, since either would make the divisor zero.
    if (cacheFutures) {
        const qint64 multiple = qint64(In.Multiple);
        o.CostPrice = In.Amount != 0 && multiple != 0 ? In.CurrentCost / (In.Amount * double(multiple)) : 0;
    } else if (held != 0) {
        o.CostPrice = cost / held;
        remaining = In.Amount / held * cost;
    }
    if (!rowFutures) {
        // Nothing held and nothing sold has no sold cost: the quotient is guarded as the others.
        const double sold = In.BeginAmount + In.BuyAmount != 0 ? DivideOrDefault(0, held, In.SaleAmount) * cost : 0;
        // Profit already accumulated, plus sale proceeds less fee, less the share of the cost that
        // was sold. With 200 of 1,000 sold from a cost of 10,000 that share is 2,000, and 2,200 -
        // 5 - 2,000 leaves 195.
        o.RealProfit = Fixed4(In.AccumulateProfit + In.SaleBalance - In.SaleFee - sold);
        o.CurrentCost = RoundToDigits(remaining, 2);
    }
    o.FloatProfit = o.CurrentValue - remaining;
    // This replaces the plain difference above for futures. Flag "1" is a long position and keeps
    // the sign; any other flag turns it round, so a short position of cost 100 and value 90 shows
    // a gain of 10.
    if (cacheFutures)
        o.FloatProfit = (o.CurrentValue - o.CurrentCost) * (In.PositionFlag.trimmed() == u"1" ? 1 : -1);
    // For futures the ratios are taken against the deposit and not against the full value: the
    // floating ratio against the deposit on the current value, the yield against the same deposit
    // ratio applied to the cost. The divisor is the second argument of DivideOrDefault and the
    // dividend the third; a zero divisor yields the default.
    if (rowFutures) {
        o.ZrdsProfit = o.FloatProfit + In.TodayProfit;
        o.ZbdcProfit = o.ZrdsProfit;
        o.FloatProfitRatio = RoundToDigits(DivideOrDefault(0, Fixed4(o.FuturesDeposit), Fixed4(o.FloatProfit) * 100), 2);
        o.YieldProfit = RoundToDigits(
            DivideOrDefault(0, Fixed4(In.DepositRatio * o.CurrentCost), Fixed4(o.FloatProfit) * 100), 2);
        // The average price of what was opened today: the cost of the contracts left from
        // yesterday at the previous price is taken out, and the rest spread over the new ones.
        // With 5 held, 2 left over, multiplier 300, previous price 4,000 and cost 6,090,000:
        // (6,090,000 - 2,400,000) / (300 * 3) = 4,100.
        o.TodayAvgPrice = DivideOrDefault(0, In.Multiple * (In.Amount - In.LastdayLeftAmount),
                                          o.CurrentCost - In.PrePrice * In.LastdayLeftAmount * In.Multiple);
    } else {
        o.FloatProfitRatio = RoundToDigits(DivideOrDefault(0, Fixed4(o.CurrentValue), Fixed4(o.FloatProfit) * 100), 2);
        o.YieldProfit = RoundToDigits(DivideOrDefault(0, Fixed4(o.CurrentCost), Fixed4(o.FloatProfit) * 100), 2);
    }
    o.AccumulateProfit = o.RealProfit + o.FloatProfit;
    return o;
}

// The number before the bar is the key the other methods compare with. FormCreate selects by
// position in this list, so the order and the optional product entry have to stay in step with the
// index used there.
QStringList AssetDimensionOneItems(int AccountMode, bool FundLevel)
{
    QStringList items{QStringLiteral("1|公司")};
    if (AccountMode == 3 || FundLevel)
        items << QStringLiteral("2|产品");
    items << QStringLiteral("3|账户");
    return items;
}

// Leaves out what would repeat or not apply: accounts are not offered below accounts, and units
// need a first dimension of 1, 2 or 3 and an account mode other than 1. The keys are the ones
// KWTreeQry1BeginBuildTree maps to field pairs, so a new entry needs a pair there too.
QStringList AssetDimensionTwoItems(const QString& DimensionOne, int AccountMode)
{
    QStringList items{QStringLiteral("0|无"), QStringLiteral("1|行业"), QStringLiteral("2|板块")};
    if (DimensionOne != u"3")
        items << QStringLiteral("3|账户");
    if (!DimensionOne.isEmpty() && QStringLiteral("1;2;3").contains(DimensionOne) && AccountMode != 1)
        items << QStringLiteral("4|单元");
    items << QStringLiteral("5|证券类别") << QStringLiteral("6|资产类别");
    return items;
}

// The order of the steps matters. The grid must exist before SetUpDatasets links the tree to it,
// the tree fields before SetUpDisplay hangs text rules on them, and the pickers and columns before
// FormCreate fills and hides them. Rights, panes and column layout wait for the first show.
TfrmAssetUnitQuery::TfrmAssetUnitQuery(QWidget* owner) : TKwForm(owner)
{
    setObjectName(QStringLiteral("frmAssetUnitQuery"));
    SetCaption(QStringLiteral("资产分析"));
    auto* layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new TPageControl(Client());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsFundUnit = PageControl1->AddPage(QStringLiteral("资产分析"), QStringLiteral("tsFundUnit"));
    tsfundinfo = PageControl1->AddPage(QStringLiteral("资产查询"), QStringLiteral("tsfundinfo"));
    tsunitstock = PageControl1->AddPage(QStringLiteral("持仓查询"), QStringLiteral("tsunitstock"));
    tszyqquery = PageControl1->AddPage(QStringLiteral("质押券查询"), QStringLiteral("tszyqquery"));
    tsHGRegister = PageControl1->AddPage(QStringLiteral("交易所回购"), QStringLiteral("tsHGRegister"));
    tsBankHGQuery = PageControl1->AddPage(QStringLiteral("银行间回购"), QStringLiteral("tsBankHGQuery"));
    layout->addWidget(PageControl1, 1);
    pnlNo = new QLabel(QStringLiteral("你无法进行相关的操作,请分配权限。"), Client());
    pnlNo->setObjectName(QStringLiteral("pnlNo"));
    pnlNo->setAlignment(Qt::AlignCenter);
    pnlNo->hide();
    layout->addWidget(pnlNo, 1);

    auto* page = new QVBoxLayout(tsFundUnit);
    page->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    SpeedButton1 = new QToolButton(tsFundUnit);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("+/_"));
    bsTradeType1 = new TBaseControl(tsFundUnit);
    bsTradeType1->setObjectName(QStringLiteral("bsTradeType1"));
    bsTradeType1->SetCaption(QStringLiteral("维度一"));
    bsTradeType1->AllowEmpty = false;
    bcTradeType2 = new TBaseControl(tsFundUnit);
    bcTradeType2->setObjectName(QStringLiteral("bcTradeType2"));
    bcTradeType2->SetCaption(QStringLiteral("维度二"));
    bcTradeType2->AllowEmpty = false;
    // The loop covers both dimension pickers, whose width would otherwise be given up to the
    // stretch at the end of the bar.
    for (TBaseControl* p : {bsTradeType1, bcTradeType2})
        p->setMinimumWidth(203);  // a bar's stretch would squeeze the pickers to nothing
    const auto button = [this](QPushButton*& b, const char* name, const char* text) {
        b = new QPushButton(QString::fromUtf8(text), tsFundUnit);
        b->setObjectName(QString::fromLatin1(name));
    };
    button(KwBitBtn1, "KwBitBtn1", "查询");
    button(btnSelectFiled, "btnSelectFiled", "字段选择");
    button(btnPrint, "btnPrint", "打印");
    button(btnExport, "btnExport", "导出");
    button(btnReflush, "btnReflush", "高级查询");
    bar->addWidget(SpeedButton1);
    bar->addWidget(bsTradeType1);
    bar->addWidget(bcTradeType2);
    for (QPushButton* b : {KwBitBtn1, btnSelectFiled, btnPrint, btnExport, btnReflush})
        bar->addWidget(b);
    bar->addStretch(1);
    page->addLayout(bar);
    DBGridEh1 = new TKwTreeGrid(tsFundUnit);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line a row: a layout measures one row, not each of tens of thousands.
    DBGridEh1->setUniformRowHeights(true);
    page->addWidget(DBGridEh1, 1);

    SetUpDatasets();
    SetUpDisplay();

    // Wraps a handler so that a failed query ends in a message box. An exception must not leave a
    // slot and travel through Qt's event loop, which does not support that.
    const auto guarded = [this](auto f) {
        return [this, f] {
            try {
                (this->*f)();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        };
    };
    connect(KwBitBtn1, &QPushButton::clicked, this, guarded(&TfrmAssetUnitQuery::KwBitBtn1Click));
    connect(btnReflush, &QPushButton::clicked, this, guarded(&TfrmAssetUnitQuery::btnReflushClick));
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(btnSelectFiled, &QPushButton::clicked, this, [this] {
        TSelectFieldsForm dialog(false, true, DBGridEh1);
        dialog.exec();
    });
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        TGridPrinter printer(this);
        printer.DBGridEh = DBGridEh1;
        QString op;
        GetOperatorNo(op);
        // The operator line goes into the footer when a name was found that differs from the bare
        // operator number; otherwise the left footer stays empty.
        const QString name = op.trimmed().isEmpty() ? QString() : OperatorName(op, TNameFallback::Nobody);
        if (!name.isEmpty() && name != op)
            printer.PageFooterLeftText = {QStringLiteral("打印人:") + name};
        printer.Landscape = true;
        printer.MarginsCm = 0.2;
        printer.PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
        printer.PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");
        printer.Preview(this);
    });
    connect(btnExport, &QPushButton::clicked, this, [this] { ExportGridByChoice(DBGridEh1, this); });
    // Another dimension empties the dialog's account, unit and product picks; its date stays.
    const auto clearPicks = [this] {
        // The dialog is created at the first advanced query, so before that there are no picks to
        // empty.
        if (SearchDialog)
            for (TBaseControl* p :
                 std::initializer_list<TBaseControl*>{SearchDialog->bcFund, SearchDialog->bcAsset, SearchDialog->bcGroup})
                p->SetValue(QString());
    };
    // The second dimension's list is rebuilt first, since what it may offer depends on the first;
    // the dialog's picks go afterwards.
    bsTradeType1->OnChange = [this, clearPicks](QObject*) {
        bsTradeType1Validate();
        clearPicks();
    };
    bcTradeType2->OnChange = [clearPicks](QObject*) { clearPicks(); };
    // The dimension pickers and buttons keep the width they need, never lying over each other.
    Client()->setMinimumWidth(Client()->layout()->minimumSize().width());
    FormCreate();
}

// The layout is saved just for a window that was shown. FormShow is what arranges the columns and
// loads the operator's layout, so saving from a window that skipped it would overwrite that layout
// with an unarranged one.
TfrmAssetUnitQuery::~TfrmAssetUnitQuery()
{
    if (shown_)
        SaveGridLayout(DBGridEh1, QStringLiteral("querydesk"), QStringLiteral("TfrmAssetUnitQuery_DBGridEh1"));
    KWTreeQry1->Close();
}

// Creates the three queries and the tree, and ties them together: kwStock feeds the tree, the
// callbacks build its nodes and choose its subtotals, and the grid link draws it.
void TfrmAssetUnitQuery::SetUpDatasets()
{
    const auto query = [this](TKWQuery*& q) {
        // Requests are synchronous because RunAnalysisQuery and kwStockAfterOpen read the rows in
        // the statement after Open.
        q = new TKWQuery(this);
        q->SetSyncReq(true);
        q->SetCheckFieldExist(false);
    };
    query(kwStock);
    query(kwqryCash);
    query(kwqrySubject);
    KWTreeQry1 = new TjwTreeDataSet(this);
    KWTreeQry1->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    // Both datasets get the same names and types, so a stock row's computed figures find a tree
    // field of the same name. The column holding the node text belongs to the tree alone and was
    // added before the loop.
    for (const FieldDef& f : kFields) {
        kwStock->AddField(QString::fromLatin1(f.Name), f.Type, f.Type == S ? 64 : 0, false,
                          f.FromQuery ? TKwFieldDef::fkData : TKwFieldDef::fkInternalCalc);
        KWTreeQry1->AddField(QString::fromLatin1(f.Name), f.Type, f.Type == S ? 64 : 0);
    }
    KWTreeQry1->SetQueryData(kwStock);
    KWTreeQry1->SetReadOnly(true);
    KWTreeQry1->SetShowSubDataCount(false);
    KWTreeQry1->SetOnlySortDataLayer(true);
    KWTreeQry1->SetNodeCalcType(TNodeCalcType::CTAll);
    KWTreeQry1->SetBeginBuildTree([this](TDBTreeNode* Root) { KWTreeQry1BeginBuildTree(Root); });
    // Decides how a group row gets its figure from the rows below. Names are lowered first because
    // the table mixes cases. Values are summed, but a unit's initial assets stand on each of its
    // cash and subject rows: two such rows of 1,000,000 must give 1,000,000 to the unit row, hence
    // the maximum. The futures balance and initial cash are treated the same way.
    KWTreeQry1->SetOnGetFieldGroupType([](const QString& Name, TColFieldGroupType& Type) {
        const QString n = Name.toLower();
        static const QSet<QString> sums{u"l_current_amount"_qs,          u"en_current_total_ratio"_qs,
                                        u"en_current_value_currency"_qs, u"en_current_value"_qs,
                                        u"en_futures_deposit"_qs,        u"en_float_profit"_qs};
        if (sums.contains(n))
            Type = gtSum;
        else if (n == u"en_begin_asset" || n == u"en_begin_cash" || n == u"en_futures_balance")
            Type = gtMax;
    });
    BindRowFields(KWTreeQry1);
    treeLink_ = new TKwGridTreeEx(KWTreeQry1, this);
    treeLink_->SetDbgridEh(DBGridEh1);
    // The link draws the tree's glyphs and asks OnGetCellParams for the window's own colours
    // and fonts; without it neither would show.
    treeLink_->OnlyClickIconToExpan = false;
}

// Reads the row's kind: 1 to 3 are class rows, 4 securities (set in kwStockAfterOpen), 5 cash and
// subject rows. A class row reads 0 until NumberClassRows has been over it, and that method uses
// the 0 to find the rows it still has to number.
int TfrmAssetUnitQuery::Level(TTreeRowData* Row) const
{
    return int(Value(Row, "l_layer_num"));
}

// The text of the row in the tree column, by which the display rules recognise the groups "资金",
// "科目" and "证券".
QString TfrmAssetUnitQuery::Key(TTreeRowData* Row) const
{
    return Text(Row, TjwTreeDataSet::kTreeFieldName).trimmed();
}

// Tells whether a row stands for one unit, the rows that carry day profit, risk and yield on
// initial assets. With accounts first and units second that is level 2. In account mode 1 units
// are not offered as a dimension and the account row takes their place: level 1 with accounts
// first, level 2 with accounts second.
bool TfrmAssetUnitQuery::IsUnitRow(TTreeRowData* Row) const
{
    const QString one = DimensionOne(), two = DimensionTwo();
    const int level = Level(Row);
    return (one == u"3" && two == u"4" && level == 2) || (accountMode_ == 1 && one == u"3" && level == 1) ||
           (accountMode_ == 1 && two == u"3" && level == 2);
}

// Installs captions, cell texts and cell looks. A text rule gets the row and the stored text and
// returns what to show, so one column can mean different things by level while sums keep working
// on the stored figures. Each rule depends on the levels NumberClassRows has written.
void TfrmAssetUnitQuery::SetUpDisplay()
{
    for (const TDataGridColumn& c : kColumns) {
        TjwTreeField& f = KWTreeQry1->FieldByName(QString::fromLatin1(c.field));
        f.DisplayLabel = QString::fromUtf8(c.title);
    }
    const auto field = [this](const char* n) { return F(n); };
    const auto rowOf = [this](int r) { return RowAt(r); };
    // The display rules: each text from the row's level, key, kind and class.
    field("l_current_amount")->OnGetText = [this, rowOf](int r, const QString& t) -> QString {
        TTreeRowData* row = rowOf(r);
        const int level = Level(row);
        const int kind = int(Value(row, "datakind"));
        if (level == 5 && kind == 2)
            return QStringLiteral("回购资产");
        if (level == 5 && kind == 3)
            return QStringLiteral("应收应付");
        if (t.trimmed().isEmpty())
            return QString();
        if (level != 5 && Key(row) != u"资金")
            return FormatFloatMask(Num(t), u"#,##0");
        return Money(Num(t));
    };
    // Subject rows, recognised by their group's key or by class A or B, show no share, though
    // FillCashAndSubjectRows counts their values in the total the other shares are taken from.
    field("en_current_total_ratio")->OnGetText = [this, rowOf](int r, const QString& t) -> QString {
        TTreeRowData* row = rowOf(r);
        const QString cls = Text(row, "c_asset_class").trimmed();
        if (Key(row) == u"科目" || cls == u"A" || cls == u"B" || t.trimmed().isEmpty())
            return QString();
        return Money(Num(t));
    };
    field("en_current_value")->OnGetText = [this, rowOf](int r, const QString& t) -> QString {
        TTreeRowData* row = rowOf(r);
        const int level = Level(row);
        if (t.trimmed().isEmpty())
            return QString();
        if (level == 1)
            return QStringLiteral("净资产:") + Money(Num(t));
        if (level == 5 && int(Value(row, "datakind")) == 1)
            return QStringLiteral("现金余额:") + Money(Num(t));
        // Class B subjects are stored negative so that group totals subtract them, and the sign is
        // turned back for showing: a stored -500 lowers the net assets by 500 and reads 500.00 on
        // its own row.
        if (level == 5 && Text(row, "c_asset_class").trimmed() == u"B")
            return Money(-Num(t));
        return Money(Num(t));
    };
    field("en_current_value_currency")->OnGetText = [this, rowOf](int r, const QString& t) -> QString {
        TTreeRowData* row = rowOf(r);
        if (t.trimmed().isEmpty())
            return QString();
        if (Level(row) == 5 && Text(row, "c_asset_class").trimmed() == u"B")
            return Money(-Num(t));
        return Money(Num(t));
    };
    // Cost is shown on securities alone, and blank on groups, cash and subjects.
    field("en_current_cost")->OnGetText = [this, rowOf](int r, const QString& t) {
        return Level(rowOf(r)) == 4 ? Money(Num(t)) : QString();
    };
    // A security's cost price by its decimals, as its last price shows on the desk; one not yet
    // held has no cost price to show.
    field("en_cost_price")->OnGetText = [this, rowOf](int r, const QString& t) {
        TTreeRowData* row = rowOf(r);
        return Level(row) == 4 && Num(t) != 0
                   ? PriceTextWithDecimals(Num(t), StockPriceDecimals(Text(row, "vc_inter_code").trimmed()))
                   : QString();
    };
    field("l_buy_amount")->OnGetText = [this, rowOf](int r, const QString& t) {
        return Level(rowOf(r)) == 4 ? FormatFloatMask(Num(t), u"#,##0") : QString();
    };
    // Three meanings by row. A security shows its floating profit, fixed at 0.00 for types 8 and
    // 9. A unit row shows the day's profit: the summed floating profit plus the futures balance
    // less the initial cash, so 1,200 + 50,000 - 48,000 reads "当日盈亏:3,200.00". Other rows stay
    // blank.
    field("en_float_profit")->OnGetText = [this, rowOf](int r, const QString& t) -> QString {
        TTreeRowData* row = rowOf(r);
        if (Level(row) == 4) {
            const QString type = Text(row, "c_stock_type").trimmed();
            return type == u"8" || type == u"9" ? QStringLiteral("0.00") : Money(Num(t));
        }
        if (!IsUnitRow(row))
            return QString();
        if (FloatEqual(Value(row, "en_begin_cash"), 0))
            return QString();
        // An account whose markets include 1, 2 or H gets no day profit here. When the account is
        // not in the cache the market list is empty and the figure is shown.
        TMemStoreRef<IFundInfo> funds("FundInfo");
        const RFundinfo* fund = funds.get() ? funds->GetFund(int(Value(row, "l_fund_id"))) : nullptr;
        const QString markets = fund && fund->Markets ? QString::fromLatin1(fund->Markets) : QString();
        for (const QChar m : {u'1', u'2', u'H'})
            if (markets.contains(m))
                return QString();
        return QStringLiteral("当日盈亏:") +
               Money(RoundToDigits(Num(t) + Value(row, "en_futures_balance") - Value(row, "en_begin_cash"), 2));
    };
    // The balance row of kind 1 shows usable cash, which FillCashAndSubjectRows put in this field.
    // A unit row shows its gain over the initial assets instead of a sum: value less initial
    // assets, or, when a futures investment type is set, floating profit plus futures balance less
    // initial assets. Without initial assets there is nothing to compare with, so it is blank.
    field("en_real_profit")->OnGetText = [this, rowOf](int r, const QString& t) -> QString {
        TTreeRowData* row = rowOf(r);
        if (Level(row) == 5 && int(Value(row, "datakind")) == 1)
            return QStringLiteral("可用资金:") + Money(Num(t));
        if (IsUnitRow(row)) {
            const double begin = Value(row, "en_begin_asset");
            if (FloatEqual(begin, 0))
                return QString();
            const double v = Text(row, "vc_futures_invest_type").trimmed().isEmpty()
                                 ? Value(row, "en_current_value") - begin
                                 : Value(row, "en_float_profit") + Value(row, "en_futures_balance") - begin;
            return Money(RoundToDigits(v, 2));
        }
        return t.trimmed().isEmpty() ? QString() : Money(Num(t));
    };
    // On a unit row the yield is worked out afresh, as percentages of the rows below cannot be
    // added. A value of 1,050,000 on initial assets of 1,000,000 gives 5.00.
    field("en_yield_profilt")->OnGetText = [this, rowOf](int r, const QString& t) -> QString {
        TTreeRowData* row = rowOf(r);
        if (IsUnitRow(row)) {
            const double begin = Value(row, "en_begin_asset");
            if (FloatEqual(begin, 0))
                return QString();
            return Money(RoundToDigits(DivideOrDefault(0, begin, Value(row, "en_current_value_currency") - begin) * 100, 2));
        }
        if (t.trimmed().isEmpty())
            return QString();
        const QString type = Text(row, "c_stock_type").trimmed();
        return type == u"8" || type == u"9" ? QStringLiteral("0.00") : Money(Num(t));
    };
    // The stored accumulated profit is ignored here; the column carries the risk degree of unit
    // rows, the deposit as a percentage of futures balance plus floating profit. A deposit of
    // 20,000 on 90,000 + 10,000 reads "风险度:20.00%". A degree of zero is left blank.
    field("en_accumulate_profit")->OnGetText = [this, rowOf](int r, const QString&) -> QString {
        TTreeRowData* row = rowOf(r);
        if (!IsUnitRow(row))
            return QString();
        const double risk = RoundToDigits(DivideOrDefault(0,
                                                          Value(row, "en_futures_balance") + Value(row, "en_float_profit"),
                                                          Value(row, "EN_FUTURES_DEPOSIT")) *
                                              100,
                                          2);
        return FloatEqual(risk, 0) ? QString() : QStringLiteral("风险度:") + Money(risk) + QLatin1Char('%');
    };
    // Cash rows and the level 3 cash group show no deposit; other rows show theirs, or the
    // subtotal, when there is one.
    field("EN_FUTURES_DEPOSIT")->OnGetText = [this, rowOf](int r, const QString& t) -> QString {
        TTreeRowData* row = rowOf(r);
        const int level = Level(row);
        if ((level == 3 && Key(row) == u"资金") || level == 5 || t.trimmed().isEmpty())
            return QString();
        return Money(Num(t));
    };
    field("c_market_no")->OnGetText = [](int, const QString& t) -> QString {
        if (t.trimmed().isEmpty())
            return QString();
        return MarketName(t, TNameFallback::Code);
    };
    // The stored code itself is shown when the currency cache is not available or has no name for
    // it.
    field("vc_currency_no")->OnGetText = [](int, const QString& t) -> QString {
        if (t.trimmed().isEmpty())
            return QString();
        QString name;
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        if (currencies.get())
            currencies->GetCurrencyName(t.trimmed(), name);
        return name.isEmpty() ? t : name;
    };
    field("c_position_flag")->OnGetText = [](int, const QString& t) -> QString {
        const QString v = t.trimmed();
        return v == u"1" ? QStringLiteral("多仓") : v == u"2" ? QStringLiteral("空仓") : t;
    };
    field("c_invest_type")->OnGetText = [](int, const QString& t) -> QString {
        return t.trimmed().isEmpty() ? QString() : instructions::mgnt::DictText(40351, t.trimmed());
    };
    for (const char* n : {"EN_FLOAT_PROFIT_RATIO", "en_zrds_profit", "en_zbdc_profit"})
        field(n)->OnGetText = [](int, const QString& t) {
            return t.trimmed().isEmpty() ? QString() : FormatFloatMask(Num(t), u"#,##0.00");
        };
    // Settlement and opening prices keep their third decimal, as futures are quoted.
    for (const char* n : {"en_real_price", "en_today_avg_price"})
        field(n)->OnGetText = [](int, const QString& t) {
            return t.trimmed().isEmpty() ? QString() : FormatFloatMask(Num(t), u"#,##0.000");
        };

    // Row colours, red negatives, bold group and unit rows, and the values no row kind shows.
    treeLink_->OnGetCellParams = [this](int Row, int Column, bool Selected, QFont& Font, QColor& Back, QColor& Fore) {
        TTreeRowData* row = RowAt(Row);
        // A cell without a row or a column of the tree keeps the look it came with.
        if (!row || Column < 0 || Column >= KWTreeQry1->FieldCount())
            return;
        const QString key = Key(row);
        const int level = Level(row);
        if (key == u"资金" || key == u"证券")
            Back = kCashRow;
        else if (level == 1)
            Back = kLevelOne;
        else if (level == 2 || level == 3)
            Back = kGroupRow;
        // Has to follow the row colours and come before the hiding below, which copies whatever
        // background is final.
        if (Selected)
            Back = kSelected;
        Font.setBold(level >= 1 && level <= 3);
        Fore = Qt::black;
        const QString name = KWTreeQry1->Fields(Column).FieldName.toLower();
        static const QSet<QString> reds{u"en_float_profit"_qs,      u"en_float_profit_ratio"_qs, u"en_yield_profilt"_qs,
                                        u"en_accumulate_profit"_qs, u"en_real_profit"_qs,        u"en_zbdc_profit"_qs,
                                        u"en_zrds_profit"_qs};
        // The shown text is tested, not the stored value, because some cells carry a label.
        // "当日盈亏:-12.00" is no number and reads as 0, so the minus sign is looked for as well.
        const QString shown = treeLink_->Model()->CellText(Row, Column);
        if (reds.contains(name) && (Num(shown) < 0 || shown.contains(QLatin1Char('-'))))
            Fore = Qt::red;
        if (IsUnitRow(row) && (name == u"en_real_profit" || name == u"en_float_profit" || name == u"en_accumulate_profit"))
            Font.setBold(true);
        // Figures that the subtotals produce but that mean nothing on these rows: quantity and
        // share on level 2 groups other than the three fixed ones, quantity on the cash and
        // subject groups, and share on level 1. They are painted in the background colour, so the
        // values stay in the model; this must come after the last change to Back, or they would
        // become visible.
        const bool hidden = (level == 2 && key != u"证券" && key != u"资金" && key != u"科目" &&
                             (name == u"l_current_amount" || name == u"en_current_total_ratio")) ||
                            ((key == u"资金" || key == u"科目") && name == u"l_current_amount") ||
                            (level == 1 && name == u"en_current_total_ratio");
        if (hidden)
            Fore = Back;
    };
}

// Fills the pickers with the choices of the company's account mode. The first dimension goes in
// before the second, whose list is built from the first one's key.
void TfrmAssetUnitQuery::FormCreate()
{
    accountMode_ = GetCompanyAccountMode();
    const bool fundLevel = IsFundLevelAccountMode();
    bsTradeType1->SetItems(AssetDimensionOneItems(accountMode_, fundLevel));
    // Position 2 is the account entry when the product entry is in the list through the fund
    // level; position 1 is the account entry when there is no product entry.
    bsTradeType1->SetItemIndex(fundLevel ? 2 : 1);
    LoadUserDimensions();
    bcTradeType2->SetItems(AssetDimensionTwoItems(DimensionOne(), accountMode_) + userDimensions_);
    bcTradeType2->SetItemIndex(0);
    // The unit is the preferred second dimension. It is searched for by key because its position
    // shifts with the entries before it; if it is not offered, "无" at position 0 stays selected.
    if (accountMode_ != 1) {
        const QStringList items = bcTradeType2->Items();
        for (int i = 0; i < items.size(); ++i)
            if (KeyOf(items[i]) == u"4")
                bcTradeType2->SetItemIndex(i);
    }
    // In account mode 1 units are not told apart from accounts, so the unit column is hidden and
    // also taken out of the field dialog. FormShow repeats this after it has restored the saved
    // layout.
    if (accountMode_ == 1) {
        SetColumnShown("vc_asset_name", false);
        SetColumnOffered("vc_asset_name", false);
    }
    analysisOnly_ = false;
}

// Reads the dimensions users defined. A failure is written to the log and goes no further, so the
// window still opens with the built-in dimensions. Rows are put in front one after another, which
// leaves them in the reverse of the query's order.
void TfrmAssetUnitQuery::LoadUserDimensions()
{
    userDimensions_.clear();
    try {
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetQueryName(QStringLiteral("AssetAnalysisDims"));
        q.Open();
        const int name = q.FieldByName(QStringLiteral("vc_trade_name")).Index();
        for (int r = 0; r < q.RecordCount(); ++r)
            userDimensions_.prepend(q.TextAt(r, name).trimmed());
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
}

QString TfrmAssetUnitQuery::DimensionOne() const
{
    return KeyOf(bsTradeType1->GetValue()).trimmed();
}

QString TfrmAssetUnitQuery::DimensionTwo() const
{
    return KeyOf(bcTradeType2->GetValue()).trimmed();
}

// Rebuilds the second list for the new first dimension and keeps the old choice if it is still
// offered. Going from company to account while "3" is selected drops that entry, so the choice
// falls back to "无". The key is remembered before SetItems, because it is read from the picker
// being refilled.
void TfrmAssetUnitQuery::bsTradeType1Validate()
{
    const QString kept = DimensionTwo();
    const QStringList items = AssetDimensionTwoItems(DimensionOne(), accountMode_) + userDimensions_;
    bcTradeType2->SetItems(items);
    bcTradeType2->SetItemIndex(0);
    for (int i = 0; i < items.size(); ++i)
        if (KeyOf(items[i]) == kept)
            bcTradeType2->SetItemIndex(i);
}

// A field that has no column in the grid gives a negative index and is passed over, so callers can
// work through lists without checking.
void TfrmAssetUnitQuery::SetColumnShown(const char* Field, bool Shown)
{
    const int column = ColumnOf(Field);
    if (column >= 0)
        DBGridEh1->setColumnHidden(column, !Shown);
}

// Governs whether the field dialog lists the column, which is independent of whether it shows now.
// Withdrawing a column takes both this call and SetColumnShown.
void TfrmAssetUnitQuery::SetColumnOffered(const char* Field, bool Offered)
{
    TDBGridEhFeatures::Of(DBGridEh1)->SetSelectVisible(QString::fromLatin1(Field), Offered);
}

// Limits the window to the analysis page. It has to be called between construction, which ends by
// resetting the flag, and the first show, when FormShow decides on pages and rights from it.
void TfrmAssetUnitQuery::SetAnalysisOnly(bool On)
{
    analysisOnly_ = On;
    PageControl1->tabBar()->setVisible(!On);
}

void TfrmAssetUnitQuery::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // FormShow belongs to the first show alone; running it again would reset the columns and the
    // history mode. The flag is set before the call, and the destructor reads it to decide whether
    // there is a layout to save.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// Decides which pages the operator gets, creates the panes they need and lays out the columns. The
// column steps build on one another: designed order, designed visibility, then the saved layout,
// and last what the account mode and markets rule out.
void TfrmAssetUnitQuery::FormShow()
{
    FirstQuery = true;
    QString rights;
    if (!analysisOnly_)
        GetMenuRights(MenuNo, rights);
    TTabSheet* pages[] = {tsFundUnit, tsfundinfo, tsunitstock, tszyqquery, tsHGRegister, tsBankHGQuery};
    bool any = false;
    TTabSheet* active = nullptr;
    for (int i = 0; i < 6; ++i) {
        // The rights text holds one digit for each page in the order of the array: "135" opens the
        // analysis, the positions and the exchange repurchase page. In analysis-only mode the
        // rights are not asked for and the first page alone is on.
        const bool on = analysisOnly_ ? i == 0 : rights.contains(QChar(u'1' + i));
        PageControl1->setTabVisible(PageControl1->indexOf(pages[i]), on);
        any = any || on;
        if (on && !active && i < 4)
            active = pages[i];
        if (on && !active && i >= 4 && !any)
            active = pages[i];
    }
    // Falls back to the first visible page when none has been picked so far. With no page at all
    // the control is hidden and the label about missing rights takes its place.
    if (!active)
        for (TTabSheet* p : pages)
            if (PageControl1->isTabVisible(PageControl1->indexOf(p))) {
                active = p;
                break;
            }
    PageControl1->tabBar()->setVisible(!analysisOnly_);
    PageControl1->setVisible(any);
    pnlNo->setVisible(!any);
    const auto visible = [this](TTabSheet* p) { return PageControl1->isTabVisible(PageControl1->indexOf(p)); };
    // A pane is created once, and just for a page the operator may see, so unopened pages cost
    // neither memory nor queries. The two panes that come from Create functions may be null and
    // are then not embedded.
    if (visible(tsfundinfo) && !FundPane) {
        FundPane = CreateFundAssetPane(this);
        if (FundPane)
            EmbedFormInTab(FundPane, tsfundinfo);
    }
    if (visible(tsunitstock) && !UnitStockPane) {
        TUnitStockQueryInitInfo info;
        info.LoadingKind = 1;
        info.ShowHeader = true;
        // The positions pane is told not to query by itself as it is created here.
        info.AutoQuery = false;
        UnitStockPane = CreateUnitStockQueryPane(this, &info);
        if (UnitStockPane)
            EmbedFormInTab(UnitStockPane, tsunitstock);
    }
    if (visible(tszyqquery) && !ZyqPane) {
        ZyqPane = new TfmZyqQuery(this);
        EmbedFormInTab(ZyqPane, tszyqquery);
    }
    if (visible(tsHGRegister) && !HGRegisterPane) {
        HGRegisterPane = new TfrmHGRegisterQuery(this);
        EmbedFormInTab(HGRegisterPane, tsHGRegister);
    }
    if (visible(tsBankHGQuery) && !BankHGPane) {
        BankHGPane = new TfrmBankHGQuery(this);
        EmbedFormInTab(BankHGPane, tsBankHGQuery);
    }
    HistoryMode = false;
    if (active)
        PageControl1->SetActivePage(active);
    // The designed order of the columns, then which of them show.
    QHeaderView* header = DBGridEh1->header();
    // Going upwards through the table, column i is moved to visual position i, so the ones already
    // placed on its left are not disturbed. A column the grid does not have is skipped and leaves
    // its position to whatever stands there.
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        if (const int column = ColumnOf(kColumns[i].field); column >= 0)
            header->moveSection(header->visualIndex(column), i);
    for (const TDataGridColumn& c : kColumns)
        SetColumnShown(c.field, c.shown);
    // The level and the hedge profit are the window's own: never offered for showing.
    for (const char* n : {"l_layer_num", "en_zbdc_profit"})
        SetColumnOffered(n, false);
    // The tree carries working fields such as l_company_no and datakind that have no entry in the
    // column table. They would appear as extra columns, so those not in the table are hidden.
    for (const FieldDef& f : kFields) {
        const bool listed = std::any_of(std::begin(kColumns), std::end(kColumns),
                                        [&](const TDataGridColumn& c) { return qstrcmp(c.field, f.Name) == 0; });
        if (!listed)
            SetColumnShown(f.Name, false);
    }
    // The designed columns first: the operator's saved layout goes over them.
    RestoreGridLayout(DBGridEh1, QStringLiteral("querydesk"), QStringLiteral("TfrmAssetUnitQuery_DBGridEh1"));
    // "净资产:", "现金余额:" and the other labelled figures are read whole.
    KeepColumnsFitted(DBGridEh1);
    // Done again after the restore, because a saved layout can bring the unit column back.
    if (accountMode_ == 1) {
        SetColumnShown("vc_asset_name", false);
        SetColumnOffered("vc_asset_name", false);
    }
    // The futures columns are withdrawn unless the company's markets include 3, 4, 7 or 9. Market
    // 5 then brings the investment type back, so this test has to follow the other one.
    const QString markets = GetCompanyMarketList();
    const bool futures = std::any_of(markets.begin(), markets.end(),
                                     [](QChar m) { return QStringLiteral("3479").contains(m); });
    if (!futures)
        for (const char* n : {"c_invest_type", "en_zrds_profit", "en_zbdc_profit", "c_position_flag", "en_today_avg_price",
                              "en_real_price", "EN_FUTURES_DEPOSIT"}) {
            SetColumnShown(n, false);
            SetColumnOffered(n, false);
        }
    if (markets.contains(QLatin1Char('5'))) {
        SetColumnShown("c_invest_type", true);
        SetColumnOffered("c_invest_type", true);
    }
    bsTradeType1->setFocus();
}

// Asks for up-to-date asset figures of the units and accounts the caches list before they are
// queried. The lists come as "key|name" lines and just the keys are passed on, joined by commas.
// An empty list skips its request.
void TfrmAssetUnitQuery::Refresh()
{
    const auto keys = [](QStringList lines) {
        for (QString& l : lines)
            l = l.section(QLatin1Char('|'), 0, 0).trimmed();
        return lines.join(QLatin1Char(','));
    };
    QStringList units, funds;
    TMemStoreRef<IAsset> assets("Asset");
    if (assets.get())
        assets->FillAssets(units, QString(), QStringLiteral("1"), QStringLiteral("1"), QString(), QString());
    TMemStoreRef<IFundInfo> fundCache("FundInfo");
    if (fundCache.get())
        fundCache->FillFunds(funds, QString(), QStringLiteral("1"), QString(), QStringLiteral(","), QStringLiteral("2"),
                             QString());
    // Stale figures are still worth showing: a failing refresh says nothing.
    if (!units.isEmpty())
        RefreshAssetDay(keys(units), false);
    if (!funds.isEmpty())
        RefreshFundAsset(keys(funds), false);
}

// The figures are refreshed before the query reads them. The date text set here is what
// NumberClassRows writes beside the level 1 rows, so it must be set before the query runs.
void TfrmAssetUnitQuery::KwBitBtn1Click()
{
    QueryDateText = GetSystemDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    Refresh();
    RunAnalysisQuery(BuildAnalysisCondition());
}

// The dialog is created once and kept, so its picks carry over to the next opening. Account and
// product pickers are switched to match the first dimension, and that matters beyond looks:
// BuildAnalysisCondition takes a picker's value just when it is visible in the dialog.
void TfrmAssetUnitQuery::btnReflushClick()
{
    if (!SearchDialog) {
        SearchDialog = new TfrmSearchFormCurrent(this);
        SearchDialog->SetOption(1);
        SearchDialog->SetSingleDateMode(true);
        SearchDialog->SetCaption(QStringLiteral("资产分析条件设置"));
        SearchDialog->lblTitle->setText(QStringLiteral("资产分析条件设置"));
        SearchDialog->lblTitleDetail->setText(QStringLiteral("资产持仓查询条件明细设置"));
    }
    const QString one = DimensionOne();
    QWidget* fund = SearchDialog->bcFund;
    QWidget* group = SearchDialog->bcGroup;
    if (one == u"3") {
        fund->show();
        group->hide();
    } else if (one == u"2") {
        fund->hide();
        group->show();
    }
    // Comes after the choice by dimension, as it overrides it: the product picker stays away
    // unless accounts are kept at fund level.
    if (!IsFundLevelAccountMode())
        group->hide();
    const int result = SearchDialog->exec();
    QueryDateText = SearchDialog->dtpDateBegin->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (result != QDialog::Accepted)
        return;
    Refresh();
    RunAnalysisQuery(BuildAnalysisCondition());
    KWTreeQry1->First();
}

namespace {

// A comma list of whole numbers from a picker's value; the picks reach the query only so.
QString NumberList(const QString& Value)
{
    // Parts that are not whole numbers are dropped and the others rewritten from their value, so
    // "101, x7, 205" becomes "101,205". A value without a number gives an empty list.
    QStringList out;
    for (const QString& part : Value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = part.trimmed().toLongLong(&ok);
        if (ok)
            out << QString::number(n);
    }
    return out.join(QLatin1Char(','));
}

}  // namespace

// Builds the "name=value" parts, joined by character 0x01, that name the picks, the date and the
// user dimension. It also sets HistoryMode from the dialog's date, and RunAnalysisQuery picks its
// queries by that, so this has to run first. Before the dialog has been created the id lists are
// empty and no date is added.
QString TfrmAssetUnitQuery::BuildAnalysisCondition()
{
    const QChar sep(0x01);
    QString funds, groups, units;
    QStringList parts;
    if (SearchDialog) {
        // The dialog is closed by now, so isVisible would be false for each picker. isVisibleTo
        // asks whether the picker would show if the dialog did, which is what btnReflushClick set
        // up.
        if (SearchDialog->bcFund->isVisibleTo(SearchDialog))
            funds = NumberList(SearchDialog->bcFund->GetValue());
        if (SearchDialog->bcGroup->isVisibleTo(SearchDialog))
            groups = NumberList(SearchDialog->bcGroup->GetValue());
        units = NumberList(SearchDialog->bcAsset->GetValue());
        const int date = SearchDialog->dtpDateBegin->date().toString(QStringLiteral("yyyyMMdd")).toInt();
        // A date other than the server's current one means history, and only then is it added to
        // the condition.
        HistoryMode = date != GetServerDateNum();
        if (HistoryMode)
            parts << QStringLiteral("l_date=") + QString::number(date);
    }
    parts << QStringLiteral("vc_funds_id=") + funds << QStringLiteral("vc_groups_id=") + groups
          << QStringLiteral("vc_assets_id=") + units;
    // Only a key the picker offers names a user dimension.
    const QString two = DimensionTwo();
    QString company;
    GetCompanyNo(company);
    const QStringList items = bcTradeType2->Items();
    const bool listed = std::any_of(items.begin(), items.end(), [&](const QString& i) { return KeyOf(i) == two; });
    // A user dimension has a key of four characters, and its id is the company number followed by
    // that key: company 12 and key 0003 give 120003. The built-in dimensions have keys of one
    // character and send 0.
    parts << QStringLiteral("l_dimserial_id=") +
                 (listed && two.size() == 4 ? QString::number((company.trimmed() + two).toLongLong()) : u"0"_qs);
    return parts.join(sep);
}

// Runs one analysis from condition to finished tree. The order is strict: save the folding while
// the old nodes still exist, close, load and compute the stock rows, open the tree so that it
// builds from them, number the class rows, then fill in cash and subjects.
void TfrmAssetUnitQuery::RunAnalysisQuery(const QString& Condition)
{
    const QString prefix = HistoryMode ? u"HIS"_qs : QString();
    for (TKWQuery* q : {kwStock, kwqryCash, kwqrySubject})
        q->SetQueryHis(HistoryMode);
    kwStock->Close();
    kwStock->SetQueryName(prefix + QStringLiteral("AssetAnalysisStock"));
    kwStock->SetQueryCondition(Condition);
    // Cuts the date out between "l_date=" and the next separator, so kwStockAfterOpen can pass the
    // same day to the cash and subject queries.
    historyDate_ = HistoryMode ? Condition.section(u"l_date="_qs, 1).section(QChar(0x01), 0, 0) : QString();
    // Must come before Close, since the open folders and the current row are read from the live
    // nodes. There is nothing to keep before the first query.
    if (!FirstQuery)
        SaveTreeState();
    KWTreeQry1->Close();
    bool updating = false;
    // Runs on whichever way the method is left, also when a query throws, so the grid does not
    // stay frozen. A filled tree is folded up the first time and gets its old folding back later.
    // An empty or closed one resets StateDepth, otherwise the next SaveTreeState would take itself
    // for a nested call and store nothing.
    const auto finish = qScopeGuard([&] {
        if (KWTreeQry1->Active() && !KWTreeQry1->IsEmpty()) {
            if (FirstQuery) {
                KWTreeQry1->FullCollapse(true);
                FirstQuery = false;
            } else {
                RestoreTreeState();
            }
        } else {
            FirstQuery = false;
            StateDepth = 0;
        }
        if (updating)
            KWTreeQry1->EndUpdate();
    });
    // The tree is opened after the computation because its build callback reads the stock amounts
    // and cashRows_, both of which have to be ready by then.
    kwStock->Open();
    kwStockAfterOpen();
    KWTreeQry1->Open();
    KWTreeQry1->BeginUpdate();
    updating = true;
    if (!KWTreeQry1->IsEmpty()) {
        // The next step finds its rows by level 5 and by unit, currency or subject number, all of
        // which are written here.
        NumberClassRows();
        FillCashAndSubjectRows();
        KWTreeQry1->First();
        const QString one = DimensionOne(), two = DimensionTwo();
        // A name column the tree already shows is neither shown nor offered.
        const auto name = [this](const char* Field, bool Shown) {
            SetColumnShown(Field, Shown);
            SetColumnOffered(Field, Shown);
        };
        name("vc_fund_name", one != u"3");
        if (two == u"3") {
            name("vc_fund_name", false);
        } else if (two == u"4") {
            name("vc_asset_name", false);
        } else {
            name("vc_fund_name", true);
            name("vc_asset_name", true);
        }
    }
    if (KWTreeQry1->IsEmpty()) {
        // Drawing is released before the message box, which waits for the operator. Clearing the
        // flag keeps the guard from ending the update a second time.
        KWTreeQry1->EndUpdate();
        updating = false;
        ShowMessageBox(QStringLiteral("未查询出任何记录"), QStringLiteral("提示"));
    }
}

// Computes the calculated columns of the stock rows, then queries cash and subjects for the units
// and accounts that occur in them. Without stock rows it stops early, leaving both of those
// queries closed.
void TfrmAssetUnitQuery::kwStockAfterOpen()
{
    kwqryCash->Close();
    kwqrySubject->Close();
    if (kwStock->IsEmpty())
        return;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    TMemStoreRef<IBondproperty> bonds("Bondproperty");
    // Column positions are looked up once here, so the loop over the rows does not search by name
    // for each cell.
    const auto f = [this](const char* n) { return kwStock->FieldByName(QString::fromLatin1(n)).Index(); };
    const int cls = f("c_asset_class"), type = f("c_stock_type"), code = f("vc_inter_code"), pos = f("c_position_flag"),
              amount = f("l_current_amount"), sale = f("l_sale_amount"), begin = f("l_begin_amount"),
              buy = f("l_buy_amount"), avg = f("en_avg_price"), rate = f("currency_rate"), ratio = f("en_deposit_ratio"),
              mult = f("l_multiple"), untr = f("en_untransfered_invest"), buyBal = f("en_buy_balance"),
              buyFee = f("en_buy_fee"), curCost = f("en_current_cost"), acc = f("en_accumulate_profit"),
              saleBal = f("en_sale_balance"), saleFee = f("en_sale_fee"), today = f("en_today_profit"),
              pre = f("en_pre_price"), left = f("l_lastday_left_amount");
    const int value = f("en_current_value"), deposit = f("EN_FUTURES_DEPOSIT"), valueCur = f("en_current_value_currency"),
              layer = f("l_layer_num"), costPrice = f("en_cost_price"), real = f("en_real_profit"),
              floatProfit = f("en_float_profit"), zrds = f("en_zrds_profit"), zbdc = f("en_zbdc_profit"),
              floatRatio = f("EN_FLOAT_PROFIT_RATIO"), yield = f("en_yield_profilt"), avgToday = f("en_today_avg_price"),
              kind = f("datakind");
    // Current cost and accumulated profit are both read and overwritten, so the calculation may
    // run just once on freshly opened rows; a second pass would start from its own results.
    kwStock->ModifyRows([&](int row, TKwRowTexts& t) {
        const auto n = [&](int field) { return Num(kwStock->TextAt(row, field)); };
        TAssetFigureInput in;
        in.AssetClass = kwStock->TextAt(row, cls);
        in.StockType = kwStock->TextAt(row, type);
        const QString inter = kwStock->TextAt(row, code).trimmed();
        // The stock type from the cache stays empty when there is no code, no cache or no entry
        // for the code.
        const RStockinfo* s = stocks.get() && !inter.isEmpty() ? stocks->GetStock(inter) : nullptr;
        in.CacheStockType = s && s->StockType ? QString::fromLatin1(s->StockType) : QString();
        // Accrued interest is looked up for class 3 alone, the class AssetAnalysisFigures values
        // without it.
        if (in.AssetClass.trimmed() == u"3" && bonds.get())
            if (const RBondproperty* b = bonds->GetBondProperty(inter))
                in.BondInterest = b->Interest;
        in.PositionFlag = kwStock->TextAt(row, pos);
        in.Amount = n(amount);
        in.SaleAmount = n(sale);
        in.BeginAmount = n(begin);
        in.BuyAmount = n(buy);
        in.AvgPrice = n(avg);
        in.CurrencyRate = n(rate);
        in.DepositRatio = n(ratio);
        in.Multiple = n(mult);
        in.Untransfered = n(untr);
        in.BuyBalance = n(buyBal);
        in.BuyFee = n(buyFee);
        in.CurrentCost = n(curCost);
        in.AccumulateProfit = n(acc);
        in.SaleBalance = n(saleBal);
        in.SaleFee = n(saleFee);
        in.TodayProfit = n(today);
        in.PrePrice = n(pre);
        in.LastdayLeftAmount = n(left);
        const TAssetFigures o = AssetAnalysisFigures(in);
        t.Set(value, o.CurrentValue);
        t.Set(deposit, o.FuturesDeposit);
        t.Set(valueCur, o.CurrentValueCurrency);
        // Marks the row as a security. NumberClassRows leaves rows alone whose level is not 0.
        t.Set(layer, 4);
        t.Set(costPrice, o.CostPrice);
        t.Set(curCost, o.CurrentCost);
        t.Set(real, o.RealProfit);
        t.Set(floatProfit, o.FloatProfit);
        t.Set(zrds, o.ZrdsProfit);
        t.Set(zbdc, o.ZbdcProfit);
        t.Set(floatRatio, o.FloatProfitRatio);
        t.Set(yield, o.YieldProfit);
        t.Set(avgToday, o.TodayAvgPrice);
        t.Set(acc, o.AccumulateProfit);
        t.Set(kind, 0);
    });

    QStringList units, funds;
    const int unit = f("l_asset_id"), fund = f("l_fund_id");
    // Collects each unit and account once, in the spelling Id gives them, which is also how the
    // cash rows are matched later.
    for (int r = 0; r < kwStock->RecordCount(); ++r) {
        const QString u = Id(kwStock->TextAt(r, unit)), a = Id(kwStock->TextAt(r, fund));
        if (!units.contains(u))
            units << u;
        if (!funds.contains(a))
            funds << a;
    }
    if (units.isEmpty() || funds.isEmpty())
        return;
    unitList_ = units.join(QLatin1Char(','));
    fundList_ = funds.join(QLatin1Char(','));
    const QChar sep(0x01);
    QString condition = QStringLiteral("vc_assets_id=") + unitList_ + sep + QStringLiteral("vc_funds_id=") + fundList_;
    // In history mode the cash and subjects have to be of the same day as the positions.
    if (HistoryMode && !historyDate_.isEmpty())
        condition += sep + QStringLiteral("l_date=") + historyDate_;
    const QString prefix = HistoryMode ? u"HIS"_qs : QString();
    kwqryCash->SetQueryName(prefix + QStringLiteral("AssetAnalysisCash"));
    kwqryCash->SetQueryCondition(condition);
    // The balances are taken into cashRows_ at once, since the tree build makes its currency nodes
    // from them.
    kwqryCash->Open();
    kwqryCashAfterOpen();
    kwqrySubject->SetQueryName(prefix + QStringLiteral("AssetAnalysisSubject"));
    kwqrySubject->SetQueryCondition(condition);
    kwqrySubject->Open();
}

void TfrmAssetUnitQuery::kwqryCashAfterOpen()
{
    FillAvailableCash();
}

// Turns the balance rows into cashRows_ and completes them with figures from two services: the
// margin of futures units and the usable cash. The old rows are cleared first, so an empty result
// leaves none behind.
void TfrmAssetUnitQuery::FillAvailableCash()
{
    cashRows_.clear();
    if (!kwqryCash->Active() || kwqryCash->IsEmpty())
        return;
    const auto f = [this](const char* n) { return kwqryCash->FieldByName(QString::fromLatin1(n)).Index(); };
    const int unit = f("l_asset_id"), fund = f("l_fund_id"), currency = f("vc_currency_no"), kind = f("datakind"),
              cash = f("en_current_cash"), bqsyl = f("en_bqsyl"), beginRatio = f("EN_BEGIN_PROFIT_RATIO"),
              deposit = f("en_futures_deposit"), balance = f("en_futures_balance"), futures = f("c_futures_invest_type");
    // The request array holds bare pointers and the vector beside it owns the records. Both must
    // live until QueryEnableBalances has returned.
    TBalanceInArray inputs;
    std::vector<std::unique_ptr<QIN_BALANCE>> records;
    for (int r = 0; r < kwqryCash->RecordCount(); ++r) {
        TCashRow row;
        row.Unit = Id(kwqryCash->TextAt(r, unit));
        row.Currency = kwqryCash->TextAt(r, currency).trimmed();
        row.Kind = Id(kwqryCash->TextAt(r, kind));
        row.Cash = Num(kwqryCash->TextAt(r, cash));
        row.TotalProfitRatio = Num(kwqryCash->TextAt(r, bqsyl)) + Num(kwqryCash->TextAt(r, beginRatio));
        row.FuturesDeposit = Num(kwqryCash->TextAt(r, deposit));
        row.FuturesBalance = Num(kwqryCash->TextAt(r, balance));
        row.FuturesInvestType = kwqryCash->TextAt(r, futures).trimmed();
        auto rec = std::make_unique<QIN_BALANCE>();
        rec->l_fund_id = int(Num(kwqryCash->TextAt(r, fund)));
        rec->l_asset_id = int(Num(kwqryCash->TextAt(r, unit)));
        rec->vc_currency_no = QStringLiteral("N/A");
        rec->c_market_no = QStringLiteral("0");
        rec->l_daily_instruction_no = 0;
        rec->vc_query_type = QStringLiteral("ENTRUSTENABLE");
        double margin = 0, held = 0;
        QString error;
        // The margin from the service replaces the query's deposit when the call succeeds;
        // otherwise the query's figure stands.
        if (QueryFuturesEnableBalance(rec->l_asset_id, margin, held, error))
            row.FuturesDeposit = margin;
        inputs.push_back(rec.get());
        records.push_back(std::move(rec));
        cashRows_.push_back(row);
    }
    TBalanceOutArray outputs;
    // When the service fails the rows are kept with the balances the query gave, and just the
    // usable cash is not filled in.
    if (!QueryEnableBalances(inputs, outputs))
        return;
    // The records asked for every currency ("N/A") are answered so: such an answer stands for
    // each currency of its unit.
    for (TCashRow& row : cashRows_)
        for (const auto& o : outputs) {
            const QString currency = o ? o->vc_currency_no.trimmed() : QString();
            // The first answer that fits the unit and currency is taken. Row.Unit was written by
            // Id as a plain whole number, so it can be compared with the number as text.
            if (o && QString::number(o->l_asset_id) == row.Unit && (currency == row.Currency || currency == u"N/A")) {
                row.UsableCash = o->en_tn_balance;
                break;
            }
        }
}

// Builds the nodes in one of two shapes. When the second dimension is a unit or account, its
// values form level 2 and cash, subjects and securities lie below each at level 3. Otherwise those
// three form level 2 and the second dimension divides the securities at level 3. Node texts are
// keys joined by bars, recorded in keys_ for NumberClassRows.
void TfrmAssetUnitQuery::KWTreeQry1BeginBuildTree(TDBTreeNode* Root)
{
    // The nodes used as keys belong to the previous tree, so the map is emptied even when there is
    // nothing to build.
    keys_.clear();
    const int rows = kwStock->Active() ? kwStock->RecordCount() : 0;
    if (rows == 0)
        return;
    const QString one = DimensionOne(), two = DimensionTwo();
    const char* aField = one == u"1"   ? "l_company_no"
                         : one == u"2" ? "l_group_id"
                         : one == u"3" ? "l_fund_id"
                         : one == u"4" ? "l_asset_id"
                                       : "l_group_id";
    const char* nField = one == u"1"   ? "vc_company_name"
                         : one == u"2" ? "vc_group_name"
                         : one == u"3" ? "vc_fund_name"
                         : one == u"4" ? "vc_asset_name"
                                       : "vc_group_name";
    const char* kField = nullptr;
    const char* mField = nullptr;
    // A built-in key of one character picks an id field to group by and a name field to show; "0"
    // leaves both unset, which means no second dimension. A key of four characters is a user
    // dimension, whose values arrive in the l_serial_id_5 pair.
    if (two.size() == 1) {
        static const std::map<QChar, std::pair<const char*, const char*>> byKey{
            {u'1', {"l_serial_id_1", "vc_trade_name_1"}},  {u'2', {"l_serial_id_4", "vc_trade_name_4"}},
            {u'3', {"l_fund_id", "vc_fund_name"}},         {u'4', {"l_asset_id", "vc_asset_name"}},
            {u'5', {"c_stock_type", "vc_stocktype_name"}}, {u'6', {"c_asset_class", "c_asset_class_name"}},
            {u'7', {"l_serial_id_5", "vc_trade_name_5"}}};
        if (two != u"0") {
            const auto it = byKey.find(two.at(0));
            kField = it == byKey.end() ? "l_asset_id" : it->second.first;
            mField = it == byKey.end() ? "vc_asset_name" : it->second.second;
        }
    } else if (two.size() == 4) {
        kField = "l_serial_id_5";
        mField = "vc_trade_name_5";
    }
    const auto idx = [this](const char* n) { return n ? kwStock->FieldByName(QString::fromLatin1(n)).Index() : -1; };
    const int A = idx(aField), N = idx(nField), K = idx(kField), M = idx(mField), fund = idx("l_fund_id"),
              unit = idx("l_asset_id"), combi = idx("l_combi_id"), report = idx("vc_report_code"),
              amount = idx("l_current_amount");
    // The texts of the needed columns are read once, as the loops below go over the rows many
    // times. Different roles may share a column, such as account as dimension and as id, and it is
    // loaded a single time; -1 marks a role that is not in use.
    std::map<int, std::vector<QString>> cols;
    for (int c : {A, N, K, M, fund, unit, combi, report, amount}) {
        if (c < 0 || cols.count(c))
            continue;
        std::vector<QString>& v = cols[c];
        v.reserve(size_t(rows));
        for (int r = 0; r < rows; ++r)
            v.push_back(kwStock->TextAt(r, c).trimmed());
    }
    const auto txt = [&cols](int r, int c) -> QString { return c < 0 ? QString() : cols[c][size_t(r)]; };
    const auto id = [&](int r, int c) { return Id(txt(r, c)); };
    // The tail of a class key: account, unit and portfolio. With the head and the name in front, a
    // full key looks like "FIRST|name|7|31|402", and NumberClassRows relies on these positions.
    const auto ids = [&](int r, int p) {
        return id(r, fund) + QLatin1Char('|') + id(r, unit) + QLatin1Char('|') + id(p, combi);
    };
    const bool kindOne = kField && (qstrcmp(kField, "l_asset_id") == 0 || qstrcmp(kField, "l_fund_id") == 0);
    TreeKind = kindOne ? 1 : 2;

    // Row numbers ordered by the first dimension, so the rows of one value lie together and the
    // main loop can take them run by run. The sort is stable and keeps the query's order within a
    // value.
    std::vector<int> P(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        P[size_t(i)] = i;
    std::vector<double> aKeys(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        aKeys[size_t(i)] = Num(txt(i, A));
    std::stable_sort(P.begin(), P.end(), [&](int a, int b) { return aKeys[size_t(a)] < aKeys[size_t(b)]; });
    std::vector<int> Q(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        Q[size_t(i)] = i;
    // A second order, by the second dimension: the loops below start a new group whenever the
    // value changes, so equal values have to be neighbours.
    if (K >= 0) {
        // Each row's K as a number where it is one, read once rather than at every comparison.
        std::vector<std::pair<bool, double>> kKeys(static_cast<size_t>(rows));
        for (int i = 0; K >= 0 && i < rows; ++i) {
            bool ok = false;
            const double v = txt(i, K).toDouble(&ok);
            kKeys[size_t(i)] = {ok, v};
        }
        std::stable_sort(Q.begin(), Q.end(), [&](int a, int b) {
            const auto& [okX, nx] = kKeys[size_t(a)];
            const auto& [okY, ny] = kKeys[size_t(b)];
            return okX && okY ? nx < ny : txt(a, K) < txt(b, K);
        });
    }

    // The balance kinds and the subjects of each unit, in their queries' order.
    std::map<QString, std::vector<std::pair<QString, QString>>> cashOf;
    for (const TCashRow& c : cashRows_) {
        auto& list = cashOf[c.Unit];
        const std::pair<QString, QString> p{c.Currency, c.Kind};
        if (std::find(list.begin(), list.end(), p) == list.end())
            list.push_back(p);
    }
    std::map<QString, QStringList> subjectsOf;
    if (kwqrySubject->Active()) {
        const int su = kwqrySubject->FieldByName(QStringLiteral("l_default_asset")).Index(),
                  sn = kwqrySubject->FieldByName(QStringLiteral("l_subject_no")).Index();
        for (int r = 0; r < kwqrySubject->RecordCount(); ++r) {
            QStringList& list = subjectsOf[Id(kwqrySubject->TextAt(r, su))];
            const QString no = kwqrySubject->TextAt(r, sn).trimmed();
            if (!list.contains(no))
                list << no;
        }
    }
    // Adds a class node and remembers its key. A node added without this entry would be passed
    // over by NumberClassRows and stay without level, ids and caption.
    const auto addClass = [&](TjwTreeNode* parent, const QString& key, bool group = true) {
        TjwTreeNode* node = Root->AddClassNode(parent, key, -1, group);
        keys_.insert(node, key);
        return node;
    };
    // The portfolio is the third part of a currency key and the kind the fourth, as in
    // "CURRENCY|CNY|402|1". Subject keys below hold the unit third and the portfolio fourth.
    // NumberClassRows takes them apart by these positions.
    const auto addCash = [&](TjwTreeNode* parent, const QString& u, const QString& portfolio) {
        for (const auto& [currency, kind] : cashOf[u])
            addClass(parent, QStringLiteral("CURRENCY|") + currency + QLatin1Char('|') + portfolio + QLatin1Char('|') + kind,
                     false);
    };
    const auto addSubjects = [&](TjwTreeNode* parent, const QString& u, const QString& portfolio) {
        for (const QString& no : subjectsOf[u])
            addClass(parent, QStringLiteral("SUBJECT|") + no + QLatin1Char('|') + u + QLatin1Char('|') + portfolio, false);
    };
    // Just rows with a report code and a positive amount become security rows; sold-out positions
    // still count for the groups, units and cash above them.
    const auto held = [&](int r) { return !txt(r, report).isEmpty() && Num(txt(r, amount)) > 0; };

    for (size_t p = 0; p < P.size();) {
        const int pr = P[p];
        const QString aValue = txt(pr, A);
        TjwTreeNode* first = addClass(nullptr, QStringLiteral("FIRST|") + txt(pr, N) + QLatin1Char('|') + ids(pr, pr));
        std::vector<int> q;
        // The rows of this first-level value, in the order of the second dimension.
        for (int r : Q)
            if (txt(r, A) == aValue)
                q.push_back(r);
        if (!kindOne) {
            TjwTreeNode* cash = addClass(first, QStringLiteral("SECOND|资金|") + ids(pr, pr));
            TjwTreeNode* subjects = addClass(first, QStringLiteral("SECOND|科目|") + ids(pr, pr));
            QStringList units;
            // Cash and subjects belong to the unit, not to the position, so they are added at the
            // unit's first row. Adding them for each row would repeat the balances and inflate the
            // totals.
            for (int r : q)
                if (!units.contains(id(r, unit))) {
                    units << id(r, unit);
                    addCash(cash, id(r, unit), id(r, combi));
                    addSubjects(subjects, id(r, unit), id(r, combi));
                }
            TjwTreeNode* securities = nullptr;
            QString G;
            bool gSet = false;
            for (int r : q) {
                const QString kValue = txt(r, K);
                if ((gSet || K >= 0) && kValue == G)
                    continue;
                if (!securities)
                    securities = addClass(first, QStringLiteral("SECOND|证券|") + ids(q.front(), pr));
                std::vector<int> g;
                // Without a second dimension this collects all rows that have a code; they hang
                // directly under the securities group, and the loop ends after that one pass.
                for (int h : q)
                    if ((K < 0 || txt(h, K) == kValue) && !txt(h, report).isEmpty())
                        g.push_back(h);
                if (!g.empty()) {
                    TjwTreeNode* parent = securities;
                    if (M >= 0)
                        parent = addClass(securities, QStringLiteral("THIRD|") + txt(r, M) + QLatin1Char('|') + ids(r, pr));
                    for (int h : g)
                        if (held(h))
                            Root->AddStockNode(parent, txt(h, report), -1, h + 1);
                    if (K < 0)
                        break;
                }
                G = kValue;
                gSet = true;
            }
        } else {
            // The level-1 value's rows of each K value, in Q's order.
            QHash<QString, std::vector<int>> byK;
            // Grouped beforehand, so that each second-level value does not have to search all rows
            // again.
            for (int h : q)
                byK[txt(h, K)].push_back(h);
            QString G;
            bool gSet = false;
            for (int r : q) {
                const QString kValue = txt(r, K);
                if (gSet && kValue == G)
                    continue;
                // Cash comes first below this node, then subjects, then securities.
                // FillCashAndSubjectRows starts from the cash row and reads forward to total the
                // three, so the order has to be kept here and in the other branch.
                TjwTreeNode* second = addClass(first, QStringLiteral("SECOND|") + txt(r, M) + QLatin1Char('|') + ids(r, pr));
                TjwTreeNode* cash = addClass(second, QStringLiteral("THIRD|资金|") + ids(r, pr));
                TjwTreeNode* subjects = addClass(second, QStringLiteral("THIRD|科目|") + ids(r, pr));
                TjwTreeNode* securities = addClass(second, QStringLiteral("THIRD|证券|") + ids(r, pr));
                QStringList units;
                for (int h : byK.value(kValue)) {
                    if (!units.contains(id(h, unit))) {
                        units << id(h, unit);
                        addCash(cash, id(h, unit), id(h, combi));
                        addSubjects(subjects, id(h, unit), id(r, combi));
                    }
                    if (held(h))
                        Root->AddStockNode(securities, txt(h, report), -1, h + 1);
                }
                G = kValue;
                gSet = true;
            }
        }
        // Moves past the rows of the value just built, to the next one in the sorted order.
        while (p < P.size() && txt(P[p], A) == aValue)
            ++p;
    }
}

// Walks the tree and fills the class rows from their keys. "SECOND|资金|7|31|402" becomes a level 2
// row with account 7, unit 31, portfolio 402 and the caption "资金"; currency and subject keys
// become level 5. It needs the keys of the latest build and has to run before anything that asks
// for a class row's level.
void TfrmAssetUnitQuery::NumberClassRows()
{
    TMemStoreRef<ICombi> combis("Combi");
    TMemStoreRef<IAsset> assets("Asset");
    TMemStoreRef<IFundInfo> funds("FundInfo");
    std::function<void(TjwTreeNode*)> walk = [&](TjwTreeNode* node) {
        for (TjwTreeNode* c : node->Children()) {
            TTreeRowData* row = c->RowData;
            const auto key = keys_.constFind(c);
            // Securities already have level 4 and no key, so they are left as they are; their
            // children, if there are any, are still visited.
            if (row && key != keys_.constEnd() && Level(row) == 0) {
                const QStringList f = key->split(QLatin1Char('|'));
                const QString head = f.value(0);
                int level = 0;
                if (head.contains(u"FIRST"))
                    level = 1;
                else if (head.contains(u"SECOND"))
                    level = 2;
                else if (head.contains(u"THIRD"))
                    level = 3;
                if (level > 0) {
                    SetText(row, "l_fund_id", f.value(2));
                    SetText(row, "l_asset_id", f.value(3));
                    SetText(row, "l_combi_id", f.value(4));
                    c->Caption = f.value(1);
                } else {
                    const bool currency = head.contains(u"CURRENCY");
                    const int portfolio = f.value(currency ? 2 : 3).toInt();
                    SetText(row, "l_combi_id", QString::number(portfolio));
                    // The portfolio's cached record supplies the account and unit of a cash or
                    // subject row.
                    const RCombi* cb = combis.get() ? combis->GetCombi(portfolio) : nullptr;
                    const int unitId = cb ? cb->AssetId : f.value(2).toInt();
                    const int fundId = cb ? cb->FundId : 0;
                    SetText(row, "l_asset_id", QString::number(unitId));
                    SetText(row, "l_fund_id", QString::number(fundId));
                    // The unit's initial assets reach its row through these rows, also when it
                    // holds no security.
                    if (const RAsset* a = assets.get() ? assets->GetAsset(unitId) : nullptr) {
                        // The cached names are GBK bytes, and a null name is read as an empty one.
                        SetText(row, "vc_asset_name", GbkDecode(QByteArrayView(a->AssetName ? a->AssetName : "")));
                        SetValue(row, "en_begin_asset", a->BeginAsset);
                    }
                    if (const RFundinfo* fi = funds.get() ? funds->GetFund(fundId) : nullptr)
                        SetText(row, "vc_fund_name", GbkDecode(QByteArrayView(fi->FundName ? fi->FundName : "")));
                    if (currency) {
                        SetText(row, "vc_currency_no", f.value(1));
                        SetText(row, "datakind", f.value(3));
                    } else {
                        SetText(row, "l_subject_no", f.value(1));
                    }
                    c->Caption = f.value(1);
                    level = 5;
                }
                SetValue(row, "l_layer_num", level);
                // A level 1 row has no security, so the name column shows the date of the query
                // there.
                if (level == 1)
                    SetText(row, "vc_stock_name", QueryDateText);
            }
            walk(c);
        }
    };
    walk(KWTreeQry1->GetRootNode());
}

// Completes the tree in three passes: values for the cash and subject rows, then whether the
// local-currency column is needed, then the shares. The lookups are built first so that each tree
// row is matched without going through the queries again.
void TfrmAssetUnitQuery::FillCashAndSubjectRows()
{
    // The subject rows by unit and number, the first of each; the balance rows' rates by unit
    // and currency, the first of each.
    QHash<QString, int> subjectOf;
    int sName = -1, sValue = -1, sClass = -1;
    if (kwqrySubject->Active()) {
        const auto f = [this](const char* n) { return kwqrySubject->FieldByName(QString::fromLatin1(n)).Index(); };
        const int su = f("l_default_asset"), sn = f("l_subject_no");
        sName = f("vc_subject_name");
        sValue = f("en_subject_value");
        sClass = f("c_asset_class");
        for (int r = 0; r < kwqrySubject->RecordCount(); ++r) {
            const QString key = Id(kwqrySubject->TextAt(r, su)) + QLatin1Char('|') + kwqrySubject->TextAt(r, sn).trimmed();
            if (!subjectOf.contains(key))
                subjectOf.insert(key, r);
        }
    }
    const auto subjectText = [this](int r, int field) { return kwqrySubject->TextAt(r, field).trimmed(); };
    QHash<QString, double> rateOf;
    if (kwqryCash->Active()) {
        const int cu = kwqryCash->FieldByName(u"l_asset_id"_qs).Index(),
                  cc = kwqryCash->FieldByName(u"vc_currency_no"_qs).Index(),
                  cr = kwqryCash->FieldByName(u"currency_rate"_qs).Index();
        for (int r = 0; r < kwqryCash->RecordCount(); ++r) {
            const QString key = Id(kwqryCash->TextAt(r, cu)) + QLatin1Char('|') + kwqryCash->TextAt(r, cc).trimmed();
            if (!rateOf.contains(key))
                rateOf.insert(key, Num(kwqryCash->TextAt(r, cr)));
        }
    }
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    const std::vector<TTreeRowData*> all = AllRows();
    // Levels are read once, since the share pass below looks at them repeatedly.
    std::vector<int> levels(all.size());
    for (size_t i = 0; i < all.size(); ++i)
        levels[i] = Level(all[i]);
    for (size_t i = 0; i < all.size(); ++i) {
        TTreeRowData* row = all[i];
        if (levels[i] != 5)
            continue;
        const QString unit = Id(Text(row, "l_asset_id"));
        // A subject number tells a subject row from a cash row; NumberClassRows fills one or the
        // other. A subject without a matching query row stays empty.
        if (const QString no = Text(row, "l_subject_no").trimmed(); !no.isEmpty()) {
            const auto s = subjectOf.constFind(unit + QLatin1Char('|') + no);
            if (s == subjectOf.constEnd())
                continue;
            const QString cls = subjectText(*s, sClass);
            // Class B is stored negative so that subtotals and shares subtract it; the display
            // rules turn the sign back.
            const double v = Num(subjectText(*s, sValue)) * (cls == u"B" ? -1 : 1);
            SetText(row, "vc_stock_name", subjectText(*s, sName));
            SetText(row, "c_asset_class", cls);
            SetValue(row, "en_current_value", v);
            SetValue(row, "en_current_value_currency", v);
            continue;
        }
        const QString currency = Text(row, "vc_currency_no").trimmed(), kind = Id(Text(row, "datakind"));
        QString name;
        if (currencies.get())
            currencies->GetCurrencyName(currency, name);
        SetText(row, "vc_stock_name", name.isEmpty() ? currency : name);
        for (const TCashRow& c : cashRows_) {
            if (c.Unit != unit || c.Currency != currency || c.Kind != kind)
                continue;
            // The balance is converted at the unit's rate for the currency, or at 1 when none is
            // known: 10,000 at 0.91 gives 9,100 in local currency.
            const double rate = rateOf.value(unit + QLatin1Char('|') + currency, 1);
            SetValue(row, "en_current_value", c.Cash);
            SetValue(row, "en_futures_balance", c.FuturesBalance);
            SetValue(row, "en_current_value_currency", RoundToDigits(rate * c.Cash, 2));
            // For balance kind 1 the real-profit field carries the figure shown as usable cash:
            // the service's usable cash, or the futures deposit when the row has a futures
            // investment type.
            if (kind == u"1")
                SetValue(row, "en_real_profit", c.FuturesInvestType.isEmpty() ? c.UsableCash : c.FuturesDeposit);
            break;
        }
    }
    // The local-currency column only when some row differs from its own currency. Subtotals
    // sum both columns alike, so the value rows alone decide it.
    std::vector<double> local(all.size());
    bool differs = false;
    for (size_t i = 0; i < all.size(); ++i) {
        if (levels[i] <= 3)
            continue;
        local[i] = Value(all[i], "en_current_value_currency");
        if (!FloatEqual(Value(all[i], "en_current_value"), local[i]))
            differs = true;
    }
    SetColumnShown("en_current_value_currency", differs);
    // Each position's share of its parent's cash, subjects and securities.
    for (size_t i = 0; i < all.size(); ++i) {
        const int level = levels[i];
        if (level < 2 || level > 3 || Key(all[i]) != u"资金")
            continue;
        double total = 0;
        size_t end = i + 1;
        for (size_t j = i; j < all.size(); ++j) {
            if (j > i && levels[j] <= level - 1)
                break;
            if (levels[j] > 3)
                total += local[j];
            end = j + 1;
        }
        for (size_t j = i; j < end; ++j)
            if (levels[j] > 3)
                SetValue(all[j], "en_current_total_ratio", RoundToDigits(DivideOrDefault(0, total, local[j] * 100), 4));
    }
}

// Joins the captions from the root down to a visible row. The row itself counts whatever its
// level; among its ancestors those up to level 3 do. The root has no parent and ends the loop.
QString TfrmAssetUnitQuery::RowPath(int Row) const
{
    TTreeRowData* row = RowAt(Row);
    if (!row)
        return QString();
    TjwTreeNode* node = KWTreeQry1->GetRootNode()->GetVisibleNode(Row);
    QStringList parts;
    for (TjwTreeNode* n = node; n && n->Parent(); n = n->Parent())
        if (n == node || (n->RowData && Level(n->RowData) <= 3))
            parts.prepend(n->Caption);
    return parts.join(QLatin1Char('|'));
}

QString TfrmAssetUnitQuery::CellText(int Row, const char* Field) const
{
    return treeLink_->Model()->CellText(Row, ColumnOf(Field));
}

namespace {

// Identifies a node by its captions from the top. Nodes are built anew with each query, so
// pointers do not survive, while the same group or security has the same path again.
QString NodePath(TjwTreeNode* Node)
{
    QStringList parts;
    for (TjwTreeNode* n = Node; n && n->Parent(); n = n->Parent())
        parts.prepend(n->Caption);
    return parts.join(QLatin1Char('|'));
}

// Visits all nodes below the given one, a parent before its children; the given node itself is not
// visited.
template <typename F>
void EachNode(TjwTreeNode* Node, const F& Visit)
{
    for (TjwTreeNode* c : Node->Children()) {
        Visit(c);
        EachNode(c, Visit);
    }
}

}  // namespace

// Remembers the open groups and the current row by path. StateDepth counts nested calls, so the
// outermost save is the one that stores and the matching restore the one that applies.
void TfrmAssetUnitQuery::SaveTreeState()
{
    if (!KWTreeQry1->Active() || KWTreeQry1->IsEmpty())
        return;
    if (++StateDepth != 1)
        return;
    ExpandedPaths.clear();
    TjwTreeNode* current = KWTreeQry1->GetCurrentNode();
    CurrentPath = current ? NodePath(current) : QString();
    EachNode(KWTreeQry1->GetRootNode(), [this](TjwTreeNode* n) {
        if (n->HasChildren() && n->GetExpanded() && n->RowData && Level(n->RowData) <= 3)
            ExpandedPaths.insert(NodePath(n));
    });
}

// Gives the rebuilt tree its old folding and current row. Everything is folded first, so groups
// that are new since the save stay closed.
void TfrmAssetUnitQuery::RestoreTreeState()
{
    if (!KWTreeQry1->Active() || KWTreeQry1->IsEmpty())
        return;
    if (--StateDepth >= 1)
        return;
    StateDepth = 0;
    KWTreeQry1->FullCollapse(true);
    TDBTreeNode* root = KWTreeQry1->GetRootNode();
    TjwTreeNode* current = nullptr;
    EachNode(root, [&](TjwTreeNode* n) {
        const QString path = NodePath(n);
        if (n->HasChildren() && ExpandedPaths.contains(path))
            n->SetExpanded(true);
        // Different nodes can have the same path, for instance one code held twice in a group; the
        // first match is taken.
        if (!current && !CurrentPath.isEmpty() && path == CurrentPath)
            current = n;
    });
    // The record number is a position among the visible rows, so it is searched for after the
    // groups have been opened. A current row that is gone or lies in a closed group sends the
    // cursor to the first row.
    int row = -1;
    for (int i = 0, count = root->VisibleCount(); current && i < count; ++i)
        if (root->GetVisibleNode(i) == current) {
            row = i;
            break;
        }
    if (row >= 0)
        KWTreeQry1->SetRecNo(row + 1);
    else
        KWTreeQry1->First();
}

// One button both ways: it folds a level when the tree reports itself expanded and opens one
// otherwise. An empty or closed tree is left alone.
void TfrmAssetUnitQuery::SpeedButton1Click()
{
    if (!KWTreeQry1->Active() || KWTreeQry1->IsEmpty())
        return;
    try {
        if (KWTreeQry1->GetExpanded())
            KWTreeQry1->CollapseLevel(true);
        else
            KWTreeQry1->ExpandLevel(true);
    } catch (const std::exception&) {
        // A closed tree has no levels to fold.
    }
}

}  // namespace orders
