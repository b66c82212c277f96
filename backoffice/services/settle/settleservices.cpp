// The out-settlement area: one installer per file of services, called from here.

class BackOffice;

void InstallSettleMgtServices(BackOffice& office);

void InstallSettleServices(BackOffice& office)
{
    InstallSettleMgtServices(office);
}
