#pragma once
// The development back office: serves the workstation client library over TCP, checks
// every join against its users, runs the registered services on worker threads, journals
// every request and relays pushes. Embeddable (tests start one in-process on an ephemeral
// port) and the heart of the `backoffice` executable.

#include "backoffice/core/database.h"
#include "backoffice/core/journal.h"
#include "backoffice/core/passwordhash.h"
#include "backoffice/core/serviceregistry.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct BackOfficeOptions {
    QString listenHost = QStringLiteral("127.0.0.1");
    quint16 listenPort = 7001;  // 0 picks a free port
    QString databasePath = QStringLiteral(":memory:");
    QString seed = QStringLiteral("demo");  // applied when the database is created
    QString scriptFile;                     // scripted replies, optional
    QString journalFile;                    // journal lines appended here, optional
    bool echoJournal = true;                // one log line per request on stderr
    int workerThreads = 8;
    int blockTimeMs = 60000;  // how long a workstation call waits when it names no time-out
};

class BackOffice {
public:
    explicit BackOffice(BackOfficeOptions options = {});
    ~BackOffice();
    BackOffice(const BackOffice&) = delete;
    BackOffice& operator=(const BackOffice&) = delete;

    // Opens (creating and seeding) the database and starts listening. Throws KwError.
    void start();
    void stop();
    bool running() const;
    quint16 port() const;
    // "//host:port", as WSNADDR wants it.
    QString address() const;

    const BackOfficeOptions& options() const;
    Database& database();
    ServiceRegistry& services();
    Journal& journal();

    // Creates or changes a workstation user (the password is stored hashed).
    void setUserPassword(const QString& userName, const QString& password,
                         int iterations = kDefaultPasswordIterations);

    // ---- admin surface -------------------------------------------------------------
    // Publishes a message as the back office; the number of subscriptions it reached.
    int publish(const QString& msgType, const QString& filter, const QByteArray& body, int kind = 0);
    // Every call of name fails as the service's own failure with code and text.
    void failService(const QString& name, int code, const QString& text);
    // Every call of name is answered ms later.
    void delayService(const QString& name, int ms);
    // Forgets failures, delays and scripted replies of name, or of every service.
    void clearServiceOverrides(const QString& name = {});
    // Scripted replies (JSON, see script.h); throws KwError on a malformed script.
    void loadScript(const QByteArray& json);
    void loadScriptFile(const QString& path);
    // Closes the connections of userName (all when empty); how many were closed.
    int dropConnections(const QString& userName = {});
    int connectionCount() const;
    int subscriptionCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};
