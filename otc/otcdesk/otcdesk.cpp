// The open-fund desk plug-in's openers: "开放式基金指令" and "开放式基金交易".

#include "framework/data/common/exportdef.h"
#include "otc/openfund/openfundform.h"

// The module and its parameter are not used. A failure to make the window reaches the caller.
TARN_EXPORT void* OpenFundInstr(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    ToExportText(QString(), errorText, errorSize);
    return new otc::TOpenFundForm();
}

TARN_EXPORT void* OpenFundDeal(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    ToExportText(QString(), errorText, errorSize);
    return new otc::TOpenFundTradeForm();
}
