#include "otc/settle/outsettlemg.h"
#include "otc/settle/printslip.h"

namespace otc {

void PrintDeskSlip(TfmOutSettleMg& Desk)
{
    TSlipDesk d;
    d.Row = Desk.CurrentRecord();
    d.History = Desk.History();
    d.Rights = Desk.Rights;
    d.P40503 = Desk.P40503;
    d.P40711 = Desk.P40711;
    d.P60071 = Desk.P60071;
    d.P60610 = Desk.P60610;
    d.OptionApply = Desk.Para[0];
    d.OptionBank = Desk.Para[1];
    d.OptionDvp = Desk.Para[2];
    d.PrintPurpose = Desk.Para[4];
    d.PrintPath = Desk.Para[5];
    d.UpdateCashStatus = [&Desk](const QString& Status, QString& Error) { return Desk.updateCashStatus(Status, Error); };
    d.Refresh = [&Desk] { Desk.RefreshSettleList(false); };
    RunSlipPrint(d);
}

}  // namespace otc
