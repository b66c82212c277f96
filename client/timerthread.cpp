/*
 * Runs background work in threads that repeat a tick, sleep, and leave when asked; one subclass
 * runs a given body once instead. The base loop goes through RunTick, which turns an exception
 * into status text queued to the connection panel. The login check posts a re-login event when its
 * refresh fails. The quote keeper takes the cached market list, tests the link of each market
 * class found in it and connects missing ones through a server chosen from the configured lines.
 * Interval, the callbacks and the level-2 settings are read without a lock, so set them before
 * start().
 */
#include "client/timerthread.h"

#include "client/configmanager.h"
#include "client/kwencrypt/kwencrypt.h"
#include "client/shelllog.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "platform/encrypt/cipherkey.h"
#include "quotes/hqinterface.h"
#include "framework/ui/forms/windowmessages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>

#include <mutex>
#include <utility>

// ---- interval threads ------------------------------------------------------------------

TTimerThread::TTimerThread(QObject* parent) : QThread(parent), link_(CurrentTuxedoContext()) { }

TTimerThread::~TTimerThread()
{
    Stop();
    wait();
}

QString TTimerThread::StatusText() const
{
    QMutexLocker lock(&mutex_);
    return status_;
}

void TTimerThread::SetStatusText(const QString& text)
{
    QMutexLocker lock(&mutex_);
    status_ = text;
}

void TTimerThread::Stop()
{
    // run() tests the flag under this same mutex before it sleeps, so the wake-up cannot fall
    // between its test and its wait and get lost.
    QMutexLocker lock(&mutex_);
    requestInterruption();
    wake_.wakeAll();
}

void TTimerThread::Relink(int context)
{
    // Does not wake the thread: the new context is adopted at the top of the next loop. Two calls
    // before that collapse into one, and the later context wins.
    QMutexLocker lock(&mutex_);
    link_ = context;
    relinked_ = true;
}

// StatusText() locks mutex_ itself and the mutex is not recursive, so no caller may hold it here.
void TTimerThread::ShowStatus()
{
    QLabel* panel = StatusPanel.data();
    if (!panel)
        return;
    const QString text = StatusText();
    // The panel is also the context object, so the lambda runs on the panel's thread and is
    // dropped if the panel is destroyed first. The text travels by value.
    QMetaObject::invokeMethod(
        panel, [panel, text] { panel->setText(text); }, Qt::QueuedConnection);
}

void TTimerThread::RunTick()
{
    try {
        Tick();
    } catch (const std::exception& e) {
        // A failing tick ends that tick only.
        SetStatusText(QString::fromUtf8(e.what()));
        ShowStatus();
    }
}

void TTimerThread::run()
{
    // Calls from this thread ride on the session its creator joined; none joined: calls fail as before.
    AdoptTuxedoContext(link_);
    while (!Stopping()) {
        {
            QMutexLocker lock(&mutex_);
            if (std::exchange(relinked_, false))
                AdoptTuxedoContext(link_);
        }
        // Runs without mutex_, so Stop, Relink and StatusText do not block behind a slow tick.
        RunTick();
        QMutexLocker lock(&mutex_);
        // The loop sleeps again after a spurious wake-up and leaves early on a stop request.
        QDeadlineTimer until(Interval);
        while (!isInterruptionRequested() && !until.hasExpired())
            wake_.wait(&mutex_, until);
    }
    // Reached on this thread even if the stop request came before the first tick.
    Finish();
}

// ---- login check -------------------------------------------------------------------------

int LoginCheckIntervalMs(const QString& param)
{
    // Examples: " 30 " gives 30000, "abc" or an empty text gives 60000, "0" and "-5" give 0.
    bool ok = false;
    const int seconds = param.trimmed().toInt(&ok);
    if (!ok)
        return 60 * 1000;
    return seconds <= 0 ? 0 : seconds * 1000;
}

TRefreshStatusTimer::TRefreshStatusTimer(QObject* mainWindow, TSessionRefresh refresh, QObject* parent)
    : TTimerThread(parent), main_(mainWindow), refresh_(std::move(refresh))
{
}

void TRefreshStatusTimer::Tick()
{
    if (!refresh_)
        return;
    QString message;
    // An exception from the refresh goes to RunTick instead, so it shows its text but posts no
    // re-login event.
    if (refresh_(message))
        return;
    // Stopped while the call was under way: the session it failed on is being left on purpose.
    if (Stopping())
        return;
    SetStatusText(message);
    ShowStatus();
    if (QObject* main = main_.data())
        QCoreApplication::postEvent(main, new QEvent(WindowMessageType(shellmsg::ReLogin)));
}

// ---- quote-link keeper -------------------------------------------------------------------

namespace {

// Guards the cached list together with its flag; the two accessors below hand out bare references,
// so hold this lock while using them.
std::mutex& MarketsLock()
{
    static std::mutex m;
    return m;
}

QString& CachedMarkets()
{
    static QString markets;
    return markets;
}

bool& MarketsCached()
{
    // Kept apart from the text because an empty market list is a valid cached result.
    static bool cached = false;
    return cached;
}

QString Field(const QString& line, int index)
{
    // Counts from 0: for "a|b|c" index 1 gives "b". An index past the last field gives an empty
    // text.
    return line.section(QLatin1Char('|'), index, index);
}

// The profile's boolean text: true/false in any case, numbers by not being 0, anything else false.
bool BoolText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // So "TRUE", "2" and "-1" are true, while "0", "yes" and an empty text are false.
    return ok && n != 0;
}

int PortNumber(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok ? port : 0;
}

QString DefaultCompanyMarkets()
{
    const TConfigManager* cfg = ConfigManager();
    // Without a configuration the number is empty, fails the check below and raises too.
    const QString no = cfg ? cfg->CompanyNo : QString();
    bool ok = false;
    no.trimmed().toInt(&ok);
    if (!ok)
        throw KwError(QStringLiteral("\"") + no + QStringLiteral("\"不是有效的整数"));
    return GetCompanyMarketList();
}

}  // namespace

void ForgetCompanyMarkets()
{
    // Text and flag change under one lock, so Markets() never sees one without the other; its next
    // call reads the list again.
    std::lock_guard lock(MarketsLock());
    CachedMarkets().clear();
    MarketsCached() = false;
}

QStringList LoadHqServerList(const QString& path)
{
    const IniFile ini(path);
    QStringList lines;
    for (const QString& section : ini.sections()) {
        if (section.toLower() == QLatin1String("servertype"))
            continue;
        QStringList fields{section};
        // The key order fixes the field numbers used with Field(): 1 ip, 2 port, 3 sort, 4
        // default, 5 level, with the section name at 0.
        for (const char* key : {"ip", "port", "sort", "default", "level"})
            fields << ini.readString(section, QLatin1String(key));
        lines << fields.join(QLatin1Char('|'));
    }
    return lines;
}

THqTimer::THqTimer(QStringList servers, QObject* mainWindow, QObject* parent)
    : TTimerThread(parent), servers_(std::move(servers)), main_(mainWindow), window_(mainWindow)
{
    Interval = 5000;
    CheckConnect = [](const QString& market) { return HqCheckConnect(market); };
    Connect = [](std::uint8_t channel, const QString& host, int port, const QString& user, const QString& password,
                 void* window, bool flag,
                 int level) { return HqConnect(channel, host, port, user, password, window, flag, level); };
    Disconnect = [](std::uint8_t channel) { HqDisconnect(channel); };
    CompanyMarkets = DefaultCompanyMarkets;
    Log = [](const QString& text) { WriteNamedLog(QStringLiteral("THqTimer"), 3, text); };
    // Captures this, so a copy of the callback must not outlive the keeper.
    LoadLevel2 = [this] { ReadLevel2Row(); };
}

void THqTimer::ReadLevel2Row()
{
    const QString op = PlainOperatorNo();
    if (op.isEmpty())
        return;
    TKwDataSet q;
    q.SetSyncReq(true);
    // The back office answers the row of the operator the connection speaks for.
    q.SetQueryName(QStringLiteral("OperatorLevel2"));
    q.Open();
    if (q.IsEmpty())
        return;
    UseLevel2 = q.FieldByName(QStringLiteral("C_USE_LEVEL2")).AsString().trimmed() == QLatin1String("1");
    Level2Account = q.FieldByName(QStringLiteral("VC_LEVEL2_ACCOUNT")).AsString().trimmed();
    const QString stored = q.FieldByName(QStringLiteral("VC_LEVEL2_PWD")).AsString().trimmed();
    // Emptied before the early return, so a row without a stored password cannot leave an earlier
    // one in place.
    Level2Password.clear();
    if (stored.isEmpty())
        return;
    // The stored password is the station cipher's text; it is opened only for the connect.
    try {
        kwDecryptEx(3, LoadCipherSettings().PasswordKey, stored, Level2Password, 2);
    } catch (const KwError& e) {
        // With the flag off, KeepMarket falls back to the level-1 connect without an account.
        UseLevel2 = false;
        Log(QStringLiteral("level2密码无法解密,不使用level2行情: ") + e.message());
    }
}

// Returns a reference so that choosing and rotating can move the index of one class without
// touching the others. Any sort other than "hk" and "future" lands on hs_.
int& THqTimer::IndexOf(const QString& sort)
{
    if (sort == QLatin1String("hk"))
        return hk_;
    if (sort == QLatin1String("future"))
        return future_;
    return hs_;
}

int THqTimer::ChosenIndex(const QString& sort) const
{
    return const_cast<THqTimer*>(this)->IndexOf(sort);
}

bool THqTimer::ChooseServer(const QString& sort)
{
    if (servers_.isEmpty())
        return false;
    int& index = IndexOf(sort);
    // -1 means nothing chosen yet. The scan does not stop at a match, so the last default line
    // wins: defaults at 1 and 3 give 3. Without a default line the index stays -1 and the call
    // returns false.
    if (index == -1) {
        for (int i = 0; i < servers_.size(); ++i)
            if (Field(servers_[i], 3) == sort && BoolText(Field(servers_[i], 4)))
                index = i;
    }
    if (index < 0 || index >= servers_.size())
        return false;
    const QString& line = servers_[index];
    // A rotation that found no further line of the class leaves no server of it.
    if (Field(line, 3) != sort)
        return false;
    // These three fields are shared by all classes and hold the last successful choice, so use
    // them before choosing for another class.
    address_ = Field(line, 1);
    port_ = Field(line, 2);
    level_ = Field(line, 5);
    return true;
}

void THqTimer::RotateServer(const QString& sort)
{
    int& index = IndexOf(sort);
    // Example with five lines: from index 4 the next is 5, which wraps to 0. If "hs" lines sit at
    // 0 and 2, rotating from 0 starts at 1 and settles on 2.
    int next = index + 1;
    if (next >= servers_.size())
        next = 0;
    index = next;
    for (int i = next; i < servers_.size(); ++i)
        if (Field(servers_[i], 3) == sort) {
            index = i;
            return;
        }
}

QString THqTimer::NotConnected() const
{
    QMutexLocker lock(&textMutex_);
    return notConnected_;
}

// Leaves a live link alone and otherwise makes one connect attempt per tick. A class without a
// usable server only adds its name to the missing list.
void THqTimer::KeepMarket(std::uint8_t channel, const QString& market, const QString& sort, const QString& name,
                          QStringList& missing)
{
    // The stop test is repeated for each market, so a stop request during one connect keeps the
    // following ones from starting.
    if (Stopping() || CheckConnect(market))
        return;
    Log(QStringLiteral("检测到市场") + market + QStringLiteral("没有连接"));
    if (!ChooseServer(sort)) {
        missing << name;
        return;
    }
    // window_ is the same object as an untracked pointer; main_ turns null when the window is
    // destroyed, so it is tested before window_ is passed on.
    if (!main_)
        return;
    TConfigManager* cfg = ConfigManager();
    try {
        const int port = PortNumber(port_);
        // Level 2 needs all three: channel 0, the operator's flag and a server line marked
        // "level2". Otherwise the connect goes out with empty credentials at level 1.
        if (channel == 0 && UseLevel2 && level_ == QLatin1String("level2")) {
            if (cfg)
                cfg->HQlvl = 2;
            Log(QStringLiteral("市场1-level2开始连接"));
            const int r = Connect(channel, address_, port, Level2Account, Level2Password, window_, true, 2);
            Log(r < 0 ? QStringLiteral("市场1-level2连接失败") : QStringLiteral("市场1-level2连接成功"));
        } else {
            Log(QStringLiteral("市场") + market + QStringLiteral("开始连接"));
            if (channel == 0 && cfg)
                cfg->HQlvl = 1;
            // A negative result is only logged and the next attempt uses the same line; only an
            // exception moves on to another server.
            const int r = Connect(channel, address_, port, QString(), QString(), window_, true, 1);
            Log(QStringLiteral("市场") + market + (r < 0 ? QStringLiteral("连接失败") : QStringLiteral("连接成功")));
            if (channel == 2)
                WriteDebugLog(QStringLiteral("[tarnclient][MainForm]") +
                              QStringLiteral("TMarketType:...IP:%1...Port:%2...").arg(address_, port_));
        }
    } catch (const std::exception&) {
        if (QObject* main = main_.data())
            QCoreApplication::postEvent(main, new TQuoteLinkEvent(4));
        RotateServer(sort);
    }
}

QString THqTimer::Markets()
{
    // Held across the read, so a second caller waits and then finds the cached list.
    // CompanyMarkets must therefore not call ForgetCompanyMarkets(). If it raises, the flag stays
    // false and the next call tries again.
    std::lock_guard lock(MarketsLock());
    if (!MarketsCached()) {
        CachedMarkets() = CompanyMarkets();
        MarketsCached() = true;
    }
    return CachedMarkets();
}

void THqTimer::Tick()
{
    const QString markets = Markets();
    {
        QMutexLocker lock(&textMutex_);
        notConnected_.clear();
    }
    // Collected locally, so NotConnected() never has to wait for a connect to finish.
    QStringList missing;
    const auto has = [&markets](std::initializer_list<const char*> any) {
        for (const char* m : any)
            if (markets.contains(QLatin1String(m)))
                return true;
        return false;
    };
    // One matching character is enough: a list of "13" serves channels 0 and 2. The comparison is
    // case-sensitive, hence both forms of h below.
    if (has({"1", "2"}))
        KeepMarket(0, QStringLiteral("1"), QStringLiteral("hs"), QStringLiteral("沪深行情"), missing);
    if (has({"h", "H"}))
        KeepMarket(1, QStringLiteral("H"), QStringLiteral("hk"), QStringLiteral("港股行情"), missing);
    if (has({"3", "4", "7", "9"}))
        KeepMarket(2, QStringLiteral("7"), QStringLiteral("future"), QStringLiteral("期货行情"), missing);
    QMutexLocker lock(&textMutex_);
    notConnected_ = missing.isEmpty() ? QString() : missing.join(QStringLiteral("、")) + QStringLiteral("未连接");
}

void THqTimer::DisconnectAll()
{
    for (std::uint8_t channel : {0, 1, 2}) {
        // Caught per channel, so a failure on one does not keep the others from being taken down.
        try {
            Disconnect(channel);
        } catch (const std::exception&) {
            // no quote library: no link to take down
        }
    }
}

void THqTimer::Finish()
{
    DisconnectAll();
}

void THqTimer::Shutdown()
{
    // Asked to stop first, so that a connect cut short below is not followed by one for the next
    // market.
    Stop();
    // A connect under way gives up when its link is taken down.
    if (isRunning())
        DisconnectAll();
}

// ---- start-up loader ---------------------------------------------------------------------

TLoadDataThread::TLoadDataThread(std::function<void()> body, QObject* parent) : TTimerThread(parent), body_(std::move(body))
{
}

// Replaces the base loop: no tick, no Finish() and no adopted middleware context. Stop() merely
// raises the interruption flag, which this function does not look at.
void TLoadDataThread::run()
{
    try {
        body_();
    } catch (const std::exception& e) {
        SetStatusText(QString::fromUtf8(e.what()));
        ShowStatus();
    }
}
