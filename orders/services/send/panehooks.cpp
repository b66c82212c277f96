/*
 * Keeps the replaceable routines through which order code reaches the query panes, the entrust
 * store and the modify window. Setters swap a routine under one mutex; callers copy it under that
 * mutex and run the copy after releasing it. With nothing installed, the pushes answer 1, store
 * and trace calls do nothing, and no window is created.
 */
#include "orders/services/send/panehooks.h"

#include <atomic>
#include <mutex>

namespace orders {

namespace {

// Installed once by the owning windows, read on the user-interface thread; the mutex keeps a
// late install from tearing a call in progress.
struct Hooks {
    std::mutex mutex;
    TEntrustDataProc entrustPanes;
    TInstrDataProc instrPanes;
    TEntrustDataProc store;
    std::function<void(const QString&)> storeTrace;
    std::atomic<bool> storeTraced{false};  // storeTrace is set: read without the mutex
    TModifyEntrustFactory modify;
};

// Built on first use, so a routine can be installed even during static initialisation elsewhere.
Hooks& H()
{
    static Hooks h;
    return h;
}

// Returning a copy frees the lock before the routine runs: it may call back into these functions
// without deadlock, and a replacement leaves the running copy intact.
template <typename T>
T Copy(const T& hook)
{
    std::lock_guard<std::mutex> g(H().mutex);
    return hook;
}

}  // namespace

int PushEntrustDataToQueryPanes(std::vector<RSubscribeData>& Records, int LastIndex, const QString& Kind)
{
    const TEntrustDataProc proc = Copy(H().entrustPanes);
    return proc ? proc(Records, LastIndex, Kind) : 1;
}

int PushInstrDataToQueryPanes(std::vector<RSubscribeInstrData>& Records, int LastIndex, const QString& Kind)
{
    const TInstrDataProc proc = Copy(H().instrPanes);
    return proc ? proc(Records, LastIndex, Kind) : 1;
}

void SetPushEntrustDataToQueryPanes(TEntrustDataProc Proc)
{
    std::lock_guard<std::mutex> g(H().mutex);
    H().entrustPanes = std::move(Proc);
}

void SetPushInstrDataToQueryPanes(TInstrDataProc Proc)
{
    std::lock_guard<std::mutex> g(H().mutex);
    H().instrPanes = std::move(Proc);
}

void TEntrustStoreHooks::SubscribeData(std::vector<RSubscribeData>& Records, int HighIndex, const QString& Kind)
{
    if (const TEntrustDataProc proc = Copy(H().store))
        proc(Records, HighIndex, Kind);
}

void TEntrustStoreHooks::SetSubscribeData(TEntrustDataProc Proc)
{
    std::lock_guard<std::mutex> g(H().mutex);
    H().store = std::move(Proc);
}

void EntrustStoreLogTrace(const QString& Text)
{
    if (const auto proc = Copy(H().storeTrace))
        proc(Text);
}

bool EntrustStoreLogTraced()
{
    // Relaxed order is enough, since EntrustStoreLogTrace tests the routine itself again under the
    // mutex.
    return H().storeTraced.load(std::memory_order_relaxed);
}

void SetEntrustStoreLogTrace(std::function<void(const QString&)> Proc)
{
    std::lock_guard<std::mutex> g(H().mutex);
    H().storeTrace = std::move(Proc);
    // Installing an empty function turns the flag off again.
    H().storeTraced = bool(H().storeTrace);
}

void SetModifyEntrustFactory(TModifyEntrustFactory Factory)
{
    std::lock_guard<std::mutex> g(H().mutex);
    H().modify = std::move(Factory);
}

std::unique_ptr<IModifyEntrustWindow> CreateModifyEntrust()
{
    const TModifyEntrustFactory f = Copy(H().modify);
    return f ? f() : nullptr;
}

}  // namespace orders
