#pragma once
// The four order tickets of the compact futures desk over one base: the account, unit and
// contract pickers, direction and open/close, price and amount, margin, the buttons and key
// pads, each under the name its ticket gives it; the settings each ticket loads; the
// "参数定制" button; and the pre-fill operations the desk points its panes at.

#include "framework/ui/forms/kwforms.h"
#include "futures/holdings/futureholdingslite.h"
#include "futures/preentrust/frmpreentrustlite.h"
#include "futures/queries/futurequeryviewslite.h"
#include "futures/services/frmfuturetrendform.h"
#include "futures/services/futurepublic.h"
#include "futures/services/minientrustinfo.h"
#include "orders/services/entrust/entrustforminput.h"
#include "orders/services/entrust/futureentrust.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class TBaseControl;
class TBcAsset;
class TBcDictionary;
class TBcEdit;
class TBcEntrustDirection;
class TBcFund;
class TBcStockCode;
class TKwDateTimePicker;
class TKwRadioButton;
class TPanel;

namespace futures {

class TfrmFuturesDealLiteDesk;

class TfrmFutureParamMainLite;
class TKwKeyPad;

// General settings of a ticket.
struct RFuturesDealLite {
    bool chkInvestType = false;
    QString dirInvestType;
    double edtdefaultopenamount = 0;
    bool SecConfirm = true, ResConfirm = true;
    bool chkMoneyUnit = false, chkKeyboard = false;
    QString sBuyKPCBase;
    int iBuyKPCBase = 0;
    QString sSaleKPCBase;
    int iSaleKPCBase = 0;
    bool chkPlusExpand = false;
    QString bdtPlusType;
    int edtAmount1 = 0, edtAmount2 = 0;
    bool chkPlusOffset = false;
    bool chkEntrustDirStyle = false;
    bool chkRisk = false;
    int bscInputOrder = 0;
    bool chkPriceAmountNoReset = true, chkShowRemark = false, chkClearHQ = true, chkSimulateMP = false,
         chkIntelligentKP = false, chkNotResetPriceType = false;
};

// Open/close settings of a ticket (the first eight fields).
struct RKPCangTicketLite {
    QString sBuyKPCEntr;
    int iBuyKPCEntr = 0;
    QString sSaleKPCEntr;
    int iSaleKPCEntr = 0;
    bool chkKPCSecond = false, chkKPCSuccess = false, chkPCSet2 = false, chkPreToday = false;
};

// One preset block of the enhanced tickets.
struct RPlusTradeBlock {
    QString Trigger;
    int Times = 0;
    QString Compare;
    QString PriceKind;
    int Ticks = 0;
};

// BuyKC, SaleKC, BuyPC, SalePC, ZYBuy, ZSBuy, ZYSale, ZSSale.
struct RPlusTradeLite {
    RPlusTradeBlock Blocks[8];
};

// The ticket rules that need no form.
namespace liteticket {
// p a whole number of ticks: halves away from zero, compared with the tolerance of the count.
bool OnTick(double Price, double Tick);
// Lots the usable margin opens at Price; 0 when a lot costs nothing.
double BuyableAmount(double Usable, double Price, double Ratio, int Multiplier);
// The refusal of the per-order maxima ("" when none); Letter "V;X;1" buys, else sells.
QString MaximaRefusal(const QString& PriceType, const QString& Letter, int Amount, const orders::TFutureEntrust& Order);
// The quick amount of a base: 1 all, 2 and 3 a share rounded half away from zero.
qint64 QuickAmount(double Base, int Fraction);
// Buy with "K" "V", with "P"/"J" "Y"; sell "X" or "W"; stop kinds open whatever the key.
QString DirectionLetter(const QString& DirectionCode, const QString& OpenCloseKey, bool StopKind);
// The captions of the amount pad's two common keys ("10" and "15" for a zero amount).
QString CommonAmountKey(int Amount, bool Second);

// One part of an intelligent open/close order.
struct TSplitItem {
    QString Letter;
    double Amount = 0;
    QString CloseType = QStringLiteral("0");
    double Balance = 0, Deposit = 0;  // contract value and margin, worked out by "确定"
};
// A close on Shanghai: "1" with both close settings, else "2"; "0" otherwise.
QString SplitItemCloseType(const QString& Market, const QString& Letter, bool PCSet2, bool PreToday);
// Buy ("1") closes the short side first, sell ("2") the long side; the rest opens. Empty for
// another direction code.
std::vector<TSplitItem> SplitOrder(const QString& DirectionCode, double Amount, double LongClosable, double ShortClosable,
                                   const QString& Market, bool PCSet2, bool PreToday);
// A shortfall before the send: its text up to "]", or the margin's.
struct TShortfall {
    QString Head;
    bool Margin = false;
};
// The closable ("W", "Y"; skipped when CloseChecked is false) and margin ("V", "X") shortfalls
// of one order, in the order they are put to the operator.
std::vector<TShortfall> Shortfalls(const QString& Letter, double Amount, const orders::TFutureEntrust& Order, double Deposit,
                                   bool CloseChecked);
// Shanghai's close by day: the close type the settings and key make (Current when they make
// none) and the sell side's then the buy side's shortfall, compared exactly.
struct TByDay {
    QString CloseType;
    std::vector<TShortfall> Shortfalls;
};
TByDay ClosableByDay(bool PCSet2, bool PreToday, const QString& Key, bool Sell, bool Buy, double Amount,
                     const orders::TFutureEntrust& Order, const QString& Current);
// The horizontal row at a screen width: the strip's height, the inputs that wrap to the second
// row and whether the buttons sit right-aligned on the first.
struct THorizontalPlan {
    int Strip = 60;
    QStringList SecondRow;
    bool RightAligned = false;
};
THorizontalPlan PlanHorizontalInputs(int ScreenWidth, const QStringList& Visible);

// ---- enhanced order types ----
// The price kinds a stop-kind order of the letter offers ("市价" not on market "3").
QStringList StopPriceKinds(const QString& Letter, const QString& Market);
// The item a stored trigger kind selects: "最新价" 0, "买一价" 1, "卖一价" 2, anything else 0.
int TriggerKindIndex(const QString& Stored);
// The item a stored price kind selects in the list of StopPriceKinds, -1 to leave the picker;
// TicksEnabled tells what the choice does to the ticks entry: -1 nothing, 0 off, 1 on.
int StopPriceKindIndex(const QString& Stored, const QString& Letter, const QString& Market, int* TicksEnabled);
// The order price of a quote-condition order by the kind and ticks of the letter's presets;
// Priced false leaves the price as it was ("市价" and unknown kinds are the form's).
double QuoteConditionPrice(const QString& Kind, const QString& Letter, int Ticks, double Tick,
                           const TFuturePriceCache& Cache, double Trigger, bool& Priced);
// A condition value's role: what its messages name and which side it must lie on.
enum class TConditionRole { None, TakeProfit, StopLoss };
struct TRefusal {
    QString Text;
    bool Notice = false;  // the non-modal box of a tick miss
    bool ok() const { return Text.isEmpty(); }
};
// The check of a condition value v against the order price P: the empty text, the bound, the
// tick grid (a zero tick refused) and the strict side test when SideTest holds.
TRefusal ConditionValueRefusal(TConditionRole Role, const QString& EmptyText, double Value, double Tick, bool SideTest,
                               bool Buy, bool Sell, double Price);
// The floating stop: 0 passes, the bound, the tick grid of |f|.
TRefusal FloatStopRefusal(double Value, double Tick);
// A distance label: "价差:" |v − P|, or in offset mode "绝对:" and the absolute trigger price with
// the unit (0 for the role None).
QString DifferenceText(bool Offset, TConditionRole Role, const QString& Letter, double Value, double Price, double Tick,
                       const QString& Unit);
// A step key of a condition entry or the price entry: +1, -1 or 0.
int StepKey(int Key, Qt::KeyboardModifiers Shift);
// The ticket entries' own keys: digits (and a point where allowed) only, a refused key puts the
// caret at the end; "1"/"2" open and close ("4" today's close on Shanghai, Market() "3"), "B"/"S"
// buy and sell.
void AcceptDigitsOnly(TBcEdit* Edit, bool Point);
void BindOpenCloseKeys(TBaseControl* Picker, std::function<QString()> Market);
void BindDirectionKeys(TBaseControl* Picker);

// ---- the boxes of an enhanced order ----
// What the confirmation and the result boxes say of one enhanced order.
struct TOrderTexts {
    QString DirectionName, ReportCode, InterCode, StockName, PriceType, PriceUnit, FundName, UnitName;
    double Price = 0, Tick = 0, Deposit = 0, Value = 0;
    qint64 Amount = 0;
    int AccountMode = 1;  // 2 and 3 name the unit
    bool TenThousands = false;
    QString Condition, Prices;  // empty when the order has none
    int EntrustSerial = 0;      // the opening entrust of a stop-kind order
};
// x as "#,##0.00" with "元", or in ten thousands with "万元".
QString EnhancedMoney(double Value, bool TenThousands);
// "委托确认": lines joined by CR alone, then an empty line, the condition and the price texts.
QString EnhancedConfirmText(const TOrderTexts& T);
QString PlusSuccessText(const TOrderTexts& T);
// The failure names the contract by its inter code.
QString PlusFailureText(const TOrderTexts& T, const QString& ErrMsg);
// Neither pre-entrust box shows margin, value or serials.
QString PreEntrustSuccessText(const TOrderTexts& T);
QString PreEntrustFailureText(const TOrderTexts& T, const QString& ErrMsg);
}  // namespace liteticket

// A row's quote into a ticket's pushed quote (the quote list's and the holdings' rows).
void CopyHqEntrData(const RHqEntrData& Row, TFutureQuoteRecord& Quote);
void CopyHqEntrData(const RStockHoldData& Row, TFutureQuoteRecord& Quote);

// The ticket kinds, each with its own control names and settings.
enum class TLiteTicketKind { PlusStyleTwo, ForAll, Single, Horizontal };

class TfrmFutureLiteTicket : public TKwForm, public TMiniEntrustForm {
    Q_OBJECT
public:
    TfrmFutureLiteTicket(QWidget* owner, TLiteTicketKind Kind);
    ~TfrmFutureLiteTicket() override;

    TLiteTicketKind Kind() const { return kind_; }
    bool Ordinary() const { return kind_ == TLiteTicketKind::Single || kind_ == TLiteTicketKind::Horizontal; }

    TPanel* pnlMain;
    TPanel* pnlFooter;
    // Enhanced tickets: the direction and open/close rows, 22 or 51 pixels high.
    QWidget* pnlEntDir = nullptr;
    static constexpr int kEntDirHeight = 51, kEntDirStopHeight = 22, kEnhancedGap = 5, kConfirmGap = 15;
    TBcFund* AccountPicker;
    TBcAsset* UnitPicker;
    TBcStockCode* ContractBox;
    QPushButton *LockAccount, *LockUnit, *LockContract;
    QPushButton* LockInvestType = nullptr;   // the vertical ordinary ticket
    QPushButton* LockEntrustType = nullptr;  // enhanced tickets
    TBcDictionary* InvestType = nullptr;     // ordinary tickets
    TBcDictionary* EntrustType = nullptr;    // enhanced tickets
    TKwRadioButton *BuyRadio = nullptr, *SaleRadio = nullptr;
    TBcEntrustDirection* DirectionPicker;
    TBcDictionary* OpenClosePicker;
    TBcEdit *edtEntrustPrice, *edtEntrustAmount, *edtdeposit, *edtBalance = nullptr;
    QPushButton *btnYes, *btnNo, *sbSetParam, *btnCheckRisk = nullptr;
    TKwKeyPad *AmountPad, *PricePad;
    QAction *actCtrlAltU = nullptr, *actCtrlAltL = nullptr;
    TPanel* pnlread = nullptr;  // enhanced tickets
    QSpinBox *udPrice, *udAmount;
    QPushButton* MarketButton;  // btnLastPrice (enhanced), btnMarketPrice (ordinary)
    TPanel* pnlAmount;
    QPushButton *btnAmount_All, *btnAmount_2, *btnAmount_3;
    QPushButton *LockDirection = nullptr, *LockOpenClose, *btnLockBuySale = nullptr;
    TBcEdit* bcdtRemark = nullptr;  // ordinary tickets
    TBcEdit *bcdtCanUseAmount = nullptr, *bcdtCanUseBalance = nullptr, *bcdtLongAmount = nullptr,
            *bcdtShortAmount = nullptr;                                                     // ordinary tickets
    TBcEdit *bcdtLastPrice = nullptr, *bcdtBuyPrice1 = nullptr, *bcdtSalePrice1 = nullptr,  // vertical ordinary
                                                                    *bcdtBuyAmount1 = nullptr, *bcdtSaleAmount1 = nullptr;
    TBcEdit *bcdtUpPrice = nullptr, *bcdtDownPrice = nullptr;  // horizontal

    // ---- the condition fields of the enhanced tickets (none on the others) ---------------
    QWidget* pnlCondition = nullptr;  // under the amount: the fields of the order type
    QLabel* lblBeginTime = nullptr;
    TKwDateTimePicker* dtmpBeginTime = nullptr;
    QPushButton* btnLockTriggerTime = nullptr;
    TBcEdit *bcdtZYTrigger = nullptr, *bcdtZSTrigger = nullptr, *bcdtFloat = nullptr;
    QSpinBox *udZYTrigger = nullptr, *udZSTrigger = nullptr, *udFloat = nullptr;
    QLabel *lblZYOffset = nullptr, *lblZSOffset = nullptr;
    TPanel* pnlOther = nullptr;
    TBcDictionary* bcdctnry3 = nullptr;
    QLabel* lbl9 = nullptr;
    TBcEdit* bcdt3 = nullptr;
    QSpinBox* udZYTimes = nullptr;
    QPushButton* btnLockOtherCondition = nullptr;
    TBcDictionary* bcdctnryOtherZYPrice = nullptr;
    QLabel* lbl4 = nullptr;
    TBcEdit* bcdt7 = nullptr;
    QSpinBox* udZYPrice = nullptr;
    QPushButton* btnOtherLockZYPrice = nullptr;
    TBcDictionary* bcdZSTrigger = nullptr;
    QLabel* lbl2 = nullptr;
    TBcEdit* edtZSTrigger = nullptr;
    QSpinBox* udZSTimes = nullptr;
    QPushButton* btnLockZSTrigger = nullptr;
    TBcDictionary* bcdctnryOtherZSPrice = nullptr;
    QLabel* lbl6 = nullptr;
    TBcEdit* bcdt4 = nullptr;
    QSpinBox* udZSPrice = nullptr;
    QPushButton* btnOtherLockZSPrice = nullptr;
    TBcEdit* bcdtTriggerPrice = nullptr;
    QSpinBox* udTriggerPrice = nullptr;
    QPushButton* btnOtherLastPrice = nullptr;
    TBcDictionary* bcTriggerMode = nullptr;
    QLabel* lbl1 = nullptr;
    QLabel *lblStartTime = nullptr, *lblEndTime = nullptr;
    TKwDateTimePicker *dtmpStartTime = nullptr, *dtmpEndTime = nullptr;
    QPushButton *btnLockBeginTime = nullptr, *btnLockEndTime = nullptr;
    // the all-kinds ticket's three groups
    QGroupBox *grpHQCondition = nullptr, *grpZY = nullptr, *grpZYORZS = nullptr;
    TBcDictionary* bcdctnryTrigger = nullptr;
    TBcEdit* bcdtTriggerValue = nullptr;
    QSpinBox* udTriggerTimes = nullptr;
    TBcDictionary *bcdctnryZY = nullptr, *bcdctnryPM = nullptr;
    TBcEdit *bcdtZYT = nullptr, *bcdtZY = nullptr, *bcdtJW = nullptr;
    QSpinBox *udZYOffset = nullptr, *udZYFloat = nullptr, *udJW = nullptr;
    QLabel *lblOffset = nullptr, *lbl12 = nullptr, *lbl13 = nullptr;
    TBcDictionary *bcdctnryZYTrigger = nullptr, *bcdctnryZYPM = nullptr, *bcdctnryZSTrigger = nullptr,
                  *bcdctnryZSPM = nullptr;
    TBcEdit *bcdtZYTimes = nullptr, *bcdtZYOffset = nullptr, *bcdtZYJW = nullptr, *bcdtZSTimes = nullptr,
            *bcdtZSOffset = nullptr, *bcdtZSFloat = nullptr, *bcdtZSJW = nullptr;
    QSpinBox *udZYT = nullptr, *udZYO = nullptr, *udZY = nullptr, *udZST = nullptr, *udZSO = nullptr, *udFlo = nullptr,
             *udZS = nullptr;
    QLabel *lbl5 = nullptr, *lbl7 = nullptr, *lbl10 = nullptr, *lbl11 = nullptr;

    // ---- the order and the checks ------------------------------------------------------
    orders::TFutureEntrust Order;
    orders::TEntrustValidater Valid;       // SpareFlag1 investment type, SpareFlag3 amount
    orders::TEntrustValidater Rechecking;  // a dependent picker checked from inside another check
    TFuturePriceCache PriceCache{};        // 0 up, 1 down, 3 ask 1, 4 bid 1, 5 last, 6 and 7 the units, 8 reference
    bool Shown() const { return shown_; }
    int AccountMode() const { return accountMode_; }
    const QString& FundMarkets() const { return fundMarkets_; }
    const QString& LockSection() const { return lockSection_; }
    const QString& PriceUnit() const { return priceUnit_; }
    const QString& CloseTypeCode() const { return closeTypeCode_; }
    const QString& OpenCloseKey() const { return openCloseKey_; }
    const QString& DirectionCode() const { return directionCode_; }
    QString TicketInvestType() const;
    // While set, the open/close check prices by the configured kind; a quote row of the
    // ticket's own contract clears it so that the row's price stands.
    bool RepriceOnCloseType = true;
    bool DefaultAmountOnPrice = true;
    // Set for the length of one pre-fill (ordinary tickets).
    bool PrefillInProgress = false;
    // The enhanced tickets' order type; "2", "3" and "9" are no stop kinds.
    QString OrderType() const;
    bool IsStopOrderType() const;
    int MarketOpenTime() const { return openTime_; }
    // The order type's layout, the type check of the all-kinds ticket and the presets.
    void bcdctnryEntrustTypeChange();
    bool bcdctnryEntrustTypeValidate();
    bool LoadStopPriceKinds();
    bool ApplyPriceKindDefaults();
    bool ApplyQuoteConditionDefaults();
    void UpdateDifferenceLabels();
    // The checks of the condition fields.
    bool TriggerKindValidate(TBcDictionary* Picker);
    bool TimesValidate(TBcEdit* Edit);
    bool bcdtTriggerValueValidate();
    bool bcdtTriggerPriceValidate();
    void btnOtherLastPriceClick();
    bool TimeValidate(TKwDateTimePicker* Picker);
    bool ConditionValueValidate(TBcEdit* Edit);
    bool bcdtFloatValidate(TBcEdit* Edit);
    bool bcdctnryPMValidate();
    void OtherPriceKindChange(TBcDictionary* Picker);
    // One step of a condition entry (+1 or -1) by its family.
    void StepCondition(TBcEdit* Edit, int Direction);
    int MarketCloseTime() const { return closeTime_; }

    void ShowTicketMessage(const QString& Text) const;
    void ShowTicketNotice(const QString& Text) const;
    void ArrangeAccountFields();
    bool CheckHolderAndChannel();
    void ApplyCloseTypeChoices();
    void SetOpenCloseChoices();
    // The quote last pushed to the ticket; current while it names the contract in the box.
    void SetPushedQuote(const QString& InterCode, const TFutureQuoteRecord& Quote);
    bool IsPushedQuoteCurrent() const;
    QString GetDirectionLetter() const;
    bool ApplyDirectionCode();
    void ApplyDefaultPrice();
    double GetConfiguredPrice(bool AllowMarket);
    void MarketSubstitutePrice();
    bool ShowOrderValue();
    void FillQuickAmount(int Fraction);
    void SetupAmountKeyPad();
    void SelectBuySide();
    void SelectSellSide();

    // ---- layout, reset and the send (ordinary tickets) ---------------------------------
    void ArrangeOrdinaryTicket();
    // The visible inputs of the horizontal row in its order; those past Limit into Overflow.
    int CollectHorizontalInputs(int Limit, QStringList* Overflow) const;
    void ArrangeHorizontalInputs();
    bool AmountFirst() const { return amountFirst_; }
    const QStringList& SecondRowInputs() const { return secondRow_; }
    bool ButtonsRightAligned() const { return buttonsRight_; }
    void ResetTicket();
    void ResetConditionFields();
    void FocusFirstFreeInput();
    void btnYesClick();
    // The enhanced tickets' engines: true once the back office took the order.
    bool SendPlusOrder();
    bool SendPreEntrust();
    // Copied from "chkKPCSecond" and "chkKPCSuccess" when the order price passes its check.
    bool EntrustConfirmFlag = false, EntrustSuccessFlag = false;
    void btnCheckRiskClick();
    bool SubmitOrdinaryOrder();
    bool CheckClosableByDay();
    void SplitSmartOrder();
    const std::vector<liteticket::TSplitItem>& SplitOrders() const { return splitOrders_; }
    bool RunOrderRiskTrial(bool ShowPass);
    void RunSplitRiskTrial();
    void ShowSplitRiskAnswer();
    int RiskWindowAnswer() const { return riskAnswer_; }
    const QStringList& RiskHits() const { return riskHits_; }
    bool Sending() const { return sending_; }
    // Set by the window that opens the ticket; empty sends "F".
    QString LaunchFlag;
    void SetLaunchFlag(const QString& Flag) { LaunchFlag = Flag; }

    // ---- handlers the forms bind -----------------------------------------------------
    void bcFundChange();
    bool bcFundValidate();
    bool bcAssetValidate();
    bool bcStockCodeValidate();
    void bcInvestTypeChange();
    bool bcInvestTypeValidate();
    bool OpenCloseValidate();
    bool bcEntrustDirectionValidate();
    bool bcdtRemarkValidate();
    bool edtEntrustPriceValidate();
    bool edtEntrustAmountValidate();
    void MarketButtonClick();
    void PriceKeyPadClick(const QString& Value);
    void AmountKeyPadClick(const QString& Value);
    void SideClick(bool Buy);
    void QuickAmountClick(QPushButton* Button);
    void QuickAmountHover(bool OverButton);
    void StepPrice(int Direction);
    void StepAmount(int Direction);
    bool QuickPanelWide() const { return quickWide_; }

    // The section the ticket's settings live in.
    QString SettingsSection() const;
    // Reads the ticket's keys into its records; nothing reaches the screen.
    void LoadTicketSettings();
    const RFuturesDealLite& General() const { return general_; }
    const RKPCangTicketLite& OpenClose() const { return openClose_; }
    const RPlusTradeLite& PlusPresets() const { return plus_; }
    bool StockClose() const { return chkStock_; }

    // "参数定制": the parameter window in the ticket's mode, then the follow-ups.
    void sbSetParamClick();
    int ParamMode() const;
    // The window while the button's handler runs.
    TfrmFutureParamMainLite* ParamWindow() const { return paramWindow_; }

    // Pre-fill operations the desk's panes raise; each names itself in LastPrefill.
    void FillFromQuoteRow(QObject* Sender, const RHqEntrData& Row);
    void FillFromExchangeQuoteRow(const QString& Market, QObject* Sender, const RHqEntrData& Row);
    void FillFromHoldingRow(QObject* Sender, const RStockHoldData& Row);
    void FillPriceFromDepthLabel(QLabel* Sender);
    void FillAmountFromDepthLabel(QLabel* Sender);
    const QString& LastPrefill() const { return lastPrefill_; }

    // The desk's Ctrl+U and Ctrl+L.
    void UnlockAllFields();
    void LockFocusedField();
    // The locks of the operator's lock file, once at the first show.
    void RestoreLocks();
    // The field when it takes input, else the next one along the ticket's chain.
    void FocusNextInput(QWidget* Field);
    // Points the trend chart at the contract and its book's labels at this ticket (vertical
    // ordinary ticket).
    void RefreshHq(const QString& Market, const QString& Code, const QString& Name);
    // The same for the order's contract; nothing before a contract is loaded.
    void RefreshHq();
    // Vertical ordinary ticket: a contract locked at the show loads the chart once, a second
    // later, while it stays locked on that contract.
    QTimer* tmrStockCode = nullptr;
    void tmrStockCodeTimer();
    // Horizontal ordinary ticket: the limit prices every 500 ms. The quote is asked for off
    // the user-interface thread, one query at a time; its answer comes back queued.
    QTimer* tmrRefreshHq = nullptr;
    void tmrRefreshHqTimer();
    bool LimitQueryInFlight() const { return limitQuery_; }
    // The answer of the query for that contract; "涨 停 价" shows up and down joined by "/".
    void ShowLimitPrices(const QString& Market, const QString& Code, const TFutureQuoteRecord& Quote);
    // The price format by the contract's tick; empty, with a debug line, for a code the
    // cache does not know.
    static QString GetAccuracy(const QString& Market, const QString& Code);
    // The side lock's last value: "1" buy, "2" sale, "0" none.
    const QString& LockedSide() const { return lockedSide_; }

    // The mini ticket's hand-over (ordinary tickets).
    void SaveToMiniEntrustInfo(TMiniEntrustInfo* Info);
    void LoadFromMiniEntrustInfo(const TMiniEntrustInfo* Info);
    void WriteMiniEntrustInfo(TMiniEntrustInfo& Info) override { SaveToMiniEntrustInfo(&Info); }
    void LoadMiniEntrustInfo(const TMiniEntrustInfo& Info) override { LoadFromMiniEntrustInfo(&Info); }

    // The panes the ticket reads; any may be none.
    void SetHoldingForm(TfrmStockHoldingLite* Pane) { holding_ = Pane; }
    void SetQuoteList(TfrmHQQueryLite* List) { quotes_ = List; }
    void SetPreEntrust(TfrmPreEntrustLite* Monitor) { preEntrust_ = Monitor; }
    void SetEntrustView(TfrmFutureEntrustViewRootLite* View) { entrustView_ = View; }
    void SetTrendForm(TfrmFutureTrendForm* Trend) { trend_ = Trend; }
    TfrmStockHoldingLite* HoldingForm() const { return holding_; }
    TfrmPreEntrustLite* PreEntrust() const { return preEntrust_; }
    TfrmHQQueryLite* QuoteList() const { return quotes_; }

    // Outside the desk the vertical ordinary ticket keeps its settings apart.
    bool DeskHosted = true;

protected:
    // The ticket's own re-layout after its parameter window (ordinary tickets): only a
    // changed setting moves fields.
    void Relayout(const RFuturesDealLite& Before);
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Creation after the settings: the order's first letters, the lock section, the mode.
    void FormCreate();

private:
    // The desk the ticket sits in; a ticket outside a desk reaches the one of its layout
    // opened last.
    TfrmFuturesDealLiteDesk* HostDesk();
    void setupUi();
    void BuildConditionFields();
    void BindConditionFields();
    void ArrangePlusStyle(const QString& Type);
    void ArrangeForAll(const QString& Type);
    void ApplyQuoteConditionPrice();
    void RefreshEnhancedQuote();
    double SubstituteQuote();
    bool ConditionKeyEvent(TBcEdit* Edit, QEvent* Event);
    bool IsCount(const TBcEdit* Edit) const;
    QList<TBcEdit*> conditionEdits_;
    void BindChecks();
    void FormShow();
    void HoldFigureRoom();
    void FitStrip();
    void ColourByDirection();
    bool Locked(const QWidget* Input) const;
    void Unlock(QWidget* Input, QPushButton* Button);
    bool PriceRangeRefused(double Price);
    bool PriceValidateOrdinary();
    bool PriceValidateEnhanced();
    bool PriceCheckEnhanced();
    void EnhancedYesClick();
    bool PrepareEnhancedSend(double Price, double Amount);
    liteticket::TOrderTexts OrderTexts(double Price, qint64 Amount) const;
    bool TriggerPriceValidate();
    void SetPriceEntryState();
    // The entry that holds the order's price.
    TBcEdit* OrderPriceEntry() const;
    bool IsOpening() const;
    double SideQuote(const QString& Kind, bool Buy, int Ticks, bool& Known) const;
    bool ForBuy() const;
    void BindLocks();
    void LockButtonClick(QPushButton* Button);
    void SideLockClick();
    // The enhanced tickets' condition locks: times, conditions and exit price kinds.
    void ConditionLockClick(QPushButton* Button);
    // The restore's side and open/close, then its condition fields; false when a check failed.
    bool RestoreSideLocks(const QHash<QString, QString>& saved);
    void RestoreConditionLocks(const QHash<QString, QString>& saved);
    bool CanTakeFocus() const;
    void SetSide(bool Buy);
    // Pane: "" the own list, else the exchange pane's market.
    void FillFromQuote(const QString& Pane, const RHqEntrData& Row);
    int RowAmount(const QString& Pane, const RHqEntrData& Row) const;
    bool RowPrice(const QString& Pane, const RHqEntrData& Row);
    bool MarketOrderKept(const QString& Pane, bool PriceFirst) const;

    TLiteTicketKind kind_;
    RFuturesDealLite general_;
    RKPCangTicketLite openClose_;
    RPlusTradeLite plus_;
    bool chkStock_ = false;
    QString lastPrefill_;
    QString lockedSide_ = QStringLiteral("0");
    TfrmFutureParamMainLite* paramWindow_ = nullptr;
    QPointer<TfrmStockHoldingLite> holding_;
    QPointer<TfrmHQQueryLite> quotes_;
    QPointer<TfrmPreEntrustLite> preEntrust_;
    QPointer<TfrmFutureEntrustViewRootLite> entrustView_;
    QPointer<TfrmFutureTrendForm> trend_;
    void SwapPriceAndAmount();
    void ShowPanelPlaceholders(bool All);
    QHash<QWidget*, int> homeColumn_;  // where a wrapped input sat on the first row
    QStringList secondRow_;
    bool buttonsRight_ = false;
    int strip_ = 60;  // the host's strip height by the plan, before a scroll bar
    bool CheckSplitItems();
    bool ActOnShortfalls(const std::vector<liteticket::TShortfall>& Found);
    std::vector<liteticket::TSplitItem> splitOrders_;
    bool amountFirst_ = false;
    bool sending_ = false;
    bool trialFromConfirm_ = false, riskAnswered_ = false;
    int riskResult_ = 0, riskAnswer_ = 0;
    QStringList riskHits_, riskChosen_;
    QString riskError_;
    bool shown_ = false;
    bool directionReady_ = true;
    bool quickWide_ = false;
    int accountMode_ = 2;
    int openTime_ = 0, closeTime_ = 0;
    QString fundMarkets_, lockSection_, priceUnit_;
    QString closeTypeCode_ = QStringLiteral("0");
    QString openCloseKey_ = QStringLiteral("K");
    QString directionCode_;
    QString investType_;  // "a" in the enhanced tickets
    QString pushedCode_;
    QString startupCode_;  // the contract locked at the show
    bool limitQuery_ = false;
    TFutureQuoteRecord pushed_{};
    QElapsedTimer pushedAt_;
};

class TfrmFuturePlusTradeStyleTwo : public TfrmFutureLiteTicket {
    Q_OBJECT
public:
    explicit TfrmFuturePlusTradeStyleTwo(QWidget* owner);
};

class TfrmFuturesDealForAllLite : public TfrmFutureLiteTicket {
    Q_OBJECT
public:
    explicit TfrmFuturesDealForAllLite(QWidget* owner);
};

class TfrmFutureSingleEntrustLite : public TfrmFutureLiteTicket {
    Q_OBJECT
public:
    // DeskHosted false: the ticket embedded outside the desk ("FutureStockHolding_Param").
    TfrmFutureSingleEntrustLite(QWidget* owner, bool DeskHosted);
};

class TfrmFutureSingleHorizontal : public TfrmFutureLiteTicket {
    Q_OBJECT
public:
    explicit TfrmFutureSingleHorizontal(QWidget* owner);
    // Raised after an accepted send; the horizontal desk shows its entrust page.
    std::function<void()> OnEntrustSent;
};

}  // namespace futures
