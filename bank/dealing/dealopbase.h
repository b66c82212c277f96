#pragma once
// What the credit-lending and the pledged-repo deal dialogs share: the instruction they load,
// the settlement dates and the rate the dealer checks, the deal's course when he confirms it
// (the line's state, the review record's, the risk trial, the dates the system computed, the
// availability and the tolerance, then the entry for review or "svc_realdeal" and the cash
// transfer), the review decision, the focus on first show and the row of buttons. A dialog adds
// its own inputs, its checks and what its deal carries beside (the credit's limits, the repo's
// pledged bonds).

#include "framework/ui/forms/kwforms.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <utility>

class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class TCustomKwEdit;
class TKwDataSet;
class TkwPackage;

namespace bank {

namespace dealop {
class TFieldGrid;
}

// What tells one deal dialog from the other in codes and texts.
struct TDealOpKind {
    // The class the deal, its risk trial, its review switch (60037) and its cash transfer carry.
    QString BusinClass;
    // The settlement dates and the rate as the dialog names them.
    const char* FirstDateCaption;
    const char* SecondDateCaption;
    const char* RateWord;
    // The refusal of a deal without an amount.
    const char* ZeroAmountText;
    // "ProductType" of the deal, and with parameter 40506 on.
    const char* ProductType;
    const char* ProductType40506;
    // The credit deal is keyed by the instruction's line; the repo by side and combination.
    bool KeyedByLine = false;
    // Near the instruction's amount the dealer is asked whether it is done.
    bool AsksNearlyDone = false;
};

class TDealOpBase : public TKwForm {
    Q_OBJECT
public:
    TDealOpBase(QWidget* Parent, const QString& Mode, const TDealOpKind& Kind);

    const QString Mode;
    int InstrDate = 0, DailyNo = 0, ModifyIndex = 0, InstructionNo = 0, ModifyInstructionIndex = 0;
    int FundId = 0, CombiId = 0, AssetId = 0, SettleSpeed = 0, RepoDays = 0, BeginDate = 0, EndDate = 0;
    int StockSerialNo = 0, SerialNo = 0;
    QString InterCode, Direction, InstructionType, InvestType, BusinClass, LockFlag, DealStatus, InstrStatus;
    QString InputOperator = QStringLiteral("-1"), EditableElements;
    double RateLimit = 0, InstrBalance = 0, DealtBalance = 0, ComputedBackBalance = 0, AvailableCash = 0;
    bool History = false, Done = false, NeedReview = false, DealMade = false;
    QDate SystemFirstDate, SystemSecondDate;

    TCustomKwEdit* edtDealRemark = nullptr;
    QDateEdit *dtpFirstSettleDate = nullptr, *dtpSecondSettleDate = nullptr;
    QPushButton *btnDeal = nullptr, *kwbtbtnCheck = nullptr, *kwbtbtnFail = nullptr, *btnDealModify = nullptr;
    QPushButton *btnInstrDone = nullptr, *btnRiskCheck = nullptr, *btnDealCancel = nullptr, *btnParamSet = nullptr;

    void RefreshAvailableCash(const QString& AmountType, const QString& ForceTn);
    // The fees of the shown amount.
    virtual void RefreshFees() = 0;
    // Days between the shown settlement dates.
    int ShownDays() const;
    virtual void CalcBackBalance() = 0;

    void btnDealClick();
    void kwbtbtnFailClick();
    void btnRiskCheckClick();
    void btnInstrDoneClick(bool FromButton);
    void btnDealModifyClick();
    bool RiskTrial(bool Show);
    virtual bool CheckAvailability() = 0;
    bool CheckPendingTolerance();
    void WriteDealForReview();
    void SetReviewStatus(const QString& Status);
    TkwPackage DealPackage() const;
    // The deal number, the rate against the limit and break-even price, the settlement dates
    // the speed gives, as the dealer leaves each input.
    bool DealNoValidate();
    bool RatioValidate();
    bool LiquidateSpeedValidate();

protected:
    void showEvent(QShowEvent* e) override;

    // The dialog's inputs by what they hold; its layout sets them.
    TCustomKwEdit *DealNoEdit = nullptr, *RateEdit = nullptr, *AmountEdit = nullptr, *BackBalanceEdit = nullptr;
    TCustomKwEdit *SpeedEdit = nullptr, *HandlingEdit = nullptr, *AvailableEdit = nullptr;

    // The shown amount in 万元.
    double Amount() const;
    // 0 a deal, 1 entered for review, 2 review passed: 1 when the deal or review record was made.
    int SubmitDeal(int Kind);
    // False, with the warning shown, when parameter 10503 changed since the dialog opened.
    bool ElementsUnchanged();

    // The dialog's name, caption and title over the column its parts go in.
    QVBoxLayout* BeginLayout(const char* Name, const QString& Caption, const QString& Title);
    // The grid of inputs under Column.
    QGridLayout* AddGrid(QVBoxLayout* Column);
    TCustomKwEdit* TextField(dealop::TFieldGrid& Fields, const char* Name, const char* Caption);
    // The instruction's read-only edits, named Names in their order; the code and the security's
    // name under the dialog's captions.
    void PlaceInstructionEdits(dealop::TFieldGrid& Fields, const std::array<const char*, 9>& Names, const char* CodeCaption,
                               const char* NameCaption);
    // The read-only settlement speed SpeedName and the two settlement dates after it.
    TCustomKwEdit* PlaceSpeedAndDates(dealop::TFieldGrid& Fields, const char* SpeedName);
    // The read-only available cash in 万元.
    TCustomKwEdit* PlaceAvailable(dealop::TFieldGrid& Fields, const char* Name);
    static QPushButton* AddButton(QWidget* Parent, QHBoxLayout* Row, const char* Name, const char* Caption);
    // The inputs by what they hold; the deal number and rate checked as the dealer leaves them,
    // the repayment recomputed as he types an amount in mode "1".
    struct TDealInputs {
        TCustomKwEdit *DealNo, *Rate, *Amount, *BackBalance, *Speed, *Handling, *Available;
    };
    void BindInputs(const TDealInputs& Inputs);
    // The row of the deal's buttons under Column, connected.
    void AddDealButtons(QVBoxLayout* Column);
    // The review switch, the editable elements and the buttons of the mode.
    void InitMode();

    // The instruction's statement: Columns after the shared ones, ReviewColumns and ReviewJoin in
    // a review, Classes the classes listed, Where after the instruction's keys.
    QString InstructionSql(int Date, int Daily, int Modify, const QString& Columns, const QString& ReviewColumns,
                           const QString& Classes, const QString& Where, const QString& ReviewJoin,
                           const QString& ReviewSerial, const QString& DealNo) const;
    bool OpenInstruction(TKwDataSet& Query, const QString& Sql) const;
    // The shared fields of the loaded row; the amount the dialog shows, in 万元.
    double ReadInstruction(TKwDataSet& Query, int Date, int Daily, int Modify);
    // The instruction's texts in the read-only edits, in the order of the dialog.
    struct TInstructionEdits {
        TCustomKwEdit *No, *Fund, *Combi, *Code, *Name, *Direction, *Operator, *Status, *Remark;
    };
    TInstructionEdits InstructionEdits{};
    void ShowInstruction(TKwDataSet& Query);
    // The buttons and edits as the loaded instruction allows.
    void FinishLoad();
    // Every input the dealer may change read-only; the deal number, the remark and the elements
    // parameter 10503 lists ("1" rate, "4" amounts, "7" fees) editable again.
    virtual void SetReadOnly();
    virtual void EnableEditable();
    // The edits of element Digit ("4" the amounts, "7" the fees).
    virtual QList<TCustomKwEdit*> ElementInputs(char Digit) const = 0;
    bool ElementListed(char Digit) const;

    // The dialog's own checks before the deal is submitted.
    virtual bool DealAllowed() = 0;
    // The repo's pledged bonds against the amount, adding to Warnings; false refused.
    virtual bool CheckDealBonds(QStringList& Warnings);
    // The repo's bonds a financing repo needs, checked last; false refused.
    virtual bool BondsComplete();
    virtual void FirstShown() { }
    // A mode of the dialog's own on first show; true when it set the focus.
    virtual bool ShownInOwnMode() { return false; }
    // Inputs the focus skips with focus setting "0".
    virtual void DropFocusStops() { }

    // What the deal carries beside the shared fields: the counterparty, the settlement types,
    // the service and agency fees and the pledged bonds (the credit deal none of them).
    virtual QString RivalNo() const = 0;
    virtual QString FirstSettleType() const;
    virtual QString SecondSettleType() const;
    virtual double ServiceFee() const;
    virtual double AgencyFee() const;
    virtual QString ServiceFeeText() const;
    virtual QString AgencyFeeText() const;
    virtual void AddBondsToEntry(QString& Block, QList<std::pair<QString, QVariant>>& Values) const;
    virtual void AddBondsToPackage(TkwPackage& P) const;

private:
    void CheckInstrCompleted();
    bool ReviewRecordOpen();
    const TDealOpKind kind_;
    bool shown_ = false;
};

}  // namespace bank
