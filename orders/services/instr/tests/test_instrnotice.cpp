// Instruction notices heard as the desks hear them: a push component subscribed to "1019" for
// the operators concerned, while the host's PushMsg publishes through it.
#include "orders/services/instr/instrnotice.h"

#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrmodify.h"
#include "orders/services/instr/tests/instrdesk.h"

using namespace orders;

namespace {

// The tests subscribe to notices as chosen operators, put an instruction into a certain state and
// check who is told what. SendInstructionNotice works out the recipients and the text from the
// stored instruction, so most tests issue quietly first and then call it by hand. Parameter 70011
// switches notices on and off, and 70014 decides whether an instruction without a trader is
// announced to dispensers. Tests that change a parameter set it back before they end.
class NoticeTest : public InstrDesk {
protected:
    // Issued without its own notice being heard; the instruction's number.
    int Issue(int trader, const char* businClass, int combi = 111)
    {
        IN_DAILYDIRECT d = Direct(trader, businClass);
        d.l_basecombi_id = combi;
        // Integer division takes the fund from the combination's number: 111 gives fund 1 and 311
        // gives fund 3.
        d.l_fund_id = combi / 100;
        std::vector<IN_DAILYSTOCK> rows{Stock("600036SS", "1", 100, 20, combi)};
        OUT_DAILYDIRECT out;
        QStringList lines;
        int ok = 0, failed = 0;
        // The present value is kept and restored, so the helper leaves the switch as the calling
        // test had it.
        const QString keep = Parameter(70011);
        SetParameter(70011, "0");
        IssueInstructionsQuiet(d, rows, {}, out, lines, ok, failed);
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid throughout the call.
        SetParameter(70011, keep.toLatin1().constData());
        EXPECT_EQ(ok, 1) << out.ErrMsg.toStdString();
        return out.l_daily_instruction_no;
    }
    QString Parameter(int no)
    {
        return Scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = %1").arg(no)).toString();
    }
    // Counts the SQL calls journalled since the last clear. The prefix match takes in every
    // service whose name begins with EXECSQL.
    int Queries()
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service.startsWith(QLatin1String("EXECSQL"));
        return n;
    }
};

TEST_F(NoticeTest, RecipientsByTheInstructionsState)
{
    // All five operators listen, so a notice sent to the wrong one is heard and breaks the
    // comparison.
    HearNotices({1, 2, 3, 4, 5});
    struct Case {
        const char* what;
        int trader;
        const char* businClass;
        int combi;
        const char* dispense;  // parameter 70014
        // In the order of arrival, since the loop below compares position by position. An empty
        // list means that nobody is told and the call returns -1.
        std::vector<int> recipients;
        const char* content;
    };
    // Trader 0 stands for no trader. The third and the last case differ only in parameter 70014:
    // with "1" operators 1 and 2 are told, with "0" nobody is.
    const Case cases[] = {
        {"waiting for approval: the work group", 2, "3", 111, "1", {4, 5}, "指令需要审批"},
        {"addressed to a trader", 2, "1", 111, "1", {2}, "指令需要执行"},
        // admin holds menu 1505 on every fund besides the traders; chenjie issued it himself
        {"no trader: the dispensers of fund 1", 0, "1", 111, "1", {1, 2}, "指令需要分发"},
        {"no trader: the dispensers of fund 3", 0, "1", 311, "1", {1, 3}, "指令需要分发"},
        {"no trader and no dispensing: nobody", 0, "1", 111, "0", {}, nullptr},
    };
    for (const Case& c : cases) {
        SetParameter(70014, c.dispense);
        const int no = Issue(c.trader, c.businClass, c.combi);
        const int rc = SendInstructionNotice(no, QString());
        EXPECT_EQ(rc, c.recipients.empty() ? -1 : 0) << c.what;
        const std::vector<Notice> got = WaitNotices(c.recipients.size());
        // ASSERT, because the loop indexes the recipients by the notices received. With no
        // recipients the loop does not run, so the null content is never read.
        ASSERT_EQ(got.size(), c.recipients.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].filter, QStringLiteral("l_operator_no=%1").arg(c.recipients[i])) << c.what;
            EXPECT_EQ(got[i].content, QString::fromUtf8(c.content)) << c.what;
            EXPECT_EQ(got[i].title, QStringLiteral("投资指令消息：%1").arg(no)) << c.what;
            EXPECT_EQ(got[i].sender, QStringLiteral("5|陈杰")) << c.what;  // the issuing desk
        }
    }
    SetParameter(70014, "1");
}

TEST_F(NoticeTest, ADecidedApprovalGoesToTheTrader)
{
    // The approvers 4 and 5 listen as well, so a notice that still went to them would be heard.
    HearNotices({2, 4, 5});
    for (const char* result : {"3", "4"}) {
        const int no = Issue(2, "3");
        // The result is written straight into the approval table. Either value ends the waiting,
        // and the notice turns from the approvers to trader 2.
        Exec(QStringLiteral("update tinstructionapprove set c_approve_result = '%1' where l_daily_instruction_no = %2")
                 .arg(QString::fromLatin1(result))
                 .arg(no),
             QString());
        EXPECT_EQ(SendInstructionNotice(no, QString()), 0);
        const std::vector<Notice> got = WaitNotices(1);
        ASSERT_EQ(got.size(), 1u) << result;
        EXPECT_EQ(got[0].filter, QStringLiteral("l_operator_no=2")) << result;
        EXPECT_EQ(got[0].content, QStringLiteral("指令需要执行")) << result;
    }
}

TEST_F(NoticeTest, IssueNotifiesAndAFailingNoticeKeepsTheIssue)
{
    HearNotices({2});
    IN_DAILYDIRECT d = Direct();
    std::vector<IN_DAILYSTOCK> rows{Stock("600036SS", "1", 100, 33.6)};
    OUT_DAILYDIRECT out;
    TIssueOptions o;
    o.ShowConfirm = o.ShowResult = false;
    // Issued directly and not through the helper, which would switch the notice off.
    ASSERT_EQ(IssueInstructions(d, rows, {}, out, o), 0);
    const std::vector<Notice> got = WaitNotices(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].content, QStringLiteral("指令需要执行"));

    // The notice's queries fail once the instruction is in: it stays issued.
    ServiceHandler issue = bo_.services().find(QStringLiteral("svc_dailydirect"));
    // The wrapper runs the real handler first and only then makes the queries fail. Set any
    // earlier, the failure could hit the issue's own queries. The handler is captured by value, so
    // it outlives its replacement in the table.
    bo_.services().add(QStringLiteral("svc_dailydirect"), [this, issue](const ServiceRequest& r) {
        ServiceReply reply = issue(r);
        bo_.office().failService(QStringLiteral("EXECSQL"), 5, QStringLiteral("查询服务暂停"));
        return reply;
    });
    EXPECT_EQ(IssueInstructions(d, rows, {}, out, o), 0);
    EXPECT_GT(out.l_daily_instruction_no, 0);
    bo_.office().clearServiceOverrides();
}

TEST_F(NoticeTest, SwitchedOffRunsNoQuery)
{
    SetParameter(70011, "0");
    // Cleared after the parameter is set, so that the count covers only the call under test.
    bo_.office().journal().clear();
    EXPECT_EQ(SendInstructionNotice(1, QString()), -1);
    EXPECT_EQ(Queries(), 0);
    SetParameter(70011, "1");
}

TEST_F(NoticeTest, ColumnValues)
{
    // Starts with a leftover value to show that a query without rows returns false and also
    // empties the list.
    QStringList values{QStringLiteral("stale")};
    EXPECT_FALSE(QueryColumnValues(QStringLiteral("select l_operator_no from toperator where l_operator_no < 0"),
                                   QStringLiteral("l_operator_no"), values));
    EXPECT_TRUE(values.isEmpty());
    EXPECT_TRUE(QueryColumnValues(
        QStringLiteral("select l_operator_no from toperator where l_operator_no in (2, 4) order by l_operator_no"),
        QStringLiteral("L_OPERATOR_NO"), values));
    EXPECT_EQ(values, (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
}

}  // namespace

namespace {

// The demo manager's instruction from issue to cancel, as the trader's desk sees it: the new
// instruction (1004) and its notice (1019), then the change and the withdrawal.
TEST_F(NoticeTest, ManagersInstructionFromIssueToCancel)
{
    HearNotices({2});
    std::vector<QStringList> added;  // per 1004 row: number, code, direction, operator, dispense, end date
    TSubscribe desk;
    // The handler is in place before Subscribe, so no push can arrive without being recorded.
    desk.OnReceive = [&added](const QString&, const QString&, TBizUnpacker* d) {
        for (d->First(); !d->IsEOF(); d->Next()) {
            QStringList row;
            // This order has to match the expected list further down. The seventh field is the
            // issuing operator.
            for (const char* f : {"l_daily_instruction_no", "vc_inter_code", "c_entrust_direction", "l_operator_no",
                                  "c_dispense_status", "l_end_date", "l_direct_operator"})
                row << d->FindField(f)->AsString();
            added.push_back(row);
        }
    };
    QString err;
    ASSERT_TRUE(desk.Subscribe(QStringLiteral("1004"), QStringLiteral("l_operator_no=2"), err)) << err.toStdString();

    IN_DAILYDIRECT d = Direct();
    std::vector<IN_DAILYSTOCK> rows{Stock("600036SS", "1", 1000, 33.6)};
    OUT_DAILYDIRECT out;
    TIssueOptions o;
    o.ShowConfirm = o.ShowResult = false;
    ASSERT_EQ(IssueInstructions(d, rows, {}, out, o), 0);
    const int no = out.l_daily_instruction_no;
    // This is the only explicit wait: the 1004 row is checked right after it without a wait of its
    // own.
    const std::vector<Notice> notices = WaitNotices(1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].content, QStringLiteral("指令需要执行"));
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], (QStringList{QString::number(no), "600036SS", "1", "2", "2", QString::number(Today()), "5"}));

    IN_DAILYMODIFY m;
    m.l_daily_instruction_no = no;
    // The issued instruction's own index, as a change must name the revision in force.
    m.l_index_daily_modify = d.l_index_daily_modify;
    m.l_fund_id = 1;
    m.l_basecombi_id = 111;
    m.c_busin_class = QStringLiteral("1");
    m.l_begin_date = m.l_end_date = Today();
    m.l_operator_no = 2;
    m.c_judge_risk = QStringLiteral("0");
    // The issued row is reused with only its amount changed, from 1,000 to 1,500.
    rows[0].l_amount = 1500;
    OUT_DAILYMODIFY changed;
    Seen box;
    Answer(box);
    EXPECT_EQ(ModifyDailyInstruction(m, rows, {}, changed, true, 0, 0), 0) << changed.ErrMsg.toStdString();
    EXPECT_EQ(m.l_index_daily_modify, 2);

    IN_DAILYCANCEL cancel;
    cancel.l_daily_instruction_no = no;
    // The modification wrote 2 back into m, so the cancel names the changed revision and not the
    // one first issued.
    cancel.l_index_daily_modify = m.l_index_daily_modify;
    cancel.l_cancel_operator = 5;
    OUT_DAILYCANCEL withdrawn;
    EXPECT_EQ(CancelDailyInstruction(cancel, withdrawn), 0) << withdrawn.ErrMsg.toStdString();
    // Three columns joined into one string: status 3, index 2 and cancelling operator 5 give
    // "325". The descending order puts the latest revision first, which is the one Scalar reads.
    EXPECT_EQ(Scalar(QStringLiteral("select c_instruction_status || l_index_daily_modify || l_cancel_operator from "
                                    "tinstruction where l_daily_instruction_no = %1 order by l_index_daily_modify desc")
                         .arg(no))
                  .toString(),
              QStringLiteral("325"));
}

}  // namespace
