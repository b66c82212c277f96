#pragma once
// Whether a settlement instruction was already generated for the deals of an instruction on
// the business date: the depository's answer kept for each deal's settlement instruction.

#include <QString>

namespace instructions {

// Kind 1 the bank deals of the daily instruction, kind 0 its outside confirmations. 1 one was
// generated and may be overridden after a question, -1 one was generated and must not be,
// 0 none. A not reversed deal only.
int CheckSettleInstrGenerated(int DailyInstructionNo, int Kind);

// The depository bridge's word on reversing a deal whose settlement instruction is InstrId:
// below 0 refused, above 0 an instruction was already generated, 0 nothing stands in the way
// (also for an empty id, which is not asked). Raises KwError when the bridge or its export is
// missing.
int AskRollBackAllowed(const QString& InstrId, const QString& InstrDate, QString& Message);
// The instruction's outside confirmations of the business date, each asked of the bridge:
// -1 one was already processed, 1 one was generated, 0 none (Kind as above; only 0 here).
int CheckSettleInstrState(int DailyInstructionNo, int Kind);

}  // namespace instructions
