#include "backoffice/core/workers.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

namespace server {

namespace {
// How long the one waiting thread may be away on an event before a spare waits in its place.
constexpr auto kTick = std::chrono::milliseconds(2);
// Ticks without any work after which the timer stops looking.
constexpr int kRestAfterTicks = 50;
// A spare retires after this long without work, while more than min threads live.
constexpr auto kSpareIdle = std::chrono::seconds(2);
}  // namespace

void Workers::start(int min, int max, EventHandler onEvent)
{
    std::lock_guard lock(mutex_);
    stop_ = false;
    min_ = std::max(1, min);
    max_ = std::max(min_, max);
    onEvent_ = std::move(onEvent);
    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    jobFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK | EFD_SEMAPHORE);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kJobKey;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, jobFd_, &ev);
    for (int i = 0; i < min_; ++i)
        spawn();
    timer_ = std::thread([this] { timer(); });
}

void Workers::stop()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    const uint64_t all = 1u << 20;
    [[maybe_unused]] const ssize_t n = ::write(jobFd_, &all, sizeof all);
    timerCv_.notify_all();
    spareCv_.notify_all();
    if (timer_.joinable())
        timer_.join();
    std::unique_lock lock(mutex_);
    doneCv_.wait(lock, [&] { return live_ == 0; });
    for (auto& t : finished_)
        t.join();
    finished_.clear();
    jobs_.clear();
    later_.clear();
    ::close(jobFd_);
    ::close(epollFd_);
    jobFd_ = epollFd_ = -1;
}

void Workers::post(std::function<void()> job)
{
    std::lock_guard lock(mutex_);
    if (stop_)
        return;
    jobs_.push_back(std::move(job));
    handOverJobs();
    wakeTimer();
}

void Workers::handOverJobs()
{
    if (spares_ > 0)
        spareCv_.notify_one();
    if (int(jobs_.size()) <= spares_)
        return;
    if (live_ < max_) {
        spawn();
        return;
    }
    // Every thread is busy or waits on the set: the one waiting takes it.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(jobFd_, &one, sizeof one);
}

void Workers::addWaiter()
{
    if (spares_ > 0)
        spareCv_.notify_one();
    else if (live_ < max_)
        spawn();
}

void Workers::wakeTimer()
{
    if (timerResting_) {
        timerResting_ = false;
        timerCv_.notify_one();
    }
}

void Workers::postAfter(int ms, std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        if (stop_)
            return;
        later_.emplace(Clock::now() + std::chrono::milliseconds(ms), std::move(job));
    }
    timerCv_.notify_one();
}

int Workers::threadCount() const
{
    std::lock_guard lock(mutex_);
    return live_;
}

void Workers::spawn()
{
    ++live_;
    threads_.emplace_back();
    const size_t slot = threads_.size() - 1;
    threads_[slot] = std::thread([this, slot] { run(slot); });
}

// One thread at a time waits on the epoll set and runs what it gets itself, so a station's
// next call finds the thread that answered the last one, warm and without a hand-over. The
// others wait as spares: for jobs, for a second event that came at once, and for the
// timer, which sends one to the set when the waiting thread has been away a whole tick.
void Workers::run(size_t slot)
{
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (!jobs_.empty()) {
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            ++taken_;
            ++busy_;
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
            --busy_;
            continue;
        }
        if (!polling_) {
            polling_ = true;
            ++polls_;
            lock.unlock();
            epoll_event ev[2];
            const int n = ::epoll_wait(epollFd_, ev, 2, -1);
            lock.lock();
            polling_ = false;
            if (stop_)
                break;
            int events = 0;
            for (int i = 0; i < n; ++i) {
                if (ev[i].data.u64 == kJobKey) {
                    uint64_t v;
                    [[maybe_unused]] const ssize_t r = ::read(jobFd_, &v, sizeof v);
                    continue;  // the job is taken at the top
                }
                ev[events++] = ev[i];
            }
            if (events == 0 || !onEvent_)
                continue;
            if (events == 2) {
                // Two stations at once: the second goes to a spare.
                jobs_.push_back([this, key = ev[1].data.u64, e = ev[1].events] { onEvent_(key, e); });
                handOverJobs();
            }
            ++busy_;
            wakeTimer();
            lock.unlock();
            onEvent_(ev[0].data.u64, ev[0].events);
            lock.lock();
            --busy_;
            continue;
        }
        ++spares_;
        const bool timedOut = !spareCv_.wait_for(lock, kSpareIdle, [&] { return stop_ || !jobs_.empty() || !polling_; });
        --spares_;
        if (timedOut && live_ > min_)
            break;  // retire
    }
    // A retiring thread cannot join itself: it is collected by the next one, or by stop().
    for (auto& t : finished_)
        t.join();
    finished_.clear();
    finished_.push_back(std::move(threads_[slot]));
    --live_;
    doneCv_.notify_all();
}

// Delayed jobs fall due here; and while there is work, the timer looks every tick whether
// the thread on the set or the jobs have been stuck since the last look.
void Workers::timer()
{
    std::unique_lock lock(mutex_);
    auto nextTick = Clock::now() + kTick;
    int quietTicks = 0;
    while (!stop_) {
        const auto now = Clock::now();
        if (!later_.empty() && later_.begin()->first <= now) {
            auto job = std::move(later_.begin()->second);
            later_.erase(later_.begin());
            lock.unlock();
            post(std::move(job));
            lock.lock();
            continue;
        }
        if (!timerResting_ && now >= nextTick) {
            nextTick = now + kTick;
            if (!polling_ && polls_ == pollsAtTick_)
                addWaiter();  // the set has had nobody waiting on it for a whole tick
            if (!jobs_.empty() && taken_ == takenAtTick_)
                handOverJobs();
            quietTicks = busy_ == 0 && jobs_.empty() && polls_ == pollsAtTick_ ? quietTicks + 1 : 0;
            if (quietTicks >= kRestAfterTicks) {
                timerResting_ = true;  // the next work wakes it
                quietTicks = 0;
            }
            pollsAtTick_ = polls_;
            takenAtTick_ = taken_;
            continue;
        }
        auto until = timerResting_ ? Clock::time_point::max() : nextTick;
        if (!later_.empty())
            until = std::min(until, later_.begin()->first);
        const bool resting = timerResting_;
        if (until == Clock::time_point::max())
            timerCv_.wait(lock);
        else
            timerCv_.wait_until(lock, until);
        if (resting && !timerResting_) {
            // Work again: the first look is a whole tick from now.
            nextTick = Clock::now() + kTick;
            pollsAtTick_ = polls_;
            takenAtTick_ = taken_;
        }
    }
}

}  // namespace server
