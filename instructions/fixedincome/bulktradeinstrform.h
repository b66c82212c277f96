#pragma once
// "交易所大宗交易指令": one exchange bulk-trade instruction (class "E"). A holding picked from the
// position list on top, or account, unit and a security of Shanghai or Shenzhen chosen by hand,
// a direction, speed, price and amount or balance; the quote panel beside shows the limits,
// cash and the sellable and buyable amounts.

#include "framework/ui/forms/kwforms.h"

#include <QString>

#include <memory>

class QCheckBox;
class TAutoPushHQ;
class TAutoPushHQEx;
class QLabel;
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

class TfrmUnitStockForInstr;

class TBulkTradeInstrForm : public TKwForm {
    Q_OBJECT
public:
    explicit TBulkTradeInstrForm(QWidget* Owner = nullptr);
    ~TBulkTradeInstrForm() override;

    TPanel *pnlTop, *pnlCondition, *pnlHqModle, *pnlInput, *pnlClearSpeed, *pnlToolBar;
    QSplitter* splLeft;
    QToolButton *btnclose, *btnexpand;
    QCheckBox *chkFund, *chkAsset, *chkInvestType;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcCombi* BcCombi;
    TBcDictionary* bcInvestType;
    TBcStockCode* BcStockCode;
    TBcEntrustDirection* fmEntrustDirection;
    QRadioButton *rbSpeedZero, *rbSpeedOne;
    QLabel *lblClearSpeed, *lblTradeRival, *lblRivalSeat, *lblPrice, *stxPriceUnit1, *stxPriceUnit2, *lblNo, *lbl1,
        *lblSummary, *stxAmountUnit, *stxBalanceUnit, *lblAmount, *lblBalance;
    QPushButton* btnPrice;
    TBaseControl* bcTradeRival;
    TKwEdit *edtRivalSeat, *edtPrice, *edtRealPrice, *edtAmount, *edtBalance, *edtParAmount, *edtParBalance, *edtEnGateNo,
        *edtSummary;
    TBcDictionary* cboTargetType;
    TBcTradeOp* BcTradeOp;
    TKwDateTimePicker* kwEnddate;
    QPushButton *btnLockAccount, *btnLockAsset, *btnLockStockCode, *btnLockEntrustDir, *btnTargetType, *btnTradeRival,
        *btnLockInvestType, *btnRivalSeat, *btnOpNo, *btnSummary, *btnLockEndDate;
    QPushButton *btnSetParam, *btnRiskCheck, *btnYes, *btnNo;

    // 0 while a new instruction is entered, 1 while one is modified.
    int Tag = 0;

    static QString LayoutSection() { return QStringLiteral("TfrmBulkTradeInstr"); }
    TfrmUnitStockForInstr* PositionList() const { return FPositionList; }
    trendform::TFrmTrendForm* TrendForm() const { return FTrendForm; }
    int ClearSpeed() const { return FClearSpeed; }
    double PriceTick() const { return FPriceTick; }
    QString CanSellText() const { return FCanSellText; }
    QString CanBuyText() const { return FCanBuyText; }
    QString AvailableBalanceText() const { return FAvailableBalanceText; }

    // When the desk is the active window and the form is shown, the position list again.
    void RefreshPositions();

    // The rules of the pickers and inputs; false when refused (the notice shown).
    void bcFundChange();
    bool bcFundValidate();
    bool bcAssetValidate();
    bool bcInvestTypeValidate();
    bool BcStockCodeValidate();
    void fmEntrustDirectionChange();
    bool fmEntrustDirectionValidate();
    void cboTargetTypeChange();
    bool edtPriceValidate();
    bool edtRealPriceValidate();
    // The caption toggles between the plain price and a percentage over yesterday's close
    // (BasicPriceType "1") or the last price.
    void btnPriceClick();
    void edtPriceChange();
    void rbSpeedZeroClick();
    void rbSpeedOneClick();
    void btnNoClick();
    bool PercentPriceMode() const { return FPercentPriceMode; }
    bool edtAmountValidate(TKwEdit* Sender);
    bool edtParAmountValidate();
    bool edtParBalanceValidate();
    bool kwEnddateValidate();
    bool edtEnGateNoValidate();
    void bcTradeRivalRefresh();
    void FilterTraderList(QStringList& List, const QString& Ids, const QString& Layer);
    void SetPriceLayout(bool Repo);

    void RefreshCashAvailability(int InstructionNo, int DailyInstructionNo);
    void RefreshAmountAvailability(int InstructionNo, int DailyInstructionNo);
    QString CalcCanBuyAmount(bool WithInterest, double Interest);

    // The quote side panel.
    void btncloseClick();
    void btnexpandClick();
    void splLeftMoved();
    void SetQuoteWidth(int Width);
    void TrendExpand();
    void TrendCollapse();
    void TrendPriceClicked(QLabel* Label);
    void TrendVolumeClicked(QLabel* Label);
    int QuoteWidth() const { return FHqWidth; }
    // The asynchronous quote of the security: its trading unit (0 while no reply came within
    // 200 ms, the reply kept pending) and the price step at its last price.
    int FetchQuoteTradeUnit();
    double FetchQuoteTick();
    bool QuotePending() const { return FQuotePending; }
    int TradeUnit() const { return FTradeUnit; }

    // The lock buttons keep a value for the next instruction and the next opening.
    void btnLockAccountClick();
    void btnLockAssetClick();
    void btnLockStockCodeClick();
    void btnLockEntrustDirClick();
    void btnTargetTypeClick();
    void btnTradeRivalClick();
    void btnLockInvestTypeClick();
    void btnRivalSeatClick();
    void btnOpNoClick();
    void btnSummaryClick();
    void btnLockEndDateClick();
    void RestoreLockedInputs();
    void btnSetParamClick();

    // "确定": the whole instruction checked, confirmed and issued; "试算风险": the risk trial alone.
    void btnYesClick();
    void btnRiskCheckClick();
    bool RunRiskTrial();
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
    void showEvent(QShowEvent* Event) override;

private:
    void setupUi();
    void FormCreate();
    void FormShow();
    void InitStockTypeLimits();
    void CompactWithoutInvestType();
    void SetDefaultClearSpeed();
    bool CheckDefaultHolder();
    bool CheckCorporateActionInfo();
    void ColourInputsByDirection();
    void SetQuoteRow(int Row, const QString& Caption, const QString& Value, const QColor& Colour);
    void ShowLimitRows();
    void ShowAvailabilityRows();
    void ShowPledgeEnableAmount(const QString& Direction);
    void ApplyRiskButtonTabStop();
    bool IsLocked(const QPushButton* Button) const;
    double FactPrice() const;
    bool CheckPriceBounds(double Price, bool EvenWhileLoading);
    double PercentBasePrice();
    void StartQuoteRequest();
    bool TakeQuoteReply();
    bool CheckSaleInvestType();

    QString FBusinClass = QStringLiteral("E");
    QString FLayoutSection = LayoutSection();
    TfrmUnitStockForInstr* FPositionList = nullptr;
    trendform::TFrmTrendForm* FTrendForm = nullptr;
    QString FMarket, FStockType, FAssetClass, FCurrency, FDefaultPriceFlag, FNetPriceTrade;
    QString FLastDirection, FLastMarketNo, FLastQuotedCode, FLastPickType, FLastPickMarket;
    int FLastPickAsset = 0;
    QString FCashClearType, FStockClearType, FCanSplitFlag = QStringLiteral("0");
    QString FAvailableBalanceText = QStringLiteral("0"), FCanBuyText = QStringLiteral("0"),
            FCanSellText = QStringLiteral("0");
    double FAvailableBalance = 0, FAvailableAmount = 0, FHoldAmount = 0;
    double FNetPriceInterest = 0, FRealInterest = 0, FUpLimitPrice = 0, FDownLimitPrice = 0, FPriceTick = 0;
    double FYesterdayClose = 0, FUpLimitRatio = 0, FDownLimitRatio = 0;
    long long FMaxAmount = 0;
    bool FStockChosen = false;
    bool FPercentPriceMode = false, FAskRepoBestPrice = false, FRecalcRealPrice = false;
    bool FJudgeBalance = true, FJudgeAmount = true, FRiskOnConfirm = false;
    double FEnableAnswerBalanceT0 = 0, FEnableAnswerBalanceTn = 0, FEnableAnswerAmountT0 = 0, FEnableAnswerAmountTn = 0;
    bool FLockTraderOnModify = false, FShown = true, FLoading = false, FFromDesk = false;
    QString FRepoNote, FEntrustRestrict = QStringLiteral("1"), FModifyReason, FOrigTargetType;
    double FOrigTargetValue = 0, FDealtAmount = 0, FEntrustedAmount = 0, FDealtBalance = 0, FEntrustedBalance = 0;
    int FClearSpeed = 1;
    int FDailyInstructionNo = 0, FIndexDailyModify = 0, FInstructionNo = 0;
    int FBeginDate = 0, FBeginTime = 0, FEndTime = 0;
    int FTradeUnit = 1;
    int FQuoteRequestId = -999;
    bool FQuotePending = false;
    std::unique_ptr<TAutoPushHQ> FQuoteHolder;
    std::unique_ptr<TAutoPushHQEx> FQuoteHolderEx;
    int FHqWidth = 600;
    bool shown_ = false, chaining_ = false;
};

// The desk's "修改" of a class "E" instruction: the form shown modally on it; true when the
// modification went through.
bool ModifyBulkTradeInstruction(int DailyInstructionNo, int IndexDailyModify, const QString& Reason);

}  // namespace instructions
