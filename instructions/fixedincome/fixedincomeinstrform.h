#pragma once
// "固定收益指令": one instruction of the exchange fixed-income platform. Account, unit,
// investment type, security and direction are chosen under the platform's rules; the panes
// show cash, holding, cost, the bond and the quote panel beside; lock buttons keep values from
// one instruction to the next (and over a restart).

#include "instructions/fixedincome/fixedincomerules.h"
#include "instructions/fixedincome/instrentrybase.h"

#include <QDate>
#include <QString>

#include <array>

namespace instructions {

class IN_DIRECT;
class IN_DAILYSTOCK;

class TFixedIncomeInstrForm : public TInstrEntryBase {
    Q_OBJECT
public:
    TFixedIncomeInstrForm(QWidget* Owner, const QString& BusinClass);
    ~TFixedIncomeInstrForm() override;

    TPanel *pnlPricePanel, *pnlInfoPanel, *pnlRatio, *pnlbase, *pnlbond, *pnlBaseInput;
    // Figures by their captions' names ("lbledtAvailableBalance" ...).
    QLabel *lbledtAvailableAmount, *lbledtCanBuyAmount;
    QLabel *lbledtCurrentAmount, *lbledtAvailableBalance, *lbledtInvestPrice, *lbledtUncirculatedAmount, *lbledtRatio;
    // What a loaded instruction has entrusted and dealt already.
    QLabel *lbledtEntrustedAmount, *lbledtDealedAmount, *lbledtEntrustedBalance, *lbledtDealedBalance;
    // The amounts again in the operator's unit (张, 元, 万元 or 手).
    QLabel *lbledtCurrentAmountTop, *lbledtAvailibleAmountTop, *lbledtCanBuyAmountTop, *lbledtUncirculatedAmountTop,
        *lbledtEntrustedAmountTop, *lbledtDealedAmountTop;
    QLabel *lbledtPayType, *lbledtInterestType, *lbledtExistLimit, *lbledtLeftTerm, *lbledtYearRate, *lbledtPayInterval,
        *lbledtInterest, *lbledtInnerAppraise, *lbledtOutterAppraise, *lbledtIssuer, *lbledtOptionsYield, *lblOptionsYield;
    QLabel *lbledtNetPrice, *lbledtFullPrice, *lbledtConvexity, *lbledtMaturity, *lbledtMaturityAdjust,
        *lbledtBasePointValue, *lbledtPriceOffsetRatio, *lbledtNetBalance, *lbledtFullBalance;
    QLabel *lblLblSingleInstrCombi, *lblLblSingleInstrAsset, *lblLblSingleInstrFund;
    // The ratio grid: rows 持仓, 指令, 未成, 合计 by combination, unit and account.
    QLabel* lblRatio[4][3];
    QLabel *lbledtFundAsset, *lbledtAssetAsset, *lbledtCombiAsset;
    QLabel* lblenddate;
    TKwEdit *edtFullprice, *edtBondYield;
    // The net price's caption button; the percentage is typed beside the price (edtRealPrice).
    QPushButton* sbPrice;
    TKwEdit *edtParAmount2, *edtParAmount3;
    TKwEdit* edtRatio;
    TPanel* pnlEngageNo;
    QLabel* lblEngageNo;
    TKwEdit* edtEngageNo;
    QPushButton *sbLockAccount, *sbLockAsset, *sbLockInvestType, *sbLockStockCode, *sbLockEntrustDir, *sbTargetType, *sbOpNo,
        *sbLockEndDate, *sbSummary;
    QPushButton *sbSetParam, *btnno;

    static QString LayoutSection() { return QStringLiteral("TfrmFixedIncomeInstr"); }

    // The pickers' rules; false when the value was refused (its notice shown).
    void bcFundChange() override;
    bool bcFundValidate() override;
    bool BcStockCodeValidate() override;
    void fmEntrustDirectionChange() override;
    bool fmEntrustDirectionValidate() override;
    void cboTargetTypeChange() override;
    // The asset of the combination's unit, which a ratio target (type 6) is a part of.
    double GetCombiAssetUnitValue() const;
    bool kwEnddateValidate();

    void ApplyAmountInputStyle();
    void MirrorAmountLabels();
    // Which inputs and bond figures the chosen direction uses (a pledge has no price to trade).
    void ArrangeForDirection();
    void ApplyClearSpeedRule();
    void ApplyPaneSettings();
    void RefreshAvailableBalance(int InstructionNo, int DailyInstructionNo);
    void RefreshRatioPanel(int Mode);
    void LoadBondProperties(const QString& InterCode);
    // The trading unit of the real-time reply, waiting for it at most 200 ms; 0 without one.
    int FetchQuoteTradeUnit();
    // Market "H": the price step at the last price of the reply; 0 without one.
    double FetchQuoteTick();
    void RestoreLockedInputs();

    // Net price, full price and yield: the one confirmed gives the other two.
    bool edtPriceValidate();
    bool edtFullPriceValidate();
    bool edtBondYieldValidate();
    // NetFact and FullFact: the fact prices of the net and full price the validation has found.
    void RefreshBondAnalytics(double NetFact, double FullFact);
    // The net price typed as a percentage above the last price or yesterday's close.
    void sbPriceClick();
    void edtPriceChange();
    bool edtRealPriceValidate();
    void ConvertRatioPrice(const QString& Direction);
    void LayoutPriceInputs(bool Percent);
    bool PercentPrice() const { return FPercentPrice; }
    // The size in 张, 万元, 元 or 手, or as a balance: each gives the others.
    bool edtAmountValidate(TKwEdit* Sender);
    bool edtParAmountValidate();
    bool edtParAmount2Validate();
    bool edtParAmount3Validate();
    // The holding, the available amount and what the cash buys, from the instruction side.
    void RefreshEnableAmounts(int InstructionNo, int DailyInstructionNo);
    void ShowPledgeEnableAmount(const QString& Direction, int InstructionNo, int DailyInstructionNo);
    QString CalcCanBuyAmount() const;

    void sbSetParamClick();
    void btnnoClick();

    // "确定", "试算风险" and the modify the desk opens (the form's Tag is 1 while it modifies).
    void btnYesClick() override;
    bool CheckInstrAvailability(double Value);
    bool RunRiskTrial() override;
    bool SendNewInstruction();
    void SendInstructionModify();
    bool LoadInstructionForModify(int DailyInstructionNo, int IndexDailyModify, const QString& Reason);
    double GetTargetValue() const;
    void SetTargetValue(double Value);
    void ResetInstrInputs();
    static void ClearLabeledEdits(QWidget* Panel);
    void FocusAmountInput();
    bool Modifying() const { return FModifying; }

protected:
    void FormShow() override;

private:
    void setupUi();
    void FormCreate();
    void ShowDoneLabels(bool Loaded, const QString& TargetKind);
    void ShowLimitRows();
    std::array<TKwEdit*, 4> AmountEdits() const;
    double FactPrice(double Price) const;
    void RunYieldStep(double NetFact, double FullFact);
    void RunLabelStep(double NetFact, double FullFact);
    static void WritePrice(TKwEdit* Edit, double Value);

    QString FReportCode;
    QString FOptionFlag, FYieldType, FYieldBasis;
    double FYearRate = 0, FPayInterval = 0, FExistLimit = 0;
    QDate FInterestStartDate, FYieldEndDate;
    // Set while one price validation writes the other two, so theirs only accept the text.
    bool FPriceBusy = false;
    double FEnableCash = 0, FAccruedInterest = 0;
    TRatioBase FRatioBase;
    qint64 FRatioHoldAmount = 0, FRatioUnfinishedAmount = 0, FRatioInstrAmount = 0, FDealtAmount = 0;
    int FEndDate = 0;
    // What a confirmation sends and a modify loads.
    void FillInstruction(IN_DIRECT& Head, IN_DAILYSTOCK& Line);
    int IssueThroughEngine(IN_DIRECT& Head, IN_DAILYSTOCK& Line, const QString& HintKey);
    bool FPercentPrice = false;
    bool FModifying = false;
    QString FDealExecuteStatus;
    double FEnableT0Balance = 0, FEnableTnBalance = 0, FAvailableTnAmount = 0;
};

// The desk's "修改" of a fixed-income instruction: the form loaded modally; true when it was
// sent, false when the load failed or the operator cancelled.
bool ModifyFixedIncomeInstruction(int DailyInstructionNo, int IndexDailyModify, QWidget* Owner, const QString& BusinClass,
                                  const QString& Reason);

}  // namespace instructions
