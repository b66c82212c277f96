#pragma once
// The query gate as services of a running back office: "EXECSQL", "EXECSQL_RC",
// "EXECSQL_HIS" and "EXECSQLHIS" over its database, with the named queries built in.

class BackOffice;

namespace gate {

// Run by the back office at every start, once its database is open (InstallServices).
// Installs the dialect's functions on the database and registers the four services; running
// it again replaces them.
void InstallQueryGate(BackOffice& office);

}  // namespace gate
