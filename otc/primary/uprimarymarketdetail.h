#pragma once
// The entry panel of one primary-market bond line (underwriting buy "J", distribution buy "K",
// distribution sell "L" on the interbank market): fund, unit and trader, counterparty with its
// contact and bank account, investment type, the bond checked against its issue, and the face
// amount, price, balance, fee and payment it keeps consistent while the user types.

#include "bank/frame/ubaseframe.h"
#include "bank/instr/fixedtradedef.h"

#include <functional>

class QAbstractButton;
class QLabel;
class QToolButton;
class TBaseControl;
class TBcAsset;
class TBcDictionary;
class TBcEdit;
class TBcEntrustDirection;
class TBcFund;
class TBcOperator;
class TBcStockCode;
class TKwButton;
class TKwDateTimePicker;
class TKwMemo;

namespace otc {

class TPriMarketStockIssueInfo;

// 万元 to the stored face amount: two decimals kept by truncation (12.345 -> 1234).
qint64 FaceAmountOf(double TenThousands);

// The figures of one line as the entry derives them from one another: face amount in 万元,
// price per 100, balance, fee and payment in yuan.
struct TPrimaryAmounts {
    double FaceAmount = 0, Price = 0, Balance = 0, Fee = 0, Payment = 0;
};
// Kind 1 after the price, 2 after the face amount, 3 after the balance; the fee follows the
// ratio only while the fee can be entered; fee mode "1" keeps the fee off the payment.
TPrimaryAmounts RecalculateAmounts(int Kind, TPrimaryAmounts In, double FeeRatio, double FaceValue, bool FeeOn,
                                   const QString& FeeType);

class TbsPrimaryMarket : public bank::TBaseFrame {
    Q_OBJECT
public:
    explicit TbsPrimaryMarket(QWidget* Owner = nullptr);

    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBaseControl* bcTradeRival;
    TKwButton *btnRivalOperator, *btnRivalBankNo;
    QLabel* lblTradeRival;
    TBcDictionary* bcInvestType;
    TBcStockCode* bcStockCode;
    TBcEntrustDirection* bcEntrustDirection;
    TBcEdit *edtPrice, *edtNetPrice, *edtAmount, *edtBalance;
    TBcDictionary* bcSettleType;
    QLabel* lblSettleDate;
    TKwDateTimePicker* dtSettleDate;
    TBcDictionary* bcFeeType;
    TBcEdit *edtFeeRatio, *edtFee, *edtPayFee;
    TBcOperator* bcOperator;
    TBcDictionary* TradeRivalType;
    QLabel* lbDealRemark;
    TKwMemo* mmoRemark;
    QLabel* lblEndDate;
    TKwDateTimePicker* kwEndDate;
    QToolButton *btnLockFund, *btnLockAsset, *btnLockRival, *btnLockInvest, *btnLockCode, *btnLockSettle, *btnLockOperator,
        *btnLockRemark;
    // The eight lock buttons (the deal states hide them).
    QList<QToolButton*> LockButtons() const;

    QString Mode = QStringLiteral("1"), BusinClass = QStringLiteral("D"), SubMode;
    QString LockSection;
    bool LockPrompt = true;
    std::function<void(QObject*, bool&)> OnCodeValidate, OnAssetValidate, OnFundValidate;
    std::function<bool()> OnLastEnter;

    double FaceValue = 100;
    qint64 IssueTotal = 0;
    int PayLimitDate = 0;
    double RemainAmount = 0, RemainBalance = 0;
    QString ExceedControl = QStringLiteral("1");
    int TradeDate = 0;
    QString AnnouncedInvestType, RivalId, RuleFundId;
    QString RivalTraderId = QStringLiteral("0"), RivalTraderName, RivalBankSerial = QStringLiteral("0");
    QString MarketRight;
    bool Loading = false, FeeBusy = false, Recalculating = false;

    void LoadAccount(const QString& Mode, const QString& BusinClass, const bank::RAccountInfo* Info);
    void LoadRival(const QString& Mode, const QString& BusinClass, const bank::RTradeRivalInfo* Info);
    void LoadBasicInfo(const QString& Mode, const QString& BusinClass, const bank::RBasicInfo* Info);
    void LoadDetail(const QString& Mode, const bank::RPrimaryMarketDetail* Detail);
    void LoadRemark(const QString& Mode, const bank::ROtherTradeDetail* Detail, const QString& BusinClass);
    void SetMode(const QString& Mode);
    bool CheckInput();
    void GetAccount(bank::RAccountInfo& Info);
    void GetRival(bank::RTradeRivalInfo& Info);
    void GetBasicInfo(bank::RBasicInfo& Info);
    void GetRemark(bank::ROtherTradeDetail& Info);
    bool GetDetail(bank::RPrimaryMarketDetail& Detail);
    void ClearInput();
    const bank::RPrimaryMarketDetail& LoadedDetail() const { return detail_; }

    // 1 after the price, 2 after the face amount, 3 after the balance.
    void Recalculate(int Kind);
    void ApplyDefaultSettleType();
    void SelectRival(const QString& Id);
    void RefreshRivalList();
    void SetBond(const QString& InterCode);
    void SetDirection(const QString& Code);
    QString Direction() const;
    QString PriceCaption() const;
    QString BalanceCaption() const;

    bool DoFrameCall(const QString& Name, const QVariantList& Args) override;

    void fmBondCodeValidate(bool& Valid);
    void edtPriceValidate(bool& Valid);
    void edtNetPriceValidate(bool& Valid);
    void edtAmountValidate(bool& Valid);
    void edtBalanceValidate(bool& Valid);
    void edtFeeRatioValidate(bool& Valid);
    void edtFeeExit();
    void bcFeeTypeChange();
    void bcFundChange();
    void bcFundValidate(bool& Valid);
    void bcAssetChange();
    void bcAssetValidate(bool& Valid);
    void bcEntrustDirectionChange();
    void bcEntrustDirectionValidate(bool& Valid);
    void fmSettleTypeValidate(bool& Valid);
    void bcTradeRivalRefresh(QStringList& Items);
    void bcTradeRivalChange();
    void bcTradeRivalValidate(bool& Valid);
    void btnRivalOperatorClick();
    void btnRivalBankNoClick();
    bool ToggleLock(QWidget* Control, QAbstractButton* Button);
    // The values the operator left locked in the lock file, set, checked and locked again.
    void RestoreLocks();
    void btnLockFundClick();
    void btnLockAssetClick();
    void btnLockRivalClick();
    void btnLockCodeClick();
    void btnLockSettleClick();
    void btnLockRemarkClick();

    bool IsDealing() const;
    int ModeKind() const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setupUi();
    bool Refuse(const QString& Text, QWidget* Focus);
    void SetPayment(double Balance, double Fee);
    void SetEditState(TBcEdit* Edit, bool Enabled);
    double FeeOf(double Ratio) const;
    int SettleDateInt() const;
    void SetSettleDate(int Date);

    bank::RPrimaryMarketDetail detail_;
    bank::ROtherTradeDetail remark_;
    QString lastRival_;
    bool loadingAccount_ = false;
    double lastRatio_ = 0;
};

}  // namespace otc
