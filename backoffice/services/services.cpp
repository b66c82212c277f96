#include "backoffice/services/services.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/gate/querygateservice.h"

// One installer per area (backoffice/services/<area>/).
void InstallLoginServices(BackOffice& office);
void InstallBaseDataServices(BackOffice& office);
void InstallOrderServices(BackOffice& office);
void InstallInstructionServices(BackOffice& office);
void InstallDispenseServices(BackOffice& office);
void InstallUnitStockServices(BackOffice& office);
void InstallStaticRiskServices(BackOffice& office);
void InstallStockPoolServices(BackOffice& office);
void InstallRiskCheckServices(BackOffice& office);
void InstallLiquidateServices(BackOffice& office);
void InstallSettleServices(BackOffice& office);

void InstallServices(BackOffice& office)
{
    // Each area adds its installer here.
    gate::InstallQueryGate(office);
    InstallLoginServices(office);
    InstallBaseDataServices(office);
    InstallOrderServices(office);
    InstallInstructionServices(office);
    InstallDispenseServices(office);
    InstallUnitStockServices(office);
    InstallStaticRiskServices(office);
    InstallStockPoolServices(office);
    InstallRiskCheckServices(office);
    InstallLiquidateServices(office);
    InstallSettleServices(office);
}
