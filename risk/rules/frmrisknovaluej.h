#pragma once
// The same and reverse direction rules (J): keep the chosen accounts, units or account groups
// from trading securities, classes or dimension nodes both ways, at crossing prices, or in the
// same direction, in chosen markets and investment types.

#include "risk/rules/frmriskswitchscope.h"

class QCheckBox;

namespace risk {

class TfrmRiskNoValueJ : public TfrmRiskSwitchScope {
    Q_OBJECT
public:
    explicit TfrmRiskNoValueJ(QWidget* owner = nullptr);

    QWidget* pnlTZLX;
    Tkwcheckcombo* kwchckcmbTZLX;
    QWidget* pnlCheckMode;
    TKwComboBox* cboCheckMode;
    QWidget* pnlAllowOpposite;
    TKwEdit* edtAllowOppositeTradeTime;
    QWidget* pnlMarket;
    Tkwcheckcombo* ckcboMarket;
    QCheckBox* chbShowInfo;

    void FormCreate() override;
    void FormShow() override;
    void LoadRuleDetail(bool Pending) override;
    bool CheckRuleValues() override;
    void SaveRuleParams(QString& Out) override;
    int GetExtraHeight() override;

    void cboCtrlLevelChange() override;
    void cboCheckModeChange();
    void ckcboMarketChange();
    void cboFundControlChange();
    void kwchckcmbTZLXChange();
    void edtAllowOppositeTradeTimeExit();
    void edtAllowOppositeTradeTimeValidate();
};

}  // namespace risk
