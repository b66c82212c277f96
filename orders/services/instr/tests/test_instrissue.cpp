// Issuing instructions against the demo desk's back office: the request as the service reads
// it, acceptance, refusals and warnings, the risk trial's stops, the confirmation and the
// quiet variant.
#include "orders/services/instr/instrissue.h"

#include "orders/services/instr/tests/instrdesk.h"
#include "testing/screens.h"

using namespace orders;

namespace {

// Keeps the order of the arguments. The layouts are compared as whole lists with what
// RequestLayout returns, so a field in the wrong place fails just as a missing one does.
QStringList Expected(std::initializer_list<const char*> fields)
{
    QStringList out;
    for (const char* f : fields)
        out << QString::fromLatin1(f);
    return out;
}

// Adds to the demo desk a short way to issue without bonds. Tests that need a bond list call
// IssueInstructions themselves.
class IssueTest : public InstrDesk {
protected:
    // Both dialogs are off unless a test asks for them, so a test that does not prepare an answer
    // is not held up by a confirmation or result window. The error message of a refusal is not
    // governed by these two arguments, as the refusal tests below show.
    int Issue(IN_DAILYDIRECT& d, std::vector<IN_DAILYSTOCK>& rows, OUT_DAILYDIRECT& out, bool confirm = false,
              bool result = false)
    {
        TIssueOptions o;
        o.ShowConfirm = confirm;
        o.ShowResult = result;
        return IssueInstructions(d, rows, {}, out, o);
    }
};

// Entries have the form RequestLayout produces, name:type:size. "l_amount:F:4" is a float with
// scale 4, "vc_inter_code:S:8" a text of width 8, and integers carry size 0. A field added to the
// stock dataset has to be added here at the same position.
const QStringList kIssueStock = Expected({"vc_inter_code:S:8",
                                          "c_entrust_direction:S:1",
                                          "l_amount:F:4",
                                          "en_balance:F:2",
                                          "en_price1:F:12",
                                          "en_fact_price:F:12",
                                          "en_profit_ratio:F:8",
                                          "en_interest:F:12",
                                          "c_cash_control_type:S:1",
                                          "c_stock_control_type:S:1",
                                          "l_basecombi_id:I:0",
                                          "c_market_no:S:1",
                                          "vc_other_inter_code:S:8",
                                          "c_exceed_flag:S:1",
                                          "en_fee:F:2",
                                          "c_amount_balance_flag:S:1",
                                          "l_fund_id:I:0",
                                          "en_earnest_balance:F:2",
                                          "en_price2:F:12",
                                          "en_instr_target_ratio:F:8",
                                          "en_combi_target_ratio:F:8",
                                          "c_risk_influence_flag:S:1",
                                          "c_fund_bonus_type:S:1",
                                          "l_settle_speed:I:0"});
// The layout of the second named dataset, in the same notation. It describes the instruction as a
// whole, while the stock dataset describes its rows.
const QStringList kIssueInstr = Expected({"vc_session_id:S:20",
                                          "l_temp_no:I:0",
                                          "l_daily_instruction_no:I:0",
                                          "l_fund_id:I:0",
                                          "l_basecombi_id:I:0",
                                          "c_entrust_restrict:S:1",
                                          "c_instruction_type:S:1",
                                          "c_target_type:S:1",
                                          "en_target_value:F:6",
                                          "l_begin_date:I:0",
                                          "l_begin_time:I:0",
                                          "l_end_date:I:0",
                                          "l_end_time:I:0",
                                          "l_trade_rival_no:I:0",
                                          "l_settle_speed:I:0",
                                          "l_hg_days:I:0",
                                          "l_first_settle_date:I:0",
                                          "l_second_settle_date:I:0",
                                          "c_power_type:S:1",
                                          "vc_etf_code:S:8",
                                          "l_direct_operator:I:0",
                                          "vc_summary:S:128",
                                          "c_judge_risk:S:1",
                                          "c_busin_class:S:1",
                                          "c_judge_availablebalance:S:1",
                                          "c_judge_availableamount:S:1",
                                          "l_batch_serial_no:I:0",
                                          "l_group_id:I:0",
                                          "c_etf_auto:S:1",
                                          "l_inquire_id:I:0",
                                          "l_operator_no:I:0",
                                          "c_price_control_type:S:1",
                                          "c_nextday_trade:S:1"});

// The input is deliberately unlike what should be sent: a flag of "X", a bonus type of "2" and a
// bond. The checks then show which values IssueInstructions replaces or leaves out on the way to
// the service.
TEST_F(IssueTest, RequestAsTheServiceReadsIt)
{
    IN_DAILYDIRECT d = Direct();
    d.c_judge_availablebalance = QStringLiteral("X");
    std::vector<IN_DAILYSTOCK> rows{Stock("600036SS", "1", 1000, 33.6)};
    rows[0].c_fund_bonus_type = QStringLiteral("2");
    IN_DAILYBOND bond;
    bond.vc_inter_code = QStringLiteral("019703SS");
    OUT_DAILYDIRECT out;
    TIssueOptions o;
    o.ShowConfirm = o.ShowResult = false;
    ASSERT_EQ(IssueInstructions(d, rows, {bond}, out, o), 0) << out.ErrMsg.toStdString();

    TBiz2Unpacker in;
    // Opens the bytes recorded by the desk's wrapper around the service, so the checks see the
    // packet that was received and not the structures passed in.
    ASSERT_TRUE(OpenRequest("svc_dailydirect", in));
    EXPECT_EQ(in.GetDatasetCount(), 3) << "the packet's unnamed head, then stock and instr; no bonds";
    EXPECT_EQ(RequestLayout(in, "stock"), kIssueStock);
    EXPECT_EQ(RequestLayout(in, "instr"), kIssueInstr);
    // FindField works on the selected dataset, so the selection has to come before the field
    // checks.
    in.SelectDataset(u"stock");
    EXPECT_EQ(in.FindField(u"c_fund_bonus_type")->AsString(), QStringLiteral("1"));
    EXPECT_EQ(in.FindField(u"c_amount_balance_flag")->AsString(), QStringLiteral("0"));
    // Stock() fills en_price1 but not en_fact_price, so 33.6 here shows that the actual price is
    // taken over from the row's price.
    EXPECT_DOUBLE_EQ(in.FindField(u"en_fact_price")->AsFloat(), 33.6);
    in.SelectDataset(u"instr");
    // Direct() sets no session, so this value is filled in while the request is being built.
    EXPECT_EQ(in.FindField(u"vc_session_id")->AsString(), QStringLiteral("S1"));
    // The "X" given above arrives as "1".
    EXPECT_EQ(in.FindField(u"c_judge_availablebalance")->AsString(), QStringLiteral("1"));
    EXPECT_EQ(in.FindField(u"c_etf_auto")->AsString(), QStringLiteral("0"));
    EXPECT_EQ(in.FindField(u"l_operator_no")->AsInteger(), 2);
}

// Separates three outcomes of a call that reached the service: accepted returns 0, refused returns
// -2 with a message box, and accepted with a warning returns 0 with l_warn_code 1. The same order
// of 2,000,000 shares at 33.6, or 67,200,000, is refused or merely warned about depending on the
// balance flag.
TEST_F(IssueTest, AcceptedRefusedAndWarned)
{
    struct Case {
        const char* what;
        std::vector<IN_DAILYSTOCK> rows;
        const char* judgeBalance;
        int result, warnCode;
        const char* box;  // the start of the message shown, or nothing
    };
    const Case cases[] = {
        {"accepted", {Stock("600036SS", "1", 1000, 33.6)}, "1", 0, 0, nullptr},
        {"cash short, judged: refused",
         {Stock("600036SS", "1", 2000000, 33.6)},
         "1",
         -2,
         0,
         "指令下达出错:资产单元[11]可用资金不足"},
        {"cash short, not judged: a warning", {Stock("600036SS", "1", 2000000, 33.6)}, "0", 0, 1, nullptr},
        {"unknown security", {Stock("999999SS", "1", 100, 1)}, "1", -2, 0, "指令下达出错:证券[999999SS]不存在或已停用"},
    };
    for (const Case& c : cases) {
        IN_DAILYDIRECT d = Direct();
        d.c_judge_availablebalance = QString::fromLatin1(c.judgeBalance);
        std::vector<IN_DAILYSTOCK> rows = c.rows;
        OUT_DAILYDIRECT out;
        Seen box;
        // The answer is arranged before the call because the message box is modal and Issue() does
        // not return until it is closed.
        if (c.box)
            Answer(box);
        EXPECT_EQ(Issue(d, rows, out), c.result) << c.what;
        EXPECT_EQ(out.l_warn_code, c.warnCode) << c.what;
        // Direct() set this flag to "0". It comes back empty after acceptance and refusal alike,
        // so a caller that reuses the structure must set it again.
        EXPECT_TRUE(d.c_judge_risk.isEmpty()) << c.what;
        if (c.box) {
            EXPECT_EQ(box.caption, QStringLiteral("提示")) << c.what;
            // The expected text is just the start of the message. The service's error code follows
            // in square brackets, which the check below reads from out.ErrCode.
            const QStringList shown = box.labels.filter(QString::fromUtf8(c.box));
            ASSERT_EQ(shown.size(), 1) << c.what << " " << box.labels.join("/").toStdString();
            EXPECT_TRUE(shown[0].endsWith(QStringLiteral("[%1]").arg(out.ErrCode))) << shown[0].toStdString();
            // A refused instruction has no number, so the checks on stored rows below do not apply
            // to it.
            continue;
        }
        ASSERT_GT(out.l_daily_instruction_no, 0) << c.what;
        EXPECT_EQ(d.l_daily_instruction_no, out.l_daily_instruction_no);
        EXPECT_EQ(d.l_index_daily_modify, 1);
        // Three columns are joined into one text to be checked at once: status 1, operator 2 and
        // dispense status 2 give "122". The operator is the trader that Direct() names by default.
        EXPECT_EQ(Scalar(QStringLiteral("select c_instruction_status || l_operator_no || c_dispense_status from "
                                        "tinstruction where l_daily_instruction_no = %1")
                             .arg(out.l_daily_instruction_no))
                      .toString(),
                  QStringLiteral("122"))
            << c.what;
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tinstructionstock where l_daily_instruction_no = %1")
                             .arg(out.l_daily_instruction_no))
                      .toInt(),
                  1);
    }
}

// Covers both ways the risk trial can end the issue: the user cancels in the judging form, or the
// trial service itself fails. Both return -2, like a refusal by the service, but with their own
// message and no request.
TEST_F(IssueTest, RiskStopsSendNothing)
{
    // 2,000,000 held + 1,000,000 more passes the warning of the bank-share rule.
    struct Case {
        const char* what;
        bool failTrial;
        const char* message;
    };
    const Case cases[] = {{"cancelled in the judge", false, "触犯风控用户取消!"},
                          {"refused by the trial", true, "指令下达触犯风控!"}};
    for (const Case& c : cases) {
        // Takes away service failures set by an earlier pass, so each case starts with a working
        // trial.
        bo_.office().clearServiceOverrides();
        if (c.failTrial) {
            bo_.office().failService(QStringLiteral("svc_totalrisk"), 9, QStringLiteral("风控服务暂停"));
            // When the trial service fails, a box with a "No" button comes up, and pressing it
            // gives up the issue.
            WhenModal([](QWidget* box) { Child<QPushButton>(box, "btnNo")->click(); });
        } else {
            WhenModal([](QWidget* w) { qobject_cast<TfrmJudgeRisk*>(w)->btnCancel->click(); });
        }
        IN_DAILYDIRECT d = Direct();
        // Direct() leaves the judging off; without this "1" the case would not ask for a trial.
        d.c_judge_risk = QStringLiteral("1");
        std::vector<IN_DAILYSTOCK> rows{Stock("600000SS", "1", 1000000, 7.85)};
        OUT_DAILYDIRECT out;
        EXPECT_EQ(Issue(d, rows, out, true, true), -2) << c.what;
        EXPECT_EQ(out.ErrCode, 0);
        // The -1 tells this stop apart from a refusal by the service, which leaves l_warn_code at
        // 0 in AcceptedRefusedAndWarned. ErrCode stays 0 because the instruction service reported
        // nothing.
        EXPECT_EQ(out.l_warn_code, -1);
        EXPECT_EQ(out.ErrMsg, QString::fromUtf8(c.message)) << c.what;
        EXPECT_TRUE(d.c_judge_risk.isEmpty());
        EXPECT_FALSE(Services().contains(QStringLiteral("svc_dailydirect"))) << c.what;
    }
}

// Direct() asks for "0", yet with the parameter on a single row is sent with "1". Two rows keep
// "0", so the number of rows decides as well as the parameter.
TEST_F(IssueTest, JudgeRiskFlagSentOnlyForOneRow)
{
    SetParameter(60193, "1");
    struct Case {
        std::vector<IN_DAILYSTOCK> rows;
        const char* sent;
    };
    const Case cases[] = {{{Stock("600036SS", "1", 100, 33.6)}, "1"},
                          {{Stock("600036SS", "1", 100, 33.6), Stock("600000SS", "2", 100, 7.85)}, "0"}};
    for (const Case& c : cases) {
        IN_DAILYDIRECT d = Direct();
        std::vector<IN_DAILYSTOCK> rows = c.rows;
        OUT_DAILYDIRECT out;
        ASSERT_EQ(Issue(d, rows, out), 0) << out.ErrMsg.toStdString();
        TBiz2Unpacker in;
        ASSERT_TRUE(OpenRequest("svc_dailydirect", in));
        in.SelectDataset(u"instr");
        EXPECT_EQ(in.FindField(u"c_judge_risk")->AsString(), QString::fromLatin1(c.sent)) << rows.size();
        EXPECT_TRUE(d.c_judge_risk.isEmpty());
    }
    // SetParameter updates a database table and not an object of this test, so the value is put
    // back at the end.
    SetParameter(60193, "0");
}

// Places a recorder in front of the trial service to see the influence flag of each record. One
// row keeps its "1"; with two rows both flags arrive empty, although both rows carry "1".
TEST_F(IssueTest, InfluenceFlagReachesTheTrialOnlyForOneRow)
{
    // The real handler is fetched before add() puts the recorder under the same name. The recorder
    // passes the request on to it, so the trial still gives its normal result.
    ServiceHandler trial = bo_.services().find(QStringLiteral("svc_totalrisk"));
    QStringList flags;  // of the last trial, one per record
    std::mutex m;
    bo_.services().add(QStringLiteral("svc_totalrisk"), [&](const ServiceRequest& r) {
        TBiz2Unpacker in;
        in.Open(r.data.constData(), r.data.size());
        std::lock_guard g(m);
        // Emptied at each call, so flags describes the latest trial and does not pile up over the
        // cases.
        flags.clear();
        for (in.First(); !in.IsEOF(); in.Next())
            flags << in.FindField(u"c_risk_influence_flag")->AsString();
        return trial(r);
    });
    struct Case {
        int rows;
        QStringList sent;
    };
    const Case cases[] = {{1, {QStringLiteral("1")}}, {2, {QString(), QString()}}};
    for (const Case& c : cases) {
        IN_DAILYDIRECT d = Direct();
        d.c_judge_risk = QStringLiteral("1");
        std::vector<IN_DAILYSTOCK> rows{Stock("600036SS", "1", 100, 33.6), Stock("600016SS", "1", 100, 3.86)};
        // Both rows are built first and the list is then cut to the case's count, so the one-row
        // case keeps 600036SS.
        rows.resize(size_t(c.rows));
        for (IN_DAILYSTOCK& r : rows)
            r.c_risk_influence_flag = QStringLiteral("1");
        OUT_DAILYDIRECT out;
        ASSERT_EQ(Issue(d, rows, out), 0) << out.ErrMsg.toStdString();
        // Taken after Issue() has returned. Holding it during the call would block the recorder,
        // which needs the same mutex.
        std::lock_guard g(m);
        EXPECT_EQ(flags, c.sent) << c.rows;
    }
}

// Walks through the dialogs in three steps: a refused grid with buy and sell counts, a refused
// grid without counts, and an accepted issue that shows its result.
TEST_F(IssueTest, ConfirmationAndResultDialogs)
{
    // Two rows: the grid with its counts; refusing it sends nothing.
    IN_DAILYDIRECT d = Direct();
    std::vector<IN_DAILYSTOCK> rows{Stock("600036SS", "1", 100, 33.6), Stock("600000SS", "2", 200, 7.85)};
    OUT_DAILYDIRECT out;
    Seen confirm;
    // The second argument false refuses the dialog, which makes Issue() return -1.
    Answer(confirm, false);
    EXPECT_EQ(Issue(d, rows, out, true, false), -1);
    EXPECT_EQ(confirm.caption, QStringLiteral("指令确认"));
    // Direction "1" counts as a buy and "2" as a sell, so the two rows give one of each.
    EXPECT_EQ(confirm.subTitle, QStringLiteral("共 2 条指令，1条买入， 1条卖出"));
    EXPECT_EQ(confirm.rows.size(), 2);
    EXPECT_FALSE(Sent("svc_dailydirect"));

    // A "C" row leaves the counts out.
    rows[1].c_entrust_direction = QStringLiteral("C");
    Seen withC;
    Answer(withC, false);
    EXPECT_EQ(Issue(d, rows, out, true, false), -1);
    EXPECT_EQ(withC.subTitle, QStringLiteral("共 2 条指令"));

    // One row issued: its result text.
    std::vector<IN_DAILYSTOCK> one{Stock("600036SS", "1", 100, 33.6)};
    Seen result;
    Answer(result);
    // Confirmation is off and the result on, so the box being answered is the result text with the
    // new instruction number.
    EXPECT_EQ(Issue(d, one, out, false, true), 0);
    EXPECT_EQ(result.caption, QStringLiteral("信息提示"));
    EXPECT_TRUE(result.labels.contains(QStringLiteral("指令序号：%1").arg(out.l_daily_instruction_no)))
        << result.labels.join("/").toStdString();
}

// An empty row list ends with -1 and not the -2 of a refusal. The error prefix is shown with
// nothing after it, and the service receives no request.
TEST_F(IssueTest, NothingToIssueIsRefusedBeforeSending)
{
    IN_DAILYDIRECT d = Direct();
    std::vector<IN_DAILYSTOCK> none;
    OUT_DAILYDIRECT out;
    Seen box;
    Answer(box);
    EXPECT_EQ(Issue(d, none, out), -1);
    EXPECT_TRUE(box.labels.contains(QStringLiteral("指令下达出错:")));
    EXPECT_FALSE(Sent("svc_dailydirect"));
}

// A call that fails as such returns a code other than 0 and -2, so callers can tell a broken
// service from a service that refused the instruction.
TEST_F(IssueTest, AFailedCallReturnsItsCode)
{
    bo_.office().failService(QStringLiteral("svc_dailydirect"), 7, QStringLiteral("服务暂停"));
    IN_DAILYDIRECT d = Direct();
    std::vector<IN_DAILYSTOCK> rows{Stock("600036SS", "1", 100, 33.6)};
    OUT_DAILYDIRECT out;
    Seen box;
    Answer(box);
    const int rc = Issue(d, rows, out);
    EXPECT_NE(rc, 0);
    EXPECT_NE(rc, -2);
    // The labels with the error prefix are joined before the search, so the service's own text may
    // stand in whichever of them carries it.
    EXPECT_TRUE(box.labels.filter(QStringLiteral("指令下达出错:")).join(QString()).contains(QStringLiteral("服务暂停")))
        << box.labels.join("/").toStdString();
    EXPECT_EQ(out.l_daily_instruction_no, 0) << "the result is left as it was";
    EXPECT_TRUE(d.c_judge_risk.isEmpty());
}

// The quiet variant returns 0 even for a refusal, so its outcome is read from the two counts and
// the lines. Rows stand or fall together: 9,000,000 shares in the first row also make the valid
// second row a failure, giving 0 successes, 2 failures and no lines.
TEST_F(IssueTest, QuietIssueCountsRefusedRowsAsFailures)
{
    struct Case {
        const char* what;
        std::vector<IN_DAILYSTOCK> rows;
        int successes, failures, lines;
    };
    const Case cases[] = {
        {"issued", {Stock("600036SS", "1", 100, 33.6), Stock("600000SS", "2", 100, 7.85)}, 2, 0, 2},
        {"refused", {Stock("600036SS", "1", 9000000, 33.6), Stock("600000SS", "2", 100, 7.85)}, 0, 2, 0},
    };
    for (const Case& c : cases) {
        IN_DAILYDIRECT d = Direct();
        std::vector<IN_DAILYSTOCK> rows = c.rows;
        OUT_DAILYDIRECT out;
        QStringList lines;
        // Starting at -1 shows that the routine really writes the counts, as a 0 could otherwise
        // be left over from here.
        int ok = -1, failed = -1;
        EXPECT_EQ(IssueInstructionsQuiet(d, rows, {}, out, lines, ok, failed), 0);
        EXPECT_EQ(ok, c.successes) << c.what;
        EXPECT_EQ(failed, c.failures) << c.what;
        ASSERT_EQ(lines.size(), c.lines) << c.what;
        if (c.lines) {
            // One line per issued row, with fields parted by "|": code without its market suffix,
            // security name, side, amount, fund, instruction number and result.
            EXPECT_EQ(
                lines[0],
                QStringLiteral("600036|招商银行|买入|100|恒远稳健增长混合|%1|下达成功").arg(out.l_daily_instruction_no));
        }
    }
    // A failing service also counts the row as a failure, but is marked by ErrCode -1 and the
    // service's text in ErrMsg.
    bo_.office().failService(QStringLiteral("svc_dailydirect"), 7, QStringLiteral("服务暂停"));
    IN_DAILYDIRECT d = Direct();
    std::vector<IN_DAILYSTOCK> rows{Stock("600036SS", "1", 100, 33.6)};
    OUT_DAILYDIRECT out;
    QStringList lines;
    int ok = -1, failed = -1;
    IssueInstructionsQuiet(d, rows, {}, out, lines, ok, failed);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(out.ErrCode, -1);
    EXPECT_TRUE(out.ErrMsg.contains(QStringLiteral("服务暂停")));
}

// The same trial reports to a window in two ways, chosen by the last argument: 2 delivers the
// event before the call returns, 1 leaves it in the event queue.
TEST_F(IssueTest, TotalRiskNotifiesItsWindowPostedOrSent)
{
    struct Receiver : QObject {
        std::vector<std::pair<int, int>> got;  // type, word
        bool event(QEvent* e) override
        {
            // Events below QEvent::User belong to Qt and go to the base class. Those from there on
            // are cast to TRiskNotifyEvent without a check, so no other custom event may be sent
            // to this object.
            if (e->type() < QEvent::User)
                return QObject::event(e);
            got.emplace_back(int(e->type()), static_cast<TRiskNotifyEvent*>(e)->WParam);
            return true;
        }
    } window;
    IN_RISK quiet;
    quiet.l_basecombi_id = 111;
    quiet.vc_inter_code = QStringLiteral("600036SS");
    quiet.c_entrust_direction = QStringLiteral("1");
    quiet.l_amount = 100;
    QStringList lines;
    // A value the trial is not expected to give, so the 0 checked below must have been written by
    // the call.
    int result = -9;
    EXPECT_EQ(RunTotalRiskAndNotify(&window, WindowMessageType(riskmsg::BatchTrialDone), 5, {&quiet}, lines, result, 2, 2),
              0);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(window.got.size(), 1u) << "sent at once";
    EXPECT_EQ(window.got[0], std::make_pair(int(WindowMessageType(riskmsg::BatchTrialDone)), 5));
    EXPECT_EQ(RunTotalRiskAndNotify(&window, WindowMessageType(riskmsg::SingleTrialDone), 6, {&quiet}, lines, result, 2, 1),
              0);
    EXPECT_EQ(window.got.size(), 1u) << "posted: not yet";
    // Delivers the events waiting for this object without running an event loop, so the count goes
    // from 1 to 2 at a known point.
    QCoreApplication::sendPostedEvents(&window);
    ASSERT_EQ(window.got.size(), 2u);
    EXPECT_EQ(window.got[1], std::make_pair(int(WindowMessageType(riskmsg::SingleTrialDone)), 6));
}

// Needs no desk, as the flag follows from the three codes alone. Type "1" with restriction "1" and
// target "2" gives "1"; changing just the restriction to "4" or the target to "3" gives "2". Empty
// codes also give "2".
TEST(InstructionRisk, ControlTypeFlag)
{
    struct Case {
        const char *type, *restrict, *target, *flag;
    };
    const Case cases[] = {
        {"1", "1", "2", "1"}, {"1", "4", "2", "2"}, {"1", "1", "3", "2"}, {"2", "2", "9", "1"},
        {"3", "3", "4", "1"}, {"4", "1", "2", "2"}, {"2", "2", "5", "2"}, {"", "", "", "2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            GetControlTypeFlag(QString::fromLatin1(c.type), QString::fromLatin1(c.restrict), QString::fromLatin1(c.target)),
            QString::fromLatin1(c.flag))
            << c.type << c.restrict << c.target;
}

// Checks how a row is completed and then turned into a risk record, without issuing anything.
TEST_F(IssueTest, RiskRecordsOfTheRows)
{
    // The price is 0, so the record has to derive one from the balance set below: 12345.6 over 10
    // shares gives 1234.56.
    IN_DAILYSTOCK byBalance = Stock("600036SS", "1", 10, 0);
    byBalance.en_balance = 12345.6;
    byBalance.c_risk_influence_flag = QStringLiteral("1");
    CompleteInstructionRow(byBalance, QStringLiteral("A"), 0);
    EXPECT_EQ(byBalance.c_cash_control_type, QStringLiteral("0"));
    EXPECT_EQ(byBalance.c_stock_control_type, QStringLiteral("0"));
    const auto r = MakeInstructionRisk(byBalance, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(r->en_price, 1234.56);
    EXPECT_EQ(r->l_asset_id, 11);
    EXPECT_EQ(r->c_stock_target_type, QStringLiteral("1"));
    // A single space and not an empty text is expected here.
    EXPECT_EQ(r->vc_stockholder_id, QStringLiteral(" "));
    EXPECT_EQ(r->l_operator_no, 5);  // the desk's
    EXPECT_EQ(r->l_company_no, 1);
    EXPECT_EQ(r->l_iswrite, 1);

    // Business-deal configuration of (direction, market, settlement key).
    IN_DAILYSTOCK buy = Stock("600036SS", "1", 10, 1);
    CompleteInstructionRow(buy, QStringLiteral("1"), 1);
    // The two flags are joined for one comparison: cash control "1" and stock control "0" give
    // "10".
    EXPECT_EQ(buy.c_cash_control_type + buy.c_stock_control_type, QStringLiteral("10"));
    // The same row is completed again with a key that has no configuration. The empty result shows
    // that flags from the earlier call are cleared and not kept.
    CompleteInstructionRow(buy, QStringLiteral("1"), 3);
    EXPECT_EQ(buy.c_cash_control_type + buy.c_stock_control_type, QString()) << "key N has no row";
}

}  // namespace

namespace {

// Inherits the whole desk and Issue(), and gives the screenshot tests a suite name of their own.
class ScreensInstructionIssue : public IssueTest { };

// Saves both forms of the confirmation: three rows bring up the grid, one row the text. Both are
// cancelled after the picture is taken, so the calls return -1.
TEST_F(ScreensInstructionIssue, ConfirmationGridAndText)
{
    TARN_SCREENS_ONLY();
    SetAccountMode(2);
    IN_DAILYDIRECT d = Direct();
    std::vector<IN_DAILYSTOCK> rows{Stock("600036SS", "1", 1000, 33.6), Stock("600000SS", "2", 20000, 7.85),
                                    Stock("000001SZ", "2", 5000, 0, 112)};
    OUT_DAILYDIRECT out;
    // Set up before Issue(), because the dialog is modal and the callback has to save and close it
    // while the call is still running.
    WhenModal([](QWidget* w) {
        testing_support::SaveScreen(w, QStringLiteral("instruction_confirm_rows.png"));
        Child<QPushButton>(w, "btnCancel")->click();
    });
    EXPECT_EQ(Issue(d, rows, out, true, false), -1);
    std::vector<IN_DAILYSTOCK> one{Stock("600036SS", "1", 1000, 33.6)};
    WhenModal([](QWidget* w) {
        testing_support::SaveScreen(w, QStringLiteral("instruction_confirm_text.png"));
        Child<QPushButton>(w, "btnCancel")->click();
    });
    EXPECT_EQ(Issue(d, one, out, true, false), -1);
}

}  // namespace
