// The daily trading amount rule form (F) against the demo desk's back office: a rule on every
// row saved and reopened live, from its review request and from yesterday's copy, the kind that
// follows the calculation basis, and the amount modes' resets and guards.
#include "risk/rules/frmriskvaluef.h"
#include "risk/rules/riskframes.h"

#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwchecklistbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "risk/rules/tests/ruleformdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using namespace risk;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

// The fixture opens the form for letter F through the shared desk and turns its contents into a
// list of labelled strings. A test takes that list before saving and compares it with the lists of
// the reopened forms, so one comparison covers the whole rule and a mismatch names its row.
class TradingAmountDesk : public RuleFormDesk {
protected:
    // The source decides where a saved rule's parameter rows are read from: the default means the
    // live ones, {20200630, {}} the copy of that day, and {0, inputNo} the rows of a review
    // request.
    static std::unique_ptr<TfrmRiskValueF> Form(const QStringList& values, bool isNew, const Source& from = {})
    {
        return Open<TfrmRiskValueF>(QStringLiteral("F"), values, isNew, from);
    }
    // What the form shows of a rule, one "row:value" per row.
    static QStringList State(TfrmRiskValueF& f)
    {
        // An item reads "code|name", so section 0 keeps the code. With classes 1 and 2 ticked the
        // string becomes "1,2,".
        QString classes;
        for (int i = 0; i < f.ListBoxStockType->count(); ++i)
            if (f.ListBoxStockType->Checked(i))
                classes += f.ListBoxStockType->item(i)->text().section(QLatin1Char('|'), 0, 0) + QLatin1Char(',');
        // The exposure is taken as the text the combo shows, not as a code, so a reopened form
        // matches only if it also finds the exposure's name. The threshold is joined with its
        // unit, so the same number in another unit counts as a difference.
        return {QStringLiteral("mode:") + f.cboCtrlMode->GetValue(),
                QStringLiteral("level:") + f.cboCtrlLevel->GetValue(),
                QStringLiteral("funds:") + f.ckcboFund->GetCheckedValues(),
                QStringLiteral("fund control:") + f.cboFundControl->GetValue(),
                QStringLiteral("amount mode:") + f.cboEdu->GetValue(),
                QStringLiteral("direction:") + f.cboDirection->GetValue(),
                QStringLiteral("basis:") + f.cboCalcBalance->GetValue(),
                QStringLiteral("denominator:") + f.cboAmountType->GetValue(),
                QStringLiteral("exposure:") + f.RiskAssetValueFrame->cboValueSerial->currentText(),
                QStringLiteral("classes:") + classes,
                QStringLiteral("listing day:") + (f.chbCtrlFirst->isChecked() ? "1" : "0"),
                QStringLiteral("types:") + f.kwchckcmbTZLX->text(),
                QStringLiteral("person mode:") + f.cboPersonMode->GetValue(),
                QStringLiteral("persons:") + f.kwchckcmbPerson->text(),
                QStringLiteral("threshold:") + f.edtValue1->text() + f.lbHint1->text()};
    }
};

TEST_F(TradingAmountDesk, ARuleOnEveryRowReopensLiveFromReviewAndFromYesterday)
{
    // An entry is "parameter type:value", and a multiple choice takes one row per code: the ticked
    // classes 1 and 2 become C:1 and C:2, and the "1,2" put in kwchckcmbTZLX becomes H:1 and H:2.
    const QStringList expectedParams{"1:4", "2:2", "3:2", "4:1", "5:0", "6:1", "C:1",
                                     "C:2", "F:2", "G:4", "H:1", "H:2", "N:0"};
    // These live outside the loop because the review request is opened after it, with the values
    // left by the last pass.
    QStringList before;
    int serial = 0;
    QString inputNo;
    // The direct pass has to come first. With the order swapped, the last check would pair the
    // review request's number with the serial and state of the direct rule.
    for (const bool review : {false, true}) {
        SCOPED_TRACE(review ? "for review" : "direct");
        bo_.office().database().exec(
            QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 30401").arg(review ? 1 : 0));
        // The update went straight to the database. The in-memory table is refreshed before the
        // form is built, or the form could still work with the previous pass's value.
        RefreshMemStore(QStringLiteral("tsysparameter"));
        auto f = Form({QStringLiteral("c_valve_type=3")}, true);
        f->FNeedCheck = review;
        // Both lists open on code 0. For persons that code means everyone and can't be combined
        // with others, which the guards test checks.
        EXPECT_EQ(f->kwchckcmbTZLX->text(), QStringLiteral("0"));
        EXPECT_EQ(f->kwchckcmbPerson->text(), QStringLiteral("0"));
        EXPECT_EQ(f->lblTitle->text(), QStringLiteral("当日交易额控制（比例控制）"));
        f->edtSummary->setText(QStringLiteral("卖出比例"));
        f->cboCompDir->SetValue(QStringLiteral("1"));
        f->edtValue1->setText(QStringLiteral("5"));
        f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
        // The test calls the change handlers itself after setting a value, so the form's reaction
        // doesn't depend on the setter raising a signal.
        f->ckcboFundChange();
        f->cboCtrlMode->SetValue(QStringLiteral("2"));
        f->cboCtrlModeChange();
        // SetChecked is called for the unwanted classes too, which clears ticks the form may have
        // set on opening and leaves just 1 and 2.
        for (int i = 0; i < f->ListBoxStockType->count(); ++i) {
            const QString code = f->ListBoxStockType->item(i)->text().section(QLatin1Char('|'), 0, 0);
            f->ListBoxStockType->SetChecked(i, code == QLatin1String("1") || code == QLatin1String("2"));
        }
        f->cboDirection->SetValue(QStringLiteral("2"));
        f->cboCalcBalance->SetValue(QStringLiteral("2"));
        f->cboCalcBalanceChange();
        f->cboAmountType->SetValue(QStringLiteral("4"));
        f->cboAmountTypeChange();
        // Amount type 4 brings up the panel with the exposure frame. The test stops here if it
        // doesn't, because the selection below would make no sense in a hidden panel.
        ASSERT_FALSE(f->PanelAsset->isHidden());
        // This pair matches the exposure row inserted for the history check: layer 1, serial 2.
        // The serial is what the parameter row F:2 holds.
        f->RiskAssetValueFrame->SelectValue(QStringLiteral("1"), QStringLiteral("2"));
        f->chbCtrlFirst->setChecked(false);
        f->kwchckcmbTZLX->setText(QStringLiteral("1,2"));
        f->kwchckcmbPerson->setText(QStringLiteral("4"));
        // The state is taken before the save, so the reopened forms are measured against what was
        // entered.
        before = State(*f);
        f->btnOkClick();
        ASSERT_EQ(f->result(), mrOk);
        serial = f->FSerialNo;
        if (review) {
            // Rows waiting for review are looked up by the request number, which is read from the
            // form after the save, and not by the rule's serial.
            inputNo = f->FInputNo;
            EXPECT_EQ(Params(QStringLiteral("tcheckriskcontrolparam"), QStringLiteral("l_input_no = ") + inputNo),
                      expectedParams);
        } else {
            EXPECT_EQ(Params(QStringLiteral("triskcontrolparam"), QStringLiteral("l_serial_no = %1").arg(serial)),
                      expectedParams);
            // The columns are joined without a separator, so subtype 2, kind 3 and threshold 0.05
            // read "230.05". The 5 typed in the form is a percentage and is stored as 5 / 100.
            EXPECT_EQ(Rows(QStringLiteral("select c_subtype || c_valve_type || en_valve1 from triskcontrol where "
                                          "l_serial_no = %1")
                               .arg(serial)),
                      QStringList{QStringLiteral("230.05")});
            auto live = Form(Rule(serial), false);
            EXPECT_EQ(State(*live), before) << "live";
            // The copy must be made before the live rows are deleted below. Once those are gone,
            // the reopened form can match only by reading the rows of 20200630.
            CopyParamsToHistory(serial, 20200630);
            // The exposure needs a named row for the same day, because State compares the name
            // shown in the combo.
            bo_.office().database().exec(QStringLiteral(
                "insert into thisriskopenset (l_serial_no, vc_name, c_layer, l_date) values (2, '账户股票敞口', '1', 20200630)"));
            bo_.office().database().exec(QStringLiteral("delete from triskcontrolparam where l_serial_no = %1").arg(serial));
            auto history = Form(Rule(serial), false, {20200630, {}});
            EXPECT_EQ(State(*history), before) << "yesterday";
        }
    }
    auto pending = Form(Rule(serial, inputNo), false, {0, inputNo});
    EXPECT_EQ(State(*pending), before) << "review request";
}

// The rule is opened as kind 2, but basis 3 counts shares and turns it into kind 1 on saving.
// Bases 1 and 4 count money and leave it at kind 2.
TEST_F(TradingAmountDesk, TheAbsoluteKindFollowsTheCalculationBasis)
{
    struct Case {
        const char* basis;
        const char* kind;
        const char* unit;
    };
    for (const Case& c : {Case{"3", "1", "万股"}, Case{"1", "2", "万元"}, Case{"4", "2", "万元"}}) {
        SCOPED_TRACE(c.basis);
        auto f = Form({QStringLiteral("c_valve_type=2")}, true);
        EXPECT_EQ(f->cboCtrlMode->GetValue(), QStringLiteral("1")) << "a new rule opens on the second mode";
        // Mode 0 is chosen so that the last check can show that the save writes no selector rows.
        f->cboCtrlMode->SetValue(QStringLiteral("0"));
        f->cboCtrlModeChange();
        f->edtSummary->setText(QStringLiteral("买入"));
        f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
        f->cboDirection->SetValue(QStringLiteral("1"));
        f->cboCalcBalance->SetValue(QString::fromLatin1(c.basis));
        f->cboCalcBalanceChange();
        EXPECT_EQ(f->lbHint1->text(), QString::fromUtf8(c.unit));
        f->edtValue1->setText(QStringLiteral("50"));
        f->btnOkClick();
        ASSERT_EQ(f->result(), mrOk);
        // The threshold is typed in units of ten thousand and stored in full: 50 × 10,000 =
        // 500000, for shares and yuan alike. Basis 3 therefore expects "1|500000|1" and basis 1
        // expects "2|500000|1".
        EXPECT_EQ(Rows(QStringLiteral("select c_valve_type || '|' || en_valve1 || '|' || c_subtype from triskcontrol "
                                      "where l_serial_no = %1")
                           .arg(f->FSerialNo)),
                  QStringList{QString::fromLatin1(c.kind) + QStringLiteral("|500000|1")});
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from triskcontrolparam where l_serial_no = %1 and c_param_type "
                                      "in ('B', 'C', 'E')")
                           .arg(f->FSerialNo)),
                  QStringList{QStringLiteral("0")})
            << "mode 0 has no selector rows";
    }
}

TEST_F(TradingAmountDesk, TheAmountModeResetsWhatItForbidsWithOneMessage)
{
    struct Case {
        const char* what;
        const char* mode;
        // The first function puts the form in a state the new mode may or may not allow; the
        // second tells whether the form corrected it, or left it alone.
        std::function<void(TfrmRiskValueF&)> before;
        std::function<bool(TfrmRiskValueF&)> after;
        const char* message;  // nullptr: nothing reset, no message
    };
    // The second row is the counterpart of the first: under the same mode 1 the direction "greater
    // than" is allowed, so it must survive without a message.
    const Case cases[] = {
        {"total with less than", "1", [](TfrmRiskValueF& f) { f.cboCompDir->SetValue(QStringLiteral("2")); },
         [](TfrmRiskValueF& f) { return f.cboCompDir->currentIndex() < 0; },
         "当额度控制选择汇总金额时比较方向不能有以下选择:\r\n  2:小于\r\n  4:小于等于"},
        {"total with greater than", "1", [](TfrmRiskValueF& f) { f.cboCompDir->SetValue(QStringLiteral("1")); },
         [](TfrmRiskValueF& f) { return f.cboCompDir->GetValue() == QLatin1String("1"); }, nullptr},
        {"single order", "2",
         [](TfrmRiskValueF& f) {
             // Three forbidden choices are made at once to show that they are reported in one
             // numbered list and not in three boxes.
             f.chbSumCTL->setChecked(true);
             f.cboFundControl->SetValue(QStringLiteral("1"));
             f.cboDirection->SetValue(QStringLiteral("3"));
         },
         [](TfrmRiskValueF& f) {
             // The resets differ by control: the tick goes, the fund control falls back to 0, and
             // the direction is left with nothing selected.
             return !f.chbSumCTL->isChecked() && f.cboFundControl->GetValue() == QLatin1String("0") &&
                    f.cboDirection->currentIndex() < 0;
         },
         "当额度控制选择单笔时不能有以下选择:\r\n  1:汇总控制不能选中\r\n  2:账户控制不能选择[多账户联合控制]\r\n  "
         "3:委托方向不能选择[买＋卖]、[买－卖]、[卖－买]"},
        {"single instruction", "3",
         [](TfrmRiskValueF& f) {
             f.chbSumCTL->setChecked(false);
             f.chbRangeT->setChecked(true);
             f.cboPersonMode->SetValue(QStringLiteral("2"));
         },
         [](TfrmRiskValueF& f) {
             // Mode 3 treats the sum box the opposite way to mode 2: here it must be ticked, so
             // the reset turns it on.
             return f.chbSumCTL->isChecked() && !f.chbRangeT->isChecked() && f.cboPersonMode->GetValue() == "1";
         },
         "当额度控制选择单个指令时不能有以下选择:\r\n  1:汇总控制不能取消选中\r\n  2:控制范围不选择[交易]\r\n  "
         "3:控制方式不选择[小于]或[小于等于]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh form per case keeps the resets of one case out of the next.
        auto f = Form({QStringLiteral("c_valve_type=2")}, true);
        c.before(*f);
        int boxes = 0;
        QString shown;
        // The closing action is arranged before the mode changes, because a modal box holds up the
        // handler that opened it until it is closed.
        if (c.message)
            WhenModal([&](QWidget* box) {
                ++boxes;
                shown = BoxText(box);
                CloseBox(box);
            });
        f->cboEdu->SetValue(QString::fromLatin1(c.mode));
        f->cboEduChange();
        EXPECT_TRUE(c.after(*f));
        if (c.message) {
            EXPECT_EQ(boxes, 1);
            // Only the start of the text is compared, so wording after the listed choices is left
            // open.
            EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.message))) << shown.toStdString();
        }
    }
}

TEST_F(TradingAmountDesk, GuardsRefuseAtOnceWhatTheAmountModeForbids)
{
    auto f = Form({QStringLiteral("c_valve_type=2")}, true);
    // Unlike the test above, this sets the amount mode without calling cboEduChange and then makes
    // the forbidden change, so the message is expected from the changed control's own handler.
    const auto refused = [&](const char* mode, const std::function<void()>& change, const char* message) {
        f->cboEdu->SetValue(QString::fromLatin1(mode));
        QString shown;
        WhenModal([&shown](QWidget* box) {
            shown = BoxText(box);
            CloseBox(box);
        });
        change();
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(message))) << shown.toStdString();
    };
    // The box is cleared first because click() toggles it: from a ticked state the click would
    // remove the choice instead of making it.
    f->chbRangeT->setChecked(false);
    refused(
        "3", [&] { f->chbRangeT->click(); }, "当额度方式选择【单个指令】时，控制范围不能选择【交易】!");
    EXPECT_FALSE(f->chbRangeT->isChecked());
    refused(
        "2", [&] { f->chbSumCTL->click(); }, "当额度控制选择单笔时,汇总控制不能选中!");
    EXPECT_FALSE(f->chbSumCTL->isChecked());
    refused(
        "2",
        [&] {
            f->cboDirection->SetValue(QStringLiteral("4"));
            f->cboDirectionChange();
        },
        "当额度控制选择单笔时,委托方向不能选择[买－卖]!");
    // The refused direction isn't put back to an earlier value; the combo ends up with no
    // selection.
    EXPECT_LT(f->cboDirection->currentIndex(), 0);
    refused(
        "1",
        [&] {
            f->cboCompDir->SetValue(QStringLiteral("4"));
            f->cboCompDirChange();
        },
        "当额度方式选择【合计】或【单个指令】时，比较方向不能选择【小于 或 小于等于】!");
    // Here the combo returns to its first entry, whereas the reset by cboEduChange leaves the same
    // combo with no selection.
    EXPECT_EQ(f->cboCompDir->currentIndex(), 0);
    refused(
        "1",
        [&] {
            // This refusal concerns the persons list itself and doesn't mention the amount mode.
            // Code 0, everyone, together with 4 empties the whole list and doesn't fall back to 0.
            f->kwchckcmbPerson->setText(QStringLiteral("0,4"));
            f->kwchckcmbPersonChange();
        },
        "\"所有人\" 选项只能单独使用，不能和其它人员一起选择！");
    EXPECT_EQ(f->kwchckcmbPerson->text(), QString());
}

TEST_F(TradingAmountDesk, TheDemoRuleOpensInTenThousandShares)
{
    // Basis 3 counts shares, so the 500 shown stands for 500 × 10,000 = 5,000,000 shares.
    auto f = Form(Rule(83), false);
    EXPECT_EQ(f->cboCalcBalance->GetValue(), QStringLiteral("3"));
    EXPECT_EQ(f->lbHint1->text(), QStringLiteral("万股"));
    EXPECT_EQ(f->edtValue1->text(), QStringLiteral("500"));
    EXPECT_EQ(f->cboDirection->GetValue(), QStringLiteral("1"));
}

}  // namespace
