#pragma once
// The position store's quote callback, which queues each quote reply for the deal worker, and
// the deal worker, the thread that applies pushed deals, notices and queued quotes.

#include "orders/services/entrust/kwwritelog.h"
#include "orders/services/store/unitstockdatastore.h"
#include "quotes/hqinterface.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace orders {

class TStockHqCallBack final : public IHqCallBack {
public:
    explicit TStockHqCallBack(TUnitStockStoreManager* store) : store_(store) { }
    std::int32_t QueryInterface(const void*, void** object) override;
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override { return --refs_; }  // owned by the store
    void OnHqData(std::int32_t, std::int32_t, void* reply, std::int32_t length) override;
    void OnHqNotify(std::int32_t) override { }
    void OnHqConnect() override { }
    void OnHqDisconnect() override { }

private:
    TUnitStockStoreManager* store_;
    std::atomic<std::uint32_t> refs_{1};
};

class TDataDealThread {
public:
    explicit TDataDealThread(TUnitStockStoreManager* store);
    ~TDataDealThread() { StopAndJoin(); }

    void Resume();
    void Stop();
    void StopAndJoin();
    size_t PendingPushCount();
    size_t PendingNotifyCount();
    void Log(const QString& text, const QString& function, int level) { log_.WriteLog(text, function, level); }
    // Whether a line of that level is kept at all (the texts are built only then).
    bool Logs(int level) const { return level <= log_.Level(); }

private:
    bool Wait(int ms);
    void Execute();

    TUnitStockStoreManager* store_;
    TKwWriteLog log_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace orders
