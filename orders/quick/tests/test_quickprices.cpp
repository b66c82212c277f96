// The quick desks' price decimals and display formats at the edges of the tick bands.

#include "orders/quick/quickprices.h"

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Decimals and format are separate answers and need not agree: a tick of 0.5 displays one decimal
// yet still counts 3.
TEST(QuickPrices, DecimalsAndFormatsFollowTheTickBands)
{
    struct Case {
        const char* Market;
        double Tick;
        int Decimals;
        const char* Format;
    };
    // The market matters as well as the tick: 0.05 gives 2 decimals in market 1 but 3 in H, and
    // 0.0005 shows one decimal in 7 but three in H. 0.0999999999999 must land in the 0.1 band, so
    // the band test has to allow for floating-point error.
    const Case cases[] = {
        {"H", 0.05, 3, "#,##0.000"},   {"1", 1, 3, "#,##0"},          {"1", 5, 3, "#,##0"},
        {"1", 0.5, 3, "#,##0.0"},      {"1", 0.1, 3, "#,##0.0"},      {"1", 0.0999999999999, 3, "#,##0.0"},
        {"1", 0.05, 2, "#,##0.00"},    {"2", 0.01, 2, "#,##0.00"},    {"1", 0.005, 3, "#,##0.000"},
        {"1", 0.001, 3, "#,##0.000"},  {"1", 0.0001, 3, "#,##0.000"}, {"7", 0.0001, 3, "#,##0.0"},
        {"1", 0, 3, "#,##0.000"},      {"1", 0.0005, 3, "#,##0.000"}, {"7", 0.0005, 3, "#,##0.0"},
        {"H", 0.0005, 3, "#,##0.000"},
    };
    for (const Case& c : cases) {
        const QString market = QString::fromLatin1(c.Market);
        QString format;
        GetGroupedPriceFormat(market, format, c.Tick);
        EXPECT_EQ(GetQuickPriceDecimals(market, c.Tick), c.Decimals) << c.Market << " " << c.Tick;
        EXPECT_EQ(format, QString::fromLatin1(c.Format)) << c.Market << " " << c.Tick;
        // The ungrouped format is the grouped one without "#,", so "#,##0.000" becomes "##0.000".
        EXPECT_EQ(GetPriceFormat(market, c.Tick), QString::fromLatin1(c.Format).remove(QStringLiteral("#,")))
            << c.Market << " " << c.Tick;
    }
}

}  // namespace
