#pragma once
// The real-deal store: the logged-in operator's deals of the business day, kept in memory
// and in the day file, loaded in pages of 500 from "svc_daq_realdeal" (only deals after the
// highest serial number held), kept current between loads by pushed deals (1003 and 1021),
// classified by launch flag and grouped by security and direction or by entrust, and read by
// the deal views through page fills and callbacks. One per loaded library.
//
// How a view uses it (all on the main thread):
//   1. store.RefreshData(view, &request): false while a load runs. When the load ended the
//      view receives kWmLoadDataEnd (1324, TRealDealStoreLoadedEvent), calls
//      store.OnDataLoaded(), then FillTrunkPage / FillLeafPage.
//   2. RegisterTrunkForm / RegisterLeafForm for the new deals; Unregister... before it goes.
// Pushed deals live behind the loaded ones until the next load removes them and fetches
// them from the server again.

#include "framework/ui/forms/windowmessages.h"
#include "orders/realdeal/realdealentity.h"
#include "orders/realdeal/realdeallocalservice.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

class QTimer;
class TBizUnpacker;
class TKwDataSet;
class TSubscribe;
struct TPagerInfo;

namespace orders {

class TDaqRealDealInput;
class TDataPushItemRealDeal;

class TRealDealStoreLoadedEvent : public QEvent {
public:
    TRealDealStoreLoadedEvent() : QEvent(WindowMessageType(kWmLoadDataEnd)) { }
    int WParam = 1, LParam = 1;
};

struct TRealDealTrunkTotals {
    int RowCount = 0;
    int DealCount = 0;
    double DealBalance = 0;
};

struct TRealDealLeafTotals {
    int RowCount = 0;
};

using TRealDealProc = std::function<void(const TRealDealEntities& Deals)>;

struct TRealDealFormRegist {
    QObject* View = nullptr;
    TRefreshRealDealInfo* Request = nullptr;
    TRealDealProc Callback;
};
using TTrunkFormRegist = TRealDealFormRegist;
using TLeafFormRegist = TRealDealFormRegist;

using TRealDealRows = std::vector<std::unique_ptr<TRealDealStoreEntity>>;

class TDaqRealDealService {
public:
    // 0; -3 when the call failed; -4 when the count dataset is not one row. Deals are appended.
    static int LoadRealDeals(TRealDealRows& List, const TDaqRealDealInput& Input);
};

class TRealDealStoreManager : public QObject, public TDataStoreManagerBase {
public:
    static constexpr int kPageRows = 500;
    struct Options {
        bool StartThreads = true;       // tests run the load on their own thread
        std::function<qint64()> Clock;  // ms; empty: the steady clock
    };
    TRealDealStoreManager();
    explicit TRealDealStoreManager(const Options& options);
    ~TRealDealStoreManager() override;

    // ---- views ----
    bool RefreshData(QObject* View, TRefreshRealDealInfo* Request);
    void OnDataLoaded() override;
    void FillTrunkPage(TKwDataSet& DataSet, const TPagerInfo& Pager, TRealDealTrunkTotals& Totals,
                       const TRefreshRealDealInfo& Request);
    void FillLeafPage(TKwDataSet& DataSet, const TPagerInfo& Pager, TRealDealLeafTotals& Totals,
                      const TRefreshRealDataLeafInfo& Request);
    // Registers the view, or replaces the request of one registered already.
    void RegisterTrunkForm(QObject* View, TRefreshRealDealInfo* Request, TRealDealProc Callback);
    void RegisterLeafForm(QObject* View, TRefreshRealDealInfo* Request, TRealDealProc Callback);
    void UnregisterTrunkForm(QObject* View);
    void UnregisterLeafForm(QObject* View);

    // ---- loading ----
    void InitStore() override;
    void LoadDataFromServer();
    void LoadDataFromLocal();
    void ClearStoreData();
    void SaveEntities();
    void LogTrace(const QString& Text) override;
    // Lines the store traces go here too (tests, the bench); none by default.
    std::function<void(const QString&)> TraceHook;

    // ---- pushes ----
    void SubscribeMessages() override;
    // The subscription's handler (any thread).
    void SubscribeReceive(const QString& MsgType, const QString& KeyWord, TBizUnpacker* Rows);
    // The queue timer's tick (main thread).
    void QueueTimerTick();

    // ---- state the tests and the bench read ----
    int Count() const { return int(entities_.size()); }
    int LoadedCount() const { return currentEntityLength_; }
    double CurrentIdentify() const { return lastKey_; }
    bool Busy() const { return busy_; }
    bool Subscribed() const { return subscribed_; }
    bool Grouping(int GroupType) const { return groupingOn_[GroupType != 0]; }
    int QueuedCount();
    int LoadPages() const { return loadPages_; }
    const TRealDealClassListLaunchFlag& Classes() const { return classes_; }
    TRealDealStoreEntity* Deal(int Index) const
    {
        return static_cast<TRealDealStoreEntity*>(entities_[size_t(Index)].get());
    }
    TRealDealLocalService& LocalService() { return static_cast<TRealDealLocalService&>(*localService_); }
    const QString& OperatorNo() const { return operatorNo_; }
    QTimer* QueueTimer() { return queueTimer_; }
    TSubscribe* Subscriber() { return subscribe_.get(); }
    // Waits until no load runs or is asked for; false on time-out.
    bool WaitLoaded(int TimeoutMs);
    // The views' new-deal hand-over, as the main thread runs it after pushes.
    void NotifyNewDeals();

protected:
    void customEvent(QEvent* Event) override;

private:
    qint64 Now() const;
    bool OnUiThread() const;
    void StartSubscribeWorker();
    void DeleteDataFromMemBySub();
    void AppendLoadedEntities();
    // The deals not grouped yet into their groups: after a loaded page with the load positions,
    // after pushed deals with the push positions.
    void ClassifyLoadedEntities() { Classify(loadPositions_); }
    void ClassifyPushedEntities() { Classify(pushPositions_); }
    void Classify(int (&Positions)[2]);
    void ResetPushState();
    void HandlePushedDeals(TBizUnpacker* Rows);
    void ApplyPushedDeals(TBizUnpacker* Rows);
    void QueuePushedDeals(TBizUnpacker* Rows);
    void ApplyQueuedDeals();
    // True when the deal joined the store (a serial it holds already is skipped).
    bool AppendPushedDeal(const TDataPushItemRealDeal& Item);
    void ArmQueueTimer();
    void PostNotify();
    std::vector<TRealDealClassLaunchFlag*> SelectClasses(const QString& LaunchFlags) const;

    Options options_;
    QString operatorNo_;
    // Held by the main thread from RefreshData to OnDataLoaded on the load thread's behalf.
    std::recursive_timed_mutex loadLock_;
    std::mutex subscribeLock_;  // the queue and the burst counters
    bool lockedByRefresh_ = false;
    std::atomic<bool> busy_{false};
    QPointer<QObject> view_;
    TRefreshRealDealInfo* request_ = nullptr;
    int requestGroupType_ = -1;
    int loadPages_ = 0;

    int currentEntityLength_ = 0;
    int savedCount_ = 0;
    std::unordered_set<qint64> serials_;  // beside entities_
    TRealDealRows page_;
    TRealDealClassListLaunchFlag classes_;
    bool groupingOn_[2] = {false, false};
    int loadPositions_[2] = {-1, -1};
    int pushPositions_[2] = {-1, -1};
    int membersUpTo_ = -1;
    int notifyPosition_ = -1;

    std::vector<TRealDealFormRegist> trunks_, leaves_;
    std::deque<std::unique_ptr<TDataPushItemRealDeal>> queue_;
    int burstCount_ = 0;
    qint64 accumulated_ = 0, lastReceipt_ = 0;
    QTimer* queueTimer_ = nullptr;
    std::unique_ptr<TSubscribe> subscribe_;
    std::shared_ptr<TDataStorePushGate> receiveGate_;
    std::atomic<bool> subscribed_{false};
    std::atomic<bool> subscribeStarted_{false};
    std::unique_ptr<TSubscribeMsgThread> subscribeThread_;
    std::atomic<bool> notifyPosted_{false};
    TDataStoreLoadCycle loadCycle_;
    std::atomic<bool> destroying_{false};
};

// The library's store.
TRealDealStoreManager* RealDealStore();
void InitRealDealStoreInstance();
void FreeRealDealStoreInstance();

}  // namespace orders
