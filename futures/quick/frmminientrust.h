/*
 * Declares a widget whose controls are public pointer fields and whose working state sits in
 * private members: one futures order, a cached quote, the entrust settings and a few flags.
 * Outside code reads that state through const accessors and changes it through the public methods.
 * The validators and the checking and sending steps report through a bool, so a caller can stop at
 * the first step that answers false. Qt's show, close, resize and filtered events come in through
 * the protected overrides.
 */
#pragma once
// The mini order ticket: a small borderless window beside the compact futures desk that
// starts from the desk's ordinary ticket, checks each field as it is left, sends one futures
// order at a time and hands its values and locks back to the desk's ticket when it closes.

#include "futures/services/futurepublic.h"
#include "futures/services/minientrustinfo.h"
#include "orders/services/entrust/entrustforminput.h"
#include "orders/services/entrust/futureentrust.h"

#include <QString>
#include <QWidget>

// These classes appear here as pointers only, so naming them is enough; the headers of the
// controls stay out of each file that includes this one.
class QAction;
class QLabel;
class QPushButton;
class QSpinBox;
class TBcAsset;
class TBcDictionary;
class TBcEdit;
class TBcEntrustDirection;
class TBcFund;
class TBcStockCode;
class TKwBitBtn;
class TPNGButton;
class TPanel;

namespace futures {

// Declared inside the namespace on purpose: a global declaration like those above would name a
// different type, and the two key pad pointers would no longer match it.
class TKwKeyPad;

// The keys of "FutureEntrsut_Param" the ticket reads.
struct TMiniEntrustSettings {
    // Each number and flag has a default and the texts start empty, so a struct that has not been
    // filled yet reads as zero amounts with all options off.
    int edtdefaultopenamount = 0;
    bool chkMoneyUnit = false, chkKeyboard = false;
    int edtAmount1 = 0, edtAmount2 = 0;
    QString sBuyKPCEntr, sSaleKPCEntr, sBuyKPCBase, sSaleKPCBase;
    int iBuyKPCEntr = 0, iSaleKPCEntr = 0, iBuyKPCBase = 0, iSaleKPCBase = 0;
    bool chkKPCSecond = false, chkKPCSuccess = false, chkPCSet2 = false, chkPreToday = false, chkRisk = false;
};

// The control pointers have no initialisers and hold no usable value until construction has
// assigned them, so code that runs early in the constructor must not touch them.
class TfrmMiniEntrust : public QWidget {
    Q_OBJECT
public:
    // A parent passed here owns the ticket in Qt's way and deletes it with itself.
    explicit TfrmMiniEntrust(QWidget* parent = nullptr);
    ~TfrmMiniEntrust() override;

    TPanel *pnlCaptioin, *pnlMain, *pnlEntDir, *pnlFooter, *splUse, *pnlUse;
    QLabel* lblCaption;
    TPNGButton* btnMini;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcStockCode* bcStockCode;
    TBcEntrustDirection* bcEntrustDirection;
    TBcDictionary* bcCloseType;
    QPushButton *btnLockFund, *btnLockAsset, *btnLockStockCode, *btnLockBuySale, *btnLockCloseType;
    TBcEdit *edtEntrustPrice, *edtEntrustAmount, *edtBalance, *edtdeposit;
    TBcEdit *bcdtCanUseBalance, *bcdtCanUseAmount, *bcdtLongAmount, *bcdtShortAmount;
    TBcEdit *bcdtLastPrice, *bcdtBuyPrice1, *bcdtSalePrice1, *bcdtBuyAmount1, *bcdtSaleAmount1;
    QSpinBox *udPrice, *udAmount;
    QPushButton *btnMarketPrice, *btnAmount_All, *btnSetParam, *btnNo, *btnAmountShow, *btnAmountHide;
    TKwBitBtn *btnYes, *btnCheckRisk;
    TKwKeyPad *kwkyPrice, *kwkyAmount;
    QAction *actCtrlAltL, *actCtrlAltU;

    // The accessors returning a reference give the live member, not a copy: the value follows
    // later changes and the reference ends with the ticket.
    const orders::TFutureEntrust& Entrust() const { return FEntrust; }
    const TMiniEntrustSettings& Settings() const { return settings_; }
    const QString& CloseKind() const { return FCloseKind; }
    const QString& LockSection() const { return FLockSection; }
    bool Shown() const { return FShown; }
    const TFuturePriceCache& Quote() const { return quote_; }

    void LoadSettings();
    void ShowNotice(const QString& Text) const;
    // The letter of the two pickers; the previous letter when either holds no known value.
    QString ResolveDirectionLetter() const;
    void SetCloseTypeChoices();
    bool LoadTradeChannel();
    void ApplyMiniEntrustInfo();
    void RefreshOrderValue();
    bool FetchQuoteSnapshot(const QString& Market, const QString& Code, TFutureQuoteRecord& Record);
    double GetEntryDefaultPrice(bool AllowMarket);
    void ApplyEntryPrice();
    void ApplySubstitutePrice();
    void FillAllAmount();
    void PrepareAmountPad();
    void ArrangeAccountFields();
    void FocusAfter(QWidget* Field);
    void MiniClose();
    void ToggleFocusedLock();
    void UnlockAll();
    bool SendOrder();
    bool CheckCloseKind();
    bool RunRiskTrial(bool ByButton);
    void ResetTicket();
    void FocusFirstOpenField();

    void bcFundChange();
    bool bcFundValidate();
    bool bcAssetValidate();
    bool bcStockCodeValidate();
    bool bcEntrustDirectionValidate();
    bool bcCloseTypeValidate();
    bool edtEntrustPriceValidate();
    bool edtEntrustAmountValidate();
    void btnYesClick();
    void btnMarketPriceClick();
    void btnSetParamClick();
    void btnAmountShowClick();
    void btnAmountHideClick();
    void LockClick(QPushButton* Button);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Called for objects on which this widget was installed as a filter; returning true swallows
    // the event, false lets it go on to the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void BindHandlers();
    void FormShow();
    void ColourByDirection();
    void StepPrice(int Direction);
    void StepAmount(int Direction);
    void SetPriceEntryState();
    void PriceKeyPadClick(const QString& Value);
    void FitHeight();
    bool ShortfallPasses(const QString& Question, const QString& Refusal);
    QWidget* FieldOf(QPushButton* Button) const;

    orders::TFutureEntrust FEntrust;
    orders::TEntrustValidater FChecks, FGuards;
    // The empty braces matter: plain numbers in the cache start at zero, so Quote() can be read
    // before a first quote has arrived.
    TFuturePriceCache quote_{};
    double bidAmount_ = 0, askAmount_ = 0;
    QString FCloseKind = QStringLiteral("0");
    QString FCloseType = QStringLiteral("K");
    QString FFutureMarkets;
    QString FInvestType = QStringLiteral("a");
    QString FLockSection = QStringLiteral("TfrmMiniEntrust");
    QString priceUnit_;
    QString riskError_;
    bool FShown = false;
    bool sending_ = false;
    int accountMode_ = 2;
    TMiniEntrustSettings settings_;
};

}  // namespace futures
