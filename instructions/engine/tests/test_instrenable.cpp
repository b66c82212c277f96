// The availability check over the demo desk: needs sharing one cash are summed, figures
// rounded to cents, the warnings of late begin dates and unconfigured business flags, and
// the second pass that reads the back office's instruction-side balance again.
#include "instructions/engine/instrenable.h"

#include "instructions/engine/tests/instrengdesk.h"

#include <memory>
#include <vector>

namespace {

using namespace instructions;

// Fixture for the checks that need the desk's database. Buy and Sell return owning pointers while
// CheckInstrEnable takes raw ones and writes its results into the objects, so a test must keep
// each pointer alive until its last expectation.
class Enable : public EngineDesk {
protected:
    // The base desk has to exist before parameters can be set. With 60030 at "0" the second pass
    // stays off, so the available figures given by a test decide the outcome. With 20404 at "1",
    // needs of cash type "1" also count in the sum for type "0".
    void SetUp() override
    {
        EngineDesk::SetUp();
        SetSysParam(60030, QStringLiteral("0"));
        SetSysParam(60404, QStringLiteral("0"));
        SetSysParam(20404, QStringLiteral("1"));
    }
    // A cash-checked buy of 600000SS in combination 111 (fund 1, unit 11).
    std::unique_ptr<TInstrEnable> Buy(double need, double available, const char* type = "0", int combi = 111)
    {
        auto e = std::make_unique<TInstrEnable>();
        // "1" asks for the cash check and "2", as in Sell, for the position check; "12" combines
        // them.
        e->ControlTypes = QStringLiteral("1");
        e->CombiId = combi;
        e->InterCode = QStringLiteral("600000SS");
        e->EntrustDirection = QStringLiteral("1");
        e->BusinClass = QStringLiteral("1");
        e->CashControlType = QString::fromLatin1(type);
        e->Balance = need;
        e->EnableBalance = available;
        return e;
    }
    std::unique_ptr<TInstrEnable> Sell(double amount, double available, int combi = 111)
    {
        auto e = std::make_unique<TInstrEnable>();
        e->ControlTypes = QStringLiteral("2");
        e->CombiId = combi;
        e->InterCode = QStringLiteral("600000SS");
        e->EntrustDirection = QStringLiteral("2");
        e->BusinClass = QStringLiteral("1");
        e->Amount = amount;
        e->EnableAmount = available;
        return e;
    }
    // The fund's business date as a yyyyMMdd integer, read from the table so that the date cases
    // don't depend on the clock.
    int FundDate() { return Scalar(QStringLiteral("select l_business_date from tfundinfo where l_fund_id = 1")).toInt(); }
    // Counts over the whole journal, including calls made before the check under test, so callers
    // compare two readings instead of expecting a fixed number.
    int BalanceCalls()
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service == QLatin1String("svc_qry_balance"))
                ++n;
        return n;
    }
};

TEST(InstrEnableDefaults, AsCreated)
{
    TInstrEnable e;
    // "0" selects no check at all, which NothingCheckedNeedsNoLookups relies on.
    EXPECT_EQ(e.ControlTypes, QStringLiteral("0"));
    EXPECT_EQ(e.InvestType, QStringLiteral("1"));
    EXPECT_EQ(e.CashControlType, QStringLiteral("N"));
    EXPECT_EQ(e.AmountControlType, QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(e.Rate, 1.0);
    EXPECT_EQ(e.SharedFlag, QStringLiteral("0"));
    EXPECT_EQ(e.Status, 0);
}

TEST_F(Enable, SharedCashIsSummed)
{
    // Each need fits into 100 by itself, but 60 + 50 = 110 does not, so both lines must fail
    // together.
    auto a = Buy(60, 100), b = Buy(50, 100);
    ASSERT_TRUE(CheckInstrEnable(QStringLiteral("2"), {a.get(), b.get()}));
    for (TInstrEnable* e : {a.get(), b.get()}) {
        EXPECT_EQ(e->Status, 1);  // fund 1 forbids at point 2
        EXPECT_DOUBLE_EQ(e->TotalNeed, 110);
        EXPECT_DOUBLE_EQ(e->EnableBalance, 100);
        EXPECT_EQ(e->SharedFlag, QStringLiteral("1"));
        EXPECT_EQ(e->FundId, 1);
    }
    // fund 2 has no forbidding point: a warning
    auto c = Buy(60, 10, "0", 211);
    // Checked alone, 60 against 10 is short as well, yet the status is 2 instead of 1, and with no
    // partner in the call SharedFlag stays "0".
    ASSERT_TRUE(CheckSingleInstrEnable(QStringLiteral("2"), *c));
    EXPECT_EQ(c->Status, 2);
    EXPECT_EQ(c->SharedFlag, QStringLiteral("0"));
}

TEST_F(Enable, NeedsRoundToCents)
{
    struct Case {
        double need;
        // 100.004 rounds to 100.00 and still fits; 100.006 rounds to 100.01 and exceeds the 100.00
        // available.
        int status;
    } cases[] = {{100.0, 0}, {100.004, 0}, {100.006, 1}};
    for (const Case& c : cases) {
        auto e = Buy(c.need, 100.0);
        CheckSingleInstrEnable(QStringLiteral("2"), *e);
        EXPECT_EQ(e->Status, c.status) << c.need;
    }
}

TEST_F(Enable, TypeOneNeedsLeaveTheT0SumWhenSwitchedOff)
{
    // a T+N line of 80 beside a T+0 line of 50, 60 available on each figure
    SetSysParam(20404, QStringLiteral("0"));
    auto t0 = Buy(50, 60, "0"), tn = Buy(80, 60, "1");
    CheckInstrEnable(QStringLiteral("2"), {t0.get(), tn.get()});
    EXPECT_EQ(t0->Status, 0);  // 50 of its own against 60
    EXPECT_EQ(tn->Status, 1);
    EXPECT_DOUBLE_EQ(tn->TotalNeed, 130);  // both in the T+N sum
    SetSysParam(20404, QStringLiteral("1"));
    // New objects are needed because the first check has already written status and totals into
    // the old ones. Now the type "0" line carries 50 + 80 = 130 against 60 and fails too.
    auto t0b = Buy(50, 60, "0"), tnb = Buy(80, 60, "1");
    CheckInstrEnable(QStringLiteral("2"), {t0b.get(), tnb.get()});
    EXPECT_EQ(t0b->Status, 1);
    EXPECT_DOUBLE_EQ(t0b->TotalNeed, 130);
}

TEST_F(Enable, PositionShortfalls)
{
    const int today = FundDate();
    struct Case {
        const char* name;
        // beginDate is a switch, not a date: 0 leaves the date unset, and 1 means the day after
        // the fund's business date.
        int combi, flag, beginDate;
        const char* stockPoints;  // of fund 2
        // The check is called at point 2 while fund 2 forbids at point 3. Flag 102 is therefore
        // blocked through its own executing point, whereas 101 and 999 end as warnings.
        int status;
    } cases[] = {
        {"enough", 111, 0, 0, "", 0},
        {"forbidden in fund 1", 111, 0, 0, "", 1},
        {"begins after the business date", 111, 0, 1, "", 2},
        {"flag whose shortfall only warns", 211, 101, 0, "3", 2},
        {"flag executing at point 3", 211, 102, 0, "3", 1},
        {"flag without a configuration row", 211, 999, 0, "3", 2},
    };
    for (const Case& c : cases) {
        Exec(QStringLiteral("update tfundinfo set vc_stock_forbid_point = '%1' where l_fund_id = 2")
                 .arg(QLatin1String(c.stockPoints)),
             QStringLiteral("tfundinfo"));
        // The case name picks the available amount: "enough" gets 1000 for a need of 1000, every
        // other case gets 500. Renaming that case changes what it tests.
        auto e = Sell(1000, QLatin1String(c.name) == QLatin1String("enough") ? 1000 : 500, c.combi);
        e->BusinFlag = c.flag;
        // Goes through QDate so that a month end rolls over: 20240131 becomes 20240201, where
        // adding 1 to the integer would give no valid date.
        e->BeginDate = c.beginDate ? QDate::fromString(QString::number(today), QStringLiteral("yyyyMMdd"))
                                         .addDays(1)
                                         .toString(QStringLiteral("yyyyMMdd"))
                                         .toInt()
                                   : 0;
        CheckSingleInstrEnable(QStringLiteral("2"), *e);
        EXPECT_EQ(e->Status, c.status) << c.name;
    }
}

TEST_F(Enable, CashWarningStaysWhenThePositionSuffices)
{
    auto e = Buy(60, 10, "0", 211);
    e->ControlTypes = QStringLiteral("12");
    e->Amount = 100;
    e->EnableAmount = 200;
    CheckSingleInstrEnable(QStringLiteral("2"), *e);
    // Cash is short, 60 against 10, but the position is ample, 100 against 200. The later success
    // must not reset the warning to 0.
    EXPECT_EQ(e->Status, 2);
}

TEST_F(Enable, NothingCheckedNeedsNoLookups)
{
    TInstrEnable e;
    e.CombiId = 111;
    // The unknown code would matter if a check ran; here the status stays 0 and the fund is still
    // filled in from the combination.
    e.InterCode = QStringLiteral("NOSUCHCODE");
    CheckSingleInstrEnable(QStringLiteral("2"), e);
    EXPECT_EQ(e.Status, 0);
    EXPECT_EQ(e.FundId, 1);
}

TEST_F(Enable, SecondPassReadsTheBalanceAgain)
{
    // The unit's open instructions (the open-fund subscriptions among them, 59,000 of them
    // executed and waiting for their deal confirmation, the IPO subscription of 37,080 and the
    // combination trading buys of 26,350 and 42,900) hold 1,386,680.
    Exec(QStringLiteral("update tassetday set en_current_cash = 1393330 where l_asset_id = 11 and vc_currency_no = 'CNY'"),
         QString());
    // the window closed: the caller's figure stands
    SetSysParam(60030, QStringLiteral("0"));
    // 80 against the caller's 50 fails, and the unchanged call count shows that no balance was
    // queried.
    auto before = Buy(80, 50);
    const int calls = BalanceCalls();
    CheckSingleInstrEnable(QStringLiteral("2"), *before);
    EXPECT_EQ(before->Status, 1);
    EXPECT_EQ(BalanceCalls(), calls);
    // open until the end of the day: the instruction side's balance decides
    SetSysParam(60030, QStringLiteral("1"));
    SetSysParam(60031, QStringLiteral("240000"));
    // Same figures as before, but the balance read again leaves 1,393,330 - 1,386,680 = 6,650,
    // which covers 80. Changing the desk's open instructions shifts this margin.
    auto after = Buy(80, 50);
    CheckSingleInstrEnable(QStringLiteral("2"), *after);
    EXPECT_EQ(after->Status, 0);
    ASSERT_EQ(BalanceCalls(), calls + 1);
    // The call count doesn't tell which balance was read, so the request text is searched for the
    // instruction side's marker.
    bool instrSide = false;
    for (const JournalEntry& e : bo_.office().journal().entries())
        if (e.service == QLatin1String("svc_qry_balance") && e.request.contains(QLatin1String("INSTRENABLE")))
            instrSide = true;
    EXPECT_TRUE(instrSide);
}

TEST_F(Enable, EveryForeignExchangeLineIsCompared)
{
    auto a = Buy(50, 100), b = Buy(500, 100);
    // For class "W" the needs are not summed: 50 fits into 100 and 500 does not. A shared sum of
    // 550 would have failed the first line too.
    a->BusinClass = b->BusinClass = QStringLiteral("W");
    CheckInstrEnable(QStringLiteral("2"), {a.get(), b.get()});
    EXPECT_EQ(a->Status, 0);
    EXPECT_EQ(b->Status, 1);
}

TEST_F(Enable, ControlTypesByMode)
{
    QString cash, amount, types;
    GetInstrControlTypes(QStringLiteral("600000SS"), QStringLiteral("1"), QStringLiteral("1"), cash, amount,
                         QStringLiteral("0"), types);
    EXPECT_EQ(cash, QStringLiteral("1"));  // market 1 without a configured cash type
    EXPECT_EQ(types, QStringLiteral("1"));
    GetInstrControlTypes(QStringLiteral("600000SS"), QStringLiteral("2"), QStringLiteral("1"), cash, amount,
                         QStringLiteral("0"), types);
    EXPECT_EQ(types, QStringLiteral("2"));
    // Same buy direction as the first call, but "2" as the mode argument switches the result from
    // the cash check to the position check.
    GetInstrControlTypes(QStringLiteral("600000SS"), QStringLiteral("1"), QStringLiteral("1"), cash, amount,
                         QStringLiteral("2"), types);
    EXPECT_EQ(types, QStringLiteral("2"));
}

}  // namespace
