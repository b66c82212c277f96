// The entrust query's condition texts and history switch, and the asset query's condition.

#include "orders/queries/searchformfund.h"
#include "orders/queries/searchformunitentrust.h"

#include "framework/data/common/kwerror.h"

#include <gtest/gtest.h>

namespace {

using orders::TEntrustBoxes;
using orders::TEntrustChoices;

// A fixed day keeps the history cases independent of the machine's clock. The range Dialog fills
// in, 1 to 17 December, ends the day before it, so it lies wholly in the past.
const QDate kToday(2026, 12, 18);

// The condition builders close their items with the character 0x01. Shown as a bar it lets the
// expected texts stay plain literals; the double bars inside an instr item are SQL concatenation,
// not two separators.
QString Visible(QString s)
{
    return s.replace(QChar(0x01), u"|"_qs);
}

// dates is a bit mask: 1 ticks the begin date, 2 the end date, 3 both and 0 neither. Begin and End
// are filled in whatever the mask says, so an unticked date that reached the text would show up in
// the comparison.
TEntrustChoices Dialog(const char* funds, const char* assets, const char* dirs, const char* traders, int dates,
                       const char* statuses = "")
{
    TEntrustChoices c;
    c.Dialog = true;
    c.Funds = QString::fromUtf8(funds);
    c.Assets = QString::fromUtf8(assets);
    c.Directions = QString::fromUtf8(dirs);
    c.Traders = QString::fromUtf8(traders);
    c.Statuses = QString::fromUtf8(statuses);
    c.BeginTicked = dates & 1;
    c.EndTicked = dates & 2;
    c.Begin = QDate(2026, 12, 1);
    c.End = QDate(2026, 12, 17);
    return c;
}

// The flags go by position: uncompleted, withdrawn, waste, finished. Boxes(true, true, false,
// true) therefore leaves only waste unticked.
TEntrustBoxes Boxes(bool uncompleted, bool withdrawn, bool waste, bool finished)
{
    TEntrustBoxes b;
    b.UnComple = uncompleted;
    b.WithDraw = withdrawn;
    b.Waste = waste;
    b.Finish = finished;
    return b;
}

const char* const kMarkets = "c_market_no in ('1','2','H')|";

TEST(EntrustConditions, Goldens)
{
    struct TCase {
        const char* what;
        TEntrustChoices choices;
        TEntrustBoxes boxes;
        const char* items;
    };
    const TEntrustBoxes none;
    // Whole texts are compared, so the rows fix the order of the items, their inner blanks and the
    // closing separator. The instr items wrap both the list and the column in commas, so unit 1
    // does not match inside ',11,'. One ticked date gives an equality on that day, not an open
    // range. In the status row 1 brings 2 and 3, the withdrawn box adds 9 and the finished box 7
    // and 8; 4, 6 and a, which the uncompleted box brings when alone, are absent. With all four
    // boxes ticked the status item is dropped.
    const TCase cases[] = {
        {"no dialog: the three markets", TEntrustChoices(), none, "c_market_no in ('1','2','H')|"},
        {"funds, units, directions, traders", Dialog("1,2", "11", "1,2", "2,3", 0), none,
         "c_market_no in ('1','2','H')|l_fund_id in (1,2) |instr(',11,',',' || l_asset_id ||',') > '0'|"
         "instr(',1,2,',',' || c_entrust_direction ||',') > '0'|l_operator_no in (2,3) |"},
        {"both dates", Dialog("", "", "", "", 3), none,
         "c_market_no in ('1','2','H')|l_date between 20261201 and 20261217|"},
        {"the begin date only", Dialog("", "", "", "", 1), none, "c_market_no in ('1','2','H')|l_date=20261201|"},
        {"the end date only", Dialog("", "", "", "", 2), none, "c_market_no in ('1','2','H')|l_date=20261217|"},
        {"dialog status 1 brings 2 and 3, boxes add theirs", Dialog("", "", "", "", 0, "1,5"),
         Boxes(true, true, false, true), "c_market_no in ('1','2','H')|c_entrust_status in ('1','5','2','3','9','7','8')|"},
        {"uncompleted box alone", TEntrustChoices(), Boxes(true, false, false, false),
         "c_market_no in ('1','2','H')|c_entrust_status in ('1','2','3','4','6','a')|"},
        {"all four boxes: no status item", TEntrustChoices(), Boxes(true, true, true, true), kMarkets},
    };
    for (const TCase& t : cases)
        EXPECT_EQ(Visible(orders::BuildEntrustConditions(t.choices, t.boxes)), QString::fromUtf8(t.items)) << t.what;

    // Chosen markets replace the three default ones, and their item carries a blank before the
    // separator that the default item lacks. Doubling the quote turns 60'0 into '60''0', which SQL
    // still reads as one literal.
    TEntrustChoices markets = Dialog("", "", "", "", 0);
    markets.Markets = u"1,H"_qs;
    markets.InterCode = u"60'0"_qs;
    EXPECT_EQ(Visible(orders::BuildEntrustConditions(markets, none)),
              u"c_market_no in ('1','H') |vc_inter_code = '60''0' |"_qs)
        << "a code's quotes are doubled";
}

// The lists are written straight into the condition text, so a malformed one must stop the build
// with KwError. Each choice spoils a single list and leaves the others empty, which puts every
// field's own check to the test; Markets is set apart because Dialog has no parameter for it.
TEST(EntrustConditions, RefusesListsThatAreNotNumbersOrLetters)
{
    TEntrustChoices markets = Dialog("", "", "", "", 0);
    markets.Markets = u"1') or ('1"_qs;
    for (const TEntrustChoices& c :
         {Dialog("1) or (1=1", "", "", "", 0), Dialog("", "1;2", "", "", 0), Dialog("", "", "1','2", "", 0),
          Dialog("", "", "", "2 or 1", 0), Dialog("", "", "", "", 0, "1'"), markets})
        EXPECT_THROW(orders::BuildEntrustConditions(c, TEntrustBoxes()), KwError);
}

// Here grouping 2 goes with the daily instruction, which it filters on and sorts by, while 1 sorts
// by batch and 3 by code and direction. The window's mode keys are numbered differently: there 2
// is the batch.
TEST(EntrustConditions, CountAndFetchDifferInSpacingAndOrder)
{
    const QString items = u"c_market_no in ('1','2','H')"_qs + QChar(0x01);
    EXPECT_EQ(Visible(orders::EntrustCountCondition(2, items, u"2"_qs)),
              u"l_daily_instruction_no > 0 |c_market_no in ('1','2','H')|Condition =l_operator_no=2|"_qs);
    // Page 3 of 100 rows gives rownum<=300 (3 * 100) and rn>=201 (2 * 100 + 1). The count names
    // the operator column bare, the fetch with the prefix p.
    EXPECT_EQ(Visible(orders::EntrustFetchCondition(1, items, false, u"2"_qs, 3, 100)),
              u"c_market_no in ('1','2','H')|Condition =p.l_operator_no=2|ordList =order by tent.l_batch_serial_no desc, "
              "tent.l_entrust_serial_no desc |rownum<=300|rn>=201"_qs);
    EXPECT_EQ(Visible(orders::EntrustFetchCondition(3, items, true, u"2"_qs, 0, 100)),
              u"c_market_no in ('1','2','H')|Condition = p.l_operator_no=2|ordList =order by tent.vc_inter_code desc, "
              "tent.c_entrust_direction desc "_qs)
        << "history puts a blank after \"=\"; show all sends no page";
    EXPECT_EQ(orders::EntrustOrderClause(2),
              u"order by tent.l_daily_instruction_no desc,  tent.l_entrust_serial_no desc "_qs);
}

// The last argument is the previous setting. The first, second and last checks pass the opposite
// of the answer they expect, so merely handing the setting back would fail them; only the range
// from the 17th to the 18th, which touches both past and today, keeps it.
TEST(EntrustConditions, HistorySwitchAndDisplayFilter)
{
    TEntrustChoices past = Dialog("", "", "", "", 3);
    EXPECT_TRUE(orders::EntrustHistorySwitch(past, kToday, false));
    past.Begin = kToday;
    past.End = kToday;
    EXPECT_FALSE(orders::EntrustHistorySwitch(past, kToday, true));
    past.Begin = kToday.addDays(-1);
    EXPECT_TRUE(orders::EntrustHistorySwitch(past, kToday, true)) << "a range across today keeps the last choice";
    EXPECT_FALSE(orders::EntrustHistorySwitch(TEntrustChoices(), kToday, true)) << "without the dialog: today";

    struct TFilterCase {
        const char* status;
        TEntrustBoxes boxes;
        bool shown;
    };
    // With no box ticked any status here is shown. Otherwise the status must belong to a ticked
    // box: 9 to withdrawn, 8 to finished, a to uncompleted. 7 fails although three boxes are
    // ticked, because it belongs to the fourth, finished.
    const TFilterCase filters[] = {
        {"5", TEntrustBoxes(), true},
        {"9", Boxes(false, true, false, false), true},
        {"8", Boxes(false, false, false, true), true},
        {"5", Boxes(true, false, false, false), false},
        {"a", Boxes(true, false, false, false), true},
        {"7", Boxes(true, true, true, false), false},
    };
    for (const TFilterCase& f : filters)
        EXPECT_EQ(orders::EntrustStatusPasses(QString::fromLatin1(f.status), f.boxes), f.shown) << f.status;
}

TEST(FundAssetConditions, ByWhatWasChosen)
{
    struct TCase {
        const char* funds;
        const char* assets;
        const char* groups;
        const char* text;
    };
    // Chosen units displace the funds: fund 1 with unit 11 yields only the unit item. A group is
    // added beside the units, then with a blank before its column name. Unlike the entrust items,
    // the text has no closing separator.
    const TCase cases[] = {
        {"", "", "", "OperatorNo=2"},
        {"1,2", "", "", "OperatorNo=2|l_fund_id in (1,2)"},
        {"1", "11", "", "OperatorNo=2|l_asset_id in (11)"},
        {"", "", "1", "OperatorNo=2|l_group_id in (1)"},
        {"", "11,12", "2", "OperatorNo=2|l_asset_id in (11,12)| l_group_id in (2)"},
    };
    for (const TCase& t : cases)
        EXPECT_EQ(Visible(orders::FundAssetCondition(u"2"_qs, QString::fromLatin1(t.funds), QString::fromLatin1(t.assets),
                                                     QString::fromLatin1(t.groups))),
                  QString::fromLatin1(t.text));
    EXPECT_THROW(orders::FundAssetCondition(u"2"_qs, u"1) or (1=1"_qs, QString(), QString()), KwError);
}

}  // namespace
