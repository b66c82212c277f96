#pragma once
// "批量委托": the batch entry of the full futures desk. The pickers (investment type, account,
// unit, contract, side, open/close) are checked in a chain as on the normal ticket and can be
// locked per operator; the ladder (price mode, begin, step and end price, begin and step
// amount, number of orders, interval) is checked as it is left and summed up as it changes;
// "确定" walks it, checks closable amounts and margin, confirms and sends it as one batch to
// "svc_fut_preentr", which places its orders one every interval, and hands it to the monitor.

#include "futures/desk/batchladder.h"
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
class TBcEntrustDirection;
class TBcEntrustDirectionDetail;
class TBcFund;
class TBcStockCode;
class TKwBitBtn;
class TKwRadioButton;
class TPanel;

namespace futures {

class TfrmFutureReadInfo;
class TfrmFutureTrendForm;
class TfrmHQQuery;
class TfrmPreEntrust;
class TfrmStockHolding;
class TKwKeyPad;
struct RHqEntrData;
struct RStockHoldData;

class TfrmFutureMultiEntrusts : public TFutureTicketForm {
    Q_OBJECT
public:
    TfrmFutureMultiEntrusts(QWidget* owner, TfrmPreEntrust* Monitor, TfrmStockHolding* Holdings, TfrmHQQuery* Quotes,
                            TfrmFutureTrendForm* Panel);
    ~TfrmFutureMultiEntrusts() override;

    void SetPreEntrust(TfrmPreEntrust* Monitor);
    void SetHoldingForm(TfrmStockHolding* Holdings) { holdings_ = Holdings; }

    // ---- controls ------------------------------------------------------------------------
    TPanel* pnlMain;
    TPanel* pnlfutureentr;
    TPanel* pnlread;
    TfrmFutureReadInfo* ReadInfo = nullptr;
    QLabel* lblBuySale;
    TKwRadioButton* kwrbBuy;
    TKwRadioButton* kwrbSale;
    QPushButton* BcLockEntrustDirection1;
    TBcDictionary* bcdctnryPK;
    QPushButton* btnLockPK;
    TBcDictionary* bcdPriceType;
    QPushButton* btnLockPriceType;
    TBcEdit* edtBatchBeginPrice;
    QSpinBox* UpDown1;
    TBcEdit* edtBatchAddPrice;
    QSpinBox* UpDown2;
    TBcEdit* edtBatchEndPrice;
    QSpinBox* UpDown3;
    TBcEdit* edtBatchEntrustTimes;
    QSpinBox* udEntrustTimes;
    TBcEdit* edtBatchBeginAmount;
    QSpinBox* UpDown4;
    TBcEdit* edtBatchAddAmount;
    QSpinBox* UpDown5;
    TBcEdit* edtBatchEndAmount;
    TBcEdit* edtdeposit;
    TBcEdit* edtBatchEntrustSpan;
    QSpinBox* udSpanTime;
    TBcEdit* edtBalance;
    TBcEntrustDirection* BcEntrustDirection1;
    TBcEntrustDirectionDetail* bcPriceType;
    TKwKeyPad* kwKeyPrice;
    TKwKeyPad* kwkeyAmount;
    QPushButton* sbSetParam;
    TKwBitBtn* btnYes;
    QPushButton* btnNo;
    QAction* actCtrlAltU;
    QAction* actCtrlAltL;

    // ---- the desk's hand-overs -----------------------------------------------------------
    void FillFromQuote(const RHqEntrData& Row);
    void FillFromHolding(const RStockHoldData& Row);
    void ApplyAmountLabel(QLabel* Label);
    void ApplyPriceLabel(QLabel* Label);
    Q_INVOKABLE void LockFocusedField();
    Q_INVOKABLE void UnlockAllFields();
    // The desk's Ctrl+Alt+U calls every form's UnlockAll.
    Q_INVOKABLE void UnlockAll() { UnlockAllFields(); }

    // ---- handlers ------------------------------------------------------------------------
    bool BcStockCode1Validate();
    bool bcdctnryPKValidate();
    void bcdPriceTypeChange();
    bool bcdPriceTypeValidate();
    bool edtBatchBeginPriceValidate();
    bool edtBatchAddPriceValidate();
    bool edtBatchEndPriceValidate();
    bool edtBatchEntrustTimesValidate();
    bool edtBatchEntrustSpanValidate();
    bool edtBatchBeginAmountValidate();
    bool edtBatchEndAmountValidate();
    bool edtBatchAddAmountValidate();
    void BcEntrustDirection1Change();
    void btnYesClick();
    void btnNoClick();
    void sbSetParamClick();
    void LoadParams();
    double DefaultPriceByParams();
    void UpdateBatchSummary();
    // One step of an edit of the ladder by its up-down or its keys (+1 up, -1 down).
    void StepEdit(TBcEdit* Edit, int Direction);
    bool SubmitBatch();
    void FocusFirstEditable();
    void FocusNextField(QWidget* From);

    // ---- state the desk and tests read ---------------------------------------------------
    // The ladder as the edits hold it now.
    TBatchLadder Ladder() const;
    const QString& Direction() const { return direction_; }
    const QString& CloseTypeCode() const { return closeTypeCode_; }
    // The price cache before the first contract.
    void InitQuoteCache();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void BindEvents();
    void FormShow() override;
    void ArrangeLayout(bool ShowInvestType);
    void PlaceInputRows();
    void RestoreLockedValues();
    void ShowHint2(const QString& Text) const override;
    bool LoadChannelAndHolder();
    void SetCloseTypeChoices();
    void ToggleLock(QWidget* Input, QPushButton* Button);
    void BcLockEntrustDirection1Click();
    void SideClicked();
    bool PriceEditsUsable() const;
    bool CheckRangeLimit(double Price, const QString& Question, const QString& Refusal) const;
    void SetupAmountKeyPad();
    void BindKeyPad(TBcEdit* Edit, bool Bind);

    // the desk owns both and outlives the form
    TfrmPreEntrust* monitor_;
    TfrmStockHolding* holdings_;
    TfrmHQQuery* quotes_;
    TfrmFutureTrendForm* panel_;
    QString direction_;
    QString lastOpenClose_ = QStringLiteral("K");
    QString closeTypeCode_ = QStringLiteral("1");
    QString savedDirection_;
    bool secondConfirm_ = false, successPrompt_ = false;
    bool submitting_ = false;
};

// The batch form of the full desk, docked in the desk's tab.
TfrmFutureMultiEntrusts* CreateBatchEntryPane(QWidget* Desk, TfrmFutureTrendForm* Panel, TfrmHQQuery* Quotes,
                                              TfrmPreEntrust* Monitor, TfrmStockHolding* Holdings);

}  // namespace futures
