// The futures desk plug-in's exports: the entrust store's birth, death and nudge.

#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "orders/entruststore/entruststoremanager.h"

TARN_EXPORT void InitEntrustStore()
{
    try {
        orders::InitEntrustStoreInstance();
    } catch (const KwError& e) {
        WriteLog(0, e.message());
    }
}

TARN_EXPORT void FreeEntrustStore()
{
    try {
        orders::FreeEntrustStoreInstance();
    } catch (const KwError& e) {
        WriteLog(0, e.message());
    }
}

TARN_EXPORT void FullRefreshEntrustStoreData()
{
    WriteDebugLog(QStringLiteral("FullRefreshEntrustStoreData调用"));
}

namespace {

// The module's end frees the store as FreeEntrustStore does.
struct TModuleEnd {
    ~TModuleEnd() { orders::FreeEntrustStoreInstance(); }
} moduleEnd;

}  // namespace
