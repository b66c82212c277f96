#pragma once
// Business routines the pickers and business modules share: entrust rights, module
// switches, id-list chunks for the refresh services, trade days and market trading state.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>
#include <functional>
#include <utility>
#include <vector>

// The id list cut for the refresh services: pieces of at most 290 characters, cut at commas.
QStringList SplitIdChunks(const QString& Ids);

// The cached parameter in the default's type; a 64-bit default refuses a non-integer text.
QVariant GetSysParameter(int No, const QVariant& Default);
// Writes the parameter's value in the back office (20 retries); the local cache keeps the old.
void SetSystemParameter(int No, const QString& Value);

// Module switches: kind 0..27. Raises "<module> 未开通, 无法执行当前操作!" when off and asked to.
bool CheckBusinessEnabled(int Kind, bool RaiseIfOff);
QString BusinessModuleName(int Kind);

// What the rights check reads of the reference data.
class TEntrustRightsSource {
public:
    virtual ~TEntrustRightsSource() = default;
    virtual QString OperatorStockTypes() = 0;                                                       // of the login
    virtual std::pair<QString, QString> StockType(const QString& Market, const QString& Type) = 0;  // name, invest types
    virtual std::pair<QString, QString> Direction(const QString& Market, const QString& Direction) = 0;  // name, flag
    virtual std::pair<int, QString> Combi(int CombiId) = 0;    // fund id, directions
    virtual std::pair<QString, QString> Fund(int FundId) = 0;  // name, markets
    virtual QString MarketName(const QString& Market) = 0;
    virtual QString DictionaryItem(int Dictionary, const QString& Key) = 0;
    virtual bool ParameterOn(int No) = 0;
    // c_distribution and l_have_right of the combination's broker channel (step of the branch).
    virtual std::pair<QString, int> BranchRight(const QString& Sql) = 0;
};

bool CheckEntrustRightsEx(TEntrustRightsSource& Source, int CombiId, const QString& Market, const QString& StockType,
                          const QString& InterCode, const QString& Direction, const QString& Unused, QString& Msg,
                          const QString& BusinFlag, const QString& InvestType);
// The combination's own rights: the operator's security types, the fund's markets, the
// combination's directions, in that order; neither the broker channel nor investment types.
bool CheckCombiEntrustRightsEx(TEntrustRightsSource& Source, int CombiId, const QString& Market, const QString& StockType,
                               const QString& Direction, QString& Msg);

// ----- calendar -----

// Runs a query and gives its rows' first column as integers (no rows: empty).
using TSqlColumnReader = std::function<std::vector<QVariant>(const QString& Sql)>;

QString DateAddSql(int Date, int Days);
// Mode 1: nearest trade day to the calendar shift; 2: the Count-th trade day; other: calendar.
int AddTradeDaysOfType(int Date, int Count, const QString& TradeDayType, int Mode, const TSqlColumnReader& Read);
bool IsTradeDayOfType(int Date, const QString& TradeDayType, const TSqlColumnReader& Read);

struct TMarketCalendar {
    QString TradeDayType;                           // empty: the general calendar
    std::array<std::pair<int, int>, 3> Sessions{};  // start/end hhnnss, 0 when absent
    double TimeZone = 8;
};
struct TFundCalendar {
    int BusinessDate = 0;
    int SwitchTime = 0;  // hhnnss
    QString DayMode;     // "0": the market date is the previous trade day
};
// Where the trading state reads the time.
struct TTradeClock {
    double LocalTimeZone = 8;
    std::function<QDateTime()> ServerNow;    // the main program's server date-time
    std::function<QDateTime()> DatabaseNow;  // the database's sysdate
};

QDateTime GetMarketDateTime(const TMarketCalendar& Market, const TTradeClock& Clock);
int GetMarketTradeDate(const TMarketCalendar& Market, int Date, const TFundCalendar& Fund, const TTradeClock& Clock,
                       const TSqlColumnReader& Read);
// 1 open (or the check is off), 2 not yet open, 3 closed for the day, 255 undetermined.
int GetMarketTradeState(const TMarketCalendar& Market, const TFundCalendar& Fund, bool CheckOn, const TTradeClock& Clock,
                        const TSqlColumnReader& Read);

// Refused ranges set Msg; true when the range lies wholly before the business date.
bool CheckDateRange(int BusinessDate, int FromDate, int ToDate, QString& Msg);
// The id list as validated integers "1,2,3"; raises KwError on anything else.
QString ValidatedIdList(const QString& Ids);

// The first column of every row of a query through the query gate.
std::vector<QVariant> ReadFirstColumn(const QString& Sql);

// ----- refresh services and messages -----

// One packed call of Service with the string field Field (Width) = Value. 0, or the call's
// code with Error = "(code)" + the failure text.
int CallRefService(const QString& Service, const QString& Field, int Width, const QString& Value, QString& Error);
// False at the first failing chunk (shown when ShowError).
bool RefreshFundAsset(const QString& FundIds, bool ShowError);
bool RefreshAssetDay(const QString& AssetIds, bool ShowError);
// Failure shown as "通知服务器共享内存刷新失败!..."; never raises.
void NotifyServerTableRefresh(const QString& Table);
// Local cache reload, the server's shared copy, then push "1001" (a failing push raises).
void RefreshSharedTable(const QString& Table);
// Push "1031" to every company, and to CompanyNo unless it is -1; failures only logged.
void RefreshSharedTableForCompany(const QString& Table, int CompanyNo, bool NotifyServer);
// False when the push failed or any step raised.
bool SendOperatorMessage(int OperatorNo, const QString& Content, const QString& Title);

// ----- the same against the reference-data cache and the back office -----
bool CheckEntrustRightsEx(int CombiId, const QString& Market, const QString& StockType, const QString& InterCode,
                          const QString& Direction, const QString& Unused, QString& Msg, const QString& BusinFlag,
                          const QString& InvestType);
// Market and type from the security cache.
bool CheckEntrustRights(int CombiId, const QString& InterCode, const QString& Direction, const QString& Unused, QString& Msg,
                        const QString& BusinFlag, const QString& InvestType);
bool CheckCombiEntrustRights(int CombiId, const QString& InterCode, const QString& Direction, QString& Msg);
int GetFundBusinessDate(int FundId);
// FundIds: integers separated by commas, or empty for every fund.
bool CheckQueryDateRange(const QString& FundIds, int FromDate, int ToDate, bool LimitToRights, QString& Msg);
bool IsTradeDay(int Date, const QString& Market);
int AddTradeDays(int Date, int Count, const QString& Market, int Mode);
// Trade days d of the security's market with From <= d < To (type "00" for an unknown market).
int CountMarketTradeDays(int From, int To, const QString& InterCode);
int GetMarketTradeState(int FundId, const QString& Market);
// From the market's record in the cache and the main program's server time.
QDateTime GetMarketDateTime(const QString& Market);
int GetMarketDate(const QString& Market);
int GetMarketTime(const QString& Market);
int GetMarketTradeDate(const QString& Market, int Date, int FundId);

// The installation's word for an account in captions (parameter 60077, "账户").
QString GetAccountCaption();
// The cache's menu rights alone.
bool HasCachedMenuRight(const QString& MenuNo, const QString& Right);

// A business-deal configuration row of the back office.
struct TBusinessDealConfig {
    QString Business;
    QString MarketNo;
    QString DealKind;
    QString Flag1;
    QString Flag2;
};
// The configuration of the three keys; empty when none is stored.
std::optional<TBusinessDealConfig> FindBusinessDealConfig(const QString& Business, const QString& MarketNo,
                                                          const QString& DealKind);

// ----- bond analytics of the interbank bond window -----
// (Reference - Price) / Reference x 100; 0 when the reference is not above 0.
double PriceDeviationPercent(double Reference, double Price);
// Macaulay duration in years. Dates as days; yields and rates fractions; terms and the
// interval in years. Interest type "2" takes each coupon's rate from tbondrate by its date.
double CalcBondDuration(const QString& PayInterestType, const QString& InterestType, const QString& InterCode,
                        const QDate& ValuationDate, const QDate& EndDate, const QDate& InterestStartDate, double Yield,
                        double CouponRate, double RemainTerm, double Interval, double FaceValue, double FullPrice);
double CalcBondConvexity(const QString& PayInterestType, const QString& InterestType, const QString& InterCode,
                         const QDate& ValuationDate, const QDate& EndDate, const QDate& InterestStartDate, double Yield,
                         double CouponRate, double Term, double Interval, double FaceValue, double FullPrice,
                         double NetPrice);
double CalcModifiedDuration(const QString& PayInterestType, const QDate& ValuationDate, const QDate& EndDate, double Term,
                            double Interval, double Yield, double Duration);
// Half the back office's price change over one basis point either side of Yield (a fraction).
double CalcBasisPointValue(int Date, int FundId, const QString& InterCode, double Yield);
