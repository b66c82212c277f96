#include "framework/ui/templates/templatepublic.h"

#include "framework/data/common/kwerror.h"
#include "testing/hostexports.h"

#include <gtest/gtest.h>

namespace {

TEST(MakeSqlInList, ItemsBecomeQuotedLiterals)
{
    struct Case {
        const char* list;
        char sep;
        const char* expected;
    };
    const Case cases[] = {
        {"a,b", ',', "'a','b'"}, {"a,b,", ',', "'a','b'"}, {"", ',', ""}, {"o'neil;x", ';', "'o''neil','x'"},
        {"a,,b", ',', "'a'"},  // an empty item ends the list
        {",a", ',', ""},         {"a|b", ',', "'a|b'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeSqlInList(QString::fromUtf8(c.list), QLatin1Char(c.sep)), QString::fromUtf8(c.expected)) << c.list;
}

TEST(BuildConditionSql, EachOperatorGivesItsTerm)
{
    struct Case {
        const char* specs;
        const char* expected;
    };
    const Case cases[] = {
        {"  ", ""},
        {"vc_code|rightlike|'AB'", "  and vc_code like 'AB'||'%'  "},
        {"vc_code|LIKE|'AB'", "  and vc_code like '%'||'AB'||'%'  "},
        {"vc_code|LeftLike|'AB'", "  and vc_code like '%'||'AB'  "},
        {"vc_list|FULLLIKE|'3'", "  and ','||vc_list||',' like '%,'||'3'||',%'  "},
        {"l_fund_id|in|1,2", "  and l_fund_id in (1,2)  "},
        {"l_fund_id|>=|5^c_status|=|'1'", "  and l_fund_id >= 5  and c_status = '1'  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildConditionSql(QString::fromUtf8(c.specs)), QString::fromUtf8(c.expected)) << c.specs;
}

TEST(ExecuteSqlWithLog, FailuresCarryTheOperation)
{
    EXPECT_EQ(
        ExecuteSqlWithLog(QStringLiteral("delete from tfee where 1=0"), QString(), QStringLiteral("费用"), 0, 0, QString()),
        1);
    EXPECT_EQ(testing_support::host::State().lastSql, QStringLiteral("delete from tfee where 1=0"));
    testing_support::host::State().sqlFailure = QStringLiteral("ORA-02292: 违反完整约束条件");
    try {
        ExecuteSqlWithLog(QStringLiteral("delete from tfee"), QStringLiteral("删除"), QStringLiteral("费用"), 3, 1,
                          QStringLiteral("x"));
        ADD_FAILURE() << "no error";
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("费用删除出错:ORA-02292: 违反完整约束条件"));
    }
    testing_support::host::State().sqlFailure.clear();
}

}  // namespace
