// A group's edit on "组合指令" shared over one child at a time, as the tree walks them: what a
// freeze, a sale and a new target or amount write into a security row, with what is under way
// counted, sales in buy lots with the odd-lot rule, and the template group's weights.

#include "orders/combi/combishare.h"

#include <gtest/gtest.h>

namespace {

using namespace orders;

// A security of 1,080 held shares at 10, all sellable, on an account worth 1,000,000; 2.00 %
// held (1.08 at the price, the ratio given as the tree has it) and 0.50 % under way.
TCombiShareRow Security()
{
    TCombiShareRow r;
    r.Layer = 4;
    r.InterCode = QStringLiteral("600000SS");
    r.AssetClass = QStringLiteral("1");
    r.Market = QStringLiteral("1");
    r.StockType = QStringLiteral("0");
    r.CombiId = 3021;
    r.FundId = 30;
    r.TotalValue = 1000000;
    r.AvgPrice = r.LastPrice = r.YesterdayClose = 10;
    r.CurrentAmount = r.EnableAmount = 1080;
    r.BuyUnit = 100;
    r.SaleUnit = 1;
    r.CurrentRatio = 2.0;
    r.CurrentRatioText = QStringLiteral("2");
    r.PendingRatio = 0.5;
    r.TargetRatio = r.CopyRatio = 2.0;
    r.CurrentValueCurrency = 10800;
    r.AmountShare = 1080;
    r.BalanceShare = 10800;
    r.TargetAmount = 1080;
    r.TargetValue = r.TargetValueCurrency = 10800;
    return r;
}

TCombiShareContext Context(bool OddLots = true, const char* DimensionTwo = "7")
{
    TCombiShareContext c;
    c.DimensionTwo = QString::fromLatin1(DimensionTwo);
    c.TemplateGroup = QStringLiteral("模板-沪深精选");
    c.Settings.SellOddShares = OddLots;
    c.Direction = [](const QString& Side, const QString&, const QString&, int) {
        return Side == u"1" ? QStringLiteral("1") : QStringLiteral("2");
    };
    return c;
}

TEST(CombiShare, GroupTicksFreezeSellOrReleaseEverySecurity)
{
    struct Case {
        const char* name;
        TCombiShareEdit edit;
        double groupNew;
        bool childFrozen;
        double newValue, instrAmount, targetRatio, targetAmount, frozenAmount;
        const char* direction;
    };
    const Case cases[] = {
        // The holding plus what is under way: 2.00 + 0.50.
        {"frozen", TCombiShareEdit::Frozen, 1, false, 1, 0, 2.5, 1080, 1080, ""},
        {"thawed", TCombiShareEdit::Frozen, 0, true, 0, 0, 2.5, 1080, 0, ""},
        // Every held lot, at most what may be sold; only what is under way stays the target.
        {"sold", TCombiShareEdit::Sale, 1, false, 1, -1080, 0.5, 0, 0, "2"},
        {"a frozen row is never sold", TCombiShareEdit::Sale, 1, true, 0, 0, 2.0, 1080, 0, ""},
        {"the sale taken back", TCombiShareEdit::Sale, 0, false, 0, 0, 2.0, 1080, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCombiShareRow r = Security();
        r.Frozen = c.childFrozen;
        r.SaleFlag = true;
        RCurAssetInfo acc;
        TCombiShareState state;
        double v = kCombiShareStop;
        ShareCombiChild(c.edit, c.groupNew, 0, 0, r, acc, state, Context(), v);
        EXPECT_EQ(v, c.newValue);
        EXPECT_EQ(r.InstrAmount, c.instrAmount);
        EXPECT_DOUBLE_EQ(r.TargetRatio, c.targetRatio);
        EXPECT_EQ(r.TargetAmount, c.targetAmount);
        EXPECT_EQ(r.FrozenAmount, c.frozenAmount);
        EXPECT_EQ(r.Direction, QString::fromLatin1(c.direction));
        if (c.edit == TCombiShareEdit::Frozen) {
            EXPECT_EQ(state.LastGroupFrozen, c.groupNew == 1);
        }
    }
}

TEST(CombiShare, ASaleOfThePartlySellableHoldingIsCutToSaleLots)
{
    TCombiShareRow r = Security();
    r.EnableAmount = 750;
    r.SaleUnit = 100;
    RCurAssetInfo acc;
    TCombiShareState state;
    double v = kCombiShareStop;
    ShareCombiChild(TCombiShareEdit::Sale, 1, 0, 0, r, acc, state, Context(), v);
    EXPECT_EQ(r.InstrAmount, -700);
    // Priced by the operator's settings: market price ("0"), so price 0 and type "5".
    EXPECT_EQ(r.Price, 0);
    EXPECT_EQ(state.PriceTypeCode, u"5");
    EXPECT_DOUBLE_EQ(r.InstrValue, -7000);
}

// A new amount or target on a group: each security's change in buy lots, a sale completing the
// odd lot when the operator allows it, a target at or below what is under way selling all.
TEST(CombiShare, AGroupsChangeIsWholeBuyLotsAndCountsWhatIsUnderWay)
{
    struct Case {
        const char* name;
        TCombiShareEdit edit;
        bool oddLots;
        double newRatio, target;  // the group's new ratio, or the amount for an amount edit
        double weightTotal;       // the child is the last row when it equals its own weight
        double instrAmount, newValue;
        const char* direction;
    };
    const Case cases[] = {
        {"1,050 sold with the odd lot", TCombiShareEdit::Amount, true, 0, -1050, 1080, -1080, -1080, "2"},
        {"1,050 sold without it", TCombiShareEdit::Amount, false, 0, -1050, 1080, -1000, -1000, "2"},
        {"1,099 sold without it", TCombiShareEdit::Amount, false, 0, -1099, 1080, -1000, -1000, "2"},
        {"1,080 sold without it", TCombiShareEdit::Amount, false, 0, -1080, 1080, -1000, -1000, "2"},
        {"1,100 sold without it is all", TCombiShareEdit::Amount, false, 0, -1100, 1080, -1080, -1080, "2"},
        {"120 bought is one lot", TCombiShareEdit::Amount, true, 0, 120, 1080, 100, 100, "1"},
        {"50 is no lot", TCombiShareEdit::Amount, true, 0, 50, 1080, 0, 0, ""},
        // The last row of a group whose target is at or below what is under way sells all.
        {"target below what is under way", TCombiShareEdit::Ratio, true, 0.4, 0, 10800, -1080, 0.5, "2"},
        {"target at what is under way", TCombiShareEdit::Ratio, true, 0.5, 0, 10800, -1080, 0.5, "2"},
        // Not the last row: half the group's weight takes half of (4 − 0.5) % of 1,000,000
        // = 17,500, so 1,750 shares, 670 more, 600 in lots; 1,680 held is 1.68 % + 0.5.
        // The only row of a group: (4 − 0.5) % is 3,500 shares, 2,420 more, 2,400 in lots.
        {"the only row of a group", TCombiShareEdit::Ratio, true, 4, 0, 10800, 2400, 3.98, "1"},
        {"half of a group's new target", TCombiShareEdit::Ratio, true, 4, 0, 21600, 600, 2.18, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCombiShareRow r = Security();
        RCurAssetInfo acc;
        acc.ShareWeightTotal = c.weightTotal;
        acc.ShareTarget = c.edit == TCombiShareEdit::Ratio ? c.newRatio * r.TotalValue / 100 : c.target;
        acc.ShareNewRatio = c.newRatio;
        acc.SharePendingRatio = 0.5;
        TCombiShareState state;
        double v = kCombiShareStop;
        ShareCombiChild(c.edit, c.target, 0, 0, r, acc, state, Context(c.oddLots), v);
        EXPECT_EQ(r.InstrAmount, c.instrAmount);
        EXPECT_NEAR(v, c.newValue, 1e-9);
        EXPECT_EQ(r.Direction, QString::fromLatin1(c.direction));
        EXPECT_EQ(r.TargetAmount, 1080 + c.instrAmount);
        if (c.edit == TCombiShareEdit::Amount) {
            EXPECT_EQ(r.SaleFlag, c.instrAmount < 0);
        }
        EXPECT_EQ(acc.ShareWeightDone, c.edit == TCombiShareEdit::Ratio ? 10800 : 1080);
    }
}

// Prices of automatic orders by the operator's settings, to 2 decimals, never corrected by the
// day's limits.
TEST(CombiShare, AutomaticPricesFollowTheSettings)
{
    struct Case {
        const char* name;
        int sign;
        const char* mode;
        double price;
        const char* type;
    };
    const Case cases[] = {
        {"buy at the market", 1, "0", 0, "5"},
        {"buy at the close plus 1.5 %", 1, "1", 10.15, "1"},
        {"buy at the last plus 2 %", 1, "2", 11.22, "1"},
        {"sell at the close less 1.5 %", -1, "1", 9.85, "1"},
        {"sell at the last less 2 %", -1, "2", 10.78, "1"},
        {"another mode keeps the row's price", 1, "9", 7.77, ""},
    };
    TMultiACSettings s;
    s.BuyCloseMargin = s.SaleCloseMargin = 1.5;
    s.BuyLastMargin = s.SaleLastMargin = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.BuyPriceMode = s.SalePriceMode = QString::fromLatin1(c.mode);
        QString type;
        EXPECT_DOUBLE_EQ(SettingsPrice(c.sign, 7.77, 11, 10, s, type), c.price);
        EXPECT_EQ(type, QString::fromLatin1(c.type));
    }
}

// A third-level child passes the change on: −1, or two alternating tiny values for a group that
// holds nothing, so the tree goes on into it; a frozen one keeps its value.
TEST(CombiShare, ThirdLevelChildrenPassTheChangeOn)
{
    RCurAssetInfo acc;
    TCombiShareState state;
    const auto share = [&](const char* Ratio, bool Frozen) {
        TCombiShareRow r;
        r.Layer = 3;
        r.CurrentRatioText = QString::fromLatin1(Ratio);
        r.Frozen = Frozen;
        double v = kCombiShareStop;
        ShareCombiChild(TCombiShareEdit::Ratio, 5, 0, 3.25, r, acc, state, Context(), v);
        return v;
    };
    EXPECT_EQ(share("0", false), kZeroRatioStepA);
    EXPECT_EQ(share("0", false), kZeroRatioStepB);
    EXPECT_EQ(share("0", false), kZeroRatioStepA);
    EXPECT_EQ(share("1.5", false), -1);
    EXPECT_EQ(share("1.5", true), 3.25);
    EXPECT_TRUE(state.Level3Seen);
    // The next distribution starts afresh but keeps the toggle.
    state.Reset();
    EXPECT_FALSE(state.Level3Seen);
    EXPECT_EQ(share("0", false), kZeroRatioStepB);
}

// Dimension two "模板": the template group's securities take the group's change by their
// template weights; what the group must reach is worked out once per distribution.
TEST(CombiShare, TheTemplateGroupSharesByTheTemplatesWeights)
{
    struct Case {
        const char* name;
        double newRatio;
        double instrAmount;
    };
    // The account's template securities hold 10 % with nothing under way; this one weighs 0.6
    // of the template (the tree's share is the weight × 100).
    const Case cases[] = {
        // 20 %: 200,000 against 100,000 held, 0.6 of 100,000 more is 6,000 shares.
        {"the group grows", 20, 6000},
        // 5 %: 50,000 less, 0.6 of it is 3,000 shares sold.
        {"the group shrinks", 5, -3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCombiShareRow r = Security();
        r.CurrentAmount = r.EnableAmount = 10000;
        r.PendingRatio = 0;
        r.ParentText = QStringLiteral("模板-沪深精选");
        r.BalanceShare = 60;
        RCurAssetInfo acc;
        acc.ShareWeightTotal = 100;
        acc.ShareNewRatio = c.newRatio;
        acc.ShareCurrentRatio = 10;
        acc.ShareTarget = c.newRatio * r.TotalValue / 100;
        TCombiShareState state;
        state.Level3Seen = true;
        TCombiShareContext ctx = Context(true, "5");
        int asked = 0;
        ctx.TemplateSums = [&asked](int Fund) {
            ++asked;
            EXPECT_EQ(Fund, 30);
            return TTemplateSums{10, 0, 1, 1};
        };
        double v = kCombiShareStop;
        ShareCombiChild(TCombiShareEdit::Ratio, c.newRatio, 0, 0, r, acc, state, ctx, v);
        EXPECT_EQ(r.InstrAmount, c.instrAmount);
        EXPECT_EQ(state.TemplateRest, (c.newRatio - 10) * 10000);
        EXPECT_EQ(state.TemplateTotal, 1000000);
        EXPECT_GE(asked, 1);
    }
}

// The other securities under the template dimension share what the template leaves: by the
// account's new ratio while the template's rest holds, else rebased on what is not template (here
// nothing, so all goes) or, at a target of nothing, sold outright.
TEST(CombiShare, OtherSecuritiesUnderTheTemplateShareWhatItLeaves)
{
    struct Case {
        const char* name;
        double newRatio;
        double instrAmount;
        bool sellAllArmed, rebased;
    };
    const Case cases[] = {
        // 20 %: 200,000 for weight 0.6 of 1,000 shares' worth each is 12,000 shares, 2,000 more.
        {"the rest holds", 20, 2000, true, false},
        {"the rest is short: rebased", 5, -10000, false, true},
        {"a target of nothing sells all", 0, -10000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCombiShareRow r = Security();
        r.CurrentAmount = r.EnableAmount = 10000;
        r.PendingRatio = 0;
        r.ParentText = QStringLiteral("其他");
        r.BalanceShare = 60;
        RCurAssetInfo acc;
        acc.ShareWeightTotal = 100;
        acc.ShareNewRatio = c.newRatio;
        acc.ShareCurrentRatio = 10;
        acc.ShareTarget = c.newRatio * r.TotalValue / 100;
        TCombiShareState state;
        state.Level3Seen = true;
        TCombiShareContext ctx = Context(true, "5");
        ctx.TemplateSums = [](int) { return TTemplateSums{10, 0, 1, 1}; };
        double v = kCombiShareStop;
        ShareCombiChild(TCombiShareEdit::Ratio, c.newRatio, 0, 0, r, acc, state, ctx, v);
        EXPECT_EQ(r.InstrAmount, c.instrAmount);
        EXPECT_EQ(state.TemplateRest, (c.newRatio - 10) * 10000);
        EXPECT_EQ(state.SellAllArmed, c.sellAllArmed);
        EXPECT_EQ(state.TemplateRebased, c.rebased);
    }
}

}  // namespace
