// The multi-account form's tree and arithmetic over a small fund list: the tree's account
// rows, the weights and allocations with the figures operators check by hand, pruning, the
// selection and the guards of typed cells.

#include "instructions/forms/multifundalloc.h"

#include "framework/data/query/rowpacket.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using instructions::TFundListRow;
using instructions::TMultiFundAlloc;

// One row of the fund list as a test case gives it. Units that share a Fund end up under the same
// account, or the same product in the product form. Balance may be left out of the braces, and 1e9
// then covers the buys in these cases, so cash matters just where a test passes a smaller figure.
struct Unit {
    int Fund;
    double Holding;        // L_AMOUNT and the holding with instructions
    double NetValue;       // EN_ASSET_ASSET
    double Enable;         // L_ENABLE_AMOUNT
    double Balance = 1e9;  // EN_ENABLE_BALANCE
};

// A fund list of the given units (fund n, unit 10n + i, combination 100n + i) in its tree; with
// Products, fund n is product n of the product form.
class AllocTree {
public:
    // Builds a ready tree in one step: field setup, the list data, the entry defaults and the
    // hooks come first, then Build with the same rows. Tests overwrite single Entry values
    // afterwards, so the defaults here (price 10, trade unit 100) hold wherever a test says
    // nothing else.
    explicit AllocTree(const std::vector<Unit>& Units, bool FundLevelOnly = false, const QString& Direction = "1",
                       bool Products = false)
    {
        // Set ahead of SetUpFields and Build, so that both already see which of the two forms they
        // work for.
        alloc.Entry.ProductLevel = Products;
        alloc.SetUpFields();
        RowPacketWriter w;
        w.AddField(u"L_FUND_ID", kwfield::ftInteger);
        w.AddField(u"L_ASSET_ID", kwfield::ftInteger);
        w.AddField(u"L_COMBI_ID", kwfield::ftInteger);
        w.AddField(u"vc_fund_name", kwfield::ftString, 50);
        w.AddField(u"vc_asset_name", kwfield::ftString, 50);
        w.AddField(u"L_AMOUNT", kwfield::ftFloat);
        w.AddField(u"EN_ASSET_ASSET", kwfield::ftFloat);
        w.AddField(u"EN_FUND_ASSET", kwfield::ftFloat);
        w.AddField(u"EN_NAV", kwfield::ftFloat);
        w.AddField(u"L_GROUP_ID", kwfield::ftInteger);
        w.AddField(u"vc_group_name", kwfield::ftString, 64);
        std::vector<TFundListRow> rows;
        int n = 0;
        for (const Unit& u : Units) {
            // The fund's net value is the sum over all its units, worked out again for each unit,
            // so sibling rows carry the same total. Units of 1e6, 2e6 and 3e6 in fund 1 each get a
            // FundValue of 6e6.
            double fundValue = 0;
            for (const Unit& v : Units)
                if (v.Fund == u.Fund)
                    fundValue += v.NetValue;
            TFundListRow r;
            r.FundId = u.Fund;
            // The counter runs over the whole list and does not restart per fund: after three
            // units of fund 1, the first unit of fund 2 is unit 24 with combination 204. The
            // increment stands here, so CombiId and SourceRecNo below use the raised value and
            // record numbers start at 1.
            r.AssetId = u.Fund * 10 + (++n);
            r.CombiId = u.Fund * 100 + n;
            r.FundName = QStringLiteral("账户%1").arg(u.Fund);
            r.AssetName = QStringLiteral("单元%1").arg(r.AssetId);
            r.Amount = r.RealAmount = u.Holding;
            r.AssetValue = u.NetValue;
            r.FundValue = fundValue;
            r.EnableAmount = u.Enable;
            r.EnableBalance = u.Balance;
            r.SourceRecNo = n;
            if (Products) {
                r.GroupId = u.Fund;
                r.GroupName = QStringLiteral("产品%1").arg(u.Fund);
                r.ProductValue = fundValue;
            }
            // The packet repeats the figures of r in the order of the AddField calls above. A
            // field added there needs its value at the same place here, or the later values land
            // in the wrong columns.
            w.AddRow({QString::number(r.FundId), QString::number(r.AssetId), QString::number(r.CombiId), r.FundName,
                      r.AssetName, QString::number(r.Amount), QString::number(r.AssetValue), QString::number(fundValue),
                      QStringLiteral("1"), QString::number(r.GroupId), r.GroupName});
            rows.push_back(r);
        }
        list.SetData(w.Finish());
        alloc.Entry.DefaultPrice = 10;
        alloc.Entry.Direction = Direction;
        // The side follows from the direction: "2" gives "2", an empty direction gives "0", and
        // anything else counts as "1".
        alloc.Entry.DirectionSide = Direction == QLatin1String("2") ? "2" : Direction.isEmpty() ? "0" : "1";
        alloc.Entry.TradeUnit = 100;
        alloc.Hooks.FindSideDirection = [](const QString& Side) { return Side == QLatin1String("S") ? "2" : "1"; };
        alloc.Hooks.DirectionUnit = [](const QString&) { return 100.0; };
        alloc.Hooks.IsBuying = [](const QString& d) { return d == QLatin1String("1"); };
        // The hook captures this and reads pruneAnswer when it is called, so a test may change the
        // answer after construction as long as it does so before Calculate. For the same reason an
        // AllocTree must stay where it was built: the hook in a copy would still count on the
        // original.
        alloc.Hooks.ConfirmPrune = [this] {
            ++asked;
            return pruneAnswer;
        };
        // Buyable quantity at price 10 in lots of 100: one lot costs 1000, so the default balance
        // of 1e9 gives 100000000 and a balance of 100 gives 0.
        alloc.Build(rows, FundLevelOnly, Direction, [](double Balance) { return std::trunc(Balance / 1000) * 100; });
    }
    // The rows below the accounts or products, in tree order, which the expected vectors of the
    // cases follow. The pointers are the tree's own rows, so they must not be used once the
    // AllocTree is gone.
    std::vector<TTreeRowData*> Units() const
    {
        std::vector<TTreeRowData*> out;
        for (TTreeRowData* r : alloc.Rows())
            if (!r->IsGroup)
                out.push_back(r);
        return out;
    }
    std::vector<double> Column(const char* Field) const
    {
        std::vector<double> out;
        for (TTreeRowData* r : Units())
            out.push_back(alloc.Value(r, Field));
        return out;
    }
    std::vector<bool> Ticks() const
    {
        std::vector<bool> out;
        for (TTreeRowData* r : Units())
            out.push_back(alloc.IsSelected(r));
        return out;
    }
    // Members are initialised in the order of declaration, and alloc is constructed from list and
    // tree, so these two have to stay above it.
    TKwDataSet list;
    TjwTreeDataSet tree;
    TMultiFundAlloc alloc{list, tree};
    int asked = 0;
    bool pruneAnswer = true;
};

// One calculation over a single account. The amounts and ticks are the state after Calculate, one
// entry per unit in list order. Both vectors are compared whole, so their length must match the
// number of units.
struct AllocCase {
    const char* name;
    std::vector<Unit> units;
    const char* direction;
    const char* targetType;
    double target;
    const char* weightMode;
    bool perAccount;
    double price;
    const char* minimum;  // CombiDeleteMin, "flag|amount"
    std::vector<double> amounts;
    std::vector<bool> ticks;
};

class Allocation : public ::testing::TestWithParam<AllocCase> { };

// "计算" over one account: the weights by the mode, then the target by the type.
TEST_P(Allocation, SpreadsTheTargetOverTheTickedUnits)
{
    const AllocCase& c = GetParam();
    AllocTree t(c.units, false, QString::fromLatin1(c.direction));
    TMultiFundAlloc& a = t.alloc;
    a.Entry.TargetType = QString::fromLatin1(c.targetType);
    a.Entry.TargetValue = c.target;
    a.Entry.WeightMode = QString::fromLatin1(c.weightMode);
    a.Entry.PerAccount = c.perAccount;
    a.Entry.PriceText = QString::number(c.price);
    const QString minimum = QString::fromLatin1(c.minimum);
    // The text before the bar switches the minimum on and the text after it is the quantity:
    // "1|350" drops units below 350, while "0|500" carries a figure that must have no effect.
    a.Entry.DropBelowMinimum = minimum.section(QLatin1Char('|'), 0, 0) == QLatin1String("1");
    a.Entry.MinimumAmount = minimum.section(QLatin1Char('|'), 1, 1).toDouble();
    QString message;
    // The first argument makes Calculate derive the weights from WeightMode. With false it works
    // from the ratios already on the rows, as the tests that write INSTR_RATIO themselves do.
    ASSERT_TRUE(a.Calculate(true, QStringLiteral("指令数量:"), message)) << message.toStdString();
    EXPECT_EQ(t.Column("INSTR_AMOUNT"), c.amounts);
    EXPECT_EQ(t.Ticks(), c.ticks);
    std::vector<double> balances;
    for (double q : c.amounts)
        balances.push_back(q * c.price);
    // The amounts of money are compared just where all units kept their tick. A unit dropped by
    // the minimum still shows its quantity of 300, so quantity times price is no sure expectation
    // for its balance.
    if (std::find(c.ticks.begin(), c.ticks.end(), false) == c.ticks.end()) {
        EXPECT_EQ(t.Column("INSTR_BALANCE"), balances);
    }
}

const std::vector<Unit> kThree = {{1, 0, 1e6, 1e6}, {1, 0, 1e6, 1e6}, {1, 0, 1e6, 1e6}};

// Shares are cut to lots of 100 and the last unit takes what is left: 1000 over three is 333, so
// 300, 300 and 400; 1050 leaves 450, which is not cut. A sell capped at 250 passes its shortfall
// on: 1000 - 250 - 300 = 450. Money is first divided by the price: 100000 at 10 is 10000, or 5000
// each. Half of a holding of 1234 is 617, cut to 600. Net values of 3 to 1 give 750, cut to 700,
// and the rest of 300.
const AllocCase kAllocations[] = {
    {"last share takes the rest", kThree, "1", "1", 1000, "6", false, 10, "0|0", {300, 300, 400}, {true, true, true}},
    {"equal shares lose no lot to rounding",
     std::vector<Unit>(6, Unit{1, 0, 1e6, 1e6}),
     "1",
     "1",
     600,
     "6",
     false,
     10,
     "0|0",
     {100, 100, 100, 100, 100, 100},
     {true, true, true, true, true, true}},
    {"last share is not rounded", kThree, "1", "1", 1050, "6", false, 10, "0|0", {300, 300, 450}, {true, true, true}},
    {"a sell cap carries on",
     {{1, 0, 1e6, 250}, {1, 0, 1e6, 1e6}, {1, 0, 1e6, 1e6}},
     "2",
     "1",
     1000,
     "6",
     false,
     10,
     "0|0",
     {250, 300, 450},
     {true, true, true}},
    {"an amount at the price",
     {{1, 0, 1e6, 1e6}, {1, 0, 1e6, 1e6}},
     "1",
     "2",
     100000,
     "6",
     false,
     10,
     "0|0",
     {5000, 5000},
     {true, true}},
    {"a share of the holding", {{1, 1234, 1e6, 1e6}}, "1", "3", 50, "6", false, 10, "0|0", {600}, {true}},
    {"zero net values untick",
     {{1, 0, 0, 1e6}, {1, 0, 0, 1e6}},
     "1",
     "1",
     1000,
     "1",
     false,
     10,
     "0|0",
     {0, 0},
     {false, false}},
    {"per account each unit its own", kThree, "1", "1", 350, "6", true, 10, "0|0", {300, 300, 300}, {true, true, true}},
    {"below the minimum unticks", kThree, "1", "1", 1000, "6", false, 10, "1|350", {300, 300, 400}, {false, false, true}},
    {"the minimum off keeps them", kThree, "1", "1", 1000, "6", false, 10, "0|500", {300, 300, 400}, {true, true, true}},
    {"net value weights",
     {{1, 0, 3e6, 1e6}, {1, 0, 1e6, 1e6}},
     "1",
     "1",
     1000,
     "1",
     false,
     10,
     "0|0",
     {700, 300},
     {true, true}},
};
INSTANTIATE_TEST_SUITE_P(MultiFunds, Allocation, ::testing::ValuesIn(kAllocations), testing_support::ByName());

// The prompt is built from the caption passed in, with its colon removed, so the same check serves
// forms that label the field differently. The failed call leaves the quantities at 0.
TEST(MultiFundAlloc, AMissingQuantityIsAskedForByItsCaption)
{
    AllocTree t(kThree);
    t.alloc.Entry.TargetType = QStringLiteral("1");
    t.alloc.Entry.TargetValue = 0;
    QString message;
    EXPECT_FALSE(t.alloc.Calculate(true, QStringLiteral("单笔数量:"), message));
    EXPECT_EQ(message, QStringLiteral("请先输入单笔数量"));
    EXPECT_EQ(t.Column("INSTR_AMOUNT"), (std::vector<double>{0, 0, 0}));
}

// Without a direction each unit moves towards its weight of its own net value.
TEST(MultiFundAlloc, WithoutDirectionAUnitAboveItsTargetSellsOneBelowBuys)
{
    // Each unit's goal is 10% of its net value of 100000, which is 10000 or 1000 shares at price
    // 10. The first holds 2000 and must sell 1000; the second holds nothing and must buy 1000. The
    // quantity is positive either way, as the side is kept in C_ENTRUST_DIRECTION.
    AllocTree t({{1, 2000, 100000, 2000}, {1, 0, 100000, 0}}, false, QString());
    TMultiFundAlloc& a = t.alloc;
    a.Entry.TargetType = QStringLiteral("6");
    a.Entry.PriceText = QStringLiteral("10");
    for (TTreeRowData* r : t.Units())
        a.SetValue(r, "INSTR_RATIO", 10);
    QString message;
    // False keeps the ratios typed above; weights computed by mode would replace them.
    ASSERT_TRUE(a.Calculate(false, QString(), message));
    const std::vector<TTreeRowData*> units = t.Units();
    EXPECT_EQ(a.Text(units[0], "C_ENTRUST_DIRECTION"), QStringLiteral("2"));
    EXPECT_EQ(a.Text(units[1], "C_ENTRUST_DIRECTION"), QStringLiteral("1"));
    EXPECT_EQ(t.Column("INSTR_AMOUNT"), (std::vector<double>{1000, 1000}));
    EXPECT_EQ(t.Column("L_TARGET_AMOUNT"), (std::vector<double>{1000, 1000}));
}

TEST(MultiFundAlloc, AccountRowsSumTheirUnitsAndShareTheNetValue)
{
    AllocTree t({{1, 100, 1e6, 1e6}, {1, 200, 2e6, 1e6}, {1, 300, 3e6, 1e6}, {2, 50, 5e5, 1e6}});
    TMultiFundAlloc& a = t.alloc;
    ASSERT_EQ(a.Rows().size(), 6u);  // two accounts, four units
    TTreeRowData* first = a.Rows().front();
    ASSERT_TRUE(a.IsAccount(first));
    EXPECT_EQ(a.Value(first, "L_FUND_ID"), 1);
    EXPECT_EQ(a.Value(first, "l_layer_num"), 1);
    EXPECT_EQ(a.Value(first, "EN_ASSET_ASSET"), 6e6);
    EXPECT_EQ(a.Value(first, "EN_REAL_CURRENT_AMOUNT"), 600);
    // This figure is shared and not summed: each of the three units already carries the account's
    // full 6e6, and adding them up would show 18e6.
    EXPECT_EQ(a.Value(first, "EN_FUND_ASSET"), 6e6);
    EXPECT_EQ(a.Value(first, "L_CANBUY_AMOUNT"), 3 * 100000000.0);
    a.Entry.TargetType = QStringLiteral("1");
    a.Entry.TargetValue = 1200;
    a.Entry.WeightMode = QStringLiteral("6");
    a.Entry.PriceText = QStringLiteral("10");
    QString message;
    ASSERT_TRUE(a.Calculate(true, QStringLiteral("指令数量:"), message));
    // Weight mode "6" gives equal shares per unit whatever the net values are: 1200 over four
    // units is 300 each, so the account with three units shows 900 and the one with a single unit
    // 300.
    EXPECT_EQ(a.Value(first, "INSTR_AMOUNT"), 900);
    // Rows come depth first: index 0 is the first account, 1 to 3 are its units, and 4 is the
    // second account.
    EXPECT_EQ(a.Value(a.Rows()[4], "INSTR_AMOUNT"), 300);
}

TEST(MultiFundAlloc, UntickingAnAccountClearsItsUnitsAndTickingBringsThemBack)
{
    AllocTree t({{1, 100, 1e6, 1e6}, {1, 200, 1e6, 1e6}, {2, 300, 1e6, 1e6}});
    TMultiFundAlloc& a = t.alloc;
    a.Entry.TargetType = QStringLiteral("1");
    a.Entry.TargetValue = 900;
    a.Entry.WeightMode = QStringLiteral("6");
    a.Entry.PriceText = QStringLiteral("10");
    QString message;
    ASSERT_TRUE(a.Calculate(true, QStringLiteral("指令数量:"), message));
    ASSERT_EQ(t.Column("INSTR_AMOUNT"), (std::vector<double>{300, 300, 300}));
    a.SetSelected(a.Rows().front(), false);
    EXPECT_EQ(t.Ticks(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(t.Column("INSTR_AMOUNT"), (std::vector<double>{0, 0, 300}));
    // The target holding falls back to the plain holding, 100 and 200, once the quantity is gone.
    // The unit of the other account keeps 300 held plus 300 bought.
    EXPECT_EQ(t.Column("L_TARGET_AMOUNT"), (std::vector<double>{100, 200, 600}));
    EXPECT_EQ(a.Value(a.Rows().front(), "INSTR_AMOUNT"), 0);
    a.SetSelected(a.Rows().front(), true);
    EXPECT_EQ(t.Ticks(), (std::vector<bool>{true, true, true}));
}

// Two units whose buys exceed their cash: one question, and the answer holds for both.
TEST(MultiFundAlloc, AvailabilityShortfallsAreAskedAboutOnce)
{
    for (const bool yes : {true, false}) {
        // Each unit is given 300 shares, which cost 3000 at price 10. The first two have 100 in
        // cash and fall short; the third has plenty and must keep its tick under either answer.
        AllocTree t({{1, 0, 1e6, 0, 100}, {1, 0, 1e6, 0, 100}, {1, 0, 1e6, 0, 1e9}});
        t.pruneAnswer = yes;
        TMultiFundAlloc& a = t.alloc;
        a.Entry.TargetType = QStringLiteral("1");
        a.Entry.TargetValue = 900;
        a.Entry.WeightMode = QStringLiteral("6");
        a.Entry.PriceText = QStringLiteral("10");
        a.Entry.StopRisk = true;
        QString message;
        ASSERT_TRUE(a.Calculate(true, QStringLiteral("指令数量:"), message));
        EXPECT_EQ(t.asked, 1);
        // Yes unticks both short units, no leaves them as they are. In both runs Calculate itself
        // succeeds, so refusing the pruning does not cancel the calculation.
        EXPECT_EQ(t.Ticks(), (std::vector<bool>{!yes, !yes, true})) << yes;
    }
}

// One typed cell. An edit that is not taken has two forms: refused with a message, or ignored with
// an empty one. In both the field must show its former value.
struct EditCase {
    const char* name;
    const char* field;
    const char* text;
    const char* targetType;
    bool taken;
    double value;         // of the field afterwards
    const char* message;  // shown, or empty
};

class CellEdit : public ::testing::TestWithParam<EditCase> { };

TEST_P(CellEdit, TakesWhatTheColumnAllows)
{
    const EditCase& c = GetParam();
    AllocTree t({{1, 1000, 1e6, 1e6}});
    TMultiFundAlloc& a = t.alloc;
    a.Entry.TargetType = QString::fromLatin1(c.targetType);
    a.Entry.PriceText = QStringLiteral("10");
    TTreeRowData* unit = t.Units().front();
    // These are the values a rejected edit has to leave in place. SetValue writes the single field
    // and recalculates nothing, which is why the target holding still reads 1000, the plain
    // holding, and not 1500.
    a.SetValue(unit, "INSTR_AMOUNT", 500);
    a.SetValue(unit, "INSTR_RATIO", 5);
    QString message;
    EXPECT_EQ(a.EditCell(unit, QString::fromLatin1(c.field), QString::fromLatin1(c.text), message), c.taken);
    EXPECT_EQ(message, QString::fromUtf8(c.message));
    EXPECT_EQ(a.Value(unit, c.field), c.value);
    // The recalculation state must be down again after every edit, including those that were
    // refused or ignored.
    EXPECT_FALSE(a.Recalculating());
}

// The quantity bound is exclusive and is checked on the typed number: 1000000000000 is refused,
// while 999999999999 passes and is then cut to 999999999900. A ratio is accepted under target type
// "3" and ignored under "1". Exponent notation such as 1e12 is read as a number and meets the same
// bound.
const EditCase kEdits[] = {
    {"quantity at the bound refused", "INSTR_AMOUNT", "1000000000000", "1", false, 500,
     "指令数量必须小于1,000,000,000,000！"},
    {"quantity below the bound kept", "INSTR_AMOUNT", "999999999999", "1", true, 999999999900, ""},
    {"quantity cut to the unit", "INSTR_AMOUNT", "250", "1", true, 200, ""},
    {"negative quantity ignored", "INSTR_AMOUNT", "-100", "1", false, 500, ""},
    {"text ignored", "INSTR_AMOUNT", "abc", "1", false, 500, ""},
    {"ratio ignored under a quantity target", "INSTR_RATIO", "20", "1", false, 5, ""},
    {"ratio above its bound refused", "INSTR_RATIO", "200000000000000", "3", false, 5, "比例不能超过100000000000000%！"},
    {"ratio of the holding", "INSTR_RATIO", "20", "3", true, 20, ""},
    {"target holding at the bound refused", "L_TARGET_AMOUNT", "1e12", "1", false, 1000,
     "目标持仓必须小于1,000,000,000,000！"},
};
INSTANTIATE_TEST_SUITE_P(MultiFunds, CellEdit, ::testing::ValuesIn(kEdits), testing_support::ByName());

// A ratio typed under a holding target recalculates the row's quantity from the holding.
TEST(MultiFundAlloc, ARatioEditRecalculatesTheRow)
{
    AllocTree t({{1, 1000, 1e6, 1e6}});
    TMultiFundAlloc& a = t.alloc;
    a.Entry.TargetType = QStringLiteral("3");
    a.Entry.PriceText = QStringLiteral("10");
    TTreeRowData* unit = t.Units().front();
    QString message;
    ASSERT_TRUE(a.EditCell(unit, QStringLiteral("INSTR_RATIO"), QStringLiteral("25"), message));
    EXPECT_EQ(a.Value(unit, "INSTR_AMOUNT"), 200);  // 25% of 1000 in lots of 100
    // The bought 200 is added to the holding of 1000, so the target follows the lot-cut quantity
    // and not the exact 250.
    EXPECT_EQ(a.Value(unit, "L_TARGET_AMOUNT"), 1200);
}

// A buyable quantity follows the price; account rows carry their units' sums.
TEST(MultiFundAlloc, BuyableAmountsFollowThePriceWithAccountSums)
{
    AllocTree t({{1, 0, 1e6, 10, 10000}, {1, 0, 1e6, 20, 25000}});
    TMultiFundAlloc& a = t.alloc;
    // The callback stands for price 20, where a lot costs 2000: 10000 buys 5 lots, and 25000 buys
    // 12 with the half lot dropped. The values set by Build at price 10 were 1000 and 2500, so a
    // stale column would be noticed.
    a.RecalcCanBuyAmounts([](double Balance) { return std::trunc(Balance / (100 * 20.0)) * 100; });
    EXPECT_EQ(t.Column("L_CANBUY_AMOUNT"), (std::vector<double>{500, 1200}));
    TTreeRowData* account = a.Rows().front();
    EXPECT_EQ(a.Value(account, "L_CANBUY_AMOUNT"), 1700);
    EXPECT_EQ(a.Value(account, "EN_ENABLE_BALANCE"), 35000);
    EXPECT_EQ(a.Value(account, "L_ENABLE_AMOUNT"), 30);
}

// With FundLevelOnly there is no parent level: each row is a fund that can be worked on directly,
// so IsAccount is false for it although column 0 shows the account's name.
TEST(MultiFundAlloc, WithoutUnitLevelTheRowsAreTheAccounts)
{
    AllocTree t({{1, 0, 1e6, 1e6}, {2, 0, 1e6, 1e6}}, true);
    for (TTreeRowData* r : t.alloc.Rows())
        EXPECT_FALSE(t.alloc.IsAccount(r));
    EXPECT_EQ(t.alloc.Rows().size(), 2u);
    EXPECT_EQ(t.tree.TextAt(0, 0), QStringLiteral("账户1"));
}

// The order in which an amount reply arrives, against the quantities that rows 101 to 103 must end
// up with.
struct PairCase {
    const char* name;
    std::vector<int> replyCombis;  // the amount reply's combinations in the order they come
    std::vector<double> amounts;   // what rows 101, 102 and 103 then hold
};

class EnablePairing : public ::testing::TestWithParam<PairCase> { };

// A reply that comes short or in another order puts no figure on the wrong unit.
TEST_P(EnablePairing, RepliesMeetTheirRowsByCombination)
{
    const PairCase& c = GetParam();
    std::vector<TFundListRow> rows(3);
    for (int i = 0; i < 3; ++i) {
        rows[size_t(i)].FundId = 1;
        rows[size_t(i)].AssetId = 11 + i;
        rows[size_t(i)].CombiId = 101 + i;
    }
    orders::TAmountOutArray amounts;
    for (int combi : c.replyCombis) {
        auto o = std::make_unique<orders::QOUT_AMOUNT>();
        o->l_basecombi_id = combi;
        o->vc_inter_code = QStringLiteral("600000SS");
        // The two figures differ, and both depend on the combination, so a wrong row or a wrong
        // field shows up in the result: combination 101 must give 1010 from l_tn_amount and not
        // 101 from l_t0_amount.
        o->l_tn_amount = combi * 10;
        o->l_t0_amount = combi;
        amounts.push_back(std::move(o));
    }
    orders::TBalanceOutArray balances;
    // The cash reply is out of order and lacks unit 12. With en_tn_balance used, units 11 and 13
    // get 11000 and 13000, and the middle row stays at 0 instead of taking its neighbour's figure.
    for (int asset : {13, 11}) {
        auto o = std::make_unique<orders::QOUT_BALANCE>();
        o->l_fund_id = 1;
        o->l_asset_id = asset;
        o->vc_currency_no = QStringLiteral("CNY");
        o->en_t0_balance = asset * 100;
        o->en_tn_balance = asset * 1000;
        balances.push_back(std::move(o));
    }
    instructions::ApplyEnableFigures(rows, amounts, balances, QStringLiteral("600000SS"), QStringLiteral("CNY"), true,
                                     false);
    std::vector<double> got, cash;
    for (const TFundListRow& r : rows) {
        got.push_back(r.EnableAmount);
        cash.push_back(r.EnableBalance);
    }
    EXPECT_EQ(got, c.amounts);
    EXPECT_EQ(cash, (std::vector<double>{11000, 0, 13000}));
}

// All three rows keep their places whatever the reply does: a combination that does not arrive
// leaves 0 on its row, and an empty reply leaves 0 on all of them.
const PairCase kPairs[] = {
    {"in order", {101, 102, 103}, {1010, 1020, 1030}},
    {"reordered", {103, 101, 102}, {1010, 1020, 1030}},
    {"short", {103}, {0, 0, 1030}},
    {"another security's row", {}, {0, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(MultiFunds, EnablePairing, ::testing::ValuesIn(kPairs), testing_support::ByName());

// The product form: the same arithmetic over units grouped by product, with its differences.
struct ProductCase {
    const char* name;
    std::vector<Unit> units;  // Fund is the product here
    const char* direction;
    const char* targetType;
    double target;
    const char* weightMode;
    bool perUnit;
    std::vector<bool> ticked;    // before "计算"
    std::vector<double> ratios;  // typed, empty: by the weight mode
    std::vector<double> amounts;
};

class ProductAllocation : public ::testing::TestWithParam<ProductCase> { };

TEST_P(ProductAllocation, SpreadsOverTheSelectedUnitsAcrossProducts)
{
    const ProductCase& c = GetParam();
    AllocTree t(c.units, false, QString::fromLatin1(c.direction), true);
    TMultiFundAlloc& a = t.alloc;
    a.Entry.TargetType = QString::fromLatin1(c.targetType);
    a.Entry.TargetValue = c.target;
    a.Entry.WeightMode = QString::fromLatin1(c.weightMode);
    a.Entry.PerAccount = c.perUnit;
    a.Entry.PriceText = QStringLiteral("10");
    const std::vector<TTreeRowData*> units = t.Units();
    for (size_t i = 0; i < units.size(); ++i) {
        if (!c.ticked[i])
            a.SetSelected(units[i], false);
        // what an earlier calculation left on the row
        a.SetValue(units[i], "INSTR_AMOUNT", c.ticked[i] ? 0 : 700);
    }
    for (size_t i = 0; i < c.ratios.size(); ++i)
        a.SetValue(units[i], "INSTR_RATIO", c.ratios[i]);
    QString message;
    // Typed ratios are kept by passing false; without them the weight mode decides.
    ASSERT_TRUE(a.Calculate(c.ratios.empty(), QStringLiteral("指令数量:"), message)) << message.toStdString();
    EXPECT_EQ(t.Column("INSTR_AMOUNT"), c.amounts);
}

// The spread runs over all selected units, with no split per product first: 4000 at 3 to 1 gives
// 3000 and 1000. An unticked unit takes no share and keeps its 700, so 1000 is halved between the
// other two. Per unit, 10050 is cut to 10000 for both, whatever their ratios of 0 and 50. In the
// sell, 1000 each is held to 300 on the first unit and the last one takes the remaining 1700.
const ProductCase kProductAllocations[] = {
    {"net value weights across products",
     {{1, 0, 3e6, 1e6}, {2, 0, 1e6, 1e6}},
     "1",
     "1",
     4000,
     "1",
     false,
     {true, true},
     {},
     {3000, 1000}},
    {"an unselected unit keeps its figures",
     {{1, 0, 1e6, 1e6}, {1, 0, 1e6, 1e6}, {2, 0, 1e6, 1e6}},
     "1",
     "1",
     1000,
     "6",
     false,
     {true, false, true},
     {},
     {500, 700, 500}},
    {"a weight of 0 still gets the per-unit quantity",
     {{1, 0, 1e6, 1e6}, {2, 0, 1e6, 1e6}},
     "1",
     "1",
     10050,
     "6",
     true,
     {true, true},
     {0, 50},
     {10000, 10000}},
    {"a sell is held to the sellable amount",
     {{1, 5000, 1e6, 300}, {2, 5000, 1e6, 5000}},
     "2",
     "1",
     2000,
     "6",
     false,
     {true, true},
     {},
     {300, 1700}},
};
INSTANTIATE_TEST_SUITE_P(Products, ProductAllocation, ::testing::ValuesIn(kProductAllocations), testing_support::ByName());

// Product rows sum their units; unticking one clears the units of that product only.
TEST(ProductAlloc, ProductRowsGroupTheirUnitsAndUntickTogether)
{
    AllocTree t({{1, 100, 1e6, 1e6}, {1, 200, 3e6, 1e6}, {2, 300, 2e6, 1e6}}, false, "1", true);
    TMultiFundAlloc& a = t.alloc;
    ASSERT_EQ(a.Rows().size(), 5u);
    TTreeRowData* first = a.Rows().front();
    EXPECT_EQ(a.Value(first, "L_GROUP_ID"), 1);
    EXPECT_EQ(t.tree.TextAt(0, 0), QStringLiteral("产品1"));
    EXPECT_EQ(a.Value(first, "EN_ASSET_ASSET"), 4e6);
    // The product's value is carried on each of its units, so the product row shows 4e6 once and
    // not the doubled sum.
    EXPECT_EQ(a.Value(first, "EN_PRODUCT_ASSET"), 4e6);
    a.Entry.TargetType = QStringLiteral("1");
    a.Entry.TargetValue = 900;
    a.Entry.WeightMode = QStringLiteral("6");
    a.Entry.PriceText = QStringLiteral("10");
    QString message;
    ASSERT_TRUE(a.Calculate(true, QStringLiteral("指令数量:"), message));
    ASSERT_EQ(t.Column("INSTR_AMOUNT"), (std::vector<double>{300, 300, 300}));
    a.SetSelected(first, false);
    EXPECT_EQ(t.Ticks(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(t.Column("INSTR_AMOUNT"), (std::vector<double>{0, 0, 300}));
}

// A typed amount gives way to the quantity; a typed target value stays as typed.
TEST(ProductAlloc, TypedAmountsAndTargetValues)
{
    struct Case {
        const char* name;
        const char* field;
        const char* text;
        bool onProduct;
        bool taken;
        double amount, balance, target;  // INSTR_AMOUNT, INSTR_BALANCE, EN_TARGET_VALUE afterwards
        const char* message;
    };
    // A typed 50000 would be 5000 shares, but the quantity of 1000 wins: the amount returns to
    // 1000 x 10 = 10000, and the target value becomes (1000 held + 1000) x 10 = 20000. The
    // amount's bound is exclusive, so 100000000000000 itself is refused. A product row ignores a
    // typed amount without a message but accepts a target value.
    const Case cases[] = {
        {"an amount recomputed from the quantity", "INSTR_BALANCE", "50000", false, true, 1000, 10000, 20000, ""},
        {"an amount at its bound", "INSTR_BALANCE", "100000000000000", false, false, 1000, 123, 4000,
         "指令金额必须小于100,000,000,000,000！"},
        {"an amount on a product row", "INSTR_BALANCE", "50000", true, false, 0, 0, 0, ""},
        {"a target value stored", "EN_TARGET_VALUE", "77777", false, true, 1000, 123, 77777, ""},
        {"a target value on a product row", "EN_TARGET_VALUE", "5", true, true, 0, 0, 5, ""},
    };
    for (const Case& c : cases) {
        AllocTree t({{1, 1000, 1e6, 1e6}}, false, "1", true);
        TMultiFundAlloc& a = t.alloc;
        a.Entry.TargetType = QStringLiteral("1");
        a.Entry.PriceText = QStringLiteral("10");
        TTreeRowData* row = c.onProduct ? a.Rows().front() : t.Units().front();
        // 123 and 4000 do not fit the quantity of 1000 at price 10, so any recalculation would
        // change them. That they survive a refused edit or a typed target value shows that none
        // took place.
        if (!c.onProduct) {
            a.SetValue(row, "INSTR_AMOUNT", 1000);
            a.SetValue(row, "INSTR_BALANCE", 123);
            a.SetValue(row, "EN_TARGET_VALUE", 4000);
        }
        QString message;
        EXPECT_EQ(a.EditCell(row, QString::fromLatin1(c.field), QString::fromLatin1(c.text), message), c.taken) << c.name;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.name;
        // A product row was not seeded above, so just its target value is compared.
        if (!c.onProduct) {
            EXPECT_EQ(a.Value(row, "INSTR_AMOUNT"), c.amount) << c.name;
            EXPECT_EQ(a.Value(row, "INSTR_BALANCE"), c.balance) << c.name;
        }
        EXPECT_EQ(a.Value(row, "EN_TARGET_VALUE"), c.target) << c.name;
    }
    // The multi-account form takes neither.
    AllocTree t({{1, 1000, 1e6, 1e6}});
    QString message;
    EXPECT_FALSE(t.alloc.EditCell(t.Units().front(), QStringLiteral("INSTR_BALANCE"), QStringLiteral("5"), message));
    EXPECT_FALSE(t.alloc.EditCell(t.Units().front(), QStringLiteral("EN_TARGET_VALUE"), QStringLiteral("5"), message));
}

}  // namespace
