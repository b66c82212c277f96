// The dataset's requests to the query gate: the process-wide binding of the workstation
// library, its log and figures, the request text and the calls that send it.
#include "framework/data/query/kwdataset.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/ovsdbutils.h"
#include "framework/data/common/progdir.h"
#include "framework/data/middleware/querygatemonitor.h"
#include "framework/data/middleware/tuxedo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

// ---------------------------------------------------------------------------------------
// Process-wide state of the gate: settings, figures, log and the bound library.

namespace {

const TKwGateApi* g_testApi = nullptr;
bool g_testApiChecked = false;

QString Stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void WriteLogRaw(const QString& entry)
{
    AppendQueryGateLog(entry);
}

void WriteLog(const QString& text)
{
    WriteLogRaw(Stamp() + QStringLiteral("：") + MaskPasswords(text) + QLatin1Char('\n'));
}

void WriteSqlLog(const QString& sql)
{
    WriteLogRaw(QString::number(QueryGateStatistics().Calls + 1) + QStringLiteral("：") + QString(127, QLatin1Char('-')) +
                QLatin1Char('\n') + Stamp() + QLatin1Char('\n') + MaskPasswords(sql) + QLatin1Char('\n'));
}

const TKwGateApi& GateApi()
{
    if (g_testApi) {
        if (!g_testApiChecked && g_testApi->tpchkauth)
            g_testApi->tpchkauth();
        g_testApiChecked = true;
        return *g_testApi;
    }
    static TKwGateApi bound;
    static std::once_flag once;
    // The process's one binding of the workstation library (BindTuxedoClient raises when it
    // is missing); this dataset needs the calls checked below.
    const TTuxedoClient* client = nullptr;
    try {
        client = &TuxedoClient();
    } catch (const KwError&) {
        throw KwError(QStringLiteral("找不到文件wtuxwstarn.dll, 请确认是否已经安装Tuxedo客户端!"));
    }
    const TTuxedoClient& c = *client;
    std::call_once(once, [&c] {
        TKwGateApi a;
        a.tpalloc = c.Entry<decltype(a.tpalloc)>(slot_tpalloc);
        a.tpfree = c.Entry<decltype(a.tpfree)>(slot_tpfree);
        a.tpcall = c.Entry<decltype(a.tpcall)>(slot_tpcall);
        a.tpacall = c.Entry<decltype(a.tpacall)>(slot_tpacall);
        a.tpgetrply = c.Entry<decltype(a.tpgetrply)>(slot_tpgetrply);
        a.gettperrno = c.Entry<decltype(a.gettperrno)>(slot_gettperrno);
        a.tpchkauth = c.Entry<decltype(a.tpchkauth)>(slot_tpchkauth);
        a.tpsblktime = c.Entry<decltype(a.tpsblktime)>(slot_tpsblktime);
        bound = a;
        if (a.tpchkauth)
            a.tpchkauth();
    });
    if (!bound.tpalloc || !bound.tpfree || !bound.tpcall || !bound.tpacall || !bound.tpgetrply)
        throw KwError(QStringLiteral("找不到文件wtuxwstarn.dll, 请确认是否已经安装Tuxedo客户端!"));
    return bound;
}

constexpr long kTpNoBlock = 0x1;
constexpr long kTpNoTran = 0x8;
constexpr int kTpeBlock = 3;

QString ReplyText(const char* buf, long len)
{
    if (!buf || len <= 0)
        return QString();
    const void* z = std::memchr(buf, 0, static_cast<size_t>(len));
    const qsizetype n = z ? static_cast<const char*>(z) - buf : len;
    return GbkDecode(QByteArrayView(buf, n));
}

using kwsql::VariantText;

}  // namespace

void SetKwGateApi(const TKwGateApi* api)
{
    g_testApi = api;
    g_testApiChecked = false;
}

QString KwXmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// --- the request ------------------------------------------------------------------------

TKwDataSet::Request TKwDataSet::BuildRequest(int execType)
{
    const QString session = qEnvironmentVariable("vc_session_id");
    if (session.isEmpty())
        sessionGate_ = false;
    const bool withSession = sessionGate_ && !session.isEmpty();
    Request r;
    r.Service = queryHis_ ? (withSession ? QStringLiteral("EXECSQL_HIS") : QStringLiteral("EXECSQLHIS"))
                          : (withSession ? QStringLiteral("EXECSQL_RC") : QStringLiteral("EXECSQL"));
    QString query;
    if (applyMode_)
        query = applyStatement_;
    else if (updaterMode_ == TLSUpdaterMode::apAfterPost)
        query = kwsql::AddRowidColumn(SQLText(), &tableName_);
    else
        query = SQLText();

    QString d;
    if (withSession)
        d += QStringLiteral("<vc_session_id>") + session + QStringLiteral("</vc_session_id>");
    d += QStringLiteral("<?xml version=\"1.0\"  standalone=\"yes\"?>");
    d += QStringLiteral("<ExecSQLPackage>");
    d += QStringLiteral("<DataParam DataBase=\"\" UserName=\"\" Password=\"\"/>");
    d += QStringLiteral("<Query TransactionCode=\"0\">") + KwXmlEscape(query) + QStringLiteral("</Query>");
    d += QStringLiteral("<ExecType>") + QString::number(execType) + QStringLiteral("</ExecType>");
    // Named-query texts are escaped like everything else: a "<" or "&" in a condition must
    // not break or rewrite the document.
    d += QStringLiteral("<QueryName>") + KwXmlEscape(queryName_.trimmed()) + QStringLiteral("</QueryName>");
    d += QStringLiteral("<QueryMode>2</QueryMode>");
    d += QStringLiteral("<QueryCondition>") + KwXmlEscape(queryCondition_) + QStringLiteral("</QueryCondition>");
    d += QStringLiteral("<ConnectNo>") + QString::number(connectNo_) + QStringLiteral("</ConnectNo>");
    for (const TKwParam& p : Params())
        d += QStringLiteral("<QueryParam Name=\"%1\" DataType=\"%2\" ParamType=\"%3\" Value=\"%4\"/>")
                 .arg(KwXmlEscape(p.Name))
                 .arg(p.DataType)
                 .arg(p.ParamType)
                 .arg(KwXmlEscape(VariantText(p.Value)));
    d += QStringLiteral("</ExecSQLPackage>");
    r.Document = d;
    return r;
}

int TKwDataSet::ExecuteQueryPackage(int execType)
{
    if (queryName_.trimmed().isEmpty() && SQLText().trimmed().isEmpty())
        throw KwError(QStringLiteral("请指定查询名或SQL语句！"));
    const Request req = BuildRequest(execType);
    lastRequest_ = req.Document;
    const TQueryGateSettings& cfg = QueryGateSettings();
    if (cfg.WriteSQL) {
        if (!queryName_.trimmed().isEmpty())
            WriteLog(QStringLiteral("查询名:") + queryName_.trimmed());
        if (!SQLText().isEmpty())
            WriteSqlLog(QStringLiteral("SQL:") + SQLText());
    }
    int result = 0;
    CallGate(req.Service, GbkEncode(req.Document), execType, result);
    return result;
}

namespace {

// A click handled during a wait may close the window whose dataset waits, and a closed window
// goes by deleteLater: its dataset would be freed under its own call. While any dataset
// waits on the user-interface thread, deferred deletions of that thread's objects are held
// and asked for again when the outermost wait ends, so they happen once the caller's handler
// has returned to its event loop. A window closes at once and goes after its reply was read.
class THeldDeletions : public QObject {
public:
    static THeldDeletions& Instance()
    {
        static auto* held = new THeldDeletions;  // the user-interface thread's, never freed
        return *held;
    }
    void Begin()
    {
        if (depth_++ == 0)
            QCoreApplication::instance()->installEventFilter(this);
    }
    void End()
    {
        if (--depth_ > 0)
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        std::vector<QPointer<QObject>> held;
        held.swap(held_);
        for (const QPointer<QObject>& o : held)
            if (o)
                o->deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::DeferredDelete || depth_ == 0)
            return false;
        held_.emplace_back(watched);
        return true;
    }

private:
    int depth_ = 0;
    std::vector<QPointer<QObject>> held_;
};

// Waits nest as event loops: a query started by input handled during a wait returns before
// the wait around it can. So the widget layer holds the user's input to other forms while a
// dataset waits on the user-interface thread and replays it when the outermost wait ends; the
// waiting form itself stays live. It installs that hold under the application by name, where
// every copy of this library in the process finds the same one. The other forms' timers and
// pushes are held with their input, so the waits they start queue after the running one.
QObject* WaitInputHold()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app ? app->findChild<QObject*>(QStringLiteral("kwWaitInputHold"), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

QString TKwDataSet::CallGate(const QString& service, const QByteArray& request, int execType, int& result)
{
    const TKwGateApi& api = GateApi();
    const TQueryGateSettings& cfg = QueryGateSettings();
    QueryGateCallStarted();
    QElapsedTimer clock;
    clock.start();

    struct Buffers {
        const TKwGateApi& api;
        char* send = nullptr;
        char* recv = nullptr;
        ~Buffers()
        {
            if (send)
                api.tpfree(send);
            if (recv)
                api.tpfree(recv);
        }
    } b{api};
    b.send = api.tpalloc("STRING", nullptr, static_cast<long>(request.size() + 1));
    if (!b.send)
        throw KwError(QStringLiteral("Error allocating Send buffer!"));
    b.recv = api.tpalloc("STRING", nullptr, 8192);
    if (!b.recv)
        throw KwError(QStringLiteral("Error allocating Receive buffer!"));
    std::memcpy(b.send, request.constData(), static_cast<size_t>(request.size()) + 1);

    QueryGateRequestSent(request.size());
    if (cfg.WriteSQL)
        WriteLog(QStringLiteral("传入字节数:%1(Byte)").arg(request.size()));
    const QByteArray svc = service.toLatin1();
    long replyLen = 0;
    RefuseWhileBusy();
    struct BusyScope {
        TKwDataSet& ds;
        explicit BusyScope(TKwDataSet& d) : ds(d)
        {
            ds.busy_ = true;
            emit ds.BusyChanged(true);
        }
        ~BusyScope()
        {
            ds.busy_ = false;
            emit ds.BusyChanged(false);
        }
    } busy(*this);
    if (syncReq_) {
        char* const given = b.recv;
        const int rc = api.tpcall(svc.constData(), b.send, 0, &b.recv, &replyLen, kTpNoTran | kTpNoBlock);
        if (rc != 0) {
            const long textLen = replyLen > 0 ? replyLen : (b.recv == given ? 8192 : 0);
            throw KwError(QStringLiteral("调用tpcall失败:") + QString::number(rc) + ReplyText(b.recv, textLen));
        }
    } else {
        int cd = api.tpacall(svc.constData(), b.send, 0, 0);
        if (cd < 1)
            throw KwError(QStringLiteral("调用tpacall失败:") + QString::number(cd));
        pendingCall_ = cd;
        QElapsedTimer waited, pumped;
        waited.start();
        pumped.start();
        const bool uiThread = QCoreApplication::instance() &&
                              QThread::currentThread() == QCoreApplication::instance()->thread();
        struct HoldDeletions {
            bool on;
            QPointer<QObject> input;
            HoldDeletions(bool ui, QObject* dataset) : on(ui)
            {
                if (!on)
                    return;
                THeldDeletions::Instance().Begin();
                input = WaitInputHold();
                if (input)
                    QMetaObject::invokeMethod(input, "WaitBegins", Qt::DirectConnection, Q_ARG(QObject*, dataset));
            }
            ~HoldDeletions()
            {
                if (!on)
                    return;
                if (input)
                    QMetaObject::invokeMethod(input, "WaitEnds", Qt::DirectConnection);
                THeldDeletions::Instance().End();
            }
        } hold(uiThread, this);
        bool timedOut = false;
        int rc = -1;
        for (;;) {
            int d = cd;
            if (api.tpsblktime) {
                // Blocked on the reply itself, so it is taken the moment it comes; on the
                // user-interface thread for at most the 50 ms between two passes of its events.
                const qint64 left = std::max<qint64>(1, timeOut_ + 1 - waited.elapsed());
                const qint64 slice = uiThread ? std::clamp<qint64>(50 - pumped.elapsed(), 1, left) : left;
                api.tpsblktime(static_cast<int>(std::min<qint64>(slice, INT_MAX)), TPBLK_MILLISECOND | TPBLK_NEXT);
                rc = api.tpgetrply(&d, &b.recv, &replyLen, 0);
            } else {
                // Without a bounded wait, polled: each poll waits a tenth of the time waited so
                // far (1 to 10 ms), so a reply that is ready is not left waiting a whole 10 ms.
                std::this_thread::sleep_for(
                    std::chrono::microseconds(std::clamp<qint64>(waited.nsecsElapsed() / 10000, 1000, 10000)));
                rc = api.tpgetrply(&d, &b.recv, &replyLen, kTpNoBlock);
            }
            timedOut = waited.elapsed() > timeOut_;
            if (rc != -1 || timedOut)
                break;
            if (api.gettperrno) {
                const int err = api.gettperrno();
                if (err != kTpeBlock && !(api.tpsblktime && err == TPETIME))
                    break;  // a real failure: no use waiting for the time-out
            }
            if (uiThread && pumped.elapsed() >= 50) {
                // Every window goes on working meanwhile; only this dataset is busy.
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                pumped.restart();
            }
        }
        if (rc != 0) {
            if (timedOut)
                throw KwError(QStringLiteral("调用服务超时!"));
            throw KwError(QStringLiteral("调用tpgetrply获取数据异常:") + QString::number(rc));
        }
    }
    const double seconds = clock.elapsed() / 1000.0;
    QueryGateTimeTaken(seconds);
    if (cfg.WriteSQL)
        WriteLog(QStringLiteral("当前执行时间:") + QString::number(seconds, 'g', 15) + QStringLiteral("(s)"));
    QueryGateReplyReceived(replyLen);
    if (cfg.WriteSQL)
        WriteLog(QStringLiteral("传出字节数:%1(Byte)").arg(replyLen));
    PublishQueryGateStatus();
    lastDuration_ = static_cast<int>(clock.elapsed());
    result = ParseQueryReply(execType, b.recv, replyLen);
    if (cfg.WriteSQL)
        WriteLog(QStringLiteral("当前使用了新版的数据格式"));
    return QString();
}

bool TKwDataSet::IsDataReply(const char* reply, qsizetype len)
{
    if (!reply || len <= 0)
        return false;
    if (reply[0] == 0x01) {
        const qsizetype last = std::min<qsizetype>(100, len - 1);
        for (qsizetype i = 1; i <= last; ++i)
            if (reply[i] == 0x08)
                return true;
    }
    return len >= 5 && std::memcmp(reply, "<?xml", 5) == 0;
}

namespace {
// The double-quoted value of attr after position from; -1 when missing.
qsizetype AttributeValue(const QString& text, const QString& attr, qsizetype from, QString& value)
{
    const qsizetype a = text.indexOf(attr + QLatin1Char('='), from, Qt::CaseInsensitive);
    if (a < 0)
        return -1;
    const qsizetype q = text.indexOf(QLatin1Char('"'), a + attr.size() + 1);
    if (q < 0)
        return -1;
    const qsizetype e = text.indexOf(QLatin1Char('"'), q + 1);
    if (e < 0)
        return -1;
    value = text.mid(q + 1, e - q - 1);
    return e + 1;
}

QString XmlUnescape(QString s)
{
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

void ReadOutputParams(std::vector<TKwParam>& params, const QString& reply)
{
    for (TKwParam& p : params) {
        if (p.ParamType != ptOutput && p.ParamType != ptInputOutput && p.ParamType != ptResult)
            continue;
        const QString key = QStringLiteral("Name=\"") + p.Name + QLatin1Char('"');
        const qsizetype at = reply.indexOf(key, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        QString v;
        if (AttributeValue(reply, QStringLiteral("Value"), at + key.size(), v) < 0)
            continue;
        bool ok = false;
        switch (p.DataType) {
        case kwfield::ftString:
        case kwfield::ftWideString:
            p.Value = XmlUnescape(v);
            break;
        case kwfield::ftSmallint:
        case kwfield::ftInteger:
        case kwfield::ftWord:
        case kwfield::ftBytes: {
            const int n = v.trimmed().toInt(&ok);
            p.Value = ok ? n : 0;
            break;
        }
        case kwfield::ftBoolean:
            p.Value = v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || v.trimmed() == QLatin1String("1");
            break;
        case kwfield::ftFloat:
        case kwfield::ftCurrency:
        case kwfield::ftBCD:
        case kwfield::ftDate:
        case kwfield::ftTime:
        case kwfield::ftDateTime:
        case kwfield::ftLargeint: {
            const double d = v.trimmed().toDouble(&ok);
            p.Value = ok ? d : 0.0;
            break;
        }
        default:
            break;
        }
    }
}
}  // namespace

int TKwDataSet::ParseQueryReply(int execType, const char* reply, qsizetype len)
{
    const QString head = Named(execType == kwExecQuery ? QStringLiteral("查询失败[") : QStringLiteral("执行失败[")) +
                         QString::number(len) + QStringLiteral("]:");
    auto fail = [&](const QString& msg) -> int { throw KwError(head + msg + QStringLiteral("\r\n") + lastRequest_); };
    if (execType != kwExecQuery) {
        const QString text = ReplyText(reply, len);
        if (text.contains(QLatin1String("<PARAMSPKG"))) {
            ReadOutputParams(params_, text);
            QString v;
            if (AttributeValue(text, QStringLiteral("RowCount"), 0, v) < 0)
                return 0;
            bool ok = false;
            const int n = v.trimmed().toInt(&ok);
            return ok ? n : 0;
        }
        if (IsDataReply(reply, len))
            return 0;
        return fail(text);
    }
    if (!IsDataReply(reply, len))
        return fail(ReplyText(reply, len));
    try {
        if (persistent_.empty() || !opening_) {
            store_.LoadPacket(reply, len, true, nullptr);
        } else {
            const QList<TKwFieldDef> defs = PersistentDefs();
            store_.LoadPacket(reply, len, checkFieldExist_, &defs);
        }
    } catch (const KwError& e) {
        return fail(
            (persistent_.empty() || !opening_ ? QStringLiteral("解析发生异常2[2]:") : QStringLiteral("解析发生异常1[2]:")) +
            e.message());
    }
    return 0;
}
