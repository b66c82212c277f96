#pragma once
// Who may trade what: the traders holding trading rights on every account of an order, the
// operator's, combination's, branch's and account's rights on a security and direction, and
// the warning about open instructions on the same security.

#include <QString>
#include <QStringList>

namespace orders {

// Ids: integers separated by commas (raises otherwise); Layer "1" funds, other asset units.
void GetTradersForAccounts(QStringList& List, const QString& Ids, const QString& Layer);
// FundIds: integers separated by commas, or empty for all of the operator's units.
void GetTraderAssetRights(const QString& FundIds, QStringList& List);
bool CheckTradeRights(int CombiId, const QString& Market, const QString& StockType, const QString& InterCode,
                      const QString& Direction, QString& Message, const QString& Kind);
bool CheckStockTradeRights(int CombiId, const QString& InterCode, const QString& Direction, QString& Message,
                           const QString& Kind);
// SameCond and ReverseCond are SQL fragments (" and b.l_fund_id = 3"): callers build them from
// numbers and quoted codes only. An empty fragment skips its check.
bool CheckSameReverseInstructions(bool Pre, int FundId, int CombiId, const QString& SameCond, const QString& ReverseCond,
                                  const QString& InterCode, const QString& Direction, const QString& BusinClass);
// Runs no query: both conditions are empty, so it always answers true.
bool HasSameDirectionInstruction(bool Pre, int FundId, int CombiId, const QString& InterCode, const QString& Direction,
                                 const QString& BusinClass);

}  // namespace orders
