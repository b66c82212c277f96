// The stock pools at scale, against an in-process back office as the risk officer: 10,000
// additions over 300 company pools holding 50,000 members analysed by the engine (only the
// pools the records touch read their members) and sent in 50 batches; 5,000 members of one
// pool grouped on the desk over a dimension of 500 nodes.
//   ./bench_stockpool --benchmark_filter=Analyse
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/controls/dbtreeview.h"
#include "risk/stockpool/frmstockpool.h"
#include "risk/stockpool/tradestockfilebase.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QStandardItem>

namespace {

// 50,000 members over 300 pools give 167 to each of the first 200 pools and 166 to the rest. The
// 10,000 records give 34 to each of the first 100 pools and 33 to the others.
constexpr int kPools = 300, kMembers = 50000, kRecords = 10000, kFirstPool = 7000;
// The grouped pool 7999 lies above the company pools 7000 to 7299 and just below the dimension
// nodes. 50 tops with 9 children each make 50 + 450 = 500 nodes.
constexpr int kGroupPool = 7999, kGroupMembers = 5000, kDimTops = 50, kDimChildren = 9;
// Top nodes stand 10 apart from 8000 on and their children fill the nine numbers between, so the
// nodes end at 8499. More than 9 children would run into the next top node.
constexpr int kFirstDimNode = 8000;

testing_support::BackOfficeFixture* g_bo = nullptr;

void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

// New securities "N0".. spread over the pools, each pool's in one run.
void FillRecords(risk::TStockFileRecManager& records, int offset)
{
    // The remainder deals the records out in turn: record 301 goes to pool 7001 as N301 when the
    // offset is 0, and record 302 to pool 7002.
    for (int i = 0; i < kRecords; ++i) {
        risk::TStockFileRec* r = records.AddRecord(QString::number(kFirstPool + i % kPools));
        r->OpMode = 1;
        r->InterCode = QStringLiteral("N%1").arg(offset + i);
    }
}

// The prefix separates the additions from the members, whose codes begin with "M", so the 50,000
// seeded rows stay.
void RemoveAdded()
{
    Db(QStringLiteral("delete from ttradestock where vc_inter_code like 'N%'"));
}

void Analyse10000Over300Pools(benchmark::State& state)
{
    int accepted = 0;
    for (auto _ : state) {
        // The settings are left at their defaults here. The object is declared before the engine,
        // as are the records, because Prepare is handed pointers to both.
        risk::TTradeStockConfig config;
        risk::TStockFileRecManager records;
        FillRecords(records, 0);
        risk::TStockImpControl engine;
        engine.Prepare(QStringLiteral("5"), &config, QStringLiteral("-1"), nullptr, &records);
        // The analysis is timed together with filling the records. Nothing is sent, so this
        // benchmark leaves the pools as it found them for the next pass.
        engine.Analyse();
        accepted = engine.AddCount;
    }
    state.counters["accepted"] = accepted;
}
BENCHMARK(Analyse10000Over300Pools)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void Send10000In50Batches(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Has to come before the analysis: a pass sends the same N codes as the one before, and
        // those would otherwise already be members.
        RemoveAdded();
        risk::TTradeStockConfig config;
        risk::TStockFileRecManager records;
        FillRecords(records, 0);
        risk::TStockImpControl engine;
        engine.Prepare(QStringLiteral("5"), &config, QStringLiteral("-1"), nullptr, &records);
        engine.Analyse();
        // From here on the time covers only building the send list and sending it; filling and
        // analysing the records were done while paused.
        state.ResumeTiming();
        engine.BuildSendData();
        // Taken before SendData, so the counter tells how many rows were handed over.
        rows = int(engine.SendList().size());
        if (!engine.SendData()) {
            state.SkipWithError("a batch was refused");
            return;
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(Send10000In50Batches)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The desk's member load of the big pool, grouped by the bench dimension "Z".
void Group5000Over500Nodes(benchmark::State& state)
{
    // The window is built once, and both the dimension and the pool are chosen before the loop, so
    // the measured time is that of LoadMembers alone.
    risk::TfrmStockPool w;
    // The entry is found by its text, a dimension code followed by a bar, since its position
    // depends on which dimensions the table holds.
    for (int i = 0; i < w.cmbDimType->count(); ++i)
        if (w.cmbDimType->itemText(i).startsWith(QStringLiteral("Z|")))
            w.cmbDimType->setCurrentIndex(i);
    // Pool 7999 stands in the tree under 30000000 + 7999 = 30007999.
    QStandardItem* node = w.tvtreeType->NodeOf(30000000 + kGroupPool);
    if (!node) {
        state.SkipWithError("the bench pool is not in the tree");
        return;
    }
    w.tvtreeType->setCurrentIndex(node->index());
    int rows = 0;
    for (auto _ : state) {
        w.LoadMembers();
        rows = w.kwtrqrystock->RecordCount();
    }
    state.counters["tree_rows"] = rows;
}
BENCHMARK(Group5000Over500Nodes)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 4))
        return 1;
    // The last number is included, so a count less one is passed; 299 gives the 300 pools.
    const QString series = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ");
    // Securities "M0".. for the members, "N0".. for the additions.
    for (const char* prefix : {"M", "N"})
        Db(series.arg(kMembers - 1) +
           QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                          "c_stock_type) select '%1' || i, %2 + i, '池证券' || i, '1', '0' from n")
               .arg(QLatin1StringView(prefix))
               .arg(prefix[0] == 'M' ? 300000 : 400000));
    // Each of these pools is its own root with -1 as parent, so none is a sub-pool of another.
    Db(series.arg(kPools - 1) +
       QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, "
                      "c_trade_type, l_fund_id, l_company_id, l_company_no, c_stockpool_type) select %1 + i, -1, %1 + i, "
                      "'压测池' || i, 'B' || i, '5', -1, -1, 1, '1' from n")
           .arg(kFirstPool));
    // The remainder spreads the members in turn, so M0, M300 and M600 share pool 7000 and M301 is
    // in 7001. A percent sign followed by a space is no place marker to QString::arg and reaches
    // the database as the remainder operator.
    Db(series.arg(kMembers - 1) +
       QStringLiteral("insert into ttradestock (l_serial_id, vc_inter_code) select %1 + i % %2, 'M' || i from n")
           .arg(kFirstPool)
           .arg(kPools));
    // The grouped pool and its dimension: 50 top nodes of 9 children each, 500 nodes.
    Db(QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, "
                      "c_trade_type, l_fund_id, l_company_id, l_company_no, c_stockpool_type) values (%1, -1, %1, "
                      "'分组压测池', 'BG', '5', -1, -1, 1, '1')")
           .arg(kGroupPool));
    // "or ignore" leaves an existing row for the code in place where the insert would conflict
    // with it.
    Db(QStringLiteral(
        "insert or ignore into tdimensionclass (c_dimension_code, vc_dimension_name) values ('Z', '压测维度')"));
    // Tops get the numbers 8000, 8010 and so on to 8490, each its own root.
    Db(series.arg(kDimTops - 1) +
       QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, "
                      "c_trade_type, l_fund_id) select %1 + i * 10, -1, %1 + i * 10, '维度' || i, 'Z' || i, 'Z', -1 from n")
           .arg(kFirstDimNode));
    // i / 9 picks the top and i % 9 the place below it. For i = 10 that is top 1 and place 1, so
    // node 8012 under 8010; the last, i = 449, is node 8499 under 8490.
    Db(series.arg(kDimTops * kDimChildren - 1) +
       QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, "
                      "c_trade_type, l_fund_id) select %1 + (i / %2) * 10 + 1 + i % %2, %1 + (i / %2) * 10, "
                      "%1 + (i / %2) * 10, '子维度' || i, 'ZC' || i, 'Z', -1 from n")
           .arg(kFirstDimNode)
           .arg(kDimChildren));
    // The pool takes the last 5,000 securities, M45000 to M49999. The next insert must use the
    // same range, or the members would have no node to be grouped under.
    Db(series.arg(kGroupMembers - 1) +
       QStringLiteral("insert into ttradestock (l_serial_id, vc_inter_code) select %1, 'M' || (%2 + i) from n")
           .arg(kGroupPool)
           .arg(kMembers - kGroupMembers));
    // Puts the same securities on child nodes: i = 10 gives 8000 + 100 + 1 + 1 = 8102 for M45010.
    // As 50 and 9 share no factor, the pairs run through all 450 children before repeating, which
    // leaves 11 or 12 securities on each.
    Db(series.arg(kGroupMembers - 1) +
       QStringLiteral("insert into ttradestock (l_serial_id, vc_inter_code) select %1 + (i % %2) * 10 + 1 + i % %3, "
                      "'M' || (%4 + i) from n")
           .arg(kFirstDimNode)
           .arg(kDimTops)
           .arg(kDimChildren)
           .arg(kMembers - kGroupMembers));
    // Placed after the pool inserts because it selects from them. The dimension nodes are of type
    // Z and get no row here.
    Db(QStringLiteral("insert or replace into toptradetype (l_operator_no, l_serial_id, vc_right) select 4, l_serial_id, "
                      "'1' from ttradetypes where c_trade_type = '5'"));
    // Without review (30402), so the additions become members.
    Db(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 30402"));
    // The last step before the run: the inserts and the parameter change above must be in the
    // tables when the memory store reloads them.
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tmarketinfo,toperator,tcompanyinfo,topmenurights,"
                                   "taccountgroup,tsysteminfo,tsysparameter,ttradetypes,toperconfigure"));
    return bench_support::RunJoined(argc, argv);
}
