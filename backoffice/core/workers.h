#pragma once
// Threads for calls: at least `min`, at most `max`. One of them at a time waits on the epoll
// set that holds the joined connections and runs the calls it reads itself, with no
// hand-over to another thread; the others wait as spares for jobs, for a second station
// that came at once, and for the timer, which sends one to the set when the thread on it
// has been away a whole tick (a slow call never keeps the other stations waiting longer).
// Spares beyond `min` retire after a while without work. The timer also hands delayed jobs
// over when they fall due.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

using Clock = std::chrono::steady_clock;

class Workers {
public:
    // The key of the connection and the events epoll reported for it.
    using EventHandler = std::function<void(uint64_t key, uint32_t events)>;

    void start(int min, int max, EventHandler onEvent = {});
    void stop();
    int epollFd() const { return epollFd_; }
    void post(std::function<void()> job);
    void postAfter(int ms, std::function<void()> job);
    int threadCount() const;

private:
    static constexpr uint64_t kJobKey = ~uint64_t(0);

    // Under the lock.
    void spawn();
    // Under the lock: a thread for the jobs queued, woken, started or the one on the set.
    void handOverJobs();
    // Under the lock: a spare (or a new thread) to wait on the set.
    void addWaiter();
    // Under the lock: the timer looks again once work has come after a rest.
    void wakeTimer();
    void run(size_t slot);
    void timer();

    mutable std::mutex mutex_;
    std::condition_variable timerCv_, doneCv_, spareCv_;
    std::deque<std::function<void()>> jobs_;
    std::multimap<Clock::time_point, std::function<void()>> later_;
    std::deque<std::thread> threads_;  // slots stay put; a retired slot stays empty
    std::vector<std::thread> finished_;
    std::thread timer_;
    EventHandler onEvent_;
    int epollFd_ = -1, jobFd_ = -1;
    bool stop_ = false;
    int min_ = 1, max_ = 1, live_ = 0;
    int spares_ = 0;                              // threads waiting for a job or for the set
    int busy_ = 0;                                // threads running an event or a job
    bool polling_ = false;                        // a thread waits on the set
    uint64_t polls_ = 0;                          // times a thread began to wait on the set
    uint64_t taken_ = 0;                          // jobs taken
    uint64_t pollsAtTick_ = 0, takenAtTick_ = 0;  // as the timer saw them last
    bool timerResting_ = false;
};

}  // namespace server
