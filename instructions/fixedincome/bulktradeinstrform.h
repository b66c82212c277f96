#pragma once
// "交易所大宗交易指令": one exchange bulk-trade instruction (class "E"). A holding picked from the
// position list on top, or account, unit and a security of Shanghai or Shenzhen chosen by hand,
// a direction, speed, price and amount or balance; the quote panel beside shows the limits,
// cash and the sellable and buyable amounts.

#include "instructions/fixedincome/instrentrybase.h"

#include <QString>

class QCheckBox;

namespace instructions {

class IN_DIRECT;
class IN_DAILYSTOCK;

class TfrmUnitStockForInstr;

class TBulkTradeInstrForm : public TInstrEntryBase {
    Q_OBJECT
public:
    explicit TBulkTradeInstrForm(QWidget* Owner = nullptr);
    ~TBulkTradeInstrForm() override;

    TPanel *pnlTop, *pnlCondition, *pnlHqModle, *pnlInput;
    QCheckBox *chkFund, *chkAsset, *chkInvestType;
    QLabel *lblRivalSeat, *lblPrice, *stxPriceUnit1, *stxPriceUnit2, *lblNo, *lbl1, *stxAmountUnit, *stxBalanceUnit,
        *lblAmount, *lblBalance;
    QPushButton* btnPrice;
    TKwEdit *edtRivalSeat, *edtParBalance, *edtEnGateNo;
    QPushButton *btnLockAccount, *btnLockAsset, *btnLockStockCode, *btnLockEntrustDir, *btnTargetType, *btnTradeRival,
        *btnLockInvestType, *btnRivalSeat, *btnOpNo, *btnSummary, *btnLockEndDate;
    QPushButton *btnSetParam, *btnNo;

    // 0 while a new instruction is entered, 1 while one is modified.
    int Tag = 0;

    static QString LayoutSection() { return QStringLiteral("TfrmBulkTradeInstr"); }
    TfrmUnitStockForInstr* PositionList() const { return FPositionList; }
    QString CanSellText() const { return FCanSellText; }
    QString CanBuyText() const { return FCanBuyText; }
    QString AvailableBalanceText() const { return FAvailableBalanceText; }

    // When the desk is the active window and the form is shown, the position list again.
    void RefreshPositions();

    // The rules of the pickers and inputs; false when refused (the notice shown).
    void bcFundChange() override;
    bool bcFundValidate() override;
    bool BcStockCodeValidate() override;
    void fmEntrustDirectionChange() override;
    bool fmEntrustDirectionValidate() override;
    void cboTargetTypeChange() override;
    bool edtPriceValidate();
    bool edtRealPriceValidate();
    // The caption toggles between the plain price and a percentage over yesterday's close
    // (BasicPriceType "1") or the last price.
    void btnPriceClick();
    void edtPriceChange();
    void btnNoClick();
    bool PercentPriceMode() const { return FPercentPriceMode; }
    bool edtAmountValidate(TKwEdit* Sender);
    bool edtParAmountValidate();
    bool edtParBalanceValidate();
    bool kwEnddateValidate();
    bool edtEnGateNoValidate();
    void SetPriceLayout(bool Repo);

    void RefreshCashAvailability(int InstructionNo, int DailyInstructionNo);
    void RefreshAmountAvailability(int InstructionNo, int DailyInstructionNo);
    QString CalcCanBuyAmount(bool WithInterest, double Interest);

    // The asynchronous quote of the security: its trading unit (0 while no reply came within
    // 200 ms, the reply kept pending) and the price step at its last price.
    int FetchQuoteTradeUnit();
    double FetchQuoteTick();

    // The counterparty's and the seat's locks; the others are the base's.
    void btnTradeRivalClick();
    void btnRivalSeatClick();
    void RestoreLockedInputs();
    void btnSetParamClick();

    // "确定": the whole instruction checked, confirmed and issued; "试算风险": the risk trial alone.
    void btnYesClick() override;
    bool RunRiskTrial() override;
    bool SendNewInstruction();
    double InstructionPrice() const;
    IN_DAILYSTOCK InstructionLine(const IN_DIRECT& head, const QString& code, const QString& dir) const;
    double GetTargetValue() const;

    // A daily class "E" instruction loaded for "大宗交易指令修改": what identifies it locked.
    bool LoadInstructionForModify(int DailyInstructionNo, int IndexDailyModify, const QString& Reason);
    void SendInstructionModify();

    void PickPositionRow(int AssetId, const QString& InterCode);
    void ResetInstrInputs();
    void ApplyPositionFilter(QChar Column);

protected:
    void FormShow() override;

private:
    void setupUi();
    void FormCreate();
    void InitStockTypeLimits();
    void SetDefaultClearSpeed();
    bool CheckCorporateActionInfo();
    void ColourInputsByDirection();
    void ShowLimitRows();
    void ShowAvailabilityRows();
    void ShowPledgeEnableAmount(const QString& Direction);
    double FactPrice() const;
    bool CheckPriceBounds(double Price, bool EvenWhileLoading);
    double PercentBasePrice();
    void StartQuoteRequest();
    bool TakeQuoteReply();

    TfrmUnitStockForInstr* FPositionList = nullptr;
    QString FLastDirection, FLastPickType, FLastPickMarket;
    int FLastPickAsset = 0;
    QString FStockClearType, FCanSplitFlag = QStringLiteral("0");
    QString FCanBuyText = QStringLiteral("0"), FCanSellText = QStringLiteral("0");
    double FAvailableBalance = 0;
    double FYesterdayClose = 0, FUpLimitRatio = 0, FDownLimitRatio = 0;
    long long FMaxAmount = 0;
    bool FStockChosen = false;
    bool FPercentPriceMode = false, FAskRepoBestPrice = false, FRecalcRealPrice = false;
    double FEnableAnswerBalanceT0 = 0, FEnableAnswerBalanceTn = 0, FEnableAnswerAmountT0 = 0, FEnableAnswerAmountTn = 0;
    bool FLockTraderOnModify = false, FShown = true, FLoading = false, FFromDesk = false;
    QString FRepoNote;
    double FDealtAmount = 0;
};

// The desk's "修改" of a class "E" instruction: the form shown modally on it; true when the
// modification went through.
bool ModifyBulkTradeInstruction(int DailyInstructionNo, int IndexDailyModify, const QString& Reason);

}  // namespace instructions
