#include "orders/multiaccount/frmmultientrustmain.h"

#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/multiaccount/frmmaintainstrategy.h"
#include "orders/multiaccount/frmmultientrust.h"
#include "orders/realdeal/entrustviews.h"
#include "orders/realdeal/frmassetunitquery.h"
#include "orders/realdeal/realdealviews.h"
#include "quotes/trendform/trendform.h"

#include <QAction>
#include <QShowEvent>

namespace orders {

TfrmMultiEntrustMain::TfrmMultiEntrustMain(QWidget* owner)
    : multiaccount::TfrmMultiAccountMain(
          {QStringLiteral("frmMultiEntrustMain"), QStringLiteral("TfrmMultiEntrustMain"), 600, 5, true}, owner)
{
    actCtrlDel = MakeAction("actCtrlDel", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Without keys of their own: the shell's keys reach them through the menu.
    actCtrlAltL = MakeAction("actCtrlAltL", QKeySequence());
    actCtrlAltU = MakeAction("actCtrlAltU", QKeySequence());
    connect(actCtrlDel, &QAction::triggered, this, &TfrmMultiEntrustMain::actCtrlDelExecute);
    connect(actCtrlAltL, &QAction::triggered, this, [this] {
        if (EntryForm)
            EntryForm->LockFocusedPicker();
    });
    connect(actCtrlAltU, &QAction::triggered, this, [this] {
        if (EntryForm)
            EntryForm->UnlockAllPickers();
    });
}

TfrmMultiEntrustMain::~TfrmMultiEntrustMain()
{
    FormDestroy();
}

void TfrmMultiEntrustMain::BuildPanes()
{
    if (built_)
        return;
    built_ = true;
    PlaceButtons();
    // the deal and entrust queries
    RealDealView = CreateRealDealViewForMultiEntrust(this);
    EntrustView = CreateEntrustViewForMultiEntrust(this);
    // the security's quote and chart
    QuotePanel = trendform::GetTrendForm(this);
    // the company strategy page only for an operator with its menu right
    if (CompanyStrategyAllowed()) {
        CompanyStrategyForm = new TfrmMaintainStrategy(this);
        CompanyStrategyForm->SetScopeMode(2);
        EmbedForm(this, CompanyStrategyForm, tsCompanyStrategy);
        PageControl1->SetActivePage(tsCompanyStrategy);
    }
    // the asset unit page analyses only
    MakeAssetPane();
    // the ticket, working with the panes made above
    EntryForm = new multiaccount::TfrmMultiEntrust(this, EntrustView, QuotePanel);
    EntryForm->SetEntrustKind(0);
    // the panes go into their places; the asset unit page shows first
    if (QuotePanel)
        EmbedForm(this, QuotePanel, pnlHq);
    if (EntrustView)
        EmbedForm(this, EntrustView, tsEntrustQuery);
    if (RealDealView)
        EmbedForm(this, RealDealView, tsRealdealQuery);
    EmbedForm(this, AssetPane, tsAssetUnit);
    PageControl1->SetActivePage(tsAssetUnit);
    EmbedForm(this, EntryForm, pnlRightBottom);
    // the first paint lays out the panes; the trade page shows
    FirstPaint = true;
    PageControl1->SetActivePage(TabSheet1);
}

void TfrmMultiEntrustMain::showEvent(QShowEvent* e)
{
    multiaccount::TfrmMultiAccountMain::showEvent(e);
    if (!e->spontaneous() && !built_) {
        try {
            BuildPanes();
        } catch (const std::exception& ex) {
            ShowMessageBox(QString::fromUtf8(ex.what()), QStringLiteral("提示"));
        }
    }
}

void TfrmMultiEntrustMain::FirstPainting()
{
    if (QuotePanel) {
        bool ok = false;
        const int mode = FHqMode.trimmed().toInt(&ok);
        QuotePanel->SetShowMode(ok ? mode : 1);
    }
}

void TfrmMultiEntrustMain::RefreshEntrusts()
{
    if (EntrustView)
        EntrustView->RefreshTrunk();
}

void TfrmMultiEntrustMain::RefreshDeals()
{
    if (RealDealView)
        RealDealView->RefreshTrunk();
}

void TfrmMultiEntrustMain::actCtrlDelExecute()
{
    if (PageControl1->currentWidget() == tsEntrustQuery && EntrustView)
        EntrustView->WithdrawSelected();
}

// The panel shows this entry again.
void TfrmMultiEntrustMain::TabActivated()
{
    if (!EntryForm)
        return;
    try {
        EntryForm->SwitchQuoteToSecurity();
    } catch (const std::exception&) {
        // the entry works without quotes
    }
}

void TfrmMultiEntrustMain::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    if (!QuotePanel)
        return;
    FHqMode = QString::number(QuotePanel->ShowMode());
    FHqWidth = QString::number(pnlHq->width());
    WriteHqLayout();
    trendform::TFrmTrendForm* trend = QuotePanel;
    QuotePanel = nullptr;
    trendform::ReleaseTrendForm(trend, pnlHq);
}

}  // namespace orders
