#pragma once
// What the multi-account window asks of the panes it docks, and the factories that make
// them; the query panes install theirs, and a factory not installed answers nothing.

#include "orders/desk/deskpanes.h"

#include <functional>

class QObject;
class QWidget;

namespace orders {

class TDeskPositionPane : public TDeskPane {
public:
    // "1": the exchange markets only.
    virtual void SetMarketLimit(const QString& Limit) = 0;
    // What a double click on a position hands on: sender, asset unit, inter code.
    virtual void SetPositionDblClick(std::function<void(QObject*, int, const QString&)> Proc) = 0;
};

struct TMultiDeskFactories {
    std::function<TDeskPositionPane*(QWidget* host)> CreateUnitStockQueryPane;
    // The deal pane of display kind 0..5, its top panel hidden.
    std::function<TDeskPane*(QWidget* host, int kind)> CreateRealDealPaneMulti;
    std::function<TDeskPane*(QWidget* host, TDeskPane* instrPane)> CreateEntrustPaneMulti;
};

TMultiDeskFactories& MultiDeskFactories();

}  // namespace orders
