/*
 * Shows live futures quotes in a grid kept over an in-memory row store. Replies reach the
 * callback's OnHqData or are fetched by RequestSnapshots; both turn them into RQHRealTime with
 * ToRealTime and queue them. The timer then has ApplyQueuedQuotes drain the queue and hand the
 * quotes to the derived board's ApplyQuote, which writes the rows, and the grid asks CellText,
 * CellColor and CellBold what to draw. Two flags order this: writing_ keeps loading and quote
 * application apart, and ready_ holds timer passes back until Start has done the first load. A
 * load must go through BeginLoad and, if that returned true, end with EndLoad.
 */
#include "orders/spread/spreadquoteboard.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/syspublic.h"
#include "futures/services/futurepublic.h"
#include "orders/quick/quickprices.h"
#include "orders/services/views/formqueryclientdatabase.h"
#include "orders/spread/formspreadingtrade.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders {

namespace {

const QString kLayoutFile = QStringLiteral("future");
constexpr int kSnapshotBatch = 50;
constexpr int kSnapshotWaitMs = 2000;
// Prices are fractions held in binary, so two equal prices can differ by a tiny remainder after a
// division or subtraction. The tolerance lies far below the 0.001 step of a converted quote and so
// hides no real move.
constexpr double kTolerance = 0.00001;

QString Text(const char* s)
{
    return s ? GbkDecode(s) : QString();
}

}  // namespace

// Reads 24 consecutive 32-bit words, from payload offset 36 to the one at 128. Price words arrive
// in thousandths and are divided, the rest are taken as they are: word 3 with 3950000 gives a last
// price of 3950, while word 4, the volume, stays unchanged. An index added to the accessors must
// also be classed correctly here.
RQHRealTime ToRealTime(const TAutoPushHQ& Reply)
{
    RQHRealTime q;
    q.Code = Reply.Code().left(6);
    q.Market = MarketTypeToMarketNo(Reply.MarketType());
    for (std::size_t i = 0; i < q.Values.size(); ++i) {
        const double v = Reply.PayloadU32(36 + 4 * i);
        const bool thousandths = i <= 3 || i == 6 || i == 8 || (i >= 10 && i <= 16) || i == 23;
        q.Values[i] = thousandths ? v / 1000 : v;
    }
    return q;
}

// Packs the keys without separators, so the count passed along with the bytes must equal the
// number of keys. "IF2701ZJ|IF2701|7" becomes the seven bytes 7IF2701. A shorter code keeps its
// trailing zero bytes, and a key lacking its market starts with a zero byte, so each entry still
// has its full width.
QByteArray SubscriptionEntries(const QStringList& Keys)
{
    QByteArray entries;
    for (const QString& key : Keys) {
        const QStringList parts = key.split(QLatin1Char('|'));
        QByteArray entry(7, '\0');
        const QByteArray market = parts.value(2).toLatin1();
        const QByteArray code = parts.value(1).toLatin1().left(6);
        entry[0] = market.isEmpty() ? '\0' : market[0];
        for (int i = 0; i < code.size(); ++i)
            entry[1 + i] = code[i];
        entries += entry;
    }
    return entries;
}

// Both separators are written even for an unknown contract, as in "IF2701ZJ||". Code that splits a
// key can therefore rely on the positions 0, 1 and 2.
QString BoardKey(const QString& InterCode, const RStockinfo* Stock)
{
    return InterCode + QLatin1Char('|') + (Stock ? Text(Stock->ReportCode) : QString()) + QLatin1Char('|') +
           (Stock ? Text(Stock->Market) : QString());
}

// ---- the callback ---------------------------------------------------------------------

std::int32_t TSpreadQuoteBoard::THqCallBack::QueryInterface(const void*, void** object)
{
    if (object)
        *object = nullptr;
    return -1;
}

// The count is kept in a local because the object may be gone after the delete; no member may be
// read from there on. The destructor is private, so this is the way the callback is freed.
std::uint32_t TSpreadQuoteBoard::THqCallBack::Release()
{
    const std::uint32_t left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

void TSpreadQuoteBoard::THqCallBack::OnHqData(std::int32_t, std::int32_t, void* Reply, std::int32_t Length)
{
    if (!Reply)
        return;
    // The holder gives the reply back to the library.
    TAutoPushHQ hq;
    // The type is read while the raw reply is still at hand, but it is tested only after
    // AssignReply. The holder thus takes over replies of other types too, and they are given back
    // like the rest. Testing the type first would return before anything held the reply.
    const bool realTime = GetHqReplyType(Reply) == 2561;
    if (!hq.AssignReply(Reply, Length) || !realTime || hq.Kind() != hskFutures)
        return;
    Queue(std::make_unique<RQHRealTime>(ToRealTime(hq)));
}

void TSpreadQuoteBoard::THqCallBack::Queue(std::unique_ptr<RQHRealTime> Quote)
{
    std::lock_guard<std::mutex> lock(lock_);
    queue_.push_back(std::move(Quote));
}

// Swaps in an empty queue and returns the old one, so the lock is held just for the move. Quotes
// arriving while the batch is applied collect in the new queue and are not blocked.
std::vector<std::unique_ptr<RQHRealTime>> TSpreadQuoteBoard::THqCallBack::TakeAll()
{
    std::lock_guard<std::mutex> lock(lock_);
    return std::exchange(queue_, {});
}

bool TSpreadQuoteBoard::THqCallBack::Empty()
{
    std::lock_guard<std::mutex> lock(lock_);
    return queue_.empty();
}

// ---- the board ------------------------------------------------------------------------

TSpreadQuoteBoard::TSpreadQuoteBoard(TfrmSpreadingTrade* Host, const QString& Name, const QString& Caption, int Width,
                                     std::span<const TDataGridColumn> Columns, const QString& LayoutSection)
    : TKwForm(static_cast<QWidget*>(Host)), host_(Host), callback_(new THqCallBack), layoutSection_(LayoutSection)
{
    setObjectName(Name);
    SetCaption(Caption);
    SetClientSize(Width, 494);
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(9);
    setFont(f);
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(0, 0, 0, 0);
    dbgBaseHQ = new QTableView(Client());
    dbgBaseHQ->setObjectName(QStringLiteral("dbgBaseHQ"));
    dbgBaseHQ->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgBaseHQ->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgBaseHQ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgBaseHQ->setMouseTracking(true);
    dbgBaseHQ->horizontalHeader()->setSectionsMovable(true);
    dbgBaseHQ->horizontalHeader()->setSortIndicatorShown(true);
    dbgBaseHQ->verticalHeader()->hide();
    root->addWidget(dbgBaseHQ, 1);
    auto* bottom = new QWidget(Client());
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    bottom->setFixedHeight(26);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 2, 0);
    row->addStretch(1);
    btnDefineStock = new QToolButton(bottom);
    btnDefineStock->setObjectName(QStringLiteral("btnDefineStock"));
    btnDefineStock->setText(QStringLiteral("行情设置"));
    row->addWidget(btnDefineStock);
    root->addWidget(bottom);

    qryBaseHQ = new TKWQuery(this);
    qryBaseHQ->setObjectName(QStringLiteral("qryBaseHQ"));
    // The columns define both the row store's fields and the grid. The names are also kept by
    // their upper-case form, since the model's callbacks look them up that way; a name not found
    // yields an empty string.
    for (const TDataGridColumn& c : Columns) {
        const QString name = QString::fromLatin1(c.field);
        qryBaseHQ->AddField(name, c.type, c.size);
        names_.insert(name.toUpper(), name);
    }
    qryBaseHQ->CreateDataSet();
    // The grid reads its texts, colours and weights from the board, by the fields' own names.
    model_ = new TDataGridModel(qryBaseHQ, this);
    model_->Text = [this](int Row, const QString& Field, const QString&) -> std::optional<QString> {
        return CellText(Row, names_.value(Field));
    };
    model_->CellColour = [this](int Row, const QString& Field) { return CellColor(Row, names_.value(Field)); };
    model_->Bold = [this](int, const QString& Field) { return CellBold(names_.value(Field)); };
    InstallColumns(dbgBaseHQ, model_, Columns);
    // The design's widths, widened where a line or a pushed quote draws a longer figure.
    KeepColumnsFitted(dbgBaseHQ);
    // Lines keep the file's order until a title is clicked.
    SortOnTitleClick(dbgBaseHQ->horizontalHeader(),
                     [this](int logical, Qt::SortOrder order) { model_->sort(logical, order); });

    tmrRefHQ = new QTimer(this);
    tmrRefHQ->setObjectName(QStringLiteral("tmrRefHQ"));
    tmrRefHQ->setInterval(100);
    // The timer is connected here but started by Start, as a pass calls virtual methods that the
    // derived class supplies.
    connect(tmrRefHQ, &QTimer::timeout, this, [this] {
        if (ready_)
            ApplyQueuedQuotes();
    });
    connect(dbgBaseHQ, &QAbstractItemView::doubleClicked, this, [this] { dbgBaseHQDblClick(); });
    // Grid rows count from 0 and records from 1, hence the added one. While rows are being written
    // the grid's own selection changes are ignored, otherwise they would move the record in the
    // middle of an edit.
    connect(dbgBaseHQ->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid() && !writing_)
            qryBaseHQ->SetRecNo(i.row() + 1);
    });
    connect(btnDefineStock, &QToolButton::clicked, this, [this] { btnDefineStockClick(); });
}

// The derived part is already destroyed here, so no further pass may run: it would call ApplyQuote
// and LineKey, which are pure virtual at this level. The board's reference to the callback is
// given up last, after the unsubscription that still passes it.
TSpreadQuoteBoard::~TSpreadQuoteBoard()
{
    UnsubscribeKeys(subscribed_);
    ready_ = false;
    tmrRefHQ->stop();
    SaveGridLayout(dbgBaseHQ, kLayoutFile, layoutSection_);
    callback_->Release();
}

void TSpreadQuoteBoard::Start()
{
    LoadSelection();
    ready_ = true;
    tmrRefHQ->start();
}

void TSpreadQuoteBoard::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    RestoreGridLayout(dbgBaseHQ, kLayoutFile, layoutSection_);
}

// Claims the row store for the caller. A caller that gets false must neither append nor call
// EndLoad, because EndLoad would close an update and clear a flag that belong to somebody else.
bool TSpreadQuoteBoard::BeginLoad()
{
    if (writing_)
        return false;
    writing_ = true;
    if (qryBaseHQ->Active())
        qryBaseHQ->EmptyDataSet();
    else
        qryBaseHQ->CreateDataSet();
    qryBaseHQ->BeginUpdate();
    return true;
}

void TSpreadQuoteBoard::EndLoad(const QStringList& NewKeys)
{
    qryBaseHQ->EndUpdate();
    // The flag is cleared before the snapshots are requested, so that a timer tick let through
    // during their wait can already apply quotes to the finished lines. The snapshots are queued
    // before the new keys are subscribed.
    writing_ = false;
    RequestSnapshots(NewKeys);
    SubscribeKeys(NewKeys);
}

void TSpreadQuoteBoard::RequestSnapshots(const QStringList& Keys)
{
    std::vector<int> pending;
    // Waits for the replies of one batch and queues them just like pushes, so they take the same
    // path into the rows. A failed reply affects its own line and the others go on.
    const auto collect = [&] {
        for (int id : pending) {
            try {
                TAutoPushHQ hq;
                if (hq.AssignReply(HqGetReply(id, kSnapshotWaitMs)))
                    callback_->Queue(std::make_unique<RQHRealTime>(ToRealTime(hq)));
            } catch (const std::exception&) {
                // That line waits for its first push.
            }
        }
        pending.clear();
    };
    for (const QString& key : Keys) {
        const QStringList parts = key.split(QLatin1Char('|'));
        try {
            const int id = HqQueryAsynRealTime(parts.value(2), parts.value(1));
            if (id > 0)
                pending.push_back(id);
        } catch (const std::exception&) {
            // Without the quote library the board shows its lines without quotes.
            break;
        }
        // Requests are sent in batches and then collected, so the replies of a batch can be under
        // way together. With 120 accepted keys the rounds are 50, 50 and 20, the last one by the
        // call after the loop. That call also collects what was requested before an exception
        // ended the loop.
        if (int(pending.size()) == kSnapshotBatch)
            collect();
    }
    collect();
}

void TSpreadQuoteBoard::SubscribeKeys(const QStringList& Keys)
{
    if (Keys.isEmpty())
        return;
    const QByteArray entries = SubscriptionEntries(Keys);
    try {
        SubscribeQuoteList(entries.constData(), int(Keys.size()), callback_);
    } catch (const std::exception&) {
        // Without the quote library nothing is pushed either.
    }
}

void TSpreadQuoteBoard::UnsubscribeKeys(const QStringList& Keys)
{
    if (Keys.isEmpty())
        return;
    const QByteArray entries = SubscriptionEntries(Keys);
    try {
        UnsubscribeQuoteList(entries.constData(), int(Keys.size()), callback_);
    } catch (const std::exception&) {
        // Without the quote library there is nothing to stop.
    }
}

// Does nothing while a load or another pass is writing. Otherwise it drains the queue in rounds
// until it is empty, each round inside one update of the row store.
void TSpreadQuoteBoard::ApplyQueuedQuotes()
{
    if (writing_)
        return;
    ready_ = false;
    writing_ = true;
    TKwDataSet& d = *qryBaseHQ;
    try {
        while (!callback_->Empty()) {
            std::vector<std::unique_ptr<RQHRealTime>> batch = callback_->TakeAll();
            // The current line is remembered by its key, not its number, since ApplyQuote may move
            // the record. If no line has that key afterwards, the cursor stays where the pass left
            // it.
            const QString keep = d.IsEmpty() ? QString() : LineKey(d.RecNo() - 1);
            // A quote sets its lines' fields outright, so only a contract's latest of the pass
            // shows: the earlier ones are skipped, the lines end the same.
            QHash<QString, size_t> latest;
            latest.reserve(256);
            // Inserting again replaces the index, so the last one wins. For a batch of IF2701,
            // IF2703, IF2701 the map holds 2 and 1, and the quote at index 0 is skipped.
            for (size_t i = 0; i < batch.size(); ++i)
                latest.insert(batch[i]->Code, i);
            d.BeginUpdate();
            try {
                for (size_t i = 0; i < batch.size(); ++i) {
                    const RQHRealTime& q = *batch[i];
                    const auto at = latest.constFind(q.Code);
                    // Another market's quote of the same code is applied on its own.
                    if (*at == i || batch[*at]->Market != q.Market)
                        ApplyQuote(q);
                }
            } catch (...) {
                // The update is closed before the exception travels on, which keeps BeginUpdate
                // and EndUpdate paired.
                d.EndUpdate();
                throw;
            }
            for (int r = 0; r < d.RecordCount() && !keep.isEmpty(); ++r)
                if (LineKey(r) == keep) {
                    d.SetRecNo(r + 1);
                    break;
                }
            d.EndUpdate();
        }
    } catch (const std::exception&) {
        // The run ends quietly; the next tick goes on with the queue.
        if (d.State() == TKwDataSetState::dsEdit)
            d.Cancel();
    }
    writing_ = false;
    ready_ = true;
}

void TSpreadQuoteBoard::Set(const char* Field, const QVariant& V)
{
    qryBaseHQ->FieldByName(QString::fromLatin1(Field)).SetValue(V);
}

// An unknown field gives an invalid value, which NumAt turns into 0 and TextAt into an empty
// string.
QVariant TSpreadQuoteBoard::ValueAt(int Row, const char* Field) const
{
    TKwField* f = qryBaseHQ->FindField(QString::fromLatin1(Field));
    return f ? qryBaseHQ->ValueAt(Row, f->Index()) : QVariant();
}

// Each cache may be absent and each lookup may find nothing; the fields it would supply are then
// left as they are. The code and the price interval are written in every case. The record must
// already be open for writing.
void TSpreadQuoteBoard::SetContractFields(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr;
    const RFuturesinfo* fu = futures.get() ? futures->GetFutures(InterCode) : nullptr;
    Set("vc_inter_code", InterCode);
    if (s) {
        Set("c_market_no", Text(s->Market));
        Set("vc_report_code", Text(s->ReportCode));
        Set("vc_stock_name", Text(s->Name));
        Set("en_yesterday_close_price", s->PreClosePrice);
        QString currency;
        if (currencies.get())
            currencies->GetCurrencyName(Text(s->Currency), currency);
        Set("vc_currency_name", currency);
    }
    if (fu) {
        Set("vc_target_code", Text(fu->TargetCode));
        // The cached settlement price stands in the field until SetQuoteFields replaces it with
        // the quote's own.
        Set("en_pre_price", fu->PreSettlePrice);
        Set("l_multiple", int(fu->Multiple));
    }
    Set("en_price_interval", futures::GetFutureTick(InterCode));
}

void TSpreadQuoteBoard::SetQuoteFields(const RQHRealTime& Q)
{
    Set("en_last_price", Q.Last());
    Set("en_buy_price1", Q.Bid());
    Set("l_buy_amount1", Q.BidVolume());
    Set("en_sale_price1", Q.Ask());
    Set("l_sale_amount1", Q.AskVolume());
    Set("l_market_deal_amount", Q.Volume());
    Set("en_max_price", Q.High());
    Set("en_min_price", Q.Low());
    Set("en_pre_price", Q.PreSettle());
    Set("en_open_price", Q.Open());
    // The change is measured against the previous settlement price, not yesterday's close: 3950
    // against 3940 gives 10.
    Set("en_updown_price", Q.Last() - Q.PreSettle());
    Set("en_uplimited_price", Q.UpLimit());
    Set("en_downlimited_price", Q.DownLimit());
}

QColor TSpreadQuoteBoard::Versus(double V, double Against)
{
    if (V - Against > kTolerance)
        return Qt::red;
    if (Against - V > kTolerance)
        return Qt::darkGreen;
    return {};
}

// The reference is a pointer because 0 is itself a valid reference, as the price change uses it;
// null means no arrow. Differences within the tolerance get no arrow either.
QString TSpreadQuoteBoard::PriceText(double V, double Tick, const double* Against)
{
    QString format;
    GetGroupedPriceFormat(QStringLiteral("7"), format, Tick);
    QString text = FormatFloatMask(V, format);
    if (Against) {
        if (V - *Against > kTolerance)
            text += QStringLiteral("↑");
        else if (*Against - V > kTolerance)
            text += QStringLiteral("↓");
    }
    return text;
}

// A false result leaves Out untouched and tells the caller to format the field itself. The market
// number is shown as it stands when the market's name cannot be looked up.
bool TSpreadQuoteBoard::CommonText(int Row, const QString& Field, const QVariant& V, QString& Out) const
{
    static const QStringList volumes{QStringLiteral("l_buy_amount1"), QStringLiteral("l_sale_amount1"),
                                     QStringLiteral("l_market_deal_amount")};
    static const QStringList prices{QStringLiteral("en_buy_price1"),
                                    QStringLiteral("en_sale_price1"),
                                    QStringLiteral("en_max_price"),
                                    QStringLiteral("en_min_price"),
                                    QStringLiteral("en_open_price"),
                                    QStringLiteral("en_pre_price"),
                                    QStringLiteral("en_yesterday_close_price"),
                                    QStringLiteral("en_uplimited_price"),
                                    QStringLiteral("en_downlimited_price")};
    if (IsField(Field, "c_market_no")) {
        TMemStoreRef<IMarketinfo> markets("Marketinfo");
        const RMarketinfo* m = markets.get() ? markets->GetMarket(V.toString()) : nullptr;
        Out = m ? Text(m->Name) : V.toString();
        return true;
    }
    if (volumes.contains(Field)) {
        Out = FormatFloatMask(V.toDouble(), u"#,##0");
        return true;
    }
    const double tick = NumAt(Row, "en_price_interval");
    if (IsField(Field, "en_last_price")) {
        const double pre = NumAt(Row, "en_pre_price");
        Out = PriceText(V.toDouble(), tick, &pre);
        return true;
    }
    if (IsField(Field, "en_updown_price")) {
        const double zero = 0;
        Out = PriceText(V.toDouble(), tick, &zero);
        return true;
    }
    if (prices.contains(Field)) {
        Out = PriceText(V.toDouble(), tick);
        return true;
    }
    return false;
}

// An invalid colour means this method has no colour for the field, as with volumes, or that the
// value equals its reference. The change and the basis are already differences, so they are
// compared with 0.
QColor TSpreadQuoteBoard::FirstLegColor(int Row, const QString& Field, double V) const
{
    static const QStringList againstPre{QStringLiteral("en_last_price"),  QStringLiteral("en_buy_price1"),
                                        QStringLiteral("en_sale_price1"), QStringLiteral("en_max_price"),
                                        QStringLiteral("en_min_price"),   QStringLiteral("en_open_price")};
    if (againstPre.contains(Field))
        return Versus(V, NumAt(Row, "en_pre_price"));
    if (IsField(Field, "en_updown_price") || IsField(Field, "en_basic_diff"))
        return Versus(V, 0);
    return {};
}

}  // namespace orders
