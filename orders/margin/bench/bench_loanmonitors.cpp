// The two other loan monitors as wangfang over an in-process back office with 5,000 loan units:
// "借贷管理"'s own status pass over the loaded list (`pass_ms`, goal 150 ms) and its load
// (`first_load_ms`); "监控平仓"'s load on loopback with the box filter and the footer's count and
// sums (`unit_load_ms`, goal 1 s), each beside SQLite stepping its named query's statement alone
// (`*_sqlite_ms`, `*_to_sqlite`) and as the gate runs it for him, through the company fence
// (`*_fenced_ms`, goal `*_to_fenced` ≤ 2).
#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/loandesk.h"
#include "framework/data/common/exportdef.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "orders/margin/frmloanmanagenew.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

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

// A named query's statement for wangfang, in the dialect.
QString DialectStatement(const QString& Name, const QString& Condition)
{
    static const gate::NamedQueryRegistry queries = [] {
        gate::NamedQueryRegistry r;
        r.LoadBuiltIn();
        return r;
    }();
    const QHash<QString, QString> caller{{QStringLiteral("l_operator_no"), QStringLiteral("4")},
                                         {QStringLiteral("l_company_no"), QStringLiteral("1")}};
    gate::ExpandedQuery q = queries.Expand(
        Name, Condition, [](const QString&) { return true; }, &caller);
    for (const gate::SqlParam& p : q.params)
        q.sql.replace(QLatin1Char(':') + p.name, p.value.toString());
    return q.sql;
}

// SQLite stepping the statement over the bare tables, and as the gate runs it for wangfang
// (operator 4): through the company fence.
struct TSqliteMs {
    double bare = 0, fenced = 0;
};
TSqliteMs StepBareAndFenced(const QString& Name, const QString& Condition)
{
    const QString sql = DialectStatement(Name, Condition);
    Database& db = g_bo->office().database();
    return {bench_support::StepReadingValuesMs(db, gate::RewriteDialectSql(sql)),
            bench_support::StepFencedReadingValuesMs(db, sql, 4)};
}

double Ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double>& v)
{
    return bench_support::Percentile(v, 0.5);
}

void FirstMonitorStatusPass(benchmark::State& state)
{
    orders::TfrmLoanManage w;
    std::vector<double> load, pass, sqlite, ratio, fenced, fencedRatio;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.btnRefreshClick();
        load.push_back(Ms(t));
        pass.push_back(double(w.StatusPassNs()) / 1e6);
        state.PauseTiming();
        const TSqliteMs ms = StepBareAndFenced(QStringLiteral("LoanManageQuery"),
                                               w.BaseCondition + QChar(0x01) + w.AdvancedCondition);
        sqlite.push_back(ms.bare);
        ratio.push_back(load.back() / ms.bare);
        fenced.push_back(ms.fenced);
        fencedRatio.push_back(load.back() / ms.fenced);
        state.ResumeTiming();
    }
    state.counters["rows"] = w.kwqryAsset->RecordCount();
    state.counters["pass_ms"] = Median(pass);
    state.counters["first_load_ms"] = Median(load);
    state.counters["first_sqlite_ms"] = Median(sqlite);
    state.counters["first_to_sqlite"] = Median(ratio);
    state.counters["first_fenced_ms"] = Median(fenced);
    state.counters["first_to_fenced"] = Median(fencedRatio);
}
BENCHMARK(FirstMonitorStatusPass)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(11));

void UnitLevelLoadWithFooter(benchmark::State& state)
{
    orders::TfrmLoanManageNew w;
    // Every unit, the normal ones too.
    w.chkNormal->setChecked(true);
    w.chkNormalClick();
    std::vector<double> load, sqlite, ratio, fenced, fencedRatio;
    QString footer;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.btnRefreshClick();
        for (const char* f : {"L_ASSET_ID", "dJZC", "EN_ZYK", "EN_CURRENT_CASH", "EN_ZHSZ"})
            footer = w.FooterText(QLatin1String(f));
        load.push_back(Ms(t));
        state.PauseTiming();
        const TSqliteMs ms = StepBareAndFenced(QStringLiteral("LoanManageNewQuery_New"),
                                               w.BaseCondition + QChar(0x01) + w.AdvancedCondition);
        sqlite.push_back(ms.bare);
        ratio.push_back(load.back() / ms.bare);
        fenced.push_back(ms.fenced);
        fencedRatio.push_back(load.back() / ms.fenced);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(footer);
    state.counters["rows"] = w.kwqryAsset->RecordCount();
    state.counters["unit_load_ms"] = Median(load);
    state.counters["unit_sqlite_ms"] = Median(sqlite);
    state.counters["unit_to_sqlite"] = Median(ratio);
    state.counters["unit_fenced_ms"] = Median(fenced);
    state.counters["unit_to_fenced"] = Median(fencedRatio);
}
BENCHMARK(UnitLevelLoadWithFooter)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(11));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // 5,000 units of account 7 lent to 1,500 borrowers, a third of them at a line; wangfang
    // holds the query right on the account from the demo seed.
    bench_support::SeedLoanDesk(bo, kUnits, kBorrowers);
    bo.exec(QStringLiteral("insert into tloansubaccount (l_asset_id, l_borrower_id, l_trade_operatorno, c_loan_status, "
                           "en_cur_loan, en_begin_asset, c_warn_type, en_warning_value, en_stop_value, c_group_flag, "
                           "en_cur_guarantee_fund, en_hg_asset) "
                           "select l_asset_id, 1000 + (l_asset_id - 100000) % %1, 3, '1', 50000, 200000, "
                           "case when l_asset_id % 2 = 0 then '2' else '4' end, 200000, 150000, '0', 150000, "
                           "(l_asset_id % 3) * 10000 from tasset where l_asset_id >= 100000")
                .arg(kBorrowers));
    if (!bench_support::LogInAsOperator(bo, 4))
        return 1;
    RefreshMemStore(QStringLiteral("tfundinfo,tasset,tcompanyinfo,toperator,topmenurights,tdictionary,toperconfigure"));
    return bench_support::RunJoined(argc, argv);
}
