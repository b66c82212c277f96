#pragma once
// The five-panel compact futures desk "期货交易": quote pages and the asset bar on top; below
// them the data pages, the compact trend panel and the entry pages "普通委托" and "增强交易"
// side by side. The enhanced page and the pre-entrust page need right "1" of menu "5805".

#include "futures/lite/desk/futuresdeallitedesk.h"

namespace futures {

class TfrmFuturePlusTradeStyleTwo;
class TfrmFuturesDealForAllLite;
class TfrmFutureSingleEntrustLite;

class TfrmFuturesDealFiveMain : public TfrmFuturesDealLiteDesk {
    Q_OBJECT
public:
    explicit TfrmFuturesDealFiveMain(QWidget* parent = nullptr);
    ~TfrmFuturesDealFiveMain() override;

    QWidget* pnlHQ;
    QWidget* pnlEntrust;
    QTabWidget* pgEntrust;
    QWidget *tsSingle, *tsPlus;

    TfrmFutureSingleEntrustLite* SingleTicket() const { return single_; }
    TfrmFuturePlusTradeStyleTwo* PlusStyleTwo() const { return plusTwo_; }
    TfrmFuturesDealForAllLite* ForAllTicket() const { return forAll_; }
    // chkPlusTradeStyle as read at show.
    bool EnhancedStyle() const { return plusStyle_; }
    TfrmFutureLiteTicket* ActiveTicket() const override;

    // Without right "1": no "增强交易" and no "F9预埋单监控".
    void ApplyEnhancedRight();
    void btnCloseHQClick();

protected:
    void FirstShow() override;
    void RefreshActivePanes() override;
    void DataPageChanged() override;

private:
    void EntryPageChanged();
    void FreePanes();

    TfrmFutureSingleEntrustLite* single_ = nullptr;
    TfrmFuturePlusTradeStyleTwo* plusTwo_ = nullptr;
    TfrmFuturesDealForAllLite* forAll_ = nullptr;
    bool plusStyle_ = false;
};

}  // namespace futures
