#pragma once
// The shell's logs, handed to the debug-information library: the daily shell log named
// SubSystemNo + "[" + server date + "].log", named logs, and the start-up event timer that
// writes "Event.log" in debug mode.

#include <QElapsedTimer>
#include <QString>

void WriteShellLog(int Level, const QString& Text);
// Always at level 3, whatever Level says.
void WriteNamedLog(const QString& LogName, int Level, const QString& Text);

class TEventLog {
public:
    // The text, with " [<ms since the last event>]" from the second event on.
    void LogEvent(const QString& Text);
    void Restart();
    // The text LogEvent would write now (without recording anything).
    QString EventText(const QString& Text) const;

private:
    QElapsedTimer last_;
};

TEventLog& EventLog();
