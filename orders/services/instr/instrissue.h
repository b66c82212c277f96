#pragma once
// Issuing an instruction: the security rows are completed from the cache, tried against the
// risk rules, confirmed, sent to "svc_dailydirect" and reported, and the next actors are told
// (SendInstructionNotice). The quiet variant serves the multi-asset window without dialogs.
// Also the risk-batch wrappers instruction and entrust windows share, and the classification
// of an instruction for the risk trial.
//
// Results: 0 issued (a warning alone still issues), -1 refused by the user or nothing to
// issue, -2 stopped by the risk trial or refused by the back office, else the failed call's
// code.

#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/services/risk/uriskinterface.h"

#include <QEvent>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QObject;
class TBiz2Packer;
class TBiz2Unpacker;

namespace orders {

struct TIssueOptions {
    bool ShowConfirm = true;
    bool ShowResult = true;
    int RiskOption = 0;  // the judge dialog's cancel focus
};

int IssueInstructions(IN_DAILYDIRECT& Direct, std::vector<IN_DAILYSTOCK>& Stocks, const std::vector<IN_DAILYBOND>& Bonds,
                      OUT_DAILYDIRECT& Result, const TIssueOptions& Options);
// No completion, dialog or risk trial. Lines: one "code|name|direction|amount|fund|number|下达成功"
// per issued row. Always 0; the counters and the result record tell the outcome.
int IssueInstructionsQuiet(IN_DAILYDIRECT& Direct, std::vector<IN_DAILYSTOCK>& Stocks,
                           const std::vector<IN_DAILYBOND>& Bonds, OUT_DAILYDIRECT& Result, QStringList& Lines,
                           int& Successes, int& Failures);
// The request of "svc_dailydirect"; pledged bonds are not part of it.
void PackDailyDirect(const IN_DAILYDIRECT& Direct, const std::vector<IN_DAILYSTOCK>& Stocks, TBiz2Packer& Packer,
                     const std::vector<IN_DAILYBOND>& Bonds);

// One batch of trial records through the judge: 1 cancelled by the user, -1 refused, else go on.
int JudgeInstructionRisks(const std::vector<IN_RISK*>& Risks, QStringList& ResultList, int RiskOption, int ViewOnly,
                          int Kind);

// The message a batch trial posts or sends to its window when done: the event type is the
// message number, WParam the caller's word, LParam 0.
class TRiskNotifyEvent : public QEvent {
public:
    TRiskNotifyEvent(int Message, int W) : QEvent(QEvent::Type(Message)), WParam(W) { }
    int WParam;
    int LParam = 0;
};
// Post mode 1 posts the message, any other sends it. Returns the trial's result (also in
// RiskResult).
int RunTotalRiskAndNotify(QObject* Window, int Message, int WParam, const std::vector<IN_RISK*>& Records,
                          QStringList& TotalResult, int& RiskResult, int Kind, int PostMode);
int ShowRiskJudgeList(QStringList& UnselectedKeys, const QStringList& Lines, int CancelFocus, int ViewOnly);

// "1" or "2": how the trial treats an instruction of that type, restriction and target.
QString GetControlTypeFlag(const QString& InstructionType, const QString& EntrustRestrict, const QString& TargetType);

// ----- shared with the modify -----
// What both routines fill in on a security row before the trial: the fact price, default
// flags and the control types of the business class and settlement speed.
void CompleteInstructionRow(IN_DAILYSTOCK& Row, const QString& BusinClass, int SettleSpeed);
// The trial record of a row as an issue fills it; the modify changes a few fields after.
std::unique_ptr<IN_RISK> MakeInstructionRisk(const IN_DAILYSTOCK& Row, const QString& InstructionType,
                                             const QString& EntrustRestrict, const QString& TargetType);
// The reply of "svc_dailydirect" into the result, and the new number into the request when given.
void ReadDailyDirectReply(TBiz2Unpacker& Reply, OUT_DAILYDIRECT& Result, IN_DAILYDIRECT* Direct);
// SendInstructionNotice for an issued instruction; a failure is only logged.
void NotifyIssued(int InstructionNo);
// "code|name|direction|amount|fund|number|message" of an instruction's row.
QString InstructionOutcomeLine(const IN_DAILYSTOCK& Row, int FundId, int InstructionNo, const QString& Message);
// "1" unless the flag is "0" or "1".
QString NormaliseJudgeFlag(const QString& Flag);
// The operator number of the cache's system information.
int CacheOperatorNo();
// The "stock" dataset of a request: an issue sends the settlement speed and bonus type "1",
// a modify no settlement speed and the rows' own bonus types.
void PackInstructionStocks(TBiz2Packer& Packer, const std::vector<IN_DAILYSTOCK>& Stocks, bool Issue);
// Every exit of an issue or a modify leaves the record without a risk-judge flag.
struct TClearJudgeRisk {
    QString& Flag;
    ~TClearJudgeRisk() { Flag.clear(); }
};

}  // namespace orders
