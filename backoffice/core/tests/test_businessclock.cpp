// The back office's business date: the day the desk runs at is a trade day of its calendar,
// whatever day it is started on, and every clock of the back office reads it: sysdate, the
// seed's 'now', sf_init_date of a new database and the services' today.

#include "backoffice/core/backoffice.h"
#include "backoffice/services/services.h"
#include "backoffice/core/businessclock.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/gate/dialectfunctions.h"
#include "testing/testclock.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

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
    {
        // The test programs' own reading of the fixed day agrees with the back office's.
        const QByteArray fixed = qgetenv("TARN_BUSINESS_DATE");
        qputenv("TARN_BUSINESS_DATE", c.given);
        EXPECT_EQ(testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt(), c.business);
        qputenv("TARN_BUSINESS_DATE", fixed);
    }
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

// A kept demo database (run.sh keeps build/run/backoffice.db) made on one day and started on
// another: a later day moves its system day on, so the desk's date (sf_init_date, which
// GetSystemDate reads) is sysdate's; an earlier one leaves the kept day.
class KeptDatabase : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetBusinessClock(BusinessClockFromEnvironment());
        SetTradeCalendar({});
    }
    static void Start(BackOffice*& office, std::unique_ptr<BackOffice>& holder, const QString& file, const char* day)
    {
        BackOfficeOptions o;
        o.listenPort = 0;
        o.echoJournal = false;
        o.databasePath = file;
        ASSERT_TRUE(o.clock.setDay(QString::fromLatin1(day)));
        o.parts = ServiceParts();
        holder = std::make_unique<BackOffice>(o);
        holder->start();
        office = holder.get();
    }
};

TEST_F(KeptDatabase, StartedOnALaterDayItRunsAtThatDay)
{
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("made.db"));
    {
        BackOffice* office = nullptr;
        std::unique_ptr<BackOffice> holder;
        Start(office, holder, made, "20270106");
        ASSERT_TRUE(office);
        // Whole in its file, to be copied.
        office->database().exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
        office->stop();
    }
    const struct {
        const char* startedOn;
        int initDate, sysdate;
        const char* why;
    } cases[] = {
        {"20270106", 20270106, 20270106, "the day it was made"},
        {"20270107", 20270107, 20270107, "the next day"},
        {"20270109", 20270111, 20270111, "a Saturday: the Monday after"},
        {"20270503", 20270504, 20270504, "the seeded holiday: the day after"},
        {"20270105", 20270106, 20270105, "an earlier day keeps the kept one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QString kept = dir.filePath(QString::fromLatin1(c.startedOn) + QStringLiteral(".db"));
        ASSERT_TRUE(QFile::copy(made, kept));
        BackOffice* office = nullptr;
        std::unique_ptr<BackOffice> holder;
        Start(office, holder, kept, c.startedOn);
        ASSERT_TRUE(office);
        Database& db = office->database();
        EXPECT_EQ(db.scalar(QStringLiteral("select sf_init_date()")).toInt(), c.initDate);
        EXPECT_EQ(db.scalar(QStringLiteral("select to_char(sysdate(), 'yyyymmdd')")).toInt(), c.sysdate);
        office->stop();
    }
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
