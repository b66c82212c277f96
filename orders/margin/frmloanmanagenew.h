#pragma once
// The two other margin-loan monitors of the risk desk, on the newest monitor's window:
// "监控平仓" lists one row per loan unit under a totals footer, with the local position store's
// view or the trade operator's positions below; "借贷管理" computes each unit's assets, lines
// and status itself from the queried amounts.

#include "orders/margin/frmloanmanagenewmore.h"

namespace orders {

class TfrmLoanManageNew : public TfrmLoanManageNewMore {
    Q_OBJECT
public:
    explicit TfrmLoanManageNew(QWidget* owner = nullptr) : TfrmLoanManageNewMore(TLoanWindowKind::UnitLevel, owner) { }
};

class TfrmLoanManage : public TfrmLoanManageNewMore {
    Q_OBJECT
public:
    explicit TfrmLoanManage(QWidget* owner = nullptr) : TfrmLoanManageNewMore(TLoanWindowKind::FirstGeneration, owner) { }
};

}  // namespace orders
