/*
 * Holds at most one worker thread and ends it cooperatively before it is replaced or its holder
 * goes away.
 */
#include "quotes/hqthread.h"

#include "framework/data/common/debuginterface.h"
#include "quotes/hqstruct.h"

THqThread::~THqThread()
{
    try {
        if (!IsStopped())
            StopThread();
    } catch (const std::exception&) {
        DebugInfo(QStringLiteral("HqThread"), QStringLiteral("销毁行情线程类出错"), 3);
        // A thread that would not end keeps running detached from its holder rather than
        // being destroyed while it runs.
        (void)thread_.release();
    }
}

void THqThread::Hold(std::unique_ptr<QThread> thread)
{
    if (!IsStopped())
        StopThread();
    // Reached only once the old thread has ended, as Qt aborts when a running QThread is
    // destroyed; if StopThread raises, the old one stays held.
    thread_ = std::move(thread);
    flag_ = false;
}

int THqThread::StopThread()
{
    if (!thread_ || thread_->isFinished() || !thread_->isRunning()) {
        thread_.reset();
        return 0;
    }
    flag_ = true;
    thread_->requestInterruption();
    // quit ends only an event loop; a run() that loops by itself must poll
    // isInterruptionRequested.
    thread_->quit();
    if (!thread_->wait(QDeadlineTimer(stopWaitMs_)))
        throw EHqException(QStringLiteral("强制终止线程出错!"));
    thread_.reset();
    return 0;
}

bool THqThread::IsStopped() const
{
    return !thread_ || thread_->isFinished() || !thread_->isRunning();
}
