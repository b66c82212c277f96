// The entrust store's manager: loads, merges, pushes, submissions, page fills, life cycle.

#include "orders/entruststore/entruststoremanager.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/flowinfoitem.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "futures/services/futureorderservices.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/send/panehooks.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace orders {

using namespace std::chrono_literals;

namespace {

// Quotient that is 0 when the denominator is 0 or the result is not finite, so an average price or
// a deal ratio stays a plain number in totals and list cells. 9 / 0 gives 0, and so does NaN / 2.
double Divide(double numerator, double denominator)
{
    if (denominator == 0)
        return 0;
    const double q = numerator / denominator;
    return std::isfinite(q) ? q : 0;
}

// "#,##0.000" and "#,##0".
QString Grouped(double v, int decimals)
{
    // Qt's C locale leaves out group separators. Setting the default number options brings them
    // back, so 3900 with three decimals reads 3,900.000 whatever the regional settings of the
    // machine are. The copy is built once, on the first call.
    static const QLocale l = [] {
        QLocale c(QLocale::C);
        c.setNumberOptions(QLocale::DefaultNumberOptions);
        return c;
    }();
    return l.toString(v, 'f', decimals);
}

// A flow line: "<head>买入开仓 IF2701(name)  <price label>3,900.000, <amount label>1"; one
// buffer, as a merge writes one for each of thousands of deals.
QString FlowText(QStringView head, const TEntrustStoreEntity& r, QStringView priceLabel, double price,
                 QStringView amountLabel, double amount)
{
    // The reserve covers the fixed labels and numbers plus the stock name, the part whose length
    // varies most. The direction code goes into both text helpers because one code yields the
    // buy/sell word and the open/close word.
    QString t;
    t.reserve(64 + r.vc_stock_name.size());
    t.append(head)
        .append(futures::GetFutureBuySellText(r.c_entrust_direction))
        .append(futures::GetFutureOpenCloseText(r.c_entrust_direction))
        .append(u' ')
        .append(r.vc_report_code)
        .append(u'(')
        .append(r.vc_stock_name)
        .append(u") ")
        .append(priceLabel)
        .append(Grouped(price, 3))
        .append(amountLabel)
        .append(Grouped(amount, 0));
    return t;
}

// Turns a submission type into its index in localCache_: "1" gives 0, "3" gives 2. Other text
// gives -1, which has to be tested before it is used as an index, as AddSubDataToCash does.
int TypeSlot(const QString& type)
{
    if (type == QLatin1String("1"))
        return 0;
    if (type == QLatin1String("2"))
        return 1;
    if (type == QLatin1String("3"))
        return 2;
    return -1;
}

}  // namespace

// ---- lists -------------------------------------------------------------------------------

bool TProcessedLists::Empty() const
{
    return Size() == 0;
}

// Empty and GetProcessedDataCount rest on this sum. A list added to the type has to be counted
// here and emptied in Clear, or its records would not trigger a push to the views by themselves.
size_t TProcessedLists::Size() const
{
    return Status.size() + Deals.size() + Waste.size() + Modify.size() + FutureWaste.size() + WithdrawSuc.size();
}

// Drops pointers, not records: the manager's lists are filled with records that entities_ owns.
void TProcessedLists::Clear()
{
    Status.clear();
    Deals.clear();
    Waste.clear();
    Modify.clear();
    FutureWaste.clear();
    WithdrawSuc.clear();
}

// Feeds GetCashAndBlockDataCount, which decides whether the timer is armed again; a list left out
// here could wait without another cycle.
size_t TPushItemLists::Size() const
{
    return Deals.size() + Status.size() + Waste.size() + Modify.size() + FutureWaste.size() + WithdrawSuc.size();
}

// The lists own their items, so clearing destroys them. Slots whose item was moved away to another
// list hold null and simply vanish.
void TPushItemLists::Clear()
{
    Deals.clear();
    Status.clear();
    Waste.clear();
    Modify.clear();
    FutureWaste.clear();
    WithdrawSuc.clear();
}

namespace {

// Appends behind what the target already holds, so older items stay in front of newer ones. The
// source is cleared afterwards because moved-from elements would otherwise remain as null slots.
template <typename T>
void MoveAll(std::vector<T>& from, std::vector<T>& to)
{
    for (auto& i : from)
        to.push_back(std::move(i));
    from.clear();
}

}  // namespace

// Takes no lock itself: the caller must hold the one that guards the source lists, as
// AddSubCashDataToEntityList does with shiftSubDataMutex_.
void TPushItemLists::TakeFrom(TPushItemLists& o)
{
    MoveAll(o.Deals, Deals);
    MoveAll(o.Status, Status);
    MoveAll(o.Waste, Waste);
    MoveAll(o.Modify, Modify);
    MoveAll(o.FutureWaste, FutureWaste);
    MoveAll(o.WithdrawSuc, WithdrawSuc);
}

// ---- the load service --------------------------------------------------------------------

int TDaqEntrustService::LoadEntrusts(TEntrustRows& InsertList, TEntrustRows& UpdateList, const TDaqEntrustInput& Input)
{
    // A non-zero code returns before either list is touched, so a caller that passed in empty
    // lists gets empty lists back.
    TBiz2Unpacker reply;
    if (const int rc = CallStoreLoad(QStringLiteral("svc_daq_entrust"), Input, reply); rc != 0)
        return rc;
    // The reply carries the counts as text. A count of zero or less, or a dataset that can't be
    // selected, leaves the target list as it was.
    const int rowInsert = int(StrToIntNoComma(reply.FindField("row_insert")->AsString()));
    const int rowUpdate = int(StrToIntNoComma(reply.FindField("row_update")->AsString()));
    // each page's fields found once, its rows read through the catalogue's row records
    const auto read = [&reply]<typename Row>(const char* name, int count, TEntrustRows& into,
                                             void (TEntrustStoreEntity::*load)(const Row&)) {
        if (count <= 0 || !reply.SelectDataset(name))
            return;
        into.reserve(into.size() + size_t(reply.GetRowCount()));
        const TObjectRowReader reader(&reply, Row::StaticRecordInfo());
        for (reply.First(); !reply.IsEOF(); reply.Next()) {
            // A new row record for each pass, so a value of the row before can't carry over.
            Row row;
            reader.Read(&row);
            auto e = std::make_unique<TEntrustStoreEntity>();
            ((*e).*load)(row);
            into.push_back(std::move(e));
        }
    };
    // The type of the load function passed in settles Row, so each dataset is read with the field
    // layout of its own record type.
    read("entrust_insert", rowInsert, InsertList, &TEntrustStoreEntity::LoadFromInsertRow);
    read("entrust_update", rowUpdate, UpdateList, &TEntrustStoreEntity::LoadFromUpdateRow);
    return 0;
}

// ---- life ----------------------------------------------------------------------------------

TEntrustStoreManager::TEntrustStoreManager() : TEntrustStoreManager(Options{}) { }

// Sets up the timer, the push subscription object and, when StartThreads is on, the load worker
// and the cash thread. Nothing is subscribed or loaded yet: both start with the first RefreshData.
// Without threads the same work runs on the calling thread.
TEntrustStoreManager::TEntrustStoreManager(const Options& options) : options_(options)
{
    operatorNo_ = KnownOperatorNumber();
    storeName_ = QStringLiteral("tarn_entrust_store") + MakeUniqueKey();
    localService_ = std::make_unique<TEntrustLocalService>();
    lastMsgTime_ = Now();
    timerSub_ = new QTimer(this);
    timerSub_->setInterval(1000);
    // Single shot: a cycle that leaves data behind arms the timer again through ArmTimer, so an
    // idle store has no ticking timer.
    timerSub_->setSingleShot(true);
    QObject::connect(timerSub_, &QTimer::timeout, this, [this] {
        timerSub_->stop();
        if (!options_.StartThreads) {
            RunCashCycle();
            return;
        }
        // With threads the timer only wakes the cash thread, which keeps the merge off the
        // user-interface thread. The flag is set under the mutex, so a wake-up can't fall between
        // the thread's test and its wait.
        std::lock_guard<std::mutex> g(cashMutex_);
        cashResume_ = true;
        cashCv_.notify_all();
    });
    // The receive callback keeps its own share of the gate, so the gate object still exists if a
    // delivery begins while the manager is going away.
    receiveGate_ = std::make_shared<TDataStorePushGate>();
    subscribe_ = std::make_unique<TSubscribe>(this);
    // Messages arrive on the delivery threads rather than the user-interface thread;
    // SubscribeMsgReceive puts them in order, and CallOnUi carries the results over to the views.
    subscribe_->ExcuteInMainThread = false;
    subscribe_->OnReceive = [this, gate = receiveGate_](const QString& type, const QString&, TBizUnpacker* data) {
        gate->Pass([&] { SubscribeMsgReceive(type, data); });
    };
    if (options_.StartThreads) {
        loadCycle_.Start([this] {
            LoadLastData();
            // What the load wrote (records, classes, groups) and its event are the user-interface
            // thread's from the event on: handed over here, not left to the ordering of Qt's queue.
            auto* loaded = new TEntrustStoreLoadedEvent;
            // The release here pairs with the acquire load in customEvent: what the load wrote is
            // visible to the user-interface thread before it handles the event.
            loadsEnded_.fetch_add(1, std::memory_order_release);
            QCoreApplication::postEvent(this, loaded);
        });
        // Sleeps until the timer asks for a cycle or the store ends. stopping_ is tested before
        // the resume flag is used, so a request still standing at the end doesn't start one more
        // merge.
        cashThread_ = std::thread([this] {
            for (;;) {
                {
                    std::unique_lock<std::mutex> l(cashMutex_);
                    cashCv_.wait(l, [this] { return cashResume_ || stopping_; });
                    if (stopping_)
                        return;
                    // Lowered before the cycle runs, so a timer that fires during RunCashCycle
                    // leaves the flag up and gets a further pass.
                    cashResume_ = false;
                }
                RunCashCycle();
            }
        });
    }
}

// Must run on the user-interface thread. The order matters: waiting pushes are released, the gate
// closes, the cash, load and subscribe threads end, and then the records are saved and the class
// lists cleared. Saving earlier could write a store that another thread is still changing.
TEntrustStoreManager::~TEntrustStoreManager()
{
    try {
        {
            // A push waiting for the user-interface thread gives up first: the gate waits for it.
            std::lock_guard<std::mutex> g(uiMutex_);
            // Set under uiMutex_, so a thread in CallOnUi can't test its condition, miss the
            // notification and wait on for a thread that is itself waiting here.
            destroying_ = true;
            uiCv_.notify_all();
        }
        receiveGate_->Close();
        {
            std::lock_guard<std::mutex> g(cashMutex_);
            stopping_ = true;
            cashCv_.notify_all();
        }
        if (cashThread_.joinable())
            cashThread_.join();
        loadCycle_.Stop();
        if (subscribeThread_)
            subscribeThread_->Join();
        // A refresh whose end was never handled still holds the lock. It is released here, on the
        // thread that took it in RefreshData, as a mutex has to be unlocked by its owner and must
        // not be destroyed while locked.
        if (lockedByRefresh_) {
            lockedByRefresh_ = false;
            loadDataMutex_.unlock();
        }
        SaveLocalData();
        subscribe_.reset();
        classes_.ClearAll();
    } catch (const KwError& e) {
        // An exception that left a destructor would end the process, so it stops here as a log
        // line.
        WriteLog(0, QStringLiteral("RealDealStoreManager.Destroy出现异常") + e.message());
    } catch (const std::exception& e) {
        WriteLog(0, QStringLiteral("RealDealStoreManager.Destroy出现异常") + QString::fromUtf8(e.what()));
    }
}

// Milliseconds from the Clock option when one is given, otherwise from the steady clock, so that a
// change of the system time can't distort the gaps SubscribeMsgReceive measures between messages.
qint64 TEntrustStoreManager::Now() const
{
    if (options_.Clock)
        return options_.Clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool TEntrustStoreManager::OnUiThread() const
{
    return QThread::currentThread() == thread();
}

// Runs fn on the user-interface thread and returns when it has finished. A caller on another
// thread must have released loadDataMutex_ first: the push functions take that lock on the
// user-interface thread, and the two would wait for each other. When the store is ending the call
// may return without fn having run.
void TEntrustStoreManager::CallOnUi(const std::function<void()>& fn)
{
    if (OnUiThread()) {
        fn();
        return;
    }
    // Shared rather than a local flag, because the wait below can end early on destroying_, and
    // the queued call must not refer to a stack frame that is gone.
    auto done = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        this,
        [this, fn, done] {
            fn();
            // The flag changes under the mutex the waiter uses, so the notification can't slip in
            // between its test and its sleep. fn itself runs before the lock is taken.
            std::lock_guard<std::mutex> g(uiMutex_);
            *done = true;
            uiCv_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> l(uiMutex_);
    uiCv_.wait(l, [&] { return *done || destroying_.load(); });
}

// Starts the one-second wait for the next cash cycle. A timer already running is left alone, since
// restarting it at each message would let a steady stream of pushes put the cycle off again and
// again.
void TEntrustStoreManager::ArmTimer()
{
    if (OnUiThread()) {
        if (!timerSub_->isActive())
            timerSub_->start(1000);
        return;
    }
    // A QTimer has to be started from the thread it lives on, so other threads queue the start.
    // The active test is made there too, as several requests may be queued together.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!timerSub_->isActive())
                timerSub_->start(1000);
        },
        Qt::QueuedConnection);
}

void TEntrustStoreManager::LogTrace(const QString&) { }

// Waits for the worker's part of a load. The event that leads to OnDataLoaded is handled
// separately by the user-interface thread, so busy_ can still be up when this returns.
bool TEntrustStoreManager::WaitLoaded(int TimeoutMs)
{
    return loadCycle_.WaitIdle(TimeoutMs);
}

// ---- merges --------------------------------------------------------------------------------

TEntrustStoreEntity* TEntrustStoreManager::Find(double Serial)
{
    // Binary search in keys_, which holds the converted serials in ascending order; the position
    // found there is also the record's position in entities_. Converted keys are compared, not the
    // doubles. The caller needs loadDataMutex_, or the load's hold on it.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), StoreKeyOf(Serial));
    if (at == keys_.end() || *at != StoreKeyOf(Serial))
        return nullptr;
    return static_cast<TEntrustStoreEntity*>(entities_[size_t(at - keys_.begin())].get());
}

// Takes ownership and puts the record at its sorted place. A serial already held gives null, and
// the record handed in is destroyed with the parameter, so callers that must keep its values look
// with Find first.
TEntrustStoreEntity* TEntrustStoreManager::Insert(std::unique_ptr<TEntrustStoreEntity> Record)
{
    int at = 0;
    if (FindStoreEntity(entities_, at, Record->l_entrust_serial_no))
        return nullptr;
    TEntrustStoreEntity* r = Record.get();
    // Both vectors must take the record at the same index. If they drifted apart, Find would
    // return another entrust's record.
    keys_.insert(keys_.begin() + at, StoreKeyOf(Record->l_entrust_serial_no));
    entities_.insert(entities_.begin() + at, std::move(Record));
    PlaitCurrentData(r);
    return r;
}

// Files a new record under the class of its launch flag, making the class on first use, and into
// the groups of the kinds built so far. A kind that isn't built yet is passed over; BuildGroups
// fills it later from entities_.
void TEntrustStoreManager::PlaitCurrentData(TEntrustStoreEntity* Record)
{
    int index = classes_.IndexOf(Record->c_launch_flag);
    TEntrustClassLaunchFlag* c = classes_.GetItem(index);
    if (!c) {
        auto made = std::make_unique<TEntrustClassLaunchFlag>();
        made->LaunchFlag = Record->c_launch_flag;
        c = classes_.GetItem(classes_.Add(std::move(made)));
    }
    for (int kind = 0; kind < 2; ++kind) {
        if (!built_[kind])
            continue;
        c->GroupsOfKind(kind).GroupFor(*Record)->AddEntity(Record);
        c->AddEntity(Record);
    }
}

// Builds the group kinds that were asked for, from the records already in entities_. It runs at
// the start of MergeLoadedRows, before new rows come in, so those rows reach the groups through
// Insert and aren't gathered twice.
void TEntrustStoreManager::BuildGroups()
{
    for (int kind = 0; kind < 2; ++kind) {
        if (!buildNow_[kind])
            continue;
        // The request is taken down and the kind marked as built before the records are walked;
        // from then on PlaitCurrentData keeps the kind up to date.
        buildNow_[kind] = false;
        built_[kind] = true;
        for (auto& e : entities_) {
            auto* r = static_cast<TEntrustStoreEntity*>(e.get());
            TEntrustClassLaunchFlag* c = classes_.GetItem(classes_.IndexOf(r->c_launch_flag));
            if (!c) {
                auto made = std::make_unique<TEntrustClassLaunchFlag>();
                made->LaunchFlag = r->c_launch_flag;
                c = classes_.GetItem(classes_.Add(std::move(made)));
            }
            c->GroupsOfKind(kind).GroupFor(*r)->AddEntity(r);
            c->AddEntity(r);
        }
    }
}

// Changes a record's status and keeps its groups in step. A status equal to the present one does
// nothing, which keeps a repeated push from moving the counters twice.
void TEntrustStoreManager::SetStatus(TEntrustStoreEntity& r, const QString& Status)
{
    if (Status == r.c_entrust_status)
        return;
    // Group values include live records only. Going from live to not live subtracts the record's
    // values, the other way adds them, and a change between two live statuses moves just the
    // status counter.
    const bool wasLive = r.IsLive(), nowLive = TEntrustStoreEntity::IsLiveStatus(Status);
    for (TEntrustGroupEntity* g : r.Groups()) {
        g->StatusCounter.Move(r.c_entrust_status, Status);
        if (wasLive && !nowLive)
            g->AddValues(r, -1);
        else if (!wasLive && nowLive)
            g->AddValues(r, 1);
    }
    // Written after the groups were adjusted, since the loop above still needs the old status to
    // know which counter to lower.
    r.c_entrust_status = Status;
    r.vc_entrust_status_name = GetEntrustStatusName(Status);
    NoteStatus(r);
}

// Brings a deal push into a record. The push carries running totals, so the amounts are replaced,
// not added up, and the same deal arriving twice does no harm to the sums.
void TEntrustStoreManager::ApplyRealDeal(TEntrustStoreEntity& r, const TDataPushItemRealDeal& d)
{
    // A total that isn't above the amount already held is a repeat or an older deal, and is
    // dropped whole. With 5 held, a push with a total of 3 or 5 changes nothing, while 6 is taken.
    if (!(d.l_total_deal_amount > r.l_busin_amount))
        return;
    // A scratch record with the new amount, price and status. The groups compare it with the
    // stored one and take over the difference, so the stored record must stay unchanged until they
    // are done.
    TEntrustStoreEntity n;
    n.c_entrust_direction = r.c_entrust_direction;
    n.CopyValues(r, 1);
    n.l_busin_amount = d.l_total_deal_amount;
    double multiplier = 0;
    {
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        if (const RFuturesinfo* f = futures.get() ? futures->GetFutures(d.vc_inter_code) : nullptr)
            multiplier = f->Multiple;
    }
    // For futures the balance includes the contract multiplier, so it is divided out: 2,340,000
    // for 2 lots with a multiplier of 300 gives 2,340,000 / 600 = 3,900. When the contract isn't
    // found the multiplier stays 0 and the plain quotient is used.
    n.en_deal_avg_price = multiplier != 0 ? Divide(d.en_total_deal_balance, multiplier * d.l_total_deal_amount)
                                          : Divide(d.en_total_deal_balance, d.l_total_deal_amount);
    n.c_entrust_status = d.c_entrust_status;
    for (TEntrustGroupEntity* g : r.Groups())
        g->AdjustForChange(r, n);
    r.l_busin_amount = n.l_busin_amount;
    r.en_deal_avg_price = n.en_deal_avg_price;
    r.en_totaldeal_ratio = Divide(r.l_busin_amount, r.l_entrust_amount);
    if (n.c_entrust_status != r.c_entrust_status) {
        r.c_entrust_status = n.c_entrust_status;
        r.vc_entrust_status_name = GetEntrustStatusName(r.c_entrust_status);
    }
    // The Last fields describe this single deal, unlike the totals above. DealFlowLines reads them
    // later for the flow line, so they have to be set before the record goes to the processed
    // list.
    r.LastDealPrice = d.en_deal_price;
    r.LastDealAmount = d.l_deal_amount;
    r.LastDealSerialNo = d.l_realdeal_serial_no;
    r.LastTotalDealBalance = d.en_total_deal_balance;
    NoteStatus(r);
}

// Overwrites a stored record with a full row for the same serial. The stored object stays in
// place, because groups, classes and lists refer to it by pointer.
void TEntrustStoreManager::ReplaceFromInsertRow(TEntrustStoreEntity& stored, TEntrustStoreEntity& row)
{
    for (TEntrustGroupEntity* g : stored.Groups())
        g->AdjustForChange(stored, row);
    // The copy below would otherwise replace the record's group pointers with those of the
    // incoming row, which belongs to no group. They are set aside and put back, so the record
    // stays tied to its groups.
    TEntrustGroupEntity* g0 = stored.GroupInterCode;
    TEntrustGroupEntity* g1 = stored.GroupCombi;
    stored.CopyValues(row, 2);
    stored.en_entrust_balance = row.en_entrust_balance;
    stored.GroupInterCode = g0;
    stored.GroupCombi = g1;
    NoteStatus(stored);
}

// Prepares an update row for the merge by giving it the code, market and direction of the stored
// record.
void TEntrustStoreManager::CompleteUpdateRow(TEntrustStoreEntity& row, const TEntrustStoreEntity& stored)
{
    row.vc_inter_code = stored.vc_inter_code;
    row.c_market_no = stored.c_market_no;
    row.c_entrust_direction = stored.c_entrust_direction;
    // Must follow the three copies above and precede CalcDerivedFields: the interval look-up and
    // the multiplier need the contract's identity, and the derived fields build on the corrected
    // average price.
    row.en_price_interval = row.LookUpPriceInterval(true);
    row.DivideAveragePriceByMultiplier();
    row.CalcDerivedFields();
}

// The groups are adjusted while the stored record still has its old values; after the copy the
// difference would be lost. Expects a row that CompleteUpdateRow has already filled in.
void TEntrustStoreManager::ApplyUpdateRow(TEntrustStoreEntity& stored, const TEntrustStoreEntity& row)
{
    for (TEntrustGroupEntity* g : stored.Groups())
        g->AdjustForChange(stored, row);
    stored.CopyValues(row, 1);
    NoteStatus(stored);
}

// Applies a modify made by this client before the server confirms it. Without a new serial only
// the modify status and the entrust status change; with one, the record also takes the new price
// and amount and keeps the old ones in the Old fields.
void TEntrustStoreManager::ApplyLocalModify(TEntrustStoreEntity& r, const TEntrustStoreEntity& s)
{
    static const QStringList open{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("6")};
    // Decided first, because it looks at the entrust status that the lines below overwrite.
    r.c_modify_status = r.c_market_no == QLatin1String("H") || open.contains(r.c_entrust_status) ? QStringLiteral("2")
                                                                                                 : QStringLiteral("1");
    if (s.NewSerialNo <= 0) {
        r.c_entrust_status = QStringLiteral("a");
        r.vc_entrust_status_name = GetEntrustStatusName(r.c_entrust_status);
        NoteStatus(r);
        return;
    }
    r.c_entrust_status = QStringLiteral("1");
    r.vc_entrust_status_name = GetEntrustStatusName(r.c_entrust_status);
    // The old values are kept before the new ones are written: AdjustForModify below needs them to
    // take the former amount and balance out of the groups.
    r.OldAmount = r.l_entrust_amount;
    r.OldPrice = r.en_entrust_price;
    r.OldBalance = r.en_entrust_balance;
    r.c_entrust_direction = s.c_entrust_direction;
    r.l_entrust_amount = std::round(s.l_entrust_amount);
    r.en_entrust_price = s.en_entrust_price;
    r.c_price_type = s.c_price_type;
    // The server's time as a number in HHmmss form: 09:30:05 becomes 93005, as the leading zero is
    // lost.
    r.l_entrust_time = ServerNow().time().toString(QStringLiteral("HHmmss")).toInt();
    r.CalcDerivedFields();
    // Runs after CalcDerivedFields, so the groups see the balance worked out from the new price
    // and amount.
    for (TEntrustGroupEntity* g : r.Groups())
        g->AdjustForModify(r, r.OldAmount, r.OldBalance);
    r.NewSerialNo = s.NewSerialNo;
    r.vc_revoke_cause = QStringLiteral("内部撤单");
    NoteStatus(r);
}

// Adds the entrust that replaces a modified one. It returns null when there is no new serial or
// when the replacement is already in the store, for instance because its push came first.
TEntrustStoreEntity* TEntrustStoreManager::AddModifiedEntrust(TEntrustStoreEntity& m, double BatchSerial)
{
    if (m.NewSerialNo <= 0)
        return nullptr;
    // Marked before the look-up below, so the modified entrust is flagged even when its
    // replacement is already held.
    m.c_modify_status = QStringLiteral("3");
    NoteStatus(m);
    if (Find(m.NewSerialNo))
        return nullptr;
    auto n = std::make_unique<TEntrustStoreEntity>();
    n->CopyValues(m, 2);
    // The copy starts from the modified entrust, so what belongs to the old one must be reset: its
    // serial, link to a successor, change flag, revoke cause, dealt and cancelled amounts.
    // Otherwise the replacement would show deals it never had.
    n->l_entrust_serial_no = m.NewSerialNo;
    n->NewSerialNo = 0;
    n->l_data_change_flag = 0;
    n->c_modify_status = QStringLiteral("1");
    n->c_entrust_status = QStringLiteral("1");
    n->vc_revoke_cause.clear();
    n->en_deal_avg_price = n->l_busin_amount = n->l_cancel_amount = 0;
    n->l_batch_serial_no = BatchSerial;
    // After the reset, since the derived fields depend on the amounts just cleared.
    n->CalcDerivedFields();
    return Insert(std::move(n));
}

// Notes a merged record for the next push to the views. The list is chosen by member pointer, and
// a record changed twice before that push is listed twice.
void TEntrustStoreManager::AddToProcessed(TEntrustEntities TProcessedLists::*List, TEntrustStoreEntity* Record)
{
    std::lock_guard<std::recursive_timed_mutex> g(processedMutex_);
    (processed_.*List).push_back(Record);
}

namespace {

// Puts an item aside until its entrust is known, and takes ownership of it: the caller's pointer
// is null afterwards. The result 1 is passed on by the ProcessSubData methods as "not merged",
// against 0 for done.
template <typename Item>
int Park(std::recursive_timed_mutex& m, std::vector<std::unique_ptr<Item>>& list, std::unique_ptr<Item>& item)
{
    std::lock_guard<std::recursive_timed_mutex> g(m);
    list.push_back(std::move(item));
    return 1;
}

}  // namespace

// Merges a status push. When no record has the serial yet, the item is parked and
// AddBlockDataToEntityList tries it again; a push can overtake the load or submission that brings
// in the entrust. The caller must hold loadDataMutex_.
int TEntrustStoreManager::ProcessSubDataStatus(std::unique_ptr<TDataPushItemEntStatus>& i, bool Pending)
{
    TEntrustStoreEntity* r = Find(i->l_entrust_serial_no);
    if (!r)
        return Park(blockMutex_, pending_.Status, i);
    if (Pending) {
        // A parked item is applied without the CanUpdateEntrustStatus check and leaves AutoTradeNo
        // alone, unlike a fresh push.
        SetStatus(*r, i->c_entrust_state);
    } else {
        if (CanUpdateEntrustStatus(i->c_entrust_state, r->c_entrust_status))
            SetStatus(*r, i->c_entrust_state);
        r->AutoTradeNo = i->l_autotrade_no;
    }
    // Listed even when the status was not taken, so the views hear of the record either way.
    AddToProcessed(&TProcessedLists::Status, r);
    return 0;
}

// Same pattern as a status push, but with a revoke cause. The cause is written only along with a
// change of status, so a repeated push doesn't overwrite the one already held.
int TEntrustStoreManager::ProcessSubDataWaste(std::unique_ptr<TDataPushItemWasteCancel>& i)
{
    TEntrustStoreEntity* r = Find(i->l_entrust_serial_no);
    if (!r)
        return Park(blockMutex_, pending_.Waste, i);
    if (i->c_entrust_state != r->c_entrust_status) {
        SetStatus(*r, i->c_entrust_state);
        r->vc_revoke_cause = i->vc_revoke_cause;
    }
    r->AutoTradeNo = i->l_autotrade_no;
    AddToProcessed(&TProcessedLists::Waste, r);
    return 0;
}

// Works like ProcessSubDataWaste for the futures item type, with a pending list of its own.
int TEntrustStoreManager::ProcessSubDataFutureWaste(std::unique_ptr<TDataPushItemFutureWaste>& i)
{
    TEntrustStoreEntity* r = Find(i->l_entrust_serial_no);
    if (!r)
        return Park(blockMutex_, pending_.FutureWaste, i);
    if (i->c_entrust_status != r->c_entrust_status) {
        SetStatus(*r, i->c_entrust_status);
        r->vc_revoke_cause = i->vc_revoke_cause;
    }
    r->AutoTradeNo = i->l_autotrade_no;
    AddToProcessed(&TProcessedLists::FutureWaste, r);
    return 0;
}

// Here the cancelled amount is written whether or not the status changed, so a push that repeats
// the status still brings the amount up to date.
int TEntrustStoreManager::ProcessSubDataWithdrawSuc(std::unique_ptr<TDataPushItemFutureWithdrawSuc>& i)
{
    TEntrustStoreEntity* r = Find(i->l_entrust_serial_no);
    if (!r)
        return Park(blockMutex_, pending_.WithdrawSuc, i);
    SetStatus(*r, i->c_entrust_status);
    r->l_cancel_amount = i->l_cancel_amount;
    r->AutoTradeNo = i->l_autotrade_no;
    AddToProcessed(&TProcessedLists::WithdrawSuc, r);
    return 0;
}

// Merges a deal push. ApplyRealDeal may find it outdated and change nothing; the record is listed
// all the same. A parked deal that is tried again doesn't set AutoTradeNo.
int TEntrustStoreManager::ProcessSubDataRealDeal(std::unique_ptr<TDataPushItemRealDeal>& i, bool Pending)
{
    TEntrustStoreEntity* r = Find(i->l_entrust_serial_no);
    if (!r)
        return Park(blockMutex_, pending_.Deals, i);
    ApplyRealDeal(*r, *i);
    if (!Pending)
        r->AutoTradeNo = i->l_autotrade_no;
    AddToProcessed(&TProcessedLists::Deals, r);
    return 0;
}

// This push describes a whole entrust, so it creates the record and has nothing to wait for: it is
// never parked. An entrust already held is left as it is and not reported to the views again.
int TEntrustStoreManager::ProcessSubDataModify(std::unique_ptr<TDataPushItemEntrustModifyRedirect>& i)
{
    if (Find(i->l_entrust_serial_no))
        return 0;
    auto n = std::make_unique<TEntrustStoreEntity>();
    n->LoadFromModifyPush(*i);
    if (TEntrustStoreEntity* r = Insert(std::move(n)))
        AddToProcessed(&TProcessedLists::Modify, r);
    return 0;
}

// ---- pushes --------------------------------------------------------------------------------

void TEntrustStoreManager::SubscribeMessages()
{
    SubscribePushMessages();
}

// Subscribes to the push types for this operator. A refused type is noted and the loop goes on, so
// one refusal doesn't cost the others.
void TEntrustStoreManager::SubscribePushMessages()
{
    struct TType {
        const char* type;
        const char* refused;
        // Chooses where a refusal is written: the debug log when true, LogTrace otherwise.
        bool debugLog;
    };
    static const TType kTypes[] = {
        {"1002", "委托数据本地缓存：订阅委托状态改变主推失败：", true},
        {"1008", "委托数据本地缓存：订阅委托废单、撤单确认主推失败：", true},
        {"1003", "委托数据本地缓存：订阅成交回报主推数据失败：", false},
        {"1009", "委托数据本地缓存：订阅委托修改之撤单确认主推失败：", true},
        {"1020", "委托数据本地缓存：订阅期货委托状态改变主推失败：", true},
        {"1021", "委托数据本地缓存：订阅期货成交回报主推数据失败：", true},
        {"1022", "委托数据本地缓存：订阅期货1022主推失败：", true},
        {"1023", "委托数据本地缓存：订阅期货1023主推失败：", false},
        {"1026", "委托数据本地缓存：订阅期货1026主推失败：", false},
    };
    const QString filter = QStringLiteral("l_operator_no=") + OperatorNo();
    try {
        for (const TType& t : kTypes) {
            QString error;
            if (subscribe_->Subscribe(QLatin1String(t.type), filter, error))
                continue;
            const QString line = QString::fromUtf8(t.refused) + error;
            if (t.debugLog)
                WriteDebugLog(line);
            else
                LogTrace(line);
        }
        // Reached when no call raised, even if some types were refused. After an exception the
        // flag stays down and StartSubscribeWorker may try again.
        subscribed_ = true;
    } catch (const KwError& e) {
        LogTrace(QStringLiteral("委托数据本地缓存：订阅主推数据。异常：") + e.message());
    } catch (const std::exception& e) {
        LogTrace(QStringLiteral("委托数据本地缓存：订阅主推数据。异常：") + QString::fromUtf8(e.what()));
    }
}

// Subscribes on a thread of its own, so a slow reply doesn't hold up the refresh that calls this.
// It returns at once when the subscription stands or when a worker was made but hasn't started
// yet.
void TEntrustStoreManager::StartSubscribeWorker()
{
    // A subscription that raised is tried again at the next refresh.
    if (subscribed_ || (subscribeThread_ && !subscribeThread_->Started()))
        return;
    // An earlier worker is joined before it is replaced, so two of them can't subscribe side by
    // side. The manager is set before Resume, as the thread needs it from its start.
    if (subscribeThread_)
        subscribeThread_->Join();
    subscribeThread_ = std::make_unique<TSubscribeMsgThread>();
    subscribeThread_->SetManager(this);
    subscribeThread_->Resume();
}

// Entry point for pushes. Type "1026" becomes a local submission; the others are merged at once or
// cached, depending on how fast messages come in.
void TEntrustStoreManager::SubscribeMsgReceive(const QString& MsgType, TBizUnpacker* Packet)
{
    // Several delivery threads: one message at a time, in arrival order.
    quint64 ticket = 0;
    {
        // Tickets are drawn in arrival order and served one by one; a plain mutex would not
        // promise that order.
        std::unique_lock<std::mutex> l(turnMutex_);
        ticket = nextTicket_++;
        turnCv_.wait(l, [&] { return servingTicket_ == ticket; });
    }
    struct TNext {
        TEntrustStoreManager& m;
        // Passes the turn on in a destructor, so the early returns and an exception also release
        // it. Without that the next message would wait for ever.
        ~TNext()
        {
            std::lock_guard<std::mutex> g(m.turnMutex_);
            ++m.servingTicket_;
            m.turnCv_.notify_all();
        }
    } next{*this};

    if (MsgType == QLatin1String("1026")) {
        if (!Packet)
            return;
        std::vector<RSubscribeData> records;
        // Date and time are read once, so the records of one packet share them.
        const int date = CacheBusinessDate();
        const int time = ServerNow().time().toString(QStringLiteral("HHmmss")).toInt();
        for (Packet->First(); !Packet->IsEOF(); Packet->Next()) {
            TDataPushItemFutureEntAdd i;
            // "J" entrusts of the electronic interface and "K" ones the back office places for a
            // futures pre-entrust: no screen of this client hands either over itself.
            if (!i.ReadFromPacket(Packet) ||
                (i.c_launch_flag != QLatin1String("J") && i.c_launch_flag != QLatin1String("K")))
                continue;
            RSubscribeData d;
            d.l_entrust_serial_no = i.l_entrust_serial_no;
            d.l_batch_serial_no = i.l_batch_serial_no;
            d.vc_report_code = i.vc_report_code;
            d.c_entrust_direction = i.c_entrust_direction;
            d.en_entrust_amount = i.l_entrust_amount;
            d.en_entrust_price = i.en_entrust_price;
            d.c_market_no = i.c_market_no;
            d.c_price_type = i.c_price_type;
            d.c_launch_flag = i.c_launch_flag;
            d.c_close_type = i.c_close_type;
            d.c_invest_type = i.c_invest_type;
            d.l_asset_id = i.l_asset_id;
            {
                TMemStoreRef<IStockInfo> stocks("StockInfo");
                // The push has no internal code or name, so both are looked up by market and
                // report code. When the store or the stock isn't found, the two fields stay as
                // they were initialised.
                if (const RStockinfo* s = stocks.get() ? stocks->GetStockByReport(i.c_market_no, i.vc_report_code)
                                                       : nullptr) {
                    d.vc_inter_code = GbkDecode(QByteArrayView(s->InterCode));
                    d.vc_stock_name = GbkDecode(QByteArrayView(s->Name));
                }
            }
            d.l_entrust_date = date;
            d.l_entrust_time = time;
            records.push_back(d);
        }
        // Handled as submissions of type "1", so an entrust the store already holds is ignored and
        // a running load sends them to the local cache. An empty list is not passed on.
        if (!records.empty())
            SubscribeData(records, QStringLiteral("1"));
        return;
    }
    bool direct = false;
    {
        // the loader resets the burst at the end of a load
        std::lock_guard<std::mutex> g(burstMutex_);
        const qint64 now = Now();
        ++burstCount_;
        gapTime_ += now - lastMsgTime_;
        lastMsgTime_ = now;
        // gapTime_ adds up the gaps since the window began. In a fresh window with messages 100 ms
        // apart, the first four go straight to the merge and the fifth is cached. Once the gaps
        // pass 3000 ms the counters return to zero and that message goes direct.
        if (gapTime_ > 3000) {
            burstCount_ = 0;
            gapTime_ = 0;
            lastMsgTime_ = now;
            direct = true;
        } else {
            direct = burstCount_ < 5;
        }
    }
    // Merging a burst message by message would mean one hand-over to the user-interface thread for
    // each. Cached messages are merged together by the next cash cycle and pushed to the views
    // once.
    if (direct)
        ProcessSubMsgData(MsgType, Packet);
    else
        AddSubMsgToCache(MsgType, Packet);
}

namespace {

// Reads a packet row by row into items and hands over those that read successfully. A null packet
// does nothing. The callback gets the pointer by reference and may move the item away; one it
// leaves is destroyed at the end of the pass.
template <typename Item, typename Fn>
void EachRow(TBizUnpacker* packet, Fn&& fn)
{
    if (!packet)
        return;
    // the packet's fields found once for all its rows
    const TObjectRowReader row(packet, Item::StaticRecordInfo());
    for (packet->First(); !packet->IsEOF(); packet->Next()) {
        auto item = std::make_unique<Item>();
        if (item->ReadFromRow(row))
            fn(item);
    }
}

}  // namespace

// Merges a message at once. If the lock isn't free within 50 ms, as during a load, the packet goes
// to the cache so the delivery thread isn't held up.
void TEntrustStoreManager::ProcessSubMsgData(const QString& t, TBizUnpacker* p)
{
    TTimedLock lock(loadDataMutex_, std::defer_lock);
    if (!lock.try_lock_for(50ms)) {
        AddSubMsgToCache(t, p);
        return;
    }
    if (t == QLatin1String("1002") || t == QLatin1String("1020"))
        EachRow<TDataPushItemEntStatus>(p, [this](auto& i) { ProcessSubDataStatus(i); });
    else if (t == QLatin1String("1008"))
        EachRow<TDataPushItemWasteCancel>(p, [this](auto& i) { ProcessSubDataWaste(i); });
    else if (t == QLatin1String("1003") || t == QLatin1String("1021"))
        EachRow<TDataPushItemRealDeal>(p, [this](auto& i) {
            // Rows without a positive deal serial are left out. AddSubMsgToCache applies the same
            // test, so both paths accept the same deals.
            if (i->l_realdeal_serial_no > 0)
                ProcessSubDataRealDeal(i);
        });
    else if (t == QLatin1String("1009"))
        EachRow<TDataPushItemEntrustModifyRedirect>(p, [this](auto& i) { ProcessSubDataModify(i); });
    else if (t == QLatin1String("1022"))
        EachRow<TDataPushItemFutureWaste>(p, [this](auto& i) { ProcessSubDataFutureWaste(i); });
    else if (t == QLatin1String("1023"))
        EachRow<TDataPushItemFutureWithdrawSuc>(p, [this](auto& i) { ProcessSubDataWithdrawSuc(i); });
    lock.unlock();  // the views read under the lock on the UI thread
    // The lock has to be gone by now: this thread waits for the user-interface thread, which takes
    // the same lock in PushSubscribeDataToForm.
    if (GetProcessedDataCount() > 0)
        CallOnUi([this] { PushSubscribeDataToForm(); });
    // Something may have been parked by the merge above, or be left from earlier messages; the
    // timer sees to another try.
    if (GetCashAndBlockDataCount() > 0)
        ArmTimer();
}

// Sorts a message's rows into the cache list of their kind, using the same type table as
// ProcessSubMsgData. A type added to one has to be added to the other, or it would be lost on one
// of the two paths.
void TEntrustStoreManager::AddSubMsgToCache(const QString& t, TBizUnpacker* p)
{
    {
        std::lock_guard<std::recursive_timed_mutex> g(shiftSubDataMutex_);
        // Makes a callback for EachRow that moves the item into the given list, so the cache owns
        // it from then on.
        const auto add = [](auto& list) { return [&list](auto& i) { list.push_back(std::move(i)); }; };
        if (t == QLatin1String("1002") || t == QLatin1String("1020"))
            EachRow<TDataPushItemEntStatus>(p, add(caches_.Status));
        else if (t == QLatin1String("1008"))
            EachRow<TDataPushItemWasteCancel>(p, add(caches_.Waste));
        else if (t == QLatin1String("1003") || t == QLatin1String("1021"))
            EachRow<TDataPushItemRealDeal>(p, [this](auto& i) {
                if (i->l_realdeal_serial_no > 0)
                    caches_.Deals.push_back(std::move(i));
            });
        else if (t == QLatin1String("1009"))
            EachRow<TDataPushItemEntrustModifyRedirect>(p, add(caches_.Modify));
        else if (t == QLatin1String("1022"))
            EachRow<TDataPushItemFutureWaste>(p, add(caches_.FutureWaste));
        else if (t == QLatin1String("1023"))
            EachRow<TDataPushItemFutureWithdrawSuc>(p, add(caches_.WithdrawSuc));
    }
    if (GetCashAndBlockDataCount() > 0)
        ArmTimer();
}

int TEntrustStoreManager::GetProcessedDataCount()
{
    std::lock_guard<std::recursive_timed_mutex> g(processedMutex_);
    return int(processed_.Size());
}

// Counts what still waits: cached pushes, cached submissions, parked items and the batch taken
// over for merging. The two locks are taken one after the other and never nested, so this adds no
// lock order to respect.
int TEntrustStoreManager::GetCashAndBlockDataCount()
{
    size_t n = 0;
    {
        std::lock_guard<std::recursive_timed_mutex> g(shiftSubDataMutex_);
        n += caches_.Size();
        for (const auto& l : localCache_)
            n += l.size();
    }
    {
        std::lock_guard<std::recursive_timed_mutex> g(blockMutex_);
        n += pending_.Size();
    }
    // The count of second_ is kept separately, so the batch itself needn't be touched while the
    // cash thread may be merging it.
    return int(n + secondCount_.load());
}

// One pass over the waiting data. Submissions go first as they can bring in the entrusts that
// parked items wait for; parked items go before cached pushes, so the older data is tried first.
void TEntrustStoreManager::RunCashCycle()
{
    try {
        AddLocalSubCashDataToEntityList();
        AddBlockDataToEntityList();
        AddSubCashDataToEntityList();
    } catch (const KwError& e) {
        LogTrace(e.message());
    } catch (const std::exception& e) {
        LogTrace(QString::fromUtf8(e.what()));
    }
    // Also reached after an exception or when a lock couldn't be had. As long as something waits,
    // another cycle is arranged.
    if (GetCashAndBlockDataCount() > 0)
        ArmTimer();
}

// Merges the cached pushes in two stages: they move from caches_ to second_ under a short lock, so
// delivery threads can go on caching, and are then merged under the load lock.
void TEntrustStoreManager::AddSubCashDataToEntityList()
{
    {
        TTimedLock shift(shiftSubDataMutex_, std::defer_lock);
        if (shift.try_lock_for(200ms))
            second_.TakeFrom(caches_);
        // Counted even when the swap didn't succeed, because second_ can still hold items of a
        // cycle that didn't get the load lock.
        secondCount_ = second_.Size();
    }
    // A load holds the lock: the next cycle tries again (waiting here would hold up the store's end).
    TTimedLock lock(loadDataMutex_, std::defer_lock);
    if (!lock.try_lock_for(200ms))
        return;
    // Merged kind by kind, not in arrival order. A deal whose entrust comes with a modify push of
    // the same batch finds no record yet, is parked, and is merged in the next cycle.
    for (auto& i : second_.Deals)
        ProcessSubDataRealDeal(i);
    for (auto& i : second_.Status)
        ProcessSubDataStatus(i);
    for (auto& i : second_.Waste)
        ProcessSubDataWaste(i);
    for (auto& i : second_.Modify)
        ProcessSubDataModify(i);
    for (auto& i : second_.FutureWaste)
        ProcessSubDataFutureWaste(i);
    for (auto& i : second_.WithdrawSuc)
        ProcessSubDataWithdrawSuc(i);
    // Parked items have moved to pending_ and left null slots behind, so the whole batch can be
    // dropped.
    second_.Clear();
    secondCount_ = 0;
    lock.unlock();
    if (GetProcessedDataCount() > 0)
        CallOnUi([this] { PushSubscribeDataToForm(); });
}

namespace {

// Items whose record is now held are merged and leave the list; the rest try again, until
// their retries are spent.
template <typename Item, typename Merge>
void RetryPending(std::recursive_timed_mutex& block, std::vector<std::unique_ptr<Item>>& list, Merge&& merge)
{
    // The list is swapped out so the merges run without the block lock. Items parked meanwhile
    // land in the emptied list and are kept.
    std::vector<std::unique_ptr<Item>> items;
    {
        std::lock_guard<std::recursive_timed_mutex> g(block);
        items.swap(list);
    }
    std::vector<std::unique_ptr<Item>> still;
    for (auto& i : items) {
        if (merge(i))
            continue;
        // CountRetry uses up one attempt; when it says no, the item is not kept and is destroyed
        // with the local list.
        if (i->CountRetry())
            still.push_back(std::move(i));
    }
    // Appended rather than assigned, so items that arrived during the merges are not overwritten.
    std::lock_guard<std::recursive_timed_mutex> g(block);
    for (auto& i : still)
        list.push_back(std::move(i));
}

}  // namespace

void TEntrustStoreManager::AddBlockDataToEntityList()
{
    // A load holds the lock: the next cycle tries again (waiting here would hold up the store's end).
    TTimedLock lock(loadDataMutex_, std::defer_lock);
    if (!lock.try_lock_for(200ms))
        return;
    // a merge that finds no record parks the item again: take it back out
    const auto held = [this](const auto& i) { return Find(i->l_entrust_serial_no) != nullptr; };
    // held is tested first because a merge without a record would move the item into pending_ and
    // leave a null pointer, on which CountRetry would then be called. The load lock held here
    // keeps the record from vanishing between the test and the merge.
    RetryPending(blockMutex_, pending_.Status, [&](auto& i) { return held(i) && ProcessSubDataStatus(i, true) == 0; });
    RetryPending(blockMutex_, pending_.Deals, [&](auto& i) { return held(i) && ProcessSubDataRealDeal(i, true) == 0; });
    RetryPending(blockMutex_, pending_.Waste, [&](auto& i) { return held(i) && ProcessSubDataWaste(i) == 0; });
    RetryPending(blockMutex_, pending_.FutureWaste, [&](auto& i) { return held(i) && ProcessSubDataFutureWaste(i) == 0; });
    RetryPending(blockMutex_, pending_.WithdrawSuc, [&](auto& i) { return held(i) && ProcessSubDataWithdrawSuc(i) == 0; });
    lock.unlock();
    if (GetProcessedDataCount() > 0)
        CallOnUi([this] { PushSubscribeDataToForm(); });
}

// Empties the waiting and processed lists and starts a fresh burst window. LoadLastData calls it
// once the loaded pages are merged. The locks are taken in turn, each for its own lists.
void TEntrustStoreManager::ResetSubscribeState()
{
    {
        std::lock_guard<std::recursive_timed_mutex> g(shiftSubDataMutex_);
        caches_.Clear();
        second_.Clear();
        secondCount_ = 0;
        for (auto& l : localCache_)
            l.clear();
    }
    {
        std::lock_guard<std::recursive_timed_mutex> g(blockMutex_);
        pending_.Clear();
    }
    {
        std::lock_guard<std::recursive_timed_mutex> g(processedMutex_);
        processed_.Clear();
        for (auto& l : localProcessed_)
            l.clear();
    }
    {
        std::lock_guard<std::mutex> g(burstMutex_);
        burstCount_ = 0;
        gapTime_ = 0;
        lastMsgTime_ = Now();
    }
    // Called from the load worker when threads run, so stopping the timer is queued to the thread
    // it belongs to.
    QMetaObject::invokeMethod(
        this, [this] { timerSub_->stop(); }, Qt::QueuedConnection);
}

// Writes a flow line for each deal from the Last fields set by ApplyRealDeal. An error on one line
// is traced and the rest are still written.
void TEntrustStoreManager::DealFlowLines(const TEntrustEntities& Deals)
{
    for (const TEntrustStoreEntity* r : Deals) {
        const QString text = FlowText(u"成交流水信息：", *r, u" 成交价格: ", r->LastDealPrice, u", 成交数量: ",
                                      r->LastDealAmount);
        try {
            AddDealFlowInfo(int(StoreKeyOf(r->LastDealSerialNo)), text);
        } catch (const KwError& e) {
            LogTrace(e.message());
        }
    }
}

// Returns a copy, so a view that registers or unregisters from within its callback doesn't upset
// the loop that calls it. Trunk views come first, then leaves, then quick forms.
std::vector<TEntrustFormRegist> TEntrustStoreManager::AllRegistrations() const
{
    std::vector<TEntrustFormRegist> all(trunks_);
    all.insert(all.end(), leaves_.begin(), leaves_.end());
    all.insert(all.end(), quicks_.begin(), quicks_.end());
    return all;
}

void TEntrustStoreManager::PushSubscribeDataToForm()
{
    // Nothing while a load runs: its end clears the lists and the views fill again.
    std::lock_guard<std::recursive_timed_mutex> load(loadDataMutex_);
    // The lock alone wouldn't stop this: it is recursive and the user-interface thread itself
    // holds it during a load, so busy_ has to be tested too.
    if (busy_)
        return;
    std::lock_guard<std::recursive_timed_mutex> g(processedMutex_);
    for (const TEntrustFormRegist& r : AllRegistrations())
        if (r.Processed)
            r.Processed(processed_);
    DealFlowLines(processed_.Deals);
    // Cleared under the same lock that covered the callbacks, so a record added by another thread
    // can't be dropped unseen.
    processed_.Clear();
}

// Tells the views about local submissions, with the submission type. Nothing is sent while a load
// runs; busy_ is tested for the same reason as in PushSubscribeDataToForm.
void TEntrustStoreManager::PushLocalSubscribeDataToForm(const TEntrustEntities& Records, const QString& Type)
{
    std::lock_guard<std::recursive_timed_mutex> load(loadDataMutex_);
    if (busy_)
        return;
    for (const TEntrustFormRegist& r : AllRegistrations())
        if (r.Local)
            r.Local(Records, Type);
}

// ---- local submissions --------------------------------------------------------------------

void TEntrustStoreManager::MergeSubmission(std::unique_ptr<TEntrustStoreEntity> rec, const QString& Type,
                                           TEntrustEntities& Result, bool FlowLine)
{
    // Looked up for the three types alike: type "1" needs the entrust to be new, types "2" and "3"
    // need it to exist. What goes into Result is what the views will hear of.
    TEntrustStoreEntity* stored = Find(rec->l_entrust_serial_no);
    if (Type == QLatin1String("1")) {
        if (stored)
            return;
        TEntrustStoreEntity* r = Insert(std::move(rec));
        Result.push_back(r);
        // Set for a submission merged directly and off for one that waited in the cache, which
        // therefore gets no flow line.
        if (!FlowLine)
            return;
        const QString text = FlowText(u"委托下达成功: ", *r, u" 价格: ", r->en_entrust_price, u", 数量: ",
                                      r->l_entrust_amount);
        try {
            AddEntrustFlowInfo(int(StoreKeyOf(r->l_entrust_serial_no)), text);
        } catch (const KwError& e) {
            LogTrace(e.message());
        }
        return;
    }
    if (!stored)
        return;
    if (Type == QLatin1String("2")) {
        // A record marked as cancelled takes its status without a check. Otherwise "a" is set only
        // if the present status allows the change; if not, nothing is reported.
        if (rec->CancelMark == 1)
            SetStatus(*stored, QStringLiteral("9"));
        else if (CanUpdateEntrustStatus(QStringLiteral("a"), stored->c_entrust_status))
            SetStatus(*stored, QStringLiteral("a"));
        else
            return;
        Result.push_back(stored);
        return;
    }
    if (Type == QLatin1String("3")) {
        // Changes the stored record first, as the lines below copy its new status and test the
        // successor serial it has just been given.
        ApplyLocalModify(*stored, *rec);
        rec->c_launch_flag = stored->c_launch_flag;
        rec->c_entrust_status = stored->c_entrust_status;
        rec->vc_entrust_status_name = stored->vc_entrust_status_name;
        if (stored->NewSerialNo > 0) {
            // The replacement entrust goes into the store but not into Result; the views learn of
            // the change through the submission's record.
            AddModifiedEntrust(*stored, rec->l_batch_serial_no);
            rec->c_modify_status = QStringLiteral("3");
        }
        // the submission-built record is what the views hear; the store keeps it alive
        Result.push_back(rec.get());
        submissionRecords_.push_back(std::move(rec));
    }
}

// Merges submissions of this client and tells the views. Returns 0 when merged and 1 when they
// were put in the cache for a later cycle.
int TEntrustStoreManager::SubscribeData(const std::vector<RSubscribeData>& Records, const QString& Type)
{
    TTimedLock lock(loadDataMutex_, std::defer_lock);
    // busy_ is tested before the lock because the user-interface thread owns the recursive mutex
    // during a load: its try would succeed and the merge would run beside the loader.
    if (busy_ || !lock.try_lock_for(1000ms)) {
        AddSubDataToCash(Records, Type);
        return 1;
    }
    TEntrustEntities result;
    for (const RSubscribeData& d : Records) {
        auto r = std::make_unique<TEntrustStoreEntity>();
        r->LoadFromSubscribeData(d);
        MergeSubmission(std::move(r), Type, result, true);
    }
    // Released before CallOnUi, which may wait for a thread that needs this lock. result and Type
    // can be captured by reference because the call normally ends only after the function has run.
    lock.unlock();
    CallOnUi([&] { PushLocalSubscribeDataToForm(result, Type); });
    return 0;
}

// Builds the records now and keeps them by type until the next cash cycle. An unknown type is
// dropped without arming the timer.
void TEntrustStoreManager::AddSubDataToCash(const std::vector<RSubscribeData>& Records, const QString& Type)
{
    const int slot = TypeSlot(Type);
    {
        std::lock_guard<std::recursive_timed_mutex> g(shiftSubDataMutex_);
        if (slot < 0)
            return;
        for (const RSubscribeData& d : Records) {
            auto r = std::make_unique<TEntrustStoreEntity>();
            r->LoadFromSubscribeData(d);
            localCache_[slot].push_back(std::move(r));
        }
    }
    ArmTimer();
}

// Merges the submissions that had to wait. If the load lock isn't free within 200 ms they stay in
// the cache and RunCashCycle arranges another try.
void TEntrustStoreManager::AddLocalSubCashDataToEntityList()
{
    TTimedLock lock(loadDataMutex_, std::defer_lock);
    if (!lock.try_lock_for(200ms))
        return;
    // Swapped out under the short lock, so new submissions can be cached while these are merged.
    TEntrustRows cached[3];
    {
        std::lock_guard<std::recursive_timed_mutex> g(shiftSubDataMutex_);
        for (int i = 0; i < 3; ++i)
            cached[i].swap(localCache_[i]);
    }
    static const QString kTypes[3] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    bool any = false;
    // Type "1" first, so a withdraw or modify cached together with its entrust finds the record;
    // the other way round MergeSubmission would drop it.
    for (int i = 0; i < 3; ++i) {
        for (auto& r : cached[i]) {
            TEntrustEntities result;
            MergeSubmission(std::move(r), kTypes[i], result, false);
            localProcessed_[i].insert(localProcessed_[i].end(), result.begin(), result.end());
            any = any || !result.empty();
        }
    }
    lock.unlock();
    if (!any)
        return;
    // Runs once for the whole batch, with one call per type that has results. Each list is cleared
    // after its views were told, so the next cycle doesn't repeat it.
    CallOnUi([this] {
        for (int i = 0; i < 3; ++i) {
            if (!localProcessed_[i].empty())
                PushLocalSubscribeDataToForm(localProcessed_[i], kTypes[i]);
            localProcessed_[i].clear();
        }
    });
}

// ---- loading ---------------------------------------------------------------------------------

void TEntrustStoreManager::ResetStore()
{
    // Marks and counters go back to 0, so the next load asks the service from the start.
    recordCount_ = savedCount_ = 0;
    lastKey_ = maxSerial_ = 0;
    insertRows_.clear();
    updateRows_.clear();
    // The class and group lists go before entities_, since they hold plain pointers to the records
    // destroyed in the next step.
    classes_.ClearAll();
    entities_.clear();
    keys_.clear();
    submissionRecords_.clear();
    localDataLoaded_ = false;
    // No kind counts as built any more and both are requested, so the next BuildGroups sets them
    // up over the new records.
    built_[0] = built_[1] = false;
    buildNow_[0] = buildNow_[1] = true;
}

// Checks before a load whether the held records still fit: another operator or another business
// date empties the store.
void TEntrustStoreManager::InitStore()
{
    TDataStoreLocalMetedataManager& meta = MetadataManager();
    // Held for the whole check, so the shared metadata can't change between the comparisons and
    // the updates.
    const std::lock_guard metaGuard(meta.Guard());
    meta.Prepare();
    const QString op = LoginOperatorNumber();
    // The local service must learn of the new operator before records are loaded again;
    // LoadLocalData runs after this and reads through that service.
    if (op.compare(OperatorNo(), Qt::CaseInsensitive) != 0) {
        {
            const std::lock_guard guard(operatorGuard_);
            operatorNo_ = op;
        }
        LocalService().SetOperator(op);
        meta.UpdateItem(meta.FolderDate(), -1, op);
        ResetStore();
    }
    const int date = CacheBusinessDate();
    // 0 means the date isn't set yet. The date of the local data is taken, so the comparison below
    // shows whether those records are from the current business date.
    if (meta.EntrustStoreDate == 0)
        meta.EntrustStoreDate = LocalService().BusinessDate();
    if (date != meta.EntrustStoreDate) {
        LocalService().SetBusinessDate(date);
        meta.UpdateItem(date, -1, OperatorNo());
        ResetStore();
        meta.EntrustStoreDate = date;
    }
    if (meta.TakeFundInitDates(1))
        ResetStore();
}

// Fills the store from the local service and takes over its marks, so the following load asks only
// for what changed since.
void TEntrustStoreManager::LoadLocalData()
{
    TDataStoreEntityList list;
    LocalService().LoadEntities(list);
    // Find and Insert rely on ascending unique keys. The sort must come before std::unique, which
    // removes only neighbouring duplicates: 7, 5, 7 becomes 5, 7, 7 and then 5, 7.
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return StoreKeyOf(a->GetKeyValue()) < StoreKeyOf(b->GetKeyValue()); });
    // one record per serial
    list.erase(std::unique(list.begin(), list.end(),
                           [](const auto& a, const auto& b) {
                               return StoreKeyOf(a->GetKeyValue()) == StoreKeyOf(b->GetKeyValue());
                           }),
               list.end());
    entities_ = std::move(list);
    keys_.clear();
    for (const auto& e : entities_)
        keys_.push_back(StoreKeyOf(e->GetKeyValue()));
    // With nothing stored the marks stay at 0 and the load fetches everything; taking over the
    // marks without the records would leave a gap.
    if (!entities_.empty()) {
        lastKey_ = LocalService().MaxDataChangeFlag;
        maxSerial_ = LocalService().MaxEntrustSerialNo;
        recordCount_ = savedCount_ = int(entities_.size());
    }
    localDataLoaded_ = true;
    // A kind that was built refers to the records held before. It is asked for again and marked as
    // not built, so BuildGroups runs over the new ones.
    buildNow_[0] = buildNow_[0] || built_[0];
    buildNow_[1] = buildNow_[1] || built_[1];
    if (buildNow_[0])
        built_[0] = false;
    if (buildNow_[1])
        built_[1] = false;
}

// Merges one page from the service. Insert rows go before update rows, so an update for an entrust
// first seen in the same page finds its record.
void TEntrustStoreManager::MergeLoadedRows()
{
    BuildGroups();
    for (auto& row : insertRows_) {
        // Read before the merge, because Insert takes the row away and the marks below still need
        // both values.
        const double flag = row->l_data_change_flag, serial = row->l_entrust_serial_no;
        if (TEntrustStoreEntity* stored = Find(serial))
            ReplaceFromInsertRow(*stored, *row);
        else
            Insert(std::move(row));
        // The marks only rise, and a row raises them whether it was new or replaced a record. They
        // are what the next page is asked for with.
        if (FloatGreater(flag, lastKey_))
            lastKey_ = flag;
        if (FloatGreater(serial, maxSerial_))
            maxSerial_ = serial;
    }
    for (auto& row : updateRows_) {
        TEntrustStoreEntity* stored = Find(row->l_entrust_serial_no);
        // An update for an entrust the store doesn't hold is passed over and doesn't raise the
        // marks.
        if (!stored)
            continue;
        CompleteUpdateRow(*row, *stored);
        ApplyUpdateRow(*stored, *row);
        if (FloatGreater(row->l_data_change_flag, lastKey_))
            lastKey_ = row->l_data_change_flag;
        if (FloatGreater(row->l_entrust_serial_no, maxSerial_))
            maxSerial_ = row->l_entrust_serial_no;
    }
    recordCount_ = int(entities_.size());
}

// The whole load: check the store, read the local data once, then fetch pages until one isn't
// full. It runs on the load worker while the user-interface thread holds loadDataMutex_ for it,
// which is why it takes no lock on the records itself.
int TEntrustStoreManager::LoadLastData()
{
    try {
        InitStore();
        if (!localDataLoaded_)
            LoadLocalData();
        TDaqEntrustInput input;
        input.l_operator_no = OperatorNo().toInt();
        for (;;) {
            // The marks reached so far are sent with each request, so a page continues where the
            // last one ended. They also serve below to tell whether the page moved them.
            input.l_data_change_flag = lastKey_;
            input.l_entrust_serial_no = maxSerial_;
            insertRows_.clear();
            updateRows_.clear();
            ++loadCalls_;
            TDaqEntrustService::LoadEntrusts(insertRows_, updateRows_, input);
            // A full page means there may be more. With a limit of 1000, a page of 1000 insert
            // rows asks again and one of 999 insert and 999 update rows ends the loop.
            const bool full = int(insertRows_.size()) >= input.l_max_return_count ||
                              int(updateRows_.size()) >= input.l_max_return_count;
            MergeLoadedRows();
            insertRows_.clear();
            updateRows_.clear();
            // a page that moved no mark would come again for ever
            if (!full || (lastKey_ == input.l_data_change_flag && maxSerial_ == input.l_entrust_serial_no))
                break;
        }
        // Done after the last page is merged. An exception above skips this, so pushes cached
        // during the load stay for the cash cycle.
        ResetSubscribeState();
        SaveIfChanged(5);
    } catch (const KwError& e) {
        LogTrace(QStringLiteral("加载成交数据出错:") + e.message());
    } catch (const std::exception& e) {
        LogTrace(QStringLiteral("加载成交数据出错:") + QString::fromUtf8(e.what()));
    }
    return 0;
}

// The change mark is saved with the records; LoadLocalData reads such a mark back, so the two have
// to belong together.
void TEntrustStoreManager::SaveLocalData()
{
    localService_->SaveEntities(entities_, StoreKeyOf(lastKey_));
    savedCount_ = recordCount_;
}

// Saves only when enough records were added since the last save: with 100 saved, 105 held does
// nothing and 106 writes. Changed records don't count, only new ones; the destructor saves in any
// case.
void TEntrustStoreManager::SaveIfChanged(int Changes)
{
    if (recordCount_ - savedCount_ > Changes)
        SaveLocalData();
}

// ---- views ------------------------------------------------------------------------------------

bool TEntrustStoreManager::RefreshData(QObject* View, TRefreshEntrustInfo* Request)
{
    // False means nothing was started: a load is under way, no request was given, or another
    // thread kept the lock for 50 ms.
    if (busy_ || !Request)
        return false;
    if (!loadDataMutex_.try_lock_for(50ms))
        return false;
    // The lock is kept past the end of this function, for the time of the load. OnDataLoaded or
    // the destructor gives it back, and both have to run on this thread.
    lockedByRefresh_ = true;
    view_ = View;
    request_ = Request;
    requestSeen_ = true;
    requestKind_ = Request->GroupKind;
    // Groups of a kind are built when a view first asks for that kind. The flag is only set here;
    // the load does the building.
    if (Request->GroupKind == 0 && !built_[0])
        buildNow_[0] = true;
    else if (Request->GroupKind == 1 && !built_[1])
        buildNow_[1] = true;
    StartSubscribeWorker();
    // Raised before the load is requested, so the end of a fast load can't come before it.
    busy_ = true;
    if (options_.StartThreads) {
        loadCycle_.Request();
    } else {
        LoadLastData();
        // Without threads the load has already run, but its end is still reported by an event, so
        // callers see the same order in both modes.
        QCoreApplication::postEvent(this, new TEntrustStoreLoadedEvent);
    }
    return true;
}

// Ends a load on the user-interface thread: busy_ goes down, the lock is released and waiting
// functions are queued. A second call finds busy_ down and does nothing, so the lock isn't
// released twice.
void TEntrustStoreManager::OnDataLoaded()
{
    if (!busy_)
        return;
    TDataStoreManagerBase::OnDataLoaded();
    busy_ = false;
    if (lockedByRefresh_) {
        lockedByRefresh_ = false;
        loadDataMutex_.unlock();
    }
    // Queued: the view that asked fills its page from this load first.
    auto waiting = std::move(whenLoaded_);
    // The list was moved to a local one and is cleared before the calls are queued, so later
    // requests start a new list. A context destroyed in the meantime is skipped.
    whenLoaded_.clear();
    for (auto& [context, fn] : waiting)
        if (context)
            QMetaObject::invokeMethod(context.data(), std::move(fn), Qt::QueuedConnection);
}

// Runs Fn after the load in progress, or soon if there is none. It is queued in both cases, so Fn
// never runs inside the caller's own call.
void TEntrustStoreManager::WhenLoaded(QObject* Context, std::function<void()> Fn)
{
    if (!busy_) {
        QMetaObject::invokeMethod(Context, std::move(Fn), Qt::QueuedConnection);
        return;
    }
    whenLoaded_.emplace_back(Context, std::move(Fn));
}

void TEntrustStoreManager::customEvent(QEvent* Event)
{
    if (Event->type() != WindowMessageType(kWmLoadDataEnd))
        return;
    loadsEnded_.load(std::memory_order_acquire);  // the worker's load, taken over
    // The view is told directly and its handler has to call OnDataLoaded, else busy_ and the lock
    // stay up. sendEvent returns only after the view has dealt with the event, so the local object
    // is enough.
    if (view_) {
        TEntrustStoreLoadedEvent e;
        QCoreApplication::sendEvent(view_, &e);
    } else {
        OnDataLoaded();  // the view went before the load ended
    }
}

// Key by which a leaf finds its group: market, internal code and direction joined for kind 0, the
// batch serial as digits for the other, so batch 1024 gives "1024". It has to match the key the
// groups themselves use.
QString TEntrustStoreManager::GetLeafGroupKey(const TRefreshEntrustLeafInfo& r)
{
    if (r.LeafKeyKind == 0)
        return r.c_market_no + r.vc_inter_code + r.c_entrust_direction;
    return QString::number(r.l_batch_serial_no);
}

namespace {

// The filter bits a leaf asks for; 0 when it takes every record.
quint8 StatusFilterMask(const TRefreshEntrustLeafInfo& r)
{
    const quint8 mask = (r.Unfinished ? TEntrustStoreEntity::kEntrustUnfinished : 0) |
                        (r.Dealt ? TEntrustStoreEntity::kEntrustDealt : 0) |
                        (r.Withdrawn ? TEntrustStoreEntity::kEntrustWithdrawn : 0) |
                        (r.Waste ? TEntrustStoreEntity::kEntrustWaste : 0);
    // With all four boxes ticked no filter is needed, so 15 becomes 0 just as when none is ticked.
    // A mask of 0 lets callers skip the test per record.
    return mask == 15 ? 0 : mask;
}

}  // namespace

// One common bit is enough: a record that is both dealt and withdrawn passes when either is asked
// for.
bool TEntrustStoreManager::MatchesStatusFilter(const TEntrustStoreEntity& e, const TRefreshEntrustLeafInfo& r)
{
    const quint8 mask = StatusFilterMask(r);
    return mask == 0 || (e.StatusFilterBits() & mask) != 0;
}

// Tells the record's class about a change, so the status bits that NewestOfClasses filters by stay
// current. A record not yet in a class is passed over; it has to be called wherever the status or
// a dealt or cancelled amount is written.
void TEntrustStoreManager::NoteStatus(TEntrustStoreEntity& Record)
{
    if (Record.Class)
        Record.Class->NoteStatus(Record);
}

// Each character is one launch flag: "JKJ" gives the classes J and K, once each and in that order.
// Flags without a class are left out, so the result may be empty.
std::vector<TEntrustClassLaunchFlag*> TEntrustStoreManager::SelectClasses(const QString& flags) const
{
    std::vector<TEntrustClassLaunchFlag*> out;
    for (const QChar c : flags)
        if (TEntrustClassLaunchFlag* k = classes_.GetItem(classes_.IndexOf(QString(c))))
            if (std::find(out.begin(), out.end(), k) == out.end())
                out.push_back(k);
    return out;
}

namespace {

// The fields a record gives a list's row, in one order for both writers below.
template <class Write>
void WriteEntrustFields(const TEntrustStoreEntity& e, const TRefreshDataInfoBase* Request, Write&& set)
{
    set("l_entrust_serial_no", e.l_entrust_serial_no);
    set("l_batch_serial_no", e.l_batch_serial_no);
    set("l_asset_id", e.l_asset_id);
    set("l_date", e.l_date);
    set("l_entrust_time", e.l_entrust_time);
    set("vc_inter_code", e.vc_inter_code);
    set("c_entrust_direction", e.c_entrust_direction);
    set("l_entrust_amount", e.l_entrust_amount);
    set("en_entrust_price", e.en_entrust_price);
    set("en_deal_avg_price", e.en_deal_avg_price);
    set("l_busin_amount", e.l_busin_amount);
    set("l_cancel_amount", e.l_cancel_amount);
    set("c_entrust_status", e.c_entrust_status);
    set("c_modify_status", e.c_modify_status);
    set("c_price_type", e.c_price_type);
    set("vc_revoke_cause", e.vc_revoke_cause);
    set("l_data_change_flag", e.l_data_change_flag);
    set("l_index_daily_modify", e.l_index_daily_modify);
    set("l_daily_instruction_no", e.l_daily_instruction_no);
    set("l_report_serial_no", e.l_report_serial_no);
    set("l_fund_id", e.l_fund_id);
    set("vc_report_code", e.vc_report_code);
    set("c_market_no", e.c_market_no);
    set("vc_stock_name", e.vc_stock_name);
    set("vc_fund_name", e.vc_fund_name);
    set("vc_asset_name", e.vc_asset_name);
    set("vc_entrust_direction_name", e.vc_entrust_direction_name);
    set("vc_market_name", e.vc_market_name);
    set("vc_trade_currency_name", e.vc_trade_currency_name);
    set("en_totaldeal_ratio", e.en_totaldeal_ratio);
    set("en_entrust_balance", e.en_entrust_balance);
    set("vc_entrust_status_name", e.vc_entrust_status_name);
    set("vc_layout_identify", SerialText(e.l_entrust_serial_no));
    // The extra columns depend on the request alone, not on the record, so the sequence of fields
    // is the same for each row of a page. AppendEntrustRows relies on that.
    const auto* info = dynamic_cast<const TRefreshEntrustInfo*>(Request);
    if (info && info->ExtraColumns()) {
        set("c_invest_type", e.c_invest_type);
        set("vc_invest_type_name", e.vc_invest_type_name);
        set("EN_BUSIN_BALANCE", e.EN_BUSIN_BALANCE);
        set("en_zybzj", e.en_zybzj);
        set("L_BUSIN_TIMES", e.L_BUSIN_TIMES);
    }
    set("en_price_interval", e.en_price_interval);
}

// The records as new last rows of ds in one pass, as Append, SaveToDataSet and Post of each
// would leave them: the fields are found by name once, not per row and value.
void AppendEntrustRows(TKwDataSet& ds, const TRefreshDataInfoBase* Request, const std::vector<TEntrustStoreEntity*>& Rows)
{
    // Column positions in the order WriteEntrustFields calls set. The first row fills the list and
    // later rows walk it with k; -1 stands for a field the data set doesn't have.
    std::vector<int> places;
    bool found = false;
    ds.AppendRows(int(Rows.size()), [&](int i, TKwRowTexts& t) {
        size_t k = 0;
        WriteEntrustFields(*Rows[size_t(i)], Request, [&](const char* name, const auto& v) {
            if (!found) {
                const TKwField* f = ds.FindField(QLatin1String(name));
                places.push_back(f ? f->Index() : -1);
            }
            if (const int slot = places[k++]; slot >= 0)
                t.Set(slot, v);
        });
        // Raised after the first row is complete, as the positions are collected one by one during
        // that row.
        found = true;
    });
}

}  // namespace

// Writes one record into the data set's current row, for single rows. Fields the data set doesn't
// have are skipped, as in the page writer.
void TEntrustStoreEntity::SaveToDataSet(TKwDataSet& ds, TRefreshDataInfoBase* Request)
{
    WriteEntrustFields(*this, Request, [&ds](const char* name, const auto& v) {
        if (TKwField* f = ds.FindField(QLatin1String(name)))
            f->SetValue(QVariant(v));
    });
}

void TEntrustStoreManager::FillLeafPage(TKwDataSet& ds, const TPagerInfo& Pager, TRefreshEntrustLeafInfo& Request,
                                        TLeafPageTotals& Totals)
{
    std::lock_guard<std::recursive_timed_mutex> load(loadDataMutex_);  // pushes merge on other threads
    // Refused during a load, before a first refresh, and when the leaf's group kind isn't the one
    // last asked for. ds and Totals are then left as they are.
    if (busy_ || !requestSeen_ || Request.LeafKeyKind != requestKind_)
        return;
    const auto classes = SelectClasses(Request.LaunchFlags);
    if (classes.empty())
        return;
    ds.EmptyDataSet();
    Totals = TLeafPageTotals{};
    // A page size below 1 counts as 1 and a page below 1 as the first. Size 20 and page 3 give the
    // records from 40 up to, but not including, 60. The wider type keeps the product from
    // overflowing an int.
    const int size = std::max(1, Pager.PageSize);
    const qsizetype skip = qsizetype(std::max(0, Pager.CurrentPage - 1)) * size, end = skip + size;
    std::vector<TEntrustStoreEntity*> page;
    // Without a group the classes' own columns are merged; with one, the group's members are
    // searched. Both return the number of matches over all pages and fill page with this one only.
    if (Request.AllRecords())
        Totals.Count = NewestOfClasses(classes, StatusFilterMask(Request), skip, end, page);
    else
        Totals.Count = NewestOfGroup(classes, Request, skip, end, page);
    AppendEntrustRows(ds, &Request, page);
    // The sums cover the shown page, whereas Count covers every match.
    for (const TEntrustStoreEntity* r : page) {
        Totals.LastDealValue += r->LastDealAmount * r->en_deal_avg_price;
        Totals.BusinAmount += r->l_busin_amount;
        Totals.EntrustAmount += r->l_entrust_amount;
        Totals.EntrustValue += r->l_entrust_amount * r->en_entrust_price;
        Totals.Margin += r->en_zybzj;
        Totals.DealTimes += r->L_BUSIN_TIMES;
        Totals.DealBalance += r->l_busin_amount * r->en_deal_avg_price;
    }
}

// Fills a leaf with chosen serials instead of a page, under the same conditions as FillLeafPage. A
// serial is passed over when it is unknown, in another class, filtered out by status or outside
// the leaf's group.
void TEntrustStoreManager::FillLeafOfSerials(TKwDataSet& ds, TRefreshEntrustLeafInfo& Request,
                                             const std::vector<qint64>& Serials, TLeafPageTotals& Totals)
{
    std::lock_guard<std::recursive_timed_mutex> load(loadDataMutex_);  // pushes merge on other threads
    if (busy_ || !requestSeen_ || Request.LeafKeyKind != requestKind_)
        return;
    const auto classes = SelectClasses(Request.LaunchFlags);
    if (classes.empty())
        return;
    ds.EmptyDataSet();
    Totals = TLeafPageTotals{};
    const QString key = GetLeafGroupKey(Request);
    std::vector<std::pair<qint64, TEntrustStoreEntity*>> matches;
    for (const qint64 serial : Serials) {
        TEntrustStoreEntity* r = Find(double(serial));
        if (!r || std::find(classes.begin(), classes.end(), r->Class) == classes.end() || !MatchesStatusFilter(*r, Request))
            continue;
        if (!Request.AllRecords()) {
            // The record's key is built like GetLeafGroupKey builds the leaf's. The cast keeps
            // plain digits: QString::number on a double would write 12345678 as 1.23457e+07.
            const QString own = Request.LeafKeyKind == 0 ? r->c_market_no + r->vc_inter_code + r->c_entrust_direction
                                                         : QString::number(qint64(r->l_batch_serial_no));
            if (own.compare(key, Qt::CaseInsensitive) != 0)
                continue;
        }
        matches.emplace_back(StoreKeyOf(r->l_entrust_serial_no), r);
    }
    // Newest first. The sort also brings a serial that was given twice together, so std::unique
    // can remove the second one before the rows and sums are made.
    std::sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    matches.erase(
        std::unique(matches.begin(), matches.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        matches.end());
    Totals.Count = int(matches.size());
    std::vector<TEntrustStoreEntity*> rows;
    rows.reserve(matches.size());
    for (const auto& [serial, r] : matches)
        rows.push_back(r);
    AppendEntrustRows(ds, &Request, rows);
    for (const TEntrustStoreEntity* r : rows) {
        Totals.BusinAmount += r->l_busin_amount;
        Totals.EntrustAmount += r->l_entrust_amount;
        Totals.EntrustValue += r->l_entrust_amount * r->en_entrust_price;
    }
}

int TEntrustStoreManager::NewestOfClasses(const std::vector<TEntrustClassLaunchFlag*>& Classes, quint8 Mask, qsizetype Skip,
                                          qsizetype End, std::vector<TEntrustStoreEntity*>& Page)
{
    // A record is in one class. The classes' key and bit columns are merged from their ends
    // (newest first), so only the page's own records are read.
    struct TCursor {
        const TEntrustClassLaunchFlag* c;
        qsizetype at;
    };
    // One cursor per class, starting at the last and so highest key. This needs Keys, StatusBits
    // and Records of a class to be parallel and sorted by ascending serial.
    std::vector<TCursor> cursors;
    int count = 0;
    const auto matches = [Mask](quint8 bits) { return Mask == 0 || (bits & Mask) != 0; };
    // Moves a cursor down to the next record that passes the filter, or to -1 when the class is
    // used up. After it a cursor is either finished or on a match, so the merge below needn't test
    // again.
    const auto toMatch = [&](TCursor& k) {
        while (k.at >= 0 && !matches(k.c->StatusBits[size_t(k.at)]))
            --k.at;
    };
    for (const TEntrustClassLaunchFlag* c : Classes) {
        // The full number of matches, needed for the pager. Without a filter it is the class's
        // size; otherwise the bits are counted without reading a record.
        count += Mask == 0 ? int(c->Keys.size()) : int(std::count_if(c->StatusBits.begin(), c->StatusBits.end(), matches));
        cursors.push_back({c, qsizetype(c->Keys.size()) - 1});
        toMatch(cursors.back());
    }
    // Takes the highest key among the cursors each time. With keys 1, 4, 9 and 2, 7, Skip 2 and
    // End 4, it passes over 9 and 7 and puts 4 and 2 on the page.
    for (qsizetype seen = 0; seen < End; ++seen) {
        TCursor* best = nullptr;
        for (TCursor& k : cursors)
            if (k.at >= 0 && (!best || k.c->Keys[size_t(k.at)] > best->c->Keys[size_t(best->at)]))
                best = &k;
        if (!best)
            break;
        if (seen >= Skip)
            Page.push_back(best->c->Records[size_t(best->at)]);
        --best->at;
        toMatch(*best);
    }
    return count;
}

int TEntrustStoreManager::NewestOfGroup(const std::vector<TEntrustClassLaunchFlag*>& Classes,
                                        const TRefreshEntrustLeafInfo& Request, qsizetype Skip, qsizetype End,
                                        std::vector<TEntrustStoreEntity*>& Page)
{
    // The matching records by serial; only the page itself is put in order (newest first).
    // A record is in one class and one group of a kind, so none comes twice.
    std::vector<std::pair<qint64, TEntrustStoreEntity*>> matches;
    const QString key = GetLeafGroupKey(Request);
    for (TEntrustClassLaunchFlag* c : Classes) {
        TEntrustGroupList& groups = c->GroupsOfKind(Request.LeafKeyKind);
        // A class that has no group for the key yields null and adds nothing.
        if (TEntrustGroupEntity* g = groups.GetGroup(groups.IndexOfKey(key)))
            for (TDataStoreEntityBase* m : g->Members()) {
                auto* r = static_cast<TEntrustStoreEntity*>(m);
                if (MatchesStatusFilter(*r, Request))
                    matches.emplace_back(StoreKeyOf(r->l_entrust_serial_no), r);
            }
    }
    const qsizetype skip = std::min<qsizetype>(Skip, matches.size()), end = std::min<qsizetype>(End, matches.size());
    const auto newer = [](const auto& a, const auto& b) { return a.first > b.first; };
    // nth_element brings the skipped newer records to the front unsorted, then partial_sort orders
    // the page itself. With 1000 matches and page 3 of 20, just positions 40 to 59 are sorted. A
    // page past the end is left empty.
    if (skip < qsizetype(matches.size())) {
        std::nth_element(matches.begin(), matches.begin() + skip, matches.end(), newer);
        std::partial_sort(matches.begin() + skip, matches.begin() + end, matches.end(), newer);
    }
    for (qsizetype i = skip; i < end; ++i)
        Page.push_back(matches[size_t(i)].second);
    return int(matches.size());
}

void TEntrustStoreManager::FillTrunkPage(TKwDataSet& ds, const TPagerInfo& Pager, TRefreshEntrustInfo& Request,
                                         TTrunkPageTotals& Totals)
{
    std::lock_guard<std::recursive_timed_mutex> load(loadDataMutex_);
    if (busy_)
        return;
    const auto classes = SelectClasses(Request.LaunchFlags);
    if (classes.empty())
        return;
    const int kind = Request.GroupKind;
    // Merged rows over several classes; one class shows its own groups.
    struct TRow {
        // Borrowed from its class and not owned; null when the row is a merged one.
        TEntrustGroupEntity* group = nullptr;
        std::unique_ptr<TEntrustGroupInterCodeEntDir> merged;
        TEntrustGroupEntity* Get() const { return merged ? merged.get() : group; }
    };
    std::vector<TRow> rows;
    // One class can show its groups directly. Several need new rows, as the same key may occur in
    // each and the stored groups must not be altered.
    if (classes.size() == 1) {
        TEntrustGroupList& groups = classes[0]->GroupsOfKind(kind);
        for (int i = 0; i < groups.Count(); ++i)
            rows.push_back(TRow{groups.GetGroup(i), nullptr});
    } else {
        std::map<QString, std::unique_ptr<TEntrustGroupInterCodeEntDir>, std::less<>> byKey;
        const auto ordinal = [](const QString& a, const QString& b) { return a.compare(b) < 0; };
        std::vector<QString> order;
        for (TEntrustClassLaunchFlag* c : classes) {
            TEntrustGroupList& groups = c->GroupsOfKind(kind);
            for (int i = 0; i < groups.Count(); ++i) {
                TEntrustGroupEntity* g = groups.GetGroup(i);
                QString key;
                g->GetGroupKey(key);
                auto& m = byKey[key];
                // The first group with a key supplies the descriptive fields; later ones add to
                // the sums only.
                if (!m) {
                    m = std::make_unique<TEntrustGroupInterCodeEntDir>();
                    m->vc_inter_code = g->vc_inter_code;
                    m->c_entrust_direction = g->c_entrust_direction;
                    m->l_batch_serial_no = g->l_batch_serial_no;
                    m->vc_entrust_direction_name = g->vc_entrust_direction_name;
                    m->vc_report_code = g->vc_report_code;
                    m->c_market_no = g->c_market_no;
                    m->vc_stock_name = g->vc_stock_name;
                    order.push_back(key);
                }
                m->en_entrust_amount += g->en_entrust_amount;
                m->en_entrust_balance += g->en_entrust_balance;
                m->DealBalance += g->DealBalance;
                m->en_busin_amount += g->en_busin_amount;
                m->l_entrust_count += g->GetCount();
                // After each addition, as the values derived from the sums have to follow them.
                m->Recompute();
            }
        }
        // Ordered by key so the rows don't depend on the order of the classes.
        std::sort(order.begin(), order.end(), ordinal);
        for (const QString& k : order)
            rows.push_back(TRow{nullptr, std::move(byKey[k])});
    }
    ds.EmptyDataSet();
    if (rows.empty())
        return;
    Totals.GroupCount = int(rows.size());
    Totals.EntrustCount = 0;
    Totals.EntrustBalance = 0;
    // Page size and page number are raised to at least 1, so the bounds below never start beyond
    // the last row.
    const int n = int(rows.size()), size = std::max(1, Pager.PageSize), page = std::max(1, Pager.CurrentPage);
    // Pages count back from the end, last row first. With 25 rows and size 10, page 1 shows 24
    // down to 15 and page 3 shows 4 down to 0, where max stops the range at 0.
    for (int at = n - (page - 1) * size - 1; at >= std::max(0, n - page * size); --at) {
        TEntrustGroupEntity* g = rows[size_t(at)].Get();
        ds.Append();
        g->WriteToDataSet(ds, kind);
        ds.Post();
        // Balance and entrust count add up the rows of this page; GroupCount above covers them
        // all.
        Totals.EntrustBalance += g->en_entrust_balance;
        Totals.EntrustCount += g->l_entrust_count;
    }
}

namespace {

template <typename Regist>
void Register(std::vector<TEntrustFormRegist>& list, QObject* form, TRefreshEntrustInfo* request, TProcessedProc p,
              TLocalDataProc l, bool replace)
{
    // A form is listed once. Registering it again may replace the request but keeps the callbacks
    // given first, so a view isn't called twice for one push.
    for (TEntrustFormRegist& r : list)
        if (r.Form == form) {
            if (replace)
                r.Request = request;
            return;
        }
    list.push_back(TEntrustFormRegist{form, request, std::move(p), std::move(l)});
}

// A form that isn't registered is ignored. A form has to be taken out before it goes, since the
// list holds a plain pointer and callbacks that may refer to it.
void Unregister(std::vector<TEntrustFormRegist>& list, QObject* form)
{
    const auto it = std::find_if(list.begin(), list.end(), [form](const auto& r) { return r.Form == form; });
    if (it != list.end())
        list.erase(it);
}

}  // namespace

void TEntrustStoreManager::RegisterTrunkForm(QObject* Form, TRefreshEntrustInfo* Request, TProcessedProc Processed,
                                             TLocalDataProc Local)
{
    Register<void>(trunks_, Form, Request, std::move(Processed), std::move(Local), true);
}

void TEntrustStoreManager::RegisterLeafForm(QObject* Form, TRefreshEntrustLeafInfo* Request, TProcessedProc Processed,
                                            TLocalDataProc Local)
{
    Register<void>(leaves_, Form, Request, std::move(Processed), std::move(Local), true);
}

// Quick forms have no request, so a repeated registration changes nothing at all.
void TEntrustStoreManager::RegisterQuickForm(QObject* Form, TProcessedProc Processed, TLocalDataProc Local)
{
    Register<void>(quicks_, Form, nullptr, std::move(Processed), std::move(Local), false);
}

void TEntrustStoreManager::UnregisterTrunkForm(QObject* Form)
{
    Unregister(trunks_, Form);
}

void TEntrustStoreManager::UnregisterLeafForm(QObject* Form)
{
    Unregister(leaves_, Form);
}

void TEntrustStoreManager::UnregisterQuickForm(QObject* Form)
{
    Unregister(quicks_, Form);
}

// ---- the module's store ---------------------------------------------------------------------

namespace {

// The holder outlives the module's other statics: a module end that frees the store runs
// after them, and must not find the holder already gone.
std::unique_ptr<TEntrustStoreManager>& Instance()
{
    static auto* store = new std::unique_ptr<TEntrustStoreManager>();
    return *store;
}

}  // namespace

// Null before InitEntrustStoreInstance and after FreeEntrustStoreInstance, so callers have to test
// it.
TEntrustStoreManager* EntrustStore()
{
    return Instance().get();
}

void InitEntrustStoreInstance()
{
    // A second call keeps the existing store and its hooks.
    if (Instance())
        return;
    Instance() = std::make_unique<TEntrustStoreManager>();
    // withdraws and modifies of the order services reach this store
    TEntrustStoreHooks::SetSubscribeData([](std::vector<RSubscribeData>& records, int last, const QString& kind) {
        return SubscribeEntrustData(records.data(), last, kind);
    });
    SetEntrustStoreLogTrace([](const QString& text) { EntrustStoreLogTraceText(text); });
}

// The hooks are emptied before the store is destroyed, so the order services no longer pass
// submissions to it. Without a store the call does nothing.
void FreeEntrustStoreInstance()
{
    if (!Instance())
        return;
    TEntrustStoreHooks::SetSubscribeData({});
    SetEntrustStoreLogTrace({});
    Instance().reset();
}

void EntrustStoreLogTraceText(const QString& Text)
{
    if (TEntrustStoreManager* s = EntrustStore())
        s->LogTrace(Text);
}

// Array entry to SubscribeData. HighIndex is the last index, not a count: 0 means one record and 2
// means three. The result is 1 on every path, so it doesn't tell whether anything was merged.
int SubscribeEntrustData(const RSubscribeData* Records, int HighIndex, const QString& Type)
{
    TEntrustStoreManager* s = EntrustStore();
    if (!s || !Records || HighIndex < 0)
        return 1;
    // The end pointer is one past the last index, hence the + 1. SubscribeData wants a vector, so
    // the records are copied and the caller's array is needed only during the call.
    const std::vector<RSubscribeData> copy(Records, Records + HighIndex + 1);
    s->SubscribeData(copy, Type);
    return 1;
}

// Runs a step and turns a KwError into a log line; other exceptions pass on to the caller.
void RunStoreStep(void (*Step)())
{
    try {
        Step();
    } catch (const KwError& e) {
        WriteLog(0, e.message());
    }
}

}  // namespace orders
