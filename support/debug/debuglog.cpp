// log4cxx first: its LogLog::emit must be seen before Qt defines the keyword.
#include <log4cxx/file.h>
#include <log4cxx/helpers/fileinputstream.h>
#include <log4cxx/helpers/loglog.h>
#include <log4cxx/helpers/pool.h>
#include <log4cxx/helpers/properties.h>
#include <log4cxx/logger.h>
#include <log4cxx/logmanager.h>
#include <log4cxx/propertyconfigurator.h>
#include <log4cxx/spi/loggingevent.h>

#include "support/debug/debuglog.h"

#include "framework/data/common/progdir.h"

#include "framework/data/common/gbktext.h"

#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// One queued line. The text is kept beside the event because the filter looks at tag and message
// only, while the event's message also has the thread prefix.
struct TDebugLog::Record {
    QString text;
    std::string loggerName;
    // Built on the calling thread, so it carries the time of the call.
    log4cxx::spi::LoggingEventPtr event;
    log4cxx::LevelPtr level;
};

TDebugLog::TDebugLog()
{
    // Until Configure sets another level, the root logger lets every level through; with no
    // appender attached, still nothing is written.
    log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getAll());
    // Below normal priority: the log never competes with the desk's own work.
    queue_.Start(
        [this](std::unique_ptr<Record>& record) { handle(record); },
        {.started = [] { ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), 5); }, .idle = {}, .stopped = {}});
}

TDebugLog::~TDebugLog()
{
    // The handler captures this and uses lock_ and filters_, so the worker must have ended before
    // the members go.
    queue_.Stop();
}

// ALL ranks below TRACE, so a number outside 0 to 5 passes only a logger whose own level is ALL: 7
// is dropped at DEBUG.
log4cxx::LevelPtr TDebugLog::LevelOf(int level)
{
    switch (level) {
    case 0:
        return log4cxx::Level::getFatal();
    case 1:
        return log4cxx::Level::getError();
    case 2:
        return log4cxx::Level::getWarn();
    case 3:
        return log4cxx::Level::getInfo();
    case 4:
        return log4cxx::Level::getDebug();
    case 5:
        return log4cxx::Level::getTrace();
    default:
        return log4cxx::Level::getAll();
    }
}

// Items of several ".filter" keys merge in order of first appearance. Trimming the line also
// removes a trailing carriage return; spaces around a ";" stay part of the item.
QStringList TDebugLog::FiltersOf(const QString& propertiesText)
{
    QStringList items;
    for (QString line : propertiesText.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('!')))
            continue;
        // The first "=" ends the key, so a later one belongs to the items; a line without "=" or
        // with nothing before it is skipped.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || !line.left(eq).trimmed().endsWith(QLatin1String(".filter")))
            continue;
        for (const QString& item : line.mid(eq + 1).trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!items.contains(item))
                items << item;
    }
    return items;
}

// TARN_PROGRAM_DIR is set before doConfigure because log4cxx resolves ${name} references while
// configuring; a value already present is kept. A file without a ".filter" key leaves the list
// empty, which lets every line through.
void TDebugLog::Configure(const QString& propertiesFile)
{
    if (!QFileInfo::exists(propertiesFile))
        return;
    // The shipped file names its log folder after the program folder.
    if (qEnvironmentVariableIsEmpty("TARN_PROGRAM_DIR"))
        qputenv("TARN_PROGRAM_DIR", QFile::encodeName(ProgramDir()));
    const std::string name = propertiesFile.toStdString();
    log4cxx::helpers::Properties properties;
    QByteArray bytes;
    // Both reads come before anything is applied, so a failure in either keeps the earlier
    // appenders, levels and filters.
    try {
        log4cxx::helpers::InputStreamPtr in = std::make_shared<log4cxx::helpers::FileInputStream>(log4cxx::File(name));
        properties.load(in);
        QFile file(propertiesFile);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        bytes = file.readAll();
    } catch (const std::exception& e) {
        log4cxx::helpers::LogLog::error("Could not read configuration file [" + name + "] " + e.what());
        log4cxx::helpers::LogLog::error("Ignoring configuration file [" + name + "]");
        return;
    }
    log4cxx::PropertyConfigurator().doConfigure(properties, log4cxx::LogManager::getLoggerRepository());
    // Our own key, read from the text so that Chinese items keep their characters.
    const QStringList filters = FiltersOf(DecodeConfigText(bytes));
    std::lock_guard guard(lock_);
    filters_ = filters;
}

QStringList TDebugLog::filters() const
{
    std::lock_guard guard(lock_);
    return filters_;
}

// The thread id is taken here because on the worker it would be the worker's own. From thread
// 4711, tag "t" and message "seven" give the text "t: seven" and the event message "[4711] t:
// seven".
void TDebugLog::DebugInfo(const QString& tag, const QString& message, int level, const QString& loggerName)
{
    auto record = std::make_unique<Record>();
    record->text = tag + QStringLiteral(": ") + message;
    record->loggerName = loggerName.toStdString();
    record->level = LevelOf(level);
    const long thread = ::syscall(SYS_gettid);
    record->event = std::make_shared<log4cxx::spi::LoggingEvent>(
        record->loggerName, record->level, "[" + std::to_string(thread) + "] " + record->text.toStdString(),
        log4cxx::spi::LocationInfo::getLocationUnavailable());
    queue_.Push(std::move(record));
}

void TDebugLog::Flush()
{
    queue_.Flush();
}

// Runs on the worker. callAppenders does not compare levels itself, so without the isEnabledFor
// check lines below the logger's level would be written.
void TDebugLog::write(const Record& record)
{
    try {
        log4cxx::LoggerPtr logger = record.loggerName.empty() ? log4cxx::Logger::getRootLogger()
                                                              : log4cxx::Logger::getLogger(record.loggerName);
        if (!logger->isEnabledFor(record.level))
            return;
        log4cxx::helpers::Pool pool;
        logger->callAppenders(record.event, pool);
    } catch (...) {
        // A failing appender must never take the process down with it.
    }
}

// An empty list passes everything; otherwise one item found anywhere in the text is enough,
// case-sensitively. The lock is released before writing, so slow file output does not hold up
// Configure or filters().
void TDebugLog::handle(std::unique_ptr<Record>& record)
{
    bool pass = false;
    {
        std::lock_guard guard(lock_);
        pass = filters_.isEmpty();
        for (const QString& item : filters_)
            if (!pass && record->text.contains(item))
                pass = true;
    }
    if (pass)
        write(*record);
    record.reset();
}
