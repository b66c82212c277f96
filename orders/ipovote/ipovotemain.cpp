/*
 * Builds the trading window with a subscription tab and a voting tab, and fills them according to
 * the operator's rights and the company's instruction mode. setupUi makes the empty frame of pages
 * and splitters, and FormCreate then creates the panes and embeds them. Panes that do not apply
 * are not created, so their pointers are tested before use. F5 is routed to the query page in
 * front, and FreeChildren destroys the panes in a fixed order, both on an accepted close and in
 * the destructor.
 */
#include "orders/ipovote/ipovotemain.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublicdb.h"
#include "orders/ipovote/ipogrid.h"
#include "orders/ipovote/ipovoteentrustquery.h"
#include "orders/ipovote/ipovoteinstrquery.h"
#include "orders/ipovote/voteentrust.h"
#include "orders/ipovote/voteentrustgrid.h"
#include "orders/ipovote/voteentrustquery.h"
#include "orders/ipovote/voteinstrquery.h"

#include <QBoxLayout>
#include <QCloseEvent>

namespace orders {

namespace {

// Smallest height in pixels that Splitter1Moved leaves to the subscription grid.
constexpr int kGridMinHeight = 250;

// Hides the tab but keeps the page in the control, so the indexes of the other pages do not shift.
// A page that is not in the control gives index -1 and is only hidden itself.
void HidePage(TPageControl* Pages, TTabSheet* Page)
{
    const int at = Pages->indexOf(Page);
    if (at >= 0)
        Pages->setTabVisible(at, false);
    Page->hide();
}

// Installs the layout on w. A widget can hold one layout, so call this once per widget.
QVBoxLayout* Fill(QWidget* w)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

}  // namespace

TfrmIpoVoteMain::TfrmIpoVoteMain(QWidget* owner) : TfrmDockMain(owner)
{
    // The order matters: FormCreate embeds its forms into the pages and panels that setupUi has
    // made.
    InitLayout();
    setupUi();
    FormCreate();
}

TfrmIpoVoteMain::~TfrmIpoVoteMain()
{
    FreeChildren();
}

void TfrmIpoVoteMain::GetLayoutInfo(TLayoutInfo& Info)
{
    // The path is cut to 255 characters.
    Info.LayoutFile = (ProgramDir() + QStringLiteral("/config/ipovotelayout.cfg")).left(255);
    Info.LayoutRes = QStringLiteral("IPOVOTE_LAYOUT");
}

void TfrmIpoVoteMain::setupUi()
{
    setObjectName(QStringLiteral("frmIpoVoteMain"));
    SetCaption(QStringLiteral("申购/投票交易"));
    resize(1000, 620);
    auto* outer = Fill(Client());
    pgcMain = new TPageControl(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    outer->addWidget(pgcMain);
    tsIpo = pgcMain->AddPage(QStringLiteral("申购"), QStringLiteral("tsIpo"));
    tsVote = pgcMain->AddPage(QStringLiteral("投票"), QStringLiteral("tsVote"));

    auto* ipo = Fill(tsIpo);
    Splitter1 = new QSplitter(Qt::Vertical, tsIpo);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    ipo->addWidget(Splitter1);
    pnlquery = new TPanel(Splitter1);
    pnlquery->setObjectName(QStringLiteral("pnlquery"));
    PageControl1 = new TPageControl(pnlquery);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Fill(pnlquery)->addWidget(PageControl1);
    tsIpoInstr = PageControl1->AddPage(QStringLiteral("指令查询"), QStringLiteral("tsIpoInstr"));
    tsIpoEntrust = PageControl1->AddPage(QStringLiteral("委托查询"), QStringLiteral("tsIpoEntrust"));
    Panel1 = new TPanel(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    pnlGrid = new TPanel(Panel1);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    Fill(Panel1)->addWidget(pnlGrid);
    // The order of these two calls fixes index 0 as the query part and index 1 as the grid; the
    // stretch factor, the sizes and Splitter1Moved all rely on it.
    Splitter1->addWidget(pnlquery);
    Splitter1->addWidget(Panel1);
    // Only the upper part has a stretch factor, so extra window height goes to the queries. The
    // start sizes split the height of 620 into 362 and 258, just above the minimum of 250 for the
    // grid.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setCollapsible(1, false);
    Splitter1->setSizes({620 - 258, 258});
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { Splitter1Moved(); });

    auto* vote = Fill(tsVote);
    splVoteV = new QSplitter(Qt::Vertical, tsVote);
    splVoteV->setObjectName(QStringLiteral("splVoteV"));
    vote->addWidget(splVoteV);
    pnlVoteQuery = new TPanel(splVoteV);
    pnlVoteQuery->setObjectName(QStringLiteral("pnlVoteQuery"));
    pgcVoteQuery = new TPageControl(pnlVoteQuery);
    pgcVoteQuery->setObjectName(QStringLiteral("pgcVoteQuery"));
    Fill(pnlVoteQuery)->addWidget(pgcVoteQuery);
    tsVoteInstrQry = pgcVoteQuery->AddPage(QStringLiteral("指令查询"), QStringLiteral("tsVoteInstrQry"));
    tsVoteEntQry = pgcVoteQuery->AddPage(QStringLiteral("委托查询"), QStringLiteral("tsVoteEntQry"));
    pnlVoteBottom = new TPanel(splVoteV);
    pnlVoteBottom->setObjectName(QStringLiteral("pnlVoteBottom"));
    auto* bottom = new QHBoxLayout(pnlVoteBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    pnlVoteInput = new TPanel(pnlVoteBottom);
    pnlVoteInput->setObjectName(QStringLiteral("pnlVoteInput"));
    pnlVoteInput->setFixedWidth(300);
    pnlVoteRigth = new TPanel(pnlVoteBottom);
    pnlVoteRigth->setObjectName(QStringLiteral("pnlVoteRigth"));
    bottom->addWidget(pnlVoteInput);
    // The input panel keeps its 300 pixels and the grid panel takes up the remaining width.
    bottom->addWidget(pnlVoteRigth, 1);
    splVoteV->addWidget(pnlVoteQuery);
    splVoteV->addWidget(pnlVoteBottom);
    splVoteV->setStretchFactor(0, 1);
    splVoteV->setSizes({620 - 270, 270});

    actRefresh = new QAction(this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 works wherever the focus is within the window, but only because the action is also added
    // to the form below.
    actRefresh->setShortcutContext(Qt::WindowShortcut);
    addAction(actRefresh);
    connect(actRefresh, &QAction::triggered, this, [this] { actRefreshExecute(); });
}

// Right '1' opens the subscription tab and right '2' the voting tab; with neither, both are hidden
// and no pane is created. Instruction queries exist only in instruction mode 1. With rights "1"
// and another mode, for example, the subscription tab shows just the entrust query and its grid.
void TfrmIpoVoteMain::FormCreate()
{
    GetMenuRights(QStringLiteral("5515"), rights_);
    instrMode_ = quint8(GetCompanyInstructionMode());
    if (rights_.contains(QLatin1Char('1'))) {
        pgcMain->SetActivePage(tsIpo);
        PageControl1->SetActivePage(tsIpoInstr);
        if (instrMode_ == 1) {
            IpoInstrQuery = new TfrmIpoVoteInstrQuery(this);
            IpoInstrQuery->pnl1->hide();
            IpoInstrQuery->pnltop->hide();
            EmbedForm(this, IpoInstrQuery, tsIpoInstr);
        } else {
            HidePage(PageControl1, tsIpoInstr);
            // The instruction page was made active above, so another page has to take over once it
            // is hidden.
            PageControl1->SetActivePage(tsIpoEntrust);
        }
        IpoEntrustQuery = new TfrmIpoVoteEntrustQuery(this);
        IpoEntrustQuery->pnl1->hide();
        IpoEntrustQuery->pnltop->hide();
        EmbedForm(this, IpoEntrustQuery, tsIpoEntrust);
        // Created after both queries because it takes their pointers; the instruction query is
        // there only in mode 1.
        IpoGrid = new TfrmIpoGrid(this, IpoInstrQuery, IpoEntrustQuery);
        EmbedForm(this, IpoGrid, pnlGrid);
    } else {
        HidePage(pgcMain, tsIpo);
        pgcMain->SetActivePage(tsVote);
    }
    // Without the vote right the vote tab is not offered either.
    if (!rights_.contains(QLatin1Char('2'))) {
        HidePage(pgcMain, tsVote);
        return;
    }
    if (instrMode_ == 1) {
        VoteInstrQuery = CreateVoteInstrQuery(this);
        EmbedForm(this, VoteInstrQuery, tsVoteInstrQry);
    } else {
        HidePage(pgcVoteQuery, tsVoteInstrQry);
        pgcVoteQuery->SetActivePage(tsVoteEntQry);
    }
    VoteEntrustQuery = CreateVoteEntrustQuery(this);
    EmbedForm(this, VoteEntrustQuery, tsVoteEntQry);
    VoteEntrustGrid = CreateVoteEntrustGrid(this);
    EmbedForm(this, VoteEntrustGrid, pnlVoteRigth);
    // Comes last for the same reason: it works with the voting grid and, in mode 1, the voting
    // instruction query.
    VoteEntrust = CreateVoteEntrust(this, VoteEntrustGrid, VoteInstrQuery);
    EmbedForm(this, VoteEntrust, pnlVoteInput);
}

// Tells whether the tab is offered at all, not whether it is the page in front.
bool TfrmIpoVoteMain::PageShown(TPageControl* Pages, TTabSheet* Page)
{
    const int at = Pages->indexOf(Page);
    return at >= 0 && Pages->isTabVisible(at);
}

// Reloads just the query page in front on the active tab; the other query pages keep their data.
void TfrmIpoVoteMain::actRefreshExecute()
{
    if (pgcMain->ActivePage() == tsVote) {
        if (pgcVoteQuery->ActivePage() == tsVoteInstrQry && VoteInstrQuery)
            VoteInstrQuery->Reload();
        else if (pgcVoteQuery->ActivePage() == tsVoteEntQry && VoteEntrustQuery)
            VoteEntrustQuery->Reload();
        return;
    }
    if (pgcMain->ActivePage() != tsIpo)
        return;
    if (PageControl1->ActivePage() == tsIpoInstr && IpoInstrQuery)
        IpoInstrQuery->Reload();
    else if (PageControl1->ActivePage() == tsIpoEntrust && IpoEntrustQuery)
        IpoEntrustQuery->Reload();
}

// Gives the grid back its minimum at the expense of the queries, keeping the total: 500 and 120
// become 370 and 250. When both together are under 250, the upper part gets 0 rather than a
// negative size.
void TfrmIpoVoteMain::Splitter1Moved()
{
    const QList<int> sizes = Splitter1->sizes();
    if (sizes.size() == 2 && sizes[1] < kGridMinHeight)
        Splitter1->setSizes({std::max(0, sizes[0] + sizes[1] - kGridMinHeight), kGridMinHeight});
}

// Panes are deleted by hand because relying on their Qt parents would not guarantee that a holder
// goes before the panes it points to. New panes must be placed in the list by the same rule.
void TfrmIpoVoteMain::FreeChildren()
{
    // The ticket holds the two query panes: it goes first.
    // The entry holds the grid and the instruction query: it goes before them.
    for (QWidget* w : std::initializer_list<QWidget*>{IpoGrid, IpoInstrQuery, IpoEntrustQuery, VoteEntrust, VoteInstrQuery,
                                                      VoteEntrustGrid, VoteEntrustQuery})
        if (w) {
            w->close();
            delete w;
        }
    // Cleared pointers make a second call do nothing, which happens when the destructor follows an
    // accepted close, and they let F5 skip panes that are gone.
    IpoGrid = nullptr;
    IpoInstrQuery = nullptr;
    IpoEntrustQuery = nullptr;
    VoteInstrQuery = nullptr;
    VoteEntrust = nullptr;
    VoteEntrustGrid = nullptr;
    VoteEntrustQuery = nullptr;
}

// The base class decides first. A refused close leaves the panes in use; after an accepted one
// they are gone for good, as only the constructor runs FormCreate.
void TfrmIpoVoteMain::closeEvent(QCloseEvent* e)
{
    TfrmDockMain::closeEvent(e);
    if (e->isAccepted())
        FreeChildren();
}

}  // namespace orders
