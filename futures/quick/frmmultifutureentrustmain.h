#pragma once
// "多账户交易" of the futures menu: the trade page with the contract's quote panel on the left
// and the entry ticket on the right, the asset analysis, entrust and deal pages, and for
// operators with right "1" of menu 5511 the company's strategies.

#include "orders/multiaccount/multiaccountmain.h"

namespace orders {
class TfrmFutureMaintainStrategy;
}  // namespace orders

namespace futures {

class TfrmFutureEntrustViewRoot;
class TfrmFutureRealDealViewRoot;
class TfrmFutureTrendForm;
class TfrmMultiFutureEntrust;
class TfrmStockHolding;

class TfrmMultiFutureEntrustMain : public orders::multiaccount::TfrmMultiAccountMain {
    Q_OBJECT
public:
    explicit TfrmMultiFutureEntrustMain(QWidget* owner = nullptr);
    ~TfrmMultiFutureEntrustMain() override;

    TfrmStockHolding* HoldingForm = nullptr;
    TfrmFutureEntrustViewRoot* EntrustView = nullptr;
    TfrmFutureRealDealViewRoot* RealDealView = nullptr;
    TfrmFutureTrendForm* TrendForm = nullptr;
    orders::TfrmFutureMaintainStrategy* CompanyStrategyForm = nullptr;
    TfrmMultiFutureEntrust* Ticket = nullptr;

    void CreateChildForms();
    bool ChildFormsCreated() const { return built_; }

protected:
    void showEvent(QShowEvent* e) override;
    void TabActivated() override;
    void RefreshEntrusts() override;
    void RefreshDeals() override;

private:
    void FormDestroy();
    bool built_ = false;
    bool destroyed_ = false;
};

}  // namespace futures
