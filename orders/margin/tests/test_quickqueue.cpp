// The monitor's hand-over queue: order across the compaction at 2048 taken slots, the growth
// by 1024 slots with the spare buffer from 2048, and four threads popping every item once.

#include "orders/margin/quickqueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using orders::TQuickQueue;

void* Item(std::size_t n)
{
    // The number is shifted by one so that item 0 is not a null pointer, which is what Pop gives
    // for an empty queue: item 0 travels as address 1 and Number turns it back into 0. The
    // addresses are only labels and are not dereferenced.
    return reinterpret_cast<void*>(n + 1);
}

std::size_t Number(void* item)
{
    return reinterpret_cast<std::size_t>(item) - 1;
}

TEST(QuickQueue, KeepsPushOrderAcrossTheCompaction)
{
    TQuickQueue q(10);
    EXPECT_EQ(q.Capacity(), 1024u) << "raised to 1024 slots";
    EXPECT_EQ(q.Pop(), nullptr) << "empty";
    EXPECT_EQ(q.Head(), 0u);
    for (std::size_t i = 0; i < 3000; ++i) {
        ASSERT_EQ(q.Push(Item(i)), 0);
        if (i == 1022) {
            EXPECT_FALSE(q.HasSpare()) << "1023 items still fit";
        }
        if (i == 1023) {
            EXPECT_EQ(q.Capacity(), 2048u) << "the 1024th push grows by 1024";
            EXPECT_TRUE(q.HasSpare()) << "from 2048 slots on";
        }
    }
    // Two steps of 1024 lead from 1024 to 3072 slots, enough for the 3000 items without a third.
    EXPECT_EQ(q.Capacity(), 3072u);
    for (std::size_t i = 0; i < 2048; ++i)
        ASSERT_EQ(Number(q.Pop()), i);
    EXPECT_EQ(q.Head(), 0u) << "the 2048th pop compacts";
    // 3000 pushed less 2048 taken leaves 952 items, now moved to the front.
    EXPECT_EQ(q.Tail(), 952u);
    for (std::size_t i = 2048; i < 3000; ++i)
        ASSERT_EQ(Number(q.Pop()), i);
    EXPECT_EQ(q.Pop(), nullptr);
    EXPECT_EQ(q.Count(), 0u);
}

TEST(QuickQueue, FourThreadsPopEveryItemOnce)
{
    constexpr std::size_t kPerThread = 100000;
    constexpr int kThreads = 4;
    TQuickQueue q;
    auto counts = std::make_unique<std::atomic<int>[]>(kPerThread * kThreads);
    std::atomic<std::size_t> popped{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread pushes its own items and pops whatever is there between its pushes.
            for (std::size_t i = 0; i < kPerThread; ++i) {
                // The number ranges do not overlap: thread 2 pushes 200000 to 299999. An item may
                // be popped by a different thread, hence the atomic counters.
                q.Push(Item(t * kPerThread + i));
                if (void* got = q.Pop()) {
                    counts[Number(got)].fetch_add(1);
                    popped.fetch_add(1);
                }
            }
        });
    for (std::thread& t : threads)
        t.join();
    // After the joins nobody else pushes, so a null now means that the queue is drained.
    while (void* got = q.Pop()) {
        counts[Number(got)].fetch_add(1);
        popped.fetch_add(1);
    }
    EXPECT_EQ(popped.load(), kPerThread * kThreads);
    int wrong = 0;
    // The total alone would miss one lost item offset by another popped twice.
    for (std::size_t i = 0; i < kPerThread * kThreads; ++i)
        wrong += counts[i].load() != 1;
    EXPECT_EQ(wrong, 0) << "items popped other than once";
}

}  // namespace
