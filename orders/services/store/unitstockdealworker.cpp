// The quote callback and the deal worker of the position store.

#include "orders/services/store/unitstockdealworker.h"

#include "framework/data/common/progdir.h"
#include "quotes/hqpacket.h"

#include <QMetaObject>

#include <chrono>

namespace orders {

// Passes quote replies to the position store and runs the thread that works them off. OnHqData
// queues a reply in the store, and Execute repeatedly lets the store treat pushed deals and apply
// quotes, then queues a call on the main thread when changes wait to be announced. Resume starts
// that thread; Stop raises stop_ under mutex_, which both the loop and Wait read.
std::int32_t TStockHqCallBack::QueryInterface(const void*, void** object)
{
    if (object)
        *object = this;
    return 0;
}

void TStockHqCallBack::OnHqData(std::int32_t, std::int32_t, void* reply, std::int32_t length)
{
    // A reply without length is not queued, so its buffer is freed here.
    if (reply && length > 0)
        store_->QueueQuoteReply(reply, length);
    else if (reply)
        HqFreeBuffer(reply);
}

TDataDealThread::TDataDealThread(TUnitStockStoreManager* store)
    : store_(store), log_(QStringLiteral("TEntrustSubDealThread"), ProgramFile(QStringLiteral("Log\\entrust")),
                          QStringLiteral("config\\KwDebugInfo.ini"), QStringLiteral("WriteLog"), QStringLiteral("LogLevel"))
{
}

void TDataDealThread::Resume()
{
    thread_ = std::thread([this] { Execute(); });
}

void TDataDealThread::Stop()
{
    std::lock_guard g(mutex_);
    stop_ = true;
    wake_.notify_all();
}

void TDataDealThread::StopAndJoin()
{
    // Stop has released mutex_ again before the join; joining with it held would block the worker
    // in Wait for good. A thread that was never started or is already joined is not joinable, so a
    // second call is harmless.
    Stop();
    if (thread_.joinable())
        thread_.join();
}

size_t TDataDealThread::PendingPushCount()
{
    std::lock_guard g(store_->pushLock_);
    return store_->dealQueue_.size() + store_->noticeQueue_.size();
}

size_t TDataDealThread::PendingNotifyCount()
{
    std::lock_guard g(store_->queueMutex_);
    return store_->changedQueue_.size() + store_->reloadQueue_.size();
}

bool TDataDealThread::Wait(int ms)
{
    std::unique_lock l(mutex_);
    // wait_for returns the predicate's value: true here means the full pause passed, false that
    // stop_ was set, even before the wait began.
    return !wake_.wait_for(l, std::chrono::milliseconds(ms), [this] { return stop_; });
}

void TDataDealThread::Execute()
{
    if (!Wait(500))
        return;
    for (;;) {
        {
            std::lock_guard g(mutex_);
            if (stop_)
                return;
        }
        // A std::exception ends only this round: a failure in TreatSubEntrust skips ApplyQuotes
        // until the next round, 100 ms later.
        try {
            store_->TreatSubEntrust();
            store_->ApplyQuotes();
        } catch (const std::exception& e) {
            Log(QStringLiteral("执行出错：") + QString::fromUtf8(e.what()), QStringLiteral("Execute"), 0);
        }
        bool notify = PendingNotifyCount() > 0;
        if (!notify) {
            std::lock_guard g(store_->quoteChangeLock_);
            notify = !store_->quoteChanged_.empty();
        }
        // The timer lives on the main thread; the call is queued there, never waited for,
        // so a store being destroyed on the main thread cannot deadlock with this thread.
        if (notify && !store_->destroying_)
            QMetaObject::invokeMethod(
                store_, [s = store_] { s->StartNotifyTimer(); }, Qt::QueuedConnection);
        if (!Wait(100))
            return;
    }
}

}  // namespace orders
