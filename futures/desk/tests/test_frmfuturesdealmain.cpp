// The futures desk over lina's demo desk: tabs by rights and parameters, the page keys, the
// left panel's width rules and the width it keeps.

#include "futures/desk/frmfuturesdealmain.h"

#include "framework/data/common/syspublicdb.h"
#include "futures/holdings/futureholdings.h"
#include "futures/holdings/hqquery.h"
#include "futures/preentrust/frmpreentrust.h"
#include "futures/queries/futurequeryviews.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/services/views/tests/viewdesk.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using futures::TfrmFuturesDealMain;

// Each test starts with operator 3 signed in, her folders made and a one-contract quote list, but
// no desk open. A test that needs other rights changes the database first and calls Open
// afterwards.
class FuturesDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("3"));  // lina
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3")));
        // her own quote list
        QDir().mkpath(skin_->dir().file(QStringLiteral("config/layout")));
        // QFile creates no folders, so config/layout has to exist before the open. The file is
        // flushed and closed as SetUp ends, ahead of any desk. The section name ends in the
        // operator number, which must agree with the one given to ActAs above.
        QFile list(skin_->dir().file(QStringLiteral("config/layout/selectstock.ini")));
        if (list.open(QIODevice::WriteOnly))
            list.write("[TfrmSelectStock_selfstock_3]\n1=IF2701ZJ|0|0|0|0||0\n");
    }
    void TearDown() override
    {
        // The plug-in's end frees the entrust store the entrust view made; here the test does.
        orders::FreeEntrustStoreInstance();
        ViewDesk::TearDown();
    }
    // Hands over a desk that is shown, active and has run its pending events. The caller owns it,
    // and as a local of the test it is gone before TearDown frees the entrust store.
    std::unique_ptr<TfrmFuturesDealMain> Open()
    {
        auto desk = std::make_unique<TfrmFuturesDealMain>();
        desk->show();
        // QApplication::focusWidget() returns null while no window of the application is active,
        // and the key tests below send their keys to that widget.
        QApplication::setActiveWindow(desk.get());
        desk->activateWindow();
        desk->setFocus();
        QApplication::processEvents();
        return desk;
    }
};

// One row: what goes into ApplyTabRights and what must then be visible. The monitor has its own
// flag since it is a page of the outer tabs, which the walk over pgEntrust does not meet.
struct RightsCase {
    const char* rights;
    bool expand;
    const char* types;
    const char* shown;  // entry tabs shown, by object name, in order
    bool monitor;       // "预埋单监控"
};

class DeskTabs : public FuturesDesk, public ::testing::WithParamInterface<RightsCase> { };

TEST_P(DeskTabs, FollowRightsAndParameters)
{
    const RightsCase& c = GetParam();
    TfrmFuturesDealMain desk;
    desk.ApplyTabRights(QLatin1String(c.rights), c.expand, QLatin1String(c.types));
    QStringList shown;
    // count() includes hidden tabs, so each is asked for its visibility. Joining the names in tab
    // order makes a swapped pair fail as well as a lost one.
    for (int i = 0; i < desk.pgEntrust->count(); ++i)
        if (desk.pgEntrust->isTabVisible(i))
            shown << desk.pgEntrust->widget(i)->objectName();
    EXPECT_EQ(shown.join(QLatin1Char(',')), QLatin1String(c.shown));
    EXPECT_EQ(desk.TabShown(desk.tsPreDeepOrder), c.monitor);
    EXPECT_TRUE(desk.TabShown(desk.tsEntrust) && desk.TabShown(desk.tsRealDeal));
}

// Read against the first row: without right 2 tsBatch goes, without right 1 tsHQCondition and
// tsZSZY go, without types the same two go, and with expand off tsFuturesDealForAll stands in for
// them. The last row shows that a long list of types opens nothing without rights.
INSTANTIATE_TEST_SUITE_P(Table, DeskTabs,
                         ::testing::Values(RightsCase{"12", true, "3,7", "tsSingle,tsBatch,tsHQCondition,tsZSZY", true},
                                           RightsCase{"1", true, "3,7", "tsSingle,tsHQCondition,tsZSZY", true},
                                           RightsCase{"12", true, "", "tsSingle,tsBatch", true},
                                           RightsCase{"12", false, "3,7", "tsSingle,tsBatch,tsFuturesDealForAll", true},
                                           RightsCase{"2", true, "3,7", "tsSingle,tsBatch", true},
                                           RightsCase{"", false, "", "tsSingle", false},
                                           RightsCase{"", true, "2,3,4,5,6,7,8,9", "tsSingle", false}));

TEST_F(FuturesDesk, LinasRightsComeFromHerMenuRow)
{
    TfrmFuturesDealMain desk;
    EXPECT_EQ(desk.MenuRights(), QStringLiteral("123"));
    EXPECT_EQ(desk.windowTitle(), QStringLiteral("期货交易"));
}

TEST_F(FuturesDesk, PageKeysCycleTheVisiblePagesAndMakeEachViewOnce)
{
    auto desk = Open();
    ASSERT_EQ(desk->pgcMain->currentWidget(), desk->tsfuture);
    ASSERT_NE(desk->SingleEntrust(), nullptr);
    ASSERT_NE(desk->HqQuery(), nullptr);
    EXPECT_GT(desk->HqQuery()->Rows().RecordCount(), 0) << "her own contracts";
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : desk.get();
    QTest::keyClick(focus, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(desk->pgcMain->currentWidget(), desk->tsfuture) << "Shift+F6 stays on the first page";
    // Forward wraps round: the fourth press is back on the first page, while Shift+F6 above
    // stopped there. The focus widget is asked for before each press because a page change can
    // move the focus.
    const QWidget* order[] = {desk->tsEntrust, desk->tsPreDeepOrder, desk->tsRealDeal, desk->tsfuture};
    for (const QWidget* page : order) {
        focus = QApplication::focusWidget() ? QApplication::focusWidget() : desk.get();
        QTest::keyClick(focus, Qt::Key_F6);
        EXPECT_EQ(desk->pgcMain->currentWidget(), page);
        EXPECT_FALSE(desk->PageChanging());
    }
    ASSERT_NE(desk->EntrustView(), nullptr);
    ASSERT_NE(desk->PreEntrust(), nullptr);
    ASSERT_NE(desk->RealDealView(), nullptr);
    auto* view = desk->EntrustView();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : desk.get(), Qt::Key_F6);
    EXPECT_EQ(desk->EntrustView(), view) << "made once";
    // lina's rows of today: her eight "F" and "K" entrusts from the store, three of them open,
    // her two "F" deals, her untriggered pre-entrusts. "未成" (ticked at first) lists the open
    // ones until it is unticked.
    auto* leaf = desk->EntrustView()->FutureLeaf();
    ASSERT_TRUE(leaf->chkUnComple->isChecked());
    // The rows arrive while events are processed, so the test waits up to 20 seconds. The trunk's
    // rows are awaited first, then the view's: 3 with the box ticked, 8 once it is not.
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk->EntrustView()->EntrustTrunk()->cdsMain->RecordCount() > 0; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk->EntrustView()->Rows().RecordCount() == 3; }, 20000));
    leaf->chkUnComple->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk->EntrustView()->Rows().RecordCount() == 8; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk->RealDealView()->Rows().RecordCount() == 2; }, 20000));
    EXPECT_EQ(desk->PreEntrust()->Rows().RecordCount(), 6) << "her untriggered ones";
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : desk.get(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(desk->pgcMain->currentWidget(), desk->tsfuture);
}

TEST_F(FuturesDesk, WithoutRightsF6SkipsTheMissingMonitor)
{
    // The change is made in the back office's database; the refresh brings it to the memory store
    // and must come before the desk opens.
    bo_.exec(QStringLiteral("update topmenurights set vc_menu_rights = '' where l_operator_no = 3 and vc_menu_no = '5805'"));
    RefreshMemStore(QStringLiteral("topmenurights"));
    auto desk = Open();
    ASSERT_TRUE(desk->MenuRights().isEmpty());
    for (const QWidget* page : {desk->tsEntrust, desk->tsRealDeal, desk->tsfuture}) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : desk.get(), Qt::Key_F6);
        EXPECT_EQ(desk->pgcMain->currentWidget(), page);
    }
    EXPECT_EQ(desk->PreEntrust(), nullptr) << "never made without its tab";
}

TEST_F(FuturesDesk, TheLeftPanelKeepsToItsWidthsAndSavesIt)
{
    {
        // The inner block ends the desk's life before the layout values are read below, so what is
        // found is what a closed desk left behind.
        auto desk = Open();
        desk->resize(1200, 700);
        QApplication::processEvents();
        EXPECT_EQ(desk->pnlHq->width(), 300) << "the first paint opens it at 300";
        // One drag is too wide and one too narrow, and both are brought back to 300.
        // QSplitter::setSizes emits no splitterMoved, hence the direct call of the handler.
        for (int drag : {400, 30}) {
            desk->splLeft->setSizes({drag, 1200 - drag});
            desk->splLeftMoved();
            EXPECT_EQ(desk->splLeft->sizes().value(0), 300) << drag;
        }
        desk->btncloseClick();
        EXPECT_FALSE(desk->pnlHq->isVisible());
        EXPECT_TRUE(desk->btnexpand->isVisible());
        desk->btnexpandClick();
        EXPECT_TRUE(desk->pnlHq->isVisible());
        // Written while the desk is still alive, so that any save the desk makes at its end comes
        // afterwards and would show if it dropped foreign sections.
        WriteMainLayoutValue(QStringLiteral("TfrmOther"), QStringLiteral("Keep"), QStringLiteral("1"));
    }
    QString width, other;
    ReadMainLayoutValue(QStringLiteral("TfrmFuturesDealMain"), QStringLiteral("FHqWidth"), QString(), width);
    ReadMainLayoutValue(QStringLiteral("TfrmOther"), QStringLiteral("Keep"), QString(), other);
    EXPECT_EQ(width, QStringLiteral("300"));
    EXPECT_EQ(other, QStringLiteral("1")) << "other windows' sections stay";
}

}  // namespace
