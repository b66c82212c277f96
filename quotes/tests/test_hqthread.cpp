/*
 * Drives THqThread through a QThread subclass that polls every 2 ms, once with a worker that
 * honours the interruption request and once with one that ignores it. Each worker is started first
 * and then moved into the holder, which must report it as running until StopThread succeeds.
 */
#include "quotes/hqthread.h"

#include "quotes/hqstruct.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Works until asked to stop, or ignores the request when stubborn.
class Worker : public QThread {
public:
    explicit Worker(bool stubborn, std::atomic<bool>* release = nullptr) : stubborn_(stubborn), release_(release) { }
    void run() override
    {
        while (stubborn_ ? !release_->load() : !isInterruptionRequested())
            msleep(2);
    }

private:
    bool stubborn_;
    std::atomic<bool>* release_;
};

}  // namespace

TEST(HqThread, StopsCooperatively)
{
    THqThread holder;
    EXPECT_TRUE(holder.IsStopped());
    EXPECT_EQ(holder.StopThread(), 0);
    auto worker = std::make_unique<Worker>(false);
    worker->start();
    holder.Hold(std::move(worker));
    EXPECT_FALSE(holder.IsStopped());
    EXPECT_EQ(holder.StopThread(), 0);
    EXPECT_TRUE(holder.IsStopped());
}

TEST(HqThread, AThreadThatWillNotEndIsAnError)
{
    // Declared before the holder, so it is destroyed after it and the worker never reads a dead
    // flag.
    std::atomic<bool> release{false};
    THqThread holder;
    holder.SetStopWaitMs(30);
    auto worker = std::make_unique<Worker>(true, &release);
    worker->start();
    holder.Hold(std::move(worker));
    EXPECT_EQ(testing_support::ErrorOf([&] { holder.StopThread(); }), QStringLiteral("强制终止线程出错!"));
    EXPECT_FALSE(holder.IsStopped());
    release = true;
    EXPECT_EQ(holder.StopThread(), 0);
}
