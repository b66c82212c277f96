// Editing the portfolio: the checks of typed ratios, amounts and prices, and a group's change
// shared over its securities in whole lots.

#include "orders/multiaccount/portfoliorows.h"

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Buys "1", sells "2"; price type "0" is the limit price, "a" a market type.
TPortfolioLookups Lookups()
{
    // Each lookup is a small stand-alone function, so the expected directions and type names below
    // follow from these lambdas and need no dictionary data.
    TPortfolioLookups l;
    // The side comes back unchanged, so a row's Direction can be compared directly with "1" or
    // "2".
    l.Direction = [](const QString& Side, const QString&, const QString&, int) { return Side; };
    l.PriceTypeName = [](const QString&, const QString&, const QString& Type) {
        return Type == u"0" ? QStringLiteral("限价") : QStringLiteral("市价");
    };
    l.PriceTypeFlag = [](const QString&, const QString&, const QString& Type) {
        return Type == u"a" ? QStringLiteral("1") : QStringLiteral("0");
    };
    // Returning false means no interest is known; the out value is left untouched.
    l.BondInterest = [](const QString&, double&) { return false; };
    return l;
}

// A held stock at 10, ratio 5 entered over 4 held, 500 sellable, 50,000 of cash.
TTypedRow Row()
{
    // One percent of the 1,000,000 is 10,000, or 1,000 shares at 10. The cash of 50,000 therefore
    // pays for a rise of exactly five points, which the ratio cases use as their boundary.
    TTypedRow r;
    r.CopyRatio = 5;
    r.CurrentRatio = 4;
    r.TotalValue = 1000000;
    r.EnableBalance = 50000;
    r.EnableAmount = 500;
    r.LastPrice = 10;
    r.Price = 10;
    r.InstrAmount = 100;
    r.Direction = QStringLiteral("1");
    // A key is the type's code, a bar and its name; the code in front of the bar is what TypeFlag
    // and the lookups are keyed by.
    r.PriceTypeKey = QStringLiteral("0|限价");
    r.AssetClass = QStringLiteral("1");
    r.UpLimit = 11;
    r.DownLimit = 9;
    return r;
}

// Asked collects the questions and may be null; the lambda keeps the pointer, so the list must
// outlive the returned checks. Yes is the answer given to each question.
TTypedChecks Checks(QStringList* Asked = nullptr, bool Yes = true)
{
    TTypedChecks c;
    c.TypeFlag = [](const QString& Code) { return Code == u"a" ? QStringLiteral("1") : QStringLiteral("0"); };
    // A price is on the step when it is a whole number of hundredths: 20.001 gives 2000.1 and
    // fails. The tolerance absorbs binary rounding, without which prices with two decimals could
    // fail too.
    c.TickValid = [](double P) { return std::fabs(P * 100 - std::round(P * 100)) < 1e-6; };
    // Two decimals are fixed because the expected messages quote the limits this way, 9 as [9.00].
    c.FormatLimit = [](double L) { return QString::number(L, 'f', 2); };
    c.Ask = [Asked, Yes](const QString& Q) {
        if (Asked)
            *Asked << Q;
        return Yes;
    };
    return c;
}

TEST(PortfolioTypedInput, TypedTextsAreCheckedBeforeTheyAreStored)
{
    using Check = TTypedResult (*)(const QString&, const TTypedRow&, const TTypedChecks&);
    // One table serves the three checks, which share a signature and so fit one function pointer.
    struct Case {
        const char* name;
        Check check;
        const char* text;
        // Called without a test for empty, so a case that changes nothing must pass none: calling
        // an empty std::function throws.
        std::function<void(TTypedRow&, TTypedChecks&)> setUp;
        int result;  // TTypedResult's
        // The value and inputPrice are compared only for a Store result; refused cases just fill
        // them with 0.
        double value;
        const char* message;
        int inputPrice;
    };
    const auto none = [](TTypedRow&, TTypedChecks&) {};
    // A leading sign means different things per check. For a ratio it is an operation on the
    // entered 5, so "-1" gives 4; for an amount it marks a sale, so "-500" stays -500; for a price
    // it is a negative number and refused. Cash is counted from the higher of the entered and held
    // ratio: 10.5 from 5 needs 55,000 and is refused, while 9 from the held 4 needs just 50,000,
    // where counting from an entered 3 would need 60,000.
    const Case cases[] = {
        {"plus", CheckTypedRatio, "+2", none, TTypedResult::Store, 7, "", 0},
        {"times", CheckTypedRatio, "*2", none, TTypedResult::Store, 10, "", 0},
        {"minus", CheckTypedRatio, "-1", none, TTypedResult::Store, 4, "", 0},
        {"divided by zero", CheckTypedRatio, "/0", none, TTypedResult::Refuse, 0, "请输入正确的委托目标比例！", 0},
        {"not a number", CheckTypedRatio, "5%", none, TTypedResult::Refuse, 0, "请输入正确的委托目标比例！", 0},
        // 5 → 10 needs 50,000 beyond the 5 already entered: just the cash
        {"buy within the cash from the entered ratio", CheckTypedRatio, "10", none, TTypedResult::Store, 10, "", 0},
        {"buy beyond the cash", CheckTypedRatio, "10.5", none, TTypedResult::Refuse, 0, "委托金额超过可用金额", 0},
        {"beyond the cash unchecked", CheckTypedRatio, "10.5", [](TTypedRow&, TTypedChecks& c) { c.CheckBalance = false; },
         TTypedResult::Store, 10.5, "", 0},
        // an entered ratio below the held one: the cash counts from the held ratio (4 → 9)
        {"base is the held ratio", CheckTypedRatio, "9", [](TTypedRow& r, TTypedChecks&) { r.CopyRatio = 3; },
         TTypedResult::Store, 9, "", 0},
        {"sales need no cash", CheckTypedRatio, "-4", none, TTypedResult::Store, 1, "", 0},
        {"sell over the sellable", CheckTypedAmount, "-1000", none, TTypedResult::Refuse, 0, "委托数量超过可卖数量[500]", 0},
        {"sell all the sellable", CheckTypedAmount, "-500", none, TTypedResult::Store, -500, "", 0},
        {"empty amount", CheckTypedAmount, "", none, TTypedResult::Store, 0, "", 0},
        // 5,100 at 10 is 51,000, less the 2,000 this row reserves already
        {"buy with the row's own reserve given back", CheckTypedAmount, "5100",
         [](TTypedRow& r, TTypedChecks&) { r.OldBalance = 2000; }, TTypedResult::Store, 5100, "", 0},
        {"buy over the cash", CheckTypedAmount, "5100", none, TTypedResult::Refuse, 0, "委托数量超过可买数量", 0},
        {"price 0 is priced by the settings", CheckTypedPrice, "0", none, TTypedResult::Store, 0, "", 1},
        {"typed price is kept", CheckTypedPrice, "10.5", none, TTypedResult::Store, 10.5, "", 2},
        {"market type", CheckTypedPrice, "10",
         [](TTypedRow& r, TTypedChecks&) { r.PriceTypeKey = QStringLiteral("a|市价"); }, TTypedResult::Refuse, 0,
         "市价委托的委托价格不能修改！", 0},
        {"negative", CheckTypedPrice, "-1", [](TTypedRow& r, TTypedChecks&) { r.Direction = QStringLiteral("2"); },
         TTypedResult::Refuse, 0, "委托价格必须大于0！", 0},
        {"below the down limit refused", CheckTypedPrice, "8.5",
         [](TTypedRow&, TTypedChecks& c) { c.AskAtLimits = QStringLiteral("0"); }, TTypedResult::Refuse, 0,
         "委托价格不得低于跌停价格[9.00]", 0},
        {"above the up limit refused", CheckTypedPrice, "11.5",
         [](TTypedRow& r, TTypedChecks& c) {
             // With "0" a price past a limit is refused outright with a message; the checks left
             // at their default ask instead, as the next test shows.
             c.AskAtLimits = QStringLiteral("0");
             r.Direction = QStringLiteral("2");
         },
         TTypedResult::Refuse, 0, "委托价格不得超过涨停价格[11.00]", 0},
        {"fixed price mode", CheckTypedPrice, "0", [](TTypedRow& r, TTypedChecks&) { r.PriceMode = QStringLiteral("1"); },
         TTypedResult::Refuse, 0, "当前委托证券的价格模式为固定价格,\r\n不允许下达市价委托，请输入价格。", 0},
        {"class 6 only on the price step", CheckTypedPrice, "20.001",
         [](TTypedRow& r, TTypedChecks&) {
             // 20.001 also lies above the row's up limit of 11, yet the message expected is the
             // one about the price step.
             r.AssetClass = QStringLiteral("6");
             r.Direction = QStringLiteral("2");
         },
         TTypedResult::Refuse, 0, "委托价格必须为最小价差的整数倍！", 0},
        {"no type yet takes the limit type", CheckTypedPrice, "10",
         [](TTypedRow& r, TTypedChecks&) {
             // With neither side nor type key there is no type code to look up; the price must
             // still be accepted and marked as typed, with InputPrice 2.
             r.Direction.clear();
             r.PriceTypeKey.clear();
         },
         TTypedResult::Store, 10, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Row and checks are built anew for each case because setUp changes them in place.
        TTypedRow r = Row();
        TTypedChecks k = Checks();
        c.setUp(r, k);
        const TTypedResult got = c.check(QString::fromUtf8(c.text), r, k);
        EXPECT_EQ(int(got.Result), c.result);
        // The message is compared for stored values as well: accepting an input must leave it
        // empty.
        EXPECT_EQ(got.Message, QString::fromUtf8(c.message));
        if (c.result == TTypedResult::Store) {
            EXPECT_DOUBLE_EQ(got.Value, c.value);
            EXPECT_EQ(got.InputPrice, c.inputPrice);
        }
    }
}

// A sale at 10 with a down limit of 10.5 and an up limit of 9.5 breaks both limits at once, so the
// number of questions shows whether the second limit was looked at.
TEST(PortfolioTypedInput, APastTheDownLimitAskedYesSkipsTheUpLimitAndNoDropsTheInput)
{
    // Limits crossed so that the up limit would refuse the price if it were looked at.
    TTypedRow r = Row();
    r.Direction = QStringLiteral("2");
    r.DownLimit = 10.5;
    r.UpLimit = 9.5;
    // Both answers are tried on the same row, which the check takes as const and so cannot change
    // between the rounds.
    for (const bool yes : {true, false}) {
        QStringList asked;
        const TTypedResult got = CheckTypedPrice(QStringLiteral("10"), r, Checks(&asked, yes));
        // Comparing the whole list also proves that exactly one question was put, whichever answer
        // followed.
        EXPECT_EQ(asked, QStringList{QStringLiteral("委托价格已经低于跌停价格[10.50],是否继续？")});
        // Answering no gives Discard, not Refuse: the user has already seen the question, so the
        // input is dropped with no further message.
        EXPECT_EQ(int(got.Result), yes ? int(TTypedResult::Store) : int(TTypedResult::Discard));
        EXPECT_TRUE(got.Message.isEmpty());
    }
}

// ----- sharing -----

// A security at Price in a group of 1,000,000, lots of 100.
TShareRow Security(const char* Code, double Price, double Current, double BalanceShare)
{
    TShareRow r;
    r.InterCode = QString::fromLatin1(Code);
    r.AssetClass = QStringLiteral("1");
    r.Market = QStringLiteral("1");
    r.StockType = QStringLiteral("0");
    r.TotalValue = 1000000;
    // Average and last price are equal, so amounts worked out from value and orders priced at the
    // last price use the same number.
    r.AvgPrice = r.LastPrice = Price;
    r.CurrentAmount = Current;
    // The whole holding is sellable unless a case lowers EnableAmount.
    r.EnableAmount = Current;
    r.BuyUnit = r.SaleUnit = 100;
    // Two weights are kept side by side: BalanceShare divides a group's ratio or value,
    // AmountShare, here the holding, divides a typed amount.
    r.BalanceShare = BalanceShare;
    r.AmountShare = Current;
    r.CurrentValueCurrency = Current * Price;
    return r;
}

// Walks the children as the tree does: the remainder shrinks by each change, a child left at
// kShareStop ends the walk. The values given, kShareStop for the rows not reached.
std::vector<double> Share(TShareEdit Edit, double GroupNew, double GroupOld, std::vector<TShareRow>& Rows,
                          TShareAccumulators Acc, const std::vector<TCombiPriceRule>& Settings = {},
                          const TShareOptions& Options = {})
{
    // Acc is taken by value: it accumulates over the rows of one walk, and the caller's copy stays
    // as it was and can be used for another walk.
    std::vector<double> given(Rows.size(), kShareStop);
    double remainder = GroupNew - GroupOld;
    for (size_t i = 0; i < Rows.size(); ++i) {
        double v = kShareStop;
        // Only a ratio edit measures its change against TargetRatio; the other edits use
        // InstrAmount. The flag edits are walked here with one row each, so the remainder left
        // after them is not used.
        const double old = Edit == TShareEdit::Ratio ? Rows[i].TargetRatio : Rows[i].InstrAmount;
        ShareChild(Edit, GroupNew, remainder, old, Rows[i], Acc, Settings, Lookups(), Options, v);
        // Whatever lies above kShareStop counts as given, so the constant must be lower than any
        // real sale: -1,500 shares has to pass this test.
        if (!(v > kShareStop))
            break;
        given[i] = v;
        // Only the change is taken off, not the new value. Of -2,000, a first child going from 0
        // to -1,500 leaves -500 for the next.
        remainder -= v - old;
    }
    return given;
}

TEST(PortfolioShare, AGroupTargetIsSharedByWeightAndTheLastRowTakesWhatIsLeft)
{
    // Buys at the first sell level as type "a" (a market type: the last price).
    const std::vector<TCombiPriceRule> settings = ParsePricesSet(QStringLiteral("1||1|1|a|3|0|"));
    struct Case {
        const char* name;
        double groupRatio;
        std::function<void(std::vector<TShareRow>&, TShareAccumulators&)> setUp;
        std::vector<double> amounts;  // l_instr_amount of each row
    };
    // In the frozen case the target of 100,000 less 20,000 leaves 80,000. A gets 60 of the 100
    // open weights, 48,000 or 4,800 shares, less 1,000 held is 3,800; B gets the other 32,000,
    // 1,600 shares at 20.
    const Case cases[] = {
        // 10% of 1,000,000: 60,000 to A (6,000 at 10, 1,000 held), the rest 40,000 to B at 20
        {"60/40 weights", 10, [](std::vector<TShareRow>&, TShareAccumulators&) {}, {5000, 2000}},
        // C frozen with 20,000: A 60/100 of 80,000, B what is left after C
        {"a frozen member",
         10,
         [](std::vector<TShareRow>& rows, TShareAccumulators& acc) {
             TShareRow c = Security("C", 10, 2000, 20);
             c.Frozen = true;
             c.FrozenBalance = 20000;
             c.FrobleShare = 20;
             // C goes in front so that B remains the last row, which takes what is left and which
             // the checks after the loop read through back().
             rows.insert(rows.begin(), c);
             // The total includes C's 20, and the same 20 counts as done, so 100 stays to be
             // divided between A and B.
             acc.WeightTotal = 120;
             acc.WeightDone = 20;
             acc.Frozen = 20000;
         },
         {0, 3800, 1600}},
        // down to 0: A sells its sellable 550 in whole lots
        {"a sale above the sellable lots",
         0,
         [](std::vector<TShareRow>& rows, TShareAccumulators&) { rows[0].EnableAmount = 550; },
         {-500, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TShareRow> rows{Security("A", 10, 1000, 60), Security("B", 20, 0, 40)};
        // InputPrice 2 marks a typed price. Without it the setting would turn B's type into "a",
        // as it does for A further down.
        rows[1].InputPrice = 2;  // B's price typed: it keeps its own type
        rows[1].Price = 19;
        rows[1].PriceType = QStringLiteral("限价");
        rows[1].PriceTypeKey = QStringLiteral("0|限价");
        TShareAccumulators acc;
        acc.WeightTotal = 100;
        c.setUp(rows, acc);
        // The typed percentage becomes money: 10 gives 100,000.
        acc.Target = c.groupRatio * 1000000 / 100;
        Share(TShareEdit::Ratio, c.groupRatio, 5, rows, acc, settings);
        // The amounts are indexed in step with the rows, and a case may add a row, so a mismatch
        // must end the test here.
        ASSERT_EQ(rows.size(), c.amounts.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].InterCode.toStdString());
            EXPECT_DOUBLE_EQ(rows[i].InstrAmount, c.amounts[i]);
            // A frozen row takes no part in the sharing; its amount of 0 is checked, its target
            // figures are not.
            if (rows[i].Frozen)
                continue;
            EXPECT_DOUBLE_EQ(rows[i].TargetAmount, rows[i].CurrentAmount + c.amounts[i]);
            // For A in the first case, 6,000 shares at 10 are 60,000, a ratio of 6.
            EXPECT_DOUBLE_EQ(rows[i].TargetRatio, rows[i].TargetAmount * rows[i].AvgPrice * 100 / 1000000);
        }
        const TShareRow& b = rows.back();
        EXPECT_EQ(b.PriceTypeKey, u"0|限价");
        // When the group goes down to 0, B holds nothing and gets no order, so its price is not
        // compared.
        if (b.InstrAmount != 0) {
            EXPECT_DOUBLE_EQ(b.Price, 19);
        }
    }
    // A priced anew by the setting
    std::vector<TShareRow> rows{Security("A", 10, 1000, 60), Security("B", 20, 0, 40)};
    // Given by position: weights of 100 in total and a target of 100,000, the values the loop
    // above sets by name.
    TShareAccumulators acc{0, 0, 0, 100, 100000};
    Share(TShareEdit::Ratio, 10, 5, rows, acc, settings);
    EXPECT_EQ(rows[0].PriceTypeKey, u"a|市价");
    EXPECT_EQ(rows[0].Direction, u"1");
}

// A unit holding A (1,000 at 10) and B (500 at 20) adjusted to a template of A 60% and C 40%,
// C added at 25: the group's 20,000 is shared 60 : 40 between A and C, B out of the template is
// sold unless the set keeps such holdings. Buys are priced at the first sell level by the
// settings, whatever was typed; no setting prices sales, which go at the last price.
TEST(PortfolioTemplate, AGroupsValueIsDividedByTheTemplatesWeights)
{
    const std::vector<TCombiPriceRule> settings = ParsePricesSet(QStringLiteral("1||1|1|0|3|0|"));
    struct Expected {
        double amount;
        // An empty direction, with price 0 and an empty key, stands for a row left without an
        // order.
        const char* direction;
        double price;
        const char* key;
    };
    struct Case {
        const char* name;
        bool sellUnweighted;
        std::function<void(std::vector<TShareRow>&)> setUp;
        std::vector<Expected> rows;  // A, B, C
    };
    // A's 60% is 12,000, 1,200 shares at 10, so 200 are bought; C's 8,000 at 25 is 320, cut to
    // 300. When B may sell only 200 it keeps 300 worth 6,000, and 20,000 - 12,000 - 6,000 leaves
    // 2,000 for C, 80 shares and no lot. When the set keeps B, its value is not taken off and C
    // still buys 300.
    const Case cases[] = {
        {"B sold",
         true,
         [](std::vector<TShareRow>&) {},
         {{200, "1", 10.5, "0|限价"}, {-500, "2", 20, "0|限价"}, {300, "1", 25.5, "0|限价"}}},
        {"B kept by the set",
         false,
         [](std::vector<TShareRow>&) {},
         {{200, "1", 10.5, "0|限价"}, {0, "", 0, ""}, {300, "1", 25.5, "0|限价"}}},
        {"B's sale capped by what it may sell today",
         true,
         [](std::vector<TShareRow>& r) { r[1].EnableAmount = 250; },
         // what B keeps leaves C less than a lot
         {{200, "1", 10.5, "0|限价"}, {-200, "2", 20, "0|限价"}, {0, "", 0, ""}}},
        {"A's typed price given up for the settings'",
         true,
         [](std::vector<TShareRow>& r) {
             // Unlike the sharing of a typed ratio, which keeps a price marked 2, the template
             // prices A again at 10.5.
             r[0].InputPrice = 2;
             r[0].Price = 9.9;
         },
         {{200, "1", 10.5, "0|限价"}, {-500, "2", 20, "0|限价"}, {300, "1", 25.5, "0|限价"}}},
        {"C's settings price beyond its up limit goes out at 0",
         true,
         [](std::vector<TShareRow>& r) { r[2].SalePrice1 = 28; },
         {{200, "1", 10.5, "0|限价"}, {-500, "2", 20, "0|限价"}, {300, "1", 0, "0|限价"}}},
        {"no sellable lot left: B out without an order",
         true,
         [](std::vector<TShareRow>& r) { r[1].EnableAmount = 50; },
         {{200, "1", 10.5, "0|限价"}, {0, "", 0, ""}, {0, "", 0, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // B's weight of 0 is what puts it outside the template; A and C make up the 100.
        std::vector<TShareRow> rows{Security("A", 10, 1000, 60), Security("B", 20, 500, 0), Security("C", 25, 0, 40)};
        for (TShareRow& r : rows) {
            // Half a unit above the last price makes a price from the settings (10.5, 25.5)
            // distinct from the last price used for sales.
            r.SalePrice1 = r.LastPrice + 0.5;
            // Ten percent either way puts C's up limit at 27.5: the usual 25.5 is within it, the
            // 28 of one case is not.
            r.UpLimit = r.LastPrice * 1.1;
            r.DownLimit = r.LastPrice * 0.9;
        }
        // Runs after the loop above, which would otherwise overwrite a case's own sell level.
        c.setUp(rows);
        TShareAccumulators acc;
        acc.WeightTotal = 100;
        // 1,000 at 10 plus 500 at 20, the value the group holds before the adjustment.
        acc.Target = 20000;
        // The rows share one accumulator and must be taken in order: what B cannot sell has to be
        // known before C gets the rest.
        for (TShareRow& r : rows)
            ShareByTemplate(r, acc, c.sellUnweighted, settings, Lookups());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].InterCode.toStdString());
            const Expected& e = c.rows[i];
            EXPECT_DOUBLE_EQ(rows[i].InstrAmount, e.amount);
            EXPECT_EQ(rows[i].Direction, QString::fromUtf8(e.direction));
            EXPECT_DOUBLE_EQ(rows[i].Price, e.price);
            EXPECT_EQ(rows[i].PriceTypeKey, QString::fromUtf8(e.key));
            // The name is what follows the first bar; an empty key gives an empty name, so rows
            // without an order are covered too.
            EXPECT_EQ(rows[i].PriceType, QString::fromUtf8(e.key).section(u'|', 1));
            if (!c.sellUnweighted && i == 1)
                continue;  // left as it was
            EXPECT_DOUBLE_EQ(rows[i].TargetAmount, rows[i].CurrentAmount + e.amount);
            EXPECT_DOUBLE_EQ(rows[i].TargetValueCurrency, rows[i].TargetAmount * rows[i].AvgPrice);
            EXPECT_DOUBLE_EQ(rows[i].TargetRatio, rows[i].TargetAmount * rows[i].AvgPrice * 100 / 1000000);
        }
        // The weights are used up even where a row ended without an order, so the last row is
        // recognised in each case.
        EXPECT_DOUBLE_EQ(acc.WeightDone, 100);
    }
}

TEST(PortfolioShare, AnAmountOnAGroupIsSharedByHoldingsAndOtherLevelsPassOrStop)
{
    std::vector<TShareRow> rows{Security("A", 10, 3000, 60), Security("B", 20, 1000, 40)};
    TShareAccumulators acc{0, 0, 0, 4000, -2000};
    // -2,000 by holdings: A 3/4 (-1,500), B what is left (-500)
    const std::vector<double> given = Share(TShareEdit::Amount, -2000, 0, rows, acc);
    EXPECT_EQ(given, (std::vector<double>{-1500, -500}));
    EXPECT_EQ(rows[0].Direction, u"2");

    // A first-level row's children (level 2) stop the share; a level-3 child passes it on.
    std::vector<TShareRow> levels{Security("U", 0, 0, 0), Security("G", 0, 0, 0)};
    // The layer alone decides here: 2 leaves the value at kShareStop and ends the walk, 3 lets it
    // go on.
    levels[0].Layer = 2;
    levels[1].Layer = 3;
    EXPECT_EQ(Share(TShareEdit::Amount, 100, 0, levels, acc)[0], kShareStop);
    std::vector<TShareRow> group{levels[1]};
    // The -1 is a mark for passing on, not a share of the 100; it lies above kShareStop, so the
    // walk continues.
    EXPECT_EQ(Share(TShareEdit::Amount, 100, 0, group, acc)[0], -1);
}

TEST(PortfolioShare, FreezingAndSaleOnlyOverAGroup)
{
    TShareOptions options;
    options.SaleSkipStop = true;
    options.SaleUseStockTypes = true;
    // The list takes in class "1", which Security() sets, and leaves out the "4" of one case.
    options.UseStockTypes = QStringLiteral("12");
    struct Case {
        const char* name;
        std::function<void(TShareRow&)> setUp;
        double flag;      // the flag the row takes
        double amount;    // its amount after
        const char* key;  // its price type key after
    };
    // A skipped row still takes the flag and merely gets no order; only the frozen one has the
    // flag itself refused. The order is the smaller of sellable and held amount in whole lots: 550
    // gives 500, and 1,500 sellable with 1,000 held gives 1,000.
    const Case sale[] = {
        {"sells the sellable lots", [](TShareRow& r) { r.EnableAmount = 550; }, 1, -500, "0|限价"},
        {"capped by the holding", [](TShareRow& r) { r.EnableAmount = 1500; }, 1, -1000, "0|限价"},
        {"frozen is never sale-only", [](TShareRow& r) { r.Frozen = true; }, 0, 0, ""},
        {"suspended skipped", [](TShareRow& r) { r.StopFlag = QStringLiteral("1"); }, 1, 0, ""},
        {"class outside the types skipped", [](TShareRow& r) { r.AssetClass = QStringLiteral("4"); }, 1, 0, ""},
        {"nothing sellable skipped", [](TShareRow& r) { r.EnableAmount = 0; }, 1, 0, ""},
        {"cash rows untouched", [](TShareRow& r) { r.Layer = 5; }, 1, 0, ""},
    };
    for (const Case& c : sale) {
        SCOPED_TRACE(c.name);
        std::vector<TShareRow> rows{Security("A", 10, 1000, 60)};
        c.setUp(rows[0]);
        const std::vector<double> given = Share(TShareEdit::Sale, 1, 0, rows, {}, {}, options);
        EXPECT_EQ(given[0], c.flag);
        EXPECT_DOUBLE_EQ(rows[0].InstrAmount, c.amount);
        EXPECT_EQ(rows[0].PriceTypeKey, QString::fromUtf8(c.key));
        if (c.amount != 0) {
            EXPECT_DOUBLE_EQ(rows[0].Price, 10);  // no setting: the last price
            // The value carries the sign of the order: -500 at 10 is -5,000.
            EXPECT_DOUBLE_EQ(rows[0].InstrValue, c.amount * 10);
            EXPECT_DOUBLE_EQ(rows[0].TargetAmount, 0);
        }
    }

    // Freezing resets to the holding and clears "卖"; unfreezing resets too and clears the figures.
    std::vector<TShareRow> rows{Security("A", 10, 1000, 60)};
    // The row starts with a sale flag, an order and a price type, so that freezing has something
    // to clear.
    rows[0].SaleFlag = true;
    rows[0].InstrAmount = -500;
    rows[0].CurrentRatio = 1;
    rows[0].PriceTypeKey = QStringLiteral("0|限价");
    EXPECT_EQ(Share(TShareEdit::Frozen, 1, 0, rows, {})[0], 1);
    EXPECT_FALSE(rows[0].SaleFlag);
    EXPECT_DOUBLE_EQ(rows[0].InstrAmount, 0);
    EXPECT_DOUBLE_EQ(rows[0].TargetRatio, 1);
    EXPECT_DOUBLE_EQ(rows[0].TargetAmount, 1000);
    EXPECT_TRUE(rows[0].PriceTypeKey.isEmpty());
    // The frozen value is the holding's 10,000 and the frozen weight its BalanceShare of 60, the
    // two figures a later sharing sets aside.
    EXPECT_DOUBLE_EQ(rows[0].FrozenBalance, 10000);
    EXPECT_DOUBLE_EQ(rows[0].FrobleShare, 60);
    // Continues on the row frozen above; starting from a fresh row, the zeros below would prove
    // nothing.
    EXPECT_EQ(Share(TShareEdit::Frozen, 0, 1, rows, {})[0], 0);
    EXPECT_DOUBLE_EQ(rows[0].FrozenBalance, 0);
    EXPECT_DOUBLE_EQ(rows[0].FrobleShare, 0);
    // a mixed parent value hands the remainder on
    EXPECT_EQ(Share(TShareEdit::Select, 0.5, 0, rows, {})[0], 0.5);
}

}  // namespace
