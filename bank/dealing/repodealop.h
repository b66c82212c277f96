#pragma once
// "确认质押式回购买卖": one interbank pledged-repo deal against a dispensed instruction, keyed in
// (mode "1"), reviewed ("2") or, in mode "3" ("质押式回购质押券锁定"), the choice of the bonds a
// financing repo locks, handed back as statements for the caller's lock block. Amounts on the
// form are in 万元, the maturity amount and the fees in yuan, the rate in percent.

#include "framework/ui/forms/kwforms.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class QDateEdit;
class QPushButton;
class QTreeWidget;
class TBaseControl;
class TBcDictionary;
class TCustomKwEdit;
class TkwPackage;

namespace bank {

// The maturity settlement amount in yuan: Amount in 万元 at Rate percent over Days of a
// 365-day year.
double RepoBackBalance(double Amount, double Rate, int Days);

// One pledged bond as the list keeps it: 14 fields joined by "|" (names, ratio in percent,
// face and dealable amounts in 万元, ratings, then the keys fund, combination, code, invest type).
struct TPledgedBond {
    QString FundName, CombiName, InvestName, ReportCode, StockName;
    double Ratio = 0, Face = 0, Dealable = 0;
    QString InRating, OutRating;
    int FundId = 0, CombiId = 0;
    QString InterCode, InvestType;

    QString Line() const;
    static TPledgedBond FromLine(const QString& Line);
    // The bond's key, fields 10 to 13.
    QString Key() const;
};
// The sum line: only the face ("0") and dealable ("0.0000") totals, "||||||0|0.0000" when empty.
QString PledgedSumLine(const QList<TPledgedBond>& Bonds);

class TfrmHGDealOp : public TKwForm {
    Q_OBJECT
public:
    TfrmHGDealOp(QWidget* Parent, const QString& Mode);

    const QString Mode;
    // The instruction shown.
    int InstrDate = 0, DailyNo = 0, ModifyIndex = 0, InstructionNo = 0, ModifyInstructionIndex = 0;
    int FundId = 0, CombiId = 0, AssetId = 0, SettleSpeed = 0, RepoDays = 0, BeginDate = 0, EndDate = 0;
    QString InterCode, Direction, InstructionType, InvestType, PurposeType, BusinClass, LockFlag;
    QString DealStatus, InstrStatus, InstrFirstSettleType, InstrSecondSettleType;
    double RateLimit = 0, InstrBalance = 0, DealtBalance = 0, ComputedBackBalance = 0, AvailableCash = 0;
    int SerialNo = 0;
    QString InputOperator = QStringLiteral("-1");
    bool History = false, Done = false, NeedReview = false, FromLockTable = false, DealMade = false;
    QString EditableElements, PledgeLockClasses;
    QDate SystemFirstDate, SystemSecondDate;
    // Mode "3" out: the statements registering the chosen bonds and the funds they belong to.
    QString LockStatements, LockFunds;

    TCustomKwEdit *edtHgInstrNo, *edtHgFundName, *edtHgCombiName, *edtHgCode, *edtHgName, *edtHgEntrustDir;
    TCustomKwEdit *edtHgDirectOperator, *edtHgExecuteStatus, *edtHGRemark, *edtHgDealNo, *edtHgRatio;
    TCustomKwEdit *edtHgTradeBalance, *edtHgFaceBalance, *edtHgBackBalance, *edtHgLiquidateSpeed;
    TCustomKwEdit *edtHGHandlingCharge, *edtHGServiceCharge, *edtAgencyFee, *edtDealRemark, *edtHGAvailableBalance;
    QDateEdit *dtpFirstSettleDate, *dtpSecondSettleDate;
    TBaseControl* fmHGTradeRival;
    TBcDictionary *fmFirstSettleType, *fmSecondSettleType;
    QTreeWidget *lstHgBond, *lsbMortagageRepoSum;
    QWidget* pnlBondOp;
    QPushButton *btnAdd, *btnModify, *btnRemove;
    QPushButton *btnDeal, *kwbtbtnCheck, *kwbtbtnFail, *btnDealModify, *btnInstrDone, *btnRiskCheck, *btnDealCancel;
    QPushButton* btnParamSet;

    // Loads the instruction (mode "2" the review record); false when no row is found.
    bool LoadInstruction(int Date, const QString& DealNo, const QString& ReviewSerial, int Daily, int Modify, int Combi,
                         bool FromHistory);
    void LoadPledgedBonds();
    QList<TPledgedBond> Bonds() const;
    void SetBonds(const QList<TPledgedBond>& Bonds);
    void RefreshAvailableCash(const QString& AmountType, const QString& ForceTn);
    // The handling and settlement service fees of the shown amount and bonds.
    void RefreshFees();
    // Days between the shown settlement dates.
    int ShownDays() const;
    void CalcBackBalance();
    bool edtHgLiquidateSpeedValidate();
    bool edtHgRatioValidate();
    bool edtHgTradeBalanceValidate();
    bool edtHgDealNoValidate();

    void btnDealClick();
    void kwbtbtnFailClick();
    void btnRiskCheckClick();
    void btnInstrDoneClick(bool FromButton);
    void btnRemoveClick();
    void btnDealModifyClick();
    // 0 a deal, 1 entered for review, 2 review passed: 1 when the deal or review record was made.
    int SubmitRepoDeal(int Kind);
    bool RiskTrial(bool Show);
    bool CheckAvailability();
    bool CheckInstructionBonds();
    bool CheckPendingTolerance();
    void WriteDealForReview();
    void SetReviewStatus(const QString& Status);
    TkwPackage DealPackage() const;
    // Mode "3" "确认": the lock statements, or false with the refusal shown.
    bool BuildLockStatements();

    // The repo bond dialog; tests and the bond entry set it. Add: every accepted bond as a
    // 9-field text to AddPledgedBond; change: the edited 12-field text back, true on OK.
    static std::function<void(TfrmHGDealOp*)> AddBondsDialog;
    static std::function<bool(TfrmHGDealOp*, QString&)> ChangeBondDialog;
    bool AddPledgedBond(const QString& Fields);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void SetReadOnly();
    void EnableEditable();
    void SumPledgedBonds();
    QString OperatorNo() const;
    bool shown_ = false;
};

// Opens the dialog for one instruction; true when it closed with OK. In mode "3" with OK the
// lock statements and the comma-separated funds come back, otherwise both are cleared.
bool ShowRepoDealDialog(int Date, const QString& DealNo, const QString& ReviewSerial, const QString& DailyNo,
                        const QString& ModifyIndex, const QString& CombiId, bool History, const QString& Mode,
                        QString& LockSql, QString& FundList);

}  // namespace bank
