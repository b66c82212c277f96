// The back office's business date: the day the desk runs at is a trade day of its calendar,
// whatever day it is started on, and every clock of the back office reads it: sysdate, the
// seed's 'now', sf_init_date of a new database and the services' today.

#include "backoffice/core/backoffice.h"
#include "backoffice/services/services.h"
#include "backoffice/core/businessclock.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/gate/dialectfunctions.h"

#include <gtest/gtest.h>

namespace {

struct DayCase {
    const char* given;
    int business, previous, next;
    const char* why;
};

const DayCase kDays[] = {
    {"20270106", 20270106, 20270105, 20270107, "a trading Wednesday runs at itself"},
    {"20270102", 20270104, 20270101, 20270105, "a Saturday runs at the Monday after"},
    {"20270103", 20270104, 20270101, 20270105, "a Sunday too"},
    {"20270503", 20270504, 20270430, 20270505, "the calendar's weekday holiday runs at the day after"},
    {"20261231", 20261231, 20261230, 20270101, "the last trading day of a year"},
    {"20270101", 20270101, 20261231, 20270104, "the first of the next, before a weekend"},
};

class BusinessDay : public ::testing::TestWithParam<DayCase> {
protected:
    // The clock is the process's: the next suite finds it as the environment sets it.
    void TearDown() override
    {
        SetBusinessClock(BusinessClockFromEnvironment());
        SetTradeCalendar({});
    }
};

TEST_P(BusinessDay, EveryClockOfTheBackOfficeReadsIt)
{
    const DayCase& c = GetParam();
    SCOPED_TRACE(c.why);
    BackOfficeOptions o;
    o.listenPort = 0;
    o.echoJournal = false;
    ASSERT_TRUE(o.clock.setDay(QString::fromLatin1(c.given)));
    ASSERT_TRUE(o.clock.setTime(QStringLiteral("133000")));
    o.clock.timeAtMs = 0;
    o.parts = ServiceParts();
    BackOffice office(o);
    office.start();
    Database& db = office.database();

    EXPECT_EQ(BusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt(), c.business);
    EXPECT_EQ(servicekit::Today(), c.business);
    EXPECT_EQ(db.scalar(QStringLiteral("select to_char(sysdate(), 'yyyymmdd')")).toInt(), c.business);
    EXPECT_EQ(db.scalar(QStringLiteral("select cast(strftime('%Y%m%d', 'now', 'localtime') as integer)")).toInt(),
              c.business);
    // The new database was seeded at the business date: its own date and calendar around it.
    EXPECT_EQ(db.scalar(QStringLiteral("select sf_init_date()")).toInt(), c.business);
    EXPECT_EQ(db.scalar(QStringLiteral("select c_trade_date from TTradeDate where l_date = ?1"), {c.business}).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(db.scalar(QStringLiteral("select max(l_date) from TTradeDate where c_trade_date = '1' and l_date < ?1"),
                        {c.business})
                  .toInt(),
              c.previous);
    EXPECT_EQ(db.scalar(QStringLiteral("select min(l_date) from TTradeDate where c_trade_date = '1' and l_date > ?1"),
                        {c.business})
                  .toInt(),
              c.next);
    // The time of day starts where it was set and runs on.
    const int time = db.scalar(QStringLiteral("select sf_get_inttime()")).toInt();
    EXPECT_GE(time, 133000);
    EXPECT_LT(time, 140000);
    office.stop();
}

INSTANTIATE_TEST_SUITE_P(Days, BusinessDay, ::testing::ValuesIn(kDays));

TEST(BusinessClockSetting, ReadsWhatTheOptionsAndTheEnvironmentGive)
{
    struct Case {
        const char* day;
        bool ok;
        QDate expected;
    };
    const Case days[] = {{"20270106", true, QDate(2027, 1, 6)},
                         {"live", true, {}},
                         {"", true, {}},
                         {"20270230", false, {}},
                         {"2027-01-06", false, {}},
                         {"2027010", false, {}}};
    for (const Case& c : days) {
        BusinessClockSetting s;
        EXPECT_EQ(s.setDay(QString::fromLatin1(c.day)), c.ok) << c.day;
        if (c.ok) {
            EXPECT_EQ(s.day, c.expected) << c.day;
        }
    }
    BusinessClockSetting s;
    EXPECT_TRUE(s.setTime(QStringLiteral("093000")));
    EXPECT_EQ(s.time, QTime(9, 30));
    EXPECT_FALSE(s.setTime(QStringLiteral("250000")));
    EXPECT_FALSE(s.setTime(QStringLiteral("9:30")));
}

TEST(TradeCalendarRule, ClosedDaysOutsideTheCalendarAreTheWeekends)
{
    TradeCalendar c;
    c.first = 20270101;
    c.last = 20270131;
    c.closed = {20270102, 20270103, 20270104};  // a long weekend
    EXPECT_EQ(c.openFrom(QDate(2027, 1, 2)), QDate(2027, 1, 5));
    EXPECT_EQ(c.openFrom(QDate(2027, 1, 5)), QDate(2027, 1, 5));
    // After the calendar's last day only weekends close.
    EXPECT_EQ(c.openFrom(QDate(2027, 2, 6)), QDate(2027, 2, 8));
    EXPECT_TRUE(c.isOpen(QDate(2027, 2, 9)));
}

}  // namespace
