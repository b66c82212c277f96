// The futures risk windows at desk scale, as wangfang against an in-process back office: the
// abnormal-trading monitor's load of a 5,000-row reply (the service answering a stored reply on
// loopback, read into the four lists, the rows built and the tree made; goal 300 ms), and the
// rows and tree alone over the same lists (`build_ms`); the margin analysis of 2,000 units (the
// query with its recomputation, one "svc_if_balance" of all of them and the margins again,
// `cycle_ms`) beside SQLite stepping the rewritten statement plus the bare balance call
// (`reference_ms`; goal `cycle_to_reference` 1.5 or less), and a change of the filter boxes
// (goal 30 ms).
//   ./bench_futuresrisk
#include "testing/bench/benchsupport.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/controls/kwbutton.h"
#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/sqldialect.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "futures/queries/depositanalysis.h"
#include "futures/queries/futureexception.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

namespace {

// Set by main before the benchmarks run. One benchmark uses it to register a service, the other to
// reach the database.
testing_support::BackOfficeFixture* g_bo = nullptr;

// 5,000 rows: 1,000 self-deal contracts with their unit (2,000 rows) and 1,000 unit rows of
// each other kind, over 50 accounts and four contracts.
QByteArray FiveThousandRows()
{
    // This array, measures, counts and names are parallel: index k picks the dataset, its measure
    // field, its row count and its count field. Index 0 is the paired kind, which the row loop
    // treats apart.
    static const char* const datasets[] = {"selfrealdeal", "frequentwithdraw", "bigwithdraw", "todayopen"};
    static const char* const measures[] = {"l_self_realdeal", "l_cancel_number", "l_big_cancel_number",
                                           "l_today_open_amount"};
    static const char* const codes[] = {"IF2701ZJ", "IC2701ZJ", "M2705DS", "CU2703SQ"};
    TBiz2Packer out;
    out.BeginPack();
    const int counts[] = {2000, 1000, 1000, 1000};
    const char* names[] = {"row_selfrealdeal", "row_frequentwithdraw", "row_bigwithdraw", "row_todayopen"};
    for (const char* n : names)
        out.AddStrField(QLatin1StringView(n), 20);
    // The counts travel as text with English digit grouping, so 2000 is sent as "2,000".
    for (int k = 0; k < 4; ++k)
        out.FindField(names[k])->SetValue(QLocale(QLocale::English).toString(counts[k]));
    for (int k = 0; k < 4; ++k) {
        out.AddDataset(datasets[k]);
        out.AddIntField(QLatin1StringView("l_asset_id"));
        out.AddIntField(QLatin1StringView("l_fund_id"));
        out.AddIntField(QLatin1StringView("l_date"));
        out.AddStrField(QLatin1StringView("vc_inter_code"), 32);
        out.AddStrField(QLatin1StringView("vc_stockholder_id"), 32);
        out.AddFloatField(QLatin1StringView(measures[k]), 2);
        for (int i = 0; i < counts[k]; ++i) {
            // PostRow separates rows and does not end them: it is called before every row but the
            // first, 1,999 times for 2,000 rows. The last row of a dataset is left without a call
            // of its own.
            if (i > 0)
                out.PostRow();
            // In the first list two neighbouring rows share a group: rows 40 and 41 are both group
            // 20. In the others each row is its own group. Either way the groups run from 0 to
            // 999.
            const int group = k == 0 ? i / 2 : i;
            // Twenty groups to a fund: group 0 gives fund 1 and group 999 gives fund 50.
            const int fund = 1 + group / 20;
            // The even row of a pair carries -1 in place of a unit, and the odd row carries the
            // unit. Row 40 has -1 and row 41, of fund 2, has unit 21.
            out.FindField("l_asset_id")->SetValue(k == 0 && i % 2 == 0 ? -1 : fund * 10 + 1);
            out.FindField("l_fund_id")->SetValue(fund);
            out.FindField("l_date")->SetValue(20261231);
            // The last list is sent without a contract code. In the others the code cycles with
            // the group, so each fund meets each of the four codes five times.
            out.FindField("vc_inter_code")->SetValue(k == 3 ? QString() : QString::fromLatin1(codes[group % 4]));
            out.FindField("vc_stockholder_id")->SetValue(QStringLiteral("F%1").arg(fund));
            // Runs from 1 to 40 and starts over: group 39 gives 40, group 40 gives 1. It depends
            // on the group alone, so both rows of a pair carry the same figure.
            out.FindField(measures[k])->SetValue(double(1 + group % 40));
        }
    }
    return servicekit::Bytes(out);
}

void ExceptionMonitorOverFiveThousandRows(benchmark::State& state)
{
    const QByteArray reply = FiveThousandRows();
    // The lambda holds its own copy of the reply, so it stays valid after this function returns.
    // It ignores the request, which keeps the work of finding the rows out of the measurement.
    g_bo->services().add(QStringLiteral("svc_fuquery_exception"),
                         [reply](const ServiceRequest&) { return ServiceReply::carray(reply); });
    futures::TfrmFutureException form;
    auto t = std::make_shared<qint64>(0);
    // Each reading is 10,000 later than the one before, so clicks in quick succession look far
    // apart to the window. The counter sits behind a shared pointer, so copies of the lambda go on
    // counting together.
    form.Clock = [t] { return *t += 10000; };
    // A message from the window marks the run as failed with its text, instead of going wherever
    // the window would show it.
    form.ShowMessage = [&state](const QString& text) { state.SkipWithError(text.toStdString().c_str()); };
    form.show();
    QCoreApplication::processEvents();
    double loadMs = 0, buildMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Goes through the button, so the time covers the whole path that a user's click takes.
        form.btnReflush->click();
        loadMs += double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // The rows and tree alone, from lists read again.
        TBiz2Unpacker r;
        r.Open(reply.constData(), int(reply.size()));
        futures::ReadExceptionReply(r, form.Lists);
        // The library's clock runs again for ShowRows, so its time per pass is a full load plus a
        // second build. The counters load_ms and build_ms keep the two apart.
        state.ResumeTiming();
        timer.restart();
        form.ShowRows();
        buildMs += double(timer.nsecsElapsed()) / 1e6;
    }
    const double it = double(state.iterations());
    state.counters["rows"] = double(form.Rows.size());
    state.counters["tree_rows"] = form.kwtrqrybase->RecordCount();
    state.counters["load_ms"] = loadMs / it;
    state.counters["build_ms"] = buildMs / it;
    if (form.Rows.size() < 5000)
        state.SkipWithError("the monitor does not show the 5,000 rows");
}
BENCHMARK(ExceptionMonitorOverFiveThousandRows)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

constexpr int kUnits = 2000;

// The named query as the gate runs it for wangfang, rewritten.
QString AnalysisStatement()
{
    gate::NamedQueryRegistry queries;
    queries.LoadBuiltIn();
    // The callback answers true to whatever it is asked, so no part of the query is dropped on its
    // account.
    gate::ExpandedQuery q = queries.Expand(QStringLiteral("DepositAnalysis"), QStringLiteral("L_OPERATOR_NO=4"),
                                           [](const QString&) { return true; });
    // Both placeholders become the literal 4, the operator main logs in, so the statement can be
    // stepped directly without binding values.
    q.sql.replace(QStringLiteral(":caller_operator_no"), QStringLiteral("4"));
    q.sql.replace(QStringLiteral(":l_operator_no"), QStringLiteral("4"));
    return gate::RewriteDialectSql(q.sql, nullptr);
}

void MarginAnalysisOfTwoThousandUnits(benchmark::State& state)
{
    futures::Tfrmdepositanalysis form;
    {
        // The bench runs the cycles itself; the window's own worker waits.
        std::lock_guard<std::mutex> lock(form.Shared->Lock);
        // Set before the window is shown, under the same lock that guards the Assets and Balances
        // used below.
        form.Shared->Stop = true;
    }
    form.show();
    QCoreApplication::processEvents();
    // Built once ahead of the loop, so expanding and rewriting the query count in neither the
    // cycle nor the reference.
    const QString sql = AnalysisStatement();
    double cycleMs = 0, referenceMs = 0, filterMs = 0;
    QStringList assets;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        form.QueryAnalysis();
        {
            // The unit list is copied out and the lock released before the service call, so the
            // lock is not held while waiting for the reply.
            std::lock_guard<std::mutex> lock(form.Shared->Lock);
            assets = form.Shared->Assets;
        }
        QHash<int, QString> balances;
        futures::CallFuturesBalances(assets, balances);
        {
            std::lock_guard<std::mutex> lock(form.Shared->Lock);
            // The balances must be in place before Recompute. The scope ends first because a
            // std::mutex cannot be taken twice by the same thread.
            form.Shared->Balances = balances;
        }
        form.Recompute(true);
        cycleMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        Database& db = g_bo->office().database();
        // The reference does the same two outside jobs as the cycle, the statement and one balance
        // call for the same units, without the window. What the cycle takes beyond it is the
        // window's own cost.
        double sqliteMs = bench_support::StepReadingValuesMs(db, sql);
        QElapsedTimer bare;
        bare.start();
        QHash<int, QString> again;
        futures::CallFuturesBalances(assets, again);
        referenceMs += sqliteMs + double(bare.nsecsElapsed()) / 1e6;
        // Flipped before the filter timer starts, so each pass applies a changed filter and only
        // ApplyFilter is timed.
        form.chkHolding0->setChecked(!form.chkHolding0->isChecked());
        QElapsedTimer f;
        f.start();
        form.ApplyFilter();
        filterMs += double(f.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["units"] = double(assets.size());
    state.counters["cycle_ms"] = cycleMs / it;
    state.counters["reference_ms"] = referenceMs / it;
    // A ratio of the sums, since the number of passes cancels out: 1500 ms against 1200 ms gives
    // 1.25. With no reference time it reports 0 rather than dividing by zero.
    state.counters["cycle_to_reference"] = referenceMs > 0 ? cycleMs / referenceMs : 0;
    state.counters["filter_ms"] = filterMs / it;
    // The list is that of the last pass. More than 2,000 is accepted, because only a shortfall
    // would make the timings too small.
    if (assets.size() < kUnits)
        state.SkipWithError("the analysis does not list the 2,000 units");
}
BENCHMARK(MarginAnalysisOfTwoThousandUnits)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

int main(int argc, char** argv)
{
    // Created before the fixture and the windows, as Qt requires for widgets, and destroyed last.
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // 2,000 more units of lina's futures fund, each with its cash of today and one IF2701 lot.
    bo.exec(QStringLiteral("insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) "
                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                           "select 100000 + i, 3, '期货单元' || i, '1' from n")
                .arg(kUnits));
    // The new units are 100001 to 102000, picked by the same bound of 100000 in this insert and
    // the next. Moving the ids means changing the bound in all three statements.
    bo.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                           "en_begin_cash, en_tn_cash, en_stock_asset, en_bond_asset) select "
                           "CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 3, l_asset_id, 'CNY', 1000000, "
                           "1000000, 0, 0, 0 from tasset where l_asset_id > 100000"));
    bo.exec(QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                           "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, c_invest_type, "
                           "c_position_direction, c_position_flag, c_stock_type, l_begin_amount, l_current_amount, "
                           "l_usable_amount, en_current_cost) select l_asset_id, "
                           "CAST(strftime('%Y%m%d', " TARN_BENCH_DAY
                           ") AS INTEGER), 3, l_asset_id, l_asset_id, 'IF2701ZJ', '7', "
                           "'IF2701', 'F880100003', 'a', '1', '1', '0', 1, 1, 1, 1170000 from tasset "
                           "where l_asset_id > 100000"));
    // A failed login ends the program with 1 before a benchmark runs, so no figures are reported
    // without an operator.
    if (!bench_support::LogInAsOperator(bo, 4))
        return 1;
    // Has to follow the inserts, or the stored copy of tasset would lack the 2,000 units when the
    // windows open.
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tmarketinfo,tcompanyinfo,toperator,tfuturesinfo,"
                                   "toperconfigure,tsysparameter,tcombi,topmenurights,tentrustdirection,tstocktype,"
                                   "tpriceinterval,tcurrencyinfo"));
    return bench_support::RunJoined(argc, argv);
}
