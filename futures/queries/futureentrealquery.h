#pragma once
// "委托成交查询" of the futures desk: the futures entrust query and the futures deal query as
// two tabs of one desk window, each querying on its own.

#include "orders/desk/dockmainform.h"

class TPageControl;
class TTabSheet;

namespace futures {

class TfrmFutureUnitEntrust;
class TfrmFutureRealDeal;

class TfrmUFtrEntRealQueryMain : public orders::TfrmDockMain {
    Q_OBJECT
public:
    explicit TfrmUFtrEntRealQueryMain(QWidget* Owner = nullptr);
    ~TfrmUFtrEntRealQueryMain() override;
    void GetLayoutInfo(orders::TLayoutInfo& Info) override;

    TPageControl* pgcMain;
    TTabSheet *tsEntrustQuery, *tsRealDealQuery;
    TfrmFutureUnitEntrust* EntrustForm = nullptr;
    TfrmFutureRealDeal* RealDealForm = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    bool shown_ = false;
};

}  // namespace futures
