// "多账户交易" of the portfolio menu: its pages by right "1" of menu 5511, F6 over the visible
// tabs, the quote panel's fold and unfold, and its width and mode kept for the next window.

#include "orders/multiaccount/frmmultientrustmain.h"

#include "orders/multiaccount/frmmaintainstrategy.h"
#include "orders/multiaccount/frmmultientrust.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/realdeal/frmassetunitquery.h"
#include "orders/realdeal/realdealstoremanager.h"
#include "orders/services/views/tests/viewdesk.h"

#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/containers.h"
#include "quotes/trendform/trendform.h"

#include <QAbstractItemView>
#include <QAction>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "framework/data/common/exportdef.h"

// The main program's quote settings, which the shared test host leaves out: a chart per window.
TARN_EXPORT int GetHqMode()
{
    return 0;
}
TARN_EXPORT int GetHQLevel()
{
    return 1;
}

namespace {

using namespace orders;

QStringList Tabs(TPageControl* pages)
{
    QStringList shown;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i))
            shown << pages->tabText(i);
    return shown;
}

class MultiEntrustMain : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("topmenurights"));
    }
    void TearDown() override
    {
        // The views' stores go with the test's back office, not at exit.
        FreeRealDealStoreInstance();
        FreeEntrustStoreInstance();
        ViewDesk::TearDown();
    }
};

TEST_F(MultiEntrustMain, PagesFollowTheCompanyStrategyRightAndF6SkipsTheHiddenOne)
{
    const struct {
        const char* op;
        QStringList tabs;
    } cases[] = {
        {"2", {"交易主界面", "资产分析", "委托查询", "成交查询"}},
        {"1", {"交易主界面", "资产分析", "委托查询", "成交查询", "公司级策略"}},
    };
    for (const auto& c : cases) {
        ActAs(QString::fromLatin1(c.op));
        TfrmMultiEntrustMain w;
        w.BuildPanes();
        EXPECT_EQ(Tabs(w.PageControl1), c.tabs) << c.op;
        EXPECT_EQ(w.PageControl1->ActivePage(), w.TabSheet1) << c.op;
        EXPECT_EQ(w.CompanyStrategyForm != nullptr, c.tabs.size() == 5) << c.op;
        if (w.CompanyStrategyForm) {
            EXPECT_EQ(w.CompanyStrategyForm->ScopeMode, 2);
            EXPECT_EQ(w.CompanyStrategyForm->parentWidget(), w.tsCompanyStrategy);
        }
        ASSERT_TRUE(w.AssetPane) << c.op;
        EXPECT_EQ(w.AssetPane->MenuNo, QStringLiteral("6513"));
        EXPECT_TRUE(w.AssetPane->AnalysisOnly());
        EXPECT_TRUE(w.EntrustView && w.RealDealView && w.QuotePanel) << c.op;
        ASSERT_TRUE(w.EntryForm) << c.op;
        EXPECT_EQ(w.EntryForm->parentWidget(), w.pnlRightBottom) << c.op;

        // F6 walks the visible tabs and wraps to the trade page; leaving it is told.
        QStringList walked;
        bool leavingSeen = false;
        const auto connection = QObject::connect(w.PageControl1, &QTabWidget::currentChanged, &w, [&] {
            if (w.LeavingTradePage)
                leavingSeen = true;
        });
        for (int i = 0; i < c.tabs.size(); ++i) {
            w.F6->trigger();
            walked << w.PageControl1->tabText(w.PageControl1->currentIndex());
        }
        QObject::disconnect(connection);
        QStringList expected = c.tabs.mid(1);
        expected << QStringLiteral("交易主界面");
        EXPECT_EQ(walked, expected) << c.op;
        EXPECT_FALSE(leavingSeen) << "cleared once the page changed";
        EXPECT_FALSE(w.LeavingTradePage);
    }
}

// F5 pressed inside "委托查询" or "成交查询" is the window's refresh of that page: the views'
// own F5 would match the same key, and an ambiguous key runs neither.
TEST_F(MultiEntrustMain, F5InsideAQueryPageRefreshesIt)
{
    ActAs(QStringLiteral("2"));
    TfrmMultiEntrustMain w;
    w.BuildPanes();
    w.resize(1200, 800);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    int refreshes = 0;
    QObject::connect(w.actRefresh, &QAction::triggered, &w, [&] { ++refreshes; });
    for (QWidget* page : {static_cast<QWidget*>(w.tsEntrustQuery), static_cast<QWidget*>(w.tsRealdealQuery)}) {
        w.PageControl1->setCurrentWidget(page);
        QAbstractItemView* grid = page->findChild<QAbstractItemView*>();
        ASSERT_TRUE(grid);
        grid->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 5000));
        const int before = refreshes;
        QTest::keyClick(grid, Qt::Key_F5);
        EXPECT_EQ(refreshes, before + 1) << page->objectName().toStdString();
    }
}

TEST_F(MultiEntrustMain, TheQuotePanelFoldsUnfoldsAndIsRememberedAtClose)
{
    int shownWidth = 0;
    {
        TfrmMultiEntrustMain w;
        EXPECT_EQ(w.FHqMode, QStringLiteral("1"));
        EXPECT_EQ(w.FHqWidth, QStringLiteral("600"));
        w.resize(1300, 600);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_TRUE(w.PanesBuilt());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.FirstPaint; }));
        QTest::mouseClick(w.btnclose, Qt::LeftButton);
        EXPECT_TRUE(w.pnlHq->isHidden());
        EXPECT_EQ(w.splLeft->handleWidth(), 10);
        EXPECT_EQ(w.btnexpand->width(), 12);
        EXPECT_FALSE(w.btnexpand->isHidden());
        QTest::mouseClick(w.btnexpand, Qt::LeftButton);
        EXPECT_FALSE(w.pnlHq->isHidden());
        EXPECT_EQ(w.splLeft->handleWidth(), 7);
        EXPECT_EQ(w.btnclose->width(), 9);
        // A drag below 5 pixels folds the panel.
        w.splLeft->setSizes({3, w.splLeft->width() - 3});
        w.splLeftMoved();
        EXPECT_TRUE(w.pnlHq->isHidden());
        QTest::mouseClick(w.btnexpand, Qt::LeftButton);
        w.splLeft->setSizes({420, w.splLeft->width() - 420});
        w.QuotePanel->SetShowMode(2);
        shownWidth = w.pnlHq->width();
        EXPECT_GT(shownWidth, 300);
    }
    QString width, mode;
    ReadMainLayoutValue(QStringLiteral("TfrmMultiEntrustMain"), QStringLiteral("FHqWidth"), QString(), width);
    ReadMainLayoutValue(QStringLiteral("TfrmMultiEntrustMain"), QStringLiteral("FHqMode"), QString(), mode);
    EXPECT_EQ(width, QString::number(shownWidth));
    EXPECT_EQ(mode, QStringLiteral("2"));
    TfrmMultiEntrustMain next;
    EXPECT_EQ(next.FHqWidth, QString::number(shownWidth));
    EXPECT_EQ(next.FHqMode, QStringLiteral("2"));
}

}  // namespace
