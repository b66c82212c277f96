#pragma once
// The deposit limit rules (N): bank deposits of accounts, units, groups or fund types by
// deposit type, bank, term, trusteeship qualification and the bank's capital adequacy ratio,
// per single deposit, per day or over all deposits in transit.

#include "risk/rules/frmriskvaluetransit.h"

namespace risk {

class TDimControlFrame;

class TfrmRiskValueN : public TfrmRiskValueTransit {
    Q_OBJECT
public:
    explicit TfrmRiskValueN(QWidget* owner = nullptr);

    TKwComboBox* cboTrusteeship;
    TKwComboBox* cboCtrlType;
    TKwComboBox* cboBankCtrl;
    Tkwcheckcombo* ckcboDepositType;
    QWidget* pnlBank;
    Tkwcheckcombo* ckcboBank;
    QWidget* pnlCKQX;
    TKwEdit* edtCKQX;
    TDimControlFrame* RatioFrame;

    void FormCreate() override;
    void FormShow() override;
    void LoadRuleDetail(bool Pending) override;
    bool CheckRuleValues() override;
    void SaveRuleParams(QString& Out) override;
    void cboAmountTypeChange() override;

    void cboCtrlTypeChange();
    void cboFundControlChange();
    void cboBankCtrlChange();
    void ckcboBankChange();
    bool edtCKQXValidate();
    // The deposit term cleaned of stray "|": up to three "from,to" ranges of months below 1000,
    // from not after to; empty is every term. Message says why a text is refused.
    static bool CheckDepositTerm(QString& Text, QString& Message);

protected:
    void LoadConditionParams(bool Pending) override;

private:
    // Bank summing cannot go with denominator "L"; the combo changed last is put back.
    void CheckBankAgainstDenominator(TKwComboBox* Changed);
};

}  // namespace risk
