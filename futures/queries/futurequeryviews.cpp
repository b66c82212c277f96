/*
 * Builds the futures order and deal lists on top of the general orders views, in a full and a
 * compact form chosen by a lite flag. A root creates a grouped trunk and a detail leaf and links
 * them. The leaf copies its status check boxes into the request, lets its base class load the
 * rows, then adjusts columns, footer and texts; cell texts come from hooks set on the grid's
 * model. Stored check marks and layouts are read on show and written back in destructors. The
 * creator functions at the end configure the roots, and exported roots are remembered so that they
 * alone can be freed.
 */
#include "futures/queries/futurequeryviews.h"

#include "framework/data/common/fieldtext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "futures/holdings/futureholdings.h"
#include "futures/preentrust/frmfutureentrustmodify.h"
#include "futures/services/futureorderservices.h"
#include "futures/services/futureentrustdelegate.h"
#include "futures/services/futurepublic.h"
#include "futures/services/futuresend.h"
#include "orders/panes/glasshintwindow.h"
#include "orders/realdeal/realdealstoremanager.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <vector>

namespace futures {

// Looks up the trimmed code but hands an unknown one back exactly as it came, so the cell still
// shows something: " 3 " gives 已改, while "z" stays "z". The table is built once, on the first
// call. The leaf uses this for the c_modify_status cells and passes it on to ModifyLeafEntrusts.
QString GetEntrustModifyStatusName(const QString& Code)
{
    static const QHash<QString, QString> kNames{
        {QStringLiteral("1"), QStringLiteral("新建")},     {QStringLiteral("2"), QStringLiteral("正改")},
        {QStringLiteral("3"), QStringLiteral("已改")},     {QStringLiteral("4"), QStringLiteral("撤单失败")},
        {QStringLiteral("5"), QStringLiteral("内部已撤")}, {QStringLiteral("6"), QStringLiteral("下达失败")},
        {QStringLiteral("7"), QStringLiteral("新单已下")}, {QStringLiteral("8"), QStringLiteral("修改新建")},
        {QStringLiteral("9"), QStringLiteral("撤单已下")}, {QStringLiteral("a"), QStringLiteral("撤单废单")},
        {QStringLiteral("b"), QStringLiteral("撤单成功")}, {QStringLiteral("c"), QStringLiteral("新单废单")},
        {QStringLiteral("-1"), QStringLiteral("混合")}};
    return kNames.value(Code.trimmed(), Code);
}

// Estimates the height from the default row height, not from the real heights of the rows, so it
// fits grids whose rows share one size. With 10 rows of 20 pixels, a header of 24 and an Extra of
// 40 the need is 264: a grid 250 high gets the bar when needed, one exactly 264 high gets none. It
// has to run again whenever the row count or the grid height changes.
void ApplyRowsScrollBar(QTableView* Grid, int Rows, int Extra)
{
    const int needed = Rows * Grid->verticalHeader()->defaultSectionSize() + Grid->horizontalHeader()->height() + Extra;
    Grid->setVerticalScrollBarPolicy(needed > Grid->height() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

namespace {

// Returns the name in lower case, so callers must compare with lower-case literals. A column
// outside the field list, such as the -1 of an invalid index, gives an empty name that matches no
// field.
QString FieldOfColumn(TKwDataSet* Rows, int Column)
{
    return Column >= 0 && Column < Rows->FieldCount() ? Rows->Fields(Column).FieldName().toLower() : QString();
}

}  // namespace

// ---- trunk ---------------------------------------------------------------------------------

TfrmFutureEntrustViewTrunk::TfrmFutureEntrustViewTrunk(QWidget* root, bool Lite)
    : orders::TfrmEntrustViewTrunk(root, nullptr), lite_(Lite)
{
    // The object name doubles as the layout key, which gives the compact and the full trunk a key
    // each.
    setObjectName(Lite ? QStringLiteral("frmFutureEntrustViewTrunkLite") : QStringLiteral("frmFutureEntrustViewTrunk"));
    SetLayoutKey(objectName());
    SetColumns(EntrustGroupColumns());
    ApplyColumns();
    grdMain->setItemDelegate(new TFutureEntrustDelegate(grdMain, cdsMain, "en_busin_amount", kAllCode));
    // "汇总维度" beside the list
    pnlHeader->show();
    auto* header = new QHBoxLayout(pnlHeader);
    header->setContentsMargins(4, 2, 4, 2);
    btnGroupType = new QPushButton(QStringLiteral("汇总维度"), pnlHeader);
    btnGroupType->setObjectName(QStringLiteral("btnGroupType"));
    header->addWidget(btnGroupType);
    header->addStretch(1);
    pmGroupType = new QMenu(this);
    pmGroupType->setObjectName(QStringLiteral("pmGroupType"));
    actGroupType_Combi = pmGroupType->addAction(QStringLiteral("委托合笔"));
    actGroupType_Combi->setObjectName(QStringLiteral("actGroupType_Combi"));
    actGroupType_ICED = pmGroupType->addAction(QStringLiteral("证券代码+委托方向"));
    actGroupType_ICED->setObjectName(QStringLiteral("actGroupType_ICED"));
    // QMenu::popup takes screen coordinates, so the button's corner is mapped to global first.
    connect(btnGroupType, &QPushButton::clicked, this,
            [this] { pmGroupType->popup(btnGroupType->mapToGlobal(btnGroupType->rect().topRight())); });
    connect(actGroupType_Combi, &QAction::triggered, this, [this] { ChangeGroupKind(1); });
    connect(actGroupType_ICED, &QAction::triggered, this, [this] { ChangeGroupKind(0); });
    if (auto* m = ModelOf(cdsMain)) {
        // Reset, insert and remove are the signals by which the row count changes. A closed data
        // set counts as zero rows, so RecordCount is not asked of it.
        const auto bar = [this] { ApplyRowsScrollBar(grdMain, cdsMain->Active() ? cdsMain->RecordCount() : 0, 0); };
        connect(m, &QAbstractItemModel::modelReset, this, bar);
        connect(m, &QAbstractItemModel::rowsInserted, this, bar);
        connect(m, &QAbstractItemModel::rowsRemoved, this, bar);
    }
    // The hook decides what a cell displays without touching the stored value. An empty QString
    // blanks the cell, while std::nullopt leaves the text to the column's own format.
    if (auto* m = ModelOf(cdsMain))
        m->Text = [this](int row, const QString& field, const QString& value) -> std::optional<QString> {
            // A group with nothing dealt has no average price.
            if (IsField(field, "EN_DEAL_AVG_PRICE")) {
                if (AvgDealPriceText(value).isEmpty())
                    return QString();
                return std::nullopt;
            }
            if (!IsField(field, "EN_TOTALDEAL_RATIO"))
                return std::nullopt;
            // The row that carries kAllCode shows no deal ratio; the other rows pass their own
            // dealt amount along with the ratio to DealRatioText.
            const int code = cdsMain->FieldByName(QStringLiteral("vc_inter_code")).Index();
            if (cdsMain->TextAt(row, code) == QLatin1String(kAllCode))
                return QString();
            const int busin = cdsMain->FieldByName(QStringLiteral("en_busin_amount")).Index();
            return DealRatioText(value.toDouble(), cdsMain->ValueAt(row, busin).toDouble());
        };
}

// View mode 5, which Configure sets for the order roots, makes the leaf list everything whatever
// the base class would answer. In other modes the base class decides.
bool TfrmFutureEntrustViewTrunk::LeafListsAll() const
{
    return ViewMode() == 5 || orders::TfrmEntrustViewTrunk::LeafListsAll();
}

// Switches the grouping between 0 (code and direction) and 1 (combined orders). The kind is held
// in three places, the trunk request and two fields of the leaf request, and they must move
// together, or the leaf would look for its rows by another key than the trunk groups by.
void TfrmFutureEntrustViewTrunk::ChangeGroupKind(int Kind)
{
    if (Kind == Request().GroupKind || Loading())
        return;
    // Kept for the case that StartLoad refuses: the new kind has to be in the requests before the
    // load starts, so a refusal puts this one value back into all three fields. The early return
    // above also means the kind is not changed under a running load.
    const quint8 before = Request().GroupKind;
    Request().GroupKind = LeafRequest().GroupKind = LeafRequest().LeafKeyKind = quint8(Kind);
    Pager()->SetCurrentPage(1);
    if (!StartLoad())
        Request().GroupKind = LeafRequest().GroupKind = LeafRequest().LeafKeyKind = before;
}

void TfrmFutureEntrustViewTrunk::PanesChanged(bool TrunkVisible, bool LeafVisible)
{
    // The base class goes first, and the column visibility below is then set on top of whatever it
    // did to the panes.
    orders::TfrmEntrustViewTrunk::PanesChanged(TrunkVisible, LeafVisible);
    // beside the trunk the leaf leaves out what its trunk row says (the compact trunk never)
    auto* leaf = qobject_cast<orders::TfrmEntrustViewLeaf*>(LeafView());
    if (!leaf)
        return;
    QHeaderView* header = leaf->grdMain->horizontalHeader();
    // Nothing is changed while the leaf is hidden. With both panes visible the full form hides the
    // three columns; with the leaf alone, or in the compact form, the flag works out as false and
    // they are shown.
    for (const char* f : {"vc_report_code", "vc_stock_name", "vc_entrust_direction_name"})
        if (const int c = leaf->ColumnOf(QLatin1String(f)); c >= 0 && LeafVisible)
            header->setSectionHidden(c, TrunkVisible && !lite_);
}

// A new height can change whether the rows fit although no row was added or removed, so none of
// the model signals connected in the constructor would bring the scroll bar up to date.
void TfrmFutureEntrustViewTrunk::resizeEvent(QResizeEvent* Event)
{
    orders::TfrmEntrustViewTrunk::resizeEvent(Event);
    ApplyRowsScrollBar(grdMain, cdsMain->Active() ? cdsMain->RecordCount() : 0, 0);
}

// ---- leaf ----------------------------------------------------------------------------------

TfrmFutureEntrustViewLeaf::TfrmFutureEntrustViewLeaf(QWidget* root, bool Lite)
    : orders::TfrmEntrustViewLeaf(root, nullptr), lite_(Lite)
{
    setObjectName(Lite ? QStringLiteral("frmFutureEntrustViewLeafLite") : QStringLiteral("frmFutureEntrustViewLeaf"));
    SetCaption(QStringLiteral("期货委托查询_Leaf"));
    // The compact leaf has a key that differs from its object name, so renaming the object would
    // not move its stored settings. LoadStatusChecks and SaveStatusChecks use the same key through
    // LayoutKey().
    SetLayoutKey(Lite ? QStringLiteral("FutureEntrustQueryLeaf") : objectName());
    // the desks' journeys and hosts find the list by its old name
    grdMain->setObjectName(QStringLiteral("dbgEntrust"));
    Pager()->SetPageSize(Lite ? 200 : 100);
    // the futures rows' own fields beside the equity leaf's
    cdsMain->Close();
    // The fields are defined while the data set is closed, and CreateDataSet then rebuilds it with
    // them. en_price_interval is not a column in either list; the price text below reads it as the
    // tick of the row, so it must stay defined.
    cdsMain->AddFieldDef(QStringLiteral("vc_trade_currency_name"), kwfield::ftString, 20);
    cdsMain->AddFieldDef(QStringLiteral("en_price_interval"), kwfield::ftFloat);
    cdsMain->AddFieldDef(QStringLiteral("en_zybzj"), kwfield::ftFloat);
    cdsMain->CreateDataSet();
    const auto col = [](const char* field, const char* title, const char* format = "") {
        return TDataGridColumn{.field = field, .title = title, .format = format};
    };
    // the margin, deal count and deal balance stay out of sight and of the chooser
    const auto unseen = [](const char* field, const char* title, const char* format) {
        return TDataGridColumn{.field = field, .title = title, .format = format, .shown = false, .offered = false};
    };
    // The compact list splits the direction into 买卖 and 开平, which ApplyTexts fills from the
    // direction code, where the full list shows one direction column. The compact list has no
    // price type column either, which matters for the price text of market orders.
    if (Lite)
        SetColumns({col("l_entrust_serial_no", "委托序号", "0"),
                    col("c_entrust_status", "委"),
                    col("vc_entrust_status_name", "状态"),
                    col("vc_report_code", "合约代码"),
                    col("vc_buysale_name", "买卖"),
                    col("vc_openclose_name", "开平"),
                    col("l_entrust_amount", "委托数量", "#,##0"),
                    col("en_entrust_price", "委托价格"),
                    col("en_totaldeal_ratio", "成交%"),
                    col("l_busin_amount", "成交数量", "#,##0"),
                    col("en_deal_avg_price", "成交均价", "###0.000"),
                    col("l_cancel_amount", "撤单数量", "#,##0"),
                    col("l_entrust_time", "委托时间"),
                    col("vc_fund_name", "账户名称"),
                    col("vc_asset_name", "单元名称"),
                    col("vc_market_name", "市场"),
                    col("vc_stock_name", "合约名称"),
                    col("vc_revoke_cause", "说明"),
                    unseen("en_zybzj", "占用保证金", "#,##0.00"),
                    unseen("L_BUSIN_TIMES", "成交次数", "#,##0"),
                    unseen("EN_BUSIN_BALANCE", "成交金额", "#,##0.00")});
    else
        SetColumns({col("l_entrust_serial_no", "委托序号", "0"),
                    col("c_entrust_status", "委"),
                    col("vc_entrust_status_name", "状态"),
                    col("vc_report_code", "合约代码"),
                    col("vc_stock_name", "合约名称"),
                    col("vc_fund_name", "账户名称"),
                    col("vc_asset_name", "单元名称"),
                    col("vc_invest_type_name", "投资类型"),
                    col("vc_entrust_direction_name", "委托方向"),
                    col("en_totaldeal_ratio", "成交%"),
                    col("l_entrust_amount", "委托数量", "#,##0"),
                    col("en_entrust_price", "委托价格"),
                    col("c_price_type", "价格类型"),
                    col("l_busin_amount", "成交数量", "#,##0"),
                    col("en_deal_avg_price", "成交均价", "###0.000"),
                    col("l_cancel_amount", "撤单数量", "#,##0"),
                    col("vc_market_name", "市场"),
                    col("l_entrust_time", "委托时间"),
                    col("vc_trade_currency_name", "币种"),
                    col("c_modify_status", "修改状态"),
                    col("vc_revoke_cause", "说明")});
    ApplyColumns();
    if (const int c = ColumnOf(QStringLiteral("c_entrust_status")); c >= 0) {
        // the icon's own narrow column (widened to its title once shown)
        grdMain->horizontalHeader()->setMinimumSectionSize(17);
        // The minimum applies to the whole header and is lowered first, since a larger one would
        // keep this column from getting so narrow. As a side effect the other columns can be
        // dragged down to 17 pixels too.
        grdMain->setColumnWidth(c, 17);
    }
    grdMain->setItemDelegate(
        new TFutureEntrustDelegate(grdMain, cdsMain, "l_busin_amount", TfrmFutureEntrustViewTrunk::kAllCode));
    // Without tracking, Qt sends mouse moves only while a button is held, and HoverHint would not
    // see the pointer pass over the cells.
    grdMain->viewport()->setMouseTracking(true);
    if (auto* m = ModelOf(cdsMain))
        m->Text = [this](int row, const QString& field, const QString& value) -> std::optional<QString> {
            // The status letter is blanked as text so that it does not show up beside the icon.
            // The value stays in the data set, where the hover hint, the cause hint and the
            // withdraw check read it.
            if (IsField(field, "C_ENTRUST_STATUS"))
                return QString();  // drawn as its icon
            if (IsField(field, "C_MODIFY_STATUS"))
                return GetEntrustModifyStatusName(value);
            // Here the ratio goes with l_busin_amount of the same row, the leaf's counterpart of
            // the trunk's en_busin_amount.
            if (IsField(field, "EN_TOTALDEAL_RATIO"))
                return DealRatioText(
                    value.toDouble(),
                    cdsMain->ValueAt(row, cdsMain->FieldByName(QStringLiteral("l_busin_amount")).Index()).toDouble());
            // A blank type stays blank and skips the lookup; otherwise the name depends on the
            // market and direction of the row, not on the code alone.
            if (IsField(field, "C_PRICE_TYPE"))
                return value.trimmed().isEmpty() ? QString() : PriceTypeName(row, value);
            // Nothing dealt: no average price, rather than a zero one; else the column's format.
            if (IsField(field, "EN_DEAL_AVG_PRICE")) {
                if (AvgDealPriceText(value).isEmpty())
                    return QString();
                return std::nullopt;
            }
            if (IsField(field, "EN_ENTRUST_PRICE")) {
                // a market order has no price of its own
                const QString type =
                    cdsMain->TextAt(row, cdsMain->FieldByName(QStringLiteral("c_price_type")).Index()).trimmed();
                // The compact list has no price type column, so it names the type in the price
                // cell. The full list shows the type in a column of its own and leaves the price
                // blank.
                if (type == QLatin1String("1"))
                    return lite_ ? PriceTypeName(row, type) : QString();
                if (value.isEmpty())
                    return QString();
                // The number of decimals follows the price step of the contract in this row, so
                // one fixed column format would not do here.
                return FormatGroupedPriceByTick(
                    value.toDouble(),
                    cdsMain->ValueAt(row, cdsMain->FieldByName(QStringLiteral("en_price_interval")).Index()).toDouble());
            }
            if (IsField(field, "L_ENTRUST_TIME") || IsField(field, "L_DATE")) {
                // Both an empty value and a plain 0 count as "no time" and give a blank cell,
                // rather than a formatted zero.
                const QString text = value;
                if (text.isEmpty() || text == QLatin1String("0"))
                    return QString();
                return IsField(field, "L_DATE") ? FormatIntDateText(text) : FormatIntTimeText(text);
            }
            return std::nullopt;
        };
    if (auto* m = ModelOf(cdsMain)) {
        // The allowance of 40 is also passed by UpdateFooter and resizeEvent. The three places
        // have to agree, or the scroll bar would come and go depending on which of them ran last.
        const auto bar = [this] { ApplyRowsScrollBar(grdMain, cdsMain->Active() ? cdsMain->RecordCount() : 0, 40); };
        connect(m, &QAbstractItemModel::modelReset, this, bar);
        connect(m, &QAbstractItemModel::rowsInserted, this, bar);
        connect(m, &QAbstractItemModel::rowsRemoved, this, bar);
    }
    // A one-shot delay: HoverHint starts it on entering a new cell that has a text, and stops it
    // when the pointer leaves the hinted columns. The tip therefore appears only once the pointer
    // has stayed with one cell for 200 ms, and sweeping across rows shows nothing.
    hoverTimer_ = new QTimer(this);
    hoverTimer_->setSingleShot(true);
    hoverTimer_->setInterval(200);
    connect(hoverTimer_, &QTimer::timeout, this, [this] {
        if (!hoverText_.isEmpty())
            QToolTip::showText(hoverAt_, hoverText_, grdMain->viewport());
    });

    auto* buttons = new QWidget(Client());
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(4, 0, 4, 0);
    // Creates a box straight into the member passed by reference and wires it. QAbstractButton
    // emits clicked for a user's click or click(), but not for setChecked, so restoring the stored
    // marks does not start a load.
    const auto box = [&](QCheckBox*& b, const char* name, const char* text) {
        b = new QCheckBox(QString::fromUtf8(text), buttons);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        connect(b, &QCheckBox::clicked, this, [this] { StatusBoxClicked(); });
    };
    box(chkUnComple, "chkUnComple", "未成");
    box(chkfinish, "chkfinish", "已成");
    box(chkwithdraw, "chkwithdraw", "已撤");
    box(chkWaste, "chkWaste", "废单");
    const auto button = [&](QPushButton*& b, const char* name, const char* text) {
        b = new QPushButton(QString::fromUtf8(text), buttons);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
    };
    button(btnWithDraw, "btnWithDraw", "撤单");
    button(btnWithDrawAll, "btnWithDrawAll", "全部撤单");
    button(btnModify, "btnModify", "修改");
    button(btnWithDrawLast, "btnWithDrawLast", "撤最近一笔");
    // Stays disabled until LocalChanged has seen a batch that belongs to this view. The full form
    // creates the button too but keeps it hidden, so code can use the pointer in both forms.
    btnWithDrawLast->setEnabled(false);
    btnWithDrawLast->setVisible(Lite);
    if (Lite)
        row->addWidget(new QLabel(QStringLiteral("F5刷新"), buttons));
    row->addStretch();
    // Holds 0/0 until the first UpdateFooter writes the loaded and the total count.
    txtPageInfo = new QLabel(QStringLiteral("0/0"), buttons);
    txtPageInfo->setObjectName(QStringLiteral("txtPageInfo"));
    row->addWidget(txtPageInfo);
    if (auto* outer = qobject_cast<QBoxLayout*>(Client()->layout()))
        outer->addWidget(buttons);
    // The second argument is a batch serial number, with 0 where no batch is meant.
    // btnWithDrawLastClick is the caller here that passes a real one.
    connect(btnWithDraw, &QPushButton::clicked, this, [this] { WithdrawEntrusts(false, 0); });
    connect(btnWithDrawAll, &QPushButton::clicked, this, [this] { WithdrawEntrusts(true, 0); });
    connect(btnModify, &QPushButton::clicked, this, [this] { ModifyEntrusts(); });
    connect(btnWithDrawLast, &QPushButton::clicked, this, [this] { btnWithDrawLastClick(); });
    // Two filters are needed because Qt delivers key presses to the grid itself but mouse events
    // to its viewport; eventFilter tells them apart by the watched object.
    grdMain->installEventFilter(this);
    grdMain->viewport()->installEventFilter(this);
    tmrHintControl = new QTimer(this);
    tmrHintControl->setObjectName(QStringLiteral("tmrHintControl"));
    // One minute. ShowCauseHint restarts the timer with each hint it shows, so the time counts
    // from the latest click.
    tmrHintControl->setInterval(60000);
    tmrHintControl->setSingleShot(true);
    // the hint is the grid's child: it goes with the leaf, nothing global stays changed
    connect(tmrHintControl, &QTimer::timeout, this, [this] { tmrHintControlTimer(); });
    if (Lite)
        connect(grdMain, &QAbstractItemView::doubleClicked, this, [this] {
            if (dClickWithdraw_)
                WithdrawEntrusts(false, 0);
        });
    // The dialog is opened through a replaceable callback, so a host can put its own in place of
    // this default. ModifyEntrusts checks for an empty one before the call.
    OpenModify = [this](const QString& Numbers) { ShowFutureEntrustModify(lite_, Numbers); };
}

// Runs before the base destructors, so the grid and the boxes still exist and can be read.
TfrmFutureEntrustViewLeaf::~TfrmFutureEntrustViewLeaf()
{
    // boxesLoaded_ becomes true on the first show. A view that was created but never shown must
    // not save, because its default columns and unchecked boxes would replace what the operator
    // had stored.
    if (lite_ && boxesLoaded_)
        SaveGridLayout(grdMain, QStringLiteral("future"), QStringLiteral("FutureEntrustViewLeaf"));
    if (boxesLoaded_)
        SaveStatusChecks();
    // The tip is one window for the whole application, so it would stay on screen after the leaf
    // is gone.
    QToolTip::hideText();
}

void TfrmFutureEntrustViewLeaf::FormShow()
{
    // Has to be read before LoadStatusChecks, which sets boxesLoaded_.
    const bool first = !boxesLoaded_;
    // Comes ahead of the base class's show, so that a load started there through Refill already
    // finds the operator's check marks and not four empty boxes.
    LoadStatusChecks();
    orders::TfrmEntrustViewLeaf::FormShow();
    if (lite_) {
        // The setting lives with the panes that created the view: the analysis windows' own
        // section, the desks' otherwise.
        const QString section = paramSection_ == u"FutureStockHolding_Param" ? paramSection_
                                                                             : QStringLiteral("FutureEntrsut_Param");
        QString on;
        // Read again on each show, so a changed setting works from the next show on. Both "1" and
        // "true" switch it on, with blanks and case ignored (" True " counts); anything else,
        // including the empty default, leaves double-click withdrawing off.
        GetOperatorParam(section, QStringLiteral("chkDClickWithdraw"), QString(), on);
        on = on.trimmed().toLower();
        dClickWithdraw_ = on == u"1" || on == u"true";
    }
    // The status title in the font the shown header draws it with: never cut.
    const auto fitStatus = [this] {
        // Taking the larger of the two widths means the column grows but never shrinks: 17 with a
        // title that needs 30 becomes 30, while a width of 50 stays 50.
        if (const int c = ColumnOf(QStringLiteral("c_entrust_status")); c >= 0)
            grdMain->setColumnWidth(c, std::max(grdMain->columnWidth(c), grdMain->horizontalHeader()->sectionSizeHint(c)));
    };
    fitStatus();
    // Limited to the first show, because a later restore would throw away the column changes made
    // since then. The timer is bound to this object, so the call is dropped if the view is
    // destroyed before it runs.
    if (lite_ && first)
        // after the show has laid the grid out: the compact desks' own layout, stretched to the width
        QTimer::singleShot(0, this, [this, fitStatus] {
            // The order counts: restoring can overwrite widths and visibility, so the three
            // columns are hidden and the status column fitted after it. Stretching comes last,
            // when the set of visible columns is final.
            RestoreGridLayout(grdMain, QStringLiteral("future"), QStringLiteral("FutureEntrustViewLeaf"));
            for (const char* f : {"en_zybzj", "L_BUSIN_TIMES", "EN_BUSIN_BALANCE"})
                if (const int c = ColumnOf(QLatin1String(f)); c >= 0)
                    grdMain->horizontalHeader()->setSectionHidden(c, true);
            fitStatus();
            StretchGridColumns(grdMain);
        });
}

// Reads the marks once per view. Later shows return at once and keep the boxes as the operator
// left them.
void TfrmFutureEntrustViewLeaf::LoadStatusChecks()
{
    if (boxesLoaded_)
        return;
    QCheckBox* boxes[] = {chkUnComple, chkfinish, chkwithdraw, chkWaste};
    // Paired with the boxes by position and stored under names such as EntTrunkCheckModel_Finish.
    // SaveStatusChecks repeats both arrays, so a change of order or spelling must be made in both
    // methods.
    const char* keys[] = {"UnComple", "Finish", "WithDraw", "Waste"};
    settingBoxes_ = true;
    for (int i = 0; i < 4; ++i) {
        // "未成" stands checked until the operator says otherwise
        const QString fallback = i == 0 ? QStringLiteral("1") : QStringLiteral("0");
        QString v;
        try {
            ReadMainLayoutValue(LayoutKey(), QStringLiteral("EntTrunkCheckModel_") + QLatin1String(keys[i]), fallback, v);
        } catch (const KwError&) {
            v = fallback;
        }
        // A stored value other than "1", blanks aside, leaves the box unchecked. A failed read has
        // already been replaced by the default of that box, so one unreadable key does not stop
        // the others.
        boxes[i]->setChecked(v.trimmed() == QLatin1String("1"));
    }
    settingBoxes_ = false;
    boxesLoaded_ = true;
}

// Called from the destructor, where an exception that got out would end the program; that is why
// KwError is caught here. The catch sits inside the loop, so after one failed write the remaining
// boxes are still written.
void TfrmFutureEntrustViewLeaf::SaveStatusChecks()
{
    const QCheckBox* boxes[] = {chkUnComple, chkfinish, chkwithdraw, chkWaste};
    const char* keys[] = {"UnComple", "Finish", "WithDraw", "Waste"};
    for (int i = 0; i < 4; ++i) {
        try {
            WriteMainLayoutValue(LayoutKey(), QStringLiteral("EntTrunkCheckModel_") + QLatin1String(keys[i]),
                                 boxes[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        } catch (const KwError&) {
            // The check marks are kept for next time; a settings file not written keeps the old ones.
        }
    }
}

void TfrmFutureEntrustViewLeaf::StatusBoxClicked()
{
    if (settingBoxes_)
        return;
    // By the time clicked arrives the box has already toggled. The request still holds the flags
    // that Refill stored last, so copying them back makes the boxes match the rows being loaded.
    if (Loading()) {
        // a click during a load is undone
        settingBoxes_ = true;
        chkUnComple->setChecked(Request().Unfinished);
        chkfinish->setChecked(Request().Dealt);
        chkwithdraw->setChecked(Request().Withdrawn);
        chkWaste->setChecked(Request().Waste);
        settingBoxes_ = false;
        return;
    }
    // A changed filter gives another set of rows in which the current page may not exist: page 3
    // of the old list could lie beyond the end of the new one.
    Pager()->SetCurrentPage(1);
    Refill();
}

// Turns the boxes into request flags before the base class loads with them. ApplyTexts must follow
// the load, since it works on the rows now in cdsMain.
void TfrmFutureEntrustViewLeaf::Refill()
{
    orders::TRefreshEntrustLeafInfo& r = Request();
    r.Unfinished = chkUnComple->isChecked();
    r.Dealt = chkfinish->isChecked();
    r.Withdrawn = chkwithdraw->isChecked();
    r.Waste = chkWaste->isChecked();
    // the extra columns of the futures rows (invest type, deal balance, deal count)
    r.Flag2 = 1;
    orders::TfrmEntrustViewLeaf::Refill();
    ApplyTexts();
}

void TfrmFutureEntrustViewLeaf::UpdateFooter()
{
    // The number of rows loaded for the current page, which is not the total that the pager knows.
    const int shown = cdsMain->Active() ? cdsMain->RecordCount() : 0;
    // The pager is of no use with a single page, so it appears from the second page on.
    pnlFooter->setVisible(Pager()->Info().PageCount > 1);
    ApplyRowsScrollBar(grdMain, shown, 40);
    // a group's leaf leaves out what its trunk row says
    const bool all = Request().Flag1 != 0;
    QHeaderView* header = grdMain->horizontalHeader();
    for (const char* f : {"vc_report_code", "vc_stock_name", "vc_entrust_direction_name"}) {
        const int c = ColumnOf(QLatin1String(f));
        // In the compact form a leaf that lists everything keeps these columns as the restored
        // layout has them, and the direction column is left alone in either case. So a compact
        // group leaf hides just the contract code and name, while the full form shows all three
        // for the whole list and hides them for a group.
        if (c < 0 || (lite_ && (all || qstrcmp(f, "vc_entrust_direction_name") == 0)))
            continue;
        header->setSectionHidden(c, !all);
    }
    AdjustColumns();
    // Rows on this page over rows in total: with a page size of 100 and 250 matching orders the
    // first page reads 100/250.
    txtPageInfo->setText(QStringLiteral("%1/%2").arg(shown).arg(Pager()->Info().RecordCount));
}

// Refreshes the footer for both forms, then fills 买卖 and 开平 for the compact one alone. The two
// texts are derived from the direction code and written into the rows, unlike the formatted cells,
// which the model hook works out for display.
void TfrmFutureEntrustViewLeaf::ApplyTexts()
{
    UpdateFooter();
    const int shown = cdsMain->Active() ? cdsMain->RecordCount() : 0;
    if (!lite_ || shown == 0)
        return;
    // The column positions are looked up once outside the loop, as they are the same for each row.
    const int dir = cdsMain->FieldByName(QStringLiteral("c_entrust_direction")).Index();
    const int buysale = cdsMain->FieldByName(QStringLiteral("vc_buysale_name")).Index();
    const int openclose = cdsMain->FieldByName(QStringLiteral("vc_openclose_name")).Index();
    cdsMain->ModifyRows([&](int row, TKwRowTexts& texts) {
        const QString d = cdsMain->TextAt(row, dir);
        texts.Set(buysale, GetFutureBuySellText(d));
        texts.Set(openclose, GetFutureOpenCloseText(d));
    });
}

// Remembers the batch that 撤最近一笔 would withdraw, then lets the base class handle the change. If
// several records match, the last in the list wins: batches 501 and 502 leave 502.
void TfrmFutureEntrustViewLeaf::LocalChanged(const orders::TEntrustEntities& Records, const QString& Type)
{
    if (Type == QLatin1String("1") || Type == QLatin1String("3"))
        for (const orders::TEntrustStoreEntity* r : Records)
            if (r && !r->c_launch_flag.isEmpty() && Request().LaunchFlags.contains(r->c_launch_flag)) {
                lastBatch_ = r->l_batch_serial_no;
                btnWithDrawLast->setEnabled(true);
            }
    orders::TfrmEntrustViewLeaf::LocalChanged(Records, Type);
}

// The base class merges the pushed records first; the counts, scroll bar and column visibility are
// then worked out from the resulting rows.
void TfrmFutureEntrustViewLeaf::PushedChanged(const orders::TProcessedLists& Lists)
{
    orders::TfrmEntrustViewLeaf::PushedChanged(Lists);
    UpdateFooter();
}

void TfrmFutureEntrustViewLeaf::resizeEvent(QResizeEvent* Event)
{
    orders::TfrmEntrustViewLeaf::resizeEvent(Event);
    ApplyRowsScrollBar(grdMain, cdsMain->Active() ? cdsMain->RecordCount() : 0, 40);
}

// Answers for a given row and column without moving the current record. The row is checked against
// the record count, and columns other than the status and the cause give an empty text, which
// means no tip.
QString TfrmFutureEntrustViewLeaf::HoverHintText(int Row, int Column) const
{
    if (!cdsMain->Active() || Row < 0 || Row >= cdsMain->RecordCount())
        return QString();
    const QString field = FieldOfColumn(cdsMain, Column);
    if (field == QLatin1String("c_entrust_status"))
        return StatusText(cdsMain->TextAt(Row, Column));
    if (field == QLatin1String("vc_revoke_cause"))
        return cdsMain->TextAt(Row, Column).trimmed();
    return QString();
}

void TfrmFutureEntrustViewLeaf::HoverHint(const QPoint& At)
{
    if (!cdsMain->Active() || cdsMain->IsEmpty())
        return;
    // the click hint stays while the mouse stands where it was clicked
    if (At == clickPoint_)
        return;
    const QModelIndex index = grdMain->indexAt(At);
    const QString field = index.isValid() ? FieldOfColumn(cdsMain, index.column()) : QString();
    // Outside the two hinted columns a waiting tip is cancelled. The visible one is hidden only if
    // this leaf had marked a cell, so moving over other columns does not keep closing a tip shown
    // by someone else.
    if (field != QLatin1String("c_entrust_status") && field != QLatin1String("vc_revoke_cause")) {
        hoverTimer_->stop();
        if (hintedCell_.x() >= 0)
            QToolTip::hideText();
        hintedCell_ = QPoint(-1, -1);
        return;
    }
    // A QPoint serves as a pair here: x is the row and y the column, not a pixel position. (-1,
    // -1) stands for no cell.
    const QPoint cell(index.row(), index.column());
    // Moving inside the same cell does nothing, so the delay runs from the moment of entry and is
    // not restarted with each pixel.
    if (cell == hintedCell_)
        return;
    hintedCell_ = cell;
    // read by row number: hovering never moves the current row
    hoverText_ = HoverHintText(index.row(), index.column());
    // The tip is shown later by the timer, so its place is stored now, in the screen coordinates
    // that QToolTip expects.
    hoverAt_ = grdMain->viewport()->mapToGlobal(At);
    if (hoverText_.isEmpty())
        hoverTimer_->stop();
    else
        hoverTimer_->start();
}

QString TfrmFutureEntrustViewLeaf::StatusText(const QString& Status) const
{
    QString icon, text;
    GetStateIconText(QStringLiteral("1002"), Status.trimmed(), icon, text);
    return text;
}

QString TfrmFutureEntrustViewLeaf::NothingToWithdrawText(bool All) const
{
    return lite_ && All ? QStringLiteral("没有可以撤销的委托。") : QStringLiteral("没有可以撤销的委托.");
}

void TfrmFutureEntrustViewLeaf::SendWithdraws(const std::vector<orders::RWithdrawItem>& Items)
{
    // each action its own service; the answer is handled before it returns
    TFutureWithdrawService service;
    service.Withdraw(&Items, {}, this);
}

// Hides the hint without deleting it, so ShowCauseHint finds the same child window again and
// reuses it.
void TfrmFutureEntrustViewLeaf::tmrHintControlTimer()
{
    if (auto* hint = grdMain->findChild<orders::TGlassHintWindow*>())
        hint->hide();
}

void TfrmFutureEntrustViewLeaf::btnWithDrawLastClick()
{
    if (!grdMain->isEnabled())
        return;
    if (!orders::IsTraderOperator()) {
        ShowMessageBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    // The conditions depend on their order: Locate moves to the row of the batch, and only then
    // does FieldByName read the status of that row. A batch that is not among the loaded rows
    // counts as nothing to withdraw.
    if (cdsMain->Active() && lastBatch_ > 0 && cdsMain->Locate(QStringLiteral("l_batch_serial_no"), qint64(lastBatch_)) &&
        orders::IsEntrustStatusOpen(cdsMain->FieldByName(QStringLiteral("c_entrust_status")).AsString().trimmed())) {
        WithdrawEntrusts(false, lastBatch_);
        return;
    }
    ShowMessageBox(QStringLiteral("没有可撤销的最近一笔委托。"), QStringLiteral("提示"));
    // Off until LocalChanged reports another batch, so the same message does not come up again and
    // again.
    btnWithDrawLast->setEnabled(false);
}

void TfrmFutureEntrustViewLeaf::ModifyEntrusts()
{
    // The shared routine receives the status names for its texts and a callback for the order
    // numbers. OpenModify is looked at when the callback runs, so a host may replace it after
    // construction.
    ModifyLeafEntrusts(*this, GetEntrustModifyStatusName, [this](const QString& Numbers) {
        if (OpenModify)
            OpenModify(Numbers);
    });
}

// The same type code can have different names, so the lookup takes the row's market and direction
// as well. An unknown type, or one without a name, is shown as its raw code.
QString TfrmFutureEntrustViewLeaf::PriceTypeName(int Row, const QString& Type) const
{
    const QString market = cdsMain->TextAt(Row, cdsMain->FieldByName(QStringLiteral("c_market_no")).Index());
    const QString direction = cdsMain->TextAt(Row, cdsMain->FieldByName(QStringLiteral("c_entrust_direction")).Index());
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    const REntrustPriceType* t = details->GetPriceType(market, direction, Type.trimmed());
    // The stored name is GBK bytes and has to be decoded. The returned QString holds its own text,
    // so nothing points into the store once the details reference is released.
    return t && t->Name ? GbkDecode(QByteArrayView(t->Name)) : Type;
}

// Shows the cause of a clicked row, whichever column was hit, provided its status is "5". For
// other rows, and for a click below the last row, nothing happens.
void TfrmFutureEntrustViewLeaf::ShowCauseHint(const QPoint& At)
{
    const QModelIndex index = grdMain->indexAt(At);
    if (!index.isValid() || !cdsMain->Active() || index.row() >= cdsMain->RecordCount())
        return;
    const int status = cdsMain->FieldByName(QStringLiteral("c_entrust_status")).Index();
    const int cause = cdsMain->FieldByName(QStringLiteral("vc_revoke_cause")).Index();
    if (cdsMain->TextAt(index.row(), status).trimmed() != QLatin1String("5"))
        return;
    auto* hint = grdMain->findChild<orders::TGlassHintWindow*>();
    if (!hint)
        hint = new orders::TGlassHintWindow(grdMain);
    // The hint is a child of the grid while the click is given in viewport coordinates, so the
    // point is mapped; otherwise the header's height would shift it.
    hint->ActivateHint(QRect(grdMain->viewport()->mapTo(grdMain, At), QSize(1, 1)), cdsMain->TextAt(index.row(), cause));
    // HoverHint ignores moves at exactly this point, so the hint is not joined by a hover tip
    // until the mouse really moves.
    clickPoint_ = At;
    tmrHintControl->start();
}

// The mouse branches only watch: they fall through to the base class, so selecting and
// double-clicking still work. Delete and F8 return true and do not reach the grid. They go through
// click(), which does nothing on a disabled button, so the keys follow the state of the buttons.
bool TfrmFutureEntrustViewLeaf::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == grdMain->viewport() && Event->type() == QEvent::MouseButtonRelease)
        ShowCauseHint(static_cast<QMouseEvent*>(Event)->position().toPoint());
    if (Watched == grdMain->viewport() && Event->type() == QEvent::MouseMove)
        HoverHint(static_cast<QMouseEvent*>(Event)->position().toPoint());
    // Forgetting the cell lets a return to the same one start the delay anew; otherwise it would
    // be taken for a move within the cell and show no tip.
    if (Watched == grdMain->viewport() && Event->type() == QEvent::Leave) {
        hoverTimer_->stop();
        hintedCell_ = QPoint(-1, -1);
    }
    if (Watched == grdMain && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Delete) {
            btnWithDraw->click();
            return true;
        }
        if (key == Qt::Key_F8) {
            btnModify->click();
            return true;
        }
    }
    return orders::TfrmEntrustViewLeaf::eventFilter(Watched, Event);
}

// ---- roots ---------------------------------------------------------------------------------

TfrmFutureEntrustViewRoot::TfrmFutureEntrustViewRoot(QWidget* owner) : TfrmFutureEntrustViewRoot(owner, false) { }

// The base class is told to defer creation, because during its constructor virtual calls do not
// reach this class yet and lite_ is not set. FormCreate runs here, once both the flag and the
// object name are in place.
TfrmFutureEntrustViewRoot::TfrmFutureEntrustViewRoot(QWidget* owner, bool Lite)
    : orders::TfrmEntrustViewRoot(owner, TDeferCreate{}), lite_(Lite)
{
    setObjectName(Lite ? QStringLiteral("frmFutureEntrustViewRootLite") : QStringLiteral("frmFutureEntrustViewRoot"));
    FormCreate();
}

void TfrmFutureEntrustViewRoot::InitView()
{
    // Calls the general data view's version and not that of the direct base class, since the
    // futures trunk and leaf are created right here.
    orders::TfrmDataViewRoot::InitView();
    trunk_ = new TfrmFutureEntrustViewTrunk(this, lite_);
    leaf_ = new TfrmFutureEntrustViewLeaf(this, lite_);
    trunk_->SetLeafView(leaf_);
}

void TfrmFutureEntrustViewRoot::RefreshData()
{
    RefreshTrunk();
}

// The cast holds because InitView is where leaf_ gets its futures leaf, so this must not be called
// before creation has finished.
TfrmFutureEntrustViewLeaf* TfrmFutureEntrustViewRoot::FutureLeaf() const
{
    return static_cast<TfrmFutureEntrustViewLeaf*>(leaf_);
}

TKwDataSet& TfrmFutureEntrustViewRoot::Rows()
{
    return *leaf_->cdsMain;
}

QTableView* TfrmFutureEntrustViewRoot::LeafGrid() const
{
    return leaf_->grdMain;
}

TfrmFutureEntrustViewRootLite::TfrmFutureEntrustViewRootLite(QWidget* owner) : TfrmFutureEntrustViewRoot(owner, true)
{
    // An existing store is kept; one is created only if no other view has done so.
    if (!orders::EntrustStore())
        orders::InitEntrustStoreInstance();
    actWithdraw = new QAction(QStringLiteral("撤单"), this);
    actWithdraw->setShortcut(Qt::Key_Delete);
    // Delete works while the focus is within this root or its children, so several such views in
    // one window do not compete for the key. The action has to be added to the widget for the
    // shortcut to take effect.
    actWithdraw->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actWithdraw);
    connect(actWithdraw, &QAction::triggered, this, [this] { WithdrawSelected(); });
}

void TfrmFutureEntrustViewRootLite::RefreshView(QWidget*)
{
    RefreshData();
}

// Has to be set before the show, as FormShow reads the double-click setting from it. Any name
// other than FutureStockHolding_Param leads to the default section there.
void TfrmFutureEntrustViewRootLite::SetParamSection(const QString& Name)
{
    FutureLeaf()->SetParamSection(Name);
}

TfrmFutureRealDealViewRoot::TfrmFutureRealDealViewRoot(QWidget* owner, const QString& LaunchFlags, bool Lite)
    : orders::TfrmRealDealViewRoot(owner, Lite), lite_(Lite)
{
    setObjectName(Lite ? QStringLiteral("frmFutureRealDealViewRootLite") : QStringLiteral("frmFutureRealDealViewRoot"));
    SetGroupType(orders::kRealDealGroupInterCode);
    SetLaunchFlags(LaunchFlags);
    orders::TfrmRealDealViewLeaf* leaf = RealDealLeaf();
    // the compact leaf lists other columns: a key of its own before the creators' common suffix
    if (leaf && Lite)
        leaf->SetLayoutKey(QStringLiteral("frmFutureRealDealViewLeafLite"));
    SetLayoutSuffix(QStringLiteral("_FutureEnt"));
    if (!leaf)
        return;
    if (!Lite)
        leaf->grdMain->setObjectName(QStringLiteral("dbgRealDeal"));
    TKwDataSet* rows = leaf->cdsMain;
    // The two added fields exist so that the buy/sell and open/close columns have something to
    // bind to; their texts come from the hook below, not from stored values.
    rows->Close();
    rows->AddFieldDef(QStringLiteral("vc_buysale_name"), kwfield::ftString, 8);
    rows->AddFieldDef(QStringLiteral("vc_openclose_name"), kwfield::ftString, 8);
    rows->CreateDataSet();
    const auto col = [](const char* field, const char* title, const char* format = "") {
        return TDataGridColumn{.field = field, .title = title, .format = format};
    };
    if (Lite)
        // the entrust amount and the total fee stay out of sight, the chooser and the print
        leaf->SetColumns({col("l_realdeal_serial_no", "成交序号"), col("vc_report_code", "合约代码"),
                          col("vc_buysale_name", "买卖"), col("vc_openclose_name", "开平"),
                          col("l_deal_amount", "成交数量", "#,##0"), col("en_deal_price", "成交价格"),
                          col("en_clear_balance", "清算金额", "#,##0.00"), col("en_fee_js2", "交易费", "#,##0.00"),
                          col("l_business_time", "成交时间"), col("vc_stock_name", "合约名称"),
                          col("vc_fund_name", "账户名称"), col("vc_asset_name", "单元名称"), col("vc_market_name", "市场")});
    else
        leaf->SetColumns(
            {col("l_realdeal_serial_no", "成交序号"), col("vc_report_code", "合约代码"), col("vc_stock_name", "合约名称"),
             col("vc_fund_name", "账户名称"), col("vc_asset_name", "单元名称"), col("vc_entrust_direction_name", "委托方向"),
             col("en_deal_price", "成交价格"), col("l_deal_amount", "成交数量", "#,##0"),
             col("l_entrust_amount", "委托数量", "#,##0"), col("en_clear_balance", "清算金额", "#,##0.00"),
             col("l_date", "日期"), col("en_fee_js2", "交易手续费", "#,##0.00"), col("en_cost_price", "成本价", "###0.000"),
             col("vc_market_name", "交易市场"), col("vc_trade_currency_name", "币种"), col("l_business_time", "成交时间")});
    leaf->ShowDataSet(rows);
    leaf->ApplyColumns();
    if (TDataGridModel* m = leaf->ModelOf(rows)) {
        // The hook already installed is copied before it is replaced, and is called at the end for
        // the fields not handled here. Without the copy its formatting would be lost.
        auto dates = m->Text;
        m->Text = [rows, dates](int row, const QString& field, const QString& value) -> std::optional<QString> {
            // Both columns are worked out from the row's direction code, and the incoming value is
            // ignored.
            const bool side = IsField(field, "VC_BUYSALE_NAME"), open = IsField(field, "VC_OPENCLOSE_NAME");
            if (side || open) {
                // by the direction letter, whether the deal was stored or pushed
                QString text;
                const QString d = rows->TextAt(row, rows->FieldByName(QStringLiteral("c_entrust_direction")).Index());
                side ? GetFutureBuySellText(d, text) : GetFutureOpenCloseText(d, text);
                return text;
            }
            if (IsField(field, "EN_DEAL_PRICE")) {
                if (value.isEmpty())
                    return QString();
                return FormatGroupedPriceByTick(
                    value.toDouble(),
                    rows->ValueAt(row, rows->FieldByName(QStringLiteral("en_price_interval")).Index()).toDouble());
            }
            return dates ? dates(row, field, value) : std::nullopt;
        };
    }
    // What follows sets up the compact form: larger pages, the refresh hint and a footer with
    // totals.
    if (!Lite)
        return;
    leaf->Pager()->SetPageSize(200);
    leaf->lblTips->setText(QStringLiteral("F5刷新"));
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(leaf->grdMain);
    for (const char* f : {"l_entrust_amount", "en_fee_total"}) {
        features->SetSelectVisible(QLatin1String(f), false);
        features->SetPrintVisible(QLatin1String(f), false);
    }
    features->SetColumnFooter(QStringLiteral("l_realdeal_serial_no"),
                              {TFooterValueType::fvtStaticText, QString(), QStringLiteral("合计:")});
    // The deal quantity is summed without decimals and the fees with two. The label 合计: stands
    // under the serial number, the first column of the compact list.
    for (const char* f : {"l_deal_amount", "en_fee_js2", "en_fee_total"})
        features->SetColumnFooter(QLatin1String(f),
                                  {TFooterValueType::fvtSum,
                                   qstrcmp(f, "l_deal_amount") == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00"),
                                   QString()});
    features->FooterRowCount = 1;
    // Comes after the footers and the row count have been set, so that they are applied together.
    features->ApplyFooter();
}

TfrmFutureRealDealViewRoot::~TfrmFutureRealDealViewRoot()
{
    // laidOut_ is set on the first show, so a view that was never shown does not replace the
    // stored layout with its default one.
    if (lite_ && laidOut_ && RealDealLeaf())
        SaveGridLayout(RealDealLeaf()->grdMain, QStringLiteral("future"), QStringLiteral("FutureRealDealViewLeafLite"));
}

void TfrmFutureRealDealViewRoot::showEvent(QShowEvent* Event)
{
    orders::TfrmRealDealViewRoot::showEvent(Event);
    // Show events repeat whenever the view is hidden and shown again; the flag keeps later ones
    // from restoring the stored layout over the operator's changes.
    if (!lite_ || laidOut_ || !RealDealLeaf())
        return;
    laidOut_ = true;
    // once the grid has its width: the compact desks' layout, the names taking the free room
    QTimer::singleShot(0, this, [this] {
        if (orders::TfrmRealDealViewLeaf* leaf = RealDealLeaf()) {
            RestoreGridLayout(leaf->grdMain, QStringLiteral("future"), QStringLiteral("FutureRealDealViewLeafLite"));
            AdaptGridColumns(leaf->grdMain, {{QStringLiteral("vc_fund_name"), 3}, {QStringLiteral("vc_asset_name"), 3}});
        }
    });
}

// Needs an existing leaf, as it returns a reference. LeafGrid can be asked first, since it answers
// null when there is no leaf.
TKwDataSet& TfrmFutureRealDealViewRoot::Rows()
{
    return *RealDealLeaf()->cdsMain;
}

QTableView* TfrmFutureRealDealViewRoot::LeafGrid() const
{
    return RealDealLeaf() ? RealDealLeaf()->grdMain : nullptr;
}

// ---- creators ------------------------------------------------------------------------------

namespace {

// Being a template, it returns the type it was given, so the creators can hand back a compact root
// without a cast. Mode 5 is the one in which the trunk's LeafListsAll is true.
template <class Root>
Root* Configure(Root* root, const QString& Flags, const QString& Suffix, const QString& Key)
{
    root->SetGroupType(1);
    root->SetLaunchFlags(Flags);
    root->SetLayoutSuffix(Suffix);
    root->SetExportLayoutKey(Key);
    root->SetViewMode(5);
    return root;
}

// The roots the exports made, so that their free never takes another window.
std::vector<QPointer<QObject>>& ExportedRoots()
{
    // A QPointer turns null when its object is destroyed, so a root deleted by its owner leaves no
    // dangling pointer in the list.
    static std::vector<QPointer<QObject>> roots;
    return roots;
}

}  // namespace

TfrmFutureEntrustViewRoot* CreateFutEntrustView(QWidget* Owner, const QString& LaunchFlags)
{
    return Configure(new TfrmFutureEntrustViewRoot(Owner), LaunchFlags, QStringLiteral("_FutureEnt"),
                     QStringLiteral("ExportLayoutName_FutureEnt"));
}

TfrmFutureEntrustViewRoot* CreateQuickEntrustView(QWidget* Owner)
{
    return CreateFutEntrustView(Owner, QStringLiteral("G"));
}

TfrmFutureEntrustViewRoot* CreateMultiEntrustView(QWidget* Owner)
{
    return CreateFutEntrustView(Owner, QStringLiteral("L"));
}

TfrmFutureEntrustViewRootLite* CreateFutEntrustViewLite(QWidget* Owner, const QString& LaunchFlags)
{
    return Configure(new TfrmFutureEntrustViewRootLite(Owner), LaunchFlags, QStringLiteral("_FutureEnt"),
                     QStringLiteral("ExportLayoutName_FutureEnt"));
}

TfrmFutureEntrustViewRoot* ExportFutEntrustRoot(const QString& LaunchFlags, QWidget* Owner, bool Lite)
{
    // The store is ensured before either kind of root is built, as the full root does not create
    // it in its own constructor.
    if (!orders::EntrustStore())
        orders::InitEntrustStoreInstance();
    TfrmFutureEntrustViewRoot* root = Lite ? new TfrmFutureEntrustViewRootLite(Owner) : new TfrmFutureEntrustViewRoot(Owner);
    // Exported roots use a suffix and an export key of their own, which keeps their settings apart
    // from those of the ordinary views.
    Configure(root, LaunchFlags, QStringLiteral("_FutEntExport"), QStringLiteral("ExportLayoutName_FutureEntExport"));
    auto& roots = ExportedRoots();
    // Clears out roots that their owners have already destroyed, so the list does not grow with
    // each export.
    std::erase_if(roots, [](const QPointer<QObject>& p) { return p.isNull(); });
    roots.emplace_back(root);
    return root;
}

// Deletes a root only if ExportFutEntrustRoot made it and it fits the Kind: 1 accepts the full
// form, 2 the compact one, other values both. Freeing a compact root with Kind 1 returns false and
// leaves it alive. A null Form fails the cast and also returns false.
bool FreeExportFutEntrustRoot(QObject* Form, int Kind)
{
    auto* root = qobject_cast<TfrmFutureEntrustViewRoot*>(Form);
    if (!root)
        return false;
    const bool lite = qobject_cast<TfrmFutureEntrustViewRootLite*>(Form) != nullptr;
    if ((Kind == 1 && lite) || (Kind == 2 && !lite))
        return false;
    auto& roots = ExportedRoots();
    // Compares addresses. Form is known not to be null here, so entries that were cleared by a
    // deletion cannot match.
    const auto it = std::find_if(roots.begin(), roots.end(), [Form](const QPointer<QObject>& p) { return p == Form; });
    if (it == roots.end())
        return false;
    // Removed before the delete, so the list never offers a root that is being destroyed.
    roots.erase(it);
    delete root;
    return true;
}

TfrmFutureRealDealViewRoot* CreateFutureRealDealView(QWidget* Owner, const QString& LaunchFlags)
{
    // The deal store is set up before the root that lists from it is built.
    orders::InitRealDealStoreInstance();
    auto* root = new TfrmFutureRealDealViewRoot(Owner, LaunchFlags);
    root->SetViewMode(5);
    return root;
}

TfrmFutureRealDealViewRoot* CreateQuickEntrustRealDealView(QWidget* Owner)
{
    return CreateFutureRealDealView(Owner, QStringLiteral("G"));
}

TfrmFutureRealDealViewRoot* CreateMultiAccountRealDealView(QWidget* Owner)
{
    // the trunk beside the leaf
    orders::InitRealDealStoreInstance();
    // Leaves the view mode as the base class has it, where CreateFutureRealDealView switches to
    // mode 5.
    return new TfrmFutureRealDealViewRoot(Owner, QStringLiteral("L"));
}

}  // namespace futures
