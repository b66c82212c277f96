#pragma once
// The back office's clock: the business date and the time of day that sysdate, sf_init_date's
// fallback, every service's "today", the seed and SQLite's own 'now' read, on every
// connection of the process. A business date is always a trade day: a day the calendar has
// closed (a weekend, a holiday) runs at the next trade day after it, as a desk started on a
// Saturday runs at Monday's business.
//
// The day the clock starts from is the machine's (live) or one given (fixed); the time of day
// is the machine's (live) or starts at one given and runs on from there. Tests fix both
// through TARN_BUSINESS_DATE (yyyymmdd) and TARN_BUSINESS_TIME (hhmmss), which the back
// office program's --date and --time default to (testing/testclock.h sets them).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <set>

class Database;

struct BusinessClockSetting {
    QDate day;   // invalid: the machine's date
    QTime time;  // invalid: the machine's time of day; else the clock starts there and runs
    // When the clock was at time (ms since the epoch on the machine's clock); 0: when the
    // setting is made. Processes that share it (a test, its back office program, its desk)
    // share one clock.
    qint64 timeAtMs = 0;

    // "live" or empty for the machine's; false for a text that is neither nor a date/time.
    bool setDay(const QString& yyyymmdd);
    bool setTime(const QString& hhmmss);
};

// The setting the environment gives (TARN_BUSINESS_DATE, TARN_BUSINESS_TIME and the moment
// of that time, TARN_BUSINESS_TIME_AT); what it cannot read stays live.
BusinessClockSetting BusinessClockFromEnvironment();

// The calendar's closed days between its first and last day (yyyymmdd); outside them a
// weekend is closed and every weekday open.
struct TradeCalendar {
    int first = 0, last = 0;
    std::set<int> closed;
    bool isOpen(const QDate& day) const;
    // day itself when open, else the first open day after it.
    QDate openFrom(const QDate& day) const;
};
// The general calendar (TTradeDate) of a database; empty when it has none.
TradeCalendar ReadTradeCalendar(Database& db);

// Any thread. Setting the clock anchors a given time of day at the moment of the call.
void SetBusinessClock(const BusinessClockSetting& setting);
void SetTradeCalendar(TradeCalendar calendar);
BusinessClockSetting BusinessClock();
// The business date and time, local.
QDateTime BusinessNow();
QDate BusinessDate();

// Makes the business clock SQLite's 'now' for every connection opened after the call (once a
// process; later calls do nothing).
void UseBusinessClockForSqlite();
