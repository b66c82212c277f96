/*
 * Keeps disk writing off the calling threads: WriteLog filters by level and queues, and the writer
 * thread takes lines from the front and appends them to a file. lock_ guards queue_ and stopping_;
 * the level, folder and file key are set before the thread starts and are read without it. The
 * writer looks for new lines about every 100 ms, and the destructor gives it time to empty the
 * queue before stopping it.
 */
#include "orders/services/entrust/kwwritelog.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublicdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>

namespace orders {

TKwWriteLog::TKwWriteLog(const QString& FileKey, const QString& LogFolder, const QString& SettingsFile,
                         const QString& Section, const QString& Key, Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
    const IniFile settings(ProgramFile(SettingsFile.isEmpty() ? QStringLiteral("config\\KwDebugInfo.ini") : SettingsFile));
    // A section without a key, or the reverse, falls back to the default entry. With no entry the
    // level is 0, so a line of level 0 passes and one of level 1 is dropped.
    if (!Section.isEmpty() && !Key.isEmpty())
        level_ = settings.readInteger(Section, Key, 0);
    else
        level_ = settings.readInteger(QStringLiteral("WriteLog"), QStringLiteral("LogLevel"), 0);

    const QString folder = NormalizeWindowsPath(LogFolder.trimmed());
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        folder_ = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    else
        folder_ = ProgramFile(QStringLiteral("Log")) + QLatin1Char('/');
    // A missing log folder would lose every line unseen.
    QDir().mkpath(folder_);

    fileKey_ = FileKey.trimmed().isEmpty() ? QStringLiteral("ClientLog") : FileKey.trimmed();
    // Started last, since Run uses the clock, folder and file key set above.
    writer_ = std::thread([this] { Run(); });
}

TKwWriteLog::~TKwWriteLog()
{
    {
        std::unique_lock<std::mutex> g(lock_);
        // Lines queued before the owner goes are written, unless the disk hangs.
        wake_.notify_all();
        wake_.wait_for(g, std::chrono::milliseconds(DrainTimeoutMs), [this] { return queue_.empty(); });
        // Set under the lock, so the writer cannot miss it between testing stopping_ and going to
        // sleep.
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    writer_.join();
}

void TKwWriteLog::WriteLog(const QString& Text, const QString& SubName, int Level)
{
    if (Level > level_)
        return;
    {
        std::lock_guard<std::mutex> g(lock_);
        queue_.push_back(TLogMessage{SubName.trimmed(), Text.trimmed(), Level});
    }
}

// Key ClientLog and sub-name a on 5 March 2026 give ClientLog_a_2026-03-05.log in the folder.
QString TKwWriteLog::FileNameFor(const QString& SubName, const QDateTime& At) const
{
    QString name = folder_ + fileKey_ + QLatin1Char('_');
    if (!SubName.isEmpty())
        name += SubName + QLatin1Char('_');
    return name + At.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log");
}

bool TKwWriteLog::WriteOne(const TLogMessage& Msg)
{
    // One reading of the clock gives both the file's date and the stamp, so a line written around
    // midnight cannot carry one day and sit in the other's file.
    const QDateTime now = clock_();
    QFile file(FileNameFor(Msg.SubName, now));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (!reportedFailure_) {
            reportedFailure_ = true;
            WriteDebugLog(QStringLiteral("客户端日志写入失败：") + file.fileName() + QStringLiteral("，") +
                          file.errorString());
        }
        return false;
    }
    const QString line = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + QLatin1Char('[') +
                         QString::number(Msg.Level) + QStringLiteral("]: ") + Msg.Text + QStringLiteral("\r\n");
    const QByteArray bytes = GbkEncode(line);  // as the other logs of the desk
    return file.write(bytes) == bytes.size();
}

void TKwWriteLog::Run()
{
    std::unique_lock<std::mutex> g(lock_);
    while (!stopping_) {
        while (!queue_.empty() && !stopping_) {
            TLogMessage msg = std::move(queue_.front());
            queue_.pop_front();
            // Unlocked while writing, so a slow disk does not hold up threads that call WriteLog.
            g.unlock();
            const bool ok = WriteOne(msg);
            g.lock();
            if (queue_.empty())
                wake_.notify_all();  // a destructor may be waiting for the drain
            if (!ok)
                break;  // the rest waits for the next pass
        }
        wake_.wait_for(g, std::chrono::milliseconds(100), [this] { return stopping_; });
    }
}

}  // namespace orders
