#include "orders/quick/formgroupsingleentrust.h"

#include "orders/desk/frmparsetmultisingleentrust.h"
#include "orders/quick/formgroupsingleentgrid.h"
#include "orders/quick/formgroupsinglemain.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QApplication>
#include <QPushButton>

namespace orders {

TfrmGroupSingleEntrust::TfrmGroupSingleEntrust(QWidget* owner, trendform::TFrmTrendForm* trend, TDeskPane* entrustPane,
                                               TDeskPane* instrPane, TDeskPositionPane* positionPane)
    : TfrmMultiSingleEntrust(owner, trend, entrustPane, instrPane, positionPane,
                             [](QWidget* panel, QWidget* ticket) { return CreateGroupSingleGrid(panel, ticket); })
{
    setObjectName(QStringLiteral("frmGroupSingleEntrust"));
    // The products' desk has no risk trial.
    btnRiskCheck->hide();
    chkNextDay->setChecked(false);
}

TfrmGroupSingleEntGrid* TfrmGroupSingleEntrust::GroupGrid() const
{
    return static_cast<TfrmGroupSingleEntGrid*>(Grid());
}

void TfrmGroupSingleEntrust::sbSetParamClick()
{
    {
        TfrmParSetMultiSingleEntrust dialog(this, QStringLiteral("产品个股委托"), ParamSection(), false);
        dialog.exec();
    }
    LoadEntrustParams();
}

void TfrmGroupSingleEntrust::btnYesClick()
{
    if (Sending)
        return;
    // 1
    const QString judge = GetCompanyFlag() == u"1" ? QStringLiteral("1") : QStringLiteral("0");
    Info.JudgeSecAvailable = Info.JudgeCashAvailable = judge;
    // 2, 3: the sending state is undone however the send ends.
    struct TSending {
        TfrmGroupSingleEntrust* t;
        explicit TSending(TfrmGroupSingleEntrust* T) : t(T)
        {
            t->Sending = true;
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        ~TSending()
        {
            QApplication::restoreOverrideCursor();
            t->Sending = false;
        }
    } sending(this);
    TfrmGroupSingleEntGrid* grid = GroupGrid();
    grid->SetInfo(Info);
    if (grid->ValidateRows(Info) == -1)
        return;
    if (grid->SendGroupEntrusts(Info, Params.SecConfirm, Params.ResConfirm) == 0)
        btnNo->click();
}

TfrmGroupSingleEntrust* CreateGroupSingleTicket(TfrmGroupSingleMain* Window, trendform::TFrmTrendForm* TrendForm,
                                                TDeskPane* EntrustPane, TDeskPane* InstrPane,
                                                TDeskPositionPane* PositionPane)
{
    return new TfrmGroupSingleEntrust(Window, TrendForm, EntrustPane, InstrPane, PositionPane);
}

}  // namespace orders
