// A quote library for the binding's tests: it answers from replies the test hands it,
// counts what it gives back and logs every list call it gets.

#include "platform/quoteapi/quoteapi.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

// C linkage keeps the names unmangled and default visibility exports them, so they can be looked
// up by name in the built library.
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Guards the four variables below, which test and library calls may touch from different threads.
std::mutex mutex;
int freed = 0;
std::string calls;
std::string nextReply;
bool haveReply = false;

}  // namespace

PROBE_EXPORT void ProbeReset()
{
    std::lock_guard lock(mutex);
    freed = 0;
    calls.clear();
    // Clearing the flag is enough: Answer does not look at nextReply while it is false.
    haveReply = false;
}

PROBE_EXPORT int ProbeFreed()
{
    std::lock_guard lock(mutex);
    return freed;
}

// "name(group,count:entries);" per call.
PROBE_EXPORT int ProbeCalls(char* out, int size)
{
    std::lock_guard lock(mutex);
    // One byte is kept for the terminator, so size must be at least 1. With 10 characters logged
    // and a size of 5, 4 are copied and 4 is returned.
    const int n = static_cast<int>(std::min<size_t>(calls.size(), static_cast<size_t>(size - 1)));
    std::memcpy(out, calls.data(), static_cast<size_t>(n));
    out[n] = '\0';
    return n;
}

// The next query answers a copy of these bytes.
PROBE_EXPORT void ProbeSetReply(const char* bytes, int length)
{
    std::lock_guard lock(mutex);
    nextReply.assign(bytes, static_cast<size_t>(length));
    haveReply = true;
}

// A reply the probe allocates, as the library would.
PROBE_EXPORT void* ProbeMakeReply(const char* bytes, int length)
{
    // Eight extra bytes in front hold the length in their first four. The caller gets the address
    // after them, so FreeBuffer and GetBufferSize step back 8 and accept only pointers made here.
    auto* p = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 8));
    std::memcpy(p, &length, 4);
    std::memcpy(p + 8, bytes, static_cast<size_t>(length));
    return p + 8;
}

PROBE_EXPORT void FreeBuffer(void* reply)
{
    if (!reply)
        return;
    std::lock_guard lock(mutex);
    ++freed;
    std::free(static_cast<char*>(reply) - 8);
}

PROBE_EXPORT int32_t GetBufferSize(const void* reply)
{
    if (!reply)
        return -1;
    int32_t n;
    std::memcpy(&n, static_cast<const char*>(reply) - 8, 4);
    return n;
}

// Copies the bytes under the lock and allocates after it. The stored reply stays set, so each
// query until ProbeReset gets its own buffer to free.
static void* Answer()
{
    std::string bytes;
    {
        std::lock_guard lock(mutex);
        if (!haveReply)
            return nullptr;
        bytes = nextReply;
    }
    return ProbeMakeReply(bytes.data(), static_cast<int>(bytes.size()));
}

PROBE_EXPORT void* QueryRealTime(const char*, const char*, int32_t)
{
    return Answer();
}

PROBE_EXPORT void* QueryHisTrend(const char*, const char*, int32_t)
{
    return Answer();
}

static int32_t Log(const char* name, uint8_t group, const char* entries, int32_t count)
{
    std::lock_guard lock(mutex);
    calls += std::string(name) + "(" + std::to_string(group) + "," + std::to_string(count) + ":";
    // Entries are 7 characters each with no separator, so a count of 2 appends 14. One entry
    // "1600000" in group 0 logs as "Sub(0,1:1600000);".
    if (count > 0)
        calls.append(entries, static_cast<size_t>(count) * 7);
    calls += ");";
    return 0;
}

PROBE_EXPORT int32_t SubAutoPushMulti(uint8_t g, const char* e, int32_t n, IHqCallBack*)
{
    return Log("Sub", g, e, n);
}
PROBE_EXPORT int32_t SubAutoPushMultiEx(uint8_t g, const char* e, int32_t n, IHqCallBack*)
{
    return Log("SubEx", g, e, n);
}
PROBE_EXPORT int32_t UnSubAutoPushMulti(uint8_t g, const char* e, int32_t n, IHqCallBack*)
{
    return Log("Un", g, e, n);
}
PROBE_EXPORT int32_t UnSubAutoPushMultiEx(uint8_t g, const char* e, int32_t n, IHqCallBack*)
{
    return Log("UnEx", g, e, n);
}
