#pragma once
// The update program's start: the mode from the command line, the window, the run.

#include "updater/customupdater.h"

namespace updater {

// The window the program creates; all of its behaviour is TCustomUpdater's.
class TUpdater : public TCustomUpdater {
    Q_OBJECT
public:
    using TCustomUpdater::TCustomUpdater;
};

// Runs the mode START_CMD names ("TIPUPDATE" 2, "FORCEUPDATE" 3, "INSTALL" 4, exactly as
// written); any other value ends at once without a window. Returns the mode run, 0 for none,
// -1 when the window could not be made.
int RunUpdater(const QStringList& Args, std::shared_ptr<TUpdaterClock> Clock = {});

}  // namespace updater
