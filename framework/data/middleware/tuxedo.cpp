#include "framework/data/middleware/tuxedo.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/envtext.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/kwpackage.h"

#include <QFile>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include <dlfcn.h>

const char* const TuxedoEntryNames[TuxedoSlotCount] = {
    "tpinit",
    "tpinitex",
    "tpsetcontxt",
    "tpterm",
    "tpfree",
    "tpalloc",
    "tpcall",
    "tpcallex",
    "tpacall",
    "tpgetrply",
    "Fget",
    "Fchg",
    "Fadd",
    "gettperrno",
    "gettpurcode",
    "tpchkauth",
    "tpstrerror",
    "tuxgetenv",
    "tuxputenv",
    "setsafecfg",
    "setproxy",
    "regpushclient",
    "unregpushclient",
    "subscribe",
    "unsubscribe",
    "pushmsg",
    "getconnectstate",
    "tpCallSvrAsynCallBack",
    "tpgetctxt",
    "tpsblktime",
};

namespace {

constexpr int kBlockSize = 1024;
constexpr int kCarrayReplySize = 1000;
constexpr int kNameRoom = 30;  // user name and password: 30 bytes and the terminator

TTuxedoClient g_client;
std::once_flag g_bound;
QString g_bindError;

// The library lacks an entry point: callers get a failure, never a jump through nil.
QString MissingEntry(TuxedoSlot slot)
{
    return QStringLiteral("Tuxedo客户端缺少函数") + QString::fromLatin1(TuxedoEntryNames[slot]);
}

int LastErrno(const TTuxedoClient& c)
{
    auto fn = c.Entry<PFN_gettperrno>(slot_gettperrno);
    return fn ? fn() : -1;
}

QString ErrorText(const TTuxedoClient& c, int err)
{
    auto fn = c.Entry<PFN_tpstrerror>(slot_tpstrerror);
    const char* t = fn ? fn(err) : nullptr;
    return t ? GbkDecode(t) : QString();
}

// "错误号:" + number + text, the middleware's verdict on its last failure.
QString ErrnoText(const TTuxedoClient& c)
{
    const int err = LastErrno(c);
    return QStringLiteral("错误号:") + QString::number(err) + ErrorText(c, err);
}

void CopyField(char* field, const QString& text)
{
    const QByteArray bytes = GbkLeftBytes(GbkEncode(text), kNameRoom);
    std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
    field[bytes.size()] = '\0';
}

// Copies text into the caller's block, cut on a character boundary so it always fits.
void PutBlockText(char* block, const QByteArray& text)
{
    const QByteArray cut = GbkLeftBytes(text, kBlockSize - 1);
    std::memcpy(block, cut.constData(), static_cast<size_t>(cut.size()));
    block[cut.size()] = '\0';
}

// A packed reply into the caller's block, which grows (with room to spare) past its usual size.
void TakeReply(char*& OutBuf, int& OutLen, const char* recv, long len)
{
    if (len > kCarrayReplySize) {
        std::free(OutBuf);
        OutBuf = static_cast<char*>(std::malloc(static_cast<size_t>(len) + 128));
    }
    if (len > 0)
        std::memcpy(OutBuf, recv, static_cast<size_t>(len));
    OutLen = static_cast<int>(len);
}

}  // namespace

bool LoadTuxedoLibrary(const QString& dllName, TTuxedoClient& client, QString& errorText)
{
    const QString file = SharedLibraryFileName(dllName);
    void* handle = ::dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        handle = OpenSharedLibrary(dllName);
    if (!handle) {
        errorText = QStringLiteral("找不到文件") + file + QStringLiteral(", 请确认是否已经安装Tuxedo客户端!");
        return false;
    }
    client.Handle = handle;
    for (int i = 0; i < TuxedoSlotCount; ++i)
        client.Entries[i] = FindExport(handle, TuxedoEntryNames[i]);
    return true;
}

void BindTuxedoClient()
{
    std::call_once(g_bound, [] { LoadTuxedoLibrary(QStringLiteral("wtuxwstarn.dll"), g_client, g_bindError); });
    if (!g_client.Handle)
        throw KwError(g_bindError);
}

const TTuxedoClient& TuxedoClient()
{
    BindTuxedoClient();
    return g_client;
}

QByteArray LoginSessionJoinData()
{
    QString session;
    try {
        GetSessionID(session);
    } catch (const KwError&) {
        return {};
    }
    const QByteArray bytes = session.trimmed().toLatin1();
    // A session is a short token; the block has room for 120 bytes of data.
    if (bytes.isEmpty() || bytes.size() > 64)
        return {};
    return QByteArray(kJoinSessionTag) + bytes;
}

int TuxedoInitFromEnv(QString& ErrText)
{
    const TTuxedoClient& c = TuxedoClient();
    auto tpalloc = c.Entry<PFN_tpalloc>(slot_tpalloc);
    auto tpfree = c.Entry<PFN_tpfree>(slot_tpfree);
    auto tpinit = c.Entry<PFN_tpinit>(slot_tpinit);
    if (!tpalloc || !tpfree || !tpinit) {
        ErrText = MissingEntry(!tpalloc ? slot_tpalloc : !tpfree ? slot_tpfree : slot_tpinit);
        return -1;
    }
    auto* block = reinterpret_cast<TPINIT*>(tpalloc("TPINIT", nullptr, 256));
    if (!block) {
        ErrText = QStringLiteral("内存分配失败(tpalloc)!") + ErrnoText(c);
        return -1;
    }
    // The block holds 30 bytes of each; longer values are cut, never written past the field.
    CopyField(block->usrname, GetEnvText("TUXEDO_NAME"));
    CopyField(block->cltname, QString());
    CopyField(block->passwd, GetEnvText("TUXEDO_PASS"));
    block->flags = TPMULTICONTEXTS;
    // After the desk's login, every link of the process speaks for that login: the join
    // carries its session (never the password), so the back office binds the operator.
    const QByteArray data = LoginSessionJoinData();
    if (!data.isEmpty()) {
        std::memcpy(block->data, data.constData(), size_t(data.size()));
        block->datalen = int32_t(data.size());
    }
    int result = 0;
    if (tpinit(block) < 0) {
        ErrText = QStringLiteral("服务初始化失败(TPInit)!\r\n") + ErrnoText(c);
        result = -1;
    }
    tpfree(reinterpret_cast<char*>(block));
    return result;
}

void TuxedoTermThread()
{
    if (auto tpterm = TuxedoClient().Entry<int (*)()>(slot_tpterm))
        tpterm();
}

TPCONTEXT_T CurrentTuxedoContext()
{
    auto tpgetctxt = TuxedoClient().Entry<PFN_tpgetctxt>(slot_tpgetctxt);
    TPCONTEXT_T context = TPNULLCONTEXT;
    if (!tpgetctxt || tpgetctxt(&context, 0) < 0)
        return TPNULLCONTEXT;
    return context;
}

bool AdoptTuxedoContext(TPCONTEXT_T Context)
{
    auto tpsetcontxt = TuxedoClient().Entry<PFN_tpsetcontxt>(slot_tpsetcontxt);
    return Context != TPNULLCONTEXT && tpsetcontxt && tpsetcontxt(Context, 0) == 0;
}

int CallService(const QString& Service, const QString& Request, QString& Reply)
{
    return CallService(Service, Request, Reply, kBlockSize, false);
}

int CallService(const QString& Service, const QString& Request, QString& Reply, int ReplySize, bool /*Reserved*/)
{
    if (Service.isEmpty()) {
        Reply = QStringLiteral("服务名不能为空");
        return -1;
    }
    const TTuxedoClient& c = TuxedoClient();
    auto tpalloc = c.Entry<PFN_tpalloc>(slot_tpalloc);
    auto tpfree = c.Entry<PFN_tpfree>(slot_tpfree);
    auto tpcall = c.Entry<PFN_tpcall>(slot_tpcall);
    if (!tpalloc || !tpfree || !tpcall) {
        Reply = MissingEntry(!tpalloc ? slot_tpalloc : !tpfree ? slot_tpfree : slot_tpcall);
        return -1;
    }
    const QByteArray request = GbkEncode(Request + QStringLiteral("<vc_session_id>") + GetEnvText("vc_session_id") +
                                         QStringLiteral("</vc_session_id>"));
    const QByteArray service = GbkEncode(Service);
    char* send = tpalloc("STRING", nullptr, static_cast<long>(request.size()) + 1);
    char* recv = send ? tpalloc("STRING", nullptr, ReplySize) : nullptr;
    if (!send || !recv) {
        Reply = QStringLiteral("内存分配失败(tpalloc)!") + ErrnoText(c);
        tpfree(send);
        return -1;
    }
    std::memcpy(send, request.constData(), static_cast<size_t>(request.size()) + 1);
    long len = 0;
    int result = -1;
    if (tpcall(service.constData(), send, 0, &recv, &len, 0) < 0) {
        QString joinError;
        if (TuxedoInitFromEnv(joinError) != 0) {
            Reply = joinError;
            tpfree(send);
            tpfree(recv);
            return -1;
        }
        if (tpcall(service.constData(), send, 0, &recv, &len, 0) < 0) {
            Reply = QStringLiteral("服务调用失败(tpcall:") + Service + QStringLiteral(")!\r\n") + ErrnoText(c);
            tpfree(send);
            tpfree(recv);
            return -1;
        }
    }
    const QString text = GbkDecode(
        QByteArrayView(recv, static_cast<qsizetype>(strnlen(recv, static_cast<size_t>(std::max<long>(len, 0))))));
    const TkwPackage reply = TkwPackage::CreateFromText(text);
    int code = 0;
    QString message;
    if (reply.GetIntValue(u"ErrCode", code) && reply.GetValue(u"ErrMsg", message) && code != 0) {
        Reply = QStringLiteral("(") + QString::number(code) + QStringLiteral(")") + message;
        result = code;
    } else {
        Reply = text;
        result = 0;
    }
    tpfree(send);
    tpfree(recv);
    return result;
}

int CallServiceBinary(const QString& Service, const char* Data, int DataLen, char*& OutBuf, int& OutLen, int TimeOut)
{
    OutBuf = static_cast<char*>(std::calloc(1, kBlockSize));
    OutLen = 0;
    if (Service.isEmpty()) {
        PutBlockText(OutBuf, GbkEncode(u"服务名不能为空!"));
        return -1;
    }
    const TTuxedoClient& c = TuxedoClient();
    auto tpalloc = c.Entry<PFN_tpalloc>(slot_tpalloc);
    auto tpfree = c.Entry<PFN_tpfree>(slot_tpfree);
    auto tpcallex = c.Entry<PFN_tpcallex>(slot_tpcallex);
    if (!tpalloc || !tpfree || !tpcallex) {
        PutBlockText(OutBuf, GbkEncode(MissingEntry(!tpalloc ? slot_tpalloc : !tpfree ? slot_tpfree : slot_tpcallex)));
        return -1;
    }
    char* send = tpalloc("CARRAY", nullptr, DataLen);
    char* recv = send ? tpalloc("CARRAY", nullptr, kCarrayReplySize) : nullptr;
    if (!send || !recv) {
        PutBlockText(OutBuf, GbkEncode(QStringLiteral("内存分配失败(tpalloc)!") + ErrnoText(c)));
        tpfree(send);
        return -1;
    }
    if (Data && DataLen > 0)
        std::memcpy(send, Data, static_cast<size_t>(DataLen));
    long len = 0;
    const QByteArray service = GbkEncode(Service);
    const int result = tpcallex(service.constData(), send, DataLen, &recv, &len, 0, TimeOut, 0);
    if (result != 0) {
        const size_t room = len > 0 ? static_cast<size_t>(len) : static_cast<size_t>(kCarrayReplySize);
        PutBlockText(OutBuf,
                     "(" + QByteArray::number(result) + ")" + QByteArray(recv, static_cast<qsizetype>(strnlen(recv, room))));
    } else {
        TakeReply(OutBuf, OutLen, recv, len);
    }
    tpfree(send);
    tpfree(recv);
    return result;
}

TBinaryCallInFlight::~TBinaryCallInFlight()
{
    if (!Pending())
        return;
    char* out = nullptr;
    int outLen = 0;
    Receive(out, outLen, 0);
    std::free(out);
}

int TBinaryCallInFlight::Send(const QString& Service, const char* Data, int DataLen)
{
    if (Pending()) {
        char* out = nullptr;
        int outLen = 0;
        Receive(out, outLen, 0);  // one call at a time: the earlier answer is dropped
        std::free(out);
    }
    descriptor_ = 0;
    failure_ = -1;
    failureText_.clear();
    if (Service.isEmpty()) {
        failureText_ = GbkEncode(u"服务名不能为空!");
        return failure_;
    }
    const TTuxedoClient& c = TuxedoClient();
    auto tpalloc = c.Entry<PFN_tpalloc>(slot_tpalloc);
    auto tpfree = c.Entry<PFN_tpfree>(slot_tpfree);
    auto tpacall = c.Entry<PFN_tpacall>(slot_tpacall);
    auto tpgetrply = c.Entry<PFN_tpgetrply>(slot_tpgetrply);
    auto tpsblktime = c.Entry<PFN_tpsblktime>(slot_tpsblktime);
    if (!tpalloc || !tpfree || !tpacall || !tpgetrply || !tpsblktime) {
        failureText_ = GbkEncode(MissingEntry(!tpalloc     ? slot_tpalloc
                                              : !tpfree    ? slot_tpfree
                                              : !tpacall   ? slot_tpacall
                                              : !tpgetrply ? slot_tpgetrply
                                                           : slot_tpsblktime));
        return failure_;
    }
    char* send = tpalloc("CARRAY", nullptr, DataLen > 0 ? DataLen : 1);
    if (!send) {
        failureText_ = GbkEncode(QStringLiteral("内存分配失败(tpalloc)!") + ErrnoText(c));
        return failure_;
    }
    if (Data && DataLen > 0)
        std::memcpy(send, Data, static_cast<size_t>(DataLen));
    const int cd = tpacall(GbkEncode(Service).constData(), send, DataLen, 0);
    if (cd <= 0) {
        failure_ = LastErrno(c);
        failureText_ = "(" + QByteArray::number(failure_) + ")" + GbkEncode(ErrorText(c, failure_));
    } else {
        descriptor_ = cd;
        failure_ = 0;
    }
    tpfree(send);
    return failure_;
}

int TBinaryCallInFlight::Receive(char*& OutBuf, int& OutLen, int TimeOut)
{
    OutBuf = static_cast<char*>(std::calloc(1, kBlockSize));
    OutLen = 0;
    if (!Pending()) {
        PutBlockText(OutBuf, failure_ ? failureText_ : GbkEncode(u"没有等待应答的调用"));
        return failure_ ? failure_ : -1;
    }
    int cd = std::exchange(descriptor_, 0);
    const TTuxedoClient& c = TuxedoClient();
    auto tpalloc = c.Entry<PFN_tpalloc>(slot_tpalloc);
    auto tpfree = c.Entry<PFN_tpfree>(slot_tpfree);
    auto tpgetrply = c.Entry<PFN_tpgetrply>(slot_tpgetrply);
    auto tpsblktime = c.Entry<PFN_tpsblktime>(slot_tpsblktime);
    char* recv = tpalloc("CARRAY", nullptr, kCarrayReplySize);
    if (!recv) {
        PutBlockText(OutBuf, GbkEncode(QStringLiteral("内存分配失败(tpalloc)!") + ErrnoText(c)));
        descriptor_ = cd;  // still to be collected
        return -1;
    }
    if (TimeOut > 0)
        tpsblktime(TimeOut, TPBLK_MILLISECOND | TPBLK_NEXT);
    long len = 0;
    int result = 0;
    if (tpgetrply(&cd, &recv, &len, 0) < 0) {
        // As the one-step call tells its failures: a service's own with its code and text.
        result = LastErrno(c);
        QByteArray text;
        if (result == TPESVCFAIL) {
            auto tpurcode = c.Entry<PFN_gettpurcode>(slot_gettpurcode);
            const long code = tpurcode ? tpurcode() : 0;
            text = QByteArray(recv, qsizetype(strnlen(recv, size_t(len > 0 ? len : kCarrayReplySize))));
            if (code)
                result = int(code);
        } else {
            text = GbkEncode(ErrorText(c, result));
        }
        PutBlockText(OutBuf, "(" + QByteArray::number(result) + ")" + text);
    } else {
        TakeReply(OutBuf, OutLen, recv, len);
    }
    tpfree(recv);
    return result;
}

namespace {

constexpr int kAsyncReplySize = 256;
constexpr int kFastPolls = 200;

std::function<void(int)>& AsyncSleep()
{
    static std::function<void(int)> sleep;
    return sleep;
}

// "(" + the middleware's last error number + ")" + its text.
QByteArray AsyncErrorText(const TTuxedoClient& c)
{
    const int err = LastErrno(c);
    return GbkEncode(QStringLiteral("(") + QString::number(err) + QStringLiteral(")") + ErrorText(c, err));
}

}  // namespace

void SetAsyncPollSleep(std::function<void(int ms)> Sleep)
{
    AsyncSleep() = std::move(Sleep);
}

int CallServiceAsync(const QString& Service, const char* Data, int DataLen, char*& OutBuf, int& OutLen,
                     const TAsyncProgress& Progress)
{
    OutBuf = static_cast<char*>(std::calloc(1, kBlockSize));
    OutLen = 0;
    auto fail = [&](const QByteArray& text) {
        PutBlockText(OutBuf, text);
        OutLen = static_cast<int>(std::strlen(OutBuf));
        return -1;
    };
    if (Service.isEmpty())
        return fail(GbkEncode(u"服务名称不允许为空！"));
    const TTuxedoClient& c = TuxedoClient();
    auto tpalloc = c.Entry<PFN_tpalloc>(slot_tpalloc);
    auto tpfree = c.Entry<PFN_tpfree>(slot_tpfree);
    auto tpacall = c.Entry<PFN_tpacall>(slot_tpacall);
    auto tpgetrply = c.Entry<PFN_tpgetrply>(slot_tpgetrply);
    if (!tpalloc || !tpfree || !tpacall || !tpgetrply)
        return fail(GbkEncode(MissingEntry(!tpalloc   ? slot_tpalloc
                                           : !tpfree  ? slot_tpfree
                                           : !tpacall ? slot_tpacall
                                                      : slot_tpgetrply)));
    char* send = tpalloc("CARRAY", nullptr, DataLen > 0 ? DataLen : 1);
    char* recv = send ? tpalloc("CARRAY", nullptr, kAsyncReplySize) : nullptr;
    if (!send || !recv) {
        tpfree(send);
        return fail(GbkEncode(u"内存分配失败(tpalloc)!"));
    }
    if (Data && DataLen > 0)
        std::memcpy(send, Data, static_cast<size_t>(DataLen));
    const QByteArray service = GbkEncode(Service);
    const auto sent = std::chrono::steady_clock::now();
    int cd = tpacall(service.constData(), send, DataLen, 0);
    if (cd < 0) {
        const QByteArray text = GbkEncode(u"异步调用服务失败: ") + AsyncErrorText(c);
        tpfree(send);
        tpfree(recv);
        return fail(text);
    }
    int result = 0;
    long len = 0;
    for (int polls = 1;; ++polls) {
        result = tpgetrply(&cd, &recv, &len, TPNOBLOCK);
        if (result >= 0)
            break;
        if (LastErrno(c) != TPEBLOCK) {
            const QByteArray text = GbkEncode(u"异步调用服务失败: ") + AsyncErrorText(c);
            tpfree(send);
            tpfree(recv);
            return fail(text);
        }
        const int wait = polls <= kFastPolls ? 10 : 500;
        if (AsyncSleep())
            AsyncSleep()(wait);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        if (Progress) {
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - sent;
            Progress(elapsed.count() / 86400.0);
        }
    }
    if (len + 1 > kBlockSize) {
        std::free(OutBuf);
        OutBuf = static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1));
    }
    if (len > 0)
        std::memcpy(OutBuf, recv, static_cast<size_t>(len));
    OutBuf[len > 0 ? len : 0] = '\0';
    OutLen = static_cast<int>(len);
    tpfree(send);
    tpfree(recv);
    return result;
}
