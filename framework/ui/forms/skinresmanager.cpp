/*
 * Loads the skin library from the program folder, asks it for pictures by key and paints them. The
 * key-based drawing calls fetch through GetSkinGraphic and then draw the borrowed picture, where a
 * missing or null picture means nothing is painted. One process-wide binding keeps the library
 * handle and the address of its export, without a lock of its own. A library that cannot be opened
 * and an error raised during a fetch reach the caller as KwError.
 */
#include "framework/ui/forms/skinresmanager.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cerrno>
#include <cstring>
#include <exception>

namespace {

const char kFaceFile[] = "face.dll";

using LoadSkinPngFn = QImage* (*)(const char*);

}  // namespace

void GetLastErrorText(QString& text)
{
    // Copied before any other call, since building the text could itself change errno.
    const int code = errno;
    text = QString::number(code) + QLatin1Char(':') + QString::fromLocal8Bit(std::strerror(code));
}

void* LoadModuleFromExeDir(const QString& fileName)
{
    const QString path = ProgramDir() + QLatin1Char('/') + SharedLibraryFileName(fileName);
    // Checked ahead of opening, so a missing file gets its own message instead of the loader's.
    // Both messages name the file as the caller passed it, not by its platform name.
    if (!QFileInfo::exists(path))
        throw KwError(QLatin1Char('[') + fileName + QStringLiteral("]文件不存在!"));
    QString reason;
    // dlopen hands back the module already loaded from that path.
    void* handle = OpenSharedLibraryPath(path, &reason);
    if (!handle) {
        QString system;
        GetLastErrorText(system);
        throw KwError(QLatin1Char('[') + fileName + QLatin1Char(']') + system + QLatin1Char(' ') + reason);
    }
    return handle;
}

namespace {

// Every frame paint and every skinned control asks for pictures: the library of a program
// folder is bound once and stays loaded, so a repeated call is one look-up in the skin.
struct FaceBinding {
    QString dir;
    void* face = nullptr;
    // Stays null after the search when the library lacks the export; looked tells that case from
    // one not searched yet.
    LoadSkinPngFn load = nullptr;
    bool looked = false;  // the export was looked for
};

// Binds again when nothing is loaded or the program folder has changed since. The result refers to
// the static object, so what GetSkinGraphic stores in it lasts.
FaceBinding& BoundFace()
{
    static FaceBinding bound;
    const QString dir = ProgramDir();
    if (!bound.face || bound.dir != dir) {
        void* face = LoadModuleFromExeDir(QString::fromLatin1(kFaceFile));
        // Reached only when loading succeeded: a throw above leaves the old binding as it was, and
        // the next call tries again. The export's address is dropped because it belongs to the
        // earlier library.
        bound = {dir, face, nullptr, false};
    }
    return bound;
}

}  // namespace

void* SkinLibrary()
{
    return BoundFace().face;
}

QImage* GetSkinGraphic(const char* key)
{
    // Outside the try, so a library that cannot be opened is reported with its own text and not as
    // a failed picture.
    FaceBinding& bound = BoundFace();
    const auto fail = [key](const QString& why) {
        return KwError(QStringLiteral("加载资源[") + QString::fromLatin1(key ? key : "") + QStringLiteral("]失败，请检查") +
                       QString::fromLatin1(kFaceFile) + QStringLiteral("文件是否正确!") + why);
    };
    try {
        // A search that finds nothing is remembered and not repeated; one that throws leaves
        // looked false and runs again next time.
        if (!bound.looked) {
            bound.load = FindExportAs<LoadSkinPngFn>(bound.face, "LoadSkinPng");
            bound.looked = true;
        }
        if (!bound.load)
            return nullptr;
        return bound.load(key ? key : "");
    } catch (const KwError& e) {
        throw fail(e.message());
    } catch (const std::exception& e) {
        throw fail(QString::fromUtf8(e.what()));
    }
}

void DrawSkinImage(const char* key, int x, int y, QPainter* canvas)
{
    const QImage* picture = GetSkinGraphic(key);
    if (picture && !picture->isNull() && canvas)
        canvas->drawImage(x, y, *picture);
}

void DrawSkinImageCentered(const char* key, QPainter* canvas, const QRect& rect)
{
    DrawGraphicCentered(GetSkinGraphic(key), canvas, rect);
}

void DrawSkinImageTiled(const char* key, QPainter* canvas, const QRect& rect)
{
    DrawGraphicTiled(GetSkinGraphic(key), canvas, rect);
}

void StretchDrawSkinImage(const char* key, QPainter* canvas, const QRect& rect)
{
    StretchDrawGraphic(GetSkinGraphic(key), canvas, rect);
}

void StretchDrawGraphic(const QImage* graphic, QPainter* canvas, const QRect& rect)
{
    if (!graphic || graphic->isNull() || !canvas || rect.width() <= 0 || rect.height() <= 0)
        return;
    canvas->drawImage(rect, *graphic);
}

// With 25 px of room for a picture 20 px wide, 5 / 2 = 2 px stay free on the left and 3 on the
// right. A picture larger than rect sticks out on both sides.
void DrawGraphicCentered(const QImage* graphic, QPainter* canvas, const QRect& rect)
{
    if (!graphic || graphic->isNull() || !canvas)
        return;
    // Truncating division as the painters expect: the odd pixel stays right and bottom.
    const int x = rect.left() + (rect.width() - graphic->width()) / 2;
    const int y = rect.top() + (rect.height() - graphic->height()) / 2;
    canvas->drawImage(x, y, *graphic);
}

void DrawGraphicTiled(const QImage* graphic, QPainter* canvas, const QRect& rect)
{
    if (!graphic || graphic->isNull() || !canvas)
        return;
    // One past the last pixel, unlike QRect::right(). Tiles are drawn whole: a 4 px picture over a
    // width of 10 starts at 0, 4 and 8, and the last reaches 12 unless the painter clips.
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    for (int x = rect.left(); x < right; x += graphic->width())
        for (int y = rect.top(); y < bottom; y += graphic->height())
            canvas->drawImage(x, y, *graphic);
}

// Repeats the picture at its own width, with its height stretched or squeezed to that of rect.
void DrawGraphicHorzTiled(const QImage* graphic, QPainter* canvas, const QRect& rect)
{
    if (!graphic || graphic->isNull() || !canvas || rect.height() <= 0)
        return;
    const int right = rect.left() + rect.width();
    for (int x = rect.left(); x < right; x += graphic->width())
        canvas->drawImage(QRect(x, rect.top(), graphic->width(), rect.height()), *graphic);
}

void AssignPngToImage(QLabel* image, const QImage* graphic)
{
    // A missing picture leaves the label's present one in place.
    if (!image || !graphic)
        return;
    image->setPixmap(QPixmap::fromImage(graphic->copy()));
}
