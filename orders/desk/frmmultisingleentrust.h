#pragma once
// "多账户交易": the ticket of the multi-account window. One security, direction, price and
// total are entered once; the allocation grid below lists the accounts and units that may
// trade it and splits the total over the ticked ones by the chosen weights.

#include "orders/desk/deskpanes.h"
#include "framework/ui/forms/basedockform.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TBaseControl;
class TBcEdit;
class TBcEntrustDirection;
class TBcEntrustDirectionDetail;
class TBcStockCode;
class TPanel;

namespace trendform {
class TFrmTrendForm;
}

namespace orders {

class TfrmMultiSingleEntGrid;
class TfrmMultiSingleMain;
class TDeskPositionPane;
struct RMainInstrData;

// The entry values a pane hands the ticket.
struct REntrInfo {
    QString InterCode;
    QString EntrustDirection;
    QString PriceType;
    QString TargetType;
    double Price = 0;
};

// The order context every grid operation is handed.
struct TMultiEntrustInfo {
    QString MarketNo;
    QString GroupIds = QStringLiteral("-1");
    QString ReportCode;
    QString StockName;
    QString InterCode;
    QString AssetClass;
    QString StockType;
    QString CurrencyNo;
    QString EntrustDirection;
    bool IsBuy = false;
    QString CalcType;
    double Price = 0;
    double FullPrice = 0;
    double Amount = 0;
    QString PriceType;
    QString TimeInForce;
    double DefaultPrice = 0;
    int BuyUnit = 0;
    int SaleUnit = 0;
    int TradeUnit = 0;
    double PriceStep = 0;
    double UpLimitPrice = 0;
    double DownLimitPrice = 0;
    bool InstrMode = false;
    QString JudgeSecAvailable;
    QString JudgeCashAvailable;
    double BondInterest = 0;
    QString NetPriceFlag;
    QString RelativeCode;
    double UpLimitRate = 0;
    double DownLimitRate = 0;
};

// The ticket's settings, one field per key of its parameter section.
struct RMultiSingleEntrustParam {
    int rgEntBuyPrice = 0;
    int rgEntSalePrice = 0;
    bool AutoUnitAmount = false;
    bool SecConfirm = false;
    bool ResConfirm = false;
    QString chkLeaveAll;
    bool chkMarketPriceFirst = true;
    QString bcShowModel;
    QString cbboSplitType;
    bool chkFairSplit = false;
    double edtFairSplit = 999999900;
    bool chkFairGPSplit = false;
    double edtFairGPSplit = 999999900;
    bool chkFairZQSplit = false;
    double edtFairZQSplit = 999999900;
    bool chkFairHGSplit = false;
    double edtFairHGSplit = 999999900;
    bool chkFairJJSplit = false;
    double edtFairJJSplit = 999999900;
    bool chkFairQZSplit = false;
    double edtFairQZSplit = 999999900;
    bool chkPirceFocused = false;
};

// The rules of the ticket that need no form.
namespace multiticket {
// The refusal of a fixed-price direction's price (pledge, conversion, sell-back, exercise),
// or empty when the price passes or the direction has no fixed price. Handled tells which.
QString FixedPriceMessage(const QString& Direction, const QString& Market, double Price, bool& Handled);
// The refusal of a price that is no whole multiple of the step; empty when it is one.
QString StepMessage(double Price, double Step);
// The amount rules after a target other than "1" rounded it: empty when Amount passes;
// AutoAdjust cuts it to the unit first.
QString AmountMessage(double& Amount, int Unit, bool AutoAdjust);
// The target items of the mode, the weight items of the instruction mode.
QStringList TargetItems(bool ModeOne);
QStringList WeightItems(bool InstrMode);
// The percent base a target's total gives, or the refusal of a zero total.
QString TargetBase(const QString& Target, double Total, double Price, int TradeUnit, double& Base);
}  // namespace multiticket

class TfrmMultiSingleEntrust : public TfrmBaseDock, public TDeskTicket {
    Q_OBJECT
public:
    // MakeGrid builds the grid in the given panel (the multi-account grid when empty).
    using TGridMaker = std::function<TfrmMultiSingleEntGrid*(QWidget* panel, QWidget* ticket)>;
    TfrmMultiSingleEntrust(QWidget* owner, trendform::TFrmTrendForm* trend, TDeskPane* entrustPane, TDeskPane* instrPane,
                           TDeskPositionPane* positionPane, const TGridMaker& MakeGrid = {});
    ~TfrmMultiSingleEntrust() override;

    // ---- the window's calls --------------------------------------------------------------
    QWidget* Form() override { return this; }
    void SetRealDealPane(TDeskPane* pane) override { AttachRealDealPane(pane); }
    void SetPageActive(bool) override { }
    void StopStockCodeTimer() override { }
    void UnlockAllInputs() override { UnlockAllFields(); }
    void ToggleActiveLock() override { LockFocusedField(); }
    void ShowSecurityQuote() override { StartSecurityQuote(); }
    void TakeOverPosition(QObject*, int, const QString&) override { }
    int SavedClientHeight() const override { return 229; }

    void SetTradeMode(int Mode);
    void AttachRealDealPane(TDeskPane* pane);
    void StartSecurityQuote();
    void StartSecurityQuote(const TMultiEntrustInfo& Shown);
    // A click on the chart's price or volume row: the price, or the volume in hands as amount.
    void PriceLabelClick(QLabel* Label);
    void VolumeLabelClick(QLabel* Label);
    void LockFocusedField() { }
    void UnlockAllFields() { }
    void SetInstructionMode(bool Flag);
    void LoadEntrustParams();

    // ---- controls ------------------------------------------------------------------------
    TPanel* pnlEntrust;
    TPanel* pnlTop;
    TPanel* pnlGrid;
    TPanel* pnlBottom;
    TBcStockCode* bcStockCode;
    QPushButton* btnLockStockCode;
    TBcEntrustDirection* bcEntrustDirection;
    QPushButton* btnLockEntrustDir;
    TBcEntrustDirectionDetail* bcPriceType;
    QPushButton* btnLockPriceType;
    TBcEdit* edtPrice;
    QSpinBox* udPrice;
    TBaseControl* bcTargetType;
    QPushButton* btnTargeType;
    TBcEdit* edtAmount;
    QSpinBox* udAmount;
    TBaseControl* bcCalcType;
    QPushButton* btnCalcType;
    QLabel* lblEntrustTypeName;
    QCheckBox* chkNextDay;
    QPushButton* sbSetParam;
    QPushButton* btnRiskCheck;
    QPushButton* btnCalc;
    QPushButton* btnYes;
    QPushButton* btnNo;

    // ---- handlers ------------------------------------------------------------------------
    bool bcStockCodeValidate();
    void bcEntrustDirectionChange();
    bool bcEntrustDirectionValidate();
    void bcPriceTypeChange();
    bool bcPriceTypeValidate();
    bool edtPriceValidate();
    void edtPriceChange();
    void bcTargetTypeChange();
    bool bcTargetTypeValidate();
    bool edtAmountValidate();
    void edtAmountChange();
    bool bcCalcTypeValidate();
    void btnCalcClick();
    virtual void btnYesClick();
    void btnNoClick();
    virtual void sbSetParamClick();
    void OnGridAmountChanged();
    void PriceKey(int Key);
    void AmountKey(int Key);
    // A key the grid did not take: Enter or Tab moves on to "计算".
    void dbgEntrustKeyDown(int Key);

    // ---- risk trial ----------------------------------------------------------------------
    void btnRiskCheckClick() { RunMultiRiskTrial(); }
    void RunMultiRiskTrial();
    // Codes 1 done, 2 done with the information text, 4 the trial's result is in, 10 failed.
    void NotifyRiskTrial(int Code);
    // The result of the last trial and the judge lines it brought.
    int RiskResult = 0;
    QStringList RiskLines;

    // ---- locks ---------------------------------------------------------------------------
    void ToggleLock(TBaseControl* Picker, QPushButton* Button);
    void btnTargeTypeClick();
    void btnCalcTypeClick();
    void ApplySavedLocks();

    // ---- fills from the panes ------------------------------------------------------------
    void ApplyInstruction(QObject* Pane, const RMainInstrData& Instruction);
    void FillFromEntrInfo(const REntrInfo& Entry);
    void OnPositionChosen(const QString& InterCode);
    // A security double-clicked in a query pane: the chart and the quote rows follow it, the
    // entry fields keep theirs.
    void ShowSecurityQuote(const QString& InterCode);
    void SyncQuoteToEntry();
    // The security the chart shows.
    QString ShownCode() const { return shownCode_; }

    TfrmMultiSingleEntGrid* Grid() const { return grid_; }
    TMultiEntrustInfo Info;
    RMultiSingleEntrustParam Params;
    quint8 TradeMode = 0;
    bool Sending = false;
    bool ShowPositions = false;
    // Checks run also outside the active window (what a forced check does).
    bool ForceChecks = false;
    // The quote rows as the ticket last set them (caption, value), 1-based.
    QString QuoteRow(int Row) const;

protected:
    // The operator-configuration section of the ticket's parameters.
    virtual QString ParamSection() const;
    // Whether the locks written to the lock file are applied again (the products' ticket only
    // writes them).
    virtual bool ReadsSavedLocks() const { return true; }
    bool event(QEvent* e) override;
    // Embedded in its desk's splitter, the width and height its rows need: the chart beside it
    // gives way instead of the ticket's inputs.
    QSize minimumSizeHint() const override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setupUi();
    bool Acting() const;
    void ShowMessage(const QString& Text);
    bool AskYesNo(const QString& Text);
    void SetQuoteRow(int Row, const QString& Caption, const QString& Value, const QColor& Colour);
    void ShowLimitRows(const TMultiEntrustInfo& Shown);
    void ShowSecurityRows(const TMultiEntrustInfo& Shown);
    // Reads the security into I as its validation does: 0 read, 1 refused (shown), 2 the
    // suspension question answered No.
    int ReadSecurity(const QString& Code, TMultiEntrustInfo& I);
    void ShowRiskTrialResult();
    void RefillItems(TBaseControl* Picker);
    void SetPriceLocked(bool Locked);
    double GetDefaultPrice(bool KeepZero);
    void FillDefaultPrice();
    double TypedPrice() const;
    double TypedAmount() const;
    bool ModeOne() const;
    QString Setting(const QString& Key, const QString& Default = QString()) const;

    QPointer<trendform::TFrmTrendForm> trend_;
    TDeskPane* entrustPane_;
    TDeskPane* instrPane_;
    TDeskPositionPane* positionPane_;
    TDeskPane* dealPane_ = nullptr;
    TfrmMultiSingleEntGrid* grid_ = nullptr;
    QString quoteRows_[13][2];
    QString shownCode_;
    QString lastDirection_, lastPriceType_, lastTarget_;
    double priceCopy_ = 0, savedPrice_ = 0;
    bool skipOnce_ = true;
    bool priceLocked_ = false;
    bool shownOnce_ = false;
    bool gridAmount_ = false;
    int handSize_ = 1;
    int quoteRequest_ = -999;
    bool riskPending_ = false;
    bool riskWaiting_ = false;
    QString riskInfo_, riskError_;
};

// The ticket made for the multi-account window; Kind is not read.
TfrmMultiSingleEntrust* CreateMultiSingleEntrust(TfrmMultiSingleMain* Host, trendform::TFrmTrendForm* TrendForm,
                                                 TDeskPane* EntrustPane, int Kind, TDeskPane* InstrPane,
                                                 TDeskPositionPane* PositionPane);

}  // namespace orders
