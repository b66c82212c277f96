#pragma once
// "多账户交易参数设置": the operator's settings of the multi-account order entry: which picker
// comes first, the fee estimate of buys and the selling of odd lots.

#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/formparamsetting.h"

namespace orders::multiaccount {

class TfrmParSetMultiEntrust : public TfrmParamSetting {
    Q_OBJECT
public:
    explicit TfrmParSetMultiEntrust(QWidget* owner = nullptr, const QString& Section = QString());

    void SetSection(const QString& Section);
    void SetCaption(const QString& Text);

    TRadioGroup* rgEntInputSequ;
    TKwCheckBox* chkisbuy;
    TKwEdit* edtbuyfee;
    TKwCheckBox* chksaledotshare;

    void chkisbuyClick();

protected:
    void SetSection() override;

private:
    void setupUi();
    QString section_;
};

}  // namespace orders::multiaccount
