// A plug-in of the kind the bank and off-exchange desks are: it links its own copy of the
// shared instruction units (the cipher routines among them) and nothing of the shell's core.
#include "framework/data/common/exportdef.h"
#include "instructions/shared/cashlinkage.h"
#include "instructions/shared/kwsyncbar.h"

TARN_EXPORT int ProbeCashLinkageType(const char16_t* flag)
{
    return instructions::GetCashLinkageType(QString::fromUtf16(flag));
}

// Whether the sync bar's operations are there: the one that needs no server.
TARN_EXPORT void* ProbeSyncBarEntry()
{
    return reinterpret_cast<void*>(&instructions::CallSyncBarFunction);
}
