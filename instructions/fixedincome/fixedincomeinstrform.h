#pragma once
// "固定收益指令": one instruction of the exchange fixed-income platform. Account, unit,
// investment type, security and direction are chosen under the platform's rules; the panes
// show cash, holding, cost, the bond and the quote panel beside; lock buttons keep values from
// one instruction to the next (and over a restart).

#include "framework/ui/forms/kwforms.h"

#include "instructions/fixedincome/fixedincomerules.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>

class QLabel;
class TAutoPushHQ;
class TAutoPushHQEx;
class QPushButton;
class QRadioButton;
class QSplitter;
class QToolButton;
class TBaseControl;
class TBcAsset;
class TBcCombi;
class TBcDictionary;
class TBcEntrustDirection;
class TBcFund;
class TBcStockCode;
class TBcTradeOp;
class TKwDateTimePicker;
class TKwEdit;
class TPanel;
namespace trendform {
class TFrmTrendForm;
}

namespace instructions {

class IN_DIRECT;
class IN_DAILYSTOCK;

class TFixedIncomeInstrForm : public TKwForm {
    Q_OBJECT
public:
    TFixedIncomeInstrForm(QWidget* Owner, const QString& BusinClass);
    ~TFixedIncomeInstrForm() override;

    QSplitter* splLeft;
    QToolButton *btnclose, *btnexpand;
    TPanel *pnlPricePanel, *pnlInfoPanel, *pnlRatio, *pnlbase, *pnlbond, *pnlBaseInput, *pnlToolBar, *pnlClearSpeed;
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
    QLabel *lblClearSpeed, *lblenddate, *lblSummary, *lblTradeRival;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcCombi* BcCombi;
    TBcDictionary* bcInvestType;
    TBcStockCode* BcStockCode;
    TBcEntrustDirection* fmEntrustDirection;
    QRadioButton *rbSpeedZero, *rbSpeedOne;
    TKwEdit *edtPrice, *edtFullprice, *edtBondYield;
    // The net price's caption button and the percentage typed beside the price.
    QPushButton* sbPrice;
    TKwEdit* edtRealPrice;
    TBcDictionary* cboTargetType;
    TKwEdit *edtAmount, *edtParAmount, *edtParAmount2, *edtParAmount3, *edtBalance;
    TKwEdit* edtRatio;
    TBaseControl* bcTradeRival;
    TPanel* pnlEngageNo;
    QLabel* lblEngageNo;
    TKwEdit* edtEngageNo;
    TBcTradeOp* BcTradeOp;
    TKwDateTimePicker* kwEnddate;
    TKwEdit* edtSummary;
    QPushButton *sbLockAccount, *sbLockAsset, *sbLockInvestType, *sbLockStockCode, *sbLockEntrustDir, *sbTargetType, *sbOpNo,
        *sbLockEndDate, *sbSummary;
    QPushButton *sbSetParam, *btnRiskCheck, *btnYes, *btnno;

    const QString& BusinClass() const { return FBusinClass; }
    static QString LayoutSection() { return QStringLiteral("TfrmFixedIncomeInstr"); }
    trendform::TFrmTrendForm* TrendForm() const { return FTrendForm; }
    int ClearSpeed() const { return FClearSpeed; }
    int TradeUnit() const { return FTradeUnit; }
    double PriceTick() const { return FPriceTick; }

    // The pickers' rules; false when the value was refused (its notice shown).
    void bcfundChange();
    bool bcfundValidate();
    bool bcAssetValidate();
    bool bcInvestTypeValidate();
    bool BcStockCodeValidate();
    void fmEntrustDirectionChange();
    bool fmEntrustDirectionValidate();
    void cboTargetTypeChange();
    // The asset of the combination's unit, which a ratio target (type 6) is a part of.
    double GetCombiAssetUnitValue() const;
    bool kwEnddateValidate();
    bool CheckDefaultHolder();

    void ApplyAmountInputStyle();
    void MirrorAmountLabels();
    // Which inputs and bond figures the chosen direction uses (a pledge has no price to trade).
    void ArrangeForDirection();
    void ApplyInvestTypeMode(int Kind);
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
    void rbSpeedZeroClick();
    void rbSpeedOneClick();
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

    void sbLockAccountClick();
    void sbLockAssetClick();
    void sbLockInvestTypeClick();
    void sbLockStockCodeClick();
    void sbLockEntrustDirClick();
    void sbTargetTypeClick();
    void sbOpNoClick();
    void sbSummaryClick();
    void sbLockEndDateClick();
    void sbSetParamClick();
    void btnnoClick();

    // "确定", "试算风险" and the modify the desk opens (the form's Tag is 1 while it modifies).
    void btnYesClick();
    void btnRiskCheckClick();
    bool CheckInstrAvailability(double Value);
    bool RunRiskTrial();
    bool SendNewInstruction();
    void SendInstructionModify();
    bool LoadInstructionForModify(int DailyInstructionNo, int IndexDailyModify, const QString& Reason);
    double GetTargetValue() const;
    void SetTargetValue(double Value);
    void ResetInstrInputs();
    static void ClearLabeledEdits(QWidget* Panel);
    void FocusAmountInput();
    bool Modifying() const { return FModifying; }

    void btncloseClick();
    void btnexpandClick();
    void splLeftMoved();
    void SetQuoteWidth(int Width);
    void TrendExpand();
    void TrendCollapse();
    void TrendPriceClicked(QLabel* Label);
    void TrendVolumeClicked(QLabel* Label);

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void setupUi();
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void ShowDoneLabels(bool Loaded, const QString& TargetKind);
    void SetQuoteRow(int Row, const QString& Caption, const QString& Value, const QColor& Colour);
    void ShowLimitRows();
    void DrawDealPoints();
    void ApplyRiskButtonTabStop();
    bool IsLocked(const QPushButton* Button) const;
    std::array<TKwEdit*, 4> AmountEdits() const;
    double FactPrice(double Price) const;
    void RunYieldStep(double NetFact, double FullFact);
    void RunLabelStep(double NetFact, double FullFact);
    void ReadMarketTimes(const QString& Market);
    static void WritePrice(TKwEdit* Edit, double Value);

    QString FBusinClass;
    std::unique_ptr<TAutoPushHQ> FQuoteHolder;
    std::unique_ptr<TAutoPushHQEx> FQuoteHolderEx;
    int FQuoteRequestId = 0, FTradeUnit = 1;
    bool FQuotePending = false;
    double FPriceTick = 0;
    QString FReportCode;
    QString FLayoutSection = LayoutSection();
    trendform::TFrmTrendForm* FTrendForm = nullptr;
    QString FLastQuotedCode, FLastMarketNo, FAvailableBalanceText = QStringLiteral("0"), FCashClearType;
    QString FMarket, FStockType, FAssetClass, FCurrency, FNetPriceTrade, FDefaultPriceFlag, FOptionFlag, FYieldType;
    QString FYieldBasis;
    double FYearRate = 0, FPayInterval = 0, FExistLimit = 0;
    QDate FInterestStartDate, FYieldEndDate;
    // Set while one price validation writes the other two, so theirs only accept the text.
    bool FPriceBusy = false;
    double FAvailableAmount = 0, FHoldAmount = 0, FRealInterest = 0, FEnableCash = 0;
    double FUpLimitPrice = 0, FDownLimitPrice = 0, FNetPriceInterest = 0, FAccruedInterest = 0;
    TRatioBase FRatioBase;
    qint64 FRatioHoldAmount = 0, FRatioUnfinishedAmount = 0, FRatioInstrAmount = 0, FDealtAmount = 0;
    int FClearSpeed = 1;
    int FDailyInstructionNo = 0, FInstructionNo = 0, FIndexDailyModify = 0;
    int FBeginDate = 0, FEndDate = 0, FBeginTime = 0, FEndTime = 0;
    int FHqWidth = 600;
    // What a confirmation sends and a modify loads.
    void FillInstruction(IN_DIRECT& Head, IN_DAILYSTOCK& Line);
    int IssueThroughEngine(IN_DIRECT& Head, IN_DAILYSTOCK& Line, const QString& HintKey);
    bool FPercentPrice = false;
    bool FJudgeBalance = true, FJudgeAmount = true, FRiskOnConfirm = true, FModifying = false;
    QString FModifyReason, FEntrustRestrict, FOrigTargetType, FDealExecuteStatus;
    double FOrigTargetValue = 0, FDealtBalance = 0, FEntrustedAmount = 0, FEntrustedBalance = 0;
    double FEnableT0Balance = 0, FEnableTnBalance = 0, FAvailableTnAmount = 0;
    bool shown_ = false, chaining_ = false;
};

// The desk's "修改" of a fixed-income instruction: the form loaded modally; true when it was
// sent, false when the load failed or the operator cancelled.
bool ModifyFixedIncomeInstruction(int DailyInstructionNo, int IndexDailyModify, QWidget* Owner, const QString& BusinClass,
                                  const QString& Reason);

}  // namespace instructions
