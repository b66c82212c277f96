#include "updater/transferprogress.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

constexpr qint64 kMb = 1048576;

TEST(TransferProgress, CellsFollowTheClockAndNeverPassTheTotal)
{
    updater::TTransferProgress p;
    p.TotalMb = 2;
    p.Start(1000);
    p.Begin(kMb);
    p.Work(kMb / 4, 1200);  // within 500 ms: no speed yet
    EXPECT_TRUE(p.SpeedText.isEmpty());
    EXPECT_EQ(p.ReceivedText(), u("0.25MB/2.00MB"));
    EXPECT_EQ(p.PercentText(), u("13%"));
    p.Work(kMb / 2, 1500);  // 512 KB in 500 ms
    EXPECT_EQ(p.SpeedText, u("1024.00Kb/s"));
    p.Work(kMb, 1750);  // not yet a new sample
    EXPECT_EQ(p.SpeedText, u("1024.00Kb/s"));
    p.End(2000);  // 512 KB in 500 ms again, at the end
    EXPECT_EQ(p.SpeedText, u("1024.00Kb/s"));
    EXPECT_EQ(p.ReceivedText(), u("1.00MB/2.00MB"));

    p.Begin(3 * kMb);  // the server sends more than HEAD announced
    p.Work(3 * kMb, 2500);
    EXPECT_EQ(p.SpeedText, u("6.00MB/s"));
    EXPECT_EQ(p.ReceivedText(), u("2.00MB/2.00MB"));
    EXPECT_EQ(p.PercentText(), u("100%"));
    EXPECT_NEAR(p.Ratio(), 2.0, 1e-9);

    // A retried file comes back with a smaller count: never a negative speed.
    p.Begin(kMb);
    p.Work(0, 3100);
    EXPECT_EQ(p.SpeedText, u("0.00Kb/s"));
}

TEST(TransferProgress, NothingAnnounced)
{
    updater::TTransferProgress p;
    p.Start(0);
    p.Begin(0);
    p.Work(5000, 100);
    EXPECT_EQ(p.ReceivedText(), u("0.00MB/0.00MB"));
    EXPECT_EQ(p.PercentText(), u("0%"));
    EXPECT_EQ(p.Ratio(), 0.0);
    p.End(100);
    EXPECT_EQ(p.Completed, 5000.0);  // a file without a length still counts what came
    p.TotalMb = 1;
    p.Finish();
    EXPECT_EQ(p.ReceivedText(), u("1.00MB/1.00MB"));
}

}  // namespace
