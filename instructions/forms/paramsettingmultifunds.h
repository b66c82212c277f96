#pragma once
// "参数设置" of the multi-account and product instruction forms: their own defaults under
// "MultiFund_Instr" and "Product_Instr", loaded and saved by the base through each control's
// keyword.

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
    // The product form's dialog: its own texts, FormCreate left to its constructor.
    TfrmParamMultiFundInstr(QWidget* owner, const QString& DirectItem, const QString& FormTitle);
    void SetSection() override;

private:
    void setupUi(const QString& DirectItem, const QString& FormTitle);
};

// "参数设置" of the product form: the same keys under "Product_Instr", without the buying cap.
class TFormParamProductSetting : public TfrmParamMultiFundInstr {
    Q_OBJECT
public:
    explicit TFormParamProductSetting(QWidget* owner = nullptr);

protected:
    void SetSection() override;
};

}  // namespace instructions
