// The on-screen keypad: Shift and Caps Lock from the pad and from the application's keys,
// the shuffle keeping each character's partner, the property rules, the login's pop-up.
#include "client/keypadform.h"
#include "client/mykeypad.h"
#include "testing/screens.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The fixture shows two windows: the pad, whose clicks are collected in typed, and a second window
// that receives the keyboard's keys. A test can then press Shift or Caps Lock away from the pad
// and still see the effect in what the pad types.
class Keypad : public ::testing::Test {
protected:
    void SetUp() override
    {
        pad.OnKeyPadClick = [this](QChar& c) { typed += c; };
        pad.show();
        // A widget has no windowHandle() before its native window exists, so AppKey depends on
        // this show.
        other.show();
        edit.setFocus();
    }
    // The random source is static and shared by the process. Putting an empty one back after each
    // test keeps a lambda from outliving the locals it captured.
    void TearDown() override { TMyKeypad::SetRandomSource({}); }
    void Click(int key) { QTest::mouseClick(&pad, Qt::LeftButton, Qt::NoModifier, pad.KeyRect(key).center()); }
    // As the keyboard delivers it: to the window, then to its focused edit, which takes no
    // Shift or Caps Lock, so the key climbs back to the window.
    void AppKey(QEvent::Type type, Qt::Key key)
    {
        if (type == QEvent::KeyPress)
            QTest::keyPress(other.windowHandle(), key);
        else
            QTest::keyRelease(other.windowHandle(), key);
    }
    TMyKeypad pad;
    QWidget other;  // keys aimed at some other window still count
    // Declared after other, so it is destroyed first and takes itself out of its parent. In the
    // opposite order the parent would try to delete a member.
    QLineEdit edit{&other};
    QString typed;
};

TEST_F(Keypad, ShiftAndCapsLockFromThePadAndTheKeyboard)
{
    // This works out to 8 + 286 + 40 = 334 wide and 2 * 51 + 3 = 105 high.
    EXPECT_EQ(pad.size(), QSize(2 * 4 + 11 * 26 + 40, 2 * (23 + 3 + 25) + 3));
    // The keys are looked up by character, not by a fixed number, because the row order belongs to
    // the process and a shuffle moves it. Characters of row 2 start at key 23.
    const int one = int(TMyKeypad::RowChars(0, false).indexOf(u'1'));
    const int a = 23 + int(TMyKeypad::RowChars(2, false).indexOf(u'a'));
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* typed;  // after clicking "1" and "a"
    };
    // The steps build on each other: each starts from the Shift and Caps Lock state the one before
    // left, so they can't be reordered. Shift changes both characters, Caps Lock only the letter,
    // and the two together cancel out on the letter: "!a". The pad's Shift stays on through both
    // clicks until it is clicked again.
    const Step steps[] = {
        {"plain", [] {}, "1a"},
        {"pad Shift", [&] { Click(TMyKeypad::kShiftKey); }, "!A"},
        {"pad Shift again", [&] { Click(TMyKeypad::kShiftKey); }, "1a"},
        {"Caps Lock key", [&] { AppKey(QEvent::KeyPress, Qt::Key_CapsLock); }, "1A"},
        {"its auto-repeat turns nothing", [&] { AppKey(QEvent::KeyPress, Qt::Key_CapsLock); }, "1A"},
        {"Shift held with Caps Lock",
         [&] {
             // Only the key goes up here; the lock itself stays on, which is why Shift now gives a
             // small "a".
             AppKey(QEvent::KeyRelease, Qt::Key_CapsLock);
             AppKey(QEvent::KeyPress, Qt::Key_Shift);
         },
         "!a"},
        {"Shift let go", [&] { AppKey(QEvent::KeyRelease, Qt::Key_Shift); }, "1A"},
        {"Caps Lock again",
         [&] {
             // After the release above this counts as a new press and turns the lock off. The
             // second press in the auto-repeat step had no release before it and changed nothing.
             AppKey(QEvent::KeyPress, Qt::Key_CapsLock);
             AppKey(QEvent::KeyRelease, Qt::Key_CapsLock);
         },
         "1a"},
        {"pad Caps Lock", [&] { Click(TMyKeypad::kCapsLockKey); }, "1A"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        typed.clear();
        Click(one);
        Click(a);
        EXPECT_EQ(typed, QString::fromLatin1(s.typed));
    }
    typed.clear();
    const QRect r0 = pad.KeyRect(0), r1 = pad.KeyRect(1);
    // QRect::right() is the last pixel inside the key, so right() + 1 is the first one outside it.
    QTest::mouseClick(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(r0.right() + 1, r0.center().y()));
    QTest::mouseClick(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(r1.left() - 1, pad.height() - 1));
    EXPECT_TRUE(typed.isEmpty()) << "between keys nothing";
    EXPECT_EQ(pad.KeyAt(QPoint(r0.right() + 1, r0.center().y())), -1);
}

TEST_F(Keypad, ShuffleRotatesRowsAndKeepsPartners)
{
    const QString start = TMyKeypad::RowChars(0, false);
    std::vector<std::pair<QChar, QChar>> before[4];
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < TMyKeypad::RowChars(r, false).size(); ++i)
            before[r].emplace_back(TMyKeypad::RowChars(r, false)[i], TMyKeypad::RowChars(r, true)[i]);
    std::vector<int> bounds;
    // The source is asked once per row, with the row's length as the bound, and its answer is how
    // far the row turns.
    TMyKeypad::SetRandomSource([&](int bound) {
        bounds.push_back(bound);
        return 3;
    });
    pad.Shuffle();
    EXPECT_EQ(bounds, (std::vector<int>{11, 10, 13, 13}));
    for (int r = 0; r < 4; ++r) {
        const QString plain = TMyKeypad::RowChars(r, false), shifted = TMyKeypad::RowChars(r, true);
        ASSERT_EQ(plain.size(), qsizetype(before[r].size()));
        for (int i = 0; i < plain.size(); ++i) {
            // A turn of 3 moves each character three places to the left, wrapping round: in the
            // row of 11, key 9 now shows what stood at (9 + 3) % 11 = 1.
            const auto& was = before[r][size_t((i + 3) % plain.size())];
            EXPECT_EQ(plain[i], was.first) << r << ":" << i;
            EXPECT_EQ(shifted[i], was.second) << "partners stay together";
        }
    }
    // Every keypad of the process sees the same order.
    TMyKeypad second;
    EXPECT_EQ(second.KeyChar(0), pad.KeyChar(0));
    // Back to the start for the other tests: rotate the rest of the way.
    TMyKeypad::SetRandomSource([](int bound) { return ((bound - 3) % bound + bound) % bound; });
    // In the row of 11 the source now answers 8, and 3 + 8 is a full turn. The outer modulo keeps
    // the answer in range even for a bound below 3.
    pad.Shuffle();
    EXPECT_EQ(TMyKeypad::RowChars(0, false), start);
}

TEST_F(Keypad, PropertyRules)
{
    // The setters don't fail on a bad value but settle on an allowed one, so each is read back.
    // Here 20 comes down to 8 and 0 goes up to 1.
    pad.SetRoundSize(20);
    EXPECT_EQ(pad.RoundSize(), 8);
    pad.SetRoundSize(0);
    EXPECT_EQ(pad.RoundSize(), 1);
    pad.SetBorderWidth(-3);
    EXPECT_EQ(pad.BorderWidth(), 0);
    pad.SetLetterKeyWidth(25);
    EXPECT_EQ(pad.LetterKeyWidth(), 23) << "not below the number keys";
    pad.SetLetterKeyWidth(20);
    EXPECT_EQ(pad.LetterKeyWidth(), 20);
    pad.SetNumberKeyHeight(0);
    EXPECT_EQ(pad.NumberKeyHeight(), 25);
    pad.SetLetterKeyLeft(200);
    EXPECT_EQ(pad.LetterKeyLeft(), 10) << "the letter rows would stick out";
    EXPECT_EQ(pad.CapsLockKeyWidh(), 25 + 40 + 1);
    pad.SetUsePicture(true);
    EXPECT_FALSE(pad.UsePicture()) << "only with all four pictures";
}

TEST(ScreensKeypad, Popup)
{
    TARN_SCREENS_ONLY();
    TfrmKeyPad f;
    f.show();
    testing_support::SaveScreen(&f, "keypad.png");
}

}  // namespace
