// The out-settlement area: one installer per file of services, called from here.

class BackOffice;

void InstallSettleFailServices(BackOffice& office);

void InstallSettleServices(BackOffice& office)
{
    InstallSettleFailServices(office);
}
