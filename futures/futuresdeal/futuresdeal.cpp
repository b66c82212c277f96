// The futures desk plug-in's exports: the desk's and the futures queries' openers, and the
// entrust store's birth, death and nudge.

#include "framework/data/common/exportdef.h"
#include "futures/desk/frmfuturesdealmain.h"
#include "futures/queries/futureentrealquery.h"
#include "futures/queries/futurequeryviews.h"
#include "futures/queries/closeoutmanage.h"
#include "futures/queries/depositanalysis.h"
#include "futures/queries/futureexception.h"
#include "futures/queries/futurerealdeal.h"
#include "futures/queries/futureunitentrust.h"
#include "futures/holdings/holdingsubscribe.h"
#include "futures/lite/desk/futuresdeallitedesk.h"
#include "futures/preentrust/frmfuturepreentrustview.h"
#include "futures/quick/frmminientrust.h"
#include "futures/quick/frmfuturequickentrust.h"
#include "futures/quick/frmmultifutureentrustmain.h"
#include "futures/services/minientrustinfo.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/realdeal/realdealstoremanager.h"

#include <memory>

// The menu opener of the full futures desk. A failure while the desk is made frees it and
// comes back as the error text, never across the export.
TARN_EXPORT void* DoFuturesDeal(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&]() -> void* {
        auto desk = std::make_unique<futures::TfrmFuturesDealMain>();
        desk->BuildHostedForms();
        return desk.release();
    });
}

// The menu openers of the futures queries, each window without owner.
TARN_EXPORT void* QueryEntrust(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return new futures::TfrmFutureUnitEntrust; });
}

TARN_EXPORT void* QueryRealDeal(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return new futures::TfrmFutureRealDeal; });
}

TARN_EXPORT void* FutureEntRealQuery(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return new futures::TfrmUFtrEntRealQueryMain; });
}

TARN_EXPORT void* QueryFutureException(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return new futures::TfrmFutureException; });
}

TARN_EXPORT void* DepositAnalysis(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return new futures::Tfrmdepositanalysis; });
}

TARN_EXPORT void* SetLoanAssetManage(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return new futures::TFrmFundAssetManage; });
}

// The menu opener of the compact futures desk, in the layout the operator's settings choose.
// Whatever fails comes back as the error text; no window is made then.
TARN_EXPORT void* DoFuturesDealLite(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(
        errorText, errorSize, [] { return futures::OpenFuturesDealLite(); }, TOpenFailure::Text, u"期货交易打开失败");
}

TARN_EXPORT void InitEntrustStore()
{
    orders::RunStoreStep(orders::InitEntrustStoreInstance);
}

TARN_EXPORT void FreeEntrustStore()
{
    orders::RunStoreStep(orders::FreeEntrustStoreInstance);
}

TARN_EXPORT void FullRefreshEntrustStoreData()
{
    WriteDebugLog(QStringLiteral("FullRefreshEntrustStoreData调用"));
}

// The library's own real-deal store, as querydesk holds its own.
TARN_EXPORT void InitRealDealStore()
{
    orders::RunStoreStep(orders::InitRealDealStoreInstance);
}

TARN_EXPORT void FreeRealDealStore()
{
    orders::RunStoreStep(orders::FreeRealDealStoreInstance);
}

TARN_EXPORT void FullRefreshRealDealStoreData()
{
    WriteDebugLog(QStringLiteral("FullRefreshRealDealStoreData调用"));
}

// The holdings subscription of the compact panes; also made when the library is loaded.
TARN_EXPORT void InitHoldingSubscribe()
{
    try {
        futures::InitHoldingSubscribeManager();
    } catch (const std::exception& e) {
        WriteLog(0, QString::fromUtf8(e.what()));
    }
}

TARN_EXPORT void FreeHoldingSubscribe()
{
    futures::FreeHoldingSubscribeManager();
}

// The entrust views and the pre-entrust views for hosts outside the system: made over the
// host's launch flags, not shown, owned by the host's owner. ELF has no ordinals and exports a
// name once: the plain names belong to the entrust views (make the Lite root; free any root
// one of these exports made, pre-entrust roots too), and each pair is also exported with its
// ordinal in the name, freeing only its own class.
namespace {

QString Flags(const char16_t* LaunchFlags)
{
    return LaunchFlags ? QString::fromUtf16(LaunchFlags) : QString();
}

QWidget* MakePreEntrustRoot(const char16_t* LaunchFlags, QWidget* Owner, bool Lite)
{
    try {
        return futures::ExportPreEntrustViewRoot(Flags(LaunchFlags), Owner, Lite);
    } catch (const std::exception& e) {
        WriteLog(0, QString::fromUtf8(e.what()));
        return nullptr;
    }
}

QWidget* MakeEntrustRoot(const char16_t* LaunchFlags, QWidget* Owner, bool Lite)
{
    try {
        return futures::ExportFutEntrustRoot(Flags(LaunchFlags), Owner, Lite);
    } catch (const std::exception& e) {
        WriteLog(0, QString::fromUtf8(e.what()));
        return nullptr;
    }
}

// Frees Form when it is a pre-entrust root of the asked kind (0 either, 1 full, 2 Lite).
bool FreePreEntrustRoot(QObject* Form, int Kind)
{
    auto* root = qobject_cast<futures::TfrmFuturePreEntrustViewRoot*>(Form);
    if (!root || (Kind == 1 && root->IsLite()) || (Kind == 2 && !root->IsLite()))
        return false;
    delete root;
    return true;
}

}  // namespace

TARN_EXPORT void* ExportFutEntrustFormByLaunchFlag(const char16_t* LaunchFlags, QWidget* Owner)
{
    return MakeEntrustRoot(LaunchFlags, Owner, true);
}

TARN_EXPORT void FreeExportFutEntrustForm(QObject* Form)
{
    if (!futures::FreeExportFutEntrustRoot(Form, 0))
        FreePreEntrustRoot(Form, 0);
}

TARN_EXPORT void* ExportFutEntrustFormByLaunchFlag_29(const char16_t* LaunchFlags, QWidget* Owner)
{
    return MakeEntrustRoot(LaunchFlags, Owner, false);
}

TARN_EXPORT void FreeExportFutEntrustForm_28(QObject* Form)
{
    futures::FreeExportFutEntrustRoot(Form, 1);
}

TARN_EXPORT void* ExportFutEntrustFormByLaunchFlag_44(const char16_t* LaunchFlags, QWidget* Owner)
{
    return MakeEntrustRoot(LaunchFlags, Owner, true);
}

TARN_EXPORT void FreeExportFutEntrustForm_43(QObject* Form)
{
    futures::FreeExportFutEntrustRoot(Form, 2);
}

TARN_EXPORT void* ExportFutEntrustFormByLaunchFlag_27(const char16_t* LaunchFlags, QWidget* Owner)
{
    return MakePreEntrustRoot(LaunchFlags, Owner, false);
}

TARN_EXPORT void FreeExportFutEntrustForm_26(QObject* Form)
{
    FreePreEntrustRoot(Form, 1);
}

TARN_EXPORT void* ExportFutEntrustFormByLaunchFlag_40(const char16_t* LaunchFlags, QWidget* Owner)
{
    return MakePreEntrustRoot(LaunchFlags, Owner, true);
}

TARN_EXPORT void FreeExportFutEntrustForm_39(QObject* Form)
{
    FreePreEntrustRoot(Form, 2);
}

namespace {

// The module's load makes the holdings subscription; its end frees it and the stores as
// their exports do.
struct TModuleEnd {
    TModuleEnd() { InitHoldingSubscribe(); }
    ~TModuleEnd()
    {
        futures::FreeHoldingSubscribeManager();
        orders::FreeRealDealStoreInstance();
        orders::FreeEntrustStoreInstance();
    }
} moduleEnd;

}  // namespace

// The menu opener of the futures quick-trade desk, without owner.
TARN_EXPORT void* DoFutureQuickEntrust(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return new futures::TfrmFutureQuickEntrust; });
}

// The menu opener of multi-account futures trading, without owner.
TARN_EXPORT void* DoMultiFutureEntrustMain(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return new futures::TfrmMultiFutureEntrustMain; });
}

// The mini order ticket, for the program that hosts this library: the compact desk's ticket
// values first, then the window without owner. Showing and freeing it are the caller's.
TARN_EXPORT void* DoTarnLiteFutureMiNiTrade()
{
    try {
        futures::PullMiniEntrustInfoFromForm();
        return static_cast<QWidget*>(new futures::TfrmMiniEntrust);
    } catch (const std::exception& e) {
        WriteLog(0, QStringLiteral("DoTarnLiteFutureMiNiTrade: ") + QString::fromUtf8(e.what()));
        return nullptr;
    }
}
