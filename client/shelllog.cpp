#include "client/shelllog.h"

#include "client/configmanager.h"
#include "framework/data/common/debuginterface.h"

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
