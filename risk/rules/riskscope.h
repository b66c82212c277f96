#pragma once
// The scope operations the rule forms share: keeping picker items to what a rule type
// allows, refusing invalid account choices, the default priority, the funds a scope covers,
// and the statements of review copies and parameter rows.

#include <QString>
#include <QStringList>

namespace risk {

// Removes, from the last item to the first, every item whose field FieldIndex does not occur
// in Allowed (a substring test; an empty field never occurs).
void KeepAllowedItems(const QString& Allowed, int FieldIndex, QStringList& Items);
// The key is one of the text's items and the text holds other items too (or the key twice).
bool IsNotAlone(const QString& Text, const QString& Key, const QString& Separator);
// Characters 1-2, 3-4 and 5-6 make a valid time of day.
bool IsValidTimeText(const QString& Text);
// The priority a new rule starts with for its control mode and account choice.
int DefaultPriority(const QString& CtrlMode, const QString& FundIds);
// Why an account choice is refused; empty when it passes.
QString FundSelectionRefusal(const QString& FundIds);
// The active funds of a scope, joined with ","; raises on a failed query.
QString ResolveLayerFunds(const QString& Layer, const QString& FundIds, const QString& LayerIds);
// The column's values of every row of the sub-query, joined with "," in its order.
QString JoinColumnValues(const QString& SubQuery, const QString& Column);
// The active funds of the list without an exposure value under the exposure number.
QString GetFundsWithoutExposure(const QString& FundIds, const QString& ExposureNo);
// The distinct accounts of the units, ascending, joined with ","; a failed query gives what
// was joined before it.
QString GetFundsOfAssets(const QString& AssetIds);
// "unit|account. unit name" of the accounts' units, by account and unit.
QStringList AssetItems(const QString& FundIds);
// Fund and group ids as numbers only, joined with ","; raises on any other text.
QString IdList(const QString& Ids);
// One parameter row's insert into TRISKCONTROLPARAM.
void FormatParamInsert(const QString& SerialNo, const QString& ParamType, const QString& Value, const QString& Direction,
                       const QString& Param1, QString& Out);

}  // namespace risk
