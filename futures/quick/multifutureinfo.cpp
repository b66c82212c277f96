/*
 * Adapts the futures entry record to the equity multi-account checks and reads a quote into it.
 * Price checks and price steps go through EquityView, while amount mode "1", the oversell question
 * and amount steps pass their values straight on; ratios are judged here. TakeQuoteBlock fills the
 * quote fields that the strategy pricing reads afterwards.
 */
#include "futures/quick/multifutureinfo.h"

#include "framework/data/common/syspublic.h"
#include "orders/multiaccount/multientrustinfo.h"
#include "orders/services/entrust/entrustsupport.h"

namespace futures {

namespace {

// The equity rules read these fields; on a futures market only class "6" skips the limits.
orders::multiaccount::TMultiEntrustInfo EquityView(const TMultiEntrustInfo& I)
{
    // Only the fields copied below cross over; a rule that reads another one sees the equity
    // record's default.
    orders::multiaccount::TMultiEntrustInfo e;
    e.MarketNo = I.MarketNo;
    e.AssetClass = I.StockClass;
    e.StockType = I.StockType;
    e.PriceStep = I.PriceStep;
    e.UpLimitPrice = I.UpLimitPrice;
    e.DownLimitPrice = I.DownLimitPrice;
    e.UpLimitRatio = I.UpLimitCheck;
    e.DownLimitRatio = I.DownLimitCheck;
    return e;
}

}  // namespace

bool AmountModeInput(const QString& Mode, QString& Caption, int& Decimals, QString& Unit)
{
    static const struct {
        const char16_t* Mode;
        const char16_t* Caption;
        int Decimals;
        const char16_t* Unit;
    } modes[] = {
        {u"1", u"委托总量", -1, u""}, {u"2", u"持仓比例", 2, u"%"}, {u"3", u"净值比例", 2, u"%"},
        {u"4", u"行情比例", 2, u"%"}, {u"5", u"成交比例", 2, u"%"}, {u"6", u"委托数量", -1, u""},
    };
    for (const auto& m : modes)
        if (Mode == QStringView(m.Mode)) {
            // The outputs are written only on a match, so after false the caller still holds its
            // old values.
            Caption = QString::fromUtf16(m.Caption);
            Decimals = m.Decimals;
            Unit = QString::fromUtf16(m.Unit);
            return true;
        }
    return false;
}

QString AmountFault(const QString& Mode, double& Value, int Unit, bool AutoAdjust, bool& Adjusted)
{
    Adjusted = false;
    if (Mode == u"1")
        return orders::multiaccount::AmountFault(Mode, Value, Unit, AutoAdjust, Adjusted);
    // Ratios are in percent: 0 is refused, 100 passes, and Value is left as typed.
    return FloatGreater(Value, 0) && FloatLessEqual(Value, 100) ? QString() : QStringLiteral("输入比例必须在0----100之间");
}

QString OverSaleQuestion(double Value, double TotalClosable)
{
    return orders::multiaccount::OverSaleQuestion(Value, TotalClosable);
}

bool CheckEntrustPrice(const TMultiEntrustInfo& Info, double Price, const QString& Param20211,
                       const std::function<bool(const QString&)>& Ask, QString& Message)
{
    return orders::multiaccount::CheckEntrustPrice(EquityView(Info), Price, Param20211, Ask, Message);
}

double StepPrice(const TMultiEntrustInfo& Info, double Price, bool Up)
{
    return orders::multiaccount::StepPrice(EquityView(Info), Price, Up);
}

double StepAmount(double Value, int Unit, bool Up)
{
    return orders::multiaccount::StepAmount(Value, Unit, Up);
}

void TakeQuoteBlock(TMultiEntrustInfo& I, const std::array<qint32, 24>& Block, int& AmountUnit)
{
    I.HasQuote = true;
    I.QuoteBlock = Block;
    // DivideOrDefault takes the fallback, the divisor and then the dividend, so a word of 4012200
    // becomes 4012.2.
    const auto price = [&Block](int Word) { return orders::DivideOrDefault(0, 1000, double(Block[size_t(Word)])); };
    I.OpenPrice = price(0);
    I.QuotePrice1 = price(1);
    I.QuotePrice2 = price(2);
    I.LastPrice = price(3);
    // The last price replaces any earlier reference price.
    I.RefPrice = I.LastPrice;
    I.TradedVolume = Block[4];
    // The block carries level 1 only; levels 2 to 5 keep what they held. Volumes are not scaled.
    I.BidLevels[0] = {price(6), double(Block[7])};
    I.AskLevels[0] = {price(8), double(Block[9])};
    AmountUnit = Block[17];
}

}  // namespace futures
