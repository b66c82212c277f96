#pragma once
// The mini ticket's rules that need no window: the default and substitute prices by the
// operator's settings and the close kind of a Shanghai close with
// the shortfall it must put to the operator.

#include "futures/services/futurepublic.h"
#include "orders/services/entrust/futureentrust.h"

#include <QString>

#include <vector>

namespace futures::miniticket {

// The quote the ticket prices from; a zero quote price falls back on Ref.
struct TMiniQuote {
    double Last = 0, Bid1 = 0, Ask1 = 0, Ref = 0;
};
TMiniQuote QuoteOf(const TFuturePriceCache& Cache);

// "V" and "Y" buy, "X" and "W" sell.
bool BuyingLetter(const QString& Letter);
bool SellingLetter(const QString& Letter);

// The default entry price of Letter under the base setting and its ticks. PriceType becomes
// "2" or "1" where the table sets it and is left alone otherwise; Substitute is set when the
// caller is to put the substitute price instead (a market base on Shanghai).
double EntryDefaultPrice(const QString& Base, int Ticks, const QString& Letter, double Tick, const TMiniQuote& Quote,
                         bool AllowMarket, const QString& Market, QString& PriceType, bool& Substitute);
// The limit price that stands in for a market order; Known false for a letter that is no side.
double SubstitutePrice(const QString& Base, int Ticks, const QString& Letter, double Tick, const TMiniQuote& Quote,
                       bool& Known);

// The close kind an order goes out with and the shortfall it asks about ("" when none). An
// open, and an order off Shanghai, goes out as "0".
struct TCloseKind {
    QString Kind;
    QString Question, Refusal;
};
TCloseKind CloseKindOf(const QString& Market, bool PCSet2, bool PreToday, const QString& CloseType, const QString& Side,
                       double Amount, const orders::TFutureEntrust& Order, const QString& Current);

// The per-order shortfalls checked before the close kind (markets other than "3" for the
// closes, every market for the margin): each as its question and refusal.
struct TShortfall {
    QString Question, Refusal;
};
std::vector<TShortfall> SendShortfalls(const QString& Letter, double Amount, const orders::TFutureEntrust& Order);

}  // namespace futures::miniticket
