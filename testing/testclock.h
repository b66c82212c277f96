#pragma once
// Every test program runs the desk at one trade day and hour, whatever the machine's clock
// says: the back office (in the process or started by it) reads these as its business date
// and the time of day its clock starts at (backoffice/core/businessclock.h). A case about
// another day or hour sets its own. Set before main's first thread, so every child process
// inherits them and runs the same clock.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtGlobal>

#include <algorithm>

namespace testing_support {

// A Wednesday of the demo calendar, mid-afternoon session.
inline constexpr const char* kTestBusinessDate = "20270106";
inline constexpr const char* kTestBusinessTime = "133000";

inline void FixTestBusinessClock()
{
    if (qEnvironmentVariableIsEmpty("TARN_BUSINESS_DATE"))
        qputenv("TARN_BUSINESS_DATE", kTestBusinessDate);
    if (qEnvironmentVariableIsEmpty("TARN_BUSINESS_TIME")) {
        qputenv("TARN_BUSINESS_TIME", kTestBusinessTime);
        // The moment the time was: the program and every process it starts run one clock.
        qputenv("TARN_BUSINESS_TIME_AT", QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
    }
}

// The weekdays the demo seed closes (backoffice/seed/demo/0200_framework.sql).
inline bool SeededHoliday(const QDate& day)
{
    return day == QDate(2027, 5, 3);
}

// The business date the test programs fix, as the back office resolves it (a weekend or a
// seeded holiday runs at the next trade day); the machine's date when nothing fixes it.
inline QDate TestBusinessDate()
{
    QDate day = QDate::fromString(qEnvironmentVariable("TARN_BUSINESS_DATE"), QStringLiteral("yyyyMMdd"));
    if (!day.isValid())
        day = QDate::currentDate();
    while (day.dayOfWeek() > 5 || SeededHoliday(day))
        day = day.addDays(1);
    return day;
}

// The business date with the time of day the test programs fix, as it runs on: what the
// host's clock (GetSystemDateTime) says in a test, as the shell's clock follows the back
// office's.
inline QDateTime TestBusinessNow()
{
    const QTime time = QTime::fromString(qEnvironmentVariable("TARN_BUSINESS_TIME"), QStringLiteral("HHmmss"));
    const qint64 at = qEnvironmentVariable("TARN_BUSINESS_TIME_AT").toLongLong();
    if (!time.isValid() || at <= 0)
        return QDateTime(TestBusinessDate(), QTime::currentTime());
    const qint64 ran = std::max<qint64>(0, QDateTime::currentMSecsSinceEpoch() - at);
    return QDateTime(TestBusinessDate(), time.addMSecs(int(ran % (24LL * 3600 * 1000))));
}

}  // namespace testing_support
