#pragma once
// Instruction-entry helpers of the query subsystem: the trade-unit and price-tick checks the
// instruction forms run on an amount and a price. Reference rows come from the cache.

#include <QString>

namespace orders {

// The rule on its own: Side "1" buying, "2" selling (the direction cache's flags). False with
// the message the forms show: a text part and the unit after "|", or the "maintained wrong"
// text when the unit needed is below 1.
bool CheckTradeUnitRule(const QString& Side, const QString& Direction, int BuyUnit, int SellUnit, const QString& Name,
                        double Amount, QString& Message);
// The security's units and the direction's side from the cache; a security the cache lacks
// counts as a unit not maintained.
bool CheckTradeUnit(const QString& InterCode, const QString& Direction, QString& Message, double Amount);

// Whole multiple of the tick with the house tolerance (halves away from zero); a tick of 0
// or less takes any price.
bool IsPriceOnTick(double Price, double Tick);
// The tick of the security's band at that price; shows nothing.
bool IsPriceTickValid(const QString& InterCode, double Price);

}  // namespace orders
