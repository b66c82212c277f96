#include "orders/services/store/datastorepublic.h"

#include "orders/services/store/storefileaside.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"
#include "quotes/hqstruct.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <unordered_map>

namespace orders {

int CallStoreLoad(const QString& Service, const TInterfaceRecord& Input, TBiz2Unpacker& Reply)
{
    TBiz2Packer packer;
    packer.BeginPack();
    PackObjectFields(&Input, &packer, 12);
    PackObjectValues(&Input, &packer);
    packer.EndPack();
    QString failure;
    if (CallRecordService(Service, packer, Reply, failure) != 0)
        return -3;
    if (Reply.GetDatasetCount() == 0 || Reply.GetRowCount() != 1)
        return -4;
    return 0;
}

// ---- load cycle, push gate, quote queue ---------------------------------------------------

void TDataStoreLoadCycle::Start(std::function<void()> Load)
{
    thread_ = std::thread([this, load = std::move(Load)] {
        QString fail;
        TuxedoInitFromEnv(fail);
        const auto leave = qScopeGuard([] { TuxedoTermThread(); });
        for (;;) {
            {
                std::unique_lock l(mutex_);
                wake_.wait(l, [this] { return stop_ || requests_ > 0; });
                if (stop_)
                    return;
                --requests_;
                running_ = true;
            }
            load();
            std::lock_guard l(mutex_);
            running_ = false;
            idle_.notify_all();
        }
    });
}

void TDataStoreLoadCycle::Request()
{
    std::lock_guard l(mutex_);
    ++requests_;
    wake_.notify_all();
}

bool TDataStoreLoadCycle::WaitIdle(int TimeoutMs)
{
    std::unique_lock l(mutex_);
    return idle_.wait_for(l, std::chrono::milliseconds(TimeoutMs), [this] { return !running_ && requests_ == 0; });
}

void TDataStoreLoadCycle::Stop()
{
    {
        std::lock_guard l(mutex_);
        stop_ = true;
        wake_.notify_all();
    }
    if (thread_.joinable())
        thread_.join();
}

bool TDataStorePushGate::Enter()
{
    std::lock_guard g(mutex_);
    if (!alive_)
        return false;
    ++busy_;
    return true;
}

void TDataStorePushGate::Leave()
{
    std::lock_guard g(mutex_);
    --busy_;
    idle_.notify_all();
}

void TDataStorePushGate::Close()
{
    std::unique_lock g(mutex_);
    alive_ = false;
    idle_.wait(g, [this] { return busy_ == 0; });
}

TQueuedQuote::TQueuedQuote() = default;
TQueuedQuote::~TQueuedQuote() = default;
TQueuedQuote::TQueuedQuote(TQueuedQuote&&) noexcept = default;
TQueuedQuote& TQueuedQuote::operator=(TQueuedQuote&&) noexcept = default;

void TDataStoreQuoteQueue::Push(void* Reply, int Length, void (*Release)(void*))
{
    std::lock_guard g(mutex_);
    if (GetHqReplyType(Reply) != 2575) {
        if (Release)
            Release(Reply);
        else
            HqFreeBuffer(Reply);
        return;
    }
    TQueuedQuote q;
    q.ReplyType = 2575;
    q.Quote = std::make_unique<TAutoPushHQEx>(Release);
    q.Quote->AssignReply(Reply, Length);
    queue_.push_back(std::move(q));
}

std::map<QString, TQueuedQuote> TDataStoreQuoteQueue::TakeLatest()
{
    std::map<QString, TQueuedQuote> latest;
    std::deque<TQueuedQuote> taken;
    {
        std::lock_guard g(mutex_);
        taken.swap(queue_);
    }
    // Coalesced on the raw market type and code first; only the survivors get their text key.
    std::unordered_map<quint64, size_t> last;
    last.reserve(taken.size());
    for (size_t i = 0; i < taken.size(); ++i) {
        const TQueuedQuote& q = taken[i];
        if (q.ReplyType != 2575 || !q.Quote || !q.Quote->HasReply() || !q.Quote->Payload() || q.Quote->Kind() != hskStock)
            continue;  // freed with the rest below
        quint64 code = 0;
        std::memcpy(&code, q.Quote->Payload() + 10, 6);
        last[code | (quint64(q.Quote->MarketType()) << 48)] = i;  // a later quote replaces the earlier
    }
    for (const auto& [raw, i] : last) {
        TQueuedQuote& q = taken[i];
        latest[q.Quote->Code() + QLatin1Char('-') + MarketTypeToMarketNo(q.Quote->MarketType())] = std::move(q);
    }
    return latest;
}

size_t TDataStoreQuoteQueue::Size()
{
    std::lock_guard g(mutex_);
    return queue_.size();
}

// ---- records, groups -------------------------------------------------------------------

void TDataStoreEntityBase::SetKey(qint64) { }
double TDataStoreEntityBase::GetKeyValue() const
{
    return 0;
}
void TDataStoreEntityBase::LoadFromDataSet(TKwDataSet&) { }
void TDataStoreEntityBase::LoadFromMemDbf(TKwMemDBF&) { }
void TDataStoreEntityBase::SaveToDataSet(TKwDataSet&, TRefreshDataInfoBase*) { }
void TDataStoreEntityBase::SaveToMemDbf(TKwMemDBF&) { }

bool FindStoreEntity(const TDataStoreEntityList& List, int& Position, double Key)
{
    return FindStoreEntityIn(List, Position, Key);
}

void TDataStoreGroupBase::GetGroupKey(QString&) const { }
int TDataStoreGroupBase::AddEntity(TDataStoreEntityBase*)
{
    return -1;
}
void TDataStoreGroupBase::WriteToDataSet(TKwDataSet&, int) { }
TDataStoreEntityBase* TDataStoreGroupBase::GetEntity(int) const
{
    return nullptr;
}

int TDataStoreGroupList::AddGroup(std::unique_ptr<TDataStoreGroupBase>)
{
    return 0;
}
int TDataStoreGroupList::IndexOfKey(const QString&) const
{
    return -1;
}
int TDataStoreGroupList::GetDefaultIndex() const
{
    return -1;
}
TDataStoreGroupBase* TDataStoreGroupList::GetGroup(int) const
{
    return nullptr;
}

// ---- helpers -----------------------------------------------------------------------------

QString CashDataFolder(const QString& OperatorNo, int Date)
{
    return ProgramDir() + QStringLiteral("/UserData/") + OperatorNo + QStringLiteral("/CashData/") + QString::number(Date) +
           QLatin1Char('/');
}

bool EnsureDirectory(const QString& Folder)
{
    QFileInfo f(Folder);
    if (f.isDir())
        return true;
    return QDir().mkdir(Folder);
}

int CacheBusinessDate()
{
    return MemStoreSystemDateTime().date().toString(QStringLiteral("yyyyMMdd")).toInt();
}

QString KnownOperatorNumber()
{
    try {
        return PlainOperatorNo();
    } catch (const KwError&) {
        return QString();  // no operator yet
    }
}

QString LoginOperatorNumber()
{
    const QString no = KnownOperatorNumber();
    if (no.isEmpty())
        throw KwError(QStringLiteral("读取登录操作员编号失败，本地数据不能保存。"));
    return no;
}

namespace {

// UserData, the operator, CashData, the date: level by level; false at the first failure.
bool ForceCashFolders(const QString& OperatorNo, int Date)
{
    QString at = ProgramDir();
    for (const QString& level :
         {QStringLiteral("UserData"), OperatorNo, QStringLiteral("CashData"), QString::number(Date)}) {
        at += QLatin1Char('/') + level;
        if (!EnsureDirectory(at))
            return false;
    }
    return true;
}

}  // namespace

std::vector<std::pair<int, int>> CacheFundDates()
{
    std::vector<std::pair<int, int>> out;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    if (!funds.get())
        return out;
    QStringList lines;
    funds->FillFunds(lines, QString(), QString(), QString(), QStringLiteral(","), QString(), QString());
    for (const QString& line : lines) {
        const int fund = line.section(QLatin1Char('|'), 0, 0).trimmed().toInt();
        const RFundinfo* row = funds->GetFund(fund);
        out.emplace_back(fund, row ? row->BusinessDate : 0);
    }
    return out;
}

// ---- local service -----------------------------------------------------------------------

TDataStoreLocalService::TDataStoreLocalService() : table_(std::make_unique<TKwMemDBF>()) { }

TDataStoreLocalService::TDataStoreLocalService(const QString& DayFileName, const QStringList& DayFileFields)
    : table_(std::make_unique<TKwMemDBF>()), fileName_(DayFileName), dayFileFields_(DayFileFields)
{
}

TDataStoreLocalService::~TDataStoreLocalService()
{
    table_->Close();
}

void TDataStoreLocalService::Initialize()
{
    operatorNo_ = LoginOperatorNumber();
    businessDate_ = CacheBusinessDate();
    ForceDataFolders();
    if (HasDayFile())
        folder_ = CashDataFolder(operatorNo_, businessDate_);
}

void TDataStoreLocalService::CreateLocalFile()
{
    if (!QFileInfo(folder_).isDir() && !QDir().mkpath(folder_))
        throw KwError(QStringLiteral("创建目录失败: ") + folder_);
    if (!HasDayFile() || QFileInfo::exists(FilePath()))
        return;
    fieldSpecs_ = dayFileFields_;
    if (!CreateMemDbfFile(FilePath(), fieldSpecs_))
        throw KwError(QStringLiteral("本地内存数据加载出错: 创建文件失败\r\nFileName: ") + fileName_);
}

QString TDataStoreLocalService::FilePath() const
{
    return folder_ + fileName_;
}

void TDataStoreLocalService::OpenDataFile()
{
    table_->Close();
    if (!folder_.endsWith(QLatin1Char('/')))
        folder_ += QLatin1Char('/');
    try {
        table_->SetFileName(FilePath());
        table_->Open();
    } catch (const std::exception& e) {
        const QString message = dynamic_cast<const KwError*>(&e) ? static_cast<const KwError&>(e).message()
                                                                 : QString::fromUtf8(e.what());
        throw KwError(QStringLiteral("本地内存数据加载出错: ") + message + QStringLiteral("\r\nFileName: ") + fileName_);
    }
}

bool TDataStoreLocalService::ForceDataFolders()
{
    return ForceCashFolders(operatorNo_, businessDate_);
}

bool TDataStoreLocalService::CheckDataFile()
{
    if (!HasDayFile())
        return true;
    if (!table_->Active() || table_->FieldCount() != dayFileFields_.size())
        return false;
    for (int i = 0; i < dayFileFields_.size(); ++i)
        if (table_->GetField(i)->GetFieldName().compare(dayFileFields_[i].section(QLatin1Char('|'), 0, 0),
                                                        Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

void TDataStoreLocalService::StartDayFile()
{
    Initialize();
    OpenDayFile();
}

void TDataStoreLocalService::OpenDayFile()
{
    if (!QFileInfo::exists(FilePath()))
        CreateLocalFile();
    // Another layout goes aside rather than away: the next load fetches the whole day.
    OpenOrSetAsideStoreFile(
        *table_, FilePath(), [this] { return CheckDataFile(); }, [this] { CreateLocalFile(); });
    OpenDataFile();
    PurgeOldFolders();
}

void TDataStoreLocalService::ReopenDayFile()
{
    folder_ = CashDataFolder(operatorNo_, businessDate_);
    ForceDataFolders();
    OpenDayFile();
}

void TDataStoreLocalService::SetBusinessDate(int Date)
{
    if (Date == businessDate_)
        return;
    table_->Close();
    businessDate_ = Date;
    if (HasDayFile())
        ReopenDayFile();
}

void TDataStoreLocalService::SetOperator(const QString& Operator)
{
    if (!HasDayFile() || Operator.compare(operatorNo_, Qt::CaseInsensitive) == 0)
        return;
    table_->Close();
    operatorNo_ = Operator;
    ReopenDayFile();
}

void TDataStoreLocalService::SaveEntities(const TDataStoreEntityList& List, qint64)
{
    table_->EmptyTable();
    table_->Close();
    table_->Open();
    if (!HasDayFile())
        return;
    TKwMemDBF::TAppendBatch batch(*table_);
    for (const auto& e : List) {
        table_->Append();
        e->SaveToMemDbf(*table_);
        table_->Post();
    }
    batch.Commit();
}

void TDataStoreLocalService::LoadEntities(TDataStoreEntityList&) { }

namespace {

void RemoveOlderFolders(const QString& folder, const QString& limit, bool dayNamesOnly)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString name = f.fileName();
        if (dayNamesOnly && (name.size() != 8 || !IsIntText(name)))
            continue;
        if (name < limit)
            QDir(f.absoluteFilePath()).removeRecursively();
    }
}

}  // namespace

void TDataStoreLocalService::PurgeOldFolders()
{
    // The folders are named by business date: a week of them before the desk's day stays.
    const QString limit = QDate::fromString(QString::number(businessDate_), QStringLiteral("yyyyMMdd"))
                              .addDays(-7)
                              .toString(QStringLiteral("yyyyMMdd"));
    RemoveOlderFolders(ProgramDir() + QStringLiteral("/MemStore/") + operatorNo_, limit, false);
    // the days of the stores' own files
    RemoveOlderFolders(ProgramDir() + QStringLiteral("/UserData/") + operatorNo_ + QStringLiteral("/CashData"), limit, true);
}

// ---- manager ---------------------------------------------------------------------------

TDataStoreManagerBase::TDataStoreManagerBase() : createTime_(QDateTime::currentDateTime()) { }

TDataStoreManagerBase::~TDataStoreManagerBase()
{
    entities_.clear();
    localService_.reset();
}

void TDataStoreManagerBase::InitStore() { }

bool TDataStoreManagerBase::RefreshData(int, int)
{
    LogTrace(QStringLiteral("TDataStoreManagerBase.RefreshData"));
    return false;
}

bool TDataStoreManagerBase::AttachControl(QObject*, TRefreshDataInfoBase*)
{
    return false;
}

void TDataStoreManagerBase::OnDataLoaded()
{
    LogTrace(QStringLiteral("TDataStoreManagerBase.OnDataLoaded"));
}

void TDataStoreManagerBase::LogTrace(const QString&) { }
void TDataStoreManagerBase::SubscribeMessages() { }

TSubscribeMsgThread::~TSubscribeMsgThread()
{
    Join();
}

bool TSubscribeMsgThread::Resume()
{
    if (started_ || !manager_)
        return false;
    started_ = true;
    thread_ = std::thread([m = manager_] { m->SubscribeMessages(); });
    return true;
}

void TSubscribeMsgThread::Join()
{
    if (thread_.joinable())
        thread_.join();
}

// ---- metadata ----------------------------------------------------------------------------

void TDataStoreLocalMetadataItem::ReadItem(TDataStoreLocalMetadataItem& Item, TKwMemDBF& File)
{
    Item.l_data_type = File.FieldByName(QStringLiteral("l_data_type"))->AsInteger();
    Item.l_fund_id = File.FieldByName(QStringLiteral("l_fund_id"))->AsInteger();
    Item.l_init_date = File.FieldByName(QStringLiteral("l_init_date"))->AsInteger();
    Item.vc_describe = File.FieldByName(QStringLiteral("vc_describe"))->AsString().trimmed();
}

void TDataStoreLocalMetadataItem::WriteItem(const TDataStoreLocalMetadataItem& Item, TKwMemDBF& File)
{
    File.FieldByName(QStringLiteral("l_data_type"))->SetAsInteger(Item.l_data_type);
    File.FieldByName(QStringLiteral("l_fund_id"))->SetAsInteger(Item.l_fund_id);
    File.FieldByName(QStringLiteral("l_init_date"))->SetAsInteger(Item.l_init_date);
    File.FieldByName(QStringLiteral("vc_describe"))->SetAsString(Item.vc_describe);
}

void TDataStoreLocalMetadataItem::SetDataType(TDataStoreLocalMetadataItem& Item, int Type)
{
    Item.l_data_type = Type;
    static const char* const names[] = {"entrust", "realdeal", "unitstock"};
    if (Type >= 1 && Type <= 3)
        Item.vc_describe = QString::fromLatin1(names[Type - 1]);
}

namespace {

// Every business library keeps its own manager over the same file: their writes take turns.
class TMetadataFileLock {
public:
    explicit TMetadataFileLock(const QString& path) : lock_(path + QStringLiteral(".lock"))
    {
        lock_.setStaleLockTime(30000);
        locked_ = !path.isEmpty() && lock_.tryLock(5000);
    }
    ~TMetadataFileLock()
    {
        if (locked_)
            lock_.unlock();
    }

private:
    QLockFile lock_;
    bool locked_ = false;
};

}  // namespace

const QStringList& TDataStoreLocalMetedataManager::FieldSpecs()
{
    static const QStringList specs{QStringLiteral("l_data_type|N|10|0"), QStringLiteral("l_fund_id|N|8|0"),
                                   QStringLiteral("l_init_date|N|8|0"), QStringLiteral("vc_describe|C|20")};
    return specs;
}

TDataStoreLocalMetedataManager::TDataStoreLocalMetedataManager() = default;

TDataStoreLocalMetedataManager::~TDataStoreLocalMetedataManager()
{
    table_.Close();
}

void TDataStoreLocalMetedataManager::Reset()
{
    table_.Close();
    items_.clear();
    filePath_.clear();
    prepared_ = false;
    operatorNo_.clear();
    folderDate_ = 0;
    EntrustStoreDate = RealDealStoreDate = UnitStockStoreDate = 0;
}

void TDataStoreLocalMetedataManager::SetDates(int Date)
{
    folderDate_ = Date;
    EntrustStoreDate = RealDealStoreDate = UnitStockStoreDate = Date;
}

void TDataStoreLocalMetedataManager::BuildFilePath()
{
    if (ForceCashFolders(operatorNo_, folderDate_))
        filePath_ = CashDataFolder(operatorNo_, folderDate_) + QLatin1String(kFileName);
}

void TDataStoreLocalMetedataManager::CreateFile()
{
    if (filePath_.isEmpty() || QFileInfo::exists(filePath_))
        return;
    TMetadataFileLock lock(filePath_);
    if (!QFileInfo::exists(filePath_))
        CreateMemDbfFile(filePath_, FieldSpecs());
}

void TDataStoreLocalMetedataManager::OpenFile()
{
    table_.Close();
    try {
        table_.SetFileName(filePath_);
        table_.Open();
    } catch (const std::exception& e) {
        const auto* k = dynamic_cast<const KwError*>(&e);
        throw KwError(QStringLiteral("本地数据加载出错: ") + (k ? k->message() : QString::fromUtf8(e.what())) +
                      QStringLiteral("\r\nFileName: ") + filePath_);
    }
}

bool TDataStoreLocalMetedataManager::IsFileValid()
{
    if (!table_.Active() || table_.FieldCount() != 4)
        return false;
    QStringList names;
    for (int i = 0; i < table_.FieldCount(); ++i)
        names << table_.GetField(i)->GetFieldName().toLower();
    return names.join(QLatin1Char(','))
               .compare(QLatin1String("l_data_type,l_fund_id,l_init_date,vc_describe"), Qt::CaseInsensitive) == 0;
}

void TDataStoreLocalMetedataManager::AddItem(const TDataStoreLocalMetadataItem& Item)
{
    items_.push_back(Item);
}

void TDataStoreLocalMetedataManager::LoadItems()
{
    items_.clear();
    table_.First();
    while (!table_.Eof()) {
        TDataStoreLocalMetadataItem item;
        TDataStoreLocalMetadataItem::ReadItem(item, table_);
        AddItem(item);
        table_.Next();
    }
}

void TDataStoreLocalMetedataManager::BuildDefaultItems()
{
    items_.clear();
    for (const auto& [fund, initDate] : CacheFundDates())
        for (int type = 1; type <= 3; ++type) {
            TDataStoreLocalMetadataItem item;
            TDataStoreLocalMetadataItem::SetDataType(item, type);
            item.l_fund_id = fund;
            item.l_init_date = initDate;
            AddItem(item);
        }
}

void TDataStoreLocalMetedataManager::SaveItems()
{
    if (!table_.Active())
        return;
    TMetadataFileLock lock(filePath_);
    table_.EmptyTable();
    for (const TDataStoreLocalMetadataItem& item : items_) {
        table_.Append();
        TDataStoreLocalMetadataItem::WriteItem(item, table_);
        table_.Post();
    }
}

bool TDataStoreLocalMetedataManager::TakeFundInitDates(int DataType)
{
    const std::vector<std::pair<int, int>> funds = CacheFundDates();
    const std::vector<TDataStoreLocalMetadataItem*> items = GetItemsOfType(DataType);
    const bool changed = std::any_of(funds.begin(), funds.end(), [&](const std::pair<int, int>& f) {
        const auto it = std::find_if(items.begin(), items.end(), [&](auto* i) { return i->l_fund_id == f.first; });
        return it != items.end() && (*it)->l_init_date != f.second;
    });
    if (!changed)
        return false;
    for (TDataStoreLocalMetadataItem* i : items)
        for (const auto& [fund, initDate] : funds)
            if (i->l_fund_id == fund)
                i->l_init_date = initDate;
    SaveItems();
    return true;
}

void TDataStoreLocalMetedataManager::Prepare()
{
    if (prepared_)
        return;
    operatorNo_ = LoginOperatorNumber();
    SetDates(CacheBusinessDate());
    BuildFilePath();
    CreateFile();
    if (!filePath_.isEmpty())
        OpenOrSetAsideStoreFile(
            table_, filePath_, [this] { return IsFileValid(); },
            [this] {
                TMetadataFileLock lock(filePath_);
                CreateMemDbfFile(filePath_, FieldSpecs());
            });
    OpenFile();
    LoadItems();
    if (items_.empty()) {
        BuildDefaultItems();
        SaveItems();
    }
    prepared_ = true;
}

std::vector<TDataStoreLocalMetadataItem*> TDataStoreLocalMetedataManager::GetItemsOfType(int DataType)
{
    std::vector<TDataStoreLocalMetadataItem*> out;
    for (TDataStoreLocalMetadataItem& item : items_)
        if (item.l_data_type == DataType)
            out.push_back(&item);
    return out;
}

void TDataStoreLocalMetedataManager::UpdateItem(int Date, int DataType, const QString& Operator)
{
    if (Date == folderDate_ && Operator.compare(operatorNo_, Qt::CaseInsensitive) == 0)
        return;
    folderDate_ = Date;
    operatorNo_ = LoginOperatorNumber();
    BuildFilePath();
    CreateFile();
    OpenFile();
    if (DataType != -1) {
        for (const auto& [fund, initDate] : CacheFundDates())
            for (TDataStoreLocalMetadataItem& item : items_)
                if (item.l_data_type == DataType && item.l_fund_id == fund) {
                    if (item.l_init_date != initDate)
                        item.l_init_date = Date;
                    break;
                }
    }
    SaveItems();
}

TDataStoreLocalMetedataManager& MetadataManager()
{
    static TDataStoreLocalMetedataManager manager;
    return manager;
}

}  // namespace orders
