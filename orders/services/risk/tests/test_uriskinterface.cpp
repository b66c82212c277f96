// Risk trials against the seeded rules: single trials through the dialog, the batch's states,
// failures the operator answers, and the batch reader.
#include "orders/services/risk/formjudgerisk.h"
#include "orders/services/risk/tests/riskdesk.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/kwdataset.h"

#include <QTreeWidget>

namespace {

using namespace orders;

class RiskTrial : public RiskDesk { };

TEST_F(RiskTrial, RecordStartsWithLaunchFlag0)
{
    IN_RISK r;
    EXPECT_EQ(r.c_launch_flag, QStringLiteral("0"));
    // The count and the last name are pinned together, so a field added, dropped or moved to the
    // end shows up here.
    EXPECT_EQ(r.GetRecordInfo().PropCount(), 34);
    EXPECT_STREQ(r.GetRecordInfo().Prop(33).Name, "c_invest_type");
    // The result line's positions are the reply record's fields.
    EXPECT_EQ(OUT_RISKLINE::StaticRecordInfo().PropCount(), int(rlCount));
    EXPECT_STREQ(RiskLineField(rlStockCollect), "c_stock_collect");
}

TEST_F(RiskTrial, AWarningOpensTheDialogAndTheOperatorDecides)
{
    // 2,000,000 held + 1,000,000 bought passes the warning of 2,500,000 but not the ban of 5,000,000.
    IN_RISK r = Buy(111, "600000SS", 1000000);
    // The same trial runs twice, and only the button pressed differs: continuing must answer 0 and
    // cancelling 1.
    for (const bool goOn : {true, false}) {
        int rows = -1;
        bool okEnabled = false, treeShown = true;
        int width = 0;
        QString operation;
        // Runs while CallRiskTrial is still inside the modal dialog. The form is gone once that
        // call returns, so what is to be checked is copied into locals first.
        WhenModal([&](QWidget* w) {
            auto* form = qobject_cast<TfrmJudgeRisk*>(w);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->windowTitle(), QStringLiteral("风控触警信息"));
            rows = form->DataSet()->RecordCount();
            okEnabled = form->btnOK->isEnabled();
            treeShown = form->pnlTree->isVisibleTo(form);
            width = form->width();
            operation = form->lblWarnOperation->text();
            (goOn ? form->btnOK : form->btnCancel)->click();
        });
        EXPECT_EQ(CallRiskTrial(&r, 1, 0), goOn ? 0 : 1);
        EXPECT_EQ(rows, 1);
        EXPECT_TRUE(okEnabled);
        // A single trial has no instructions to choose from, so the tree panel stays hidden.
        EXPECT_FALSE(treeShown);
        EXPECT_EQ(width, 608);
        EXPECT_EQ(operation, QStringLiteral("预警"));
    }
    // Buy leaves the company number alone; the trial itself fills it in on the caller's record.
    EXPECT_EQ(r.l_company_no, 1);
    // Each trial replaces the pending list instead of adding to it, so two runs leave one record.
    EXPECT_EQ(RiskBatchState().Pending.size(), 1u);
}

TEST_F(RiskTrial, AProhibitedSecurityCannotGoOn)
{
    IN_RISK r = Buy(211, "000002SZ", 100);
    // Starts as true so that the check below fails if the dialog never opened and the handler did
    // not run.
    bool okEnabled = true;
    QString level;
    WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<TfrmJudgeRisk*>(w);
        okEnabled = form->btnOK->isEnabled();
        form->btnCancel->click();
    });
    EXPECT_EQ(CallRiskTrial(&r, 0, 0), 1);
    EXPECT_FALSE(okEnabled);
}

TEST_F(RiskTrial, NothingFiredOrNoRowsGoesOnWithoutADialog)
{
    bool opened = false;
    QTimer closer;
    // No window is expected here, so a 5 ms timer watches for one. If a dialog does open, it is
    // noted and closed, and the test fails instead of hanging.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    closer.start(5);
    // Selling the security whose purchase is prohibited above fires nothing.
    IN_RISK sell = Buy(211, "000002SZ", 100);
    sell.c_entrust_direction = QStringLiteral("2");
    EXPECT_EQ(CallRiskTrial(&sell, 1, 0), 0);
    IN_RISK small = Buy(111, "600036SS", 100);
    EXPECT_EQ(CallRiskTrial(&small, 1, 0), 0);
    EXPECT_FALSE(opened);
    // A line count of 0 goes on before a form is even created.
    EXPECT_EQ(ShowRiskTrialResult(&small, {}, 0, 1, 0), 0);
}

TEST_F(RiskTrial, AFailedTrialStops)
{
    IN_RISK r = Buy(111, "600000SS", 100);
    // Makes the service fail with a reason of its own, yet the box shows the fixed text: a single
    // trial does not pass the reason on to the operator.
    bo_.office().failService(QStringLiteral("svc_risk"), 5, QStringLiteral("风控服务暂停"));
    AnswerNextBox();
    EXPECT_EQ(CallRiskTrial(&r, 1, 0), 1);
    EXPECT_EQ(boxText_, QStringLiteral("调用风控函数失败!"));
    // Without this the next call would fail through the override and not because of the unknown
    // combination.
    bo_.office().clearServiceOverrides();
    // An unknown combination fails the call in the back office with its reason.
    IN_RISK unknown = Buy(999, "600000SS", 100);
    AnswerNextBox();
    EXPECT_EQ(CallRiskTrial(&unknown, 1, 0), 1);
}

// The steps form one sequence over the shared batch state, so their order matters. The running
// count of service calls shows that refused steps do not reach the back office.
TEST_F(RiskTrial, BatchStates)
{
    IN_RISK warn = Buy(111, "600000SS", 1000000);
    IN_RISK quiet = Buy(111, "600036SS", 100);
    QStringList lines;
    QStringList keys{QStringLiteral("stale")};
    struct Step {
        const char* what;
        std::function<int()> run;
        int expected;
        int totalRiskCalls;  // calls of "svc_totalrisk" so far
    };
    // A batch serves one total or judge call. The quiet total closes the first batch, so the
    // second total and the late add are refused. The judge closes the empty second batch without
    // calling the service, which is why a third begin is needed before the warning can be added.
    const Step steps[] = {
        {"add before begin", [&] { return AddRiskBatchItem(&warn); }, -1, 0},
        {"total without a batch", [&] { return CallTotalRisk(lines); }, -1, 0},
        {"judge without a batch", [&] { return ShowRiskBatchJudge(keys, 1, 0); }, -1, 0},
        {"begin", [&] { return BeginRiskBatch(1, 1); }, 0, 0},
        {"add", [&] { return AddRiskBatchItem(&quiet); }, 0, 0},
        {"quiet batch goes on", [&] { return CallTotalRisk(lines); }, 0, 1},
        {"second total is refused", [&] { return CallTotalRisk(lines); }, -1, 1},
        {"add after the batch closed", [&] { return AddRiskBatchItem(&warn); }, -1, 1},
        {"begin again", [&] { return BeginRiskBatch(2, 0); }, 0, 1},
        {"empty batch judge", [&] { return ShowRiskBatchJudge(keys, 1, 0); }, -1, 1},
        {"begin a third time", [&] { return BeginRiskBatch(2, 0); }, 0, 1},
        {"add the warning", [&] { return AddRiskBatchItem(&warn); }, 0, 1},
        {"warnings stop with their lines", [&] { return CallTotalRisk(lines); }, -1, 2},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.run(), s.expected) << s.what;
        EXPECT_EQ(Calls(QStringLiteral("svc_totalrisk")), s.totalRiskCalls) << s.what;
    }
    // The judge over the opened but empty batch cleared the stale key; the earlier one, without a
    // batch, returned before touching the list.
    EXPECT_TRUE(keys.isEmpty());
    // The quiet total left no line, so this one comes from the warning alone.
    ASSERT_EQ(lines.size(), 1);
    const QStringList p = lines[0].split(QLatin1Char('|'));
    ASSERT_EQ(p.size(), 20);
    EXPECT_EQ(p[rlWarnOperation], QStringLiteral("1"));
    EXPECT_EQ(p[rlInterCode], QStringLiteral("600000SS"));
    EXPECT_EQ(p[rlSerialNo], QStringLiteral("1"));
    EXPECT_EQ(p[rlCombiId], QStringLiteral("111"));
    EXPECT_EQ(p[rlUftFlag], QStringLiteral("0"));
}

// A failure does not decide for the operator: yes goes on with 0 and no stops with -1, whether the
// call itself failed or the reply carries an error code.
TEST_F(RiskTrial, FailedBatchAsksTheOperator)
{
    IN_RISK r = Buy(111, "600000SS", 100);
    struct Case {
        const char* what;
        bool byCode;  // ErrCode in the reply instead of a failed call
        bool yes;
        int expected;
        const char* text;
    };
    const Case cases[] = {
        {"failed call, yes", false, true, 0, "指令风控调用失败 \r\n(9)风控服务暂停\r\n是否继续下达指令?"},
        {"failed call, no", false, false, -1, "指令风控调用失败 \r\n(9)风控服务暂停\r\n是否继续下达指令?"},
        {"error code, yes", true, true, 0, "风险判断服务出错,规则加载失败\r\n是否继续下达指令?"},
        {"error code, no", true, false, -1, "风险判断服务出错,规则加载失败\r\n是否继续下达指令?"},
    };
    for (const Case& c : cases) {
        bo_.office().clearServiceOverrides();
        // Here the call succeeds and the reply's first row holds a non-zero ErrCode, so the
        // failure is found while unpacking and the text is built from ErrMsg.
        if (c.byCode)
            bo_.office().loadScript(R"({"services": {"svc_totalrisk": {"reply": {"datasets": [{"name": "",
                "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 64}],
                "rows": [[-3, "规则加载失败"]]}]}}}})");
        else
            bo_.office().failService(QStringLiteral("svc_totalrisk"), 9, QStringLiteral("风控服务暂停"));
        // Both entry points must ask the same question. Each round begins a new batch because the
        // call before it closed the last one.
        for (const bool judge : {false, true}) {
            ASSERT_EQ(BeginRiskBatch(1, 1), 0);
            ASSERT_EQ(AddRiskBatchItem(&r), 0);
            boxText_.clear();
            AnswerNextBox(c.yes);
            QStringList lines, keys;
            EXPECT_EQ(judge ? ShowRiskBatchJudge(keys, 1, 0) : CallTotalRisk(lines), c.expected) << c.what;
            EXPECT_EQ(boxText_, QString::fromUtf8(c.text)) << c.what;
            EXPECT_FALSE(RiskBatchState().Open);
        }
    }
}

TEST_F(RiskTrial, BatchJudgeHandsBackTheUnselected)
{
    IN_RISK warnA = Buy(111, "600000SS", 1000000);
    IN_RISK banned = Buy(211, "000002SZ", 100);
    // 2,600,000 passes the warning of 2,500,000 by itself, whatever the combination already holds.
    IN_RISK warnB = Buy(112, "600000SS", 2600000);
    ASSERT_EQ(BeginRiskBatch(rckBatchSelect, 1), 0);
    for (IN_RISK* r : {&warnA, &banned, &warnB})
        ASSERT_EQ(AddRiskBatchItem(r), 0);
    QStringList keys;
    int children = 0;
    QString stopData;
    WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<TfrmJudgeRisk*>(w);
        children = form->tvInstTree->topLevelItem(0)->childCount();
        stopData = form->NodeData(1);
        // The attempt on node 1 must leave it in state 1, which the keys handed back confirm.
        form->SetNodeState(1, 2);  // a prohibited instruction cannot be selected
        form->SetNodeState(2, 2);
        form->btnOK->click();
    });
    EXPECT_EQ(ShowRiskBatchJudge(keys, 1, 0), 0);
    EXPECT_EQ(children, 3);
    EXPECT_EQ(stopData, QStringLiteral("Stop"));
    // Node 0 was not touched and node 1 refused the selection, so both come back as unselected;
    // 112 was selected and is missing from the list.
    EXPECT_EQ(keys, (QStringList{"111|600000SS", "211|000002SZ"}));
    // The judge empties the list on its way out, unlike a single trial, which leaves its record
    // there.
    EXPECT_TRUE(RiskBatchState().Pending.empty());

    ASSERT_EQ(BeginRiskBatch(rckBatchSelect, 1), 0);
    ASSERT_EQ(AddRiskBatchItem(&warnA), 0);
    WhenModal([](QWidget* w) { qobject_cast<TfrmJudgeRisk*>(w)->btnCancel->click(); });
    // Cancelling answers 1, which a caller can tell from the -1 of a refused batch or of a no to
    // the question.
    EXPECT_EQ(ShowRiskBatchJudge(keys, 1, 0), 1);
}

// A reply packed as the back office packs it, with the risk rows given.
QByteArray RiskReply(const QStringList& operations)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddIntField("ErrCode");
    p.AddStrField("ErrMsg", 64);
    // Has to be 0, because the reader checks it before it looks at the risk rows.
    p.FindField("ErrCode")->SetValue(0);
    // Without operations the dataset is left out altogether, so the reader's missing-dataset path
    // is tested and not an empty one.
    if (!operations.isEmpty()) {
        p.AddDataset("risk");
        for (int i = 0; i < rlCount; ++i)
            p.AddStrField(RiskLineField(i), 32);
        for (int row = 0; row < operations.size(); ++row) {
            // PostRow moves on to the next row, so it comes before each row except the first.
            if (row)
                p.PostRow();
            p.FindField("c_warn_operation")->SetValue(operations[row]);
            // Serial numbers count the packed rows from 1, so a line that was read shows which row
            // it came from.
            p.FindField("l_serial_no")->SetValue(QString::number(row + 1));
        }
    }
    p.EndPack();
    return QByteArray(p.GetBuffer(), p.GetLength());
}

TEST(UnpackTotalRiskResult, ReadsTheRiskRows)
{
    struct Case {
        const char* what;
        QByteArray reply;
        int expected;
        int lines;
    };
    // Operation "5" is record-only: among 1, 5, 2 it is dropped and two lines remain, while alone
    // it leaves nothing and answers 0.
    const Case cases[] = {
        {"record-only rows are passed over", RiskReply({"1", "5", "2"}), 1, 2},
        {"only record-only rows", RiskReply({"5"}), 0, 0},
        {"no risk dataset", RiskReply({}), 0, 0},
        {"not a packet", QByteArray("xy"), -1, 0},
    };
    for (const Case& c : cases) {
        // The stale entry shows that a readable reply replaces the caller's lines: the cases that
        // answer 0 expect an empty list.
        QStringList lines{QStringLiteral("stale")};
        QString error;
        EXPECT_EQ(UnpackTotalRiskResult(c.reply.constData(), int(c.reply.size()), lines, error), c.expected) << c.what;
        if (c.expected >= 0)
            EXPECT_EQ(lines.size(), c.lines) << c.what;
        else
            EXPECT_EQ(error, QStringLiteral("风控返回结果出错!"));
    }
    QStringList lines;
    QString error;
    const QByteArray reply = RiskReply({"1", "5", "2"});
    UnpackTotalRiskResult(reply.constData(), int(reply.size()), lines, error);
    // The rows had serials 1, 2 and 3, and the middle one was record-only, so the second line is
    // serial 3.
    EXPECT_EQ(lines[0].split(QLatin1Char('|'))[rlSerialNo], QStringLiteral("1"));
    EXPECT_EQ(lines[1].split(QLatin1Char('|'))[rlSerialNo], QStringLiteral("3"));
}

TEST_F(RiskTrial, Operators)
{
    // The entry already present must survive, since operators are appended; at least five have to
    // follow it.
    QStringList lines{QStringLiteral("kept")};
    LoadRiskOperators(lines);
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("kept"));
    // Each entry is the operator's number, a bar and the name.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1|")));
}

}  // namespace
