// The dispense desk's text builders and its refresh throttle, on an injected clock.

#include "instructions/dispense/dispensesql.h"

#include <gtest/gtest.h>

namespace {

using instructions::TDispenseRefreshThrottle;

TEST(DispenseSql, RiskUnitsByValveAndRiskType)
{
    struct Case {
        const char *valve, *risk, *unit;
    };
    // Risk type "A" yields 万股 under valve "1" but 万元 under "2", so neither code decides the unit
    // alone.
    for (const Case& c : {Case{"1", "K", "天"}, Case{"1", "Q", "次"}, Case{"1", "A", "万股"}, Case{"2", "H", "元"},
                          Case{"2", "A", "万元"}, Case{"3", "K", "%"}, Case{"4", "A", ""}})
        EXPECT_EQ(instructions::GetRiskValueUnit(QString::fromLatin1(c.valve), QString::fromLatin1(c.risk)),
                  QString::fromUtf8(c.unit))
            << c.valve << c.risk;
}

TEST(DispenseSql, RiskValueExprRoundsToFourDecimalsAndLeavesOtherValvesNull)
{
    const QString e = instructions::BuildRiskValueExpr(QStringLiteral("d"), QStringLiteral("a.en_value"));
    EXPECT_TRUE(e.startsWith(QStringLiteral(" case"))) << e.toStdString();
    EXPECT_TRUE(e.endsWith(QStringLiteral(" end  ")));
    // The factor 100 is applied before rounding, so 0.1234567 becomes 12.3457; rounding first
    // would give 12.35.
    EXPECT_TRUE(e.contains(QStringLiteral("when (d.c_valve_type = '3') then\r\n       Round(a.en_value * 100, 4)")));
    // Without an else branch SQL's case yields null for a valve type that no when names.
    EXPECT_FALSE(e.contains(QStringLiteral(" else ")));
}

TEST(DispenseSql, StatusFilterOpensAndClosesItsBracket)
{
    const QString none = instructions::BuildDispenseStatusFilter({});
    EXPECT_TRUE(none.startsWith(QStringLiteral(" and c_approve_status in ('2','3')  and ((c_dispense_status = '1'")));
    EXPECT_TRUE(none.endsWith(QStringLiteral("(c_deal_execute_status != '3')) ")));
    const QString some = instructions::BuildDispenseStatusFilter({.Refused = true, .Cancelled = true});
    // The ticked states are joined with or inside the bracket opened after the and; closing it
    // earlier would let them bypass the c_approve_status condition.
    EXPECT_TRUE(some.endsWith(QStringLiteral(" or (c_instruction_status = '6')  or (c_instruction_status = '3') ) ")));
    EXPECT_EQ(some.count(QLatin1Char('(')), some.count(QLatin1Char(')')));
    const QString all = instructions::BuildDispenseStatusFilter(
        {.Dispensed = true, .Refused = true, .Modified = true, .Cancelled = true, .Done = true});
    EXPECT_EQ(all.count(QLatin1Char('(')), all.count(QLatin1Char(')')));
    EXPECT_TRUE(all.contains(QStringLiteral("instr('C,O,H,p,q,G,o,A,0,9,S,R,I,M', b.c_entrust_direction)")));
}

// Five quick refreshes run; the sixth within 600 ms waits and runs once when they are over.
TEST(DispenseThrottle, KeepsTheLastRequestAndRunsItWhenDue)
{
    TDispenseRefreshThrottle t;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(t.Request(1000 + i * 10)) << i;
    EXPECT_FALSE(t.Request(1100));
    EXPECT_FALSE(t.Request(1200));
    EXPECT_TRUE(t.Pending());
    // The wait counts from the last run at 1040, not from the requests held back at 1100 and 1200:
    // 1641 - 1200 leaves 441 ms.
    EXPECT_EQ(t.DueInMs(1200), 1040 + 601 - 1200);
    EXPECT_TRUE(t.Request(1040 + 601));
    EXPECT_FALSE(t.Pending());
    EXPECT_EQ(t.DueInMs(1700), -1);
    // The counter stops at 6: from now on only the interval decides.
    EXPECT_TRUE(t.Request(3000));
    // Seven runs have happened by now, five quick ones plus those at 1641 and 3000, yet the count
    // stays at 6.
    EXPECT_EQ(t.Performed(), 6);
    // 600 ms after the run at 3000 is still too early; 601 is the first that passes.
    EXPECT_FALSE(t.Request(3600));
    EXPECT_TRUE(t.Request(3601));
}

}  // namespace
