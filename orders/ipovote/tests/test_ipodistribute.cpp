// An account's amount over its units, by each mode, with the caps, the remainder on the last
// unit and the units that keep their instruction amount.

#include "orders/ipovote/ipodistribute.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orders;

// Each case spreads one amount over the units of account 1 and compares the amounts written back
// into the store rows with shares worked out by hand.
TEST(IpoDistribute, AccountAmountOverItsUnits)
{
    struct Unit {
        int Asset;
        double EnableBuy, EnableBalance, CurAmount;
        bool IsInstr = false, Selected = true;
    };
    struct Case {
        const char* Name;
        std::vector<Unit> Units;
        double Amount;
        bool CalcMode;
        // Mode 0 shares equally and mode 1 by cash. With CalcMode set, the current amounts are the
        // weights and the zero EnableBuy of those cases does not cap.
        int Mode;
        std::vector<double> Shares;  // per unit, in the store's order
    };
    // In the first case a third of 2000 is 666, more than the unit with room for 500 can take, so
    // it gets 500 and the other two share 1500 as 750 each. By cash, 4000 * 100000 / 400000 gives
    // 1000. In the recalculation, 3000 * 1500 / 2000 gives 2250.
    const Case cases[] = {
        // 2,500 typed with a unit of 1,000 reaches the spread as 2,000; the smallest unit first.
        {"equal shares, the small unit capped",
         {{11, 3000, 0, 0}, {12, 500, 0, 0}, {13, 2000, 0, 0}},
         2000,
         false,
         0,
         {750, 500, 750}},
        {"equal shares, the last takes the remainder", {{11, 5000, 0, 0}, {12, 5000, 0, 0}}, 1001, false, 0, {500, 501}},
        {"equal shares, ties keep their order",
         {{11, 5000, 0, 0}, {12, 5000, 0, 0}, {13, 5000, 0, 0}},
         100,
         false,
         0,
         {33, 33, 34}},
        {"the cap holds on the last unit too", {{11, 100, 0, 0}, {12, 200, 0, 0}}, 1000, false, 0, {100, 200}},
        {"by cash at price 10", {{11, 10000, 100000, 0}, {12, 30000, 300000, 0}}, 4000, false, 1, {1000, 3000}},
        {"by cash, a unit without cash", {{11, 0, 0, 0}, {12, 30000, 300000, 0}}, 4000, false, 1, {0, 4000}},
        {"recalculation by the current amounts", {{11, 0, 0, 1500}, {12, 0, 0, 500}}, 3000, true, 0, {2250, 750}},
        {"recalculation without current amounts", {{11, 0, 0, 0}, {12, 0, 0, 0}}, 3000, true, 0, {0, 3000}},
        {"an instruction unit and an unchecked one take no share",
         {{11, 5000, 0, 0, true}, {12, 5000, 0, 0, false, false}, {13, 5000, 0, 0}},
         1200,
         false,
         0,
         {0, 0, 1200}},
        {"an unknown mode spreads nothing", {{11, 5000, 0, 0}}, 1000, false, 7, {0}},
    };
    for (const Case& c : cases) {
        std::vector<TIpoRatioRow> store;
        // The 99 is a stale amount, so a row the spread forgets to reset shows up in the
        // comparison.
        for (const Unit& u : c.Units)
            store.push_back(TIpoRatioRow{1, u.Asset, u.EnableBuy, u.EnableBalance, u.CurAmount, u.Selected, u.IsInstr, 99});
        // Its room of 9000 would attract a share if the account were not respected, and its 99
        // must still be cleared to 0.
        store.push_back(TIpoRatioRow{2, 21, 9000, 0, 0, true, false, 99});  // another account's unit
        const TIpoDistribution list = SpreadAccountAmount(store, 1, c.Amount, c.CalcMode, c.Mode);
        std::vector<double> shares;
        for (size_t i = 0; i < c.Units.size(); ++i)
            shares.push_back(store[i].Amount);
        // The vectors are compared exactly, which works because the expected shares are whole
        // numbers.
        EXPECT_EQ(shares, c.Shares) << c.Name;
        EXPECT_EQ(store.back().Amount, 0) << c.Name << ": every store row starts from 0";
        // The entries are summed against Distributed and not against the amount asked for, since
        // caps can leave part unplaced: rooms of 100 and 200 take only 300 of 1000.
        double placed = 0;
        for (const TIPO_RATIO& e : list.Entries)
            placed += e.d_en_amount;
        EXPECT_DOUBLE_EQ(placed, list.Distributed) << c.Name;
    }
}

// The instruction page's spread works on the units in list order (by net value), not sorted by
// what they may subscribe.
TEST(IpoDistribute, InstructionAmountOverTheUnitsInListOrder)
{
    struct Unit {
        double EnableBuy, EnableBalance, Amount;
        bool Selected = true;
    };
    struct Case {
        const char* Name;
        std::vector<Unit> Units;
        double Target;
        bool CalcMode;
        int Mode;
        std::vector<double> Amounts;
    };
    // In the first case 1000 / 3 gives 333 twice; the last unit should take 334 but has room for
    // 100, and the rest is not handed back to earlier units. In calculation mode 600 + 400 is cut
    // to 900, so each keeps nine tenths. By cash, 2000 * 100000 / 400000 gives 500, the negative
    // balance adding nothing to the total.
    const Case cases[] = {
        {"equal shares, the last unit capped", {{500, 0, 0}, {400, 0, 0}, {100, 0, 0}}, 1000, false, 0, {333, 333, 100}},
        {"calculation mode takes the excess off in proportion", {{0, 0, 600}, {0, 0, 400}}, 900, true, 0, {540, 360}},
        {"by cash, negative cash counts as none",
         {{5000, 100000, 0}, {5000, -50000, 0}, {5000, 300000, 0}},
         2000,
         false,
         1,
         {500, 0, 1500}},
        {"by cash, the cap holds", {{200, 100000, 0}, {5000, 100000, 0}}, 1000, false, 1, {200, 800}},
        {"an unticked unit gets nothing, the others share",
         {{500, 0, 70, false}, {500, 0, 0}, {500, 0, 0}},
         600,
         false,
         0,
         {0, 300, 300}},
        {"without a price nothing may be subscribed", {{0, 0, 0}, {0, 0, 0}}, 1000, false, 0, {0, 0}},
        {"an unknown mode places nothing", {{500, 0, 40}}, 100, false, 5, {0}},
    };
    for (const Case& c : cases) {
        std::vector<TIpoInstrUnit> units;
        // It stands first in the list, so the amounts are read back from index 1. Unlike the store
        // spread above, which zeroes other accounts' rows, this one must leave the 77 alone.
        units.push_back(TIpoInstrUnit{2, 20, 200, 9000, 9000, 77, true});  // another account keeps its amount
        for (size_t i = 0; i < c.Units.size(); ++i)
            units.push_back(TIpoInstrUnit{1, int(11 + i), int(111 + i), c.Units[i].EnableBuy, c.Units[i].EnableBalance,
                                          c.Units[i].Amount, c.Units[i].Selected});
        // Works in place: the old amounts serve as input in calculation mode and are overwritten
        // otherwise, as the unticked unit's 70 becoming 0 shows.
        DistributeInstrAmount(units, 1, c.Target, c.CalcMode, c.Mode);
        std::vector<double> amounts;
        for (size_t i = 1; i < units.size(); ++i)
            amounts.push_back(units[i].Amount);
        EXPECT_EQ(amounts, c.Amounts) << c.Name;
        EXPECT_EQ(units.front().Amount, 77) << c.Name;
    }
}

}  // namespace
