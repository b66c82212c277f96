#pragma once
// The "持仓查询" page: the position view's root, its hidden trunk and its leaf.

#include "orders/services/views/formdataviewroot.h"
#include "orders/services/views/positionhooks.h"

namespace orders {

class TfrmUnitStockViewLeaf;

class TfrmUnitStockViewRoot : public TfrmDataViewRoot {
    Q_OBJECT
public:
    explicit TfrmUnitStockViewRoot(QWidget* owner = nullptr);

    void InitView() override;
    void FormShow() override;
    void RefreshLeaf();
    void SetSingleEntrustHook(const TTakePositionProc& Proc, QObject* Form);
    void SetBatchEntrustHook(const TTakePositionProc& Proc, QObject* Form);
    TfrmUnitStockViewLeaf* UnitStockLeaf() const;
};

// Makes sure the position store exists, then the view, owned by Owner.
TfrmUnitStockViewRoot* CreateUnitStockView(QWidget* Owner);

}  // namespace orders
