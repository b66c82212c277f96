// The bulk-trade form's price and quantity arithmetic: ticks with binary noise, a percentage
// over yesterday's close, the amount a balance buys and the ten-thousand inputs.

#include "instructions/fixedincome/bulktradeamounts.h"

#include <gtest/gtest.h>

namespace {

using namespace instructions;

TEST(BulkTradePrices, WholeTicksPassOthersAreRefusedWithTheStep)
{
    const struct {
        double price, tick;
        bool accepted;
    } cases[] = {
        {10.005, 0.01, false}, {10.01, 0.01, true}, {0.3, 0.1, true},  // 0.3 / 0.1 is not 3 in binary
        {10.005, 0.001, true}, {0, 0.01, true},     {10.005, 0, true},
    };
    for (const auto& c : cases) {
        const QString refusal = BulkPriceTickRefusal(c.price, c.tick);
        EXPECT_EQ(refusal.isEmpty(), c.accepted) << c.price << " at " << c.tick;
    }
    // The step is written with three decimals whatever the tick, while the edit format below takes
    // its decimals from the tick.
    EXPECT_EQ(BulkPriceTickRefusal(10.005, 0.01), QStringLiteral("指令价格必须是最小价差[0.010]的整数倍"));
    EXPECT_EQ(BulkPriceFormat(0.01), "##0.00");
    EXPECT_EQ(BulkPriceFormat(0.001), "##0.000");
    // The percentage is signed and works on the base price: 10.00 x (1 + 5 / 100) = 10.5, and -10
    // gives 9.
    EXPECT_DOUBLE_EQ(BulkPercentRealPrice(5, 10.00), 10.5);
    EXPECT_DOUBLE_EQ(BulkPercentRealPrice(-10, 10.00), 9);
}

// Target "2" works out the amount from the balance and "1" the balance from the amount. 100000 / 3
// is cut to 33333, yet the balance stays as typed and does not become 99999. Direction "T" carries
// no balance, so its 1500 gives 0.
TEST(BulkTradeQuantities, AmountOrBalanceByTargetType)
{
    const struct {
        const char *target, *direction;
        long long amount;
        double balance, price;
        long long expectedAmount;
        double expectedBalance;
        const char* refusal;
    } cases[] = {
        {"2", "1", 0, 100000, 3, 33333, 100000, ""},
        {"2", "1", 0, 30000, 0.3, 100000, 30000, ""},  // 30000 / 0.3 falls just short of 100000
        {"1", "2", 1500, 0, 12.5, 1500, 18750, ""},
        {"1", "T", 1500, 0, 1, 1500, 0, ""},
        {"2", "1", 0, 100000, 0, 0, 100000, "指令数量必须大于0！"},
        {"1", "1", 2000000001, 0, 1, 2000000001, 2000000001, "指令数量不能大于20亿！"},
        {"3", "1", 100, 0, 1, 0, 0, "个股指令不支持的目标类型"},
    };
    // Amount and balance are compared for refused rows too. A price of 0 gives amount 0 without
    // dividing, and one over the limit of 2,000,000,000 keeps its figures beside the refusal. Only
    // the unsupported type "3" comes back with both at 0.
    for (const auto& c : cases) {
        const TBulkQuantity q = BulkQuantity(c.target, c.direction, c.amount, c.balance, c.price);
        SCOPED_TRACE(std::string(c.target) + c.direction);
        EXPECT_EQ(q.Refusal, QString::fromUtf8(c.refusal));
        EXPECT_EQ(q.Amount, c.expectedAmount);
        EXPECT_DOUBLE_EQ(q.Balance, c.expectedBalance);
    }
}

// The second argument sets the scale: 1.5 is 15000 under "1" but 150 under "2", a hundredth of it.
// The mirror texts go the other way, with four decimals under "1" and two under "2".
TEST(BulkTradeQuantities, TenThousandInputsAndMirrors)
{
    EXPECT_EQ(BulkAmountFromTenThousands(1.5, "1"), 15000);
    EXPECT_EQ(BulkAmountFromTenThousands(1.5, "2"), 150);
    // The product is rounded, not cut, since binary noise just below 3 would otherwise lose a
    // unit.
    EXPECT_EQ(BulkAmountFromTenThousands(0.0003, "1"), 3);
    EXPECT_EQ(BulkParAmountText(15000, "1"), "1.5000");
    EXPECT_EQ(BulkParAmountText(150, "2"), "1.50");
    EXPECT_EQ(BulkParBalanceText(187500, "1"), "18.750000");
    // There is no balance mirror under "2", so the text is empty rather than a zero.
    EXPECT_EQ(BulkParBalanceText(187500, "2"), "");
}

// Cash is divided by the typed price, or by the default one when the typed price is 0, and the
// result is cut to whole buy units: 100000 / 3 = 33333 becomes 33,300 in units of 100. A bond pays
// its interest as well, so 1012000 / (100 + 1.2) = 10,000, where the price alone would give
// 10,120. Missing cash, price or unit shows "0", so neither division meets a zero.
TEST(BulkTradeQuantities, BuyableAmountInWholeBuyUnits)
{
    const struct {
        const char* name;
        TBulkCanBuy in;
        const char* text;
    } cases[] = {
        {"typed price", {100000, 9, 10, 100, false, false, 0}, "10,000"},
        {"default price when none typed", {100000, 8, 0, 100, false, false, 0}, "12,500"},
        {"rounded down to the unit", {100000, 0, 3, 100, false, false, 0}, "33,300"},
        {"bond with its interest", {1012000, 0, 100, 10, false, true, 1.2}, "10,000"},
        {"by the hundred yuan", {1000000, 100, 0, 10, true, false, 0}, "10,000"},
        {"no cash", {0, 9, 10, 100, false, false, 0}, "0"},
        {"no price", {100000, 0, 0, 100, false, false, 0}, "0"},
        {"no buy unit", {100000, 9, 10, 0, false, false, 0}, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BulkCanBuyText(c.in), c.text) << c.name;
}

// For "T" and "U" the 12000 lands on one side only, sell for "T" and buy for "U"; the other side
// shows 0 and the passed "3,300" is dropped. Other directions, such as "2", show 12000 to sell and
// the passed text to buy.
TEST(BulkTradeQuantities, AvailabilityFiguresByDirection)
{
    const struct {
        const char *direction, *sell, *buy, *row5, *row7;
    } cases[] = {
        {"T", "12,000", "0", "可转回数量", "可质押数量"},
        {"U", "0", "12,000", "可转回数量", "可质押数量"},
        {"2", "12,000", "3,300", "可买数量", "可卖数量"},
    };
    for (const auto& c : cases) {
        const TBulkAvailabilityTexts t = BulkAvailabilityTexts(c.direction, 12000, QStringLiteral("3,300"));
        EXPECT_EQ(t.CanSell, QString::fromUtf8(c.sell)) << c.direction;
        EXPECT_EQ(t.CanBuy, QString::fromUtf8(c.buy)) << c.direction;
        EXPECT_EQ(t.Row5Caption, QString::fromUtf8(c.row5)) << c.direction;
        EXPECT_EQ(t.Row7Caption, QString::fromUtf8(c.row7)) << c.direction;
    }
}

// What a loaded instruction shows as its target: amount 6,000, balance 45,600.
TEST(BulkTradeQuantities, TheLoadedTargetByOriginRestrictionAndBond)
{
    const struct {
        int instructionNo;
        const char* restrict, *type;
        double targetValue, price;
        bool bond, fullPrice, netPrice;
        const char* expectedType;
        double expectedValue;
    } cases[] = {
        {7, "1", "3", 5000, 7.6, false, false, false, "1", 6000},  // from a parent: held by amount
        {7, "1", "2", 5000, 7.6, false, false, false, "2", 45600},
        {7, "1", "6", 0.3, 7.6, false, false, false, "2", 45600},
        {0, "4", "2", 45600, 7.6, false, false, false, "1", 6000},  // restricted: by amount
        {0, "1", "3", 5000, 7.6, false, false, false, "3", 5000},
        {0, "1", "2", 40000, 7.6, false, false, false, "2", 40000},
        {0, "1", "2", 40000, 7.6, true, false, false, "2", 45600},  // a bond's balance target is its balance
        {0, "1", "2", 45600, 7.5, true, true, true, "2", 45000},    // full-price entry: amount x net price
        {0, "1", "2", 40000, 7.5, true, true, true, "2", 40000},
        {0, "1", "2", 45600, 7.5, true, true, false, "2", 45600},
        {0, "1", "2", 45600, 0, true, true, true, "2", 45600},
    };
    // A nonzero InstructionNo turns type "3" into "1" and "6" into "2", so the value comes from
    // Amount or Balance instead of the stored target. The net value 6000 x 7.5 = 45000 appears
    // only when the bond, full-price and net-price flags are all set, the price is not 0 and the
    // stored target equals the balance of 45600; a target of 40000 stays.
    for (const auto& c : cases) {
        TLoadedInstruction in;
        in.InstructionNo = c.instructionNo;
        in.EntrustRestrict = QString::fromLatin1(c.restrict);
        in.TargetType = QString::fromLatin1(c.type);
        in.TargetValue = c.targetValue;
        in.Amount = 6000;
        in.Balance = 45600;
        in.NetPrice = c.price;
        in.Bond = c.bond;
        in.FullPriceTarget = c.fullPrice;
        in.NetPriceTrade = c.netPrice;
        const TLoadedTarget t = BulkLoadedTarget(in);
        EXPECT_EQ(t.Type, QString::fromLatin1(c.expectedType)) << c.instructionNo << c.restrict << c.type;
        EXPECT_DOUBLE_EQ(t.Value, c.expectedValue) << c.instructionNo << c.restrict << c.type << c.targetValue;
    }
}

}  // namespace
