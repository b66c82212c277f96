#pragma once
// What the inquiry result form and the list write: a result added, modified or replaced
// (straight or as a waiting check record), a check record passed or refused, a result
// deleted or its delete requested, an inquiry completed or locked; each one block of bound
// statements. Beside them the pledged-bond lines and their sum, and the field rules that need
// no window.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <utility>

namespace bank {

// Statements run as one "begin ... commit; exception ... end;" block with bound values.
struct TBoundBlock {
    QString Sql;
    QList<std::pair<QString, QVariant>> Values;
    void Add(const QString& Statement) { Sql += Statement + QLatin1Char(' '); }
    void Bind(const QString& Name, const QVariant& Value) { Values.append({Name, Value}); }
    // The whole block text.
    QString Text() const;
    void Run() const;
};

// The values of a result as the form's page gives them (units as the tables keep them).
struct TInquireResultValues {
    int TradeDate = 0, FundId = 0, CombiId = 0;
    QString InterCode, Direction;
    double Price = 0;
    std::int64_t Amount = 0;
    double Balance = 0, ProfitRatio = 0;
    QString PriceControl = QStringLiteral("1");
    int Speed = 0;
    QString FirstSettleType;
    int FirstSettleDate = 0;
    QString SecondSettleType;
    int SecondSettleDate = 0;
    int HgDays = 0;
    QString Summary, RivalOperator;
};

// One pledged bond of a line (fields 8, 9, 11, 10, 5 and 6 of a MortgageBondRow).
struct TMortgageBond {
    int FundId = 0, CombiId = 0;
    QString InvestType, InterCode;
    double RatioPercent = 0, Face = 0;  // face in 万元
};
TMortgageBond MortgageBondOf(const QString& Line);

// The 13-field line of a bond: names from the cache, ratio a fraction, amount in pieces.
QString MortgageBondRow(int FundId, int CombiId, const QString& InvestType, const QString& InterCode, double Ratio,
                        double Amount);
// The sum line over the lines ("||||||0|0.0000" for none) and the tradable total in 万元.
QString MortgageSumLine(const QStringList& Lines, double* Tradable = nullptr);

// The next check version of the inquiry (one more than its largest, 1 for none).
int NextModifyId(int InquireId);
// The next id of seqgeneral.
std::int64_t NextResultId();

// A new result (Check: a waiting check record under ModifyId) with its bonds.
TBoundBlock AddResultBlock(const TInquireResultValues& V, int InquireId, std::int64_t ResultId, bool Check, int ModifyId,
                           const QList<TMortgageBond>& Bonds, int OperatorNo);
// A result changed before the inquiry is completed: in place, or with the check a copy of the
// official row as the new waiting record, the result's other modify and delete records void.
// WithBonds: the form's pledged list stands (an empty one writes nothing).
TBoundBlock ModifyOpenBlock(const TInquireResultValues& V, int InquireId, std::int64_t ResultId, bool Check, int ModifyId,
                            bool WithBonds, const QList<TMortgageBond>& Bonds, int OperatorNo);
// A result changed after completion: without the check the old row becomes "2" and NewId
// takes its place (date and instruction number kept); with it a waiting record of the result.
TBoundBlock ModifyCompletedBlock(const TInquireResultValues& V, int InquireId, std::int64_t ResultId, bool Check,
                                 int ModifyId, std::int64_t NewId, const QList<TMortgageBond>& Bonds, int OperatorNo);

// A check record's keys.
struct TCheckRecordKey {
    int InquireId = 0;
    std::int64_t ResultId = 0;
    int ModifyId = 0, Date = 0;
    QString OperateType;
};
// The pass of a record, by its operation and the inquiry's execution status; NewId serves a
// modify after completion.
TBoundBlock PassBlock(const TCheckRecordKey& K, const QString& ExecuteStatus, bool Repo, int Checker, int CheckDate,
                      std::int64_t NewId);
TBoundBlock RefuseBlock(const TCheckRecordKey& K, int Checker, int CheckDate);

// The delete request of a result under ModifyId (older requests void, bonds copied for a repo).
TBoundBlock DeleteRequestBlock(int InquireId, std::int64_t ResultId, int ModifyId, bool Repo, int OperatorNo);
// Without the check: removed with its bonds before completion, "3" after.
TBoundBlock DeleteResultBlock(int InquireId, std::int64_t ResultId, bool Completed);
// Every open dispensed version of the inquiry completed, its "4" results made "1".
TBoundBlock CompleteBlock(int InquireId);
TBoundBlock LockBlock(int InquireId, int ModifyIndex, bool Lock);

// ----- field rules -----
// The amount refusal (empty: accepted). Style "1" counts 万元, else pieces; Limit 0 is none.
QString AmountLimitText(bool FaceValue, bool Modify, double Total, double Limit);
QString BalanceLimitText(bool Modify, double Total, double Limit);
QString LendingUnitText(int Unit);
// The length rule of the counterparty trader: at most 256 bytes as GBK counts them.
bool RivalOperatorFits(const QString& Text);
// Refusal, warning (either empty) of a pledged bond against the repo's dates.
struct TBondDateCheck {
    QString Refusal, Warning;
};
TBondDateCheck CheckMortgageBondDates(const QString& InterCode, int TradeDate, int DueDate, const QString& AccountCaption);
// 0 no conflict, -1 the same bond listed, -2 another custodian listed. Custodian gives a
// line's or the new bond's custodian code.
int FindMortgageConflict(const QStringList& Lines, const TMortgageBond& Bond, const QString& Custodian,
                         const std::function<QString(const QString& InterCode)>& CustodianOf);

}  // namespace bank
