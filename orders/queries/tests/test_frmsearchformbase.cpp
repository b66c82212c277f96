// The search dialog base: the order of its hooks, OK closing only through the check, a
// refused check keeping the dialog and its controls, "重置" never checking, and the header
// showing the owner's text.

#include "orders/queries/frmsearchformbase.h"

#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/kwbutton.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testing_support::BoxText;
using testing_support::WhenModal;

// A dialog with one edit whose check refuses an empty text.
class TRecordingSearch : public orders::TfrmSearchFormBase {
public:
    explicit TRecordingSearch(bool refuse, const char* message) : refuse_(refuse), message_(message)
    {
        edtValue = new QLineEdit(pnlContext);
        edtValue->setObjectName(QStringLiteral("edtValue"));
        // FormCreate runs the hooks, and they use edtValue, so the edit must exist first. Called
        // from this constructor it reaches the overrides below; from the base constructor virtual
        // calls would not get this far.
        FormCreate();
    }
    QLineEdit* edtValue;
    // The hooks in the order they ran. The "init:" entry also records the edit's text at that
    // moment, which proves what had been loaded by then.
    QStringList Calls;
    void InitSearchForm() override { Calls << QStringLiteral("init:") + edtValue->text(); }
    void LoadConditions() override
    {
        Calls << QStringLiteral("load");
        edtValue->setText(QStringLiteral("filled"));
    }
    void ResetConditions() override
    {
        Calls << QStringLiteral("reset");
        edtValue->clear();
    }
    // Passes when refusal is off or the edit holds text. With a null message a refusal leaves
    // CheckMessage untouched, so whatever was there before is what the box shows.
    bool CheckConditions() override
    {
        Calls << QStringLiteral("check");
        if (!refuse_ || !edtValue->text().isEmpty())
            return true;
        if (message_)
            CheckMessage = QString::fromUtf8(message_);
        return false;
    }

private:
    bool refuse_;
    // Only the pointer is kept, so the text must outlive the dialog; the tests pass string
    // literals.
    const char* message_;
};

class SearchFormBase : public ViewDesk { };

TEST_F(SearchFormBase, ConditionsAreFilledBeforeTheLayoutAndTheHeaderShowsTheOwnersText)
{
    TRecordingSearch d(false, nullptr);
    // "init:filled" and not "init:" shows that LoadConditions had already set the edit when
    // InitSearchForm ran.
    EXPECT_EQ(d.Calls, QStringList({QStringLiteral("load"), QStringLiteral("init:filled")}));
    EXPECT_EQ(d.AccountMode, quint8(GetCompanyAccountMode()));
    EXPECT_EQ(d.Caption(), QStringLiteral("查询"));
    EXPECT_EQ(d.lblTitle->text(), QStringLiteral("设置查询条件"));
    // Set after FormCreate has run, so the label is checked only once the dialog is being
    // executed.
    d.DetailText = QStringLiteral("流水查询条件明细设置");
    // The zero timer fires inside the event loop of exec(), which blocks the test; the click in it
    // is what lets exec() return.
    QTimer::singleShot(0, &d, [&] {
        EXPECT_EQ(d.lblTitleDetail->text(), QStringLiteral("流水查询条件明细设置"));
        d.btnOk->click();
    });
    EXPECT_EQ(d.exec(), int(mrOk)) << "no check of its own: OK closes";
}

struct RefusalCase {
    const char* name;
    const char* message;  // what the check leaves, or none
    const char* shown;    // what the box says
};
class Refusal : public SearchFormBase, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(Refusal, KeepsTheDialogOpenWithItsControlsAndCancelThenCloses)
{
    TRecordingSearch d(true, GetParam().message);
    // An earlier message for the case that supplies none. In the other case the check overwrites
    // it.
    d.CheckMessage = QStringLiteral("上次的提示");
    QStringList shown;
    QTimer::singleShot(0, &d, [&] {
        // The loaded text "filled" would pass the check and close the dialog; the edit has to be
        // empty for OK to be refused.
        d.edtValue->setText(QString());
        d.btnReset->click();
        EXPECT_TRUE(d.isVisible()) << "reset never closes";
        EXPECT_FALSE(d.Calls.contains(QStringLiteral("check"))) << "reset never checks";
        // Armed before the click, because the message box opens inside btnOk->click() and that
        // call returns only once the box is closed.
        WhenModal(
            [&](QWidget* box) {
                shown << BoxText(box);
                testing_support::CloseBox(box);
            },
            &d);
        d.btnOk->click();
        EXPECT_TRUE(d.isVisible()) << "a refused check keeps the dialog";
        EXPECT_EQ(d.edtValue->text(), QString()) << "the controls as the user left them";
        // After a refusal the dialog is still running, so exec() needs this click to end.
        d.btnCancel->click();
    });
    EXPECT_EQ(d.exec(), int(mrCancel));
    // Exactly one box, from OK alone. The assertion also guards front(), which needs a non-empty
    // list.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().contains(QString::fromUtf8(GetParam().shown))) << shown.front().toStdString();
}
INSTANTIATE_TEST_SUITE_P(, Refusal,
                         ::testing::Values(RefusalCase{"ItsOwnMessage", "请选择账户。", "请选择账户。"},
                                           RefusalCase{"NoMessageRepeatsTheLast", nullptr, "上次的提示"}),
                         testing_support::ByName());

TEST_F(SearchFormBase, APassingCheckAfterARefusalCloses)
{
    TRecordingSearch d(true, "请选择账户。");
    QTimer::singleShot(0, &d, [&] {
        d.edtValue->clear();
        // The box of the first, refused click must be closed before the test can type the "1" that
        // passes.
        WhenModal([](QWidget* box) { testing_support::CloseBox(box); }, &d);
        d.btnOk->click();
        d.edtValue->setText(QStringLiteral("1"));
        d.btnOk->click();
    });
    EXPECT_EQ(d.exec(), int(mrOk));
    // One refused and one passing check: each OK click checks once, and the earlier refusal does
    // not stick.
    EXPECT_EQ(d.Calls.count(QStringLiteral("check")), 2);
}

}  // namespace
