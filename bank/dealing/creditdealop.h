#pragma once
// "确认信用拆借": one interbank credit-lending deal (class "Z", "5" borrowing, "6" lending)
// against a dispensed instruction, keyed in (mode "1") or reviewed ("2"), checked against the
// counterparty's credit limits of the embedded limit frame. Amounts in 万元 (or 亿元 with the
// dealer's balance-input style "1"), the repayment and the fee in yuan, the rate in percent.

#include "framework/ui/forms/kwforms.h"

#include <QDate>
#include <QList>
#include <QString>

class QDateEdit;
class QLabel;
class QPushButton;
class TCustomKwEdit;
class TKwDataSet;
class TkwPackage;

namespace bank {

class TfmBankQuota;

// The repayment in yuan of Amount 万元 at Rate percent over Days of a 360-day year.
double CreditBackBalance(double Amount, double Rate, int Days);

// One credit-limit row of the counterparty for the fund or the whole company (fund -1).
struct TCreditLimitRow {
    int FundId = 0, CreditLimit = 0;
};
// The question "确认" asks about the counterparty's limits, empty when none: the fund's
// limit with two rows, the company's with one, "not kept" with none or more.
QString CreditLimitQuestion(const QList<TCreditLimitRow>& Rows, const QString& FundName, int BusinessDate);
// The question an amount of Amount 万元 above the available Limit 亿元 asks, empty when
// within; Style "1" speaks in 亿元, "0" in 万元.
QString CreditOverLimitQuestion(double Amount, double Limit, const QString& Style);

class TfrmCreditDealOp : public TKwForm {
    Q_OBJECT
public:
    TfrmCreditDealOp(QWidget* Parent, const QString& Mode);

    const QString Mode;
    int InstrDate = 0, DailyNo = 0, ModifyIndex = 0, InstructionNo = 0, ModifyInstructionIndex = 0;
    int FundId = 0, CombiId = 0, AssetId = 0, SettleSpeed = 0, RepoDays = 0, BeginDate = 0, EndDate = 0;
    int StockSerialNo = 0, SerialNo = 0, CreditRows = 0;
    QString InterCode, Direction, InstructionType, InvestType, BusinClass, LockFlag, DealStatus, InstrStatus;
    QString InputOperator = QStringLiteral("-1"), BalanceStyle = QStringLiteral("0"), EditableElements;
    double RateLimit = 0, InstrBalance = 0, DealtBalance = 0, ComputedBackBalance = 0, AvailableCash = 0;
    bool History = false, Done = false, NeedReview = false, DealMade = false;
    QDate SystemFirstDate, SystemSecondDate;
    QList<TCreditLimitRow> CreditLimits;

    TCustomKwEdit *edtCreditInstrNo, *edtCreditFundName, *edtCreditCombiName, *edtCreditCode, *edtCreditName;
    TCustomKwEdit *edtCreditEntrustDir, *edtCreditDirectOperator, *edtCreditExecuteStatus, *edtCreditRemark;
    TCustomKwEdit *edtCreditDealNo, *edtCreditRatio, *edtCreditTradeBalance, *edtCreditBalanceUnitYi;
    TCustomKwEdit *edtCreditBackBalance, *edtCreditLiquidateSpeed, *edtCreditHandlingCharge, *edtDealRemark;
    TCustomKwEdit *edtCreditAvailableBalance, *edtInterest, *edtOccupyFundDays, *edtOuterAppraise, *edtInSideAppraise;
    TCustomKwEdit *edtAppraise, *edtCreditTradeRival;
    QLabel *lblTradeBalance, *lblUnitWan, *lblUnitYi;
    QDateEdit *dtpFirstSettleDate, *dtpSecondSettleDate;
    TfmBankQuota* fmBankQuota;
    TKwDataSet* qryCredit;
    QPushButton *btnDeal, *kwbtbtnCheck, *kwbtbtnFail, *btnDealModify, *btnInstrDone, *btnRiskCheck, *btnDealCancel;
    QPushButton* btnParamSet;

    // Loads the instruction (mode "2" the review record); false when no row is found.
    bool LoadInstruction(int Date, const QString& DealNo, const QString& ReviewSerial, int Daily, int Modify,
                         bool FromHistory);
    void RefreshAvailableCash(const QString& AmountType, const QString& ForceTn);
    // The handling fee of the shown amount.
    void RefreshFees();
    int ShownDays() const;
    void CalcBackBalance();
    bool edtCreditDealNoValidate();
    bool edtCreditRatioValidate();
    bool edtCreditTradeBalanceValidate();
    bool edtCreditBackBalanceValidate();
    bool edtCreditLiquidateSpeedValidate();
    void edtCreditBalanceUnitYiChange();
    // The counterparty's ratings and, in mode "1", its credit-limit rows and the frame.
    void fmCreditTradeRivalValidate();

    void btnDealClick();
    void kwbtbtnFailClick();
    void btnRiskCheckClick();
    void btnInstrDoneClick(bool FromButton);
    void btnDealModifyClick();
    // 0 a deal, 1 entered for review, 2 review passed: 1 when the deal or review record was made.
    int SubmitCreditDeal(int Kind);
    bool RiskTrial(bool Show);
    bool CheckAvailability();
    bool CheckTolerance();
    bool CheckPendingTolerance();
    void WriteDealForReview();
    void SetReviewStatus(const QString& Status);
    TkwPackage DealPackage() const;
    void CheckCreditInstrCompleted();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void SetReadOnly();
    void EnableEditable();
    double Amount() const;
    bool shown_ = false;
};

// Opens the dialog for one instruction (in mode "2" for one review record); true when it
// closed with OK.
bool ShowCreditDealDialog(int Date, const QString& DealNo, const QString& ReviewSerial, const QString& DailyNo,
                          const QString& ModifyIndex, bool History, const QString& Mode);

}  // namespace bank
