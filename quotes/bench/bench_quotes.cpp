// Quote hot paths: reading pushed replies into records, walking a day's history, and the
// feed -> library -> OnHqData path on loopback with its latency at growing tick rates, beside a
// plain TCP link carrying the same frames at the same rate (raw_*, x_raw = pushes_per_s / raw_per_s).
//   ./bench_quotes                      all three
//   ./bench_quotes --benchmark_filter=Feed

#include "testing/bench/benchrun.h"
#include "backoffice/feed/quotefeed.h"
#include "platform/quoteapi/hqwire.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

void Keep(void*) { }

// Type + attach + kind of extended real-time pushes, as a push receiver does per reply.
void BM_PushTypeAttachKind(benchmark::State& state)
{
    std::vector<std::string> replies;
    const char* codes[] = {"600000", "600036", "2A01", "000001", "399005", "1A0001", "601318", "300750"};
    for (int i = 0; i < 2575; ++i) {
        hqwire::Quote q;
        q.code = codes[i % 8];
        q.marketType = (q.code[0] == '6' || q.code[0] == '1') ? 0x1101 : 0x1201;
        q.last = 1000 + static_cast<uint32_t>(i);
        replies.push_back(hqwire::BuildRealTimeEx(q));
    }
    TAutoPushHQEx record(&Keep);
    int64_t kinds = 0;
    for (auto _ : state) {
        for (std::string& r : replies) {
            void* reply = r.data();
            if (GetHqReplyType(reply) == 2575 && record.AssignReply(reply, static_cast<int>(r.size())))
                kinds += record.Kind();
        }
    }
    benchmark::DoNotOptimize(kinds);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(replies.size()));
}
BENCHMARK(BM_PushTypeAttachKind);

// A full day's history: attach and walk every point.
void BM_HisTrend240(benchmark::State& state)
{
    hqwire::Quote q;
    q.marketType = 0x1101;
    q.code = "600000";
    std::vector<hqwire::HisTrendPoint> points(240);
    for (uint32_t k = 0; k < 240; ++k)
        points[k] = {7800 + k, 1000 * k, 1.0f * k, 0, k};
    std::string reply = hqwire::BuildHisTrend(q, points);
    THisTrendHQ record(&Keep);
    const QString market = QStringLiteral("1"), code = QStringLiteral("600000");
    uint64_t sum = 0;
    for (auto _ : state) {
        record.AssignReply(reply.data(), market, code, static_cast<int>(reply.size()));
        for (int k = 0; k < record.GetCount(); ++k)
            sum += ReadHisTrendPoint(record.GetHisTrendItem(k)).Price;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_HisTrend240)->Unit(benchmark::kMicrosecond);

// What a binding call costs besides the export itself, for the calls a reply makes (its size,
// giving it back): the library bound from the program folder, the export found once.
void BM_BindingLookup(benchmark::State& state)
{
    alignas(16) char buffer[64] = {};
    for (auto _ : state)
        benchmark::DoNotOptimize(HqGetBufferSize(buffer + 32));  // not a reply of the library: -1
}
BENCHMARK(BM_BindingLookup)->Unit(benchmark::kMicrosecond);

class LatencyReceiver : public IHqCallBack {
public:
    std::int32_t QueryInterface(const void*, void**) override { return -1; }
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    void OnHqData(std::int32_t, std::int32_t, void* reply, std::int32_t length) override
    {
        const uint64_t sent = hqwire::StampOf(
            std::string_view(static_cast<const char*>(reply), static_cast<size_t>(length)));
        const uint64_t now = static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
        HqFreeBuffer(reply);
        if (!recording)
            return;
        std::lock_guard lock(mutex);
        latencies.push_back(static_cast<double>(now - sent) / 1e6);
    }
    void OnHqNotify(std::int32_t) override { }
    void OnHqConnect() override { }
    void OnHqDisconnect() override { }

    std::atomic<bool> recording{false};
    std::mutex mutex;
    std::vector<double> latencies;  // ms
};

uint64_t SteadyNs()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

double Percentile(std::vector<double>& l, double p)
{
    std::sort(l.begin(), l.end());
    return l.empty() ? 0.0 : l[std::min(l.size() - 1, static_cast<size_t>(p * l.size()))];
}

struct RawRun {
    double perSecond = 0;
    double p99 = 0;
};

// The floor: the same push frames at the same offered rate over a plain loopback TCP link,
// read by a plain reader that splits the frames and reads the stamp; no library between.
RawRun RawTcpPushes(const std::vector<std::string>& entries, int totalRate, std::chrono::seconds span)
{
    RawRun run;
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (listener >= 0)
            ::close(listener);
        return run;
    }
    const int out = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(out, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::connect(out, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    const int in = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    std::vector<std::string> replies;
    for (const std::string& e : entries) {
        hqwire::Quote q;
        q.marketType = 0x1101;
        q.code = e.substr(1);
        q.last = 10000;
        replies.push_back(hqwire::BuildRealTimeEx(q));
    }
    std::vector<double> latencies;
    std::thread reader([&] {
        hqwire::FrameSplitter frames;
        std::string body;
        char buf[65536];
        for (;;) {
            const ssize_t n = ::recv(in, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            frames.append(buf, static_cast<size_t>(n));
            bool bad = false;
            while (frames.next(body, &bad)) {
                hqwire::Reader r(body);
                r.u8();
                r.text();
                r.text();
                const uint64_t sent = hqwire::StampOf(r.blob());
                latencies.push_back(static_cast<double>(SteadyNs() - sent) / 1e6);
            }
        }
    });
    // Paced as the feed paces: what is due by now goes out in one send, then a short sleep.
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + span;
    uint64_t made = 0;
    std::string buffer;
    while (std::chrono::steady_clock::now() < until) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto due = static_cast<uint64_t>(elapsed * totalRate);
        buffer.clear();
        for (; made < due; ++made) {
            std::string& reply = replies[made % replies.size()];
            hqwire::Stamp(reply, SteadyNs());
            const std::string& e = entries[made % entries.size()];
            buffer += hqwire::Writer(hqwire::Kind::Push, 0)
                          .u8(hqwire::kSubEx)
                          .text(e.substr(0, 1))
                          .text(e.substr(1))
                          .blob(reply)
                          .frame();
        }
        for (size_t sent = 0; sent < buffer.size();) {
            const ssize_t n = ::send(out, buffer.data() + sent, buffer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ::shutdown(out, SHUT_WR);
    reader.join();
    ::close(out);
    ::close(in);
    run.perSecond = static_cast<double>(latencies.size()) / std::chrono::duration<double>(span).count();
    run.p99 = Percentile(latencies, 0.99);
    return run;
}

// 500 codes, each ticking at the rate given (ticks a second), for three seconds; before it
// the raw link at the same offered rate, as the reference of the same pass.
void BM_FeedToOnHqData(benchmark::State& state)
{
    const int codes = 500;
    const int rate = static_cast<int>(state.range(0));
    QuoteFeedOptions o;
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.minute = 120;
    o.ticksPerSecond = rate;
    std::string entries;
    std::vector<std::string> entryList;
    for (int i = 0; i < codes; ++i) {
        const QString code = QString::number(600000 + i);
        o.securities.push_back({QStringLiteral("1"), code, code, 10000, 100});
        entryList.push_back(code.toStdString().insert(0, 1, '1'));
        entries += entryList.back();
    }
    const RawRun raw = RawTcpPushes(entryList, codes * rate, std::chrono::seconds(3));
    QuoteFeed feed(o);
    feed.start();
    LatencyReceiver rx;
    if (HqConnect(0, QStringLiteral("127.0.0.1"), feed.port(), {}, {}, nullptr, true, 1) < 0) {
        state.SkipWithError("no link to the feed");
        return;
    }
    SubscribeQuoteListEx(entries.data(), codes, &rx);
    while (feed.subscriptionCount() < codes)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (auto _ : state) {
        rx.recording = true;
        std::this_thread::sleep_for(std::chrono::seconds(3));
        rx.recording = false;
    }
    UnsubscribeQuoteListEx(entries.data(), codes, &rx);
    HqDisconnect(0);
    feed.stop();
    std::lock_guard lock(rx.mutex);
    std::vector<double>& l = rx.latencies;
    const double perSecond = static_cast<double>(l.size()) / 3.0;
    state.counters["pushes_per_s"] = perSecond;
    state.counters["p50_ms"] = Percentile(l, 0.50);
    state.counters["p99_ms"] = Percentile(l, 0.99);
    state.counters["max_ms"] = l.empty() ? 0.0 : l.back();
    state.counters["raw_per_s"] = raw.perSecond;
    state.counters["raw_p99_ms"] = raw.p99;
    state.counters["x_raw"] = raw.perSecond > 0 ? perSecond / raw.perSecond : 0.0;
}
BENCHMARK(BM_FeedToOnHqData)
    ->Arg(2)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Arg(120)
    ->Arg(150)
    ->Arg(200)
    ->Arg(250)
    ->Arg(300)
    ->Arg(400)
    ->Iterations(bench_support::Passes(1))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::FixBenchClock();
    return bench_support::RunBenchmarks(argc, argv);
}
