// The desk's station settings: the defaults without a file, the dialog writing its four keys
// and OK reading them back, and a tile's order button acting on the click the setting names.
#include "orders/quick/quickentrust.h"
#include "orders/quick/quickentrustexample.h"
#include "orders/quick/quickentrustparam.h"

#include "orders/services/send/tests/senddesk.h"

#include "framework/data/common/inifile.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/pngbutton.h"
#include "framework/ui/pickers/formparamsetting.h"

#include <QFile>
#include <QRadioButton>

using namespace orders;

namespace {

// Runs the settings of the quick-trade desk from the ini file to the click on a tile. The first
// test loads defaults with no file present, then edits through the modal dialog and compares the
// record, the file and the effect of Cancel. The second opens a desk, changes its click setting
// between clicks and counts the orders that reach the back office's journal. Both depend on the
// fixture deleting the settings file before and after a test, because that file outlives the
// process.
class QuickParamTest : public SendDesk {
protected:
    void SetUp() override
    {
        SendDesk::SetUp();
        QFile::remove(GetQuickEntrustParamFile());
    }
    void TearDown() override
    {
        QFile::remove(GetQuickEntrustParamFile());
        SendDesk::TearDown();
    }
    static void Pick(TRadioGroup* group, int index)
    {
        // The index counts radio buttons in the order findChildren returns them. A failed size
        // check returns from Pick alone, so the calling callback would carry on. click() is used
        // because it goes through the button's own click handling, as a user's click does.
        const auto buttons = group->findChildren<QRadioButton*>();
        ASSERT_GT(buttons.size(), index);
        buttons[index]->click();
    }
};

TEST_F(QuickParamTest, DefaultsThenTheDialogsChoiceReadBack)
{
    TQuickEntrustParams p;
    // A value no expectation below uses: finding 0 after the load shows that the default was
    // written over it, not that the field was left alone.
    p.ClickType = 7;
    ASSERT_TRUE(LoadQuickEntrustParams(p));
    EXPECT_EQ(p.ClickType, 0);
    EXPECT_EQ(p.EntrustConfirm, 2);
    EXPECT_TRUE(p.LogEntrust);
    EXPECT_TRUE(p.LogDeal);

    // The callback has to be registered before EditQuickEntrustParams, which does not return until
    // its dialog is closed.
    WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TfrmQuickEntrustParam*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("参数设置"));
        EXPECT_EQ(d->rgEntrustConfirm->ItemIndex(), 2);
        Pick(d->rgClickType, 1);
        Pick(d->rgEntrustConfirm, 0);
        d->chkLogEntrust->click();
        d->btnOk->click();
    });
    EXPECT_TRUE(EditQuickEntrustParams(p));
    EXPECT_EQ(p.ClickType, 1);
    EXPECT_EQ(p.EntrustConfirm, 0);
    EXPECT_FALSE(p.LogEntrust);
    EXPECT_TRUE(p.LogDeal);
    // Reads the file itself, so the check does not lean on the loader: the switched-off flag is
    // stored as "0" and the untouched one as "1".
    const IniFile ini(GetQuickEntrustParamFile());
    EXPECT_EQ(ini.readString(QStringLiteral("RapidEntrust"), QStringLiteral("LogEntrust")), QStringLiteral("0"));
    EXPECT_EQ(ini.readString(QStringLiteral("RapidEntrust"), QStringLiteral("LogDeal")), QStringLiteral("1"));

    // Cancel leaves the record and the file alone.
    WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TfrmQuickEntrustParam*>(w);
        ASSERT_NE(d, nullptr);
        // Changes the choice from 1 back to 0 before cancelling, so that a record and a file still
        // holding 1 prove the change was dropped.
        Pick(d->rgClickType, 0);
        d->btn2->click();
    });
    EXPECT_FALSE(EditQuickEntrustParams(p));
    EXPECT_EQ(p.ClickType, 1);
    EXPECT_EQ(IniFile(GetQuickEntrustParamFile()).readInteger(QStringLiteral("RapidEntrust"), QStringLiteral("ClickType")),
              1);
}

TEST_F(QuickParamTest, TheOrderButtonActsOnTheClickTheSettingNames)
{
    RefreshMemStore(QStringLiteral("topfundright,tcombi,tasset"));
    TfrmQuickEntrust desk;
    desk.Params.EntrustConfirm = 0;
    TfrmQuickEntrustExample* tile = desk.FindPanel(101);
    ASSERT_NE(tile, nullptr);
    tile->ShowQuote({7.85, 7.84, 7.86});
    tile->FData.pAccountList = {{1, 11}};
    desk.show();
    // The synthetic mouse events below are sent to a button in this window, so the window has to
    // be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk));
    // Counts the single-order calls in the whole journal. The journal is not cleared between
    // cases, so the result is a running total.
    const auto sends = [this] {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service == QLatin1String("svc_single_entr");
        return n;
    };
    struct Case {
        int clickType;
        bool doubleClick;
        int sends;
    };
    // Running total to match the journal: after the three cases it is 1, 1 and 2. The middle case
    // adds nothing, because a single click must not send when the setting is 1.
    int expected = 0;
    for (const Case& c : {Case{0, false, 1}, Case{1, false, 0}, Case{1, true, 1}}) {
        SCOPED_TRACE(
            QStringLiteral("click type %1, %2").arg(c.clickType).arg(c.doubleClick ? "double" : "single").toStdString());
        // Set on the open desk after the tile was made, so the tile has to follow the desk's
        // current setting when it is clicked.
        desk.Params.ClickType = c.clickType;
        if (c.doubleClick)
            QTest::mouseDClick(tile->btnOk, Qt::LeftButton);
        else
            QTest::mouseClick(tile->btnOk, Qt::LeftButton);
        expected += c.sends;
        EXPECT_EQ(sends(), expected);
    }
}

}  // namespace
