/*
 * Copies the desk's current record, rights, settings and personal options into a slip request,
 * then hands it to RunSlipPrint.
 */
#include "otc/settle/outsettlemg.h"
#include "otc/settle/printslip.h"

namespace otc {

void PrintDeskSlip(TfmOutSettleMg& Desk)
{
    TSlipDesk d;
    d.Row = Desk.CurrentRecord();
    d.History = Desk.History();
    d.Rights = Desk.Rights;
    d.Settings = Desk.Settings;
    d.OptionApply = Desk.Personal.apply;
    d.OptionBank = Desk.Personal.bank;
    d.OptionDvp = Desk.Personal.dvp;
    d.PrintPurpose = Desk.Personal.printPurpose;
    d.PrintPath = Desk.Personal.printPath;
    // Both callbacks hold the desk by reference, so it must outlive every copy of them.
    d.UpdateCashStatus = [&Desk](const QString& Status, QString& Error) { return Desk.updateCashStatus(Status, Error); };
    d.Refresh = [&Desk] { Desk.RefreshSettleList(false); };
    RunSlipPrint(d);
}

}  // namespace otc
