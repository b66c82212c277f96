// The futures desk's "多账户交易" over an in-process back office as lina, with 500 futures units
// of 100 accounts that may trade IF2701: a buy direction's load (the account rows, their
// channels and holders, 500 "svc_if_balance" calls and the tree; `Direction500`, goal 1.5 s);
// the account query through the gate beside SQLite stepping the same statement
// (`AccountQuery`, at most 2 × `sqlite_ms`); the strategy lists over 1,000 strategies
// (`StrategyLists1000`, goal 100 ms).
//   ./bench_futuresmulti --benchmark_filter=Direction500
#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "futures/quick/frmmultifutureentgrid.h"
#include "futures/quick/frmmultifutureentrust.h"
#include "futures/services/futurepublic.h"
#include "orders/services/entrust/futureentrust.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

namespace {

// Three benchmarks share one in-process office that main seeds and logs in to before any of them
// runs. Each does its setup off the clock, repeats one load or query, then compares the size of
// the last result with the seeded data and reports an error when it does not match. The seed, the
// operator number and the row checks therefore have to change together.
testing_support::BackOfficeFixture* gOffice = nullptr;
constexpr int kUnits = 500;

futures::TMultiEntrustInfo Buy()
{
    futures::TMultiEntrustInfo i;
    i.MarketNo = QStringLiteral("7");
    i.InterCode = QStringLiteral("IF2701ZJ");
    i.ReportCode = QStringLiteral("IF2701");
    i.EntrustDirection = QStringLiteral("V");
    i.IsBuy = true;
    i.BuyUnit = i.SaleUnit = i.DirectionUnit = 1;
    i.EntrustPrice = 3900;
    return i;
}

void Direction500(benchmark::State& state)
{
    futures::TfrmMultiFutureEntGrid grid(nullptr);
    grid.resize(1000, 600);
    grid.show();
    orders::TFutureEntrust order;
    order.InterCode = QStringLiteral("IF2701ZJ");
    order.MarketNo = QStringLiteral("7");
    order.InvestType = QStringLiteral("a");
    // The three key fields are set before this call, and it stays outside the loop, so loading the
    // contract is not part of the measured time.
    futures::LoadFuturesInfo(order, false);
    const futures::TMultiEntrustInfo info = Buy();
    int rows = 0;
    for (auto _ : state) {
        // Dialogs raised by the load are collected here as text, since nobody is there to answer
        // them.
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            grid.LoadAccounts(info);
            grid.CheckAccountChannels(info);
            grid.SetEntrustInfo(info, order);
            grid.CalcOpenableAmounts(info);
            // Events queued by the four calls are delivered inside the timed part, so the work
            // they put off counts too.
            QApplication::processEvents();
        });
        if (!boxes.isEmpty()) {
            state.SkipWithError(("the load asked: " + boxes.join(QLatin1Char('|'))).toStdString().c_str());
            return;
        }
        rows = int(grid.Rows().size());
    }
    state.counters["units"] = rows;
    if (rows != kUnits)
        state.SkipWithError("the grid does not list the 500 units");
}
BENCHMARK(Direction500)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// The account query as the gate runs it for lina, parameters written in.
QString AccountStatement()
{
    // The registry is filled on the first call and kept, so later passes only expand the
    // statement.
    static const gate::NamedQueryRegistry queries = [] {
        gate::NamedQueryRegistry r;
        r.LoadBuiltIn();
        return r;
    }();
    gate::ExpandedQuery q = queries.Expand(QStringLiteral("MultiFutureEntrust01"),
                                           QStringLiteral("vc_inter_code='IF2701ZJ' "), [](const QString&) { return true; });
    // This 3 is the operator main logs in as and the one SeedDesk gives the strategies to; it goes
    // in unquoted, as a number.
    q.sql.replace(QStringLiteral(":caller_operator_no"), QStringLiteral("3"));
    // The other values go in as quoted text: a parameter x holding 7 turns :x into '7'.
    for (const gate::SqlParam& p : q.params)
        q.sql.replace(QLatin1Char(':') + p.name, QLatin1Char('\'') + p.value.toString() + QLatin1Char('\''));
    return gate::RewriteDialectSql(q.sql);
}

void AccountQuery(benchmark::State& state)
{
    double gateMs = 0, sqliteMs = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TKwDataSet q;
        q.SetQueryName(QStringLiteral("MultiFutureEntrust01"));
        q.SetQueryCondition(QStringLiteral("vc_inter_code='IF2701ZJ' "));
        q.Open();
        gateMs += double(t.nsecsElapsed()) / 1e6;
        rows = q.RecordCount();
        // SQLite's turn is kept out of the benchmark's own time, yet runs in every pass so both
        // sides meet a similar machine load.
        state.PauseTiming();
        sqliteMs += bench_support::StepInSqliteMs(gOffice->office().database(), AccountStatement());
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["gate_ms"] = gateMs / it;
    state.counters["sqlite_ms"] = sqliteMs / it;
    // Totals give the same ratio as averages: 30 ms against 20 ms reports 1.5. The goal of 2 is
    // reported, not enforced.
    state.counters["gate_to_sqlite"] = sqliteMs > 0 ? gateMs / sqliteMs : 0;
    if (rows != kUnits)
        state.SkipWithError("the query does not list the 500 units");
}
BENCHMARK(AccountQuery)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

void StrategyLists1000(benchmark::State& state)
{
    futures::TfrmMultiFutureEntrust ticket(nullptr, nullptr, nullptr, nullptr);
    for (auto _ : state)
        ticket.LoadStrategyLists();
    const int heads = ticket.kwqryStr->RecordCount();
    state.counters["strategies"] = heads;
    // A lower bound, so strategies from elsewhere in the seed do not fail the run.
    if (heads < 1000)
        state.SkipWithError("the lists do not hold the 1,000 strategies");
}
BENCHMARK(StrategyLists1000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

// Her 500 futures units; 1,000 futures strategies of hers (half account strategies
// of 5 units, half trade strategies).
void SeedDesk(testing_support::BackOfficeFixture& bo)
{
    // The units come first because the account strategies below join to their tasset rows.
    bench_support::SeedFuturesUnits(bo, kUnits, 5000000, true);
    // Ids run from 50001 to 51000. Even i gives type '1' and odd i type '2', so i = 1 becomes
    // 50001 of type '2', and each type gets 500.
    bo.exec(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000) "
                       "insert into TSTRATEGYS (l_strategy_id, l_strategy_no, vc_strategy_name, c_strategy_type, vc_memo, "
                       "l_coperator_no, d_createtime, c_oper_type, l_company_no, c_effect_type) select 50000 + i, i, "
                       "'策略' || i, case when i % 2 = 0 then '1' else '2' end, '', 3, '2026-01-05 09:00:00', '1', 1, "
                       "'2' from n"));
    // The join has no condition on the strategy, so each of the 500 account strategies pairs with
    // all assets from 60000 to 60004: 2,500 rows if all five exist, fewer if any is missing.
    bo.exec(QStringLiteral("insert into TFUNDSTRATEGY (l_strategy_id, l_fund_id, l_asset_id, en_normal_weight, "
                           "en_real_weight) select s.l_strategy_id, a.l_fund_id, a.l_asset_id, 1, 20 from TSTRATEGYS s "
                           "join tasset a on a.l_asset_id between 60000 and 60004 where s.l_strategy_id > 50000 and "
                           "s.c_strategy_type = '1'"));
    bo.exec(QStringLiteral("insert into TTRADESTRATEGY (l_strategy_id, vc_amount_mode, vc_price_mode, vc_amount_distru) "
                           "select l_strategy_id, '1', '1', '1' from TSTRATEGYS where l_strategy_id > 50000 and "
                           "c_strategy_type = '2'"));
}

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    // The pointer stays valid for every benchmark because RunJoined returns before bo is
    // destroyed.
    gOffice = &bo;
    SeedDesk(bo);
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    // This follows the seeding, so the refreshed tables include the new rows.
    RefreshMemStore(bench_support::kFuturesDeskTables);
    return bench_support::RunJoined(argc, argv);
}
