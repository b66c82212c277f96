#pragma once
// The development settlement cash server ("AR"): the peer of libzurivor.so. It keeps the
// capital accounts of asset units (branch, hashed capital and trading passwords, cash and
// frozen cash per currency code) and their freezes in the back office's database, and
// answers functions 201 (password change), 211 (freeze, unfreeze), 212 (cancel a freeze),
// 213 (look up freezes) and 214 (add, subtract cash). Off by default; `--ar-listen`.
// Tests script errors, silence and stale replies per function.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Database;

struct SettlementCashServerOptions {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 7004;  // 0 picks a free port
    int maxConnections = 32;
};

class SettlementCashServer {
public:
    SettlementCashServer(SettlementCashServerOptions options, Database& db);
    ~SettlementCashServer();
    SettlementCashServer(const SettlementCashServer&) = delete;
    SettlementCashServer& operator=(const SettlementCashServer&) = delete;

    // Throws KwError when the address cannot be bound (loopback only).
    void start();
    void stop();
    quint16 port() const;

    // What the next call of a function (0: any) gets instead of its answer, in order.
    struct Scripted {
        int errorNo = 0;  // non-zero: this error and no row, nothing changed
        QString errorMsg;
        bool silent = false;      // no reply at all
        bool staleFirst = false;  // a reply to an older request first, then the real one
    };
    void script(int function, const Scripted& behaviour);
    void clearScript();

    // The requests served, passwords masked.
    struct Served {
        int function = 0;
        int senderId = 0;
        QStringList fields, values;
        QString value(const QString& field) const { return values.value(fields.indexOf(field)); }
    };
    std::vector<Served> requests() const;
    void clearRequests();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Creates or changes a capital account's passwords and cash (tests and the demo seed's tools).
void SetSettlementAccount(Database& db, const QString& fundAccount, const QString& branch, const QString& password,
                          const QString& tradePassword, double cnyBalance);
