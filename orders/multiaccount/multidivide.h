#pragma once
// "计算" without the grid: the calculation price and total of the order head, the accounts in
// the order they are served, the shares of the total capped by what each account can take,
// and the prices each share is spread over.

#include "orders/multiaccount/multientrustinfo.h"

#include <QString>

#include <vector>

namespace orders::multiaccount {

// One calculated entrust: made per ticked account, copied when the account trades at several
// prices.
struct TEntrustData {
    int l_fund_id = 0;
    int l_asset_id = 0;
    int l_combi_id = 0;
    double en_amount = 0;
    double en_price = 0;
    QString vc_price_type;
    QString vc_price_type_key;
    double en_asset_value = 0;
    double l_current_amount = 0;
    double en_enable_sale = 0;
    double en_enable_balance = 0;
    double en_enable_buy = 0;
    double en_self_ratio = 0;
    QString vc_holder_id, vc_seat_id, vc_broker_no, vc_broker_channel;
    double en_weight = 0;
    double en_limit = 0;
    double en_work_amount = 0;
};

// A weighted price type of the trade strategy ("cdsHanQinPrice").
struct THanQinPrice {
    QString c_hangqin_type;
    double en_price_weight = 0;
    double en_real_price = 0;
};

struct TQuoteLevel {
    double Price = 0;
    double Weight = 0;
};

int GetTradeUnit(const TMultiEntrustInfo& C);
double AccruedInterest(const TMultiEntrustInfo& C);
double FullPrice(const TMultiEntrustInfo& C, double Price);
// The price of a weighted price type: 1-5 bids, 6-10 asks, 11 up limit, 12 down limit, 13 the
// quote price, 14 the day's average, 15 open, 16 previous close, else 0.
double PriceOfCode(const TMultiEntrustInfo& C, int Code);
// The rows of vc_price_hangqin ("code|weight,...") with their prices.
std::vector<THanQinPrice> WeightedPrices(const TMultiEntrustInfo& C);
// The quote levels vc_amount_hangqin selects for the direction: buys over the asks from the
// lowest, sales over the bids from the highest; weights by volume when there are several.
std::vector<TQuoteLevel> BuildQuoteLevels(const TMultiEntrustInfo& C);
// The volume of those levels.
double SelectedVolume(const TMultiEntrustInfo& C);

// Sets C.CalcPrice and C.CalcTotal; Positions and AssetValues are the sums over the ticked
// accounts. Prices gets the weighted price rows of price mode "2".
void CalcPriceAndTotal(TMultiEntrustInfo& C, double Positions, double AssetValues, std::vector<THanQinPrice>& Prices);
// Buyable amount of a cash balance at the calculation price.
double EnableBuyOf(const TMultiEntrustInfo& C, double Balance);

// The serving order: the limit ascending, then the unit; equal pairs keep their order (as each
// joining before the first greater one would leave them).
void SortByLimit(std::vector<TEntrustData>& List);
// The weight of an account by the distribution code.
double DistributionWeight(const QString& Distribution, const TEntrustData& E);

// Shares the total over the list, caps and prices them. MarketTypeName and MarketTypeKey are
// the names of price mode "3" (empty outside the two exchanges).
void DivideAmounts(std::vector<TEntrustData>& List, const TMultiEntrustInfo& C, int Unit, double Total,
                   std::vector<THanQinPrice> Prices, const QString& MarketTypeName = QString(),
                   const QString& MarketTypeKey = QString());

}  // namespace orders::multiaccount
