#pragma once
// The query gate's answer to the data layer's reduced request: a query gets a data packet
// ("DATAPACKET", the framework's own writer), an execution a PARAMSPKG; the transaction
// codes frame one SQLite transaction, and a FetchBlob request reads one blob value into its
// output parameter.

#include "backoffice/gate/execsqlrequest.h"
#include "backoffice/gate/sqlsession.h"

#include <QByteArray>
#include <QString>

namespace gate {

// Transaction codes the data layer sends with its statements.
enum DataLayerTransactionCode {
    kNoTransaction = 0,
    kInTransaction = 1,
    kStartTransaction = 1234,
    kCommitTransaction = 5678,
    kRollbackTransaction = 1357
};

// sql is the request's statement; params are bound from it. Raises KwError (ORA- texts).
QByteArray ServeDataLayer(const SqlSession& session, const ExecSqlRequest& request, const QString& sql, SqlParams& params);

// The rows of a prepared statement as a data packet: types from the declared column types,
// else from the values; primary-key columns required.
QByteArray EncodeDataPacket(const SqlSession& session, Statement& stmt);

}  // namespace gate
