#pragma once
// The buy and sell ban rules (I): whether the chosen accounts, units or account groups may buy,
// sell, both or neither of securities, classes, dimension nodes or stock-pool classes, for some
// investment types and operators.

#include "risk/rules/frmriskswitchscope.h"

namespace risk {

class TfrmRiskNoValueI : public TfrmRiskSwitchScope {
    Q_OBJECT
public:
    explicit TfrmRiskNoValueI(QWidget* owner = nullptr);

    QWidget* pnlWorkType;
    TKwComboBox* cboWorkType;
    QWidget* pnlStockPool;
    TKwComboBox* cboStockType;
    TKwCheckListBox* ListBoxStockType2;
    QWidget* tsAdvance;
    Tkwcheckcombo* kwchckcmbTZLX;
    Tkwcheckcombo* kwchckcmbPerson;

    void FormCreate() override;
    void FormShow() override;
    void LoadRuleDetail(bool Pending) override;
    bool CheckRuleValues() override;
    void SaveRuleParams(QString& Out) override;
    int GetExtraHeight() override;

    void cboCtrlModeChange() override;
    void cboCtrlLevelChange() override;
    void kwchckcmbTZLXChange();
    void kwchckcmbPersonChange();
};

}  // namespace risk
