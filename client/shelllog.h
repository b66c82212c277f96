#pragma once
// The shell's logs, handed to the debug-information library: the daily shell log named
// SubSystemNo + "[" + server date + "].log", named logs, and the start-up event timer that
// writes "Event.log" in debug mode; the session refresh and the MDI client's sunken edge.

#include <QElapsedTimer>
#include <QString>

class QFrame;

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

// "svc_rc_refresh" with the session values: true when the back office still knows the
// session; otherwise Message gets the reply text ("(" + code + ")" + text).
bool RefreshSession(QString& Message);

// Sets or clears the window's sunken edge; nothing without a window or when it already matches.
void ToggleClientAreaEdge(QFrame* Window, bool Show);
