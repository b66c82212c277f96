#pragma once
// The query-gate request ("ExecSQLPackage") as the client writes it: GBK text, an optional
// session element before the XML declaration, the escaped query text, the named query
// with its condition (escaped by our client, unescaped by older ones: both read the same),
// and the QueryParam elements. The data layer's
// reduced form (no ExecType, base64 values for the blob-like types) is read too.

#include "backoffice/gate/sqlsession.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace gate {

struct QueryParamElement {
    QString name;
    int dataType = 0;   // field-type numbering of the wire
    int paramType = 1;  // 0 unknown, 1 in, 2 out, 3 in/out, 4 result
    QString value;      // as sent (after base64 for the reduced form's blob-like types)
};

struct ExecSqlRequest {
    QString sessionId;  // empty without the session element
    QString query;      // statement text, unescaped
    int transactionCode = 0;
    bool fetchBlob = false;
    int execType = 0;   // 1 query, 2 execution; 0 in the reduced form
    QString queryName;  // trimmed
    QString queryCondition;
    int queryMode = 0;
    int connectNo = 0;
    bool reduced = false;
    std::vector<QueryParamElement> params;
};

// Parses a request; a malformed or refused one (DTD, entity declarations) raises KwError
// with the reason. Reading stops at the first zero byte, as a STRING buffer ends there.
ExecSqlRequest ParseExecSqlRequest(QByteArrayView request);

// The parameters as bound values: the text of each converted by its data type.
SqlParams BindParams(const ExecSqlRequest& request);

}  // namespace gate
