#pragma once
// "分发颜色设置": the deal list's seven row colours of section "SECTION_DEALMGNTCOLOR" on the
// colour-setting frame; "恢复默认" shows the defaults, "确定" writes them.

#include "framework/ui/forms/kwforms.h"

class QPushButton;

namespace bank {

class TFrameColorSet;

class TfrmDealMgntColorSet : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmDealMgntColorSet(QWidget* Owner = nullptr);

    TFrameColorSet* frmDealMgntclrst;
    QPushButton *btnOk, *btnCancel, *btnDefault;

    void btnOkClick();
    void btnDefaultClick();
};

// True when the dialog closed with "确定".
bool ShowDealColorSet(QWidget* Owner = nullptr);

}  // namespace bank
