#include "futures/quick/frmmultifutureentrustmain.h"

#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "futures/holdings/futureholdings.h"
#include "futures/queries/futurequeryviews.h"
#include "futures/quick/frmmultifutureentrust.h"
#include "futures/services/frmfuturetrendform.h"
#include "orders/multiaccount/futurestrategyforms.h"
#include "orders/realdeal/frmassetunitquery.h"

#include <QShowEvent>

namespace futures {

TfrmMultiFutureEntrustMain::TfrmMultiFutureEntrustMain(QWidget* owner)
    : orders::multiaccount::TfrmMultiAccountMain(
          {QStringLiteral("frmMultiFutureEntrustMain"), QStringLiteral("TfrmMultiFutureEntrustMain"), 300, 7, false}, owner)
{
}

TfrmMultiFutureEntrustMain::~TfrmMultiFutureEntrustMain()
{
    FormDestroy();
}

void TfrmMultiFutureEntrustMain::CreateChildForms()
{
    if (built_)
        return;
    built_ = true;
    // The holdings form belongs to the window but is never docked
    HoldingForm = CreateStockHoldingForm(this);
    HoldingForm->hide();
    // the deal and entrust queries
    RealDealView = CreateMultiAccountRealDealView(this);
    EntrustView = CreateMultiEntrustView(this);
    // the contract's chart
    TrendForm = new TfrmFutureTrendForm(this);
    // the company strategy page only for an operator with its menu right
    if (CompanyStrategyAllowed()) {
        CompanyStrategyForm = new orders::TfrmFutureMaintainStrategy(this);
        CompanyStrategyForm->SetCompanyMode(2);
        orders::EmbedForm(this, CompanyStrategyForm, tsCompanyStrategy);
        PageControl1->SetActivePage(tsCompanyStrategy);
    }
    // the asset unit page analyses only
    MakeAssetPane();
    // the ticket, working with the panes made above
    Ticket = CreateMultiFutureEntrustTicket(this, HoldingForm, EntrustView, TrendForm);
    Ticket->Leaving = [this] { return LeavingTradePage; };
    Ticket->SetInstructionMode(false);
    // the panes go into their places; the asset unit page shows first
    orders::EmbedForm(this, TrendForm, pnlHq);
    orders::EmbedForm(this, EntrustView, tsEntrustQuery);
    orders::EmbedForm(this, RealDealView, tsRealdealQuery);
    orders::EmbedForm(this, AssetPane, tsAssetUnit);
    PageControl1->SetActivePage(tsAssetUnit);
    orders::EmbedForm(this, Ticket, pnlRightBottom);
}

void TfrmMultiFutureEntrustMain::showEvent(QShowEvent* e)
{
    orders::multiaccount::TfrmMultiAccountMain::showEvent(e);
    if (e->spontaneous() || built_)
        return;
    try {
        PlaceButtons();
        CreateChildForms();
    } catch (const std::exception& ex) {
        ShowMessageBox(QString::fromUtf8(ex.what()), QStringLiteral("提示"));
    }
    FirstPaint = true;
    PageControl1->SetActivePage(TabSheet1);
}

void TfrmMultiFutureEntrustMain::RefreshEntrusts()
{
    if (EntrustView)
        EntrustView->RefreshData();
}

void TfrmMultiFutureEntrustMain::RefreshDeals()
{
    if (RealDealView)
        RealDealView->RefreshData();
}

// The chart shows this contract again.
void TfrmMultiFutureEntrustMain::TabActivated()
{
    if (!Ticket)
        return;
    try {
        Ticket->LinkTrendForm();
    } catch (const std::exception&) {
        // the entry works without the chart
    }
}

void TfrmMultiFutureEntrustMain::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    FHqWidth = QString::number(pnlHq->width());
    WriteHqLayout();
}

}  // namespace futures
