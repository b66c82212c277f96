/*
 * Builds and runs the trading desk window: a quote chart on the left, and on the right the query
 * pages and the order entry pages in one splitter. The constructor lays out the empty frame;
 * BuildPanes then makes the panes and tickets through the factory table, according to Mode, MenuNo
 * and the operator's rights, and docks them in their pages. Panes are made before the tickets that
 * receive pointers to them. After that, show, paint, focus and page events drive the desk, sharing
 * ticketPage_, PageSwitching, showCount_ and firstPaint_. Withdrawing all entrusts runs a service
 * call and reports back through a desk message.
 */
#include "orders/desk/utrademain.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/bcwincontrol.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/uwithdrawpublic.h"
#include "orders/services/views/formunitstockviewroot.h"
#include "quotes/trendform/trendform.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders {

// One table shared by its callers, created on the first call and returned by reference so that its
// entries can be filled in from outside. The entries have to be set before BuildPanes reads them.
TTradeDeskFactories& TradeDeskFactories()
{
    static TTradeDeskFactories factories;
    return factories;
}

namespace {

constexpr int kButtonHeight = 35;
const QString kLayoutSection = QStringLiteral("TfrmTradeMain");

template <typename F, typename... A>
auto Make(const F& factory, A... args) -> decltype(factory(args...))
{
    // An unset factory gives a null pointer of the type the factory would return, so BuildPanes
    // goes on without that pane and tests the pointer later.
    return factory ? factory(args...) : nullptr;
}

// The operator's setting of a ticket section through the configuration store.
QString OperatorSetting(const QString& section, const QString& key)
{
    // A KwError from the store gives an empty text, just as an unavailable store does. Callers
    // then get false from TextToBool or their own default from IntOr.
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

bool TextToBool(const QString& text)
{
    // Case and outer spaces do not matter: " True " and "-1" count as true, while "yes" and an
    // empty text count as false.
    const QString t = text.trimmed().toLower();
    return t == u"1" || t == u"true" || t == u"-1";
}

int IntOr(const QString& text, int fallback)
{
    // Text that is not a whole number gives the fallback, the empty text included: with fallback
    // 1, "3" gives 3 and "abc" gives 1.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

QString MainLayoutValue(const QString& key, const QString& fallback)
{
    QString value;
    ReadMainLayoutValue(kLayoutSection, key, fallback, value);
    return value;
}

void FreeForm(QWidget* form)
{
    if (!form)
        return;
    // Closing comes first so that the form's close handling runs while the object is still whole.
    form->close();
    delete form;
}

}  // namespace

TfrmTradeMain::TfrmTradeMain(QWidget* owner) : TfrmDockMain(owner)
{
    // Only the empty frame is built here. BuildPanes reads Mode and MenuNo, so it has to be called
    // later, once these are set.
    InitLayout();
    setupUi();
}

TfrmTradeMain::~TfrmTradeMain()
{
    // The children go after this body: their focus moves are no longer the desk's to note.
    QObject::disconnect(focusWatch_);
    // This body runs before Qt deletes the remaining child widgets, so FormDestroy can still read
    // the width of pnlHq and free the docked forms.
    FormDestroy();
}

void TfrmTradeMain::GetLayoutInfo(TLayoutInfo& Info)
{
    Info.LayoutFile = ProgramDir() + QStringLiteral("/config/singlelayout.cfg");
    Info.LayoutRes = QStringLiteral("SINGLE_LAYOUT");
}

void TfrmTradeMain::setupUi()
{
    setObjectName(QStringLiteral("frmTradeMain"));
    SetCaption(QStringLiteral("证券交易"));
    resize(854, 570);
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
    splLeft->setOpaqueResize(true);
    mainLayout->addWidget(splLeft);
    pnlHq = new TPanel(splLeft);
    pnlHq->setObjectName(QStringLiteral("pnlHq"));
    pnlRight = new TPanel(splLeft);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    splLeft->addWidget(pnlHq);
    splLeft->addWidget(pnlRight);
    splLeft->setCollapsible(0, false);
    splLeft->setCollapsible(1, false);
    splLeft->setStretchFactor(1, 1);
    // QSplitter creates a handle with each widget it receives, so handle(1) can be used only after
    // both panels have been added.
    splLeft->handle(1)->setStyleSheet(QStringLiteral("background: #C0DCC0"));  // clMoneyGreen

    // The buttons are children of pnlMain but not part of its layout. Nothing moves them by
    // itself, so PlaceSplitterButtons has to run whenever the splitter or the window changes.
    const auto flatButton = [this](const char* name) {
        auto* b = new QToolButton(pnlMain);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->resize(5, kButtonHeight);
        b->hide();
        return b;
    };
    btnclose = flatButton("btnclose");
    btnclose->setArrowType(Qt::LeftArrow);
    btnexpand = flatButton("btnexpand");
    btnexpand->setArrowType(Qt::RightArrow);
    btnexpand->resize(6, kButtonHeight);

    auto* rightLayout = new QVBoxLayout(pnlRight);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    splQryEnt = new QSplitter(Qt::Vertical, pnlRight);
    splQryEnt->setObjectName(QStringLiteral("splQryEnt"));
    splQryEnt->setHandleWidth(2);
    rightLayout->addWidget(splQryEnt);
    pgMain = new TPageControl(splQryEnt);
    pgMain->setObjectName(QStringLiteral("pgMain"));
    tsInstr = pgMain->AddPage(QStringLiteral("指令查询"), QStringLiteral("tsInstr"));
    tsUnitStock = pgMain->AddPage(QStringLiteral("持仓查询"), QStringLiteral("tsUnitStock"));
    tsEntrust = pgMain->AddPage(QStringLiteral("委托查询"), QStringLiteral("tsEntrust"));
    tsRealDeal = pgMain->AddPage(QStringLiteral("成交查询"), QStringLiteral("tsRealDeal"));
    tsAdventShow = pgMain->AddPage(QStringLiteral("埋单查询"), QStringLiteral("tsAdventShow"));
    pgEntrust = new TPageControl(splQryEnt);
    pgEntrust->setObjectName(QStringLiteral("pgEntrust"));
    pgEntrust->setFocusPolicy(Qt::NoFocus);
    tsSingle = pgEntrust->AddPage(QStringLiteral("普通委托"), QStringLiteral("tsSingle"));
    tsBatch = pgEntrust->AddPage(QStringLiteral("批量委托"), QStringLiteral("tsBatch"));
    tsAdvent = pgEntrust->AddPage(QStringLiteral("埋单委托"), QStringLiteral("tsAdvent"));
    splQryEnt->addWidget(pgMain);
    splQryEnt->addWidget(pgEntrust);
    splQryEnt->setCollapsible(0, false);
    splQryEnt->setStretchFactor(0, 1);
    // Stays hidden until AdjustTicketHeights shows it, which it does for an advent entry or a lone
    // ticket placed below the lists.
    splQryEnt->handle(1)->hide();
    splQryEnt->setSizes({360, 210});

    Panel1 = new TPanel(pnlRight);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->resize(18, 18);
    btnset = new QToolButton(Panel1);
    btnset->setObjectName(QStringLiteral("btnset"));
    btnset->setToolTip(QStringLiteral("布局设置"));
    btnset->setAutoRaise(true);
    btnset->setGeometry(0, 0, 18, 18);

    pnlNo = new QLabel(QStringLiteral("你无法进行相关的操作 :("), Client());
    pnlNo->setObjectName(QStringLiteral("pnlNo"));
    pnlNo->setAlignment(Qt::AlignCenter);
    QFont noFont(QStringLiteral("黑体"));
    noFont.setPixelSize(13);
    pnlNo->setFont(noFont);
    pnlNo->setAutoFillBackground(true);
    pnlNo->hide();

    // The shortcut context limits a key to times when the focus is inside this desk, so two open
    // desks do not compete for F5. An action with an empty key gets no shortcut; keyPressEvent
    // triggers those.
    const auto action = [this](const char* name, const QKeySequence& key) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        addAction(a);
        return a;
    };
    actRefresh = action("actRefresh", QKeySequence(Qt::Key_F5));
    F6 = action("F6", QKeySequence(Qt::Key_F6));
    actWithdrawAll = action("actWithdrawAll", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    actCtrlAltU = action("actCtrlAltU", QKeySequence());
    actCtrlAltL = action("actCtrlAltL", QKeySequence());
    connect(actRefresh, &QAction::triggered, this, [this] { RefreshActivePage(actRefresh); });
    connect(F6, &QAction::triggered, this, &TfrmTradeMain::NextPage);
    connect(actWithdrawAll, &QAction::triggered, this, [this] {
        // Caught inside the slot because Qt does not support exceptions that leave a slot through
        // its event loop.
        try {
            WithdrawAll();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
    connect(actCtrlAltU, &QAction::triggered, this, &TfrmTradeMain::UnlockAllFields);
    connect(actCtrlAltL, &QAction::triggered, this, &TfrmTradeMain::LockFocusedField);

    connect(splLeft, &QSplitter::splitterMoved, this, &TfrmTradeMain::splLeftMoved);
    connect(splQryEnt, &QSplitter::splitterMoved, this, &TfrmTradeMain::splLeftMoved);
    // Paint events of the two handles and size changes of the two page controls reach the desk
    // through eventFilter. Without the handles' paint events, splLeftPaint would not restore the
    // quote panel.
    splLeft->handle(1)->installEventFilter(this);
    splQryEnt->handle(1)->installEventFilter(this);
    pgMain->installEventFilter(this);
    pgEntrust->installEventFilter(this);
    connect(btnclose, &QToolButton::clicked, this, &TfrmTradeMain::btncloseClick);
    connect(btnexpand, &QToolButton::clicked, this, &TfrmTradeMain::btnexpandClick);
    connect(btnset, &QToolButton::clicked, this, [this] {
        try {
            btnsetClick();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
    // The signal comes after the page has changed, so both steps run one after the other.
    // ticketPage_ still names the page that was left until pgEntrustChange updates it.
    connect(pgEntrust, &QTabWidget::currentChanged, this, [this] {
        pgEntrustChanging();
        pgEntrustChange();
    });
    // focusChanged reports focus moves in the whole application, so SetFocusedControl has to sort
    // out widgets that do not belong to this desk's tickets.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget*, QWidget* now) { SetFocusedControl(now); });
}

// ---- building -----------------------------------------------------------------------------

void TfrmTradeMain::BuildPanes()
{
    const TTradeDeskFactories& f = TradeDeskFactories();
    // The ordinary desk when no menu row is named; the advent pages wait for the rights.
    if (MenuNo == 0)
        MenuNo = 5509;
    SetTabShown(pgMain, tsAdventShow, false);
    SetTabShown(pgEntrust, tsAdvent, false);
    // The position list only when the operator keeps it shown.
    const QString section = Mode == 1 ? QStringLiteral("InstrEntrust_Entrust") : QStringLiteral("SingleEntrust_Entrust");
    const bool showPositions = TextToBool(OperatorSetting(section, QStringLiteral("chkDisUnitStock")));
    // The chart, the positions and the deal pane.
    trendForm_ = trendform::GetTrendForm(this);
    // Left null when the operator hides the list; the tickets made below are then given a null
    // view, and SetUnitStockPageVisible can create one later.
    if (showPositions)
        positionView_ = CreateUnitStockView(this);
    dealPane_ = Make(f.CreateRealDealPaneSingle, this, Mode);
    // The instruction pane only where instructions are entrusted; the entrust pane beside it.
    instrMode_ = GetCompanyInstructionMode();
    instrPane_ = nullptr;
    // Needs both an instruction company mode of 1 and a desk in Mode 1. The pane has to exist
    // before the entrust pane, which receives it as an argument.
    if (instrMode_ == 1 && Mode == 1 && tsInstr)
        instrPane_ = Make(f.CreateInstrQueryPaneOnSheet, static_cast<QWidget*>(tsInstr.data()));
    entrustPane_ = Make(f.CreateEntrustPaneSingle, this, instrPane_);
    // The advent pages by the menu's rights.
    GetMenuRights(Mode == 2 ? QStringLiteral("5509") : QStringLiteral("5508"), rights_);
    // Rights are a text of digits, and a right is held when its digit occurs anywhere in it.
    const auto holds = [this](QChar digit) { return rights_.contains(digit); };
    const bool advent = (Mode == 2 && MenuNo == 5509 && holds(QLatin1Char('6'))) ||
                        (Mode == 1 && instrMode_ == 1 && holds(QLatin1Char('4')));
    if (advent) {
        SetTabShown(pgMain, tsAdventShow, true);
        SetTabShown(pgEntrust, tsAdvent, true);
        adventList_ = Make(f.CreateAdventShowPane, this);
        if (adventList_ && Mode == 1)
            adventList_->SetInstructionOrders(true);
        adventEntry_ = Make(f.CreateAdventEntrustForm, this, trendForm_, entrustPane_, Mode, adventList_, instrPane_);
        if (entrustPane_)
            entrustPane_->SetShowAdventColumns(true);
    }
    // The single and batch tickets the menu row and its rights allow.
    const auto single = [&] {
        singleTicket_ = Make(f.CreateSingleEntrustForm, this, trendForm_, entrustPane_, Mode, instrPane_, positionView_);
    };
    const auto batch = [&] {
        batchTicket_ = Make(f.NewBatchEntrustForm, this, trendForm_, entrustPane_, Mode, instrPane_, positionView_);
    };
    if (Mode == 2 && MenuNo == 5509) {
        // With Mode 2, menu 5509 and rights "14", both tickets are made, the advent pages stay
        // hidden for want of digit 6, and entrusts cannot be modified for want of digit 5.
        if (holds(QLatin1Char('1'))) {
            single();
        } else {
            // RemovePage deletes the sheet and nulls its pointer, so later code must test tsSingle
            // before using it, as the docking and page selection below do.
            RemovePage(pgEntrust, tsSingle);
            if (tsBatch)
                pgEntrust->SetActivePage(tsBatch);
        }
        if (holds(QLatin1Char('4')))
            batch();
        else
            RemovePage(pgEntrust, tsBatch);
    } else if (Mode == 2 && MenuNo == 1801) {
        RemovePage(pgEntrust, tsBatch);
        single();
    } else if (Mode == 2 && MenuNo == 1802) {
        RemovePage(pgEntrust, tsSingle);
        if (tsBatch)
            pgEntrust->SetActivePage(tsBatch);
        batch();
    } else if (Mode == 1) {
        single();
        SetTabShown(pgEntrust, tsBatch, false);
        RemovePage(pgEntrust, tsBatch);
    }
    // The tickets report their deals to the deal pane.
    for (TDeskTicket* t : {singleTicket_, batchTicket_})
        if (t)
            t->SetRealDealPane(dealPane_);
    // The quote panel's kept mode and width.
    hqMode_ = MainLayoutValue(QStringLiteral("FHqMode"), QStringLiteral("1"));
    hqWidth_ = MainLayoutValue(QStringLiteral("FHqWidth"), QStringLiteral("600"));
    // The kept width is text; if it is not a number, 600 is used.
    ApplyHqWidth(hqWidth_, 600);
    // The panes docked in their pages.
    const auto dock = [this](QWidget* form, QWidget* parent) {
        // Passes over a pane that was not created and a page that RemovePage has deleted, so the
        // calls below need no conditions of their own.
        if (form && parent)
            EmbedForm(this, form, parent);
    };
    dock(instrPane_ ? instrPane_->Form() : nullptr, tsInstr);
    dock(positionView_, tsUnitStock);
    dock(entrustPane_ ? entrustPane_->Form() : nullptr, tsEntrust);
    dock(dealPane_ ? dealPane_->Form() : nullptr, tsRealDeal);
    dock(trendForm_, pnlHq);
    dock(singleTicket_ ? singleTicket_->Form() : nullptr, tsSingle);
    dock(batchTicket_ ? batchTicket_->Form() : nullptr, tsBatch);
    dock(adventEntry_ ? adventEntry_->Form() : nullptr, tsAdvent);
    dock(adventList_ ? adventList_->Form() : nullptr, tsAdventShow);
    // The instruction page first where there is one; no position page without positions.
    if (instrPane_) {
        pgMain->SetActivePage(tsInstr);
    } else {
        RemovePage(pgMain, tsInstr);
        pgMain->SetActivePage(tsUnitStock);
    }
    if (!positionView_) {
        // Read before the page is hidden, because Qt moves to another tab when the current one
        // disappears. Without instructions and positions, the lines above activate tsUnitStock and
        // this step moves on to tsEntrust.
        const bool wasActive = pgMain->ActivePage() == tsUnitStock;
        SetTabShown(pgMain, tsUnitStock, false);
        if (wasActive)
            pgMain->SetActivePage(tsEntrust);
    }
    // The ticket page and the kept layout of the entry beside the lists.
    const int layout = IntOr(OperatorSetting(section, QStringLiteral("rgEntLayout")), 0);
    if (singleTicket_ && tsSingle)
        pgEntrust->SetActivePage(tsSingle);
    else if (batchTicket_ && tsBatch)
        pgEntrust->SetActivePage(tsBatch);
    // Inserting a widget that is already in the splitter moves it. Layout 1 puts the entry pages
    // above the lists; any other value, or a setting that cannot be read, puts them below.
    splQryEnt->insertWidget(layout == 1 ? 0 : 1, pgEntrust);
    PlaceSplitterButtons();
    // Without instructions an instruction desk shows only its notice.
    if (instrMode_ == 2 && Mode == 1) {
        pnlNo->setGeometry(Client()->rect());
        pnlNo->raise();
        pnlNo->show();
    }
    // Entrusts are modified only with the menu's right.
    if (entrustPane_) {
        const QChar digit = MenuNo == 5509 ? QLatin1Char('5') : QLatin1Char('1');
        // Digit 5 decides for menu 5509 and digit 1 for menus 1801 and 1802; with other menu
        // numbers modifying is allowed without a test.
        entrustPane_->SetAllowModify(MenuNo == 5509 || MenuNo == 1801 || MenuNo == 1802 ? rights_.contains(digit) : true);
    }
    // Nothing shown yet; the ticket page noted.
    showCount_ = 0;
    // SetFocusedControl ignores focus moves while PageSwitching is set or showCount_ is 0, so
    // moves made before the first show are not noted.
    PageSwitching = false;
    HostKind = 1;
    // Taken last, because removing pages and choosing the active one above change the index.
    ticketPage_ = pgEntrust->currentIndex();
}

void TfrmTradeMain::FormDestroy()
{
    // The tickets hold the panes: the panes go first, as they were handed out.
    FreeForm(positionView_);
    // Its hooks may hold plain pointers to the tickets, set in SetUnitStockPageVisible, so the
    // view must be gone before the tickets are deleted.
    positionView_ = nullptr;
    if (dealPane_) {
        FreeForm(dealPane_->Form());
        dealPane_ = nullptr;
    }
    if (entrustPane_) {
        FreeForm(entrustPane_->Form());
        entrustPane_ = nullptr;
    }
    // The loop goes over the addresses of the members so that the members themselves become null,
    // not copies of them.
    for (TDeskTicket** t : {&singleTicket_, &batchTicket_})
        if (*t) {
            FreeForm((*t)->Form());
            *t = nullptr;
        }
    if (trendForm_) {
        // Mode and width are read while chart and panel still exist. The chart is not deleted here
        // but handed to ReleaseTrendForm, and the member is cleared first so that handlers running
        // meanwhile find no chart.
        hqMode_ = QString::number(trendForm_->ShowMode());
        hqWidth_ = QString::number(pnlHq->width());
        WriteMainLayoutValue(kLayoutSection, QStringLiteral("FHqMode"), hqMode_);
        WriteMainLayoutValue(kLayoutSection, QStringLiteral("FHqWidth"), hqWidth_);
        trendform::TFrmTrendForm* trend = trendForm_;
        trendForm_ = nullptr;
        trendform::ReleaseTrendForm(trend, pnlHq);
    }
    if (adventEntry_) {
        FreeForm(adventEntry_->Form());
        adventEntry_ = nullptr;
    }
    if (adventList_) {
        FreeForm(adventList_->Form());
        adventList_ = nullptr;
    }
}

// ---- showing and sizing -------------------------------------------------------------------

void TfrmTradeMain::showEvent(QShowEvent* e)
{
    TfrmDockMain::showEvent(e);
    FormShow();
}

void TfrmTradeMain::FormShow()
{
    AdjustTicketHeights();
    // Set on each show, not just the first. The next paint of a splitter handle then runs
    // splLeftPaint, which opens the quote panel again and restores its width.
    firstPaint_ = true;
    ++showCount_;
    if (tsUnitStock && pgMain->ActivePage() == tsUnitStock)
        tsUnitStock->update();
}

void TfrmTradeMain::AdjustTicketHeights()
{
    // Gives the entry pages h pixels and the lists the rest, in the order in which they stand.
    // With 570 in total and h at 210 the sizes are 360 and 210, or 210 and 360 with the entry on
    // top. If h exceeds the total, the lists get 0.
    const auto setHeight = [this](int h) {
        const QList<int> sizes = splQryEnt->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        const bool top = splQryEnt->indexOf(pgEntrust) == 0;
        const int rest = std::max(0, total - h);
        splQryEnt->setSizes(top ? QList<int>{h, rest} : QList<int>{rest, h});
    };
    const bool bottom = splQryEnt->indexOf(pgEntrust) == 1;
    const auto clientHeight = [](TDeskTicket* t) { return t->Form() ? t->Form()->height() : 0; };
    if (adventEntry_) {
        setHeight(clientHeight(adventEntry_) + 176);
        // With no other ticket the advent page is the one entry left, so it is activated and the
        // tab bar, which would offer no choice, is hidden.
        if (!singleTicket_ && !batchTicket_) {
            SetTabShown(pgEntrust, tsAdvent, true);
            pgEntrust->SetActivePage(tsAdvent);
            pgEntrust->tabBar()->hide();
        }
        splQryEnt->handle(1)->setVisible(bottom);
        return;
    }
    SetTabShown(pgEntrust, tsAdvent, false);
    if (singleTicket_ && batchTicket_) {
        const int h = std::max(clientHeight(singleTicket_), clientHeight(batchTicket_)) + 30;
        for (TDeskTicket* t : {singleTicket_, batchTicket_})
            if (t->Form())
                t->Form()->resize(t->Form()->width(), h);
        setHeight(h + 35);
        return;
    }
    // From here on at most one ticket exists, so the other is known to be null.
    TDeskTicket* only = singleTicket_ ? singleTicket_ : batchTicket_;
    TTabSheet* page = singleTicket_ ? tsSingle.data() : tsBatch.data();
    if (!only || !page) {
        // No ticket: the page control has nothing to offer.
        pgEntrust->hide();
        return;
    }
    // Uses the height the ticket saved instead of the form's present height, which docking can
    // have changed.
    setHeight(only->SavedClientHeight() + 10);
    pgEntrust->SetActivePage(page);
    pgEntrust->tabBar()->hide();
    splQryEnt->handle(1)->setVisible(bottom);
}

void TfrmTradeMain::ApplyHqWidth(const QString& width, int fallback)
{
    const int w = IntOr(width, fallback);
    const QList<int> sizes = splLeft->sizes();
    // The total is kept above w so that the right side never gets less than 1. For w at 600, sizes
    // of 300 and 554 become 600 and 254; before any layout, 0 and 0 become 600 and 1.
    const int total = std::max(sizes.value(0) + sizes.value(1), w + 1);
    splLeft->setSizes({w, total - w});
    pnlHq->resize(w, pnlHq->height());
}

void TfrmTradeMain::PlaceSplitterButtons()
{
    const int top = (splLeft->height() - kButtonHeight) / 2;
    // The handle's position is relative to the splitter, so the splitter's own x is added to get
    // coordinates in pnlMain, the buttons' parent. Raising keeps them above the docked panels.
    const int left = splLeft->handle(1)->geometry().x() + splLeft->x();
    for (QToolButton* b : {btnclose, btnexpand}) {
        b->move(left, top);
        b->raise();
    }
}

void TfrmTradeMain::SetButtonWidths()
{
    // isVisible is also false while the desk itself is not shown, so isHidden is asked as well to
    // tell whether the panel was closed. An open panel gives buttons 9 wide and a handle of 7, a
    // closed one 12 and 10.
    const int w = pnlHq->isVisible() || !pnlHq->isHidden() ? 9 : 12;
    for (QToolButton* b : {btnclose, btnexpand})
        b->resize(w, kButtonHeight);
    splLeft->setHandleWidth(w - 2);
}

void TfrmTradeMain::splLeftPaint()
{
    if (firstPaint_) {
        // Cleared before the work starts, because opening the panel and resizing it can bring
        // another paint of the handle.
        firstPaint_ = false;
        btnexpandClick();
        if (trendForm_)
            trendForm_->SetShowMode(IntOr(hqMode_, 1));
        bool ok = false;
        const int w = hqWidth_.trimmed().toInt(&ok);
        // btnexpandClick has just read hqWidth_ again from the kept layout. If that text is not a
        // number, the width follows from the window: 854 gives 144.
        ApplyHqWidth(QString::number(ok ? w : width() - 710), 600);
        PlaceSplitterButtons();
    }
    firstPaint_ = false;
}

void TfrmTradeMain::btncloseClick()
{
    // The kept width is not written here, so btnexpandClick can read it back when the panel opens
    // again.
    pnlHq->hide();
    PlaceSplitterButtons();
    btnclose->hide();
    btnexpand->show();
    SetButtonWidths();
}

void TfrmTradeMain::btnexpandClick()
{
    pnlHq->show();
    // Read from the store and not from the panel, which may have been dragged almost shut before
    // it was closed.
    hqWidth_ = MainLayoutValue(QStringLiteral("FHqWidth"), QStringLiteral("600"));
    ApplyHqWidth(hqWidth_, 600);
    PlaceSplitterButtons();
    btnclose->show();
    btnexpand->hide();
    SetButtonWidths();
}

void TfrmTradeMain::splLeftMoved()
{
    // Dragging an open panel below 50 closes it, and that small width is not stored: 49 closes the
    // panel, 50 is kept. The method serves both splitters.
    if (!pnlHq->isHidden() && pnlHq->width() < 50) {
        btncloseClick();
    } else {
        hqWidth_ = QString::number(pnlHq->width());
        WriteMainLayoutValue(kLayoutSection, QStringLiteral("FHqWidth"), hqWidth_);
    }
    PlaceSplitterButtons();
}

void TfrmTradeMain::PlacePanel1()
{
    // Panel1 is a child of pnlRight and lies outside its layout, so the corner of pgMain is mapped
    // into that panel. It is 18 wide and starts 20 before the right edge, which leaves a margin of
    // 2.
    const QPoint at = pgMain->mapTo(pnlRight, QPoint(0, 0));
    Panel1->move(at.x() + pgMain->width() - 20, at.y() + 4);
    Panel1->raise();
}

void TfrmTradeMain::resizeEvent(QResizeEvent* e)
{
    TfrmDockMain::resizeEvent(e);
    // The notice covers the client area without a layout and would keep its old size if it were
    // not adjusted here.
    if (pnlNo->isVisible())
        pnlNo->setGeometry(Client()->rect());
    PlacePanel1();
    PlaceSplitterButtons();
}

bool TfrmTradeMain::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Paint && (watched == splLeft->handle(1) || watched == splQryEnt->handle(1)))
        splLeftPaint();
    else if (e->type() == QEvent::Resize && watched == pgMain)
        pgMainResize();
    else if (e->type() == QEvent::Resize && watched == pgEntrust)
        pgEntrustResize();
    // The event always goes on to the base class, so the watched widgets still paint and resize as
    // usual.
    return TfrmDockMain::eventFilter(watched, e);
}

void TfrmTradeMain::pgMainResize()
{
    if (positionView_ && tsUnitStock)
        positionView_->update();
    PlacePanel1();
}

void TfrmTradeMain::pgEntrustResize()
{
    PlacePanel1();
}

// ---- pages --------------------------------------------------------------------------------

void TfrmTradeMain::RemovePage(TPageControl* pages, QPointer<TTabSheet>& sheet)
{
    // Does nothing for a page already removed. QTabWidget::removeTab takes the page out without
    // deleting it, so the sheet is deleted separately. Hiding a page with SetTabShown, in
    // contrast, can be undone.
    if (!sheet)
        return;
    const int index = pages->indexOf(sheet);
    if (index >= 0)
        pages->removeTab(index);
    delete sheet.data();
    sheet = nullptr;
}

void TfrmTradeMain::SetTabShown(TPageControl* pages, TTabSheet* sheet, bool shown)
{
    // A null sheet or one no longer in the control gives -1, and the call then has no effect.
    const int index = sheet ? pages->indexOf(sheet) : -1;
    if (index >= 0)
        pages->setTabVisible(index, shown);
}

bool TfrmTradeMain::TabShown(TPageControl* pages, TTabSheet* sheet)
{
    const int index = sheet ? pages->indexOf(sheet) : -1;
    return index >= 0 && pages->isTabVisible(index);
}

void TfrmTradeMain::NextPage()
{
    const int count = pgMain->count();
    const int current = pgMain->currentIndex();
    // Tries the pages after the current one and wraps round, skipping hidden tabs. With 5 pages
    // and index 4, the first step gives 0. The last step comes back to the current page, and with
    // no pages the loop and its remainder are never reached.
    for (int step = 1; step <= count; ++step) {
        const int i = (current + step) % count;
        if (pgMain->isTabVisible(i)) {
            pgMain->setCurrentIndex(i);
            return;
        }
    }
}

void TfrmTradeMain::RefreshActivePage(QObject* /*Sender*/)
{
    // Refreshes just the page on view; a page whose pane was never created is passed over.
    TTabSheet* page = pgMain->ActivePage();
    if (page && page == tsInstr && instrPane_)
        instrPane_->RefreshData();
    else if (page && page == tsUnitStock && positionView_)
        positionView_->RefreshLeaf();
    else if (page && page == tsEntrust && entrustPane_)
        entrustPane_->RefreshData();
    else if (page && page == tsRealDeal && dealPane_)
        dealPane_->RefreshData();
    if (page && page == tsAdventShow && adventList_)
        adventList_->RefreshData();
}

QAbstractItemView* TfrmTradeMain::ActiveGrid() const
{
    TTabSheet* page = pgMain->ActivePage();
    const std::pair<TTabSheet*, TDeskPane*> panes[] = {
        {tsInstr, instrPane_}, {tsEntrust, entrustPane_}, {tsRealDeal, dealPane_}, {tsAdventShow, adventList_}};
    // The position page has no entry here because btnsetClick deals with it before asking for a
    // grid. Null means there is nothing to set up on the current page.
    for (const auto& [sheet, pane] : panes)
        if (page && page == sheet && pane)
            return pane->Grid();
    return nullptr;
}

void TfrmTradeMain::btnsetClick()
{
    if (pgMain->ActivePage() && pgMain->ActivePage() == tsUnitStock) {
        if (positionView_)
            positionView_->ShowLeafColumnLayout();
        return;
    }
    if (QAbstractItemView* grid = ActiveGrid())
        ShowColumnChooser(grid, false, true);
}

void SetUnitStockPageVisible(TfrmTradeMain* Desk, bool Show)
{
    if (Desk)
        Desk->SetUnitStockPageVisible(Show);
}

void TfrmTradeMain::SetUnitStockPageVisible(bool Show)
{
    if (!tsUnitStock)
        return;
    // A view made earlier is reused, so only its tab has to come back, and the active page is not
    // changed.
    if (Show && positionView_) {
        if (!TabShown(pgMain, tsUnitStock))
            SetTabShown(pgMain, tsUnitStock, true);
        return;
    }
    if (Show) {
        positionView_ = CreateUnitStockView(this);
        // A view created this late was not passed to the tickets when they were built, so each
        // existing ticket is connected through a hook. The hook holds a plain pointer, which is
        // why FormDestroy frees this view before the tickets.
        if (TDeskTicket* t = singleTicket_)
            positionView_->SetSingleEntrustHook(
                [t](QObject* s, int asset, const QString& code) { t->TakeOverPosition(s, asset, code); }, t->Form());
        if (TDeskTicket* t = batchTicket_)
            positionView_->SetBatchEntrustHook(
                [t](QObject* s, int asset, const QString& code) { t->TakeOverPosition(s, asset, code); }, t->Form());
        EmbedForm(this, positionView_, tsUnitStock);
        SetTabShown(pgMain, tsUnitStock, true);
        pgMain->SetActivePage(tsUnitStock);
        return;
    }
    // Another page is chosen before the tab is hidden, so the desk decides where the operator
    // lands: on the instructions if there are any, otherwise on the entrusts. The view itself is
    // kept for the next show.
    if (pgMain->ActivePage() == tsUnitStock)
        pgMain->SetActivePage(instrPane_ && tsInstr ? tsInstr.data() : tsEntrust.data());
    SetTabShown(pgMain, tsUnitStock, false);
}

// ---- tickets ------------------------------------------------------------------------------

void TfrmTradeMain::pgEntrustChanging()
{
    // Keeps SetFocusedControl from noting focus moves until pgEntrustChange clears the flag.
    PageSwitching = true;
    QWidget* left = pgEntrust->widget(ticketPage_);
    const std::pair<TTabSheet*, TDeskTicket*> tickets[] = {
        {tsSingle, singleTicket_}, {tsBatch, batchTicket_}, {tsAdvent, adventEntry_}};
    for (const auto& [sheet, ticket] : tickets) {
        if (!ticket)
            continue;
        ticket->SetPageActive(!(sheet && sheet == left));
        // Done for each existing ticket and not just for the one being left.
        ticket->StopStockCodeTimer();
    }
}

void TfrmTradeMain::pgEntrustChange()
{
    PageSwitching = false;
    // The old index has to be read before ticketPage_ is overwritten in the next line, or the page
    // that was left could no longer be told.
    QWidget* left = pgEntrust->widget(ticketPage_);
    ticketPage_ = pgEntrust->currentIndex();
    if (!singleTicket_ || !batchTicket_)
        return;
    // The operator's entries follow him from one ticket to the other.
    QWidget* shown = pgEntrust->currentWidget();
    // Entries are carried over only between the single and the batch ticket. A switch to or from
    // the advent page copies nothing and leaves the focus alone.
    if (shown == tsBatch && left == tsSingle)
        batchTicket_->TakeSharedEntries(singleTicket_->SharedEntries(), true);
    else if (shown == tsSingle && left == tsBatch)
        singleTicket_->TakeSharedEntries(batchTicket_->SharedEntries(), false);
    else
        return;
    TDeskTicket* target = shown == tsBatch ? batchTicket_ : singleTicket_;
    if (QWidget* last = target->FLastControl) {
        // The flag is raised again so that putting the focus back is not itself noted as a new
        // choice by the operator.
        PageSwitching = true;
        TrySetFocus(last);
        PageSwitching = false;
    }
}

void TfrmTradeMain::SetFocusedControl(QWidget* Now)
{
    // Noting the last input serves switches between two tickets, so nothing is kept unless both
    // exist.
    if (!Now || showCount_ == 0 || !singleTicket_ || !batchTicket_ || PageSwitching)
        return;
    // A page switch moves the focus onto the new page before the desk hears of the switch:
    // only the page the desk knows as current counts.
    QWidget* page = pgEntrust->currentWidget();
    if (pgEntrust->currentIndex() != ticketPage_ || (page != tsSingle && page != tsBatch))
        return;
    QWidget* input = nullptr;
    QWidget* w = Now;
    // Climbs from the focused widget towards pgEntrust and keeps the last match, which is the
    // outermost input control. For an editor nested inside a picker, this gives the picker.
    for (; w && w != pgEntrust; w = w->parentWidget())
        if (dynamic_cast<TBcWinControl*>(w))
            input = w;
    // Reaching the top without meeting pgEntrust leaves w null, which means that the focus lies
    // outside the entry pages.
    if (w != pgEntrust || !input)
        return;
    TDeskTicket* ticket = page == tsSingle ? singleTicket_ : batchTicket_;
    // A unit is no place to come back to while its account is still open.
    if (dynamic_cast<TBcAsset*>(input) && !ticket->SharedEntries().AccountValid)
        return;
    ticket->FLastControl = input;
}

TDeskTicket* TfrmTradeMain::ActiveTicket(bool& swapped) const
{
    // Returns null when no entry page is active or its ticket was not created. Callers must look
    // at swapped before choosing between the two lock commands.
    swapped = false;
    TTabSheet* page = pgEntrust->ActivePage();
    if (page && page == tsSingle)
        return singleTicket_;
    if (page && page == tsBatch)
        return batchTicket_;
    if (page && page == tsAdvent) {
        swapped = true;  // the conditional-order entry binds the two commands the other way round
        return adventEntry_;
    }
    return nullptr;
}

void TfrmTradeMain::UnlockAllFields()
{
    bool swapped = false;
    // On the advent page this command toggles the lock of the active field, and LockFocusedField
    // unlocks everything there.
    if (TDeskTicket* t = ActiveTicket(swapped))
        swapped ? t->ToggleActiveLock() : t->UnlockAllInputs();
}

void TfrmTradeMain::LockFocusedField()
{
    bool swapped = false;
    if (TDeskTicket* t = ActiveTicket(swapped))
        swapped ? t->UnlockAllInputs() : t->ToggleActiveLock();
}

void TfrmTradeMain::keyPressEvent(QKeyEvent* e)
{
    QWidget* focused = QApplication::focusWidget();
    // Keys pressed inside the docked chart go to its own handler and no further, so the Ctrl
    // combinations below do not work while the chart has the focus.
    if (trendForm_ && focused && isAncestorOf(focused) && GetParentFormOf(focused) == trendForm_) {
        trendForm_->FormKeyDown(e->key());
        return;
    }
    if (e->modifiers() == Qt::ControlModifier) {
        // Ctrl with comma or period takes the place of shortcuts for the two lock actions, which
        // were created without a key. The modifiers must be exactly Ctrl; with Shift added the key
        // goes to the base class.
        if (e->key() == Qt::Key_Comma) {
            actCtrlAltL->trigger();
            return;
        }
        if (e->key() == Qt::Key_Period) {
            actCtrlAltU->trigger();
            return;
        }
    }
    TfrmDockMain::keyPressEvent(e);
}

// ---- withdrawing all entrusts -------------------------------------------------------------

int WithdrawOperatorEntrusts(const QString& LaunchFlag, QString& FailText)
{
    // A failed call must not show an earlier withdrawal's rows as this one's.
    WithDrawOutSet().clear();
    // Stays -1 if an exception comes before the service has answered, so the caller does not take
    // that for success.
    int rc = -1;
    try {
        TIN_MULTIENTR_CANCEL request;
        QString operatorNo, mac, ip;
        GetOperatorNo(operatorNo);
        GetMac(mac);
        GetIP(ip);
        request.c_launch_flag = LaunchFlag;
        request.l_operator_no = operatorNo.toInt();
        request.vc_mac = mac;
        request.vc_ip_address = ip;
        request.l_serial_no = 0;
        TBiz2Packer packer;
        const TInterfaceRecord* rows[] = {&request};
        PackRecords(rows, packer);
        TBiz2Unpacker reply;
        rc = CallRowsService(QStringLiteral("svc_wdcombi"), packer, reply, FailText);
        if (rc == 0) {
            TWithDrawOutSet& results = WithDrawOutSet();
            // A negative row count is raised to 0 first, since converting it to size_t would ask
            // for an enormous reservation.
            results.reserve(size_t(std::max(0, reply.GetRowCount())));
            for (reply.First(); !reply.IsEOF(); reply.Next()) {
                auto row = std::make_unique<TOUT_MULTIENTR_CANCEL>();
                if (!UnpackWithdrawResults(*row, &reply))
                    break;
                results.push_back(std::move(row));
            }
        }
    } catch (const std::exception& e) {
        FailText = QString::fromUtf8(e.what());
        // An exception while the rows are read comes after the service has reported 0; it is
        // turned into -1 so that the caller shows FailText. An error code already received is
        // kept.
        rc = rc == 0 ? -1 : rc;
    }
    return rc;
}

int TfrmTradeMain::WithdrawAll()
{
    // Declining the question returns 0, the same value as a successful call.
    if (!ShowYesNoBox(0, QStringLiteral("确定撤销所有委托？"), QStringLiteral("撤销所有委托")))
        return 0;
    // Set before the call because the message sent below makes event run it. sendEvent delivers
    // directly, so the results have been handled by the time this method returns.
    WithdrawDone = [] { ShowWithdrawResults(); };
    QString failText;
    const int rc = WithdrawOperatorEntrusts(QStringLiteral("1"), failText);
    if (rc != 0)
        ShowMessageBox(failText, QStringLiteral("提示"));
    // Sent after a failure too; the result set was cleared at the start of the call, so no rows of
    // an earlier withdrawal can appear.
    TDeskMessage done(deskmsg::WithdrawDone, 0);
    QCoreApplication::sendEvent(this, &done);
    return rc;
}

bool TfrmTradeMain::event(QEvent* e)
{
    if (e->type() == WindowMessageType(deskmsg::WithdrawDone)) {
        auto* m = dynamic_cast<TDeskMessage*>(e);
        if (m && (m->WParam == 0 || m->WParam == 1) && WithdrawDone) {
            // The callback is moved out and the member cleared before it runs. It therefore runs
            // once per withdrawal, and one set from inside it is not wiped afterwards.
            const auto done = std::move(WithdrawDone);
            WithdrawDone = nullptr;
            done();
        }
        return true;
    }
    if (e->type() == WindowMessageType(deskmsg::ShowSecurityQuote)) {
        // The shared chart comes back to the desk whose page the user activated.
        if (trendForm_ && trendForm_->parentWidget() != pnlHq)
            EmbedForm(this, trendForm_, pnlHq);
        // Asked after the chart is back in pnlHq, so that the ticket's quote appears in this desk.
        if (singleTicket_)
            singleTicket_->ShowSecurityQuote();
        return true;
    }
    return TfrmDockMain::event(e);
}

}  // namespace orders
