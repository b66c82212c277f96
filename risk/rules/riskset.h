#pragma once
// The risk-set entry points every business library exports, and the choice of a rule's
// editor form by its risk-type letter.

#include <QString>

#include <functional>
#include <memory>

class TKwDataSet;

namespace risk {

class TfrmRiskBase;

using TRuleEditorFactory = std::function<std::unique_ptr<TfrmRiskBase>()>;
// The letter forms register themselves here, one factory for each of their letters.
void RegisterRuleEditor(const QString& Letters, TRuleEditorFactory Factory);
// The editor of the type's first letter, created and FormCreate run; nullptr when none.
std::unique_ptr<TfrmRiskBase> CreateRuleEditor(const QString& RiskType);
// Copies the 15 definition columns of the dataset's current row into the editor.
void PassRiskDefinition(TKwDataSet& Definition, TfrmRiskBase& Editor);

// The threshold column of rule "a" as lists show it (Related: the related-rule lists' variant).
QString ThresholdDisplaySql(const char* Column, bool Related);
// The rule columns of "a" (its operator "b") in the form lists and editors show them, with
// the threshold unit vc_unit.
QString RuleDisplayColumns();

// Shows rule SerialNo as it stood on business day Date ("0": the current rule) in its editor,
// modally and read-only; true when it was shown. Query failures raise.
bool ShowSelectRiskSet(int SerialNo, const QString& Date);
bool ShowRiskSet(int SerialNo);
// The live rule as stored, read-only in its editor (the relation dialog's "浏览"); a rule that
// is gone shows nothing.
bool ShowRuleReadOnly(int SerialNo);
// Installs ShowRiskSet as the order services' rule viewer.
void InstallShowRiskSet();

}  // namespace risk
