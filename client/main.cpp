// tarnclient: the main routine.
#include "client/configmanager.h"
#include "client/dbconn.h"
#include "client/frmchangepassword.h"
#include "client/frmmain.h"
#include "client/kwencrypt.h"
#include "client/serviceapi.h"
#include "client/startup.h"
#include "client/tarnapplication.h"
#include "framework/data/common/debuginterface.h"
#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/frmappmsgbox.h"


#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char* argv[])
{
    TTarnApplication app(argc, argv);
    InstallErrorLogHooks();
    LinkServiceApi();
    SetPasswordChanger(ShowChangePasswordDialog);

    QString missing;
    if (!EncryptLibraryAvailable(&missing)) {
        std::fprintf(stderr, "%s\n", missing.toUtf8().constData());
        ShowErrorBox(missing);
        std::_Exit(1);
    }
    // Both live for the whole run: every way out ends the process at once.
    auto* conn = new TDBConn();
    auto* config = new TConfigManager(QCoreApplication::arguments());
    (void)conn;
    (void)config;
    int result = 0;
    try {
        result = ShowLoginOrInstall();
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
    if (result == 1) {
        auto* mainForm = new TfrmMain();
        try {
            if (mainForm->Create()) {
                mainForm->showMaximized();
                app.exec();
            }
        } catch (...) {
            HandleUnhandledException(std::current_exception(), StopHandling());
        }
    }
    FlushDebugInfo();
    std::fflush(nullptr);
    std::_Exit(0);
}
