/*
 * Checks two ordered lists, keyed by 64-bit integers and by strings, and a queue shared between
 * threads. Find also reports a node when the key is absent, and the tests fix which neighbour that
 * is. Much of the rest concerns ownership: an owned item is handed to a release hook when it is
 * replaced, deleted or cleared, and goes to the allocator if there is no hook. The items are
 * mostly numbers dressed up as pointers, so those lists either have a hook or give up ownership.
 */
#include "framework/data/middleware/orderlist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The result serves as a label to compare and is never dereferenced. Giving one to an owning list
// without hooks would pass it to the allocator.
void* tag(std::intptr_t v)
{
    return reinterpret_cast<void*>(v);
}

struct Released {
    std::vector<void*> items;
};

TEST(OrderList, KeysStayInSignedOrder)
{
    TOrderList list;
    list.OwnsItems = false;
    // 4294967295 has the same low 32 bits as -1, so a comparison cut to 32 bits would confuse the
    // two. The item for -1 is tagged 99 to keep them apart.
    for (qint64 k : std::initializer_list<qint64>{5, 1, 3, -1, qint64(1) << 32, 4294967295LL})
        ASSERT_TRUE(list.Add(k, tag(k == -1 ? 99 : k)));
    // For an absent key the node is the nearest one below, so 4 gives 3. When nothing lies below,
    // as with -5, it is the first node.
    const struct {
        qint64 key;
        bool found;
        qint64 node;  // key of the node found, or of the neighbour
    } cases[] = {
        {1, true, 1},
        {3, true, 3},
        {5, true, 5},
        {2, false, 1},
        {4, false, 3},
        {0, false, -1},
        {-5, false, -1},
        {-1, true, -1},
        {6, false, 5},
        {qint64(1) << 32, true, qint64(1) << 32},
        {qint64(4294967296LL) - 2, false, 5},  // 4294967294 sits between 5 and 4294967295
        {qint64(1) << 40, false, qint64(1) << 32},
    };
    for (const auto& c : cases) {
        TOrderListNode* node = nullptr;
        EXPECT_EQ(list.Find(c.key, node), c.found) << c.key;
        ASSERT_NE(node, nullptr) << c.key;
        EXPECT_EQ(node->Key, c.node) << c.key;
    }
    TOrderListNode* node = nullptr;
    ASSERT_TRUE(list.Find(4294967295LL, node));
    EXPECT_EQ(node->Item, tag(4294967295LL));
}

TEST(OrderList, AddWithoutReplaceKeepsTheFirstItem)
{
    // Declared before the list and so destroyed after it, which keeps the hook's target alive as
    // long as the list.
    Released released;
    TOrderList list;
    list.ReleaseMethod = [&](void* p) { released.items.push_back(p); };
    EXPECT_TRUE(list.Add(3, tag(1)));
    EXPECT_FALSE(list.Add(3, tag(2)));
    TOrderListNode* node = nullptr;
    ASSERT_TRUE(list.Find(3, node));
    EXPECT_EQ(node->Item, tag(1));
    EXPECT_TRUE(released.items.empty()) << "the refused item stays the caller's";
    // With replacement asked for, the old item is released at once and the new one belongs to the
    // list.
    EXPECT_TRUE(list.Add(3, tag(2), true));
    ASSERT_TRUE(list.Find(3, node));
    EXPECT_EQ(node->Item, tag(2));
    EXPECT_EQ(released.items, std::vector<void*>{tag(1)});
}

TEST(OrderList, ClearReleasesLastToFirstByTheHooks)
{
    std::vector<void*> byProc;
    static std::vector<void*>* sink;
    // The ReleaseProc lambda captures nothing, so it reaches the local vector through this static
    // pointer, which has to be set before the list releases anything.
    sink = &byProc;
    TOrderList list;
    list.ReleaseProc = [](void* p) { sink->push_back(p); };
    list.ReleaseMethod = [](void*) { FAIL() << "the procedure goes first"; };
    EXPECT_EQ(list.Clear(), 0);
    auto* node = static_cast<TOrderListNode*>(tag(8));  // must come back nil
    EXPECT_FALSE(list.Find(7, node));
    EXPECT_EQ(node, nullptr);
    // Added out of order, so the release order 3, 2, 1 below is seen to follow the keys backwards
    // and not the order of adding.
    for (int k : {2, 1, 3})
        list.Add(k, tag(k));
    EXPECT_EQ(list.Clear(), 3);
    EXPECT_EQ(byProc, (std::vector<void*>{tag(3), tag(2), tag(1)}));

    // Without hooks owned items are plain blocks given back to the allocator (ASan checks it).
    TOrderList plain;
    plain.Add(1, std::malloc(16));
    // Replacing frees the first block, which leaves one item for Clear to count.
    plain.Add(1, std::malloc(16), true);
    EXPECT_EQ(plain.Clear(), 1);

    TOrderList unowned;
    unowned.OwnsItems = false;
    unowned.ReleaseProc = [](void*) { FAIL() << "not owned"; };
    unowned.Add(1, tag(1));
    // Neither this replacement nor the list's destruction at the end of the test may call the
    // hook.
    unowned.Add(1, tag(2), true);
}

TEST(StrOrderList, ExactByteOrderOfTheGbkKeys)
{
    TStrOrderList list;
    list.OwnsItems = false;
    for (const char* k : {"b", "a", "A", "中", "a1", "", "Z"})
        ASSERT_TRUE(list.Add(u(k), tag(1)));
    std::vector<QString> keys;
    for (int i = 0; i < list.GetCount(); ++i)
        keys.push_back(list.GetItem(i)->Key);
    // Capitals come before small letters because 'Z' is 0x5A and 'a' is 0x61, and the Chinese key
    // comes last because its GBK bytes lie above ASCII. A key that is the beginning of another
    // sorts first, as a does before a1.
    EXPECT_EQ(keys, (std::vector<QString>{"", "A", "Z", "a", "a1", "b", u("中")}));
    EXPECT_FALSE(list.Add("a", tag(2)));
    TStrOrderListNode* node = nullptr;
    EXPECT_TRUE(list.Find("A", node));
    EXPECT_EQ(node->Key, "A");
    EXPECT_FALSE(list.Find("B", node));
    EXPECT_EQ(node->Key, "A") << "the neighbour below";
    EXPECT_FALSE(list.Find(u("中文"), node));
    EXPECT_EQ(node->Key, u("中"));
}

TEST(StrOrderList, DeleteAndClear)
{
    Released released;
    TStrOrderList list;
    list.ReleaseMethod = [&](void* p) { released.items.push_back(p); };
    list.Add("600000-1", tag(1));
    list.Add("000001-2", tag(2));
    list.Lock();
    // Delete runs while this same thread holds the list's lock, so it must not wait for that lock.
    EXPECT_TRUE(list.Delete("600000-1"));
    EXPECT_FALSE(list.Delete("600000-1"));
    list.Unlock();
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(released.items, std::vector<void*>{tag(1)});
    EXPECT_EQ(list.Clear(), 1);
    // A second Clear finds nothing, so no item is released twice.
    EXPECT_EQ(list.Clear(), 0);
    EXPECT_EQ(released.items, (std::vector<void*>{tag(1), tag(2)}));
}

TEST(MyQueue, FirstInFirstOutAcrossThreads)
{
    TMyQueue queue;
    EXPECT_EQ(queue.Pop(), nullptr);
    constexpr int perProducer = 2000;
    std::vector<std::thread> producers;
    for (int p = 0; p < 3; ++p)
        producers.emplace_back([&, p] {
            // Each item encodes producer and sequence number: producer 2's fifth item is 200005.
            // Counting from 1 keeps the value from being zero, which would look like the null that
            // Pop returns for an empty queue.
            for (int i = 1; i <= perProducer; ++i)
                queue.Push(tag(p * 100000 + i));
        });
    // One consumer: every item once, and each producer's items in their order.
    int last[3] = {0, 0, 0};
    int seen = 0;
    while (seen < 3 * perProducer) {
        void* item = queue.Pop();
        // Null means empty for the moment, not finished, so the loop ends by the count of items
        // seen.
        if (!item) {
            std::this_thread::yield();
            continue;
        }
        const auto v = reinterpret_cast<std::intptr_t>(item);
        const int p = int(v / 100000), i = int(v % 100000);
        ASSERT_EQ(i, last[p] + 1);
        last[p] = i;
        ++seen;
    }
    for (auto& t : producers)
        t.join();
    EXPECT_EQ(queue.Pop(), nullptr);
}

}  // namespace
