#include "orders/quick/formgroupsinglemain.h"

#include "orders/quick/formgroupsingleentrust.h"

namespace orders {

TfrmGroupSingleMain::TfrmGroupSingleMain(QWidget* owner) : TfrmMultiSingleMain(owner)
{
    setObjectName(QStringLiteral("frmGroupSingleMain"));
    // The deal pane shows the desk's own kind, whatever the multi-account parameter says.
    FixedDealKind = 3;
    MakeTicket = [](TfrmMultiSingleMain* window, trendform::TFrmTrendForm* trend, TDeskPane* entrust, TDeskPane* instr,
                    TDeskPositionPane* position) -> TfrmMultiSingleEntrust* {
        return CreateGroupSingleTicket(static_cast<TfrmGroupSingleMain*>(window), trend, entrust, instr, position);
    };
}

TfrmGroupSingleEntrust* TfrmGroupSingleMain::GroupTicket() const
{
    return static_cast<TfrmGroupSingleEntrust*>(Ticket());
}

}  // namespace orders
