#pragma once
// The back office's one way into SQLite: a connection, prepared statements with bound
// parameters, transactions and SQL functions of our own. One connection serves every
// service; work that spans several statements holds lock() (a Transaction does).

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;

// Inside the catch (...) of an SQL function: the exception becomes the statement's error,
// since none may unwind through SQLite (it would leave the database's mutex held).
void SqlFunctionFailed(sqlite3_context* ctx) noexcept;

class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, const QString& message);
    // SQLite's extended result code.
    int code() const { return code_; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int code_;
};

class Database;

class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Parameters count from 1; a null QVariant binds NULL, QByteArray a blob, text UTF-8.
    Statement& bind(int index, const QVariant& value);
    Statement& bind(const char* name, const QVariant& value);
    Statement& bindAll(const QVariantList& values);
    // Next row: true while one is there.
    bool step();
    // Runs to the end; the number of rows changed.
    int execute();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    QString declaredType(int i) const;
    bool isNull(int i) const;
    QVariant value(int i) const;
    QString text(int i) const;
    qint64 integer(int i) const;
    double real(int i) const;
    QByteArray blob(int i) const;
    sqlite3_stmt* handle() const { return stmt_; }

private:
    friend class Database;
    Statement(Database* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) { }
    Database* db_;
    sqlite3_stmt* stmt_;
};

class Database {
public:
    using Function = std::function<QVariant(const QVariantList& args)>;

    // A file (created when missing) or ":memory:". Throws DatabaseError.
    explicit Database(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    sqlite3* handle() const { return db_; }
    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(mutex_); }

    // One or more statements without parameters.
    void exec(const QString& sql);
    Statement prepare(const QString& sql);
    // First column of the first row, or a null QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    bool tableExists(const QString& name);
    qint64 lastInsertRowId() const;
    int changes() const;

    // An SQL function (nArgs -1: any number). A thrown exception becomes an SQL error.
    void createFunction(const QString& name, int nArgs, Function fn, bool deterministic = true);

    [[noreturn]] void raise(int code) const;

    // Every statement step (and exec) that runs longer than this is stopped with
    // SQLITE_INTERRUPT; 0 is no limit. Holds while no TimeLimit is active.
    void setStatementTimeLimit(int ms) { defaultLimitMs_ = ms; }
    int statementTimeLimit() const { return defaultLimitMs_; }
    // One deadline for everything run while it lives (under the lock): a query's whole
    // result, not each row. ms 0 takes the database's limit.
    class TimeLimit {
    public:
        TimeLimit(Database& db, int ms);
        ~TimeLimit();
        TimeLimit(const TimeLimit&) = delete;
        TimeLimit& operator=(const TimeLimit&) = delete;

    private:
        Database& db_;
        int64_t savedDeadline_;
        int savedLimit_;
        bool savedScoped_;
    };
    // For SQL functions of our own that loop long: true once the running statement is to
    // stop, as the progress handler would say.
    bool overdue() { return Progress(this) != 0; }
    // From any thread: the running statement and every later one fail at once (shutdown).
    void interruptAll();
    // Statements may run again (a stopped back office started anew).
    void resume() { stopping_ = false; }

private:
    friend class Statement;
    static int Progress(void* self);
    void arm();

    sqlite3* db_ = nullptr;
    QString path_;
    std::recursive_mutex mutex_;
    std::atomic<bool> stopping_{false};
    int defaultLimitMs_ = 0;
    int armedLimitMs_ = 0;
    bool scoped_ = false;
    int64_t deadlineNs_ = 0;  // steady clock; 0 none
    bool timedOut_ = false;
};

// BEGIN IMMEDIATE on creation, ROLLBACK unless commit() was called; holds the lock.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();

private:
    Database& db_;
    std::unique_lock<std::recursive_mutex> lock_;
    bool done_ = false;
};
