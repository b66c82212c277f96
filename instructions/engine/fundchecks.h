#pragma once
// The checks of the open-fund desk that ride on the instruction engine: a currency's
// exchange unit, a suspended security, the operator's right on a combination's unit, the
// day's subscription limit of a fund and the trader picker of a combination.

#include <QString>

#include <vector>

class TBaseControl;

namespace instructions {

// 1 for one currency; else en_exchange_unit of the sub currency kept under the main one (1 when
// null). Without such a row the operator is told to keep one, and 1 is used.
double GetExchangeUnit(const QString& SubCurrency, const QString& MainCurrency);

// The decimals of the smallest quantity unit of the security's type on its market: the ceiling
// of log10(1 / unit), a unit of 0 read as 1.
int GetAmountDecimals(const QString& InterCode);
// The same from the unit itself.
int AmountDecimalsOfUnit(double Unit);

// True unless StopFlag is "1"; then parameter 60321 either asks whether to go on or refuses.
bool CheckStockSuspended(const QString& StopFlag, const QString& InterCode);

// Whether the combination's unit is among the units of its fund the operator may use: rights
// "12", or "1" with Flag.
bool HasCombiAssetRight(int CombiId, bool Flag);

// One fund's subscription of the day's limit check, and the answer written back: Status "1"
// within the limit, "0" over it, "2" over it but the caller may go on.
struct TFundPurBalance {
    QString FundId;
    double Amount = 0;
    QString Status, Message;
};
// -1 without a security; 0 when skipped or the fund has no limit; else 1 with every entry marked.
int GetTotalPurchaseAmount(const QString& InterCode, std::vector<TFundPurBalance>& List, int BatchNo, bool Skip,
                           bool MayContinue, int DateFrom, int DateTo);

// Limits the picker to the active traders of the combination for the business class.
void RefreshTraderPicker(TBaseControl* Picker, const QString& CombiId, const QString& BusinClass, int Kind);

}  // namespace instructions
