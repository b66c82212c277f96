#pragma once
// The interbank T+0 cut-off: after the time in parameter 60180, the funds listed in 60179 may
// not send, raise or move to T+0 an instruction that pays cash out.

#include <QString>

namespace bank {

// The refusal of an instruction after the cut-off, ending with Ending (the bond window's "。",
// the repo window's "！"); empty when it may go. Daily 0 or below: a new instruction; OrigSpeed
// and OrigAmount are those it was loaded with.
QString T0CutOffRefusal(const QString& FundId, const QString& MarketNo, const QString& Direction, const QString& SettleSpeed,
                        const QString& OrigSpeed, double Amount, double OrigAmount, int Daily, const QString& Ending);

}  // namespace bank
