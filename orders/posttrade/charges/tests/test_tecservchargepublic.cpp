// The shared routines of the service-charge pages: masks, key merges, the outline tables the
// account and unit pages build and the day commissions of the commission page.

#include "orders/posttrade/charges/tecservchargepublic.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <map>

using namespace orders;

namespace {

// Both masks trim the ends first, so "  600000  " is handled as six characters. They differ in
// length: MaskDigits keeps one character per character, spaces inside included, while
// MaskAllButLast stops at eight asterisks, so nine and twelve characters both give eight asterisks
// and the last character.
TEST(TecServChargePublic, MasksHideDigitsAndKeepSeparatorsAndTheLastCharacter)
{
    struct Case {
        const char* in;
        const char* allButLast;
        const char* digits;
    } cases[] = {
        {"  600000  ", "*****0", "******"},
        {"1,234,567", "********7", "*,***,***"},
        {"123456789012", "********2", "************"},
        {"7", "7", "*"},
        {"   ", "", ""},
        {"", "", ""},
        {"12 345.50", "********0", "** ***.**"},
    };
    // Each input runs through both masks. Blank and empty input give an empty string, and the
    // single "7" stays readable in the first mask but not in the second.
    for (const Case& c : cases) {
        EXPECT_EQ(MaskAllButLast(QString::fromLatin1(c.in)), QString::fromLatin1(c.allButLast)) << c.in;
        EXPECT_EQ(MaskDigits(QString::fromLatin1(c.in)), QString::fromLatin1(c.digits)) << c.in;
    }
    // Longer than the 24 asterisks of the mask: still every digit hidden.
    EXPECT_EQ(MaskDigits(QStringLiteral("1,234,567,890,123,456,789,012")), QStringLiteral("*,***,***,***,***,***,***,***"));
}

// A total starts from the key of its first row and folds in the others; -1 marks a key whose rows
// disagree.
TEST(TecServChargePublic, MergedKeysStayMergedOnceTheyDiffer)
{
    int k = 5;
    for (int v : {5, 5, 5})
        MergeIntKey(k, v);
    EXPECT_EQ(k, 5);
    // The 7 turns the key to -1. The 5 that follows equals the starting value but must not bring
    // it back, or the result would depend on row order.
    for (int v : {7, 5})
        MergeIntKey(k, v);
    EXPECT_EQ(k, -1);
    // The text "-1" is both the mark and the starting value here: merging it with itself changes
    // nothing, and "SS" cannot replace it.
    QString t = QStringLiteral("-1");
    MergeTextKey(t, QStringLiteral("-1"));
    MergeTextKey(t, QStringLiteral("SS"));
    EXPECT_EQ(t, u"-1"_qs);
    t = QStringLiteral("1");
    MergeTextKey(t, QStringLiteral("1"));
    EXPECT_EQ(t, u"1"_qs);
    MergeTextKey(t, QStringLiteral("2"));
    EXPECT_EQ(t, u"-1"_qs);
}

TEST(TecServChargePublic, InstanceTagIsTheUtcClockWithoutLeadingZerosAndANumber)
{
    const QString tag = MakeInstanceTag();
    const QString year = QString::number(QDateTime::currentDateTimeUtc().date().year());
    EXPECT_TRUE(tag.startsWith(year)) << tag.toStdString();
    for (QChar c : tag)
        EXPECT_TRUE(c.isDigit());
    // Year, at least one digit each for six parts and the random number.
    EXPECT_GE(tag.size(), 4 + 7);
}

// The currency is the same on every row, so it survives any merge; market and code have defaults
// for the tests that do not look at them.
TFeeRow Row(int date, int fund, int asset, double amount, double balance, double fee, const char* market = "1",
            const char* code = "600000SS")
{
    TFeeRow r;
    r.Date = date;
    r.FundId = fund;
    r.AssetId = asset;
    r.DealAmount = amount;
    r.DealBalance = balance;
    r.Fee = fee;
    r.Market = QString::fromLatin1(market);
    r.InterCode = QString::fromLatin1(code);
    r.Currency = QStringLiteral("CNY");
    return r;
}

// Layer, date, fund, unit and fee of each outline row, as one line per row.
std::vector<std::string> Lines(const std::vector<TFeeRow>& rows)
{
    // Numbers print with the default six significant digits, which hides binary noise in sums such
    // as 0.02 + 0.002 + 0.004 + 0.006 = 0.032. Market, code and currency are not in the line and
    // need their own checks.
    std::vector<std::string> out;
    for (const TFeeRow& r : rows)
        out.push_back(QStringLiteral("%1 %2/%3/%4 %5 %6 %7")
                          .arg(r.Layer)
                          .arg(r.Date)
                          .arg(r.FundId)
                          .arg(r.AssetId)
                          .arg(r.DealAmount)
                          .arg(r.DealBalance)
                          .arg(r.Fee)
                          .toStdString());
    return out;
}

TEST(TecServChargeOutline, TwoLevelTotalsOverDateThenAccount)
{
    using V = std::vector<std::string>;
    // A date with a single row gets no total and stays on level 1. Otherwise the date total is
    // level 1, and each fund below it is either a single row on level 2 or a level 2 total with
    // its rows on level 3. The fund total appears even when it repeats the date total, as with one
    // fund and two units.
    struct Case {
        const char* name;
        std::vector<TFeeRow> rows;
        V lines;
    } cases[] = {
        {"one date, one fund, one unit: the row alone",
         {Row(20261228, 1, 11, 100, 1000, 0.02)},
         V{"1 20261228/1/11 100 1000 0.02"}},
        {"two funds, one of three units: merged keys and sums at both levels",
         {Row(20261228, 1, 11, 100, 1000, 0.02), Row(20261228, 2, 21, 10, 100, 0.002), Row(20261228, 2, 22, 20, 200, 0.004),
          Row(20261228, 2, 23, 30, 300, 0.006)},
         V{"1 20261228/-1/-1 160 1600 0.032", "2 20261228/1/11 100 1000 0.02", "2 20261228/2/-1 60 600 0.012",
           "3 20261228/2/21 10 100 0.002", "3 20261228/2/22 20 200 0.004", "3 20261228/2/23 30 300 0.006"}},
        {"one fund, two units: the fund shown on the total, the unit merged",
         {Row(20261228, 1, 11, 1, 10, 1), Row(20261228, 1, 12, 2, 20, 2)},
         V{"1 20261228/1/-1 3 30 3", "2 20261228/1/-1 3 30 3", "3 20261228/1/11 1 10 1", "3 20261228/1/12 2 20 2"}},
        {"two dates: each its own group",
         {Row(20261228, 1, 11, 1, 10, 1), Row(20261227, 1, 11, 2, 20, 2), Row(20261227, 1, 12, 4, 40, 4)},
         V{"1 20261228/1/11 1 10 1", "1 20261227/1/-1 6 60 6", "2 20261227/1/-1 6 60 6", "3 20261227/1/11 2 20 2",
           "3 20261227/1/12 4 40 4"}},
        {"one unit twice under a fund: the unit kept on both totals",
         {Row(20261228, 1, 11, 1, 10, 1), Row(20261228, 1, 11, 2, 20, 2)},
         V{"1 20261228/1/11 3 30 3", "2 20261228/1/11 3 30 3", "3 20261228/1/11 1 10 1", "3 20261228/1/11 2 20 2"}},
        {"no rows", {}, V{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(InsertTwoLevelTotals(c.rows, TFeeKey::Date, TFeeKey::Fund, TFeeKey::Asset)), c.lines) << c.name;
}

TEST(TecServChargeOutline, TwoLevelTotalsOverAccountThenUnitMergeTheDate)
{
    // Unit 11 has two dates, so its total shows -1 as date and sums 1 + 2 = 3; unit 12 has one row
    // and keeps its own date. The fund total takes each source row once: 1 + 2 + 4 = 7, not the
    // unit totals again.
    const std::vector<TFeeRow> rows = {Row(20261228, 1, 11, 1, 10, 1), Row(20261227, 1, 11, 2, 20, 2),
                                       Row(20261228, 1, 12, 4, 40, 4)};
    EXPECT_EQ(Lines(InsertTwoLevelTotals(rows, TFeeKey::Fund, TFeeKey::Asset, TFeeKey::Date)),
              (std::vector<std::string>{"1 -1/1/-1 7 70 7", "2 -1/1/11 3 30 3", "3 20261228/1/11 1 10 1",
                                        "3 20261227/1/11 2 20 2", "2 20261228/1/12 4 40 4"}))
        << "second-level groups keep their order; the last is a single row of level 2";
}

TEST(TecServChargeOutline, GroupTotalsMergeIntegerAndTextKeys)
{
    const std::vector<TFeeRow> rows = {
        Row(20261228, 1, 11, 1, 10, 1, "1", "600000SS"), Row(20261228, 1, 12, 2, 20, 2, "1", "600036SS"),
        Row(20261228, 2, 21, 4, 40, 4, "1", "600030SS"), Row(20261229, 2, 21, 8, 80, 8, "2", "000002SZ")};
    // Three rows share the first date and gain a total, the second date has one row and gains
    // none: 1 + 3 + 1 = 5 rows.
    const std::vector<TFeeRow> byDate = InsertGroupTotals(rows, TFeeKey::Date);
    ASSERT_EQ(byDate.size(), 5u);
    EXPECT_EQ(Lines(byDate)[0], "1 20261228/-1/-1 7 70 7");
    EXPECT_EQ(byDate[0].Market, u"1"_qs) << "one market under the total shows it";
    EXPECT_EQ(byDate[0].InterCode, u"-1"_qs);
    EXPECT_EQ(byDate[0].Currency, u"CNY"_qs);
    for (int i : {1, 2, 3})
        EXPECT_EQ(byDate[i].Layer, 2);
    EXPECT_EQ(Lines(byDate)[4], "1 20261229/2/21 8 80 8") << "a single row stays itself, on level 1";

    // Grouping by unit puts different dates and markets under one total, so both merge, the
    // integer to -1 and the text to "-1", while the grouping key 21 stays.
    const std::vector<TFeeRow> byUnit = InsertGroupTotals(
        {Row(20261228, 2, 21, 4, 40, 4, "1", "600030SS"), Row(20261229, 2, 21, 8, 80, 8, "2", "000002SZ")}, TFeeKey::Asset);
    ASSERT_EQ(byUnit.size(), 3u);
    EXPECT_EQ(byUnit[0].Market, u"-1"_qs) << "two markets: the total's market is empty";
    EXPECT_EQ(byUnit[0].Date, -1);
    EXPECT_EQ(byUnit[0].AssetId, 21);
}

// The trade days of the fixture: weekdays of one fortnight, as yyyymmdd.
int PrevDay(int d)
{
    // The list must stay ascending, because the loop keeps the last day below d. So 20261221 gives
    // 20261218, across the weekend.
    static const int days[] = {20261214, 20261215, 20261216, 20261217, 20261218, 20261221, 20261222, 20261223};
    // The answer for the first listed day, or any earlier one, which has no smaller entry.
    int prev = 20261211;
    for (int day : days)
        if (day < d)
            prev = day;
    return prev;
}

// The amounts are running totals up to the date, not values of the day; the day fields are left
// for CalcDailyCommission to fill.
TCommissionRow Totals(int date, int asset, double yj, double real)
{
    TCommissionRow r;
    r.Date = date;
    r.FundId = 1;
    r.AssetId = asset;
    r.TotalYj = yj;
    r.TotalRealYj = real;
    return r;
}

std::map<std::string, std::pair<double, double>> ByKey(const std::vector<TCommissionRow>& rows)
{
    std::map<std::string, std::pair<double, double>> m;
    for (const TCommissionRow& r : rows) {
        // Results are rounded to 2 decimals, which can shift a difference by up to 0.005; the rest
        // of the tolerance absorbs floating-point error.
        EXPECT_NEAR(r.DayYjDiff, r.DayYj - r.DayRealYj, 0.0051);
        EXPECT_NEAR(r.YjDiff, r.TotalYj - r.TotalRealYj, 0.0051);
        // Two rows with the same key would collapse into one entry, so the callers' size checks
        // also catch a doubled day.
        m[r.Key.toStdString()] = {r.DayYj, r.DayRealYj};
    }
    return m;
}

TEST(TecServChargeCommission, TheWorkedOrderRelabelsEachRowWithTheDayItCloses)
{
    // History D1 < D2 < D3, newest first; D1 is the range's first day.
    const int d1 = 20261215, d2 = 20261216, d3 = 20261217;
    // The base is the trade day before the range, 20261214. D1's row is relabelled to that day,
    // which is why it drops out after serving as the subtrahend for D2.
    const int base = PrevDay(d1);
    const std::vector<TCommissionRow> rows = CalcDailyCommission(
        {}, {Totals(d3, 11, 300.333, 270), Totals(d2, 11, 180.111, 162), Totals(d1, 11, 100, 90)}, base, &PrevDay);
    ASSERT_EQ(rows.size(), 2u) << "the base day's row is dropped";
    EXPECT_EQ(rows[0].Date, d2);
    EXPECT_EQ(rows[1].Date, d1);
    EXPECT_DOUBLE_EQ(rows[1].DayYj, 80.11) << "D2's totals less D1's, to 2 decimals";
    // D3 less D2 is 300.333 - 180.111 = 120.222, filed under D2 because a row's totals close the
    // trade day before it.
    EXPECT_DOUBLE_EQ(rows[0].DayYj, 120.22);
    EXPECT_EQ(rows[1].Key, u"20261215|11"_qs);
}

TEST(TecServChargeCommission, TodaysTotalsGiveThePreviousTradeDay)
{
    // Without a dialog: Y's history row and today's current row; Y's row is the base.
    const int today = 20261218, y = 20261217;
    // The current row and the history row come in separate lists but are subtracted as one series:
    // 150 - 100 = 50 and 140 - 95 = 45. Y's own row moves to 20261216, the base, and is dropped.
    const auto rows = CalcDailyCommission({Totals(today, 11, 150, 140)}, {Totals(y, 11, 100, 95)}, PrevDay(y), &PrevDay);
    const auto m = ByKey(rows);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m.at("20261217|11"), std::make_pair(50.0, 45.0)) << "today's totals less Y's, labelled Y";
}

TEST(TecServChargeCommission, AUnitStartingLateKeepsItsOldestRow)
{
    const int d1 = 20261215, d2 = 20261216, d3 = 20261217;
    // The units alternate within each date, so the older row to subtract must be found by unit and
    // not by position. Unit 12 has no row on D1.
    const std::vector<TCommissionRow> history = {Totals(d3, 11, 300, 280), Totals(d3, 12, 30.005, 27),
                                                 Totals(d2, 11, 200, 190), Totals(d2, 12, 10, 9), Totals(d1, 11, 100, 95)};
    const auto m = ByKey(CalcDailyCommission({}, history, PrevDay(d1), &PrevDay));
    // Of five rows only unit 11's D1 row lands on the base day. Unit 12's oldest row is from D2,
    // moves to D1 and stays.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m.at("20261215|11"), std::make_pair(100.0, 95.0));
    EXPECT_EQ(m.at("20261216|11"), std::make_pair(100.0, 90.0));
    EXPECT_EQ(m.at("20261215|12"), std::make_pair(10.0, 9.0)) << "its first row, a trade day back, totals as day values";
    // 30.005 - 10 = 20.005 sits on the half and must give 20.01; the real amount is 27 - 9 = 18.
    EXPECT_EQ(m.at("20261216|12"), std::make_pair(20.01, 18.0)) << "halves away from zero";
}

TEST(TecServChargeCommission, NoRowsNoDays)
{
    // A base day alone creates no row.
    EXPECT_TRUE(CalcDailyCommission({}, {}, 20261217, &PrevDay).empty());
}

}  // namespace
