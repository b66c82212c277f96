#include "backoffice/core/workers.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

namespace server {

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
    {
        std::lock_guard lock(mutex_);
        if (stop_)
            return;
        jobs_.push_back(std::move(job));
        if (int(jobs_.size()) > idle_ && live_ < max_)
            spawn();
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(jobFd_, &one, sizeof one);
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

void Workers::run(size_t slot)
{
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (!jobs_.empty()) {
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
            continue;
        }
        ++idle_;
        // The threads that never retire wait without a timer: none is armed per event.
        const bool forever = foreverWaiting_ < min_;
        if (forever)
            ++foreverWaiting_;
        lock.unlock();
        epoll_event ev{};
        const int n = ::epoll_wait(epollFd_, &ev, 1, forever ? -1 : 2000);
        lock.lock();
        if (forever)
            --foreverWaiting_;
        --idle_;
        if (stop_)
            break;
        if (n == 0) {
            if (live_ > min_)
                break;  // retire
            continue;
        }
        if (n < 0)
            continue;
        if (ev.data.u64 == kJobKey) {
            uint64_t v;
            [[maybe_unused]] const ssize_t r = ::read(jobFd_, &v, sizeof v);
            continue;  // the job is taken at the top
        }
        if (idle_ == 0 && live_ < max_)
            spawn();  // someone must still wait for the next event
        lock.unlock();
        onEvent_(ev.data.u64, ev.events);
        lock.lock();
    }
    // A retiring thread cannot join itself: it is collected by the next one, or by stop().
    for (auto& t : finished_)
        t.join();
    finished_.clear();
    finished_.push_back(std::move(threads_[slot]));
    --live_;
    doneCv_.notify_all();
}

void Workers::timer()
{
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (later_.empty()) {
            timerCv_.wait(lock);
            continue;
        }
        const auto due = later_.begin()->first;
        if (Clock::now() < due) {
            timerCv_.wait_until(lock, due);
            continue;
        }
        auto job = std::move(later_.begin()->second);
        later_.erase(later_.begin());
        lock.unlock();
        post(std::move(job));
        lock.lock();
    }
}

}  // namespace server
