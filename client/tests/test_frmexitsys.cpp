// The forced-exit notice: its two looks, its count and its end.
#include "client/frmexitsys.h"
#include "testing/screens.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drives the forced-exit notice by hand. ShowExitNotice creates it, ExitNotice returns the live
// one or null, and CloseExitNotice takes it away. The tests stop tmrExit, and the two that count
// call Tick themselves, so the result does not depend on real time. Terminate is replaced by a
// counter before the first tick, which lets reaching zero be observed.
TEST(ExitNotice, CannotBeClosedLosesItsIconsAtTenAndEndsAtZero)
{
    ShowExitNotice(15, QStringLiteral("不显示"));
    TfrmExitSystem* n = ExitNotice();
    ASSERT_NE(n, nullptr);
    int ended = 0;
    n->Terminate = [&] { ++ended; };
    n->tmrExit->stop();  // the test ticks
    EXPECT_TRUE(n->isVisible());
    EXPECT_TRUE(n->LongLook());
    EXPECT_FALSE(n->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(n->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(n->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(n->SecondsText(), QStringLiteral("系统将在15秒后自动退出。"));
    EXPECT_TRUE(n->lblSeconds->text().contains(QStringLiteral("15")));
    EXPECT_FALSE(n->close()) << "no way to close it";
    EXPECT_TRUE(n->isVisible());

    // A second notice changes nothing.
    ShowExitNotice(100, QString());
    EXPECT_EQ(ExitNotice(), n);
    EXPECT_EQ(n->Seconds(), 15);

    // The rows run on from each other: 15 less 4 ticks is 11, one more gives 10 and ends the long
    // look, 9 more give 1, and the last gives 0 and raises ended to 1.
    const struct {
        int ticks;
        int seconds;
        bool longLook;
        int ended;
    } steps[] = {{4, 11, true, 0}, {1, 10, false, 0}, {9, 1, false, 0}, {1, 0, false, 1}};
    for (const auto& s : steps) {
        for (int i = 0; i < s.ticks; ++i)
            n->Tick();
        SCOPED_TRACE(s.seconds);
        EXPECT_EQ(n->Seconds(), s.seconds);
        EXPECT_EQ(n->LongLook(), s.longLook);
        EXPECT_EQ(ended, s.ended);
    }
    EXPECT_FALSE(n->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint));
    // Qt hides a shown widget when its window flags change, so the switch of look has to show it
    // again.
    EXPECT_TRUE(n->isVisible()) << "the new look is shown again";
    CloseExitNotice();
    EXPECT_EQ(ExitNotice(), nullptr);
    CloseExitNotice();  // none: nothing happens
}

TEST(ExitNotice, ZeroSecondsEndsAtTheFirstTick)
{
    ShowExitNotice(0, QString());
    TfrmExitSystem* n = ExitNotice();
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->LongLook());
    int ended = 0;
    n->Terminate = [&] { ++ended; };
    n->tmrExit->stop();
    n->Tick();
    EXPECT_EQ(ended, 1);
    // The timer was stopped above, so this proves that the final Tick does not restart it.
    EXPECT_FALSE(n->tmrExit->isActive());
    CloseExitNotice();
}

TEST(ScreensExitNotice, FifteenSeconds)
{
    TARN_SCREENS_ONLY();
    ShowExitNotice(15, QString());
    ExitNotice()->tmrExit->stop();
    testing_support::SaveScreen(ExitNotice(), "exitnotice.png");
    CloseExitNotice();
}

}  // namespace
