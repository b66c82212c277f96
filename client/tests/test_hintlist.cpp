/*
 * Feeds quote link descriptions in braces to the hint list and checks the lines it makes and the
 * size it takes. Refilling replaces the old lines, so the list can be filled on each hover.
 */
#include "client/hintlist.h"

#include <gtest/gtest.h>

namespace {

TEST(HintListTest, GrowsByRowAndShrinksToNothing)
{
    THintList list;
    EXPECT_EQ(list.height(), 0);
    EXPECT_EQ(list.width(), 262);
    FillQuoteHints(
        &list,
        QStringLiteral("{[沪深][127.0.0.1:7002][已连接]}{[港股][未配置][未连接]}{[期货][10.0.0.1:7 level2 超时][连接中]}"),
        QString());
    ASSERT_EQ(list.count(), 3);
    // Three lines of 30 each.
    EXPECT_EQ(list.height(), 90);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("1"));
    EXPECT_EQ(list.Hint(0)->Name, QStringLiteral("沪深"));
    EXPECT_EQ(list.Hint(0)->Status, QStringLiteral("已连接[127.0.0.1:7002]"));
    EXPECT_EQ(list.Hint(2)->Status, QStringLiteral("连接中[10.0.0.1:7 level2 超时]"));
    EXPECT_EQ(list.Hint(2)->Kind, 2);
    list.ClearHints();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.height(), 0);
    EXPECT_EQ(list.Hint(0), nullptr);
}

TEST(HintListTest, KeepersTextIsALineOfItsOwnAndBrokenGroupsAreLeftOut)
{
    THintList list;
    FillQuoteHints(&list, QStringLiteral("{[沪深][a][已连接]}{[cut"), QStringLiteral("港股行情未连接"));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.Hint(1)->Name, QStringLiteral("港股行情未连接"));
    FillQuoteHints(&list, QString(), QString());
    EXPECT_EQ(list.count(), 0);
}

}  // namespace
