// The futures pre-entrust monitor as lina, over an in-process back office: 5,000 of her
// pre-entrusts (500 batches of 5 among them) queried, folded and worded (goal 400 ms, at most
// twice SQLite stepping the same query); the launched entrusts' leaf over the desk's entrust
// store of 100,000 entrusts with 2,000 ticked serials (goal 100 ms); 10,000 pushed deals applied
// by the leaf (goal 500 ms of user-interface time).
//   ./bench_preentrustmonitor --benchmark_filter=Query
#include "backoffice/gate/namedqueries.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "futures/preentrust/frmfuturepreentrustview.h"
#include "futures/preentrust/frmpreentrust.h"
#include "futures/preentrust/preentrusttexts.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>

#include <memory>
#include <vector>

namespace {

testing_support::BackOfficeFixture* office = nullptr;

constexpr int kPreEntrusts = 5000, kBatches = 500, kPerBatch = 5;
constexpr int kSelected = 2000, kPushes = 10000;
// The store's day; PREENTRUST_BENCH_ENTRUSTS gives a smaller one for a quick look.
const int kEntrusts = qEnvironmentVariableIntValue("PREENTRUST_BENCH_ENTRUSTS") > 0
                          ? qEnvironmentVariableIntValue("PREENTRUST_BENCH_ENTRUSTS")
                          : 100000;

// Every row's condition in words, as the grid asks for them.
int WordRows(futures::TfrmPreEntrust& m)
{
    QAbstractItemModel* model = m.dbgPreEntrust->model();
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (m.Rows().Fields(c).FieldName().compare(u"vc_trigger_condition", Qt::CaseInsensitive) == 0)
            column = c;
    int worded = 0;
    for (int r = 0; r < model->rowCount(); ++r)
        worded += model->index(r, column).data().toString().isEmpty() ? 0 : 1;
    return worded;
}

void QueryFoldAndWordFiveThousand(benchmark::State& state)
{
    std::unique_ptr<futures::TfrmPreEntrust> m;
    const QStringList boxes = testing_support::RefuseBoxesDuring(
        [&] { m = std::make_unique<futures::TfrmPreEntrust>(nullptr); });
    if (!boxes.isEmpty()) {
        state.SkipWithError(("opening asked: " + boxes.join(u'|')).toStdString().c_str());
        return;
    }
    // Opening, the monitor's entrust view asks the module's store for the day's 100,000
    // entrusts on a thread of its own: the query and fold are timed after that load, as a
    // refresh the trader asks later meets them, not beside it.
    if (orders::TEntrustStoreManager* s = orders::EntrustStore(); s && s->Busy()) {
        bool loaded = false;
        s->WhenLoaded(m.get(), [&loaded] { loaded = true; });
        if (!QTest::qWaitFor([&loaded] { return loaded; }, 120000)) {
            state.SkipWithError("the entrust store did not answer");
            return;
        }
    }
    // SQLite stepping the same statement the gate runs for the monitor's condition, over the bare
    // tables and as the gate runs it for lina: through the company fence.
    gate::NamedQueryRegistry r;
    r.LoadBuiltIn();
    const futures::TPreEntrustStatusBoxes untriggered{true, false, false, false, false};
    gate::ExpandedQuery q = r.Expand(u"FuturePreEntrust"_qs, futures::PreEntrustCondition(untriggered, u"3"_qs, nullptr),
                                     [](const QString&) { return true; });
    QString sql = q.sql;
    sql.replace(u":caller_operator_no"_qs, u"3"_qs);
    Database& db = office->office().database();
    int rows = 0, worded = 0;
    std::vector<double> queryMs, wordsMs, sqliteMs, fencedMs;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        m->RefreshPreEntrust();
        queryMs.push_back(double(t.nsecsElapsed()) / 1e6);
        rows = m->Rows().RecordCount();
        t.restart();
        worded = WordRows(*m);
        wordsMs.push_back(double(t.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        sqliteMs.push_back(bench_support::StepInSqliteMs(db, sql));
        {
            const SessionOperatorScope as(3);
            fencedMs.push_back(bench_support::StepInSqliteMs(db, bench_support::ThroughCompanyFence(db, sql)));
        }
        state.ResumeTiming();
    }
    // Medians: the first pass of a process also meets what is made once (statements, caches).
    const auto median = [](std::vector<double>& v) { return bench_support::Percentile(v, 0.5); };
    const double query = median(queryMs), sqlite = median(sqliteMs), fenced = median(fencedMs);
    state.counters["query_fold_ms"] = query;
    state.counters["words_ms"] = median(wordsMs);
    state.counters["rows"] = rows;
    state.counters["worded"] = worded;
    state.counters["batches"] = m->BatchInfos().size();
    state.counters["sqlite_ms"] = sqlite;
    state.counters["fold_to_sqlite"] = sqlite > 0 ? query / sqlite : 0;
    state.counters["fenced_ms"] = fenced;
    state.counters["fold_to_fenced"] = fenced > 0 ? query / fenced : 0;
}
BENCHMARK(QueryFoldAndWordFiveThousand)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The monitor's root over the module's store, loaded once; null when the store did not answer
// in time (two minutes, sanitized on a loaded machine) or a box asked something.
futures::TfrmFuturePreEntrustViewRoot* Root()
{
    static futures::TfrmFuturePreEntrustViewRoot* root = [] {
        futures::TfrmFuturePreEntrustViewRoot* r = nullptr;
        bool registered = false;
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            r = futures::CreatePreEntrustViewRoot(nullptr);
            r->show();
            registered = QTest::qWaitFor([r] { return r->PreLeaf()->Registered(); }, 120000);
        });
        if (!boxes.isEmpty())
            qWarning("opening the monitor asked: %s", qPrintable(boxes.join(u'|')));
        return registered && boxes.isEmpty() ? r : nullptr;
    }();
    return root;
}

// 2,000 ticked pre-entrusts, each with one launched serial spread over the day's entrusts.
futures::TPreEntrustSelection& Selection()
{
    static futures::TPreEntrustSelection s = [] {
        futures::TPreEntrustSelection out;
        for (int i = 0; i < kSelected; ++i)
            out.push_back({i + 1, QString::number(100000 + i * (kEntrusts / kSelected))});
        return out;
    }();
    return s;
}

void LeafOfTwoThousandSelected(benchmark::State& state)
{
    futures::TfrmFuturePreEntrustViewRoot* root = Root();
    if (!root) {
        state.SkipWithError("the entrust store did not answer");
        return;
    }
    QStringList serials;
    for (const futures::TPreEntrustInfo& p : Selection())
        serials << p.VC_ENTRUST_SERIALS;
    root->SelectionSerials = serials.join(u',');
    root->SelectedPreEntrusts = &Selection();
    for (auto _ : state)
        root->ReloadLeaf(nullptr);
    state.counters["store"] = orders::EntrustStore()->Count();
    state.counters["listed"] = root->PreLeaf()->cdsMain->RecordCount();
}
BENCHMARK(LeafOfTwoThousandSelected)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

// 10,000 deals over the listed entrusts, each dealt amount above the row's, handed to the leaf
// as the store hands them: in batches of 100.
void TenThousandPushedDeals(benchmark::State& state)
{
    futures::TfrmFuturePreEntrustViewRoot* root = Root();
    if (!root) {
        state.SkipWithError("the entrust store did not answer");
        return;
    }
    orders::TEntrustStoreManager* store = orders::EntrustStore();
    std::vector<orders::TEntrustStoreEntity*> listed;
    for (const futures::TPreEntrustInfo& p : Selection())
        if (orders::TEntrustStoreEntity* e = store->Find(p.VC_ENTRUST_SERIALS.toDouble()))
            listed.push_back(e);
    if (listed.empty()) {
        state.SkipWithError("no listed entrust");
        return;
    }
    for (auto _ : state) {
        for (int done = 0; done < kPushes; done += 100) {
            orders::TProcessedLists lists;
            // Above every amount an earlier batch of this process dealt, as a new deal is.
            const auto dealt = bench_support::FreshNumber(0);
            for (int i = 0; i < 100; ++i) {
                orders::TEntrustStoreEntity* e = listed[size_t(done + i) % listed.size()];
                e->l_busin_amount = decltype(e->l_busin_amount)(dealt);
                lists.Deals.push_back(e);
            }
            root->PreLeaf()->OnEntrustSubMsgRecive(lists);
        }
    }
    state.counters["entrusts"] = double(listed.size());
}
BENCHMARK(TenThousandPushedDeals)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    // A program folder of its own: the day's entrust cache an earlier run left is not this one's.
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    office = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 3))
        return 1;
    Database& db = bo.office().database();
    // Her pre-entrusts: 500 batches of 5 stepped by 0.2, then single time and quote conditions.
    db.exec(
        QStringLiteral("delete from tfuturepreentrust; with recursive n(i) as (select 0 union all select i + 1 from n where "
                       "i < %1) insert into tfuturepreentrust (l_serial_no, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                       "c_invest_type, vc_inter_code, c_market_no, c_entrust_direction, c_price_mode, en_entrust_price, "
                       "en_offset_price, l_entrust_amount, l_batch_serial_no, l_operator_no, c_launch_flag, c_trigger_type, "
                       "l_trigger_num, c_trigger_mode, en_trigger_value, vc_entrust_serials, l_begin_time, l_end_time, "
                       "c_entrust_type, c_status) select 500000 + i, cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as "
                       "integer), 3, 31, 311, 'a', 'IF2701ZJ', '7', 'V', '1', 3900 + (i % %3) * 0.2, 0, 1, case when i < "
                       "%2 then 600000 + i / %3 else 700000 + i end, 3, 'K', case when i < %2 then '' when i % 2 = 0 then "
                       "'1' else '2' end, 2, '1', case when i < %2 then 5 else 4500 end, '0', 93000, 235959, case when i < "
                       "%2 then '2' else '1' end, '1' from n")
            .arg(kPreEntrusts - 1)
            .arg(kBatches * kPerBatch)
            .arg(kPerBatch));
    // The store's day: 100,000 of her entrusts, launched flags "J" and "K".
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_batch_serial_no, "
                           "l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
                           "vc_report_code, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, "
                           "c_entrust_status, c_launch_flag, c_invest_type) select 100000 + i, "
                           "cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 93000 + i % 5000, 1000 + i / 100, "
                           "3, 3, 31, 311, 'IF2701ZJ', '7', 'IF2701', 'V', '0', 3900, 100000, '4', "
                           "case i % 2 when 0 then 'J' else 'K' end, 'a' from n")
                .arg(kEntrusts - 1));
    RefreshMemStore(bench_support::kFuturesQueryTables);
    const int code = bench_support::RunJoined(argc, argv);
    orders::FreeEntrustStoreInstance();
    return code;
}
