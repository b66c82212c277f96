// What the trend window computes: minutes and pushes, time mapping, number texts, the
// K-line zoom and averages, the history and the strip's positions.

#include "quotes/trendform/trenddata.h"

#include "testing/testing.h"

#include <gtest/gtest.h>

namespace {

// The points are given as the feed sends them, the price in thousandths and the volume as a
// running total. r is the expected half range around prevClose; prices and volumes hold one
// expected value per minute.
struct MinuteCase {
    const char* name;
    std::vector<THisTrendPoint> points;
    int kind;
    double prevClose, step;
    double r;
    std::vector<double> prices, volumes;
};

class MinuteBuild : public ::testing::TestWithParam<MinuteCase> { };

// The half range is the largest deviation from the previous close plus one step, but not less than
// four steps. From 10 to 10.5 at a step of 0.01 it is 0.5 + 0.01 = 0.51; the index case has 1 + 1
// = 2, less than 4 × 1, and gets 4. A stock's minute volume is the growth of the total divided by
// 100, (300 - 100) / 100 = 2, while the index and Hong Kong keep the plain difference.
TEST_P(MinuteBuild, PricesVolumesAndRange)
{
    const MinuteCase& c = GetParam();
    std::vector<TPTrendData> list;
    const TMinuteScale s = BuildMinuteList(c.points, c.kind, c.prevClose, c.step, QLatin1Char('1'), list);
    EXPECT_NEAR(s.R, c.r, 1e-9);
    // Must end the test on a mismatch, since the loop indexes the expected values by the size of
    // the list.
    ASSERT_EQ(list.size(), c.prices.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_NEAR(list[i].Price, c.prices[i], 1e-9) << i;
        EXPECT_NEAR(list[i].MinuteVolume, c.volumes[i], 1e-9) << i;
    }
}

// A minute without a price is not plotted at zero. As the first minute it takes the previous close
// with volume 0; later it repeats the minute before it, so zeros after 10.1 with volume 2 give
// 10.1 and 2 again.
INSTANTIATE_TEST_SUITE_P(
    Table, MinuteBuild,
    ::testing::Values(
        MinuteCase{"AllAtCloseGivesFourSteps",
                   {{10000, 100, 1000}, {10000, 300, 3000}},
                   hskStock,
                   10,
                   0.01,
                   0.04,
                   {10, 10},
                   {1, 2}},
        MinuteCase{
            "DeviationPlusStep", {{10000, 100, 1000}, {10500, 300, 3100}}, hskStock, 10, 0.01, 0.51, {10, 10.5}, {1, 2}},
        MinuteCase{"FirstZeroStartsAtClose", {{0, 0, 0}, {10100, 200, 2020}}, hskStock, 10, 0.01, 0.11, {10, 10.1}, {0, 2}},
        MinuteCase{"LaterZeroRepeats", {{10100, 200, 2020}, {0, 0, 0}}, hskStock, 10, 0.01, 0.11, {10.1, 10.1}, {2, 2}},
        MinuteCase{"IndexDividesByOne", {{3000000, 50, 1}, {3001000, 80, 1}}, hskIndex, 3000, 1, 4, {3000, 3001}, {50, 30}},
        MinuteCase{"HongKongWithoutDivisor",
                   {{368400, 1000, 1}, {368600, 2500, 1}},
                   hskHKStock,
                   368.4,
                   0.2,
                   0.8,
                   {368.4, 368.6},
                   {1000, 1500}}),
    testing_support::ByName());

TEST(MinutePush, SameMinuteReplacesEarlierIgnoredLaterAppends)
{
    std::vector<TPTrendData> list{{10, 10, 1, 100, "09:30"}, {10.1, 10, 2, 300, "09:31"}};
    TPTrendData same{10.2, 10, 0, 500, "09:31"};
    EXPECT_EQ(MergePushPoint(list, same, 100, false), TPushMerge::Replaced);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_DOUBLE_EQ(list[1].MinuteVolume, 4);  // (500 - 100) / 100: from the point before
    EXPECT_DOUBLE_EQ(list[1].Price, 10.2);

    TPTrendData earlier{11, 10, 0, 900, "09:30"};
    EXPECT_EQ(MergePushPoint(list, earlier, 100, false), TPushMerge::Ignored);
    EXPECT_DOUBLE_EQ(list[0].Price, 10);

    // Also proves that the replaced point took over the total of its push: (800 - 500) / 100 = 3,
    // while the former total of 300 would give 5.
    TPTrendData later{10.3, 10, 0, 800, "09:32"};
    EXPECT_EQ(MergePushPoint(list, later, 100, false), TPushMerge::Appended);
    EXPECT_DOUBLE_EQ(list.back().MinuteVolume, 3);

    std::vector<TPTrendData> empty;
    EXPECT_EQ(MergePushPoint(empty, later, 0, true), TPushMerge::Ignored);  // Hong Kong leaves it
    // With no point before it the whole total belongs to this minute: 800 / 100 = 8.
    EXPECT_EQ(MergePushPoint(empty, later, 100, false), TPushMerge::Appended);
    EXPECT_DOUBLE_EQ(empty[0].MinuteVolume, 8);

    TMinuteScale s{0.04, 0};
    // The new deviation plus one step, 0.2 + 0.01 = 0.21, exceeds the 0.04 held so far and takes
    // its place.
    WidenScale(s, 10.2, 10, 0.01);
    EXPECT_NEAR(s.R, 0.21, 1e-9);
}

TEST(TimeMapping, MinutesCursorAndTradePoints)
{
    // The index counts trading minutes, so the lunch break takes no room: Shanghai's 119 is 11:29
    // and 120 is already 13:00. Market 7 has no such sessions here and counts from midnight, 61
    // being 01:01.
    const struct {
        char market;
        int index;
        const char* time;
    } minutes[] = {{'1', 0, "09:30"},   {'1', 119, "11:29"}, {'1', 120, "13:00"}, {'1', 239, "14:59"},
                   {'H', 149, "11:59"}, {'H', 150, "13:00"}, {'H', 329, "15:59"}, {'7', 61, "01:01"}};
    for (const auto& m : minutes)
        EXPECT_EQ(MinuteIndexToTime(QLatin1Char(m.market), m.index), QString::fromLatin1(m.time)) << m.index;

    // The cursor's fraction is cut off, so 121.6 counts as 121 and reads 13:01. On the border
    // itself the cursor names the end of the morning, 11:30 or 12:00, where MinuteIndexToTime
    // gives 13:00 for the same number.
    EXPECT_EQ(CursorMinuteTime(false, 121.6), QStringLiteral("13:01"));
    EXPECT_EQ(CursorMinuteTime(false, 120), QStringLiteral("11:30"));
    EXPECT_EQ(CursorMinuteTime(true, 151), QStringLiteral("13:01"));
    EXPECT_EQ(CursorMinuteTime(true, 150), QStringLiteral("12:00"));

    // The way back from a clock time to a minute, with one-digit parts allowed: 14:0 is 120 + 60 =
    // 180. Times in the lunch break, after the close or unreadable give -1.
    const struct {
        const char* time;
        int minute;
    } points[] = {{"9:35", 5}, {"14:0", 180}, {"13:05", 125}, {"12:10", -1}, {"11:30", 120}, {"15:01", -1}, {"x", -1}};
    for (const auto& p : points)
        EXPECT_EQ(TradePointMinute(QString::fromLatin1(p.time)), p.minute) << p.time;
}

TEST(NumberTexts, QuoteNumbersMasksAndHongKongVolumes)
{
    // The unit is chosen before rounding, so 99999999 stays in 万 and reads 10000.00. Negative
    // numbers take the unit even when small: -1234 / 10000 is shown as -0.12. Kind 0 yields no
    // text.
    const struct {
        int kind;
        double x;
        const char* text;
    } numbers[] = {{1, 9999, "9999"},     {1, 12345, "1.23万"},       {1, 123456789, "1.23亿"},
                   {1, -1234, "-0.12万"}, {1, -12345, "-1.23万"},     {2, 1234.5, "1,234.50"},
                   {0, 12, ""},           {1, 99999999, "10000.00万"}};
    for (const auto& n : numbers)
        EXPECT_EQ(FormatQuoteNumber(n.kind, n.x), QString::fromUtf8(n.text)) << n.x;

    EXPECT_EQ(PriceMaskFor("1", "0.01"), QStringLiteral("0.00"));
    EXPECT_EQ(PriceMaskFor("1", "1"), QStringLiteral("0.0"));
    EXPECT_EQ(PriceMaskFor("H", "0.05"), QStringLiteral("0.000"));
    EXPECT_EQ(PriceMaskFor("H", "1"), QStringLiteral("0.000"));
    EXPECT_EQ(FormatWithMask(7.856, "0.00"), QStringLiteral("7.86"));

    // K stands only for whole thousands. Other volumes keep their digits, and 0 stays 0 although
    // it divides evenly.
    EXPECT_EQ(HKVolumeText(2000), QStringLiteral("2K"));
    EXPECT_EQ(HKVolumeText(2500), QStringLiteral("2500"));
    EXPECT_EQ(HKVolumeText(0), QStringLiteral("0"));
}

TEST(KLine, ZoomSequenceAndSlots)
{
    std::vector<int> seen{80};
    int count = 80;
    for (;;) {
        // Each step keeps four fifths, rounded: 80, 64, then 51.2 as 51 and 40.8 as 41. From 9 the
        // next would be 7, and the count stays where it is, which ends the loop.
        const int next = ZoomInCount(count);
        if (next == count)
            break;
        seen.push_back(count = next);
    }
    EXPECT_EQ(seen, (std::vector<int>{80, 64, 51, 41, 33, 26, 21, 17, 14, 11, 9}));

    bool load = false;
    // 64 × 1.2 = 76.8 rounds to 77, more than the 64 bars held, so the caller is told to load.
    EXPECT_EQ(ZoomOutCount(64, 64, load), 77);
    EXPECT_TRUE(load);
    // after a failed load the press only pulls the count back
    EXPECT_EQ(ZoomOutCount(77, 64, load), 77);
    EXPECT_FALSE(load);

    EXPECT_EQ(KLineSlot(50, 50, 800), 0);
    EXPECT_EQ(KLineSlot(55, 50, 800), 1);  // 0.5 rounds away from zero
    EXPECT_EQ(KLineSlot(850, 50, 800), 80);
    EXPECT_EQ(KLineSlot(10, 50, 0), 80);  // a zero plot width counts as the whole plot
}

TEST(KLine, AveragesOfThirtyBars)
{
    std::vector<TKLineBar> bars;
    TKLineLoad load;
    for (int i = 0; i < 30; ++i)
        AddKLineBar(load, {20260100 + i, 10, 11 + i * 0.1, i == 3 ? 0.0 : 9.0, 10.0 + i, 1000, 100.0 * i});
    EXPECT_DOUBLE_EQ(load.High, 11 + 29 * 0.1);
    EXPECT_DOUBLE_EQ(load.Low, 9);  // a low of 0 is no low
    EXPECT_DOUBLE_EQ(load.Volume, 2900);
    // Thirty bars give 30 - 5 + 1 = 26 averages. Each bears the date of the last bar in its span,
    // so the first one, (10 + 11 + 12 + 13 + 14) / 5 = 12, is dated by the fifth bar.
    const auto ma5 = ComputeMovingAverage(load.Bars, 5);
    ASSERT_EQ(ma5.size(), 26u);
    EXPECT_DOUBLE_EQ(ma5[0].Value, 12);  // closes 10..14
    EXPECT_EQ(ma5[0].Date, 20260104);
    EXPECT_TRUE(ComputeMovingAverage(load.Bars, 60).empty());
    std::vector<TKLineBar> many(200, TKLineBar{0, 1, 1, 1, 1, 0, 0});
    EXPECT_EQ(ComputeMovingAverage(many, 5).size(), 80u);  // only the last 80 are held
}

TEST(History, CapMoveToEndSkipAndBlanks)
{
    TTrendHistory h;
    for (int i = 0; i < 11; ++i)
        h.Add(QStringLiteral("S%1").arg(i), QStringLiteral("6000%1").arg(i, 2, 10, QLatin1Char('0')), "1", "0.01");
    ASSERT_EQ(h.Entries().size(), 10);
    EXPECT_TRUE(h.Entries().front().startsWith(QLatin1String("S1|")));  // the oldest went

    // Adding a known security moves it to the end without a second entry, and the position follows
    // it there.
    h.Add(QStringLiteral("S3"), QStringLiteral("600003"), "1", "0.01");
    EXPECT_EQ(h.Entries().size(), 10);
    EXPECT_TRUE(h.Entries().back().startsWith(QLatin1String("S3|")));
    EXPECT_EQ(h.Index(), 9);

    EXPECT_FALSE(h.Forward());  // forward on the last does nothing
    EXPECT_TRUE(h.Back());
    h.SetSkip();
    EXPECT_FALSE(h.Add(QStringLiteral("X"), QStringLiteral("1"), "1", "0.01"));  // opening does not re-add
    EXPECT_EQ(h.Entries().size(), 10);

    TTrendHistory b;
    b.Add(QStringLiteral("Ping An Bank"), QStringLiteral("000001"), "2", "0.01");
    // The fields are parted by bars, and each blank in the name is stored as a three-character
    // mark that Decode turns back into a blank.
    EXPECT_EQ(b.Entries().front(), QStringLiteral("Ping\\!\\An\\!\\Bank|000001|2|0.01"));
    EXPECT_EQ(TTrendHistory::Decode(b.Current()).front(), QStringLiteral("Ping An Bank"));
    EXPECT_FALSE(b.Back());  // back on the first does nothing

    TTrendHistory l;
    l.Load(h.Save());
    EXPECT_EQ(l.Entries(), h.Entries());
    // A loaded history stands on its last entry, although h had gone one step back.
    EXPECT_EQ(l.Index(), 9);
}

TEST(Strip, PositionsAndMarqueeTargets)
{
    EXPECT_TRUE(StripLayoutFor(625).Marquee);
    // One pixel more than 625 ends the marquee. Each label then starts 4 px in from the edge or
    // bevel before it: 203 + 4 = 207 and 407 + 4 = 411.
    const TStripLayout l = StripLayoutFor(626);
    EXPECT_FALSE(l.Marquee);
    EXPECT_EQ(l.SZZS, 4);
    EXPECT_EQ(l.SZCZ, 207);
    EXPECT_EQ(l.HSI, 411);
    EXPECT_EQ(l.Bevel1, 203);
    EXPECT_EQ(l.Bevel2, 407);
    // Strip width, widest label: where the marquee sends the labels. Labels wider than half the
    // strip (a chart beside a ticket) keep their width apart instead of running over each other.
    struct Case {
        int strip, label, far, middle;
    };
    for (const Case c : {Case{200, 190, 500, 260}, Case{400, 190, 400, 200}, Case{625, 190, 625, 312},
                         Case{290, 190, 389, 195}, Case{250, 240, 489, 245}}) {
        int far = 0, middle = 0;
        // A 400 px strip sends the labels to its end and its half. On 290 px the half, 145, would
        // lie inside a 190 px label, so the middle moves to 195 and the far target to 389, 194 px
        // further on.
        MarqueeTargets(c.strip, c.label, far, middle);
        EXPECT_EQ(far, c.far) << c.strip << " " << c.label;
        EXPECT_EQ(middle, c.middle) << c.strip << " " << c.label;
        EXPECT_GT(middle, c.label) << c.strip << " " << c.label;
        EXPECT_GT(far - middle, c.label) << c.strip << " " << c.label;
    }
}

}  // namespace
