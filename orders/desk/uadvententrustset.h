#pragma once
// "埋单委托建立": the entry form of a conditional order on the trading window's tab "埋单委托".
// The operator picks account, unit and security (or takes them from an instruction), chooses
// the order type, trigger and strategy and stores the order with the back office; the pane
// "埋单查询" hands an order back here for a modification.

#include "framework/data/middleware/layouts/adventinterface.h"
#include "orders/desk/entryformbase.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class QGroupBox;
class TBaseControl;
class TBcAsset;
class TBcEdit;
class TBcEntrustDirection;
class TBcFund;
class TBcStockCode;
class TKwBitBtn;
class TKwDateTimePicker;
class TPanel;

namespace trendform {
class TFrmTrendForm;
}

namespace orders {

class TfrmAdventShow;
class TKwWriteLog;
struct RMainInstrData;

// The form's rules that need no form.
namespace adventform {
// The caption up to its first colon.
QString CaptionText(const QString& Caption);
// Direction and trigger mode a type fixes (empty: left as is) and whether both stay editable.
struct TTypeRule {
    QString Direction, TriggerMode;
    bool DirectionEditable = false, TriggerEditable = false;
};
TTypeRule TypeRule(const QString& Type, bool InstructionDriven);
// Captions of the three edits of a mode position and which are enabled.
struct TModeEdits {
    QString Caption[3];
    bool Enabled[3] = {false, false, false};
};
TModeEdits PriceModeEdits(int Position, const QString& Direction);
TModeEdits AmountModeEdits(int Position);
// The absolute total's refusal (empty when it passes).
QString TotalRefusal(qint64 Total, int TradeUnit);
// A percentage of the sellable quantity as a total in whole units; a refusal or empty.
QString PercentTotal(const QString& PercentText, double Sellable, int TradeUnit, qint64& Total);
// The interval edits' refusals: the first (fixed or maximum) and the minimum of a random one.
QString IntervalRefusal(const QString& Caption, const QString& Text);
QString MinIntervalRefusal(const QString& Caption, const QString& MinText, const QString& MaxText);
// Why an instruction cannot make a conditional order, or empty.
QString CheckInstructionForAdvent(const RMainInstrData& Instr, qint64 AdventTotal, const QString& EntrustClass);
// Balance over price, in whole buy units; 0 without a price or a positive unit.
qint64 MaxBuyAmount(double Balance, double Price, int BuyUnit);
// The type list of an instruction's direction.
QStringList TypeItemsFor(const QString& InstructionDirection);
QStringList AllTypeItems();
}  // namespace adventform

class TAdventEntrust : public TEntryFormBase {
    Q_OBJECT
public:
    TAdventEntrust(QWidget* owner, int tradeMode, TfrmAdventShow* pane, TDeskPane* instrPane,
                   trendform::TFrmTrendForm* quotePanel);
    ~TAdventEntrust() override;

    // ---- the desk's calls ----------------------------------------------------------------
    void SetRealDealPane(TDeskPane*) override { }
    void ShowSecurityQuote() override;
    void TakeOverPosition(QObject*, int, const QString&) override { }
    int SavedClientHeight() const override { return 260; }

    // ---- controls ------------------------------------------------------------------------
    TPanel* pnlInstrNo;
    TBcEdit* edtInstrNo;
    TBaseControl* dictAdventType;
    TBcEntrustDirection* bcEntDirection;
    QPushButton* btnAdventAmount;
    QPushButton* btnAmountPercent;
    TBcEdit* edtAdventAmount;
    TBaseControl* dictTriggerMode;
    QPushButton* btnTriggerPrice;
    QPushButton* btnZhangDie;
    TBcEdit* edtTriggerPrice;
    QGroupBox* grpValidDate;
    TKwDateTimePicker* dtBeginDate;
    TKwDateTimePicker* dtEndDate;
    TKwDateTimePicker* dtBeginTime;
    TKwDateTimePicker* dtEndTime;
    QGroupBox* grpDeal;
    TBaseControl* dictPriceMode;
    TBcEdit* edtPerPrice;
    TBcEdit* edtStartPrice;
    TBcEdit* edtPriceStep;
    TBaseControl* dictAmountMode;
    TBcEdit* edtPerAmount;
    TBcEdit* edtStartAmount;
    TBcEdit* edtAmountStep;
    TBaseControl* dictInterval;
    TBcEdit* edtEntInterval;
    TBcEdit* edtMinInterval;
    QLabel* lblAutoWithdraw;
    TBaseControl* dictAutoWithdraw;
    TBcEdit* edtWithdrawInterval;
    QPushButton* btnSetPara;
    TKwBitBtn* btnOK;
    QPushButton* btnClear;

    // ---- handlers ------------------------------------------------------------------------
    bool bcAssetValidate();
    bool bcStockCodeValidate();
    void dictAdventTypeChange();
    void bcEntDirectionChange();
    void dictPriceModeChange();
    void dictAmountModeChange();
    void dictIntervalChange();
    void dictAutoWithdrawChange();
    void btnAdventAmountClick();
    void btnAmountPercentClick();
    void btnTriggerPriceClick();
    void btnZhangDieClick();
    bool edtAdventAmountEnter();
    bool edtAdventAmountValidate();
    bool edtTriggerPriceValidate();
    bool edtPerPriceValidate();
    bool edtStartPriceValidate();
    bool edtPriceStepValidate();
    bool edtPerAmountValidate();
    bool edtStartAmountValidate();
    bool edtAmountStepValidate();
    bool edtEntIntervalValidate();
    bool edtMinIntervalValidate();
    bool dtBeginDateValidate();
    bool dtEndDateValidate();
    bool dtEndTimeValidate();
    void btnOKClick();
    void btnClearClick() { ResetForm(0); }
    void btnLockAccountClick();
    void btnLockAssetClick();
    void btnLockStockCodeClick();
    void InstructionSelected(QObject* pane, RMainInstrData& record);
    void LoadForModify(TfrmAdventShow* pane, const TIN_ADVENT& record);

    bool CheckBeforeSubmit();
    bool SubmitAdvent();
    int InsertAdventRecord(const TIN_ADVENT& record);
    QString ReadTriggerStatus(int adventNo, int adventModify);
    qint64 SumInstructionAdventAmount(int instructionNo);
    int SendAdventCommand(const QString& code, const TIN_ADVENT& record);
    void ResetForm(int level);
    void RefreshAvailable();
    void FillAccountList();
    void SetDefaultValidity();
    double DefaultTriggerPrice();
    bool LoadHolderAndSeat();
    void FocusFirstInput() override;

    // ---- state the host and tests read ---------------------------------------------------
    int FormMode = 1;  // 1 new, 3 modification
    bool InstructionDriven = false;
    int LoadedAdventNo = 0, LoadedAdventModify = 0, LoadedInstrNo = 0, LoadedInstrModify = 0;
    qint64 AdventTotal = 0;
    double SellableAmount = 0, BuyableAmount = 0;
    // The main program's system date (yyyymmdd) and the database clock (hhnnss); tests pin them.
    std::function<int()> SystemDate;
    std::function<int()> DatabaseTime;
    // Commands leave through here (code, content); tests may watch.
    std::function<int(const QString& code, const QString& content, QString& error)> Publish;

protected:
    void showEvent(QShowEvent* e) override;
    void customEvent(QEvent* e) override;

private:
    void setupUi();
    // The first rule that holds refuses with its text (an information box or a message).
    struct TRule {
        bool Holds;
        QString Text;
        bool Info;
    };
    bool PassesRules(std::initializer_list<TRule> Rules);
    bool WholeUnits(qint64 Amount) const;
    void ResetQuoteRows(bool SecurityCleared, int Level);
    void LoadLockConfig();
    void SetColours();
    void ClearDisabled(std::initializer_list<TBcEdit*> Edits);
    void SetTotalPercent(bool On);
    void SetTriggerPercent(bool On);
    bool TotalIsPercent() const;
    bool TriggerIsPercent() const;
    QString ModeCode(const TBaseControl* Dict) const;
    int ModePosition(const TBaseControl* Dict) const;
    TIN_ADVENT BuildRecord() const;
    void ShowLockedSecurity();
    // The security's quoted price, else its reference price in the cache.
    double QuoteOrReferencePrice();
    // No lock changes while an order is being modified.
    bool LockChangeAllowed();

    QPointer<TfrmAdventShow> pane_;
    std::unique_ptr<TKwWriteLog> log_;
    bool stockChecking_ = false;
};

}  // namespace orders
