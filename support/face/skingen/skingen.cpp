// Draws the skin and the library's resource pictures, or lays what the built library serves
// out on one sheet for review.
//
//   skingen --out <support/face folder>     writes skin/, res/ and face.qrc
//   skingen --sheet <file.png>              loads libface.so beside itself and renders a sheet

#include "support/face/faceresource.h"
#include "support/face/skingen/art.h"
#include "support/face/skinkeys.h"

#include "framework/data/common/dynlib.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>

namespace {

// Builds the skin's files on disk, or paints one overview picture from what the face library
// returns. In generate mode the key and name lists from the face headers drive the work: the art
// functions paint a picture per entry, which is saved, and an index is written beside the pictures
// (skin.xml for the skin, face.qrc for the resources). In sheet mode the library is opened first
// and its LoadSkinPng function is handed to a Sheet, whose drawing helpers fetch pictures through
// it by key. Both modes end in a process exit code: 0 for success, 1 for failure, 2 for wrong
// arguments.
const QString kSheetFont = QStringLiteral("Noto Sans CJK SC");

// Drops a leading "png." so the kind isn't repeated in the name: "png.toolbar.bg" becomes
// "toolbar.bg.png". A key without that prefix is kept whole.
QString skinFileName(const QByteArray& key)
{
    return QString::fromLatin1(key.startsWith("png.") ? key.mid(4) : key) + QStringLiteral(".png");
}

// Reports a failed write on stderr and returns false, so callers need only stop. A quality of -1
// leaves the choice to Qt's format writer.
bool save(const QImage& image, const QString& path, const char* format, int quality = -1)
{
    // QImage::save doesn't create folders, so the target's parent is made first; this is what
    // brings back the folders that generate has just removed.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, format, quality)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A Windows icon file with one 32-bit image per size (BMP entries, as every reader takes).
QByteArray iconFile(const QList<QImage>& images)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    // ICO and BMP fields are little-endian, while QDataStream defaults to big-endian. The inner
    // stream for a body needs the same setting.
    s.setByteOrder(QDataStream::LittleEndian);
    s << quint16(0) << quint16(1) << quint16(images.size());
    QList<QByteArray> bodies;
    for (const QImage& source : images) {
        // Non-premultiplied ARGB gives the 32-bit pixel layout the QRgb casts below rely on, with
        // colours not yet multiplied by alpha.
        const QImage img = source.convertToFormat(QImage::Format_ARGB32);
        const int w = img.width(), h = img.height();
        QByteArray body;
        QDataStream b(&body, QIODevice::WriteOnly);
        b.setByteOrder(QDataStream::LittleEndian);
        // A mask row holds one bit per pixel, rounded up to a multiple of 4 bytes. Width 16 gives
        // (47 / 32) * 4 = 4 bytes, width 48 gives (79 / 32) * 4 = 8.
        const int maskStride = ((w + 31) / 32) * 4;
        // The 40-byte bitmap header. Its height is doubled because in an icon it counts the colour
        // rows and the mask rows together. The size field covers both: for 16x16 that is 1024 + 4
        // * 16 = 1088 bytes.
        b << quint32(40) << qint32(w) << qint32(h * 2) << quint16(1) << quint16(32) << quint32(0)
          << quint32(w * h * 4 + maskStride * h) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
        // BMP rows run from the bottom up, and a pixel is stored as blue, green, red, alpha.
        // Starting at y = 0 would turn the icon upside down.
        for (int y = h - 1; y >= 0; --y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x)
                b << quint8(qBlue(line[x])) << quint8(qGreen(line[x])) << quint8(qRed(line[x])) << quint8(qAlpha(line[x]));
        }
        // The one-bit mask follows the colours, also bottom up. A set bit marks a fully
        // transparent pixel, with the leftmost pixel in the highest bit: x = 10 sets 0x80 >> 2 =
        // 0x20 in byte 1. Partly transparent pixels leave their bit clear and rely on the alpha
        // channel.
        for (int y = h - 1; y >= 0; --y) {
            QByteArray row(maskStride, 0);
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (qAlpha(line[x]) == 0)
                    row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
            // Raw writing matters here and for the bodies below: streaming a QByteArray with <<
            // would put a length in front of the bytes and shift what follows.
            b.writeRawData(row.constData(), row.size());
        }
        bodies << body;
    }
    // The first body starts after the 6-byte file header and the 16-byte entries. With five images
    // that is 6 + 80 = 86; a 16x16 body takes 40 + 1088 = 1128 bytes, so the second body starts at
    // 1214.
    quint32 offset = 6 + 16 * images.size();
    for (int i = 0; i < images.size(); ++i) {
        const int w = images[i].width(), h = images[i].height();
        // Width and height have one byte in the entry, and the format reads 0 as 256. Smaller
        // sizes are stored as they are.
        s << quint8(w >= 256 ? 0 : w) << quint8(h >= 256 ? 0 : h) << quint8(0) << quint8(0) << quint16(1) << quint16(32)
          << quint32(bodies[i].size()) << offset;
        offset += bodies[i].size();
    }
    for (const QByteArray& body : bodies)
        s.writeRawData(body.constData(), body.size());
    return out;
}

// Works in three stages: skin pictures with skin.xml, resource files, then face.qrc. It returns 1
// at the first checked failure, and by then the old pictures are already gone, so the folder is
// complete only after a return of 0.
int generate(const QString& outDir)
{
    const QString skinDir = outDir + QStringLiteral("/skin");
    // The old pictures are removed first, so a key dropped from the list doesn't leave its file
    // behind.
    QDir(skinDir + QStringLiteral("/images")).removeRecursively();
    QFile xml(skinDir + QStringLiteral("/skin.xml"));
    QDir().mkpath(skinDir);
    if (!xml.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream x(&xml);
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin>\n";
    for (const QByteArray& key : RequiredSkinKeys()) {
        const QImage picture = art::SkinPicture(key);
        // A null image means the art code doesn't know this key. Stopping here keeps a required
        // key from going into the index without a picture; skin.xml is then left without its
        // closing tag.
        if (picture.isNull()) {
            std::fprintf(stderr, "no picture for %s\n", key.constData());
            return 1;
        }
        // The path is kept relative to the skin folder because it goes into skin.xml as written;
        // the folder is put in front only for saving.
        const QString file = QStringLiteral("images/") + skinFileName(key);
        if (!save(picture, skinDir + QLatin1Char('/') + file, "PNG"))
            return 1;
        x << "  <png id=\"" << key << "\" path=\"" << file << "\"/>\n";
    }
    x << "</skin>\n";
    xml.close();

    const QString resDir = outDir + QStringLiteral("/res");
    // The whole resource folder is rebuilt, so nothing that isn't made below belongs in it.
    QDir(resDir).removeRecursively();
    QStringList qrc;
    // Records one line for face.qrc. The alias keeps the resource name's own case and has no
    // extension, while the file on disk is lower-case with one: a JPG resource LOGIN gets the
    // alias JPG/LOGIN and the file res/JPG/login.jpg. Code looks pictures up by alias, so the disk
    // names can change freely as long as both arguments stay in step.
    auto add = [&](const QString& type, const QByteArray& name, const QString& file) {
        qrc << QStringLiteral("    <file alias=\"%1/%2\">res/%3</file>").arg(type, QString::fromLatin1(name), file);
    };
    for (const QByteArray& name : FaceJpgResources()) {
        const QString file = QStringLiteral("JPG/") + QString::fromLatin1(name.toLower()) + QStringLiteral(".jpg");
        if (!save(art::JpgResource(name), resDir + QLatin1Char('/') + file, "JPG", 90))
            return 1;
        add(QStringLiteral("JPG"), name, file);
    }
    for (const QByteArray& name : FacePngResources()) {
        const QString file = QStringLiteral("PNG/") + QString::fromLatin1(name.toLower()) + QStringLiteral(".png");
        if (!save(art::PngResource(name), resDir + QLatin1Char('/') + file, "PNG"))
            return 1;
        add(QStringLiteral("PNG"), name, file);
    }
    for (const QByteArray& name : FaceIconResources()) {
        // The icon is painted anew at each size rather than scaled from one picture, and iconFile
        // packs the five results in this order.
        QList<QImage> sizes;
        for (int size : {16, 24, 32, 48, 64})
            sizes << art::IconImage(name, size);
        const QString file = QStringLiteral("ICON/") + QString::fromLatin1(name.toLower()) + QStringLiteral(".ico");
        // QFile doesn't create folders, and this write doesn't go through save, so the folder is
        // made here.
        QDir().mkpath(resDir + QStringLiteral("/ICON"));
        QFile ico(resDir + QLatin1Char('/') + file);
        if (!ico.open(QIODevice::WriteOnly))
            return 1;
        ico.write(iconFile(sizes));
        add(QStringLiteral("ICON"), name, file);
    }
    // The string table: identifier -> text, as the login window and the configuration read it.
    const QList<QPair<int, QString>> strings = {{1, QStringLiteral("TARN投资管理平台")},
                                                {2, QStringLiteral("V0.9")},
                                                {3, QStringLiteral("用户编号")},
                                                {4, QStringLiteral("记住编号")},
                                                {5, QStringLiteral("TARN")}};
    QDir().mkpath(resDir + QStringLiteral("/STRING"));
    for (const auto& [id, text] : strings) {
        const QString file = QStringLiteral("STRING/%1.txt").arg(id);
        QFile f(resDir + QLatin1Char('/') + file);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        // The file holds the bare UTF-8 text with no line break at the end; whatever is written
        // here becomes part of the resource. The number is the alias, so identifier 1 becomes
        // STRING/1.
        f.write(text.toUtf8());
        add(QStringLiteral("STRING"), QByteArray::number(id), file);
    }
    // Written last, when the files it lists have been produced; an earlier return leaves the
    // previous face.qrc in place. Together the prefix and alias give paths such as
    // :/face/STRING/1.
    QFile q(outDir + QStringLiteral("/face.qrc"));
    if (!q.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    q.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/face\">\n");
    q.write(qrc.join(QLatin1Char('\n')).toUtf8());
    q.write("\n  </qresource>\n</RCC>\n");
    return 0;
}

// ---- The review sheet: everything drawn from what the built library hands out ----------

using LoadSkinPngFn = QImage* (*)(const char*);

// Paints the sheet from library pictures. The helpers take the painter and a rectangle, fetch
// pictures by key, and draw nothing when a picture is missing, so a gap in the skin shows as a gap
// on the sheet instead of stopping it. The library must stay loaded while a Sheet is in use.
class Sheet {
public:
    explicit Sheet(LoadSkinPngFn load) : load_(load) { }

    // The pointer may be null, which callers check before drawing. The sheet doesn't delete the
    // picture.
    QImage* pic(const char* key) const { return load_(key); }

    void stretch(QPainter& p, const char* key, const QRect& r) const
    {
        if (QImage* img = pic(key))
            p.drawImage(r, *img);
    }

    // Repeats the picture at its own size from the top left. An empty rectangle draws nothing,
    // since its right edge lies left of its left edge; the progress bars in render rely on that at
    // 0% and 100%.
    void tiled(QPainter& p, const char* key, const QRect& r) const
    {
        QImage* img = pic(key);
        // The null-image test also protects the loops: a width or height of 0 would never advance
        // them.
        if (!img || img->isNull())
            return;
        p.save();
        // The last tiles may stick out past the rectangle, and the clip cuts them off. With a
        // 32-pixel tile in a width of 100, the fourth starts at 96 and shows 4 pixels.
        p.setClipRect(r);
        for (int x = r.left(); x <= r.right(); x += img->width())
            for (int y = r.top(); y <= r.bottom(); y += img->height())
                p.drawImage(x, y, *img);
        p.restore();
    }

    // Scales the end pieces by the same factor in both directions, so their corners keep their
    // shape, and stretches the middle across the rest. An end piece 4 wide and 13 high in a
    // rectangle 26 high is drawn 8 wide. The left piece's height sets the factor for both ends.
    void threePiece(QPainter& p, const QByteArray& prefix, const QRect& r) const
    {
        QImage* l = pic(prefix + ".left");
        QImage* m = pic(prefix + ".mid");
        QImage* rt = pic(prefix + ".right");
        if (!l || !m || !rt)
            return;
        const double scale = double(r.height()) / l->height();
        const int lw = qRound(l->width() * scale), rw = qRound(rt->width() * scale);
        p.drawImage(QRect(r.left(), r.top(), lw, r.height()), *l);
        p.drawImage(QRect(r.left() + lw, r.top(), r.width() - lw - rw, r.height()), *m);
        // QRect::right() is the last pixel inside, left + width - 1, hence the + 1 to place the
        // piece flush with the edge.
        p.drawImage(QRect(r.right() + 1 - rw, r.top(), rw, r.height()), *rt);
    }

    // Composes a window from eight border pieces around a plain fill, then the icon, the caption
    // text and the three caption buttons. The border leaves a client area inset by C at the top
    // and F on the other sides; render repeats those numbers as 30 and 4, so change them together.
    void window(QPainter& p, const QRect& r, const QString& caption, bool maximised) const
    {
        const int C = 30, F = 4;
        const int L = r.left(), T = r.top(), W = r.width(), H = r.height();
        p.fillRect(r, QColor(251, 251, 252));
        stretch(p, "png.common.border.topleft", QRect(L, T, F, C));
        stretch(p, "png.common.border.topmid", QRect(L + F, T, W - 2 * F, C));
        stretch(p, "png.common.border.topright", QRect(L + W - F, T, F, C));
        stretch(p, "png.common.border.leftmid", QRect(L, T + C, F, H - C - F));
        stretch(p, "png.common.border.rightmid", QRect(L + W - F, T + C, F, H - C - F));
        stretch(p, "png.common.border.bottomleft", QRect(L, T + H - F, F, F));
        stretch(p, "png.common.border.bottommid", QRect(L + F, T + H - F, W - 2 * F, F));
        stretch(p, "png.common.border.bottomright", QRect(L + W - F, T + H - F, F, F));
        const QIcon icon(FaceResourcePath(u"ICON", u"tarnclient"));
        p.drawPixmap(L + F + 4, T + (C - 16) / 2 + 1, icon.pixmap(16, 16));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(L + F + 24, T, W - 2 * F - 24, C), Qt::AlignVCenter | Qt::AlignLeft, caption);
        struct Btn {
            int margin, width;
            const char* base;
        };
        // The margin is the distance from the inner right edge to the button's left side, so the
        // buttons touch: close covers 44 to 0, the next 68 to 44, min 92 to 68. The base ends in a
        // dot because the state is appended, giving for example "png.common.button.close.normal".
        const Btn buttons[] = {{92, 24, "png.common.button.min."},
                               {68, 24, maximised ? "png.common.button.max." : "png.common.button.normal."},
                               {44, 44, "png.common.button.close."}};
        for (const Btn& b : buttons) {
            const QRect br(L + W - b.margin - F, T, b.width, 18);
            p.fillRect(br, QColor(41, 85, 115));
            stretch(p, (QByteArray(b.base) + "normal").constData(), br);
        }
    }

    // Paints top to bottom at fixed positions on a canvas taller than needed, then cuts off the
    // unused bottom. Only the key list at the end flows with its content, so enlarging a block
    // above means moving its neighbours by hand.
    QImage render() const
    {
        const int W = 1480;
        QImage sheet(W, 2260, QImage::Format_RGB32);
        sheet.fill(QColor(228, 233, 239));
        QPainter p(&sheet);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QFont title(kSheetFont);
        title.setPixelSize(20);
        title.setBold(true);
        QFont label(kSheetFont);
        label.setPixelSize(10);
        QFont body(kSheetFont);
        body.setPixelSize(12);

        auto heading = [&](int y, const QString& text) {
            p.setFont(title);
            p.setPen(QColor(41, 85, 115));
            p.drawText(QPoint(24, y), text);
        };

        heading(34, QStringLiteral("皮肤与资源一览"));

        // A skinned window as the forms compose it.
        const QRect win(24, 52, 700, 430);
        window(p, win, QStringLiteral("委托下单 - 普通委托"), false);
        // The same insets as in window. For the 700x430 window at (24, 52) this leaves 692x396 at
        // (28, 82), and the controls below are placed from it.
        const QRect client = win.adjusted(4, 30, -4, -4);
        tiled(p, "png.toolbar.bg", QRect(client.left(), client.top(), client.width(), 32));
        p.setFont(body);
        int tx = client.left() + 8;
        for (const char* key : {"png.launch.ord", "png.launch.combi", "png.launch.fair", "png.launch.algo"}) {
            if (QImage* img = pic(key))
                p.drawImage(tx, client.top() + 8, *img);
            tx += 26;
        }
        // Tabs.
        const QRect tabs(client.left() + 8, client.top() + 44, client.width() - 16, 30);
        tiled(p, "png.pagecontrol.bg", QRect(tabs.left(), tabs.top(), tabs.width(), 28));
        int x = tabs.left() + 2;
        const char* tabStates[] = {"png.pagecontrol.selected", "png.pagecontrol.normal", "png.pagecontrol.over"};
        const QString tabTexts[] = {QStringLiteral(" 委托 "), QStringLiteral(" 持仓 "), QStringLiteral(" 成交 ")};
        for (int i = 0; i < 3; ++i) {
            // The selected tab is 28 high and the others start 2 pixels lower with height 26, so
            // their bottom edges line up. The step of 86 leaves a 2-pixel gap between tabs 84
            // wide.
            const QRect t(x, tabs.top() + (i == 0 ? 0 : 2), 84, i == 0 ? 28 : 26);
            threePiece(p, tabStates[i], t);
            p.setPen(QColor(51, 65, 80));
            p.drawText(t, Qt::AlignCenter, tabTexts[i]);
            x += 86;
        }
        // Form rows: labels, edits, combo, checks, buttons.
        const int fx = client.left() + 24;
        int fy = tabs.bottom() + 18;
        const QString labels[] = {QStringLiteral("证券代码"), QStringLiteral("委托价格"), QStringLiteral("委托数量"),
                                  QStringLiteral("投资组合")};
        const QString values[] = {QStringLiteral("600036"), QStringLiteral("35.62"), QStringLiteral("10,000"),
                                  QStringLiteral("稳健增长一号")};
        for (int i = 0; i < 4; ++i) {
            p.setPen(QColor(51, 65, 80));
            p.drawText(QRect(fx, fy, 70, 24), Qt::AlignVCenter, labels[i]);
            const QRect e(fx + 76, fy, 200, 24);
            p.fillRect(e, Qt::white);
            frame(p, "png.text.border", e);
            p.drawText(e.adjusted(6, 0, 0, 0), Qt::AlignVCenter, values[i]);
            if (i == 3) {
                QImage* drop = pic("png.combox.normal");
                // The drop-down button sits against the field's right edge, one pixel short at top
                // and bottom so the border lines there stay visible.
                if (drop)
                    p.drawImage(QRect(e.right() + 1 - drop->width(), e.top() + 1, drop->width(), e.height() - 2), *drop);
            }
            fy += 34;
        }
        const int cx = fx + 310;
        int cy = tabs.bottom() + 22;
        const char* checks[] = {"png.checkbox.checked", "png.checkbox.normal", "png.radiobutton.checked",
                                "png.radiobutton.normal"};
        const QString checkTexts[] = {QStringLiteral("下单前确认"), QStringLiteral("连续下单"), QStringLiteral("限价委托"),
                                      QStringLiteral("市价委托")};
        for (int i = 0; i < 4; ++i) {
            if (QImage* img = pic(checks[i]))
                p.drawImage(cx, cy + 2, *img);
            p.drawText(QPoint(cx + 20, cy + 13), checkTexts[i]);
            cy += 28;
        }
        int bx = fx;
        const int by = fy + 8;
        const char* faces[] = {"png.button.normal", "png.button.over", "png.button.focus", "png.button.down"};
        const QString faceTexts[] = {QStringLiteral("查询"), QStringLiteral("重置"), QStringLiteral("确定"),
                                     QStringLiteral("取消")};
        for (int i = 0; i < 4; ++i) {
            const QRect b(bx, by, 80, 26);
            threePiece(p, faces[i], b);
            p.setPen(QColor(51, 65, 80));
            // The fourth button shows the pressed face, and its text moves one pixel right and
            // down with it.
            p.drawText(b.translated(i == 3 ? 1 : 0, i == 3 ? 1 : 0), Qt::AlignCenter, faceTexts[i]);
            bx += 90;
        }
        if (QImage* buy = pic("png.rpentrust.buynormal"))
            p.drawImage(cx + 160, tabs.bottom() + 22, *buy);
        if (QImage* sell = pic("png.rpentrust.salenormal"))
            p.drawImage(cx + 160, tabs.bottom() + 62, *sell);
        // Grid rows in the skin's colours.
        const int gy = by + 40;
        const QRect grid(client.left() + 8, gy, client.width() - 16, 22 * 4);
        p.fillRect(QRect(grid.left(), grid.top(), grid.width(), 22), QColor(38, 123, 172));
        p.setPen(Qt::white);
        const QString heads[] = {QStringLiteral("状态"), QStringLiteral("证券"), QStringLiteral("方向"),
                                 QStringLiteral("价格"), QStringLiteral("成交")};
        for (int c = 0; c < 5; ++c)
            p.drawText(QRect(grid.left() + 8 + c * 130, grid.top(), 120, 22), Qt::AlignVCenter, heads[c]);
        const char* statusKeys[] = {"png.entr.yicheng", "png.entr.bucheng", "png.entr.yibao"};
        const QString rows[3][4] = {
            {QStringLiteral("招商银行"), QStringLiteral("买入"), QStringLiteral("35.62"), QStringLiteral("100%")},
            {QStringLiteral("贵州茅台"), QStringLiteral("卖出"), QStringLiteral("1,688.00"), QStringLiteral("40%")},
            {QStringLiteral("中国平安"), QStringLiteral("买入"), QStringLiteral("48.15"), QStringLiteral("0%")}};
        for (int r = 0; r < 3; ++r) {
            const QRect row(grid.left(), grid.top() + 22 * (r + 1), grid.width(), 22);
            p.fillRect(row, r == 1 ? QColor(252, 233, 160) : (r % 2 ? QColor(232, 239, 243) : QColor(239, 247, 251)));
            if (QImage* img = pic(statusKeys[r]))
                p.drawImage(row.left() + 10, row.top() + 3, *img);
            p.setPen(QColor(51, 65, 80));
            for (int c = 0; c < 4; ++c)
                p.drawText(QRect(row.left() + 8 + (c + 1) * 130, row.top(), 120, 22), Qt::AlignVCenter, rows[r][c]);
            const QRect bar(row.left() + 8 + 4 * 130 + 40, row.top() + 3, 100, 16);
            // The bar is 100 pixels wide, so percent and pixels are the same number: 40 draws 40
            // pixels of the first picture and 60 of the second. The values repeat the last column
            // of the texts above and must change with them.
            const int done = r == 0 ? 100 : (r == 1 ? 40 : 0);
            tiled(p, "png.ins.ratioentr", QRect(bar.left(), bar.top(), done, 16));
            tiled(p, "png.ins.rationone", QRect(bar.left() + done, bar.top(), 100 - done, 16));
        }
        // Status bar.
        const QRect status(client.left(), client.bottom() - 26, client.width(), 27);
        tiled(p, "png.common.statusbar.bg", status);
        p.setPen(QColor(65, 135, 160));
        p.drawText(status.adjusted(8, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("就绪    操作员: 交易员01    行情已连接"));
        if (QImage* hq = pic("png.common.statusbar.iconhq"))
            p.drawImage(status.right() - 28, status.top() + 5, *hq);

        // The login picture and a splash at their own size.
        const QImage login(FaceResourcePath(u"JPG", u"login"));
        p.drawImage(748, 52, login);
        // The login window's own controls at their default places.
        const QPoint lo(748, 52);
        p.setFont(body);
        for (int i = 0; i < 2; ++i) {
            const QRect e(lo.x() + 105, lo.y() + 132 + i * 40, 298, 28);
            p.fillRect(e, Qt::white);
            frame(p, "png.text.border", e);
            p.setPen(QColor(150, 160, 172));
            p.drawText(e.adjusted(8, 0, 0, 0), Qt::AlignVCenter, i ? QStringLiteral("密码") : QStringLiteral("用户编号"));
        }
        p.drawImage(lo + QPoint(374, 180), QImage(FaceResourcePath(u"PNG", u"JianPan")));
        p.drawImage(lo + QPoint(105, 228), QImage(FaceResourcePath(u"PNG", u"LoginNormal")));
        p.drawImage(lo + QPoint(463, 3), QImage(FaceResourcePath(u"PNG", u"ExitNormal")));
        p.drawImage(lo + QPoint(410, 226), QImage(FaceResourcePath(u"PNG", u"NetNormal")));
        QFont net(kSheetFont);
        net.setPixelSize(12);
        net.setUnderline(true);
        p.setFont(net);
        p.setPen(QColor(128, 128, 128));
        p.drawText(lo + QPoint(429, 239), QStringLiteral("网络设置"));

        heading(528, QStringLiteral("启动画面与图标"));
        for (int i = 1; i <= 3; ++i) {
            const QImage splash(FaceResourcePath(u"JPG", QStringLiteral("splash%1").arg(i)));
            p.drawImage(QRect(24 + (i - 1) * 370, 546, 350, 236), splash);
        }
        int ix = 1140;
        int small = 0;
        for (const QByteArray& name : FaceIconResources()) {
            const QIcon icon(FaceResourcePath(u"ICON", QString::fromLatin1(name)));
            // The menu and command icons are 16-pixel list icons: a compact grid below the large ones.
            if (name.startsWith("SYS") || (name.startsWith("MENU") && name.size() > 4)) {
                // Nine icons to a row: the tenth, with small = 9, starts the second row at (1140,
                // 756). The name MENU itself is not longer than four characters and stays with the
                // large icons.
                p.drawPixmap(1140 + (small % 9) * 34, 730 + (small / 9) * 26, icon.pixmap(16, 16));
                ++small;
                continue;
            }
            int iy = 556;
            for (int size : {64, 32, 16}) {
                p.drawPixmap(ix, iy, icon.pixmap(size, size));
                iy += size + 8;
            }
            ix += 100;
        }
        int mx = 24;
        for (int m = 1; m <= 12; ++m) {
            const QImage month(FaceResourcePath(u"JPG", QStringLiteral("MONTH%1").arg(m)));
            p.drawImage(QRect(mx, 800, 112, 75), month);
            mx += 120;
        }
        // Login buttons on the first row, the trend window's on the second; the white exit
        // cross is shown on the login band's blue.
        int px = 24, py = 894;
        for (const QByteArray& name : FacePngResources()) {
            // This name starts the second row, so the split depends on its place in the resource
            // list: pictures listed after it follow on that row.
            if (name == "HQBTNFS") {
                px = 24;
                py = 950;
            }
            const QImage img(FaceResourcePath(u"PNG", QString::fromLatin1(name)));
            if (name.startsWith("EXIT"))
                p.fillRect(QRect(px - 4, py - 4, img.width() + 8, img.height() + 8), QColor(41, 85, 115));
            p.drawImage(px, py, img);
            px += img.width() + 16;
        }

        heading(1030, QStringLiteral("全部皮肤图片 (按键名)"));
        p.setFont(label);
        int kx = 24, ky = 1046, rowH = 0;
        for (const QByteArray& key : RequiredSkinKeys()) {
            QImage* img = pic(key.constData());
            // Large pictures are limited to 200x120 and then fitted with their proportions kept:
            // 400x100 is first bounded to 200x100 and then scaled to 200x50. Smaller ones keep
            // their size, and a missing one reserves a 16x16 square.
            const QSize shown = img ? img->size().boundedTo(QSize(200, 120)) : QSize(16, 16);
            QSize scaled = img ? img->size().scaled(shown, Qt::KeepAspectRatio) : shown;
            // Tiny pieces are shown enlarged so their drawing can be judged.
            if (img && img->width() <= 12 && img->height() <= 30)
                scaled = img->size() * 2;
            // At least 118 pixels are kept for the key text under narrow pictures. Cells of that
            // minimum width, 128 with the gap, fit eleven to a row.
            const int cellW = qMax(scaled.width(), 118) + 10;
            // The row breaks before the cell is drawn, and the next row starts below the tallest
            // cell so far, which is why rowH is reset only here.
            if (kx + cellW > W - 16) {
                kx = 24;
                ky += rowH + 8;
                rowH = 0;
            }
            // White glyphs of the caption and the side bar are shown on the caption fill.
            const bool onCaption = (key.startsWith("png.common.button.") && !key.contains("search") &&
                                    !key.contains("find")) ||
                                   key.startsWith("png.common.firsttitle.Icon");
            p.fillRect(QRect(kx, ky, cellW - 6, scaled.height() + 24), QColor(251, 251, 252));
            if (onCaption)
                p.fillRect(QRect(kx, ky, cellW - 6, scaled.height() + 8), QColor(41, 85, 115));
            if (img)
                p.drawImage(QRect(kx + 4, ky + 4, scaled.width(), scaled.height()), *img);
            else
                p.fillRect(QRect(kx + 4, ky + 4, 16, 16), Qt::red);
            p.setPen(QColor(90, 104, 118));
            p.drawText(QRect(kx + 2, ky + scaled.height() + 6, cellW - 8, 16), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromLatin1(key.mid(4)));
            rowH = qMax(rowH, scaled.height() + 24);
            kx += cellW;
        }
        // The painter is ended before the image is copied, so the copy is taken from a finished
        // picture. The cut leaves 24 pixels below the last row, but never exceeds the canvas
        // height; rows beyond it would be lost unless the canvas is made taller.
        p.end();
        return sheet.copy(0, 0, W, qMin(sheet.height(), ky + rowH + 24));
    }

    // Draws a border around a rectangle without filling it. Corners keep their own size and the
    // edges stretch between them: with corners 3 wide, a field 200 wide gets a top edge of 194. If
    // one of the eight pieces is missing, nothing is drawn.
    void frame(QPainter& p, const QByteArray& prefix, const QRect& r) const
    {
        QImage* tl = pic(prefix + ".topleft");
        QImage* tm = pic(prefix + ".topmid");
        QImage* tr = pic(prefix + ".topright");
        QImage* ml = pic(prefix + ".midleft");
        QImage* mr = pic(prefix + ".midright");
        QImage* bl = pic(prefix + ".bottomleft");
        QImage* bm = pic(prefix + ".bottommid");
        QImage* br = pic(prefix + ".bottomright");
        if (!tl || !tm || !tr || !ml || !mr || !bl || !bm || !br)
            return;
        p.drawImage(QRect(r.left() + tl->width(), r.top(), r.width() - tl->width() - tr->width(), tm->height()), *tm);
        p.drawImage(QRect(r.left() + bl->width(), r.bottom() + 1 - bm->height(), r.width() - bl->width() - br->width(),
                          bm->height()),
                    *bm);
        p.drawImage(QRect(r.left(), r.top() + tl->height(), ml->width(), r.height() - tl->height() - bl->height()), *ml);
        p.drawImage(QRect(r.right() + 1 - mr->width(), r.top() + tr->height(), mr->width(),
                          r.height() - tr->height() - br->height()),
                    *mr);
        p.drawImage(r.topLeft(), *tl);
        p.drawImage(QPoint(r.right() + 1 - tr->width(), r.top()), *tr);
        p.drawImage(QPoint(r.left(), r.bottom() + 1 - bl->height()), *bl);
        p.drawImage(QPoint(r.right() + 1 - br->width(), r.bottom() + 1 - br->height()), *br);
    }

private:
    // Lets the helpers pass a key joined from prefix and suffix; the temporary array lives until
    // the call returns.
    QImage* pic(const QByteArray& key) const { return load_(key.constData()); }
    LoadSkinPngFn load_;
};

// Opens the library, finds its picture function and renders. The library isn't closed here,
// because the function pointer and the pictures it hands out belong to it.
int sheet(const QString& out)
{
    QString error;
    void* face = OpenSharedLibrary(QStringLiteral("face.dll"), &error);
    if (!face) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    auto load = FindExportAs<LoadSkinPngFn>(face, "LoadSkinPng");
    if (!load)
        return 1;
    // An exception during rendering or saving becomes a message and exit code 1 instead of ending
    // the process abnormally.
    try {
        const QImage image = Sheet(load).render();
        return save(image, out, "PNG") ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object exists, since Qt picks its platform plugin there.
    // With "offscreen" the tool runs without a display, for instance in a build. The application
    // object itself is needed for the fonts and pixmaps used on the sheet.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Three arguments count the program name, the mode and one path. Anything else falls through
    // to the usage text and exit code 2, which a script can tell from the 1 of a failed run.
    if (args.size() == 3 && args[1] == QLatin1String("--out"))
        return generate(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--sheet"))
        return sheet(args[2]);
    std::fprintf(stderr, "usage: skingen --out <folder> | --sheet <file.png>\n");
    return 2;
}
