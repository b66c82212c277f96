// The futures desk's quote list as lina over an in-process back office and its quote feed on
// loopback: 200 self-selected contracts loaded (file, cache, first quotes, one list
// subscription; `Load200`, goal 1.5 s); a 400 ms tick of 10,000 pushed quotes a second over the
// 200 rows (`PushTick`, goal 10 ms and at most 1.5x `bare_ms`, the same cells written into a bare
// model shown in a QTableView); the collapse of 100,000 queued records (`Collapse100k`, goal
// 20 ms).
//   ./bench_futuresquotes --benchmark_filter=PushTick
#include "backoffice/feed/quotefeed.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "futures/holdings/futureholdings.h"
#include "futures/holdings/hqquery.h"
#include "futures/holdings/hqrecords.h"
#include "quotes/hqinterface.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QStandardItemModel>
#include <QTableView>

namespace {

using namespace futures;

constexpr int kContracts = 200, kPerTick = 4000, kQueued = 100000;

QString Code(int i)
{
    return QStringLiteral("QZ%1").arg(i, 4, 10, QLatin1Char('0'));
}

void WriteList()
{
    QString op;
    GetOperatorNo(op);
    std::vector<TSelfStockEntry> list;
    for (int i = 0; i < kContracts; ++i)
        list.push_back({Code(i) + QStringLiteral("ZJ"), 1, 4100, 2, 3900, QString(), 1, 0, 0});
    WriteSelfStocks(op, list);
}

std::vector<RQHRealTime> Pushes(int Count, int Start)
{
    std::vector<RQHRealTime> out;
    out.reserve(size_t(Count));
    for (int n = 0; n < Count; ++n) {
        RQHRealTime q;
        q.code = Code((Start + n) % kContracts);
        q.market = QStringLiteral("7");
        q.v[3] = 4000 + ((Start + n) % 50) * 0.2;
        q.v[6] = q.v[3] - 0.2;
        q.v[8] = q.v[3] + 0.2;
        q.v[7] = q.v[9] = 10;
        q.v[10] = 4000;
        q.key = QuoteCodeKey(q.code);
        out.push_back(std::move(q));
    }
    return out;
}

void Load200(benchmark::State& state)
{
    WriteList();
    int rows = 0;
    bool subscribed = false;
    for (auto _ : state) {
        TfrmHQQuery pane(nullptr);
        // the first tick hands the list to the quote library
        pane.tmrRefHQTimer();
        state.PauseTiming();
        rows = pane.Rows().RecordCount();
        subscribed = pane.Subscribed();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["subscribed"] = subscribed;
}
BENCHMARK(Load200)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void PushTick(benchmark::State& state)
{
    WriteList();
    TfrmHQQuery pane(nullptr);
    pane.tmrRefHQ->stop();
    pane.tmrRefreshBaseHQ->stop();
    pane.resize(1168, 494);
    pane.show();
    bench_support::Settle();
    pane.CallBack().TakeAll();

    // The bare model: the pane's cells of the same rows, shown as the pane shows them; each quote
    // does the pane's work on them (its row found by code and market, the previous price and
    // change read back, the same sixteen figures written with the change and profit worked out
    // from the row's multiple, lots and costs).
    TKwDataSet& rows = pane.Rows();
    QStandardItemModel bare(kContracts, rows.FieldCount());
    for (int r = 0; r < kContracts; ++r)
        for (int c = 0; c < rows.FieldCount(); ++c)
            bare.setData(bare.index(r, c), rows.ValueAt(r, c));
    QTableView view;
    view.setModel(&bare);
    for (int c = 0; c < rows.FieldCount(); ++c)
        view.setColumnHidden(c, pane.dbgBaseHQ->isColumnHidden(c));
    view.resize(1168, 494);
    view.show();
    const auto col = [&](const char* f) { return FieldColumn(rows, QLatin1String(f)); };
    const int last = col("en_last_price"), last2 = col("en_last_price2"), updown = col("en_updown_price"),
              updown2 = col("en_updown_price2"), buy1 = col("en_buy_price1"), buyAmount1 = col("l_buy_amount1"),
              sale1 = col("en_sale_price1"), saleAmount1 = col("l_sale_amount1"), deal = col("l_market_deal_amount"),
              high = col("en_max_price"), low = col("en_min_price"), pre = col("en_pre_price"), open = col("en_open_price"),
              upLimit = col("en_uplimited_price"), downLimit = col("en_downlimited_price"), profit = col("en_profit"),
              multiple = col("l_multiple"), longAmount = col("l_long_amount"), shortAmount = col("l_short_amount"),
              longCost = col("en_long_cost"), shortCost = col("en_short_cost"), reportCode = col("vc_report_code"),
              market = col("c_market_no");
    QHash<std::pair<QString, QString>, int> rowOf;
    for (int r = 0; r < kContracts; ++r)
        rowOf.insert({bare.index(r, reportCode).data().toString(), bare.index(r, market).data().toString()}, r);

    int start = 0;
    double bareMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (RQHRealTime& q : Pushes(kPerTick, start))
            pane.CallBack().Push(std::move(q));
        state.ResumeTiming();
        pane.ApplyPushedQuotes();
        state.PauseTiming();
        const std::vector<RQHRealTime> again = Pushes(kPerTick, start);
        QElapsedTimer t;
        t.start();
        for (const RQHRealTime& q : again) {
            const auto at = rowOf.constFind({q.code, q.market});
            if (at == rowOf.constEnd())
                continue;
            const int r = *at;
            const auto get = [&](int c) { return bare.index(r, c).data().toDouble(); };
            const auto set = [&](int c, double v) { bare.setData(bare.index(r, c), v); };
            set(last2, get(last));
            set(updown2, get(updown));
            set(buy1, q.v[6]);
            set(buyAmount1, q.v[7]);
            set(sale1, q.v[8]);
            set(saleAmount1, q.v[9]);
            set(deal, q.v[4]);
            set(high, q.v[1]);
            set(low, q.v[2]);
            // the bench's quotes all carry their previous price
            set(pre, q.v[10]);
            const double p = q.v[3] == 0 ? q.v[10] : q.v[3], m = get(multiple);
            set(last, p);
            set(open, q.v[0]);
            set(updown, p - q.v[10]);
            set(upLimit, q.v[15]);
            set(downLimit, q.v[16]);
            set(profit, get(longAmount) * p * m - get(longCost) + get(shortCost) - get(shortAmount) * p * m);
        }
        bareMs += t.nsecsElapsed() / 1e6;
        start += kPerTick;
        state.ResumeTiming();
    }
    state.counters["bare_ms"] = bareMs / double(state.iterations());
    state.counters["rows"] = pane.Rows().RecordCount();
}
BENCHMARK(PushTick)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

void Collapse100k(benchmark::State& state)
{
    auto* callback = new THqCallBack;
    size_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        callback->SetActive(false);
        for (RQHRealTime& q : Pushes(kQueued, 0))
            callback->Push(std::move(q));
        state.ResumeTiming();
        callback->SetActive(true);
        state.PauseTiming();
        kept = callback->TakeAll().size();
        state.ResumeTiming();
    }
    callback->Release();
    state.counters["kept"] = double(kept);
}
BENCHMARK(Collapse100k)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    // 200 index futures of lina's list.
    bench_support::SeedIndexFutures(bo, kContracts, Code);
    QuoteFeedOptions o;
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.ticksPerSecond = 0;
    for (int i = 0; i < kContracts; ++i)
        o.securities.push_back({QStringLiteral("7"), Code(i), QStringLiteral("合约"), 4000000, 1});
    QuoteFeed feed(o);
    feed.start();
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    RefreshMemStore(QStringLiteral("toperconfigure,tstockinfo,tfuturesinfo,tmarketinfo,tcurrencyinfo,tfuturekind,"
                                   "tpriceinterval"));
    if (HqConnect(2, QStringLiteral("127.0.0.1"), feed.port(), QString(), QString(), nullptr, true, 1) < 0)
        return 1;
    const int rc = bench_support::RunJoined(argc, argv);
    HqDisconnect(2);
    feed.stop();
    return rc;
}
