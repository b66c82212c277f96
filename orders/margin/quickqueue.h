#pragma once
// A first-in-first-out queue of untyped pointers under one lock, through which the loan monitor
// hands close-out entrusts and messages from its window to its workers. The queue never owns
// its items: the pusher allocates them and whoever pops one frees it.

#include <cstddef>
#include <memory>
#include <mutex>

namespace orders {

class TQuickQueue {
public:
    static constexpr std::size_t kGrowSlots = 1024;
    // The head index at which the taken slots are reclaimed in one move.
    static constexpr std::size_t kCompactAt = 2048;

    // Capacity in slots, raised to 1024 when smaller.
    explicit TQuickQueue(std::size_t Capacity = kGrowSlots);
    TQuickQueue(const TQuickQueue&) = delete;
    TQuickQueue& operator=(const TQuickQueue&) = delete;

    // Appends; 0.
    int Push(void* Item);
    // The oldest item, or nullptr when the queue is empty.
    void* Pop();

    std::size_t Capacity() const;
    std::size_t Head() const;
    std::size_t Tail() const;
    std::size_t Count() const;
    bool HasSpare() const;

private:
    void Grow(std::size_t Slots);

    mutable std::mutex lock_;
    std::unique_ptr<void*[]> slots_;
    // Present once the capacity reaches kCompactAt: the compaction moves the live slots there
    // instead of allocating.
    std::unique_ptr<void*[]> spare_;
    std::size_t capacity_ = 0;
    std::size_t head_ = 0;
    std::size_t tail_ = 0;
};

}  // namespace orders
