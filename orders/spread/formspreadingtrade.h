#pragma once
// "套利交易": the futures-spot arbitrage and spread desk. Quote boards above, the trade
// windows and the order panes below; it docks and wires them and routes F5 to the pane on top.

#include "framework/ui/forms/kwforms.h"

#include <memory>

class QSplitter;
class QTabWidget;
class QWidget;

namespace orders {

class TfrmCombiEntrustTrade;
class TfrmFQCombiEntrust;
class TfrmFormUnitStockQuery;
class TfrmFuturequerydesk;
class TfrmMainEntrustQuery;
class TfrmMainRealDeal;
class TfrmSpreadHQQuery;
class TfrmSpreadFutureHQQuery;
class TfrmPairTrade;
struct TUnitStockQueryInitInfo;

class TfrmSpreadingTrade : public TKwForm {
    Q_OBJECT
public:
    TfrmSpreadingTrade();
    ~TfrmSpreadingTrade() override;

    QTabWidget* PageControl1;  // "股指行情", "套利行情"
    QWidget* tsfuturestock;
    QWidget* tsmultifuture;
    QTabWidget* pgcfuturestock;
    QWidget* tsfuturestocktrade;  // "期现交易"
    QWidget* pnlLeft;
    QWidget* pnlRight;
    QWidget* tsPairTrade;  // "套利交易"
    QWidget* tsComb;       // "组合交易"
    QWidget* pnlcenter;
    QWidget* tsfuturestockentrust;   // "委托查询"
    QWidget* tsfuturestockrealdeal;  // "成交查询"
    QWidget* tsHoldingManage;        // "持仓查询"

    TfrmMainEntrustQuery* EntrustPane = nullptr;
    TfrmMainRealDeal* DealPane = nullptr;
    TfrmFuturequerydesk* TemplateForm = nullptr;
    TfrmFQCombiEntrust* Basket = nullptr;
    TfrmFormUnitStockQuery* PositionPane = nullptr;
    TfrmCombiEntrustTrade* CombiEntrust = nullptr;
    TfrmSpreadHQQuery* SpotBoard = nullptr;
    TfrmSpreadFutureHQQuery* PairBoard = nullptr;
    TfrmPairTrade* PairTrade = nullptr;  // made on the first display of "套利交易"

    // Kind 1 the futures-spot trade page, 2 the pair trade page; the page change runs as the
    // operator's would.
    void SwitchToTradePage(int Kind);
    static void EmbedForm(QWidget* Form, QWidget* Parent);
    // F5: the pane of the active page runs its query (pages 4 to 6 only).
    void RefreshActivePage();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void PageChanging(int Leaving);
    void PageChanged(int Index);
    void FocusTemplateForm();

    std::unique_ptr<TUnitStockQueryInitInfo> positionInfo_;
    int currentPage_ = 0;
};

}  // namespace orders
