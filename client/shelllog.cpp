#include "client/shelllog.h"

#include "client/configmanager.h"
#include "client/frmlogin.h"
#include "framework/data/common/debuginterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/shellinterface.h"

#include <QFrame>

namespace {

using shell::TIN_REFRESH;

}  // namespace

void WriteNamedLog(const QString& LogName, int, const QString& Text)
{
    DebugInfo(LogName, Text, 3);
}

void WriteShellLog(int Level, const QString& Text)
{
    const TConfigManager* cfg = ConfigManager();
    const QString date = cfg ? cfg->Date() : QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd"));
    WriteNamedLog((cfg ? cfg->SubSystemNo : QString()) + QLatin1Char('[') + date + QStringLiteral("].log"), Level, Text);
}

QString TEventLog::EventText(const QString& Text) const
{
    return last_.isValid() ? Text + QStringLiteral(" [") + QString::number(last_.elapsed()) + QLatin1Char(']') : Text;
}

void TEventLog::LogEvent(const QString& Text)
{
    const QString line = EventText(Text);
    last_.start();
    const TConfigManager* cfg = ConfigManager();
    if (cfg && cfg->Debug)
        WriteNamedLog(QStringLiteral("Event.log"), 3, line);
}

void TEventLog::Restart()
{
    last_.start();
    const TConfigManager* cfg = ConfigManager();
    if (cfg && cfg->Debug)
        WriteNamedLog(QStringLiteral("Event.log"), 3, QStringLiteral("事件重新开始计时"));
}

TEventLog& EventLog()
{
    static TEventLog log;
    return log;
}

bool RefreshSession(QString& Message)
{
    const TConfigManager* cfg = ConfigManager();
    TIN_REFRESH req;
    if (cfg) {
        req.vc_session_id = cfg->SessionID;
        req.vc_menu_no = cfg->ActiveMenuNo;
        req.l_login_id = cfg->LoginID.toInt();
    }
    TBiz2Unpacker reply;
    try {
        return CallRecord(QStringLiteral("svc_rc_refresh"), req, 3600000, reply, Message) == 0;
    } catch (const std::exception& e) {
        Message = QString::fromUtf8(e.what());
        return false;
    }
}

void ToggleClientAreaEdge(QFrame* Window, bool Show)
{
    if (!Window)
        return;
    const bool shown = Window->frameShape() != QFrame::NoFrame && Window->frameShadow() == QFrame::Sunken;
    if (shown == Show)
        return;
    if (Show) {
        Window->setFrameShape(QFrame::StyledPanel);
        Window->setFrameShadow(QFrame::Sunken);
    } else {
        Window->setFrameShape(QFrame::NoFrame);
    }
    Window->update();
}
