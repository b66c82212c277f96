#pragma once

#include "framework/ui/forms/windowmessages.h"
// TExecuteManager: slow work of plug-ins on worker threads, at most 25 at a time. A call
// while all 25 run waits (the window keeps painting) and then refuses, listing them; a
// worker's failure reaches the main window as message 1147. Each worker rides on the
// middleware context of the thread that started it (the login's), so its service calls work.
// Built apart from the rest of the program, with the ExecuteInThread and KillThread exports,
// so that tests of plug-ins run the program's own background execution.

#include <QEvent>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include "platform/atmi/atmi.h"

#include <functional>
#include <memory>
#include <vector>

// The text of a worker's failure, posted to the main window.
class TThreadErrorEvent : public QEvent {
public:
    explicit TThreadErrorEvent(QString text) : QEvent(Type()), Text(std::move(text)) { }
    static QEvent::Type Type() { return WindowMessageType(WM_KW_THREADERROR); }
    QString Text;
};

using TExecuteProc = void (*)(void* data, const char16_t* param);

class TExecuteThread : public QThread {
    Q_OBJECT
public:
    TExecuteThread(int id, TExecuteProc proc, void* data, QString param, std::shared_ptr<QSemaphore> semaphore,
                   QObject* errorTarget, std::function<bool(const QString&)> debugLog, TPCONTEXT_T link);
    int Id() const { return id_; }
    const QString& Param() const { return param_; }

protected:
    void run() override;

private:
    int id_;
    TExecuteProc proc_;
    void* data_;
    QString param_;
    std::shared_ptr<QSemaphore> slots_;
    QObject* errorTarget_;
    std::function<bool(const QString&)> debugLog_;
    TPCONTEXT_T link_;
};

class TExecuteManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxThreads = 25;
    explicit TExecuteManager(QObject* mainWindow);
    ~TExecuteManager() override;

    // The worker's identifier; raises the busy text when no slot frees within WaitMs.
    int Execute(const QString& Param, TExecuteProc Proc, void* Data);
    // Asks the worker to stop (QThread::isInterruptionRequested) and waits up to KillWaitMs
    // for it: true only when it ended. Its slot frees when it ends.
    bool Kill(int ThreadId);
    int RunningCount() const { return int(workers_.size()); }
    int WaitMs = 5000;
    int KillWaitMs = 1000;
    // Asked with a worker's failure first: true when it took it (debug mode: the main window
    // writes it to its shell log) and nothing is shown.
    std::function<bool(const QString&)> DebugLog;

private:
    void Ended(TExecuteThread* worker);
    std::shared_ptr<QSemaphore> slots_ = std::make_shared<QSemaphore>(kMaxThreads);
    std::vector<TExecuteThread*> workers_;
    QObject* mainWindow_;
    int nextId_ = 1;
};

// The manager behind ExecuteInThread and KillThread; null outside a started main window.
TExecuteManager* ExecuteManager();
void SetExecuteManager(TExecuteManager* manager);
