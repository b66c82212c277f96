#pragma once
// The narrowing choices the trading rule forms share: investment types and the persons a rule
// watches, with the refusals of "0" (every type, everybody) standing beside other keys.

#include <QString>
#include <QStringList>

class Tkwcheckcombo;

namespace risk {

class TfrmRiskBase;

// "0|不区分" and the investment types of dictionary 40351.
QStringList InvestTypeItems();
// "0|所有人" and the company's risk operators.
QStringList PersonItems();
// Sets the stored investment types; "0" beside another type (or twice) is dropped with the
// message, and the user chooses again.
void LoadInvestTypes(Tkwcheckcombo* Combo, const QStringList& Values);
// "0" chosen with other persons: refused with the message, the text back to Restore; true
// when refused.
bool RefuseEverybodyWithOthers(Tkwcheckcombo* Combo, const QString& Restore);
// "0|所有市场" and the cache's markets.
QStringList MarketItems();
// "0" chosen with other markets: refused with the message (ending in End), the text emptied;
// true when refused.
bool RefuseAllMarketsWithOthers(Tkwcheckcombo* Combo, const QString& End);
// The keys of a comma-separated text from the first up to the first empty one.
QStringList KeysUpToEmpty(const QString& Text);
// The vc_param_value of each row of one parameter type of the rule, from its source, in
// stored order; a failed query raises.
QStringList ParamValues(TfrmRiskBase& Form, const QString& ParamType, bool Pending);

}  // namespace risk
