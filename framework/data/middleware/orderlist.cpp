/*
 * Keeps both lists as sorted vectors: lookups use binary search, and inserting or erasing shifts
 * the entries behind. Text keys are encoded once on insertion and compared as bytes. Items leave
 * through one release routine that honours ownership. The list methods take no lock themselves, so
 * users of a shared TStrOrderList bracket calls with Lock and Unlock, whereas the queue locks
 * inside each call.
 */
#include "framework/data/middleware/orderlist.h"

#include "framework/data/common/gbktext.h"

#include <algorithm>
#include <cstdlib>

// Does nothing for null items or when the list does not own them. Exactly one hook runs, the plain
// procedure taking precedence over the method.
void order_list_detail::Owner::release(void* item) const
{
    if (!OwnsItems || !item)
        return;
    if (ReleaseProc)
        ReleaseProc(item);
    else if (ReleaseMethod)
        ReleaseMethod(item);
    else
        std::free(item);
}

bool TOrderList::Find(qint64 key, TOrderListNode*& node)
{
    const auto it = std::lower_bound(nodes_.begin(), nodes_.end(), key,
                                     [](const TOrderListNode& n, qint64 k) { return n.Key < k; });
    if (it != nodes_.end() && it->Key == key) {
        node = &*it;
        return true;
    }
    // On a miss the node is the next smaller key, or the first when none is smaller. With keys 10,
    // 20 and 30, looking for 25 gives 20 and looking for 5 gives 10.
    if (nodes_.empty())
        node = nullptr;
    else
        node = it == nodes_.begin() ? &nodes_.front() : &*(it - 1);
    return false;
}

bool TOrderList::Add(qint64 key, void* item, bool replace)
{
    const auto it = std::lower_bound(nodes_.begin(), nodes_.end(), key,
                                     [](const TOrderListNode& n, qint64 k) { return n.Key < k; });
    if (it != nodes_.end() && it->Key == key) {
        // A refused item is not released; it remains the caller's.
        if (!replace)
            return false;
        // Storing the same pointer again must not release it, or the list would keep a dangling
        // item.
        if (it->Item != item)
            release(it->Item);
        it->Item = item;
        return true;
    }
    nodes_.insert(it, TOrderListNode{key, item});
    return true;
}

int TOrderList::Clear()
{
    const int count = int(nodes_.size());
    while (!nodes_.empty()) {
        void* item = nodes_.back().Item;
        // The node goes before its item is released, so a release hook never finds the freed
        // pointer in the list.
        nodes_.pop_back();
        release(item);
    }
    return count;
}

std::size_t TStrOrderList::lowerBound(const QByteArray& bytes, bool& found) const
{
    const auto it = std::lower_bound(nodes_.begin(), nodes_.end(), bytes,
                                     [](const Entry& e, const QByteArray& k) { return e.bytes < k; });
    found = it != nodes_.end() && it->bytes == bytes;
    return std::size_t(it - nodes_.begin());
}

bool TStrOrderList::Find(const QString& key, TStrOrderListNode*& node)
{
    bool found = false;
    const std::size_t at = lowerBound(GbkEncode(key), found);
    if (found)
        node = &nodes_[at].node;
    else if (nodes_.empty())
        node = nullptr;
    else
        node = &nodes_[at == 0 ? 0 : at - 1].node;
    return found;
}

bool TStrOrderList::Add(const QString& key, void* item, bool replace)
{
    QByteArray bytes = GbkEncode(key);
    bool found = false;
    const std::size_t at = lowerBound(bytes, found);
    if (found) {
        if (!replace)
            return false;
        Entry& e = nodes_[at];
        if (e.node.Item != item)
            release(e.node.Item);
        // Only the item changes; the entry keeps its first key text.
        e.node.Item = item;
        return true;
    }
    nodes_.insert(nodes_.begin() + std::ptrdiff_t(at), Entry{std::move(bytes), TStrOrderListNode{key, item}});
    return true;
}

bool TStrOrderList::Delete(const QString& key)
{
    bool found = false;
    const std::size_t at = lowerBound(GbkEncode(key), found);
    if (!found)
        return false;
    void* item = nodes_[at].node.Item;
    nodes_.erase(nodes_.begin() + std::ptrdiff_t(at));
    release(item);
    return true;
}

int TStrOrderList::Clear()
{
    const int count = int(nodes_.size());
    while (!nodes_.empty()) {
        void* item = nodes_.back().node.Item;
        nodes_.pop_back();
        release(item);
    }
    return count;
}

void TMyQueue::Push(void* item)
{
    std::lock_guard lock(mutex_);
    items_.push_back(item);
}

void* TMyQueue::Pop()
{
    std::lock_guard lock(mutex_);
    // Null also means empty, so a pushed null could not be told from an empty queue.
    if (items_.empty())
        return nullptr;
    void* item = items_.front();
    items_.pop_front();
    return item;
}
