#include "backoffice/gate/querygateservice.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/gate/dialectfunctions.h"
#include "backoffice/gate/querygate.h"

#include <memory>

namespace gate {

namespace {

struct GateState {
    explicit GateState(Database& db) : gate(db, &queries) { queries.LoadBuiltIn(); }
    NamedQueryRegistry queries;
    QueryGate gate;
};

}  // namespace

void InstallQueryGate(BackOffice& office)
{
    Database& db = office.database();
    RegisterDialectFunctions(db);
    auto state = std::make_shared<GateState>(db);
    for (const QString& name : QueryGate::ServiceNames()) {
        office.services().add(name, [state, &db](const ServiceRequest& request) {
            // The login is looked up beside the writer too, so a long write keeps no query waiting;
            // with every reader lent out it is looked up on the writer, whose statements are short.
            qint64 caller = 0;
            if (Database::ReaderLease lease = db.readerIfFree())
                caller = servicekit::CallerOperator(lease.db(), request);
            else
                caller = servicekit::CallerOperator(db, request);
            // Errors are answered as the reply text, which the client shows as the query's failure.
            return ServiceReply::string(state->gate.Serve(request.service, request.data, caller, request.caller.connectionId));
        });
    }
}

}  // namespace gate
