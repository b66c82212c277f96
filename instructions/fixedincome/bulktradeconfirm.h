#pragma once
// What the bulk-trade form makes of the availability check and of the engine's answer when it
// issues: the notice or question, whether the judge flags go off, the reset and the notice sent.

#include <QString>

namespace instructions {

struct TBulkEnableCheck {
    bool Ran = false;  // the check could run
    int Status = 0;    // 0 enough, 2 short but may go on, other short
    bool CashJudged = false, AmountJudged = false;
    double Balance = 0, EnableBalance = 0, Amount = 0, EnableAmount = 0;
};
enum class TBulkEnableKind { Pass, Ask, Refuse };
struct TBulkEnableVerdict {
    TBulkEnableKind Kind = TBulkEnableKind::Pass;
    QString Text;  // the question or the refusal
};
// Passed, asked (yes passes with both judge flags off) or refused, with the shortfall's lines.
TBulkEnableVerdict BulkEnableVerdict(const TBulkEnableCheck& Check);

struct TBulkIssueOutcome {
    bool Issued = false;       // the inputs are reset
    bool Notice = false;       // the instruction's notice goes out
    bool AfterDirect = false;  // the repo's note follows the instruction
    QString Message;           // shown, empty for none
};
// The engine's result: 0 issued, 1 issued with a warning (inputs kept, no notice), others
// refused; -101 (the call itself failed, already shown) and 0 add no text.
TBulkIssueOutcome BulkIssueOutcome(int Result, int ErrCode, const QString& ErrMsg, bool RepoNote);
// The modification: 0 and 1 close the form (the repo note following); any other result with a
// non-zero code is shown.
TBulkIssueOutcome BulkModifyOutcome(int Result, int ErrCode, const QString& ErrMsg, bool RepoNote);

}  // namespace instructions
