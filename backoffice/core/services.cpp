#include "backoffice/core/services.h"

#include "backoffice/core/backoffice.h"

void InstallServices(BackOffice& office)
{
    // Each area adds its installer here, e.g. InstallQueryGate(office);
    (void)office;
}
