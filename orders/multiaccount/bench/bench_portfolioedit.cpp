// Editing "组合分析" by its row rules: a target ratio on a group of 500 securities shared over
// them in whole lots, then the unit's reserves recounted from every row's order
// (`ShareRatioOver500`).
//   ./bench_portfolioedit --benchmark_filter=Share
#include "testing/bench/benchrun.h"
#include "orders/multiaccount/portfoliorows.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace orders;

// Enough rows for the per-row cost of ShareChild to outweigh the set-up done once in a pass.
constexpr int kSecurities = 500;

// Fixed answers for the lookups that ShareChild and RecomputeReserves are handed, so a pass reads
// no dictionary or store through them. Direction hands the side back unchanged.
TPortfolioLookups Lookups()
{
    TPortfolioLookups l;
    l.Direction = [](const QString& Side, const QString&, const QString&, int) { return Side; };
    l.PriceTypeName = [](const QString&, const QString&, const QString&) { return QStringLiteral("限价"); };
    l.PriceTypeFlag = [](const QString&, const QString&, const QString&) { return QStringLiteral("0"); };
    l.BondInterest = [](const QString&, double&) { return false; };
    return l;
}

void ShareRatioOver500(benchmark::State& state)
{
    std::vector<TShareRow> rows(kSecurities);
    double total = 0;
    // Prices run from 5 to 54 and holdings from 1000 to 1600, all whole multiples of the lot of
    // 100. Row 7, for example, is 600007SS with 1000 shares at 12, worth 12000.
    for (int i = 0; i < kSecurities; ++i) {
        TShareRow& r = rows[size_t(i)];
        r.InterCode = QStringLiteral("6%1SS").arg(i, 5, 10, QLatin1Char('0'));
        r.AssetClass = r.Market = QStringLiteral("1");
        r.StockType = QStringLiteral("0");
        r.AvgPrice = r.LastPrice = 5 + i % 50;
        r.CurrentAmount = r.EnableAmount = 1000 + 100 * (i % 7);
        r.BuyUnit = r.SaleUnit = 100;
        r.CurrencyRate = 1;
        r.CurrentValueCurrency = r.BalanceShare = r.CurrentAmount * r.AvgPrice;
        r.AmountShare = r.CurrentAmount;
        total += r.BalanceShare;
    }
    // A second loop, because total is complete only after the first. At twice the securities'
    // value, the holdings start as half of the unit.
    for (TShareRow& r : rows)
        r.TotalValue = total * 2;
    const std::vector<TCombiPriceRule> settings = ParsePricesSet(QStringLiteral("1||1|1|0|3|0|,,1||1|2|0|2|0|"));
    const TPortfolioLookups lookups = Lookups();
    std::vector<TBalanceLine> lines{
        {QStringLiteral("1"), QStringLiteral("11"), QStringLiteral("CNY"), QStringLiteral("1"), 1e9, 1e9}};
    bool up = true;
    for (auto _ : state) {
        // Half the unit in securities, then 60% of it, alternately.
        TShareAccumulators acc{0, 0, 0, total, (up ? 0.6 : 0.5) * total * 2};
        // The rows keep their state from pass to pass, so the target has to move for a pass to
        // have something to change: the first aims at 1.2 times total, the second at total, and so
        // on.
        up = !up;
        // Carries the sharing difference from row to row and starts at zero in each pass. What v
        // comes back with beyond the row's TargetRatio is taken off before the next call, so the
        // rows have to be taken in order.
        double remainder = 0;
        // Built inside the loop, so its allocation and the filling below are part of the measured
        // time.
        std::vector<TReserveRow> reserves(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            double v = kShareStop;
            ShareChild(TShareEdit::Ratio, 60, remainder, rows[i].TargetRatio, rows[i], acc, settings, lookups, {}, v);
            remainder -= v - rows[i].TargetRatio;
            TReserveRow& s = reserves[i];
            s.Fund = QStringLiteral("1");
            s.Asset = QStringLiteral("11");
            s.Currency = QStringLiteral("CNY");
            s.Market = QStringLiteral("1");
            s.AssetClass = rows[i].AssetClass;
            s.InterCode = rows[i].InterCode;
            s.InstrAmount = rows[i].InstrAmount;
            s.InstrValue = rows[i].InstrValue;
            s.Price = rows[i].Price;
            s.LastPrice = rows[i].LastPrice;
            s.BuyUnit = rows[i].BuyUnit;
        }
        // Runs after the row loop because the recount needs the orders of all 500 rows, not those
        // shared so far.
        RecomputeReserves(lines, reserves, QStringLiteral("11"), lookups);
        benchmark::DoNotOptimize(lines.front().Reserve);
    }
}
BENCHMARK(ShareRatioOver500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The clock is fixed before the benchmarks are run.
    bench_support::FixBenchClock();
    return bench_support::RunBenchmarks(argc, argv);
}
