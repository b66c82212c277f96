#pragma once
// "确认信用拆借": one interbank credit-lending deal (class "Z", "5" borrowing, "6" lending)
// against a dispensed instruction, keyed in (mode "1") or reviewed ("2"), checked against the
// counterparty's credit limits of the embedded limit frame. Amounts in 万元 (or 亿元 with the
// dealer's balance-input style "1"), the repayment and the fee in yuan, the rate in percent.

#include "bank/dealing/dealopbase.h"

#include <QList>
#include <QString>

class QLabel;
class TCustomKwEdit;
class TKwDataSet;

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

class TfrmCreditDealOp : public TDealOpBase {
    Q_OBJECT
public:
    TfrmCreditDealOp(QWidget* Parent, const QString& Mode);

    int CreditRows = 0;
    QString BalanceStyle = QStringLiteral("0");
    QList<TCreditLimitRow> CreditLimits;

    TCustomKwEdit *edtCreditDealNo, *edtCreditRatio, *edtCreditTradeBalance, *edtCreditBalanceUnitYi;
    TCustomKwEdit *edtCreditBackBalance, *edtCreditLiquidateSpeed, *edtCreditHandlingCharge;
    TCustomKwEdit *edtCreditAvailableBalance, *edtInterest, *edtOccupyFundDays, *edtOuterAppraise, *edtInSideAppraise;
    TCustomKwEdit *edtAppraise, *edtCreditTradeRival;
    QLabel *lblTradeBalance, *lblUnitWan, *lblUnitYi;
    TfmBankQuota* fmBankQuota;
    TKwDataSet* qryCredit;

    // Loads the instruction (mode "2" the review record); false when no row is found.
    bool LoadInstruction(int Date, const QString& DealNo, const QString& ReviewSerial, int Daily, int Modify,
                         bool FromHistory);
    // The handling fee of the shown amount.
    void RefreshFees() override;
    void CalcBackBalance() override;
    bool edtCreditTradeBalanceValidate();
    bool edtCreditBackBalanceValidate();
    void edtCreditBalanceUnitYiChange();
    // The counterparty's ratings and, in mode "1", its credit-limit rows and the frame.
    void fmCreditTradeRivalValidate();
    // 0 a deal, 1 entered for review, 2 review passed: 1 when the deal or review record was made.
    int SubmitCreditDeal(int Kind) { return SubmitDeal(Kind); }
    bool CheckAvailability() override;
    bool CheckTolerance();

private:
    void setupUi();
    QList<TCustomKwEdit*> ElementInputs(char Digit) const override;
    bool DealAllowed() override;
    void FirstShown() override;
    QString RivalNo() const override;
};

// Opens the dialog for one instruction (in mode "2" for one review record); true when it
// closed with OK.
bool ShowCreditDealDialog(int Date, const QString& DealNo, const QString& ReviewSerial, const QString& DailyNo,
                          const QString& ModifyIndex, bool History, const QString& Mode);

}  // namespace bank
