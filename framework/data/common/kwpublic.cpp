/*
 * Answers small questions from two sources, the database and the in-process reference cache, and
 * turns the results into Qt values. Cache helpers hold a TMemStoreRef for the length of one call,
 * so the interface is released on return, and texts taken straight from records are decoded from
 * GBK first. AcquireRecordLock and ReleaseRecordLock use both sources: a cached parameter switches
 * them on, and a row in tarnlocktable is the lock. The list, conversion and rounding helpers work
 * on their arguments alone.
 */
#include "framework/data/common/kwpublic.h"

#include "framework/data/common/syspublicdb.h"

#include "framework/data/common/debuginterface.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"

#include <QThread>

#include <cmath>

#include <memory>
#include <mutex>

namespace {

// RunSqlWithStartupRetry compares the start of an error message with this text, so it must match
// the middleware's wording exactly or no retry takes place.
const QString kStartupFailure = QStringLiteral("初始化TUXEDO失败");

// One holder for all threads, unlike the per-thread dataset of SharedQuery. Being local to the
// function, it is built on first use and does not depend on the order in which static objects
// start.
std::function<void(int)>& RetrySleep()
{
    static std::function<void(int)> sleep;
    return sleep;
}

// Stands in for a missing value in FirstValueOf, so that a caller can convert the result without
// testing for null first. Types not named here give an invalid QVariant.
QVariant DefaultOfType(uint8_t type)
{
    using namespace kwfield;
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftFloat:
    case ftCurrency:
        return 0;  // large integers and BCD columns have no default: an empty value
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
        return QString();
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
        return 0;
    default:
        return QVariant();
    }
}

// The verb for the refusal text of AcquireRecordLock. A flag other than "1", "2" or "3", an empty
// one included, reads as a test.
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

bool LocksOn()
{
    // An unset parameter reads as "0", so locking is off until it is switched on; any other text
    // switches it on.
    return GetSysParameterText(70026, QStringLiteral("0")) != QLatin1String("0");
}

}  // namespace

// A dataset belongs to its thread, so each thread has its own shared query.
TKwDataSet& SharedQuery()
{
    // Built on the thread's first call and destroyed when the thread ends. Callers on one thread
    // get the same dataset, so a value must be read before the next use replaces the result.
    thread_local std::unique_ptr<TKwDataSet> query;
    if (!query) {
        query = std::make_unique<TKwDataSet>();
        query->SetSyncReq(true);
    }
    return *query;
}

QString QuotedSql(const QString& Text)
{
    QString t = Text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString QuotedKeys(const QString& Keys)
{
    // Quotes are doubled before the commas are replaced, because the replacement brings in quotes
    // that must stay single: a'b,c becomes a''b','c. In the other order those separators would be
    // doubled too.
    QString k = Keys;
    k.replace(QLatin1Char('\''), QStringLiteral("''"));
    return k.replace(QLatin1Char(','), QStringLiteral("','"));
}

void SetStartupRetrySleep(std::function<void(int)> sleep)
{
    // Passing an empty function brings back the real QThread::msleep.
    RetrySleep() = std::move(sleep);
}

// Retries counts the repeats, not the runs: with 20, Attempt runs at most 21 times with 20 waits
// of 50 ms, about one second in all. Only KwError is caught, so a KwAbort from Attempt passes
// straight through without a retry or a log entry.
void RunSqlWithStartupRetry(const QString& SQL, int Retries, const std::function<void()>& Attempt, bool LogFailure)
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
            // The new text no longer begins with the start-up message, so an enclosing retry loop
            // would treat this as final and not repeat it.
            throw KwError(text);
        }
    }
}

QVariant FirstValueOf(TKwDataSet& Query, const QString& SQL, const TSqlBinds& Binds)
{
    // The dataset may be the shared one, so it is closed and its query name and condition are
    // cleared before the new SQL is set; otherwise settings of an earlier use would still be on
    // it.
    Query.Close();
    Query.SetQueryName(QString());
    Query.SetQueryCondition(QString());
    SetBoundSql(Query, SQL, Binds);
    Query.Open();
    if (Query.FieldCount() == 0)
        return QVariant();
    if (!Query.IsEmpty() && !Query.Fields(0).IsNull())
        return Query.Fields(0).Value();
    // Reached for no row as well as for a null, as with a max() over nothing: a float column then
    // gives 0 and a string column an empty text.
    return DefaultOfType(Query.Fields(0).DataType());
}

QDateTime GetServerDateTime()
{
    // Date and time come from two database functions, so the result need not agree with the
    // sysdate of GetDatabaseTime. The time is a number and is padded to six digits before joining:
    // 93005 becomes 093005, which the hh24miss mask needs.
    return SelectSqlValue(QStringLiteral("select to_date(to_char(sf_init_date)||to_char(sf_get_inttime,'fm000000'),"
                                         "'yyyymmddhh24miss') dt from dual"),
                          20)
        .toDateTime();
}

QDateTime GetDatabaseTime()
{
    return SelectSqlValue(QStringLiteral("select sysdate from dual"), 20).toDateTime();
}

int GetServerTime()
{
    // The number drops leading zeros: 09:05:03 is "090503" as text and 90503 here. Callers that
    // cut out hours by position need GetServerTimeStr.
    return GetServerTimeStr().toInt();
}

QString GetServerTimeStr()
{
    return GetServerDateTime().toString(QStringLiteral("HHmmss"));
}

QString GetSysParameterText(int No, const QString& Default)
{
    TMemStoreRef<ISysParameter> params("SysParameter");
    QString value;
    params->GetValue(No, Default, value);
    // A parameter stored with an empty text counts as unset.
    return value.isEmpty() ? Default : value;
}

// Does not raise: whatever goes wrong inside, reading the switch included, comes back as a refusal
// text. Callers therefore need only test for an empty result before they edit the record.
QString AcquireRecordLock(const QString& Table, const QString& Key, const QString& Flag, int OperatorNo, int CompanyNo)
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
            "where  a.vc_operate_table = :table and a.vc_operate_key= :key and a.l_company_no = :company "
            "and a.l_operator_no = b.l_operator_no  and a.l_login_id = b.l_login_id ");
        // Both statements below contain the same live condition, so they share these three binds;
        // the insert adds its own to them.
        const TSqlBinds held{
            {QStringLiteral("table"), Table}, {QStringLiteral("key"), Key}, {QStringLiteral("company"), CompanyNo}};
        const QDateTime server = GetServerDateTime();
        // Check and insert in one statement, so of two operators exactly one gets the lock.
        TKwDataSet q;
        q.SetSyncReq(true);
        SetBoundSql(q,
                    QStringLiteral("insert into tarnlocktable(l_operate_date,l_operate_time,vc_operate_table,"
                                   "vc_operate_key,l_operator_no,c_flag,l_company_no, l_login_id) "
                                   "select :day, :time, :table, :key, :op, :flag, :company, :login from dual where not "
                                   "exists (select 1 ") +
                        live + QLatin1Char(')'),
                    held + TSqlBinds{{QStringLiteral("day"), server.toString(QStringLiteral("yyyyMMdd")).toInt()},
                                     {QStringLiteral("time"), server.toString(QStringLiteral("HHmmss")).toInt()},
                                     {QStringLiteral("op"), OperatorNo},
                                     {QStringLiteral("flag"), Flag},
                                     {QStringLiteral("login"), loginId}});
        // One inserted row means the lock was obtained. A row left by a session that no longer
        // reports itself does not match live, so it does not block the insert.
        if (q.ExecSQL() == 1)
            return QString();
        // Refused: name the live holder (the caller's own live lock refuses as well).
        q.Close();
        SetBoundSql(q,
                    QStringLiteral("select a.vc_operate_table, a.l_operator_no, a.c_flag, a.l_login_id, "
                                   "(select o.vc_operator_name from toperator o where o.l_operator_no = a.l_operator_no) "
                                   "vc_operator_name ") +
                        live + QStringLiteral(" order by a.l_login_id "),
                    held);
        q.Open();
        // The holder can release the lock or time out between the insert and this query; there is
        // then nobody to name, and the user is asked to try again.
        if (q.IsEmpty())
            return QStringLiteral("获取锁失败,请稍后重试。");
        // Several live rows may match; the order by login makes the choice of the named holder
        // repeatable.
        q.First();
        return QStringLiteral("操作员：") + q.FieldByName(QStringLiteral("vc_operator_name")).AsString() +
               QStringLiteral(" 正在") + LockAction(q.FieldByName(QStringLiteral("c_flag")).AsString()) +
               QStringLiteral("该条数据，请稍后重试。");
    } catch (...) {
        return QStringLiteral("获取锁失败,请稍后重试。");
    }
}

// Table and Key set the scope: both given release one record, Table alone all of the operator's
// locks on that table, neither one all of the operator's locks in the company. Rows are matched by
// operator and not by login, so locks from the operator's other logins go as well.
bool ReleaseRecordLock(const QString& Table, const QString& Key, int OperatorNo, int CompanyNo, QString* Message)
{
    const auto refuse = [&](const QString& text) {
        if (Message)
            *Message = text;
        return false;
    };
    try {
        // Message is left untouched here and when the switch cannot be read, so a caller that
        // starts with an empty text can tell this from a refusal.
        if (!LocksOn())
            return false;
    } catch (const KwError&) {
        return false;
    }
    // Numbers come as integers: 0 is what an empty operator or company text reads as.
    if (OperatorNo <= 0 || CompanyNo <= 0)
        return refuse(QStringLiteral("释放锁的操作员不能为空。"));
    QString sql = QStringLiteral("delete tarnlocktable t where ");
    TSqlBinds binds{{QStringLiteral("op"), OperatorNo}, {QStringLiteral("company"), CompanyNo}};
    if (!Table.isEmpty()) {
        sql += QStringLiteral("t.vc_operate_table = :table and ");
        binds.append({QStringLiteral("table"), Table});
    } else if (!Key.isEmpty()) {
        // A key without its table is refused; leaving it out of the condition would widen the
        // delete to all of the operator's locks.
        return refuse(QStringLiteral("释放锁的表未知。"));
    }
    if (!Table.isEmpty() && !Key.isEmpty()) {
        sql += QStringLiteral("t.vc_operate_key = :key and ");
        binds.append({QStringLiteral("key"), Key});
    }
    sql += QStringLiteral("t.l_operator_no = :op and t.l_company_no = :company");
    try {
        TKwDataSet q;
        q.SetSyncReq(true);
        SetBoundSql(q, sql, binds);
        q.ExecSQL();
    } catch (const KwError& e) {
        return refuse(QStringLiteral("释放状态信息错误：") + e.message() + QStringLiteral(" 请联系TARN管理员"));
    }
    // The number of deleted rows is not looked at: releasing a lock that is not there succeeds
    // too.
    return true;
}

bool IsCodeInList(const QString& Code, const QString& List)
{
    if (Code.isEmpty() || List.isEmpty())
        return false;
    if (List.contains(QLatin1Char(',')))
        return List.split(QLatin1Char(',')).contains(Code);
    // Without a comma the length of Code decides. "1" is found in "12H" as a single character,
    // while "12" matches only the list "12" and not "123".
    return Code.size() == 1 ? List.contains(Code.at(0)) : List == Code;
}

// The type of Default, not the look of Text, picks the conversion, so callers must pass a default
// of the type they want: "1" gives the number 1 for an int default and true for a bool one.
QVariant ConvertSysParameter(const QString& Text, const QVariant& Default, bool StrictInt64)
{
    if (Text.isEmpty())
        return Default;
    bool ok = false;
    switch (Default.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar: {
        const int i = Text.toInt(&ok);
        // A text that is no whole number turns the result into a double: "12.5" gives 12.5, and a
        // text that is no number at all gives 0.
        return ok ? QVariant(i) : QVariant(Text.toDouble());
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return Text.toDouble();
    case QMetaType::Bool:
        return Text == QLatin1String("1");
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const qint64 i = Text.toLongLong(&ok);
        if (!ok && StrictInt64)
            throw KwError(QStringLiteral("'") + Text + QStringLiteral("' is not a valid integer value"));
        const double f = Text.toDouble();
        return !ok || f != double(i) ? QVariant(f) : QVariant(i);
    }
    case QMetaType::QString:
        return Text;
    default:
        return Default;
    }
}

QVariant GetSystemParameter(int No, const QVariant& Default)
{
    // Asks with an empty default so that an unset parameter arrives as empty text, and
    // ConvertSysParameter then returns Default itself with its type intact.
    return ConvertSysParameter(GetSysParameterText(No, QString()), Default);
}

int GetBusinessDate()
{
    TMemStoreRef<ISystemInfo> sys("SystemInfo");
    return sys->GetSystemInfo()->BusinessDate;
}

int GetSystemDate()
{
    // This is the cached business date, not the date of the computer's clock.
    return GetBusinessDate();
}
QString GetBusinessDateStr()
{
    return QString::number(GetBusinessDate());
}

void GetMenuRights(const QString& MenuNo, QString& Rights)
{
    TMemStoreRef<IOpmenurights> rights("Opmenurights");
    rights->GetRights(MenuNo, Rights);
}

bool HasMenuRight(const QString& MenuNo, const QString& Right, bool CheckDefined)
{
    // The database is asked only with CheckDefined. A count of 0 grants the right at once, without
    // consulting the operator's cached rights.
    if (CheckDefined && SelectSqlValue(QStringLiteral("select count(*) count from TMENURIGHTS a  where a.vc_menu_no=:menu"
                                                      "   and a.c_rights_id=:right"),
                                       20, {{QStringLiteral("menu"), MenuNo}, {QStringLiteral("right"), Right}})
                                .toInt() == 0)
        return true;
    TMemStoreRef<IOpmenurights> rights("Opmenurights");
    return rights->HasRight(MenuNo, Right);
}

QString GetDelimitedItem(const QString& Text, int Index, QChar Sep)
{
    if (Index < 0)
        return QString();
    const QStringList items = Text.split(Sep);
    return Index < items.size() ? items.at(Index) : QString();
}

void SetDelimitedItem(QString& Text, int Index, const QString& Value, QChar Sep)
{
    QStringList items = Text.split(Sep);
    // A text that already ends with Sep splits into one empty item too many. Without this step
    // each call would lengthen the list: "a,b," would come back as "a,b,,".
    if (Text.endsWith(Sep))
        items.removeLast();
    // Missing places are filled with empty items: "a," with item 2 set to x becomes "a,,x,". A
    // negative Index writes no value, but the text still gets its closing Sep.
    while (items.size() <= Index)
        items << QString();
    if (Index >= 0)
        items[Index] = Value;
    Text.clear();
    for (const QString& item : items)
        Text += item + Sep;
}

void GetCurrentOperatorNo(QString& No)
{
    GetOperatorNo(No);
}
void GetCurrentCompanyNo(QString& No)
{
    GetCompanyNo(No);
}

void GetOperatorName(const QString& OperatorNo, QString& Name)
{
    QString no = OperatorNo;
    if (no.isEmpty()) {
        TMemStoreRef<ISystemInfo> sys("SystemInfo");
        no = GbkDecode(sys->GetSystemInfo()->OperatorNo);
    }
    TMemStoreRef<IOperator> ops("Operator");
    const ROperator* op = ops->GetOperator(no.toInt());
    Name = op ? GbkDecode(op->Name) : QString();
}

void FindStockCode(const QString& Code, const QString& F1, const QString& F2, const QString& F3, QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    QStringList found;
    stocks->SearchCodes(found, Code, F1, F2, F3, 0, QStringLiteral(","), 0, 0, 1);
    // Only the first hit is used, and of it the part before the first "|"; no hit gives an empty
    // code.
    InterCode = found.isEmpty() ? QString() : found.first().section(QLatin1Char('|'), 0, 0);
}

void GetStockName(const QString& Code, QString& Name)
{
    const QString code = Code.trimmed();
    Name.clear();
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const QString tail = code.right(2);
    // Codes of this shape are tried as inter codes first, which saves the search. Other codes, and
    // those whose lookup gives no name, go through FindStockCode below.
    if ((code.size() == 8 && (tail == QLatin1String("SS") || tail == QLatin1String("SZ") || tail == QLatin1String("CW"))) ||
        tail == QLatin1String("YH")) {
        if (const RStockinfo* s = stocks->GetStock(code))
            Name = GbkDecode(s->Name);
    }
    if (!Name.isEmpty())
        return;
    QString inter;
    FindStockCode(code, QString(), QString(), QString(), inter);
    if (const RStockinfo* s = inter.isEmpty() ? nullptr : stocks->GetStock(inter))
        Name = GbkDecode(s->Name);
}

qint64 TruncWithTolerance(double X)
{
    // The tolerance catches products that binary arithmetic leaves just under a whole number: 0.29
    // * 100 is slightly below 29 and still gives 29, while 28.99 gives 28.
    return qint64(std::trunc(X + 0.000001));
}

double RoundToPowerOfTen(double X, qint8 Power)
{
    const double p = std::pow(10.0, Power);
    // The tolerance is added to the quotient, not to X, so that a value just short of a half
    // rounds up. For 1.005 and Power -2 the quotient is about 100.5 and t is 1e-8, which gives 101
    // and so 1.01.
    const double t = Power >= 0 ? 0.000001 : std::pow(10.0, Power - 6);
    return p * std::nearbyint(X / p + t);  // halves to even under the default rounding mode
}

void GetOperatorParam(const QString& Key1, const QString& Key2, const QString& Default, QString& Value)
{
    TMemStoreRef<IOperconfigure> params("Operconfigure");
    const ROperconfigure* r = params->GetParam(Key1, Key2);
    // No record, a null value and an empty value all give Default.
    Value = r && r->Value && *r->Value ? GbkDecode(r->Value) : Default;
}

void SetOperatorParam(const QString& Key1, const QString& Key2, const QString& Value, int)
{
    TMemStoreRef<IOperconfigure> params("Operconfigure");
    params->WriteValue(Key1, Key2, Value, nullptr);
}
