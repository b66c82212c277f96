/*
 * Passes the reversal question to the instruction engine and returns its answer, dropping the
 * message text.
 */
#include "bank/dealing/settlementlib.h"

#include "instructions/engine/settleinstr.h"

namespace bank {

int AskSettlementLibrary(const QString& InstrId, const QString& InstrDate)
{
    QString message;
    return instructions::AskRollBackAllowed(InstrId, InstrDate, message);
}

}  // namespace bank
