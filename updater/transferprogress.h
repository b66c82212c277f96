#pragma once
// The figures of a running update download, as the window's grid shows them: bytes received
// against the total the server announced, the speed sampled every 500 ms, the bar's ratio.

#include <QString>

namespace updater {

class TTransferProgress {
public:
    static constexpr int kSampleMs = 500;

    double TotalMb = 0;    // announced by the HEAD requests
    double Completed = 0;  // bytes of the files done
    double Announced = 0;  // bytes the file in transfer announced
    double Current = 0;    // bytes of that file so far
    double LastSampleBytes = 0;
    qint64 LastSampleTick = 0;
    QString SpeedText;  // empty until the first sample

    void Start(qint64 Tick);
    void Begin(qint64 AnnouncedBytes);
    // The running count of the file in transfer; samples the speed when 500 ms passed.
    void Work(qint64 Count, qint64 Tick);
    // The file is complete: its announced size (what came, when none was announced) counts.
    void End(qint64 Tick);
    // Every byte of the update counts as received.
    void Finish();

    double Received() const { return Completed + Current; }
    // "1.25MB/3.00MB", the received part never above the total.
    QString ReceivedText() const;
    // Received part of the total, 0 when the total is 0 or unknown.
    double Ratio() const;
    // "#,##0%" of the ratio, at most "100%".
    QString PercentText() const;

private:
    void Sample(double Received, qint64 Tick);
};

}  // namespace updater
