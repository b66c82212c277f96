// The service API as plug-ins meet it: the shell probe library, loaded by name, calls the
// exports of this test executable (the real ones) against a back office.
#include "client/configmanager.h"
#include "client/dbconn.h"
#include "client/flowinfomgnt.h"
#include "client/frmlocalstation.h"
#include "client/frmmain.h"
#include "client/systemmanagefrm.h"
#include "client/tnmenu.h"
#include "client/menumanager.h"
#include "client/serviceapi.h"
#include "client/tests/clienttesting.h"
#include "client/timerthread.h"
#include "backoffice/feed/quotefeed.h"
#include "framework/data/common/tarninterface.h"
#include "quotes/hqinterface.h"
#include "framework/data/common/gbktext.h"
#include "framework/ui/pickers/baseedit.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"
#include "testing/screens.h"
#include "testing/testing.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTableView>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test gets a back office, a program folder, a filled-in configuration and a loaded menu,
// which are the things the exports answer from. menu is declared last because it works on tabs and
// mdi, which owner deletes.
class ServiceApi : public testing_support::JoinedBackOfficeTest {
protected:
    void SetUp() override
    {
        JoinedBackOfficeTest::SetUp();
        // The station speaks for the operator the shell logged in as.
        BindAs(1);
        // The libraries are built beside the test executable but looked up in the program folder,
        // so they are linked there. The code asks for them by their .dll names, as with
        // shellprobe.dll in Probe.
        for (const char* lib : {"libshellprobe.so", "libquerydesk.so", "libmemstore.so"})
            QFile::link(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(lib),
                        folder.file(QLatin1String(lib)));
        // The same operator as in BindAs, so the shell's values and the session agree.
        cfg.UserID = QStringLiteral("1");
        cfg.CompanyNo = QStringLiteral("1");
        cfg.MAC = QStringLiteral("0a1b2c3d4e5f");
        cfg.IP = QStringLiteral("10.0.0.7");
        cfg.ComputerName = QStringLiteral("desk-7");
        // The quote character is deliberate: this value ends up in a log row, and
        // OperateLogRowsInPieces checks that it gets there unchanged.
        cfg.VolInfo = QStringLiteral("vol'7");
        cfg.ActiveMenuNo = QStringLiteral("9001");
        cfg.SecConfirm = false;
        menu = std::make_unique<TMenuManager>(&owner, tabs, mdi, nullptr);
        SetMenuManager(menu.get());
        menu->LoadMenu(cfg.UserID);
    }
    void TearDown() override
    {
        // The flow store and the menu go first, while the session of the base class is still up.
        FreeFlowInfoStore();
        menu.reset();
        JoinedBackOfficeTest::TearDown();
    }
    // The probe's answer for one export (or "all").
    QStringList Probe(const QString& id, const QString& param = {})
    {
        void* lib = MenuDllManager().LoadModule(QStringLiteral("shellprobe.dll"));
        auto open = reinterpret_cast<TOpenerFunc>(dlsym(lib, "OpenProbe"));
        // The probe writes its answer into this buffer, one line per export as "name=value", and
        // itself returns null. The buffer starts out zeroed, and fromUtf16 reads up to the first
        // zero.
        std::vector<char16_t> out(65536);
        EXPECT_EQ(open(reinterpret_cast<const char16_t*>(id.utf16()), reinterpret_cast<const char16_t*>(param.utf16()),
                       out.data(), int(out.size())),
                  nullptr);
        return QString::fromUtf16(out.data()).split(QLatin1Char('\n'));
    }
    QString One(const QString& id, const QString& param = {}) { return Probe(id, param).value(0); }
    // The back office's quote feed on a port of its own, named by the program folder's
    // hqserver.ini for all three market classes.
    std::unique_ptr<QuoteFeed> StartFeed()
    {
        QuoteFeedOptions o;
        // Port 0 lets the system choose a free port, so the real number is known only after
        // start(); the ini below must be written after that.
        o.port = 0;
        o.clock = FeedClockMode::Fixed;
        auto feed = std::make_unique<QuoteFeed>(o);
        feed->start();
        // One section per market class, all three pointing at the same feed. The class names under
        // servertype match the sort values of the sections.
        QByteArray ini = "[servertype]\nhs=沪深行情\nhk=港股行情\nfuture=期货行情\n";
        for (const char* sort : {"hs", "hk", "future"})
            ini += QByteArray("[本机") + sort + "]\nsort=" + sort +
                   "\nip=127.0.0.1\nport=" + QByteArray::number(feed->port()) + "\nlevel=level1\ndefault=true\n";
        folder.write(QStringLiteral("config/hqserver.ini"), ini);
        return feed;
    }

    client_testing::ProgramFolder folder;
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
    TDBConn conn;
    QWidget owner;
    QTabBar* tabs = new QTabBar(&owner);
    QMdiArea* mdi = new QMdiArea(&owner);
    std::unique_ptr<TMenuManager> menu;
};

TEST_F(ServiceApi, TheProbeFindsEveryExportAndReadsTheShellsValues)
{
    // The about box is modal.
    testing_support::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    // This calls every export, ShowAbout among them, which blocks until its window closes. The
    // rejection therefore has to be arranged before the call.
    const QStringList all = Probe(QStringLiteral("all"));
    ASSERT_EQ(all.size(), 41);
    EXPECT_TRUE(all.contains(QStringLiteral("ShowAbout=null")));
    EXPECT_TRUE(all.contains(QStringLiteral("ShowFlowInfoQueryForm=object")));
    EXPECT_TRUE(all.contains(QStringLiteral("AddFlowInfo=-1"))) << "no item";
    // The probe marks an export it can't find with "!missing", so the count alone would not show a
    // lost one.
    for (const QString& line : all)
        EXPECT_FALSE(line.contains(QLatin1String("!missing"))) << line.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("GetMac=0a1b2c3d4e5f")));
    EXPECT_TRUE(all.contains(QStringLiteral("GetOperatorNo=1")));
    EXPECT_TRUE(all.contains(QStringLiteral("GetVolInfo=vol'7")));
    EXPECT_TRUE(all.contains(QStringLiteral("GetSecConfirm=0")));
    EXPECT_TRUE(all.contains(QStringLiteral("GetActiveMenuNo=9001")));
    EXPECT_TRUE(all.contains(QStringLiteral("ApplicationMain=object")));
    EXPECT_TRUE(all.contains(QStringLiteral("GetFlowInfoCount=0")));
    EXPECT_EQ(ServiceApiExportNames().size(), 41);
}

TEST_F(ServiceApi, MenuRightsEachLetterHeld)
{
    struct Case {
        const char* menu;
        const char* right;
        const char* want;
    };
    // Menu 9001 carries the letters 1 and 2. Every letter asked for must be held, in any order:
    // "21" passes, "3" does not. Without letters the menu row alone is enough, an empty menu
    // number is granted, and an unknown one is refused.
    for (const Case& c : std::vector<Case>{{"9001", "12", "1"},
                                           {"9001", "21", "1"},
                                           {"9001", "3", "0"},
                                           {"", "", "1"},
                                           {"9001", "", "1"},
                                           {"nosuch", "", "0"}})
        EXPECT_EQ(One(QStringLiteral("HaveMenuRight"), QString::fromLatin1(c.menu) + '|' + QString::fromLatin1(c.right)),
                  QStringLiteral("HaveMenuRight=") + QString::fromLatin1(c.want))
            << c.menu << " " << c.right;
    EXPECT_EQ(One(QStringLiteral("GetExtraMenuRight"), QStringLiteral("9001")), QStringLiteral("GetExtraMenuRight=12"));
    // An unknown menu gives an empty text, not an error.
    EXPECT_EQ(One(QStringLiteral("GetExtraMenuRight"), QStringLiteral("nosuch")), QStringLiteral("GetExtraMenuRight="));
}

TEST_F(ServiceApi, FetchSqlKinds)
{
    struct Case {
        const char* sql;
        const char* want;
    };
    // The digit before the colon tells the kind of the value: 1 a whole number, 2 a fraction, 3 a
    // text. It comes from the column and not from a row, so a query without rows still answers
    // with its kind, as 0 or as an empty text.
    for (const Case& c : std::vector<Case>{{"select l_operator_no from toperator where l_operator_no = 2", "FetchSQL=1:2"},
                                           {"select 1.5 x from dual", "FetchSQL=2:1.5"},
                                           {"select vc_operator_name from toperator where 1 = 0", "FetchSQL=3:"},
                                           {"select l_operator_no from toperator where 1 = 0", "FetchSQL=1:0"}})
        EXPECT_EQ(One(QStringLiteral("FetchSQL"), QString::fromLatin1(c.sql)), QString::fromUtf8(c.want)) << c.sql;
    // A failing statement comes back to the plug-in as text; no exception crosses the library
    // border.
    EXPECT_TRUE(One(QStringLiteral("FetchSQL"), QStringLiteral("select nosuch from dual"))
                    .contains(QStringLiteral("函数ExecuteSQL出错!")));
}

TEST_F(ServiceApi, OperateLogRowsInPieces)
{
    const auto rows = [&] { return conn.FetchSQL(QStringLiteral("select count(*) from tsystemlog")).toInt(); };
    // The table may already hold rows, so the test counts from here.
    const int before = rows();
    // The parameter is split at "|", and the third part is the remark. 4021 is 2 * 2010 + 1, and
    // no row takes more than 2010, so three rows are needed.
    EXPECT_EQ(One(QStringLiteral("WriteOperateLog"), QStringLiteral("登录|查询|") + QString(4021, QLatin1Char('a'))),
              QStringLiteral("WriteOperateLog=0"));
    EXPECT_EQ(rows(), before + 3);
    EXPECT_EQ(conn.FetchSQL(QStringLiteral("select max(length(vc_remarks)) from tsystemlog")).toInt(), 2010);
    EXPECT_EQ(conn.FetchSQL(QStringLiteral("select vc_volserial_no from tsystemlog where rownum = 1")).toString(),
              QStringLiteral("vol'7"));
    // A remark that is nothing but the continuation mark leaves nothing to store. The call still
    // reports 0, and the count stays.
    EXPECT_EQ(One(QStringLiteral("WriteOperateLog"), QStringLiteral("a|b|[续前一条]")), QStringLiteral("WriteOperateLog=0"));
    EXPECT_EQ(rows(), before + 3) << "nothing to write";
    EXPECT_EQ(One(QStringLiteral("WriteOperateLog"),
                  QStringLiteral("a|b|") + QString(2009, QLatin1Char('x')) + QStringLiteral("中文")),
              QStringLiteral("WriteOperateLog=0"));
    // 2009 letters and two Chinese characters are more than 2010 whether counted in characters or
    // in GBK bytes, so this remark takes two rows: 3 + 2 = 5.
    EXPECT_EQ(rows(), before + 5);
}

TEST_F(ServiceApi, SecuritiesOpenThroughTheEquityDesk)
{
    TMenuInfo* row = menu->FindMenu(QStringLiteral("9001"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Row.vc_menu_name, QStringLiteral("证券信息"));
    EXPECT_EQ(row->Action->shortcut(), QKeySequence(QStringLiteral("Ctrl+F9")));
    row->Open();
    ASSERT_EQ(row->Forms.size(), 1u);
    TKwForm* form = row->Forms[0]->Form();
    EXPECT_EQ(form->objectName(), QStringLiteral("frm9001_0"));
    auto* grid = form->findChild<QTableView*>(QStringLiteral("dbgrdhbase"));
    ASSERT_TRUE(grid);
    EXPECT_GT(grid->model()->rowCount(), 10) << "the securities list";
    // Opening the row a second time goes back to the window it has; Forms must not grow.
    row->Open();
    EXPECT_EQ(row->Forms.size(), 1u) << "one window of the row";
}

TEST_F(ServiceApi, LocalStationNamesFromTheDesk)
{
    // Set before the dialog is built, because its constructor already fills the fields.
    cfg.BiosInfo = QStringLiteral("STATION-7");
    TfrmLocalStation dlg;
    EXPECT_EQ(dlg.bcedtStation->GetValue(), QStringLiteral("STATION-7"));
    EXPECT_EQ(dlg.bcedtStation->Caption(), QStringLiteral("本机站点"));
    EXPECT_TRUE(dlg.bcedtStation->ReadOnly());
    // A company found in the database shows its name; the bracketed number is the fallback, as the
    // last check shows for 999.
    EXPECT_FALSE(dlg.bcedtCompany->GetValue().startsWith(QLatin1Char('['))) << dlg.bcedtCompany->GetValue().toStdString();
    cfg.CompanyNo = QStringLiteral("999");
    // The open dialog doesn't follow the configuration by itself; FillValues reads it again.
    dlg.FillValues();
    EXPECT_EQ(dlg.bcedtCompany->GetValue(), QStringLiteral("[999]")) << "no row: the number";
}

// The quote links take longer to come up than the default wait.
constexpr int kLinkWaitMs = 10000;

TEST_F(ServiceApi, MainWindowKeepsTheCompanysQuoteLinksUp)
{
    // The main window brings a menu of its own, so the fixture's is dropped before it is built.
    menu.reset();
    // The feed has to run, and hqserver.ini has to be written, before StartSequence sets up the
    // links. Declared outside the block, it also outlives the window that connects to it.
    const auto feed = StartFeed();
    ForgetCompanyMarkets();
    folder.write(QStringLiteral("config/test_client.xml"), "<?xml version=\"1.0\"?>\n<Config/>\n");
    cfg.PassWdState = QStringLiteral("0");
    {
        TfrmMain main;
        // Replaced by an empty call, so that closing the window can't end the test process.
        main.EndProcess = [](int) {};
        main.SessionRefresh = nullptr;  // no login session here
        ASSERT_TRUE(main.StartSequence());
        // The keeper isn't there as soon as StartSequence returns, so it is polled for; the lines
        // after it use the pointer.
        ASSERT_TRUE(client_testing::Eventually([&] { return main.HqKeeper() != nullptr; }, kLinkWaitMs));
        EXPECT_EQ(main.HqKeeper()->Servers().size(), 3);
        ASSERT_TRUE(client_testing::Eventually([] { return HqIsAllConnected() > 0; }, kLinkWaitMs))
            << main.statPanels[3]->text().toStdString();
        // The keeper brings the links up one by one: wait for the last before looking at each.
        client_testing::Eventually(
            [] {
                return HqCheckConnect(QStringLiteral("1")) && HqCheckConnect(QStringLiteral("H")) &&
                       HqCheckConnect(QStringLiteral("7"));
            },
            kLinkWaitMs);
        for (const char* market : {"1", "H", "7"})
            EXPECT_TRUE(HqCheckConnect(QLatin1String(market))) << market;
        EXPECT_EQ(GetHQLevel(), 1);
        EXPECT_TRUE(main.HqKeeper()->NotConnected().isEmpty());
        // The close sequence runs while the window still exists, so the next check shows that the
        // sequence, and not the destructor, drops the links.
        ASSERT_TRUE(main.CloseSequence());
        EXPECT_FALSE(HqCheckConnect(QStringLiteral("1"))) << "the close sequence takes the links down";
    }
    ForgetCompanyMarkets();
}

// Adds nothing to the fixture; it gives the screenshot tests a suite name of their own.
class ScreensShell : public ServiceApi { };

TEST_F(ScreensShell, MainFormParamsLocalStation)
{
    TARN_SCREENS_ONLY();
    menu.reset();
    folder.write(QStringLiteral("config/test_client.xml"), "<?xml version=\"1.0\"?>\n<Config/>\n");
    cfg.PassWdState = QStringLiteral("0");
    cfg.SetSystemTitle(QStringLiteral("投资交易管理系统"));
    cfg.VersionNo = QStringLiteral("5.2.0.1");
    cfg.UserName = QStringLiteral("admin");
    // Declared before main, so the feed is still there when the window is destroyed at the end of
    // the test.
    const auto feed = StartFeed();
    ForgetCompanyMarkets();
    TfrmMain main;
    main.EndProcess = [](int) {};
    main.SessionRefresh = nullptr;  // no login session here
    main.resize(1280, 760);
    ASSERT_TRUE(main.StartSequence());
    main.show();
    main.Menu()->FindMenu(QStringLiteral("9001"))->Open();
    main.tnMenu->ShowPanel(main.tnMenu->Groups().back().get());
    ASSERT_TRUE(client_testing::Eventually([] { return HqIsAllConnected() > 0; }, kLinkWaitMs));
    // Brings the status bar up to date now that a link is up, before the picture is taken.
    main.UpdateStatus();
    // The pointer over the quote icon: the links' lines above the status bar.
    QLabel* icon = main.statPanels[4];
    // The event is made by hand and sent straight to the label, so the picture doesn't depend on
    // where the real pointer is.
    QMouseEvent over(QEvent::MouseMove, QPointF(12, 12), QPointF(icon->mapToGlobal(QPoint(12, 12))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(icon, &over);
    // Gives the event loop several rounds, so that queued layout and paint work is done before the
    // picture.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    testing_support::SaveScreen(&main, "mainform.png");
    ASSERT_TRUE(main.CloseSequence());
    ForgetCompanyMarkets();
    TSystemManageFrm params;
    params.show();
    testing_support::SaveScreen(&params, "params.png");
    cfg.BiosInfo = QStringLiteral("STATION-7");
    TfrmLocalStation station;
    station.show();
    testing_support::SaveScreen(&station, "localstation.png");
}

}  // namespace
