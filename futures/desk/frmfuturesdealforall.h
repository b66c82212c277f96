#pragma once
// "增强交易": the enhanced ticket of the full futures desk, one on its own tab where the
// operator picks the order kind, and one on each condition tab, which fixes the kind. The
// ticket lays itself out for the kind (time condition, quote condition, take-profit, stop-loss,
// floating stop, manual pre-entrust), checks each input against the contract and its market's
// session as it is left, proposes prices and amounts from the desk parameters and the quote,
// and is reset between orders; "确定" hands the order to the engine of its kind.

#include "futures/desk/futureticketform.h"
#include "futures/services/futurepublic.h"
#include "orders/services/entrust/entrustforminput.h"
#include "orders/services/entrust/futureentrust.h"

#include <QPointer>
#include <QString>

class QAbstractButton;
class QAction;
class QLabel;
class QPushButton;
class QSpinBox;
class TBaseControl;
class TBcAsset;
class TBcDictionary;
class TBcEdit;
class TBcFund;
class TBcStockCode;
class TKwBitBtn;
class TKwDateTimePicker;
class TKwRadioButton;
class TPanel;

namespace futures {

class TfrmFutureEntrustViewRoot;
class TfrmFutureReadInfo;
class TfrmFutureTrendForm;
class TfrmPreEntrust;
class TKwKeyPad;
struct RHqEntrData;
struct RStockHoldData;

// The presets of the condition and take-profit/stop-loss scenarios (section
// "FutureEntrsut_Param"); counts and ticks are read without their thousands separators.
struct TFuturePlusParams {
    bool chkPlusExpand = false;
    QString bdtPlusType;
    // quote conditions by direction letter: trigger quote, times, relation, order-price kind, ticks
    struct TCondition {
        QString Trigger;
        int Times = 0;
        QString Relation;
        QString OrderPrice;
        int Ticks = 0;
    } BuyKC, SaleKC, BuyPC, SalePC;
    // take-profit and stop-loss of a long (Buy) or short (Sale) position
    struct TExit {
        QString Trigger;
        int Times = 0;
        QString Price;
        int Ticks = 0;
    } ZYBuy, ZYSale, ZSBuy, ZSSale;
    static TFuturePlusParams Read();
};

class TfrmFuturesDealForAll : public TFutureTicketForm {
    Q_OBJECT
public:
    TfrmFuturesDealForAll(QWidget* Desk, TfrmFutureTrendForm* Panel, TfrmFutureEntrustViewRoot* Entrusts,
                          TfrmPreEntrust* Monitor);
    ~TfrmFuturesDealForAll() override;

    void SetPreEntrust(TfrmPreEntrust* Monitor) { monitor_ = Monitor; }
    void SetEntrustView(TfrmFutureEntrustViewRoot* Entrusts) { entrusts_ = Entrusts; }
    // A condition tab's kind: chosen, laid out, the picker and its lock hidden.
    void FixEntrustType(const QString& Kind);
    QString EntrustType() const;

    // ---- controls ------------------------------------------------------------------------
    TPanel* pnlEntrustType;
    TBcDictionary* bcdctnryEntrustType;
    QPushButton* btnLockEntrustType;
    QPushButton* sbSetParam;
    TPanel* pnlMain;
    TPanel* pnlLeft;
    TPanel* pnlread;
    TfrmFutureReadInfo* ReadInfo = nullptr;
    QLabel* lblBuySale;
    TKwRadioButton* kwrbBuy;
    TKwRadioButton* kwrbSale;
    QPushButton* BcLockEntrustDirection1;
    TBcDictionary* bcdctnryPK;
    QPushButton* btnLockPK;
    TBcEdit* edtEntrustPrice;
    QSpinBox* udPrice;
    QPushButton* btnLastPrice;
    TBcEdit* edtEntrustAmount;
    QSpinBox* UpDown5;
    QPushButton* btnAllAmount;
    TPanel* pnlAmount;
    QPushButton* btnAmount_All;
    QPushButton* btnAmount_2;
    QPushButton* btnAmount_3;
    TBcEdit* edtdeposit;
    TBcEdit* edtBalance;
    // the triggers beside the price column
    TBcEdit* bcdtZYTrigger;
    QSpinBox* udZYTrigger;
    QPushButton* btnOtherZYPriceDiff;
    TBcEdit* bcdtZSTrigger;
    QSpinBox* udZSTrigger;
    QPushButton* btnOtherZSPriceDiff;
    TBcEdit* bcdtFloat;
    QSpinBox* udFloat;
    TKwDateTimePicker* dtmpBeginTime;
    QLabel* lblBeginTime;
    QPushButton* btnLockTriggerTime;
    // the condition panel
    TPanel* pnlOther;
    TBcDictionary* bcdctnry3;
    TBcEdit* bcdt3;
    QSpinBox* udZYTimes;
    QPushButton* btnLockOtherCondition;
    TBcDictionary* bcdctnryOtherZYPrice;
    QLabel* lbl4;
    TBcEdit* bcdt7;
    QSpinBox* udZYPrice;
    QPushButton* btnOtherLockZYPrice;
    TBcDictionary* bcdZSTrigger;
    QLabel* lbl2;
    TBcEdit* edtZSTrigger;
    QSpinBox* udZSTimes;
    QPushButton* btnLockZSTrigger;
    TBcDictionary* bcdctnryOtherZSPrice;
    QLabel* lbl6;
    TBcEdit* bcdt4;
    QSpinBox* udZSPrice;
    QPushButton* btnOtherLockZSPrice;
    TBcEdit* bcdtTriggerPrice;
    QSpinBox* udTriggerPrice;
    QPushButton* btnOtherLastPrice;
    TBcDictionary* bcTriggerMode;
    QLabel* lbl1;
    TKwDateTimePicker* dtmpStartTime;
    QLabel* lblStartTime;
    QPushButton* btnLockBeginTime;
    TKwDateTimePicker* dtmpEndTime;
    QLabel* lblEndTime;
    QPushButton* btnLockEndTime;
    TPanel* pnlConfirm;
    TKwBitBtn* btnYes;
    QPushButton* btnNo;
    TKwKeyPad* kwKey;
    TKwKeyPad* kwkypdAmount;
    QAction* actCtrlAltL;
    QAction* actCtrlAltU;

    // ---- the desk's hand-overs -----------------------------------------------------------
    void FillFromQuote(const RHqEntrData& Row);
    void FillFromHolding(const RStockHoldData& Row);
    void ApplyAmountLabel(QLabel* Label);
    void ApplyPriceLabel(QLabel* Label);
    Q_INVOKABLE void LockFocusedField();
    Q_INVOKABLE void UnlockAll();
    void FocusFirstEditable();

    // ---- handlers ------------------------------------------------------------------------
    void bcdctnryEntrustTypeChange();
    bool BcStockCode1Validate();
    bool LoadChannelAndHolder();
    bool bcdctnryPKValidate();
    bool edtEntrustPriceValidate();
    bool edtEntrustAmountValidate();
    bool dtmpBeginTimeValidate();
    bool dtmpStartTimeValidate();
    bool dtmpEndTimeValidate();
    void btnYesClick();
    void btnNoClick() { ResetEntry(); }
    void ResetEntry();
    void SetCloseTypeChoices();
    void sbSetParamClick();
    void LoadParams();

    // ---- shortcuts -----------------------------------------------------------------------
    void DefaultPriceByParams();
    void DefaultPriceByBaseParams();
    void btnLastPriceClick();
    void PriceKeyPadMarket();
    void FillAmountByShare(int Share);
    void AmountShareClick(QPushButton* Button, int Share);
    // The fly-out opens on a hover and closes when the mouse leaves for the panels.
    void SetAmountPanelOpen(bool Open);
    bool AmountPanelOpen() const { return amountOpen_; }
    bool RefreshBalanceAndMargin();
    void SetupAmountKeyPad();
    // Up (+1) or down (-1): a tick in a price, a buy unit in the amount.
    void StepPrice(int Direction);
    void StepAmount(int Direction);
    void SideClicked();

    // ---- the condition inputs --------------------------------------------------------------
    bool bcdtTriggerPriceValidate();
    bool bcdtZYTriggerValidate();
    bool bcdtZSTriggerValidate();
    bool bcdtFloatValidate();
    bool bcdctnry3Validate();
    bool bcdZSTriggerValidate();
    bool bcdt3Validate();
    bool edtZSTriggerValidate();
    bool bcdt4Validate();
    void btnOtherLastPriceClick();
    // "限价" (an absolute trigger) and "价差" (a distance from the entry price, signed).
    void btnOtherZYPriceDiffClick();
    void btnOtherZSPriceDiffClick();
    // One step of a condition input by its up-down or its keys (+1 up, -1 down).
    void StepCondition(TBcEdit* Edit, int Direction);

    // ---- the condition presets ------------------------------------------------------------
    bool FillStopPriceKinds();
    bool ApplyPlusScenario();
    bool ApplyTriggerScenario();

    // ---- the two engines -------------------------------------------------------------------
    bool SubmitConditionOrder();
    bool SubmitPlusOrder();

    // ---- state the desk and tests read ---------------------------------------------------
    TFuturePlusParams PlusParams;
    const QString& CloseTypeCode() const { return closeTypeCode_; }
    const QString& LastOpenClose() const { return lastOpenClose_; }
    const QString& PriceUnit() const { return priceUnit_; }
    int OpenTime() const { return openTime_; }
    int CloseTime() const { return closeTime_; }
    bool SecondConfirm() const { return secondConfirm_; }
    bool SuccessPrompt() const { return successPrompt_; }
    // The order-price edit of the kind: bcdtTriggerPrice for "3", else edtEntrustPrice.
    TBcEdit* OrderPriceEdit() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void BuildConditionInputs();
    void BindEvents();
    void BindConditionEvents();
    TBcEdit* ConditionEditOf(QObject* Watched) const;
    void FormShow() override;
    void ArrangeLayout(bool ShowInvestType);
    void PlaceLeftColumn();
    void PlaceByKind();
    void ShowHint2(const QString& Text) const override { ShowHint(Text); }
    void ToggleLock(QWidget* Input, QPushButton* Button);
    void BcLockEntrustDirection1Click();
    void ToggleTimeLock(TKwDateTimePicker* Picker, QPushButton* Button);
    void ToggleConditionLock(QPushButton* Button);
    void ToggleExitPriceLock(QPushButton* Button);
    void SetMaxOpenable(double Price, bool Show);
    bool CheckPriceLimits(double Price);
    int PickerTime(const TKwDateTimePicker* Picker) const;
    void SetPickerTime(TKwDateTimePicker* Picker, int Time);
    void BindPriceKeyPad(TBcEdit* Edit);
    // Before either engine sends: the direction's words, the quote, value and margin, and the
    // closable and margin checks by 70008; false when a check ends the run.
    bool PrepareSend(double Price, qint64 Amount);
    QString MoneyText(double Value) const;
    QString PriceText(double Price) const;
    void BindConditionKeyPad(TBcEdit* Edit);
    bool ConditionKeys(TBcEdit* Edit, QEvent* Event);
    bool TooLarge(double Value, const QString& Prefix);

    TfrmFutureTrendForm* panel_;
    TfrmFutureEntrustViewRoot* entrusts_;
    TfrmPreEntrust* monitor_;
    bool amountOpen_ = false;
    bool submitting_ = false;
    bool resetting_ = false;
    QString lastOpenClose_ = QStringLiteral("K");
    QString closeTypeCode_ = QStringLiteral("0");
    QString priceUnit_;
    int openTime_ = 0, closeTime_ = 0;
    bool secondConfirm_ = false, successPrompt_ = false;
};

// One enhanced ticket of the full desk, docked in its tab.
TfrmFuturesDealForAll* CreateEnhancedEntryPane(QWidget* Desk, TfrmFutureTrendForm* Panel,
                                               TfrmFutureEntrustViewRoot* Entrusts, TfrmPreEntrust* Monitor);

}  // namespace futures
