// The margin analysis: the yield-tier cap, the status lines, the five boxes' filter and the
// worker's wait as tables; the window over the demo back office as wangfang, its margins from
// one balance call of all units, the unit the holdings pane follows, and a window closed while
// its worker's call is still out.

#include "futures/queries/depositanalysis.h"
#include "futures/queries/futurequeryviews.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/journal.h"
#include "client/executemanager.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "futures/holdings/futureholdingslite.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/services/frmfuturetrendform.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/baseedit.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/realdeal/realdealstoremanager.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/drawn.h"
#include "testing/testing.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>

namespace {

// The yield is passed in percent while a tier's bound is a fraction, so 5 is compared as 0.05. The
// cap comes from the first tier of the group whose bound is not below the yield, and the result is
// the smaller of that cap and the given ratio.
TEST(DepositAnalysisRules, TheGroupRuleCapsByTheFirstTierTheYieldReaches)
{
    // A tier row holds its group, the yield bound, the cap and a number. Group 1 is listed with
    // rising bounds, which gives "first" its meaning in the cases below.
    const std::vector<futures::TYieldTier> tiers = {
        {u"1"_qs, -0.1, 0.3, 1}, {u"1"_qs, 0, 0.5, 2}, {u"1"_qs, 0.1, 0.8, 3}, {u"2"_qs, 0.2, 0.4, 1}};
    struct Case {
        const char* group;
        double yield, ratio, capped;
    };
    // Traced for yield 5 and ratio 0.9 in group 1: 0.05 is above -0.1 and above 0 but not above
    // 0.1, so the cap is 0.8. With ratio 0.6 the same cap changes nothing. A ratio of 1.5 without
    // any tier comes down to 1.
    const Case cases[] = {
        {"1", 5, 0.9, 0.8},    // 5 % reaches the 10 % tier first
        {"1", 20, 0.9, 0.9},   // no tier: cap 1
        {"1", -20, 0.9, 0.3},  // the lowest tier
        {"1", 0, 0.9, 0.5},    // a yield equal to a tier's minimum takes it
        {"1", 5, 0.6, 0.6},    // under the cap it stays
        {"3", 5, 0.9, 0.9},    // a group without tiers caps at 1
        {"3", 5, 1.5, 1},     {"2", 10, 0.9, 0.4},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(futures::YieldRatioCap(tiers, QString::fromLatin1(c.group), c.yield, c.ratio), c.capped)
            << c.group << " " << c.yield;
}

// Both lines are inclusive, and the stop line wins over the warning line: equity 80 lies under the
// warning line of 90 as well, yet gives -2. A line of 0 is no special case, so equity 0 against a
// stop of 0 is also -2.
TEST(DepositAnalysisRules, StatusByTheLinesAndItsText)
{
    struct Case {
        double equity, warning, stop;
        int status;
    };
    const Case cases[] = {{100, 90, 80, 0}, {90, 90, 80, -1}, {85, 90, 80, -1}, {80, 90, 80, -2},
                          {70, 90, 80, -2}, {100, 0, 0, 0},   {0, 0, 0, -2}};
    for (const Case& c : cases)
        EXPECT_EQ(futures::DepositAssetStatus(c.equity, c.warning, c.stop), c.status) << c.equity;
    // The status comes in as text and is read as a number, so "-2.0" means the same as "-2". A
    // code without a text of its own stays readable in front of the word for unknown.
    EXPECT_EQ(futures::DepositAssetStatusText(u"-1"_qs), u"预警"_qs);
    EXPECT_EQ(futures::DepositAssetStatusText(u"-2.0"_qs), u"止损"_qs);
    EXPECT_EQ(futures::DepositAssetStatusText(u"3"_qs), u"3-未知"_qs);
    // A zero divisor gives 0 rather than infinity, so a unit without equity can still have its
    // ratios computed.
    EXPECT_EQ(futures::DepositDivide(5, 0), 0);
}

// The boxes form two groups joined by "and": three for the status, two for the holding. A group
// with no box ticked becomes (1=1) and lets all rows pass. Otherwise it starts from (1=0), so that
// each ticked box simply appends one "or" term.
TEST(DepositAnalysisRules, TheFiveBoxesMakeTheFilter)
{
    struct Case {
        bool normal, warning, stop, holding, zero;
        const char* expression;
    };
    // The comparison is on the exact text, spacing included. In the third row no status box is
    // ticked, so that group stays (1=1), and the zero box alone leaves (1=0) or (en_ZHSZ <= 0).
    const Case cases[] = {
        {false, false, false, false, false, "((1=1)) and ((1=1))"},
        {true, true, true, true, false,
         "((1=0) or (C_ASSET_STATUS = 0) or (C_ASSET_STATUS = -1) or (C_ASSET_STATUS= -2)) "
         "and ((1=0) or (en_ZHSZ > 0))"},
        {false, false, false, false, true, "((1=1)) and ((1=0) or (en_ZHSZ <= 0))"},
        {false, true, false, true, true, "((1=0) or (C_ASSET_STATUS = -1)) and ((1=0) or (en_ZHSZ > 0) or (en_ZHSZ <= 0))"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(futures::DepositFilterExpression(c.normal, c.warning, c.stop, c.holding, c.zero),
                  QString::fromLatin1(c.expression));
}

// A wait of -1 means no time limit. A timed wait needs both flags; either one missing gives -1
// whatever the interval is. Short intervals are raised: 1000 becomes 2000, while 5000 stays as it
// is.
TEST(DepositAnalysisRules, TheWorkerWaitsForAClickUnlessSyncedWithTheTimer)
{
    struct Case {
        bool sync, timer;
        int interval, wait;
    };
    const Case cases[] = {{false, true, 5000, -1},
                          {true, false, 5000, -1},
                          {true, true, 5000, 5000},
                          {true, true, 1000, 2000},
                          {false, false, 1000, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(futures::DepositWorkerWaitMs(c.sync, c.timer, c.interval), c.wait) << c.sync << c.timer << c.interval;
}

// Each test runs as operator 4 with an execute manager of its own. SetUp does not make the window:
// a test calls Open() itself and can change settings or files before that.
class DepositAnalysisWindow : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(u"4"_qs);
        // The folder carries the same operator number as ActAs above; the two must be changed
        // together.
        QDir().mkpath(skin_->dir().file(u"UserData/4"_qs));
        RefreshMemStore(u"tstocktype,tmarketinfo,tfuturesinfo,tstockinfo,tsysparameter,tasset,tfundinfo"_qs);
        // The manager is installed before any window exists, and the fixture keeps ownership,
        // since SetExecuteManager gets a plain pointer.
        executor_ = std::make_unique<TExecuteManager>(nullptr);
        SetExecuteManager(executor_.get());
        // Cleared as the last step, so that BalanceCalls() counts from zero for each test and sees
        // nothing of the set-up.
        bo_.office().journal().clear();
    }
    void TearDown() override
    {
        // The window goes first, while the manager is still there for the tasks it started.
        form_.reset();
        // Running tasks must end before the manager is destroyed below. This is an EXPECT, so a
        // timeout is reported and the rest of the clean-up still runs.
        EXPECT_TRUE(QTest::qWaitFor([this] { return executor_->RunningCount() == 0; }, 20000));
        // The global pointer is cleared before the object dies, so that nothing can reach a
        // destroyed manager through it.
        SetExecuteManager(nullptr);
        executor_.reset();
        // The window's entrust and deal pages made the stores: they go with wangfang's session.
        orders::FreeEntrustStoreInstance();
        orders::FreeRealDealStoreInstance();
        ViewDesk::TearDown();
    }
    void Open()
    {
        // The clock is fixed between construction and show(), so what the window does on showing
        // does not depend on the hour of the run. processEvents() handles what is already queued
        // but does not wait for the worker, so tests poll for its results.
        form_ = std::make_unique<futures::Tfrmdepositanalysis>();
        form_->NowTime = [] { return 100000; };
        form_->show();
        QCoreApplication::processEvents();
    }
    // The unit's row is searched through TextAt, which leaves the current row alone. A unit that
    // is not listed gives "none", which is how the tests see that a filter dropped it. "none" also
    // converts to 0, so a wait for a value above 0 simply goes on polling.
    QString Cell(int Unit, const char* Field)
    {
        TKWQuery* q = form_->qryDepositAnalysis;
        const int asset = q->FieldByName(u"L_ASSET_ID"_qs).Index(), f = q->FieldByName(QString::fromLatin1(Field)).Index();
        for (int r = 0; r < q->RecordCount(); ++r)
            if (q->TextAt(r, asset).toInt() == Unit)
                return q->TextAt(r, f);
        return u"none"_qs;
    }
    // The grid's current row on the unit's row.
    void DBGridEh1Row(int Unit)
    {
        TKWQuery* q = form_->qryDepositAnalysis;
        const int asset = q->FieldByName(u"L_ASSET_ID"_qs).Index();
        // The row number of the query is used as the row of the grid's model, so this has to be
        // called after the last filter change. A unit that is not listed leaves the current row
        // where it was.
        for (int r = 0; r < q->RecordCount(); ++r)
            if (q->TextAt(r, asset).toInt() == Unit)
                form_->DBGridEh1->setCurrentIndex(form_->DBGridEh1->model()->index(r, 0));
    }
    // The count covers the journal since SetUp cleared it. A test that wants the calls of one
    // action compares with a count taken before it.
    int BalanceCalls()
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service == u"svc_if_balance"_qs)
                ++n;
        return n;
    }
    // Members are destroyed in reverse order, so the window would go before the manager even
    // without TearDown.
    std::unique_ptr<TExecuteManager> executor_;
    std::unique_ptr<futures::Tfrmdepositanalysis> form_;
};

// Rows are there once the window is open, while the margins come later from the worker. The test
// therefore checks the listing first, then waits for the margin, and only then reads the figures
// derived from it.
TEST_F(DepositAnalysisWindow, TheFirstCycleBringsEveryUnitsMarginsInOneCall)
{
    Open();
    ASSERT_TRUE(form_->qryDepositAnalysis->Active());
    ASSERT_NE(Cell(3832, "EN_ZHQY"), u"none"_qs) << "the loan unit of lina's futures fund";
    // A positive margin marks the end of the first cycle. qWaitFor runs the event loop between its
    // checks, so results posted to the window can arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Cell(3832, "EN_ZYBZJ").toDouble() > 0; }, 20000))
        << "the margins after the first cycle";
    EXPECT_EQ(BalanceCalls(), 1) << "one call for all listed units";
    const double equity = Cell(3832, "EN_ZHQY").toDouble(), held = Cell(3832, "EN_ZYBZJ").toDouble();
    // The risk ratio is the margin held in percent of the equity: 300000 held on 1000000 would be
    // 30. The tolerance of 0.01 allows for rounding.
    EXPECT_NEAR(Cell(3832, "EN_RISK_RATIO").toDouble(), held * 100 / equity, 0.01);
    EXPECT_EQ(Cell(3832, "C_ASSET_STATUS").toDouble(), -1) << "above the stop line, not above the warning line";
    // A 0.9 cap at an accumulated yield between 0 and 10 % is 0.8.
    const double accumulated = Cell(3832, "en_accumulate_profit").toDouble();
    // The accumulated yield is the gain over a capital of 1000000 in percent; an equity of 1050000
    // would give 5.
    EXPECT_NEAR(accumulated, (equity - 1000000) / 1000000 * 100, 0.01);
    // Its positions at cost: no yield yet, so the tier of 0 % caps 0.9 at 0.5.
    EXPECT_NEAR(accumulated, 0, 1e-6);
    EXPECT_DOUBLE_EQ(Cell(3832, "EN_MAX_RATIO").toDouble(), 0.5);
    EXPECT_TRUE(form_->lblFooter->text().startsWith(u"合计(共"_qs));

    // Only "触警": the warning unit alone; the holdings pane follows the current unit.
    for (TKwCheckBox* c : {form_->chkNormal, form_->chkStop, form_->chkHolding1, form_->chkHolding0})
        c->setChecked(false);
    // With one status box ticked and neither holding box, the holding half of the filter is (1=1),
    // so the status alone decides which rows remain.
    form_->chkWarning->setChecked(true);
    form_->ApplyFilter();
    TKWQuery* q = form_->qryDepositAnalysis;
    const int status = q->FieldByName(u"C_ASSET_STATUS"_qs).Index();
    // Without this check the loop below would pass on an empty list.
    ASSERT_GT(q->RecordCount(), 0);
    for (int r = 0; r < q->RecordCount(); ++r)
        EXPECT_EQ(q->TextAt(r, status).toDouble(), -1) << r;
    ASSERT_NE(Cell(3832, "EN_ZHQY"), u"none"_qs);
    form_->chkWarning->setChecked(false);
    form_->chkStop->setChecked(true);
    form_->ApplyFilter();
    // The unit's status is -1 and the filter now asks for -2, so Cell() no longer finds it.
    EXPECT_EQ(Cell(3832, "EN_ZHQY"), u"none"_qs) << "not a stop unit";
    // The warning filter has to come back before the row is chosen, because DBGridEh1Row can only
    // pick a listed unit.
    form_->chkStop->setChecked(false);
    form_->chkWarning->setChecked(true);
    form_->ApplyFilter();
    DBGridEh1Row(3832);
    form_->pgcBottom->setCurrentWidget(form_->tsHolding);
    EXPECT_EQ(form_->Holdings->Rows().Filter(), u"l_asset_id = 3832"_qs);

    // "查询": a fresh balance cycle, then the query again.
    const int before = BalanceCalls();
    // The count is relative to the one taken above, as the first cycle has already left its call
    // in the journal.
    form_->KwBitBtn1->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return BalanceCalls() == before + 1; }, 20000));
}

// The real balance call is replaced by one that blocks until the test lets it go. The window is
// destroyed during that time, and afterwards the shared state has to show that the late result was
// dropped.
TEST_F(DepositAnalysisWindow, ClosingWhileTheCallIsOutLeavesTheLateCycleNothingToTouch)
{
    // Atomic because the worker's thread sets it while the test's thread polls it. The stub holds
    // this and the future by reference, so the test has to wait for the worker's end before it
    // returns.
    std::atomic<bool> entered{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Open();
    {
        // The worker uses the same object, so Call is exchanged under its lock. The inner block
        // releases the lock before the click; holding it longer could stall the worker.
        std::lock_guard<std::mutex> lock(form_->Shared->Lock);
        // The balance is inserted only after the release, that is after the window has gone. It is
        // a value no real answer is expected to have, so it can be recognised below.
        form_->Shared->Call = [&](const QStringList&, QHash<int, QString>& into) {
            entered = true;
            released.wait();
            into.insert(3832, u"1|2"_qs);
            return true;
        };
    }
    form_->KwBitBtn1->click();
    // The window may only be closed once the worker is inside the call; closed earlier, the test
    // would not cover the late return.
    ASSERT_TRUE(QTest::qWaitFor([&] { return entered.load(); }, 20000));
    // This copy keeps the shared state alive, so it can be examined after the window is destroyed.
    const std::shared_ptr<futures::TDepositShared> shared = form_->Shared;
    // Destroying the window must not wait for the call: the release comes on the next line, so
    // waiting here would block for ever.
    form_.reset();
    release.set_value();
    const auto done = [&] {
        std::lock_guard<std::mutex> lock(shared->Lock);
        return shared->Done;
    };
    EXPECT_TRUE(QTest::qWaitFor(done, 20000)) << "the worker ends by itself";
    // Anything the worker posted before it ended is handled now, so a late delivery would show in
    // the checks below.
    QCoreApplication::processEvents();
    std::lock_guard<std::mutex> lock(shared->Lock);
    EXPECT_EQ(shared->Window, nullptr);
    // The unit may already have a real balance from an earlier cycle, so its presence alone proves
    // nothing. Only the stub's own value would mean a late write.
    EXPECT_FALSE(shared->Balances.contains(3832) && shared->Balances.value(3832) == u"1|2"_qs)
        << "a cycle after the close writes nothing";
}

}  // namespace

// The ticket beside the holdings is shown in place, so that its accounts are filled and a picked
// holding becomes the close of that position on the analysis row's unit.
TEST_F(DepositAnalysisWindow, APickedHoldingBecomesTheTicketsClose)
{
    // The program folder's quote library, which the contract's check loads.
    QFile::link(QCoreApplication::applicationDirPath() + u"/libquoteapi.so"_qs, skin_->dir().file(u"libquoteapi.so"_qs));
    Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Cell(3832, "EN_ZYBZJ").toDouble() > 0; }, 20000));
    DBGridEh1Row(3832);
    form_->pgcBottom->setCurrentWidget(form_->tsHolding);
    QCoreApplication::processEvents();
    futures::RStockHoldData row;
    bool got = false;
    // The loop stops at the first holding of the unit, which leaves that record in row. RowData
    // returning false for a row simply moves on, and ten rows without a match end in the ASSERT
    // below.
    for (int r = 0; r < 10 && !got; ++r)
        got = form_->Holdings->RowData(r, row) && row.l_asset_id == 3832;
    ASSERT_TRUE(got) << "the unit's IC2701";
    auto* t = form_->Ticket;
    ASSERT_TRUE(t->isVisible());
    // The pick is handed over directly. The ticket has to take fund and unit from the holding,
    // turn the direction round and propose the two lots held.
    form_->TakeHolding(row);
    EXPECT_EQ(t->AccountPicker->GetValue(), u"38"_qs);
    EXPECT_EQ(t->UnitPicker->GetValue(), u"3832"_qs);
    EXPECT_EQ(t->DirectionPicker->GetValue(), u"2"_qs) << "a long position is sold";
    EXPECT_EQ(t->OpenClosePicker->GetValue(), u"P"_qs) << "to close";
    EXPECT_EQ(t->edtEntrustAmount->GetAsInteger(), 2);
    ASSERT_TRUE(form_->Trend);
    EXPECT_TRUE(form_->Trend->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_->Trend->Code() == u"IC2701"_qs; }, 5000))
        << "the quote panel beside the ticket follows its contract";
    // No quote fetch should still be running when TearDown destroys the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_->Trend->FetchesRunning() == 0; }, 20000));
}

// The closing entrusts' view takes the holdings pane's settings, not the desks': the double
// click withdraws as "FutureStockHolding_Param" says.
TEST_F(DepositAnalysisWindow, TheClosingEntrustsTakeTheDoubleClickSettingOfTheHoldingsSection)
{
    // The two sections get opposite values, so the result shows which of them was read.
    bo_.exec(u"insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
             "(4, 'FutureStockHolding_Param', 'chkDClickWithdraw', '1'), "
             "(4, 'FutureEntrsut_Param', 'chkDClickWithdraw', '0')"_qs);
    // The new rows have to be in the memory store before the window and its entrust view are
    // created.
    RefreshMemStore(u"toperconfigure"_qs);
    Open();
    form_->pgcBottom->setCurrentWidget(form_->tsEntrust);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form_->EntrustView);
    EXPECT_TRUE(form_->EntrustView->FutureLeaf()->DoubleClickWithdraws());
}

// The condition is a list of pieces joined by the character 1, and the function also reports
// whether the history tables are needed. Splitting at that character lets the cases compare piece
// by piece.
TEST(DepositAnalysisRules, TheHoldingsConditionCarriesOnlyChosenKeysAndCodes)
{
    // A fixed day keeps the expected dates constant; the function takes today as an argument
    // instead of asking the clock.
    const QDate today(2026, 12, 31);
    const auto parts = [&](const futures::THoldingChoice* c, bool& history) {
        return futures::HoldingQueryCondition(u"4"_qs, c, today, history).split(QChar(1));
    };
    // Starts as true, so the check for false below proves that the function sets it and does not
    // just leave it.
    bool history = true;
    EXPECT_EQ(parts(nullptr, history),
              (QStringList{u"l_operator_no=4"_qs, u"l_current_amount > 0"_qs, u"l_date = sf_init_date"_qs}))
        << "before the dialog: today's open positions";
    EXPECT_FALSE(history);

    struct Case {
        const char* what;
        futures::THoldingChoice choice;
        QStringList expected;
        bool history;
    };
    // The blank in "38, 7" has to vanish from the condition. Begin and End on today add no date
    // piece, and ShowZero left unset adds l_current_amount > 0.
    futures::THoldingChoice chosen;
    chosen.Funds = u"38, 7"_qs;
    chosen.Units = u"3832"_qs;
    chosen.InvestTypes = u"a,b"_qs;
    chosen.StockTypes = u"R"_qs;
    chosen.Markets = u"7"_qs;
    chosen.Contract = u"IC2701ZJ"_qs;
    chosen.Kinds = u"1,2"_qs;
    chosen.Begin = chosen.End = today;
    // None of these texts is a plain key or code, so each of their pieces is left out whole.
    // ShowZero removes the amount piece too, and only the operator remains.
    futures::THoldingChoice hostile;
    hostile.InvestTypes = u"a') or 1=1 --"_qs;
    hostile.Funds = u"38) or (1=1"_qs;
    hostile.Contract = u"IC' or '1'='1"_qs;
    hostile.Begin = hostile.End = today;
    hostile.ShowZero = true;
    futures::THoldingChoice pastDay;
    pastDay.Begin = pastDay.End = today.addDays(-1);
    pastDay.ShowZero = true;
    // Copied from the one-day choice, then only the start is moved: five days before 20261231 is
    // 20261226, and the end stays 20261230. Different ends give "between", equal ones a simple
    // equality.
    futures::THoldingChoice pastRange = pastDay;
    pastRange.Begin = today.addDays(-5);
    const Case cases[] = {
        {"every piece, today",
         chosen,
         {u"l_operator_no=4"_qs, u"l_fund_id in(38,7)"_qs, u"l_asset_id in(3832)"_qs, u"c_invest_type in('a','b') "_qs,
          u"c_stock_type in('R') "_qs, u"c_market_no in('7') "_qs, u"vc_inter_code ='IC2701ZJ'"_qs, u"l_kind_no in(1,2) "_qs,
          u"l_current_amount > 0"_qs},
         false},
        // Only keys and codes reach the condition, whatever a picker was made to hold.
        {"typed text", hostile, {u"l_operator_no=4"_qs}, false},
        {"one past day", pastDay, {u"l_operator_no=4"_qs, u"l_date = 20261230"_qs}, true},
        {"past days", pastRange, {u"l_operator_no=4"_qs, u"l_date between 20261226 and 20261230"_qs}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parts(&c.choice, history), c.expected) << c.what;
        EXPECT_EQ(history, c.history) << c.what;
    }

    // The first three pieces name the tables to read, and the history flag exchanges each for its
    // history table. Empty market, unit or kind add no piece, as the second call shows.
    EXPECT_EQ(futures::HoldingDetailCondition(false, u"20261231"_qs, u"9881"_qs, u"7"_qs, u"1"_qs).split(QChar(1)),
              (QStringList{u"THOLDINGDETAIL=THOLDINGDETAIL"_qs, u"TFUTURESINFO=TFUTURESINFO"_qs, u"TSTOCKINFO=TSTOCKINFO"_qs,
                           u"l_date=20261231"_qs, u"l_unit_id=9881"_qs, u"c_market_no in('7') "_qs, u"l_kind_no=1"_qs}));
    EXPECT_EQ(futures::HoldingDetailCondition(true, u"20261230"_qs, QString(), QString(), QString()).split(QChar(1)),
              (QStringList{u"THOLDINGDETAIL=THISHOLDINGDETAIL"_qs, u"TFUTURESINFO=THISFUTURESINFO"_qs,
                           u"TSTOCKINFO=THISSTOCKINFO"_qs, u"l_date=20261230"_qs}));
}

TEST_F(DepositAnalysisWindow, TheHoldingsTabListsTheUnitsPositionsAndAClosedLotLeavesTheOldestEntry)
{
    Open();
    auto* q = form_->QryFutureUnitStock;
    ASSERT_TRUE(q->Active());
    // The row is searched anew on each call, because an index kept from before could be wrong
    // after the query runs again.
    const auto rowOf = [&](int Unit) {
        const int asset = q->FieldByName(u"L_ASSET_ID"_qs).Index();
        for (int r = 0; r < q->RecordCount(); ++r)
            if (q->TextAt(r, asset).toInt() == Unit)
                return r;
        return -1;
    };
    const int row = rowOf(3832);
    ASSERT_GE(row, 0) << "the loan unit's IC2701";
    EXPECT_EQ(q->TextAt(row, q->FieldByName(u"VC_REPORT_CODE"_qs).Index()), u"IC2701"_qs);
    EXPECT_DOUBLE_EQ(q->TextAt(row, q->FieldByName(u"L_CURRENT_AMOUNT"_qs).Index()).toDouble(), 2);
    // Makes the unit's row current, queries its opening fills and writes each as price:lots, for
    // example 5850.4:1. An inactive detail query gives an empty list, which fails the comparison
    // instead of reading from it.
    const auto entries = [&] {
        form_->dbgrdhHolding->setCurrentIndex(form_->dbgrdhHolding->model()->index(rowOf(3832), 0));
        form_->QueryHoldingDetail();
        QStringList held;
        TKWQuery* d = form_->QryHoldingdetail;
        if (!d->Active())
            return held;
        for (int r = 0; r < d->RecordCount(); ++r)
            held << QString::number(d->TextAt(r, d->FieldByName(u"EN_OPEN_PRICE"_qs).Index()).toDouble()) + u':' +
                        QString::number(d->TextAt(r, d->FieldByName(u"L_HOLDING_AMOUNT"_qs).Index()).toDouble());
        return held;
    };
    EXPECT_EQ(entries(), (QStringList{u"5850.4:1"_qs, u"5870.4:1"_qs})) << "one entry per opening fill, oldest first";
    // A close of one lot takes it from the oldest entry.
    bo_.exec(u"insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
             "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, l_asset_id) values (998801, 38, 38321, "
             "'IC2701ZJ', 'W', 1, 5900, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 100000, 3832)"_qs);
    // The used-up entry stays in the list with 0 lots; it is not removed. The later entry keeps
    // its lot, which shows that the oldest is taken first.
    EXPECT_EQ(entries(), (QStringList{u"5850.4:0"_qs, u"5870.4:1"_qs}));

    // The grid shows the entry's time and the side's text.
    auto* grid = form_->dbgrdhHoldingdetail;
    // Looks the column up by its caption, as the user sees it, and reads the first row through the
    // grid's model. The text is therefore the displayed one, not the stored one.
    const auto shown = [&](const QString& caption) {
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == caption)
                return grid->model()->index(0, c).data().toString();
        return u"none"_qs;
    };
    EXPECT_EQ(shown(u"开仓时间"_qs), u"09:30:15"_qs);
    EXPECT_NE(shown(u"多空"_qs), u"1"_qs);
}

// What the holdings tab shows as it opens: the current position's opening fills under it, the
// accounts by name and the cost at the contract's decimals, as its settlement price is.
TEST_F(DepositAnalysisWindow, TheHoldingsTabOpensWithTheFillsOfItsCurrentPositionAndNamesItsAccounts)
{
    Open();
    form_->pgcMain->setCurrentWidget(form_->tsHoldingQuery);
    TKWQuery* q = form_->QryFutureUnitStock;
    ASSERT_TRUE(q->Active() && q->RecordCount() > 0);
    ASSERT_TRUE(form_->QryHoldingdetail->Active()) << "no row change needed";
    EXPECT_TRUE(testing_support::ShownTitles(form_->dbgrdhHoldingdetail).contains(u"开仓价格"_qs));

    QTableView* grid = form_->dbgrdhHolding;
    const int account = testing_support::ColumnTitled(grid, u"账户"_qs),
              cost = testing_support::ColumnTitled(grid, u"成本均价"_qs),
              settled = testing_support::ColumnTitled(grid, u"前结算价"_qs);
    ASSERT_TRUE(account >= 0 && cost >= 0 && settled >= 0);
    // Reads the text as it is painted. Decimals are partly a matter of drawing, so the stored
    // value would not show them.
    const auto drawn = [&](int row, int column) {
        return testing_support::DrawnIn(grid, grid->model()->index(row, column)).text;
    };
    // Counts the digits after the point: "5850.4" gives 1, and a figure without a point gives 0.
    const auto decimals = [](const QString& figure) {
        const qsizetype dot = figure.indexOf(u'.');
        return dot < 0 ? 0 : int(figure.size() - dot - 1);
    };
    const int fund = q->FieldByName(u"L_FUND_ID"_qs).Index();
    // Cost and settlement price are compared within one row, since contracts may differ in their
    // decimals and no fixed number would fit them all.
    for (int r = 0; r < q->RecordCount(); ++r) {
        EXPECT_EQ(drawn(r, account), form_->Caches.FundName(q->TextAt(r, fund).toInt())) << "row " << r;
        EXPECT_EQ(decimals(drawn(r, cost)), decimals(drawn(r, settled)))
            << drawn(r, cost).toStdString() << " beside " << drawn(r, settled).toStdString();
    }
}

TEST_F(DepositAnalysisWindow, TheBaseTabShowsTheCurrentUnitsFieldsAndTheSplitterButtonsHideAndShow)
{
    Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Cell(3832, "EN_ZYBZJ").toDouble() > 0; }, 20000));
    DBGridEh1Row(3832);
    QCoreApplication::processEvents();
    QLineEdit* equity = nullptr;
    // The edit is found through its label. The label's object name is three characters, the page's
    // name and a rest; the edit's is "DBEdt", the page's name and the same rest. Renaming either
    // side breaks the lookup.
    for (QLabel* l : form_->tsBase->findChildren<QLabel*>())
        if (l->text() == u"单元名称"_qs)
            equity = form_->tsBase->findChild<QLineEdit*>(u"DBEdt"_qs + form_->tsBase->objectName() +
                                                          l->objectName().mid(3 + form_->tsBase->objectName().size()));
    ASSERT_TRUE(equity) << "the unit's name among the base fields";
    EXPECT_EQ(equity->text(), u"安心债券-期货二号"_qs);
    bool ratioShown = false;
    for (QLabel* l : form_->tsBase->findChildren<QLabel*>())
        ratioShown |= l->text() == u"收益率-占比模板序号"_qs;
    EXPECT_FALSE(ratioShown) << "a field the grid does not show";

    EXPECT_TRUE(form_->pgcBottom->isVisible());
    QTest::mouseClick(form_->btnCloseMenu, Qt::LeftButton);
    EXPECT_FALSE(form_->pgcBottom->isVisible());
    QTest::mouseClick(form_->btnOpenMenu, Qt::LeftButton);
    EXPECT_TRUE(form_->pgcBottom->isVisible());

    form_->pgcBottom->setCurrentWidget(form_->tsHolding);
    QCoreApplication::processEvents();
    // The width is taken before hiding, so the last check can compare it with the width after
    // showing again.
    const int width = form_->Ticket->width();
    QTest::mouseClick(form_->btnHideTicket, Qt::LeftButton);
    EXPECT_FALSE(form_->Ticket->isVisible());
    QTest::mouseClick(form_->btnShowTicket, Qt::LeftButton);
    EXPECT_TRUE(form_->Ticket->isVisible());
    EXPECT_EQ(form_->Ticket->width(), width) << "back at the width it had";
}
