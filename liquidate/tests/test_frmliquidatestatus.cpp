// The account status view over the back office's status table: which accounts a step ticks
// and locks, ticks shared from a company or broker, the whole-tree ticks, the accounts handed
// over and the regrouping by broker.

#include "liquidate/frmliquidatestatus.h"
#include "liquidate/liquidatestatusview.h"
#include "liquidate/tests/liquiddesk.h"

#include "framework/ui/controls/ehlibkw.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <map>

namespace {

using liquidate::TfrmLiquidateStatus;
using liquidate::TTradeDataPkg;

// Hosts the status view in a bare widget, without the flow window around it, and reads the tree
// back row by row.
class StatusView : public LiquidDesk {
protected:
    // A member and not a local of Open, so the widget the view was put into outlives the raw
    // pointer that the test body works with.
    std::unique_ptr<QWidget> host_;
    TfrmLiquidateStatus* Open()
    {
        host_ = std::make_unique<QWidget>();
        TfrmLiquidateStatus* view = liquidate::LiquidateStatusIn(host_.get());
        host_->show();
        return view;
    }
    // Account name -> "ticked/read-only" for every account row, all nodes open.
    static std::map<QString, QString> Ticks(TfrmLiquidateStatus* v)
    {
        // Opened first, because the loop below sees only the rows the tree currently holds;
        // accounts in a closed node would be missing.
        v->kwtrqry->FullExpand(true);
        // Level 2 rows are accounts and level 1 rows their company or broker. An account that is
        // ticked and not read-only reads "1/f", a locked and unticked one "0/t". The name is the
        // key, so two accounts of the same name would count as one.
        std::map<QString, QString> out;
        const int readOnly = v->ColumnOf("ReadOnly");
        for (int r = 0; r < v->kwtrqry->RecordCount(); ++r)
            if (v->RowLevel(r) == 2)
                out[v->kwtrqry->TextAt(r, 0)] = QString::fromLatin1(v->RowTicked(r) ? "1" : "0") + QLatin1Char('/') +
                                                v->kwtrqry->TextAt(r, readOnly).left(1).toLower();
        return out;
    }
    // Gives the first grouping row from the top, or -1 if there is none.
    static int CompanyRow(TfrmLiquidateStatus* v)
    {
        for (int r = 0; r < v->kwtrqry->RecordCount(); ++r)
            if (v->RowLevel(r) == 1)
                return r;
        return -1;
    }
};

// One account's flags, the step that is chosen, and whether that step should take the account.
struct RuleCase {
    const char* step;
    const char* flags;  // the account's ten step flags
    bool open;
};

class SelectionRules : public StatusView, public ::testing::WithParamInterface<RuleCase> { };

// The table holds a single account, so exactly one entry is expected, and its text checks the tick
// and the lock together. The boxes for the whole tree have to stay usable even when that account
// is locked.
TEST_P(SelectionRules, TickAndLockTheAccountAsTheStepAsks)
{
    const RuleCase& c = GetParam();
    SetStatusRows({QLatin1String(c.flags)});
    TfrmLiquidateStatus* v = Open();
    v->SelectStep(QLatin1String(c.step));
    const std::map<QString, QString> ticks = Ticks(v);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks.begin()->second, c.open ? QStringLiteral("1/f") : QStringLiteral("0/t"));
    EXPECT_TRUE(v->chkAll->isEnabled() && v->chkRevert->isEnabled());
}

// Many cases are near misses of an open one. BtnClearing takes 1111100000, but not 1111110000,
// where the sixth flag is set already, nor 1110000000, where the fourth and fifth are lacking.
// BtnFinish goes by the ninth flag: 0000000010 is open although the others are 0, and 1111111101
// is shut although the others are 1. The index goes into the case name because steps repeat and
// test names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectionRules,
    ::testing::Values(RuleCase{"BtnTradeData", "0000000000", true}, RuleCase{"BtnTradeData", "1111000000", false},
                      RuleCase{"BtnLiquidData", "1100000000", true}, RuleCase{"BtnAssetData", "1111111000", true},
                      RuleCase{"BtnAssetData", "1111111100", false}, RuleCase{"BtnDataDeal", "1100000000", true},
                      RuleCase{"BtnDataDeal", "1000000000", false}, RuleCase{"BtnDataDeal", "1111100000", false},
                      RuleCase{"BtnClearing", "1111100000", true}, RuleCase{"BtnClearing", "1111110000", false},
                      RuleCase{"BtnClearing", "1110000000", false}, RuleCase{"BtnSettle", "1111100000", true},
                      RuleCase{"BtnSettle", "1111111000", false}, RuleCase{"BtnInitial", "1111110000", true},
                      RuleCase{"BtnInitial", "1111111100", false}, RuleCase{"BtnClearAsset", "1111111000", true},
                      RuleCase{"BtnClearAsset", "1101111000", false}, RuleCase{"BtnClearAsset", "1111111001", false},
                      RuleCase{"BtnTradeAsset", "1111111110", true}, RuleCase{"BtnTradeAsset", "1111111100", false},
                      RuleCase{"BtnFinish", "0000000010", true}, RuleCase{"BtnFinish", "1111111101", false}),
    [](const ::testing::TestParamInfo<RuleCase>& i) { return testing_support::CaseName(i.param.step, i.index); });

// Goes from the step's own choice through a company tick to the whole-tree boxes, and checks after
// each what would be handed over.
TEST_F(StatusView, ACompanyTickReachesItsOpenAccountsAndTheWholeTreeTicksIgnoreLocks)
{
    // The demo table: clearing is open for 3, 4 and 5 (processed, not settled).
    TfrmLiquidateStatus* v = Open();
    v->SelectStep(QStringLiteral("BtnClearing"));
    const int company = CompanyRow(v);
    ASSERT_GE(company, 0);
    EXPECT_FALSE(v->RowTicked(company));
    // The handler is called with the row and the tick column, as a click on the company's tick
    // would do. Its four locked accounts must not follow, so 3, 4 and 5 remain.
    v->dgLiqstatusListCellClick(company, v->ColumnOf("DealFlag"));
    std::vector<TTradeDataPkg> got;
    v->GetCheckedAccounts(got);
    QStringList funds;
    for (const TTradeDataPkg& p : got)
        funds << QString::number(p.FundId);
    EXPECT_EQ(funds.join(QLatin1Char(',')), QStringLiteral("3,4,5"));

    v->chkAll->setChecked(true);
    v->chkAllClick();
    // Emptied before each call, so the counts do not depend on whether GetCheckedAccounts replaces
    // or appends.
    got.clear();
    v->GetCheckedAccounts(got);
    // All seven, although the clearing step had locked four of them. Reverting then turns seven
    // ticks into none, which would fail if locked rows were passed over.
    EXPECT_EQ(got.size(), 7u);
    v->chkRevertClick();
    got.clear();
    v->GetCheckedAccounts(got);
    EXPECT_TRUE(got.empty());

    // What the agent needs of an account, passwords as stored.
    v->SelectStep(QStringLiteral("BtnTradeData"));
    got.clear();
    v->GetCheckedAccounts(got);
    // Choosing another step sets the ticks anew: the tree was empty after the revert, and the
    // trade data step ticks its own three accounts.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].FundId, 1);
    EXPECT_EQ(got[0].CapitalAccount, QStringLiteral("10880001"));
    EXPECT_EQ(got[0].CapitalPassword, QStringLiteral("E9C41A0B77D2"));
    EXPECT_EQ(got[0].Branch, QStringLiteral("1"));
    EXPECT_EQ(got[0].LoginType, QStringLiteral("1"));
}

// The tree and tick columns stay at the left while the steps scroll; a click on a tick there
// is the grid's own and ticks the account, and the steps stay scrolled. Rows are 18 pixels
// high on both sides.
TEST_F(StatusView, TheTickColumnStaysInSightAndTakesClicksWhileTheStepsScroll)
{
    TfrmLiquidateStatus* v = Open();
    // Narrow enough that the columns do not fit; the check on the scroll bar below makes sure
    // there was something to scroll.
    host_->resize(500, 300);
    v->SelectStep(QStringLiteral("BtnClearing"));
    TKwTreeGrid* grid = v->dgLiqstatusList;
    QScrollBar* bar = grid->horizontalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_GT(bar->value(), 0);
    QTableView* frozen = TDBGridEhFeatures::Of(grid)->FrozenView();
    ASSERT_TRUE(frozen && frozen->isVisible());
    const int tick = v->ColumnOf("DealFlag");
    // The frozen view has the same sections as the grid and hides those it does not keep in sight,
    // so the tick column must be the last one shown.
    EXPECT_FALSE(frozen->horizontalHeader()->isSectionHidden(0));
    EXPECT_FALSE(frozen->horizontalHeader()->isSectionHidden(tick));
    EXPECT_TRUE(frozen->horizontalHeader()->isSectionHidden(tick + 1));
    // Looks for an account that the step left unticked, so that the tick found at the end can only
    // come from the click.
    int account = -1;
    for (int r = 0; r < v->kwtrqry->RecordCount() && account < 0; ++r)
        if (v->RowLevel(r) == 2 && !v->RowTicked(r))
            account = r;
    ASSERT_GE(account, 0);
    // Both rectangles are asked for with an index of the grid's model, which works because the
    // frozen view shows that same model. Tops and heights are compared, as the two views scroll
    // sideways independently.
    const QRect mine = frozen->visualRect(grid->model()->index(account, tick)),
                its = grid->visualRect(grid->model()->index(account, tick));
    EXPECT_EQ(mine.height(), 18);
    EXPECT_EQ(std::make_pair(mine.top(), mine.height()), std::make_pair(its.top(), its.height())) << "rows line up";
    // Mouse events of an item view go to its viewport, and the rectangle's centre is in that
    // viewport's coordinates.
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, mine.center());
    EXPECT_TRUE(v->RowTicked(account));
    // The grid must not scroll back to bring the clicked column into its own view, which would
    // throw the steps out of place at each tick.
    EXPECT_EQ(bar->value(), bar->maximum());
}

// What the tick column draws in a row: the cell's picture and how many of its pixels are not
// its background (the corner's colour).
struct DrawnTick {
    QImage shot;
    int ink = 0;
};
// Grabs just the cell from the viewport and counts the pixels that differ from its top left one. A
// cell of one plain colour gives 0. The cell has to be within the visible part of the grid, with
// its corner free of the box.
DrawnTick TickDrawnIn(TKwTreeGrid* grid, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    DrawnTick d{grid->viewport()->grab(cell).toImage(), 0};
    const QRgb back = d.shot.pixel(0, 0);
    for (int y = 0; y < d.shot.height(); ++y)
        for (int x = 0; x < d.shot.width(); ++x)
            d.ink += d.shot.pixel(x, y) != back ? 1 : 0;
    return d;
}

// "是否选择" draws a box on every row: greyed while no step is chosen, then ticked or not as
// the step's rule and the clicks say.
TEST_F(StatusView, TheTickColumnDrawsABoxOnEveryRowGreyedUntilAStepIsChosen)
{
    TfrmLiquidateStatus* v = Open();
    // Wide enough to have the tick column in sight without scrolling; the events are run so that
    // the new layout is in place before the first grab.
    host_->resize(900, 300);
    QCoreApplication::processEvents();
    TKwTreeGrid* grid = v->dgLiqstatusList;
    const int tick = v->ColumnOf("DealFlag");
    // Has to be filled before SelectStep, as the greyed look is gone once a step is chosen.
    std::map<int, DrawnTick> greyed;
    for (int r = 1; r < v->kwtrqry->RecordCount(); ++r)
        if (v->RowLevel(r) == 2)
            greyed[r] = TickDrawnIn(grid, r, tick);
    ASSERT_FALSE(greyed.empty());

    // Clearing is open for 3, 4 and 5 only: the others stay unticked.
    v->SelectStep(QStringLiteral("BtnClearing"));
    int open = -1, shut = -1;
    for (const auto& [row, drawn] : greyed) {
        EXPECT_GT(drawn.ink, 0) << "row " << row << " shows its box before a step is chosen";
        // The reference picks which of the two variables this row may fill, so one pass finds the
        // first ticked and the first unticked account. The map is ordered by row, so these are the
        // topmost ones.
        int& first = v->RowTicked(row) ? open : shut;
        if (first < 0)
            first = row;
    }
    ASSERT_GE(open, 0);
    ASSERT_GE(shut, 0);
    const DrawnTick ticked = TickDrawnIn(grid, open, tick), unticked = TickDrawnIn(grid, shut, tick);
    EXPECT_GT(unticked.ink, 0) << "an unticked account shows its box";
    EXPECT_GT(ticked.ink, unticked.ink) << "a ticked box shows its mark";
    // The same row without a tick in both pictures, so the difference is the greying and not a
    // mark.
    EXPECT_NE(greyed[shut].shot, unticked.shot) << "greyed until a step is chosen";

    // A click on the box ticks the account, and the box shows it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(shut, tick)).center());
    ASSERT_TRUE(v->RowTicked(shut));
    EXPECT_GT(TickDrawnIn(grid, shut, tick).ink, unticked.ink);
}

// A company row can be ticked although none of its accounts can, and its own tick must not turn
// into an account in the result.
TEST_F(StatusView, ACompanyOfLockedAccountsHandsNoneOver)
{
    // Done before the view opens, so that it loads the change. The finish step needs this flag,
    // and with "0" in all rows it locks each account.
    bo_.exec(QStringLiteral("update tclearaccountstatus set c_tradeasset_status = '0'"));
    TfrmLiquidateStatus* v = Open();
    v->SelectStep(QStringLiteral("BtnFinish"));
    const int company = CompanyRow(v);
    v->dgLiqstatusListCellClick(company, v->ColumnOf("DealFlag"));
    EXPECT_TRUE(v->RowTicked(company));
    std::vector<TTradeDataPkg> got;
    v->GetCheckedAccounts(got);
    EXPECT_TRUE(got.empty());
}

// Regroups while a step is chosen, so there are ticks to lose: the trade data step has just ticked
// three accounts.
TEST_F(StatusView, ByBrokerRebuildsTheTreeAndDropsTheTicks)
{
    TfrmLiquidateStatus* v = Open();
    EXPECT_EQ(v->kwtrqry->Fields(0).DisplayLabel, QStringLiteral("公司/账户"));
    v->SelectStep(QStringLiteral("BtnTradeData"));
    // As with the other boxes, the state is set first and the handler called after it, because
    // setChecked does not emit clicked.
    v->chkBroker->setChecked(true);
    v->chkBrokerClick();
    EXPECT_EQ(v->kwtrqry->Fields(0).DisplayLabel, QStringLiteral("券商、账户"));
    // The broker is the grouping itself now, so its own column would repeat the first one.
    EXPECT_TRUE(v->dgLiqstatusList->isColumnHidden(v->ColumnOf("VC_BROKER_NO")));
    QStringList brokers;
    for (int r = 0; r < v->kwtrqry->RecordCount(); ++r)
        if (v->RowLevel(r) == 1)
            brokers << v->kwtrqry->TextAt(r, 0);
    EXPECT_EQ(brokers.join(QLatin1Char(',')), QStringLiteral("恒通证券,联信证券"));
    std::vector<TTradeDataPkg> got;
    v->GetCheckedAccounts(got);
    EXPECT_TRUE(got.empty());
    // The ticks are gone but the accounts are not: all seven are found again under the two
    // brokers.
    EXPECT_EQ(Ticks(v).size(), 7u);
}

// Checks two properties of the rows: an account needs a parent to appear, and dates are formatted
// only for display.
TEST_F(StatusView, AnAccountWithoutItsGroupingRowIsAbsentAndDatesAreCut)
{
    // A broker number without a broker row of its own. Grouped by broker, account 6 has no node to
    // hang under, so six of the seven accounts are left.
    bo_.exec(QStringLiteral("update tfundbroker set vc_broker_no = 'S0999' where l_fund_id = 6"));
    TfrmLiquidateStatus* v = Open();
    v->chkBroker->setChecked(true);
    v->chkBrokerClick();
    EXPECT_EQ(Ticks(v).size(), 6u);
    v->kwtrqry->FullExpand(true);
    const int date = v->ColumnOf("L_DATE");
    int account = -1;
    for (int r = 0; r < v->kwtrqry->RecordCount() && account < 0; ++r)
        if (v->RowLevel(r) == 2)
            account = r;
    ASSERT_GE(account, 0);
    // The column's text hook is called directly with an eight-digit value, which it splits into
    // four, two and two digits with dashes. An empty value must come back empty and not as bare
    // dashes.
    const QString shown = v->kwtrqry->Fields(date).OnGetText(account, QStringLiteral("20261228"));
    EXPECT_EQ(shown, QStringLiteral("2026-12-28"));
    EXPECT_EQ(v->kwtrqry->Fields(date).OnGetText(account, QString()), QString());
}

}  // namespace
