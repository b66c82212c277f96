#include "client/startup.h"

#include "client/configmanager.h"
#include "client/dbconn.h"
#include "client/frmchangepassword.h"
#include "client/frmlogin.h"
#include "client/frmmain.h"
#include "client/kwencrypt/kwencrypt.h"
#include "client/serviceapi.h"
#include "client/shelllog.h"
#include "client/tarnapplication.h"
#include "client/updatecheck.h"
#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/waitinputhold.h"

#include <QCoreApplication>

#include <cstdio>

int TarnClientMain()
{
    InstallErrorLogHooks();
    LinkServiceApi();
    SetPasswordChanger(ShowChangePasswordDialog);
    TWaitInputHold::Install();

    QString missing;
    if (!EncryptLibraryAvailable(&missing)) {
        std::fprintf(stderr, "%s\n", missing.toUtf8().constData());
        ShowErrorBox(missing);
        return 1;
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
                QCoreApplication::exec();
            }
        } catch (...) {
            HandleUnhandledException(std::current_exception(), StopHandling());
        }
    }
    return 0;
}

int ShowLoginOrInstall()
{
    if (IsUpdatePending()) {
        StartUpdater(TUpdateCommand::Install);
        return 2;
    }
    TfrmLogin login(nullptr, 0);
    return login.exec();
}

void ReportLogin()
{
    const TConfigManager* cfg = ConfigManager();
    if (!cfg)
        return;
    const QString line = QStringLiteral("登录成功: 操作员 %1 (%2) 公司 %3 登录号 %4 密码状态 %5 密码有效天数 %6")
                             .arg(cfg->UserID, cfg->UserName, cfg->CompanyNo, cfg->LoginID, cfg->PassWdState)
                             .arg(cfg->ExpireDay);
    WriteShellLog(3, line);
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}
