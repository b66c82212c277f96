/*
 * Assembles the fund desk from four embedded forms: entrusts, deals, holdings and the order
 * ticket. setupUi creates the pages and panels first, because EmbedForm needs them as hosts, and
 * the ticket comes last since it is given the holdings and entrust panes. F5 reloads the three
 * query panes through actRefreshExecute. FreeForms takes the forms down in a fixed order and
 * leaves their pointers null.
 */
#include "orders/quick/uformfundtrademain.h"

#include "framework/data/common/progdir.h"
#include "framework/ui/controls/containers.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/panes/formmainrealdeal.h"
#include "orders/quick/ufundsingleentrustframe.h"
#include "orders/quick/uformfundstockinfo.h"

#include <QAction>
#include <QSplitter>
#include <QVBoxLayout>

namespace orders {

TfrmFundTradeMain::TfrmFundTradeMain(QWidget* owner) : TfrmDockMain(owner)
{
    InitLayout();
    setupUi();
    entrustPane_ = CreateEntrustPaneSingleFund(this, nullptr);
    EmbedForm(this, entrustPane_, tsEntrust);
    dealPane_ = CreateRealDealPaneSingleFund(this, 0);
    EmbedForm(this, dealPane_, tsRealDeal);
    holdings_ = new TfrmFundStockInfo(nullptr);
    EmbedForm(this, holdings_, tsStock);
    ticket_ = new TFundSingleEntrust(nullptr, holdings_, entrustPane_);
    EmbedForm(this, ticket_, pnlTicket);
}

TfrmFundTradeMain::~TfrmFundTradeMain()
{
    FreeForms();
}

void TfrmFundTradeMain::FreeForms()
{
    // Deal, entrust, holdings, then the ticket that points at both.
    const auto free = [](auto*& form) {
        // The member is cleared before the form is closed and deleted, so code that runs during
        // the close and tests the pointer finds null. A second call to FreeForms therefore does
        // nothing.
        QWidget* w = form;
        form = nullptr;
        if (w) {
            w->close();
            delete w;
        }
    };
    free(dealPane_);
    free(entrustPane_);
    // The hook's lambda holds the ticket's bare pointer, so it is dropped before either form goes.
    if (ticket_)
        holdings_->OnHoldingSelect = nullptr;
    free(holdings_);
    free(ticket_);
}

void TfrmFundTradeMain::GetLayoutInfo(TLayoutInfo& Info)
{
    Info.LayoutFile = ProgramDir() + QStringLiteral("/config/fundsinglelayout.cfg");
    Info.LayoutRes = QStringLiteral("FundSINGLE_LAYOUT");
}

void TfrmFundTradeMain::setupUi()
{
    setObjectName(QStringLiteral("frmFundTradeMain"));
    SetCaption(QStringLiteral("场内开基申赎"));
    resize(1100, 600);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pnlMain = new TPanel(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    outer->addWidget(pnlMain);
    auto* mainLayout = new QHBoxLayout(pnlMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    splMain = new QSplitter(Qt::Horizontal, pnlMain);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setHandleWidth(4);
    mainLayout->addWidget(splMain);
    pgQuery = new TPageControl(splMain);
    pgQuery->setObjectName(QStringLiteral("pgQuery"));
    tsEntrust = pgQuery->AddPage(QStringLiteral("委托查询"), QStringLiteral("tsEntrust"));
    tsRealDeal = pgQuery->AddPage(QStringLiteral("成交查询"), QStringLiteral("tsRealDeal"));
    auto* right = new QSplitter(Qt::Vertical, splMain);
    right->setObjectName(QStringLiteral("splRight"));
    pgStock = new TPageControl(right);
    pgStock->setObjectName(QStringLiteral("pgStock"));
    tsStock = pgStock->AddPage(QStringLiteral("持仓查询"), QStringLiteral("tsStock"));
    pnlTicket = new TPanel(right);
    pnlTicket->setObjectName(QStringLiteral("pnlTicket"));
    pnlTicket->setMinimumHeight(230);
    // Both widgets already entered the splitter when they were created as its children; addWidget
    // moves each to the end, which settles the order as holdings 0, ticket 1. The stretch and
    // collapse calls below go by those indexes.
    right->addWidget(pgStock);
    right->addWidget(pnlTicket);
    // The holdings take what the ticket leaves: the ticket keeps its own height.
    right->setStretchFactor(0, 1);
    right->setStretchFactor(1, 0);
    right->setCollapsible(0, false);
    pgStock->setMinimumHeight(150);
    splMain->addWidget(pgQuery);
    splMain->addWidget(right);
    splMain->setStretchFactor(0, 1);
    // QSplitter's handle 0 is always hidden; handle 1 is the visible bar between the panes and
    // exists only once both have been added.
    splMain->handle(1)->setStyleSheet(QStringLiteral("background: #A6CAF0"));  // sky blue
    actRefresh = new QAction(QStringLiteral("刷新"), this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 fires while the focus is on this desk or one of its children, and the action must be
    // added to the widget for that to work.
    actRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actRefresh);
    connect(actRefresh, &QAction::triggered, this, &TfrmFundTradeMain::actRefreshExecute);
}

void TfrmFundTradeMain::actRefreshExecute()
{
    // Each pane is tested because FreeForms nulls these pointers.
    if (holdings_)
        holdings_->RefreshHoldings();
    if (entrustPane_)
        entrustPane_->RefreshData();
    if (dealPane_)
        dealPane_->ClickRefresh();
}

}  // namespace orders
