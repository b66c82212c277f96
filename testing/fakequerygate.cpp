/*
 * Answers the dataset's middleware calls through a table of plain functions that the gate installs
 * when made and removes when destroyed. A synchronous call gets the handler's reply at once. An
 * asynchronous one has its reply worked out at sending and kept under a descriptor until the delay
 * has passed and it is fetched. Replies go out in buffers counted on the gate, so a test can see
 * whether the caller freed them.
 */
#include "testing/fakequerygate.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/query/rowpacket.h"

#include <QElapsedTimer>

#include <cstring>
#include <map>

namespace testing_support {

namespace {
// Plain function pointers carry no object, so the calls find their gate here; one gate at a time.
FakeQueryGate* g_gate = nullptr;
struct Pending {
    QByteArray reply;
    QElapsedTimer since;
    int delay;
};
std::map<int, Pending> g_pending;
int g_nextCd = 1;
int g_errno = 0;
}  // namespace

struct FakeGateCalls {
    static char* alloc(const char*, const char*, long size)
    {
        ++g_gate->liveBuffers_;
        // At least one byte and zero-filled, so text copied into a larger buffer is already
        // terminated.
        char* p = new char[static_cast<size_t>(size > 0 ? size : 1)];
        std::memset(p, 0, static_cast<size_t>(size > 0 ? size : 1));
        return p;
    }
    static void free(char* p)
    {
        // Null is not counted, which keeps the live count level.
        if (p) {
            --g_gate->liveBuffers_;
            delete[] p;
        }
    }
    static QByteArray answer(const char* svc, const char* data)
    {
        // The request is read up to its zero byte, not by the length passed in, so it must be
        // terminated.
        FakeQueryGate::Call c{QString::fromLatin1(svc), GbkDecode(QByteArrayView(data, std::strlen(data)))};
        g_gate->calls_.append(c);
        return g_gate->handler_ ? g_gate->handler_(c) : rowpacket::EmptyPacket();
    }
    static void deliver(const QByteArray& reply, char** odata, long* olen)
    {
        // The caller's buffer is replaced, so it must read the pointer back. A 5-byte reply gets 6
        // bytes, and the length reported is 5.
        free(*odata);
        *odata = alloc("STRING", nullptr, static_cast<long>(reply.size() + 1));
        std::memcpy(*odata, reply.constData(), static_cast<size_t>(reply.size()));
        *olen = static_cast<long>(reply.size());
    }
    static int call(const char* svc, char* idata, long, char** odata, long* olen, long)
    {
        // A set failure comes before the handler: the call is not recorded, but the text is still
        // delivered.
        if (g_gate->tpcallRc_) {
            deliver(g_gate->tpcallText_, odata, olen);
            return g_gate->tpcallRc_;
        }
        deliver(answer(svc, idata), odata, olen);
        return 0;
    }
    static int acall(const char* svc, char* idata, long, long)
    {
        if (g_gate->tpacallRc_)
            return g_gate->tpacallRc_;
        // Numbers run on from one gate to the next, so a descriptor left from an earlier gate
        // matches nothing.
        const int cd = g_nextCd++;
        // The delay is copied at sending; changing it later does not touch requests already under
        // way.
        Pending p{answer(svc, idata), QElapsedTimer(), g_gate->delayMs_};
        p.since.start();
        g_pending[cd] = p;
        return cd;
    }
    static int getrply(int* cd, char** odata, long* olen, long)
    {
        auto it = g_pending.find(*cd);
        if (it == g_pending.end()) {
            g_errno = 2;  // bad descriptor
            return -1;
        }
        if (it->second.delay < 0 || it->second.since.elapsed() < it->second.delay) {
            g_errno = 3;  // not yet
            return -1;
        }
        deliver(it->second.reply, odata, olen);
        // A reply is fetched once; asking again for the same descriptor fails with 2.
        g_pending.erase(it);
        return 0;
    }
    static int err() { return g_errno; }
};

FakeQueryGate::FakeQueryGate()
{
    g_gate = this;
    g_pending.clear();
    api_.tpalloc = &FakeGateCalls::alloc;
    api_.tpfree = &FakeGateCalls::free;
    api_.tpcall = &FakeGateCalls::call;
    api_.tpacall = &FakeGateCalls::acall;
    api_.tpgetrply = &FakeGateCalls::getrply;
    api_.gettperrno = &FakeGateCalls::err;
    SetKwGateApi(&api_);
}

FakeQueryGate::~FakeQueryGate()
{
    // The table is withdrawn before the pointer is cleared, as its functions use the gate
    // unchecked.
    SetKwGateApi(nullptr);
    g_pending.clear();
    g_gate = nullptr;
}

QStringList FakeQueryGate::queries() const
{
    QStringList out;
    for (const Call& c : calls_) {
        const qsizetype a = c.document.indexOf(QLatin1String("<Query TransactionCode=\"0\">"));
        const qsizetype b = c.document.indexOf(QLatin1String("</Query>"));
        // 27 is the length of the opening tag. A request without the element adds an empty string,
        // so the list keeps step with calls().
        QString q = a >= 0 && b > a ? c.document.mid(a + 27, b - a - 27) : QString();
        q.replace(QLatin1String("&quot;"), QLatin1String("\""));
        q.replace(QLatin1String("&apos;"), QLatin1String("'"));
        q.replace(QLatin1String("&lt;"), QLatin1String("<"));
        q.replace(QLatin1String("&gt;"), QLatin1String(">"));
        // Must come last: "&amp;lt;" stands for the text "&lt;", and undoing the ampersand first
        // would turn it into "<".
        q.replace(QLatin1String("&amp;"), QLatin1String("&"));
        out << q;
    }
    return out;
}

QByteArray FakeQueryGate::ParamsReply(int rowCount)
{
    return QByteArray("<?xml version=\"1.0\"?><PARAMSPKG RowCount=\"") + QByteArray::number(rowCount) + "\"/>";
}

}  // namespace testing_support
