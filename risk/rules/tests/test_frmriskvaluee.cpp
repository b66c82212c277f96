// The asset class rule form (E) against the demo desk's back office: its formula, thresholds
// and rows saved and reopened, the account figures only the static run measures, and the
// market rows of a stored rule kept.
#include "risk/rules/frmriskvaluee.h"
#include "risk/rules/assettypeframe.h"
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

namespace {

using namespace risk;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

// The tests fill in or load a formula of asset items, then save it, check it or open the item
// choice from it. Saved and Params flatten what a save wrote into short strings, so a whole rule
// can be compared at once; reopening the rule shows whether the form can rebuild its controls from
// those rows. Message boxes and the choice dialog are modal, so their answers are set up before
// the call that opens them.
class AssetClassRuleDesk : public RuleFormDesk {
protected:
    static std::unique_ptr<TfrmRiskValueE> Form(const QStringList& values, bool isNew)
    {
        return Open<TfrmRiskValueE>(QStringLiteral("E"), values, isNew);
    }
    // Joins ten columns of the rule into one string. value(0) gives an empty string when no row
    // matches, so a missing rule shows up as a failed comparison and not as an index out of range.
    static QString Saved(const QString& n)
    {
        return Rows(
                   QStringLiteral("select c_risk_type || '|' || c_subtype || '|' || c_layer || '|' || vc_fund_ids || '|' || "
                                  "c_valve_type || '|' || coalesce(c_control_type, 'NULL') || '|' || c_stock_collect || "
                                  "'|' || en_valve1 || '|' || coalesce(en_valve2, 'NULL') || '|' || "
                                  "coalesce(c_valve2_operation, 'NULL') from triskcontrol where l_serial_no = ") +
                   n)
            .value(0);
    }
    // Returns the rows as "type:value:direction". Sorting by value as well as type keeps the order
    // fixed when a type occurs more than once, as with I:1:0 and I:2:0.
    static QStringList Params(const QString& n)
    {
        return Rows(QStringLiteral("select c_param_type || ':' || vc_param_value || ':' || c_param_direction from "
                                   "triskcontrolparam where l_serial_no = %1 order by c_param_type, vc_param_value")
                        .arg(n));
    }
};

TEST_F(AssetClassRuleDesk, ARuleIsSavedWithItsFormulaAndReopenedWithIt)
{
    struct Case {
        const char* what;
        const char* kind;
        const char* threshold;
        const char* rule;
        QStringList params;
        const char* unit;
    };
    // The kind decides how the threshold is stored: 1.5 in units of 10,000 yuan becomes 15000, 1.5
    // shares stays 1.5, and 12.5 percent becomes 0.125. The ratio also has subtype 2 and the extra
    // row G:1:0.
    const Case cases[] = {
        {"an amount in 10,000 yuan", "2", "1.5", "E|1|1|1|2|NULL|1|15000|NULL|NULL", {"C:0:1", "D:3:2", "N:0:0"}, "万元"},
        {"shares as typed", "1", "1.5", "E|1|1|1|1|NULL|1|1.5|NULL|NULL", {"C:0:1", "D:3:2", "N:0:0"}, "股"},
        {"a ratio of the unit's net assets",
         "3",
         "12.5",
         "E|2|1|1|3|NULL|1|0.125|NULL|NULL",
         {"C:0:1", "D:3:2", "G:1:0", "N:0:0"},
         "%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = Form({QStringLiteral("c_valve_type=") + QString::fromLatin1(c.kind)}, true);
        EXPECT_TRUE(f->AssetTypeInputFrame->Items().isEmpty()) << "a new rule counts nothing yet";
        // isHidden asks about the panel itself; isVisible would also be false for a panel whose
        // form is not on screen.
        EXPECT_TRUE(f->Panel13->isHidden());
        EXPECT_TRUE(f->chbSumCTL->isChecked());
        EXPECT_FALSE(f->chbSumCTL->isEnabled());
        EXPECT_EQ(f->lbHint1->text(), QString::fromUtf8(c.unit));
        f->edtSummary->setText(QStringLiteral("股票减现金"));
        f->cboCompDir->SetValue(QStringLiteral("1"));
        f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
        f->edtValue1->setText(QString::fromLatin1(c.threshold));
        // An item's second argument is saved as the direction, its fourth as the value and its
        // fifth as the type: the first item becomes row C:0:1, the second D:3:2.
        f->AssetTypeInputFrame->SetItems({AssetItem(QStringLiteral("股票"), QStringLiteral("1"), QStringLiteral("证券类别"),
                                                    QStringLiteral("0"), QStringLiteral("C")),
                                          AssetItem(QStringLiteral("现金余额"), QStringLiteral("2"),
                                                    QStringLiteral("特殊计算"), QStringLiteral("3"), QStringLiteral("D"))});
        // Of the three kinds, the ratio is the one that is given an amount type to measure
        // against.
        if (QByteArray(c.kind) == "3")
            f->cboAmountType->SetValue(QStringLiteral("1"));
        f->btnOkClick();
        ASSERT_EQ(f->result(), mrOk);
        const QString n = QString::number(f->FSerialNo);
        EXPECT_EQ(Saved(n), QString::fromUtf8(c.rule));
        EXPECT_EQ(Params(n), c.params);
        auto again = Form(Rule(f->FSerialNo), false);
        // Whole items are compared, so their names and categories must come back as well as the
        // type, value and direction checked above.
        EXPECT_EQ(again->AssetTypeInputFrame->Items(), f->AssetTypeInputFrame->Items());
        EXPECT_EQ(again->edtValue1->text(), QString::fromLatin1(c.threshold)) << "shown in the unit it was typed";
    }
}

TEST_F(AssetClassRuleDesk, AccountFiguresNeedTheStaticRun)
{
    auto f = Form({QStringLiteral("c_valve_type=2")}, true);
    f->edtSummary->setText(QStringLiteral("账户净资产"));
    f->cboCompDir->SetValue(QStringLiteral("1"));
    f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
    f->edtValue1->setText(QStringLiteral("5"));
    f->AssetTypeInputFrame->SetItems({AssetItem(QStringLiteral("账户净资产"), QStringLiteral("1"),
                                                QStringLiteral("特殊计算"), QStringLiteral("y"), QStringLiteral("D"))});
    // With this box cleared the account item y of type D has to be refused. The other fields are
    // filled in so that the check reaches this rule.
    f->chbRangeG->setChecked(false);
    QString shown;
    WhenModal([&shown](QWidget* box) {
        shown = BoxText(box);
        CloseBox(box);
    });
    EXPECT_FALSE(f->CheckRuleValues());
    EXPECT_TRUE(
        shown.startsWith(QStringLiteral("【资产类别-特殊计算】中的[账户净资产]与[账户总资产]只能在静态风控中使用！")))
        << shown.toStdString();
    f->chbRangeG->setChecked(true);
    // The one check is called by itself, so no other rule of the form can affect the answer.
    EXPECT_TRUE(f->CheckStaticOnlyClasses());
}

TEST_F(AssetClassRuleDesk, TheChoiceDialogOffersTheUnitFigureAtTheUnitLevelOnly)
{
    for (const char* level : {"1", "2"}) {
        SCOPED_TRACE(level);
        auto f = Form({QStringLiteral("c_valve_type=2")}, true);
        f->FAccountMode = QStringLiteral("2");  // a company keeping units offers level "2"
        // The detail is loaded again after the mode is changed, and the level is picked after
        // that. The ASSERT below stops the test if the level was not accepted.
        f->LoadRuleDetail(false);
        f->cboCtrlLevel->SetValue(QString::fromLatin1(level));
        ASSERT_EQ(f->cboCtrlLevel->GetValue(), QString::fromLatin1(level));
        f->cboCtrlLevelChange();
        // stocks starts as true, the opposite of what is expected, so the test fails if the dialog
        // never opens.
        bool offered = false, stocks = true;
        // The lambda may write to these locals by reference because click() does not return until
        // the dialog has closed.
        testing_support::WhenModalNamed(QStringLiteral("frmAssetChoice"), [&](QWidget* w) {
            auto* d = static_cast<TfrmAssetChoice*>(w);
            // The unit figure is looked for by its value and type, p and D, so its caption does
            // not matter.
            for (int i = 0; i < d->ListBoxAsset->count(); ++i)
                offered = offered || d->ListBoxAsset->item(i)->text().contains(QStringLiteral("|p|D"));
            stocks = d->pgcMain->isTabVisible(d->pgcMain->indexOf(d->tsSpecial));
            // Leaving by reject ends the dialog without choosing an item and lets click() return.
            d->reject();
        });
        f->AssetTypeInputFrame->btnChoice->click();
        EXPECT_EQ(offered, QByteArray(level) == "2");
        EXPECT_FALSE(stocks) << "the choice offers classes and calculations only";
    }
}

TEST_F(AssetClassRuleDesk, AStoredRulesMarketRowsSurviveASave)
{
    // The two rows go in before the form opens, so the rule is loaded with them already stored. No
    // direction is given; after the save they are expected to read 0.
    bo_.office().database().exec(
        QStringLiteral("insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (81, 'I', '1'), "
                       "(81, 'I', '2')"));
    auto f = Form(Rule(81), false);
    // The demo rule is static only: the save asks before it goes on.
    QString box;
    // Closing this box has to let the save continue, as mrOk is expected below. Its text is kept
    // to explain the failure if some other box stops the save.
    WhenModal([&box](QWidget* w) {
        box = BoxText(w);
        CloseBox(w);
    });
    EXPECT_EQ(f->AssetTypeInputFrame->Items().size(), 3) << "only the counted items";
    EXPECT_EQ(f->cboAmountType->GetValue(), QStringLiteral("1"));
    f->btnOkClick();
    ASSERT_EQ(f->result(), mrOk) << box.toStdString();
    EXPECT_TRUE(box.startsWith(QStringLiteral("作用范围没有选择[交易]或[指令],是否继续?"))) << box.toStdString();
    EXPECT_EQ(Params(QStringLiteral("81")), QStringList({"C:0:1", "C:1:1", "D:3:2", "G:1:0", "I:1:0", "I:2:0", "N:0:0"}));
}

}  // namespace
