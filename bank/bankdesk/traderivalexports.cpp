// The menu openers of the counterparty maintenance; the module and its parameter are not used. A
// failure to make the window reaches the caller.
#include "bank/inquiry/rivalgroup.h"
#include "bank/inquiry/traderivalgroup.h"
#include "bank/inquiry/traderivalset.h"
#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwpublic.h"

TARN_EXPORT void* SetTradeRival(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(
        errorText, errorSize, [] { return new bank::TfrmTradeRivalSet(); }, TOpenFailure::Raise);
}

TARN_EXPORT void* SetTraderivalGroup(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(
        errorText, errorSize, [] { return new bank::TfrmTradeRivalGroupMgntFrame(); }, TOpenFailure::Raise);
}

TARN_EXPORT void* SetRivalgroupTemplate(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(
        errorText, errorSize, [] { return new bank::TfrmRivalGroupWindow(); }, TOpenFailure::Raise);
}
