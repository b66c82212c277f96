#pragma once
// Threads for calls: at least `min`, at most `max`. They wait on one epoll set that holds
// the joined connections (one-shot, so a connection is read by one thread at a time) and
// the job queue's eventfd: the thread that reads a call runs it, with no hand-over to
// another thread. Threads beyond `min` retire after a while without work; a new one starts
// when the last waiting thread takes work. A timer hands delayed jobs over when they fall due.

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
    void run(size_t slot);
    void timer();

    mutable std::mutex mutex_;
    std::condition_variable timerCv_, doneCv_;
    std::deque<std::function<void()>> jobs_;
    std::multimap<Clock::time_point, std::function<void()>> later_;
    std::deque<std::thread> threads_;  // slots stay put; a retired slot stays empty
    std::vector<std::thread> finished_;
    std::thread timer_;
    EventHandler onEvent_;
    int epollFd_ = -1, jobFd_ = -1;
    bool stop_ = false;
    int min_ = 1, max_ = 1, live_ = 0, idle_ = 0;
    int foreverWaiting_ = 0;  // idle threads waiting without a timeout, at most min_
};

}  // namespace server
