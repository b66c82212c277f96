// The base-data area: reference look-ups and the maintenance windows' writers.

class BackOffice;

void InstallRefServices(BackOffice& office);
void InstallBaseDataUpdate(BackOffice& office);
void InstallBaseDataServices(BackOffice& office);

void InstallBaseDataServices(BackOffice& office)
{
    InstallRefServices(office);
    InstallBaseDataUpdate(office);
}
