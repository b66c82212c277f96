// The liquidation plug-in's exports: the menu openers of the flow window, of the check
// against the broker, of the trading-day and system initialisations and of the corporate
// actions, and the status view
// docked into a caller's panel.

#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwerror.h"
#include "liquidate/frmcaptialcheck.h"
#include "liquidate/frmcoacmg.h"
#include "liquidate/frmflowcontrol.h"
#include "liquidate/frmliquidateprocess.h"
#include "liquidate/frmliquidatestatus.h"
#include "liquidate/liquidatestatusview.h"

#include <QWidget>

#include <memory>

TARN_EXPORT void* LiquidateProcess(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize,
                            [] { return static_cast<QWidget*>(new liquidate::TFrmLiquidateProcess()); });
}

TARN_EXPORT void* CapitalCheck(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return static_cast<QWidget*>(new liquidate::TfrmCaptialCheck()); });
}

TARN_EXPORT void* FlowControl(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return static_cast<QWidget*>(new liquidate::TFrmFlowControl()); });
}

TARN_EXPORT void* ShowSystemInit(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return static_cast<QWidget*>(new liquidate::TfrmSystemInit()); });
}

TARN_EXPORT void* CoacManage(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return static_cast<QWidget*>(liquidate::NewCoacManageWindow()); });
}

TARN_EXPORT void* LiquidateStatus(void* parent)
{
    try {
        return liquidate::LiquidateStatusIn(static_cast<QWidget*>(parent));
    } catch (const std::exception&) {
        return nullptr;
    }
}
