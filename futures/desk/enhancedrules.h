#pragma once
// The rules of the enhanced ticket that hold without a form: how each order kind lays the
// ticket out, which open/close letters a kind and a market allow, the default and substitute
// prices of the desk parameters, the time window of a market and the amount shares.

#include "futures/services/futurepublic.h"

#include <QString>

namespace futures {

struct TFutureEntryParams;

// "4" to "8": an opening order with take-profit or stop-loss; "2", "3", "9" may close.
bool IsPlusKind(const QString& Kind);
bool IsConditionKind(const QString& Kind);

// What a kind shows (true) and how it captions it; an unknown or empty kind lays out as "2".
struct TEnhancedLayout {
    QString PriceCaption;
    bool LastPrice = false;    // btnLastPrice
    bool TriggerTime = false;  // dtmpBeginTime with its label and lock
    bool ZYTrigger = false;    // bcdtZYTrigger, its up-down and difference switch
    QString ZYTriggerCaption;
    bool ZSTrigger = false;  // bcdtZSTrigger, its up-down and difference switch
    bool Float = false;      // bcdtFloat
    bool Other = false;      // pnlOther
    QString ConditionCaption;
    bool ZYPrice = false;  // bcdctnryOtherZYPrice with its offset
    QString ZYPriceCaption;
    bool ZSCondition = false;   // bcdZSTrigger with its count
    bool ZSPrice = false;       // bcdctnryOtherZSPrice with its offset
    bool TriggerPrice = false;  // bcdtTriggerPrice, bcTriggerMode
    bool Window = false;        // start and end time
    bool OpenClose = false;     // bcdctnryPK
};
TEnhancedLayout EnhancedKindLayout(const QString& Kind);

// The open/close letters offered: "K" for kinds "4" to "8", else "K,P,J" on market "3" and
// "K,P" elsewhere.
QString EnhancedCloseTypeChoices(const QString& Kind, const QString& Market);

// A default price and the price type it comes with (empty: the type stays as it was).
struct TEntryPrice {
    double Price = 0;
    QString PriceType;
};
// The preset price of the direction ("V", "X", "Y", "W") by the desk parameters; with
// MarketChosen (the market button reads "限价") or the preset "市价", the market price, or
// on market "3" the substitute limit price.
TEntryPrice DefaultEntryPrice(const TFutureEntryParams& Params, const QString& Direction, const QString& Market,
                              const QString& MarketOrderFlag, bool MarketChosen, const TFuturePriceCache& Cache,
                              double Tick);
// The limit price standing in for a market price where the market or the contract takes
// none; 0 with the type unchanged where it does.
TEntryPrice SubstituteEntryPrice(const TFutureEntryParams& Params, const QString& Direction, const QString& Market,
                                 const QString& MarketOrderFlag, const TFuturePriceCache& Cache, double Tick);

// The opening and closing time (hhmmss) of a market: its first session's begin and its last
// session's end; both 0 for a market the cache lacks.
void MarketOpenClose(const QString& Market, int& Open, int& Close);
// The refusal of a time outside [Open, Close], bounds included; What is "触发时间",
// "起始时间" or "终止时间". Empty when it lies inside.
QString TimeWindowRefusal(const QString& What, int Time, int Open, int Close);

// Share 1 all, 2 half, 3 a third, rounded half away from zero.
qint64 AmountShare(double Amount, int Share);

}  // namespace futures
