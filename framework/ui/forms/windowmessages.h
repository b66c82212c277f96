#pragma once
// Every window message of the system by its number, and the one way a number becomes a Qt
// event type (QEvent::User + number). A number means what its receiver makes of it: windows
// that use the same number for messages of their own keep a name each for it here.

#include <QEvent>

constexpr QEvent::Type WindowMessageType(int message)
{
    return QEvent::Type(QEvent::User + message);
}

// The message number an event carries; negative for Qt's own events.
constexpr int WindowMessageOf(QEvent::Type type)
{
    return int(type) - int(QEvent::User);
}

// ---- base forms ---------------------------------------------------------------------
// Resumes the query's display updates (WM_USER + 102).
constexpr int WM_KW_RESUMEQUERY = 1126;

// ---- the shell's main window -----------------------------------------------------------
namespace shellmsg {
constexpr int Placed = 1127;        // placement notice to a plug-in window
constexpr int TabActivated = 1128;  // to a plug-in window whose tab became current in quote mode
constexpr int ShowExitNotice = 1129;
constexpr int CloseExitNotice = 1130;
constexpr int ReLogin = 1131;
constexpr int Lock = 1132;           // lock the screen (also the key's lock when no login window is open)
constexpr int ThreadError = 1147;    // error text of a background worker
constexpr int NewMessages = 1244;    // operator messages arrived
constexpr int Frozen = 1245;         // the account was frozen
constexpr int FlowInfoAdded = 1354;  // a flow-information item was stored
constexpr int QuoteLink = 1524;      // the quote-link keeper's connect call raised
}  // namespace shellmsg

constexpr int WM_KW_THREADERROR = shellmsg::ThreadError;
constexpr int WM_FLOWINFO_ADDED = shellmsg::FlowInfoAdded;

// ---- the shell's own windows, each to itself ---------------------------------------------
namespace shellmsg {
constexpr int ReLoginAttemptDone = 1124;   // the re-login window's attempt ended
constexpr int FlowInfoShowRefresh = 1134;  // the flow-information query redraws its rows
constexpr int SplashLoaded = 2024;         // the splash window's load ended
constexpr int SubscribeReceived = 2045;    // the push component has pushes queued
constexpr int SubscribeClosed = 2046;      // the push component's link closed
}  // namespace shellmsg

// ---- the USB key, to the login window (the lock goes to the main window) ---------------------
constexpr int WM_UKEY_INSERTED = 2370;
constexpr int WM_UKEY_REMOVED = 2371;
constexpr int WM_UKEY_LOCKSCREEN = shellmsg::Lock;

// ---- the trend window, to itself ------------------------------------------------------
enum : int { WM_HISTREND_READY = 1144, WM_INDEX_HISTREND = 1145, WM_SUBSCRIBE_INDEX = 1146 };

// ---- the risk-set window, to itself ------------------------------------------------------
namespace riskmsg {
constexpr int LoadRiskSet = 1124;  // the lists load once the window is shown
}  // namespace riskmsg

// ---- the trading desks ----------------------------------------------------------------
namespace deskmsg {
constexpr int LayoutMenu = 1126;                           // asks a desk for its layout menu
constexpr int Placed = shellmsg::Placed;                   // the shell's placement notice
constexpr int ShowSecurityQuote = shellmsg::TabActivated;  // the desk's page became current
constexpr int WithdrawDone = 1155;                         // withdraw-all ended
}  // namespace deskmsg

// ---- the query panes -------------------------------------------------------------------
namespace panemsg {
constexpr int WithdrawDone = 1154;           // the entrust pane's withdraw ended
constexpr int LoadDone = 1160;               // the entrust pane's load ended: wParam 1 success, 2 failure
constexpr int PaneShown = 1164;              // the entrust pane's show ended: its first load may start
constexpr int DealShown = 1165;              // the deal pane's show ended: it subscribes once, then loads
constexpr int InstrPaneCheckChanged = 1151;  // the instruction pane's check marks changed
constexpr int InstrPaneLoadDone = 1190;      // the instruction pane's load ended: wParam 1 or 2
constexpr int QueryPaneInitView = 1154;      // a plain query pane's show ended: it sets up its view
}  // namespace panemsg

// ---- the conditional-order form, to itself -------------------------------------------------
namespace adventmsg {
constexpr int AfterShow = 1357;  // the form was shown: it lays out and loads once
constexpr int ShowQuote = 1368;  // shows the security's quote on the quote panel
}  // namespace adventmsg

// ---- the margin-loan monitor, to itself -----------------------------------------------------
namespace loanmsg {
// What finished, in the word parameter: the unit query's load (sent), the withdrawal worker,
// a close-out worker (posted).
constexpr int Done = 1166;
constexpr int LoadEnded = 10, WithdrawEnded = 1, CloseOutEnded = 2;
}  // namespace loanmsg

// ---- the stock-pool window, to itself ------------------------------------------------------
namespace poolmsg {
constexpr int LoadHoldings = 2136;  // the holdings load once their pane is laid out
}  // namespace poolmsg

// ---- the compact futures desk's cash pane, to itself ------------------------------------------
namespace fundcashmsg {
constexpr int AutoSize = 2136;  // the columns fit their texts once the rows are shown
}  // namespace fundcashmsg

// ---- hosts of embedded desks --------------------------------------------------------------
// A shortcut key that reached the application, forwarded to the desk of the active page
// (key code, key data).
constexpr int WM_DESK_SHORTCUT = 45124;

// The key of WM_DESK_SHORTCUT: its code and its data (the modifiers held).
class TDeskShortcutEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = WindowMessageType(WM_DESK_SHORTCUT);
    TDeskShortcutEvent(int Key, Qt::KeyboardModifiers Modifiers) : QEvent(kType), KeyCode(Key), KeyData(Modifiers) { }
    int KeyCode;
    Qt::KeyboardModifiers KeyData;
};

// A message of its number with its two words, for receivers that pass them on as they came.
class TWindowMessageEvent : public QEvent {
public:
    TWindowMessageEvent(int Message, qint64 WParam, qint64 LParam)
        : QEvent(WindowMessageType(Message)), WParam(WParam), LParam(LParam)
    {
    }
    qint64 WParam, LParam;
};

// ---- the bulk-trade and fixed-income deal windows -------------------------------------------
namespace dealmsg {
// The page of the active tab takes the key as a dialog key.
constexpr int DialogKey = WM_DESK_SHORTCUT;
// Accepted by both windows; the fixed-income window hands them to its confirmation page.
constexpr int Confirm3124 = 3124;
constexpr int Confirm3125 = 3125;
}  // namespace dealmsg

// ---- the order services (WM_USER + 300 to two different receivers) ------------------------------
// To the withdraw service's window: its reply is ready.
inline constexpr int kWithdrawReplyEvent = 1324;
// From a local store to the view that asked for the load: the load ended (both words 1).
inline constexpr int kWmLoadDataEnd = 1324;

// ---- the futures-spot basket window, posted to itself ------------------------------------
namespace spreadmsg {
constexpr int BusyEnd = 2257;    // LParam 1: a load ended
constexpr int RowsReady = 2258;  // a background load gathered its lines
constexpr int ShowError = 2268;  // the last error text
constexpr int ShowCloseColumns = 2279;
constexpr int HideCloseColumns = 2280;
constexpr int ShowServiceError = 2281;  // the last service error text
constexpr int SendResults = 2303;
constexpr int Unsubscribe = 2304;  // the pending unsubscribe code
constexpr int Subscribe = 2305;    // the pending subscribe code
constexpr int CalcCopies = 2313;
constexpr int CopiesResult = 2323;
}  // namespace spreadmsg

// ---- the multi-asset combination window, to itself -----------------------------------------
// Row messages are posted after the grid's edit; the step message ends a step (also the risk
// trial's answer to the portfolio window).
inline constexpr int WM_COMBI_FROZEN = 1130;
inline constexpr int WM_COMBI_SALE = 1144;
inline constexpr int WM_COMBI_VALUE = 1154;
inline constexpr int WM_COMBI_SELECT = 1173;
inline constexpr int WM_COMBI_STEP = 1166;
// The portfolio window is busy (a load or a send runs).
inline constexpr int WM_PORTFOLIO_BUSY = 1184;

// ---- the combination entrust window, posted by its workers (WM_USER + 192) ------------------
namespace combimsg {
// Word 1 send done, 2 send failed, 3 load done, 10 an exception in a worker.
constexpr int WorkerReport = 1216;
}  // namespace combimsg

// ---- the risk trial's answer, to the window that asked for it ------------------------------
namespace riskmsg {
constexpr int BatchTrialDone = 1166;   // the batch entry and the compact futures tickets
constexpr int SingleTrialDone = 1146;  // the multi-single entry
constexpr int MultiTrialDone = 1216;   // the multi-account entry (WM_USER + 192)
}  // namespace riskmsg

// ---- grids' posts after an edit, each to itself ------------------------------------------
namespace gridmsg {
constexpr int PostTick = 2053;      // a row's tick, applied after the click (WM_USER + 1029)
constexpr int CheckChanged = 2046;  // the multi-single entry grid's check marks changed
constexpr int PostPending = 2053;   // the IPO grid's pending edits
constexpr int Recalc = 2054;        // the IPO instruction's figures
}  // namespace gridmsg

// ---- the futures windows, each to itself ----------------------------------------------------
namespace futuresmsg {
constexpr int SubDataArrived = 1146;   // holdings: pushes arrived
constexpr int HoldingReload = 1169;    // holdings: reload the rows
constexpr int DisplaySetUp = 1144;     // holdings: lay out once shown
constexpr int HQQueryInit = 1131;      // quote list: set up once shown
constexpr int UnitStockReload = 1147;  // quote list: reload the positions
constexpr int DepositResults = 1129;   // deposit analysis: a worker's results
constexpr int ExceptionSetUp = 1156;   // exception query: set up once shown
constexpr int TicketTrend = 1144;      // a ticket's chart follows its check
}  // namespace futuresmsg

// ---- the pre-entrust modify window, from its availability queries --------------------------
constexpr int WM_BUY_AVAILABLE_CHANGED = 3369;
constexpr int WM_SALE_AVAILABLE_CHANGED = 3370;

// ---- the futures query desk, to itself ------------------------------------------------------
namespace spreadmsg {
constexpr int UpdateAssetStep = 32561;  // posted after the first display
}  // namespace spreadmsg

// ---- the bank module windows, each to itself ----------------------------------------------
namespace bank {
constexpr int WM_REEMBED = 2025;      // back into its panel (WM_USER + 1001)
constexpr int WM_HIDEPAGETAB = 2032;  // the sheet hides a page's tab (WM_USER + 1008)
}  // namespace bank

// ---- the quick-trade desk and its tiles ---------------------------------------------------
namespace quickmsg {
constexpr int WM_QUICK_QUOTE = 3224;    // to a tile: a quote (kind, reply)
constexpr int WM_QUICK_ADD = 3225;      // tile to desk, posted: a new schema
constexpr int WM_QUICK_MODIFY = 3226;   // posted: modify the tile's schema
constexpr int WM_QUICK_HIDE = 3227;     // posted: hide the schema
constexpr int WM_QUICK_DELETE = 3228;   // posted: delete the schema
constexpr int WM_QUICK_SENDLOG = 3229;  // sent: the result lines of a send
constexpr int WM_QUICK_LOGTEXT = 3230;  // one log text
}  // namespace quickmsg
