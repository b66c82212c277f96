#pragma once
// The order head of multi-account trading: the record the entry form keeps and hands the
// detail grid, the chosen strategies' rows, the operator's settings, and the checks of the
// head that need no form (security facts, amount, price and their keys).
//
// The trading desk's ticket has records of the same names with other fields; these stay in
// their own namespace.

#include "orders/services/entrust/splitamount.h"

#include <QString>

#include <array>
#include <functional>
#include <utility>

namespace orders::multiaccount {

// One row of TTRADESTRATEGY.
struct RTRADESTRATEGY {
    int l_strategy_id = 0;
    int l_tradestr_id = 0;
    QString vc_amount_distru;
    QString vc_price_mode;
    QString vc_price_shenzhen;
    QString vc_price_hangqin;
    QString vc_amount_mode;
    QString vc_amount_hangqin;
    QString vc_price_shanghai;
};

// The split strategy a trade strategy names, shared with the order services.
using orders::RSPLITAMTSTRATEGY;

// A quote record as the quote source delivered it (bytes of the stock record).
struct TQuoteRecord {
    std::array<unsigned char, 112> Bytes{};
    bool Present = false;
};

struct TMultiEntrustInfo {
    QString MarketNo;
    QString ReportCode;
    QString StockName;
    QString InterCode;
    QString AssetClass;
    QString StockType;
    QString CurrencyNo;
    QString EntrustDirection;
    bool IsBuy = false;
    double InputPrice = 0;
    double EntrustPrice = 0;
    double InputAmount = 0;
    int BuyUnit = 0;
    int SaleUnit = 0;
    int TradeUnit = 0;
    double PriceStep = 0;
    double UpLimitPrice = 0;
    double DownLimitPrice = 0;
    QString CheckEnableAmount = QStringLiteral("0");
    QString CheckEnableBalance = QStringLiteral("0");
    double BondInterest = 0;
    QString BondInterestFlag = QStringLiteral("0");
    double UpLimitRatio = 0;
    double DownLimitRatio = 0;
    double PreClosePrice = 0;
    RTRADESTRATEGY TradeStrategy;
    RSPLITAMTSTRATEGY SplitStrategy;
    bool QuoteReceived = false;
    TQuoteRecord RawQuote;
    TQuoteRecord SecondQuote;
    double CalcPrice = 0;
    double QuotePrice = 0;
    double OpenPrice = 0, HighPrice = 0, LowPrice = 0, LastPrice = 0;
    double TotalVolume = 0;
    double Turnover = 0;
    // Buy levels 1 to 5, then sell levels 1 to 5: price, volume.
    std::array<std::pair<double, double>, 10> BookLevels{};
    double CalcTotal = 0;
    bool LimitPriceShown = false;
    bool BuyFeeOn = false;
    double BuyFee = 0;
    bool SellOddLot = false;
};

struct RMultiSingleEntrustParam {
    bool AutoUnitAmount = false;
    bool SecondConfirm = false;
    bool ResultConfirm = false;
    int InputSequence = 0;
    bool BuyFeeOn = false;
    double BuyFee = 0;
    bool SellOddLot = false;
};

// ---- checks without the form -------------------------------------------------------------

// What the reference cache says of a security, as the security check reads it.
struct TSecurityFacts {
    QString MarketNo, ReportCode, StockName, InterCode, AssetClass, StockType, CurrencyNo, StopFlag;
    int BuyUnit = 0, SaleUnit = 0;
    double UpLimitPrice = 0, DownLimitPrice = 0, UpLimitRatio = 0, DownLimitRatio = 0, PreClosePrice = 0;
    double PriceStep = 0;
    bool BondFound = false;
    QString BondInterestFlag;
    double BondInterest = 0;
};

enum class TSecurityVerdict {
    Accepted,
    Refused,   // Message says why
    Declined,  // the suspension question answered "no": the head is reset
};

// Stocks, bonds, funds and warrants. The reference data codes stocks (funds and warrants
// among them) "1" and repos "4", so "4" is not taken for funds here.
bool TradableAssetClass(const QString& AssetClass);
// Copies the facts into Info and runs the checks in their order (classes, markets, the
// suspension question through Ask, the bond property, the units).
TSecurityVerdict CheckSecurityFacts(const TSecurityFacts& Facts, TMultiEntrustInfo& Info, QString& Message,
                                    const std::function<bool(const QString&)>& Ask);

// Caption, decimals and unit of the amount input of an amount mode; false for an unknown mode.
bool AmountModeInput(const QString& Mode, QString& Caption, int& Decimals, QString& Unit);

// The amount (mode "1") or ratio rules; a mode-1 amount off the unit is lowered when
// AutoUnit is set (Adjusted then). Empty when the value passes.
QString AmountFault(const QString& Mode, double& Value, int TradeUnit, bool AutoUnit, bool& Adjusted);
// The question of a sale above what the ticked accounts can sell; empty when it is not.
QString OverSaleQuestion(double Value, double TotalEnableSale);

// Whether the price limits are not checked for the security.
bool PriceLimitsSkipped(const TMultiEntrustInfo& Info);
// The limit and step checks of a typed price. Param20211 "2" refuses a price over a limit,
// anything else asks through Ask. False with Message (empty when a question was declined).
bool CheckEntrustPrice(const TMultiEntrustInfo& Info, double Price, const QString& Param20211,
                       const std::function<bool(const QString&)>& Ask, QString& Message);
// The price and amount keys: one step (or unit) up or down, kept within the limits.
double StepPrice(const TMultiEntrustInfo& Info, double Price, bool Up);
double StepAmount(double Value, int Unit, bool Up);

}  // namespace orders::multiaccount
