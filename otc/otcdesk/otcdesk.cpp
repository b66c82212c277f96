// The off-exchange desk plug-in's openers: "开放式基金指令", "开放式基金交易", "债券分销指令" and
// "债券一级市场确认业务", and the distribution dialog the confirmation frame opens by name.

#include "framework/data/common/exportdef.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/posttrade/directcashtransfer.h"
#include "otc/openfund/openfundform.h"
#include "otc/primary/primarymarketconfirmmgnt.h"
#include "otc/primary/primarymarketmanager.h"
#include "otc/primary/uprimarketconfirm.h"

namespace {
// This desk's cash transfers go to the fund-transfer library.
const bool kCashTransferBuilder = (orders::InstallDirectCashTransfer(), true);
}  // namespace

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

// "债券分销指令" (menu 1530).
TARN_EXPORT void* PrimaryMarketInstruction(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    ToExportText(QString(), errorText, errorSize);
    return new otc::TfmPrimaryMarketManager();
}

// "债券一级市场确认业务" (menu 1634).
TARN_EXPORT void* PrimaryConfirmMgnt(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    ToExportText(QString(), errorText, errorSize);
    return new otc::TfmPrimaryMarketConfirmMgnt();
}

// The distribution dialog for a deal ("3", "4") or a deal review ("12"), as CallPriMarketConfirm
// binds it; true when it closed with OK or Yes. Nothing is thrown across the boundary.
TARN_EXPORT bool PriMarketConfirm(const char16_t* mode, const char16_t* key, const char16_t* endDate)
{
    const auto text = [](const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); };
    try {
        return otc::ShowPriMarketConfirm(text(mode), text(key), text(endDate));
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
        return false;
    }
}
