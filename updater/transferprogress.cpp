/*
 * Keeps byte counts over a series of files and turns them into speed, received and percent texts.
 * Start sets the baseline for the speed, then each file goes through Begin, Work and End, which
 * adds its size to Completed. No clock is read here: the caller passes ticks in milliseconds, and
 * Work and End measure from the same last sample.
 */
#include "updater/transferprogress.h"

#include "framework/data/common/syspublic.h"

#include <QtGlobal>

namespace updater {

namespace {

constexpr double kMb = 1048576.0;

}  // namespace

void TTransferProgress::Start(qint64 Tick)
{
    Completed = Current = LastSampleBytes = 0;
    LastSampleTick = Tick;
}

void TTransferProgress::Begin(qint64 AnnouncedBytes)
{
    Announced = double(AnnouncedBytes);
    Current = 0;
}

void TTransferProgress::Work(qint64 Count, qint64 Tick)
{
    Current = double(Count);
    if (Tick - LastSampleTick >= kSampleMs)
        Sample(Received(), Tick);
}

void TTransferProgress::End(qint64 Tick)
{
    Completed += Announced > 0 ? Announced : Current;
    Current = 0;
    Sample(Completed, Tick);
}

void TTransferProgress::Finish()
{
    Completed = TotalMb * kMb;
    Current = 0;
}

void TTransferProgress::Sample(double Bytes, qint64 Tick)
{
    const qint64 elapsed = Tick - LastSampleTick;
    // Two samples on one tick keep the old text and avoid dividing by zero.
    if (elapsed > 0) {
        double kb = (Bytes - LastSampleBytes) * 1000.0 / (double(elapsed) * 1024.0);
        if (kb < 0)
            kb = 0;
        // 524288 bytes in 500 ms give exactly 1024, which still shows as 1024.00Kb/s.
        SpeedText = kb > 1024 ? QString::number(kb / 1024, 'f', 2) + QStringLiteral("MB/s")
                              : QString::number(kb, 'f', 2) + QStringLiteral("Kb/s");
    }
    LastSampleTick = Tick;
    LastSampleBytes = Bytes;
}

QString TTransferProgress::ReceivedText() const
{
    const double shown = qMin(Received() / kMb, TotalMb);
    return QString::number(shown, 'f', 2) + QStringLiteral("MB/") + QString::number(TotalMb, 'f', 2) + QStringLiteral("MB");
}

double TTransferProgress::Ratio() const
{
    return SafeDivide(Received() / kMb, TotalMb, 0);
}

QString TTransferProgress::PercentText() const
{
    return FormatFloatMask(qMin(Ratio() * 100, 100.0), u"#,##0") + u'%';
}

}  // namespace updater
