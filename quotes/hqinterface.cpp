/*
 * Loads the quote library from the program folder at run time and forwards the Hq calls to its C
 * exports. A call names its export to Bind, which goes through Resolve: find the file, load or
 * reload it if needed, look the export up once and keep the pointer in the one shared Binding.
 * That state is read and changed only under its mutex, while the library call itself runs after
 * the lock is released. Calls that hand a reply back take the shorter way through ResolveForReply.
 * The list subscriptions and the price readers at the end are built on these forwarders.
 */
#include "quotes/hqinterface.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/progdir.h"
#include "quotes/hqpacket.h"

#include <QFile>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

QString LibraryPathIn(const QString& dir)
{
    return dir + QStringLiteral("/libquoteapi.so");
}

}  // namespace

QString HqLibraryPath()
{
    return LibraryPathIn(ProgramDir());
}

namespace {

// errno is copied first, because the string work that follows may overwrite it. Without a detail
// text, the system's text for that same number is used.
QString SystemErrorText(const char* detail)
{
    const int err = errno;
    return QString::number(err) + QLatin1Char(':') +
           (detail ? QString::fromLocal8Bit(detail) : QString::fromLocal8Bit(std::strerror(err)));
}

// The library as last bound. A call checks that the file in the program folder is still
// the one bound, and only looks an export up the first time; a missing file, a load or an
// export that fails is never kept, so the next call tries again.
struct Binding {
    std::mutex mutex;
    // Program folder at the time of binding; ResolveForReply compares this alone, so it needs no
    // stat.
    QString dir;
    QString path;
    // Device and inode tell a replaced file from the bound one even when its path is unchanged.
    dev_t device = 0;
    ino_t inode = 0;
    // Null means nothing is bound, and the next Resolve loads.
    void* handle = nullptr;
    bool borrowed = false;  // mapped by someone else: our reference keeps its exports valid
    // Pointers into the current handle, so they must be cleared whenever the handle changes.
    std::vector<std::pair<std::string, void*>> exports;
};

Binding& Bound()
{
    static Binding* binding = new Binding;  // outlives the receivers that free replies at exit
    return *binding;
}

void* Resolve(const char* name);

// The caller must hold the mutex of b. Null means not looked up yet, as failed lookups are not
// stored.
void* Known(Binding& b, const char* name)
{
    for (const auto& [export_, fn] : b.exports)
        if (export_ == name)
            return fn;
    return nullptr;
}

// A reply goes back to the library that handed it out: while a library of this folder is
// bound, giving a reply back (once per push) does not look at the file again.
void* ResolveForReply(const char* name)
{
    const QString dir = ProgramDir();
    Binding& b = Bound();
    {
        // The inner block ends the lock before the fallback to Resolve, which locks the same
        // non-recursive mutex and would otherwise deadlock.
        std::lock_guard lock(b.mutex);
        if (b.handle && b.dir == dir)
            if (void* fn = Known(b, name))
                return fn;
    }
    return Resolve(name);
}

// Returns the export's address or throws EHqException, never null. The order matters: check the
// file, drop an outdated binding, load if nothing is bound, then look the name up.
void* Resolve(const char* name)
{
    const QString dir = ProgramDir();
    const QString path = LibraryPathIn(dir);
    const QByteArray file = QFile::encodeName(path);
    struct stat st { };
    // Runs even when a library is already bound, so removing the file makes these calls fail
    // although the old module is still mapped.
    if (::stat(file.constData(), &st) != 0)
        throw EHqException(path + QStringLiteral("文件不存在！"));
    Binding& b = Bound();
    std::lock_guard lock(b.mutex);
    // Any difference in path, device or inode drops the binding. Should the load below then fail,
    // handle stays null and the next call starts afresh.
    if (b.handle && (b.path != path || b.device != st.st_dev || b.inode != st.st_ino)) {
        // A module the binding loaded itself stays loaded, as its threads may still run.
        if (b.borrowed)
            ::dlclose(b.handle);
        b.handle = nullptr;
        b.exports.clear();
    }
    if (!b.handle) {
        dlerror();
        // RTLD_NOLOAD maps nothing: it yields a handle, with one more reference, only if the
        // process already has this library loaded. That reference is the one dlclose gives back on
        // a rebind.
        void* handle = ::dlopen(file.constData(), RTLD_NOW | RTLD_NOLOAD);
        const bool mapped = handle != nullptr;
        if (!handle) {
            QString error;
            handle = OpenSharedLibraryPath(path, &error);
            if (!handle)
                throw EHqException(QStringLiteral("加载") + path + QStringLiteral("失败!") + QStringLiteral("0:") + error);
        }
        // The binding is filled in only after a successful load, so a throw above leaves no
        // half-written state behind.
        b.handle = handle;
        b.borrowed = mapped;
        b.dir = dir;
        b.path = path;
        b.device = st.st_dev;
        b.inode = st.st_ino;
    }
    if (void* fn = Known(b, name))
        return fn;
    // Clears any older error, so that the text fetched after a failed dlsym belongs to this
    // lookup.
    dlerror();
    void* fn = ::dlsym(b.handle, name);
    if (!fn) {
        const char* text = dlerror();
        throw EHqException(QStringLiteral("从") + path + QStringLiteral("中加载") + QLatin1String(name) +
                           QStringLiteral("失败！") + SystemErrorText(text));
    }
    b.exports.emplace_back(name, fn);
    return fn;
}

// The cast is unchecked: Fn must match the signature of the export called name, or the call is
// undefined behaviour.
template <typename Fn>
Fn Bind(const char* name)
{
    return reinterpret_cast<Fn>(Resolve(name));
}

template <typename Fn>
Fn BindForReply(const char* name)
{
    return reinterpret_cast<Fn>(ResolveForReply(name));
}

// Characters outside Latin-1 are lost here. Callers use constData() of the returned temporary,
// which lives until the end of the full call expression, so the pointer holds for the library call
// but not beyond it.
QByteArray Text(const QString& s)
{
    return s.toLatin1();
}

// Copies the 7-byte entries into one packed buffer per market group, keeping their order, then
// makes one library call per group. Entry 2, for example, is read from byte 14; if it is the first
// of its group, it lands at byte 0 of that group's buffer.
void ListCall(const char* entries, int count, IHqCallBack* callback, const char* group0, const char* others)
{
    if (count < 0)
        count = 0;
    // One buffer per group, freed on every way out.
    std::vector<char> groups[3];
    int counts[3] = {0, 0, 0};
    // Each buffer has room for the whole list, since all entries may fall into one group: 3
    // entries give 21 bytes in each of the three.
    for (auto& g : groups)
        g.resize(static_cast<size_t>(count) * 7);
    for (int i = 0; i < count; ++i) {
        const char* e = entries + 7 * i;
        if (e[0] == ' ' || e[0] == '\0' || e[0] == '\t')
            continue;
        // The group indexes both arrays, so it must be 0 to 2. Sorting is finished before the
        // first library call, so an exception raised here leaves nothing partly subscribed.
        const std::uint8_t g = GetMarketGroup(e[0]);
        std::memcpy(groups[g].data() + 7 * counts[g], e, 7);
        ++counts[g];
    }
    // Results of the group calls are dropped, so a caller learns of a failure only through an
    // exception from Bind. If that comes at a later group, the earlier ones have already been
    // sent.
    for (std::uint8_t g = 0; g < 3; ++g) {
        const auto fn = Bind<SubAutoPushMultiFn>(g == 0 ? group0 : others);
        fn(g, groups[g].data(), counts[g], callback);
    }
}

}  // namespace

// Unlike HqGetBufferSize, this lets EHqException through when the export cannot be bound.
void HqFreeBuffer(void* reply)
{
    BindForReply<FreeBufferFn>("FreeBuffer")(reply);
}

int HqGetBufferSize(const void* reply)
{
    if (!reply)
        return -1;
    // A library that cannot be bound is reported as -1 too, so callers need no exception handling
    // for a size.
    try {
        return BindForReply<GetBufferSizeFn>("GetBufferSize")(reply);
    } catch (const EHqException&) {
        return -1;
    }
}

void* HqQueryTrend(const QString& market, const QString& code, int flag)
{
    return Bind<QueryTrendFn>("QueryTrend")(Text(market).constData(), Text(code).constData(), flag);
}

void* HqQueryHisTrend(const QString& market, const QString& code, int flag)
{
    return Bind<QueryHisTrendFn>("QueryHisTrend")(Text(market).constData(), Text(code).constData(), flag);
}

void* HqQueryRealTime(const QString& market, const QString& code, int waitMs)
{
    return Bind<QueryRealTimeFn>("QueryRealTime")(Text(market).constData(), Text(code).constData(), waitMs);
}

void* HqQueryTechDataEx(const QString& market, const QString& code, int count, int period)
{
    return Bind<QueryTechDataExFn>("QueryTechDataEx")(Text(market).constData(), Text(code).constData(), count, period);
}

void* HqQueryLimitTick(const QString& Market, const QString& Code, int Count, int WaitMs)
{
    return Bind<QueryLimitTickFn>("QueryLimitTick")(Text(Market).constData(), Text(Code).constData(), Count, WaitMs);
}

double HqQueryYesterdayPrice(const QString& market, const QString& code)
{
    return Bind<QueryYesterdayPriceFn>("QueryYesterdayPrice")(Text(market).constData(), Text(code).constData());
}

// Name serves twice: HQ_SUB(SubAutoPush) defines HqSubAutoPush and binds the export "SubAutoPush".
// Renaming a line below therefore changes the export that is looked up.
#define HQ_SUB(Name)                                                                                                        \
    int Hq##Name(const QString& market, const QString& code, IHqCallBack* callback)                                         \
    {                                                                                                                       \
        return Bind<SubAutoPushFn>(#Name)(Text(market).constData(), Text(code).constData(), callback);                      \
    }
HQ_SUB(SubAutoPush)
HQ_SUB(UnSubAutoPush)
HQ_SUB(SubAutoPushLevel)
HQ_SUB(UnSubAutoPushLevel)
HQ_SUB(SubAutoPushEx)
HQ_SUB(UnSubAutoPushEx)
#undef HQ_SUB

#define HQ_MULTI(Name)                                                                                                      \
    int Hq##Name(std::uint8_t group, const char* entries, int count, IHqCallBack* callback)                                 \
    {                                                                                                                       \
        return Bind<SubAutoPushMultiFn>(#Name)(group, entries, count, callback);                                            \
    }
HQ_MULTI(SubAutoPushMulti)
HQ_MULTI(UnSubAutoPushMulti)
HQ_MULTI(SubAutoPushMultiEx)
HQ_MULTI(UnSubAutoPushMultiEx)
#undef HQ_MULTI

int HqQueryAsynRealTime(const QString& market, const QString& code)
{
    return Bind<QueryAsynRealTimeFn>("QueryAsynRealTime")(Text(market).constData(), Text(code).constData());
}

int HqQueryAsynRealTimeEx(const QString& market, const QString& code)
{
    return Bind<QueryAsynRealTimeFn>("QueryAsynRealTimeEx")(Text(market).constData(), Text(code).constData());
}

void* HqGetReply(int request, int waitMs)
{
    return Bind<GetHqReplyFn>("GetHqReply")(request, waitMs);
}

// The routine may run after this returns, so the receiver has to stay alive until then.
int HqQueryAsynHisTrendCallBack(const QString& market, const QString& code, int flag, HqReplyRoutine routine, void* receiver)
{
    return Bind<QueryAsynHisTrendCallBackFn>("QueryAsynHisTrendCallBack")(Text(market).constData(), Text(code).constData(),
                                                                          flag, routine, receiver);
}

int HqQueryAsynRealTimeCallBack(const QString& market, const QString& code, HqReplyRoutine routine, void* receiver)
{
    return Bind<QueryAsynRealTimeCallBackFn>("QueryAsynRealTimeCallBack")(Text(market).constData(), Text(code).constData(),
                                                                          routine, receiver);
}

int HqQueryAsynRealTimeExCallBack(const QString& market, const QString& code, HqReplyRoutine routine, void* receiver)
{
    return Bind<QueryAsynRealTimeCallBackFn>("QueryAsynRealTimeExCallBack")(Text(market).constData(), Text(code).constData(),
                                                                            routine, receiver);
}

int HqQueryTransactionLevelCallBack(const QString& market, const QString& code, int count, HqReplyRoutine routine,
                                    void* receiver)
{
    return Bind<QueryTransactionLevelCallBackFn>("QueryTransactionLevelCallBack")(
        Text(market).constData(), Text(code).constData(), count, routine, receiver);
}

int HqConnect(std::uint8_t channel, const QString& host, int port, const QString& user, const QString& password,
              void* window, bool flag, int level)
{
    // Bound before the password is converted, so a missing library raises before a copy of it
    // exists.
    const auto fn = Bind<ConnectHqFn>("ConnectHq");
    const QByteArray h = host.toUtf8(), u = user.toUtf8();
    // Not const, because this copy is overwritten with zeros right after the call; the caller's
    // own string is untouched.
    QByteArray p = password.toUtf8();
    const int result = fn(channel, h.constData(), port, u.constData(), p.constData(), window, flag, level);
    p.fill('\0');
    return result;
}

void HqDisconnect(std::uint8_t channel)
{
    Bind<DisConnectHqFn>("DisConnectHq")(channel);
}

bool HqCheckConnect(const QString& market)
{
    return Bind<CheckConnectFn>("CheckConnect")(Text(market).constData());
}

int HqIsAllConnected()
{
    return Bind<IsAllHqConnectedFn>("IsAllHqConnected")();
}

QString HqGetAllStatus(int size)
{
    const auto fn = Bind<GetAllHqStatusFn>("GetAllHqStatus");
    // Checked after Bind, so a missing library raises even for a size of 0 or less.
    if (size <= 0)
        return {};
    std::vector<char> text(static_cast<size_t>(size), '\0');
    fn(text.data(), size);
    // Forces an end even if the library fills the whole buffer; with size 1024 at most 1023 bytes
    // of text remain.
    text.back() = '\0';
    return QString::fromUtf8(text.data());
}

void SubscribeQuoteList(const char* entries, int count, IHqCallBack* callback)
{
    ListCall(entries, count, callback, "SubAutoPushMulti", "SubAutoPushMulti");
}

// Only group 0 goes to the Ex export; groups 1 and 2 use the plain one.
void SubscribeQuoteListEx(const char* entries, int count, IHqCallBack* callback)
{
    ListCall(entries, count, callback, "SubAutoPushMultiEx", "SubAutoPushMulti");
}

void UnsubscribeQuoteList(const char* entries, int count, IHqCallBack* callback)
{
    ListCall(entries, count, callback, "UnSubAutoPushMulti", "UnSubAutoPushMulti");
}

// Mirrors the split of SubscribeQuoteListEx, so each group is cancelled through the counterpart of
// the export that subscribed it.
void UnsubscribeQuoteListEx(const char* entries, int count, IHqCallBack* callback)
{
    ListCall(entries, count, callback, "UnSubAutoPushMultiEx", "UnSubAutoPushMulti");
}

// A result of 0 can mean no reply or one the record did not accept, so callers should not take it
// for a real price.
double GetRealTimePrice(const QString& market, const QString& code, int waitMs)
{
    void* reply = HqQueryRealTime(market, code, waitMs);
    if (!reply)
        return 0;
    TAutoPushHQ record;
    if (!record.AssignReply(reply))
        return 0;
    if (record.Kind() == hskFutures)
        throw EHqException(QStringLiteral("暂时不支持的类型！"));
    // Raw prices are in thousandths: 12340 becomes 12.34. Kinds other than stock are read through
    // the signed accessor.
    return record.Kind() == hskStock ? record.LastPrice() / 1000.0 : record.SignedLastPrice() / 1000.0;
}

// Works like GetRealTimePrice, but the record is also given the market and code that were asked
// for.
double GetHisTrendPrice(const QString& market, const QString& code, int flag)
{
    void* reply = HqQueryHisTrend(market, code, flag);
    if (!reply)
        return 0;
    THisTrendHQ record;
    if (!record.AssignReply(reply, market, code))
        return 0;
    if (record.Kind() == hskFutures)
        throw EHqException(QStringLiteral("暂时不支持的类型！"));
    return record.Kind() == hskStock ? record.LastPrice() / 1000.0 : record.SignedLastPrice() / 1000.0;
}

QString ReadQuoteServerSetting(const QString& Key)
{
    const IniFile ini(ProgramFile(QStringLiteral("config\\hqserver.ini")));
    // Sections are tried in the order the file object lists them. Testing for the key rather than
    // its value means that an empty entry ends the search and is returned as it is, not as "none".
    for (const QString& section : ini.sections())
        if (ini.hasKey(section, Key))
            return ini.readString(section, Key);
    return QStringLiteral("none");
}
