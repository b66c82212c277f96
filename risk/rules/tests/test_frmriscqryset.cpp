// The rule and review query dialogs: what is typed, the conditions put back at every showing
// (a cancelled or reset edit never survives), the remembered date, the refusals.

#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "risk/rules/frmriscqryset.h"
#include "risk/rules/tests/exposuredesk.h"
#include "testing/modal.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using risk::TfrmRiscQryCheckSet;
using risk::TfrmRiscQrySet;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

class QuerySetDesk : public ExposureDesk {
protected:
    // Shown modally; Steps runs in it, then the button ends it.
    static int Show(TfrmRiscQrySet& Dialog, const std::function<void()>& Steps, QPushButton* End)
    {
        WhenModal([&](QWidget*) {
            Steps();
            End->click();
        });
        return Dialog.exec();
    }
};

TEST_F(QuerySetDesk, CancelAndResetLeaveTheConfirmedConditions)
{
    TfrmRiscQrySet d;
    d.FillChoices(QStringLiteral("ABK1"));
    Show(
        d,
        [&] {
            QTest::keyClicks(d.edtRiskId, QStringLiteral("1a, 2"));
            EXPECT_EQ(d.edtRiskId->text(), QStringLiteral("1,2")) << "only digits and commas are typed";
            d.edtSummary->setText(QStringLiteral("万科"));
            d.chkStock->setChecked(true);
        },
        d.btnOK);
    EXPECT_EQ(d.Conditions().GetText().isEmpty(), false);
    Show(
        d,
        [&] {
            EXPECT_EQ(d.edtRiskId->text(), QStringLiteral("1,2"));
            d.edtRiskId->setText(QStringLiteral("9"));
            d.edtSummary->clear();
        },
        d.btnCancel);
    Show(
        d,
        [&] {
            EXPECT_EQ(d.edtRiskId->text(), QStringLiteral("1,2")) << "the cancelled edit is gone";
            EXPECT_EQ(d.edtSummary->text(), QStringLiteral("万科"));
            d.btnReset->click();
            EXPECT_TRUE(d.edtRiskId->text().isEmpty());
            EXPECT_FALSE(d.chkStock->isChecked());
        },
        d.btnCancel);
    Show(
        d,
        [&] {
            EXPECT_EQ(d.edtRiskId->text(), QStringLiteral("1,2")) << "a reset is not confirmed";
            EXPECT_TRUE(d.chkStock->isChecked());
        },
        d.btnCancel);
}

TEST_F(QuerySetDesk, TheRememberedDateChecksThePickerOnlyWhenMarkedAndReadable)
{
    TfrmRiscQrySet d;
    struct Case {
        const char* text;
        bool checked;
    };
    for (const Case c : {Case{"1|20200630", true}, Case{"0|20200630", false}, Case{"1|2020xx30", false}, Case{"", false}}) {
        SCOPED_TRACE(c.text);
        d.DtmDate->SetChecked(!c.checked);
        d.LoadDateCondition(d.DtmDate, QString::fromLatin1(c.text));
        EXPECT_EQ(d.DtmDate->Checked(), c.checked);
        if (c.checked) {
            EXPECT_EQ(DatePickerToInteger(d.DtmDate), 20200630);
            EXPECT_EQ(d.SaveDateCondition(d.DtmDate), QStringLiteral("1|20200630"));
        }
    }
    // A day after the business date is refused; the dialog stays.
    d.FillChoices(QStringLiteral("A1"));
    QString said;
    Show(
        d,
        [&] {
            d.DtmDate->SetChecked(true);
            d.DtmDate->setDate(QDate::currentDate().addDays(400));
            WhenModal([&said](QWidget* box) {
                said = BoxText(box).section(QLatin1Char('\n'), 0, 0);
                CloseBox(box);
            });
            d.btnOK->click();
            EXPECT_TRUE(d.isVisible());
        },
        d.btnCancel);
    EXPECT_EQ(said, QStringLiteral("设定日期不能超过当前日期！"));
}

TEST_F(QuerySetDesk, TheReviewQueryNeedsAStateAndStartsWaiting)
{
    TfrmRiscQryCheckSet d;
    d.FillChoices(QStringLiteral("A1"));
    EXPECT_FALSE(d.chkStock->isEnabled());
    EXPECT_FALSE(d.DtmDate->isVisibleTo(&d));
    // The makers of the demo desk's reviews: admin and wangfang, each once.
    const QStringList makers = d.kwcboInputOperator->Items().filter(QRegularExpression(QStringLiteral("^[14]\\|")));
    EXPECT_EQ(makers.size(), 2) << d.kwcboInputOperator->Items().join(QLatin1Char(',')).toStdString();
    QString said;
    const int result = Show(
        d,
        [&] {
            EXPECT_EQ(d.kwcboCheckFlag->GetCheckedValues(), QStringLiteral("1"));
            d.kwcboCheckFlag->SetCheckedValues(QString());
            WhenModal([&said](QWidget* box) {
                said = BoxText(box).section(QLatin1Char('\n'), 0, 0);
                CloseBox(box);
            });
            d.btnOK->click();
        },
        d.btnCancel);
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_EQ(said, QStringLiteral("复核状态不允许为空!"));
    Show(
        d, [&] { EXPECT_EQ(d.kwcboCheckFlag->GetCheckedValues(), QStringLiteral("1")); }, d.btnCancel);
}
