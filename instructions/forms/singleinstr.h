#pragma once
// "单账户指令": one instruction for one security of one account. The pickers chain account,
// unit, combination, security and direction; the quote panel beside shows the security with
// a strip of its limits and the unit's cash and holding, the position list below; lock
// buttons keep values from one instruction to the next (and over a restart); the rules are
// those of TSingleInstrEntry.

#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/ui/forms/kwforms.h"
#include "instructions/engine/instrformpublic.h"
#include "instructions/forms/singleinstrentry.h"
#include "orders/combi/frmmultiassetscombi.h"

#include <functional>
#include <vector>

class QCheckBox;
class QColor;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSplitter;
class QToolButton;

namespace instructions {

class TfrmUnitStockForInstr;

class TfrmSingleInstr : public TKwForm {
    Q_OBJECT
public:
    using TIssuedEvent = orders::TInstructionIssuedEvent;

    explicit TfrmSingleInstr(QWidget* owner = nullptr);
    ~TfrmSingleInstr() override;

    // The tab of the exchange window, or the modal dialog the combination windows open: no
    // quote panel, positions, trial, quick amounts or F5 there, and it issues on its own.
    enum class TLook { Tab, Dialog };

    TPanel* pnlBaseInput;
    TBcFund* fmFund;
    TBcAsset* bcasset;
    TBcCombi* BcCombi1;
    TBcStockCode* BcStockCode;
    TBcEntrustDirection* fmEntrustDirection;
    TBcDictionary* cboTargetType;
    TKwEdit* edtPrice;
    TKwEdit* edtRealPrice;  // hidden, stays empty
    TKwEdit* edtRatio;
    QLabel* lblRatio;
    TKwEdit* edtAmount;
    TKwEdit* edtBalance;
    // Hidden mirrors of amount and balance in hundreds (ten thousands for stock type "1").
    TKwEdit* edtParAmount;
    TKwEdit* edtParBalance;
    // Trader, end date, remark and the button panel.
    TPanel* pnlother;
    QLabel* lblOpNo;
    TBcTradeOp* BcTradeOp1;
    TKwDateTimePicker* kwEndDate;
    QLabel* lbl1;  // "结束日期:"
    QLabel* lblSummary;
    TKwEdit* edtSummary;
    TPanel* pnlBtns;
    // Units beside price, ratio, amount and balance: the currency's, "%", the stock type's.
    QLabel* stxPriceUnit1;
    QLabel* stxRatioUnit;
    QLabel* stxAmountUnit;
    QLabel* stxBalanceUnit;
    // The strip, caption and figure side by side: limits, cash, buyable, sellable, bond or currency.
    static constexpr int kStripLabels = 12;
    QLabel* lblHq[kStripLabels];
    QPushButton* btnNo;
    QPushButton* BtnYes;
    QPushButton* btnRiskCheck;
    QPushButton* sbSetParam;
    // Hidden; ticked by OK when the market's day is over.
    QCheckBox* chkIsNextDay;
    // Locks: "锁定" while the field is free, "解锁" while it is locked.
    QPushButton* btnLockAccount;
    QPushButton* btnLockAsset;
    QPushButton* btnLockStockCode;
    QPushButton* btnLockEntrustDir;
    QPushButton* sbTargetType;
    QPushButton* btnOpNo;
    QPushButton* btnLockEndDate;
    QPushButton* sbSummary;
    TPanel* pnlButAmount;
    QPushButton* btnAllAmount;
    QPushButton* btnAmount2;
    QPushButton* btnAmount3;
    TPanel* pnlHqModle;
    TPanel* pnlUnitStock;
    QSplitter* splLeft;
    TPanel* pnlSplitButtons;
    QToolButton* btnclose;
    QToolButton* btnexpand;

    TIssuedEvent OnInstructionIssued;

    // Validations; false when the value was refused (its message shown).
    bool fmFundValidate();
    bool bcassetValidate();
    bool BcStockCodeValidate();
    bool fmEntrustDirectionValidate();
    bool edtPriceValidate();
    virtual bool edtAmountValidate();
    bool edtParAmountValidate();
    bool edtParBalanceValidate();
    bool edtRealPriceValidate();
    void cboTargetTypeChange();
    bool cboTargetTypeValidate();
    void BtnYesClick();
    virtual void btnNoClick();
    void btnRiskCheckClick();
    bool CheckAvailability();
    bool BuildAndIssue();
    void F5Execute();

    void btnLockAccountClick();
    void btnLockAssetClick();
    void btnLockStockCodeClick();
    void btnLockEntrustDirClick();
    void sbTargetTypeClick();
    void btnOpNoClick();
    void btnLockEndDateClick();
    void sbSummaryClick();
    // Quick amounts: all, a half, a third of what the direction may take (K 1, 2, 3).
    void QuickAmountClick(int K);
    void sbSetParamClick();
    bool kwEndDateValidate();
    void BcTradeOp1Refresh();
    // The stored locks, in the chain's order, up to the first value that no longer validates.
    void RestoreLocks();
    // A position row: its account, unit and security, then the first direction that sells.
    bool PositionRowChosen(int AssetId, const QString& InterCode);
    void ResetEntry();
    void LoadUserParameters();
    // The quote panel's buttons on the splitter.
    void btncloseClick();
    void btnexpandClick();
    void splLeftMoved();
    void SetQuoteWidth(int Width);
    void PriceLabelClicked(QLabel* Label);
    void VolumeLabelClicked(QLabel* Label);

    trendform::TFrmTrendForm* TrendForm() const { return trend_; }
    TfrmUnitStockForInstr* PositionList() const { return unitStock_; }
    static QString LockSection() { return QStringLiteral("TfrmSingleInstr"); }
    // The section the form's locks are kept under.
    const QString& LockSectionName() const { return lockSection_; }
    bool IsDialog() const { return look_ == TLook::Dialog; }
    // The instruction a modify changes: every availability query leaves its own amount out.
    int ModifiedInstructionNo = 0;
    // Set by the modify dialog: the loaded instruction's values are not replaced by locks.
    bool ModifyMode = false;

    const QString& Word() const { return entry_.Word(); }
    QString StripText(int Row) const;

protected:
    TfrmSingleInstr(QWidget* owner, TLook Look, const QString& Section);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // The dialog's issue step, run by OK after the checks; the modify dialog sends instead.
    virtual bool IssueInstruction();
    // The dialog after an issue: the security (unless locked), price, amounts and remark go.
    void ClearAfterIssue();
    // What OK prepared: the entry's values with the judge flags, next day and end date.
    TSingleInstrValues PreparedValues() const { return prepared_; }
    TSingleInstrEntry& Entry() { return entry_; }
    // The row of OK, reset and close.
    QHBoxLayout* btnRow = nullptr;
    int ServerDate = 0;
    int EndDateDefault = 0;

    void setupUi();
    void FormCreate();
    void FormShow();
    void FitRows();
    // After the rows were shown or hidden: the dialog places and sizes what is left.
    virtual void ArrangeRows() { }
    void FormDestroy();
    void SetupQuotePanel();
    void ApplyTargetTypeLock();
    bool IsLocked(const QPushButton* LockButton) const;
    void ReleaseLock(QPushButton* LockButton);
    void ApplyRemarkLook();
    void FocusFirstUnlocked();
    void ArrangeQuickAmountButtons(QPushButton* First);
    void ShowUnits();
    void SetPriceUnitCaption();
    void SetSplitterWidths(int Buttons, int Splitter);
    bool ConfirmCorpActionInfo();
    void FillLimitRows();
    bool FillBondRows();
    bool FillPledgeRows(const QString& Direction);
    void QueryPledgeAmount(const QString& Direction);
    void DrawTradePoints();
    void SetStripPair(int Pair, const QString& Caption, const QString& Figure, const QColor& Colour);
    void ResetStrip();
    void QueryAvailableBalance();
    void QueryAvailableAmount();
    void FocusQuantityField();
    void ShowMirrors(double Amount, double Balance);
    TSingleInstrValues CollectValues() const;
    TAmountInputs AmountInputs() const;
    QString Direction() const;
    double QuotePrice() const;
    double BuyablePrice();
    double Price() const;

    TLook look_ = TLook::Tab;
    QString lockSection_;
    TSingleInstrValues prepared_;
    TSingleInstrEntry entry_;
    trendform::TFrmTrendForm* trend_ = nullptr;
    TfrmUnitStockForInstr* unitStock_ = nullptr;
    bool shown_ = false;
    // The last validated security's unit, type and market: the directions are refilled on a change.
    QString lastAsset_, lastStockType_, lastMarket_, lastQuoteCode_;
    bool suppressDirectionCheck_ = false;
    double interestForAmount_ = 0, interestForInstruction_ = 0;
    int lotSize_ = 1;
    bool autoUnit_ = false, secConfirm_ = false, resConfirm_ = false;
    int riskButtonFocus_ = 1;
    int hqMode_ = 1, hqWidth_ = 600;
    QString stockName_;
    QString interCode_, market_, stockType_, assetClass_, reportCode_, currency_, typeClass_, balanceUnit_;
    int buyUnit_ = 0, sellUnit_ = 0;
    double limitUp_ = 0, limitDown_ = 0, tick_ = 0, refPrice_ = 0;
    double bondYield_ = 0;  // percent, of the entered price
    bool priceChanged_ = false;
    // The availability record of the validated security.
    QString balanceFlag_, amountFlag_;
    double availableBalance_ = 0, t0Balance_ = 0, availableAmount_ = 0, heldAmount_ = 0;
    QString buyableText_, sellableText_;
    int beginDate_ = 0;
    QString lastDirection_ = QStringLiteral("0");
    QStringList targetItems_, targetCodes_;
    // Held (TChain) for a step of the chain, so a picker's change runs nothing of its own.
    bool chaining_ = false;
};

}  // namespace instructions
