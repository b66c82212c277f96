#pragma once
// TfrmMain: the shell's MDI frame. Menu rows open plug-in windows as MDI children with a
// tab each; it owns the start sequence, the screen lock, the user switch and the exit.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/windowmessages.h"
#include "platform/msghub/msghubevents.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QMainWindow;
class QMdiArea;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QSystemTrayIcon;
class QTabBar;
class QTimer;
class QToolButton;
class TExecuteManager;
class TMenuInfo;
class TMenuManager;
class TSubscribe;
class TDeskDock;
class TBizUnpacker;
struct TFlowInfoItem;
class TTnMenu;
class THintList;
class THqTimer;
class TRefreshStatusTimer;
class TPageControlStyle;

class TfrmMain : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // ---- parts -----------------------------------------------------------------------
    QMenuBar* mmMain;
    QMenu* mnuSystem;
    QMenu* mnuView;
    QMenu* mnuWindow;
    QMenu* mnuHelp;
    QAction *actSystem, *actRefreshMemStore, *actLock, *actChangeUser, *actChangePass, *actExit, *mniTaskBarTop,
        *mniTaskBarBottom, *mniOutlookMenuLeft, *mniOutlookMenuRight, *mniOutlookMenuNone, *mniAutoHideMenu, *mnuStatusBar,
        *actShowMenuOpt, *actLoadMenu, *mnuLoadMenu, *mnuFreeMenu, *mniAbout, *actShowMsg, *actSendMsg, *N18, *N20, *N17,
        *N19, *mnuClose, *mnuCloseAll, *mniLoadLayout, *mniSaveLayout, *mniSetLayout, *mniSysHelp, *mnuToolBar;
    QTabBar* pgTaskBar;
    TTnMenu* tnMenu = nullptr;
    QWidget* pnlClient;
    QMainWindow* dockHost;  // the dock areas around the desk
    QMdiArea* mdiClient;
    TDeskDock* deskDock;
    QWidget* pnlMsgTips;
    QLabel* lblMsg;
    QLabel* lblMsgNum;
    QToolButton* btnMsgClose;
    QWidget* pnlBottom;
    QToolButton *btnLeft, *btnUp, *btnDown, *btnRight;
    QStatusBar* statMain;
    QLabel* statPanels[7];
    QTimer* tmrLock;
    QTimer* tmrCurrent;
    QSystemTrayIcon* RzTrayIcon1;
    QMenu* pmTrayIcon;
    QMenu* pmMenuClose;  // the task bar's tabs: right click
    QAction *mniCloseTab, *mniCloseOthers, *mniCloseAllTabs;
    int MenuCloseTab = -1;  // the tab pmMenuClose was opened on
    QMenu* pmDropDown;      // the caption's drop-down
    QAction *mniRefreshMem, *N16;
    QTimer* tmrTrayFlash;  // the tray icon's animation while messages are unread
    TSubscribe* sbscrbMain;
    TSubscribe* sbscrbEntrust;
    QTimer* tmrExit;         // the shutdown countdown ordered by the back office
    QPlainTextEdit* mmoMsg;  // hidden: one line per message heard

    // ---- state -----------------------------------------------------------------------
    bool AskBeforeClose = false;
    bool ForcedClose = false;
    bool LogoutOnClose = false;
    bool Closing = false;
    QStringList LockHidden;  // windows the lock hid, as decimal ids
    int ExitCountdown = 0;   // seconds
    QString ExitText;
    bool ExitShown = false;
    int DealTextShowings = 0;

    // ---- seams (tests and the later shell units replace them) -------------------------
    std::function<void(int code)> EndProcess;                          // ends the process at once
    std::function<bool(const QString&)> AskYesNo;                      // yes/no question captioned "提示"
    std::function<void(const QString&)> Inform;                        // message captioned "提示"
    std::function<bool()> ShowSplash;                                  // the loader's steps; false ends the start
    std::function<int()> ShowReLoginDialog;                            // 1 reconnected, 2 give up
    std::function<int(int mode)> ShowLogin;                            // the login window's modal result
    std::function<void()> MenuLoader;                                  // the menu rows into the menu manager
    std::function<qint64()> IdleMs;                                    // milliseconds since the last user input
    std::function<void(std::function<void()>)> RunStartSubscriptions;  // on a worker by default
    std::function<void(const TFlowInfoItem&)> AddFlowInfo;             // into the flow store
    std::function<bool(QString& message)> SessionRefresh;              // the login check's call; none: no check
    std::function<QDateTime()> ServerTime;                             // re-read when the wall clock jumps
    std::function<qint64()> WallClockMs;                               // ms since the epoch

    // Steps 2.1-2.10 without the splash's modal window.
    bool Create();
    // The start sequence (also after a user switch).
    bool StartSequence();
    void LoadLayout();
    void LockScreen();
    void LockTick();
    void ArmLock();
    void ChangeUser();
    bool CloseSequence();
    // Exit by the exit command or the window's close box.
    void ExitSystem();
    bool ShortcutBlocked() const;
    void ShowSystemParams();
    void ShowLocalStation();
    void OpenOnlineService();
    // The message-sending dialog, modal; a second call while it is open only raises it.
    void SendMessageDialog();
    void ApplyNewMessages(const QString& last, int unread);
    TMenuManager* Menu() const { return menu_; }
    TExecuteManager* Executor() const { return executor_; }
    void UpdateStatus();
    // The tab close button sits on the active tab only.
    void PlaceCloseButton(int index);
    void StopTrayFlash();

    // ---- pushes ------------------------------------------------------------------------
    // The start-up subscriptions on sbscrbMain; the failures' texts joined (empty: all held).
    QString MakeStartSubscriptions();
    // The deal-text subscriptions, at the first showing with the deal text on.
    void SubscribeDealText();
    void MainReceive(const QString& msgType, const QString& keyWord, TBizUnpacker* data);
    void DealTextReceive(const QString& msgType, const QString& keyWord, TBizUnpacker* data);
    void ConnectionLost();
    void ExitTick();
    // Cancels what both components subscribed (before a user switch or the exit).
    void CancelSubscriptions();

    // ---- shell threads, quote state, clock ------------------------------------------------
    THintList* hintList;              // the quote links' lines over the icon panel
    TPageControlStyle* taskBarStyle;  // the task bar's pictures and close button
    QTimer* tmrClockJump;             // watches the wall clock against the steady one
    void StartLoginCheck();
    void StopLoginCheck();
    TRefreshStatusTimer* LoginCheck() const;
    // The start-up loader's body: the subscriptions, then the keeper with hqserver.ini's lines.
    void LoadStartData();
    void StartHqKeeper(const QStringList& servers);
    void StopHqKeeper();
    THqTimer* HqKeeper() const;
    // The hint list filled from the quote library's status and the keeper, above the status
    // bar at the pointer pos (main window coordinates); hidden when it has no line.
    void ShowQuoteHints(const QPoint& pos);
    void HideQuoteHints();
    // The wall clock moved: the configuration manager's time from the server again.
    void TimeChanged();
    // tmrClockJump's tick: TimeChanged when the wall clock jumped since the last tick.
    void CheckClockJump();

protected:
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void connectSignals();
    void FreeMenuManager();
    void Logout();
    // The menu row of the compact futures desk the operator holds; none without it.
    const TMenuInfo* LiteDeskRow() const;
    void OpenMiniEntrust();

public:
    // "ShowMainFrame"(0): the main window back in front.
    void ShowMainFrame(int Kind);
    QAction* mniMiniEntrust = nullptr;

private:
    TMenuManager* menu_ = nullptr;
    TExecuteManager* executor_ = nullptr;
    QElapsedTimer lastInput_;
    QString operatorName_, companyName_;
    bool trayBlank_ = false;
    bool CreateSteps();
    bool QuotePanelEvent(QEvent* event);
    QPointer<TRefreshStatusTimer> loginCheck_;
    QPointer<THqTimer> hqTimer_;
    QPointer<QWidget> sendMsg_;
    // The mini order ticket of the compact futures desk; hidden, not freed, when it closes.
    QPointer<QWidget> miniEntrust_;
    QStringList hqServers_;
    QElapsedTimer steady_;
    qint64 wallAtSteadyZero_ = 0;
};

// "确实要退出" + SystemTitle + "吗?"
QString ExitQuestion(const QString& systemTitle);
// Appends "YYYY-MM-DD HH:NN:SS.ZZZ  message" to Log/Error.Log beside the program.
void WriteErrorLog(const QString& message);
