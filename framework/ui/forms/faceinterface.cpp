#include "framework/ui/forms/faceinterface.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/skinresmanager.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

const char kFaceFile[] = "face.dll";

// The library registers its resources with Qt when it is loaded, one folder per resource
// type ("ICON", "PNG"); names compare without case. Qt's own resources are not ours.
QString FindFaceResource(const QString& name, const QString& type)
{
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(QLatin1String(":/qt-project.org")))
            continue;
        const QFileInfo info(path);
        if (info.dir().dirName().compare(type, Qt::CaseInsensitive) != 0)
            continue;
        if (info.fileName().compare(name, Qt::CaseInsensitive) == 0 || info.completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
            return path;
    }
    return QString();
}

}  // namespace

void GetSystemErrorText(QString& text)
{
    GetLastErrorText(text);
}

void* LoadLibraryFromAppDir(const QString& fileName)
{
    return LoadModuleFromExeDir(fileName);
}

QIcon LoadFaceIcon(const QString& prefix, const QString& name)
{
    const QString resource = prefix + name;
    // A missing or broken library is reported as such, so a form names the file it lacks.
    LoadLibraryFromAppDir(QString::fromLatin1(kFaceFile));
    try {
        const QString path = FindFaceResource(resource, QStringLiteral("ICON"));
        if (path.isEmpty())
            return QIcon();
        const QPixmap pixmap = QIcon(path).pixmap(16, 16);
        return pixmap.isNull() ? QIcon() : QIcon(pixmap);
    } catch (const KwError& e) {
        throw KwError(QStringLiteral("加载图标[") + resource + QStringLiteral("]失败，请检查") + QString::fromLatin1(kFaceFile) +
                      QStringLiteral("文件是否正确!") + e.message());
    }
}

void LoadFacePng(QImage& picture, const QString& name)
{
    LoadLibraryFromAppDir(QString::fromLatin1(kFaceFile));
    try {
        const QString path = FindFaceResource(name, QStringLiteral("PNG"));
        if (path.isEmpty())
            throw KwError(QStringLiteral("Resource ") + name + QStringLiteral(" not found"));
        QImageReader reader(path);
        QImage loaded = reader.read();
        if (loaded.isNull())
            throw KwError(reader.errorString());
        picture = loaded;
    } catch (const KwError& e) {
        throw KwError(QStringLiteral("加载资源文件") + name + QStringLiteral("失败,请检查face.dll文件是否正确!") + e.message());
    }
}
