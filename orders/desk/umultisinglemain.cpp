/*
 * Hosts one trading desk: a chart on the left, and on the right four query pages above the order
 * ticket. The constructor lays out empty panels; the caller then sets Mode, FixedDealKind and
 * MakeTicket, and BuildPanes fills the panels with forms taken from the shared factory table. The
 * pane pointers may stay null, so refresh, column setup and docking test them first. Showing the
 * window arms a flag, and the next paint of the left splitter's handle applies the stored chart
 * mode and width. FormDestroy runs once, from the destructor, and writes both values back.
 */
#include "orders/desk/umultisinglemain.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/desk/formmaininstrmultisingle.h"
#include "orders/desk/frmmultisingleentrust.h"
#include "orders/desk/multideskpanes.h"
#include "orders/desk/utrademain.h"
#include "orders/services/entrust/uwithdrawpublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/views/formqueryclientdatabase.h"
#include "quotes/trendform/trendform.h"

#include <QAction>
#include <QCursor>
#include <QShowEvent>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace orders {

namespace {

constexpr int kButtonHeight = 35;
const QString kLayoutSection = QStringLiteral("TfrmMultiSingleMain");

QString MainLayoutValue(const QString& key, const QString& fallback)
{
    QString value;
    ReadMainLayoutValue(kLayoutSection, key, fallback, value);
    return value;
}

// Gives an empty string when the store is absent or the read throws KwError. Callers therefore
// treat "no setting" and "could not read" alike: BuildPanes fails to parse the text and keeps the
// kind it had.
QString OperatorSetting(const QString& section, const QString& key)
{
    QString value;
    try {
        TMemStoreRef<IOperconfigure> params("Operconfigure");
        if (params.get())
            params->ReadValue(section, key, QString(), value);
    } catch (const KwError&) {
        value.clear();
    }
    return value;
}

// Clears the caller's pointer before closing the form, so code that runs during close() or the
// deletion finds null and not a dying pane. Only the form is deleted here, not the pane object
// itself.
void FreeForm(TDeskPane*& pane)
{
    if (!pane)
        return;
    QWidget* form = pane->Form();
    pane = nullptr;
    if (form) {
        form->close();
        delete form;
    }
}

void ShowHintAtMouse()
{
    // Showing an empty text makes Qt hide the tooltip that is currently up.
    QToolTip::showText(QCursor::pos(), QString());
}

}  // namespace

TMultiDeskFactories& MultiDeskFactories()
{
    // A function-local static is built on first use, so static initialisers elsewhere can register
    // their factories in whatever order they run. BuildPanes tests each slot it uses, because a
    // slot may still be empty.
    static TMultiDeskFactories factories;
    return factories;
}

TfrmMultiSingleMain::TfrmMultiSingleMain(QWidget* owner) : TfrmDockMain(owner)
{
    // CanRefreshNow calls this without testing it, so whoever replaces the clock must supply a
    // callable one.
    NowMs = SteadyNowMs;
    InitLayout();
    setupUi();
    // FormCreate
    hqMode_ = MainLayoutValue(QStringLiteral("FHqMode"), QStringLiteral("1"));
    hqWidth_ = MainLayoutValue(QStringLiteral("FHqWidth"), QStringLiteral("600"));
    bool ok = false;
    const int w = hqWidth_.trimmed().toInt(&ok);
    // A first guess at the width, made before the window has its final size. splLeftPaint applies
    // the stored text again after the window is shown.
    SetHqWidth(ok ? w : 600);
}

TfrmMultiSingleMain::~TfrmMultiSingleMain()
{
    // Must run here, while the child widgets still exist: FormDestroy reads the width of pnlHq,
    // and the base destructors delete the children afterwards.
    FormDestroy();
}

void TfrmMultiSingleMain::GetLayoutInfo(TLayoutInfo& Info)
{
    Info.LayoutFile = ProgramDir() + QStringLiteral("/config/multilayout.cfg");
    Info.LayoutRes = QStringLiteral("MULTI_LAYOUT");
}

void TfrmMultiSingleMain::setupUi()
{
    setObjectName(QStringLiteral("frmMultiSingleMain"));
    SetCaption(QStringLiteral("多账户交易"));
    resize(989, 497);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pnlMain = new TPanel(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    outer->addWidget(pnlMain);
    auto* mainLayout = new QHBoxLayout(pnlMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    splLeft = new QSplitter(Qt::Horizontal, pnlMain);
    splLeft->setObjectName(QStringLiteral("splLeft"));
    splLeft->setHandleWidth(5);
    mainLayout->addWidget(splLeft);
    pnlHq = new TPanel(splLeft);
    pnlHq->setObjectName(QStringLiteral("pnlHq"));
    pnlHq->resize(333, pnlHq->height());
    pnlRight = new TPanel(splLeft);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    splLeft->addWidget(pnlHq);
    splLeft->addWidget(pnlRight);
    // The chart side may be dragged down to nothing, which splLeftMoved turns into a real close.
    // The right side cannot collapse.
    splLeft->setCollapsible(0, true);
    splLeft->setCollapsible(1, false);
    splLeft->setStretchFactor(1, 1);
    // Handle 1 is the one between the two panels; Qt keeps handle 0 hidden. It exists only once
    // both panels are in the splitter.
    splLeft->handle(1)->setStyleSheet(QStringLiteral("background: #C0DCC0"));  // clMoneyGreen
    // The buttons belong to pnlMain but to no layout, so they float above the splitter and have to
    // be moved by PlaceButtons whenever the handle moves.
    const auto flatButton = [this](const char* name, Qt::ArrowType arrow) {
        auto* b = new QToolButton(pnlMain);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setArrowType(arrow);
        b->resize(9, kButtonHeight);
        b->hide();
        return b;
    };
    btnexpand = flatButton("btnexpand", Qt::RightArrow);
    btnclose = flatButton("btnclose", Qt::LeftArrow);

    auto* rightLayout = new QVBoxLayout(pnlRight);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Vertical, pnlRight);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(5);
    rightLayout->addWidget(Splitter1);
    pnlQuery = new TPanel(Splitter1);
    pnlQuery->setObjectName(QStringLiteral("pnlQuery"));
    auto* queryLayout = new QVBoxLayout(pnlQuery);
    queryLayout->setContentsMargins(0, 0, 0, 0);
    pgQuery = new TPageControl(pnlQuery);
    pgQuery->setObjectName(QStringLiteral("pgQuery"));
    tsInstr = pgQuery->AddPage(QStringLiteral("指令查询"), QStringLiteral("tsInstr"));
    tsUnitStock = pgQuery->AddPage(QStringLiteral("持仓查询"), QStringLiteral("tsUnitStock"));
    tsEntrust = pgQuery->AddPage(QStringLiteral("委托查询"), QStringLiteral("tsEntrust"));
    tsRealDeal = pgQuery->AddPage(QStringLiteral("成交查询"), QStringLiteral("tsRealDeal"));
    queryLayout->addWidget(pgQuery);
    pnlRightBottom = new TPanel(Splitter1);
    pnlRightBottom->setObjectName(QStringLiteral("pnlRightBottom"));
    Splitter1->addWidget(pnlQuery);
    Splitter1->addWidget(pnlRightBottom);
    Splitter1->setStretchFactor(0, 1);
    Panel1 = new TPanel(pnlQuery);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->resize(18, 18);
    btnset = new QToolButton(Panel1);
    btnset->setObjectName(QStringLiteral("btnset"));
    btnset->setToolTip(QStringLiteral("布局设置"));
    btnset->setAutoRaise(true);
    btnset->setGeometry(0, 0, 18, 18);

    // The shortcut works only while the focus is in this window or one of its children, and only
    // because the action is also added to the window.
    const auto action = [this](const char* name, const QKeySequence& key) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    actRefresh = action("actRefresh", QKeySequence(Qt::Key_F5));
    F6 = action("F6", QKeySequence(Qt::Key_F6));
    connect(actRefresh, &QAction::triggered, this, &TfrmMultiSingleMain::actRefreshExecute);
    connect(F6, &QAction::triggered, this, &TfrmMultiSingleMain::F6Execute);
    connect(splLeft, &QSplitter::splitterMoved, this, &TfrmMultiSingleMain::splLeftMoved);
    // The two filters drive splLeftPaint and pnlRightBottomResize through eventFilter, without
    // subclassing the handle or the panel.
    splLeft->handle(1)->installEventFilter(this);
    pnlRightBottom->installEventFilter(this);
    connect(pgQuery, &QTabWidget::currentChanged, this, [] { ShowHintAtMouse(); });
    connect(btnclose, &QToolButton::clicked, this, &TfrmMultiSingleMain::btncloseClick);
    connect(btnexpand, &QToolButton::clicked, this, &TfrmMultiSingleMain::btnexpandClick);
    connect(btnset, &QToolButton::clicked, this, [this] {
        // Qt does not support exceptions that leave a slot, so they end here as a message box.
        try {
            btnsetClick();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
}

// Call it once, after Mode, FixedDealKind and MakeTicket are set. The order matters: the entrust
// pane is given the instruction pane, and the ticket is given the chart and the entrust,
// instruction and position panes, so it comes after them all.
void TfrmMultiSingleMain::BuildPanes()
{
    const TMultiDeskFactories& f = MultiDeskFactories();
    // The position pane and its market limit.
    if (f.CreateUnitStockQueryPane) {
        positionPane_ = f.CreateUnitStockQueryPane(this);
        if (positionPane_)
            positionPane_->SetMarketLimit(QStringLiteral("1"));
    }
    // "bcShowModel" 1..6 are the deal pane's kinds 0..5.
    bool ok = false;
    // A setting of "3" gives kind 2. Empty text, "0" or "7" leaves DealKind as the caller set it.
    const int model = OperatorSetting(QStringLiteral("MultiSinInsEntr_Entr"), QStringLiteral("bcShowModel")).toInt(&ok);
    if (ok && model >= 1 && model <= 6)
        DealKind = quint8(model - 1);
    // Comes after the parameter so that a fixed kind of 0 or more wins over it.
    if (FixedDealKind >= 0)
        DealKind = quint8(FixedDealKind);
    if (f.CreateRealDealPaneMulti)
        dealPane_ = f.CreateRealDealPaneMulti(this, DealKind);
    // The instruction pane only where instructions are entrusted.
    if (GetCompanyInstructionMode() == 1 && Mode == 1) {
        instrPane_ = CreateInstrQueryPane(this);
    } else {
        // The null pane is still handed to the entrust pane and the ticket. With its tab hidden,
        // TabShown returns false, FormShow opens the position page and NextPage steps over the
        // instruction page.
        instrPane_ = nullptr;
        pgQuery->setTabVisible(pgQuery->indexOf(tsInstr), false);
        tsInstr->hide();
    }
    // The entrust pane, the chart and the ticket.
    if (f.CreateEntrustPaneMulti)
        entrustPane_ = f.CreateEntrustPaneMulti(this, instrPane_);
    trendForm_ = trendform::GetTrendForm(this);
    ticket_ = MakeTicket ? MakeTicket(this, trendForm_, entrustPane_, instrPane_, positionPane_)
                         : CreateMultiSingleEntrust(this, trendForm_, entrustPane_, 0, instrPane_, positionPane_);
    // Mode was set before the ticket existed, so it is passed on again now that there is a ticket
    // to receive it.
    SetTradeMode(Mode);
    // The panes docked, the chart and the ticket placed.
    pnlRight->resize(600, pnlRight->height());
    const auto dock = [this](TDeskPane* pane, QWidget* parent) {
        if (pane && pane->Form())
            EmbedForm(this, pane->Form(), parent);
    };
    dock(positionPane_, tsUnitStock);
    dock(entrustPane_, tsEntrust);
    dock(dealPane_, tsRealDeal);
    dock(instrPane_, tsInstr);
    if (trendForm_)
        EmbedForm(this, trendForm_, pnlHq);
    // The ticket gets 380 pixels and the pages the rest, but at least 100: a height of 497 gives
    // 117 and 380.
    Splitter1->setSizes({std::max(100, height() - 380), 380});
    if (ticket_) {
        EmbedForm(this, ticket_->Form(), pnlRightBottom);
        // The deal pane is not among the arguments of the ticket makers, so it is handed over
        // separately.
        ticket_->SetRealDealPane(dealPane_);
    }
}

void TfrmMultiSingleMain::SetTradeMode(int TradeMode)
{
    Mode = quint8(TradeMode);
    if (ticket_)
        ticket_->SetTradeMode(TradeMode);
}

bool TfrmMultiSingleMain::TabShown(TTabSheet* Sheet) const
{
    // A null sheet, or one that is no longer in pgQuery, gives index -1 and counts as not shown.
    const int index = Sheet ? pgQuery->indexOf(Sheet) : -1;
    return index >= 0 && pgQuery->isTabVisible(index);
}

void TfrmMultiSingleMain::showEvent(QShowEvent* e)
{
    TfrmDockMain::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Skipping them keeps the user's page and chart width.
    if (!e->spontaneous())
        FormShow();
}

void TfrmMultiSingleMain::FormShow()
{
    if (TabShown(tsInstr)) {
        pgQuery->SetActivePage(tsInstr);
        tsInstr->show();
        tsInstr->raise();
    } else if (tsUnitStock) {
        pgQuery->SetActivePage(tsUnitStock);
        tsUnitStock->show();
    }
    PlaceButtons();
    // Armed on each show by the program; the handle's next paint applies the stored chart settings
    // and clears it.
    firstPaint_ = true;
}

void TfrmMultiSingleMain::SetHqWidth(int width)
{
    const QList<int> sizes = splLeft->sizes();
    // Keeps the current total and gives the right side what is left: sizes 300 and 680 with width
    // 600 become 600 and 380. The floor of width + 1 leaves the right side at least one pixel,
    // also before the first layout, when both sizes can be 0.
    const int total = std::max(sizes.value(0) + sizes.value(1), width + 1);
    splLeft->setSizes({width, total - width});
    pnlHq->resize(width, pnlHq->height());
}

void TfrmMultiSingleMain::PlaceButtons()
{
    const int top = (splLeft->height() - kButtonHeight) / 2;
    // The handle's x is relative to the splitter, so the splitter's own x is added to reach
    // pnlMain's coordinates. Both buttons share this spot; one at most is visible.
    const int left = splLeft->handle(1)->geometry().x() + splLeft->x();
    for (QToolButton* b : {btnclose, btnexpand}) {
        b->move(left, top);
        b->raise();
    }
}

void TfrmMultiSingleMain::splLeftPaint()
{
    if (firstPaint_) {
        // Cleared before the work, since the calls below move the handle and cause further paints
        // that come back here.
        firstPaint_ = false;
        btnexpandClick();
        if (trendForm_) {
            bool ok = false;
            const int mode = hqMode_.trimmed().toInt(&ok);
            trendForm_->SetShowMode(ok ? mode : 1);
        }
        bool ok = false;
        const int w = hqWidth_.trimmed().toInt(&ok);
        // Overrides the width btnexpandClick has just set. A stored "600" gives 600; unreadable
        // text in a window 989 wide gives 389.
        SetHqWidth(ok ? w : width() - 600);
        PlaceButtons();
    }
    firstPaint_ = false;
}

void TfrmMultiSingleMain::btnexpandClick()
{
    pnlHq->show();
    // Leaves 600 pixels for the right side: a window 989 wide gives the chart 389, and one of 600
    // or less gives it 0.
    SetHqWidth(std::max(0, width() - 600));
    PlaceButtons();
    btnclose->show();
    btnexpand->hide();
    for (QToolButton* b : {btnclose, btnexpand})
        b->resize(9, kButtonHeight);
    splLeft->setHandleWidth(7);
}

// Hides the chart panel instead of giving it zero width, so that splLeftMoved can tell a closed
// chart from a narrow one. The handle and buttons grow a little while it is closed.
void TfrmMultiSingleMain::btncloseClick()
{
    pnlHq->hide();
    PlaceButtons();
    btnclose->hide();
    btnexpand->show();
    for (QToolButton* b : {btnclose, btnexpand})
        b->resize(12, kButtonHeight);
    splLeft->setHandleWidth(10);
}

void TfrmMultiSingleMain::splLeftMoved()
{
    // Dragging the chart below 5 pixels counts as closing it. The hidden test keeps an already
    // closed chart from being closed again.
    if (!pnlHq->isHidden() && pnlHq->width() < 5)
        btncloseClick();
    PlaceButtons();
}

void TfrmMultiSingleMain::pnlRightBottomResize()
{
    // Holds the ticket area at 240 pixels: sizes 300 and 200 become 260 and 240. The change raises
    // another resize event, and at 240 this test stops the cycle.
    if (pnlRightBottom->height() < 240) {
        const QList<int> sizes = Splitter1->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        Splitter1->setSizes({std::max(0, total - 240), 240});
    }
}

bool TfrmMultiSingleMain::eventFilter(QObject* watched, QEvent* e)
{
    // The work is done before the handle or panel sees the event, and the base class's answer is
    // returned, so the event is not swallowed here.
    if (e->type() == QEvent::Paint && watched == splLeft->handle(1))
        splLeftPaint();
    else if (e->type() == QEvent::Resize && watched == pnlRightBottom)
        pnlRightBottomResize();
    return TfrmDockMain::eventFilter(watched, e);
}

void TfrmMultiSingleMain::resizeEvent(QResizeEvent* e)
{
    TfrmDockMain::resizeEvent(e);
    Panel1->move(pnlQuery->width() - 20, 2);
    Panel1->raise();
    PlaceButtons();
}

bool TfrmMultiSingleMain::CanRefreshNow()
{
    const qint64 now = NowMs();
    // After a refresh at 10000, a press at 11200 is refused and one at 11201 passes. A refused
    // press leaves lastRefresh_ alone, so repeated presses do not lengthen the wait.
    if (now - lastRefresh_ <= kRefreshIntervalMs)
        return false;
    lastRefresh_ = now;
    return true;
}

void TfrmMultiSingleMain::RefreshPage(TTabSheet* page)
{
    const std::pair<TTabSheet*, TDeskPane*> panes[] = {
        {tsInstr, instrPane_}, {tsUnitStock, positionPane_}, {tsEntrust, entrustPane_}, {tsRealDeal, dealPane_}};
    for (const auto& [sheet, pane] : panes)
        if (page && page == sheet && pane)
            pane->RefreshData();
}

void TfrmMultiSingleMain::actRefreshExecute()
{
    if (CanRefreshNow())
        RefreshPage(pgQuery->ActivePage());
}

// Neither asks CanRefreshNow nor moves lastRefresh_, so the window's own F5 interval is unaffected
// by it.
void TfrmMultiSingleMain::RefreshActivePage()
{
    RefreshPage(pgQuery->ActivePage());
}

void TfrmMultiSingleMain::F6Execute()
{
    const int count = pgQuery->count();
    // Wraps by plain index, from page 3 of 4 back to 0, and does not ask whether a tab is visible;
    // NextPage does.
    if (count > 0)
        pgQuery->setCurrentIndex((pgQuery->currentIndex() + 1) % count);
}

void TfrmMultiSingleMain::NextPage()
{
    const int count = pgQuery->count();
    const int current = pgQuery->currentIndex();
    // With page 3 current and page 0 hidden, step 1 lands on 0 and is passed over, and step 2
    // selects 1. The last step is the current page itself, so a single visible tab stays selected.
    // With no pages the loop, and so the modulo, never runs.
    for (int step = 1; step <= count; ++step) {
        const int i = (current + step) % count;
        if (pgQuery->isTabVisible(i)) {
            pgQuery->setCurrentIndex(i);
            return;
        }
    }
}

// Returns 0 both when the user declines and when the withdrawal succeeds; another value is the
// code of the failed call, whose text has already been shown.
int TfrmMultiSingleMain::WithdrawAll()
{
    // The desk's own orders go out with launch flag "3": those are what it takes back.
    if (!ConfirmWithdrawAll())
        return 0;
    QString failText;
    const int rc = WithdrawOperatorEntrusts(QStringLiteral("3"), failText);
    if (rc != 0)
        ShowMessageBox(failText, QStringLiteral("提示"));
    else
        ShowWithdrawResults();
    return rc;
}

void TfrmMultiSingleMain::LockFocusedField()
{
    if (ticket_)
        ticket_->ToggleActiveLock();
}

void TfrmMultiSingleMain::UnlockAllFields()
{
    if (ticket_)
        ticket_->UnlockAllInputs();
}

void TfrmMultiSingleMain::btnsetClick()
{
    ShowHintAtMouse();
    TTabSheet* page = pgQuery->ActivePage();
    const std::pair<TTabSheet*, TDeskPane*> panes[] = {
        {tsInstr, instrPane_}, {tsUnitStock, positionPane_}, {tsEntrust, entrustPane_}, {tsRealDeal, dealPane_}};
    for (const auto& [sheet, pane] : panes)
        if (page && page == sheet && pane && pane->Grid())
            ShowColumnChooser(pane->Grid(), false, true);
}

bool TfrmMultiSingleMain::event(QEvent* e)
{
    if (e->type() == WindowMessageType(deskmsg::ShowSecurityQuote)) {
        if (ticket_)
            ticket_->ShowSecurityQuote();
        // Handled even without a ticket, so the message does not go on to the base class.
        return true;
    }
    return TfrmDockMain::event(e);
}

void TfrmMultiSingleMain::FormDestroy()
{
    if (destroyed_)
        return;
    // Set first, so a second call does nothing. The ticket goes before the panes and the chart
    // because it was given pointers to them.
    destroyed_ = true;
    if (ticket_) {
        QWidget* form = ticket_->Form();
        ticket_ = nullptr;
        delete form;
    }
    // FreeForm takes a reference to a TDeskPane pointer, which the member of the derived pane type
    // cannot bind to, hence the local copy.
    TDeskPane* position = positionPane_;
    positionPane_ = nullptr;
    FreeForm(position);
    FreeForm(dealPane_);
    FreeForm(entrustPane_);
    FreeForm(instrPane_);
    // A window the menu opener made without panes has no trend form to save or release.
    if (trendForm_) {
        // Mode and width are read while the chart still exists; after the release there is nothing
        // left to ask.
        hqMode_ = QString::number(trendForm_->ShowMode());
        hqWidth_ = QString::number(pnlHq->width());
        WriteMainLayoutValue(kLayoutSection, QStringLiteral("FHqMode"), hqMode_);
        WriteMainLayoutValue(kLayoutSection, QStringLiteral("FHqWidth"), hqWidth_);
        trendform::TFrmTrendForm* trend = trendForm_;
        trendForm_ = nullptr;
        trendform::ReleaseTrendForm(trend, pnlHq);
    }
}

}  // namespace orders
