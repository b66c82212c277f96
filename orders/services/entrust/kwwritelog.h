#pragma once
// The business libraries' own file logger: lines are queued by any thread and appended to
// daily files by one writer thread. Whether a line is kept at all is decided by a level read
// once from config/KwDebugInfo.ini ([WriteLog] LogLevel).

#include <QDateTime>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace orders {

struct TLogMessage {
    QString SubName;
    QString Text;
    int Level = 0;
};

class TKwWriteLog {
public:
    using Clock = std::function<QDateTime()>;

    // Any text may be empty: key "ClientLog", folder "Log/" beside the program, settings
    // config/KwDebugInfo.ini under [WriteLog] LogLevel.
    TKwWriteLog(const QString& FileKey = QString(), const QString& LogFolder = QString(),
                const QString& SettingsFile = QString(), const QString& Section = QString(), const QString& Key = QString(),
                Clock clock = Clock());
    // Writes what is still queued (waiting at most DrainTimeoutMs), then stops the writer.
    ~TKwWriteLog();
    TKwWriteLog(const TKwWriteLog&) = delete;
    TKwWriteLog& operator=(const TKwWriteLog&) = delete;

    // Queues one line and returns at once; callable from any thread.
    void WriteLog(const QString& Text, const QString& SubName = QString(), int Level = 0);

    const QString& FileKey() const { return fileKey_; }
    const QString& LogFolder() const { return folder_; }  // ends with "/"
    int Level() const { return level_; }
    // The file a line of this sub-name written at that moment goes to.
    QString FileNameFor(const QString& SubName, const QDateTime& At) const;

    static constexpr int DrainTimeoutMs = 2000;

private:
    void Run();
    bool WriteOne(const TLogMessage& Msg);

    QString fileKey_;
    QString folder_;
    int level_ = 0;
    Clock clock_;

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<TLogMessage> queue_;
    bool stopping_ = false;
    bool reportedFailure_ = false;
    std::thread writer_;
};

}  // namespace orders
