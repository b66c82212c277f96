/*
 * Collects the settings, running figures and log output of the gate calls in process-wide state.
 * Settings load once, on first use; each call then reports its start, bytes sent, time and bytes
 * received through separate functions. One mutex guards the figures and another the log file, so
 * writing the log does not hold up the counting.
 */
#include "framework/data/middleware/querygatemonitor.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/ovsdbutils.h"
#include "framework/data/common/progdir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <mutex>

namespace {

TQueryGateSettings g_settings;
std::once_flag g_settingsOnce;
std::mutex g_statsLock;
TQueryGateStatistics g_stats;
std::mutex g_logLock;

void ReadSettings()
{
    const IniFile ini(ProgramFile(QStringLiteral("trade.ini")));
    g_settings.WriteSQL = ini.readBool(QStringLiteral("QueryGate"), QStringLiteral("WriteSQL"));
    g_settings.ShowStatus = ini.readBool(QStringLiteral("QueryGate"), QStringLiteral("ShowStatus"));
    g_settings.TuxedoUserPassword = ini.readString(QStringLiteral("QueryGate"), QStringLiteral("TuxedoUserPassword"));
}

}  // namespace

TQueryGateSettings& QueryGateSettings()
{
    std::call_once(g_settingsOnce, ReadSettings);
    return g_settings;
}

void ReloadQueryGateSettings()
{
    // Uses up the once flag with an empty action. Otherwise a later first call of
    // QueryGateSettings would read the file again and overwrite flags changed through the
    // reference.
    std::call_once(g_settingsOnce, [] {});
    ReadSettings();
}

TQueryGateStatistics QueryGateStatistics()
{
    std::lock_guard<std::mutex> g(g_statsLock);
    return g_stats;
}

qint64 QueryGateCallStarted()
{
    std::lock_guard<std::mutex> g(g_statsLock);
    // Increments first, so the first call is number 1.
    return ++g_stats.Calls;
}

void QueryGateRequestSent(qint64 bytes)
{
    std::lock_guard<std::mutex> g(g_statsLock);
    g_stats.LastBytesSent = bytes;
    // Bytes become units of 1024 * 1024: 524288 bytes add 0.5.
    g_stats.TotalMBSent += double(bytes) / 1048576.0;
}

void QueryGateTimeTaken(double seconds)
{
    std::lock_guard<std::mutex> g(g_statsLock);
    g_stats.LastSeconds = seconds;
    g_stats.TotalSeconds += seconds;
}

void QueryGateReplyReceived(qint64 bytes)
{
    std::lock_guard<std::mutex> g(g_statsLock);
    g_stats.LastBytesReceived = bytes;
    g_stats.TotalMBReceived += double(bytes) / 1048576.0;
}

QString QueryGateStatusText(const TQueryGateStatistics& s)
{
    // Up to 15 significant digits without trailing zeros. Three calls with totals 1.5, 0.5 and 2,
    // then last values 0.25, 100 and 2048, give "3|1.5|0.5|2|0.25|100|2048|".
    auto f = [](double v) { return QString::number(v, 'g', 15); };
    return QString::number(s.Calls) + QLatin1Char('|') + f(s.TotalSeconds) + QLatin1Char('|') + f(s.TotalMBSent) +
           QLatin1Char('|') + f(s.TotalMBReceived) + QLatin1Char('|') + f(s.LastSeconds) + QLatin1Char('|') +
           QString::number(s.LastBytesSent) + QLatin1Char('|') + QString::number(s.LastBytesReceived) + QLatin1Char('|');
}

void PublishQueryGateStatus()
{
    if (QueryGateSettings().ShowStatus)
        qputenv("K52_TRADE_QUERYGATE", QueryGateStatusText(QueryGateStatistics()).toLatin1());
}

void AppendQueryGateLog(const QString& entry)
{
    // Declared before the file, so the file is closed and flushed before the lock is released.
    std::lock_guard<std::mutex> g(g_logLock);
    QFile f(QDir(ProgramDir()).filePath(QStringLiteral("querygate.log")));
    // If the file cannot be opened, the entry is dropped and the caller is not told.
    if (f.open(QIODevice::Append | QIODevice::WriteOnly))
        f.write(GbkEncode(entry));
}

void WriteQueryGateLog(const QString& message)
{
    // Masking happens here, because AppendQueryGateLog writes its text as given.
    AppendQueryGateLog(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                       QStringLiteral("\r\n") + MaskPasswords(message) + QStringLiteral("\r\n\r\n"));
}
