#pragma once
// "交易对手设置": the counterparty maintenance in one window, a tab each for the
// counterparties, their groups and the templates.

#include "framework/ui/forms/kwforms.h"

class TPageControl;
class TTabSheet;

namespace bank {

class TfrmRivalGroupFrame;
class TfrmTradeRivalGroupMgntFrame;
class TfrmTradeRivalMgntFrame;

class TfrmTradeRivalSet : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmTradeRivalSet(QWidget* Parent = nullptr);
    TPageControl* pgc1;
    TTabSheet* tsTradeRivalBase;
    TTabSheet* tsRivalGroup;
    TTabSheet* tsRivalTemplate;
    TfrmTradeRivalMgntFrame* fmTradeRival;
    TfrmTradeRivalGroupMgntFrame* fmRivalGroup;
    TfrmRivalGroupFrame* fmRivalTemplate;
};

// "交易对手模板" on its own: the template list hosted as the other two windows host theirs (the
// shell's close-all leaves a list frame standing as the window itself).
class TfrmRivalGroupWindow : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmRivalGroupWindow(QWidget* Parent = nullptr);
    TfrmRivalGroupFrame* fmRivalTemplate;
};

}  // namespace bank
