// The query-gate request parser and the rewriter behind it take any bytes: a request is
// read or refused with a reason, a statement rewritten or refused with an ORA- text, and
// nothing else happens.

#include "backoffice/gate/execsqlrequest.h"
#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/sqldialect.h"
#include "framework/data/common/kwerror.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const gate::ExecSqlRequest r = gate::ParseExecSqlRequest(bytes);
        try {
            gate::BindParams(r);
        } catch (const KwError&) {
            // A refused request is an answer; only a crash is a finding.
        }
        try {
            gate::RewriteDialectSql(r.query);
        } catch (const KwError&) {
            // A refused statement is an answer; only a crash is a finding.
        }
        gate::NamedQueryRegistry queries;
        queries.Add(u"q"_qs, u"select * from {t:table|dual} where 1=1 {conditions} {CondList} {ordList} :p {n:int|1}"_qs);
        try {
            queries.Expand(u"q"_qs, r.queryCondition, [](const QString&) { return true; });
        } catch (const KwError&) {
            // A refused condition is an answer; only a crash is a finding.
        }
    } catch (const KwError&) {
        // A refused request is an answer; only a crash is a finding.
    }
    // The raw bytes as a statement too.
    try {
        gate::RewriteDialectSql(QString::fromUtf8(bytes));
    } catch (const KwError&) {
        // A refused statement is an answer; only a crash is a finding.
    }
    return 0;
}
