#include "client/serviceapi.h"
#include "client/serviceapinames.h"
#include "client/subscribe/subscribe.h"

#include "client/aboutform.h"
#include "client/configmanager.h"
#include "client/dbconn.h"
#include "client/flowinfomgnt.h"
#include "client/frmflowinfoquery.h"
#include "client/menumanager.h"
#include "client/shelllog.h"
#include "framework/data/common/exportdef.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"

#include <QApplication>
#include <QDateTime>
#include <QMetaType>

#include <stdexcept>

namespace {

// FetchSQL's kinds of value (TFetchKind of the host binding).
enum class TFetchKind { None = 0, Int = 1, Float = 2, Text = 3, DateTime = 4 };

std::function<bool(const QString&)>& PasswordChanger()
{
    static std::function<bool(const QString&)> changer;
    return changer;
}

TConfigManager& Cfg()
{
    TConfigManager* cfg = ConfigManager();
    if (!cfg)
        throw std::runtime_error("配置管理器未创建");
    return *cfg;
}

TDBConn& Conn()
{
    TDBConn* conn = DBConn();
    if (!conn)
        throw std::runtime_error("连接对象未创建");
    return *conn;
}

// Our error type stays inside the program: it leaves as the standard one.
template <typename Fn>
auto Export(Fn&& fn) -> decltype(fn())
{
    try {
        return fn();
    } catch (const KwError& e) {
        throw std::runtime_error(e.message().toUtf8().toStdString());
    }
}

void OutText(const QString& value, char16_t* buffer, int size)
{
    ToExportText(value, buffer, size);
}

QString SqlLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A number stays a number; anything else goes in as a quoted text, never as SQL.
QString SqlNumber(const QString& text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok ? text : SqlLiteral(text);
}

const QString kContinued = QStringLiteral("[续前一条]");

}  // namespace

void LinkServiceApi() { }

QString WrapPlsqlBlock(const QString& Statements)
{
    return QStringLiteral("begin ") + Statements +
           QStringLiteral(" commit; exception when others then rollback; raise; end;");
}

QStringList OperateLogPieces(const QString& Remarks)
{
    QStringList pieces;
    const QByteArray marker = GbkEncode(kContinued);
    QByteArray remaining = GbkEncode(Remarks);
    while (remaining != marker) {
        QByteArray piece;
        QByteArray rest;
        if (remaining.size() > 2010) {
            // Where does the character covering byte 2010 start?
            qsizetype pos = 0;
            while (pos < 2009)
                pos += (GbkIsLeadByte(uchar(remaining[pos])) && pos + 1 < remaining.size()) ? 2 : 1;
            const bool leadAt2010 = pos == 2009 && GbkIsLeadByte(uchar(remaining[2009]));
            const qsizetype cut = leadAt2010 ? 2011 : 2010;
            piece = remaining.left(cut);
            rest = remaining.mid(cut);
        } else {
            piece = remaining;
        }
        pieces.append(GbkDecode(piece));
        remaining = marker + rest;
    }
    return pieces;
}

namespace {
TSubscribe*& PushComponent()
{
    static TSubscribe* component = nullptr;
    return component;
}
}  // namespace

void SetPushComponent(TSubscribe* component)
{
    PushComponent() = component;
}

void SetPasswordChanger(std::function<bool(const QString&)> changer)
{
    PasswordChanger() = std::move(changer);
}

bool RunPasswordChange(const QString& OperatorNo)
{
    return PasswordChanger() ? PasswordChanger()(OperatorNo) : false;
}

const QStringList& ServiceApiExportNames()
{
    static const QStringList names = ServiceApiNameList();
    return names;
}

// ---- the exports ---------------------------------------------------------------------------

TARN_EXPORT void* LoadDLL(const char16_t* fileName)
{
    return Export([&] { return DllManager().LoadModule(FromExportText(fileName)); });
}

TARN_EXPORT bool ChangeUserPassword(const char16_t* operatorNo)
{
    return Export([&] { return RunPasswordChange(FromExportText(operatorNo)); });
}

// Before InitFlowInfoMgnt and after FreeFlowInfoMgnt there is no store: nothing is kept.
// GetFlowInfoLastItems: how many of the newest items (at most 8) the list holds, newest
// first; at most capacity of them are written to out.
TARN_EXPORT int GetFlowInfoLastItems(int count, TFlowInfoItem* out, int capacity)
{
    const TFlowInfoMgnt* store = FlowInfoMgnt();
    if (!store)
        return 0;
    const std::vector<TFlowInfoItem> items = store->GetLastItems(count);
    for (int i = 0; out && i < capacity && i < int(items.size()); ++i)
        out[i] = items[size_t(i)];
    return int(items.size());
}
TARN_EXPORT int GetFlowInfoCount()
{
    const TFlowInfoMgnt* store = FlowInfoMgnt();
    return store ? store->GetCount() : 0;
}
TARN_EXPORT int AddFlowInfo(const TFlowInfoItem* item)
{
    TFlowInfoMgnt* store = FlowInfoMgnt();
    return Export([&] { return store ? store->Add(item) : -1; });
}
TARN_EXPORT void FreeFlowInfoMgnt()
{
    FreeFlowInfoStore();
}
TARN_EXPORT void InitFlowInfoMgnt(void* window)
{
    Export([&] { InitFlowInfoStore(static_cast<QObject*>(window)); });
}
TARN_EXPORT void* ShowFlowInfoQueryForm()
{
    return Export([] { return static_cast<void*>(static_cast<QWidget*>(ShowFlowInfoQuery())); });
}
TARN_EXPORT void* ShowAbout(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    OutText(QString(), errorText, errorSize);
    try {
        ShowAboutBox();
    } catch (const std::exception& e) {
        OutText(QString::fromUtf8(e.what()), errorText, errorSize);
    }
    return nullptr;
}

TARN_EXPORT int GetHQLevel()
{
    return Export([] { return Cfg().HQlvl.load(); });
}

TARN_EXPORT int PushMsg(unsigned char kind, const char16_t* msgType, const char16_t* filter, const char* data, int len,
                        char16_t* errMsg, int errSize)
{
    TSubscribe* s = PushComponent();
    if (!s) {
        OutText(QStringLiteral("推送组件未创建"), errMsg, errSize);
        return -1;
    }
    QString err;
    const int rc = s->PushMsg(kind, FromExportText(msgType), FromExportText(filter),
                              QByteArray(data, data && len > 0 ? len : 0), err);
    OutText(err, errMsg, errSize);
    return rc;
}

TARN_EXPORT bool GetSubRealDeal()
{
    return Export([] { return Cfg().SubRealDeal; });
}
TARN_EXPORT bool GetResConfirm()
{
    return Export([] { return Cfg().ResConfirm; });
}
TARN_EXPORT bool GetRefFundAsset()
{
    return Export([] { return Cfg().RefFundAsset; });
}
TARN_EXPORT bool GetNextdayEntrConfirm()
{
    return Export([] { return Cfg().NextdayEntrConfirm; });
}
TARN_EXPORT bool GetSecConfirm()
{
    return Export([] { return Cfg().SecConfirm; });
}
TARN_EXPORT bool GetMountAutoSet()
{
    return Export([] { return Cfg().MountAutoSet; });
}
TARN_EXPORT void GetVolInfo(char16_t* v, int n)
{
    Export([&] { OutText(Cfg().VolInfo, v, n); });
}
TARN_EXPORT void GetIP(char16_t* v, int n)
{
    Export([&] { OutText(Cfg().IP, v, n); });
}
TARN_EXPORT void GetMac(char16_t* v, int n)
{
    Export([&] { OutText(Cfg().MAC, v, n); });
}
TARN_EXPORT void GetComputerName(char16_t* v, int n)
{
    Export([&] { OutText(Cfg().ComputerName, v, n); });
}
TARN_EXPORT bool IsDebug()
{
    return Export([] { return Cfg().Debug; });
}
TARN_EXPORT int GetHqMode()
{
    return Export([] { return Cfg().HqMode; });
}
TARN_EXPORT void GetCompanyNo(char16_t* v, int n)
{
    Export([&] { OutText(Cfg().CompanyNo, v, n); });
}
TARN_EXPORT void GetOperatorNo(char16_t* v, int n)
{
    Export([&] { OutText(Cfg().UserID, v, n); });
}
TARN_EXPORT long long GetSystemDateTime()
{
    return Export([] { return Cfg().DateTime().toMSecsSinceEpoch(); });
}
TARN_EXPORT void GetLoginID(char16_t* v, int n)
{
    Export([&] { OutText(Cfg().LoginID, v, n); });
}
TARN_EXPORT void GetSessionID(char16_t* v, int n)
{
    Export([&] { OutText(Cfg().SessionID, v, n); });
}

TARN_EXPORT int FetchSQL(const char16_t* sql, int, char16_t* value, int size)
{
    return Export([&] {
        const QVariant v = Conn().FetchSQL(FromExportText(sql));
        TFetchKind kind = TFetchKind::None;
        QString text;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            kind = TFetchKind::Int;
            text = QString::number(v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            kind = TFetchKind::Float;
            text = QString::number(v.toDouble(), 'g', 17);
            break;
        case QMetaType::QString:
        case QMetaType::QByteArray:
            kind = TFetchKind::Text;
            text = v.toString();
            break;
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            kind = TFetchKind::DateTime;
            text = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            break;
        default:
            break;
        }
        OutText(text, value, size);
        return int(kind);
    });
}

TARN_EXPORT void WriteLog(int, const char16_t* text)
{
    WriteShellLog(3, FromExportText(text));
}

TARN_EXPORT void GetActiveMenuNo(char16_t* v, int n)
{
    Export([&] { OutText(Cfg().ActiveMenuNo, v, n); });
}

TARN_EXPORT int WriteOperateLog(const char16_t* opClass, const char16_t* opContent, const char16_t* remarks)
{
    return Export([&] {
        try {
            const TConfigManager& cfg = Cfg();
            const QString station = SqlLiteral(cfg.ComputerName) + QLatin1Char(',') + SqlLiteral(cfg.MAC) +
                                    QLatin1Char(',') + SqlLiteral(cfg.VolInfo);
            const QString tail = SqlLiteral(FromExportText(opClass)) + QLatin1Char(',') +
                                 SqlLiteral(FromExportText(opContent)) + QLatin1Char(',') + SqlLiteral(cfg.IP) +
                                 QStringLiteral(",'K52',") + SqlLiteral(cfg.ActiveMenuNo) + QStringLiteral(",0,'2'");
            QString statements;
            for (const QString& piece : OperateLogPieces(FromExportText(remarks)))
                statements += QStringLiteral(
                                  "insert into tsystemlog (l_serial_no, l_date, l_operator_no, vc_computer_name, vc_mac, "
                                  "vc_volserial_no, l_time, vc_remarks, vc_opclass, vc_opcontent, vc_ipaddress, "
                                  "vc_sysname, vc_menu_code, l_cancel_flag, c_client_type) values "
                                  "(seqsystemlogno.nextval, sf_init_date, ") +
                              SqlNumber(cfg.UserID) + QLatin1Char(',') + station + QLatin1Char(',') + SqlNumber(cfg.Time()) +
                              QLatin1Char(',') + SqlLiteral(piece) + QLatin1Char(',') + tail + QStringLiteral(");");
            // Nothing to write gives nothing to run.
            if (!statements.isEmpty())
                Conn().ExecuteSQL(WrapPlsqlBlock(statements));
        } catch (const std::exception& e) {
            throw KwError(QStringLiteral("[WriteOperateLog]写日志出错!") + QString::fromUtf8(e.what()));
        }
        return 0;
    });
}

TARN_EXPORT int ExecuteSQL(const char16_t* sql, int)
{
    return Export([&] { return Conn().ExecuteSQL(FromExportText(sql)); });
}

TARN_EXPORT bool HaveMenuRight(const char16_t* menuNo, const char16_t* right)
{
    return Export([&] {
        const TMenuManager* m = MenuManager();
        if (!m)
            return false;
        QString no = FromExportText(menuNo);
        if (no.isEmpty())
            no = Cfg().ActiveMenuNo;
        const TMenuInfo* row = m->FindMenu(no);
        return row && HoldsMenuRight(row->Row.vc_menu_rights, FromExportText(right));
    });
}

TARN_EXPORT void GetExtraMenuRightA(char16_t* rights, int size, void* window)
{
    Export([&] {
        const TMenuManager* m = MenuManager();
        const TFormInfo* f = m ? m->FindFormInfo(static_cast<const QWidget*>(window)) : nullptr;
        OutText(f ? f->Menu()->Row.vc_menu_rights : QString(), rights, size);
    });
}

TARN_EXPORT void GetExtraMenuRight(char16_t* rights, int size, const char16_t* menuNo)
{
    Export([&] {
        const TMenuManager* m = MenuManager();
        QString no = FromExportText(menuNo);
        if (no.isEmpty())
            no = Cfg().ActiveMenuNo;
        const TMenuInfo* row = m ? m->FindMenu(no) : nullptr;
        OutText(row ? row->Row.vc_menu_rights : QString(), rights, size);
    });
}

// A direct connection (kind "ctado") or the connection object itself (the middleware);
// either is given back with ReleaseDBConnection.
TARN_EXPORT void* GetDBConnection(const char16_t* name)
{
    return Export([&]() -> void* {
        const TDBConnectionRef ref = Conn().GetDBConnection(FromExportText(name));
        return ref.Middleware() ? static_cast<void*>(DBConn()) : static_cast<void*>(ref.Direct);
    });
}

TARN_EXPORT void* GetSingleConnection(const char16_t* name)
{
    return Export([&]() -> void* {
        const TDBConnectionRef ref = Conn().GetSingleConnection(FromExportText(name));
        return ref.Middleware() ? static_cast<void*>(DBConn()) : static_cast<void*>(ref.Direct);
    });
}

TARN_EXPORT void ReleaseDBConnection(void* connection)
{
    TDBConn* conn = DBConn();
    if (conn && connection && connection != conn)
        conn->ReleaseDBConnection(static_cast<TDBConnection*>(connection));
}

TARN_EXPORT void* ApplicationMain()
{
    return QCoreApplication::instance();
}
