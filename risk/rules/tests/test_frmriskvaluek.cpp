// The remaining days and duration rule form (K) against the demo desk's back office: a rule on
// every row saved and reopened live, from its review request, from yesterday's copy and from a
// template; what the control mode and calculation type fix.
#include "risk/rules/frmriskvaluek.h"
#include "risk/rules/riskframes.h"

#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwchecklistbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "risk/rules/tests/ruleformdesk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using namespace risk;

// The fixture reads the K form into labelled strings and can list its classes with or without
// regard to ticks. That second view is needed because the calculation type changes which classes
// are offered, not just which are ticked.
class RemainingDaysDesk : public RuleFormDesk {
protected:
    static std::unique_ptr<TfrmRiskValueK> Form(const QStringList& values, bool isNew, const Source& from = {})
    {
        return Open<TfrmRiskValueK>(QStringLiteral("K"), values, isNew, from);
    }
    // With checkedOnly false the result is the whole list on offer; with true it is the rule's
    // choice. Codes are returned separately, so the tests can compare them as a list.
    static QStringList Classes(TfrmRiskValueK& f, bool checkedOnly)
    {
        QStringList codes;
        for (int i = 0; i < f.ListBoxStockType->count(); ++i)
            if (!checkedOnly || f.ListBoxStockType->Checked(i))
                codes << f.ListBoxStockType->item(i)->text().section(QLatin1Char('|'), 0, 0);
        return codes;
    }
    static QStringList State(TfrmRiskValueK& f)
    {
        return {QStringLiteral("level:") + f.cboCtrlLevel->GetValue(),
                QStringLiteral("funds:") + f.ckcboFund->GetCheckedValues(),
                QStringLiteral("units:") + f.chkAsset->GetCheckedValues(),
                QStringLiteral("mode:") + f.cboCtrlMode->GetValue(),
                QStringLiteral("calc:") + f.cboCalcType->GetValue(),
                QStringLiteral("fund control:") + f.cboFundControl->GetValue(),
                QStringLiteral("classes:") + Classes(f, true).join(QLatin1Char(',')),
                QStringLiteral("denominator:") + f.cboAmountType->GetValue(),
                QStringLiteral("exposure:") + f.RiskAssetValueFrame->cboValueSerial->currentText(),
                QStringLiteral("sum:") + (f.chbSumCTL->isChecked() ? "1" : "0"),
                QStringLiteral("threshold:") + f.edtValue1->text() + f.lbHint1->text()};
    }
};

TEST_F(RemainingDaysDesk, ARuleOnEveryRowReopensLiveFromReviewFromYesterdayAndFromATemplate)
{
    // Mode 5 is saved as 1:5, and the two ticked classes take a row each, C:0 and C:2. G:4 goes
    // with the denominator 4 and F:2 with the exposure chosen for it.
    const QStringList expectedParams{"1:5", "2:1", "C:0", "C:2", "F:2", "G:4"};
    QStringList before;
    int serial = 0;
    QString inputNo;
    // The review pass runs last because the request is opened after the loop with the state and
    // serial it leaves behind.
    for (const bool review : {false, true}) {
        SCOPED_TRACE(review ? "for review" : "direct");
        bo_.office().database().exec(
            QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 30401").arg(review ? 1 : 0));
        RefreshMemStore(QStringLiteral("tsysparameter"));
        auto f = Form({QStringLiteral("c_valve_type=3")}, true);
        f->FNeedCheck = review;
        // A new rule opens on mode 1, where the sum box is ticked and locked. The change to mode 5
        // below must unlock it before the test can clear it.
        EXPECT_EQ(f->cboCtrlMode->GetValue(), QStringLiteral("1"));
        EXPECT_TRUE(f->chbSumCTL->isChecked());
        EXPECT_FALSE(f->chbSumCTL->isEnabled());
        EXPECT_EQ(f->lblTitle->text(), QStringLiteral("剩余天数控制（比例控制）"));
        f->edtSummary->setText(QStringLiteral("剩余天数比例"));
        f->cboCompDir->SetValue(QStringLiteral("1"));
        f->edtValue1->setText(QStringLiteral("20"));
        f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
        f->ckcboFundChange();
        f->cboCtrlMode->SetValue(QStringLiteral("5"));
        f->cboCtrlModeChange();
        EXPECT_TRUE(f->chbSumCTL->isEnabled());
        EXPECT_FALSE(f->pnlCalcType->isHidden());
        // The calculation type is set before the classes, because type 2 would reduce the list to
        // class 2 and class 0 couldn't be ticked.
        f->cboCalcType->SetValue(QStringLiteral("1"));
        f->cboCalcTypeChange();
        for (int i = 0; i < f->ListBoxStockType->count(); ++i) {
            const QString code = f->ListBoxStockType->item(i)->text().section(QLatin1Char('|'), 0, 0);
            f->ListBoxStockType->SetChecked(i, code == QLatin1String("0") || code == QLatin1String("2"));
        }
        f->chbSumCTL->setChecked(false);
        f->cboAmountType->SetValue(QStringLiteral("4"));
        f->cboAmountTypeChange();
        ASSERT_FALSE(f->PanelAsset->isHidden());
        f->RiskAssetValueFrame->SelectValue(QStringLiteral("1"), QStringLiteral("2"));
        // This snapshot, taken before saving, is the standard for the four ways of reopening.
        before = State(*f);
        f->btnOkClick();
        ASSERT_EQ(f->result(), mrOk);
        serial = f->FSerialNo;
        if (review) {
            inputNo = f->FInputNo;
            EXPECT_EQ(Params(QStringLiteral("tcheckriskcontrolparam"), QStringLiteral("l_input_no = ") + inputNo),
                      expectedParams);
            continue;
        }
        EXPECT_EQ(Params(QStringLiteral("triskcontrolparam"), QStringLiteral("l_serial_no = %1").arg(serial)),
                  expectedParams);
        // The digits are subtype 2, kind 3, control type 2 and stock collect 0. The 20 typed as a
        // percentage is stored as 20 / 100 = 0.2.
        EXPECT_EQ(Rows(QStringLiteral("select c_subtype || c_valve_type || c_control_type || c_stock_collect || '|' || "
                                      "en_valve1 from triskcontrol where l_serial_no = %1")
                           .arg(serial)),
                  QStringList{QStringLiteral("2320|0.2")});
        auto live = Form(Rule(serial), false);
        EXPECT_EQ(State(*live), before) << "live";
        // A template carries its rows into the new rule.
        auto made = Open<TfrmRiskValueK>(QStringLiteral("K"), Rule(serial), true);
        made->FFromTemplate = true;
        // The template flag can be set only after Open has built the form, so the rule is
        // initialised a second time with the flag in place. This has to happen while the live
        // parameter rows still exist, since they are deleted further down.
        made->InitRule(Rule(serial), true, false, QStringLiteral("0"), false, true);
        EXPECT_EQ(State(*made), before) << "from a template";
        // Copying comes before deleting, so that the history form finds its rows under 20200630
        // and nothing under the live rule.
        CopyParamsToHistory(serial, 20200630);
        // The exposure's name must exist for that day too, because the state holds the name and
        // not the serial.
        bo_.office().database().exec(QStringLiteral(
            "insert into thisriskopenset (l_serial_no, vc_name, c_layer, l_date) values (2, '账户股票敞口', '1', 20200630)"));
        bo_.office().database().exec(QStringLiteral("delete from triskcontrolparam where l_serial_no = %1").arg(serial));
        auto history = Form(Rule(serial), false, {20200630, {}});
        EXPECT_EQ(State(*history), before) << "yesterday";
    }
    auto pending = Form(Rule(serial, inputNo), false, {0, inputNo});
    EXPECT_EQ(State(*pending), before) << "review request";
}

TEST_F(RemainingDaysDesk, TheModeAndCalculationTypeFixTheRowsUnitsAndClasses)
{
    auto f = Form({QStringLiteral("c_valve_type=1")}, true);
    // The full list is kept as it was on opening, to check at the end that it comes back after a
    // reduction.
    const QStringList cacheClasses = Classes(*f, false);
    struct Case {
        const char* mode;
        const char* calc;
        bool calcShown;
        bool sumChecked;
        bool sumEnabled;
        const char* unit;
    };
    // The unit is years only for mode 2 with type 2. Mode 3 with the same type stays in days,
    // because there the type is hidden and has no effect on the unit. Mode 1 locks the sum box
    // ticked, modes 2 to 4 lock it cleared.
    const Case cases[] = {
        {"1", "1", false, true, false, "天"},  {"2", "2", true, false, false, "年"},  {"2", "1", true, false, false, "天"},
        {"3", "2", false, false, false, "天"}, {"4", "1", false, false, false, "天"},
    };
    // One form runs through the cases, so each one also tests the change from the settings before
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + "/" + c.calc);
        f->cboCtrlMode->SetValue(QString::fromLatin1(c.mode));
        // The mode's handler runs before the type is set, so the type's handler already works with
        // the new mode.
        f->cboCtrlModeChange();
        f->cboCalcType->SetValue(QString::fromLatin1(c.calc));
        f->cboCalcTypeChange();
        EXPECT_EQ(!f->pnlCalcType->isHidden(), c.calcShown);
        EXPECT_EQ(f->chbSumCTL->isChecked(), c.sumChecked);
        EXPECT_EQ(f->chbSumCTL->isEnabled(), c.sumEnabled);
        EXPECT_TRUE(f->Panel11->isHidden());
        EXPECT_EQ(f->lbHint1->text(), QString::fromUtf8(c.unit));
    }
    // Mode 5 is where the type governs the class list: type 2 cuts it to class 2, and going back
    // to type 1 must restore the full list.
    f->cboCtrlMode->SetValue(QStringLiteral("5"));
    f->cboCtrlModeChange();
    f->cboCalcType->SetValue(QStringLiteral("2"));
    f->cboCalcTypeChange();
    EXPECT_EQ(Classes(*f, false), QStringList{QStringLiteral("2")}) << "the duration counts the bond classes only";
    f->cboCalcType->SetValue(QStringLiteral("1"));
    f->cboCalcTypeChange();
    EXPECT_EQ(Classes(*f, false), cacheClasses);
}

TEST_F(RemainingDaysDesk, TheDemoRuleOpensOnTheDurationOfBonds)
{
    // The stored rule must bring back both the reduced class list and the tick on its one entry.
    // The 3 is shown in years because type 2 applies under mode 5.
    auto f = Form(Rule(86), false);
    EXPECT_EQ(f->cboCtrlMode->GetValue(), QStringLiteral("5"));
    EXPECT_EQ(f->cboCalcType->GetValue(), QStringLiteral("2"));
    EXPECT_EQ(Classes(*f, true), QStringList{QStringLiteral("2")});
    EXPECT_EQ(f->lbHint1->text(), QStringLiteral("年"));
    EXPECT_EQ(f->edtValue1->text(), QStringLiteral("3"));
}

}  // namespace
