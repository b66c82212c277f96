// What a bulk-trade direction dictates: a fixed price, the target types offered by direction
// and account mode, and the preset price with its refusals.

#include "instructions/fixedincome/bulktradedirections.h"

#include <gtest/gtest.h>

namespace {

using namespace instructions;

// "B" is the direction that depends on the market: locked in "2" and open in "1".
TEST(BulkTradeDirections, PriceLockedForFixedPriceDirections)
{
    const struct {
        const char *direction, *market;
        bool locked;
    } cases[] = {
        {"A", "1", true}, {"R", "2", true},  {"S", "1", true},  {"T", "1", true},  {"U", "2", true},
        {"B", "2", true}, {"B", "1", false}, {"1", "1", false}, {"5", "1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BulkPriceLockedByDirection(c.direction, c.market), c.locked) << c.direction << c.market;
}

TEST(BulkTradeDirections, TargetTypesByDirectionAndAccountMode)
{
    // The form's list: the target types without 5, 7, 8, 9 and a.
    const QStringList items{"1", "2", "3", "4", "6", "b"};
    const struct {
        const char* direction;
        bool modeOne;
        QStringList kept;
    } cases[] = {
        {"T", false, {"1", "3"}},     {"U", true, {"1", "3"}},  {"5", false, {"1", "2", "3", "6"}},
        {"6", true, {"1", "2", "3"}}, {"1", false, {"1", "2"}}, {"B", true, {"1", "2"}},
    };
    // The result keeps the order of the form's list. Type "6" stays for direction "5" outside mode
    // one and is dropped for "6" in mode one, while "T" and "U" keep the same pair in either mode.
    for (const auto& c : cases)
        EXPECT_EQ(BulkTargetTypesForDirection(items, c.direction, c.modeOne), c.kept) << c.direction << c.modeOne;
}

// Missing facts end in one of two ways: a refusal for "R" and "5", or a question for "B" in market
// "1" that lets the user go on. In both the price is left alone. Market "H" gives neither a price
// nor a message.
TEST(BulkTradeDirections, PresetPrices)
{
    const struct {
        const char *direction, *market;
        // The stored bond price comes first, then whether the warrant data and the repo days are
        // kept.
        TBulkPresetFacts facts;
        const char* price;  // nullptr: unchanged
        const char* refusal;
        const char* question;
    } cases[] = {
        {"A", "1", {}, "100", "", ""},
        {"A", "2", {}, "0", "", ""},
        {"T", "1", {}, "1", "", ""},
        {"U", "2", {}, "0", "", ""},
        {"B", "1", {100.5, false, false}, "100.5", "", ""},
        {"B", "1", {}, nullptr, "", "债券属性未维护,是否继续？"},
        {"B", "2", {}, "0", "", ""},
        {"B", "H", {}, nullptr, "", ""},
        {"R", "1", {}, nullptr, "行权代码的权证信息未维护，请先维护权证信息！", ""},
        {"S", "1", {std::nullopt, true, false}, "0", "", ""},
        {"5", "1", {}, nullptr, "该回购代码的回购天数未维护，请先维护回购天数！", ""},
        {"6", "1", {std::nullopt, false, true}, nullptr, "", ""},
        {"2", "2", {}, "0", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + c.market);
        const TBulkPreset p = BulkPresetPrice(c.direction, c.market, c.facts);
        EXPECT_EQ(p.Refusal, QString::fromUtf8(c.refusal));
        EXPECT_EQ(p.Question, QString::fromUtf8(c.question));
        // This one is an assertion because the price is dereferenced below, and reading an empty
        // optional is undefined. It ends the whole test, so later rows are not run.
        ASSERT_EQ(p.Price.has_value(), c.price != nullptr);
        if (c.price) {
            EXPECT_EQ(*p.Price, QString::fromUtf8(c.price));
            EXPECT_TRUE(p.Validate);
        }
    }
}

// A type list passes when it is empty or holds "1"; "2,3" has no "1" and is refused.
TEST(BulkTradeSecurities, TypeSpeedAgreementAndEndDate)
{
    EXPECT_EQ(BulkSecurityTypeRefusal(""), "");
    EXPECT_EQ(BulkSecurityTypeRefusal("1,2"), "");
    EXPECT_EQ(BulkSecurityTypeRefusal("2,3"), QStringLiteral("该证券代码不能下达大宗交易指令"));

    const struct {
        const char *market, *type, *mixed;
        int current, speed;
    } speeds[] = {
        {"1", "S", "i", 0, 1}, {"2", "S", "", 1, 0}, {"2", "0", "6i", 1, 0},
        {"2", "0", "6", 0, 1}, {"H", "0", "", 0, 0}, {"H", "0", "", 1, 1},
    };
    // Market "1" gives 1 whatever the type. In market "2", type "S" or an "i" anywhere in the
    // mixed text gives 0, otherwise 1. Market "H" keeps the current speed, as the 0 and 1 rows
    // show.
    for (const auto& c : speeds)
        EXPECT_EQ(BulkDefaultClearSpeed(c.market, c.type, c.mixed, c.current), c.speed) << c.market << c.type << c.mixed;

    // Surrounding blanks are ignored and an empty number is allowed; a decimal point is refused
    // like a letter.
    for (const char* accepted : {"", "  ", "123", " 0042 "})
        EXPECT_EQ(BulkAgreementNoRefusal(accepted), "") << accepted;
    for (const char* refused : {"12a", "1.5", "一二"})
        EXPECT_EQ(BulkAgreementNoRefusal(QString::fromUtf8(refused)), QStringLiteral("约定号必须为数字！")) << refused;

    // Dates are whole numbers of the form yyyymmdd, so plain comparison follows the calendar, even
    // over the turn of a year. The same day is accepted.
    EXPECT_EQ(BulkEndDateRefusal(20270104, 20270104), "");
    EXPECT_EQ(BulkEndDateRefusal(20261231, 20270104), QStringLiteral("指令的结束日期需要大于等于账户的业务日期"));
}

}  // namespace
