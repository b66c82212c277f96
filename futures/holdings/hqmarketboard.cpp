/*
 * Shows the live quotes of one exchange's futures contracts in a grid over an in-memory dataset,
 * and hands the chosen row to the board's owner. The first show queues the set-up, which
 * subscribes to pushes, builds one row per contract from the cached stores and starts a background
 * load of the current figures. From then on a timer drains the quotes queued in the callback into
 * the rows, and subscribes again while none has been received. Both writers move the dataset's
 * cursor to a contract's row and then edit the current record. The ready, active and closing flags
 * decide which of these steps may run, and closing ends them before the loader and callback are
 * given up.
 */
#include "futures/holdings/hqmarketboard.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/controls/datagrid.h"
#include "futures/services/futurepublic.h"
#include "quotes/hqinterface.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace futures {

namespace {

// Tolerance for price comparisons, so that rounding left by a division or subtraction does not
// count as a move: 3500.000005 against 3500 is still equal.
constexpr double kEps = 0.00001;
// Normal refresh period in milliseconds; Retry lengthens the timer's interval and the first tick
// after a quote has arrived brings it back to this.
constexpr int kTick = 20;

// The dataset holds more than the grid's columns show: en_last_price2 and en_updown_price2 keep
// the values before the last change for the arrows, and en_price_interval is the tick used for
// formatting. The names are looked up as text all through the board, so a renamed field must be
// changed at each use.
const struct {
    const char* name;
    std::uint8_t type;
    int size;
} kFields[] = {
    {"vc_report_code", kwfield::ftString, 20},     {"c_market_no", kwfield::ftString, 1},
    {"vc_inter_code", kwfield::ftString, 20},      {"vc_stock_name", kwfield::ftString, 40},
    {"en_last_price", kwfield::ftFloat, 0},        {"en_last_price2", kwfield::ftFloat, 0},
    {"en_buy_price1", kwfield::ftFloat, 0},        {"l_buy_amount1", kwfield::ftFloat, 0},
    {"en_sale_price1", kwfield::ftFloat, 0},       {"l_sale_amount1", kwfield::ftFloat, 0},
    {"l_market_deal_amount", kwfield::ftFloat, 0}, {"en_max_price", kwfield::ftFloat, 0},
    {"en_min_price", kwfield::ftFloat, 0},         {"en_pre_price", kwfield::ftFloat, 0},
    {"en_open_price", kwfield::ftFloat, 0},        {"en_updown_price", kwfield::ftFloat, 0},
    {"en_updown_price2", kwfield::ftFloat, 0},     {"en_uplimited_price", kwfield::ftFloat, 0},
    {"en_downlimited_price", kwfield::ftFloat, 0}, {"en_price_interval", kwfield::ftFloat, 0},
};

const TDataGridColumn kColumns[] = {
    {.field = "vc_report_code", .title = "合约代码", .width = 65},
    {.field = "vc_stock_name", .title = "合约名称", .width = 87},
    {.field = "en_last_price", .title = "最新价", .width = 86},
    {.field = "en_buy_price1", .title = "买价", .width = 76},
    {.field = "l_buy_amount1", .title = "买量", .width = 44},
    {.field = "en_sale_price1", .title = "卖价", .width = 75},
    {.field = "l_sale_amount1", .title = "卖量", .width = 44},
    {.field = "l_market_deal_amount", .title = "成交量", .width = 70},
    {.field = "en_updown_price", .title = "涨跌", .width = 65},
    {.field = "en_max_price", .title = "最高价", .width = 76},
    {.field = "en_min_price", .title = "最低价", .width = 76},
    {.field = "en_uplimited_price", .title = "涨停", .width = 76},
    {.field = "en_downlimited_price", .title = "跌停", .width = 75},
    {.field = "en_pre_price", .title = "昨结算", .width = 76},
    {.field = "en_open_price", .title = "开盘价", .width = 76},
};

// The board's texts by tick with the arrows of the last change, and its colours on black.
TDataGridModel* MakeBoardModel(TKwDataSet* Rows, QObject* Parent)
{
    // The handlers set below capture this pointer and are stored in the model itself, so they do
    // not outlive it.
    auto* m = new TDataGridModel(Rows, Parent);
    // the other fields show their stored texts
    m->SetShowByKind(false);
    // Reads the stored value rather than the displayed text, which carries grouping and arrows and
    // would not convert back to a number.
    const auto num = [m](int Row, const char* Field) { return m->Raw(Row, QLatin1StringView(Field)).toDouble(); };
    // prices compared with the previous settlement
    const auto compared = [](const QString& F) {
        return IsField(F, "EN_BUY_PRICE1") || IsField(F, "EN_LAST_PRICE") || IsField(F, "EN_SALE_PRICE1") ||
               IsField(F, "EN_MAX_PRICE") || IsField(F, "EN_MIN_PRICE") || IsField(F, "EN_OPEN_PRICE");
    };
    const auto amount = [](const QString& F) {
        return IsField(F, "L_BUY_AMOUNT1") || IsField(F, "L_SALE_AMOUNT1") || IsField(F, "L_MARKET_DEAL_AMOUNT");
    };
    const auto limit = [](const QString& F) {
        return IsField(F, "EN_UPLIMITED_PRICE") || IsField(F, "EN_DOWNLIMITED_PRICE");
    };
    m->Bold = [=](int, const QString& F) { return compared(F) || amount(F) || limit(F) || IsField(F, "EN_UPDOWN_PRICE"); };
    // Called per cell; an empty colour leaves the choice to the grid when there are no rows to
    // read.
    m->CellColour = [=](int Row, const QString& F) -> QColor {
        if (!m->DataSet()->Active() || m->DataSet()->IsEmpty())
            return {};
        // Red above the reference, green below, yellow within the tolerance. With a previous
        // settlement of 3500, a last price of 3510 is red, 3490 green and 3500 yellow.
        const auto by = [](double v, double ref) {
            return v > ref + kEps ? QColor(Qt::red) : v < ref - kEps ? QColor(Qt::green) : QColor(Qt::yellow);
        };
        if (compared(F))
            return by(m->Raw(Row, F).toDouble(), num(Row, "en_pre_price"));
        // The change is already a difference from the previous settlement, so it is compared with
        // zero.
        if (IsField(F, "EN_UPDOWN_PRICE"))
            return by(num(Row, "en_updown_price"), 0);
        if (IsField(F, "EN_UPLIMITED_PRICE"))
            return QColor(Qt::red);
        if (IsField(F, "EN_DOWNLIMITED_PRICE"))
            return QColor(Qt::green);
        if (amount(F))
            return QColor(Qt::yellow);
        return QColor(Qt::white);
    };
    // Returning a text replaces the cell's own, while nullopt at the end leaves it alone. An empty
    // value stays empty instead of being shown as a formatted zero.
    m->Text = [=](int Row, const QString& F, const QString& Value) -> std::optional<QString> {
        if (Value.isEmpty())
            return QString();
        const double v = Value.toDouble();
        // The unchanged case yields a full-width space, so the digits do not shift sideways when
        // an arrow comes or goes.
        const auto arrow = [](double now, double before) {
            return now > before + kEps ? QStringLiteral("↑") : now < before - kEps ? QStringLiteral("↓") : u"　"_qs;
        };
        // The arrow shows the step from the quote before, not from the settlement: 3505 after 3510
        // gets a down arrow even when the settlement is 3500 and the cell is red.
        if (IsField(F, "EN_LAST_PRICE"))
            return FormatGroupedPriceByTick(v, num(Row, "en_price_interval")) + arrow(v, num(Row, "en_last_price2"));
        if (IsField(F, "EN_UPDOWN_PRICE"))
            return FormatGroupedPriceByTick(v, num(Row, "en_price_interval")) + arrow(v, num(Row, "en_updown_price2"));
        if (compared(F) || limit(F) || IsField(F, "EN_PRE_PRICE") || IsField(F, "EN_YESTERDAY_CLOSE_PRICE"))
            return FormatGroupedPriceByTick(v, num(Row, "en_price_interval"));
        if (amount(F))
            return FormatFloatMask(v, u"#,##0");
        return std::nullopt;
    };
    return m;
}

// The market's pushes on or off; without the quote library the board shows its rows alone.
void SubscribeMarket(const QString& Market, THqCallBack* CallBack, bool On)
{
    try {
        if (On)
            HqSubAutoPush(Market, QString(), CallBack);
        else
            HqUnSubAutoPush(Market, QString(), CallBack);
    } catch (const KwError&) {
        // No quote library: the board shows no pushes.
    }
}

bool LinkUp(const QString& Market)
{
    // An error from the quote library counts as a link that is down, so Retry leaves its counter
    // alone and simply waits for a later tick.
    try {
        return HqCheckConnect(Market);
    } catch (const KwError&) {
        return false;
    }
}

QString LayoutKey(const QString& Market)
{
    // The market is part of the key, so boards of different exchanges keep separate layouts.
    // Changing this text or the one in ColourKey would orphan what operators have already saved.
    return QStringLiteral("FutureMarketHQQuery_Layout_Grid_") + Market;
}

QString ColourKey(const QString& Market)
{
    return QStringLiteral("FutureMarketHQQuery_Layout_Grid_BG") + Market;
}

}  // namespace

TfrmFutureMarketHQQuery::TfrmFutureMarketHQQuery(QWidget* owner, const QString& Market)
    : QWidget(owner), market_(Market), qryBaseHQ(std::make_unique<TKwDataSet>()), callback_(new THqCallBack)
{
    setObjectName(QStringLiteral("frmFutureMarketHQQuery"));
    setWindowTitle(QStringLiteral("交易所行情查询"));
    for (const auto& f : kFields)
        qryBaseHQ->AddFieldDef(QLatin1String(f.name), f.type, f.size);
    // The field definitions must all be added before this, and the model is built on the finished
    // dataset.
    qryBaseHQ->CreateDataSet();
    auto* model = MakeBoardModel(qryBaseHQ.get(), this);
    dbgBaseHQ = MakeDataGrid(
        this, QStringLiteral("dbgBaseHQ"),
        {.model = model, .selection = QAbstractItemView::SingleSelection, .rowHeader = true, .rowHeight = 20, .fill = true});
    dbgBaseHQ->setSortingEnabled(true);
    // black until the operator's own colour is restored at the set-up
    SetGridColor(dbgBaseHQ, Qt::black);
    ApplyHoldingColumns(dbgBaseHQ, model, kColumns);
    // a push that lengthens a figure widens its column
    KeepColumnsFitted(dbgBaseHQ);
    // The filter sits on the viewport because a Qt item view gets its mouse presses there;
    // eventFilter notes from them which price column was pressed.
    dbgBaseHQ->viewport()->installEventFilter(this);
    // Qt sends a plain press before the double click, so priceChoice_ is already set for this
    // click when RowData runs.
    connect(dbgBaseHQ, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        RHqEntrData d;
        if (OnRowChosen && RowData(i.row(), d))
            OnRowChosen(d);
    });
    tmrRefHQ = new QTimer(this);
    tmrRefHQ->setObjectName(QStringLiteral("tmrRefHQ"));
    tmrRefHQ->setInterval(kTick);
    connect(tmrRefHQ, &QTimer::timeout, this, [this] { tmrRefHQTimer(); });
}

TfrmFutureMarketHQQuery::~TfrmFutureMarketHQQuery()
{
    // Pushes and the timer are stopped first, then the loader, and the callback is released last,
    // after it has been unsubscribed.
    Shut();
    // the load must not hand its results to a board that is going
    if (loader_)
        loader_->Stop();
    loader_.reset();
    callback_->Release();
    // A board that was never set up has not restored its saved layout and colour, so saving here
    // would overwrite them with the defaults.
    if (ready_) {
        SaveGridLayout(dbgBaseHQ, QStringLiteral("future"), LayoutKey(market_));
        SaveGridColor(dbgBaseHQ, QStringLiteral("future_bg"), ColourKey(market_));
    }
}

void TfrmFutureMarketHQQuery::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the widget reappears, for instance on a tab change; the flag
    // keeps the set-up to the first one.
    if (setUpAsked_)
        return;
    setUpAsked_ = true;
    qryBaseHQ->EmptyDataSet();
    // Queued so that the show event finishes before the slower loading begins. With this as
    // context, Qt drops the call if the board is destroyed first.
    QTimer::singleShot(0, this, [this] { SetUp(); });
}

void TfrmFutureMarketHQQuery::closeEvent(QCloseEvent* event)
{
    Shut();
    QWidget::closeEvent(event);
}

void TfrmFutureMarketHQQuery::Shut()
{
    // Reached from both closeEvent and the destructor, so the second call must do nothing.
    if (closing_)
        return;
    // Set before anything else: a SetUp or Retry already queued checks this flag and returns, and
    // so cannot subscribe again after the unsubscription below.
    closing_ = true;
    applyReady_ = active_ = false;
    tmrRefHQ->stop();
    // Until the set-up has finished there is no subscription to take back.
    if (ready_)
        SubscribeMarket(market_, callback_, false);
}

void TfrmFutureMarketHQQuery::SetUp()
{
    // The board may have been closed between the first show and this queued call.
    if (ready_ || closing_)
        return;
    RestoreGridLayout(dbgBaseHQ, QStringLiteral("future"), LayoutKey(market_));
    RestoreGridColor(dbgBaseHQ, QStringLiteral("future_bg"), ColourKey(market_));
    StretchGridColumns(dbgBaseHQ);
    // Subscribing before the rows exist loses nothing: quotes wait in the callback until a timer
    // tick, which cannot run before this method returns to the event loop.
    SubscribeMarket(market_, callback_, true);
    applyReady_ = active_ = true;
    callback_->SetActive(true);
    LoadContracts();
    tmrRefHQ->start(kTick);
    // Must follow LoadContracts, since the load list is read from its rows.
    StartBulkLoad();
    // Set before the wish is applied, because SetActive merely records its argument while this is
    // false.
    ready_ = true;
    if (wished_.has_value() && !*wished_)
        SetActive(false);
}

void TfrmFutureMarketHQQuery::LoadContracts()
{
    previous_.clear();
    qryBaseHQ->EmptyDataSet();
    QStringList items;
    try {
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        // Each item is text split by '|', with the contract code in part 0 and the market in part
        // 2. For a board of market X, "a|b|X" gives code a, while "a|b|Y" and "a|b" are skipped.
        futures->FillFutures(items, QString());
        std::vector<std::pair<QString, const RStockinfo*>> listed;
        for (const QString& item : items) {
            const QStringList p = item.split(QLatin1Char('|'));
            if (p.size() < 3 || p[2] != market_)
                continue;
            const RFuturesinfo* f = futures->GetFutures(p[0]);
            const RStockinfo* s = stocks->GetStock(p[0]);
            // an ended contract and one the cache does not know get no row
            if (!f || !s || (f->Status && QByteArrayView(f->Status) == "3"))
                continue;
            // Keyed by the decoded report code, the same code quotes carry, so that a quote
            // without a settlement price can fall back on this one.
            previous_.insert(GbkDecode(s->ReportCode), f->PreSettlePrice);
            listed.emplace_back(p[0], s);
        }
        // The pointers in the list come from the stock store, so its reference above has to stay
        // in scope until the rows are written.
        std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
            return GbkDecode(a.second->ReportCode) < GbkDecode(b.second->ReportCode);
        });
        for (const auto& [code, s] : listed) {
            qryBaseHQ->Append();
            const auto set = [&](const char* n, const QVariant& v) { qryBaseHQ->FieldByName(QLatin1String(n)).SetValue(v); };
            set("vc_report_code", GbkDecode(s->ReportCode));
            set("c_market_no", market_);
            set("vc_inter_code", code);
            set("vc_stock_name", GbkDecode(s->Name));
            set("en_pre_price", previous_.value(GbkDecode(s->ReportCode)));
            set("en_price_interval", GetFutureTick(code));
            qryBaseHQ->Post();
        }
    } catch (const KwError&) {
        // without the cache the board stays empty
    }
    qryBaseHQ->First();
}

void TfrmFutureMarketHQQuery::StartBulkLoad()
{
    loader_ = std::make_unique<THqLoadThread>();
    // Record numbers start at 1, hence the inclusive upper bound.
    for (int r = 1; r <= qryBaseHQ->RecordCount(); ++r) {
        qryBaseHQ->SetRecNo(r);
        loader_->AddItem(qryBaseHQ->FieldByName(QStringLiteral("c_market_no")).AsString(),
                         qryBaseHQ->FieldByName(QStringLiteral("vc_report_code")).AsString());
    }
    // The receiver is set before the thread starts, so that results cannot be ready with nowhere
    // to go.
    loader_->SetOwnerWindow(this, [this](THqLoadThread* From, int Count) { LoadResults(From, Count); });
    loader_->start();
}

// On success the dataset's cursor is on the row, ready for Edit. On failure the cursor may have
// moved, so callers skip the quote.
bool TfrmFutureMarketHQQuery::SeekRow(const QString& Code, const QString& Market)
{
    // the rows by "code;market", kept between passes: a board holds a whole exchange; a row
    // that moved (a sort) makes the index new
    TKwField& code = qryBaseHQ->FieldByName(QStringLiteral("vc_report_code"));
    TKwField& market = qryBaseHQ->FieldByName(QStringLiteral("c_market_no"));
    const QString key = Code + QLatin1Char(';') + Market;
    // The first pass trusts the index and the second rebuilds it. Say A and B were indexed as rows
    // 1 and 2 and a sort swapped them: looking up A lands on row 1, finds B there, and the rebuilt
    // index then gives row 2.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 || rowOf_.size() != qryBaseHQ->RecordCount()) {
            rowOf_.clear();
            for (int r = 1; r <= qryBaseHQ->RecordCount(); ++r) {
                qryBaseHQ->SetRecNo(r);
                rowOf_.insert(code.AsString() + QLatin1Char(';') + market.AsString(), r);
            }
        }
        const auto row = rowOf_.constFind(key);
        // With the row count unchanged, an unknown key ends the search without a rebuild, so
        // quotes for contracts not on the board stay cheap.
        if (row == rowOf_.constEnd())
            return false;
        qryBaseHQ->SetRecNo(*row);
        // The row is checked against the dataset because a sort moves rows without changing their
        // count.
        if (code.AsString() == Code && market.AsString() == Market)
            return true;
    }
    return false;
}

// Plain scan from the first row that needs no index; it leaves the cursor on the match, as SeekRow
// does.
bool TfrmFutureMarketHQQuery::LocateRow(const QString& Code, const QString& Market)
{
    for (qryBaseHQ->First(); !qryBaseHQ->Eof(); qryBaseHQ->Next())
        if (qryBaseHQ->FieldByName(QStringLiteral("vc_report_code")).AsString() == Code &&
            qryBaseHQ->FieldByName(QStringLiteral("c_market_no")).AsString() == Market)
            return true;
    return false;
}

// Runs when the loader reports. Prices in these results are divided by 1000 before storing,
// amounts are not, whereas ApplyQueuedQuotes stores pushed prices as they come.
void TfrmFutureMarketHQQuery::LoadResults(THqLoadThread* Thread, int Count)
{
    const QModelIndex current = dbgBaseHQ->currentIndex();
    const std::vector<RQHRealTime>& results = Thread->Results();
    // Bounded by both the reported count and the list's real size, so a larger count cannot read
    // past the end.
    for (int i = 0; i < Count && i < int(results.size()); ++i) {
        const RQHRealTime& q = results[size_t(i)];
        if (!LocateRow(q.code, q.market))
            continue;
        TKwDataSet& r = *qryBaseHQ;
        const auto set = [&](const char* f, double v) { r.FieldByName(QLatin1String(f)).SetValue(v); };
        const auto get = [&](const char* f) { return r.FieldByName(QLatin1String(f)).AsFloat(); };
        r.Edit();
        set("en_last_price", q.v[3] / 1000);
        set("en_buy_price1", q.v[6] / 1000);
        set("l_buy_amount1", q.v[7]);
        set("en_sale_price1", q.v[8] / 1000);
        set("l_sale_amount1", q.v[9]);
        set("l_market_deal_amount", q.v[4]);
        set("en_max_price", q.v[1] / 1000);
        set("en_min_price", q.v[2] / 1000);
        set("en_pre_price", q.v[10] != 0 ? q.v[10] / 1000 : previous_.value(q.code));
        // A contract without a trade has a last price of 0 and shows the settlement instead, so
        // its change is 0. The settlement must be stored before this test. For v[3] = 0 and v[10]
        // = 3500000, both prices become 3500. The "2" fields are then set equal to the current
        // ones, so a fresh load shows no arrows.
        if (get("en_last_price") == 0)
            set("en_last_price", get("en_pre_price"));
        set("en_last_price2", get("en_last_price"));
        set("en_open_price", q.v[0] / 1000);
        set("en_updown_price", get("en_last_price") - get("en_pre_price"));
        set("en_updown_price2", get("en_updown_price"));
        set("en_uplimited_price", q.v[15] / 1000);
        set("en_downlimited_price", q.v[16] / 1000);
        r.Post();
    }
    // Puts the grid's current cell back where it was, since writing the rows moves the dataset's
    // cursor.
    if (current.isValid())
        dbgBaseHQ->setCurrentIndex(current);
    // the loaded figures are fitted as their rows change (KeepColumnsFitted above)
    dbgBaseHQ->viewport()->update();
}

void TfrmFutureMarketHQQuery::tmrRefHQTimer()
{
    if (!active_ || closing_)
        return;
    // No quote received yet: the retry is queued rather than called here, because it may stop this
    // timer or change its interval.
    if (!callback_->Received()) {
        QTimer::singleShot(0, this, [this] { Retry(); });
        return;
    }
    if (applyReady_)
        ApplyQueuedQuotes();
    if (retries_ > 0 && tmrRefHQ->interval() != kTick)
        tmrRefHQ->setInterval(kTick);
}

void TfrmFutureMarketHQQuery::Retry()
{
    // The board may have closed since the tick that queued this. A link that is down uses up no
    // attempt.
    if (closing_ || !LinkUp(market_))
        return;
    SubscribeMarket(market_, callback_, true);
    // The wait grows with each attempt: from 20 ms to 220, then 620, then 1220. The twentieth
    // attempt stops the timer instead, and after that SetActive is what starts it again.
    ++retries_;
    if (retries_ >= 20)
        tmrRefHQ->stop();
    else
        tmrRefHQ->setInterval(tmrRefHQ->interval() + 200 * retries_);
}

// Writes the waiting quotes in order of arrival, so with several for one contract the last one
// stands and its arrow shows the final step.
void TfrmFutureMarketHQQuery::ApplyQueuedQuotes()
{
    // Keeps a timer tick from starting a second pass while this one is still writing rows.
    applyReady_ = false;
    const std::vector<RQHRealTime> queued = callback_->TakeAll();
    const QModelIndex current = dbgBaseHQ->currentIndex();
    for (const RQHRealTime& q : queued) {
        if (!SeekRow(q.code, q.market))
            continue;
        TKwDataSet& r = *qryBaseHQ;
        const auto set = [&](const char* f, double v) { r.FieldByName(QLatin1String(f)).SetValue(v); };
        const auto get = [&](const char* f) { return r.FieldByName(QLatin1String(f)).AsFloat(); };
        // The old price and change are saved before they are overwritten. A push of 3502 over 3500
        // stores 3500 as the earlier value and shows an up arrow; a second push of 3502 stores
        // 3502 and the arrow goes.
        r.Edit();
        set("en_last_price2", get("en_last_price"));
        set("en_updown_price2", get("en_updown_price"));
        set("en_last_price", q.v[3]);
        set("en_buy_price1", q.v[6]);
        set("l_buy_amount1", q.v[7]);
        set("en_sale_price1", q.v[8]);
        set("l_sale_amount1", q.v[9]);
        set("l_market_deal_amount", q.v[4]);
        set("en_max_price", q.v[1]);
        set("en_min_price", q.v[2]);
        set("en_pre_price", q.v[10] != 0 ? q.v[10] : previous_.value(q.code));
        // Same fallback as in the bulk load: without it a contract that has not traded would show
        // a fall of its whole settlement price.
        if (get("en_last_price") == 0)
            set("en_last_price", get("en_pre_price"));
        set("en_open_price", q.v[0]);
        set("en_updown_price", get("en_last_price") - get("en_pre_price"));
        set("en_uplimited_price", q.v[15]);
        set("en_downlimited_price", q.v[16]);
        r.Post();
    }
    // Each written row has the grid repaint its own cells; the rest of the board stays as drawn.
    if (!queued.empty() && current.isValid())
        dbgBaseHQ->setCurrentIndex(current);
    applyReady_ = true;
}

void TfrmFutureMarketHQQuery::SetActive(bool On)
{
    if (!ready_) {
        // the desk's wish waits for the set-up, so a board switched off before it has rows
        // does not refresh behind another tab
        wished_ = On;
        return;
    }
    // Repeating the current state changes nothing, so a caller may pass the same value again.
    if (closing_ || On == active_)
        return;
    active_ = On;
    if (On)
        tmrRefHQ->start();
    else
        tmrRefHQ->stop();
    callback_->SetActive(On);
    // What is waiting is shown at once instead of at the next tick, whose interval Retry may have
    // made long.
    if (On)
        ApplyQueuedQuotes();
}

// Fills Data from a grid row, which counts from 0 while records count from 1; this relies on the
// grid and the dataset keeping the same order. Although const, it moves the dataset's cursor. A
// row out of range returns false and leaves Data untouched.
bool TfrmFutureMarketHQQuery::RowData(int Row, RHqEntrData& Data) const
{
    if (Row < 0 || Row >= qryBaseHQ->RecordCount())
        return false;
    TKwDataSet& r = *qryBaseHQ;
    r.SetRecNo(Row + 1);
    const auto num = [&](const char* f) { return r.FieldByName(QLatin1String(f)).AsFloat(); };
    Data = RHqEntrData{};
    Data.vc_inter_code = r.FieldByName(QStringLiteral("vc_inter_code")).AsString();
    Data.c_market_no = r.FieldByName(QStringLiteral("c_market_no")).AsString();
    Data.vc_report_code = r.FieldByName(QStringLiteral("vc_report_code")).AsString();
    Data.vc_stock_name = r.FieldByName(QStringLiteral("vc_stock_name")).AsString();
    Data.en_pre_settlement_price = num("en_pre_price");
    Data.en_buy_price1 = num("en_buy_price1");
    Data.en_sale_price1 = num("en_sale_price1");
    Data.en_uplimited_price = num("en_uplimited_price");
    Data.en_downlimited_price = num("en_downlimited_price");
    Data.en_row_last_price = num("en_last_price");
    Data.l_buy_amount1 = int(num("l_buy_amount1"));
    Data.l_sale_amount1 = int(num("l_sale_amount1"));
    // The price handed over as en_last_price follows the column last pressed: with a buy price of
    // 3499 and a last price of 3500, a press on the buy price gives 3499 and mode 2.
    // en_row_last_price keeps 3500 in each case.
    if (priceChoice_ == u"en_buy_price1") {
        Data.en_last_price = Data.en_buy_price1;
        Data.ColumnMode = 2;
    } else if (priceChoice_ == u"en_sale_price1") {
        Data.en_last_price = Data.en_sale_price1;
        Data.ColumnMode = 3;
    } else {
        Data.en_last_price = num("en_last_price");
        Data.ColumnMode = 1;
    }
    return true;
}

bool TfrmFutureMarketHQQuery::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgBaseHQ->viewport() && event->type() == QEvent::MouseButtonPress) {
        const int x = static_cast<QMouseEvent*>(event)->position().toPoint().x();
        // Compares in viewport coordinates, so scrolling and reordered columns are accounted for;
        // a missing or hidden column never matches.
        const auto inside = [&](const char* f) {
            const int c = FieldColumn(*qryBaseHQ, QLatin1String(f));
            const int left = dbgBaseHQ->columnViewportPosition(c);
            return c >= 0 && !dbgBaseHQ->isColumnHidden(c) && x >= left && x <= left + dbgBaseHQ->columnWidth(c);
        };
        // A press outside both price columns clears the choice, so an earlier one does not carry
        // over to the next row.
        priceChoice_ = inside("en_buy_price1")    ? QStringLiteral("en_buy_price1")
                       : inside("en_sale_price1") ? QStringLiteral("en_sale_price1")
                                                  : QString();
    }
    // The press is passed on, so the grid still selects the row as usual.
    return QWidget::eventFilter(watched, event);
}

TfrmFutureMarketHQQuery* CreateFutureMarketHQQueryForm(QWidget* Owner, const QString& Market)
{
    // With an Owner, Qt's parent link deletes the board; without one, that is left to the caller.
    return new TfrmFutureMarketHQQuery(Owner, Market);
}

}  // namespace futures
