// The element picker: available elements, unique keys across rows, value checks, removing
// and loading rows.

#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/pngbutton.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbcelementpicker.h"
#include "framework/ui/pickers/tests/pickerfixture.h"

#include <QEnterEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Cuts each item at its first bar, so "a|甲" gives "a". The order of the picker's items is kept,
// which means the comparisons below check order as well as content.
QStringList KeysOf(const TBCElementPickerEidt* row)
{
    QStringList out;
    for (const QString& item : row->KeyPicker()->Items())
        out << item.section(QLatin1Char('|'), 0, 0);
    return out;
}

TEST(ElementPicker, AvailableElementsNeedKeyAndName)
{
    // A new picker already holds one row, which is why Rows().front() works here without AddRow.
    TBCElementPicker p;
    EXPECT_EQ(p.AddElementText(QStringLiteral("a|甲")), 0);
    EXPECT_EQ(p.AddElementText(QStringLiteral("|b")), 1);
    EXPECT_EQ(p.AddElementText(QStringLiteral("a|")), 1);
    // The name differs from the first element's, so the refusal rests on the key alone. The
    // results tell the cases apart: 0 is accepted, 1 is a missing key or name, 2 is a repeated
    // key.
    EXPECT_EQ(p.AddElementText(QStringLiteral("a|丙")), 2);
    EXPECT_EQ(KeysOf(p.Rows().front()), QStringList{"a"});
}

// Converts to QImage because the comparison needs equality by pixels, which QPixmap does not
// offer.
QImage Resource(const char* name)
{
    QPixmap pic;
    LoadPngResource(pic, QString::fromLatin1(name));
    return pic.toImage();
}

// The adder and a row's delete button take their skin pictures by the mouse: normal, over,
// pressed.
TEST(ElementPicker, ButtonsShowTheirPictureByTheMouse)
{
    TBCElementPicker p;
    p.AddElementText(QStringLiteral("k|键"));
    p.AddElementText(QStringLiteral("m|码"));
    // AddRow refuses while the last row has no value, so the first row is filled before a second
    // one is asked for.
    p.Rows().front()->ValueEdit()->SetValue(QStringLiteral("1"));
    p.AddRow();
    ASSERT_EQ(p.Rows().size(), 2U);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    TPNGButton* del = p.Rows().front()->DeleteButton();
    del->show();
    EXPECT_EQ(del->size(), QSize(14, 14));
    // The three names follow the order of the steps in the loop. The delete button has no picture
    // of its own for pressed, so its last two names are the same.
    struct Case {
        TPNGButton* button;
        const char *normal, *over, *down;
    } cases[] = {{p.Adder(), "inc_add_normal_h18", "inc_add_over_h18", "inc_add_down_h18"},
                 {del, "close_normal", "close_over", "close_over"}};
    for (const Case& c : cases) {
        const QPoint mid = c.button->rect().center();
        EXPECT_EQ(c.button->ShownImage(), Resource(c.normal)) << c.normal;
        // Enter and leave are sent by hand, so the result does not hang on where the real cursor
        // stands. The event needs the same point in button, window and screen coordinates.
        QEnterEvent enter(mid, c.button->mapTo(c.button->window(), mid), c.button->mapToGlobal(mid));
        QApplication::sendEvent(c.button, &enter);
        EXPECT_EQ(c.button->ShownImage(), Resource(c.over)) << c.over;
        QTest::mousePress(c.button, Qt::LeftButton, {}, mid);
        EXPECT_EQ(c.button->ShownImage(), Resource(c.down)) << c.down;
        // The release point lies outside the button, so the press does not end over it as a click
        // would. The leave event that follows brings back the normal picture.
        QTest::mouseRelease(c.button, Qt::LeftButton, {}, QPoint(-5, -5));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c.button, &leave);
        EXPECT_EQ(c.button->ShownImage(), Resource(c.normal)) << c.normal;
    }
}

TEST(ElementPicker, ValuesByType)
{
    struct Case {
        TElementPickerValueType type;
        const char* value;
        bool ok;
    };
    // An integer of zeros only is accepted while "007" is refused, so a leading zero alone does
    // not decide it. For doubles the trailing zero makes the difference between "1.5" and "1.50".
    for (const Case& c : std::vector<Case>{{TElementPickerValueType::epvtInteger, "12", true},
                                           {TElementPickerValueType::epvtInteger, "000", true},
                                           {TElementPickerValueType::epvtInteger, "007", false},
                                           {TElementPickerValueType::epvtDouble, "1.5", true},
                                           {TElementPickerValueType::epvtDouble, "1.50", false},
                                           {TElementPickerValueType::epvtString, "x", true}}) {
        // A fresh picker for each case keeps the type and value of one from reaching the next.
        TBCElementPicker p;
        p.AddElementText(QStringLiteral("k|键"));
        p.SetValueType(c.type);
        TBCElementPickerEidt* row = p.Rows().front();
        row->ValueEdit()->SetValue(QString::fromLatin1(c.value));
        EXPECT_EQ(row->CheckRow(true), c.ok) << c.value;
    }
}

// Adds nothing to CacheTest. The separate name is needed because googletest does not let TEST and
// TEST_F share one suite name.
class ElementPickerBoxes : public picker_testing::CacheTest { };

TEST_F(ElementPickerBoxes, UniqueKeysAcrossRowsAndTheLimit)
{
    TBCElementPicker p;
    p.IsUnique = true;
    for (const char* e : {"1|一", "2|二", "3|三"})
        p.AddElementText(QString::fromUtf8(e));
    // No key is chosen anywhere in this test: each row takes the first one still free. Row one
    // holds "1", row two is offered "2" and "3" and holds "2", and row three is left with "3".
    p.Rows()[0]->ValueEdit()->SetValue(QStringLiteral("10"));
    p.AddRow();
    ASSERT_EQ(p.Rows().size(), 2u);
    EXPECT_EQ(KeysOf(p.Rows()[1]), (QStringList{"2", "3"})) << "the first row's key is taken";
    p.Rows()[1]->ValueEdit()->SetValue(QStringLiteral("20"));
    p.AddRow();
    ASSERT_EQ(p.Rows().size(), 3u);
    EXPECT_EQ(KeysOf(p.Rows()[2]), QStringList{"3"});
    p.Rows()[2]->ValueEdit()->SetValue(QStringLiteral("30"));
    QString text;
    // Must come before the call that raises the message, and text has to live until then because
    // it is filled through the pointer.
    picker_testing::ExpectMessage(&text);
    p.AddRow();
    EXPECT_TRUE(text.contains(QStringLiteral("已达到可选项的最大数量。")));
    EXPECT_EQ(p.Rows().size(), 3u);

    std::vector<TElementPickerKeyValue> got;
    EXPECT_EQ(p.GetElements(&got), 3);
    EXPECT_EQ(got[1].Key, QStringLiteral("2"));
    EXPECT_EQ(got[1].Value, QStringLiteral("20"));

    // The third row moves up to index 1. It was offered only "3" before, so finding "2" in its
    // list shows that the lists of the remaining rows are renewed on removal.
    p.RemoveRow(p.Rows()[1]);
    EXPECT_EQ(p.Rows().size(), 2u);
    EXPECT_TRUE(KeysOf(p.Rows()[1]).contains(QStringLiteral("2"))) << "a removed row's key is free again";
}

TEST_F(ElementPickerBoxes, LastRowMustBeCompleteAndTheOnlyRowStays)
{
    TBCElementPicker p;
    p.AddElementText(QStringLiteral("a|甲"));
    QString text;
    picker_testing::ExpectMessage(&text);
    p.AddRow();
    EXPECT_TRUE(text.contains(QStringLiteral("请输入[值]。"))) << text.toStdString();
    EXPECT_EQ(p.Rows().size(), 1u);
    p.Rows()[0]->ValueEdit()->SetValue(QStringLiteral("v"));
    // Removing the only row empties its value instead, so the picker is never left without a row.
    p.RemoveRow(p.Rows()[0]);
    EXPECT_EQ(p.Rows().size(), 1u);
    EXPECT_TRUE(p.Rows()[0]->ValueEdit()->GetValue().isEmpty());

    // Key "z" was never added as an available element, yet its row is loaded and counted. The
    // blank row left from above is replaced: two saved elements give two rows, not three.
    std::vector<TElementPickerKeyValue> saved{
        {QStringLiteral("a"), TElementPickerValueType::epvtString, QStringLiteral("1")},
        {QStringLiteral("z"), TElementPickerValueType::epvtString, QStringLiteral("2")}};
    p.LoadElements(saved);
    EXPECT_EQ(p.Rows().size(), 2u);
    EXPECT_EQ(p.SlectedCount(), 2);
    std::vector<TElementPickerKeyValue> got;
    EXPECT_EQ(p.GetElements(&got), 2);
    EXPECT_EQ(got[0].Value, QStringLiteral("1"));
}

}  // namespace
