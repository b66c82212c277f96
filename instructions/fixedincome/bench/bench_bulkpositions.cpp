// The bulk-trade form's position list "持仓查询" as chenjie against an in-process back office on
// loopback, over 100,000 holdings of unit 11: a page of 50 counted, fetched and worked out into
// the grid (`PageOf100000`, `page_ms`, goal 80 ms) beside SQLite stepping the two expanded named
// queries (`sqlite_ms`, `page_to_sqlite`, goal at most 1.5); the figures of a page's 50 rows
// (`FiguresOfAPage`, goal 2 ms).
//   ./bench_bulkpositions
#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "instructions/fixedincome/bulkpositionfigures.h"
#include "instructions/fixedincome/unitstockforinstr.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <vector>

namespace {

constexpr int kHoldings = 100000, kSecurities = 500;

testing_support::BackOfficeFixture* g_bo = nullptr;

// A named query as the gate runs it for chenjie, the list's condition written in.
QString Statement(const QString& Name, const QString& Condition)
{
    static const gate::NamedQueryRegistry queries = [] {
        gate::NamedQueryRegistry r;
        r.LoadBuiltIn();
        return r;
    }();
    gate::ExpandedQuery q = queries.Expand(Name, Condition, [](const QString&) { return true; });
    q.sql.replace(QStringLiteral(":l_operator_no"), QStringLiteral("5"));
    for (const gate::SqlParam& p : q.params)
        q.sql.replace(QLatin1Char(':') + p.name, QLatin1Char('\'') + p.value.toString() + QLatin1Char('\''));
    return gate::RewriteDialectSql(q.sql);
}

void PageOf100000(benchmark::State& state)
{
    instructions::TfrmUnitStockForInstr list;
    list.resize(1200, 500);
    list.show();
    double pageMs = 0, sqliteMs = 0;
    int passes = 0, rows = 0, total = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        list.RefreshPositions();
        const double ms = double(wall.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        rows = list.RowsOnPage();
        total = list.Pager()->GetRecordCount();
        if (rows != 50) {
            state.SkipWithError("the page is not full");
            break;
        }
        pageMs += ms;
        sqliteMs += bench_support::StepInSqliteMs(
                        g_bo->office().database(),
                        Statement(QStringLiteral("UnitStockForInstrCount_BulkTrade"), list.qryCount->QueryCondition())) +
                    bench_support::StepInSqliteMs(
                        g_bo->office().database(),
                        Statement(QStringLiteral("UnitStockForInstr_BulkTrade"), list.qryBase->QueryCondition()));
        ++passes;
        state.ResumeTiming();
    }
    if (passes > 0) {
        state.counters["rows"] = rows;
        state.counters["total"] = total;
        state.counters["page_ms"] = pageMs / passes;
        state.counters["sqlite_ms"] = sqliteMs / passes;
        state.counters["page_to_sqlite"] = sqliteMs > 0 ? pageMs / sqliteMs : 0;
    }
}
BENCHMARK(PageOf100000)->Iterations(bench_support::Passes(20))->Unit(benchmark::kMillisecond);

// The figures a page's rows get, halves to even in fixed point, bond interest on every other.
void FiguresOfAPage(benchmark::State& state)
{
    std::vector<instructions::TPositionRow> page(50);
    for (size_t i = 0; i < page.size(); ++i) {
        auto& r = page[i];
        r.CurrentAmount = 1000 + double(i);
        r.BeginAmount = 900;
        r.BuyAmount = 200 + double(i);
        r.SaleAmount = 100;
        r.LastPrice = 12.5;
        r.YesterdayClose = 12.4;
        r.BuyBalance = 2500;
        r.BuyFee = 2.5;
        r.SaleBalance = 1240;
        r.SaleFee = 1.2;
        r.CurrentCost = 12000;
        r.StockType = QStringLiteral("0");
        r.PositionDirection = i % 7 == 0 ? QStringLiteral("R") : QStringLiteral("1");
        r.AssetClass = i % 2 ? QStringLiteral("3") : QStringLiteral("2");
        if (i % 2)
            r.BondInterestPer100 = 2.186;
    }
    for (auto _ : state) {
        for (auto& r : page)
            instructions::FillPositionFigures(r);
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(FiguresOfAPage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 5))
        return 1;
    testing_support::host::State().operatorNo = QStringLiteral("5");
    // 100,000 holdings of unit 11 over 500 securities, the only ones of the desk.
    bench_support::SeedDeskPositions(bo.office(), kHoldings, kSecurities);
    RefreshMemStore(QStringLiteral("tstockinfo,tstocktype,tfundinfo,tasset,tcombi,tmarketinfo,tcurrencyinfo,tbondproperty,"
                                   "topfundright,tsysparameter,tpriceinterval"));
    return bench_support::RunJoined(argc, argv);
}
