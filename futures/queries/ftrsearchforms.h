#pragma once
// The condition dialogs of the futures entrust and deal queries: the equity unit queries'
// dialogs limited to the futures markets and directions, with a range of at most 60 days.

#include "futures/queries/futureunitconditions.h"
#include "orders/queries/searchformunitentrust.h"
#include "orders/queries/searchformunitrealdeal.h"

namespace futures {

// "委托查询条件设置".
class TfrmFtrSearchFormUnitEntrust : public orders::TfrmSearchFormUnitEntrust {
    Q_OBJECT
public:
    explicit TfrmFtrSearchFormUnitEntrust(QWidget* owner, std::function<QDate()> Today = {});

    void LoadConditions() override;
    bool CheckConditions() override;
    TFtrEntrustChoices FtrChoices() const;
};

// "成交查询条件设置".
class TfrmFtrSearchFormUnitRealDeal : public orders::TfrmSearchFormUnitRealDeal {
    Q_OBJECT
public:
    explicit TfrmFtrSearchFormUnitRealDeal(QWidget* owner, std::function<QDate()> Today = {});

    void LoadConditions() override;
    bool CheckConditions() override;
    TFtrRealDealChoices FtrChoices() const;
};

}  // namespace futures
