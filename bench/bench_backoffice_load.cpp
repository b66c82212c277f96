// The back office under a desk's worth of stations: 1,000 joined connections, each calling a
// small service ten times a second for a few seconds. Reports call latency (p50, p99), the
// calls answered and those refused or lost. The stations speak the framing directly from a
// few threads, so the figures are the back office's, not a thousand client threads'.
// Run: build-bench/bin/bench_backoffice_load

#include "backoffice/core/backoffice.h"
#include "bench/benchsupport.h"
#include "platform/atmi/atmi.h"
#include "platform/atmi/wire.h"

#include <benchmark/benchmark.h>

#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using bench_support::Percentile;
using Clock = std::chrono::steady_clock;

struct Station {
    int fd = -1;
    std::string in;
    Clock::time_point nextCall, sentAt;
    bool waiting = false;
    uint32_t id = 0;
};

void BM_ThousandStations(benchmark::State& state)
{
    const int stations = int(state.range(0));
    const int seconds = 5;
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);

    BackOfficeOptions o;
    o.listenPort = 0;
    o.echoJournal = false;
    o.seed = QStringLiteral("empty");
    BackOffice office(o);
    office.start();
    // The iterations a real operator's password takes: the joins cost what they cost at a desk.
    office.setUserPassword(QStringLiteral("load"), QStringLiteral("load-password"));
    office.services().add(QStringLiteral("PING"), [](const ServiceRequest& r) { return ServiceReply::carray(r.data); });

    for (auto _ : state) {
        std::vector<Station> all(static_cast<size_t>(stations));
        wire::Writer join(wire::Kind::Init);
        join.bytes("load").bytes("").bytes("load-password").bytes("").u32(0).bytes("");
        // The stations come up together, as after a restart: every join block is sent before
        // the first answer is read.
        const auto joinStart = Clock::now();
        for (Station& s : all) {
            std::string err;
            s.fd = wire::ConnectTcp("127.0.0.1", office.port(), err);
            if (s.fd < 0 || !wire::WriteAll(s.fd, join.frame().data(), join.frame().size())) {
                state.SkipWithError("a station could not join");
                return;
            }
        }
        for (Station& s : all) {
            std::string body;
            if (wire::ReadFrame(s.fd, body) != wire::ReadResult::Frame) {
                state.SkipWithError("a station could not join");
                return;
            }
        }
        state.counters["join_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - joinStart).count();
        constexpr int kLoaders = 4;
        std::vector<std::vector<double>> latencies(kLoaders);
        std::atomic<long> refused{0}, lost{0};
        const auto start = Clock::now();
        const auto end = start + std::chrono::seconds(seconds);
        std::vector<std::thread> loaders;
        for (int t = 0; t < kLoaders; ++t) {
            loaders.emplace_back([&, t] {
                const int ep = ::epoll_create1(0);
                std::vector<Station*> mine;
                for (size_t i = size_t(t); i < all.size(); i += kLoaders) {
                    Station& s = all[i];
                    // Spread the calls over the 100 ms period.
                    s.nextCall = start + std::chrono::microseconds((i * 100000) / all.size());
                    epoll_event ev{};
                    ev.events = EPOLLIN;
                    ev.data.ptr = &s;
                    ::epoll_ctl(ep, EPOLL_CTL_ADD, s.fd, &ev);
                    mine.push_back(&s);
                }
                std::vector<epoll_event> events(256);
                const std::string payload(32, 'p');
                while (Clock::now() < end + std::chrono::milliseconds(500)) {
                    const auto now = Clock::now();
                    for (Station* s : mine) {
                        if (!s->waiting && now >= s->nextCall && now < end) {
                            wire::Writer w(wire::Kind::Call);
                            w.u32(++s->id).u32(0).u32(0).bytes("PING").bytes("CARRAY").bytes("").bytes(payload);
                            s->sentAt = now;
                            s->nextCall += std::chrono::milliseconds(100);
                            s->waiting = wire::WriteAll(s->fd, w.frame().data(), w.frame().size());
                        }
                    }
                    const int n = ::epoll_wait(ep, events.data(), int(events.size()), 1);
                    for (int i = 0; i < n; ++i) {
                        auto* s = static_cast<Station*>(events[i].data.ptr);
                        char buf[4096];
                        const ssize_t r = ::recv(s->fd, buf, sizeof buf, MSG_DONTWAIT);
                        if (r <= 0)
                            continue;
                        s->in.append(buf, size_t(r));
                        while (s->in.size() >= 4) {
                            const auto* h = reinterpret_cast<const unsigned char*>(s->in.data());
                            const size_t len = (size_t(h[0]) << 24) | (size_t(h[1]) << 16) | (size_t(h[2]) << 8) | h[3];
                            if (s->in.size() < 4 + len)
                                break;
                            wire::Reader in(std::string_view(s->in.data() + 4, len));
                            in.u32();
                            const uint32_t err = in.u32();
                            if (err == 0)
                                latencies[size_t(t)].push_back(
                                    std::chrono::duration<double, std::milli>(Clock::now() - s->sentAt).count());
                            else
                                ++refused;
                            s->waiting = false;
                            s->in.erase(0, 4 + len);
                        }
                    }
                }
                for (Station* s : mine)
                    lost += s->waiting ? 1 : 0;
                ::close(ep);
            });
        }
        for (auto& l : loaders)
            l.join();
        std::vector<double> merged;
        for (auto& l : latencies)
            merged.insert(merged.end(), l.begin(), l.end());
        state.SetIterationTime(double(seconds));
        state.counters["answered"] = double(merged.size());
        state.counters["calls_per_s"] = double(merged.size()) / seconds;
        state.counters["refused"] = double(refused.load());
        state.counters["lost"] = double(lost.load());
        state.counters["p50_ms"] = Percentile(merged, 0.50);
        state.counters["p99_ms"] = Percentile(merged, 0.99);
        state.counters["max_ms"] = merged.empty() ? 0 : *std::max_element(merged.begin(), merged.end());
        for (Station& s : all)
            ::close(s.fd);
    }
    office.stop();
}
BENCHMARK(BM_ThousandStations)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
