// The process's flow-information store, for the configuration's operator and server time.
#include "client/configmanager.h"
#include "client/flowinfomgnt.h"

#include <QDateTime>

#include <memory>

namespace {

// The function-local static is built at the first call, so no other static object can meet it
// unbuilt.
std::unique_ptr<TFlowInfoMgnt>& Store()
{
    static std::unique_ptr<TFlowInfoMgnt> store;
    return store;
}

}  // namespace

void TFlowInfoMgnt::Initialize(QObject* window)
{
    // Without a configuration the operator number is empty and the local clock stands in for the
    // server time.
    const TConfigManager* cfg = ConfigManager();
    Open(window, cfg ? cfg->UserID : QString(), cfg ? cfg->DateTime() : QDateTime::currentDateTime());
}

TFlowInfoMgnt* FlowInfoMgnt()
{
    return Store().get();
}

void InitFlowInfoStore(QObject* window)
{
    if (Store())
        return;
    // Stored before Initialize runs: if that raises, FlowInfoMgnt() still returns an object, and
    // later calls return at the test above.
    Store() = std::make_unique<TFlowInfoMgnt>();
    Store()->Initialize(window);
}

void FreeFlowInfoStore()
{
    Store().reset();
}
