#pragma once
// The development back office: serves the workstation client library over TCP, checks
// every join against its users, runs the registered services on worker threads, journals
// every request and relays pushes. Embeddable (tests start one in-process on an ephemeral
// port) and the heart of the `backoffice` executable.

#include "backoffice/core/businessclock.h"
#include "backoffice/core/database.h"
#include "backoffice/core/journal.h"
#include "backoffice/core/passwordhash.h"
#include "backoffice/core/serviceregistry.h"

#include <QByteArray>
#include <QString>

#include <QJsonObject>

#include <functional>
#include <map>
#include <mutex>
#include <memory>

class AdventExecutor;
class BackOffice;

namespace server {
struct EventLoop;
}

// What the services bring (backoffice/services/services.h: ServiceParts()). The core knows
// no service: a start() without them is refused, so no office serves without its services.
struct BackOfficeParts {
    // At every database open, before the schema and seed files are applied.
    std::function<void(BackOffice&)> install;
    // The conditional-order executor, made once at the first start.
    std::function<std::shared_ptr<AdventExecutor>(BackOffice&)> makeAdvent;
};

struct BackOfficeOptions {
    BackOfficeParts parts;
    QString listenHost = QStringLiteral("127.0.0.1");
    quint16 listenPort = 7001;  // 0 picks a free port
    QString databasePath = QStringLiteral(":memory:");
    QString seed = QStringLiteral("demo");  // applied when the database is created
    QString scriptFile;                     // scripted replies, optional
    QString journalFile;                    // journal lines appended here, optional
    bool echoJournal = true;                // one log line per request on stderr
    int workerThreads = 8;                  // threads started at once; more start while calls need them
    int maxWorkerThreads = 64;              // calls beyond these wait their turn; extra threads retire when idle
    int blockTimeMs = 60000;                // how long a workstation call waits when it names no time-out
    int statementTimeLimitMs = 30000;       // a longer statement is stopped (ORA-01013); 0 no limit
    int maxConnections = 4096;              // a join beyond these is refused with TPELIMIT
    int maxPendingJoins = 1024;             // sockets yet to join; beyond, the one idle longest is closed
    int maxOutstandingCalls = 256;          // per connection; a call beyond is refused with TPELIMIT
    // Bytes of frames being read and of calls not yet answered, per connection and in all;
    // a frame beyond them is refused with TPELIMIT and thrown away as it comes.
    qint64 maxConnectionInFlightBytes = 96 * 1024 * 1024;
    qint64 maxInFlightBytes = 512 * 1024 * 1024;
    int loginTimeoutMs = 10000;                 // the join block must arrive this soon after connecting
    qint64 pushBacklogBytes = 8 * 1024 * 1024;  // a subscriber further behind is dropped
    qint64 replyPieceBytes = 4 * 1024 * 1024;   // a larger reply goes in pieces (at most wire::kReplyPieceBytes)
    QString adminListen;                        // "host:port" on loopback; empty: no admin channel
    QString adminTokenFile;                     // commands carry this 0600 file's token; empty: one is made
    // The business date and time of day the back office runs at (the process's clock, set at start()).
    BusinessClockSetting clock = BusinessClockFromEnvironment();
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
    void setUserPassword(const QString& userName, const QString& password, int iterations = kDefaultPasswordIterations);

    // ---- admin surface -------------------------------------------------------------
    // Publishes a message as the back office; the number of subscriptions it reached.
    int publish(const QString& msgType, const QString& filter, const QByteArray& body, int kind = 0);
    // A listener inside the back office for messages of msgType under filter, told the operator
    // the publishing connection speaks for (0: the back office itself); stations may no longer
    // subscribe to them. Its id for unlisten.
    int listen(const QString& msgType, const QString& filter,
               std::function<void(const QByteArray& body, qint64 publisher)> listener);
    void unlisten(int id);
    // Whether a listener inside the back office hears msgType under filter.
    bool listening(const QString& msgType, const QString& filter) const;
    // The conditional-order executor, there from start() on.
    AdventExecutor& advent();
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
    // The operator that calls of userName's live connections speak for until a login on
    // the connection binds its own (tools and tests that join without the shell's login).
    // How many connections took it.
    int bindOperator(const QString& userName, qint64 operatorNo);
    // A login ended: no live connection speaks for it any more (the one it was made on and
    // those that joined with its session). How many connections held it.
    int forgetLogin(const QString& loginId);
    int connectionCount() const;
    int subscriptionCount() const;
    // The session slot of a live connection, or null.
    std::shared_ptr<ConnectionSession> connectionSession(quint64 connectionId) const;
    // Threads serving calls now (they retire when idle).
    int workerThreadCount() const;
    // The admin channel's port, 0 when it is off.
    quint16 adminPort() const;
    // The token file its commands are checked against: the one given, or the one made at
    // start when none was (removed at stop); empty when the channel is off.
    QString adminTokenFile() const;
    // A command of the admin channel that a part outside the core brings (the quote feed's
    // "setQuote"); the channel answers what it returns.
    using AdminCommand = std::function<QJsonObject(const QJsonObject& request)>;
    void setAdminCommand(const QString& name, AdminCommand command);
    AdminCommand adminCommand(const QString& name) const;

private:
    std::unique_ptr<server::EventLoop> impl_;
    mutable std::mutex adminCommandsLock_;
    std::map<QString, AdminCommand> adminCommands_;
};
