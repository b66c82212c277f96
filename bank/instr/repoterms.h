#pragma once
// The rules of a pledged repo's terms that need no screen: the refusals of days and amount, the
// maturity balance, the rate limit of the instruction, the two pledged-bond texts and the
// repo amount the pledged rows give.

#include <QString>
#include <QStringList>

namespace bank {

// Empty when the repo days are accepted (1 to 365).
QString RepoDaysRefusal(int Days);
// Empty when the repo amount (万元) is accepted.
QString RepoAmountRefusal(double Amount);
// Amount in 万元, rate in percent a year, over RealDays of a 365-day year; not rounded.
double RepoMaturityBalance(double Amount, double Rate, int RealDays);

// The instruction's rate limit under parameter 10501: empty when the rate passes; Ask tells
// whether the text is a question ("2") or a refusal ("3").
QString RepoRateLimitText(const QString& Direction, double Rate, double InstrRate, const QString& Param10501, bool& Ask);

// A pledged row: 14 items (fund name, unit name, invest type name, report code, bond name, ratio,
// face, trade amount, fund id, combi id, inter code, invest type, custodian, check flag).
struct TPledgedRow {
    QString FundName, UnitName, InvestTypeName, ReportCode, StockName, Ratio, Face, Trade, FundId, CombiId, InterCode,
        InvestType, Trustee, CheckAvailable;
    QString Text() const;
    static TPledgedRow FromText(const QString& Text);
};

// A bond to add: fund id, combi id, invest type, inter code, ratio, face, trade amount, check flag.
struct TBondToAdd {
    QString FundId, CombiId, InvestType, InterCode, Ratio, Face, Trade, CheckAvailable;
    static TBondToAdd FromText(const QString& Text);
};

// The sum of the rows' trade amounts (万元) as the repo amount: unless the instruction came
// from the operator's own inquiry and parameter 10119 holds "4" but not "3".
bool PledgedSumSetsAmount(bool FromOwnInquiry, const QString& Param10119);

// The pledged sum (yuan, the lines' face × ratio) against the repo amount (yuan) at save: a
// refusal, or the questions to ask in turn (kind 1), each empty when it does not arise. A
// reverse repo under 60534 "0" may not pledge less than its amount; an instruction from an
// inquiry result under 10119 with "4" and without "3" asks again.
struct TPledgedSumVerdict {
    QString Refusal;
    QStringList Questions;
};
TPledgedSumVerdict CheckPledgedSum(double PledgedSum, double Amount, const QString& Direction, const QString& DirectionName,
                                   const QString& Param60534, bool FromInquiry, const QString& Param10119);

}  // namespace bank
