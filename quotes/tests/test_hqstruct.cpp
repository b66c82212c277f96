/*
 * Checks how market numbers, security codes and market types translate into one another, using
 * tables whose rows are run one by one. A market number with a code gives a type, and the type
 * leads back to the number. The kind of security comes from the number and code, or from the type
 * and the raw code in a reply. Listed index codes are first mapped to the codes used for quotes,
 * and the kind is then taken from the mapped code. An unknown market number raises an error, while
 * an unknown type gives "0".
 */
#include "quotes/hqstruct.h"

#include "testing/testing.h"

#include <gtest/gtest.h>

using testing_support::ErrorOf;

TEST(HqStruct, MarketNumbersAndTypes)
{
    struct Case {
        const char* market;
        const char* code;
        std::uint16_t type;
        THqSecurityKind kind;
        std::uint8_t group;
    };
    // The market alone is not enough. In market 1 the codes 600000 and 1A0001 share the type
    // 0x1101 but differ in kind, and in market H the code changes the type as well: 0x2300 for
    // HSI, 0x2103 for 00700.
    const Case cases[] = {
        {"1", "600000", 0x1101, hskStock, 0},   {"1", "1A0001", 0x1101, hskIndex, 0},
        {"2", "000001", 0x1201, hskStock, 0},   {"2", "2A01", 0x1201, hskIndex, 0},
        {"3", "CU2702", 0x4200, hskFutures, 2}, {"4", "M2705", 0x4300, hskFutures, 2},
        {"7", "IF2701", 0x4500, hskFutures, 2}, {"9", "SC2703", 0x4100, hskFutures, 2},
        {"H", "HSI", 0x2300, hskHKIndex, 1},    {"H", "00700", 0x2103, hskHKStock, 1},
    };
    for (const Case& c : cases) {
        const QString market = QString::fromLatin1(c.market), code = QString::fromLatin1(c.code);
        EXPECT_EQ(MarketNoToMarketType(market, code), c.type) << c.market << c.code;
        EXPECT_EQ(GetSecurityKind(market, code), c.kind) << c.market << c.code;
        EXPECT_EQ(GetMarketGroup(market), c.group) << c.market;
        EXPECT_EQ(MarketTypeToMarketNo(c.type), market) << c.market;
    }
    // Only an exact, known, single character is accepted, so lower-case "h" and "12" fail too. The
    // two functions word their errors differently, and only the second names the value.
    for (const char* bad : {"5", "h", "", "12", "0"}) {
        EXPECT_EQ(ErrorOf([&] { MarketNoToMarketType(QString::fromLatin1(bad), QStringLiteral("600000")); }),
                  QStringLiteral("暂时不支持的市场类型！"))
            << bad;
        EXPECT_EQ(ErrorOf([&] { GetMarketGroup(QString::fromLatin1(bad)); }),
                  QStringLiteral("未定义的市场类型:") + QString::fromLatin1(bad))
            << bad;
    }
}

// The tests run in a fixed order; a type with several bits set takes the first match.
TEST(HqStruct, MarketTypeTestOrder)
{
    // A pattern matches only when all its bits are set: 0x1000 and 0x0100 each hold one half of
    // 0x1100, and both end at "0".
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0x4500, "7"}, {0x4300, "4"}, {0x4200, "3"}, {0x4100, "9"},
        {0x0000, "0"}, {0x4700, "7"},                 // holds 0x4500, 0x4300 and 0x4200: futures "7" first
        {0x6300, "4"},                                // futures bits before the Hong Kong bit
        {0x2103, "H"}, {0x2300, "H"}, {0x3300, "H"},  // Hong Kong before the mainland
        {0x1300, "2"},                                // 0x1200 before 0x1100
        {0x1101, "1"}, {0x1201, "2"}, {0x1000, "0"}, {0x0100, "0"},
    };
    for (const auto& [type, market] : cases)
        EXPECT_EQ(MarketTypeToMarketNo(type), QLatin1String(market)) << std::hex << type;
}

TEST(HqStruct, MapIndexCode)
{
    struct Case {
        const char* market;
        const char* code;
        const char* quote;
        THqSecurityKind kind;
    };
    // The market decides what a code means: 000001 becomes the index 1A0001 in market 1 but stays
    // as it is in markets 2 and 7. A code without a mapping passes through unchanged and can still
    // be an index, as 399005 is.
    const Case cases[] = {
        {"1", "000001", "1A0001", hskIndex},    {"1", "000002", "1A0002", hskIndex},
        {"1", "000003", "1A0003", hskIndex},    {"1", "000300", "1B0300", hskIndex},
        {"1", "000016", "1B0016", hskIndex},    {"1", "600000", "600000", hskStock},
        {"2", "399001", "2A01", hskIndex},      {"2", "399002", "2A02", hskIndex},
        {"2", "399003", "2A03", hskIndex},      {"2", "399106", "2C01", hskIndex},
        {"2", "399107", "2C02", hskIndex},      {"2", "399005", "399005", hskIndex},
        {"2", "395001", "395001", hskIndex},    {"2", "000001", "000001", hskStock},
        {"H", "0001200", "HZ5026", hskHKStock}, {"H", "0001300", "HZ5027", hskHKStock},
        {"H", "0001600", "HZ5028", hskHKStock}, {"H", "0001400", "HZ5014", hskHKStock},
        {"H", "0000104", "HZ5104", hskHKStock}, {"H", "0001111", "HZ5211", hskHKStock},
        {"H", "00700", "00700", hskHKStock},    {"H", "HSI", "HSI", hskHKIndex},
        {"7", "000001", "000001", hskFutures},
    };
    for (const Case& c : cases) {
        const QString market = QString::fromLatin1(c.market);
        const QString quote = MapIndexCode(market, QString::fromLatin1(c.code));
        EXPECT_EQ(quote, QLatin1String(c.quote)) << c.market << c.code;
        EXPECT_EQ(GetSecurityKind(market, quote), c.kind) << c.market << c.code;
    }
}

// Codes as they sit in a reply: six characters, padded with zeros or blanks.
TEST(HqStruct, KindOfRawReplyCodes)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the zeros inside the literal, so the view is six characters long; a
    // plain C string would end after HSI.
    EXPECT_EQ(GetSecurityKindByType(0x2300, "HSI\0\0\0"sv), hskHKIndex);
    // The code outweighs the type here: 0x2103 with 00700 is a stock, but with HSI it is an index.
    EXPECT_EQ(GetSecurityKindByType(0x2103, "HSI   "sv), hskHKIndex);
    EXPECT_EQ(GetSecurityKindByType(0x1201, "2A01\0\0"sv), hskIndex);
    EXPECT_EQ(GetSecurityKindByType(0x1101, "600000"sv), hskStock);
    EXPECT_EQ(GetSecurityKindByType(0x1001, "000001"sv), hskStock);  // neither exchange bit
    // With no market bits set the kind falls back to stock, even for a code that is a future under
    // 0x4500.
    EXPECT_EQ(GetSecurityKindByType(0x0000, "IF2701"sv), hskStock);
}
