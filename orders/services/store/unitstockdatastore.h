#pragma once
// The position store: the operator's positions held in memory, loaded from the back office
// ("svc_daq_unitstock", 500 rows a page), kept current by pushed deals (1003), reload notices
// (1027, 1029) and pushed quotes, and telling its views which rows changed.
//
// How a view uses it (all on the main thread):
//   1. TUnitStockStoreManager& store = GetUnitStockStore();
//      store.AttachControl(leafWidget, &refreshInfo);   // false while a load runs
//      Several views may be attached: each hears the end of every load from then on.
//   2. When the load ended the leaf receives the event kWmLoadDataEnd (1324, both params 1,
//      TUnitStockLoadedEvent). It calls store.OnDataLoaded(), then
//      store.FillDataSet(cds, &pagerInfo, 1 /*page*/ or 2 /*all shown*/, total, &refreshInfo)
//      into a dataset made by CreateUnitStockFields (kind 3 only counts; WithZero also takes
//      the positions neither held nor traded today), then
//      store.RegisterLeaf(leafWidget, &refreshInfo, quoteChanged, dealChanged).
//   3. dealChanged / quoteChanged are called from the store's 100 ms timer with the changed
//      records while the record lock is held: read the records there, keep no pointer.
//      Deal changes come at every tick, quote changes when more than 5 wait or 300 ms after
//      the last dispatch. Only records whose rows some view last received go to quoteChanged.
//   4. store.UnregisterLeaf(leafWidget) when the leaf closes; the last one gone also
//      unsubscribes the store's quotes (they come back with the next load).
// Each AttachControl while idle makes exactly one more load; 1027/1029 notices and a bought
// position below zero make one too, and the view hears 1324 again.

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/unitstockinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/services/store/datapushpublic.h"
#include "orders/services/store/datastorepublic.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

class QTimer;
class TBizUnpacker;
class TKwDataSet;
class TKwRowTexts;
class TSubscribe;
class TAutoPushHQEx;
struct TPagerInfo;

namespace orders {

class TKwWriteLog;

// Sent to the attached view when a load ended.
class TUnitStockLoadedEvent : public QEvent {
public:
    TUnitStockLoadedEvent() : QEvent(WindowMessageType(kWmLoadDataEnd)) { }
    int WParam = 1, LParam = 1;
};

class TUnitStockStoreEntity : public TDataStoreEntityBase {
public:
    // What the figures, the paging and the quotes touch comes first and together.
    double l_current_amount = 0, l_buy_amount = 0, l_sale_amount = 0, en_last_price = 0, en_value = 0,
           en_untransfered_invest = 0, en_buy_balance = 0, en_buy_fee = 0, en_sale_balance = 0, en_sale_fee = 0,
           en_current_cost = 0, DeliveredAccumulateProfit = 0,  // the accumulated profit as last delivered
        en_cost_price = 0, en_invest = 0, en_real_profit = 0, en_float_profit = 0, en_float_profit_ratio = 0,
           en_accumulate_Profit = 0, en_asset_value = 0, en_value_per_assetvalue = 0, en_profit_ratio = 0, l_unit_id = 0;
    QString c_stock_type, c_position_direction;
    double l_usable_amount = 0, l_begin_amount = 0, l_data_change_flag = 0, l_frozen_amount = 0,
           en_yesterday_close_price = 0;
    int l_asset_id = 0, l_date = 0, l_fund_id = 0, l_max_realdeal_serial_no = 0;
    QString c_market_no, vc_inter_code, vc_market_name, vc_stock_name, vc_report_code, c_asset_class, vc_currency_name,
        vc_fund_name, vc_asset_name;

    void SetKey(qint64 Key) override { l_unit_id = double(Key); }
    double GetKeyValue() const override { return l_unit_id; }
    void LoadFromDataSet(TKwDataSet& DataSet) override;
    void LoadFromMemDbf(TKwMemDBF& File) override;
    void SaveToDataSet(TKwDataSet& DataSet, TRefreshDataInfoBase* Info) override;
    // The same values as one row of a fill; Fields from UnitStockViewFields.
    void SaveToRow(TKwRowTexts& Row, const std::vector<int>& Fields) const;
    void SaveToMemDbf(TKwMemDBF& File) override;

    // Rows of the load service's reply datasets.
    void LoadInsertRow(TBizUnpacker& Reply);
    void LoadUpdateRow(TBizUnpacker& Reply);
    void LoadOtherRow(TBizUnpacker& Reply);
    // The current row of one dataset, its fields looked up once for all its rows.
    class TReplyRow {
    public:
        explicit TReplyRow(TBizUnpacker& reply) : reply_(reply) { }
        QString Text(const char* name);
        // Numbers as the comma-tolerant routines read the text; a numeric cell is read as it is.
        double Number(const char* name);
        qint64 Integer(const char* name);
        // The packet's own bytes of a text cell; false when the field cannot give them.
        bool RawText(const char* name, QByteArrayView& Bytes);
        TBizUnpacker& Reply() { return reply_; }

    private:
        class TBizField* Field(const char* name);
        TBizUnpacker& reply_;
        std::vector<std::pair<const char*, class TBizField*>> fields_;
    };
    void LoadInsertRow(TReplyRow& Row);
    void LoadUpdateRow(TReplyRow& Row);
    void LoadOtherRow(TReplyRow& Row);
    // Names of the security, currency, market, asset unit and fund from the cache.
    void FillReferenceNames();

    static void MergeAmounts(TUnitStockStoreEntity& Target, const TUnitStockStoreEntity& Source);
    static void MergeQuote(TUnitStockStoreEntity& Target, const TUnitStockStoreEntity& Source);
    static void Assign(TUnitStockStoreEntity& Target, const TUnitStockStoreEntity& Source);
    // Cost price, invested cost, profits and ratios, in 1/10000 units for the cost.
    static void Recalculate(TUnitStockStoreEntity& Record);

    // Shown in a view: held now or traded today.
    bool IsShown() const { return l_current_amount != 0 || l_buy_amount + l_sale_amount != 0; }
    // Report code and market joined by "-".
    QString SecurityKey() const { return vc_report_code + QLatin1Char('-') + c_market_no; }
};

using TUnitStockEntities = std::vector<TUnitStockStoreEntity*>;
using TUnitStockChangeProc = std::function<void(const TUnitStockEntities& Changed)>;

// RoundToDigits(x, digits) with scale = 10^digits, the same result by a shorter way where it can.
double RoundDigitsFast(double x, double scale, int digits);

// The cache's names are kept per thread between loads; this makes every thread ask again.
void ForgetReferenceNames();
// The market of a security as the cache gave it, from the same per-thread names.
const QString& CachedStockMarket(const QString& InterCode);

// The columns SaveToDataSet writes, as an empty in-memory dataset (the view's cdsMain).
void CreateUnitStockFields(TKwDataSet& DataSet);
// The dataset's field of each column SaveToDataSet writes, -1 for a column it lacks.
std::vector<int> UnitStockViewFields(TKwDataSet& DataSet);
// Those columns' values of a record, appended in column order.
void UnitStockViewValues(const TUnitStockStoreEntity& Record, QVariantList& Values);

class TUnitStockLocalService : public TDataStoreLocalService {
public:
    static constexpr const char* kFileName = "unitstock.kwd";
    static const QStringList& FieldSpecs();

    // Opens (creating or recreating) the day's file and purges old day folders.
    TUnitStockLocalService();
    void LoadEntities(TDataStoreEntityList& List) override;

    double MaxDataChangeFlag = 0, MaxUnitId = 0;
};

using TUnitStockRows = std::vector<std::unique_ptr<TUnitStockStoreEntity>>;

// One page's reply, opened, with the rows of each dataset to read.
struct TDaqUnitStockReply {
    TBiz2Unpacker Packet;
    int Inserts = 0, Updates = 0, Others = 0;
};

class TDaqUnitStockService {
public:
    // 0; -3 when the call failed; -4 when the reply is not as expected.
    static int Query(TUnitStockRows& InsertList, TUnitStockRows& UpdateList, const TDaqUnitStockInput& Request,
                     TUnitStockRows& OtherList, QString* FailText = nullptr);
    // The same in steps, so that the next page is asked while the last is read: Ask sends the
    // request, Answer waits for its reply and opens it (0, -3, -4 as Query), Read makes the
    // records of an opened reply.
    static void Ask(TBinaryCallInFlight& Call, const TDaqUnitStockInput& Request);
    static int Answer(TBinaryCallInFlight& Call, TDaqUnitStockReply& Reply, QString* FailText = nullptr);
    static void Read(TDaqUnitStockReply& Reply, TUnitStockRows& InsertList, TUnitStockRows& UpdateList,
                     TUnitStockRows& OtherList);
};

// A pushed deal (1003) as the store applies it: only the fields the application reads, its
// numbers read as the deal push's record reads them, its two texts kept as the packet's bytes
// where they are short, so that a queued deal needs no heap of its own.
class TUnitStockDealFigures : public TInterfaceRecord {
public:
    int l_entrust_serial_no = 0, l_realdeal_serial_no = 0, l_asset_id = 0, l_deal_amount = 0, l_unit_id = 0;
    double en_deal_price = 0, en_fee_total = 0, en_current_cost = 0;
    KW_RECORD(TUnitStockDealFigures, KW_PROP(l_entrust_serial_no), KW_PROP(l_realdeal_serial_no), KW_PROP(l_asset_id),
              KW_PROP(l_deal_amount), KW_PROP(l_unit_id), KW_PROP(en_deal_price), KW_PROP(en_fee_total),
              KW_PROP(en_current_cost))
};

// A text of a pushed row: the cell's GBK bytes when they fit, else the text itself.
class TPushedText {
public:
    // The current row's text of Field as AsString gives it (Cell: the same field when it is
    // a packed record's, else null).
    void Read(const TBizField* Field, const TBiz2FieldImpl* Cell);
    QString Text() const;
    bool Equals(const QString& Other) const;

private:
    QString text_;  // when the bytes are not kept
    std::array<char, 22> bytes_{};
    qint8 size_ = -1;  // -1: text_ holds it
    bool ascii_ = false;
};

struct TUnitStockPushedDeal : TUnitStockDealFigures {
    TPushedText vc_inter_code, c_entrust_direction;
};

struct TLeafFormRegist {
    QObject* Leaf = nullptr;
    TRefreshDataInfoBase* RefreshInfo = nullptr;
    TUnitStockChangeProc DealChange, QuoteChange;
};

class TStockHqCallBack;
class TDataDealThread;

class TUnitStockStoreManager : public QObject, public TDataStoreManagerBase {
public:
    struct Options {
        bool StartDealWorker = true;  // tests drive TreatSubEntrust/ApplyQuotes themselves
        bool StartLoadThread = true;
        std::function<qint64()> Clock;  // ms; empty: the steady clock
        // Tests: on the load thread, after a page's rows were read and before they are merged.
        std::function<void(int Pass)> PageRead;
    };
    TUnitStockStoreManager();
    explicit TUnitStockStoreManager(const Options& options);
    ~TUnitStockStoreManager() override;

    // ---- what the views call ----
    bool AttachControl(QObject* Control, TRefreshDataInfoBase* Argument) override;
    bool RefreshData(int Mode, int Argument) override;
    void OnDataLoaded() override;
    // Kind 1 one page (pager's page and size), 2 all shown rows, 3 count only. Info names the
    // view whose rows these are.
    void FillDataSet(TKwDataSet& DataSet, const TPagerInfo* Pager, int Kind, int& Total, TRefreshDataInfoBase* Info,
                     bool WithZero = false);
    void RegisterLeaf(QObject* Leaf, TRefreshDataInfoBase* Info, TUnitStockChangeProc QuoteChange,
                      TUnitStockChangeProc DealChange);
    void UnregisterLeaf(QObject* Leaf);
    // Held by the change callbacks; a view that reads records elsewhere takes it.
    std::recursive_mutex& RecordLock() { return recordLock_; }
    bool Loading() const { return loading_; }

    // ---- the store's own operations ----
    void InitStore() override;
    void SubscribeMessages() override;
    void LoadFromServer();
    void LoadDataFromLocal();
    void MergeServerRows();
    // The page that follows an opened reply once it is merged, told before its rows are read:
    // false when the load ends with it (no full page, or no cursor moved).
    bool NextPageOf(TDaqUnitStockReply& Reply, TDaqUnitStockInput& Request);
    void SubscribeEntrustMsg();
    // One pushed message; rows read into items and queued.
    void SubscribeMsgReceive(const QString& MsgType, TBizUnpacker* Reply);
    bool IsOwnAsset(int AssetId);
    // From the quote callback's thread; the record takes the reply (and its release routine).
    void QueueQuoteReply(void* Reply, int Length = -1, void (*Release)(void*) = nullptr);
    void SubscribeQuotes();
    void UnsubscribeQuotes();
    void SubscribeQuote(const QString& InterCode);
    void AddQuoteCodes(const TUnitStockEntities& Records);
    void BuildGroupIndex();
    void StartNotifyTimer();
    void NotifyTimerTick();
    void DispatchDealChanges();
    void DispatchQuoteChanges();
    void ResetStore();
    void LogTrace(const QString& Text) override;

    // The deal worker's passes (also run by its thread).
    void TreatSubEntrust();
    void ApplyQuotes();

    // ---- state the tests and the bench read ----
    int Count();
    TUnitStockStoreEntity* Find(qint64 UnitId);
    TUnitStockRows& InsertRows() { return insertRows_; }
    TUnitStockRows& UpdateRows() { return updateRows_; }
    TUnitStockRows& OtherRows() { return otherRows_; }
    double MaxDataChangeFlag() const { return lastKey_; }
    double MaxInsertedUnitId() const { return maxInsertUnitId_; }
    double MaxOtherUnitId() const { return maxOtherUnitId_; }
    int MaxRealDealSerialNo() const { return maxRealDealSerial_; }
    void SetMaxRealDealSerialNo(int Serial) { maxRealDealSerial_ = Serial; }
    int LoadPasses() const { return loadPasses_; }
    int LoadsDone() const { return loadsDone_; }
    bool Subscribed() const { return subscribed_; }
    bool QuotesUnsubscribed() const { return quoteUnsubscribed_; }
    size_t PendingDeals();
    size_t PendingNotices();
    size_t PendingChanged();
    size_t PendingReloads();
    size_t PendingQuoteChanged();
    size_t PendingQuotes();
    std::vector<QString> SubscribedCodes();
    bool NotifyTimerActive() const;
    // Waits until no load is running or requested (tests and the bench); false on time-out.
    bool WaitLoaded(int TimeoutMs);
    // Inserts a record as a load would (tests and the bench).
    void AddRecord(std::unique_ptr<TUnitStockStoreEntity> Record);
    TSubscribe* Subscriber() { return subscribe_.get(); }

protected:
    void customEvent(QEvent* Event) override;

private:
    friend class TDataDealThread;
    void RequestLoad();
    void LoadOnce();
    void NotifyLoaded();
    qint64 Now() const;
    void LogWrite(const QString& Text, const QString& Function, int Level);
    QString QuoteEntry(const QString& InterCode);

    Options options_;
    double maxOtherUnitId_ = 0;
    std::unique_ptr<TSubscribe> subscribe_;
    // The push component runs each message on a thread of its own: the store waits for them.
    std::shared_ptr<TDataStorePushGate> receiveGate_;
    std::atomic<int> maxRealDealSerial_{0};
    std::atomic<bool> subscribed_{false};
    std::vector<TUnitStockPushedDeal> dealQueue_;                         // push lock
    std::vector<TUnitStockPushedDeal> dealBatch_;                         // the worker's; keeps its room
    TUnitStockEntities changedQueue_;                                     // queue mutex
    std::deque<std::unique_ptr<TDataPushItemFutureHQORCC>> noticeQueue_;  // push lock
    std::deque<std::unique_ptr<TDataPushItemFutureHQORCC>> reloadQueue_;  // queue mutex
    int recordCount_ = 0;
    double maxInsertUnitId_ = 0;
    std::mutex indexLock_;
    std::unordered_map<QString, TUnitStockEntities> securityIndex_;
    TUnitStockRows insertRows_, updateRows_, otherRows_;
    TUnitStockEntities insertedNow_;  // the insert rows that went into the list this pass
    std::vector<QPointer<QObject>> controls_;
    TRefreshDataInfoBase* controlArgument_ = nullptr;
    std::vector<TLeafFormRegist> leaves_;
    TSubscribeMsgThread subscribeThread_;
    // The link the subscribing thread joined, which carries the pushes: it ends with the store.
    std::atomic<int> ownLink_{TPNULLCONTEXT};
    QString operatorNo_;
    std::mutex quoteChangeLock_, pushLock_, queueMutex_;
    std::recursive_mutex recordLock_;
    qint64 lastQuoteDispatch_ = 0;
    std::atomic<bool> quoteUnsubscribed_{false};
    std::unique_ptr<TDataDealThread> dealThread_;
    std::unique_ptr<TKwWriteLog> log_;
    std::mutex shownLock_;
    // The keys of the rows each view last received, by the view's refresh info.
    std::map<const TRefreshDataInfoBase*, std::vector<qint64>> shownKeys_;  // sorted
    bool ShownInAView(qint64 Key) const;
    std::mutex codesLock_;
    std::unordered_map<QString, int> subscribedCodes_, newCodes_;
    std::unique_ptr<TStockHqCallBack> callback_;
    TDataStoreQuoteQueue quoteQueue_;
    QTimer* notifyTimer_ = nullptr;
    std::atomic<bool> destroying_{false};
    TUnitStockEntities quoteChanged_;  // quote-change lock
    // The position list's keys in its order (record lock): a search reads them, not the records.
    std::vector<std::int64_t> keys_;
    bool FindHeld(int& Position, double Key) const;
    void InsertHeld(int Position, std::unique_ptr<TUnitStockStoreEntity> Record);
    // The shown records in key order, rebuilt after anything that may show or hide one (record lock).
    TUnitStockEntities shownIndex_;
    bool shownDirty_ = true;

    TDataStoreLoadCycle loadCycle_;
    std::atomic<bool> loading_{false};
    int loadPasses_ = 0;
    std::atomic<int> loadsDone_{0};
};

// The process's position store, created at first use.
TUnitStockStoreManager& GetUnitStockStore();
void FreeUnitStockStore();
// To the store's trace when the store exists.
void TraceUnitStock(const QString& Text);

}  // namespace orders
