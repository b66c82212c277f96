// The fixed-income form's own figures: the amount input a style shows and what it carries,
// the settlement speed of a mixed type, the ratio row and its total, the bond pane's option
// line, the day's deal points, and the tabs and target types rights and loading leave.

#include "instructions/fixedincome/fixedincomerules.h"

#include "testing/testing.h"

#include <gtest/gtest.h>

namespace {

using namespace instructions;
using testing_support::ByName;

// One row of the carry table. Both arrays use the same fixed order of the four inputs, so index 0
// is sheets and index 3 is hands, in what goes in and in what is expected back. The style decides
// which of the four is worked out from the others.
struct CarryCase {
    const char* name;
    const char* style;
    std::array<const char*, 4> before;  // sheets, 万元, 元, hands
    int tenThousandsDecimals;
    std::array<const char*, 4> after;
};

class AmountCarry : public ::testing::TestWithParam<CarryCase> { };

TEST_P(AmountCarry, ShownInputTakesTheFirstAmountOfTheOthers)
{
    const CarryCase& c = GetParam();
    std::array<QString, 4> before, expected;
    // The table holds UTF-8 literals because a few inputs may be text; both arrays are converted
    // before the call, so the comparison is between strings and also covers the thousands
    // separator, as in "1,200".
    for (int i = 0; i < 4; ++i) {
        before[i] = QString::fromUtf8(c.before[i]);
        expected[i] = QString::fromUtf8(c.after[i]);
    }
    EXPECT_EQ(CarryAmount(QString::fromLatin1(c.style), before, c.tenThousandsDecimals), expected);
}

// The rows rest on one sheet being 100 yuan of face and one hand being 10 sheets. So 25 sheets are
// 2,500 yuan, or 0.25 万元; 1.5 万元 are 15,000 yuan, or 150 sheets; 30 hands are 300 sheets. With
// several amounts present, 2 万元 gives 200 sheets although the 30 hands would give 300. Inputs not
// used as the source stay as typed if they are valid amounts, and a shown input with no other
// amount to draw on keeps its own.
const CarryCase kCarries[] = {
    {"sheets to ten thousands", "2", {"25", "", "", ""}, 2, {"25", "0.25", "", ""}},
    {"ten thousands with one decimal", "2", {"20", "", "", ""}, 1, {"20", "0.2", "", ""}},
    {"ten thousands to sheets", "0", {"", "1.5", "", ""}, 2, {"150", "1.5", "", ""}},
    {"hands to sheets", "0", {"", "", "", "30"}, 2, {"300", "", "", "30"}},
    {"first in the table's order wins", "0", {"", "2", "500", "30"}, 2, {"200", "2", "500", "30"}},
    {"sheets to yuan of face", "1", {"12", "", "", ""}, 2, {"12", "", "1,200", ""}},
    {"sheets to hands", "3", {"1000", "", "", ""}, 2, {"1000", "", "", "100"}},
    {"zero and text are no amount: the others cleared", "0", {"7", "0", "abc", "-3"}, 2, {"7", "", "", ""}},
    {"a style of spaces around a known one", " 3 ", {"", "", "", "4"}, 2, {"", "", "", "4"}},
    {"another style changes nothing", "9", {"25", "1", "", ""}, 2, {"25", "1", "", ""}},
};
INSTANTIATE_TEST_SUITE_P(FixedIncome, AmountCarry, ::testing::ValuesIn(kCarries), ByName());

// Ties each style code to its input, unit and caption. Styles that count pieces (sheets, hands)
// are captioned as a quantity, those that count money as face value.
TEST(FixedIncomeStyles, EachStyleShowsItsInputUnitAndCaption)
{
    struct {
        const char* style;
        bool known;
        TAmountInput shown;
        const char* unit;
        const char* caption;
    } const cases[] = {{"0", true, aiSheets, "张", "指令数量"},
                       {"1", true, aiYuan, "元", "券面总额"},
                       {"2", true, aiTenThousands, "万元", "券面总额"},
                       {"3", true, aiHands, "手", "指令数量"},
                       {"", false, aiSheets, "", ""},
                       {"9", false, aiSheets, "", ""}};
    for (const auto& c : cases) {
        const TAmountStyle s = AmountStyleOf(QString::fromLatin1(c.style));
        EXPECT_EQ(s.Known, c.known) << c.style;
        // For an unknown style only Known is promised; the input, unit and caption in those rows
        // are fillers and are not compared.
        if (!c.known)
            continue;
        EXPECT_EQ(s.Shown, c.shown) << c.style;
        EXPECT_EQ(s.Unit, QString::fromUtf8(c.unit)) << c.style;
        EXPECT_EQ(s.Caption, QString::fromUtf8(c.caption)) << c.style;
    }
}

// All rows start from 1,234 sheets: times 100 is 123,400 元, over 10,000 is 12.34 万元, and over 10
// is 123 手 with the 4 odd sheets not shown. With the entrusted flag set, styles 1 and 3 give an
// empty text while 0 and 2 are unchanged. A blank lower amount gives an empty text, without a lone
// unit.
TEST(FixedIncomeStyles, UpperFiguresInTheOperatorsUnit)
{
    struct {
        const char* style;
        const char* lower;
        bool entrusted;
        const char* upper;
    } const cases[] = {{"0", "1,234", false, "1,234 张"},
                       {" 0 ", "1,234", true, "1,234 张"},
                       {"1", "1,234", false, "123,400 元"},
                       {"1", "1,234", true, ""},
                       {"2", "1,234", false, "12.34 万元"},
                       {"2", "1,234", true, "12.34 万元"},
                       {"3", "1,234", false, "123 手"},
                       {"3", "1,234", true, ""},
                       {"0", "  ", false, ""},
                       {"2", "", false, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(MirrorAmountText(QString::fromLatin1(c.style), QString::fromUtf8(c.lower), c.entrusted),
                  QString::fromUtf8(c.upper))
            << c.style << " " << c.lower << " " << c.entrusted;
}

// A type with "i" in it fixes speed 0, even beside "p". "p" alone starts at 1 and is the one case
// where the user may choose. Empty or unknown types fall back to 1 without a choice.
TEST(FixedIncomeClearSpeed, MixedTypeFixesOrFreesTheSpeed)
{
    struct {
        const char* mixed;
        int speed;
        bool choosable;
    } const cases[] = {{"ip", 0, false}, {"i", 0, false}, {"p", 1, true}, {"", 1, false}, {"xq", 1, false}};
    for (const auto& c : cases) {
        const TClearSpeedRule r = ClearSpeedRuleOf(QString::fromLatin1(c.mixed));
        EXPECT_EQ(r.Speed, c.speed) << c.mixed;
        EXPECT_EQ(r.Choosable, c.choosable) << c.mixed;
    }
}

TEST(FixedIncomeRatios, InstructionRowByDirection)
{
    // At a price of 100, the 1,000 sheets used below are worth 100,000. The three assets differ by
    // a factor of two so that a ratio taken over the wrong one shows up at once.
    TRatioBase base;
    base.Price = 100;
    base.CombiAsset = 1000000;
    base.UnitAsset = 2000000;
    base.FundAsset = 4000000;
    // A sale of 1,000 sheets at 100 in a combination of 1,000,000: -10 % of it.
    const TRatioRow sell = InstructionRatioRow(1000, -1, base);
    // For a sale the divisor is the plain asset value: -100,000 over 1,000,000, 2,000,000 and
    // 4,000,000. The purchase below divides by 1,100,000 instead and so gives about 9.09 %, not 10
    // %.
    EXPECT_NEAR(sell.Combi, -10.0, 1e-9);
    EXPECT_NEAR(sell.Unit, -5.0, 1e-9);
    EXPECT_NEAR(sell.Fund, -2.5, 1e-9);
    // A purchase counts itself in the combination it joins.
    EXPECT_NEAR(InstructionRatioRow(1000, 1, base).Combi, 100000.0 / 1100000 * 100, 1e-9);
    // Direction 0 is neither purchase nor sale and yields exactly 0, whatever the amount.
    EXPECT_EQ(InstructionRatioRow(1000, 0, base).Combi, 0);
    // Nothing to divide by: 0, not an error.
    EXPECT_EQ(InstructionRatioRow(0, 1, TRatioBase{}).Combi, 0);
    // The amount is 1,000 here but price and assets are all zero, so the division would be 0 by 0.
    // The exact comparison matters: a NaN equals nothing and would fail it.
    EXPECT_EQ(InstructionRatioRow(1000, 1, TRatioBase{0, 0, 0, 0, 0}).Unit, 0);
}

// The third argument carries the instruction with its sign, and only a positive one enlarges the
// divisor.
TEST(FixedIncomeRatios, CombinationTotalCountsTheInstructionOnlyWhenItAdds)
{
    TRatioBase base;
    base.Price = 100;
    base.CombiAsset = 1000000;
    base.UnfinishedValue = 50000;
    // A sale of 3,000 against 2,000 held leaves -1,000 sheets, or -100,000 at the price of 100.
    // The divisor stays at 1,000,000, so the total is -10 %; the 50,000 of unfinished value plays
    // no part.
    EXPECT_NEAR(CombiRatioTotal(2000, 0, -3000, base), -100000.0 / 1000000 * 100, 1e-9);
    // Here 2,000, 500 and 1,000 sheets add up to 350,000. The divisor grows to 1,150,000: the
    // asset of 1,000,000, the instruction's 100,000 and another 50,000. That makes about 30.43 %.
    EXPECT_NEAR(CombiRatioTotal(2000, 500, 1000, base), 350000.0 / 1150000 * 100, 1e-9);
    EXPECT_EQ(CombiRatioTotal(0, 0, 0, TRatioBase{}), 0);
}

// Dates are yyyymmdd integers, so comparing them as numbers orders them. The option counts only if
// its date is strictly later than the business date; the same day is already too late. Yield type
// "2" swaps the two captions only while the option is ahead, as the row with the passed date
// shows.
TEST(FixedIncomeBondPane, OptionLineByDatesAndYieldType)
{
    struct {
        const char* name;
        const char* optionsType;
        int businessDate, operationDate;
        const char* yieldType;
        const char* flag;
        const char* text;
        const char* editCaption;
        const char* labelCaption;
        bool toOption;
    } const cases[] = {
        {"no option", "1", 20270106, 20280315, "1", "1", "   -   ", "到期收益率", "行权收益率:", false},
        {"option date passed", "2", 20270106, 20260101, "2", "1", "   -   ", "到期收益率", "行权收益率:", false},
        {"option on the day itself", "2", 20270106, 20270106, "1", "1", "   -   ", "到期收益率", "行权收益率:", false},
        {"option ahead", "2", 20270106, 20280315, "1", "2", "0.0000 %", "到期收益率", "行权收益率:", false},
        {"option ahead, yield to it", "2", 20270106, 20280315, "2", "2", "0.0000 %", "行权收益率", "到期收益率:", true},
    };
    for (const auto& c : cases) {
        const TOptionLine l = OptionLineOf(QString::fromLatin1(c.optionsType), c.businessDate, c.operationDate,
                                           QString::fromLatin1(c.yieldType));
        EXPECT_EQ(l.Flag, QString::fromLatin1(c.flag)) << c.name;
        EXPECT_EQ(l.YieldText, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(l.EditCaption, QString::fromUtf8(c.editCaption)) << c.name;
        EXPECT_EQ(l.LabelCaption, QString::fromUtf8(c.labelCaption)) << c.name;
        EXPECT_EQ(l.YieldToOption, c.toOption) << c.name;
    }
}

TEST(FixedIncomeDealPoints, RowsBecomePointsAndIncompleteOnesAreSkipped)
{
    // Each row reads volume, price, direction and time. The third lacks its price and the fourth
    // its direction, so five rows give three points. The unreadable time in the second row does
    // not drop it.
    const QStringList rows{QStringLiteral("100|101.2|3|935"), QStringLiteral("50|100.8|4|abc"), QStringLiteral("10||3|1000"),
                           QStringLiteral("20|100.5||1001"), QStringLiteral("30|100.1|4|1405")};
    // The caller supplies the test for the direction; rows it accepts become Kind 0, the others
    // Kind 1.
    const auto points = DealPointsOf(rows, [](const QString& d) { return d == QLatin1String("3"); });
    // Must be an assertion that stops the test, since the lines below index the points and would
    // read past the end of a shorter result.
    ASSERT_EQ(points.size(), 3u);
    // The time is a number split into hours and minutes without padding: 935 becomes 9:35 and 1405
    // becomes 14:5, not 14:05.
    EXPECT_EQ(points[0].Time, QStringLiteral("9:35"));
    EXPECT_DOUBLE_EQ(points[0].Price, 101.2);
    EXPECT_EQ(points[0].Volume, 100);
    EXPECT_EQ(points[0].Kind, 0);
    // A time that is no number is drawn at the close.
    EXPECT_EQ(points[1].Time, QStringLiteral("15:0"));
    EXPECT_EQ(points[1].Kind, 1);
    // The rows after an incomplete one are still drawn.
    EXPECT_EQ(points[2].Time, QStringLiteral("14:5"));
    EXPECT_EQ(points[2].Volume, 30);
}

// The digits "1" and "2" each switch on one tab independently of the other; letters in the rights
// string have no effect, and an empty string gives neither tab.
TEST(FixedIncomeHost, RightsLettersGiveTabs)
{
    struct {
        const char* rights;
        bool entry, desk;
    } const cases[] = {
        {"12ab", true, true}, {"2", false, true}, {"1", true, false}, {"ab", false, false}, {"", false, false}};
    for (const auto& c : cases) {
        const THostTabs t = HostTabsOf(QString::fromLatin1(c.rights));
        EXPECT_EQ(t.Entry, c.entry) << c.rights;
        EXPECT_EQ(t.Desk, c.desk) << c.rights;
    }
    // The bulk-trade form waits for its tab only when (60392 or 60592) and 60391 are on.
    EXPECT_TRUE(BulkTradeFormAtOnce(false, false, true));
    // The first two arguments stand for the either-or pair and the third for 60391. Both of the
    // pair without the third still open the form at once.
    EXPECT_TRUE(BulkTradeFormAtOnce(true, true, false));
    EXPECT_FALSE(BulkTradeFormAtOnce(true, false, true));
    EXPECT_FALSE(BulkTradeFormAtOnce(false, true, true));
}

TEST(FixedIncomeEntry, TargetTypesOfNewAndLoadedInstructions)
{
    const QStringList items{QStringLiteral("1|数量"), QStringLiteral("2|金额"), QStringLiteral("3|比例"),
                            QStringLiteral("4|市值"), QStringLiteral("5|五"),   QStringLiteral("6|单元净值比例"),
                            QStringLiteral("a|甲"),   QStringLiteral("b|乙"),   QStringLiteral("c|丙")};
    // A new instruction is offered just three of the nine items, kept in their order.
    EXPECT_EQ(OfferedTargetTypes(items, false),
              (QStringList{QStringLiteral("1|数量"), QStringLiteral("2|金额"), QStringLiteral("c|丙")}));
    // A loaded instruction must be able to show types no longer offered for new ones, so seven of
    // nine remain.
    EXPECT_EQ(OfferedTargetTypes(items, true).size(), items.size() - 2);
    EXPECT_FALSE(OfferedTargetTypes(items, true).contains(QStringLiteral("3|比例")));
}

// The platform string must hold "I" and must not hold "1"; an empty string therefore refuses a
// pledge.
TEST(FixedIncomeEntry, PledgeNeedsThePlatformWithoutTheExchange)
{
    EXPECT_TRUE(MayPledge(QStringLiteral("I")));
    EXPECT_FALSE(MayPledge(QStringLiteral("I1")));
    EXPECT_FALSE(MayPledge(QStringLiteral("1")));
    EXPECT_FALSE(MayPledge(QString()));
    EXPECT_TRUE(IsPledgeDirection(QStringLiteral("T")));
    EXPECT_TRUE(IsPledgeDirection(QStringLiteral("U")));
    EXPECT_FALSE(IsPledgeDirection(QStringLiteral("3")));
}

// What a loaded instruction shows as its target: 100 bonds, balance 10,050, net 100.5 with
// 1.2 accrued (full 101.7).
TEST(FixedIncomeEntry, TheLoadedTargetByOriginRestrictionAndBond)
{
    // The stored target values are chosen to differ from the bond's own figures, so it is visible
    // which source won: 100 is the amount, 10,050 is 100 x 100.5, 10,170 is 100 x 101.7, and 90 or
    // 9,000 can only be the stored value. The two rows storing 10,050 show that the full-price
    // figure replaces a target equal to the balance, and only with net-price trading.
    const struct {
        int instructionNo;
        const char* restrict, *type;
        double targetValue;
        bool bond, fullPrice, netPrice;
        const char* expectedType;
        double expectedValue;
    } cases[] = {
        {7, "1", "1", 90, true, false, true, "1", 100},  // from a parent: amount or holding share by amount
        {7, "1", "3", 0.4, true, false, true, "1", 100},
        {7, "1", "2", 9000, false, true, true, "2", 10050},  // by balance; a bond's full-price entry...
        {7, "1", "2", 9000, true, true, true, "2", 9000},    // ...keeps a balance target's value
        {7, "1", "6", 0.1, true, true, true, "2", 10170},    // ...or takes the amount at the full price
        {7, "1", "6", 0.1, true, false, true, "2", 10050},
        {0, "4", "2", 9000, true, false, true, "1", 100},  // restricted: by amount
        {0, "1", "", 0, false, false, false, "1", 100},
        {0, "1", "1", 90, false, false, false, "1", 90},
        {0, "1", "2", 9000, false, false, false, "2", 9000},  // not a bond: as stored
        {0, "1", "2", 9000, true, false, true, "2", 10050},   // a bond's balance target is its balance
        {0, "1", "2", 10050, true, true, true, "2", 10170},   // full-price entry: amount x full price
        {0, "1", "2", 9000, true, true, true, "2", 9000},
        {0, "1", "2", 10050, true, true, false, "2", 10050},
        {0, "1", "6", 0.01, true, false, true, "6", 0.01},
    };
    for (const auto& c : cases) {
        TLoadedInstruction in;
        in.InstructionNo = c.instructionNo;
        in.EntrustRestrict = QString::fromLatin1(c.restrict);
        in.TargetType = QString::fromLatin1(c.type);
        in.TargetValue = c.targetValue;
        in.Amount = 100;
        in.Balance = 10050;
        in.NetPrice = 100.5;
        in.AccruedInterest = 1.2;
        in.FullPrice = 101.7;
        in.Bond = c.bond;
        in.FullPriceTarget = c.fullPrice;
        in.NetPriceTrade = c.netPrice;
        const TLoadedTarget t = FixedLoadedTarget(in);
        EXPECT_EQ(t.Type, QString::fromLatin1(c.expectedType)) << c.instructionNo << c.restrict << c.type;
        // The tolerance absorbs rounding in products such as 100 x 101.7. The message repeats the
        // inputs because the rows have no names.
        EXPECT_NEAR(t.Value, c.expectedValue, 1e-6) << c.instructionNo << c.restrict << c.type << c.targetValue;
    }
}

}  // namespace
