#pragma once
// What the bond and repo deal managers' review and reversal share: the checks before a review
// decision and before the instruction's deals are reversed, the review entries voided after, and
// the calls of the bank deal services.

#include <QString>

class TBiz2Packer;
class TInterfaceRecord;

namespace bank {

// One call of a bank deal service with a finished packet; 0, or the call's result with Error.
int CallPackedDealService(const QString& Service, TBiz2Packer& Packed, QString& Error);
// The same with one packed record.
int CallDealService(const QString& Service, const TInterfaceRecord& Record, QString& Error);

// The review entry (serial, date) waits for a decision: "1" entered or "5" passed but not confirmed.
bool ReviewAwaitsDecision(int SerialNo, int TradeDate);
// The balance of the instruction line's deals of the day still in review ("1" or "5"), which
// the tolerance counts with what is dealt.
double BalanceInReview(int TradeDate, int DailyInstructionNo, int DailyModifyIndex, const QString& Direction, int CombiId);
// Nobody decides his own entry, whatever the window lets him press: true, with the refusal.
bool IsOwnEntry(const QString& InputOperator, QString& Refusal);
// Why the instruction line's deals may not be reversed now, empty when they may: the line is
// still executing, or (outside the direct mode, with 60301 on) the cash linkage holds its deals,
// then Linked is set and the text lists them.
QString ReverseRefusal(int DailyInstructionNo, int DailyModifyIndex, int StockSerialNo, int TradeDate,
                       const QString& BusinClass, bool DirectMode, bool& Linked);
// The instruction's review entries of the day voided ("4") after its deals were reversed.
void VoidReviewEntries(int DailyInstructionNo, int DailyModifyIndex, int TradeDate);

}  // namespace bank
