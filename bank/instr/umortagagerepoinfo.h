#pragma once
// "质押式回购": the frame of one interbank pledged repo's terms: fund, unit and trader,
// counterparty, repo days with their repo code, direction and speed, both settlement dates and
// types, rate and the real rate after fees, amount and the maturity repayment, and the bonds
// pledged for it, which set the amount.

#include "bank/frame/ubaseframe.h"
#include "bank/instr/fixedtradedef.h"

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QRadioButton;
class QToolButton;
class QTableView;
class TBaseControl;
class TBcAsset;
class TBcDictionary;
class TBcEdit;
class TBcFund;
class TBcOperator;
class TBcStockCode;
class TKwButton;
class TKwDataSet;
class TKwDateTimePicker;
class TKwMemo;
class TPanel;

class TDataGridModel;

namespace bank {

class TMortagageRepoInfo : public TBaseFrame {
    Q_OBJECT
public:
    explicit TMortagageRepoInfo(QWidget* Owner = nullptr);
    ~TMortagageRepoInfo() override;

    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcOperator* bcOperator;
    TBaseControl* bcTradeRival;
    TBcDictionary* TradeRivalType;
    TKwButton *btnRivalOperator, *btnRivalBankNo;
    TBcEdit* edtHGDays;
    QLabel *lblEntrustDir, *lblClearSpeed, *lblFirstDate, *lblSecondDate, *lblRemark, *lblenddate;
    QRadioButton *rbBuy, *rbSale, *rbT0, *rbT1;
    TKwDateTimePicker *dtFirstSettleDate, *dtSecondSettleDate, *kwEndDate;
    TBcDictionary *bcFirstSettleType, *bcSecondSettleType;
    TBcEdit *edtHgRatio, *edtRealRatio, *edtTradeBalance, *edtRealHgDays, *edtSecondFullBalance, *edtSecondBigFullBalance;
    TPanel *pnlFundNetValueChange, *pnlFundProfit, *pnlBottom, *pnlMortagageButtons;
    TBcEdit *edtFundNetValueChange, *edtFundProfit;
    TBcStockCode* RedeemCode;
    TBcEdit* edtDealNo;
    TKwMemo* mmoRemark;
    QTableView* dbgdMortagageRepo;
    std::unique_ptr<TKwDataSet> qryMortagageRepo;
    TDataGridModel* MortagageModel;
    QLabel* lblMortagageSum;
    TKwButton *btnAdd, *btnModify, *btnRemove;
    // The locks, in the order they are restored.
    QToolButton *btnLockFund, *btnLockAsset, *btnLockRival, *btnLockHGDays, *btnLockDir, *btnLockSettleSpeed,
        *btnLockFirstDate, *btnLockSecondDate, *btnLockFirstType, *btnLockSecondeType, *btnLockOperator, *btnLockRemark;

    // The frame's state.
    QString FundId, CombiId, InvestType, FormState, DealExecuteStatus, BusinClass = QStringLiteral("2"), RivalId;
    int RepoDays = 0, RealRepoDays = 0, InstructionNo = 0, DailyInstructionNo = 0, TradeDate = 0;
    double PledgedTradeSum = 0, ComputedSecondBalance = 0;
    bool FromOwnInquiry = false, Loading = false, Ready = false, LockFlag = false, SettleTypePairing = false;
    QString TraderEditable = QStringLiteral("1,2,3,4,5,6,7,8,9"), PledgeMode = QStringLiteral("0");
    RMortagageRepoInfo Loaded;
    QStringList MortagageRows;
    QString RivalTraderId = QStringLiteral("0"), RivalTraderName, RivalAccountNo = QStringLiteral("0");
    // The counterparty whose trader and account were last looked up.
    QString LastRivalSeen;
    QString LockSection;
    bool WarnOnLock = false;

    // Hooks of the window: days and speed changed, and whether Tab past the last control
    // was taken elsewhere.
    std::function<void(QObject*)> OnHgDaysChange, OnSettleSpeedChange;
    std::function<bool()> OnLastControl;
    // The pledged-bond dialog is modal: tests answer it through this seam.
    std::function<void(QWidget* Dialog)> BeforeBondDialog;

    // Loading, in the window's order.
    void LoadAccountInfo(const QString& State, const QString& BusinClass, const RAccountInfo* Account);
    void LoadTradeRivalInfo(const QString& State, const QString& BusinClass, const RTradeRivalInfo* Rival);
    void LoadRepoInfo(const QString& State, const RMortagageRepoInfo* Repo);
    void LoadBasicInfo(const QString& State, const QString& BusinClass, const RBasicInfo* Basic);
    void LoadOtherTradeDetail(const QString& State, const ROtherTradeDetail* Detail, const QString& BusinClass);
    void ApplyFormState(const QString& State);
    void ApplyTraderEditableElements();

    // Checks before a save or deal; each shows its message and focuses the control.
    bool CheckFundAsset();
    bool CheckOperator();
    // The counterparty before a save or a deal: required or refused by 10122 and 10503.
    bool CheckTradeRival();
    bool CheckDealNo();
    bool CheckRepoTerms(bool CombiDeal);
    bool CheckDvpSettleType();
    // The entrust rights of the combination on the repo code and direction.
    bool CheckRepoCodeRights();
    // The confirmation kind of classes "K" and "D" by the off-exchange configuration; "0" else.
    QString RivalConfirmKind() const;
    void SetTradeRival(const QString& RivalId);
    // Whether the counterparty may be changed: by the state's kind, 10122 and 10503.
    void ApplyRivalReadOnly(const QString& State);
    void ApplyRivalEditRule();
    void ApplyRivalAutoEdit();

    // The locks: a locked input keeps its value for the next instructions.
    bool ToggleLock(QWidget* Control, QAbstractButton* Button);
    void btnLockFundClick();
    void btnLockAssetClick();
    void btnLockRivalClick();
    void btnLockHGDaysClick();
    void btnLockDirClick();
    void btnLockSettleSpeedClick();
    void btnLockFirstDateClick();
    void btnLockSecondDateClick();
    void btnLockFirstTypeClick();
    void btnLockSecondeTypeClick();
    void btnLockOperatorClick();
    void btnLockRemarkClick();
    void RestoreLocks();
    void FocusNextInput(QWidget* Control);

    // Writing back.
    void GetAccountInfo(RAccountInfo& Account);
    void GetTradeRivalInfo(RTradeRivalInfo& Rival);
    void GetRepoInfo(RMortagageRepoInfo& Repo);
    void GetBasicInfo(RBasicInfo& Basic);
    void GetOtherTradeDetail(ROtherTradeDetail& Detail);
    void ClearRepoTerms();

    QString GetEntrustDirection() const;
    int GetSettleSpeed() const;
    void SetEntrustDirection(const QString& Code);
    void SetSettleSpeed(const QString& Code);

    // The terms' calculations.
    int GetTradeDate();
    void RecalcSettleDates();
    void RecalcSecondFullBalance();
    void RecalcRealRate();
    void ApplyRivalSettleTypes(const QString& Rival);
    void RevalidateTerms();
    bool AddHGCode(int Days, QString& InterCode);

    // The pledged bonds.
    bool AddMortagageBond(const QString& BondText);
    bool MortagageBondExists(const QString& Fund, const QString& Combi, const QString& InvestType,
                             const QString& InterCode) const;
    void PostMortagageRow(const QString& Kind, const QString& RowText);
    void AppendMortagageRow(const QString& RowText);
    QString GetMortagageRowText() const;
    void RebuildMortagageList();
    void LoadMortagageList(const QStringList& Rows);
    void ClearMortagageList();
    void ResetMortagageQuery();
    void SumMortagageTradeBalance();
    QString GetMortagageTrustee() const;
    void btnAddClick();
    void btnModifyClick();
    void btnRemoveClick();

    bool DoFrameCall(const QString& Name, const QVariantList& Args) override;

    // The value handlers.
    void edtHGDaysValidate(bool& Valid);
    void edtHgRatioValidate(bool& Valid);
    void edtTradeBalanceValidate(bool& Valid);
    void edtTradeBalanceChange();
    void edtSecondFullBalanceChange();
    void edtSecondFullBalanceValidate(bool& Valid);
    void dtFirstSettleDateValidate(bool& Valid);
    void dtSecondSettleDateValidate(bool& Valid);
    void DateChanged();
    void bcFirstSettleTypeChange();
    void bcFundChange();
    void bcFundValidate(bool& Valid);
    void bcAssetChange();
    void bcAssetValidate(bool& Valid);
    void bcTradeRivalChange();
    // The trader and bank-account buttons: the counterparty's editors, view only while the
    // counterparty may not be changed.
    void btnRivalOperatorClick();
    void btnRivalBankNoClick();
    bool RivalViewOnly() const;
    void rbBuyClick();
    void rbT0Click();
    void ShowFundValuePanels(const QString& Fund);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setupUi();
    void ReadTermParameters();
    void PaintDirection();
    void RefreshTradeRivals();
    int FundBusinessDate() const;
    bool Refuse(const QString& Text, QWidget* Focus);
    bool IsDealing() const;
    int ModeKind() const;
    int CombiOfAsset() const;
    void SetPickerDate(TKwDateTimePicker* Picker, int Date);
    void ShowRealDays();
    void ConnectLocks();
    void DisableDeadLocks();
    QString captured10503_;
    bool restoringLocks_ = false;
};

}  // namespace bank
