#pragma once
// Resources carried inside libface.so: the login, splash and month pictures (JPG), the
// login and trend-window buttons (PNG), the application icons (ICON, multi-size .ico) and
// the string table (STRING, UTF-8 text by number). Loading the library registers them in
// Qt's resource tree; names are looked up without case, so they are stored upper-case.

#include <QString>
#include <QStringView>

inline QString FaceResourcePath(QStringView type, QStringView name)
{
    return QStringLiteral(":/face/") + type.toString().toUpper() + QLatin1Char('/') + name.toString().toUpper();
}
