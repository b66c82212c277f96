#include "orders/spread/pairtrade.h"

#include "orders/services/instr/instrsupport.h"

#include <algorithm>
#include <cmath>

namespace orders {

namespace {

QString Setting(const QString& Key)
{
    QString v;
    ReadOperatorConfigValue(QStringLiteral("FutureSpreading_Param"), Key, QString(), v);
    return v.trimmed();
}

}  // namespace

void TPairPriceSettings::Load()
{
    if (const QString v = Setting(QStringLiteral("sBuyKCPCEntr")); !v.isEmpty())
        BuyBase = v;
    BuyTicks = Setting(QStringLiteral("iBuyKCPCEntr")).toInt();
    if (const QString v = Setting(QStringLiteral("sSaleKCPCEntr")); !v.isEmpty())
        SaleBase = v;
    SaleTicks = Setting(QStringLiteral("iSaleKCPCEntr")).toInt();
    if (const QString v = Setting(QStringLiteral("sSQSMarketPrice")); !v.isEmpty())
        SecondMarketPrice = v;
}

void GetPairDirections(bool FirstBuys, const QString& CloseType, QString& First, QString& Second)
{
    const bool closing = CloseType == QLatin1String("P") || CloseType == QLatin1String("J");
    const QString buy = closing ? QStringLiteral("Y") : QStringLiteral("V");
    const QString sell = closing ? QStringLiteral("W") : QStringLiteral("X");
    First = FirstBuys ? buy : sell;
    Second = FirstBuys ? sell : buy;
}

bool IsPairBuyDirection(const QString& Direction)
{
    return Direction == QLatin1String("V") || Direction == QLatin1String("Y");
}

double PairDefaultPrice(const QString& Direction, const QString& Base, int Ticks, double Tick, const TPairQuote& Quote,
                        bool& Market)
{
    Market = false;
    double base = 0;
    if (Base == QStringLiteral("最新价"))
        base = Quote.Last;
    else if (Base == QStringLiteral("买一价"))
        base = Quote.Bid1;
    else if (Base == QStringLiteral("卖一价"))
        base = Quote.Ask1;
    else if (Base == QStringLiteral("市价")) {
        Market = true;
        return Quote.Last;
    } else
        return Quote.Last;
    const double step = Ticks * Tick;
    if (Direction == QLatin1String("V"))
        return base + step;
    if (Direction == QLatin1String("Y"))
        return Base == QStringLiteral("最新价") ? base : base + step;
    if (Direction == QLatin1String("X"))
        return base < step ? base : base - step;
    return base - step;
}

double PairMargin(const TPairLegFigures& First, const TPairLegFigures& Second)
{
    double sum = 0;
    for (const TPairLegFigures* l : {&First, &Second})
        sum += l->Amount * l->DepositRatio * l->Multiplier * l->PriceUsed();
    return sum;
}

int PairUsableCopies(const QString& FirstDirection, double UsableMargin, const TPairLegFigures& First,
                     const TPairLegFigures& Second)
{
    if (FirstDirection == QLatin1String("V") || FirstDirection == QLatin1String("X")) {
        double perCopy = 0;
        for (const TPairLegFigures* l : {&First, &Second})
            perCopy += l->PriceUsed() * l->Multiplier * l->DepositRatio * l->Ratio;
        return perCopy > 0 ? int(std::floor(UsableMargin / perCopy)) : 0;
    }
    // Buying back the first leg closes its short side and sells the second's long side.
    const bool firstBuys = FirstDirection == QLatin1String("Y");
    const double a = firstBuys ? First.ShortClosable : First.LongClosable;
    const double b = firstBuys ? Second.LongClosable : Second.ShortClosable;
    if (First.Ratio <= 0 || Second.Ratio <= 0)
        return 0;
    return std::min(int(std::floor(a / First.Ratio)), int(std::floor(b / Second.Ratio)));
}

}  // namespace orders
