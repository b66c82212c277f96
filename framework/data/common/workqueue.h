#pragma once
// A hand-over queue with one worker thread: callers push items and return at once; the worker
// handles them one by one, in hand-over order, outside the queue's lock. The log writers use it.
//
//   TWorkQueue<Line> queue_;   // declared last: it stops before the members it uses go
//   queue_.Start([this](Line& l) { write(l); });

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

template <typename T>
class TWorkQueue {
public:
    struct Hooks {
        std::function<void()> started;  // on the worker, before the first item
        std::function<void()> idle;     // on the worker, each time the queue runs empty
        std::function<void()> stopped;  // on the worker, after the last item
    };

    TWorkQueue() = default;
    // Handles what is still queued, then stops the worker.
    ~TWorkQueue() { Stop(); }
    TWorkQueue(const TWorkQueue&) = delete;
    TWorkQueue& operator=(const TWorkQueue&) = delete;

    void Start(std::function<void(T&)> handle, Hooks hooks = {})
    {
        handle_ = std::move(handle);
        hooks_ = std::move(hooks);
        worker_ = std::thread([this] { Run(); });
    }
    void Stop()
    {
        {
            std::lock_guard<std::mutex> g(lock_);
            stop_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable())
            worker_.join();
    }
    // May be called from the handler itself (the item goes to the end of the queue).
    void Push(T item)
    {
        {
            std::lock_guard<std::mutex> g(lock_);
            queue_.push_back(std::move(item));
        }
        wake_.notify_one();
    }
    // Waits until every item pushed so far has been handled.
    void Flush()
    {
        std::unique_lock<std::mutex> g(lock_);
        idle_.wait(g, [this] { return queue_.empty() && !busy_; });
    }

private:
    void Run()
    {
        if (hooks_.started)
            hooks_.started();
        std::unique_lock<std::mutex> g(lock_);
        for (;;) {
            wake_.wait(g, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) {
                if (stop_)
                    break;
                continue;
            }
            T item = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            g.unlock();
            handle_(item);
            g.lock();
            if (queue_.empty() && hooks_.idle) {
                g.unlock();
                hooks_.idle();  // still busy: a flush waits for it
                g.lock();
            }
            busy_ = false;
            if (queue_.empty())
                idle_.notify_all();
        }
        g.unlock();
        if (hooks_.stopped)
            hooks_.stopped();
    }

    std::function<void(T&)> handle_;
    Hooks hooks_;
    std::mutex lock_;
    std::condition_variable wake_, idle_;
    std::deque<T> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};
