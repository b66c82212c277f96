// The version notes against the back office, the hot-key list, and the about box.
#include "client/aboutform.h"
#include "client/configmanager.h"
#include "client/dbconn.h"
#include "client/formhotkey.h"
#include "client/formversioninfo.h"
#include "client/tests/clienttesting.h"
#include "testing/backoffice_fixture.h"
#include "testing/screens.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// The window is given no connection; it finds the back office that the base class has joined.
class VersionNotes : public testing_support::JoinedBackOfficeTest {
protected:
    client_testing::ProgramFolder folder;
};

TEST_F(VersionNotes, CurrentVersionAndItsNotes)
{
    auto& db = bo_.office().database();
    // The doubled quote is SQL for a single one, so the version is 5.2.0'7. Finding its notes
    // requires the window's own query to cope with a quote inside the version.
    db.exec(QStringLiteral("update tsysteminfo set vc_current_version = '5.2.0''7'"));
    db.exec(QStringLiteral(
        "insert into tversionupdinfo (vc_version_no, vc_client_contents) values ('5.2.0''7', '修正若干问题')"));
    TfrmVersionInfo w;
    w.LoadNotes();
    EXPECT_EQ(w.lblVersion->text(), QStringLiteral("变更内容(V5.2.0'7)"));
    EXPECT_EQ(w.mmoContents->toPlainText(), QStringLiteral("修正若干问题"));
    db.exec(QStringLiteral("delete from tsysteminfo"));
    // Without a system row the version is empty. The same window is loaded again on purpose: the
    // notes from the first load must be cleared, not left standing.
    w.LoadNotes();
    EXPECT_EQ(w.lblVersion->text(), QStringLiteral("变更内容(V)"));
    EXPECT_TRUE(w.mmoContents->toPlainText().isEmpty());
}

TEST_F(VersionNotes, TheDemoDeskHasNotesForItsVersion)
{
    // Nothing is inserted here, so the notes come from the data the back office starts with.
    TfrmVersionInfo w;
    w.LoadNotes();
    EXPECT_EQ(w.lblVersion->text(), QStringLiteral("变更内容(V5.2.0.1)"));
    const QStringList lines = w.mmoContents->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << w.mmoContents->toPlainText().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1. "))) << "one note a line";
}

TEST(HotKeys, TheDesksShortcuts)
{
    TfrmHotKey w;
    // Row 0 carries the column headings as ordinary cells, which leaves six rows of shortcuts.
    ASSERT_EQ(w.grdHotKey->rowCount(), 7);
    EXPECT_EQ(w.grdHotKey->item(0, 1)->text(), QStringLiteral("快捷键"));
    EXPECT_EQ(w.grdHotKey->item(4, 1)->text(), QStringLiteral("Ctrl + Alt + L"));
    EXPECT_EQ(w.pcHotKey->tabText(0), QStringLiteral("投资交易"));
}

class About : public ::testing::Test {
protected:
    client_testing::ProgramFolder folder;
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
};

TEST_F(About, NameVersionAndWebAddress)
{
    cfg.SetSystemTitle(QStringLiteral("投资交易系统"));
    cfg.VersionNo = QStringLiteral("5.2.0.1");
    {
        TfrmAbout box;
        EXPECT_EQ(box.Caption(), QStringLiteral("关于 投资交易系统"));
        EXPECT_EQ(box.lblVersion->text(), QStringLiteral("当前版本 5.2.0.1"));
        // isHidden() reports an explicit hide. isVisible() would be false in both halves of this
        // test, since neither box is shown.
        EXPECT_TRUE(box.lblWeb->isHidden()) << "no address set";
    }
    folder.write(QStringLiteral("version.ini"), "[version]\nversion=5.2.0.1\n[about]\nweb=www.tarn.example\n");
    // The box reads version.ini while it is constructed, so a second one is needed to see the
    // address just written.
    TfrmAbout box;
    EXPECT_FALSE(box.lblWeb->isHidden());
    EXPECT_TRUE(box.lblWeb->text().contains(QStringLiteral("www.tarn.example")));
}

using ScreensAbout = About;

TEST_F(ScreensAbout, Box)
{
    TARN_SCREENS_ONLY();
    cfg.SetSystemTitle(QStringLiteral("投资交易系统"));
    cfg.VersionNo = QStringLiteral("5.2.0.1");
    // Written before the box is constructed, or the picture would lack the web address.
    folder.write(QStringLiteral("version.ini"), "[version]\nversion=5.2.0.1\n[about]\nweb=www.tarn.example\n");
    TfrmAbout box;
    box.show();
    testing_support::SaveScreen(&box, "about.png");
}

}  // namespace
