#pragma once
// Whether a settlement instruction was already generated for the deals of an instruction on
// the business date: the depository's answer kept for each deal's settlement instruction.

namespace instructions {

// Kind 1 the bank deals of the daily instruction, kind 0 its outside confirmations. 1 one was
// generated and may be overridden after a question, -1 one was generated and must not be,
// 0 none. A not reversed deal only.
int CheckSettleInstrGenerated(int DailyInstructionNo, int Kind);

}  // namespace instructions
