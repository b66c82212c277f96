#pragma once
// Risk rule rows and their codes: how stored thresholds read back in lists, forms and the
// monitor, the severity of alarm operations, and the rewrite of a rule's statements into a
// review request.

#include <QString>

namespace risk {

// The accounts the rule forms call active: our tfundinfo marks a normal account "1" (the
// desk's older code for it was "2").
inline constexpr const char* kActiveFundStatus = "1";

// The three thresholds as typed back from their stored units: divided by 10000 for amounts
// (kind "2", type not "H") and for quantities of types "A" and "F" (kind "1"), times 100 for
// ratios (kind "3"), as stored otherwise.
double DisplayThreshold(double Stored, const QString& ValveType, const QString& RiskType);
// "万股" (kind "1", type "A" or "F"), "元" (kind "2", type "H"), "万元" (kind "2"), "%"
// (kind "3"), nothing otherwise.
QString ThresholdUnit(const QString& ValveType, const QString& RiskType);

// What a threshold's text depends on beyond kind and type: the years-or-days unit of a type K
// rule and the 10,000-share count of a type F rule, both read from its parameter rows.
struct TThresholdFlags {
    bool Years = false;         // type K: parameter ("2", "2")
    bool TenThousands = false;  // type F: parameter ("3", "3")
};
// The text of a stored threshold or measured value: the displayed number "##,##0.000" and its
// unit; ratios "0.00" and "%"; kind "4" the plain value; an unknown kind empty. Type K shows
// its days or years as stored.
QString FormatThreshold(double Stored, const QString& ValveType, const QString& RiskType, const TThresholdFlags& Flags = {});
QString FormatThresholdText(const QString& StoredText, const QString& ValveType, const QString& RiskType,
                            const TThresholdFlags& Flags = {});

// Smaller is more severe: "2" 1, "3" and "4" 2, "1" 3, "5" 4, any other 0.
int WarnOperationRank(const QString& Operation);
// "预警", "禁止", "仅记流水" for operations 1, 2 and 5; the code otherwise.
QString FiredOperationText(const QString& Operation);

// The statements of Sql (cut at ";" outside literals) as review copies: LiveTable becomes
// CheckTable wherever it stands as a name outside literals, "l_input_no," and InputNo lead the
// column and value lists, and relation copies (TRiskRelation) also carry c_input_flag 0. Each
// statement ends with ";".
QString ToCheckSql(const QString& Sql, const QString& LiveTable, const QString& CheckTable, const QString& InputNo);

}  // namespace risk
