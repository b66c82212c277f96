#pragma once
// "普通委托": the normal futures ticket of the full desk. Investment type, account, unit and
// contract are checked as the operator leaves each, in that chain, every check filling the
// working order from the cache and the back office and revalidating an earlier input whose
// check is stale; inputs can be locked per operator; the quote list, the holdings and the
// quote panel hand their rows over. The side, the open/close letter, price and amount are
// ruled as they are left; "确定" checks the order once more and sends it.

#include "futures/desk/futureticketform.h"
#include "futures/services/futurepublic.h"
#include "orders/services/entrust/entrustforminput.h"
#include "orders/services/entrust/futureentrust.h"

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
class TKwRadioButton;
class TPanel;

namespace futures {

class TfrmFutureTrendForm;
class TfrmHQQuery;
class TfrmStockHolding;
class TKwKeyPad;
struct RHqEntrData;
struct RStockHoldData;

class TfrmFutureSingleEntrust : public TFutureTicketForm {
    Q_OBJECT
public:
    // Mode 1: the full desk's normal entry.
    TfrmFutureSingleEntrust(QWidget* owner, TfrmFutureTrendForm* Panel, TfrmHQQuery* Quotes, int Mode);
    ~TfrmFutureSingleEntrust() override;

    void SetHoldingForm(TfrmStockHolding* Holdings) { holdings_ = Holdings; }
    TfrmStockHolding* HoldingForm() const { return holdings_; }
    int Mode() const { return mode_; }

    // ---- controls ------------------------------------------------------------------------
    TPanel* pnlMain;
    // this ticket's names of the chain's pickers
    TBcFund*& bcFund = BcFund1;
    QPushButton*& btnLockFund = bcLockFund1;
    TBcAsset*& bcAsset = BcAsset1;
    QPushButton*& btnLockAsset = BcLockAsset1;
    TBcStockCode*& bcStockCode = BcStockCode1;
    QPushButton*& btnLockStockCode = BcLockStockCode1;
    TPanel* pnlEntDir;
    QLabel* lblBuySale;
    TKwRadioButton* rbBuy;
    TKwRadioButton* rbSale;
    QPushButton* btnLockBuySale;
    TBcDictionary* bcCloseType;
    QPushButton* btnLockCloseType;
    TBcEdit* edtEntrustPrice;
    QSpinBox* udPrice;
    QPushButton* btnMarketPrice;
    TKwKeyPad* kwkyPrice;
    TBcEdit* edtEntrustAmount;
    QSpinBox* udAmount;
    TPanel* pnlAmount;
    QPushButton* btnAmount_All;
    QPushButton* btnAmount_2;
    QPushButton* btnAmount_3;
    TKwKeyPad* kwkyAmount;
    TBcEdit* edtdeposit;
    TPanel* pnlFooter;
    QPushButton* sbSetParam;
    TKwBitBtn* btnYes;
    QPushButton* btnNo;
    TKwBitBtn* btnCheckRisk;
    QAction* actCtrlAltU;
    QAction* actCtrlAltL;

    // ---- the desk's hand-overs -----------------------------------------------------------
    void FillFromQuote(const RHqEntrData& Row);
    void FillFromHolding(const RStockHoldData& Row);
    void ApplyAmountLabel(QLabel* Label);
    void ApplyPriceLabel(QLabel* Label);
    Q_INVOKABLE void LockFocusedField();
    Q_INVOKABLE void UnlockAll();

    // ---- handlers ------------------------------------------------------------------------
    // The chain's checks are this ticket's own: its texts, and a failed check frees only the
    // input it judged.
    bool bcInvestTypeValidate();
    void bcFundChange() { BcFund1Change(); }
    bool bcFundValidate();
    bool bcAssetValidate();
    bool bcStockCodeValidate();
    bool bcCloseTypeValidate();
    bool edtEntrustPriceValidate();
    bool edtEntrustAmountValidate();
    void btnMarketPriceClick();
    void btnYesClick();
    void btnNoClick();
    void btnCheckRiskClick();
    // Up (+1) or down (-1) a tick in the price, a unit in the amount.
    void StepPrice(int Direction);
    void StepAmount(int Direction);
    // 1 all, 2 half, 3 a third of what the direction may trade.
    void FillAmountByShare(int Share);
    void AmountShareClick(QPushButton* Button, int Share);
    // The share buttons opened to all three, or closed to the one at the left edge.
    void ShowAmountShares(bool All);
    void DefaultPriceByParams();
    void DefaultPriceByBaseParams();
    void RefreshBalanceAndMargin();
    // The pads' "市" and "全".
    void PriceKeyPadMarket();
    void AmountKeyPadAll();
    bool RunRiskTrial(bool TrialOnly);
    bool SubmitEntrust();
    bool CheckClosableAmounts();
    void ResetEntry();
    void FocusFirstEditable();
    // A side chosen: the open/close letter is judged again when it is locked.
    void SideClicked();
    void btnLockBuySaleClick();
    void sbSetParamClick();
    void LoadParams();
    // The amount pad: the two common amounts of the parameters as keys, else the standard one.
    void SetupAmountKeyPad();

    // ---- state the desk and tests read ---------------------------------------------------
    const QString& LockedSide() const { return lockedSide_; }
    const QString& PriceUnit() const { return priceUnit_; }
    const QString& CloseTypeCode() const { return closeTypeCode_; }
    const QString& RiskMessage() const { return riskMessage_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void BindEvents();
    void FormShow() override;
    void ShowHint2(const QString& Text) const override { ShowHint(Text); }
    void ArrangeLayout();
    void PlaceInputRows();
    void SwapPriceAndAmount();
    void RestoreLockedValues();
    bool LoadChannelAndHolder();
    void SetCloseTypeChoices();
    // The lock of an input of the chain, with its follow-ups.
    void ToggleLock(QWidget* Input, QPushButton* Button);
    void FocusNextField(QWidget* From);
    void SetSide(bool Buy);
    bool SideButtonsLocked() const;
    double TypedPrice() const;

    TfrmFutureTrendForm* panel_;
    TfrmHQQuery* quotes_;
    TfrmStockHolding* holdings_ = nullptr;
    int mode_;
    QString lockedSide_;
    QString lastOpenClose_ = QStringLiteral("K");
    QString closeTypeCode_ = QStringLiteral("0");
    QString priceUnit_;
    bool priceFirst_ = true;
    QString riskMessage_;
    // A second "确定" while the first one's confirmation is open sends nothing.
    bool submitting_ = false;
};

// Mode 1 of the full desk, as the desk makes its normal entry form.
TfrmFutureSingleEntrust* CreateNormalEntryPane(QWidget* Owner, TfrmFutureTrendForm* Panel, TfrmHQQuery* Quotes, int Mode);

}  // namespace futures
