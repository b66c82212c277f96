#pragma once
// The counterparty credit line rules (M): what accounts, units, groups or fund types have
// outstanding with counterparties, one by one or by rating, over chosen kinds of business,
// per single trade, per day or over everything in transit.

#include "risk/rules/frmriskvaluetransit.h"

class QCheckBox;

namespace risk {

class TfrmRiskValueM : public TfrmRiskValueTransit {
    Q_OBJECT
public:
    explicit TfrmRiskValueM(QWidget* owner = nullptr);

    TKwComboBox* cboCtrlType;
    TKwComboBox* cboRivalCtrl;
    QWidget* pnlRivalAppraise;
    Tkwcheckcombo* ckcboRivalAppraise;
    QWidget* pnlRival;
    Tkwcheckcombo* ckcboRival;
    Tkwcheckcombo* ckcboBoundCtrl;
    QWidget* pnlBank;
    QCheckBox* chkBankCtrl;

    void FormCreate() override;
    void FormShow() override;
    void CollectValues() override;
    bool CheckRuleValues() override;
    void SaveRuleParams(QString& Out) override;

    void cboCtrlTypeChange();
    void cboFundControlChange();
    void cboRivalCtrlChange();
    void ckcboRivalChange();
    void ckcboRivalAppraiseChange();

protected:
    void LoadConditionParams(bool Pending) override;
};

}  // namespace risk
