/*
 * Keeps the operator's unit stock positions in memory, sorted by unit number, and feeds them to
 * the attached views. A load thread pages rows in from the back office and merges them. Pushed
 * deals and notices are queued by the subscription callback and applied by a worker thread, while
 * quotes reprice records through an index by security. Changed records go into queues that a timer
 * empties towards the registered views. The record lock guards the records; where it is held
 * together with another of the manager's locks, it is taken first.
 */
#include "orders/services/store/unitstockdatastore.h"

#include "orders/services/store/unitstockdealworker.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/kwwritelog.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <unordered_map>

namespace orders {

namespace {
// Guards the pointer below, not the store behind it: the store's own state has its own locks.
std::mutex g_storeMutex;
TUnitStockStoreManager* g_store = nullptr;
}  // namespace

// Creates the store on first use. The constructor runs with the mutex held, so it must not call
// this function or TraceUnitStock on the same thread; a load thread it starts simply waits in
// TraceUnitStock until construction is done. The reference stays good until FreeUnitStockStore.
TUnitStockStoreManager& GetUnitStockStore()
{
    std::lock_guard g(g_storeMutex);
    if (!g_store)
        g_store = new TUnitStockStoreManager;
    return *g_store;
}

void FreeUnitStockStore()
{
    TUnitStockStoreManager* s = nullptr;
    {
        // The pointer is taken out under the lock, but the delete runs outside it. The destructor
        // waits for the load thread, which may itself be waiting for this mutex in TraceUnitStock;
        // deleting under the lock would then hang both.
        std::lock_guard g(g_storeMutex);
        std::swap(s, g_store);
    }
    delete s;
}

// Writes to the log of the shared store and does nothing when there is none, so code that may run
// before the store exists or after it is freed can call it.
void TraceUnitStock(const QString& Text)
{
    std::lock_guard g(g_storeMutex);
    if (g_store)
        g_store->LogTrace(Text);
}

TUnitStockStoreManager::TUnitStockStoreManager() : TUnitStockStoreManager(Options()) { }

// The parts are built in the order they depend on each other, and the worker and load threads are
// started last, because they use the log, the subscription and the queues at once. The subscribe
// thread is only given its manager here; the first AttachControl or RefreshData starts it.
TUnitStockStoreManager::TUnitStockStoreManager(const Options& options) : options_(options)
{
    storeName_ = QStringLiteral("TUnitStockStoreManager");
    operatorNo_ = KnownOperatorNumber();
    log_ = std::make_unique<TKwWriteLog>(QStringLiteral("TUnitStockStoreManager"), ProgramFile(QStringLiteral("Log")),
                                         QStringLiteral("config\\KwDebugInfo.ini"), QStringLiteral("WriteLog"),
                                         QStringLiteral("LogLevel"));
    try {
        localService_ = std::make_unique<TUnitStockLocalService>();
    } catch (const KwError& e) {
        // The store loads from the back office every time; without its day file it still works.
        LogWrite(e.message(), QStringLiteral("Create"), 0);
    }
    subscribeThread_.SetManager(this);
    callback_ = std::make_unique<TStockHqCallBack>(this);
    notifyTimer_ = new QTimer(this);
    notifyTimer_->setInterval(100);
    QObject::connect(notifyTimer_, &QTimer::timeout, this, [this] { NotifyTimerTick(); });
    subscribe_ = std::make_unique<TSubscribe>();
    subscribe_->ExcuteInMainThread = false;
    // The gate is shared with the callback, so the gate object still exists for a message that
    // runs while the manager is being taken down.
    receiveGate_ = std::make_shared<TDataStorePushGate>();
    subscribe_->OnReceive = [this, gate = receiveGate_](const QString& type, const QString&, TBizUnpacker* data) {
        gate->Pass([&] { SubscribeMsgReceive(type, data); });
    };
    dealThread_ = std::make_unique<TDataDealThread>(this);
    if (options_.StartDealWorker)
        dealThread_->Resume();
    if (options_.StartLoadThread)
        loadCycle_.Start([this] { LoadOnce(); });
}

TUnitStockStoreManager::~TUnitStockStoreManager()
{
    // Set first, so that StartNotifyTimer no longer starts the timer while the rest is taken
    // apart.
    destroying_ = true;
    loadCycle_.Stop();
    // The subscribe thread works on subscribe_ in SubscribeEntrustMsg, so it has to end before
    // that component is released.
    subscribeThread_.Join();
    // no more pushes: the component goes before the queues it fills, and messages under way end first
    subscribe_.reset();
    // Left behind, the link would outlive the operator and pass for the desk's own at the next
    // login; only a thread on it can end it.
    if (const int link = ownLink_.exchange(TPNULLCONTEXT); link != TPNULLCONTEXT)
        std::thread([link] {
            if (AdoptTuxedoContext(link))
                TuxedoTermThread();
        }).join();
    receiveGate_->Close();
    // The worker writes to the records and queues and has to be finished before any of them are
    // destroyed.
    dealThread_->StopAndJoin();
    notifyTimer_->stop();
    try {
        UnsubscribeQuotes();
    } catch (const KwError&) {
        // Without the cache or the quote library there is nothing to unsubscribe from.
    }
    leaves_.clear();
    dealThread_.reset();
}

// Milliseconds for measuring intervals only. The steady clock has no relation to the time of day,
// but it does not jump when the system time is set, which would upset the 300 ms check in
// NotifyTimerTick. A clock given in the options replaces it.
qint64 TUnitStockStoreManager::Now() const
{
    if (options_.Clock)
        return options_.Clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TUnitStockStoreManager::LogWrite(const QString& Text, const QString& Function, int Level)
{
    if (log_)
        log_->WriteLog(Text, Function, Level);
}

void TUnitStockStoreManager::LogTrace(const QString& Text)
{
    TDataStoreManagerBase::LogTrace(Text);
}

// ---- load cycle ------------------------------------------------------------------------

void TUnitStockStoreManager::RequestLoad()
{
    // The flag goes up before the request, so that the end of a quick load cannot come first and
    // leave it set with no load running. While it is set, FillDataSet leaves its dataset alone and
    // AttachControl and RefreshData ask for no second load.
    loading_ = true;
    loadCycle_.Request();
}

// Returns true only when this call asked for a load. With a load already running it returns false,
// yet the control is on the list by then and is told when that load ends.
bool TUnitStockStoreManager::AttachControl(QObject* Control, TRefreshDataInfoBase* Argument)
{
    TDataStoreManagerBase::AttachControl(Control, Argument);
    // A view attached while a load runs hears the end of that load.
    if (Control && std::find(controls_.begin(), controls_.end(), Control) == controls_.end())
        controls_.emplace_back(Control);
    if (loading_)
        return false;
    controlArgument_ = Argument;
    // The thread is started once at most: not again while it runs its subscriptions, nor after
    // they are done.
    if (!subscribed_ && !subscribeThread_.Started())
        subscribeThread_.Resume();
    RequestLoad();
    return true;
}

// Asks for a load as AttachControl does, but adds no view. Mode and Argument go to the base class
// only and do not change what is loaded.
bool TUnitStockStoreManager::RefreshData(int Mode, int Argument)
{
    TDataStoreManagerBase::RefreshData(Mode, Argument);
    if (loading_)
        return false;
    if (!subscribed_ && !subscribeThread_.Started())
        subscribeThread_.Resume();
    RequestLoad();
    return true;
}

void TUnitStockStoreManager::OnDataLoaded()
{
    TDataStoreManagerBase::OnDataLoaded();
    LogTrace(QStringLiteral("TUnitStockStoreManager.OnDataLoaded"));
    // With views attached, the flag is lowered here and not in customEvent, which clears it only
    // when no view is left.
    loading_ = false;
}

// One pass of the load cycle, run on the load thread. If InitStore fails, the error is logged and
// the server is asked all the same. LoadFromServer logs its own errors instead of passing them on,
// so a failed load is counted and announced as well; otherwise loading_ would stay set and the
// views would stay blocked.
void TUnitStockStoreManager::LoadOnce()
{
    TraceUnitStock(QStringLiteral("TUnitStockStoreThread.Execute"));
    try {
        InitStore();
    } catch (const std::exception& e) {
        LogWrite(QStringLiteral("加载持仓数据出错:") + QString::fromUtf8(e.what()), QStringLiteral("InitStore"), 0);
    }
    LoadFromServer();
    ++loadsDone_;
    NotifyLoaded();
}

// Waits for the load cycle, not for the main thread. The end-of-load event may still be queued
// when this returns, so loading_ can still be set.
bool TUnitStockStoreManager::WaitLoaded(int TimeoutMs)
{
    return loadCycle_.WaitIdle(TimeoutMs);
}

// Called on the load thread. postEvent may be used from any thread and takes ownership of the
// event, which is why the event is allocated on the heap.
void TUnitStockStoreManager::NotifyLoaded()
{
    // The main thread tells the view, or clears the flag when no view is attached.
    QCoreApplication::postEvent(this, new TUnitStockLoadedEvent);
}

void TUnitStockStoreManager::customEvent(QEvent* Event)
{
    if (Event->type() != WindowMessageType(kWmLoadDataEnd))
        return;
    // Views destroyed without UnregisterLeaf leave null pointers behind; they are removed first,
    // or the test for an empty list would count them as views still waiting.
    std::erase_if(controls_, [](const QPointer<QObject>& c) { return c.isNull(); });
    if (controls_.empty()) {
        loading_ = false;
        return;
    }
    // A view may attach or leave while it handles the event: walk a copy.
    const std::vector<QPointer<QObject>> views = controls_;
    // The pointer is tested again at its turn, because the handler of an earlier view may have
    // destroyed a later one.
    for (const QPointer<QObject>& view : views)
        if (view) {
            // sendEvent calls the handler at once and leaves ownership with the caller, so an
            // event on the stack will do, and one view's handling leaves no trace in the event the
            // next one gets.
            TUnitStockLoadedEvent e;
            QCoreApplication::sendEvent(view, &e);
        }
}

// Decides before a load whether the records held may stay. A change of operator, a change of
// business date or a true answer from TakeFundInitDates empties the store; otherwise the load
// merges into what is there. The metadata guard is held throughout, so ResetStore takes the record
// lock inside it.
void TUnitStockStoreManager::InitStore()
{
    TDataStoreManagerBase::InitStore();
    TDataStoreLocalMetedataManager& meta = MetadataManager();
    const std::lock_guard metaGuard(meta.Guard());
    const QString op = LoginOperatorNumber();
    if (op.compare(operatorNo_, Qt::CaseInsensitive) != 0) {
        if (localService_)
            localService_->SetOperator(op);
        // Noted under the operator held until now, so this has to come before operatorNo_ takes
        // the new number below.
        meta.UpdateItem(meta.EntrustStoreDate, -1, operatorNo_);
        ResetStore();
        operatorNo_ = op;
    }
    const int date = CacheBusinessDate();
    meta.Prepare();
    // The date is stored in the metadata only after the reset, so the next load on the same date
    // finds them equal and keeps the records.
    if (date != meta.UnitStockStoreDate) {
        if (localService_)
            localService_->SetBusinessDate(date);
        meta.UpdateItem(date, -1, operatorNo_);
        ResetStore();
        meta.UnitStockStoreDate = date;
    }
    if (meta.TakeFundInitDates(3))
        ResetStore();
}

// Empties the store under the record lock and puts the cursors back to 0, so the next load asks
// from the first unit. The change queues, the security index and the shown list hold plain
// pointers to the records, so they are emptied in the same locked stretch in which the records are
// freed. The reload queue owns its items and can stay.
void TUnitStockStoreManager::ResetStore()
{
    std::lock_guard r(recordLock_);
    recordCount_ = 0;
    lastKey_ = 0;
    maxInsertUnitId_ = 0;
    maxOtherUnitId_ = 0;
    maxRealDealSerial_ = 0;
    insertRows_.clear();
    updateRows_.clear();
    {
        // The smaller locks are taken one after another, not together, each inside the record lock
        // as elsewhere in the class.
        std::lock_guard g(queueMutex_);
        changedQueue_.clear();
    }
    {
        std::lock_guard g(quoteChangeLock_);
        quoteChanged_.clear();
    }
    {
        std::lock_guard g(indexLock_);
        securityIndex_.clear();
    }
    {
        std::lock_guard g(shownLock_);
        shownKeys_.clear();
    }
    // This frees the records. From here on a pointer handed out earlier, by Find for example, is
    // no longer valid.
    entities_.clear();
    keys_.clear();
    shownIndex_.clear();
    // FillDataSet builds its list of shown records again at the next call.
    shownDirty_ = true;
    localDataLoaded_ = false;
}

// Reads no rows. It sets the paging cursors to 0, so that the server sends the positions from the
// start, and counts the quote codes again from the records still held. LoadFromServer lowers
// localDataLoaded_ first, so this happens on each load and not just the first.
void TUnitStockStoreManager::LoadDataFromLocal()
{
    if (localDataLoaded_)
        return;
    LogTrace(QStringLiteral("TUnitStockStoreManager.LoadDataFromLocal Start"));
    lastKey_ = 0;
    recordCount_ = 0;
    maxInsertUnitId_ = 0;
    maxOtherUnitId_ = 0;
    LogTrace(QStringLiteral("TUnitStockStoreManager.LoadDataFromLocal End: Count: ") + QString::number(recordCount_) +
             QStringLiteral(", CurrentIdentify: ") + QString::number(lastKey_, 'g', 15));
    localDataLoaded_ = true;
    TUnitStockEntities held;
    {
        std::lock_guard r(recordLock_);
        held.reserve(entities_.size());
        for (const auto& e : entities_)
            held.push_back(static_cast<TUnitStockStoreEntity*>(e.get()));
        std::lock_guard g(codesLock_);
        // The counts start from nothing. Added on top of those of the last load, two records of
        // one code would count 4 after a reload instead of 2.
        subscribedCodes_.clear();
    }
    std::lock_guard r(recordLock_);
    AddQuoteCodes(held);
}

// Loads the positions page by page. Three cursors say where a page starts: the highest unit
// inserted, the highest change flag and the highest unit of the other rows. Each round takes an
// answer, asks for the following page if it can already be worked out, then reads and merges the
// rows. The index and the quote subscriptions follow after the last page. On an exception the
// pages merged so far stay in the store.
void TUnitStockStoreManager::LoadFromServer()
{
    try {
        localDataLoaded_ = false;
        ForgetReferenceNames();
        LoadDataFromLocal();
        TDaqUnitStockInput request;
        request.l_operator_no = int(StrToIntNoComma(LoginOperatorNumber()));
        // The row limit of a page, for each of the three row groups by itself. The tests for a
        // full page here and in NextPageOf use the same field.
        request.l_max_return_count = 500;
        LogTrace(QStringLiteral("TUnitStockStoreManager 从服务器加载数据 Start"));
        {
            std::lock_guard g(codesLock_);
            // LoadDataFromLocal has just listed the codes of the held records as new. They are
            // dropped here, so that SubscribeQuotes asks only for codes which first turn up in
            // this load, unless the quotes were unsubscribed and are all needed again.
            newCodes_.clear();
        }
        loadPasses_ = 0;
        const auto cursorOf = [this](TDaqUnitStockInput& r) {
            r.l_unit_id = maxInsertUnitId_;
            r.l_data_change_flag = lastKey_;
            r.l_start_unit_id = maxOtherUnitId_;
        };
        const auto sameCursor = [](const TDaqUnitStockInput& a, const TDaqUnitStockInput& b) {
            return a.l_unit_id == b.l_unit_id && a.l_data_change_flag == b.l_data_change_flag &&
                   a.l_start_unit_id == b.l_start_unit_id;
        };
        // The next page is asked as soon as the last one's reply tells where it goes, and the
        // back office answers it while that reply's rows are read and merged.
        TBinaryCallInFlight call;
        TDaqUnitStockReply reply;
        cursorOf(request);
        TDaqUnitStockService::Ask(call, request);
        for (;;) {
            // The row lists are members and keep what the last page left, such as updates without
            // a record. Cleared here, they also make the merge after a failed answer do nothing.
            insertRows_.clear();
            updateRows_.clear();
            otherRows_.clear();
            QString fail;
            const int rc = TDaqUnitStockService::Answer(call, reply, &fail);
            ++loadPasses_;
            // A copy, because request must keep the cursors of the page now being merged for the
            // test of movement further down.
            TDaqUnitStockInput next = request;
            const bool ahead = rc == 0 && NextPageOf(reply, next);
            if (ahead)
                TDaqUnitStockService::Ask(call, next);
            if (rc == 0)
                TDaqUnitStockService::Read(reply, insertRows_, updateRows_, otherRows_);
            else
                LogWrite(QStringLiteral("加载持仓数据出错:") + QString::number(rc) + QLatin1Char(' ') + fail,
                         QStringLiteral("LoadFromServer"), 0);
            // Called with the page number after the rows are read and before they are merged, with
            // no lock taken by this method.
            if (options_.PageRead)
                options_.PageRead(loadPasses_);
            // A page that came back full may have more behind it, whether its rows were new or not.
            const bool full = int(insertRows_.size()) >= request.l_max_return_count ||
                              int(updateRows_.size()) >= request.l_max_return_count ||
                              int(otherRows_.size()) >= request.l_max_return_count;
            {
                // Merging and counting the codes happen in one locked stretch, so no reader sees a
                // page half applied. MergeServerRows takes the same lock again, so it has to
                // remain a recursive one.
                std::lock_guard r(recordLock_);
                MergeServerRows();
                AddQuoteCodes(insertedNow_);
                // After the merge updateRows_ holds only the rows for which no record was found.
                // Their codes are counted too, so their quotes are subscribed with the rest.
                TUnitStockEntities updates;
                for (const auto& u : updateRows_)
                    updates.push_back(u.get());
                AddQuoteCodes(updates);
            }
            // Compares the cursors that asked for this page with those the merge left. If none
            // moved, the same request would bring the same page for ever.
            const bool moved = request.l_unit_id != maxInsertUnitId_ || request.l_data_change_flag != lastKey_ ||
                               request.l_start_unit_id != maxOtherUnitId_;
            // stop when no page was full, or when a full page moved no cursor (it would come back the same);
            // a page asked ahead all the same is dropped with the call
            if (rc != 0 || !full || !moved)
                break;
            cursorOf(request);
            // a record added meanwhile (a pushed deal) may have moved the cursor elsewhere: ask again
            if (!ahead || !sameCursor(request, next))
                TDaqUnitStockService::Ask(call, request);
        }
        // Records merged above are not reached by quotes until the index is built, so it comes
        // before the subscription; the first quotes to arrive then find their records.
        BuildGroupIndex();
        SubscribeQuotes();
    } catch (const std::exception& e) {
        LogTrace(QStringLiteral("加载持仓数据出错:") + QString::fromUtf8(e.what()));
        LogWrite(QStringLiteral("加载持仓数据出错:") + QString::fromUtf8(e.what()), QStringLiteral("LoadFromServer"), 0);
    }
}

// Works out the cursors of the following page from the raw reply, before its rows are turned into
// records. It returns false and leaves Request alone when no group is full or no cursor would
// move. With cursors at 0 and 500 inserts for units 1001 to 1500, unit and start both become 1500
// and the flag becomes the highest in the rows. The rules must follow MergeServerRows; where the
// two differ, LoadFromServer notices and asks again.
bool TUnitStockStoreManager::NextPageOf(TDaqUnitStockReply& Reply, TDaqUnitStockInput& Request)
{
    // The cursors as MergeServerRows will raise them: by every insert row, by the update and
    // other rows of keys held (before the page or among its inserts).
    const int max = Request.l_max_return_count;
    if (Reply.Inserts < max && Reply.Updates < max && Reply.Others < max)
        return false;
    double unit = maxInsertUnitId_, flag = lastKey_, start = maxOtherUnitId_;
    const auto raise = [](double& to, double v) {
        if (FloatLess(to, v))
            to = v;
    };
    TBiz2Unpacker& reply = Reply.Packet;
    std::vector<std::int64_t> inserted;
    if (Reply.Inserts > 0 && reply.SelectDataset("unitstock_insert")) {
        TUnitStockStoreEntity::TReplyRow row(reply);
        inserted.reserve(size_t(Reply.Inserts));
        // An insert row raises all three cursors, as in the merge, whether or not its key is held
        // already.
        for (reply.First(); !reply.IsEOF(); reply.Next()) {
            const double key = row.Number("l_unit_id");
            raise(flag, row.Number("l_data_change_flag"));
            raise(unit, key);
            raise(start, key);
            inserted.push_back(StoreKeyOf(key));
        }
        // Sorted here because the binary search below needs it; the order of the rows in the reply
        // is not relied on.
        std::sort(inserted.begin(), inserted.end());
    }
    // Needed from here on only, since FindHeld reads the list of keys, which the deal worker may
    // change.
    std::lock_guard r(recordLock_);
    const auto held = [&](double key) {
        int pos = 0;
        return FindHeld(pos, key) || std::binary_search(inserted.begin(), inserted.end(), StoreKeyOf(key));
    };
    // Updates for units without a record do not count: the merge leaves their change flags out of
    // the cursor as well.
    if (Reply.Updates > 0 && reply.SelectDataset("unitstock_update")) {
        TUnitStockStoreEntity::TReplyRow row(reply);
        for (reply.First(); !reply.IsEOF(); reply.Next())
            if (held(row.Number("l_unit_id")))
                raise(flag, row.Number("l_data_change_flag"));
    }
    if (Reply.Others > 0 && reply.SelectDataset("unitstock_other")) {
        TUnitStockStoreEntity::TReplyRow row(reply);
        for (reply.First(); !reply.IsEOF(); reply.Next()) {
            const double key = row.Number("l_unit_id");
            if (held(key))
                raise(start, key);
        }
    }
    // Nothing would move, so asking ahead would only fetch the page that is already here.
    if (unit == Request.l_unit_id && flag == Request.l_data_change_flag && start == Request.l_start_unit_id)
        return false;
    Request.l_unit_id = unit;
    Request.l_data_change_flag = flag;
    Request.l_start_unit_id = start;
    return true;
}

// Brings one page into the store. Insert rows become new records or overwrite held ones, update
// rows change the amounts of held records, and other rows change only their quote figures. It
// leaves the new records in insertedNow_ and the updates without a record in updateRows_, and
// LoadFromServer takes the quote codes from both.
void TUnitStockStoreManager::MergeServerRows()
{
    std::lock_guard r(recordLock_);
    shownDirty_ = true;
    insertedNow_.clear();
    const auto raise = [](double& to, double v) {
        if (FloatLess(to, v))
            to = v;
    };
    // Keys of a page come in ascending order: appending at the end is the common case.
    for (auto& row : insertRows_) {
        // The highest deal serial already contained in the server's amounts. TreatSubEntrust skips
        // pushed deals up to it, so they are not added twice: with 900 here, deal 900 is passed
        // over and deal 901 is applied.
        if (row->l_max_realdeal_serial_no > maxRealDealSerial_)
            maxRealDealSerial_ = row->l_max_realdeal_serial_no;
        int pos = 0;
        const double key = row->l_unit_id;
        raise(lastKey_, row->l_data_change_flag);
        // the cursor moves over rows held already as well, or a reload would stop at the first page
        raise(maxInsertUnitId_, key);
        // the row brings its price and previous close: the back office need not send them again
        raise(maxOtherUnitId_, key);
        // above the last key held (a first load's every row) it goes at the end without a search
        const bool last = keys_.empty() || keys_.back() < StoreKeyOf(key);
        if (last)
            pos = int(entities_.size());
        // When the key is not held, FindHeld leaves in pos the place where it belongs, and the
        // insert below uses that.
        if (!last && FindHeld(pos, key)) {
            // The held record is overwritten in place and not exchanged, so the pointers to it in
            // the security index and the change queues stay good.
            TUnitStockStoreEntity::Assign(*static_cast<TUnitStockStoreEntity*>(entities_[size_t(pos)].get()), *row);
            row.reset();
        } else {
            // The plain pointer is noted before the row is moved away. The record itself stays
            // where it is in memory; only its ownership passes to the store.
            insertedNow_.push_back(row.get());
            InsertHeld(pos, std::move(row));
        }
    }
    insertRows_.clear();
    recordCount_ = int(entities_.size());
    // Updates for units not held are set aside here. Their change flags do not raise lastKey_, so
    // the cursor does not pass over them on their account.
    TUnitStockRows keep;
    for (auto& row : updateRows_) {
        if (row->l_max_realdeal_serial_no > maxRealDealSerial_)
            maxRealDealSerial_ = row->l_max_realdeal_serial_no;
        int pos = 0;
        if (FindHeld(pos, row->l_unit_id)) {
            TUnitStockStoreEntity::MergeAmounts(*static_cast<TUnitStockStoreEntity*>(entities_[size_t(pos)].get()), *row);
            raise(lastKey_, row->l_data_change_flag);
        } else {
            keep.push_back(std::move(row));
        }
    }
    updateRows_ = std::move(keep);
    recordCount_ = int(entities_.size());
    // Rows for units that are not held are ignored, and they do not move their cursor either.
    for (const auto& row : otherRows_) {
        int pos = 0;
        if (FindHeld(pos, row->l_unit_id)) {
            TUnitStockStoreEntity::MergeQuote(*static_cast<TUnitStockStoreEntity*>(entities_[size_t(pos)].get()), *row);
            raise(maxOtherUnitId_, row->l_unit_id);
        }
    }
}

namespace {

// Unit numbers mostly run without gaps: one guess from the spread of the keys finds most of
// them. -1 when the key lies outside the keys (or they are too few to guess).
std::ptrdiff_t SpreadGuess(const std::vector<std::int64_t>& keys, std::int64_t key)
{
    // The key must lie strictly between the first and the last, which also keeps the spread above
    // zero and the result inside the list. With 101 keys from 1000 to 3000, key 1500 gives 500 /
    // 2000 * 100 = slot 25.
    if (keys.size() <= 16 || !(keys.front() < key && key < keys.back()))
        return -1;
    const double spread = double(keys.back() - keys.front());
    return std::ptrdiff_t(double(key - keys.front()) / spread * double(keys.size() - 1));
}

// The slot FindHeld looks at first for a key; -1 for none.
std::ptrdiff_t FirstLook(const std::vector<std::int64_t>& keys, std::int64_t key)
{
    // Serves only to fetch memory early and does not check that the key is there. With 100 as the
    // first key, 105 gives slot 5. It should look where FindHeld looks first; if the two drift
    // apart, results stay right but the wrong memory is fetched.
    const std::int64_t offset = keys.empty() ? -1 : key - keys.front();
    if (offset >= 0 && offset < std::int64_t(keys.size()))
        return std::ptrdiff_t(offset);
    return SpreadGuess(keys, key);
}

}  // namespace

// Tells whether a unit is held. Position is set in both cases: to the slot of the key, or to the
// slot where it has to be inserted to keep the order. The caller holds the record lock, and
// Position is good only until the keys change.
bool TUnitStockStoreManager::FindHeld(int& Position, double Key) const
{
    const std::int64_t key = StoreKeyOf(Key);
    auto from = keys_.begin(), to = keys_.end();
    const std::int64_t offset = keys_.empty() ? -1 : key - keys_.front();
    if (offset >= 0 && offset < std::int64_t(keys_.size())) {
        // The keys are distinct and ascending, so a key stands no further in than its distance
        // from the first: there in a run without gaps, whatever far-off units were added after
        // it, and a few steps back over the gaps below it.
        to = from + offset + 1;
        if (*(to - 1) == key) {
            Position = int(offset);
            return true;
        }
        auto above = to - 1;  // above the key
        // Walks back in steps of 1, 2, 4 and so on until it meets a key that is not above the one
        // sought. With keys 100, 101, 103, 104, 107 and 104 sought, the distance gives slot 4,
        // which holds 107; one step back is 104, so only slot 3 is left to search. For 102 the
        // search ends at slot 2, its place for inserting.
        std::ptrdiff_t step = 1;
        while (above - from > step && *(above - step) > key) {
            above -= step;
            step *= 2;
        }
        if (above - from > step)
            from = above - step;
        to = above;
    } else if (const std::ptrdiff_t at = SpreadGuess(keys_, key); at >= 0) {
        // a wrong guess halves the range the search walks
        const auto guess = from + at;
        if (*guess == key) {
            Position = int(at);
            return true;
        }
        if (*guess < key)
            from = guess + 1;
        else
            to = guess;
    }
    // The range may have shrunk to nothing or may end behind the last key, hence the test for the
    // end before the key is compared.
    const auto it = std::lower_bound(from, to, key);
    Position = int(it - keys_.begin());
    return it != keys_.end() && *it == key;
}

// keys_ and entities_ run in parallel: slot n of one belongs to slot n of the other, so nothing
// may insert into just one of them. Position has to come from FindHeld, or be the end for a key
// above the last one held.
void TUnitStockStoreManager::InsertHeld(int Position, std::unique_ptr<TUnitStockStoreEntity> Record)
{
    // The key goes in first, because the next line moves the record away.
    keys_.insert(keys_.begin() + Position, StoreKeyOf(Record->l_unit_id));
    entities_.insert(entities_.begin() + Position, std::move(Record));
}

void TUnitStockStoreManager::AddRecord(std::unique_ptr<TUnitStockStoreEntity> Record)
{
    std::lock_guard r(recordLock_);
    shownDirty_ = true;
    int pos = 0;
    // Kept because Record is empty after the move, while the index and the quote codes below still
    // need the record.
    TUnitStockStoreEntity* e = Record.get();
    if (FindHeld(pos, Record->l_unit_id)) {
        // the replaced record leaves the security index with it: quotes would reach freed memory
        auto* old = static_cast<TUnitStockStoreEntity*>(entities_[size_t(pos)].get());
        {
            std::lock_guard g(indexLock_);
            const auto it = securityIndex_.find(old->SecurityKey());
            if (it != securityIndex_.end()) {
                std::erase(it->second, old);
                // An empty list is removed with its key, so the index names only securities that
                // have records.
                if (it->second.empty())
                    securityIndex_.erase(it);
            }
        }
        entities_[size_t(pos)] = std::move(Record);
    } else {
        InsertHeld(pos, std::move(Record));
    }
    AddQuoteCodes({e});
    std::lock_guard g(indexLock_);
    securityIndex_[e->SecurityKey()].push_back(e);
}

// Counts how many of the given records use each quote code. A code seen for the first time also
// goes into newCodes_, where SubscribeQuotes picks it up. Three new records of one code give a
// count of 3 but one new code. Records without a code are passed over, since there is nothing to
// subscribe.
void TUnitStockStoreManager::AddQuoteCodes(const TUnitStockEntities& Records)
{
    std::lock_guard g(codesLock_);
    for (const TUnitStockStoreEntity* e : Records) {
        if (e->vc_inter_code.isEmpty())
            continue;
        auto it = subscribedCodes_.find(e->vc_inter_code);
        if (it != subscribedCodes_.end()) {
            ++it->second;
        } else {
            subscribedCodes_.emplace(e->vc_inter_code, 1);
            newCodes_.emplace(e->vc_inter_code, 1);
        }
    }
}

// Builds the index from security to records anew, under both locks, so ApplyQuotes finds either
// the old index or the complete new one. Records are added in the order of the store, that is by
// unit number.
void TUnitStockStoreManager::BuildGroupIndex()
{
    std::lock_guard r(recordLock_);
    std::lock_guard g(indexLock_);
    securityIndex_.clear();
    // The records of a security share their names' texts with the load's cache: a key is made
    // once for each pair of texts, not once a record.
    struct TTextsHash {
        size_t operator()(const std::pair<const void*, const void*>& p) const
        {
            return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
        }
    };
    // Looks texts up by the address of their characters and not by content. Equal texts at
    // different addresses merely get a second entry here, which leads to the same list, since
    // SecurityKey comes out the same. The pointers to the lists require an index that keeps its
    // elements in place while others are added.
    std::unordered_map<std::pair<const void*, const void*>, TUnitStockEntities*, TTextsHash> lists;
    for (const auto& e : entities_) {
        auto* u = static_cast<TUnitStockStoreEntity*>(e.get());
        const std::pair<const void*, const void*> texts(u->vc_report_code.constData(), u->c_market_no.constData());
        auto it = lists.find(texts);
        if (it == lists.end())
            it = lists.emplace(texts, &securityIndex_[u->SecurityKey()]).first;
        it->second->push_back(u);
    }
}

// ---- quotes ------------------------------------------------------------------------------

QString TUnitStockStoreManager::QuoteEntry(const QString& InterCode)
{
    // Builds the fixed entry of 7 characters for a security: the first character of the market,
    // then up to 6 of the code, filled with blanks. Market 1 and code 700 give 1700 followed by
    // three blanks. A security that is not in the cache, or has no market, gives an empty text,
    // which the callers skip.
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr;
    if (!s)
        return {};
    const QString market = GbkDecode(s->Market), code = GbkDecode(s->ReportCode);
    if (market.isEmpty())
        return {};
    return (market.left(1) + code.left(6)).leftJustified(7, QLatin1Char(' '));
}

namespace {
// The entries are packed end to end without separators, so each must take exactly 7 bytes: two
// entries make 14 bytes and a count of 2. An entry of another length would shift all those behind
// it.
void SubscribeEntries(const std::vector<QString>& entries, bool subscribe, IHqCallBack* callback)
{
    if (entries.empty())
        return;
    QByteArray packed;
    for (const QString& e : entries)
        packed += e.toLatin1().left(7).leftJustified(7, ' ');
    if (subscribe)
        SubscribeQuoteListEx(packed.constData(), int(entries.size()), callback);
    else
        UnsubscribeQuoteListEx(packed.constData(), int(entries.size()), callback);
}
}  // namespace

// Normally subscribes only the codes that are new since the last call. After UnsubscribeQuotes
// none is active any more, so the whole list of codes is subscribed again.
void TUnitStockStoreManager::SubscribeQuotes()
{
    std::vector<QString> codes;
    {
        std::lock_guard g(codesLock_);
        for (const auto& [code, n] : quoteUnsubscribed_ ? subscribedCodes_ : newCodes_)
            codes.push_back(code);
        if (!quoteUnsubscribed_ && !newCodes_.empty())
            newCodes_.clear();
    }
    // Sorted so that the request does not depend on the order in which the map hands out its
    // codes. The stock cache is then asked with the codes lock already released.
    std::sort(codes.begin(), codes.end());
    std::vector<QString> entries;
    for (const QString& c : codes)
        if (const QString e = QuoteEntry(c); !e.isEmpty())
            entries.push_back(e);
    try {
        SubscribeEntries(entries, true, callback_.get());
    } catch (const std::exception& e) {
        // A failure is logged and does not end the load: the positions are shown with the prices
        // the server sent.
        LogWrite(QStringLiteral("订阅行情失败:") + QString::fromUtf8(e.what()), QStringLiteral("SubscribeQuotes"), 6);
    }
    quoteUnsubscribed_ = false;
}

// Ends the quotes for all the codes but keeps the list, so that SubscribeQuotes can bring them
// back. A second call finds the flag set and returns, as when the last view has left and the
// destructor calls it once more.
void TUnitStockStoreManager::UnsubscribeQuotes()
{
    std::vector<QString> codes;
    {
        std::lock_guard g(codesLock_);
        if (subscribedCodes_.empty() || quoteUnsubscribed_)
            return;
        for (const auto& [code, n] : subscribedCodes_)
            codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end());
    std::vector<QString> entries;
    for (const QString& c : codes)
        if (const QString e = QuoteEntry(c); !e.isEmpty())
            entries.push_back(e);
    try {
        SubscribeEntries(entries, false, callback_.get());
    } catch (const std::exception& e) {
        LogWrite(QStringLiteral("取消订阅行情失败:") + QString::fromUtf8(e.what()), QStringLiteral("UnsubscribeQuotes"), 6);
    }
    quoteUnsubscribed_ = true;
}

// Subscribes one security, for a position that a pushed deal has just opened. The packed entry is
// taken apart again: its first character is the market, and the rest without the blanks is the
// code.
void TUnitStockStoreManager::SubscribeQuote(const QString& InterCode)
{
    const QString e = QuoteEntry(InterCode);
    if (!e.isEmpty()) {
        try {
            HqSubAutoPushEx(e.left(1), e.mid(1).trimmed(), callback_.get());
        } catch (const std::exception& ex) {
            LogWrite(QStringLiteral("订阅行情失败:") + QString::fromUtf8(ex.what()), QStringLiteral("SubscribeQuote"), 6);
        }
    }
    quoteUnsubscribed_ = false;
}

void TUnitStockStoreManager::QueueQuoteReply(void* Reply, int Length, void (*Release)(void*))
{
    // The release function travels with the buffer, so the queue can hold the reply beyond this
    // call and ApplyQuotes can work on it later.
    quoteQueue_.Push(Reply, Length, Release);
}

// Reprices the records of the securities with waiting quotes. TakeLatest gives one quote for each
// security, so a burst of ticks costs one pass over its records. Every record of the security is
// brought up to date, but only those that a view shows at the moment are put down for notice.
void TUnitStockStoreManager::ApplyQuotes()
{
    try {
        std::map<QString, TQueuedQuote> latest = quoteQueue_.TakeLatest();
        TUnitStockEntities changed;
        {
            std::lock_guard r(recordLock_);
            std::lock_guard i(indexLock_);
            std::lock_guard shown(shownLock_);
            for (auto& [key, q] : latest) {
                const auto it = securityIndex_.find(key);
                if (it == securityIndex_.end())
                    continue;
                // The quote carries the price in thousandths: 12340 becomes 12.34, and a position
                // of 1000 is then worth 12340.
                const double price = double(q.Quote->LastPrice()) / 1000;
                // the index lists a security's records under its code and market: each one is the quote's
                const TUnitStockEntities& records = it->second;
                for (size_t k = 0; k < records.size(); ++k) {
                    // records lie apart in memory: ask for the next ones while this one is worked
                    if (k + 8 < records.size())
                        __builtin_prefetch(records[k + 8]);
                    TUnitStockStoreEntity* e = records[k];
                    e->en_last_price = price;
                    e->en_value = price * e->l_current_amount;
                    // The new price and value have to be in place before the dependent figures are
                    // worked out again.
                    TUnitStockStoreEntity::Recalculate(*e);
                    if (ShownInAView(StoreKeyOf(e->l_unit_id)))
                        changed.push_back(e);
                }
            }
        }
        if (!changed.empty()) {
            // Taken only after the three locks above are released, so the dispatch to the views is
            // held up no longer than the append takes.
            std::lock_guard c(quoteChangeLock_);
            quoteChanged_.insert(quoteChanged_.end(), changed.begin(), changed.end());
        }
    } catch (const std::exception&) {
        // the items taken are dropped; the next pass starts with those queued since
    }
}

// ---- pushes ------------------------------------------------------------------------------

void TUnitStockStoreManager::SubscribeMessages()
{
    SubscribeEntrustMsg();
}

// Subscribes to deals and position notices for each asset of the operator, and once to transfer
// notices for everyone. A single subscription that is refused is logged and the others go on.
void TUnitStockStoreManager::SubscribeEntrustMsg()
{
    try {
        // the thread subscribes on a context of its own
        QString fail;
        // The context is remembered because the destructor has to end this link from a thread of
        // its own.
        if (TuxedoInitFromEnv(fail) == 0)
            ownLink_ = CurrentTuxedoContext();
        const QStringList assets =
            MemStoreOperatorAssets(QStringLiteral("2"), QStringLiteral("1")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& a : assets) {
            QString err;
            if (!subscribe_->Subscribe(QString(pushes::kRealDeal), pushes::AssetFilter(a), err))
                LogWrite(QStringLiteral("委托数据本地缓存：订阅现货成交回报主推数据失败：") + err,
                         QStringLiteral("SubscribeEntrustMsg"), 6);
            // The unit's position notices, under the unit's filter like its deals: handled below,
            // they would never arrive without it.
            if (!subscribe_->Subscribe(QString(pushes::kPositionNotice), pushes::AssetFilter(a), err))
                LogWrite(QStringLiteral("委托数据本地缓存：订阅持仓变动主推数据失败：") + err,
                         QStringLiteral("SubscribeEntrustMsg"), 6);
        }
        QString err;
        if (!subscribe_->Subscribe(QString(pushes::kTransferNotice), QString(pushes::kEveryone), err))
            LogWrite(QStringLiteral("委托数据本地缓存：订阅资金证券划转，日初始化主推失败：") + err,
                     QStringLiteral("SubscribeEntrustMsg"), 6);
        // Tells AttachControl and RefreshData that they need not start the subscribe thread.
        subscribed_ = true;
    } catch (const std::exception& e) {
        LogWrite(QStringLiteral("委托数据本地缓存：订阅主推数据。异常：") + QString::fromUtf8(e.what()),
                 QStringLiteral("SubscribeEntrustMsgErro"), 0);
    }
}

// Compares against the same list of assets that the subscriptions were made for. A notice with
// asset number 0 names no asset and counts as the operator's own.
bool TUnitStockStoreManager::IsOwnAsset(int AssetId)
{
    if (AssetId == 0)
        return true;
    const QString id = QString::number(AssetId);
    for (const QString& line :
         MemStoreOperatorAssets(QStringLiteral("2"), QStringLiteral("1")).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.trimmed() == id)
            return true;
    return false;
}

// Keeps a short text cell as raw bytes inside the object, so a deal can be queued without building
// a string. Numeric types and texts too long for the buffer go the slower way through AsString. A
// size_ of -1 marks that second form; Text and Equals choose by it.
void TPushedText::Read(const TBizField* Field, const TBiz2FieldImpl* Cell)
{
    // a text cell reads as its bytes decoded: the bytes will do until a text is asked for
    const char type = Cell ? Cell->GetType() : 0;
    if (Cell && Cell->GetIndex() >= 0 && type != 'I' && type != 'F' && type != 'R' && type != 'C') {
        const QByteArrayView b = Cell->RawText();
        if (b.size() <= qsizetype(bytes_.size())) {
            if (!b.isEmpty())
                std::memcpy(bytes_.data(), b.data(), size_t(b.size()));
            // The size is held in a qint8, so the buffer must not grow beyond 127 bytes.
            size_ = qint8(b.size());
            // Noted once here so that Equals can compare byte by byte. This holds only below 0x80,
            // where a GBK byte is one character with the same code.
            ascii_ = std::all_of(b.begin(), b.end(), [](char c) { return uchar(c) < 0x80; });
            text_ = QString();
            return;
        }
    }
    size_ = -1;
    text_ = Field ? Field->AsString() : QString();
}

// Decodes on each call and keeps nothing, so code that needs the text more than once should hold
// on to the result.
QString TPushedText::Text() const
{
    return size_ < 0 ? text_ : GbkDecode(QByteArrayView(bytes_.data(), size_));
}

bool TPushedText::Equals(const QString& Other) const
{
    if (size_ < 0)
        return text_ == Other;
    // In GBK a Chinese character takes two bytes, so neither the length nor the single bytes can
    // be compared with the other text; it has to be decoded.
    if (!ascii_)
        return Text() == Other;
    // codes and directions are a few characters: compared here rather than by a call
    if (Other.size() != size_)
        return false;
    const QChar* o = Other.constData();
    for (int i = 0; i < size_; ++i)
        if (o[i].unicode() != uchar(bytes_[size_t(i)]))
            return false;
    return true;
}

// Runs for each pushed message and only queues: deals go to dealQueue_, notices to noticeQueue_,
// and TreatSubEntrust applies them later. So the record lock is not needed here, and a long load
// does not hold up the subscription. Message types other than the three known ones are left alone.
void TUnitStockStoreManager::SubscribeMsgReceive(const QString& MsgType, TBizUnpacker* Reply)
{
    if (!Reply)
        return;
    try {
        if (MsgType == pushes::kRealDeal) {
            // the fields the deal application reads, found once for all the packet's rows
            const TObjectRowReader figures(Reply, TUnitStockDealFigures::StaticRecordInfo());
            const TBizField* code = Reply->FindField(QLatin1StringView("vc_inter_code"));
            const TBizField* direction = Reply->FindField(QLatin1StringView("c_entrust_direction"));
            const auto* codeCell = dynamic_cast<const TBiz2FieldImpl*>(code);
            const auto* directionCell = dynamic_cast<const TBiz2FieldImpl*>(direction);
            // the packet's rows queued together: the worker takes them at once
            std::lock_guard g(pushLock_);
            for (Reply->First(); !Reply->IsEOF(); Reply->Next()) {
                TUnitStockPushedDeal d;
                // Rows that cannot be read, or that carry no positive deal serial, are skipped;
                // the serial is what tells a new deal from one already in the loaded amounts.
                if (!figures.Read(&d) || d.l_realdeal_serial_no <= 0)
                    continue;
                d.vc_inter_code.Read(code, codeCell);
                d.c_entrust_direction.Read(direction, directionCell);
                dealQueue_.push_back(std::move(d));
            }
            return;
        }
        for (Reply->First(); !Reply->IsEOF(); Reply->Next()) {
            if (MsgType == pushes::kPositionNotice || MsgType == pushes::kTransferNotice) {
                // 1029 (transfers, day initialisation) asks for a reload like a position notice
                auto item = std::make_unique<TDataPushItemFutureHQORCC>();
                // Transfer notices were subscribed for everyone and are taken whatever asset they
                // name. Position notices count only for the operator's own assets.
                if (item->ReadFromPacket(Reply) && (MsgType == pushes::kTransferNotice || IsOwnAsset(item->l_asset_id))) {
                    std::lock_guard g(pushLock_);
                    noticeQueue_.push_back(std::move(item));
                }
            } else {
                return;
            }
        }
    } catch (const std::exception& e) {
        const QString m = QString::fromUtf8(e.what());
        LogWrite(QStringLiteral("[EntrustSubReceive]获取主推数据出错:e.Message=") + m, QStringLiteral("SubscribeMsgReceive"),
                 0);
        // Logged first and then passed on as a KwError, so the caller learns of it too. Rows
        // queued before the error stay queued.
        throw KwError(QStringLiteral("处理委托主推数据出错:") + m);
    }
}

// Applies the queued deals to the records and turns the queued notices into reload requests, until
// nothing is pending. The push lock is held just long enough to swap a queue out, so new messages
// can arrive while a batch is worked through.
void TUnitStockStoreManager::TreatSubEntrust()
{
    std::vector<TUnitStockPushedDeal>& batch = dealBatch_;
    // the direction's side by market and direction, asked of the cache once each in a run
    struct TSide {
        QString market, direction;
        bool buying;
    };
    std::vector<TSide> sides;
    try {
        while (dealThread_->PendingPushCount() > 0) {
            {
                std::lock_guard g(pushLock_);
                // The emptied batch of the last round goes back as the new queue with its memory,
                // so steady traffic does not allocate again and again.
                batch.swap(dealQueue_);
            }
            for (size_t at = 0; at < batch.size(); ++at) {
                const TUnitStockPushedDeal& d = batch[at];
                // The level is asked before the text is put together, because building it for each
                // deal would cost more than applying the deal.
                if (dealThread_->Logs(6)) {
                    size_t changed;
                    {
                        std::lock_guard q(queueMutex_);
                        changed = changedQueue_.size();
                    }
                    dealThread_->Log(QStringLiteral("==RealDeal==,EntrustSerialNo=") +
                                         QString::number(d.l_entrust_serial_no) + QStringLiteral(",EntrustDirection=") +
                                         d.c_entrust_direction.Text() + QStringLiteral(",RealdealSerialNo") +
                                         QString::number(d.l_realdeal_serial_no) + QStringLiteral(",InterCode=") +
                                         d.vc_inter_code.Text() + QStringLiteral(",count:") + QString::number(changed),
                                     QStringLiteral("TreatSubEntrust"), 6);
                }
                if (maxRealDealSerial_ < d.l_realdeal_serial_no && d.l_unit_id == 0) {
                    // A deal that names no position cannot be placed: every such deal would pile
                    // into one record of key 0. The back office knows where it went: load again.
                    auto reload = std::make_unique<TDataPushItemFutureHQORCC>();
                    reload->l_asset_id = d.l_asset_id;
                    reload->vc_inter_code = d.vc_inter_code.Text();
                    std::lock_guard q(queueMutex_);
                    reloadQueue_.push_back(std::move(reload));
                } else if (maxRealDealSerial_ < d.l_realdeal_serial_no) {
                    // Taken for one deal at a time, so views, quotes and a running load get their
                    // turn between the deals of a long batch.
                    std::lock_guard r(recordLock_);
                    int pos = 0;
                    // Memory is asked ahead while this deal is applied: the key and record slot of
                    // the deal sixteen further on, the record (its figures, market and code) of
                    // the one eight further on, whose slot was asked eight deals ago.
                    constexpr size_t ahead = 8;
                    if (at + 2 * ahead < batch.size())
                        if (const std::ptrdiff_t g = FirstLook(keys_, StoreKeyOf(batch[at + 2 * ahead].l_unit_id)); g >= 0) {
                            __builtin_prefetch(keys_.data() + g);
                            __builtin_prefetch(entities_.data() + g);
                        }
                    // pos is only borrowed here for the later deal; the lookup for the current
                    // deal below sets it afresh.
                    if (at + ahead < batch.size() && FindHeld(pos, batch[at + ahead].l_unit_id)) {
                        const char* next = reinterpret_cast<const char*>(entities_[size_t(pos)].get());
                        for (int line = 0; line < 6; ++line)
                            __builtin_prefetch(next + 64 * line);
                    }
                    // From here to the insert further down the record lock is held and no key is
                    // added, so pos remains the right place for a new record.
                    const bool held = FindHeld(pos, d.l_unit_id);
                    // a held record of the deal's security knows its market already
                    const auto* record = held ? static_cast<const TUnitStockStoreEntity*>(entities_[size_t(pos)].get())
                                              : nullptr;
                    const QString& market = record && !record->c_market_no.isEmpty() &&
                                                    d.vc_inter_code.Equals(record->vc_inter_code)
                                                ? record->c_market_no
                                                : CachedStockMarket(d.vc_inter_code.Text());
                    auto side = std::find_if(sides.begin(), sides.end(), [&](const TSide& k) {
                        return k.market == market && d.c_entrust_direction.Equals(k.direction);
                    });
                    // A pair of market and direction met for the first time is asked once and then
                    // remembered for this run. The list stays short, so walking it is cheap.
                    if (side == sides.end()) {
                        const QString direction = d.c_entrust_direction.Text();
                        side = sides.insert(sides.end(), {market, direction, IsBuyingDirection(market, direction)});
                    }
                    const bool buying = side->buying;
                    const double amount = d.l_deal_amount, money = d.l_deal_amount * d.en_deal_price;
                    if (held) {
                        auto* e = static_cast<TUnitStockStoreEntity*>(entities_[size_t(pos)].get());
                        const bool wasShown = e->IsShown();
                        // A buy raises the amount and the frozen part but not the usable part.
                        // With 1000 held, buying 200 at 10.5 gives 1200 held, 200 more frozen and
                        // 2100 more buy balance.
                        if (buying) {
                            e->l_current_amount += amount;
                            e->l_buy_amount += amount;
                            e->en_buy_balance += money;
                            e->en_buy_fee += d.en_fee_total;
                            e->en_value = e->l_current_amount * e->en_last_price;
                            e->l_frozen_amount += amount;
                            e->en_current_cost += d.en_current_cost;
                            if (dealThread_->Logs(5))
                                dealThread_->Log(QStringLiteral("aEntity.l_current_amount:") +
                                                     QString::number(e->l_current_amount, 'g', 15) +
                                                     QStringLiteral(",dataItemRealDeal.DealAmount:") +
                                                     QString::number(d.l_deal_amount),
                                                 QStringLiteral("TreatSubEntrust"), 5);
                        } else {
                            // A sale takes from both the held and the usable amount and adds to
                            // the frozen one. With 1000 held and usable, selling 300 at 10 leaves
                            // 700 of each, 300 more frozen and 3000 more sale balance.
                            e->l_current_amount -= amount;
                            e->l_sale_amount += amount;
                            e->en_sale_balance += money;
                            e->en_sale_fee += d.en_fee_total;
                            e->en_value = e->l_current_amount * e->en_last_price;
                            e->l_usable_amount -= amount;
                            e->l_frozen_amount += amount;
                            e->en_current_cost += d.en_current_cost;
                        }
                        TUnitStockStoreEntity::Recalculate(*e);
                        // The list of shown records is built again only when the deal moved this
                        // record into it or out of it, not after each deal.
                        if (wasShown != e->IsShown())
                            shownDirty_ = true;
                        std::lock_guard q(queueMutex_);
                        // A record is queued once for each deal, so the same pointer may come up
                        // several times in one notice to the views.
                        changedQueue_.push_back(e);
                    } else if (buying) {
                        // A buy for a unit not held opens a new record from the deal's own
                        // figures. A sale for such a unit makes no record.
                        auto n = std::make_unique<TUnitStockStoreEntity>();
                        TUnitStockStoreEntity* e = n.get();
                        e->l_unit_id = d.l_unit_id;
                        e->l_asset_id = d.l_asset_id;
                        e->vc_inter_code = d.vc_inter_code.Text();
                        e->l_current_amount = amount;
                        e->l_frozen_amount = amount;
                        // The deal price stands in as the last price until the first quote
                        // arrives, so the position has a value at once.
                        e->en_last_price = d.en_deal_price;
                        e->l_buy_amount = amount;
                        e->en_buy_balance = money;
                        e->en_buy_fee = d.en_fee_total;
                        e->en_current_cost = d.en_current_cost;
                        e->l_date = CacheBusinessDate();
                        TMemStoreRef<IStockInfo> stocks("StockInfo");
                        const RStockinfo* s = stocks.get() ? stocks->GetStock(e->vc_inter_code) : nullptr;
                        // Stays 0 when the stock cache is not there or does not know the security.
                        e->en_yesterday_close_price = s ? s->PreClosePrice : 0;
                        e->l_max_realdeal_serial_no = d.l_realdeal_serial_no;
                        e->en_value = e->l_current_amount * e->en_last_price;
                        e->FillReferenceNames();
                        e->DeliveredAccumulateProfit = 0;
                        TUnitStockStoreEntity::Recalculate(*e);
                        {
                            std::lock_guard q(queueMutex_);
                            changedQueue_.push_back(e);
                        }
                        // Called before the record is in the index, yet no quote is missed:
                        // ApplyQuotes needs the record lock, which is held here until the record
                        // is in place.
                        SubscribeQuote(e->vc_inter_code);
                        InsertHeld(pos, std::move(n));
                        shownDirty_ = true;
                        {
                            std::lock_guard i(indexLock_);
                            securityIndex_[e->SecurityKey()].push_back(e);
                        }
                        {
                            std::lock_guard c(codesLock_);
                            // Noted for later calls of UnsubscribeQuotes and SubscribeQuotes. It
                            // does not go into newCodes_, because the line above has subscribed it
                            // already; a code that is known keeps its count.
                            subscribedCodes_.emplace(e->vc_inter_code, 1);
                        }
                        // A position below zero cannot be right from the deals alone, so the back
                        // office is asked for the true figures.
                        if (e->l_current_amount < 0) {
                            auto reload = std::make_unique<TDataPushItemFutureHQORCC>();
                            reload->l_asset_id = e->l_asset_id;
                            reload->vc_inter_code = e->vc_inter_code;
                            std::lock_guard q(queueMutex_);
                            reloadQueue_.push_back(std::move(reload));
                        }
                    }
                }
            }
            batch.clear();
            if (batch.capacity() > 65536)
                batch = {};  // a burst's room is not kept
            // The notices come after the deals of the round, so the reload they ask for follows
            // those deals. The push lock is taken inside the queue lock here; code that needs both
            // has to keep to this order.
            std::lock_guard q(queueMutex_);
            std::deque<std::unique_ptr<TDataPushItemFutureHQORCC>> notices;
            {
                std::lock_guard g(pushLock_);
                notices.swap(noticeQueue_);
            }
            size_t left = notices.size();
            for (auto& n : notices) {
                if (dealThread_->Logs(6))
                    dealThread_->Log(QStringLiteral("==HQORCC==,asstid=") + QString::number(n->l_asset_id) +
                                         QStringLiteral(",intercode=") + n->vc_inter_code + QStringLiteral("count:") +
                                         QString::number(left--),
                                     QStringLiteral("TreatSubEntrust"), 6);
                reloadQueue_.push_back(std::move(n));
            }
        }
    } catch (const std::exception& e) {
        batch.clear();  // as the deals of a failed run always were
        // The rest of the batch is dropped with the failed deal, and the worker is free to go on
        // with deals queued later.
        dealThread_->Log(QStringLiteral("TreatSubEntrust出错:errmsg:") + QString::fromUtf8(e.what()),
                         QStringLiteral("TreatSubEntrust-error"), 6);
    }
}

// ---- notices to the views -----------------------------------------------------------------

void TUnitStockStoreManager::StartNotifyTimer()
{
    // A QTimer may be started only from the thread it lives in, so this has to be called there.
    // Once the destructor has begun, the timer stays off.
    if (!notifyTimer_->isActive() && !destroying_)
        notifyTimer_->start();
}

bool TUnitStockStoreManager::NotifyTimerActive() const
{
    return notifyTimer_->isActive();
}

// Deals are passed on at each tick, while quotes are gathered first. The timer stops itself when
// no quotes wait or when they have been sent, and StartNotifyTimer sets it going again.
void TUnitStockStoreManager::NotifyTimerTick()
{
    size_t quotes;
    {
        std::lock_guard g(quoteChangeLock_);
        quotes = quoteChanged_.size();
    }
    if (quotes == 0)
        notifyTimer_->stop();
    bool deals;
    {
        std::lock_guard q(queueMutex_);
        deals = !changedQueue_.empty() || !reloadQueue_.empty();
    }
    if (deals)
        DispatchDealChanges();
    const qint64 now = Now();
    // More than 5 changes go out at once; fewer wait until more than 300 ms have passed since the
    // last dispatch. With 3 changes 200 ms after it nothing is sent and the timer keeps running;
    // at 400 ms they go out.
    if (quotes > 5 || (quotes >= 1 && now - lastQuoteDispatch_ > 300)) {
        notifyTimer_->stop();
        DispatchQuoteChanges();
        lastQuoteDispatch_ = now;
    }
}

void TUnitStockStoreManager::DispatchDealChanges()
{
    {
        // the record lock first: a load resetting the store cannot free what is handed out
        std::lock_guard r(recordLock_);
        TUnitStockEntities changed;
        {
            std::lock_guard q(queueMutex_);
            // Swapped out under the queue lock, which is released before the views are called, so
            // the worker's queue is not blocked while they redraw.
            changed.swap(changedQueue_);
        }
        if (!changed.empty()) {
            // A copy, since a view may register or unregister from within its callback and so
            // change the list being walked.
            const std::vector<TLeafFormRegist> leaves = leaves_;
            for (const TLeafFormRegist& l : leaves)
                if (l.DealChange)
                    l.DealChange(changed);
        }
    }
    bool reload = false;
    {
        std::lock_guard q(queueMutex_);
        // However many requests have gathered, one load answers them all, because it fetches every
        // position anew.
        reload = !reloadQueue_.empty();
        reloadQueue_.clear();
    }
    // Asked after the record lock is released, since the load will need that lock itself.
    if (reload)
        RequestLoad();
}

void TUnitStockStoreManager::DispatchQuoteChanges()
{
    // Held while the views are called: the pointers they receive stay valid for the length of the
    // callback, and the figures do not change under them. The views must not keep the pointers.
    std::lock_guard r(recordLock_);
    TUnitStockEntities changed;
    {
        std::lock_guard c(quoteChangeLock_);
        changed.swap(quoteChanged_);
    }
    if (changed.empty())
        return;
    const std::vector<TLeafFormRegist> leaves = leaves_;
    for (const TLeafFormRegist& l : leaves)
        if (l.QuoteChange)
            l.QuoteChange(changed);
}

// ---- views -----------------------------------------------------------------------------

void TUnitStockStoreManager::FillDataSet(TKwDataSet& DataSet, const TPagerInfo* Pager, int Kind, int& Total,
                                         TRefreshDataInfoBase* Info, bool WithZero)
{
    // During a load the dataset and Total keep their former contents; the view fills itself again
    // once it hears that the load has ended.
    if (loading_)
        return;
    std::lock_guard r(recordLock_);
    // The shown list is kept between calls and built anew only after something set the flag, so
    // turning pages does not walk all the records.
    if (shownDirty_) {
        shownIndex_.clear();
        for (size_t i = 0; i < entities_.size(); ++i) {
            if (i + 8 < entities_.size())
                __builtin_prefetch(entities_[i + 8].get());
            if (auto* e = static_cast<TUnitStockStoreEntity*>(entities_[i].get()); e->IsShown())
                shownIndex_.push_back(e);
        }
        shownDirty_ = false;
    }
    TUnitStockEntities everyRecord;
    if (WithZero) {
        everyRecord.reserve(entities_.size());
        for (const auto& e : entities_)
            everyRecord.push_back(static_cast<TUnitStockStoreEntity*>(e.get()));
    }
    const TUnitStockEntities& candidates = WithZero ? everyRecord : shownIndex_;
    const int shown = int(candidates.size());
    TUnitStockEntities taken;
    // Kind 2 takes all the candidates and kind 1 takes one page. Any other kind leaves the dataset
    // alone and only reports the total.
    if (Kind == 2) {
        taken = candidates;
    } else if (Kind == 1) {
        const int pageSize = Pager ? qMax(1, Pager->PageSize) : shown;
        // Pages count from 1: page 3 with 20 rows skips 40 and takes 40 to 59. A page number of 0
        // or less is read as the first page, and a page behind the end gives no rows.
        const int skip = Pager ? qMax(0, Pager->CurrentPage - 1) * pageSize : 0;
        for (int i = skip; i < shown && i < skip + pageSize; ++i)
            taken.push_back(candidates[size_t(i)]);
    }
    if (Kind == 1 || Kind == 2) {
        DataSet.BeginUpdate();
        DataSet.EmptyDataSet();
        std::lock_guard s(shownLock_);
        // Remembers under the view's Info which units it now shows. ApplyQuotes goes by this list,
        // so units on other pages cause no notices.
        std::vector<qint64>& keys = shownKeys_[Info];
        keys.clear();
        keys.reserve(taken.size());
        try {
            const std::vector<int> fields = UnitStockViewFields(DataSet);
            DataSet.AppendRows(int(taken.size()),
                               [&](int i, TKwRowTexts& row) { taken[size_t(i)]->SaveToRow(row, fields); });
        } catch (...) {
            // The update has to be closed on a failure too, or the dataset would stay frozen. The
            // view's key list remains empty in that case.
            DataSet.EndUpdate();
            throw;
        }
        for (TUnitStockStoreEntity* e : taken)
            keys.push_back(StoreKeyOf(e->l_unit_id));
        // ShownInAView uses a binary search. The records come in key order anyway, so the sort is
        // rarely needed.
        if (!std::is_sorted(keys.begin(), keys.end()))
            std::sort(keys.begin(), keys.end());
        DataSet.EndUpdate();
    }
    // The number of candidates before paging, which a pager needs to work out its page count.
    Total = shown;
}

void TUnitStockStoreManager::RegisterLeaf(QObject* Leaf, TRefreshDataInfoBase* Info, TUnitStockChangeProc QuoteChange,
                                          TUnitStockChangeProc DealChange)
{
    // Registering a leaf again only exchanges its Info; the callbacks from the first time stay in
    // force.
    for (TLeafFormRegist& l : leaves_)
        if (l.Leaf == Leaf) {
            l.RefreshInfo = Info;
            return;
        }
    // The two callbacks have the same type and stand here in the other order than in the
    // parameters. Swapping them would compile and send quotes to the deal handler.
    leaves_.push_back({Leaf, Info, std::move(DealChange), std::move(QuoteChange)});
}

// Forgets the view together with the keys it showed, so quotes no longer cause notices on its
// account. When the last leaf leaves, the quote subscriptions end too, while the records stay in
// the store.
void TUnitStockStoreManager::UnregisterLeaf(QObject* Leaf)
{
    for (const TLeafFormRegist& l : leaves_)
        if (l.Leaf == Leaf) {
            std::lock_guard s(shownLock_);
            shownKeys_.erase(l.RefreshInfo);
        }
    leaves_.erase(
        std::remove_if(leaves_.begin(), leaves_.end(), [Leaf](const TLeafFormRegist& l) { return l.Leaf == Leaf; }),
        leaves_.end());
    LogTrace(QStringLiteral("LeafForm count: ") + QString::number(leaves_.size()));
    std::erase_if(controls_, [Leaf](const QPointer<QObject>& c) { return c.isNull() || c == Leaf; });
    if (leaves_.empty())
        UnsubscribeQuotes();
}

// The caller has to hold the shown lock, as ApplyQuotes does. The search relies on the sorted key
// lists that FillDataSet leaves.
bool TUnitStockStoreManager::ShownInAView(qint64 Key) const
{
    for (const auto& [view, keys] : shownKeys_)
        if (std::binary_search(keys.begin(), keys.end(), Key))
            return true;
    return false;
}

// ---- state ---------------------------------------------------------------------------------

int TUnitStockStoreManager::Count()
{
    std::lock_guard r(recordLock_);
    return int(entities_.size());
}

// Returns null when the unit is not held. The lock ends with the call; the record stays valid
// until AddRecord replaces it or ResetStore frees it.
TUnitStockStoreEntity* TUnitStockStoreManager::Find(qint64 UnitId)
{
    std::lock_guard r(recordLock_);
    int pos = 0;
    return FindHeld(pos, double(UnitId)) ? static_cast<TUnitStockStoreEntity*>(entities_[size_t(pos)].get()) : nullptr;
}

namespace {

// The size of a queue read under the lock that guards it.
template <typename Queue>
size_t LockedSize(std::mutex& Lock, const Queue& Q)
{
    // The queue comes in by reference, so its size is read after the lock is taken. The number is
    // a snapshot and may be out of date as soon as it is returned.
    std::lock_guard g(Lock);
    return Q.size();
}

}  // namespace

size_t TUnitStockStoreManager::PendingDeals()
{
    return LockedSize(pushLock_, dealQueue_);
}
size_t TUnitStockStoreManager::PendingNotices()
{
    return LockedSize(pushLock_, noticeQueue_);
}
size_t TUnitStockStoreManager::PendingChanged()
{
    return LockedSize(queueMutex_, changedQueue_);
}
size_t TUnitStockStoreManager::PendingReloads()
{
    return LockedSize(queueMutex_, reloadQueue_);
}
size_t TUnitStockStoreManager::PendingQuoteChanged()
{
    return LockedSize(quoteChangeLock_, quoteChanged_);
}
size_t TUnitStockStoreManager::PendingQuotes()
{
    return quoteQueue_.Size();
}
// A sorted copy of the codes in use. They are still listed after UnsubscribeQuotes, which keeps
// them for subscribing again.
std::vector<QString> TUnitStockStoreManager::SubscribedCodes()
{
    std::lock_guard g(codesLock_);
    std::vector<QString> out;
    for (const auto& [c, n] : subscribedCodes_)
        out.push_back(c);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace orders
