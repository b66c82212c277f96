// The risk-set entry points of a business library. Its install step makes ShowRiskSet the order
// services' rule viewer (risk::InstallShowRiskSet).
#include "framework/data/common/exportdef.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/rules/frmrisksetnew.h"
#include "risk/rules/frmselectstock.h"
#include "risk/rules/riskset.h"

TARN_EXPORT void* RiskSet(const char16_t*, const char16_t* parameter, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize,
                            [&] { return new risk::TfrmRiskSetNew(nullptr, FromExportText(parameter)); });
}

TARN_EXPORT void* kwRiskSet(QWidget* owner, const char* mode)
{
    try {
        return new risk::TfrmRiskSetNew(owner, QString::fromLocal8Bit(mode ? mode : ""));
    } catch (const std::exception&) {
        return nullptr;
    }
}

TARN_EXPORT bool ShowSelectRiskSet(int serialNo, const char* date)
{
    try {
        return risk::ShowSelectRiskSet(serialNo, QString::fromLatin1(date ? date : "0"));
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
        return false;
    }
}

TARN_EXPORT bool ShowRiskSet(int serialNo)
{
    return ShowSelectRiskSet(serialNo, "0");
}

// The security chooser: Codes ("code|name|inter code" items) in, the chosen list out after OK;
// Codes untouched and false otherwise. Reserved is not read.
TARN_EXPORT bool D_DoSelectStock(int, int mode, QStringList* codes)
{
    if (!codes)
        return false;
    try {
        return risk::DoSelectStock(mode, *codes);
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
        return false;
    }
}
