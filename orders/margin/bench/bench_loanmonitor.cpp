// The margin-loan monitor as wangfang over an in-process back office: 5,000 loan units of 1,500
// borrowers loaded on loopback with the status pass and the box filter (`load_ms`), beside SQLite
// stepping the named query's statement alone (`sqlite_ms`; goal `load_to_sqlite` ≤ 2); one box
// changed (`box_ms`, goal 50 ms); and the hand-over queue: 1,000,000 push-pop pairs over four
// threads beside a std::deque under a std::mutex (`ratio`, goal ≤ 1.2).
//   ./bench_loanmonitor --benchmark_filter=Queue
#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/loandesk.h"
#include "framework/data/common/exportdef.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "orders/margin/frmloanmanagenewmore.h"
#include "orders/margin/loanmonitorrules.h"
#include "orders/margin/quickqueue.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

TARN_EXPORT int GetHqMode()
{
    return 0;
}
TARN_EXPORT int GetHQLevel()
{
    return 1;
}

namespace {

testing_support::BackOfficeFixture* g_bo = nullptr;
constexpr int kUnits = 5000, kBorrowers = 1500;

QString Statement(const QString& Condition)
{
    static const gate::NamedQueryRegistry queries = [] {
        gate::NamedQueryRegistry r;
        r.LoadBuiltIn();
        return r;
    }();
    const QHash<QString, QString> caller{{QStringLiteral("l_operator_no"), QStringLiteral("4")},
                                         {QStringLiteral("l_company_no"), QStringLiteral("1")}};
    gate::ExpandedQuery q = queries.Expand(
        QString::fromLatin1(orders::TfrmLoanManageNewMore::kQueryName), Condition, [](const QString&) { return true; },
        &caller);
    for (const gate::SqlParam& p : q.params)
        q.sql.replace(QLatin1Char(':') + p.name, p.value.toString());
    return gate::RewriteDialectSql(q.sql);
}

void LoadFiveThousandUnits(benchmark::State& state)
{
    orders::TfrmLoanManageNewMore w;
    std::vector<double> load, sqlite, ratio, box;
    const auto ms = [](const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; };
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.btnRefreshClick();
        load.push_back(ms(t));
        rows = w.kwqryAsset->RecordCount();
        t.restart();
        w.chkWarning->setChecked(!w.chkWarning->isChecked());
        w.ApplyFilter();
        box.push_back(ms(t));
        state.PauseTiming();
        sqlite.push_back(bench_support::StepReadingValuesMs(g_bo->office().database(),
                                                            Statement(w.BaseCondition + QChar(0x01) + w.AdvancedCondition)));
        ratio.push_back(load.back() / sqlite.back());
        state.ResumeTiming();
    }
    const auto median = [](std::vector<double>& v) { return bench_support::Percentile(v, 0.5); };
    state.counters["rows"] = rows;
    state.counters["load_ms"] = median(load);
    state.counters["box_ms"] = median(box);
    state.counters["sqlite_ms"] = median(sqlite);
    state.counters["load_to_sqlite"] = median(ratio);
}
BENCHMARK(LoadFiveThousandUnits)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(11));

// Four threads, each pushing its share and popping between its pushes, then the rest drained.
template <typename Push, typename Pop>
double PairsMs(Push push, Pop pop)
{
    constexpr int kThreads = 4, kPerThread = 250000;
    QElapsedTimer t;
    t.start();
    std::vector<std::thread> threads;
    for (int n = 0; n < kThreads; ++n)
        threads.emplace_back([&, n] {
            for (int i = 0; i < kPerThread; ++i) {
                push(reinterpret_cast<void*>(std::uintptr_t(n * kPerThread + i + 1)));
                pop();
            }
        });
    for (std::thread& th : threads)
        th.join();
    while (pop()) { }
    return double(t.nsecsElapsed()) / 1e6;
}

void QueueMillionPairsOverFourThreads(benchmark::State& state)
{
    std::vector<double> quick, plain, ratio;
    for (auto _ : state) {
        orders::TQuickQueue q;
        quick.push_back(PairsMs([&](void* p) { q.Push(p); }, [&] { return q.Pop(); }));
        std::deque<void*> d;
        std::mutex m;
        plain.push_back(PairsMs(
            [&](void* p) {
                std::lock_guard<std::mutex> g(m);
                d.push_back(p);
            },
            [&]() -> void* {
                std::lock_guard<std::mutex> g(m);
                if (d.empty())
                    return nullptr;
                void* p = d.front();
                d.pop_front();
                return p;
            }));
        ratio.push_back(quick.back() / plain.back());
    }
    const auto median = [](std::vector<double>& v) { return bench_support::Percentile(v, 0.5); };
    state.counters["quick_ms"] = median(quick);
    state.counters["deque_ms"] = median(plain);
    state.counters["ratio"] = median(ratio);
}
BENCHMARK(QueueMillionPairsOverFourThreads)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(11));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // 5,000 units of account 7 lent to 1,500 borrowers, a third of them at a line.
    bench_support::SeedLoanDesk(bo, kUnits, kBorrowers);
    bo.exec(QStringLiteral("insert into tloansubaccount (l_asset_id, l_borrower_id, l_trade_operatorno, c_loan_status, "
                           "en_cur_loan, en_begin_asset, c_warn_type, en_warning_value, en_stop_value, c_group_flag) "
                           "select l_asset_id, 1000 + (l_asset_id - 100000) % %1, 3, '1', 50000, 200000, "
                           "case when l_asset_id % 2 = 0 then '2' else '4' end, 200000, 150000, '0' "
                           "from tasset where l_asset_id >= 100000")
                .arg(kBorrowers));
    if (!bench_support::LogInAsOperator(bo, 4))
        return 1;
    RefreshMemStore(QStringLiteral("tfundinfo,tasset,tcompanyinfo,toperator,topmenurights,tdictionary,toperconfigure"));
    return bench_support::RunJoined(argc, argv);
}
