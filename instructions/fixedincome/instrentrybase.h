#pragma once
// What the two platform instruction forms ("交易所大宗交易指令", "固定收益指令") are built on: the
// pickers of account, unit, investment type, security and direction with their lock buttons,
// the quote panel beside the inputs, the holder checks and the cash and holding the instruction
// side reports. Split by concern: instrentrybase.cpp (the frame and the locks),
// instrentrypickers.cpp, instrentryquote.cpp and instrentrychecks.cpp.

#include "framework/ui/forms/guardedhandler.h"
#include "framework/ui/forms/kwforms.h"
#include "instructions/engine/instrformpublic.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

class QColor;
class QLabel;
class QPushButton;
class QRadioButton;
class QSplitter;
class QToolButton;
class QVBoxLayout;
class TAutoPushHQ;
class TAutoPushHQEx;
namespace orders {
class IN_RISK;
class QOUT_AMOUNT_NEW;
}  // namespace orders

namespace instructions {

class TInstrEnable;
class TKeptLocks;

// A security's stored flags as the entry forms read them, trimmed: the bond's net-price flag
// (c_net_price), the stock's mixed type and its default-price flag.
QString BondNetPriceFlag(const QString& InterCode);
QString StockMixedType(const QString& InterCode);
QString StockDefaultPriceFlag(const QString& InterCode);

// An empty item first (an instruction may go without counterparty), then "number|name" of each
// counterparty of kinds "3" and "4" account FundId may deal with (not one standing for its own
// combinations); nothing for no account.
QStringList TradeRivalItems(int FundId);

class TInstrEntryBase : public TKwForm {
    Q_OBJECT
public:
    ~TInstrEntryBase() override;

    // Quote panel | its close and reopen buttons | the inputs.
    QSplitter* splLeft = nullptr;
    QToolButton *btnclose = nullptr, *btnexpand = nullptr;
    TPanel *pnlClearSpeed = nullptr, *pnlToolBar = nullptr;
    QLabel *lblClearSpeed = nullptr, *lblTradeRival = nullptr, *lblSummary = nullptr;
    TBcFund* bcFund = nullptr;
    TBcAsset* bcAsset = nullptr;
    TBcCombi* BcCombi = nullptr;
    TBcDictionary* bcInvestType = nullptr;
    TBcStockCode* BcStockCode = nullptr;
    TBcEntrustDirection* fmEntrustDirection = nullptr;
    QRadioButton *rbSpeedZero = nullptr, *rbSpeedOne = nullptr;
    TKwEdit *edtPrice = nullptr, *edtRealPrice = nullptr, *edtAmount = nullptr, *edtParAmount = nullptr,
            *edtBalance = nullptr, *edtSummary = nullptr;
    TBcDictionary* cboTargetType = nullptr;
    TBaseControl* bcTradeRival = nullptr;
    TBcTradeOp* BcTradeOp = nullptr;
    TKwDateTimePicker* kwEnddate = nullptr;
    QPushButton *btnRiskCheck = nullptr, *btnYes = nullptr;

    const QString& BusinClass() const { return FBusinClass; }
    trendform::TFrmTrendForm* TrendForm() const { return FTrendForm; }
    int ClearSpeed() const { return FClearSpeed; }
    int TradeUnit() const { return FTradeUnit; }
    double PriceTick() const { return FPriceTick; }
    int QuoteWidth() const { return FHqWidth; }
    bool QuotePending() const { return FQuotePending; }

    // The rules of the pickers each form has its own of; false when refused (the notice shown).
    virtual void bcFundChange() = 0;
    virtual bool bcFundValidate() = 0;
    virtual bool BcStockCodeValidate() = 0;
    virtual void fmEntrustDirectionChange() = 0;
    virtual bool fmEntrustDirectionValidate() = 0;
    virtual void cboTargetTypeChange() = 0;
    // The unit's combination and traders; false when refused (the notice shown).
    bool bcAssetValidate();
    // Another investment type: the security is checked again for it.
    bool bcInvestTypeValidate();
    void rbSpeedZeroClick();
    void rbSpeedOneClick();

    // The quote side panel.
    void btncloseClick();
    void btnexpandClick();
    void splLeftMoved();
    void SetQuoteWidth(int Width);
    void TrendExpand();
    void TrendCollapse();
    // A figure clicked goes into the price or, in trading units, the amount; "——" is none.
    void TrendPriceClicked(QLabel* Label);
    void TrendVolumeClicked(QLabel* Label);

    // The lock buttons keep a value for the next instruction and the next opening.
    void LockAccountClick();
    void LockAssetClick();
    void LockInvestTypeClick();
    void LockStockCodeClick();
    void LockEntrustDirClick();
    void LockTargetTypeClick();
    void LockOperatorClick();
    void LockSummaryClick();
    void LockEndDateClick();

    // "确定": the whole instruction checked and issued (or the loaded one modified).
    virtual void btnYesClick() = 0;
    // "试算风险": the risk trial of the instruction as it stands; true when it passed.
    virtual bool RunRiskTrial() = 0;
    void btnRiskCheckClick();

protected:
    // Section: the operator's settings of the form; LayoutSection: its kept locks and panel width.
    TInstrEntryBase(QWidget* Owner, const QString& BusinClass, const QString& Section, const QString& LayoutSection);

    void showEvent(QShowEvent* Event) override;
    // Once, when the form is first shown, after the company's account mode is applied.
    virtual void FormShow() { }

    // The lock buttons by what they keep; each form names its own.
    struct TLockButtons {
        QPushButton *Account = nullptr, *Asset = nullptr, *InvestType = nullptr, *StockCode = nullptr, *EntrustDir = nullptr,
                    *TargetType = nullptr, *Operator = nullptr, *Summary = nullptr, *EndDate = nullptr;
    };
    // The lock buttons, "确定" and "试算风险" connected.
    void ConnectButtons(const TLockButtons& Buttons);
    bool IsLocked(const QPushButton* Button) const;
    // The risk check takes the focus without a confirm button or when the operator asks for it.
    void ApplyRiskButtonTabStop();
    // "确定" and "试算风险" by the rights "a" and "b" of menu Menu.
    void ApplyMenuRights(const QString& Menu);
    // A system without a trader choice (70014) hides the trader.
    void ApplyTraderChoice();
    // Without investment types (40301) the type is "1" and its row goes.
    void HideInvestTypeUnlessKept();
    // The instruction starts today; the end date (today) shows with Label only for the businesses
    // that take one (60514).
    void StartToday(QWidget* Label);

    // A picker's validation by Step: quiet while a rule drives the pickers, the rule's own steps
    // kept quiet while it runs, a failure shown and taken as invalid.
    template <class Form>
    auto ChainedValidator(bool (Form::*Step)())
    {
        return [this, Step](auto*, bool& Valid) {
            if (chaining_)
                return;
            TChain chain(chaining_);
            try {
                Valid = (static_cast<Form*>(this)->*Step)();
            } catch (const std::exception& e) {
                ShowGuardedFailure(e);
                Valid = false;
            }
        };
    }

    // Account, unit, the unit's combination (hidden) and investment type, and the counterparty:
    // made where each form lays them out, so the tab order follows its rows.
    void NewAccountPickers(QWidget* Parent);
    void NewTradeRivalPicker(QWidget* Parent);
    // The pickers' handlers: quiet while a rule drives them.
    void BindPickerHandlers();
    // The speed row's panel with its two buttons, T+1 chosen; PackLeft keeps them together.
    TPanel* BuildClearSpeed(QWidget* Parent, bool PackLeft);

    // The pickers: the account's units, markets (within AllowedMarkets) and counterparties.
    void FollowFund(const QString& AllowedMarkets);
    // The account's units again, the first chosen.
    void RefillUnits();
    // An account is chosen where there is one to choose; false with the notice.
    bool CheckFundChosen();
    // The security's cache record: market, type, class and currency kept, the rest given; false
    // with the notice for an unknown code.
    struct TSecurityFacts {
        QString Name, ReportCode, StopFlag;
        double PreClose = 0, LastPrice = 0, UpLimit = 0, DownLimit = 0, UpLimitCheck = 0, DownLimitCheck = 0;
    };
    bool ReadSecurity(const QString& Code, TSecurityFacts& Facts);
    // An instruction runs from the market's opening to the close of its last session.
    void ReadMarketTimes(const QString& Market);
    // The operator's right to entrust the security in the direction; false with the notice.
    bool CheckEntrustRight(const QString& Code, const QString& Direction);
    // What the instruction side gives of the security in Direction for the combination.
    bool QueryEnableAmount(const QString& Direction, int InstructionNo, int DailyInstructionNo, const QString& Class,
                           std::unique_ptr<orders::QOUT_AMOUNT_NEW>& Answer);
    // The availability request of the instruction as it stands, its control types those of the
    // business-deal configuration (CashType and AmountType given).
    TInstrEnable EnableRequest(QString& CashType, QString& AmountType) const;
    // The trial of Risk: on a confirmation the operator's focus of the judge dialog, alone a view.
    bool CallRiskTrial(orders::IN_RISK& Risk);
    // A day instruction on a closed market is refused with the notice; true then.
    bool RefuseOnClosedMarket(bool DayInstruction);
    // A fixed-price security takes no market-price instruction: refused with the notice, the
    // focus to Edit; true then.
    bool RefuseMarketPrice(bool MarketPrice, QWidget* Edit);
    // A lock button pressed while the pickers stay quiet.
    void PressQuietly(QPushButton* Button);
    // The kept pickers restored by Restore(picker, its lock button, its check), which says whether
    // to go on: the account and its unit where they are kept (or not shown); false when it
    // stopped.
    using TRestoreStep = std::function<bool(TBaseControl*, QPushButton*, bool (TInstrEntryBase::*)())>;
    bool RestoreAccountAndUnit(const TKeptLocks& Kept, const TRestoreStep& Restore);
    // The kept remark, its lock pressed.
    void RestoreSummary(const TKeptLocks& Kept);
    // The kept state of the date picker is "enabled"; none kept counts as locked on today.
    void RestoreEndDate(const TKeptLocks& Kept);
    // The notice of a missing default holder, seat, channel or broker of the account on FMarket
    // shown; false then.
    bool CheckDefaultHolder();
    // The business date of the chosen account; 0 without one.
    int FundBusinessDate() const;
    // The end date as yyyymmdd.
    int EndDate() const;
    // A sale out of investment type "2" is refused, or asked under 20801; pledges go free. Only
    // where investment types are kept (40301) and the position is controlled (StockClearType
    // not "N"). DefaultButton: the question's.
    bool CheckSaleInvestType(const QString& StockClearType, int DefaultButton);

    // Lays splLeft out as the quote panel (PanelName, an empty vertical layout), the close and
    // reopen buttons between, and the inputs' side "pnlRight": its inputs in a scroll area (they
    // scroll on a window lower than they are), whose vertical layout is returned, and Foot under
    // it, for the bar that stays in sight.
    QVBoxLayout* BuildQuoteSide(const char* PanelName, TPanel*& Panel, QVBoxLayout*& Foot);
    // The quote panel in its place with its first ten rows; without the quote library the form
    // works without it.
    void AttachQuotePanel();
    void SetQuoteRow(int Row, const QString& Caption, const QString& Value, const QColor& Colour);
    // Rows 1 and 2: the day's limits, "——" for one not shown (and for asset class 6).
    void ShowDayLimitRows(bool UpShown, double Up, bool DownShown, double Down);
    // The name of the security's currency.
    QString CurrencyName() const;
    // Rows 9 and 10: a bond traded on its net price shows its interest per hundred.
    void ShowBondInterestRows(bool NetPriced);
    // The chart follows the security chosen.
    void ResetTrend(const QString& ReportCode, const QString& Name);
    // The security's deals of the day as buy and sell points on the chart; errors leave the chart
    // as it is.
    void DrawDayDealPoints();
    // The panel's kept width.
    void RestoreQuoteWidth();

    QString FBusinClass, FSection, FLayoutSection;
    TLockButtons FLocks;
    TPanel* FQuotePanel = nullptr;
    trendform::TFrmTrendForm* FTrendForm = nullptr;
    std::unique_ptr<TAutoPushHQ> FQuoteHolder;
    std::unique_ptr<TAutoPushHQEx> FQuoteHolderEx;
    int FQuoteRequestId = -999, FTradeUnit = 1, FHqWidth = 600;
    bool FQuotePending = false;
    double FPriceTick = 0;
    QString FMarket, FStockType, FAssetClass, FCurrency, FNetPriceTrade, FDefaultPriceFlag;
    QString FLastQuotedCode, FLastMarketNo, FCashClearType, FAvailableBalanceText = QStringLiteral("0");
    double FAvailableAmount = 0, FHoldAmount = 0, FRealInterest = 0, FNetPriceInterest = 0;
    double FUpLimitPrice = 0, FDownLimitPrice = 0;
    int FClearSpeed = 1;
    int FDailyInstructionNo = 0, FInstructionNo = 0, FIndexDailyModify = 0;
    int FBeginDate = 0, FBeginTime = 0, FEndTime = 0;
    bool FJudgeBalance = true, FJudgeAmount = true, FRiskOnConfirm = false;
    // What a loaded instruction had and has done.
    QString FModifyReason, FEntrustRestrict, FOrigTargetType;
    double FOrigTargetValue = 0, FDealtBalance = 0, FEntrustedAmount = 0, FEntrustedBalance = 0;
    // The unit's investment types are read again when it is chosen (the bulk-trade form's list
    // is the dictionary's as the picker limits it).
    bool FRefillInvestTypes = false;
    QString FNoCombiNotice;
    bool shown_ = false, chaining_ = false;
};

}  // namespace instructions
