#pragma once
// How the quick-entry desks show a price: its decimals and its grouped display format by the
// market and the security's price tick.

#include <QString>

namespace orders {

// 3 for market "H"; 2 for a tick from 0.01 up to 0.1; 3 otherwise.
int GetQuickPriceDecimals(const QString& Market, double PriceTick);
// "#,##0.000" for market "H"; otherwise by the tick: 1 or more "#,##0", from 0.1 "#,##0.0",
// from 0.01 "#,##0.00", from 0.001 "#,##0.000", smaller "#,##0.0" in market "7", else "#,##0.000".
void GetGroupedPriceFormat(const QString& Market, QString& Format, double PriceTick);
// The same without the thousands separator ("##0.00"), for the futures desk's price edits.
QString GetPriceFormat(const QString& Market, double PriceTick);

}  // namespace orders
