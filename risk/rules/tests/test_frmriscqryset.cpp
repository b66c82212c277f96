// The rule and review query dialogs: what is typed, the conditions put back at every showing
// (a cancelled or reset edit never survives), the remembered date, the refusals.

#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/rules/dimframe.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "risk/rules/frmriscqryset.h"
#include "risk/rules/tests/exposuredesk.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <optional>

using risk::TfrmRiscQryCheckSet;
using risk::TfrmRiscQrySet;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

// Drives a query dialog through full modal showings, since the conditions are put back when the
// dialog is shown and kept or dropped by the button that ends it.
class QuerySetDesk : public ExposureDesk {
protected:
    // Shown modally; Steps runs in it, then the button ends it.
    static int Show(TfrmRiscQrySet& Dialog, const std::function<void()>& Steps, QPushButton* End)
    {
        // Armed before exec, which blocks until the dialog ends. The captured references stay
        // valid because the callback runs inside exec. End has to be a button that closes the
        // dialog, otherwise exec does not return.
        WhenModal([&](QWidget*) {
            Steps();
            End->click();
        });
        return Dialog.exec();
    }
};

// Each dialog says in its white header what it sets, and names its conditions.
TEST_F(QuerySetDesk, TheHeaderAndLabelsSayWhatIsSet)
{
    TfrmRiscQrySet rules;
    TfrmRiscQryCheckSet reviews;
    const struct {
        const char* name;
        TfrmRiscQrySet* dialog;
        const char* detail;
        QStringList labels;
    } cases[] = {
        {"rules",
         &rules,
         "设置风险监控的查询条件",
         {"风控编号:", "账户编号:", "风控类型:", "证券类别:", "启用状态:", "风控说明:", "设定日期:"}},
        {"reviews",
         &reviews,
         "设置风险监控复核数据的查询条件",
         {"风控编号:", "账户编号:", "风控类型:", "证券类别:", "启用状态:", "风控说明:", "复核状态:", "操作类型:",
          "录入员工:", "复核员工:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.dialog->show();
        EXPECT_TRUE(c.dialog->lblTitle->isVisible());
        EXPECT_EQ(c.dialog->lblTitle->text(), QStringLiteral("查询设置"));
        EXPECT_TRUE(c.dialog->lblTitle->font().bold());
        EXPECT_EQ(c.dialog->lblDetail->text(), QString::fromUtf8(c.detail));
        QStringList shown;
        // Captions are told from other labels by their closing colon. A child counts as visible
        // only while its dialog is shown, which is why the dialog is shown first.
        for (QLabel* l : c.dialog->findChildren<QLabel*>())
            if (l->isVisible() && l->text().endsWith(QLatin1Char(':')))
                shown << l->text();
        for (const QString& label : c.labels)
            EXPECT_TRUE(shown.contains(label)) << label.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("账户:")));
        c.dialog->hide();
    }
}

// Four showings of one dialog: the first is confirmed, the second edits and cancels, the third
// resets and cancels, and the fourth must still find what the first confirmed.
TEST_F(QuerySetDesk, CancelAndResetLeaveTheConfirmedConditions)
{
    TfrmRiscQrySet d;
    d.FillChoices(QStringLiteral("ABK1"));
    Show(
        d,
        [&] {
            // Sent as key strokes, because setText bypasses the input check of a line edit. Of
            // "1a, 2" the letter and the blank are dropped.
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
            // Reset empties the controls on screen but leaves the stored conditions alone; the
            // next showing proves it.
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

// The remembered text is "flag|yyyymmdd". The picker is ticked when the flag is 1 and the day can
// be read, so "1|2020xx30" and an empty text leave it unticked.
TEST_F(QuerySetDesk, TheRememberedDateChecksThePickerOnlyWhenMarkedAndReadable)
{
    TfrmRiscQrySet d;
    struct Case {
        const char* text;
        bool checked;
    };
    for (const Case c : {Case{"1|20200630", true}, Case{"0|20200630", false}, Case{"1|2020xx30", false}, Case{"", false}}) {
        SCOPED_TRACE(c.text);
        // Starts from the opposite tick, so a load that does nothing would fail in each of the
        // cases.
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
            // 400 days after the test's business date is beyond it whatever day the test clock
            // gives.
            d.DtmDate->setDate(testing_support::TestBusinessDate().addDays(400));
            // The refusal box opens inside the click on OK and blocks there, so its handler is
            // armed first. The dialog is still visible afterwards and is then ended by Cancel.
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
    // Asked relative to the dialog, since isVisible would be false for any child of a dialog not
    // yet shown.
    EXPECT_FALSE(d.DtmDate->isVisibleTo(&d));
    // The makers of the demo desk's reviews: admin and wangfang, each once.
    const QStringList makers = d.kwcboInputOperator->Items().filter(QRegularExpression(QStringLiteral("^[14]\\|")));
    // The pattern matches the keys 1 and 4 in full, not 14 or 41. Exactly two hits mean that a
    // maker with several requests would still be listed once.
    EXPECT_EQ(makers.size(), 2) << d.kwcboInputOperator->Items().join(QLatin1Char(',')).toStdString();
    QString said;
    const int result = Show(
        d,
        [&] {
            EXPECT_EQ(d.kwcboCheckFlag->GetCheckedValues(), QStringLiteral("1"));
            // Clearing the state makes OK refuse with a box. The dialog then ends by Cancel, and
            // the next showing must start from "1" again instead of the emptied state.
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

// The dimension choice and the security of the rule query as wangfang sees them.
class QueryChoiceDesk : public QuerySetDesk {
protected:
    // Replaces the inherited SetUp instead of calling it, because the join has to load the
    // security tables as well; joining first and then creating the skin is kept.
    void SetUp() override
    {
        JoinAs(QStringLiteral("4"), Tables() + QStringLiteral(",tstockinfo,tmarketinfo,tstocktype"));
        skin_.emplace();
    }
    // The key is the part before the first bar, so "100|name" gives "100".
    static QStringList Keys(const QStringList& Items)
    {
        QStringList keys;
        for (const QString& i : Items)
            keys << i.section(QLatin1Char('|'), 0, 0);
        return keys;
    }
};

TEST_F(QueryChoiceDesk, TheNodesFollowTheClassAndTheAccountsAndTheSecurityIsPickedByCode)
{
    TfrmRiscQrySet d;
    d.FillChoices(QStringLiteral("ABCD1"));
    QStringList classes;
    for (int i = 0; i < d.cboDimType->count(); ++i)
        classes << d.cboDimType->itemText(i);
    ASSERT_FALSE(classes.isEmpty());
    EXPECT_EQ(classes.front(), QString()) << "an empty first class";
    EXPECT_TRUE(classes.contains(QStringLiteral("1|申万行业|1"))) << classes.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(d.ckcboDim->Items().isEmpty()) << "no class, no nodes";

    Show(
        d,
        [&] {
            // The industry class: the whole class and its own top nodes, nothing of the pools.
            d.ReloadDimensions(QStringLiteral("1"), QString());
            EXPECT_EQ(Keys(d.ckcboDim->Items()), (QStringList{"0", "100", "110", "120"})) << "0: the whole class";
            // The pools: the company's and, for account 1, those of the layer covering it.
            d.activateWindow();
            // Focus moves between controls take effect only in an active window, and the node list
            // is expected to follow when the account box is left.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            d.ReloadDimensions(QStringLiteral("5"), QString());
            d.ckcboFund->setFocus();
            d.ckcboFund->SetCheckedValues(QStringLiteral("1"));
            // The change is announced by hand after the values are set from code; moving the focus
            // to the summary then leaves the account box, after which the nodes are checked.
            emit d.ckcboFund->OnChange();
            d.edtSummary->setFocus();
            EXPECT_TRUE(Keys(d.ckcboDim->Items()).contains(QStringLiteral("50")));
            EXPECT_FALSE(Keys(d.ckcboDim->Items()).contains(QStringLiteral("100")));
            // Account 3 is outside that layer: leaving the box takes its pool away.
            d.ckcboFund->setFocus();
            d.ckcboFund->SetCheckedValues(QStringLiteral("3"));
            emit d.ckcboFund->OnChange();
            d.edtSummary->setFocus();
            // Pool 50 belongs to the layer covering account 1 and goes with it. Pool 10 is still
            // offered for account 3, so the list is filtered and not just emptied.
            EXPECT_FALSE(Keys(d.ckcboDim->Items()).contains(QStringLiteral("50")));
            EXPECT_TRUE(Keys(d.ckcboDim->Items()).contains(QStringLiteral("10")));
            d.ckcboDim->SetCheckedValues(QStringLiteral("10,12"));
            // The security by its code, kept by its internal code.
            d.fmStockCode->SetStockCode(QStringLiteral("600000"));
            EXPECT_EQ(d.fmStockCode->GetInterCode(), QStringLiteral("600000SS"));
        },
        d.btnOK);
    // OK has stored the choice under these names: the class, the ticked nodes joined by commas,
    // and the internal code instead of the typed 600000.
    QString dim, code, type;
    d.Conditions().GetValue(QStringLiteral("Dim"), dim);
    d.Conditions().GetValue(QStringLiteral("InterCode"), code);
    d.Conditions().GetValue(QStringLiteral("DimType"), type);
    EXPECT_EQ(type, QStringLiteral("5"));
    EXPECT_EQ(dim, QStringLiteral("10,12"));
    EXPECT_EQ(code, QStringLiteral("600000SS"));
    // Shown again, the class, nodes and security come back.
    Show(
        d,
        [&] {
            // Nodes exist only once a class has filled their list, so ticks that come back also
            // show that the class was restored before them.
            EXPECT_EQ(d.DimensionalityFrame->ClassCode(), QStringLiteral("5"));
            EXPECT_EQ(d.ckcboDim->GetCheckedValues(), QStringLiteral("10,12"));
            EXPECT_EQ(d.fmStockCode->GetInterCode(), QStringLiteral("600000SS"));
        },
        d.btnCancel);
}
