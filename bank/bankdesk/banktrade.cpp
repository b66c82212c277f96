// The interbank desk plug-in's opener of "银行间交易".

#include "bank/dealing/banktradeform.h"
#include "bank/inquiry/bankinquireresult.h"
#include "bank/inquiry/banktradelistprinter.h"
#include "bank/instr/frmfixedtrade.h"
#include "bank/instr/umortagagerepotrade.h"
#include "framework/data/common/exportdef.h"

namespace {

bank::TfrmBaseMgntTemplateEx* MakeInquireWindow(QWidget* Owner, const QString& Mode)
{
    return new bank::TBankInquireResult(Owner, Mode);
}

}  // namespace

// The module and its parameter are not used. A failure to make the window reaches the caller.
TARN_EXPORT void* BankTrade(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    ToExportText(QString(), errorText, errorSize);
    bank::SetInquireWindowFactory(&MakeInquireWindow);
    bank::SetTradeListPrint(&bank::PrintBankTradeList);
    bank::InstallBondDealWindow();
    bank::InstallRepoDealWindow();
    return new bank::TBankTradeForm();
}
