#include "client/dbconn.h"

#include "client/configmanager.h"
#include "client/shelllog.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/rowpacket.h"

#include <QSqlError>
#include <QUuid>

#include <chrono>
#include <thread>

namespace {

TDBConn* g_conn = nullptr;

const QString kStartupError = QStringLiteral("初始化TUXEDO失败");

QString PoolTimeoutText()
{
    return QStringLiteral("102: 数据库连接超时,可能是连接数达到最大个数了!");
}

// The data source of a connection string, the database file.
QString DataSourceOf(const QString& cs)
{
    for (const QString& part : cs.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed();
        if (key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
            return part.section(QLatin1Char('='), 1).trimmed();
    }
    return QString();
}

QVariant FirstValue(TKwDataSet& q)
{
    if (q.FieldCount() == 0)
        return QVariant();
    TKwField& f = q.Fields(0);
    QVariant def;
    switch (f.DataType()) {
    case kwfield::ftString:
    case kwfield::ftWideString:
    case kwfield::ftFixedChar:
    case kwfield::ftMemo:
        def = QString();
        break;
    default:
        def = 0;
    }
    if (q.IsEmpty() || f.IsNull())
        return def;
    return f.Value();
}

}  // namespace

TDBConn* DBConn()
{
    return g_conn;
}

// ---- TDBConnection ---------------------------------------------------------------------

TDBConnection::TDBConnection(QString connectionString)
    : name_(QStringLiteral("tarn-direct-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      file_(DataSourceOf(connectionString))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(file_);
}

TDBConnection::~TDBConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase TDBConnection::Database() const
{
    return QSqlDatabase::database(name_, false);
}

bool TDBConnection::Connected() const
{
    return Database().isOpen();
}

void TDBConnection::Open()
{
    QSqlDatabase db = Database();
    if (file_.isEmpty())
        throw KwError(QStringLiteral("未设置直连数据库(DataSource)"));
    if (!db.open())
        throw KwError(db.lastError().text());
    linkLost_ = false;
}

void TDBConnection::Close()
{
    Database().close();
}

// Before every command: a connection found closed, or whose last error says the link is
// gone, is opened again and the command then runs on it.
void TDBConnection::WillExecute()
{
    if (Connected() && linkLost_)
        Close();
    if (!Connected())
        Open();
}

QSqlQuery TDBConnection::Execute(const QString& sql)
{
    WillExecute();
    QSqlQuery q(Database());
    if (!q.exec(sql)) {
        const QSqlError e = q.lastError();
        linkLost_ = e.type() == QSqlError::ConnectionError;
        throw KwError(e.text());
    }
    return q;
}

// ---- TDBConnPoolInfo -------------------------------------------------------------------

TDBConnPoolInfo::TDBConnPoolInfo(int minimum, int maximum, std::function<QString()> connectionString)
    : connectionString_(std::move(connectionString))
{
    maximum_ = std::clamp(maximum > 0 ? maximum : 1, 1, 10);
    minimum_ = std::min(minimum > 0 ? minimum : 0, maximum_);
    free_ = maximum_;
}

TDBConnPoolInfo::~TDBConnPoolInfo() = default;

TDBConnection* TDBConnPoolInfo::Acquire(const QString&)
{
    std::unique_lock lock(mutex_);
    if (!freed_.wait_for(lock, std::chrono::milliseconds(WaitMs), [this] { return free_ > 0; }))
        throw KwError(PoolTimeoutText());
    --free_;
    std::unique_ptr<TDBConnection> c;
    if (!idle_.empty()) {
        c = std::move(idle_.front());
        idle_.pop_front();
    } else {
        try {
            c = std::make_unique<TDBConnection>(connectionString_());
        } catch (...) {
            ++free_;
            freed_.notify_one();
            throw KwError(PoolTimeoutText());
        }
    }
    TDBConnection* raw = c.get();
    lent_.push_front(std::move(c));
    return raw;
}

void TDBConnPoolInfo::Release(TDBConnection* connection)
{
    std::lock_guard lock(mutex_);
    for (auto it = lent_.begin(); it != lent_.end(); ++it) {
        if (it->get() != connection)
            continue;
        idle_.push_back(std::move(*it));
        lent_.erase(it);
        ++free_;
        freed_.notify_one();
        return;
    }
}

int TDBConnPoolInfo::LentCount() const
{
    std::lock_guard lock(mutex_);
    return int(lent_.size());
}

int TDBConnPoolInfo::IdleCount() const
{
    std::lock_guard lock(mutex_);
    return int(idle_.size());
}

// ---- TDBConn ---------------------------------------------------------------------------

TDBConn::TDBConn() : pool_(1, 10, [this] { return DirectConnectionString(); })
{
    if (!g_conn)
        g_conn = this;
}

TDBConn::~TDBConn()
{
    if (g_conn == this)
        g_conn = nullptr;
}

bool IsStartupFailure(const QString& message)
{
    return message.startsWith(kStartupError);
}

namespace {

[[noreturn]] void RaiseSqlError(const QString& message, const QString& sql)
{
    const QString text = QStringLiteral("函数ExecuteSQL出错!") + message + QStringLiteral("\n出错SQL: ") + sql;
    WriteShellLog(3, text + QLatin1Char('\n'));
    throw KwError(text);
}

}  // namespace

int TDBConn::ExecuteSQL(const QString& SQL)
{
    try {
        return RunWithStartupRetry(20, RetryWaitMs, [&](bool) {
            query_.Close();
            query_.SetQueryName(QString());
            query_.SetSQLText(SQL);
            return query_.ExecSQL();
        });
    } catch (const KwError& e) {
        RaiseSqlError(e.message(), SQL);
    }
}

QVariant TDBConn::FetchSQL(const QString& SQL)
{
    try {
        return RunWithStartupRetry(20, RetryWaitMs, [&](bool) {
            query_.Close();
            query_.SetQueryName(QString());
            query_.SetQueryCondition(QString());
            query_.SetSQLText(SQL);
            query_.Open();
            return FirstValue(query_);
        });
    } catch (const KwError& e) {
        RaiseSqlError(e.message(), SQL);
    }
}

QVariant TDBConn::FetchQuery(const QString& QueryName, const QString& Condition, int Retries, bool Sync)
{
    try {
        return RunWithStartupRetry(Retries, RetryWaitMs, [&](bool retrying) {
            query_.Close();
            query_.SetSQL({});
            query_.SetQueryName(QueryName);
            query_.SetQueryCondition(Condition);
            query_.SetSyncReq(retrying ? false : Sync);
            query_.Open();
            return FirstValue(query_);
        });
    } catch (const KwError& e) {
        const QString text = e.message() + QStringLiteral("\n查询名: ") + QueryName + QStringLiteral("\n查询条件：") +
                             Condition;
        WriteShellLog(3, text);
        throw KwError(text);
    }
}

QDateTime TDBConn::GetServerDateTime()
{
    QString why;
    try {
        const QVariant v = FetchQuery(QStringLiteral("TARNCLIENT_001"), QString(), 2, false);
        const QDateTime t = v.toDateTime();
        if (t.isValid() && t.toMSecsSinceEpoch() > 0)
            return t;
        why = QStringLiteral("返回值无效");
    } catch (const KwError& e) {
        why = e.message();
    }
    // The desk goes on with the local clock; the log says it is not the server's.
    WriteShellLog(3, QStringLiteral("取服务器时间失败，使用本机时间：") + why);
    return QDateTime::currentDateTime();
}

void TDBConn::GetConnectionString(const QString& DatabaseName, const QString& Kind, QString& Text) const
{
    if (!DatabaseName.isEmpty())
        throw KwError(QStringLiteral("目前还不支持多数据库连接!"));
    if (Kind.compare(QLatin1String("CONNSTR"), Qt::CaseInsensitive) == 0)
        Text = DirectConnectionString();
}

QString TDBConn::DirectConnectionString() const
{
    const TConfigManager* cfg = ConfigManager();
    // The database file needs no user or password; they are not put into the text.
    return QStringLiteral("Provider=QSQLITE;Data Source=%1;").arg(cfg ? cfg->ADOServer() : QString());
}

namespace {

bool DirectKind()
{
    const TConfigManager* cfg = ConfigManager();
    return cfg && cfg->DBConnType().compare(QLatin1String("ctado"), Qt::CaseInsensitive) == 0;
}

}  // namespace

TDBConnectionRef TDBConn::GetDBConnection(const QString& Name)
{
    if (DirectKind())
        return {pool_.Acquire(Name)};
    return {};
}

TDBConnectionRef TDBConn::GetSingleConnection(const QString&)
{
    if (!DirectKind())
        return {};
    if (!single_)
        single_ = std::make_unique<TDBConnection>(DirectConnectionString());
    return {single_.get()};
}

void TDBConn::ReleaseDBConnection(TDBConnection* Connection)
{
    pool_.Release(Connection);
}
