#pragma once
// The reference-data cache: one library (memstore.dll) shared by every deliverable of the
// process, its exports bound by name at each use. Records hold GBK texts owned by the cache;
// a record stays valid for the life of the process (a reload keeps the older rows).
// Every fill operation replaces the list it is given: one "key|name|..." entry per row.

#include <QDateTime>
#include <QString>
#include <QStringList>

// ----- records -----
// One fixed 64-bit layout callers may read by offset: the fields keep their order, texts are
// 8-byte pointers aligned to 8, integers stay 4 bytes, doubles align to 8, and every 4-byte cell
// the documented offsets step over is kept as a reserved integer. The asserts pin each layout.
struct RSystemInfo {
    const char* OperatorNo;  // 0
    int Reserved[5];
    int BusinessDate;  // 28, yyyymmdd
    double TimeZone;   // 32, local, hours
};
struct RSysParameter {
    int SerialNo;  // 0
    int Reserved[4];
    const char* Value;  // 24
};
struct RFundinfo {
    int FundId;            // 0
    const char* FundName;  // 8
    int Reserved1;
    const char* Markets;  // 24, "1,2"
    int Reserved2[3];
    const char* DayMode;   // 48, "0": the market date is the previous trade day
    int SwitchTime;        // 56, hhnnss
    int BusinessDate;      // 60
    int CompanyNo;         // 64
    const char* FundCode;  // 72
    int BrokerChannel;     // 80, the channel the fund's orders go through
    int Reserved3;
    const char* CashForbidPoints;   // 88, control points at which a cash shortfall forbids
    const char* StockForbidPoints;  // 96, the same for a position shortfall
    const char* InvestTypes;        // 104, the invest types the fund trades ("a,b,c")
    const char* FullName;           // 112, empty when not maintained
    const char* Currency;           // 120, the fund's own currency ("CNY")
    const char* GroupFa;            // 128, "1": valued by groups (c_groupfa)
};
struct RAsset {
    int AssetId;
    int FundId;
    const char* AssetName;    // 8
    const char* InvestTypes;  // 16, the invest types the unit trades
    double BeginAsset;        // 24, its assets at the start (en_begin_asset)
};
struct RCombi {
    int CombiId;  // 0
    int FundId;   // 4
    int AssetId;  // 8
    int Reserved1[3];
    const char* Directions;  // 24, empty: no limit
    int Reserved2;
    int ParamId;            // 36
    const char* CombiName;  // 40
};
struct REntrustDirection {
    const char* Market;     // 0
    const char* Direction;  // 8
    const char* Name;       // 16
    const char* Flag;       // 24
    const char* BuyFlag;    // 32, "1" buys
    const char* SellFlag;   // 40, the second flag: "1" sells when BuyFlag is "0"
    // How it moves a holding ("1" adds, "2" takes, "0" neither) and the money ("1" comes in,
    // "2" leaves, "0" neither).
    const char* StockDirection;  // 48
    const char* FundDirection;   // 56
};
struct RMarketinfo {
    const char* Market;  // 0
    const char* Name;    // 8
    int Reserved1;
    const char* TradeDayType;  // 24
    int Reserved2;
    int Sessions[6];  // 36..56, start/end hhnnss of three sessions, 0 when absent
    double TimeZone;  // 64

    int OpenTime() const { return Sessions[0]; }
    // The end of the last session held; 0 without any.
    int CloseTime() const
    {
        for (int i = 5; i > 0; i -= 2)
            if (Sessions[i] != 0)
                return Sessions[i];
        return 0;
    }
};
struct RStocktype {
    const char* Market;  // 0
    const char* Type;    // 8
    int Reserved1;
    const char* Name;  // 24
    int Reserved2[6];
    const char* InvestTypes;      // 56
    const char* CapFlag;          // 64, "1": one order is capped
    double CapMultiple;           // 72
    double BuyCap;                // 80
    double SellCap;               // 88
    double FaceValue;             // 96
    const char* Kind;             // 104, "2": repo-like
    const char* Class;            // 112, "h": corporate actions apply
    const char* AmountUnit;       // 120, caption of the amount ("股", "张")
    const char* BusinFlags;       // 128, business flags ("3": conditional orders allowed)
    const char* InstrInterfaces;  // 136, the instruction windows it is entered through ("5,6")
    const char* AmountConvert;    // 144, "2": a deal's amount typed in is divided by AmountMultiple
    double AmountMultiple;        // 152
};
struct RStockinfo {
    const char* InterCode;   // 0
    const char* Market;      // 8
    const char* ReportCode;  // 16
    const char* Name;        // 24
    const char* StockType;   // 32
    const char* AssetClass;  // 40, "3" bonds
    int BuyUnit;             // 48
    int SellUnit;            // 52
    double LastPrice;        // 56
    const char* Currency;    // 64
    double PreClosePrice;    // 72
    // instruction checks
    const char* FrozenCode;  // 80, the bond a conversion code names
    int RepoDays;            // 88, term of a repo code
    int Reserved2;
    // trend window: quote class ("w" an index), limits and their checks (0: none),
    // reference price, circulating shares
    const char* HqClass;       // 96
    double UpLimitPrice;       // 104
    double DownLimitPrice;     // 112
    double UpLimitCheck;       // 120
    double DownLimitCheck;     // 128
    double RefPrice;           // 136
    double CirculationAmount;  // 144
    const char* StopFlag;      // 152, "1": suspended
    const char* PriceMode;     // 160, "1": a fixed price
    const char* AssignCode;    // 168
    double IssueVolume;        // 176
    const char* TickClass;     // 184, the price-interval class a futures tick is kept by
    // primary market
    const char* AssetRelativeCode;  // 192, the valuation link code
    double TotalAmount;             // 200, the issued pieces
    const char* ActualCode;         // 208
    // IPO subscriptions
    double IssuePrice;   // 216
    double UpperAmount;  // 224, the most one unit may subscribe; 0: not kept
};
struct ROperator {
    int OperatorNo;    // 0
    const char* Name;  // 8
    int Reserved;
    const char* StockTypes;       // 24, empty: no limit
    const char* TraderFlag;       // 32, "1": a trader
    const char* FreeEntrustFlag;  // 40, "1": may enter orders without an instruction
};
struct RDictionaryItem {
    int DictionaryNo;     // 0
    const char* Key;      // 8
    const char* Caption;  // 16
};
struct RCompanyinfo {
    int CompanyNo;  // 0
    int Reserved;
    const char* AccountMode;      // 8, "1", "2" or "3"
    const char* InstructionMode;  // 16
    const char* CompanyFlag;      // 24
    const char* Markets;          // 32, the markets the company trades and quotes, "1,2,H,7"
    const char* ProductFlag;      // 40, "1": the company works with products (account groups)
    const char* GroupLayer;       // 48, "1": account groups take part in risk control
    const char* ProductView;      // 56, "1": the windows show product views
};
// A dimension node or stock pool (ttradetypes).
struct RTradetypesNode {
    int SerialId;           // 0
    int ParentId;           // 4, -1 a top node
    const char* Name;       // 8
    int RootId;             // 16
    int FundId;             // 20, -1 a company pool, -999 a dimension-layer pool
    int CompanyId;          // 24, the company pool it is tied to
    int DimLayerId;         // 28
    const char* TradeType;  // 32
};

struct REntrustStockHolder {
    int FundId;                 // 0
    const char* Market;         // 8
    const char* StockholderId;  // 16
    const char* SeatId;         // 24
};
struct RBrokerchannel {
    int SerialNo;              // 0
    const char* Name;          // 8
    const char* Distribution;  // 16, "1": the channel limits the directions
    const char* Entrusts;      // 24
    const char* ChannelNo;     // 32, as the order services name the channel
    const char* BrokerNo;      // 40
};
struct RBondproperty {
    const char* InterCode;        // 0
    double FaceRate;              // 8
    int BeginDate;                // 16
    int EndDate;                  // 20
    const char* PayInterestType;  // 24
    int PayTimes;                 // 32
    const char* InterestFlag;     // 40, "1": traded with accrued interest
    double Interest;              // 48, accrued interest per unit
    // instruction checks
    int TradeDeadline;  // 56, last trade day; 0: the end date
    int Reserved1;
    double Price;  // 64, the price of direction "B"
    // position figures
    const char* NetPrice;  // 72, "1": quoted at its net price
    // interbank bonds
    const char* YieldRatioType;  // 80, "1" to maturity, "2" to exercise
    const char* Trustee;         // 88, the custodian
    const char* InsideAppraise;  // 96, the inside rating (dictionary 110001)
    const char* OuterAppraise;   // 104, the outside rating (dictionary 110000)
};
struct ROperconfigure {
    int OperatorNo;       // 0
    const char* Section;  // 8
    const char* Key;      // 16
    const char* Value;    // 24, empty when nothing is stored
};
struct RFuturesinfo {
    const char* InterCode;  // 0
    const char* Market;     // 8
    const char* KindCode;   // 16
    double Multiple;        // 24, contract multiplier
    double MarginRatio;     // 32
    int LastTradeDate;      // 40, yyyymmdd
    int Reserved;
    const char* Status;           // 48, "3": ended
    const char* MarketOrderFlag;  // 56, "0": takes no market orders
    double PreSettlePrice;        // 64
    double RefPrice;              // 72
    int BuyUnit;                  // 80
    int SellUnit;                 // 84
    const char* TargetCode;       // 88, inter code of the underlying; empty when none
    int KindNo;                   // 96, the kind's number
    int InfoDate;                 // 100, yyyymmdd the row was taken on
    int BeginDate;                // 104, first trade day
    int DeliverDate;              // 108, delivery day
};

struct RSeat {
    const char* SeatId;  // 0
    const char* Market;  // 8
    const char* Name;    // 16
    const char* Status;  // 24, "1": in use
};
struct RTradeRival {
    int RivalId;                // 0
    int CombiId;                // 4, type "2": the own combination the counterparty stands for
    const char* Code;           // 8
    const char* Name;           // 16
    const char* Type;           // 24, "1" bank, "2" one of the company's own funds, "3" fund, "9" other
    const char* TradeClass;     // 32, "1" external, "2" internal counterparty
    const char* ChinabondDvp;   // 40, "1": DVP-qualified at the China central depository
    const char* ShclearingDvp;  // 48, "1": DVP-qualified at the Shanghai clearing house
};
// A fund's counterparty template (trivalgrouptemplate): the groups it deals with ("-1" all),
// the directions it covers, its default settlement types and the directions it controls.
struct RRivalGroupTemplate {
    int SerialId;                // 0
    int FundId;                  // 4
    const char* GroupIds;        // 8, "1,2" or "-1"
    const char* Entrusts;        // 16, "345"
    const char* BuySettlement;   // 24
    const char* SaleSettlement;  // 32
    const char* ControlRights;   // 40, directions whose settlement type the template controls
};
// A fund's template of one counterparty: the directions it serves and its default settlement
// types for the delivering and the receiving side.
struct RTradeRivalTemplate {
    int FundId;                     // 0
    int RivalId;                    // 4
    const char* Directions;         // 8, "3,4,5,6"
    const char* DeliverSettleType;  // 16
    const char* ReceiveSettleType;  // 24
};
struct RFutureKind {
    const char* KindCode;  // 0
    const char* Market;    // 8
    const char* Name;      // 16
    double Multiple;       // 24, contract multiplier of the kind
    // per-order maxima (0: none)
    double MarketBuyMax;   // 32
    double MarketSellMax;  // 40
    double LimitBuyMax;    // 48
    double LimitSellMax;   // 56
};
struct RInvestFundinfo {
    const char* InterCode;       // 0
    const char* Name;            // 8
    const char* Company;         // 16, the managing company
    const char* FundType;        // 24, "1" open-end, "2" closed-end, "3" money market
    double Nav;                  // 32, latest unit net value
    int NavDate;                 // 40, yyyymmdd
    const char* InExchangeFlag;  // 48, "1" subscribed and redeemed on the exchange only
};
struct REntrustPriceType {
    const char* Market;      // 0
    const char* Direction;   // 8
    const char* PriceType;   // 16
    const char* Name;        // 24
    const char* MarketFlag;  // 32, "1": shown by name instead of a price
};
struct RBusinessDealConfig {
    const char* Business;  // 0, entrust direction or business class
    const char* Market;    // 8
    const char* DealKind;  // 16
    const char* Flag1;     // 24
    const char* Flag2;     // 32
};
#include <cstddef>
static_assert(sizeof(void*) == 8, "the record layouts are fixed for 64-bit processes");
#define MEMSTORE_AT(R, F, O) static_assert(offsetof(R, F) == (O), #R "::" #F)
MEMSTORE_AT(RSystemInfo, OperatorNo, 0);
MEMSTORE_AT(RSystemInfo, BusinessDate, 28);
MEMSTORE_AT(RSystemInfo, TimeZone, 32);
static_assert(sizeof(RSystemInfo) == 40);
MEMSTORE_AT(RSysParameter, Value, 24);
static_assert(sizeof(RSysParameter) == 32);
MEMSTORE_AT(RFundinfo, FundName, 8);
MEMSTORE_AT(RFundinfo, Markets, 24);
MEMSTORE_AT(RFundinfo, DayMode, 48);
MEMSTORE_AT(RFundinfo, SwitchTime, 56);
MEMSTORE_AT(RFundinfo, BusinessDate, 60);
MEMSTORE_AT(RFundinfo, CompanyNo, 64);
MEMSTORE_AT(RFundinfo, FundCode, 72);
MEMSTORE_AT(RFundinfo, BrokerChannel, 80);
MEMSTORE_AT(RFundinfo, CashForbidPoints, 88);
MEMSTORE_AT(RFundinfo, StockForbidPoints, 96);
MEMSTORE_AT(RFundinfo, InvestTypes, 104);
MEMSTORE_AT(RFundinfo, FullName, 112);
MEMSTORE_AT(RFundinfo, Currency, 120);
MEMSTORE_AT(RFundinfo, GroupFa, 128);
static_assert(sizeof(RFundinfo) == 136);
MEMSTORE_AT(RAsset, AssetName, 8);
MEMSTORE_AT(RAsset, InvestTypes, 16);
MEMSTORE_AT(RAsset, BeginAsset, 24);
static_assert(sizeof(RAsset) == 32);
MEMSTORE_AT(RCombi, FundId, 4);
MEMSTORE_AT(RCombi, Directions, 24);
MEMSTORE_AT(RCombi, ParamId, 36);
MEMSTORE_AT(RCombi, CombiName, 40);
static_assert(sizeof(RCombi) == 48);
MEMSTORE_AT(REntrustDirection, Name, 16);
MEMSTORE_AT(REntrustDirection, Flag, 24);
MEMSTORE_AT(REntrustDirection, BuyFlag, 32);
MEMSTORE_AT(REntrustDirection, SellFlag, 40);
MEMSTORE_AT(REntrustDirection, StockDirection, 48);
MEMSTORE_AT(REntrustDirection, FundDirection, 56);
static_assert(sizeof(REntrustDirection) == 64);
MEMSTORE_AT(RMarketinfo, Name, 8);
MEMSTORE_AT(RMarketinfo, TradeDayType, 24);
MEMSTORE_AT(RMarketinfo, Sessions, 36);
MEMSTORE_AT(RMarketinfo, TimeZone, 64);
static_assert(sizeof(RMarketinfo) == 72);
MEMSTORE_AT(RStocktype, Name, 24);
MEMSTORE_AT(RStocktype, InvestTypes, 56);
MEMSTORE_AT(RStocktype, CapFlag, 64);
MEMSTORE_AT(RStocktype, CapMultiple, 72);
MEMSTORE_AT(RStocktype, BuyCap, 80);
MEMSTORE_AT(RStocktype, SellCap, 88);
MEMSTORE_AT(RStocktype, FaceValue, 96);
MEMSTORE_AT(RStocktype, Kind, 104);
MEMSTORE_AT(RStocktype, Class, 112);
MEMSTORE_AT(RStocktype, AmountUnit, 120);
MEMSTORE_AT(RStocktype, BusinFlags, 128);
MEMSTORE_AT(RStocktype, InstrInterfaces, 136);
MEMSTORE_AT(RStocktype, AmountConvert, 144);
MEMSTORE_AT(RStocktype, AmountMultiple, 152);
static_assert(sizeof(RStocktype) == 160);
MEMSTORE_AT(RStockinfo, Market, 8);
MEMSTORE_AT(RStockinfo, ReportCode, 16);
MEMSTORE_AT(RStockinfo, Name, 24);
MEMSTORE_AT(RStockinfo, StockType, 32);
MEMSTORE_AT(RStockinfo, AssetClass, 40);
MEMSTORE_AT(RStockinfo, BuyUnit, 48);
MEMSTORE_AT(RStockinfo, SellUnit, 52);
MEMSTORE_AT(RStockinfo, LastPrice, 56);
MEMSTORE_AT(RStockinfo, Currency, 64);
MEMSTORE_AT(RStockinfo, PreClosePrice, 72);
MEMSTORE_AT(RStockinfo, FrozenCode, 80);
MEMSTORE_AT(RStockinfo, RepoDays, 88);
MEMSTORE_AT(RStockinfo, HqClass, 96);
MEMSTORE_AT(RStockinfo, UpLimitPrice, 104);
MEMSTORE_AT(RStockinfo, CirculationAmount, 144);
MEMSTORE_AT(RStockinfo, StopFlag, 152);
MEMSTORE_AT(RStockinfo, PriceMode, 160);
MEMSTORE_AT(RStockinfo, AssignCode, 168);
MEMSTORE_AT(RStockinfo, IssueVolume, 176);
MEMSTORE_AT(RStockinfo, TickClass, 184);
MEMSTORE_AT(RStockinfo, AssetRelativeCode, 192);
MEMSTORE_AT(RStockinfo, TotalAmount, 200);
MEMSTORE_AT(RStockinfo, ActualCode, 208);
MEMSTORE_AT(RStockinfo, IssuePrice, 216);
MEMSTORE_AT(RStockinfo, UpperAmount, 224);
static_assert(sizeof(RStockinfo) == 232);
MEMSTORE_AT(ROperator, Name, 8);
MEMSTORE_AT(ROperator, StockTypes, 24);
MEMSTORE_AT(ROperator, TraderFlag, 32);
MEMSTORE_AT(ROperator, FreeEntrustFlag, 40);
static_assert(sizeof(ROperator) == 48);
MEMSTORE_AT(RDictionaryItem, Caption, 16);
static_assert(sizeof(RDictionaryItem) == 24);
MEMSTORE_AT(RCompanyinfo, AccountMode, 8);
MEMSTORE_AT(RCompanyinfo, InstructionMode, 16);
MEMSTORE_AT(RCompanyinfo, CompanyFlag, 24);
MEMSTORE_AT(RCompanyinfo, Markets, 32);
MEMSTORE_AT(RCompanyinfo, ProductFlag, 40);
MEMSTORE_AT(RCompanyinfo, GroupLayer, 48);
MEMSTORE_AT(RCompanyinfo, ProductView, 56);
static_assert(sizeof(RCompanyinfo) == 64);
MEMSTORE_AT(RTradetypesNode, Name, 8);
MEMSTORE_AT(RTradetypesNode, RootId, 16);
MEMSTORE_AT(RTradetypesNode, DimLayerId, 28);
MEMSTORE_AT(RTradetypesNode, TradeType, 32);
static_assert(sizeof(RTradetypesNode) == 40);
MEMSTORE_AT(REntrustStockHolder, SeatId, 24);
static_assert(sizeof(REntrustStockHolder) == 32);
MEMSTORE_AT(RBrokerchannel, Entrusts, 24);
MEMSTORE_AT(RBrokerchannel, ChannelNo, 32);
MEMSTORE_AT(RBrokerchannel, BrokerNo, 40);
static_assert(sizeof(RBrokerchannel) == 48);
MEMSTORE_AT(RBondproperty, FaceRate, 8);
MEMSTORE_AT(RBondproperty, PayInterestType, 24);
MEMSTORE_AT(RBondproperty, InterestFlag, 40);
MEMSTORE_AT(RBondproperty, Interest, 48);
MEMSTORE_AT(RBondproperty, TradeDeadline, 56);
MEMSTORE_AT(RBondproperty, Price, 64);
MEMSTORE_AT(RBondproperty, NetPrice, 72);
MEMSTORE_AT(RBondproperty, YieldRatioType, 80);
MEMSTORE_AT(RBondproperty, Trustee, 88);
MEMSTORE_AT(RBondproperty, InsideAppraise, 96);
MEMSTORE_AT(RBondproperty, OuterAppraise, 104);
static_assert(sizeof(RBondproperty) == 112);
MEMSTORE_AT(ROperconfigure, Value, 24);
static_assert(sizeof(ROperconfigure) == 32);
MEMSTORE_AT(RFuturesinfo, KindCode, 16);
MEMSTORE_AT(RFuturesinfo, Multiple, 24);
MEMSTORE_AT(RFuturesinfo, LastTradeDate, 40);
MEMSTORE_AT(RFuturesinfo, Status, 48);
MEMSTORE_AT(RFuturesinfo, MarketOrderFlag, 56);
MEMSTORE_AT(RFuturesinfo, PreSettlePrice, 64);
MEMSTORE_AT(RFuturesinfo, RefPrice, 72);
MEMSTORE_AT(RFuturesinfo, BuyUnit, 80);
MEMSTORE_AT(RFuturesinfo, SellUnit, 84);
MEMSTORE_AT(RFuturesinfo, TargetCode, 88);
MEMSTORE_AT(RFuturesinfo, KindNo, 96);
MEMSTORE_AT(RFuturesinfo, InfoDate, 100);
MEMSTORE_AT(RFuturesinfo, BeginDate, 104);
MEMSTORE_AT(RFuturesinfo, DeliverDate, 108);
static_assert(sizeof(RFuturesinfo) == 112);
MEMSTORE_AT(RSeat, Name, 16);
MEMSTORE_AT(RSeat, Status, 24);
static_assert(sizeof(RSeat) == 32);
MEMSTORE_AT(RTradeRival, CombiId, 4);
MEMSTORE_AT(RTradeRival, Code, 8);
MEMSTORE_AT(RTradeRival, Type, 24);
MEMSTORE_AT(RTradeRival, TradeClass, 32);
MEMSTORE_AT(RTradeRival, ShclearingDvp, 48);
static_assert(sizeof(RTradeRival) == 56);
MEMSTORE_AT(RRivalGroupTemplate, GroupIds, 8);
MEMSTORE_AT(RRivalGroupTemplate, ControlRights, 40);
static_assert(sizeof(RRivalGroupTemplate) == 48);
MEMSTORE_AT(RTradeRivalTemplate, Directions, 8);
MEMSTORE_AT(RTradeRivalTemplate, ReceiveSettleType, 24);
static_assert(sizeof(RTradeRivalTemplate) == 32);
MEMSTORE_AT(RFutureKind, Name, 16);
MEMSTORE_AT(RFutureKind, Multiple, 24);
MEMSTORE_AT(RFutureKind, MarketBuyMax, 32);
MEMSTORE_AT(RFutureKind, LimitSellMax, 56);
static_assert(sizeof(RFutureKind) == 64);
MEMSTORE_AT(RInvestFundinfo, FundType, 24);
MEMSTORE_AT(RInvestFundinfo, Nav, 32);
MEMSTORE_AT(RInvestFundinfo, NavDate, 40);
MEMSTORE_AT(RInvestFundinfo, InExchangeFlag, 48);
static_assert(sizeof(RInvestFundinfo) == 56);
MEMSTORE_AT(RBusinessDealConfig, Market, 8);
MEMSTORE_AT(RBusinessDealConfig, DealKind, 16);
MEMSTORE_AT(RBusinessDealConfig, Flag1, 24);
MEMSTORE_AT(RBusinessDealConfig, Flag2, 32);
static_assert(sizeof(RBusinessDealConfig) == 40);
MEMSTORE_AT(REntrustPriceType, PriceType, 16);
MEMSTORE_AT(REntrustPriceType, Name, 24);
MEMSTORE_AT(REntrustPriceType, MarketFlag, 32);
static_assert(sizeof(REntrustPriceType) == 40);
#undef MEMSTORE_AT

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
    virtual void SearchCodes(QStringList& List, const QString& Code, const QString& F1, const QString& F2, const QString& F3,
                             int, const QString& Sep, int, int, int) = 0;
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

class IEntrustDirectionDetail : public IMemStoreBase {
public:
    virtual bool HasPriceType(const QString& Market, const QString& Direction, const QString& PriceType) = 0;
    // price type|name, the types the market takes for the direction.
    virtual void FillPriceTypes(QStringList& Items, const QString& Market, const QString& Direction) = 0;
    // nullptr when the market does not take the price type for the direction.
    virtual const REntrustPriceType* GetPriceType(const QString& Market, const QString& Direction,
                                                  const QString& PriceType) = 0;
};
class IEntrustStockHolder : public IMemStoreBase {
public:
    virtual const REntrustStockHolder* GetStockHolder(int FundId, const QString& Market) = 0;
    // stockholder id|name|market|fund id; Sep separates the elements of both lists (empty: no limit).
    virtual void FillStockholders(QStringList& Items, const QString& Markets, const QString& Sep,
                                  const QString& CombiIds) = 0;
};
class ITradeseat : public IMemStoreBase {
public:
    virtual int Count() = 0;
    // seat id|name|market, the seats the account (or the combinations' accounts) trade through.
    virtual void FillSeats(QStringList& Items, const QString& StockholderId, const QString& Sep, const QString& CombiIds,
                           const QString& Markets) = 0;
};
class ICurrencyinfo : public IMemStoreBase {
public:
    virtual void GetCurrencyName(const QString& Currency, QString& Name) = 0;
    virtual void FillCurrencies(QStringList& Items) = 0;
    // The caption of an amount of the currency ("元"); empty when it has none.
    virtual void GetCurrencyUnit(const QString& Currency, QString& Unit) = 0;
};
class IBrokerchannel : public IMemStoreBase {
public:
    virtual const RBrokerchannel* GetChannel(int SerialNo) = 0;
    virtual void FillChannels(QStringList& Items) = 0;
};
// The brokers the accounts' counters are at.
class IBroker : public IMemStoreBase {
public:
    // Empty when the broker is unknown.
    virtual void GetBrokerName(const QString& BrokerNo, QString& Name) = 0;
    // broker no|name.
    virtual void FillBrokers(QStringList& Items) = 0;
};
class IBondproperty : public IMemStoreBase {
public:
    virtual const RBondproperty* GetBondProperty(const QString& InterCode) = 0;
};
// The login operator's settings, kept in the back office.
class IOperconfigure : public IMemStoreBase {
public:
    virtual const ROperconfigure* GetParam(const QString& Section, const QString& Key) = 0;
    virtual void ReadValue(const QString& Section, const QString& Key, const QString& Default, QString& Value) = 0;
    virtual void WriteValue(const QString& Section, const QString& Key, const QString& Value, void* Reserved) = 0;
    virtual int Count() = 0;
};
class ITradetypes : public IMemStoreBase {
public:
    virtual void GetTradeTypeName(const QString& Type, QString& Name) = 0;
    virtual void FillTradeTypes(QStringList& Items) = 0;
    // The dimension node or pool of a serial (ttradetypes, refreshed as "TTRADETYPES"); nullptr
    // when the cache does not know it.
    virtual const RTradetypesNode* GetNode(int SerialId) = 0;
};
class IPriceInterval : public IMemStoreBase {
public:
    // The price step at Price; 0 when no band covers it. Direction 1 (up) and 0 take the band
    // Price lies in; 2 (down) the band below when Price sits on a band's lower edge, since a
    // price moving down from there moves in that band's steps.
    virtual double GetPriceStep(const QString& Market, const QString& StockType, double Price, int Direction) = 0;
    // begin price|end price|step, the bands of the market's type.
    virtual void FillIntervals(QStringList& Items, const QString& Market, const QString& StockType) = 0;
    // A futures contract's tick: the row of the contract itself, else its kind's, within the
    // price-interval class; 0 when none is kept.
    virtual double GetFutureTick(const QString& InterCode, const QString& KindCode, const QString& TickClass) = 0;
};
class IHgRatio : public IMemStoreBase {
public:
    // The ratio in force on Date (yyyymmdd); 0 when the bond has none.
    virtual double GetRatio(const QString& InterCode, int Date) = 0;
    // begin date|ratio, the bond's ratios by date.
    virtual void FillRatios(QStringList& Items, const QString& InterCode) = 0;
    // The whole-number figure of a parameter row (thgratio.l_ratio): type "1" the repo days of
    // a repo code, "4" a bond's pledge ratio; -1 when the code has no such row.
    virtual int GetParameter(const QString& InterCode, const QString& ParameterType) = 0;
};
class IFuturesInfo : public IMemStoreBase {
public:
    virtual const RFuturesinfo* GetFutures(const QString& InterCode) = 0;
    // inter code|kind|market|last trade date, the contracts of one kind (empty: all).
    virtual void FillFutures(QStringList& Items, const QString& KindCode) = 0;
    virtual int Count() = 0;
};

// The exchange seats themselves, whoever trades through them.
class ISeat : public IMemStoreBase {
public:
    virtual const RSeat* GetSeat(const QString& Market, const QString& SeatId) = 0;
    // seat id|name|market, the seats in use on the market (empty: all markets).
    virtual void FillSeats(QStringList& Items, const QString& Market) = 0;
};

class IBusinFlag : public IMemStoreBase {
public:
    // Empty when the flag is unknown.
    virtual void GetBusinFlagName(int Flag, QString& Name) = 0;
    // flag|name, the flags in use.
    virtual void FillBusinFlags(QStringList& Items) = 0;
    // The flag's business type ("d" non-investment); empty when the flag is unknown.
    virtual void GetBusinType(int Flag, QString& Type) = 0;
};

// Counterparties of off-exchange and interbank deals.
class ITradeRival : public IMemStoreBase {
public:
    virtual const RTradeRival* GetRival(int RivalId) = 0;
    // rival id|name|code, the counterparties in use of the type (empty: all types).
    virtual void FillRivals(QStringList& Items, const QString& Type) = 0;
    // The own-fund counterparty (type "2") that stands for the combination; 0 when none.
    virtual int GetRivalOfCombi(int CombiId) = 0;
    // The fund's template of the counterparty; null when it has none.
    virtual const RTradeRivalTemplate* GetRivalTemplate(int FundId, int RivalId) = 0;
    // rival id|name|code, the counterparties in use a fund may deal with for the kinds ("3,4"):
    // of such a type or with the fund's template naming such a direction; not the own-fund one
    // standing for one of its own combinations.
    virtual void FillFundRivals(QStringList& Items, int FundId, const QString& Types) = 0;
    // The fund's template that covers the direction for the counterparty (through one of its
    // groups, or "-1"); null when none does.
    virtual const RRivalGroupTemplate* RivalGroupTemplate(int FundId, int RivalId, const QString& Direction) = 0;
};

class IFutureKind : public IMemStoreBase {
public:
    virtual const RFutureKind* GetKind(const QString& Market, const QString& KindCode) = 0;
    // kind|name|market, the kinds in use on the market (empty: all markets).
    virtual void FillKinds(QStringList& Items, const QString& Market) = 0;
};

// Funds the desk invests in (as securities), not the desk's own funds.
class IInvestFundInfo : public IMemStoreBase {
public:
    virtual const RInvestFundinfo* GetInvestFund(const QString& InterCode) = 0;
    // inter code|name|company, the funds of the type (empty: all types).
    virtual void FillInvestFunds(QStringList& Items, const QString& FundType) = 0;
};

// Settings of the off-exchange desk, shared by every operator.
class IOtcdeskConfig : public IMemStoreBase {
public:
    // The stored text, or Default when the key is not set.
    virtual void GetValue(const QString& Key, const QString& Default, QString& Value) = 0;
    // key|value, every setting.
    virtual void FillConfigs(QStringList& Items) = 0;
    // One line per business configuration of the market and class whose business flag is one
    // of Flags (Sep-separated) and whose direction is Direction or open: flag|market|class|
    // automatic confirmation ("1": the system confirms the deals)|judge available|execute type.
    virtual void FillBusinConfigs(QStringList& Lines, const QString& Market, const QString& BusinClass,
                                  const QString& Direction, const QString& Flags, const QString& Sep) = 0;
};

// Today's deals as the back office reported them, newest last.
class IRealdeal : public IMemStoreBase {
public:
    virtual int Count() = 0;
    // deal no|inter code|direction|deal amount|deal price|deal time, the deals of the
    // combinations (ids joined by Sep; empty: all).
    virtual void FillDeals(QStringList& Items, const QString& CombiIds, const QString& Sep) = 0;
    // The day's deals of one security: deal amount|deal price|direction|deal time hhmm.
    virtual void FillStockDeals(QStringList& Items, const QString& InterCode) = 0;
};

// How each business settles per market and deal kind.
class IBusinessDealConfig : public IMemStoreBase {
public:
    virtual int Count() = 0;
    // nullptr when the business has no setting for the market and kind.
    virtual const RBusinessDealConfig* GetConfig(const QString& Business, const QString& Market,
                                                 const QString& DealKind) = 0;
};

// Account groups (in use) and the funds, units and combinations each holds.
class IAccountgroup : public IMemStoreBase {
public:
    virtual int Count() = 0;
    // Empty when the group is unknown.
    virtual void GetGroupName(int GroupId, QString& Name) = 0;
    // group id|group name.
    virtual void FillGroups(QStringList& Items) = 0;
    // fund id|asset id|combi id, the members of the group (combi id 0: the whole unit).
    virtual void FillMembers(QStringList& Items, int GroupId) = 0;
    virtual bool IsMember(int GroupId, int FundId) = 0;
    // The ids of the groups holding the fund, joined by ",".
    virtual void GroupsOf(int FundId, QString& GroupIds) = 0;
    // The ids of the group's funds, joined by ",", each once.
    virtual void GetGroupFunds(int GroupId, QString& FundIds) = 0;
    // group id|group name, the groups of the company.
    virtual void FillCompanyGroups(QStringList& Items, int CompanyNo) = 0;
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
    explicit TMemStoreRef(const char* name) : p_(GetMemStoreInterface<I>(name)) { }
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

// A deal heard from the back office, for the cached real-deal list.
struct RRealdeal {
    int SerialNo;
    const char* Direction;  // GBK
    int BusinessTime;       // hhmm
    int DealAmount;
    double DealPrice;
    const char* InterCode;  // GBK
};
// Changes of the cached securities by (report code, market); false when none is cached.
bool MemStoreSetStopFlag(const QString& ReportCode, const QString& Market, const QString& Flag);
bool MemStoreSetPriceLimits(const QString& ReportCode, const QString& Market, double Upper, double Lower);
void MemStoreAddRealdeal(const RRealdeal& Deal);
// The login operator's asset units with a right of Right ("1" query): Kind "2" one number a
// line, "1" one text holding every number (joined by ",").
// Export: int GetOperatorAssetList(const char16_t* kind, const char16_t* right, char16_t* out, int size)
QString MemStoreOperatorAssets(const QString& Kind, const QString& Right);
// The whole cache: loaded on a thread of the library (progress: position of count, -1 failed),
// forgotten, or loaded again at once.
void MemStoreInitAllMemoryDataByThread();
int MemStoreGetMemInitCnt();
int MemStoreGetMemInitPosition();
void MemStoreFreeAllMemoryData();
// Every table, or the one of a class name ("TStockInfo"); a name the cache keeps no table of
// reloads nothing.
void MemStoreRefreshAllMemStore(const QString& ClassName = QString());
void RefreshMemStore(const QString& Tables);  // export: void RefreshMemStore(const char16_t*)
QDateTime MemStoreSystemDateTime();           // export: long long GetSystemDateTime() (ms)
// Export: void GetRightLimitSQL(char16_t* cond, int size, const char16_t* column, const char16_t* kind1,
// const char16_t* kind2, const char16_t* more). A missing export leaves "0" and raises nothing.
void GetRightLimitSQL(QString& Condition, const QString& Column, const QString& Kind1, const QString& Kind2,
                      const QString& More);
// Moves on every write into the cache made through the calls above (a refresh, a reload, a
// stop flag, a price limit, a deal): texts made from cached records are kept while it stands.
quint64 MemStoreChanges();
