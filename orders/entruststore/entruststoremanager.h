#pragma once
// The entrust store of the futures desks: the operator's entrusts of the business date, kept
// in memory and in the day file, loaded incrementally from the back office
// ("svc_daq_entrust", 500 rows a page), kept current by nine pushed message types and by the
// desk's own submissions, and read by views through page fills and callbacks.
//
// How a view uses it (all on the main thread):
//   1. store.RefreshData(view, &request): false while a load runs. When the load ended the
//      view receives kWmLoadDataEnd (1324, TEntrustStoreLoadedEvent) and calls
//      store.OnDataLoaded(), then FillTrunkPage / FillLeafPage.
//   2. RegisterTrunkForm / RegisterLeafForm / RegisterQuickForm for the callbacks, which run
//      on the main thread; Unregister... before the view goes.
// A view gone before 1324 does not leave the store busy: the store ends the load itself.

#include "framework/data/middleware/layouts/entrustdaqinterface.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/entruststore/entrustlocalservice.h"
#include "orders/entruststore/entruststoreentity.h"

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QTimer;
class TBizUnpacker;
class TKwDataSet;
class TSubscribe;
struct TPagerInfo;

namespace orders {

class TEntrustStoreLoadedEvent : public QEvent {
public:
    TEntrustStoreLoadedEvent() : QEvent(WindowMessageType(kWmLoadDataEnd)) { }
    int WParam = 1, LParam = 1;
};

// A view's request: Flag1 the all-records flag of a leaf, Flag2 the extra-columns flag.
class TRefreshEntrustInfo : public TRefreshDataInfoBase {
public:
    quint8 Spare1 = 2, Spare2 = 0;
    QString LaunchFlags = QStringLiteral("1");
    quint8 GroupKind = 1;
    bool AllRecords() const { return Flag1 == 1; }
    bool ExtraColumns() const { return Flag2 == 1; }
};

class TRefreshEntrustLeafInfo : public TRefreshEntrustInfo {
public:
    quint8 LeafKeyKind = 0;
    QString vc_inter_code, c_market_no, c_entrust_direction;
    int l_batch_serial_no = 0;
    quint8 Reserved[4] = {};
    quint8 Unfinished = 0, Dealt = 0, Withdrawn = 0, Waste = 0;
};

struct TLeafPageTotals {
    int Count = 0;
    double LastDealValue = 0, BusinAmount = 0, Spare1 = 0, Spare2 = 0, EntrustAmount = 0, EntrustValue = 0, Margin = 0;
    int DealTimes = 0;
    double DealBalance = 0;
};

struct TTrunkPageTotals {
    int GroupCount = 0, EntrustCount = 0;
    double EntrustBalance = 0;
};

// Status, deals, waste/cancel, modify (records made by 1009), futures waste, futures withdraw.
struct TProcessedLists {
    TEntrustEntities Status, Deals, Waste, Modify, FutureWaste, WithdrawSuc;
    bool Empty() const;
    size_t Size() const;
    void Clear();
};
using TProcessedProc = std::function<void(const TProcessedLists& Lists)>;
using TLocalDataProc = std::function<void(const TEntrustEntities& Records, const QString& Type)>;

struct TEntrustFormRegist {
    QObject* Form = nullptr;
    TRefreshEntrustInfo* Request = nullptr;  // none for quick forms
    TProcessedProc Processed;
    TLocalDataProc Local;
};

// The per-kind push items of the caches and lists.
struct TPushItemLists {
    std::vector<std::unique_ptr<TDataPushItemRealDeal>> Deals;
    std::vector<std::unique_ptr<TDataPushItemEntStatus>> Status;
    std::vector<std::unique_ptr<TDataPushItemWasteCancel>> Waste;
    std::vector<std::unique_ptr<TDataPushItemEntrustModifyRedirect>> Modify;
    std::vector<std::unique_ptr<TDataPushItemFutureWaste>> FutureWaste;
    std::vector<std::unique_ptr<TDataPushItemFutureWithdrawSuc>> WithdrawSuc;
    size_t Size() const;
    void Clear();
    void TakeFrom(TPushItemLists& Other);
};

using TEntrustRows = std::vector<std::unique_ptr<TEntrustStoreEntity>>;

class TDaqEntrustService {
public:
    // 0; -3 when the call failed (nothing appended); -4 when the counts row is not one row.
    static int LoadEntrusts(TEntrustRows& InsertList, TEntrustRows& UpdateList, const TDaqEntrustInput& Input);
};

class TEntrustStoreManager : public QObject, public TDataStoreManagerBase {
public:
    struct Options {
        bool StartThreads = true;       // tests drive the load and the cash cycle themselves
        std::function<qint64()> Clock;  // ms; empty: the steady clock
    };
    TEntrustStoreManager();
    explicit TEntrustStoreManager(const Options& options);
    ~TEntrustStoreManager() override;

    // ---- views ----
    bool RefreshData(QObject* View, TRefreshEntrustInfo* Request);
    void OnDataLoaded() override;
    // Fn after the load that runs now has ended, queued on Context's thread (dropped when
    // Context goes): a view the store refused while busy asks again then.
    void WhenLoaded(QObject* Context, std::function<void()> Fn);
    void FillLeafPage(TKwDataSet& DataSet, const TPagerInfo& Pager, TRefreshEntrustLeafInfo& Request,
                      TLeafPageTotals& Totals);
    // The leaf's records among Serials only (a view of chosen entrusts), newest first: the
    // records a FillLeafPage of the request would list whose serial is one of them.
    void FillLeafOfSerials(TKwDataSet& DataSet, TRefreshEntrustLeafInfo& Request, const std::vector<qint64>& Serials,
                           TLeafPageTotals& Totals);
    void FillTrunkPage(TKwDataSet& DataSet, const TPagerInfo& Pager, TRefreshEntrustInfo& Request, TTrunkPageTotals& Totals);
    void RegisterTrunkForm(QObject* Form, TRefreshEntrustInfo* Request, TProcessedProc Processed, TLocalDataProc Local);
    void RegisterLeafForm(QObject* Form, TRefreshEntrustLeafInfo* Request, TProcessedProc Processed, TLocalDataProc Local);
    void RegisterQuickForm(QObject* Form, TProcessedProc Processed, TLocalDataProc Local);
    void UnregisterTrunkForm(QObject* Form);
    void UnregisterLeafForm(QObject* Form);
    void UnregisterQuickForm(QObject* Form);
    static QString GetLeafGroupKey(const TRefreshEntrustLeafInfo& Request);
    static bool MatchesStatusFilter(const TEntrustStoreEntity& Record, const TRefreshEntrustLeafInfo& Request);

    // ---- local submissions ----
    // 1 when cached, 0 when merged at once.
    int SubscribeData(const std::vector<RSubscribeData>& Records, const QString& Type);

    // ---- pushes ----
    void SubscribeMessages() override;
    void SubscribePushMessages();
    void SubscribeMsgReceive(const QString& MsgType, TBizUnpacker* Packet);
    int GetProcessedDataCount();
    int GetCashAndBlockDataCount();
    void ResetSubscribeState();
    // One process-cash cycle (the thread's action).
    void RunCashCycle();

    // ---- loading ----
    void InitStore() override;
    int LoadLastData();
    void LoadLocalData();
    void MergeLoadedRows();
    void ResetStore();
    void SaveLocalData();
    void SaveIfChanged(int Changes);
    void LogTrace(const QString& Text) override;

    // ---- merges ----
    TEntrustStoreEntity* Find(double Serial);
    TEntrustStoreEntity* Insert(std::unique_ptr<TEntrustStoreEntity> Record);
    void PlaitCurrentData(TEntrustStoreEntity* Record);
    void SetStatus(TEntrustStoreEntity& Record, const QString& Status);
    void ApplyRealDeal(TEntrustStoreEntity& Record, const TDataPushItemRealDeal& Deal);
    void ReplaceFromInsertRow(TEntrustStoreEntity& Stored, TEntrustStoreEntity& Row);
    void CompleteUpdateRow(TEntrustStoreEntity& Row, const TEntrustStoreEntity& Stored);
    void ApplyUpdateRow(TEntrustStoreEntity& Stored, const TEntrustStoreEntity& Row);
    void ApplyLocalModify(TEntrustStoreEntity& Record, const TEntrustStoreEntity& Submission);
    // The entrust a modification created; none when its serial is held or absent.
    TEntrustStoreEntity* AddModifiedEntrust(TEntrustStoreEntity& Modified, double BatchSerial);
    // 0 merged, 1 pending, -1 not handled.
    int ProcessSubDataStatus(std::unique_ptr<TDataPushItemEntStatus>& Item, bool Pending = false);
    int ProcessSubDataWaste(std::unique_ptr<TDataPushItemWasteCancel>& Item);
    int ProcessSubDataRealDeal(std::unique_ptr<TDataPushItemRealDeal>& Item, bool Pending = false);
    int ProcessSubDataModify(std::unique_ptr<TDataPushItemEntrustModifyRedirect>& Item);
    int ProcessSubDataFutureWaste(std::unique_ptr<TDataPushItemFutureWaste>& Item);
    int ProcessSubDataWithdrawSuc(std::unique_ptr<TDataPushItemFutureWithdrawSuc>& Item);

    // ---- state the tests and the bench read ----
    int Count() const { return int(entities_.size()); }
    bool Busy() const { return busy_; }
    bool Subscribed() const { return subscribed_; }
    bool Built(int Kind) const { return built_[Kind != 0]; }
    double MaxDataChangeFlag() const { return lastKey_; }
    double MaxEntrustSerialNo() const { return maxSerial_; }
    int LoadCalls() const { return loadCalls_; }
    const TEntrustClassListLaunchFlag& Classes() const { return classes_; }
    TEntrustLocalService& LocalService() { return static_cast<TEntrustLocalService&>(*localService_); }
    // Waits until no load runs or is asked for; false on time-out.
    bool WaitLoaded(int TimeoutMs);
    TSubscribe* Subscriber() { return subscribe_.get(); }
    QTimer* SubTimer() { return timerSub_; }

    // Traces of the subscribed flag and refusals (tests).
    QStringList SubscribeLog;

protected:
    void customEvent(QEvent* Event) override;

private:
    using TTimedLock = std::unique_lock<std::recursive_timed_mutex>;
    qint64 Now() const;
    bool OnUiThread() const;
    // Runs fn on the main thread and waits for it (at once when already there).
    void CallOnUi(const std::function<void()>& fn);
    void ArmTimer();
    void StartSubscribeWorker();
    void EndLoad();
    template <typename Item>
    void CacheRows(TBizUnpacker* Packet, std::vector<std::unique_ptr<Item>>& Into, bool Deals);
    void ProcessSubMsgData(const QString& MsgType, TBizUnpacker* Packet);
    void AddSubMsgToCache(const QString& MsgType, TBizUnpacker* Packet);
    void AddSubCashDataToEntityList();
    void AddBlockDataToEntityList();
    void AddLocalSubCashDataToEntityList();
    void AddSubDataToCash(const std::vector<RSubscribeData>& Records, const QString& Type);
    // The merge of one submission; the records for the views go to Result.
    void MergeSubmission(std::unique_ptr<TEntrustStoreEntity> Record, const QString& Type, TEntrustEntities& Result,
                         bool FlowLine);
    void PushSubscribeDataToForm();
    void PushLocalSubscribeDataToForm(const TEntrustEntities& Records, const QString& Type);
    void AddToProcessed(TEntrustEntities TProcessedLists::*List, TEntrustStoreEntity* Record);
    std::vector<TEntrustClassLaunchFlag*> SelectClasses(const QString& LaunchFlags) const;
    std::vector<TEntrustFormRegist> AllRegistrations() const;
    void DealFlowLines(const TEntrustEntities& Deals);
    void BuildGroups();
    // The record's class keeps its filter bits beside its key.
    static void NoteStatus(TEntrustStoreEntity& Record);
    // The page [Skip, End) of the matching records, newest first; the number matching.
    static int NewestOfClasses(const std::vector<TEntrustClassLaunchFlag*>& Classes, quint8 Mask, qsizetype Skip,
                               qsizetype End, std::vector<TEntrustStoreEntity*>& Page);
    static int NewestOfGroup(const std::vector<TEntrustClassLaunchFlag*>& Classes, const TRefreshEntrustLeafInfo& Request,
                             qsizetype Skip, qsizetype End, std::vector<TEntrustStoreEntity*>& Page);

    Options options_;
    // The load thread changes it at a new login while the push worker reads it.
    QString OperatorNo() const
    {
        const std::lock_guard guard(operatorGuard_);
        return operatorNo_;
    }
    mutable std::mutex operatorGuard_;
    QString operatorNo_;
    // Recursive and timed, private to this store.
    std::recursive_timed_mutex loadDataMutex_, shiftSubDataMutex_, processedMutex_, blockMutex_;
    std::unique_ptr<TSubscribe> subscribe_;
    std::shared_ptr<TDataStorePushGate> receiveGate_;
    std::atomic<bool> subscribed_{false};
    std::unique_ptr<TSubscribeMsgThread> subscribeThread_;
    // The push handler runs once at a time, in the order messages arrived.
    std::mutex turnMutex_;
    std::condition_variable turnCv_;
    quint64 nextTicket_ = 0, servingTicket_ = 0;
    std::mutex burstMutex_;
    int burstCount_ = 0;
    qint64 gapTime_ = 0, lastMsgTime_ = 0;
    QTimer* timerSub_ = nullptr;

    std::vector<qint64> keys_;  // beside entities_: Find reads no record
    TEntrustClassListLaunchFlag classes_;
    bool built_[2] = {false, false};
    bool buildNow_[2] = {false, false};
    double maxSerial_ = 0;
    int recordCount_ = 0, savedCount_ = 0;
    TEntrustRows insertRows_, updateRows_;
    std::atomic<bool> busy_{false};
    // Loads the worker ended: released before their event is posted, taken when it arrives.
    std::atomic<unsigned> loadsEnded_{0};
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> whenLoaded_;
    bool lockedByRefresh_ = false;
    TRefreshEntrustInfo* request_ = nullptr;
    bool requestSeen_ = false;
    int requestKind_ = 1;
    QPointer<QObject> view_;
    int loadCalls_ = 0;

    TPushItemLists caches_;               // shift mutex
    TPushItemLists second_;               // load mutex
    std::atomic<size_t> secondCount_{0};  // its size, for counters on other threads
    TPushItemLists pending_;              // block mutex (load mutex when retried)
    TProcessedLists processed_;           // processed mutex
    TEntrustRows localCache_[3];          // shift mutex
    TEntrustEntities localProcessed_[3];
    TEntrustRows submissionRecords_;  // the modify submissions the views were handed

    std::vector<TEntrustFormRegist> trunks_, leaves_, quicks_;

    TDataStoreLoadCycle loadCycle_;
    std::thread cashThread_;
    std::mutex cashMutex_;
    std::condition_variable cashCv_;
    bool cashResume_ = false;
    bool stopping_ = false;
    std::atomic<bool> destroying_{false};
    std::mutex uiMutex_;
    std::condition_variable uiCv_;
};

// The module's store (futuresdeal and querydesk each hold their own).
TEntrustStoreManager* EntrustStore();
void InitEntrustStoreInstance();
void FreeEntrustStoreInstance();
// A store's start or stop as a library's export runs it: a failure is logged, never thrown
// across the library's edge.
void RunStoreStep(void (*Step)());
void EntrustStoreLogTraceText(const QString& Text);
// Always 1; the store takes a copy of the records.
int SubscribeEntrustData(const RSubscribeData* Records, int HighIndex, const QString& Type);

}  // namespace orders
