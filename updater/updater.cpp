/*
 * Turns START_CMD into a mode, creates the window for it and starts the run. An unknown command
 * returns before anything is created.
 */
#include "updater/updater.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"

#include <cstdio>
#include <memory>

namespace updater {

int RunUpdater(const QStringList& Args, std::shared_ptr<TUpdaterClock> Clock)
{
    const QString command = GetCommandLineValue(Args, QStringLiteral("START_CMD"));
    int mode = 0;
    if (command == u"TIPUPDATE")
        mode = TCustomUpdater::umTipUpdate;
    else if (command == u"FORCEUPDATE")
        mode = TCustomUpdater::umForceUpdate;
    else if (command == u"INSTALL")
        mode = TCustomUpdater::umInstall;
    else
        return 0;
    std::unique_ptr<TUpdater> form;
    try {
        // Only the construction is guarded: a KwError leaving RunUpdate would pass on to the
        // caller.
        form = std::make_unique<TUpdater>(mode, Args, std::move(Clock));
    } catch (const KwError& e) {
        WriteDebugLog(e.message());
        std::fprintf(stderr, "updater: %s\n", e.what());
        return -1;
    }
    if (mode != TCustomUpdater::umForceUpdate)
        form->SysCommand(SC_MINIMIZE);
    // The event loop is entered only when RunUpdate returns false; the mode is returned either
    // way.
    if (!form->RunUpdate())
        form->exec();
    return mode;
}

}  // namespace updater
