/*
 * Carries calls from Qt code into memstore.dll: each function looks up an export by name, casts it
 * to the signature it expects, and passes strings as UTF-16 pointers or receives them in a buffer.
 * Functions that change the cache hold a TChangeMark around the call, so MemStoreChanges moves and
 * texts built from older records can be dropped. Failures to load or find the library's functions
 * surface as KwError, except in GetRightLimitSQL.
 */
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/memstorefunds.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/kwerror.h"

#include <array>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {
// The pointer is borrowed from the string's own buffer, so it is good only while that string lives
// unchanged; the calls here pass it on and do not keep it.
const char16_t* U16(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.utf16());
}

std::atomic<quint64> gChanges{0};
// Counted before and after the write: a text made while it runs is not kept past it.
struct TChangeMark {
    // One write moves the counter by two, for example from 4 to 5 during the call and to 6 after
    // it. The destructor also runs when the call throws, so a failed write still outdates kept
    // texts.
    TChangeMark() { ++gChanges; }
    ~TChangeMark() { ++gChanges; }
};
}  // namespace

quint64 MemStoreChanges()
{
    return gChanges.load(std::memory_order_relaxed);
}

void* MemStoreLibrary()
{
    static std::mutex lock;
    static void* handle = nullptr;  // never released
    // Threads that arrive together wait for one load. A failed load leaves the handle null, so the
    // next call tries again.
    std::lock_guard guard(lock);
    if (!handle) {
        QString error;
        handle = OpenSharedLibrary(QStringLiteral("memstore.dll"), &error);
        if (!handle)
            throw KwError(QStringLiteral("[memstore.dll]") + error);
    }
    return handle;
}

void* FindMemStoreExport(const char* name)
{
    // The library is never released: record lookups ask for their tables many times a record.
    void* fn = FindKeptExport(MemStoreLibrary(), name);
    if (!fn)
        throw KwError(QStringLiteral("[本地缓存]加载") + QString::fromLatin1(name) + QStringLiteral("函数失败!"));
    return fn;
}

void RefreshMemStore(const QString& Tables)
{
    const TChangeMark changing;
    const auto fn = reinterpret_cast<void (*)(const char16_t*)>(FindMemStoreExport("RefreshMemStore"));
    try {
        fn(U16(Tables));
    } catch (const std::exception& e) {
        throw KwError(QString::fromUtf8(e.what()));
    }
}

namespace {
// Fn must match the export exactly, since the cast is not checked by the compiler or the loader.
// The lookup stands outside the try, so its KwError arrives unchanged, while a std::exception from
// the export itself is turned into one.
template <typename Fn, typename... A>
auto CallMemStore(const char* name, A... args)
{
    const auto fn = reinterpret_cast<Fn>(FindMemStoreExport(name));
    try {
        return fn(args...);
    } catch (const std::exception& e) {
        throw KwError(QString::fromUtf8(e.what()));
    }
}
}  // namespace

bool MemStoreSetStopFlag(const QString& ReportCode, const QString& Market, const QString& Flag)
{
    const TChangeMark changing;
    return CallMemStore<int (*)(const char16_t*, const char16_t*, const char16_t*)>("SetStockStopFlag", U16(ReportCode),
                                                                                    U16(Market), U16(Flag)) != 0;
}

bool MemStoreSetPriceLimits(const QString& ReportCode, const QString& Market, double Upper, double Lower)
{
    const TChangeMark changing;
    return CallMemStore<int (*)(const char16_t*, const char16_t*, double, double)>("SetStockPriceLimits", U16(ReportCode),
                                                                                   U16(Market), Upper, Lower) != 0;
}

QString MemStoreOperatorAssets(const QString& Kind, const QString& Right)
{
    using Fn = int (*)(const char16_t*, const char16_t*, char16_t*, int);
    std::vector<char16_t> buffer(4096);
    for (;;) {
        const int n = CallMemStore<Fn>("GetOperatorAssetList", U16(Kind), U16(Right), buffer.data(), int(buffer.size()));
        // The export returns the length it needs, and a full buffer counts as too small. With 5000
        // characters the first call has room for 4096, the buffer grows to 5001 and the second
        // call succeeds. A negative result gives an empty text.
        if (n < int(buffer.size()))
            return QString::fromUtf16(buffer.data(), qMax(0, n));
        buffer.resize(size_t(n) + 1);
    }
}

QString MemStoreFundDmaMode(int FundId)
{
    std::array<char16_t, 64> buffer{};
    const int n = CallMemStore<int (*)(int, char16_t*, int)>("GetFundDmaMode", FundId, buffer.data(), int(buffer.size()));
    // Unlike the list above there is no second call: the length is held between 0 and 63, so a
    // longer text is cut.
    return QString::fromUtf16(buffer.data(), qBound(0, n, int(buffer.size()) - 1));
}

void MemStoreAddRealdeal(const RRealdeal& Deal)
{
    const TChangeMark changing;
    CallMemStore<void (*)(const RRealdeal*)>("AddRealdeal", &Deal);
}

void MemStoreInitAllMemoryDataByThread()
{
    const TChangeMark changing;
    CallMemStore<void (*)()>("InitAllMemoryDataByThread");
}
int MemStoreGetMemInitCnt()
{
    return CallMemStore<int (*)()>("GetMemInitCnt");
}
int MemStoreGetMemInitPosition()
{
    return CallMemStore<int (*)()>("GetMemInitPosition");
}
void MemStoreFreeAllMemoryData()
{
    const TChangeMark changing;
    CallMemStore<void (*)()>("FreeAllMemoryData");
}
void MemStoreRefreshAllMemStore(const QString& ClassName)
{
    const TChangeMark changing;
    CallMemStore<void (*)(const char16_t*)>("RefreshAllMemStore", reinterpret_cast<const char16_t*>(ClassName.utf16()));
}

QDateTime MemStoreSystemDateTime()
{
    const auto fn = reinterpret_cast<long long (*)()>(FindMemStoreExport("GetSystemDateTime"));
    // The milliseconds are counted from the 1970 epoch, and the QDateTime shows them in local
    // time.
    return QDateTime::fromMSecsSinceEpoch(fn());
}

void GetRightLimitSQL(QString& Condition, const QString& Column, const QString& Kind1, const QString& Kind2,
                      const QString& More)
{
    // Set before the lookup, so that a library or export that cannot be found leaves the caller
    // with "0" as its condition instead of an exception.
    Condition = QStringLiteral("0");
    void* raw = nullptr;
    try {
        raw = FindMemStoreExport("GetRightLimitSQL");
    } catch (const KwError&) {
        return;
    }
    const auto fn =
        reinterpret_cast<void (*)(char16_t*, int, const char16_t*, const char16_t*, const char16_t*, const char16_t*)>(raw);
    std::array<char16_t, 4096> buffer{};
    fn(buffer.data(), int(buffer.size()), U16(Column), U16(Kind1), U16(Kind2), U16(More));
    Condition = QString::fromUtf16(buffer.data());
}
