/*
 * Drives the shell's menu, tabs, plug-in loading, worker threads and main window through real
 * widgets and checks what an operator would notice. Menu rows made by Row go through BuildMenu and
 * become actions; opening one calls into a probe library, while PlaceForm puts a form on a tab
 * directly. The main window cases share a fixture whose callbacks record questions and the exit
 * code instead of showing boxes or ending the process. A callback the start itself uses is
 * replaced before StartSequence. Results that come through queued events or deferred deletes are
 * pumped or waited for before they are checked.
 */
#include "client/tokenapibinding.h"
#include "client/configmanager.h"
#include "client/dbconn.h"
#include "client/deskdock.h"
#include "client/executemanager.h"
#include "client/frameinterface.h"
#include "client/frmmain.h"
#include "client/menumanager.h"
#include "client/serviceapi.h"
#include "client/systemmanagefrm.h"
#include "client/tests/clienttesting.h"
#include "client/ugetmac.h"
#include "client/hintlist.h"
#include "client/kwstopexception.h"
#include "client/timerthread.h"
#include "framework/data/common/dynlib.h"
#include "framework/data/common/gbktext.h"
#include "framework/ui/controls/pngbutton.h"
#include "framework/ui/forms/basedockform.h"
#include "framework/ui/forms/skinresmanager.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"
#include "testing/screens.h"
#include "testing/testing.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QShortcutEvent>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QCursor>
#include <QTimer>
#include <QToolButton>
#include "client/tnmenu.h"
#include "framework/ui/forms/windowmessages.h"
#include <QApplication>
#include <QMdiArea>
#include <QTabBar>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>

namespace {

// Makes a row that opens a window from the probe library and allows several at once. The words in
// extra are searched for inside the text, so several can be given in one string. The name is made
// from the number, which lets a test tell a default row from one it renamed.
TMenuRow Row(const char* no, const char* parent, const char* type = "1", const char* extra = "")
{
    TMenuRow r;
    r.vc_menu_no = QString::fromLatin1(no);
    r.vc_menu_name = QStringLiteral("菜单") + r.vc_menu_no;
    r.vc_parentmenu_no = QString::fromLatin1(parent);
    r.c_menu_type = QString::fromLatin1(type);
    r.vc_dll_name = QStringLiteral("shellprobe.dll");
    r.vc_func_name = QStringLiteral("OpenProbe");
    r.c_multi = QStringLiteral("1");
    const QString e = QString::fromLatin1(extra);
    if (e.contains(QLatin1String("auto")))
        r.c_auto_open = QStringLiteral("1");
    if (e.contains(QLatin1String("forbid")))
        r.c_forbid_close = QStringLiteral("1");
    if (e.contains(QLatin1String("single")))
        r.c_multi = QStringLiteral("0");
    return r;
}

// The loader takes plug-ins from the program folder and refuses paths, so the probe libraries
// built next to the test program are linked into the temporary folder that plays that part.
struct ProbeFolder : client_testing::ProgramFolder {
    ProbeFolder()
    {
        for (const char* lib : {"libshellprobe.so", "libmsghub.so"})
            QFile::link(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(lib),
                        file(QLatin1String(lib)));
        WriteStation(QStringLiteral("127.0.0.1"), 1);
    }
};

class MenuFixture : public ::testing::Test {
protected:
    ProbeFolder folder;
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
    QWidget owner;
    QTabBar* tabs = new QTabBar(&owner);
    QMdiArea* mdi = new QMdiArea(&owner);
    // Declared last and so destroyed first, while the tab bar and the desk it was given still
    // exist. Both belong to owner, which goes later.
    TMenuManager menu{&owner, tabs, mdi, nullptr};
    // Puts a plain form on the row's tab without going through the plug-in, so the tests of tabs
    // and closing do not depend on an opener.
    TKwForm* Place(const char* no)
    {
        auto* f = new TKwForm();
        menu.PlaceForm(f, menu.FindMenu(QString::fromLatin1(no)));
        return f;
    }
    QStringList TabNames() const
    {
        QStringList names;
        // A tab's data holds the address of its TFormInfo as a number. The cast back is valid only
        // while that object lives, so this is called after the events of a close have run.
        for (int i = 0; i < tabs->count(); ++i)
            names << reinterpret_cast<TFormInfo*>(tabs->tabData(i).value<quintptr>())->TabName();
        return names;
    }
};

TEST_F(MenuFixture, RowsBecomeActionsDepthFirstWithShortcutsAndRights)
{
    TMenuRow hot = Row("1001", "1000");
    hot.vc_hotkey = QStringLiteral("Ctrl+F9");
    TMenuRow bad = Row("1002", "1000");
    bad.vc_hotkey = QStringLiteral("Ctrl+Nosuchkey");
    TMenuRow dup = Row("1001", "1000");
    dup.vc_menu_name = QStringLiteral("second");
    TMenuRow rights = Row("9001", "9000");
    // The blanks have to be gone after the build, since rights are looked up letter by letter:
    // this text becomes 12.
    rights.vc_menu_rights = QStringLiteral(" 1 2 ");
    // The rows are mixed on purpose: 9000 and its child come before the children of 1000. The
    // result must follow the tree, with siblings in the order given, and row 7 is dropped because
    // no row has its parent's number.
    menu.BuildMenu({Row("1000", "-"), Row("9000", "-"), rights, hot, bad, dup, Row("4000", "-", "4"), Row("7", "nowhere")});
    QStringList order;
    for (const auto& m : menu.Menus())
        order << m->Row.vc_menu_no;
    EXPECT_EQ(order.join(','), QStringLiteral("1000,1001,1002,1001,9000,9001,4000")) << "depth first, unreachable rows left";
    EXPECT_EQ(menu.FindMenu("1001")->Row.vc_menu_name, QStringLiteral("菜单1001")) << "the first of a duplicate number";
    EXPECT_EQ(menu.FindMenu("1001")->Action->shortcut(), QKeySequence(QStringLiteral("Ctrl+F9")));
    // A shortcut text that names no key leaves the action without a shortcut instead of failing
    // the whole build.
    EXPECT_TRUE(menu.FindMenu("1002")->Action->shortcut().isEmpty());
    EXPECT_EQ(menu.FindMenu("4000")->Action->text(), QStringLiteral("-"));
    EXPECT_EQ(menu.FindMenu("1001")->Action->objectName(), QStringLiteral("Action1001"));
    EXPECT_EQ(menu.FindMenu("9001")->Row.vc_menu_rights, QStringLiteral("12"));
    // The order of the letters does not matter: 21 is held by 12. An empty demand is held by
    // everybody.
    EXPECT_TRUE(HoldsMenuRight(QStringLiteral("12"), QStringLiteral("21"))) << "each letter held";
    EXPECT_FALSE(HoldsMenuRight(QStringLiteral("12"), QStringLiteral("3")));
    EXPECT_TRUE(HoldsMenuRight(QStringLiteral("12"), QString()));
}

TEST_F(MenuFixture, RefusedTypesAndAnOpenerWithoutWindow)
{
    // Type 3 and an unknown type are refused when they are opened, not while the menu is built, so
    // one bad row does not cost the operator the rest of the menu.
    menu.BuildMenu({Row("1", "-"), Row("2", "1", "3"), Row("3", "1", "7"), Row("4", "1")});
    EXPECT_EQ(testing_support::ErrorOf([&] { menu.FindMenu("2")->Open(); }), QStringLiteral("暂时不支持执行外部程序方式"));
    EXPECT_EQ(testing_support::ErrorOf([&] { menu.FindMenu("3")->Open(); }), QStringLiteral("不支持的菜单类型[7]"));
    menu.FindMenu("4")->Open();
    EXPECT_EQ(tabs->count(), 0) << "an opener answering nothing places nothing";
}

TEST_F(MenuFixture, WindowNamesTabsSingleRowsAndCloseAll)
{
    menu.BuildMenu({Row("1", "-"), Row("11", "1"), Row("12", "1", "1", "forbid"), Row("13", "1", "1", "single")});
    Place("11");
    Place("11");
    Place("12");
    TKwForm* last = Place("11");
    // A tab is named ts, the row number and an index counted for that row alone. The window of row
    // 12 in between therefore gets 0 and the third window of row 11 gets 2.
    EXPECT_EQ(TabNames().join(','), QStringLiteral("ts110,ts111,ts120,ts112"));
    EXPECT_EQ(last->objectName(), QStringLiteral("frm11_2"));
    ASSERT_TRUE(menu.FindMenu("11")->Forms[0]->CloseForm());
    QCoreApplication::processEvents();
    EXPECT_EQ(TabNames().join(','), QStringLiteral("ts111,ts120,ts112"));
    // Two windows of row 11 are left, so the next index is 2 again and the new form has the same
    // name as one still open. A name is therefore no unique key once something has been closed.
    TKwForm* again = Place("11");
    EXPECT_EQ(again->objectName(), QStringLiteral("frm11_2")) << "names repeat after a close";
    // Works from the last tab to the first: both ts112 go, then ts120 refuses and stops the walk,
    // so ts111 stays although it could have been closed. The answer is true all the same and does
    // not tell that tabs are left.
    EXPECT_TRUE(menu.CloseAll(false));
    QCoreApplication::processEvents();
    EXPECT_EQ(TabNames().join(','), QStringLiteral("ts111,ts120")) << "stops at the forbid-close window";
    tabs->setCurrentIndex(1);
    // True here too although the window stays, so a caller that needs to know has to look at the
    // tab count.
    EXPECT_TRUE(menu.CloseCurrent());
    EXPECT_EQ(tabs->count(), 2) << "a forbid-close window stays";
    // With true the forbid-close mark is ignored, as the end of the program or a test's clean-up
    // needs.
    EXPECT_TRUE(menu.CloseAll(true));
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs->count(), 0);
    EXPECT_TRUE(menu.Recent().isEmpty());
    Place("13");
    menu.FindMenu("13")->Open();
    EXPECT_EQ(menu.FindMenu("13")->Forms.size(), 1u) << "c_multi 0 brings the open window forward";
}

TEST(DllManagerTest, ProgramFolderOnlyAndMappedLibrariesStay)
{
    client_testing::ProgramFolder folder;
    QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libshellprobe.so"),
                folder.file("libshellprobe.so"));
    TDllManager m;
    // An absolute path, a step upwards and a subfolder: a name with a folder part is refused
    // before anything is loaded.
    for (const char* bad : {"/lib/x.so", "../x.dll", "sub/x.dll"})
        EXPECT_FALSE(testing_support::ErrorOf([&] { m.LoadModule(QString::fromLatin1(bad)); }).isEmpty()) << bad;
    EXPECT_TRUE(testing_support::ErrorOf([&] { m.LoadModule("nosuch.dll"); }).startsWith("[nosuch.dll]"));
    void* h = m.LoadModule(QStringLiteral("shellprobe.dll"));
    ASSERT_TRUE(h);
    // The probe library counts how often its install step has run. Asking it directly is the way
    // to see that LoadModule performs the step and does not just map the file.
    auto installs = reinterpret_cast<int (*)()>(dlsym(h, "ProbeInstalls"));
    ASSERT_TRUE(installs);
    // Compared with at least 1 and not exactly 1, because the library may have been installed by
    // an earlier test of the same process and stays mapped with its count.
    const int first = installs();
    EXPECT_GE(first, 1) << "a plug-in is handed out installed";
    TDllManager other;
    // A second manager gets the same handle, since the system maps a library once per process. It
    // does not record it, so its own FreeAll has nothing to release, but the install step runs
    // again.
    EXPECT_EQ(other.LoadModule(QStringLiteral("shellprobe.dll")), h);
    EXPECT_TRUE(other.Loaded().isEmpty()) << "already mapped: not recorded";
    EXPECT_EQ(installs(), first + 1) << "mapped by someone else: its install step runs all the same";
    m.FreeAll();
    EXPECT_TRUE(m.Loaded().isEmpty());
}

TEST(OperateLogPiecesTest, CutsByGbkBytes)
{
    // The marker is 10 bytes in GBK: two brackets and four characters of two bytes. A continued
    // piece of 2000 letters with its marker is thus 2010 bytes, like the first piece. The 4021
    // letters split into 2010, 2000 and 11.
    const QString marker = QStringLiteral("[续前一条]");
    const QStringList three = OperateLogPieces(QString(4021, QLatin1Char('a')));
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(GbkByteLength(three[0]), 2010);
    EXPECT_EQ(three[1], marker + QString(2000, QLatin1Char('a')));
    EXPECT_EQ(three[2], marker + QString(11, QLatin1Char('a')));
    // The two-byte character starts at byte 2010, so a cut at 2010 would split it. It is kept
    // whole and the piece grows to 2011, which a column or buffer for these texts has to allow
    // for.
    const QStringList wide = OperateLogPieces(QString(2009, QLatin1Char('a')) + QStringLiteral("中") +
                                              QStringLiteral("xyz"));
    EXPECT_EQ(GbkByteLength(wide[0]), 2011);
    // A text made of the marker alone leaves nothing to log and gives no piece, whereas an empty
    // text still gives one.
    EXPECT_TRUE(OperateLogPieces(marker).isEmpty());
    EXPECT_EQ(OperateLogPieces(QString()).size(), 1);
}

// Receives the failures that workers post. An exception cannot leave its thread, so the manager
// turns it into an event, and the target sees it when its own thread runs the event queue.
struct ErrorCatcher : QObject {
    QStringList texts;
    void customEvent(QEvent* e) override
    {
        if (e->type() == TThreadErrorEvent::Type())
            texts << static_cast<TThreadErrorEvent*>(e)->Text;
    }
};

TEST(ExecuteManagerTest, TheTwentySixthWaitsListsAndAFailureIsPosted)
{
    ErrorCatcher target;
    TExecuteManager m(&target);
    // How long Execute waits for a free place before it gives up. It is kept short because the
    // late call below is meant to run into it.
    m.WaitMs = 200;
    // Static so that the lambda needs no capture: only a lambda without captures converts to the
    // plain function pointer Execute takes. It is reset on the next line because its value would
    // survive into a repeated run.
    static std::atomic<bool> release{false};
    release = false;
    const auto block = [](void*, const char16_t*) {
        while (!release)
            QThread::msleep(2);
    };
    for (int i = 0; i < 25; ++i)
        m.Execute(QStringLiteral("p%1").arg(i), block, nullptr);
    // The refusal lists the names of the running workers from the newest to the oldest, so it
    // begins with p24 and ends with p0. The late one is not in it, as it was never started.
    const QString busy = testing_support::ErrorOf([&] { m.Execute(QStringLiteral("late"), block, nullptr); });
    EXPECT_TRUE(busy.startsWith(QStringLiteral("正在处理线程过多，目前仅支持25个线程同步处理,处理的线程有：p24:p23:")));
    EXPECT_TRUE(busy.endsWith(QStringLiteral("p0:")));
    release = true;
    // The released workers need a moment to end, and until then the 25 places are still taken. The
    // longer wait lets the next Execute outlast that moment instead of being refused.
    m.WaitMs = 5000;
    const int id = m.Execute(
        QStringLiteral("fails"), [](void*, const char16_t*) { throw std::runtime_error("bad"); }, nullptr);
    EXPECT_GT(id, 0);
    // Waits up to about two and a half seconds. The queue has to be run in the loop, because the
    // error is posted to an object of this thread and would otherwise never be delivered.
    for (int i = 0; i < 500 && target.texts.isEmpty(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_EQ(target.texts.size(), 1);
    EXPECT_TRUE(target.texts[0].startsWith(QStringLiteral("框架在线程中执行函数[")));
    // The message names the function and the parameter it was called with, followed by the
    // exception's own text.
    EXPECT_TRUE(target.texts[0].endsWith(QStringLiteral("][Param=fails]出错: bad"))) << target.texts[0].toStdString();
    for (int i = 0; i < 500 && m.RunningCount() > 0; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_EQ(m.RunningCount(), 0) << "ended workers leave the list";
    // An identifier that belongs to no running worker gives false, the same answer as for one that
    // would not stop.
    EXPECT_FALSE(m.Kill(-1));
    EXPECT_FALSE(m.Kill(100000));
}

// KillThread is true only for a worker that stopped: one that heeds the request does, one
// that does not is still running and says so.
TEST(ExecuteManagerTest, KillIsTrueOnlyForAWorkerThatStopped)
{
    QObject target;
    TExecuteManager m(&target);
    // The limit on waiting for a worker to heed the request. The deaf one uses it up in full, so a
    // short limit keeps the test quick.
    m.KillWaitMs = 200;
    static std::atomic<bool> release{false};
    release = false;
    // It watches release as well as the interruption request, so it can end even if Kill did not
    // reach it.
    const int heeds = m.Execute(
        QStringLiteral("heeds"),
        [](void*, const char16_t*) {
            while (!QThread::currentThread()->isInterruptionRequested() && !release)
                QThread::msleep(2);
        },
        nullptr);
    const int deaf = m.Execute(
        QStringLiteral("deaf"),
        [](void*, const char16_t*) {
            while (!release)
                QThread::msleep(2);
        },
        nullptr);
    EXPECT_EQ(heeds, 1) << "identifiers count from 1";
    EXPECT_TRUE(m.Kill(heeds));
    EXPECT_FALSE(m.Kill(deaf));
    // Lets the deaf worker end, which is waited for before the manager and its target leave scope
    // at the end of the test.
    release = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.RunningCount() == 0; }, 10000));
}

TEST(MacAddressTest, WiredPciBeatsWirelessAndNoneGivesZeros)
{
    QTemporaryDir root;
    // Builds one network card the way sysfs shows it: net/name holds the address and type files
    // and a device link, the device holds a subsystem link whose target names the bus, and a
    // wireless folder marks a radio card.
    const auto adapter = [&](const char* name, const char* mac, const char* subsystem, bool wireless) {
        QDir d(root.path());
        d.mkpath(QStringLiteral("devices/pci0000:00/%1/%2").arg(QString::fromLatin1(name), QString::fromLatin1(subsystem)));
        d.mkpath(QStringLiteral("bus/%1").arg(QString::fromLatin1(subsystem)));
        d.mkpath(QStringLiteral("net/%1").arg(QString::fromLatin1(name)));
        const QString dev = root.filePath(QStringLiteral("devices/pci0000:00/%1").arg(QString::fromLatin1(name)));
        QFile::link(dev, root.filePath(QStringLiteral("net/%1/device").arg(QString::fromLatin1(name))));
        QFile::link(root.filePath(QStringLiteral("bus/%1").arg(QString::fromLatin1(subsystem))),
                    dev + QStringLiteral("/subsystem"));
        if (wireless)
            d.mkpath(QStringLiteral("net/%1/wireless").arg(QString::fromLatin1(name)));
        for (const auto& [file, text] : {std::pair{"address", mac}, std::pair{"type", "1"}}) {
            QFile f(root.filePath(QStringLiteral("net/%1/%2").arg(QString::fromLatin1(name), QString::fromLatin1(file))));
            f.open(QIODevice::WriteOnly);
            f.write(text);
        }
    };
    QString mac;
    // With no card listed the answer is twelve zeros and not an empty text, so callers get the
    // same length in both cases.
    GetMacAddress(mac, root.filePath(QStringLiteral("net")));
    EXPECT_EQ(mac, QStringLiteral("000000000000"));
    adapter("wlan0", "AA:BB:CC:00:00:01", "pci", true);
    adapter("wlp1", "aa:bb:cc:00:00:02", "usb", false);
    // The card that must win comes last by name, so taking the first one found would fail. Its
    // name starts with wl like the others, which shows that the bus and the wireless folder decide
    // and not the name.
    adapter("wlq2", "aa:bb:cc:00:00:03", "pci", false);
    GetMacAddress(mac, root.filePath(QStringLiteral("net")));
    // The address is returned without its colons.
    EXPECT_EQ(mac, QStringLiteral("aabbcc000003"));
}

// A whole main window that neither shows boxes nor ends the process. By default it answers
// questions with no, and asked keeps questions and notices in one list in the order they came. The
// tests change the seams they need, and do so before StartSequence when the start uses them.
class MainWindowFixture : public ::testing::Test {
protected:
    ProbeFolder folder;
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
    TfrmMain main;
    QStringList asked;
    // Starts at -1 so that an end with code 0 can be told from no end at all.
    int ended = -1;
    void SetUp() override
    {
        main.EndProcess = [this](int code) { ended = code; };
        main.SessionRefresh = nullptr;  // no login session here; cases that check it set their own
        main.AskYesNo = [this](const QString& q) {
            asked << q;
            return false;
        };
        main.Inform = [this](const QString& q) { asked << q; };
        main.MenuLoader = [this] {
            main.Menu()->BuildMenu({Row("1000", "-"), Row("1001", "1000"), Row("9000", "-"), Row("9001", "9000")});
        };
    }
};

TEST_F(MainWindowFixture, StartWithExpiringPasswordDeclinedLockArmingAndMessages)
{
    // State 2 together with ExpireDay makes the start ask. The fixture's no must not stop it,
    // unlike state 3 in the next test, where declining ends the start.
    cfg.PassWdState = QStringLiteral("2");
    cfg.ExpireDay = 5;
    cfg.EnableLock = true;
    cfg.LockTime = 0;
    ASSERT_TRUE(main.StartSequence());
    EXPECT_EQ(asked.value(0), QStringLiteral("密码还有5天就要到期了,是否现在修改密码?"));
    EXPECT_FALSE(main.tmrLock->isActive()) << "lock time 0 arms nothing";
    EXPECT_TRUE(main.AskBeforeClose);
    // The side bar has one group for each top row, here 1000 and 9000.
    EXPECT_EQ(main.tnMenu->ItemsCount(), 2);
    main.ApplyNewMessages(QStringLiteral("hello"), 3);
    EXPECT_FALSE(main.pnlMsgTips->isHidden());
    EXPECT_EQ(main.lblMsgNum->text(), QStringLiteral("【还有3条未读消息】"));
    main.ApplyNewMessages(QString(), 0);
    EXPECT_TRUE(main.pnlMsgTips->isHidden());
    // Closing asks first. The recorded no keeps the window, which is why ended must still hold its
    // starting value.
    main.close();
    EXPECT_EQ(asked.last(), ExitQuestion(cfg.SystemTitle()));
    EXPECT_EQ(ended, -1) << "declined: the program goes on";
}

TEST_F(MainWindowFixture, ExpiredPasswordWithoutChangeEndsTheStart)
{
    cfg.PassWdState = QStringLiteral("3");
    // The fixture declines the change, so the start answers false and the caller must not go on to
    // show the window.
    EXPECT_FALSE(main.StartSequence());
    EXPECT_EQ(asked.value(0), QStringLiteral("密码已经到期了,需要修改密码才能登录！"));
}

TEST_F(MainWindowFixture, ParamsRefuseLockMinutesOutOfRange)
{
    // One below the range, one above it and a text that is no number; all three get the same
    // message and nothing is saved.
    for (const char* text : {"0", "601", "abc"}) {
        TSystemManageFrm dlg;
        QString told;
        dlg.Inform = [&](const QString& t) { told = t; };
        dlg.chkIsUseLockScreen->setChecked(true);
        dlg.edtLockTime->setText(QString::fromLatin1(text));
        EXPECT_FALSE(dlg.SaveClick()) << text;
        EXPECT_EQ(told, QStringLiteral("请输入1到600的数字"));
    }
    TSystemManageFrm dlg;
    dlg.chkIsUseLockScreen->setChecked(true);
    dlg.edtLockTime->setText(QStringLiteral("15"));
    EXPECT_TRUE(dlg.SaveClick());
    // Entered in minutes and kept in milliseconds: 15 * 60 * 1000 = 900000.
    EXPECT_EQ(cfg.LockTime, 900000);
}

}  // namespace

namespace {

// Runs the event queue until done holds, for at most 400 rounds of 5 ms, about two seconds. It
// returns quietly when the time is up, so the caller has to check the condition again.
void Wait(const std::function<bool()>& done)
{
    for (int i = 0; i < 400 && !done(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

TEST_F(MainWindowFixture, MessageLibraryNoticesReachTheTipsBar)
{
    ASSERT_TRUE(main.StartSequence());
    // A library is mapped once per process, so what these exports deliver comes from the same copy
    // the window listens to.
    void* hub = OpenSharedLibrary(QStringLiteral("msghub.dll"));
    ASSERT_TRUE(hub);
    auto deliver = FindExportAs<void (*)(const char16_t*)>(hub, "DeliverMessage");
    for (const char16_t* text : {u"一", u"二", u"三"})
        deliver(text);
    // The messages reach the window through its event queue, so the counter is waited for. Three
    // messages make one line on the bar: the count of three with the text of the last.
    Wait([&] { return main.lblMsgNum->text().contains(QLatin1String("3")); });
    EXPECT_EQ(main.lblMsgNum->text(), QStringLiteral("【还有3条未读消息】"));
    EXPECT_EQ(main.lblMsg->text(), QStringLiteral("三"));
    main.btnMsgClose->click();
    Wait([&] { return main.pnlMsgTips->isHidden(); });
    EXPECT_TRUE(main.pnlMsgTips->isHidden());
    FindExportAs<void (*)()>(hub, "FreezeAccount")();
    Wait([&] { return asked.contains(QStringLiteral("该账户已被冻结!将自动退出!")); });
    // Code 0 shows that the window really ended, and it did so although the fixture's AskYesNo
    // would have declined an exit question.
    EXPECT_EQ(ended, 0) << "a frozen account ends without asking";
    FindExportAs<void (*)()>(hub, "FreeMessageMgnt")();
}

TEST(FrameParamTest, DefaultWithoutLibraryFirstValueOfATwiceListedId)
{
    client_testing::ProgramFolder folder;
    // Parameters are kept for the whole process, so values left by an earlier test have to go
    // before the default can be checked.
    ResetFrameParams();
    EXPECT_EQ(GetFrameParam(1001, QStringLiteral("60")), QStringLiteral("60"));
    QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libtarninterface.so"),
                folder.file("libtarninterface.so"));
    folder.write(QStringLiteral("config/tarninterface.ini"), "[FrameParam]\n1001=30\n1002=x\n1001=90\n");
    // No reset stands between this call and the one that got the default, so the failed look-up
    // was not remembered and the library is found as soon as it is there. The number 1001 is
    // listed as 30 and later as 90; the first one counts.
    EXPECT_EQ(GetFrameParam(1001, QStringLiteral("60")), QStringLiteral("30"));
    EXPECT_EQ(GetFrameParam(1003, QStringLiteral("d")), QStringLiteral("d"));
    // Forgets the values of this temporary folder, or the next main window in this process would
    // start with 30 seconds for its session check.
    ResetFrameParams();
}

}  // namespace

namespace {

// Writes down the order in which the watched windows are shown. It answers false, so the events go
// on to the windows and showing works as usual.
struct ShowRecorder : QObject {
    QStringList order;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            order << o->objectName();
        return false;
    }
};

TEST_F(MainWindowFixture, PullingTheUsbKeyLocksTheScreen)
{
    std::vector<int> modes;
    main.ShowLogin = [&](int mode) {
        modes.push_back(mode);
        return int(QDialog::Accepted);
    };
    // With no login window registered the notice goes to the main window. A pointer left from
    // elsewhere would take it instead.
    SetTokenLoginWindow(nullptr);
    // The notice is only queued here, because it may come from another thread. The lock screen
    // opens when the main thread runs its events, so the modes are checked after processEvents.
    TokenNoticeHandler(2);  // as the key library's watch thread calls it
    QCoreApplication::processEvents();
    EXPECT_EQ(modes, std::vector<int>{2});
    TokenNoticeHandler(1);  // an inserted key concerns only a login window
    QCoreApplication::processEvents();
    EXPECT_EQ(modes, std::vector<int>{2});
}

// The side menu bar of a shown main window, driven with the pointer: rest on the group, wait
// for its panel, click an item. Hiding the panel under the pointer sends a leave that clears
// the bar's current group while the click is still being handled.
TEST_F(MainWindowFixture, SideMenuBarItemsClickWithAndWithoutAnOpener)
{
    // Four items under one group: one that opens, one without a library, one whose library lacks
    // the opener and one whose library does not exist. The item numbers in the cases below count
    // them in this order.
    main.MenuLoader = [this] {
        TMenuRow none = Row("1002", "1000");
        none.vc_dll_name.clear();
        TMenuRow missing = Row("1003", "1000");
        missing.vc_func_name = QStringLiteral("NoSuchOpener");
        TMenuRow noLibrary = Row("1004", "1000");
        noLibrary.vc_dll_name = QStringLiteral("nosuchdesk.dll");
        main.Menu()->BuildMenu({Row("1000", "-"), Row("1001", "1000"), none, missing, noLibrary});
    };
    QStringList notices;
    ASSERT_TRUE(main.StartSequence());
    main.Menu()->Notice = [&](const QString& t) { notices << t; };
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    TTnMenu* bar = main.tnMenu;
    ASSERT_EQ(bar->ItemsCount(), 1);
    TTnMenuBtn* group = bar->Groups()[0].get();
    TTnMenuSecond* panel = group->Panel;
    // The first item is clicked again at the end to show that the refused and failing clicks
    // before it left the bar usable.
    const struct {
        int item;
        const char* notice;
        const char* box;  // the start of the error box's text
    } cases[] = {{0, nullptr, nullptr},
                 {1, nullptr, nullptr},
                 {2, "文件shellprobe.dll未找到中未找到函数NoSuchOpener", nullptr},
                 {3, nullptr, "[nosuchdesk.dll]126:"},
                 {0, nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        notices.clear();
        QString boxText;
        if (c.box) {
            // The error box is modal and holds up the click until it is closed, so the hook that
            // reads and closes it has to be in place before the click.
            testing_support::WhenModal([&boxText](QWidget* box) {
                boxText = testing_support::BoxText(box);
                testing_support::CloseBox(box);
            });
        }
        const QPoint onGroup = group->Rect().center();
        // The real cursor is moved along with the sent event, so code that asks for the cursor
        // position and code that handles the event see the same place.
        QCursor::setPos(bar->mapToGlobal(onGroup));
        QTest::mouseMove(bar, onGroup);
        ASSERT_TRUE(client_testing::Eventually([&] { return panel->isVisible(); })) << "the panel opens after its delay";
        const QPoint onItem = panel->Buttons()[size_t(c.item)]->Rect().center();
        QCursor::setPos(panel->mapToGlobal(onItem));
        QTest::mouseMove(panel, onItem);
        EXPECT_TRUE(panel->isVisible()) << "moving onto the panel keeps it open";
        QTest::mouseClick(panel, Qt::LeftButton, {}, onItem);
        EXPECT_FALSE(panel->isVisible()) << "a choice closes the panel";
        // Current and Hover must both be cleared once the panel is hidden, or the next round would
        // find the group still marked and the panel might not open again.
        EXPECT_EQ(bar->Current(), nullptr);
        EXPECT_FALSE(group->Hover);
        EXPECT_EQ(notices, c.notice ? QStringList{QString::fromUtf8(c.notice)} : QStringList());
        if (c.box) {
            EXPECT_TRUE(boxText.startsWith(QString::fromUtf8(c.box))) << boxText.toStdString();
        }
        // Away from the bar before the next round.
        QCursor::setPos(main.mapToGlobal(QPoint(main.width() - 5, main.height() - 5)));
        // Leaving the bar makes the next round begin with a fresh entry onto the group.
        QTest::mouseMove(&main, QPoint(main.width() - 5, main.height() - 5));
    }
}

TEST_F(MainWindowFixture, UnlockShowsTheHiddenWindowsInReverse)
{
    ASSERT_TRUE(main.StartSequence());
    QWidget a, b;
    a.setObjectName("a");
    b.setObjectName("b");
    a.show();
    b.show();
    ShowRecorder rec;
    // Installed after the first showing, so just the showings done by the unlock are recorded.
    a.installEventFilter(&rec);
    b.installEventFilter(&rec);
    QStringList hiddenOrder;
    main.ShowLogin = [&](int mode) {
        // LockHidden keeps window addresses as decimal text. It has to be read here, while the
        // screen is locked, because the unlock empties it.
        for (const QString& id : main.LockHidden)
            hiddenOrder << (id == QString::number(quintptr(&a)) ? QStringLiteral("a") : QStringLiteral("b"));
        EXPECT_EQ(mode, 2);
        EXPECT_FALSE(a.isVisible());
        EXPECT_FALSE(b.isVisible());
        EXPECT_EQ(main.LockHidden.size(), 2);
        return int(QDialog::Accepted);
    };
    main.LockScreen();
    EXPECT_TRUE(a.isVisible());
    EXPECT_TRUE(b.isVisible());
    ASSERT_EQ(rec.order.size(), 2);
    ASSERT_EQ(hiddenOrder.size(), 2);
    // Turned round to become the expected order. The test does not assume whether a or b is hidden
    // first, just that showing mirrors hiding.
    std::reverse(hiddenOrder.begin(), hiddenOrder.end());
    EXPECT_EQ(rec.order, hiddenOrder) << "reverse of the order they were hidden in";
    EXPECT_TRUE(main.LockHidden.isEmpty());
}

TEST_F(MainWindowFixture, SwitchCancelledAtTheLoginEndsWithoutAsking)
{
    ASSERT_TRUE(main.StartSequence());
    // Yes to the switch itself. The same yes would also accept an exit question, so the size of
    // asked is what proves that none was put.
    main.AskYesNo = [this](const QString& q) {
        asked << q;
        return true;
    };
    main.ShowLogin = [](int) { return int(QDialog::Rejected); };
    main.ChangeUser();
    EXPECT_EQ(asked.value(0), QStringLiteral("确实要切换用户吗？"));
    EXPECT_EQ(asked.size(), 1) << "no exit question";
    EXPECT_EQ(ended, 0);
    // Nothing may use the menu after a cancelled switch: the close sequence has already run when
    // the login is refused.
    EXPECT_EQ(main.Menu(), nullptr) << "the close sequence freed the menu";
}

// The desk hides while the other operator logs in: the login dialog closing before the desk
// shows again must not end the running program.
TEST_F(MainWindowFixture, SwitchingUserKeepsTheProgramRunningWhileTheDeskIsHidden)
{
    ASSERT_TRUE(main.StartSequence());
    main.show();
    main.AskYesNo = [](const QString&) { return true; };
    // A real dialog is needed here. When it closes, the main window is hidden, so no window is
    // left on the screen, and that is the moment Qt may ask the application to quit.
    main.ShowLogin = [](int) {
        QDialog login;
        QTimer::singleShot(0, &login, &QDialog::accept);
        return login.exec();
    };
    // Runs the queue in the middle of the switch, so a quit request posted by the closing dialog
    // would take effect here and be noticed.
    main.ShowSplash = [] {
        QCoreApplication::processEvents();  // the events the start sequence's calls let through
        return true;
    };
    bool shownAgain = false;
    // Started from inside exec, because a quit request means something only to a running loop.
    // Code 7 can come solely from the inner timer; a loop ended by a quit would answer 0.
    QTimer::singleShot(0, &main, [&] {
        main.ChangeUser();
        shownAgain = main.isVisible();
        // Reached only by a loop that was not told to end meanwhile.
        QTimer::singleShot(0, &main, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(QCoreApplication::exec(), 7) << "the program's loop ended on its own";
    EXPECT_TRUE(shownAgain);
    // The switch turns this application-wide setting off for its duration. Left off, closing the
    // last window would no longer end the program.
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed()) << "restored after the switch";
    EXPECT_EQ(ended, -1);
}

TEST_F(MainWindowFixture, CloseShortcutDoesNothingWithAFixedBorderWindow)
{
    ASSERT_TRUE(main.StartSequence());
    // The shortcut event is sent straight to the action, so the test needs neither keyboard focus
    // nor an active window.
    const auto pressCtrlE = [&] {
        QShortcutEvent ev(QKeySequence(QStringLiteral("Ctrl+E")), 0);
        QCoreApplication::sendEvent(main.mnuClose, &ev);
        QCoreApplication::processEvents();
    };
    auto* fixed = new TKwForm();
    // Ctrl+E is refused while a window with a fixed border is in the desk. The second half repeats
    // the press with a default form, to show that the border makes the difference.
    fixed->SetBorderStyle(TFormBorderStyle::bsDialog);
    main.Menu()->PlaceForm(fixed, main.Menu()->FindMenu("1001"));
    pressCtrlE();
    EXPECT_EQ(main.pgTaskBar->count(), 1) << "blocked";
    ASSERT_TRUE(main.Menu()->CloseAll(true));
    QCoreApplication::processEvents();
    main.Menu()->PlaceForm(new TKwForm(), main.Menu()->FindMenu("1001"));
    pressCtrlE();
    EXPECT_EQ(main.pgTaskBar->count(), 0) << "a sizeable window closes";
}

using client_testing::Eventually;

TEST_F(MainWindowFixture, AFailingSessionCheckOpensTheReloginThatRestartsOrEnds)
{
    // Atomic, so the callback may count from a thread other than the test's.
    std::atomic<int> checks{0};
    main.SessionRefresh = [&](QString& message) {
        ++checks;
        message = QStringLiteral("(-2)会话不存在");
        return false;
    };
    int dialogs = 0;
    main.ShowReLoginDialog = [&] {
        ++dialogs;
        EXPECT_EQ(main.LoginCheck(), nullptr) << "the check stops while the dialog is open";
        // The answers steer the window: 1 starts the check again, 2 ends the process. One failing
        // check opens one dialog, so two rounds give two checks and two dialogs.
        return dialogs == 1 ? 1 : 2;  // rejoined once, then given up
    };
    ASSERT_TRUE(main.StartSequence());
    ASSERT_NE(main.LoginCheck(), nullptr);
    EXPECT_EQ(main.LoginCheck()->Interval, 60000) << "frame parameter 1001 defaults to 60 s";
    ASSERT_TRUE(Eventually([&] { return ended == 0; })) << "the restarted check fails again; given up, the process ends";
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(checks, 2);

    // The close sequence stops the check and the keeper.
    ASSERT_TRUE(Eventually([&] { return main.HqKeeper() != nullptr; }));
    ASSERT_TRUE(main.CloseSequence());
    EXPECT_EQ(main.LoginCheck(), nullptr);
    EXPECT_EQ(main.HqKeeper(), nullptr);
}

TEST_F(MainWindowFixture, LoginCheckOffWithParameterZero)
{
    QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libtarninterface.so"),
                folder.file("libtarninterface.so"));
    folder.write(QStringLiteral("config/tarninterface.ini"), "[FrameParam]\n1001=0\n");
    // The file has just been written, and a value kept from before would hide it. The reset at the
    // end keeps the 0 from reaching later tests.
    ResetFrameParams();
    // A callback that would succeed is given, so the check is absent because of the parameter and
    // not because there was nothing to call.
    main.SessionRefresh = [](QString&) { return true; };
    ASSERT_TRUE(main.StartSequence());
    EXPECT_EQ(main.LoginCheck(), nullptr);
    ResetFrameParams();
}

TEST_F(MainWindowFixture, ClockJumpTakesTheServerTimeOrTheLocalClock)
{
    // Three days back, so an answer taken from the server cannot be mistaken for the local clock
    // within the two seconds allowed below.
    const QDateTime server = QDateTime::currentDateTime().addDays(-3);
    const std::pair<const char*, QDateTime> cases[] = {
        {"server time", server}, {"no value", QDateTime()}, {"zero", QDateTime::fromMSecsSinceEpoch(0)}};
    for (const auto& [name, answer] : cases) {
        // Put an hour ahead first, so that both outcomes, server time and local clock, have to
        // move it.
        cfg.SetDateTime(QDateTime::currentDateTime().addSecs(3600));
        // The value is copied into a new variable of the lambda, because a structured binding
        // cannot be captured by name in C++17.
        main.ServerTime = [answer = answer] { return answer; };
        main.TimeChanged();
        // An invalid time and time zero both count as no answer, so the local clock is expected
        // for them.
        const QDateTime expected = answer.isValid() && answer.toMSecsSinceEpoch() > 0 ? answer
                                                                                      : QDateTime::currentDateTime();
        EXPECT_LT(std::abs(cfg.DateTime().msecsTo(expected)), 2000) << name;
    }
    // Only a jump of the wall clock against the steady one asks the server, once per jump.
    int asks = 0;
    main.ServerTime = [&] {
        ++asks;
        return server;
    };
    qint64 shift = 0;
    // The test moves the wall clock by a shift while the steady clock runs on, as happens when
    // someone sets the system time.
    main.WallClockMs = [&shift] { return QDateTime::currentMSecsSinceEpoch() + shift; };
    main.CheckClockJump();
    EXPECT_EQ(asks, 0);
    // One hour back, in milliseconds. The first check asks the server and takes the new offset as
    // normal, so the second finds no jump and asks stays at 1.
    shift = -3600 * 1000;
    main.CheckClockJump();
    main.CheckClockJump();
    EXPECT_EQ(asks, 1);
    main.ServerTime = []() -> QDateTime { throw KwError(QStringLiteral("ORA-01013")); };
    // Set three days off, so the test can tell that the failed request really led to the local
    // clock and did not just leave the old value.
    cfg.SetDateTime(server);
    main.TimeChanged();
    EXPECT_LT(std::abs(cfg.DateTime().msecsTo(QDateTime::currentDateTime())), 2000) << "an error: the local clock";
}

TEST_F(MainWindowFixture, QuoteIconHoverShowsTheLinksAboveTheStatusBar)
{
    main.resize(1000, 700);
    main.show();
    QLabel* panel = main.statPanels[4];
    // Sends the move straight to the panel with a matching global position, so the result does not
    // depend on where the real pointer is.
    const auto move = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(panel->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &e);
    };
    move(QPoint(10, 10));
    ASSERT_TRUE(main.hintList->isVisible());
    ASSERT_EQ(main.hintList->count(), 3) << "one line per link of the quote library";
    EXPECT_EQ(main.hintList->height(), 90);
    EXPECT_EQ(main.hintList->Hint(0)->Status, QStringLiteral("未连接[未配置]"));
    const QPoint bottom = main.hintList->mapTo(&main, QPoint(0, main.hintList->height()));
    // The lower edge of the list and the upper edge of the status bar are both converted to the
    // main window's coordinates, because the two widgets may have different parents.
    EXPECT_EQ(bottom.y(), main.statMain->mapTo(&main, QPoint(0, 0)).y()) << "right above the status bar";
    // Still inside the status panel but beside the icon, so the list must close although the
    // pointer has not left the widget.
    move(QPoint(40, 10));
    EXPECT_FALSE(main.hintList->isVisible());
}

TEST_F(MainWindowFixture, StartFailureBecomesAStopExitOfMainFormCreate)
{
    // The splash step is part of the start, so throwing here plays a failure in the middle of it.
    // Create must not let the plain error out but wrap it with the place, its text and the wish to
    // show it.
    main.ShowSplash = []() -> bool { throw KwError(QStringLiteral("缓存加载失败")); };
    try {
        main.Create();
        FAIL() << "no stop";
    } catch (const KwStopExitException& e) {
        EXPECT_EQ(e.Place, QStringLiteral("MainFormCreate"));
        EXPECT_EQ(e.Text, QStringLiteral("缓存加载失败"));
        EXPECT_TRUE(e.Show);
    }
}

// Counts how often the window is told that its tab became active.
struct HqModeForm : TKwForm {
    int told = 0;
    void customEvent(QEvent* e) override
    {
        if (e->type() == WindowMessageType(shellmsg::TabActivated))
            ++told;
    }
};

TEST_F(MainWindowFixture, ActivatedTabTellsItsWindowInQuoteMode)
{
    ASSERT_TRUE(main.StartSequence());
    auto* a = new HqModeForm();
    auto* b = new HqModeForm();
    main.Menu()->PlaceForm(a, main.Menu()->FindMenu("1001"));
    main.Menu()->PlaceForm(b, main.Menu()->FindMenu("9001"));
    QCoreApplication::processEvents();
    // Placing the windows may already have told this one, so the check is on the growth by one.
    const int before = a->told;
    cfg.HqMode = 1;
    main.pgTaskBar->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(a->told, before + 1);
    EXPECT_EQ(cfg.ActiveMenuNo, QStringLiteral("1001"));
    // With the mode off the tab still changes but its window must not be told, so b stays at 0.
    cfg.HqMode = 0;
    main.pgTaskBar->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(b->told, 0) << "only in quote mode";
}

// The active tab carries the close button, with the skin's normal, hover and pressed faces.
TEST_F(MainWindowFixture, TaskBarCloseButtonFollowsTheActiveTabWithItsSkinFaces)
{
    ASSERT_TRUE(main.StartSequence());
    main.Menu()->PlaceForm(new TKwForm(), main.Menu()->FindMenu("1001"));
    main.Menu()->PlaceForm(new TKwForm(), main.Menu()->FindMenu("9001"));
    QCoreApplication::processEvents();
    // Looks at the right side of a tab and gives null when there is no close button of the skin's
    // type. It is asked afresh after a switch, since the button moves to the new tab and an old
    // pointer may be dead.
    const auto closeOf = [&](int tab) {
        return qobject_cast<TPNGButton*>(main.pgTaskBar->tabButton(tab, QTabBar::RightSide));
    };
    main.pgTaskBar->setCurrentIndex(0);
    QCoreApplication::processEvents();
    TPNGButton* close = closeOf(0);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(closeOf(1), nullptr) << "only the active tab";
    EXPECT_EQ(close->size(), QSize(14, 14));
    // The images are taken into the table by value, so the later comparison does not touch the
    // button again.
    const struct {
        const char* key;
        QImage shown;
    } faces[] = {{"png.common.menuclose.normal", close->ImageNormal()},
                 {"png.common.menuclose.hover", close->ImageOver()},
                 {"png.common.menuclose.down", close->ImageDown()}};
    for (const auto& f : faces) {
        const QImage* skin = GetSkinGraphic(f.key);
        ASSERT_TRUE(skin && !skin->isNull()) << f.key;
        EXPECT_EQ(f.shown, *skin) << f.key;
    }
    main.pgTaskBar->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_NE(closeOf(1), nullptr);
    EXPECT_EQ(closeOf(0), nullptr);
}

// A window just opened is the active menu (its tab becomes current with the bar quiet), so a
// window's own timer that runs only while it is in front sees its number.
TEST_F(MainWindowFixture, AWindowJustOpenedIsTheActiveMenu)
{
    ASSERT_TRUE(main.StartSequence());
    main.Menu()->PlaceForm(new TKwForm(), main.Menu()->FindMenu("1001"));
    // Checked without running the event queue: the number has to be set before PlaceForm returns,
    // or a window's timer could look at the old one.
    EXPECT_EQ(cfg.ActiveMenuNo, QStringLiteral("1001"));
    main.Menu()->PlaceForm(new TKwForm(), main.Menu()->FindMenu("9001"));
    EXPECT_EQ(cfg.ActiveMenuNo, QStringLiteral("9001"));
    main.pgTaskBar->setCurrentIndex(0);
    EXPECT_EQ(cfg.ActiveMenuNo, QStringLiteral("1001"));
}

}  // namespace

namespace {

// Right click on a tab of the task bar, then one item of pmMenuClose; 1002 forbids closing.
TEST_F(MainWindowFixture, TaskBarPopupClosesTheTabItsOthersOrAll)
{
    // Replaces the fixture's rows before the start, which is when the loader runs.
    main.MenuLoader = [this] {
        main.Menu()->BuildMenu({Row("1000", "-"), Row("1001", "1000"), Row("1002", "1000", "1", "forbid"),
                                Row("1003", "1000"), Row("1004", "1000")});
    };
    ASSERT_TRUE(main.StartSequence());
    main.show();
    // Tabs 0 to 3 are rows 1001 to 1004. Tab 0 is made current in each round and is never the
    // clicked one, so an item acting on the current tab would leave the wrong rows. Close all goes
    // from the right: 1004 and 1003 close, 1002 refuses, and 1001 behind it stays.
    const struct {
        const char* name;
        int tab;  // right-clicked
        QAction* TfrmMain::*item;
        QStringList left;
    } cases[] = {
        {"close the clicked tab, not the current one", 3, &TfrmMain::mniCloseTab, {"1001", "1002", "1003"}},
        {"close a forbid-close tab: it stays", 1, &TfrmMain::mniCloseTab, {"1001", "1002", "1003", "1004"}},
        {"close others keeps the clicked and the forbid-close", 2, &TfrmMain::mniCloseOthers, {"1002", "1003"}},
        {"close all stops at the forbid-close", 2, &TfrmMain::mniCloseAllTabs, {"1001", "1002"}},
    };
    const auto left = [&] {
        QStringList out;
        for (int i = 0; i < main.pgTaskBar->count(); ++i)
            out << main.Menu()->FormInfoAt(i)->Menu()->Row.vc_menu_no;
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forced, because the round before can leave the forbid-close window, and each round needs
        // the same four tabs.
        ASSERT_TRUE(main.Menu()->CloseAll(true));
        QCoreApplication::processEvents();
        for (const char* no : {"1001", "1002", "1003", "1004"})
            main.Menu()->PlaceForm(new TKwForm(), main.Menu()->FindMenu(no));
        main.pgTaskBar->setCurrentIndex(0);
        QCoreApplication::processEvents();
        QTest::mouseClick(main.pgTaskBar, Qt::RightButton, {}, main.pgTaskBar->tabRect(c.tab).center());
        ASSERT_TRUE(Eventually([&] { return main.pmMenuClose->isVisible(); }, 5000));
        EXPECT_EQ(main.MenuCloseTab, c.tab);
        // The popup is hidden before its item is triggered. The clicked tab is kept in
        // MenuCloseTab and must survive the hiding, since the item reads it afterwards.
        main.pmMenuClose->hide();
        (main.*c.item)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(left(), c.left);
    }
    main.pmMenuClose->hide();
    // A point at the far right of the bar, past the last tab.
    QTest::mouseClick(main.pgTaskBar, Qt::RightButton, {}, QPoint(main.pgTaskBar->width() - 2, 2));
    EXPECT_FALSE(main.pmMenuClose->isVisible()) << "no tab under the pointer: no menu";
}

TEST_F(MainWindowFixture, DropDownHidesTheUpdateItemAndRefreshOpensTheCacheDialog)
{
    ASSERT_TRUE(main.StartSequence());
    EXPECT_EQ(main.PopupMenu(), main.pmDropDown);
    // Made visible by hand first, so that the showing of the window is what has to hide it.
    main.N16->setVisible(true);
    main.show();
    EXPECT_FALSE(main.N16->isVisible()) << "hidden whenever the window is shown";
    EXPECT_TRUE(main.pmDropDown->actions().contains(main.mniRefreshMem));
    testing_support::WhenModalNamed(QStringLiteral("RefreshForm"), [](QWidget* box) { box->close(); });
    main.mniRefreshMem->trigger();
    // No hook left over means that the dialog did open and was closed by it; without a dialog the
    // hook would still be waiting.
    EXPECT_EQ(testing_support::PendingModalHooks(), 0);
}

}  // namespace

namespace {

// Rows whose opener gives a bare dock form, the way a plug-in makes it.
TMenuRow DockRow(const char* no, const char* parent)
{
    TMenuRow r = Row(no, parent);
    r.vc_func_name = QStringLiteral("OpenDockProbe");
    return r;
}

// Adds an operator with a folder of his own, which the layout file needs, and rows whose openers
// give dock forms. The helpers take the window as a parameter because the restart test runs
// several one after another.
class DeskDockFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The layout folder is made one level deep, in the operator's own folder.
        cfg.UserID = QStringLiteral("7");
        QDir().mkpath(folder.file(QStringLiteral("UserData/7")));
        main.MenuLoader = [this] { BuildRows(main); };
    }
    static void BuildRows(TfrmMain& m)
    {
        m.Menu()->BuildMenu({Row("1000", "-"), DockRow("1001", "1000"), DockRow("1002", "1000"), DockRow("1003", "1000")});
    }
    // Opens through the action, as a menu click would, and answers the newest window of the row,
    // or null if the opener gave none.
    static TKwForm* Open(TfrmMain& m, const char* no)
    {
        TMenuInfo* menu = m.Menu()->FindMenu(QString::fromLatin1(no));
        menu->Action->trigger();
        return menu->Forms.empty() ? nullptr : menu->Forms.back()->Form();
    }
    // Turns a fraction of the desk's width and height into a screen point: 0.01 and 0.5 lie just
    // inside the left edge, half way down.
    QPoint DeskPoint(double fx, double fy) const
    {
        const QRect r = main.mdiClient->rect();
        return main.mdiClient->mapToGlobal(QPoint(int(r.width() * fx), int(r.height() * fy)));
    }
    static QDockWidget* DockOf(TfrmMain& m, const TKwForm* form) { return m.deskDock->DockOf(form); }
    // A main window of a later start, with the seams of the first and the same rows.
    void WireLike(TfrmMain& m)
    {
        m.EndProcess = main.EndProcess;
        m.SessionRefresh = nullptr;
        m.AskYesNo = main.AskYesNo;
        m.Inform = main.Inform;
        m.MenuLoader = [&m] { BuildRows(m); };
    }
    // Closed windows go by deferred deletes, which the program's event loop runs.
    static bool NoDocks(TfrmMain& m)
    {
        // processEvents does not promise to run deferred deletes, so they are sent by name.
        // Without this a closed window's dock could still be listed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m.deskDock->Docks().isEmpty();
    }
    static QAbstractButton* FloatButton(QDockWidget* dock)
    {
        // The object name Qt gives to the float button in a dock's title bar.
        return dock->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_floatbutton"));
    }
};

// A caption drag to an edge of the desk docks the window on that side; a drop inside leaves it an
// MDI child; a drop on a docked dock site joins it as a tab; the tab's close ends a docked window.
TEST_F(DeskDockFixture, CaptionDragDocksAtTheDeskEdgeTabsOnADockSiteAndStaysInside)
{
    ASSERT_TRUE(main.StartSequence());
    main.show();
    const struct {
        const char* name;
        double fx, fy;  // drop point in the desk
        Qt::DockWidgetArea area;
    } cases[] = {
        {"left edge", 0.01, 0.5, Qt::LeftDockWidgetArea},     {"right edge", 0.99, 0.5, Qt::RightDockWidgetArea},
        {"bottom edge", 0.5, 0.99, Qt::BottomDockWidgetArea}, {"top edge", 0.5, 0.01, Qt::TopDockWidgetArea},
        {"inside the desk", 0.5, 0.5, Qt::NoDockWidgetArea},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKwForm* form = Open(main, "1001");
        ASSERT_NE(form, nullptr);
        // The drop point decides the outcome: near an edge the form moves into a dock on that
        // side, and in the middle it keeps its MDI frame. The branches below check one or the
        // other.
        client_testing::DragCaptionTo(form, DeskPoint(c.fx, c.fy));
        QDockWidget* dock = DockOf(main, form);
        if (c.area == Qt::NoDockWidgetArea) {
            EXPECT_EQ(dock, nullptr);
            EXPECT_NE(qobject_cast<QMdiSubWindow*>(form->parentWidget()), nullptr);
        } else {
            ASSERT_NE(dock, nullptr);
            EXPECT_EQ(main.dockHost->dockWidgetArea(dock), c.area);
            EXPECT_EQ(dock->objectName(), form->objectName());
            EXPECT_TRUE(form->isVisible());
        }
        // The same call has to end a docked window and an MDI child. The tab count and the docks
        // are waited for together, so the next round starts from an empty desk.
        ASSERT_TRUE(main.Menu()->CloseTab(main.pgTaskBar->currentIndex()));
        ASSERT_TRUE(Eventually([&] { return NoDocks(main) && main.pgTaskBar->count() == 0; }));
    }

    TKwForm* site = Open(main, "1001");
    client_testing::DragCaptionTo(site, DeskPoint(0.01, 0.5));
    QDockWidget* siteDock = DockOf(main, site);
    ASSERT_NE(siteDock, nullptr);
    TKwForm* guest = Open(main, "1002");
    // The centre of the docked window lies well inside it, so joining as a tab is asked for and
    // not a split at its edge.
    client_testing::DragCaptionTo(guest, siteDock->mapToGlobal(siteDock->rect().center()));
    ASSERT_NE(DockOf(main, guest), nullptr);
    EXPECT_EQ(main.dockHost->tabifiedDockWidgets(siteDock), QList<QDockWidget*>{DockOf(main, guest)});

    // With the site switched off, the same drop point counts as plain desk and the third window
    // stays an MDI child.
    static_cast<TfrmBaseDock*>(site)->DockSite = false;
    TKwForm* third = Open(main, "1003");
    client_testing::DragCaptionTo(third, siteDock->mapToGlobal(siteDock->rect().center()));
    EXPECT_EQ(DockOf(main, third), nullptr) << "no dock site under the pointer, inside the desk";
}

// Dock, float out by the title's button, dock back; the layout comes back after a restart of the
// main window, the docked windows reopened by their rows.
TEST_F(DeskDockFixture, FloatAndRedockAndTheLayoutAcrossARestart)
{
    ASSERT_TRUE(main.StartSequence());
    main.show();
    TKwForm* left = Open(main, "1001");
    client_testing::DragCaptionTo(left, DeskPoint(0.01, 0.5));
    TKwForm* floating = Open(main, "1002");
    client_testing::DragCaptionTo(floating, DeskPoint(0.5, 0.99));
    Open(main, "1003");  // stays in the desk
    QDockWidget* dock = DockOf(main, floating);
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(FloatButton(dock), nullptr);
    FloatButton(dock)->click();
    // Floating and docking back are waited for, since the button's click may finish its work
    // through queued events.
    ASSERT_TRUE(Eventually([&] { return dock->isFloating(); }));
    FloatButton(dock)->click();
    ASSERT_TRUE(Eventually([&] { return !dock->isFloating(); }));
    EXPECT_EQ(main.dockHost->dockWidgetArea(dock), Qt::BottomDockWidgetArea) << "back where it floated from";
    FloatButton(dock)->click();
    ASSERT_TRUE(Eventually([&] { return dock->isFloating(); }));
    dock->setGeometry(QRect(400, 300, 320, 240));
    // The names are copied while the windows live; the close sequence destroys both forms, and
    // their pointers must not be used after it.
    const QString leftName = left->objectName(), floatingName = floating->objectName();
    ASSERT_TRUE(main.CloseSequence());
    ASSERT_TRUE(Eventually([&] { return NoDocks(main); })) << "closed windows leave no dock";
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("UserData/7/layout/docklayout.ini"))));

    TfrmMain again;
    WireLike(again);
    ASSERT_TRUE(again.StartSequence());
    again.show();
    QCoreApplication::processEvents();
    QStringList docked;
    for (QDockWidget* d : again.deskDock->Docks())
        docked << d->objectName();
    docked.sort();
    EXPECT_EQ(docked, (QStringList{leftName, floatingName}));
    // The window of row 1003 was open but not docked when the layout was saved, so two tabs come
    // back and not three.
    EXPECT_EQ(again.pgTaskBar->count(), 2) << "only the docked windows reopen";
    QDockWidget* leftAgain = again.dockHost->findChild<QDockWidget*>(leftName);
    QDockWidget* floatingAgain = again.dockHost->findChild<QDockWidget*>(floatingName);
    ASSERT_NE(leftAgain, nullptr);
    ASSERT_NE(floatingAgain, nullptr);
    EXPECT_EQ(again.dockHost->dockWidgetArea(leftAgain), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(leftAgain->isFloating());
    // The floating state is part of the saved layout: this window was closed while floating and
    // must not come back docked at the bottom.
    EXPECT_TRUE(floatingAgain->isFloating());
    ASSERT_TRUE(again.CloseSequence());

    // Another operator has no layout of his own: nothing reopens.
    cfg.UserID = QStringLiteral("8");
    // A third window is started with the same rows but operator 8, so the empty desk can only come
    // from the layout being kept per operator.
    TfrmMain other;
    WireLike(other);
    ASSERT_TRUE(other.StartSequence());
    EXPECT_TRUE(other.deskDock->Docks().isEmpty());
    EXPECT_EQ(other.pgTaskBar->count(), 0);
}

}  // namespace
