/*
 * Reads texts and pictures from the resources that face.dll registers when it loads, so the text
 * and JPEG loaders make sure of the library before they build a path. A library that fails to load
 * gives the default text or a null picture, while the PNG loader lets its error through to the
 * caller.
 */
#include "client/faceinterface.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/faceinterface.h"
#include "framework/ui/forms/skinresmanager.h"

#include <QFile>

namespace {

bool FaceLoaded()
{
    try {
        LoadModuleFromExeDir(QStringLiteral("face.dll"));
        return true;
    } catch (const KwError&) {
        return false;
    }
}

// Resource paths are case-sensitive, hence the upper case: JPG and "logo" give ":/face/JPG/LOGO".
QString ResourcePath(const char* type, const QString& name)
{
    return QStringLiteral(":/face/") + QLatin1String(type) + QLatin1Char('/') + name.toUpper();
}

}  // namespace

void LoadFaceString(int Id, const QString& Default, QString& Text)
{
    if (!FaceLoaded()) {
        Text = Default;
        return;
    }
    QFile f(ResourcePath("STRING", QString::number(Id)));
    Text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed().left(1024) : QString();
}

QIcon LoadShellFaceIcon(const QString& Prefix, const QString& Name)
{
    try {
        return LoadFaceIcon(Prefix, Name);
    } catch (const KwError&) {
        return QIcon();
    }
}

void LoadFacePngObject(QImage& Picture, const QString& Name)
{
    LoadFacePng(Picture, Name);
}

QImage LoadFaceJpg(const QString& Name)
{
    if (!FaceLoaded())
        return QImage();
    return QImage(ResourcePath("JPG", Name));
}
