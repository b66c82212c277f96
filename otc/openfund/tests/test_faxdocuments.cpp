// The places a fax form's amount fills: its boxes and its capital numerals.

#include "otc/openfund/faxdocuments.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace otc;

namespace {

// The texts of the places, in order, joined by "|".
QString Joined(const TBookmarkTexts& Texts, const char* First = nullptr)
{
    // Without First every text is joined. With it, joining starts at the place of that name; the
    // null pointer is not compared, because on is already true then.
    QStringList out;
    bool on = !First;
    for (const auto& [name, text] : Texts) {
        on = on || name == QLatin1String(First);
        if (on)
            out << text;
    }
    return out.join(QLatin1Char('|'));
}

// There are thirteen boxes, eleven for the whole part and two for the decimals. 12345.67 needs
// seven: a subscription gets five blanks and the currency sign before them, a redemption six
// crosses.
TEST(FaxAmountBoxes, SubscriptionsBlankRedemptionsCrossTheLeadingBoxes)
{
    struct Case {
        double Value;
        const char* Direction;
        const char* Boxes;  // bmBalance10 … bmBalance1, bmBalance0, bmBalance01, bmBalance02
    };
    // With eleven whole digits no box is left for the currency sign, and the digits stand alone.
    const Case cases[] = {
        {12345.67, "p", " | | | | |￥|1|2|3|4|5|6|7"},      {12345.67, "q", "X|X|X|X|X|X|1|2|3|4|5|6|7"},
        {0.5, "D", " | | | | | | | | |￥|0|5|0"},           {100, "p", " | | | | | | |￥|1|0|0|0|0"},
        {12345678901.25, "p", "1|2|3|4|5|6|7|8|9|0|1|2|5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Joined(FillAmountBoxes(c.Value, QLatin1String(c.Direction))), QString::fromUtf8(c.Boxes))
            << c.Value << " " << c.Direction;
    const TBookmarkTexts named = FillAmountBoxes(12345.67, QStringLiteral("p"));
    ASSERT_EQ(named.size(), 13u);
    EXPECT_EQ(named.front().first, QStringLiteral("bmBalance10"));
    EXPECT_EQ(named[9].first, QStringLiteral("bmBalance1"));
    EXPECT_EQ(named.back().first, QStringLiteral("bmBalance02"));
    // Twelve whole digits do not fit, and the result is empty, not cut short.
    EXPECT_TRUE(FillAmountBoxes(123456789012.0, QStringLiteral("p")).empty()) << "more than eleven boxes";
}

// 0.005 rounds up to one fen, and -3 is written without its sign. Unlike the boxes, a twelve-digit
// whole part is not refused: the leading 1 of 123456789012.34 is dropped and the lower thirteen
// digits are kept.
TEST(FaxCapitalAmount, DigitsRightAlignedWithTheCrossBeforeThem)
{
    struct Case {
        double Value;
        const char* Places;  // bmBaiYi … bmFen
    };
    const Case cases[] = {
        {12345.67, " | | | | |X|壹|贰|叁|肆|伍|陆|柒"},
        {0.05, " | | | | | | | | |X|零|零|伍"},
        {0.005, " | | | | | | | | |X|零|零|壹"},
        {-3, " | | | | | | | | |X|叁|零|零"},
        {123456789012.34, "贰|叁|肆|伍|陆|柒|捌|玖|零|壹|贰|叁|肆"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Joined(FillCapitalAmount(c.Value)), QString::fromUtf8(c.Places)) << c.Value;
    const TBookmarkTexts named = FillCapitalAmount(1);
    EXPECT_EQ(named.front().first, QStringLiteral("bmBaiYi"));
    EXPECT_EQ(named.back().first, QStringLiteral("bmFen"));
}

}  // namespace
