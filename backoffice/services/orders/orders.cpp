// The orders area: the order book (availability and risk trials) and the entrust services.

#include "backoffice/services/orders/orderbook.h"

// Gathers the installers of the orders area behind InstallOrderServices, which hands the same
// BackOffice to each in turn. They are declared here by hand, so a signature changed at its
// definition must be changed here too, or the program no longer links.
void InstallEntrustServices(BackOffice& office);
void InstallFutureEntrustServices(BackOffice& office);
void InstallFuturePreEntrustServices(BackOffice& office);
void InstallFutureExceptionServices(BackOffice& office);
void InstallCloseOutRightsService(BackOffice& office);
void InstallUrgentWithdrawService(BackOffice& office);
void InstallDealWithdrawService(BackOffice& office);
void InstallDealReviewService(BackOffice& office);
void InstallCombiParamSetService(BackOffice& office);
void InstallRapidTradeServices(BackOffice& office);
void InstallStrategyService(BackOffice& office);
void InstallModelTemplateServices(BackOffice& office);
void InstallOrderServices(BackOffice& office);

void InstallOrderServices(BackOffice& office)
{
    // This installer's declaration comes from orderbook.h. A further one needs both a declaration
    // and a call in this list, as the declaration alone registers nothing.
    InstallOrderBookServices(office);
    InstallEntrustServices(office);
    InstallFutureEntrustServices(office);
    InstallFuturePreEntrustServices(office);
    InstallFutureExceptionServices(office);
    InstallCloseOutRightsService(office);
    InstallUrgentWithdrawService(office);
    InstallDealWithdrawService(office);
    InstallDealReviewService(office);
    InstallCombiParamSetService(office);
    InstallRapidTradeServices(office);
    InstallStrategyService(office);
    InstallModelTemplateServices(office);
}
