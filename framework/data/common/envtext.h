#pragma once
// The process environment as the stations' environment behaves: names are compared without
// regard to case ("Tuxedo_Pass" set by the shell is the "TUXEDO_PASS" the framework reads).

#include <QByteArray>
#include <QString>

// The value of name: an exact match first, else the first variable whose name differs only
// in case; empty when there is none.
QString GetEnvText(const char* name);
// The same value as the bytes the environment holds (texts bound for the wire stay as given).
QByteArray GetEnvBytes(const char* name);
bool HasEnvText(const char* name);
// Sets name to value, removing every other spelling of the name first.
void SetEnvText(const char* name, const QString& value);
