#include "framework/ui/forms/faceinterface.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/skinresmanager.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

const char kFaceFile[] = "face.dll";

// The skin library registers its resources with Qt when it is loaded, below ":/face/", one
// folder per resource type ("ICON", "PNG"); names compare without case. Only that tree is
// the library's: a plug-in's resources elsewhere never stand in for it.
QString FindFaceResource(const QString& name, const QString& type)
{
    const QDir root(QStringLiteral(":/face"));
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder.compare(type, Qt::CaseInsensitive) != 0)
            continue;
        const QDir dir(root.filePath(folder));
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
            if (info.fileName().compare(name, Qt::CaseInsensitive) == 0 ||
                info.completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
                return info.filePath();
        }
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
        // Every form asks for its icon when it is made: the library's resources do not change
        // while it is loaded, so each is read and scaled once (on the user-interface thread,
        // as pixmaps are).
        static QHash<QString, QIcon> loaded;
        const QString key = resource.toLower();
        if (const auto at = loaded.constFind(key); at != loaded.constEnd())
            return *at;
        const QString path = FindFaceResource(resource, QStringLiteral("ICON"));
        if (path.isEmpty())
            return QIcon();
        const QPixmap pixmap = QIcon(path).pixmap(16, 16);
        if (pixmap.isNull())
            return QIcon();
        return *loaded.insert(key, QIcon(pixmap));
    } catch (const KwError& e) {
        throw KwError(QStringLiteral("加载图标[") + resource + QStringLiteral("]失败，请检查") +
                      QString::fromLatin1(kFaceFile) + QStringLiteral("文件是否正确!") + e.message());
    }
}

void LoadFacePng(QImage& picture, const QString& name)
{
    LoadLibraryFromAppDir(QString::fromLatin1(kFaceFile));
    try {
        const QString path = FindFaceResource(name, QStringLiteral("PNG"));
        if (path.isEmpty())
            throw KwError(QStringLiteral("资源") + name + QStringLiteral("不在皮肤库中"));
        QImageReader reader(path);
        QImage loaded = reader.read();
        if (loaded.isNull())
            throw KwError(reader.errorString());
        picture = loaded;
    } catch (const KwError& e) {
        throw KwError(QStringLiteral("加载资源文件") + name + QStringLiteral("失败,请检查face.dll文件是否正确!") +
                      e.message());
    }
}
