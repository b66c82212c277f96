#pragma once
// "单笔委托": the trading desk's single entrust ticket as the combination and portfolio windows
// use it to enter one line against a template. Its settings are fixed rather than the
// operator's, it has no settings dialog, and its locks are kept apart from the desk's tickets.

#include "orders/desk/usingleentrustframe.h"

class QPushButton;

namespace orders {

class TSingleEntrustModel : public TSingleEntrust {
    Q_OBJECT
public:
    // The openers pass kind 1 (quote-free), trade mode 2 (free entrust) and no panes.
    TSingleEntrustModel(QWidget* owner, bool quoteFree = true, int tradeMode = 2, TDeskPane* instrPane = nullptr,
                        TfrmUnitStockViewRoot* positionView = nullptr, TDeskEntrustPane* entrustPane = nullptr,
                        trendform::TFrmTrendForm* quotePanel = nullptr);

    QPushButton* btnClose;  // "关闭"

protected:
    void LoadParams() override;
};

}  // namespace orders
