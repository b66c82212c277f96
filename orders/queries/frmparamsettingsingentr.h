#pragma once
// The settings dialogs of the entrust tickets ("SingleEntrust_Entrust") and of the entrust
// modify dialog ("ModifyEntrsut_Param"): keyed controls loaded and saved by the base.

#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/formparamsetting.h"

#include <QLabel>

namespace orders {

class TfrmParamSettingSingEntr : public TfrmParamSetting {
    Q_OBJECT
public:
    // Kind 1: a desk opened from the menu ("证券交易参数设置"); 3 and others "个股委托参数设置".
    TfrmParamSettingSingEntr(QWidget* owner, int kind);

    void SetInputSequenceVisible(bool visible);
    void SetAccountVisible(bool visible);
    void PrepareForBatchEntrust() { }

    int AccountMode() const { return accountMode_; }
    bool AccountVisible() const { return accountVisible_; }

    TRadioGroup* rgEntInputSequ;
    TRadioGroup* rgEntrunstDirection;
    TRadioGroup* rgEntLayout;
    TGroupBox* grpSingle;
    TKwCheckBox* chkEntMountAutoSet;
    TGroupBox* grpConfirm;
    TKwCheckBox* chkSecConfirm;
    TKwCheckBox* chkResConfirm;
    TGroupBox* grpShowUnit;
    TKwCheckBox* chkDisUnitStock;
    TKwCheckBox* chkAutoHideFundAsset;
    QLabel* lblUnitStockPageSize;
    TKwComboBox* cbbUnitStockPageSize;
    TRadioGroup* rgEntBuyPrice;
    TRadioGroup* rgEntSalePrice;
    TGroupBox* grpOther;
    TKwCheckBox* chkJudgeRisk;
    TKwCheckBox* chkClearStockHQ;
    TKwCheckBox* chkShowRemark;
    TGroupBox* grpHqPanel;
    TKwCheckBox* chkShowAssetValue;

protected:
    // For descendants that keep their values under a section of their own: the section is
    // fixed before the base loads anything.
    TfrmParamSettingSingEntr(QWidget* owner, int kind, const QString& section);
    void SetSection() override;
    // The client height that puts the button panel under the lowest visible group.
    void FitHeightBelow(const QWidget* lowest, int gap);

private:
    void setupUi();
    void Create(int kind);
    void FormCreateSingEntr();
    void StackBelow(QWidget* group, const QWidget* above, int gap);
    QString sectionName_;
    int accountMode_ = 1;
    bool accountVisible_ = true;
};

class TfrmParamSettingModify : public TfrmParamSetting {
    Q_OBJECT
public:
    explicit TfrmParamSettingModify(QWidget* owner = nullptr);
    TKwCheckBox* chkEntMountAutoSet;

protected:
    void SetSection() override;
};

}  // namespace orders
