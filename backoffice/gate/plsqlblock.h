#pragma once
// Anonymous PL/SQL blocks of the shapes the client sends: the "begin ... commit; exception
// when others then rollback; raise; end;" wrapper and the "declare ... begin select count(*)
// into ...; if ... then ...; commit; else raise ...; end if; end;" edit write-back.
// Understood: declarations (variables with := or default, exceptions), assignments,
// select ... into, DML, if/elsif/else, raise, commit, rollback, null, and an exception
// section with when ... then handlers. The block runs as one transaction: an error that
// no handler takes rolls everything back since the last commit and is answered.

#include "backoffice/gate/sqlsession.h"

namespace gate {

// Runs the block; returns the rows changed by its statements. Bind variables (":name")
// of params are read and written as block variables.
qint64 RunPlSqlBlock(const SqlSession& session, const QString& block, SqlParams& params);

}  // namespace gate
