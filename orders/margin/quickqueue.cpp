/*
 * Keeps the queued pointers in one zeroed array, with a head index for the next item to take and a
 * tail index for the next free slot. Push writes at the tail and grows the array as soon as it is
 * full, so the next Push finds a free slot. Pop reads at the head and, once 2048 slots are taken,
 * copies the rest into a second array and swaps the two. Push, Pop and the getters hold the lock;
 * Grow takes none and relies on its caller.
 */
#include "orders/margin/quickqueue.h"

#include <algorithm>
#include <cstring>

namespace orders {

namespace {

constexpr std::size_t kPage = 4096;

std::unique_ptr<void* []> ZeroSlots(std::size_t Slots) { return std::unique_ptr<void*[]>(new void*[Slots]()); }

}  // namespace

TQuickQueue::TQuickQueue(std::size_t Capacity)
{
    Grow(std::max(Capacity, kGrowSlots));
}

void TQuickQueue::Grow(std::size_t Slots)
{
    if (Slots <= capacity_)
        return;
    spare_.reset();
    // Whole pages of slots.
    const std::size_t bytes = (Slots * sizeof(void*) + kPage - 1) / kPage * kPage;
    // With 8-byte pointers, 1025 slots need 8200 bytes, which round up to 12288 and give 1536
    // slots.
    const std::size_t slots = bytes / sizeof(void*);
    std::unique_ptr<void*[]> grown = ZeroSlots(slots);
    if (capacity_ > 0)
        std::memcpy(grown.get(), slots_.get(), capacity_ * sizeof(void*));
    slots_ = std::move(grown);
    capacity_ = slots;
    if (capacity_ >= kCompactAt)
        spare_ = ZeroSlots(capacity_);
}

int TQuickQueue::Push(void* Item)
{
    std::lock_guard<std::mutex> guard(lock_);
    slots_[tail_++] = Item;
    if (tail_ >= capacity_)
        Grow(capacity_ + kGrowSlots);
    return 0;
}

void* TQuickQueue::Pop()
{
    std::lock_guard<std::mutex> guard(lock_);
    if (head_ == tail_)
        return nullptr;
    void* item = slots_[head_++];
    if (head_ >= kCompactAt) {
        // The spare exists: the capacity is past kCompactAt whenever the head can reach it.
        std::fill_n(spare_.get(), capacity_, nullptr);
        std::memcpy(spare_.get(), slots_.get() + kCompactAt, (capacity_ - kCompactAt) * sizeof(void*));
        std::swap(slots_, spare_);
        head_ = 0;
        // Head 2048 and tail 2050 become 0 and 2, so the count is unchanged.
        tail_ -= kCompactAt;
    }
    return item;
}

std::size_t TQuickQueue::Capacity() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return capacity_;
}

std::size_t TQuickQueue::Head() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return head_;
}

std::size_t TQuickQueue::Tail() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return tail_;
}

std::size_t TQuickQueue::Count() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return tail_ - head_;
}

bool TQuickQueue::HasSpare() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return spare_ != nullptr;
}

}  // namespace orders
