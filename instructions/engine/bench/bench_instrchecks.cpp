// The instruction checks at desk scale, against an in-process back office: the availability
// check over 1,000 items of 200 asset units without and with the forced re-query, and the
// same/opposite instruction hint in summary mode over 20,000 open instruction lines beside
// SQLite running the same two rewritten statements.
//   ./bench_instrchecks --benchmark_filter=Enable
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "instructions/engine/instrenable.h"
#include "instructions/engine/instrshare.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

using namespace instructions;

namespace {

constexpr int kUnits = 200, kItems = 1000, kInstructions = 20000;

testing_support::BackOfficeFixture* g_bo = nullptr;

void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

int Calls(const QString& what)
{
    int n = 0;
    for (const JournalEntry& e : g_bo->office().journal().entries())
        if (e.request.contains(what))
            ++n;
    return n;
}

// Five items an asset unit, short of cash, spread over four business flags.
std::vector<std::unique_ptr<TInstrEnable>> Items()
{
    std::vector<std::unique_ptr<TInstrEnable>> items;
    for (int i = 0; i < kItems; ++i) {
        auto e = std::make_unique<TInstrEnable>();
        e->ControlTypes = QStringLiteral("12");
        e->CombiId = 100000 + i % kUnits;
        e->InterCode = QStringLiteral("600000SS");
        e->EntrustDirection = QStringLiteral("1");
        e->BusinClass = QStringLiteral("1");
        e->BusinFlag = 101 + i % 4;
        e->CashControlType = QStringLiteral("0");
        e->Balance = 30000;
        e->EnableBalance = 100000;
        e->Amount = 100;
        e->EnableAmount = 50;
        items.push_back(std::move(e));
    }
    return items;
}

void Check(benchmark::State& state, bool forced)
{
    Db(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (60404, '%1'), (60030, '0')")
           .arg(forced ? 1 : 0));
    RefreshMemStore(QStringLiteral("tsysparameter"));
    auto items = Items();
    TInstrEnableBatch batch;
    for (auto& e : items)
        batch.push_back(e.get());
    int flagQueries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_bo->office().journal().clear();
        state.ResumeTiming();
        CheckInstrEnable(QStringLiteral("2"), batch);
        state.PauseTiming();
        flagQueries = Calls(QStringLiteral("totcdeskconfig"));
        state.ResumeTiming();
    }
    state.counters["flag_queries"] = flagQueries;
    state.counters["status1"] = double(std::count_if(items.begin(), items.end(), [](auto& e) { return e->Status == 1; }));
}

void Enable1000(benchmark::State& state)
{
    Check(state, false);
}
BENCHMARK(Enable1000)->Unit(benchmark::kMillisecond);

void Enable1000Requery(benchmark::State& state)
{
    Check(state, true);
}
BENCHMARK(Enable1000Requery)->Unit(benchmark::kMillisecond);

void SameStock20000(benchmark::State& state)
{
    // the hint finds instructions and asks: the operator answers at once
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->done(QDialog::Accepted);
    });
    answer.start(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CheckSameStockInstr(1, 111, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("600001SS")));
}
BENCHMARK(SameStock20000)->Unit(benchmark::kMillisecond);

// The floor: the two statements the hint sends, rewritten and stepped by SQLite directly.
void SameStock20000Sqlite(benchmark::State& state)
{
    TSameReverseSql sql;
    BuildSameReverseSql({1, 111, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("600001SS")},
                        SameReverseScopeCondition(QStringLiteral("123")), SameReverseScopeCondition(QStringLiteral("123")),
                        true, sql);
    Database& db = g_bo->office().database();
    for (auto _ : state) {
        for (const auto& [text, binds] : {std::pair{sql.Same, sql.SameBinds}, std::pair{sql.Reverse, sql.ReverseBinds}}) {
            auto lock = db.lock();
            Statement st = db.prepare(gate::RewriteDialectSql(text));
            for (const auto& [name, value] : binds)
                st.bind((QLatin1Char(':') + name).toUtf8().constData(), value);
            int rows = 0;
            while (st.step())
                ++rows;
            benchmark::DoNotOptimize(rows);
        }
    }
}
BENCHMARK(SameStock20000Sqlite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) select 100000 + i, 1, "
                      "'单元' || i, '1' from n")
           .arg(kUnits - 1));
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) "
                      "select 100000 + i, 1, 100000 + i, 'B' || i, '组合' || i, '1' from n")
           .arg(kUnits - 1));
    Db(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                      "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
                      "c_instruction_status, c_busin_class, c_etf_auto, l_direct_instead_operator) select 500000 + i, 0, "
                      "1 + i % 3, 111, '1', '1', '0', 2 from n")
           .arg(kInstructions));
    Db(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                      "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                      "l_basecombi_id, vc_inter_code, c_market_no, c_entrust_direction, c_amount_balance_flag, l_amount) "
                      "select 500000 + i, 0, 1 + i % 3, 111, case when i % 10 = 0 then '600001SS' else '600000SS' end, "
                      "'1', case when i % 2 = 0 then '1' else '2' end, '0', 100 from n")
           .arg(kInstructions));
    Db(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (10108, '1')"));
    Db(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                      "(2, 'Instruction_Direct', 'HintSameStockInstr', '123'), "
                      "(2, 'Instruction_Direct', 'HintReverseStockInstr', '123')"));
    bench_support::UnitRightsFollowFundRights(bo.office().database());
    RefreshMemStore(
        QStringLiteral("tasset,tcombi,tfundinfo,tstockinfo,tsysparameter,toperconfigure,tentrustdirection,topfundright"));
    return bench_support::RunJoined(argc, argv);
}
