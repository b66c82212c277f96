// The real-deal window at scale over an in-process back office as zhangwei: 100,000 deals
// shown at once, grouped by security, direction and account with their summary rows and tree;
// and one page of 100 loaded through the named queries on loopback.
//   ./bench_realdeal --benchmark_filter=ShowAll
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/rowpacket.h"
#include "framework/ui/controls/kwbutton.h"
#include "orders/queries/unitrealdealform.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <optional>

namespace {

const char* const kCodes[] = {"600000SS", "600028SS", "600036SS", "600016SS", "600009SS", "600030SS"};

// Deals in the order of dimension 6: by security, direction and account, a few per group.
QVariant Deals(int rows)
{
    RowPacketWriter w;
    for (const char* name : {"l_realdeal_serial_no", "l_entrust_serial_no", "l_daily_instruction_no", "l_date",
                             "l_business_time", "l_fund_id", "l_asset_id", "l_operator_no"})
        w.AddField(QString::fromLatin1(name), kwfield::ftInteger);
    for (const char* name : {"l_deal_amount", "en_avg_dealprice", "en_deal_balance", "min_deal_price", "max_deal_price",
                             "en_fee_yj", "en_fee_total"})
        w.AddField(QString::fromLatin1(name), kwfield::ftFloat);
    for (const char* name : {"vc_inter_code", "c_entrust_direction", "c_market_no", "vc_report_code"})
        w.AddField(QString::fromLatin1(name), kwfield::ftString, 16);
    const auto n = [](double v) { return std::optional<QString>(QString::number(v, 'g', 15)); };
    for (int i = 0; i < rows; ++i) {
        const int group = i / 6;
        const char* code = kCodes[(group / 2000) % std::size(kCodes)];
        w.AddRow({n(1 + i), n(10000 + i / 3), n(0), n(20261219), n(93000 + i % 60), n(1 + (i % 6) / 3), n(11), n(2), n(100),
                  n(10), n(1000), n(10), n(10), n(5), n(5), QString::fromLatin1(code),
                  QString::fromLatin1(group % 2 ? "2" : "1"), QString::fromLatin1("1"), QString::fromLatin1(code).left(6)});
    }
    return w.Finish();
}

void ShowAll100000ByDimension6(benchmark::State& state)
{
    const QVariant deals = Deals(100000);
    orders::TfrmRealDeal form;
    form.Dimension = 5;
    int rows = 0;
    for (auto _ : state) {
        form.kwqrybase->Close();
        form.kwqrybase->SetData(deals);
        orders::DeriveRealDealRows(form.kwqrybase, 6, form.Caches);
        form.RowsFetched = form.kwqrybase->RecordCount();
        form.FinishLoading();
        rows = form.kwtrqrybase->Active() ? form.kwtrqrybase->RecordCount() : 0;
    }
    state.counters["rows_with_summaries"] = form.kwqrybase->Active() ? form.kwqrybase->RecordCount() : 0;
    state.counters["tree_rows"] = rows;
}
BENCHMARK(ShowAll100000ByDimension6)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void PageOf100OnLoopback(benchmark::State& state)
{
    orders::TfrmRealDeal form;
    form.Clock = [] {
        static qint64 t = 0;
        return t += 1000;
    };
    form.LastLoadTime = 0;
    form.show();
    for (auto _ : state)
        form.btnReflush->click();
    state.counters["rows"] = form.RowsFetched;
}
BENCHMARK(PageOf100OnLoopback)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    // 5,000 of zhangwei's deals of today beside the seeded ones.
    bo.exec(QStringLiteral(
        "insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount, "
        "en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, l_operator_no) "
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
        "select 100000 + i, 3, 311, '600028SS', '1', 100, 6.1, CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), "
        "93000, 200000 + i / 3, 31, 2 from n"));
    // The station speaks for zhangwei, as the deal queries require.
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tmarketinfo,tcurrencyinfo,tcompanyinfo,toperator,"
                                   "topmenurights,tentrustdirection,tstocktype,tfuturesinfo,tbondproperty"));
    return bench_support::RunJoined(argc, argv);
}
