// The key pad bound to a labelled edit: its sizes, what each special key does to the edit, the
// host's hook, and when the floating pad hides.

#include "futures/services/kwkeypad.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/pickers/baseedit.h"

#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using futures::TKeyPadKind;
using futures::TKwKeyPad;

int KeyOf(const TKwKeyPad& pad, const QString& caption)
{
    for (int i = 0; i < pad.Keys().size(); ++i)
        if (pad.Keys()[i].Caption == caption)
            return i;
    return -1;
}

// host owns edit, other and pad through Qt's parent links, so the raw pointers need no clean-up,
// and deleting edit early in a test merely takes it out of host's children.
class KeyPad : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->resize(300, 200);
        edit = new TBcEdit(host.get());
        edit->SetCaption(QStringLiteral("委托价格"));
        edit->setGeometry(10, 10, 200, 22);
        other = new QLineEdit(host.get());
        other->setGeometry(10, 80, 100, 22);
        pad = new TKwKeyPad(host.get());
        pad->SetEdit(edit);
        host->show();
        QApplication::setActiveWindow(host.get());
    }
    void Click(const char* caption)
    {
        const int k = KeyOf(*pad, QString::fromUtf8(caption));
        ASSERT_GE(k, 0) << caption;
        // Straight to the pad, as a click on a window that takes no focus arrives.
        const QPoint at = pad->KeyRect(k).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Qt's buttons() holds the state after the event, so the left button is down on the
            // press and gone on the release.
            QMouseEvent e(type, at, pad->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(pad, &e);
        }
        QApplication::processEvents();
    }
    QString Text() const { return edit->ValueEdit()->text(); }
    std::unique_ptr<QWidget> host;
    TBcEdit* edit;
    QLineEdit* other;
    TKwKeyPad* pad;
};

TEST_F(KeyPad, SizesFollowTheKeysPerLine)
{
    // The figures fit 29 pixels for each key plus 12: four keys give 4 * 29 + 12 = 128 and eight
    // give 244, while two lines give a height of 2 * 29 + 12 = 70.
    EXPECT_EQ(pad->size(), QSize(128, 128));
    pad->SetKeyNumPerLine(8);
    EXPECT_EQ(pad->size(), QSize(244, 70));
    try {
        pad->SetKeyNumPerLine(0);
        ADD_FAILURE() << "no refusal";
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("每行按键个数必须大于零!"));
    }
    // The refused zero must leave the earlier setting and size intact; a zero width, by contrast,
    // is dropped without an exception.
    EXPECT_EQ(pad->KeyNumPerLine(), 8);
    EXPECT_EQ(pad->size(), QSize(244, 70));
    pad->SetKeyWidth(0);  // ignored
    EXPECT_EQ(pad->KeyWidth(), 25);
}

TEST_F(KeyPad, PriceKeysWorkTheEdit)
{
    host->activateWindow();
    edit->ValueEdit()->setText(QStringLiteral("123"));
    edit->ValueEdit()->setFocus();
    // The edit selects its text once it has the focus; the caret then goes to the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->ValueEdit()->selectedText() == QStringLiteral("123"); }, 5000));
    // With 123 still selected, the back key would delete the whole text rather than just the 3.
    edit->ValueEdit()->end(false);
    pad->SetPadVisible(true);
    ASSERT_TRUE(pad->isVisible());
    // The pad opens one pixel below the edit and starts where the label ends. Its position is in
    // screen coordinates, as for a window of its own.
    EXPECT_EQ(pad->pos(), edit->mapToGlobal(QPoint(edit->LabelWidth(), edit->height() + 1)));
    // Enter as the edit hears it.
    struct EnterSpy : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return)
                ++count;
            // Returning false lets the key go on to the edit; the spy only counts.
            return false;
        }
    } enter;
    edit->ValueEdit()->installEventFilter(&enter);
    Click("←");
    EXPECT_EQ(Text(), QStringLiteral("12"));
    Click("00");
    EXPECT_EQ(Text(), QStringLiteral("1200"));
    Click("空");
    EXPECT_EQ(Text(), QString());
    Click("市");
    EXPECT_EQ(Text(), QStringLiteral("0"));
    Click("OK");
    EXPECT_FALSE(pad->isVisible());
    EXPECT_EQ(enter.count, 1);
    edit->ValueEdit()->removeEventFilter(&enter);
}

TEST_F(KeyPad, AmountKeysTypeTheirCaptionsAndTellTheHost)
{
    pad->SetKeyPadKind(TKeyPadKind::kpkAmount);
    QStringList heard;
    pad->OnKeyPadClick = [&](const QString& v) { heard << v; };
    host->activateWindow();
    edit->ValueEdit()->setFocus();
    // Focus arrives through the event loop, so the test waits up to five seconds before it relies
    // on it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->ValueEdit()->hasFocus(); }, 5000));
    edit->ValueEdit()->clear();
    Click("10");
    EXPECT_EQ(Text(), QStringLiteral("10"));
    Click("全");
    EXPECT_EQ(heard, (QStringList{QStringLiteral("10"), futures::keypad::kAll}));
}

TEST_F(KeyPad, HoverMarksAKeyAndAClickElsewhereHidesThePad)
{
    pad->SetPadVisible(true);
    const int five = KeyOf(*pad, QStringLiteral("5"));
    const QPoint at = pad->KeyRect(five).center();
    // A move with no button held: the key becomes marked but not pressed.
    QMouseEvent move(QEvent::MouseMove, at, pad->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pad, &move);
    EXPECT_EQ(pad->MarkedKey(), five);
    EXPECT_FALSE(pad->MarkedPressed());
    QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(1, 1));  // between the keys: nothing
    EXPECT_TRUE(pad->isVisible());
    // other sits in the same host as the edit, so the pad has to notice a click outside itself
    // even when the window stays the same.
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_FALSE(pad->isVisible());
    // The key button toggles it again.
    pad->KeyButton()->Button()->click();
    EXPECT_TRUE(pad->isVisible());
}

TEST_F(KeyPad, AFreedEditLeavesThePadUnbound)
{
    delete edit;
    edit = nullptr;
    // Nothing calls SetEdit here; the pad itself has to notice that the edit is gone.
    EXPECT_EQ(pad->Edit(), nullptr);
    pad->SetPadVisible(true);
    EXPECT_FALSE(pad->isVisible()) << "nothing to show it under";
    QStringList heard;
    pad->OnKeyPadClick = [&](const QString& v) { heard << v; };
    // Key 0 still reports 1 to the hook, so the hook must not depend on a bound edit.
    QTest::mouseClick(pad, Qt::LeftButton, {}, pad->KeyRect(0).center());
    EXPECT_EQ(heard, QStringList{QStringLiteral("1")});
}

}  // namespace

namespace {

// A form owns its pad beside the row of the edit it serves; the row goes first when the form
// is freed, and with it whatever it holds.
TEST(KeyPadOwnership, TheButtonOutlivesTheRowOfItsEdit)
{
    // The row is deleted once with the edit still bound and once after unbinding; the button has
    // to end up on the pad either way.
    for (const bool unbound : {false, true}) {
        auto form = std::make_unique<QWidget>();
        auto* row = new QWidget(form.get());
        auto* edit = new TBcEdit(row);
        auto* pad = new TKwKeyPad(form.get());
        pad->SetEdit(edit);
        // SetEdit has moved the button into the edit's row, where deleting the row would free it
        // along with the other children unless it is taken back first.
        ASSERT_EQ(pad->KeyButton()->parentWidget(), row);
        if (unbound)
            pad->SetEdit(nullptr);
        delete row;
        EXPECT_EQ(pad->KeyButton()->parentWidget(), pad) << unbound;
        EXPECT_EQ(pad->Edit(), nullptr);
        form.reset();  // the pad frees its button once
    }
}

}  // namespace
