// The texts of the quick-trade desks' grid page: the price by its mode and level, names of the
// codes and the grouped figures.

#include "orders/quick/quickentrust.h"

#include <gtest/gtest.h>

namespace {

TEST(QuickSchemaGrid, CellTextsByFieldModeAndLevel)
{
    struct Case {
        const char *Field, *Value, *Mode, *Level, *Text;
    };
    // In mode 2 the level picks the leading text and the value becomes a signed offset: "1.5" at
    // level 3 gives 卖一价+1.500, while a zero offset leaves the text alone. Level 0 has no text, so
    // the cell stays empty. Mode 3 ignores the value. An unknown code such as price mode 4 also
    // gives an empty cell.
    const Case cases[] = {
        {"EN_PRICE", "3915", "1", "0", "3,915.000"},
        {"EN_PRICE", "-0.2", "2", "2", "买一价-0.200"},
        {"EN_PRICE", "1.5", "2", "3", "卖一价+1.500"},
        {"EN_PRICE", "0", "2", "1", "最新价"},
        {"EN_PRICE", "1", "2", "0", ""},
        {"EN_PRICE", "1", "3", "1", "市价"},
        {"EN_AMOUNT", "12000", "1", "0", "12,000"},
        {"EN_AMOUNT_INC", "100", "1", "0", "100"},
        {"EN_REMIND_PRICE", "3950", "1", "0", "3,950.000"},
        {"EN_PRICE_INC", "0.2", "1", "0", "0.200"},
        {"C_VISIBLE", "1", "1", "0", "是"},
        {"C_VISIBLE", "0", "1", "0", "否"},
        {"C_PRICE_MODE", "1", "1", "0", "绝对价格"},
        {"C_PRICE_MODE", "2", "2", "0", "设置价格"},
        {"C_PRICE_MODE", "3", "3", "0", "市价价格"},
        {"C_PRICE_MODE", "4", "4", "0", ""},
        {"L_HOT_KEY", "", "1", "0", ""},
        {"VC_RAPID_NO", "F01", "1", "0", "F01"},
    };
    // The third and fourth arguments stay the same for every row, so a difference in text comes
    // from field, value, mode or level. The expected texts hold Chinese characters and need
    // fromUtf8.
    for (const Case& c : cases)
        EXPECT_EQ(orders::QuickSchemaCellText(QString::fromLatin1(c.Field), QString::fromUtf8(c.Value), QStringLiteral("7"),
                                              QStringLiteral("V"), QString::fromLatin1(c.Mode),
                                              QString::fromLatin1(c.Level)),
                  QString::fromUtf8(c.Text))
            << c.Field << " " << c.Value << " " << c.Mode << c.Level;
}

}  // namespace
