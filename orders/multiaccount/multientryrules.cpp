/*
 * Free functions that judge a multi-account entry; they keep no state and work only on their
 * arguments. CheckSecurityFacts comes first, because it fills the record whose limits, price step
 * and class CheckEntrustPrice and StepPrice read later. The amount rules need only a value, a unit
 * and a mode. A broken rule comes back as text for the operator, and an open question goes through
 * the caller's Ask, so nothing here opens a window itself.
 */
#include "orders/multiaccount/multientrustinfo.h"

#include "framework/data/common/syspublic.h"
#include "orders/services/entrust/datasetutils.h"

#include <cmath>

namespace orders::multiaccount {

bool TradableAssetClass(const QString& AssetClass)
{
    return AssetClass == u"1" || AssetClass == u"2" || AssetClass == u"3" || AssetClass == u"7";
}

// The record is overwritten before the first test, so after Refused or Declined it already holds
// the new security's facts. Declined leaves Message empty, so a caller must look at the verdict
// and not at the text.
TSecurityVerdict CheckSecurityFacts(const TSecurityFacts& F, TMultiEntrustInfo& I, QString& Message,
                                    const std::function<bool(const QString&)>& Ask)
{
    Message.clear();
    I.MarketNo = F.MarketNo;
    I.ReportCode = F.ReportCode;
    I.StockName = F.StockName;
    I.InterCode = F.InterCode;
    I.AssetClass = F.AssetClass;
    I.CurrencyNo = F.CurrencyNo;
    I.StockType = F.StockType.left(1);
    I.BuyUnit = F.BuyUnit;
    I.SaleUnit = F.SaleUnit;
    I.UpLimitPrice = F.UpLimitPrice;
    I.DownLimitPrice = F.DownLimitPrice;
    I.UpLimitRatio = F.UpLimitRatio;
    I.DownLimitRatio = F.DownLimitRatio;
    I.PreClosePrice = F.PreClosePrice;
    I.PriceStep = F.PriceStep;
    // Cleared for every security, so that interest from a bond checked earlier can't stay in a
    // reused record.
    I.BondInterest = 0;
    I.BondInterestFlag = QStringLiteral("0");
    if (!TradableAssetClass(F.AssetClass)) {
        Message = QStringLiteral("仅支持股票、债券、基金及权证业务");
        return TSecurityVerdict::Refused;
    }
    if (F.MarketNo != u"1" && F.MarketNo != u"2") {
        Message = QStringLiteral("仅支持沪、深交易所业务");
        return TSecurityVerdict::Refused;
    }
    // A missing Ask counts as a no, so a suspended security is then declined.
    if (F.StopFlag == u"1" && !(Ask && Ask(QStringLiteral("该证券已停牌，要继续么？"))))
        return TSecurityVerdict::Declined;
    if (F.AssetClass == u"3") {
        if (!F.BondFound) {
            Message = QStringLiteral("债券属性未维护!");
            return TSecurityVerdict::Refused;
        }
        I.BondInterest = F.BondInterest;
        I.BondInterestFlag = F.BondInterestFlag == u"1" ? QStringLiteral("1") : QStringLiteral("0");
    }
    // A unit below 1 must not get through: AmountFault tests multiples only for a unit above 0,
    // and StepAmount would not move at all with a unit of 0.
    if (F.BuyUnit < 1 || F.SaleUnit < 1) {
        Message = QStringLiteral("该证券的买卖单位[") + QString::number(F.BuyUnit) + QLatin1Char('/') +
                  QString::number(F.SaleUnit) + QStringLiteral("]设置错误，设置值必须大于零!");
        return TSecurityVerdict::Refused;
    }
    return TSecurityVerdict::Accepted;
}

// An unknown mode returns false and leaves the three outputs as the caller had them.
bool AmountModeInput(const QString& Mode, QString& Caption, int& Decimals, QString& Unit)
{
    static const struct {
        const char16_t* Mode;
        const char16_t* Caption;
        int Decimals;
        const char16_t* Unit;
    } modes[] = {
        {u"1", u"委托总量", 0, u"股"}, {u"2", u"持仓比例", 2, u"%"}, {u"3", u"净值比例", 2, u"%"},
        {u"4", u"行情比例", 2, u"%"},  {u"5", u"成交比例", 2, u"%"},
    };
    for (const auto& m : modes)
        if (Mode == QStringView(m.Mode)) {
            Caption = QString::fromUtf16(m.Caption);
            Decimals = m.Decimals;
            Unit = QString::fromUtf16(m.Unit);
            return true;
        }
    return false;
}

QString AmountFault(const QString& Mode, double& Value, int TradeUnit, bool AutoUnit, bool& Adjusted)
{
    Adjusted = false;
    if (Mode != u"1") {
        // Modes 4 and 5 have no upper bound, so 150 passes there; every mode but 1, 4 and 5 must
        // lie above 0 and reach 100 at most.
        if (Mode == u"4" || Mode == u"5")
            return FloatGreater(Value, 0) ? QString() : QStringLiteral("输入比例必须大于0");
        return FloatGreater(Value, 0) && FloatLessEqual(Value, 100) ? QString()
                                                                    : QStringLiteral("输入比例必须在0----100之间");
    }
    if (!FloatGreater(Value, 0))
        return QStringLiteral("委托数量必须大于零");
    if (TradeUnit > 0) {
        const double whole = std::trunc(Value);
        const double rest = std::fmod(whole, double(TradeUnit));
        if (!FloatEqual(rest, 0)) {
            if (!AutoUnit)
                return QStringLiteral("委托数量必须为") + QString::number(TradeUnit) + QStringLiteral("的整数倍");
            // With a unit of 100, 350 leaves a rest of 50 and becomes 300. A typed 50 comes down
            // to 0, hence the second test against zero.
            Value -= rest;
            Adjusted = true;
            if (!FloatGreater(Value, 0))
                return QStringLiteral("委托数量必须大于零");
        }
    }
    return QString();
}

QString OverSaleQuestion(double Value, double TotalEnableSale)
{
    if (!FloatGreater(Value, TotalEnableSale))
        return QString();
    return QStringLiteral("委托数量超过可卖数量总和[") + FormatFloatMask(TotalEnableSale, u"#,##0") +
           QStringLiteral("],是否继续?");
}

bool PriceLimitsSkipped(const TMultiEntrustInfo& I)
{
    if (I.AssetClass == u"6")
        return true;
    // The empty test has to stand before at(0), which needs at least one character.
    return I.MarketNo == u"2" &&
           ((!I.StockType.isEmpty() && QStringLiteral("345S89T").contains(I.StockType.at(0))) || I.AssetClass == u"3");
}

namespace {

// A limit is in force only with both a price and a ratio; a ratio of 0 switches it off even when a
// price is present.
bool HasUpLimit(const TMultiEntrustInfo& I)
{
    return FloatGreater(I.UpLimitPrice, 0) && !FloatEqual(I.UpLimitRatio, 0);
}

bool HasDownLimit(const TMultiEntrustInfo& I)
{
    return FloatGreater(I.DownLimitPrice, 0) && !FloatEqual(I.DownLimitRatio, 0);
}

}  // namespace

bool CheckEntrustPrice(const TMultiEntrustInfo& I, double Price, const QString& Param20211,
                       const std::function<bool(const QString&)>& Ask, QString& Message)
{
    Message.clear();
    if (!FloatGreater(Price, 0)) {
        Message = QStringLiteral("委托价格必须大于零！");
        return false;
    }
    const bool refuse = Param20211.trimmed() == u"2";
    // Returns true when the price may pass. A refusal fills Message, while a question answered
    // with no returns false with Message empty, which tells TakeTypedPrice to show nothing more.
    const auto limit = [&](bool Breached, double Limit, const QString& Refusal, const QString& Question) {
        if (!Breached)
            return true;
        const QString shown = FormatWithSameDecimals(I.PriceStep, Limit);
        if (refuse) {
            Message = Refusal + shown + QLatin1Char(']');
            return false;
        }
        return Ask && Ask(Question + shown + QStringLiteral("],是否继续？"));
    };
    if (!PriceLimitsSkipped(I)) {
        if (!limit(HasUpLimit(I) && FloatGreater(Price, I.UpLimitPrice), I.UpLimitPrice,
                   QStringLiteral("委托价格不得超过涨停价格["), QStringLiteral("委托价格已经超过涨停价格[")))
            return false;
        if (!limit(HasDownLimit(I) && FloatLess(Price, I.DownLimitPrice), I.DownLimitPrice,
                   QStringLiteral("委托价格不得低于跌停价格["), QStringLiteral("委托价格已经低于跌停价格[")))
            return false;
    }
    if (FloatGreater(I.PriceStep, 0) && I.AssetClass != u"6") {
        // The price is measured in steps: with a step of 0.01, 10.05 gives 1005 and passes, 10.055
        // gives 1005.5 and is refused. FloatEqual absorbs the small error of the division.
        const long double steps = static_cast<long double>(Price) / I.PriceStep;
        if (!FloatEqual(steps, static_cast<long double>(RoundHalfAway(steps)))) {
            Message = QStringLiteral("委托价格必须是最小价差[%s]的整数倍")
                          .replace(QStringLiteral("%s"), FormatFloatMask(I.PriceStep, u"#,##0.000"));
            return false;
        }
    }
    return true;
}

double StepPrice(const TMultiEntrustInfo& I, double Price, bool Up)
{
    if (Up) {
        const double next = Price + I.PriceStep;
        // Stops at the limit: from 10.995 with a step of 0.01 and a limit of 11.00 the result is
        // 11.00, not 11.005.
        return HasUpLimit(I) && FloatGreater(next, I.UpLimitPrice) ? I.UpLimitPrice : next;
    }
    const double next = Price - I.PriceStep;
    // Stops at the lower limit, and at 0 when that limit is 0.
    return FloatLess(next, I.DownLimitPrice) ? I.DownLimitPrice : std::max(next, 0.0);
}

double StepAmount(double Value, int Unit, bool Up)
{
    const double next = Up ? Value + Unit : Value - Unit;
    return next < 0 ? 0 : next;
}

}  // namespace orders::multiaccount
