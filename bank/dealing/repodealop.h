#pragma once
// "确认质押式回购买卖": one interbank pledged-repo deal against a dispensed instruction, keyed in
// (mode "1"), reviewed ("2") or, in mode "3" ("质押式回购质押券锁定"), the choice of the bonds a
// financing repo locks, handed back as statements for the caller's lock block. Amounts on the
// form are in 万元, the maturity amount and the fees in yuan, the rate in percent.

#include "bank/dealing/dealopbase.h"

#include <QString>
#include <QStringList>

#include <functional>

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

class TfrmHGDealOp : public TDealOpBase {
    Q_OBJECT
public:
    TfrmHGDealOp(QWidget* Parent, const QString& Mode);

    QString PurposeType, InstrFirstSettleType, InstrSecondSettleType;
    bool FromLockTable = false;
    QString PledgeLockClasses;
    // Mode "3" out: the statements registering the chosen bonds and the funds they belong to.
    QString LockStatements, LockFunds;

    TCustomKwEdit *edtHgDealNo, *edtHgRatio;
    TCustomKwEdit *edtHgTradeBalance, *edtHgFaceBalance, *edtHgBackBalance, *edtHgLiquidateSpeed;
    TCustomKwEdit *edtHGHandlingCharge, *edtHGServiceCharge, *edtAgencyFee, *edtHGAvailableBalance;
    TBaseControl* fmHGTradeRival;
    TBcDictionary *fmFirstSettleType, *fmSecondSettleType;
    QTreeWidget *lstHgBond, *lsbMortagageRepoSum;
    QWidget* pnlBondOp;
    QPushButton *btnAdd, *btnModify, *btnRemove;

    // Loads the instruction (mode "2" the review record); false when no row is found.
    bool LoadInstruction(int Date, const QString& DealNo, const QString& ReviewSerial, int Daily, int Modify, int Combi,
                         bool FromHistory);
    void LoadPledgedBonds();
    QList<TPledgedBond> Bonds() const;
    void SetBonds(const QList<TPledgedBond>& Bonds);
    // The handling and settlement service fees of the shown amount and bonds.
    void RefreshFees() override;
    void CalcBackBalance() override;
    bool edtHgTradeBalanceValidate();
    bool edtHgBackBalanceValidate();

    void btnAddClick();
    void btnModifyClick();
    static QString BondToEditText(const TPledgedBond& Bond);
    void btnRemoveClick();
    // 0 a deal, 1 entered for review, 2 review passed: 1 when the deal or review record was made.
    int SubmitRepoDeal(int Kind) { return SubmitDeal(Kind); }
    bool CheckAvailability() override;
    bool CheckInstructionBonds();
    // Mode "3" "确认": the lock statements, or false with the refusal shown.
    bool BuildLockStatements();

    // The repo bond dialog; tests and the bond entry set it. Add: every accepted bond as a
    // 9-field text to AddPledgedBond; change: the edited 12-field text back, true on OK.
    static std::function<void(TfrmHGDealOp*)> AddBondsDialog;
    static std::function<bool(TfrmHGDealOp*, QString&)> ChangeBondDialog;
    bool AddPledgedBond(const QString& Fields);

private:
    void setupUi();
    void SetReadOnly() override;
    void EnableEditable() override;
    QList<TCustomKwEdit*> ElementInputs(char Digit) const override;
    void SumPledgedBonds();
    bool DealAllowed() override;
    bool CheckDealBonds(QStringList& Warnings) override;
    bool BondsComplete() override;
    bool ShownInOwnMode() override;
    void DropFocusStops() override;
    QString RivalNo() const override;
    QString FirstSettleType() const override;
    QString SecondSettleType() const override;
    double ServiceFee() const override;
    double AgencyFee() const override;
    QString ServiceFeeText() const override;
    QString AgencyFeeText() const override;
    void AddBondsToEntry(QString& Block, QList<std::pair<QString, QVariant>>& Values) const override;
    void AddBondsToPackage(TkwPackage& P) const override;
};

// Opens the dialog for one instruction; true when it closed with OK. In mode "3" with OK the
// lock statements and the comma-separated funds come back, otherwise both are cleared.
bool ShowRepoDealDialog(int Date, const QString& DealNo, const QString& ReviewSerial, const QString& DailyNo,
                        const QString& ModifyIndex, const QString& CombiId, bool History, const QString& Mode,
                        QString& LockSql, QString& FundList);

}  // namespace bank
