/*
 * Opens the risk windows by name for the host program. Each window export calls one of two
 * helpers: OpenByMenu makes a top-level window and passes a failure on as KwError, while OpenOwned
 * places the window under the caller's widget and answers a failure with null. Both go through
 * OpenRiskWindow, which finds the factory in a fixed table and turns exceptions into an error
 * text. The two class dialogs bypass the table and catch everything themselves.
 */
#include "risk/riskdesk/riskdesk.h"

#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"
#include "risk/dimensions/frmdimdefine.h"
#include "risk/rules/riskset.h"
#include "risk/dimensions/frmdimnew.h"
#include "risk/dimensions/frmdimtype.h"
#include "risk/stockpool/frmresearch.h"
#include "risk/stockpool/frmstockpool.h"
#include "risk/watch/frmriskwarnqry.h"
#include "risk/watch/frmstaticrisk.h"

#include <functional>
#include <map>

namespace risk {

namespace {

using TWindowFactory = std::function<QWidget*(QWidget* Owner, const QString& Parameter)>;

// The opener table: export name -> window. Windows of later risk areas add their rows here.
const std::map<QString, TWindowFactory>& Openers()
{
    // Built on the first call and kept for the life of the library. A key has to match, letter for
    // letter, the name its exported function passes; a mismatch shows up only at run time, as the
    // unknown-window error.
    static const std::map<QString, TWindowFactory> openers = {
        {QStringLiteral("StaticRisk"),
         [](QWidget* owner, const QString&) {
             // This factory has a body because the new window is also registered as the current
             // static risk window before it is handed out.
             auto* w = new TfrmStaticRisk(owner);
             SetCurrentStaticRiskWindow(w);
             return static_cast<QWidget*>(w);
         }},
        {QStringLiteral("RiskWarnQry"),
         [](QWidget* owner, const QString&) -> QWidget* { return new TfrmRiskWarnQry(owner); }},
        {QStringLiteral("StockPool"), [](QWidget* owner, const QString&) -> QWidget* { return new TfrmStockPool(owner); }},
        {QStringLiteral("CR_TFrmDim_UD"),
         [](QWidget* owner, const QString&) -> QWidget* { return new TfrmDimDefine(owner); }},
        {QStringLiteral("FrmDim"), [](QWidget* owner, const QString&) -> QWidget* { return new TfrmDimNew(owner); }},
        {QStringLiteral("ResearchReport"),
         [](QWidget* owner, const QString&) -> QWidget* { return new TfrmResearch(owner); }},
    };
    return openers;
}

}  // namespace

QWidget* OpenRiskWindow(const QString& Opener, QWidget* Owner, const QString& Parameter, QString& ErrorText)
{
    // Cleared first, so that a string used for an earlier call does not carry its old reason into
    // a success.
    ErrorText.clear();
    const auto it = Openers().find(Opener);
    if (it == Openers().end()) {
        ErrorText = QStringLiteral("风控模块没有窗口") + Opener;
        return nullptr;
    }
    // A window's constructor may throw; the message becomes ErrorText and the result null.
    // Exceptions that are neither KwError nor derived from std::exception pass through to the
    // caller.
    try {
        return it->second(Owner, Parameter);
    } catch (const KwError& e) {
        ErrorText = e.message();
    } catch (const std::exception& e) {
        ErrorText = QString::fromUtf8(e.what());
    }
    return nullptr;
}

}  // namespace risk

namespace {

// OpenRiskWindow reports by return value, whereas OpenExportWindow is given the caller's text
// buffer and its size. The null is therefore turned into a KwError inside the callback, so the
// reason travels to where the buffer is known.
void* OpenByMenu(const char* opener, const char16_t* parameter, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&]() -> void* {
        QString error;
        QWidget* w = risk::OpenRiskWindow(QString::fromLatin1(opener), nullptr, FromExportText(parameter), error);
        if (!w)
            throw KwError(error);
        return w;
    });
}

// The caller learns of a failure only by the null result; the reason is dropped, as these exports
// have no text buffer. The owner must be the address of a QWidget, because a cast from void*
// checks nothing; null gives a top-level window.
void* OpenOwned(const char* opener, void* owner, const char16_t* parameter)
{
    QString error;
    return risk::OpenRiskWindow(QString::fromLatin1(opener), static_cast<QWidget*>(owner), FromExportText(parameter), error);
}

}  // namespace

// The plug-in's one install step: the order services' rule viewer is the risk-set window.
TARN_EXPORT void InstallPlugin()
{
    risk::InstallShowRiskSet();
}

// The first argument belongs to the menu signature and is not read.
TARN_EXPORT void* StaticRisk(const char16_t*, const char16_t* parameter, char16_t* errorText, int errorSize)
{
    return OpenByMenu("StaticRisk", parameter, errorText, errorSize);
}

TARN_EXPORT void* RiskWarnQry(const char16_t*, const char16_t* parameter, char16_t* errorText, int errorSize)
{
    return OpenByMenu("RiskWarnQry", parameter, errorText, errorSize);
}

// For embedding: the window owned by the caller's widget.
TARN_EXPORT void* kwStaticRiskWatch(void* owner, const char16_t* parameter)
{
    return OpenOwned("StaticRisk", owner, parameter);
}

TARN_EXPORT void* kwRiskWatch(void* owner, const char16_t* parameter)
{
    return OpenOwned("RiskWarnQry", owner, parameter);
}

TARN_EXPORT void* StockPool(const char16_t*, const char16_t* parameter, char16_t* errorText, int errorSize)
{
    return OpenByMenu("StockPool", parameter, errorText, errorSize);
}

// The same window as the StockPool export, but owned by the caller's widget and without an error
// text.
TARN_EXPORT void* CR_TFrmStockPool(void* owner, const char16_t* parameter)
{
    return OpenOwned("StockPool", owner, parameter);
}

TARN_EXPORT void* CR_TFrmDim_UD(const char16_t*, const char16_t* parameter, char16_t* errorText, int errorSize)
{
    return OpenByMenu("CR_TFrmDim_UD", parameter, errorText, errorSize);
}

TARN_EXPORT void* FrmDim(const char16_t*, const char16_t* parameter, char16_t* errorText, int errorSize)
{
    return OpenByMenu("FrmDim", parameter, errorText, errorSize);
}

TARN_EXPORT void* ResearchReport(const char16_t*, const char16_t* parameter, char16_t* errorText, int errorSize)
{
    return OpenByMenu("ResearchReport", parameter, errorText, errorSize);
}

// The class list, modal: 1 maintains, anything else views.
TARN_EXPORT void DoDimType(int dimType)
{
    try {
        // The namespace is needed: without it the call would find this exported function of the
        // same name and recurse without end.
        risk::DoDimType(dimType);
    } catch (...) {
        // Nothing leaves the library; the dialogs show their own failures.
    }
}

// Kind 1 adds a class, 0 modifies the one the query (a TKwDataSet) stands on; true when stored.
TARN_EXPORT bool DoDimTypeInput(unsigned char kind, void* query)
{
    try {
        return risk::DoDimTypeInput(kind, static_cast<TKwDataSet*>(query));
    } catch (...) {
        // An exception looks the same to the caller as a dialog that stored nothing.
        return false;
    }
}
