// The trading volume (G) and execution price (H) rule form against the demo desk's back
// office: a rule of each letter on every row saved and reopened live, from its review request
// and from yesterday's copy; the variants; the refusals of the reference price and the period.
#include "risk/rules/frmriskvalueh.h"
#include "risk/rules/riskframes.h"

#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwchecklistbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/rules/tests/ruleformdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace risk;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

// One form class serves both letters, so the fixture passes the letter on each opening. The letter
// decides which panels the form shows, and State has to allow for that when it compares a form
// before saving with the same rule reopened.
class VolumePriceDesk : public RuleFormDesk {
protected:
    static std::unique_ptr<TfrmRiskValueH> Form(const QString& letter, const QStringList& values, bool isNew,
                                                const Source& from = {})
    {
        return Open<TfrmRiskValueH>(letter, values, isNew, from);
    }
    // Markets, recent days and the second price count as blank while their panel is hidden. Text
    // left in a control that the current letter or kind doesn't use then can't cause a false
    // difference.
    static QStringList State(TfrmRiskValueH& f)
    {
        QString classes;
        // The loop collects the codes in front of the bar, in list order, with a comma after each
        // one; a single ticked class 0 gives "0,".
        for (int i = 0; i < f.ListBoxStockType->count(); ++i)
            if (f.ListBoxStockType->Checked(i))
                classes += f.ListBoxStockType->item(i)->text().section(QLatin1Char('|'), 0, 0) + QLatin1Char(',');
        return {QStringLiteral("mode:") + f.cboCtrlMode->GetValue(),
                QStringLiteral("level:") + f.cboCtrlLevel->GetValue(),
                QStringLiteral("funds:") + f.ckcboFund->GetCheckedValues(),
                QStringLiteral("units:") + f.chkAsset->GetCheckedValues(),
                QStringLiteral("fund control:") + f.cboFundControl->GetValue(),
                QStringLiteral("markets:") + (f.pnlMarket->isHidden() ? QString() : f.ckcboMarket->text()),
                QStringLiteral("numerator:") + f.cmbNumeratorType->GetValue(),
                QStringLiteral("price type:") + f.kwcboPriceType->GetValue(),
                QStringLiteral("days:") + (f.pnlCmpDay->isHidden() ? QString() : f.edtComDay->text()),
                QStringLiteral("calc:") + f.cboCalType->GetValue(),
                QStringLiteral("direction:") + f.cboDirection->GetValue(),
                QStringLiteral("second:") + (f.pnlType->isHidden() ? QString() : f.cboType->GetValue()),
                QStringLiteral("period:") + f.edtTime->text(),
                QStringLiteral("stocks:") + f.StockInputFrame->StockList.join(QLatin1Char(' ')),
                QStringLiteral("classes:") + classes,
                QStringLiteral("listing day:") + (f.chbCtrlFirst->isChecked() ? "1" : "0"),
                QStringLiteral("period numerator:") + (f.chkEnableNumeratorCondition->isChecked() ? "1" : "0"),
                QStringLiteral("threshold:") + f.edtValue1->text() + f.lbHint1->text()};
    }
};

// Both letters go through the same steps: save directly and reopen from the live rows and from the
// day's copy, then save for review and reopen from the request.
TEST_F(VolumePriceDesk, ARuleOfEachLetterOnEveryRowReopensLiveFromReviewAndFromYesterday)
{
    struct Case {
        const char* letter;
        const char* kind;
        // The function first checks how the letter's empty form opens and then fills in what is
        // particular to it. It runs after the common fields are set.
        std::function<void(TfrmRiskValueH&)> fill;
        // These are the "type:value" rows expected in the live and in the review table alike. An
        // entry such as "2: " expects a row whose value is a single blank, so the row must exist
        // even without a choice.
        QStringList params;
        // The bar keeps the threshold apart from the three codes. "231|0.05" is subtype 2, kind 3,
        // fund collect 1 and 5 percent stored as a fraction; "120|5" is an absolute price of 5,
        // stored as typed.
        const char* rule;  // c_subtype, c_valve_type, c_fund_collect and en_valve1
    };
    const Case cases[] = {
        {"G",
         "3",
         [](TfrmRiskValueH& f) {
             EXPECT_EQ(f.cboCtrlMode->GetValue(), QStringLiteral("2"));
             // The tests ask isHidden() because it reports what the form itself hid. In Qt
             // isVisible() would also be false when a parent window isn't on screen.
             EXPECT_FALSE(f.Panel17->isHidden());
             EXPECT_TRUE(f.pnlMarket->isHidden());
             EXPECT_FALSE(f.pnlCmpDay->isHidden()) << "the first denominator counts recent days";
             // Comparing inside the call sets and clears in one go, so class 0 alone stays ticked
             // and a single row C:0 is expected.
             for (int i = 0; i < f.ListBoxStockType->count(); ++i)
                 f.ListBoxStockType->SetChecked(i, f.ListBoxStockType->item(i)->text().section(QLatin1Char('|'), 0, 0) ==
                                                       QLatin1String("0"));
             f.cboFundControl->SetValue(QStringLiteral("1"));
             f.edtComDay->setText(QStringLiteral("5"));
             f.cboType->SetValue(QStringLiteral("1"));
             // The handler runs before the numerator condition is ticked, because a change of this
             // type can clear and lock that box, as type 2 does in the last test.
             f.cboTypeChange();
             f.chkEnableNumeratorCondition->setChecked(true);
             f.chbCtrlFirst->setChecked(false);
             f.cboDirection->SetValue(QStringLiteral("3"));
         },
         {"1:1", "2: ", "3:3", "4:5", "5:0", "6:1", "8:0", "C:0", "N:0", "P:2"},
         "231|0.05"},
        {"H",
         "2",
         [](TfrmRiskValueH& f) {
             EXPECT_EQ(f.cboCtrlMode->GetValue(), QStringLiteral("1"));
             EXPECT_TRUE(f.Panel17->isHidden());
             EXPECT_FALSE(f.pnlMarket->isHidden());
             EXPECT_TRUE(f.pnlType->isHidden()) << "an absolute price has no reference price";
             // The stock is entered the way a user does it: the code goes into the picker and the
             // select button adds it to StockList, which State reads. It is saved as B:600000SS.
             f.StockInputFrame->fmStockCode1->SetInterCode(QStringLiteral("600000SS"));
             f.StockInputFrame->btnSelect->click();
             // Two markets in one text become two parameter rows, I:1 and I:2.
             f.ckcboMarket->setText(QStringLiteral("1,2"));
             f.cmbNumeratorType->SetValue(QStringLiteral("6"));
             // The price type can be chosen only once the handler has enabled it for numerator 6.
             // Numerator 1 would lock it at 2, so this call must come before the value -1 is set.
             f.cmbNumeratorTypeChange();
             EXPECT_TRUE(f.kwcboPriceType->isEnabled());
             f.kwcboPriceType->SetValue(QStringLiteral("-1"));
             f.cboDirection->SetValue(QStringLiteral("1"));
         },
         {"2: ", "3:1", "5:6", "8:0", "B:600000SS", "I:1", "I:2", "N:0", "P:-1"},
         "120|5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        const QString letter = QString::fromLatin1(c.letter);
        // These are reset for each letter but shared by its two passes, since the review request
        // is opened after the inner loop.
        QStringList before;
        int serial = 0;
        QString inputNo;
        // The review pass comes last, so that serial, before and inputNo belong to the same rule
        // when the request is opened.
        for (const bool review : {false, true}) {
            SCOPED_TRACE(review ? "for review" : "direct");
            bo_.office().database().exec(
                QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 30401").arg(review ? 1 : 0));
            // The parameter was changed in the database alone, so the cached table is renewed
            // before the form is built.
            RefreshMemStore(QStringLiteral("tsysparameter"));
            auto f = Form(letter, {QStringLiteral("c_valve_type=") + QString::fromLatin1(c.kind)}, true);
            f->FNeedCheck = review;
            f->edtSummary->setText(QStringLiteral("成交控制"));
            f->cboCompDir->SetValue(QStringLiteral("1"));
            f->edtValue1->setText(QStringLiteral("5"));
            f->cboCtrlLevel->SetValue(QStringLiteral("1"));
            // The level's handler runs before the funds are ticked, so the ticks are made in the
            // state the form has for that level.
            f->cboCtrlLevelChange();
            f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
            f->ckcboFundChange();
            c.fill(*f);
            before = State(*f);
            f->btnOkClick();
            ASSERT_EQ(f->result(), mrOk);
            serial = f->FSerialNo;
            if (review) {
                inputNo = f->FInputNo;
                EXPECT_EQ(Params(QStringLiteral("tcheckriskcontrolparam"), QStringLiteral("l_input_no = ") + inputNo),
                          c.params);
                // The checks below belong to the live tables, while the request is looked up by
                // its number in the review table.
                continue;
            }
            EXPECT_EQ(Params(QStringLiteral("triskcontrolparam"), QStringLiteral("l_serial_no = %1").arg(serial)), c.params);
            EXPECT_EQ(Rows(QStringLiteral("select c_subtype || c_valve_type || c_fund_collect || '|' || en_valve1 from "
                                          "triskcontrol where l_serial_no = %1")
                               .arg(serial)),
                      QStringList{QString::fromLatin1(c.rule)});
            auto live = Form(letter, Rule(serial), false);
            EXPECT_EQ(State(*live), before) << "live";
            // The day's copy is taken while the live parameter rows still exist; they are deleted
            // before the form is opened on that date.
            CopyParamsToHistory(serial, 20200630);
            // The H rule names a stock, so the stock is given a record for the copied day as well.
            // The insert runs once for each letter, and "or ignore" lets the second run pass if
            // the row is already there.
            bo_.office().database().exec(
                QStringLiteral("insert or ignore into thisstockinfo (l_date, vc_inter_code, vc_report_code, vc_stock_name, "
                               "c_market_no) select 20200630, vc_inter_code, vc_report_code, vc_stock_name, c_market_no "
                               "from tstockinfo where vc_inter_code = '600000SS'"));
            bo_.office().database().exec(QStringLiteral("delete from triskcontrolparam where l_serial_no = %1").arg(serial));
            auto history = Form(letter, Rule(serial), false, {20200630, {}});
            EXPECT_EQ(State(*history), before) << "yesterday";
        }
        // The request number is given twice, to fetch the rule and to pick the parameter rows.
        auto pending = Form(letter, Rule(serial, inputNo), false, {0, inputNo});
        EXPECT_EQ(State(*pending), before) << "review request";
    }
}

TEST_F(VolumePriceDesk, TheDemoRulesOpenWithTheirPeriodAndPrices)
{
    auto g = Form(QStringLiteral("G"), Rule(87), false);
    // The two trading sessions are separate parameter rows, and the form joins them with a bar.
    EXPECT_EQ(g->edtTime->text(), QStringLiteral("093000,113000|130000,150000"));
    EXPECT_TRUE(g->pnlTime->isHidden()) << "a valid period stays hidden";
    EXPECT_EQ(g->edtComDay->text(), QStringLiteral("5"));
    EXPECT_TRUE(g->chkEnableNumeratorCondition->isChecked());
    EXPECT_EQ(g->lblTitle->text(), QStringLiteral("当日交易量/市场成交量控制（比例控制）"));
    auto h = Form(QStringLiteral("H"), Rule(88), false);
    EXPECT_EQ(h->ckcboMarket->text(), QStringLiteral("1"));
    EXPECT_EQ(h->lbHint1->text(), QStringLiteral("元"));
    // An absolute price isn't scaled, unlike the amounts of the F form, which are typed in units
    // of ten thousand.
    EXPECT_EQ(h->edtValue1->text(), QStringLiteral("0.5")) << "yuan as typed";
    EXPECT_FALSE(h->kwcboPriceType->isEnabled()) << "an order price fixes the price type";
    // A rule that opens correctly must also pass the form's own checks without being touched.
    for (TfrmRiskValueH* f : {g.get(), h.get()}) {
        f->btnOkClick();
        EXPECT_EQ(f->result(), mrOk) << "saved unchanged";
    }
}

TEST_F(VolumePriceDesk, PeriodsAreRefusedWithTheirTexts)
{
    struct Case {
        const char* period;
        const char* refusal;  // empty: passes
    };
    // The cases break one rule at a time. "250000,260000" has six digits and runs in the right
    // order, so what remains to refuse is hour 25. Equal times fail because the start must lie
    // strictly before the end, and "093000" fails for want of an end.
    const Case cases[] = {
        {"093000,113000|130000,150000", ""},
        {"93000,113000", "请使用六位数字来完整的表示时间！"},
        {"0930000,113000", "请使用六位数字来完整的表示时间！"},
        {"113000,093000", "开始时间须小于结束时间！"},
        {"093000,093000", "开始时间须小于结束时间！"},
        {"250000,260000", "请设置正确的时间值！"},
        {"093000", "校验【适用时段】失败,请检查输入是否合理！"},
    };
    // PeriodRefusal is static and returns its text, so the cases need neither a form nor a message
    // box.
    for (const Case& c : cases)
        EXPECT_EQ(TfrmRiskValueH::PeriodRefusal(QString::fromLatin1(c.period)), QString::fromUtf8(c.refusal)) << c.period;
    // A stored period that fails shows the edit, so the rule can be saved again.
    bo_.office().database().exec(
        QStringLiteral("update triskcontrolparam set vc_param_value = '150000,093000' where l_serial_no = 87 and "
                       "vc_param_value = '130000,150000'"));
    // With the second session turned round, the stored period ends in "150000,093000", whose start
    // lies after its end.
    auto g = Form(QStringLiteral("G"), Rule(87), false);
    EXPECT_FALSE(g->pnlTime->isHidden());
}

TEST_F(VolumePriceDesk, ChoicesAreRefusedAtOnceOrAtSave)
{
    // The helper returns the text of the box opened during the action, or an empty string if none
    // was read. It ignores the action's own result, so actions with nothing to report simply
    // return true.
    const auto refusal = [](const std::function<bool()>& act) {
        QString shown;
        WhenModal([&shown](QWidget* box) {
            shown = BoxText(box);
            CloseBox(box);
        });
        act();
        return shown;
    };
    auto h = Form(QStringLiteral("H"), {QStringLiteral("c_valve_type=3")}, true);
    // The other fields are filled in so that the price clash is the one thing left to refuse; the
    // same form passes below once the numerator is changed.
    h->edtSummary->setText(QStringLiteral("价格"));
    h->edtValue1->setText(QStringLiteral("3"));
    h->ckcboFund->SetCheckedValues(QStringLiteral("1"));
    h->StockInputFrame->fmStockCode1->SetInterCode(QStringLiteral("600000SS"));
    h->StockInputFrame->btnSelect->click();
    h->cboDirection->SetValue(QStringLiteral("3"));
    h->cmbNumeratorType->SetValue(QStringLiteral("3"));
    h->cmbNumeratorTypeChange();
    // Code 3 is the latest price in both combos, so the rule would compare the price with itself.
    h->cboType->SetValue(QStringLiteral("3"));
    EXPECT_TRUE(refusal([&] {
                    return h->CheckRuleValues();
                }).startsWith(QStringLiteral("【分子类型】和【比较价格】不可同为最新价，请重新选择！")));
    // Numerator 1 also fixes the price type: the combo is set to 2 and locked. The rule then
    // passes with no other change.
    h->cmbNumeratorType->SetValue(QStringLiteral("1"));
    h->cmbNumeratorTypeChange();
    EXPECT_FALSE(h->kwcboPriceType->isEnabled());
    EXPECT_EQ(h->kwcboPriceType->GetValue(), QStringLiteral("2"));
    EXPECT_TRUE(h->CheckRuleValues());
    EXPECT_TRUE(refusal([&] {
                    h->ckcboMarket->setText(QStringLiteral("0,1"));
                    h->ckcboMarketChange();
                    return true;
                }).startsWith(QStringLiteral("\"所有市场\" 选项只能单独使用，不能和其它市场一起选择！")));
    // The whole text is cleared, including market 1, which would have been valid alone.
    EXPECT_EQ(h->ckcboMarket->text(), QString());

    auto g = Form(QStringLiteral("G"), {QStringLiteral("c_valve_type=3")}, true);
    // The box is ticked first, so the check below shows that type 2 removes an existing tick and
    // also prevents a new one.
    g->chkEnableNumeratorCondition->setChecked(true);
    g->cboType->SetValue(QStringLiteral("2"));
    g->cboTypeChange();
    EXPECT_FALSE(g->chkEnableNumeratorCondition->isChecked());
    EXPECT_FALSE(g->chkEnableNumeratorCondition->isEnabled());
}

}  // namespace
