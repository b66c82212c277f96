#pragma once
// "多账户交易参数设置": the operator's own defaults of the multi-account ticket (default prices,
// what the ticket shows) and, for fair entrust, when large entrusts are split and by how much,
// overall or per security class. The opener's title and section decide the layout.

#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/formparamsetting.h"

#include <QLabel>

#include <array>

class TBaseControl;

namespace orders {

class TfrmParSetMultiSingleEntrust : public TfrmParamSetting {
    Q_OBJECT
public:
    // Section "MultiSinInsEntr_Entr" shows the split settings; any other only the defaults.
    TfrmParSetMultiSingleEntrust(QWidget* owner, const QString& Title, const QString& Section, bool ShowLeaveAll = false);

    void SetTitle(const QString& Title);
    QString ParamSection() const { return paramSection_; }
    int CompanyInstructionMode() const { return instrMode_; }

    TRadioGroup* rgEntBuyPrice;
    TRadioGroup* rgEntSalePrice;
    TGroupBox* grpShow;
    TKwCheckBox* chkDisUnitStock;
    TKwCheckBox* chkPirceFocused;
    TKwCheckBox* chkLeaveAll;
    TKwCheckBox* chkMarketPriceFirst;
    TBaseControl* bcShowModel;
    TGroupBox* grpSplit;
    QLabel* lblSplitType;
    TKwComboBox* cbboSplitType;
    TKwCheckBox* chkFairSplit;
    TKwCheckBox* chkFairGPSplit;
    TKwCheckBox* chkFairZQSplit;
    TKwCheckBox* chkFairHGSplit;
    TKwCheckBox* chkFairJJSplit;
    TKwCheckBox* chkFairQZSplit;
    TKwEdit* edtFairSplit;
    TKwEdit* edtFairGPSplit;
    TKwEdit* edtFairZQSplit;
    TKwEdit* edtFairHGSplit;
    TKwEdit* edtFairJJSplit;
    TKwEdit* edtFairQZSplit;
    TGroupBox* grpConfirm;
    TKwCheckBox* chkSecConfirm;
    TKwCheckBox* chkResConfirm;
    TKwCheckBox* IsAutoUnitAmount;

    void cbboSplitTypeChange();
    void chkFairSplitClick();
    // As the overall box's click, but the class boxes keep whether they are enabled.
    void SyncSplitChecks();
    void FillShowModel();
    // Whether the "%" label behind each split edit shows.
    bool PercentShown() const;

protected:
    void SetSection() override;

private:
    void setupUi();
    void FormShow();
    // The overall box over the class boxes; LockClasses also enables or disables them.
    void ApplyOverallSplit(bool LockClasses);
    struct TSplitRow {
        TKwCheckBox* Check;
        TKwEdit* Edit;
        QLabel* Percent;
    };
    std::array<TSplitRow, 6> rows_{};
    QString paramSection_;
    int instrMode_ = 0;
};

}  // namespace orders
