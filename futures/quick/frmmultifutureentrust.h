#pragma once
// "多账户交易" entry of the futures desk: a contract, a direction, an account strategy and a
// trade strategy, a total or a ratio and for limit orders a price, over the grid of the units
// that may trade the contract.

#include "futures/quick/multifutureinfo.h"

#include "orders/multiaccount/multientryhead.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QCheckBox;
class TAutoPushHQ;

namespace orders {
class TFutureEntrust;
}

namespace futures {

class TfrmFutureEntrustViewRoot;
class TfrmFutureTrendForm;
class TfrmMultiFutureEntGrid;
class TfrmStockHolding;

class TfrmMultiFutureEntrust : public orders::multiaccount::TfrmMultiEntryHead {
    Q_OBJECT
public:
    TfrmMultiFutureEntrust(QWidget* Owner, TfrmStockHolding* Holdings, TfrmFutureEntrustViewRoot* EntrustView,
                           TfrmFutureTrendForm* TrendForm);
    ~TfrmMultiFutureEntrust() override;

    void SetInstructionMode(bool On);
    void LinkTrendForm();
    void LoadTicketParameters();
    void RefreshContractQuote();
    // Answers whether the strategy can go without a quote; Message says why not.
    bool CheckQuoteForStrategy(QString& Message) const;
    // The model unit's net value into the record's trade rule; false with the text to show.
    bool LoadModelAccountNetValue(QString& Message);
    // The window's leaving flag: the validators stand still while it is set.
    std::function<bool()> Leaving;

    // ---- state ---------------------------------------------------------------------------
    TMultiEntrustInfo EntrustInfo;
    RMultiSingleEntrustParam EntrustParam;
    std::unique_ptr<orders::TFutureEntrust> Order;
    TfrmStockHolding* Holdings = nullptr;
    TfrmFutureEntrustViewRoot* EntrustView = nullptr;
    QPointer<TfrmFutureTrendForm> TrendForm;
    TfrmMultiFutureEntGrid* DetailGrid = nullptr;
    QString LastInterCode, LastDirection;
    int QuoteAmountUnit = 1;
    bool SkipNextDirectionCheck = false;
    bool CollapseAfterCalc = false;
    bool InstructionMode = false;
    bool DisUnitStock = false;

    // ---- controls ------------------------------------------------------------------------
    // "全选": ticks or unticks every line of the grid.
    QCheckBox* chkSelAll;

    // ---- handlers ------------------------------------------------------------------------
    bool bcStockCodeValidate() override;
    bool bcEntrustDirectionValidate() override;
    void bctradestrChange() override;
    bool bctradestrValidate() override;
    void ShowTradeStrategyInputs(bool WithModeSix = true, bool WithMarketThree = true);
    bool bcTradeInputValidate() override;
    bool bcInputPriceValidate() override;
    void SpeedButton1Click() override;
    void SpeedButton2Click() override;
    void btnMstrClick() override;
    void btnNoClick() override;
    void btnCalcClick() override;
    void btnYesClick() override;
    void btnsavestrsClick() override;
    void sbSetParamClick() override;
    void chkSelAllClick();
    void AmountKey(int Key) override;
    void PriceKey(int Key) override;
    void TakePriceFromLabel(QLabel* Label);
    void TakeAmountFromLabel(QLabel* Label);

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    void setupUi();
    void FormShow() override;
    bool Idle() const override;
    void ApplyAccountStrategyOf(int StrategyId) override;

    std::unique_ptr<TAutoPushHQ> quote_;
};

TfrmMultiFutureEntrust* CreateMultiFutureEntrustTicket(QWidget* Owner, TfrmStockHolding* Holdings,
                                                       TfrmFutureEntrustViewRoot* EntrustView,
                                                       TfrmFutureTrendForm* TrendForm);

}  // namespace futures
