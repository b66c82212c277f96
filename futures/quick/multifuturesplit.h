#pragma once
// "计算" of multi-account futures trading without the grid: the strategy's price and total,
// the accounts in the order they are served, each one's share capped by what it can open or
// close, and the prices a share is spread over.

#include "futures/quick/multifutureinfo.h"

#include <QString>

#include <vector>

namespace futures {

// One planned line: one per ticked account, copied once per price it is spread over.
struct TEntrustData {
    int FundId = 0, AssetId = 0, CombiId = 0;
    double Amount = 0;
    double Price = 0;
    QString PriceTypeName, PriceTypeKey;
    double AssetValue = 0, CurrentAmount = 0, ClosableAmount = 0, UsableMargin = 0, OpenableAmount = 0, SelfRatio = 0;
    QString HolderId, SeatId, BrokerNo, BrokerChannel;
    double Weight = 0;
    double SortKey = 0;
    double WorkAmount = 0;
};

// A weighted price kind of price mode "2" (a row of cdsHanQinPrice).
struct THanQinPrice {
    QString c_hangqin_type;
    double en_price_weight = 0;
    double en_real_price = 0;
};

struct TQuoteLevel {
    double Price = 0;
    double Weight = 0;
};

// The buy unit for a buy, else the sell unit.
int GetEntryTradeUnit(const TMultiEntrustInfo& Info);
// The price plus the accrued interest of a bond at full price.
double BalancePrice(const TMultiEntrustInfo& Info, double Price);
// Kinds 1-5 bids, 6-10 asks, 11 up limit, 12 down limit, 13 reference, 14 the day's average,
// 15 open, 16 the cache's reference; any other 0.
double PriceOfKind(const TMultiEntrustInfo& Info, int Kind);

// StrategyPrice and TotalAmount of the record; Positions and AssetValues are the sums over the
// ticked accounts. Prices gets the weighted kinds of price mode "2".
void CalcStrategyPriceAndTotal(TMultiEntrustInfo& Info, double Positions, double AssetValues,
                               std::vector<THanQinPrice>& Prices);
// The weight of an account by the distribution code.
double DistributionWeight(const QString& Distribution, const TEntrustData& E);
// Ascending by SortKey, ties by asset id: the account with most room is served last.
void SortBySortKey(std::vector<TEntrustData>& List);
// 1 when A's price is greater, -1 when it is less, else 0 (both tolerant).
int CompareLevelPrice(const TQuoteLevel& A, const TQuoteLevel& B);
// The levels of amount mode "4": sells negated, ascending.
std::vector<TQuoteLevel> BuildQuoteLevelList(const TMultiEntrustInfo& Info);
// Shares Total over the list in trade units Unit, caps them and prices them.
void SplitAmounts(std::vector<TEntrustData>& List, const TMultiEntrustInfo& Info, double Total, int Unit,
                  const std::vector<THanQinPrice>& Prices);

}  // namespace futures
