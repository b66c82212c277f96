#pragma once
// "多账户交易" of the portfolio menu: the trade page with the quote panel (the entry form
// goes below its right side), the asset analysis, entrust and deal pages, and for operators
// with right "1" of menu 5511 the company's strategies.

#include "orders/multiaccount/multiaccountmain.h"

namespace trendform {
class TFrmTrendForm;
}

namespace orders {

class TfrmEntrustViewRoot;
class TfrmMaintainStrategy;
class TfrmRealDealViewRoot;

namespace multiaccount {
class TfrmMultiEntrust;
}

class TfrmMultiEntrustMain : public multiaccount::TfrmMultiAccountMain {
    Q_OBJECT
public:
    explicit TfrmMultiEntrustMain(QWidget* owner = nullptr);
    ~TfrmMultiEntrustMain() override;

    TfrmEntrustViewRoot* EntrustView = nullptr;
    TfrmRealDealViewRoot* RealDealView = nullptr;
    trendform::TFrmTrendForm* QuotePanel = nullptr;
    TfrmMaintainStrategy* CompanyStrategyForm = nullptr;
    multiaccount::TfrmMultiEntrust* EntryForm = nullptr;

    QAction* actCtrlDel;
    QAction* actCtrlAltL;
    QAction* actCtrlAltU;

    void BuildPanes();
    bool PanesBuilt() const { return built_; }
    void actCtrlDelExecute();

protected:
    void showEvent(QShowEvent* e) override;
    void TabActivated() override;
    void RefreshEntrusts() override;
    void RefreshDeals() override;
    void FirstPainting() override;

private:
    void FormDestroy();
    bool built_ = false;
    bool destroyed_ = false;
};

}  // namespace orders
