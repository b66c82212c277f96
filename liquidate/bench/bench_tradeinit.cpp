// The trade initialisation's windows at scale, against an in-process back office as admin: the
// check after the initialisation opened over 1,000 accounts and 100,000 position rows (half
// checked against the clearing, half against the broker); the closing snapshot of the 1,000
// accounts through the gate beside SQLite running the same statements; the corporate-action
// list of 20,000 rows shown.
//   ./bench_tradeinit --benchmark_filter=Snapshot
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "liquidate/frmcoacmg.h"
#include "liquidate/frmtradecheck.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <memory>

namespace {

constexpr int kAccounts = 1000, kPositionsPerAccount = 100, kCorpActions = 20000, kFirstFund = 30000;

testing_support::BackOfficeFixture* g_bo = nullptr;
QString g_funds;
QString g_box;  // a box nobody answered: the step failed

void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

void TradeCheckOpen1000(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        auto w = std::make_unique<liquidate::TFrmTradeCheckFrame>();
        w->show();
        rows = w->qryClearStock->RecordCount() + w->qryStock->RecordCount();
        if (!g_box.isEmpty()) {
            state.SkipWithError(g_box.toStdString().c_str());
            break;
        }
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["accounts"] = kAccounts;
    state.counters["position_rows"] = rows;
}
BENCHMARK(TradeCheckOpen1000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// The statements the window's close sends for accounts booked on both sides, as SQLite runs
// them without the gate.
void SnapshotBySqlite(const QString& funds)
{
    Database& db = g_bo->office().database();
    auto lock = db.lock();
    db.exec(QStringLiteral("BEGIN"));
    for (const char* table : {"assetday", "fundasset", "fundstock", "unitstock"})
        db.exec(QStringLiteral("delete from tinit%1 where l_fund_id in (%2); "
                               "insert into tinit%1 select * from t%1 where l_fund_id in (%2);")
                    .arg(QLatin1String(table), funds));
    const QString layers = QStringLiteral("(c_layer = '1' and l_layer_id in (%1)) or (c_layer = '2' and l_layer_id in "
                                          "(select l_asset_id from tasset where l_fund_id in (%1)))")
                               .arg(funds);
    db.exec(QStringLiteral("delete from tinitsubjectdata where %1; insert into tinitsubjectdata select * from "
                           "tsubjectdata where %1;")
                .arg(layers));
    db.exec(QStringLiteral("COMMIT"));
}

// The snapshot of the first accounts (all 1,000, or 100: the short run's case, well inside a
// station write's time limit in a sanitized build on a loaded machine).
void Snapshot1000(benchmark::State& state)
{
    const QString funds = g_funds.section(QLatin1Char(','), 0, int(state.range(0)) - 1);
    double gateMs = 0, sqliteMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        try {
            ExecuteSqlRetry(liquidate::SnapshotBlock(funds), 20);
        } catch (const KwError& e) {
            state.SkipWithError(e.what());
            return;
        }
        gateMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        t.restart();
        SnapshotBySqlite(funds);
        sqliteMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["unit_rows"] =
        g_bo->office()
            .database()
            .scalar(QStringLiteral("select count(*) from tinitunitstock where l_fund_id in (%1)").arg(funds))
            .toDouble();
    state.counters["gate_ms"] = gateMs / it;
    state.counters["sqlite_ms"] = sqliteMs / it;
    state.counters["gate_to_sqlite"] = gateMs / sqliteMs;
}
BENCHMARK(Snapshot1000)->Arg(100)->Arg(kAccounts)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void CorpActionList20000(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        auto w = std::make_unique<liquidate::TFrmCoacMg>();
        w->show();  // the list loads when it shows
        rows = w->queryInfo->RecordCount();
        if (!g_box.isEmpty()) {
            state.SkipWithError(g_box.toStdString().c_str());
            break;
        }
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(CorpActionList20000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void SeedAccounts()
{
    const QString series = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ");
    const QString day = QString::fromLatin1(testing_support::kTestBusinessDate);
    Db(series.arg(kAccounts - 1) +
       QStringLiteral("insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date) "
                      "select %1 + i, 'T' || i, '初始化账户' || i, 1, %2 from n")
           .arg(kFirstFund)
           .arg(day));
    Db(series.arg(kAccounts - 1) +
       QStringLiteral("insert into tasset (l_asset_id, l_fund_id, vc_asset_name) select %1 + i, %1 + i, '单元' || i from n")
           .arg(kFirstFund));
    Db(series.arg(kAccounts - 1) +
       QStringLiteral("insert into tfundbroker (l_fund_id, vc_broker_no, l_securities_branch, vc_capital_account) "
                      "select %1 + i, 'S0101', 1, 'C' || i from n")
           .arg(kFirstFund));
    // Even accounts were liquidated on their business date (checked against the clearing), odd
    // ones against the broker's counter.
    Db(series.arg(kAccounts / 2 - 1) +
       QStringLiteral("insert into tclearaccountstatus (l_fund_id, l_date, l_liquidate_date) select %1 + 2 * i, %2, %2 "
                      "from n")
           .arg(kFirstFund)
           .arg(day));
    Db(series.arg(kAccounts - 1) +
       QStringLiteral("insert into tinitaccountstatus (l_fund_id, l_init_date, c_asset_status, c_stock_status) "
                      "select %1 + i, %2, '1', '1' from n")
           .arg(kFirstFund)
           .arg(day));
    Db(series.arg(kAccounts - 1) +
       QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash) "
                      "select %2, %1 + i, %1 + i, 'CNY', 1000000 from n")
           .arg(kFirstFund)
           .arg(day));
    Db(series.arg(kAccounts - 1) +
       QStringLiteral("insert into tclearassetday (l_date, l_fund_id, vc_currency_no, en_current_balance, en_total_fee_qt) "
                      "select %2, %1 + i, 'CNY', 1000000 + case when i % 10 = 0 then 500 else 0 end, 0 from n "
                      "where i % 2 = 0")
           .arg(kFirstFund)
           .arg(day));
    Db(series.arg(kAccounts - 1) +
       QStringLiteral("insert into tbrokercash (l_date, l_fund_id, vc_currency_no, en_current_cash) "
                      "select %2, %1 + i, 'CNY', 1000000 + case when i % 10 = 1 then 500 else 0 end from n "
                      "where i % 2 = 1")
           .arg(kFirstFund)
           .arg(day));
    const int positions = kAccounts * kPositionsPerAccount;
    Db(series.arg(positions - 1) +
       QStringLiteral(
           "insert into tunitstock (l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
           "vc_report_code, c_position_direction, l_current_amount) "
           "select %2, %1 + i / %3, %1 + i / %3, %1 + i / %3, 'T' || (i % %3) || 'SS', '1', 'T' || (i % %3), '1', 1000 "
           "from n")
           .arg(kFirstFund)
           .arg(day)
           .arg(kPositionsPerAccount));
    // One position in ten differs from its target.
    Db(series.arg(positions - 1) +
       QStringLiteral("insert into tclearstock (l_date, l_fund_id, vc_inter_code, l_current_amount, en_last_price) "
                      "select %2, %1 + i / %3, 'T' || (i % %3) || 'SS', case when i % 10 = 0 then 1100 else 1000 end, "
                      "10 from n where (i / %3) % 2 = 0")
           .arg(kFirstFund)
           .arg(day)
           .arg(kPositionsPerAccount));
    Db(series.arg(positions - 1) +
       QStringLiteral("insert into tbrokerstock (l_date, l_fund_id, vc_inter_code, l_current_amount, l_enable_amount, "
                      "en_last_price) select %2, %1 + i / %3, 'T' || (i % %3) || 'SS', case when i % 10 = 0 then 1100 "
                      "else 1000 end, 1000, 10 from n where (i / %3) % 2 = 1")
           .arg(kFirstFund)
           .arg(day)
           .arg(kPositionsPerAccount));
    Db(series.arg(kAccounts - 1) +
       QStringLiteral("insert into tsubjectdata (l_date, c_layer, l_layer_id, vc_subject_no, en_subject_balance) "
                      "select %2, '1', %1 + i, '1002', 1000000 from n")
           .arg(kFirstFund)
           .arg(day));
    QStringList funds;
    for (int i = 0; i < kAccounts; ++i)
        funds << QString::number(kFirstFund + i);
    g_funds = funds.join(QLatin1Char(','));
    liquidate::SetTradeCheckFunds(g_funds);
}

// Copies of a valid, unprocessed action of the demo, each its own group.
void SeedCorpActions()
{
    Database& db = g_bo->office().database();
    QStringList columns, picked;
    {
        auto lock = db.lock();
        Statement st = db.prepare(QStringLiteral("select name from pragma_table_info('tcorpactioninfo')"));
        while (st.step())
            columns << st.text(0);
    }
    for (const QString& c : columns) {
        const QString l = c.toLower();
        if (l == u"l_serial_no" || l == u"l_corpaction_no")
            picked << QStringLiteral("500000 + i");
        else if (l == u"l_corpaction_group_no")
            picked << QStringLiteral("500000 + i");
        else if (l == u"l_intergroup_no")
            picked << QStringLiteral("1");
        else
            picked << QStringLiteral("c.") + c;
    }
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tcorpactioninfo (%2) select %3 from n, tcorpactioninfo c where c.l_serial_no = 9101")
           .arg(kCorpActions - 1)
           .arg(columns.join(QLatin1Char(',')), picked.join(QLatin1Char(','))));
}

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 1))
        return 1;
    testing_support::WatchUnansweredBoxes(2000, [](const QString& what) { g_box = what; });
    SeedAccounts();
    SeedCorpActions();
    RefreshMemStore(QStringLiteral("tfundinfo,tasset,tstockinfo,tcurrencyinfo"));
    return bench_support::RunJoined(argc, argv);
}
