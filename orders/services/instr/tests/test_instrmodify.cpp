// Modifying and cancelling instructions issued on the demo desk's back office: the requests as
// the services read them, the end-date check, trial-only calls, warnings and the cancel's
// outcomes.
#include "orders/services/instr/instrmodify.h"

#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/tests/instrdesk.h"
#include "testing/testclock.h"

using namespace orders;

namespace {

// Each test issues a one-row instruction through the fixture's helper, then changes or cancels it
// and checks three things: the return code, the out structure, and the request that reached the
// demo back office. The helper wipes the recorded traffic before returning, so what a test finds
// afterwards comes from its own calls. A freshly issued instruction stands at modify index 1, and
// an accepted change writes the next index back into the caller's request.
class ModifyTest : public InstrDesk {
protected:
    // An instruction of 1,000 招商银行 issued to trader 2; its number.
    int Issued(std::vector<IN_DAILYSTOCK>* rowsOut = nullptr)
    {
        IN_DAILYDIRECT d = Direct();
        std::vector<IN_DAILYSTOCK> rows{Stock("600036SS", "1", 1000, 33.6)};
        OUT_DAILYDIRECT out;
        TIssueOptions o;
        // With both boxes off the issue runs through without a modal window that somebody would
        // have to answer.
        o.ShowConfirm = o.ShowResult = false;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function returning int.
        EXPECT_EQ(IssueInstructions(d, rows, {}, out, o), 0) << out.ErrMsg.toStdString();
        if (rowsOut)
            *rowsOut = rows;
        // Both records are emptied here. Otherwise the traffic of the issue could satisfy or spoil
        // a test's later check on what was sent.
        ForgetRequests();
        bo_.office().journal().clear();
        return out.l_daily_instruction_no;
    }
};

TEST_F(ModifyTest, RequestAsTheServiceReadsIt)
{
    // The row goes out with 1,000 and is changed to 2,000 below, so the amount read back at the
    // end can only come from the modification.
    const int no = Issued();
    IN_DAILYMODIFY m = ModifyOf(no);
    std::vector<IN_DAILYSTOCK> rows{Stock("600036SS", "1", 2000, 33.6)};
    rows[0].c_fund_bonus_type = QStringLiteral("2");
    OUT_DAILYMODIFY out;
    Seen box;
    // The answer has to be arranged before the call, since the result box is modal and opens
    // inside ModifyDailyInstruction.
    Answer(box);
    ASSERT_EQ(ModifyDailyInstruction(m, rows, {}, out, false, 0, 0), 0) << out.ErrMsg.toStdString();
    EXPECT_TRUE(box.labels.contains(QStringLiteral("修改指令成功")));
    // The request is updated in place: it went in at index 1 and comes back at 2, ready for a
    // further change or a cancel.
    EXPECT_EQ(m.l_index_daily_modify, 2);

    TBiz2Unpacker in;
    ASSERT_TRUE(OpenRequest("svc_dailymodify", in));
    const QStringList stock = RequestLayout(in, "stock");
    // Positions count from 0, so value(22) below is the last of the 23 fields: the bonus type
    // closes the row.
    EXPECT_EQ(stock.size(), 23);
    EXPECT_FALSE(stock.join(QLatin1Char(',')).contains(QStringLiteral("l_settle_speed")));
    EXPECT_EQ(stock.value(22), QStringLiteral("c_fund_bonus_type:S:1"));
    // Read while the stock dataset is still the current one; the next RequestLayout call moves on
    // to instr.
    EXPECT_EQ(in.FindField(u"c_fund_bonus_type")->AsString(), QStringLiteral("2"));
    const QStringList instr = RequestLayout(in, "instr");
    // Each entry is the field's name, type letter and a number. The lists are compared in order,
    // so a moved field fails as surely as a missing or an extra one.
    const QStringList expected{"vc_session_id:S:20",
                               "l_temp_no:I:0",
                               "l_daily_instruction_no:I:0",
                               "l_index_daily_modify:I:0",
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
                               "l_modify_operator:I:0",
                               "vc_modify_reason:S:128",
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
                               "c_nextday_trade:S:1",
                               "vc_mac:S:20",
                               "vc_ip_address:S:15"};
    EXPECT_EQ(instr, expected);
    EXPECT_EQ(in.FindField(u"l_inquire_id")->AsInteger(), 0);
    EXPECT_EQ(in.FindField(u"l_modify_operator")->AsInteger(), 5);  // the desk's
    EXPECT_EQ(in.FindField(u"vc_mac")->AsString(), QStringLiteral("00-1A-2B-3C-4D-5E"));
    // The stored row is looked up under index 2, which shows that the change was kept as a
    // revision of its own and not merely accepted.
    EXPECT_EQ(Scalar(QStringLiteral("select l_amount from tinstructionstock where l_daily_instruction_no = %1 "
                                    "and l_index_daily_modify = 2")
                         .arg(no))
                  .toInt(),
              2000);

    // A stale index is refused.
    m = ModifyOf(no, 1);
    // The accepted change moved the instruction on to index 2, so a request that still names 1
    // gets -1 and a non-zero ErrCode.
    EXPECT_EQ(ModifyDailyInstruction(m, rows, {}, out, false, 0, 0), -1);
    EXPECT_NE(out.ErrCode, 0);
}

TEST_F(ModifyTest, EarlyEndDateIsRefusedBeforeAnyRowIsTouched)
{
    const int no = Issued();
    IN_DAILYMODIFY m = ModifyOf(no);
    // One day before the test's business date, as a yyyyMMdd number. The day is taken off the date
    // before formatting, so the first of a month gives the last day of the month before.
    m.l_end_date = testing_support::TestBusinessDate().addDays(-1).toString(QStringLiteral("yyyyMMdd")).toInt();
    // Set to a visible value so that the check below can tell whether the refused call altered the
    // request.
    m.c_judge_risk = QStringLiteral("1");
    std::vector<IN_DAILYSTOCK> rows{Stock("600036SS", "1", 2000, 33.6)};
    OUT_DAILYMODIFY out;
    EXPECT_EQ(ModifyDailyInstruction(m, rows, {}, out, false, 0, 0), -1);
    EXPECT_EQ(out.ErrCode, -1);
    EXPECT_EQ(out.ErrMsg, QStringLiteral("结束日期不能小于当天"));
    // A null QString equals an empty one, so this holds as long as nothing was filled into the
    // flag.
    EXPECT_EQ(rows[0].c_amount_balance_flag, QString()) << "the row is left as it came";
    EXPECT_EQ(m.c_judge_risk, QStringLiteral("1"));
    EXPECT_FALSE(Sent("svc_dailymodify"));
}

TEST_F(ModifyTest, TrialOnlyRunsTheTrialAndSendsNothing)
{
    const int no = Issued();
    // The switch is off to show that a trial-only call, the last argument being 1, runs the risk
    // service regardless.
    SetParameter(60192, "0");
    IN_DAILYMODIFY m = ModifyOf(no);
    m.c_judge_risk = QStringLiteral("1");
    std::vector<IN_DAILYSTOCK> rows{Stock("600036SS", "1", 100, 33.6)};
    OUT_DAILYMODIFY out;
    EXPECT_EQ(ModifyDailyInstruction(m, rows, {}, out, false, 0, 1), 0);
    EXPECT_TRUE(Services().contains(QStringLiteral("svc_totalrisk"))) << "trial-only ignores 60192";
    EXPECT_FALSE(Sent("svc_dailymodify"));

    // A stop in the trial names the noun of the company's instruction mode.
    WhenModal([](QWidget* w) { qobject_cast<TfrmJudgeRisk*>(w)->btnCancel->click(); });
    // 1,000,000 at 7.85 comes to 7,850,000, against 3,360 for the row that passed the trial above.
    // This one brings up the risk dialog, which the handler cancels.
    rows = {Stock("600000SS", "1", 1000000, 7.85)};
    // Cancelling the dialog gives -2, which keeps the user's own stop apart from the -1 of a
    // refused request.
    EXPECT_EQ(ModifyDailyInstruction(m, rows, {}, out, false, 0, 1), -2);
    EXPECT_EQ(out.ErrMsg, QStringLiteral("触犯风控用户取消!"));
    EXPECT_EQ(out.l_warn_code, -1);
    SetParameter(60192, "1");
}

TEST_F(ModifyTest, WarningReturnsOneWithoutABoxAndTwoRowsSendNoJudgeFlag)
{
    const int no = Issued();
    SetParameter(60193, "1");
    IN_DAILYMODIFY m = ModifyOf(no);
    m.c_judge_availablebalance = QStringLiteral("0");
    // The first row needs 2,000,000 times 33.6, or 67,200,000, which is what draws the warning
    // about insufficient cash.
    std::vector<IN_DAILYSTOCK> rows{Stock("600036SS", "1", 2000000, 33.6), Stock("600000SS", "2", 100, 7.85)};
    OUT_DAILYMODIFY out;
    // No answer is arranged here, because with the fifth argument false the warning comes back as
    // result 1 and in vc_warn_msg. The request is sent all the same, as OpenRequest confirms
    // below.
    EXPECT_EQ(ModifyDailyInstruction(m, rows, {}, out, false, 0, 0), 1) << out.ErrMsg.toStdString();
    EXPECT_EQ(out.l_warn_code, 1);
    EXPECT_TRUE(out.vc_warn_msg.contains(QStringLiteral("可用资金不足")));
    TBiz2Unpacker in;
    ASSERT_TRUE(OpenRequest("svc_dailymodify", in));
    // The request holds a stock and an instr dataset, and the judge flag belongs to the second.
    in.SelectDataset(u"instr");
    EXPECT_EQ(in.FindField(u"c_judge_risk")->AsString(), QStringLiteral("0"));
    // The caller's structure ends up empty although "0" went out, so the flag has to be checked in
    // the request and not in m.
    EXPECT_TRUE(m.c_judge_risk.isEmpty());
    SetParameter(60193, "0");
}

TEST_F(ModifyTest, CancelOutcomes)
{
    // Two instructions, because the outcomes depend on state: one has nothing outstanding, the
    // other gets an entrust inserted below.
    const int open = Issued();
    const int busy = Issued();
    // An entrust of the busy instruction is still at the exchange.
    Exec(QStringLiteral("insert into tentrusts (l_entrust_serial_no, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                        "l_daily_instruction_no, vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, "
                        "l_entrust_amount, c_entrust_status) values (990001, %1, 1, 11, 111, %2, '600036SS', '1', "
                        "'600036', '1', 100, '2')")
             .arg(Today())
             .arg(busy),
         QString());
    struct Case {
        const char* what;
        int no, result;
        bool warned;
    };
    // The order matters: the third case expects -1 only because the first has already cancelled
    // the same instruction.
    const Case cases[] = {
        {"open instruction", open, 0, false},
        {"with an open entrust", busy, 1, true},
        {"already cancelled", open, -1, false},
        {"unknown", 987654, -1, false},
    };
    for (const Case& c : cases) {
        IN_DAILYCANCEL cancel;
        cancel.l_daily_instruction_no = c.no;
        // Neither instruction was modified after its issue, so 1 is the index in force.
        cancel.l_index_daily_modify = 1;
        cancel.l_cancel_operator = 5;
        cancel.vc_cancel_reason = QStringLiteral("市场变化");
        OUT_DAILYCANCEL out;
        EXPECT_EQ(CancelDailyInstruction(cancel, out), c.result) << c.what;
        EXPECT_EQ(!out.vc_warn_msg.isEmpty(), c.warned) << c.what;
        if (c.result == -1) {
            EXPECT_NE(out.ErrCode, 0) << c.what;
        }
    }
    // Result 1 is a warning and no refusal: the busy instruction has still gone to status 3, the
    // cancelled state.
    EXPECT_EQ(
        Scalar(QStringLiteral("select c_instruction_status from tinstruction where l_daily_instruction_no = %1").arg(busy))
            .toString(),
        QStringLiteral("3"));

    TBiz2Unpacker in;
    ASSERT_TRUE(OpenRequest("svc_dailycancel", in));
    // No dataset name is passed, unlike for the modify request: the cancel's seven fields are read
    // from the request as it opens.
    EXPECT_EQ(RequestLayout(in, nullptr),
              (QStringList{"vc_session_id:S:20", "l_daily_instruction_no:I:0", "l_index_daily_modify:I:0",
                           "l_cancel_operator:I:0", "vc_cancel_reason:S:128", "vc_mac:S:20", "vc_ip_address:S:15"}));
    EXPECT_EQ(in.FindField(u"vc_session_id")->AsString(), QStringLiteral("S1"));

    // The service is made to fail with code 4, yet the caller sees -1 both as the result and in
    // ErrCode.
    bo_.office().failService(QStringLiteral("svc_dailycancel"), 4, QStringLiteral("服务暂停"));
    IN_DAILYCANCEL cancel;
    cancel.l_daily_instruction_no = busy;
    OUT_DAILYCANCEL out;
    EXPECT_EQ(CancelDailyInstruction(cancel, out), -1);
    EXPECT_EQ(out.ErrCode, -1);
}

}  // namespace
