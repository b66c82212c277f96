#pragma once
// "指令审批": the menu window of instruction approval, holding one flow approval window
// loaded for the login operator, its page titled with the count waiting for him.

#include "framework/ui/forms/kwforms.h"

class QAction;
class QLabel;
class QWidget;
class TPageControl;
class TTabSheet;

namespace bank {

class TfrmInstrFlowApprove;

class TApproveForm : public TKwForm {
    Q_OBJECT
public:
    explicit TApproveForm(QWidget* Parent = nullptr);

    QLabel* lblNoneRights;
    TPageControl* pgMain;
    TTabSheet* tsFlowApprove;
    QWidget* pnlFlowApprove;
    QAction* actRef;
    TfrmInstrFlowApprove* FlowApprove = nullptr;

    // The count query the approval window gets as its pending count.
    static QString PendingCountQuery();
    void CountPendingApprovals(int Mode);
    void pgMainChange();
    void actRefExecute();

private:
    void FormCreate();
    void CreateFlowApprove();
    void LoadFlowApprove();
};

}  // namespace bank
