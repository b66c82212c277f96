// Regions and split lines as the mouse drives them: the guide line's click and double click,
// collapsing to the title bar, the quick-hide hot zone and the line's drag guard.
#include "bank/frame/tests/splitfixture.h"

#include "bank/frame/usplitline.h"
#include "bank/frame/usplitpanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

using namespace bank;

// Mouse events are built by hand and delivered at once, so a test can check geometry, visibility
// and layout text on the next line, except where a timer or queued message is involved. Regions
// are driven by clicks that turn the guide or split, lines by hovering, clicking and dragging. A
// drag is a press, a move with the left button held and a release, in that order. Other tests set
// sizes directly to check collapsing and scrolling.
void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

using SplitRegions = SplitFormFixture;

TEST_F(SplitRegions, AClickFlipsTheGuideForEveryRegionADoubleClickSplitsInstead)
{
    TSplitPanel* root = form_->plRootArea;
    // The direction is shared by the regions and may have any value here, so the test compares
    // with it instead of expecting a fixed one.
    const bool before = SplitGuideHorizontal();
    Send(root, QEvent::MouseButtonRelease, {100, 100});
    auto* wait = root->findChild<QTimer*>();
    ASSERT_TRUE(wait && wait->isActive()) << "the click waits for a second one";
    // The flip comes when the waiting timer runs out, so the event loop has to run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return SplitGuideHorizontal() != before; }, 5000));

    Send(root, QEvent::MouseButtonRelease, {100, 100});
    Send(root, QEvent::MouseButtonDblClick, {100, 140});
    EXPECT_FALSE(wait->isActive()) << "the double click takes the waiting click";
    // The second click was swallowed by the double click, so the direction is still the one the
    // first click left.
    EXPECT_EQ(SplitGuideHorizontal(), !before);
    // The new split follows the guide: A:1, a top region, for a horizontal one and A:3, a left
    // region, for a vertical one.
    ASSERT_EQ(Text().left(3), QStringLiteral("A:") + (SplitGuideHorizontal() ? QLatin1Char('1') : QLatin1Char('3')));

    // A region holding a split or a module ignores double clicks.
    const QString split = Text();
    Send(root, QEvent::MouseButtonDblClick, {10, 10});
    EXPECT_EQ(Text(), split);
}

TEST_F(SplitRegions, ACollapsedRegionKeepsItsTitleAndComesBackAtItsHeight)
{
    QWidget host(form_->Client());
    host.resize(400, 300);
    host.show();
    auto* region = new TSplitPanel(&host);
    region->show();
    region->SetExpanMode(true);
    // Makes the region collapse to the bottom edge: with an 18-pixel title bar in a host of 300,
    // it ends up at y 282.
    region->AlignTop = false;
    region->SetAlign(TAlign::alClient);
    ASSERT_EQ(region->height(), 300);
    // True collapses and false opens again, the reverse of what Expanded() then reports.
    region->ToggleExpanded(true);
    EXPECT_FALSE(region->Expanded());
    EXPECT_EQ(AlignOf(region), TAlign::alBottom);
    EXPECT_EQ(region->geometry(), QRect(0, 300 - 18, 400, 18));
    region->ToggleExpanded(false);
    EXPECT_EQ(AlignOf(region), TAlign::alClient);
    EXPECT_EQ(region->height(), 300);

    // Only a height above title + border + 50 is remembered.
    region->SetAlign(TAlign::alNone);
    // The limit is 18 + 50 = 68. At exactly 68 the old 300 is kept, and 69 is the first height to
    // replace it.
    region->resize(400, 68);
    EXPECT_EQ(region->ExpandedHeight(), 300);
    region->resize(400, 69);
    EXPECT_EQ(region->ExpandedHeight(), 69);
}

TEST_F(SplitRegions, QuickHideWorksInTheMiddleOfTheLineOnly)
{
    {
        QWidget host(form_->Client());
        host.resize(100, 50);
        host.show();
        auto* line = new TSplitLine(&host);
        line->show();
        line->resize(100, 5);
        line->SetAlign(TAlign::alTop);
        line->IsCanQuickHide = true;
        ASSERT_EQ(line->width(), 100);
        struct Case {
            int x;
            bool in;
        };
        for (const Case& c : {Case{65, true}, Case{66, false}, Case{35, true}, Case{34, false}}) {
            SCOPED_TRACE(c.x);
            Send(line, QEvent::MouseMove, {c.x, 2}, Qt::NoButton);
            EXPECT_EQ(line->MouseInHotZone(), c.in);
        }
    }
    TSplitPanel *fixed = nullptr, *client = nullptr;
    TSplitLine* line = nullptr;
    ASSERT_TRUE(form_->SplitArea(form_->plRootArea, 120, TAlign::alTop, &fixed, &client, &line));
    line->IsCanQuickHide = true;
    line->show();
    const int middle = line->width() / 2;
    line->ClickAt({middle + 16, 2});
    EXPECT_TRUE(fixed->isVisible()) << "outside the zone a click does nothing";
    line->ClickAt({middle + 15, 2});
    EXPECT_FALSE(fixed->isVisible());
    EXPECT_TRUE(line->IsClose);
    // The hidden region gives up its 120 pixels, so the line moves to the top and the client
    // starts right below it.
    EXPECT_EQ(client->y(), line->height()) << "the client region takes the room";
    Send(line, QEvent::MouseButtonDblClick, {3, 2});
    EXPECT_TRUE(fixed->isVisible()) << "a double click anywhere on the line toggles";
    EXPECT_FALSE(line->IsClose);
}

TEST_F(SplitRegions, ALockedOrJustDoubleClickedLineDoesNotMove)
{
    TSplitPanel *fixed = nullptr, *client = nullptr;
    TSplitLine* line = nullptr;
    ASSERT_TRUE(form_->SplitArea(form_->plRootArea, 120, TAlign::alTop, &fixed, &client, &line));
    line->show();
    RealignControls(form_->plRootArea);
    // Time stands still unless the test adds to it, which makes the 300 ms limit exact: refused at
    // 299, allowed at 300.
    qint64 now = 10000;
    line->Clock = [&now] { return now; };
    EXPECT_TRUE(line->CanResize());
    Send(line, QEvent::MouseButtonDblClick, {50, 1});
    now += 299;
    EXPECT_FALSE(line->CanResize());
    Send(line, QEvent::MouseButtonPress, {50, 1});
    Send(line, QEvent::MouseMove, {50, 41}, Qt::LeftButton);
    Send(line, QEvent::MouseButtonRelease, {50, 41});
    EXPECT_EQ(fixed->height(), 120) << "refused within 300 ms";
    now += 1;
    EXPECT_TRUE(line->CanResize());
    line->SetIsLock(true);
    EXPECT_FALSE(line->CanResize());
    line->SetIsLock(false);
    Send(line, QEvent::MouseButtonPress, {50, 1});
    Send(line, QEvent::MouseMove, {50, 41}, Qt::LeftButton);
    Send(line, QEvent::MouseButtonRelease, {50, 41});
    // The drag runs from y 1 to y 41, so 40 pixels are added to 120. The earlier identical drag
    // must have left nothing behind.
    EXPECT_EQ(fixed->height(), 160);
    EXPECT_EQ(Text().section(QLatin1Char(';'), 1, 1), QStringLiteral("H:160"));
}

}  // namespace

namespace {

TEST_F(SplitRegions, AMultiRegionAreaScrollsRegionsPastItsEdgeIntoView)
{
    QWidget host(form_->Client());
    host.resize(300, 400);
    host.show();
    auto* area = new TSplitPanel(&host);
    area->show();
    area->SetAlign(TAlign::alClient);
    QList<TSplitPanel*> regions;
    for (int i = 0; i < 5; ++i)
        regions << form_->AppendArea(area, 200, TAlign::alTop);
    QApplication::processEvents();
    QScrollBar* bar = area->ScrollBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    // Five regions of 200 need 1000 pixels and the host shows 400, so 600 remain to scroll.
    EXPECT_EQ(bar->maximum(), 5 * 200 - 400);
    EXPECT_EQ(regions[0]->width(), 300 - bar->width()) << "the bar keeps its own strip";
    bar->setValue(300);
    EXPECT_EQ(regions[0]->y(), -300);
    // The third region starts at 400 and moves up by 300.
    EXPECT_EQ(regions[2]->y(), 100);
    // Five regions and the line that comes with each.
    EXPECT_EQ(ChildControls(area).size(), 10) << "the bar is not one of the regions";
    // Scrolling moves the regions but must not change the sizes written. The cut at 20 characters
    // falls inside the fourth size.
    EXPECT_EQ(form_->LayoutToText(area).left(20), QStringLiteral("A:1;H:200,200,200,20"));
}

}  // namespace
