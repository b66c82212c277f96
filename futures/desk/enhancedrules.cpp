/*
 * Works out, without touching a control, what the enhanced ticket shows for an order kind and
 * which price, time window and lot count it proposes. Kinds are one-character codes compared as
 * text. The two price functions share one scheme: the direction letter picks a preset quote name
 * and a tick offset from the desk parameters, the name picks a slot of the price cache, and the
 * offset is added for a buy and subtracted for a sell. DefaultEntryPrice hands over to
 * SubstituteEntryPrice when market "3" is to be entered at the market price. Nothing is kept
 * between calls.
 */
#include "futures/desk/enhancedrules.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "futures/desk/futureticketform.h"

#include <QTime>

namespace futures {

namespace {

// The index of a quote price in the price cache, -1 for none.
int QuoteIndex(const QString& Kind)
{
    if (Kind == QStringLiteral("最新价"))
        return 5;
    if (Kind == QStringLiteral("买一价"))
        return 4;
    if (Kind == QStringLiteral("卖一价"))
        return 3;
    // Also the answer for an empty preset and for "市价", so callers must test it before turning it
    // into a cache index.
    return -1;
}

bool IsBuyLetter(const QString& Direction)
{
    // "V" opens and "Y" closes by buying; "X" and "W" are the selling pair and take the other
    // sign.
    return Direction == QLatin1String("V") || Direction == QLatin1String("Y");
}

}  // namespace

bool IsPlusKind(const QString& Kind)
{
    // The length test matters because text compares character by character: "45" would otherwise
    // lie between "4" and "8".
    return Kind.size() == 1 && Kind >= QLatin1String("4") && Kind <= QLatin1String("8");
}

bool IsConditionKind(const QString& Kind)
{
    return Kind == QLatin1String("2") || Kind == QLatin1String("3") || Kind == QLatin1String("9");
}

TEnhancedLayout EnhancedKindLayout(const QString& Kind)
{
    // Once k is known to be a single digit from "2" to "9", the text ranges below work like number
    // ranges.
    const QString k = Kind.size() == 1 && Kind >= QLatin1String("2") && Kind <= QLatin1String("9") ? Kind
                                                                                                   : QStringLiteral("2");
    TEnhancedLayout l;
    l.PriceCaption = k == QLatin1String("3") ? QStringLiteral("触发价格") : QStringLiteral("委托价格");
    l.LastPrice = k != QLatin1String("3");
    l.TriggerTime = k == QLatin1String("2");
    l.ZYTrigger = IsPlusKind(k);
    if (l.ZYTrigger)
        l.ZYTriggerCaption = k <= QLatin1String("6") ? QStringLiteral("触发价格") : QStringLiteral("止盈触发");
    l.ZSTrigger = k == QLatin1String("7") || k == QLatin1String("8");
    l.Float = k == QLatin1String("6") || k == QLatin1String("8");
    l.Other = k >= QLatin1String("3") && k <= QLatin1String("8");
    if (l.Other)
        l.ConditionCaption = k <= QLatin1String("6") ? QStringLiteral("触发条件") : QStringLiteral("止盈条件");
    l.ZYPrice = IsPlusKind(k);
    if (l.ZYPrice)
        l.ZYPriceCaption = k == QLatin1String("5") || k == QLatin1String("6") ? QStringLiteral("止损价格")
                                                                              : QStringLiteral("止盈价格");
    l.ZSCondition = l.ZSTrigger;
    l.ZSPrice = l.ZSTrigger;
    l.TriggerPrice = k == QLatin1String("3");
    l.Window = k == QLatin1String("3");
    l.OpenClose = IsConditionKind(k);
    return l;
}

QString EnhancedCloseTypeChoices(const QString& Kind, const QString& Market)
{
    if (IsPlusKind(Kind))
        return QStringLiteral("K");
    return Market == QLatin1String("3") ? QStringLiteral("K,P,J") : QStringLiteral("K,P");
}

TEntryPrice SubstituteEntryPrice(const TFutureEntryParams& Params, const QString& Direction, const QString& Market,
                                 const QString& MarketOrderFlag, const TFuturePriceCache& Cache, double Tick)
{
    TEntryPrice r;
    // A contract flagged other than "0" outside market "3" needs no substitute, so the price stays
    // 0 and the type empty.
    if (MarketOrderFlag != QLatin1String("0") && Market != QLatin1String("3"))
        return r;
    r.PriceType = QStringLiteral("2");
    QString base;
    int ticks = 0;
    if (Direction == QLatin1String("V"))
        base = Params.sBuyKCBase, ticks = Params.iBuyKCBase;
    else if (Direction == QLatin1String("X"))
        base = Params.sSaleKCBase, ticks = Params.iSaleKCBase;
    else if (Direction == QLatin1String("Y"))
        base = Params.sBuyPCBase, ticks = Params.iBuyPCBase;
    else if (Direction == QLatin1String("W"))
        base = Params.sSalePCBase, ticks = Params.iSalePCBase;
    else
        return r;
    const int sign = IsBuyLetter(Direction) ? 1 : -1;
    const int at = QuoteIndex(base);
    // Without a preset the opposite best price, which fills at once.
    const double quote = at >= 0 ? Cache[size_t(at)] : Cache[IsBuyLetter(Direction) ? 3 : 4];
    // A quote of 0 counts as missing, and slot 8 stands in without any offset if it is positive.
    // Otherwise, with an ask of 3500, a tick of 0.2 and the preset "卖一价" with 2 ticks, a buy gets
    // 3500.4 and a sell 3499.6.
    if (quote == 0)
        r.Price = Cache[8] > 0 ? Cache[8] : 0;
    else
        r.Price = at >= 0 ? quote + sign * ticks * Tick : quote;
    return r;
}

TEntryPrice DefaultEntryPrice(const TFutureEntryParams& Params, const QString& Direction, const QString& Market,
                              const QString& MarketOrderFlag, bool MarketChosen, const TFuturePriceCache& Cache, double Tick)
{
    const auto atMarket = [&] {
        if (Market == QLatin1String("3"))
            return SubstituteEntryPrice(Params, Direction, Market, MarketOrderFlag, Cache, Tick);
        return TEntryPrice{0, QStringLiteral("1")};
    };
    if (MarketChosen)
        return atMarket();
    QString base;
    int ticks = 0;
    if (Direction == QLatin1String("V"))
        base = Params.sBuyKCEntr, ticks = Params.iBuyKCEntr;
    else if (Direction == QLatin1String("X"))
        base = Params.sSaleKCEntr, ticks = Params.iSaleKCEntr;
    else if (Direction == QLatin1String("Y"))
        base = Params.sBuyPCEntr, ticks = Params.iBuyPCEntr;
    else if (Direction == QLatin1String("W"))
        base = Params.sSalePCEntr, ticks = Params.iSalePCEntr;
    else
        return {};
    if (base == QStringLiteral("市价"))
        return atMarket();
    TEntryPrice r;
    r.PriceType = QStringLiteral("2");
    const int at = QuoteIndex(base);
    // An unknown preset falls back to the last price in slot 5 and takes no offset, unlike the
    // substitute, which falls back to the opposite side.
    const double quote = Cache[size_t(at >= 0 ? at : 5)];
    if (quote == 0)
        r.Price = Cache[8] > 0 ? Cache[8] : 0;
    else
        r.Price = at >= 0 ? quote + (IsBuyLetter(Direction) ? 1 : -1) * ticks * Tick : quote;
    return r;
}

void MarketOpenClose(const QString& Market, int& Open, int& Close)
{
    Open = Close = 0;
    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    const RMarketinfo* m = markets->GetMarket(Market);
    if (!m)
        return;
    Open = m->OpenTime();
    Close = m->CloseTime();
}

QString TimeWindowRefusal(const QString& What, int Time, int Open, int Close)
{
    if (Time >= Open && Time <= Close)
        return {};
    const auto text = [](int t) { return TimeFromInt(t).toString(QStringLiteral("hh:mm:ss")); };
    return What + QStringLiteral("应该介于开市时间[") + text(Open) + QStringLiteral("]和闭市时间[") + text(Close) +
           QStringLiteral("]之间。");
}

qint64 AmountShare(double Amount, int Share)
{
    // For 7 lots a half is 3.5 and becomes 4, a third is 2.33 and becomes 2. Any other share gives
    // the whole amount with its fraction cut off.
    if (Share == 2 || Share == 3)
        return RoundHalfAway(Amount / Share);
    return qint64(Amount);
}

}  // namespace futures
