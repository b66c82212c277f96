#include "quotes/trendform/trendform.h"

#include "framework/data/common/debuginterface.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/forms/faceinterface.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "quotes/apphqbox.h"
#include "quotes/hqinterface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <thread>

namespace trendform {

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(80, 255, 80);
const QColor kSilver(192, 192, 192);
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kAqua(0, 255, 255);
const QColor kDarkRed(102, 0, 0);
const QColor kMidRed(204, 0, 0);
const QString kDash = QStringLiteral("——");
const QString kChannel = QStringLiteral("TrendForm");
// What the readers need of each record: the level-2 record up to its order statistics,
// the stock record with its lot, the Hong Kong record with its board lot.
constexpr size_t kLevel2Bytes = 208;
constexpr size_t kStockBytes = 108;
constexpr size_t kHKBytes = 88;

// Windows alive: the library's routines check here before they touch a window, so a
// reply that arrives after its window was freed is given back and goes nowhere.
std::mutex gLiveLock;
std::set<const TFrmTrendForm*> gLive;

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

bool CacheMaster(const QString& market, const QString& code, TTrendMaster& row)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    if (!stocks.get())
        throw KwError(QStringLiteral("[本地缓存]证券信息不可用"));
    const RStockinfo* s = stocks->GetStockByReport(market, code);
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

double CacheTick(const QString& stockType, int, double price)
{
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    return steps.get() ? steps->GetPriceStep(QStringLiteral("H"), stockType, price) : 0;
}

std::uint32_t U32(const std::uint8_t* p, size_t at)
{
    std::uint32_t v = 0;
    if (p)
        std::memcpy(&v, p + at, 4);
    return v;
}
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
    const std::ptrdiff_t at = p - static_cast<const std::uint8_t*>(r.Reply());
    return at < 0 || at > r.Length() ? 0 : static_cast<size_t>(r.Length() - at);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QColor& colour = kSilver)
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

QFrame* MakePanel(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, Qt::black);
    f->setPalette(pal);
    return f;
}

// A posted message with its two words; a reply it still carries goes back with it.
class TTrendEvent : public QEvent {
public:
    TTrendEvent(int type, int w, void* r, int n) : QEvent(static_cast<QEvent::Type>(type)), wparam(w), reply(r), lparam(n)
    {
    }
    ~TTrendEvent() override
    {
        if (reply)
            HqFreeBuffer(reply);
    }
    int wparam;
    void* reply;
    int lparam;
};

TFrmTrendForm* gShared = nullptr;
std::atomic<int> gSharedUsers{0};

}  // namespace

void SetTrendMasterSource(TTrendMasterSource source)
{
    MasterSource() = std::move(source);
}
void SetTrendTickSource(TTrendTickSource source)
{
    TickSource() = std::move(source);
}

struct TFrmTrendForm::TPushItem {
    int Type = -1;
    std::unique_ptr<TAutoPushHQEx> Ex;
    std::unique_ptr<TAutoPushHQ> Plain;
    std::unique_ptr<TAnsKwAutoPushLevelHQ> Level;
    int Owned = 1;
};

// ---- callbacks ------------------------------------------------------------------------

std::int32_t THqCallBack::QueryInterface(const void*, void** object)
{
    if (object)
        *object = this;
    AddRef();
    return 0;
}

void THqCallBack::OnHqData(std::int32_t, std::int32_t, void* reply, std::int32_t length)
{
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
    auto item = std::make_unique<TPushItem>();
    item->Type = GetHqReplyType(reply);
    DebugInfo(kChannel, QStringLiteral("CallData.nType:") + QString::number(item->Type), 3);
    // An index push is queued as it is; a security's record is also kept as the snapshot.
    const auto takeQuote = [&](auto& push, auto indexKind, auto stockKind, auto& snap) {
        if (!push.AssignReply(reply, length))
            return false;
        if (push.Kind() == indexKind)
            return true;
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
            snapL2_.fill(0);
            std::memcpy(snapL2_.data(), item->Level->Level2Record(),
                        std::min(snapL2_.size(), Avail(*item->Level, item->Level->Level2Record())));
            queue = true;
        }
    } else {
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
            QVariant v;
            SelectSqlValue(QStringLiteral("select t.C_USE_LEVEL2 from Toperator t where t.l_operator_no = ") +
                               QString::number(opNo) + QLatin1Char(' '),
                           1, v);
            level2Allowed_ = v.toString() == QLatin1String("1");
        }
        level2Shown_ = false;
        ArrangePanels();
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("行情窗口创建异常Msg=") + QString::fromUtf8(e.what()));
        throw KwError(QStringLiteral("行情窗口创建异常"));
    }
    std::lock_guard g(gLiveLock);
    gLive.insert(this);
}

TFrmTrendForm::~TFrmTrendForm()
{
    {
        std::lock_guard g(gLiveLock);
        gLive.erase(this);
    }
    // The strip task uses the window: wait for it (the library's time-outs bound it).
    while (stripTaskRunning_.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    try {
        UnsubscribeShown();
        HqUnSubAutoPushEx(strip_[0].Market, strip_[0].Code, &idxCallback_);
        HqUnSubAutoPush(strip_[2].Market, strip_[2].Code, &idxCallback_);
        HqUnSubAutoPushEx(strip_[1].Market, strip_[1].Code, &idxCallback_);
    } catch (const std::exception&) {
        // nothing subscribed, or no library: nothing to end
    }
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
    if (mode == 1) {
        if (!gShared) {
            QWidget* main = nullptr;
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
        mode = gShared == this ? 1 : 0;
    }
    if (mode != 0 && gShared == this) {
        if (--gSharedUsers > 0)
            return;
        gShared = nullptr;
    }
    close();
    delete this;
}

// ---- switching ------------------------------------------------------------------------

bool TFrmTrendForm::ResSetTrend(const QString& market, const QString& code, const QString& name, const QDateTime&,
                                const QString& priceStep)
{
    int progress = 1000;
    try {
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
            hisHolder_.Clear();
            tickHolder_.Clear();
        }
        level2Holder_.reset();
        progress = 8000;
        tradingMinutes_ = market == QLatin1String("H") ? 330 : 240;
        HqQueryAsynHisTrendCallBack(market, code, 0, &TFrmTrendForm::OnHisTrendReply, this);
        if (chartKind_ == 2)
            TBtn_KXClick();
        progress = 9000;
        return true;
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("ErrorNO = ") + QString::number(progress) + QStringLiteral("函数ResSetTrend出错!") +
                      QString::fromUtf8(e.what()) + QStringLiteral("\r\n"));
        bool debug = false;
        try {
            debug = IsDebug();
        } catch (const std::exception&) {
        }
        if (debug)
            throw;
        throw KwError(QStringLiteral("取行情数据失败，请检查行情服务器的配置及网络链接是否正常!"));
    }
}

void TFrmTrendForm::LoadSecurityInfo()
{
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
    if (level == 2 && (market_ == QLatin1String("1") || market_ == QLatin1String("2") || market_.isEmpty()) &&
        master_.ClassCode != QLatin1String("w") && level2Allowed_) {
        level2Shown_ = true;
        WriteDebugLog(QStringLiteral("11"));
    }
    WriteDebugLog(QStringLiteral("2") + (level2Shown_ ? QLatin1Char('1') : QLatin1Char('0')));
}

void TFrmTrendForm::SetPriceFormat(const QString& step)
{
    priceStep_ = step.toDouble();
    priceMask_ = PriceMaskFor(market_, step);
}

void TFrmTrendForm::UnsubscribeShown()
{
    if (subscribedWith_.isEmpty())
        return;
    const QString how = subscribedWith_;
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
    for (QLabel* l : findChildren<QLabel*>()) {
        const int tag = l->property("tag").toInt();
        if (tag == 100)
            l->setText(QStringLiteral("N/A"));
        else if (tag == 110)
            l->setText(QStringLiteral("N/A%"));
        else if (tag == 120)
            l->setText(kDash);
    }
    {
        std::lock_guard g(minuteLock_);
        market_.clear();
        code_.clear();
        name_.clear();
    }
    for (TTrendChart* c : {chartPriceSZ, chartVolSZ, chartPriceHK, chartVolHK, chartK, chartKVol}) {
        for (TChartSeries& s : c->Series())
            s.Clear();
        c->ClearCross();
        c->Invalidate();
    }
}

void TFrmTrendForm::ResetLevelBook()
{
    for (int i = 0; i < 10; ++i) {
        for (QLabel* l : {buyC10_[i], sellC10_[i]}) {
            l->setText(kDash);
            SetColour(l, QColor(224, 224, 0));
        }
        for (QLabel* l : {buyP10_[i], sellP10_[i]}) {
            l->setText(kDash);
            SetColour(l, kWhite);
        }
    }
}

void TFrmTrendForm::ClearQuote()
{
    ClearPreData();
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
    pnlTrendHK->setVisible(hk && chartKind_ == 1);
    pnlTrendSZ->setVisible(!hk && chartKind_ == 1);
    if (hk)
        pnlTrendHK->raise();
}

// ---- replies --------------------------------------------------------------------------

void TFrmTrendForm::OnHisTrendReply(void* receiver, void* reply)
{
    auto* self = static_cast<TFrmTrendForm*>(receiver);
    std::lock_guard live(gLiveLock);
    if (!gLive.count(self)) {
        if (reply)
            HqFreeBuffer(reply);
        return;
    }
    QString market, code;
    try {
        std::lock_guard g(self->minuteLock_);
        market = self->market_;
        code = self->code_;
        self->hisHolder_.Clear();
        if (reply) {
            self->hisHolder_.AssignReply(reply, market, code);
            self->kind_ = self->hisHolder_.Kind();
            self->prevClose_ = self->hisHolder_.PrevClose() / 1000.0;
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
    QCoreApplication::postEvent(self, new TTrendEvent(WM_HISTREND_READY, 1, nullptr, 0));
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
    auto rec = std::make_shared<Record>();
    if (!reply || !rec->AssignReply(reply))
        return;
    QMetaObject::invokeMethod(self, [self, rec, show] { show(self, *rec); }, Qt::QueuedConnection);
}
}  // namespace

void TFrmTrendForm::OnRealTimeExReply(void* receiver, void* reply)
{
    ToUiThread<TAutoPushHQEx>(static_cast<TFrmTrendForm*>(receiver), reply, [](TFrmTrendForm* f, TAutoPushHQEx& r) {
        try {
            const std::uint8_t* rec = r.QuoteRecord();
            if (Avail(r, rec) < kStockBytes)
                return;
            f->stock_ = {U32(rec, 12) / 1000.0, U32(rec, 24) / 1000.0, U32(rec, 64) / 1000.0, U32(rec, 0) / 1000.0,
                         f->prevClose_, F32(rec, 20), U32(rec, 4) / 1000.0, U32(rec, 8) / 1000.0,
                         static_cast<std::int32_t>(r.CurrentVolume()), static_cast<std::int32_t>(U32(rec, 16)),
                         static_cast<std::int32_t>(r.ExtraWord()), 1, static_cast<std::int32_t>(U32(rec, 104))};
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
        if (Avail(r, rec) < kHKBytes)
            return;
        f->hk_ = {U32(rec, 12) / 1000.0, U32(rec, 24) / 1000.0, U32(rec, 32) / 1000.0, U32(rec, 0) / 1000.0,
                  f->prevClose_, F32(rec, 20), U32(rec, 4) / 1000.0, U32(rec, 8) / 1000.0,
                  static_cast<std::int32_t>(r.CurrentVolume()), static_cast<std::int32_t>(U32(rec, 16)),
                  static_cast<std::int32_t>(U32(rec, 84)), 1, static_cast<std::int32_t>(U32(rec, 80))};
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
    if (!reply || !rec->AssignReply(reply) || Avail(*rec, rec->Level2Record()) < kLevel2Bytes)
        return;
    QMetaObject::invokeMethod(
        self, [self, rec] {
            if (self->level2Shown_)
                self->ShowLevel2Quote(*rec);
        },
        Qt::QueuedConnection);
}

void TFrmTrendForm::OnLevelTicks(void* receiver, void* reply)
{
    auto* self = static_cast<TFrmTrendForm*>(receiver);
    std::lock_guard live(gLiveLock);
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
    const int type = static_cast<int>(e->type());
    if (type == WM_HISTREND_READY) {
        WMHisTrendReady(static_cast<TTrendEvent*>(e)->wparam);
        return true;
    }
    if (type == WM_INDEX_HISTREND) {
        auto* te = static_cast<TTrendEvent*>(e);
        void* reply = te->reply;
        te->reply = nullptr;
        ShowIndexHisTrend(reply, te->lparam);
        return true;
    }
    return TfrmBaseDock::event(e);
}

void TFrmTrendForm::WMHisTrendReady(int wparam)
{
    if (code_.isEmpty())
        return;
    ShowHisTrend();
    ShowLimitRows();
    if (wparam != 1)
        return;
    if (chartKind_ == 1)
        TBtn_FSClick();
    dataShown_ = true;
    int result = -1;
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
    if (result == -1)
        subscribedWith_.clear();
    if (!tradePoints_.empty())
        DrawTradePoints(tradePoints_);
}

void TFrmTrendForm::ShowHisTrend()
{
    int kind = -1;
    const std::uint8_t* snap = nullptr;
    {
        std::lock_guard g(minuteLock_);
        if (!hisHolder_.HasReply())
            return;
        kind = hisHolder_.Kind();
        snap = hisHolder_.Snapshot();
        if (Avail(hisHolder_, snap) < snapRT_.size())
            return;
        if (kind == hskIndex || kind == hskHKIndex) {
            index_ = {U32(snap, 0) / 1000.0, prevClose_, U32(snap, 4) / 1000.0, U32(snap, 8) / 1000.0,
                      U32(snap, 12) / 1000.0, U32(snap, 16), F32(snap, 20) / 100.0, U16(snap, 26), U32(snap, 32),
                      U32(snap, 36), U16(snap, 44), 1};
        } else if (kind == hskStock && snap) {
            std::lock_guard s(snapLock_);
            std::memcpy(snapRT_.data(), snap, snapRT_.size());
        } else if (kind == hskHKStock && snap) {
            std::lock_guard s(snapLock_);
            std::memcpy(snapHK_.data(), snap, snapHK_.size());
        }
    }
    try {
        switch (kind) {
        case hskIndex:
        case hskHKIndex:
            ShowScaleLabels(kind == hskHKIndex);
            ShowIndexPanel();
            break;
        case hskStock:
            ShowScaleLabels(false);
            ShowStockBook(snapRT_.data(), stock_.Lot > 0 ? stock_.Lot : 100);
            ShowQuoteRows(false);
            break;
        case hskHKStock:
            ShowScaleLabels(true);
            ShowHKBook(snapHK_.data());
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
        timerRefreshHq->stop();
        if (!queue_.empty())
            item = std::move(queue_.back());
        queue_.clear();  // older items go unshown
    }
    if (item && !code_.isEmpty()) {
        const QString shown = MapIndexCode(market_, code_);
        try {
            if (item->Type == 2575 && item->Ex->Code() == shown)
                ShowExPush(*item->Ex);
            else if (item->Type == 2561 && item->Plain->Code() == shown)
                ShowHKPush(*item->Plain);
            else if (item->Type == 2571 && item->Level->Code() == shown && level2Shown_)
                ShowLevel2Quote(*item->Level);
        } catch (const std::exception& e) {
            DebugInfo(kChannel, QString::fromUtf8(e.what()), 3);
        }
    }
    item.reset();
    MirrorQuoteRows();
    timerRefreshHq->start();
}

void TFrmTrendForm::UpdateFromPush(int minute, std::uint32_t last, std::uint32_t cumulative, double avg,
                                   double divisor, bool hongKong)
{
    TPTrendData pt;
    pt.Time = MinuteIndexToTime(hongKong ? QLatin1Char('H') : QLatin1Char('1'), minute);
    pt.Price = last / 1000.0;
    pt.AvgPrice = avg;
    pt.TotalVolume = cumulative;
    {
        std::lock_guard g(minuteLock_);
        MergePushPoint(minutes_, pt, divisor, hongKong);
        WidenScale(scale_, pt.Price, prevClose_, priceStep_);
    }
    ShowScaleLabels(hongKong);
    if ((hongKong ? pnlTrendHK : pnlTrendSZ)->isVisible())
        TBtn_FSClick();
    std::fill(cursor_.begin(), cursor_.begin() + 4, -1);
}

void TFrmTrendForm::ShowExPush(TAutoPushHQEx& r)
{
    const std::uint8_t* rec = r.QuoteRecord();
    if (Avail(r, rec) < kStockBytes)
        return;
    if (r.Kind() == hskIndex) {
        index_ = {U32(rec, 0) / 1000.0, prevClose_, U32(rec, 4) / 1000.0, U32(rec, 8) / 1000.0, U32(rec, 12) / 1000.0,
                  U32(rec, 16), F32(rec, 20) / 100.0, U16(rec, 26), U32(rec, 32), U32(rec, 36), U16(rec, 44),
                  static_cast<std::int32_t>(U32(rec, 76))};
        UpdateFromPush(r.Minute(), U32(rec, 12), U32(rec, 16), SafeDivide(F32(rec, 20), U32(rec, 16), 0),
                       index_.VolumeDivisor, false);
        ShowIndexPanel();
        return;
    }
    stock_ = {U32(rec, 12) / 1000.0, U32(rec, 24) / 1000.0, U32(rec, 64) / 1000.0, U32(rec, 0) / 1000.0, prevClose_,
              F32(rec, 20), U32(rec, 4) / 1000.0, U32(rec, 8) / 1000.0, static_cast<std::int32_t>(r.CurrentVolume()),
              static_cast<std::int32_t>(U32(rec, 16)), static_cast<std::int32_t>(r.ExtraWord()), 1,
              static_cast<std::int32_t>(U32(rec, 104))};
    if (stock_.Lot <= 0)
        stock_.Lot = 100;
    UpdateFromPush(r.Minute(), U32(rec, 12), U32(rec, 16), SafeDivide(stock_.Amount, stock_.TotalVolume, 0),
                   stock_.Lot, false);
    ShowStockBook(rec, stock_.Lot);
    ShowQuoteRows(false);
}

void TFrmTrendForm::ShowHKPush(TAutoPushHQ& r)
{
    {
        std::lock_guard g(minuteLock_);
        if (minutes_.empty())
            return;
    }
    const std::uint8_t* rec = r.QuoteRecord();
    if (Avail(r, rec) < kHKBytes)
        return;
    if (r.Kind() == hskHKIndex) {
        index_.Last = U32(rec, 12) / 1000.0;
        UpdateFromPush(r.Minute(), U32(rec, 12), U32(rec, 16), 0, 0, true);
        ShowIndexPanel();
        return;
    }
    hk_ = {U32(rec, 12) / 1000.0, U32(rec, 24) / 1000.0, U32(rec, 32) / 1000.0, U32(rec, 0) / 1000.0, prevClose_,
           F32(rec, 20), U32(rec, 4) / 1000.0, U32(rec, 8) / 1000.0, static_cast<std::int32_t>(r.CurrentVolume()),
           static_cast<std::int32_t>(U32(rec, 16)), static_cast<std::int32_t>(U32(rec, 84)), 1,
           static_cast<std::int32_t>(U32(rec, 80))};
    UpdateFromPush(r.Minute(), U32(rec, 12), U32(rec, 16), SafeDivide(hk_.Amount, hk_.TotalVolume, 0), 0, true);
    ShowHKBook(rec);
    ShowQuoteRows(true);
}

void TFrmTrendForm::ShowLevel2Quote(TAnsKwAutoPushLevelHQ& r)
{
    const std::uint8_t* rec = r.Level2Record();
    if (Avail(r, rec) < kLevel2Bytes)
        return;
    stock_ = {U32(rec, 12) / 1000.0, U32(rec, 24) / 1000.0, U32(rec, 64) / 1000.0, U32(rec, 0) / 1000.0, prevClose_,
              F32(rec, 20), U32(rec, 4) / 1000.0, U32(rec, 8) / 1000.0, static_cast<std::int32_t>(r.CurrentVolume()),
              static_cast<std::int32_t>(U32(rec, 16)), -1, 1, 100};
    UpdateFromPush(static_cast<int>(r.Minute()), U32(rec, 12), U32(rec, 16),
                   SafeDivide(stock_.Amount, stock_.TotalVolume, 0), 100, false);
    ShowStockBook(rec, 100);
    for (int i = 0; i < 10; ++i) {
        const size_t bp = i < 5 ? 24 + 8 * i : 104 + 8 * (i - 5);
        const size_t ap = i < 5 ? 64 + 8 * i : 144 + 8 * (i - 5);
        SetBookLabel(buyP10_[i], FormatWithMask(U32(rec, bp) / 1000.0, priceMask_), QColor());
        SetBookLabel(buyC10_[i], QString::number(U32(rec, bp + 4) / 100), kYellow);
        SetBookLabel(sellP10_[i], FormatWithMask(U32(rec, ap) / 1000.0, priceMask_), QColor());
        SetBookLabel(sellC10_[i], QString::number(U32(rec, ap + 4) / 100), kYellow);
    }
    tenStatic_[0]->setText(QString::number(r.OutsideVolume() / 100));
    tenStatic_[1]->setText(QString::number(r.InsideVolume() / 100));
    tenStatic_[2]->setText(QString::number(U32(rec, 184)));
    tenStatic_[3]->setText(FormatWithMask(prevClose_, priceMask_));
    tenStatic_[4]->setText(QString::number(static_cast<long long>(F32(rec, 188) / 100)));
    ShowColouredValue(tenStatic_[5], FormatWithMask(F32(rec, 192), priceMask_));
    tenStatic_[6]->setText(QString::number(static_cast<long long>(F32(rec, 200) / 100)));
    ShowColouredValue(tenStatic_[7], FormatWithMask(F32(rec, 204), priceMask_));
    ShowQuoteRows(false);
}

// ---- rows and books -------------------------------------------------------------------

void TFrmTrendForm::ShowColouredValue(QLabel* label, const QString& text)
{
    const double x = text.toDouble();
    const QString n = label->objectName();
    const bool change = n.startsWith(QLatin1String("Lbl_Post")) || n.startsWith(QLatin1String("Lbl_Margin")) ||
                        n == QLatin1String("lbl_Idx_Value_UpDown") || n == QLatin1String("lbl_Idx_Value_Margin");
    const double ref = change ? 0 : prevClose_;
    SetColour(label, x > ref ? kRed : x < ref ? kGreen : (change ? kWhite : kSilver));
    label->setText(text);
}

void TFrmTrendForm::SetBookLabel(QLabel* label, const QString& text, const QColor& colour)
{
    if (colour.isValid()) {
        SetColour(label, colour);
        label->setText(text);
    } else {
        ShowColouredValue(label, text);
    }
}

void TFrmTrendForm::ShowQuoteRows(bool hongKong)
{
    const TQuoteDisplay& d = hongKong ? hk_ : stock_;
    auto price = [&](int row, double v) { ShowColouredValue(rowValue_[row], FormatWithMask(v, priceMask_)); };
    price(0, d.Last);
    price(1, SafeDivide(d.Amount, d.TotalVolume, 0));
    price(2, d.Open);
    price(3, d.High);
    price(4, d.Low);
    if (d.Last == 0) {
        ShowColouredValue(rowValue_[5], QStringLiteral("0"));
        ShowColouredValue(rowValue_[6], QStringLiteral("0"));
    } else {
        ShowColouredValue(rowValue_[5], FormatWithMask(d.Last - prevClose_, priceMask_));
        ShowColouredValue(rowValue_[6],
                          FormatWithMask(SafeDivide((d.Last - prevClose_) * 100, prevClose_, 0), priceMask_) +
                              QLatin1Char('%'));
    }
    if (hongKong) {
        rowValue_[8]->setText(QString::number(d.CurrentVolume));
        rowValue_[7]->setText(FormatQuoteNumber(1, d.TotalVolume));
    } else {
        const int lot = d.Lot > 0 ? d.Lot : 100;
        rowValue_[8]->setText(QString::number(d.CurrentVolume / lot));
        rowValue_[7]->setText(FormatQuoteNumber(1, static_cast<double>(d.TotalVolume) / lot));
    }
    rowValue_[9]->setText(FormatQuoteNumber(1, d.Amount));
}

void TFrmTrendForm::ShowStockBook(const std::uint8_t* rec, int lot)
{
    if (lot <= 0)
        lot = 100;
    for (int i = 0; i < 5; ++i) {
        SetBookLabel(buyP_[i], FormatWithMask(U32(rec, 24 + 8 * i) / 1000.0, priceMask_), QColor());
        SetBookLabel(buyC_[i], QString::number(U32(rec, 28 + 8 * i) / static_cast<std::uint32_t>(lot)), kYellow);
        SetBookLabel(sellP_[i], FormatWithMask(U32(rec, 64 + 8 * i) / 1000.0, priceMask_), QColor());
        SetBookLabel(sellC_[i], QString::number(U32(rec, 68 + 8 * i) / static_cast<std::uint32_t>(lot)), kYellow);
    }
}

void TFrmTrendForm::ShowHKBook(const std::uint8_t* rec)
{
    double bid = U32(rec, 24) / 1000.0, ask = U32(rec, 32) / 1000.0;
    auto tick = [&](int direction, double at) {
        return TickSource() ? TickSource()(master_.StockType, direction, at) : CacheTick(master_.StockType, direction, at);
    };
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            bid = std::max(0.0, bid - tick(2, bid));
            ask = ask + tick(1, ask);
        }
        SetBookLabel(buyP_[i], FormatWithMask(bid, priceMask_), QColor());
        SetBookLabel(sellP_[i], FormatWithMask(ask, priceMask_), QColor());
        SetBookLabel(buyC_[i], HKVolumeText(U32(rec, 40 + 4 * i)), kYellow);
        SetBookLabel(sellC_[i], HKVolumeText(U32(rec, 60 + 4 * i)), kYellow);
    }
}

void TFrmTrendForm::ShowIndexPanel()
{
    const TIndexDisplay& i = index_;
    auto price = [&](int n, double v) { ShowColouredValue(indexValues_[n], FormatWithMask(v, priceMask_)); };
    price(0, i.Last);
    price(1, i.Open);
    indexValues_[2]->setText(FormatWithMask(prevClose_, priceMask_));
    SetColour(indexValues_[2], kSilver);
    price(3, i.High);
    price(4, i.Low);
    const double change = i.Last - prevClose_;
    indexValues_[5]->setText(FormatWithMask(change, priceMask_));
    SetColour(indexValues_[5], ColourBySign(change));
    indexValues_[6]->setText(FormatWithMask(SafeDivide(change * 100, prevClose_, 0), priceMask_) + QLatin1Char('%'));
    SetColour(indexValues_[6], ColourBySign(change));
    indexValues_[7]->setText(QString::number(SafeDivide((i.High - i.Low) * 100, prevClose_, 0), 'f', 2) +
                             QLatin1Char('%'));
    indexValues_[8]->setText(QString::number(i.TotalVolume));
    indexValues_[9]->setText(FormatWithMask(i.Amount, priceMask_) + QStringLiteral("万"));
    SetColour(indexValues_[9], kYellow);
    indexValues_[10]->setText(QString::number(i.BuyVolume));
    indexValues_[11]->setText(QString::number(i.SellVolume));
    indexValues_[12]->setText(QString::number(i.RiseCount));
    indexValues_[13]->setText(QString::number(i.FallCount));
}

void TFrmTrendForm::ShowLimitRows()
{
    capLabel_[1]->setText(QStringLiteral("涨停"));
    capLabel_[2]->setText(QStringLiteral("跌停"));
    valueLabel_[1]->setText(master_.UpLimitCheck == 0 ? kDash : FormatThousands(master_.UpLimit, 3));
    SetColour(valueLabel_[1], master_.UpLimitCheck == 0 ? kGreen : kRed);
    valueLabel_[2]->setText(master_.DownLimitCheck == 0 ? kDash : FormatThousands(master_.DownLimit, 3));
    SetColour(valueLabel_[2], kGreen);
}

void TFrmTrendForm::MirrorQuoteRows()
{
    for (int i = 0; i < 10; ++i) {
        rowCaptionL2_[i]->setText(rowCaption_[i]->text());
        rowValueL2_[i]->setText(rowValue_[i]->text());
        rowValueL2_[i]->setPalette(rowValue_[i]->palette());
        rowValueL2_[i]->setFont(rowValue_[i]->font());
    }
    for (int r : {1, 2, 4, 6, 8, 10}) {
        valueLabelL2_[r]->setText(valueLabel_[r]->text());
        valueLabelL2_[r]->setPalette(valueLabel_[r]->palette());
    }
    for (int r : {3, 5, 7, 9})
        capLabelL2_[r]->setText(capLabel_[r]->text());
}

void TFrmTrendForm::SetQuoteField(int row, const QString& caption, const QString& value, int formatKind,
                                  const QColor& colour, int fontKind)
{
    if (row < 1 || row > 12)
        return;
    capLabel_[row]->setText(caption);
    valueLabel_[row]->setText(formatKind != 0 && !value.isEmpty() ? FormatQuoteNumber(formatKind, value.toDouble())
                                                                  : value);
    SetColour(valueLabel_[row], colour);
    QFont f(fontKind == 2 ? QStringLiteral("宋体") : QStringLiteral("Arial"));
    f.setPixelSize(12);
    valueLabel_[row]->setFont(f);
    if (row == 3 || row == 5 || row == 7 || row == 9) {
        capLabelL2_[row]->setText(caption);
        capLabelL2_[row]->setFont(f);
    } else {
        valueLabelL2_[row]->setText(valueLabel_[row]->text());
        valueLabelL2_[row]->setFont(f);
        valueLabelL2_[row]->setPalette(valueLabel_[row]->palette());
    }
}

int TFrmTrendForm::GetBookLevel(int level, TBookLevel& out) const
{
    const QLabel* p = nullptr;
    const QLabel* c = nullptr;
    if (level >= 1 && level <= 5)
        p = buyP_[level - 1], c = buyC_[level - 1];
    else if (level <= -1 && level >= -5)
        p = sellP_[-level - 1], c = sellC_[-level - 1];
    if (!p || p->text() == kDash || c->text() == kDash)
        return -1;
    out.Price = p->text().toDouble();
    bool ok = false;
    const int v = QString(c->text()).remove(QLatin1Char(',')).toInt(&ok);
    out.Volume = ok ? v : 0;
    return 0;
}

bool TFrmTrendForm::GetLastQuote(const QString& market, const QString&, std::uint8_t* hongKong88,
                                 std::uint8_t* realTime112)
{
    std::lock_guard g(snapLock_);
    if (market == QLatin1String("H")) {
        if (hongKong88)
            std::memcpy(hongKong88, snapHK_.data(), snapHK_.size());
    } else if (level2Shown_) {
        if (realTime112) {
            std::memcpy(realTime112, snapL2_.data(), 104);
            const std::uint32_t lot = 100, zero = 0;
            std::memcpy(realTime112 + 104, &lot, 4);
            std::memcpy(realTime112 + 108, &zero, 4);
        }
    } else if (realTime112) {
        std::memcpy(realTime112, snapRT_.data(), snapRT_.size());
    }
    return true;
}

void TFrmTrendForm::ShowExtraQuoteRows()
{
    frmHostRows->setFixedHeight(120);
    capLabel_[11]->show(), valueLabel_[11]->show(), capLabel_[12]->show(), valueLabel_[12]->show();
}

void TFrmTrendForm::HideExtraQuoteRows()
{
    frmHostRows->setFixedHeight(94);
    capLabel_[11]->hide(), valueLabel_[11]->hide(), capLabel_[12]->hide(), valueLabel_[12]->hide();
}

void TFrmTrendForm::BookLabelClicked(QLabel* label)
{
    const QString n = label->objectName();
    const bool caption = label->property("levelCaption").toBool();
    auto* price = qobject_cast<QLabel*>(label->property("priceLabel").value<QObject*>());
    auto* volume = qobject_cast<QLabel*>(label->property("volumeLabel").value<QObject*>());
    if (caption) {
        if (OnPriceClick && OnVolumeClick && price && volume) {
            OnPriceClick(price);
            OnVolumeClick(volume);
        }
        return;
    }
    if (label->property("bookPrice").toBool()) {
        if (OnPriceClick)
            OnPriceClick(label);
    } else if (OnVolumeClick) {
        OnVolumeClick(label);
    }
}

}  // namespace trendform

namespace trendform {

namespace {
int Near(double v)
{
    return static_cast<int>(std::lround(v));
}

// Shanghai/Shenzhen time captions under the volume chart and their grid column.
const char* const kSZTimes[] = {"09:30", "10:00", "10:30", "11:00", "13:00", "13:30", "14:00", "14:30", "15:00"};
const char* const kHKTimes[] = {"09:30", "12:00/13:00", "16:00"};

// A skin without these faces leaves the captions alone; the chart still draws.
void LoadButtonFaces(QImage& a, const QString& nameA, QImage& b, const QString& nameB)
{
    try {
        LoadFacePng(a, nameA);
        LoadFacePng(b, nameB);
    } catch (const std::exception& e) {
        DebugInfo(kChannel, QString::fromUtf8(e.what()), 3);
    }
}
}  // namespace

// ---- building the window --------------------------------------------------------------

void TFrmTrendForm::setupUi()
{
    setObjectName(QStringLiteral("FrmTrendForm"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);

    pnlTop = MakePanel(this, QStringLiteral("pnlTop"));
    lblName = MakeLabel(pnlTop, QStringLiteral("Lbl_StockName"), QString(), kYellow);
    lblCode = MakeLabel(pnlTop, QStringLiteral("Lbl_StockCode"), QString(), kYellow);
    auto button = [this](const QString& name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, pnlTop);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    TBtn_FS = button(QStringLiteral("TBtn_FS"), QStringLiteral("分时"), {});
    TBtn_KX = button(QStringLiteral("TBtn_KX"), QStringLiteral("K线"), {});
    btnGoBack = button(QStringLiteral("btnGoBack"), QStringLiteral("<"), QStringLiteral("后退"));
    btnGoForward = button(QStringLiteral("btnGoForward"), QStringLiteral(">"), QStringLiteral("前进"));
    btnSet = button(QStringLiteral("btnSet"), QStringLiteral("自选行情"), {});
    btn_mode1 = button(QStringLiteral("btn_mode1"), QStringLiteral("◧"), QStringLiteral("左隐藏"));
    btn_mode2 = button(QStringLiteral("btn_mode2"), QStringLiteral("◨"), QStringLiteral("右隐藏"));
    btn_mode3 = button(QStringLiteral("btn_mode3"), QStringLiteral("▣"), QStringLiteral("全部显示"));
    connect(TBtn_FS, &QPushButton::clicked, this, [this] { TBtn_FSClick(); });
    connect(TBtn_KX, &QPushButton::clicked, this, [this] { TBtn_KXClick(); });
    connect(btnGoBack, &QPushButton::clicked, this, [this] { HistoryBack(); });
    connect(btnGoForward, &QPushButton::clicked, this, [this] { HistoryForward(); });
    connect(btn_mode1, &QPushButton::clicked, this, [this] { ModeHideLeft(); });
    connect(btn_mode2, &QPushButton::clicked, this, [this] { ModeHideRight(); });
    connect(btn_mode3, &QPushButton::clicked, this, [this] { ModeShowAll(); });
    connect(btnSet, &QPushButton::clicked, this, [this] {
        // The quote box needs the business security picker; without one the list is
        // read again as the box left it.
        LoadCustomList();
    });

    pnlLeft = MakePanel(this, QStringLiteral("pnlLeft"));
    BuildChartPair(false);
    BuildChartPair(true);
    BuildKLine();
    lblPriceRead = MakeLabel(this, QStringLiteral("lblPriceRead"), QString(), kWhite);
    lblTimeRead = MakeLabel(this, QStringLiteral("lblTimeRead"), QString(), kWhite);
    lblVolRead = MakeLabel(this, QStringLiteral("lblVolRead"), QString(), kWhite);
    for (QLabel* l : {lblPriceRead, lblTimeRead, lblVolRead}) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(0, 0, 128));
        l->setPalette(p);
        l->hide();
    }
    BuildRightColumn();
    BuildStrip();

    timerRefreshHq = new QTimer(this);
    timerRefreshHq->setObjectName(QStringLiteral("timerRefreshHq"));
    timerRefreshHq->setInterval(200);
    connect(timerRefreshHq, &QTimer::timeout, this, [this] { timerRefreshHqTimer(); });
    timerRefreshHq->start();
    timerIndex = new QTimer(this);
    timerIndex->setObjectName(QStringLiteral("timerIndex"));
    timerIndex->setInterval(200);
    connect(timerIndex, &QTimer::timeout, this, [this] { timerIndexTimer(); });
    timerIndex->start();
    timerScroll = new QTimer(this);
    timerScroll->setObjectName(QStringLiteral("timerScroll"));
    timerScroll->setInterval(100);
    connect(timerScroll, &QTimer::timeout, this, [this] { timerScrollTimer(); });
    resize(616, 560);
}

void TFrmTrendForm::BuildChartPair(bool hk)
{
    const int side = hk ? 1 : 0;
    QFrame* pnl = MakePanel(pnlLeft, hk ? QStringLiteral("pnlTrendHK") : QStringLiteral("pnlTrendSZ"));
    (hk ? pnlTrendHK : pnlTrendSZ) = pnl;
    auto* price = new TTrendChart(pnl);
    auto* vol = new TTrendChart(pnl);
    price->setObjectName(hk ? QStringLiteral("chartPriceHK") : QStringLiteral("chartPriceSZ"));
    vol->setObjectName(hk ? QStringLiteral("chartVolHK") : QStringLiteral("chartVolSZ"));
    (hk ? chartPriceHK : chartPriceSZ) = price;
    (hk ? chartVolHK : chartVolSZ) = vol;
    TChartSeries& buy = price->AddSeries(TChartSeriesKind::Point, kAqua);
    buy.PointStyle = TChartPointStyle::Triangle;
    TChartSeries& sell = price->AddSeries(TChartSeriesKind::Point, kAqua);
    sell.PointStyle = TChartPointStyle::DownTriangle;
    price->AddSeries(TChartSeriesKind::FastLine, QColor(170, 0, 0)).PenWidth = 2;
    price->AddSeries(TChartSeriesKind::FastLine, kWhite);
    price->AddSeries(TChartSeriesKind::FastLine, kYellow);
    TChartSeries& bars = vol->AddSeries(TChartSeriesKind::Bar, kYellow);
    bars.BarWidth = 1;
    price->SetMargins(0.08, 0.08, 0.02, 0.98);
    vol->SetMargins(0.08, 0.08, 0.0, 0.78);
    price->OnBeforeDrawSeries = [this, hk](QPainter& p, const TTrendChart& c) { DrawGrid(p, c, true, hk); };
    vol->OnBeforeDrawSeries = [this, hk](QPainter& p, const TTrendChart& c) { DrawGrid(p, c, false, hk); };
    const QStringList priceNames =
        hk ? QStringList{"Label1", "Label12", "Label13", "Label14", "Label16", "Label17", "Label18", "Label19", "Label20"}
           : QStringList{"Lab_1", "Lab_2", "Lab_3", "Lab_4", "Lab_5", "Lab_6", "Lab_7", "Lab_8", "Lab_9"};
    for (int k = 0; k < 9; ++k) {
        QLabel* l = MakeLabel(price, priceNames[k], QStringLiteral("N/A"), k < 4 ? kRed : k == 4 ? kWhite : kGreen);
        l->setProperty("tag", 100);
        ScaleFont(l);
        priceScale_[side][static_cast<size_t>(k)] = l;
        const QString pn = hk ? QStringLiteral("Label%1").arg(41 + k) : QStringLiteral("Lab_%1").arg(11 + k);
        QLabel* q = MakeLabel(price, pn, QStringLiteral("N/A%"), k < 4 ? kRed : k == 4 ? kWhite : kGreen);
        q->setProperty("tag", 110);
        ScaleFont(q);
        percentScale_[side][static_cast<size_t>(k)] = q;
    }
    const QStringList volNames = hk ? QStringList{"Label60", "Label61"} : QStringList{"Lab_21", "Lab_22"};
    for (int k = 0; k < 2; ++k) {
        QLabel* l = MakeLabel(vol, volNames[k], QStringLiteral("N/A"), kYellow);
        l->setProperty("tag", 100);
        ScaleFont(l);
        volScale_[side][static_cast<size_t>(k)] = l;
    }
    if (hk)
        for (const char* t : kHKTimes)
            timeCaptions_[side].push_back(MakeLabel(pnl, QStringLiteral("lblTimeHK"), QString::fromLatin1(t)));
    else
        for (const char* t : kSZTimes)
            timeCaptions_[side].push_back(MakeLabel(pnl, QStringLiteral("lblTimeSZ"), QString::fromLatin1(t)));
    for (TTrendChart* c : {price, vol})
        c->installEventFilter(this);
    pnl->setVisible(!hk);
}

void TFrmTrendForm::BuildKLine()
{
    pnlKLine = MakePanel(pnlLeft, QStringLiteral("pnlKLine"));
    chartK = new TTrendChart(pnlKLine);
    chartK->setObjectName(QStringLiteral("chartK"));
    chartKVol = new TTrendChart(pnlKLine);
    chartKVol->setObjectName(QStringLiteral("chartKVol"));
    TChartSeries& top = chartK->AddSeries(TChartSeriesKind::Bar, kRed);
    top.BarWidth = 6;
    TChartSeries& mask = chartK->AddSeries(TChartSeriesKind::Bar, Qt::black);
    mask.BarWidth = 6;
    TChartSeries& wick = chartK->AddSeries(TChartSeriesKind::Bar, kRed);
    wick.BarWidth = 1;
    TChartSeries& wmask = chartK->AddSeries(TChartSeriesKind::Bar, Qt::black);
    wmask.BarWidth = 1;
    for (const QColor& c : {kWhite, kYellow, kGreen, QColor(128, 0, 128)})
        chartK->AddSeries(TChartSeriesKind::FastLine, c);
    chartKVol->AddSeries(TChartSeriesKind::Bar, kYellow).BarWidth = 4;
    chartK->SetMargins(0.08, 0.02, 0.095, 0.90);
    chartKVol->SetMargins(0.08, 0.02, 0.0, 0.78);
    chartK->OnBeforeDrawSeries = [this](QPainter& p, const TTrendChart& c) { DrawKGrid(p, c, true); };
    chartKVol->OnBeforeDrawSeries = [this](QPainter& p, const TTrendChart& c) { DrawKGrid(p, c, false); };
    for (int k = 0; k < 5; ++k) {
        kScale_[static_cast<size_t>(k)] = MakeLabel(chartK, QStringLiteral("Lbl_%1").arg(k + 1), QStringLiteral("N/A"), kRed);
        kScale_[static_cast<size_t>(k)]->setProperty("tag", 100);
        ScaleFont(kScale_[static_cast<size_t>(k)]);
    }
    for (int k = 0; k < 2; ++k) {
        kVolScale_[static_cast<size_t>(k)] = MakeLabel(chartKVol, QStringLiteral("Lbl_%1").arg(k + 6), QStringLiteral("N/A"), kYellow);
        kVolScale_[static_cast<size_t>(k)]->setProperty("tag", 100);
        ScaleFont(kVolScale_[static_cast<size_t>(k)]);
    }
    const char* maNames[] = {"lbl_ma5", "lbl_ma10", "lbl_ma20", "lbl_ma60"};
    const char* maIdle[] = {"MA5:00.00", "MA10:00.00", "MA20:00.00", "MA60:00.00"};
    const QColor maColours[] = {kWhite, kYellow, kGreen, QColor(128, 0, 128)};
    for (int k = 0; k < 4; ++k)
        maLabels_[static_cast<size_t>(k)] =
            MakeLabel(chartK, QString::fromLatin1(maNames[k]), QString::fromLatin1(maIdle[k]), maColours[k]);
    Label15 = MakeLabel(chartK, QStringLiteral("Label15"), QString(), kWhite);
    pnlKInfo = MakePanel(chartK, QStringLiteral("pnlKInfo"));
    pnlKInfo->setFrameShape(QFrame::Box);
    const char* titles[] = {"日期:", "开盘:", "最高:", "最低:", "收盘:", "量:", "额:", "换手:"};
    for (int k = 0; k < 8; ++k) {
        QLabel* t = MakeLabel(pnlKInfo, QStringLiteral("lblKTitle%1").arg(k), QString::fromUtf8(titles[k]));
        t->setGeometry(4, 4 + 16 * k, 36, 16);
        kInfoValues_[static_cast<size_t>(k)] = MakeLabel(pnlKInfo, QStringLiteral("lblKValue%1").arg(k), QString(), kWhite);
        kInfoValues_[static_cast<size_t>(k)]->setGeometry(40, 4 + 16 * k, 80, 16);
    }
    pnlKInfo->resize(124, 8 + 16 * 8);
    pnlKInfo->hide();
    kMenu_ = new QMenu(this);
    const std::pair<const char*, std::pair<const char*, int>> periods[] = {
        {"N51", {"5分钟", 48}}, {"N151", {"15分钟", 64}}, {"N301", {"30分钟", 80}}, {"N11", {"1小时", 96}},
        {"N1", {"日线", 16}},   {"N2", {"周线", 128}},    {"N3", {"月线", 144}}};
    for (const auto& [name, item] : periods) {
        QAction* a = kMenu_->addAction(QString::fromUtf8(item.first));
        a->setObjectName(QString::fromLatin1(name));
        const int code = item.second;
        const QString caption = QString::fromUtf8(item.first);
        connect(a, &QAction::triggered, this, [this, code, caption] { SetKLinePeriod(code, caption); });
    }
    chartK->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(chartK, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { kMenu_->popup(chartK->mapToGlobal(at)); });
    for (TTrendChart* c : {chartK, chartKVol})
        c->installEventFilter(this);
    pnlKLine->hide();
}

void TFrmTrendForm::BuildRightColumn()
{
    pnlRight = MakePanel(this, QStringLiteral("pnlRight"));
    pnl_Left_Top = MakePanel(pnlRight, QStringLiteral("pnl_Left_Top"));
    pnlRealTime = MakePanel(pnl_Left_Top, QStringLiteral("pnlRealTime"));
    pnlDang = MakePanel(pnl_Left_Top, QStringLiteral("pnlDang"));
    QFrame* pnlFive = MakePanel(pnlDang, QStringLiteral("pnlFive"));
    pnlLevel2 = MakePanel(pnlRight, QStringLiteral("pnlLevel2"));
    QFrame* pnlLevelRealTime = MakePanel(pnlLevel2, QStringLiteral("pnlLevelRealTime"));
    pnlTen = MakePanel(pnlLevel2, QStringLiteral("pnlTen"));
    pnlTenStatic = MakePanel(pnlLevel2, QStringLiteral("pnlTenStatic"));
    pnlIndex = MakePanel(pnlRight, QStringLiteral("pnlIndex"));
    pnlCanUse = MakePanel(pnlRight, QStringLiteral("pnlCanUse"));

    const char* rowNames[] = {"NewPrice", "AvgPrice", "OpenPrice", "MaxPrice", "MinPrice",
                              "Post",     "Margin",   "TotalAmount", "NewAmount", "TotalPrice"};
    const char* rowCaptions[] = {"最新", "均价", "开盘", "最高", "最低", "涨跌", "涨幅", "总手", "现手", "金额"};
    const int rowH = 17;
    for (int i = 0; i < 10; ++i) {
        const int x = (i % 2) * 108, y = 2 + (i / 2) * rowH;
        rowCaption_[i] = MakeLabel(pnlRealTime, QStringLiteral("Lbl_Name_") + QLatin1String(rowNames[i]),
                                   QString::fromUtf8(rowCaptions[i]));
        rowValue_[i] = MakeLabel(pnlRealTime, QStringLiteral("Lbl_") + QLatin1String(rowNames[i]), kDash);
        rowValue_[i]->setProperty("tag", 120);
        rowCaption_[i]->setGeometry(x + 4, y, 32, rowH);
        rowValue_[i]->setGeometry(x + 36, y, 70, rowH);
        rowValue_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rowCaptionL2_[i] = MakeLabel(pnlLevelRealTime, QStringLiteral("Lbl_Name_") + QLatin1String(rowNames[i]) +
                                                            QStringLiteral("_Level"),
                                     QString::fromUtf8(rowCaptions[i]));
        rowValueL2_[i] =
            MakeLabel(pnlLevelRealTime, QStringLiteral("Lbl_") + QLatin1String(rowNames[i]) + QStringLiteral("_Level"), kDash);
        rowCaptionL2_[i]->setGeometry((i % 2) * 146 + 4, y, 32, rowH);
        rowValueL2_[i]->setGeometry((i % 2) * 146 + 36, y, 100, rowH);
        rowValueL2_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // host rows 1 and 2 (the limits) under the quote rows; 3..12 in pnlCanUse
    for (int r = 1; r <= 12; ++r) {
        QWidget* parent = r <= 2 ? static_cast<QWidget*>(pnlRealTime) : static_cast<QWidget*>(pnlCanUse);
        capLabel_[r] = MakeLabel(parent, QStringLiteral("Lbl_Cap%1").arg(r), kDash);
        valueLabel_[r] = MakeLabel(parent, QStringLiteral("Lbl_Value%1").arg(r), kDash);
        valueLabel_[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        capLabelL2_[r] = MakeLabel(pnlLevelRealTime, QStringLiteral("Lbl_Level_Cap%1").arg(r), kDash);
        valueLabelL2_[r] = MakeLabel(pnlLevelRealTime, QStringLiteral("Lbl_Level_Value%1").arg(r), kDash);
        if (r <= 2) {
            const int x = (r - 1) * 108, y = 2 + 5 * rowH;
            capLabel_[r]->setGeometry(x + 4, y, 32, rowH);
            valueLabel_[r]->setGeometry(x + 36, y, 70, rowH);
            capLabelL2_[r]->setText(r == 1 ? QStringLiteral("涨停") : QStringLiteral("跌停"));
            capLabelL2_[r]->setGeometry((r - 1) * 146 + 4, y, 32, rowH);
            valueLabelL2_[r]->setGeometry((r - 1) * 146 + 36, y, 100, rowH);
            valueLabelL2_[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        } else {
            const int line = (r - 3) / 2, x = (r % 2) ? 4 : 110;
            capLabel_[r]->setGeometry(x, 20 + line * rowH, 104, rowH);
            valueLabel_[r]->setGeometry(x, 20 + line * rowH, 104, rowH);
            capLabel_[r]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            capLabelL2_[r]->setGeometry(4, 6 * rowH + 2 + (line % 4) * 15, 100, 15);
            valueLabelL2_[r]->setGeometry(150, 6 * rowH + 2 + (line % 4) * 15, 140, 15);
            valueLabelL2_[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (r % 2)
                valueLabelL2_[r]->hide();
            else
                capLabelL2_[r]->hide();
        }
    }
    capLabel_[1]->setText(QStringLiteral("涨停"));
    capLabel_[2]->setText(QStringLiteral("跌停"));
    pnlRealTime->setFixedHeight(6 * rowH + 6);
    frmHostRows = pnlCanUse;
    QLabel* canUseCaption = MakeLabel(pnlCanUse, QStringLiteral("lblCanUse"), QStringLiteral("可用"), kWhite);
    canUseCaption->setGeometry(4, 2, 100, 16);
    capLabel_[11]->hide(), valueLabel_[11]->hide(), capLabel_[12]->hide(), valueLabel_[12]->hide();

    const QString circled = QStringLiteral("①②③④⑤⑥⑦⑧⑨⑩");
    auto bookRow = [this](QWidget* parent, const QString& cap, const QString& capName, const QString& pName,
                          const QString& cName, int y, int width, QLabel*& capL, QLabel*& pL, QLabel*& cL) {
        capL = MakeLabel(parent, capName, cap);
        pL = MakeLabel(parent, pName, kDash, kWhite);
        cL = MakeLabel(parent, cName, kDash, kYellow);
        capL->setGeometry(4, y, 36, 16);
        pL->setGeometry(40, y, width / 2 - 40, 16);
        cL->setGeometry(width / 2, y, width / 2 - 6, 16);
        pL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        capL->setProperty("levelCaption", true);
        capL->setProperty("priceLabel", QVariant::fromValue<QObject*>(pL));
        capL->setProperty("volumeLabel", QVariant::fromValue<QObject*>(cL));
        pL->setProperty("bookPrice", true);
        for (QLabel* l : {capL, pL, cL})
            l->installEventFilter(this);
    };
    for (int i = 0; i < 5; ++i) {
        bookRow(pnlFive, QStringLiteral("卖") + circled[i], QStringLiteral("lblSell%1").arg(i + 1),
                QStringLiteral("Lab_SellP%1").arg(i + 1), QStringLiteral("Lab_SellC%1").arg(i + 1), 2 + (4 - i) * 16,
                216, sellCap_[i], sellP_[i], sellC_[i]);
        bookRow(pnlFive, QStringLiteral("买") + circled[i], QStringLiteral("lblBuy%1").arg(i + 1),
                QStringLiteral("Lab_BuyP%1").arg(i + 1), QStringLiteral("Lab_BuyC%1").arg(i + 1), 86 + i * 16, 216,
                buyCap_[i], buyP_[i], buyC_[i]);
    }
    pnlFive->setGeometry(0, 0, 220, 168);
    pnlDang->setFixedHeight(170);
    for (int i = 0; i < 10; ++i) {
        bookRow(pnlTen, QStringLiteral("卖") + circled[i], QStringLiteral("lbl_Level_Sell%1").arg(i + 1),
                QStringLiteral("lbl_Level_SellP%1").arg(i + 1), QStringLiteral("lbl_Level_SellC%1").arg(i + 1),
                1 + (9 - i) * 14, 293, sellCap10_[i], sellP10_[i], sellC10_[i]);
        bookRow(pnlTen, QStringLiteral("买") + circled[i], QStringLiteral("lbl_Level_Buy%1").arg(i + 1),
                QStringLiteral("lbl_Level_BuyP%1").arg(i + 1), QStringLiteral("lbl_Level_BuyC%1").arg(i + 1),
                144 + i * 14, 293, buyCap10_[i], buyP10_[i], buyC10_[i]);
    }
    const char* stats[] = {"外盘", "内盘", "总笔", "昨收", "总买", "买均", "总卖", "卖均"};
    for (int i = 0; i < 8; ++i) {
        const int x = (i % 2) * 146, y = 1 + (i / 2) * 15;
        MakeLabel(pnlTenStatic, QStringLiteral("lblTenCap%1").arg(i), QString::fromUtf8(stats[i]))->setGeometry(x + 4, y, 32, 16);
        tenStatic_[static_cast<size_t>(i)] = MakeLabel(pnlTenStatic, QStringLiteral("lblTenValue%1").arg(i), kDash, kWhite);
        tenStatic_[static_cast<size_t>(i)]->setGeometry(x + 36, y, 104, 16);
        tenStatic_[static_cast<size_t>(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    const char* idxCaps[] = {"最新指数", "今日开盘", "昨日收盘", "最高指数", "最低指数", "指数涨跌", "涨跌幅度",
                             "指数振幅", "成交量",   "成交额",   "委买量",   "委卖量",   "上涨家数", "下跌家数"};
    const char* idxNames[] = {"NewPrice", "OpenPrice", "PreClose", "MaxPrice", "MinPrice", "UpDown", "Margin",
                              "Swing",    "Volume",    "Amount",   "BuyVol",   "SellVol",  "Rise",   "Fall"};
    MakeLabel(pnlIndex, QStringLiteral("lblIndexCaption"), QStringLiteral("指数面板"), kWhite)->setGeometry(4, 2, 100, 16);
    for (int i = 0; i < 14; ++i) {
        MakeLabel(pnlIndex, QStringLiteral("lbl_Idx_Cap_") + QLatin1String(idxNames[i]), QString::fromUtf8(idxCaps[i]))
            ->setGeometry(4, 20 + i * 17, 70, 17);
        QLabel* v = MakeLabel(pnlIndex, QStringLiteral("lbl_Idx_Value_") + QLatin1String(idxNames[i]), kDash, kWhite);
        v->setProperty("tag", 120);
        v->setGeometry(74, 20 + i * 17, 140, 17);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        indexValues_[static_cast<size_t>(i)] = v;
    }
    pnlLevelRealTime->setGeometry(0, 0, 297, 6 * rowH + 2 + 4 * 15 + 2);
    pnlTen->setGeometry(0, pnlLevelRealTime->height(), 297, 286);
    pnlTenStatic->setGeometry(0, pnlTen->geometry().bottom() + 1, 297, 64);
    pnlLevel2->hide();
    pnlIndex->hide();
}

void TFrmTrendForm::BuildStrip()
{
    pnlScroll = MakePanel(this, QStringLiteral("pnlScroll"));
    Bevel1 = new QFrame(pnlScroll);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::VLine);
    Bevel2 = new QFrame(pnlScroll);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setFrameShape(QFrame::VLine);
    const char* names[] = {"Lbl_SZZS", "Lbl_SZCZ", "Lbl_HSI"};
    for (int i = 0; i < 3; ++i) {
        strip_[static_cast<size_t>(i)].Label =
            MakeLabel(pnlScroll, QString::fromLatin1(names[i]), strip_[static_cast<size_t>(i)].Caption, kWhite);
        QFont f = strip_[static_cast<size_t>(i)].Label->font();
        f.setPixelSize(11);
        strip_[static_cast<size_t>(i)].Label->setFont(f);
        strip_[static_cast<size_t>(i)].Label->installEventFilter(this);
    }
    ts = new QTabBar(this);
    ts->setObjectName(QStringLiteral("ts"));
    ts->setDrawBase(false);
    ts->setExpanding(false);
    connect(ts, &QTabBar::tabBarClicked, this, [this](int tab) {
        if (tab >= 0)
            OpenCustomEntry(tab);
    });
}

void TFrmTrendForm::LayoutRight()
{
    const int w = pnlRight->width();
    int y = 0;
    if (pnl_Left_Top->isVisible()) {
        pnlRealTime->setGeometry(0, 0, w, pnlRealTime->height());
        pnlDang->setGeometry(0, pnlRealTime->height(), w, pnlDang->height());
        pnl_Left_Top->setGeometry(0, 0, w, pnlRealTime->height() + pnlDang->height());
        y = pnl_Left_Top->height();
    }
    if (pnlIndex->isVisible()) {
        pnlIndex->setGeometry(0, 0, w, 20 + 14 * 17 + 4);
        y = pnlIndex->height();
    }
    if (pnlLevel2->isVisible())
        pnlLevel2->setGeometry(0, 0, w, pnlRight->height());
    else if (pnlCanUse->isVisible())
        pnlCanUse->setGeometry(0, y, w, std::max(0, pnlRight->height() - y));
}

void TFrmTrendForm::LayoutControls()
{
    const int w = width(), h = height();
    const int topH = 24, stripH = 20, tabH = 22;
    pnlTop->setGeometry(0, 0, w, topH);
    lblName->setGeometry(4, 4, 90, 16);
    lblCode->setGeometry(94, 4, 60, 16);
    int x = 156;
    for (QPushButton* b : {TBtn_FS, TBtn_KX})
        b->setGeometry(x, 2, 40, 20), x += 42;
    for (QPushButton* b : {btnGoBack, btnGoForward})
        b->setGeometry(x, 2, 22, 20), x += 24;
    btnSet->setGeometry(x, 2, 64, 20);
    int bx = w - 3 * 22 - 4;
    for (QPushButton* b : {btn_mode1, btn_mode2, btn_mode3})
        b->setGeometry(bx, 2, 20, 20), bx += 22;

    const int bodyH = std::max(0, h - topH - stripH - tabH);
    const int rw = rightShown_ ? rightWidth_ : 0;
    const int lw = leftShown_ ? std::max(0, w - rw) : 0;
    pnlLeft->setVisible(leftShown_);
    pnlRight->setVisible(rightShown_);
    pnlLeft->setGeometry(0, topH, lw, bodyH);
    pnlRight->setGeometry(leftShown_ ? lw : 0, topH, leftShown_ ? rw : w, bodyH);
    LayoutRight();
    for (int side = 0; side < 2; ++side) {
        QFrame* pnl = side ? pnlTrendHK : pnlTrendSZ;
        pnl->setGeometry(0, 0, lw, bodyH);
        TTrendChart* price = side ? chartPriceHK : chartPriceSZ;
        TTrendChart* vol = side ? chartVolHK : chartVolSZ;
        const int ph = bodyH * 64 / 100, vh = bodyH - ph - 16;
        price->setGeometry(0, 0, lw, ph);
        vol->setGeometry(0, ph, lw, std::max(0, vh));
        const QRect plot = price->PlotRect();
        const int g0 = Near(ph * 0.02) + 1;
        const double g = ph * 0.98 / 8;
        const int panelW = Near(lw * 0.08) + 1;
        for (int k = 0; k < 9; ++k) {
            const int y = std::clamp(g0 + Near(k * g) - 7, 0, std::max(0, ph - 14));
            priceScale_[side][static_cast<size_t>(k)]->setGeometry(0, y, panelW - 2, 14);
            priceScale_[side][static_cast<size_t>(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            percentScale_[side][static_cast<size_t>(k)]->setGeometry(plot.right() + 2, y, lw - plot.right() - 2, 14);
        }
        const double e = vol->height() * 0.78 / 3;
        for (int k = 0; k < 2; ++k) {
            volScale_[side][static_cast<size_t>(k)]->setGeometry(0, std::max(0, Near((k + 1) * e) + 1 - 7), panelW - 2, 14);
            volScale_[side][static_cast<size_t>(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        const QRect vplot = vol->PlotRect();
        const int cols = side ? 11 : 8;
        const double f = lw * 0.84 / cols;
        const auto& caps = timeCaptions_[side];
        for (size_t i = 0; i < caps.size(); ++i) {
            int col = side ? (i == 0 ? 0 : i == 1 ? 5 : 11) : static_cast<int>(i);
            const int cx = vplot.left() + Near(col * f);
            const int cw = caps[i]->fontMetrics().horizontalAdvance(caps[i]->text()) + 2;
            caps[i]->setGeometry(std::clamp(cx - cw / 2, 0, std::max(0, lw - cw)), ph + vol->height(), cw, 16);
            if (!side && i != 0 && i != 4 && i != 8)
                caps[i]->setVisible(vol->width() >= 300);
        }
    }
    pnlKLine->setGeometry(0, 0, lw, bodyH);
    const int kh = bodyH * 70 / 100;
    chartK->setGeometry(0, 0, lw, kh);
    chartKVol->setGeometry(0, kh, lw, bodyH - kh);
    {
        const int c = Near(kh * 0.03) + 1, e = Near(kh * 0.065);
        const double d = kh * 0.9 / 4;
        const int panelW = Near(lw * 0.08) + 1;
        for (int k = 0; k < 5; ++k) {
            kScale_[static_cast<size_t>(k)]->setGeometry(0, std::clamp(c + e + Near(k * d) - 7, 0, std::max(0, kh - 14)),
                                                          panelW - 2, 14);
            kScale_[static_cast<size_t>(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        const double ve = chartKVol->height() * 0.78 / 3;
        for (int k = 0; k < 2; ++k) {
            kVolScale_[static_cast<size_t>(k)]->setGeometry(0, std::max(0, Near((k + 1) * ve) + 1 - 7), panelW - 2, 14);
            kVolScale_[static_cast<size_t>(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        int mx = Near(lw * 0.08);
        for (QLabel* l : maLabels_) {
            const int mw = l->fontMetrics().horizontalAdvance(QStringLiteral("MA60:000.00")) + 2;
            l->setGeometry(mx, 1, mw, 14);
            mx += mw;
        }
        Label15->setGeometry(std::max(mx, lw - Near(lw * 0.02) - 44), 1, 44, 14);
    }

    pnlScroll->setGeometry(0, topH + bodyH, w, stripH);
    ts->setGeometry(0, topH + bodyH + stripH, w, tabH);
    const TStripLayout l = StripLayoutFor(w);
    for (auto& s : strip_)
        s.Label->resize(std::max(190, s.Label->sizeHint().width()), stripH - 2);
    if (l.Marquee) {
        Bevel1->hide();
        Bevel2->hide();
        if (!timerScroll->isActive()) {
            strip_[0].Label->move(1, 1);
            int far = 0, middle = 0;
            MarqueeTargets(pnlScroll->width(), far, middle);
            strip_[1].Label->move(middle, 1);
            strip_[2].Label->move(far, 1);
            timerScroll->start();
        }
    } else {
        Bevel1->setGeometry(l.Bevel1, 1, 2, stripH - 2);
        Bevel2->setGeometry(l.Bevel2, 1, 2, stripH - 2);
        Bevel1->show();
        Bevel2->show();
        strip_[0].Label->move(l.SZZS, 1);
        strip_[1].Label->move(l.SZCZ, 1);
        strip_[2].Label->move(l.HSI, 1);
        timerScroll->stop();
    }
}

void TFrmTrendForm::resizeEvent(QResizeEvent* e)
{
    TfrmBaseDock::resizeEvent(e);
    LayoutControls();
    if (leftShown_)
        leftWidth_ = pnlLeft->width();
    if (rightShown_)
        rightWidth_ = pnlRight->width();
}

void TFrmTrendForm::showEvent(QShowEvent* e)
{
    TfrmBaseDock::showEvent(e);
    ArrangePanels();
    LoadCustomList();
    LoadHistory();
    rememberedLeft_ = 396;
    rememberedRight_ = 220;
    HideExtraQuoteRows();
    if (!stripTaskRunning_.exchange(true)) {
        lastStripTry_ = QDateTime::currentMSecsSinceEpoch();
        try {
            ExecuteInThread(
                [](void* data, const char16_t*) {
                    auto* self = static_cast<TFrmTrendForm*>(data);
                    self->SubscribeIndexes();
                    self->stripTaskRunning_ = false;
                },
                this, QStringLiteral("QueryHisIndData"));
        } catch (const std::exception&) {
            stripTaskRunning_ = false;
        }
    }
}

void TFrmTrendForm::closeEvent(QCloseEvent* e)
{
    try {
        timerRefreshHq->stop();
        HqUnSubAutoPushEx(strip_[0].Market, strip_[0].Code, &idxCallback_);
        HqUnSubAutoPush(strip_[2].Market, strip_[2].Code, &idxCallback_);
        HqUnSubAutoPushEx(strip_[1].Market, strip_[1].Code, &idxCallback_);
        for (auto& s : strip_)
            s.Subscribed = false;
        UnsubscribeShown();
        SaveHistory();
    } catch (const std::exception& ex) {
        WriteDebugLog(QStringLiteral("行情窗口关闭异常Msg=") + QString::fromUtf8(ex.what()));
    }
    TfrmBaseDock::closeEvent(e);
}

// ---- intraday -------------------------------------------------------------------------

std::vector<TPTrendData> TFrmTrendForm::MinuteList() const
{
    std::lock_guard g(minuteLock_);
    return minutes_;
}

std::vector<TKLineBar> TFrmTrendForm::BarList() const
{
    std::lock_guard g(barLock_);
    return bars_.Bars;
}

void TFrmTrendForm::ShowScaleLabels(bool hk)
{
    const int side = hk ? 1 : 0;
    TMinuteScale s;
    {
        std::lock_guard g(minuteLock_);
        s = scale_;
    }
    const double parts[] = {1, 0.75, 0.5, 0.25, 0, -0.25, -0.5, -0.75, -1};
    for (int k = 0; k < 9; ++k) {
        priceScale_[side][static_cast<size_t>(k)]->setText(FormatWithMask(prevClose_ + parts[k] * s.R, priceMask_));
        percentScale_[side][static_cast<size_t>(k)]->setText(
            k == 4 ? QStringLiteral("0.00%")
                   : QString::number(SafeDivide(std::abs(parts[k]) * s.R * 100, prevClose_, 0), 'f', 2) +
                         QLatin1Char('%'));
    }
    volScale_[side][0]->setText(QString::number(std::lround(s.V * 2 / 3)));
    volScale_[side][1]->setText(QString::number(std::lround(s.V / 3)));
}

void TFrmTrendForm::TBtn_FSClick()
{
    chartKind_ = 1;
    QImage over, plain;
    LoadButtonFaces(over, QStringLiteral("HQBTNFSOVER"), plain, QStringLiteral("HQBTNKX"));
    if (!over.isNull())
        TBtn_FS->setIcon(QPixmap::fromImage(over));
    if (!plain.isNull())
        TBtn_KX->setIcon(QPixmap::fromImage(plain));
    const bool hk = market_ == QLatin1String("H");
    pnlKLine->hide();
    pnlTrendHK->setVisible(hk);
    pnlTrendSZ->setVisible(!hk);
    if (code_.isEmpty())
        return;
    DrawIntraday(hk);
}

void FillIntradaySeries(TTrendChart& price, TTrendChart& vol, const std::vector<TPTrendData>& pts, double prevClose,
                        const TMinuteScale& s, int tradingMinutes)
{
    price.SetBottomAxis(0, tradingMinutes);
    vol.SetBottomAxis(0, tradingMinutes);
    price.SetLeftAxis(prevClose - s.R, prevClose + s.R);
    vol.SetLeftAxis(0, s.V > 0 ? s.V : 1);
    auto& series = price.Series();
    TChartSeries& close = series[2];
    TChartSeries& line = series[3];
    TChartSeries& avg = series[4];
    close.Clear();
    line.Clear();
    avg.Clear();
    close.Points.reserve(static_cast<size_t>(2 * (tradingMinutes + 1)));
    line.Points.reserve(2 * pts.size());
    avg.Points.reserve(2 * pts.size());
    for (size_t k = 1; k < pts.size(); ++k) {
        line.Add(static_cast<double>(k - 1), pts[k - 1].Price, pts[k - 1].Time);
        line.Add(static_cast<double>(k), pts[k].Price, pts[k].Time);
        avg.Add(static_cast<double>(k - 1), pts[k - 1].AvgPrice, pts[k - 1].Time);
        avg.Add(static_cast<double>(k), pts[k].AvgPrice, pts[k].Time);
    }
    for (int k = 0; k <= tradingMinutes; ++k) {
        close.Add(k, prevClose);
        close.Add(k + 1, prevClose);
    }
    TChartSeries& bars = vol.Series()[0];
    bars.Clear();
    bars.Points.reserve(pts.size());
    for (size_t k = 0; k < pts.size(); ++k)
        bars.Add(static_cast<double>(k), pts[k].MinuteVolume, pts[k].Time);
    price.Invalidate();
    vol.Invalidate();
}

void TFrmTrendForm::DrawIntraday(bool hk)
{
    std::vector<TPTrendData> pts;
    TMinuteScale s;
    {
        std::lock_guard g(minuteLock_);
        pts = minutes_;
        s = scale_;
    }
    FillIntradaySeries(hk ? *chartPriceHK : *chartPriceSZ, hk ? *chartVolHK : *chartVolSZ, pts, prevClose_, s,
                       tradingMinutes_);
}

void TFrmTrendForm::DrawGrid(QPainter& p, const TTrendChart& chart, bool price, bool hk)
{
    DrawIntradayGrid(p, chart, price, hk);
}

void DrawIntradayGrid(QPainter& p, const TTrendChart& chart, bool price, bool hk)
{
    const int w = chart.width(), h = chart.height();
    const int left = Near(w * 0.08);
    const int right = w - Near(w * 0.08);
    const double f = w * 0.84 / (hk ? 11 : 8);
    QPen dotted(kDarkRed, 1, Qt::DotLine);
    QPen solid(kDarkRed, 1, Qt::SolidLine);
    QPen mid(kMidRed, 1, Qt::SolidLine);
    int top = 1, bottom = 0;
    if (price) {
        const int y0 = Near(h * 0.02) + 1;
        const double g = h * 0.98 / 8;
        top = y0;
        bottom = Near(h * 0.02 + h * 0.98) + 1;
        p.setPen(dotted);
        for (int k : {1, 2, 3, 5, 6, 7})
            p.drawLine(left, y0 + Near(k * g), right, y0 + Near(k * g));
        p.setPen(mid);
        p.drawLine(left, y0 + Near(4 * g) - 2, right, y0 + Near(4 * g) - 2);
    } else {
        const int hp = Near(h * 0.78);
        const int e = Near(hp / 3.0);
        bottom = hp + 1;
        p.setPen(dotted);
        p.drawLine(left, e + 1, right, e + 1);
        p.drawLine(left, 2 * e + 1, right, 2 * e + 1);
    }
    auto column = [&](int k, const QPen& pen, int extra = 0) {
        p.setPen(pen);
        const int x = left + Near(k * f) + extra;
        p.drawLine(x, top, x, bottom);
    };
    if (hk) {
        for (int k : {1, 7, 9})
            column(k, dotted);
        column(3, dotted, 1);
        for (int k : {2, 4, 6, 8, 10})
            column(k, solid);
        column(5, mid);
    } else {
        for (int k : {1, 5, 7})
            column(k, dotted);
        column(3, dotted, 1);
        for (int k : {2, 6})
            column(k, solid);
        column(4, mid);
    }
    p.setPen(solid);
    p.drawRect(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void TFrmTrendForm::DrawTradePoints(const std::vector<TPPointValue>& list)
{
    auto& series = chartPriceSZ->Series();
    series[0].Clear();
    series[1].Clear();
    for (const TPPointValue& pt : list) {
        const int x = TradePointMinute(pt.Time);
        if (x < 0)
            continue;
        (pt.Direction == 1 ? series[1] : series[0]).Add(x, pt.Price, pt.Time, kAqua);
    }
    chartPriceSZ->Invalidate();
}

void TFrmTrendForm::ShowTradePointHint(double price, double x)
{
    QString time;
    {
        std::lock_guard g(minuteLock_);
        const long i = std::lround(x);
        if (i < 0 || i >= static_cast<long>(minutes_.size()))
            return;
        time = minutes_[static_cast<size_t>(i)].Time;
    }
    const QString cursor = FormatWithMask(price, priceMask_);
    QString hint;
    for (const TPPointValue& pt : tradePoints_) {
        const int m = TradePointMinute(pt.Time);
        if (m < 0 || MinuteIndexToTime(QLatin1Char('1'), m) != time || FormatWithMask(pt.Price, priceMask_) != cursor)
            continue;
        hint = QStringLiteral("    价格： ") + FormatWithMask(pt.Price, priceMask_) + QLatin1Char('\r') +
               QStringLiteral("  成交量： ") + FormatQuoteNumber(1, pt.Volume) + QLatin1Char('\r') +
               QStringLiteral("委托方向： ") + (pt.Direction == 1 ? QStringLiteral("卖出") : QStringLiteral("买入")) +
               QLatin1Char('\r') + QStringLiteral("    时间： ") + pt.Time;
    }
    chartPriceSZ->setToolTip(hint);
    chartPriceHK->setToolTip(hint);
}

void TFrmTrendForm::ChartMouseMove(TTrendChart* chart, const QPoint& at)
{
    if (chart == chartK || chart == chartKVol) {
        if (!chart->PlotRect().contains(at)) {
            const char* idle[] = {"MA5:00.00", "MA10:00.00", "MA20:00.00", "MA60:00.00"};
            for (int k = 0; k < 4; ++k)
                maLabels_[static_cast<size_t>(k)]->setText(QString::fromLatin1(idle[k]));
            chartK->ClearCross();
            chartKVol->ClearCross();
            pnlKInfo->hide();
            return;
        }
        TTrendChart* other = chart == chartK ? chartKVol : chartK;
        chart->SetCross(at.x(), at.y(), true);
        other->SetCross(at.x(), 0, false);
        if (chart == chartK)
            ShowKReadOut(at);
        return;
    }
    if (!dataShown_)
        return;
    const bool hk = chart == chartPriceHK || chart == chartVolHK;
    TTrendChart* price = hk ? chartPriceHK : chartPriceSZ;
    TTrendChart* vol = hk ? chartVolHK : chartVolSZ;
    const bool onPrice = chart == price;
    (onPrice ? lblVolRead : lblPriceRead)->hide();
    if (!chart->PlotRect().contains(at)) {
        price->ClearCross();
        vol->ClearCross();
        lblPriceRead->hide();
        lblTimeRead->hide();
        lblVolRead->hide();
        price->setToolTip(QString());
        return;
    }
    chart->SetCross(at.x(), at.y(), true);
    (onPrice ? vol : price)->SetCross(at.x(), 0, false);
    const int base = onPrice ? 0 : 2;
    cursor_[static_cast<size_t>(base)] = at.x();
    cursor_[static_cast<size_t>(base + 1)] = at.y();
    lastMouseX_ = at.x();
    const double x = chart->PixelToX(at.x());
    const double y = chart->PixelToY(at.y());
    QLabel* read = onPrice ? lblPriceRead : lblVolRead;
    read->setText(onPrice ? FormatWithMask(y, priceMask_) : QString::number(static_cast<long long>(y)));
    read->adjustSize();
    const QPoint origin = chart->mapTo(this, QPoint(0, 0));
    const int panelW = Near(chart->width() * 0.08) + 1;
    read->move(origin.x() + std::max(0, panelW - read->width()),
               origin.y() + std::clamp(at.y() - 7, 0, std::max(0, chart->height() - read->height())));
    read->show();
    read->raise();
    lblTimeRead->setText(CursorMinuteTime(hk, x));
    lblTimeRead->adjustSize();
    const QPoint vo = vol->mapTo(this, QPoint(0, vol->height()));
    lblTimeRead->move(std::max(0, origin.x() + at.x() - 10), vo.y());
    lblTimeRead->show();
    lblTimeRead->raise();
    if (onPrice)
        ShowTradePointHint(y, x);
}

void TFrmTrendForm::ChartMouseUp(TTrendChart* chart)
{
    for (TTrendChart* c : {chartPriceSZ, chartVolSZ, chartPriceHK, chartVolHK, chartK, chartKVol})
        c->ClearCross();
    if (chart == chartK && pnlKInfo->isVisible())
        return;
    cursor_.fill(-1);
}

void TFrmTrendForm::FormKeyDown(int key)
{
    if (pnlKLine->isVisible()) {
        if (key == Qt::Key_Up) {
            const int next = ZoomInCount(requestedBars_);
            if (next != requestedBars_) {
                requestedBars_ = next;
                LoadKLine();
            }
        } else if (key == Qt::Key_Down) {
            bool load = false;
            requestedBars_ = ZoomOutCount(requestedBars_, loadedBars_, load);
            if (load)
                LoadKLine();
        } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
            chartK->ClearCross();
            chartKVol->ClearCross();
            lastMouseX_ += key == Qt::Key_Left ? -1 : 1;
            if (chartK->PlotRect().contains(lastMouseX_, chartK->PlotRect().top() + 200) ||
                (lastMouseX_ >= chartK->PlotRect().left() && lastMouseX_ <= chartK->PlotRect().right())) {
                chartK->SetCross(lastMouseX_, 0, false);
                chartKVol->SetCross(lastMouseX_, 0, false);
            }
        }
        return;
    }
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && pnlTrendSZ->isVisible()) {
        chartPriceSZ->ClearCross();
        chartVolSZ->ClearCross();
        lastMouseX_ += key == Qt::Key_Left ? -1 : 1;
        const QRect plot = chartPriceSZ->PlotRect();
        if (lastMouseX_ >= plot.left() && lastMouseX_ <= plot.right()) {
            chartPriceSZ->SetCross(lastMouseX_, 0, false);
            chartVolSZ->SetCross(lastMouseX_, 0, false);
        }
    }
}

void TFrmTrendForm::keyPressEvent(QKeyEvent* e)
{
    FormKeyDown(e->key());
    TfrmBaseDock::keyPressEvent(e);
}

bool TFrmTrendForm::eventFilter(QObject* watched, QEvent* e)
{
    if (auto* chart = qobject_cast<TTrendChart*>(watched)) {
        switch (e->type()) {
        case QEvent::MouseMove:
            ChartMouseMove(chart, static_cast<QMouseEvent*>(e)->position().toPoint());
            break;
        case QEvent::MouseButtonRelease:
            ChartMouseUp(chart);
            break;
        case QEvent::MouseButtonPress:
            if (chart == chartK && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
                static_cast<QMouseEvent*>(e)->modifiers() == Qt::NoModifier)
                pnlKInfo->setVisible(!pnlKInfo->isVisible());
            if (chart == chartPriceSZ || chart == chartPriceHK) {
                chartPriceSZ->setToolTip(QString());
                chartPriceHK->setToolTip(QString());
            }
            break;
        case QEvent::MouseButtonDblClick:
            if ((chart == chartPriceSZ || chart == chartPriceHK) && dataShown_ && OnChartDblClick)
                OnChartDblClick(chart);
            break;
        case QEvent::Wheel:
            if (chart == chartPriceSZ || chart == chartPriceHK)
                return true;
            break;
        case QEvent::Leave:
            break;
        default:
            break;
        }
        return false;
    }
    if (auto* label = qobject_cast<QLabel*>(watched)) {
        if (e->type() == QEvent::MouseButtonRelease && label->parent() != pnlScroll) {
            BookLabelClicked(label);
            return true;
        }
        if (label->parent() == pnlScroll && StripLayoutFor(width()).Marquee) {
            if (e->type() == QEvent::Enter)
                timerScroll->stop();
            else if (e->type() == QEvent::Leave)
                timerScroll->start();
        }
    }
    return TfrmBaseDock::eventFilter(watched, e);
}

// ---- K-line ---------------------------------------------------------------------------

void TFrmTrendForm::TBtn_KXClick()
{
    chartKind_ = 2;
    QImage plain, over;
    LoadButtonFaces(plain, QStringLiteral("HQBTNFS"), over, QStringLiteral("HQBTNKXOVER"));
    if (!plain.isNull())
        TBtn_FS->setIcon(QPixmap::fromImage(plain));
    if (!over.isNull())
        TBtn_KX->setIcon(QPixmap::fromImage(over));
    pnlKLine->show();
    pnlTrendSZ->hide();
    pnlTrendHK->hide();
    if (code_.isEmpty())
        return;
    requestedBars_ = 80;
    if (period_ == 0) {
        period_ = 16;
        periodCaption_ = QStringLiteral("日线");
    }
    Label15->setText(periodCaption_);
    LoadKLine();
}

void TFrmTrendForm::SetKLinePeriod(int code, const QString& caption)
{
    period_ = code;
    periodCaption_ = caption;
    TBtn_KXClick();
}

bool TFrmTrendForm::QueryKLine(const QString& market, const QString& code, int count, int period)
{
    // Blocking on purpose (the zoom rule needs the answer); the library's time-out bounds it.
    void* reply = HqQueryTechDataEx(market, code, count, period);
    if (!reply)
        return false;
    TTechDataExHQ holder;
    holder.AssignReply(reply);
    TKLineLoad load = ReadKLineBars(holder);
    std::lock_guard g(barLock_);
    bars_ = std::move(load);
    return true;
}

void TFrmTrendForm::ShowKLineScale()
{
    double hi = 0, lo = 0, v = 0;
    {
        std::lock_guard g(barLock_);
        hi = bars_.High, lo = bars_.Low, v = bars_.Volume;
    }
    const double t = hi + priceStep_, b = lo - priceStep_, s = hi - lo + 2 * priceStep_;
    kScale_[0]->setText(FormatWithMask(t, priceMask_));
    kScale_[1]->setText(FormatWithMask(t - s / 4, priceMask_));
    kScale_[2]->setText(FormatWithMask(t - s / 2, priceMask_));
    kScale_[3]->setText(FormatWithMask(b + s / 4, priceMask_));
    kScale_[4]->setText(FormatWithMask(b, priceMask_));
    kVolScale_[0]->setText(QString::number(static_cast<long long>(std::nearbyint(v * 2 / 3 / 1000))));
    kVolScale_[1]->setText(QString::number(static_cast<long long>(std::nearbyint(v / 3 / 1000))));
}

void TFrmTrendForm::LoadKLine()
{
    if (!QueryKLine(market_, code_, requestedBars_, period_))
        return;
    loadedBars_ = requestedBars_;
    TKLineLoad first;
    {
        std::lock_guard g(barLock_);
        first = bars_;
        barsShown_ = static_cast<int>(bars_.Bars.size());
    }
    ShowKLineScale();
    chartK->SetLeftAxis(first.Low - priceStep_, first.High + priceStep_);
    LoadMovingAverages();
    FillKLineSeries(*chartK, *chartKVol, first, loadedBars_, averages_);
}

void FillKLineSeries(TTrendChart& chart, TTrendChart& vol, const TKLineLoad& load, int loaded,
                     const std::array<std::vector<TMaPoint>, 4>& averages)
{
    const std::vector<TKLineBar>& bars = load.Bars;
    const int shown = static_cast<int>(bars.size());
    chart.SetBottomAxis(0, loaded + 0.4);
    vol.SetBottomAxis(0, loaded + 0.4);
    auto& s = chart.Series();
    for (int k = 0; k < 4; ++k)
        s[static_cast<size_t>(k)].Clear();
    // the custom widths shrink to the slot when the zoom packs the bars
    const double slot = chart.PlotRect().width() / std::max(1.0, loaded + 0.4);
    const int body = std::max(1, std::min(6, static_cast<int>(slot * 0.8)));
    s[0].BarWidth = s[1].BarWidth = shown < 60 ? std::max(body, static_cast<int>(slot * 0.65)) : body;
    const double f = std::max((load.High - load.Low) * 0.01, 0.003);
    auto& v = vol.Series()[0];
    v.Clear();
    v.BarWidth = std::max(1, std::min(4, static_cast<int>(slot * 0.5)));
    vol.SetLeftAxis(0, load.Volume > 0 ? load.Volume : 1);
    for (auto* series : {&s[0], &s[1], &s[2], &s[3], &v})
        series->Points.reserve(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        const TKLineBar& b = bars[i];
        const double x = static_cast<double>(i + 1);
        const QColor c = b.Open > b.Close ? kAqua : kRed;
        s[0].Add(x, std::max(b.Open, b.Close), {}, c);
        s[1].Add(x, std::min(b.Open, b.Close) - f);
        s[2].Add(x, b.High, {}, c);
        s[3].Add(x, b.Low - f);
        v.Add(x, b.Volume, {}, c);
    }
    for (int k = 0; k < 4; ++k) {
        TChartSeries& line = s[static_cast<size_t>(4 + k)];
        line.Clear();
        if (shown == 0)
            continue;
        const auto& a = averages[static_cast<size_t>(k)];
        const int m = static_cast<int>(a.size());
        line.Points.reserve(a.size());
        for (int i = 0; i < m; ++i)
            line.Add(m >= 80 ? i + 1 : shown - m + 1 + i, a[static_cast<size_t>(i)].Value);
    }
    chart.Invalidate();
    vol.Invalidate();
}

void TFrmTrendForm::LoadMovingAverages()
{
    for (auto& a : averages_)
        a.clear();
    if (!QueryKLine(market_, code_, requestedBars_ + 60, period_) || barsShown_ == 0)
        return;
    const std::vector<TKLineBar> bars = BarList();
    const int ns[] = {5, 10, 20, 60};
    for (int k = 0; k < 4; ++k)
        averages_[static_cast<size_t>(k)] = ComputeMovingAverage(bars, ns[k]);
}

void TFrmTrendForm::ShowKReadOut(const QPoint& at)
{
    if (barsShown_ == 0)
        return;
    const QRect plot = chartK->PlotRect();
    const double w = plot.width() / 81.0;
    const int p = KLineSlot(at.x(), plot.left(), plot.width());
    const int x = Near(p * w + plot.left());
    if (p > 0 && p < barsShown_) {
        TKLineBar bar;
        {
            std::lock_guard g(barLock_);
            const int n = static_cast<int>(bars_.Bars.size());
            const int i = std::max(0, n - 80) + p;
            if (i >= n)
                return;
            bar = bars_.Bars[static_cast<size_t>(i)];
        }
        const int pw = pnlKInfo->width();
        pnlKInfo->move(x + pw + 30 < chartK->width() ? x + 8 : x - pw - 8, at.y() + 8);
        kInfoValues_[0]->setText(QString::number(bar.Date));
        kInfoValues_[1]->setText(QString::number(bar.Open));
        kInfoValues_[2]->setText(QString::number(bar.High));
        kInfoValues_[3]->setText(QString::number(bar.Low));
        kInfoValues_[4]->setText(QString::number(bar.Close));
        kInfoValues_[5]->setText(FormatQuoteNumber(1, bar.Volume));
        kInfoValues_[6]->setText(FormatQuoteNumber(1, bar.Amount * 1000));
        kInfoValues_[7]->setText(
            FormatThousands(SafeDivide(bar.Volume * 10000, master_.CirculatingShares, 0), 2) + QLatin1Char('%'));
    }
    const char* prefix[] = {"MA5:", "MA10:", "MA20:", "MA60:"};
    const char* idle[] = {"MA5:00.00", "MA10:00.00", "MA20:00.00", "MA60:00.00"};
    for (int k = 0; k < 4; ++k) {
        const auto& pts = chartK->Series()[static_cast<size_t>(4 + k)].Points;
        const int m = static_cast<int>(averages_[static_cast<size_t>(k)].size());
        const int i = p + m - barsShown_ - 1;
        if (p < barsShown_ && barsShown_ - m < p && i >= 0 && i < static_cast<int>(pts.size()))
            maLabels_[static_cast<size_t>(k)]->setText(QLatin1String(prefix[k]) +
                                                       FormatThousands(pts[static_cast<size_t>(i)].Y, 2));
        else
            maLabels_[static_cast<size_t>(k)]->setText(QString::fromLatin1(idle[k]));
    }
}

void TFrmTrendForm::DrawKGrid(QPainter& p, const TTrendChart& chart, bool price)
{
    const int w = chart.width(), h = chart.height();
    const int left = Near(w * 0.08), right = w - Near(w * 0.02);
    p.setPen(QPen(kDarkRed, 1, Qt::DotLine));
    if (price) {
        const int c = Near(h * 0.03) + 1, e = Near(h * 0.065);
        const double d = h * 0.9 / 4;
        for (int k = 1; k <= 3; ++k)
            p.drawLine(left, c + e + Near(k * d), right, c + e + Near(k * d));
        p.setPen(QPen(kDarkRed, 1));
        p.drawRect(QRect(QPoint(left, c + e), QPoint(right, std::min(h - 1, c + e + Near(4 * d)))));
    } else {
        const int e = Near(h * 0.78 / 3);
        p.drawLine(left, e + 1, right, e + 1);
        p.drawLine(left, 2 * e + 1, right, 2 * e + 1);
        p.setPen(QPen(kDarkRed, 1));
        p.drawRect(QRect(QPoint(left, 1), QPoint(right, Near(h * 0.78) + 1)));
    }
}

// ---- index strip ----------------------------------------------------------------------

void TFrmTrendForm::SubscribeIndexes()
{
    for (int n = 0; n < 3; ++n) {
        TStripIndex& s = strip_[static_cast<size_t>(n)];
        if (s.Subscribed)
            continue;
        try {
            const int r = n == 2 ? HqSubAutoPush(s.Market, s.Code, &idxCallback_)
                                 : HqSubAutoPushEx(s.Market, s.Code, &idxCallback_);
            s.Subscribed = r != -1;
            if (!s.Subscribed)
                continue;
            s.Yesterday = HqQueryYesterdayPrice(s.Market, s.Code) * 1000;
            if (void* reply = HqQueryHisTrend(s.Market, s.Code, 0)) {
                std::lock_guard live(gLiveLock);
                if (gLive.count(this))
                    QCoreApplication::postEvent(this, new TTrendEvent(WM_INDEX_HISTREND, 0, reply, n));
                else
                    HqFreeBuffer(reply);
            }
        } catch (const std::exception& e) {
            WriteDebugLog(QString::fromUtf8(e.what()));
        }
    }
}

void TFrmTrendForm::ShowIndexHisTrend(void* reply, int n)
{
    if (n < 0 || n > 2) {
        if (reply)
            HqFreeBuffer(reply);
        return;
    }
    TStripIndex& s = strip_[static_cast<size_t>(n)];
    THisTrendHQ holder;
    holder.AssignReply(reply, s.Market, s.Code);
    double price = 0, change = 0;
    const double prev = holder.PrevClose() / 1000.0;
    if (holder.GetCount() > 0) {
        const THisTrendPoint last = ReadHisTrendPoint(holder.GetHisTrendItem(holder.GetCount() - 1));
        price = last.Price / 1000.0;
        if (n < 2) {
            if (price == 0)
                price = prev;
            change = price - prev;
        } else {
            change = last.Amount / 1000.0;
            s.Yesterday = holder.PrevClose();
        }
    }
    const double pct = SafeDivide(change * 100 * 1000, s.Yesterday.load(), 0);
    s.Label->setText(s.Caption + QString::number(price, 'f', 2) + QLatin1Char(' ') + QString::number(change, 'f', 2) +
                     QStringLiteral("  ") + QString::number(pct, 'f', 2) + QLatin1Char('%'));
    SetColour(s.Label, ColourBySign(change));
    s.Label->adjustSize();
}

void TFrmTrendForm::ShowIndexPush(TPayloadHQ& rec, bool extended)
{
    double last = 0;
    int n = -1;
    if (extended) {
        auto& ex = static_cast<TAutoPushHQEx&>(rec);
        last = ex.LastPrice() / 1000.0;
        if (ex.Code() == MapIndexCode(QStringLiteral("1"), QStringLiteral("000001")))
            n = 0;
        else if (ex.Code() == MapIndexCode(QStringLiteral("2"), QStringLiteral("399001")))
            n = 1;
    } else {
        auto& rt = static_cast<TAutoPushHQ&>(rec);
        last = rt.LastPrice() / 1000.0;
        if (rt.Code() == MapIndexCode(QStringLiteral("H"), QStringLiteral("HSI")))
            n = 2;
    }
    if (n < 0)
        return;
    TStripIndex& s = strip_[static_cast<size_t>(n)];
    const double y = s.Yesterday.load() / 1000.0;
    const double change = (n == 2 && y == 0) ? 0 : last - y;
    const double pct = SafeDivide(change * 100, y, 0);
    s.Label->setText(s.Caption + QString::number(last, 'f', 2) + QStringLiteral("  ") + QString::number(change, 'f', 2) +
                     QStringLiteral("  ") + QString::number(pct, 'f', 2) + QLatin1Char('%'));
    SetColour(s.Label, ColourBySign(change));
    s.Label->adjustSize();
}

void TFrmTrendForm::timerIndexTimer()
{
    timerIndex->stop();
    // a strip index still unsubscribed is retried by the background task, at most once a second
    const bool missing = std::any_of(strip_.begin(), strip_.end(), [](const TStripIndex& s) { return !s.Subscribed; });
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (missing && isVisible() && now - lastStripTry_ >= 1000 && !stripTaskRunning_.exchange(true)) {
        lastStripTry_ = now;
        try {
            ExecuteInThread(
                [](void* data, const char16_t*) {
                    auto* self = static_cast<TFrmTrendForm*>(data);
                    self->SubscribeIndexes();
                    self->stripTaskRunning_ = false;
                },
                this, QStringLiteral("QueryHisIndData"));
        } catch (const std::exception&) {
            stripTaskRunning_ = false;
        }
    }
    std::unique_ptr<TPushItem> a, b;
    {
        std::lock_guard g(idxQueueLock_);
        if (!idxQueue_.empty()) {
            a = std::move(idxQueue_.front());
            idxQueue_.erase(idxQueue_.begin());
        }
    }
    {
        std::lock_guard g(hkIdxQueueLock_);
        if (!hkIdxQueue_.empty()) {
            b = std::move(hkIdxQueue_.front());
            hkIdxQueue_.erase(hkIdxQueue_.begin());
        }
    }
    if (a)
        ShowIndexPush(*a->Ex, true);
    if (b)
        ShowIndexPush(*b->Plain, false);
    timerIndex->start();
}

void TFrmTrendForm::timerScrollTimer()
{
    int far = 0, middle = 0;
    MarqueeTargets(pnlScroll->width(), far, middle);
    QLabel* a = strip_[0].Label;
    QLabel* b = strip_[1].Label;
    QLabel* c = strip_[2].Label;
    if (a->x() == 1)
        c->move(far, c->y()), b->move(middle, b->y());
    else if (b->x() == 1)
        a->move(far, a->y()), c->move(middle, c->y());
    else if (c->x() == 1)
        b->move(far, b->y()), a->move(middle, a->y());
    for (QLabel* l : {a, b, c})
        l->move(l->x() - 1, l->y());
}

// ---- history and custom list ----------------------------------------------------------

void TFrmTrendForm::AddToHistory(const QString& market, const QString& code, const QString& name, const QString& step)
{
    history_.Add(name, code, market, step);
}

void TFrmTrendForm::HistoryBack()
{
    if (history_.Back()) {
        OpenHistoryEntry();
        ClearValueRows();
    }
}

void TFrmTrendForm::HistoryForward()
{
    if (history_.Forward()) {
        OpenHistoryEntry();
        ClearValueRows();
    }
}

void TFrmTrendForm::OpenHistoryEntry()
{
    const QString e = history_.Current();
    if (e.isEmpty())
        return;
    const QStringList f = TTrendHistory::Decode(e);
    history_.SetSkip();
    setFocus();
    ResSetTrend(f[2], f[1], f[0], QDateTime::currentDateTime(), f[3]);
}

void TFrmTrendForm::LoadHistory()
{
    QString text;
    ReadHqBoxValue(QStringLiteral("现货"), QStringLiteral("HIS"), QString(), text);
    if (!text.isEmpty() || history_.Entries().isEmpty())
        history_.Load(text);
}

void TFrmTrendForm::SaveHistory()
{
    WriteHqBoxValue(QStringLiteral("现货"), QStringLiteral("HIS"), history_.Save());
}

void TFrmTrendForm::LoadCustomList()
{
    QString text;
    ReadHqBoxValue(QStringLiteral("现货"), QStringLiteral("LOL"), QString(), text);
    customList_ = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    while (ts->count() > 0)
        ts->removeTab(0);
    for (const QString& e : customList_)
        ts->addTab(THqBoxList::EntryField(e, 0));
}

void TFrmTrendForm::OpenCustomEntry(int tab)
{
    if (tab < 0 || tab >= customList_.size())
        return;
    try {
        const QString e = customList_.at(tab);
        const QString market = THqBoxList::EntryField(e, 2), code = THqBoxList::EntryField(e, 1);
        TTrendMaster row;
        const bool found = MasterSource() ? MasterSource()(market, code, row) : CacheMaster(market, code, row);
        double step = 0;
        if (found)
            step = TickSource() ? TickSource()(row.StockType, 0, row.ReferencePrice)
                                : CacheTick(row.StockType, 0, row.ReferencePrice);
        if (step <= 0)
            step = market == QLatin1String("H") ? 0.001 : 0.01;
        setFocus();
        ResSetTrend(market, code, THqBoxList::EntryField(e, 0), QDateTime::currentDateTime(), QString::number(step));
        ClearValueRows();
    } catch (const std::exception& ex) {
        DebugInfo(kChannel, QString::fromUtf8(ex.what()), 3);
    }
}

// ---- display modes --------------------------------------------------------------------

void TFrmTrendForm::SetShowMode(int mode)
{
    if (mode == 1)
        ModeShowAll();
    else if (mode == 2)
        ModeHideRight();
    else if (mode == 3)
        ModeHideLeft();
}

void TFrmTrendForm::ModeHideLeft()
{
    TBtn_FS->hide();
    TBtn_KX->hide();
    rememberedLeft_ = leftShown_ ? pnlLeft->width() : rememberedLeft_;
    leftShown_ = false;
    rightShown_ = true;
    const int w = std::max(220, rememberedRight_ > 0 ? rememberedRight_ : pnlRight->width());
    rightWidth_ = w;
    QWidget* target = parentWidget() ? parentWidget() : this;
    target->resize(w, target->height());
    if (target != this)
        resize(w, height());
    LayoutControls();
    rememberedRight_ = pnlRight->width();
}

void TFrmTrendForm::ModeHideRight()
{
    TBtn_FS->show();
    TBtn_KX->show();
    rememberedRight_ = rightShown_ ? pnlRight->width() : rememberedRight_;
    rightShown_ = false;
    leftShown_ = true;
    const int w = std::max(396, rememberedLeft_ > 0 ? rememberedLeft_ : pnlLeft->width());
    QWidget* target = parentWidget() ? parentWidget() : this;
    target->resize(w, target->height());
    if (target != this)
        resize(w, height());
    LayoutControls();
    rememberedLeft_ = pnlLeft->width();
}

void TFrmTrendForm::ModeShowAll()
{
    TBtn_FS->show();
    TBtn_KX->show();
    leftShown_ = rightShown_ = true;
    const int w = std::max(616, rememberedLeft_ + rememberedRight_);
    QWidget* target = parentWidget() ? parentWidget() : this;
    target->resize(w, target->height());
    if (target != this)
        resize(w, height());
    LayoutControls();
    target->update();
}

}  // namespace trendform
