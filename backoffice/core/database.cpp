#include "backoffice/core/database.h"

#include "backoffice/core/businessclock.h"

#include "platform/atmi/wire.h"

#include <new>
#include <utility>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace {
int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

DatabaseError::DatabaseError(int code, const QString& message) : std::runtime_error(message.toStdString()), code_(code) { }

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), cached_(other.cached_), reprepares_(other.reprepares_)
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        release();
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        cached_ = other.cached_;
        reprepares_ = other.reprepares_;
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

void Statement::release() noexcept
{
    if (stmt_ && cached_)
        db_->keep(stmt_, reprepares_);
    else
        sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

Statement& Statement::bind(int index, const QVariant& value)
{
    int rc;
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Char:
            rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
            break;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(stmt_, index, static_cast<sqlite3_int64>(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            rc = sqlite3_bind_blob64(stmt_, index, b.constData(), static_cast<sqlite3_uint64>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = value.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt_, index, t.constData(), static_cast<sqlite3_uint64>(t.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        db_->raise(rc);
    return *this;
}

Statement& Statement::bind(const char* name, const QVariant& value)
{
    const int index = sqlite3_bind_parameter_index(stmt_, name);
    if (index == 0)
        throw DatabaseError(SQLITE_RANGE, QStringLiteral("no parameter named %1").arg(QString::fromUtf8(name)));
    return bind(index, value);
}

Statement& Statement::bindAll(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    return *this;
}

bool Statement::step()
{
    db_->arm();
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    db_->raise(rc);
}

int Statement::execute()
{
    while (step()) { }
    return sqlite3_changes(db_->handle());
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

QString Statement::declaredType(int i) const
{
    const char* t = sqlite3_column_decltype(stmt_, i);
    return t ? QString::fromUtf8(t) : QString();
}

bool Statement::isNull(int i) const
{
    return sqlite3_column_type(stmt_, i) == SQLITE_NULL;
}

QVariant Statement::value(int i) const
{
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_BLOB:
        return QVariant(blob(i));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(text(i));
    }
}

QString Statement::text(int i) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, i)) : QString();
}

qint64 Statement::integer(int i) const
{
    return sqlite3_column_int64(stmt_, i);
}

double Statement::real(int i) const
{
    return sqlite3_column_double(stmt_, i);
}

QByteArray Statement::blob(int i) const
{
    const void* p = sqlite3_column_blob(stmt_, i);
    return p ? QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(stmt_, i)) : QByteArray();
}

void SqlFunctionFailed(sqlite3_context* ctx) noexcept
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "the function failed", -1);
    }
}

struct Database::Readers {
    std::mutex mutex;
    std::condition_variable freed;
    std::vector<std::unique_ptr<Database>> open;
    std::vector<Database*> idle;
    std::vector<std::function<void(Database&)>> setups;
    int limit = 8;
};

Database::Database(const QString& path) : path_(path)
{
    const QByteArray file = path.toUtf8();
    const bool memory = path == QLatin1String(":memory:") || path.isEmpty();
    // The database holds password hashes: private from its creation on. SQLite gives the
    // -wal and -shm files the mode of the database file.
    if (!memory) {
        const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, QStringLiteral("cannot open database %1: %2"));
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    if (!memory) {
        exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        readers_ = std::make_unique<Readers>();
    }
}

Database::Database(Database& writer) : path_(writer.path_), writer_(&writer)
{
    open(SQLITE_OPEN_READONLY, QStringLiteral("cannot open a reader of %1: %2"));
    exec(QStringLiteral("PRAGMA query_only = 1"));
}

void Database::open(int flags, const QString& failure)
{
    UseBusinessClockForSqlite();
    const int rc = sqlite3_open_v2(path_.toUtf8().constData(), &db_, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(rc, failure.arg(path_, msg));
    }
    configure();
}

namespace {

thread_local qint64 tlsSessionOperator = -1;

void SessionOperatorFunction(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int64(ctx, tlsSessionOperator);
}

}  // namespace

SessionOperatorScope::SessionOperatorScope(qint64 operatorNo) : saved_(std::exchange(tlsSessionOperator, operatorNo)) { }

SessionOperatorScope::~SessionOperatorScope()
{
    tlsSessionOperator = saved_;
}

void Database::configure()
{
    sqlite3_create_function_v2(db_, "sf_session_operator", 0, SQLITE_UTF8, nullptr, SessionOperatorFunction, nullptr,
                               nullptr, nullptr);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);
    // like compares as the database of record does: with regard to case.
    sqlite3_exec(db_, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    // No statement may write the schema by hand or reach another database file.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // A renamed table takes nobody's views or triggers with it: the read views stay bound to the
    // name, so a table renamed away is gone for the stations as on the server, and the migrations'
    // make-new, drop, rename-back keeps what names the old table.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_LEGACY_ALTER_TABLE, 1, nullptr);
    sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 0);
    // No value may grow beyond what one reply can carry.
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, int(wire::kMaxReplyBytes));
    sqlite3_progress_handler(db_, 1000, &Database::Progress, this);
}

Database::~Database()
{
    readers_.reset();  // before the writer's connection
    for (auto& [sql, c] : cache_)
        sqlite3_finalize(c.stmt);
    cache_.clear();
    sqlite3_finalize(schemaVersionStmt_);
    sqlite3_close_v2(db_);
}

Database::ReaderLease::ReaderLease(ReaderLease&& other) noexcept
    : writer_(std::exchange(other.writer_, nullptr)), reader_(std::exchange(other.reader_, nullptr))
{
}

Database::ReaderLease& Database::ReaderLease::operator=(ReaderLease&& other) noexcept
{
    if (this != &other) {
        if (reader_)
            writer_->giveBack(reader_);
        writer_ = std::exchange(other.writer_, nullptr);
        reader_ = std::exchange(other.reader_, nullptr);
    }
    return *this;
}

Database::ReaderLease::~ReaderLease()
{
    if (reader_)
        writer_->giveBack(reader_);
}

Database::ReaderLease Database::reader()
{
    return lendReader(true);
}

Database::ReaderLease Database::readerIfFree()
{
    return lendReader(false);
}

Database::ReaderLease Database::lendReader(bool wait)
{
    // A transaction a station keeps open across its calls has rows that only the writer sees.
    if (!readers_ || stopping_ || openAcrossCalls_)
        return {};
    Readers& r = *readers_;
    std::unique_lock lock(r.mutex);
    for (;;) {
        Database* reader = nullptr;
        if (!r.idle.empty()) {
            reader = r.idle.back();
            r.idle.pop_back();
        } else if (int(r.open.size()) < r.limit) {
            r.open.push_back(std::unique_ptr<Database>(new Database(*this)));
            reader = r.open.back().get();
        } else if (wait) {
            r.freed.wait(lock);
            continue;
        } else {
            return {};
        }
        const std::vector<std::function<void(Database&)>> pending(r.setups.begin() + qsizetype(reader->setupsRun_),
                                                                  r.setups.end());
        reader->setupsRun_ = r.setups.size();
        lock.unlock();
        ReaderLease lease(this, reader);  // gives the reader back should a setup throw
        for (const auto& setup : pending)
            setup(*reader);
        reader->defaultLimitMs_ = defaultLimitMs_;
        return lease;
    }
}

void Database::noteCallEnded()
{
    openAcrossCalls_ = sqlite3_get_autocommit(db_) == 0;
}

void Database::giveBack(Database* reader)
{
    {
        std::lock_guard lock(readers_->mutex);
        readers_->idle.push_back(reader);
    }
    readers_->freed.notify_one();
}

void Database::onReaderOpen(std::function<void(Database&)> setup)
{
    if (!readers_)
        return;
    std::lock_guard lock(readers_->mutex);
    readers_->setups.push_back(std::move(setup));
}

int Database::readerLimit() const
{
    if (!readers_)
        return 0;
    std::lock_guard lock(readers_->mutex);
    return readers_->limit;
}

void Database::setReaderLimit(int n)
{
    if (!readers_)
        return;
    std::lock_guard lock(readers_->mutex);
    readers_->limit = std::max(1, n);
}

void Database::raise(int code) const
{
    if ((code & 0xff) == SQLITE_INTERRUPT) {
        if (stopping_ || (writer_ && writer_->stopping_))
            throw DatabaseError(code, QStringLiteral("the back office is stopping"));
        if (timedOut_)
            throw DatabaseError(code, QStringLiteral("the statement ran longer than the limit of %1 ms").arg(armedLimitMs_));
    }
    throw DatabaseError(code, QString::fromUtf8(sqlite3_errmsg(db_)));
}

int Database::Progress(void* self)
{
    auto* db = static_cast<Database*>(self);
    if (db->stopping_.load(std::memory_order_relaxed) ||
        (db->writer_ && db->writer_->stopping_.load(std::memory_order_relaxed)))
        return 1;
    if (db->deadlineNs_ && NowNs() > db->deadlineNs_) {
        db->timedOut_ = true;
        return 1;
    }
    return 0;
}

void Database::arm()
{
    timedOut_ = false;
    if (scoped_)
        return;
    armedLimitMs_ = defaultLimitMs_;
    deadlineNs_ = defaultLimitMs_ > 0 ? NowNs() + int64_t(defaultLimitMs_) * 1000000 : 0;
}

void Database::interruptAll()
{
    stopping_ = true;
    sqlite3_interrupt(db_);
    if (readers_) {
        std::lock_guard lock(readers_->mutex);
        for (const auto& reader : readers_->open)
            sqlite3_interrupt(reader->db_);
    }
}

Database::TimeLimit::TimeLimit(Database& db, int ms)
    : db_(db), savedDeadline_(db.deadlineNs_), savedLimit_(db.armedLimitMs_), savedScoped_(db.scoped_)
{
    const int limit = ms > 0 ? ms : db.defaultLimitMs_;
    db.scoped_ = true;
    db.armedLimitMs_ = limit;
    db.deadlineNs_ = limit > 0 ? NowNs() + int64_t(limit) * 1000000 : 0;
}

Database::TimeLimit::~TimeLimit()
{
    db_.scoped_ = savedScoped_;
    db_.armedLimitMs_ = savedLimit_;
    db_.deadlineNs_ = savedDeadline_;
}

void Database::exec(const QString& sql)
{
    auto guard = lock();
    arm();
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        if ((rc & 0xff) == SQLITE_INTERRUPT)
            raise(rc);
        throw DatabaseError(sqlite3_extended_errcode(db_), msg);
    }
}

Statement Database::prepare(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        raise(rc);
    if (!stmt)
        throw DatabaseError(SQLITE_MISUSE, QStringLiteral("empty statement"));
    return Statement(this, stmt);
}

Statement Database::prepareCached(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    // No SQLite call runs under the cache's mutex, so it never waits on the connection's.
    int version = -1;
    {
        std::lock_guard g(schemaMutex_);
        if (!schemaVersionStmt_)
            sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &schemaVersionStmt_, nullptr);
        if (schemaVersionStmt_) {
            if (sqlite3_step(schemaVersionStmt_) == SQLITE_ROW)
                version = sqlite3_column_int(schemaVersionStmt_, 0);
            sqlite3_reset(schemaVersionStmt_);
        }
    }
    std::vector<sqlite3_stmt*> dropped;
    sqlite3_stmt* stmt = nullptr;
    {
        std::lock_guard g(cacheMutex_);
        // A statement compiled before a schema change would be compiled again on its next step
        // anyway; the cache lets go of all of them at once instead.
        if (version != schemaVersion_) {
            for (auto& [key, c] : cache_)
                dropped.push_back(c.stmt);
            cache_.clear();
            schemaVersion_ = version;
        }
        if (version != -1) {
            const auto it = cache_.find(std::string(text.constData(), size_t(text.size())));
            if (it != cache_.end()) {
                stmt = it->second.stmt;
                cache_.erase(it);
            }
        }
    }
    for (sqlite3_stmt* d : dropped)
        sqlite3_finalize(d);
    if (stmt)
        return Statement(this, stmt, true, sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0));
    Statement fresh = prepare(sql);
    fresh.cached_ = version != -1;
    fresh.reprepares_ = sqlite3_stmt_status(fresh.stmt_, SQLITE_STMTSTATUS_REPREPARE, 0);
    return fresh;
}

size_t Database::cachedStatements()
{
    std::lock_guard g(cacheMutex_);
    return cache_.size();
}

void Database::keep(sqlite3_stmt* stmt, int reprepares) noexcept
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // Compiled again while it was out (a schema change, or checks set on the connection):
    // what it was compiled under is not known, so it is not kept.
    const char* sql = sqlite3_sql(stmt);
    if (!sql || sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0) != reprepares) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_stmt* finalize = nullptr;
    try {
        std::lock_guard g(cacheMutex_);
        const auto [it, added] = cache_.try_emplace(std::string(sql), Cached{stmt, ++cacheClock_});
        if (!added) {
            finalize = stmt;  // a second copy of one that was in use at the same time
        } else if (cache_.size() > kCachedStatements) {
            auto oldest = cache_.begin();
            for (auto i = cache_.begin(); i != cache_.end(); ++i)
                if (i->second.used < oldest->second.used)
                    oldest = i;
            finalize = oldest->second.stmt;
            cache_.erase(oldest);
        }
    } catch (...) {
        finalize = stmt;
    }
    sqlite3_finalize(finalize);
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    auto guard = lock();
    Statement st = prepare(sql);
    st.bindAll(params);
    return st.step() ? st.value(0) : QVariant();
}

int Database::run(const QString& sql, const QVariantList& params)
{
    auto guard = lock();
    Statement st = prepare(sql);
    st.bindAll(params);
    return st.execute();
}

bool Database::tableExists(const QString& name)
{
    return scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE"),
                  {name})
        .isValid();
}

qint64 Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const
{
    return sqlite3_changes(db_);
}

namespace {

QVariant ArgValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    }
}

void CallFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* fn = static_cast<Database::Function*>(sqlite3_user_data(ctx));
    try {
        QVariantList args;
        args.reserve(argc);
        for (int i = 0; i < argc; ++i)
            args.append(ArgValue(argv[i]));
        const QVariant r = (*fn)(args);
        if (r.isNull() || !r.isValid()) {
            sqlite3_result_null(ctx);
            return;
        }
        switch (r.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
            sqlite3_result_int64(ctx, r.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_result_double(ctx, r.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = r.toByteArray();
            sqlite3_result_blob64(ctx, b.constData(), static_cast<sqlite3_uint64>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = r.toString().toUtf8();
            sqlite3_result_text64(ctx, t.constData(), static_cast<sqlite3_uint64>(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    } catch (...) {
        SqlFunctionFailed(ctx);
    }
}

void DeleteFunction(void* p)
{
    delete static_cast<Database::Function*>(p);
}

}  // namespace

void Database::createFunction(const QString& name, int nArgs, Function fn, bool deterministic)
{
    auto* holder = new Database::Function(std::move(fn));
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    // On failure SQLite calls DeleteFunction itself.
    const int rc = sqlite3_create_function_v2(db_, name.toUtf8().constData(), nArgs, flags, holder, CallFunction, nullptr,
                                              nullptr, DeleteFunction);
    if (rc != SQLITE_OK)
        raise(rc);
}

Transaction::Transaction(Database& db) : db_(db), lock_(db.lock())
{
    db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            db_.exec(QStringLiteral("ROLLBACK"));
        } catch (...) {
            // A destructor may not throw: a failed rollback leaves the transaction to the connection's close.
        }
    }
}

void Transaction::commit()
{
    db_.exec(QStringLiteral("COMMIT"));
    done_ = true;
}
