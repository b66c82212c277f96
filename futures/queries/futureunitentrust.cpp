/*
 * Shows an operator's futures entrusts in a tree grid, one page at a time, and sends withdrawals
 * for the marked ones. A new mode, page, status box or dialog choice leads to CountAndFetch, which
 * builds the conditions, counts, opens kwqrybase and completes its rows. FinishLoading then
 * reopens kwtrqrybase, whose build callback first inserts summary rows into kwqrybase and then
 * adds nodes pointing at its record numbers. A summary field whose rows differ holds -1, which the
 * column handlers turn into blank or "混合". Mode, Boxes and Tables steer all these steps, so they
 * must be settled before a load starts.
 */
#include "futures/queries/futureunitentrust.h"

#include "framework/data/common/fieldtext.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "futures/services/futurepublic.h"
#include "futures/services/futuresend.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace futures {

namespace {

// Compares text, so the same test serves string, integer and key columns.
bool Mixed(const QString& s)
{
    return s == QLatin1String("-1");
}

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

// The grid's columns after the tree column, then the row fields it does not show.
constexpr TDataGridColumn kColumns[] = {
    {.field = "l_batch_serial_no", .type = kI, .title = "委托批号"},
    {.field = "l_entrust_serial_no", .type = kI, .title = "委托序号"},
    {.field = "vc_operator_name", .type = kS, .title = "交易员姓名"},
    {.field = "vc_fund_name", .type = kS, .title = "账户"},
    {.field = "vc_asset_name", .type = kS, .title = "单元"},
    {.field = "l_date", .type = kS, .title = "发生日期"},
    {.field = "l_entrust_time", .type = kS, .title = "委托时间"},
    {.field = "vc_item_name", .type = kS, .title = "委托方式"},
    {.field = "vc_report_code", .type = kS, .title = "合约代码"},
    {.field = "vc_stock_name", .type = kS, .title = "合约名称"},
    {.field = "vc_entrustdir_name", .type = kS, .title = "委托方向"},
    {.field = "c_entrust_status_name", .type = kS, .title = "委托状态"},
    {.field = "c_price_type", .type = kS, .title = "价格类型"},
    {.field = "en_entrust_price", .type = kF, .title = "委托价格"},
    {.field = "l_entrust_amount", .type = kF, .title = "委托数量", .format = "#,##0"},
    {.field = "en_entrust_balance", .type = kF, .title = "委托金额", .format = "#,##0.00"},
    {.field = "en_deal_avg_price", .type = kF, .title = "成交均价"},
    {.field = "l_busin_amount", .type = kF, .title = "成交数量", .format = "#,##0"},
    {.field = "l_cancel_amount", .type = kF, .title = "撤单数量", .format = "#,##0"},
    {.field = "c_market_no", .type = kS, .title = "交易市场"},
    {.field = "vc_trade_currency_no", .type = kS, .title = "币种"},
    {.field = "vc_revoke_cause", .type = kS, .title = "说明"},
    // not shown
    {.field = "c_entrust_status", .type = kS, .title = "", .shown = false},
    {.field = "vc_inter_code", .type = kS, .title = "", .shown = false},
    {.field = "c_entrust_direction", .type = kS, .title = "", .shown = false},
    {.field = "l_operator_no", .type = kI, .title = "", .shown = false},
    {.field = "l_fund_id", .type = kI, .title = "", .shown = false},
    {.field = "l_asset_id", .type = kI, .title = "", .shown = false},
    {.field = "l_daily_instruction_no", .type = kI, .title = "", .shown = false},
    {.field = "l_report_serial_no", .type = kI, .title = "", .shown = false},
    {.field = "l_index_daily_modify", .type = kI, .title = "", .shown = false},
    {.field = "c_modify_status", .type = kS, .title = "", .shown = false},
    {.field = "c_launch_flag", .type = kS, .title = "", .shown = false},
    {.field = "vc_market_name", .type = kS, .title = "", .shown = false},
    {.field = "vc_trade_currency_name", .type = kS, .title = "", .shown = false},
    {.field = "en_price_interval", .type = kF, .title = "", .shown = false},
    {.field = "l_layer_num", .type = kI, .title = "", .shown = false},
    {.field = "b_insert", .type = kI, .title = "", .shown = false},
    {.field = "vc_layer_caption", .type = kS, .title = "", .shown = false},
    {.field = "vc_identify_field", .type = kS, .title = "", .shown = false},
};

// How a summary row gets its fields; the fourth list holds the amounts that the footer also
// totals. WriteLayer asks the summary for l_operator_no, vc_inter_code, vc_report_code and
// vc_entrustdir_name, so these must stay listed. The trader's name is not listed, and WriteLayer
// fills it itself.
const TSummaryKinds kSummary{
    {"l_operator_no", "l_date", "l_entrust_time"},
    {"vc_fund_name", "vc_asset_name", "vc_inter_code", "vc_report_code", "vc_stock_name", "vc_entrustdir_name",
     "c_entrust_direction", "c_entrust_status", "c_price_type", "c_market_no"},
    {"en_entrust_price", "en_deal_avg_price"},
    {"l_entrust_amount", "en_entrust_balance", "l_busin_amount", "l_cancel_amount"},
    {},
    {},
};

// Lone rows and summary rows share this form, so both read alike in the tree column. The result is
// stored in vc_layer_caption, the text CollectWithdrawItems later uses to find a group's node.
QString ContractCaption(const QString& ReportCode, const QString& DirectionName)
{
    return ReportCode + QLatin1Char('[') + DirectionName + QLatin1Char(']');
}

}  // namespace

TfrmFutureUnitEntrust::TfrmFutureUnitEntrust(QWidget* owner)
    : orders::TfrmUnitQueryBase(owner, 0, QStringLiteral("TfrmFutureUnitEntrust"))
{
    // The controls have to exist before FormCreate, which fills the mode picker, reads the boxes
    // and puts the pager into its panel.
    setupUi();
    FormCreate();
}

TfrmFutureUnitEntrust::~TfrmFutureUnitEntrust()
{
    try {
        // The boxes are saved only after a first show. Until then Boxes has not been loaded from
        // the saved layout, and writing it would replace the operator's stored choice. The
        // surrounding try keeps an exception from leaving the destructor, which would end the
        // program.
        if (Shown) {
            const auto write = [](const char* key, bool on) {
                WriteMainLayoutValue(QStringLiteral("UnitEntrustQuery"), QString::fromLatin1(key),
                                     on ? QStringLiteral("1") : QStringLiteral("0"));
            };
            write("UnitEntrustQueryCheck_UnComple", Boxes.UnComple);
            write("UnitEntrustQueryCheck_Finish", Boxes.Finish);
            write("UnitEntrustQueryCheck_WithDraw", Boxes.WithDraw);
            write("UnitEntrustQueryCheck_Waste", Boxes.Waste);
        }
    } catch (const std::exception& e) {
        WritePaneLog(QString::fromUtf8(e.what()));
    }
    SaveLayoutAndClose(QStringLiteral("UnitEntrustQuery"), QStringLiteral("保存布局出错:"));
    // Busy is cleared in the first pass, so at most one override cursor is taken back, and none
    // when no load was running.
    while (Busy && QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        Busy = false;
    }
}

void TfrmFutureUnitEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmFutureUnitEntrust"));
    SetCaption(QStringLiteral("委托查询"));
    btnShowModelLock->hide();
    btnLocat = new QToolButton(pnl1);
    btnLocat->setObjectName(QStringLiteral("btnLocat"));
    btnLocat->setText(QStringLiteral("定位"));
    if (auto* bar = static_cast<QBoxLayout*>(pnl1->layout()))
        bar->insertWidget(3, btnLocat);

    auto* footer = static_cast<QBoxLayout*>(pnlFooter->layout());
    lblCount = new QLabel(QStringLiteral("0 (笔)"), pnlFooter);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    pnlPager = new QWidget(pnlFooter);
    pnlPager->setObjectName(QStringLiteral("pnlPager"));
    txtPagerInfo = new QLabel(QStringLiteral("0 (笔)"), pnlPager);
    txtPagerInfo->setObjectName(QStringLiteral("txtPagerInfo"));
    pnlCheckBox = new QWidget(pnlFooter);
    pnlCheckBox->setObjectName(QStringLiteral("pnlCheckBox"));
    // The four boxes share one handler, which reads them together rather than by the box that
    // changed.
    AddStatusBoxes(pnlCheckBox, chkUnComple, chkwithdraw, chkWaste, chkfinish, [this] { ChkEntrustSelectClick(); });
    btnWithDrawSelected = new QToolButton(pnlFooter);
    btnWithDrawSelected->setObjectName(QStringLiteral("btnWithDrawSelected"));
    btnWithDrawSelected->setText(QStringLiteral("撤单"));
    footer->addWidget(lblCount);
    footer->addWidget(pnlPager, 1);
    footer->addWidget(pnlCheckBox);
    footer->addSpacing(5);
    footer->addWidget(btnWithDrawSelected);

    tmrHintControl = new QTimer(this);
    tmrHintControl->setObjectName(QStringLiteral("tmrHintControl"));
    // Starting a running single-shot timer begins its interval anew, so a hint shown again gets
    // its full time.
    tmrHintControl->setSingleShot(true);
    tmrHintControl->setInterval(60000);

    AddQueryColumns(kColumns, {"l_entrust_amount", "en_entrust_balance", "l_busin_amount", "l_cancel_amount"});
    // Runs while kwtrqrybase is being opened; the summary rows and the nodes both come from this
    // callback.
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) { kwtrqrybaseBeginBuildTree(root); });
    kwtrqrybase->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& type) {
        // Names are compared in upper case, so the case in which the tree passes a field name does
        // not matter.
        static const QStringList summed{u"L_ENTRUST_AMOUNT"_qs, u"EN_ENTRUST_BALANCE"_qs, u"L_BUSIN_AMOUNT"_qs,
                                        u"L_CANCEL_AMOUNT"_qs};
        if (summed.contains(name.toUpper()))
            type = gtSum;
    });

    const auto field = [this](const char* name) -> TjwTreeField& {
        return kwtrqrybase->FieldByName(QString::fromLatin1(name));
    };
    // A column that is missing yields an empty text, which the handlers below treat as "no value".
    const auto rowText = [this](int row, const char* name) {
        const TjwTreeField* f = kwtrqrybase->FindField(QString::fromLatin1(name));
        return f ? kwtrqrybase->TextAt(row, f->Index) : QString();
    };
    // A group's differing values show blank, or "混合" for market, currency and price type.
    for (const char* name : {"l_entrust_serial_no", "l_batch_serial_no", "l_operator_no", "vc_report_code", "vc_stock_name",
                             "vc_entrustdir_name", "c_entrust_status", "vc_fund_name", "vc_asset_name"})
        field(name).OnGetText = [](int, const QString& own) { return Mixed(own) ? QString() : own; };
    // The trader's number is checked as well as the name: once the numbers in a group differ, one
    // trader's name must not stand for all.
    field("vc_operator_name").OnGetText = [rowText](int row, const QString& own) {
        return Mixed(own) || Mixed(rowText(row, "l_operator_no")) ? QString() : own;
    };
    field("c_entrust_status_name").OnGetText = [](int, const QString& own) {
        if (Mixed(own))
            return QString();
        // Two states share one caption in the display only. Withdrawal goes by the code in
        // c_entrust_status, so it still tells them apart.
        return own == u"待报" || own == u"正报" ? QStringLiteral("未报") : own;
    };
    for (const char* name : {"en_entrust_price", "en_deal_avg_price"})
        field(name).OnGetText = [this, rowText, dealt = qstrcmp(name, "en_deal_avg_price") == 0](int row,
                                                                                                 const QString& own) {
            const double v = QString(own).remove(QLatin1Char(',')).toDouble();
            // The -1 of a mixed group arrives here as a number, possibly formatted, so it is
            // compared as a float instead of through Mixed.
            if (own.isEmpty() || FloatEqual(v, -1) || kwtrqrybase->IsEmpty())
                return QString();
            // Nothing dealt: no average price, rather than a zero one.
            if (dealt && AvgDealPriceText(QString::number(v)).isEmpty())
                return QString();
            // The decimals follow the price interval of the row itself, since contracts on one
            // page can have different ticks.
            return FormatPriceByTick(v, rowText(row, "en_price_interval").remove(QLatin1Char(',')).toDouble());
        };
    field("c_market_no").OnGetText = [this](int, const QString& own) {
        if (Mixed(own))
            return QStringLiteral("混合");
        // A market the caches do not know is shown by its code rather than as blank.
        const QString name = Caches.MarketName(own);
        return name.isEmpty() ? own : name;
    };
    field("vc_trade_currency_no").OnGetText = [this](int, const QString& own) {
        if (Mixed(own))
            return QStringLiteral("混合");
        const QString name = Caches.CurrencyName(own);
        return name.isEmpty() ? own : name;
    };
    field("c_price_type").OnGetText = [rowText](int row, const QString& own) {
        if (Mixed(own))
            return QStringLiteral("混合");
        const QString market = rowText(row, "c_market_no"), direction = rowText(row, "c_entrust_direction");
        // A group over several markets or directions names its one price type by any of them.
        const auto either = [](const QString& value, QStringList all) {
            return Mixed(value) || value.isEmpty() ? all : QStringList{value};
        };
        TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
        // The first pair that yields a name wins, with the market in the outer loop. A single
        // market and direction ask once; a mixed market with one direction asks up to 4 times, and
        // with both mixed up to 16 times.
        for (const QString& m : either(market, {u"7"_qs, u"3"_qs, u"4"_qs, u"9"_qs}))
            for (const QString& d : either(direction, {u"V"_qs, u"X"_qs, u"Y"_qs, u"W"_qs}))
                if (const REntrustPriceType* t = details->GetPriceType(m, d, own); t && t->Name)
                    return GbkDecode(QByteArrayView(t->Name));
        // No pair knew the type, so the stored code itself is shown.
        return own;
    };
    field("l_date").OnGetText = [](int, const QString& own) {
        // A stored 0 stands for "no date" and shows blank instead of being formatted; the time
        // below is handled the same way.
        return own.isEmpty() || Mixed(own) || own == QLatin1String("0") ? QString() : FormatIntDateText(own);
    };
    field("l_entrust_time").OnGetText = [](int, const QString& own) {
        return own.isEmpty() || Mixed(own) || own == QLatin1String("0") ? QString() : FormatIntTimeText(own);
    };

    DBGridEh1->setItemDelegate(new orders::TDetailPaneDelegate(this));
    // eventFilter needs both objects: tooltip events reach the viewport, cursor keys reach the
    // grid itself.
    DBGridEh1->viewport()->installEventFilter(this);
    DBGridEh1->viewport()->setMouseTracking(true);
    DBGridEh1->installEventFilter(this);

    // The tree's totals of the summed columns under the grid, right-aligned.
    AddFooterStrip([this](int logical) {
        // Section 0 is the tree column and has no total. The state checks come first because the
        // strip can ask for a text while the tree is closed, as it is between two loads.
        if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty() || logical <= 0 || logical >= kwtrqrybase->FieldCount())
            return QString();
        TjwTreeField& f = kwtrqrybase->Fields(logical);
        const TColumnFooter footer = TDBGridEhFeatures::Of(DBGridEh1)->ColumnFooter(f.FieldName);
        if (footer.ValueType != TFooterValueType::fvtSum)
            return QString();
        // The node text may carry thousands separators, which must go before it is read as a
        // number and formatted with the column's own mask.
        return FormatFloatMask(QString(kwtrqrybase->GetNodeFieldText(&f)).remove(QLatin1Char(',')).toDouble(),
                               footer.DisplayFormat);
    });
    // The strip added above already carries the totals, so the grid itself gets no footer rows.
    TDBGridEhFeatures::Of(DBGridEh1)->FooterRowCount = 0;

    connect(btnWithDrawSelected, &QToolButton::clicked, this, [this] { btnWithDrawSelectedClick(); });
    connect(btnLocat, &QToolButton::clicked, this, [this] { btnLocatClick(); });
    // The explanation's hint stays for a minute at most.
    connect(tmrHintControl, &QTimer::timeout, this, [] { QToolTip::hideText(); });
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        const TjwTreeField* f = kwtrqrybase->FindField(QStringLiteral("vc_revoke_cause"));
        if (f && i.column() == f->Index)
            DescriptionDoubleClick();
    });
    bcShowModel->OnChange = [this](QObject*) { bcShowModelChange(); };
    bcstckcdQuery->OnValidate = [this](QWidget*, bool&) { bcstckcdQueryValidate(); };
}

void TfrmFutureUnitEntrust::FormCreate()
{
    MinLoadInterval = 2000;
    ToolBar1->hide();
    Caches = TFtrQueryCaches::FromMemStore();
    // Held as a function, so that the width can be supplied from elsewhere. Without a screen it
    // gives 0, which does not match the narrow-screen test in FormShow.
    ScreenWidth = [this] { return screen() ? screen()->geometry().width() : 0; };
    bcShowModel->SetItems(
        {QStringLiteral("1|委托单笔"), QStringLiteral("2|委托合笔"), QStringLiteral("3|证券代码+委托方向")});
    // Picker key 1 corresponds to Mode 0. If setting the value raises OnChange, bcShowModelChange
    // starts a query only once LoadCounter is above 0.
    bcShowModel->SetValue(QStringLiteral("1"));
    Mode = 0;
    ReadBoxes();
    pnlPager->hide();
    KeepTreeState = false;
    HideQueryColumns(kColumns);
    // Every load and FormShow use the pager, so it has to be made here. A page change it reports
    // during creation is ignored, because Shown is still false.
    CreatePager(pnlPager, [this] { PagerPageChanged(); });
}

void TfrmFutureUnitEntrust::FormShow()
{
    if (!Shown) {
        // Any stored text other than "1" counts as unchecked. With nothing stored, the fallbacks
        // leave only UnComple checked, so the first query asks for the status codes 1,2,3,4,6,a.
        const auto box = [](const char* key, const char* fallback) {
            QString value;
            ReadMainLayoutValue(QStringLiteral("UnitEntrustQuery"), QString::fromLatin1(key), QString::fromLatin1(fallback),
                                value);
            return value.trimmed() == QLatin1String("1");
        };
        Boxes.UnComple = box("UnitEntrustQueryCheck_UnComple", "1");
        Boxes.Finish = box("UnitEntrustQueryCheck_Finish", "0");
        Boxes.WithDraw = box("UnitEntrustQueryCheck_WithDraw", "0");
        Boxes.Waste = box("UnitEntrustQueryCheck_Waste", "0");
        SetBoxes();
        Pager->Rebuild();
        pnlPager->hide();
    }
    orders::TfrmMainDetailBase::FormShow();
    RestoreQueryLayout(QStringLiteral("UnitEntrustQuery"), QStringLiteral("恢复布局出错:"));
    // Comes after the layout is restored, because a saved layout could otherwise bring the unit
    // column back for account mode 1.
    SetColumnShown(QStringLiteral("vc_asset_name"), AccountMode != 1, AccountMode != 1);
    // Done on the first show only: the widths are taken from the current ones, so repeating it
    // would shrink both pickers again each time.
    if (!Shown && ScreenWidth && ScreenWidth() == 1024) {
        bcShowModel->setFixedWidth(bcShowModel->width() - 20);
        bcstckcdQuery->setFixedWidth(bcstckcdQuery->width() - 40);
    }
    btnLocat->hide();
    // Set last, because the first-show branches above test it. From here on, page changes and box
    // clicks may start loads.
    Shown = true;
}

void TfrmFutureUnitEntrust::ReadBoxes()
{
    Boxes.UnComple = chkUnComple->isChecked();
    Boxes.Finish = chkfinish->isChecked();
    Boxes.WithDraw = chkwithdraw->isChecked();
    Boxes.Waste = chkWaste->isChecked();
}

void TfrmFutureUnitEntrust::SetBoxes()
{
    // While the flag is up ChkEntrustSelectClick returns at once. Otherwise the first box to
    // change could make it read back the other three before they are set, overwriting Boxes, and
    // start a query as well.
    settingBoxes_ = true;
    chkUnComple->setChecked(Boxes.UnComple);
    chkfinish->setChecked(Boxes.Finish);
    chkwithdraw->setChecked(Boxes.WithDraw);
    chkWaste->setChecked(Boxes.Waste);
    settingBoxes_ = false;
}

orders::TfrmSearchFormBase* TfrmFutureUnitEntrust::SearchDialog()
{
    // CountAndFetch takes a set SearchForm as the sign that dialog conditions exist.
    return MadeSearchDialog(SearchForm, QStringLiteral("委托查询条件明细设置"));
}

void TfrmFutureUnitEntrust::LoadQuery(bool FromDialog)
{
    // New conditions or another mode order and count the rows differently, so the old page number
    // means nothing any more. LoadedMode is the mode of the last load whose tree was built, not of
    // the last one asked for.
    if (FromDialog || Mode != LoadedMode)
        Pager->Info().CurrentPage = 1;
    // A plain refresh returns to the open groups and the current row; a query from the dialog
    // starts with a collapsed tree.
    KeepTreeState = !FromDialog;
    CountAndFetch();
}

void TfrmFutureUnitEntrust::PagerPageChanged()
{
    // The refresh limit applies from the second load on; the first one is let through whatever
    // CanRefreshNow says.
    if (!Shown || Busy || (LoadCounter > 0 && !CanRefreshNow()))
        return;
    // Another page holds other rows, so the old tree state has nothing to match.
    KeepTreeState = false;
    CountAndFetch();
}

void TfrmFutureUnitEntrust::ChkEntrustSelectClick()
{
    if (settingBoxes_)
        return;
    if (Busy || (LoadCounter > 0 && !CanRefreshNow())) {
        // Refused: the boxes show what the rows were loaded with.
        SetBoxes();
        return;
    }
    ReadBoxes();
    // Before the first show the new choice is kept in Boxes but nothing is loaded.
    if (!Shown)
        return;
    // Other statuses change the number of rows, and the old page might lie beyond the new end.
    Pager->Info().CurrentPage = 1;
    KeepTreeState = false;
    CountAndFetch();
}

void TfrmFutureUnitEntrust::CountAndFetch()
{
    // BeginLoad is paired with the EndLoad in FinishLoading. Exceptions are caught in between and
    // only remembered, so a failed query also reaches the end of the load.
    BeginLoad(KeepTreeState);
    QString failure;
    try {
        TFtrEntrustChoices choices;
        if (SearchForm)
            choices = SearchForm->FtrChoices();
        // The previous tables are passed in because a range that fits neither side keeps them.
        // Without a dialog the empty dates are not looked at and the day tables are used.
        Tables = ChooseFtrQueryTables(SearchForm != nullptr, choices.Begin, choices.End, Today(), Tables);
        // Both datasets must read from the same side, day or history, or the total would not
        // belong to the rows.
        kwqrybase->SetQueryHis(Tables.History);
        kwqryPager->SetQueryHis(Tables.History);
        QString items;
        BuildFtrEntrustConditions(choices, Boxes, CondList, items);
        const QString op = OperatorNumberText();
        Pager->SetRecordCount(FetchCount(QStringLiteral("FtrUnitEnt_GetTotalCount"),
                                         FtrEntrustCountCondition(op, Tables.Entrust(), items, CondList),
                                         QStringLiteral("entrust_count"), QString()));
        // Read after the count is set, so the page the pager then stands on is the one fetched. A
        // page below 1 would make the bounds ask for no rows at all.
        const int page = qMax(1, Pager->Info().CurrentPage);
        // The tree goes first, as its nodes refer to records of kwqrybase.
        kwtrqrybase->Close();
        kwqrybase->Close();
        kwqrybase->SetSQL(QStringList());
        kwqrybase->SetQueryName(QStringLiteral("FtrUnitEnt_GetDataByPage"));
        kwqrybase->SetQueryCondition(
            FtrEntrustPageCondition(op, Tables.Entrust(), items, page, kPageSize, CondList, FtrEntrustOrderClause(Mode)));
        kwqrybase->Open();
        CompleteRows();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        WritePaneLog(failure);
    }
    FinishLoading();
    // The message waits until the load has ended, so the window is no longer marked as loading
    // while the box is open.
    if (!failure.isEmpty())
        ShowMessageBox(failure, QStringLiteral("提示"));
}

// Fills in the names and figures looked up from the caches. It has to run before the tree is
// built, since the captions and summary rows take the contract code, direction name and amounts
// from these fields.
void TfrmFutureUnitEntrust::CompleteRows()
{
    TKwDataSet* q = kwqrybase;
    const auto f = [q](const char* name) -> TKwField& { return q->FieldByName(QString::fromLatin1(name)); };
    TKwField &layer = f("l_layer_num"), &fund = f("l_fund_id"), &fundName = f("vc_fund_name"), &asset = f("l_asset_id"),
             &assetName = f("vc_asset_name"), &market = f("c_market_no"), &marketName = f("vc_market_name"),
             &direction = f("c_entrust_direction"), &directionName = f("vc_entrustdir_name"), &code = f("vc_inter_code"),
             &report = f("vc_report_code"), &stockName = f("vc_stock_name"), &status = f("c_entrust_status"),
             &statusName = f("c_entrust_status_name"), &currency = f("vc_trade_currency_no"),
             &currencyName = f("vc_trade_currency_name"), &op = f("l_operator_no"), &opName = f("vc_operator_name"),
             &price = f("en_entrust_price"), &amount = f("l_entrust_amount"), &balance = f("en_entrust_balance"),
             &avg = f("en_deal_avg_price"), &tick = f("en_price_interval");
    for (q->First(); !q->Eof(); q->Next()) {
        q->Edit();
        // Rows start as details; GroupEntrusts raises those that stand alone to layer 1.
        layer.SetValue(2);
        fundName.SetValue(Caches.FundName(int(fund.AsInteger())));
        assetName.SetValue(Caches.AssetName(int(asset.AsInteger())));
        directionName.SetValue(Caches.DirectionName(market.AsString(), direction.AsString()));
        marketName.SetValue(Caches.MarketName(market.AsString()));
        QString reportCode, name, stockMarket, tradeCurrency;
        // For a contract the caches do not know, the code, name and currency keep what the query
        // delivered.
        if (Caches.Security(code.AsString(), reportCode, name, stockMarket, tradeCurrency)) {
            report.SetValue(reportCode);
            stockName.SetValue(name);
            currency.SetValue(tradeCurrency);
            currencyName.SetValue(Caches.CurrencyName(tradeCurrency));
        }
        statusName.SetValue(orders::GetEntrustStatusName(status.AsString()));
        opName.SetValue(Caches.OperatorName(int(op.AsInteger())));
        // Price and amount alone leave out the contract's size, while the fetched average includes
        // it. With price 3500, amount 2 and multiplier 10 the balance becomes 70000, and a fetched
        // average of 35000 becomes 3500. A multiplier of 0 means none is known, and both fields
        // stay as fetched.
        if (const double m = Caches.Multiplier(code.AsString()); m != 0) {
            balance.SetValue(price.AsFloat() * amount.AsFloat() * m);
            avg.SetValue(DivideOrDefault(avg.AsFloat(), m));
        }
        tick.SetValue(Caches.Tick(code.AsString()));
        q->Post();
    }
}

void TfrmFutureUnitEntrust::FinishLoading()
{
    try {
        // Stays 0 when the query could not be opened; otherwise the tree build counts the rows
        // anew.
        ShownCount = 0;
        kwtrqrybase->Close();
        if (kwqrybase->Active())
            kwtrqrybase->Open();
        Pager->Rebuild();
        // Has to follow the opening of the tree, because ShownCount is counted during the build.
        ShowPageCount();
        ShowFooterRow(kwtrqrybase->Active() && !kwtrqrybase->IsEmpty());
        // Reached only when the build went through, so after a failure LoadQuery still sees a
        // changed mode and returns to page 1.
        LoadedMode = Mode;
    } catch (const std::exception& e) {
        WritePaneLog(QStringLiteral("构建树时出错,") + QString::fromUtf8(e.what()));
    }
    // Outside the try, so that an error in building the tree also ends the load.
    EndLoad(false);
    // The mode's tree title and the page's captions whole, as the view was kept.
    WidenColumnsToFit(DBGridEh1);
    // Entrusts of earlier days are history: nothing to withdraw.
    btnWithDrawSelected->setEnabled(!Tables.History);
    btnWithDrawSelected->setStyleSheet(Tables.History ? QStringLiteral("color: silver;") : QString());
}

void TfrmFutureUnitEntrust::ShowPageCount()
{
    const int total = Pager->GetRecordCount();
    // ShownCount covers this page after the status filter, the total covers all pages. 100 shown
    // of 250 gives "100/250 (笔)" beside the pager; 40 of 40 gives the plain count. Rows hidden by
    // their status also bring up the pager, as with 38 of 40.
    if (ShownCount < total) {
        lblCount->hide();
        pnlPager->show();
        txtPagerInfo->setText(QString::number(ShownCount) + QLatin1Char('/') + QString::number(total) +
                              QStringLiteral(" (笔)"));
        txtPagerInfo->adjustSize();
        txtPagerInfo->move(Pager->BarWidth() + 30, qMax(0, (pnlPager->height() - txtPagerInfo->height()) / 2));
    } else {
        pnlPager->hide();
        lblCount->setText(QString::number(ShownCount) + QStringLiteral(" (笔)"));
        lblCount->show();
        txtPagerInfo->move(Pager->BarWidth() + 2, txtPagerInfo->y());
    }
}

void TfrmFutureUnitEntrust::RestoreViewState()
{
    try {
        // Going back needs a wish to keep the state, an earlier load, a saved state and an open
        // tree. If the current key is no longer among the new rows, the first row becomes current.
        if (KeepTreeState && LoadCounter > 0 && SaveDepth > 0 && kwtrqrybase->Active()) {
            RestoreTreeState();
            if (kwtrqrybase->Locate(KeyField, CurrentKey))
                RestoreGridPlace();
            else
                kwtrqrybase->First();
        } else {
            // Saved states that will not be used are still taken off one by one, so that none is
            // left to be matched with a later load.
            while (SaveDepth > 0)
                RestoreTreeState();
            if (kwtrqrybase->Active() && !kwtrqrybase->IsEmpty())
                kwtrqrybase->FullCollapse(true);
        }
    } catch (const std::exception& e) {
        WritePaneLog(QStringLiteral("数据标签定位出错") + QString::fromUtf8(e.what()));
        if (kwtrqrybase->Active())
            kwtrqrybase->First();
    }
}

// Turns the page's flat rows into groups by batch (Mode 1) or by contract and direction (Mode 3),
// writing the summary rows into kwqrybase itself. MakeLayerRows walks the rows and calls the steps
// set up here. Groups are formed from the loaded page, so one that runs over a page border is
// summed on each side separately.
void TfrmFutureUnitEntrust::GroupEntrusts()
{
    if (!kwqrybase->Active() || kwqrybase->IsEmpty() || (Mode != 1 && Mode != 3))
        return;
    TKwDataSet* q = kwqrybase;
    const auto f = [q](const char* name) -> TKwField& { return q->FieldByName(QString::fromLatin1(name)); };
    TKwField &layer = f("l_layer_num"), &inserted = f("b_insert"), &caption = f("vc_layer_caption"),
             &identify = f("vc_identify_field"), &entrustNo = f("l_entrust_serial_no"), &batch = f("l_batch_serial_no"),
             &code = f("vc_inter_code"), &report = f("vc_report_code"), &direction = f("c_entrust_direction"),
             &directionName = f("vc_entrustdir_name"), &status = f("c_entrust_status"), &opName = f("vc_operator_name");
    // MakeLayerRows groups by a single field, so contract and direction are first joined into one
    // key. Mode 1 needs no such step because the batch number is already a field.
    if (Mode == 3)
        for (q->First(); !q->Eof(); q->Next()) {
            // Summary rows may already be present from an earlier build of the same data; they got
            // their key when they were written.
            if (inserted.AsInteger() != 0)
                continue;
            q->Edit();
            identify.SetValue(code.AsString() + QLatin1Char('|') + direction.AsString());
            q->Post();
        }
    TGroupSummary summary(q, kSummary);
    QString key, firstOperatorName, firstDirection, firstDirectionName;
    // For a row that stands at the top by itself: it moves to layer 1 with a caption of its own
    // and gets no summary row.
    const auto lone = [&](int row) {
        q->SetRecNo(row);
        q->Edit();
        layer.SetValue(1);
        caption.SetValue(Mode == 1 ? entrustNo.AsString() : ContractCaption(report.AsString(), directionName.AsString()));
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
        // A row hidden by its status returns false before it is added, so the sums match the rows
        // seen under the summary.
        if (!RowShown(status.AsString()))
            return false;
        // Remembers the texts of the first counted row, which WriteLayer puts into the summary
        // row.
        if (summary.Count() == 0) {
            firstOperatorName = opName.AsString();
            firstDirection = direction.AsString();
            firstDirectionName = directionName.AsString();
        }
        summary.Add();
        return true;
    };
    steps.WriteLayer = [&](bool fresh) {
        if (fresh)
            q->Insert();
        else
            q->Edit();
        // The summary writes its fields first because the lines after it overwrite some of them,
        // such as the contract code and the direction.
        summary.WriteTo();
        layer.SetValue(1);
        // The trader's name of the first row, none once the traders differ.
        opName.SetValue(Mixed(summary.Text("l_operator_no")) ? QStringLiteral("-1") : firstOperatorName);
        if (Mixed(summary.Text("vc_inter_code")))
            report.SetValue(QStringLiteral("-1"));
        if (fresh)
            inserted.SetValue(1);
        if (Mode == 1) {
            // A newly inserted row has no batch number of its own. It needs the group's, because
            // CollectWithdrawItems finds the group by it.
            batch.SetValue(key);
            caption.SetValue(key);
        } else {
            identify.SetValue(key);
            // Rows of a Mode 3 group share the direction, so the first one speaks for all. The
            // stored direction together with the contract has to give the group's key again when a
            // withdrawal looks for it.
            direction.SetValue(firstDirection);
            caption.SetValue(ContractCaption(summary.Text("vc_report_code"), summary.Text("vc_entrustdir_name")));
        }
        q->Post();
    };
    // Relies on rows of one key lying next to each other, as the mode's order clause delivers
    // them.
    MakeLayerRows(Mode == 1 ? batch : identify, layer, inserted, steps);
}

void TfrmFutureUnitEntrust::kwtrqrybaseBeginBuildTree(TDBTreeNode* Root)
{
    ShownCount = 0;
    if (!kwqrybase->Active() || kwqrybase->IsEmpty())
        return;
    ApplyModeColumns();
    // Inserts records and so shifts the ones behind; record numbers and RecordCount may be read
    // only after this call.
    GroupEntrusts();
    TKwDataSet* q = kwqrybase;
    const int layerIx = q->FieldByName(QStringLiteral("l_layer_num")).Index(),
              insertedIx = q->FieldByName(QStringLiteral("b_insert")).Index(),
              statusIx = q->FieldByName(QStringLiteral("c_entrust_status")).Index(),
              entrustIx = q->FieldByName(QStringLiteral("l_entrust_serial_no")).Index(),
              batchIx = q->FieldByName(QStringLiteral("l_batch_serial_no")).Index(),
              captionIx = q->FieldByName(QStringLiteral("vc_layer_caption")).Index();
    TjwTreeNode* head = nullptr;
    // ValueAt counts rows from 0 and is given the row directly, while nodes take the record number
    // counted from 1, hence row + 1. CollectWithdrawItems later uses that number to get back to
    // the record.
    for (int row = 0; row < q->RecordCount(); ++row) {
        const auto text = [&](int ix) { return q->ValueAt(row, ix).toString(); };
        const bool inserted = q->ValueAt(row, insertedIx).toInt() != 0;
        // Summary rows pass without the status test, since their status can be the -1 of a mixed
        // group.
        if (!inserted && !RowShown(text(statusIx)))
            continue;
        const int layer = q->ValueAt(row, layerIx).toInt();
        // A detail row goes under the last layer 1 node. In Mode 0, or before any such node
        // exists, it goes to the top level.
        if (Mode == 0 || layer != 2 || !head) {
            const QString caption = Mode == 0 ? text(entrustIx) : Mode == 1 ? text(batchIx) : text(captionIx);
            TjwTreeNode* node = Root->AddStockNode(nullptr, caption, -1, row + 1);
            if (layer == 1)
                head = node;
        } else {
            Root->AddStockNode(head, text(entrustIx), -1, row + 1);
        }
        // Summary rows are not entrusts: a batch of three rows with its summary makes four nodes
        // but counts as 3.
        if (!inserted)
            ++ShownCount;
    }
}

void TfrmFutureUnitEntrust::ApplyModeColumns()
{
    kwtrqrybasetheLayerField->DisplayLabel = Mode == 0   ? QStringLiteral("委托序号")
                                             : Mode == 1 ? QStringLiteral("委托批号/委托序号")
                                                         : QStringLiteral("证券代码+委托方向");
    // Hidden by one mode, a column stays hidden after a change: its place is the saved layout's.
    if (Mode == 0)
        SetColumnShown(QStringLiteral("l_entrust_serial_no"), false, false);
    else if (Mode == 1)
        SetColumnShown(QStringLiteral("l_batch_serial_no"), false, false);
    // The label was changed behind the model's back, so the header is told to read the title of
    // section 0 again.
    if (dsbase)
        dsbase->headerDataChanged(Qt::Horizontal, 0, 0);
}

void TfrmFutureUnitEntrust::bcShowModelChange()
{
    const int key = bcShowModel->GetValue().trimmed().toInt();
    // Picker keys 1, 2 and 3 become Mode 0, 1 and 3; Mode 2 does not occur in this window. A text
    // that is not a number converts to 0 and falls back to single entrusts.
    Mode = key == 2 ? 1 : key == 3 ? 3 : 0;
    bcstckcdQuery->setVisible(Mode != 1);
    btnLocat->hide();
    // Before the first load the mode is only remembered, and LoadQuery uses it later.
    if (LoadCounter > 0)
        StartQuery(false);
}

void TfrmFutureUnitEntrust::bcstckcdQueryValidate()
{
    if (!kwqrybase->Active() || kwqrybase->IsEmpty() || Busy)
        return;
    const QString code = bcstckcdQuery->GetInterCode().trimmed();
    if (code.isEmpty())
        return;
    LocatedCode = code;
    kwtrqrybase->BeginUpdate();
    // Searches the loaded page, not the whole result, so a contract on another page is not found.
    kwtrqrybase->Locate(QStringLiteral("vc_inter_code"), code);
    kwtrqrybase->EndUpdate();
    if (isVisible())
        DBGridEh1->setFocus();
}

void TfrmFutureUnitEntrust::btnLocatClick()
{
    bcstckcdQuery->ResetValidation();
    bcstckcdQueryValidate();
}

void TfrmFutureUnitEntrust::DescriptionDoubleClick()
{
    const TjwTreeField* f = kwtrqrybase->FindField(QStringLiteral("vc_revoke_cause"));
    if (!f || !kwtrqrybase->Active() || kwtrqrybase->IsEmpty())
        return;
    // RecNo counts from 1, TextAt from 0.
    const QString text = kwtrqrybase->TextAt(kwtrqrybase->RecNo() - 1, f->Index);
    const QFontMetrics fm(DBGridEh1->font());
    const int width = DBGridEh1->header()->sectionSize(f->Index);
    const int fitted = qMax(fm.horizontalAdvance(text) + 15, fm.horizontalAdvance(f->DisplayLabel) + 15);
    // Works as a toggle. With a text 300 wide and a title 60 wide the column grows to 315; a
    // second double click finds it at 315 and returns it to DescriptionWidth. An empty text goes
    // straight to that width.
    DBGridEh1->header()->resizeSection(f->Index, text.isEmpty() || width == fitted ? DescriptionWidth : fitted);
}

bool TfrmFutureUnitEntrust::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed: press and release go on to the grid, which moves the cursor in
    // between. The press therefore sees the marks before the move, the release the row reached.
    if (watched == DBGridEh1 && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        static const int keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        const int key = static_cast<QKeyEvent*>(event)->key();
        QItemSelectionModel* sel = DBGridEh1->selectionModel();
        if (sel && std::find(std::begin(keys), std::end(keys), key) != std::end(keys)) {
            // The cursor keys add the row they reach to the marked ones, which the move itself
            // would clear.
            if (event->type() == QEvent::KeyPress) {
                keyMarked_ = sel->selection();
            } else {
                sel->select(keyMarked_, QItemSelectionModel::Select);
                if (DBGridEh1->currentIndex().isValid())
                    sel->select(DBGridEh1->currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
        }
    }
    if (watched == DBGridEh1->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const TjwTreeField* f = kwtrqrybase->FindField(QStringLiteral("vc_revoke_cause"));
        // The event position is relative to the viewport, which is what indexAt expects; the hint
        // itself needs the global position.
        if (f && DBGridEh1->indexAt(help->pos()).column() == f->Index) {
            QToolTip::showText(help->globalPos(), QStringLiteral("双击显示全部说明"), DBGridEh1->viewport());
            tmrHintControl->start();
        } else {
            QToolTip::hideText();
        }
        // Ends tooltip handling here, so no other tooltip appears over the grid.
        return true;
    }
    return orders::TfrmUnitQueryBase::eventFilter(watched, event);
}

// Gathers the entrusts to withdraw in two passes: marked entrust rows are judged at once, marked
// summary rows are noted by key and then replaced by their group's rows. It moves the current
// record, may expand nodes and may mark the current row, which is why the caller wraps it in
// KeepingTreeState.
std::vector<orders::RWithdrawItem> TfrmFutureUnitEntrust::CollectWithdrawItems(QString& Refusal)
{
    std::vector<orders::RWithdrawItem> items;
    orders::TWithdrawRefusals refused;
    TKwDataSet* q = kwqrybase;
    const auto f = [q](const char* name) -> TKwField& { return q->FieldByName(QString::fromLatin1(name)); };
    TKwField &layer = f("l_layer_num"), &inserted = f("b_insert"), &status = f("c_entrust_status"),
             &entrustNo = f("l_entrust_serial_no"), &batch = f("l_batch_serial_no"), &code = f("vc_inter_code"),
             &direction = f("c_entrust_direction"), &market = f("c_market_no");
    // Must be put together exactly as in GroupEntrusts, as it is compared for a summary row and
    // its details alike. It reads whichever record is current.
    const auto groupKey = [&] {
        return Mode == 3 ? code.AsString() + QLatin1Char('|') + direction.AsString() : batch.AsString();
    };
    // An entrust can be reached twice, by its own mark and through its summary row, but must be
    // sent once.
    const auto listed = [&items](qint64 no) {
        return std::any_of(items.begin(), items.end(),
                           [no](const orders::RWithdrawItem& i) { return i.l_entrust_serial_no == no; });
    };
    // Decides on the current record, so SetRecNo has to come first. The status is tested before
    // the kind of security, and a refused entrust is noted under the first reason that applies.
    const auto judge = [&] {
        const QString s = status.AsString().trimmed();
        if (!orders::IsEntrustStatusOpen(s)) {
            refused.NoteStatus(s, entrustNo.AsString());
            return;
        }
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* stock = stocks->GetStock(code.AsString());
        if (!orders::IsStockAllowed(code.AsString(), QString())) {
            // The contract may be missing from the stock store, in which case an empty type is
            // noted.
            refused.NoteType(stock && stock->StockType ? QString::fromLatin1(stock->StockType) : QString(),
                             market.AsString());
            return;
        }
        if (!listed(entrustNo.AsInteger()))
            items.push_back(orders::ReadWithdrawItem(*q));
    };
    // The source rows of the marked tree rows; none marked: the current row.
    std::vector<int> rows;
    if (QItemSelectionModel* sel = DBGridEh1->selectionModel()) {
        if (!sel->hasSelection() && DBGridEh1->currentIndex().isValid())
            sel->select(DBGridEh1->currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // selectedRows gives positions among the rows on display, so they are resolved through the
        // visible nodes. Each node then leads to its record in kwqrybase.
        for (const QModelIndex& i : sel->selectedRows())
            if (TjwTreeNode* n = kwtrqrybase->GetRootNode()->GetVisibleNode(i.row()); n && n->RowData)
                rows.push_back(n->RowData->SourceRecNo);
    }
    if (rows.empty())
        if (TjwTreeNode* n = kwtrqrybase->GetCurrentNode(); n && n->RowData)
            rows.push_back(n->RowData->SourceRecNo);
    QStringList groups;
    for (int row : rows) {
        // Record numbers run from 1 to RecordCount; anything outside does not belong to the loaded
        // data.
        if (row < 1 || row > q->RecordCount())
            continue;
        q->SetRecNo(row);
        if (inserted.AsInteger() != 0) {
            if (!groups.contains(groupKey()))
                groups << groupKey();
        } else {
            judge();
        }
    }
    // A summary row stands for its group's rows after it.
    for (const QString& group : groups) {
        // 0 means "not found", which is possible because record numbers start at 1.
        int at = 0;
        for (int r = 1; r <= q->RecordCount() && at == 0; ++r) {
            q->SetRecNo(r);
            if (layer.AsInteger() == 1 && groupKey() == group)
                at = r;
        }
        if (at == 0)
            continue;
        q->SetRecNo(at);
        // Opens the group in the tree, so its entrusts are in view while the operator is asked to
        // confirm.
        if (kwtrqrybase->Locate(KeyField, q->FieldByName(QStringLiteral("vc_layer_caption")).AsString()))
            kwtrqrybase->SetExpanded(true);
        for (int r = at + 1; r <= q->RecordCount(); ++r) {
            q->SetRecNo(r);
            // The group ends at the first record with another key or at another summary row. With
            // the summary at record 5 and its entrusts at 6 to 8, the loop stops at 9.
            if (groupKey() != group || inserted.AsInteger() != 0)
                break;
            // Entrusts the status boxes hide are left out, so a summary row withdraws what is seen
            // under it.
            if (RowShown(status.AsString()) && !listed(entrustNo.AsInteger()))
                judge();
        }
    }
    // Reasons are handed back only when nothing is left to withdraw; with at least one item the
    // refused ones are passed over without a message.
    Refusal = items.empty() ? refused.Text() : QString();
    return items;
}

void TfrmFutureUnitEntrust::btnWithDrawSelectedClick()
{
    if (Busy || !DBGridEh1->isEnabled())
        return;
    // The disabled button normally prevents this case; the check here also covers a call that does
    // not come through the button.
    if (Tables.History) {
        ShowMessageBox(QStringLiteral("历史委托不允许撤销"), QStringLiteral("提示"));
        return;
    }
    if (!orders::IsTraderOperator()) {
        ShowMessageBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty()) {
        ShowMessageBox(QStringLiteral("请选择要撤销的委托。"), QStringLiteral("提示"));
        return;
    }
    QString refusal;
    std::vector<orders::RWithdrawItem> items;
    // The items are copied out of the dataset during this call, so they stay valid after the
    // wrapper has restored the view.
    KeepingTreeState([&] { items = CollectWithdrawItems(refusal); });
    if (items.empty()) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        return;
    }
    if (!orders::ConfirmWithdrawItems(items, AccountMode, QStringLiteral("委托撤单确认"), QStringLiteral("委托撤单确认"),
                                      AccountMode == 1 ? 605 : 675, 1))
        return;
    // The service reports the outcome itself; the grid is not reloaded.
    withdrawService_ = std::make_unique<TFutureWithdrawService>();
    // The service is held by a member and so lives on after this handler returns; the next
    // withdrawal replaces it.
    withdrawService_->Withdraw(&items, {}, this);
}

}  // namespace futures
