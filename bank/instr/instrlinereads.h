#pragma once
// Reads of an instruction line that the interbank, distribution and fund desks each make: whether
// a lock they asked for holds, and what is left of a repo's pledged bonds after its deals; and
// which inquiry requests an operator sees.

#include "framework/data/query/sqlvalue.h"

#include <QString>
#include <QStringList>

class TKwDataSet;

namespace bank {

// The line (date, daily number) is locked ("1"), still valid ("1"), of one of BusinClasses (any
// class when empty) and that Operator's own (anybody's with -1).
bool InstructionLockHeld(int Date, int DailyNo, const QStringList& BusinClasses, qint64 Operator);

// The repo instruction's pledged bonds with what is left of each after its deals, on Rows:
// l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, l_left_amount.
void OpenPledgeLeftAmounts(TKwDataSet& Rows, int DailyNo, int ModifyIndex);

// The inquiry requests (alias a) an operator sees on a day: those directed at him or at a member
// of a dealing group he belongs to, both memberships valid that day, and dated that day or valid
// until it. Its values are ":operator" and ":day", which the caller binds.
QString InquiryOperatorAndDayClause();

}  // namespace bank
