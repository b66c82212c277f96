#pragma once
// The remaining days and duration rules (K): the remaining days to maturity, or the modified
// duration, of what funds, units or account groups hold, on the fund's average, each bond,
// repo or deposit, or chosen security classes.

#include "risk/rules/frmriskvaluea.h"

namespace risk {

class TfrmRiskValueK : public TfrmRiskValueA {
    Q_OBJECT
public:
    explicit TfrmRiskValueK(QWidget* owner = nullptr);

    QWidget* pnlCalcType;
    TKwComboBox* cboCalcType;

    void FormCreate() override;
    void FormShow() override;
    void LoadRuleDetail(bool Pending) override;
    void CollectValues() override;
    bool CheckRuleValues() override;
    void SaveRuleParams(QString& Out) override;
    int GetExtraHeight() override;

    void cboCtrlModeChange() override;
    void cboCtrlLevelChange() override;
    void ckcboFundChange() override;
    void cboCalcTypeChange();
    void UpdateUnitLabels();
};

}  // namespace risk
