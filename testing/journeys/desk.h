#pragma once
// The desk journeys: the real program, started the way main() starts it, against a back office
// with the demo seed, driven only as its user drives it (keys, clicks, the menu bar, the side
// menu bar, the tabs).
//
// Every journey runs in a process of its own, because the program ends the way it always
// does (at once, on a normal exit). RunJourney in the test starts this executable again as
// the "desk process" for that one test; there the same call logs in, runs the script inside
// the program's event loop and exits through the menu. The test process reads back what
// failed, then checks the back office and the program folder's Log/Error.Log.
//
// The back office is the one run.sh starts: the backoffice program in a process of its own,
// on free ports, over a database file made from the demo seed, with its quote feed (named by
// the desk's config/hqserver.ini), its quote services and its conditional-order passes. The
// checks before and after a journey see that database file; the journal they read is the
// program's own.

#include "client/tests/clienttesting.h"
#include "testing/drawn.h"

#include <QJsonObject>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <iosfwd>
#include <utility>
#include <vector>

class QAbstractButton;
class QComboBox;
class QDate;
class QDateTimeEdit;
class QLineEdit;
class QModelIndex;
class QAbstractItemView;
class QTableView;
class QWidget;
class TfrmMain;

namespace testing_support {
class BackOfficeFixture;
}

namespace journeys {

// The shown one of a window's children of that name (a desk keeps hidden twins on other pages).
template <typename T>
T* Visible(QWidget* Window, const char* Name)
{
    for (T* w : Window->findChildren<T*>(QString::fromLatin1(Name)))
        if (w->isVisible())
            return w;
    return nullptr;
}

// A demo operator of the README.
struct Operator {
    const char* name;
    const char* login;
    const char* password;
    bool passwordExpiring = false;  // the start asks whether to change it now (answered No)
};
extern const Operator kDemoOperators[5];
void PrintTo(const Operator& op, std::ostream* os);
const Operator& DemoOperator(const char* name);

// The running program as its user sees it. Only in the desk process.
class Desk {
public:
    explicit Desk(const Operator& op) : op_(op) { }
    const Operator& Who() const { return op_; }
    TfrmMain* Main() const;

    // The login window: user, password and the code shown, typed; "登录" clicked.
    void LogIn(QWidget* loginWindow, const Operator& op);
    // Side menu bar: rest on the group, wait for its panel, click the item (atClick runs just
    // before the click, for a timing).
    void OpenFromSideBar(const QString& group, const QString& item, const std::function<void()>& atClick = {});
    // Menu bar: open the menu, click the action (by its caption without the "(&X)" key).
    void ChooseFromMenuBar(const QString& menu, const QString& action);
    // The MDI window with this caption once its tab shows and its grid holds minRows rows.
    QWidget* WaitForWindow(const QString& caption, int minRows);
    // A click on the window's tab; the window once it shows in front.
    QWidget* ChooseTab(const QString& caption);
    // The close button of the window's tab; true when the window went.
    bool CloseWithTab(const QString& caption);
    // Right click on the window's tab, then the item of the tab menu (pmMenuClose).
    void ChooseFromTabMenu(const QString& caption, const QString& item);
    // Ctrl+Q on the main window; true when no window is left.
    bool CloseAllWindows();
    int OpenWindowCount() const;
    // Push lines in the main window's message memo.
    int Heard() const;

    // The back office's admin channel (BACKOFFICE_ADMIN of the test process), with the token of
    // the file the back office named at start (BACKOFFICE_ADMIN_TOKEN).
    QJsonObject Admin(const QJsonObject& request) const;

    // Runs the event loop until done() holds; a failure naming what when the deadline passes.
    bool WaitFor(const std::function<bool()>& done, int ms, const char* what) const;

    // The guide's picture of the desk as it stands (or of one window): written into
    // docs/guide/screens/<name>.png only when the guide-screens target runs the journey.
    void Picture(const char* name, QWidget* window = nullptr) const;

    // Normal exit: "退出系统", then Yes. Does not return when the program ends.
    void Exit();

private:
    const Operator& op_;
};

// A program folder like the installed one: the libraries it loads by name, the skin and log
// settings of the build, the stations of the back office at port, the login check every second;
// with feedPort, the quote stations of the shipped config/hqserver.ini at that port, as run.sh
// writes them.
class DeskFolder : public client_testing::ProgramFolder {
public:
    explicit DeskFolder(quint16 port, quint16 feedPort = 0);
};

using Script = std::function<void(Desk&)>;
using BackOfficeCheck = std::function<void(testing_support::BackOfficeFixture&)>;

// Logs op in, runs script in the program, exits normally. In the test process: the whole
// journey in a desk process of its own, then after() with the back office it talked to.
void RunJourney(const Operator& op, const Script& script, const BackOfficeCheck& after = {});

// Operators one after another against one back office (a maker, then his checker): before()
// prepares it (a parameter, a row) ahead of the first login; each leg is a desk process of
// its own with the checks of RunJourney; after() checks the back office at the end.
struct Leg {
    const Operator& op;
    Script script;
};
void RunJourneys(const std::vector<Leg>& legs, const BackOfficeCheck& before, const BackOfficeCheck& after = {});

// The quote feed of the journeys' back office: its script (clock, quotes, refused
// subscriptions), as backoffice --quote-script FILE reads it (backoffice/feed/quotefeed.h).
struct Market {
    QJsonObject quoteScript;
    // The markets' sessions as the demo seed has them; otherwise the last one runs to midnight,
    // so that no desk sees its market day over whatever the hour the suite runs at.
    bool seededHours = false;
    // The day the back office is started on (yyyymmdd, --date), as run.sh on that day starts
    // it; empty: the test programs' trading day.
    QString startDay;
};
void RunJourneys(const std::vector<Leg>& legs, const BackOfficeCheck& before, const BackOfficeCheck& after,
                 const Market& market);

// Whether this process is a desk process (the executable's main() asks).
bool InDeskProcess();

// Deadlines: a shared, loaded machine starts a desk slowly.
inline constexpr int kStartMs = 120000;
inline constexpr int kStepMs = 30000;
// A modal window open this long with nobody answering it fails the journey.
inline constexpr int kUnansweredMs = kStepMs;

// The rows of a grid's model that show the text in one of their cells.
int RowsShowing(const QAbstractItemView* grid, const QString& text);
// What the view's delegate paints in a cell, as the user sees it (testing/drawn.h).
using DrawnCell = testing_support::DrawnCell;
DrawnCell Drawn(QAbstractItemView* grid, const QModelIndex& cell);
// Whether a row of the grid shows the text in any column.
bool GridShows(const QAbstractItemView* grid, const QString& text);
// Whether one row of the grid shows every one of the texts, each in a cell of its own.
bool RowHolds(const QAbstractItemView* grid, const QStringList& texts);
// Whether a visible label of the form's quote panel ("pnlPricePanel") shows the text.
bool QuotePanelShows(QWidget* form, const QString& text);
// A click on the shown page of that caption ("&" marks left out): a tab widget's own bar first,
// then any tab bar within. A missing page fails the test; false then.
bool ClickTab(QWidget* w, const QString& caption);
// Whether the window shows a page of that caption, as ClickTab finds it.
bool HasTab(QWidget* w, const QString& caption);
// "指令管理" → "银行间指令" from the side bar and its page of that caption: the page's window
// (by object name) once shown, the "银行间指令" window in *window; nullptr when it never is.
QWidget* OpenInterbankPage(Desk& desk, const QString& tab, const char* formName, QWidget** window = nullptr);
// "试算风险" ("btnRiskCheck") on an instruction form: the answer box's text, the box closed; empty
// when no answer came.
QString RunRiskTrial(Desk& desk, QWidget* form);
// "确定" ("btnYes") on an instruction form, its confirmation window ("ConfirmForm") pictured and
// accepted by "确认": the window's text once issued() holds; empty when it never did.
QString IssueThroughConfirmation(Desk& desk, QWidget* form, const char* picture, const std::function<bool()>& issued);
// "修改" ("btnModify") on the instruction desk's current line, "确定" on the reason asked
// ("frmEditReason"): the modify form (by object name) is handed to fill, which sends it. True once
// it was filled and closed.
bool ModifyWithReason(Desk& desk, QWidget* window, const char* formName, const std::function<void(QWidget*)>& fill);
// "确定" on a ticket, its confirmation accepted and then its result box: the texts of both.
std::pair<QString, QString> SendTicket(Desk& desk, QWidget* ticket);
// The items of a multiple-choice picker (by object name) whose texts hold the captions, clicked
// in its list dropped down with Alt+Down; Return closes it.
void ClickItems(QWidget* dialog, const char* name, const QStringList& captions);
// Clicks the first shown cell of a table that holds the text; false when none does.
bool ClickRowShowing(QTableView* grid, const QString& text);
// Scrolls the cell into view and clicks it, as the user picks a row; the first shown column
// when the index's own is hidden.
void ClickCell(QAbstractItemView* grid, const QModelIndex& cell);
// Left or Right pressed on the grid until its current cell stands in the column, as a keyboard
// user walks along a row; false when the cursor stops short of it.
bool WalkToColumn(QAbstractItemView* grid, int column);
// A send's entrusts stand under their batch's row, which may come folded: each row of the
// page's shown grids is picked and Space pressed, again when that folded an open one. True when
// a row opened.
bool OpenBatchRows(QWidget* page);
// "字段选择" as a user works it: the button opens the column chooser, the last shown column is
// switched off by a click on its "是否可见" cell and "确定"; checks that the grid hides it.
void HideLastShownColumn(Desk& desk, QAbstractButton* chooser, QAbstractItemView* grid);
// The same, the chooser opened some other way (a menu's item).
void HideLastShownColumn(Desk& desk, const std::function<void()>& open, QAbstractItemView* grid);
// The line edit of a named field: its "edtValue" where it has one (the value boxes), else its
// first; null when the form has no such field.
QLineEdit* ValueOf(QWidget* form, const char* name);
// Whether an edit draws its whole text where the user sees it: the line it draws the text on
// (its contents less the text margins and the two pixels a line edit keeps at each side) shows
// whole in the widgets it sits in and holds the text and the cursor after it.
bool EditDrawsWhole(const QLineEdit* Edit);
// Typed as a user types into a field and leaves it: a click at its left, the text selected and
// typed over, Tab.
void TypeAndTab(QLineEdit* edit, const QString& text);
// Typed over what the field holds as an input method puts it in: the text selected, then the
// committed string (Chinese as well as digits).
void TypeOver(QLineEdit* edit, const QString& text);
// A check box or radio button set as wanted with Space, as the keyboard user does (a click
// at the middle of a wide box misses its indicator and text).
void Tick(QAbstractButton* button, bool on);
// A check box's caption read along its row with the editor standing in it, as "<the box's
// words> [<the editor's text>] <the words after>"; empty when the editor is not right of the box.
QString CaptionAroundEditor(QAbstractButton* box, QWidget* editor);
// A page of "caption: edit" cells as it reads: every row but the last holds perRow shown cells
// (a hidden one leaves no gap), and a text longer than its edit shows its start.
void ExpectCellsPacked(QWidget* page, int perRow);
// The futures entrust lists open with "未成" ticked (open entrusts only): a user who wants every
// status of the day unticks it in each list the window shows.
void ShowEveryEntrustStatus(QWidget* window);
// A box's item as a user picks it: a click on the arrow opens the list, the arrow keys walk to
// the item and Return takes it. The text form picks the first item matching by flags.
void ChooseItem(QComboBox* box, int index);
void ChooseItem(QComboBox* box, const QString& text, Qt::MatchFlags flags = Qt::MatchExactly);
// A date typed as a user types it: a click into the edit, its first section selected, the
// digits typed (each full section moves on to the next). For zero-padded numeric formats.
void TypeDate(QDateTimeEdit* edit, const QDate& date);
// The day's lines of the stand-in fund-transfer library in the desk's folder, one object a
// command.
QList<QJsonObject> CashWireJournal();
// The stand-in's refusal rule in the desk's folder ("BusinFlag=0", "OriginalNo=…") with its
// message; false when the file cannot be written.
bool RefuseCashTransfers(const QString& Rule, const QString& Message);
// A desk's "参数定制" dialog opened by a click on Button: its caption and its shown check boxes
// as "text" (ticked) or "text-" (not), read and left with "取消"; empty when none opened.
QStringList ParamDialogTicks(Desk& desk, QAbstractButton* Button, QString& Caption);

}  // namespace journeys

namespace journeys {

// What a user would find wrong in a shown window, one finding a fault: a column title that is a
// field name or a placeholder, labels or inputs lying over each other, an input smaller than it
// can be read at, an embedded form with a frame or a base caption, a figure without its format.
struct WindowFault {
    QString window;  // object name of the form (or window) that holds the widget
    QString widget;  // the widget's object name, else its class in its named parent
    QString text;    // what it shows: the title, the caption, the cell's text, the label's
    QString what;    // which rule, and the detail
};
std::vector<WindowFault> WindowFaults(QWidget* window);
// The faults of a window the user sees, each one not in the table of known faults failing the
// journey once (where: the step that showed it). The Desk runs it on every window shown, on
// every modal dialog a journey answers and at every picture.
void CheckShownWindow(QWidget* window, const char* where);
// The texts and inputs of a ticket as drawn, each as "name: rect" when a text is cut, an input
// is narrower than it can be read, or two overlap where they show, across the ticket's panels.
QStringList TicketClashes(QWidget* Ticket);

}  // namespace journeys
