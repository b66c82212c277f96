// The entrust query window on the demo desk as zhangwei: today's and past entrusts, the heads
// of a batch over small fixtures (with a reopen that reuses them), and the withdraw of a head's
// open members through the program's own background execution.

#include "orders/queries/unitentrustform.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/journal.h"
#include "client/executemanager.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test drives the live form: rows are put in the office database, a button or box click loads
// and groups them, and the result is read back from the tree, the grid cells or the journal of
// called services. Withdraws run in the background through executor_, so their journal entries are
// awaited rather than read at once.
class EntrustWindow : public ViewDesk {
protected:
    // The executor is registered before the form exists and outlives it, so the form has one to
    // hand its work to from the start.
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("tstocktype,tcurrencyinfo,tmarketinfo"));
        executor_ = std::make_unique<TExecuteManager>(nullptr);
        SetExecuteManager(executor_.get());
        form_ = std::make_unique<orders::TfrmEntrust>();
        // Every reading moves the clock on by 1000 ms, more than the 600 ms after a load during
        // which a box click is refused. Clicks that follow each other quickly in a test are
        // therefore accepted.
        form_->Clock = [this] { return now_ += 1000; };
        form_->LastLoadTime = 0;
        form_->resize(1200, 700);
        form_->show();
        // Cleared last, so that Called counts only what the test itself sets off and not the calls
        // made while the desk and form were set up.
        bo_.office().journal().clear();
    }
    void TearDown() override
    {
        // Background work may still use the executor, so teardown waits up to 20 seconds for it to
        // finish. EXPECT rather than ASSERT lets the release below go on after a timeout.
        EXPECT_TRUE(QTest::qWaitFor([this] { return executor_->RunningCount() == 0; }, 20000));
        // The form goes first, then the registered pointer is cleared, and only then is the
        // executor destroyed, so the global pointer never refers to a dead object.
        form_.reset();
        SetExecuteManager(nullptr);
        executor_.reset();
        ViewDesk::TearDown();
    }
    // zhangwei's entrusts of today become the fixture's: rows of (serial, batch, status, amount,
    // price) on 600028.
    void Fixture(std::initializer_list<std::tuple<int, int, const char*, int, double>> Rows)
    {
        // Only operator 2's rows are replaced; other operators' entrusts stay in the table.
        // Without the delete the demo entrusts would mix with the fixture in trees, counts and
        // sums.
        bo_.exec(u"delete from tentrusts where l_operator_no = 2"_qs);
        // The date is the local day as a yyyymmdd number, which makes the rows today's. Status 7
        // is stored as fully dealt, so 300 at 10.2 gets a deal balance of 3060, while the other
        // statuses get zero. The strftime pattern survives the arg calls because they replace only
        // percent signs followed by a digit.
        for (const auto& [serial, batch, status, amount, price] : Rows)
            bo_.exec(
                QStringLiteral("insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, "
                               "l_batch_serial_no, l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
                               "c_market_no, vc_report_code, c_entrust_direction, en_entrust_price, l_entrust_amount, "
                               "en_entrust_balance, l_deal_amount, en_deal_balance, c_entrust_status, c_launch_flag) "
                               "values (%1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93000, "
                               "%1, %2, 2, 3, 31, 311, '600028SS', '1', '600028', '1', %5, %4, %4 * %5, "
                               "case '%3' when '7' then %4 else 0 end, case '%3' when '7' then %4 * %5 else 0 end, "
                               "'%3', '1')")
                    .arg(serial)
                    .arg(batch)
                    .arg(QString::fromLatin1(status))
                    .arg(amount)
                    .arg(price));
    }
    // Callers choose the grouping first and click btnReflush afterwards, so the rows they then
    // read are grouped by this key.
    void Mode(int key)
    {
        form_->bcShowModel->SetValue(QString::number(key));
        form_->bcShowModelChange();
    }
    // In Qt setChecked does not emit clicked, so the handler is called by hand. It runs once,
    // after all four boxes are in place, and does not see a half-set combination.
    void Boxes(bool uncompleted, bool withdrawn, bool waste, bool finished)
    {
        form_->chkUnComple->setChecked(uncompleted);
        form_->chkwithdraw->setChecked(withdrawn);
        form_->chkWaste->setChecked(waste);
        form_->chkfinish->setChecked(finished);
        form_->StatusBoxClick();
    }
    // The tree's top rows as their captions, children after "/".
    QStringList Tree()
    {
        QStringList rows;
        TKWTreeQry* t = form_->kwtrqrybase;
        // An inactive tree gives an empty list, the same answer as an active one without rows.
        if (!t->Active())
            return rows;
        // Rows are looked up by their visible position, so the tree is expanded first; children of
        // a collapsed head would be missing from the list.
        t->FullExpand(true);
        for (int r = 0; r < t->RecordCount(); ++r) {
            const TjwTreeNode* n = t->GetRootNode()->GetVisibleNode(r);
            rows << (n->Level > 1 ? u"/"_qs : QString()) + n->Caption;
        }
        return rows;
    }
    // The cell as the grid shows it.
    QString Field(int treeRow, const char* name)
    {
        // The field's index in the tree dataset serves as the grid column. data() returns the
        // display text, so a price of 10 reads as "10.000" and a blanked cell as an empty string.
        const int column = form_->kwtrqrybase->FieldByName(QString::fromLatin1(name)).Index;
        return form_->DBGridEh1->model()->index(treeRow, column).data().toString();
    }
    // Counts journal entries by exact service name. The number covers the time since SetUp cleared
    // the journal.
    int Called(const char* service)
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service == QLatin1String(service);
        return n;
    }
    // Marks the tree rows (0-based, in view order).
    void Select(std::initializer_list<int> Rows)
    {
        // Each select call adds to the selection, so the old one has to be cleared first. NoUpdate
        // then moves the current cell without changing what is marked. Rows must not be empty,
        // because its first element becomes the current row.
        QItemSelectionModel* sel = form_->DBGridEh1->selectionModel();
        sel->clearSelection();
        for (int r : Rows)
            sel->select(form_->DBGridEh1->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        sel->setCurrentIndex(form_->DBGridEh1->model()->index(*Rows.begin(), 0), QItemSelectionModel::NoUpdate);
    }
    qint64 now_ = 0;
    std::unique_ptr<TExecuteManager> executor_;
    std::unique_ptr<orders::TfrmEntrust> form_;
};

TEST_F(EntrustWindow, TodaysEntrustsByBatchThenAPastRangeFromTheHistoryTables)
{
    EXPECT_FALSE(form_->kwqrybase->Active()) << "nothing loads at show";
    EXPECT_TRUE(form_->btnWithDrawSelected->isVisible()) << "zhangwei holds right 1 of menu 5520";
    Mode(2);
    form_->btnReflush->click();
    EXPECT_EQ(form_->kwqrybase->QueryName(), u"UnitEntrust_GetDataByPageNew"_qs);
    // The expected count is taken from the database with the default markets and the statuses of
    // the uncompleted box, so the test does not depend on how many entrusts the demo data holds.
    const int open = bo_.office()
                         .database()
                         .scalar(u"select count(*) from tentrusts where l_operator_no = 2 and c_market_no in ('1','2','H') "
                                 "and c_entrust_status in ('1','2','3','4','6','a')"_qs)
                         .toInt();
    ASSERT_GT(open, 2);
    EXPECT_EQ(form_->Pager->GetRecordCount(), open) << "the uncompleted box is on by default";
    EXPECT_EQ(form_->kwtrqrybasetheLayerField->DisplayLabel, u"委托批号/委托序号"_qs);
    const QStringList tree = Tree();
    EXPECT_TRUE(tree.contains(u"1"_qs)) << "zhangwei's batch 1 of two open entrusts has a head";
    EXPECT_TRUE(tree.contains(u"/2"_qs));
    EXPECT_EQ(form_->txtPagerInfo->text(), QString::number(open) + u" (笔)"_qs);

    // The handler has to be in place before btnQuery is clicked, because that click opens a modal
    // dialog and does not return until it is closed. The range is counted from the dialog's own
    // Today and ends yesterday, which makes the form turn to the history tables.
    testing_support::WhenModalNamed(u"frmSearchFormUnitEntrust"_qs, [](QWidget* dialog) {
        auto* search = qobject_cast<orders::TfrmSearchFormUnitEntrust*>(dialog);
        ASSERT_TRUE(search);
        search->dtpDateBegin->setDate(search->Today().addDays(-10));
        search->dtpDateEnd->setDate(search->Today().addDays(-1));
        search->btnOk->click();
    });
    // With a box ticked the status filter would thin out the past entrusts; unticking all of them
    // makes the ten rows the full count of five on each of two days.
    Boxes(false, false, false, false);
    form_->btnQuery->click();
    EXPECT_TRUE(form_->QueriesHistory());
    EXPECT_EQ(form_->kwqrybase->QueryName(), u"HisUnitEntrust_GetDataByPage"_qs);
    EXPECT_EQ(form_->Pager->GetRecordCount(), 10) << "five entrusts on each of two past days";
    EXPECT_EQ(form_->ShownCount, 10);
}

TEST_F(EntrustWindow, HeadsMergeTheirMembersAndAReopenReusesThem)
{
    // Batch 900 mixes three statuses and two prices, so its head has both values to sum and values
    // to blank; batch 901 has a single entrust and gets no head. Both batches and serials are
    // shown in descending order, hence 901 first and 9003 before 9001.
    Fixture({{9001, 900, "4", 100, 10.0},
             {9002, 900, "6", 200, 10.0},
             {9003, 900, "7", 300, 10.2},
             {9004, 901, "4", 100, 10.0}});
    Mode(2);
    Boxes(false, false, false, false);
    form_->btnReflush->click();
    const QStringList tree = Tree();
    ASSERT_EQ(tree, (QStringList{u"901"_qs, u"900"_qs, u"/9003"_qs, u"/9002"_qs, u"/9001"_qs}))
        << "a lone entrust is a top row captioned by its batch";
    EXPECT_EQ(form_->ShownCount, 4) << "the inserted head is not an entrust";
    // The head: sums, and blank where the members differ.
    EXPECT_EQ(Field(1, "l_entrust_amount"), u"600"_qs);
    EXPECT_EQ(Field(1, "en_entrust_price"), QString()) << "10.00 and 10.20";
    EXPECT_EQ(Field(1, "vc_stock_name"), Field(2, "vc_stock_name")) << "one security";
    EXPECT_EQ(Field(1, "c_entrust_status_name"), QString());
    // 700 is 600 from batch 900 plus 100 from batch 901. Had the head been counted as well, the
    // footer would show 1300.
    auto* footer = form_->findChild<TGridFooter*>(u"footerStrip"_qs);
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->TextOf(form_->kwtrqrybase->FieldByName(u"l_entrust_amount"_qs).Index), u"700"_qs)
        << "the footer sums entrusts, not heads";

    // The same rows again under other boxes: the head of the earlier build is reused.
    const auto reopen = [this](bool uncompleted, bool waste, bool finished) {
        // Boxes is set directly and the rows already in kwqrybase are regrouped without a new
        // query, so heads of the earlier build are still among them. The tree is closed while
        // GroupEntrusts changes those rows and opened afterwards to be built from the result.
        form_->Boxes = orders::TEntrustBoxes{uncompleted, false, waste, finished};
        form_->kwtrqrybase->Close();
        form_->GroupEntrusts();
        form_->kwtrqrybase->Open();
        return Tree();
    };
    // The uncompleted box lets statuses 4 and 6 through but not 7. The head now covers 9001 and
    // 9002: 100 + 200 makes 300, and since both cost 10.0 the price that was blank before is
    // filled again.
    EXPECT_EQ(reopen(true, false, false), (QStringList{u"901"_qs, u"900"_qs, u"/9002"_qs, u"/9001"_qs}));
    EXPECT_EQ(Field(1, "l_entrust_amount"), u"300"_qs) << "the head rewritten over its passing members";
    EXPECT_EQ(Field(1, "en_entrust_price"), u"10.000"_qs);
    EXPECT_EQ(reopen(false, false, true), (QStringList{u"900"_qs})) << "one passing member: no head, a lone row";
    // The caption 900 would suit a head as well; the serial shows that the row is the entrust 9003
    // itself.
    EXPECT_EQ(Field(0, "l_entrust_serial_no"), u"9003"_qs);
    EXPECT_EQ(reopen(false, true, false), QStringList()) << "no passing member: the head is deleted";
    // b_insert marks an inserted head with 1, so the sum over the base rows counts the heads. Zero
    // means that they are gone from the dataset and not merely hidden from the tree.
    int heads = 0;
    for (int r = 0; r < form_->kwqrybase->RecordCount(); ++r)
        heads += form_->kwqrybase->ValueAt(r, form_->kwqrybase->FieldByName(u"b_insert"_qs).Index()).toInt();
    EXPECT_EQ(heads, 0);
}

TEST_F(EntrustWindow, ByCodeAndDirectionTheLoneRowShowsItsCodeAndDirection)
{
    // The boxes are left at their default, uncompleted alone. Status 4 passes it and 5 does not,
    // which leaves one lone row, captioned by code and direction instead of by its batch.
    Fixture({{9001, 900, "4", 100, 10.0}, {9002, 901, "5", 200, 10.0}});
    Mode(3);
    form_->btnReflush->click();
    EXPECT_EQ(form_->kwtrqrybasetheLayerField->DisplayLabel, u"证券代码+委托方向"_qs);
    EXPECT_EQ(Tree(), QStringList{u"600028[买入]"_qs}) << "the wasted one fails the uncompleted box";
}

// Each grouping hides the number columns its tree column already shows.
TEST_F(EntrustWindow, EachGroupingHidesTheNumberColumnsItsTreeShows)
{
    struct Case {
        int key;
        const char* title;
        bool entrustShown, batchShown;
    };
    // Mode 2 hides only the batch column although its tree also lists entrust serials; mode 4
    // hides both columns and mode 3 neither.
    const Case cases[] = {
        {1, "委托序号", false, true},
        {2, "委托批号/委托序号", true, false},
        {3, "证券代码+委托方向", true, true},
        {4, "指令序号/委托序号", false, false},
    };
    const auto shown = [this](const char* name) {
        return !form_->DBGridEh1->header()->isSectionHidden(
            form_->kwtrqrybase->FieldByName(QString::fromLatin1(name)).Index);
    };
    // All modes run on the same form, so a column hidden by one must come back for the next: the
    // entrust serial is hidden in mode 1 and shown in mode 2, the batch hidden in 2 and shown in
    // 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Mode(c.key);
        form_->btnReflush->click();
        EXPECT_EQ(form_->kwtrqrybasetheLayerField->DisplayLabel, QString::fromUtf8(c.title));
        EXPECT_EQ(shown("l_entrust_serial_no"), c.entrustShown);
        EXPECT_EQ(shown("l_batch_serial_no"), c.batchShown);
    }
}

TEST_F(EntrustWindow, WithdrawingAHeadSendsItsOpenMembersOnce)
{
    Fixture({{9001, 900, "4", 100, 10.0}, {9002, 900, "6", 200, 10.0}, {9003, 900, "7", 300, 10.2}});
    Mode(2);
    Boxes(false, false, false, false);
    form_->btnReflush->click();
    ASSERT_EQ(Tree(), (QStringList{u"900"_qs, u"/9003"_qs, u"/9002"_qs, u"/9001"_qs}));
    QString title;
    int rows = 0;
    // The handler runs while the withdraw click below is still waiting in the dialog. It notes the
    // title and the number of listed entrusts, then arms a second handler for the result box
    // before pressing the confirm button, because that box may appear as soon as the button is
    // clicked.
    testing_support::WhenModal([&](QWidget* w) {
        if (auto* dlg = qobject_cast<TfrmErrorDlg*>(w)) {
            // The secondary title is preferred and the main one is read only when it is empty.
            title = dlg->lblSecTitle->text().isEmpty() ? dlg->lblTitle->text() : dlg->lblSecTitle->text();
            rows = dlg->cdsListMsg->rowCount();
        }
        testing_support::WhenModal([](QWidget* result) { testing_support::CloseBox(result); });
        // Whichever of the two confirm buttons exists is clicked, and the return keeps a second
        // one from being tried. A box with neither is closed, so the test cannot hang in it.
        for (const char* name : {"btnEnter", "btnOK"})
            if (auto* b = testing_support::Child<QPushButton>(w, name)) {
                b->click();
                return;
            }
        testing_support::CloseBox(w);
    });
    // Row 0 stands for the whole batch and row 2 is 9002. The head contributes 9001 and 9002,
    // since 9003 with status 7 is not withdrawn; 9002 is thus named twice but listed once, giving
    // two lines.
    Select({0, 2});  // the head and one of its own members
    form_->btnWithDrawSelected->click();
    EXPECT_EQ(title, u"共撤销 2条"_qs) << "the dealt member stays; the marked member is listed once";
    EXPECT_EQ(rows, 2);
    // The service is called in the background after the click has returned, so the journal is
    // polled for up to 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Called("svc_withdraw") == 1; }, 20000));
    EXPECT_EQ(Called("svc_withdcombi"), 0);
}

TEST_F(EntrustWindow, ThirtyEntrustsGoToTheCombinedWithdraw)
{
    bo_.exec(u"delete from tentrusts where l_operator_no = 2"_qs);
    // The recursive counter makes entrusts 9101 to 9130, all in batch 950 with status 4, so a
    // single head covers them.
    bo_.exec(u"insert into tentrusts (l_entrust_serial_no, l_date, l_report_serial_no, l_batch_serial_no, l_operator_no, "
             "l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, "
             "en_entrust_price, l_entrust_amount, en_entrust_balance, c_entrust_status, c_launch_flag) "
             "with recursive n(i) as (select 1 union all select i + 1 from n where i < 30) "
             "select 9100 + i, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9100 + i, 950, 2, 3, 31, 311, "
             "'600028SS', '1', '600028', '1', 6.0, 100, 600, '4', '1' from n"_qs);
    Mode(2);
    form_->btnReflush->click();
    QString title;
    testing_support::WhenModal([&](QWidget* w) {
        if (auto* dlg = qobject_cast<TfrmErrorDlg*>(w))
            title = dlg->lblSecTitle->text().isEmpty() ? dlg->lblTitle->text() : dlg->lblSecTitle->text();
        testing_support::WhenModal([](QWidget* result) { testing_support::CloseBox(result); });
        testing_support::Child<QPushButton>(w, "btnEnter") ? testing_support::Child<QPushButton>(w, "btnEnter")->click()
                                                           : testing_support::CloseBox(w);
    });
    // Marking the head alone is enough to withdraw its thirty members. They go out as one
    // svc_withdcombi call, whereas the two of the test above use svc_withdraw; where between two
    // and thirty the change falls is not fixed here.
    Select({0});
    form_->btnWithDrawSelected->click();
    EXPECT_EQ(title, u"共撤销 30条"_qs);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Called("svc_withdcombi") == 1; }, 20000));
    EXPECT_EQ(Called("svc_withdraw"), 0);
}

TEST_F(EntrustWindow, RefusalsAreToldBeforeAnythingIsSent)
{
    // Both entrusts have status 5, which the waste box shows and the withdraw refuses. They stand
    // in separate batches, so two lone rows are marked.
    Fixture({{9005, 902, "5", 100, 10.0}, {9006, 903, "5", 100, 10.0}});
    Boxes(false, false, true, false);
    form_->btnReflush->click();
    ASSERT_EQ(Tree().size(), 2);
    QString text;
    // Only the first line of the box is kept, so further lines of the message do not affect the
    // comparison.
    testing_support::WhenModal([&](QWidget* box) {
        text = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
        testing_support::CloseBox(box);
    });
    Select({0, 1});
    form_->btnWithDrawSelected->click();
    EXPECT_EQ(text, u"委托状态为[废单],不允许撤销."_qs);

    // An operator without the trader flag is stopped first.
    Exec(u"update toperator set c_trader_flag = '0' where l_operator_no = 2"_qs, u"toperator"_qs);
    // A new handler is armed for the second click. The same two rows are still marked and would be
    // refused for their status again, so the different text shows that the trader flag is checked
    // earlier.
    testing_support::WhenModal([&](QWidget* box) {
        text = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
        testing_support::CloseBox(box);
    });
    form_->btnWithDrawSelected->click();
    EXPECT_EQ(text, u"进行此操作，需要交易员权限。"_qs);
    EXPECT_EQ(Called("svc_withdraw") + Called("svc_withdcombi"), 0);
}

TEST_F(EntrustWindow, RefusedBoxClicksRestoreTheBoxes)
{
    form_->btnReflush->click();
    qint64 t = 100000;
    // This clock stands still until t is changed, which puts the next click at a distance of
    // exactly 0 ms from the last load.
    form_->Clock = [&t] { return t; };
    form_->LastLoadTime = t;
    // click() flips the box before the form can refuse, so a refusal has to undo two things: the
    // visible tick and, if touched, Boxes, which feeds the status filter.
    form_->chkfinish->click();
    EXPECT_FALSE(form_->chkfinish->isChecked()) << "within 600 ms of the last load";
    EXPECT_FALSE(form_->Boxes.Finish);
    // 700 ms lies beyond the 600 ms limit, so the same click is now accepted.
    t += 700;
    form_->chkfinish->click();
    EXPECT_TRUE(form_->Boxes.Finish);
}

}  // namespace
