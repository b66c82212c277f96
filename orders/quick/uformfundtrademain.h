#pragma once
// "场内开基申赎": the desk for subscribing and redeeming exchange-listed open-end funds. The
// entrust and deal panes on the left, the holdings above the fund ticket on the right.

#include "orders/desk/dockmainform.h"

#include <QPointer>

class QAction;
class QSplitter;
class TPageControl;
class TPanel;
class TTabSheet;

namespace orders {

class TFundSingleEntrust;
class TfrmFundStockInfo;
class TfrmMainEntrustQuery;
class TfrmMainRealDeal;

class TfrmFundTradeMain : public TfrmDockMain {
    Q_OBJECT
public:
    explicit TfrmFundTradeMain(QWidget* owner = nullptr);
    ~TfrmFundTradeMain() override;

    void GetLayoutInfo(TLayoutInfo& Info) override;
    // F5: holdings, entrusts, deals.
    void actRefreshExecute();

    TfrmMainEntrustQuery* EntrustPane() const { return entrustPane_; }
    TfrmMainRealDeal* DealPane() const { return dealPane_; }
    TfrmFundStockInfo* HoldingsPane() const { return holdings_; }
    TFundSingleEntrust* Ticket() const { return ticket_; }

    TPanel* pnlMain;
    TPageControl* pgQuery;
    TTabSheet* tsEntrust;
    TTabSheet* tsRealDeal;
    QSplitter* splMain;
    TPageControl* pgStock;
    TTabSheet* tsStock;
    TPanel* pnlTicket;
    QAction* actRefresh;

private:
    void setupUi();
    void FreeForms();
    TfrmMainEntrustQuery* entrustPane_ = nullptr;
    TfrmMainRealDeal* dealPane_ = nullptr;
    TfrmFundStockInfo* holdings_ = nullptr;
    TFundSingleEntrust* ticket_ = nullptr;
};

}  // namespace orders
