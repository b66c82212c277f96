/*
 * Runs the desk's main window from start-up to process end. Create shows the splash and calls
 * StartSequence, which settles the password state, arms the timers, builds the menu and starts the
 * subscriptions on a worker thread. CloseSequence takes the operator's part down again, so
 * ChangeUser can log another operator in and run StartSequence on the same window. Pushes come in
 * through two subscription components and end in the memory stores, the status panels or the exit
 * countdown; other threads reach the window by posted events that customEvent handles. The flags
 * Closing, AskBeforeClose, LogoutOnClose and ForcedClose tie these paths together.
 */
#include "client/frmmain.h"

#include "client/deskstores.h"
#include "client/facestyle.h"
#include "client/frameinterface.h"
#include "client/hintlist.h"
#include "client/kwstopexception.h"
#include "client/timerthread.h"
#include "client/tokenapibinding.h"

#include "client/configmanager.h"
#include "client/dbconn.h"
#include "client/executemanager.h"
#include "client/flowinfomgnt.h"
#include "client/frmflash.h"
#include "client/formhotkey.h"
#include "client/formversioninfo.h"
#include "client/frmexitsys.h"
#include "client/frmsendmsg.h"
#include "client/refreshmemtables.h"
#include "client/faceinterface.h"
#include "client/aboutform.h"
#include "client/frmlocalstation.h"
#include "client/frmlogin.h"
#include "client/frmrelogin.h"
#include "client/deskdock.h"
#include "client/menumanager.h"
#include "client/messagemgntinterface.h"
#include "client/middlewarelink.h"
#include "client/serviceapi.h"
#include "client/shelllog.h"
#include "client/subscribe/subscribe.h"
#include "client/systemmanagefrm.h"
#include "client/tnmenu.h"
#include "framework/data/common/debuginterface.h"
#include "framework/data/common/exportdef.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/middleware/layouts/shellinterface.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/controls/pngbutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "quotes/hqinterface.h"

#include <dlfcn.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QThread>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using shell::TIN_LOGOUT;

// The hint panel takes the width the others leave; a longer hint ends in "…" (not cut in a
// character) and reads whole in its tip. text() stays the whole hint.
class THintPanel : public QLabel {
public:
    using QLabel::QLabel;
    // However long the hint, the panels beside it keep their places: it takes the room they
    // leave, and on a narrow desk they give it some.
    QSize sizeHint() const override { return {2 * kLeastWidth, QLabel::sizeHint().height()}; }
    // The layout may shrink the panel to 120 pixels but no further; the preferred 240 from
    // sizeHint is only its starting point, since setupUi adds this panel with a stretch of 1.
    QSize minimumSizeHint() const override { return {kLeastWidth, QLabel::minimumSizeHint().height()}; }
    static constexpr int kLeastWidth = 120;

protected:
    // Paints the elided form and leaves text() alone, so code that reads the label still gets the
    // whole hint. The tip is set only when the shown text differs from the full one, and is
    // cleared again once the hint fits.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect r = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
        const QString tip = shown == text() ? QString() : text();
        // Setting a tip sends the widget an event, so it is done only on a change and not on each
        // repaint.
        if (toolTip() != tip)
            setToolTip(tip);
        style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    }
};

// A status panel of a set width while the bar has room; on a desk too narrow for them all the
// panels give way, each down to half its width, rather than run over each other.
class TStatusPanel : public QLabel {
public:
    TStatusPanel(int width, QWidget* parent) : QLabel(parent), width_(width)
    {
        // With the Maximum policy the size hint is the upper limit, so a panel can give width up
        // but does not grow beyond its set one.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return {width_, QLabel::sizeHint().height()}; }
    // Half the set width is the floor: a panel made with 200 ends up between 100 and 200 pixels
    // wide.
    QSize minimumSizeHint() const override { return {width_ / 2, QLabel::minimumSizeHint().height()}; }

private:
    int width_;
};

// Gives a copy of the named skin picture, or a null image when the skin has none or its lookup
// raises KwError. Callers test isNull() and fall back to a fixed width, a "×" text or no drawing,
// so a missing picture does not stop the window from being built.
QImage Png(const char* name)
{
    try {
        if (const QImage* img = GetSkinGraphic(name))
            return *img;
    } catch (const KwError&) {
        // No skin picture: an empty image.
    }
    return QImage();
}

}  // namespace

QString ExitQuestion(const QString& systemTitle)
{
    return QStringLiteral("确实要退出") + systemTitle + QStringLiteral("吗?");
}

// Appends one time-stamped UTF-8 line to Log/Error.Log under the program directory, creating the
// folder when needed. A file that cannot be opened is passed over in silence, because this is
// called from exception handlers that have nowhere else to report to.
void WriteErrorLog(const QString& message)
{
    const QString dir = QDir(ProgramDir()).filePath(QStringLiteral("Log"));
    QDir().mkpath(dir);
    QFile f(QDir(dir).filePath(QStringLiteral("Error.Log")));
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    f.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QStringLiteral("  ") +
             message + QLatin1Char('\n'))
                .toUtf8());
}

// Dialogs, clocks, the process end and the thread start are function members, given their defaults
// here and replaceable from outside. They are set before setupUi and connectSignals; the lambdas
// read members such as menu_ and statPanels when they are called, not when they are made.
TfrmMain::TfrmMain(QWidget* parent) : TKwForm(parent)
{
    // _Exit runs no destructors or exit handlers and flushes no streams, so the debug log and
    // stdio are flushed by hand first. Nothing after a call to this default runs; the return
    // statements that follow such calls matter when EndProcess has been replaced by a function
    // that comes back.
    EndProcess = [](int code) {
        FlushDebugInfo();
        std::fflush(nullptr);
        std::_Exit(code);
    };
    AskYesNo = [this](const QString& text) { return ShowYesNoBox(2, text, QStringLiteral("提示")); };
    Inform = [](const QString& text) { ShowMessageBox(text, QStringLiteral("提示")); };
    ShowSplash = [] { return ::ShowSplash() == 1; };
    ShowReLoginDialog = [] { return ::ShowReLoginDialog(); };
    ShowLogin = [](int mode) { return mode == 2 ? ShowLoginForUnlock() : ShowLoginForUserChange(); };
    SessionRefresh = [](QString& message) { return RefreshSession(message); };
    // Uses menu_ without a test: LoadLayout calls it right after creating the manager, and the
    // menu action checks the pointer first. Another caller has to do the same.
    MenuLoader = [this] {
        const TConfigManager* cfg = ConfigManager();
        menu_->LoadMenu(cfg ? cfg->UserID : QString());
    };
    // Idle time is the time since the last key, click, move or wheel event, as eventFilter
    // restarts this clock. LockTick compares it with the lock time.
    lastInput_.start();
    IdleMs = [this] { return lastInput_.elapsed(); };
    // The thread is a direct child of the window, so the destructor finds it and waits for it if
    // it still runs. When it finishes by itself, deleteLater removes it.
    RunStartSubscriptions = [this](std::function<void()> work) {
        auto* t = new TLoadDataThread(std::move(work), this);
        t->StatusPanel = statPanels[3];
        connect(t, &QThread::finished, t, &QObject::deleteLater);
        t->start();
    };
    ServerTime = [] { return DBConn() ? DBConn()->GetServerDateTime() : QDateTime::currentDateTime(); };
    WallClockMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    AddFlowInfo = [](const TFlowInfoItem& item) {
        if (TFlowInfoMgnt* store = FlowInfoMgnt())
            store->Add(&item);
    };
    // The widgets, timers and actions must exist before connectSignals, which connects to them
    // directly.
    setupUi();
    connectSignals();
    // Pulling the USB key locks the screen: the key library's notice comes here as 1132.
    SetTokenMainWindow(this);
}

TfrmMain::~TfrmMain()
{
    // The compact ticket is a window of its own and not a child, so it is deleted by hand.
    // miniEntrust_ is empty if the ticket is already gone, and deleting null does nothing.
    delete miniEntrust_.data();
    SetTokenMainWindow(nullptr);
    StopLoginCheck();
    StopHqKeeper();
    // StopLoginCheck only asks its thread to end, and StopHqKeeper gives up waiting after five
    // seconds. This loop waits without a limit for the threads that remain, since they hold
    // pointers to this window and its panels.
    for (QThread* t : findChildren<QThread*>(Qt::FindDirectChildrenOnly))
        t->wait();
    // sbscrbMain is a child of this window and dies with it, so the shared pointer to it is
    // withdrawn first.
    SetPushComponent(nullptr);
    FreeFlowInfoStore();
    qApp->removeEventFilter(this);
    // The rows' windows go before the task bar and the MDI area they live in.
    FreeMenuManager();
    // The registration is cleared only while it still points to this window's executor; another
    // one registered since stays in place.
    if (ExecuteManager() == executor_)
        SetExecuteManager(nullptr);
}

// Builds the widgets once, top to bottom: menu bar, body with side menu and desk, message strip,
// status bar. The actions come first because the tray menu and the drop-down menu further down
// reuse the same QAction objects, so enabling or hiding one acts in each menu that shows it.
void TfrmMain::setupUi()
{
    setObjectName(QStringLiteral("frmMain"));
    SetFormStyle(TFormStyle::fsMDIForm);
    setMinimumSize(865, 596);
    resize(1280, 800);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    mmMain = new QMenuBar(Client());
    mmMain->setObjectName(QStringLiteral("mmMain"));
    outer->addWidget(mmMain);
    // Makes an action named after its member and puts it in the given menu. With a null menu the
    // action has no entry and is reached by its shortcut alone, as actShowMenuOpt is.
    const auto act = [this](QMenu* menu, const char* name, const QString& caption, const QString& keys = {}) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty())
            a->setShortcut(QKeySequence(keys));
        if (menu)
            menu->addAction(a);
        // Adding the action to the window itself keeps its shortcut working without a menu entry,
        // and lets the loop over actions() below find those with shortcuts for the shortcut check.
        addAction(a);
        return a;
    };
    mnuSystem = mmMain->addMenu(QStringLiteral("系统管理"));
    actSystem = act(mnuSystem, "actSystem", QStringLiteral("参数设置"));
    actRefreshMemStore = act(mnuSystem, "actRefreshMemStore", QStringLiteral("刷新缓存"));
    mnuSystem->addSeparator();
    actLock = act(mnuSystem, "actLock", QStringLiteral("锁定界面"));
    actChangeUser = act(mnuSystem, "actChangeUser", QStringLiteral("切换用户"));
    actChangePass = act(mnuSystem, "actChangePass", QStringLiteral("修改密码"));
    mnuLoadMenu = act(mnuSystem, "mnuLoadMenu", QStringLiteral("加载菜单"));
    mnuFreeMenu = act(mnuSystem, "mnuFreeMenu", QStringLiteral("释放菜单"));
    mnuLoadMenu->setVisible(false);
    mnuFreeMenu->setVisible(false);
    mnuFreeMenu->setEnabled(false);
    // Two names for one action: the handler connected to actLoadMenu is the one that the menu
    // entry runs.
    actLoadMenu = mnuLoadMenu;
    // Ctrl+Alt+M toggles the load and free entries, which start out hidden.
    actShowMenuOpt = act(nullptr, "actShowMenuOpt", QString(), QStringLiteral("Ctrl+Alt+M"));
    mnuSystem->addSeparator();
    actExit = act(mnuSystem, "actExit", QStringLiteral("退出系统(&X)"));

    mnuView = mmMain->addMenu(QStringLiteral("视图"));
    mniTaskBarTop = act(mnuView, "mniTaskBarTop", QStringLiteral("放置于上方"));
    mniTaskBarBottom = act(mnuView, "mniTaskBarBottom", QStringLiteral("放置于下方"));
    mnuView->addSeparator();
    mniOutlookMenuLeft = act(mnuView, "mniOutlookMenuLeft", QStringLiteral("放置于左边"));
    mniOutlookMenuRight = act(mnuView, "mniOutlookMenuRight", QStringLiteral("放置于右边"));
    mniOutlookMenuNone = act(mnuView, "mniOutlookMenuNone", QStringLiteral("隐藏侧边栏"));
    mniAutoHideMenu = act(mnuView, "mniAutoHideMenu", QStringLiteral("菜单打开后隐藏"));
    mnuView->addSeparator();
    mnuStatusBar = act(mnuView, "mnuStatusBar", QStringLiteral("状态栏"));
    mnuToolBar = act(mnuView, "mnuToolBar", QStringLiteral("工具栏"));
    mniLoadLayout = act(mnuView, "mniLoadLayout", QStringLiteral("加载布局"));
    mniSaveLayout = act(mnuView, "mniSaveLayout", QStringLiteral("保存布局"));
    mniSetLayout = act(mnuView, "mniSetLayout", QStringLiteral("管理布局"));
    for (QAction* a : {mniTaskBarTop, mniTaskBarBottom, mniOutlookMenuLeft, mniOutlookMenuRight, mniOutlookMenuNone,
                       mniAutoHideMenu, mnuStatusBar, mnuToolBar})
        a->setCheckable(true);
    // Items without behaviour stay disabled.
    for (QAction* a : {mniLoadLayout, mniSaveLayout, mniSetLayout})
        a->setEnabled(false);

    mnuWindow = mmMain->addMenu(QStringLiteral("窗口"));
    mnuClose = act(mnuWindow, "mnuClose", QStringLiteral("关闭当前"), QStringLiteral("Ctrl+E"));
    mnuCloseAll = act(mnuWindow, "mnuCloseAll", QStringLiteral("关闭所有"), QStringLiteral("Ctrl+Q"));
    mniMiniEntrust = act(mnuWindow, "mniMiniEntrust", QStringLiteral("迷你委托"));
    // Hidden at first, as no menu is loaded yet. LiteDeskRow is asked again whenever the window
    // menu opens, so the entry follows the rows of the operator logged in at that moment.
    mniMiniEntrust->setVisible(false);
    // Offered only to the holders of the compact futures desk's row.
    connect(mnuWindow, &QMenu::aboutToShow, this, [this] { mniMiniEntrust->setVisible(LiteDeskRow() != nullptr); });

    mnuHelp = mmMain->addMenu(QStringLiteral("帮助(&H)"));
    actShowMsg = act(mnuHelp, "actShowMsg", QStringLiteral("查看消息"));
    actSendMsg = act(mnuHelp, "actSendMsg", QStringLiteral("发送消息"), QStringLiteral("Alt+S"));
    N18 = act(mnuHelp, "N18", QStringLiteral("版本信息"));
    N20 = act(mnuHelp, "N20", QStringLiteral("在线客服"));
    N17 = act(mnuHelp, "N17", QStringLiteral("本机信息"));
    N19 = act(mnuHelp, "N19", QStringLiteral("快捷键"));
    mniSysHelp = act(mnuHelp, "mniSysHelp", QStringLiteral("帮助(&H)"));
    mniSysHelp->setEnabled(false);
    mnuHelp->addSeparator();
    mniAbout = act(mnuHelp, "mniAbout", QStringLiteral("关于(&A)"));
    // Each of the main menu's items with a shortcut passes the shortcut check first.
    for (QAction* a : actions())
        if (!a->shortcut().isEmpty())
            a->installEventFilter(this);

    pnlMsgTips = new QWidget(Client());
    pnlMsgTips->setObjectName(QStringLiteral("pnlMsgTips"));
    auto* tips = new QHBoxLayout(pnlMsgTips);
    tips->setContentsMargins(6, 2, 6, 2);
    lblMsg = new QLabel(pnlMsgTips);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsgNum = new QLabel(pnlMsgTips);
    lblMsgNum->setObjectName(QStringLiteral("lblMsgNum"));
    lblMsgNum->setCursor(Qt::PointingHandCursor);
    btnMsgClose = new QToolButton(pnlMsgTips);
    btnMsgClose->setObjectName(QStringLiteral("btnMsgClose"));
    btnMsgClose->setToolTip(QStringLiteral("忽略所有消息"));
    btnMsgClose->setText(QStringLiteral("×"));
    tips->addWidget(lblMsg);
    tips->addSpacing(30);
    tips->addWidget(lblMsgNum);
    tips->addStretch();
    tips->addWidget(btnMsgClose);
    // Stays hidden until ApplyNewMessages reports at least one unread message.
    pnlMsgTips->hide();

    auto* body = new QWidget(Client());
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    // CloseSequence deletes this side menu and builds a new one with the same pictures and width.
    // A change to its set-up here has to be made there too, or the menu will look different after
    // a user switch.
    tnMenu = new TTnMenu(body);
    tnMenu->PngBkgrd = Png("png.common.firsttitle.bkgrd");
    tnMenu->PngNormal = Png("png.common.firsttitle.normal");
    tnMenu->PngOver = Png("png.common.firsttitle.over");
    tnMenu->PngDown = tnMenu->PngOver;
    tnMenu->setFixedWidth(tnMenu->PngNormal.isNull() ? 100 : tnMenu->PngNormal.width());
    bodyLayout->addWidget(tnMenu);
    pnlClient = new QWidget(body);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    auto* clientLayout = new QVBoxLayout(pnlClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    pgTaskBar = new QTabBar(pnlClient);
    pgTaskBar->setObjectName(QStringLiteral("pgTaskBar"));
    pgTaskBar->setDocumentMode(true);
    pgTaskBar->setExpanding(false);
    // The 25 pixels match the style sheet below: a tab of 21 pixels with 2 pixels of padding above
    // and below.
    pgTaskBar->setFixedHeight(21 + 4);
    pgTaskBar->setStyleSheet(QStringLiteral(
        "QTabBar { background: #297355; } QTabBar::tab { color: #eeeeee; background: #297355; padding: 2px 12px; "
        "border: none; min-height: 21px; } QTabBar::tab:selected { color: black; background: #f5f5f5; }"));
    // Replaces the colour in both places where the sheet uses it, so the bar and its unselected
    // tabs are drawn in #295573. The search text must stay equal to the colour written in the
    // sheet above.
    pgTaskBar->setStyleSheet(pgTaskBar->styleSheet().replace(QStringLiteral("#297355"), QStringLiteral("#295573")));
    pgTaskBar->hide();
    taskBarStyle = new TPageControlStyle(pgTaskBar);
    taskBarStyle->SetTabBackPngNormal(Png("png.common.thirdtitle.normal"));
    taskBarStyle->FTabBackPngHover = Png("png.common.thirdtitle.hover");
    taskBarStyle->FTabBackPngDown = Png("png.common.thirdtitle.down");
    taskBarStyle->SetPageBackPng(Png("png.common.thirdtitle.bkgrd"));
    clientLayout->addWidget(pgTaskBar);
    dockHost = new QMainWindow(pnlClient);
    dockHost->setWindowFlags(Qt::Widget);  // the constructor makes it a window of its own
    dockHost->setObjectName(QStringLiteral("dockHost"));
    mdiClient = new QMdiArea(dockHost);
    mdiClient->setObjectName(QStringLiteral("mdiClient"));
    dockHost->setCentralWidget(mdiClient);
    deskDock = new TDeskDock(dockHost, mdiClient);
    ToggleClientAreaEdge(mdiClient, false);
    const QImage bg = Png("png.common.bg");
    if (!bg.isNull())
        mdiClient->setBackground(QBrush(bg.scaled(1600, 1000)));
    clientLayout->addWidget(dockHost, 1);
    bodyLayout->addWidget(pnlClient, 1);
    outer->addWidget(body, 1);
    outer->addWidget(pnlMsgTips);

    pnlBottom = new QWidget(Client());
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    const auto arrow = [this](const char* name, Qt::ArrowType type) {
        auto* b = new QToolButton(pnlBottom);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(type);
        b->setAutoRaise(true);
        return b;
    };
    btnLeft = arrow("btnLeft", Qt::LeftArrow);
    btnUp = arrow("btnUp", Qt::UpArrow);
    btnDown = arrow("btnDown", Qt::DownArrow);
    btnRight = arrow("btnRight", Qt::RightArrow);
    for (QToolButton* b : {btnLeft, btnUp, btnDown, btnRight})
        bottom->addWidget(b);
    statMain = new QStatusBar(pnlBottom);
    statMain->setObjectName(QStringLiteral("statMain"));
    statMain->setSizeGripEnabled(false);
    // Widths by panel index: 0 makes a panel of no width, -1 the hint panel that stretches. The
    // rest of the code addresses the panels by number: 1 shows the company, 2 the deal text, 3
    // link and thread messages, 4 the quote icon, 5 the clock and 6 the operator. Moving a panel
    // means changing each of those uses.
    const int widths[7] = {0, 300, -1, 200, 150, 125, 120};
    for (int i = 0; i < 7; ++i) {
        if (i == 2)
            statPanels[i] = new THintPanel(statMain);
        else
            statPanels[i] = new TStatusPanel(widths[i], statMain);
        statPanels[i]->setObjectName(QStringLiteral("statPanel%1").arg(i));
        if (widths[i] == 0)
            statPanels[i]->setFixedWidth(0);
        statMain->addWidget(statPanels[i], widths[i] < 0 ? 1 : 0);
    }
    statPanels[6]->setAlignment(Qt::AlignCenter);
    bottom->addWidget(statMain, 1);
    outer->addWidget(pnlBottom);

    RzTrayIcon1 = new QSystemTrayIcon(this);
    RzTrayIcon1->setObjectName(QStringLiteral("RzTrayIcon1"));
    const QIcon appIcon = LoadShellFaceIcon(QString(), QStringLiteral("tarnclient"));
    RzTrayIcon1->setIcon(appIcon);
    if (!appIcon.isNull())
        qApp->setWindowIcon(appIcon);
    pmTrayIcon = new QMenu(this);
    pmTrayIcon->setObjectName(QStringLiteral("pmTrayIcon"));
    pmTrayIcon->addAction(actSystem);
    pmTrayIcon->addAction(actLock);
    pmTrayIcon->addAction(actExit);
    RzTrayIcon1->setContextMenu(pmTrayIcon);

    pmMenuClose = new QMenu(this);
    pmMenuClose->setObjectName(QStringLiteral("pmMenuClose"));
    mniCloseTab = act(pmMenuClose, "mniCloseTab", QStringLiteral("关闭"));
    mniCloseOthers = act(pmMenuClose, "mniCloseOthers", QStringLiteral("关闭其他"));
    mniCloseAllTabs = act(pmMenuClose, "mniCloseAllTabs", QStringLiteral("关闭所有"));
    // The bar's right clicks are handled in eventFilter, which records the tab under the pointer
    // in MenuCloseTab before it opens pmMenuClose.
    pgTaskBar->installEventFilter(this);

    pmDropDown = new QMenu(this);
    pmDropDown->setObjectName(QStringLiteral("pmDropDown"));
    pmDropDown->addAction(actSystem);
    mniRefreshMem = act(pmDropDown, "mniRefreshMem", QStringLiteral("缓存刷新"));
    // The update check runs at start-up only: its item stays hidden.
    N16 = act(pmDropDown, "N16", QStringLiteral("检查更新"));
    N16->setEnabled(false);
    pmDropDown->addSeparator();
    for (QAction* a : {actLock, actChangeUser, actChangePass, actExit})
        pmDropDown->addAction(a);
    SetPopupMenu(pmDropDown);
    tmrTrayFlash = new QTimer(this);
    tmrTrayFlash->setInterval(300);

    sbscrbMain = new TSubscribe(this);
    sbscrbMain->setObjectName(QStringLiteral("sbscrbMain"));
    sbscrbMain->ClientName = QStringLiteral("TarnClient");
    sbscrbMain->OnReceive = [this](const QString& t, const QString& k, TBizUnpacker* d) { MainReceive(t, k, d); };
    // OnClose is set on this component only, so a lost link reaches ConnectionLost through it
    // alone and not a second time through sbscrbEntrust.
    sbscrbMain->OnClose = [this](TSubscribe*) { ConnectionLost(); };
    sbscrbEntrust = new TSubscribe(this);
    sbscrbEntrust->setObjectName(QStringLiteral("sbscrbEntrust"));
    sbscrbEntrust->OnReceive = [this](const QString& t, const QString& k, TBizUnpacker* d) { DealTextReceive(t, k, d); };
    tmrExit = new QTimer(this);
    tmrExit->setObjectName(QStringLiteral("tmrExit"));
    tmrExit->setInterval(1000);
    mmoMsg = new QPlainTextEdit(this);
    mmoMsg->setObjectName(QStringLiteral("mmoSubscribe"));
    mmoMsg->setReadOnly(true);
    // A hidden log: received pushes, lost links and the last cancelled subscription are appended
    // to it.
    mmoMsg->hide();
    SetPushComponent(sbscrbMain);

    tmrLock = new QTimer(this);
    tmrLock->setObjectName(QStringLiteral("tmrLock"));
    tmrLock->setInterval(1000);
    tmrCurrent = new QTimer(this);
    tmrCurrent->setObjectName(QStringLiteral("tmrCurrent"));
    tmrCurrent->setInterval(1000);

    // The icon panel is drawn here; the hint list over it shows the quote links.
    statPanels[4]->setMouseTracking(true);
    // eventFilter passes this panel's events to QuotePanelEvent, which paints it and watches the
    // pointer. Mouse tracking is needed for that, since otherwise moves arrive only while a button
    // is held.
    statPanels[4]->installEventFilter(this);
    hintList = new THintList(Client());
    hintList->hide();
    // There is no time-change message here: a wall clock that moves against the steady
    // clock by more than 2 s counts as one.
    tmrClockJump = new QTimer(this);
    tmrClockJump->setObjectName(QStringLiteral("tmrClockJump"));
    tmrClockJump->setInterval(1000);
    // The steady clock and the wall clock are read together; this pair is the reference from which
    // CheckClockJump works out what the wall clock should show.
    steady_.start();
    wallAtSteadyZero_ = QDateTime::currentMSecsSinceEpoch();
}

void TfrmMain::connectSignals()
{
    // Installed on the application, the filter sees the events of all its windows and dialogs,
    // plug-in windows included. Without this, work in another window would count as idle time and
    // the screen would lock.
    qApp->installEventFilter(this);
    connect(tmrLock, &QTimer::timeout, this, &TfrmMain::LockTick);
    connect(tmrExit, &QTimer::timeout, this, &TfrmMain::ExitTick);
    connect(tmrCurrent, &QTimer::timeout, this, &TfrmMain::UpdateStatus);
    connect(tmrClockJump, &QTimer::timeout, this, &TfrmMain::CheckClockJump);
    // Runs for the window's whole life. The other timers start later: tmrCurrent and tmrLock in
    // StartSequence, tmrExit when a shutdown notice arrives.
    tmrClockJump->start();
    // Wraps a menu handler so that a KwError ends in the error log instead of leaving through Qt's
    // signal delivery, which does not support exceptions. Handlers may therefore throw KwError
    // freely; other exception types are not caught here.
    const auto guarded = [this](QAction* a, std::function<void()> fn) {
        connect(a, &QAction::triggered, this, [fn = std::move(fn)] {
            try {
                fn();
            } catch (const KwError& e) {
                WriteErrorLog(e.message());
            }
        });
    };
    guarded(actSystem, [this] { ShowSystemParams(); });
    guarded(actLock, [this] { LockScreen(); });
    guarded(actChangeUser, [this] { ChangeUser(); });
    guarded(actChangePass, [] {
        const TConfigManager* cfg = ConfigManager();
        RunPasswordChange(cfg ? cfg->UserID : QString());
    });
    guarded(actExit, [this] { close(); });
    guarded(mnuClose, [this] {
        if (menu_)
            menu_->CloseCurrent();
    });
    guarded(mnuCloseAll, [this] {
        if (menu_)
            menu_->CloseAll(false);
    });
    guarded(N17, [this] { ShowLocalStation(); });
    guarded(mniMiniEntrust, [this] { OpenMiniEntrust(); });
    guarded(actRefreshMemStore, [this] {
        TRefreshForm dlg(this);
        dlg.exec();
    });
    // Triggers the other action instead of repeating its work, so the guarded handler runs, and
    // only while that action is enabled.
    connect(mniRefreshMem, &QAction::triggered, actRefreshMemStore, &QAction::trigger);
    guarded(actSendMsg, [this] { SendMessageDialog(); });
    // Works on the tab that was right-clicked, which need not be the current one; mnuClose and the
    // tab's own button close the current one.
    guarded(mniCloseTab, [this] {
        if (menu_)
            menu_->CloseTab(MenuCloseTab);
    });
    guarded(mniCloseOthers, [this] {
        if (menu_)
            menu_->CloseOthers(MenuCloseTab);
    });
    connect(mniCloseAllTabs, &QAction::triggered, mnuCloseAll, &QAction::trigger);
    guarded(N18, [this] {
        TfrmVersionInfo dlg(this);
        dlg.exec();
    });
    guarded(N19, [this] {
        TfrmHotKey dlg(this);
        dlg.exec();
    });
    guarded(mniAbout, [] { ShowAboutBox(); });
    guarded(N20, [this] { OpenOnlineService(); });
    guarded(actShowMsg, [] { ShowInstantMsg(); });
    guarded(actShowMenuOpt, [this] {
        mnuLoadMenu->setVisible(!mnuLoadMenu->isVisible());
        mnuFreeMenu->setVisible(!mnuFreeMenu->isVisible());
    });
    guarded(actLoadMenu, [this] {
        if (menu_)
            MenuLoader();
    });
    guarded(mniTaskBarTop, [this] {
        if (TConfigManager* cfg = ConfigManager())
            cfg->TabOrientation = QStringLiteral("toTop");
        // The two position entries are checkable but belong to no exclusive group. A click on the
        // entry already ticked would untick it, so both marks are set by hand; setChecked does not
        // emit triggered, so the handler does not call itself.
        mniTaskBarTop->setChecked(true);
        mniTaskBarBottom->setChecked(false);
        pgTaskBar->setShape(QTabBar::RoundedNorth);
    });
    guarded(mniTaskBarBottom, [this] {
        if (TConfigManager* cfg = ConfigManager())
            cfg->TabOrientation = QStringLiteral("toBottom");
        mniTaskBarTop->setChecked(false);
        mniTaskBarBottom->setChecked(true);
        pgTaskBar->setShape(QTabBar::RoundedSouth);
    });
    // Keeps exactly one of the three side bar entries ticked, even when the ticked one is clicked
    // again, and stores the choice as the given text.
    const auto align = [this](QAction* chosen, const char* value) {
        for (QAction* a : {mniOutlookMenuLeft, mniOutlookMenuRight, mniOutlookMenuNone})
            a->setChecked(a == chosen);
        if (TConfigManager* cfg = ConfigManager())
            cfg->MenuAlign = QString::fromLatin1(value);
    };
    guarded(mniOutlookMenuLeft, [this, align] { align(mniOutlookMenuLeft, "alLeft"); });
    guarded(mniOutlookMenuRight, [this, align] { align(mniOutlookMenuRight, "alRight"); });
    guarded(mniOutlookMenuNone, [this, align] { align(mniOutlookMenuNone, "alNone"); });
    guarded(mniAutoHideMenu, [this] {
        if (TConfigManager* cfg = ConfigManager())
            cfg->MenuHideOnOpen = mniAutoHideMenu->isChecked();
    });
    guarded(mnuStatusBar, [this] {
        pnlBottom->setVisible(mnuStatusBar->isChecked());
        if (TConfigManager* cfg = ConfigManager())
            cfg->StatusBarVisible = mnuStatusBar->isChecked();
    });
    connect(btnLeft, &QToolButton::clicked, this, [this] {
        tnMenu->hide();
        btnLeft->hide();
        btnRight->show();
    });
    connect(btnRight, &QToolButton::clicked, this, [this] {
        tnMenu->show();
        btnRight->hide();
        btnLeft->show();
    });
    connect(btnUp, &QToolButton::clicked, this, [this] { tnMenu->ScrollUp(); });
    connect(btnDown, &QToolButton::clicked, this, [this] { tnMenu->ScrollDown(); });
    connect(btnMsgClose, &QToolButton::clicked, this, [this] {
        StopTrayFlash();
        SetAllMsgReaded();
    });
    connect(tmrTrayFlash, &QTimer::timeout, this, [this] {
        // Swaps between two icons on each tick of 300 ms. StopTrayFlash puts the normal icon back,
        // whichever of the two was showing.
        trayBlank_ = !trayBlank_;
        RzTrayIcon1->setIcon(trayBlank_ ? LoadShellFaceIcon(QString(), QStringLiteral("menu"))
                                        : LoadShellFaceIcon(QString(), QStringLiteral("tarnclient")));
    });
    connect(RzTrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        // A plain click on the tray icon opens the messages only while the icon flashes, that is
        // while unread ones have been announced.
        if (why == QSystemTrayIcon::Trigger && tmrTrayFlash->isActive()) {
            StopTrayFlash();
            try {
                ShowInstantMsg();
            } catch (const KwError& e) {
                WriteErrorLog(e.message());
            }
        }
    });
    lblMsgNum->installEventFilter(this);
    // The close button follows the current tab even before a menu manager exists. An index below
    // zero means that no tab is left, so there is no active window to record.
    connect(pgTaskBar, &QTabBar::currentChanged, this, [this](int index) {
        PlaceCloseButton(index);
        if (!menu_ || index < 0)
            return;
        if (TFormInfo* info = menu_->ActiveFormInfo()) {
            if (TConfigManager* cfg = ConfigManager()) {
                cfg->ActiveMenuNo = info->Menu()->Row.vc_menu_no;
                // Quote windows hear that they are in front again.
                if (cfg->HqMode == 1 && info->Form())
                    QCoreApplication::postEvent(info->Form(), new QEvent(WindowMessageType(shellmsg::TabActivated)));
            }
            // Stands outside the configuration test, so the recent list is kept up to date even
            // without a configuration manager.
            menu_->TouchRecent(info->Menu()->Row.vc_menu_no);
        }
    });
    connect(pgTaskBar, &QTabBar::tabBarDoubleClicked, this, [this](int index) {
        if (menu_ && index == pgTaskBar->currentIndex())
            menu_->CloseCurrent();
    });
}

bool TfrmMain::Create()
{
    // What fails on the way ends the program as a stop raised in the window's creation.
    try {
        return CreateSteps();
    } catch (const KwStopException&) {
        // A stop raised deeper down is passed on as it is, instead of being wrapped as a failure
        // of the window's creation by the handler below.
        throw;
    } catch (const std::exception& e) {
        throw KwStopExitException::CreateFromError(QStringLiteral("MainFormCreate"), QString::fromUtf8(e.what()), true);
    }
}

bool TfrmMain::CreateSteps()
{
    if (!ShowSplash())
        EndProcess(0);
    WriteShellLog(5, QStringLiteral("开始主窗口的初始化操作..."));
    if (!StartSequence()) {
        EndProcess(0);
        // Reached only when EndProcess was replaced by a function that returns.
        return false;
    }
    // The operator's own folder, which his desks keep their locks and layouts under.
    if (const QString op = PlainOperatorNo(); !op.isEmpty())
        QDir().mkpath(ProgramDir() + QStringLiteral("/UserData/") + op);
    pgTaskBar->setVisible(pgTaskBar->count() > 0);
    if (const TConfigManager* cfg = ConfigManager())
        RzTrayIcon1->setToolTip(QStringLiteral("TARN: ") + cfg->UserName + QLatin1Char('(') + cfg->UserID +
                                QStringLiteral(")\n") + QStringLiteral("操作: 右键显示菜单\n消息: 任务栏图标闪动"));
    if (QSystemTrayIcon::isSystemTrayAvailable())
        RzTrayIcon1->show();
    return true;
}

// Sets the window up for the operator who has just logged in, at program start and again after
// ChangeUser. It returns false only when a password change that was required, or that the operator
// agreed to, did not succeed. Failures of the messages, the menu or the local deal store are
// logged and the start goes on.
bool TfrmMain::StartSequence()
{
    TConfigManager* cfg = ConfigManager();
    EventLog().LogEvent(QStringLiteral("10001"));
    // CloseSequence leaves this true, and as long as it is, MainReceive drops each push. It has to
    // be cleared before the subscriptions of the new operator start.
    Closing = false;
    if (cfg) {
        const QString state = cfg->PassWdState;
        // State 1 demands a new password at once and state 3 does so after a notice. State 2 only
        // asks: with ExpireDay 5 the question names 5 days, "no" carries on with the login, and
        // "yes" makes success of the change a condition.
        if (state == QLatin1String("1")) {
            if (!RunPasswordChange(cfg->UserID))
                return false;
        } else if (state == QLatin1String("2")) {
            if (AskYesNo(QStringLiteral("密码还有") + QString::number(cfg->ExpireDay) +
                         QStringLiteral("天就要到期了,是否现在修改密码?")) &&
                !RunPasswordChange(cfg->UserID))
                return false;
        } else if (state == QLatin1String("3")) {
            Inform(QStringLiteral("密码已经到期了,需要修改密码才能登录！"));
            if (!RunPasswordChange(cfg->UserID))
                return false;
        }
    }
    EventLog().LogEvent(QStringLiteral("10002"));
    // These three flags steer closeEvent. They are set again for each operator, since an earlier
    // path may have switched the question off or forced the close.
    AskBeforeClose = true;
    LogoutOnClose = true;
    ForcedClose = false;
    if (cfg) {
        SetCaption(cfg->SystemTitle() + QLatin1Char(' ') + cfg->VersionNo);
        mniAbout->setText(QStringLiteral("关于 ") + cfg->SubSystemName + QStringLiteral("(&A)"));
        // Comes before ArmLock and LoadLayout, which read the lock time, the tab position and the
        // status bar setting from this same object.
        cfg->LoadUserParameters();
    }
    EventLog().LogEvent(QStringLiteral("10003"));
    ArmLock();
    tmrCurrent->start();
    StartLoginCheck();
    WriteShellLog(5, QStringLiteral("开始加载主页面布局..."));
    LoadLayout();
    EventLog().LogEvent(QStringLiteral("10004"));
    LockHidden.clear();
    try {
        InitMessageMgnt(this);
    } catch (const KwError& e) {
        WriteShellLog(3, e.message());
    }
    EventLog().LogEvent(QStringLiteral("10005"));
    // The subscription calls run on a worker thread, so the window can appear without waiting for
    // the middleware.
    RunStartSubscriptions([this] { LoadStartData(); });
    executor_ = new TExecuteManager(this);
    // Returns true only if the text was written. With debugging off, or with no configuration,
    // nothing is logged and the caller is told so.
    executor_->DebugLog = [](const QString& text) {
        const TConfigManager* cfg = ConfigManager();
        if (!cfg || !cfg->Debug)
            return false;
        WriteShellLog(0, text);
        return true;
    };
    SetExecuteManager(executor_);
    EventLog().LogEvent(QStringLiteral("10006"));
    // Fills the panels now; otherwise they would stay blank until the first tick of tmrCurrent.
    UpdateStatus();
    EventLog().LogEvent(QStringLiteral("10007"));
    // The store follows the operator: a user switch freed the last one's.
    try {
        InitFlowInfoStore(this);
        if (const TFlowInfoMgnt* store = FlowInfoMgnt(); store && !store->SetAside().isEmpty())
            WriteShellLog(3, QStringLiteral("本地流水信息文件已损坏, 已另存为") + store->SetAside());
    } catch (const KwError& e) {
        WriteShellLog(3, e.message());
        WriteErrorLog(e.message());
    }
    return true;
}

// Creates the menu manager when there is none, which is the case at start-up and after
// CloseSequence has freed it, and then applies the saved view settings to widgets and menu ticks
// alike.
void TfrmMain::LoadLayout()
{
    const TConfigManager* cfg = ConfigManager();
    if (!menu_) {
        menu_ = new TMenuManager(this, pgTaskBar, mdiClient, tnMenu);
        SetMenuManager(menu_);
        connect(menu_, &TMenuManager::FormPlaced, this, [this](TFormInfo* info) {
            PlaceCloseButton(pgTaskBar->currentIndex());
            // The window just opened is the active one: its tab was made current with the bar quiet.
            if (TConfigManager* c = ConfigManager(); c && info && info->Menu())
                c->ActiveMenuNo = info->Menu()->Row.vc_menu_no;
        });
        connect(menu_, &TMenuManager::FormClosed, this, [this] { PlaceCloseButton(pgTaskBar->currentIndex()); });
        try {
            // A menu that cannot be loaded leaves the window open with what it has. The error goes
            // to both logs, and the load entry behind Ctrl+Alt+M can try again.
            MenuLoader();
        } catch (const KwError& e) {
            WriteShellLog(3, e.message());
            WriteErrorLog(e.message());
        }
        deskDock->SetMenu(menu_);
        deskDock->RestoreLayout();
    }
    statPanels[0]->setFixedWidth(0);
    btnRight->hide();
    btnLeft->show();
    const bool statusVisible = !cfg || cfg->StatusBarVisible;
    pnlBottom->setVisible(statusVisible);
    mnuStatusBar->setChecked(statusVisible);
    mniAutoHideMenu->setChecked(cfg && cfg->MenuHideOnOpen);
    // Any value other than "toBottom", and also a missing configuration, puts the tabs at the top.
    const bool bottomTabs = cfg && cfg->TabOrientation == QLatin1String("toBottom");
    mniTaskBarTop->setChecked(!bottomTabs);
    mniTaskBarBottom->setChecked(bottomTabs);
    pgTaskBar->setShape(bottomTabs ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
}

// Starts or stops the idle check by the current settings; a lock time of zero or less means no
// locking. It is called again after each event that may have changed the settings or stopped the
// timer: unlocking, joining again and an accepted settings dialog.
void TfrmMain::ArmLock()
{
    const TConfigManager* cfg = ConfigManager();
    if (cfg && cfg->EnableLock && cfg->LockTime > 0)
        tmrLock->start();
    else
        tmrLock->stop();
}

void TfrmMain::LockTick()
{
    const TConfigManager* cfg = ConfigManager();
    try {
        // LockTime is compared with milliseconds directly. With a value of 600000 the screen locks
        // at the first tick after more than ten minutes without input, so up to about a second
        // late.
        if (cfg && cfg->EnableLock && double(IdleMs()) > cfg->LockTime)
            LockScreen();
    } catch (...) {
        // Stops the timer before passing the error on, so that the same failure does not come back
        // each second.
        tmrLock->stop();
        throw;
    }
}

void TfrmMain::LockScreen()
{
    // The login dialog runs its own event loop, in which tmrLock would go on firing and try to
    // lock a second time. The timer therefore stops first and ArmLock starts it again after a
    // successful unlock.
    tmrLock->stop();
    LockHidden.clear();
    QList<QWidget*> hidden;
    // Hides each visible top-level window, not only this one, and notes it so that exactly these
    // come back. Windows that were already hidden stay hidden, and menus are left out.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->inherits("QMenu")) {
            hidden.append(w);
            LockHidden.append(QString::number(quintptr(w)));
            w->hide();
        }
    if (ShowLogin(2) == QDialog::Accepted) {
        ArmLock();
        // Shown in the reverse of the order in which they were hidden. The idle clock restarts
        // afterwards, because the time spent locked would otherwise count and lock the screen
        // again at once.
        for (auto it = hidden.crbegin(); it != hidden.crend(); ++it)
            (*it)->show();
        LockHidden.clear();
        lastInput_.restart();
    } else {
        // With the question switched off, closeEvent goes straight to the process end: it neither
        // asks, nor saves the settings, nor logs out.
        AskBeforeClose = false;
        close();
    }
}

bool TfrmMain::ShortcutBlocked() const
{
    return menu_ && menu_->AnyFixedBorderForm();
}

// Called for the application as a whole and also for the objects that installed it themselves. Qt
// runs application filters first, and an event answered with true goes no further, so a click
// handled here is not handled again by the object's own filter.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == statPanels[4] && QuotePanelEvent(event))
        return true;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        lastInput_.restart();
        break;
    case QEvent::MouseButtonRelease:
        if (watched == pgTaskBar && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            MenuCloseTab = pgTaskBar->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // tabAt gives -1 beside the tabs. Then no menu opens and the event is passed on as
            // unhandled.
            if (MenuCloseTab >= 0)
                pmMenuClose->popup(QCursor::pos());
            return MenuCloseTab >= 0;
        }
        if (watched == lblMsgNum) {
            StopTrayFlash();
            try {
                ShowInstantMsg();
            } catch (const KwError& e) {
                WriteErrorLog(e.message());
            }
            return true;
        }
        break;
    case QEvent::Shortcut:
        // With a fixed-border plug-in window open the main menu's shortcuts do nothing.
        if (qobject_cast<QAction*>(watched) && ShortcutBlocked())
            return true;
        break;
    default:
        break;
    }
    return TKwForm::eventFilter(watched, event);
}

namespace {

// The window that opened the compact ticket. The exported ShowMainFrame is a plain function and
// finds its window through this pointer, which turns null by itself when the window is destroyed.
QPointer<TfrmMain> g_frameHost;

}  // namespace

// Looks for the menu row of the compact futures desk; null means that no menu is loaded or that
// the operator does not have the row. The pointer belongs to the menu manager and must not be kept
// beyond FreeMenuManager.
const TMenuInfo* TfrmMain::LiteDeskRow() const
{
    if (!menu_)
        return nullptr;
    for (const auto& m : menu_->Menus())
        if (m->Row.vc_func_name == QLatin1String("DoFuturesDealLite"))
            return m.get();
    return nullptr;
}

// Opens the small always-on-top order window from the library named in the operator's own menu
// row, and minimises the main window. Without that row it does nothing. ShowMainFrame(0), called
// from the ticket's side, brings the main window back.
void TfrmMain::OpenMiniEntrust()
{
    const TMenuInfo* row = LiteDeskRow();
    if (!row)
        return;
    void* lib = MenuDllManager().LoadModule(row->Row.vc_dll_name);
    using TMiniOpener = void* (*)();
    auto opener = reinterpret_cast<TMiniOpener>(dlsym(lib, "DoTarnLiteFutureMiNiTrade"));
    if (!opener)
        throw KwError(row->Row.vc_dll_name + QStringLiteral("文件中未找到函数DoTarnLiteFutureMiNiTrade"));
    // One in view stays as it is; a closed one goes and the new one starts from the desk's
    // values again.
    if (miniEntrust_ && miniEntrust_->isVisible()) {
        miniEntrust_->raise();
        miniEntrust_->activateWindow();
        return;
    }
    delete miniEntrust_.data();
    // The library returns an untyped pointer, and this cast adjusts nothing, so the exported
    // function has to hand out an address that was a QWidget pointer when it was converted. The
    // window belongs to this class from here on.
    miniEntrust_ = static_cast<QWidget*>(opener());
    if (!miniEntrust_)
        return;
    // Set before the ticket is shown, so the exported ShowMainFrame already finds its window when
    // the ticket first calls it.
    g_frameHost = this;
    miniEntrust_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    miniEntrust_->show();
    miniEntrust_->raise();
    miniEntrust_->activateWindow();
    showMinimized();
}

void TfrmMain::ShowMainFrame(int Kind)
{
    if (Kind != 0)
        return;
    showNormal();
    raise();
    activateWindow();
}

// Entry point for plug-in libraries. It returns 0 when no ticket has been opened or the window is
// gone, and 1 when the request was passed on, even for a Kind other than 0, which the window
// ignores.
TARN_EXPORT int ShowMainFrame(int Kind)
{
    if (!g_frameHost)
        return 0;
    g_frameHost->ShowMainFrame(Kind);
    return 1;
}

void TfrmMain::FreeMenuManager()
{
    // The dock lets go of the manager before it is deleted. A second call does no harm: after
    // CloseSequence menu_ is null, and the destructor calls this once more.
    deskDock->SetMenu(nullptr);
    delete menu_;
    menu_ = nullptr;
}

// Ends the operator's work but keeps the window, for ChangeUser. It returns false only when a
// window refuses to close, and then subscriptions, stores and session are still untouched. An
// exception on the way is logged, the steps after it are skipped, and the result is still true.
bool TfrmMain::CloseSequence()
{
    bool result = true;
    try {
        WriteShellLog(5, QStringLiteral("开始清空菜单..."));
        if (menu_) {
            // The layout is saved while the windows are still open, because CloseAll takes them
            // away.
            deskDock->SaveLayout();
            result = menu_->CloseAll(true);
            if (!result)
                return false;
            FreeMenuManager();
        }
        // The compact ticket and the stores belong to the last operator: with them go his
        // subscriptions, while the link that holds them still stands.
        delete miniEntrust_.data();
        FreeDeskStores();
        delete tnMenu;  // with its panels
        // The manager that filled the old side menu is gone by now, so the panel can be replaced
        // by an empty one. It goes back to position 0 of the body's layout, left of the client
        // panel.
        tnMenu = new TTnMenu(pnlClient->parentWidget());
        tnMenu->PngBkgrd = Png("png.common.firsttitle.bkgrd");
        tnMenu->PngNormal = Png("png.common.firsttitle.normal");
        tnMenu->PngOver = Png("png.common.firsttitle.over");
        tnMenu->PngDown = tnMenu->PngOver;
        tnMenu->setFixedWidth(tnMenu->PngNormal.isNull() ? 100 : tnMenu->PngNormal.width());
        static_cast<QHBoxLayout*>(pnlClient->parentWidget()->layout())->insertWidget(0, tnMenu);
        // Set before the subscriptions are cancelled: from here MainReceive drops late pushes and
        // ConnectionLost no longer asks for a new login when the link is taken down on purpose.
        Closing = true;
        CancelSubscriptions();
        if (ExecuteManager() == executor_)
            SetExecuteManager(nullptr);
        delete executor_;
        executor_ = nullptr;
        // UpdateStatus looks the names up only while they are empty, so clearing them makes it
        // fetch those of the next operator.
        operatorName_.clear();
        companyName_.clear();
        ForgetCompanyMarkets();
        StopHqKeeper();
        StopLoginCheck();
        tmrLock->stop();
        tmrCurrent->stop();
        WriteShellLog(5, QStringLiteral("开始保存配置..."));
        if (TConfigManager* cfg = ConfigManager())
            cfg->SaveUserParameters();
        LockHidden.clear();
        // The logout is a call over the middleware, so it has to come before
        // EndMiddlewareConnection.
        if (LogoutOnClose)
            Logout();
        FreeMessageMgnt();
        FreeFlowInfoStore();
        EndMiddlewareConnection();
    } catch (const std::exception& e) {
        WriteShellLog(0, QStringLiteral("退出时处理异常！") + QString::fromUtf8(e.what()));
    }
    return result;
}

// Tells the back office that the session has ended; without a session id there is nothing to end.
// Failures are only logged, so a dead link does not keep the operator from leaving.
void TfrmMain::Logout()
{
    const TConfigManager* cfg = ConfigManager();
    if (!cfg || cfg->SessionID.isEmpty())
        return;
    try {
        TIN_LOGOUT rec;
        rec.vc_session_id = cfg->SessionID.left(20);
        TBiz2Packer packer;
        PackObject(&rec, &packer);
        TBiz2Unpacker reply;
        QString failure;
        CallRowsService(QStringLiteral("svc_rc_logout"), packer, reply, failure, 3000);
    } catch (const std::exception& e) {
        WriteShellLog(3, QString::fromUtf8(e.what()));
    }
}

// Order matters here: the old operator's windows and session are closed before the login appears.
// If a window refuses to close, the desk just shows again. If the new login is cancelled, the old
// session is already over and the program ends.
void TfrmMain::ChangeUser()
{
    if (!AskYesNo(QStringLiteral("确实要切换用户吗？")))
        return;
    // While the desk is hidden the login dialog and the splash are the program's last windows:
    // their closing must not end the program before the desk shows again.
    const bool quitOnClose = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const auto restoreQuit = qScopeGuard([quitOnClose] { QGuiApplication::setQuitOnLastWindowClosed(quitOnClose); });
    hide();
    if (!CloseSequence()) {
        show();
        return;
    }
    // CloseSequence normally stops this timer itself, but not when an exception cut it short. The
    // lock must not start while the login dialog is open.
    tmrLock->stop();
    if (ShowLogin(1) != QDialog::Accepted) {
        AskBeforeClose = false;
        EndProcess(0);
        return;
    }
    if (!ShowSplash()) {
        EndProcess(0);
        return;
    }
    StartSequence();
    RenewDeskStores();
    // Showing the window runs showEvent and with it SubscribeDealText. CancelSubscriptions has set
    // its counter back to zero, so the new operator's deal text is subscribed here.
    show();
}

void TfrmMain::ExitSystem()
{
    close();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // The event is refused in every case: either the window stays open, or EndProcess ends the
    // whole program. A forced close skips the question, the saving and the logout. A cleared
    // AskBeforeClose skips the same three steps. Only a question answered with yes saves the
    // settings and logs out.
    event->ignore();
    if (ForcedClose) {
        EndProcess(0);
        return;
    }
    if (AskBeforeClose && !AskYesNo(ExitQuestion(ConfigManager() ? ConfigManager()->SystemTitle() : QString())))
        return;
    // A normal exit leaves the session and keeps the operator's settings.
    if (AskBeforeClose) {
        if (TConfigManager* cfg = ConfigManager()) {
            try {
                cfg->SaveUserParameters();
            } catch (const std::exception& e) {
                WriteShellLog(3, QString::fromUtf8(e.what()));
            }
        }
        if (LogoutOnClose)
            Logout();
    }
    EndProcess(0);
}

// Keeps the close button on the current tab only: it is taken off the others, and a tab that
// already has one keeps it. With an index of -1 the first loop clears them all and none is added.
void TfrmMain::PlaceCloseButton(int index)
{
    for (int i = 0; i < pgTaskBar->count(); ++i)
        if (i != index && pgTaskBar->tabButton(i, QTabBar::RightSide))
            pgTaskBar->setTabButton(i, QTabBar::RightSide, nullptr);
    if (index < 0 || pgTaskBar->tabButton(index, QTabBar::RightSide))
        return;
    auto* close = new TPNGButton(pgTaskBar);
    close->setObjectName(QStringLiteral("btnTabClose"));
    close->setFixedSize(14, 14);
    close->SetImageNormal(Png("png.common.menuclose.normal"));
    close->SetImageOver(Png("png.common.menuclose.hover"));
    close->SetImageDown(Png("png.common.menuclose.down"));
    if (close->ImageNormal().isNull())
        close->setText(QStringLiteral("×"));
    // The tab goes with its window, which may refuse.
    connect(close, &TPNGButton::clicked, this, [this] {
        // The button sits only on the current tab, so closing the current window is closing this
        // tab, and no index has to be stored that could change when tabs move.
        if (menu_)
            menu_->CloseCurrent();
    });
    pgTaskBar->setTabButton(index, QTabBar::RightSide, close);
}

// Shows the newest message and the unread count and starts the tray flash; a count of 3 reads
// "【还有3条未读消息】". A count of zero takes both signs away.
void TfrmMain::ApplyNewMessages(const QString& last, int unread)
{
    if (unread > 0) {
        tmrTrayFlash->start();
        lblMsg->setText(last);
        lblMsgNum->setText(QStringLiteral("【还有") + QString::number(unread) + QStringLiteral("条未读消息】"));
        pnlMsgTips->show();
    } else {
        StopTrayFlash();
        pnlMsgTips->hide();
    }
}

void TfrmMain::StopTrayFlash()
{
    tmrTrayFlash->stop();
    trayBlank_ = false;
    RzTrayIcon1->setIcon(LoadShellFaceIcon(QString(), QStringLiteral("tarnclient")));
}

// Receives the events that threads and libraries post to the window, so the work is done on the
// user-interface thread. The casts below trust the event number: whoever posts ThreadError must
// send a TThreadErrorEvent, and NewMessages a TNewMessagesEvent.
void TfrmMain::customEvent(QEvent* event)
{
    const int msg = WindowMessageOf(event->type());
    try {
        switch (msg) {
        case shellmsg::ReLogin: {
            // The session check and both timers rest while the link is down and the dialog is
            // open. They start again only when the dialog reports 1; any value other than 0 and 1
            // ends the program.
            StopLoginCheck();
            tmrLock->stop();
            tmrCurrent->stop();
            const int joined = ShowReLoginDialog();
            if (joined == 0)
                break;  // a dialog is already open and deals with it
            if (joined == 1) {
                ArmLock();
                tmrCurrent->start();
                StartLoginCheck();  // takes the rejoined session of this thread
                // The quote keeper outlives the lost link, so it is handed this thread's new
                // middleware context instead of being restarted.
                if (THqTimer* keeper = HqKeeper())
                    keeper->Relink(CurrentTuxedoContext());
                statPanels[3]->setText(QStringLiteral("连接中断重连成功！"));
            } else {
                EndProcess(0);
            }
            break;
        }
        case shellmsg::Lock:
            LockScreen();
            break;
        case shellmsg::ThreadError:
            ShowMessageBox(static_cast<TThreadErrorEvent*>(event)->Text, QStringLiteral("提示"));
            break;
        case shellmsg::NewMessages: {
            auto* e = static_cast<TNewMessagesEvent*>(event);
            ApplyNewMessages(e->LastText, e->Unread);
            break;
        }
        case shellmsg::Frozen:
            Inform(QStringLiteral("该账户已被冻结!将自动退出!"));
            // Closes without a question; closeEvent then also skips saving and logout.
            AskBeforeClose = false;
            close();
            break;
        case shellmsg::ShowExitNotice:
            ShowExitNotice(0, QString());
            break;
        case shellmsg::CloseExitNotice:
            CloseExitNotice();
            break;
        case shellmsg::QuoteLink:
        default:
            TKwForm::customEvent(event);
            break;
        }
    } catch (const KwError& e) {
        WriteErrorLog(e.message());
    }
}

// Runs each second. The two names are looked up only while they are empty, so once found they cost
// no further lookups until CloseSequence clears them.
void TfrmMain::UpdateStatus()
{
    const TConfigManager* cfg = ConfigManager();
    if (!cfg)
        return;
    statPanels[5]->setText(cfg->DateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (operatorName_.isEmpty()) {
        try {
            GetOperatorName(cfg->UserID, operatorName_);
        } catch (const KwError&) {
            // An unknown operator shows no name; tried again on the next tick.
        }
        if (operatorName_.isEmpty())
            operatorName_ = cfg->UserName;
    }
    if (companyName_.isEmpty())
        companyName_ = CompanyDisplayName(cfg->CompanyNo);
    statPanels[6]->setText(operatorName_);
    statPanels[1]->setText(companyName_);
    // Asks for a repaint, in which QuotePanelEvent checks the quote links anew; this is how the
    // icon follows their state within a second.
    statPanels[4]->update();
}

void TfrmMain::ShowSystemParams()
{
    TSystemManageFrm dlg(this);
    // The dialog may have changed the lock settings, so the idle timer is set up again from the
    // current values.
    if (dlg.exec() == QDialog::Accepted)
        ArmLock();
}

void TfrmMain::ShowLocalStation()
{
    TfrmLocalStation dlg(this);
    dlg.exec();
}

void TfrmMain::OpenOnlineService()
{
    const QString link = GetSysParameterText(70028, QString()).trimmed();
    const QUrl url(link);
    // Only a web address is handed to the browser.
    if (link.size() > 5 && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))) {
        QDesktopServices::openUrl(url);
        return;
    }
    const TConfigManager* cfg = ConfigManager();
    Inform(QStringLiteral("在线客服建设中，请拨打客服电话：") + (cfg ? cfg->ServicePhone : QString()));
}

// ---- pushes ------------------------------------------------------------------------------

namespace {

// Gives an empty text for a push without a data row, so callers can compare the result without
// testing the pointer first.
QString Field(TBizUnpacker* d, const char* name)
{
    return d ? d->FindField(QLatin1String(name))->AsString() : QString();
}

QString OperatorNo()
{
    const TConfigManager* cfg = ConfigManager();
    return cfg ? cfg->UserID : QString();
}

}  // namespace

// Makes the start-up subscriptions and returns the error texts joined together. It runs on the
// loading thread and therefore touches no widget; LoadStartData carries the text over to the
// status panel.
QString TfrmMain::MakeStartSubscriptions()
{
    const TConfigManager* cfg = ConfigManager();
    const QString company = cfg ? cfg->CompanyNo : QString();
    const QString op = OperatorNo();
    const QString login = cfg ? cfg->LoginID : QString();
    QStringList errors;
    // Tries one subscription and logs and collects its error. The four table subscriptions below
    // ignore the result, so one failing does not hold back the others.
    const auto one = [&](const QString& type, const QString& filter) {
        QString err;
        const bool ok = sbscrbMain->Subscribe(type, filter, err);
        if (!ok) {
            WriteShellLog(0, err);
            errors << err;
        }
        return ok;
    };
    one(QString(pushes::kBaseData), QString(pushes::kEveryone));
    one(QString(pushes::kCompanyTable), pushes::CompanyTableFilter(company));
    one(QString(pushes::kOperatorTable), pushes::OperatorTableFilter(op));
    one(QString(pushes::kBaseData), QStringLiteral("2"));
    // The chain does not wait for the tables: a deal push is worth having without them.
    const std::pair<QString, QString> chain[] = {{QString(pushes::kRealDeal), pushes::OperatorFilter(op)},
                                                 {QString(pushes::kShutdown), QString(pushes::kEveryone)},
                                                 {QString(pushes::kShutdownCancel), QString(pushes::kEveryone)},
                                                 {QString(pushes::kLoginState), pushes::LoginFilter(login)}};
    // The chain stops at its first failure: if the shutdown subscription fails, the cancel and
    // login state ones are not tried, and each leaves an empty log line instead.
    bool go = true;
    for (const auto& [type, filter] : chain) {
        if (go) {
            go = one(type, filter);
        } else {
            WriteShellLog(0, QString());
        }
    }
    return errors.join(QString());
}

// Called at each showing of the window but subscribes only at the first, when the counter is 0.
// The counter goes up even if a subscription failed, so the next attempt comes after
// CancelSubscriptions has reset it. With SubRealDeal off, nothing is counted, and a later showing
// can still subscribe.
void TfrmMain::SubscribeDealText()
{
    const TConfigManager* cfg = ConfigManager();
    if (!cfg || !cfg->SubRealDeal)
        return;
    if (DealTextShowings == 0) {
        try {
            const QString filter = pushes::OperatorFilter(OperatorNo());
            QString err;
            if (!sbscrbEntrust->Subscribe(QString(pushes::kRealDeal), filter, err))
                WriteDebugLog(QStringLiteral("========框架订阅成交回报主推失败：") + err);
            if (!sbscrbEntrust->Subscribe(QString(pushes::kFutureRealDeal), filter, err))
                WriteDebugLog(QStringLiteral("委托数据本地缓存：订阅期货成交回报主推数据失败：") + err);
        } catch (const std::exception& e) {
            WriteDebugLog(QStringLiteral("框架订阅服务器端成交主推消息。") + QString::fromUtf8(e.what()));
        }
    }
    DealTextShowings = (DealTextShowings + 1) % 99999999;
}

void TfrmMain::SendMessageDialog()
{
    // The dialog below runs its own event loop, so the action can be triggered again while it is
    // open. The open dialog then comes to the front instead of a second one being nested in it.
    if (sendMsg_) {
        sendMsg_->raise();
        sendMsg_->activateWindow();
        return;
    }
    TfrmSendMsg dlg(this);
    sendMsg_ = &dlg;
    dlg.exec();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    N16->setVisible(false);
    SubscribeDealText();
}

// Handles a push in two passes: the first brings the memory stores up to date, the second reacts
// to messages about the session itself. The text is logged at the end for each type of message
// that gets that far.
void TfrmMain::MainReceive(const QString& msgType, const QString& keyWord, TBizUnpacker* d)
{
    if (Closing)
        return;
    const TConfigManager* cfg = ConfigManager();
    if (msgType == pushes::kBaseData && keyWord == u"2") {
        if (Field(d, "vc_table_name").toUpper() == u"TSTOCKINFO" && d) {
            const QString code = Field(d, "vc_report_code"), market = Field(d, "c_market_no");
            // A row with a stop flag field counts as a suspension notice even when the flag is
            // empty, and price limits in the same row are then not looked at. Limits are stored
            // only if both are non-zero, so an unset limit does not overwrite a known one.
            if (d->HasField(u"c_stop_flag") && d->HasField(u"vc_report_code") && d->HasField(u"c_market_no")) {
                const QString flag = Field(d, "c_stop_flag");
                if (!flag.isEmpty() && !code.isEmpty() && !market.isEmpty())
                    MemStoreSetStopFlag(code, market, flag);
            } else if (d->HasField(u"vc_report_code") && d->HasField(u"c_market_no") && d->HasField(u"en_lupper_lim") &&
                       d->HasField(u"en_llower_lim")) {
                const double upper = d->FindField(u"en_lupper_lim")->AsFloat();
                const double lower = d->FindField(u"en_llower_lim")->AsFloat();
                if (!code.isEmpty() && !market.isEmpty() && upper != 0 && lower != 0)
                    MemStoreSetPriceLimits(code, market, upper, lower);
            }
        }
    } else if ((msgType == pushes::kBaseData && keyWord == pushes::kEveryone) || msgType == pushes::kCompanyTable ||
               msgType == pushes::kOperatorTable) {
        const QString table = Field(d, "vc_table_name");
        if (!table.isEmpty())
            RefreshMemStore(table);
    } else if (msgType == pushes::kRealDeal && d) {
        pushes::TPUSH_REALDEAL row;
        ReadRowToObject(d, &row);
        // The encoded bytes are kept in named variables, because the record is filled from their
        // raw pointers and these must stay valid until the store has taken the deal.
        const QByteArray direction = GbkEncode(row.c_entrust_direction);
        const QByteArray inter = GbkEncode(row.vc_inter_code);
        RRealdeal deal{row.l_realdeal_serial_no, direction.constData(), row.l_business_time / 100,
                       row.l_deal_amount,        row.en_deal_price,     inter.constData()};
        MemStoreAddRealdeal(deal);
    }
    if (msgType == pushes::kLoginState) {
        if (cfg && keyWord == pushes::LoginFilter(cfg->LoginID)) {
            Inform(Field(d, "vc_client_state_msg"));
            // The close is put off until this handler has returned, so the window is not closed
            // from inside the subscription's own callback. ForcedClose makes it final, with no
            // question asked.
            ForcedClose = true;
            QTimer::singleShot(0, this, [this] { close(); });
        }
    } else if (msgType == pushes::kShutdown) {
        // Only a notice meant for desk clients and for everyone or this operator ends this one.
        const QString type = Field(d, "c_client_type"), op = Field(d, "l_operator_no");
        // An empty field means no restriction. Type "1" with operator "0" reaches every desk, type
        // "1" with another operator's number is ignored here, and so is any other type.
        const bool forUs = (type.isEmpty() || type == u"1") && (op.isEmpty() || op == u"0" || op == OperatorNo());
        if (forUs) {
            bool ok = false;
            const int minutes = Field(d, "c_time_count").trimmed().toInt(&ok);
            if (!ok)
                throw KwError(QStringLiteral("\"") + Field(d, "c_time_count") + QStringLiteral("\"不是有效的整数"));
            // tmrExit fires once a second, so the minutes become ticks: "2" gives 120. A later
            // notice overwrites the running countdown and its text is shown anew.
            ExitCountdown = minutes * 60;
            ExitText = Field(d, "vc_msg_context");
            ExitShown = false;
            tmrExit->start();
        }
    } else if (msgType == pushes::kShutdownCancel) {
        // A cancel is announced only if a countdown is running, so desks that were not addressed
        // by the shutdown stay quiet.
        if (tmrExit->isActive()) {
            tmrExit->stop();
            ExitShown = false;
            Inform(Field(d, "vc_msg_context"));
        }
    }
    mmoMsg->appendPlainText(QStringLiteral("收到消息: sMsgType: ") + msgType + QStringLiteral(", sKeyWord:") + keyWord);
}

// Counts the seconds down and closes at zero without a question. The notice appears at the first
// tick; with a time of 0 minutes that first tick already closes the window and no text is shown.
void TfrmMain::ExitTick()
{
    --ExitCountdown;
    if (ExitCountdown <= 0) {
        tmrExit->stop();
        AskBeforeClose = false;
        ExitCountdown = 0;
        close();
        return;
    }
    if (!ExitShown) {
        // Set before the box opens: ticks that arrive while it is open then only count down and do
        // not open another, so an unanswered box does not delay the exit.
        ExitShown = true;
        const QString text = std::exchange(ExitText, QString());
        Inform(text);
    }
}

// Turns each deal row into a line in the hint panel and an entry in the local store. The try block
// lies inside the loop, so a row that fails costs only itself, and the loop header still moves on
// to the next.
void TfrmMain::DealTextReceive(const QString& msgType, const QString&, TBizUnpacker* d)
{
    if ((msgType != pushes::kRealDeal && msgType != pushes::kFutureRealDeal) || !d)
        return;
    const QString me = OperatorNo();
    for (; !d->IsEOF(); d->Next()) {
        try {
            const int serial = int(d->FindField(u"l_realdeal_serial_no")->AsInt64());
            // A row without an operator field is taken as this operator's own, since the
            // subscription is already filtered by operator. Rows of another operator, or without a
            // positive serial number, are skipped.
            const QString op = d->HasField(u"l_operator_no") ? Field(d, "l_operator_no") : me;
            if (serial <= 0 || op != me)
                continue;
            const QString inter = Field(d, "vc_inter_code");
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            const RStockinfo* stock = stocks->GetStock(inter);
            if (!stock)
                continue;
            QLocale c = QLocale::c();
            c.setNumberOptions(QLocale::DefaultNumberOptions);  // "#,##0" wants the separators
            // Prices get three decimals and amounts none, both with thousands separators: 12.5 is
            // shown as 12.500 and an amount of 1200 as 1,200.
            const QString text = QStringLiteral("成交流水信息：") +
                                 DirectionName(GbkDecode(stock->Market), Field(d, "c_entrust_direction")) +
                                 QLatin1Char(' ') + GbkDecode(stock->Name) + QLatin1Char('(') +
                                 GbkDecode(stock->ReportCode) + QStringLiteral(") ") + QStringLiteral(" 成交价格: ") +
                                 c.toString(d->FindField(u"en_deal_price")->AsFloat(), 'f', 3) +
                                 QStringLiteral(", 成交数量: ") +
                                 c.toString(qint64(d->FindField(u"l_deal_amount")->AsFloat()));
            // The desk's clock, the server's, as the status bar's own shows it.
            const TConfigManager* cfg = ConfigManager();
            const QDateTime now = cfg ? cfg->DateTime() : QDateTime::currentDateTime();
            statPanels[2]->setText(QLatin1Char('[') + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                                   QStringLiteral("]: ") + text);
            TFlowInfoItem item;
            item.type = 2;
            item.serial = serial;
            // The text is cut to 600 UTF-16 units before the raw copy below, which does no
            // checking of its own; the message field must hold at least that many.
            const QString cut = text.left(600);
            std::copy_n(reinterpret_cast<const char16_t*>(cut.utf16()), cut.size(), item.message);
            // Date and time are stored as plain numbers: 5 March 2024 becomes 20240305, and
            // 09:05:07 becomes 90507, without the leading zero.
            item.date = now.date().toString(QStringLiteral("yyyyMMdd")).toInt();
            item.time = now.time().toString(QStringLiteral("HHmmss")).toInt();
            item.businessType = 4;
            AddFlowInfo(item);
        } catch (const std::exception&) {
            // a row the cache cannot name is skipped
        }
    }
}

void TfrmMain::ConnectionLost()
{
    statPanels[3]->setText(QStringLiteral("服务器已经断开"));
    mmoMsg->appendPlainText(QStringLiteral("服务器已经断开"));
    statMain->repaint();
    // Posted and not called, so the login dialog does not open inside the subscription's callback.
    // When Closing is set the link is being ended on purpose and no new login is wanted.
    if (!Closing)
        QCoreApplication::postEvent(this, new QEvent(WindowMessageType(shellmsg::ReLogin)));
}

void TfrmMain::CancelSubscriptions()
{
    // Each kept subscription is cancelled by itself, so none stays behind for the next user.
    QString last;
    for (TSubscribe* s : {sbscrbMain, sbscrbEntrust}) {
        for (const auto& [type, filter] : s->Subscriptions()) {
            QString err;
            const bool ok = s->Unsubscribe(false, type, filter, err);
            last = (ok ? QStringLiteral("退订消息成功, ") : QStringLiteral("退订消息失败, ")) + err;
            statPanels[3]->setText(last);
        }
        // The link ends with the close sequence and its registrations with it: the next
        // operator's subscriptions register anew on his own link.
        s->Unregister();
    }
    if (!last.isEmpty())
        mmoMsg->appendPlainText(last);
    // Zero makes the next showing of the window subscribe the deal text again. The exit countdown
    // stops too, so a notice given to the last operator does not close the desk under the next
    // one.
    DealTextShowings = 0;
    tmrExit->stop();
}

// ---- shell threads, quote state, clock ---------------------------------------------------

void TfrmMain::StartLoginCheck()
{
    // A check still running is asked to stop first, so that calling this again after a new login
    // leaves only one in charge.
    StopLoginCheck();
    if (!SessionRefresh)
        return;
    // The interval setting falls back to "60" when the parameter cannot be read; an interval that
    // works out as 0 switches the check off.
    QString param = QStringLiteral("60");
    try {
        param = GetFrameParam(1001, param);
    } catch (const KwError& e) {
        WriteShellLog(3, e.message());
    }
    const int ms = LoginCheckIntervalMs(param);
    if (ms == 0)
        return;
    auto* t = new TRefreshStatusTimer(this, SessionRefresh, this);
    t->setObjectName(QStringLiteral("LoginCheck"));
    t->Interval = ms;
    t->StatusPanel = statPanels[3];
    connect(t, &QThread::finished, t, &QObject::deleteLater);
    loginCheck_ = t;
    t->start();
}

void TfrmMain::StopLoginCheck()
{
    // Asked, not waited for: a call under way ends by itself and the thread then goes.
    if (TRefreshStatusTimer* t = loginCheck_.data())
        t->Stop();
    // Forgets the thread at once, even if it is still finishing its last call, so that
    // StartLoginCheck can put a new one in its place. The old one deletes itself when it finishes,
    // or the destructor waits for it.
    loginCheck_.clear();
}

TRefreshStatusTimer* TfrmMain::LoginCheck() const
{
    return loginCheck_.data();
}

// The body of the loading thread. It makes the slow calls itself and passes each result to the
// window as a queued call, because widgets may be used only on the user-interface thread.
void TfrmMain::LoadStartData()
{
    const QString errors = MakeStartSubscriptions();
    // Direct when the body runs on the user-interface thread itself.
    QMetaObject::invokeMethod(
        this,
        [this, errors] {
            if (!errors.isEmpty())
                statPanels[3]->setText(errors);
        },
        Qt::AutoConnection);
    const TConfigManager* cfg = ConfigManager();
    const QStringList servers = LoadHqServerList(cfg ? cfg->ConfigPath() + QStringLiteral("hqserver.ini") : QString());
    QMetaObject::invokeMethod(
        this,
        [this, servers] {
            // The call may wait in the queue while the operator is already leaving. A keeper
            // started then would escape the StopHqKeeper of the close sequence.
            if (!Closing)
                StartHqKeeper(servers);
        },
        Qt::AutoConnection);
}

void TfrmMain::StartHqKeeper(const QStringList& servers)
{
    StopHqKeeper();
    hqServers_ = servers;
    auto* t = new THqTimer(hqServers_, this, this);
    t->setObjectName(QStringLiteral("HqTimer"));
    t->StatusPanel = statPanels[3];
    // What the keeper reads through the middleware is read here, where the link lives.
    try {
        t->LoadLevel2();
        t->Markets();
    } catch (const std::exception& e) {
        // An error here is only shown; the keeper starts all the same with whatever was loaded.
        statPanels[3]->setText(QString::fromUtf8(e.what()));
    }
    connect(t, &QThread::finished, t, &QObject::deleteLater);
    hqTimer_ = t;
    t->start();
}

void TfrmMain::StopHqKeeper()
{
    if (THqTimer* t = hqTimer_.data()) {
        // Shutdown asks the thread to end, and the wait then blocks the user interface for at most
        // five seconds. A thread that takes longer is freed by its finished signal, and the
        // destructor still waits for it.
        t->Shutdown();
        // The links' connect time-out bounds this; a keeper that takes longer ends by itself.
        t->wait(QDeadlineTimer(5000));
    }
    hqTimer_.clear();
    hqServers_.clear();
}

THqTimer* TfrmMain::HqKeeper() const
{
    return hqTimer_.data();
}

// Takes a position in this window's coordinates and shows the state of the quote links above the
// status bar. With nothing to list, the hint is hidden.
void TfrmMain::ShowQuoteHints(const QPoint& pos)
{
    QString status;
    try {
        status = HqGetAllStatus(1024);
    } catch (const KwError&) {
        // no quote library: only the keeper's line
    }
    FillQuoteHints(hintList, status, hqTimer_ ? hqTimer_->NotConnected() : QString());
    if (hintList->count() == 0) {
        hintList->hide();
        return;
    }
    // Above the status bar, at the pointer.
    const QPoint at = Client()->mapFrom(this, pos);
    const int top = Client()->mapFrom(this, statMain->mapTo(this, QPoint(0, 0))).y();
    // Keeps the list inside the window. The inner max is needed because std::clamp requires an
    // upper bound no lower than the lower one: with a client 300 wide and a list 400 wide the
    // bound would be -100, and becomes 0.
    const int x = std::clamp(at.x(), 0, std::max(0, Client()->width() - hintList->width()));
    hintList->move(x, std::max(0, top - hintList->height()));
    hintList->raise();
    hintList->show();
}

void TfrmMain::HideQuoteHints()
{
    hintList->hide();
}

// Draws the quote panel and handles its clicks and moves. True means the event is finished:
// painting returns true so that the label does not draw over the icon, while moves return false so
// that eventFilter goes on to count them as input.
bool TfrmMain::QuotePanelEvent(QEvent* event)
{
    QLabel* panel = statPanels[4];
    const TConfigManager* cfg = ConfigManager();
    const bool flow = cfg && cfg->SubRealDeal;
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter p(panel);
        bool connected = false;
        try {
            connected = HqIsAllConnected() > 0;
        } catch (const KwError&) {
            // No quote library: drawn as not connected.
        }
        const QImage icon = Png(connected ? "png.common.statusbar.iconhq" : "png.common.statusbar.iconhqdsc");
        if (!icon.isNull())
            p.drawImage(QPoint(5, (panel->height() - icon.height()) / 2), icon);
        if (flow) {
            QFont f(QStringLiteral("微软雅黑"));
            f.setPointSize(9);
            p.setFont(f);
            p.setPen(QColor(0xA0, 0x87, 0x41));
            p.drawText(QRect(panel->width() - 55, 0, 55, panel->height()), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("成交流水"));
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The deal flow text takes the rightmost 55 pixels, the same rectangle as in the painting
        // above; in a panel 150 wide a click counts from x = 96. The number must be changed in
        // both places together.
        if (flow && at.x() > panel->width() - 55) {
            try {
                // The function is found by name and cast, so the one registered under it must take
                // no arguments and return a pointer.
                reinterpret_cast<void* (*)()>(FindHostFunction("ShowFlowInfoQueryForm"))();
            } catch (const KwError& e) {
                WriteErrorLog(e.message());
            }
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The small area around the icon, x from 7 to 19 and y from 7 to 21. Moving out of it
        // hides the list again, and so does leaving the panel.
        if (at.x() > 6 && at.x() < 20 && at.y() > 6 && at.y() < 22)
            ShowQuoteHints(panel->mapTo(this, at));
        else
            HideQuoteHints();
        return false;
    }
    case QEvent::Leave:
        HideQuoteHints();
        return false;
    default:
        return false;
    }
}

void TfrmMain::CheckClockJump()
{
    // Where the wall clock should be if nobody had set it. With a base of 1000000 and 5000 ms
    // elapsed, 1005000 is expected; a reading of 1003500 is within the 2000 allowed, while 1065000
    // counts as a change.
    const qint64 expected = wallAtSteadyZero_ + steady_.elapsed();
    const qint64 wall = WallClockMs();
    if (std::abs(wall - expected) <= 2000)
        return;
    // Moves the base so that the new time is the expected one; in that example it becomes 1060000.
    // Without this, the same jump would be reported again each second.
    wallAtSteadyZero_ = wall - steady_.elapsed();
    TimeChanged();
}

void TfrmMain::TimeChanged()
{
    TConfigManager* cfg = ConfigManager();
    if (!cfg)
        return;
    QDateTime t;
    try {
        t = ServerTime();
    } catch (const std::exception&) {
        // No server time: the panel shows none.
    }
    // A time that is missing, invalid or not after the epoch gives way to this computer's own
    // clock, so the configuration always receives a usable time.
    cfg->SetDateTime(t.isValid() && t.toMSecsSinceEpoch() > 0 ? t : QDateTime::currentDateTime());
}
