// The out-settlement area: one installer per file of services, called from here.

class BackOffice;

void InstallSettleMgtServices(BackOffice& office);
void InstallSettleFailServices(BackOffice& office);

void InstallSettleServices(BackOffice& office)
{
    InstallSettleMgtServices(office);
    InstallSettleFailServices(office);
}
