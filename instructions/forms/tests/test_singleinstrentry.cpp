/*
 * Drives the entry rules of a single instruction with plain values instead of a form: default
 * price, price limits and tick, quantity, availability, the mirrored amounts, target types and the
 * records sent out. In the table tests a row holds inputs and expected results, the TEST_P body
 * copies them into the input record, calls one or two rules and compares verdict, message and
 * figures. A rule answers with a value or a verdict that accepts, asks or refuses, so message
 * texts are compared word for word. An entry object is built where a message starts with the word
 * of the trade mode; the other rules are called statically. The record tests at the end start from
 * one common buy and change single fields of it.
 */
#include "instructions/forms/singleinstrentry.h"
#include "orders/queries/forminstrpublic.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

using instructions::IN_DAILYDIRECT;
using instructions::IN_DAILYSTOCK;
using instructions::IN_RISK;
using instructions::TAmountInputs;
using instructions::TAvailabilityInputs;
using instructions::TDefaultPrice;
using instructions::TEntryVerdict;
using instructions::TSingleInstrEntry;
using instructions::TSingleInstrValues;
using testing_support::ByName;

namespace {

// ----- default price by direction and market -----

struct DefaultPriceCase {
    const char* name;
    const char* direction;
    const char* market;
    // False stands for a bond whose property record is absent; for direction B on market 1 that
    // turns the default into a question.
    bool hasBond;
    // Read together with hasBond; the rows without a bond leave it at 0.
    double bondPrice;
    TDefaultPrice::TKind kind;
    // Compared for Set alone. Rows of the other two kinds leave it empty, and the AskBond wording
    // is checked in the test body.
    const char* text;
};

class DefaultPrice : public ::testing::TestWithParam<DefaultPriceCase> { };

TEST_P(DefaultPrice, FollowsDirectionAndMarket)
{
    const auto& c = GetParam();
    // The result carries a kind besides the text, because "leave the field as it is" and "ask the
    // user first" cannot be told from a price text.
    const TDefaultPrice p = TSingleInstrEntry::DefaultPriceFor(QString::fromUtf8(c.direction), QString::fromUtf8(c.market),
                                                               c.hasBond, c.bondPrice);
    EXPECT_EQ(p.Kind, c.kind);
    if (c.kind == TDefaultPrice::Set) {
        EXPECT_EQ(p.Text, QString::fromUtf8(c.text));
    }
    if (c.kind == TDefaultPrice::AskBond) {
        EXPECT_EQ(p.Text, QStringLiteral("债券属性未维护,是否继续？"));
    }
}

// The market matters for some directions: A gives 100 on market 1, 0 on market 2 and no change on
// H. R and 1 are tried on H to show that they give 0 even where A, T and B change nothing. A bond
// price is written with three decimals, so 101.25 becomes 101.250.
const DefaultPriceCase kDefaultPrices[] = {
    {"conversion on Shanghai is par", "A", "1", false, 0, TDefaultPrice::Set, "100"},
    {"conversion on Shenzhen is zero", "A", "2", false, 0, TDefaultPrice::Set, "0"},
    {"conversion elsewhere unchanged", "A", "H", false, 0, TDefaultPrice::Unchanged, ""},
    {"release on Shanghai is one", "U", "1", false, 0, TDefaultPrice::Set, "1"},
    {"pledge on Shenzhen is zero", "T", "2", false, 0, TDefaultPrice::Set, "0"},
    {"pledge elsewhere unchanged", "T", "H", false, 0, TDefaultPrice::Unchanged, ""},
    {"R on any market is zero", "R", "H", false, 0, TDefaultPrice::Set, "0"},
    {"S on Shanghai is zero", "S", "1", false, 0, TDefaultPrice::Set, "0"},
    {"B takes the bond price", "B", "1", true, 101.25, TDefaultPrice::Set, "101.250"},
    {"B without bond property asks", "B", "1", false, 0, TDefaultPrice::AskBond, ""},
    {"B on Shenzhen is zero", "B", "2", false, 0, TDefaultPrice::Set, "0"},
    {"B elsewhere unchanged", "B", "H", false, 0, TDefaultPrice::Unchanged, ""},
    {"a buy is zero on every market", "1", "H", false, 0, TDefaultPrice::Set, "0"},
};
INSTANTIATE_TEST_SUITE_P(Entry, DefaultPrice, ::testing::ValuesIn(kDefaultPrices), ByName());

// ----- price limits and tick -----

struct PriceCase {
    const char* name;
    double price;
    // Whether the price was changed. An unchanged price skips the limit test even when it lies
    // outside the limits.
    bool changed;
    const char* direction;
    const char* assetClass;
    // Decides how hard a limit is: "2" refuses, while "1" and an empty value both ask.
    const char* param10124;
    // Smallest price step; 0 means there is none, and then any price counts as on the tick.
    double tick;
    TEntryVerdict::TKind limitKind;
    const char* limitMessage;
    // Expected result of the separate tick check, which is independent of limitKind: 10.02 is
    // accepted by the limits and still fails the tick.
    bool onTick;
};

class PriceChecks : public ::testing::TestWithParam<PriceCase> { };

// Limits 11.00 up and 9.00 down.
TEST_P(PriceChecks, LimitsThenTick)
{
    const auto& c = GetParam();
    const TSingleInstrEntry entry(QStringLiteral("指令"));
    const TEntryVerdict v = entry.CheckPriceLimits(c.price, c.changed, QString::fromUtf8(c.direction),
                                                   QString::fromUtf8(c.assetClass), 11.0, 9.0, c.tick,
                                                   QString::fromUtf8(c.param10124));
    EXPECT_EQ(v.Kind, c.limitKind);
    EXPECT_EQ(v.Message, QString::fromUtf8(c.limitMessage));
    // The tick check is called whatever the limit check said, so each row pins both results.
    const TEntryVerdict tick = TSingleInstrEntry::CheckPriceTick(c.price, c.tick);
    EXPECT_EQ(tick.accepted(), c.onTick) << tick.Message.toStdString();
    if (!c.onTick) {
        // The step is written into the expected text, so a new row that is off its tick has to use
        // 0.05 or this text must be built from c.tick.
        EXPECT_EQ(tick.Message, QStringLiteral("指令价格必须是最小价差[0.050]的整数倍"));
    }
}

// Prices of 11.5 and 8.5 lie outside the limits of 11.00 and 9.00 but on the 0.01 tick, so those
// rows isolate the limit rule. For the tick itself, 10.02 / 0.05 is 200.4 steps and fails, 10.05 /
// 0.05 is 201 and passes. The last three rows reuse 11.5 under "2", which would be refused if the
// unchanged flag, direction T or asset class 6 did not exempt it.
const PriceCase kPrices[] = {
    {"10.02 off a 0.05 tick", 10.02, true, "1", "1", "1", 0.05, TEntryVerdict::Accept, "", false},
    {"10.05 on a 0.05 tick", 10.05, true, "1", "1", "1", 0.05, TEntryVerdict::Accept, "", true},
    {"10.02 without a tick", 10.02, true, "1", "1", "1", 0, TEntryVerdict::Accept, "", true},
    {"zero passes both", 0, true, "1", "1", "2", 0.05, TEntryVerdict::Accept, "", true},
    {"above limit up refused under 2", 11.5, true, "1", "1", "2", 0.01, TEntryVerdict::Refuse,
     "指令价格不得超过涨停价格[11.00]", true},
    {"above limit up asked under 1", 11.5, true, "1", "1", "1", 0.01, TEntryVerdict::Ask,
     "指令价格已经超过涨停价格[11.00],是否继续？", true},
    {"below limit down refused under 2", 8.5, true, "2", "1", "2", 0.01, TEntryVerdict::Refuse,
     "指令价格不得低于跌停价格[9.00]", true},
    {"below limit down asked by default", 8.5, true, "2", "1", "", 0.01, TEntryVerdict::Ask,
     "指令价格已经低于跌停价格[9.00],是否继续？", true},
    {"unchanged price not tested", 11.5, false, "1", "1", "2", 0.01, TEntryVerdict::Accept, "", true},
    {"pledge not tested", 11.5, true, "T", "1", "2", 0.01, TEntryVerdict::Accept, "", true},
    {"asset class 6 not tested", 11.5, true, "1", "6", "2", 0.01, TEntryVerdict::Accept, "", true},
};
INSTANTIATE_TEST_SUITE_P(Entry, PriceChecks, ::testing::ValuesIn(kPrices), ByName());

TEST(PriceDecimals, TwoAboveAHundredthThreeBelow)
{
    EXPECT_EQ(TSingleInstrEntry::PriceDecimals(0.01), 2);
    EXPECT_EQ(TSingleInstrEntry::PriceDecimals(0.001), 3);
    // Without a tick the finer display of three decimals is used.
    EXPECT_EQ(TSingleInstrEntry::PriceDecimals(0), 3);
}

// A large price keeps the looser tolerance of a whole number above 10, so float noise of a
// decimal tick does not refuse a price that sits on it.
TEST(PriceTick, FloatNoiseOfDecimalTicksPasses)
{
    for (double price : {0.3, 1.1, 123.45, 9999.99})
        EXPECT_TRUE(orders::IsPriceOnTick(price, 0.01)) << price;
    // 123.455 lies half a step between 123.45 and 123.46, so the tolerance for float noise must
    // stay well below half a tick.
    EXPECT_FALSE(orders::IsPriceOnTick(123.455, 0.01));
}

// ----- amounts by target type -----

struct AmountCase {
    const char* name;
    const char* targetType;
    const char* direction;
    const char* side;
    double price;
    double amount;
    double balance;
    // In percent: 50 means half.
    double ratio;
    // Fills both the held and the available amount, so one figure serves target types 3 and 8.
    double held;
    double netAsset;
    // When true, a quantity off the unit is cut down to it instead of being refused.
    bool autoUnit;
    // Lets an empty sell take its quantity from the sellable text; when false the empty quantity
    // is refused.
    bool trimDefaults;
    // Text as displayed, thousands separators included, so the rule has to parse "1,250" as 1250.
    const char* sellable;
    const char* refusal;  // empty: accepted
    // This and the balance are compared for accepted rows only; refused rows carry 0 as filler.
    double wantAmount;
    double wantBalance;
};

class AmountRules : public ::testing::TestWithParam<AmountCase> { };

TEST_P(AmountRules, ByTargetType)
{
    const auto& c = GetParam();
    TAmountInputs in;
    in.TargetType = QString::fromUtf8(c.targetType);
    in.Direction = QString::fromUtf8(c.direction);
    in.DirectionSide = QString::fromUtf8(c.side);
    in.ReportCode = QStringLiteral("600000");
    // All three units are 100, so rounding in the table always means whole hundreds whichever side
    // is traded.
    in.BuyUnit = 100;
    in.SellUnit = 100;
    in.TradeUnit = 100;
    in.FactPrice = c.price;
    in.Amount = c.amount;
    in.Balance = c.balance;
    in.Ratio = c.ratio;
    in.HeldAmount = c.held;
    in.AvailableAmount = c.held;
    in.NetAsset = c.netAsset;
    in.AutoUnit = c.autoUnit;
    in.TrimDefaults = c.trimDefaults;
    in.SellableText = QString::fromUtf8(c.sellable);
    const auto r = TSingleInstrEntry(QStringLiteral("指令")).ComputeAmount(in);
    if (*c.refusal) {
        EXPECT_EQ(r.Verdict.Kind, TEntryVerdict::Refuse);
        EXPECT_EQ(r.Verdict.Message, QString::fromUtf8(c.refusal));
        // Separates a quantity that was typed from one that had to be computed: a refusal under
        // type 1 leaves the flag false, a refusal under the other types sets it.
        EXPECT_EQ(r.EmptyComputed, in.TargetType != QLatin1String("1"));
        return;
    }
    EXPECT_TRUE(r.Verdict.accepted()) << r.Verdict.Message.toStdString();
    EXPECT_DOUBLE_EQ(r.Amount, c.wantAmount);
    EXPECT_DOUBLE_EQ(r.Balance, c.wantBalance);
}

// Computed quantities are cut down to whole units and the balance is then taken from the cut
// quantity. Half of 1234 is 617, cut to 600, giving 6000 at a price of 10; 33 percent of 1000 is
// 330, cut to 300, giving 3000. The 2000000100 row is a multiple of 100, so it meets the ceiling
// and not the unit rule. The pledge has a price of 1 and a quantity of 500 and still keeps a
// balance of 0.
const AmountCase kAmounts[] = {
    {"balance 100000 at 10 buys 10000", "2", "1", "1", 10, 0, 100000, 0, 0, 0, false, true, "", "", 10000, 100000},
    {"balance without a price is refused", "2", "1", "1", 0, 0, 100000, 0, 0, 0, false, true, "", "指令数量必须大于0！", 0,
     0},
    {"half of 1234 held cuts to 600", "3", "2", "2", 10, 0, 0, 50, 1234, 0, false, true, "", "", 600, 6000},
    {"net asset 100 percent accepted", "4", "1", "1", 10, 0, 0, 100, 0, 1000000, false, true, "", "", 100000, 1000000},
    {"net asset 100.0001 percent refused", "4", "1", "1", 10, 0, 0, 100.0001, 0, 1000000, false, true, "",
     "比例不能大于100%", 0, 0},
    {"b is a net asset ratio", "b", "1", "1", 10, 0, 0, 25, 0, 1000000, false, true, "", "", 25000, 250000},
    {"available ratio cuts to the unit", "8", "2", "2", 10, 0, 0, 33, 1000, 0, false, true, "", "", 300, 3000},
    {"150 refused without the unit setting", "1", "1", "1", 10, 150, 0, 0, 0, 0, false, true, "",
     "指令数量不符合最小买入单位[100]的整数倍", 0, 0},
    {"150 cut to 100 with the unit setting", "1", "1", "1", 10, 150, 0, 0, 0, 0, true, true, "", "", 100, 1000},
    {"empty sell takes the sellable cut", "1", "2", "2", 10, 0, 0, 0, 0, 0, false, true, "1,250", "", 1200, 12000},
    {"empty sell without 60082 refused", "1", "2", "2", 10, 0, 0, 0, 0, 0, false, false, "1,250", "指令数量必须大于0！", 0,
     0},
    {"above two billion refused", "1", "1", "1", 10, 2000000100, 0, 0, 0, 0, false, true, "", "指令数量不能大于20亿！", 0,
     0},
    {"pledge carries no balance", "1", "T", "", 1, 500, 0, 0, 0, 0, false, true, "", "", 500, 0},
    {"unknown target type refused", "5", "1", "1", 10, 100, 0, 0, 0, 0, false, true, "", "个股指令不支持的目标类型", 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Entry, AmountRules, ::testing::ValuesIn(kAmounts), ByName());

TEST(AmountRules, WordOfTradeModeInMessages)
{
    TAmountInputs in;
    in.TargetType = QStringLiteral("1");
    in.Direction = QStringLiteral("1");
    in.DirectionSide = QStringLiteral("1");
    // No quantity is given, so the refusal is certain and the test can look at its first word:
    // mode 2 says 方案 where the other tests expect 指令.
    const auto r = TSingleInstrEntry(TSingleInstrEntry::WordForMode(2)).ComputeAmount(in);
    EXPECT_EQ(r.Verdict.Message, QStringLiteral("方案数量必须大于0！"));
}

TEST(AmountRules, NoPriceForRatioTypesNotifiesAndGoesOn)
{
    TAmountInputs in;
    in.TargetType = QStringLiteral("4");
    in.Direction = QStringLiteral("1");
    in.DirectionSide = QStringLiteral("1");
    in.Ratio = 10;
    in.NetAsset = 1000;
    const auto r = TSingleInstrEntry(QStringLiteral("指令")).ComputeAmount(in);
    // The missing price is reported apart from the verdict. Ten percent of 1000 is 100 of money,
    // but without a price it cannot become a quantity, so the calculation goes on with 0 and the
    // ordinary check for a positive quantity refuses it.
    EXPECT_EQ(r.Notice, QStringLiteral("指令限价、最新价、昨收盘价都为0，无法计算指令数量"));
    EXPECT_EQ(r.Verdict.Message, QStringLiteral("指令数量必须大于0！"));
}

// ----- trade unit -----

struct TradeUnitCase {
    const char* name;
    const char* side;
    const char* direction;
    int buyUnit;
    int sellUnit;
    double amount;
    // Where a unit was broken, the text ends in a bar and that unit; a missing unit gives a text
    // without this tail.
    const char* message;  // empty: whole
};

class TradeUnit : public ::testing::TestWithParam<TradeUnitCase> { };

TEST_P(TradeUnit, RuleBySideAndRepo)
{
    const auto& c = GetParam();
    QString message;
    const bool whole = orders::CheckTradeUnitRule(QString::fromUtf8(c.side), QString::fromUtf8(c.direction), c.buyUnit,
                                                  c.sellUnit, QStringLiteral("浦发银行"), c.amount, message);
    // A message and a false result go together: a whole quantity must leave the message empty.
    EXPECT_EQ(whole, !*c.message);
    EXPECT_EQ(message, QString::fromUtf8(c.message));
}

// Normally the side picks the unit, so selling 350 passes with a sell unit of 1 while buying 350
// fails with a buy unit of 100. Repo directions swap them: 6 buys 30 in sell units of 10 and
// passes, 5 sells 30 and is held to the buy unit of 100. A unit of 0 is reported as a maintenance
// error naming the security.
const TradeUnitCase kTradeUnits[] = {
    {"buy in buy units", "1", "1", 100, 1, 300, ""},
    {"buy off buy units", "1", "1", 100, 1, 350, "不符合最小买入单位[100]的整数倍|100"},
    {"sell of odd lots", "2", "2", 100, 1, 350, ""},
    {"sell off sell units", "2", "2", 100, 10, 355, "不符合最小卖出单位[10]的整数倍|10"},
    {"repo 6 buys in sell units", "1", "6", 100, 10, 30, ""},
    {"repo 5 sells in buy units", "2", "5", 100, 10, 30, "不符合最小买入单位[100]的整数倍|100"},
    {"unit not maintained", "1", "1", 0, 100, 100, "不符合最小买卖单位的整数倍:证券[浦发银行]最小买卖单位维护异常!"},
};
INSTANTIATE_TEST_SUITE_P(Entry, TradeUnit, ::testing::ValuesIn(kTradeUnits), ByName());

// ----- quick amounts and buyable figures -----

TEST(QuickAmounts, PartsOfTheStripFigures)
{
    // A third of 10,000 is 3333.3, cut to 33 whole units of 100. Direction 1 reads the first
    // figure.
    EXPECT_DOUBLE_EQ(TSingleInstrEntry::QuickAmount("1", "10,000", "0", 100, 3), 3300);
    EXPECT_DOUBLE_EQ(TSingleInstrEntry::QuickAmount("2", "0", "10,000", 100, 2), 5000);
    // Direction 2 and the pledge read the second figure; 777 undivided is cut to 700.
    EXPECT_DOUBLE_EQ(TSingleInstrEntry::QuickAmount("T", "0", "777", 100, 1), 700);
    // One click yields at most one billion, however large the figure on the strip is.
    EXPECT_DOUBLE_EQ(TSingleInstrEntry::QuickAmount("1", "5,000,000,000", "0", 100, 1), 1000000000);
    // Directions without a strip figure, a missing unit and text that is no number give 0.
    EXPECT_DOUBLE_EQ(TSingleInstrEntry::QuickAmount("A", "10,000", "10,000", 100, 1), 0);
    EXPECT_DOUBLE_EQ(TSingleInstrEntry::QuickAmount("1", "10,000", "0", 0, 1), 0);
    EXPECT_DOUBLE_EQ(TSingleInstrEntry::QuickAmount("1", "——", "0", 100, 1), 0);
}

TEST(BuyableText, PriceChoiceAndCategoryThree)
{
    // With no price entered the next argument serves instead: 10000 / 9.9 is 1010.1, cut to 1,000.
    // The line below shows that an entered price of 20 wins over it.
    EXPECT_EQ(TSingleInstrEntry::BuyableAmountText(10000, 0, 9.9, 0, 100, 1), QStringLiteral("1,000"));
    EXPECT_EQ(TSingleInstrEntry::BuyableAmountText(10000, 20, 9.9, 0, 100, 1), QStringLiteral("500"));
    EXPECT_EQ(TSingleInstrEntry::BuyableAmountText(10000, 98, 0, 2, 10, 2), QStringLiteral("100"));
    // Category 3 does not divide by the 1.5 given: 100000 yields 1,000, which corresponds to 100
    // apiece.
    EXPECT_EQ(TSingleInstrEntry::BuyableAmountText(100000, 0, 1.5, 0, 10, 3), QStringLiteral("1,000"));
    EXPECT_EQ(TSingleInstrEntry::BuyableAmountText(0, 10, 10, 0, 100, 1), QStringLiteral("0"));
    // Neither price is known, so the text is "0" and no division takes place.
    EXPECT_EQ(TSingleInstrEntry::BuyableAmountText(10000, 0, 0, 0, 100, 1), QStringLiteral("0"));
}

// ----- the form's own availability check -----

struct AvailabilityCase {
    const char* name;
    const char* direction;
    bool buying;
    double quantity;
    // "0" measures a buy against the T0 balance, "1" against the TN balance.
    const char* balanceFlag;
    // The same choice for the amounts, used by sells, pledges and releases.
    const char* amountFlag;
    double t0Amount;
    double tnAmount;
    double t0Balance;
    double tnBalance;
    const char* stockTypeKind;
    const char* refusal;
    // True where the check is expected to report a stock type problem in addition to its refusal.
    bool notice;
};

class Availability : public ::testing::TestWithParam<AvailabilityCase> { };

TEST_P(Availability, LimitsByDirection)
{
    const auto& c = GetParam();
    TAvailabilityInputs in;
    in.Direction = QString::fromUtf8(c.direction);
    in.Buying = c.buying;
    in.Quantity = c.quantity;
    in.BalanceFlag = QString::fromUtf8(c.balanceFlag);
    in.AmountFlag = QString::fromUtf8(c.amountFlag);
    in.T0Amount = c.t0Amount;
    in.TnAmount = c.tnAmount;
    in.T0Balance = c.t0Balance;
    in.TnBalance = c.tnBalance;
    // With this price and a buy unit of 100, a balance of 9999 buys 999.9, cut to 900, the figure
    // in the first refusal.
    in.Price = 10;
    in.BuyUnit = 100;
    in.StockTypeKind = QString::fromUtf8(c.stockTypeKind);
    // Repo 6 is divided by this price: 1000000 / 100 is 10000, so the row asking for exactly 10000
    // is just within the limit.
    in.RepoUnitPrice = 100;
    const auto r = TSingleInstrEntry::CheckAvailability(in);
    EXPECT_EQ(r.Refusal, QString::fromUtf8(c.refusal));
    EXPECT_EQ(r.Notices.isEmpty(), !c.notice);
    if (c.notice) {
        EXPECT_EQ(r.Notices.value(0), QStringLiteral("系统的证券类型维护出错，请与管理员联系！"));
    }
}

// The figures of T0 and TN differ in the rows where the flag decides, so picking the wrong one
// changes the result: selling 500 fails against 400 and passes against 800. The release is marked
// as buying yet is limited by an amount, 5, and not by a balance. Repo 6 with stock kind 1 gets a
// limit of 0 along with the notice.
const AvailabilityCase kAvailability[] = {
    {"buy beyond the T0 balance", "1", true, 1000, "0", "0", 0, 0, 9999, 50000, "", "数量大于可买数量[900]", false},
    {"buy within the TN balance", "1", true, 1000, "1", "0", 0, 0, 9999, 50000, "", "", false},
    {"sell beyond the TN amount", "2", false, 500, "0", "1", 800, 400, 0, 0, "", "数量大于可卖数量[400]", false},
    {"sell within the T0 amount", "2", false, 500, "0", "0", 800, 400, 0, 0, "", "", false},
    {"pledge beyond", "T", false, 1500, "0", "0", 1200, 0, 0, 0, "", "数量大于可质押数量[1,200]", false},
    {"release beyond", "U", true, 10, "0", "1", 100, 5, 0, 0, "", "数量大于可转回数量[5]", false},
    {"repo 6 without kind 2", "6", true, 10, "0", "0", 0, 0, 0, 1000000, "1", "数量大于可买数量[0]", true},
    {"repo 6 by the repo unit price", "6", true, 10000, "0", "0", 0, 0, 0, 1000000, "2", "", false},
    {"repo 5 beyond the T0 amount", "5", false, 300, "0", "0", 200, 900, 0, 0, "2", "数量大于可卖数量[200]", false},
};
INSTANTIATE_TEST_SUITE_P(Entry, Availability, ::testing::ValuesIn(kAvailability), ByName());

TEST(MaxAmountForBalance, WholeLotsAndMissingPrices)
{
    EXPECT_DOUBLE_EQ(TSingleInstrEntry::MaxAmountForBalance(9999, 10, 100), 900);
    // A price or a unit of 0 gives 0, which callers can treat as nothing buyable.
    EXPECT_DOUBLE_EQ(TSingleInstrEntry::MaxAmountForBalance(9999, 0, 100), 0);
    EXPECT_DOUBLE_EQ(TSingleInstrEntry::MaxAmountForBalance(9999, 10, 0), 0);
}

// ----- the hidden mirrors in larger units -----

TEST(ParMirror, HundredsOrTenThousandsByStockType)
{
    // Joins both texts for one comparison and writes "-" for a null balance text, keeping "no
    // mirror" apart from an empty one.
    const auto mirror = [](const char* type, double amount, double balance, int decimals) {
        const auto m = TSingleInstrEntry::ParMirror(QString::fromLatin1(type), amount, balance, decimals);
        return m.AmountText + QLatin1Char('|') + (m.BalanceText.isNull() ? QStringLiteral("-") : m.BalanceText);
    };
    // Type 0 counts in hundreds: 12345 becomes 123.45, and 123.5 with one decimal in the next
    // check.
    EXPECT_EQ(mirror("0", 12345, 1e6, 2), QStringLiteral("123.45|-")) << "the balance mirror only for type 1";
    EXPECT_EQ(mirror("0", 12345, 1e6, 1), QStringLiteral("123.5|-"));
    // Type 1 counts in ten thousands for both figures: 12345 becomes 1.2345 and 1234567.5 becomes
    // 123.456750. The decimals argument shapes the amount; the balance shows six.
    EXPECT_EQ(mirror("1", 12345, 1234567.5, 4), QStringLiteral("1.2345|123.456750"));
    // The mirror's decimals follow the direction, then the stock type.
    EXPECT_EQ(TSingleInstrEntry::ParAmountDecimals("5", "1"), 2);
    // Same stock type as above with another direction: 5 forces two decimals, while 1 leaves the
    // choice to the type, four for type 1 and none for type 0.
    EXPECT_EQ(TSingleInstrEntry::ParAmountDecimals("1", "1"), 4);
    EXPECT_EQ(TSingleInstrEntry::ParAmountDecimals("1", "0"), 0);
    // A sale may leave the mirror at 0 (the amount rule defaults it); 10000 a unit for type 1.
    const TSingleInstrEntry entry;
    // Arguments are the mirror amount, the stock type and the direction. Zero passes for direction
    // 2 and is refused for direction 1 in the next check.
    EXPECT_TRUE(entry.CheckParAmount(0, "0", "2").Verdict.accepted());
    EXPECT_EQ(entry.CheckParAmount(0, "0", "1").Verdict.Message, QStringLiteral("指令数量必须大于0！"));
    // The ceiling applies after scaling up: 200001 times 10000 is 2000010000, just above two
    // billion.
    EXPECT_EQ(entry.CheckParAmount(200001, "1", "1").Verdict.Message, QStringLiteral("指令数量不能大于20亿！"));
    // The accepted result comes back in single units, 2.5 times 10000.
    EXPECT_DOUBLE_EQ(entry.CheckParAmount(2.5, "1", "1").Amount, 25000);
}

// ----- target types the direction leaves -----

TEST(TargetTypes, PrunedByDirectionAndAccountMode)
{
    // Offers every code so that the result shows what pruning removes. Types 1 and 3 survive in
    // each case; the account mode adds b in mode 1 and, for a buy, 6 in mode 3, the same three
    // keys the product form shows for direction 1.
    const QStringList all = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b"};
    EXPECT_EQ(TSingleInstrEntry::PruneTargetTypes(all, "1", 1), QStringList({"1", "3", "b"}));
    EXPECT_EQ(TSingleInstrEntry::PruneTargetTypes(all, "1", 3), QStringList({"1", "3", "6"}));
    EXPECT_EQ(TSingleInstrEntry::PruneTargetTypes(all, "T", 2), QStringList({"1", "3"}));
    EXPECT_EQ(TSingleInstrEntry::PruneTargetTypes(all, "U", 1), QStringList({"1", "3", "b"}));
}

TEST(TargetTypes, TheRatioRowIsNamedByItsType)
{
    // Types 4 and b share one caption. Type 1 has no ratio, and the unknown code z likewise gets
    // empty texts instead of a fallback name.
    const struct {
        const char *type, *label, *caption;
    } cases[] = {
        {"1", "", ""},
        {"3", "持仓比例:", "持仓比例"},
        {"4", "净值比例:", "净值比例"},
        {"6", "单元净值比例:", "单元净值比例"},
        {"8", "可用标准券比例:", "可用标准券比例"},
        {"b", "净值比例:", "净值比例"},
        {"z", "", ""},
    };
    for (const auto& c : cases) {
        const TSingleInstrEntry::TRatioCaption r = TSingleInstrEntry::RatioCaption(QString::fromLatin1(c.type));
        EXPECT_EQ(r.Label, QString::fromUtf8(c.label)) << c.type;
        EXPECT_EQ(r.Caption, QString::fromUtf8(c.caption)) << c.type;
    }
}

TEST(PriceFixed, DirectionsAndShenzhenBonds)
{
    for (const char* d : {"A", "R", "S", "U", "T"})
        EXPECT_TRUE(TSingleInstrEntry::IsPriceFixed(QString::fromLatin1(d), "1")) << d;
    // Direction B depends on the market: fixed on 2, where its default price is 0, and open on 1,
    // where the default comes from the bond price.
    EXPECT_TRUE(TSingleInstrEntry::IsPriceFixed("B", "2"));
    EXPECT_FALSE(TSingleInstrEntry::IsPriceFixed("B", "1"));
    EXPECT_FALSE(TSingleInstrEntry::IsPriceFixed("1", "2"));
}

// ----- the records an issue and a trial send -----

TSingleInstrValues BuyOf600000()
{
    // Returned by value, so a test may change its copy without touching the others. The figures
    // agree with each other, 1000 at 10 making 10000, and the trader and the directing operator
    // have different numbers so that a mix-up shows. Fields left out here keep the defaults of the
    // struct, which the head test relies on.
    TSingleInstrValues v;
    v.TempNo = 77;
    v.FundId = 1;
    v.AssetId = 11;
    v.CombiId = 111;
    v.TargetType = QStringLiteral("1");
    v.Amount = 1000;
    v.Balance = 10000;
    v.Ratio = 12.5;
    v.BeginDate = 20261219;
    v.EndDate = 20261221;
    v.DirectOperator = 5;
    v.TraderNo = 2;
    v.InterCode = QStringLiteral("600000");
    v.Market = QStringLiteral("1");
    v.Direction = QStringLiteral("1");
    v.PriceText = QStringLiteral("10.00");
    v.Price = 10;
    v.CompanyNo = 1;
    v.ServerDate = 20261219;
    return v;
}

struct TargetValueCase {
    const char* name;
    const char* targetType;
    double want;
};

class TargetValue : public ::testing::TestWithParam<TargetValueCase> { };

TEST_P(TargetValue, ByTargetType)
{
    TSingleInstrValues v = BuyOf600000();
    v.TargetType = QString::fromUtf8(GetParam().targetType);
    IN_DAILYDIRECT head;
    IN_DAILYSTOCK row;
    // The one target field of the head takes its meaning from the target type: quantity for 1,
    // money for 2, a fraction for the ratio types.
    TSingleInstrEntry::FillInstruction(v, head, row);
    EXPECT_DOUBLE_EQ(head.en_target_value, GetParam().want);
}

// The ratio of 12.5 is entered in percent and sent as 0.125. Type 9 has no value of its own and
// sends 0.
const TargetValueCase kTargetValues[] = {
    {"amount", "1", 1000},      {"balance", "2", 10000},         {"holding ratio", "3", 0.125},
    {"unit ratio", "6", 0.125}, {"available ratio", "8", 0.125}, {"mode one net asset", "b", 0.125},
    {"other codes", "9", 0},
};
INSTANTIATE_TEST_SUITE_P(Entry, TargetValue, ::testing::ValuesIn(kTargetValues), ByName());

TEST(InstructionRecords, HeadAndRowOfABuy)
{
    IN_DAILYDIRECT head;
    IN_DAILYSTOCK row;
    TSingleInstrEntry::FillInstruction(BuyOf600000(), head, row);
    EXPECT_EQ(head.l_temp_no, 77);
    EXPECT_EQ(head.c_instruction_type, QStringLiteral("1"));
    EXPECT_EQ(head.c_entrust_restrict, QStringLiteral("1"));
    // The head carries the trader, 2, and not the directing operator, 5; the risk trial below
    // expects the reverse.
    EXPECT_EQ(head.l_operator_no, 2);
    EXPECT_EQ(head.c_nextday_trade, QStringLiteral("0"));
    // This, the settle speed and the next day flag are not set by the common buy, so these checks
    // also pin the struct's defaults.
    EXPECT_EQ(head.c_judge_availablebalance, QStringLiteral("1"));
    EXPECT_EQ(head.l_settle_speed, 1);
    EXPECT_EQ(row.c_price_type, QStringLiteral("1"));
    EXPECT_EQ(row.l_basecombi_id, 111);
    EXPECT_EQ(row.l_fund_id, 1);
    EXPECT_EQ(row.c_market_no, QStringLiteral("1"));
    // The common buy is not marked as a bond, so no yield is sent.
    EXPECT_DOUBLE_EQ(row.en_profit_ratio, 0);
}

TEST(InstructionRecords, NoPriceNoTraderNextDay)
{
    TSingleInstrValues v = BuyOf600000();
    v.PriceText = QStringLiteral("0");
    v.Price = 0;
    // TraderNo is still 2 in the values; hiding the trader alone makes the head send 0.
    v.TraderShown = false;
    v.EndDateShown = false;
    v.NextDay = true;
    v.IsBond = true;
    v.BondYield = 3.5;
    v.JudgeBalance = v.JudgeAmount = QStringLiteral("0");
    IN_DAILYDIRECT head;
    IN_DAILYSTOCK row;
    TSingleInstrEntry::FillInstruction(v, head, row);
    // Price type 5 goes out when there is no usable price, 1 when there is one.
    EXPECT_EQ(row.c_price_type, QStringLiteral("5"));
    EXPECT_EQ(head.l_operator_no, 0);
    EXPECT_EQ(head.c_nextday_trade, QStringLiteral("1"));
    EXPECT_EQ(head.c_judge_availableamount, QStringLiteral("0"));
    // The bond yield is turned from percent into a fraction as the ratios are: 3.5 becomes 0.035.
    EXPECT_DOUBLE_EQ(row.en_profit_ratio, 0.035);
    // Text that is no number counts as no price.
    v.PriceText = QStringLiteral("abc");
    TSingleInstrEntry::FillInstruction(v, head, row);
    EXPECT_EQ(row.c_price_type, QStringLiteral("5"));
}

TEST(InstructionRecords, RiskTrialOfABuy)
{
    IN_RISK risk;
    TSingleInstrEntry::FillRiskTrial(BuyOf600000(), risk);
    EXPECT_EQ(risk.l_asset_id, 11);
    EXPECT_DOUBLE_EQ(risk.en_balance, 10000);
    // A single blank, not an empty string; the comparison would fail on either an empty or a null
    // text.
    EXPECT_EQ(risk.vc_stockholder_id, QStringLiteral(" "));
    EXPECT_EQ(risk.vc_other_inter_code, QStringLiteral("0"));
    EXPECT_EQ(risk.c_risk_type, QStringLiteral("2"));
    EXPECT_EQ(risk.c_launch_flag, QStringLiteral("0"));
    EXPECT_EQ(risk.l_currency_date, 20261219);
    // The trial goes out under the directing operator, 5, although the same values name 2 as the
    // trader.
    EXPECT_EQ(risk.l_operator_no, 5);
}

}  // namespace
