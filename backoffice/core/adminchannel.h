#pragma once
// The back office's admin channel: a loopback-only TCP port, off unless asked for, where
// clients (a few at once, each line within a deadline) send one JSON object per line that drives the admin surface (publish
// a push, fail or delay a service, drop connections, read the journal) and one JSON line answers. `backoffice-admin` speaks
// it; so can a test in another process.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class BackOffice;

class AdminChannel {
public:
    explicit AdminChannel(BackOffice& office);
    ~AdminChannel();
    AdminChannel(const AdminChannel&) = delete;
    AdminChannel& operator=(const AdminChannel&) = delete;

    // listen: "host:port" of a loopback address (port 0 picks one). tokenFile: when set, a
    // file of mode 0600 whose text every command must carry. Throws KwError.
    void start(const QString& listen, const QString& tokenFile);
    void stop();
    quint16 port() const { return port_; }

    // One command, as the channel answers it (for tests and the channel itself).
    QJsonObject execute(const QJsonObject& request);

private:
    void serve();
    void handle(int fd);

    BackOffice& office_;
    int fd_ = -1;
    quint16 port_ = 0;
    QByteArray token_;
    std::atomic<bool> running_{false};
    std::thread thread_;
    struct Client {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex clientsMutex_;
    std::list<Client> clients_;
};

// Reads the token of a token file, refusing one that others may read. Throws KwError.
QByteArray ReadAdminToken(const QString& path);

// Writes a fresh random token to path (mode 0600), replacing what was there. Throws KwError.
void MakeAdminTokenFile(const QString& path);

// The client side: sends request to the channel at "host:port" and gives its answer, or
// {"ok": false, "error": ...} when it cannot be reached.
QJsonObject AdminCall(const QString& address, const QJsonObject& request, int timeoutMs = 10000);

// One row of named values packed as a push body: l_/i_ names integers, en_ floats, else text.
// Raises KwError on a value that does not fit its name.
QByteArray PackFields(const QJsonArray& fields);
