// The back office under a desk's worth of stations: 1,000 joined connections, each calling a
// small service ten times a second for a few seconds. Reports call latency (p50, p99), the
// calls answered and those refused or lost. The stations speak the framing directly from a
// few threads, so the figures are the back office's, not a thousand client threads'. The
// hostile run adds ten stations that loop slow gate queries, partial 64 MiB frames and
// wrong joins while the honest ones call: their figures beside the quiet run's.
// Run: build-bench/bin/bench_backoffice_load

#include "backoffice/core/backoffice.h"
#include "backoffice/services/services.h"
#include "testing/bench/benchsupport.h"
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

// Ten stations that work against the others while they call: four loop slow reads through
// the query gate, three open joined links and leave a 64 MiB frame unfinished, three join
// with a wrong password again and again. They stop when stop is set.
class Hostiles {
public:
    Hostiles(uint16_t port, const std::atomic<bool>& stop) : port_(port), stop_(stop)
    {
        for (int i = 0; i < 4; ++i)
            threads_.emplace_back([this] { slowReads(); });
        for (int i = 0; i < 3; ++i)
            threads_.emplace_back([this] { partialFrames(); });
        for (int i = 0; i < 3; ++i)
            threads_.emplace_back([this] { wrongJoins(); });
    }
    ~Hostiles()
    {
        for (auto& t : threads_)
            t.join();
    }
    std::atomic<long> slowQueries{0}, partials{0}, wrongLogins{0};

private:
    int joined(const char* password)
    {
        std::string err, body;
        const int fd = wire::ConnectTcp("127.0.0.1", port_, err);
        if (fd < 0)
            return -1;
        wire::Writer join(wire::Kind::Init);
        join.bytes("load").bytes("").bytes(password).bytes("").u32(0).bytes("");
        if (!wire::WriteAll(fd, join.frame().data(), join.frame().size()) ||
            wire::ReadFrame(fd, body) != wire::ReadResult::Frame) {
            ::close(fd);
            return -1;
        }
        wire::Reader in(body);
        if (in.u32() != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    void slowReads()
    {
        const int fd = joined("load-password");
        const std::string xml =
            "<?xml version=\"1.0\"  standalone=\"yes\"?><ExecSQLPackage><DataParam DataBase=\"\" UserName=\"\" "
            "Password=\"\"/><Query TransactionCode=\"0\">with recursive c(x) as (select 1 union all select x + 1 "
            "from c where x &lt; 2000000) select count(*) from c</Query><ExecType>1</ExecType></ExecSQLPackage>";
        uint32_t id = 0;
        while (fd >= 0 && !stop_) {
            wire::Writer w(wire::Kind::Call);
            w.u32(++id).u32(0).u32(0).bytes("EXECSQL").bytes("STRING").bytes("").bytes(xml);
            std::string body;
            if (!wire::WriteAll(fd, w.frame().data(), w.frame().size()) ||
                wire::ReadFrame(fd, body) != wire::ReadResult::Frame)
                break;
            ++slowQueries;
        }
        if (fd >= 0)
            ::close(fd);
    }
    void partialFrames()
    {
        std::vector<int> open;
        while (!stop_) {
            const int fd = joined("load-password");
            if (fd < 0)
                continue;
            // A 64 MiB call of which only the first kilobyte ever comes.
            std::string part("\x04\x00\x00\x00", 4);
            part.append(1024, 'x');
            wire::WriteAll(fd, part.data(), part.size());
            ++partials;
            open.push_back(fd);
            if (open.size() > 10) {
                ::close(open.front());
                open.erase(open.begin());
            }
        }
        for (int fd : open)
            ::close(fd);
    }
    void wrongJoins()
    {
        while (!stop_) {
            const int fd = joined("guess");
            ++wrongLogins;
            if (fd >= 0)
                ::close(fd);
        }
    }

    uint16_t port_;
    const std::atomic<bool>& stop_;
    std::vector<std::thread> threads_;
};

void BM_ThousandStations(benchmark::State& state)
{
    const int stations = int(state.range(0));
    const bool hostile = state.range(1) != 0;
    const int seconds = 5;
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);

    BackOfficeOptions o;
    o.listenPort = 0;
    o.echoJournal = false;
    o.seed = QStringLiteral("empty");
    o.parts = ServiceParts();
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
        std::atomic<bool> stopHostiles{false};
        std::unique_ptr<Hostiles> hostiles;
        if (hostile)
            hostiles = std::make_unique<Hostiles>(office.port(), stopHostiles);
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
        if (hostiles) {
            stopHostiles = true;
            state.counters["hostile_slow_queries"] = double(hostiles->slowQueries.load());
            state.counters["hostile_partial_frames"] = double(hostiles->partials.load());
            state.counters["hostile_wrong_joins"] = double(hostiles->wrongLogins.load());
            hostiles.reset();
        }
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
// Args: stations, hostile (0 quiet, 1 with the ten hostile stations).
BENCHMARK(BM_ThousandStations)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Iterations(bench_support::Passes(1))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::FixBenchClock();
    return bench_support::RunBenchmarks(argc, argv);
}
