#pragma once
// The dispense desk's text builders: the status condition of its five boxes, the expression and
// unit that show a risk value in its display unit, and the refresh throttle of its list.

#include "framework/data/middleware/layouts/dispenseinterface.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TBiz2Unpacker;

namespace instructions {

// The directions whose deal status shows the entrust status on markets 1 and 2.
inline constexpr const char* kNeedChangeDirections = "C,O,H,p,q,G,o,A,0,9,S,R,I,M";

struct TDispenseBoxes {
    bool Dispensed = false, Refused = false, Modified = false, Cancelled = false, Done = false;
};
QString BuildDispenseStatusFilter(const TDispenseBoxes& Boxes);

// A CASE on the rule's valve and risk types (4 decimals), null for other valve types.
QString BuildRiskValueExpr(const QString& Alias, const QString& Value);
QString GetRiskValueUnit(const QString& ValveType, const QString& RiskType);

// The list's refresh: the first always runs; after five performed ones a request within 600 ms
// of the last performed one waits, and the last waiting request runs once the 600 ms are over
// (a dropped one could leave the list stale after a push).
class TDispenseRefreshThrottle {
public:
    static constexpr std::int64_t kIntervalMs = 600;
    // True: refresh now. False: the request is kept; DueInMs says when to ask again.
    bool Request(std::int64_t NowMs);
    bool Pending() const { return pending_; }
    std::int64_t DueInMs(std::int64_t NowMs) const;
    int Performed() const { return performed_; }

private:
    bool first_ = true, pending_ = false;
    std::int64_t last_ = 0;
    int performed_ = 0;  // stops at 6
};

// Who may receive the chosen instructions. Kind "1" daily instructions, "2" pre-instructions,
// "3" bank inquiries; Keys each number|index quoted and comma-joined. The operators in ascending
// order, comma-joined; empty when nobody qualifies.
QString GetValidTraderList(const QString& Kind, const QString& Keys);

// The statement behind it, from what the caller read of parameters, rights and history.
struct TValidTraderInput {
    QString Kind, Keys, CompanyNo, FundList;
    QString Param60587 = QStringLiteral("1"), Param60320 = QStringLiteral("0"), Param60555 = QStringLiteral("0");
    bool HasDirectionI = false;
    // Candidates of the same-direction restriction, each quoted and comma-joined (empty: none).
    QString SameDirectionCandidates;
    // Kinds "1" and "2" count the security rows that share what the rights read once each with
    // their number; true joins every row with every trader (the same traders, far slower).
    bool RowByRow = false;
};
QString BuildValidTraderSql(const TValidTraderInput& In);
// What GetValidTraderList reads before it builds its statement.
TValidTraderInput ReadValidTraderInput(const QString& Kind, const QString& Keys);
// The query that finds the same-direction candidates among the chosen instructions.
QString BuildSameDirectionCandidateSql(const QString& Keys);

// One "svc_insdispense" request: 0 with the reply opened, else the failed call's text.
int CallInsDispense(const RDispenseInfo& Request, TBiz2Unpacker& Reply, QString& FailText);

// After a dispense or refusal (70011 on): each instruction's trader gets notice 1019 "指令已" +
// Word, titled "指令消息：" + the number; the pushes' results, -1 when none was sent.
int BuildDispenseNotice(const QStringList& Numbers, const QString& Word);

// The seven row colours of the desk (Windows colour values, blue-green-red).
struct TDispenseColours {
    qint64 Refused = 8421376, Dispensed = 8388736, Canceled = 255, Modified = 16711680, PreModify = 32768,
           DealComplete = 16711935, CancelUnDispense = 32896;
};
// Read is given each key of section "Instruction_Dispense"; any value that is not a number gives
// all the defaults, never a partial set.
TDispenseColours LoadDeskColours(const std::function<QString(const QString& Key)>& Read);
// The colour of an instruction row (-1: the normal text colour), by the first rule that fits.
qint64 InstructionRowColour(const TDispenseColours& C, const QString& InstructionStatus, const QString& DispenseStatus,
                            const QString& CancelDispenseStatus, const QString& DealStatus);

}  // namespace instructions
