// The direction texts of the four futures letters, and nothing for any other letter.
#include "futures/services/futureorderservices.h"

#include <gtest/gtest.h>

namespace {

struct DirectionCase {
    const char* direction;
    const char* side;
    const char* openClose;
};

class FutureDirectionTest : public ::testing::TestWithParam<DirectionCase> { };

TEST_P(FutureDirectionTest, Texts)
{
    const DirectionCase& c = GetParam();
    // The literals are decoded as UTF-8 because the expected texts are Chinese; a Latin-1 reading
    // would split each character into several.
    EXPECT_EQ(futures::GetFutureBuySellText(QString::fromUtf8(c.direction)), QString::fromUtf8(c.side));
    EXPECT_EQ(futures::GetFutureOpenCloseText(QString::fromUtf8(c.direction)), QString::fromUtf8(c.openClose));
}

// V and Y buy, X and W sell; V and X open, Y and W close. The lowercase v shows that case matters,
// and the empty row that a missing letter gives empty texts.
INSTANTIATE_TEST_SUITE_P(Table, FutureDirectionTest,
                         ::testing::Values(DirectionCase{"V", "买入", "开仓"}, DirectionCase{"X", "卖出", "开仓"},
                                           DirectionCase{"Y", "买入", "平仓"}, DirectionCase{"W", "卖出", "平仓"},
                                           DirectionCase{"1", "", ""}, DirectionCase{"v", "", ""},
                                           DirectionCase{"", "", ""}));

}  // namespace
