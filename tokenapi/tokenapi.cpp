// The USB-key library over any PKCS#11 v2 module. No Qt and no framework: only the C++
// library, dlopen and the PKCS#11 interface, so the shell can load it early and alone.
#include "tokenapi/tokenapi.h"

#define CK_PTR *
#define CK_DECLARE_FUNCTION(returnType, name) returnType name
#define CK_DECLARE_FUNCTION_POINTER(returnType, name) returnType(*name)
#define CK_CALLBACK_FUNCTION(returnType, name) returnType(*name)
#include <p11-kit/pkcs11.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#define TOKENAPI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Texts as the shell shows them, in GBK.
// "初始化API失败，请确认UKEY的驱动是否已经正确安装!"
constexpr const char kInitFailed[] =
    "\xb3\xf5\xca\xbc\xbb\xaf"
    "API\xca\xa7\xb0\xdc\xa3\xac\xc7\xeb\xc8\xb7\xc8\xcfUKEY\xb5\xc4\xc7\xfd\xb6\xaf\xca\xc7\xb7\xf1\xd2\xd1\xbe\xad\xd5\xfd\xc8\xb7\xb0\xb2\xd7\xb0!";
// "检查UKEY失败，请确认UKEY是否插入或UKEY连接是否正常！"
constexpr const char kNoKey[] =
    "\xbc\xec\xb2\xe9UKEY\xca\xa7\xb0\xdc\xa3\xac\xc7\xeb\xc8\xb7\xc8\xcfUKEY\xca\xc7\xb7\xf1\xb2\xe5\xc8\xeb\xbb\xf2UKEY\xc1\xac\xbd\xd3\xca\xc7\xb7\xf1\xd5\xfd\xb3\xa3\xa3\xa1\n";
// "打开会话失败！"
constexpr const char kSessionFailed[] = "\xb4\xf2\xbf\xaa\xbb\xe1\xbb\xb0\xca\xa7\xb0\xdc\xa3\xa1\n";
// "读取证书文件(%s)失败，请检查文件是否存在!"
constexpr const char kFileFailed[] =
    "\xb6\xc1\xc8\xa1\xd6\xa4\xca\xe9\xce\xc4\xbc\xfe(%s)\xca\xa7\xb0\xdc\xa3\xac\xc7\xeb\xbc\xec\xb2\xe9\xce\xc4\xbc\xfe\xca\xc7\xb7\xf1\xb4\xe6\xd4\xda!";
constexpr const char kOpenSessionFailed[] = "C_OpenSession failed.\n";
// "登录UKEY失败，请确认输入的密码是否正确！"
constexpr const char kLoginFailed[] =
    "\xb5\xc7\xc2\xbcUKEY\xca\xa7\xb0\xdc\xa3\xac\xc7\xeb\xc8\xb7\xc8\xcf\xca\xe4\xc8\xeb\xb5\xc4\xc3\xdc\xc2\xeb\xca\xc7\xb7\xf1\xd5\xfd\xc8\xb7\xa3\xa1\n";
// "查找UKEY中的对象失败!"
constexpr const char kFindFailed[] = "\xb2\xe9\xd5\xd2UKEY\xd6\xd0\xb5\xc4\xb6\xd4\xcf\xf3\xca\xa7\xb0\xdc!\n";
// "证书内容读取失败."
constexpr const char kValueFailed[] = "\xd6\xa4\xca\xe9\xc4\xda\xc8\xdd\xb6\xc1\xc8\xa1\xca\xa7\xb0\xdc.\n";
// "证书密码读取失败."
constexpr const char kPasswordFailed[] = "\xd6\xa4\xca\xe9\xc3\xdc\xc2\xeb\xb6\xc1\xc8\xa1\xca\xa7\xb0\xdc.\n";
// "UKEY中没有任何对象!"
constexpr const char kNoObject[] = "UKEY\xd6\xd0\xc3\xbb\xd3\xd0\xc8\xce\xba\xce\xb6\xd4\xcf\xf3!";
// "写入数据失败！"
constexpr const char kWriteFailed[] = "\xd0\xb4\xc8\xeb\xca\xfd\xbe\xdd\xca\xa7\xb0\xdc\xa3\xa1";
// "修改UKEY密码失败，原密码不正确！"
constexpr const char kPinIncorrect[] =
    "\xd0\xde\xb8\xc4UKEY\xc3\xdc\xc2\xeb\xca\xa7\xb0\xdc\xa3\xac\xd4\xad\xc3\xdc\xc2\xeb\xb2\xbb\xd5\xfd\xc8\xb7\xa3\xa1\n";
// "修改UKEY密码失败，新密码不符合规则！"
constexpr const char kPinInvalid[] =
    "\xd0\xde\xb8\xc4UKEY\xc3\xdc\xc2\xeb\xca\xa7\xb0\xdc\xa3\xac\xd0\xc2\xc3\xdc\xc2\xeb\xb2\xbb\xb7\xfb\xba\xcf\xb9\xe6\xd4\xf2\xa3\xa1\n";
// "修改UKEY密码失败，密码太短！"
constexpr const char kPinLenRange[] =
    "\xd0\xde\xb8\xc4UKEY\xc3\xdc\xc2\xeb\xca\xa7\xb0\xdc\xa3\xac\xc3\xdc\xc2\xeb\xcc\xab\xb6\xcc\xa3\xa1\n";
// "修改UKEY密码失败，未知错误信息！"
constexpr const char kPinOther[] =
    "\xd0\xde\xb8\xc4UKEY\xc3\xdc\xc2\xeb\xca\xa7\xb0\xdc\xa3\xac\xce\xb4\xd6\xaa\xb4\xed\xce\xf3\xd0\xc5\xcf\xa2\xa3\xa1\n";

constexpr CK_FLAGS kSessionFlags = CKF_SERIAL_SESSION | CKF_RW_SESSION;
constexpr CK_ULONG kMaxObjects = 100;

// One export at a time: the error state and the context are process-wide.
std::mutex g_call;
// Serialises our calls into the module between the exports and the watch thread (the
// module may have been initialised without its own locking).
std::mutex g_p11;

int32_t g_errorCode = 0;
std::string g_errorText;
bool g_hasErrorText = false;

struct Context {
    void* module = nullptr;
    CK_FUNCTION_LIST_PTR fl = nullptr;
    bool initialized = false;
    std::atomic<TokenNoticeProc> callback{nullptr};
    std::thread watch;
    std::atomic<bool> watchRunning{false};
    bool stop = false;  // guarded by stopMutex
    std::mutex stopMutex;
    std::condition_variable stopWake;
    bool hasWatched = false;  // only the watch thread touches these two
    CK_SLOT_ID watched = 0;
    // A process that ends with the module still loaded stops the watch first: a joinable
    // thread destroyed at exit would end the process with terminate.
    ~Context();
};
Context g_ctx;

void ClearError()
{
    g_errorCode = 0;
    g_errorText.clear();
    g_hasErrorText = false;
}

// The first error of a call is the one reported.
void SetTokenError(int32_t code, const char* text, const char* arg = nullptr)
{
    if (g_errorCode != 0 || code == 0)
        return;
    g_errorCode = code;
    std::string body = text;
    if (arg) {
        const std::string::size_type at = body.find("%s");
        if (at != std::string::npos)
            body.replace(at, 2, arg);
    }
    g_errorText = "(" + std::to_string(code) + ")" + body;
    g_hasErrorText = true;
}

int32_t Result()
{
    return g_errorCode;
}

unsigned PollMilliseconds()
{
    const char* value = std::getenv("TARN_TOKEN_POLL_MS");
    if (value && *value) {
        const long ms = std::strtol(value, nullptr, 10);
        if (ms >= 10 && ms <= 60000)
            return static_cast<unsigned>(ms);
    }
    return 500;
}

std::string ModulePath()
{
    if (const char* env = std::getenv("TARN_PKCS11_MODULE"); env && *env)
        return env;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ClearError), &info) && info.dli_fname) {
        std::string path = info.dli_fname;
        const std::string::size_type slash = path.rfind('/');
        const std::string beside = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
                                   "libetpkcs11.so";
        if (::access(beside.c_str(), R_OK) == 0)
            return beside;
    }
    return "p11-kit-proxy.so";
}

// First slot holding a key, or -1.
long long FindTokenSlot(CK_FUNCTION_LIST_PTR fl)
{
    CK_ULONG count = 0;
    if (fl->C_GetSlotList(CK_TRUE, nullptr, &count) != CKR_OK || count == 0)
        return -1;
    std::vector<CK_SLOT_ID> slots(count);
    if (fl->C_GetSlotList(CK_TRUE, slots.data(), &count) != CKR_OK)
        return -1;
    slots.resize(count);
    for (CK_SLOT_ID slot : slots) {
        CK_SLOT_INFO info{};
        if (fl->C_GetSlotInfo(slot, &info) == CKR_OK && (info.flags & (CKF_TOKEN_PRESENT | CKF_HW_SLOT)))
            return static_cast<long long>(slot);
    }
    return -1;
}

bool PresentSlots(CK_FUNCTION_LIST_PTR fl, std::set<CK_SLOT_ID>& out)
{
    out.clear();
    CK_ULONG count = 0;
    if (fl->C_GetSlotList(CK_TRUE, nullptr, &count) != CKR_OK)
        return false;
    std::vector<CK_SLOT_ID> slots(count);
    if (count && fl->C_GetSlotList(CK_TRUE, slots.data(), &count) != CKR_OK)
        return false;
    slots.resize(count);
    for (CK_SLOT_ID slot : slots) {
        CK_SLOT_INFO info{};
        if (fl->C_GetSlotInfo(slot, &info) == CKR_OK && (info.flags & CKF_TOKEN_PRESENT))
            out.insert(slot);
    }
    return true;
}

bool StopRequested()
{
    std::lock_guard lock(g_ctx.stopMutex);
    return g_ctx.stop;
}

// Sleeps for the poll interval; true when asked to stop meanwhile.
bool WaitForStop(unsigned ms)
{
    std::unique_lock lock(g_ctx.stopMutex);
    return g_ctx.stopWake.wait_for(lock, std::chrono::milliseconds(ms), [] { return g_ctx.stop; });
}

void HandleSlotEvent(CK_FUNCTION_LIST_PTR fl, CK_SLOT_ID slot)
{
    if (!g_ctx.hasWatched) {
        g_ctx.hasWatched = true;
        g_ctx.watched = slot;
    } else if (g_ctx.watched != slot) {
        return;  // another key: ignored while ours is watched
    }
    long long found;
    {
        std::lock_guard p11(g_p11);
        if (StopRequested())
            return;
        found = FindTokenSlot(fl);
    }
    int32_t event = 1;
    if (found != static_cast<long long>(slot)) {
        g_ctx.hasWatched = false;
        event = 2;
    }
    // Never under a lock: the shell's callback may call back into the library.
    if (TokenNoticeProc cb = g_ctx.callback.load())
        cb(event);
}

// Modules that cannot wait (softhsm2, the p11-kit proxy) are polled: the present slots are
// compared with the last look and each change is reported like a slot event.
// `last` holds the keys present when the context was loaded: changes are counted from there.
void PollSlots(CK_FUNCTION_LIST_PTR fl, std::set<CK_SLOT_ID> last)
{
    const unsigned interval = PollMilliseconds();
    bool dontBlock = true;
    while (!WaitForStop(interval)) {
        if (dontBlock) {
            CK_SLOT_ID slot = 0;
            CK_RV rv;
            {
                // Checked under the module lock: the destroy asks to stop before it
                // finalises, so no call can reach a finalised module.
                std::lock_guard p11(g_p11);
                if (StopRequested())
                    return;
                rv = fl->C_WaitForSlotEvent(CKF_DONT_BLOCK, &slot, nullptr);
            }
            if (rv == CKR_OK) {
                HandleSlotEvent(fl, slot);
                continue;
            }
            if (rv == CKR_NO_EVENT)
                continue;
            if (rv != CKR_FUNCTION_NOT_SUPPORTED)
                return;
            dontBlock = false;
        }
        std::set<CK_SLOT_ID> now;
        {
            std::lock_guard p11(g_p11);
            if (StopRequested() || !PresentSlots(fl, now))
                return;
        }
        for (CK_SLOT_ID slot : last)
            if (!now.count(slot) && !StopRequested())
                HandleSlotEvent(fl, slot);
        for (CK_SLOT_ID slot : now)
            if (!last.count(slot) && !StopRequested())
                HandleSlotEvent(fl, slot);
        last = std::move(now);
    }
}

void TokenWatchThread(CK_FUNCTION_LIST_PTR fl, std::set<CK_SLOT_ID> presentAtLoad)
{
    while (!StopRequested()) {
        CK_SLOT_ID slot = 0;
        const CK_RV rv = fl->C_WaitForSlotEvent(0, &slot, nullptr);
        if (StopRequested())
            break;
        if (rv == CKR_FUNCTION_NOT_SUPPORTED) {
            PollSlots(fl, std::move(presentAtLoad));
            break;
        }
        if (rv != CKR_OK)
            break;  // C_Finalize during the destroy ends a blocked wait this way
        HandleSlotEvent(fl, slot);
    }
    g_ctx.watchRunning = false;
}

bool ContextLoaded()
{
    return g_ctx.fl != nullptr && g_ctx.initialized;
}

// Caller holds g_call.
int32_t LoadContextLocked(TokenNoticeProc callback)
{
    g_ctx.callback = callback;
    if (g_ctx.module)  // already loaded: only the callback changes, the watch goes on
        return g_ctx.initialized ? 1 : 0;
    {
        std::lock_guard lock(g_ctx.stopMutex);
        g_ctx.stop = false;
    }
    const std::string path = ModulePath();
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return 0;
    auto getList = reinterpret_cast<CK_C_GetFunctionList>(::dlsym(module, "C_GetFunctionList"));
    CK_FUNCTION_LIST_PTR fl = nullptr;
    if (!getList || getList(&fl) != CKR_OK || !fl) {
        ::dlclose(module);
        return 0;
    }
    g_ctx.module = module;
    g_ctx.fl = fl;
    CK_RV rv;
    {
        std::lock_guard p11(g_p11);
        // Our watch thread and the exports both call in: ask for the module's own locking,
        // and fall back to none when it cannot.
        CK_C_INITIALIZE_ARGS args{};
        args.flags = CKF_OS_LOCKING_OK;
        rv = fl->C_Initialize(&args);
        if (rv == CKR_CANT_LOCK || rv == CKR_ARGUMENTS_BAD)
            rv = fl->C_Initialize(nullptr);
    }
    g_ctx.initialized = rv == CKR_OK || rv == CKR_CRYPTOKI_ALREADY_INITIALIZED;
    g_ctx.hasWatched = false;
    std::set<CK_SLOT_ID> present;
    if (g_ctx.initialized) {
        std::lock_guard p11(g_p11);
        PresentSlots(fl, present);
    }
    g_ctx.watchRunning = true;
    g_ctx.watch = std::thread(TokenWatchThread, fl, std::move(present));
    return g_ctx.initialized ? 1 : 0;
}

// Caller holds g_call. Returns nonzero when the module was unloaded.
int32_t DestroyContextLocked()
{
    if (!g_ctx.module)
        return 0;
    {
        std::lock_guard lock(g_ctx.stopMutex);
        g_ctx.stop = true;
    }
    g_ctx.stopWake.notify_all();
    {
        std::lock_guard p11(g_p11);
        g_ctx.fl->C_Finalize(nullptr);
    }
    bool stopped = true;
    if (g_ctx.watch.joinable()) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(5000);
        while (g_ctx.watchRunning && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (g_ctx.watchRunning) {
            // A module that never returns from its wait: the thread is left to it and the
            // module stays mapped, since unloading it under the thread would crash.
            g_ctx.watch.detach();
            stopped = false;
        } else {
            g_ctx.watch.join();
        }
    }
    int32_t unloaded = 0;
    if (stopped)
        unloaded = ::dlclose(g_ctx.module) == 0 ? 1 : 0;
    g_ctx.module = nullptr;
    g_ctx.fl = nullptr;
    g_ctx.initialized = false;
    g_ctx.callback = nullptr;
    return unloaded;
}

Context::~Context()
{
    if (!module)
        return;
    std::lock_guard lock(g_call);
    DestroyContextLocked();
}

// Handed-out buffers carry their size in front, so FreeUkeyData can wipe them.
char* AllocOut(CK_ULONG size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(std::size_t) + size + 1));
    if (!block)
        return nullptr;
    const std::size_t n = size;
    std::memcpy(block, &n, sizeof n);
    block[sizeof n + size] = 0;
    return reinterpret_cast<char*>(block + sizeof n);
}

void FreeOut(void* data)
{
    if (!data)
        return;
    auto* block = static_cast<unsigned char*>(data) - sizeof(std::size_t);
    std::size_t n = 0;
    std::memcpy(&n, block, sizeof n);
    ::explicit_bzero(data, n);
    std::free(block);
}

class Session {
public:
    Session(CK_FUNCTION_LIST_PTR fl, CK_SLOT_ID slot) : fl_(fl)
    {
        ok_ = fl_->C_OpenSession(slot, kSessionFlags, nullptr, nullptr, &handle_) == CKR_OK;
    }
    ~Session()
    {
        if (ok_)
            fl_->C_CloseSession(handle_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    bool ok() const { return ok_; }
    CK_SESSION_HANDLE handle() const { return handle_; }

private:
    CK_FUNCTION_LIST_PTR fl_;
    CK_SESSION_HANDLE handle_ = 0;
    bool ok_ = false;
};

bool Login(CK_FUNCTION_LIST_PTR fl, CK_SESSION_HANDLE session, const char* pin, std::size_t length)
{
    const CK_RV rv = fl->C_Login(session, CKU_USER, reinterpret_cast<CK_UTF8CHAR_PTR>(const_cast<char*>(pin)),
                                 static_cast<CK_ULONG>(length));
    return rv == CKR_OK || rv == CKR_USER_ALREADY_LOGGED_IN;
}

// Data objects of a label. Returns false when the search itself failed after starting;
// a search that cannot start finds nothing.
bool FindDataObjects(CK_FUNCTION_LIST_PTR fl, CK_SESSION_HANDLE session, const std::string& label,
                     std::vector<CK_OBJECT_HANDLE>& found)
{
    found.clear();
    CK_OBJECT_CLASS cls = CKO_DATA;
    CK_ATTRIBUTE tmpl[] = {
        {CKA_CLASS, &cls, sizeof cls},
        {CKA_LABEL, const_cast<char*>(label.data()), static_cast<CK_ULONG>(label.size())},
    };
    if (fl->C_FindObjectsInit(session, tmpl, 2) != CKR_OK)
        return true;
    std::vector<CK_OBJECT_HANDLE> handles(kMaxObjects);
    CK_ULONG count = 0;
    const CK_RV rv = fl->C_FindObjects(session, handles.data(), kMaxObjects, &count);
    fl->C_FindObjectsFinal(session);
    if (rv != CKR_OK)
        return false;
    handles.resize(count);
    found = std::move(handles);
    return true;
}

// Search and read of one label into the outputs; the last object read wins.
void ReadLabel(CK_FUNCTION_LIST_PTR fl, CK_SESSION_HANDLE session, const std::string& label, char** data, int32_t* length,
               const char* readFailedText)
{
    std::vector<CK_OBJECT_HANDLE> found;
    if (!FindDataObjects(fl, session, label, found)) {
        SetTokenError(TOKEN_READ_FAILED, kFindFailed);
        return;
    }
    if (found.empty()) {
        SetTokenError(TOKEN_NO_OBJECT, kNoObject);
        return;
    }
    char* current = nullptr;
    CK_ULONG currentSize = 0;
    for (CK_OBJECT_HANDLE object : found) {
        CK_ATTRIBUTE value = {CKA_VALUE, nullptr, 0};
        if (fl->C_GetAttributeValue(session, object, &value, 1) != CKR_OK || value.ulValueLen == CK_UNAVAILABLE_INFORMATION)
            continue;
        char* buffer = AllocOut(value.ulValueLen);
        value.pValue = buffer;
        if (!buffer || fl->C_GetAttributeValue(session, object, &value, 1) != CKR_OK) {
            FreeOut(buffer);
            SetTokenError(TOKEN_READ_FAILED, readFailedText);
            continue;
        }
        // With several objects of a label the last one read is kept; earlier ones are given back.
        FreeOut(current);
        current = buffer;
        currentSize = value.ulValueLen;
    }
    if (!current)
        return;
    if (data)
        *data = current;
    else
        FreeOut(current);
    if (length)
        *length = static_cast<int32_t>(currentSize);
}

struct NewObject {
    std::string label;
    const char* bytes;
    std::size_t size;
};

// Creates the objects, then destroys the older ones of their labels; a failed creation
// destroys what this call created, so the stored pair stays whole.
CK_RV CreateReplacing(CK_FUNCTION_LIST_PTR fl, CK_SESSION_HANDLE session, const std::vector<NewObject>& objects,
                      bool isPrivate)
{
    std::vector<CK_OBJECT_HANDLE> older;
    for (const NewObject& o : objects) {
        std::vector<CK_OBJECT_HANDLE> found;
        if (FindDataObjects(fl, session, o.label, found))
            older.insert(older.end(), found.begin(), found.end());
    }
    std::vector<CK_OBJECT_HANDLE> created;
    CK_OBJECT_CLASS cls = CKO_DATA;
    CK_BBOOL yes = CK_TRUE;
    CK_BBOOL priv = isPrivate ? CK_TRUE : CK_FALSE;
    for (const NewObject& o : objects) {
        CK_ATTRIBUTE tmpl[] = {
            {CKA_CLASS, &cls, sizeof cls},
            {CKA_TOKEN, &yes, sizeof yes},
            {CKA_PRIVATE, &priv, sizeof priv},
            {CKA_LABEL, const_cast<char*>(o.label.data()), static_cast<CK_ULONG>(o.label.size())},
            {CKA_VALUE, const_cast<char*>(o.bytes), static_cast<CK_ULONG>(o.size)},
        };
        CK_OBJECT_HANDLE handle = 0;
        const CK_RV rv = fl->C_CreateObject(session, tmpl, 5, &handle);
        if (rv != CKR_OK) {
            for (CK_OBJECT_HANDLE h : created)
                fl->C_DestroyObject(session, h);
            return rv;
        }
        created.push_back(handle);
    }
    for (CK_OBJECT_HANDLE h : older)
        fl->C_DestroyObject(session, h);
    return CKR_OK;
}

const char* Text(const char* s)
{
    return s ? s : "";
}

bool ReadWholeFile(const char* name, std::vector<char>& out)
{
    out.clear();
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char chunk[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        out.insert(out.end(), chunk, chunk + n);
    }
    ::explicit_bzero(chunk, sizeof chunk);
    ::close(fd);
    return ok;
}

void Wipe(std::vector<char>& bytes)
{
    if (!bytes.empty())
        ::explicit_bzero(bytes.data(), bytes.size());
    bytes.clear();
}

// A call that needs the module on its own uses the caller's context when one is loaded
// (so the shell's watch and callback go on), else loads one for the call.
class CallContext {
public:
    CallContext()
    {
        if (g_ctx.module) {
            ok_ = g_ctx.initialized;
            return;
        }
        own_ = true;
        ok_ = LoadContextLocked(nullptr) == 1;
    }
    ~CallContext()
    {
        if (own_)
            DestroyContextLocked();
    }
    bool ok() const { return ok_; }

private:
    bool own_ = false;
    bool ok_ = false;
};

}  // namespace

TOKENAPI_EXPORT int32_t DestroyPKCSContext()
{
    std::lock_guard call(g_call);
    return DestroyContextLocked();
}

TOKENAPI_EXPORT const char* GetErrMsg()
{
    std::lock_guard call(g_call);
    return g_hasErrorText ? g_errorText.c_str() : nullptr;
}

TOKENAPI_EXPORT int32_t LoadPKCSContext(TokenNoticeProc callback)
{
    std::lock_guard call(g_call);
    return LoadContextLocked(callback);
}

TOKENAPI_EXPORT void FreeUkeyData(void* data)
{
    FreeOut(data);
}

namespace {

// The common road of the key operations (caller holds g_call, the error is cleared and a
// context is there): the first key's slot (-2 without one), an optional step before the
// session, a read-write session (openCode and its text when it cannot be opened), then work.
template <typename Before, typename Work>
int32_t WithKeySession(int32_t openCode, const char* openText, Before before, Work work)
{
    std::lock_guard p11(g_p11);
    CK_FUNCTION_LIST_PTR fl = g_ctx.fl;
    const long long slot = FindTokenSlot(fl);
    if (slot < 0) {
        SetTokenError(TOKEN_NO_KEY, kNoKey);
        return Result();
    }
    if (!before())
        return Result();
    Session session(fl, static_cast<CK_SLOT_ID>(slot));
    if (!session.ok()) {
        SetTokenError(openCode, openText);
        return Result();
    }
    work(fl, session.handle());
    return Result();
}

template <typename Work>
int32_t WithKeySession(int32_t openCode, const char* openText, Work work)
{
    return WithKeySession(
        openCode, openText, [] { return true; }, work);
}

// Operations on the caller's context give -2 without one, as without a key.
bool RequireContext()
{
    if (ContextLoaded())
        return true;
    SetTokenError(TOKEN_NO_KEY, kNoKey);
    return false;
}

bool LoginUser(CK_FUNCTION_LIST_PTR fl, CK_SESSION_HANDLE session, const char* pin, std::size_t length)
{
    if (Login(fl, session, pin, length))
        return true;
    SetTokenError(TOKEN_LOGIN_FAILED, kLoginFailed);
    return false;
}

}  // namespace

TOKENAPI_EXPORT int32_t GetUkeyInfo(const char* label, char** data, int32_t* length)
{
    std::lock_guard call(g_call);
    ClearError();
    if (!RequireContext())
        return Result();
    return WithKeySession(TOKEN_SESSION_FAILED, kSessionFailed, [&](CK_FUNCTION_LIST_PTR fl, CK_SESSION_HANDLE s) {
        ReadLabel(fl, s, Text(label), data, length, kValueFailed);
    });
}

TOKENAPI_EXPORT int32_t WriteUkeyInfo(const char* label, const char* data)
{
    std::lock_guard call(g_call);
    ClearError();
    if (!RequireContext())
        return Result();
    return WithKeySession(TOKEN_OPEN_SESSION_FAILED, kOpenSessionFailed, [&](CK_FUNCTION_LIST_PTR fl, CK_SESSION_HANDLE s) {
        const char* text = Text(data);
        if (CreateReplacing(fl, s, {{Text(label), text, std::strlen(text)}}, false) != CKR_OK)
            SetTokenError(TOKEN_WRITE_FAILED, kWriteFailed);
    });
}

TOKENAPI_EXPORT int32_t WritePfxFile(const char* pin, const char* label, const char* fileName, const char* certPassword)
{
    std::lock_guard call(g_call);
    ClearError();
    CallContext context;
    if (!context.ok()) {
        SetTokenError(TOKEN_INIT_FAILED, kInitFailed);
        return Result();
    }
    std::vector<char> file;
    auto readFile = [&] {
        if (ReadWholeFile(Text(fileName), file))
            return true;
        SetTokenError(TOKEN_FILE_FAILED, kFileFailed, Text(fileName));
        return false;
    };
    const int32_t rc = WithKeySession(TOKEN_OPEN_SESSION_FAILED, kOpenSessionFailed, readFile,
                                      [&](CK_FUNCTION_LIST_PTR fl, CK_SESSION_HANDLE s) {
                                          if (!LoginUser(fl, s, Text(pin), std::strlen(Text(pin))))
                                              return;
                                          const std::string certLabel = Text(label);
                                          const char* password = Text(certPassword);
                                          const std::vector<NewObject> pair = {
                                              {certLabel, file.data(), file.size()},
                                              {certLabel + kPfxPasswordSuffix, password, std::strlen(password)},
                                          };
                                          if (CreateReplacing(fl, s, pair, true) != CKR_OK)
                                              SetTokenError(TOKEN_WRITE_FAILED, kWriteFailed);
                                      });
    Wipe(file);
    return rc;
}

TOKENAPI_EXPORT int32_t GetPfxFile(const char* pin, const char* label, char** certData, int32_t* certLength,
                                   char** passwordData, int32_t* passwordLength)
{
    std::lock_guard call(g_call);
    ClearError();
    if (!RequireContext())
        return Result();
    return WithKeySession(TOKEN_SESSION_FAILED, kSessionFailed, [&](CK_FUNCTION_LIST_PTR fl, CK_SESSION_HANDLE s) {
        if (!LoginUser(fl, s, Text(pin), std::strlen(Text(pin))))
            return;
        const std::string certLabel = Text(label);
        ReadLabel(fl, s, certLabel, certData, certLength, kValueFailed);
        ReadLabel(fl, s, certLabel + kPfxPasswordSuffix, passwordData, passwordLength, kPasswordFailed);
    });
}

TOKENAPI_EXPORT int32_t SetUserPin(const char* oldPin, int32_t oldLength, const char* newPin, int32_t newLength)
{
    std::lock_guard call(g_call);
    ClearError();
    CallContext context;
    if (!context.ok()) {
        SetTokenError(TOKEN_INIT_FAILED, kInitFailed);
        return Result();
    }
    const std::size_t oldLen = oldLength < 0 ? 0 : static_cast<std::size_t>(oldLength);
    const std::size_t newLen = newLength < 0 ? 0 : static_cast<std::size_t>(newLength);
    return WithKeySession(TOKEN_SESSION_FAILED, kSessionFailed, [&](CK_FUNCTION_LIST_PTR fl, CK_SESSION_HANDLE s) {
        if (!LoginUser(fl, s, Text(oldPin), oldLen))
            return;
        const CK_RV rv = fl->C_SetPIN(
            s, reinterpret_cast<CK_UTF8CHAR_PTR>(const_cast<char*>(Text(oldPin))), static_cast<CK_ULONG>(oldLen),
            reinterpret_cast<CK_UTF8CHAR_PTR>(const_cast<char*>(Text(newPin))), static_cast<CK_ULONG>(newLen));
        if (rv != CKR_OK) {
            const char* text = rv == CKR_PIN_INCORRECT   ? kPinIncorrect
                               : rv == CKR_PIN_INVALID   ? kPinInvalid
                               : rv == CKR_PIN_LEN_RANGE ? kPinLenRange
                                                         : kPinOther;
            SetTokenError(static_cast<int32_t>(rv), text);
        }
    });
}
