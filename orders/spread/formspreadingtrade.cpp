/*
 * Builds the arbitrage window once and keeps its panes working together. The constructor makes the
 * pages, then the panes in the order they need each other, then joins them with callbacks and
 * docks each in its page. Two panes wait for the first display of their page and are made in
 * PageChanged. Every change of the lower tab runs PageChanging for the page left and PageChanged
 * for the page shown, with currentPage_ as the memory between them.
 */
#include "orders/spread/formspreadingtrade.h"

#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/combi/frmcombientrusttrade.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/panes/formmainrealdeal.h"
#include "orders/panes/formunitstockquery.h"
#include "orders/spread/fqcombientrust.h"
#include "orders/spread/futurequerydesk.h"
#include "orders/spread/pairtrade.h"
#include "orders/spread/spreadfuturehqquery.h"
#include "orders/spread/spreadhqquery.h"

#include <QAction>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orders {

namespace {

// The tab widget owns the page it gets back here. The caller keeps a plain pointer, which it later
// compares with the current page to know where the operator is.
QWidget* Page(QTabWidget* Tabs, const char* Name, const QString& Caption)
{
    auto* w = new QWidget(Tabs);
    w->setObjectName(QString::fromLatin1(Name));
    Tabs->addTab(w, Caption);
    return w;
}

}  // namespace

void TfrmSpreadingTrade::EmbedForm(QWidget* Form, QWidget* Parent)
{
    // Without a title bar of its own: the page is its frame.
    EmbedFormFlush(Form, Parent);
}

// The order of the steps matters: the basket is given the entrust pane, and the template ticket is
// given the basket, so each must exist before the next is made.
TfrmSpreadingTrade::TfrmSpreadingTrade() : TKwForm(nullptr)
{
    setObjectName(QStringLiteral("frmSpreadingTrade"));
    SetCaption(QStringLiteral("套利交易"));
    SetClientSize(1080, 723);
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(9);
    setFont(f);
    auto* layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, Client());
    split->setObjectName(QStringLiteral("splVoteV"));
    split->setHandleWidth(3);
    layout->addWidget(split);
    PageControl1 = new QTabWidget(split);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsfuturestock = Page(PageControl1, "tsfuturestock", QStringLiteral("股指行情"));
    tsmultifuture = Page(PageControl1, "tsmultifuture", QStringLiteral("套利行情"));
    pgcfuturestock = new QTabWidget(split);
    pgcfuturestock->setObjectName(QStringLiteral("pgcfuturestock"));
    tsfuturestocktrade = Page(pgcfuturestock, "tsfuturestocktrade", QStringLiteral("期现交易"));
    auto* row = new QHBoxLayout(tsfuturestocktrade);
    row->setContentsMargins(0, 0, 0, 0);
    pnlLeft = new QWidget(tsfuturestocktrade);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlLeft->setFixedWidth(305);
    pnlRight = new QWidget(tsfuturestocktrade);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    row->addWidget(pnlLeft);
    row->addWidget(pnlRight, 1);
    tsPairTrade = Page(pgcfuturestock, "tsPairTrade", QStringLiteral("套利交易"));
    tsComb = Page(pgcfuturestock, "tsComb", QStringLiteral("组合交易"));
    pnlcenter = new QWidget(tsComb);
    pnlcenter->setObjectName(QStringLiteral("pnlcenter"));
    EmbedForm(pnlcenter, tsComb);
    tsfuturestockentrust = Page(pgcfuturestock, "tsfuturestockentrust", QStringLiteral("委托查询"));
    tsfuturestockrealdeal = Page(pgcfuturestock, "tsfuturestockrealdeal", QStringLiteral("成交查询"));
    tsHoldingManage = Page(pgcfuturestock, "tsHoldingManage", QStringLiteral("持仓查询"));
    // The upper part gets 217 and the lower 503, which with the handle of 3 make up the client
    // height of 723.
    split->setSizes({217, 723 - 217 - 3});
    ColourSplitterHandles(split);
    PageControl1->setMinimumHeight(0);

    auto* refresh = new QAction(this);
    refresh->setObjectName(QStringLiteral("actRefresh"));
    refresh->setShortcut(Qt::Key_F5);
    // The window-wide context lets F5 work wherever the focus is among the docked panes.
    refresh->setShortcutContext(Qt::WindowShortcut);
    addAction(refresh);
    connect(refresh, &QAction::triggered, this, [this] { RefreshActivePage(); });

    // 1–2: the order panes; the basket with the entrust pane.
    EntrustPane = CreateEntrustPaneSpreadTrade(tsfuturestockentrust);
    DealPane = CreateRealDealPaneSpreadTrade(tsfuturestockrealdeal);
    Basket = CreateFQCombiEntrust(this, EntrustPane);
    // 3: the quote boards.
    SpotBoard = new TfrmSpreadHQQuery(this);
    PairBoard = new TfrmSpreadFutureHQQuery(this);
    // 4: the template ticket, wired to the basket.
    TemplateForm = CreateFuturequerydesk(this, Basket);
    // 5: a contract double-clicked on the basis board goes to the ticket.
    SpotBoard->OnContractChosen = [this](const QString& InterCode) { TemplateForm->SelectContract(InterCode); };
    // The board switches to the pair page first, which makes the ticket.
    PairBoard->OnPairChosen = [this](QObject*, const RMultiHqEntrData& Pair) {
        // The ticket is null until its page has been shown once. A pair chosen before that is
        // dropped without a message.
        if (PairTrade)
            PairTrade->LoadSpreadPair(Pair);
    };
    // 6: docking.
    EmbedForm(SpotBoard, tsfuturestock);
    EmbedForm(PairBoard, tsmultifuture);
    EmbedForm(TemplateForm, pnlLeft);
    EmbedForm(Basket, pnlRight);
    if (EntrustPane)
        EmbedForm(EntrustPane, tsfuturestockentrust);
    if (DealPane)
        EmbedForm(DealPane, tsfuturestockrealdeal);
    // 7–9: the position pane with its header rearranged.
    positionInfo_ = std::make_unique<TUnitStockQueryInitInfo>();
    positionInfo_->LoadingKind = 1;
    positionInfo_->ShowHeader = true;
    positionInfo_->AutoQuery = false;
    // The settings are kept in a member, not in a local, so the pointer handed over here outlasts
    // the constructor.
    PositionPane = CreateUnitStockQueryPane(this, positionInfo_.get());
    if (PositionPane) {
        // Both places are read before anything moves, because the two query buttons take over the
        // spots of the hidden print and export buttons.
        const QPoint print = PositionPane->kwbtnPrint->pos(), exportAt = PositionPane->kwbtnExport->pos();
        PositionPane->kwbtnPrint->hide();
        PositionPane->kwbtnExport->hide();
        PositionPane->kwbtnBaseQuery->move(print);
        PositionPane->kwbtnAdvQuery->move(exportAt);
        // The header loses 8 in height but never goes below 0.
        PositionPane->pnlHeader->setFixedHeight(std::max(0, PositionPane->pnlHeader->height() - 8));
        // The base query button goes up by 4, and the two buttons after it copy its new height.
        // With the print button at 10, all three end at 6, so this move must come first.
        PositionPane->kwbtnBaseQuery->move(PositionPane->kwbtnBaseQuery->x(), PositionPane->kwbtnBaseQuery->y() - 4);
        PositionPane->kwbtnAdvQuery->move(PositionPane->kwbtnAdvQuery->x(), PositionPane->kwbtnBaseQuery->y());
        PositionPane->kwbtnFieldSelect->move(PositionPane->kwbtnFieldSelect->x(), PositionPane->kwbtnBaseQuery->y());
        EmbedForm(PositionPane, tsHoldingManage);
    }
    // The first page is set before the handler is connected, so building the window runs no page
    // change. It agrees with currentPage_, which starts at 0.
    pgcfuturestock->setCurrentIndex(0);
    connect(pgcfuturestock, &QTabWidget::currentChanged, this, [this](int i) {
        // The signal comes when the new page is already current, so the page being left is known
        // from currentPage_ alone. PageChanged overwrites it and therefore has to run second.
        PageChanging(currentPage_);
        PageChanged(i);
    });
}

// Defined here because the header only declares TUnitStockQueryInitInfo, and its unique_ptr needs
// the full type to delete it.
TfrmSpreadingTrade::~TfrmSpreadingTrade() = default;

void TfrmSpreadingTrade::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // Each display of the window returns to the trade page. The focus is set afterwards, since
    // FocusTemplateForm passes over controls that are not yet visible.
    pgcfuturestock->setCurrentIndex(0);
    FocusTemplateForm();
}

void TfrmSpreadingTrade::FocusTemplateForm()
{
    TfrmFuturequerydesk* t = TemplateForm;
    const auto usable = [](QWidget* w) { return w->isVisible() && w->isEnabled(); };
    const auto focus = [](QWidget* w) {
        if (w->isVisible() && w->isEnabled())
            w->setFocus();
    };
    if (usable(t->bcInvestType))
        return focus(t->bcInvestType);
    // isHidden asks about the control's own setting, not about the pages around it. With both
    // boxes shown, the fund box gets the focus if the asset box is enabled, else the close type
    // does.
    const bool fund = !t->bcFund->isHidden(), asset = !t->bcAsset->isHidden();
    if (!fund && !asset)
        return focus(t->bcCloseType);
    if (fund && asset)
        return focus(t->bcAsset->isEnabled() ? static_cast<QWidget*>(t->bcFund) : t->bcCloseType);
    if (asset)
        return focus(t->bcAsset->isEnabled() ? static_cast<QWidget*>(t->bcAsset) : t->bcCloseType);
}

void TfrmSpreadingTrade::PageChanging(int Leaving)
{
    // Leaving the trade page without a template: its copies check waits for the next display.
    if (Leaving == 0 && TemplateForm && TemplateForm->bscCombiName->GetValue().isEmpty())
        TemplateForm->NeedValid = false;
}

void TfrmSpreadingTrade::PageChanged(int Index)
{
    currentPage_ = Index;
    // The null test makes the combination form once. Later displays find it in place with what the
    // operator left in it.
    if (pgcfuturestock->widget(Index) == tsComb && !CombiEntrust) {
        CombiEntrust = new TfrmCombiEntrustTrade(this);
        EmbedForm(CombiEntrust, pnlcenter);
    }
    // The pair ticket comes on the first display of its page.
    if (pgcfuturestock->widget(Index) == tsPairTrade && !PairTrade) {
        PairTrade = new TfrmPairTrade(this, EntrustPane, PairBoard);
        EmbedForm(PairTrade, tsPairTrade);
    }
}

void TfrmSpreadingTrade::SwitchToTradePage(int Kind)
{
    if (Kind != 1 && Kind != 2)
        return;
    // The tab's signal runs PageChanged before this call returns, so after Kind 2 the pair ticket
    // exists and can be loaded at once.
    pgcfuturestock->setCurrentWidget(Kind == 1 ? tsfuturestocktrade : tsPairTrade);
}

void TfrmSpreadingTrade::RefreshActivePage()
{
    QWidget* page = pgcfuturestock->currentWidget();
    // The order panes can be null, so each is tested before its query. On the trade, pair and
    // combination pages F5 does nothing.
    if (page == tsfuturestockentrust && EntrustPane)
        EntrustPane->btnRefreshClick();
    else if (page == tsfuturestockrealdeal && DealPane)
        DealPane->btnRefreshClick();
    else if (page == tsHoldingManage && PositionPane)
        PositionPane->kwbtnBaseQueryClick();
}

}  // namespace orders
