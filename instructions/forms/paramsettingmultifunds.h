#pragma once
// "参数设置" of the multi-account instruction form: its own defaults under "MultiFund_Instr",
// loaded and saved by the base through each control's keyword.

#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/formparamsetting.h"

namespace instructions {

class TfrmParamMultiFundInstr : public TfrmParamSetting {
    Q_OBJECT
public:
    explicit TfrmParamMultiFundInstr(QWidget* owner = nullptr);

    TRadioGroup* rgInstrMode;
    TRadioGroup* rgRiskBtnSetFocus;
    TKwCheckBox* chkLimitBuyAmount;
    TGroupBox* gbxSingle;
    TKwCheckBox* KwCheckBox2;
    TKwCheckBox* DirectHint;
    TKwCheckBox* kwchkAutoAmount;

protected:
    void SetSection() override;

private:
    void setupUi();
};

}  // namespace instructions
