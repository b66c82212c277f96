#pragma once
// The base of the rules on business still in transit (repos, counterparty credit lines, bank
// deposits): the position form's scope rows with fund captions, fund types as a level, no
// control mode, scope texts of at most 512 characters, and the rows each form adds below.

#include "risk/rules/frmriskvaluea.h"

class QLabel;

namespace risk {

class TfrmRiskValueTransit : public TfrmRiskValueA {
    Q_OBJECT
public:
    explicit TfrmRiskValueTransit(QWidget* owner = nullptr);

    void LoadRuleDetail(bool Pending) override;
    void CollectValues() override;
    void cboCtrlLevelChange() override;
    void ckcboFundChange() override;
    int GetExtraHeight() override;

protected:
    // A labelled row put on the condition page just above Before.
    QWidget* AddRow(QWidget* Before, const char* Name, const QString& Caption, QWidget* Control, QLabel** Label = nullptr);
    // The form's own rows of a stored rule (never of a template).
    virtual void LoadConditionParams(bool Pending) = 0;
    // The values of one parameter type of the rule, in stored order.
    QStringList ParamValues(const QString& Type, bool Pending);
    // The scope: texts not too long, level, accounts, units and fund control chosen.
    bool CheckScope();
    // The denominator chosen and, with the exposure frame, its set; with per-account sets
    // the accounts left without a value are asked about.
    bool CheckDenominatorAndExposure();
    // The keys a check combo holds checked.
    static QStringList CheckedKeys(Tkwcheckcombo* Combo);
    // "【label】" with the caption as it stands, colon included.
    static QString Choose(const QLabel* Label);
    // The sub-type "2" of ratio rules, "1" of the others.
    QString SubType() const;
    // A single-trade control type ("1") counts no joint fund control: whichever of the two
    // was changed last is put back; otherwise single trades are not summed, the others are.
    void ControlTypeChanged(TKwComboBox* ControlType);
    void FundControlChanged(const TKwComboBox* ControlType);
    // Rows of this form counted in the height, in page order.
    QList<QWidget*> OwnRows;
};

}  // namespace risk
