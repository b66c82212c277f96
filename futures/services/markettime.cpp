/*
 * Converts between minutes since midnight and a running one-based index that counts trading
 * minutes across a morning and an afternoon session. The market code selects one of two session
 * tables or none, and inside the sessions the two conversions undo each other. The clock and text
 * routines are built on top of them.
 */
#include "futures/services/markettime.h"

#include <QTime>

namespace futures {

namespace {

struct TSessions {
    int morningBegin, morningEnd, afternoonBegin, afternoonEnd;
};

// Both ends of each session count.
const TSessions* SessionsOf(const QString& Market)
{
    static const TSessions commodity{540, 690, 811, 900};
    static const TSessions index{555, 690, 781, 915};
    if (Market == QLatin1String("3") || Market == QLatin1String("4") || Market == QLatin1String("9"))
        return &commodity;
    if (Market == QLatin1String("7"))
        return &index;
    return nullptr;
}

int MorningCount(const TSessions& s)
{
    return s.morningEnd - s.morningBegin + 1;
}

int LastIndex(const TSessions& s)
{
    // The first table gives 151 morning plus 90 afternoon minutes, 241; the second gives 136 plus
    // 135, 271.
    return MorningCount(s) + s.afternoonEnd - s.afternoonBegin + 1;
}

}  // namespace

int MinuteToIndex(const QString& Market, int Minute)
{
    const TSessions* s = SessionsOf(Market);
    if (!s)
        return 0;
    if (Minute >= s->morningBegin && Minute <= s->morningEnd)
        return Minute - s->morningBegin + 1;
    // With the first table 13:31 is minute 811: 811 - 811 + 1 + 151 = 152, right after 11:30 at
    // 151.
    if (Minute >= s->afternoonBegin && Minute <= s->afternoonEnd)
        return Minute - s->afternoonBegin + 1 + MorningCount(*s);
    return -1;
}

int IndexToMinute(const QString& Market, int Index)
{
    const TSessions* s = SessionsOf(Market);
    if (!s)
        return 0;
    if (Index < 1 || Index > LastIndex(*s))
        return -1;
    if (Index <= MorningCount(*s))
        return s->morningBegin + Index - 1;
    return s->afternoonBegin + Index - 1 - MorningCount(*s);
}

int CurrentMinuteIndex(const QString& Market)
{
    const QTime now = QTime::currentTime();
    return MinuteToIndex(Market, now.hour() * 60 + now.minute());
}

QString IndexToTimeText(const QString& Market, int Index)
{
    // Without the clamp, the -1 of an index out of range would print as "00:-1".
    const int minute = qMax(0, IndexToMinute(Market, Index));
    return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace futures
