#pragma once
// Changing an open instruction ("svc_dailymodify") and withdrawing one ("svc_dailycancel").
// The modify checks the end date, completes the rows and runs the risk trial as an issue does;
// its only dialog is the success box. The cancel shows nothing: callers report from the result.

#include "framework/data/middleware/layouts/frominstrinterface.h"

#include <vector>

class TBiz2Packer;

namespace orders {

// 0 accepted, 1 accepted with a warning, -1 refused end date, failed call or refusal, -2
// stopped by the risk trial; a trial-only call (TrialOnly 1) that passes returns 0 unsent.
// Hint: the operator's "ModifyHint" setting; the success box is shown whatever it says.
int ModifyDailyInstruction(IN_DAILYMODIFY& Modify, std::vector<IN_DAILYSTOCK>& Stocks,
                           const std::vector<IN_DAILYBOND>& Bonds, OUT_DAILYMODIFY& Result, bool Hint, int RiskOption,
                           int TrialOnly);
void PackDailyModify(const IN_DAILYMODIFY& Modify, const std::vector<IN_DAILYSTOCK>& Stocks, TBiz2Packer& Packer,
                     const std::vector<IN_DAILYBOND>& Bonds);

// 0 accepted, 1 accepted with a warning, -1 failed or refused.
int CancelDailyInstruction(const IN_DAILYCANCEL& Cancel, OUT_DAILYCANCEL& Result);
void PackDailyCancel(const IN_DAILYCANCEL& Cancel, TBiz2Packer& Packer);

}  // namespace orders
