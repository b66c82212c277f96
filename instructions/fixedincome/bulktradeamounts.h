#pragma once
// The bulk-trade form's price and quantity arithmetic: the tick check, the price a percentage
// over a base gives, the amount a balance buys and the ten-thousand mirrors of the amount.

#include "instructions/fixedincome/fixedincomerules.h"

#include <QString>

namespace instructions {

// "##0.00" for a tick above 0.009, else "##0.000".
QString BulkPriceFormat(double Tick);
// Empty when Price is a whole number of ticks (or there is no tick), else the refusal.
QString BulkPriceTickRefusal(double Price, double Tick);
// The real price of a percentage over Base.
double BulkPercentRealPrice(double Percent, double Base);

struct TBulkQuantity {
    QString Refusal;  // empty when accepted
    long long Amount = 0;
    double Balance = 0;
};
// Target type "1" takes the amount, "2" the balance at the fact price; directions "T", "U" and
// "A" carry no balance.
TBulkQuantity BulkQuantity(const QString& TargetType, const QString& Direction, long long Amount, double Balance,
                           double FactPrice);

// The amount a ten-thousand input stands for: ten thousands for stock type "1", hundreds otherwise.
long long BulkAmountFromTenThousands(double Value, const QString& StockType);
QString BulkParAmountText(long long Amount, const QString& StockType);
// Only stock type "1" mirrors the balance.
QString BulkParBalanceText(double Balance, const QString& StockType);

struct TBulkCanBuy {
    double Cash = 0;          // available balance
    double DefaultPrice = 0;  // the entrust default price
    double TypedPrice = 0;    // 0: the default price counts
    long long BuyUnit = 0;
    bool PerHundred = false;  // stock kind class 3 buys by the hundred yuan
    bool WithInterest = false;
    double Interest = 0;
};
struct TBulkAvailabilityTexts {
    QString CanSell, CanBuy, Row5Caption, Row7Caption;
};
// Pledge and pledge back show what may be pledged and turned back (the other direction's amount
// following later); the others what may be bought and sold.
TBulkAvailabilityTexts BulkAvailabilityTexts(const QString& Direction, long long AvailableAmount, const QString& CanBuyText);

// The buyable amount, "#,##0"; "0" without cash, price or buy unit.
QString BulkCanBuyText(const TBulkCanBuy& In);

// The bulk-trade form's target of an instruction loaded for modification. One that came from a
// parent instruction (InstructionNo not 0) is held by amount ("1" for its types "1" and "3") or by
// balance; a restricted one ("4") by its amount; a bond's balance target by its balance, or by
// amount x net price when the operator enters full-price targets and it was stored as the balance.
TLoadedTarget BulkLoadedTarget(const TLoadedInstruction& In);

}  // namespace instructions
