/*
 * Plays a user's whole session with the client program against a back office running in a process
 * of its own. RunJourneys has two roles: the test process prepares the database, starts the back
 * office and starts this same executable again for each leg, and that desk process reaches the
 * same call and runs the leg's script through RunInDesk. The desk tells its story in a report
 * file, which the test process turns into test failures, next to checks of the exit code, the
 * journal and the session rows. The helpers work widgets by simulated mouse and keys, so a modal
 * dialog's answer is armed before the click that opens it. The last part judges shown windows as
 * drawn.
 */
#include "testing/journeys/desk.h"

#include "backoffice/core/adminchannel.h"
#include "client/frmlogin.h"
#include "client/frmmain.h"
#include "client/menumanager.h"
#include "client/startup.h"
#include "client/tests/clienttesting.h"
#include "client/tnmenu.h"
#include "framework/data/common/fieldtext.h"
#include "framework/data/common/progdir.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/forms/kwforms.h"
#include "testing/backoffice_fixture.h"
#include "testing/drawn.h"
#include "testing/modal.h"
#include "testing/screens.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QListView>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOptionViewItem>
#include <QProcess>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace journeys {

// The name finds the row here and the operator's session rows in the database; the login and the
// password are what Desk::LogIn types.
const Operator kDemoOperators[5] = {
    {"admin", "00010001", "admin-demo"},     {"zhangwei", "00010002", "zhangwei-demo"},
    {"lina", "00010003", "lina-demo", true}, {"wangfang", "00010004", "wangfang-demo"},
    {"chenjie", "00010005", "chenjie-demo"},
};

// GoogleTest finds this by argument-dependent lookup and prints the operator's name where it would
// otherwise dump the object's bytes.
void PrintTo(const Operator& op, std::ostream* os)
{
    *os << op.name;
}

// An unknown name records a failure and returns the first operator, so the caller still holds a
// valid reference and the test can go on to its report.
const Operator& DemoOperator(const char* name)
{
    for (const Operator& op : kDemoOperators)
        if (qstrcmp(op.name, name) == 0)
            return op;
    ADD_FAILURE() << "no demo operator " << name;
    return kDemoOperators[0];
}

namespace {

constexpr char kDeskVariable[] = "TARN_JOURNEY_DESK";  // the report file of a desk process
constexpr char kLegVariable[] = "TARN_JOURNEY_LEG";    // which leg of several a desk process runs

// "文件(&F)" becomes "文件" and "&File" becomes "File". The bracketed form goes first, because its
// pattern needs the ampersand that the second step removes.
QString Plain(QString caption)
{
    return caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(QLatin1Char('&')).trimmed();
}

// What the desk process tells the test process: one line each, appended at once, so that a
// journey cut short by the program's own exit still leaves its story.
void Report(const QString& line)
{
    // The file is opened and closed for each line, so a line has left the program before whatever
    // comes next can end it.
    QFile f(qEnvironmentVariable(kDeskVariable));
    if (f.open(QIODevice::Append | QIODevice::Text)) {
        QString text = line;
        // The test process splits the report at line ends, so a message of several lines is folded
        // into one to stay one entry.
        f.write(text.replace(QLatin1Char('\n'), QLatin1String(" | ")).toUtf8() + '\n');
    }
}

// Passes the desk process's failed assertions to the test process. Each becomes a "FAIL " line
// with file, line number and message, which RunJourneys raises again as a failure of the real
// test.
class ReportFailures : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& r) override
    {
        if (r.failed())
            Report(QStringLiteral("FAIL %1:%2: %3")
                       .arg(QString::fromUtf8(r.file_name() ? r.file_name() : "?"))
                       .arg(r.line_number())
                       .arg(QString::fromUtf8(r.message())));
    }
};

// The pointer moves there, as a user's would, then the move event reaches the widget.
void PointAt(QWidget* w, QPoint p)
{
    // Code that asks QCursor::pos() then finds the same place that the move event carries.
    QCursor::setPos(w->mapToGlobal(p));
    QTest::mouseMove(w, p);
}

}  // namespace

// A program folder like the installed one: the libraries it loads by name, the skin and log
// settings of the build, the stations of this back office, the login check every second.
DeskFolder::DeskFolder(quint16 port, quint16 feedPort)
{
    const QDir bin(QCoreApplication::applicationDirPath());
    // Links rather than copies, so the folder runs the libraries of the current build. A name that
    // already exists makes QFile::link fail, which leaves the earlier link in place.
    for (const QString& lib : bin.entryList({QStringLiteral("lib*.so")}, QDir::Files))
        QFile::link(bin.filePath(lib), file(lib));  // the base links what it needs first
    QFile::link(bin.filePath(QStringLiteral("debugcfg")), file(QStringLiteral("debugcfg")));
    // The documents' templates the desks fill.
    QFile::link(bin.filePath(QStringLiteral("templates")), file(QStringLiteral("templates")));
    const QByteArray p = QByteArray::number(port);
    // The configuration file is named after the running executable, as the program's is.
    write(QStringLiteral("config/%1.xml").arg(QFileInfo(QCoreApplication::applicationFilePath()).baseName()),
          "<?xml version=\"1.0\"?>\n<Config><connection type=\"cttuxedo\"><tuxedo ip=\"127.0.0.1\" port=\"" + p +
              "\" station=\"本地站点\" proxytype=\"0\"/><ssl ssl_level=\"ssl\"/></connection></Config>\n");
    // The section name repeats the station named in the XML above, and both carry the same port;
    // change them together.
    write(QStringLiteral("config/server.ini"), "[本地站点]\nHOSTIP=127.0.0.1\nHOSTPORT=" + p + "\nSSL=ssl\nDEFAULTGP=A\n");
    QByteArray quotes = "[servertype]\nhs=沪深行情\n";
    // Without a feed port, or when the shipped file cannot be read, the desk gets this short text,
    // which names a server type and no station.
    if (feedPort) {
        // The shipped stations, pointed at the feed as run.sh points them.
        QFile shipped(bin.filePath(QStringLiteral("config/hqserver.ini")));
        // The (?m) option lets ^ and $ match at each line, so the ip= and port= lines of all
        // stations in the file are pointed at the one local feed.
        if (shipped.open(QIODevice::ReadOnly))
            quotes = QString::fromUtf8(shipped.readAll())
                         .replace(QRegularExpression(QStringLiteral("(?m)^ip=.*$")), QStringLiteral("ip=127.0.0.1"))
                         .replace(QRegularExpression(QStringLiteral("(?m)^port=.*$")),
                                  QStringLiteral("port=%1").arg(feedPort))
                         .toUtf8();
    }
    write(QStringLiteral("config/hqserver.ini"), quotes);
    write(QStringLiteral("config/tarninterface.ini"), "[FrameParam]\n1001=1\n");
    // The operators' own contract lists the program ships.
    QFile lists(bin.filePath(QStringLiteral("config/layout/selectstock.ini")));
    // Written as a copy, so a desk that saves its lists changes its own folder and not the build's
    // file.
    if (lists.open(QIODevice::ReadOnly))
        write(QStringLiteral("config/layout/selectstock.ini"), lists.readAll());
}

// The same test executable plays both roles. RunJourneys sets this variable in the environment of
// the desks it starts, and its presence tells the roles apart.
bool InDeskProcess()
{
    return !qEnvironmentVariableIsEmpty(kDeskVariable);
}

// ---- the desk as its user sees it -------------------------------------------------------------

TfrmMain* Desk::Main() const
{
    // Null until the main window exists. The helpers below use the result without a check, so they
    // belong in a script, which RunInDesk starts once the main window is visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<TfrmMain*>(w))
            return m;
    return nullptr;
}

// The window is checked for faults even when no pictures were asked for. A null window means the
// main window, which is brought to one fixed size; a window passed in is pictured at the size it
// has.
void Desk::Picture(const char* name, QWidget* window) const
{
    QWidget* shown = window ? window : static_cast<QWidget*>(Main());
    CheckShownWindow(shown, name);
    if (!testing_support::ScreensRequested())
        return;
    // The size of a common desk screen, so that the pictures show the panes side by side.
    if (!window && shown && shown->size() != QSize(1366, 768)) {
        // A maximized window would not take the new size, so it goes back to normal first. The
        // events are then processed to let the layout settle before the picture.
        shown->showNormal();
        shown->resize(1366, 768);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(testing_support::SaveScreen(shown, QString::fromLatin1(name) + QStringLiteral(".png"))) << name;
}

// Tests the condition on the GUI thread between rounds of events. A condition that already holds
// returns at once, even with a limit of zero. The limit is looked at between rounds, so a handler
// that runs a dialog's own event loop holds the wait until that dialog closes. On a time-out the
// failure names the modal window in the way, if there is one.
bool Desk::WaitFor(const std::function<bool()>& done, int ms, const char* what) const
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) {
            QWidget* modal = QApplication::activeModalWidget();
            ADD_FAILURE() << "waited " << ms << " ms for " << what
                          << (modal ? " with this window open: " + modal->objectName().toStdString() + " " +
                                          testing_support::BoxText(modal).toStdString()
                                    : std::string());
            return false;
        }
        // Handles what is pending for at most about 20 ms without waiting for new events; the
        // short sleep after it keeps the loop from taking a whole processor.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Fills in the login window as a user would and presses its button. It does not wait for the
// outcome: the timer in RunInDesk notices when the main window is up. A disabled user box is left
// as it stands and only the password and the code are typed.
void Desk::LogIn(QWidget* loginWindow, const Operator& op)
{
    auto* login = qobject_cast<TfrmLogin*>(loginWindow);
    ASSERT_NE(login, nullptr) << "the first window is " << loginWindow->objectName().toStdString();
    if (login->cboUserID->isEnabled()) {
        QLineEdit* user = login->cboUserID->lineEdit();
        QTest::mouseClick(user, Qt::LeftButton);
        // A login remembered from an earlier leg may stand in the box; without the select and
        // delete the new one would be typed into it.
        QTest::keyClick(user, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(user, Qt::Key_Delete);
        QTest::keyClicks(user, QString::fromLatin1(op.login));
    }
    QTest::mouseClick(login->edtPass, Qt::LeftButton);
    QTest::keyClicks(login->edtPass, QString::fromLatin1(op.password));
    QTest::mouseClick(login->edtVertiCode, Qt::LeftButton);
    // The code as the picture shows it; the picture itself is for people.
    QTest::keyClicks(login->edtVertiCode, login->VerificationCode());
    QTest::mouseClick(login->btnLoginPicture, Qt::LeftButton);
}

// The menu's buttons are reached through their rectangles, so the events go to the bar or the
// panel at the button's centre. The group opens by pointing at it, without a click, and the item
// is clicked once the panel is visible. A caption that is not there fails the assertion and
// returns from this function only, so the script goes on.
void Desk::OpenFromSideBar(const QString& group, const QString& item, const std::function<void()>& atClick)
{
    TTnMenu* bar = Main()->tnMenu;
    TTnMenuBtn* groupButton = nullptr;
    for (const auto& b : bar->Groups())
        if (b->Caption == group)
            groupButton = b.get();
    ASSERT_NE(groupButton, nullptr) << "no group " << group.toStdString() << " on the side menu bar";
    PointAt(bar, groupButton->Rect().center());
    TTnMenuSecond* panel = groupButton->Panel;
    ASSERT_TRUE(WaitFor([&] { return panel->isVisible(); }, kStepMs, "the group's panel"));
    TTnMenuBtn* itemButton = nullptr;
    for (const auto& b : panel->Buttons())
        if (b->Caption == item)
            itemButton = b.get();
    ASSERT_NE(itemButton, nullptr) << "no item " << item.toStdString() << " under " << group.toStdString();
    const QPoint at = itemButton->Rect().center();
    PointAt(panel, at);
    // Runs with the pointer already on the item, right before the click, so a caller can start a
    // clock or arm an answer at that moment.
    if (atClick)
        atClick();
    QTest::mouseClick(panel, Qt::LeftButton, {}, at);
}

// Captions are compared without their shortcut marks, and hidden actions are passed over. The
// simulated click is delivered directly, so a modal dialog that the action opens runs inside the
// last line here; its answer must be armed before this call, as Exit does.
void Desk::ChooseFromMenuBar(const QString& menu, const QString& action)
{
    QMenuBar* bar = Main()->mmMain;
    QAction* title = nullptr;
    for (QAction* a : bar->actions())
        if (a->menu() && Plain(a->text()) == menu)
            title = a;
    ASSERT_NE(title, nullptr) << "no menu " << menu.toStdString();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    QMenu* popup = title->menu();
    ASSERT_TRUE(WaitFor([&] { return popup->isVisible(); }, kStepMs, "the menu to open"));
    QAction* chosen = nullptr;
    for (QAction* a : popup->actions())
        if (Plain(a->text()) == action && a->isVisible())
            chosen = a;
    ASSERT_NE(chosen, nullptr) << "no " << action.toStdString() << " in " << menu.toStdString();
    const QPoint at = popup->actionGeometry(chosen).center();
    PointAt(popup, at);
    QTest::mouseClick(popup, Qt::LeftButton, {}, at);
}

namespace {

// The open windows the menu manager keeps, oldest row first.
QList<TFormInfo*> OpenWindows(TfrmMain* main)
{
    QList<TFormInfo*> all;
    if (TMenuManager* menu = main->Menu())
        for (const auto& m : menu->Menus())
            for (TFormInfo* info : m->Forms)
                all << info;
    return all;
}

// Takes the first open window with exactly this caption. Entries whose form pointer is null are
// skipped, so null means that no such window stands yet or that it has gone.
TFormInfo* WindowInfo(TfrmMain* main, const QString& caption)
{
    for (TFormInfo* info : OpenWindows(main))
        if (info->Form() && info->Form()->Caption() == caption)
            return info;
    return nullptr;
}

// Returns -1 when no tab has exactly this text. Closing a tab shifts the ones after it, so the
// callers look the index up again after a wait instead of keeping it.
int TabOf(const QTabBar* tabs, const QString& caption)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption)
            return i;
    return -1;
}

// True when some visible item view in the window has at least that many rows at its top level.
// Zero or fewer asks for nothing and holds even for a window without a grid.
bool Holds(QWidget* window, int rows)
{
    if (rows <= 0)
        return true;
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>())
        if (v->isVisible() && v->model() && v->model()->rowCount() >= rows)
            return true;
    return false;
}

}  // namespace

// A window counts as open when three things hold together: its form is visible, its tab is on the
// task bar, and one of its grids has minRows rows. On a time-out it returns null and adds a
// failure that lists what was open.
QWidget* Desk::WaitForWindow(const QString& caption, int minRows)
{
    QWidget* window = nullptr;
    const bool there = WaitFor(
        [&] {
            // Looked up anew in each round, because the form may be created or replaced while the
            // wait runs.
            TFormInfo* info = WindowInfo(Main(), caption);
            window = info ? info->Form() : nullptr;
            return window && window->isVisible() && TabOf(Main()->pgTaskBar, caption) >= 0 && Holds(window, minRows);
        },
        kStepMs, "the window with its tab and its rows");
    if (!there) {
        QStringList seen;
        // Writes each window as its caption followed by its grids, such as
        // "X[grdA:12,grdB(hidden):0]"; a row count of -1 means the grid has no model.
        for (TFormInfo* info : OpenWindows(Main())) {
            QStringList grids;
            if (info->Form())
                for (QAbstractItemView* v : info->Form()->findChildren<QAbstractItemView*>())
                    grids << QStringLiteral("%1%2:%3")
                                 .arg(v->objectName(), v->isVisible() ? QString() : QStringLiteral("(hidden)"))
                                 .arg(v->model() ? v->model()->rowCount() : -1);
            seen << (info->Form() ? info->Form()->Caption() : QStringLiteral("?")) + QLatin1Char('[') + grids.join(',') +
                        QLatin1Char(']');
        }
        QStringList tabs;
        for (int i = 0; i < Main()->pgTaskBar->count(); ++i)
            tabs << Main()->pgTaskBar->tabText(i);
        ADD_FAILURE() << "windows: " << seen.join("; ").toStdString() << "; tabs: " << tabs.join(",").toStdString()
                      << "; status: " << Main()->statPanels[3]->text().toStdString();
        return nullptr;
    }
    CheckShownWindow(window, caption.toUtf8().constData());
    return window;
}

// Clicks the tab and waits until its window is visible and the tab is the current one. A missing
// tab records a failure and returns null; after a time-out the result is what the last look found.
QWidget* Desk::ChooseTab(const QString& caption)
{
    QTabBar* tabs = Main()->pgTaskBar;
    const int index = TabOf(tabs, caption);
    if (index < 0) {
        ADD_FAILURE() << "no tab " << caption.toStdString();
        return nullptr;
    }
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QWidget* window = nullptr;
    WaitFor(
        [&] {
            TFormInfo* info = WindowInfo(Main(), caption);
            window = info && info->Form() && info->Form()->isVisible() ? info->Form() : nullptr;
            return window && tabs->currentIndex() == TabOf(tabs, caption);
        },
        kStepMs, "the window in front");
    return window;
}

// Selects the tab first, then waits for a close button on its right side and clicks it. Success
// needs both the tab and the menu manager's entry gone. A window that asks a question before it
// closes needs its answer armed by the caller.
bool Desk::CloseWithTab(const QString& caption)
{
    QTabBar* tabs = Main()->pgTaskBar;
    const int index = TabOf(tabs, caption);
    if (index < 0) {
        ADD_FAILURE() << "no tab " << caption.toStdString();
        return false;
    }
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QWidget* close = nullptr;
    if (!WaitFor([&] { return (close = tabs->tabButton(TabOf(tabs, caption), QTabBar::RightSide)) != nullptr; }, kStepMs,
                 "the tab's close button"))
        return false;
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    return WaitFor([&] { return TabOf(tabs, caption) < 0 && !WindowInfo(Main(), caption); }, kStepMs,
                   "the window to close with its tab");
}

// Opens the task bar's context menu with a right click on the tab. Unlike ChooseFromMenuBar, this
// compares the item's text as it stands, so a shortcut mark in the menu's text has to be part of
// the item passed in.
void Desk::ChooseFromTabMenu(const QString& caption, const QString& item)
{
    QTabBar* tabs = Main()->pgTaskBar;
    const int index = TabOf(tabs, caption);
    ASSERT_GE(index, 0) << "no tab " << caption.toStdString();
    QTest::mouseClick(tabs, Qt::RightButton, {}, tabs->tabRect(index).center());
    QMenu* popup = Main()->pmMenuClose;
    ASSERT_TRUE(WaitFor([&] { return popup->isVisible(); }, kStepMs, "the tab menu to open"));
    QAction* chosen = nullptr;
    for (QAction* a : popup->actions())
        if (a->text() == item)
            chosen = a;
    ASSERT_NE(chosen, nullptr) << "no " << item.toStdString() << " in the tab menu";
    const QPoint at = popup->actionGeometry(chosen).center();
    PointAt(popup, at);
    QTest::mouseClick(popup, Qt::LeftButton, {}, at);
}

int Desk::OpenWindowCount() const
{
    return int(OpenWindows(Main()).size());
}

// Sends Ctrl+Q to the main window and waits until both the menu manager's list and the task bar
// are empty, since either could lag behind the other.
bool Desk::CloseAllWindows()
{
    TfrmMain* main = Main();
    main->activateWindow();
    QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    return WaitFor([&] { return OpenWindowCount() == 0 && main->pgTaskBar->count() == 0; }, kStepMs, "Ctrl+Q to close all");
}

// Counts how often the words for a received message stand in the main window's message log. The
// log holds earlier messages as well, so a script compares the count before and after a step.
int Desk::Heard() const
{
    return int(Main()->mmoMsg->toPlainText().count(QStringLiteral("收到消息")));
}

// Sends a request to the back office's admin channel with the token added. Both environment
// variables are set by RunJourneys for the desk process, and the second names the token's file. An
// answer without "ok" records a failure and is still returned to the caller.
QJsonObject Desk::Admin(const QJsonObject& request) const
{
    QJsonObject withToken = request;
    withToken[QStringLiteral("token")] = QString::fromUtf8(ReadAdminToken(qEnvironmentVariable("BACKOFFICE_ADMIN_TOKEN")));
    const QJsonObject answer = AdminCall(qEnvironmentVariable("BACKOFFICE_ADMIN"), withToken);
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << QJsonDocument(answer).toJson().toStdString();
    return answer;
}

void Desk::Exit()
{
    // Armed before the menu choice, because the question opens inside that click and nothing after
    // it would run until the box is answered.
    testing_support::WhenModalNamed(
        QStringLiteral("frmAppMsgYesNo"),
        [](QWidget* box) {
            Report(QStringLiteral("ASKED %1").arg(testing_support::BoxText(box)));
            QTest::mouseClick(testing_support::Child<QPushButton>(box, "btnYes"), Qt::LeftButton);
        },
        kStepMs);
    ChooseFromMenuBar(QStringLiteral("系统管理"), QStringLiteral("退出系统"));
    // Only a program that did not end gets here.
    WaitFor([] { return false; }, kStepMs, "the program to end after its exit question");
}

// ---- running a journey ------------------------------------------------------------------------

namespace {

// Every window and dialog is checked as the user first sees it: once shown and laid out.
class CheckShownWindows : public QObject {
public:
    using QObject::QObject;
    // Installed on the application, so it sees the events of the objects on the GUI thread and
    // lets them pass by returning false. Popups and tool tips have other window types and are not
    // judged here.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::Show && w && w->isWindow() &&
            (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) {
            // A zero timer puts the check after the show and its layout have been handled. The
            // window is the timer's context, so the call is dropped if it is destroyed first, and
            // one hidden again in the meantime is skipped.
            QTimer::singleShot(0, w, [w] {
                if (w->isVisible())
                    CheckShownWindow(w, "shown");
            });
        }
        return false;
    }
};

// Sets up the listener, the window checks, the login answer and the script's timer, then calls
// TarnClientMain, inside which all of them run. The handlers refer to the local desk object, which
// lives as long as that call. A normal exit ends the process within the call, so the "RETURNED"
// line marks a run that left its event loop, and RunJourneys counts it as a failure.
void RunInDesk(const Operator& op, const Script& script)
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReportFailures);
    qApp->installEventFilter(new CheckShownWindows(qApp));
    // A dialog a journey answers is checked as it stands when the answer starts.
    testing_support::CheckAnsweredModals([](QWidget* w) { CheckShownWindow(w, "answered"); });
    Desk desk(op);
    testing_support::WhenModalNamed(
        QStringLiteral("frmLogin"),
        [&desk, &op](QWidget* w) {
            // The question about an expiring password comes out of the login itself, so its
            // answer, No, is armed before LogIn presses the button.
            if (op.passwordExpiring)
                testing_support::WhenModalNamed(
                    QStringLiteral("frmAppMsgYesNo"),
                    [](QWidget* box) {
                        QTest::mouseClick(testing_support::Child<QPushButton>(box, "btnNo"), Qt::LeftButton);
                    },
                    kStartMs);
            desk.LogIn(w, op);
        },
        kStartMs);
    // The script runs in the program's own event loop once the main window shows its menu.
    auto* ready = new QTimer(qApp);
    ready->setInterval(20);
    QObject::connect(ready, &QTimer::timeout, ready, [ready, &desk, script] {
        TfrmMain* main = desk.Main();
        // The script waits until the main window is visible, its side menu has items and no modal
        // window is open; otherwise its first clicks could miss or be blocked.
        if (!main || !main->isVisible() || !main->tnMenu || main->tnMenu->ItemsCount() == 0 ||
            QApplication::activeModalWidget())
            return;
        // Stopped before the script starts: the script processes events while it waits, and a
        // timer still running would start it a second time.
        ready->stop();
        ready->deleteLater();
        Report(QStringLiteral("MAIN"));
        script(desk);
        // Written before Exit, because a successful Exit does not come back. An assertion that
        // fails in the script merely returns from it, so this line can stand next to "FAIL "
        // lines.
        Report(QStringLiteral("SCRIPT END"));
        desk.Exit();
    });
    ready->start();
    // A box nobody answers would hold the journey in its own event loop until the desk is
    // killed, leaving no trace of what asked.
    testing_support::WatchUnansweredBoxes(kUnansweredMs,
                                          [](const QString& what) { Report(QStringLiteral("FAIL ") + what); });
    const int code = TarnClientMain();
    Report(QStringLiteral("RETURNED %1").arg(code));
}

}  // namespace

namespace {

// The journal file of the back office program, read back as its entries.
QList<JournalEntry> JournalOf(const QString& path)
{
    // The text "conn=3 user=- svc=svc_rc_logout - 0B ok 850us" after a time stamp reads as
    // connection 3, no user, no buffer type, no request bytes, the outcome "ok" and 850
    // microseconds. The outcome may hold blanks, and what follows the duration is the request's
    // text.
    static const QRegularExpression line(
        QStringLiteral("^(\\S+) conn=(\\d+) user=(\\S+) svc=(\\S+) (\\S+) (\\d+)B (.*?) (-?\\d+)us(?: (.*))?$"));
    QList<JournalEntry> entries;
    QFile f(path);
    // A journal that cannot be opened gives no entries, so a count taken before anything was
    // journaled is simply zero.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    for (const QString& text : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = line.match(text);
        // A line that does not fit the pattern is passed over, such as one half written while the
        // back office is still running.
        if (!m.hasMatch())
            continue;
        JournalEntry e;
        e.time = QDateTime::fromString(m.captured(1), Qt::ISODateWithMs);
        e.connectionId = m.captured(2).toULongLong();
        // A single "-" stands for an empty value in the file and is turned back into one here; the
        // buffer type below is treated the same way.
        e.user = m.captured(3) == QLatin1String("-") ? QString() : m.captured(3);
        e.service = m.captured(4);
        e.bufferType = m.captured(5) == QLatin1String("-") ? QByteArray() : m.captured(5).toLatin1();
        e.requestBytes = m.captured(6).toLongLong();
        e.outcome = m.captured(7);
        e.micros = m.captured(8).toLongLong();
        e.request = m.captured(9);
        entries << e;
    }
    return entries;
}

// What every thread of a process that stopped answering is doing, when a debugger is at hand.
std::string StacksOf(qint64 pid)
{
    // Must run while the process is still there, so the caller asks for the stacks before it kills
    // the desk. Without gdb on the path the result is empty. A gdb that overruns its time is
    // killed, and what it has printed so far is still used, cut to the last 20000 characters.
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty() || pid <= 0)
        return {};
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(gdb, {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"), QStringLiteral("-ex"),
                  QStringLiteral("thread apply all bt 30")});
    if (!p.waitForFinished(kStartMs))
        p.kill();
    return "\nits threads:\n" + QString::fromUtf8(p.readAll()).right(20000).toStdString();
}

// Counts over the whole journal, which grows from leg to leg, so a caller compares the count
// before and after a leg.
qsizetype Logouts(const QString& journal)
{
    const QList<JournalEntry> entries = JournalOf(journal);
    return std::count_if(entries.begin(), entries.end(),
                         [](const JournalEntry& e) { return e.service == QLatin1String("svc_rc_logout"); });
}

// The back office as run.sh starts it: the program in a process of its own, on free ports,
// over the database file, with its quote feed and its admin channel.
class BackOfficeProgram {
public:
    // Starts the program without waiting for it. Port 0 lets the system choose free ports, and
    // Started reads the chosen ones from standard output, which is why standard error goes to a
    // file of its own.
    BackOfficeProgram(const QString& database, const QString& journal, const QString& quoteScript, const QString& log,
                      const QString& startDay)
    {
        QStringList args{QStringLiteral("--listen"),       QStringLiteral("127.0.0.1:0"),
                         QStringLiteral("--admin-listen"), QStringLiteral("127.0.0.1:0"),
                         QStringLiteral("--db"),           database,
                         QStringLiteral("--seed"),         QStringLiteral("demo"),
                         QStringLiteral("--journal"),      journal};
        if (!quoteScript.isEmpty())
            args << QStringLiteral("--quote-script") << quoteScript;
        if (!startDay.isEmpty())
            args << QStringLiteral("--date") << startDay;
        process_.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/backoffice"));
        process_.setArguments(args);
        process_.setStandardErrorFile(log);
        process_.start();
    }
    // Ends the process even when an assertion returns early from RunJourneys. The program object
    // is declared after the temporary folder there, so it stops before the folder is removed.
    ~BackOfficeProgram() { Stop(); }
    // Waits for the three addresses it prints; false with what it said.
    bool Started(std::string& why)
    {
        static const QRegularExpression listening(QStringLiteral("backoffice listening on //127\\.0\\.0\\.1:(\\d+)"));
        static const QRegularExpression admin(QStringLiteral("admin channel on 127\\.0\\.0\\.1:(\\d+)"));
        static const QRegularExpression feed(QStringLiteral("quote feed listening on 127\\.0\\.0\\.1:(\\d+)"));
        static const QRegularExpression token(QStringLiteral("admin token file: ([^\\n]+)"));
        QString out;
        QDeadlineTimer deadline(kStartMs);
        // Reads until the quote feed's line has come, the process has ended or the time is up.
        // Output is collected, since a line may arrive in pieces. The other addresses and the
        // token file must have been printed by then.
        while (!feed.match(out).hasMatch() && process_.state() != QProcess::NotRunning && !deadline.hasExpired())
            if (process_.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 1000))))
                out += QString::fromUtf8(process_.readAllStandardOutput());
        // A pattern that found nothing captures an empty text, which converts to 0, and a zero
        // port then fails the test below.
        Port = quint16(listening.match(out).captured(1).toUInt());
        AdminPort = quint16(admin.match(out).captured(1).toUInt());
        FeedPort = quint16(feed.match(out).captured(1).toUInt());
        AdminTokenFile = token.match(out).captured(1).trimmed();
        if (Port && AdminPort && FeedPort && !AdminTokenFile.isEmpty())
            return true;
        why = "the back office did not start: " + out.toStdString();
        return false;
    }
    // SIGTERM, as at the end of run.sh's session; true when it ended by itself at once.
    bool Stop()
    {
        // A repeated call returns the first result, so the destructor can follow an explicit Stop.
        // A program that ended before it was asked to stop counts as not clean.
        if (process_.state() == QProcess::NotRunning)
            return stoppedCleanly_;
        process_.terminate();
        stoppedCleanly_ = process_.waitForFinished(kStepMs) && process_.exitStatus() == QProcess::NormalExit &&
                          process_.exitCode() == 0;
        // The fallback for a program that ignores the request to end; the result stays false.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kStepMs);
        }
        return stoppedCleanly_;
    }
    quint16 Port = 0, AdminPort = 0, FeedPort = 0;
    QString AdminTokenFile;

private:
    QProcess process_;
    bool stoppedCleanly_ = false;
};

}  // namespace

// One leg with no preparation of the database: the checks afterwards are the caller's single hook.
void RunJourney(const Operator& op, const Script& script, const BackOfficeCheck& after)
{
    RunJourneys({Leg{op, script}}, {}, after);
}

void RunJourneys(const std::vector<Leg>& legs, const BackOfficeCheck& before, const BackOfficeCheck& after)
{
    RunJourneys(legs, before, after, Market{});
}

// Both processes come here through the same test body, so the legs must be built alike in each:
// the desk process picks its own by index. In the test process the legs run one after another
// against one back office and one program folder. The hook before runs ahead of the back office's
// start, the hook after once it has stopped. An assertion that fails on the way leaves the
// remaining legs and the later hook unrun.
void RunJourneys(const std::vector<Leg>& legs, const BackOfficeCheck& before, const BackOfficeCheck& after,
                 const Market& market)
{
    if (InDeskProcess()) {
        const auto leg = std::size_t(qEnvironmentVariableIntValue(kLegVariable));
        ASSERT_LT(leg, legs.size());
        RunInDesk(legs[leg].op, legs[leg].script);
        return;
    }
    // The database file is made from the demo seed here, so that the checks before a journey
    // can prepare it; the back office program then serves it.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // The fixture keeps the database file open in the test process while the back office serves
    // the same file, so its queries see the rows the program writes.
    testing_support::BackOfficeFixture::Options options;
    options.databaseFile = data.filePath(QStringLiteral("backoffice.db"));
    if (!market.startDay.isEmpty()) {
        ASSERT_TRUE(options.clock.setDay(market.startDay)) << market.startDay.toStdString();
    }
    testing_support::BackOfficeFixture bo(options);
    // The markets' last session runs to midnight, so that no desk sees its market day over and
    // asks about next-day orders, whatever the hour the suite runs at; an after-hours journey
    // keeps the seeded sessions and fixes the clock after them.
    if (!market.seededHours)
        bo.exec(QStringLiteral("update tmarketinfo set l_second_end_time = 235959 where l_second_end_time > 0"));
    // Runs before the program starts, so the program opens a database that already holds these
    // changes.
    if (before)
        before(bo);
    // Stays empty without a script, and BackOfficeProgram then leaves the option out.
    QString quoteScript;
    if (!market.quoteScript.isEmpty()) {
        quoteScript = data.filePath(QStringLiteral("quotes.json"));
        QFile f(quoteScript);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(market.quoteScript).toJson());
    }
    const QString journal = data.filePath(QStringLiteral("journal.log"));
    BackOfficeProgram server(options.databaseFile, journal, quoteScript, data.filePath(QStringLiteral("backoffice.log")),
                             market.startDay);
    std::string why;
    ASSERT_TRUE(server.Started(why)) << why;
    // One folder serves all legs, so settings saved by one desk are found by the next. The report
    // and output files carry the leg's number for that reason, while Log/Error.Log is common to
    // the legs.
    DeskFolder folder(server.Port, server.FeedPort);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    for (std::size_t leg = 0; leg < legs.size(); ++leg) {
        SCOPED_TRACE(legs[leg].op.name);
        const QString reportName = QStringLiteral("journey%1.report").arg(leg);
        const QString outName = QStringLiteral("desk%1.out").arg(leg);
        const qsizetype logoutsBefore = Logouts(journal);
        // The operator's rows in tuserstate; those from before the leg (the demo seed's own
        // terminals) stay after it.
        const auto sessionRows = [&] {
            // The query joins the login ids into one value such as "12,15", which is split again
            // here. No rows give a null value and so an empty list.
            return bo.office()
                .database()
                .scalar(QStringLiteral("select group_concat(u.l_login_id, ',') from tuserstate u, toperator o where "
                                       "u.l_operator_no = o.l_operator_no and o.vc_operator_code = ?"),
                        {QString::fromLatin1(legs[leg].op.name)})
                .toString()
                .split(QLatin1Char(','), Qt::SkipEmptyParts);
        };
        const QStringList rowsBefore = sessionRows();

        QProcess desk;
        desk.setProgram(QCoreApplication::applicationFilePath());
        // The filter names the running test exactly, so the new process runs that one test body
        // and comes back to RunJourneys in the desk's role.
        desk.setArguments({QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The desk runs the one journey it is started for, whichever share of the suite this is.
        for (const char* shard : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
            env.remove(QString::fromLatin1(shard));
        // This variable makes the new process a desk, and the next one tells it which leg to run.
        env.insert(QString::fromLatin1(kDeskVariable), folder.file(reportName));
        env.insert(QString::fromLatin1(kLegVariable), QString::number(leg));
        // The ports were chosen when the back office started, so the desk can learn them only from
        // here; Desk::Admin reads the first two values.
        env.insert(QStringLiteral("BACKOFFICE_ADMIN"), QStringLiteral("127.0.0.1:%1").arg(server.AdminPort));
        env.insert(QStringLiteral("BACKOFFICE_ADMIN_TOKEN"), server.AdminTokenFile);
        env.insert(QStringLiteral("WSNADDR"), QStringLiteral("//127.0.0.1:%1").arg(server.Port));
        if (!market.startDay.isEmpty())
            env.insert(QStringLiteral("TARN_BUSINESS_DATE"), market.startDay);
        desk.setProcessEnvironment(env);
        desk.setWorkingDirectory(folder.dir().path());  // as run.sh starts it
        desk.setProcessChannelMode(QProcess::MergedChannels);
        desk.setStandardOutputFile(folder.file(outName));
        desk.start();
        ASSERT_TRUE(desk.waitForStarted(kStepMs));
        const bool ended = desk.waitForFinished(4 * kStartMs);
        std::string stacks;
        if (!ended) {
            // The stacks have to be taken before the kill. The wait after the kill lets the
            // process finish, so the report and output are read complete.
            stacks = StacksOf(desk.processId());
            desk.kill();
            desk.waitForFinished(kStepMs);
        }
        const QStringList lines = QString::fromUtf8(folder.read(reportName)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Called only to build a failure's message, so the file is read after the desk has ended
        // and only when something is wrong.
        const auto output = [&] {
            const QString all = QString::fromUtf8(folder.read(outName));
            // A sanitizer's report is kept whole: its stacks name the fault; the tail alone cuts them.
            const qsizetype report = all.indexOf(QRegularExpression(QStringLiteral("==\\d+==ERROR: ")));
            return (report >= 0 ? all.mid(report) : all.right(6000)).toStdString();
        };
        EXPECT_TRUE(ended) << "the desk did not end; its output:\n" << output() << stacks;
        // The desk's own failures are raised again in the test process; the five characters cut
        // off are the "FAIL " that marks them.
        for (const QString& l : lines)
            if (l.startsWith(QLatin1String("FAIL ")))
                ADD_FAILURE() << l.mid(5).toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("SCRIPT END"))) << lines.join('\n').toStdString() << "\n" << output();
        EXPECT_FALSE(lines.filter(QRegularExpression(QStringLiteral("^RETURNED"))).size())
            << "the program left its event loop instead of ending at its normal exit";
        EXPECT_EQ(desk.exitStatus(), QProcess::NormalExit) << output();
        EXPECT_EQ(desk.exitCode(), 0) << output();
        // Streamed whole: a byte array prints only its first bytes, and the line's cause comes later.
        const QString errorLog = QString::fromUtf8(folder.read(QStringLiteral("Log/Error.Log")));
        EXPECT_TRUE(errorLog.isEmpty()) << "Log/Error.Log:\n" << errorLog.toStdString();
        // A normal exit leaves the session, and nothing of the login outlives its links.
        EXPECT_GT(Logouts(journal), logoutsBefore) << "no svc_rc_logout in the journal";
        // The rows may go a moment after the process has ended, so they are polled. Only logins
        // that were not there before the leg count, and the list of the last round goes into the
        // message.
        QStringList left;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                left.clear();
                for (const QString& login : sessionRows())
                    if (!rowsBefore.contains(login))
                        left << login;
                return left.isEmpty();
            },
            kStepMs))
            << "the tuserstate rows of " << legs[leg].op.name << "'s logins " << left.join(',').toStdString()
            << " outlived the exit";
    }
    // Stopped before the journal is read for the last time, so no entry can be added while it is
    // parsed.
    EXPECT_TRUE(server.Stop()) << "the back office did not stop at SIGTERM";
    // The checks after the journeys read what the program journaled.
    bo.office().journal().clear();
    for (JournalEntry& e : JournalOf(journal))
        bo.office().journal().record(std::move(e));
    if (after)
        after(bo);
}

bool GridShows(const QAbstractItemView* grid, const QString& text)
{
    return RowsShowing(grid, text) > 0;
}

// Opens the window from the side menu, clicks the page's tab and waits for the form on it. Null
// means that one of these steps failed, with a failure recorded. The window is handed out before
// the tab is tried, so a caller may have the window without its page.
QWidget* OpenInterbankPage(Desk& desk, const QString& tab, const char* formName, QWidget** window)
{
    desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("银行间指令"));
    QWidget* w = desk.WaitForWindow(QStringLiteral("银行间指令"), 0);
    if (window)
        *window = w;
    if (!w || !ClickTab(w, tab))
        return nullptr;
    QWidget* page = nullptr;
    const bool shown = desk.WaitFor(
        [&] {
            page = w->findChild<QWidget*>(QString::fromLatin1(formName));
            return page && page->isVisible();
        },
        kStepMs, "the window on its page");
    return shown ? page : nullptr;
}

// Returns the text of the box that the risk check answers with, after closing the box. The answer
// is armed before the click. The wait needs both a text and no modal window left; an empty result
// means that this did not happen in time.
QString RunRiskTrial(Desk& desk, QWidget* form)
{
    QString trial;
    testing_support::WhenModal(
        [&](QWidget* box) {
            trial = testing_support::BoxText(box);
            testing_support::CloseBox(box);
        },
        nullptr, kStepMs);
    testing_support::ClickQueued(form->findChild<QPushButton*>(QStringLiteral("btnRiskCheck")));
    if (!desk.WaitFor([&] { return !trial.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                      "the risk trial's answer"))
        return QString();
    return trial;
}

// Presses the form's button, reads and pictures the confirmation, then confirms it. The text is
// taken before the button closes the dialog. The caller's test of the outcome is asked only after
// the confirmation was seen, so an instruction already issued beforehand cannot satisfy the wait
// alone. An empty result means a time-out.
QString IssueThroughConfirmation(Desk& desk, QWidget* form, const char* picture, const std::function<bool()>& issued)
{
    QString shown;
    testing_support::WhenModalNamed(
        QStringLiteral("ConfirmForm"),
        [&](QWidget* d) {
            shown = testing_support::BoxText(d);
            desk.Picture(picture, d);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnConfirm")), Qt::LeftButton);
        },
        kStepMs);
    testing_support::ClickQueued(form->findChild<QPushButton*>(QStringLiteral("btnYes")));
    if (!desk.WaitFor([&] { return !shown.isEmpty() && issued(); }, kStepMs, "the instruction issued and the form reset"))
        return QString();
    return shown;
}

// The reason dialog comes first and its button leads to the modify form, so the answer for the
// form is armed inside the first answer, before that button is pressed. The fill function has to
// close the form itself: nothing here does, and the wait ends only when no modal window is open.
bool ModifyWithReason(Desk& desk, QWidget* window, const char* formName, const std::function<void(QWidget*)>& fill)
{
    bool modified = false;
    testing_support::WhenModalNamed(
        QStringLiteral("frmEditReason"),
        [&](QWidget* reason) {
            testing_support::WhenModalNamed(
                QString::fromLatin1(formName),
                [&](QWidget* m) {
                    modified = true;
                    fill(m);
                },
                kStepMs, reason);
            testing_support::ClickQueued(reason->findChild<QPushButton*>(QStringLiteral("btnEnter")));
        },
        kStepMs);
    testing_support::ClickQueued(window->findChild<QPushButton*>(QStringLiteral("btnModify")));
    return desk.WaitFor([&] { return modified && !QApplication::activeModalWidget(); }, kStepMs,
                        "the modify sent and its form closed");
}

// Looks for a visible label with exactly this text inside the price panel. A form without the
// panel gives false.
bool QuotePanelShows(QWidget* form, const QString& text)
{
    QWidget* panel = form->findChild<QWidget*>(QStringLiteral("pnlPricePanel"));
    if (!panel)
        return false;
    for (QLabel* l : panel->findChildren<QLabel*>())
        if (l->isVisible() && l->text() == text)
            return true;
    return false;
}

// Tries to unfold each row of the page's visible grids with the Space key and tells by the row
// count whether something opened. The count is read again in each round, so rows that have just
// appeared are tried as well: when row 0 turns 3 rows into 5, the loop goes on to row 4. Returns
// true if at least one row added others.
bool OpenBatchRows(QWidget* page)
{
    bool opened = false;
    for (QAbstractItemView* v : page->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* m = v->model();
        if (!m || !v->isVisible() || m->columnCount() < 2)
            continue;
        // Trees and tables answer this through different classes; another kind of view counts as
        // having no hidden column.
        const auto hidden = [v](int c) {
            if (auto* t = qobject_cast<QTreeView*>(v))
                return t->isColumnHidden(c);
            auto* t = qobject_cast<QTableView*>(v);
            return t && t->isColumnHidden(c);
        };
        // A cell off the tree's own column, whose click folds and opens by itself.
        int column = m->columnCount() - 1;
        while (column > 1 && hidden(column))
            --column;
        for (int r = 0; r < m->rowCount(); ++r) {
            const int before = m->rowCount();
            const QModelIndex cell = m->index(r, column);
            v->scrollTo(cell);
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(cell).center());
            QTest::keyClick(v, Qt::Key_Space);
            // Fewer rows than before mean that the row was already open and the key folded it, so
            // a second press opens it again.
            if (m->rowCount() < before)
                QTest::keyClick(v, Qt::Key_Space);
            opened = opened || m->rowCount() > before;
        }
    }
    return opened;
}

// Ticks entries in a drop-down list that stays open between clicks. The list is found by its
// object name, and its parent must be the line edit that receives the keys. Alt+Down opens it and
// Return closes it at the end.
void ClickItems(QWidget* dialog, const char* name, const QStringList& captions)
{
    auto* picker = testing_support::Child<QWidget>(dialog, name);
    auto* list = picker ? picker->findChild<QListView*>(QStringLiteral("PopupGrid")) : nullptr;
    auto* edit = list ? qobject_cast<QLineEdit*>(list->parentWidget()) : nullptr;
    ASSERT_TRUE(edit && edit->isVisible()) << name << " shows no ticked list";
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(list->isVisible() && list->model()) << name << ": no list dropped down";
    for (const QString& caption : captions) {
        int row = -1;
        // The first row whose text contains the caption is taken, so a short caption can match a
        // longer entry above the one that is meant.
        for (int r = 0; r < list->model()->rowCount() && row < 0; ++r)
            if (list->model()->index(r, 0).data().toString().contains(caption))
                row = r;
        ASSERT_GE(row, 0) << name << " offers no " << caption.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    }
    QTest::keyClick(edit, Qt::Key_Return);
}

// Clicks the first shown cell whose text equals the one given, searching row by row. Hidden
// columns are skipped because they offer no place to click, whereas RowsShowing and RowHolds read
// them as well. A null grid or model gives false.
bool ClickRowShowing(QTableView* grid, const QString& text)
{
    const QAbstractItemModel* m = grid ? grid->model() : nullptr;
    for (int r = 0; m && r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (!grid->isColumnHidden(c) && m->index(r, c).data().toString() == text) {
                grid->scrollTo(m->index(r, c));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(r, c)).center());
                return true;
            }
    return false;
}

void ClickCell(QAbstractItemView* grid, const QModelIndex& cell)
{
    ASSERT_TRUE(grid && cell.isValid());
    QModelIndex at = cell;
    // A hidden cell has no place on the screen, so the click goes to the first shown column of the
    // same row, which still selects that row.
    if (auto* table = qobject_cast<QTableView*>(grid); table && table->isColumnHidden(at.column()))
        for (int c = 0; c < at.model()->columnCount(); ++c)
            if (!table->isColumnHidden(c)) {
                at = at.siblingAtColumn(c);
                break;
            }
    grid->scrollTo(at);
    // The middle of the part of the cell in sight: the view of frozen columns laid over the
    // grid's left edge hides what scrolls under it.
    QRect shows = grid->visualRect(at) & grid->viewport()->rect();
    auto* frozen = grid->findChild<QTableView*>(QStringLiteral("kwFrozenColumns"), Qt::FindDirectChildrenOnly);
    // With frozen columns 120 pixels wide, a cell lying from x 100 to 179 shows from 120 on, and
    // the click goes to the middle of that part. A column that the frozen view shows itself is not
    // trimmed.
    if (frozen && frozen->isVisible() && frozen->isColumnHidden(at.column()))
        shows &= grid->viewport()->rect().adjusted(frozen->width(), 0, 0, 0);
    ASSERT_FALSE(shows.isEmpty()) << "the cell in sight";
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, shows.center());
}

// Moves the current cell with the arrow keys, as a user without a mouse would, and stops when a
// key no longer moves it. With no current cell the column is -1, so the first key is Right. A
// hidden target is stepped over from both sides, and the limit of steps ends that swing.
bool WalkToColumn(QAbstractItemView* grid, int column)
{
    if (!grid || !grid->model())
        return false;
    grid->setFocus(Qt::TabFocusReason);
    for (int step = 0; step <= grid->model()->columnCount(); ++step) {
        const int at = grid->currentIndex().column();
        if (at == column)
            return true;
        QTest::keyClick(grid, at < column ? Qt::Key_Right : Qt::Key_Left);
        if (grid->currentIndex().column() == at)
            return false;
    }
    return grid->currentIndex().column() == column;
}

// Counts rows, not cells: a row that shows the text in two columns counts once. The texts come
// from the model, so hidden columns count too.
int RowsShowing(const QAbstractItemView* grid, const QString& text)
{
    const QAbstractItemModel* m = grid ? grid->model() : nullptr;
    int n = 0;
    for (int r = 0; m && r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == text) {
                ++n;
                break;
            }
    return n;
}

DrawnCell Drawn(QAbstractItemView* grid, const QModelIndex& cell)
{
    return testing_support::DrawnIn(grid, cell);
}

// A field may be a compound control with several edits inside. The one named edtValue is
// preferred, otherwise the first line edit found is taken. Null when the form, the field or an
// edit is missing.
QLineEdit* ValueOf(QWidget* form, const char* name)
{
    QWidget* field = form ? form->findChild<QWidget*>(QLatin1String(name)) : nullptr;
    if (!field)
        return nullptr;
    if (auto* value = field->findChild<QLineEdit*>(QStringLiteral("edtValue")))
        return value;
    return field->findChild<QLineEdit*>();
}

// Works out the strip in which the edit draws its text and compares the text's width with the part
// of the strip that is visible. The full height must show, and one pixel beyond the text is
// needed: a text 80 pixels wide needs a strip of 81.
bool EditDrawsWhole(const QLineEdit* Edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(Edit);
    opt.rect = Edit->rect();
    opt.lineWidth = Edit->hasFrame() ? Edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, Edit) : 0;
    // Starts from the style's contents rectangle, takes off the edit's text margins and then the
    // two pixels that QLineEdit keeps free on either side.
    const QRect line = Edit->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &opt, Edit)
                           .marginsRemoved(Edit->textMargins())
                           .adjusted(2, 0, -2, 0);
    // The visible region is clipped by the parents, so a strip partly outside its panel counts as
    // narrower or lower.
    const QRect seen = line & Edit->visibleRegion().boundingRect();
    return seen.height() == line.height() && Edit->fontMetrics().horizontalAdvance(Edit->text()) + 1 <= seen.width();
}

// Replaces the content key by key and leaves the edit with Tab, so handlers for single keys and
// for leaving the field both run. TypeOver is the variant that does neither.
void TypeAndTab(QLineEdit* edit, const QString& text)
{
    ASSERT_TRUE(edit);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Puts the whole text in as one input method commit over the selection. That suits texts for which
// the keyboard has no keys, such as Chinese, and the edit sees a single change. The focus stays in
// the edit, so nothing that waits for the field to be left runs yet.
void TypeOver(QLineEdit* edit, const QString& text)
{
    ASSERT_TRUE(edit);
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(edit, &commit);
}

// Space toggles the button, so it is pressed only when the state differs. The check afterwards
// catches a button that ignored the key or was set back by its own handler.
void Tick(QAbstractButton* button, bool on)
{
    ASSERT_TRUE(button);
    if (button->isChecked() != on) {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
    }
    EXPECT_EQ(button->isChecked(), on) << button->objectName().toStdString();
}

// Joins a check box, the editor beside it and the words after the editor as they read on the
// screen: a box "超过", an editor holding 5 and a label "天" give "超过 [5] 天". The result is empty
// unless both are visible children of one parent and the box ends left of the editor.
QString CaptionAroundEditor(QAbstractButton* box, QWidget* editor)
{
    if (!box || !editor || !box->isVisible() || !editor->isVisible() || editor->parentWidget() != box->parentWidget())
        return QString();
    const QRect at = editor->geometry();
    if (box->geometry().right() >= at.left())
        return QString();
    // the nearest words right of the editor on its line
    const QLabel* after = nullptr;
    // A label qualifies when it starts right of the editor and shares some of its height; of
    // those, the leftmost is taken.
    for (const QLabel* l : box->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = l->geometry();
        if (l->isVisible() && g.left() > at.right() && g.top() < at.bottom() && g.bottom() > at.top() &&
            (!after || g.left() < after->geometry().left()))
            after = l;
    }
    const auto* spin = qobject_cast<const QAbstractSpinBox*>(editor);
    const auto* line = qobject_cast<const QLineEdit*>(editor);
    const QString value = spin ? spin->text() : line ? line->text() : QString();
    return box->text() + QStringLiteral(" [") + value + u']' + (after ? u' ' + after->text() : QString());
}

// Checks that a page's fields stand in full rows. A cell is a visible direct child holding both an
// edit and a label, and cells with the same top form a row. With four per row, ten cells as 4, 4
// and 2 pass, while 4, 3 and 3 fail at the second row.
void ExpectCellsPacked(QWidget* page, int perRow)
{
    ASSERT_TRUE(page && page->isVisible());
    QMap<int, QStringList> rows;  // top → captions left to right
    QList<QWidget*> cells;
    for (QWidget* cell : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (cell->isVisible() && cell->findChild<QLineEdit*>() && cell->findChild<QLabel*>())
            cells << cell;
    // Sorted by their left edge first, so the captions of a row are collected in reading order for
    // the message.
    std::sort(cells.begin(), cells.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (QWidget* cell : cells)
        rows[cell->y()] << cell->findChild<QLabel*>()->text();
    ASSERT_FALSE(rows.isEmpty()) << page->objectName().toStdString();
    // The map is ordered by the top edge, so its last key is the lowest row, the one that may be
    // short.
    const int last = rows.lastKey();
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (it.key() != last) {
            EXPECT_EQ(it.value().size(), perRow) << "a gap in the row " << it.value().join(u' ').toStdString();
        }
    }
    for (QWidget* cell : cells) {
        const QLineEdit* edit = cell->findChild<QLineEdit*>();
        // A text that fits with eight pixels to spare needs no further check. A longer one has to
        // show its beginning.
        if (edit->fontMetrics().horizontalAdvance(edit->text()) <= edit->contentsRect().width() - 8)
            continue;
        // where the text begins: the cursor stands at its start
        EXPECT_LE(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), edit->contentsRect().left() + 8)
            << cell->findChild<QLabel*>()->text().toStdString() << " \"" << edit->text().toStdString()
            << "\" shows without its start";
    }
}

// Unticks the filter for unfinished entrusts wherever it is visible in the window. Several pages
// may carry a box of this name, so all of them are looked at, and finding none on show is a
// failure.
void ShowEveryEntrustStatus(QWidget* window)
{
    ASSERT_TRUE(window);
    int shown = 0;
    for (QAbstractButton* box : window->findChildren<QAbstractButton*>(QStringLiteral("chkUnComple")))
        if (box->isVisible()) {
            Tick(box, false);
            ++shown;
        }
    EXPECT_GT(shown, 0) << "no entrust list with 未成 on show";
}

// True when a single row holds all the texts, in whatever columns and order. The comparison is
// exact after trimming and includes hidden columns. An empty list of texts holds as soon as there
// is one row.
bool RowHolds(const QAbstractItemView* grid, const QStringList& texts)
{
    const QAbstractItemModel* m = grid ? grid->model() : nullptr;
    for (int r = 0; m && r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c)
            row << m->index(r, c).data().toString().trimmed();
        if (std::all_of(texts.cbegin(), texts.cend(), [&row](const QString& t) { return row.contains(t); }))
            return true;
    }
    return false;
}

namespace {

// The tab bar and index of a shown page of that caption, a tab widget's own bar first; no bar
// when none.
std::pair<QTabBar*, int> FindTab(QWidget* w, const QString& caption)
{
    // A tab widget's own bar goes to the front of the list, so its page wins over one of the same
    // caption on a bar nested deeper. Finding that bar again among the children does no harm.
    QList<QTabBar*> bars;
    if (auto* pages = qobject_cast<QTabWidget*>(w))
        bars << pages->tabBar();
    if (w)
        bars << w->findChildren<QTabBar*>();
    for (QTabBar* b : bars)
        for (int i = 0; i < b->count(); ++i)
            if (b->isTabVisible(i) && b->tabText(i).remove(QLatin1Char('&')).trimmed() == caption)
                return {b, i};
    return {nullptr, -1};
}

}  // namespace

bool HasTab(QWidget* w, const QString& caption)
{
    return FindTab(w, caption).first != nullptr;
}

// Unlike HasTab, which only asks, this records a failure when the page is missing. It clicks and
// returns without waiting for the page to show.
bool ClickTab(QWidget* w, const QString& caption)
{
    const auto [bar, i] = FindTab(w, caption);
    if (!bar) {
        ADD_FAILURE() << "no page " << caption.toStdString();
        return false;
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    return true;
}

// The confirmation and the result are two dialogs of the same object name, one after the other.
// The second answer is armed inside the first, before the click that leads to it. Returns the two
// texts in that order; after a time-out either may be empty.
std::pair<QString, QString> SendTicket(Desk& desk, QWidget* ticket)
{
    using testing_support::Child;
    QString confirmed, result;
    testing_support::WhenModalNamed(
        QStringLiteral("FrmEntrustConfirm"),
        [&confirmed, &result](QWidget* box) {
            confirmed = testing_support::BoxText(box);
            testing_support::WhenModalNamed(
                QStringLiteral("FrmEntrustConfirm"),
                [&result](QWidget* box) {
                    result = testing_support::BoxText(box);
                    QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                },
                kStepMs, box);
            QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
        },
        kStepMs);
    QTest::mouseClick(Child<QPushButton>(ticket, "btnYes"), Qt::LeftButton);
    EXPECT_TRUE(desk.WaitFor([&] { return !result.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                             "the confirmation and the result"));
    return {confirmed, result};
}

// Opens the box's list with the mouse and chooses with the keyboard, so the box's signals come as
// they do for a user. The index must lie within the items.
void ChooseItem(QComboBox* box, int index)
{
    ASSERT_TRUE(box);
    ASSERT_TRUE(index >= 0 && index < box->count()) << index << " of " << box->count() << " items";
    QStyleOptionComboBox option;
    option.initFrom(box);
    // The style places the arrow differently for an editable box, where a click beside the arrow
    // would land in the text.
    option.editable = box->isEditable();
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    QAbstractItemView* list = box->view();
    // A click that only closes another open popup (a menu left open on a loaded machine) opens
    // nothing: the user presses Escape on that one and clicks again.
    for (int attempt = 0; attempt < 3 && !list->isVisible(); ++attempt) {
        if (QWidget* other = QApplication::activePopupWidget(); other && other != list->window())
            QTest::keyClick(other, Qt::Key_Escape);
        QTest::mouseClick(box, Qt::LeftButton, {}, arrow.isValid() ? arrow.center() : box->rect().center());
        (void)QTest::qWaitFor([list] { return list->isVisible(); }, 2000);
    }
    ASSERT_TRUE(list->isVisible()) << "the box's list opens on a click";
    int at = list->currentIndex().isValid() ? list->currentIndex().row() : -1;
    // Without a current row there is nothing to count from, so Home goes to the first one.
    if (at < 0) {
        QTest::keyClick(list, Qt::Key_Home);
        at = list->currentIndex().row();
    }
    // At most one of the two loops runs: from row 2 to row 5 it presses Down three times, and from
    // 5 to 2 the second loop presses Up three times.
    for (; at < index; ++at)
        QTest::keyClick(list, Qt::Key_Down);
    for (; at > index; --at)
        QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(box->currentIndex(), index) << box->itemText(index).toStdString();
}

// Finds the index by text and hands over to the version above. The flags decide how the text is
// matched, and the first item that fits is taken.
void ChooseItem(QComboBox* box, const QString& text, Qt::MatchFlags flags)
{
    ASSERT_TRUE(box);
    const int index = box->findText(text, flags);
    ASSERT_GE(index, 0) << "no item " << text.toStdString();
    ChooseItem(box, index);
}

// Types a date's digits into the edit and leaves the separators out, since a section that is full
// passes the cursor to the next. For "yyyy-MM-dd" that is eight digits.
void TypeDate(QDateTimeEdit* edit, const QDate& date)
{
    ASSERT_TRUE(edit && date.isValid());
    const QString shown = date.toString(edit->displayFormat());
    QString digits = shown;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    // The text has to read back as the same date, which rules out a format that drops part of it,
    // such as a year of two digits read back in another century.
    ASSERT_EQ(QDate::fromString(shown, edit->displayFormat()), date) << "a zero-padded numeric format";
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    QTest::keyClick(edit, Qt::Key_Home);
    // Selects the first section from its start, four characters for "yyyy", so the first digit
    // typed replaces it and the rest follow from there.
    const int first = edit->sectionText(edit->sectionAt(0)).size();
    for (int i = 0; i < first; ++i)
        QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClicks(edit, digits);
    EXPECT_EQ(edit->date(), date) << shown.toStdString();
}

void HideLastShownColumn(Desk& desk, QAbstractButton* chooser, QAbstractItemView* grid)
{
    ASSERT_TRUE(chooser);
    HideLastShownColumn(
        desk, [chooser] { QTest::mouseClick(chooser, Qt::LeftButton); }, grid);
}

// Arms the answer to the column chooser, opens it through the caller's function and switches off
// the last column marked as shown. After the dialog has closed it checks that the grid hides the
// column of that title. In the dialog's table, column 1 holds the title and column 2 the mark, "1"
// for shown and "0" for hidden.
void HideLastShownColumn(Desk& desk, const std::function<void()>& open, QAbstractItemView* grid)
{
    ASSERT_TRUE(grid);
    QString title;
    bool done = false;
    testing_support::WhenModalNamed(
        QStringLiteral("SelectFieldsForm"),
        [&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("字段选择"));
            auto* rows = testing_support::Child<QTableWidget>(dialog, "grdColInfo");
            ASSERT_TRUE(rows);
            EXPECT_GT(rows->rowCount(), 3);
            int row = -1;
            // The loop keeps overwriting the row, so the last one marked as shown remains.
            for (int r = 0; r < rows->rowCount(); ++r)
                if (rows->item(r, 2) && rows->item(r, 2)->text() == QStringLiteral("1"))
                    row = r;
            ASSERT_GE(row, 0);
            title = rows->item(row, 1)->text();
            const QModelIndex cell = rows->model()->index(row, 2);
            rows->scrollTo(cell);
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(cell).center());
            EXPECT_EQ(rows->item(row, 2)->text(), QStringLiteral("0")) << title.toStdString();
            QTest::mouseClick(testing_support::Child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
            // Reached only when the assertions above held: a failed one returns from this answer,
            // and the wait below then reports the chooser as well.
            done = true;
        },
        kStepMs);
    open();
    ASSERT_TRUE(desk.WaitFor([&] { return done && !QApplication::activeModalWidget(); }, kStepMs, "the column chooser"));
    QHeaderView* header = nullptr;
    if (auto* table = qobject_cast<QTableView*>(grid))
        header = table->horizontalHeader();
    else if (auto* tree = qobject_cast<QTreeView*>(grid))
        header = tree->header();
    ASSERT_TRUE(header);
    int column = -1;
    // The column is found by its title, because a row of the chooser need not have the same number
    // as the model's column.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
            column = c;
    ASSERT_GE(column, 0) << title.toStdString();
    EXPECT_TRUE(header->isSectionHidden(column)) << title.toStdString();
}

// Reads today's file of the CashWire folder, one JSON object per line. The name follows the
// machine's own date and not the business date given to the desk. A missing file gives an empty
// list, and a line that does not parse gives an empty object.
QList<QJsonObject> CashWireJournal()
{
    QList<QJsonObject> lines;
    QFile f(ProgramDir() + QStringLiteral("/CashWire/") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
            QStringLiteral(".jsonl"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty())
                lines << QJsonDocument::fromJson(line).object();
    return lines;
}

// Replaces the whole rules file with one refusal. The rule is written as it stands, as a line of
// the [Refuse] section, so the caller passes a complete key and value. Returns false when the file
// could not be opened or nothing was written.
bool RefuseCashTransfers(const QString& Rule, const QString& Message)
{
    const QString rules = ProgramDir() + QStringLiteral("/config/cashwire.ini");
    QDir().mkpath(QFileInfo(rules).path());
    QFile f(rules);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(
               (QStringLiteral("[Refuse]\r\n") + Rule + QStringLiteral("\r\nMessage=") + Message + QStringLiteral("\r\n"))
                   .toUtf8()) > 0;
}

// Opens the dialog behind the button, notes its visible check boxes and leaves it by its No
// button. A ticked box is listed by its text, an unticked one with a "-" after it: "A", "B-". The
// dialog's title goes into Caption, which stays empty if no dialog came.
QStringList ParamDialogTicks(Desk& desk, QAbstractButton* Button, QString& Caption)
{
    QStringList ticks;
    bool closed = false;
    Caption.clear();
    testing_support::WhenModal(
        [&](QWidget* dialog) {
            Caption = dialog->windowTitle();
            for (auto* c : dialog->findChildren<QCheckBox*>())
                if (c->isVisible())
                    ticks << c->text() + (c->isChecked() ? QString() : QStringLiteral("-"));
            if (auto* no = dialog->findChild<QPushButton*>(QStringLiteral("BtnNo")))
                QTest::mouseClick(no, Qt::LeftButton);
            closed = true;
        },
        nullptr, kStepMs);
    QTest::mouseClick(Button, Qt::LeftButton);
    desk.WaitFor([&] { return closed && !QApplication::activeModalWidget(); }, kStepMs, "the parameter dialog closed");
    return ticks;
}

}  // namespace journeys

// ---- what the user sees in a shown window -----------------------------------------------------

namespace journeys {

namespace {

bool IsInput(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w))
        // A box's or a spin box's own edit is sized by its box, which answers for it.
        return !qobject_cast<QComboBox*>(w->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget());
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || w->inherits("TBaseControl");
}

// A caption: a label that shows a text (a picture under the controls is their background).
bool IsShownLabel(const QWidget* w)
{
    const auto* l = qobject_cast<const QLabel*>(w);
    return l && !l->text().trimmed().isEmpty();
}

// Where a widget shows in its parent: a label where its text is drawn, an input all of it.
QRect ShownPlace(const QWidget* w)
{
    // A label 200 pixels wide with a right-aligned text of 40 counts only as those 40, so a
    // neighbour over its blank part is no fault. Wrapped and rich texts count with their whole
    // contents area. The result is in the parent's coordinates, which lets siblings be compared.
    const auto* l = qobject_cast<const QLabel*>(w);
    if (!l)
        return w->geometry();
    const QRect text = l->wordWrap() || l->textFormat() == Qt::RichText ||
                               (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))
                           ? l->contentsRect()
                           : l->style()->itemTextRect(l->fontMetrics(), l->contentsRect(), int(l->alignment()),
                                                      l->isEnabled(), l->text());
    return text.intersected(l->rect()).translated(l->pos());
}

// An item view's cell editor is sized by its cell, not by a layout.
bool InCellEditor(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// Names the window a fault belongs to: the nearest form, top-level window or content of an MDI
// sub-window, starting with the widget itself. Without an object name the class name is used. A
// null widget gives an empty text.
QString FormOf(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const TKwForm*>(p) || p->isWindow() || qobject_cast<const QMdiSubWindow*>(p->parentWidget()))
            return p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName();
    return QString();
}

// A widget without a name is described by its class and the nearest named parent, as in "QLineEdit
// in pnlTop".
QString NameOf(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString name = QString::fromLatin1(w->metaObject()->className());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            return name + QStringLiteral(" in ") + p->objectName();
    return name;
}

QString ShownText(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* b = qobject_cast<const QComboBox*>(w))
        return b->currentText();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->text();
    return QString();
}

bool IsBaseCaption(const QString& caption)
{
    return caption == QLatin1String("frmBaseDock") || caption.endsWith(QLatin1String("_Root"));
}

// Titles such as "vc_name" or "l_count" start like a database field, and "@x@" is a placeholder
// nobody filled in.
bool IsFieldName(const QString& title)
{
    static const QRegularExpression field(QStringLiteral("^(vc|en|l|c|i)_"));
    static const QRegularExpression placeholder(QStringLiteral("@[^@]*@"));
    return field.match(title).hasMatch() || placeholder.match(title).hasMatch();
}

// A figure of that kind shown as its stored shortest digits: no separators from a thousand up,
// and money with fewer than two decimals (a window may give it more, "#,##0.000").
bool LacksFormat(TFieldShow kind, const QString& shown)
{
    // As money, "1234.5" and "12.5" lack their format while "1,234.50" and "12.50" have it. As a
    // price, "1234.56" lacks it because it is not grouped, while "72100.000" passes by its closing
    // zero. Texts that are empty, not a figure, grouped or a percentage pass at once.
    const QString t = shown.trimmed();
    if (t.isEmpty() || !IsFigureText(t) || t.contains(u',') || t.contains(u'%'))
        return false;
    bool number = false;
    const double v = t.toDouble(&number);
    if (!number)
        return false;
    // Stored digits are the shortest: a zero ending the decimals is a format's (a price's own
    // decimals, "72100.000"), where money still wants its separators.
    const qsizetype point = t.indexOf(u'.');
    if (kind != TFieldShow::Money && point >= 0 && t.endsWith(u'0'))
        return false;
    if (std::fabs(v) >= 1000)
        return true;
    if (kind == TFieldShow::Money)
        return point < 0 || t.size() - point - 1 < 2;
    return false;
}

// A view's index mapped down through its proxies.
QModelIndex SourceOf(QModelIndex index)
{
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model()))
        index = proxy->mapToSource(index);
    return index;
}

void HeaderFaults(QHeaderView* header, std::vector<WindowFault>& found)
{
    if (!header->model())
        return;
    if (header->orientation() == Qt::Vertical) {
        // the last row in view carries the widest number shown
        int last = header->logicalIndexAt(header->viewport()->height() - 1);
        // No section lies at the bottom edge when the rows end above it; then the last row of the
        // header is the one to judge.
        if (last < 0 && header->count() > 0)
            last = header->logicalIndex(header->count() - 1);
        if (last >= 0 && testing_support::SectionTextCut(header, last))
            found.push_back({FormOf(header), NameOf(header->parentWidget() ? header->parentWidget() : header),
                             header->model()->headerData(last, Qt::Vertical, Qt::DisplayRole).toString(),
                             QStringLiteral("a row number shows cut")});
        return;
    }
    for (int visual = 0; visual < header->count(); ++visual) {
        // Walks in the order on the screen, and turns the place into the logical index that the
        // model and the hidden test need.
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical) || header->sectionSize(logical) <= 0)
            continue;
        const QString title = header->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        if (IsFieldName(title))
            found.push_back({FormOf(header), NameOf(header->parentWidget() ? header->parentWidget() : header), title,
                             QStringLiteral("a column title is a field name or a placeholder")});
    }
}

// The object as that class: a desk library linking the class in has a meta-object of its own,
// which qobject_cast does not take for this one, so the class is also told by its name.
template <typename T>
const T* AsClass(const QObject* o)
{
    if (const T* t = qobject_cast<const T*>(o))
        return t;
    // The cast rests on the class name alone, so it holds only while both libraries are built from
    // the same class.
    return o && o->inherits(T::staticMetaObject.className()) ? static_cast<const T*>(o) : nullptr;
}

// The field a view's column shows, for the dataset models and the tree grids' models; empty
// past the fields or for another model.
QString ShownFieldOf(const QModelIndex& cell)
{
    // The model may sit under sorting or filtering proxies, so the index is mapped down first; its
    // column then counts in the dataset's fields. A closed dataset has no field to name and gives
    // an empty text.
    const QModelIndex at = SourceOf(cell);
    if (const auto* m = AsClass<TKwDataSetModel>(at.model()))
        return m->DataSet() && m->DataSet()->Active() && at.column() < m->DataSet()->FieldCount()
                   ? m->DataSet()->Fields(at.column()).FieldName()
                   : QString();
    if (const auto* m = AsClass<TjwTreeModel>(at.model()))
        return m->DataSet() && m->DataSet()->Active() && at.column() < m->DataSet()->FieldCount()
                   ? m->DataSet()->Fields(at.column()).FieldName
                   : QString();
    return QString();
}

// How a column's figures show: as its window's column table says (a field shown as stored is
// none), else by its field's name.
TFieldShow ShownKindOf(const QModelIndex& cell, const QString& field)
{
    const QModelIndex at = SourceOf(cell);
    if (const auto* m = AsClass<TjwTreeModel>(at.model()))
        return m->ColumnShow(at.column());
    return FieldShowOf(field);
}

// Looks for money, prices and amounts drawn without their format. The text judged is the one drawn
// in the cell, not the model's value, and only rows that touch the viewport are looked at. Each
// column stops at its first fault.
void FigureFaults(QAbstractItemView* view, std::vector<WindowFault>& found)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    auto* header = qobject_cast<QTableView*>(view)  ? static_cast<QTableView*>(view)->horizontalHeader()
                   : qobject_cast<QTreeView*>(view) ? static_cast<QTreeView*>(view)->header()
                                                    : nullptr;
    const QRect shown = view->viewport()->rect();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (header && (header->isSectionHidden(column) || header->sectionSize(column) <= 0))
            continue;
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        // Money in ten thousands keeps the decimals its window gives it; its separators stay.
        const bool tenThousands = title.contains(u"万元");
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex cell = model->index(row, column);
            const QRect place = view->visualRect(cell);
            if (place.isEmpty())
                continue;
            if (!place.intersects(shown)) {
                // Rows above the viewport are stepped over. The first one below it ends the
                // column, since the rows after it lie lower still.
                if (place.top() > shown.bottom())
                    break;
                continue;
            }
            const QString field = ShownFieldOf(cell);
            const TFieldShow kind = ShownKindOf(cell, field);
            // One cell without a figure's field settles the question for the column, so the
            // remaining rows are not visited.
            if (field.isEmpty() || (kind != TFieldShow::Money && kind != TFieldShow::Price && kind != TFieldShow::Amount))
                break;
            const QString text = testing_support::DrawnIn(view, cell).text;
            // Judging such money as an amount drops the rule of two decimals and keeps the one on
            // separators: "12.5" passes, "1234.5" does not.
            if (LacksFormat(tenThousands ? TFieldShow::Amount : kind, text)) {
                found.push_back({FormOf(view), NameOf(view), title,
                                 QStringLiteral("a figure shows without its format: \"%1\" (%2)").arg(text, field)});
                break;
            }
        }
    }
}

bool IsFigureKind(TFieldShow kind)
{
    return kind == TFieldShow::Money || kind == TFieldShow::Price || kind == TFieldShow::Amount;
}

// What a figure's text shows of its format: money's decimals (prices and amounts take theirs from
// the row's security and size), from a thousand up whether it is grouped, and for a price whether
// it is one or a zero standing for a price nobody has (which reads empty); a part the text does
// not show is empty. A dash is the window's own mark of no value and shows no format.
std::array<QString, 3> FormatOf(TFieldShow kind, const QString& text)
{
    // Money "1,234.50" gives "2 decimals" and "grouped". A price "0.00" gives only "a zero for no
    // price", being too small to tell about grouping.
    std::array<QString, 3> parts;
    bool number = false;
    const double v = QString(text).remove(u',').toDouble(&number);
    if (!number)
        return parts;
    const qsizetype point = text.indexOf(u'.');
    if (kind == TFieldShow::Money)
        parts[0] = QString::number(point < 0 ? 0 : text.size() - point - 1) + QStringLiteral(" decimals");
    if (std::fabs(v) >= 1000)
        parts[1] = text.contains(u',') ? QStringLiteral("grouped") : QStringLiteral("ungrouped");
    if (kind == TFieldShow::Price)
        parts[2] = v == 0 ? QStringLiteral("a zero for no price") : QStringLiteral("a price");
    return parts;
}

// The rows a view shows in its viewport, top to bottom, each as its first shown column's cell
// (a tree's collapsed rows are none): found from the top row down, not over all rows.
QModelIndexList RowsInView(QAbstractItemView* view, int firstColumn)
{
    QModelIndexList rows;
    const QRect shown = view->viewport()->rect();
    auto* tree = qobject_cast<QTreeView*>(view);
    // Starts from the cell under the top edge of the viewport, at the left edge of the first shown
    // column. Where that point meets no cell, the top left corner is tried.
    QModelIndex at = view->indexAt(QPoint(view->visualRect(view->model()->index(0, firstColumn)).left() + 1, 1));
    if (!at.isValid())
        at = view->indexAt(QPoint(1, 1));
    if (!at.isValid())
        return rows;
    at = at.siblingAtColumn(firstColumn);
    while (at.isValid()) {
        const QRect place = view->visualRect(at);
        if (place.top() > shown.bottom())
            break;
        if (!place.isEmpty())
            rows << at;
        // A tree goes to the next row as displayed, which enters open branches and passes over
        // closed ones. Other views go to the next row of the same parent.
        if (tree)
            at = tree->indexBelow(at);
        else
            at = at.row() + 1 < view->model()->rowCount(at.parent()) ? at.siblingAtRow(at.row() + 1) : QModelIndex();
    }
    return rows;
}

// Where a row stands among its own: a tree's parent row tells two like rows apart (one security
// under two accounts), a tree grid's node in its tree as well.
QString ParentKeyOf(const QModelIndex& cell)
{
    // Rows of the parents from the inside out, as in "3/0/", followed for a tree grid by its
    // parent node's address. The address merely tells nodes apart during one check and means
    // nothing afterwards.
    QString key;
    for (QModelIndex p = cell.parent(); p.isValid(); p = p.parent())
        key += QString::number(p.row()) + u'/';
    const QModelIndex at = SourceOf(cell);
    if (const auto* m = AsClass<TjwTreeModel>(at.model()); m && m->DataSet() && m->DataSet()->Active())
        if (TjwTreeNode* node = m->DataSet()->GetRootNode()->GetVisibleNode(at.row()))
            key += QString::number(quintptr(node->Parent()), 16);
    return key;
}

// Over the rows in view: two rows a user cannot tell apart, every shown column but the figures
// drawing the same while a figure differs; and a figure column drawn in two formats.
void RowFaults(QAbstractItemView* view, std::vector<WindowFault>& found)
{
    QAbstractItemModel* model = view->model();
    // The frozen columns laid over a grid are part of its rows, judged with the grid.
    if (!model || model->rowCount() < 1 || view->objectName() == QLatin1String("kwFrozenColumns"))
        return;
    auto* header = qobject_cast<QTableView*>(view)  ? static_cast<QTableView*>(view)->horizontalHeader()
                   : qobject_cast<QTreeView*>(view) ? static_cast<QTreeView*>(view)->header()
                                                    : nullptr;
    struct ShownColumn {
        int column;
        TFieldShow kind;
        QString field;
        std::array<QString, 3> format, formatText;  // each part as the first figure drew it, and that figure
        // Set once the column has been reported, so a column with many odd cells gives one fault.
        bool told = false;
    };
    std::vector<ShownColumn> columns;
    bool figures = false;
    for (int visual = 0; visual < model->columnCount(); ++visual) {
        // Columns are gathered in the order on the screen, so the texts joined later read as the
        // user sees the row. Without a header, the place is the column.
        const int column = header ? header->logicalIndex(visual) : visual;
        if (column < 0 || (header && (header->isSectionHidden(column) || header->sectionSize(column) <= 0)))
            continue;
        const QModelIndex first = model->index(0, column);
        // The first row's cell stands for the whole column when its kind is decided.
        const QString field = ShownFieldOf(first);
        const TFieldShow kind = field.isEmpty() ? TFieldShow::Plain : ShownKindOf(first, field);
        figures = figures || IsFigureKind(kind);
        columns.push_back({column, kind, field, {}, {}});
    }
    if (!figures)
        return;
    QHash<QString, QString> figuresByRow;  // the row's place and texts but the figures -> its figures
    bool alikeTold = false;
    for (const QModelIndex& first : RowsInView(view, columns.front().column)) {
        QStringList texts, shownFigures;
        for (ShownColumn& c : columns) {
            const QString text = testing_support::DrawnIn(view, first.siblingAtColumn(c.column)).text.trimmed();
            if (!IsFigureKind(c.kind)) {
                texts << text;
                continue;
            }
            shownFigures << text;
            std::array<QString, 3> format = FormatOf(c.kind, text);
            // A zero among real prices matters only for the fields where zero means that there is
            // no price; for others that part is not compared.
            if (!NoughtIsNoPrice(c.field))
                format[2].clear();
            // The first figure that shows a part sets it for the column, and later ones are
            // compared with it. After "12.50" and "1,300.00" the column stands at two decimals and
            // grouped, so a "1300.00" is a second format. Parts that a figure does not show are
            // skipped.
            for (size_t part = 0; part < format.size() && !c.told; ++part) {
                if (format[part].isEmpty())
                    continue;
                if (c.format[part].isEmpty()) {
                    c.format[part] = format[part];
                    c.formatText[part] = text;
                } else if (format[part] != c.format[part]) {
                    c.told = true;
                    found.push_back({FormOf(view), NameOf(view), model->headerData(c.column, Qt::Horizontal).toString(),
                                     QStringLiteral("a figure column shows two formats: \"%1\" and \"%2\" (%3)")
                                         .arg(c.formatText[part], text, c.field)});
                }
            }
        }
        const QString shownText = texts.join(u'|');
        // A row whose other columns are all blank, such as a total without a caption, has nothing
        // to be mistaken for.
        if (alikeTold || QString(shownText).remove(u'|').isEmpty())
            continue;
        const QString key = ParentKeyOf(first) + u'#' + shownText;
        const QString figureText = shownFigures.join(u'|');
        const auto seen = figuresByRow.constFind(key);
        // Rows alike in all columns and figures pass; only a different set of figures under the
        // same texts is a fault. One such pair is reported for each view and check.
        if (seen == figuresByRow.constEnd()) {
            figuresByRow.insert(key, figureText);
        } else if (*seen != figureText) {
            alikeTold = true;
            found.push_back({FormOf(view), NameOf(view), shownText,
                             QStringLiteral("two rows read alike while their figures differ: \"%1\" and \"%2\"")
                                 .arg(*seen, figureText)});
        }
    }
}

// Compares the visible captions and inputs that share this parent; WindowFaults calls it for each
// visible widget, so deeper levels get their own turn. Child windows and the editors of grid cells
// are left out.
void ChildFaults(QWidget* parent, std::vector<WindowFault>& found)
{
    QList<QWidget*> shown;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && w->isVisible() && (IsShownLabel(w) || IsInput(w)) && !InCellEditor(w))
            shown << w;
    }
    // The inner loop starts after the outer one's widget, so a pair is compared once and told
    // under the earlier child's name.
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (ShownPlace(shown[i]).intersects(ShownPlace(shown[j])))
                found.push_back({FormOf(shown[i]), NameOf(shown[i]), ShownText(shown[i]),
                                 QStringLiteral("lies over %1 \"%2\"").arg(NameOf(shown[j]), ShownText(shown[j]))});
    for (QWidget* w : shown) {
        if (!IsInput(w))
            continue;
        const QSize least = w->minimumSizeHint();
        if (w->width() < least.width() || w->height() < least.height())
            found.push_back({FormOf(w), NameOf(w), ShownText(w),
                             QStringLiteral("an input of %1x%2 is below its least size %3x%4")
                                 .arg(w->width())
                                 .arg(w->height())
                                 .arg(least.width())
                                 .arg(least.height())});
    }
}

// A sub-window of an area that lies in a page of another window is a window nested in it.
bool NestedSubWindow(const QMdiSubWindow* sub)
{
    // Climbs from the area that holds the sub-window. A form on the way that is not itself a
    // window means that the area lies in an embedded page; the main window's own area meets none.
    for (const QWidget* p = sub->mdiArea(); p; p = p->parentWidget())
        if (qobject_cast<const TKwForm*>(p) && !p->isWindow())
            return true;
    return false;
}

void FormFaults(TKwForm* form, std::vector<WindowFault>& found)
{
    const auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    // A form is hosted when it is a window itself or the content of a sub-window on the outermost
    // area. Others are embedded in a page, where a sub-window's frame or a border of their own is
    // a fault.
    const bool hosted = form->isWindow() || (sub && !NestedSubWindow(sub));
    if (!hosted && (sub || form->BorderStyle() != TFormBorderStyle::bsNone))
        found.push_back({FormOf(sub ? sub->mdiArea() : form->parentWidget()), NameOf(form), form->Caption(),
                         QStringLiteral("an embedded form draws its own frame")});
    if (hosted && IsBaseCaption(form->Caption()))
        found.push_back({NameOf(form), NameOf(form), form->Caption(), QStringLiteral("a window shows a base caption")});
}

// The faults the journeys show that are not mended yet, each with why it is left: the start of
// the rule's words, the window's object name, the widget's ("" any of that window's), the texts
// it shows ("|" between them; "" any: figures and names that follow the data).
struct KnownFault {
    const char* what;
    const char* window;
    const char* widget;
    const char* texts;
    const char* why;
};
// A window check fault found anew goes here with its reason until it is mended.
constexpr std::array<KnownFault, 1> kKnownFaults{{
    {"a figure column shows two formats", "frm5910", "dbgridEhInfo", "回购利率(%)",
     "the interbank instruction list's repo rate is drawn for every line, 0.0000 on the bond lines that have none"},
}};

// The host of a desk window is named after its menu row and the count of its opening.
QString WithoutOpening(const QString& window)
{
    // "frm5910_2" becomes "frm5910", so an entry in the list above holds for each opening of the
    // window.
    static const QRegularExpression opening(QStringLiteral("^(frm\\d+)_\\d+$"));
    return QString(window).replace(opening, QStringLiteral("\\1"));
}

bool Known(const WindowFault& f)
{
    // All the parts of an entry must fit. The rule's words are compared by their beginning, since
    // the rest of the message carries the figures seen, while the shown text must equal one of the
    // listed texts as a whole.
    const QString window = WithoutOpening(f.window);
    for (const KnownFault& k : kKnownFaults)
        if (f.what.startsWith(QLatin1String(k.what)) && window == QLatin1String(k.window) &&
            (!*k.widget || f.widget == QString::fromUtf8(k.widget)) &&
            (!*k.texts || QString::fromUtf8(k.texts).split(u'|').contains(f.text)))
            return true;
    return false;
}

}  // namespace

// Collects the faults of a window and its visible descendants without judging them;
// CheckShownWindow decides which ones count. A null or hidden window has none. Dialogs and popups
// among the children are skipped, since they are windows of their own.
std::vector<WindowFault> WindowFaults(QWidget* window)
{
    std::vector<WindowFault> found;
    if (!window || !window->isVisible())
        return found;
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.prepend(window);
    for (QWidget* w : all) {
        if (!w->isVisible() || (w != window && w->isWindow()))
            continue;
        // A header is itself an item view in Qt, so it has to be recognised first, or it would be
        // checked as a grid.
        if (auto* header = qobject_cast<QHeaderView*>(w))
            HeaderFaults(header, found);
        else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            FigureFaults(view, found);
            RowFaults(view, found);
        }
        if (auto* form = qobject_cast<TKwForm*>(w))
            FormFaults(form, found);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && IsBaseCaption(sub->windowTitle()))
            found.push_back({NameOf(sub->widget() ? sub->widget() : sub), NameOf(sub), sub->windowTitle(),
                             QStringLiteral("a window shows a base caption")});
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i) && IsBaseCaption(tabs->tabText(i)))
                    found.push_back(
                        {FormOf(tabs), NameOf(tabs), tabs->tabText(i), QStringLiteral("a tab shows a base caption")});
        ChildFaults(w, found);
    }
    return found;
}

// The texts and inputs of a ticket as drawn: every visible label, edit, picker and button, in
// the ticket's coordinates, clipped by the widgets it sits in. Each as "name: rect" when a
// text is cut (narrower or lower than its text, clipped by its own box), an input is narrower
// than it can be read, or two overlap where they show (a scrolled-away part hides nothing).
QStringList TicketClashes(QWidget* Ticket)
{
    struct Control {
        QWidget* w;
        QRect own, shown;
    };
    std::vector<Control> controls;
    for (QWidget* w : Ticket->findChildren<QWidget*>()) {
        // Asks whether the control would show if the ticket did, so a ticket that is not on the
        // screen itself can still be judged.
        if (!w->isVisibleTo(Ticket) ||
            !(qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
              qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w)))
            continue;
        if (w->width() <= 0 || w->height() <= 0)
            continue;
        QRect own(w->mapTo(Ticket, QPoint(0, 0)), w->size()), shown = own;
        // Once the climb has passed a scroll area's viewport, further parents trim only the shown
        // part. A control scrolled out of sight thus keeps its own size and does not count as cut,
        // and it overlaps nothing.
        bool scrolled = false;
        for (QWidget* up = w->parentWidget(); up && up != Ticket; up = up->parentWidget()) {
            const QRect box(up->mapTo(Ticket, QPoint(0, 0)), up->size());
            const auto* area = up->parentWidget() ? qobject_cast<QAbstractScrollArea*>(up->parentWidget()) : nullptr;
            scrolled = scrolled || (area && area->viewport() == up);
            if (!scrolled)
                own &= box;
            shown &= box;
        }
        controls.push_back({w, own, shown});
    }
    // Gives a control's name, a label's text, and its place and size. One without a name borrows
    // that of its nearest named parent.
    const auto name = [](const Control& p) {
        QString n = p.w->objectName();
        for (QWidget* up = p.w->parentWidget(); n.isEmpty() && up; up = up->parentWidget())
            n = up->objectName();
        const auto* label = qobject_cast<QLabel*>(p.w);
        return QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
            .arg(n, label ? label->text() : QString())
            .arg(p.own.x())
            .arg(p.own.y())
            .arg(p.own.width())
            .arg(p.own.height());
    };
    QStringList clashes;
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& a = controls[i];
        if (const auto* label = qobject_cast<QLabel*>(a.w); label && !label->text().isEmpty()) {
            const QFontMetrics fm = label->fontMetrics();
            if (a.own.height() < fm.height() || a.own.width() < fm.horizontalAdvance(label->text()))
                clashes << QStringLiteral("cut: ") + name(a);
        } else if (const auto* button = qobject_cast<QAbstractButton*>(a.w)) {
            if (a.own.width() < button->fontMetrics().horizontalAdvance(button->text()) + 4)
                clashes << QStringLiteral("cut: ") + name(a);
        } else if ((qobject_cast<QLineEdit*>(a.w) || qobject_cast<QComboBox*>(a.w)) &&
                   a.own.width() < a.w->minimumSizeHint().width()) {
            clashes << QStringLiteral("squeezed: ") + name(a);
        }
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Control& b = controls[j];
            // A control and one inside it, such as an editable combo box and its line edit,
            // overlap by design.
            if (a.w->isAncestorOf(b.w) || b.w->isAncestorOf(a.w))
                continue;
            // A price's held box and its edit share one frame line.
            const bool sharedLine = a.w->parentWidget() == b.w->parentWidget() && (a.shown & b.shown).width() == 1;
            if (a.shown.intersects(b.shown) && !sharedLine)
                clashes << name(a) + QStringLiteral(" over ") + name(b);
        }
    }
    return clashes;
}

void CheckShownWindow(QWidget* window, const char* where)
{
    // Each fault fails the journey once, however many steps show it again.
    static QSet<QString> told;
    // Layouts asked for since the last event run before anything is drawn: judged as drawn. A
    // layout that moves parts between rows on its resize asks its parent again; one pass leaves
    // that request for the next, so a few passes reach what is drawn.
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (const WindowFault& f : WindowFaults(window)) {
        // Known faults are dropped before they are remembered. What remains is told once for each
        // window, widget, text and rule, so the same fault with other words or figures is reported
        // again.
        if (Known(f))
            continue;
        const QString key = f.window + u'|' + f.widget + u'|' + f.text + u'|' + f.what;
        if (told.contains(key))
            continue;
        told.insert(key);
        ADD_FAILURE() << "window " << f.window.toStdString() << ", widget " << f.widget.toStdString() << ", \""
                      << f.text.toStdString() << "\": " << f.what.toStdString() << " (" << where << ")";
    }
}

}  // namespace journeys
