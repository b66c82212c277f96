/*
 * Runs the office's life cycle and its admin surface on top of one server::EventLoop, which holds
 * the state: database, broker, connections, users and scripted replies. start() prepares the
 * database, the conditional-order executor, the scripts and the user cache before it opens the
 * port and, if asked, the admin channel. stop() takes down the channel and the threads but keeps
 * the database and the executor, so a later start() picks them up again. The remaining methods act
 * on that shared state under its own mutexes; where connectionsMutex and a connection's outMutex
 * are both needed, connectionsMutex comes first.
 */
#include "backoffice/core/backoffice.h"

#include "backoffice/core/businessclock.h"
#include "backoffice/core/eventloop.h"
#include "backoffice/core/schema.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

using server::Connection;

namespace {

// Nobody drives the admin channel without a token: when none was given, one is made for this
// run beside the database (the owner's folder) or, for a database in memory, in a private
// temporary folder.
QString MakeAdminToken(server::EventLoop& impl)
{
    const QString& db = impl.options.databasePath;
    QString path;
    if (db.isEmpty() || db == QLatin1String(":memory:")) {
        // Held by the event loop because QTemporaryDir deletes its folder when it is destroyed; a
        // local object would take the token file with it.
        impl.adminTokenDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/backoffice-admin-XXXXXX"));
        if (!impl.adminTokenDir->isValid())
            throw KwError(
                QStringLiteral("cannot make a folder for the admin token: %1").arg(impl.adminTokenDir->errorString()));
        path = impl.adminTokenDir->filePath(QStringLiteral("admin.token"));
    } else {
        // The suffix goes after the whole file name: /data/office.db gives
        // /data/office.db.admin-token.
        path = QFileInfo(db).absoluteFilePath() + QStringLiteral(".admin-token");
    }
    MakeAdminTokenFile(path);
    // Set only once the file is written. It marks the file as this run's own, so that
    // ForgetAdminToken() may delete it.
    impl.madeAdminToken = true;
    return path;
}

// Deletes the token file only if this run made it; one named in the options stays on disk. The
// path is cleared last because the removal needs it. A second call finds nothing left to do.
void ForgetAdminToken(server::EventLoop& impl)
{
    if (impl.madeAdminToken)
        QFile::remove(impl.adminTokenFile);
    impl.madeAdminToken = false;
    impl.adminTokenDir.reset();
    impl.adminTokenFile.clear();
}

}  // namespace

BackOffice::BackOffice(BackOfficeOptions options) : impl_(std::make_unique<server::EventLoop>())
{
    impl_->options = std::move(options);
}

BackOffice::~BackOffice()
{
    // stop() leaves the executor alive for a restart, so it has to be released separately here,
    // while the event loop that owns the broker still exists.
    stop();
    // It leaves the broker as it goes.
    impl_->advent.reset();
}

const BackOfficeOptions& BackOffice::options() const
{
    return impl_->options;
}

Database& BackOffice::database()
{
    // The database outlives stop(), so this keeps working on an office that was started and then
    // stopped.
    if (!impl_->db)
        throw KwError(QStringLiteral("the back office has no database before start()"));
    return *impl_->db;
}

ServiceRegistry& BackOffice::services()
{
    return impl_->registry;
}

Journal& BackOffice::journal()
{
    return impl_->journal;
}

bool BackOffice::running() const
{
    return impl_->running;
}

quint16 BackOffice::port() const
{
    return impl_->port;
}

QString BackOffice::address() const
{
    return QStringLiteral("//%1:%2").arg(impl_->options.listenHost).arg(impl_->port);
}

void BackOffice::start()
{
    // Starting a running office changes nothing.
    if (impl_->running)
        return;
    const BackOfficeOptions& o = impl_->options;
    if (!o.parts.install || !o.parts.makeAdvent)
        throw KwError(QStringLiteral("the back office has no services: its options name no parts (ServiceParts())"));
    impl_->journal.setEcho(o.echoJournal);
    if (!o.journalFile.isEmpty() && !impl_->journal.setFile(o.journalFile))
        throw KwError(QStringLiteral("cannot open the journal file %1").arg(o.journalFile));
    // True on the first start, or after one that failed while preparing the database. A restart
    // after stop() skips the block: no install, no seeding, no new clock or calendar.
    if (!impl_->db) {
        const bool memory = o.databasePath.isEmpty() || o.databasePath == QLatin1String(":memory:");
        // Must be decided before Database opens the path, since afterwards the file exists either
        // way. A database in memory always counts as new.
        const bool created = memory || !QFileInfo::exists(o.databasePath);
        // Closes the database before removing its files, including the write-ahead log and
        // shared-memory files beside it. Files that existed before this start are never deleted.
        const auto forget = [&] {
            impl_->db.reset();
            if (created && !memory)
                for (const char* end : {"", "-wal", "-shm"})
                    QFile::remove(o.databasePath + QLatin1String(end));
        };
        SetBusinessClock(o.clock);
        // Drops any calendar left in the process by an earlier database, so the first seeding date
        // does not depend on it.
        SetTradeCalendar({});
        try {
            // A new database is seeded at the business date; when its own calendar has that day
            // closed (a holiday the weekday rule did not know), it is made again at the next
            // trade day, so that its rows of "today" are the desk's today.
            for (int made = 0; made < 2; ++made) {
                const QDate seededAt = BusinessDate();
                impl_->db = std::make_unique<Database>(memory ? QStringLiteral(":memory:") : o.databasePath);
                // Runs again if the database is made a second time, so the installed parts must
                // accept being installed twice in one start.
                o.parts.install(*this);
                PrepareDatabase(*impl_->db, o.seed, created);
                SetTradeCalendar(ReadTradeCalendar(*impl_->db));
                // An existing database is taken as it is, whatever its calendar says. A new one is
                // kept if its calendar leaves the date unchanged: seeded for a Friday that turns
                // out to be a holiday, BusinessDate() now gives a later day and the test fails.
                if (!created || BusinessDate() == seededAt)
                    break;
                // The calendar just read stays set, so the next pass seeds at the date it yields.
                forget();
            }
        } catch (const DatabaseError& e) {
            // Removing a half-prepared new file lets the next start create it afresh instead of
            // taking it for a finished database.
            forget();
            throw KwError(QStringLiteral("database %1: %2").arg(o.databasePath, e.message()));
        } catch (const KwError&) {
            forget();
            throw;
        }
    }
    if (o.seed == QLatin1String("demo")) {
        // A kept demo database started on a later day moves its system day on to the business
        // date, as the day initialisation would: sysdate and the desk's date (GetSystemDate)
        // are one day. An earlier business date leaves it where it stands.
        auto guard = impl_->db->lock();
        // As yyyyMMdd integers, dates compare in calendar order: 20240305 is below 20240401.
        const int today = BusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
        impl_->db->prepare(QStringLiteral("update tsysteminfo set l_init_date = ?1 where l_init_date < ?1"))
            .bindAll({today})
            .execute();
    }
    if (!impl_->advent)
        impl_->advent = o.parts.makeAdvent(*this);
    // Counterpart of interruptAll() in stop(): the same Database object is used again after a
    // restart.
    impl_->db->resume();
    // A negative setting becomes 0, which means no limit.
    impl_->db->setStatementTimeLimit(std::max(0, o.statementTimeLimitMs));
    if (!o.scriptFile.isEmpty())
        loadScriptFile(o.scriptFile);
    {
        // Lock order is database first, then usersMutex, as in setUserPassword(). The cache is
        // rebuilt whole, so users disabled or removed in the table since the last start drop out.
        auto guard = impl_->db->lock();
        Statement st = impl_->db->prepare(QStringLiteral("SELECT user_name, password_hash FROM mw_user WHERE enabled <> 0"));
        std::lock_guard lock(impl_->usersMutex);
        impl_->users.clear();
        while (st.step())
            impl_->users.insert(st.text(0), st.text(1).toUtf8());
    }

    // Opened only after users, scripts and executor are in place, so that a failure in any of them
    // ends start() with no port open.
    impl_->listen();
    if (!o.adminListen.isEmpty()) {
        impl_->admin = std::make_unique<AdminChannel>(*this);
        try {
            impl_->adminTokenFile = o.adminTokenFile;
            if (impl_->adminTokenFile.isEmpty())
                impl_->adminTokenFile = MakeAdminToken(*impl_);
            impl_->admin->start(o.adminListen, impl_->adminTokenFile);
        } catch (...) {
            // running is still false here, so stop() would return at once; the channel, the token
            // and the listening sockets have to be undone on the spot.
            impl_->admin.reset();
            ForgetAdminToken(*impl_);
            impl_->closeSockets();
            throw;
        }
    }
    impl_->running = true;
    impl_->startThreads();
}

void BackOffice::stop()
{
    // The exchange lets exactly one caller do the shutdown. Another caller returns at once,
    // possibly before the first has finished.
    if (!impl_->running.exchange(false))
        return;
    // The channel stops before its token goes and before the threads end, while the office its
    // commands refer to is still whole.
    if (impl_->admin)
        impl_->admin->stop();
    impl_->admin.reset();
    ForgetAdminToken(*impl_);
    // A statement that runs on stops now; its caller gets the error and the worker is free.
    if (impl_->db)
        impl_->db->interruptAll();
    impl_->stopThreads();
}

void BackOffice::setUserPassword(const QString& userName, const QString& password, int iterations)
{
    // Throws before the first start(), so users can be set only once the database is there.
    Database& db = database();
    // The password is hashed as GBK bytes, so a check must encode it the same way or non-ASCII
    // passwords will not match. Hashing is slow by design and is done before the lock is taken.
    const QByteArray hash = HashPassword(GbkEncode(password), iterations);
    auto guard = db.lock();
    db.prepare(QStringLiteral("INSERT INTO mw_user (user_name, password_hash, enabled) VALUES (?1, ?2, 1) "
                              "ON CONFLICT(user_name) DO UPDATE SET password_hash = excluded.password_hash, enabled = 1"))
        .bind(1, userName)
        .bind(2, QString::fromLatin1(hash))
        .execute();
    // Updated while the database lock is still held, so two concurrent changes reach the table and
    // the cache in the same order. If the statement throws, the cache keeps the old hash.
    std::lock_guard lock(impl_->usersMutex);
    impl_->users.insert(userName, hash);
}

int BackOffice::publish(const QString& msgType, const QString& filter, const QByteArray& body, int /*kind*/)
{
    // Type and filter are GBK-encoded here exactly as in listen() and listening(), so that the
    // names match; the body passes through byte for byte.
    return impl_->broker.publish(GbkEncode(msgType).toStdString(), GbkEncode(filter).toStdString(), body.toStdString());
}

int BackOffice::listen(const QString& msgType, const QString& filter,
                       std::function<void(const QByteArray& body, qint64 publisher)> listener)
{
    return impl_->broker.listen(GbkEncode(msgType).toStdString(), GbkEncode(filter).toStdString(),
                                [listener = std::move(listener)](std::string_view body, qint64 publisher) {
                                    // The view is copied into a QByteArray of its own, so a
                                    // listener may keep the body after the call returns.
                                    listener(QByteArray(body.data(), qsizetype(body.size())), publisher);
                                });
}

void BackOffice::unlisten(int id)
{
    impl_->broker.unlisten(id);
}

bool BackOffice::listening(const QString& msgType, const QString& filter) const
{
    return impl_->broker.listened(GbkEncode(msgType).toStdString(), GbkEncode(filter).toStdString());
}

AdventExecutor& BackOffice::advent()
{
    if (!impl_->advent)
        throw KwError(QStringLiteral("the back office has no conditional-order executor before start()"));
    return *impl_->advent;
}

void BackOffice::failService(const QString& name, int code, const QString& text)
{
    std::lock_guard lock(impl_->scriptMutex);
    // Only the reply of the entry is set, so a delay given earlier stays: delayService(name, 500)
    // followed by this leaves an entry with both.
    impl_->scripted[name].reply = ServiceReply::failure(code, text);
    impl_->anyScripted = true;
}

void BackOffice::delayService(const QString& name, int ms)
{
    std::lock_guard lock(impl_->scriptMutex);
    impl_->scripted[name].delayMs = std::max(0, ms);
    impl_->anyScripted = true;
}

void BackOffice::clearServiceOverrides(const QString& name)
{
    std::lock_guard lock(impl_->scriptMutex);
    if (name.isEmpty())
        impl_->scripted.clear();
    else
        impl_->scripted.remove(name);
    // Recomputed rather than cleared, because other services may still have entries.
    impl_->anyScripted = !impl_->scripted.isEmpty();
}

void BackOffice::loadScript(const QByteArray& json)
{
    // Parsed before the lock and before any change, so a malformed script throws and leaves the
    // current entries as they were.
    QHash<QString, ScriptedService> parsed = ParseScript(json);
    std::lock_guard lock(impl_->scriptMutex);
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        impl_->scripted.insert(it.key(), it.value());
    // insert() has replaced each named entry whole, including a delay set by delayService();
    // services the script does not name keep theirs.
    impl_->anyScripted = !impl_->scripted.isEmpty();
}

void BackOffice::loadScriptFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw KwError(QStringLiteral("cannot read the script %1").arg(path));
    try {
        loadScript(f.readAll());
    } catch (const KwError& e) {
        throw KwError(path + QStringLiteral(": ") + e.message());
    }
}

int BackOffice::dropConnections(const QString& userName)
{
    // Matches are collected under the locks and closed after their release. The shared pointers
    // keep a connection alive even if it leaves the map in between.
    std::vector<std::shared_ptr<Connection>> hit;
    {
        std::lock_guard lock(impl_->connectionsMutex);
        for (auto& [id, c] : impl_->connections) {
            std::lock_guard out(c->outMutex);
            if (userName.isEmpty() || c->joinedUser == userName)
                hit.push_back(c);
        }
    }
    for (auto& c : hit)
        impl_->closeConnection(c, QStringLiteral("dropped by the administrator"));
    return static_cast<int>(hit.size());
}

int BackOffice::bindOperator(const QString& userName, qint64 operatorNo)
{
    // Queried before connectionsMutex is taken, so the database never holds up the connections.
    // The result is null when the operator is not found or has no company.
    const QVariant company = impl_->db->scalar(
        QStringLiteral("select l_company_no from main.toperator where l_operator_no = ?"), {operatorNo});
    int bound = 0;
    std::lock_guard lock(impl_->connectionsMutex);
    for (auto& [id, c] : impl_->connections) {
        std::lock_guard out(c->outMutex);
        if (c->joinedUser == userName && c->caller.session) {
            // The old login no longer describes this session; with its id gone, a later
            // forgetLogin() for it does not wipe the operator bound here.
            c->caller.session->remove(QString::fromLatin1(ConnectionSession::kLoginId));
            c->caller.session->setValue(QString::fromLatin1(ConnectionSession::kOperator), operatorNo);
            // Without the removal, the previous operator's company would stay beside the new
            // operator.
            if (company.isNull())
                c->caller.session->remove(QString::fromLatin1(ConnectionSession::kCompany));
            else
                c->caller.session->setValue(QString::fromLatin1(ConnectionSession::kCompany), company.toLongLong());
            ++bound;
        }
    }
    return bound;
}

int BackOffice::forgetLogin(const QString& loginId)
{
    int held = 0;
    std::lock_guard lock(impl_->connectionsMutex);
    for (auto& [id, c] : impl_->connections) {
        ConnectionSession* s = c->caller.session.get();
        if (!s || s->value(QString::fromLatin1(ConnectionSession::kLoginId)).toString() != loginId)
            continue;
        for (const char* key : {ConnectionSession::kOperator, ConnectionSession::kLoginId, ConnectionSession::kCompany})
            s->remove(QString::fromLatin1(key));
        const QString ended = QString::fromLatin1(ConnectionSession::kEndedLoginId);
        // Appends to the ids already ended on this session: a list holding A becomes A, B when B
        // ends. The connection itself stays open.
        s->setValue(ended, s->value(ended).toStringList() << loginId);
        ++held;
    }
    return held;
}

int BackOffice::connectionCount() const
{
    std::lock_guard lock(impl_->connectionsMutex);
    return static_cast<int>(impl_->connections.size());
}

int BackOffice::subscriptionCount() const
{
    return impl_->broker.count();
}

std::shared_ptr<ConnectionSession> BackOffice::connectionSession(quint64 connectionId) const
{
    std::lock_guard lock(impl_->connectionsMutex);
    auto it = impl_->connections.find(connectionId);
    // Null for an unknown id and also for a connection without a session. The shared pointer keeps
    // the session alive after its connection is gone.
    return it == impl_->connections.end() ? nullptr : it->second->caller.session;
}

int BackOffice::workerThreadCount() const
{
    int n = 0;
    for (auto& g : impl_->groups)
        n += g->threadCount();
    return n;
}

quint16 BackOffice::adminPort() const
{
    return impl_->admin ? impl_->admin->port() : 0;
}

QString BackOffice::adminTokenFile() const
{
    return impl_->admin ? impl_->adminTokenFile : QString();
}

void BackOffice::setAdminCommand(const QString& name, AdminCommand command)
{
    std::lock_guard lock(adminCommandsLock_);
    // A second registration under the same name replaces the first.
    adminCommands_[name] = std::move(command);
}

BackOffice::AdminCommand BackOffice::adminCommand(const QString& name) const
{
    std::lock_guard lock(adminCommandsLock_);
    const auto it = adminCommands_.find(name);
    // Returns a copy, so the caller runs the command without holding the lock. An unknown name
    // gives an empty function, which must be tested before the call because calling it throws.
    return it == adminCommands_.end() ? AdminCommand() : it->second;
}
