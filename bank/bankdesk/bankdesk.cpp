// The interbank desk plug-in's exports: its install step and the openers of "银行间指令" and "指令审批".

#include "bank/dealing/banktradeform.h"
#include "bank/inquiry/approve.h"
#include "bank/inquiry/bankinquireresult.h"
#include "bank/inquiry/banktradelistprinter.h"
#include "bank/instr/frmfixedtrade.h"
#include "bank/instr/umortagagerepotrade.h"
#include "bank/instr/bankinstrmain.h"
#include "framework/data/common/exportdef.h"
#include "orders/posttrade/directcashtransfer.h"

namespace {

bank::TfrmBaseMgntTemplateEx* MakeInquireWindow(QWidget* Owner, const QString& Mode)
{
    return new bank::TBankInquireResult(Owner, Mode);
}

}  // namespace

// The plug-in's one install step: this desk's cash transfers go to the fund-transfer library; the
// trading window's inquiry results, list print and deal windows are this plug-in's.
TARN_EXPORT void InstallPlugin()
{
    orders::InstallDirectCashTransfer();
    bank::SetInquireWindowFactory(&MakeInquireWindow);
    bank::SetTradeListPrint(&bank::PrintBankTradeList);
    bank::InstallBondDealWindow();
    bank::InstallRepoDealWindow();
}

// The menu opener; the module and its parameter are not used. A failure to make the window
// reaches the caller.
TARN_EXPORT void* BankInstruction(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(
        errorText, errorSize, [] { return new bank::TfrmBankInstrMain(); }, TOpenFailure::Raise);
}

// "指令审批": the approval window of the login operator; the module and its parameter are not
// used. A failure to make the window reaches the caller.
TARN_EXPORT void* ApproveInstruction(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(
        errorText, errorSize, [] { return new bank::TApproveForm(); }, TOpenFailure::Raise);
}
