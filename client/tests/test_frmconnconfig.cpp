// The network settings dialog over its three files.
#include "client/configmanager.h"
#include "client/frmconnconfig.h"
#include "client/tests/clienttesting.h"
#include "framework/data/common/inifile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Supplies the station and quote-server lists. The third file, test_client.xml, is written by the
// one test that needs earlier settings, and otherwise by the dialog.
class ConnConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A1 and B1 are stations; GROUPB describes a group and must not appear as one. A1 names
        // quote stations of its own, B1 none.
        folder.write(
            QStringLiteral("config/server.ini"),
            "[A1]\nHOSTIP=10.0.0.1\nHOSTPORT=7001\nSSL=ssl\nDEFAULTHQ=hs2\nDEFAULTUP=up1\nDEFAULTHKHQ=hk1\nDEFAULTGP=A\n"
            "[B1]\nHOSTIP=10.0.0.2\nHOSTPORT=7002\nDEFAULTGP=B\n"
            "[GROUPB]\nCOMPANYID=0002\n");
        // hs1 is the marked default while A1 asks for hs2, so the two can be told apart. Both Hong
        // Kong entries are marked, and "odd" has a sort that no list shows.
        folder.write(
            QStringLiteral("config/hqserver.ini"),
            "[hs1]\nsort=hs\nip=1.1.1.1\nport=1\nlevel=1\ndefault=true\n[hs2]\nsort=hs\nip=1.1.1.2\nport=1\nlevel=2\n"
            "[hk1]\nsort=hk\nip=2.2.2.1\nport=2\nlevel=1\ndefault=true\n[hk2]\nsort=hk\nip=2.2.2.2\nport=2\nlevel=1\ndefault=true\n"
            "[odd]\nsort=fx\nip=3.3.3.3\n");
    }
    // The first column, top to bottom, so comparisons also check the order.
    static QStringList Names(QTreeWidget* list)
    {
        QStringList n;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            n << list->topLevelItem(i)->text(0);
        return n;
    }
    client_testing::ProgramFolder folder;
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
};

TEST_F(ConnConfig, GroupFilterQuoteListsAndAnUnknownProxyKind)
{
    folder.write(
        QStringLiteral("config/test_client.xml"),
        "<?xml version=\"1.0\"?><Config><connection><tuxedo station=\"A1\" proxytype=\"2\" proxyip=\"9.9.9.9\"/></connection></Config>");
    TfrmConnConfig a;
    // Matched against each station's DEFAULTGP. The second dialog below leaves Group unset and
    // lists both stations.
    a.Group = QStringLiteral("A");
    a.FillSettings();
    EXPECT_EQ(Names(a.lvConn), QStringList{QStringLiteral("A1")});
    EXPECT_EQ(a.lvConn->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(Names(a.lvHq), (QStringList{QStringLiteral("hs1"), QStringLiteral("hs2")}));
    EXPECT_EQ(Names(a.lvHKhq), (QStringList{QStringLiteral("hk1"), QStringLiteral("hk2")}));
    EXPECT_EQ(a.lvfuturehq->topLevelItemCount(), 0) << "other sorts are skipped";
    EXPECT_EQ(a.cbbConn->currentText(), QStringLiteral("不使用代理")) << "the list has no SOCKS4 item";
    EXPECT_TRUE(a.edtIp->isReadOnly());
    EXPECT_TRUE(a.edtIp->text().isEmpty());
    TfrmConnConfig all;
    all.FillSettings();
    EXPECT_EQ(Names(all.lvConn), (QStringList{QStringLiteral("A1"), QStringLiteral("B1")}));
}

TEST_F(ConnConfig, ChoosingAStationPicksItsQuoteStationsAndConfirmWritesEverything)
{
    TfrmConnConfig d;
    d.FillSettings();
    // Checking the box is enough to bring in the station's own quote servers; hs2 replaces hs1
    // although hs1 carries the default mark in the file.
    d.lvConn->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(d.lvHq->topLevelItem(1)->checkState(0), Qt::Checked) << "DEFAULTHQ of the station";
    EXPECT_EQ(d.lvHq->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(d.HqStation, QStringLiteral("hs2"));
    // Unchecking every Hong Kong station takes their default marks away.
    for (int i = 0; i < d.lvHKhq->topLevelItemCount(); ++i)
        d.lvHKhq->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    // The kind comes first because the proxy fields are empty and read-only while no proxy is
    // chosen.
    d.SetProxyKind(QStringLiteral("3"));
    d.edtIp->setText(QStringLiteral("192.0.2.9"));
    d.edtPort->setText(QStringLiteral("1080"));
    d.edtUser->setText(QStringLiteral("px"));
    d.edtPasswd->setText(QStringLiteral("px-secret"));
    ASSERT_TRUE(d.SaveNetworkSettings());
    // Read back from the saved file, so these checks do not rely on what the dialog holds in
    // memory.
    TConfigDocument doc = cfg.LoadDocument();
    const TConfigNode* t = doc.Root().Child(QStringLiteral("connection"))->Child(QStringLiteral("tuxedo"));
    EXPECT_EQ(t->Attribute(QStringLiteral("station")), QStringLiteral("A1"));
    EXPECT_EQ(t->Attribute(QStringLiteral("ip")), QStringLiteral("10.0.0.1"));
    // Taken from the station's DEFAULTUP entry.
    EXPECT_EQ(t->Attribute(QStringLiteral("update")), QStringLiteral("up1"));
    EXPECT_EQ(t->Attribute(QStringLiteral("hq")), QStringLiteral("hs2"));
    EXPECT_EQ(t->Attribute(QStringLiteral("proxytype")), QStringLiteral("3"));
    // The nine characters typed become 32 in the file, while cfg has the clear text again after
    // the save.
    EXPECT_EQ(t->Attribute(QStringLiteral("proxypasswd")).size(), 32) << "stored enciphered";
    EXPECT_EQ(cfg.proxypasswd, QStringLiteral("px-secret")) << "reloaded in clear";
    EXPECT_EQ(cfg.TuxedoIP(), QStringLiteral("10.0.0.1"));
    const IniFile hq(folder.file(QStringLiteral("config/hqserver.ini")));
    // The mark counts by the key being present, so a station loses it by having the key removed,
    // not by a value of false.
    EXPECT_TRUE(hq.hasKey(QStringLiteral("hs2"), QStringLiteral("default")));
    EXPECT_FALSE(hq.hasKey(QStringLiteral("hs1"), QStringLiteral("default")));
    EXPECT_FALSE(hq.hasKey(QStringLiteral("hk1"), QStringLiteral("default")));
    EXPECT_FALSE(hq.hasKey(QStringLiteral("hk2"), QStringLiteral("default")));
}

TEST_F(ConnConfig, IncompleteSettingsStillSaveWhatTheyCanAndSayWhatIsMissing)
{
    TfrmConnConfig d;
    d.FillSettings();
    // False means that something is missing, not that nothing was written: the connection type and
    // the quote defaults are saved all the same.
    EXPECT_FALSE(d.SaveNetworkSettings()) << "no station checked";
    // The dialog turns to the page where the entry is missing.
    EXPECT_EQ(d.pgcConfig->currentWidget(), d.tsConn);
    TConfigDocument doc = cfg.LoadDocument();
    EXPECT_EQ(doc.Root().Child(QStringLiteral("connection"))->Attribute(QStringLiteral("type")), QStringLiteral("cttuxedo"));
    EXPECT_TRUE(IniFile(folder.file(QStringLiteral("config/hqserver.ini")))
                    .hasKey(QStringLiteral("hs1"), QStringLiteral("default")));

    // With a station chosen the first complaint is gone, so the save now stops at the proxy page.
    d.lvConn->topLevelItem(0)->setCheckState(0, Qt::Checked);
    d.SetProxyKind(QStringLiteral("1"));
    EXPECT_FALSE(d.SaveNetworkSettings()) << "a proxy without address";
    EXPECT_EQ(d.pgcConfig->currentWidget(), d.tsProxy);
}

TEST_F(ConnConfig, FirstStationIsConfiguredWithoutADialog)
{
    // Takes the first station in file order, A1 with port 7001, and sets the proxy type to 0, no
    // proxy.
    EXPECT_TRUE(AutoConfigureFirstStation());
    EXPECT_EQ(cfg.Station, QStringLiteral("A1"));
    EXPECT_EQ(cfg.TuxedoPort(), QStringLiteral("7001"));
    EXPECT_EQ(cfg.proxytype, QStringLiteral("0"));
    // Only a group section remains, and a group is no station.
    folder.write(QStringLiteral("config/server.ini"), "[GROUPB]\nCOMPANYID=0002\n");
    EXPECT_FALSE(AutoConfigureFirstStation()) << "nothing to configure";
}

}  // namespace
