#pragma once
// The host's own log: time-stamped lines in "<program>.log" beside the program, filtered by
// [Custom] LogLevel of its settings file, read again at every call.

#include <QString>

namespace orders {

// "KwServerInfo.ini" in the program folder when the upper-cased program path holds
// "CLEARHOST", otherwise the program file with its extension replaced by ".ini".
QString LogSettingsFileFor(const QString& ProgramPath, const QString& Folder);
// The program file with its extension replaced by ".log", in Folder.
QString LogFileNameFor(const QString& ProgramPath, const QString& Folder);
// [Custom] LogLevel, 0 when missing.
int ReadLogLevel(const QString& SettingsFile);
// "YYYY-MM-DD HH:NN:SS", two blanks, the text, CR LF, appended (the file made when missing).
bool AppendLogLine(const QString& FileName, const QString& Text);

}  // namespace orders
