#include "client/startup.h"

#include "client/configmanager.h"
#include "client/frmlogin.h"
#include "client/shelllog.h"
#include "client/updatecheck.h"

#include <cstdio>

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
