// The linkage kind of each business flag and the tolerance limits over the demo back
// office's system parameters.
#include "instructions/shared/cashlinkage.h"

#include "instructions/engine/tests/instrengdesk.h"

namespace {

using namespace instructions;

TEST(CashLinkageType, FreezeUnfreezeOrNone)
{
    struct Case {
        const char* flag;
        int kind;
    };
    static constexpr Case kCases[] = {{"41201", 0}, {"40901", 0},  {"41545", 0}, {"41210", 1}, {"40902", 1},
                                      {"41547", 1}, {"41000", -1}, {"", -1},     {"4120x", -1}};
    for (const Case& c : kCases)
        EXPECT_EQ(GetCashLinkageType(QString::fromLatin1(c.flag)), c.kind) << c.flag;
}

class ToleranceLimit : public EngineDesk { };

TEST_F(ToleranceLimit, KindsReadTheirOwnParameter)
{
    SetSysParam(60398, QStringLiteral("5"));
    SetSysParam(60399, QStringLiteral("2.5"));
    const QVariant whole = GetToleranceLimit(QStringLiteral("1"), 1000);
    EXPECT_EQ(whole.typeId(), QMetaType::Int);
    EXPECT_EQ(whole.toInt(), 1050);
    // The integer part, not a rounding: 999 raised by 5 percent is 1048.95.
    EXPECT_EQ(GetToleranceLimit(QStringLiteral("1"), 999).toInt(), 1048);
    const QVariant fraction = GetToleranceLimit(QStringLiteral("2"), 10);
    EXPECT_EQ(fraction.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(fraction.toDouble(), 10.25);
    EXPECT_FALSE(GetToleranceLimit(QStringLiteral("3"), 10).isValid());
}

}  // namespace
