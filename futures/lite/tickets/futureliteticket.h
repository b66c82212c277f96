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

#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QPushButton;
class TBcAsset;
class TBcDictionary;
class TBcEdit;
class TBcEntrustDirection;
class TBcFund;
class TBcStockCode;
class TKwRadioButton;
class TPanel;

namespace futures {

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

// The ticket kinds, each with its own control names and settings.
enum class TLiteTicketKind { PlusStyleTwo, ForAll, Single, Horizontal };

class TfrmFutureLiteTicket : public TKwForm {
    Q_OBJECT
public:
    TfrmFutureLiteTicket(QWidget* owner, TLiteTicketKind Kind);
    ~TfrmFutureLiteTicket() override;

    TLiteTicketKind Kind() const { return kind_; }
    bool Ordinary() const { return kind_ == TLiteTicketKind::Single || kind_ == TLiteTicketKind::Horizontal; }

    TPanel* pnlMain;
    TPanel* pnlFooter;
    TBcFund* AccountPicker;
    TBcAsset* UnitPicker;
    TBcStockCode* ContractBox;
    QPushButton *LockAccount, *LockUnit, *LockContract;
    TBcDictionary* InvestType = nullptr;   // ordinary tickets
    TBcDictionary* EntrustType = nullptr;  // enhanced tickets
    TKwRadioButton *BuyRadio = nullptr, *SaleRadio = nullptr;
    TBcEntrustDirection* DirectionPicker;
    TBcDictionary* OpenClosePicker;
    TBcEdit *edtEntrustPrice, *edtEntrustAmount, *edtdeposit, *edtBalance = nullptr;
    QPushButton *btnYes, *btnNo, *sbSetParam, *btnCheckRisk = nullptr;
    TKwKeyPad *AmountPad, *PricePad;
    QAction *actCtrlAltU = nullptr, *actCtrlAltL = nullptr;
    TPanel* pnlread = nullptr;  // enhanced tickets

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
    // The ticket's own re-layout after its parameter window (ordinary tickets).
    virtual void Relayout() { }

private:
    void setupUi();
    void ApplyRow(const QString& Operation, const QString& InterCode, const QString& Market, double Price);

    TLiteTicketKind kind_;
    RFuturesDealLite general_;
    RKPCangTicketLite openClose_;
    RPlusTradeLite plus_;
    bool chkStock_ = false;
    QString lastPrefill_;
    TfrmFutureParamMainLite* paramWindow_ = nullptr;
    QPointer<TfrmStockHoldingLite> holding_;
    QPointer<TfrmHQQueryLite> quotes_;
    QPointer<TfrmPreEntrustLite> preEntrust_;
    QPointer<TfrmFutureEntrustViewRootLite> entrustView_;
    QPointer<TfrmFutureTrendForm> trend_;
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
