// The switch rule forms of buy and sell bans (I) and same and reverse direction (J) against the
// demo desk's back office: a rule of each on every row saved and reopened live, from its review
// request and from yesterday's copy; the stock-pool classes, the markets and their questions,
// and the exemption count a rule keeps.
#include "risk/rules/frmrisknovaluei.h"
#include "risk/rules/frmrisknovaluej.h"
#include "risk/rules/riskframes.h"

#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwchecklistbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "risk/rules/tests/ruleformdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace risk;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

class SwitchRuleDesk : public RuleFormDesk {
protected:
    static void CheckClasses(TKwCheckListBox* list, const QStringList& codes)
    {
        for (int i = 0; i < list->count(); ++i)
            list->SetChecked(i, codes.contains(list->item(i)->text().section(QLatin1Char('|'), 0, 0)));
    }
    static QString Checked(TKwCheckListBox* list)
    {
        QStringList codes;
        for (int i = 0; i < list->count(); ++i)
            if (list->Checked(i))
                codes << list->item(i)->text().section(QLatin1Char('|'), 0, 0);
        return codes.join(QLatin1Char(','));
    }
    static QStringList Common(TfrmRiskValueA& f)
    {
        return {QStringLiteral("operation:") + f.cboCompDir->GetValue(), QStringLiteral("mode:") + f.cboCtrlMode->GetValue(),
                QStringLiteral("level:") + f.cboCtrlLevel->GetValue(),
                QStringLiteral("funds:") + f.ckcboFund->GetCheckedValues(),
                QStringLiteral("classes:") + Checked(f.ListBoxStockType)};
    }
    static QStringList State(TfrmRiskNoValueI& f)
    {
        return Common(f) + QStringList{QStringLiteral("pool:") + f.cboStockType->GetValue(),
                                       QStringLiteral("pool classes:") + Checked(f.ListBoxStockType2),
                                       QStringLiteral("work:") + f.cboWorkType->GetValue(),
                                       QStringLiteral("types:") + f.kwchckcmbTZLX->text(),
                                       QStringLiteral("persons:") + f.kwchckcmbPerson->text()};
    }
    static QStringList State(TfrmRiskNoValueJ& f)
    {
        return Common(f) + QStringList{QStringLiteral("fund control:") + f.cboFundControl->GetValue(),
                                       QStringLiteral("check:") + f.cboCheckMode->GetValue(),
                                       QStringLiteral("markets:") + f.ckcboMarket->text(),
                                       QStringLiteral("types:") + f.kwchckcmbTZLX->text(),
                                       QStringLiteral("details:") + (f.chbShowInfo->isChecked() ? "1" : "0"),
                                       QStringLiteral("count:") + f.edtAllowOppositeTradeTime->text()};
    }
    // Saves a new rule filled by Fill directly and for review, and reopens it from all three
    // sources; the rows stored and the form's state each time.
    template <class Form>
    void RoundTrip(const QString& letter, const std::function<void(Form&)>& fill, const QStringList& params,
                   const char* rule)
    {
        QStringList before;
        int serial = 0;
        QString inputNo;
        for (const bool review : {false, true}) {
            SCOPED_TRACE(review ? "for review" : "direct");
            bo_.office().database().exec(
                QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 30401").arg(review ? 1 : 0));
            RefreshMemStore(QStringLiteral("tsysparameter"));
            auto f = Open<Form>(letter, {QStringLiteral("c_valve_type=4")}, true);
            ASSERT_TRUE(f);
            f->FNeedCheck = review;
            EXPECT_FALSE(f->cboCompDir->isHidden()) << "the alarm operation is shown";
            EXPECT_TRUE(f->Panel4->isHidden()) << "no thresholds";
            f->edtSummary->setText(QStringLiteral("开关"));
            f->cboCompDir->SetValue(QStringLiteral("2"));
            f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
            f->ckcboFundChange();
            fill(*f);
            before = State(*f);
            f->btnOkClick();
            ASSERT_EQ(f->result(), mrOk);
            serial = f->FSerialNo;
            if (review) {
                inputNo = f->FInputNo;
                EXPECT_EQ(Params(QStringLiteral("tcheckriskcontrolparam"), QStringLiteral("l_input_no = ") + inputNo),
                          params);
                continue;
            }
            EXPECT_EQ(Params(QStringLiteral("triskcontrolparam"), QStringLiteral("l_serial_no = %1").arg(serial)), params);
            EXPECT_EQ(Rows(QStringLiteral("select c_subtype || c_valve_type || c_control_type || c_fund_collect || '|' || "
                                          "c_compare_direction || en_valve1 || c_valve1_operation || '|' || "
                                          "coalesce(en_valve2, 'NULL') from triskcontrol where l_serial_no = %1")
                               .arg(serial)),
                      QStringList{QString::fromLatin1(rule)});
            auto live = Open<Form>(letter, Rule(serial), false);
            EXPECT_EQ(State(*live), before) << "live";
            CopyParamsToHistory(serial, 20200630);
            bo_.office().database().exec(QStringLiteral("delete from triskcontrolparam where l_serial_no = %1").arg(serial));
            auto history = Open<Form>(letter, Rule(serial), false, {20200630, {}});
            EXPECT_EQ(State(*history), before) << "yesterday";
        }
        auto pending = Open<Form>(letter, Rule(serial, inputNo), false, {0, inputNo});
        EXPECT_EQ(State(*pending), before) << "review request";
    }
};

TEST_F(SwitchRuleDesk, ABanByStockPoolClassIsSavedAndReopenedFromEverySource)
{
    RoundTrip<TfrmRiskNoValueI>(
        QStringLiteral("I"),
        [](TfrmRiskNoValueI& f) {
            EXPECT_EQ(f.kwchckcmbTZLX->text(), QStringLiteral("0"));
            EXPECT_EQ(f.kwchckcmbPerson->text(), QStringLiteral("0"));
            EXPECT_TRUE(f.Panel17->isHidden()) << "bans have no fund control";
            f.cboCtrlMode->SetValue(QStringLiteral("4"));
            f.cboCtrlModeChange();
            EXPECT_FALSE(f.pnlStockPool->isHidden());
            f.cboStockType->SetValue(QStringLiteral("3"));
            CheckClasses(f.ListBoxStockType2, {QStringLiteral("0"), QStringLiteral("2")});
            f.cboWorkType->SetValue(QStringLiteral("2"));
            f.kwchckcmbTZLX->setText(QStringLiteral("1,3"));
            f.kwchckcmbPerson->setText(QStringLiteral("4"));
        },
        {"1:2", "2:3", "C:0", "C:2", "H:1", "H:3", "M:4", "N:0"}, "0440|002|NULL");
}

TEST_F(SwitchRuleDesk, ASameAndReverseRuleByClassIsSavedAndReopenedFromEverySource)
{
    RoundTrip<TfrmRiskNoValueJ>(
        QStringLiteral("J"),
        [](TfrmRiskNoValueJ& f) {
            QStringList controls;
            for (int i = 0; i < f.cboFundControl->count(); ++i)
                controls << f.cboFundControl->itemText(i);
            EXPECT_EQ(controls, QStringList({"0|单账户控制", "1|多账户联合控制", "2|单账户、多账户联合控制"}));
            f.cboCtrlMode->SetValue(QStringLiteral("2"));
            f.cboCtrlModeChange();
            CheckClasses(f.ListBoxStockType, {QStringLiteral("0")});
            f.cboFundControl->SetValue(QStringLiteral("2"));
            f.cboCheckMode->SetValue(QStringLiteral("5"));
            f.ckcboMarket->setText(QStringLiteral("1,2"));
            f.kwchckcmbTZLX->setText(QStringLiteral("2"));
            f.chbShowInfo->setChecked(false);
            f.chbRangeI->setChecked(true);
        },
        {"1:5", "2:0", "6:0", "C:0", "H:2", "I:1", "I:2", "N:0"}, "0422|002|NULL");
}

TEST_F(SwitchRuleDesk, TheBanChecksItsPoolAndBringsTheAdvancedPageForward)
{
    auto f = Open<TfrmRiskNoValueI>(QStringLiteral("I"), {QStringLiteral("c_valve_type=4")}, true);
    f->edtSummary->setText(QStringLiteral("禁止"));
    f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
    f->cboWorkType->SetValue(QStringLiteral("1"));
    f->cboCtrlMode->SetValue(QStringLiteral("4"));
    f->cboCtrlModeChange();
    f->cboStockType->SetValue(QStringLiteral("3"));
    const auto refusal = [&] {
        QString shown;
        WhenModal([&shown](QWidget* box) {
            shown = BoxText(box);
            CloseBox(box);
        });
        EXPECT_FALSE(f->CheckRuleValues());
        return shown.section(QLatin1Char('\n'), 0, 0);
    };
    EXPECT_EQ(refusal(), QStringLiteral("请选择【受控制的证券类别】!"));
    CheckClasses(f->ListBoxStockType2, {QStringLiteral("0")});
    f->kwchckcmbPerson->setText(QString());
    EXPECT_EQ(refusal(), QStringLiteral("请选择【人员控制】！"));
    EXPECT_EQ(f->pgcMain->currentWidget(), f->tsAdvance) << "the advanced page is brought forward";
    // "所有人" with another operator goes back to everybody.
    f->pgcMain->setCurrentIndex(0);
    QString shown;
    WhenModal([&shown](QWidget* box) {
        shown = BoxText(box);
        CloseBox(box);
    });
    f->kwchckcmbPerson->setText(QStringLiteral("0,4"));
    f->kwchckcmbPersonChange();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("\"所有人\" 选项只能单独使用，不能和其它人员一起选择！")));
    EXPECT_EQ(f->kwchckcmbPerson->text(), QStringLiteral("0"));
    EXPECT_TRUE(f->CheckRuleValues());
}

TEST_F(SwitchRuleDesk, TheDemoBanReopensOnItsPoolClass)
{
    auto f = Open<TfrmRiskNoValueI>(QStringLiteral("I"), Rule(80), false);
    EXPECT_EQ(f->cboCtrlMode->GetValue(), QStringLiteral("4"));
    EXPECT_EQ(f->cboStockType->GetValue(), QStringLiteral("3"));
    EXPECT_EQ(Checked(f->ListBoxStockType2), QStringLiteral("0,2"));
    EXPECT_EQ(f->cboWorkType->GetValue(), QStringLiteral("1"));
}

TEST_F(SwitchRuleDesk, CrossingPricesTakeTheirMarketsAndTheMarketsTheirQuestions)
{
    auto f = Open<TfrmRiskNoValueJ>(QStringLiteral("J"), {QStringLiteral("c_valve_type=4")}, true);
    f->edtSummary->setText(QStringLiteral("反向"));
    f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
    f->cboCtrlMode->SetValue(QStringLiteral("2"));
    f->cboCtrlModeChange();
    CheckClasses(f->ListBoxStockType, {QStringLiteral("0")});
    QString shown;
    const auto watch = [&shown](bool yes) {
        shown.clear();
        WhenModal([&shown, yes](QWidget* box) {
            shown = BoxText(box).section(QLatin1Char('\n'), 0, 0);
            if (auto* dialog = qobject_cast<QDialog*>(box); dialog && !yes)
                dialog->reject();
            else
                CloseBox(box);
        });
    };
    f->ckcboMarket->setText(QStringLiteral("3"));
    watch(true);
    f->cboCheckMode->SetValue(QStringLiteral("4"));
    f->cboCheckModeChange();
    EXPECT_EQ(shown, QStringLiteral("控制模式选择\"挂单部分不允许买价>=卖价\"时,市场代码只能选择0、1、2、7四类!"));
    EXPECT_EQ(f->cboCheckMode->GetValue(), QStringLiteral("0")) << "the mode falls back";
    f->ckcboMarket->setText(QStringLiteral("1,2,7"));
    f->cboCheckMode->SetValue(QStringLiteral("4"));
    f->cboCheckModeChange();
    EXPECT_EQ(f->cboCheckMode->GetValue(), QStringLiteral("4"));

    struct Case {
        const char* markets;
        const char* question;
    };
    f->chbRangeI->setChecked(false);
    f->cboCheckMode->SetValue(QStringLiteral("1"));
    for (const Case& c : {Case{"5", "市场代码5-银行间、6-场外交易端不控制同向反向,是否继续?"},
                          Case{"0", "市场代码0-所有市场包含的银行间、场外交易端不控制同向反向,是否继续?"}}) {
        SCOPED_TRACE(c.markets);
        f->ckcboMarket->setText(QString::fromLatin1(c.markets));
        watch(false);
        EXPECT_FALSE(f->CheckRuleValues()) << "no keeps the form open";
        EXPECT_EQ(shown, QString::fromUtf8(c.question));
    }
}

TEST_F(SwitchRuleDesk, AStoredExemptionCountIsKeptUnlessJointControlRefusesIt)
{
    bo_.office().database().exec(
        QStringLiteral("update triskcontrolparam set vc_param_value = '3' where l_serial_no = 89 and c_param_type = '6'"));
    auto f = Open<TfrmRiskNoValueJ>(QStringLiteral("J"), Rule(89), false);
    EXPECT_TRUE(f->pnlAllowOpposite->isHidden());
    EXPECT_EQ(f->edtAllowOppositeTradeTime->text(), QStringLiteral("3"));
    f->btnOkClick();
    ASSERT_EQ(f->result(), mrOk);
    EXPECT_EQ(Params(QStringLiteral("triskcontrolparam"), QStringLiteral("l_serial_no = 89 and c_param_type = '6'")),
              QStringList{QStringLiteral("6:3")});
    auto g = Open<TfrmRiskNoValueJ>(QStringLiteral("J"), Rule(89), false);
    QString shown;
    WhenModal([&shown](QWidget* box) {
        shown = BoxText(box);
        CloseBox(box);
    });
    g->cboFundControl->SetValue(QStringLiteral("1"));
    g->cboFundControlChange();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("1|多账户联合控制不允许设置赦免次数，即赦免次数只能为0!")))
        << shown.toStdString();
    EXPECT_EQ(g->edtAllowOppositeTradeTime->text(), QStringLiteral("0"));
}

}  // namespace
