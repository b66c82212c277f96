// "多账户交易" of the portfolio menu and of the futures desk (one main window under both): the
// pages by the company strategy right; with "组合交易" (the combination trade window on the same
// folding quote panel): F6 over the pages, the quote panel's fold and unfold, and its width and
// mode kept for the next window.

#include "orders/multiaccount/frmmultientrustmain.h"

#include "orders/combi/frmtradeextrange.h"
#include "futures/quick/frmmultifutureentrustmain.h"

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

#include <functional>
#include <memory>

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

// The shown pages' captions, without the padding the futures window gives them.
QStringList Tabs(TPageControl* pages)
{
    QStringList shown;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i))
            shown << pages->tabText(i).trimmed();
    return shown;
}

class MultiEntrustMain : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("topmenurights"));
        // The combination trade window's panes.
        RefreshMemStore(QStringLiteral("tstockholder,tstockinfo,tentrustdirection,tentrustpricetype,tpricetypeinfo,"
                                       "toperconfigure,tentruststockholder,tmarketdirection,topfundright,tsysparameter"));
    }
    void TearDown() override
    {
        // The views' stores go with the test's back office, not at exit.
        FreeRealDealStoreInstance();
        FreeEntrustStoreInstance();
        ViewDesk::TearDown();
    }
};

// The parts of the two windows the shared checks work on.
struct TShownMain {
    std::unique_ptr<QWidget> Window;
    TPageControl* Pages = nullptr;
    QAction* F6 = nullptr;
    QWidget* Quote = nullptr;
    QSplitter* Split = nullptr;
    QToolButton* Fold = nullptr;
    QToolButton* Unfold = nullptr;
    std::function<void()> Build;           // the panes, where the window makes them later
    std::function<void()> Moved;           // the splitter dragged
    std::function<void()> NextVisible;     // the host desk's F6
    std::function<bool()> Ready;           // built and painted once
    std::function<void(int)> SetShowMode;  // the quote board's mode
    std::function<QString()> Width, Mode;  // as the window keeps them
    std::function<bool()> Leaving;         // the trade page's leaving mark
};

TShownMain EquityMain()
{
    auto* w = new TfrmMultiEntrustMain;
    TShownMain m;
    m.Window.reset(w);
    m.Pages = w->PageControl1;
    m.F6 = w->F6;
    m.Quote = w->pnlHq;
    m.Split = w->splLeft;
    m.Fold = w->btnclose;
    m.Unfold = w->btnexpand;
    m.Build = [w] { w->BuildPanes(); };
    m.Moved = [w] { w->splLeftMoved(); };
    m.NextVisible = [w] { w->F6Execute(); };
    m.Ready = [w] { return w->PanesBuilt() && !w->FirstPaint; };
    m.SetShowMode = [w](int Mode) { w->QuotePanel->SetShowMode(Mode); };
    m.Width = [w] { return w->FHqWidth; };
    m.Mode = [w] { return w->FHqMode; };
    m.Leaving = [w] { return w->LeavingTradePage; };
    return m;
}

// The futures window makes its panes when first shown.
TShownMain FutureMain()
{
    auto* w = new futures::TfrmMultiFutureEntrustMain;
    TShownMain m;
    m.Window.reset(w);
    m.Pages = w->PageControl1;
    m.F6 = w->F6;
    m.Quote = w->pnlHq;
    m.Split = w->splLeft;
    m.Fold = w->btnclose;
    m.Unfold = w->btnexpand;
    m.Build = [w] {
        w->show();
        ASSERT_TRUE(w->ChildFormsCreated());
    };
    m.Moved = [w] { w->splLeftMoved(); };
    m.NextVisible = [w] { w->F6Execute(); };
    m.Ready = [w] { return w->ChildFormsCreated() && !w->FirstPaint; };
    m.Width = [w] { return w->FHqWidth; };
    m.Mode = [w] { return w->FHqMode; };
    m.Leaving = [w] { return w->LeavingTradePage; };
    return m;
}

TShownMain TradeMain()
{
    auto* w = new TfrmTradeExtrange;
    TShownMain m;
    m.Window.reset(w);
    m.Pages = w->pgcEntrusts;
    m.F6 = w->F6;
    m.Quote = w->grpHqInfo;
    m.Split = w->splLeft;
    m.Fold = w->btnclose;
    m.Unfold = w->btnexpand;
    m.Build = [] {};
    m.Moved = [w] { w->splLeftMoved(); };
    m.NextVisible = [w] { w->NextVisiblePage(); };
    m.Ready = [w] { return !w->FirstPaint; };
    m.SetShowMode = [w](int Mode) { w->QuoteBoard->SetShowMode(Mode); };
    m.Width = [w] { return w->HqWidth; };
    m.Mode = [w] { return w->HqMode; };
    m.Leaving = [] { return false; };
    return m;
}

const struct TMainCase {
    const char* Section;
    TShownMain (*Make)();
    const char* Operator;
    QStringList Tabs;
    bool F6SkipsHidden;  // the window's own F6
} kMainCases[] = {
    {"TfrmMultiEntrustMain", EquityMain, "2", {"交易主界面", "资产分析", "委托查询", "成交查询"}, true},
    {"TfrmMultiEntrustMain", EquityMain, "1", {"交易主界面", "资产分析", "委托查询", "成交查询", "公司级策略"}, true},
    {"TfrmTradeExtrange", TradeMain, "2", {"指令查询", "委托查询", "成交查询"}, false},
    {"TfrmMultiFutureEntrustMain", FutureMain, "3", {"交易主界面", "资产分析", "委托查询", "成交查询"}, true},
    {"TfrmMultiFutureEntrustMain", FutureMain, "1", {"交易主界面", "资产分析", "委托查询", "成交查询", "公司级策略"}, true},
};

TEST_F(MultiEntrustMain, PagesFollowTheCompanyStrategyRight)
{
    for (const TMainCase& c : kMainCases) {
        if (QString::fromLatin1(c.Section) != u"TfrmMultiEntrustMain")
            continue;
        ActAs(QString::fromLatin1(c.Operator));
        TfrmMultiEntrustMain w;
        w.BuildPanes();
        EXPECT_EQ(Tabs(w.PageControl1), c.Tabs) << c.Operator;
        EXPECT_EQ(w.PageControl1->ActivePage(), w.TabSheet1) << c.Operator;
        EXPECT_EQ(w.CompanyStrategyForm != nullptr, c.Tabs.size() == 5) << c.Operator;
        if (w.CompanyStrategyForm) {
            EXPECT_EQ(w.CompanyStrategyForm->ScopeMode, 2);
            EXPECT_EQ(w.CompanyStrategyForm->parentWidget(), w.tsCompanyStrategy);
        }
        ASSERT_TRUE(w.AssetPane) << c.Operator;
        EXPECT_EQ(w.AssetPane->MenuNo, QStringLiteral("6513"));
        EXPECT_TRUE(w.AssetPane->AnalysisOnly());
        EXPECT_TRUE(w.EntrustView && w.RealDealView && w.QuotePanel) << c.Operator;
        ASSERT_TRUE(w.EntryForm) << c.Operator;
        EXPECT_EQ(w.EntryForm->parentWidget(), w.pnlRightBottom) << c.Operator;

        // Leaving the trade page by F6 is told, and cleared once the page changed.
        bool leavingSeen = false;
        const auto connection = QObject::connect(w.PageControl1, &QTabWidget::currentChanged, &w, [&] {
            if (w.LeavingTradePage)
                leavingSeen = true;
        });
        w.F6->trigger();
        QObject::disconnect(connection);
        EXPECT_FALSE(leavingSeen) << c.Operator;
        EXPECT_FALSE(w.LeavingTradePage) << c.Operator;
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

TEST_F(MultiEntrustMain, F6WalksTheShownPagesAndWrapsToTheFirst)
{
    for (const TMainCase& c : kMainCases) {
        SCOPED_TRACE(std::string(c.Section) + " as " + c.Operator);
        ActAs(QString::fromLatin1(c.Operator));
        TShownMain m = c.Make();
        m.Build();
        ASSERT_EQ(Tabs(m.Pages), c.Tabs);
        EXPECT_EQ(m.Pages->currentIndex(), 0);
        QStringList walked;
        for (int i = 0; i < c.Tabs.size(); ++i) {
            m.F6->trigger();
            walked << m.Pages->tabText(m.Pages->currentIndex()).trimmed();
        }
        QStringList expected = c.Tabs.mid(1);
        expected << c.Tabs.first();
        EXPECT_EQ(walked, expected);
        EXPECT_FALSE(m.Leaving()) << "the walk leaves no trade page marked";
        // A hidden page: the host desk's F6 passes it over; the window's own as it says.
        m.Pages->setTabVisible(1, false);
        m.NextVisible();
        EXPECT_EQ(m.Pages->currentIndex(), 2);
        m.Pages->setCurrentIndex(0);
        m.F6->trigger();
        EXPECT_EQ(m.Pages->currentIndex(), c.F6SkipsHidden ? 2 : 1);
    }
}

TEST_F(MultiEntrustMain, TheQuotePanelFoldsUnfoldsAndItsWidthIsKeptOnlyAtClose)
{
    for (const TMainCase& c : kMainCases) {
        if (QString::fromLatin1(c.Operator) != u"2")
            continue;  // the pages don't matter here
        SCOPED_TRACE(c.Section);
        const QString section = QString::fromLatin1(c.Section);
        {
            const TShownMain first = c.Make();
            EXPECT_EQ(first.Width(), QStringLiteral("600")) << "nothing kept yet";
            EXPECT_EQ(first.Mode(), QStringLiteral("1"));
        }
        WriteMainLayoutValue(section, QStringLiteral("FHqWidth"), QStringLiteral("wide"));
        int shownWidth = 0;
        {
            TShownMain m = c.Make();
            EXPECT_EQ(m.Quote->width(), 600) << "a width that is no number";
            m.Window->resize(1300, 600);
            m.Window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(m.Window.get()));
            ASSERT_TRUE(QTest::qWaitFor(m.Ready));
            QTest::mouseClick(m.Fold, Qt::LeftButton);
            EXPECT_TRUE(m.Quote->isHidden());
            EXPECT_EQ(m.Split->handleWidth(), 10);
            EXPECT_EQ(m.Unfold->width(), 12);
            EXPECT_FALSE(m.Unfold->isHidden());
            QTest::mouseClick(m.Unfold, Qt::LeftButton);
            EXPECT_FALSE(m.Quote->isHidden());
            EXPECT_EQ(m.Split->handleWidth(), 7);
            EXPECT_EQ(m.Fold->width(), 9);
            // A drag below 5 pixels folds the panel.
            m.Split->setSizes({3, m.Split->width() - 3});
            m.Moved();
            EXPECT_TRUE(m.Quote->isHidden());
            QTest::mouseClick(m.Unfold, Qt::LeftButton);
            m.Split->setSizes({420, m.Split->width() - 420});
            m.SetShowMode(2);
            shownWidth = m.Quote->width();
            EXPECT_GT(shownWidth, 300);
            QString kept;
            ReadMainLayoutValue(section, QStringLiteral("FHqWidth"), QString(), kept);
            EXPECT_EQ(kept, QStringLiteral("wide")) << "written only when the window goes";
        }
        QString width, mode;
        ReadMainLayoutValue(section, QStringLiteral("FHqWidth"), QString(), width);
        ReadMainLayoutValue(section, QStringLiteral("FHqMode"), QString(), mode);
        EXPECT_EQ(width, QString::number(shownWidth));
        EXPECT_EQ(mode, QStringLiteral("2"));
        const TShownMain next = c.Make();
        EXPECT_EQ(next.Width(), QString::number(shownWidth));
        EXPECT_EQ(next.Mode(), QStringLiteral("2"));
    }
}

}  // namespace
