#pragma once
// The daily trading amount rules (F): what the chosen accounts, units or account groups trade
// in a day, in one direction, by amount, face value or quantity, summed, per order or per
// instruction, optionally narrowed to persons and investment types.

#include "risk/rules/frmriskvaluea.h"

class QCheckBox;
class QGroupBox;

namespace risk {

class TfrmRiskValueF : public TfrmRiskValueA {
    Q_OBJECT
public:
    explicit TfrmRiskValueF(QWidget* owner = nullptr);

    QWidget* Panel9;
    TKwComboBox* cboEdu;
    TKwComboBox* cboDirection;
    TKwComboBox* cboCalcBalance;
    QCheckBox* chbCtrlFirst;
    QWidget* tsAdvance;
    Tkwcheckcombo* kwchckcmbTZLX;
    TKwComboBox* cboPersonMode;
    Tkwcheckcombo* kwchckcmbPerson;

    void FormCreate() override;
    void FormShow() override;
    void LoadRuleDetail(bool Pending) override;
    bool CheckRuleValues() override;
    void SaveRuleParams(QString& Out) override;
    int GetExtraHeight() override;

    void cboEduChange();
    void cboCalcBalanceChange();
    void cboFundControlChange();
    void cboDirectionChange();
    void cboCompDirChange();
    void chbSumCTLClick();
    void chbRangeTClick();
    void cboPersonModeChange();
    void kwchckcmbPersonChange();
    void kwchckcmbTZLXChange();

private:
    void ShowUnits();
    bool shown_ = false;
};

}  // namespace risk
