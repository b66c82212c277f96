/*
 * Runs the quote window from choosing a security to showing its live pushes. ResSetTrend drops the
 * old security, loads the new one and asks for its history; the reply, on the library's thread,
 * fills the minute list and posts an event, on which the window draws and subscribes. Pushes then
 * go into a queue that a timer empties on the window's thread. gLiveLock guards the set of
 * existing windows, minuteLock_ the minute list and reply holders, snapLock_ the raw snapshots and
 * queueLock_ the queue.
 */
#include "quotes/trendform/trendform.h"
#include "quotes/trendform/trendformshared.h"

#include "framework/data/common/debuginterface.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "quotes/hqinterface.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <thread>

namespace trendform {

// The reply callbacks hold this while they use a window, and the destructor takes it to remove the
// window from gLive. A callback therefore either finds the window and finishes with it, or does
// not find it and frees the reply. Where it is taken together with minuteLock_, it comes first.
std::mutex gLiveLock;
std::set<const TFrmTrendForm*> gLive;

namespace {

// the stock record with its lot, the Hong Kong record with its board lot.
constexpr size_t kLevel2Bytes = 208;
// Each size ends at the last field read: the stock record's four bytes at 104 give 108, the Hong
// Kong record's at 84 give 88, and the level-2 record's at 204 give 208. Reading a further field
// means raising the matching size.
constexpr size_t kStockBytes = 108;
constexpr size_t kHKBytes = 88;

// Copies the bytes because a field in a reply may not be aligned for its type. A null record reads
// as 0, but the length is not checked here: callers compare Avail with the record size first.
std::uint16_t U16(const std::uint8_t* p, size_t at)
{
    std::uint16_t v = 0;
    if (p)
        std::memcpy(&v, p + at, 2);
    return v;
}
float F32(const std::uint8_t* p, size_t at)
{
    float v = 0;
    if (p)
        std::memcpy(&v, p + at, 4);
    return v;
}

// Bytes of the reply from p on; records hold replies whose length the library told.
size_t Avail(const TBaseHQ& r, const std::uint8_t* p)
{
    if (!p || !r.Reply() || r.Length() < 0)
        return 0;
    // A record that starts 100 bytes into a reply of 300 has 200 left. A pointer before or beyond
    // the reply yields 0, so the callers' size checks reject it.
    const std::ptrdiff_t at = p - static_cast<const std::uint8_t*>(r.Reply());
    return at < 0 || at > r.Length() ? 0 : static_cast<size_t>(r.Length() - at);
}

// The one window that mode 1 hands to every caller, and how many callers hold it. The count is
// raised in GetTrendFormForMode and lowered in FreeTrendForm.
TFrmTrendForm* gShared = nullptr;
std::atomic<int> gSharedUsers{0};

}  // namespace

// A function-local static is built on first use, so a source can be set from other start-up code
// whatever the order in which files are initialised.
TTrendMasterSource& MasterSource()
{
    static TTrendMasterSource source;
    return source;
}
TTrendTickSource& TickSource()
{
    static TTrendTickSource source;
    return source;
}

namespace {

// The master row found by `find` in the cache; false when it has none.
template <typename Find>
bool FillMaster(Find find, TTrendMaster& row)
{
    // An unavailable cache is an error and throws, while a security it lacks merely returns false
    // and leaves row untouched. Callers can thus tell the two apart.
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    if (!stocks.get())
        throw KwError(QStringLiteral("[本地缓存]证券信息不可用"));
    const RStockinfo* s = find(stocks.get());
    if (!s)
        return false;
    row.StockType = QString::fromUtf8(s->StockType ? s->StockType : "");
    row.ClassCode = QString::fromUtf8(s->HqClass ? s->HqClass : "");
    row.UpLimit = s->UpLimitPrice;
    row.DownLimit = s->DownLimitPrice;
    row.UpLimitCheck = s->UpLimitCheck;
    row.DownLimitCheck = s->DownLimitCheck;
    row.ReferencePrice = s->RefPrice;
    row.CirculatingShares = s->CirculationAmount;
    return true;
}

}  // namespace

// Looks the security up by market and code, whereas CacheMasterByKey uses the single inter code;
// both copy the row through FillMaster.
bool CacheMaster(const QString& market, const QString& code, TTrendMaster& row)
{
    return FillMaster([&](IStockInfo* stocks) { return stocks->GetStockByReport(market, code); }, row);
}

bool CacheMasterByKey(const QString& interCode, TTrendMaster& row)
{
    return FillMaster([&](IStockInfo* stocks) { return stocks->GetStock(interCode); }, row);
}

double CacheTick(const QString& stockType, int direction, double price)
{
    // The step table is asked for market "H" only. Without a table the result is 0, which a caller
    // has to treat as no step known.
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    return steps.get() ? steps->GetPriceStep(QStringLiteral("H"), stockType, price, direction) : 0;
}

std::uint32_t U32(const std::uint8_t* p, size_t at)
{
    std::uint32_t v = 0;
    if (p)
        std::memcpy(&v, p + at, 4);
    return v;
}

// The parent owns the label. The text colour sits in the palette's WindowText role, the same one
// SetColour changes later.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QColor& colour)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    l->setFont(f);
    return l;
}

void SetColour(QLabel* l, const QColor& c)
{
    if (!l)
        return;
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

QColor ColourBySign(double v)
{
    return v > 0 ? kRed : v < 0 ? kGreen : kWhite;
}

// Scale labels sit in the 8 % margins: a smaller face keeps wide prices whole.
void ScaleFont(QLabel* l)
{
    QFont f = l->font();
    f.setPixelSize(10);
    f.setStretch(QFont::SemiCondensed);
    l->setFont(f);
    l->setMargin(0);
}

// Adds 4 pixels of room to the text's width; a null or empty label needs none and gives 0.
int ScaleTextWidth(const QLabel* l)
{
    return l && !l->text().isEmpty() ? l->fontMetrics().horizontalAdvance(l->text()) + 4 : 0;
}

QFrame* MakePanel(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    // Without this a child frame does not paint its palette's Window colour, and the black
    // background set below would not show.
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, Qt::black);
    f->setPalette(pal);
    return f;
}

// Frees a reply that nobody took over. Qt also deletes events it could not deliver, so a buffer
// posted to a window that closes meanwhile is released here.
TTrendEvent::~TTrendEvent()
{
    if (reply)
        HqFreeBuffer(reply);
}

// Replaces the cache lookup in LoadSecurityInfo for all windows. There is no lock, so it belongs
// before any window is in use.
void SetTrendMasterSource(TTrendMasterSource source)
{
    MasterSource() = std::move(source);
}
void SetTrendTickSource(TTrendTickSource source)
{
    TickSource() = std::move(source);
}

// ---- callbacks ------------------------------------------------------------------------

std::int32_t THqCallBack::QueryInterface(const void*, void** object)
{
    // Answers each interface request with this same object, whatever the id, and adds a reference
    // for the caller.
    if (object)
        *object = this;
    AddRef();
    return 0;
}

void THqCallBack::OnHqData(std::int32_t, std::int32_t, void* reply, std::int32_t length)
{
    // An empty reply ends here, and a buffer without length still has to be freed. Otherwise
    // ownership passes to the queue method, and index_ decides whether the strip or the shown
    // security gets it.
    if (!reply || length <= 0) {
        if (reply)
            HqFreeBuffer(reply);
        return;
    }
    if (index_)
        form_->QueueIndexPush(reply, length);
    else
        form_->QueueSecurityPush(reply, length);
}

void TFrmTrendForm::QueueSecurityPush(void* reply, int length)
{
    // Runs on the pushing thread, so it only parses, copies and queues; widgets are left to
    // timerRefreshHqTimer. The reply type selects which of the item's three records takes the
    // buffer.
    auto item = std::make_unique<TPushItem>();
    item->Type = GetHqReplyType(reply);
    DebugInfo(kChannel, QStringLiteral("CallData.nType:") + QString::number(item->Type), 3);
    // An index push is queued as it is; a security's record is also kept as the snapshot.
    const auto takeQuote = [&](auto& push, auto indexKind, auto stockKind, auto& snap) {
        if (!push.AssignReply(reply, length))
            return false;
        if (push.Kind() == indexKind)
            return true;
        // The length has to be checked before the copy below, which takes as many bytes as the
        // snapshot array holds. A short or foreign record is neither copied nor queued.
        if (push.Kind() != stockKind || Avail(push, push.QuoteRecord()) < snap.size())
            return false;
        std::lock_guard g(snapLock_);
        std::memcpy(snap.data(), push.QuoteRecord(), snap.size());
        return true;
    };
    bool queue = false;
    if (item->Type == 2575) {
        item->Ex = std::make_unique<TAutoPushHQEx>();
        queue = takeQuote(*item->Ex, hskIndex, hskStock, snapRT_);
    } else if (item->Type == 2561) {
        item->Plain = std::make_unique<TAutoPushHQ>();
        queue = takeQuote(*item->Plain, hskHKIndex, hskHKStock, snapHK_);
    } else if (item->Type == 2571) {
        item->Level = std::make_unique<TAnsKwAutoPushLevelHQ>();
        if (item->Level->AssignReply(reply, length) && item->Level->Kind() == hskStock &&
            Avail(*item->Level, item->Level->Level2Record()) >= kLevel2Bytes) {
            std::lock_guard g(snapLock_);
            // The record may be shorter than the array, so the rest is zeroed first; otherwise the
            // tail of an earlier quote would stay behind the new one.
            snapL2_.fill(0);
            std::memcpy(snapL2_.data(), item->Level->Level2Record(),
                        std::min(snapL2_.size(), Avail(*item->Level, item->Level->Level2Record())));
            queue = true;
        }
    } else {
        // No record took this type, so the buffer is still this method's to free.
        HqFreeBuffer(reply);
        return;
    }
    if (queue) {
        std::lock_guard g(queueLock_);
        queue_.push_back(std::move(item));
    }
}

void TFrmTrendForm::QueueIndexPush(void* reply, int length)
{
    const int type = GetHqReplyType(reply);
    auto item = std::make_unique<TPushItem>();
    item->Type = type;
    // Index pushes wait in two queues, each with its own lock: type 2575 for the mainland indexes
    // and 2561 for the Hong Kong one. Items of another kind are dropped together with their
    // record.
    if (type == 2575) {
        item->Ex = std::make_unique<TAutoPushHQEx>();
        if (item->Ex->AssignReply(reply, length) && item->Ex->Kind() == hskIndex) {
            std::lock_guard g(idxQueueLock_);
            idxQueue_.push_back(std::move(item));
        }
        return;
    }
    if (type == 2561) {
        item->Plain = std::make_unique<TAutoPushHQ>();
        if (item->Plain->AssignReply(reply, length) && item->Plain->Kind() == hskHKIndex) {
            std::lock_guard g(hkIdxQueueLock_);
            hkIdxQueue_.push_back(std::move(item));
        }
        return;
    }
    HqFreeBuffer(reply);
}

// ---- creation -------------------------------------------------------------------------

TFrmTrendForm::TFrmTrendForm(QWidget* owner) : TfrmBaseDock(owner)
{
    try {
        // The order of the strip entries matters: the destructor ends 0 and 1 with
        // HqUnSubAutoPushEx and 2 with HqUnSubAutoPush.
        strip_[0].Market = QStringLiteral("1"), strip_[0].Code = QStringLiteral("000001");
        strip_[0].Caption = QStringLiteral("上证指数:");
        strip_[1].Market = QStringLiteral("2"), strip_[1].Code = QStringLiteral("399001");
        strip_[1].Caption = QStringLiteral("深证成指:");
        strip_[2].Market = QStringLiteral("H"), strip_[2].Code = QStringLiteral("HSI");
        strip_[2].Caption = QStringLiteral("恒生指数:");
        cursor_.fill(-1);
        setupUi();
        // The operator number names a row: only a plain number goes into the statement.
        QString op;
        GetOperatorNo(op);
        bool numeric = false;
        const qlonglong opNo = op.trimmed().toLongLong(&numeric);
        if (numeric) {
            // The number is bound as a parameter, not pasted into the statement. The flag read
            // here is one of the conditions DecideLevel2 checks for each security.
            QVariant v;
            SelectSqlValue(QStringLiteral("select t.C_USE_LEVEL2 from Toperator t where t.l_operator_no = :op "), 1, v,
                           {{QStringLiteral("op"), opNo}});
            level2Allowed_ = v.toString() == QLatin1String("1");
        }
        level2Shown_ = false;
        ArrangePanels();
    } catch (const std::exception& e) {
        // Logs the real cause and passes on a general message. As the constructor fails, the
        // destructor will not run, so the window must not have been entered in gLive by then.
        WriteDebugLog(QStringLiteral("行情窗口创建异常Msg=") + QString::fromUtf8(e.what()));
        throw KwError(QStringLiteral("行情窗口创建异常"));
    }
    // Comes last, so the callbacks cannot find a window that is only half built.
    std::lock_guard g(gLiveLock);
    gLive.insert(this);
}

TFrmTrendForm::~TFrmTrendForm()
{
    {
        // Leaves the set before anything is torn down. Taking the lock also waits for a reply
        // callback still working on this window; later ones find it gone. The inner block releases
        // the lock before the wait below.
        std::lock_guard g(gLiveLock);
        gLive.erase(this);
    }
    // The strip task uses the window: wait for it (the library's time-outs bound it).
    while (stripTaskRunning_.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // An exception leaving a destructor would end the program, and UnsubscribeShown rethrows what
    // it catches, so everything here is caught.
    try {
        UnsubscribeShown();
        HqUnSubAutoPushEx(strip_[0].Market, strip_[0].Code, &idxCallback_);
        HqUnSubAutoPush(strip_[2].Market, strip_[2].Code, &idxCallback_);
        HqUnSubAutoPushEx(strip_[1].Market, strip_[1].Code, &idxCallback_);
    } catch (const std::exception&) {
        // nothing subscribed, or no library: nothing to end
    }
    // The shared window can also be destroyed directly, for example by its Qt parent. Clearing the
    // pointer makes the next mode 1 request build a new one instead of returning a dead window.
    if (gShared == this) {
        gShared = nullptr;
        gSharedUsers = 0;
    }
}

TFrmTrendForm* CreateTrendForm(QWidget* owner)
{
    auto* f = new TFrmTrendForm(owner);
    f->setWindowTitle(QStringLiteral("行情信息"));
    return f;
}

TFrmTrendForm* GetTrendFormForMode(int mode, QWidget* owner)
{
    // In mode 1 the first call builds the window and the later ones only raise the count. In any
    // other mode the caller gets a window of its own, with owner as parent.
    if (mode == 1) {
        if (!gShared) {
            QWidget* main = nullptr;
            // The shared window goes under the main window and not under the owner passed in, as
            // it has to outlast the panel that asked first. Without a main window it has no
            // parent.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QMainWindow")) {
                    main = w;
                    break;
                }
            gShared = CreateTrendForm(main);
            gSharedUsers = 0;
        }
        ++gSharedUsers;
        return gShared;
    }
    return CreateTrendForm(owner);
}

TFrmTrendForm* GetTrendForm(QWidget* host)
{
    return GetTrendFormForMode(GetHqMode(), host);
}

void ReleaseTrendForm(TFrmTrendForm* trend, const QWidget* panel)
{
    if (!trend)
        return;
    // Read before FreeTrendForm, which may delete the window; afterwards the pointer can only be
    // compared, not followed. If the shared window survived and still sits in this panel, it is
    // detached, or the panel would delete it along with its other children.
    const bool shared = trend == SharedTrendForm();
    trend->FreeTrendForm();
    if (shared && SharedTrendForm() == trend && trend->parentWidget() == panel) {
        trend->hide();
        trend->setParent(nullptr);
    }
}

TFrmTrendForm* SharedTrendForm()
{
    return gShared;
}
int SharedTrendFormUsers()
{
    return gSharedUsers.load();
}

void TFrmTrendForm::FreeTrendForm()
{
    int mode = 0;
    try {
        mode = GetHqMode();
    } catch (const std::exception&) {
        // If the mode cannot be read, being the shared window is taken as proof of mode 1, so the
        // count is still respected.
        mode = gShared == this ? 1 : 0;
    }
    if (mode != 0 && gShared == this) {
        // With two users the first call brings the count to 1 and returns, and the second reaches
        // 0 and goes on to delete. A window that is not shared is deleted at once.
        if (--gSharedUsers > 0)
            return;
        // Cleared before the deletion, so that ReleaseTrendForm sees the window is no longer
        // shared and leaves the pointer alone.
        gShared = nullptr;
    }
    close();
    // Nothing may touch a member after this, and callers must treat their pointer as dead unless
    // SharedTrendForm still returns it.
    delete this;
}

// ---- switching ------------------------------------------------------------------------

bool TFrmTrendForm::ResSetTrend(const QString& market, const QString& code, const QString& name, const QDateTime&,
                                const QString& priceStep)
{
    // Marks how far the switch has come. On failure the number goes into the log: 3000, for
    // example, means that the master row was loaded and the level-2 decision or price format
    // failed.
    int progress = 1000;
    try {
        // Has to come before the new market and code are stored, because the old subscription is
        // ended with the old pair.
        ClearPreData();
        barsShown_ = 0;
        {
            // the history routine reads them on the library's thread
            std::lock_guard g(minuteLock_);
            market_ = market;
            code_ = code;
            name_ = name;
        }
        lblName->setText(name);
        lblCode->setText(code);
        progress = 2000;
        // The next steps build on this row: DecideLevel2 reads its class code, and ArrangePanels
        // needs both that code and the level-2 decision.
        LoadSecurityInfo();
        progress = 3000;
        DecideLevel2();
        SetPriceFormat(priceStep);
        progress = 4000;
        ArrangePanels();
        progress = 5000;
        ApplyMarketLook();
        progress = 6000;
        AddToHistory(market, code, name, priceStep);
        dataShown_ = false;
        progress = 7000;
        {
            std::lock_guard g(minuteLock_);
            // Empties the holders before the request goes out, so ShowHisTrend finds no reply and
            // draws nothing until the new one arrives.
            hisHolder_.Clear();
            tickHolder_.Clear();
        }
        level2Holder_.reset();
        progress = 8000;
        // Hong Kong has 150 minutes before the break and 180 after it, 330 in all; the other
        // markets have 120 and 120.
        tradingMinutes_ = market == QLatin1String("H") ? 330 : 240;
        // Returns without waiting. Drawing and subscribing follow from OnHisTrendReply and the
        // event it posts.
        HqQueryAsynHisTrendCallBack(market, code, 0, &TFrmTrendForm::OnHisTrendReply, this);
        if (chartKind_ == 2)
            TBtn_KXClick();
        progress = 9000;
        return true;
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("ErrorNO = ") + QString::number(progress) + QStringLiteral("函数ResSetTrend出错!") +
                      QString::fromUtf8(e.what()) + QStringLiteral("\r\n"));
        bool debug = false;
        // Reading the debug setting can itself fail, and that must not replace the error being
        // handled. With debug on, the original exception goes to the caller; otherwise a general
        // message does.
        try {
            debug = IsDebug();
        } catch (const std::exception&) {
            // No debug setting: the error is not shown.
        }
        if (debug)
            throw;
        throw KwError(QStringLiteral("取行情数据失败，请检查行情服务器的配置及网络链接是否正常!"));
    }
}

void TFrmTrendForm::LoadSecurityInfo()
{
    // Filled into a local row first, so a lookup that fails or throws leaves master_ as it was.
    TTrendMaster row;
    const bool found = MasterSource() ? MasterSource()(market_, code_, row) : CacheMaster(market_, code_, row);
    if (!found)
        throw KwError(QStringLiteral("证券") + code_ + QStringLiteral("在本地缓存中不存在"));
    master_ = row;
}

void TFrmTrendForm::DecideLevel2()
{
    level2Shown_ = false;
    const int level = GetHQLevel();
    WriteDebugLog(QString::number(level));
    // Level 2 needs all of these at once: a level-2 feed, market "1", "2" or none given, a class
    // other than "w", and an operator with permission. Otherwise the ordinary five-level view is
    // used.
    if (level == 2 && (market_ == QLatin1String("1") || market_ == QLatin1String("2") || market_.isEmpty()) &&
        master_.ClassCode != QLatin1String("w") && level2Allowed_) {
        level2Shown_ = true;
        WriteDebugLog(QStringLiteral("11"));
    }
    WriteDebugLog(QStringLiteral("2") + (level2Shown_ ? QLatin1Char('1') : QLatin1Char('0')));
}

void TFrmTrendForm::SetPriceFormat(const QString& step)
{
    // The step is needed as a number for the scale and as text for the mask, since only the text
    // tells the decimals. Text that is not a number gives a step of 0.
    priceStep_ = step.toDouble();
    priceMask_ = PriceMaskFor(market_, step);
}

void TFrmTrendForm::UnsubscribeShown()
{
    if (subscribedWith_.isEmpty())
        return;
    const QString how = subscribedWith_;
    // Cleared before the call, so an unsubscription that throws is not tried a second time, for
    // instance by the destructor.
    subscribedWith_.clear();
    int result = 0;
    try {
        // each subscription ends with its own call
        if (how == QLatin1String("SubAutoPushLevel"))
            result = HqUnSubAutoPushLevel(market_, code_, &callback_);
        else if (how == QLatin1String("SubAutoPush"))
            result = HqUnSubAutoPush(market_, code_, &callback_);
        else
            result = HqUnSubAutoPushEx(market_, code_, &callback_);
        // A refusal is only logged and the switch goes on; an exception is logged and passed to
        // the caller.
        if (result == -1)
            WriteDebugLog(QStringLiteral("ClearPreData退订行情出错,退订返回值iUnSubResult=") + QString::number(result));
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("ClearPreData退订行情出错,退订返回值iUnSubResult=") + QString::number(result) +
                      QLatin1Char(' ') + QString::fromUtf8(e.what()));
        throw;
    }
}

void TFrmTrendForm::ClearPreData()
{
    // Comes first, as ResetChartsAndLabels below empties the market and code this call needs.
    // Clearing the queue afterwards also removes pushes that arrived up to then.
    UnsubscribeShown();
    {
        std::lock_guard g(queueLock_);
        queue_.clear();
    }
    {
        std::lock_guard g(minuteLock_);
        minutes_.clear();
        scale_ = {};
    }
    tradePoints_.clear();
    ResetChartsAndLabels();
    ResetLevelBook();
    stock_ = {};
    hk_ = {};
    index_ = {};
}

void TFrmTrendForm::ResetChartsAndLabels()
{
    // The scales stay blank until a security's figures give them their marks.
    for (QLabel* l : findChildren<QLabel*>()) {
        const int tag = l->property("tag").toInt();
        // The tag property tells what a label shows: 100 and 110 are blanked, 120 gets the dash. A
        // label without the property reads as 0 and keeps its text.
        if (tag == 100 || tag == 110)
            l->clear();
        else if (tag == 120)
            l->setText(kDash);
    }
    {
        // The history callback copies these from the library's thread, hence the lock.
        std::lock_guard g(minuteLock_);
        market_.clear();
        code_.clear();
        name_.clear();
    }
    for (TTrendChart* c : {chartPriceSZ, chartVolSZ, chartPriceHK, chartVolHK, chartK, chartKVol}) {
        // Empties the data of each series but keeps the series themselves, so the charts can be
        // filled again without a new set-up.
        for (TChartSeries& s : c->Series())
            s.Clear();
        c->ClearCross();
        c->Invalidate();
    }
}

void TFrmTrendForm::ResetLevelBook()
{
    // The five-level book too: left standing, it would show (and price clicks from) the last security.
    const auto reset = [this](auto& prices, auto& volumes) {
        for (QLabel* l : volumes) {
            l->setText(kDash);
            SetColour(l, QColor(224, 224, 0));
        }
        for (QLabel* l : prices) {
            l->setText(kDash);
            SetColour(l, kWhite);
        }
    };
    // Runs for the five-level labels and again for the ten-level ones, so neither view keeps old
    // prices while it is hidden.
    reset(buyP_, buyC_);
    reset(sellP_, sellC_);
    reset(buyP10_, buyC10_);
    reset(sellP10_, sellC10_);
}

void TFrmTrendForm::ClearQuote()
{
    ClearPreData();
    // Rows count from 1 to 12 in these arrays, so index 0 is passed over.
    for (int r = 1; r <= 12; ++r) {
        capLabel_[r]->setText(kDash);
        valueLabel_[r]->setText(kDash);
        SetColour(valueLabel_[r], kSilver);
    }
}

void TFrmTrendForm::ClearValueRows()
{
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    for (int r = 1; r <= 12; ++r) {
        valueLabel_[r]->clear();
        SetColour(valueLabel_[r], kGreen);
        valueLabel_[r]->setFont(f);
    }
}

void TFrmTrendForm::ArrangePanels()
{
    // The class is tested first: "w" gets the index panel whatever the level-2 flag says. The
    // other two cases are the ordinary book and the ten-level one, which needs a wider right side,
    // 297 instead of 220.
    if (master_.ClassCode == QLatin1String("w")) {
        pnlLevel2->hide();
        pnlTenStatic->hide();
        pnl_Left_Top->hide();
        pnlIndex->show();
        pnlCanUse->show();
        rightWidth_ = 220;
    } else if (!level2Shown_) {
        pnlLevel2->hide();
        pnlTenStatic->hide();
        pnlIndex->hide();
        pnl_Left_Top->show();
        pnlDang->show();
        pnlRealTime->show();
        pnlCanUse->show();
        rightWidth_ = 220;
    } else {
        pnl_Left_Top->hide();
        pnlIndex->hide();
        pnlCanUse->hide();
        pnlLevel2->show();
        pnlTenStatic->show();
        rightWidth_ = 297;
    }
    LayoutControls();
}

void TFrmTrendForm::ApplyMarketLook()
{
    const bool hk = market_ == QLatin1String("H");
    rowCaption_[7]->setText(hk ? QStringLiteral("总量") : QStringLiteral("总手"));
    rowCaption_[8]->setText(hk ? QStringLiteral("现量") : QStringLiteral("现手"));
    // At most one minute panel is shown, and neither while another chart kind is chosen.
    pnlTrendHK->setVisible(hk && chartKind_ == 1);
    pnlTrendSZ->setVisible(!hk && chartKind_ == 1);
    if (hk)
        pnlTrendHK->raise();
}

// ---- replies --------------------------------------------------------------------------

void TFrmTrendForm::OnHisTrendReply(void* receiver, void* reply)
{
    auto* self = static_cast<TFrmTrendForm*>(receiver);
    // Held to the end of the function, so the window cannot be destroyed while the list is built
    // or the follow-up requests go out with its pointer.
    std::lock_guard live(gLiveLock);
    if (!gLive.count(self)) {
        if (reply)
            HqFreeBuffer(reply);
        return;
    }
    QString market, code;
    try {
        std::lock_guard g(self->minuteLock_);
        // Copied under the lock because the pair is used again below, after minuteLock_ has been
        // released.
        market = self->market_;
        code = self->code_;
        self->hisHolder_.Clear();
        if (reply) {
            self->hisHolder_.AssignReply(reply, market, code);
            self->kind_ = self->hisHolder_.Kind();
            // Prices arrive in thousandths: 10250 means 10.25. This is set before BuildMinuteList,
            // which measures the scale from it; the later quotes take their previous close from it
            // too.
            self->prevClose_ = self->hisHolder_.PrevClose() / 1000.0;
            // Each security kind has its own real-time request. For an index nothing is asked
            // here, since ShowHisTrend fills the index figures from the history snapshot.
            if (self->kind_ == hskStock)
                HqQueryAsynRealTimeExCallBack(market, code, &TFrmTrendForm::OnRealTimeExReply, self);
            else if (self->kind_ == hskHKStock)
                HqQueryAsynRealTimeCallBack(market, code, &TFrmTrendForm::OnRealTimeReply, self);
            std::vector<THisTrendPoint> pts;
            pts.reserve(static_cast<size_t>(self->hisHolder_.GetCount()));
            for (int i = 0; i < self->hisHolder_.GetCount(); ++i)
                pts.push_back(ReadHisTrendPoint(self->hisHolder_.GetHisTrendItem(i)));
            const QChar mapping = market == QLatin1String("H") ? QLatin1Char('H') : QLatin1Char('1');
            self->scale_ = BuildMinuteList(pts, self->kind_, self->prevClose_, self->priceStep_, mapping, self->minutes_);
        }
    } catch (const std::exception&) {
        DebugInfo(kChannel, QStringLiteral("OnQueryHisTrend-error"), 3);
    }
    // Posted even when the reply was missing or could not be read, so the window still subscribes
    // to pushes. Qt owns the event from here and delivers it on the window's thread.
    QCoreApplication::postEvent(self, new TTrendEvent(WM_HISTREND_READY, 1, nullptr, 0));
    // A separate try: if these level-2 requests fail, the event is already posted and the chart
    // still appears.
    try {
        HqQueryAsynRealTimeCallBack(market, code, &TFrmTrendForm::OnLevel2Reply, self);
        HqQueryTransactionLevelCallBack(market, code, 12, &TFrmTrendForm::OnLevelTicks, self);
    } catch (const std::exception&) {
        DebugInfo(kChannel, QStringLiteral("OnQueryHisTrend-error"), 3);
    }
}

namespace {
// Hands a reply to the window's thread; the record frees it when the call is dropped.
template <typename Record, typename Show>
void ToUiThread(TFrmTrendForm* self, void* reply, Show show)
{
    std::lock_guard live(gLiveLock);
    if (!gLive.count(self)) {
        if (reply)
            HqFreeBuffer(reply);
        return;
    }
    // Shared between this function and the queued call, so the reply lives until show has run.
    // Should the window be destroyed first, Qt drops the call and the last reference goes with it.
    auto rec = std::make_shared<Record>();
    if (!reply || !rec->AssignReply(reply))
        return;
    QMetaObject::invokeMethod(
        self, [self, rec, show] { show(self, *rec); }, Qt::QueuedConnection);
}
}  // namespace

void TFrmTrendForm::OnRealTimeExReply(void* receiver, void* reply)
{
    ToUiThread<TAutoPushHQEx>(static_cast<TFrmTrendForm*>(receiver), reply, [](TFrmTrendForm* f, TAutoPushHQEx& r) {
        try {
            const std::uint8_t* rec = r.QuoteRecord();
            if (Avail(r, rec) < kStockBytes)
                return;
            // Prices are in thousandths, while the amount at 20 is a float taken as it is. The
            // previous close is not in the record and comes from the history reply. The
            // initialiser is positional, so it must follow the member order of stock_.
            f->stock_ = {U32(rec, 12) / 1000.0,
                         U32(rec, 24) / 1000.0,
                         U32(rec, 64) / 1000.0,
                         U32(rec, 0) / 1000.0,
                         f->prevClose_,
                         F32(rec, 20),
                         U32(rec, 4) / 1000.0,
                         U32(rec, 8) / 1000.0,
                         static_cast<std::int32_t>(r.CurrentVolume()),
                         static_cast<std::int32_t>(U32(rec, 16)),
                         static_cast<std::int32_t>(r.ExtraWord()),
                         1,
                         static_cast<std::int32_t>(U32(rec, 104))};
            // The lot serves as divisor for volumes, so a missing one is replaced by 100.
            if (f->stock_.Lot <= 0)
                f->stock_.Lot = 100;
            f->ShowHisTrend();
        } catch (const std::exception&) {
            DebugInfo(kChannel, QStringLiteral("OnQueryRealTimeExCallBack-error"), 3);
        }
    });
}

void TFrmTrendForm::OnRealTimeReply(void* receiver, void* reply)
{
    ToUiThread<TAutoPushHQ>(static_cast<TFrmTrendForm*>(receiver), reply, [](TFrmTrendForm* f, TAutoPushHQ& r) {
        const std::uint8_t* rec = r.QuoteRecord();
        // Checked before the fields are read, as the readers do not know the reply's length. A
        // short record leaves the previous quote standing.
        if (Avail(r, rec) < kHKBytes)
            return;
        // Same scaling as for a stock, but with other offsets, such as 32 in place of 64, and the
        // lot at 80. No default replaces a lot of 0 here.
        f->hk_ = {U32(rec, 12) / 1000.0,
                  U32(rec, 24) / 1000.0,
                  U32(rec, 32) / 1000.0,
                  U32(rec, 0) / 1000.0,
                  f->prevClose_,
                  F32(rec, 20),
                  U32(rec, 4) / 1000.0,
                  U32(rec, 8) / 1000.0,
                  static_cast<std::int32_t>(r.CurrentVolume()),
                  static_cast<std::int32_t>(U32(rec, 16)),
                  static_cast<std::int32_t>(U32(rec, 84)),
                  1,
                  static_cast<std::int32_t>(U32(rec, 80))};
        f->ShowQuoteRows(true);
    });
}

void TFrmTrendForm::OnLevel2Reply(void* receiver, void* reply)
{
    auto* self = static_cast<TFrmTrendForm*>(receiver);
    std::lock_guard live(gLiveLock);
    if (!gLive.count(self)) {
        if (reply)
            HqFreeBuffer(reply);
        return;
    }
    if (reply && GetHqReplyType(reply) != 2571) {
        HqFreeBuffer(reply);  // a plain real-time answer: the link is not a level-2 one
        return;
    }
    auto rec = std::make_shared<TAnsKwAutoPushLevelHQ>();
    // A record that is refused or too short is dropped when rec goes out of scope.
    if (!reply || !rec->AssignReply(reply) || Avail(*rec, rec->Level2Record()) < kLevel2Bytes)
        return;
    QMetaObject::invokeMethod(
        self,
        [self, rec] {
            // Tested when the call runs on the window's thread, not when it is queued, because the
            // user may have switched to a security without level 2 in between.
            if (self->level2Shown_)
                self->ShowLevel2Quote(*rec);
        },
        Qt::QueuedConnection);
}

void TFrmTrendForm::OnLevelTicks(void* receiver, void* reply)
{
    auto* self = static_cast<TFrmTrendForm*>(receiver);
    std::lock_guard live(gLiveLock);
    // Ticks matter only to the level-2 view, so otherwise the reply is freed at once. A kept reply
    // is just stored under the lock; nothing is redrawn from here.
    if (!gLive.count(self) || !self->level2Shown_) {
        if (reply)
            HqFreeBuffer(reply);
        return;
    }
    if (reply) {
        std::lock_guard g(self->minuteLock_);
        self->tickHolder_.AssignReply(reply, self->market_, self->code_);
    }
}

bool TFrmTrendForm::event(QEvent* e)
{
    // Translates Qt's event type back into the window message number; other events go to the base
    // class.
    const int type = WindowMessageOf(e->type());
    if (type == WM_HISTREND_READY) {
        WMHisTrendReady(static_cast<TTrendEvent*>(e)->wparam);
        return true;
    }
    if (type == WM_INDEX_HISTREND) {
        auto* te = static_cast<TTrendEvent*>(e);
        void* reply = te->reply;
        // Takes the buffer out of the event. Otherwise the event's destructor would free it a
        // second time after ShowIndexHisTrend has taken it over.
        te->reply = nullptr;
        ShowIndexHisTrend(reply, te->lparam);
        return true;
    }
    return TfrmBaseDock::event(e);
}

void TFrmTrendForm::WMHisTrendReady(int wparam)
{
    // An empty code means that the security was cleared after the event was posted, so there is
    // nothing to draw or subscribe.
    if (code_.isEmpty())
        return;
    ShowHisTrend();
    ShowLimitRows();
    // Only wparam 1, which the history callback sends, goes on to draw the chart and subscribe;
    // other values stop after refreshing the figures.
    if (wparam != 1)
        return;
    if (chartKind_ == 1)
        TBtn_FSClick();
    dataShown_ = true;
    int result = -1;
    // One subscription per security, chosen by market first and then by level 2. The name is
    // remembered because UnsubscribeShown has to end it with the matching call.
    if (market_ == QLatin1String("H")) {
        result = HqSubAutoPush(market_, code_, &callback_);
        subscribedWith_ = QStringLiteral("SubAutoPush");
    } else if (level2Shown_) {
        result = HqSubAutoPushLevel(market_, code_, &callback_);
        subscribedWith_ = QStringLiteral("SubAutoPushLevel");
    } else {
        result = HqSubAutoPushEx(market_, code_, &callback_);
        subscribedWith_ = QStringLiteral("SubAutoPushEx");
    }
    // A refused subscription is forgotten, so nothing is unsubscribed for it later.
    if (result == -1)
        subscribedWith_.clear();
    if (!tradePoints_.empty())
        DrawTradePoints(tradePoints_);
}

void TFrmTrendForm::ShowHisTrend()
{
    int kind = -1;
    const std::uint8_t* snap = nullptr;
    // The push thread rewrites the snapshots under snapLock_: the book is drawn from a copy,
    // or it could show levels of two quotes at once.
    decltype(snapRT_) stock{};
    decltype(snapHK_) hongKong{};
    {
        std::lock_guard g(minuteLock_);
        if (!hisHolder_.HasReply())
            return;
        kind = hisHolder_.Kind();
        snap = hisHolder_.Snapshot();
        // The length check covers the reads below, as the readers themselves know no limit. A
        // snapshot that is too short draws nothing.
        if (Avail(hisHolder_, snap) < snapRT_.size())
            return;
        if (kind == hskIndex || kind == hskHKIndex) {
            index_ = {U32(snap, 0) / 1000.0,  prevClose_,    U32(snap, 4) / 1000.0, U32(snap, 8) / 1000.0,
                      U32(snap, 12) / 1000.0, U32(snap, 16), F32(snap, 20) / 100.0, U16(snap, 26),
                      U32(snap, 32),          U32(snap, 36), U16(snap, 44),         1};
        } else if (kind == hskStock && snap) {
            // snapLock_ is taken inside minuteLock_. Code that needs both has to keep this order,
            // or two threads could block each other.
            std::lock_guard s(snapLock_);
            std::memcpy(snapRT_.data(), snap, snapRT_.size());
            stock = snapRT_;
        } else if (kind == hskHKStock && snap) {
            std::lock_guard s(snapLock_);
            std::memcpy(snapHK_.data(), snap, snapHK_.size());
            hongKong = snapHK_;
        }
    }
    // Drawing starts only after both locks are released, from the local copies, so it does not
    // hold up the library's threads.
    try {
        switch (kind) {
        case hskIndex:
        case hskHKIndex:
            ShowScaleLabels(kind == hskHKIndex);
            ShowIndexPanel();
            break;
        case hskStock:
            ShowScaleLabels(false);
            // The real-time reply that brings the lot may not have arrived yet, and ClearPreData
            // has reset stock_, so 100 stands in until then.
            ShowStockBook(stock.data(), stock_.Lot > 0 ? stock_.Lot : 100);
            ShowQuoteRows(false);
            break;
        case hskHKStock:
            ShowScaleLabels(true);
            ShowHKBook(hongKong.data());
            ShowQuoteRows(true);
            break;
        default:
            ShowMessageBox(QStringLiteral("未知的代码类型"), QStringLiteral("提示"));
        }
    } catch (const std::exception&) {
        // a kind's display that fails leaves the rest of the window as it is
    }
    MirrorQuoteRows();
}

// ---- pushes ---------------------------------------------------------------------------

int TFrmTrendForm::SecurityQueueSize() const
{
    std::lock_guard g(queueLock_);
    return static_cast<int>(queue_.size());
}

void TFrmTrendForm::timerRefreshHqTimer()
{
    std::unique_ptr<TPushItem> item;
    {
        std::lock_guard g(queueLock_);
        // Stopped while an item is shown and started again at the end, so a slow display or a
        // nested event loop cannot run this handler inside itself.
        timerRefreshHq->stop();
        // Only the newest push is shown; with three waiting, two are dropped. The volume still
        // adds up, because pushes carry cumulative totals and MergePushPoint takes the difference
        // to the last one listed.
        if (!queue_.empty())
            item = std::move(queue_.back());
        queue_.clear();  // older items go unshown
    }
    if (item && !code_.isEmpty()) {
        // Pushes are compared with the mapped code. One still queued for another security does not
        // match and is discarded.
        const QString shown = MapIndexCode(market_, code_);
        try {
            if (item->Type == 2575 && item->Ex->Code() == shown)
                ShowExPush(*item->Ex);
            else if (item->Type == 2561 && item->Plain->Code() == shown)
                ShowHKPush(*item->Plain);
            else if (item->Type == 2571 && item->Level->Code() == shown && level2Shown_)
                ShowLevel2Quote(*item->Level);
        } catch (const std::exception& e) {
            // A push that cannot be shown is only noted, so the timer below starts again and later
            // pushes get their turn.
            DebugInfo(kChannel, QString::fromUtf8(e.what()), 3);
        }
    }
    // Releases the reply now that its figures are copied into the window.
    item.reset();
    MirrorQuoteRows();
    timerRefreshHq->start();
}

void TFrmTrendForm::UpdateFromPush(int minute, std::uint32_t last, std::uint32_t cumulative, double avg, double divisor,
                                   bool hongKong)
{
    // MinuteVolume is left at 0 here, since MergePushPoint works it out from the totals.
    TPTrendData pt;
    pt.Time = MinuteIndexToTime(hongKong ? QLatin1Char('H') : QLatin1Char('1'), minute);
    pt.Price = last / 1000.0;
    pt.AvgPrice = avg;
    pt.TotalVolume = cumulative;
    {
        // The history callback rebuilds the list and scale on another thread, so both are changed
        // under the lock, which is released before anything is drawn.
        std::lock_guard g(minuteLock_);
        MergePushPoint(minutes_, pt, divisor, hongKong);
        WidenScale(scale_, pt.Price, prevClose_, priceStep_);
    }
    ShowScaleLabels(hongKong);
    if ((hongKong ? pnlTrendHK : pnlTrendSZ)->isVisible())
        TBtn_FSClick();
    // Puts the first four cursor entries back to their starting value of -1, as the point they
    // referred to may have changed.
    std::fill(cursor_.begin(), cursor_.begin() + 4, -1);
}

void TFrmTrendForm::ShowExPush(TAutoPushHQEx& r)
{
    const std::uint8_t* rec = r.QuoteRecord();
    if (Avail(r, rec) < kStockBytes)
        return;
    if (r.Kind() == hskIndex) {
        // Index figures differ in scale: prices are in thousandths, the amount in hundredths. The
        // value at 76 becomes the divisor for minute volumes, whereas ShowHisTrend sets it to 1.
        index_ = {U32(rec, 0) / 1000.0,  prevClose_,   U32(rec, 4) / 1000.0, U32(rec, 8) / 1000.0,
                  U32(rec, 12) / 1000.0, U32(rec, 16), F32(rec, 20) / 100.0, U16(rec, 26),
                  U32(rec, 32),          U32(rec, 36), U16(rec, 44),         static_cast<std::int32_t>(U32(rec, 76))};
        UpdateFromPush(r.Minute(), U32(rec, 12), U32(rec, 16), SafeDivide(F32(rec, 20), U32(rec, 16), 0),
                       index_.VolumeDivisor, false);
        ShowIndexPanel();
        return;
    }
    stock_ = {U32(rec, 12) / 1000.0,
              U32(rec, 24) / 1000.0,
              U32(rec, 64) / 1000.0,
              U32(rec, 0) / 1000.0,
              prevClose_,
              F32(rec, 20),
              U32(rec, 4) / 1000.0,
              U32(rec, 8) / 1000.0,
              static_cast<std::int32_t>(r.CurrentVolume()),
              static_cast<std::int32_t>(U32(rec, 16)),
              static_cast<std::int32_t>(r.ExtraWord()),
              1,
              static_cast<std::int32_t>(U32(rec, 104))};
    // Has to come before UpdateFromPush, which divides the minute's volume by the lot.
    if (stock_.Lot <= 0)
        stock_.Lot = 100;
    // With no volume yet, SafeDivide gives its third argument, 0, as the average instead of
    // dividing by zero.
    UpdateFromPush(r.Minute(), U32(rec, 12), U32(rec, 16), SafeDivide(stock_.Amount, stock_.TotalVolume, 0), stock_.Lot,
                   false);
    ShowStockBook(rec, stock_.Lot);
    ShowQuoteRows(false);
}

void TFrmTrendForm::ShowHKPush(TAutoPushHQ& r)
{
    {
        std::lock_guard g(minuteLock_);
        // Without a history there is no list to extend, and MergePushPoint would ignore the point
        // for Hong Kong anyway, so the push is dropped whole.
        if (minutes_.empty())
            return;
    }
    const std::uint8_t* rec = r.QuoteRecord();
    if (Avail(r, rec) < kHKBytes)
        return;
    if (r.Kind() == hskHKIndex) {
        // Only the last price is refreshed here; the other index figures keep the values from the
        // history snapshot. The average passed on is 0.
        index_.Last = U32(rec, 12) / 1000.0;
        UpdateFromPush(r.Minute(), U32(rec, 12), U32(rec, 16), 0, 0, true);
        ShowIndexPanel();
        return;
    }
    hk_ = {U32(rec, 12) / 1000.0,
           U32(rec, 24) / 1000.0,
           U32(rec, 32) / 1000.0,
           U32(rec, 0) / 1000.0,
           prevClose_,
           F32(rec, 20),
           U32(rec, 4) / 1000.0,
           U32(rec, 8) / 1000.0,
           static_cast<std::int32_t>(r.CurrentVolume()),
           static_cast<std::int32_t>(U32(rec, 16)),
           static_cast<std::int32_t>(U32(rec, 84)),
           1,
           static_cast<std::int32_t>(U32(rec, 80))};
    // Divisor 0 keeps the volume in its raw unit, matching MinuteVolumeDivisor for Hong Kong.
    UpdateFromPush(r.Minute(), U32(rec, 12), U32(rec, 16), SafeDivide(hk_.Amount, hk_.TotalVolume, 0), 0, true);
    ShowHKBook(rec);
    ShowQuoteRows(true);
}

void TFrmTrendForm::ShowLevel2Quote(TAnsKwAutoPushLevelHQ& r)
{
    const std::uint8_t* rec = r.Level2Record();
    if (Avail(r, rec) < kLevel2Bytes)
        return;
    // The same first fields as in a stock push, but with a fixed lot of 100 and -1 in the place
    // where that one stores the extra word.
    stock_ = {U32(rec, 12) / 1000.0,
              U32(rec, 24) / 1000.0,
              U32(rec, 64) / 1000.0,
              U32(rec, 0) / 1000.0,
              prevClose_,
              F32(rec, 20),
              U32(rec, 4) / 1000.0,
              U32(rec, 8) / 1000.0,
              static_cast<std::int32_t>(r.CurrentVolume()),
              static_cast<std::int32_t>(U32(rec, 16)),
              -1,
              1,
              100};
    UpdateFromPush(static_cast<int>(r.Minute()), U32(rec, 12), U32(rec, 16),
                   SafeDivide(stock_.Amount, stock_.TotalVolume, 0), 100, false);
    ShowStockBook(rec, 100);
    for (int i = 0; i < 10; ++i) {
        // Each level takes 8 bytes, price then volume, and the two halves of the book lie apart:
        // bids 1 to 5 at 24 to 56, asks 1 to 5 at 64 to 96, bids 6 to 10 from 104 and asks 6 to 10
        // from 144.
        const size_t bp = i < 5 ? 24 + 8 * i : 104 + 8 * (i - 5);
        const size_t ap = i < 5 ? 64 + 8 * i : 144 + 8 * (i - 5);
        SetBookLabel(buyP10_[i], FormatWithMask(U32(rec, bp) / 1000.0, priceMask_), QColor());
        // Whole-number division turns shares into lots and drops the rest: 1250 shows as 12.
        SetBookLabel(buyC10_[i], QString::number(U32(rec, bp + 4) / 100), kYellow);
        SetBookLabel(sellP10_[i], FormatWithMask(U32(rec, ap) / 1000.0, priceMask_), QColor());
        SetBookLabel(sellC10_[i], QString::number(U32(rec, ap + 4) / 100), kYellow);
    }
    tenStatic_[0]->setText(QString::number(r.OutsideVolume() / 100));
    tenStatic_[1]->setText(QString::number(r.InsideVolume() / 100));
    tenStatic_[2]->setText(QString::number(U32(rec, 184)));
    tenStatic_[3]->setText(FormatWithMask(prevClose_, priceMask_));
    // The value is a float, so it is divided first and then cut to a whole number, not rounded.
    tenStatic_[4]->setText(QString::number(static_cast<long long>(F32(rec, 188) / 100)));
    ShowColouredValue(tenStatic_[5], FormatWithMask(F32(rec, 192), priceMask_));
    tenStatic_[6]->setText(QString::number(static_cast<long long>(F32(rec, 200) / 100)));
    ShowColouredValue(tenStatic_[7], FormatWithMask(F32(rec, 204), priceMask_));
    ShowQuoteRows(false);
}

}  // namespace trendform
