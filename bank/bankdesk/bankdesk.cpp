// The interbank desk plug-in's exports: the openers of "银行间指令" and "指令审批".

#include "bank/inquiry/approve.h"
#include "bank/instr/bankinstrmain.h"
#include "framework/data/common/exportdef.h"
#include "orders/posttrade/directcashtransfer.h"

namespace {
// This desk's cash transfers go to the fund-transfer library.
const bool kCashTransferBuilder = (orders::InstallDirectCashTransfer(), true);
}  // namespace

// The menu opener; the module and its parameter are not used. A failure to make the window
// reaches the caller.
TARN_EXPORT void* BankInstruction(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    ToExportText(QString(), errorText, errorSize);
    return new bank::TfrmBankInstrMain();
}

// "指令审批": the approval window of the login operator; the module and its parameter are not
// used. A failure to make the window reaches the caller.
TARN_EXPORT void* ApproveInstruction(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    ToExportText(QString(), errorText, errorSize);
    return new bank::TApproveForm();
}
