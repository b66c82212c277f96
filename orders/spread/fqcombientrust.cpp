/*
 * Holds the basket of an arbitrage order: a grid over the row store Qrybase, and beside it
 * LineList with one owned record for each security, joined by VC_INTER_CODE. Quotes arrive through
 * a locked queue that hands their buffers on to whoever empties it. Background work reports by
 * posted messages, which customEvent turns into calls on the window. Typed prices and ticks change
 * the row first, then the line and the totals, and end in a recount or a posted request for a new
 * copies calculation.
 */
#include "orders/spread/fqcombientrust.h"

#include "framework/data/common/gbktext.h"
#include "orders/combi/combibasketsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/skintickdelegate.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/windowmessages.h"
#include "futures/services/futurepublic.h"
#include "orders/multiaccount/frmaddstock.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/spread/fqcombicheck.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace orders {

using combi::Text;

namespace {

using namespace kwfield;

// The row store in its declared order: the shown columns with their widths and pictures.
// Sellable amount and weight show only while closing.
const TDataGridColumn kColumns[] = {
    {.field = "B_FROZEN_FLAG", .type = ftBoolean, .title = "选", .width = 25},
    {.field = "VC_INTER_CODE", .type = ftString, .size = 8, .shown = false},
    {.field = "VC_REPORT_CODE", .type = ftString, .size = 20, .title = "证券代码", .width = 54},
    {.field = "VC_STOCK_NAME", .type = ftString, .size = 50, .title = "证券名称", .width = 60},
    {.field = "C_PRICE_TYPE", .type = ftString, .size = 40, .title = "价格类型", .width = 80},
    {.field = "C_MARKET_NO", .type = ftString, .size = 1, .title = "市场", .width = 72},
    {.field = "C_ENTRUST_DIRECTION", .type = ftString, .size = 20, .title = "委托方向", .width = 61},
    {.field = "C_PRICE_TYPE_KEY", .type = ftString, .size = 40, .shown = false},
    {.field = "EN_ENTRUST_PRICE", .type = ftFloat, .title = "委托价格", .format = "#,##0.00", .width = 72},
    {.field = "L_ENTRUST_AMOUNT", .type = ftFloat, .title = "委托数量", .format = "#,##0", .width = 77},
    {.field = "EN_BALANCE", .type = ftFloat, .title = "委托金额", .format = "#,##0.00", .width = 92},
    {.field = "VC_VALID_TYPE", .type = ftString, .size = 20, .shown = false},
    {.field = "VC_STOCKHOLDER_ID", .type = ftString, .size = 50, .title = "股东账户", .shown = false},
    {.field = "VC_REPORT_SEAT", .type = ftString, .size = 50, .title = "申报席位", .shown = false},
    {.field = "VC_CHANNEL_NO", .type = ftString, .size = 50, .title = "券商通道", .shown = false},
    {.field = "VC_BROKER_NO", .type = ftString, .size = 50, .title = "券商", .shown = false},
    {.field = "VC_MEMO", .type = ftString, .size = 100, .title = "提示信息", .width = 234},
    {.field = "C_STOCK_TYPE", .type = ftString, .size = 5, .title = "证券类别", .shown = false},
    {.field = "VC_BALAANCE_UNIT", .type = ftString, .size = 10, .shown = false},
    {.field = "VC_AMOUNT_UNIT", .type = ftString, .size = 10, .shown = false},
    {.field = "VC_CURRENCY_NO", .type = ftString, .size = 5, .shown = false},
    {.field = "VC_TRADE_CURRENCY_NO", .type = ftString, .size = 5, .shown = false},
    {.field = "C_BUY_DIRECTION", .type = ftString, .size = 2, .shown = false},
    {.field = "L_BUY_UNIT", .type = ftInteger, .shown = false},
    {.field = "L_SALE_UNIT", .type = ftInteger, .shown = false},
    {.field = "EN_UP_PRICE", .type = ftFloat, .title = "最高价格", .shown = false},
    {.field = "EN_DOWN_PRICE", .type = ftFloat, .title = "最低价格", .shown = false},
    {.field = "C_ASSET_CLASS", .type = ftString, .size = 2, .shown = false},
    {.field = "EN_INTEREST", .type = ftFloat, .shown = false},
    {.field = "C_NET_PRICE", .type = ftString, .size = 2, .shown = false},
    {.field = "EN_YESTERDAY_CLOSE_PRICE", .type = ftFloat, .title = "昨日收盘价", .shown = false},
    {.field = "C_LIMIT_FLAF", .type = ftString, .size = 5, .shown = false},
    {.field = "L_ENABLE_AMOUNT", .type = ftFloat, .title = "可卖数量", .format = "#,##0", .width = 89},
    {.field = "en_uplimited_ratio", .type = ftFloat, .shown = false},
    {.field = "en_downlimited_ratio", .type = ftFloat, .shown = false},
    {.field = "EN_ENABLE_BALANCE", .type = ftFloat, .title = "可用金额", .format = "#,##0.00", .width = 131},
    {.field = "EN_WIGHTED_RATIO", .type = ftFloat, .title = "权重(%)", .format = "#,##0.00", .width = 70},
    {.field = "C_ERROR_FLAG", .type = ftString, .size = 20, .shown = false},
    {.field = "C_INSTR_PRICETYPE", .type = ftString, .size = 20, .shown = false},
    {.field = "c_old_pricetype", .type = ftString, .size = 20, .shown = false},
    {.field = "c_changed", .type = ftString, .size = 20, .shown = false},
    {.field = "b_Modifyed", .type = ftString, .size = 20, .shown = false},
    {.field = "en_last_price", .type = ftFloat, .shown = false},
    {.field = "cdoubleasset", .type = ftFloat, .shown = false},
    {.field = "en_old_price", .type = ftFloat, .shown = false},
    {.field = "en_old_balance", .type = ftFloat, .shown = false},
    {.field = "C_STOP_FLAG", .type = ftString, .size = 20, .shown = false},
    {.field = "C_STATUS", .type = ftString, .size = 20, .shown = false},
    {.field = "l_Multiple", .type = ftInteger, .shown = false},
    {.field = "EN_Deposit_Ratio", .type = ftFloat, .shown = false},
    {.field = "en_PriceInterval", .type = ftFloat, .shown = false},
    {.field = "l_base_entrust_amount", .type = ftFloat, .shown = false},
    {.field = "l_copy_entrust_amount", .type = ftInteger, .shown = false},
};
// The shown columns in their order.
const char* const kShownOrder[] = {
    "B_FROZEN_FLAG",     "VC_REPORT_CODE",   "VC_STOCK_NAME", "C_ENTRUST_DIRECTION", "C_PRICE_TYPE",
    "EN_ENTRUST_PRICE",  "L_ENTRUST_AMOUNT", "EN_BALANCE",    "L_ENABLE_AMOUNT",     "EN_WIGHTED_RATIO",
    "EN_ENABLE_BALANCE", "VC_MEMO",          "C_MARKET_NO",
};

// Marks what the operator cannot or did not choose: unticked rows, and the price of a ticked row
// whose type fixes it.
const QColor kSilver(192, 192, 192);

// LineList holds untyped pointers, so the cast has to name the type that RegisterLine put in.
void ReleaseLine(void* Item)
{
    delete static_cast<TCombiStockInfo*>(Item);
}

}  // namespace

// ----- the quote callback -------------------------------------------------------------------

TFutureStockHqCallBack::~TFutureStockHqCallBack()
{
    // Replies still waiting when the callback goes away have no other owner, so they are released
    // here.
    for (TQueuedQuote& q : TakeAll())
        Free(q);
}

std::int32_t TFutureStockHqCallBack::QueryInterface(const void*, void** object)
{
    // Any interface asked for is answered with this object. No reference is counted, so the
    // pointer is good only while the callback lives.
    if (object)
        *object = this;
    return 0;
}

void TFutureStockHqCallBack::OnHqData(std::int32_t, std::int32_t, void* reply, std::int32_t length)
{
    // The reply belongs to this callback from here on. It is either passed to the queue or freed
    // at once when it carries no data.
    if (reply && length > 0)
        QueuePushedQuote(reply, length);
    else if (reply)
        HqFreeBuffer(reply);
}

void TFutureStockHqCallBack::QueuePushedQuote(void* Reply, int Length, void (*Release)(void*))
{
    const int type = GetHqReplyType(Reply);
    // Two reply types are kept. Others are released on the spot, by the given function or, when
    // that is null, by HqFreeBuffer.
    if (type != 2561 && type != 2575) {
        Release ? Release(Reply) : HqFreeBuffer(Reply);
        return;
    }
    // The lock is taken only for the push. Reading the type and releasing unwanted replies happen
    // outside it, so the reading side waits as little as possible.
    std::lock_guard g(lock_);
    queue_.push_back({type, Reply, Length, Release});
}

// The swap empties the queue in one step and gives the quotes in order of arrival. The caller now
// owns the buffers and must call Free for each.
std::vector<TQueuedQuote> TFutureStockHqCallBack::TakeAll()
{
    std::lock_guard g(lock_);
    std::vector<TQueuedQuote> out;
    out.swap(queue_);
    return out;
}

int TFutureStockHqCallBack::Pending()
{
    // The count may be out of date as soon as the lock is released, so it is a hint and not a
    // promise about the next TakeAll.
    std::lock_guard g(lock_);
    return int(queue_.size());
}

void TFutureStockHqCallBack::Free(TQueuedQuote& Quote)
{
    if (Quote.Reply)
        Quote.Release ? Quote.Release(Quote.Reply) : HqFreeBuffer(Quote.Reply);
    // Clearing the pointer makes a second Free of the same quote do nothing.
    Quote.Reply = nullptr;
}

// ----- the window ---------------------------------------------------------------------------

TfrmFQCombiEntrust* CreateFQCombiEntrust(QWidget* Host, TfrmMainEntrustQuery* EntrustPane)
{
    return new TfrmFQCombiEntrust(Host, EntrustPane);
}

TfrmFQCombiEntrust::TfrmFQCombiEntrust(QWidget* host, TfrmMainEntrustQuery* entrustPane)
    : TKwForm(host), entrustPane_(entrustPane)
{
    // Set before any line can be added, so that every later Clear deletes the records.
    LineList.ReleaseProc = &ReleaseLine;
    AccountMode = GetCompanyAccountMode();
    // The grid must exist before CreateFields gives it a model, and the row store must exist
    // before RefreshCheckColumn reads it at the end.
    setupUi();
    CreateFields();
    // The settings are filled while still writable and then kept as a pointer to const. From there
    // on they are replaced whole and never changed in place.
    auto prices = std::make_shared<TSpreadPriceSettings>();
    prices->Load();
    prices_ = prices;
    const bool flag = GetCompanyFlag() == QLatin1String("1");
    JudgeCash = flag;
    JudgeSecurities = flag;
    RefreshCheckColumn();
}

TfrmFQCombiEntrust::~TfrmFQCombiEntrust()
{
    // Raised first, so a message that still gets through during the teardown is dropped by
    // customEvent.
    destroying_ = true;
    tmrRefreshHQ->stop();
    // A load still running posts nothing to a window that is gone.
    if (job_)
        StopLoadJob(*job_);
    if (copiesJob_)
        StopCopiesJob(*copiesJob_);
    if (send_)
        StopSendJob(*send_);
    // The quotes are given up while LineList is still whole. The list itself is cleared last.
    UnsubscribeAllQuotes();
    // The code picker answers its focus leaving while it is whole, not in its destruction.
    if (QWidget* f = QApplication::focusWidget(); addDialog_ && f && addDialog_->isAncestorOf(f))
        f->clearFocus();
    addDialog_.reset();
    LineList.Clear();
}

void TfrmFQCombiEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmFQCombiEntrust"));
    SetCaption(QStringLiteral("期现套利组合"));
    auto* layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    grpCombi = new QGroupBox(QStringLiteral("组合委托(共0 条，其中0 条异常)"), Client());
    grpCombi->setObjectName(QStringLiteral("grpCombi"));
    auto* group = new QVBoxLayout(grpCombi);
    dbgrdhEntrust = new QTableView(grpCombi);
    dbgrdhEntrust->setObjectName(QStringLiteral("dbgrdhEntrust"));
    // The frozen columns use the same row height of 18. If the two differ, the rows of the two
    // views no longer line up.
    dbgrdhEntrust->verticalHeader()->setDefaultSectionSize(18);
    dbgrdhEntrust->verticalHeader()->hide();
    dbgrdhEntrust->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The operator may drag columns, so the code below finds a column by its field name and not by
    // where it stands on screen.
    dbgrdhEntrust->horizontalHeader()->setSectionsMovable(true);
    dbgrdhEntrust->horizontalHeader()->setSortIndicatorShown(true);
    dbgrdhEntrust->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdhEntrust->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrdhEntrust->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                   QAbstractItemView::SelectedClicked);
    group->addWidget(dbgrdhEntrust, 1);
    layout->addWidget(grpCombi, 1);
    pnlBottom = new QWidget(Client());
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(4, 2, 4, 2);
    btnYes = new QPushButton(QStringLiteral("增加证券"), pnlBottom);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    bottom->addWidget(btnYes);
    bottom->addStretch(1);
    layout->addWidget(pnlBottom);
    // The busy cover is in no layout. It is laid over the group box by hand whenever it is shown
    // or the window changes size.
    KwTranWinControl1 = new TKwTranWinControl(Client());
    KwTranWinControl1->setObjectName(QStringLiteral("KwTranWinControl1"));
    KwTranWinControl1->hide();
    Image1 = new QLabel(KwTranWinControl1);
    Image1->setObjectName(QStringLiteral("Image1"));
    tmrRefreshHQ = new QTimer(this);
    tmrRefreshHQ->setObjectName(QStringLiteral("tmrRefreshHQ"));
    // The interval is only set here; the timer is not started with the window.
    tmrRefreshHQ->setInterval(500);
    connect(tmrRefreshHQ, &QTimer::timeout, this, [this] { tmrRefreshHQTimer(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(dbgrdhEntrust, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // Double clicks on the frozen columns arrive here too, but only the price column leads to
        // a change.
        if (i.isValid() && i.column() == ColumnOf(QStringLiteral("EN_ENTRUST_PRICE")))
            PriceDoubleClick(i.row());
    });
    connect(dbgrdhEntrust->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The number is the logical column, which equals the field's index in the row store even
        // after columns were dragged.
        if (column >= 0 && column < Qrybase->FieldCount())
            TitleClick(Qrybase->Fields(column).FieldName());
    });
}

void TfrmFQCombiEntrust::CreateFields()
{
    Qrybase = new TKwDataSet(this);
    Qrybase->setObjectName(QStringLiteral("Qrybase"));
    // Fields are added in the order of kColumns, and the grid takes its columns from the same
    // table. ColumnOf depends on this when it uses a field index as a column number.
    for (const TDataGridColumn& c : kColumns)
        Qrybase->AddField(QString::fromLatin1(c.field), c.type, c.size);
    Qrybase->CreateDataSet();
    auto* model = new TDataGridModel(Qrybase, this);
    model_ = model;
    model->SetShowByKind(false);
    const auto value = [model](int Row, const char* Name) { return model->Raw(Row, QLatin1StringView(Name)); };
    // A row's price is drawn by what its keys allow: orange for a price the type does not fix.
    const auto freePrice = [value](int Row) {
        const QString market = value(Row, "C_MARKET_NO"), direction = value(Row, "C_ENTRUST_DIRECTION"),
                      type = value(Row, "C_PRICE_TYPE");
        // While one of the three keys is missing nothing can be said about the price. The empty
        // answer leaves the cell in its row's ordinary colour.
        if (market.isEmpty() || direction.isEmpty() || type.isEmpty())
            return std::optional<bool>();
        QString flag;
        GetDirectionDetailFlag(market, direction, type, flag);
        return std::optional<bool>(flag != QLatin1String("1"));
    };
    model->TickField = QStringLiteral("B_FROZEN_FLAG");
    model->TickStored = true;
    // A click on the box goes through SetTicked, which may refuse it and set the row back.
    model->OnTick = [this](int Row, bool On) { SetTicked(Row, On); };
    model->Background = [this, model, freePrice](int Row, const QString& Field) -> QColor {
        // During a load or a quote refresh the rows are half filled, so no colours are worked out
        // from them.
        if (Loading() || QuoteRefreshing())
            return {};
        const bool ticked = model->IsTicked(Row);
        // The price cell is decided before the row: a ticked row shows orange or silver there.
        // Otherwise an unticked row is silver throughout, and ticked rows are banded by odd and
        // even.
        if (IsField(Field, "EN_ENTRUST_PRICE") && ticked)
            if (const std::optional<bool> free = freePrice(Row))
                return *free ? QColor(247, 99, 49) : kSilver;
        if (!ticked)
            return kSilver;
        return Row % 2 ? QColor(239, 244, 248) : QColor();
    };
    model->CellColour = [model, freePrice](int Row, const QString& Field) -> QColor {
        // White text goes only with the orange cell, so the test has to stay in step with the one
        // in Background.
        if (IsField(Field, "EN_ENTRUST_PRICE") && model->IsTicked(Row) && freePrice(Row).value_or(false))
            return Qt::white;
        return {};
    };
    model->Text = [this, value](int Row, const QString& Field, const QString& Stored) -> std::optional<QString> {
        // An empty sellable amount reads as 0 as well, so a row without holdings shows N/A instead
        // of a weight.
        if (IsField(Field, "EN_WIGHTED_RATIO") && value(Row, "L_ENABLE_AMOUNT").toDouble() == 0)
            return QStringLiteral("N/A");
        // A price by its security's decimals, as the board above shows it.
        if (IsField(Field, "EN_ENTRUST_PRICE"))
            return Stored.isEmpty()
                       ? QString()
                       : PriceTextWithDecimals(Stored.toDouble(),
                                               RowPriceDecimals(value(Row, "VC_INTER_CODE"), value(Row, "C_MARKET_NO"),
                                                                value(Row, "VC_REPORT_CODE")));
        if (IsField(Field, "C_MARKET_NO")) {
            if (Loading())
                return QString();
            return MarketName(Stored, TNameFallback::Code);
        }
        if (IsField(Field, "C_ENTRUST_DIRECTION")) {
            return DirectionName(value(Row, "C_MARKET_NO"), Stored, TNameFallback::Code);
        }
        if (IsField(Field, "C_PRICE_TYPE")) {
            TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
            const REntrustPriceType* p = details.get() ? details->GetPriceType(value(Row, "C_MARKET_NO"),
                                                                               value(Row, "C_ENTRUST_DIRECTION"), Stored)
                                                       : nullptr;
            // A price type not found in the cache is shown by its stored code.
            return p ? Text(p->Name) : Stored;
        }
        // No value means the column keeps its ordinary text and format.
        return std::nullopt;
    };
    // Only the price is typed in place; the user edits the stored figure.
    model->Editable = [](int, const QString& Field) { return IsField(Field, "EN_ENTRUST_PRICE"); };
    model->EditValue = [model](int Row, const QString& Field) -> QVariant {
        if (!IsField(Field, "EN_ENTRUST_PRICE"))
            return {};
        TKwField* f = model->DataSet()->FindField(QStringLiteral("EN_ENTRUST_PRICE"));
        return f ? model->DataSet()->ValueAt(Row, f->Index()) : QVariant();
    };
    // When SetPriceText returns false the typed value was refused.
    model->Store = [this](int Row, const QString&, const QVariant& Value) { return SetPriceText(Row, Value.toString()); };
    QHeaderView* header = dbgrdhEntrust->horizontalHeader();
    header->setMinimumSectionSize(10);  // the check-box column is 25 wide
    InstallColumns(dbgrdhEntrust, model, kColumns);
    // The tick in the skin's pictures.
    InstallSkinTicks(dbgrdhEntrust);
    // Each column goes to the next place from the left, so those already placed do not move again.
    // Columns not in the list are pushed to the right.
    int visual = 0;
    for (const char* f : kShownOrder) {
        const int column = ColumnOf(QString::fromLatin1(f));
        header->moveSection(header->visualIndex(column), visual++);
    }
    // Both stay hidden until a ShowCloseColumns message arrives.
    ShowColumn(dbgrdhEntrust, QStringLiteral("L_ENABLE_AMOUNT"), false);
    ShowColumn(dbgrdhEntrust, QStringLiteral("EN_WIGHTED_RATIO"), false);
    // Made after the columns have their order and widths, because the frozen view copies the
    // widths from the grid.
    CreateFrozenColumns();
    // The designed widths as the least: a title or a name wider than its column widens it, the
    // standing columns with it.
    KeepColumnsFitted(dbgrdhEntrust);
}

// A second view over the same rows holds the three first columns in place over the grid.
void TfrmFQCombiEntrust::CreateFrozenColumns()
{
    dbgrdhFrozen = new QTableView(dbgrdhEntrust);
    dbgrdhFrozen->setObjectName(QStringLiteral("dbgrdhFrozen"));
    dbgrdhFrozen->setModel(model_);
    // One selection serves both views, so a row picked in either is marked in both. It has to
    // follow setModel, which gives the view a selection of its own.
    dbgrdhFrozen->setSelectionModel(dbgrdhEntrust->selectionModel());
    dbgrdhFrozen->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdhFrozen->setSelectionMode(QAbstractItemView::SingleSelection);
    // The frozen view neither edits nor takes the focus. Keys keep going to the grid underneath.
    dbgrdhFrozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrdhFrozen->setFocusPolicy(Qt::NoFocus);
    dbgrdhFrozen->verticalHeader()->hide();
    dbgrdhFrozen->verticalHeader()->setDefaultSectionSize(18);
    dbgrdhFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dbgrdhFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dbgrdhFrozen->setFrameStyle(QFrame::NoFrame);
    InstallSkinTicks(dbgrdhFrozen);
    dbgrdhFrozen->horizontalHeader()->setSectionsMovable(false);
    // Both views have all the fields as columns. Here every one is hidden but the tick, the code
    // and the name.
    for (int i = 0; i < Qrybase->FieldCount(); ++i)
        dbgrdhFrozen->setColumnHidden(i, i != ColumnOf(QStringLiteral("B_FROZEN_FLAG")) &&
                                             i != ColumnOf(QStringLiteral("VC_REPORT_CODE")) &&
                                             i != ColumnOf(QStringLiteral("VC_STOCK_NAME")));
    QHeaderView* header = dbgrdhFrozen->horizontalHeader();
    header->setMinimumSectionSize(10);
    int visual = 0;
    for (const char* f : {"B_FROZEN_FLAG", "VC_REPORT_CODE", "VC_STOCK_NAME"}) {
        const int column = ColumnOf(QString::fromLatin1(f));
        header->moveSection(header->visualIndex(column), visual++);
        dbgrdhFrozen->setColumnWidth(column, dbgrdhEntrust->columnWidth(column));
    }
    // The two scroll bars drive each other. This comes to rest by itself, because a bar set to the
    // value it already has sends no signal.
    connect(dbgrdhFrozen->verticalScrollBar(), &QAbstractSlider::valueChanged, dbgrdhEntrust->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(dbgrdhEntrust->verticalScrollBar(), &QAbstractSlider::valueChanged, dbgrdhFrozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // A wider name column needs a wider overlay too, so the overlay is placed again after its
    // column is resized.
    connect(dbgrdhEntrust->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!dbgrdhFrozen->isColumnHidden(column)) {
            dbgrdhFrozen->setColumnWidth(column, width);
            PlaceFrozenColumns();
        }
    });
    // Clicks on the overlay are passed on as the grid's own signals, so one set of handlers serves
    // both.
    connect(dbgrdhFrozen, &QTableView::doubleClicked, dbgrdhEntrust, &QTableView::doubleClicked);
    connect(header, &QHeaderView::sectionClicked, dbgrdhEntrust->horizontalHeader(), &QHeaderView::sectionClicked);
    dbgrdhEntrust->installEventFilter(this);
    // The overlay must lie above the grid's cells, or the columns scrolling sideways would be
    // drawn over it.
    dbgrdhEntrust->viewport()->stackUnder(dbgrdhFrozen);
    PlaceFrozenColumns();
    dbgrdhFrozen->show();
}

void TfrmFQCombiEntrust::PlaceFrozenColumns()
{
    int width = 0;
    for (const char* f : {"B_FROZEN_FLAG", "VC_REPORT_CODE", "VC_STOCK_NAME"})
        width += dbgrdhEntrust->columnWidth(ColumnOf(QString::fromLatin1(f)));
    // At the designed widths the overlay is 25 + 54 + 60 = 139 wide. It covers the header and the
    // visible rows but leaves out the grid's scroll bars.
    dbgrdhFrozen->setGeometry(dbgrdhEntrust->frameWidth(), dbgrdhEntrust->frameWidth(), width,
                              dbgrdhEntrust->viewport()->height() + dbgrdhEntrust->horizontalHeader()->height());
}

bool TfrmFQCombiEntrust::eventFilter(QObject* o, QEvent* e)
{
    if (o == dbgrdhEntrust && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest))
        PlaceFrozenColumns();
    // The event is only watched and still reaches the grid, which needs it for its own layout.
    return TKwForm::eventFilter(o, e);
}

int TfrmFQCombiEntrust::ColumnOf(const QString& Field) const
{
    TKwField* f = Qrybase->FindField(Field);
    // A field that does not exist gives -1, so a misspelt name fails here without an error.
    return f ? f->Index() : -1;
}

void TfrmFQCombiEntrust::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    KwTranWinControl1->hide();
    KwTranWinControl1->setGeometry(grpCombi->geometry());
    LoadBusyPicture(Image1);
    // The picture is centred in the cover: a width of 100 in a cover of 600 starts at 250.
    Image1->move((KwTranWinControl1->width() - Image1->width()) / 2, (KwTranWinControl1->height() - Image1->height()) / 2);
    dbgrdhEntrust->raise();
}

void TfrmFQCombiEntrust::resizeEvent(QResizeEvent* e)
{
    TKwForm::resizeEvent(e);
    // A hidden cover needs no care here, since ShowBusy takes the group's place afresh each time.
    // The null test covers a resize before the controls are made.
    if (KwTranWinControl1 && KwTranWinControl1->isVisible())
        KwTranWinControl1->setGeometry(grpCombi->geometry());
}

void TfrmFQCombiEntrust::ShowBusy()
{
    ShowBusyCover(KwTranWinControl1, Image1, grpCombi->geometry());
    Image1->move((KwTranWinControl1->width() - Image1->width()) / 2, (KwTranWinControl1->height() - Image1->height()) / 2);
    // Redrawing is held until HideBusy ends the update, so a ShowBusy must be followed by a
    // BusyEnd message or the grid stands still.
    Qrybase->BeginUpdate();
}

void TfrmFQCombiEntrust::HideBusy()
{
    // The test lets HideBusy run without a ShowBusy before it, so an extra BusyEnd does no harm to
    // the update count.
    if (Qrybase->IsUpdating())
        Qrybase->EndUpdate();
    HideBusyCover(KwTranWinControl1, Image1);
    dbgrdhEntrust->raise();
    RefreshCheckColumn();
    update();
}

void TfrmFQCombiEntrust::Post(int Message, qint64 LParam)
{
    // The event is queued and handled after the current work returns, also when the call comes
    // from another thread. The queue owns the event and deletes it.
    QCoreApplication::postEvent(this, new TWindowMessageEvent(Message, 0, LParam));
}

// ----- rows ---------------------------------------------------------------------------------

QString TfrmFQCombiEntrust::Str(const char* Field) const
{
    return Qrybase->FieldByName(QString::fromLatin1(Field)).AsString();
}

double TfrmFQCombiEntrust::Num(const char* Field) const
{
    return Qrybase->FieldByName(QString::fromLatin1(Field)).AsFloat();
}

void TfrmFQCombiEntrust::Set(const char* Field, const QVariant& Value)
{
    // The first Set opens the current row for editing and later ones join it. Nothing is stored
    // until PostRow, so several fields can change in one go.
    if (Qrybase->State() == TKwDataSetState::dsBrowse)
        Qrybase->Edit();
    Qrybase->FieldByName(QString::fromLatin1(Field)).SetValue(Value);
}

void TfrmFQCombiEntrust::PostRow()
{
    // A row that is not being edited is left alone, so the call may be repeated.
    if (Qrybase->State() != TKwDataSetState::dsBrowse)
        Qrybase->Post();
}

// Gives the record number counted from 1, with 0 for not found. The rows are read without moving
// the current record, so a caller in the middle of an edit is not disturbed.
int TfrmFQCombiEntrust::FindRow(const QString& InterCode) const
{
    const int column = Qrybase->FieldByName(QStringLiteral("VC_INTER_CODE")).Index();
    for (int r = 0; r < Qrybase->RecordCount(); ++r)
        if (Qrybase->TextAt(r, column) == InterCode)
            return r + 1;
    return 0;
}

TCombiStockInfo* TfrmFQCombiEntrust::Line(const QString& InterCode)
{
    TStrOrderListNode* node = nullptr;
    // The list keeps the record. The pointer is good until LineList is cleared, and is null for a
    // code without a line.
    return LineList.Find(InterCode, node) ? static_cast<TCombiStockInfo*>(node->Item) : nullptr;
}

TCombiStockInfo* TfrmFQCombiEntrust::RegisterLine(std::unique_ptr<TCombiStockInfo> L)
{
    TCombiStockInfo* raw = L.get();
    LineList.Lock();
    const bool added = LineList.Add(raw->vc_inter_code, raw, false);
    LineList.Unlock();
    // For a code already in the list the new record is deleted on return and the existing one is
    // given back. The caller must therefore go on with the returned pointer, not the one it passed
    // in.
    if (!added)
        return Line(raw->vc_inter_code);
    // Ownership passes to the list only after Add has succeeded.
    L.release();
    return raw;
}

// Works on the current record, so the caller must have moved to the row first.
double TfrmFQCombiEntrust::RowBalance(int Kind) const
{
    if (!Qrybase->Active() || Qrybase->RecordCount() == 0)
        return 0;
    const double price = Num(Kind == 1 ? "EN_ENTRUST_PRICE" : "en_last_price");
    const double amount = Num("L_ENTRUST_AMOUNT");
    // A stock counts price times amount, but a futures contract also its multiple: 2 lots at 4000
    // with 300 make 2,400,000. A futures row without a line counts as 0.
    if (!IsBasketFutureMarket(Str("C_MARKET_NO")))
        return price * amount;
    TCombiStockInfo* l = const_cast<TfrmFQCombiEntrust*>(this)->Line(Str("VC_INTER_CODE"));
    return l ? price * amount * l->Multiple : 0;
}

void TfrmFQCombiEntrust::SetRowTick(const QVariant& On)
{
    // Writes the field and nothing more. A null value clears the tick and is counted like false.
    Set("B_FROZEN_FLAG", On);
}

// ----- counters and caption -----------------------------------------------------------------

void TfrmFQCombiEntrust::RefreshCheckColumn()
{
    const bool rows = Qrybase->Active() && Qrybase->RecordCount() > 0;
    dbgrdhEntrust->setColumnHidden(ColumnOf(QStringLiteral("B_FROZEN_FLAG")), false);
    dbgrdhEntrust->viewport()->update();
    if (rows)
        RecountRows();
}

void TfrmFQCombiEntrust::RecountRows()
{
    // With no rows the counters and the title stay as they were, which is why ClearCombiData sets
    // both itself.
    if (!Qrybase->Active() || Qrybase->RecordCount() == 0)
        return;
    TotalRows = Qrybase->RecordCount();
    SelectedRows = AbnormalRows = WeightAbnormalRows = SuspendedRows = 0;
    // The column numbers are looked up once before the loop, and the cells are then read without
    // moving the current record.
    const auto at = [this](const char* f) { return Qrybase->FieldByName(QString::fromLatin1(f)).Index(); };
    const int tick = at("B_FROZEN_FLAG"), memo = at("VC_MEMO"), weight = at("EN_WIGHTED_RATIO"), stop = at("C_STOP_FLAG");
    for (int r = 0; r < TotalRows; ++r) {
        SelectedRows += Qrybase->ValueAt(r, tick).toBool() ? 1 : 0;
        // Any text in the memo makes a row abnormal, ticked or not.
        AbnormalRows += Qrybase->TextAt(r, memo).isEmpty() ? 0 : 1;
        // A weight counts as abnormal from just above 100; exactly 100 still passes.
        WeightAbnormalRows += Qrybase->ValueAt(r, weight).toDouble() > 100 ? 1 : 0;
        SuspendedRows += Qrybase->TextAt(r, stop) == QLatin1String("1") ? 1 : 0;
    }
    grpCombi->setTitle(CaptionText());
}

QString TfrmFQCombiEntrust::CaptionText() const
{
    // The count of weights appears for every futures direction but X.
    if (Totals.FutureDirection == QLatin1String("X"))
        return QStringLiteral("组合委托(共%1条，选中%2条,其中%3条异常)").arg(TotalRows).arg(SelectedRows).arg(AbnormalRows);
    return QStringLiteral("组合委托(共%1条，选中%2条，其中%3条异常,权重异常%4条)")
        .arg(TotalRows)
        .arg(SelectedRows)
        .arg(AbnormalRows)
        .arg(WeightAbnormalRows);
}

// ----- sorting ------------------------------------------------------------------------------

void TfrmFQCombiEntrust::SortByColumn(const QString& Field)
{
    // A click with no field order set sorts by the field itself. The next click finds that order
    // and goes on to the named index below.
    if (Qrybase->IndexFieldNames().isEmpty()) {
        Qrybase->SetIndexFieldNames(Field);
        return;
    }
    const QString name = QStringLiteral("i") + Field;
    bool have = false;
    // The index of a column is made at its first use and found by name afterwards, so it is not
    // added twice.
    for (const TKwIndexDef& d : Qrybase->IndexDefs())
        have = have || d.Name == name;
    if (!have)
        Qrybase->AddIndex(name, Field, 0, Field);
    // Clearing the field names lets the named index take over, and sends the following click back
    // to the first branch.
    Qrybase->SetIndexFieldNames(QString());
    Qrybase->SetIndexName(name);
}

void TfrmFQCombiEntrust::TitleClick(const QString& Field)
{
    if (!Qrybase->Active() || Qrybase->RecordCount() == 0)
        return;
    // While this is set SetTicked ignores the grid, since the rows are being taken out and written
    // back.
    sorting_ = true;
    const QString keep = Str("VC_INTER_CODE");
    // A basket without a futures row can leave the sorting to the row store.
    const int futureRow = FutureCode.isEmpty() ? 0 : FindRow(FutureCode);
    if (!futureRow) {
        SortByColumn(Field);
    } else {
        // The futures row stays out of the sort and comes back first with all its values: the
        // stock rows are sorted here (ascending first, then descending) and written back after it.
        Qrybase->BeginUpdate();
        const int n = Qrybase->RecordCount(), fields = Qrybase->FieldCount();
        const int column = ColumnOf(Field);
        std::vector<std::vector<QVariant>> rows;
        std::vector<QVariant> future;
        for (int r = 0; r < n; ++r) {
            // Every field is copied, hidden ones too, because the store is emptied below and these
            // copies are all that is left of the rows.
            std::vector<QVariant> v(static_cast<size_t>(fields));
            for (int i = 0; i < fields; ++i)
                v[size_t(i)] = Qrybase->ValueAt(r, i);
            (r + 1 == futureRow ? future : rows.emplace_back()) = std::move(v);
        }
        // The first click on a column sorts upwards and remembers it, and the second sorts
        // downwards and forgets it. A third starts upwards again.
        const bool descending = sortedField_ == Field;
        // Numbers are compared as numbers: as text, 10 would come before 9.
        const bool number = Qrybase->Fields(column).DataType() != ftString;
        // The stable sort keeps rows with equal values in their former order.
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
            const QVariant &x = a[size_t(column)], &y = b[size_t(column)];
            const bool less = number ? x.toDouble() < y.toDouble() : x.toString() < y.toString();
            const bool more = number ? y.toDouble() < x.toDouble() : y.toString() < x.toString();
            return descending ? more : less;
        });
        sortedField_ = descending ? QString() : Field;
        // An index left active would arrange the appended rows by its own rule and undo the order
        // made here.
        Qrybase->SetIndexName(QString());
        Qrybase->SetIndexFieldNames(QString());
        Qrybase->EmptyDataSet();
        rows.insert(rows.begin(), std::move(future));
        for (const auto& v : rows) {
            Qrybase->Append();
            for (int i = 0; i < fields; ++i)
                Qrybase->Fields(i).SetValue(v[size_t(i)]);
            Qrybase->Post();
        }
        Qrybase->EndUpdate();
    }
    // The record numbers have changed, so the row the operator was on is found again by its code.
    if (const int r = FindRow(keep))
        Qrybase->SetRecNo(r);
    sorting_ = false;
}

// ----- messages -----------------------------------------------------------------------------

void TfrmFQCombiEntrust::customEvent(QEvent* e)
{
    const int message = WindowMessageOf(e->type());
    // Every event from QEvent::User upwards is read as a TWindowMessageEvent. No other class may
    // be posted to this window with such a type.
    const qint64 lparam = e->type() >= QEvent::User ? static_cast<TWindowMessageEvent*>(e)->LParam : 0;
    if (destroying_)
        return;
    switch (message) {
    case spreadmsg::BusyEnd:
        HideBusy();
        // A value of 1 asks to enable the combination box again. The callback is optional and
        // tested first.
        if (lparam == 1 && SetCombiBoxEnable)
            SetCombiBoxEnable(1);
        return;
    case spreadmsg::RowsReady:
        if (job_) {
            // The local copy keeps the job alive until ApplyLoad returns, even if job_ is replaced
            // or cleared meanwhile.
            const std::shared_ptr<TLoadJob> job = job_;
            ApplyLoad(*job);
        }
        return;
    case spreadmsg::ShowError:
        ShowMessageBox(LastError, QStringLiteral("提示"));
        return;
    case spreadmsg::ShowServiceError:
        ShowMessageBox(LastServiceError, QStringLiteral("提示"));
        return;
    case spreadmsg::ShowCloseColumns:
    case spreadmsg::HideCloseColumns:
        // One branch serves both messages, so the two columns always appear and vanish together.
        closeColumns_ = message == spreadmsg::ShowCloseColumns;
        ShowColumn(dbgrdhEntrust, QStringLiteral("L_ENABLE_AMOUNT"), closeColumns_);
        ShowColumn(dbgrdhEntrust, QStringLiteral("EN_WIGHTED_RATIO"), closeColumns_);
        return;
    case spreadmsg::Subscribe:
        // The message carries no code; it is read from the member when the message is handled.
        SubscribeOne(pendingSubscribe_, true);
        return;
    case spreadmsg::Unsubscribe:
        SubscribeOne(pendingUnsubscribe_, false);
        return;
    case spreadmsg::CalcCopies:
        // The counters are brought up to date before the calculation starts, since a changed tick
        // leads here.
        RecountRows();
        StartCopiesCalc();
        return;
    case spreadmsg::CopiesResult:
        CopiesCalculated();
        return;
    case spreadmsg::SendResults:
        SendFinished();
        return;
    default:
        TKwForm::customEvent(e);
    }
}

// ----- typed prices, ticks and the manual-price list ----------------------------------------

void TfrmFQCombiEntrust::AddManualPrice(const QString& InterCode)
{
    if (InterCode.isEmpty())
        return;
    // A code is listed once, but the quote is given up on each call.
    if (!manualPrices_.contains(InterCode))
        manualPrices_ << InterCode;
    pendingUnsubscribe_ = InterCode;
    Post(spreadmsg::Unsubscribe);
}

void TfrmFQCombiEntrust::PriceDoubleClick(int Row)
{
    if (Row < 0 || Row >= Qrybase->RecordCount())
        return;
    // Grid rows count from 0 and records from 1.
    Qrybase->SetRecNo(Row + 1);
    AddManualPrice(Str("VC_INTER_CODE"));
}

bool TfrmFQCombiEntrust::SetPriceText(int Row, const QString& Text)
{
    // The guard refuses a second price while one is being stored, because the writes below could
    // lead back here.
    if (Row < 0 || Row >= Qrybase->RecordCount() || priceTyping_)
        return false;
    priceTyping_ = true;
    Qrybase->SetRecNo(Row + 1);
    const QString code = Str("VC_INTER_CODE");
    // The code keeps its price from now on, whatever the check says.
    AddManualPrice(code);
    TTypedPriceRow row;
    row.InterCode = code;
    row.Market = Str("C_MARKET_NO");
    row.Direction = Str("C_ENTRUST_DIRECTION");
    row.PriceType = Str("C_PRICE_TYPE");
    row.StockType = Str("C_STOCK_TYPE");
    row.UpPrice = Num("EN_UP_PRICE");
    row.DownPrice = Num("EN_DOWN_PRICE");
    row.UpLimitedRatio = Num("en_uplimited_ratio");
    row.DownLimitedRatio = Num("en_downlimited_ratio");
    double price = 0;
    // The row's own limits and type are used for the check, so the record must still be the one
    // chosen above.
    const QString message = CheckTypedPrice(row, Text, price);
    if (!message.isEmpty()) {
        // Lifted before the box opens, as this path leaves the method early and would otherwise
        // block all later typing.
        priceTyping_ = false;
        ShowMessageBox(message, QStringLiteral("提示"));
        return false;
    }
    QString memo;
    // The line gets the price before it is checked, because CheckLine reads it from there. The
    // fresh memo replaces the row's old one.
    if (TCombiStockInfo* l = Line(code)) {
        l->en_price = price;
        CheckLine(*l);
        memo = l->Memo;
    }
    Qrybase->BeginUpdate();
    Set("VC_MEMO", memo);
    // A price that clears every problem ticks the row. With a memo left, the tick stays as it was.
    if (memo.isEmpty())
        SetRowTick(true);
    Set("EN_ENTRUST_PRICE", price);
    PostRow();
    // The price changed: the row's value follows.
    if (!loading_ && !sending_ && !priceChanging_) {
        priceChanging_ = true;
        // RowBalance reads the price back from the row, so it must already be stored: 10.50 for
        // 200 shares gives 2,100. The line then receives the same figure.
        Set("EN_BALANCE", RowBalance(1));
        PostRow();
        if (TCombiStockInfo* l = Line(code))
            l->en_balance = Num("EN_BALANCE");
        priceChanging_ = false;
    }
    Qrybase->EndUpdate();
    priceTyping_ = false;
    // The memo and the tick may both have changed, so the title is counted again.
    RecountRows();
    return true;
}

void TfrmFQCombiEntrust::SetTicked(int Row, bool On)
{
    if (loading_ || sending_ || sorting_ || !Qrybase->Active() || Qrybase->RecordCount() == 0)
        return;
    if (Row < 0 || Row >= Qrybase->RecordCount())
        return;
    Qrybase->SetRecNo(Row + 1);
    // A row with an open problem cannot be ticked. The box is cleared again and the totals stay
    // untouched.
    if (On && !Str("VC_MEMO").isEmpty()) {
        SetRowTick(QVariant());
        PostRow();
        return;
    }
    SetRowTick(On);
    PostRow();
    const QString direction = Str("C_ENTRUST_DIRECTION");
    // Only directions 1 and X spend money. Others skip the balance check and just ask for new
    // copies.
    if (direction != QLatin1String("1") && direction != QLatin1String("X")) {
        Post(spreadmsg::CalcCopies);
        return;
    }
    const auto lastOrClose = [this] {
        // Before the first trade of the day the last price is 0, and yesterday's close stands in
        // for it.
        return Num("en_last_price") > 0 ? Num("en_last_price") : Num("EN_YESTERDAY_CLOSE_PRICE");
    };
    if (!IsBasketFutureMarket(Str("C_MARKET_NO"))) {
        if (On) {
            double value = Num("EN_BALANCE");
            // A row without price and value would look free of cost, so its value is estimated
            // from the amount.
            if (Num("EN_ENTRUST_PRICE") == 0 && value == 0)
                value = Num("L_ENTRUST_AMOUNT") * lastOrClose();
            // The row is added to what is already ticked: with 95,000 in use and 100,000
            // available, a row of 6,000 is refused.
            if (Num("EN_ENABLE_BALANCE") < Totals.StockValue + value) {
                SetRowTick(QVariant());
                PostRow();
                ShowMessageBox(QStringLiteral("可用资金不足"), QStringLiteral("提示"));
            } else {
                Totals.StockValue += value;
            }
        } else {
            Totals.StockValue -= Num("EN_BALANCE");
        }
    } else if (On) {
        // The margin is set, not added up. EN_BALANCE already holds the multiple, so only the
        // ratio follows; without a price all factors are needed: 1 lot at 4000 with 0.12 and 300
        // gives 144,000.
        Totals.FutureMargin = Num("EN_ENTRUST_PRICE") == 0
                                  ? Num("L_ENTRUST_AMOUNT") * lastOrClose() * Num("EN_Deposit_Ratio") * Num("l_Multiple")
                                  : Num("EN_BALANCE") * Num("EN_Deposit_Ratio");
        if (Num("EN_ENABLE_BALANCE") < Totals.FutureMargin) {
            SetRowTick(false);
            PostRow();
            ShowMessageBox(QStringLiteral("期货可用不足"), QStringLiteral("提示"));
        }
    } else {
        Totals.FutureMargin = 0;
    }
    // The calculation is posted, so it starts after the grid has finished with the click.
    Post(spreadmsg::CalcCopies);
}

// ----- the account and the prices -----------------------------------------------------------

void TfrmFQCombiEntrust::UpdateAsset(int Fund, int Asset, int BaseCombi, const QString& Invest)
{
    FundId = Fund;
    AssetId = Asset;
    BaseCombiId = BaseCombi;
    InvestType = Invest;
}

void TfrmFQCombiEntrust::SetPriceSettings(const TSpreadPriceSettings& Settings)
{
    // A new object replaces the old one. Whoever still holds the former pointer goes on with
    // unchanged settings.
    prices_ = std::make_shared<const TSpreadPriceSettings>(Settings);
}

void TfrmFQCombiEntrust::ClearCombiData(int Fund, int Asset, int BaseCombi, const QString& Invest)
{
    FutureDirection.clear();
    StockDirection.clear();
    // All the working flags fall together, so one left over from an earlier basket cannot block
    // ticks or typing in the next.
    loading_ = sending_ = quoteRefresh_ = sorting_ = futureChange_ = stockAdd_ = false;
    manualPrices_.clear();
    TotalRows = SelectedRows = AbnormalRows = WeightAbnormalRows = SuspendedRows = 0;
    FutureCode.clear();
    pendingSubscribe_.clear();
    pendingUnsubscribe_.clear();
    // The totals also hold the futures direction, so the title goes back to the form with the
    // weight count.
    Totals = TCombiDetail();
    UpdateAsset(Fund, Asset, BaseCombi, Invest);
    lastCombiId_ = -1;
    // The quotes are given up before the lines are freed.
    UnsubscribeAllQuotes();
    LineList.Lock();
    // This deletes the records, so no pointer obtained from Line may be used afterwards.
    LineList.Clear();
    LineList.Unlock();
    // The rows are dropped and the store opened anew, so it is active and empty for the next
    // basket.
    Qrybase->EmptyDataSet();
    Qrybase->Close();
    Qrybase->CreateDataSet();
    // Written by hand, because RecountRows leaves the title alone when there are no rows.
    grpCombi->setTitle(QStringLiteral("组合委托(共0 条，其中0 条异常)"));
    RefreshCheckColumn();
    update();
}

}  // namespace orders
