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
    const Case cases[] = {
        {"en_price", "3915", "1", "0", "3,915.000"},
        {"en_price", "-0.2", "2", "2", "买一价-0.200"},
        {"en_price", "1.5", "2", "3", "卖一价+1.500"},
        {"en_price", "0", "2", "1", "最新价"},
        {"en_price", "1", "2", "0", ""},
        {"en_price", "1", "3", "1", "市价"},
        {"en_amount", "12000", "1", "0", "12,000"},
        {"en_amount_inc", "100", "1", "0", "100"},
        {"en_remind_price", "3950", "1", "0", "3,950.000"},
        {"en_price_inc", "0.2", "1", "0", "0.200"},
        {"c_visible", "1", "1", "0", "是"},
        {"c_visible", "0", "1", "0", "否"},
        {"c_price_mode", "1", "1", "0", "绝对价格"},
        {"c_price_mode", "2", "2", "0", "设置价格"},
        {"c_price_mode", "3", "3", "0", "市价价格"},
        {"c_price_mode", "4", "4", "0", ""},
        {"l_hot_key", "", "1", "0", ""},
        {"vc_rapid_no", "F01", "1", "0", "F01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orders::QuickSchemaCellText(QString::fromLatin1(c.Field), QString::fromUtf8(c.Value), QStringLiteral("7"),
                                              QStringLiteral("V"), QString::fromLatin1(c.Mode),
                                              QString::fromLatin1(c.Level)),
                  QString::fromUtf8(c.Text))
            << c.Field << " " << c.Value << " " << c.Mode << c.Level;
}

}  // namespace
