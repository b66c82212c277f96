/*
 * Loads one page of futures deals from the database and shows it as a tree, either deal by deal or
 * grouped by entrust, security, or security and direction. A load runs through QueryDataPage: it
 * fetches the page, CompleteRows fills names and prices from the caches, and opening the tree
 * leads to the build callback, which sets the columns, adds the group rows and hangs deals under
 * them. Mode is the grouping wanted and LoadedMode the one last loaded; a difference sends the
 * next load back to page 1. KeepView tells RestoreViewState whether to put the old tree place
 * back.
 */
#include "futures/queries/futurerealdeal.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/upagerbuilder.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace futures {

namespace {

// "-1" stands for several differing values in one group, so callers show it as blank and do not
// look it up.
bool Mixed(const QString& s)
{
    return s == QLatin1String("-1");
}

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

// The entries with shown = false are working fields: the clear balance reads en_fee_total and
// c_market_no, and the grouping reads and writes l_layer_num, b_insert, vc_layer_caption and
// vc_identify_field. Removing one as unused breaks those steps.
constexpr TDataGridColumn kColumns[] = {
    {.field = "l_date", .type = kS, .title = "发生日期"},
    {.field = "vc_report_code", .type = kS, .title = "证券代码"},
    {.field = "vc_stock_name", .type = kS, .title = "证券名称"},
    {.field = "l_operator_no", .type = kI, .title = "交易员编号"},
    {.field = "vc_operator_name", .type = kS, .title = "交易员姓名"},
    {.field = "vc_fund_name", .type = kS, .title = "账户"},
    {.field = "vc_asset_name", .type = kS, .title = "单元"},
    {.field = "vc_entrustdir_name", .type = kS, .title = "委托方向"},
    {.field = "l_deal_amount", .type = kF, .title = "成交数量", .format = "#,##0"},
    {.field = "en_avg_dealprice", .type = kF, .title = "成交均价", .format = "##0.000"},
    {.field = "en_deal_balance", .type = kF, .title = "成交金额", .format = "#,##0.00"},
    {.field = "l_business_time", .type = kS, .title = "成交时间"},
    {.field = "min_deal_price", .type = kF, .title = "成交最低价", .format = "#,##0.000"},
    {.field = "max_deal_price", .type = kF, .title = "成交最高价", .format = "##0.00"},
    {.field = "en_clear_balance", .type = kF, .title = "清算金额", .format = "#,##0.00"},
    {.field = "en_cost_price", .type = kF, .title = "成本价", .format = "##0.000"},
    {.field = "l_entrust_serial_no", .type = kI, .title = "委托序号"},
    {.field = "l_realdeal_serial_no", .type = kI, .title = "成交序号"},
    {.field = "vc_trade_currency_no", .type = kS, .title = "币种"},
    {.field = "en_fee_js2", .type = kF, .title = "结算费", .format = "#,##0.00"},
    {.field = "en_fee_qt", .type = kF, .title = "技术服务费", .format = "#,##0.00"},
    {.field = "en_fee_yj", .type = kF, .title = "佣金", .format = "#,##0.00"},
    // not shown
    {.field = "en_fee_yh", .type = kF, .title = "印花税", .format = "#,##0.00", .shown = false},
    {.field = "en_fee_gh", .type = kF, .title = "过户费", .format = "#,##0.00", .shown = false},
    {.field = "en_fee_jy", .type = kF, .title = "交易费", .format = "#,##0.00", .shown = false},
    {.field = "en_fee_js", .type = kF, .title = "经手费", .format = "#,##0.00", .shown = false},
    {.field = "en_fee_zg", .type = kF, .title = "证管费", .format = "#,##0.00", .shown = false},
    {.field = "en_fee_jg", .type = kF, .title = "交割费", .format = "#,##0.00", .shown = false},
    {.field = "en_fee_total", .type = kF, .title = "", .shown = false},
    {.field = "en_deal_price", .type = kF, .title = "", .shown = false},
    {.field = "en_last_price", .type = kF, .title = "", .shown = false},
    {.field = "l_entrust_amount", .type = kF, .title = "", .shown = false},
    {.field = "vc_inter_code", .type = kS, .title = "", .shown = false},
    {.field = "c_entrust_direction", .type = kS, .title = "", .shown = false},
    {.field = "c_market_no", .type = kS, .title = "", .shown = false},
    {.field = "vc_market_name", .type = kS, .title = "", .shown = false},
    {.field = "vc_trade_currency_name", .type = kS, .title = "", .shown = false},
    {.field = "l_fund_id", .type = kI, .title = "", .shown = false},
    {.field = "l_asset_id", .type = kI, .title = "", .shown = false},
    {.field = "l_daily_instruction_no", .type = kI, .title = "", .shown = false},
    {.field = "l_layer_num", .type = kI, .title = "", .shown = false},
    {.field = "b_insert", .type = kI, .title = "", .shown = false},
    {.field = "vc_layer_caption", .type = kS, .title = "", .shown = false},
    {.field = "vc_identify_field", .type = kS, .title = "", .shown = false},
};

// Says how each field of a group row is made from its deals: ids and texts first, then the sums,
// the lowest and the highest. The average price is in none of the lists because GroupDeals works
// it out from the summed balance and amount.
TSummaryKinds SummaryKinds(int Mode)
{
    TSummaryKinds k{
        {"l_date", "l_fund_id", "l_asset_id", "l_operator_no", "l_realdeal_serial_no", "l_entrust_serial_no",
         "l_daily_instruction_no"},
        {"vc_operator_name", "vc_stock_name", "c_market_no", "vc_entrustdir_name", "c_entrust_direction"},
        {"en_last_price"},
        {"l_deal_amount", "en_deal_balance", "l_entrust_amount", "en_fee_qt", "en_fee_yj", "en_fee_yh", "en_fee_gh",
         "en_fee_jy", "en_fee_js", "en_fee_zg", "en_fee_js2", "en_fee_jg", "en_fee_total"},
        {"min_deal_price"},
        {"max_deal_price"},
    };
    // Only under an entrust do the codes go through the summary. In modes 2 and 3 the security is
    // part of the group key, and WriteLayer copies the codes of the group's first deal instead.
    if (Mode == 1) {
        k.Texts.push_back("vc_report_code");
        k.Texts.push_back("vc_inter_code");
    }
    return k;
}

}  // namespace

// Works on the current record, which must already be in edit or insert state, and serves both
// single deals and group rows. The cost price it leaves is per unit of amount; the callers divide
// it by the contract multiplier afterwards.
void CalcClearBalance(TKwDataSet* Deals, const TFtrQueryCaches& Caches)
{
    const QString direction = Deals->FieldByName(QStringLiteral("c_entrust_direction")).AsString().trimmed();
    // Without one clear direction the fees can be neither added nor taken off, so both target
    // fields keep what they had.
    if (direction.isEmpty() || Mixed(direction))
        return;
    const double balance = Deals->FieldByName(QStringLiteral("en_deal_balance")).AsFloat(),
                 fees = Deals->FieldByName(QStringLiteral("en_fee_total")).AsFloat(),
                 amount = Deals->FieldByName(QStringLiteral("l_deal_amount")).AsFloat();
    const QString market = Deals->FieldByName(QStringLiteral("c_market_no")).AsString();
    // Fees raise what a buy costs and lower what a sell brings. With balance 1,000, fees 5 and
    // amount 10, a buy clears 1,005 at cost 100.5 and a sell clears 995 at cost 99.5.
    const double clear = Caches.IsBuying(market, direction) ? balance + fees : balance - fees;
    Deals->FieldByName(QStringLiteral("en_clear_balance")).SetValue(clear);
    Deals->FieldByName(QStringLiteral("en_cost_price")).SetValue(amount != 0 ? clear / amount : 0.0);
}

TfrmFutureRealDeal::TfrmFutureRealDeal(QWidget* owner)
    : orders::TfrmUnitQueryBase(owner, 1, QStringLiteral("TfrmFutureRealDeal"))
{
    // The order matters: FormCreate sets up the columns, the mode box and the pager on
    // pnlPageInfo, which setupUi makes and wires.
    setupUi();
    FormCreate();
}

TfrmFutureRealDeal::~TfrmFutureRealDeal()
{
    // The layout name must stay the same as the one FormShow restores from, or saved column
    // settings are lost.
    SaveLayoutAndClose(QStringLiteral("UnitRealDeal"), QStringLiteral("保存布局出错:"));
    // Closing in the middle of a load would leave the application's override cursor up. Clearing
    // Busy inside the loop means one cursor at most is popped.
    while (Busy && QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        Busy = false;
    }
}

void TfrmFutureRealDeal::setupUi()
{
    setObjectName(QStringLiteral("frmFutureRealDeal"));
    SetCaption(QStringLiteral("成交查询"));
    btnShowModelLock->hide();
    bcstckcdQuery->setFocusPolicy(Qt::NoFocus);
    auto* footer = static_cast<QBoxLayout*>(pnlFooter->layout());
    pnlPageInfo = new QWidget(pnlFooter);
    pnlPageInfo->setObjectName(QStringLiteral("pnlPageInfo"));
    txtPageInfoCount = new QLabel(QStringLiteral("0(笔)"), pnlPageInfo);
    txtPageInfoCount->setObjectName(QStringLiteral("txtPageInfoCount"));
    footer->addWidget(pnlPageInfo, 1);

    // The listed fields are the ones summed in the footer; the strip below shows text only for
    // columns whose footer is a sum.
    AddQueryColumns(kColumns, {"l_deal_amount", "en_deal_balance", "en_clear_balance", "en_fee_js2", "en_fee_qt"});
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) { kwtrqrybaseBeginBuildTree(root); });
    kwtrqrybase->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& type) {
        static const QStringList summed{u"EN_DEAL_BALANCE"_qs, u"L_DEAL_AMOUNT"_qs, u"EN_FEE_YJ"_qs,        u"EN_FEE_QT"_qs,
                                        u"EN_FEE_YH"_qs,       u"EN_FEE_GH"_qs,     u"EN_FEE_JY"_qs,        u"EN_FEE_JS"_qs,
                                        u"EN_FEE_ZG"_qs,       u"EN_FEE_JS2"_qs,    u"EN_CLEAR_BALANCE"_qs, u"EN_FEE_JG"_qs};
        // Names are compared in upper case, so the case in which the tree passes them does not
        // matter. Fields outside the list keep the group type they came with.
        if (summed.contains(name.toUpper()))
            type = gtSum;
    });
    const auto field = [this](const char* name) -> TjwTreeField& {
        return kwtrqrybase->FieldByName(QString::fromLatin1(name));
    };
    // Shared by the date and the time column, which differ only in the formatter passed in. Empty
    // and mixed values show blank.
    const auto dateText = [](const QString& own, const auto& format) {
        if (own.isEmpty() || Mixed(own))
            return QString();
        bool ok = false;
        // The conversion has to come first in the condition because it sets ok. Negative numbers
        // and text that is no number are shown as they are, without the formatter.
        if (own.toLongLong(&ok) < 0 || !ok)
            return own;
        const QString text = format(own);
        // A formatter result of "0" means there is no date or time to show.
        return text == QLatin1String("0") ? QString() : text;
    };
    field("l_date").OnGetText = [dateText](int, const QString& own) { return dateText(own, FormatIntDateText); };
    field("l_business_time").OnGetText = [dateText](int, const QString& own) { return dateText(own, FormatIntTimeText); };
    for (const char* name : {"vc_report_code", "vc_stock_name", "vc_entrustdir_name", "vc_operator_name"})
        field(name).OnGetText = [](int, const QString& own) { return Mixed(own) ? QString() : own; };
    for (const char* name : {"l_operator_no", "l_realdeal_serial_no", "l_entrust_serial_no"})
        field(name).OnGetText = [this](int, const QString& own) {
            return Mixed(own) || kwtrqrybase->IsEmpty() ? QString() : own;
        };
    field("en_avg_dealprice").OnGetText = [this](int, const QString& own) {
        const double v = QString(own).remove(QLatin1Char(',')).toDouble();
        // A value of -1 counts as no price, as an empty one does, and shows blank.
        return own.isEmpty() || FloatEqual(v, -1) || kwtrqrybase->IsEmpty() ? QString() : FormatFloatMask(v, u"##0.000");
    };
    field("en_last_price").OnGetText = [](int, const QString& own) {
        const double v = QString(own).remove(QLatin1Char(',')).toDouble();
        return own.isEmpty() || FloatEqual(v, -1) ? QString() : FormatFloatMask(v, u"##0.00");
    };
    field("vc_trade_currency_no").OnGetText = [this](int, const QString& own) {
        if (own.isEmpty() || Mixed(own))
            return QString();
        const QString name = Caches.CurrencyName(own);
        // A currency the cache does not know is shown by its code.
        return name.isEmpty() ? own : name;
    };

    DBGridEh1->setItemDelegate(new orders::TDetailPaneDelegate(this));
    AddFooterStrip([this](int logical) {
        // Column 0 is the tree's own layer column and has no footer text; the upper bound guards
        // Fields against an index past the last field.
        if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty() || logical <= 0 || logical >= kwtrqrybase->FieldCount())
            return QString();
        TjwTreeField& f = kwtrqrybase->Fields(logical);
        const TColumnFooter footer = TDBGridEhFeatures::Of(DBGridEh1)->ColumnFooter(f.FieldName);
        if (footer.ValueType != TFooterValueType::fvtSum)
            return QString();
        return FormatFloatMask(QString(kwtrqrybase->GetNodeFieldText(&f)).remove(QLatin1Char(',')).toDouble(),
                               footer.DisplayFormat);
    });
    TDBGridEhFeatures::Of(DBGridEh1)->FooterRowCount = 0;
    bcShowModel->OnChange = [this](QObject*) { bcShowModelChange(); };
    bcstckcdQuery->OnValidate = [this](QWidget*, bool&) { bcstckcdQueryValidate(); };
}

void TfrmFutureRealDeal::FormCreate()
{
    MinLoadInterval = 2000;
    ToolBar1->hide();
    Caches = TFtrQueryCaches::FromMemStore();
    ScreenWidth = [this] { return screen() ? screen()->geometry().width() : 0; };
    bcShowModel->SetItems({QStringLiteral("1|成交单笔"), QStringLiteral("2|委托"), QStringLiteral("3|证券代码"),
                           QStringLiteral("4|证券代码+委托方向")});
    bcShowModel->SetValue(QStringLiteral("1"));
    // Mode is always the key of the box less one: "1" is mode 0, single deals, and "4" is mode 3,
    // security with direction.
    Mode = 0;
    HideQueryColumns(kColumns);
    SetColumnShown(QStringLiteral("en_fee_js2"), false, true);
    CreatePager(pnlPageInfo, [this] { PagerPageChanged(); });
}

void TfrmFutureRealDeal::FormShow()
{
    // Done before Shown is set, so a page change raised by the rebuild is dropped by
    // PagerPageChanged and starts no query.
    if (!Shown) {
        Pager->Rebuild();
        txtPageInfoCount->move(txtPageInfoCount->x(), 28 - txtPageInfoCount->height());
    }
    orders::TfrmMainDetailBase::FormShow();
    // The column settings below must follow the restore, so that they win over whatever the saved
    // layout says about the same columns.
    RestoreQueryLayout(QStringLiteral("UnitRealDeal"), QStringLiteral("恢复布局出错:"));
    // The technical-service fee stays out of this window.
    SetColumnShown(QStringLiteral("en_fee_qt"), false, false);
    TDBGridEhFeatures::Of(DBGridEh1)->FooterRowCount = 0;
    // In account mode 1 the unit column is hidden, and GroupDeals leaves the unit name of its
    // group rows unwritten too.
    SetColumnShown(QStringLiteral("vc_asset_name"), AccountMode != 1, AccountMode != 1);
    // Applies at a width of exactly 1024 and only on the first show; without the Shown test the
    // two boxes would shrink again each time the window is shown.
    if (!Shown && ScreenWidth && ScreenWidth() == 1024) {
        bcShowModel->setFixedWidth(bcShowModel->width() - 20);
        bcstckcdQuery->setFixedWidth(bcstckcdQuery->width() - 40);
    }
    Shown = true;
}

orders::TfrmSearchFormBase* TfrmFutureRealDeal::SearchDialog()
{
    return MadeSearchDialog(SearchForm, QStringLiteral("成交查询条件明细设置"));
}

void TfrmFutureRealDeal::LoadQuery(bool FromDialog)
{
    // New conditions or another grouping change which deals fall on which page, so the old page
    // number means nothing. A plain refresh stays on its page.
    if (FromDialog || Mode != LoadedMode)
        Pager->Info().CurrentPage = 1;
    KeepView = true;
    QueryDataPage();
}

void TfrmFutureRealDeal::PagerPageChanged()
{
    if (!Shown || Busy || !CanRefreshNow())
        return;
    // Another page holds other deals, so the saved selection and expansion are not looked for and
    // the tree comes up collapsed.
    KeepView = false;
    QueryDataPage();
}

// Runs in two guarded steps. The first fetches and completes the rows; the second opens the tree,
// counts and updates the footer, and is tried even when the first has failed.
void TfrmFutureRealDeal::QueryDataPage()
{
    BeginLoad(KeepView);
    TFtrRealDealChoices choices;
    // The search form exists only once the dialog has been made; until then the default choices
    // apply and the table choice is told that there is none.
    if (SearchForm)
        choices = SearchForm->FtrChoices();
    Tables = ChooseFtrQueryTables(SearchForm != nullptr, choices.Begin, choices.End, Today(), Tables);
    // The page query and the pager's query are switched together, so that rows and total come from
    // the same tables.
    kwqrybase->SetQueryHis(Tables.History);
    kwqryPager->SetQueryHis(Tables.History);
    QString items;
    try {
        BuildFtrRealDealConditions(choices, CondList, items);
        const int page = qMax(1, Pager->Info().CurrentPage);
        kwtrqrybase->Close();
        kwqrybase->Close();
        kwqrybase->SetSQL(QStringList());
        kwqrybase->SetQueryName(QStringLiteral("FtrUnitRealDeal_GetDataByPage"));
        kwqrybase->SetQueryCondition(FtrRealDealPageCondition(OperatorNumberText(), Tables, items, page, kPageSize, CondList,
                                                              FtrRealDealOrderClause(Mode)));
        kwqrybase->Open();
        // Taken before the tree is opened, because GroupDeals inserts group rows into this same
        // data set and they must not count as deals.
        RowsOnPage = kwqrybase->RecordCount();
        // Must run before the tree opens: the grouping takes its captions, prices and codes from
        // the completed rows.
        CompleteRows();
    } catch (const std::exception& e) {
        // Not shown to the operator: the end step still counts and rebuilds.
        WriteTrace(QString::fromUtf8(e.what()));
        RowsOnPage = 0;
    }
    try {
        kwtrqrybase->Close();
        if (kwqrybase->Active())
            kwtrqrybase->Open();
        // Uses the same tables, items and conditions as the page query, so the total matches the
        // list being paged through.
        Pager->SetRecordCount(FetchCount(QStringLiteral("FtrUnitRealDeal_GetTotalCount"),
                                         FtrRealDealCountCondition(OperatorNumberText(), Tables, items, CondList),
                                         QStringLiteral("realdeal_count"), QString()));
        // Skipped when the count throws; LoadedMode then keeps its old value, so after a change of
        // mode the next load still starts at page 1.
        FinishLoading();
    } catch (const std::exception& e) {
        WriteTrace(QString::fromUtf8(e.what()));
    }
    // Placed after both handlers, so the load begun above is also ended when a step has failed
    // with a standard exception.
    EndLoad(false);
}

// Turns the raw rows into display rows, one edit and post per deal. The field references are taken
// once and read the current record as the cursor moves.
void TfrmFutureRealDeal::CompleteRows()
{
    TKwDataSet* q = kwqrybase;
    const auto f = [q](const char* name) -> TKwField& { return q->FieldByName(QString::fromLatin1(name)); };
    TKwField &layer = f("l_layer_num"), &fund = f("l_fund_id"), &fundName = f("vc_fund_name"), &asset = f("l_asset_id"),
             &assetName = f("vc_asset_name"), &market = f("c_market_no"), &marketName = f("vc_market_name"),
             &direction = f("c_entrust_direction"), &directionName = f("vc_entrustdir_name"), &code = f("vc_inter_code"),
             &report = f("vc_report_code"), &stockName = f("vc_stock_name"), &currency = f("vc_trade_currency_no"),
             &currencyName = f("vc_trade_currency_name"), &op = f("l_operator_no"), &opName = f("vc_operator_name"),
             &price = f("en_deal_price"), &lowest = f("min_deal_price"), &highest = f("max_deal_price"),
             &cost = f("en_cost_price"), &avg = f("en_avg_dealprice"), &balance = f("en_deal_balance"),
             &amount = f("l_deal_amount");
    for (q->First(); !q->Eof(); q->Next()) {
        q->Edit();
        // Layer 2 is a deal and layer 1 a group head; GroupDeals raises a deal to 1 when it stands
        // alone.
        layer.SetValue(2);
        fundName.SetValue(Caches.FundName(int(fund.AsInteger())));
        assetName.SetValue(Caches.AssetName(int(asset.AsInteger())));
        QString reportCode, name, stockMarket, tradeCurrency;
        // The market may be replaced here, so this comes before the direction and market names,
        // which are looked up by market. For an unknown security the loaded values stay.
        if (Caches.Security(code.AsString(), reportCode, name, stockMarket, tradeCurrency)) {
            report.SetValue(reportCode);
            stockName.SetValue(name);
            market.SetValue(stockMarket);
            currency.SetValue(tradeCurrency);
            currencyName.SetValue(Caches.CurrencyName(tradeCurrency));
        }
        directionName.SetValue(Caches.DirectionName(market.AsString(), direction.AsString()));
        marketName.SetValue(Caches.MarketName(market.AsString()));
        opName.SetValue(Caches.OperatorName(int(op.AsInteger())));
        CalcClearBalance(q, Caches);
        // A deal's own price is both its lowest and its highest, which gives the group summary
        // something to take the minimum and maximum of.
        lowest.SetValue(price.AsFloat());
        highest.SetValue(price.AsFloat());
        const double m = Caches.Multiplier(code.AsString());
        // Turns cost per contract into a price. With balance 1,200,060 after fees, amount 2 and
        // multiplier 300, the cost is 600,030 per contract and 2,000.1 as a price.
        cost.SetValue(DivideOrDefault(cost.AsFloat(), m));
        // The traded balance includes the multiplier, so it is divided out: 1,200,000 / (2 * 300)
        // gives an average price of 2,000.
        avg.SetValue(DivideOrDefault(balance.AsFloat(), amount.AsFloat() * m));
        q->Post();
    }
}

// Gives the deals a group key, then lets MakeLayerRows walk them and call the steps below to write
// the heads. The sums cover only the rows loaded in kwqrybase, that is, the current page.
void TfrmFutureRealDeal::GroupDeals()
{
    if (!kwqrybase->Active() || kwqrybase->IsEmpty() || Mode == 0)
        return;
    TKwDataSet* q = kwqrybase;
    const auto f = [q](const char* name) -> TKwField& { return q->FieldByName(QString::fromLatin1(name)); };
    TKwField &layer = f("l_layer_num"), &inserted = f("b_insert"), &caption = f("vc_layer_caption"),
             &identify = f("vc_identify_field"), &entrustNo = f("l_entrust_serial_no"), &code = f("vc_inter_code"),
             &report = f("vc_report_code"), &stockName = f("vc_stock_name"), &direction = f("c_entrust_direction"),
             &directionName = f("vc_entrustdir_name"), &fundName = f("vc_fund_name"), &assetName = f("vc_asset_name"),
             &avg = f("en_avg_dealprice"), &cost = f("en_cost_price"), &balance = f("en_deal_balance"),
             &amount = f("l_deal_amount");
    for (q->First(); !q->Eof(); q->Next()) {
        // Rows with b_insert set are heads written by WriteLayer, which gives them their key
        // itself.
        if (inserted.AsInteger() != 0)
            continue;
        q->Edit();
        // In mode 3 the key joins code and direction, so code "X" with directions "1" and "2"
        // makes the two groups "X|1" and "X|2".
        identify.SetValue(Mode == 1   ? entrustNo.AsString()
                          : Mode == 2 ? code.AsString()
                                      : code.AsString() + QLatin1Char('|') + direction.AsString());
        q->Post();
    }
    const auto layerCaption = [&](const QString& name, const QString& reportCode, const QString& directionText) {
        if (Mode == 2)
            return name + QLatin1Char('[') + reportCode + QLatin1Char(']');
        if (Mode == 3)
            return reportCode + QLatin1Char('[') + directionText + QLatin1Char(']');
        // An entrust head needs no caption because the tree shows its entrust number.
        return QString();
    };
    TGroupSummary summary(q, SummaryKinds(Mode));
    QString key, firstCode, firstReport;
    // A deal that needs no separate head becomes one itself: it moves to layer 1 and keeps its own
    // figures, and no row is inserted.
    const auto lone = [&](int row) {
        q->SetRecNo(row);
        q->Edit();
        layer.SetValue(1);
        caption.SetValue(layerCaption(stockName.AsString(), report.AsString(), directionName.AsString()));
        q->Post();
    };
    TLayerRowSteps steps;
    steps.Single = lone;
    steps.TopLevel = lone;
    steps.BeginRun = [&](const QString& group) {
        key = group;
        summary.Clear();
    };
    steps.Count = [&](int) {
        // Clear in BeginRun brings the count back to 0, so the codes of the group's first deal are
        // caught before it is added.
        if (summary.Count() == 0) {
            firstCode = code.AsString();
            firstReport = report.AsString();
        }
        summary.Add();
        return true;
    };
    steps.WriteLayer = [&](bool fresh) {
        if (fresh)
            q->Insert();
        else
            q->Edit();
        // Comes first, since the lines below read the summed balance and amount and the merged
        // direction from the record.
        summary.WriteTo();
        layer.SetValue(1);
        identify.SetValue(key);
        // Marks the row as made here and not a deal, which keeps it out of the key pass above.
        if (fresh)
            inserted.SetValue(1);
        // Set before the multiplier is looked up, which goes by the code in the record.
        if (Mode != 1) {
            code.SetValue(firstCode);
            report.SetValue(firstReport);
        }
        const QString fundId = summary.Text("l_fund_id"), assetId = summary.Text("l_asset_id");
        // A group over several funds gets a blank name; the same goes for the unit below.
        fundName.SetValue(Mixed(fundId) ? QString() : Caches.FundName(fundId.toInt()));
        if (AccountMode != 1)
            assetName.SetValue(Mixed(assetId) ? QString() : Caches.AssetName(assetId.toInt()));
        const double m = Caches.Multiplier(code.AsString());
        avg.SetValue(DivideOrDefault(balance.AsFloat(), amount.AsFloat() * m));
        // The clear balance is worked out afresh from the group's sums, and the cost is then
        // brought to a price as for a single deal.
        if (!Mixed(direction.AsString())) {
            CalcClearBalance(q, Caches);
            cost.SetValue(DivideOrDefault(cost.AsFloat(), m));
        } else {
            // Buys beside sells: no clear balance or cost price of the group.
            q->FieldByName(QStringLiteral("en_clear_balance")).SetValue(QVariant());
            cost.SetValue(QVariant());
        }
        caption.SetValue(layerCaption(stockName.AsString(), report.AsString(), directionName.AsString()));
        q->Post();
    };
    MakeLayerRows(identify, layer, inserted, steps);
}

void TfrmFutureRealDeal::kwtrqrybaseBeginBuildTree(TDBTreeNode* Root)
{
    if (!kwqrybase->Active() || kwqrybase->IsEmpty())
        return;
    // Columns and group rows are settled before the nodes are made; GroupDeals adds records, so
    // the loop must count them afterwards.
    ApplyModeColumns();
    GroupDeals();
    TKwDataSet* q = kwqrybase;
    const int layerIx = q->FieldByName(QStringLiteral("l_layer_num")).Index(),
              dealIx = q->FieldByName(QStringLiteral("l_realdeal_serial_no")).Index(),
              entrustIx = q->FieldByName(QStringLiteral("l_entrust_serial_no")).Index(),
              captionIx = q->FieldByName(QStringLiteral("vc_layer_caption")).Index();
    TjwTreeNode* head = nullptr;
    for (int row = 0; row < q->RecordCount(); ++row) {
        const auto text = [&](int ix) { return q->ValueAt(row, ix).toString(); };
        // Single deals make a flat list. The row index counts from 0 while the node is given the
        // record number, which counts from 1, hence row + 1.
        if (Mode == 0) {
            Root->AddStockNode(nullptr, text(dealIx), -1, row + 1);
            continue;
        }
        // A head stays current until the next layer 1 row, so this relies on each head standing
        // directly before its deals in the data set.
        if (q->ValueAt(row, layerIx).toInt() == 1)
            head = Root->AddStockNode(nullptr, Mode == 1 ? text(entrustIx) : text(captionIx), -1, row + 1);
        else
            Root->AddStockNode(head, text(dealIx), -1, row + 1);
    }
}

void TfrmFutureRealDeal::ApplyModeColumns()
{
    // Shows all columns that some mode hides before hiding those of the current one; otherwise
    // columns hidden by the previous mode would stay away.
    for (const char* name : {"min_deal_price", "max_deal_price", "vc_report_code", "vc_stock_name", "l_realdeal_serial_no",
                             "l_entrust_serial_no"})
        SetColumnShown(QString::fromLatin1(name), true, true);
    static const char* const titles[] = {"成交序号", "委托序号/成交序号", "证券代码/成交序号", "证券代码+委托方向"};
    kwtrqrybasetheLayerField->DisplayLabel = QString::fromUtf8(titles[qBound(0, Mode, 3)]);
    switch (Mode) {
    case 0:
        // The deal number already stands in the layer column, and lowest and highest only repeat
        // the price of the one deal.
        for (const char* name : {"l_realdeal_serial_no", "min_deal_price", "max_deal_price"})
            SetColumnShown(QString::fromLatin1(name), false, false);
        break;
    case 1:
        SetColumnShown(QStringLiteral("l_entrust_serial_no"), false, false);
        break;
    default:
        SetColumnShown(QStringLiteral("vc_report_code"), false, false);
        break;
    }
    // The layer column's title was changed on the field, not through the model, so views are told
    // to read the header again.
    if (dsbase)
        dsbase->headerDataChanged(Qt::Horizontal, 0, 0);
}

void TfrmFutureRealDeal::FinishLoading()
{
    Pager->Rebuild();
    ShowPageCount();
    ShowFooterRow(kwtrqrybase->Active() && !kwtrqrybase->IsEmpty());
    // Recorded only after a completed load, for LoadQuery to compare with the mode then wanted.
    LoadedMode = Mode;
}

void TfrmFutureRealDeal::ShowPageCount()
{
    // With no rows, which includes a failed fetch, the whole footer goes, and the pager with it.
    if (RowsOnPage <= 0) {
        pnlFooter->hide();
        return;
    }
    const int total = Pager->GetRecordCount();
    // Reads "200/450 (笔)" when the page holds part of the total and "37 (笔)" when it holds
    // everything.
    txtPageInfoCount->setText(RowsOnPage < total ? QString::number(RowsOnPage) + QLatin1Char('/') + QString::number(total) +
                                                       QStringLiteral(" (笔)")
                                                 : QString::number(RowsOnPage) + QStringLiteral(" (笔)"));
    txtPageInfoCount->adjustSize();
    // The text must be set and resized first; it then goes right of the pager's bar, with a wider
    // gap when there is more than one page.
    txtPageInfoCount->move(Pager->BarWidth() + (RowsOnPage < total ? 30 : 2), txtPageInfoCount->y());
    pnlFooter->show();
}

void TfrmFutureRealDeal::RestoreViewState()
{
    try {
        // The old place is put back only after a refresh of a tree loaded before. The row is found
        // by its key, and if it is gone only the expansion is restored.
        if (KeepView && LoadCounter > 0 && SaveDepth > 0 && kwtrqrybase->Active()) {
            RestoreTreeState();
            if (kwtrqrybase->Locate(KeyField, CurrentKey))
                RestoreGridPlace();
        } else {
            // Uses up the saved states so that none is left for a later load; the loop ends only
            // because RestoreTreeState lowers SaveDepth.
            while (SaveDepth > 0)
                RestoreTreeState();
            if (kwtrqrybase->Active() && !kwtrqrybase->IsEmpty())
                kwtrqrybase->FullCollapse(true);
        }
    } catch (const std::exception& e) {
        WriteTrace(QString::fromUtf8(e.what()));
    }
}

void TfrmFutureRealDeal::bcShowModelChange()
{
    // Text that is no number converts to 0 and is raised to 1, so an empty box means single deals.
    const int key = qBound(1, bcShowModel->GetValue().trimmed().toInt(), 4);
    Mode = key - 1;
    bcstckcdQuery->setVisible(key >= 3);
    // Before the first load the choice is only remembered; after it, the regrouped page is fetched
    // at once, because the order of the rows depends on the mode.
    if (LoadCounter > 0)
        StartQuery(false);
}

void TfrmFutureRealDeal::bcstckcdQueryValidate()
{
    if (!kwqrybase->Active() || kwqrybase->IsEmpty() || Busy)
        return;
    const QString code = bcstckcdQuery->GetInterCode().trimmed();
    if (code.isEmpty()) {
        // An empty code is reported only if a code was looked up earlier, so leaving the unused
        // box raises no message.
        if (!LocatedCode.isEmpty())
            ShowMessageBox(QStringLiteral("证券代码不存在."), QStringLiteral("提示"));
        return;
    }
    LocatedCode = code;
    kwtrqrybase->BeginUpdate();
    // Looks through the rows in the tree and runs no query, so a security on another page is not
    // found.
    kwtrqrybase->Locate(QStringLiteral("vc_inter_code"), code);
    kwtrqrybase->EndUpdate();
}

}  // namespace futures
