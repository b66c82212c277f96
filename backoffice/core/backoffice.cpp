#include "backoffice/core/backoffice.h"

#include "backoffice/core/eventloop.h"
#include "backoffice/core/schema.h"
#include "backoffice/services/services.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

using server::Connection;

BackOffice::BackOffice(BackOfficeOptions options) : d(std::make_unique<server::EventLoop>())
{
    d->options = std::move(options);
}

BackOffice::~BackOffice()
{
    stop();
}

const BackOfficeOptions& BackOffice::options() const
{
    return d->options;
}

Database& BackOffice::database()
{
    if (!d->db)
        throw KwError(QStringLiteral("the back office has no database before start()"));
    return *d->db;
}

ServiceRegistry& BackOffice::services()
{
    return d->registry;
}

Journal& BackOffice::journal()
{
    return d->journal;
}

bool BackOffice::running() const
{
    return d->running;
}

quint16 BackOffice::port() const
{
    return d->port;
}

QString BackOffice::address() const
{
    return QStringLiteral("//%1:%2").arg(d->options.listenHost).arg(d->port);
}

void BackOffice::start()
{
    if (d->running)
        return;
    const BackOfficeOptions& o = d->options;
    d->journal.setEcho(o.echoJournal);
    if (!o.journalFile.isEmpty() && !d->journal.setFile(o.journalFile))
        throw KwError(QStringLiteral("cannot open the journal file %1").arg(o.journalFile));
    if (!d->db) {
        const bool memory = o.databasePath.isEmpty() || o.databasePath == QLatin1String(":memory:");
        const bool created = memory || !QFileInfo::exists(o.databasePath);
        try {
            d->db = std::make_unique<Database>(memory ? QStringLiteral(":memory:") : o.databasePath);
            InstallServices(*this);
            PrepareDatabase(*d->db, o.seed, created);
        } catch (const DatabaseError& e) {
            d->db.reset();
            if (created && !memory)
                QFile::remove(o.databasePath);
            throw KwError(QStringLiteral("database %1: %2").arg(o.databasePath, e.message()));
        } catch (const KwError&) {
            d->db.reset();
            if (created && !memory)
                QFile::remove(o.databasePath);
            throw;
        }
    }
    d->db->resume();
    d->db->setStatementTimeLimit(std::max(0, o.statementTimeLimitMs));
    if (!o.scriptFile.isEmpty())
        loadScriptFile(o.scriptFile);
    {
        auto guard = d->db->lock();
        Statement st = d->db->prepare(QStringLiteral("SELECT user_name, password_hash FROM mw_user WHERE enabled <> 0"));
        std::lock_guard lock(d->usersMutex);
        d->users.clear();
        while (st.step())
            d->users.insert(st.text(0), st.text(1).toUtf8());
    }

    d->listen();
    if (!o.adminListen.isEmpty()) {
        d->admin = std::make_unique<AdminChannel>(*this);
        try {
            d->admin->start(o.adminListen, o.adminTokenFile);
        } catch (...) {
            d->admin.reset();
            d->closeSockets();
            throw;
        }
    }
    d->running = true;
    d->startThreads();
}

void BackOffice::stop()
{
    if (!d->running.exchange(false))
        return;
    if (d->admin)
        d->admin->stop();
    d->admin.reset();
    // A statement that runs on stops now; its caller gets the error and the worker is free.
    if (d->db)
        d->db->interruptAll();
    d->stopThreads();
}

void BackOffice::setUserPassword(const QString& userName, const QString& password, int iterations)
{
    Database& db = database();
    const QByteArray hash = HashPassword(GbkEncode(password), iterations);
    auto guard = db.lock();
    db.prepare(QStringLiteral("INSERT INTO mw_user (user_name, password_hash, enabled) VALUES (?1, ?2, 1) "
                              "ON CONFLICT(user_name) DO UPDATE SET password_hash = excluded.password_hash, enabled = 1"))
        .bind(1, userName)
        .bind(2, QString::fromLatin1(hash))
        .execute();
    std::lock_guard lock(d->usersMutex);
    d->users.insert(userName, hash);
}

int BackOffice::publish(const QString& msgType, const QString& filter, const QByteArray& body, int /*kind*/)
{
    return d->broker.publish(GbkEncode(msgType).toStdString(), GbkEncode(filter).toStdString(), body.toStdString());
}

void BackOffice::failService(const QString& name, int code, const QString& text)
{
    std::lock_guard lock(d->scriptMutex);
    d->scripted[name].reply = ServiceReply::failure(code, text);
    d->anyScripted = true;
}

void BackOffice::delayService(const QString& name, int ms)
{
    std::lock_guard lock(d->scriptMutex);
    d->scripted[name].delayMs = std::max(0, ms);
    d->anyScripted = true;
}

void BackOffice::clearServiceOverrides(const QString& name)
{
    std::lock_guard lock(d->scriptMutex);
    if (name.isEmpty())
        d->scripted.clear();
    else
        d->scripted.remove(name);
    d->anyScripted = !d->scripted.isEmpty();
}

void BackOffice::loadScript(const QByteArray& json)
{
    QHash<QString, ScriptedService> parsed = ParseScript(json);
    std::lock_guard lock(d->scriptMutex);
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        d->scripted.insert(it.key(), it.value());
    d->anyScripted = !d->scripted.isEmpty();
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
    std::vector<std::shared_ptr<Connection>> hit;
    {
        std::lock_guard lock(d->connectionsMutex);
        for (auto& [id, c] : d->connections) {
            std::lock_guard out(c->outMutex);
            if (userName.isEmpty() || c->joinedUser == userName)
                hit.push_back(c);
        }
    }
    for (auto& c : hit)
        d->closeConnection(c, QStringLiteral("dropped by the administrator"));
    return static_cast<int>(hit.size());
}

int BackOffice::bindOperator(const QString& userName, qint64 operatorNo)
{
    int bound = 0;
    std::lock_guard lock(d->connectionsMutex);
    for (auto& [id, c] : d->connections) {
        std::lock_guard out(c->outMutex);
        if (c->joinedUser == userName && c->caller.session) {
            c->caller.session->setValue(QString::fromLatin1(ConnectionSession::kOperator), operatorNo);
            ++bound;
        }
    }
    return bound;
}

int BackOffice::connectionCount() const
{
    std::lock_guard lock(d->connectionsMutex);
    return static_cast<int>(d->connections.size());
}

int BackOffice::subscriptionCount() const
{
    return d->broker.count();
}

std::shared_ptr<ConnectionSession> BackOffice::connectionSession(quint64 connectionId) const
{
    std::lock_guard lock(d->connectionsMutex);
    auto it = d->connections.find(connectionId);
    return it == d->connections.end() ? nullptr : it->second->caller.session;
}

int BackOffice::workerThreadCount() const
{
    int n = 0;
    for (auto& g : d->groups)
        n += g->threadCount();
    return n;
}

quint16 BackOffice::adminPort() const
{
    return d->admin ? d->admin->port() : 0;
}
