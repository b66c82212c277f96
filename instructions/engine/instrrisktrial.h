#pragma once
// The pre-trade risk of instructions not yet issued: one trial record per stock line, judged
// through the order services' risk batch; a trial writes nothing.

#include "instructions/engine/instrissue.h"

#include <memory>
#include <vector>

namespace orders {
class IN_RISK;
}

namespace instructions {

// The risk record of one line; IsWrite false for a trial. The end date is the begin date.
std::unique_ptr<orders::IN_RISK> MakeInstrRiskRow(const IN_DIRECT& Head, const IN_DAILYSTOCK& Line, bool IsWrite);
// 1 cancelled at the risk form, -1 refused, anything else passed.
int JudgeInstrRiskRows(const IN_DIRECT& Head, const std::vector<IN_DAILYSTOCK*>& Stocks, bool IsWrite, int RiskOption,
                       int ViewOnly);
// Trials only: true when the instruction (every entry of the batch) passes.
bool JudgeInstrRisk(const IN_DIRECT& Head, const std::vector<IN_DAILYSTOCK*>& Stocks,
                    const std::vector<IN_DAILYBOND*>& Bonds, int Flag);
bool JudgeRiskStart(const TBatchInstrDirect& Batch, int Flag, int Reserved1, int ViewOnly, int Reserved2,
                    const QString& Mode);

}  // namespace instructions
