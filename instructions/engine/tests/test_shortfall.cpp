// Whether a shortfall refuses: by the business flag's configuration and fund 2's
// position-control points (combination 211) on the demo desk.
#include "instructions/engine/shortfall.h"

#include "instructions/engine/tests/instrengdesk.h"

namespace {

using namespace instructions;

// Adds nothing to the desk fixture but a suite name, so the cases run on EngineDesk's data and the
// update made in the loop.
class Shortfall : public EngineDesk { };

TEST_F(Shortfall, BlocksByConfigurationAndTheFundsPoints)
{
    struct Case {
        const char* name;
        // Holds one point per character: "23" is expected to forbid at 3, while "2" lets 3
        // through.
        const char* points;  // fund 2's vc_stock_forbid_point
        // A comma list in which one match is enough: "1,3" blocks for a fund that forbids only at
        // 3.
        const char* kinds;
        const char* check;
        // Code 0 stands for no flag; 999 has no configuration row and is expected to judge as 102
        // does.
        int combi, code;
        // The two executing-flag cases differ in this field alone: Instructions lets the shortfall
        // pass, OffExchange blocks it.
        TShortfallRules rules;
        bool blocking;
    } cases[] = {
        {"cash never blocks", "3", "3", "1", 211, 0, TShortfallRules::Instructions, false},
        {"a point the fund forbids at", "23", "3", "2", 211, 0, TShortfallRules::Instructions, true},
        {"one of several kinds asked", "3", "1,3", "2", 211, 0, TShortfallRules::Instructions, true},
        {"a point the fund lets through", "2", "3", "2", 211, 0, TShortfallRules::Instructions, false},
        {"a flag whose shortfall only warns", "3", "3", "2", 211, 101, TShortfallRules::Instructions, false},
        {"a flag that judges", "3", "3", "2", 211, 102, TShortfallRules::Instructions, true},
        {"a flag without a row judges", "3", "3", "2", 211, 999, TShortfallRules::Instructions, true},
        {"an executing flag at point 3: not for instructions", "3", "2", "2", 211, 102, TShortfallRules::Instructions,
         false},
        {"an executing flag at point 3: off-exchange", "3", "2", "2", 211, 102, TShortfallRules::OffExchange, true},
        {"off-exchange without a flag", "3", "2", "2", 211, 0, TShortfallRules::OffExchange, false},
        {"an unknown combination", "3", "3", "2", 99999, 0, TShortfallRules::Instructions, false},
    };
    for (const Case& c : cases) {
        // Fund 2 is rewritten before every call, so no case depends on the points the previous one
        // left.
        Exec(QStringLiteral("update tfundinfo set vc_stock_forbid_point = '%1' where l_fund_id = 2")
                 .arg(QLatin1String(c.points)),
             QStringLiteral("tfundinfo"));
        EXPECT_EQ(IsShortfallBlocking(QLatin1String(c.kinds), QLatin1String(c.check), c.combi, c.code, QStringLiteral("1"),
                                      QStringLiteral("1"), c.rules),
                  c.blocking)
            << c.name;
    }
}

}  // namespace
