/*
 * Loads one operator's positions with a SQL statement, works out names, costs and profits row by
 * row, and shows them in a grid with totals below. SetOperatorNo, the query button and F5 all go
 * through Reload, which runs BeginReload, OpenPositions and EndReload in that order; once the
 * query is open, RecalcRows fills the fields the statement does not select. busy_ is set from
 * construction to the first show and again during a load, and Reload does nothing while it is set.
 * The column layout is restored when the query first has columns, and saved at the end only if
 * that happened.
 */
#include "orders/services/views/formunitstockforloanmanage.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "orders/services/views/formqueryclientdatabase.h"
#include "orders/services/store/unitstockdatastore.h"
#include "orders/services/views/positionnames.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace orders {

namespace {

using namespace kwfield;

// The capitalised names match the columns of StatementText. Field lookups must ignore case, since
// the grid and RecalcRows write "en_accumulate_Profit" for the field declared here as
// EN_ACCUMULATE_PROFIT.
const TDataGridColumn kFields[] = {
    {"L_UNIT_ID", ftFloat, 0},
    {"L_ASSET_ID", ftFloat, 0},
    {"VC_INTER_CODE", ftString, 8},
    {"L_CURRENT_AMOUNT", ftFloat, 0},
    {"L_USABLE_AMOUNT", ftFloat, 0},
    {"L_FROZEN_AMOUNT", ftFloat, 0},
    {"EN_LAST_PRICE", ftFloat, 0},
    {"EN_YESTERDAY_CLOSE_PRICE", ftFloat, 0},
    {"EN_ACCUMULATE_PROFIT", ftFloat, 0},
    {"EN_UNTRANSFERED_INVEST", ftFloat, 0},
    {"EN_CURRENT_COST", ftFloat, 0},
    {"EN_INTEREST_INVEST", ftFloat, 0},
    {"L_BEGIN_AMOUNT", ftFloat, 0},
    {"L_BUY_AMOUNT", ftFloat, 0},
    {"L_SALE_AMOUNT", ftFloat, 0},
    {"EN_BUY_BALANCE", ftFloat, 0},
    {"EN_BUY_FEE", ftFloat, 0},
    {"EN_SALE_BALANCE", ftFloat, 0},
    {"EN_SALE_FEE", ftFloat, 0},
    {"L_DATA_CHANGE_FLAG", ftFloat, 0},
    {"L_DATE", ftFloat, 0},
    {"C_MARKET_NO", ftString, 1},
    // filled by the form
    {"vc_report_code", ftString, 20},
    {"vc_stock_name", ftString, 100},
    {"vc_market_name", ftString, 16},
    {"vc_currency_name", ftString, 20},
    {"en_cost_price", ftFloat, 0},
    {"en_invest", ftFloat, 0},
    {"en_value", ftFloat, 0},
    {"en_float_profit", ftFloat, 0},
    {"en_float_profit_ratio", ftFloat, 0},
    {"en_value_per_assetvalue", ftFloat, 0},
    {"c_stock_type", ftString, 1},
    {"c_position_direction", ftString, 1},
    {"en_asset_value", ftFloat, 0},
    {"l_fund_id", ftFloat, 0},
    {"c_asset_class", ftString, 1},
    {"en_profit_ratio", ftFloat, 0},
    {"en_real_profit", ftFloat, 0},
    {"en_updown_ratio", ftFloat, 0},
    {"vc_fund_name", ftString, 64},
    {"vc_asset_name", ftString, 64},
    {"en_full_cost", ftFloat, 0},
    {"en_full_price", ftFloat, 0},
    {"en_bond_interest", ftFloat, 0},
};

// Must be in lower case, because FooterText lowers the name it is asked for before comparing.
const char* const kSummed[] = {"en_invest", "en_value", "en_float_profit", "en_float_profit_ratio"};

// The grid's columns in their order; the full-price figures are neither shown nor printed.
constexpr const char* kMoney = "#,###,##0.00";
const TDataGridColumn kColumns[] = {
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "EN_LAST_PRICE", .title = "最新价"},
    {.field = "en_updown_ratio", .title = "涨幅(%)", .format = "###,##0.00"},
    {.field = "en_cost_price", .title = "成本价"},
    {.field = "en_full_price", .title = "全价成本价", .shown = false, .printed = false},
    {.field = "vc_fund_name", .title = "账户名称"},
    {.field = "vc_asset_name", .title = "单元名称"},
    {.field = "L_CURRENT_AMOUNT", .title = "持仓数量", .format = "#,###,##0"},
    {.field = "en_invest", .title = "当前成本", .format = kMoney},
    {.field = "en_full_cost", .title = "全价成本", .shown = false, .printed = false},
    {.field = "en_value", .title = "持仓市值(全价)", .format = kMoney},
    {.field = "en_bond_interest", .title = "百元债券利息", .shown = false, .printed = false},
    {.field = "vc_market_name", .title = "交易市场"},
    {.field = "vc_currency_name", .title = "币种"},
    {.field = "en_real_profit", .title = "实现盈亏", .format = kMoney},
    {.field = "en_accumulate_Profit", .title = "累计盈亏", .format = kMoney},
    {.field = "en_float_profit", .title = "浮动盈亏", .format = kMoney},
    {.field = "en_float_profit_ratio", .title = "浮盈率(%)", .format = kMoney},
    {.field = "en_profit_ratio", .title = "收益率(%)", .format = kMoney},
    {.field = "L_DATE", .title = "日期"},
};

}  // namespace

// Expects en_float_profit to be worked out already. It starts from DeliveredAccumulateProfit and
// not from en_accumulate_Profit, which it overwrites, so applying it twice gives the same result.
void ApplyLoanManageRule(TUnitStockStoreEntity& r)
{
    // The cost is rounded to whole ten-thousandths before it is shared out. With 1000
    // untransferred, 500 bought and a fee of 5, a is 15050000.
    const double a = double(std::llround((r.en_untransfered_invest + r.en_buy_balance + r.en_buy_fee) * 10000.0));
    const double s = r.l_current_amount + r.l_sale_amount;
    // Cost of the sold part: with a = 15050000, 600 still held and 400 sold, s is 1000 and x is
    // 15050000 * 400 / 1000 / 10000 = 602. The test of s also guards the division.
    const double x = (r.l_begin_amount + r.l_buy_amount == 0 || s == 0) ? 0.0 : a * r.l_sale_amount / s / 10000.0;
    // Continuing with x = 602: a delivered profit of 50, sales of 700 and a sale fee of 3 give 50
    // + 700 - 3 - 602 = 145.
    r.en_real_profit = r.DeliveredAccumulateProfit + r.en_sale_balance - r.en_sale_fee - x;
    r.en_accumulate_Profit = r.en_float_profit + r.en_real_profit;
    r.en_value_per_assetvalue = 0;
}

TfrmUnitStockForLoanManage::TfrmUnitStockForLoanManage(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    // FormCreate: busy until the first show, no operator yet.
    busy_ = true;
    operatorNo_.clear();
}

TfrmUnitStockForLoanManage::~TfrmUnitStockForLoanManage()
{
    // The grid is a child widget and is deleted only by the base class destructor, so its layout
    // can still be read here.
    FormDestroy();
}

void TfrmUnitStockForLoanManage::setupUi()
{
    setObjectName(QStringLiteral("frmUnitStockForLoanManage"));
    SetCaption(QStringLiteral("持仓查询"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    pnlTop = new QWidget(Client());
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(30);
    btnRefresh = new QPushButton(QStringLiteral("查询"), pnlTop);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setGeometry(4, 3, 72, 24);
    // The button is connected below but starts hidden with its panel; the F5 label in the footer
    // tells the user which key to press.
    pnlTop->hide();
    outer->addWidget(pnlTop);

    qryBase = new TKWQuery(this);
    qryBase->setObjectName(QStringLiteral("qryBase"));
    qryBase->SetUpdaterMode(TLSUpdaterMode::apUserProgram);
    // kFields declares fields the statement does not return, such as en_value and vc_fund_name.
    qryBase->SetCheckFieldExist(false);
    for (const TDataGridColumn& f : kFields)
        qryBase->AddField(QString::fromLatin1(f.field), f.type, f.size);

    grdMain = new QTableView(Client());
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMain->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMain->verticalHeader()->hide();
    grdMain->horizontalHeader()->setSectionsMovable(true);
    grdMain->horizontalHeader()->setSortIndicatorShown(true);
    model_ = new TDataGridModel(qryBase, this);
    // Prices by the row's security's tick; the other figures keep their columns' pictures.
    model_->Text = [this](int, const QString& f, const QString& v) -> std::optional<QString> {
        static const QHash<QString, QString> formats{{QStringLiteral("EN_FULL_COST"), QStringLiteral("#,##0.00")},
                                                     {QStringLiteral("EN_FULL_PRICE"), QStringLiteral("#,##0.0000")},
                                                     {QStringLiteral("EN_BOND_INTEREST"), QStringLiteral("#,##0.00000000")}};
        if (IsField(f, "L_DATE"))
            return v.isEmpty() || v.toDouble() == 0 ? QString() : FormatIntDateText(QString::number(qint64(v.toDouble())));
        const auto it = formats.constFind(f);
        if (it == formats.constEnd() || qryBase->IsEmpty())
            return std::nullopt;
        return v.isEmpty() ? QStringLiteral("N/A") : FormatFloatMask(v.toDouble(), *it);
    };
    model_->SetColumns(kColumns);
    grdMain->setModel(model_);
    // The table's placing ahead of the header's keeping: a reload shows what the user made of
    // the columns.
    ArrangeColumns(grdMain, kColumns);
    KeepHeaderAcrossResets(grdMain, model_, [this] { ApplyColumns(); });
    // Account and unit names read whole beside the ticket (measured once the columns are laid out).
    KeepColumnsFitted(grdMain);
    SortOnTitleClick(grdMain->horizontalHeader(),
                     [this](int logical, Qt::SortOrder order) { model_->sort(logical, order); });
    connect(grdMain, &QTableView::doubleClicked, this, [this] { grdMainDblClick(); });
    outer->addWidget(grdMain, 1);
    grdFooter = new TGridFooter(grdMain, Client());
    // The logical section number is used as an index into the query's fields, so the model's
    // columns have to follow the field order. Dragging a column changes its visual place but not
    // its logical number, and its total moves with it.
    grdFooter->CellText = [this](int logical) {
        return qryBase->Active() && logical < qryBase->FieldCount() ? FooterText(qryBase->Fields(logical).FieldName())
                                                                    : QString();
    };
    outer->addWidget(grdFooter);

    pnlFooter = new QWidget(Client());
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    pnlFooter->setFixedHeight(24);
    auto* footer = new QHBoxLayout(pnlFooter);
    footer->setContentsMargins(6, 2, 6, 2);
    lblF5 = new QLabel(QStringLiteral("F5刷新"), pnlFooter);
    footer->addWidget(lblF5);
    footer->addStretch(1);
    txtPageInfoCount = new QLabel(pnlFooter);
    txtPageInfoCount->setObjectName(QStringLiteral("txtPageInfoCount"));
    footer->addWidget(txtPageInfoCount);
    outer->addWidget(pnlFooter);

    connect(btnRefresh, &QPushButton::clicked, this, &TfrmUnitStockForLoanManage::btnRefreshClick);
}

// Handed to KeepHeaderAcrossResets as its callback. A closed query has no columns to arrange, so
// the call does nothing then.
void TfrmUnitStockForLoanManage::ApplyColumns()
{
    if (!qryBase->Active())
        return;
    ArrangeColumns(grdMain, kColumns);
    // The saved layout needs the columns: it is put on when they first come.
    if (!layoutRestored_) {
        // Also tells FormDestroy that the grid carries the user's layout; without it a form closed
        // before any load would overwrite the stored layout with an untouched one.
        layoutRestored_ = true;
        RestoreGridLayout(grdMain, QStringLiteral("querydesk"), QString::fromLatin1(kLayoutName));
        WidenColumnsToFit(grdMain);  // a stored width never cuts them
    }
}

// Gives an empty text for a column that is not summed or not in the query. The rows are read by
// number through ValueAt, so the query's current record does not move while the footer is painted.
QString TfrmUnitStockForLoanManage::FooterText(const QString& FieldName) const
{
    const QString f = FieldName.toLower();
    bool summed = false;
    for (const char* name : kSummed)
        summed = summed || f == QLatin1String(name);
    TKwField* field = qryBase->FindField(FieldName);
    if (!summed || !field)
        return QString();
    double sum = 0;
    for (int r = 0; r < qryBase->RecordCount(); ++r)
        sum += qryBase->ValueAt(r, field->Index()).toDouble();
    return FormatFloatMask(sum, f == QLatin1String("en_float_profit_ratio") ? u"#,###,##0.000" : u"#,###,##0.00");
}

// Usable amount is current plus unfrozen minus frozen, with null counted as 0: 1000 held, null
// unfrozen and 200 frozen give 800. EN_LAST_PRICE is the security's last price only for asset
// class '2'; other classes take the result of SF_AVG_PRICE. The join to TOPFUNDRIGHT limits the
// rows to asset units on which the operator has a layer '2' entry whose rights contain '1'. Each
// piece of the text starts with a space where the one before it needs a separator.
QString TfrmUnitStockForLoanManage::StatementText() const
{
    return QStringLiteral(
        "select /*+ index(b IDX_TUNITSTOCK_ASSET) */ b.L_UNIT_ID, b.L_ASSET_ID, b.VC_INTER_CODE, b.L_CURRENT_AMOUNT,"
        " b.L_CURRENT_AMOUNT + nvl(b.L_UNFROZEN_AMOUNT, 0) - nvl(b.L_FROZEN_AMOUNT, 0) L_USABLE_AMOUNT, b.L_FROZEN_AMOUNT,"
        " decode(a.C_ASSET_CLASS, '2', a.EN_LAST_PRICE,"
        " SF_AVG_PRICE(b.L_FUND_ID, b.VC_INTER_CODE, b.C_INVEST_TYPE, 0, 2, 2)) EN_LAST_PRICE,"
        " a.EN_YESTERDAY_CLOSE_PRICE, b.C_MARKET_NO, b.EN_ACCUMULATE_PROFIT, b.EN_UNTRANSFERED_INVEST,"
        " nvl(b.EN_CURRENT_COST, 0) EN_CURRENT_COST, nvl(b.EN_INTEREST_INVEST, 0) EN_INTEREST_INVEST,"
        " b.L_BEGIN_AMOUNT, b.L_BUY_AMOUNT, b.L_SALE_AMOUNT, b.EN_BUY_BALANCE, b.EN_BUY_FEE, b.EN_SALE_BALANCE,"
        " b.EN_SALE_FEE, a.EN_LAST_PRICE EN_STOCK_LAST_PRICE, nvl(b.L_DATA_CHANGE_FLAG, 0) L_DATA_CHANGE_FLAG, b.L_DATE"
        " from TSTOCKINFO a, TUNITSTOCK b, TOPFUNDRIGHT c"
        " where a.C_ASSET_CLASS <> '6' and a.VC_INTER_CODE = b.VC_INTER_CODE and b.L_CURRENT_AMOUNT > 0"
        " and b.C_MARKET_NO in ('1', '2', 'H') and b.L_ASSET_ID = c.L_ASSET_ID and c.C_LAYER = '2'"
        " and instr(c.VC_RIGHTS, '1') > 0 and c.L_OPERATOR_NO = :OPER");
}

// While the form is busy only the number is stored, and the next Reload that gets through uses it.
void TfrmUnitStockForLoanManage::SetOperatorNo(const QString& OperatorNo)
{
    operatorNo_ = OperatorNo;
    Reload();
}

void TfrmUnitStockForLoanManage::Reload()
{
    // A request that arrives during a load is dropped, not queued.
    if (busy_)
        return;
    // Without an operator the grid is emptied instead of querying, so the positions of the
    // previous operator don't stay on screen.
    if (operatorNo_.trimmed().isEmpty()) {
        if (qryBase->Active())
            qryBase->Close();
        txtPageInfoCount->clear();
        return;
    }
    BeginReload();
    OpenPositions();
}

// Must be paired with EndReload, which undoes the update lock, the disabled grid and the busy
// flag.
void TfrmUnitStockForLoanManage::BeginReload()
{
    busy_ = true;
    grdMain->setEnabled(false);
    qryBase->BeginUpdate();
    // Taken before OpenPositions closes the query, while the old rows still give the scroll bar
    // its position; -1 means there is none to restore.
    keptTop_ = qryBase->Active() && !qryBase->IsEmpty() ? grdMain->verticalScrollBar()->value() : -1;
}

void TfrmUnitStockForLoanManage::OpenPositions()
{
    try {
        if (qryBase->Active())
            qryBase->Close();
        // The text goes in first, since the parameter OPER comes from it.
        qryBase->SetSQLText(StatementText());
        qryBase->ParamByName(QStringLiteral("OPER")).Value = operatorNo_.trimmed();
        qryBase->Open();
        // Called directly and before the count is shown, so the computed fields are filled while
        // the update lock of BeginReload still holds.
        qryBaseAfterOpen();
        QString name;
        // The conversion to a number and back drops leading zeros, so "0012" is looked up as "12";
        // the statement gets the trimmed text as entered.
        GetOperatorName(QString::number(operatorNo_.trimmed().toInt()), name);
        txtPageInfoCount->setText(QStringLiteral("操作员:") + name + QStringLiteral(", 持仓:") +
                                  QString::number(qryBase->RecordCount()) + QStringLiteral(" 笔"));
    } catch (const KwError& e) {
        // A KwError from opening or recalculating ends here and control goes on to EndReload, so
        // the grid becomes usable again after a failed query. busy_ is still set while the message
        // shows.
        ShowMessageBox(e.message(), QStringLiteral("提示"));
    }
    EndReload();
}

void TfrmUnitStockForLoanManage::EndReload()
{
    // The lock is released before scrolling because the scroll bar's range depends on the new
    // rows. If there are fewer rows than before, Qt limits the position to the new maximum.
    qryBase->EndUpdate();
    if (qryBase->Active() && !qryBase->IsEmpty() && keptTop_ >= 0)
        grdMain->verticalScrollBar()->setValue(keptTop_);
    grdMain->setEnabled(true);
    busy_ = false;
}

void TfrmUnitStockForLoanManage::qryBaseAfterOpen()
{
    RecalcRows();
}

// Run it once per opening: it reads the delivered EN_ACCUMULATE_PROFIT and writes the derived
// figure over it, so a second pass would take the derived figure as the delivered one.
void TfrmUnitStockForLoanManage::RecalcRows()
{
    TPositionNames names;
    const QString index = qryBase->IndexFieldNames();
    // The sort is taken off during the walk, since posting a changed sort key could move the row
    // and make Next skip or repeat records. It is put back after the last row.
    qryBase->SetIndexFieldNames(QString());
    const auto get = [this](const char* n) { return qryBase->FieldByName(QString::fromLatin1(n)).AsFloat(); };
    const auto set = [this](const char* n, const QVariant& v) { qryBase->FieldByName(QString::fromLatin1(n)).SetValue(v); };
    for (qryBase->First(); !qryBase->Eof(); qryBase->Next()) {
        qryBase->Edit();
        const QString code = qryBase->FieldByName(QStringLiteral("VC_INTER_CODE")).AsString();
        const TStockNames& s = names.Stock(code);
        set("c_asset_class", s.AssetClass);
        set("vc_stock_name", s.StockName);
        set("vc_report_code", s.ReportCode);
        set("vc_currency_name", s.CurrencyName);
        set("vc_market_name", names.MarketName(qryBase->FieldByName(QStringLiteral("C_MARKET_NO")).AsString()));
        // The statement returns no fund number, so the fund is found through the asset unit.
        const int asset = int(get("L_ASSET_ID"));
        const int fund = names.FundOfAsset(asset);
        set("vc_asset_name", names.AssetName(asset));
        set("l_fund_id", fund);
        set("vc_fund_name", names.FundName(fund));
        const double last = get("EN_LAST_PRICE"), close = get("EN_YESTERDAY_CLOSE_PRICE");
        // The amount is cut to a whole number before it is multiplied by the price.
        const double value = double(qint64(get("L_CURRENT_AMOUNT"))) * last;
        set("en_value", value);

        TUnitStockStoreEntity r;
        r.l_current_amount = get("L_CURRENT_AMOUNT");
        r.l_sale_amount = get("L_SALE_AMOUNT");
        r.l_begin_amount = get("L_BEGIN_AMOUNT");
        r.l_buy_amount = get("L_BUY_AMOUNT");
        r.en_untransfered_invest = get("EN_UNTRANSFERED_INVEST");
        r.en_buy_balance = get("EN_BUY_BALANCE");
        r.en_buy_fee = get("EN_BUY_FEE");
        r.en_sale_balance = get("EN_SALE_BALANCE");
        r.en_sale_fee = get("EN_SALE_FEE");
        r.en_current_cost = get("EN_CURRENT_COST");
        // The delivered figure is kept in a member of its own because ApplyLoanManageRule replaces
        // en_accumulate_Profit.
        r.DeliveredAccumulateProfit = r.en_accumulate_Profit = get("EN_ACCUMULATE_PROFIT");
        r.en_value = value;
        r.c_stock_type = qryBase->FieldByName(QStringLiteral("c_stock_type")).AsString();
        // Has to come before ApplyLoanManageRule, which builds the accumulated profit on
        // en_float_profit, a figure not filled in above. The rule then replaces the realised and
        // accumulated profit for every type but "R".
        TUnitStockStoreEntity::Recalculate(r);
        const bool typeR = r.c_stock_type.trimmed() == QLatin1String("R");
        if (!typeR)
            ApplyLoanManageRule(r);
        set("en_cost_price", RoundToDigits(r.en_cost_price, 4));
        set("en_invest", r.en_invest);
        set("en_float_profit", RoundToDigits(r.en_float_profit, 4));
        set("en_float_profit_ratio", RoundToDigits(r.en_float_profit_ratio, 4));
        set("en_value_per_assetvalue", 0.0);
        set("en_accumulate_Profit", RoundToDigits(r.en_accumulate_Profit, 4));
        set("en_profit_ratio", r.en_profit_ratio);
        set("en_real_profit", RoundToDigits(r.en_real_profit, 4));

        const double interest = names.BondInterest(code);
        // Cost and interest are each rounded to whole ten-thousandths and then added as integers,
        // so the sum brings in no further rounding error.
        const int64_t a = std::llround((r.en_untransfered_invest + r.en_buy_balance + r.en_buy_fee) * 10000.0);
        const int64_t i = std::llround((r.l_buy_amount * interest + get("EN_INTEREST_INVEST")) * 10000.0);
        // Type "R" takes its full cost straight from the statement's current cost; dividing it by
        // the amount held gives the price, or 0 when nothing is held.
        if (typeR) {
            set("en_full_cost", r.en_current_cost);
            set("en_full_price", r.l_current_amount == 0 ? 0.0 : r.en_current_cost / r.l_current_amount);
        } else {
            // The cost covers what is held and what was sold, so it is spread over both and only
            // the held part is charged. With a = 15050000, i = 200000, 600 held and 400 sold, unit
            // is 15250000 / 1000 / 10000 = 1.525 and the full cost is 600 * 1.525 = 915.
            const double sAmount = r.l_current_amount + r.l_sale_amount;
            const double unit = sAmount == 0 ? 0.0 : double(a + i) / sAmount / 10000.0;
            set("en_full_cost", r.l_current_amount * unit);
            set("en_full_price", unit);
        }
        set("en_updown_ratio", FloatEqual(close, 0) ? 0.0 : SafeDivide((last - close), close, 0) * 100);
        // Other asset classes leave this field unset, although the interest has entered their full
        // cost above.
        if (s.AssetClass == QLatin1String("3"))
            set("en_bond_interest", interest);
        qryBase->Post();
    }
    qryBase->SetIndexFieldNames(index);
    // The walk ended past the last row; this makes the first row current again.
    qryBase->First();
}

// The double-clicked index is not passed in: the query's current record supplies the asset unit
// and security code given to the hook.
void TfrmUnitStockForLoanManage::grdMainDblClick()
{
    if (!qryBase->Active() || qryBase->IsEmpty())
        return;
    singleHook_.Call(grdMain, int(qryBase->FieldByName(QStringLiteral("L_ASSET_ID")).AsInteger()),
                     qryBase->FieldByName(QStringLiteral("VC_INTER_CODE")).AsString());
}

void TfrmUnitStockForLoanManage::FormShow()
{
    Reload();
    // Ends the busy state begun in the constructor; from here on a Reload gets through.
    busy_ = false;
}

// Runs its body once, so calling it ahead of the destructor is harmless.
void TfrmUnitStockForLoanManage::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    if (layoutRestored_)
        SaveGridLayout(grdMain, QStringLiteral("querydesk"), QString::fromLatin1(kLayoutName));
}

void TfrmUnitStockForLoanManage::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // busy_ limits this to the first show; once it is cleared, hiding and showing the form again
    // doesn't come here.
    if (!event->spontaneous() && busy_)
        FormShow();
}

void TfrmUnitStockForLoanManage::keyPressEvent(QKeyEvent* event)
{
    // F5 is used up here, and other keys go on to the base form.
    if (event->key() == Qt::Key_F5) {
        Reload();
        return;
    }
    TKwForm::keyPressEvent(event);
}

}  // namespace orders
