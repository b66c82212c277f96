#pragma once
// The reference-data cache: one library (memstore.dll) shared by every deliverable of the
// process, its exports bound by name at each use. Records hold GBK texts owned by the cache;
// a record stays valid for the life of the process (a reload keeps the older rows).
// Every fill operation replaces the list it is given: one "key|name|..." entry per row.

#include <QDateTime>
#include <QString>
#include <QStringList>

// ----- records -----
struct RSystemInfo {
    const char* OperatorNo;
    int BusinessDate;  // yyyymmdd
    double TimeZone;   // local, hours
};
struct RSysParameter {
    int SerialNo;
    const char* Value;
};
struct RFundinfo {
    int FundId;
    const char* FundName;
    const char* Markets;   // "1,2"
    const char* DayMode;   // "0": the market date is the previous trade day
    int SwitchTime;        // hhnnss
    int BusinessDate;
    int CompanyNo;
    const char* FundCode;
};
struct RAsset {
    int AssetId;
    int FundId;
    const char* AssetName;
};
struct RCombi {
    int CombiId;
    int FundId;
    int AssetId;
    const char* Directions;  // empty: no limit
    int ParamId;
    const char* CombiName;
};
struct REntrustDirection {
    const char* Market;
    const char* Direction;
    const char* Name;
    const char* Flag;
};
struct RMarketinfo {
    const char* Market;
    const char* Name;
    const char* TradeDayType;
    int Sessions[6];  // start/end hhnnss of three sessions, 0 when absent
    double TimeZone;
};
struct RStocktype {
    const char* Market;
    const char* Type;
    const char* Name;
    const char* InvestTypes;
};
struct RStockinfo {
    const char* InterCode;
    const char* Market;
    const char* ReportCode;
    const char* Name;
    const char* StockType;
};
struct ROperator {
    int OperatorNo;
    const char* Name;
    const char* StockTypes;  // empty: no limit
};
struct RDictionaryItem {
    int DictionaryNo;
    const char* Key;
    const char* Caption;
};
struct RCompanyinfo {
    int CompanyNo;
    const char* AccountMode;      // "1", "2" or "3"
    const char* InstructionMode;
};

// ----- interfaces (operations in their fixed order) -----
class IMemStoreBase {
public:
    virtual int QueryInterface(const char* iid, void** out) = 0;
    virtual int AddRef() = 0;
    virtual int Release() = 0;
protected:
    ~IMemStoreBase() = default;
};

class ISystemInfo : public IMemStoreBase {
public:
    virtual const RSystemInfo* GetSystemInfo() = 0;
};
class ISysParameter : public IMemStoreBase {
public:
    virtual const RSysParameter* GetParamRecord(int No) = 0;
    virtual void GetValue(int No, const QString& Default, QString& Value) = 0;
    virtual int GetIntValue(int No, int Default) = 0;
};
class IFundInfo : public IMemStoreBase {
public:
    virtual const RFundinfo* GetFund(int FundId) = 0;
    // Markets: only funds trading one of these (empty: all).
    virtual void FillFunds(QStringList& Items, const QString& Flag, const QString& RightKind, const QString& Markets,
                           const QString& Sep, const QString& Kind, const QString& FuturesTypes) = 0;
};
class IAsset : public IMemStoreBase {
public:
    virtual const RAsset* GetAsset(int AssetId) = 0;
    virtual void FillAssets(QStringList& Items, const QString& FundIds, const QString& RightKind, const QString& Kind,
                            const QString& Markets, const QString& FuturesTypes) = 0;
};
class ICombi : public IMemStoreBase {
public:
    virtual const RCombi* GetCombi(int CombiId) = 0;
    virtual int GetCombiOfAsset(int AssetId) = 0;
    virtual void FillCombis(QStringList& Items, const QString& FundIds, const QString& AssetIds,
                            const QString& RightKind) = 0;
};
class IEntrustDirection : public IMemStoreBase {
public:
    virtual const REntrustDirection* GetDirection(const QString& Market, const QString& Direction) = 0;
    virtual void FillForStock(QStringList& Items, const QString& InterCode, int CombiId) = 0;
    virtual void FillForMarket(QStringList& Items, const QString& Market) = 0;
    virtual void FillAll(QStringList& Items) = 0;
    virtual void FillForBusinClass(QStringList& Items, const QString&, const QString&, const QString&,
                                   const QString& BusinClass) = 0;
    virtual void FillForStockType(QStringList& Items, const QString& StockType, const QString& Market) = 0;
};
class IMarketinfo : public IMemStoreBase {
public:
    virtual const RMarketinfo* GetMarket(const QString& Market) = 0;
    virtual void FillMarkets(QStringList& Items, const QString& Unused) = 0;
    virtual bool GetCodeLength(const QString& Markets, int& Longest, int& Shortest) = 0;
    virtual void GetMarketNames(int Kind, const QString& Markets, QString& Names) = 0;
    virtual int Count() = 0;
};
class IStockType : public IMemStoreBase {
public:
    virtual const RStocktype* GetStockType(const QString& Market, const QString& Type) = 0;
    virtual void FillStockTypes(QStringList& Items, const QString& Market) = 0;
    virtual void GetStockTypeNames(int Kind, const QString& Types, QString& Names) = 0;
};
class IStockInfo : public IMemStoreBase {
public:
    virtual const RStockinfo* GetStock(const QString& InterCode) = 0;
    virtual const RStockinfo* GetStockByReport(const QString& Market, const QString& ReportCode) = 0;
    virtual int Count() = 0;
    // code|name|inter code|market|type, one per security whose report code equals Code.
    virtual void FindByCode(QStringList& List, const QString& Code) = 0;
    virtual void SearchCodes(QStringList& List, const QString& Code, const QString& F1, const QString& F2,
                             const QString& F3, int, const QString& Sep, int, int, int) = 0;
    virtual int SearchStocks(QStringList& Items, const QString& Typed, const QString& Include, const QString& Exclude,
                             const QString& Markets, int, bool HotKey, const QString& Status, int Limit) = 0;
};
class IOperator : public IMemStoreBase {
public:
    virtual const ROperator* GetOperator(int OperatorNo) = 0;
    virtual void FillOperators(QStringList& Items, const QString& Unused, const QString& Kind) = 0;
    virtual void FillTraders(QStringList& Items, const QString& Unused, const QString& Kind) = 0;
};
class IDictionary : public IMemStoreBase {
public:
    virtual void FillItems(QStringList& Items, int DictionaryNo) = 0;
    virtual int Count(int DictionaryNo) = 0;
    virtual const RDictionaryItem* GetItem(int DictionaryNo, const QString& Key) = 0;
};
class IOpmenurights : public IMemStoreBase {
public:
    virtual void GetRights(const QString& MenuNo, QString& Rights) = 0;
    virtual bool HasRight(const QString& MenuNo, const QString& Right) = 0;
    virtual int Count() = 0;
};
class ICompanyinfo : public IMemStoreBase {
public:
    virtual const RCompanyinfo* GetCompany(int CompanyNo) = 0;
};

// ----- binding -----
// Raises "[memstore.dll]<error>" when the library cannot be loaded.
void* MemStoreLibrary();
// The export; raises "[本地缓存]加载<name>函数失败!" when it is missing.
void* FindMemStoreExport(const char* name);

// Getter exports: void Name(I** out). The caller releases the interface.
template <typename I>
I* GetMemStoreInterface(const char* name)
{
    I* out = nullptr;
    reinterpret_cast<void (*)(I**)>(FindMemStoreExport(name))(&out);
    return out;
}

// Holds an interface and releases it.
template <typename I>
class TMemStoreRef {
public:
    explicit TMemStoreRef(const char* name) : p_(GetMemStoreInterface<I>(name)) {}
    ~TMemStoreRef()
    {
        if (p_)
            p_->Release();
    }
    TMemStoreRef(const TMemStoreRef&) = delete;
    TMemStoreRef& operator=(const TMemStoreRef&) = delete;
    I* operator->() const { return p_; }
    I* get() const { return p_; }
private:
    I* p_;
};

void RefreshMemStore(const QString& Tables);  // export: void RefreshMemStore(const char16_t*)
QDateTime MemStoreSystemDateTime();            // export: long long GetSystemDateTime() (ms)
// Export: void GetRightLimitSQL(char16_t* cond, int size, const char16_t* column, const char16_t* kind1,
// const char16_t* kind2, const char16_t* more). A missing export leaves "0" and raises nothing.
void GetRightLimitSQL(QString& Condition, const QString& Column, const QString& Kind1, const QString& Kind2,
                      const QString& More);
