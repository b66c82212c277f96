// The captioned value edits: frozen prefix, percentage of a total, the required check, and
// the bound label and unit text of the label edit.

#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/baseeditcontrol.h"
#include "framework/ui/pickers/tests/pickerfixture.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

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
    edit.SetValue(QStringLiteral("42"));
    EXPECT_EQ(edit.GetValue(), QStringLiteral("123442")) << "a short value keeps the prefix";
    edit.ValueEdit()->clear();
    QTest::keyClicks(edit.ValueEdit(), QStringLiteral("789"));
    EXPECT_EQ(edit.FrozenProp().FrozenText(), QString()) << "a whole number typed replaces the prefix";
    EXPECT_EQ(edit.GetValue(), QStringLiteral("789"));
    edit.SetAsInt64(98765);
    EXPECT_EQ(edit.FrozenProp().FrozenText(), QStringLiteral("987"));
    edit.FrozenProp().SetFrozenCount(3);
    EXPECT_EQ(edit.FrozenProp().FrozenText(), QStringLiteral("98"));
}

TEST(BcEdit, ValueKeyEventsSwallowReplaceOrPassKeys)
{
    QWidget form;
    TBcEdit edit(&form);
    std::vector<std::pair<int, Qt::KeyboardModifiers>> downs;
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
    form.show();
    edit.OnValueKeyPress = [](QObject*, QChar& c) { c = QChar(); };
    edit.ValueEdit()->setFocus();
    QTest::keyClick(edit.ValueEdit(), Qt::Key_Tab);
    EXPECT_FALSE(edit.ValueEdit()->hasFocus());
}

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
    picker_testing::ExpectMessage(&text);
    EXPECT_FALSE(edit.Validate());
    EXPECT_TRUE(text.contains(QStringLiteral("请输入委托数量。"))) << text.toStdString();
    edit.SetValue(QStringLiteral("100"));
    EXPECT_TRUE(edit.Validate());
}

TEST(BcLabelEdit, LabelAndUnitFollowTheEdit)
{
    QWidget form;
    form.resize(400, 100);
    TBcLabelEdit edit(&form);
    edit.SetCaption(QStringLiteral("价格"));
    edit.SetUnitVisible(true);
    form.show();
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
