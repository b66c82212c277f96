// The trend window's hot paths: a whole intraday pair rebuilt and painted after a push
// (a full day of 240 and of 330 minutes at 800 x 500), and a K-line of 140 bars with its
// four averages (the library's answer left out).

#include "testing/bench/benchrun.h"
#include "quotes/trendform/trendform.h"

#ifdef TARN_TREND_PUSH_ROAD
#include "backoffice/feed/quotefeed.h"
#include "quotes/hqinterface.h"
#include "testing/backoffice_fixture.h"
#endif

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLabel>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

// Times every event the user-interface thread delivers: its busy share.
class TimedApp : public QApplication {
public:
    using QApplication::QApplication;
    // Adds up the time of the outermost deliveries only. An update request that paints three
    // widgets is one interval on the clock, because the nested calls find depth_ above zero and
    // leave busyNs alone.
    bool notify(QObject* receiver, QEvent* e) override
    {
        // Qt calls notify in whichever thread delivers the event. Other threads are passed
        // straight through, since depth_ and busyNs are plain members that only the application's
        // own thread may touch.
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, e);
        if (depth_ > 0) {  // nested deliveries (paints inside an update request) count once
            const bool r = QApplication::notify(receiver, e);
            if (afterEvent)
                afterEvent(receiver, e);
            return r;
        }
        ++depth_;
        const auto t0 = std::chrono::steady_clock::now();
        const bool r = QApplication::notify(receiver, e);
        busyNs += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
        --depth_;
        // At the outermost level the hook runs after the clock has been read, so its cost stays
        // out of busyNs. The receiver may have been deleted by its own event, so a hook should
        // compare the pointer before it uses it.
        if (afterEvent)
            afterEvent(receiver, e);
        return r;
    }
    std::int64_t busyNs = 0;
    std::function<void(QObject*, QEvent*)> afterEvent;

private:
    int depth_ = 0;
};

// main's application: a static one would be torn down after Qt's own globals at exit.
TimedApp* gApp = nullptr;

TimedApp& App()
{
    return *gApp;
}

// Builds a repeatable day in the feed's form: prices in thousandths, volume and amount as running
// totals. Minute 0 is 7850 with volume 1000; minute 1 adds 3.5 from the sine and 2 from the
// remainder, giving 7855, and brings the volume to 1000 + 1000 + 4729 = 6729.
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
    // The length of the day picks the market: 330 minutes run as Hong Kong, any other count as a
    // Shanghai stock. It decides the grid, the security kind and the market letter together.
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
    // Each image has the size of its chart, and the two heights add up to 500. Charts, series and
    // images are made once outside the loop, so only the rebuild and the painting are timed.
    QImage a(800, 320, QImage::Format_RGB32), b(800, 180, QImage::Format_RGB32);
    for (auto _ : state) {
        std::vector<TPTrendData> list;
        const TMinuteScale s = BuildMinuteList(day, hk ? hskHKStock : hskStock, 7.85, 0.01,
                                               hk ? QLatin1Char('H') : QLatin1Char('1'), list);
        trendform::FillIntradaySeries(price, vol, list, 7.85, s, minutes);
        QPainter pa(&a);
        price.Render(pa);
        // The painter is closed before the pixels are handed on and before the next round opens
        // another one on the same image.
        pa.end();
        QPainter pb(&b);
        vol.Render(pb);
        pb.end();
        benchmark::DoNotOptimize(a.constBits());
    }
}
BENCHMARK(BM_IntradayRebuildAndPaint)->Arg(240)->Arg(330)->Unit(benchmark::kMicrosecond);

// Uses 140 bars because 80 are shown and the longest average spans 60: the 60-bar average has 140
// - 60 + 1 = 81 values, enough for every shown bar.
void BM_KLine140WithAverages(benchmark::State& state)
{
    App();
    TKLineLoad load;
    for (int i = 0; i < 140; ++i) {
        const double c = 7 + std::sin(i / 9.0);
        AddKLineBar(load, {20260000 + i, c - 0.05, c + 0.12, c - 0.1, c + ((i % 3) - 1) * 0.04, 1e6, 1e5 + i * 300.0});
    }
    TKLineLoad shown = load;
    // Drops the 60 oldest bars and leaves 80. High, Low and Volume still belong to all 140, so the
    // axis set from them further down may be wider than the shown bars need.
    shown.Bars.erase(shown.Bars.begin(), shown.Bars.begin() + 60);
    TTrendChart k, vol;
    // Two bar series 6 px wide and two 1 px wide, red and black in turn: red 6, black 6, red 1,
    // black 1.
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
        // Computed from the full load and not from the shown bars; with 80 bars the 60-bar average
        // would have only 21 values.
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

#ifdef TARN_TREND_PUSH_ROAD
// The shown security pushed 50 times a second and the strip indexes 5 times a second
// through the feed and the quote library; the window shows what its refresh picks.
void BM_PushesToPaint(benchmark::State& state)
{
    TimedApp& app = App();
    const int seconds = static_cast<int>(state.range(0));
    testing_support::BackOfficeFixture bo;
    if (testing_support::AtmiJoin(testing_support::BackOfficeFixture::kUser,
                                  testing_support::BackOfficeFixture::kPassword) != 0) {
        state.SkipWithError("the back office refused the join");
        return;
    }
    QuoteFeedOptions o;
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.minute = 120;
    // The feed makes no prices by itself, so each change of the shown security's price comes from
    // the pusher thread below.
    o.ticksPerSecond = 0;
    o.securities = {{"1", "600000", QStringLiteral("浦发银行"), 7850, 100}};
    QuoteFeed feed(o);
    feed.start();
    HqConnect(0, "127.0.0.1", feed.port(), "", "", nullptr, true, 1);
    HqConnect(1, "127.0.0.1", feed.port(), "", "", nullptr, true, 1);
    trendform::SetTrendMasterSource([](const QString&, const QString&, trendform::TTrendMaster& row) {
        row.ClassCode = "0";
        return true;
    });
    QWidget host;
    host.resize(800, 560);
    auto* f = trendform::GetTrendFormForMode(0, &host);
    f->setGeometry(0, 0, 800, 560);
    host.show();
    f->show();
    f->ResSetTrend("1", "600000", QStringLiteral("浦发银行"), QDateTime::currentDateTime(), "0.01");
    QElapsedTimer wait;
    wait.start();
    // Events are pumped until the history is shown, for 5 s at most, so the opening does not fall
    // into the measured run.
    while (!f->DataShown() && wait.elapsed() < 5000)
        app.processEvents(QEventLoop::AllEvents, 10);

    // the price carries the push's number in cents (the mask shows two decimals): 5.00 + n / 100
    std::mutex sentLock;
    // One time stamp per push number. A default stamp means the number has not been pushed yet.
    std::vector<std::chrono::steady_clock::time_point> sent(400);
    std::vector<double> latencies;
    int paintsSeen = 0;
    QLabel* price = f->findChild<QLabel*>("Lbl_NewPrice");
    TTrendChart* chart = f->PriceChart(false);
    int lastBuilds = chart->FrameBuilds();
    app.afterEvent = [&](QObject* receiver, QEvent* e) {
        // Only a paint that built a new frame counts. A repaint with an unchanged build count
        // shows no new push and would distort the latencies.
        if (receiver != chart || e->type() != QEvent::Paint || chart->FrameBuilds() == lastBuilds)
            return;
        lastBuilds = chart->FrameBuilds();
        // Reads the push number back from the label. Push 37 sends 5000 + 370 = 5370 thousandths,
        // the label shows 5.37, and 537 - 500 gives 37 again.
        const int n = static_cast<int>(std::lround(price->text().toDouble() * 100)) - 500;
        ++paintsSeen;
        if (n < 0 || n >= static_cast<int>(sent.size()))
            return;
        std::lock_guard g(sentLock);
        if (sent[static_cast<size_t>(n)] == std::chrono::steady_clock::time_point{})
            return;  // the history's price, not a push
        latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent[n]).count());
    };
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::thread pusher([&] {
            auto next = std::chrono::steady_clock::now();
            for (int n = 0; !stop; ++n) {
                {
                    std::lock_guard g(sentLock);
                    // Stamped before the quote is sent, so a latency covers the feed, the library,
                    // the window's queue and the paint. The numbers wrap after 400 pushes, which
                    // is 8 s at 20 ms each, and the slot then holds the newer stamp.
                    sent[static_cast<size_t>(n % 400)] = std::chrono::steady_clock::now();
                }
                feed.setQuote("1", "600000", QJsonObject{{"last", 5000 + 10 * (n % 400)}, {"minute", 120}});
                feed.pushNow("1", "600000");
                if (n % 10 == 0) {
                    feed.pushNow("1", "1A0001");
                    feed.pushNow("2", "2A01");
                    feed.pushNow("H", "HSI");
                }
                // The next time is advanced from the schedule and not from the present moment, so
                // the work in the loop does not slow the rate of 50 pushes a second.
                next += std::chrono::milliseconds(20);
                std::this_thread::sleep_until(next);
            }
        });
        app.busyNs = 0;
        QElapsedTimer run;
        run.start();
        while (run.elapsed() < seconds * 1000)
            app.processEvents(QEventLoop::AllEvents, 5);
        // Taken before the pusher is joined, so the wait for that thread does not lower the busy
        // share.
        const double wallNs = static_cast<double>(run.nsecsElapsed());
        stop = true;
        // The thread refers to the stop flag and the stamps on this stack, so it must have ended
        // before they go out of scope.
        pusher.join();
        state.counters["ui_busy_pct"] = 100.0 * static_cast<double>(app.busyNs) / wallNs;
        state.counters["frames"] = paintsSeen;
    }
    // The hook refers to locals of this function and to the chart, so it is removed before the
    // window is freed.
    app.afterEvent = nullptr;
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["paints"] = static_cast<double>(latencies.size());
        state.counters["p50_ms"] = latencies[latencies.size() / 2];
        // With 200 samples this is index 198, and with a single one index 0. The bound keeps the
        // index inside the vector.
        state.counters["p99_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    }
    f->FreeTrendForm();
    trendform::SetTrendMasterSource({});
    for (std::uint8_t ch = 0; ch < 2; ++ch)
        HqDisconnect(ch);
}
// 5 s too: the short run's case, twice in one process, instead of two minutes of pushes.
BENCHMARK(BM_PushesToPaint)->Arg(5)->Arg(60)->Iterations(bench_support::Passes(1))->Unit(benchmark::kMillisecond);
#endif

}  // namespace

#ifdef TARN_TREND_PUSH_ROAD
// The main program's quote settings (the shared test host answers the rest).
extern "C" __attribute__((visibility("default"))) int GetHqMode()
{
    return 0;
}
extern "C" __attribute__((visibility("default"))) int GetHQLevel()
{
    return 1;
}
#endif

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform the caller has already chosen. It has to be set before
    // the application is constructed, because Qt picks its platform plugin there.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    bench_support::FixBenchClock();
    TimedApp app(argc, argv);
    // App() dereferences this pointer, so it must be set before any benchmark runs.
    gApp = &app;
    const int code = bench_support::RunBenchmarks(argc, argv);
    gApp = nullptr;
    return code;
}
