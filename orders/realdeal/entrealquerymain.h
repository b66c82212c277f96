#pragma once
// "委托成交查询": the entrust query and the deal query side by side as two tabs of one desk
// window; F5 refreshes the tab in front.

#include "orders/desk/dockmainform.h"

class QAction;
class TPageControl;
class TTabSheet;

namespace orders {

class TfrmEntrust;
class TfrmRealDeal;

class TfrmUEntRealQueryMain : public TfrmDockMain {
    Q_OBJECT
public:
    explicit TfrmUEntRealQueryMain(QWidget* Owner = nullptr);
    ~TfrmUEntRealQueryMain() override;
    void GetLayoutInfo(TLayoutInfo& Info) override;

    TPageControl* pgcMain;
    TTabSheet *tsEntrustQuery, *tsRealDealQuery;
    QAction* actRefresh;
    TfrmEntrust* EntrustForm = nullptr;
    TfrmRealDeal* RealDealForm = nullptr;

    void actRefreshExecute();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    bool shown_ = false;
};

}  // namespace orders
