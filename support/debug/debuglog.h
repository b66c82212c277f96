#pragma once
// The diagnostic log behind DebugInfo: callers hand a line over and return at once; one
// low-priority worker writes the lines, in hand-over order, through log4cxx as
// "debugcfg/log.properties" configures it.

#include <QString>
#include <QStringList>

#include <log4cxx/level.h>

#include "framework/data/common/workqueue.h"

#include <memory>
#include <mutex>

namespace log4cxx::spi {
class LoggingEvent;
}

class TDebugLog {
public:
    // Makes sure the root logger exists with level ALL and starts the worker.
    TDebugLog();
    // Writes what is still queued, then stops the worker.
    ~TDebugLog();
    TDebugLog(const TDebugLog&) = delete;
    TDebugLog& operator=(const TDebugLog&) = delete;

    // Configures log4cxx from the properties file and reads the filter list from it; a file
    // that does not exist changes nothing, one that cannot be read is reported on log4cxx's
    // own trace and ignored.
    void Configure(const QString& propertiesFile);

    // Queues tag + ": " + message at the level (0 FATAL ... 5 TRACE, anything else ALL).
    void DebugInfo(const QString& tag, const QString& message, int level, const QString& loggerName = QString());

    // Waits until everything queued so far is written.
    void Flush();

    QStringList filters() const;

    static log4cxx::LevelPtr LevelOf(int level);
    // The ".filter" items of a properties text: ";"-separated, duplicates and empty items dropped.
    static QStringList FiltersOf(const QString& propertiesText);

private:
    struct Record;
    void handle(std::unique_ptr<Record>& record);
    void write(const Record& record);

    mutable std::mutex lock_;  // guards filters_
    QStringList filters_;
    TWorkQueue<std::unique_ptr<Record>> queue_;  // last: it stops before what it uses goes
};
