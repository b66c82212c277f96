#include "backoffice/core/businessclock.h"

#include "backoffice/core/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

int IntDate(const QDate& d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

struct ClockState {
    std::mutex mutex;
    bool set = false;
    BusinessClockSetting setting;
    std::chrono::steady_clock::time_point anchor;  // when setting.time was the time of day
    TradeCalendar calendar;
};

ClockState& State()
{
    static ClockState s;
    return s;
}

// Until someone sets it, the clock is the environment's, anchored at its first reading.
void EnsureSet(ClockState& s)
{
    if (s.set)
        return;
    s.setting = BusinessClockFromEnvironment();
    s.anchor = std::chrono::steady_clock::now();
    s.set = true;
}

}  // namespace

bool BusinessClockSetting::setDay(const QString& yyyymmdd)
{
    const QString t = yyyymmdd.trimmed();
    if (t.isEmpty() || t == QLatin1String("live")) {
        day = {};
        return true;
    }
    const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    if (t.size() != 8 || !d.isValid())
        return false;
    day = d;
    return true;
}

bool BusinessClockSetting::setTime(const QString& hhmmss)
{
    const QString t = hhmmss.trimmed();
    if (t.isEmpty() || t == QLatin1String("live")) {
        time = {};
        return true;
    }
    const QTime v = QTime::fromString(t, QStringLiteral("HHmmss"));
    if (t.size() != 6 || !v.isValid())
        return false;
    time = v;
    return true;
}

BusinessClockSetting BusinessClockFromEnvironment()
{
    BusinessClockSetting s;
    if (!s.setDay(qEnvironmentVariable("TARN_BUSINESS_DATE")))
        s.day = {};
    if (!s.setTime(qEnvironmentVariable("TARN_BUSINESS_TIME")))
        s.time = {};
    s.timeAtMs = qEnvironmentVariable("TARN_BUSINESS_TIME_AT").toLongLong();
    return s;
}

bool TradeCalendar::isOpen(const QDate& day) const
{
    const int d = IntDate(day);
    if (first > 0 && d >= first && d <= last)
        return closed.count(d) == 0;
    return day.dayOfWeek() <= 5;
}

QDate TradeCalendar::openFrom(const QDate& day) const
{
    QDate d = day;
    // A calendar closes no more than a few weeks on end; a year bounds a broken one.
    for (int i = 0; i < 366 && !isOpen(d); ++i)
        d = d.addDays(1);
    return isOpen(d) ? d : day;
}

TradeCalendar ReadTradeCalendar(Database& db)
{
    TradeCalendar c;
    auto guard = db.lock();
    if (!db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = 'ttradedate'"))
             .isValid())
        return c;
    Statement range = db.prepare(QStringLiteral("SELECT min(l_date), max(l_date) FROM TTradeDate"));
    if (!range.step() || range.isNull(0))
        return c;
    c.first = int(range.integer(0));
    c.last = int(range.integer(1));
    Statement s = db.prepare(QStringLiteral("SELECT l_date FROM TTradeDate WHERE c_trade_date <> '1'"));
    while (s.step())
        c.closed.insert(int(s.integer(0)));
    return c;
}

void SetBusinessClock(const BusinessClockSetting& setting)
{
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.setting = setting;
    s.anchor = std::chrono::steady_clock::now();
    s.set = true;
}

void SetTradeCalendar(TradeCalendar calendar)
{
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.calendar = std::move(calendar);
}

BusinessClockSetting BusinessClock()
{
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    EnsureSet(s);
    return s.setting;
}

QDateTime BusinessNow()
{
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    EnsureSet(s);
    const QDateTime machine = QDateTime::currentDateTime();
    QTime time = machine.time();
    if (s.setting.time.isValid()) {
        const qint64 ran =
            s.setting.timeAtMs > 0
                ? std::max<qint64>(0, machine.toMSecsSinceEpoch() - s.setting.timeAtMs)
                : std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s.anchor).count();
        time = s.setting.time.addMSecs(int(ran % (24LL * 3600 * 1000)));
    }
    const QDate day = s.setting.day.isValid() ? s.setting.day : machine.date();
    return QDateTime(s.calendar.openFrom(day), time);
}

QDate BusinessDate()
{
    return BusinessNow().date();
}

namespace {

// SQLite's Julian day in milliseconds of the Unix epoch.
constexpr sqlite3_int64 kUnixEpochJulianMs = 24405875LL * 8640000LL;

int BusinessTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    *now = kUnixEpochJulianMs + BusinessNow().toMSecsSinceEpoch();
    return SQLITE_OK;
}

int BusinessTime(sqlite3_vfs*, double* now)
{
    *now = double(kUnixEpochJulianMs + BusinessNow().toMSecsSinceEpoch()) / 86400000.0;
    return SQLITE_OK;
}

}  // namespace

void UseBusinessClockForSqlite()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        if (!base)
            return;
        // The machine's file system with the back office's clock: every method but the two
        // clocks is the default one's, with its own data.
        static sqlite3_vfs vfs = *base;
        vfs.zName = "tarn-business-clock";
        vfs.xCurrentTime = BusinessTime;
        if (vfs.iVersion >= 2)
            vfs.xCurrentTimeInt64 = BusinessTimeInt64;
        sqlite3_vfs_register(&vfs, 1);
    });
}
