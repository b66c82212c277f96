#pragma once
// The futures library's one holdings subscription: the back office's futures pushes of every
// unit the operator trades, queued by kind on the delivery threads and handed in batches, on a
// worker of its own, to the compact quote and holdings panes that keep their positions current.

#include "orders/services/store/datapushpublic.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TBizUnpacker;
class TSubscribe;

namespace orders {
class TKwWriteLog;
class TDataStorePushGate;
}  // namespace orders

namespace futures {

template <typename T>
using TPushList = std::vector<std::unique_ptr<T>>;
using TDealList = TPushList<orders::TDataPushItemRealDeal>;
using TWasteList = TPushList<orders::TDataPushItemFutureWaste>;
using TWithdrawList = TPushList<orders::TDataPushItemFutureWithdrawSuc>;
using TEntAddList = TPushList<orders::TDataPushItemFutureEntAdd>;
using TNoticeList = TPushList<orders::TDataPushItemFutureHQORCC>;

// The five kinds of a batch, each in order of arrival.
struct TSubDataLists {
    TDealList Deals;          // 1021
    TWasteList Wastes;        // 1022
    TWithdrawList Withdraws;  // 1023
    TEntAddList Adds;         // 1026
    TNoticeList Notices;      // 1027
    size_t Count() const { return Deals.size() + Wastes.size() + Withdraws.size() + Adds.size() + Notices.size(); }
    void Clear();
};

// A pane's handler of a batch, called on the worker: it copies what it keeps and reaches its
// window by a posted message.
using TSubDataEvent = std::function<void(const TDealList& Deals, const TWasteList& Wastes, const TWithdrawList& Withdraws,
                                         const TEntAddList& Adds, const TNoticeList& Notices)>;

class TEntrustSubDealThread {
public:
    struct TTiming {
        int StartDelayMs = 2000;
        int NapMs = 100;
    };
    // Incoming and its mutex stay the manager's; the processed lists are the thread's.
    TEntrustSubDealThread(std::recursive_mutex& ShiftSubDataMutex, TSubDataLists& Incoming, TTiming Timing);
    ~TEntrustSubDealThread();
    TEntrustSubDealThread(const TEntrustSubDealThread&) = delete;
    TEntrustSubDealThread& operator=(const TEntrustSubDealThread&) = delete;

    void Start();
    // Sets the stop flag, wakes the nap and waits for the thread.
    void Stop();

    // A slot changes only between hand-overs, so a handler is never called after its pane
    // cleared it. Empty clears.
    void SetOnQuotePaneData(TSubDataEvent Handler);
    void SetOnHoldingPaneData(TSubDataEvent Handler);

    // One look at the queues: every waiting item moved and handed over (the worker's cycle
    // without its nap).
    void TreatSubEntrust();
    // Hand-overs made so far (tests and traces).
    int HandOvers() const { return handOvers_.load(); }

private:
    void Execute();
    void PushDataToForm();

    std::recursive_mutex& shiftMutex_;
    TSubDataLists& incoming_;
    TSubDataLists processed_;
    std::recursive_mutex subProcessWait_;  // "SubProcessWait": the processed lists and the slots
    TSubDataEvent onQuotePaneData_, onHoldingPaneData_;
    std::unique_ptr<orders::TKwWriteLog> log_;
    TTiming timing_;
    std::mutex napLock_;
    std::condition_variable nap_;
    bool stop_ = false;
    std::atomic<int> handOvers_{0};
    std::thread thread_;
};

class THoldingSubscribeManager {
public:
    struct TOptions {
        TEntrustSubDealThread::TTiming Timing;
        // Off: no push component (a test hands rows to SubscribeReceive itself).
        bool Subscribe = true;
    };
    THoldingSubscribeManager();
    explicit THoldingSubscribeManager(TOptions Options);
    // Unsubscribes, lets the messages under way finish, stops the worker, then frees the items.
    ~THoldingSubscribeManager();
    THoldingSubscribeManager(const THoldingSubscribeManager&) = delete;
    THoldingSubscribeManager& operator=(const THoldingSubscribeManager&) = delete;

    // The push component's receive handler (a delivery thread): decodes the rows and queues
    // the accepted ones; an error is logged and raised as "处理委托主推数据出错:" + text.
    void SubscribeReceive(const QString& MsgType, const QString& KeyWord, TBizUnpacker* Data);
    TEntrustSubDealThread& Worker() { return *worker_; }
    // The (type, filter) pairs subscribed at creation.
    std::vector<std::pair<QString, QString>> Subscriptions() const;
    // Items waiting for the worker.
    size_t QueuedCount();
    // Unit 0 (every unit), or one of the operator's units, in decimal exactly.
    static bool IsOperatorAsset(int AssetId);

private:
    void SubscribeFutureMsgs();
    void Log(const QString& Text, const QString& Tag, int Level);

    std::unique_ptr<orders::TKwWriteLog> log_;
    std::unique_ptr<TSubscribe> subscribe_;
    std::shared_ptr<orders::TDataStorePushGate> gate_;
    std::recursive_mutex FShiftSubDataMutex;
    TSubDataLists incoming_;
    std::unique_ptr<TEntrustSubDealThread> worker_;
};

// The library's manager, null while none exists; the panes fill and clear their slots through it.
THoldingSubscribeManager* HoldingSubscribeManager();
// Creates the manager unless it exists (with Options, for tests).
void InitHoldingSubscribeManager();
void InitHoldingSubscribeManager(const THoldingSubscribeManager::TOptions& Options);
void FreeHoldingSubscribeManager();
// Sets or clears a pane's slot; nothing without a manager.
void SetHoldingPaneHandler(TSubDataEvent Handler);
void SetQuotePaneHandler(TSubDataEvent Handler);

}  // namespace futures
