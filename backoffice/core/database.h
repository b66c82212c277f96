#pragma once
// The back office's one way into SQLite: a connection, prepared statements with bound
// parameters, transactions and SQL functions of our own. One connection writes for every
// service; work that spans several statements holds lock() (a Transaction does). Beside it,
// a database file (WAL) lends read-only connections of its own, so that one station's slow
// query keeps no other station's query waiting.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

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
    Statement(Database* db, sqlite3_stmt* stmt, bool cached = false, int reprepares = 0)
        : db_(db), stmt_(stmt), cached_(cached), reprepares_(reprepares)
    {
    }
    // Back to its database's cache, or finalized.
    void release() noexcept;
    Database* db_;
    sqlite3_stmt* stmt_;
    bool cached_;
    int reprepares_;  // SQLite's count of recompiles when it was handed out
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
    // The same, from a cache of idle statements keyed by the exact text: once the Statement
    // ends it goes back reset and unbound. For the back office's own statements run again and
    // again, never for a station's SQL (the fence's checks run as a statement is compiled).
    // The cache holds at most kCachedStatements and empties when the schema changes.
    Statement prepareCached(const QString& sql);
    static constexpr size_t kCachedStatements = 64;
    size_t cachedStatements();
    // First column of the first row, or a null QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // One statement run to its end with its parameters; the rows it changed.
    int run(const QString& sql, const QVariantList& params);
    bool tableExists(const QString& name);
    qint64 lastInsertRowId() const;
    int changes() const;

    // An SQL function (nArgs -1: any number). A thrown exception becomes an SQL error.
    void createFunction(const QString& name, int nArgs, Function fn, bool deterministic = true);

    [[noreturn]] void raise(int code) const;

    // A read-only connection lent to one caller until the lease ends; empty for an in-memory
    // database, and while a station keeps a transaction open on the writer (see noteCallEnded).
    class ReaderLease {
    public:
        ReaderLease() = default;
        ReaderLease(ReaderLease&& other) noexcept;
        ReaderLease& operator=(ReaderLease&& other) noexcept;
        ReaderLease(const ReaderLease&) = delete;
        ReaderLease& operator=(const ReaderLease&) = delete;
        ~ReaderLease();
        explicit operator bool() const { return reader_ != nullptr; }
        Database& db() const { return *reader_; }

    private:
        friend class Database;
        ReaderLease(Database* writer, Database* reader) : writer_(writer), reader_(reader) { }
        Database* writer_ = nullptr;
        Database* reader_ = nullptr;
    };
    // Waits while every reader is lent out and no more may be opened.
    ReaderLease reader();
    // A reader only if one is free or may be opened now; never waits.
    ReaderLease readerIfFree();
    // Run on every reader as it opens (SQL functions); a reader opened earlier runs it before
    // its next lease.
    void onReaderOpen(std::function<void(Database&)> setup);
    // How many readers may be open at once (at least 1).
    void setReaderLimit(int n);
    int readerLimit() const;
    // Under the lock, as a station's call on the writer ends: whether it left a transaction
    // open for its next calls.
    void noteCallEnded();
    // Whether this connection is a reader.
    bool isReader() const { return writer_ != nullptr; }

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
    struct Readers;
    // A reader of writer's file.
    explicit Database(Database& writer);
    // Opens path_ (flags beside the full mutex); failure names the path and SQLite's text.
    void open(int flags, const QString& failure);
    void configure();
    static int Progress(void* self);
    void arm();
    void giveBack(Database* reader);
    ReaderLease lendReader(bool wait);
    void keep(sqlite3_stmt* stmt, int reprepares) noexcept;

    sqlite3* db_ = nullptr;
    QString path_;
    std::recursive_mutex mutex_;
    std::atomic<bool> stopping_{false};
    int defaultLimitMs_ = 0;
    int armedLimitMs_ = 0;
    bool scoped_ = false;
    int64_t deadlineNs_ = 0;  // steady clock; 0 none
    bool timedOut_ = false;
    Database* writer_ = nullptr;  // set on a reader
    std::atomic<bool> openAcrossCalls_{false};
    size_t setupsRun_ = 0;  // on a reader: how many of the writer's setups it has run
    std::unique_ptr<Readers> readers_;
    struct Cached {
        sqlite3_stmt* stmt;
        uint64_t used;
    };
    std::mutex schemaMutex_, cacheMutex_;
    std::unordered_map<std::string, Cached> cache_;  // idle statements by their UTF-8 text
    uint64_t cacheClock_ = 0;
    int schemaVersion_ = -1;
    sqlite3_stmt* schemaVersionStmt_ = nullptr;
};

// The operator a station's statements speak for, while it lives on this thread: SQL reads it
// as sf_session_operator() (-1 outside any station's statements), so schema triggers can
// refuse what the caller may not do whatever statement he sends.
class SessionOperatorScope {
public:
    explicit SessionOperatorScope(qint64 operatorNo);
    ~SessionOperatorScope();
    SessionOperatorScope(const SessionOperatorScope&) = delete;
    SessionOperatorScope& operator=(const SessionOperatorScope&) = delete;

private:
    qint64 saved_;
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
