// The judge-risk dialog over result lines: when "继续" may close it, the filter the tree
// sets, the value units, view only, and the rule settings hook.
#include "orders/services/risk/formjudgerisk.h"
#include "orders/services/risk/showriskset.h"
#include "orders/services/risk/tests/riskdesk.h"

#include "framework/data/query/kwdataset.h"
#include "testing/screens.h"

#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>

namespace {

using namespace orders;

// A result line in short form, filled by position, so the order of the members matters to the
// specs below. The four without defaults must be given; the defaults describe an actual value of
// 3,000,000 against a set value of 2,500,000.
struct LineSpec {
    const char* operation;
    const char* inter;
    int serial;
    int combi;
    const char* riskType = "A";
    const char* valve = "1";
    const char* fact = "3000000";
    const char* set = "2500000";
    // "1" marks a unified line: the form takes its values from the line itself, and a double click
    // opens no rule settings.
    const char* uft = "0";
    const char* level = "1";
    const char* invest = "1";
};

// Starts from rlCount empty fields so that each value can be put at its own position in any order.
// Fields the spec does not cover stay empty but keep their place, since a missing one would shift
// the positions after it.
QString Line(const LineSpec& s)
{
    QStringList p;
    for (int i = 0; i < rlCount; ++i)
        p << QString();
    p[rlWarnLevel] = QString::fromLatin1(s.level);
    p[rlWarnOperation] = QString::fromLatin1(s.operation);
    p[rlInterCode] = QString::fromLatin1(s.inter);
    p[rlSerialNo] = QString::number(s.serial);
    p[rlRiskType] = QString::fromLatin1(s.riskType);
    p[rlSummary] = QStringLiteral("说明%1").arg(s.serial);
    p[rlSetValue] = QString::fromLatin1(s.set);
    p[rlFactValue] = QString::fromLatin1(s.fact);
    p[rlRiskMsg] = QStringLiteral("触发%1").arg(s.serial);
    p[rlCombiId] = QString::number(s.combi);
    p[rlInvestType] = QString::fromLatin1(s.invest);
    p[rlUftFlag] = QString::fromLatin1(s.uft);
    p[rlLayer] = QStringLiteral("1");
    p[rlValveType] = QString::fromLatin1(s.valve);
    return p.join(QLatin1Char('|'));
}

// A and B share the security and the rule but not the combination, so they become two instructions
// in the tree.
const LineSpec kWarnA{"1", "600000SS", 1, 111};
const LineSpec kWarnB{"1", "600000SS", 1, 112};
// Operation "2" is a prohibition: its node cannot be selected, and a single trial that contains it
// refuses to go on.
const LineSpec kBanned{"2", "000002SZ", 2, 211, "I", "4", "0", "0"};
// Same combination and security as kWarnA under another rule, so both rows hang on one tree node.
const LineSpec kRatioA{"1", "600000SS", 3, 111, "C", "3", "0.35", "0.3"};

class JudgeRisk : public RiskDesk {
protected:
    // Kind and view-only are set before the form is shown, because the tree and the rows are built
    // once, at the first showing. No records are passed: these tests work from the lines alone.
    std::unique_ptr<TfrmJudgeRisk> Open(const std::vector<LineSpec>& specs, int kind, int viewOnly = 0)
    {
        auto form = std::make_unique<TfrmJudgeRisk>();
        QStringList lines;
        for (const LineSpec& s : specs)
            lines << Line(s);
        form->CallKind = kind;
        form->SetViewOnly(viewOnly);
        form->SetRiskResults(lines, {});
        form->show();
        QCoreApplication::processEvents();
        return form;
    }
};

// Kind 1 closes whatever is selected, because the caller gets the unselected instructions back.
// Kind 2 refuses as soon as one line prohibits, and a kind that is neither gives an error box.
TEST_F(JudgeRisk, WhenContinueCloses)
{
    struct Case {
        const char* what;
        int kind;
        std::vector<LineSpec> lines;
        // Indexes of the root's children; with kWarnA and kBanned, 0 is the warning and 1 the
        // prohibited instruction.
        std::vector<int> select;
        bool closesOk;
        const char* message;  // the box shown, if any
    };
    const char* refusal =
        "请先选择需要继续的指令,如果指令无法被选中,可能有如下原因:\r\n1.该指令有触犯禁止类风控\r\n2.该指令在计算风控时发生系统错误";
    const Case cases[] = {
        {"selection, a stop not selected", 1, {kWarnA, kBanned}, {0}, true, nullptr},
        {"selection, nothing selected", 1, {kWarnA, kBanned}, {}, true, nullptr},
        {"selection, the stop cannot be selected", 1, {kWarnA, kBanned}, {1}, true, nullptr},
        {"single, any stop refuses", 2, {kWarnA, kBanned}, {0}, false, refusal},
        {"single, no stop", 2, {kWarnA, kWarnB}, {}, true, nullptr},
        {"unknown kind", 3, {kWarnA}, {}, false, "指令拆分操作参数传入不对!"},
    };
    for (const Case& c : cases) {
        auto form = Open(c.lines, c.kind);
        for (int i : c.select)
            form->SetNodeState(i, 2);
        boxText_.clear();
        // The answer is armed before the click, since a modal box keeps the click from returning
        // until it is closed.
        if (c.message)
            AnswerNextBox();
        form->btnOK->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(boxText_, QString::fromUtf8(c.message ? c.message : "")) << c.what;
        EXPECT_EQ(form->result() == QDialog::Accepted, c.closesOk) << c.what;
        // A refusal leaves the dialog open for another decision, whereas the unknown kind closes
        // it without accepting.
        const bool stillOpen = c.kind != 3 && !c.closesOk;
        EXPECT_EQ(form->isVisible(), stillOpen) << c.what;
    }
}

// Follows one form through a series of selections, so each expected filter depends on the states
// the steps before it left behind.
TEST_F(JudgeRisk, TreeAndFilter)
{
    // Four lines make three nodes, because kWarnA and kRatioA have the same key. iFlag holds the
    // node's index, so the rows carry 0, 0, 1 and 2.
    auto form = Open({kWarnA, kRatioA, kWarnB, kBanned}, 1);
    QTreeWidget* tree = form->tvInstTree;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->text(0), QStringLiteral("所有"));
    EXPECT_EQ(form->InstKeys(), (QStringList{"111|600000SS", "112|600000SS", "211|000002SZ"}));
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("恒远稳健增长混合-600000"));  // account mode 1
    EXPECT_TRUE(form->pnlTree->isVisible());
    EXPECT_TRUE(form->btnOK->isEnabled());
    EXPECT_EQ(form->DataSet()->RecordCount(), 4);
    EXPECT_EQ(form->lblRecordCount->text(), QStringLiteral("报警记录共计:4"));

    form->SetNodeState(0, 2);
    EXPECT_EQ(form->DataSet()->Filter(), QStringLiteral("iFlag = 0"));
    EXPECT_EQ(form->lblRecordCount->text(), QStringLiteral("报警记录共计:2"));
    // Node 1 adds its single row to the two of node 0, which gives 3.
    form->SetNodeState(1, 2);
    EXPECT_EQ(form->DataSet()->Filter(), QStringLiteral("iFlag = 0 or iFlag = 1"));
    EXPECT_EQ(form->lblRecordCount->text(), QStringLiteral("报警记录共计:3"));
    form->SetNodeState(0, 1);
    EXPECT_EQ(form->DataSet()->Filter(), QStringLiteral("iFlag = 1"));
    form->SetNodeState(1, 1);  // none selected: the filter stays
    EXPECT_EQ(form->DataSet()->Filter(), QStringLiteral("iFlag = 1"));
    form->SetNodeState(1, 2);
    // The current node joins the filter even when it is not selected: one row of selected node 1
    // and one of the prohibited node 2 make 2.
    tree->setCurrentItem(root->child(2));
    EXPECT_EQ(form->DataSet()->Filter(), QStringLiteral("iFlag = 1 or iFlag = 2"));
    EXPECT_EQ(form->lblRecordCount->text(), QStringLiteral("报警记录共计:2"));
    // Making the root current lifts the filter, although node 1 is still selected.
    tree->setCurrentItem(root);
    EXPECT_FALSE(form->DataSet()->Filtered());
    EXPECT_EQ(form->lblRecordCount->text(), QStringLiteral("报警记录共计:4"));

    // Before this only node 1 is selected, so inverting selects node 0 and releases node 1.
    form->btnInverseClick();
    EXPECT_EQ(form->NodeState(0), 2);
    EXPECT_EQ(form->NodeState(1), 1);
    EXPECT_EQ(form->NodeState(2), 1);  // a stop is never selected
    form->btnSelectAllClick();
    EXPECT_EQ(form->NodeState(1), 2);
    EXPECT_EQ(form->NodeState(2), 1);
    EXPECT_EQ(root->child(2)->foreground(0).color(), QColor(Qt::red));
}

// Beyond account modes 1 and 2 an instruction is named by fund or account group only where the
// company's account-group switch is on.
TEST_F(JudgeRisk, InstructionNamesByAccountModeAndGroupSwitch)
{
    // Mode 2 names the instruction even with the switch at "0". In mode 3 the switch decides: with
    // "1" the name begins with the fund for tree mode 1 and with the account group for tree mode
    // 0, and with "0" it stays empty.
    struct Case {
        int mode;
        const char* groupLayer;
        int treeMode;
        const char* name;
    } cases[] = {
        {2, "0", 1, "恒远稳健增长混合-600000-稳健增长-权益单元"},
        {3, "1", 1, "恒远稳健增长混合-600000-稳健增长-权益单元"},
        {3, "1", 0, "权益类产品-600000-稳健增长-权益单元"},
        {3, "0", 1, ""},
    };
    for (const Case& c : cases) {
        Exec(QStringLiteral("update tcompanyinfo set c_account_mode = '%1', c_group_layer = '%2' where l_company_no = 1")
                 .arg(c.mode)
                 .arg(QString::fromLatin1(c.groupLayer)),
             QStringLiteral("tcompanyinfo"));
        // Open is not used because TreeMode has to be set before the form is shown. Each case
        // needs a new form, as a tree once built does not follow later changes.
        auto form = std::make_unique<TfrmJudgeRisk>();
        form->TreeMode = c.treeMode;
        form->CallKind = rckBatchSelect;
        form->SetRiskResults({Line(kWarnA)}, {});
        form->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->tvInstTree->topLevelItem(0)->child(0)->text(0), QString::fromUtf8(c.name))
            << c.mode << " " << c.groupLayer << " " << c.treeMode;
    }
    // Leaves account mode 1 behind, the mode in which TreeAndFilter expects the short name and
    // CodesShowTheirTexts the hidden column.
    Exec(QStringLiteral("update tcompanyinfo set c_account_mode = '1', c_group_layer = '1' where l_company_no = 1"),
         QStringLiteral("tcompanyinfo"));
}

TEST_F(JudgeRisk, RowsFromTheRuleQuery)
{
    // Armed before Open, because the box comes up while the form is being shown and would hold the
    // test there.
    AnswerNextBox();  // the missing serial number is told and left out
    auto form = Open({kWarnA, kBanned, {"1", "600000SS", 77, 111}}, 1);
    EXPECT_EQ(boxText_, QStringLiteral("没有找到序列号!77"));
    TKwDataSet* ds = form->DataSet();
    ASSERT_EQ(ds->RecordCount(), 2);
    // The labels and edits checked below describe the dataset's current row, so the cursor is put
    // on a known one.
    ds->First();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("c_risk_type")).AsString(), QStringLiteral("A-证券持仓数量控制"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("c_layer")).AsString(), QStringLiteral("1-账户"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("vc_layer_name")).AsString(), QStringLiteral("1-恒远稳健增长混合"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("vc_report_code")).AsString(), QStringLiteral("600000"));
    // Links the row to the root's child 0, which is what the tree's filter compares.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("iFlag")).AsInteger(), 0);
    EXPECT_EQ(form->lblLayerCaption->text(), QStringLiteral("账户:"));
    EXPECT_EQ(form->lblStockName->text(), QStringLiteral("证券名称:浦发银行"));
    // 3,000,000 shares are shown in units of 10,000, hence 300.000.
    EXPECT_EQ(form->edtFactValue->text(), QStringLiteral("300.000"));
    EXPECT_EQ(form->lblFactUnit->text(), QStringLiteral("万股"));
}

// The only line is left out, and the form still opens over an empty dataset.
TEST_F(JudgeRisk, MissingSerialNumberIsTold)
{
    AnswerNextBox();
    auto form = Open({{"1", "600000SS", 77, 111}}, 2);
    EXPECT_EQ(boxText_, QStringLiteral("没有找到序列号!77"));
    EXPECT_EQ(form->DataSet()->RecordCount(), 0);
}

TEST_F(JudgeRisk, ValueTypesAndTheirUnits)
{
    struct Case {
        const char* valve;
        const char* riskType;
        const char* fact;
        const char* shown;
        const char* unit;
        const char* grid;  // the grid's text of the actual value
    };
    // The edit scales the value and the grid does not. A ratio is multiplied by 100, so 0.125
    // reads 12.50 %. Shares are divided by 10,000, so 25000 reads 2.500, while risk type K keeps
    // its 12 as days. Money stays in yuan for type H and is divided by 10,000 for type B, where
    // 123456789 becomes 12,345.679 after rounding. Value type 4 has no value to show, so edit and
    // unit are empty.
    const Case cases[] = {
        {"3", "C", "0.125", "12.50", "%", "0.125"},
        {"1", "A", "25000", "2.500", "万股", "25000"},
        {"1", "K", "12", "12.000", "天", "12"},
        {"2", "H", "1234.5", "1,234.500", "元", "1234.50"},
        {"2", "B", "123456789", "12,345.679", "万元", "123456789.00"},
        {"4", "I", "0", "", "", "0"},
    };
    for (const Case& c : cases) {
        LineSpec s{"1", "600000SS", 1, 111, c.riskType, c.valve, c.fact, "0", "1"};  // unified: values from the line
        auto form = Open({s}, 2);
        EXPECT_EQ(form->edtFactValue->text(), QString::fromUtf8(c.shown)) << c.valve << c.riskType;
        EXPECT_EQ(form->lblFactUnit->text(), QString::fromUtf8(c.unit)) << c.valve << c.riskType;
        const QModelIndex fact = form->dbRiskData->model()->index(0, 6);
        EXPECT_EQ(fact.data().toString(), QString::fromUtf8(c.grid)) << c.valve << c.riskType;
        // With nothing to show, the edit is set apart by a base colour of its own.
        if (QByteArray(c.valve) == "4") {
            EXPECT_EQ(form->edtFactValue->palette().color(QPalette::Base), QColor(0xA6, 0xCA, 0xF0));
        }
    }
}

// The grid shows a text for each code: operation "A" as a system error in red, level "2" and
// investment type "0" by their names. Columns are addressed by number, so moving one in the grid
// means changing the indexes here.
TEST_F(JudgeRisk, CodesShowTheirTexts)
{
    LineSpec system{"A", "600000SS", 1, 111};
    system.level = "2";
    system.invest = "0";
    auto form = Open({system}, 2);
    QAbstractItemModel* m = form->dbRiskData->model();
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("系统错误"));
    EXPECT_EQ(m->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("二级"));
    EXPECT_EQ(m->index(0, 17).data().toString(), QStringLiteral("不区分"));
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("触警操作"));
    EXPECT_TRUE(form->dbRiskData->isColumnHidden(11));  // "单元" in account mode 1
    EXPECT_TRUE(form->dbRiskData->isColumnHidden(27));  // iFlag
}

// Uses the batch kind, where "继续" and the selection buttons would otherwise be offered. With both
// gone the dialog can only be dismissed, and that counts as rejected.
TEST_F(JudgeRisk, ViewOnly)
{
    auto form = Open({kWarnA, kBanned}, 1, 1);
    EXPECT_TRUE(form->btnOK->isHidden());
    EXPECT_TRUE(form->pnlSelect->isHidden());
    EXPECT_EQ(form->btnCancel->text(), QStringLiteral("关闭"));
    form->activateWindow();
    QCoreApplication::processEvents();
    // Cancel focus was left at 0, so it is view-only that puts the focus on this button.
    EXPECT_EQ(form->focusWidget(), form->btnCancel);
    form->btnCancel->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(JudgeRisk, DoubleClickOpensTheRuleSettings)
{
    EXPECT_FALSE(ShowRiskSet(1));  // nothing installed
    QList<int> shown;
    SetShowRiskSetHook([&](int serial) {
        shown << serial;
        return true;
    });
    for (const char* uft : {"0", "1"}) {
        LineSpec s = kWarnA;
        s.uft = uft;
        auto form = Open({s}, 2);
        // Emitting the view's signal directly reaches the form's handler without a simulated mouse
        // event.
        emit form->dbRiskData->doubleClicked(form->dbRiskData->model()->index(0, 0));
    }
    // The hook captures the local list by reference, so it has to be taken out before the test
    // returns; a later call would write to a list that is gone.
    SetShowRiskSetHook({});
    EXPECT_EQ(shown, QList<int>{1});  // unified lines have no settings here
}

class ScreensJudgeRisk : public JudgeRisk { };

// Saves pictures of a batch dialog and a single one for people to look at; it sets no expectations
// of its own.
TEST_F(ScreensJudgeRisk, BatchAndSingle)
{
    TARN_SCREENS_ONLY();
    auto form = Open({kWarnA, kRatioA, kWarnB, kBanned}, 1);
    form->SetNodeState(0, 2);
    form->tvInstTree->setCurrentItem(form->tvInstTree->topLevelItem(0));
    form->dbRiskData->setCurrentIndex(form->dbRiskData->model()->index(1, 0));
    testing_support::SaveScreen(form.get(), QStringLiteral("judgerisk_batch.png"));
    auto single = Open({kWarnA}, 2);
    testing_support::SaveScreen(single.get(), QStringLiteral("judgerisk_single.png"));
}

}  // namespace
