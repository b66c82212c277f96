/*
 * Reads and sets environment variables without regard to the case of their names, by walking
 * environ where getenv finds no exact match.
 */
#include "framework/data/common/envtext.h"

#include <QByteArray>
#include <QList>

#include <cstdlib>
#include <strings.h>

extern char** environ;

namespace {

const char* FindValue(const char* name)
{
    if (const char* v = std::getenv(name))
        return v;
    const size_t n = std::strlen(name);
    // The '=' right after the n matched characters rules out longer names: "PATH" does not match
    // "PATHEXT=...".
    for (char** e = environ; e && *e; ++e)
        if (strncasecmp(*e, name, n) == 0 && (*e)[n] == '=')
            return *e + n + 1;
    return nullptr;
}

}  // namespace

QString GetEnvText(const char* name)
{
    const char* v = FindValue(name);
    return v ? QString::fromLocal8Bit(v) : QString();
}

QByteArray GetEnvBytes(const char* name)
{
    const char* v = FindValue(name);
    return v ? QByteArray(v) : QByteArray();
}

bool HasEnvText(const char* name)
{
    return FindValue(name) != nullptr;
}

void SetEnvText(const char* name, const QString& value)
{
    const size_t n = std::strlen(name);
    QList<QByteArray> spellings;
    // Spellings are copied first and removed afterwards, because unsetenv changes the very array
    // this loop walks.
    for (char** e = environ; e && *e; ++e)
        if (strncasecmp(*e, name, n) == 0 && (*e)[n] == '=')
            spellings.append(QByteArray(*e, static_cast<qsizetype>(n)));
    for (const QByteArray& s : spellings)
        ::unsetenv(s.constData());
    ::setenv(name, value.toLocal8Bit().constData(), 1);
}
