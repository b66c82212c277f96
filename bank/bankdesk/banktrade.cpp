// The interbank desk plug-in's opener of "银行间交易".

#include "bank/dealing/banktradeform.h"
#include "framework/data/common/exportdef.h"

// The module and its parameter are not used. A failure to make the window reaches the caller.
TARN_EXPORT void* BankTrade(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(
        errorText, errorSize, [] { return new bank::TBankTradeForm(); }, TOpenFailure::Raise);
}
