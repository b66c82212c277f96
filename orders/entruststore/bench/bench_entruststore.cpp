// The futures desks' entrust store at desk scale, against an in-process back office holding
// 100,000 of lina's entrusts of the day: the whole load in 500-row pages, 10,000 pushed deals
// merged, one filtered 50-row leaf page filled, and the day file saved.
//   ./bench_entruststore --benchmark_filter=Load
#include "testing/bench/benchsupport.h"
#include "framework/data/common/flowinfoitem.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/entruststore/entruststoremanager.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include <chrono>

using namespace orders;

// The main program's flow-information export, as the store reaches it by name.
extern "C" __attribute__((visibility("default"))) int AddFlowInfo(const TFlowInfoItem* item)
{
    static int lines = 0;
    return item ? ++lines : lines;
}

namespace {

constexpr int kEntrusts = 100000, kDeals = 10000;

qint64 clockMs = 0;

// The store as a view drives it; the clock moves 10 s a message, so each one merges at once.
std::unique_ptr<TEntrustStoreManager> NewStore()
{
    TEntrustStoreManager::Options o;
    o.StartThreads = false;
    o.Clock = [] { return clockMs += 10000; };
    return std::make_unique<TEntrustStoreManager>(o);
}

TRefreshEntrustInfo& Request()
{
    static TRefreshEntrustInfo r = [] {
        TRefreshEntrustInfo i;
        i.LaunchFlags = QStringLiteral("1J");
        i.GroupKind = 1;
        return i;
    }();
    return r;
}

void LoadOnce(TEntrustStoreManager& s)
{
    s.RefreshData(nullptr, &Request());
    QCoreApplication::sendPostedEvents(&s);
}

TEntrustStoreManager& Loaded()
{
    static std::unique_ptr<TEntrustStoreManager> store = [] {
        auto s = NewStore();
        LoadOnce(*s);
        return s;
    }();
    return *store;
}

// The whole day from the back office: each pass removes the day file it saved.
void Load100000(benchmark::State& state)
{
    for (auto _ : state) {
        auto s = NewStore();
        LoadOnce(*s);
        state.counters["records"] = s->Count();
        state.counters["calls"] = s->LoadCalls();
        state.PauseTiming();
        const QString file = s->LocalService().FilePath();
        s.reset();
        QFile::remove(file);
        state.ResumeTiming();
    }
}
BENCHMARK(Load100000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// 10,000 deal rows of one 1021, each on its own entrust and above what it dealt before.
QByteArray Deals(int pass)
{
    TBiz2Packer p;
    p.BeginPack();
    for (const char* n : {"l_entrust_serial_no", "l_total_deal_amount", "en_total_deal_balance", "c_entrust_status",
                          "l_deal_amount", "en_deal_price", "l_realdeal_serial_no", "vc_inter_code"})
        p.AddStrField(n, 16);
    for (int i = 0; i < kDeals; ++i) {
        if (i)
            p.PostRow();
        p.FindField("l_entrust_serial_no")->SetValue(QString::number(100000 + i * 7));
        p.FindField("l_total_deal_amount")->SetValue(QString::number(pass));
        p.FindField("en_total_deal_balance")->SetValue(QString::number(pass * 3900.0 * 300));
        p.FindField("c_entrust_status")->SetValue(QStringLiteral("6"));
        p.FindField("l_deal_amount")->SetValue(QStringLiteral("1"));
        p.FindField("en_deal_price")->SetValue(QStringLiteral("3900"));
        p.FindField("l_realdeal_serial_no")->SetValue(QString::number(pass * kDeals + i + 1));
        p.FindField("vc_inter_code")->SetValue(QStringLiteral("IF2701ZJ"));
    }
    p.EndPack();
    return p.GetBytes();
}

void MergeDeals10000(benchmark::State& state)
{
    TEntrustStoreManager& s = Loaded();
    int pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray packet = Deals(++pass);
        TBiz2Unpacker u;
        u.Open(packet);
        state.ResumeTiming();
        s.SubscribeMsgReceive(QStringLiteral("1021"), &u);
    }
    state.counters["pending"] = s.GetCashAndBlockDataCount();
}
BENCHMARK(MergeDeals10000)->Unit(benchmark::kMillisecond);

// The unfinished entrusts of every class, page 1000 of 50 rows.
void FillLeafPage50(benchmark::State& state)
{
    TEntrustStoreManager& s = Loaded();
    TKwDataSet ds;
    for (const char* c : {"l_entrust_serial_no", "c_entrust_status", "vc_inter_code", "vc_layout_identify"})
        ds.AddFieldDef(QString::fromLatin1(c), c[0] == 'l' ? kwfield::ftFloat : kwfield::ftString, c[0] == 'l' ? 0 : 40);
    ds.CreateDataSet();
    TRefreshEntrustLeafInfo leaf;
    leaf.LaunchFlags = QStringLiteral("1J");
    leaf.LeafKeyKind = 1;
    leaf.Flag1 = 1;
    leaf.Unfinished = 1;
    TPagerInfo pager;
    pager.PageSize = 50;
    pager.CurrentPage = 1000;
    TLeafPageTotals totals;
    for (auto _ : state) {
        s.FillLeafPage(ds, pager, leaf, totals);
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    state.counters["matching"] = totals.Count;
    state.counters["rows"] = ds.RecordCount();
}
BENCHMARK(FillLeafPage50)->Unit(benchmark::kMicrosecond);

void SaveDayFile(benchmark::State& state)
{
    TEntrustStoreManager& s = Loaded();
    for (auto _ : state)
        s.SaveLocalData();
    state.counters["records"] = s.Count();
}
BENCHMARK(SaveDayFile)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    // the entrust load acts only for the operator the link speaks for
    if (!bench_support::LogInAsBoundOperator(bo, 3))
        return 1;
    // lina's day: two contracts, both launch flags, a batch per hundred, three in four open
    bo.office().database().exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                       "insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_batch_serial_no, "
                       "l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
                       "vc_report_code, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, "
                       "c_entrust_status, c_launch_flag, c_invest_type) select 100000 + i, "
                       "cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 93000 + i % 5000, 1000 + i / 100, "
                       "3, 3, 31, 311, case i % 2 when 0 then 'IF2701ZJ' else 'IF2703ZJ' end, '7', "
                       "case i % 2 when 0 then 'IF2701' else 'IF2703' end, case i % 4 when 0 then 'V' when 1 then "
                       "'W' when 2 then 'X' else 'Y' end, '0', 3900, 100000, case i % 4 when 3 then '7' else '4' end, "
                       "case i % 3 when 0 then 'J' else '1' end, '1' from n")
            .arg(kEntrusts - 1));
    RefreshMemStore(QStringLiteral("tfundinfo,tasset,tcurrency,tstockinfo,tmarketinfo,tfuturesinfo"));
    return bench_support::RunJoined(argc, argv);
}
