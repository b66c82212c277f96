/*
 * Runs plug-in procedures on worker threads and hands their failures back to the main window.
 * Execute takes a slot from a shared semaphore, starts a worker and lists it; the worker's run
 * gives the slot back, and the queued Ended then unlists and deletes it. The list is handled
 * without a lock, by the manager's own methods, while workers touch only the semaphore, the log
 * callback and the event queue. The two exports reach the manager through the registered pointer.
 */
#include "client/executemanager.h"

#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/tuxedo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>

#include <exception>
#include <stdexcept>

namespace {
TExecuteManager* g_manager = nullptr;
}

TExecuteManager* ExecuteManager()
{
    return g_manager;
}
void SetExecuteManager(TExecuteManager* manager)
{
    g_manager = manager;
}

TExecuteThread::TExecuteThread(int id, TExecuteProc proc, void* data, QString param, std::shared_ptr<QSemaphore> semaphore,
                               QObject* errorTarget, std::function<bool(const QString&)> debugLog, TPCONTEXT_T link)
    : id_(id), proc_(proc), data_(data), param_(std::move(param)), slots_(std::move(semaphore)), errorTarget_(errorTarget),
      debugLog_(std::move(debugLog)), link_(link)
{
}

void TExecuteThread::run()
{
    // Declared before the first return, so the slot taken in Execute comes back on every way out,
    // a null procedure included. It frees before Ended runs, so the list may briefly hold more
    // workers than there are slots.
    struct Release {
        QSemaphore& s;
        ~Release() { s.release(); }
    } release{*slots_};
    if (!proc_)
        return;
    // Without a context a multi-context join answers TPEPROTO to every call of the procedure.
    if (link_ != TPNULLCONTEXT)
        AdoptTuxedoContext(link_);
    QString failure;
    try {
        proc_(data_, reinterpret_cast<const char16_t*>(param_.utf16()));
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("未知异常");
    }
    if (failure.isNull())
        return;
    // The address is padded to ten hex digits: 0x4A1C shows as 0000004A1C. The log callback below
    // is called on this worker thread, not the window's.
    const QString text = QStringLiteral("框架在线程中执行函数[") +
                         QStringLiteral("%1").arg(quintptr(proc_), 10, 16, QLatin1Char('0')).toUpper() +
                         QStringLiteral("][Param=") + param_ + QStringLiteral("]出错: ") + failure;
    // Re-raising here would end the whole process: the debug mode keeps it in the log.
    if (debugLog_ && debugLog_(text))
        return;
    if (errorTarget_)
        QCoreApplication::postEvent(errorTarget_, new TThreadErrorEvent(text));
}

TExecuteManager::TExecuteManager(QObject* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) { }

TExecuteManager::~TExecuteManager()
{
    if (g_manager == this)
        g_manager = nullptr;
    // A running QThread must not be destroyed, so live workers are cut loose instead of deleted.
    // Their shared hold on the semaphore keeps it alive for the release at their end.
    for (TExecuteThread* w : workers_) {
        w->requestInterruption();
        disconnect(w, nullptr, this, nullptr);
        // Its procedure is not cut short; the thread object goes when it ends.
        connect(w, &QThread::finished, w, &QObject::deleteLater);
        w->setParent(nullptr);
    }
    workers_.clear();
}

int TExecuteManager::Execute(const QString& Param, TExecuteProc Proc, void* Data)
{
    QDeadlineTimer deadline(WaitMs);
    bool got = slots_->tryAcquire(1);
    while (!got && !deadline.hasExpired()) {
        // Keeps painting while a worker ends.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        got = slots_->tryAcquire(1, 20);
    }
    if (!got) {
        QString list;
        // Each name goes in front, so workers A then B read "B:A:".
        for (const TExecuteThread* w : workers_)
            list = w->Param() + QLatin1Char(':') + list;
        throw KwError(QStringLiteral("正在处理线程过多，目前仅支持25个线程同步处理,处理的线程有：") + list);
    }
    // The context is read here because it belongs to the calling thread; the worker could not look
    // it up itself.
    auto* worker = new TExecuteThread(nextId_++, Proc, Data, Param, slots_, mainWindow_, DebugLog, CurrentTuxedoContext());
    workers_.push_back(worker);
    // Queued, so Ended deletes the worker from the manager's thread, and connected before start so
    // that a quick end is not missed.
    connect(
        worker, &QThread::finished, this, [this, worker] { Ended(worker); }, Qt::QueuedConnection);
    worker->start();
    return worker->Id();
}

void TExecuteManager::Ended(TExecuteThread* worker)
{
    const auto it = std::find(workers_.begin(), workers_.end(), worker);
    if (it == workers_.end())
        return;
    workers_.erase(it);
    // The finished signal comes shortly before the thread has really stopped; deleting it without
    // this wait could abort the program.
    worker->wait();
    delete worker;
}

bool TExecuteManager::Kill(int ThreadId)
{
    if (ThreadId < 0)
        return false;
    for (TExecuteThread* w : workers_)
        if (w->Id() == ThreadId) {
            // Only a request: a procedure that ignores it runs on, and the wait gives false after
            // KillWaitMs. The worker stays listed until Ended collects it.
            w->requestInterruption();
            return w->wait(QDeadlineTimer(KillWaitMs));
        }
    return false;
}

// ---- the exports -----------------------------------------------------------------------

TARN_EXPORT bool KillThread(int threadId)
{
    TExecuteManager* m = ExecuteManager();
    return m && m->Kill(threadId);
}

// The worker's identifier (from 1). Our error type stays inside the program: it leaves as the
// standard one.
TARN_EXPORT int ExecuteInThread(void (*proc)(void* data, const char16_t* name), void* data, const char16_t* name)
{
    try {
        TExecuteManager* m = ExecuteManager();
        if (!m)
            throw KwError(QStringLiteral("后台执行管理器未创建"));
        return m->Execute(FromExportText(name), proc, data);
    } catch (const KwError& e) {
        throw std::runtime_error(e.message().toUtf8().toStdString());
    }
}
