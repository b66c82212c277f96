/*
 * Works out prices and close checks from the arguments alone, keeping no state between calls.
 * QuoteOf turns the price cache into the quote that both price functions read; each settles the
 * side from the letter, then moves the chosen quote by the ticks. EntryDefaultPrice can leave the
 * price to SubstitutePrice by setting Substitute and returning 0. CloseKindOf and SendShortfalls
 * compare an amount with the order's position or deposit and hand back message texts, leaving the
 * decision to the caller.
 */
#include "futures/quick/minientrustrules.h"

namespace futures::miniticket {

namespace {

double OrRef(double Price, const TMiniQuote& Q)
{
    return Price == 0 ? Q.Ref : Price;
}

// A side's quote with its ticks; a zero quote takes the reference price without them.
double Offset(double Price, double Ticks, bool Up, const TMiniQuote& Q)
{
    if (Price == 0)
        return Q.Ref;
    // Ticks is already a price distance here, not a count: 2 ticks of 0.5 arrive as 1.0, so 3500
    // becomes 3501 for a buy and 3499 for a sell.
    return Up ? Price + Ticks : Price - Ticks;
}

}  // namespace

TMiniQuote QuoteOf(const TFuturePriceCache& Cache)
{
    // Filled by position, so the indexes must follow the field order Last, Bid1, Ask1, Ref.
    return {Cache[5], Cache[4], Cache[3], Cache[8]};
}

bool BuyingLetter(const QString& Letter)
{
    return Letter == QLatin1String("V") || Letter == QLatin1String("Y");
}

bool SellingLetter(const QString& Letter)
{
    return Letter == QLatin1String("X") || Letter == QLatin1String("W");
}

double EntryDefaultPrice(const QString& Base, int Ticks, const QString& Letter, double Tick, const TMiniQuote& Quote,
                         bool AllowMarket, const QString& Market, QString& PriceType, bool& Substitute)
{
    Substitute = false;
    const bool buy = BuyingLetter(Letter);
    if (!buy && !SellingLetter(Letter))
        return 0;
    const double n = Ticks * Tick;
    if (Base == QStringLiteral("最新价")) {
        PriceType = QStringLiteral("2");
        // A buy to close takes the last price as it is.
        if (Letter == QLatin1String("Y"))
            return OrRef(Quote.Last, Quote);
        return Offset(Quote.Last, n, buy, Quote);
    }
    if (Base == QStringLiteral("买一价") || Base == QStringLiteral("卖一价")) {
        PriceType = QStringLiteral("2");
        // Base picks the quote while the letter picks the direction: a buy on a bid of 3499 with 2
        // ticks of 1 gives 3501.
        return Offset(Base == QStringLiteral("买一价") ? Quote.Bid1 : Quote.Ask1, n, buy, Quote);
    }
    if (Base == QStringLiteral("市价") && AllowMarket) {
        if (Market == QLatin1String("3")) {
            PriceType = QStringLiteral("2");
            Substitute = true;
            return 0;
        }
        PriceType = QStringLiteral("1");
        return 0;
    }
    const bool plain = Letter == QLatin1String("W") ? Base == QLatin1String(" ") : Base.isEmpty();
    if (plain) {
        PriceType = QStringLiteral("2");
        return OrRef(Quote.Last, Quote);
    }
    // A market base with AllowMarket false also ends here, with PriceType untouched. Market orders
    // return 0 too, so the price alone doesn't tell the cases apart.
    return 0;
}

double SubstitutePrice(const QString& Base, int Ticks, const QString& Letter, double Tick, const TMiniQuote& Quote,
                       bool& Known)
{
    const bool buy = BuyingLetter(Letter);
    Known = buy || SellingLetter(Letter);
    if (!Known)
        return 0;
    const double n = Ticks * Tick;
    if (Base == QStringLiteral("最新价"))
        return Offset(Quote.Last, n, buy, Quote);
    if (Base == QStringLiteral("买一价"))
        return Offset(Quote.Bid1, n, buy, Quote);
    if (Base == QStringLiteral("卖一价"))
        return Offset(Quote.Ask1, n, buy, Quote);
    // Every other base takes the opposite side's quote, and the ticks are not applied.
    return OrRef(buy ? Quote.Ask1 : Quote.Bid1, Quote);
}

TCloseKind CloseKindOf(const QString& Market, bool PCSet2, bool PreToday, const QString& CloseType, const QString& Side,
                       double Amount, const orders::TFutureEntrust& Order, const QString& Current)
{
    // Kind starts as Current, so a combination that no branch below matches returns it unchanged
    // and without a question.
    TCloseKind out{Current, {}, {}};
    // An open carries no close kind, whatever the previous order sent.
    if (Market != QLatin1String("3") || CloseType == QLatin1String("K")) {
        out.Kind = QStringLiteral("0");
        return out;
    }
    const bool buy = Side == QLatin1String("1"), sell = Side == QLatin1String("2");
    double shorts = Order.ShortAmount, longs = Order.LongAmount;
    QString day;
    if (!PCSet2 && !PreToday && CloseType == QLatin1String("J")) {
        out.Kind = QStringLiteral("3");
        // With 10 short, 6 of them in YesShortAmount, 4 remain; a buy of 5 raises the question, a
        // buy of 4 does not.
        shorts = Order.ShortAmount - Order.YesShortAmount;
        longs = Order.LongAmount - Order.YesLongAmount;
        day = QStringLiteral("今");
    } else if (!PCSet2 && !PreToday && CloseType == QLatin1String("P")) {
        out.Kind = QStringLiteral("4");
        shorts = Order.YesShortAmount;
        longs = Order.YesLongAmount;
        day = QStringLiteral("昨");
    } else if (PCSet2 && !PreToday && (CloseType == QLatin1String("J") || CloseType == QLatin1String("P"))) {
        // The full ShortAmount and LongAmount stay the limit here, and the message has no day
        // prefix.
        out.Kind = CloseType == QLatin1String("J") ? QStringLiteral("1") : QStringLiteral("2");
    } else if (PCSet2 && PreToday && CloseType == QLatin1String("P")) {
        out.Kind = QStringLiteral("1");
    } else {
        return out;
    }
    QString head;
    if (buy && Amount > shorts)
        head = day + QStringLiteral("空头可平数量不足");
    else if (sell && Amount > longs)
        head = day + QStringLiteral("多头可平数量不足");
    if (!head.isEmpty()) {
        out.Question = head + QStringLiteral("。是否继续下达？");
        out.Refusal = head + QStringLiteral("。");
    }
    return out;
}

std::vector<TShortfall> SendShortfalls(const QString& Letter, double Amount, const orders::TFutureEntrust& Order)
{
    std::vector<TShortfall> out;
    // Closes on market "3" are left to CloseKindOf, which can measure them against part of the
    // position.
    const bool off3 = Order.MarketNo != QLatin1String("3");
    if (off3 && Letter == QLatin1String("W") && Amount > Order.LongAmount)
        out.push_back({QStringLiteral("多头可平数量不足。是否继续下达？"), QStringLiteral("多头可平数量不足。")});
    if (off3 && Letter == QLatin1String("Y") && Amount > Order.ShortAmount)
        out.push_back({QStringLiteral("空头可平数量不足。是否继续下达？"), QStringLiteral("空头可平数量不足。")});
    // A Deposit of zero skips the margin check. The letters of the three checks don't overlap, so
    // the list holds at most one entry.
    if ((Letter == QLatin1String("V") || Letter == QLatin1String("X")) && Order.Deposit > 0 &&
        Order.UsableDeposit < Order.Deposit)
        out.push_back({QStringLiteral("可用保证金不足，是否继续下达？"), QStringLiteral("可用保证金不足。")});
    return out;
}

}  // namespace futures::miniticket
