#pragma once
// Dataset and list helpers of the common entrust unit: layered rows with group headers (the
// vote query's tree grid), row copies between datasets, checks on number lists the operator
// types, and small text routines.

#include <QString>
#include <QStringList>

#include <cstdint>

class TKwDataSet;

namespace orders {

// Groups the rows of an open dataset by the key fields (outermost first) and inserts one
// header row per group, numbering every row's level in "l_layer_num". Does nothing unless
// the dataset has rows, an integer or float "l_layer_num" and every key field.
void BuildLayeredRows(TKwDataSet& DataSet, const QStringList& KeyFields, const QStringList& CopyFields);
// A field text as it compares: strings trimmed, numbers re-printed (thousands commas dropped,
// a text that is no number counts as 0); other types unchanged.
QString NormalizeKeyText(const QString& Text, std::uint8_t DataType);
// Replaces the target's rows by the source's, field by field by position; false (and the copy
// stopped) when they cannot be copied.
bool CopyDataSetRows(TKwDataSet& Target, TKwDataSet& Source);

bool CheckNumberList(const QString& Text, const QString& Separator);
bool HasDuplicateNumber(const QString& Text, const QString& Separator);
bool HasDuplicateInLists(const QStringList& Lines, const QString& Separator);
QString GetCommonListValue(const QStringList& List);
QString JoinCharsWithComma(const QString& Text);
// The characters of Markets ("12H" when empty) that occur in Text, comma-joined in Markets' order.
QString IntersectMarketCodes(const QString& Text, const QString& Markets);
// Value with as many decimals as the shortest text of Reference has.
QString FormatWithSameDecimals(double Reference, double Value);

}  // namespace orders
