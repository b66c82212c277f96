#pragma once
// The program folder: where the running executable lives, or TARN_HOME for tests and
// installs. Windows-style relative paths ("config\x.xml", ".\trade.ini")
// map to the same relative path below it.

#include <QString>

QString ExecutableFilePath();
QString ProgramDir();
// "config\x.xml" -> "<program dir>/config/x.xml"; an absolute path stays as it is.
QString ProgramFile(const QString& windowsRelativePath);
// Backslashes to slashes, a leading ".\" or "\" dropped.
QString NormalizeWindowsPath(const QString& path);
