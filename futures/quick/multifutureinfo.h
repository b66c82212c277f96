#pragma once
// The entry record of multi-account futures trading: what the ticket fills from the contract,
// the direction, the strategies, the quote and the typed amount and price, and hands the
// grid with every operation; with the ticket's checks that need no form.
//
// The equity multi-account desk has records of the same names with other fields; these stay
// in the futures namespace.

#include <QString>

#include <array>
#include <functional>
#include <utility>

namespace futures {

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
    int l_modelfund_id = 0;
    double en_modelfund_value = 0;
};

// The split rule a trade strategy names.
struct RSPLITAMTSTRATEGY {
    bool HasSplit = false;
    int l_splamtstr_id = 0;
    int l_strategy_id = 0;
    QString c_splittype;
    QString c_fairsplit;
    double en_fairsplit = 0;
    QString c_gpsplit;
    double en_gpsplit = 0;
    QString c_zqsplit;
    double en_zqsplit = 0;
    QString c_jjsplit;
    double en_jjsplit = 0;
    QString c_qzsplit;
    double en_qzsplit = 0;
};

struct TMultiEntrustInfo {
    QString MarketNo;
    QString InitMark = QStringLiteral("-1");
    QString ReportCode;
    QString StockName;
    QString InterCode;
    QString StockClass;
    QString StockType;
    QString CurrencyNo;
    QString ExtraCode;
    QString EntrustDirection;
    bool IsBuy = false;
    bool ClosesLong = false;
    double InputPrice = 0;
    double EntrustPrice = 0;
    double InputValue = 0;
    int BuyUnit = 0;
    int SaleUnit = 0;
    int DirectionUnit = 0;
    double PriceStep = 0;
    double UpLimitPrice = 0;
    double DownLimitPrice = 0;
    QString AmountCheckSwitch = QStringLiteral("0");
    QString BalanceCheckSwitch = QStringLiteral("0");
    double AccruedInterest = 0;
    QString FullPriceFlag = QStringLiteral("0");
    QString ExtraText;
    double UpLimitCheck = 0;
    double DownLimitCheck = 0;
    double CacheRefPrice = 0;
    RTRADESTRATEGY TradeStrategy;
    RSPLITAMTSTRATEGY SplitStrategy;
    bool HasQuote = false;
    std::array<qint32, 24> QuoteBlock{};
    double OrderPrice = 0;
    double RefPrice = 0;
    double OpenPrice = 0, QuotePrice1 = 0, QuotePrice2 = 0, LastPrice = 0;
    double TradedVolume = 0;
    double TradedAmount = 0;
    // price, volume of levels 1 to 5
    std::array<std::pair<double, double>, 5> BidLevels{};
    std::array<std::pair<double, double>, 5> AskLevels{};
    double TotalAmount = 0;
    bool LimitPriceShown = false;
    bool BuyFeeFlag = false;
    double BuyFee = 0;
    bool SaleRemainderFlag = false;
};

struct RMultiSingleEntrustParam {
    int BuyPriceChoice = 0;
    int SalePriceChoice = 0;
    bool AutoAdjustAmount = true;
    bool SecondConfirm = true;
    bool ResultPrompt = true;
    int InputOrder = 0;
    bool BuyFeeFlag = false;
    double BuyFee = 0;
    bool SaleRemainderFlag = false;
};

// ---- checks without the form -------------------------------------------------------------

// Caption, decimals and unit of the amount input of an amount mode; false for an unknown
// mode. Decimals -1 and an empty unit leave the input's own.
bool AmountModeInput(const QString& Mode, QString& Caption, int& Decimals, QString& Unit);
// The amount of mode "1" (off the unit it is lowered with AutoAdjust, Adjusted then) or the
// ratio of the other modes; empty when the value passes.
QString AmountFault(const QString& Mode, double& Value, int Unit, bool AutoAdjust, bool& Adjusted);
// The question of a sale above what the ticked accounts can close; empty when it is not.
QString OverSaleQuestion(double Value, double TotalClosable);
// The limit and step checks of a typed price; class "6" skips both. Param20211 "2" refuses
// a price over a limit, anything else asks through Ask. False with Message (empty when a
// question was declined).
bool CheckEntrustPrice(const TMultiEntrustInfo& Info, double Price, const QString& Param20211,
                       const std::function<bool(const QString&)>& Ask, QString& Message);
// The price and amount keys: one step (or unit) up or down, kept within the limits above 0.
double StepPrice(const TMultiEntrustInfo& Info, double Price, bool Up);
double StepAmount(double Value, int Unit, bool Up);
// The quote record's figures into the entry record (prices in thousandths; a division that
// gives no number gives 0); the amount unit comes back from word 17.
void TakeQuoteBlock(TMultiEntrustInfo& Info, const std::array<qint32, 24>& Block, int& AmountUnit);

}  // namespace futures
