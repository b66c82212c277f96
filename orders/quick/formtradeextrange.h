#pragma once
// "组合交易": the combination trading page of the instruction host. Until its desk is built
// here it answers the host's keys: refresh and next page do nothing, Ctrl+Del asks and takes
// back the operator's open desk entrusts.

#include "framework/ui/forms/kwforms.h"

namespace orders {

class TfrmTradeExtrange : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmTradeExtrange(QWidget* owner = nullptr);

    void RefreshActivePage() { }
    void NextPage() { }
    int WithdrawAll();
};

}  // namespace orders
