#pragma once
// The settings dialogs of the instruction-trading ticket ("InstrEntrust_Entrust": only the
// display group) and of the conditional-order entry ("ADVENTEntrust": the converter's key).

#include "orders/queries/frmparamsettingsingentr.h"

namespace orders {

class TfrmParamSettingInstrEntr : public TfrmParamSettingSingEntr {
    Q_OBJECT
public:
    // Kind 2: the single ticket in instruction mode ("个股委托参数设置").
    TfrmParamSettingInstrEntr(QWidget* owner, int kind);
    TKwCheckBox* chkPirceFocused;
};

class TfrmParamSettingAdvent : public TfrmParamSetting {
    Q_OBJECT
public:
    explicit TfrmParamSettingAdvent(QWidget* owner = nullptr);
    QLabel* lblip;
    TKwEdit* edtip;

protected:
    void SetSection() override;
};

}  // namespace orders
