#pragma once
// The bases of the local data stores (entrusts, real deals, positions, futures): one record,
// a group of records, the store itself, its local file, the per-day metadata file that
// remembers each fund's initialisation date, the subscribing thread, the keyed search, and
// the parts every store runs alike: its load cycle, its push gate and its quote queue.
// The bases do almost nothing themselves; each concrete store overrides them.
//
// Files live in UserData/<operator>/CashData/<yyyymmdd>/ below the program folder.

#include "framework/data/memdbf/kwmemdbf.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <deque>
#include <vector>

class TKwDataSet;
class TAutoPushHQEx;
class TBiz2Unpacker;
class TInterfaceRecord;

namespace orders {

// A view's refresh request: four one-byte fields whose meaning belongs to each store.
struct TRefreshDataInfoBase {
    virtual ~TRefreshDataInfoBase() = default;
    quint8 Flag0 = 0, Flag1 = 0, Flag2 = 0, Flag3 = 0;
};

class TDataStoreEntityBase {
public:
    virtual ~TDataStoreEntityBase() = default;
    virtual void SetKey(qint64 Key);
    // The 64-bit key as a floating-point number.
    virtual double GetKeyValue() const;
    virtual void LoadFromDataSet(TKwDataSet& DataSet);
    virtual void LoadFromMemDbf(TKwMemDBF& File);
    virtual void SaveToDataSet(TKwDataSet& DataSet, TRefreshDataInfoBase* Group);
    virtual void SaveToMemDbf(TKwMemDBF& File);
};

// A store's load call ("svc_daq_entrust", "svc_daq_realdeal"): the input as one row. 0 with the
// reply on its one-row head (the counts; the pages follow as named datasets), -3 when the call
// fails, -4 when the reply has no one-row head.
int CallStoreLoad(const QString& Service, const TInterfaceRecord& Input, TBiz2Unpacker& Reply);

// The store's record list, owning, sorted ascending by key.
using TDataStoreEntityList = std::vector<std::unique_ptr<TDataStoreEntityBase>>;

// Binary search by key (both sides taken to the nearest integer, halves away from zero).
// False when absent; Position is then where a record of that key goes.
bool FindStoreEntity(const TDataStoreEntityList& List, int& Position, double Key);
// The key taken to the nearest 64-bit integer, halves away from zero.
std::int64_t StoreKeyOf(double Key);
// The same over any list of records that expose GetKeyValue.
template <typename List>
bool FindStoreEntityIn(const List& list, int& position, double key);

class TDataStoreGroupBase {
public:
    TDataStoreGroupBase() = default;
    virtual ~TDataStoreGroupBase() = default;
    int GetCount() const { return int(entities_.size()); }
    virtual void GetGroupKey(QString& Key) const;
    // The record's index in the group, -1 for none.
    virtual int AddEntity(TDataStoreEntityBase* Entity);
    virtual void WriteToDataSet(TKwDataSet& DataSet, int Row);
    virtual TDataStoreEntityBase* GetEntity(int Index) const;

protected:
    std::vector<TDataStoreEntityBase*> entities_;  // not owned
};

class TDataStoreGroupList {
public:
    virtual ~TDataStoreGroupList() = default;
    void Clear() { groups_.clear(); }
    // Base: stores nothing and answers 0.
    virtual int AddGroup(std::unique_ptr<TDataStoreGroupBase> Group);
    virtual int IndexOfKey(const QString& Key) const;
    virtual int GetDefaultIndex() const;
    virtual TDataStoreGroupBase* GetGroup(int Index) const;

protected:
    std::vector<std::unique_ptr<TDataStoreGroupBase>> groups_;
};

// The local file of a store: a DBF table held in memory. A store that names its day file
// (file name and fields) gets it in UserData/<operator>/CashData/<date>/: made when missing,
// set aside and made afresh when of another layout, opened again in the folder of a new
// business date or operator, and rewritten whole by SaveEntities.
class TDataStoreLocalService {
public:
    TDataStoreLocalService();
    TDataStoreLocalService(const QString& DayFileName, const QStringList& DayFileFields);
    virtual ~TDataStoreLocalService();
    TDataStoreLocalService(const TDataStoreLocalService&) = delete;
    TDataStoreLocalService& operator=(const TDataStoreLocalService&) = delete;

    // Operator from the main program, business date from the cache, then the folders.
    virtual void Initialize();
    // Creates the folder, raising "创建目录失败: " + folder, then a day file that is missing.
    virtual void CreateLocalFile();
    // Raises "本地内存数据加载出错: " + message + "\r\n" + "FileName: " + file name.
    virtual void OpenDataFile();
    // UserData/<operator>/CashData/<date>, level by level; false at the first that fails.
    virtual bool ForceDataFolders();
    // A day file: its fields are the named ones, in order (case aside).
    virtual bool CheckDataFile();
    virtual void SetBusinessDate(int Date);
    // Only a store with a day file follows the operator.
    virtual void SetOperator(const QString& Operator);
    // Empties the file and opens it again; a day file then gets every record.
    virtual void SaveEntities(const TDataStoreEntityList& List, qint64 LastKey);
    virtual void LoadEntities(TDataStoreEntityList& List);
    // Day folders older than seven days, of MemStore/<op>/ and of UserData/<op>/CashData/.
    void PurgeOldFolders();

    TKwMemDBF& Table() { return *table_; }
    const QString& Folder() const { return folder_; }
    const QString& FileName() const { return fileName_; }
    int BusinessDate() const { return businessDate_; }
    const QString& OperatorNo() const { return operatorNo_; }
    // folder + file name.
    QString FilePath() const;

protected:
    // The day file's start, from the store's constructor: Initialize, then OpenDayFile.
    void StartDayFile();
    // Creates the day file when missing, sets one of another layout aside, opens it and
    // purges old day folders.
    void OpenDayFile();
    bool HasDayFile() const { return !dayFileFields_.isEmpty(); }

    std::unique_ptr<TKwMemDBF> table_;
    QString folder_;  // ends with "/"
    QString fileName_;
    int businessDate_ = 0;
    QString operatorNo_;
    QStringList fieldSpecs_;

private:
    void ReopenDayFile();
    QStringList dayFileFields_;
};

// The folder UserData/<operator>/CashData/<date>/ below the program folder (no creation).
QString CashDataFolder(const QString& OperatorNo, int Date);
// True when the folder exists or was created (one level).
bool EnsureDirectory(const QString& Folder);
// The business date of the cache's server clock, yyyymmdd.
int CacheBusinessDate();
// The logged-in operator's number from the main program when it is a plain number (it names
// the stores' folders), else empty.
QString KnownOperatorNumber();
// The same for what is filed or asked under the operator: KwError when there is none, so no
// operator's data goes under another name.
QString LoginOperatorNumber();

class TDataStoreManagerBase {
public:
    TDataStoreManagerBase();
    virtual ~TDataStoreManagerBase();
    TDataStoreManagerBase(const TDataStoreManagerBase&) = delete;
    TDataStoreManagerBase& operator=(const TDataStoreManagerBase&) = delete;

    const QString& GetStoreName() const { return storeName_; }

    virtual void InitStore();
    virtual bool RefreshData(int Mode, int Argument);
    virtual bool AttachControl(QObject* Control, TRefreshDataInfoBase* Argument);
    virtual void OnDataLoaded();
    virtual void LogTrace(const QString& Text);
    virtual void SubscribeMessages();

protected:
    QString storeName_;
    double lastKey_ = 0;
    TDataStoreEntityList entities_;
    std::unique_ptr<TDataStoreLocalService> localService_;
    bool localDataLoaded_ = false;
    QDateTime createTime_;
    int spareInt_ = 0;
    bool spareFlag_ = false;
};

// Runs a store's SubscribeMessages once on a thread of its own; joined when freed.
class TSubscribeMsgThread {
public:
    TSubscribeMsgThread() = default;
    ~TSubscribeMsgThread();
    void SetManager(TDataStoreManagerBase* Manager) { manager_ = Manager; }
    // Starts the thread (once); false when it ran already or has no manager.
    bool Resume();
    bool Started() const { return started_; }
    void Join();

private:
    TDataStoreManagerBase* manager_ = nullptr;
    std::thread thread_;
    bool started_ = false;
};

// A store's load thread: each request runs one load, in turn; WaitIdle answers true once no
// load runs and none is asked for.
class TDataStoreLoadCycle {
public:
    ~TDataStoreLoadCycle() { Stop(); }
    // The thread calls the back office on a context of its own, joined before the first load
    // and left when the thread ends.
    void Start(std::function<void()> Load);
    void Request();
    bool WaitIdle(int TimeoutMs);
    // Waits for the load under way; requests not yet begun are dropped.
    void Stop();

private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    int requests_ = 0;
    bool running_ = false;
    bool stop_ = false;
};

// Lets pushed messages into a store until Close, which waits for those already inside. Held
// by shared pointer, so a message under way keeps the gate alive after the store.
class TDataStorePushGate {
public:
    // Runs Fn unless the gate is closed.
    template <typename Fn>
    void Pass(Fn&& fn)
    {
        if (!Enter())
            return;
        struct TLeave {
            TDataStorePushGate& gate;
            ~TLeave() { gate.Leave(); }
        } leave{*this};
        fn();
    }
    void Close();

private:
    bool Enter();
    void Leave();
    std::mutex mutex_;
    std::condition_variable idle_;
    bool alive_ = true;
    int busy_ = 0;
};

// A quote reply waiting for a store's worker.
struct TQueuedQuote {
    int ReplyType = 0;
    std::unique_ptr<TAutoPushHQEx> Quote;
    TQueuedQuote();
    ~TQueuedQuote();
    TQueuedQuote(TQueuedQuote&&) noexcept;
    TQueuedQuote& operator=(TQueuedQuote&&) noexcept;
};

// The quote replies of the library's callback thread, kept for a store's worker: only stock
// quotes (2575) are kept; Take hands the latest quote of each security, keyed "code-market".
class TDataStoreQuoteQueue {
public:
    // Release frees the reply (null: the quote library's own free).
    void Push(void* Reply, int Length, void (*Release)(void*));
    std::map<QString, TQueuedQuote> TakeLatest();
    size_t Size();

private:
    std::mutex mutex_;
    std::deque<TQueuedQuote> queue_;
};

struct TDataStoreLocalMetadataItem {
    int l_data_type = 0;  // 1 entrust, 2 real deal, 3 position
    int l_fund_id = 0;
    int l_init_date = 0;
    QString vc_describe;  // "entrust", "realdeal", "unitstock"

    static void ReadItem(TDataStoreLocalMetadataItem& Item, TKwMemDBF& File);
    static void WriteItem(const TDataStoreLocalMetadataItem& Item, TKwMemDBF& File);
    static void SetDataType(TDataStoreLocalMetadataItem& Item, int Type);
};

// "metedata.kwd" of the operator and day: per store kind and fund, the fund's
// initialisation date the store's data were taken on. One per process.
class TDataStoreLocalMetedataManager {
public:
    static constexpr const char* kFileName = "metedata.kwd";
    static const QStringList& FieldSpecs();

    TDataStoreLocalMetedataManager();
    ~TDataStoreLocalMetedataManager();

    // Once per process: folder, file (created or recreated when its fields are wrong),
    // items (three per fund when the file held none).
    void Prepare();
    bool Prepared() const { return prepared_; }
    // A new list of the items of that type, in item order (pointers into the manager).
    std::vector<TDataStoreLocalMetadataItem*> GetItemsOfType(int DataType);
    void UpdateItem(int Date, int DataType, const QString& Operator);
    void SaveItems();
    // Against the cache's funds (CacheFundDates): at the first fund whose item of DataType
    // holds another initialisation date, every fund's item of that type takes the cache's
    // date and the items are saved. True then: the store's data are of an older day.
    bool TakeFundInitDates(int DataType);

    void AddItem(const TDataStoreLocalMetadataItem& Item);
    void LoadItems();
    void BuildDefaultItems();
    void BuildFilePath();
    void CreateFile();
    void OpenFile();
    bool IsFileValid();
    void SetDates(int Date);

    const QString& FilePath() const { return filePath_; }
    const std::vector<TDataStoreLocalMetadataItem>& Items() const { return items_; }
    const QString& OperatorNo() const { return operatorNo_; }
    int FolderDate() const { return folderDate_; }

    // Business dates the stores keep here: entrust, real-deal and position store.
    int EntrustStoreDate = 0, RealDealStoreDate = 0, UnitStockStoreDate = 0;

    // Forgets everything (tests start each case from a fresh manager).
    void Reset();

    // The stores prepare their day on their own load threads, all against this one manager:
    // each holds this over its whole check and update. The file lock excludes other
    // processes only.
    std::recursive_mutex& Guard() { return guard_; }

private:
    std::recursive_mutex guard_;
    std::vector<TDataStoreLocalMetadataItem> items_;
    QString filePath_;
    bool prepared_ = false;
    TKwMemDBF table_;
    QString operatorNo_;
    int folderDate_ = 0;
};

TDataStoreLocalMetedataManager& MetadataManager();
// The cache's funds: (fund number, its initialisation date), in the list's order.
std::vector<std::pair<int, int>> CacheFundDates();

}  // namespace orders

#include "framework/data/common/syspublic.h"

#include <cmath>

// A key as the 64-bit integer it stands for; whole numbers (every real key) take the short way.
inline std::int64_t orders::StoreKeyOf(double key)
{
    if (std::fabs(key) < 9.0e18 && key == std::floor(key))
        return std::int64_t(key);
    return RoundHalfAway(key);
}

template <typename List>
bool orders::FindStoreEntityIn(const List& list, int& position, double key)
{
    position = 0;
    if (list.empty())
        return false;
    const std::int64_t k = StoreKeyOf(key);
    int low = 0, high = int(list.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const std::int64_t m = StoreKeyOf(list[std::size_t(middle)]->GetKeyValue());
        if (m < k) {
            low = middle + 1;
            position = low;
        } else if (m == k) {
            position = middle;
            return true;
        } else {
            position = middle;
            high = middle - 1;
        }
    }
    return false;
}
