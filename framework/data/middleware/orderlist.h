#pragma once
// Sorted maps with binary search over 64-bit and text keys, and a locked FIFO queue.
//
// Items are untyped pointers. Owned items are released, when replaced, deleted or cleared, by
// the release procedure when set, else the release method, else std::free (no destructor
// runs: without a hook, owned items must be plain blocks from std::malloc).
// Node pointers handed out stay valid until the list is next changed.

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

using TReleaseItemProc = void (*)(void* item);
using TReleaseItemMethod = std::function<void(void* item)>;

struct TOrderListNode {
    qint64 Key;
    void* Item;
};

struct TStrOrderListNode {
    QString Key;
    void* Item;
};

namespace order_list_detail {
// Release hooks and ownership shared by both lists.
class Owner {
public:
    bool OwnsItems = true;
    TReleaseItemProc ReleaseProc = nullptr;
    TReleaseItemMethod ReleaseMethod;

protected:
    void release(void* item) const;
};
}  // namespace order_list_detail

// Not locked: callers that share one between threads guard it themselves.
class TOrderList : public order_list_detail::Owner {
public:
    TOrderList() = default;
    ~TOrderList() { Clear(); }
    TOrderList(const TOrderList&) = delete;
    TOrderList& operator=(const TOrderList&) = delete;

    // True and the node of the key; otherwise false and the neighbouring node at which the key
    // would go (nil for an empty list).
    bool Find(qint64 key, TOrderListNode*& node);
    // An existing key keeps its item unless replace is asked for (then the old one is released).
    bool Add(qint64 key, void* item, bool replace = false);
    // Releases every item and node, last to first; the number of nodes there were.
    int Clear();

private:
    std::vector<TOrderListNode> nodes_;
};

// Keys compare as their GBK bytes, exactly and case-sensitive.
class TStrOrderList : public order_list_detail::Owner {
public:
    TStrOrderList() = default;
    ~TStrOrderList() { Clear(); }
    TStrOrderList(const TStrOrderList&) = delete;
    TStrOrderList& operator=(const TStrOrderList&) = delete;

    int GetCount() const { return int(nodes_.size()); }
    TStrOrderListNode* GetItem(int index) { return &nodes_[std::size_t(index)].node; }
    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }
    bool Find(const QString& key, TStrOrderListNode*& node);
    bool Add(const QString& key, void* item, bool replace = false);
    bool Delete(const QString& key);
    int Clear();

private:
    struct Entry {
        QByteArray bytes;
        TStrOrderListNode node;
    };
    // Position of the first entry not below the key, and whether it equals the key.
    std::size_t lowerBound(const QByteArray& bytes, bool& found) const;

    std::vector<Entry> nodes_;
    std::recursive_mutex mutex_;
};

// Safe for one or more producers and one consumer.
class TMyQueue {
public:
    void Push(void* item);
    // The oldest item, or nil when the queue is empty.
    void* Pop();

private:
    std::mutex mutex_;
    std::deque<void*> items_;
};
