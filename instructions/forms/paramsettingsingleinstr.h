#pragma once
// "参数设置" of the single-account instruction form: the operator's own defaults under
// "Instruction_Direct", loaded and saved by the base through each control's keyword.

#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/formparamsetting.h"

namespace instructions {

class TfrmParamSettingSingleInstr : public TfrmParamSetting {
    Q_OBJECT
public:
    explicit TfrmParamSettingSingleInstr(QWidget* owner = nullptr);

    TRadioGroup* rgRiskBtnSetFocus;
    TKwComboBox* BaseControl1;
    TKwCheckBox* chkShowZeroAmountStock;
    TGroupBox* gbxSingle;
    TKwCheckBox* RememberDirection;
    TKwCheckBox* DirectHint;
    TKwCheckBox* KwCheckBox2;
    TKwCheckBox* kwchkAutoAmount;

private:
    void setupUi();
};

}  // namespace instructions
