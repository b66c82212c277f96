// The weight deviation rule form (D) against the demo desk's back office: its dimension node
// and weight range saved and reopened, and the checks of its control target.
#include "risk/rules/frmriskvalued.h"
#include "risk/rules/dimframe.h"
#include "risk/rules/riskframes.h"
#include "risk/rules/riskrows.h"
#include "risk/rules/riskset.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "risk/rules/tests/ruleformdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace risk;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

// Each test opens the form through Form, drives its controls and handlers directly, then reads the
// outcome in one of three ways: the rows the save left in triskcontrol and triskcontrolparam, a
// second form opened on the saved rule, or the text of the message box a check put up. Forms are
// created inside the tests, so no form state passes from one test to the next.
class WeightRuleDesk : public RuleFormDesk {
protected:
    // For a new rule values holds "name=value" strings such as c_valve_type=3; for a stored one it
    // is what Rule returns for a serial number, with isNew false.
    static std::unique_ptr<TfrmRiskValueD> Form(const QStringList& values, bool isNew)
    {
        return Open<TfrmRiskValueD>(QStringLiteral("D"), values, isNew);
    }
};

TEST_F(WeightRuleDesk, ANodeOrTheWholeClassIsSavedWithItsRangeAndReopened)
{
    // node "0" stands for the whole class. rows lists the expected parameter rows as "type:value",
    // sorted by type.
    struct Case {
        const char* what;
        const char* classCode;
        const char* node;
        const char* lower;
        const char* upper;
        QStringList rows;
    };
    // The limits are typed in percent and stored as fractions: 5 and 20 on the whole class become
    // rows 3:0.05 and 4:0.2. Rows 1 and 2 carry the class code and the node. A single node has no
    // range, so its two limits are stored as 0.
    const Case cases[] = {
        {"the whole industry class", "1", "0", "5", "20", {"1:1", "2:0", "3:0.05", "4:0.2", "5:2", "6:2", "G:1"}},
        {"one industry", "1", "100", "0", "0", {"1:1", "2:100", "3:0", "4:0", "5:2", "6:2", "G:1"}},
        {"a concept", "6", "130", "0", "0", {"1:6", "2:130", "3:0", "4:0", "5:2", "6:2", "G:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = Form({QStringLiteral("c_valve_type=3")}, true);
        // Just the code before the first '|' of each entry is compared, so the captions may change
        // but the codes and their order may not.
        QStringList classes;
        for (int i = 0; i < f->DimensionalityFrame->cboDimType->count(); ++i)
            classes << f->DimensionalityFrame->cboDimType->itemText(i).section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(classes, QStringList({"1", "6", "7"}));
        EXPECT_TRUE(f->chbSumCTL->isChecked());
        EXPECT_FALSE(f->chbSumCTL->isEnabled());
        EXPECT_EQ(f->lblTitle->text(), QStringLiteral("证券市值按行业控制（比例控制）"));
        f->edtSummary->setText(QStringLiteral("偏离"));
        f->cboCompDir->SetValue(QStringLiteral("1"));
        f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
        // The handler is called by hand, so the form reacts to the chosen fund whether or not
        // SetCheckedValues announces a change.
        f->ckcboFundChange();
        f->edtValue1->setText(QStringLiteral("5"));
        f->cboCtlTarget->SetValue(QStringLiteral("2"));
        f->cboPriceKind->SetValue(QStringLiteral("2"));
        // The dimension has to be chosen and its handler run before the limits are typed, because
        // choosing a node resets the range; limits typed earlier could be lost.
        f->RefreshDimensions(QString::fromLatin1(c.classCode), QString::fromLatin1(c.node));
        f->DimensionalityFramecboDimChange();
        // QByteArray compares the characters; == between two plain char pointers would compare
        // addresses.
        EXPECT_EQ(f->DimControlFrame->isEnabled(), QByteArray(c.node) == "0");
        f->DimControlFrame->edtLowerLimit->setText(QString::fromLatin1(c.lower));
        f->DimControlFrame->edtUpperLimit->setText(QString::fromLatin1(c.upper));
        f->btnOkClick();
        // The serial number read next belongs to a saved rule, so a refused save ends the test
        // here.
        ASSERT_EQ(f->result(), mrOk);
        const QString n = QString::number(f->FSerialNo);
        // The typed threshold 5 is expected back as 0.05. A NULL joined with || would turn the
        // whole string into NULL, hence the coalesce on c_control_type.
        EXPECT_EQ(Rows(QStringLiteral("select c_subtype || '|' || coalesce(c_control_type, 'NULL') || '|' || "
                                      "c_stock_collect || '|' || en_valve1 from triskcontrol where l_serial_no = ") +
                       n),
                  QStringList{QStringLiteral("2|NULL|1|0.05")});
        EXPECT_EQ(Rows(QStringLiteral("select c_param_type || ':' || vc_param_value from triskcontrolparam where "
                                      "l_serial_no = %1 order by c_param_type")
                           .arg(n)),
                  c.rows);
        // Reopening has to undo the conversion to fractions: 0.05 is shown as 5 and 0.2 as 20,
        // just as they were typed.
        auto again = Form(Rule(f->FSerialNo), false);
        EXPECT_EQ(again->DimensionalityFrame->ClassCode(), QString::fromLatin1(c.classCode));
        EXPECT_EQ(again->DimensionalityFrame->ChosenNodes(), QString::fromLatin1(c.node));
        EXPECT_EQ(again->DimControlFrame->edtLowerLimit->text(), QString::fromLatin1(c.lower));
        EXPECT_EQ(again->DimControlFrame->edtUpperLimit->text(), QString::fromLatin1(c.upper));
        EXPECT_EQ(again->cboPriceKind->GetValue(), QStringLiteral("2"));
        EXPECT_EQ(again->edtValue1->text(), QStringLiteral("5"));
    }
}

TEST_F(WeightRuleDesk, TheRangeFollowsTheNodeAndTheTargetLimitsTheDirection)
{
    // One form serves the whole test, so what is filled in here, and the whole class chosen last,
    // still holds while the cases below run.
    auto f = Form({QStringLiteral("c_valve_type=3")}, true);
    f->edtSummary->setText(QStringLiteral("检查"));
    f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
    f->edtValue1->setText(QStringLiteral("5"));
    // A node then the whole class: the range is reset and greyed, then offered again.
    f->RefreshDimensions(QStringLiteral("1"), QStringLiteral("0"));
    f->DimensionalityFramecboDimChange();
    // A value other than 0 is typed first, so that the 0 found after choosing node 110 can only
    // come from the reset.
    f->DimControlFrame->edtUpperLimit->setText(QStringLiteral("30"));
    f->RefreshDimensions(QStringLiteral("1"), QStringLiteral("110"));
    f->DimensionalityFramecboDimChange();
    EXPECT_FALSE(f->DimControlFrame->isEnabled());
    EXPECT_EQ(f->DimControlFrame->edtUpperLimit->text(), QStringLiteral("0"));
    f->RefreshDimensions(QStringLiteral("1"), QStringLiteral("0"));
    f->DimensionalityFramecboDimChange();
    EXPECT_TRUE(f->DimControlFrame->isEnabled());

    struct Case {
        const char* target;
        const char* direction;
        const char* upper;
        const char* refusal;  // nullptr: passes
    };
    // Target 1 refuses directions 2 and 4 even with a good upper limit of 20. With direction 1 the
    // check gets past the direction and stops at the upper limit of 0. Target 2 accepts direction
    // 2, so the restriction belongs to the target and not to the direction alone.
    const Case cases[] = {
        {"1", "2", "20", "【控制目标】为‘百分点差的绝对值’时,【比较方向】不能选择‘小于’或‘小于等于’!"},
        {"1", "4", "20", "【控制目标】为‘百分点差的绝对值’时,【比较方向】不能选择‘小于’或‘小于等于’!"},
        {"1", "1", "0", "上限值不允许为0!"},
        {"2", "2", "20", nullptr},
    };
    QString shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + "/" + c.direction);
        f->cboCtlTarget->SetValue(QString::fromLatin1(c.target));
        f->cboCompDir->SetValue(QString::fromLatin1(c.direction));
        f->DimControlFrame->edtUpperLimit->setText(QString::fromLatin1(c.upper));
        // Without this, the text left by the previous case could satisfy the comparison when no
        // box appears.
        shown.clear();
        // The answer to the box is arranged before the check runs, since a modal box holds up
        // CheckRuleValues until it is closed. The passing case expects no box and arranges none.
        if (c.refusal)
            WhenModal([&shown](QWidget* box) {
                shown = BoxText(box);
                CloseBox(box);
            });
        EXPECT_EQ(f->CheckRuleValues(), c.refusal == nullptr);
        if (c.refusal) {
            // An empty text fails here too, so a refusal without its message is caught.
            EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.refusal))) << shown.toStdString();
        }
    }
}

// The form's own checks in their order: the units text too long in the form's words, the
// target asked for before the node.
TEST_F(WeightRuleDesk, TheChecksRefuseInTheFormsOrderWithItsTexts)
{
    // change spoils a form that has been filled in completely, so the refusal comes from what it
    // altered.
    struct Case {
        const char* what;
        std::function<void(TfrmRiskValueD&)> change;
        const char* refusal;
    };
    // The second case leaves out both target and node and expects the message about the target,
    // which fixes the order of those two checks; the third leaves out just the node.
    const Case cases[] = {
        {"units text too long",
         [](TfrmRiskValueD& f) {
             QStringList items, keys;
             // Six-digit keys joined by commas take 7n - 1 characters: 571 keys give 3996, still
             // under 3997, so one more is added and the loop ends with 572 keys and 4003
             // characters.
             for (int i = 100000; keys.join(QLatin1Char(',')).size() < 3997; ++i) {
                 items << QString::number(i) + QStringLiteral("|单元|") + QString::number(i);
                 keys << QString::number(i);
             }
             f.chkAsset->SetItems(items);
             f.chkAsset->SetCheckedValues(keys.join(QLatin1Char(',')));
         },
         "【投资单元:】设置过长!"},
        {"no target and no node",
         [](TfrmRiskValueD& f) {
             // Index -1 leaves a combo box with nothing selected.
             f.cboCtlTarget->setCurrentIndex(-1);
             f.DimensionalityFrame->cboDim->setCurrentIndex(-1);
         },
         "请选择【控制目标】!"},
        {"no node", [](TfrmRiskValueD& f) { f.DimensionalityFrame->cboDim->setCurrentIndex(-1); }, "请选择【控制维度】!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = Form({QStringLiteral("c_valve_type=3")}, true);
        f->edtSummary->setText(QStringLiteral("检查"));
        f->cboCompDir->SetValue(QStringLiteral("1"));
        f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
        f->ckcboFundChange();
        f->edtValue1->setText(QStringLiteral("5"));
        f->cboCtlTarget->SetValue(QStringLiteral("2"));
        f->RefreshDimensions(QStringLiteral("1"), QStringLiteral("100"));
        // This must follow all the filling in above, or the valid values would overwrite the
        // spoiled ones.
        c.change(*f);
        QString shown;
        WhenModal([&shown](QWidget* box) {
            shown = BoxText(box);
            CloseBox(box);
        });
        EXPECT_FALSE(f->CheckRuleValues());
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.refusal))) << shown.toStdString();
    }
}

TEST_F(WeightRuleDesk, TheDemoRuleOpensOnTheWholeIndustryClass)
{
    // Nothing is typed or saved here: the expected values come from rule 82 in the desk's own data
    // and change with it. Its node is 0, so the range is open for editing.
    auto f = Form(Rule(82), false);
    EXPECT_EQ(f->DimensionalityFrame->ClassCode(), QStringLiteral("1"));
    EXPECT_EQ(f->DimensionalityFrame->ChosenNodes(), QStringLiteral("0"));
    EXPECT_TRUE(f->DimControlFrame->isEnabled());
    EXPECT_EQ(f->DimControlFrame->edtUpperLimit->text(), QStringLiteral("20"));
    EXPECT_EQ(f->cboCtlTarget->GetValue(), QStringLiteral("1"));
}

}  // namespace
