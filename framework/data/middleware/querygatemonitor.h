#pragma once
// What every request to the query gate shares, whichever road it takes (the query dataset,
// the data layer): the "[QueryGate]" settings of trade.ini beside the program, the call
// figures, "querygate.log" and the K52_TRADE_QUERYGATE status. One set per deliverable.

#include <QString>

// trade.ini, section "QueryGate", read once on first use (ReloadQueryGateSettings reads it
// again). Tests may switch the flags through the reference.
struct TQueryGateSettings {
    bool WriteSQL = false;
    bool ShowStatus = false;
    QString TuxedoUserPassword;  // kept in memory only
};
TQueryGateSettings& QueryGateSettings();
void ReloadQueryGateSettings();

// Process-wide figures of the gate calls.
struct TQueryGateStatistics {
    qint64 Calls = 0;
    double TotalSeconds = 0, TotalMBSent = 0, TotalMBReceived = 0;
    double LastSeconds = 0;
    qint64 LastBytesSent = 0, LastBytesReceived = 0;
};
// A copy taken under the figures' lock.
TQueryGateStatistics QueryGateStatistics();
// One call: counted when it starts (answers its number), then its request, time and reply.
qint64 QueryGateCallStarted();
void QueryGateRequestSent(qint64 bytes);
void QueryGateTimeTaken(double seconds);
void QueryGateReplyReceived(qint64 bytes);
// The K52_TRADE_QUERYGATE text of the figures, and publishing it when ShowStatus is on.
QString QueryGateStatusText(const TQueryGateStatistics& s);
void PublishQueryGateStatus();

// Appends one entry, passwords masked by the caller's format, to querygate.log in the
// program folder; entries of all threads go in whole.
void AppendQueryGateLog(const QString& entry);
// The data layer's entry: time stamp, CR LF, the masked message, a blank line.
void WriteQueryGateLog(const QString& message);
