// A PKCS#11 module for the tests: forwards to softhsm2 and lets a test hide a token (as if
// the key were pulled), wait for slot events the blocking way, and inject C_SetPIN results.
#define CK_PTR *
#define CK_DECLARE_FUNCTION(returnType, name) returnType name
#define CK_DECLARE_FUNCTION_POINTER(returnType, name) returnType(*name)
#define CK_CALLBACK_FUNCTION(returnType, name) returnType(*name)
#include <p11-kit/pkcs11.h>

#include <dlfcn.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <vector>

#define SHIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Stays null until LoadTarget succeeds; the replacement functions use it unchecked because callers
// only reach them through the table handed out after that.
CK_FUNCTION_LIST_PTR g_target = nullptr;
CK_FUNCTION_LIST g_list;

// Guards the test state below and is never held during a call into the target, so a slow module
// call cannot stall the test's controls.
std::mutex g_mutex;
std::condition_variable g_wake;
std::set<CK_SLOT_ID> g_hidden;
std::deque<CK_SLOT_ID> g_events;
bool g_blocking = false;
bool g_finalized = false;
CK_RV g_setPinResult = CKR_OK;
int g_setPinCalls = 0;

// softhsm2 always offers one empty slot for a new token; a station shows only real keys.
bool Initialized(CK_SLOT_ID slot)
{
    CK_TOKEN_INFO info{};
    return g_target->C_GetTokenInfo(slot, &info) == CKR_OK && (info.flags & CKF_TOKEN_INITIALIZED);
}

// Takes g_mutex itself, so a caller must not already hold it: std::mutex is not recursive.
bool Visible(CK_SLOT_ID slot)
{
    std::lock_guard lock(g_mutex);
    return !g_hidden.count(slot);
}

CK_RV ShimGetSlotList(CK_BBOOL present, CK_SLOT_ID_PTR list, CK_ULONG_PTR count)
{
    CK_ULONG n = 0;
    CK_RV rv = g_target->C_GetSlotList(present, nullptr, &n);
    if (rv != CKR_OK)
        return rv;
    std::vector<CK_SLOT_ID> all(n);
    if (n && (rv = g_target->C_GetSlotList(present, all.data(), &n)) != CKR_OK)
        return rv;
    // The second call may report fewer slots than the first, so the tail is cut off.
    all.resize(n);
    std::vector<CK_SLOT_ID> shown;
    // A hidden slot drops out only when the caller asks for slots with a token; with present false
    // it stays listed, like a reader whose key was pulled.
    for (CK_SLOT_ID slot : all)
        if (Initialized(slot) && (!present || Visible(slot)))
            shown.push_back(slot);
    // The size is taken after filtering: one initialised and one empty slot in the target give a
    // count of 1, matching the later fetch.
    if (!list) {
        *count = shown.size();
        return CKR_OK;
    }
    // With two slots to show and room for one, the count becomes 2 and the list is left untouched.
    if (*count < shown.size()) {
        *count = shown.size();
        return CKR_BUFFER_TOO_SMALL;
    }
    std::copy(shown.begin(), shown.end(), list);
    *count = shown.size();
    return CKR_OK;
}

CK_RV ShimGetSlotInfo(CK_SLOT_ID slot, CK_SLOT_INFO_PTR info)
{
    const CK_RV rv = g_target->C_GetSlotInfo(slot, info);
    if (rv == CKR_OK && !Visible(slot))
        info->flags &= ~static_cast<CK_FLAGS>(CKF_TOKEN_PRESENT);
    return rv;
}

CK_RV ShimWaitForSlotEvent(CK_FLAGS flags, CK_SLOT_ID_PTR slot, CK_VOID_PTR reserved)
{
    std::unique_lock lock(g_mutex);
    // Outside blocking mode even a CKF_DONT_BLOCK call gets this answer, which pushes the caller
    // to polling.
    if (!g_blocking)
        return CKR_FUNCTION_NOT_SUPPORTED;
    if (flags & CKF_DONT_BLOCK) {
        if (g_events.empty())
            return CKR_NO_EVENT;
    } else {
        // The wait gives up the mutex while asleep, and the predicate catches an event queued
        // beforehand as well as spurious wakeups.
        g_wake.wait(lock, [] { return g_finalized || !g_events.empty(); });
    }
    // Checked before the queue is read, so finalising wins over events still waiting.
    if (g_finalized)
        return CKR_CRYPTOKI_NOT_INITIALIZED;
    *slot = g_events.front();
    g_events.pop_front();
    return CKR_OK;
}

CK_RV ShimInitialize(CK_VOID_PTR args)
{
    {
        std::lock_guard lock(g_mutex);
        g_finalized = false;
        g_events.clear();
    }
    return g_target->C_Initialize(args);
}

CK_RV ShimFinalize(CK_VOID_PTR reserved)
{
    {
        // The flag is set and waiters are woken before the target finalises, so a blocked wait
        // ends with an error instead of sleeping on.
        std::lock_guard lock(g_mutex);
        g_finalized = true;
    }
    g_wake.notify_all();
    return g_target->C_Finalize(reserved);
}

CK_RV ShimSetPIN(CK_SESSION_HANDLE session, CK_UTF8CHAR_PTR oldPin, CK_ULONG oldLen, CK_UTF8CHAR_PTR newPin, CK_ULONG newLen)
{
    CK_RV injected;
    {
        std::lock_guard lock(g_mutex);
        // Counts each attempt, including those answered with an injected result that never reach
        // the target and leave its PIN unchanged.
        ++g_setPinCalls;
        injected = g_setPinResult;
    }
    if (injected != CKR_OK)
        return injected;
    return g_target->C_SetPIN(session, oldPin, oldLen, newPin, newLen);
}

bool LoadTarget()
{
    if (g_target)
        return true;
    const char* path = std::getenv("TOKEN_SHIM_TARGET");
    void* lib = ::dlopen(path && *path ? path : "/usr/lib/softhsm/libsofthsm2.so", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return false;
    // Looked up through the library's own handle, so it finds the target's function and not the
    // export of the same name here.
    auto get = reinterpret_cast<CK_C_GetFunctionList>(::dlsym(lib, "C_GetFunctionList"));
    if (!get || get(&g_target) != CKR_OK)
        return false;
    // Copy first, then override: functions not replaced go straight to the target, and its own
    // table stays intact for calls through g_target.
    g_list = *g_target;
    g_list.C_Initialize = ShimInitialize;
    g_list.C_Finalize = ShimFinalize;
    g_list.C_GetSlotList = ShimGetSlotList;
    g_list.C_GetSlotInfo = ShimGetSlotInfo;
    g_list.C_WaitForSlotEvent = ShimWaitForSlotEvent;
    g_list.C_SetPIN = ShimSetPIN;
    return true;
}

}  // namespace

SHIM_EXPORT CK_RV C_GetFunctionList(CK_FUNCTION_LIST_PTR_PTR list)
{
    if (!list)
        return CKR_ARGUMENTS_BAD;
    if (!LoadTarget())
        return CKR_GENERAL_ERROR;
    *list = &g_list;
    return CKR_OK;
}

// Pulls (hidden = true) or plugs a key back; a blocking waiter hears of it.
SHIM_EXPORT void ShimSetHidden(CK_SLOT_ID slot, bool hidden)
{
    {
        std::lock_guard lock(g_mutex);
        if (hidden)
            g_hidden.insert(slot);
        else
            g_hidden.erase(slot);
        // Hiding slot 3 and plugging it back queues 3 twice; outside blocking mode nothing is
        // queued.
        if (g_blocking)
            g_events.push_back(slot);
    }
    g_wake.notify_all();
}

SHIM_EXPORT void ShimSetBlocking(bool blocking)
{
    std::lock_guard lock(g_mutex);
    g_blocking = blocking;
    g_events.clear();
}

SHIM_EXPORT void ShimSetPinResult(CK_RV rv)
{
    std::lock_guard lock(g_mutex);
    g_setPinResult = rv;
}

SHIM_EXPORT int ShimSetPinCalls()
{
    std::lock_guard lock(g_mutex);
    return g_setPinCalls;
}

// The slots of the real keys, in the module's order.
SHIM_EXPORT int ShimSlots(CK_SLOT_ID* out, int capacity)
{
    // Asks the target directly, so hidden keys are included; gives -1 before the target is loaded
    // or when listing fails.
    CK_ULONG n = 0;
    if (!g_target || g_target->C_GetSlotList(CK_TRUE, nullptr, &n) != CKR_OK)
        return -1;
    std::vector<CK_SLOT_ID> all(n);
    if (n && g_target->C_GetSlotList(CK_TRUE, all.data(), &n) != CKR_OK)
        return -1;
    int found = 0;
    for (CK_ULONG i = 0; i < n && found < capacity; ++i)
        if (Initialized(all[i]))
            out[found++] = all[i];
    return found;
}

SHIM_EXPORT void ShimReset()
{
    // Leaves the loaded target and the finalized flag alone; only C_Initialize clears that flag.
    std::lock_guard lock(g_mutex);
    g_hidden.clear();
    g_events.clear();
    g_blocking = false;
    g_setPinResult = CKR_OK;
    g_setPinCalls = 0;
}
