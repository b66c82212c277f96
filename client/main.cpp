// tarnclient: the main routine.
#include "client/configmanager.h"
#include "client/dbconn.h"
#include "client/kwencrypt.h"
#include "client/startup.h"
#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/data/common/debuginterface.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    QString missing;
    if (!EncryptLibraryAvailable(&missing)) {
        std::fprintf(stderr, "%s\n", missing.toUtf8().constData());
        ShowErrorBox(missing);
        std::_Exit(1);
    }
    int result = 0;
    {
        auto conn = std::make_unique<TDBConn>();
        auto config = std::make_unique<TConfigManager>(QCoreApplication::arguments());
        try {
            result = ShowLoginOrInstall();
        } catch (const KwError& e) {
            ShowErrorBox(e.message());
        }
        if (result == 1)
            ReportLogin();
    }
    // Ends at once: nothing loaded later is unloaded and no finalisation runs.
    FlushDebugInfo();
    std::fflush(nullptr);
    std::_Exit(0);
}
