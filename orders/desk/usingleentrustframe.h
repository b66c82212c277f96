#pragma once
// "普通委托": the single entrust ticket docked in the trade window. The operator picks account,
// unit, security, direction and price type, types price and amount and sends one entrust;
// each picker is checked in input order, the available figure follows every check, and the
// entrust, deal, instruction and position panes fill the ticket or follow its sends.

#include "orders/desk/entryformbase.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class TBaseControl;
class TBcAsset;
class TBcEdit;
class TBcEntrustDirection;
class TBcEntrustDirectionDetail;
class TBcFund;
class TBcStockCode;
class TKwBitBtn;
class TKwTranWinControl;
class TPanel;

namespace trendform {
class TFrmTrendForm;
struct TBookLevel;
}  // namespace trendform

namespace orders {
class TKwWriteLog;

class IN_RISK;
class TfrmMainInstrMultiSingle;
struct RMainInstrData;

// The rules of the ticket that need no form (also what the tests hold against).
namespace singleticket {
// Whole lots of the buy unit the cash pays for at the price; 0 without a price or a unit.
double MaxBuyAmount(double Cash, double Price, int TradeUnit, int BuyUnit);
// The refusal of a price that is no multiple of the tick; empty when it is one.
QString TickMessage(double Price, double Tick, bool HongKong);
// The refusal of an amount, or empty; AutoAdjust lowers Amount to the trade unit's multiple.
QString AmountMessage(qint64& Amount, int TradeUnit, bool AutoAdjust);
// Validity type of a market "H" price type.
QString ValidTypeOf(const QString& PriceType);
// The direction item a fresh security starts with.
int DefaultDirectionIndex(const QStringList& Items, bool SellFirst);
// The entrust price in the trade currency; false (and a message naming the currency) when
// its factor is missing or 0, which would send the order at price 0.
bool PriceInTradeCurrency(double Price, double Factor, const QString& Currency, double& Out, QString& Message);
// Separator-bounded item test: true when List is empty or Item is one of its items.
bool IsListItemOf(const QString& Item, const QString& List, const QString& Separator);
// The same with the roles exchanged: Item holds List.
bool ListContainsItem(const QString& Item, const QString& List, const QString& Separator);
// Some character of A occurs in B.
bool HasCommonChar(const QString& A, const QString& B);
// The accounts an entry form lists from "Fundinfo_MemIni" when its cache gives none:
// "id|name|status" of the operator's active funds with right "2", within the market limit
// (commas ignored) and the futures invest types; the query and each kept row go to Log
// under LogKey. Throws when the query fails.
QStringList FundMemIniAccounts(const QString& MarketLimit, const QString& FutureInvestTypes, TKwWriteLog& Log,
                               const QString& LogKey);
}  // namespace singleticket

class TSingleEntrust : public TEntryFormBase {
    Q_OBJECT
public:
    TSingleEntrust(QWidget* owner, bool quoteFree, int tradeMode, TDeskPane* instrPane, TfrmUnitStockViewRoot* positionView,
                   TDeskEntrustPane* entrustPane, trendform::TFrmTrendForm* quotePanel);
    ~TSingleEntrust() override;

    // ---- the desk's calls ----------------------------------------------------------------
    void SetRealDealPane(TDeskPane* pane) override;
    void ShowSecurityQuote() override;
    void TakeOverPosition(QObject* sender, int assetId, const QString& interCode) override;
    int SavedClientHeight() const override { return FDockHeight; }
    TTicketEntries SharedEntries() const override;
    void TakeSharedEntries(const TTicketEntries& Source, bool FromSingle) override;
    // The rows' least width reaches the desk, so its splitter leaves the ticket room for its fields.
    QSize minimumSizeHint() const override;

    bool IsAccountValid() const { return ValidFlags.AccountValid; }
    bool IsUnitValid() const { return ValidFlags.AssetValid; }
    bool IsSecurityValid() const { return ValidFlags.StockCodeValid; }
    bool IsDirectionValid() const { return ValidFlags.DirectionValid; }

    // ---- controls ------------------------------------------------------------------------
    TPanel* PanelTop;
    TPanel* Panelbtn;
    TBcEntrustDirection* bcEntrustDirection;
    TBcEntrustDirectionDetail* bcPriceType;
    TBcEdit* edtPrice;
    TBcEdit* edtAvailable;
    TBcEdit* edtAmount;
    TBcEdit* edtBalance;
    TBcEdit* bcdtRemark;
    QSpinBox* udPrice;
    QSpinBox* udAmount;
    QPushButton* btnLockEntrustDir;
    QPushButton* btnLockPriceType;
    TPanel* pnlButAmount;
    QPushButton* btnAllAmount;
    QPushButton* btnAmount2;
    QPushButton* btnAmount3;
    TKwBitBtn* btnYes;
    TKwBitBtn* btnRisk;
    QPushButton* btnNo;
    QPushButton* sbSetParam;
    QLabel* lblfreeentrust;
    QCheckBox* chkNextDay;
    // The 40 x 40 loading picture, over the ticket while a risk trial works, hidden otherwise.
    TKwTranWinControl* kwtrwcLoading;
    QLabel* imgLoading;
    // True when the program's loading picture is there to run.
    bool LoadLoadingImage();
    void ShowLoading();
    void HideLoading();

    // ---- handlers ------------------------------------------------------------------------
    bool bcAssetValidate();
    bool bcStockCodeValidate();
    void bcEntrustDirectionChange();
    bool bcEntrustDirectionValidate();
    void bcPriceTypeChange();
    bool bcPriceTypeValidate();
    virtual bool edtPriceValidate();
    virtual bool edtAmountValidate();
    bool bcdtRemarkValidate();
    virtual void btnYesClick();
    virtual void btnRiskClick();
    void btnNoClick() { ResetTicket(0); }
    void sbSetParamClick();
    void QuickAmountClick(int Divisor);
    void btnLockAccountClick();
    void btnLockAssetClick();
    void btnLockStockCodeClick();
    void btnLockEntrustDirClick();
    void btnLockPriceTypeClick();
    void PriceKey(int Key);
    void AmountKey(int Key);
    // The amount stepper: Qt::Key_PageUp up, anything else down.
    void AmountStep(int Key);
    void InstructionSelected(QObject* pane, RMainInstrData& record);
    void EntrustRowSelected(QObject* sender, const QString& interCode);
    // A click on the quote panel's price or volume label.
    virtual void QuotePriceClicked(QLabel* Label);
    virtual void QuoteVolumeClicked(QLabel* Label);
    void RefreshOnEnter();

    bool CheckInstructionMatch();
    bool SendSingleEntrust();
    int RunRiskTrialBeforeSend();
    virtual void ResetTicket(int Mode);
    virtual void RefreshAvailable();
    double CalcBalance(qint64 Amount, double Price);
    double GetDefaultPrice(bool IgnorePriceType);
    bool LoadHolderAndSeat();
    // The ticket's settings; a descendant may fix them instead of reading the operator's.
    virtual void LoadParams();
    void LoadLockConfig();
    void DoManQueryFund();
    void WMAfterShow();
    int QueryAssetDayValue(const QString& AssetId);
    void WMAssetDayValue();
    void FocusFirstInput() override;
    QString SettingsSection() const { return section_; }

    // ---- state the host and tests read ---------------------------------------------------
    bool Sending = false;
    bool ExecutingInstr = false;
    QString InstrCheckMsg;
    QString LaunchFlag;
    double T0Amount = 0, TnAmount = 0;
    double UnitTotalAsset = 0;
    // The asset-day value goes to rows 9/10 (else the extra rows 11/12).
    bool FAssetRowsMain = true;

protected:
    // The batch ticket shares the chain: it hooks the position view's batch slot and leaves
    // the instruction pane alone.
    struct TBatchKind { };
    TSingleEntrust(TBatchKind, QWidget* owner, int tradeMode, TDeskPane* instrPane, TfrmUnitStockViewRoot* positionView,
                   TDeskEntrustPane* entrustPane, trendform::TFrmTrendForm* quotePanel);
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    void setupUi();
    bool AccountFirst() const override { return inputOrder_ == 0; }
    bool CheckAccountSecurityFirst() override;
    void ResetQuoteRows(bool SecurityCleared, int Mode);
    void SetPriceEditable(bool On);
    void ApplyDefaultPrice();
    double TypedPrice() const;
    qint64 TypedAmount() const;
    double CurrentTick(double Price) const;
    // Market "2" securities whose prices the limit-up and limit-down checks leave alone.
    bool LimitsExempt() const;
    // The send with the confirm button off, the wait cursor on and "Sending" set meanwhile.
    void SendGuarded(const std::function<void()>& Send);
    void FillTicketFrom(int AssetId, const QString& InterCode, const QString& Direction);
    // The instruction line copied and the ticket filled from it in input order; Finish (the
    // ticket's price and amount) runs while the line loads, once the pickers took it.
    void TakeInstructionLine(RMainInstrData& Record, const std::function<void()>& Finish);
    // The price the available figures are worked out at; false leaves them as they are.
    virtual bool PriceForAvailable(double& Price);
    void DrawTradePoints(const QString& InterCode, const QString& Market);
    // Shares per hand of the ticket's security, for a volume in hands.
    int GetHandSize() const;
    void PlaceRows();
    void ArrangeRows();
    // The unit's total assets onto the quote panel, with that setting on.
    void RefreshUnitAssets();
    void FillRiskRecord(IN_RISK& risk) const;
    bool BookLevel(int N, trendform::TBookLevel& Level) const;

    // The batch ticket: its settings are the free ticket's in every mode.
    bool batchKind_ = false;
    // A sell's affordable figure uses the T+0 balance unless the amount flag asks for T+N.
    bool sellCashByAmountFlag_ = false;
    int inputOrder_ = 0;
    TDeskEntrustPane* entrustPane_;
    TDeskPane* dealPane_ = nullptr;
    TfrmUnitStockViewRoot* positionView_;
    double upLimitRatio_ = 0, downLimitRatio_ = 0, savedPrice_ = 0, closePrice_ = 0;
    QString bondInterestFlag_;
    bool priceEditable_ = true, directionHasPrice_ = true, priceSaved_ = false;
    bool priceValid_ = false, amountValid_ = false;
    bool positionClick_ = false, LoadingInstr = false;
    int FDockHeight = 0;
    // Settings.
    int buyPriceSource_ = 0, sellPriceSource_ = 0, defaultDirection_ = 0;
    bool autoAdjust_ = false, secConfirm_ = false, resConfirm_ = false, judgeRisk_ = false;
    bool showRemark_ = false, clearQuoteOnReset_ = true, focusPriceOnInstr_ = false, showUnitAssets_ = false;
    // The last default-price reply, kept for the security it answered.
    QString priceReplyCode_;
    double replyLast_ = 0, replyBuy_ = 0, replySell_ = 0;
    bool replyOk_ = false;
};

// The factory the desk calls (QuoteFree off).
TSingleEntrust* CreateSingleEntrustForm(QWidget* owner, trendform::TFrmTrendForm* quotePanel, TDeskEntrustPane* entrustPane,
                                        int tradeMode, TDeskPane* instrPane, TfrmUnitStockViewRoot* positionView);
void InstallSingleEntrustFactory();

}  // namespace orders
