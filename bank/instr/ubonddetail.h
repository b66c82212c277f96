#pragma once
// "现券买卖": the frame of one interbank bond outright-trade instruction or deal: fund, unit
// and trader, counterparty with its dealer and account, investment type, bond, direction,
// speed and settlement date, settlement and clear types, and the prices, yield, face amount,
// interest and settlement amount it keeps consistent while the user types.

#include "bank/frame/ubaseframe.h"
#include "bank/instr/fixedtradedef.h"
#include "bank/instr/ubondinfoshowui.h"

#include <functional>

class QAbstractButton;
class QLabel;
class QRadioButton;
class QToolButton;
class TBaseControl;
class TBcAsset;
class TBcDictionary;
class TBcEdit;
class TBcFund;
class TBcOperator;
class TBcStockCode;
class TKwButton;
class TKwDateTimePicker;
class TKwMemo;
class TPanel;

namespace bank {

class TbsfrmBondDetail : public TBaseFrame {
    Q_OBJECT
public:
    explicit TbsfrmBondDetail(QWidget* Owner = nullptr);

    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcOperator* bcOperator;
    TBcDictionary* TradeRivalType;
    TBaseControl* bcTradeRival;
    QLabel* Label1;
    TKwButton *btnRivalOperator, *btnRivalBankNo;
    TBcDictionary* bcInvestType;
    TBcStockCode* bcStockCode;
    TPanel *Panel3, *Panel2;
    QLabel *lblEntrustDir, *lblClearSpeed, *lblSettleDate, *lbDealRemark, *lblenddate;
    QRadioButton *rbBuy, *rbSale, *rbSellBack, *rbT0, *rbT1;
    TKwDateTimePicker* dtSettleDate;
    TBcEdit *edtNetPrice, *edtFullPrice, *edtProfitRatio;
    QToolButton* btnTargetValue;
    TBcEdit* edtBalance;
    TBcDictionary *bcSettleType, *bcClearType;
    TBcEdit *edtPriceDiff, *edtBondInterest, *edtFullBalance, *edtDealNo;
    TKwMemo* mmoRemark;
    TKwDateTimePicker* kwEndDate;
    QToolButton *btnLockFund, *btnLockAsset, *btnLockRival, *btnLockInvest, *btnLockCode, *btnLockOperator, *btnLockRemark,
        *btnLockDirection, *btnLockClearSpeed, *btnLockSettleDate, *btnLockSettleType, *btnLockClearType,
        *btnLockBondInterest;
    // The lock buttons of the entry, in the order above (the interest mode's not among them).
    QList<QToolButton*> LockButtons() const;

    // Published.
    int iFundId() const { return fundId_; }
    void SetiFundId(int Value);
    int iCombiID = 0;
    QString sBusinClass = QStringLiteral("2");
    bool bPriceControl = false;
    QString sDealStatus;
    bool bExecuteCompleted = false;
    bool bUnderInquire = false;
    QString sMode = QStringLiteral("1");
    QString sCombiMode, sCombiSubMode;

    QString LockSection;
    bool WarnOnLock = false;

    // The locks of the entry: a locked control is disabled and kept for the next instruction
    // and, per operator, for the next opening in the new state.
    bool LockControl(QWidget* Control, QAbstractButton* Button);
    void btnLockFundClick();
    void btnLockAssetClick();
    void btnLockRivalClick();
    void btnLockInvestClick();
    void btnLockCodeClick();
    void btnLockDirectionClick();
    void btnLockClearSpeedClick();
    void btnLockSettleDateClick();
    void btnLockSettleTypeClick();
    void btnLockClearTypeClick();
    void btnLockOperatorClick();
    void btnLockRemarkClick();
    void RestoreLocks();
    void FocusNextInput(QWidget* Control);
    bool FocusIfEnabled(QWidget* Control);
    // The counterparty's trader and bank account, with a counterparty chosen.
    void btnRivalOperatorClick();
    void btnRivalBankNoClick();
    // "0" view only while the counterparty cannot be changed, else "1".
    QString RivalEditMode() const;

    std::function<void(QObject*, bool&)> OnBondCodeValidate, OnBalanceValidate, OnFundValidate;
    std::function<void(QObject*)> OnFundChange, OnAssetChange, OnInvestTypeChange;

    // The window's operations.
    void LoadAccountInfo(const QString& Mode, const QString& BusinClass, const RAccountInfo* Info);
    void GetAccountInfo(RAccountInfo& Info);
    void LoadTradeRivalInfo(const QString& Mode, const QString& BusinClass, const RTradeRivalInfo* Info);
    void GetTradeRivalInfo(RTradeRivalInfo& Info);
    void LoadBasicInfo(const QString& Mode, const QString& DirectionList, const RBasicInfo* Info);
    void GetBasicInfo(RBasicInfo& Info);
    void LoadBondDetail(const QString& Mode, const RBondDetail* Detail);
    bool GetBondDetail(RBondDetail& Detail);
    void GetOtherTradeDetail(ROtherTradeDetail& Detail);
    bool CheckBondDetail(bool AsDeal);
    bool CheckSellRights();
    bool CheckSellBackRight(bool ShowMessage);
    void ClearBondDetail();
    void ApplyFormState(const QString& Mode);
    void ApplyTraderEditableElements();
    void RevalidateCodeAndPrices();
    QString GetEntrustDirection() const;
    void SetEntrustDirection(const QString& Code);
    void SetSettleSpeed(const QString& Code);
    void SetTradeRival(const QString& Id);
    void FocusDirection();
    void EnableDirection(bool Flag);
    qint64 GetAmount() const;
    void RefreshTradeRival();
    void SetDefaultSettleType(const QString& RivalId);
    void SetClearTypeReadOnly();
    void SetSettleTypeReadOnly();

    bool DoFrameCall(const QString& Name, const QVariantList& Args) override;

    // The value handlers.
    void bcStockCodeValidate(bool& Valid);
    void edtNetPriceValidate(bool& Valid);
    void edtFullPriceValidate(bool& Valid);
    void edtProfitRatioValidate(bool& Valid);
    void edtBalanceValidate(bool& Valid);
    void edtBondInterestValidate(bool& Valid);
    void edtFullBalanceChange();
    // The fees of the deal states from the back office's fee function, sent to the fee frame.
    void CalcFees();
    void edtFullBalanceValidate(bool& Valid);
    void dtSettleDateValidate(bool& Valid);
    void btnTargetValueClick();
    void btnLockBondInterestClick();
    void rbBuyClick();
    void rbT0Click();
    void bcFundChange();
    void bcFundValidate(bool& Valid);
    void bcAssetChange();
    void bcAssetValidate(bool& Valid);
    void bcInvestTypeChange();
    void bcTradeRivalRefresh(QStringList& Items);
    void bcTradeRivalChange();
    void bcTradeRivalValidate(bool& Valid);

    double CalcAccruedInterest();
    double GetEffectiveNetPrice();
    bool AfterBondCodeChosen(const QString& InterCode);
    void SendInstrInfo(const QString& Flag);
    void RecalcSettleDate();
    void UpdateSettleSpeedState();
    void RefreshSettleDateDisplay();
    void UpdateSellBackState(bool FocusBuy);
    void ArrangeDirectionButtons();
    void ApplySellBackDefaults();
    int GetTradeDate();
    int GetFundBusinessDate() const;
    void ShowReadyMessage(const QString& Text);

    // Interest per 100, the last computed one, the bond's reference price and yield kind.
    double AccruedInterest = 0, ComputedInterest = 0, ReferencePrice = 0;
    QString YieldKind;
    QString RivalTraderId = QStringLiteral("0"), RivalTraderName, RivalAccountNo = QStringLiteral("0");
    const TBondProperty* BondProperty = nullptr;
    bool Loading = false, Ready = false;
    int TradeDate = 0, EndDate = 0;
    QString InvestType, RivalId;
    // The manual interest mode: the interest lock shows "锁定".
    bool ManualInterest() const;
    const RBondDetail& LoadedDetail() const { return detail_; }

private:
    void setupUi();
    void ConnectLocks();
    void LockEntryFields();
    void UnlockEntryFields();
    void PaintDirection();
    void ApplyAccountReadOnly(const QString& Mode);
    void ApplyDealNoReadOnly(const QString& Mode);
    void ApplyRivalReadOnly(const QString& Mode);
    void ApplyRivalEditRule();
    void ApplyRivalAutoEdit();
    void InitEndDate();
    void UpdateDeviation();
    void UpdateSettleBalance(bool AlwaysEffective);
    bool Refuse(const QString& Text, QWidget* Focus);
    bool Recalculates() const;
    QString SpeedText() const;
    bool IsDealing() const;
    int ModeKind() const;
    void SetSettleDate(int Date);
    int SettleDateInt() const;
    void SetEditEnabled(TBcEdit* Edit, bool On);
    double F() const;
    double P() const;
    double Q() const;
    double Y() const;
    double T() const;
    double S() const;
    static void SetText(TBcEdit* Edit, double Value, const char* Mask);
    static void Revalidate(TBcEdit* Edit);

    int fundId_ = 0;
    bool restoringLocks_ = false;
    RBondDetail detail_;
    QString captured10503_;
    QString lastInterCode_, lastDirection_, lastRival_;
    bool keepLoadedInterest_ = false;
    bool settingAccount_ = false;
    qint64 amount_ = 0;
};

// The validators of a frame's controls in tab order: the first refusing one takes the focus.
bool ValidateFrameControls(TBaseFrame* Frame);
// False for an empty counterparty; asks when the fund's template for it names none.
bool ConfirmRivalInTemplate(const QString& FundId, const QString& RivalNo, const QString& Direction);

}  // namespace bank
