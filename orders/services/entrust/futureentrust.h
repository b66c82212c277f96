#pragma once
// The working order of a futures entry form: what the form's inputs chose and what the
// contract, quote and availability look-ups found for it. A plain object the form owns.

#include "orders/services/entrust/entrustforminput.h"

#include <QString>

namespace orders {

class TFutureEntrust : public TEntrustBase {
public:
    int FundId = 0;
    int AssetId = 0;
    int CombiId = 0;
    int FutureKindId = 0;
    QString InvestType;
    QString InterCode;
    QString MarketNo;
    QString ReportCode;
    QString StockName;
    QString StockType;
    QString CurrencyNo;
    QString TickClass;
    QString EntrustDirection;
    QString DirectionName;
    QString DirectionDetailCode;
    QString PriceType;
    QString ChannelNo;
    QString BrokerNo;
    QString StockholderId;
    QString ReportSeat;
    QString ContractStatus;
    QString FutureKind;
    // "0": the contract takes no market orders
    QString MarketOrderFlag;
    int AmountUnit = 0;
    int BuyUnit = 0;
    int SellUnit = 0;
    int Multiplier = 0;
    // yyyymmdd
    int LastTradeDate = 0;
    int InfoDate = 0;
    int BeginDate = 0;
    int DeliverDate = 0;
    double PriceTick = 0;
    // 0: none
    double UpLimitPrice = 0;
    double DownLimitPrice = 0;
    double DepositRatio = 0;
    // closable, today and yesterday
    double LongAmount = 0;
    double ShortAmount = 0;
    double YesLongAmount = 0;
    double YesShortAmount = 0;
    double UsableDeposit = 0;
    // lots the usable margin opens at the price asked
    double EnableAmount = 0;
    double MarketBuyMaxAmount = 0;
    double MarketSellMaxAmount = 0;
    double LimitBuyMaxAmount = 0;
    double LimitSellMaxAmount = 0;
    double ContractValue = 0;
    double Deposit = 0;
    double LastPrice = 0;
    double BuyPrice1 = 0;
    double SalePrice1 = 0;
    double PrePrice = 0;  // the previous settlement (reference) price
    // today's opens and closes per side, the holdings and the margin balance
    double TodayLongOpen = 0;
    double TodayLongClose = 0;
    double TodayShortOpen = 0;
    double TodayShortClose = 0;
    double LongHolding = 0;
    double ShortHolding = 0;
    double DepositBalance = 0;
};

}  // namespace orders
