// The multi-select drop-down: keys and shown text, typing, the search order with the checks
// kept, and a closed popup that gives the full list back.
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/forms/tests/skinfixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CheckComboTest : public ::testing::Test {
protected:
    // Declared before the window, so the skin is in place when the widgets are made and is still
    // there while they are destroyed.
    ProbeSkin skin;
    QWidget window;
    // Owned by the window through its parent, so the fixture does not delete it.
    Tkwcheckcombo* combo = nullptr;
    void SetUp() override
    {
        window.resize(400, 300);
        combo = new Tkwcheckcombo(&window);
        combo->setGeometry(10, 10, 150, 21);
        window.show();
    }
};

TEST_F(CheckComboTest, KeysAndShownPartsOfTheItemSets)
{
    // The text before the bar is the key. Keys of two characters are joined by commas in the box;
    // the one-character keys set further down run together without a separator.
    combo->SetItems({QStringLiteral("01|沪A"), QStringLiteral("02|深A"), QStringLiteral("03|港股")});
    EXPECT_TRUE(combo->HaveSplitChar());
    combo->SetChecked(0, true);
    combo->SetChecked(2, true);
    combo->Update();
    EXPECT_EQ(combo->text(), QStringLiteral("01,03"));
    EXPECT_EQ(combo->GetCheckedValues(), QStringLiteral("01,03"));
    // Replaces the checked set rather than adding to it: 01 loses its check. The shown text
    // follows without a call to Update.
    combo->SetCheckedValues(QStringLiteral("03"));
    EXPECT_FALSE(combo->GetChecked(0));
    EXPECT_TRUE(combo->GetChecked(2));
    EXPECT_EQ(combo->text(), QStringLiteral("03"));

    // Typing a start that no unchecked item has is dropped; one that is, is typed.
    combo->setText(QStringLiteral("03,"));
    // Puts the cursor at the end without selecting, so the typed keys are appended instead of
    // replacing text.
    combo->end(false);
    QTest::keyClicks(combo, QStringLiteral("9"));
    EXPECT_EQ(combo->text(), QStringLiteral("03,"));
    // The 0 is accepted because the unchecked 02 starts with it, and the 2 completes that key and
    // checks its item.
    QTest::keyClicks(combo, QStringLiteral("02"));
    EXPECT_EQ(combo->text(), QStringLiteral("03,02"));
    EXPECT_TRUE(combo->GetChecked(1));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_FALSE(combo->DroppedDown());
    // The text keeps the typed order, 03 then 02, while GetCheckedValues goes by the order of the
    // items.
    EXPECT_EQ(combo->GetCheckedValues(), QStringLiteral("02,03"));

    combo->SetItems({QStringLiteral("1|买"), QStringLiteral("2|卖"), QStringLiteral("3|平")});
    EXPECT_FALSE(combo->HaveSplitChar());
    // Without a separator the string is read one character at a time: 13 means keys 1 and 3.
    combo->SetCheckedValues(QStringLiteral("13"));
    EXPECT_EQ(combo->text(), QStringLiteral("13"));
    combo->end(false);
    QTest::keyClicks(combo, QStringLiteral("2"));
    EXPECT_EQ(combo->text(), QStringLiteral("132"));
    EXPECT_TRUE(combo->GetChecked(1));
    QTest::keyClicks(combo, QStringLiteral("2"));
    EXPECT_EQ(combo->text(), QStringLiteral("132")) << "a second 2 is dropped";
    EXPECT_EQ(combo->GetCheckedValues(), QStringLiteral("123"));
    // A comma starts no item here and separates nothing, so it is dropped too.
    QTest::keyClicks(combo, QStringLiteral(","));
    EXPECT_EQ(combo->text(), QStringLiteral("132"));
}

// Double-byte characters typed into a box that shows names: dropped unless the box allows
// them, and then typed whether they start a name or not.
TEST_F(CheckComboTest, DoubleByteTextIsTypedOnlyWhereAllowed)
{
    // With names shown, 沪 starts an item's name and 中 starts none, yet both depend on allowWide
    // alone. The last row is an ordinary character: 0 starts the keys but no name, so it is
    // dropped.
    const struct {
        bool allowWide;
        const char* typed;
        const char* shown;
    } cases[] = {
        {false, "沪", ""}, {false, "中", ""}, {true, "沪", "沪"}, {true, "中", "中"}, {false, "0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.allowWide ? " allowed" : " not allowed"));
        combo->ValueTextIndex = 1;
        combo->AllowWideStr = c.allowWide;
        // Text from the case before must be gone by the time the key is sent: the third case
        // leaves 沪, and the fourth expects 中 by itself.
        combo->SetItems({QStringLiteral("01|沪A"), QStringLiteral("02|深A"), QStringLiteral("03|港股")});
        ASSERT_TRUE(combo->HaveSplitChar());
        // as a keyboard layout gives a character with no key code of its own
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(c.typed));
        QApplication::sendEvent(combo, &press);
        EXPECT_EQ(combo->text(), QString::fromUtf8(c.shown));
        combo->CloseUp();
    }
}

// A unit without a number is shown as nothing: an empty box checks none of them, and one
// checked by its key stays checked though the text cannot show it.
TEST_F(CheckComboTest, ItemsShownAsNothingFollowTheirKeysNotTheText)
{
    // Shows the third part of an item, which is 0102 for key 12 and empty for 703 and 704.
    combo->ValueTextIndex = 2;
    combo->SetItems({QStringLiteral("12|固收单元|0102"), QStringLiteral("703|融资三号|"), QStringLiteral("704|融资四号|")});
    // For 12,703 both keys stay checked while the text is 0102, with no trailing comma. The first
    // and last rows both show an empty box, but with nothing checked in one and 704 in the other,
    // so the checks cannot be worked out from the text.
    const struct {
        const char* Keys;
        const char* Checked;
        const char* Text;
    } cases[] = {{"", "", ""}, {"12", "12", "0102"}, {"12,703", "12,703", "0102"}, {"704", "704", ""}};
    for (const auto& c : cases) {
        combo->SetCheckedValues(QString::fromUtf8(c.Keys));
        EXPECT_EQ(combo->GetCheckedValues(), QString::fromUtf8(c.Checked)) << c.Keys;
        EXPECT_EQ(combo->text(), QString::fromUtf8(c.Text)) << c.Keys;
    }
}

// A popup row: the check box, the shown part in a value column of the set width, the name two
// pixels after it.
TEST_F(CheckComboTest, PopupRowDrawsTheKeyInTheValueColumnAndTheNameAfterIt)
{
    combo->ValueWidth = 60;
    combo->SetItems({QStringLiteral("01|HHH"), QStringLiteral("02|HHH")});
    combo->DropDown();
    ASSERT_TRUE(combo->DroppedDown());
    TPopupGrid* grid = combo->PopupGrid();
    // visualRect is in viewport coordinates, and the viewport is what gets grabbed, so the row's
    // numbers can be used on the image directly.
    const QRect row = grid->visualRect(grid->model()->index(1, 0));
    const QImage shot = grid->viewport()->grab().toImage();
    constexpr int kCheckBox = 19;  // the row's text starts after its check box
    const int valueStart = row.left() + kCheckBox, valueEnd = valueStart + combo->ValueWidth;
    // Scans column by column from the left and returns the x of the first dark pixel, or -1 when
    // there is none; that is why both results are asserted to be at least 0 before distances are
    // taken.
    auto firstInk = [&](int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                if (qGray(shot.pixel(x, y)) < 128)
                    return x;
        return -1;
    };
    const int key = firstInk(valueStart, valueEnd), name = firstInk(valueEnd, row.right());
    ASSERT_GE(key, 0) << "the key is drawn in the value column";
    // Up to 4 is let through because a glyph may leave a little blank before its first stroke.
    EXPECT_LE(key - valueStart, 4) << "the key stands two pixels into the value column";
    ASSERT_GE(name, 0) << "the name is drawn after the value column";
    EXPECT_GE(name - valueEnd, 2);
    EXPECT_LE(name - valueEnd, 4) << "the name stands two pixels after the value column";
    combo->CloseUp();
}

TEST_F(CheckComboTest, SearchPutsMatchesFirstKeepsChecksAndEndsWithThePopup)
{
    // Keys are numbered from the list's own size and padded to two digits, 01 to 09. Nine items
    // open without strip and search box; the tenth added below brings both.
    QStringList nine;
    for (const char16_t* city : {u"北京", u"上海", u"深圳", u"广州", u"杭州", u"南京", u"成都", u"武汉", u"苏州"})
        nine << QStringLiteral("%1|%2").arg(nine.size() + 1, 2, 10, QLatin1Char('0')).arg(QString::fromUtf16(city));
    combo->SetItems(nine);
    combo->DropDown();
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_FALSE(combo->Strip()->isVisible());
    EXPECT_FALSE(combo->SearchEdit()->isVisible());
    combo->CloseUp();

    QStringList ten = nine;
    ten << QStringLiteral("10|深交所");
    combo->SetItems(ten);
    combo->SetCheckedValues(QStringLiteral("01,03"));
    combo->DropDown();
    EXPECT_TRUE(combo->Strip()->isVisible());
    EXPECT_TRUE(combo->SearchEdit()->isVisible());
    EXPECT_EQ(combo->SearchEdit()->parentWidget(), &window);
    QTest::keyClicks(combo->SearchEdit(), QStringLiteral("sz"));
    EXPECT_EQ(combo->Items().first(), ten.first()) << "nothing moves before the quarter second";
    EXPECT_TRUE(QTest::qWaitFor([&] { return combo->Items().first() != ten.first(); }, 1000));
    const QStringList searched = combo->Items();
    // ten[2] is 深圳 and ten[8] is 苏州; ten[0] leads the items that do not match. The search reorders
    // the list and removes nothing, so the size stays 10.
    EXPECT_EQ(searched.mid(0, 3), (QStringList{ten[2], ten[8], ten[0]}))
        << "深圳 and 苏州 by their initials, then the rest in list order";
    EXPECT_EQ(searched.size(), 10);
    EXPECT_EQ(combo->GetCheckedValues(), QStringLiteral("03,01")) << "checks kept, in the shown order";

    // The checked-only filter, then closing: the full list in its order comes back.
    combo->SetCheckedOnly(true);
    EXPECT_EQ(combo->Count(), 2);
    combo->CloseUp();
    // Closing undoes both the search order and the checked-only filter, which had cut the list to
    // items 01 and 03.
    EXPECT_EQ(combo->Items(), ten);
    combo->SetCheckedValues(QStringLiteral("10"));
    EXPECT_EQ(combo->text(), QStringLiteral("10"));

    // An outside press closes the popup.
    combo->DropDown();
    // The point lies in the window but well away from the box, which ends at x 160 and y 31.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(300, 250));
    EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(CheckComboTest, PopupKeysAndSingleSelect)
{
    combo->SetItems({QStringLiteral("01|沪A"), QStringLiteral("02|深A"), QStringLiteral("03|港股")});
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_EQ(combo->PopupGrid()->currentIndex().row(), 0);
    // The keys go to the box, not to the popup, so the box has to pass them on. Down moves from
    // row 0 to row 1, which is why Space checks 02.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Space);
    EXPECT_EQ(combo->text(), QStringLiteral("02")) << "space checks the selected item and is not typed";
    QTest::keyClick(combo, Qt::Key_Up);
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->PopupGrid()->currentIndex().row(), 0) << "not before the first";
    QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(combo->GetCheckedValues(), QStringLiteral("01,02,03"));
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_FALSE(combo->DroppedDown());

    // A drag from the edit into the open popup presses the item it reaches.
    combo->SetCheckedValues(QString());
    combo->DropDown();
    const QPoint inPopup = combo->PopupGrid()->viewport()->mapToGlobal(
        combo->PopupGrid()->visualRect(combo->PopupGrid()->model()->index(1, 0)).center());
    // While a button is held, Qt keeps sending moves to the widget that was pressed. The drag is
    // therefore sent to the box, with a position in its coordinates that lies over the popup's
    // second row.
    QMouseEvent drag(QEvent::MouseMove, combo->mapFromGlobal(inPopup), inPopup, Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(combo, &drag);
    QMouseEvent release(QEvent::MouseButtonRelease, combo->mapFromGlobal(inPopup), inPopup, Qt::LeftButton, Qt::NoButton,
                        {});
    QApplication::sendEvent(combo, &release);
    EXPECT_EQ(combo->text(), QStringLiteral("02"));
    combo->CloseUp();

    // Single choice: a click leaves only the clicked item checked and names its key.
    QStringList picked;
    combo->ProcSearchValidate = [&](const QString& key) { picked << key; };
    // Item 02 is still checked from the drag, so the click on the third row also shows that the
    // earlier check is taken away.
    combo->SetSingleSelect(true);
    combo->DropDown();
    TPopupGrid* grid = combo->PopupGrid();
    const QPoint third = grid->visualRect(grid->model()->index(2, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third);
    EXPECT_EQ(combo->GetCheckedValues(), QStringLiteral("03"));
    EXPECT_EQ(picked, QStringList{QStringLiteral("03")});
    combo->CloseUp();
}

TEST_F(CheckComboTest, ReadOnlyLooksGreyAndTakesNoKeys)
{
    combo->SetItems({QStringLiteral("01|沪A"), QStringLiteral("02|深A")});
    // A colour unlike the expected grey shows that the read-only look does not come from
    // DisabledColor.
    combo->DisabledColor = Qt::red;
    combo->SetReadOnly(true);
    EXPECT_EQ(combo->palette().color(QPalette::Base), QColor(240, 240, 240));
    QTest::keyClicks(combo, QStringLiteral("01"));
    EXPECT_TRUE(combo->text().isEmpty());

    int validated = 0;
    combo->SetReadOnly(false);
    // Refuses the first call and accepts from the second. A refused value is asked about again;
    // once accepted and unchanged it is not, so three Validate calls make two callbacks.
    combo->OnValidate = [&](QWidget*, bool& ok) { ok = ++validated > 1; };
    combo->SetCheckedValues(QStringLiteral("01"));
    EXPECT_FALSE(combo->Validate());
    EXPECT_FALSE(combo->ValueValid());
    EXPECT_TRUE(combo->Validate());
    EXPECT_TRUE(combo->Validate()) << "unchanged: no second call";
    EXPECT_EQ(validated, 2);
}

}  // namespace
