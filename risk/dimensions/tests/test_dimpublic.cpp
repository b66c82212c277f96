// The class numbers a company's next class gets.
#include "risk/dimensions/dimpublic.h"

#include "testing/testing.h"

#include <gtest/gtest.h>

namespace {

// A company, the largest number it has so far with 0 for none, and the number expected next. The
// number is compared only where ok is true.
struct NumberCase {
    const char* name;
    const char* company;
    qint64 largest;
    bool ok;
    const char* number;
};

class ClassNumbers : public ::testing::TestWithParam<NumberCase> { };

// A number is the company followed by four digits. After 12340009 comes 12340010, while 10005 does
// not belong to company 1234, which therefore starts at 12340001. After 19999 company 1 has no key
// left, because 20000 would no longer begin with 1. Company 123456 would need ten digits and is
// refused.
TEST_P(ClassNumbers, FollowTheLargestKeyOfTheCompany)
{
    const NumberCase& c = GetParam();
    QString number;
    EXPECT_EQ(risk::NextDimClassNumber(QString::fromLatin1(c.company), c.largest, number), c.ok);
    if (c.ok) {
        EXPECT_EQ(number, QString::fromLatin1(c.number));
        // The key must be the same four digits that end the full number.
        EXPECT_EQ(risk::DimClassKey(number), QString::fromLatin1(c.number).right(4));
    }
}

INSTANTIATE_TEST_SUITE_P(Dimensions, ClassNumbers,
                         ::testing::Values(NumberCase{"FirstOfAOneDigitCompany", "1", 0, true, "10001"},
                                           NumberCase{"NextOfAOneDigitCompany", "1", 10001, true, "10002"},
                                           NumberCase{"FirstOfAFourDigitCompany", "1234", 0, true, "12340001"},
                                           NumberCase{"NextCarriesIntoTheTens", "1234", 12340009, true, "12340010"},
                                           NumberCase{"AnotherCompanysNumberCountsAsNone", "1234", 10005, true, "12340001"},
                                           NumberCase{"KeysUsedUp", "1", 19999, false, ""},
                                           NumberCase{"TenDigitsNoLongerFit", "123456", 0, false, ""}),
                         testing_support::ByName());

// A number shorter than four digits is filled with zeros on the left, so 7 gives 0007.
TEST(ClassKeys, AreTheLastFourDigits)
{
    EXPECT_EQ(risk::DimClassKey(QStringLiteral("10002")), QStringLiteral("0002"));
    EXPECT_EQ(risk::DimClassKey(QStringLiteral("12340010")), QStringLiteral("0010"));
    EXPECT_EQ(risk::DimClassKey(QStringLiteral("7")), QStringLiteral("0007"));
}

}  // namespace
