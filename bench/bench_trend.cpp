// The trend window's hot paths: a whole intraday pair rebuilt and painted after a push
// (a full day of 240 and of 330 minutes at 800 x 500), and a K-line of 140 bars with its
// four averages (the library's answer left out).

#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_trend";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(argc, argv);
    return app;
}

std::vector<THisTrendPoint> Day(int minutes)
{
    std::vector<THisTrendPoint> pts;
    std::uint32_t volume = 0;
    float amount = 0;
    for (int i = 0; i < minutes; ++i) {
        const auto price = static_cast<std::uint32_t>(7850 + 60 * std::sin(i / 17.0) + (i * 7919 % 13));
        volume += 1000 + static_cast<std::uint32_t>(i * 104729 % 5000);
        amount += static_cast<float>(price) * 1000 / 1000;
        pts.push_back({price, volume, amount});
    }
    return pts;
}

void BM_IntradayRebuildAndPaint(benchmark::State& state)
{
    App();
    const int minutes = static_cast<int>(state.range(0));
    const bool hk = minutes == 330;
    const auto day = Day(minutes);
    TTrendChart price, vol;
    price.AddSeries(TChartSeriesKind::Point, Qt::cyan);
    price.AddSeries(TChartSeriesKind::Point, Qt::cyan);
    price.AddSeries(TChartSeriesKind::FastLine, QColor(170, 0, 0)).PenWidth = 2;
    price.AddSeries(TChartSeriesKind::FastLine, Qt::white);
    price.AddSeries(TChartSeriesKind::FastLine, Qt::yellow);
    vol.AddSeries(TChartSeriesKind::Bar, Qt::yellow).BarWidth = 1;
    price.SetMargins(0.08, 0.08, 0.02, 0.98);
    vol.SetMargins(0.08, 0.08, 0, 0.78);
    price.OnBeforeDrawSeries = [hk](QPainter& p, const TTrendChart& c) { trendform::DrawIntradayGrid(p, c, true, hk); };
    vol.OnBeforeDrawSeries = [hk](QPainter& p, const TTrendChart& c) { trendform::DrawIntradayGrid(p, c, false, hk); };
    price.resize(800, 320);
    vol.resize(800, 180);
    QImage a(800, 320, QImage::Format_RGB32), b(800, 180, QImage::Format_RGB32);
    for (auto _ : state) {
        std::vector<TPTrendData> list;
        const TMinuteScale s = BuildMinuteList(day, hk ? hskHKStock : hskStock, 7.85, 0.01,
                                               hk ? QLatin1Char('H') : QLatin1Char('1'), list);
        trendform::FillIntradaySeries(price, vol, list, 7.85, s, minutes);
        QPainter pa(&a);
        price.Render(pa);
        pa.end();
        QPainter pb(&b);
        vol.Render(pb);
        pb.end();
        benchmark::DoNotOptimize(a.constBits());
    }
}
BENCHMARK(BM_IntradayRebuildAndPaint)->Arg(240)->Arg(330)->Unit(benchmark::kMicrosecond);

void BM_KLine140WithAverages(benchmark::State& state)
{
    App();
    TKLineLoad load;
    for (int i = 0; i < 140; ++i) {
        const double c = 7 + std::sin(i / 9.0);
        AddKLineBar(load, {20260000 + i, c - 0.05, c + 0.12, c - 0.1, c + ((i % 3) - 1) * 0.04, 1e6, 1e5 + i * 300.0});
    }
    TKLineLoad shown = load;
    shown.Bars.erase(shown.Bars.begin(), shown.Bars.begin() + 60);
    TTrendChart k, vol;
    for (int i = 0; i < 4; ++i)
        k.AddSeries(TChartSeriesKind::Bar, i % 2 ? Qt::black : Qt::red).BarWidth = i < 2 ? 6 : 1;
    for (QColor c : {QColor(Qt::white), QColor(Qt::yellow), QColor(80, 255, 80), QColor(128, 0, 128)})
        k.AddSeries(TChartSeriesKind::FastLine, c);
    vol.AddSeries(TChartSeriesKind::Bar, Qt::yellow).BarWidth = 4;
    k.SetMargins(0.08, 0.02, 0.095, 0.9);
    vol.SetMargins(0.08, 0.02, 0, 0.78);
    k.resize(800, 350);
    vol.resize(800, 150);
    k.SetLeftAxis(shown.Low - 0.01, shown.High + 0.01);
    QImage a(800, 350, QImage::Format_RGB32), b(800, 150, QImage::Format_RGB32);
    for (auto _ : state) {
        std::array<std::vector<TMaPoint>, 4> ma;
        const int ns[] = {5, 10, 20, 60};
        for (int i = 0; i < 4; ++i)
            ma[static_cast<size_t>(i)] = ComputeMovingAverage(load.Bars, ns[i]);
        trendform::FillKLineSeries(k, vol, shown, 80, ma);
        QPainter pa(&a);
        k.Render(pa);
        pa.end();
        QPainter pb(&b);
        vol.Render(pb);
        pb.end();
        benchmark::DoNotOptimize(a.constBits());
    }
}
BENCHMARK(BM_KLine140WithAverages)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
