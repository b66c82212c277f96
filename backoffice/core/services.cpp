/*
 * Runs the installer of each service area once on the given BackOffice.
 */
#include "backoffice/core/services.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/gate/querygateservice.h"

// Declared here rather than in headers, so a changed signature has to be changed here as well.
void InstallRefServices(BackOffice& office);
void InstallLoginServices(BackOffice& office);
void InstallOrderBookServices(BackOffice& office);
void InstallEntrustServices(BackOffice& office);
void InstallBaseDataUpdate(BackOffice& office);
void InstallInstructionServices(BackOffice& office);
void InstallUnitStockServices(BackOffice& office);
void InstallStaticRiskServices(BackOffice& office);

// If two installers add the same name, the later one wins, since ServiceRegistry::add replaces.
void InstallServices(BackOffice& office)
{
    // Each area adds its installer here.
    gate::InstallQueryGate(office);
    InstallRefServices(office);
    InstallLoginServices(office);
    InstallOrderBookServices(office);
    InstallEntrustServices(office);
    InstallBaseDataUpdate(office);
    InstallInstructionServices(office);
    InstallUnitStockServices(office);
    InstallStaticRiskServices(office);
}
