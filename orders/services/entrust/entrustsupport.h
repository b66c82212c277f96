#pragma once
// Small routines every equity desk uses while it fills and checks an order: whether a
// direction buys, units, caps and balances, status names, market hours, and the operator's
// and company's flags. Reference data comes from the cache, quotes through the quote binding.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class TAutoPushHQ;
class TAutoPushHQEx;

namespace orders {

class TIN_SINGLE_ENTRUST;

// ----- directions -----
// Repos ("5", "6") buy only by their buy flag; other directions also when the buy flag is "0"
// and the second flag is not "1".
bool IsBuyingDirection(const QString& Market, const QString& Direction);
// The same rule without the repo case.
bool IsBuySide(const QString& Market, const QString& Direction);
QString FindFirstSellDirection(const QString& Market, const QStringList& Directions);

// ----- prices -----
// Quote words are thousandths. Market "H" quotes in the plain record, every other market in
// the extended one. Where no quote gives a price, the security row's last price stands in.

// Which price GetQuotePrice reads; any other kind gives none.
enum TQuotePriceKind { qpkLast = 0, qpkBuy1 = 1, qpkSell1 = 2 };
// The price of the market's record (Quote for "H", QuoteEx otherwise; either may be null).
// Unit: the extended record's shares per lot; 1 for "H" and when there is no quote.
double GetQuotePrice(const QString& Market, const QString& InterCode, const TAutoPushHQEx* QuoteEx, const TAutoPushHQ* Quote,
                     int Kind, int& Unit);
// The price an order of that direction is proposed at, from the answer of the asynchronous
// quote request RequestId if it is already in: sell 1 for a buy, buy 1 for a sell, then the
// last price, then the security row's. RequestId is -999 afterwards, whatever happened.
double FetchEntrustDefaultPrice(int& RequestId, const QString& Market, const QString& Direction, const QString& InterCode,
                                int& Unit);
// The real-time last price (50 ms wait), else the history trend's; 0 without either. A
// failing real-time query counts as 0; a failing history query raises EHqException.
double FetchQuotePrice(const QString& Market, const QString& Code);
// The intraday trend's last, buy 1 and sell 1 prices (signed words for "H"): 0, or -1 and
// three zeros without a reply. Raises EHqException when the library cannot be reached.
int FetchTrendQuote(const QString& Market, const QString& Code, double& LastPrice, double& BuyPrice, double& SellPrice);

double DivideOrDefault(double Fallback, double Divisor, double Value);
double TruncToMultiple(double Unit, double Value);

// ----- amounts and balances -----
// Buys, and sells of other than the whole holding, round down to the buy unit; 0 for a
// security the cache lacks. A unit of 0 leaves the amount as it is.
double RoundToTradeUnit(const QString& InterCode, const QString& Direction, double Amount, double Holding);
// How many orders the amount needs under the type's cap; a cap or multiplier of 0, or a type
// the cache lacks, counts one order.
int GetSplitOrderCount(const QString& Market, const QString& StockType, const QString& Direction, double Amount);
double CalcEntrustBalance(const QString& InterCode, const QString& Market, const QString& Direction, double Price,
                          double Amount);
double CalcEntrustBalanceWithInterest(const QString& InterCode, const QString& Direction, double Amount, double Price);

// ----- statuses -----
QString GetEntrustStatusName(const QString& Status);
bool IsEntrustStatusOpen(const QString& Status);
// Whether a pushed status may replace the current one.
bool CanUpdateEntrustStatus(const QString& NewStatus, const QString& CurrentStatus);

// ----- accounts, operator and company -----
struct TFundChannelAndHolder {
    QString ChannelNo;
    QString BrokerNo;
    QString StockholderId;
    QString Seat;
};
// True only when the fund's broker channel and its shareholder account of the market are both
// known. ExtraKey is kept for callers; the cache keys the account by fund and market.
bool GetFundChannelAndHolder(int FundId, const QString& Market, const QString& ExtraKey, TFundChannelAndHolder& Out);
QString GetFirstStockholder(const QString& Market, int FundId);
QString GetFirstTradeSeat(const QString& StockholderId, const QString& Market, int FundId);
bool IsTraderOperator();
bool HasFreeEntrustRight();
QString GetCompanyFlag();
void GetDealConfigFlags(const QString& Business, const QString& Market, const QString& Class, QString& FlagA,
                        QString& FlagB);
QString MapAssetClassCode(const QString& Class);
// "c_serfee_type" of the last row of the named query "Query_GetSvrTechFeeType"; 0 when none.
int GetServiceFeeType(int CompanyNo);

// ----- market timing and the rest -----
bool IsMarketDayOver(const QString& Market, int FundId);

// One market's sessions (hhnnss: first open, close, second open, close, third open, close;
// 0 when absent) and its current time.
struct TMarketHours {
    std::array<int, 6> Sessions{};
    int Now = 0;
};
bool IsOutsideTradingHoursOf(const std::vector<TMarketHours>& Markets);
// Over those of the markets "1", "2" and "H" that the company trades and the cache holds.
bool IsOutsideTradingHours();

// ----- availability with a warning -----
// The entrust side's availability of one item; an error text is shown in a box "提示" when
// ShowWarning is set, and answers false.
bool CheckEnableBalanceAndWarn(const QString& Market, int FundId, int AssetId, const QString& Currency, double& T0Balance,
                               double& TNBalance, bool ShowWarning);
bool CheckEnableAmountAndWarn(int CombiId, const QString& InterCode, const QString& StockholderId, const QString& Seat,
                              const QString& Direction, double& T0Amount, double& TNAmount, bool ShowWarning);

// True (and restarted) when more than 300,000 ms passed since the last true; the first call
// is true.
class TRefreshTimer {
public:
    using Clock = std::function<std::int64_t()>;  // milliseconds, monotonic
    explicit TRefreshTimer(Clock clock = Clock());
    bool IsRefreshTimeDue();
    static constexpr std::int64_t IntervalMs = 300000;

private:
    Clock clock_;
    bool started_ = false;
    std::int64_t last_ = 0;
};
// The library's own timer.
bool IsRefreshTimeDue();

bool IsStockAllowed(const QString& InterCode, const QString& Kinds);
// The stock type of a security of the cache; empty when it is missing.
QString SecurityStockType(const QString& InterCode);
// The name of a stock type in a market; the code when the cache has none.
QString StockTypeName(const QString& Market, const QString& Type);
QString GetVoteTypeName(int Kind);
int ParseVoteTypeName(const QString& Text);
QString MakeUniqueKey();
bool ConfirmWithdrawAll();
// Every property of Source into Target except the station, counterparty and conditional-order
// fields (vc_mac, vc_ip_address, vc_rival_seat, vc_engaged_no, l_advent_no, l_advent_modify).
void AssignSingleEntrust(const TIN_SINGLE_ENTRUST& Source, TIN_SINGLE_ENTRUST& Target);

}  // namespace orders
