#include "framework/data/common/kwpublic.h"

#include "framework/data/common/debuginterface.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"

#include <QThread>

#include <memory>
#include <mutex>

namespace {

const QString kStartupFailure = QStringLiteral("初始化TUXEDO失败");

std::function<void(int)>& RetrySleep()
{
    static std::function<void(int)> sleep;
    return sleep;
}

// The one-value queries share one dataset per thread: a dataset belongs to its thread.
TKwDataSet& SharedQuery()
{
    thread_local std::unique_ptr<TKwDataSet> query;
    if (!query) {
        query = std::make_unique<TKwDataSet>();
        query->SetSyncReq(true);
    }
    return *query;
}

QVariant DefaultOfType(uint8_t type)
{
    using namespace kwfield;
    switch (type) {
    case ftSmallint: case ftInteger: case ftWord: case ftLargeint: case ftAutoInc:
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd:
        return 0;
    case ftString: case ftFixedChar: case ftWideString: case ftMemo:
        return QString();
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
        return 0;
    default:
        return QVariant();
    }
}

QString LockAction(const QString& flag)
{
    if (flag == QLatin1String("1"))
        return QStringLiteral("增加");
    if (flag == QLatin1String("2"))
        return QStringLiteral("删除");
    if (flag == QLatin1String("3"))
        return QStringLiteral("修改");
    return QStringLiteral("测试");
}

bool LocksOn() { return GetSysParameterText(70026, QStringLiteral("0")) != QLatin1String("0"); }

}  // namespace

QString QuotedSql(const QString& Text)
{
    QString t = Text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

void SetStartupRetrySleep(std::function<void(int)> sleep) { RetrySleep() = std::move(sleep); }

void RunSqlWithStartupRetry(const QString& SQL, int Retries, const std::function<void()>& Attempt,
                            bool LogFailure)
{
    for (;;) {
        try {
            Attempt();
            return;
        } catch (const KwError& e) {
            if (e.message().startsWith(kStartupFailure) && Retries > 0) {
                --Retries;
                if (RetrySleep())
                    RetrySleep()(kStartupRetryDelayMs);
                else
                    QThread::msleep(kStartupRetryDelayMs);
                continue;
            }
            const QString text = QStringLiteral("函数ExecuteSQL出错!") + e.message() + QStringLiteral("\r\n") +
                                 QStringLiteral("出错SQL: ") + SQL;
            if (LogFailure)
                DebugInfo(QStringLiteral("kwWriteLog"), text + QStringLiteral("\r\n"), 3);
            throw KwError(text);
        }
    }
}

QVariant QueryFirstValue(const QString& SQL, int Retries)
{
    QVariant result;
    RunSqlWithStartupRetry(SQL, Retries, [&] {
        TKwDataSet& q = SharedQuery();
        q.Close();
        q.SetQueryName(QString());
        q.SetQueryCondition(QString());
        q.SetSQLText(SQL);
        q.Open();
        result = QVariant();
        if (q.FieldCount() == 0)
            return;
        result = DefaultOfType(q.Fields(0).DataType());
        if (!q.IsEmpty() && !q.Fields(0).IsNull())
            result = q.Fields(0).Value();
    }, false);
    return result;
}

QDateTime GetServerDateTime()
{
    return QueryFirstValue(QStringLiteral("select to_date(to_char(sf_init_date)||to_char(sf_get_inttime,'fm000000'),"
                                          "'yyyymmddhh24miss') dt from dual"),
                           20)
        .toDateTime();
}

QDateTime GetDatabaseTime()
{
    return QueryFirstValue(QStringLiteral("select sysdate from dual"), 20).toDateTime();
}

int GetServerTime() { return GetServerTimeStr().toInt(); }

QString GetServerTimeStr() { return GetServerDateTime().toString(QStringLiteral("HHmmss")); }

QString GetSysParameterText(int No, const QString& Default)
{
    TMemStoreRef<ISysParameter> params("SysParameter");
    QString value;
    params->GetValue(No, Default, value);
    return value.isEmpty() ? Default : value;
}

QString AcquireRecordLock(const QString& Table, const QString& Key, const QString& Flag, int OperatorNo,
                          int CompanyNo)
{
    try {
        if (!LocksOn())
            return QString();
        QString loginId;
        GetLoginID(loginId);
        // A holder counts while its session reported itself within the last 61 seconds.
        const QString live = QStringLiteral(
            "from tarnlocktable a, (SELECT distinct l_operator_no, l_login_id FROM tuserstate "
            "WHERE (sysdate - to_date(l_refresh_date || to_char(l_refresh_time, '000000'),  "
            "'YYYY-MM-DD hh24:mi:ss')) * 24 * 60 * 60 <= 61 and c_state = '1') b "
            "where  a.vc_operate_table = %1 and a.vc_operate_key= %2 and a.l_company_no = %3 "
            "and a.l_operator_no = b.l_operator_no  and a.l_login_id = b.l_login_id ")
                                 .arg(QuotedSql(Table), QuotedSql(Key), QString::number(CompanyNo));
        const QDateTime server = GetServerDateTime();
        // Check and insert in one statement, so of two operators exactly one gets the lock.
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("insert into tarnlocktable(l_operate_date,l_operate_time,vc_operate_table,"
                                    "vc_operate_key,l_operator_no,c_flag,l_company_no, l_login_id) "
                                    "select %1, %2, %3, %4, %5, %6, %7, %8 from dual where not exists (select 1 ")
                         .arg(server.toString(QStringLiteral("yyyyMMdd")), server.toString(QStringLiteral("HHmmss")),
                              QuotedSql(Table), QuotedSql(Key), QString::number(OperatorNo), QuotedSql(Flag),
                              QString::number(CompanyNo), QuotedSql(loginId)) +
                     live + QLatin1Char(')'));
        if (q.ExecSQL() == 1)
            return QString();
        // Refused: name the live holder (the caller's own live lock refuses as well).
        q.Close();
        q.SetSQLText(QStringLiteral("select a.vc_operate_table, a.l_operator_no, a.c_flag, a.l_login_id, "
                                    "(select o.vc_operator_name from toperator o where o.l_operator_no = a.l_operator_no) "
                                    "vc_operator_name ") +
                     live + QStringLiteral(" order by a.l_login_id "));
        q.Open();
        if (q.IsEmpty())
            return QStringLiteral("获取锁失败,请稍后重试。");
        q.First();
        return QStringLiteral("操作员：") + q.FieldByName(QStringLiteral("vc_operator_name")).AsString() +
               QStringLiteral(" 正在") + LockAction(q.FieldByName(QStringLiteral("c_flag")).AsString()) +
               QStringLiteral("该条数据，请稍后重试。");
    } catch (...) {
        return QStringLiteral("获取锁失败,请稍后重试。");
    }
}

bool ReleaseRecordLock(const QString& Table, const QString& Key, int OperatorNo, int CompanyNo, QString* Message)
{
    const auto refuse = [&](const QString& text) {
        if (Message)
            *Message = text;
        return false;
    };
    try {
        if (!LocksOn())
            return false;
    } catch (const KwError&) {
        return false;
    }
    QString sql = QStringLiteral("delete tarnlocktable t where ");
    if (!Table.isEmpty())
        sql += QStringLiteral("t.vc_operate_table = ") + QuotedSql(Table) + QStringLiteral(" and ");
    else if (!Key.isEmpty())
        return refuse(QStringLiteral("释放锁的表未知。"));
    if (!Table.isEmpty() && !Key.isEmpty())
        sql += QStringLiteral("t.vc_operate_key = ") + QuotedSql(Key) + QStringLiteral(" and ");
    sql += QStringLiteral("t.l_operator_no = %1 and t.l_company_no = %2").arg(OperatorNo).arg(CompanyNo);
    try {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        q.ExecSQL();
    } catch (const KwError& e) {
        return refuse(QStringLiteral("释放状态信息错误：") + e.message() + QStringLiteral(" 请联系TARN管理员"));
    }
    return true;
}

bool IsCodeInList(const QString& Code, const QString& List)
{
    if (Code.isEmpty() || List.isEmpty())
        return false;
    if (List.contains(QLatin1Char(',')))
        return List.split(QLatin1Char(',')).contains(Code);
    return Code.size() == 1 ? List.contains(Code.at(0)) : List == Code;
}
