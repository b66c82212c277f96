// "银行间指令" and its "指令管理" for chenjie against the demo back office: the pages by his
// rights, the list by the status boxes, the batch cancel and what it reports.

#include "bank/instr/bankinstradvquery.h"
#include "bank/instr/bankinstrmain.h"
#include "bank/instr/bankinstrmgnt.h"
#include "bank/instr/bonddealmgnt.h"
#include "bank/instr/fixedtradedef.h"
#include "bank/instr/instrlistcolumns.h"
#include "instructions/engine/inspublic.h"
#include "instructions/engine/tests/instrengdesk.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/shared/instrpackages.h"
#include "testing/drawn.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QScopeGuard>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using bank::TBankStatusBoxes;
using bank::TfrmBankInstrMain;
using bank::TfrmBankInstrMgntQuery;
using testing_support::WhenModal;

namespace {

// ---------------------------------------------------------------- texts without a desk

TEST(BankInstrMgntTexts, TheStatusConditionIsWrittenAsTheBoxesSay)
{
    // The boxes are filled by position: modified, undealt, partly dealt, fully dealt, cancelled,
    // refused. Boxes left out stay false, so {false, true} ticks undealt alone.
    struct Case {
        const char* name;
        TBankStatusBoxes boxes;
        const char* text;
    };
    // The whole text is compared, spaces and brackets included. With no box ticked the condition
    // falls back to status '1', while the modified box alone gives an empty text and so no limit
    // on status. Deal boxes are joined by "or" and carry their own "not cancelled" clause. An
    // inner pair of brackets is added from the second deal box on, because the "and" that follows
    // would otherwise bind to the last one alone.
    const Case cases[] = {
        {"no box", {}, "   and t.c_instruction_status in ('1')"},
        {"one deal box, not wrapped again",
         {false, true},
         "and ( ( (C_DEAL_EXECUTE_STATUS = '1') and  (C_INSTRUCTION_STATUS<>'3') ))"},
        {"two deal boxes, one pair around them",
         {false, true, false, true},
         "and ( (( (C_DEAL_EXECUTE_STATUS = '1')or (C_DEAL_EXECUTE_STATUS='3')) and  (C_INSTRUCTION_STATUS<>'3') ))"},
        {"cancelled only", {false, false, false, false, true}, "and (  (C_INSTRUCTION_STATUS='3'))"},
        {"refused after cancelled",
         {false, false, false, false, true, true},
         "and (  (C_INSTRUCTION_STATUS='3') or (C_INSTRUCTION_STATUS='5'))"},
        {"only the modified box", {true}, ""},
    };
    // A failed case is reported by its name and the loop goes on to the next.
    for (const Case& c : cases)
        EXPECT_EQ(bank::BuildBankStatusCondition(c.boxes), QString::fromUtf8(c.text)) << c.name;
}

// The first argument is the instruction's status, the second its deal status. Both have to allow
// the cancel.
TEST(BankInstrMgntTexts, OnlyAValidInstructionNotFullyDealtCanBeCancelled)
{
    // Partly dealt ("2") still passes: what is left undealt can be cancelled.
    EXPECT_TRUE(bank::CanCancelInstr(QStringLiteral("1"), QStringLiteral("2")));
    EXPECT_TRUE(bank::CanCancelInstr(QStringLiteral("1"), QStringLiteral("1")));
    // Fully dealt ("3") refuses although the instruction itself is valid.
    EXPECT_FALSE(bank::CanCancelInstr(QStringLiteral("1"), QStringLiteral("3")));
    // Here the deal status would allow it, but an instruction already cancelled ("3") refuses, and
    // so does status "4" on the next line.
    EXPECT_FALSE(bank::CanCancelInstr(QStringLiteral("3"), QStringLiteral("1")));
    EXPECT_FALSE(bank::CanCancelInstr(QStringLiteral("4"), QStringLiteral("1")));
}

// Values typed by the operator end up inside SQL text, so this pins how each kind is written:
// lists and codes between quotes, days as bare numbers.
TEST(BankInstrMgntTexts, TheAdvancedConditionTakesTypedValuesAsLiterals)
{
    struct Case {
        const char* name;
        // Filled by member name. Members not named keep their defaults and add no clause.
        bank::TBankAdvValues values;
        const char* text;
    };
    // The list "1,2" is split and each part quoted, giving ('1','2'). A quote inside a code is
    // doubled, so R'07 becomes 'R''07' and cannot end the literal early. Days are written without
    // quotes, therefore "5 or 1=1" and "-1" are dropped instead of copied. When nothing applies
    // the result is one space, not an empty text. The day range includes both ends, so 5 to 5
    // means exactly 5.
    const Case cases[] = {
        {"nothing chosen", {}, " "},
        {"two funds", {.Funds = "1,2"}, " and t.l_fund_id in ('1','2') "},
        {"units, types, directions in order",
         {.Assets = "31", .InvestTypes = "1", .Directions = "3,4"},
         " and b.l_ASSET_ID in ('31') and t2.c_invest_type in ('1') and t2.c_entrust_direction in ('3','4') "},
        {"a security's code with a quote", {.ReportCode = "R'07", .HasSecurity = true}, " and t2.VC_REPORT_CODE ='R''07' "},
        {"from 5 to 5 days", {.DayBegin = "5", .DayEnd = "5"}, " and t.L_HG_DAYS >= 5 and t.L_HG_DAYS <= 5 "},
        {"days that are no number", {.DayBegin = "5 or 1=1", .DayEnd = "-1"}, " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bank::BuildBankAdvCondition(c.values), QString::fromUtf8(c.text)) << c.name;
}

// Replies as the batch service gives them: successes, warnings, failures, the empty last row.
TEST(BankInstrMgntTexts, TheCancelReportFollowsTheReplysCounts)
{
    // The instruction's number, its version, the temporary number and the service's message, as
    // they are copied into OUT_DAILYRECODE below.
    struct Row {
        int no, index, temp;
        const char* msg;
    };
    // The warning and failure counts are given apart from the rows, because the report takes them
    // from the reply's totals and not by counting messages.
    struct Case {
        const char* name;
        int selected, warns, fails;
        std::vector<Row> rows;
        const char* subtitle;
        QStringList lines;
    };
    // Successes are the selected ones less the failed ones: in the first case 3 - 1 = 2, of which
    // one carries a warning. When failures equal the selection (2 of 2) the text changes to "all
    // failed". A line is number|version|message, with an empty message kept as an empty last part.
    // The closing row with number 0 gives no line, and neither does 950104 in the last case, whose
    // temporary number is 7; the warning count there is still 2.
    const std::vector<Case> cases = {
        {"one warned, one failed of three",
         3,
         1,
         1,
         {{950101, 1, 0, ""},
          {950104, 1, 0, "指令还有1笔未完成的委托, 请撤单"},
          {950102, 1, 0, "已成交完成"},
          {0, 0, 0, ""}},
         "撤销指令部分成功\r\n\r\n其中成功 (含警告1条) 2 条指令，失败 1 条指令。",
         {"950101|1|", "950104|1|指令还有1笔未完成的委托, 请撤单", "950102|1|已成交完成"}},
        {"one failed of two, no warning",
         2,
         0,
         1,
         {{950101, 1, 0, ""}, {950102, 1, 0, "已成交完成"}, {0, 0, 0, ""}},
         "撤销指令部分成功\r\n\r\n其中成功 1 条指令，失败 1 条指令。",
         {"950101|1|", "950102|1|已成交完成"}},
        {"all failed",
         2,
         0,
         2,
         {{950102, 1, 0, "a"}, {950105, 1, 0, "b"}, {0, 0, 0, ""}},
         "撤销指令全部失败，共 2 条指令",
         {"950102|1|a", "950105|1|b"}},
        {"all cancelled, two warned; a temporary row gives no line",
         3,
         2,
         0,
         {{950101, 1, 0, "w1"}, {950104, 1, 7, "w2"}, {950103, 1, 0, "w3"}, {0, 0, 0, ""}},
         "撤销指令全部成功\r\n\r\n其中 2 条指令有警告信息。",
         {"950101|1|w1", "950103|1|w3"}},
    };
    for (const Case& c : cases) {
        // A reply of its own for each case, so counts and rows do not carry over.
        instructions::TBatchOutputDirect reply;
        reply.Totals.l_warn_count = c.warns;
        reply.Totals.l_failed_count = c.fails;
        // Emptied before filling, so that the lines can come from the case's rows alone.
        reply.Rows.clear();
        for (const Row& r : c.rows) {
            instructions::OUT_DAILYRECODE o;
            o.l_daily_instruction_no = r.no;
            o.l_index_daily_modify = r.index;
            o.l_temp_no = r.temp;
            o.vc_service_msg = QString::fromUtf8(r.msg);
            reply.Rows.push_back(o);
        }
        // The report is new for each case too, so lines of an earlier reply cannot be among those
        // compared.
        bank::TCancelReport report;
        bank::CollectCancelReply(reply, report);
        EXPECT_EQ(report.Lines, c.lines) << c.name;
        // The action's name and the number selected come from the caller; the reply supplies just
        // the warnings and failures, through the report.
        EXPECT_EQ(bank::CancelReportSubtitle(QStringLiteral("撤销"), c.selected, report.Warnings, report.Failures),
                  QString::fromUtf8(c.subtitle))
            << c.name;
    }
}

// ---------------------------------------------------------------- against the back office

class BankDesk : public EngineDesk {
protected:
    // Order matters: the desk has to stand before an operator can act on it, and the store is
    // refreshed last, with the operator already set.
    void SetUp() override
    {
        EngineDesk::SetUp();
        // The tests count on operator 5: the rights updated in topmenurights, the canceller sent
        // with the batch and the one stored on a cancelled instruction are all his.
        ActAs(QStringLiteral("5"));
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo,"
                                       "topmenurights"));
    }
    void TearDown() override
    {
        // The window goes first, while the desk its queries run against still stands.
        main_.reset();
        EngineDesk::TearDown();
    }
    // Makes a new bank window and shows it. The new one is built before the assignment destroys
    // the old one, so a test that needs the old window closed first resets main_ itself. The
    // returned pointer is borrowed; main_ keeps the ownership.
    TfrmBankInstrMain* Open()
    {
        main_ = std::make_unique<TfrmBankInstrMain>();
        main_->resize(1200, 700);
        main_->show();
        return main_.get();
    }
    // Opens a new bank window and brings up its management page. Since the window is new with
    // every call, a pointer from an earlier call must not be used afterwards.
    TfrmBankInstrMgntQuery* Mgnt()
    {
        Open();
        // FInstrMgnt is null until its page has been activated, so this has to come before the
        // return.
        main_->pgMain->SetActivePage(main_->tbsInstrMgnt);
        return main_->FInstrMgnt;
    }
    // The instruction numbers in the order of the dataset, read from the query behind the grid.
    // Callers compare the whole list, so a changed sort order fails them as well as a missing row.
    QStringList Listed(TfrmBankInstrMgntQuery* m) const
    {
        QStringList out;
        // The field's index serves as the column for TextAt; it is looked up once, before the rows
        // are walked.
        const int no = m->kwqryInstrInfo->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
        for (int r = 0; r < m->kwqryInstrInfo->RecordCount(); ++r)
            out << m->kwqryInstrInfo->TextAt(r, no);
        return out;
    }
    // Marks the rows of the given instructions as an operator would. Numbers that are not listed
    // are passed over without a word, so a test has to know that its instruction is in the list.
    void Select(TfrmBankInstrMgntQuery* m, const QList<int>& Numbers)
    {
        auto* sel = m->dbgdInstrInfo->selectionModel();
        // Starts from nothing marked, otherwise rows of an earlier call could stay in the
        // selection.
        sel->clearSelection();
        const int no = m->kwqryInstrInfo->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
        // The first match in list order becomes the current row, whatever the order of Numbers.
        // With the list 950104, 950102, 950101, Select(m, {950102, 950104}) makes 950104 current
        // and merely adds 950102.
        bool first = true;
        for (int r = 0; r < m->kwqryInstrInfo->RecordCount(); ++r)
            if (Numbers.contains(m->kwqryInstrInfo->TextAt(r, no).toInt())) {
                // the first one clicked, the others ctrl-clicked
                if (first)
                    sel->setCurrentIndex(m->dsInstrInfo->index(r, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                else
                    sel->select(m->dsInstrInfo->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
                first = false;
            }
    }
    // Owns the bank window of the running test. Null until Open, and reset by TearDown or by a
    // test that wants the window closed.
    std::unique_ptr<TfrmBankInstrMain> main_;
};

// Goes through the life of the pages: hidden or shown by right, their windows made late, then kept
// and refreshed.
TEST_F(BankDesk, ThePagesFollowTheRightsAndEachWindowIsMadeOnItsFirstActivation)
{
    // Changed before Open, because the window is expected to show its tabs by these rights as soon
    // as it is up.
    Exec(QStringLiteral("update topmenurights set vc_menu_rights = '5' where l_operator_no = 5 and vc_menu_no = '1507'"),
         QStringLiteral("topmenurights"));
    Open();
    const TPageControl* pg = main_->pgMain;
    EXPECT_FALSE(pg->isTabVisible(pg->indexOf(main_->tsFixedIncome)));
    EXPECT_TRUE(pg->isTabVisible(pg->indexOf(main_->tsMortagageRepo)));
    EXPECT_EQ(pg->ActivePage(), main_->tsMortagageRepo) << "the hidden design-time page is never active";
    EXPECT_EQ(main_->FInstrMgnt, nullptr) << "only the active page's window is made";
    // This activation makes the management window; the check just above saw it still null.
    main_->pgMain->SetActivePage(main_->tbsInstrMgnt);
    TfrmBankInstrMgntQuery* m = main_->FInstrMgnt;
    ASSERT_TRUE(m);
    // The window's own business class, the '2' that the approval test looks for in parameter
    // 70010.
    EXPECT_EQ(m->FBusinClass, QStringLiteral("2"));
    EXPECT_FALSE(Listed(m).isEmpty());
    // Returning to the page refreshes its list, the same window.
    bo_.exec(QStringLiteral("update tinstruction set c_instruction_status = '3' where l_daily_instruction_no = 950104"));
    // Leaving and coming back is what triggers the refresh. The update went straight to the back
    // office, so the window has no other way of learning of it.
    main_->pgMain->SetActivePage(main_->tsMortagageRepo);
    main_->pgMain->SetActivePage(main_->tbsInstrMgnt);
    // The same pointer as before: the second activation reuses the window. 950104, now cancelled,
    // has left the list of valid instructions.
    EXPECT_EQ(main_->FInstrMgnt, m);
    EXPECT_FALSE(Listed(m).contains(QStringLiteral("950104")));
}

// F5 on the management page reloads the list: the management window leaves its key to the bank
// window, which owns F5 for every page.
TEST_F(BankDesk, F5OnTheManagementPageReloadsTheList)
{
    TfrmBankInstrMgntQuery* m = Mgnt();
    ASSERT_TRUE(m);
    // A simulated key needs an active window to be handled as a shortcut, so the test waits for
    // the activation and stops here if it does not come.
    QApplication::setActiveWindow(main_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
    // Seen in the list first; without this its absence after F5 would prove nothing.
    ASSERT_TRUE(Listed(m).contains(QStringLiteral("950104")));
    // Status '3' takes the instruction out of the list of valid ones, but the window shows it
    // until something reloads the list.
    bo_.exec(QStringLiteral("update tinstruction set c_instruction_status = '3' where l_daily_instruction_no = 950104"));
    // The key starts in the grid, inside the management window, and has to find its way up to the
    // bank window from there.
    m->dbgdInstrInfo->setFocus();
    QTest::keyClick(m->dbgdInstrInfo, Qt::Key_F5);
    EXPECT_FALSE(Listed(m).contains(QStringLiteral("950104")));
}

// "流程审批" shows for a class whose instructions wait for approval (parameter 70010) only.
TEST_F(BankDesk, TheApprovalPageFollowsTheClassesThatWaitForApproval)
{
    // The parameter is a list of classes parted by commas. "3,2" names this window's class 2 and
    // "3" does not, so the tab is expected first shown, then hidden.
    for (const char* classes : {"3,2", "3"}) {
        SCOPED_TRACE(classes);
        Exec(
            QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 70010").arg(QLatin1String(classes)),
            QStringLiteral("tsysparameter"));
        // Closes the window of the previous round first, so that the next one is made with the
        // parameter already changed.
        main_.reset();
        TfrmBankInstrMgntQuery* m = Mgnt();
        ASSERT_TRUE(m);
        // The expected answer is worked out from the parameter's own text, so a further value in
        // the loop needs no second table.
        EXPECT_EQ(m->pgcDetail->isTabVisible(m->pgcDetail->indexOf(m->tsApproveFlow)),
                  QByteArrayView(classes).contains('2'));
    }
}

// Runs the status condition through the real query: the boxes are set on the window, the button is
// clicked and the numbers listed are compared.
TEST_F(BankDesk, TheStatusBoxesListWhatTheBackOfficeHolds)
{
    // chenjie's: 950101 partly dealt, 950102 fully dealt, 950103 cancelled, 950104 undealt;
    // 950105 is the administrator's and never listed, nor yesterday's 940101.
    struct Case {
        const char* name;
        // Filled by position, as in the text test above.
        TBankStatusBoxes boxes;
        QStringList rows;
    };
    // Rows are expected with the highest number first. A deal box leaves out cancelled
    // instructions, so 950103 comes back only when the cancelled box is ticked, or when the
    // modified box alone puts no condition on the status.
    const Case cases[] = {
        {"no box: the valid ones", {}, {"950104", "950102", "950101"}},
        {"cancelled only", {false, false, false, false, true}, {"950103"}},
        {"undealt or fully dealt, not cancelled", {false, true, false, true}, {"950104", "950102"}},
        {"a single deal box", {false, false, true}, {"950101"}},
        {"fully dealt or cancelled", {false, false, false, true, true}, {"950103", "950102"}},
        {"only the modified box: no status condition", {true}, {"950104", "950103", "950102", "950101"}},
    };
    TfrmBankInstrMgntQuery* m = Mgnt();
    ASSERT_TRUE(m);
    for (const Case& c : cases) {
        // All six boxes are set in each round, also to false, so that no tick of the previous case
        // remains.
        m->chkModify->setChecked(c.boxes.Modify);
        m->chkListUnDeal->setChecked(c.boxes.UnDeal);
        m->chkListEntrustCompleted->setChecked(c.boxes.EntrustCompleted);
        m->chkListDealCompleted->setChecked(c.boxes.DealCompleted);
        m->chkListCanceled->setChecked(c.boxes.Canceled);
        m->chkConfused->setChecked(c.boxes.Confused);
        // Setting the boxes is followed by an explicit query; the list is compared after that
        // click.
        m->btnQuery->click();
        EXPECT_EQ(Listed(m), c.rows) << c.name;
    }
    // Earlier days come from the history tables.
    m->FHistory = true;
    // The last case left the modified box ticked. With it cleared no box is ticked, and the
    // condition is back to the valid instructions.
    m->chkModify->setChecked(false);
    m->chkListCanceled->setChecked(false);
    m->btnQuery->click();
    // The one number also shows that today's instructions are not mixed into the history.
    EXPECT_EQ(Listed(m), QStringList{"940101"});
}

// Sends five cancels in one batch, past the window's own button, so that the refusals come from
// the back office itself.
TEST_F(BankDesk, TheBatchCancelRefusesWhatTheStationMayNotCancel)
{
    TfrmBankInstrMgntQuery* m = Mgnt();
    ASSERT_TRUE(m);
    struct Case {
        // The canceller is sent with each request, so a case can name somebody other than the
        // operator logged in.
        int no, canceller;
        const char* message;
    };
    // Four different reasons to refuse and one cancel that passes: another canceller than the
    // logged-in operator, another's instruction, one fully dealt, one already cancelled. The
    // partly dealt 950101 goes through with an empty message.
    const Case cases[] = {
        {950104, 1, "操作员[1]与登录操作员不符"},
        {950105, 5, "非本人下达的指令，不能撤销"},
        {950102, 5, "指令[950102]已成交完成，不能撤销"},
        {950103, 5, "指令[950103]已不能撤销(状态3)"},
        {950101, 5, ""},
    };
    // Gathers the requests first; Pack then writes them together into one packet, so additions
    // have to be finished by that time.
    instructions::TInBatchInstrCancel batch;
    for (const Case& c : cases) {
        instructions::IN_DAILYCANCEL in;
        in.l_daily_instruction_no = c.no;
        // Each instruction is sent with version 1, the one the tests' data uses.
        in.l_index_daily_modify = 1;
        in.l_cancel_operator = c.canceller;
        batch.Add(in);
    }
    TBiz2Packer inner;
    batch.Pack(inner);
    instructions::TBatchOutputDirect reply;
    QString failure;
    // True means that the call itself worked. Refused instructions do not make it false; they are
    // found in the totals and rows of the reply. The count passed beside the packet is the number
    // of cancels added, here 5.
    ASSERT_TRUE(
        m->CallBatchCancel(int(batch.Cancels.size()), QByteArray(inner.GetBuffer(), inner.GetLength()), reply, failure))
        << failure.toStdString();
    // One cancelled and four refused account for the five requests.
    EXPECT_EQ(reply.Totals.l_succes_count, 1);
    EXPECT_EQ(reply.Totals.l_failed_count, 4);
    for (const Case& c : cases) {
        // Found by number, so the test does not depend on the order of the rows or on extra rows
        // such as an empty last one.
        const auto it = std::find_if(reply.Rows.begin(), reply.Rows.end(), [&](const instructions::OUT_DAILYRECODE& r) {
            return r.l_daily_instruction_no == c.no;
        });
        // Stops before the iterator is read when the reply has no row for this instruction.
        ASSERT_NE(it, reply.Rows.end()) << c.no;
        EXPECT_EQ(it->vc_service_msg, QString::fromUtf8(c.message)) << c.no;
    }
    // Each part is the number with its status directly behind it: 9501013 is 950101 with status 3.
    // 950101 has become cancelled, 950103 was so before, and the other three still stand at 1. The
    // inner select sorts the rows so that the joined text has a fixed order.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(l_daily_instruction_no || c_instruction_status) from "
                                    "(select * from tinstruction where l_daily_instruction_no between 950101 and 950105 "
                                    "order by l_daily_instruction_no)")),
              QStringLiteral("9501013,9501021,9501033,9501041,9501051"));
}

// The same cancel by way of the window: which selection enables the button, the question asked,
// what is stored and the list afterwards.
TEST_F(BankDesk, CancellingTheMarkedInstructionAsksAndRefreshesTheList)
{
    TfrmBankInstrMgntQuery* m = Mgnt();
    ASSERT_TRUE(m);
    Select(m, {950102});
    m->dbgdInstrInfoCellClick();
    EXPECT_FALSE(m->btnCancel->isEnabled()) << "a fully dealt instruction";
    // One cancellable instruction among those marked is enough for the button; the fully dealt one
    // beside it does not block it.
    Select(m, {950102, 950104});
    EXPECT_TRUE(m->btnCancel->isEnabled()) << "one of two can go";
    // Partly dealt, so it may still be cancelled, and this is the one the test goes on to cancel.
    Select(m, {950101});
    ASSERT_TRUE(m->btnCancel->isEnabled());
    QString asked;
    // Set up before the click, because the click does not return until the question box is closed.
    WhenModal([&](QWidget* box) {
        asked = box->windowTitle();
        auto* yes = box->findChild<QAbstractButton*>(QStringLiteral("btnYes"));
        // A failed assert leaves just this function, not the test around it, but it keeps the null
        // button from being clicked.
        ASSERT_TRUE(yes);
        yes->click();
    });
    m->btnCancel->click();
    EXPECT_EQ(asked, QStringLiteral("提示"));
    // Reads the stored row: status 3 for cancelled and 5 for the operator who did it.
    EXPECT_EQ(Scalar(QStringLiteral("select c_instruction_status || '|' || l_cancel_operator from tinstruction where "
                                    "l_daily_instruction_no = 950101")),
              QStringLiteral("3|5"));
    // No query was clicked in between, so the cancel refreshed the list by itself.
    EXPECT_FALSE(Listed(m).contains(QStringLiteral("950101")));
}

// Opens the dialog three times on one window, and each round builds on the values and tables the
// round before left behind.
TEST_F(BankDesk, TheAdvancedQueryChecksItsValuesAndItsDateChoosesTheTables)
{
    TfrmBankInstrMgntQuery* m = Mgnt();
    ASSERT_TRUE(m);
    // Collects the first line of each refusal, in order, to be compared after the dialog has
    // closed.
    QStringList refused;
    const QDate today = testing_support::TestBusinessDate();
    // Runs inside the dialog's own event loop, hence set up before the button at the end is
    // clicked.
    WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<bank::TfrmBankInstrMgntAdvQuery*>(w);
        ASSERT_TRUE(d);
        // Clicks OK where a refusal is expected. The handler for the message box has to be waiting
        // before the click, since the box holds up the click until it is closed; the dialog stays
        // open for the next try.
        const auto refusedOk = [&] {
            WhenModal([&](QWidget* box) {
                refused << testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
                testing_support::CloseBox(box);
            });
            d->btnOk->click();
        };
        // Tomorrow is refused: an instruction cannot be dated later than the business day.
        d->kwInstrDate->setDate(today.addDays(1));
        refusedOk();
        // The date is now acceptable, so the second refusal is due to the days: a beginning of 5
        // with no end.
        d->kwInstrDate->setDate(today.addDays(-1));
        d->edtDayBegin->setText(QStringLiteral("5"));
        refusedOk();
        d->edtDayEnd->setText(QStringLiteral("5"));
        // Both days are emptied again before the last OK, so that the list is narrowed by the date
        // alone.
        d->edtDayBegin->clear();
        d->edtDayEnd->clear();
        d->btnOk->click();
    });
    m->btnAdvQuery->click();
    // Exactly these two, in this order: the final OK raised no message.
    EXPECT_EQ(refused, (QStringList{"指令日期不能大于系统日期。", "终止天数应大于起始天数。"}));
    // Yesterday's date has switched the window to the history tables.
    EXPECT_TRUE(m->FHistory);
    EXPECT_EQ(Listed(m), QStringList{"940101"});
    // A cancelled dialog keeps the tables, but its changed values apply at the next refresh.
    WhenModal([&](QWidget* w) {
        // The first round has already checked the dialog's type, so a plain cast will do here.
        auto* d = static_cast<bank::TfrmBankInstrMgntAdvQuery*>(w);
        d->kwInstrDate->setDate(today);
        d->edtDayBegin->setText(QStringLiteral("1"));
        // Leaves by cancelling, with today's date and a beginning of 1 day still in the fields.
        d->reject();
    });
    m->btnAdvQuery->click();
    EXPECT_TRUE(m->FHistory);
    EXPECT_EQ(Listed(m), QStringList{"940101"}) << "no refresh yet";
    // The query now picks up the beginning of 1 day left in the dialog, which 940101 does not
    // meet.
    m->btnQuery->click();
    EXPECT_TRUE(Listed(m).isEmpty()) << "yesterday's has no repo days";
    WhenModal([&](QWidget* w) {
        auto* d = static_cast<bank::TfrmBankInstrMgntAdvQuery*>(w);
        // The same number at both ends is accepted and means exactly 14 days. The date is not
        // touched in this round.
        d->edtDayBegin->setText(QStringLiteral("14"));
        d->edtDayEnd->setText(QStringLiteral("14"));
        d->btnOk->click();
    });
    m->btnAdvQuery->click();
    // An accepted dialog chooses the tables anew, and with today's date these are the current
    // ones.
    EXPECT_FALSE(m->FHistory);
    EXPECT_EQ(Listed(m), QStringList{"950102"}) << "the fourteen-day repo";
}

// Yesterday's figures read from the history tables, which keep a bond property row a day: the
// list, the pledged-bond lines and the deal load join the property of the instruction's day,
// however many days the history holds.
TEST_F(BankDesk, HistoryJoinsTheBondPropertyOfTheInstructionsDay)
{
    // The day of the history instruction as a number in the form yyyyMMdd, taken from the data and
    // not worked out from the clock.
    const int y = bo_.office()
                      .database()
                      .scalar(QStringLiteral("select l_date from thisinstruction where l_daily_instruction_no = 940101"))
                      .toInt();
    // A query without a result turns into 0, which would make all the later dates meaningless, so
    // the test stops here.
    ASSERT_GT(y, 0);
    // The security line's own serial number, needed by the deal load further down.
    const int serial = bo_.office()
                           .database()
                           .scalar(QStringLiteral(
                               "select l_stock_serial_no from thisinstructionstock where l_daily_instruction_no = 940101"))
                           .toInt();
    // Gives the instruction one pledged bond, the same 240001IB whose property rows are varied
    // below. One line is therefore the right answer however many property rows there are.
    bo_.exec(QStringLiteral("insert into thisinstructionhgmortagage (l_daily_instruction_no, l_index_daily_modify, l_date, "
                            "l_fund_id, l_basecombi_id, vc_inter_code, en_ratio, l_mortagage_amount, c_invest_type) "
                            "values (940101, 1, %1, 3, 311, '240001IB', 0.98, 100000, '1')")
                 .arg(y));
    TfrmBankInstrMgntQuery* m = Mgnt();
    ASSERT_TRUE(m);
    const QDate yesterday = QDate::fromString(QString::number(y), QStringLiteral("yyyyMMdd"));
    // With a single day a join by bond code alone would look right. With two or three days it
    // would match two or three rows and give repeated lines or larger sums.
    for (const int days : {1, 2, 3}) {
        SCOPED_TRACE(days);
        // The instruction's day with its interest; the days before with others.
        bo_.exec(QStringLiteral("delete from thisbondproperty where vc_inter_code = '240001IB'"));
        // Day 0 is the instruction's own, with flags '1' and '1' and interest 2.12. The days
        // before get '0', '2' and 9.99, so a value taken from the wrong day is recognised at once.
        // The other columns are copied from the bond's current row.
        for (int d = 0; d < days; ++d)
            bo_.exec(QStringLiteral("insert into thisbondproperty (l_date, vc_inter_code, en_face_rate, l_begin_date, "
                                    "l_end_date, c_net_price, c_yield_ratio_type, en_bond_interest) "
                                    "select %1, vc_inter_code, en_face_rate, l_begin_date, l_end_date, '%2', '%3', %4 "
                                    "from tbondproperty where vc_inter_code = '240001IB'")
                         .arg(yesterday.addDays(-d).toString(QStringLiteral("yyyyMMdd")))
                         .arg(d == 0 ? QStringLiteral("1") : QStringLiteral("0"))
                         .arg(d == 0 ? QStringLiteral("1") : QStringLiteral("2"))
                         .arg(d == 0 ? 2.12 : 9.99));
        // the list
        WhenModal([&](QWidget* w) {
            auto* d = static_cast<bank::TfrmBankInstrMgntAdvQuery*>(w);
            d->kwInstrDate->setDate(yesterday);
            d->btnOk->click();
        });
        // Opens the dialog, which the handler above answers with yesterday's date; OK then reloads
        // the list from the history.
        m->btnAdvQuery->click();
        // One row, not one for each property day. It is also a condition for the field reads that
        // follow.
        ASSERT_EQ(Listed(m), QStringList{"940101"});
        // Stays at 1000 for 1, 2 and 3 days; an amount summed over joined rows would grow with
        // them.
        EXPECT_EQ(m->kwqryInstrInfo->FieldByName(QStringLiteral("l_amount")).AsFloat(), 1000.0) << "the list";
        EXPECT_EQ(m->kwqryInstrInfo->FieldByName(QStringLiteral("c_yield_ratio_type")).AsString().trimmed(),
                  QStringLiteral("1"));
        // the pledged-bond lines
        QStringList lines;
        // The instruction is named by its day, number and version, since the history holds more
        // than one day.
        ASSERT_TRUE(bank::LoadMortgageBondLines(y, 940101, 1, QStringLiteral("3"), lines));
        EXPECT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        // the deal load
        bank::BondDealMgnt deal;
        ASSERT_TRUE(deal.LoadDeal(y, serial, QString(), QString(), QStringLiteral("940101"), QStringLiteral("1"), true,
                                  QStringLiteral("1")));
        // Only the row of the instruction's day has the flag '1', so this tells which row was
        // read.
        EXPECT_EQ(deal.Deal.NetPriceFlag, QStringLiteral("1")) << "the deal load";
        // 2.12 belongs to the instruction's day; 9.99 in any part of it would come from an earlier
        // one.
        EXPECT_DOUBLE_EQ(deal.Deal.BondInterest, 2.12) << "a line over several days takes the day's interest";
    }
}

// The current instruction from every side: the pages its class and direction show, the panel's
// layout, the grids' columns, and the pledged bonds of the instruction and of a repo deal.
TEST_F(BankDesk, TheDetailPagesFollowTheCurrentInstruction)
{
    // the repo has a counterparty; the bond buy none, which the list shows "N/A"
    bo_.exec(QStringLiteral("update tinstruction set l_trade_rival_no = 1 where l_daily_instruction_no = 950102"));
    // Opened after the update, so the first load of the list already has the counterparty.
    TfrmBankInstrMgntQuery* m = Mgnt();
    // The three deal boxes together list the instructions at every stage of dealing and leave out
    // the cancelled ones.
    m->chkListUnDeal->setChecked(true);
    m->chkListEntrustCompleted->setChecked(true);
    m->chkListDealCompleted->setChecked(true);
    m->RefreshCurrent();
    // Asks for the tab itself, which can be visible while another page is in front.
    const auto shown = [m](TTabSheet* Page) { return m->pgcDetail->isTabVisible(m->pgcDetail->indexOf(Page)); };
    // A field's index is also its column in the grid. A field the query does not have counts as
    // not shown.
    const auto column = [](QTableView* Grid, const char* Field) {
        const auto* model = static_cast<const TKwDataSetModel*>(Grid->model());
        const TKwField* f = model->DataSet()->FindField(QLatin1String(Field));
        return f && !Grid->isColumnHidden(f->Index());
    };
    // The column's heading as the grid's model gives it; empty when the field is missing, which
    // then fails the comparison with a real title.
    const auto title = [](QTableView* Grid, const char* Field) {
        const auto* model = static_cast<const TKwDataSetModel*>(Grid->model());
        const TKwField* f = model->DataSet()->FindField(QLatin1String(Field));
        return f ? model->headerData(f->Index(), Qt::Horizontal).toString() : QString();
    };
    struct Case {
        int instruction;
        // pledges says whether the pledged-bond page shows, twoLegs whether the second settlement
        // does. The two counts after them are the rows expected for deals and for pledged bonds.
        bool pledges, twoLegs;
        int deals, pledged;
        const char* settleTitle;
        const char* rival;
        const char* stockSettleTitle;
    };
    // 950101 buys a bond (direction "3"), partly dealt; 950102 is the repo (direction "5") with
    // two pledged bonds and a deal that pledges them too. The repo's titles come back after the
    // bond's.
    const Case cases[] = {
        {950101, false, false, 1, 0, "交割方式", "", "结算方式"},
        {950102, true, true, 1, 2, "首次交割方式", "东江银行股份有限公司", "首次结算方式"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instruction);
        // Making the row current is what loads the panel and the detail pages checked below.
        Select(m, {c.instruction});
        EXPECT_EQ(m->DetailEdit(QStringLiteral("ledtDailyInstrNo"))->text(), QString::number(c.instruction));
        EXPECT_FALSE(m->DetailEdit(QStringLiteral("ledtFundName"))->text().isEmpty());
        EXPECT_EQ(m->DetailEdit(QStringLiteral("ledtTradeRival"))->text(), QString::fromUtf8(c.rival));
        // These two pages stay hidden for the bond purchase and for the repo alike.
        EXPECT_FALSE(shown(m->tsOutReal));
        EXPECT_FALSE(shown(m->tbsOutEntrust));
        EXPECT_EQ(shown(m->tsInstrMortagage), c.pledges);
        // the panel: the repo's days and second leg only for a repo
        EXPECT_EQ(!m->DetailEdit(QStringLiteral("ledtHGDays"))->parentWidget()->isHidden(), c.twoLegs);
        // The panel is laid out anew for each kind: the first settlement date stands in column 3
        // for the repo and 2 for the bond, and the counterparty moves between row 1 and row 4.
        EXPECT_EQ(m->DetailCell(QStringLiteral("ledtFirstSettleDate")).Column, c.twoLegs ? 3 : 2);
        EXPECT_EQ(m->DetailCell(QStringLiteral("ledtTradeRival")).Row, c.twoLegs ? 1 : 4);
        EXPECT_EQ(m->DetailLabel(QStringLiteral("ledtFirstSettleType"))->text(),
                  c.twoLegs ? QStringLiteral("首次结算方式:") : QStringLiteral("结算方式:"));
        EXPECT_EQ(m->kwqryInstrStocks->RecordCount(), 1);
        // A second settlement date exists for the repo alone, so its column goes with the second
        // leg.
        EXPECT_EQ(column(m->dbgdStocks, "l_second_settle_date"), c.twoLegs);
        ASSERT_TRUE(m->kwqryInstrDeal->Active());
        EXPECT_EQ(m->kwqryInstrDeal->RecordCount(), c.deals);
        // The deal grid swaps columns with the kind of deal: a net price for the bond, a rate for
        // the repo.
        EXPECT_EQ(column(m->dbgdDeal, "en_first_net_price"), !c.twoLegs);
        EXPECT_EQ(column(m->dbgdDeal, "en_rate"), c.twoLegs);
        // The same field has a different title in the two grids, and both titles change with the
        // instruction.
        EXPECT_EQ(title(m->dbgdDeal, "c_first_settle_type"), QString::fromUtf8(c.settleTitle));
        EXPECT_EQ(title(m->dbgdStocks, "c_first_settle_type"), QString::fromUtf8(c.stockSettleTitle));
        // a grid's own title before the shared one of its field
        EXPECT_EQ(title(m->dbgdStocks, "undodealamount"), QStringLiteral("未成交量"));
        EXPECT_EQ(title(m->dbgdDeal, "en_balance"), QStringLiteral("成交数量"));
        EXPECT_EQ(title(m->dbgdStocks, "en_balance"), QStringLiteral("指令金额"));
        // For the bond the pledge query may be closed; that counts as no pledged bonds, without
        // asking a closed dataset for its rows.
        EXPECT_EQ(m->kwqryMortagage->Active() ? m->kwqryMortagage->RecordCount() : 0, c.pledged);
        // the current deal of a repo shows the bonds it pledges below it
        m->dbgdDeal->setCurrentIndex(m->dbgdDeal->model()->index(0, 0));
        // isHidden tells whether the panel itself was hidden. isVisible would also be false just
        // because another page is in front.
        EXPECT_EQ(!m->dbgdDealMortagage->parentWidget()->isHidden(), c.twoLegs);
        if (c.twoLegs) {
            EXPECT_EQ(m->kwqryDealMortagage->RecordCount(), 2);
        }
        ASSERT_TRUE(m->kwqryInstrFlow->Active());
        EXPECT_EQ(m->kwqryInstrFlow->RecordCount(), 1);
        EXPECT_TRUE(m->kwqryRisk->Active());
        // Every shown column under a title in words, codes shown by their names.
        for (QTableView* g : {m->dbgdStocks, m->dbgdDeal, m->dbgdMortagage, m->dbgdInstrFlow}) {
            const auto* model = static_cast<const TKwDataSetModel*>(g->model());
            // A closed dataset has no columns to judge, as can be the case for the pledged bonds
            // of a bond purchase.
            if (!model->DataSet()->Active())
                continue;
            // A title made of plain letters, digits and underscores is a bare field name such as
            // c_status, left without a caption.
            for (const QString& t : testing_support::ShownTitles(g))
                EXPECT_FALSE(t.contains(QRegularExpression(QStringLiteral("^[A-Za-z_0-9]+$"))))
                    << g->objectName().toStdString() << ": " << t.toStdString();
        }
        const auto cell = [](QTableView* Grid, const char* Field) {
            const auto* model = static_cast<const TKwDataSetModel*>(Grid->model());
            const TKwField* f = model->DataSet()->FindField(QLatin1String(Field));
            return f && model->rowCount() > 0 ? model->index(0, f->Index()).data().toString() : QStringLiteral("<none>");
        };
        EXPECT_TRUE(cell(m->dbgdStocks, "l_settle_speed").startsWith(QStringLiteral("T+")))
            << cell(m->dbgdStocks, "l_settle_speed").toStdString();
        // Which of the four states it is does not matter here, just that a name and not a code is
        // displayed.
        EXPECT_TRUE(QStringList({QStringLiteral("未匹配"), QStringLiteral("已匹配未处理"), QStringLiteral("已处理"),
                                 QStringLiteral("未知状态")})
                        .contains(cell(m->dbgdDeal, "c_status")))
            << cell(m->dbgdDeal, "c_status").toStdString();
        EXPECT_FALSE(cell(m->dbgdDeal, "c_first_settle_type").contains(QRegularExpression(QStringLiteral("^[0-9]$"))));
        EXPECT_FALSE(cell(m->dbgdInstrFlow, "l_instruction_flag").contains(QRegularExpression(QStringLiteral("^[0-9]+$"))))
            << cell(m->dbgdInstrFlow, "l_instruction_flag").toStdString();
    }
    // An empty list: nothing in the panel, every page's dataset closed, no pledged bonds.
    bo_.exec(QStringLiteral("update tinstruction set c_instruction_status = '3' where l_daily_instruction_no between "
                            "950101 and 950104"));
    // With this box clear and the three deal boxes still ticked, the four instructions just
    // cancelled all drop out of the list.
    m->chkListCanceled->setChecked(false);
    m->RefreshCurrent();
    ASSERT_TRUE(m->kwqryInstrInfo->IsEmpty());
    EXPECT_TRUE(m->DetailEdit(QStringLiteral("ledtDailyInstrNo"))->text().isEmpty());
    // Closed, not merely empty, so no rows of the instruction shown last can remain on the page.
    EXPECT_FALSE(m->kwqryInstrStocks->Active());
    EXPECT_FALSE(m->kwqryInstrDeal->Active());
    EXPECT_FALSE(shown(m->tsInstrMortagage));
}

// The securities and deal pages sum their figures under the grid, as the operator reads them;
// a width he gives a detail column stays over the next instruction shown and the next opening.
TEST_F(BankDesk, TheDetailGridsSumTheirFiguresAndKeepTheirWidths)
{
    // The operator's own layout folder, made for the test and removed after it.
    const QString folder = ProgramDir() + QStringLiteral("/UserData/") + PlainOperatorNo();
    // Noted before the folder is made, because afterwards it exists in either case. A folder that
    // was there before the test is left alone.
    const bool made = !QDir(folder).exists();
    QDir().mkpath(folder + QStringLiteral("/layout"));
    // Runs on every way out of the test, also when an assert returns early.
    const auto cleanUp = qScopeGuard([&] {
        if (made)
            QDir(folder).removeRecursively();
    });
    // 950101 buys a second bond, and a second deal of it stands.
    const QString day = QStringLiteral("(select l_date from tbankrealdeal where l_serial_no = 9501)");
    // The second line brings 3,000 in amount and 302,400 in balance into the sums expected below.
    bo_.exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                            "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, "
                            "l_amount, en_price1, en_balance, l_date, l_end_date, c_invest_type, l_settle_speed, "
                            "c_first_settle_type, c_entrust_execute_status, c_deal_execute_status) values (950101, 1, 3, "
                            "311, 31, '240205IB', '5', '3', '1', 3000, 100.8, 302400, %1, 20991231, '1', 0, '1', '1', "
                            "'1')")
                 .arg(day));
    // Fixed figures for the first deal, so that the sums can be worked out; the half in 405000.5
    // checks the decimals.
    bo_.exec(QStringLiteral("update tbankrealdeal set en_balance = 400000, en_first_clear_balance = 405000.5 where "
                            "l_serial_no = 9501"));
    // The second deal adds 100,000 to the balance and 101,250.25 to the clearing balance.
    bo_.exec(QStringLiteral("insert into tbankrealdeal (l_serial_no, l_date, vc_deal_no, l_daily_instruction_no, "
                            "l_index_daily_modify, l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, "
                            "l_deal_amount, en_deal_price, en_deal_balance, en_balance, en_first_clear_balance) values "
                            "(9503, %1, 'TARN0003', 950101, 1, 3, 311, '240001IB', '3', 1000, 101.25, 101250, 100000, "
                            "101250.25)")
                 .arg(day));
    // Opens a new window with its boxes ticked again; used twice, so that the second opening can
    // be compared with the first.
    const auto open = [this] {
        TfrmBankInstrMgntQuery* m = Mgnt();
        m->chkListUnDeal->setChecked(true);
        m->chkListEntrustCompleted->setChecked(true);
        m->chkListDealCompleted->setChecked(true);
        m->RefreshCurrent();
        return m;
    };
    // The column's index in the dataset, which the header and the footer also go by; -1 when there
    // is no such field.
    const auto logical = [](QTableView* Grid, const char* Field) {
        const auto* model = static_cast<const TKwDataSetModel*>(Grid->model());
        const TKwField* f = model->DataSet()->FindField(QLatin1String(Field));
        return f ? f->Index() : -1;
    };
    TfrmBankInstrMgntQuery* m = open();
    Select(m, {950101});
    // Both inserted rows have to be there before their sums mean anything.
    ASSERT_EQ(m->kwqryInstrStocks->RecordCount(), 2);
    ASSERT_EQ(m->kwqryInstrDeal->RecordCount(), 2);
    struct Sum {
        QTableView* grid;
        const char* field;
        const char* shown;
    };
    // The name column counts rows, the price column has no sum. Amounts: 10,000 + 3,000 = 13,000,
    // less 4,000 dealt leaves 9,000. The deals' balance is 400,000 + 100,000 = 500,000 and reads
    // 5,000, a hundredth of it. Clearing: 405,000.50 + 101,250.25 = 506,250.75.
    const Sum sums[] = {
        {m->dbgdStocks, "vc_stock_name", "2条"},
        {m->dbgdStocks, "l_amount", "13,000"},
        {m->dbgdStocks, "en_balance", "1,314,900.00"},
        {m->dbgdStocks, "l_total_deal_amount", "4,000"},
        {m->dbgdStocks, "en_totaldeal_balance", "405,000.00"},
        {m->dbgdStocks, "undodealamount", "9,000"},
        {m->dbgdStocks, "en_price1", ""},
        {m->dbgdDeal, "en_balance", "5,000"},
        {m->dbgdDeal, "en_first_clear_balance", "506,250.75"},
    };
    for (const Sum& c : sums) {
        SCOPED_TRACE(c.field);
        // The footer hangs on the grid's added features, not on the window, so it is fetched by
        // grid.
        TGridFooter* footer = TDBGridEhFeatures::Of(c.grid)->Footer();
        ASSERT_TRUE(footer);
        EXPECT_FALSE(footer->isHidden());
        EXPECT_EQ(footer->TextOf(logical(c.grid, c.field)), QString::fromUtf8(c.shown));
    }

    // Widths given to a column of each page: kept while another instruction shows, restored
    // when the window opens again.
    struct Width {
        // Names the grid as a member, not by its address, because the same table is used again on
        // the second window, where the grids are other objects.
        QTableView* TfrmBankInstrMgntQuery::*grid;
        const char* field;
        int width;
    };
    // One column from each of three pages, each with its own width, so that a width given to the
    // wrong grid would be noticed.
    const Width widths[] = {
        {&TfrmBankInstrMgntQuery::dbgdStocks, "vc_stock_name", 211},
        {&TfrmBankInstrMgntQuery::dbgdDeal, "vc_deal_no", 173},
        {&TfrmBankInstrMgntQuery::dbgdInstrFlow, "l_transact_operator", 157},
    };
    for (const Width& w : widths)
        (m->*w.grid)->horizontalHeader()->resizeSection(logical(m->*w.grid, w.field), w.width);
    // Away and back, so the detail pages are loaded twice before the widths are compared.
    Select(m, {950104});
    Select(m, {950101});
    for (const Width& w : widths)
        EXPECT_EQ((m->*w.grid)->horizontalHeader()->sectionSize(logical(m->*w.grid, w.field)), w.width)
            << w.field << " over the next instruction";
    // The first window has to be gone before the second is made, so that it has kept its widths by
    // then. Open alone would build the new one first.
    main_.reset();
    m = open();
    Select(m, {950101});
    for (const Width& w : widths)
        EXPECT_EQ((m->*w.grid)->horizontalHeader()->sectionSize(logical(m->*w.grid, w.field)), w.width)
            << w.field << " opened again";
}

TEST_F(BankDesk, TheStatusRowOfAVersionIsReadOrNothing)
{
    // Used for all three calls, so the later ones also show that rows from an earlier call do not
    // remain.
    std::vector<QStringList> rows;
    instructions::LoadInstrStatusRow(QStringLiteral("950101"), QStringLiteral("1"), QStringLiteral("5"), rows,
                                     QStringLiteral("3"));
    // Asserted before rows[0] is read, and its size before the single columns.
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 10);
    EXPECT_EQ(rows[0][0], QStringLiteral("1"));
    EXPECT_EQ(rows[0][3], QStringLiteral("2")) << "the deal's execution on the interbank market";
    // Version 9 of the instruction does not exist: the result is empty, with no falling back to
    // another version.
    instructions::LoadInstrStatusRow(QStringLiteral("950101"), QStringLiteral("9"), QStringLiteral("5"), rows,
                                     QStringLiteral("3"));
    EXPECT_TRUE(rows.empty());
    // This is no number. Taken into the SQL as it stands it would match other rows, so an empty
    // result shows that it was not.
    instructions::LoadInstrStatusRow(QStringLiteral("1 or 1=1"), QStringLiteral("1"), QStringLiteral("5"), rows,
                                     QStringLiteral("3"));
    EXPECT_TRUE(rows.empty());
}

}  // namespace

// The list reads names, captions and formatted figures, not the stored codes; the columns the
// list has none for stay hidden, and a column the operator hides stays hidden over a refresh.
TEST_F(BankDesk, TheListShowsTheOperatorsTextsUnderItsTitles)
{
    TfrmBankInstrMgntQuery* m = Mgnt();
    ASSERT_TRUE(m);
    const QAbstractItemModel* model = m->dbgdInstrInfo->model();
    // Finds a column by the title the operator reads, not by its field, and takes the first that
    // fits; -1 when none does.
    const auto column = [&](const char* title) {
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(title))
                return c;
        return -1;
    };
    const auto text = [&](const char* no, const char* title) {
        const int c = column(title);
        const int key = column("指令序号");
        for (int r = 0; c >= 0 && r < model->rowCount(); ++r)
            if (model->index(r, key).data().toString() == QLatin1String(no))
                return model->index(r, c).data().toString();
        return QStringLiteral("<none>");
    };
    struct Case {
        const char *no, *title, *shown;
    };
    // Progress 40.00% is 4,000 dealt of 10,000. The full price 103.3700 stands 2.12 above the
    // price 101.2500. N/A marks what does not apply to the kind, such as the second settlement of
    // a bond purchase or the full price of a repo, whereas an empty text means that there is
    // nothing to tell yet.
    const Case cases[] = {
        {"950101", "指令状态", "有效"},
        {"950101", "成交状态", "部分执行"},
        {"950101", "委托方向", "债券买入"},
        {"950101", "账户名称", "恒远安心债券"},
        {"950101", "单元名称", "安心债券-主单元"},
        {"950101", "交易市场", "银行间"},
        {"950101", "下达时间", "09:30:00"},
        {"950101", "下达人", "陈杰"},
        {"950101", "指令数量", "10,000.00"},
        {"950101", "指令价格", "101.2500"},
        {"950101", "成交进度", "40.00%"},
        {"950101", "清算速度", "T+0"},
        {"950101", "首次结算方式", "见款付券"},
        {"950101", "交易对手", "N/A"},
        {"950101", "到期交割日", "N/A"},
        {"950101", "到期结算方式", "N/A"},
        {"950101", "收益率类型", "到期收益率"},
        {"950101", "全价价格", "103.3700"},
        {"950101", "撤销人", ""},
        {"950101", "撤销时间", ""},  // a valid instruction: cancelled at no time
        {"950101", "结束日期", ""},  // 20991231, an open end
        {"950101", "币种", "人民币"},
        {"950102", "委托方向", "融资回购"},
        {"950102", "全价价格", "N/A"},
        {"950102", "全价金额", "N/A"},
        {"950102", "成交进度", "100.00%"},
        {"950102", "收益率类型", "N/A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.no, c.title), QString::fromUtf8(c.shown)) << c.no << " " << c.title;
    // These dates move with the business day of the test, so just their form is checked, four
    // digits, two and two.
    const QStringList dates = {text("950101", "日期"), text("950101", "下达日期"), text("950101", "首次交割日")};
    for (const QString& d : dates)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(d).hasMatch()) << d.toStdString();

    // Only the list's columns show; the approval ones are offered though hidden.
    const int modify = m->kwqryInstrInfo->FieldByName(QStringLiteral("l_index_daily_modify")).Index();
    EXPECT_TRUE(m->dbgdInstrInfo->isColumnHidden(modify));
    // Hidden and also not offered for choosing, so the operator cannot bring the column up
    // himself.
    EXPECT_FALSE(GridColumnSelectVisible(m->dbgdInstrInfo, modify));
    // The field may be missing from the query; the checks are made when it is there.
    if (const TKwField* f = m->kwqryInstrInfo->FindField(QStringLiteral("c_approve_status"))) {
        EXPECT_TRUE(m->dbgdInstrInfo->isColumnHidden(f->Index()));
        EXPECT_TRUE(GridColumnSelectVisible(m->dbgdInstrInfo, f->Index()));
        // Although offered for choosing, the column is left out of the printout.
        EXPECT_FALSE(GridColumnPrinted(m->dbgdInstrInfo, f->Index()));
    }
    const int issuer = m->kwqryInstrInfo->FieldByName(QStringLiteral("vc_issuer_name")).Index();
    EXPECT_TRUE(m->dbgdInstrInfo->isColumnHidden(issuer)) << "not a column of bond instructions";
    EXPECT_FALSE(GridColumnSelectVisible(m->dbgdInstrInfo, issuer));
    // Turns the leftmost place on the screen into the dataset's column, since the header can show
    // columns in another order than the fields.
    const int first = m->dbgdInstrInfo->horizontalHeader()->logicalIndex(0);
    EXPECT_EQ(model->headerData(first, Qt::Horizontal).toString(), QStringLiteral("日期"));

    // A column the operator hid stays hidden over a refresh.
    const int remark = column("指令备注");
    // Stops if the title is not found; -1 is no column that could be hidden.
    ASSERT_GE(remark, 0);
    m->dbgdInstrInfo->setColumnHidden(remark, true);
    m->btnQuery->click();
    EXPECT_TRUE(m->dbgdInstrInfo->isColumnHidden(remark));
    // The list was really loaded again and still shows names in place of codes.
    EXPECT_EQ(text("950104", "成交状态"), QStringLiteral("未执行"));
}

// "成交进度" as the list draws it in a cell 100 wide: the dealt part's picture, the rest's picture
// after it, the rounded percent. 950104 is dealt an eighth for the test; 950103, cancelled, none.
TEST_F(BankDesk, TheDealProgressCellDrawsItsBarAndPercent)
{
    // 375 is an eighth of 3,000 and 37,800 an eighth of 302,400, which gives 12.5%, a value that
    // tells rounding from cutting off.
    bo_.exec(QStringLiteral("update tinstructionstock set l_today_deal_amount = 375, en_today_deal_balance = 37800 "
                            "where l_daily_instruction_no = 950104"));
    TfrmBankInstrMgntQuery* m = Mgnt();
    m->chkListUnDeal->setChecked(true);
    m->chkListEntrustCompleted->setChecked(true);
    m->chkListDealCompleted->setChecked(true);
    // Ticked as well, so that 950103 is in the list; the deal boxes alone would leave it out.
    m->chkListCanceled->setChecked(true);
    m->RefreshCurrent();
    const int ratio = m->kwqryInstrInfo->FieldByName(QStringLiteral("en_totaldeal_ratio")).Index();
    const int no = m->kwqryInstrInfo->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
    // the column as wide as a cell of 100 and its grid line
    m->dbgdInstrInfo->horizontalHeader()->resizeSection(ratio, 100 + (m->dbgdInstrInfo->showGrid() ? 1 : 0));
    // The expected text and, from left to right, the pictures of the bar. At a width of 100 one
    // pixel is one percent.
    struct Case {
        int instruction;
        const char* text;
        QList<std::pair<int, int>> pictures;  // left and width of each, in a band 16 high
    };
    // For 12.5% the text is rounded up to 13% while the picture is cut to 12 pixels, leaving 88
    // for the rest. A part without width is not drawn, so both 100% and 0% have a single picture
    // over the full cell.
    const Case cases[] = {
        {950101, "40%", {{0, 40}, {40, 60}}},
        {950104, "13%", {{0, 12}, {12, 88}}},
        {950102, "100%", {{0, 100}}},
        {950103, "0%", {{0, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instruction);
        int r = 0;
        // Walks to the instruction's row; without a match r ends at the row count, which the
        // assert below catches.
        while (r < m->kwqryInstrInfo->RecordCount() && m->kwqryInstrInfo->TextAt(r, no).toInt() != c.instruction)
            ++r;
        ASSERT_LT(r, m->kwqryInstrInfo->RecordCount());
        const QModelIndex cell = m->dsInstrInfo->index(r, ratio);
        // The expected pixels hold for this exact width alone.
        ASSERT_EQ(m->dbgdInstrInfo->visualRect(cell).width(), 100);
        // The band is centred in whole pixels. A row 24 high gives top 4 and height 16; in a row
        // 23 high the odd pixel goes to the picture, with top 3 and height 17.
        const int rowHeight = m->dbgdInstrInfo->visualRect(cell).height();
        const int top = (rowHeight - 16) / 2;
        QList<QRect> pictures;
        for (const auto& [left, width] : c.pictures)
            pictures << QRect(left, top, width, rowHeight - 2 * top);
        // Records what is painted for this one cell: the text and the places of the pictures.
        const testing_support::DrawnCell drawn = testing_support::DrawnIn(m->dbgdInstrInfo, cell);
        EXPECT_EQ(drawn.text, QString::fromLatin1(c.text));
        // Compares number, order and position together: the dealt part first, the rest directly
        // after it.
        EXPECT_EQ(drawn.places, pictures);
    }
}
