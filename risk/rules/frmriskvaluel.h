#pragma once
// The in-transit repo rules (L): the repo positions still open for accounts, units, groups or
// fund types, by direction, legal maturity and purpose, as an amount or a ratio.

#include "risk/rules/frmriskvaluetransit.h"

class TKwCheckBox;

namespace risk {

class TfrmRiskValueL : public TfrmRiskValueTransit {
    Q_OBJECT
public:
    explicit TfrmRiskValueL(QWidget* owner = nullptr);

    Tkwcheckcombo* ckcboMarket;
    Tkwcheckcombo* ckcboHGPurpose;
    QWidget* pnlDays;
    TKwComboBox* cmbDayComp;
    TKwEdit* edtDays;
    TKwComboBox* cboDirection;
    QWidget* pnlOppBuyBack;
    TKwCheckBox* chkActiveWhenOppBuyBack;

    void FormCreate() override;
    void FormShow() override;
    void LoadRuleDetail(bool Pending) override;
    bool CheckRuleValues() override;
    void SaveRuleParams(QString& Out) override;

    void ckcboMarketChange();
    void ckcboHGPurposeChange();
    void cboDirectionChange();
    void chkActiveWhenOppBuyBackClick();

protected:
    void LoadConditionParams(bool Pending) override;

private:
    QWidget* marketRow_;
};

}  // namespace risk
