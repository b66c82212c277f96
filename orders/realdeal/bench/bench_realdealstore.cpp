// The real-deal store at desk scale, against an in-process back office holding 100,000 of
// zhangwei's deals of the day: the whole load in 200 pages classified by security and by entrust
// (beside the same pages read bare), the day file saved and restored, one trunk page over
// 10,000 entrusts of two merged classes, and 10,000 pushes at 2,000 a second.
//   ./bench_realdealstore --benchmark_filter=Load
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/middleware/layouts/realdealdaqinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/realdeal/realdealstoremanager.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <span>

using namespace orders;

namespace {

constexpr int kDeals = 100000, kPushes = 10000;

qint64 clockMs = 1000000;
TRealDealStoreManager* loadedStore = nullptr;

std::unique_ptr<TRealDealStoreManager> NewStore()
{
    TRealDealStoreManager::Options o;
    o.Clock = [] { return clockMs; };
    return std::make_unique<TRealDealStoreManager>(o);
}

bool WaitIdle(TRealDealStoreManager& s)
{
    QElapsedTimer t;
    t.start();
    while (s.Busy() && t.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return !s.Busy();
}

// A load for one grouping; false when the store refused or did not finish.
bool Load(TRealDealStoreManager& s, int GroupType)
{
    static TRefreshRealDealInfo request[2];
    request[GroupType].GroupType = GroupType;
    request[GroupType].LaunchFlags = QStringLiteral("13");
    return s.RefreshData(nullptr, &request[GroupType]) && WaitIdle(s);
}

// The store holding the day, grouped both ways; kept for the page and push measures.
TRealDealStoreManager& Loaded()
{
    static std::unique_ptr<TRealDealStoreManager> store = [] {
        auto s = NewStore();
        Load(*s, kRealDealGroupInterCode);
        Load(*s, kRealDealGroupEntrust);
        return s;
    }();
    loadedStore = store.get();
    return *store;
}

// The same 200 pages as the store asks for them, read into records and nothing more.
void PagesReadBare(benchmark::State& state)
{
    for (auto _ : state) {
        TDaqRealDealInput input;
        input.l_operator_no = 2;
        int total = 0;
        for (;;) {
            TRealDealRows page;
            TDaqRealDealService::LoadRealDeals(page, input);
            total += int(page.size());
            if (int(page.size()) < input.l_max_return_count)
                break;
            input.l_data_change_flag = page.back()->GetKeyValue();
        }
        state.counters["records"] = total;
    }
}
BENCHMARK(PagesReadBare)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The whole day from the back office, classified by security and by entrust; each pass removes
// the day file it saved.
void Load100000BothWays(benchmark::State& state)
{
    for (auto _ : state) {
        auto s = NewStore();
        if (!Load(*s, kRealDealGroupInterCode) || !Load(*s, kRealDealGroupEntrust)) {
            state.SkipWithError("the store did not load");
            break;
        }
        state.counters["records"] = s->Count();
        state.counters["pages"] = s->LoadPages();
        state.PauseTiming();
        const QString file = s->LocalService().FilePath();
        s.reset();
        QFile::remove(file);
        state.ResumeTiming();
    }
}
BENCHMARK(Load100000BothWays)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void SaveDayFile(benchmark::State& state)
{
    TRealDealStoreManager& s = Loaded();
    for (auto _ : state)
        s.SaveEntities();
    state.counters["records"] = s.Count();
}
BENCHMARK(SaveDayFile)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void RestoreDayFile(benchmark::State& state)
{
    Loaded().SaveEntities();
    std::unique_ptr<TRealDealStoreManager> s;
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();  // its end saves the file, which is not what is measured
        s = NewStore();
        s->InitStore();
        state.ResumeTiming();
        s->LoadDataFromLocal();
        state.counters["records"] = s->Count();
    }
    s.reset();
}
BENCHMARK(RestoreDayFile)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// Page 50 of 100 rows over the 10,000 entrusts, each holding deals of both classes.
void TrunkPageOf10000MergedGroups(benchmark::State& state)
{
    TRealDealStoreManager& s = Loaded();
    TKwDataSet ds;
    for (const char* f : {"vc_inter_code", "vc_report_code", "vc_stock_name", "c_entrust_direction",
                          "vc_entrust_direction_name", "vc_layout_identify", "l_entrust_serial_no"})
        ds.AddFieldDef(QLatin1String(f), kwfield::ftString, 40);
    for (const char* f : {"en_deal_amount", "en_deal_blance", "en_deal_price"})
        ds.AddFieldDef(QLatin1String(f), kwfield::ftFloat);
    ds.AddFieldDef(QStringLiteral("l_realdeal_count"), kwfield::ftInteger);
    ds.CreateDataSet();
    TRefreshRealDealInfo request;
    request.GroupType = kRealDealGroupEntrust;
    request.LaunchFlags = QStringLiteral("13");
    TPagerInfo pager;
    pager.PageSize = 100;
    pager.CurrentPage = 50;
    TRealDealTrunkTotals totals;
    for (auto _ : state) {
        s.FillTrunkPage(ds, pager, totals, request);
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    state.counters["groups"] = totals.RowCount;
    state.counters["rows"] = ds.RecordCount();
}
BENCHMARK(TrunkPageOf10000MergedGroups)->Unit(benchmark::kMicrosecond);

// One pushed deal of the matcher, packed as the subscription hands it over.
QByteArray PushBody(int Serial)
{
    pushes::TPUSH_REALDEAL r;
    r.l_date = CacheBusinessDate();
    r.l_realdeal_serial_no = Serial;
    r.l_entrust_serial_no = 90000 + Serial % 5000;
    r.vc_inter_code = QStringLiteral("600000SS");
    r.c_entrust_direction = QStringLiteral("1");
    r.l_fund_id = 1;
    r.l_asset_id = 11;
    r.l_deal_amount = 100;
    r.en_deal_price = 10;
    r.c_launch_flag = Serial % 2 ? QStringLiteral("1") : QStringLiteral("3");
    r.en_fee_total = 1;
    TBiz2Packer out;
    out.BeginPack();
    const pushes::TPUSH_REALDEAL rows[] = {r};
    PackObjectRows(&out, std::span<const pushes::TPUSH_REALDEAL>(rows), 4);
    out.EndPack();
    return out.GetBytes();
}

// 10,000 messages of one deal each at 2,000 a second on the store's clock: each message's time
// in the handler (p50, p99, max) and the queue's drain on the timer's ticks after the flood.
void Pushes10000At2000PerSecond(benchmark::State& state)
{
    TRealDealStoreManager& s = Loaded();
    static int serial = 500000;
    std::vector<QByteArray> bodies;
    for (auto _ : state) {
        state.PauseTiming();
        bodies.clear();
        for (int i = 0; i < kPushes; ++i)
            bodies.push_back(PushBody(++serial));
        std::vector<double> ms;
        ms.reserve(kPushes);
        clockMs += 10000;
        state.ResumeTiming();
        for (int i = 0; i < kPushes; ++i) {
            if (i % 2 == 0)
                ++clockMs;
            TBiz2Unpacker in;
            in.Open(bodies[size_t(i)].constData(), bodies[size_t(i)].size());
            const auto t0 = std::chrono::steady_clock::now();
            s.SubscribeReceive(QStringLiteral("1003"), QStringLiteral("l_operator_no=2"), &in);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        const auto d0 = std::chrono::steady_clock::now();
        for (int tick = 0; s.QueuedCount() > 0 && tick < kPushes; ++tick) {
            clockMs += 1000;
            s.QueueTimerTick();
        }
        const double drain = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - d0).count();
        state.PauseTiming();
        std::sort(ms.begin(), ms.end());
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
        state.counters["max_ms"] = ms.back();
        state.counters["drain_ms"] = drain;
        state.counters["records"] = s.Count();
        state.ResumeTiming();
    }
}
BENCHMARK(Pushes10000At2000PerSecond)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsBoundOperator(bo, 2))
        return 1;
    // zhangwei's day: three securities, flags "1" and "3" by turns, ten deals an entrust
    bo.office().database().exec(QStringLiteral("delete from trealdeal where l_operator_no = 2"));
    bo.office().database().exec(
        QStringLiteral("with recursive k(i) as (select 1 union all select i + 1 from k where i < %1) "
                       "insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
                       "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, "
                       "c_launch_flag, l_operator_no, en_fee_total) select 200000 + i, 1, 111, case i % 3 when 0 then "
                       "'600000SS' when 1 then '600036SS' else '000001SZ' end, '1', 100, 10, "
                       "cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 93000, 30000 + (i - 1) / 10, 11, "
                       "case i % 2 when 0 then '1' else '3' end, 2, 1 from k")
            .arg(kDeals));
    RefreshMemStore(QStringLiteral("tfundinfo,tasset,tcurrency,tstockinfo,tmarketinfo,tfuturesinfo"));
    const int rc = bench_support::RunJoined(argc, argv);
    if (loadedStore)
        QFile::remove(loadedStore->LocalService().FilePath());
    return rc;
}
