/*
 * Drives the one shared progress form through Start, StepTo and its cancel question. StepTo's
 * result tells a working loop whether to go on: true until the user confirms a cancel, then false
 * until Start is called again. GetProcessedForm hands out the same form on repeated calls, so a
 * test hides it before it ends.
 */
#include "framework/ui/forms/frmprocessed.h"

#include "testing/modal.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::WhenModal;

namespace {

// Must be called before the click or key that opens the question, since the box is answered while
// it is still up. prompt has to live until then.
void AnswerCancelQuestion(QMessageBox::StandardButton answer, QString* prompt)
{
    WhenModal([answer, prompt](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        *prompt = box->text();
        box->button(answer)->click();
    });
}

TEST(ProcessedForm, StartSetsTheBarAndAtLeastOneStep)
{
    TfrmProcessed* form = GetProcessedForm();
    EXPECT_EQ(form, GetProcessedForm());
    // Counts below 1 become 1: a QProgressBar with both ends at 0 shows a busy indicator and no
    // progress.
    const struct {
        int count, maximum;
    } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {250, 250}};
    for (const auto& c : cases) {
        form->Start(QStringLiteral("导入"), QStringLiteral("确定要中止吗？"), c.count);
        EXPECT_EQ(form->pgbProcessed->minimum(), 0);
        EXPECT_EQ(form->pgbProcessed->maximum(), c.maximum);
        EXPECT_EQ(form->pgbProcessed->value(), 0);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("导入"));
    }
    EXPECT_TRUE(form->StepTo(1));
    EXPECT_TRUE(form->isVisible());
    form->hide();
}

TEST(ProcessedForm, ConfirmedCancelStopsTheLoopUntilTheNextStart)
{
    TfrmProcessed* form = GetProcessedForm();
    form->Start(QStringLiteral("核对"), QStringLiteral("确定要中止核对吗？"), 10);
    EXPECT_TRUE(form->StepTo(3));

    QString prompt;
    AnswerCancelQuestion(QMessageBox::Cancel, &prompt);
    form->btnCancel->click();
    EXPECT_EQ(prompt, QStringLiteral("确定要中止核对吗？"));
    EXPECT_TRUE(form->StepTo(4)) << "declining the question changes nothing";

    AnswerCancelQuestion(QMessageBox::Ok, &prompt);
    // Escape has to lead to the same question as the button.
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->StepTo(5));
    EXPECT_FALSE(form->StepTo(6));
    EXPECT_TRUE(form->isVisible()) << "hiding is the caller's business";

    form->Start(QStringLiteral("核对"), QStringLiteral("?"), 10);
    EXPECT_TRUE(form->StepTo(1));
    form->hide();
}

}  // namespace
