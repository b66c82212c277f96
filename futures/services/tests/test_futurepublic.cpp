// The futures codes: markets, direction letters, close types, state icons, shortcut texts.
#include "futures/services/futurepublic.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace futures;

TEST(FuturePublic, MarketsAndDirections)
{
    struct Case {
        const char* market;
        const char* direction;
        bool longSide, open;
    };
    // V opens and W closes the long side, X opens and Y closes the short one. On markets 1 and 5
    // and the empty one both answers are false even for V, so a false long side alone does not
    // mean a short one.
    const Case cases[] = {
        {"9", "X", false, true},  {"3", "V", true, true},  {"7", "W", true, false},  {"4", "Y", false, false},
        {"1", "V", false, false}, {"", "V", false, false}, {"5", "V", false, false}, {"3", "", false, false},
    };
    for (const Case& c : cases) {
        const QString m = QString::fromLatin1(c.market), d = QString::fromLatin1(c.direction);
        EXPECT_EQ(IsFutureLongSideDirection(m, d), c.longSide) << c.market << c.direction;
        EXPECT_EQ(IsFutureOpenDirection(m, d), c.open) << c.market << c.direction;
    }
    EXPECT_TRUE(IsFutureMarketOrder("7", "1"));
    EXPECT_FALSE(IsFutureMarketOrder("2", "1"));
    EXPECT_FALSE(IsFutureMarketOrder("7", "0"));
}

TEST(FuturePublic, ReverseDirectionOnlyOnFuturesMarkets)
{
    // A reversal changes the side and keeps opening or closing: V and X swap, W and Y swap. The
    // preset shows that another letter leaves the caller's string untouched.
    const char* const pairs[][2] = {{"V", "X"}, {"X", "V"}, {"W", "Y"}, {"Y", "W"}, {"1", "keep"}};
    for (const auto& p : pairs) {
        QString r = QStringLiteral("keep");
        GetReverseFutureDirection("3", QLatin1String(p[0]), r);
        EXPECT_EQ(r, QLatin1String(p[1])) << p[0];
    }
    QString r = QStringLiteral("keep");
    GetReverseFutureDirection("1", "V", r);
    EXPECT_EQ(r, "keep");
}

TEST(FuturePublic, TextsOfOtherLettersLeaveTheTextAlone)
{
    // These forms write into the caller's string and skip the write for K, whereas the forms that
    // return a text give an empty one for a letter outside the four.
    QString side = QStringLiteral("old"), openClose = QStringLiteral("old");
    GetFutureBuySellText("K", side);
    GetFutureOpenCloseText("K", openClose);
    EXPECT_EQ(side, "old");
    EXPECT_EQ(openClose, "old");
    GetFutureBuySellText("W", side);
    GetFutureOpenCloseText("W", openClose);
    EXPECT_EQ(side, QStringLiteral("卖出"));
    EXPECT_EQ(openClose, QStringLiteral("平仓"));
}

TEST(FuturePublic, MapCloseTypeCode)
{
    struct Case {
        bool a, b;
        const char* letter;
        const char* result;  // "-" left as it was
    };
    // With both flags off J and P give 3 and 4; with only a set they give 1 and 2; with both set P
    // gives 1 and J writes nothing. With only b set, or for K, r keeps its preset, so a caller has
    // to initialise it.
    const Case cases[] = {
        {false, false, "J", "3"}, {false, false, "P", "4"}, {false, false, "K", "-"}, {true, false, "J", "1"},
        {true, false, "P", "2"},  {true, true, "P", "1"},   {true, true, "J", "-"},   {false, true, "P", "-"},
        {false, true, "J", "-"},  {true, false, "K", "-"},
    };
    for (const Case& c : cases) {
        QString r = QStringLiteral("-");
        MapCloseTypeCode(c.a, c.b, QLatin1String(c.letter), r);
        EXPECT_EQ(r, QLatin1String(c.result)) << c.a << c.b << c.letter;
    }
}

TEST(FuturePublic, StateIconTexts)
{
    struct Case {
        const char* kind;
        const char* code;
        const char* icon;  // "-" both left as they were
        const char* text;
    };
    // Kind 1000 compares the whole code: 12 is invalid although it begins with 1. An empty code
    // means invalid there, partly checked under 1007, and no change under 1002.
    const Case cases[] = {
        {"1000", "1", "png.ins.valid", "有效"},
        {"1000", "", "png.ins.invalid", "无效"},
        {"1000", "12", "png.ins.invalid", "无效"},
        {"1002", "a", "png.entr.weiche_daiche_zheche", "待撤"},
        {"1002", "B", "png.entr.weiche_daiche_zheche", "待撤"},
        {"1002", "4", "png.entr.yibao", "已报"},
        {"1002", "K", "-", "-"},
        {"1002", "", "-", "-"},
        {"1003", "B", "png.launch.algo", "境外算法交易"},
        {"1007", "True", "png.inscheckbox.checked", "选中"},
        {"1007", "1", "png.inscheckbox.insamount", "指令选中"},
        {"1007", "", "png.inscheckbox.partcheck", "部分选中"},
        {"1009", "2", "png.ins.warn2", "止损"},
        {"1010", "1", "-", "-"},
    };
    for (const Case& c : cases) {
        QString icon = QStringLiteral("-"), text = QStringLiteral("-");
        // The result is true even for the rows that leave icon and text alone, so it does not tell
        // whether the code was found.
        EXPECT_TRUE(GetStateIconText(QLatin1String(c.kind), QLatin1String(c.code), icon, text));
        EXPECT_EQ(icon, QLatin1String(c.icon)) << c.kind << "/" << c.code;
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.kind << "/" << c.code;
    }
}

TEST(FuturePublic, HotKeyTexts)
{
    EXPECT_EQ(HotKeyToText(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)), "Ctrl + Shift + A");
    EXPECT_EQ(HotKeyToText(QKeySequence(Qt::ALT | Qt::Key_5)), "Alt + 5");
    EXPECT_EQ(HotKeyToText(QKeySequence(Qt::Key_Q)), "Q");
    EXPECT_EQ(HotKeyToText(QKeySequence()), "");
}

}  // namespace

namespace {

TEST(FuturePublic, PricesFormatByTheTick)
{
    struct Case {
        double price, tick;
        const char* grouped;
        const char* plain;
    };
    // The tick sets the decimals: 0.2 gives one, 0.005 three, 1 none. A zero or negative tick
    // falls back to two, and 0.0999999999 counts as 0.1, so rounding noise in a tick adds no
    // digits.
    const Case cases[] = {
        {3456.2, 0.2, "3,456.2", "3456.2"},
        {3456.2, 0, "3,456.20", "3456.20"},
        {3456.2, -1, "3,456.20", "3456.20"},
        {12345, 1, "12,345", "12345"},
        {108.355, 0.005, "108.355", "108.355"},
        {3456.25, 0.05, "3,456.25", "3456.25"},
        {0.5, 0.01, "0.50", "0.50"},
        {3456.2, 0.0999999999, "3,456.2", "3456.2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatGroupedPriceByTick(c.price, c.tick), QString::fromLatin1(c.grouped)) << c.price << " " << c.tick;
        EXPECT_EQ(FormatPriceByTick(c.price, c.tick), QString::fromLatin1(c.plain)) << c.price << " " << c.tick;
    }
}

TEST(FuturePublic, DecimalsOfATick)
{
    // 0.0001 would need four decimals yet gives 2, the same fallback as a tick of 0.
    const std::pair<double, int> cases[] = {{5, 0},    {1, 0},     {0.2, 1},   {0.1, 1},    {0.05, 2},
                                            {0.01, 2}, {0.005, 3}, {0.001, 3}, {0.0001, 2}, {0, 2}};
    for (const auto& [tick, decimals] : cases)
        EXPECT_EQ(GetPriceDecimals(tick), decimals) << tick;
}

TEST(FuturePublic, InvestTypeCodes)
{
    const char* const cases[][2] = {{"a", "F"}, {"b", "E"}, {"c", "D"}, {"d", ""}, {"", ""}};
    for (const auto& c : cases) {
        // Unlike the reversal above, an unknown code clears the output: d turns the preset into an
        // empty text.
        QString out = QStringLiteral("keep");
        MapFutureTypeCode(QLatin1String(c[0]), out);
        EXPECT_EQ(out, QLatin1String(c[1])) << c[0];
    }
}

// A form put on a tab sheet whose layout keeps margins still fills the sheet, framed by nothing.
TEST(FuturePublic, AnEmbeddedFormFillsItsParent)
{
    QWidget sheet;
    auto* layout = new QVBoxLayout(&sheet);
    layout->setContentsMargins(9, 9, 9, 9);
    sheet.resize(400, 300);
    sheet.show();
    // Starts as a window of its own without a parent; EmbedForm has to make the sheet its parent,
    // which then also frees it.
    auto* form = new QWidget(nullptr, Qt::Window);
    EmbedForm(form, &sheet);
    // Resizing after the embedding shows that the form follows the sheet rather than taking its
    // size once.
    sheet.resize(500, 350);
    QApplication::processEvents();
    layout->activate();
    EXPECT_EQ(form->parentWidget(), &sheet);
    EXPECT_FALSE(form->isWindow());
    EXPECT_TRUE(form->isVisible());
    // With the margins of 9 still in force, the form would be 482 by 332 at (9, 9) instead of 500
    // by 350 at the origin.
    EXPECT_EQ(form->geometry(), sheet.rect());
}

}  // namespace
