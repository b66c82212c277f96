#pragma once
// TDBConn: the main program's way to the back office. The shell's own SQL and named
// queries go through the query gate on one shared query, retried while the middleware
// starts; with the connection kind "ctado" it also lends direct database connections from
// a pool of at most 10 (each returned with ReleaseDBConnection).
//
// A direct connection here is a Qt SQL connection to the SQLite database file named by
// DataSource. It is used on the thread that acquired it.

#include "framework/data/common/kwerror.h"
#include "framework/data/query/ovsdb_reg.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Runs fn(retrying) and calls it again, WaitMs later and at most Retries times, while it
// raises a middleware start-up failure ("初始化TUXEDO失败..."); other failures pass at once.
template <typename Fn>
auto RunWithStartupRetry(int Retries, int WaitMs, Fn&& fn) -> decltype(fn(false));

class TDBConnection {
public:
    explicit TDBConnection(QString connectionString);
    ~TDBConnection();
    TDBConnection(const TDBConnection&) = delete;
    TDBConnection& operator=(const TDBConnection&) = delete;

    // Runs one statement after the pool's check; raises KwError with the database's text.
    QSqlQuery Execute(const QString& sql);
    bool Connected() const;
    void Open();
    void Close();
    QSqlDatabase Database() const;
    // A failure of the last command that means the link is gone: dropped before the next.
    bool LinkLost() const { return linkLost_; }

private:
    void WillExecute();
    QString name_;
    QString file_;
    bool linkLost_ = false;
};

class TDBConnPoolInfo {
public:
    // The maximum is limited to 1..10, the minimum to 0..maximum.
    TDBConnPoolInfo(int minimum, int maximum, std::function<QString()> connectionString);
    ~TDBConnPoolInfo();

    // Waits at most WaitMs for a free slot; raises "102: 数据库连接超时,可能是连接数达到最大个数了!".
    TDBConnection* Acquire(const QString& name);
    // Gives a lent connection back to the idle list; anything else is ignored.
    void Release(TDBConnection* connection);
    int WaitMs = 10000;
    int Maximum() const { return maximum_; }
    int Minimum() const { return minimum_; }
    int LentCount() const;
    int IdleCount() const;

private:
    std::function<QString()> connectionString_;
    int minimum_, maximum_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    int free_;
    std::deque<std::unique_ptr<TDBConnection>> idle_, lent_;
};

// What GetDBConnection and GetSingleConnection hand out: a direct connection with "ctado",
// else the middleware (the query gate the datasets reach by themselves).
struct TDBConnectionRef {
    TDBConnection* Direct = nullptr;
    bool Middleware() const { return Direct == nullptr; }
};

class TDBConn {
public:
    TDBConn();
    ~TDBConn();

    int ExecuteSQL(const QString& SQL);
    QVariant FetchSQL(const QString& SQL);
    QVariant FetchQuery(const QString& QueryName, const QString& Condition, int Retries, bool Sync);
    QDateTime GetServerDateTime();
    // "CONNSTR": the direct connections' connection string.
    void GetConnectionString(const QString& DatabaseName, const QString& Kind, QString& Text) const;
    TDBConnectionRef GetDBConnection(const QString& Name);
    TDBConnectionRef GetSingleConnection(const QString& Name);
    void ReleaseDBConnection(TDBConnection* Connection);

    TDBConnPoolInfo& Pool() { return pool_; }
    TKWQuery& SharedQuery() { return query_; }
    // Wait between retries of a middleware start-up failure (ms).
    int RetryWaitMs = 50;

private:
    QString DirectConnectionString() const;

    TKWQuery query_;
    std::unique_ptr<TDBConnection> single_;
    TDBConnPoolInfo pool_;
};

// The process's connection object, or nothing before the main routine made it.
TDBConn* DBConn();

bool IsStartupFailure(const QString& message);

template <typename Fn>
auto RunWithStartupRetry(int Retries, int WaitMs, Fn&& fn) -> decltype(fn(false))
{
    bool retrying = false;
    for (;;) {
        try {
            return fn(retrying);
        } catch (const KwError& e) {
            if (!IsStartupFailure(e.message()) || Retries <= 0)
                throw;
            --Retries;
            retrying = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(WaitMs));
        }
    }
}
