// The futures unit queries at desk scale, against an in-process back office, as lina: a page of
// 100 of her 100,000 futures entrusts counted, fetched, completed, merged by batch and built into
// the tree on loopback (`load_ms`), beside SQLite stepping the two rewritten named queries
// (`sqlite_ms`; goal `load_to_sqlite` 1.6 or less); the same for a page of her 100,000 deals by
// contract and direction; the view state (expanded groups, selection, current row) saved and
// restored over a page of 100 rows in 30 groups (goal 5 ms).
//   ./bench_futuresunitqueries
#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "futures/queries/futurerealdeal.h"
#include "futures/queries/futureunitentrust.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>

namespace {

constexpr int kRows = 100000;

testing_support::BackOfficeFixture* g_bo = nullptr;

// A named query as the gate runs it for lina, rewritten.
QString Statement(const char* Name, const QString& Condition)
{
    static const gate::NamedQueryRegistry queries = [] {
        gate::NamedQueryRegistry r;
        r.LoadBuiltIn();
        return r;
    }();
    gate::ExpandedQuery q = queries.Expand(QString::fromLatin1(Name), Condition, [](const QString&) { return true; });
    q.sql.replace(QStringLiteral(":caller_operator_no"), QStringLiteral("3"));
    q.sql.replace(QStringLiteral(":l_operator_no"), QStringLiteral("3"));
    return gate::RewriteDialectSql(q.sql, nullptr);
}

template <typename Form>
void Ready(Form& form, const char* mode)
{
    auto t = std::make_shared<qint64>(0);
    form.Clock = [t] { return *t += 10000; };
    form.LastLoadTime = 0;
    form.show();
    form.bcShowModel->SetValue(QString::fromLatin1(mode));
    form.bcShowModelChange();
}

// The refresh button timed against SQLite reading the two statements it runs, each value in its
// stored type; the counters total, load_ms, sqlite_ms and load_to_sqlite.
template <typename Form>
void TimeReflush(benchmark::State& state, Form& form, const QString& first, const QString& second)
{
    double loadMs = 0, sqliteMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        form.btnReflush->click();
        loadMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        Database& db = g_bo->office().database();
        sqliteMs += bench_support::StepReadingValuesMs(db, first) + bench_support::StepReadingValuesMs(db, second);
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["total"] = form.Pager->GetRecordCount();
    state.counters["load_ms"] = loadMs / it;
    state.counters["sqlite_ms"] = sqliteMs / it;
    state.counters["load_to_sqlite"] = sqliteMs > 0 ? loadMs / sqliteMs : 0;
}

void EntrustPageOf100ByBatch(benchmark::State& state)
{
    futures::TfrmFutureUnitEntrust form;
    Ready(form, "2");
    QString condList, items;
    futures::BuildFtrEntrustConditions({}, form.Boxes, condList, items);
    const QString count = Statement("FtrUnitEnt_GetTotalCount",
                                    futures::FtrEntrustCountCondition(u"3"_qs, u"TENTRUSTS"_qs, items, condList));
    const QString page = Statement("FtrUnitEnt_GetDataByPage",
                                   futures::FtrEntrustPageCondition(u"3"_qs, u"TENTRUSTS"_qs, items, 1, 100, condList,
                                                                    futures::FtrEntrustOrderClause(1)));
    TimeReflush(state, form, count, page);
    state.counters["shown"] = form.ShownCount;
    if (form.Pager->GetRecordCount() < kRows)
        state.SkipWithError("the window does not count the 100,000 entrusts");
}
BENCHMARK(EntrustPageOf100ByBatch)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

void DealPageOf100ByContractAndDirection(benchmark::State& state)
{
    futures::TfrmFutureRealDeal form;
    Ready(form, "4");
    const futures::TFtrQueryTables tables;
    const QString page = Statement("FtrUnitRealDeal_GetDataByPage",
                                   futures::FtrRealDealPageCondition(u"3"_qs, tables, QString(), 1, 100, QString(),
                                                                     futures::FtrRealDealOrderClause(3)));
    const QString count = Statement("FtrUnitRealDeal_GetTotalCount",
                                    futures::FtrRealDealCountCondition(u"3"_qs, tables, QString(), QString()));
    TimeReflush(state, form, page, count);
    state.counters["rows"] = form.RowsOnPage;
    if (form.Pager->GetRecordCount() < kRows)
        state.SkipWithError("the window does not count the 100,000 deals");
}
BENCHMARK(DealPageOf100ByContractAndDirection)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

// What a refresh keeps: the expanded groups, the marked rows and the current row, saved before
// the load and put back after it, over a page of 100 entrusts in 30 batches, all expanded.
void ViewStateOver100RowsIn30Groups(benchmark::State& state)
{
    futures::TfrmFutureUnitEntrust form;
    Ready(form, "2");
    form.btnReflush->click();
    TKWTreeQry* tree = form.kwtrqrybase;
    tree->FullExpand(true);
    tree->Locate(form.KeyField, tree->FieldByName(form.KeyField).AsString());
    QItemSelectionModel* sel = form.DBGridEh1->selectionModel();
    for (int r = 0; r < tree->RecordCount(); r += 7)
        sel->select(form.DBGridEh1->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    for (auto _ : state) {
        tree->BeginUpdate();
        form.SaveGridPlace();
        form.CurrentKey = tree->FieldByName(form.KeyField).AsString();
        form.SaveTreeState();
        form.RestoreTreeState();
        if (tree->Locate(form.KeyField, form.CurrentKey))
            form.RestoreGridPlace();
        tree->EndUpdate();
    }
    state.counters["rows"] = form.kwqrybase->RecordCount();
    state.counters["tree_rows"] = tree->RecordCount();
    state.counters["expanded"] = form.ExpandedKeys ? form.ExpandedKeys->size() : 0;
    state.counters["selected"] = form.SelectedKeys ? form.SelectedKeys->size() : 0;
}
BENCHMARK(ViewStateOver100RowsIn30Groups)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // lina's 100,000 open futures entrusts of today, ten in every three batches (the first page
    // holds 30), on two contracts and two directions, each dealt once.
    bo.exec(QStringLiteral(
                "insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, "
                "l_batch_serial_no, l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
                "vc_report_code, c_entrust_direction, en_entrust_price, l_entrust_amount, en_entrust_balance, "
                "l_deal_amount, en_deal_balance, c_entrust_status, c_launch_flag) "
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                "select 1000000 + i, CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 93000, 1000000 + i, "
                "500000 + (i * 3) / 10, 3, 3, 31, 311, case i % 2 when 0 then 'IF2701ZJ' else 'IF2703ZJ' end, '7', "
                "case i % 2 when 0 then 'IF2701' else 'IF2703' end, case (i / 2) % 2 when 0 then 'V' else 'X' end, "
                "3900, 2, 7800, 1, 1170000, '6', 'F' from n")
                .arg(kRows));
    bo.exec(QStringLiteral("insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
                           "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, "
                           "c_launch_flag, l_operator_no, l_entrust_amount, en_fee_jy, en_fee_total) "
                           "select l_entrust_serial_no, 3, 311, vc_inter_code, c_entrust_direction, 1, 3900, l_date, "
                           "93001, l_entrust_serial_no, 31, 'F', 3, 2, 27.3, 27.3 from tentrusts "
                           "where l_entrust_serial_no > 1000000"));
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tmarketinfo,tcurrencyinfo,tcompanyinfo,toperator,"
                                   "topmenurights,tentrustdirection,tstocktype,tfuturesinfo,tpriceinterval,"
                                   "tfuturepriceinterval,toperconfigure"));
    return bench_support::RunJoined(argc, argv);
}
