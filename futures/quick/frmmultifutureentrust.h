#pragma once
// "多账户交易" entry of the futures desk: a contract, a direction, an account strategy and a
// trade strategy, a total or a ratio and for limit orders a price, over the grid of the units
// that may trade the contract.

#include "futures/quick/multifutureinfo.h"

#include "framework/ui/forms/basedockform.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class TAutoPushHQ;
class TBaseControl;
class TBcEdit;
class TBcEntrustDirection;
class TBcStockCode;
class TKWQuery;
class TPanel;

namespace orders {
class TFutureEntrust;
}

namespace futures {

class TfrmFutureEntrustViewRoot;
class TfrmFutureTrendForm;
class TfrmMultiFutureEntGrid;
class TfrmStockHolding;

class TfrmMultiFutureEntrust : public TfrmBaseDock {
    Q_OBJECT
public:
    TfrmMultiFutureEntrust(QWidget* Owner, TfrmStockHolding* Holdings, TfrmFutureEntrustViewRoot* EntrustView,
                           TfrmFutureTrendForm* TrendForm);
    ~TfrmMultiFutureEntrust() override;

    void SetInstructionMode(bool On);
    void LinkTrendForm();
    void LoadStrategyLists();
    void LoadTicketParameters();
    void ApplyInputOrderLayout();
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
    QStringList AccountStrategyIds, TradeStrategyIds;
    int AccountStrategyId = 0, TradeStrategyId = 0;
    QString LastInterCode, LastDirection;
    QString OperatorNo, CompanyNo;
    int InputOrder = 0;
    int QuoteAmountUnit = 1;
    bool SkipNextDirectionCheck = false;
    bool CollapseAfterCalc = false;
    bool InstructionMode = false;
    bool DisUnitStock = false;

    // ---- controls ------------------------------------------------------------------------
    TPanel* pnlTop;
    TPanel* pnlGrid;
    TBcStockCode* bcStockCode;
    QPushButton* btnLockStockCode;
    TBcEntrustDirection* bcEntrustDirection;
    QPushButton* btnLockEntrustDir;
    TBaseControl* bcfundstr;
    QToolButton* SpeedButton1;
    QPushButton* btnLockFundstr;
    TBaseControl* bctradestr;
    QToolButton* SpeedButton2;
    QPushButton* btnLockTradeStr;
    TBcEdit* bcTradeInput;
    TBcEdit* bcInputPrice;
    QLabel* Label1;
    // "全选": ticks or unticks every line of the grid.
    QCheckBox* chkSelAll;
    QPushButton* btnCalc;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QPushButton* sbSetParam;
    QPushButton* btnMstr;
    QPushButton* btnsavestrs;
    TKWQuery* kwqryStr;
    TKWQuery* kwqryFundStr;
    TKWQuery* kwqryTradeStr;
    TKWQuery* qryStrategySplit;

    // ---- handlers ------------------------------------------------------------------------
    bool bcStockCodeValidate();
    bool bcEntrustDirectionValidate();
    void bcfundstrChange();
    bool bcfundstrValidate();
    void bctradestrChange();
    bool bctradestrValidate();
    void ShowTradeStrategyInputs(bool WithModeSix = true, bool WithMarketThree = true);
    bool bcTradeInputValidate();
    bool bcInputPriceValidate();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void btnMstrClick();
    void btnNoClick();
    void btnCalcClick();
    void btnYesClick();
    void btnsavestrsClick();
    void sbSetParamClick();
    void chkSelAllClick();
    void ToggleInputLock(QWidget* Input, QPushButton* Button);
    // The inputs the operator left locked come back locked with their values.
    void LoadLockConfig();
    void AmountKey(int Key);
    void PriceKey(int Key);
    void TakePriceFromLabel(QLabel* Label);
    void TakeAmountFromLabel(QLabel* Label);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    void setupUi();
    void FormShow();
    bool Idle() const;
    void ShowMessage(const QString& Text);
    bool AskYesNo(const QString& Text);
    void RefillPicker(TBaseControl* Picker, bool KeepIndex);
    void ApplyAccountStrategyOf(int StrategyId);
    QString LockValue(QWidget* Input) const;
    QString LockWhat(QWidget* Input) const;
    bool IsLocked(QPushButton* Button) const;

    std::unique_ptr<TAutoPushHQ> quote_;
    bool shownOnce_ = false;
};

TfrmMultiFutureEntrust* CreateMultiFutureEntrustTicket(QWidget* Owner, TfrmStockHolding* Holdings,
                                                       TfrmFutureEntrustViewRoot* EntrustView,
                                                       TfrmFutureTrendForm* TrendForm);

}  // namespace futures
