#include "instructions/shared/kwsyncbar.h"

#include "client/kwencrypt/kwencrypt.h"
#include "framework/data/common/dynlib.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/query/kwdataset.h"
#include "orders/posttrade/cashtransfer.h"
#include "platform/zurivor/settlementcashlink.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QThread>

#include <climits>
#include <cstring>
#include <mutex>

namespace instructions {

namespace {

constexpr int kSendTimeOut = 10;
constexpr int kReceiveTimeOut = 10;  // also the limit of receive attempts
constexpr int kRetryCount = 3;
const char* const kStation = "deskhost";

const QString kComFailed = QStringLiteral("创建COM接口失败，请查询是否已用regsvr32对ZuRivoR.dll进行了注册？");

struct BarState {
    bool started = false;
    int logLevel = 0;
    int sendId = 0;
    int config1 = 0, config3 = 0;
    QString settingsFile;  // taken at the start: the unit's end must not ask the program folder
    QString config2;
    std::function<void(int)> pause;
};

// Namespace-level, so they outlive unitEnd below.
BarState gState;
std::mutex gUnitLock;

BarState& State()
{
    return gState;
}

// Writes the request identifier back; false when the unit was not started.
bool EndUnit()
{
    std::lock_guard g(gUnitLock);
    if (!gState.started)
        return false;
    IniFile ini(gState.settingsFile);
    ini.writeInteger(QStringLiteral("Custom"), QStringLiteral("KwSyncBar_SendId"), gState.sendId);
    ini.save();
    gState.started = false;
    gState.config2.clear();
    return true;
}

// The unit ends with the library: the request identifier survives in trade.ini.
struct UnitEnd {
    ~UnitEnd() { EndUnit(); }
} unitEnd;

QString SettingsFile()
{
    return ProgramFile(QStringLiteral(".\\trade.ini"));
}

void Pause(int ms)
{
    if (State().pause)
        State().pause(ms);
    else
        QThread::msleep(static_cast<unsigned long>(ms));
}

void ARLog(const QString& Text)
{
    if (State().logLevel == 1) {
        try {
            WriteARLog(Text);
        } catch (const KwError&) {
            // the log never stops a cash operation
        }
    }
}

PFN_CreateSettlementCashLink Factory()
{
    static PFN_CreateSettlementCashLink create = [] {
        void* lib = OpenSharedLibrary(QStringLiteral("zurivor.dll"));
        return lib ? FindExportAs<PFN_CreateSettlementCashLink>(lib, "CreateSettlementCashLink") : nullptr;
    }();
    return create;
}

// The client object of one operation, disconnected and freed however the operation ends.
class Link {
public:
    Link() = default;
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link() { release(); }

    // KwError kComFailed when the object cannot be had; false when it does not connect.
    bool open()
    {
        release();
        PFN_CreateSettlementCashLink create = Factory();
        obj_ = create ? create("ZuRivoR.Comm") : nullptr;
        if (!obj_ || obj_->create() != 0)
            throw KwError(kComFailed);
        obj_->SetSendTimeOut(kSendTimeOut);
        obj_->SetReceiveTimeOut(kReceiveTimeOut);
        const BarState& s = State();
        return obj_->connectx(s.config1, s.config2, s.config3, 0, 0, 0) == 0;
    }
    // ReconnectSyncBar: raises the connection messages.
    void reconnect()
    {
        if (!open())
            throw KwError(QStringLiteral("连接AR服务器失败！"));
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            Pause(100);
        }
    }
    ISettlementCashLink* operator->() const { return obj_; }

private:
    void release()
    {
        if (obj_) {
            obj_->DisConnect();
            obj_->Free();
        }
        obj_ = nullptr;
    }
    ISettlementCashLink* obj_ = nullptr;
};

struct Request {
    int function = 0;
    QString branch;
    QStringList fields, values;
    void add(const QString& f, const QString& v)
    {
        fields << f;
        values << v;
    }
    // The request as the AR log shows it: no password ever.
    QString logText() const
    {
        QStringList parts;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const bool secret = fields[i] == QLatin1String("password") || fields[i] == QLatin1String("new_password");
            parts << fields[i] + QLatin1Char('=') + (secret ? QStringLiteral("******") : values[i]);
        }
        return QStringLiteral("功能号[%1] ").arg(function) + parts.join(QLatin1Char(','));
    }
};

enum class Op { Password, Freeze, Cash, Cancel };

struct Texts {
    Op op;
    QString prefix;
    QString eof;  // the message of a reply without rows
};

QString WithPrefix(const Texts& t, const QString& text, bool prefixed = true)
{
    return prefixed ? t.prefix + text : text;
}

// Steps 4 to 10 on a connected link: true when a reply with rows answers this request.
bool Exchange(Link& link, const Texts& t, const Request& req, QString& Message)
{
    BarState& s = State();
    int sendFails = 0, receiveFails = 0;
    ARLog(req.logText());
    for (int attempt = 0;; ++attempt) {
        if (attempt > 0) {
            for (int tries = 1;; ++tries) {
                try {
                    link.reconnect();
                    break;
                } catch (const KwError& e) {
                    ARLog(e.message());
                    if (tries >= kRetryCount) {
                        Message = WithPrefix(t, QStringLiteral("连接AR失败"), t.op != Op::Freeze);
                        return false;
                    }
                    Pause(1000);
                }
            }
        }
        s.sendId = s.sendId == INT_MAX ? 1 : s.sendId + 1;
        const int sent = s.sendId;
        link->SetSenderId(sent);
        link->freepack();
        link->SetHead(req.branch, req.function);
        link->SetRange(int(req.fields.size()), 1);
        for (const QString& f : req.fields)
            link->AddField(f);
        for (const QString& v : req.values)
            link->AddValue(v);
        if (link->Send() != 0) {
            if (++sendFails >= kRetryCount) {
                Message = WithPrefix(t, QStringLiteral("向AR发送数据时失败！"));
                ARLog(Message + QStringLiteral("重试") + QString::number(sendFails) + QStringLiteral("次，"));
                return false;
            }
            Pause(1000);
            continue;
        }
        if (link->ErrorNo() != 0) {
            Message = WithPrefix(t,
                                 QStringLiteral("向AR发送数据时失败！错误代码[") + QString::number(link->ErrorNo()) +
                                     QStringLiteral("],错误信息[") + link->ErrorMsg() + QStringLiteral("]"),
                                 t.op != Op::Cash);
            return false;
        }
        link->freepack();
        if (link->Receive() != 0) {
            if (++receiveFails < kReceiveTimeOut) {
                ARLog(QStringLiteral("重新接收"));
                Pause(1000);
                continue;
            }
            Message = WithPrefix(t, QStringLiteral("从AR接收数据失败!"));
            return false;
        }
        for (int skipped = 0; link->SenderId() < sent && skipped < 10; ++skipped) {
            link->freepack();
            if (link->Receive() != 0) {
                Message = WithPrefix(t, QStringLiteral("从AR接收数据失败[") + QString::number(link->ErrorNo()) +
                                            QStringLiteral("]") + link->ErrorMsg() + QStringLiteral("!"));
                return false;
            }
        }
        if (const int no = link->ErrorNo(); no != 0) {
            if (t.op == Op::Password && no == -61)
                Message = t.prefix + QStringLiteral("密码更改失败!") + link->ErrorMsg();
            else if (t.op == Op::Password && no == -68)
                Message = t.prefix + QStringLiteral("密码长度不足!");
            else if (t.op == Op::Password)
                Message = t.prefix + QStringLiteral("从AR接收数据时失败！错误代码[") + QString::number(no) +
                          QStringLiteral("],错误信息[") + link->ErrorMsg() + QStringLiteral("]");
            else
                Message = WithPrefix(t, QStringLiteral("从AR接收数据失败[") + QString::number(no) + QStringLiteral("]") +
                                            link->ErrorMsg() + QStringLiteral("!"));
            return false;
        }
        if (link->Eof() != 0) {
            Message = t.eof;
            return false;
        }
        if (link->SenderId() != sent)
            ARLog(QStringLiteral("发送、接收 ID不一致！"));
        return true;
    }
}

struct Account {
    QString branch, capitalAccount, password;
};

// LoadAssetAccount: the unit number is a whole number or nothing is asked.
Account LoadAssetAccount(const QString& AssetId)
{
    bool ok = false;
    const qint64 id = AssetId.trimmed().toLongLong(&ok);
    if (!ok)
        throw KwError(QStringLiteral("加载数据出错:资产单元编号[") + AssetId + QStringLiteral("]不是整数"));
    Account a;
    try {
        TKwDataSet q;
        q.SetSyncReq(true);
        // The back office hands the capital password only to an operator with a right on the unit.
        q.SetQueryName(QStringLiteral("AssetCapitalAccount"));
        q.SetQueryCondition(QStringLiteral("l_asset_id=%1").arg(id));
        q.Open();
        if (!q.IsEmpty()) {
            a.branch = q.FieldByName(QStringLiteral("vc_branch_code")).AsString();
            a.capitalAccount = q.FieldByName(QStringLiteral("vc_capital_account")).AsString();
            a.password = q.FieldByName(QStringLiteral("vc_capital_password")).AsString();
        }
    } catch (const KwError& e) {
        throw KwError(QStringLiteral("加载数据出错:") + e.message());
    }
    QString plain;
    kwDecryptEx(4, QString(), a.password, plain, 2);
    a.password = plain;
    return a;
}

struct Items {
    TkwPackage pkg;
    QString get(const QString& name) const
    {
        QString v;
        pkg.GetValue(name, v);
        return v.trimmed();
    }
    // The texts of the required items that are missing, in the order asked.
    QString missing(std::initializer_list<std::pair<const char*, const char*>> required) const
    {
        QString out;
        for (const auto& [name, text] : required)
            if (get(QString::fromLatin1(name)).isEmpty())
                out += QString::fromUtf8(text);
        return out;
    }
};

QString CurrencyCode(const QString& Currency)
{
    if (Currency == QLatin1String("CNY"))
        return QStringLiteral("0");
    if (Currency == QLatin1String("USD"))
        return QStringLiteral("1");
    if (Currency == QLatin1String("HKD"))
        return QStringLiteral("2");
    return Currency;
}

QString Remark(const Items& it)
{
    return it.get(QStringLiteral("l_serial_no")) + QLatin1Char('@') + it.get(QStringLiteral("l_busin_flag")) +
           QLatin1Char('@') + it.get(QStringLiteral("l_current_no"));
}

// The eight fields every cash request opens with.
void CommonHead(Request& r, const Account& a, const Items& it)
{
    r.branch = a.branch;
    r.add(QStringLiteral("version"), QStringLiteral("1"));
    r.add(QStringLiteral("op_branch_no"), a.branch);
    r.add(QStringLiteral("op_entrust_way"), QStringLiteral("4"));
    r.add(QStringLiteral("op_station"), QLatin1String(kStation));
    r.add(QStringLiteral("branch_no"), a.branch);
    r.add(QStringLiteral("fund_account"), a.capitalAccount);
    r.add(QStringLiteral("password"), a.password);
    r.add(QStringLiteral("op_code"), it.get(QStringLiteral("vc_teller_code")));
}

// Steps 2 and 3: the account and a connected link; false with Message otherwise.
bool Prepare(const Items& it, const Texts& t, Account& a, Link& link, QString& Message)
{
    try {
        a = LoadAssetAccount(it.get(QStringLiteral("l_asset_id")));
    } catch (const KwError& e) {
        Message = e.message();
        return false;
    }
    try {
        if (!link.open()) {
            Message = t.prefix + QStringLiteral("连接AR服务器失败！");
            return false;
        }
    } catch (const KwError& e) {
        Message = e.message();
        return false;
    }
    return true;
}

bool ChangeCapitalPassword(const Items& it, QString& Message)
{
    const Texts t{Op::Password, QStringLiteral("修改资金账户的资金密码或交易密码:"),
                  QStringLiteral("修改资金账户的资金密码或交易密码:没有找到相关的数据!")};
    ARLog(QStringLiteral("修改密码新版"));
    if (const QString gap = it.missing({{"l_asset_id", "资产单元编号为空,"}}); !gap.isEmpty()) {
        Message = gap;
        return false;
    }
    Account a;
    Link link;
    if (!Prepare(it, t, a, link, Message))
        return false;
    Request r;
    r.function = 201;
    r.branch = a.branch;
    r.add(QStringLiteral("version"), QStringLiteral("1"));
    r.add(QStringLiteral("identity_type"), QString());
    r.add(QStringLiteral("op_entrust_way"), QStringLiteral("4"));
    r.add(QStringLiteral("op_station"), QLatin1String(kStation));
    r.add(QStringLiteral("branch_no"), a.branch);
    r.add(QStringLiteral("fund_account"), a.capitalAccount);
    r.add(QStringLiteral("password"), a.password);
    const QString type = it.get(QStringLiteral("password_type"));
    r.add(QStringLiteral("password_type"), type.isEmpty() ? QStringLiteral("1") : type);
    QString next;
    it.pkg.GetValue(QStringLiteral("new_password"), next);
    r.add(QStringLiteral("new_password"), next);
    if (!Exchange(link, t, r, Message))
        return false;
    ARLog(t.prefix + QStringLiteral("成功！"));
    return true;
}

// FreezeCash (with back_date) and ChangeCash (without).
bool MoveCash(const Items& it, bool freeze, QString& Message)
{
    const Texts t{freeze ? Op::Freeze : Op::Cash,
                  freeze ? QStringLiteral("资金冻结、解冻:") : QStringLiteral("资金增加、减少:"), QString()};
    const QString prefix = t.prefix;
    Texts texts = t;
    texts.eof = prefix + QStringLiteral("没有在柜台查询到相关业务数据!");
    ARLog(freeze ? QStringLiteral("资金冻结、解冻新版") : QStringLiteral("资金增加、减少新版"));
    // A cash change has no return date to ask for.
    static const std::pair<const char*, const char*> kRequired[] = {
        {"l_asset_id", "资产单元编号为空,"}, {"c_busin_type", "操作类型为空,"},     {"vc_teller_code", "柜员编号为空,"},
        {"vc_currency_no", "币种为空,"},     {"en_occur_balance", "发生金额为空,"}, {"l_end_date", "到期日期为空,"},
        {"l_serial_no", "业务编号为空,"},    {"l_busin_flag", "业务标志为空,"},     {"l_current_no", "流水序号为空."}};
    QString gap;
    for (const auto& [name, text] : kRequired)
        if ((freeze || std::strcmp(name, "l_end_date") != 0) && it.get(QString::fromLatin1(name)).isEmpty())
            gap += QString::fromUtf8(text);
    if (!gap.isEmpty()) {
        Message = (freeze ? prefix : QString()) + gap;
        return false;
    }
    Account a;
    Link link;
    if (!Prepare(it, texts, a, link, Message))
        return false;
    Request r;
    r.function = freeze ? 211 : 214;
    CommonHead(r, a, it);
    r.add(QStringLiteral("currency_type"), CurrencyCode(it.get(QStringLiteral("vc_currency_no"))));
    r.add(QStringLiteral("operate_type"), it.get(QStringLiteral("c_busin_type")));
    r.add(QStringLiteral("occur_balance"), it.get(QStringLiteral("en_occur_balance")));
    if (freeze)
        r.add(QStringLiteral("back_date"), it.get(QStringLiteral("l_end_date")));
    r.add(QStringLiteral("remark_info"), Remark(it));
    r.add(QStringLiteral("sysdepartment"), a.branch);
    if (!Exchange(link, texts, r, Message))
        return false;
    ARLog(freeze ? prefix + QStringLiteral("成功！") : QStringLiteral("资金增加、减少:成功!"));
    return true;
}

bool CancelCashFreeze(const Items& it, QString& Message)
{
    Texts t{Op::Cancel, QString(), QStringLiteral("没有在柜台查询到相关业务数据!")};
    ARLog(QStringLiteral("资金冻结、解冻取消新版"));
    if (const QString gap = it.missing({{"l_asset_id", "资产单元编号为空,"},
                                        {"vc_teller_code", "柜员编号为空,"},
                                        {"c_busin_type", "操作类型为空,"},
                                        {"l_trade_date", "业务日期为空,"},
                                        {"l_serial_no", "业务编号为空,"},
                                        {"l_busin_flag", "业务标志为空,"},
                                        {"l_current_no", "流水序号为空."}});
        !gap.isEmpty()) {
        Message = gap;
        return false;
    }
    ARLog(QStringLiteral("传人数据包:") + it.pkg.GetText());
    Account a;
    Link link;
    if (!Prepare(it, t, a, link, Message))
        return false;
    const QString tradeDate = it.get(QStringLiteral("l_trade_date"));
    const QString kind = it.get(QStringLiteral("c_busin_type"));
    Request look;
    look.function = 213;
    CommonHead(look, a, it);
    look.add(QStringLiteral("begin_date"), tradeDate);
    look.add(QStringLiteral("end_date"), tradeDate);
    look.add(QStringLiteral("operate_type"), kind);
    look.add(QStringLiteral("sysdepartment"), a.branch);
    if (!Exchange(link, t, look, Message))
        return false;
    // The freeze's remark carries the entry number after these two as well.
    const QString key = it.get(QStringLiteral("l_serial_no")) + QLatin1Char('@') + it.get(QStringLiteral("l_busin_flag"));
    QString serial, date;
    bool found = false;
    for (; !link->Eof(); link->MoveBy(1)) {
        const QString remark = link->FieldByName(QStringLiteral("remark_info"));
        if (remark == key || remark.startsWith(key + QLatin1Char('@'))) {
            found = true;
            serial = link->FieldByName(QStringLiteral("serial_no")).trimmed();
            date = link->FieldByName(QStringLiteral("busin_date")).trimmed();
            break;
        }
    }
    if (!found)
        return true;
    ARLog(QStringLiteral("找到流水号、业务标志满足的数据了！"));
    if (serial.isEmpty() || date.isEmpty()) {
        Message = QStringLiteral("根据业务编号:") + it.get(QStringLiteral("l_serial_no")) + QStringLiteral(",业务标志:") +
                  it.get(QStringLiteral("l_busin_flag")) + QStringLiteral(",查到的流水号为:[") + serial +
                  QStringLiteral("],业务日期为:[") + date + QStringLiteral("]");
        return false;
    }
    Request cancel;
    cancel.function = 212;
    CommonHead(cancel, a, it);
    cancel.add(QStringLiteral("operate_type"), kind);
    cancel.add(QStringLiteral("busin_date"), tradeDate);
    cancel.add(QStringLiteral("serial_no"), serial);
    cancel.add(QStringLiteral("remark_info"), Remark(it));
    cancel.add(QStringLiteral("sysdepartment"), a.branch);
    t.eof = QStringLiteral("资金冻结、解冻取消:没有在柜台查询到流水号为:") + serial + QStringLiteral(",业务编号为:") + date +
            QStringLiteral("的") + (kind == QLatin1String("1") ? QStringLiteral("解冻数据!") : QStringLiteral("冻结数据!"));
    if (!Exchange(link, t, cancel, Message))
        return false;
    ARLog(QStringLiteral("资金冻结、解冻取消成功!"));
    return true;
}

void LoadServerConfig(BarState& s)
{
    try {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral(
            "select vc_value from tsysparameter where l_serial_no in (20310, 20311, 20312) order by l_serial_no asc"));
        q.Open();
        if (q.RecordCount() != 3)
            throw KwError(QStringLiteral("系统参数20310,20311,20312不齐全，请检查数据库"));
        q.First();
        s.config1 = q.Fields(0).AsString().trimmed().toInt();
        q.Next();
        s.config2 = q.Fields(0).AsString().trimmed();
        q.Next();
        s.config3 = q.Fields(0).AsString().trimmed().toInt();
    } catch (const KwError& e) {
        throw KwError(QStringLiteral("[GetFCParameter]") + e.message());
    }
}

}  // namespace

void InitSyncBar()
{
    std::lock_guard g(gUnitLock);
    BarState& s = State();
    if (s.started)
        return;
    orders::WriteLogAtLevel(3, QStringLiteral("KwSyncBar Enter"));
    orders::WriteLogAtLevel(3, QStringLiteral("KwSyncBar InitUnit Start"));
    s.settingsFile = SettingsFile();
    IniFile ini(s.settingsFile);
    s.logLevel = ini.readInteger(QStringLiteral("Custom"), QStringLiteral("KwSyncBar_LogLevel"), 0);
    s.sendId = ini.readInteger(QStringLiteral("Custom"), QStringLiteral("KwSyncBar_SendId"), 0);
    if (s.sendId == INT_MAX)
        s.sendId = 0;
    LoadServerConfig(s);
    // Only a complete start counts: a database put right is read at the next call.
    s.started = true;
    orders::WriteLogAtLevel(3, QStringLiteral("KwSyncBar InitUnit Finish"));
}

void FreeSyncBar()
{
    if (EndUnit())
        orders::WriteLogAtLevel(3, QStringLiteral("KwSyncBar Leave"));
}

void SetSyncBarPause(std::function<void(int ms)> Pause)
{
    State().pause = std::move(Pause);
}

void WriteARLog(const QString& Text, bool Other)
{
    const QString path = QDir(ProgramDir())
                             .filePath(QStringLiteral("[") + QDate::currentDate().toString(u"yyyy-MM-dd") +
                                       QStringLiteral("]") +
                                       (Other ? QStringLiteral("AR_Other.log") : QStringLiteral("AR_Debug.log")));
    QFile f(path);
    if (!f.exists()) {
        if (!f.open(QIODevice::WriteOnly))
            throw KwError(QStringLiteral("创建日志文件") + path + QStringLiteral("失败!"));
        f.close();
    }
    if (!f.open(QIODevice::Append | QIODevice::Text))
        throw KwError(QStringLiteral("打开日志文件") + path + QStringLiteral("失败!"));
    if (f.write((Text + QLatin1Char('\n')).toUtf8()) < 0)
        throw KwError(QStringLiteral("写日志文件失败!"));
}

bool CallSyncBarFunction(int FunctionNo, const QString& Package, QString& Message)
{
    Message.clear();
    InitSyncBar();
    Items it;
    it.pkg = TkwPackage::CreateFromText(Package);
    switch (FunctionNo) {
    case 1001:
    case 1002:
        return MoveCash(it, true, Message);
    case 1003:
    case 1004:
        return MoveCash(it, false, Message);
    case 1005:
    case 1006:
        return CancelCashFreeze(it, Message);
    case 1007:
    case 1008:
        return true;
    case 1009:
        return ChangeCapitalPassword(it, Message);
    default:
        return false;
    }
}

}  // namespace instructions
