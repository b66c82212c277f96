#pragma once
// What the dealing desk's grids share beside the framework's grid: the captions of the
// reference cache and the number formats.

#include <QString>

namespace bank {

// The fund's full name; its name while no full name is kept.
QString FundFullCaption(const QString& FundId);
// The fund's currency; empty without a fund row.
QString FundCurrency(int FundId);
QString StockReportCode(const QString& InterCode);
QString RivalCaption(const QString& RivalNo);
// Grouped thousands with the decimals given: "#,##0.00" for 2.
QString GroupedNumber(double Value, int Decimals);
// The decimals given without grouping, as QString::number(Value, 'f', Decimals).
QString FixedNumber(double Value, int Decimals);
// A stored number's value, as QString::toDouble reads it (0 for no number).
double NumberOf(const QString& Text);
// "yyyymmdd" as "yyyy-mm-dd"; empty for 0 or what is no date.
QString IntDateText(const QString& Value);

}  // namespace bank
