/*
 * Keeps a growable array of untyped pointers and tells subclasses through Notify when a non-null
 * one enters or leaves. Add, Insert and Put announce arrivals; Delete takes the entry out with
 * Extract and then announces the loss, and Remove, Clear and a shrinking SetCount all go through
 * Delete. Extract, Exchange and SetCapacity send no notices. Bad indexes, counts and capacities
 * throw before the list is touched.
 */
#include "framework/data/query/kwlistunit.h"

#include "framework/data/common/kwerror.h"

#include <algorithm>
#include <cstring>

void KwListError(const char* format, int value)
{
    throw KwError(QString::fromLatin1(format).arg(value));
}

TKwList::~TKwList()
{
    // Subclasses clear in their own destructors, where their notices still reach them.
}

void* TKwList::Get(int index) const
{
    if (index < 0 || index >= count_)
        KwListError("List index out of bounds (%1)", index);
    return items_[index];
}

void TKwList::Put(int index, void* item)
{
    if (index < 0 || index >= count_)
        KwListError("List index out of bounds (%1)", index);
    void* old = items_[index];
    items_[index] = item;
    // Storing the same pointer again sends nothing; otherwise an owner that frees on lnDeleted
    // would free the record still held here.
    if (old != item) {
        if (item)
            Notify(item, TListNotification::lnAdded);
        if (old)
            Notify(old, TListNotification::lnDeleted);
    }
}

void TKwList::Grow()
{
    // From empty the capacity runs 4, 8, 12, 28, 44, 60, 76, 95.
    int delta;
    if (capacity_ > 64)
        delta = capacity_ / 4;
    else if (capacity_ > 8)
        delta = 16;
    else
        delta = 4;
    SetCapacity(capacity_ + delta);
}

int TKwList::Add(void* item)
{
    if (count_ == capacity_)
        Grow();
    items_[count_] = item;
    // Counted before Notify, so a handler already finds the item in the list.
    const int index = count_++;
    if (item)
        Notify(item, TListNotification::lnAdded);
    return index;
}

void TKwList::Insert(int index, void* item)
{
    // An index equal to count_ is allowed and appends.
    if (index < 0 || index > count_)
        KwListError("List index out of bounds (%1)", index);
    if (count_ == capacity_)
        Grow();
    if (index < count_)
        std::memmove(&items_[index + 1], &items_[index], sizeof(void*) * (count_ - index));
    items_[index] = item;
    ++count_;
    if (item)
        Notify(item, TListNotification::lnAdded);
}

void TKwList::Delete(int index)
{
    // The item has left the list before the notice, so a handler may free it.
    void* item = Extract(index);
    if (item)
        Notify(item, TListNotification::lnDeleted);
}

void* TKwList::Extract(int index)
{
    if (index < 0 || index >= count_)
        KwListError("List index out of bounds (%1)", index);
    void* item = items_[index];
    // With the count lowered first, count_ - index is the number of entries behind the gap:
    // removing index 1 of 5 moves 3.
    --count_;
    if (index < count_)
        std::memmove(&items_[index], &items_[index + 1], sizeof(void*) * (count_ - index));
    return item;
}

int TKwList::Remove(void* item)
{
    const int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

int TKwList::IndexOf(const void* item) const
{
    for (int i = 0; i < count_; ++i)
        if (items_[i] == item)
            return i;
    return -1;
}

void TKwList::Clear()
{
    // Last first, as the owners free their records.
    while (count_ > 0)
        Delete(count_ - 1);
    items_.reset();
    capacity_ = 0;
}

void TKwList::SetCapacity(int capacity)
{
    // Refusing less than count_ also rules out negative values, and entries are not dropped here
    // without their notices.
    if (capacity < count_ || capacity > kMaxListSize)
        KwListError("List capacity out of bounds (%1)", capacity);
    if (capacity == capacity_)
        return;
    std::unique_ptr<void*[]> items(capacity ? new void*[capacity] : nullptr);
    if (count_)
        std::memcpy(items.get(), items_.get(), sizeof(void*) * count_);
    items_ = std::move(items);
    capacity_ = capacity;
}

void TKwList::SetCount(int count)
{
    if (count < 0 || count > kMaxListSize)
        KwListError("List count out of bounds (%1)", count);
    if (count > capacity_)
        SetCapacity(count);
    if (count > count_) {
        // New slots are null and so send no notice.
        std::fill(items_.get() + count_, items_.get() + count, nullptr);
        count_ = count;
    } else {
        while (count_ > count)
            Delete(count_ - 1);
    }
}

void TKwList::Exchange(int a, int b)
{
    if (a < 0 || a >= count_)
        KwListError("List index out of bounds (%1)", a);
    if (b < 0 || b >= count_)
        KwListError("List index out of bounds (%1)", b);
    std::swap(items_[a], items_[b]);
}
