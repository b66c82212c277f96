#include "futures/holdings/holdingsubscribe.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "orders/services/entrust/kwwritelog.h"
#include "orders/services/store/datastorepublic.h"

#include <QStringList>

#include <chrono>

namespace futures {

void TSubDataLists::Clear()
{
    Deals.clear();
    Wastes.clear();
    Withdraws.clear();
    Adds.clear();
    Notices.clear();
}

namespace {

std::unique_ptr<orders::TKwWriteLog> MakeLog(const QString& Key)
{
    return std::make_unique<orders::TKwWriteLog>(Key, ProgramFile(QStringLiteral("Log\\entrust")),
                                                 QStringLiteral("config\\KwDebugInfo.ini"), QStringLiteral("WriteLog"),
                                                 QStringLiteral("LogLevel"));
}

QString N(int v)
{
    return QString::number(v);
}

// One item from the head of an incoming queue to the end of its processed list.
template <typename T, typename Trace>
void MoveAll(TPushList<T>& From, TPushList<T>& To, std::recursive_mutex& Wait, Trace trace)
{
    for (auto& item : From) {
        std::lock_guard g(Wait);
        trace(*item, int(To.size()));
        To.push_back(std::move(item));
    }
    From.clear();
}

}  // namespace

// ---- worker ------------------------------------------------------------------------------

TEntrustSubDealThread::TEntrustSubDealThread(std::recursive_mutex& ShiftSubDataMutex, TSubDataLists& Incoming,
                                             TTiming Timing)
    : shiftMutex_(ShiftSubDataMutex), incoming_(Incoming), log_(MakeLog(QStringLiteral("TEntrustSubDealThread"))),
      timing_(Timing)
{
}

TEntrustSubDealThread::~TEntrustSubDealThread()
{
    Stop();
}

void TEntrustSubDealThread::Start()
{
    if (!thread_.joinable())
        thread_ = std::thread([this] { Execute(); });
}

void TEntrustSubDealThread::Stop()
{
    {
        std::lock_guard g(napLock_);
        stop_ = true;
    }
    nap_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void TEntrustSubDealThread::SetOnQuotePaneData(TSubDataEvent Handler)
{
    std::lock_guard g(subProcessWait_);
    onQuotePaneData_ = std::move(Handler);
}

void TEntrustSubDealThread::SetOnHoldingPaneData(TSubDataEvent Handler)
{
    std::lock_guard g(subProcessWait_);
    onHoldingPaneData_ = std::move(Handler);
}

void TEntrustSubDealThread::Execute()
{
    const auto stopped = [this] { return stop_; };
    {
        std::unique_lock l(napLock_);
        if (nap_.wait_for(l, std::chrono::milliseconds(timing_.StartDelayMs), stopped))
            return;
    }
    for (;;) {
        TreatSubEntrust();
        std::unique_lock l(napLock_);
        if (nap_.wait_for(l, std::chrono::milliseconds(timing_.NapMs), stopped))
            return;
    }
}

void TEntrustSubDealThread::TreatSubEntrust()
{
    try {
        for (;;) {
            {
                std::lock_guard shift(shiftMutex_);
                if (incoming_.Count() == 0)
                    return;
                const QString tag = QStringLiteral("TreatSubEntrust");
                MoveAll(incoming_.Deals, processed_.Deals, subProcessWait_,
                        [&](const orders::TDataPushItemRealDeal& d, int count) {
                            log_->WriteLog(QStringLiteral("==FutureRealDeal==,EntrustSerialNo=") + N(d.l_entrust_serial_no) +
                                               QStringLiteral(",EntrustDirection=") + d.c_entrust_direction +
                                               QStringLiteral(",RealdealSerialNo") + N(d.l_realdeal_serial_no) +
                                               QStringLiteral(",InterCode=") + d.vc_inter_code + QStringLiteral(",count:") +
                                               N(count),
                                           tag, 6);
                        });
                MoveAll(incoming_.Wastes, processed_.Wastes, subProcessWait_,
                        [&](const orders::TDataPushItemFutureWaste& w, int count) {
                            log_->WriteLog(QStringLiteral("=FutureEntrustWaste==: ,InterCode=") + w.vc_inter_code +
                                               QStringLiteral(",EntrustSerialNo=") + N(w.l_entrust_serial_no) +
                                               QStringLiteral(",EntrustDirection=") + w.c_entrust_direction +
                                               QStringLiteral(",CancelFlag=") + w.c_cancel_flag +
                                               QStringLiteral(", count: ") + N(count),
                                           tag, 6);
                        });
                MoveAll(incoming_.Withdraws, processed_.Withdraws, subProcessWait_,
                        [&](const orders::TDataPushItemFutureWithdrawSuc& w, int count) {
                            log_->WriteLog(QStringLiteral("==FutureWithdrawSuc==,EntrustSerialNo=") +
                                               N(w.l_entrust_serial_no) + QStringLiteral(",EntrustDirection=") +
                                               w.c_entrust_direction + QStringLiteral(",InterCode=") + w.vc_inter_code +
                                               QStringLiteral(",count:") + N(count),
                                           tag, 6);
                        });
                MoveAll(incoming_.Adds, processed_.Adds, subProcessWait_,
                        [&](const orders::TDataPushItemFutureEntAdd& a, int count) {
                            log_->WriteLog(QStringLiteral("==FutureAdd==,EntrustSerialNo=") + N(a.l_entrust_serial_no) +
                                               QStringLiteral(",EntrustDirection=") + a.c_entrust_direction +
                                               QStringLiteral(",ReportCode=") + a.vc_report_code +
                                               QStringLiteral(",count:") + N(count),
                                           tag, 6);
                        });
                const int notices = int(incoming_.Notices.size());
                int moved = 0;
                MoveAll(incoming_.Notices, processed_.Notices, subProcessWait_,
                        [&](const orders::TDataPushItemFutureHQORCC& n, int) {
                            log_->WriteLog(QStringLiteral("==FutureHQORCC==,asstid=") + N(n.l_asset_id) +
                                               QStringLiteral(",intercode=") + n.vc_inter_code + QStringLiteral("count:") +
                                               N(notices - moved++),
                                           tag, 6);
                        });
                log_->WriteLog(QStringLiteral("TreatSubEntrust:释放FShiftSubDataMutex锁成功"), tag, 6);
            }
            std::lock_guard wait(subProcessWait_);
            if (processed_.Count() > 0)
                PushDataToForm();
        }
    } catch (const std::exception& e) {
        log_->WriteLog(QStringLiteral("TreatSubEntrust出错:errmsg:") + QString::fromUtf8(e.what()),
                       QStringLiteral("TreatSubEntrust-error"), 6);
    }
}

void TEntrustSubDealThread::PushDataToForm()
{
    std::lock_guard wait(subProcessWait_);
    const QString tag = QStringLiteral("PushDataToForm");
    log_->WriteLog(QStringLiteral("PushSubscribeDataToForm: 获取SubProcessWait锁成功"), tag, 6);
    log_->WriteLog(QStringLiteral("Count==FProcessedFutureDataRealDealList:") + N(int(processed_.Deals.size())) +
                       QStringLiteral(",FProcessedFutureEntrustWaste:") + N(int(processed_.Wastes.size())) +
                       QStringLiteral(",FProcessedFutureEntrustWithdrawSuc:") + N(int(processed_.Withdraws.size())) +
                       QStringLiteral(",FProcessedFutureDataEntrustAdd:") + N(int(processed_.Adds.size())),
                   tag, 6);
    if (!processed_.Wastes.empty()) {
        const auto& w = *processed_.Wastes.front();
        log_->WriteLog(QStringLiteral("==FutureWaste==,EntrustSerialNo=") + N(w.l_entrust_serial_no) +
                           QStringLiteral(",EntrustDirection=") + w.c_entrust_direction + QStringLiteral(",InterCode=") +
                           w.vc_inter_code + QStringLiteral(",CancelFlag=") + w.c_cancel_flag,
                       tag, 6);
    }
    if (!processed_.Adds.empty()) {
        const auto& a = *processed_.Adds.front();
        log_->WriteLog(QStringLiteral("==FutureAdd==,EntrustSerialNo=") + N(a.l_entrust_serial_no) +
                           QStringLiteral(",EntrustDirection=") + a.c_entrust_direction + QStringLiteral(",ReportCode=") +
                           a.vc_report_code,
                       tag, 6);
    }
    // Each handler gets the batch once: one that fails is logged and the other still runs, and
    // the batch is freed either way, so no item is merged twice.
    for (TSubDataEvent* handler : {&onQuotePaneData_, &onHoldingPaneData_}) {
        if (!*handler)
            continue;
        try {
            (*handler)(processed_.Deals, processed_.Wastes, processed_.Withdraws, processed_.Adds, processed_.Notices);
        } catch (const KwError& e) {
            log_->WriteLog(QStringLiteral("出错了！errmsg:") + e.message(), QStringLiteral("PushDataToForm-error"), 6);
        } catch (const std::exception& e) {
            log_->WriteLog(QStringLiteral("出错了！errmsg:") + QString::fromUtf8(e.what()),
                           QStringLiteral("PushDataToForm-error"), 6);
        }
    }
    ++handOvers_;
    log_->WriteLog(QStringLiteral("PushDataToForm: 开始Clear已处理数据"), tag, 6);
    processed_.Clear();
    log_->WriteLog(QStringLiteral("PushDataToForm: 完成Clear已处理数据"), tag, 6);
}

// ---- manager -----------------------------------------------------------------------------

THoldingSubscribeManager::THoldingSubscribeManager() : THoldingSubscribeManager(TOptions()) { }

THoldingSubscribeManager::THoldingSubscribeManager(TOptions Options)
    : log_(MakeLog(QStringLiteral("FutureHoldingSubsrcibe"))), gate_(std::make_shared<orders::TDataStorePushGate>())
{
    if (Options.Subscribe) {
        subscribe_ = std::make_unique<TSubscribe>();
        subscribe_->ExcuteInMainThread = false;
        subscribe_->OnReceive = [this, gate = gate_](const QString& type, const QString& key, TBizUnpacker* data) {
            gate->Pass([&] { SubscribeReceive(type, key, data); });
        };
    }
    worker_ = std::make_unique<TEntrustSubDealThread>(FShiftSubDataMutex, incoming_, Options.Timing);
    worker_->Start();
    if (subscribe_)
        SubscribeFutureMsgs();
}

THoldingSubscribeManager::~THoldingSubscribeManager()
{
    // No new message, none under way, then no worker pass: only then do the lists go.
    if (subscribe_) {
        QString err;
        subscribe_->Unsubscribe(true, QString(), QString(), err);
    }
    subscribe_.reset();
    gate_->Close();
    worker_->Stop();
    worker_.reset();
    std::lock_guard g(FShiftSubDataMutex);
    incoming_.Clear();
}

void THoldingSubscribeManager::Log(const QString& Text, const QString& Tag, int Level)
{
    log_->WriteLog(Text, Tag, Level);
}

std::vector<std::pair<QString, QString>> THoldingSubscribeManager::Subscriptions() const
{
    return subscribe_ ? subscribe_->Subscriptions() : std::vector<std::pair<QString, QString>>{};
}

size_t THoldingSubscribeManager::QueuedCount()
{
    std::lock_guard g(FShiftSubDataMutex);
    return incoming_.Count();
}

void THoldingSubscribeManager::SubscribeFutureMsgs()
{
    try {
        QStringList funds, assets;
        {
            TMemStoreRef<IFundInfo> fundInfo("FundInfo");
            if (!fundInfo.get())
                throw KwError(QStringLiteral("[本地缓存]加载FundInfo函数失败!"));
            fundInfo->FillFunds(funds, QStringLiteral("12"), QStringLiteral("2"), QString(), QStringLiteral(","), QString(),
                                QString());
        }
        QStringList fundIds;
        for (const QString& f : funds)
            fundIds << f.section(QLatin1Char('|'), 0, 0).trimmed();
        {
            TMemStoreRef<IAsset> asset("Asset");
            if (!asset.get())
                throw KwError(QStringLiteral("[本地缓存]加载Asset函数失败!"));
            if (!fundIds.isEmpty())
                asset->FillAssets(assets, fundIds.join(QLatin1Char(',')), QStringLiteral("2"), QStringLiteral("1"),
                                  QStringLiteral("3,4,7,9"), QString());
        }
        const std::pair<QLatin1StringView, const char*> kinds[] = {
            {pushes::kFutureRealDeal, "委托数据本地缓存：订阅期货成交回报主推数据失败："},
            {pushes::kFutureWaste, "委托数据本地缓存：订阅期货1022主推失败："},
            {pushes::kFutureWithdraw, "委托数据本地缓存：订阅期货1023主推失败："},
            {pushes::kFutureEntrustAdd, "委托数据本地缓存：订阅期货1026主推失败："},
        };
        for (const QString& a : assets) {
            const QString id = a.section(QLatin1Char('|'), 0, 0).trimmed();
            for (const auto& [type, refusal] : kinds) {
                QString err;
                if (!subscribe_->Subscribe(QString(type), pushes::AssetFilter(id), err))
                    Log(QString::fromUtf8(refusal) + err, QStringLiteral("SubscribeEntrustMsg"), 6);
            }
        }
        QString err;
        if (!subscribe_->Subscribe(QString(pushes::kPositionNotice), QString(pushes::kEveryone), err))
            Log(QStringLiteral("委托数据本地缓存：订阅资金证券划转，日初始化主推失败：") + err,
                QStringLiteral("SubscribeEntrustMsg"), 6);
    } catch (const KwError& e) {
        Log(QStringLiteral("委托数据本地缓存：订阅主推数据。异常：") + e.message(),
            QStringLiteral("SubscribeEntrustMsgErro"), 0);
    } catch (const std::exception& e) {
        Log(QStringLiteral("委托数据本地缓存：订阅主推数据。异常：") + QString::fromUtf8(e.what()),
            QStringLiteral("SubscribeEntrustMsgErro"), 0);
    }
}

bool THoldingSubscribeManager::IsOperatorAsset(int AssetId)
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

namespace {

// Reads one row into a new item of its kind; null when the row cannot be read.
template <typename T>
std::unique_ptr<T> ReadItem(TBizUnpacker* Data)
{
    auto item = std::make_unique<T>();
    return item->ReadFromPacket(Data) ? std::move(item) : nullptr;
}

}  // namespace

void THoldingSubscribeManager::SubscribeReceive(const QString& MsgType, const QString&, TBizUnpacker* Data)
{
    if (!Data)
        return;
    try {
        for (Data->First(); !Data->IsEOF(); Data->Next()) {
            if (MsgType == pushes::kFutureRealDeal) {
                auto item = ReadItem<orders::TDataPushItemRealDeal>(Data);
                if (item && item->l_realdeal_serial_no > 0) {
                    std::lock_guard g(FShiftSubDataMutex);
                    incoming_.Deals.push_back(std::move(item));
                }
            } else if (MsgType == pushes::kFutureWaste) {
                if (auto item = ReadItem<orders::TDataPushItemFutureWaste>(Data)) {
                    std::lock_guard g(FShiftSubDataMutex);
                    Log(QStringLiteral(" =FutureEntrustWaste==,InterCode=") + item->vc_inter_code +
                            QStringLiteral(",EntrustSerialNo=") + N(item->l_entrust_serial_no) +
                            QStringLiteral(",EntrustDirection=") + item->c_entrust_direction +
                            QStringLiteral(",CancelFlag=") + item->c_cancel_flag + QStringLiteral(", count: ") +
                            N(int(incoming_.Wastes.size())),
                        QStringLiteral("SubscribeMsgReceive-waste"), 6);
                    incoming_.Wastes.push_back(std::move(item));
                }
            } else if (MsgType == pushes::kFutureWithdraw) {
                if (auto item = ReadItem<orders::TDataPushItemFutureWithdrawSuc>(Data)) {
                    std::lock_guard g(FShiftSubDataMutex);
                    incoming_.Withdraws.push_back(std::move(item));
                }
            } else if (MsgType == pushes::kFutureEntrustAdd) {
                if (auto item = ReadItem<orders::TDataPushItemFutureEntAdd>(Data)) {
                    std::lock_guard g(FShiftSubDataMutex);
                    incoming_.Adds.push_back(std::move(item));
                }
            } else if (MsgType == pushes::kPositionNotice) {
                auto item = ReadItem<orders::TDataPushItemFutureHQORCC>(Data);
                if (item && IsOperatorAsset(item->l_asset_id)) {
                    std::lock_guard g(FShiftSubDataMutex);
                    incoming_.Notices.push_back(std::move(item));
                }
            }
        }
    } catch (const std::exception& e) {
        const QString m = [&] {
            if (const auto* k = dynamic_cast<const KwError*>(&e))
                return k->message();
            return QString::fromUtf8(e.what());
        }();
        Log(QStringLiteral("[EntrustSubReceive]获取主推数据出错:e.Message=") + m, QStringLiteral("SubscribeMsgReceive"), 0);
        throw KwError(QStringLiteral("处理委托主推数据出错:") + m);
    }
}

// ---- the library's manager ---------------------------------------------------------------

namespace {

std::mutex& ManagerLock()
{
    static std::mutex m;
    return m;
}

std::unique_ptr<THoldingSubscribeManager>& Manager()
{
    static std::unique_ptr<THoldingSubscribeManager> m;
    return m;
}

}  // namespace

THoldingSubscribeManager* HoldingSubscribeManager()
{
    std::lock_guard g(ManagerLock());
    return Manager().get();
}

void InitHoldingSubscribeManager()
{
    InitHoldingSubscribeManager(THoldingSubscribeManager::TOptions());
}

void InitHoldingSubscribeManager(const THoldingSubscribeManager::TOptions& Options)
{
    std::lock_guard g(ManagerLock());
    if (!Manager())
        Manager() = std::make_unique<THoldingSubscribeManager>(Options);
}

void FreeHoldingSubscribeManager()
{
    std::unique_ptr<THoldingSubscribeManager> gone;
    {
        std::lock_guard g(ManagerLock());
        gone = std::move(Manager());
    }
    gone.reset();
}

void SetHoldingPaneHandler(TSubDataEvent Handler)
{
    std::lock_guard g(ManagerLock());
    if (Manager())
        Manager()->Worker().SetOnHoldingPaneData(std::move(Handler));
}

void SetQuotePaneHandler(TSubDataEvent Handler)
{
    std::lock_guard g(ManagerLock());
    if (Manager())
        Manager()->Worker().SetOnQuotePaneData(std::move(Handler));
}

}  // namespace futures
