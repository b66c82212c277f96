#pragma once
// The trend window's holder of an optional worker thread. Stopping is cooperative: the
// thread is asked to end and waited for; a thread that does not end in time is an error,
// never killed.

#include <QThread>

#include <memory>

class THqThread {
public:
    THqThread() = default;
    // Stops a running thread; errors are logged ("销毁行情线程类出错"), never thrown.
    ~THqThread();
    THqThread(const THqThread&) = delete;
    THqThread& operator=(const THqThread&) = delete;

    // Takes a thread over (stopping the one held before).
    void Hold(std::unique_ptr<QThread> thread);
    // Asks the held thread to end and waits up to the wait; result 0. A thread still
    // running after it raises EHqException "强制终止线程出错!" and stays held.
    int StopThread();
    // True when no thread is held, else whether the held one has ended.
    bool IsStopped() const;
    void SetStopWaitMs(int ms) { stopWaitMs_ = ms; }

private:
    bool flag_ = false;
    std::unique_ptr<QThread> thread_;
    int stopWaitMs_ = 3000;
};
