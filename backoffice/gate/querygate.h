#pragma once
// The query gate: the services "EXECSQL", "EXECSQL_RC", "EXECSQL_HIS" and "EXECSQLHIS".
// A request (ExecSQLPackage) comes in; a row packet (queries), a PARAMSPKG document
// (executions) or an error text goes out. The history services read the history twins:
// a table t<x> is read as this<x> when that table exists.

#include "backoffice/gate/execsqlrequest.h"
#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/sqlsession.h"
#include "platform/atmi/wire.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <QSet>

#include <condition_variable>
#include <mutex>
#include <optional>

namespace gate {

class QueryGate {
public:
    // db must carry the dialect's functions (RegisterDialectFunctions); both outlive the gate.
    // A larger result is refused ("ORA-20006"); the default is what one reply of the link holds.
    QueryGate(Database& db, const NamedQueryRegistry* queries, qsizetype maxReplyBytes = wire::kMaxReplyBytes);

    static const QStringList& ServiceNames();
    static bool IsHistoryService(const QString& service);

    // Answers one request; never throws: a failure is answered as its text (GBK). In-process
    // callers speak for the back office itself; a station's request names its operator, whose
    // rights on the risk rules the fence checks.
    QByteArray Serve(const QString& service, QByteArrayView request);
    // A station's request (connection: its link) takes its share of the gate: a link reads on
    // at most a quarter of the readers and waits on the writer with one call at a time; the
    // stations with no login read together on a quarter of them, each statement briefly, and
    // a station's writing statement stops after about a second.
    QByteArray Serve(const QString& service, QByteArrayView request, qint64 callerOperator, quint64 connection = 0);

    static constexpr int kAnonymousReadMs = 500;
    static constexpr int kStationWriteMs = 1000;

    // Time of the last query's rows: stepping them and writing the packet, in nanoseconds.
    struct Timing {
        qint64 rowsNs = 0;
    };
    Timing LastTiming() const;

    // The rows of a prepared statement as a row packet (column types from the declared
    // types, else from the values; the required flag on primary-key columns).
    QByteArray EncodeRows(const SqlSession& session, Statement& stmt);

private:
    // What the stations hold of the gate now: readers by link and by the links with no login,
    // and the links with a call on the writer.
    class Shares {
    public:
        // Waits up to waitMs for the link's turn; false when it did not come.
        bool enter(quint64 connection, bool anonymous, bool writer, int readers, int waitMs);
        void leave(quint64 connection, bool anonymous, bool writer);

    private:
        std::mutex mutex_;
        std::condition_variable left_;
        QHash<quint64, int> reading_;
        QSet<quint64> writing_;
        int anonymousReading_ = 0;
    };
    struct Station {
        quint64 connection = 0;
        bool anonymous = false;
    };
    QByteArray ServeUnchecked(const QString& service, QByteArrayView request, const qint64* callerOperator,
                              quint64 connection);
    // On a reader (reading), nothing when the request must go to the writer; nothing has run then.
    std::optional<QByteArray> ServeOn(Database& db, bool reading, const QString& service, const ExecSqlRequest& req,
                                      const qint64* callerOperator);
    QHash<QString, QString> historyRenames(Database& db);
    // The tables of a company and their fenced views (bo_read_<table>), which a station reads.
    struct CompanyFence {
        QHash<QString, QString> views;
        QSet<QString> tables;
    };
    CompanyFence companyFence(Database& db);
    void noteRows(qint64 ns);
    Database& db_;
    const NamedQueryRegistry* queries_;
    const qsizetype maxReplyBytes_;
    mutable std::mutex mutex_;  // the two below: readers serve on several threads
    QHash<QString, QString> renames_;
    int renamesVersion_ = -1;
    CompanyFence fence_;
    int fenceVersion_ = -1;
    Timing timing_;
    Shares shares_;
};

// The reply of an execution: PARAMSPKG with RowCount and the output parameters.
// Values of output parameters are taken from values by name; dates are written in the form
// each request form reads back.
QByteArray BuildParamsPackage(qint64 rowCount, const ExecSqlRequest& request, const SqlParams& values);

}  // namespace gate
