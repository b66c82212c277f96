#pragma once
// Growable list of references with notifications; the row store's lists derive from it.

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>

enum class TListNotification : uint8_t { lnAdded, lnExtracted, lnDeleted };

class TKwList {
public:
    TKwList() = default;
    TKwList(const TKwList&) = delete;
    TKwList& operator=(const TKwList&) = delete;
    virtual ~TKwList();

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    void* Get(int index) const;
    void Put(int index, void* item);
    void* operator[](int index) const { return Get(index); }
    // Unchecked access for loops that already know their bounds.
    void* const* List() const { return items_.get(); }
    void** List() { return items_.get(); }

    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    // Removes without the deletion notice, so the record is not freed.
    void* Extract(int index);
    int Remove(void* item);
    int IndexOf(const void* item) const;
    void Clear();
    void SetCapacity(int capacity);
    void SetCount(int count);
    void Exchange(int a, int b);

    // Quicksort; cmp(a, b) < 0 puts a first. Safe with any comparison, consistent or not.
    template <class Cmp>
    void Sort(Cmp&& cmp);

protected:
    virtual void Notify(void* item, TListNotification action) { }

private:
    void Grow();
    std::unique_ptr<void*[]> items_;
    int count_ = 0;
    int capacity_ = 0;
};

// Largest number of entries a list may hold (the platform's list limit).
constexpr int kMaxListSize = INT32_MAX / 16;

[[noreturn]] void KwListError(const char* format, int value);

// Quicksort over [0, count) that never leaves its bounds, even when cmp is not a strict weak
// order (the store's text weights and typed shortcuts are not always transitive).
template <class T, class Cmp>
void KwQuickSort(T* a, int count, Cmp& cmp)
{
    struct Range {
        int l, r;
    };
    Range stack[64];
    int top = 0;
    int l = 0;
    int r = count - 1;
    for (;;) {
        while (r - l > 12) {
            const int m = l + (r - l) / 2;
            // Median of three as pivot.
            if (cmp(a[m], a[l]) < 0)
                std::swap(a[m], a[l]);
            if (cmp(a[r], a[m]) < 0) {
                std::swap(a[r], a[m]);
                if (cmp(a[m], a[l]) < 0)
                    std::swap(a[m], a[l]);
            }
            const T pivot = a[m];
            int i = l;
            int j = r;
            do {
                while (i <= r && cmp(a[i], pivot) < 0)
                    ++i;
                while (j >= l && cmp(pivot, a[j]) < 0)
                    --j;
                if (i <= j) {
                    std::swap(a[i], a[j]);
                    ++i;
                    --j;
                }
            } while (i <= j);
            // Larger side onto the stack, smaller side now: the stack stays logarithmic.
            if (j - l < r - i) {
                if (i < r && top < 64)
                    stack[top++] = {i, r};
                else if (i < r)
                    KwQuickSort(a + i, r - i + 1, cmp);
                r = j;
            } else {
                if (l < j && top < 64)
                    stack[top++] = {l, j};
                else if (l < j)
                    KwQuickSort(a + l, j - l + 1, cmp);
                l = i;
            }
        }
        for (int k = l + 1; k <= r; ++k) {
            T x = a[k];
            int p = k;
            while (p > l && cmp(x, a[p - 1]) < 0) {
                a[p] = a[p - 1];
                --p;
            }
            a[p] = x;
        }
        if (top == 0)
            break;
        --top;
        l = stack[top].l;
        r = stack[top].r;
    }
}

template <class Cmp>
void TKwList::Sort(Cmp&& cmp)
{
    if (count_ > 1)
        KwQuickSort(items_.get(), count_, cmp);
}
