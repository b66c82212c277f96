// The real-deal store's manager: loads, pushes, classes and groups, page fills, life cycle.

#include "orders/realdeal/realdealstoremanager.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/realdealdaqinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/store/datapushpublic.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>

namespace orders {

using namespace std::chrono_literals;

// ---- the load service ------------------------------------------------------------------------

int TDaqRealDealService::LoadRealDeals(TRealDealRows& List, const TDaqRealDealInput& Input)
{
    TBiz2Unpacker reply;
    if (const int rc = CallStoreLoad(QStringLiteral("svc_daq_realdeal"), Input, reply); rc != 0)
        return rc;
    const TBizField* count = reply.FindField("row");
    const int rows = count ? int(StrToIntNoComma(count->AsString())) : 0;
    if (rows <= 0 || !reply.SelectDataset("realdeal"))
        return 0;
    List.reserve(List.size() + size_t(reply.GetRowCount()));
    const TObjectRowReader reader(&reply, TREALDEAL_ROW::StaticRecordInfo());
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        TREALDEAL_ROW row;
        reader.Read(&row);
        auto deal = std::make_unique<TRealDealStoreEntity>();
        deal->LoadFromUnpacker(row);
        List.push_back(std::move(deal));
    }
    return 0;
}

// ---- life ------------------------------------------------------------------------------------

TRealDealStoreManager::TRealDealStoreManager() : TRealDealStoreManager(Options{}) { }

TRealDealStoreManager::TRealDealStoreManager(const Options& options) : options_(options)
{
    operatorNo_ = KnownOperatorNumber();
    localService_ = std::make_unique<TRealDealLocalService>();
    lastReceipt_ = Now();
    queueTimer_ = new QTimer(this);
    queueTimer_->setInterval(1000);
    QObject::connect(queueTimer_, &QTimer::timeout, this, [this] { QueueTimerTick(); });
    receiveGate_ = std::make_shared<TDataStorePushGate>();
    subscribe_ = std::make_unique<TSubscribe>(this);
    subscribe_->ExcuteInMainThread = false;
    subscribe_->OnReceive = [this, gate = receiveGate_](const QString& type, const QString& key, TBizUnpacker* data) {
        gate->Pass([&] { SubscribeReceive(type, key, data); });
    };
    if (options_.StartThreads)
        loadCycle_.Start([this] {
            LoadDataFromServer();
            QCoreApplication::postEvent(this, new TRealDealStoreLoadedEvent);
        });
}

TRealDealStoreManager::~TRealDealStoreManager()
{
    destroying_ = true;
    receiveGate_->Close();
    loadCycle_.Stop();
    if (subscribeThread_)
        subscribeThread_->Join();
    if (lockedByRefresh_) {
        lockedByRefresh_ = false;
        loadLock_.unlock();
    }
    // A failed save costs the next start a full load; the rest of the teardown goes on.
    try {
        SaveEntities();
    } catch (const KwError& e) {
        WriteLog(0, QStringLiteral("RealDealStoreManager.Destroy出现异常") + e.message());
    } catch (const std::exception& e) {
        WriteLog(0, QStringLiteral("RealDealStoreManager.Destroy出现异常") + QString::fromUtf8(e.what()));
    }
    subscribe_.reset();
    classes_.Clear();
}

qint64 TRealDealStoreManager::Now() const
{
    if (options_.Clock)
        return options_.Clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool TRealDealStoreManager::OnUiThread() const
{
    return QThread::currentThread() == thread();
}

void TRealDealStoreManager::LogTrace(const QString& Text)
{
    if (TraceHook)
        TraceHook(Text);
}

bool TRealDealStoreManager::WaitLoaded(int TimeoutMs)
{
    return loadCycle_.WaitIdle(TimeoutMs);
}

int TRealDealStoreManager::QueuedCount()
{
    std::lock_guard g(subscribeLock_);
    return int(queue_.size());
}

// ---- refresh ---------------------------------------------------------------------------------

bool TRealDealStoreManager::RefreshData(QObject* View, TRefreshRealDealInfo* Request)
{
    if (busy_ || !Request)
        return false;
    if (!loadLock_.try_lock_for(50ms))
        return false;
    lockedByRefresh_ = true;
    view_ = View;
    request_ = Request;
    requestGroupType_ = Request->GroupType;
    // a grouping once on stays on
    if (!groupingOn_[0] && Request->GroupType == kRealDealGroupInterCode)
        groupingOn_[0] = true;
    else if (!groupingOn_[1] && Request->GroupType == kRealDealGroupEntrust)
        groupingOn_[1] = true;
    StartSubscribeWorker();
    busy_ = true;
    if (options_.StartThreads) {
        loadCycle_.Request();
    } else {
        LoadDataFromServer();
        QCoreApplication::postEvent(this, new TRealDealStoreLoadedEvent);
    }
    return true;
}

void TRealDealStoreManager::OnDataLoaded()
{
    LogTrace(QStringLiteral("TRealDealStoreManager.OnDataLoaded"));
    if (!busy_)
        return;
    if (lockedByRefresh_) {
        lockedByRefresh_ = false;
        loadLock_.unlock();
    }
    busy_ = false;
}

void TRealDealStoreManager::customEvent(QEvent* Event)
{
    if (Event->type() != WindowMessageType(kWmLoadDataEnd))
        return;
    if (view_) {
        TRealDealStoreLoadedEvent e;
        QCoreApplication::sendEvent(view_, &e);
    }
    // the view went before the load ended, or it did not end the load
    if (busy_)
        OnDataLoaded();
}

void TRealDealStoreManager::StartSubscribeWorker()
{
    // once: a subscription that failed is not tried again
    if (subscribeStarted_.exchange(true))
        return;
    subscribeThread_ = std::make_unique<TSubscribeMsgThread>();
    subscribeThread_->SetManager(this);
    subscribeThread_->Resume();
}

// ---- loading ---------------------------------------------------------------------------------

void TRealDealStoreManager::InitStore()
{
    TDataStoreLocalMetedataManager& meta = MetadataManager();
    const std::lock_guard metaGuard(meta.Guard());
    meta.Prepare();
    const QString op = LoginOperatorNumber();
    if (op.compare(operatorNo_, Qt::CaseInsensitive) != 0) {
        const QString previous = operatorNo_;
        LocalService().SetOperator(op);
        meta.UpdateItem(meta.FolderDate(), -1, previous);
        ClearStoreData();
        operatorNo_ = op;
    }
    const int date = CacheBusinessDate();
    if (meta.RealDealStoreDate == 0)
        meta.RealDealStoreDate = LocalService().BusinessDate();
    if (date != meta.RealDealStoreDate) {
        LocalService().SetBusinessDate(date);
        meta.UpdateItem(date, -1, operatorNo_);
        ClearStoreData();
        meta.RealDealStoreDate = date;
    }
    if (meta.TakeFundInitDates(2))
        ClearStoreData();
}

void TRealDealStoreManager::ClearStoreData()
{
    currentEntityLength_ = 0;
    lastKey_ = 0;
    page_.clear();
    classes_.Clear();
    entities_.clear();
    serials_.clear();
    localDataLoaded_ = false;
    for (int g = 0; g < 2; ++g)
        loadPositions_[g] = pushPositions_[g] = -1;
    membersUpTo_ = -1;
    notifyPosition_ = -1;
    savedCount_ = 0;
}

void TRealDealStoreManager::LoadDataFromLocal()
{
    LogTrace(QStringLiteral("TRealDealStoreManager.LoadDataFromLocal Start"));
    TDataStoreEntityList list;
    LocalService().LoadEntities(list);
    for (auto& e : list) {
        const qint64 key = StoreKeyOf(e->GetKeyValue());
        if (!serials_.insert(key).second)
            continue;  // a file written twice over holds a deal once
        if (FloatGreater(e->GetKeyValue(), lastKey_))
            lastKey_ = e->GetKeyValue();
        entities_.push_back(std::move(e));
    }
    if (!entities_.empty())
        currentEntityLength_ = savedCount_ = int(entities_.size());
    LogTrace(QStringLiteral("TRealDealStoreManager.LoadDataFromLocal End: Count: ") + QString::number(entities_.size()) +
             QStringLiteral(", CurrentIdentify: ") + RealDealSerialText(lastKey_));
    localDataLoaded_ = true;
}

void TRealDealStoreManager::LoadDataFromServer()
{
    try {
        InitStore();
        if (!localDataLoaded_)
            LoadDataFromLocal();
        TDaqRealDealInput input;
        input.l_operator_no = int(StrToIntNoComma(operatorNo_));
        for (;;) {
            input.l_data_change_flag = double(RoundHalfAway(lastKey_));
            LogTrace(QStringLiteral("TRealDealStoreManager 从服务器加载数据 Start"));
            page_.clear();
            ++loadPages_;
            TDaqRealDealService::LoadRealDeals(page_, input);
            const int got = int(page_.size());
            LogTrace(QStringLiteral("TRealDealStoreManager 从服务器加载数据 End : count: ") + QString::number(got));
            DeleteDataFromMemBySub();
            const double before = lastKey_;
            AppendLoadedEntities();
            ClassifyLoadedEntities();
            // a full page that moved no mark would come again for ever
            if (got < input.l_max_return_count || lastKey_ == before)
                break;
        }
        ResetPushState();
        if (currentEntityLength_ - savedCount_ > 5) {
            SaveEntities();
            savedCount_ = currentEntityLength_;
        }
    } catch (const KwError& e) {
        LogTrace(QStringLiteral("加载成交数据出错:") + e.message());
        ResetPushState();
    } catch (const std::exception& e) {
        LogTrace(QStringLiteral("加载成交数据出错:") + QString::fromUtf8(e.what()));
        ResetPushState();
    }
}

void TRealDealStoreManager::SaveEntities()
{
    localService_->SaveEntities(entities_, RoundHalfAway(lastKey_));
}

void TRealDealStoreManager::DeleteDataFromMemBySub()
{
    LogTrace(QStringLiteral("[RealDeal.DeleteDataFromMemBySub]: iIndex: ") + QString::number(int(entities_.size()) - 1) +
             QStringLiteral(", FCurrentEntityLength: ") + QString::number(currentEntityLength_));
    for (int i = int(entities_.size()) - 1; i >= currentEntityLength_; --i) {
        auto* deal = Deal(i);
        if (TRealDealClassLaunchFlag* c = classes_.Find(deal->c_launch_flag)) {
            for (int g = 0; g < 2; ++g) {
                if (!groupingOn_[g] || i > pushPositions_[g])
                    continue;
                TRealDealGroupList& list = c->GroupsOf(g);
                const int at = list.IndexOfKey(g == 0 ? deal->InterCodeKey() : deal->EntrustKey());
                if (at >= 0)
                    list.Group(at)->RemoveEntity(deal);
            }
            if (i <= membersUpTo_) {
                const auto it = std::find(c->Members.rbegin(), c->Members.rend(), deal);
                if (it != c->Members.rend())
                    c->Members.erase(std::next(it).base());
            }
        }
        serials_.erase(StoreKeyOf(deal->l_realdeal_serial_no));
        entities_.pop_back();
    }
    const int last = currentEntityLength_ - 1;
    membersUpTo_ = std::min(membersUpTo_, last);
    notifyPosition_ = std::min(notifyPosition_, last);
    for (int g = 0; g < 2; ++g)
        pushPositions_[g] = std::min(pushPositions_[g], last);
}

void TRealDealStoreManager::AppendLoadedEntities()
{
    for (auto& deal : page_) {
        if (FloatGreater(deal->l_realdeal_serial_no, lastKey_))
            lastKey_ = deal->l_realdeal_serial_no;
        serials_.insert(StoreKeyOf(deal->l_realdeal_serial_no));
        entities_.push_back(std::move(deal));
    }
    page_.clear();
    currentEntityLength_ = int(entities_.size());
}

void TRealDealStoreManager::Classify(int (&Positions)[2])
{
    // from the first deal some grouping or the member lists have not taken yet
    int start = membersUpTo_ + 1;
    for (int g = 0; g < 2; ++g)
        if (groupingOn_[g])
            start = std::min(start, Positions[g] + 1);
    start = std::max(start, 0);
    const int n = int(entities_.size());
    TRealDealClassLaunchFlag* cls = nullptr;
    for (int i = start; i < n; ++i) {
        TRealDealStoreEntity* deal = Deal(i);
        if (!cls || cls->LaunchFlag != deal->c_launch_flag)
            cls = classes_.Obtain(deal->c_launch_flag);
        if (i > membersUpTo_) {
            cls->Members.push_back(deal);
            membersUpTo_ = i;
        }
        for (int g = 0; g < 2; ++g) {
            if (!groupingOn_[g] || i <= Positions[g])
                continue;
            TRealDealGroupList& list = cls->GroupsOf(g);
            const QString key = g == 0 ? deal->InterCodeKey() : deal->EntrustKey();
            int at = list.IndexOfKey(key);
            if (at < 0) {
                std::unique_ptr<TRealDealGroupEntity> group;
                if (g == 0)
                    group = std::make_unique<TRealDealGroupInterCodeEntDir>();
                else
                    group = std::make_unique<TRealDealGroupEntrust>();
                group->InitFrom(*deal);
                at = list.AddGroup(std::move(group));
            }
            list.Group(at)->AddEntity(deal);
            Positions[g] = i;
        }
    }
}

void TRealDealStoreManager::ResetPushState()
{
    {
        std::lock_guard g(subscribeLock_);
        pushPositions_[0] = loadPositions_[0];
        pushPositions_[1] = loadPositions_[1];
        queue_.clear();
        burstCount_ = 0;
        accumulated_ = 0;
        lastReceipt_ = Now();
    }
    notifyPosition_ = int(entities_.size()) - 1;
    if (OnUiThread())
        queueTimer_->stop();
    else
        QMetaObject::invokeMethod(queueTimer_, &QTimer::stop, Qt::QueuedConnection);
}

// ---- pushes ----------------------------------------------------------------------------------

void TRealDealStoreManager::SubscribeMessages()
{
    try {
        const QString filter = QStringLiteral("l_operator_no=") + operatorNo_;
        QString error;
        if (!subscribe_->Subscribe(QStringLiteral("1003"), filter, error))
            LogTrace(QStringLiteral("成交数据本地缓存：订阅成交回报主推数据失败：") + error);
        error.clear();
        if (!subscribe_->Subscribe(QStringLiteral("1021"), filter, error))
            LogTrace(QStringLiteral("成交数据本地缓存：订阅期货成交回报主推数据失败：") + error);
        subscribed_ = true;
    } catch (const KwError& e) {
        LogTrace(QStringLiteral("成交数据本地缓存：订阅成交回报主推数据。异常：") + e.message());
    } catch (const std::exception& e) {
        LogTrace(QStringLiteral("成交数据本地缓存：订阅成交回报主推数据。异常：") + QString::fromUtf8(e.what()));
    }
}

void TRealDealStoreManager::SubscribeReceive(const QString& MsgType, const QString& KeyWord, TBizUnpacker* Rows)
{
    if (MsgType != QLatin1String("1003") && MsgType != QLatin1String("1021")) {
        LogTrace(QStringLiteral("成交数据本地缓存：成交回报数据接收到了其它数据.MsgType:") + MsgType +
                 QStringLiteral(", sKeyWord:") + KeyWord);
        return;
    }
    LogTrace(QStringLiteral("成交数据本地缓存：成交回报数据接收。"));
    bool direct = true;
    {
        std::lock_guard g(subscribeLock_);
        ++burstCount_;
        const qint64 now = Now();
        accumulated_ += now - lastReceipt_;
        lastReceipt_ = now;
        if (accumulated_ > 3000) {
            burstCount_ = 0;
            accumulated_ = 0;
        } else if (burstCount_ < 5) {
            LogTrace(QStringLiteral("不在阀值内，直接处理:Count: ") + QString::number(burstCount_));
        } else {
            LogTrace(QStringLiteral("超过阀值限制，缓存数据:Count: ") + QString::number(burstCount_));
            direct = false;
        }
    }
    if (direct)
        HandlePushedDeals(Rows);
    else
        QueuePushedDeals(Rows);
}

void TRealDealStoreManager::HandlePushedDeals(TBizUnpacker* Rows)
{
    std::unique_lock<std::recursive_timed_mutex> lock(loadLock_, std::defer_lock);
    // a load holds the lock (on this thread too when the message came on the main thread)
    if (!lock.try_lock_for(50ms) || busy_) {
        if (lock.owns_lock())
            lock.unlock();
        QueuePushedDeals(Rows);
        return;
    }
    ApplyPushedDeals(Rows);
    lock.unlock();
    PostNotify();
}

namespace {

template <typename Fn>
void EachPushedDeal(TBizUnpacker* packet, Fn&& fn)
{
    if (!packet)
        return;
    const TObjectRowReader row(packet, TDataPushItemRealDeal::StaticRecordInfo());
    for (packet->First(); !packet->IsEOF(); packet->Next()) {
        auto item = std::make_unique<TDataPushItemRealDeal>();
        if (item->ReadFromRow(row) && item->l_realdeal_serial_no > 0)
            fn(item);
    }
}

}  // namespace

bool TRealDealStoreManager::AppendPushedDeal(const TDataPushItemRealDeal& Item)
{
    // a deal the store holds already (a load fetched it first) is not held twice
    if (!serials_.insert(StoreKeyOf(Item.l_realdeal_serial_no)).second)
        return false;
    auto deal = std::make_unique<TRealDealStoreEntity>();
    deal->LoadFromPushItem(Item);
    entities_.push_back(std::move(deal));
    return true;
}

void TRealDealStoreManager::ApplyPushedDeals(TBizUnpacker* Rows)
{
    EachPushedDeal(Rows, [this](std::unique_ptr<TDataPushItemRealDeal>& item) {
        LogTrace(QStringLiteral("RealDeal: ") + QString::number(item->l_realdeal_serial_no));
        AppendPushedDeal(*item);
    });
    ClassifyPushedEntities();
}

void TRealDealStoreManager::QueuePushedDeals(TBizUnpacker* Rows)
{
    std::lock_guard g(subscribeLock_);
    EachPushedDeal(Rows, [this](std::unique_ptr<TDataPushItemRealDeal>& item) {
        LogTrace(QStringLiteral("RealDeal: ") + QString::number(item->l_realdeal_serial_no));
        queue_.push_back(std::move(item));
    });
    if (!queue_.empty())
        ArmQueueTimer();
}

void TRealDealStoreManager::ArmQueueTimer()
{
    // A second for the first fifty, a tenth more for each fifty after: a queue waits
    // seconds, not minutes.
    const auto start = [this] {
        if (queueTimer_->isActive())
            return;
        std::lock_guard g(subscribeLock_);
        if (queue_.empty())
            return;
        queueTimer_->setInterval(1000 + int(queue_.size() / 50) * 100);
        queueTimer_->start();
    };
    if (OnUiThread()) {
        if (queueTimer_->isActive())
            return;
        queueTimer_->setInterval(1000 + int(queue_.size() / 50) * 100);
        queueTimer_->start();
    } else {
        QMetaObject::invokeMethod(this, start, Qt::QueuedConnection);
    }
}

void TRealDealStoreManager::QueueTimerTick()
{
    std::unique_lock<std::recursive_timed_mutex> lock(loadLock_, std::defer_lock);
    if (busy_ || !lock.try_lock_for(50ms) || busy_) {
        const int n = QueuedCount();
        queueTimer_->setInterval(n <= 100 ? 1000 : n / 100 * 500 + 1000);
        return;
    }
    ApplyQueuedDeals();
    lock.unlock();
    NotifyNewDeals();
}

void TRealDealStoreManager::ApplyQueuedDeals()
{
    std::lock_guard g(subscribeLock_);
    if (queue_.empty())
        return;
    for (const auto& item : queue_) {
        LogTrace(QStringLiteral("Timer add: ") + QString::number(item->l_realdeal_serial_no));
        AppendPushedDeal(*item);
    }
    queue_.clear();
    ClassifyPushedEntities();
}

void TRealDealStoreManager::PostNotify()
{
    if (OnUiThread()) {
        NotifyNewDeals();
        return;
    }
    if (notifyPosted_.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            notifyPosted_ = false;
            NotifyNewDeals();
        },
        Qt::QueuedConnection);
}

void TRealDealStoreManager::NotifyNewDeals()
{
    // during a load the views refill when it ends
    if (busy_)
        return;
    TRealDealEntities deals;
    {
        std::lock_guard<std::recursive_timed_mutex> g(loadLock_);
        if (busy_)
            return;
        const int n = int(entities_.size());
        for (int i = std::max(notifyPosition_ + 1, 0); i < n; ++i)
            deals.push_back(Deal(i));
        notifyPosition_ = n - 1;
    }
    if (deals.empty())
        return;
    // a callback may unregister its view: walk copies
    const auto trunks = trunks_, leaves = leaves_;
    for (const TRealDealFormRegist& r : trunks)
        if (r.Callback)
            r.Callback(deals);
    for (const TRealDealFormRegist& r : leaves)
        if (r.Callback)
            r.Callback(deals);
}

// ---- registrations ---------------------------------------------------------------------------

namespace {

void Register(std::vector<TRealDealFormRegist>& list, QObject* view, TRefreshRealDealInfo* request, TRealDealProc callback)
{
    for (TRealDealFormRegist& r : list)
        if (r.View == view) {
            r.Request = request;
            return;
        }
    list.push_back(TRealDealFormRegist{view, request, std::move(callback)});
}

int Unregister(std::vector<TRealDealFormRegist>& list, QObject* view)
{
    const auto it = std::find_if(list.begin(), list.end(), [view](const auto& r) { return r.View == view; });
    if (it != list.end())
        list.erase(it);
    return int(list.size());
}

}  // namespace

void TRealDealStoreManager::RegisterTrunkForm(QObject* View, TRefreshRealDealInfo* Request, TRealDealProc Callback)
{
    Register(trunks_, View, Request, std::move(Callback));
    LogTrace(QStringLiteral("RegisterTrunkForm"));
}

void TRealDealStoreManager::RegisterLeafForm(QObject* View, TRefreshRealDealInfo* Request, TRealDealProc Callback)
{
    Register(leaves_, View, Request, std::move(Callback));
    LogTrace(QStringLiteral("RegisterLeafForm"));
}

void TRealDealStoreManager::UnregisterTrunkForm(QObject* View)
{
    LogTrace(QStringLiteral("TrunkForm count: ") + QString::number(Unregister(trunks_, View)));
}

void TRealDealStoreManager::UnregisterLeafForm(QObject* View)
{
    LogTrace(QStringLiteral("LeafForm count: ") + QString::number(Unregister(leaves_, View)));
}

// ---- pages -----------------------------------------------------------------------------------

std::vector<TRealDealClassLaunchFlag*> TRealDealStoreManager::SelectClasses(const QString& LaunchFlags) const
{
    std::vector<TRealDealClassLaunchFlag*> out;
    for (const QChar f : LaunchFlags)
        if (TRealDealClassLaunchFlag* c = classes_.Find(QString(f)))
            if (std::find(out.begin(), out.end(), c) == out.end())  // a flag named twice counts once
                out.push_back(c);
    return out;
}

namespace {

// The rows [high down to low] of n, newest first, of page p of size s.
void PageRange(int n, const TPagerInfo& pager, int& high, int& low)
{
    const int size = std::max(1, pager.PageSize), page = std::max(1, pager.CurrentPage);
    high = n - 1 - (page - 1) * size;
    low = std::max(n - page * size, 0);
}

}  // namespace

void TRealDealStoreManager::FillTrunkPage(TKwDataSet& ds, const TPagerInfo& Pager, TRealDealTrunkTotals& Totals,
                                          const TRefreshRealDealInfo& Request)
{
    if (busy_)
        return;
    std::lock_guard<std::recursive_timed_mutex> g(loadLock_);
    if (busy_)
        return;
    std::vector<TRealDealClassLaunchFlag*> classes = SelectClasses(Request.LaunchFlags);
    if (classes.empty())
        return;
    if (classes.size() > 3)
        classes.resize(3);  // the trunk merges the first three
    const int type = Request.GroupType == kRealDealGroupEntrust ? kRealDealGroupEntrust : kRealDealGroupInterCode;
    // The merged rows as the groups of each class that carry one key, in ascending key order.
    using TRow = std::array<TRealDealGroupEntity*, 3>;
    std::vector<TRow> rows;
    std::vector<TRealDealGroupList*> lists;
    for (TRealDealClassLaunchFlag* c : classes)
        lists.push_back(&c->GroupsOf(type));
    if (lists.size() == 1) {
        rows.reserve(size_t(lists[0]->Count()));
        for (int i = 0; i < lists[0]->Count(); ++i)
            rows.push_back(TRow{lists[0]->Group(i), nullptr, nullptr});
    } else {
        std::vector<int> at(lists.size(), 0);
        std::vector<QString> keys(lists.size());
        for (size_t l = 0; l < lists.size(); ++l)
            if (lists[l]->Count() > 0)
                keys[l] = lists[l]->Group(0)->Key();
        for (;;) {
            const QString* least = nullptr;
            for (size_t l = 0; l < lists.size(); ++l)
                if (at[l] < lists[l]->Count() && (!least || keys[l].compare(*least) < 0))
                    least = &keys[l];
            if (!least)
                break;
            const QString key = *least;
            TRow row{nullptr, nullptr, nullptr};
            int slot = 0;
            for (size_t l = 0; l < lists.size(); ++l)
                if (at[l] < lists[l]->Count() && keys[l] == key) {
                    row[size_t(slot++)] = lists[l]->Group(at[l]);
                    if (++at[l] < lists[l]->Count())
                        keys[l] = lists[l]->Group(at[l])->Key();
                }
            rows.push_back(row);
        }
    }
    ds.EmptyDataSet();
    Totals = TRealDealTrunkTotals{};
    Totals.RowCount = int(rows.size());
    int high = 0, low = 0;
    PageRange(int(rows.size()), Pager, high, low);
    for (int i = high; i >= low; --i) {
        const TRow& row = rows[size_t(i)];
        ds.Append();
        if (!row[1]) {
            row[0]->WriteToDataSet(ds, type);
            Totals.DealCount += row[0]->GetCount();
            Totals.DealBalance += row[0]->en_deal_balance;
        } else {
            TRealDealGroupMergeEntity merged(*row[0]);
            for (size_t k = 1; k < row.size() && row[k]; ++k)
                merged.MergeGroup(*row[k]);
            merged.WriteToDataSet(ds, type);
            Totals.DealCount += merged.l_realdeal_count;
            Totals.DealBalance += merged.en_deal_balance;
        }
        ds.Post();
    }
}

void TRealDealStoreManager::FillLeafPage(TKwDataSet& ds, const TPagerInfo& Pager, TRealDealLeafTotals& Totals,
                                         const TRefreshRealDataLeafInfo& Request)
{
    if (busy_)
        return;
    std::lock_guard<std::recursive_timed_mutex> g(loadLock_);
    if (busy_ || Request.GroupType != requestGroupType_)
        return;
    const std::vector<TRealDealClassLaunchFlag*> classes = SelectClasses(Request.LaunchFlags);
    if (classes.empty())
        return;
    const int type = Request.GroupType == kRealDealGroupEntrust ? kRealDealGroupEntrust : kRealDealGroupInterCode;
    const QString key = Request.GroupKey();
    // Each class's candidates in store order; several classes merge by serial number (all of
    // them, however many are named).
    std::vector<const TRealDealEntities*> lists;
    std::vector<TRealDealEntities> groupMembers;
    groupMembers.reserve(classes.size());
    for (TRealDealClassLaunchFlag* c : classes) {
        if (Request.ShowAll()) {
            lists.push_back(&c->Members);
            continue;
        }
        TRealDealGroupList& groups = c->GroupsOf(type);
        const int at = groups.IndexOfKey(key);
        if (at < 0)
            continue;
        TRealDealGroupEntity* group = groups.Group(at);
        TRealDealEntities members;
        members.reserve(size_t(group->GetCount()));
        for (int i = 0; i < group->GetCount(); ++i)
            members.push_back(group->Deal(i));
        groupMembers.push_back(std::move(members));
        lists.push_back(&groupMembers.back());
    }
    TRealDealEntities merged;
    const TRealDealEntities* rows = nullptr;
    if (lists.size() == 1) {
        rows = lists[0];
    } else {
        size_t total = 0;
        for (const auto* l : lists)
            total += l->size();
        merged.reserve(total);
        for (const auto* l : lists)
            merged.insert(merged.end(), l->begin(), l->end());
        std::stable_sort(merged.begin(), merged.end(), [](const auto* a, const auto* b) {
            return StoreKeyOf(a->l_realdeal_serial_no) < StoreKeyOf(b->l_realdeal_serial_no);
        });
        rows = &merged;
    }
    ds.EmptyDataSet();
    Totals.RowCount = int(rows->size());
    int high = 0, low = 0;
    PageRange(int(rows->size()), Pager, high, low);
    for (int i = high; i >= low; --i) {
        ds.Append();
        (*rows)[size_t(i)]->SaveToDataSet(ds, nullptr);
        ds.Post();
    }
}

// ---- the library's store ---------------------------------------------------------------------

namespace {

std::unique_ptr<TRealDealStoreManager>& Instance()
{
    static std::unique_ptr<TRealDealStoreManager> store;
    return store;
}

}  // namespace

TRealDealStoreManager* RealDealStore()
{
    return Instance().get();
}

void InitRealDealStoreInstance()
{
    if (!Instance())
        Instance() = std::make_unique<TRealDealStoreManager>();
}

void FreeRealDealStoreInstance()
{
    Instance().reset();
}

}  // namespace orders
