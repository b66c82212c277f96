/*
 * Keeps one transfer builder for the whole process behind a mutex, and writes log lines that pass
 * the configured level. The setter replaces the builder under the lock; a call copies it under the
 * same lock and runs the copy, or returns -1 with a message when none is set.
 */
#include "orders/posttrade/cashtransfer.h"

#include "framework/data/common/progdir.h"
#include "orders/posttrade/hostlog.h"

#include <mutex>

namespace orders {

namespace {

std::mutex& BuilderLock()
{
    static std::mutex lock;
    return lock;
}

TDirectCashTransferBuilder& CurrentBuilder()
{
    static TDirectCashTransferBuilder builder;
    return builder;
}

}  // namespace

void WriteLogAtLevel(int Level, const QString& Text)
{
    // The program path once per process; the level read at each call.
    static const QString program = ExecutableFilePath();
    const QString folder = ProgramDir();
    if (ReadLogLevel(LogSettingsFileFor(program, folder)) >= Level)
        AppendLogLine(LogFileNameFor(program, folder), Text);
}

int BuildDirectCashTransfer(const TCashTransferCallbacks& Callbacks, const QString& Key, const QString& BusinClass,
                            QStringList& Messages, const QString& Extra, int Flag)
{
    TDirectCashTransferBuilder builder;
    {
        // The lock covers only the copy. The mutex is not recursive, so a builder that itself set
        // a new one would deadlock if it ran under the lock.
        std::lock_guard<std::mutex> g(BuilderLock());
        builder = CurrentBuilder();
    }
    if (!builder) {
        Messages << QStringLiteral("资金划拨功能未提供");
        return -1;
    }
    return builder(Callbacks, Key, BusinClass, Messages, Extra, Flag);
}

void SetDirectCashTransferBuilder(TDirectCashTransferBuilder Builder)
{
    std::lock_guard<std::mutex> g(BuilderLock());
    CurrentBuilder() = std::move(Builder);
}

}  // namespace orders
