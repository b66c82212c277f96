// The compact quote list's positions between loads: pushed entrusts and deals on a small
// fixture of position rows and quote rows.

#include "futures/holdings/hqpositionmerge.h"

#include "framework/data/query/kwdataset.h"

#include <gtest/gtest.h>

namespace {

using namespace futures;

// Two in-memory data sets and the merge that works on them. The merge is declared after both
// because it is constructed with them, and its callbacks capture this, so a Fixture must stay
// where it was built and is not to be copied or moved.
struct Fixture {
    TKwDataSet positions, grid;
    QStringList added;
    QString market = QStringLiteral("7");
    // The first callback turns a report code into the code used by the rows, IF2701 into IF2701ZJ.
    // The second reads the market member at each call, so a test can switch the market after
    // construction. The third is run when the merge wants a contract added to the quote list.
    TQuotePositionMerge merge{positions,
                              grid,
                              {[](const QString& Report, const QString&) { return Report + QStringLiteral("ZJ"); },
                               [this](const QString&) { return market; },
                               [this](const QString& Code) {
                                   // Insert places the new row before the current one, so First
                                   // has to come before it for the contract to appear at the top.
                                   // The call is also logged in added, which lets a test tell an
                                   // insertion from a row that was there before.
                                   added << Code;
                                   grid.First();
                                   grid.Insert();
                                   grid.FieldByName(QStringLiteral("vc_inter_code")).SetValue(Code);
                                   grid.Post();
                               }}};

    // The merge already refers to both data sets when this body runs, but they get their fields
    // only here. Fields have to be defined before CreateDataSet, so a field the merge starts to
    // use must be added to these lists.
    Fixture()
    {
        for (const char* f : {"vc_inter_code", "c_position_flag"})
            positions.AddFieldDef(QLatin1String(f), kwfield::ftString, 20);
        for (const char* f : {"l_current_amount", "l_today_amount", "l_lastday_left_amount", "l_prebuy_amount",
                              "l_presale_amount", "en_current_cost", "l_today_open_amount", "en_today_open_value",
                              "l_max_entrust_serial_no", "l_max_realdeal_serial_no"})
            positions.AddFieldDef(QLatin1String(f), kwfield::ftFloat, 0);
        positions.CreateDataSet();
        for (const char* f : {"vc_inter_code", "vc_long_position", "vc_short_position"})
            grid.AddFieldDef(QLatin1String(f), kwfield::ftString, 40);
        for (const char* f : {"l_long_amount", "l_long_today_amount", "en_long_cost", "l_short_amount",
                              "l_short_today_amount", "en_short_cost", "en_avg_price", "en_today_avg_price", "en_profit",
                              "en_last_price", "en_pre_price", "l_multiple"})
            grid.AddFieldDef(QLatin1String(f), kwfield::ftFloat, 0);
        grid.CreateDataSet();
    }
    // A position row: lots, today's, yesterday's, pending opens and closes, cost.
    void Position(const char* Code, const char* Side, double Lots, double Today, double Yesterday, double PreBuy,
                  double PreSale, double Cost = 0)
    {
        // The figures are stored as given, without a check that Today and Yesterday add up to
        // Lots. Side is 1 for the row shown as the long position and 2 for the short one.
        positions.Append();
        const auto set = [&](const char* f, const QVariant& v) { positions.FieldByName(QLatin1String(f)).SetValue(v); };
        set("vc_inter_code", QLatin1String(Code));
        set("c_position_flag", QLatin1String(Side));
        set("l_current_amount", Lots);
        set("l_today_amount", Today);
        set("l_lastday_left_amount", Yesterday);
        set("l_prebuy_amount", PreBuy);
        set("l_presale_amount", PreSale);
        set("en_current_cost", Cost);
        // Today's opening totals and the highest serials start at 0, so the row begins as if no
        // entrust or deal had been counted in it.
        for (const char* f :
             {"l_today_open_amount", "en_today_open_value", "l_max_entrust_serial_no", "l_max_realdeal_serial_no"})
            set(f, 0);
        positions.Post();
    }
    // Only the code is filled in; a test that checks averages or profit has to set the prices and
    // the multiple itself.
    void Quote(const char* Code)
    {
        grid.Append();
        grid.FieldByName(QStringLiteral("vc_inter_code")).SetValue(QLatin1String(Code));
        grid.Post();
    }
    // Returns lots\today\pre-buy\pre-sell/yesterday of the first row with this code and side, such
    // as 10\4\5\0/6, or a dash when there is none. PositionText formats the current row, so the
    // search leaves the cursor on the match. The merge can therefore not count on the cursor
    // staying where it left it.
    QString Figures(const char* Code, const char* Side)
    {
        for (positions.First(); !positions.Eof(); positions.Next())
            if (positions.FieldByName(QStringLiteral("vc_inter_code")).AsString() == QLatin1String(Code) &&
                positions.FieldByName(QStringLiteral("c_position_flag")).AsString() == QLatin1String(Side))
                return TQuotePositionMerge::PositionText(positions) + u'/' +
                       QString::number(positions.FieldByName(QStringLiteral("l_lastday_left_amount")).AsFloat());
        return QStringLiteral("-");
    }
    // Reads the quote row, not the position row, and so shows whether the merge carried its change
    // over to the list. A dash means that the contract is not listed; the grid's cursor moves as
    // well.
    QString Shown(const char* Code, const char* Field)
    {
        for (grid.First(); !grid.Eof(); grid.Next())
            if (grid.FieldByName(QStringLiteral("vc_inter_code")).AsString() == QLatin1String(Code))
                return grid.FieldByName(QLatin1String(Field)).AsString();
        return QStringLiteral("-");
    }
};

// Entrusts carry the report code, so the merge has to go through the first callback to find the
// row. Serial 100 is the value that the EntrustMark check below is built around.
pushes::TPUSH_FUTUREENTADD Add(const char* Report, const char* Direction, int Amount, int Serial = 100)
{
    pushes::TPUSH_FUTUREENTADD a;
    a.vc_report_code = QLatin1String(Report);
    a.c_market_no = QStringLiteral("7");
    a.c_entrust_direction = QLatin1String(Direction);
    a.l_entrust_amount = Amount;
    a.l_entrust_serial_no = Serial;
    return a;
}

// Deals carry the full code already. Cost is the whole cost of the deal, not a price per lot, and
// it is independent of en_deal_price, which stays at 3500 unless a test changes it.
pushes::TPUSH_REALDEAL Deal(const char* Code, const char* Direction, int Amount, const char* CloseType = "0",
                            double Cost = 0)
{
    pushes::TPUSH_REALDEAL d;
    d.vc_inter_code = QLatin1String(Code);
    d.c_entrust_direction = QLatin1String(Direction);
    d.l_deal_amount = Amount;
    d.en_deal_price = 3500;
    d.en_current_cost = Cost;
    d.c_close_type = QLatin1String(CloseType);
    d.l_realdeal_serial_no = 100;
    return d;
}

TEST(QuotePositionMerge, NewEntrustsRaiseThePendingLotsOfTheirSide)
{
    Fixture f;
    f.Quote("IF2701ZJ");
    f.Position("IF2701ZJ", "1", 10, 4, 6, 0, 0);
    // A result of 1 means that the entrust was applied, 2 that it was passed over. V is a
    // buy-open: its 5 lots go to the third figure, while lots held and today's lots stay at 10 and
    // 4.
    EXPECT_EQ(f.merge.EntrustAdd(Add("IF2701", "V", 5)), 1);
    EXPECT_EQ(f.Shown("IF2701ZJ", "vc_long_position"), u"10\\4\\5\\0");
    EXPECT_EQ(f.merge.EntrustAdd(Add("IF2701", "W", 2)), 1) << "a sell-close is the long side's";
    EXPECT_EQ(f.Shown("IF2701ZJ", "vc_long_position"), u"10\\4\\5\\2");
    EXPECT_EQ(f.merge.EntrustAdd(Add("IF2701", "X", 3)), 1) << "a sell-open has no row yet: one is made";
    EXPECT_EQ(f.Shown("IF2701ZJ", "vc_short_position"), u"0\\0\\3\\0");
    // The mark is inclusive: serial 100 is already covered. The next entrust, 101, lies past the
    // mark and is passed over because its amount is 0.
    f.merge.EntrustMark = 100;
    EXPECT_EQ(f.merge.EntrustAdd(Add("IF2701", "V", 5, 100)), 2) << "the load covers it";
    EXPECT_EQ(f.merge.EntrustAdd(Add("IF2701", "V", 0, 101)), 2);

    // A contract the list does not show: a position row always, a quote row only with the option.
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show);
        Fixture g;
        g.merge.ShowHoldingStock = show;
        g.Quote("IF2701ZJ");
        // The entrust counts as applied with either setting, since the position row is made in
        // both; the option decides only about the quote row.
        EXPECT_EQ(g.merge.EntrustAdd(Add("IC2701", "V", 2)), 1);
        EXPECT_EQ(g.Figures("IC2701ZJ", "1"), u"0\\0\\2\\0/0");
        EXPECT_EQ(g.added, show ? QStringList{u"IC2701ZJ"_qs} : QStringList());
        EXPECT_EQ(g.grid.RecordCount(), show ? 2 : 1);
        if (show) {
            g.grid.First();
            EXPECT_EQ(g.grid.FieldByName(QStringLiteral("vc_inter_code")).AsString(), u"IC2701ZJ") << "at the top";
            EXPECT_EQ(g.Shown("IC2701ZJ", "vc_long_position"), u"0\\0\\2\\0");
        }
    }
}

// Both kinds of push take their lots off the pending figure of their side. More lots than were
// pending means that the rows no longer agree with the pushes, so the merge asks for a reload.
TEST(QuotePositionMerge, WastesAndWithdrawalsLowerPendingLotsNotBelowZero)
{
    // 2 - 3 would be -1 and is held at 0 with a reload wanted; 5 - 3 leaves 2; 3 - 3 reaches
    // exactly 0, which is in order and wants no reload.
    const struct {
        double pending;
        int wasted;
        const char* text;
        bool reload;
    } cases[] = {{2, 3, "10\\4\\0\\0", true}, {5, 3, "10\\4\\2\\0", false}, {3, 3, "10\\4\\0\\0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pending);
        // Each case runs through both push types on a fresh fixture, because ReloadWanted and the
        // lowered figure would otherwise carry over. The two structures name their amount
        // differently: l_cancel_amount and l_entrust_amount.
        for (const bool withdraw : {false, true}) {
            Fixture f;
            f.Quote("IF2701ZJ");
            f.Position("IF2701ZJ", "1", 10, 4, 6, c.pending, 0);
            if (withdraw) {
                pushes::TPUSH_FUTUREWITHDRAW w;
                w.vc_inter_code = QStringLiteral("IF2701ZJ");
                w.c_entrust_direction = QStringLiteral("V");
                w.l_cancel_amount = c.wasted;
                EXPECT_EQ(f.merge.WithdrawSuc(w), 1);
            } else {
                pushes::TPUSH_FUTUREWASTE w;
                w.vc_inter_code = QStringLiteral("IF2701ZJ");
                w.c_entrust_direction = QStringLiteral("V");
                w.l_entrust_amount = c.wasted;
                EXPECT_EQ(f.merge.EntrustWaste(w), 1);
            }
            EXPECT_EQ(f.Shown("IF2701ZJ", "vc_long_position"), QString::fromLatin1(c.text));
            EXPECT_EQ(f.merge.ReloadWanted, c.reload);
        }
    }
    // Outside the list, or a cancel of a withdrawal, nothing changes.
    Fixture f;
    // There is a position row but no quote row yet, so the waste is passed over although its lots
    // could be found.
    f.Position("IF2701ZJ", "1", 10, 4, 6, 5, 0);
    pushes::TPUSH_FUTUREWASTE w;
    w.vc_inter_code = QStringLiteral("IF2701ZJ");
    w.c_entrust_direction = QStringLiteral("V");
    w.l_entrust_amount = 3;
    EXPECT_EQ(f.merge.EntrustWaste(w), 2);
    f.Quote("IF2701ZJ");
    // The contract is listed from here on, so the cancel flag alone makes the difference. The 5
    // pending lots in the last check show that neither call touched the position row.
    w.c_cancel_flag = QStringLiteral("1");
    EXPECT_EQ(f.merge.EntrustWaste(w), 2);
    EXPECT_EQ(f.Figures("IF2701ZJ", "1"), u"10\\4\\5\\0/6");
}

// A close lowers the lots, the pending closes and the cost in any case; market and close type
// decide only how it is split between today's and yesterday's lots.
TEST(QuotePositionMerge, ClosingDealsTakeTheirPartsByMarketAndCloseType)
{
    const struct {
        // Each case closes 6 of 9 lots, so 3 remain. With yesterday's first, 5 and 4 become 3 and
        // 0: 4 lots come from yesterday and the other 2 from today. The two single-part closes
        // differ at the lower end: today's part goes to 5 - 6 = -1, yesterday's 4 - 6 stops at 0.
        const char* what;
        const char* market;
        const char* closeType;
        double today, yesterday;
        int lots;
        const char* after;  // lots\today\pre-buy\pre-sell/yesterday
    } cases[] = {
        {"yesterday's first outside market 3", "7", "0", 5, 4, 6, "3\\3\\0\\0/0"},
        {"no yesterday's: today's", "7", "0", 9, 0, 6, "3\\3\\0\\0/0"},
        {"market 3, today's close", "3", "5", 5, 4, 6, "3\\-1\\0\\0/4"},
        {"market 3, forced: yesterday's then today's", "3", "2", 5, 4, 6, "3\\3\\0\\0/0"},
        {"market 3, forced without yesterday's: today's", "3", "2", 9, 0, 6, "3\\3\\0\\0/0"},
        {"market 3, yesterday's close, not below 0", "3", "4", 5, 4, 6, "3\\5\\0\\0/0"},
        {"market 3, another close type changes neither part", "3", "1", 5, 4, 6, "3\\5\\0\\0/4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        // Set before the deal is merged; the callback reads it then, and the position row itself
        // holds no market.
        f.market = QLatin1String(c.market);
        f.Quote("IF2701ZJ");
        // Pending closes equal the 6 lots of the deal, so they end at exactly 0 and the
        // ReloadWanted check below holds in each case.
        f.Position("IF2701ZJ", "1", 9, c.today, c.yesterday, 0, 6, 9000);
        EXPECT_EQ(f.merge.RealDeal(Deal("IF2701ZJ", "W", c.lots, c.closeType, 6000)), 1);
        EXPECT_EQ(f.Figures("IF2701ZJ", "1"), QString::fromLatin1(c.after));
        EXPECT_FALSE(f.merge.ReloadWanted);
    }
    // Closing all of it: the cost is 0, the row stays; closing more wants a reload.
    Fixture f;
    f.Quote("IF2701ZJ");
    // Only 2 closes are pending for a deal of 3 lots: the figure stops at 0 and a reload is
    // wanted. The cost goes from 9000 to 9000 - 9000 = 0, and no average is needed for the empty
    // row.
    f.Position("IF2701ZJ", "1", 3, 3, 0, 0, 2, 9000);
    f.merge.RealDeal(Deal("IF2701ZJ", "W", 3, "0", 9000));
    EXPECT_EQ(f.Figures("IF2701ZJ", "1"), u"0\\0\\0\\0/0");
    EXPECT_EQ(f.Shown("IF2701ZJ", "en_long_cost"), u"0");
    EXPECT_TRUE(f.merge.ReloadWanted) << "more closed than pending";
}

TEST(QuotePositionMerge, OpeningDealsAndTheAveragesOfTheRow)
{
    Fixture f;
    f.Quote("IF2701ZJ");
    // Edit works on the current row, so First has to select it. The multiple and the prices must
    // be in place before the deal, since the merge computes the averages and the profit from them.
    f.grid.First();
    f.grid.Edit();
    f.grid.FieldByName(QStringLiteral("l_multiple")).SetValue(10);
    f.grid.FieldByName(QStringLiteral("en_pre_price")).SetValue(3400);
    f.grid.FieldByName(QStringLiteral("en_last_price")).SetValue(3600);
    f.grid.Post();
    // Yesterday's lot costs 3400 x 1 x 10 = 34000, and one opening lot is pending for the deal to
    // use up.
    f.Position("IF2701ZJ", "1", 1, 0, 1, 1, 0, 34000);
    // One lot opened today at 3600 on top of yesterday's lot at 3400.
    pushes::TPUSH_REALDEAL d = Deal("IF2701ZJ", "V", 1, "0", 36000);
    d.en_deal_price = 3600;
    EXPECT_EQ(f.merge.RealDeal(d), 1);
    // The deal moves one lot from pending to held and to today's; yesterday's stays 1. The cost
    // becomes 34000 + 36000 = 70000, and the average is 70000 / (2 x 10) = 3500.
    EXPECT_EQ(f.Figures("IF2701ZJ", "1"), u"2\\1\\0\\0/1");
    EXPECT_EQ(f.Shown("IF2701ZJ", "en_long_cost"), u"70000");
    EXPECT_EQ(f.Shown("IF2701ZJ", "en_avg_price"), u"3500");
    EXPECT_EQ(f.Shown("IF2701ZJ", "en_today_avg_price"), u"3600") << "(70000 - 3400 x 1 x 10) / (1 x 10)";
    EXPECT_EQ(f.Shown("IF2701ZJ", "en_profit"), u"2000") << "2 x 3600 x 10 - 70000";
    // The same deal goes in again with the same serial and is still counted. Nothing is pending by
    // now, so 0 - 1 gives -1, unlike wastes and withdrawals, which stop at 0.
    d.l_deal_amount = 1;
    EXPECT_EQ(f.merge.RealDeal(d), 1);
    EXPECT_EQ(f.Figures("IF2701ZJ", "1"), u"3\\2\\-1\\0/1") << "pending opens are lowered without a bound";

    // A contract without a row: an opening deal makes one, a closing deal nothing.
    for (const bool show : {false, true}) {
        Fixture g;
        g.merge.ShowHoldingStock = show;
        // Y closes a short position. Without a row there is nothing to take from, so none is made
        // and the result is 0.
        EXPECT_EQ(g.merge.RealDeal(Deal("IC2701ZJ", "Y", 2)), 0);
        EXPECT_EQ(g.positions.RecordCount(), 0);
        // X opens a short position. The position row is made with either setting, but the result
        // is 1 only when the contract also gets into the quote list. Pending opens of the new row
        // stay at 0 and are not lowered to -2.
        EXPECT_EQ(g.merge.RealDeal(Deal("IC2701ZJ", "X", 2, "0", 2000)), show ? 1 : 0);
        EXPECT_EQ(g.Figures("IC2701ZJ", "2"), u"2\\2\\0\\0/0");
        EXPECT_EQ(g.Shown("IC2701ZJ", "vc_short_position"), show ? u"2\\2\\0\\0"_qs : u"-"_qs);
    }
}

}  // namespace
