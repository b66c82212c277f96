// Several daily instructions issued one call each against the demo desk's back office: the
// risk trial's marks, the confirmation, the outcome dialogs and results, and the quiet road.
#include "orders/queries/forminstrpublic.h"

#include "orders/services/instr/tests/instrdesk.h"

using namespace orders;

namespace {

// Builds batches in which each row is an instruction of its own, and owns their headers for as
// long as a test runs.
class InstrBatch : public InstrDesk {
protected:
    void SetUp() override
    {
        InstrDesk::SetUp();
        // Set after the base set-up so that it has the last word. The test that expects the judge
        // window switches the parameter to "1" itself.
        SetParameter(60192, "0");
    }
    // Instructions of one row each; the headers live in the fixture.
    TBatchInstrDirect Batch(std::initializer_list<IN_DAILYSTOCK> rows)
    {
        TBatchInstrDirect batch;
        for (const IN_DAILYSTOCK& row : rows) {
            // TInstrDirect holds a bare pointer to its header. Each header is allocated on its
            // own, so the pointers stay valid when heads_ grows; headers stored by value would
            // move.
            heads_.push_back(std::make_unique<IN_DAILYDIRECT>(Direct()));
            // Fund and combination are copied from the row so that header and row agree.
            heads_.back()->l_basecombi_id = row.l_basecombi_id;
            heads_.back()->l_fund_id = row.l_fund_id;
            batch.push_back(TInstrDirect{heads_.back().get(), {row}, {}});
        }
        return batch;
    }
    // Drops the confirmation and the success box only. Failure boxes still open, so a test that
    // expects a refusal has to answer one even with these options.
    static TInstrIssueOptions Quiet()
    {
        TInstrIssueOptions o;
        o.AskConfirm = false;
        o.ShowSuccess = false;
        return o;
    }
    // Counts the whole table, so tests compare it before and after a call and do not rely on an
    // absolute number.
    int Instructions() { return Scalar(QStringLiteral("select count(*) from tinstruction")).toInt(); }
    std::vector<std::unique_ptr<IN_DAILYDIRECT>> heads_;
};

TEST_F(InstrBatch, OutcomesAndResults)
{
    const IN_DAILYSTOCK good = Stock("600036SS", "1", 1000, 33.6);
    const IN_DAILYSTOCK refused = Stock("999999SS", "1", 100, 1);
    // The result is 0 when all were issued, 1 when only some were and -1 when none was; issued is
    // the number of new rows in tinstruction. A null title means the subtitle is not checked.
    struct Case {
        const char* what;
        std::vector<IN_DAILYSTOCK> rows;
        bool showSuccess;
        int result, issued;
        const char* caption;  // nullptr: no dialog
        const char* title;
    };
    const Case cases[] = {
        {"one issued, quiet", {good}, false, 0, 1, nullptr, nullptr},
        {"one issued, shown", {good}, true, 0, 1, "信息提示", nullptr},
        {"two issued", {good, good}, true, 0, 2, "信息提示", "下达成功，2条下达成功"},
        {"one refused", {refused}, false, -1, 0, "信息提示", nullptr},
        {"some refused", {good, refused}, false, 1, 1, "信息提示", "下达部分失败，1条下达成功, 1条下达失败"},
        {"all refused", {refused, refused}, false, -1, 0, "信息提示", "下达失败，2条下达失败"},
    };
    for (const Case& c : cases) {
        TBatchInstrDirect batch;
        // Batch takes an initializer list and the case holds a vector, so the rows go through one
        // at a time. Moving the entries into one batch leaves their headers in heads_.
        for (const IN_DAILYSTOCK& row : c.rows)
            for (TInstrDirect& i : Batch({row}))
                batch.push_back(std::move(i));
        TInstrIssueOptions o = Quiet();
        o.ShowSuccess = c.showSuccess;
        // The cases share one database, so each measures from its own starting count.
        const int before = Instructions();
        Seen seen;
        // Armed before the call, because the dialog opens inside DirectInstructionBatch and must
        // be answered before it can return.
        if (c.caption)
            Answer(seen);
        EXPECT_EQ(DirectInstructionBatch(batch, o, 1), c.result) << c.what;
        EXPECT_EQ(Instructions() - before, c.issued) << c.what;
        EXPECT_EQ(seen.opened, c.caption != nullptr) << c.what;
        if (c.caption) {
            EXPECT_EQ(seen.caption, QString::fromUtf8(c.caption)) << c.what;
        }
        if (c.title) {
            EXPECT_EQ(seen.subTitle, QString::fromUtf8(c.title)) << c.what;
        }
        for (const TInstrDirect& i : batch) {
            // The header gets its judge mark and the result's number whether the row was issued or
            // refused. CallDailyDirect, tested further down, leaves the header's number alone.
            EXPECT_EQ(i.Direct->c_judge_risk, QStringLiteral("0")) << c.what;
            EXPECT_EQ(i.Direct->l_daily_instruction_no, i.Result.l_daily_instruction_no) << c.what;
        }
        // These extra checks are picked by the case's text, so renaming a case in the table means
        // changing the comparison too.
        if (QString::fromUtf8(c.what) == QLatin1String("one refused")) {
            // The refusal's own text is what the failure box shows.
            EXPECT_NE(batch[0].Result.ErrCode, 0);
            EXPECT_TRUE(seen.labels.join(QLatin1Char('\n')).contains(batch[0].Result.ErrMsg))
                << seen.labels.join(QLatin1Char('/')).toStdString();
        }
        if (QString::fromUtf8(c.what) == QLatin1String("some refused")) {
            // The batch was good, then refused, but the list is sorted by outcome: rows[0] belongs
            // to batch[1] and rows[1] to batch[0].
            ASSERT_EQ(seen.rows.size(), 2);
            EXPECT_TRUE(seen.rows[0].startsWith(QStringLiteral("|")) || seen.rows[0].contains(QStringLiteral("[")))
                << seen.rows[0].toStdString();  // the failure first
            EXPECT_TRUE(seen.rows[1].endsWith(QStringLiteral("下达成功！"))) << seen.rows[1].toStdString();
        }
    }
}

TEST_F(InstrBatch, ConfirmationCancelledSendsNothing)
{
    TBatchInstrDirect one = Batch({Stock("600036SS", "1", 1000, 33.6)});
    TInstrIssueOptions o = Quiet();
    // Quiet() turns the question off, and without it there would be nothing to cancel.
    o.AskConfirm = true;
    Seen seen;
    Answer(seen, false);
    // A batch in which nothing was issued also gives -1, so the check on the service call is what
    // shows that nothing was sent.
    EXPECT_EQ(DirectInstructionBatch(one, o, 1), -1);
    EXPECT_EQ(seen.caption, QStringLiteral("委托确认"));
    EXPECT_FALSE(Sent("svc_dailydirect"));

    // Two instructions bring up the list dialog with its own caption. The rows differ in
    // direction, which gives the subtitle one buy and one sell.
    TBatchInstrDirect two = Batch({Stock("600036SS", "1", 1000, 33.6), Stock("600000SS", "2", 100, 7.85)});
    Seen list;
    Answer(list, false);
    EXPECT_EQ(DirectInstructionBatch(two, o, 1), -1);
    EXPECT_EQ(list.caption, QStringLiteral("指令确认"));
    EXPECT_EQ(list.subTitle, QStringLiteral("共 2 条指令，1条买入， 1条卖出"));
    EXPECT_FALSE(Sent("svc_dailydirect"));
}

TEST_F(InstrBatch, RiskTrialMarksTheForbidden)
{
    SetParameter(60192, "1");
    // 600000SS over the bank-share rule's warning, 000002SZ banned by rule 12. The judge hands
    // back the lines the operator left unchecked; the stopped one is never checkable.
    struct Case {
        const char* what;
        bool goOnWithWarned;
        int result;
        bool warnedIssued;
    };
    const Case cases[] = {{"both left out", false, -1, false}, {"the warned one goes on", true, 0, true}};
    for (const Case& c : cases) {
        // Index 0 is the row with a warning and index 1 the banned one; the checks below rely on
        // this order.
        TBatchInstrDirect batch = Batch({Stock("600000SS", "1", 1000000, 7.85), Stock("000002SZ", "1", 100, 20)});
        Seen seen;
        // Each hook takes the first modal window it sees: the box's hook waits for the judge to go.
        WhenModal([&seen, &c](QWidget* w) {
            auto* judge = qobject_cast<TfrmJudgeRisk*>(w);
            ASSERT_TRUE(judge) << w->metaObject()->className();
            // State 2 keeps a line in and 1 leaves it out. The && binds before the ?:, so in the
            // first case both lines get 1, and in the second only the key ending in 600000SS gets
            // 2.
            for (int i = 0; i < judge->InstKeys().size(); ++i)
                judge->SetNodeState(i, c.goOnWithWarned && judge->InstKeys()[i].endsWith(QLatin1String("600000SS")) ? 2 : 1);
            judge->btnOK->click();
            // A result box follows only when both lines were held back. When the warned one goes
            // on, the call ends without a box and returns 0, although the banned line is marked as
            // failed.
            if (!c.goOnWithWarned)
                Answer(seen);
        });
        EXPECT_EQ(DirectInstructionBatch(batch, Quiet(), 1), c.result) << c.what;
        // The banned line never reaches the back office: the trial itself writes these error
        // fields, the same in both cases.
        EXPECT_EQ(batch[1].Result.ErrCode, -1) << c.what;
        EXPECT_EQ(batch[1].Result.l_warn_code, -1) << c.what;
        EXPECT_EQ(batch[1].Result.ErrMsg, QStringLiteral("指令下达触犯风控禁止")) << c.what;
        // A positive number exists only for an instruction that was really issued.
        EXPECT_EQ(batch[0].Result.l_daily_instruction_no > 0, c.warnedIssued) << c.what;
        if (!c.goOnWithWarned) {
            EXPECT_EQ(batch[0].Result.ErrCode, -1);
            EXPECT_TRUE(seen.labels.join(QString()).startsWith(QStringLiteral("指令出错:")))
                << seen.labels.join("/").toStdString();
            EXPECT_FALSE(Sent("svc_dailydirect"));
        }
    }

    // Stopped in the judge: nothing marked, -2.
    TBatchInstrDirect stopped = Batch({Stock("000002SZ", "1", 100, 20)});
    WhenModal([](QWidget* w) { qobject_cast<TfrmJudgeRisk*>(w)->btnCancel->click(); });
    // -2 keeps stopping in the judge apart from -1, which stands for a cancelled confirmation or a
    // batch with nothing issued.
    EXPECT_EQ(DirectInstructionBatch(stopped, Quiet(), 1), -2);
    EXPECT_EQ(stopped[0].Result.ErrCode, 0);
}

TEST_F(InstrBatch, RiskRecordOfABatchRow)
{
    // The header fields get different values, so a record that mixed two of them up would fail.
    IN_DAILYDIRECT d = Direct();
    d.c_busin_class = QStringLiteral("C");
    d.l_operator_no = 3;
    d.l_temp_no = 7;
    d.l_trade_rival_no = 9;
    d.l_first_settle_date = 20260105;
    // The price is 0, so the record has to derive one, and combination 112 differs from the
    // header's 111 to show which of the two is used.
    IN_DAILYSTOCK row = Stock("600036SS", "1", 100, 0, 112);
    row.en_balance = 12345.60;
    row.en_earnest_balance = 500;
    row.c_risk_influence_flag = QStringLiteral("1");
    struct Case {
        const char* param60019;
        double balance;
    } cases[] = {{"1", 12345.60}, {"2", 500}};
    for (const Case& c : cases) {
        // The parameter picks the amount: "1" takes en_balance, 12345.60, and "2" takes
        // en_earnest_balance, 500. The record is built anew after each change.
        SetParameter(60019, c.param60019);
        const auto r = MakeBatchInstructionRisk(d, row);
        // 12345.60 / 100 = 123.456, rounded to 123.46. It stays the same under "2", where 500 /
        // 100 would give 5, so the price comes from en_balance whichever amount is recorded.
        EXPECT_DOUBLE_EQ(r->en_price, 123.46);
        EXPECT_DOUBLE_EQ(r->en_balance, c.balance) << c.param60019;
        EXPECT_EQ(r->l_fund_id, 1);
        EXPECT_EQ(r->l_basecombi_id, 111);  // the header's, not the row's
        EXPECT_EQ(r->l_asset_id, 11);
        EXPECT_EQ(r->c_busin_class, QStringLiteral("C"));
        EXPECT_EQ(r->l_operator_no, 3);
        EXPECT_EQ(r->l_temp_no, 7);
        // Two fields change names on the way: the header's l_trade_rival_no arrives as l_rival_id,
        // and l_first_settle_date as l_currency_date.
        EXPECT_EQ(r->l_rival_id, 9);
        EXPECT_EQ(r->l_currency_date, 20260105);
        EXPECT_EQ(r->c_risk_influence_flag, QStringLiteral("1"));
        EXPECT_EQ(r->c_risk_type, QStringLiteral("2"));
        EXPECT_EQ(r->c_preinstruction_flag, QStringLiteral("0"));
    }
}

TEST_F(InstrBatch, QuietRoadSkipsWhatFailedBefore)
{
    TBatchInstrDirect batch = Batch({Stock("600036SS", "1", 1000, 33.6), Stock("999999SS", "1", 100, 1)});
    // Starting at 9 shows that the call sets the counters and does not add to them.
    int fails = 9, successes = 9;
    QStringList failLines, successLines;
    // The return value is 0 even with a refusal in the batch; the outcome is in the counters, the
    // lines and each Result.
    EXPECT_EQ(CallDailyDirect(fails, successes, failLines, successLines, batch), 0);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(fails, 1);  // the refusal is a failure, not a success
    ASSERT_EQ(successLines.size(), 1);
    EXPECT_TRUE(successLines[0].endsWith(QStringLiteral("|下达成功！")));
    EXPECT_TRUE(successLines[0].contains(QStringLiteral("|%1|").arg(batch[0].Result.l_daily_instruction_no)));
    ASSERT_EQ(failLines.size(), 1);
    // A refused row has no instruction number, so its line shows 0 where the success line has the
    // number.
    EXPECT_TRUE(failLines[0].contains(QStringLiteral("|0|"))) << failLines[0].toStdString();
    EXPECT_TRUE(failLines[0].endsWith(QLatin1Char(']')));
    // This mark is what makes the next call pass over the row.
    EXPECT_EQ(batch[1].Result.ErrCode, -1);
    EXPECT_EQ(batch[0].Direct->l_daily_instruction_no, 0);  // the header stays as it was

    // Again: the failed one is skipped; the issued one goes again.
    const int before = Instructions();
    failLines.clear();
    successLines.clear();
    EXPECT_EQ(CallDailyDirect(fails, successes, failLines, successLines, batch), 0);
    EXPECT_EQ(successes, 1);
    // The skipped row counts neither as a failure nor as a success, while batch[0] is sent again
    // and adds a second instruction.
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(Instructions() - before, 1);

    // A failed call is a failure line with the call's code.
    bo_.office().failService(QStringLiteral("svc_dailydirect"), 7, QStringLiteral("停"));
    EXPECT_EQ(CallDailyDirect(fails, successes, failLines, successLines, batch), 0);
    // batch[1] is still skipped, so the one failure is batch[0]. Its Result gets -1 and not the 7
    // of the failed call.
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(batch[0].Result.ErrCode, -1);
}

}  // namespace
