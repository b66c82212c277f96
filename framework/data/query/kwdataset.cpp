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

using kwsql::IsDateType;
using kwsql::VariantText;

bool IsStringType(uint8_t t)
{
    return t == kwfield::ftString || t == kwfield::ftFixedChar || t == kwfield::ftWideString || t == kwfield::ftGuid;
}

QDateTime FromDays(double days)
{
    static const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return base.addMSecs(static_cast<qint64>(days * 86400000.0 + (days >= 0 ? 0.5 : -0.5)));
}

QStringList SplitNames(const QString& list)
{
    QStringList out;
    for (const QString& p : list.split(QLatin1Char(';')))
        if (!p.trimmed().isEmpty())
            out << p.trimmed();
    return out;
}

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

// ---------------------------------------------------------------------------------------
// Fields

QVariant TKwField::Value() const
{
    return ds_->FieldValue(*this);
}
QString TKwField::AsString() const
{
    const QVariant v = Value();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return VariantText(v);
}
qint64 TKwField::AsInteger() const
{
    return Value().toLongLong();
}
double TKwField::AsFloat() const
{
    const TKwDataSet& d = *ds_;
    // A stored figure in its plain text is read from its bytes, with no value made of it:
    // quote ticks read several figures of each row they write.
    const bool figure = type_ == kwfield::ftFloat || type_ == kwfield::ftCurrency || type_ == kwfield::ftBCD ||
                        type_ == kwfield::ftFMTBcd;
    if (!d.calc_ && figure && d.Active() && !IsCalculated() && storeIndex_ >= 0) {
        const bool editing = d.state_ == TKwDataSetState::dsEdit || d.state_ == TKwDataSetState::dsInsert;
        if (editing && d.buf_.Marks[static_cast<size_t>(slot_)] != 0)
            return d.buf_.Values[static_cast<size_t>(slot_)].toDouble();
        TRowDataInfo* row = editing ? d.buf_.Row
                                    : (d.cur_.pos >= 0 && d.cur_.pos < d.RecordCount() ? d.store_.GetRowData(d.cur_.pos)
                                                                                       : nullptr);
        if (row) {
            int len = 0;
            const char* v = d.store_.ValueOf(row, storeIndex_, len);
            if (len == 0)
                return 0;
            if (v[0] != ' ' && v[0] != '+' && !std::isspace(static_cast<unsigned char>(v[len - 1]))) {
                double x = 0;
                const auto [end, ec] = std::from_chars(v, v + len, x);
                if (ec == std::errc() && end == v + len)
                    return x;
            }
        }
    }
    return Value().toDouble();
}

bool TKwField::AsBoolean() const
{
    return Value().toBool();
}
QDateTime TKwField::AsDateTime() const
{
    return Value().toDateTime();
}
void TKwField::SetValue(const QVariant& value)
{
    ds_->SetFieldValue(*this, value);
}

// ---------------------------------------------------------------------------------------
// The dataset

TKwDataSet::TKwDataSet(QObject* parent) : QObject(parent) { }

TKwDataSet::~TKwDataSet()
{
    SetMasterSource(nullptr);
    for (TKwDataSet* d : details_) {
        d->master_ = nullptr;
        QObject::disconnect(d->masterLink_);
    }
}

QString TKwDataSet::Named(const QString& text) const
{
    return objectName() + text;
}

void TKwDataSet::SetSQL(const QStringList& lines)
{
    sql_ = lines;
    for (QString& l : sql_)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    RenewParams();
}

QString TKwDataSet::SQLText() const
{
    return sql_.join(QStringLiteral("\r\n"));
}

std::vector<TKwParam> KwParamsOfSql(const QString& text, const std::vector<TKwParam>& old)
{
    std::vector<TKwParam> renewed;
    // Placeholders outside quoted parts; "::" and ":=" are not parameters.
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted || c != QLatin1Char(':') || i + 1 >= text.size())
            continue;
        qsizetype j = i + 1;
        while (j < text.size() && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_')))
            ++j;
        if (j == i + 1)
            continue;
        const QString name = text.mid(i + 1, j - i - 1);
        i = j - 1;
        auto same = [&](const TKwParam& p) { return p.Name.compare(name, Qt::CaseInsensitive) == 0; };
        if (std::any_of(renewed.begin(), renewed.end(), same))
            continue;
        auto kept = std::find_if(old.begin(), old.end(), same);
        renewed.push_back(kept != old.end() ? *kept : TKwParam{name, kwfield::ftUnknown, ptInput, QVariant()});
    }
    return renewed;
}

void KwFillParamsFromMaster(std::vector<TKwParam>& params, TKwDataSet* master)
{
    if (!master || !master->Active())
        return;
    for (TKwParam& p : params) {
        try {
            if (TKwField* f = master->FindField(p.Name))
                p.Value = master->IsEmpty() ? QVariant() : f->Value();
        } catch (const std::exception&) {
            // a master field that cannot be read leaves the parameter as it was
        }
    }
}

void TKwDataSet::RenewParams()
{
    params_ = KwParamsOfSql(SQLText(), params_);
}

std::vector<TKwParam>& TKwDataSet::Params()
{
    FillParamsFromMaster();
    return params_;
}

TKwParam& TKwDataSet::ParamByName(const QString& name)
{
    for (TKwParam& p : Params())
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw KwError(Named(QStringLiteral(": Parameter '") + name + QStringLiteral("' not found")));
}

TKwParam& TKwDataSet::AddParam(const QString& name, uint8_t dataType, int paramType)
{
    params_.push_back(TKwParam{name, dataType, paramType, QVariant()});
    return params_.back();
}

TKwField& TKwDataSet::AddField(const QString& name, uint8_t type, int size, bool required, TKwFieldDef::Kind kind)
{
    if (Active())
        throw KwError(Named(QStringLiteral(": Cannot perform this operation on an open dataset")));
    if (name.trimmed().isEmpty())
        throw KwError(Named(QStringLiteral(": Field name missing")));
    for (const auto& f : persistent_)
        if (f->name_.compare(name, Qt::CaseInsensitive) == 0)
            throw KwError(Named(QStringLiteral(": Duplicate field name '") + name + QLatin1Char('\'')));
    auto f = std::make_unique<TKwField>();
    f->ds_ = this;
    f->name_ = name;
    f->type_ = type;
    f->size_ = size;
    f->required_ = required;
    f->kind_ = kind;
    f->slot_ = static_cast<int>(persistent_.size());
    f->storeIndex_ = -1;
    persistent_.push_back(std::move(f));
    fields_.push_back(persistent_.back().get());
    return *persistent_.back();
}

TKwField& TKwDataSet::AddLookupField(const QString& name, uint8_t type, int size, const TKwLookupInfo& info)
{
    if (!info.DataSet || SplitNames(info.KeyFields).isEmpty() || SplitNames(info.LookupKeyFields).isEmpty() ||
        info.ResultField.trimmed().isEmpty() || SplitNames(info.KeyFields).size() != SplitNames(info.LookupKeyFields).size())
        throw KwError(Named(QStringLiteral(": Lookup information for field '") + name + QStringLiteral("' is incomplete")));
    TKwField& f = AddField(name, type, size, false, TKwFieldDef::fkLookup);
    f.lookup_ = info;
    f.lookupSet_ = info.DataSet;
    return f;
}

QList<TKwFieldDef> TKwDataSet::PersistentDefs() const
{
    QList<TKwFieldDef> defs;
    for (const auto& f : persistent_)
        defs.append(TKwFieldDef{f->name_, f->type_, f->size_, f->required_, f->kind_});
    return defs;
}

void TKwDataSet::FillParamsFromMaster()
{
    KwFillParamsFromMaster(params_, master_);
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

// --- open and close ---------------------------------------------------------------------

void TKwDataSet::Open()
{
    if (Active())
        return;
    InternalOpen(true);
}

void TKwDataSet::RefuseWhileBusy() const
{
    if (busy_)
        throw KwError(Named(QStringLiteral("正在等待上一个请求的应答，请稍后再试。")));
}

void TKwDataSet::InternalOpen(bool fromServer)
{
    RefuseWhileBusy();  // before the close: the waiting request keeps what it has
    int step = 1;
    try {
        indexApplied_ = false;
        appliedIndexFields_.clear();
        appliedDescFields_.clear();
        if (Active())
            Close();
        struct Opening {
            bool& f;
            explicit Opening(bool& flag) : f(flag) { f = true; }
            ~Opening() { f = false; }
        } opening(opening_);
        if (fromServer) {
            ExecuteQueryPackage(kwExecQuery);
        } else {
            const QByteArray p = SavedData().toByteArray();
            const qsizetype n = p.size() > 0 && p.endsWith('\0') ? p.size() - 1 : p.size();
            // Only row packets are taken: the store has no other form of rows to show.
            if (!rowpacket::IsRowPacket(QByteArrayView(p.constData(), n)))
                throw KwError(QStringLiteral("数据不是行数据包，无法打开！"));
            const QList<TKwFieldDef> defs = PersistentDefs();
            store_.LoadPacket(p.constData(), n, fromServer_ ? true : checkFieldExist_, defs.isEmpty() ? nullptr : &defs);
        }
        step = 2;
        cur_.pos = -1;
        BuildFields(step);
        step = 9;
        RunInternalCalcPass();
        step = 10;
        state_ = TKwDataSetState::dsBrowse;
        ApplyFilterAndIndex();
        cur_.pos = RecordCount() > 0 ? 0 : -1;
        cur_.eof = cur_.bof = RecordCount() == 0;
    } catch (const KwError& e) {
        store_.Clear();
        ClearFieldList();
        state_ = TKwDataSetState::dsInactive;
        cur_.pos = -1;
        DataChangedAll();
        throw KwError(QStringLiteral("[QueryName=") + queryName_ + QStringLiteral("]InternalOpen[") + QString::number(step) +
                      QStringLiteral("] Error:") + e.message());
    }
    DataChangedAll();
    for (TKwDataSet* d : details_)
        d->RefreshDetail();
}

void TKwDataSet::BuildFields(int& step)
{
    ClearFieldList();
    const TKwDBFields& sf = store_.Fields();
    auto shown = [&](int i) { return !(updaterMode_ == TLSUpdaterMode::apAfterPost && i == sf.RowIdIndex); };
    // The field definitions: every shown store field needs a name.
    int made = 0;
    for (int i = 0; i < sf.Count(); ++i) {
        if (!shown(i))
            continue;
        if (sf.Field(i)->Name.trimmed().isEmpty()) {
            QString names;
            for (int k = 0; k < sf.Count(); ++k)
                names += sf.Field(k)->Name + QLatin1Char(';');
            throw KwError(QStringLiteral("InternalInitFieldDefs Error[") + QString::number(made) +
                          QStringLiteral("][2]\r\n") + names);
        }
        ++made;
    }
    if (!persistent_.empty()) {
        BindPersistentFields(step);
        return;
    }
    step = 3;
    for (int i = 0; i < sf.Count(); ++i) {
        const TKwDBField* s = sf.Field(i);
        if (!shown(i))
            continue;
        auto f = std::make_unique<TKwField>();
        f->ds_ = this;
        f->name_ = s->Name;
        f->type_ = s->FieldType;
        f->size_ = s->Size;
        f->required_ = s->Required;
        f->kind_ = s->InternalCalc ? TKwFieldDef::fkInternalCalc : TKwFieldDef::fkData;
        f->slot_ = static_cast<int>(fields_.size());
        f->storeIndex_ = i;
        fields_.push_back(f.get());
        defaultFields_.push_back(std::move(f));
    }
}

void TKwDataSet::BindPersistentFields(int& step)
{
    step = 4;
    QList<TKwFieldDef> calcs;
    for (const auto& f : persistent_)
        if (f->IsCalculated())
            calcs.append(TKwFieldDef{f->name_, f->type_, f->size_, f->required_, f->kind_});
    store_.SetCalcFields(calcs);
    step = 5;
    const TKwDBFields& sf = store_.Fields();
    for (const auto& f : persistent_) {
        f->storeIndex_ = sf.IndexOfName(f->name_);
        if (f->IsCalculated())
            continue;
        if (f->storeIndex_ < 0 || (updaterMode_ == TLSUpdaterMode::apAfterPost && f->storeIndex_ == sf.RowIdIndex))
            throw KwError(Named(QStringLiteral(": Field '") + f->name_ + QStringLiteral("' not found")));
    }
    for (const auto& f : persistent_) {
        if (f->kind_ != TKwFieldDef::fkLookup)
            continue;
        bool complete = f->lookupSet_ != nullptr;
        for (const QString& k : SplitNames(f->lookup_.KeyFields))
            complete = complete && FindField(k) && !FindField(k)->IsCalculated();
        if (!complete)
            throw KwError(
                Named(QStringLiteral(": Lookup information for field '") + f->name_ + QStringLiteral("' is incomplete")));
        // A change of the looked-up rows shows in the lookup values.
        auto again = [this] { Recalc(); };
        lookupLinks_.push_back(connect(f->lookupSet_.data(), &TKwDataSet::DataSetChanged, this, again));
        lookupLinks_.push_back(connect(f->lookupSet_.data(), &TKwDataSet::RowChanged, this, again));
        lookupLinks_.push_back(connect(f->lookupSet_.data(), &QObject::destroyed, this, again));
    }
    step = 6;
    for (size_t i = 0; i < persistent_.size(); ++i)
        persistent_[i]->slot_ = static_cast<int>(i);
    step = 7;
    fields_.clear();
    for (const auto& f : persistent_)
        fields_.push_back(f.get());
}

void TKwDataSet::ClearFieldList()
{
    for (const QMetaObject::Connection& c : lookupLinks_)
        QObject::disconnect(c);
    lookupLinks_.clear();
    fields_.clear();
    defaultFields_.clear();
    for (const auto& f : persistent_)
        fields_.push_back(f.get());
    cacheValid_ = false;
    Recalc();
}

void TKwDataSet::RunInternalCalcPass()
{
    if (!store_.HasInternalCalcFields())
        return;
    store_.RunCalcPass([this](TRowDataInfo* row) {
        if (!innerPreCalcAll_)
            return;
        CalcContext ctx;
        ctx.Row = row;
        ctx.Internal = true;
        Calculate(ctx);
    });
    Recalc();
}

void TKwDataSet::RefreshInternalCalcFields()
{
    if (!Active())
        return;
    LeaveEdit();
    RunInternalCalcPass();
    DataChangedAll();
}

void TKwDataSet::Calculate(CalcContext& ctx)
{
    ctx.Values.assign(fields_.size(), QVariant());
    ctx.Marks.assign(fields_.size(), 0);
    CalcContext* outer = calc_;
    calc_ = &ctx;
    struct Restore {
        TKwDataSet* d;
        CalcContext* outer;
        ~Restore() { d->calc_ = outer; }
    } restore{this, outer};
    // Lookup values first: a calculation may use them.
    for (TKwField* f : fields_) {
        if (f->kind_ != TKwFieldDef::fkLookup)
            continue;
        TKwDataSet* other = f->lookupSet_.data();
        if (!other || !other->Active())
            continue;
        QVariantList keys;
        bool missing = false;
        for (const QString& k : SplitNames(f->lookup_.KeyFields)) {
            const QVariant v = CalcRead(FieldByName(k));
            missing = missing || v.isNull();
            keys << v;
        }
        if (missing)
            continue;
        ctx.Values[static_cast<size_t>(f->slot_)] = other->Lookup(
            f->lookup_.LookupKeyFields, keys.size() == 1 ? keys[0] : QVariant(keys), f->lookup_.ResultField);
    }
    if (OnCalcFields)
        OnCalcFields(*this);
}

QVariant TKwDataSet::CalcRead(const TKwField& f) const
{
    const size_t s = static_cast<size_t>(f.slot_);
    if (f.IsCalculated() || calc_->Marks[s])
        return calc_->Values[s];
    if (calc_->EditBuffer)
        return StoredFieldValue(f);
    if (!calc_->Row || f.storeIndex_ < 0)
        return QVariant();
    return ReadRow(calc_->Row, f);
}

void TKwDataSet::CalcWrite(TKwField& f, const QVariant& v)
{
    const size_t s = static_cast<size_t>(f.slot_);
    if (calc_->Internal) {
        // The open's pass writes into the row itself, without marking it changed.
        if (calc_->Row && f.storeIndex_ >= 0 && !f.IsCalculated()) {
            const QByteArray text = StoredText(v, f.type_);
            rowpacket::CheckValue(text);
            store_.ModifyField(calc_->Row, f.storeIndex_, false, text);
            return;
        }
    } else if (f.kind_ == TKwFieldDef::fkData) {
        throw KwError(Named(QStringLiteral(": Field '") + f.name_ + QStringLiteral("' cannot be modified")));
    }
    if (!v.isNull() || !calc_->Values[s].isNull()) {
        calc_->Values[s] = v;
        calc_->Marks[s] = f.kind_ == TKwFieldDef::fkInternalCalc ? 1 : 2;
    }
}

QVariant TKwDataSet::CalculatedValue(TRowDataInfo* row, bool editBuffer, const TKwField& f) const
{
    if (!row && !editBuffer)
        return QVariant();
    if (!cacheValid_ || cachedEpoch_ != calcEpoch_ || cached_.Row != row || cached_.EditBuffer != editBuffer) {
        cacheValid_ = false;
        CalcContext ctx;
        ctx.Row = row;
        ctx.EditBuffer = editBuffer;
        const_cast<TKwDataSet*>(this)->Calculate(ctx);
        cached_ = std::move(ctx);
        cachedEpoch_ = calcEpoch_;
        cacheValid_ = true;
    }
    return cached_.Values[static_cast<size_t>(f.slot_)];
}

void TKwDataSet::ApplyFilterAndIndex()
{
    if (filtered_ && !filter_.trimmed().isEmpty())
        FilterStore(true);
    ReapplyIndex(false);
}

void TKwDataSet::Close()
{
    if (!Active())
        return;
    RefuseWhileBusy();
    Cancel();  // an unposted edit goes with the rows
    buf_.Values.clear();
    buf_.Marks.clear();
    try {
        closedPacket_ = store_.BuildPacket();
        savedData_ = QVariant();
    } catch (const std::exception&) {
        // the rows are gone either way; closing must not fail on them
    }
    int step = 2;
    try {
        store_.Clear();
        step = 3;
        ClearFieldList();
    } catch (const KwError& e) {
        state_ = TKwDataSetState::dsInactive;
        cur_.pos = -1;
        cur_.eof = cur_.bof = true;
        DataChangedAll();
        throw KwError(QStringLiteral("TKwDataSet Close Error[") + QString::number(step) + QLatin1Char(']') + e.message());
    }
    state_ = TKwDataSetState::dsInactive;
    cur_.pos = -1;
    cur_.eof = cur_.bof = true;
    indexApplied_ = false;
    DataChangedAll();
}

QStringList TKwDataSet::RewriteOrderBy(const QStringList& sql, const QList<QPair<int, bool>>& fieldNumbers)
{
    QStringList parts;
    for (const auto& [number, desc] : fieldNumbers)
        parts << QString::number(number) + (desc ? QStringLiteral(" DESC") : QString());
    QStringList out = sql;
    const QString clause = QStringLiteral("ORDER BY ") + parts.join(QStringLiteral(", "));
    for (QString& line : out)
        if (line.left(8).toUpper() == QLatin1String("ORDER BY")) {
            line = clause;
            return out;
        }
    out << clause;
    return out;
}

void TKwDataSet::SortBySQL(const QList<QPair<int, bool>>& fieldNumbers)
{
    if (SQLText().trimmed().isEmpty())
        throw KwError(QString::fromLatin1(metaObject()->className()) + QStringLiteral(" is not SQL based dataset"));
    SetSQL(RewriteOrderBy(sql_, fieldNumbers));
    if (Active())
        Close();
    Open();
}

void TKwDataSet::Refresh()
{
    const int rec = Active() ? RecNo() : 0;
    try {
        Close();
        Open();
        if (rec > 0 && RecordCount() >= rec)
            SetRecNo(rec);
    } catch (const std::exception&) {
        // a failed refresh leaves the dataset as the failure left it
    }
}

int TKwDataSet::ExecSQL()
{
    RefuseWhileBusy();
    QVariant ownerData;
    if (BeforeExecute)
        BeforeExecute(*this, ownerData);
    const int rows = ExecuteQueryPackage(kwExecStatement);
    if (AfterExecute)
        AfterExecute(*this, ownerData);
    return rows;
}

void TKwDataSet::DataChangedAll()
{
    Recalc();
    if (updating_ == 0)
        emit DataSetChanged();
    else
        reshaped_ = true;
}

void TKwDataSet::RowWritten(int pos)
{
    if (updating_ == 0)
        emit RowChanged(pos);
    else if (rowWiseUpdates_ && !reshaped_ && pos >= 0)
        updatedRows_.push_back(pos);
}

// --- cursor -----------------------------------------------------------------------------

int TKwDataSet::RecordCount() const
{
    return Active() ? store_.RowCount() : 0;
}

int TKwDataSet::RecNo() const
{
    if (!Active())
        return 0;
    if (state_ == TKwDataSetState::dsInsert)
        return -1;
    if (cur_.pos < 0)
        return RecordCount() > 0 ? 1 : 0;
    return cur_.pos + 1;
}

void TKwDataSet::Scrolled()
{
    if (updating_ == 0) {
        emit CurrentChanged(cur_.pos);
        for (TKwDataSet* d : details_)
            d->RefreshDetail();
    }
}

TKwBookmark TKwDataSet::GetBookmark() const
{
    if (!Active() || cur_.pos < 0 || cur_.pos >= RecordCount())
        return TKwBookmark();
    TKwBookmark b(20, '\0');
    const int32_t rec = cur_.pos + 1;
    const int32_t seq = store_.GetRowData(cur_.pos)->Seq;
    std::memcpy(b.data(), &rec, 4);
    std::memcpy(b.data() + 10, &seq, 4);
    return b;
}

namespace {
bool ReadBookmark(const TKwBookmark& b, int32_t& rec, int32_t& seq)
{
    if (b.size() != 20)
        return false;
    std::memcpy(&rec, b.constData(), 4);
    std::memcpy(&seq, b.constData() + 10, 4);
    return true;
}
}  // namespace

bool TKwDataSet::BookmarkValid(const TKwBookmark& b) const
{
    int32_t rec = 0, seq = 0;
    return Active() && RecordCount() > 0 && ReadBookmark(b, rec, seq) && store_.IndexOfRow(rec, seq) >= 0;
}

void TKwDataSet::GotoBookmark(const TKwBookmark& b)
{
    CheckActive();
    LeaveEdit();
    int32_t rec = 0, seq = 0;
    const int at = ReadBookmark(b, rec, seq) ? store_.IndexOfRow(rec, seq) : -1;
    if (at < 0)
        throw KwError(QStringLiteral("Bookmark not found"));
    cur_.pos = at;
    cur_.eof = cur_.bof = false;
    Scrolled();
}

int TKwDataSet::CompareBookmarks(const TKwBookmark& a, const TKwBookmark& b)
{
    int32_t ra = 0, sa = 0, rb = 0, sb = 0;
    if (!ReadBookmark(a, ra, sa) || !ReadBookmark(b, rb, sb))
        return -1;
    if (a == b)
        return 0;
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

// --- fields -----------------------------------------------------------------------------

TKwField* TKwDataSet::FindField(const QString& name)
{
    // Case folds one unit to one unit: names of other lengths never match, and are passed by
    // their length (grids look fields up by name for every cell they show).
    for (auto& f : fields_)
        if (f->name_.size() == name.size() && f->name_.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TKwField& TKwDataSet::FieldByName(const QString& name)
{
    if (TKwField* f = FindField(name))
        return *f;
    throw KwError(Named(QStringLiteral(": Field '") + name + QStringLiteral("' not found")));
}

namespace {

// A text field's value: its bytes decoded, cut to the field's size.
QString StoredString(const TKwField& f, const char* v, int len)
{
    const bool cut = f.Size() > 0 && f.DataType() != kwfield::ftWideString;
    return GbkDecode(QByteArrayView(v, cut ? GbkCutPos(QByteArrayView(v, len), f.Size()) : len));
}

}  // namespace

QVariant TKwDataSet::ReadRow(TRowDataInfo* row, const TKwField& f) const
{
    int len = 0;
    const char* v = store_.ValueOf(row, f.storeIndex_, len);
    if (len == 0)
        return IsStringType(f.type_) ? QVariant(QString()) : QVariant();
    auto bad = [&](const QString& why) -> QVariant {
        const int rowLen = row->RowLen;
        const char* start = row->Text();
        const qsizetype off = v - start;
        const QByteArray tail(v, static_cast<qsizetype>(std::min<qsizetype>(rowLen - off, len + 20)));
        throw KwError(QStringLiteral("VarToBuffer Error FieldName:") + f.name_ + QLatin1Char('[') +
                      QString::number(f.storeIndex_) + QLatin1Char(']') + GbkDecode(QByteArrayView(v, len)) +
                      QLatin1Char('|') + GbkDecode(tail) + QLatin1Char('|') + why);
    };
    switch (f.type_) {
    case kwfield::ftString:
    case kwfield::ftFixedChar:
    case kwfield::ftGuid:
    case kwfield::ftWideString:
    case kwfield::ftVariant:
        return StoredString(f, v, len);
    case kwfield::ftSmallint:
    case kwfield::ftInteger:
    case kwfield::ftWord:
    case kwfield::ftAutoInc:
    case kwfield::ftLargeint: {
        bool ok = false;
        qint64 n = TKwCompare::ToInteger(v, len, &ok);
        if (!ok) {
            // Integers are sometimes sent with a zero fraction ("12.0"); any other fraction
            // would be lost, so it is an error.
            const QByteArray text = QByteArray(v, len).trimmed();
            const qsizetype dot = text.indexOf('.');
            if (dot > 0) {
                const QByteArray whole = text.left(dot);
                const QByteArray fraction = text.mid(dot + 1);
                if (std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; }))
                    n = TKwCompare::ToInteger(whole.constData(), int(whole.size()), &ok);
            }
            if (!ok)
                return bad(QStringLiteral("'%1' is not a valid integer value").arg(GbkDecode(QByteArrayView(v, len))));
        }
        if (f.type_ == kwfield::ftLargeint)
            return QVariant(n);
        if (f.type_ == kwfield::ftSmallint)
            return QVariant(static_cast<int>(static_cast<int16_t>(n)));
        if (f.type_ == kwfield::ftWord)
            return QVariant(static_cast<int>(static_cast<uint16_t>(n)));
        return QVariant(static_cast<int>(n));
    }
    case kwfield::ftBoolean:
        return TKwCompare::ToBoolean(v, len);
    case kwfield::ftFloat:
    case kwfield::ftCurrency:
    case kwfield::ftBCD:
    case kwfield::ftFMTBcd: {
        // Plain numbers, as the gate sends them, convert in place; the rest as before.
        if (v[0] != ' ' && v[0] != '+' && !std::isspace(static_cast<unsigned char>(v[len - 1]))) {
            double d = 0;
            const auto [end, ec] = std::from_chars(v, v + len, d);
            if (ec == std::errc() && end == v + len)
                return d;
        }
        bool ok = false;
        const double d = QByteArray(v, len).trimmed().toDouble(&ok);
        if (!ok)
            return bad(QStringLiteral("'%1' is not a valid floating point value").arg(GbkDecode(QByteArrayView(v, len))));
        return d;
    }
    case kwfield::ftDate:
    case kwfield::ftTime:
    case kwfield::ftDateTime:
    case kwfield::ftTimeStamp:
        return FromDays(TKwCompare::ToDateTime(v, len));
    default:
        return QVariant();
    }
}

QVariant TKwDataSet::FieldValue(const TKwField& f) const
{
    if (calc_)
        return CalcRead(f);
    if (!Active())
        return QVariant();
    if (f.IsCalculated()) {
        const bool editing = state_ == TKwDataSetState::dsEdit || state_ == TKwDataSetState::dsInsert;
        return CalculatedValue(editing ? buf_.Row
                                       : (cur_.pos >= 0 && cur_.pos < RecordCount() ? store_.GetRowData(cur_.pos) : nullptr),
                               editing, f);
    }
    return StoredFieldValue(f);
}

QVariant TKwDataSet::StoredFieldValue(const TKwField& f) const
{
    const bool editing = state_ == TKwDataSetState::dsEdit || state_ == TKwDataSetState::dsInsert;
    if (editing && buf_.Marks[static_cast<size_t>(f.slot_)] != 0)
        return buf_.Values[static_cast<size_t>(f.slot_)];
    TRowDataInfo* row = editing ? buf_.Row
                                : (cur_.pos >= 0 && cur_.pos < RecordCount() ? store_.GetRowData(cur_.pos) : nullptr);
    if (!row || f.storeIndex_ < 0)
        return IsStringType(f.type_) && editing ? QVariant(QString()) : QVariant();
    return ReadRow(row, f);
}

QVariant TKwDataSet::ValueAt(int row, int field) const
{
    if (!Active() || row < 0 || row >= RecordCount() || field < 0 || field >= FieldCount())
        return QVariant();
    if (state_ == TKwDataSetState::dsEdit && row == cur_.pos)
        return FieldValue(*fields_[static_cast<size_t>(field)]);
    const TKwField& f = *fields_[static_cast<size_t>(field)];
    if (f.IsCalculated())
        return CalculatedValue(store_.GetRowData(row), false, f);
    if (f.storeIndex_ < 0)
        return QVariant();
    return ReadRow(store_.GetRowData(row), f);
}

namespace {

// Whether a number's stored bytes are the text its value is shown by: a whole number of at
// most maxDigits digits, without a sign but '-', a leading zero or "-0".
bool IsOwnNumberText(const char* v, int len, int maxDigits)
{
    const int digits = len - (len > 0 && v[0] == '-' ? 1 : 0);
    if (digits < 1 || digits > maxDigits)
        return false;
    const char* d = v + (len - digits);
    for (int i = 0; i < digits; ++i)
        if (d[i] < '0' || d[i] > '9')
            return false;
    if (digits == 1 && d[0] == '0')
        return len == 1;
    return d[0] != '0';
}

}  // namespace

QString TKwDataSet::TextAt(int row, int field) const
{
    if (Active() && row >= 0 && row < RecordCount() && field >= 0 && field < FieldCount() &&
        !(state_ == TKwDataSetState::dsEdit && row == cur_.pos)) {
        const TKwField& f = *fields_[static_cast<size_t>(field)];
        if (!f.IsCalculated() && f.storeIndex_ >= 0) {
            int len = 0;
            const char* v = store_.ValueOf(store_.GetRowData(row), f.storeIndex_, len);
            switch (f.type_) {
            case kwfield::ftString:
            case kwfield::ftFixedChar:
            case kwfield::ftGuid:
            case kwfield::ftWideString:
                return len == 0 ? QString() : StoredString(f, v, len);
            case kwfield::ftInteger:
            case kwfield::ftAutoInc:
            case kwfield::ftLargeint:
                if (IsOwnNumberText(v, len, 9))
                    return QString::fromLatin1(v, len);
                break;
            case kwfield::ftFloat:
            case kwfield::ftCurrency:
            case kwfield::ftBCD:
            case kwfield::ftFMTBcd:
                if (IsOwnNumberText(v, len, 15))
                    return QString::fromLatin1(v, len);
                break;
            default:
                break;
            }
        }
    }
    const QVariant v = ValueAt(row, field);
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return VariantText(v);
}

bool TKwDataSet::StoredBytesAt(int row, int field, QByteArrayView& bytes) const
{
    if (!Active() || row < 0 || row >= RecordCount() || field < 0 || field >= FieldCount() ||
        (state_ == TKwDataSetState::dsEdit && row == cur_.pos))
        return false;
    const TKwField& f = *fields_[static_cast<size_t>(field)];
    if (f.IsCalculated() || f.storeIndex_ < 0)
        return false;
    int len = 0;
    const char* v = store_.ValueOf(store_.GetRowData(row), f.storeIndex_, len);
    bytes = QByteArrayView(v, len);
    return true;
}

void TKwDataSet::SetFieldValue(TKwField& f, const QVariant& v)
{
    if (calc_)
        return CalcWrite(f, v);
    if (state_ != TKwDataSetState::dsEdit && state_ != TKwDataSetState::dsInsert)
        throw KwError(Named(QStringLiteral(": Dataset not in edit or insert mode")));
    if (f.IsCalculated())
        throw KwError(Named(QStringLiteral(": Field '") + f.name_ + QStringLiteral("' cannot be modified")));
    Recalc();
    const size_t s = static_cast<size_t>(f.slot_);
    if (buf_.Marks[s] == 0 || !v.isNull() || !buf_.Values[s].isNull()) {
        buf_.Values[s] = v;
        buf_.Marks[s] = 1;
    }
    if (cur_.pos >= 0)
        RowWritten(cur_.pos);
}

// --- edits ------------------------------------------------------------------------------

void TKwDataSet::StartEdit(bool insert, bool append)
{
    CheckActive();
    if (readOnly_)
        throw KwError(Named(QStringLiteral(": Cannot modify a read-only dataset")));
    LeaveEdit();
    Recalc();
    ResetBuffer();
    if (buf_.Values.size() != fields_.size()) {
        buf_.Values.assign(fields_.size(), QVariant());
        buf_.Marks.assign(fields_.size(), 0);
    }
    appendMode_ = append;
    if (insert) {
        buf_.Row = nullptr;
        buf_.RecNo = -1;
        state_ = TKwDataSetState::dsInsert;
    } else {
        if (cur_.pos < 0 || cur_.pos >= RecordCount())
            throw KwError(QStringLiteral("No Records"));
        buf_.Row = store_.GetRowData(cur_.pos);
        buf_.RecNo = cur_.pos + 1;
        state_ = TKwDataSetState::dsEdit;
    }
}

void TKwDataSet::ResetBuffer()
{
    // The buffer keeps its room and its values; only the marks are cleared: rows edited one
    // after another neither allocate it nor free and make a value for every field each time.
    // A value is read only where its slot is marked, and the set that marks it writes it; a
    // close frees them.
    buf_.Row = nullptr;
    buf_.RecNo = -1;
    std::fill(buf_.Marks.begin(), buf_.Marks.end(), uint8_t(0));
}

void TKwDataSet::Edit()
{
    if (state_ == TKwDataSetState::dsEdit)
        return;
    StartEdit(false, false);
}
void TKwDataSet::Insert()
{
    StartEdit(true, false);
}
void TKwDataSet::Append()
{
    StartEdit(true, true);
}

void TKwDataSet::Cancel()
{
    if (state_ == TKwDataSetState::dsEdit || state_ == TKwDataSetState::dsInsert) {
        state_ = TKwDataSetState::dsBrowse;
        ResetBuffer();
        Recalc();
        if (cur_.pos >= 0)
            RowWritten(cur_.pos);
    }
}

void TKwDataSet::CheckRequired()
{
    const bool inserting = state_ == TKwDataSetState::dsInsert;
    for (size_t k = 0; k < fields_.size(); ++k) {
        // an edit checks only the fields it set: the others are passed by their mark
        if (!inserting && (k >= buf_.Marks.size() || buf_.Marks[k] == 0))
            continue;
        const TKwField* f = fields_[k];
        if (!f->required_ || f->IsCalculated())
            continue;
        const size_t s = static_cast<size_t>(f->slot_);
        if (!inserting && buf_.Marks[s] == 0)
            continue;
        const QVariant v = buf_.Marks[s] ? buf_.Values[s] : QVariant();
        if (v.isNull() || VariantText(v).trimmed().isEmpty())
            throw KwError(QStringLiteral("字段") + f->name_ + QStringLiteral("不能为空！"));
    }
}

QByteArray TKwDataSet::StoredText(const QVariant& v, uint8_t type)
{
    if (v.isNull() || !v.isValid())
        return QByteArray();
    if (IsDateType(type))
        return rowpacket::FormatDateTime(v.toDateTime());
    if (v.metaType().id() == QMetaType::Double)
        return rowpacket::FormatFloat(v.toDouble());
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QByteArray("True") : QByteArray("False");
    return GbkEncode(v.toString());
}

void TKwDataSet::StoredTextInto(const QVariant& v, uint8_t type, QByteArray& out)
{
    // Numbers and plain texts are written into the buffer the value had: rows built by the
    // hundred thousand do not allocate each value's text.
    const int id = v.metaType().id();
    if (id == QMetaType::Double) {
        StoredFloatInto(v.toDouble(), type, out);
        return;
    }
    if (!IsDateType(type)) {
        char buf[24];
        std::to_chars_result made{buf, std::errc()};
        if (id == QMetaType::Int || id == QMetaType::LongLong)
            made = std::to_chars(buf, buf + sizeof buf, v.toLongLong());
        else if (id == QMetaType::UInt || id == QMetaType::ULongLong)
            made = std::to_chars(buf, buf + sizeof buf, v.toULongLong());
        if (made.ptr != buf && made.ec == std::errc()) {
            out.resize(0);
            out.append(buf, made.ptr - buf);
            return;
        }
        if (id == QMetaType::QString) {
            const QString& text = *static_cast<const QString*>(v.constData());
            const qsizetype n = text.size();
            const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
            qsizetype ascii = 0;
            while (ascii < n && c[ascii] < 0x80)
                ++ascii;
            if (ascii == n) {
                out.resize(n);
                char* o = out.data();
                for (qsizetype i = 0; i < n; ++i)
                    o[i] = char(c[i]);
                return;
            }
        }
    }
    out = StoredText(v, type);
}

namespace {

// The shortest fixed text of a figure of at most six decimals (a price, a rate), as
// std::to_chars writes it, found by scaling: when v * 10^d is below 2^50 the decimal grid
// 10^-d is coarser than v's spacing, so at most one d-decimal number reads back as v, it is
// the nearest integer to the scaled value, and r / 10^d (both exact) is what reading it gives.
// The first d that reads back is the shortest. False for any other figure.
bool ShortDecimalText(double v, char* out, char*& end)
{
    static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    const double a = std::abs(v);
    for (int d = 1; d <= 6; ++d) {
        const double scaled = a * kScale[d];
        if (!(scaled < 0x1p50))
            return false;
        const double r = std::round(scaled);
        if (r / kScale[d] != a)
            continue;
        char digits[24];
        const auto made = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(r));
        const int n = static_cast<int>(made.ptr - digits);
        char* o = out;
        if (std::signbit(v))
            *o++ = '-';
        if (n <= d) {
            *o++ = '0';
            *o++ = '.';
            for (int z = n; z < d; ++z)
                *o++ = '0';
            std::memcpy(o, digits, static_cast<size_t>(n));
            o += n;
        } else {
            std::memcpy(o, digits, static_cast<size_t>(n - d));
            o += n - d;
            *o++ = '.';
            std::memcpy(o, digits + (n - d), static_cast<size_t>(d));
            o += d;
        }
        end = o;
        return true;
    }
    return false;
}

}  // namespace

void TKwDataSet::StoredFloatInto(double v, uint8_t type, QByteArray& out)
{
    if (IsDateType(type) || !std::isfinite(v)) {
        out = StoredText(QVariant(v), type);
        return;
    }
    char buf[400];
    // A whole number below 2^53 is written as that integer, the same digits the fixed
    // formatting gives it, for a fraction of its cost (-0 keeps its sign that way).
    const bool whole = v == std::trunc(v) && std::abs(v) < 9007199254740992.0 && !(v == 0 && std::signbit(v));
    if (char* end = nullptr; !whole && v != 0 && ShortDecimalText(v, buf, end)) {
        out.resize(end - buf);
        std::memcpy(out.data(), buf, static_cast<size_t>(end - buf));
        return;
    }
    const auto [ptr, ec] = whole ? std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v))
                                 : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (ec != std::errc()) {
        out = QByteArray();
        return;
    }
    out.resize(ptr - buf);
    std::memcpy(out.data(), buf, static_cast<size_t>(ptr - buf));
}

QString TKwDataSet::WhereOfCurrentRow(bool& byRowid, const QString& noKeyMessage)
{
    TRowDataInfo* row = buf_.Row ? buf_.Row : (cur_.pos >= 0 ? store_.GetRowData(cur_.pos) : nullptr);
    byRowid = false;
    const int rid = store_.Fields().RowIdIndex;
    if (row && rid >= 0) {
        const QString id = store_.ValueString(row, rid);
        if (!id.isEmpty()) {
            byRowid = true;
            return QStringLiteral(" where rowid = '") + id + QLatin1Char('\'');
        }
    }
    QStringList parts;
    for (auto& f : fields_)
        if (f->required_ && f->kind_ == TKwFieldDef::fkData)
            parts << f->name_ + QStringLiteral(" = ") +
                         kwsql::StoredLiteral(row ? store_.ValueString(row, f->storeIndex_) : QString(), f->type_);
    if (parts.isEmpty())
        throw KwError(noKeyMessage);
    return QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

int TKwDataSet::SendStatement(const QString& statement)
{
    applyMode_ = true;
    applyStatement_ = statement;
    struct Reset {
        TKwDataSet* d;
        ~Reset()
        {
            d->applyMode_ = false;
            d->applyStatement_.clear();
        }
    } reset{this};
    return ExecuteQueryPackage(kwExecStatement);
}

QByteArray* TKwRowTexts::Slot(int field)
{
    if (field < 0 || size_t(field) >= texts_.size())
        return nullptr;
    if (!set_[size_t(field)]) {
        set_[size_t(field)] = 1;
        given_.push_back(field);
    }
    return &texts_[size_t(field)];
}

const std::vector<int>& TKwRowTexts::Given()
{
    std::sort(given_.begin(), given_.end());
    return given_;
}

void TKwRowTexts::Reset()
{
    for (int f : given_)
        set_[size_t(f)] = 0;
    given_.clear();
}

void TKwRowTexts::Set(int field, double v)
{
    QByteArray* out = Slot(field);
    if (out)
        TKwDataSet::StoredFloatInto(v, types_[size_t(field)], *out);
}

void TKwRowTexts::Set(int field, int v)
{
    QByteArray* out = Slot(field);
    if (!out)
        return;
    if (IsDateType(types_[size_t(field)])) {
        *out = TKwDataSet::StoredText(QVariant(v), types_[size_t(field)]);
        return;
    }
    char buf[16];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out->resize(0);
    out->append(buf, end - buf);
}

void TKwRowTexts::Set(int field, const QString& v)
{
    QByteArray* out = Slot(field);
    if (!out)
        return;
    if (IsDateType(types_[size_t(field)]))
        *out = TKwDataSet::StoredText(QVariant(v), types_[size_t(field)]);
    else
        *out = GbkEncode(v);
}

void TKwRowTexts::Set(int field, const QVariant& v)
{
    if (QByteArray* out = Slot(field))
        TKwDataSet::StoredTextInto(v, types_[size_t(field)], *out);
}

void TKwRowTexts::SetStored(int field, QByteArrayView text)
{
    if (QByteArray* out = Slot(field)) {
        out->resize(0);
        out->append(text.data(), text.size());
    }
}

void TKwDataSet::AppendRows(int count, const std::function<void(int, TKwRowTexts&)>& fill)
{
    FinishBuiltRows(AddBuiltRows(count, fill));
}

void TKwDataSet::InsertRows(const std::vector<int>& before, const std::function<void(int, TKwRowTexts&)>& fill)
{
    CheckActive();
    if (filtered_ && !filter_.trimmed().isEmpty())
        throw KwError(Named(QStringLiteral(": rows are inserted between others only while no filter is set")));
    const int n = RecordCount();
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] < 0 || before[i] > n || (i > 0 && before[i] < before[i - 1]))
            throw KwError(Named(QStringLiteral(": the places of inserted rows must ascend within the rows")));
    std::vector<int> added;
    TRowDataInfo* last = nullptr;
    // What was built before a refused row still goes to its place, as its posts would have.
    const auto place = [&] {
        std::vector<int> places;
        places.reserve(added.size());
        for (int i : added)
            places.push_back(before[static_cast<size_t>(i)]);
        store_.PlaceLastRows(places);
        FinishBuiltRows(last);
    };
    try {
        last = AddBuiltRows(static_cast<int>(before.size()), fill, &added);
    } catch (...) {
        last = added.empty() ? nullptr : store_.GetRowData(store_.RowCount() - 1);
        place();
        throw;
    }
    place();
}

TRowDataInfo* TKwDataSet::AddBuiltRows(int count, const std::function<void(int, TKwRowTexts&)>& fill,
                                       std::vector<int>* added)
{
    StartRowPass(QStringLiteral("appended"));
    TKwRowTexts row = RowTextsOfFields();
    std::vector<QByteArrayView> values(static_cast<size_t>(store_.FieldCount()));
    TRowDataInfo* last = nullptr;
    for (int i = 0; i < count; ++i) {
        row.Reset();
        fill(i, row);
        std::fill(values.begin(), values.end(), QByteArrayView());
        bool assigned = false;
        for (auto& f : fields_) {
            const size_t s = static_cast<size_t>(f->slot_);
            if (row.set_[s] && f->IsCalculated())
                throw KwError(Named(QStringLiteral(": Field '") + f->name_ + QStringLiteral("' cannot be modified")));
            if (f->required_ && !f->IsCalculated() && (!row.set_[s] || row.texts_[s].trimmed().isEmpty()))
                throw KwError(QStringLiteral("字段") + f->name_ + QStringLiteral("不能为空！"));
            assigned = assigned || row.set_[s];
            if (row.set_[s] && f->storeIndex_ >= 0)
                values[static_cast<size_t>(f->storeIndex_)] = row.texts_[s];
        }
        // A row nothing was given for is not added, as a post of it adds none.
        if (assigned) {
            last = store_.AppendRow(values.data());
            if (added)
                added->push_back(i);
        }
    }
    return last;
}

void TKwDataSet::StartRowPass(const QString& Done)
{
    CheckActive();
    if (readOnly_)
        throw KwError(Named(QStringLiteral(": Cannot modify a read-only dataset")));
    if (updaterMode_ == TLSUpdaterMode::apAfterPost)
        throw KwError(Named(QStringLiteral(": rows ") + Done + QStringLiteral(" at once are not written to the database")));
    LeaveEdit();
    RefuseWhileBusy();
}

TKwRowTexts TKwDataSet::RowTextsOfFields() const
{
    TKwRowTexts row;
    row.texts_.resize(fields_.size());
    row.set_.resize(fields_.size());
    row.types_.resize(fields_.size());
    for (auto& f : fields_)
        row.types_[static_cast<size_t>(f->slot_)] = f->type_;
    return row;
}

void TKwDataSet::CheckRowTexts(TKwRowTexts& row, bool checkTexts) const
{
    for (int slot : row.Given()) {
        const TKwField* f = fields_[static_cast<size_t>(slot)];
        const size_t s = static_cast<size_t>(slot);
        if (f->IsCalculated())
            throw KwError(Named(QStringLiteral(": Field '") + f->name_ + QStringLiteral("' cannot be modified")));
        if (f->required_ && row.texts_[s].trimmed().isEmpty())
            throw KwError(QStringLiteral("字段") + f->name_ + QStringLiteral("不能为空！"));
        if (checkTexts)
            rowpacket::CheckValue(row.texts_[s]);
    }
}

void TKwDataSet::ModifyRows(const std::function<void(int, TKwRowTexts&)>& fill)
{
    StartRowPass(QStringLiteral("changed"));
    const int count = RecordCount();
    TRowDataInfo* current = cur_.pos >= 0 && cur_.pos < count ? store_.GetRowData(cur_.pos) : nullptr;
    // The rows as they stand: a filter or a sort key changed on the way moves none of them yet.
    std::vector<TRowDataInfo*> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows[static_cast<size_t>(i)] = store_.GetRowData(i);
    TKwRowTexts row = RowTextsOfFields();
    std::vector<QByteArrayView> values(static_cast<size_t>(store_.FieldCount()));
    std::vector<uint8_t> given(static_cast<size_t>(store_.FieldCount()));
    bool changed = false;
    // What was written before a refused row stays written, as its posts would have.
    const auto finish = [&] {
        if (!changed)
            return;
        Recalc();
        if (filtered_ && !filter_.trimmed().isEmpty())
            FilterStore(false);
        if (store_.NeedsResort() || store_.SortKeys().Count() > 0) {
            if (updating_ > 0)
                store_.MarkResort();
            else
                store_.Resort();
        }
        const int n = RecordCount();
        cur_.pos = current ? store_.IndexOfRow(cur_.pos + 1, current->Seq) : -1;
        if (cur_.pos < 0 && n > 0)
            cur_.pos = 0;
        cur_.eof = cur_.bof = n == 0;
        DataChangedAll();
    };
    try {
        for (int i = 0; i < count; ++i) {
            row.Reset();
            fill(i, row);
            CheckRowTexts(row);
            bool any = false;
            for (int slot : row.Given()) {
                const int stored = fields_[static_cast<size_t>(slot)]->storeIndex_;
                if (stored >= 0) {
                    values[static_cast<size_t>(stored)] = row.texts_[static_cast<size_t>(slot)];
                    given[static_cast<size_t>(stored)] = 1;
                    any = true;
                }
            }
            // The row is written once with all its new values.
            if (any) {
                store_.ModifyFields(rows[static_cast<size_t>(i)], values.data(), given.data(), true);
                changed = true;
                for (int slot : row.Given())
                    if (const int stored = fields_[static_cast<size_t>(slot)]->storeIndex_; stored >= 0)
                        given[static_cast<size_t>(stored)] = 0;
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TKwDataSet::FinishBuiltRows(TRowDataInfo* last)
{
    if (!last)
        return;
    if (filtered_ && !filter_.trimmed().isEmpty())
        FilterStore(false);
    if (store_.SortKeys().Count() > 0) {
        if (updating_ > 0)
            store_.MarkResort();
        else
            store_.Resort();
    }
    const int n = RecordCount();
    cur_.pos = store_.IndexOfRow(n, last->Seq);
    if (cur_.pos < 0)
        cur_.pos = n - 1;
    cur_.eof = cur_.bof = n == 0;
    DataChangedAll();
}

void TKwDataSet::Post()
{
    if (state_ != TKwDataSetState::dsEdit && state_ != TKwDataSetState::dsInsert)
        return;
    RefuseWhileBusy();
    const bool inserting = state_ == TKwDataSetState::dsInsert;
    const int posAtStart = cur_.pos;  // the user may move on while the statement waits
    CheckRequired();
    // The fields set, in field order (a field's slot is its place in the list): a post of a
    // few fields of a wide row walks those, not every field, each time.
    std::vector<TKwField*> set;
    set.reserve(16);
    for (size_t s = 0; s < buf_.Marks.size() && s < fields_.size(); ++s)
        if (buf_.Marks[s])
            set.push_back(fields_[s]);
    const bool assigned = !set.empty();
    // The row texts first: a value the store cannot hold is refused before anything is sent.
    // Their buffers live on from row to row, so rows built by the hundred thousand do not
    // allocate every figure's text.
    ++postDepth_;
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } depthGuard{postDepth_};
    std::vector<QByteArray> nested;
    std::vector<QByteArray>& texts = postDepth_ == 1 ? postTexts_ : nested;
    texts.resize(fields_.size());
    bool dataAssigned = false;
    for (TKwField* f : set) {
        StoredTextInto(buf_.Values[static_cast<size_t>(f->slot_)], f->type_, texts[static_cast<size_t>(f->slot_)]);
        rowpacket::CheckValue(texts[static_cast<size_t>(f->slot_)]);
        dataAssigned = dataAssigned || f->kind_ == TKwFieldDef::fkData;
    }
    if (updaterMode_ == TLSUpdaterMode::apAfterPost && dataAssigned) {
        QStringList names, values;
        for (TKwField* f : set) {
            if (f->kind_ != TKwFieldDef::fkData)
                continue;
            names << f->name_;
            values << kwsql::Literal(buf_.Values[static_cast<size_t>(f->slot_)], f->type_);
        }
        if (inserting) {
            SendStatement(QStringLiteral("insert into ") + tableName_ + QLatin1Char('(') + names.join(QLatin1Char(',')) +
                          QStringLiteral(") values (") + values.join(QLatin1Char(',')) + QLatin1Char(')'));
        } else {
            QString head = QStringLiteral("update ") + tableName_ + QStringLiteral(" set ");
            for (int i = 0; i < names.size(); ++i)
                head += names[i] + QStringLiteral(" = ") + values[i] +
                        (i + 1 < names.size() ? QStringLiteral(",") : QString());
            bool byRowid = false;
            const QString where = WhereOfCurrentRow(byRowid,
                                                    QStringLiteral("此表") + tableName_ + QStringLiteral("无主键！"));
            const int n = SendStatement(byRowid ? head + where : kwsql::KeyCheckedBlock(tableName_, head, where));
            // An update by row identifier that changed nothing was lost (the row went away or
            // moved): it must not look written.
            if (byRowid ? n < 1 : n != 1)
                throw KwError(QStringLiteral("更新到数据库失败！"));
        }
    }
    // The statement went through (or none was needed): now the rows change.
    cur_.pos = std::min(posAtStart, RecordCount() - 1);
    TRowDataInfo* row = buf_.Row;
    int at = cur_.pos;
    if (inserting && assigned) {
        int seq = 0;
        const int count = RecordCount();
        at = appendMode_ || cur_.pos < 0 ? count : cur_.pos;
        if (updating_ == 0)
            emit RowInserting(at);
        else
            reshaped_ = true;
        row = store_.InsertRow(appendMode_ || cur_.pos < 0 ? -1 : cur_.pos, seq);
        if (updating_ == 0)
            emit RowInserted(at);
    }
    // Sorted rows before this write stay sorted but for the written row.
    const bool othersInOrder = !store_.NeedsResort();
    const bool othersInBatchOrder = othersInOrder || store_.OnlyMarkedRowsMoved();
    if (row && assigned) {
        // The row is written once with all its new values.
        for (TKwField* f : set)
            if (f->storeIndex_ >= 0)
                GiveStored(f->storeIndex_, texts[static_cast<size_t>(f->slot_)]);
        WriteGiven(row);
    }
    state_ = TKwDataSetState::dsBrowse;
    Recalc();
    ResetBuffer();
    if (!row || (inserting && !assigned)) {
        return;
    }
    PlaceWrittenRow(row, at, othersInOrder, othersInBatchOrder);
}

void TKwDataSet::GiveStored(int storeIndex, QByteArrayView text)
{
    const size_t n = static_cast<size_t>(store_.FieldCount());
    if (writeGiven_.size() != n) {
        writeValues_.assign(n, QByteArrayView());
        writeGiven_.assign(n, 0);
    }
    writeValues_[static_cast<size_t>(storeIndex)] = text;
    writeGiven_[static_cast<size_t>(storeIndex)] = 1;
}

void TKwDataSet::WriteGiven(TRowDataInfo* row)
{
    if (writeGiven_.empty())
        return;
    const auto clear = qScopeGuard([this] { std::fill(writeGiven_.begin(), writeGiven_.end(), uint8_t(0)); });
    store_.ModifyFields(row, writeValues_.data(), writeGiven_.data(), true);
}

TKwRowTexts TKwDataSet::RowTexts() const
{
    return RowTextsOfFields();
}

void TKwDataSet::ModifyRecord(TKwRowTexts& texts)
{
    const auto reset = qScopeGuard([&texts] { texts.Reset(); });
    StartRowPass(QStringLiteral("changed"));
    if (cur_.pos < 0 || cur_.pos >= RecordCount())
        throw KwError(QStringLiteral("No Records"));
    if (texts.texts_.size() != fields_.size())
        throw KwError(Named(QStringLiteral(": the row texts are not of this dataset's fields")));
    // the store checks the texts themselves before it writes any of them
    CheckRowTexts(texts, false);
    TRowDataInfo* row = store_.GetRowData(cur_.pos);
    const int at = cur_.pos;
    const bool othersInOrder = !store_.NeedsResort();
    const bool othersInBatchOrder = othersInOrder || store_.OnlyMarkedRowsMoved();
    for (int slot : texts.Given())
        if (const int stored = fields_[static_cast<size_t>(slot)]->storeIndex_; stored >= 0)
            GiveStored(stored, texts.texts_[static_cast<size_t>(slot)]);
    WriteGiven(row);
    Recalc();
    PlaceWrittenRow(row, at, othersInOrder, othersInBatchOrder);
}

void TKwDataSet::PlaceWrittenRow(TRowDataInfo* row, int at, bool othersInOrder, bool othersInBatchOrder)
{
    cur_.pos = store_.IndexOfRow(at + 1, row->Seq);
    if (cur_.pos < 0)
        cur_.pos = std::min(at, RecordCount() - 1);
    writtenBookmark_ = GetBookmark();
    RowWritten(cur_.pos);
    // A filtered or indexed dataset puts the written row where it now belongs.
    if (filtered_ || !indexName_.isEmpty() || !indexFieldNames_.isEmpty()) {
        const int rec = RecNo();
        bool moved = false;
        if (filtered_ && !filter_.trimmed().isEmpty()) {
            FilterStore(false);
            moved = true;
        }
        if (store_.NeedsResort() || store_.SortKeys().Count() > 0) {
            if (updating_ > 0) {
                // A batch sorts once, when it ends: only its own rows move then when the
                // others were in order.
                if (moved || !othersInBatchOrder)
                    store_.MarkResort();
                else
                    store_.MarkMoved(row, cur_.pos);
                reshaped_ = true;
            } else if (moved || !othersInOrder) {
                store_.Resort();
                moved = true;
            } else {
                // Only the written row can be out of place: it moves, the others stay.
                store_.ClearResortMark();
                if (const int to = store_.SortedPlace(cur_.pos); to != cur_.pos) {
                    const int from = cur_.pos;
                    emit RowMoving(from, to);
                    store_.MoveVisibleRow(from, to);
                    cur_.pos = to;
                    emit RowMoved(to);
                }
            }
        }
        if (moved) {
            const int count = RecordCount();
            cur_.pos = count == 0 ? -1 : std::min(rec, count) - 1;
            if (BookmarkValid(writtenBookmark_)) {
                int32_t r = 0, s = 0;
                ReadBookmark(writtenBookmark_, r, s);
                cur_.pos = store_.IndexOfRow(r, s);
            }
            cur_.eof = cur_.bof = count == 0;
            DataChangedAll();
        }
    }
    writtenBookmark_.clear();
}

void TKwDataSet::CollectDeletes(std::vector<Deletion>& out)
{
    for (TKwDataSet* d : details_) {
        if (!d->Active())
            continue;
        for (int i = 0; i < d->RecordCount(); ++i) {
            d->cur_.pos = i;
            d->CollectDeletes(out);
        }
    }
    if (updaterMode_ != TLSUpdaterMode::apAfterPost)
        return;
    Deletion del;
    del.Where = WhereOfCurrentRow(del.ByRowid,
                                  QStringLiteral("当前表") + tableName_ + QStringLiteral("无主键，无法执行删除操作!"));
    del.Table = tableName_;
    out.push_back(del);
}

void TKwDataSet::RemoveCurrentRow()
{
    for (TKwDataSet* d : details_) {
        if (!d->Active())
            continue;
        while (d->RecordCount() > 0) {
            d->cur_.pos = d->RecordCount() - 1;
            d->RemoveCurrentRow();
        }
        d->cur_.pos = -1;
        d->cur_.eof = d->cur_.bof = true;
        d->DataChangedAll();
    }
    TRowDataInfo* row = store_.GetRowData(cur_.pos);
    const int at = cur_.pos;
    Recalc();
    if (updating_ == 0)
        emit RowRemoving(at);
    else
        reshaped_ = true;
    const bool removed = store_.DeleteRow(row, cur_.pos);
    if (cur_.pos >= RecordCount())
        cur_.pos = RecordCount() - 1;
    if (updating_ == 0)
        emit RowRemoved(at);
    if (!removed)
        throw KwError(QStringLiteral("删除记录失败，未找到源记录！"));
}

void TKwDataSet::Delete()
{
    CheckActive();
    RefuseWhileBusy();
    if (state_ == TKwDataSetState::dsInsert) {
        Cancel();
        return;
    }
    Cancel();
    if (cur_.pos < 0 || cur_.pos >= RecordCount())
        throw KwError(QStringLiteral("No Records"));
    if (readOnly_)
        throw KwError(Named(QStringLiteral(": Cannot modify a read-only dataset")));
    const int keep = cur_.pos;
    const int seq = store_.GetRowData(keep)->Seq;
    std::vector<Deletion> dels;
    try {
        CollectDeletes(dels);
    } catch (...) {
        cur_.pos = keep;
        throw;
    }
    cur_.pos = keep;
    auto statement = [](const Deletion& d, bool commit) {
        const QString head = QStringLiteral("delete ") + d.Table;
        return d.ByRowid ? head + d.Where : kwsql::KeyCheckedBlock(d.Table, head, d.Where, commit);
    };
    // A master's row and its details' rows go in one transaction: a rejected statement
    // leaves every one of them in place.
    if (dels.size() == 1) {
        SendStatement(statement(dels[0], true));
    } else if (!dels.empty()) {
        QString block = QStringLiteral("begin\r\n");
        for (const Deletion& d : dels)
            block += statement(d, false) + (d.ByRowid ? QStringLiteral(";\r\n") : QStringLiteral("\r\n"));
        block += QStringLiteral(" commit;\r\nexception when others then rollback; raise;\r\nend;");
        SendStatement(block);
    }
    // the row deleted, wherever a sort made while the statement waited has put it
    const int found = store_.IndexOfRow(keep + 1, seq);
    cur_.pos = found >= 0 ? found : std::min(keep, RecordCount() - 1);
    RemoveCurrentRow();
    cur_.eof = cur_.bof = RecordCount() == 0;
    Scrolled();
}

void TKwDataSet::EmptyDataSet()
{
    CheckActive();
    Cancel();
    store_.EmptyRows();
    cur_.pos = -1;
    cur_.eof = cur_.bof = true;
    DataChangedAll();
}

void TKwDataSet::CreateDataSet()
{
    checkFieldExist_ = false;
    // The empty packet: the columns come from the persistent fields.
    closedPacket_ = QByteArray();
    savedData_ = RowPacketWriter().Finish();
    fromServer_ = false;
    struct Back {
        bool& f;
        ~Back() { f = true; }
    } back{fromServer_};
    InternalOpen(false);
}

// --- packets ----------------------------------------------------------------------------

QVariant TKwDataSet::GetData()
{
    if (Active()) {
        QByteArray p = store_.BuildPacket();
        if (p.isEmpty())
            return QVariant();
        closedPacket_ = std::move(p);
    }
    return SavedData();
}

const QVariant& TKwDataSet::SavedData()
{
    if (!closedPacket_.isNull()) {
        QByteArray p = std::exchange(closedPacket_, QByteArray());
        if (!p.isEmpty()) {
            p.append('\0');
            savedData_ = p;
        }
    }
    return savedData_;
}

void TKwDataSet::SetData(const QVariant& data)
{
    Close();
    if (data.isNull() || !data.isValid()) {
        closedPacket_ = QByteArray();
        savedData_ = data;
        return;
    }
    const QVariant before = SavedData();
    savedData_ = data;
    fromServer_ = false;
    struct Back {
        bool& f;
        ~Back() { f = true; }
    } back{fromServer_};
    try {
        InternalOpen(false);
    } catch (...) {
        savedData_ = before;  // a refused value does not replace the rows kept
        throw;
    }
}

// --- indexes and filters ----------------------------------------------------------------

void TKwDataSet::AddIndex(const QString& name, const QString& fields, int options, const QString& descFields,
                          const QString& caseInsFields, int)
{
    TKwIndexDef def{name, fields, options, descFields, caseInsFields};
    for (TKwIndexDef& d : indexDefs_)
        if (d.Name.compare(name, Qt::CaseInsensitive) == 0) {
            d = def;
            if (indexName_ == name)
                ReapplyIndex(true);
            return;
        }
    indexDefs_.push_back(def);
}

void TKwDataSet::DeleteIndex(const QString& name)
{
    for (auto it = indexDefs_.begin(); it != indexDefs_.end(); ++it)
        if (it->Name.compare(name, Qt::CaseInsensitive) == 0) {
            indexDefs_.erase(it);
            return;
        }
}

void TKwDataSet::SetIndexName(const QString& name)
{
    if (!name.isEmpty()) {
        const bool known = std::any_of(indexDefs_.begin(), indexDefs_.end(),
                                       [&](const TKwIndexDef& d) { return d.Name == name; });
        if (!known)
            throw KwError(Named(QStringLiteral(": IndexName '") + name + QStringLiteral("' not found.")));
        indexFieldNames_.clear();
    }
    if (Active())
        LeaveEdit();
    indexName_ = name;
    ReapplyIndex(false);
}

void TKwDataSet::SetIndexFieldNames(const QString& names)
{
    if (!names.isEmpty())
        indexName_.clear();
    if (Active())
        LeaveEdit();
    indexFieldNames_ = names;
    ReapplyIndex(false);
}

void TKwDataSet::ReapplyIndex(bool force)
{
    if (!Active() && store_.RowCount() == 0)
        return;
    if (!indexName_.isEmpty()) {
        for (const TKwIndexDef& d : indexDefs_)
            if (d.Name == indexName_)
                return ApplyIndex(d.Fields, d.DescFields, force);
    }
    ApplyIndex(indexFieldNames_, QString(), force);
}

void TKwDataSet::ApplyIndex(const QString& fieldList, const QString& descFields, bool force)
{
    if (!force && indexApplied_ && appliedIndexFields_ == fieldList && appliedDescFields_ == descFields)
        return;
    if (!force && !indexApplied_ && fieldList.isEmpty() && store_.SortKeys().Count() == 0) {
        indexApplied_ = true;
        appliedIndexFields_.clear();
        appliedDescFields_.clear();
        return;
    }
    store_.ClearSortKeys();
    const QStringList desc = SplitNames(descFields);
    for (const QString& n : SplitNames(fieldList))
        store_.AddSortKey(n.toLower(), !desc.contains(n, Qt::CaseInsensitive));
    ResortKeepingCursor();
    indexApplied_ = true;
    appliedIndexFields_ = fieldList;
    appliedDescFields_ = descFields;
    DataChangedAll();
}

void TKwDataSet::ResortKeepingCursor()
{
    const TKwBookmark mark = GetBookmark();
    store_.Resort();
    if (mark.isEmpty())
        return;
    int32_t r = 0, s = 0;
    ReadBookmark(mark, r, s);
    if (const int at = store_.IndexOfRow(r, s); at >= 0)
        cur_.pos = at;
}

bool TKwDataSet::FilterFields::FindField(const QString& name, uint8_t& fieldType, int32_t& size) const
{
    const TKwField* f = ds->FindField(name);
    if (!f)
        return false;
    fieldType = f->type_;
    size = f->size_;
    return true;
}

bool TKwDataSet::FilterFields::RowFieldText(TRowDataInfo* row, const QByteArray& nameGbk, QByteArray& text)
{
    const TKwField* f = ds->FindField(GbkDecode(nameGbk));
    if (!f)
        return false;
    // a data field the reply lacked reads as empty, like its cells
    text = f->IsCalculated() ? StoredText(ds->CalculatedValue(row, false, *f), f->type_) : QByteArray();
    return true;
}

void TKwDataSet::FilterStore(bool markResort)
{
    FilterFields fields(this);
    store_.SetFilter(&fields, filter_, filterOptions_, markResort, &fields);
}

void TKwDataSet::SetFilter(const QString& text)
{
    const bool differs = text != filter_;
    filter_ = text;
    if (Active() && filtered_ && differs)
        Refilter();
}

void TKwDataSet::SetFilterOptions(int options)
{
    const bool differs = options != filterOptions_;
    filterOptions_ = options;
    if (Active() && filtered_ && differs)
        Refilter();
}

void TKwDataSet::Refilter()
{
    LeaveEdit();
    FilterStore(true);
    if (store_.NeedsResort())
        store_.Resort();
    DataChangedAll();
    First();
}

void TKwDataSet::SetFiltered(bool on)
{
    filtered_ = on;
    if (!Active())
        return;
    LeaveEdit();
    if (on)
        FilterStore(true);
    else
        store_.ClearFilter();
    if (store_.NeedsResort())
        store_.Resort();
    DataChangedAll();
    First();
}

QString KwLocateCondition(const QString& keyFields, const QVariant& keyValues, int options,
                          const std::function<TKwLocateField(const QString&)>& fieldOf, int* filterOptions)
{
    const QStringList names = SplitNames(keyFields);
    QVariantList values;
    if (names.size() > 1 || keyValues.metaType().id() == QMetaType::QVariantList)
        values = keyValues.toList();
    else
        values << keyValues;
    QStringList parts;
    for (int i = 0; i < names.size(); ++i) {
        const TKwLocateField f = fieldOf(names[i]);
        const QVariant v = i < values.size() ? values[i] : QVariant();
        if (v.isNull() || !v.isValid()) {
            parts << QLatin1Char('[') + f.Name + QStringLiteral("] IS NULL");
            continue;
        }
        QString text = VariantText(v);
        const uint8_t t = f.DataType;
        QString lit;
        if (IsStringType(t)) {
            // Quotes inside the value are doubled so that the value cannot end the literal.
            text.replace(QLatin1Char('\''), QLatin1String("''"));
            lit = (options & loPartialKey) && i == names.size() - 1 ? QStringLiteral("'%1*'").arg(text)
                                                                    : QLatin1Char('\'') + text + QLatin1Char('\'');
        } else if (t == kwfield::ftSmallint || t == kwfield::ftInteger || t == kwfield::ftWord || t == kwfield::ftAutoInc ||
                   t == kwfield::ftLargeint || t == kwfield::ftFloat || t == kwfield::ftCurrency || t == kwfield::ftBCD ||
                   t == kwfield::ftFMTBcd || t == kwfield::ftBoolean) {
            lit = text;
        } else if (IsDateType(t) || t == kwfield::ftTimeStamp) {
            if (v.metaType().id() == QMetaType::QDateTime)
                text = v.toDateTime().toString(QStringLiteral("yyyyMMdd hh:mm:ss"));
            lit = QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        } else {
            throw KwError(f.Name + QStringLiteral("字段类型错误！"));
        }
        parts << QLatin1Char('[') + f.Name + QStringLiteral("]=") + lit;
    }
    int opts = 0;
    if (options & loCaseInsensitive)
        opts |= foCaseInsensitive;
    if (!(options & loPartialKey))
        opts |= foNoPartialCompare;
    if (filterOptions)
        *filterOptions = opts;
    return parts.join(QStringLiteral(" and "));
}

bool TKwDataSet::Locate(const QString& keyFields, const QVariant& keyValues, int options)
{
    CheckActive();
    LeaveEdit();
    int opts = 0;
    const QString condition = KwLocateCondition(
        keyFields, keyValues, options,
        [this](const QString& name) {
            const TKwField& f = FieldByName(name);
            return TKwLocateField{f.name_, f.type_};
        },
        &opts);
    FilterFields fields(this);
    const int found = store_.FindFirst(&fields, condition, opts, &fields);
    if (found <= 0)
        return false;
    cur_.pos = found - 1;
    cur_.eof = cur_.bof = false;
    Scrolled();
    return true;
}

QVariant TKwDataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields)
{
    if (!Locate(keyFields, keyValues, 0))
        return QVariant();
    const QStringList names = SplitNames(resultFields);
    if (names.size() == 1)
        return FieldByName(names[0]).Value();
    QVariantList out;
    for (const QString& n : names)
        out << FieldByName(n).Value();
    return out;
}

// --- master-detail ----------------------------------------------------------------------

void TKwDataSet::SetMasterSource(TKwDataSet* master)
{
    if (master && master->master_ == this) {
        const QString text = QStringLiteral("查询组件") + master->objectName() +
                             QStringLiteral("的DataSource已经指向当前组件！不能再指向") + master->objectName();
        SetMasterSource(nullptr);
        throw KwError(text);
    }
    if (master_) {
        auto& list = master_->details_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        QObject::disconnect(masterLink_);
    }
    master_ = master;
    if (master_) {
        master_->details_.push_back(this);
        masterLink_ = connect(master_, &QObject::destroyed, this, [this] { master_ = nullptr; });
    }
}

void TKwDataSet::RefreshDetail()
{
    if (!Active() || !master_ || !master_->Active())
        return;
    if (busy_) {
        // The master moved while this detail waits: follow it once the wait is over. Like
        // Refresh, a failure leaves the detail as the failure left it.
        if (!detailRefreshQueued_) {
            detailRefreshQueued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    detailRefreshQueued_ = false;
                    try {
                        RefreshDetail();
                    } catch (const KwError&) {
                    }
                },
                Qt::QueuedConnection);
        }
        return;
    }
    BeginUpdate();
    try {
        Close();
        Open();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TKwDataSet::BeginUpdate()
{
    if (updating_++ == 0) {
        reshaped_ = false;
        updatedRows_.clear();
        updateStartPos_ = cur_.pos;
    }
}

void TKwDataSet::EndUpdate()
{
    if (updating_ > 0 && --updating_ == 0) {
        bool rowWise = rowWiseUpdates_ && !reshaped_ && state_ == TKwDataSetState::dsBrowse;
        if (store_.NeedsResort() && Active()) {
            ResortKeepingCursor();
            rowWise = false;
        }
        if (rowWise) {
            std::vector<int> rows;
            rows.swap(updatedRows_);
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
            const int count = RecordCount();
            for (int pos : rows)
                if (pos < count)
                    emit RowChanged(pos);
            if (cur_.pos != updateStartPos_)
                emit CurrentChanged(cur_.pos);
        } else {
            updatedRows_.clear();
            emit DataSetChanged();
        }
        for (TKwDataSet* d : details_)
            d->RefreshDetail();
    }
}
