// The trading-minute table of the futures markets and the recent-trade window.
#include "futures/services/limitarraystack.h"
#include "futures/services/markettime.h"

#include <gtest/gtest.h>

namespace {

using namespace futures;

int At(int h, int m)
{
    return h * 60 + m;
}

TEST(MarketTime, SessionEndsAreIncluded)
{
    struct Case {
        const char* market;
        int minute;
        int index;
    };
    // In the first table 13:31 follows 11:30 directly, 152 after 151, so 13:30 still belongs to
    // the gap. Market 7 has 136 morning minutes, which puts 13:01 at 137.
    const Case cases[] = {
        {"3", At(9, 0), 1},     {"3", At(11, 30), 151}, {"3", At(11, 31), -1}, {"3", At(13, 30), -1}, {"3", At(13, 31), 152},
        {"4", At(15, 0), 241},  {"9", At(15, 1), -1},   {"7", At(9, 14), -1},  {"7", At(9, 15), 1},   {"7", At(13, 1), 137},
        {"7", At(15, 15), 271}, {"7", At(15, 16), -1},  {"1", At(10, 0), 0},   {"", At(10, 0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MinuteToIndex(QLatin1String(c.market), c.minute), c.index) << c.market << " " << c.minute;
        // Only a positive index names a minute, so only those rows are converted back.
        if (c.index > 0) {
            EXPECT_EQ(IndexToMinute(QLatin1String(c.market), c.index), c.minute) << c.market << " " << c.index;
        }
    }
}

TEST(MarketTime, IndexTexts)
{
    EXPECT_EQ(IndexToTimeText("9", 152), "13:31");
    EXPECT_EQ(IndexToTimeText("7", 1), "09:15");
    EXPECT_EQ(IndexToTimeText("7", 0), "00:00");
    EXPECT_EQ(IndexToTimeText("3", 242), "00:00");
    EXPECT_EQ(IndexToMinute("3", 242), -1);
    EXPECT_EQ(IndexToTimeText("1", 5), "00:00");
}

TEST(LimitArrayStack, FirstTradePrimesAndFlatVolumeIsIgnored)
{
    TLimitArrayStack s(4);
    s.Add(10, 100, 50, 3500);
    EXPECT_EQ(s.Count(), 0);
    s.Add(11, 100, 50, 3501);
    EXPECT_EQ(s.Count(), 0);
    // Volumes are running totals: 105 - 100 gives a trade of 5, and the interest moves by 48 - 50
    // = -2.
    s.Add(12, 105, 48, 3502);
    ASSERT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Get(0)->Time, 12);
    EXPECT_EQ(s.Get(0)->Volume, 5);
    EXPECT_EQ(s.Get(0)->InterestDiff, -2);
    EXPECT_EQ(s.Get(0)->Interest, 48.0);
    EXPECT_EQ(s.Get(1), nullptr);
    s.Add(13, 110, 48, 0);  // no price: ignored, the previous trade stays
    s.Add(14, 111, 49, 3503);
    ASSERT_EQ(s.Count(), 2);
    // The ignored call must not move the baseline: 111 - 105 gives 6, where 111 - 110 would give
    // 1.
    EXPECT_EQ(s.Get(0)->Volume, 6);
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    // Clear drops the baseline too, so this call only sets a new one.
    s.Add(15, 200, 10, 1);
    EXPECT_EQ(s.Count(), 0);
}

TEST(LimitArrayStack, KeepsTheNewestUpToItsCapacity)
{
    struct Case {
        int capacity, kept;
    };
    // Capacities below 1 are raised to 1, and 30 is cut to 10, which still holds the six trades
    // added.
    for (const Case c : {Case{4, 4}, Case{0, 1}, Case{-3, 1}, Case{30, 6}}) {
        TLimitArrayStack s(c.capacity);
        // Primes the stack, so that the six calls of the loop each count as a trade.
        s.Add(0, 0, 0, 1);
        for (int i = 1; i <= 6; ++i)
            s.Add(i, i * 10, 0, 100 + i);
        ASSERT_EQ(s.Count(), c.kept) << c.capacity;
        for (int i = 0; i < c.kept; ++i)
            EXPECT_EQ(s.Get(i)->Time, 6 - i) << c.capacity;
    }
    EXPECT_EQ(TLimitArrayStack(30).Capacity(), 10);
}

}  // namespace
