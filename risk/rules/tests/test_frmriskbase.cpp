// The rule base form against the demo desk's back office through a small editor of type "A":
// direct and review saves, the checks common to all rules, the delete request, the scope
// helpers and pickers, the threshold and switch form bases and the risk-set entry points.
#include "risk/rules/frmriskbase.h"
#include "risk/rules/assettypeframe.h"
#include "risk/rules/framenetvalue.h"
#include "risk/rules/frmriskvaluea.h"
#include "risk/rules/frmriskvaluebase.h"
#include "risk/rules/riskframes.h"
#include "risk/rules/riskrows.h"
#include "risk/rules/riskscope.h"
#include "risk/rules/riskset.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwchecklistbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwlistbox.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/dimensions/tests/riskdeskfixture.h"
#include "testing/plugin.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTableView>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QTableView>

#include <gtest/gtest.h>

#include <optional>

#include <dlfcn.h>

namespace {

using namespace risk;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

// A failed save shows its text, then the debug box over it.
void WhenSaveFails(QString& shown)
{
    // The second handler is armed while the first box is still open, and is given that box so that
    // it answers the one opened over it. Shown is taken by reference and must live until the
    // failing save has returned.
    WhenModal([&shown](QWidget* box) {
        shown = BoxText(box);
        WhenModal([](QWidget* debug) { CloseBox(debug); }, box);
        CloseBox(box);
    });
}

// The least a letter form does: its fields from the controls, the rule row and one parameter.
class TTestEditorA : public TfrmRiskBase {
public:
    // Becomes the value of the one parameter row. Tests change it to recognise their own row, or
    // empty it to make the insert fail.
    QString ParamValue = QStringLiteral("600000SS");
    // The inherited part runs first; the lines after it then set the fields that a letter form has
    // to supply. Later steps build their statements from RuleValues, so a field missed here would
    // not reach the stored row.
    void CollectValues() override
    {
        TfrmRiskBase::CollectValues();
        RuleValues.c_risk_type = QStringLiteral("A");
        RuleValues.c_subtype = QStringLiteral("1");
        // Accounts that came with a loaded rule are kept; a rule without them falls back to -1,
        // the entry for all accounts.
        if (RuleValues.vc_fund_ids.isEmpty())
            RuleValues.vc_fund_ids = QStringLiteral("-1");
        RuleValues.c_layer = QStringLiteral("1");
        RuleValues.c_valve_type = QStringLiteral("1");
        RuleValues.c_control_type = QStringLiteral("1");
        RuleValues.l_level = QString::number(tbPriority->value());
        GetEffectRange(RuleValues.vc_effect_range);
        RuleValues.c_compare_direction = cboCompDir->GetValue();
        // A fixed threshold and operation, so tests of the base form need no threshold controls.
        RuleValues.en_valve1 = QStringLiteral("1000");
        RuleValues.c_valve1_operation = QStringLiteral("1");
        // The switch is stored as "1" when in use and "2" when off.
        RuleValues.c_switch = chbInUse->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
        RuleValues.l_modify_operator = QStringLiteral("4");
        RuleValues.vc_summary = edtSummary->text();
        RuleValues.c_message_hint = QStringLiteral("2");
        if (RuleValues.l_company_no.isEmpty())
            RuleValues.l_company_no = QStringLiteral("1");
    }
    // Composes the text and hands it back through Out; the base form's save sends it, as a live
    // row or rewritten for a review request.
    void SaveRule(QString& Out) override { Out = FormatRuleInsert(); }
    void SaveRuleParams(QString& Out) override
    {
        // One row of type "B", the type of a single security, with ParamValue as its value.
        FormatParamInsert(RuleValues.l_serial_no, QStringLiteral("B"), ParamValue, QStringLiteral("0"), QString(), Out);
    }
    void LoadFromValues(const QStringList& Values) override
    {
        TfrmRiskBase::LoadFromValues(Values);
        edtSummary->setText(RuleValue(Values, QStringLiteral("vc_summary")));
        // The range is a text of digits in which "1" stands for the trade box and "4" for the
        // static one, so "14" ticks both.
        chbRangeT->setChecked(RuleValue(Values, QStringLiteral("vc_effect_range")).contains(QLatin1Char('1')));
        chbRangeG->setChecked(RuleValue(Values, QStringLiteral("vc_effect_range")).contains(QLatin1Char('4')));
        cboCompDir->SetValue(RuleValue(Values, QStringLiteral("c_compare_direction")));
    }
};

// The least a threshold form of type "A" adds: its own columns, thresholds typed in 10,000s.
class TTestValueForm : public TfrmRiskValueBase {
public:
    void CollectValues() override
    {
        TfrmRiskValueBase::CollectValues();
        TRuleValues& v = RuleValues;
        v.c_risk_type = QStringLiteral("A");
        v.c_subtype = QStringLiteral("1");
        v.vc_fund_ids = QStringLiteral("-1");
        v.c_layer = QStringLiteral("1");
        v.c_valve_type = QStringLiteral("1");
        v.c_control_type = QStringLiteral("1");
        v.c_fund_collect = QStringLiteral("0");
        // Kind 2 turns 5 in the box into 50000 in the column. Value and operation are written
        // together, so an empty box leaves no operation behind.
        FormatThreshold(2, edtValue1, cboOperate1, v.en_valve1, v.c_valve1_operation);
        FormatThreshold(2, edtValue2, cboOperate2, v.en_valve2, v.c_valve2_operation);
        FormatThreshold(2, edtValue3, cboOperate3, v.en_valve3, v.c_valve3_operation);
    }
};

// The counterpart without thresholds: the inherited form supplies the operation, and this class
// adds just the columns that name type "I" and its scope.
class TTestSwitchForm : public TfrmRiskNoValueBase {
public:
    void CollectValues() override
    {
        TfrmRiskNoValueBase::CollectValues();
        TRuleValues& v = RuleValues;
        v.c_risk_type = QStringLiteral("I");
        v.c_subtype = QStringLiteral("1");
        v.vc_fund_ids = QStringLiteral("-1");
        v.c_layer = QStringLiteral("1");
        v.c_valve_type = QStringLiteral("4");
        v.c_control_type = QStringLiteral("1");
        v.c_fund_collect = QStringLiteral("0");
    }
};

class RiskBaseDesk : public RiskDeskTest {
protected:
    void SetUp() override
    {
        // Joined as operator 4. The tables named here are those the client loads; a test needing
        // others, such as the securities, refreshes them itself.
        JoinAs(QStringLiteral("4"), QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,topmenurights"));
        skin_.emplace();
    }
    void TearDown() override
    {
        // The skin goes before the base fixture takes down what the client was joined to.
        skin_.reset();
        RiskDeskTest::TearDown();
    }
    // Runs through the client's gate, with the rights of the bound operator, and returns the
    // number of rows changed. Statements sent to bo_.office().database() go to the database
    // directly and skip those checks.
    static int Exec(const QString& sql)
    {
        TKWQuery q;
        q.SetSQLText(sql);
        return q.ExecSQL();
    }
    // First column of the first row, or an empty text when there is no row. Like other client
    // reads it goes through the company fence, so rows of another company are not seen.
    static QString Value(const QString& sql)
    {
        TKWQuery q;
        q.SetSQLText(sql);
        q.Open();
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    }
    // A live rule as "column=value" lines, the form in which InitRule takes a stored rule.
    // Thresholds come as stored and are not converted to the units they are typed in.
    static QStringList LiveRule(int serial)
    {
        TKWQuery q;
        q.SetSQLText(QStringLiteral("select * from triskcontrol where l_serial_no = %1").arg(serial));
        q.Open();
        QStringList values;
        for (int i = 0; i < q.FieldCount(); ++i)
            values << q.Fields(i).FieldName() + QLatin1Char('=') + q.Fields(i).AsString();
        return values;
    }
    // An editor of the demo type "A" ready for use, new or on a rule; the company's rule review
    // (30401) as the editor takes it, since the gate lets nobody write live rules under a review.
    template <typename Form = TTestEditorA>
    std::unique_ptr<Form> Editor(const QStringList& values, bool isNew, const QString& mode = "0", bool review = false,
                                 bool fromTemplate = false)
    {
        // Set in the database alone, which is what the gate looks at. The client's copy is not
        // refreshed here, so the editor is told separately through FNeedCheck.
        bo_.office().database().exec(
            QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 30401").arg(review ? 1 : 0));
        auto e = std::make_unique<Form>();
        e->FormCreate();
        // The definition has to be in place before InitRule, which uses it to decide on the
        // directions offered and on the union page.
        e->RiskDefine.c_risk_type = QStringLiteral("A");
        e->RiskDefine.c_union = QStringLiteral("1");
        e->FNeedCheck = review;
        e->InitRule(values, isNew, false, mode, false, fromTemplate);
        e->chbRangeT->setChecked(true);  // the static-only question is a check of its own
        // A new rule starts with the summary, range and direction that the common checks ask for,
        // so a test can save at once or take away just the part it is about.
        if (isNew) {
            e->edtSummary->setText(QStringLiteral("新规则"));
            e->chbRangeT->setChecked(true);
            e->cboCompDir->setCurrentIndex(0);
        }
        return e;
    }
    std::optional<ProbeSkin> skin_;
};

// Four saves through the same button. A direct save changes the live tables and files no request;
// a save under review files a request with copies and leaves the live rows alone.
TEST_F(RiskBaseDesk, SavesWriteLiveRowsOrAReviewRequest)
{
    struct Case {
        const char* what;
        bool isNew;
        bool review;
    };
    const Case cases[] = {
        {"new, direct", true, false},
        {"modify, direct", false, false},
        {"new, for review", true, true},
        {"modify, for review", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted anew in each round, because the rounds share one back office and the earlier
        // ones have added rows.
        const int liveBefore = Value(QStringLiteral("select count(*) from triskcontrol")).toInt();
        const int checksBefore = Value(QStringLiteral("select count(*) from tcheck")).toInt();
        auto e = Editor(c.isNew ? QStringList() : LiveRule(1), c.isNew, QStringLiteral("0"), c.review);
        // Direct and review rounds use different securities. Finding 600016SS in the live
        // parameters would therefore mean that a review save had leaked into them.
        const QString param = c.review ? QStringLiteral("600016SS") : QStringLiteral("600036SS");
        e->ParamValue = param;
        e->btnOkClick();
        ASSERT_EQ(e->result(), mrOk);
        const QString n = QString::number(e->FSerialNo);
        // The demo rules end at number 13, so a new rule must lie above it, while a changed rule
        // keeps its own number 1.
        if (c.isNew)
            EXPECT_GT(e->FSerialNo, 13);
        else
            EXPECT_EQ(e->FSerialNo, 1);
        if (!c.review) {
            EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrol")).toInt(), liveBefore + (c.isNew ? 1 : 0));
            EXPECT_EQ(Value(QStringLiteral("select vc_param_value from triskcontrolparam where l_serial_no = ") + n), param);
            EXPECT_EQ(Value(QStringLiteral("select count(*) from tcheck")).toInt(), checksBefore);
            continue;
        }
        EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrol")).toInt(), liveBefore);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrolparam where vc_param_value = '600016SS'")),
                  QStringLiteral("0"));
        // The two flags are read as one text. The first is 1 for an addition and 3 for a change,
        // the second is 1 while waiting, hence "11" and "31".
        EXPECT_EQ(Value(QStringLiteral("select c_input_flag || c_check_flag from tcheck where l_input_no = ") + e->FInputNo),
                  c.isNew ? QStringLiteral("11") : QStringLiteral("31"));
        // The copy carries the number of the rule it is for, also for a new rule that has no live
        // row yet.
        EXPECT_EQ(Value(QStringLiteral("select l_serial_no from tcheckriskcontrol where l_input_no = ") + e->FInputNo), n);
        EXPECT_EQ(
            Value(QStringLiteral("select vc_param_value from tcheckriskcontrolparam where l_input_no = ") + e->FInputNo),
            param);
    }
}

// Two stations numbering new rules at once, and a station of another company, whose rules the
// read fence hides: none draws a number another drew, nor one any company's rule or waiting
// review copy holds.
TEST_F(RiskBaseDesk, NewRulesTakeNumbersNoStationOrCompanyHolds)
{
    // Asks the database directly, past the company fence, for the highest number in either the
    // live rules or the review copies. This is the bound that a newly drawn number must exceed.
    const auto largest = [this] {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select max((select max(l_serial_no) from triskcontrol), "
                                   "(select max(l_serial_no) from tcheckriskcontrol))"))
            .toInt();
    };
    auto first = Editor({}, true);
    auto second = Editor({}, true);
    // Nothing is saved between the two draws, so a number computed from the stored rows alone
    // would come out the same for both editors.
    ASSERT_TRUE(first->AllocateSerialNo());
    ASSERT_TRUE(second->AllocateSerialNo());
    EXPECT_NE(first->FSerialNo, second->FSerialNo) << "two editors open at once";

    // The first goes for review: its number is held by a waiting copy only.
    auto pending = Editor({}, true, QStringLiteral("0"), true);
    // Filed under review, this rule exists as a copy only. A draw that looked just at the live
    // table could hand its number out again.
    pending->btnOkClick();
    ASSERT_EQ(pending->result(), mrOk);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tcheckriskcontrol where l_serial_no = %1").arg(pending->FSerialNo)),
              QStringLiteral("1"));

    // 赵磊 of the second company reads only his company's rules.
    bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), 16);
    // Checks the premise: operator 16 sees fewer rules than the table holds, so the largest number
    // visible to him need not be the largest in use.
    EXPECT_LT(Value(QStringLiteral("select count(*) from triskcontrol")).toInt(),
              bo_.office().database().scalar(QStringLiteral("select count(*) from triskcontrol")).toInt());
    const int top = largest();
    ASSERT_TRUE(second->AllocateSerialNo());
    // Strictly above the bound taken from the unfenced tables, though the drawing station cannot
    // read the rows behind it.
    EXPECT_GT(second->FSerialNo, top) << "the other company's station";
    bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), 4);

    // A direct save goes on from there and writes its own row.
    bo_.office().database().exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 30401"));
    // Review is off again by now; the pending editor had switched it on, and the gate would refuse
    // a live write under it.
    first->btnOkClick();
    ASSERT_EQ(first->result(), mrOk);
    // Its earlier draw was made before the second editor's last one. The number is higher now
    // because saving draws again instead of using the old number, which may be out of date.
    EXPECT_GT(first->FSerialNo, second->FSerialNo);
    EXPECT_EQ(Value(QStringLiteral("select vc_summary from triskcontrol where l_serial_no = %1").arg(first->FSerialNo)),
              QStringLiteral("新规则"));
}

// Rule 13 is saved with one exclusive partner (type 1) and its existing union partner (type 2). In
// both, 13 is the larger number and stands second, whichever rule was open in the editor.
TEST_F(RiskBaseDesk, RelationsAreSavedSmallerNumberFirstAndCopiedWithFlagZero)
{
    // The review copy first: the live relations stay as the demo desk has them.
    for (const bool review : {true, false}) {
        SCOPED_TRACE(review ? "review" : "direct");
        auto e = Editor(LiveRule(13), false, QStringLiteral("0"), review);
        ASSERT_EQ(e->ListBoxUnion->count(), 1);  // the demo pair 11-13
        e->ListBoxRelation->addItem(QStringLiteral("2|禁止投资万科A"));
        // Rule 2 has priority 6, and an exclusive partner of equal priority is refused, so the
        // edited rule is moved to 3 before saving.
        e->tbPriority->setValue(3);
        e->btnOkClick();
        ASSERT_EQ(e->result(), mrOk);
        const QString table = review ? QStringLiteral("tcheckriskrelation") : QStringLiteral("triskrelation");
        // The direct case reads the whole relation table: exactly these two rows must exist, so
        // the old pair was replaced and not added to.
        const QString where = review ? QStringLiteral(" where l_input_no = ") + e->FInputNo : QString();
        TKWQuery q;
        // Sorted by the third column and then the first, so the exclusive pair comes first and the
        // order does not depend on how rows were inserted.
        q.SetSQLText(QStringLiteral("select l_risk_no1, l_risk_no2, c_relation_type%1 from %2%3 order by 3, 1")
                         .arg(review ? QStringLiteral(", c_input_flag") : QString(), table, where));
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QString row = q.Fields(0).AsString() + '-' + q.Fields(1).AsString() + ':' + q.Fields(2).AsString();
            if (review)
                row += '/' + q.Fields(3).AsString();
            rows << row;
        }
        // The review rows carry an extra flag, 0 for relations that come with a saved rule; a
        // delete request writes 2 there instead.
        if (review)
            EXPECT_EQ(rows, QStringList({"2-13:1/0", "11-13:2/0"}));
        else
            EXPECT_EQ(rows, QStringList({"2-13:1", "11-13:2"}));
    }
}

TEST_F(RiskBaseDesk, AWaitingRequestIsWithdrawnOnlyWhenItIsTheOnlyOne)
{
    // The demo desk holds one waiting change of rule 11 (request 1).
    {
        // Saving a new request for rule 11 sets the single waiting one to state 4, withdrawn,
        // within the same save.
        auto e = Editor(LiveRule(11), false, QStringLiteral("0"), true);
        e->btnOkClick();
        ASSERT_EQ(e->result(), mrOk);
        EXPECT_EQ(Value(QStringLiteral("select c_check_flag from tcheck where l_input_no = 1")), QStringLiteral("4"));
        EXPECT_EQ(Value(QStringLiteral("select c_input_flag from tcheck where l_input_no = ") + e->FInputNo),
                  QStringLiteral("3"));
    }
    // Now two wait: the new request and a second one written beside it.
    bo_.exec(QStringLiteral("insert into tcheck (l_input_no, c_input_flag, c_check_flag, l_input_operator) values "
                            "(90, '3', '1', %1)")
                 .arg(testing_support::host::State().operatorNo));
    // The second request needs its rule copy too, since requests are matched to a rule through the
    // number in the copy.
    Exec(QStringLiteral("insert into tcheckriskcontrol (l_input_no, l_serial_no, c_risk_type, vc_summary, l_company_no) "
                        "values (90, 11, 'A', 'x', 1)"));
    auto e = Editor(LiveRule(11), false, QStringLiteral("0"), true);
    e->btnOkClick();
    ASSERT_EQ(e->result(), mrOk);
    // Three wait: the request of the first block, number 90, and the one just saved. With two
    // already waiting the save withdrew neither.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tcheck where c_check_flag = '1' and l_input_no in (select "
                                   "l_input_no from tcheckriskcontrol where l_serial_no = 11)")),
              QStringLiteral("3"));
}

TEST_F(RiskBaseDesk, AReopenedAdditionAndATemplateSaveAsAdditions)
{
    // A waiting addition opened again (mode text "1") stays an addition.
    auto reopened = Editor(LiveRule(1), false, QStringLiteral("1"), true);
    // The editor was opened on a stored rule, yet the mode text decides the flag: without it this
    // save would be filed as a change, flag 3.
    reopened->btnOkClick();
    ASSERT_EQ(reopened->result(), mrOk);
    EXPECT_EQ(Value(QStringLiteral("select c_input_flag from tcheck where l_input_no = ") + reopened->FInputNo),
              QStringLiteral("1"));

    // A template is saved under a new number, its own rows untouched.
    const QString before = Value(QStringLiteral("select vc_summary from triskcontrol where l_serial_no = 3"));
    // Opened on rule 3's values with the template mark set, which makes the save draw a new number
    // instead of writing back to rule 3.
    auto fromTemplate = Editor(LiveRule(3), false, QStringLiteral("0"), false, true);
    fromTemplate->edtSummary->setText(QStringLiteral("模板生成"));
    fromTemplate->btnOkClick();
    ASSERT_EQ(fromTemplate->result(), mrOk);
    EXPECT_GT(fromTemplate->FSerialNo, 13);
    // The template's own summary is compared with the one read before the save, so an update in
    // place would be noticed.
    EXPECT_EQ(Value(QStringLiteral("select vc_summary from triskcontrol where l_serial_no = 3")), before);
    EXPECT_EQ(
        Value(QStringLiteral("select vc_summary from triskcontrol where l_serial_no = %1").arg(fromTemplate->FSerialNo)),
        QStringLiteral("模板生成"));
}

// The rule row and its parameters are sent as one block. The edited summary is valid by itself, so
// finding the old one afterwards shows that the row was undone together with the failing
// parameter.
TEST_F(RiskBaseDesk, AFailingStatementRollsBackAndTheFormStaysOpen)
{
    const QString before = Value(QStringLiteral("select vc_summary from triskcontrol where l_serial_no = 1"));
    auto e = Editor(LiveRule(1), false);
    e->edtSummary->setText(QStringLiteral("改了"));
    e->ParamValue = QString();  // vc_param_value is required: the parameter insert fails
    e->show();
    QString shown;
    // Armed before the click, because the error box and the debug box over it open while
    // btnOkClick is still running.
    WhenSaveFails(shown);
    e->btnOkClick();
    // Carriage returns are taken out so that the comparison holds for either style of line end.
    shown.remove(QLatin1Char('\r'));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("保存风险设置失败\nError Message : "))) << shown.toStdString();
    EXPECT_NE(e->result(), mrOk);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(Value(QStringLiteral("select vc_summary from triskcontrol where l_serial_no = 1")), before);
    // The rule still has its one parameter row, so whatever the block did to the parameters before
    // it failed was undone as well.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrolparam where l_serial_no = 1")), QStringLiteral("1"));
}

TEST_F(RiskBaseDesk, FailedRelationLoadingShowsTheErrorAndDisablesOk)
{
    auto e = Editor(QStringList(), true);
    // A past day sends the relation query to the history tables; the gate is then made to fail it.
    e->FHistoryDate = 20200101;
    bo_.office().failService(QStringLiteral("EXECSQL"), 1, QStringLiteral("ORA-00942: table or view does not exist"));
    QString shown;
    WhenModal([&](QWidget* box) {
        shown = BoxText(box);
        CloseBox(box);
    });
    e->LoadRelations(1, false);
    bo_.office().clearServiceOverrides(QStringLiteral("EXECSQL"));
    EXPECT_TRUE(shown.contains(QStringLiteral("读取风控关系失败"))) << shown.toStdString();
    // Relations are saved from the two lists. With the lists not loaded, a save could store them
    // as empty, so OK is switched off.
    EXPECT_FALSE(e->btnOk->isEnabled());
}

// Starts from an editor that would pass and spoils one thing per case. The cases with a message
// also fix what a refusal or an unanswered question returns.
TEST_F(RiskBaseDesk, CommonChecks)
{
    struct Case {
        const char* what;
        std::function<void(TTestEditorA&)> arrange;
        const char* message;  // nullptr: passes without a box
        bool answerYes = false;
        bool passes = false;
    };
    // 1500 such characters make 3000 bytes, the longest remark accepted; one "x" more makes 3001
    // and is refused, although that is just 1501 characters.
    const QString bytes3000(1500, QChar(0x4E2D));  // 中: two GBK bytes each
    const Case cases[] = {
        {"empty direction", [](TTestEditorA& e) { e.cboCompDir->setCurrentIndex(-1); }, "请选择【比较方向】!"},
        {"no range", [](TTestEditorA& e) { e.chbRangeT->setChecked(false); }, "请选择【作用范围】!"},
        {"blank summary", [](TTestEditorA& e) { e.edtSummary->setText(QStringLiteral("   ")); }, "请输入【风控说明】!"},
        {"same-priority partner",
         [](TTestEditorA& e) {
             // Two partners are offered but the message names 11 alone: it has the priority 8 set
             // here, while rule 2 has 6.
             e.ListBoxRelation->addItem(QStringLiteral("11|x"));
             e.ListBoxRelation->addItem(QStringLiteral("2|y"));
             e.tbPriority->setValue(8);  // rules 11 and 12 are of priority 8, rule 2 of 6
         },
         "以下风控的优先级与当前风控同级，不允许设置互斥!\n11"},
        {"other-priority partner",
         [](TTestEditorA& e) {
             e.ListBoxRelation->addItem(QStringLiteral("2|y"));
             e.tbPriority->setValue(8);
         },
         nullptr, false, true},
        {"remark of 3000 bytes", [&](TTestEditorA& e) { e.mmMemo->setPlainText(bytes3000); }, nullptr, false, true},
        {"remark of 3001 bytes", [&](TTestEditorA& e) { e.mmMemo->setPlainText(bytes3000 + QLatin1Char('x')); },
         "【备注】最多只支持3000个字符!"},
        {"static only, answered no",
         [](TTestEditorA& e) {
             e.chbRangeT->setChecked(false);
             e.chbRangeG->setChecked(true);
         },
         "作用范围没有选择[交易]或[指令],是否继续?"},
        {"static only, answered yes",
         [](TTestEditorA& e) {
             e.chbRangeT->setChecked(false);
             e.chbRangeG->setChecked(true);
         },
         "作用范围没有选择[交易]或[指令],是否继续?", true, true},
        {"static only in trade mode",
         [](TTestEditorA& e) {
             // In this company mode the instruction box is hidden, and the question must then
             // speak of [交易] alone.
             e.FCompanyMode = QStringLiteral("2");
             e.chbRangeI->hide();
             e.chbRangeT->setChecked(false);
             e.chbRangeG->setChecked(true);
         },
         "作用范围没有选择[交易],是否继续?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = Editor(QStringList(), true);
        c.arrange(*e);
        QString shown;
        // A handler is armed only where a box is expected. The passing cases run without one, as
        // no box should open there.
        if (c.message)
            WhenModal([&](QWidget* box) {
                shown = BoxText(box);
                if (c.answerYes) {
                    // Ending the box with mrOk is the answer yes; closing it below counts as no,
                    // and the check then returns false.
                    qobject_cast<QDialog*>(box)->done(mrOk);
                    return;
                }
                box->close();
            });
        EXPECT_EQ(e->CheckCommonValues(), c.passes);
        if (c.message) {
            shown.remove(QLatin1Char('\r'));
            EXPECT_TRUE(shown.contains(QString::fromUtf8(c.message))) << shown.toStdString();
        }
    }
}

// The definition's direction code filters the combo by key: "1" keeps 2, 4 and 6, "2" keeps 3, 5
// and 6, and "3" keeps both sets together. "0" keeps the items but hides the combo, and an unknown
// code changes nothing.
TEST_F(RiskBaseDesk, ControlDirectionsKeepTheirItemsAndTheUnionPageFollowsTheType)
{
    struct Case {
        const char* directions;
        QStringList kept;
        bool hidden;
    };
    const QStringList six = {"1|a", "2|b", "3|c", "4|d", "5|e", "6|f"};
    const Case cases[] = {
        {"0", six, true},
        {"1", {"2|b", "4|d", "6|f"}, false},
        {"2", {"3|c", "5|e", "6|f"}, false},
        {"3", {"2|b", "3|c", "4|d", "5|e", "6|f"}, false},
        {"x", six, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directions);
        // Built by hand and not through Editor, since the items and the definition have to be in
        // place before the single InitRule call that filters them.
        TTestEditorA e;
        e.FormCreate();
        e.cboCompDir->clear();
        e.cboCompDir->addItems(six);
        e.RiskDefine.vc_control_directions = QString::fromLatin1(c.directions);
        e.RiskDefine.c_union = QStringLiteral("0");
        e.InitRule({}, true, false, QStringLiteral("0"), false, false);
        QStringList items;
        for (int i = 0; i < e.cboCompDir->count(); ++i)
            items << e.cboCompDir->itemText(i);
        EXPECT_EQ(items, c.kept);
        // The form is not shown, so isVisible would be false in any case; isHidden tells whether
        // the combo itself was hidden.
        EXPECT_EQ(e.cboCompDir->isHidden(), c.hidden);
        // With c_union "0" the union page is taken away whatever the directions say.
        EXPECT_FALSE(e.pgcMain->isTabVisible(e.pgcMain->indexOf(e.tsUnion)));
    }
}

TEST_F(RiskBaseDesk, FormCreateReadsTheAccountTypesInUseAndTheDirections)
{
    TTestEditorA e;
    e.FormCreate();
    // Just the one type that the demo accounts have is listed, not the whole dictionary of account
    // types.
    EXPECT_EQ(e.FAccountTypes, QStringList({"1|开放式基金"}));
    EXPECT_EQ(e.cboCompDir->count(), 4);
    EXPECT_EQ(e.cboCompDir->itemText(0), QStringLiteral("1|大于"));
    EXPECT_EQ(e.FNetValueFrame->ParamType, QChar(78));
    EXPECT_EQ(e.FGroupLayerOn, QStringLiteral("1"));  // the demo company's account-group switch
}

// A delete is a request and not a deletion: the rule, its parameters and its relations are copied
// under a new request number, and the live rule stays until the request is passed.
TEST_F(RiskBaseDesk, ADeleteRequestCopiesTheRuleAndWithdrawsTheWaitingOneInItsBlock)
{
    TTestEditorA e;
    e.FormCreate();
    ASSERT_TRUE(e.SubmitDelete(QStringLiteral("11"), QString()));
    // Request 1 was the only waiting one for rule 11, so it is withdrawn along with the new
    // filing.
    EXPECT_EQ(Value(QStringLiteral("select c_check_flag from tcheck where l_input_no = 1")), QStringLiteral("4"));
    // Input flag 2 marks a deletion, check flag 1 that it waits, read together as "21".
    EXPECT_EQ(Value(QStringLiteral("select c_input_flag || c_check_flag from tcheck where l_input_no = ") + e.FInputNo),
              QStringLiteral("21"));
    EXPECT_EQ(Value(QStringLiteral("select l_date = (select max(l_modify_date) from triskcontrol) or l_date > 0 from "
                                   "tcheckriskcontrol where l_input_no = ") +
                    e.FInputNo),
              QStringLiteral("1"));
    // Its security and its position types.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tcheckriskcontrolparam where l_input_no = ") + e.FInputNo),
              QStringLiteral("2"));
    // The copied relation carries the deletion flag 2 as well, unlike the 0 written when a rule is
    // saved.
    EXPECT_EQ(Value(QStringLiteral("select c_input_flag from tcheckriskrelation where l_input_no = ") + e.FInputNo),
              QStringLiteral("2"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrol where l_serial_no = 11")), QStringLiteral("1"));

    // A block that fails leaves the older request waiting.
    Exec(QStringLiteral("update tcheck set c_check_flag = '1' where l_input_no = 1"));
    // Puts the start back: request 1 waits again and the new one does not. A second delete would
    // thus have exactly one request to withdraw.
    Exec(QStringLiteral("update tcheck set c_check_flag = '4' where l_input_no = ") + e.FInputNo);
    TTestEditorA failing;
    failing.FormCreate();
    bo_.office().failService(QStringLiteral("EXECSQL"), 1, QStringLiteral("ORA-00054: resource busy"));
    // Emptied so that a number left from elsewhere cannot stand in for the one that fails to be
    // drawn.
    failing.FInputNo.clear();
    // The number comes before the block: with the gate failing there is none and nothing is sent.
    EXPECT_FALSE(failing.SubmitDelete(QStringLiteral("11"), QString()));
    bo_.office().clearServiceOverrides(QStringLiteral("EXECSQL"));
    EXPECT_EQ(Value(QStringLiteral("select c_check_flag from tcheck where l_input_no = 1")), QStringLiteral("1"));
}

// Turns a rule's scope into a list of accounts. Explicit accounts come back as they are, -1 is
// expanded from the account table, and a layer with ids is looked up.
TEST_F(RiskBaseDesk, ResolveLayerFunds)
{
    struct Case {
        const char* layer;
        const char* funds;
        const char* layerIds;
        bool gateDown;  // a query would fail
        const char* result;
    };
    const Case cases[] = {
        {"", "1", "", true, ""},
        {"1", "3,5", "", true, "3,5"},
        {"2", "2", "", true, "2"},
        {"4", "", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        // With the gate failing, these cases can succeed only if no query is made. That shows
        // explicit or empty scopes are answered without asking the back office.
        if (c.gateDown)
            bo_.office().failService(QStringLiteral("EXECSQL"), 1, QStringLiteral("gate down"));
        EXPECT_EQ(
            ResolveLayerFunds(QString::fromLatin1(c.layer), QString::fromLatin1(c.funds), QString::fromLatin1(c.layerIds)),
            QString::fromLatin1(c.result));
        bo_.office().clearServiceOverrides(QStringLiteral("EXECSQL"));
    }
    // The expected text is built in the database: accounts of status 1, in ascending order, joined
    // by commas.
    const QString all = Value(QStringLiteral("select group_concat(l_fund_id) from (select l_fund_id from tfundinfo where "
                                             "c_fund_status = '1' order by l_fund_id)"));
    EXPECT_EQ(ResolveLayerFunds(QStringLiteral("1"), QStringLiteral("-1"), QString()), all);
    EXPECT_FALSE(ResolveLayerFunds(QStringLiteral("7"), QString(), QStringLiteral("1")).isEmpty());
    bo_.office().failService(QStringLiteral("EXECSQL"), 1, QStringLiteral("gate down"));
    // A failed lookup has to raise an error. An empty list would read as a scope without accounts
    // and hide the failure.
    EXPECT_THROW(ResolveLayerFunds(QStringLiteral("1"), QStringLiteral("-1"), QString()), std::exception);
    bo_.office().clearServiceOverrides(QStringLiteral("EXECSQL"));
}

TEST_F(RiskBaseDesk, ShowSelectRiskSetOpensTheRuleInTheEditorOfItsLetter)
{
    // One registration covers three letters, so rules of type A, B and C open in this editor and
    // type Z finds none.
    RegisterRuleEditor(QStringLiteral("ABC"), [] { return std::make_unique<TTestEditorA>(); });
    bo_.exec(QStringLiteral("update triskcontrol set l_modify_operator = 4 where l_serial_no = 1"));
    // Rule 70 names an operator 999 who does not exist; the editor must open all the same.
    bo_.exec(QStringLiteral("insert into triskcontrol (l_serial_no, c_risk_type, vc_summary, l_company_no, "
                            "l_modify_operator) values (70, 'B', '成本', 1, 999)"));
    bo_.exec(QStringLiteral("insert into triskcontrol (l_serial_no, c_risk_type, vc_summary, l_company_no) values (71, "
                            "'Z', '无类型', 1)"));
    const QString yesterday = Value(QStringLiteral("select max(l_date) from thisriskcontrol"));
    // The summary is changed in the history copy alone, so the text seen in the editor tells which
    // table was read.
    bo_.exec(QStringLiteral("update thisriskcontrol set vc_summary = '昨日的规则' where l_serial_no = 1 and l_date = ") +
             yesterday);
    const QString today = Value(QStringLiteral("select sf_init_date from dual"));
    struct Case {
        int serial;
        QString date;
        const char* summary;  // the editor's summary; nullptr: a box instead
        const char* box;
    };
    // Date "0" and today's date both read the live rule and leave the editor's history date at 0.
    // Yesterday reads the history table and sets that date.
    const Case cases[] = {
        {1, QStringLiteral("0"), "浦发银行持仓数量预警", nullptr},
        {1, today, "浦发银行持仓数量预警", nullptr},
        {1, yesterday, "昨日的规则", nullptr},
        {70, QStringLiteral("0"), "成本", nullptr},  // B opens A's editor; its operator is gone
        {71, QStringLiteral("0"), nullptr, "没有对应类型的设置界面!"},
        {999, QStringLiteral("0"), nullptr, "编号为 999 的风险监控设置不存在!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::number(c.serial) + QLatin1Char('@') + c.date).toStdString());
        QString seen;
        // Starts as true, so the later check for a disabled button fails if no editor came up at
        // all.
        bool okEnabled = true;
        QString historyDate;
        // One handler serves both outcomes: the cast tells an editor from a message box, and
        // either one is then closed so that the call can return.
        WhenModal([&](QWidget* w) {
            if (auto* e = dynamic_cast<TTestEditorA*>(w)) {
                seen = e->edtSummary->text();
                okEnabled = e->btnOk->isEnabled();
                historyDate = QString::number(e->FHistoryDate);
            } else {
                seen = BoxText(w);
            }
            CloseBox(w);
        });
        const bool shown = ShowSelectRiskSet(c.serial, c.date);
        EXPECT_EQ(shown, c.summary != nullptr);
        if (c.summary) {
            EXPECT_EQ(seen, QString::fromUtf8(c.summary));
            // The rule is opened for viewing, so OK must be off, for live rules as well as past
            // ones.
            EXPECT_FALSE(okEnabled);
            EXPECT_EQ(historyDate, c.date == yesterday ? yesterday : QStringLiteral("0"));
        } else {
            EXPECT_TRUE(seen.contains(QString::fromUtf8(c.box))) << seen.toStdString();
        }
    }
}

TEST(RiskScope, Helpers)
{
    QStringList items = {"1|a", "2|b", "3|c", "12|d", "|e"};
    // A key stays when it occurs within the allowed text: "12" keeps 1, 2 and also 12. The item
    // with an empty key goes, although an empty text is contained in any other.
    KeepAllowedItems(QStringLiteral("12"), 0, items);
    EXPECT_EQ(items, QStringList({"1|a", "2|b", "12|d"}));
    // An empty allowed text means that nothing is allowed, not that there is no restriction.
    KeepAllowedItems(QString(), 0, items);
    EXPECT_TRUE(items.isEmpty());

    struct Alone {
        const char* text;
        bool notAlone;
    };
    // Whole entries are compared: "10,1" contains the character 0 but no entry "0". "0,0" counts
    // as not alone, because two entries are present even though they are equal.
    for (const Alone& c : {Alone{"0", false}, Alone{"0,1", true}, Alone{"1,0", true}, Alone{"1,2", false},
                           Alone{"0,0", true}, Alone{"10,1", false}})
        EXPECT_EQ(IsNotAlone(QString::fromLatin1(c.text), QStringLiteral("0"), QStringLiteral(",")), c.notAlone) << c.text;

    struct Funds {
        const char* funds;
        const char* refusal;
    };
    // Negative numbers other than -1 are account types and positive ones are accounts. One type
    // may stand alone; two types, or a type beside an account, are refused. In "-10," the closing
    // comma already counts as a second entry.
    const Funds funds[] = {
        {"1,2", ""},
        {"-1", ""},
        {"-3", ""},
        {"-3,-4", "不能同时选择两种不同账户类型!"},
        {"-1,2", "\"公司所有账号\" 选项只能单独使用，不能和其它项一起选择！"},
        {"-10", ""},
        {"-10,", "\"账户类型\" 不能和其它\"具体账户\"一起选择！"},
        {"-3,2", "\"账户类型\" 不能和其它\"具体账户\"一起选择!"},
        {"2,-3", "\"账户类型\" 不能和其它\"具体账户\"一起选择!"},
    };
    for (const Funds& c : funds)
        EXPECT_EQ(FundSelectionRefusal(QString::fromLatin1(c.funds)), QString::fromUtf8(c.refusal)) << c.funds;
    // This text ends in a full-width mark where the one for "-3,2" ends in a plain one. The texts
    // are compared whole, so the difference matters.
    EXPECT_EQ(FundSelectionRefusal(QStringLiteral("-10,5")),
              QStringLiteral("\"账户类型\" 不能和其它\"具体账户\"一起选择！"));

    struct Priority {
        const char* mode;
        const char* funds;
        int priority;
    };
    // Mode "1" gives 8 for named accounts and 7 for all, mode "0" gives 6 for named accounts.
    // Other modes, and mode "1" without accounts, fall to 5.
    for (const Priority& c : {Priority{"1", "3", 8}, Priority{"1", "-1", 7}, Priority{"0", "3", 6}, Priority{"2", "-1", 5},
                              Priority{"x", "3", 5}, Priority{"1", "", 5}})
        EXPECT_EQ(DefaultPriority(QString::fromLatin1(c.mode), QString::fromLatin1(c.funds)), c.priority)
            << c.mode << "/" << c.funds;

    // Six digits, hours first, and within a real day: hour 25 is refused, and so is the four-digit
    // 0930.
    EXPECT_TRUE(IsValidTimeText(QStringLiteral("093000")));
    EXPECT_FALSE(IsValidTimeText(QStringLiteral("250000")));
    EXPECT_FALSE(IsValidTimeText(QStringLiteral("0930")));
}

TEST_F(RiskBaseDesk, SetDefaultPriorityOnlyForNewRules)
{
    auto fresh = Editor(QStringList(), true);
    fresh->SetDefaultPriority(QStringLiteral("1"), QStringLiteral("3"));
    EXPECT_EQ(fresh->tbPriority->value(), 8);
    auto existing = Editor(LiveRule(1), false);
    // Moved to 3 first, so the check below can tell a kept value from the 8 that the call would
    // have set.
    existing->tbPriority->setValue(3);
    existing->SetDefaultPriority(QStringLiteral("1"), QStringLiteral("3"));
    EXPECT_EQ(existing->tbPriority->value(), 3);
}

TEST_F(RiskBaseDesk, ScopePickersFillFromTheBackOffice)
{
    auto e = Editor(QStringList(), true);
    QComboBox layers;
    struct LayerCase {
        const char* layers;
        const char* accountMode;
        const char* groupLayer;
        QStringList items;
    };
    // The account mode can take an allowed layer away: mode "1" drops the unit layer from "12".
    // The group switch adds layer 4 even where the allowed text is just "2".
    const LayerCase cases[] = {
        {"12", "2", "0", {"1|账户|1|1", "2|单元|2|2"}},
        {"12", "1", "0", {"1|账户|1|1"}},
        {"2", "3", "1", {"2|单元|2|2", "4|产品|1|4"}},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.layers);
        e->FAccountMode = QString::fromLatin1(c.accountMode);
        e->FGroupLayerOn = QString::fromLatin1(c.groupLayer);
        e->FillLayerCombo(&layers, QString::fromLatin1(c.layers));
        QStringList items;
        for (int i = 0; i < layers.count(); ++i)
            items << layers.itemText(i);
        EXPECT_EQ(items, c.items);
    }

    // Starts with a leftover entry, which must be gone afterwards: the list is replaced and not
    // appended to.
    QStringList groups{QStringLiteral("stale")};
    e->FillGroupItems(groups, QStringLiteral("4"));
    EXPECT_EQ(groups, QStringList({"1|权益类产品|P001", "2|固收类产品|P002"})) << "ascending although read descending";

    Tkwcheckcombo units;
    // Without accounts there is nothing to ask for; the call returns false and the list stays
    // empty.
    EXPECT_FALSE(e->FillAssetItems(QString(), &units));
    EXPECT_TRUE(units.Items().isEmpty());
    EXPECT_TRUE(e->FillAssetItems(QStringLiteral("2,1"), &units));
    // The accounts were given as 2,1 but the units come sorted by account, and each text starts
    // with the account it belongs to.
    EXPECT_EQ(units.Items(), QStringList({"11|1. 稳健增长-权益单元", "12|1. 稳健增长-固收单元", "21|2. 价值精选-主单元"}));
    EXPECT_FALSE(e->FillAssetItems(QStringLiteral("1 or 1=1"), &units)) << "only numbers reach the statement";
    // Units 31, 21, 11 and 12 belong to accounts 3, 2, 1 and 1; the result is ascending and names
    // account 1 once.
    EXPECT_EQ(GetFundsOfAssets(QStringLiteral("31,21,11,12")), QStringLiteral("1,2,3"));

    QStringList outside;
    e->FillOtherSystemAccounts(outside);
    EXPECT_TRUE(outside.isEmpty()) << "business 25 is not open on the demo desk";
}

TEST_F(RiskBaseDesk, ParameterRowsCheckTheirListItems)
{
    auto e = Editor(LiveRule(1), false);
    e->OpenParamQuery(e->QryParam, QStringLiteral("B"), 0, false);
    TKwCheckListBox list;
    // 600000SS is listed twice on purpose, to show which of two items with the same key gets the
    // tick.
    list.SetItems({QStringLiteral("000002SZ|万科A"), QStringLiteral("600000SS|浦发银行"), QStringLiteral("600000SS|重复")});
    TfrmRiskBase::CheckParamItems(e->QryParam, &list);
    EXPECT_EQ(TfrmRiskBase::GetCheckedKeys(&list), QStringLiteral("600000SS")) << "only the first item of the key";
    TfrmRiskBase::SelectListItem(&list, QStringLiteral("600000SS"));
    EXPECT_EQ(list.currentRow(), 1);
    // A key that is not in the list leaves the current row where it was instead of clearing it.
    TfrmRiskBase::SelectListItem(&list, QStringLiteral("none"));
    EXPECT_EQ(list.currentRow(), 1);

    QComboBox combo;
    // On an empty combo nothing can be chosen, and the index stays at -1 without an error.
    TfrmRiskBase::SelectRiskComboItem(&combo, QStringLiteral("1"));
    EXPECT_EQ(combo.currentIndex(), -1);
    combo.addItems({QStringLiteral("1|上升"), QStringLiteral("2|下降")});
    TfrmRiskBase::SelectRiskComboItem(&combo, QStringLiteral("2"));
    EXPECT_EQ(combo.currentIndex(), 1);
    // As with the list, an unknown key keeps the earlier choice.
    TfrmRiskBase::SelectRiskComboItem(&combo, QStringLiteral("9"));
    EXPECT_EQ(combo.currentIndex(), 1);

    // A history day and a waiting request read their own tables.
    e->OpenParamQuery(e->QryParam, QStringLiteral("B"), 20200630, false);
    EXPECT_TRUE(e->QryParam->SQLText().contains(QStringLiteral("THISRISKCONTROLPARAM WHERE L_DATE = :day")));
    EXPECT_EQ(e->QryParam->ParamByName(QStringLiteral("day")).Value.toInt(), 20200630) << "the day goes bound";
    e->FInputNo = QStringLiteral("1 or 1=1");
    // A request number that is not a number is refused with an error before a statement can be
    // built from it.
    EXPECT_THROW(e->OpenParamQuery(e->QryParam, QStringLiteral("B"), 0, true), KwError);
}

// An entry such as "all" excludes the others. On a mixture the user gets a message, and the text
// is set to a valid one: "-1,3" becomes "3", while the mixed investment types "1,0" become "0".
TEST_F(RiskBaseDesk, ChoicesThatMustStandAlone)
{
    struct Case {
        const char* what;
        const char* text;
        bool investType;
        const char* shown;
        const char* after;
    };
    const Case cases[] = {
        {"all with an account", "-1,3", false, "\"全部账户\" 选项只能单独使用，不能和其它项一起选择!", "3"},
        {"all alone", "-1", false, nullptr, "-1"},
        {"accounts only", "3,5", false, nullptr, "3,5"},
        {"no distinction with a type", "1,0", true, "\"不区分\" 选项只能单独使用，不能和其它投资类型一起选择!", "0"},
        {"no distinction alone", "0", true, nullptr, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tkwcheckcombo combo;
        combo.SetItems({QStringLiteral("-1|全部账户"), QStringLiteral("0|不区分"), QStringLiteral("1|交易"),
                        QStringLiteral("3|账户三"), QStringLiteral("5|账户五")});
        combo.SetHaveSplitChar(1);
        combo.setText(QString::fromUtf8(c.text));
        QString shown;
        // No handler is armed for valid choices, since those must pass without a box and keep
        // their text.
        if (c.shown) {
            WhenModal([&shown](QWidget* box) {
                shown = BoxText(box);
                CloseBox(box);
            });
        }
        if (c.investType)
            TfrmRiskBase::CheckInvestTypeSelection(&combo);
        else
            TfrmRiskBase::CheckAllItemAlone(&combo, QStringLiteral("-1"), QStringLiteral("3"));
        if (c.shown) {
            EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.shown))) << shown.toStdString();
        }
        EXPECT_EQ(combo.text(), QString::fromUtf8(c.after));
    }
}

TEST_F(RiskBaseDesk, FocusOnPageBringsTheControlsPageForward)
{
    auto e = Editor(LiveRule(1), false);
    e->show();
    // Another page is put in front first, so that FocusOnPage has to bring the memo's page forward
    // by itself.
    e->pgcMain->setCurrentWidget(e->sbCondition);
    TfrmRiskBase::FocusOnPage(e->mmMemo);
    EXPECT_EQ(e->pgcMain->currentWidget(), e->tsMemo);
    QWidget loose;
    TfrmRiskBase::FocusOnPage(&loose);  // no page: nothing happens
    EXPECT_EQ(e->pgcMain->currentWidget(), e->tsMemo);
}

// A threshold form's condition rows, few or more than the screen holds, as the letter forms add
// them: the form stays within the screen with its buttons in sight, every row keeps its least
// height, and the page scrolls only when its rows are taller than it; an input far down the page
// is scrolled into view when a refused entry gives it the focus.
TEST_F(RiskBaseDesk, ConditionRowsKeepTheirHeightAndScrollWhenTheScreenIsShort)
{
    struct Case {
        const char* what;
        int rows;
        int designedHeight;  // FMinHeight, as the letter forms set it
        bool scrolls;
    };
    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    // The second case counts 22 pixels a row: a screen 880 high gives 880 * 2 / 22 = 80 rows, far
    // more than fit. Its designed height is 200 above the screen, so the form has to be cut down
    // to it.
    const Case cases[] = {
        {"two rows at the designed height", 2, 420, false},
        {"rows for twice the screen, designed taller than it", screenHeight * 2 / 22, screenHeight + 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = Editor<TTestValueForm>(QStringList(), true);
        // A widget holds one layout and Qt refuses a second, so an existing one is used and a new
        // one made only where there is none.
        auto* page = e->tsCondition->layout() ? static_cast<QVBoxLayout*>(e->tsCondition->layout())
                                              : new QVBoxLayout(e->tsCondition);
        QList<QWidget*> inputs;
        for (int i = 0; i < c.rows; ++i) {
            // Combos and edits alternate, so the least height is checked for both kinds of input.
            QWidget* input = i % 2 ? static_cast<QWidget*>(new TKwEdit) : new TKwComboBox;
            input->setObjectName(QStringLiteral("row%1").arg(i));
            page->addWidget(TfrmRiskValueA::CaptionRow(e->tsCondition, QStringLiteral("条件%1:").arg(i), input));
            inputs << input;
        }
        // AdjustFormHeight works from this height, so it is set before the call, and both come
        // after the rows are in place.
        e->FMinHeight = c.designedHeight;
        e->AdjustFormHeight();
        e->show();
        // Lets the pending layout and show events run; sizes read before that would not be the
        // final ones.
        QCoreApplication::processEvents();

        EXPECT_LE(e->height(), e->screen()->availableGeometry().height());
        for (QPushButton* b : {e->btnOk, e->btnCancel}) {
            // The button's place is translated to the form's own coordinates, since its position
            // is relative to whatever panel holds it.
            const QRect place(b->mapTo(e.get(), QPoint()), b->size());
            EXPECT_TRUE(b->isVisible() && e->rect().contains(place)) << b->objectName().toStdString();
        }
        EXPECT_EQ(e->sbCondition->verticalScrollBar()->isVisible(), c.scrolls);
        for (QWidget* w : inputs)
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();

        QWidget* last = inputs.last();
        // Starts from the memo page, so FocusOnPage must switch the page and scroll as well to
        // bring the last row into view.
        e->pgcMain->setCurrentWidget(e->tsMemo);
        TfrmRiskBase::FocusOnPage(last);
        QCoreApplication::processEvents();
        ASSERT_EQ(e->pgcMain->currentWidget(), e->sbCondition);
        // Measured against the viewport, the part of the page on screen; the scrolled page itself
        // contains the row wherever it is.
        const QRect shown(last->mapTo(e->sbCondition->viewport(), QPoint()), last->size());
        EXPECT_TRUE(e->sbCondition->viewport()->rect().contains(shown));
        e->close();
    }
}

// The second and third thresholds are optional but must come in order. Given values must rise or
// fall strictly with the direction, and their operations may not get milder from one to the next.
TEST_F(RiskBaseDesk, ThresholdChecks)
{
    struct Case {
        const char* what;
        const char* values[3];
        const char* operations[3];
        const char* direction;
        const char* refusal;
    };
    // An equal third value is refused, as 20 is not above 20. Operation 5 after 1 is refused as
    // milder although its number is larger: severity goes by rank and not by the code itself.
    const Case cases[] = {
        {"rising thresholds upward", {"10", "20", "30"}, {"1", "1", "1"}, "1", ""},
        {"falling thresholds upward",
         {"20", "10", ""},
         {"1", "1", "1"},
         "1",
         "根据设定的比较方向,【阀值二】的值必须大于【阀值一】的值"},
        {"falling thresholds downward", {"20", "10", ""}, {"1", "1", "1"}, "2", ""},
        {"the third not above the second",
         {"10", "20", "20"},
         {"1", "1", "1"},
         "3",
         "根据设定的比较方向,【阀值三】的值必须大于【阀值二】的值"},
        {"a more severe second", {"10", "20", ""}, {"1", "2", "1"}, "1", ""},
        {"nothing after a ban",
         {"10", "20", ""},
         {"2", "1", "1"},
         "1",
         "【阀值一】的触警操作已经设置为 “禁止”，【阀值二】与【阀值三】将不能设置其它触警操作"},
        {"a milder second",
         {"10", "20", ""},
         {"1", "5", "1"},
         "1",
         "【阀值二】的触警操作级别不能低于【阀值一】的触警操作级别"},
        {"two approvals", {"10", "20", ""}, {"3", "3", "1"}, "1", "只能设置一个触警操作级别为【申请指令审批】的阀值!"},
        {"a third without a second", {"10", "", "30"}, {"1", "1", "1"}, "1", "请输入【阀值二】!"},
        {"no first", {"", "", ""}, {"1", "1", "1"}, "1", "请输入【阀值一】!"},
        {"no first operation", {"10", "", ""}, {"", "1", "1"}, "1", "请选择阀值一告警时对应的操作!"},
        {"no second operation", {"10", "20", ""}, {"1", "", "1"}, "1", "请选择阀值二告警时对应的操作!"},
        {"no direction, no order", {"20", "10", ""}, {"1", "1", "1"}, "", ""},
    };
    // One editor serves the whole table, so a case has to set the three values, the three
    // operations and the direction, or it would inherit those of the case before.
    auto e = Editor<TTestValueForm>({QStringLiteral("C_VALVE_TYPE=2")}, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TKwEdit* edits[] = {e->edtValue1, e->edtValue2, e->edtValue3};
        TKwComboBox* combos[] = {e->cboOperate1, e->cboOperate2, e->cboOperate3};
        for (int i = 0; i < 3; ++i) {
            edits[i]->setText(QString::fromUtf8(c.values[i]));
            combos[i]->SetValue(QString::fromUtf8(c.operations[i]));
        }
        e->cboCompDir->SetValue(QString::fromUtf8(c.direction));
        QString shown;
        // An empty refusal text marks a case that must pass, and then no box handler is armed.
        const bool refused = *c.refusal != 0;
        if (refused) {
            WhenModal([&shown](QWidget* box) {
                shown = BoxText(box);
                CloseBox(box);
            });
        }
        EXPECT_EQ(e->CheckRuleValues(), !refused);
        if (refused) {
            EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.refusal))) << shown.toStdString();
        }
    }
}

TEST_F(RiskBaseDesk, ThresholdsAreStoredInTheirUnits)
{
    struct Case {
        int kind;
        const char* typed;
        const char* value;
        const char* operation;
    };
    // Kind 2 multiplies by 10,000, so 0.123456 becomes 1234.56; kind 3 divides by 100, so 15
    // becomes 0.15; kind 1 stays as typed. An empty entry and -1 both mean no threshold and give
    // the word null for the statement.
    const Case cases[] = {
        {2, "5", "50000", "2"},          {1, "1.5", "1.5", "2"},  {3, "15", "0.15", "2"},
        {2, "0.123456", "1234.56", "2"}, {2, "", "null", "null"}, {2, "-1", "null", "null"},
    };
    TKwEdit edit;
    TKwComboBox combo;
    combo.addItems({QStringLiteral("1|预警"), QStringLiteral("2|禁止")});
    // Stays on 2 throughout, so a null operation in the results comes from the missing threshold
    // and not from an empty combo.
    combo.SetValue(QStringLiteral("2"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        edit.setText(QString::fromUtf8(c.typed));
        QString value, operation;
        TfrmRiskValueBase::FormatThreshold(c.kind, &edit, &combo, value, operation);
        EXPECT_EQ(value, QString::fromUtf8(c.value));
        EXPECT_EQ(operation, QString::fromUtf8(c.operation));
    }
    EXPECT_EQ(TfrmRiskValueBase::OperationRank(2), 1);
    // An operation code that is not known ranks 0.
    EXPECT_EQ(TfrmRiskValueBase::OperationRank(9), 0);
}

TEST_F(RiskBaseDesk, ThresholdRuleSavesItsRowAndKeepsAStoppedSwitch)
{
    auto e = Editor<TTestValueForm>({QStringLiteral("C_VALVE_TYPE=2")}, true);
    // These are the defaults of a new threshold rule: message and trade range ticked, and
    // operation 1 preset.
    EXPECT_TRUE(e->chbSendMessage->isChecked());
    EXPECT_TRUE(e->chbRangeT->isChecked());
    EXPECT_EQ(e->cboOperate2->GetValue(), QStringLiteral("1"));
    e->edtSummary->setText(QStringLiteral("浦发持仓三档"));
    e->cboCompDir->SetValue(QStringLiteral("1"));
    e->edtValue1->setText(QStringLiteral("5"));
    e->edtValue2->setText(QStringLiteral("8"));
    e->cboOperate2->SetValue(QStringLiteral("2"));
    e->btnOkClick();
    ASSERT_EQ(e->result(), mrOk);
    const QString n = QString::number(e->FSerialNo);
    // Read as one text: 5 and 8 were typed in 10,000s and are stored as 50000 and 80000. The third
    // threshold was left empty, so both of its columns are NULL although an operation is preset.
    EXPECT_EQ(Value(QStringLiteral("select en_valve1 || '|' || c_valve1_operation || '|' || en_valve2 || '|' || "
                                   "c_valve2_operation || '|' || coalesce(en_valve3, 'NULL') || '|' || "
                                   "coalesce(c_valve3_operation, 'NULL') || '|' || c_control_type || '|' || "
                                   "c_switch || '|' || c_message_hint || '|' || l_company_no from triskcontrol where "
                                   "l_serial_no = ") +
                    n),
              QStringLiteral("50000|1|80000|2|NULL|NULL|1|1|1|1"));

    // A rule stopped by the master switch stays stopped when saved unchecked; an off one stays off.
    for (const char* sw : {"z", "2"}) {
        SCOPED_TRACE(sw);
        // Goes through the gate as a live write, which is accepted because the editor above was
        // opened with the review off. The count of 1 confirms that the rule was found.
        ASSERT_EQ(Exec(QStringLiteral("update triskcontrol set c_switch = '%1' where l_serial_no = %2").arg(sw, n)), 1);
        auto again = Editor<TTestValueForm>(LiveRule(n.toInt()), false);
        EXPECT_FALSE(again->chbInUse->isChecked());
        EXPECT_EQ(again->edtValue1->text(), QStringLiteral("50000")) << "stored values as they come";
        // The values are typed again in their unit. Saving the loaded 50000 unchanged would
        // multiply it by 10,000 once more, to 500,000,000.
        again->edtValue1->setText(QStringLiteral("5"));
        again->edtValue2->setText(QStringLiteral("8"));
        again->btnOkClick();
        ASSERT_EQ(again->result(), mrOk);
        // Both "z" and "2" show as an unticked box, so the save has to remember which one was
        // loaded and may not write "2" for both.
        EXPECT_EQ(Value(QStringLiteral("select c_switch from triskcontrol where l_serial_no = ") + n),
                  QString::fromLatin1(sw));
    }
}

// A switch rule has no value to compare: the combo labelled as the operation is stored as the
// first threshold's operation, with a threshold of 0 and a direction of 0.
TEST_F(RiskBaseDesk, SwitchRuleStoresItsOperationAsTheFirstThreshold)
{
    auto e = Editor<TTestSwitchForm>(QStringList(), true);
    EXPECT_TRUE(e->chbInUse->isChecked());
    EXPECT_FALSE(e->chbSendMessage->isChecked());
    EXPECT_EQ(e->lblCompDir->text(), QStringLiteral("触警操作:"));
    // "0" hides the direction combo in the base form. Here the same combo holds the operation, so
    // this form must keep it visible; InitRule is run again to apply the definition.
    e->RiskDefine.vc_control_directions = QStringLiteral("0");
    e->InitRule(QStringList(), true, false, QStringLiteral("0"), false, false);
    e->edtSummary->setText(QStringLiteral("禁止买入"));
    e->show();
    EXPECT_TRUE(e->cboCompDir->isVisible()) << "the operation combo stays";
    e->cboCompDir->SetValue(QStringLiteral("2"));
    e->btnOkClick();
    ASSERT_EQ(e->result(), mrOk);
    // The operation 2 chosen in the combo ends up in c_valve1_operation, not in
    // c_compare_direction, and the second and third thresholds stay NULL.
    EXPECT_EQ(Value(QStringLiteral("select c_compare_direction || '|' || en_valve1 || '|' || c_valve1_operation || '|' || "
                                   "coalesce(en_valve2, 'NULL') || coalesce(c_valve2_operation, 'NULL') || "
                                   "coalesce(en_valve3, 'NULL') || coalesce(c_valve3_operation, 'NULL') || '|' || "
                                   "c_control_type from triskcontrol where l_serial_no = ") +
                    QString::number(e->FSerialNo)),
              QStringLiteral("0|0|2|NULLNULLNULLNULL|1"));
}

// The risk-set entry points as the shell meets them: each desk library loaded from the program
// folder, every export looked up by name and called.
using Opener = void* (*)(const char16_t*, const char16_t*, char16_t*, int);
using Embedder = void* (*)(QWidget*, const char*);
using ShowSelect = bool (*)(int, const char*);
using Show = bool (*)(int);

// Runs once for each library name, with the demo desk of RiskBaseDesk behind it.
class RiskSetExports : public RiskBaseDesk, public ::testing::WithParamInterface<const char*> { };

TEST_P(RiskSetExports, EveryEntryPointAnswers)
{
    void* lib = testing_support::LoadPlugin(QLatin1String(GetParam()));
    ASSERT_NE(lib, nullptr) << dlerror();
    // dlsym gives an untyped address, so these signatures must match the exports exactly; a
    // difference would show only when the function is called.
    auto open = reinterpret_cast<Opener>(dlsym(lib, "RiskSet"));
    auto embed = reinterpret_cast<Embedder>(dlsym(lib, "kwRiskSet"));
    auto select = reinterpret_cast<ShowSelect>(dlsym(lib, "ShowSelectRiskSet"));
    auto show = reinterpret_cast<Show>(dlsym(lib, "ShowRiskSet"));
    ASSERT_TRUE(open && embed && select && show);

    // Filled with an "x" beforehand, so the empty text checked below shows that the call wrote to
    // the buffer and did not just leave it alone.
    char16_t error[256] = {u'x', 0};
    // The window comes without an owner and is deleted by the caller, here through the unique_ptr.
    std::unique_ptr<QWidget> window(static_cast<QWidget*>(open(u"", u"1", error, 256)));
    ASSERT_NE(window, nullptr) << QString::fromUtf16(error).toStdString();
    EXPECT_EQ(QString::fromUtf16(error), QString());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("风险设置"));
    QWidget host;
    // The embedded form becomes a child of host and is deleted with it, so it must not be put into
    // a unique_ptr as well.
    auto* owned = static_cast<QWidget*>(embed(&host, "1"));
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->parent(), &host);

    // Rule 2 made of a type no form of these libraries edits; rule 999 is no rule.
    bo_.office().database().exec(QStringLiteral("update triskcontrol set c_risk_type = 'Z' where l_serial_no = 2"));
    struct Case {
        int serial;
        const char* date;
        const char* shown;
    };
    for (const Case c : {Case{2, "0", "没有对应类型的设置界面!"}, Case{999, "0", "编号为 999 的风险监控设置不存在!"}}) {
        SCOPED_TRACE(c.serial);
        QString shown;
        testing_support::WhenModal([&shown](QWidget* box) {
            shown = testing_support::BoxText(box);
            testing_support::CloseBox(box);
        });
        EXPECT_FALSE(select(c.serial, c.date));
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.shown))) << shown.toStdString();
        // The other entry point shows a box of its own for the same rule and needs its own
        // handler, since one handler answers one box.
        testing_support::WhenModal([](QWidget* box) { testing_support::CloseBox(box); });
        EXPECT_FALSE(show(c.serial));
    }
}

INSTANTIATE_TEST_SUITE_P(Libraries, RiskSetExports, ::testing::Values("libquerydesk.so", "libriskdesk.so"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Cuts the name down to what a test name may contain: for
                             // "libquerydesk.so" the dot is at 12, so 12 - 3 = 9 characters from
                             // position 3 give "querydesk".
                             return std::string(info.param).substr(3, std::string(info.param).find('.') - 3);
                         });

TEST_F(RiskBaseDesk, StockFrameKeepsEachSecurityOnceWithinTheAllowedClasses)
{
    // The frame checks codes and classes against the client's copies of these tables, which SetUp
    // did not load.
    RefreshMemStore(QStringLiteral("tstockinfo,tstocktype"));
    TStockInputFrame f;
    f.show();
    // Picks a security by its internal code and presses the select button. A refusal text arms a
    // handler for the box; nullptr means that none may open.
    const auto add = [&](const char* inter, const char* refusal) {
        QString shown;
        if (refusal) {
            WhenModal([&shown](QWidget* box) {
                shown = BoxText(box);
                CloseBox(box);
            });
        }
        f.fmStockCode1->SetInterCode(QString::fromLatin1(inter));
        f.btnSelect->click();
        if (refusal) {
            EXPECT_TRUE(shown.startsWith(QString::fromUtf8(refusal))) << shown.toStdString();
        }
    };
    add("600000SS", nullptr);
    // Several securities are not allowed until AllowMultiple is set, so the second code is refused
    // and the first stays.
    add("600036SS", "该风控不允许设置多只证券!");
    EXPECT_EQ(f.StockList, QStringList({"600000|浦发银行|600000SS"}));
    f.AllowMultiple = true;
    add("600036SS", nullptr);
    add("600036SS", nullptr);
    EXPECT_EQ(f.StockList.size(), 2) << "a listed security is not added again";
    // The text list and the query behind the grid are kept in step, so both are counted.
    EXPECT_EQ(f.QryStockList->RecordCount(), 2);
    f.AllowedStockTypes = QStringLiteral("12");
    add("000002SZ", "该证券类别不属于允许录入的证券类别!");
    EXPECT_EQ(f.StockList.size(), 2);

    QString sql;
    // One insert for each listed security, all under the rule number handed in, here 21.
    f.BuildParamSql(QStringLiteral("21"), sql);
    EXPECT_EQ(sql.count(QStringLiteral("insert into TRISKCONTROLPARAM")), 2);
    EXPECT_TRUE(sql.contains(QStringLiteral("(21,'B','600036SS','0','',sf_init_date)"))) << sql.toStdString();

    // Without a selection the current row goes.
    f.GridStockList->clearSelection();
    // Clearing the selection while leaving row 0 current is the state in which delete has to fall
    // back to the current row.
    f.GridStockList->setCurrentIndex(f.GridStockList->model()->index(0, 0));
    f.btnDelete->click();
    EXPECT_EQ(f.StockList, QStringList({"600036|招商银行|600036SS"}));

    TKWQuery rows;
    // Returns 600000SS twice, so the loader has a duplicate to skip.
    rows.SetSQLText(QStringLiteral("select vc_report_code, vc_stock_name, vc_inter_code from tstockinfo where vc_inter_code "
                                   "in ('600000SS', '000002SZ') union all select vc_report_code, vc_stock_name, "
                                   "vc_inter_code from tstockinfo where vc_inter_code = '600000SS'"));
    rows.Open();
    f.LoadStocks(rows);
    // Two entries also show that loading replaces the list, as 600036 was in it before. 000002SZ
    // is accepted here although adding it by hand was refused for its class.
    EXPECT_EQ(f.StockList.size(), 2) << "duplicates skipped";
    f.ClearStocks();
    EXPECT_TRUE(f.StockList.isEmpty());
    EXPECT_EQ(f.QryStockList->RecordCount(), 0);
}

TEST_F(RiskBaseDesk, ExposureFrameSelectsTheSetOfTheRule)
{
    // The counts below rely on the two sets inserted next being the only ones.
    Exec(QStringLiteral("delete from triskopenset"));  // only this test's sets
    ASSERT_EQ(Exec(QStringLiteral("insert into triskopenset (l_serial_no, vc_name, c_layer) values (11, '股票敞口', '1'), "
                                  "(12, '债券敞口', '1')")),
              2);
    TRiskAssetValueFrame f;
    QStringList kinds;
    TRiskAssetValueFrame::FillValueTypes(QStringLiteral("01"), kinds);
    // The text "01" is read character by character, one kind of value for each.
    EXPECT_EQ(kinds, QStringList({"0|全体有效", "1|账户层"}));
    f.cboValueType->addItems(kinds);
    // The kind is chosen first, because it decides which sets the second combo offers; only then
    // can set 12 be found there.
    f.SelectValue(QStringLiteral("1"), QStringLiteral("12"));
    EXPECT_EQ(f.cboValueType->currentText(), QStringLiteral("1|账户层"));
    EXPECT_EQ(f.cboValueSerial->currentText(), QStringLiteral("12|债券敞口"));
    EXPECT_EQ(f.cboValueSerial->count(), 2);
    f.SelectValue(QStringLiteral("0"), QStringLiteral("12"));
    EXPECT_EQ(f.cboValueSerial->count(), 0) << "a kind without sets";
    EXPECT_EQ(f.cboValueSerial->currentIndex(), -1);
}

// Leaving an input puts its own value in order first and compares it with the other one after
// that. On a conflict the input just left takes the value of the other, which stays as it is.
TEST_F(RiskBaseDesk, DimensionWeightLimitsStayInOrder)
{
    struct Case {
        const char* what;
        bool upper;
        const char* upperText;
        const char* lowerText;
        const char* shown;
        const char* upperAfter;
        const char* lowerAfter;
    };
    // 120 is cut to 100 and an empty upper limit becomes 0, both without a box. An upper limit of
    // 10 under a lower one of 30 is raised to 30, a lower one of 30 over 20 drops to 20, and "abc"
    // becomes 0.
    const Case cases[] = {
        {"above 100", true, "120", "0", nullptr, "100", "0"},
        {"empty upper", true, "", "0", nullptr, "0", "0"},
        {"upper below lower", true, "10", "30", "上限值须大于等于下限值！", "30", "30"},
        {"lower above upper", false, "20", "30", "下限值须小于等于上限值！", "20", "20"},
        {"lower no number", false, "20", "abc", "比例下限应为实数", "20", "0"},
        {"lower in range", false, "20", "5", nullptr, "20", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDimControlFrame f;
        f.edtUpperLimit->setText(QString::fromUtf8(c.upperText));
        f.edtLowerLimit->setText(QString::fromUtf8(c.lowerText));
        QString shown;
        if (c.shown) {
            WhenModal([&shown](QWidget* box) {
                shown = BoxText(box);
                CloseBox(box);
            });
        }
        // The handlers are called directly, since the frame is not shown and no focus would leave
        // its inputs.
        if (c.upper)
            f.edtUpperLimitExit();
        else
            f.edtLowerLimitExit();
        if (c.shown) {
            EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.shown))) << shown.toStdString();
        }
        EXPECT_EQ(f.edtUpperLimit->text(), QString::fromUtf8(c.upperAfter));
        EXPECT_EQ(f.edtLowerLimit->text(), QString::fromUtf8(c.lowerAfter));
    }
}

// An item reads name|direction word|kind|direction|value|parameter type. The direction is 0 for
// not counted, 1 for added and 2 for subtracted, and only counted items reach the stored rows.
TEST_F(RiskBaseDesk, AFormulaIsStoredAsItsCountedItemsAndChosenInTheDialog)
{
    RefreshMemStore(QStringLiteral("tdictionary,tstockinfo,tstocktype"));
    TAssetTypeInputFrame f;
    f.Setup(QString(), QStringLiteral("1245"));
    const QStringList all = f.Items();
    EXPECT_TRUE(all.contains(QStringLiteral("股票|不计算|证券类别|0|0|C")));
    // removeDuplicates returns how many entries it took out, so 0 means that there were none.
    EXPECT_EQ(all.filter(QStringLiteral("|C")).removeDuplicates(), 0) << "each class once";
    EXPECT_EQ(all.filter(QStringLiteral("|资产类别|")).size(), 6) << "asset classes 6 and 8 left out";
    EXPECT_EQ(all.filter(QStringLiteral("|特殊计算|")).size(), 6);
    EXPECT_FALSE(f.HasCountedItems());

    // Stored rows of a rule: class "1" added, asset class "3" subtracted.
    f.ApplyParamRow(QStringLiteral("1"), QStringLiteral("C"), QStringLiteral("1"));
    f.ApplyParamRow(QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("2"));
    f.ApplyParamRow(QStringLiteral("2"), QStringLiteral("C"), QStringLiteral("9"));
    // Leaves the two counted items. The row with direction 9 does not survive, so a direction that
    // is neither 1 nor 2 is not taken for a counted one.
    f.PruneItems(1);
    EXPECT_EQ(f.Items(), QStringList({"基金|加上|证券类别|1|1|C", "基金|减去|资产类别|2|3|2"}));
    QString sql;
    f.BuildParamSql(QStringLiteral("30"), sql);
    EXPECT_EQ(sql, QStringLiteral("insert into TRISKCONTROLPARAM (l_serial_no,c_param_type,vc_param_value,c_param_direction,"
                                  "vc_param_param1,l_date) values (30,'C','1','1','',sf_init_date);\r\ninsert into "
                                  "TRISKCONTROLPARAM (l_serial_no,c_param_type,vc_param_value,c_param_direction,vc_param_"
                                  "param1,l_date) values (30,'2','3','2','',sf_init_date);\r\n"));

    // The dialog starts from the frame's directions; a cycled item and one special security
    // (added twice) come back, cancelling keeps the frame as it was.
    const QStringList before = f.Items();
    // Waits for the dialog by its object name, which is what makes the static_cast in the handler
    // valid.
    testing_support::WhenModalNamed(QStringLiteral("frmAssetChoice"), [](QWidget* w) {
        auto* d = static_cast<TfrmAssetChoice*>(w);
        EXPECT_TRUE(d->lstStockType->item(1)->text().contains(QStringLiteral("|加上|")));
        // A double click moves an item on to its next direction, here from added to subtracted.
        emit d->lstStockType->itemDoubleClicked(d->lstStockType->item(1));
        EXPECT_TRUE(d->lstStockType->item(1)->text().contains(QStringLiteral("|减去|")));
        // The dialog works on its own copy, so rejecting it must leave the frame's items as they
        // were, in spite of the change just made.
        d->reject();
    });
    f.btnChoiceClick();
    EXPECT_EQ(f.Items(), before);
    testing_support::WhenModalNamed(QStringLiteral("frmAssetChoice"), [](QWidget* w) {
        auto* d = static_cast<TfrmAssetChoice*>(w);
        emit d->lstStockType->itemDoubleClicked(d->lstStockType->item(0));  // 股票: 0 -> 1
        d->fmStockCode->SetInterCode(QStringLiteral("600000SS"));
        d->btnAdd->click();
        // The second click adds the same security again and must be ignored.
        d->btnAdd->click();
        EXPECT_EQ(d->SpecialStocks.size(), 1);
        d->fmStockCode->SetInterCode(QStringLiteral("600036SS"));
        d->btnAdd->click();
        // The grid reads the securities table; its direction column follows the list.
        const auto shown = [d] {
            QStringList rows;
            const QAbstractItemModel* m = d->GridStock->model();
            const int name = d->QryStock->FieldByName(QStringLiteral("vc_stock_name")).Index();
            const int dir = d->QryStock->FieldByName(QStringLiteral("vc_operate_mode")).Index();
            for (int r = 0; r < m->rowCount(); ++r)
                rows << m->index(r, name).data().toString() + QLatin1Char(':') + m->index(r, dir).data().toString();
            rows.sort();
            return rows;
        };
        EXPECT_EQ(shown(), QStringList({"招商银行:加上", "浦发银行:加上"}));
        const int inter = d->QryStock->FieldByName(QStringLiteral("vc_inter_code")).Index();
        int row = 0;
        // Looks for the row by its internal code, because the order of the grid's rows is not
        // fixed.
        while (d->GridStock->model()->index(row, inter).data().toString() != QStringLiteral("600036SS"))
            ++row;
        emit d->GridStock->doubleClicked(d->GridStock->model()->index(row, 0));
        EXPECT_EQ(shown(), QStringList({"招商银行:减去", "浦发银行:加上"}));
        // Changing the direction refreshes the grid, and the delete below acts on the current row,
        // so losing that row would remove the wrong security or none.
        EXPECT_EQ(d->GridStock->currentIndex().row(), row) << "the current row stays";
        d->btnDelete->click();  // nothing selected: the current row goes
        EXPECT_EQ(shown(), QStringList({"浦发银行:加上"}));
        EXPECT_EQ(d->SpecialStocks.size(), 1);
        d->btnOK->click();
    });
    f.btnChoiceClick();
    // The accepted dialog gives back the counted items, classes before asset classes and the
    // special securities last. 股票 joined through its double click, while 600036 was deleted before
    // OK and is missing.
    EXPECT_EQ(f.Items(), QStringList({"股票|加上|证券类别|1|0|C", "基金|加上|证券类别|1|1|C", "基金|减去|资产类别|2|3|2",
                                      "浦发银行|加上|特殊证券|1|600000SS|B"}));
}

// Turns statements for a live table into those for its review copy: the table is renamed, and the
// request number is put in as the first column and value. The expected texts use request 41.
TEST(RiskRows, ToCheckSqlRewritesNamesOutsideLiterals)
{
    struct Case {
        const char* what;
        const char* sql;
        const char* live;
        const char* check;
        const char* out;
    };
    // Matching ignores case and covers whole names, so TRISKCONTROLPARAM is no match for
    // TRiskControl and keeps its name. Semicolons and brackets inside a literal neither end a
    // statement nor close a list, and empty statements are dropped.
    const Case cases[] = {
        {"rule row, the name inside a literal stays",
         "insert into TRISKCONTROL (l_serial_no,vc_summary) values (7,'copy of TRISKCONTROL; (x)');", "TRiskControl",
         "TCheckRiskControl",
         "insert into TCheckRiskControl (l_input_no,l_serial_no,vc_summary) values (41,7,'copy of TRISKCONTROL; (x)');\r\n"},
        {"a longer name is another table", "insert into TRISKCONTROLPARAM (l_serial_no) values (7);", "TRiskControl",
         "TCheckRiskControl", "insert into TRISKCONTROLPARAM (l_input_no,l_serial_no) values (41,7);\r\n"},
        {"relations carry flag 0",
         " insert into TRiskRelation (l_risk_no1, l_risk_no2, c_relation_type, l_date) values (3, 7, 1,20261219);",
         "TRiskRelation", "TCheckRiskRelation",
         "insert into TCheckRiskRelation (l_input_no,c_input_flag,l_risk_no1, l_risk_no2, c_relation_type, l_date) values "
         "(41,0,3, 7, 1,20261219);\r\n"},
        {"functions in the values, two statements, empty ones dropped",
         "insert into triskcontrolparam (a,b) values (sf_init_date,to_number('1'));;\r\n insert into triskcontrolparam "
         "(a) values ('x;y');",
         "TRISKCONTROLPARAM", "TCHECKRISKCONTROLPARAM",
         "insert into TCHECKRISKCONTROLPARAM (l_input_no,a,b) values (41,sf_init_date,to_number('1'));\r\n"
         "insert into TCHECKRISKCONTROLPARAM (l_input_no,a) values (41,'x;y');\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToCheckSql(QString::fromUtf8(c.sql), QString::fromLatin1(c.live), QString::fromLatin1(c.check),
                             QStringLiteral("41")),
                  QString::fromUtf8(c.out))
            << c.what;
}

}  // namespace

namespace {

using namespace risk;

// The back office checks the rights on menu 6010 itself, whatever a station sends.
TEST_F(RiskBaseDesk, TheBackOfficeChecksTheRuleRightsOfTheConnectionsOperator)
{
    struct Case {
        const char* what;
        const char* rights;  // the operator's rights on 6010
        const char* review;  // parameter 30401
        const char* sql;
        bool allowed;
    };
    // On menu 6010, right 1 lets an operator write live rules while the review is off and file his
    // own requests while it is on. Right 8 opens neither through the gate. Right 4 covers setting
    // c_switch to "z" and nothing beside it in the same statement.
    const Case cases[] = {
        {"live row, review off, maintainer", "A1", "0", "update triskcontrol set vc_summary = 'x' where l_serial_no = 1",
         true},
        {"live row, review off, no right", "A", "0", "update triskcontrol set vc_summary = 'x' where l_serial_no = 1",
         false},
        {"live row, review on, maintainer only", "A1", "1", "delete from triskrelation where l_risk_no1 = 11", false},
        // The reviewer's pass goes through svc_riskcontrolcheck, never through the gate.
        {"live row, review on, reviewer", "A18", "1", "delete from triskcontrolparam where l_serial_no = 2", false},
        {"review copy, maintainer", "A1", "1",
         "insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) values (77, 2, '1', '1')", true},
        {"review copy filed for another maker", "A1", "1",
         "insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) values (79, 1, '1', '1')", false},
        {"review copy, reviewer only", "A8", "1",
         "insert into tcheck (l_input_no, c_input_flag, c_check_flag) values (78, '1', '1')", false},
        {"master switch alone", "A4", "1", "update triskcontrol set c_switch = 'z' where l_serial_no = 1", true},
        {"master switch and more", "A4", "1", "update triskcontrol set c_switch = 'z', l_level = 1 where l_serial_no = 1",
         false},
        {"other tables are written by their services", "", "1",
         "update tstockinfo set vc_pinyin = vc_pinyin where vc_inter_code = '600000SS'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An update followed by "insert or ignore" sets the right whether or not the operator
        // already has a row for this menu.
        bo_.office().database().exec(QStringLiteral("update topmenurights set vc_menu_rights = '%1' where l_operator_no = "
                                                    "2 and vc_menu_no = '6010'")
                                         .arg(QString::fromLatin1(c.rights)));
        bo_.office().database().exec(
            QStringLiteral("insert or ignore into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values (2, "
                           "'6010', '%1')")
                .arg(QString::fromLatin1(c.rights)));
        bo_.office().database().exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 30401")
                                         .arg(QString::fromLatin1(c.review)));
        // Done after the preparation, so the statement under test is judged by operator 2's
        // rights; the statements above go to the database directly and need none.
        bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), 2);
        const QString error = testing_support::ErrorOf([&] { Exec(QString::fromLatin1(c.sql)); });
        // ErrorOf gives "<no error>" when the call passes. A refusal is recognised by ORA-01031,
        // so a statement failing for some other reason does not count as refused.
        if (c.allowed)
            EXPECT_EQ(error, QStringLiteral("<no error>"));
        else
            EXPECT_TRUE(error.contains(QStringLiteral("ORA-01031"))) << error.toStdString();
    }
}

TEST_F(RiskBaseDesk, ATradersSaveIsRefusedAndRolledBack)
{
    // Changes the operator only on the back office's side, while the client still runs as joined
    // in SetUp. The editor therefore lets the save go out, and the refusal comes from the server.
    bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), 2);
    const QString before = Value(QStringLiteral("select vc_summary from triskcontrol where l_serial_no = 1"));
    auto e = Editor(LiveRule(1), false, QStringLiteral("0"), true);
    e->edtSummary->setText(QStringLiteral("交易员改的"));
    QString shown;
    WhenSaveFails(shown);
    e->btnOkClick();
    EXPECT_NE(e->result(), mrOk);
    // The server's own error text must reach the user in the failure box, not just a general
    // message.
    EXPECT_TRUE(shown.contains(QStringLiteral("ORA-01031"))) << shown.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select vc_summary from triskcontrol where l_serial_no = 1")), before);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tcheck where l_input_operator = 2")), QStringLiteral("0"));
}

}  // namespace
