// The approval flow window and its dialog on the demo desk's back office: the steps' order
// and bounds as stored, the dialog's refusals, the list's thresholds and the deletions.

#include "instructions/dispense/approveflow.h"

#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/tests/pickerfixture.h"
#include "testing/testing.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using instructions::TfmApproveFlowFrame;
using instructions::TfrmApproveFlow;
using instructions::TfrmApproveFlowProcessDlg;
using testing_support::AnswerBoxes;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

// Rows keep their entry position; only order and upper are filled in, which is why results are
// compared index by index with the input. Direction "1" numbers the lowers ascending and gives
// each step the next larger lower as its upper; direction "2" numbers them descending and takes
// the next smaller one.
TEST(FlowSteps, SortByLowerOrdersAndChainsTheBounds)
{
    // Worked example for 100, 0, 500: under "1" the 100 is step 2 and ends at 500, while 500 is
    // last and ends at +∞, or at 800 when that threshold is given. Under "2" the 500 is step 1 and
    // ends at 100, and 0 is last with -∞.
    struct Case {
        const char* direction;
        const char* threshold;
        std::vector<double> lowers;
        std::vector<int> orders;
        QStringList uppers;
    } cases[] = {
        {"1", "", {100, 0, 500}, {2, 1, 3}, {"500", "100", "+∞"}},
        {"2", "", {100, 0, 500}, {2, 3, 1}, {"0", "-∞", "100"}},
        {"1", "800", {100, 0, 500}, {2, 1, 3}, {"500", "100", "800"}},
        {"1", "", {5}, {1}, {"+∞"}},
    };
    for (const Case& c : cases) {
        std::vector<instructions::TFlowStepRow> steps;
        for (double l : c.lowers)
            steps.push_back({QString(), l, QString(), QString(), 0, QString()});
        instructions::SortStepsByLower(steps, QString::fromLatin1(c.direction), QString::fromLatin1(c.threshold));
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].order, c.orders[i]) << c.direction << " row " << i;
            EXPECT_EQ(steps[i].upper, c.uppers[int(i)]) << c.direction << " row " << i;
        }
    }
    // The argument counts from zero. Chinese numerals reach index 9, and index 10 already falls
    // back to digits, "11".
    EXPECT_EQ(instructions::StepOrderCaption(0), QStringLiteral("一"));
    EXPECT_EQ(instructions::StepOrderCaption(9), QStringLiteral("十"));
    EXPECT_EQ(instructions::StepOrderCaption(10), QStringLiteral("11"));
    // 999999999.1 marks an open upper bound under control type "1" and shows as empty text; under
    // type "2" the marker is 999999999100000. Both are the stored 9999999991000 in display units,
    // divided by 10000 for "1" and multiplied by 100 for "2".
    EXPECT_EQ(instructions::FlowUpperText(QStringLiteral("1"), 999999999.1), QString());
    EXPECT_EQ(instructions::FlowUpperText(QStringLiteral("1"), 500), QStringLiteral("500.0000 万元"));
    EXPECT_EQ(instructions::FlowUpperText(QStringLiteral("2"), 999999999100000.0), QString());
    // The interval is closed below and open above, so a value equal to a bound belongs to the step
    // that starts there. Here the open marker is spelled +∞ instead of left empty. Type "1" shows
    // four decimals, type "2" two.
    EXPECT_EQ(instructions::StepIntervalText(QStringLiteral("1"), 100, 999999999.1), QStringLiteral("[100.0000 ， +∞)"));
    EXPECT_EQ(instructions::StepIntervalText(QStringLiteral("2"), 10, 20), QStringLiteral("[10.00 ， 20.00)"));
}

// Fixture for the dialog and window tests: a logged-in operator bound to the office user, a third
// approval group, and three business classes that take approval flows.
class FlowDesk : public picker_testing::CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so it has to be checked
        // here before the login is attempted.
        if (HasFatalFailure())
            return;
        LoginAs("1");
        ASSERT_GT(bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), 1), 0);
        // Group 6 is the third one EnterFlow hands out, so a flow of three steps can give each
        // step a group of its own.
        bo_.exec(QStringLiteral("insert into tworkgroup (l_workgroup_id, vc_workgroup_name, c_workgroup_type, l_company_no) "
                                "values (6, '三级审批组', '3', 1)"));
        SetClasses("1,3,h");
    }
    void SetClasses(const char* Classes)
    {
        bo_.exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 70010")
                     .arg(QLatin1String(Classes)));
        // The update only reaches the database; the cached tables are refreshed afterwards so that
        // the dialog and window work with the new class list.
        RefreshMemStore(QStringLiteral("tsysparameter,topmenurights,tdictionary,topfundright,tentrustdirection"));
    }
    QString Db(const QString& sql)
    {
        // The guard holds the database lock until the value has been read and converted. One value
        // comes back, so callers fold several rows into one text with group_concat.
        auto guard = bo_.office().database().lock();
        return bo_.office().database().scalar(sql).toString();
    }
};

// One flow entered in the dialog; the refusals it showed.
// Classes "1" and "3" offer buys and sells on the demo desk.
struct FlowInput {
    // The cases fill this struct by position, so the order of the members must stay. Control type
    // "1" enters amounts in units of 10000, "2" percentages, and "0" a flow without bounds.
    const char* businClass = "1";
    const char* accounts = "1";
    const char* controlType = "1";
    const char* direction = "1";
    std::vector<double> lowers;
    // May be shorter than lowers; the remaining steps keep the name the dialog proposes. An empty
    // entry ends up the same way: {"小额", "", "大额"} stores 流程审批2 for the second step.
    std::vector<const char*> names;
    // Null leaves the threshold box unticked, so the outermost step stays open.
    const char* threshold = nullptr;
};

// Enters one new flow and returns the texts of the message boxes. The callback is set up before
// the dialog opens, because ShowApproveFlowDialog returns only after the dialog has closed.
// Refusals is the number of boxes to answer.
QStringList EnterFlow(const FlowInput& In, int Refusals)
{
    QStringList seen;
    WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TfrmApproveFlowProcessDlg*>(w);
        // Inside the lambda a failed assertion ends only the callback, not the calling test.
        ASSERT_NE(d, nullptr);
        d->fmDictionary1->SetValue(QString::fromLatin1(In.businClass));
        d->fmFundID->SetValue(QString::fromLatin1(In.accounts));
        d->fmdctControType->SetValue(QString::fromLatin1(In.controlType));
        (QLatin1String(In.direction) == QLatin1String("2") ? d->rb4 : d->rb3)->setChecked(true);
        // The step count goes in first, since the loop then fetches the controls of steps 0 to
        // size - 1.
        d->se1->setValue(int(In.lowers.size()));
        static const char* const groups[] = {"1", "5", "6"};
        for (int i = 0; i < int(In.lowers.size()); ++i) {
            if (i < int(In.names.size()))
                static_cast<TKwEdit*>(d->StepControl("EdtApproveName", i))->setText(QString::fromUtf8(In.names[size_t(i)]));
            static_cast<TKwEdit*>(d->StepControl("EdtApproveLower", i))->SetValueText(QString::number(In.lowers[size_t(i)]));
            static_cast<TBaseControl*>(d->StepControl("fmDicGroup", i))->SetValue(QString::fromLatin1(groups[i % 3]));
        }
        if (In.threshold) {
            d->chkLock->setChecked(true);
            d->edtlow->SetValueText(QString::fromLatin1(In.threshold));
        }
        // Armed before the click, as a refusal box is modal and would hold up click() until
        // something answers it.
        AnswerBoxes(&seen, Refusals);
        d->btnOk->click();
        // After a refusal the dialog is still open; cancelling it lets ShowApproveFlowDialog
        // return.
        if (d->isVisible())
            d->btnCancel->click();
    });
    instructions::ShowApproveFlowDialog(QString(), {}, nullptr, 1);
    return seen;
}

TEST_F(FlowDesk, TheDialogStoresOrderedStepsAndRefusesWhatCannotBe)
{
    // Amounts are stored times 10000 (100 becomes 1000000) and percentages divided by 100 (10
    // becomes 0.1). An open end is stored as 9999999991000, negative for the less-than direction.
    // Without bounds the entered lowers and direction are dropped: 100 and 200 with "2" are stored
    // as lower 0 and direction 1.
    struct Case {
        const char* what;
        FlowInput in;
        QStringList refusals;
        // per stored row, in step number order: fund|order|lower|upper|name|approve type|direction|directions
        QStringList stored;
    } cases[] = {
        {"greater-than 100, 0, 500",
         {"1", "1", "1", "1", {100, 0, 500}, {}, nullptr},
         {},
         {"1|2|1000000|5000000|流程审批1|2|1|", "1|1|0|1000000|流程审批2|2|1|", "1|3|5000000|9999999991000|流程审批3|2|1|"}},
        {"less-than 100, 0, 500",
         {"1", "1", "1", "2", {100, 0, 500}, {}, nullptr},
         {},
         {"1|2|1000000|0|流程审批1|2|2|", "1|3|0|-9999999991000|流程审批2|2|2|", "1|1|5000000|1000000|流程审批3|2|2|"}},
        {"threshold 800 closes the open step",
         {"1", "1", "1", "1", {100, 0, 500}, {"小额", "", "大额"}, "800"},
         {},
         {"1|2|1000000|5000000|小额|2|1|", "1|1|0|1000000|流程审批2|2|1|", "1|3|5000000|8000000|大额|2|1|"}},
        {"threshold 400 below the largest lower",
         {"1", "1", "1", "1", {100, 0, 500}, {}, "400"},
         {QStringLiteral("大于方向：禁止阀值必须大于最大审批下限。")},
         {}},
        {"threshold 500 equal passes",
         {"1", "1", "1", "1", {0, 500}, {}, "500"},
         {},
         {"1|1|0|5000000|流程审批1|2|1|", "1|2|5000000|5000000|流程审批2|2|1|"}},
        {"percent 10 %", {"1", "1", "2", "1", {10}, {}, nullptr}, {}, {"1|1|0.1|9999999991000|流程审批1|2|1|"}},
        {"no bounds",
         {"1", "1", "0", "2", {100, 200}, {}, nullptr},
         {},
         {"1|1|0|0|流程审批1|2|1|", "1|2|0|9999999991000|流程审批2|2|1|"}},
        {"-1 with other accounts", {"1", "-1,1", "1", "1", {0}, {}, nullptr}, {}, {"-1|1|0|9999999991000|流程审批1|2|1|"}},
        {"no account", {"1", "", "1", "1", {0}, {}, nullptr}, {QStringLiteral("请选择账户")}, {}},
        {"duplicate names",
         {"1", "1", "1", "1", {0, 10}, {"同名", "同名"}, nullptr},
         {QStringLiteral("流程审批步骤名称重复。")},
         {}},
        {"a name with a quote stays as typed",
         {"1", "1", "1", "1", {0}, {"张's 审批"}, nullptr},
         {},
         {"1|1|0|9999999991000|张's 审批|2|1|"}},
        {"class h has no directions", {"h", "1", "0", "1", {0}, {}, nullptr}, {}, {"1|1|0|9999999991000|流程审批1|2|1|"}},
        {"class 3 offers the bond rows' buy and sell",
         {"3", "1", "1", "1", {0}, {}, nullptr},
         {},
         {"1|1|0|9999999991000|流程审批1|2|1|12"}},
    };
    for (const Case& c : cases) {
        // Retires the flows of earlier cases and the seeded one. Most cases reuse class 1 and
        // account 1, and an active flow with the same direction would be refused as overlapping.
        bo_.exec(QStringLiteral("update tinstructionapproveflow set c_status = '2'"));
        // Ids above this mark belong to the current case; an empty table gives 0.
        const QString before = Db(QStringLiteral("select coalesce(max(l_approve_flow_id), 0) from tinstructionapproveflow"));
        EXPECT_EQ(EnterFlow(c.in, int(c.refusals.size())), c.refusals) << c.what;
        // Rows come in id order, which follows the entry of the steps and not l_order, hence 2, 1,
        // 3 for lowers 100, 0, 500. The directions column is compared just for classes h and 3.
        // When nothing was stored the result is an empty text, matching an empty expected list.
        const QString rows = Db(
            QStringLiteral(
                "select coalesce(group_concat(r, ';'), '') from (select l_fund_id || '|' || l_order || '|' || "
                "en_approve_lower || '|' || en_approve_upper || '|' || vc_approve_flow_name || '|' || "
                "c_flow_approve_type || '|' || c_control_direction || '|' || "
                "case when c_busin_class in ('h', '3') then coalesce(vc_entrust_directions, '') else '' end r from "
                "tinstructionapproveflow where c_status = '1' and l_approve_flow_id > %1 order by l_approve_flow_id)")
                .arg(before));
        EXPECT_EQ(rows, c.stored.join(u';')) << c.what;
    }
}

// The demo's class-3 flow (steps 1 and 2) opens for modify with its buy and sell ticked and
// saves as it was.
TEST_F(FlowDesk, TheSeededClassThreeFlowSavesUnchanged)
{
    QString ticked;
    QStringList seen;
    QTimer answer;
    // Polls for any modal box other than the dialog itself, notes its text and closes it. This
    // works without knowing beforehand how many boxes saving will raise.
    QObject::connect(&answer, &QTimer::timeout, [&seen] {
        QWidget* box = QApplication::activeModalWidget();
        if (box && !qobject_cast<TfrmApproveFlowProcessDlg*>(box)) {
            seen << testing_support::BoxText(box);
            testing_support::CloseBox(box);
        }
    });
    answer.start(20);
    WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TfrmApproveFlowProcessDlg*>(w);
        ASSERT_NE(d, nullptr);
        // Read before OK is clicked, so it shows what the dialog ticked by itself from the stored
        // "12".
        ticked = d->TickedDirections();
        d->btnOk->click();
        if (d->isVisible())
            d->btnCancel->click();
    });
    const TKeyFields keys{{QStringLiteral("c_busin_class"), QStringLiteral("3")},
                          {QStringLiteral("l_fund_id"), QStringLiteral("-1")},
                          {QStringLiteral("l_workgroup_id"), QStringLiteral("-1")},
                          {QStringLiteral("C_STATUS"), QStringLiteral("1")},
                          {QStringLiteral("VC_ENTRUST_DIRECTIONS"), QStringLiteral("12")}};
    // The last argument 3 opens the flow named by the keys for modification, where EnterFlow
    // passes 1 with no keys.
    instructions::ShowApproveFlowDialog(QString(), keys, nullptr, 3);
    answer.stop();
    EXPECT_EQ(ticked, QStringLiteral("12"));
    EXPECT_FALSE(seen.join(u'|').contains(QStringLiteral("委托方向不可为空"))) << seen.join(u'|').toStdString();
    // Looks at active rows only, sorted by lower bound, so the check does not depend on the ids
    // the steps have after saving.
    EXPECT_EQ(Db(QStringLiteral("select group_concat(vc_entrust_directions || ':' || en_approve_lower, ',') from (select * "
                                "from tinstructionapproveflow where c_busin_class = '3' and c_status = '1' order by "
                                "en_approve_lower)")),
              QStringLiteral("12:0,12:1000000"));
}

// A direction another active flow of the same class, account and group holds is refused.
TEST_F(FlowDesk, AnOverlappingDirectionIsRefused)
{
    // The first entry must pass without a box; the identical second one then collides with it.
    ASSERT_TRUE(EnterFlow({"1", "1", "1", "1", {0}, {}, nullptr}, 0).isEmpty());
    const QStringList seen = EnterFlow({"1", "1", "1", "1", {0}, {}, nullptr}, 1);
    ASSERT_EQ(seen.size(), 1);
    // Only the start is compared, because the message goes on with the details of the clash.
    EXPECT_TRUE(seen.first().startsWith(QStringLiteral("当前选择的业务分类、账户编号存在委托方向为：")))
        << seen.first().toStdString();
}

// Walks the window from the class tree to the flow list and its steps, then deletes the flow and
// tries to add one with no class enabled. The later checks rely on the deletion having emptied the
// tree.
TEST_F(FlowDesk, TheWindowListsThresholdsAndDeletesFlows)
{
    auto w = std::make_unique<TfrmApproveFlow>();
    w->show();
    TfmApproveFlowFrame* f = w->fmApproveFlow;
    ASSERT_EQ(f->tvFundBusiness->topLevelItemCount(), 1);
    QTreeWidgetItem* root = f->tvFundBusiness->topLevelItem(0);
    // Three classes are enabled, but only class 3 has an active flow, and only such classes get a
    // node.
    ASSERT_EQ(root->childCount(), 1) << "class 3";
    f->tvFundBusiness->setCurrentItem(root->child(0));
    ASSERT_TRUE(f->queryInfo->Active());
    // The two steps of the flow are folded into one list row; the range query below lists them
    // singly.
    ASSERT_EQ(f->queryInfo->RecordCount(), 1);
    // Reads the text through the grid's model, so the display rules apply and not the raw field
    // value.
    const auto shown = [f](const char* field) {
        const int col = f->queryInfo->FieldByName(QString::fromLatin1(field)).Index();
        return f->dsInfo->data(f->dsInfo->index(0, col), Qt::DisplayRole).toString();
    };
    EXPECT_EQ(shown("en_approve_lower"), QStringLiteral("0.0000 万元"));
    // The open upper bound of the flow is shown as an empty cell.
    EXPECT_EQ(shown("en_approve_upper"), QString());
    EXPECT_EQ(shown("l_workgroup_id"), QStringLiteral("无"));
    ASSERT_TRUE(f->qryApproveFlowRange->Active());
    EXPECT_EQ(f->qryApproveFlowRange->RecordCount(), 2);
    EXPECT_EQ(f->dbgApproveFlowrange->model()->rowCount(), 2);

    QStringList seen;
    // The answer must confirm the question, since the checks below expect the flow to be gone.
    AnswerBoxes(&seen, 1);
    f->btnDelete->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("是否要删除记录？")});
    // Counts active rows only, so it holds whether deleting removes the rows or changes their
    // status.
    EXPECT_EQ(Db(QStringLiteral("select count(*) from tinstructionapproveflow where c_status = '1'")), QStringLiteral("0"));
    EXPECT_EQ(f->tvFundBusiness->topLevelItem(0)->childCount(), 0) << "the class node went with its last flow";

    SetClasses("0");
    // The list is compared as a whole, so the delete question has to be dropped first.
    seen.clear();
    AnswerBoxes(&seen, 1);
    f->btnAdd->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("公司没有审批的业务。")});
}

}  // namespace
