#pragma once
// Where the back office's own services come from: every starter of a BackOffice hands it
// ServiceParts() in its options. Their installer runs at every start(), right after the
// database is opened and before the schema and seed files are applied, so an installer may
// register SQL functions (that schema, seed and queries can use) as well as service handlers.
// Each area's services live in backoffice/services/<area>/ and add one install call here
// (see backoffice/services/CMakeLists.txt).

#include "backoffice/core/backoffice.h"

void InstallServices(BackOffice& office);

// The installer above, the conditional-order executor and the order book's admin commands
// ("reject", "match", "advent", "preentrust").
BackOfficeParts ServiceParts();
