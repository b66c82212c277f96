/*
 * Runs the horizontal futures desk, with a ticket strip above the data pages. The constructor
 * arranges the panels and restores the top height; FirstShow then creates the shared panes, the
 * single ticket and its links. The base class asks ActiveTicket for the ticket to wire to quotes
 * and holdings, and gets null until the first show.
 */
#include "futures/lite/desk/frmfuturesdealhorizontal.h"

#include "futures/holdings/futureholdingslite.h"
#include "futures/lite/desk/frmformfundcashquery.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/queries/futurequeryviewslite.h"
#include "futures/services/frmfuturetrendform.h"

#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace futures {

TfrmFuturesDealHorizontal::TfrmFuturesDealHorizontal(QWidget* parent) : TfrmFuturesDealLiteDesk(parent, false)
{
    setObjectName(QStringLiteral("frmFuturesDealHorizontal"));
    auto* column = new QVBoxLayout(pnlEntrustMain);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pnlSingle = new QWidget(pnlEntrustMain);
    pnlSingle->setObjectName(QStringLiteral("pnlSingle"));
    pnlSingle->setFixedHeight(60);
    new QVBoxLayout(pnlSingle);
    pnlSingle->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pnlSingle);
    column->addWidget(pnlDataQuery, 1);
    // The height set just below precedes the window's real layout, so the first paint of the
    // splitter handle applies it once more.
    firstPaint_ = true;
    ReadTopHeight();
    ApplyTopHeight(HeightOf(topHeight_));
    for (QToolButton* b : {btnDbgridHide, btnDbgridShow})
        b->move(width() / 2, b->y());
    pnlHQQuery->resize(pnlHQQuery->width(), 250);
}

TfrmFuturesDealHorizontal::~TfrmFuturesDealHorizontal()
{
    WriteTopHeight();
}

void TfrmFuturesDealHorizontal::FirstShow()
{
    CreateCommonPanes();  // the trend form is docked nowhere: it only serves the holdings pane
    ticket_ = new TfrmFutureSingleHorizontal(this);
    // Brings the order list to the front once the ticket reports that an order was sent.
    ticket_->OnEntrustSent = [this] { ShowEntrustPage(); };
    ticket_->SetEntrustView(entrustView_);
    ticket_->SetQuoteList(hq_);
    Dock(ticket_, pnlSingle);
    UpdateAssetPanel();
    // No tab change has happened yet, so this call does the first wiring of the quote list to the
    // ticket; ticket_ and hq_ must be set by then.
    QuotePageChanged();
    entrustView_->RefreshView(this);
}

TfrmFutureLiteTicket* TfrmFuturesDealHorizontal::ActiveTicket() const
{
    return ticket_;
}

void TfrmFuturesDealHorizontal::RefreshActivePanes()
{
    QWidget* page = pgDataQuery->currentWidget();
    if (page == tsHolding && holding_)
        holding_->RefreshHoldings();
    if (page == tsEntrust && entrustView_)
        entrustView_->RefreshView(this);
    else if (page == tsRealdeal && dealView_)
        dealView_->RefreshView();
    else if (page == tsCashQuery && fundCash_)
        fundCash_->RefreshData();
}

}  // namespace futures
