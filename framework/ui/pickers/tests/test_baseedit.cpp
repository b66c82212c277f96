// The captioned value edits: frozen prefix, percentage of a total, the required check, and
// the bound label and unit text of the label edit.

#include "framework/ui/forms/tnskinsubclass.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/baseeditcontrol.h"
#include "framework/ui/pickers/tests/pickerfixture.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The comma is dropped and two integer digits stay editable, so 123456.78 splits into 1234 and
// 56.78, and GetValue joins the parts again.
TEST(BcEdit, FrozenPrefixSplitsAndJoinsTheNumber)
{
    QWidget form;
    TBcEdit edit(&form);
    edit.SetEditStyle(TEditStyle::esFrozen);
    edit.SetValue(QStringLiteral("123,456.78"));
    EXPECT_EQ(edit.FrozenProp().FrozenText(), QStringLiteral("1234"));
    EXPECT_EQ(edit.FrozenLabel()->text(), QStringLiteral("1234"));
    EXPECT_EQ(edit.ValueEdit()->text(), QStringLiteral("56.78"));
    EXPECT_EQ(edit.GetValue(), QStringLiteral("123456.78"));
    // 42 fits into the two editable digits, so it replaces only 56.78, and 1234 followed by 42
    // reads 123442.
    edit.SetValue(QStringLiteral("42"));
    EXPECT_EQ(edit.GetValue(), QStringLiteral("123442")) << "a short value keeps the prefix";
    // Key events enter the digits one by one into an emptied edit; if the prefix survived, the
    // value would read 1234789.
    edit.ValueEdit()->clear();
    QTest::keyClicks(edit.ValueEdit(), QStringLiteral("789"));
    EXPECT_EQ(edit.FrozenProp().FrozenText(), QString()) << "a whole number typed replaces the prefix";
    EXPECT_EQ(edit.GetValue(), QStringLiteral("789"));
    edit.SetAsInt64(98765);
    EXPECT_EQ(edit.FrozenProp().FrozenText(), QStringLiteral("987"));
    // The count is the number of integer digits left to the edit, not of those held: 98765 splits
    // into 987 and 65 before, and into 98 and 765 with 3.
    edit.FrozenProp().SetFrozenCount(3);
    EXPECT_EQ(edit.FrozenProp().FrozenText(), QStringLiteral("98"));
}

TEST(BcEdit, FrozenDigitsReadAsOneNumberWithTheTypedOnes)
{
    // The held digits end where the typed ones start: the box and the edit share one frame line
    // and the digits either side of it stand about as close as two digits of one number.
    const struct {
        const char* price;
        // Integer digits left in the edit, the others being held: 3974.8 with 2 gives 39 beside
        // 74.8, and 73070 with 3 gives 73 beside 070.
        int typed;
        const char* held;
        bool skinned;
    } cases[] = {{"3974.8", 2, "39", true},
                 {"73070", 3, "73", true},
                 {"2644.2", 3, "2", true},
                 {"3974.8", 2, "39", false},
                 {"520.4", 1, "52", false}};
    for (const auto& c : cases) {
        QWidget form;
        // The gap is judged in pixels, so every case uses the same font and size.
        form.setFont(SkinFont(QStringLiteral("宋体"), 12));
        form.resize(240, 40);
        TBcEdit edit(&form);
        edit.SetCaption(QStringLiteral("委托价格"));
        edit.setGeometry(0, 0, 200, edit.sizeHint().height());
        edit.ValueEdit()->SetKind(TKwEditKind::keNumeric);
        edit.SetEditStyle(TEditStyle::esFrozen);
        edit.SetValue(QString::fromLatin1(c.price));
        edit.FrozenProp().SetFrozenCount(c.typed);
        if (c.skinned)
            SkinControl(&form);
        form.show();
        // These conditions use ASSERT because the pixel search below means nothing when the split
        // or the placement is off; a failure ends the remaining cases too.
        ASSERT_EQ(edit.FrozenLabel()->text(), QLatin1String(c.held)) << c.price;
        // The edit's frame lies on the held box's right line.
        ASSERT_EQ(edit.FrozenLabel()->geometry().right(), edit.ValueEdit()->x()) << c.price;
        // Only the part from the held box on: the caption's ink would come first.
        QWidget& box = *edit.FrozenLabel();
        const QRect both = box.geometry().united(edit.ValueEdit()->geometry());
        QImage image = edit.grab(both).toImage();
        // Holds each column with a dark pixel once, in ascending order, which lower_bound needs.
        // Lightness runs from 0 to 255, so the limit of 96 lets only dark strokes count.
        std::vector<int> ink;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 3; y < image.height() - 3; ++y)  // inside the frames
                if (image.pixelColor(x, y).lightness() < 96) {
                    ink.push_back(x);
                    break;
                }
        // Both widgets share one column, since right() is x + width - 1 in Qt. With a held box 20
        // wide, column 19 is the shared frame: held digits are looked for below 19 and typed ones
        // from 20 on, so the frame counts for neither.
        const int junction = box.width();
        const auto after = std::lower_bound(ink.begin(), ink.end(), junction - 1);
        // There must be ink on both sides, or std::prev would step before the first element and
        // the typed digits would be missing.
        ASSERT_TRUE(after != ink.begin() && after != ink.end()) << c.price;
        const int lastHeld = *std::prev(after);
        const auto firstTyped = std::find_if(after, ink.end(), [&](int x) { return x >= junction; });
        ASSERT_TRUE(firstTyped != ink.end()) << c.price;
        // At most the two glyphs' own bearings and the shared frame line between them.
        EXPECT_LE(*firstTyped - lastHeld, 3) << c.price << (c.skinned ? " skinned" : "") << ": the held digits end at "
                                             << lastHeld << ", the typed ones start at " << *firstTyped;
    }
}

TEST(BcEdit, ValueKeyEventsSwallowReplaceOrPassKeys)
{
    QWidget form;
    TBcEdit edit(&form);
    std::vector<std::pair<int, Qt::KeyboardModifiers>> downs;
    // The key is passed by reference, and the handler can swallow it by setting it to 0. Each
    // event is recorded before that, so swallowed keys count as well.
    edit.OnValueKeyDown = [&](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        EXPECT_EQ(sender, &edit);
        downs.emplace_back(key, shift);
        if (key == Qt::Key_PageUp)
            key = 0;  // handled: no character follows
    };
    edit.OnValueKeyPress = [](QObject*, QChar& c) {
        if (c == QLatin1Char('x'))
            c = QChar();
        else if (c == QLatin1Char(','))
            c = QLatin1Char('.');
    };
    // The x is dropped and the comma turns into a point, giving 12.5, from which Backspace takes
    // the 5. The seven key downs are five characters, PageUp and Backspace: the dropped x has its
    // key down too, and PageUp stands at index 5.
    QTest::keyClicks(edit.ValueEdit(), QStringLiteral("1x2,5"));
    QTest::keyClick(edit.ValueEdit(), Qt::Key_PageUp);
    QTest::keyClick(edit.ValueEdit(), Qt::Key_Backspace);
    EXPECT_EQ(edit.GetValue(), QStringLiteral("12."));
    ASSERT_EQ(downs.size(), 7u);
    EXPECT_EQ(downs[5].first, Qt::Key_PageUp);
    QTest::keyClick(edit.ValueEdit(), Qt::Key_Equal, Qt::ShiftModifier);
    EXPECT_EQ(downs.back().second, Qt::ShiftModifier);
    // A filter that drops every character still lets Tab leave the edit.
    TBcEdit next(&form);
    // The form has to be shown for its edits to take the focus, and the second edit gives Tab
    // somewhere to go.
    form.show();
    edit.OnValueKeyPress = [](QObject*, QChar& c) { c = QChar(); };
    edit.ValueEdit()->setFocus();
    QTest::keyClick(edit.ValueEdit(), Qt::Key_Tab);
    EXPECT_FALSE(edit.ValueEdit()->hasFocus());
}

// The percentage is a fraction of the total and works both ways: 500 of 2000 reads 0.25, and
// setting 0.1 writes 200 into the value.
TEST(BcEdit, PercentFollowsTheTotal)
{
    QWidget form;
    TBcEdit edit(&form);
    edit.ValueEdit()->SetKind(TKwEditKind::keNumeric);
    edit.ValueEdit()->SetNumericPrec(2);
    edit.SetEditStyle(TEditStyle::esPercent);
    edit.PerctProp().SetTotalValue(2000);
    edit.SetValue(QStringLiteral("500"));
    EXPECT_DOUBLE_EQ(edit.PerctValue(), 0.25);
    edit.SetPerctValue(0.1);
    EXPECT_DOUBLE_EQ(edit.GetAsFloat(), 200);
    // The value is still 200 here, so a plain division by the total would not give 0.
    edit.PerctProp().SetTotalValue(0);
    EXPECT_DOUBLE_EQ(edit.PerctValue(), 0) << "no total, no percentage";
    EXPECT_EQ(edit.PerctProp().MaxLength(), 10);
}

class BcEditRequired : public picker_testing::CacheTest { };

TEST_F(BcEditRequired, EmptyValueRefusesWithTheCaption)
{
    QWidget form;
    TBcEdit edit(&form);
    edit.SetCaption(QStringLiteral("委托数量"));
    edit.AllowEmpty = false;
    form.show();
    QString text;
    // Armed before Validate, because the message box is modal and the call returns only once
    // something closes it.
    picker_testing::ExpectMessage(&text);
    EXPECT_FALSE(edit.Validate());
    EXPECT_TRUE(text.contains(QStringLiteral("请输入委托数量。"))) << text.toStdString();
    // Nothing is armed to close a box this time: a filled value has to pass without a message.
    edit.SetValue(QStringLiteral("100"));
    EXPECT_TRUE(edit.Validate());
}

// The order of the two calls matters: the caption comes while the unit is still hidden and has to
// reach the label without being set again.
TEST(BcEdit, AUnitCaptionGivenBeforeTheUnitIsShownIsKept)
{
    QWidget form;
    TBcEdit edit(&form);
    edit.SetUnitCaption(QStringLiteral("万元"));
    edit.SetUnitVisible(true);
    ASSERT_TRUE(edit.UnitLabel());
    EXPECT_EQ(edit.UnitLabel()->text(), QStringLiteral("万元"));
    EXPECT_EQ(edit.UnitCaption(), QStringLiteral("万元"));
}

// The edit appends the colon itself, so callers pass the bare caption, and an empty caption must
// not leave a colon alone.
TEST(BcEdit, NoCaptionNoStrayColon)
{
    TBcEdit edit;
    edit.SetCaption(QString());
    EXPECT_EQ(edit.Label()->text(), QString());
    edit.SetCaption(QStringLiteral("回购金额"));
    EXPECT_EQ(edit.Label()->text(), QStringLiteral("回购金额:"));
}

TEST(BcEdit, ALongerUnitReadsWhole)
{
    // A price's unit turns from "点" into the contract's currency once a contract comes.
    QWidget form;
    form.resize(300, 40);
    TBcEdit edit(&form);
    edit.SetCaption(QStringLiteral("委托价格"));
    edit.SetUnitVisible(true);
    edit.SetUnitCaption(QStringLiteral("点"));
    edit.setGeometry(0, 0, 200, edit.sizeHint().height());
    form.show();
    // Comes after the layout and with no resize to follow, so setting the caption must itself make
    // room for the wider text.
    edit.SetUnitCaption(QStringLiteral("人民币"));
    const QLabel* unit = edit.UnitLabel();
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->text(), QStringLiteral("人民币"));
    EXPECT_GE(unit->contentsRect().width(), unit->fontMetrics().horizontalAdvance(unit->text()));
}

TEST(BcLabelEdit, LabelAndUnitFollowTheEdit)
{
    QWidget form;
    form.resize(400, 100);
    TBcLabelEdit edit(&form);
    edit.SetCaption(QStringLiteral("价格"));
    edit.SetUnitVisible(true);
    // isVisible() is true only when the parent is shown as well, so the checks on the unit text
    // need this.
    form.show();
    // Two rectangles of different size and position show that both companions follow the edit. The
    // label's outer edge comes to 78 and then 118, 2 pixels left of the edit; the unit text starts
    // at 182 both times and is 20, then 22 high.
    for (const QRect& r : {QRect(80, 10, 100, 22), QRect(120, 40, 60, 24)}) {
        edit.setGeometry(r);
        EXPECT_EQ(edit.SubLabel()->geometry().right() + 1, r.left() - 2);
        EXPECT_EQ(edit.SubStaticText()->x(), r.right() + 1 + 2);
        EXPECT_EQ(edit.SubStaticText()->height(), r.height() - 2);
    }
    EXPECT_EQ(edit.SubLabel()->text(), QStringLiteral("价格:"));
    EXPECT_TRUE(edit.SubStaticText()->isVisible());
    edit.SetUnitVisible(false);
    EXPECT_FALSE(edit.SubStaticText()->isVisible());
}

}  // namespace
