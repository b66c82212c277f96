/*
 * Sets one line of text straight from glyph indexes and advances, and returns false when the text
 * has to go through the text layout instead. SetPlainLine picks the glyph table for the painter's
 * font, fills that table's line buffers and works out the baseline; the drawing functions then
 * read those buffers. They hold one line at a time, so a line must be drawn before the next is
 * set. DrawPlainTextLineOn first tries to compose the line from cached glyph pictures in an
 * off-screen image, and falls back to drawing glyph runs when that is refused.
 */
#include "framework/ui/textline/plaintextline.h"

#include <QCoreApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

bool PlainScript(QChar c)
{
    // Below U+0300 the script is not consulted: a tab (0x09) is refused, while a space or an
    // accented Latin letter passes.
    if (c.unicode() < 0x0300)
        return c.unicode() >= 0x20;
    // Must come before the script test: a format character such as U+200E has the Common script
    // and would be accepted below. A surrogate is half a character, and the glyph table looks up
    // single UTF-16 units.
    if (c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Format)
        return false;
    switch (c.script()) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
        return true;
    default:
        return false;
    }
}

namespace {
// Incremented before use, so serials start at 1. Tiles are keyed by serial rather than by table
// address, because a new table may be allocated where a dropped one stood.
std::atomic<quint64> tables{0};
// Has static storage because setRawData keeps a pointer to it inside a run that outlives the call.
const QPointF kAtOrigin(0, 0);
}  // namespace

TSkinGlyphs::TSkinGlyphs(const QFont& f) : font(f), serial(++tables), raw(QRawFont::fromFont(f))
{
    if (!raw.isValid())
        return;
    // runs[0] belongs to the font itself and runs[k] to fallbacks[k - 1]. Resolve appends to both
    // lists together to keep that pairing. With an invalid raw font the list stays empty, so
    // SetPlainLine must test raw before using the table.
    runs.resize(1);
    runs[0].setRawFont(raw);
    ellipsis = Lookup(u'\u2026');
}

// Tries the font itself first, then for Han, kana and Bopomofo a one-character layout whose chosen
// font becomes a fallback. The result goes into the map even when nothing was found, so a missing
// character costs the search only once.
TSkinGlyphs::Glyph TSkinGlyphs::Resolve(char16_t c)
{
    Glyph g;
    const QChar ch(c);
    quint32 index = 0;
    int n = 1;
    if (raw.glyphIndexesForChars(&ch, 1, &index, &n) && n == 1 && index != 0) {
        QPointF advance;
        raw.advancesForGlyphIndexes(&index, &advance, 1);
        g = {index, advance.x(), 0};
    } else if (const QChar::Script script = ch.script(); script == QChar::Script_Han || script == QChar::Script_Hiragana ||
                                                         script == QChar::Script_Katakana ||
                                                         script == QChar::Script_Bopomofo) {
        // The layout's fallback for the character's own script, which it keeps inside a line
        // too. Shared punctuation takes its neighbours' script there, so it is left to the layout.
        QTextLayout layout(QString(ch), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> found = layout.glyphRuns();
        // Only a single run holding a single real glyph can be stored as one index and one
        // advance; anything else leaves index 0, which sends the line to the layout.
        if (found.size() == 1 && found[0].glyphIndexes().size() == 1 && found[0].glyphIndexes()[0] != 0 &&
            found[0].rawFont().isValid()) {
            const QRawFont other = found[0].rawFont();
            qsizetype k = fallbacks.indexOf(other);
            if (k < 0 && fallbacks.size() < 32) {
                fallbacks.append(other);
                runs.append(QGlyphRun());
                runs.back().setRawFont(other);
                k = fallbacks.size() - 1;
            }
            if (k >= 0) {
                quint32 at = found[0].glyphIndexes()[0];
                QPointF advance;
                other.advancesForGlyphIndexes(&at, &advance, 1);
                // Stored one higher than the list position because 0 means the font itself: the
                // first fallback, k = 0, is font 1.
                g = {at, advance.x(), quint8(k + 1)};
            }
        }
    }
    map.insert(c, g);
    return g;
}

void TSkinGlyphs::LineBox(qsizetype count, qreal& ascent, qreal& descent) const
{
    ascent = raw.ascent();
    descent = raw.descent();
    // Bit 0 is set from the start because the font's own ascent and descent are the initial
    // values.
    quint32 seen = 1;  // the fonts measured, by bit
    for (qsizetype i = 0; i < count; ++i) {
        const quint8 f = fonts[i];
        if (seen & (quint32(1) << f))
            continue;
        seen |= quint32(1) << f;
        ascent = std::max(ascent, RawFont(f).ascent());
        descent = std::max(descent, RawFont(f).descent());
    }
}

// Splits the line wherever the font changes. Fonts 0 0 1 1 0 give three runs, starting at 0, 2 and
// 4, and runs[0] is pointed at new data for the third. Positions count from the start of the line,
// so the runs share one origin.
void TSkinGlyphs::Draw(QPainter* p, const QPointF& origin, qsizetype count)
{
    // The runs read the reused buffers: handing them the lists would share them, and the next
    // line's resize would copy them.
    qsizetype start = 0;
    while (start < count) {
        const quint8 f = fonts[start];
        qsizetype end = start + 1;
        while (end < count && fonts[end] == f)
            ++end;
        runs[f].setRawData(indexes.constData() + start, positions.constData() + start, int(end - start));
        p->drawGlyphRun(origin, runs[f]);
        start = end;
    }
}

namespace {

// Where DrawPlainTextLine sets a line: the glyph table's buffers, the baseline's origin and
// whether the line is cut to its box; nullptr for text that needs the layout.
TSkinGlyphs* SetPlainLine(QPainter* p, const QRect& r, int flags, const QString& text, QPointF& origin, bool& clip)
{
    // Set where the layout sets one line: a box of the font's ascent and descent centred in the
    // rectangle, the advances summed from its left, right or centre.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace() || !(flags & Qt::AlignVCenter) ||
        (flags & ~int(Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine |
                      Qt::TextDontClip)) ||
        p->layoutDirection() == Qt::RightToLeft)
        return nullptr;
    // The table list below is shared and has no lock, so only the application's thread may reach
    // it.
    if (const QCoreApplication* app = QCoreApplication::instance(); !app || QThread::currentThread() != app->thread())
        return nullptr;
    if (!SetsGlyphsOn(p))
        return nullptr;
    // Kept for the process: fonts must not be let go after the application.
    // A table per font of the last few: a window's headers and cells take turns, and the glyphs
    // blended on a fill are kept by their table.
    static auto* glyphs = new std::vector<std::unique_ptr<TSkinGlyphs>>;
    auto found = std::find_if(glyphs->begin(), glyphs->end(), [p](const auto& t) { return t->font == p->font(); });
    if (found == glyphs->end()) {
        // The list is kept with the most recently used table in front, so the one dropped at eight
        // is the least recently used.
        if (glyphs->size() >= 8)
            glyphs->pop_back();
        glyphs->insert(glyphs->begin(), std::make_unique<TSkinGlyphs>(p->font()));
    } else if (found != glyphs->begin()) {
        // Moves the found table to the front and keeps the others in order: A B C with C found
        // becomes C A B.
        std::rotate(glyphs->begin(), found, found + 1);
    }
    TSkinGlyphs& g = *glyphs->front();
    if (!g.raw.isValid())
        return nullptr;
    const qsizetype n = text.size();
    g.indexes.resize(n);
    g.positions.resize(n);
    g.fonts.resize(n);
    qreal width = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // One unsuitable character gives up the whole line. The buffers are then partly filled,
        // which does no harm as the next line writes them again from index 0.
        if (!PlainScript(c))
            return nullptr;
        const TSkinGlyphs::Glyph glyph = g.Lookup(c.unicode());
        if (glyph.index == 0)
            return nullptr;
        g.indexes[i] = glyph.index;
        g.fonts[i] = glyph.font;
        // Each glyph sits at the sum of the advances before it: advances 7, 7 and 4 give positions
        // 0, 7 and 14 and a width of 18.
        g.positions[i] = QPointF(width, 0);
        width += glyph.advance;
    }
    qreal ascent = 0, descent = 0;
    g.LineBox(n, ascent, descent);
    const qreal height = ascent + descent;
    if (width > r.width())
        return nullptr;  // the layout cuts such a line at the rectangle's sides
    // A line taller than its box is centred on it and cut to it, as drawText clips it.
    clip = height > r.height() && !(flags & Qt::TextDontClip);
    qreal x = r.x();
    if (flags & Qt::AlignRight)
        x += r.width() - width;
    else if (flags & Qt::AlignHCenter)
        x += (r.width() - width) / 2;
    // The y is that of the baseline, not the top: in a box 20 high at y = 0, with ascent 11 and
    // descent 3, it is (20 - 14) / 2 + 11 = 14.
    origin = QPointF(x, r.y() + (r.height() - height) / 2 + ascent);
    return &g;
}

}  // namespace

bool SetsGlyphsOn(QPainter* p)
{
    const QPaintEngine* engine = p->paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

bool DrawPlainTextLine(QPainter* p, const QRect& r, int flags, const QString& text)
{
    QPointF origin;
    bool clip = false;
    TSkinGlyphs* g = SetPlainLine(p, r, flags, text, origin, clip);
    // Nothing has been painted at this point, so the caller can still hand the same text to
    // drawText.
    if (!g)
        return false;
    if (clip) {
        p->save();
        // Intersecting keeps a clip the caller has already set; the save and restore pair then
        // puts that clip back.
        p->setClipRect(r, Qt::IntersectClip);
    }
    g->Draw(p, origin, text.size());
    if (clip)
        p->restore();
    return true;
}

bool DrawPlainTextLineOn(QPainter* p, const QRect& r, int flags, const QString& text, const QColor& fill, const QRect& area)
{
    QPointF origin;
    bool clip = false;
    TSkinGlyphs* g = SetPlainLine(p, r, flags, text, origin, clip);
    if (!g)
        return false;
    static auto* tiles = new TSkinGlyphTiles;
    // A tile is keyed by one ink colour, so a pen with a gradient or pattern cannot use it. A line
    // to be clipped is excluded because tiles are copied whole, without regard to r. If the tiles
    // refuse, the painter is untouched and the line is set again below.
    if (!clip && p->pen().brush().style() == Qt::SolidPattern && TSkinGlyphTiles::Takes(p, fill) &&
        tiles->Draw(p, area, fill, p->pen().color(), *g, origin, text.size()))
        return true;
    return DrawPlainTextLine(p, r, flags, text);
}

bool CopiesPixelForPixel(QPainter* p, const QColor& fill)
{
    QPaintDevice* device = p->device();
    const QTransform& t = p->deviceTransform();
    const qreal dpr = device ? device->devicePixelRatio() : 1;
    // The device test comes first, as the ratio of 1 above merely stands in when there is no
    // device. A translation of 10.5 or a pixel ratio of 1.25 fails the rounding tests, since image
    // pixels would then fall between device pixels.
    return device && fill.alpha() == 255 && t.type() <= QTransform::TxScale && t.m11() == dpr && t.m22() == dpr &&
           t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy()) && dpr == std::round(dpr) &&
           p->compositionMode() == QPainter::CompositionMode_SourceOver && p->opacity() == 1;
}

// Defined here, like the destructor, because the header only forward-declares QPainter and the
// unique_ptr to it needs the complete type.
TSkinGlyphTiles::TSkinGlyphTiles() = default;

// Members are destroyed in reverse order of declaration, so blender_ ends before the scratch_
// image it paints on; keep blender_ declared after scratch_.
TSkinGlyphTiles::~TSkinGlyphTiles() = default;

bool TSkinGlyphTiles::Takes(QPainter* p, const QColor& fill)
{
    // The ratio must be 1 because tiles and scratch hold one pixel per logical unit.
    return CopiesPixelForPixel(p, fill) && p->device()->devicePixelRatio() == 1 && p->paintEngine() &&
           p->paintEngine()->type() == QPaintEngine::Raster;
}

// Has three outcomes: a default Tile, not usable, makes the caller give up the line; a usable one
// with a null image draws nothing; otherwise the image is cropped to the touched pixels and has a
// mask.
TSkinGlyphTiles::Tile TSkinGlyphTiles::Make(const QRawFont& font, quint32 index, int x64, int y64, const QColor& fill,
                                            const QColor& ink, int dpiX, int dpiY)
{
    const QRectF box = font.boundingRect(index);
    // The margin leaves room for the shift inside a pixel and for soft edges. A box from 0.4 to
    // 7.2 gives left = -3 and a width of 8 + 4 + 3 = 15.
    const int left = int(std::floor(box.left())) - 3, top = int(std::floor(box.top())) - 3;
    const QSize size(int(std::ceil(box.right())) + 4 - left, int(std::ceil(box.bottom())) + 4 - top);
    if (size.width() <= 0 || size.height() <= 0 || size.width() > 256 || size.height() > 256)
        return {};
    // The pixels a glyph touches: those it changes on the fill and on a fill far from its ink,
    // where even its faintest edge shows.
    const auto draw = [&](const QColor& under) {
        QImage image(size, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(dpiX / 0.0254));
        image.setDotsPerMeterY(qRound(dpiY / 0.0254));
        image.fill(under);
        QPainter p(&image);
        p.setPen(ink);
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes({index});
        run.setPositions({kAtOrigin});
        // The glyph's origin lands -left pixels in, plus the fraction: left = -3 and x64 = 32 draw
        // it at 3.5.
        p.drawGlyphRun(QPointF(-left + x64 / 64.0, -top + y64 / 64.0), run);
        return image;
    };
    const QImage on = draw(fill);
    // Each channel goes to the end opposite the ink's: ink (200, 20, 20) gives (0, 255, 255).
    const QColor far = QColor::fromRgb(ink.red() < 128 ? 255 : 0, ink.green() < 128 ? 255 : 0, ink.blue() < 128 ? 255 : 0);
    const QImage off = draw(far);
    const QRgb plain = fill.rgb(), bare = far.rgb();
    const auto touches = [&](int x, int y) {
        return reinterpret_cast<const QRgb*>(on.constScanLine(y))[x] != plain ||
               reinterpret_cast<const QRgb*>(off.constScanLine(y))[x] != bare;
    };
    QRect touched;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (touches(x, y))
                touched |= QRect(x, y, 1, 1);
    // Covers a space, for example: usable, so the line goes on, but with nothing to copy.
    if (touched.isEmpty())
        return {QImage(), QPoint(), {}, true};
    if (touched.left() == 0 || touched.top() == 0 || touched.right() == size.width() - 1 ||
        touched.bottom() == size.height() - 1)
        return {};  // reaches beyond the glyph's box: not to be trusted
    std::vector<quint8> mask(size_t(touched.width()) * touched.height());
    for (int y = 0; y < touched.height(); ++y)
        for (int x = 0; x < touched.width(); ++x)
            mask[size_t(y) * touched.width() + x] = touches(touched.left() + x, touched.top() + y);
    // Adding (left, top) turns image coordinates into an offset from the glyph's origin: a first
    // touched column of 4 with left = -3 gives 1.
    return {on.copy(touched), touched.topLeft() + QPoint(left, top), std::move(mask), true};
}

const TSkinGlyphTiles::Tile* TSkinGlyphTiles::Find(const TSkinGlyphs& g, quint8 font, quint32 index, int x64, int y64,
                                                   const QColor& fill, const QColor& ink)
{
    // The device's resolution is not part of the key, so Draw has to clear the tiles whenever it
    // changes.
    const Key key{g.serial, index, font, quint8(x64), quint8(y64), fill.rgb(), ink.rgba()};
    auto it = tiles_.constFind(key);
    if (it == tiles_.constEnd()) {
        Tile tile = Make(g.RawFont(font), index, x64, y64, fill, ink, dpiX_, dpiY_);
        bytes_ += tile.image.sizeInBytes() + qsizetype(tile.touched.size() + sizeof(Tile));
        // Past the budget the whole cache is emptied rather than single tiles being chosen; the
        // tile just made is inserted afterwards.
        if (bytes_ > kBytes) {
            tiles_.clear();
            bytes_ = 0;
        }
        it = tiles_.insert(key, std::move(tile));
    }
    // Unusable tiles stay cached as well, so a failing glyph is not rendered again. The pointer
    // leads into the hash and holds only until the next Find, which may insert or clear.
    return it->usable ? &*it : nullptr;
}

// Composes the line in scratch_ and touches the painter only in the final drawImage, so each
// earlier return of false leaves the device as it was.
bool TSkinGlyphTiles::Draw(QPainter* p, const QRect& area, const QColor& fill, const QColor& ink, TSkinGlyphs& g,
                           const QPointF& origin, qsizetype count)
{
    if (!Takes(p, fill) || area.isEmpty() || area.width() > 4096 || area.height() > 256)
        return false;
    const QPaintDevice* device = p->device();
    if (dpiX_ != device->logicalDpiX() || dpiY_ != device->logicalDpiY()) {
        tiles_.clear();
        bytes_ = 0;
        dpiX_ = device->logicalDpiX();
        dpiY_ = device->logicalDpiY();
    }
    const int w = area.width(), h = area.height();
    if (scratch_.width() < w || scratch_.height() < h) {
        // The old painter must end before the image under it is replaced. The scratch only grows,
        // so it can be larger than the current area.
        blender_.reset();
        scratch_ = QImage(std::max(w, scratch_.width()), std::max(h, scratch_.height()), QImage::Format_RGB32);
    }
    const QRgb plain = fill.rgb();
    for (int y = 0; y < h; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(scratch_.scanLine(y)), w, plain);
    // Rows here are w apart, the area's width and not the scratch's, which is why the mask is laid
    // out afresh for each line.
    touched_.assign(size_t(w) * h, 0);
    // Where the painter puts a glyph: its position on the device in 64ths of a pixel, cut
    // towards zero.
    const qreal dx = p->deviceTransform().dx(), dy = p->deviceTransform().dy();
    const int left = area.x() + int(dx), top = area.y() + int(dy);  // the area on the device
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF at = origin + g.positions[i] + QPointF(dx, dy);
        // Negative positions are refused because the cut towards zero and the split into whole
        // pixel and fraction below agree only from 0 up. The upper bound keeps the product with 64
        // within an int.
        if (at.x() < 0 || at.y() < 0 || at.x() > 1e6 || at.y() > 1e6)
            return false;
        // For x = 12.7 this gives 812, which splits into pixel 12 (812 >> 6) and fraction 44 (812
        // & 63).
        const int fx = int(at.x() * 64), fy = int(at.y() * 64);
        const Tile* tile = Find(g, g.fonts[i], g.indexes[i], fx & 63, fy & 63, fill, ink);
        if (!tile)
            return false;
        if (tile->image.isNull())
            continue;
        const int x = (fx >> 6) - left + tile->offset.x(), y = (fy >> 6) - top + tile->offset.y();
        const int tw = tile->image.width(), th = tile->image.height();
        if (x < 0 || y < 0 || x + tw > w || y + th > h)
            return false;  // out of the area, which the painter would not cut it to
        // Decided for the whole glyph before any pixel is written: one pixel in common with an
        // earlier glyph sends all of it to the blender.
        bool shared = false;
        for (int row = 0; row < th && !shared; ++row) {
            const quint8* mine = tile->touched.data() + size_t(row) * tw;
            const quint8* theirs = touched_.data() + size_t(y + row) * w + x;
            for (int c = 0; c < tw && !shared; ++c)
                shared = mine[c] && theirs[c];
        }
        for (int row = 0; row < th; ++row) {
            const quint8* mine = tile->touched.data() + size_t(row) * tw;
            quint8* theirs = touched_.data() + size_t(y + row) * w + x;
            const auto* from = reinterpret_cast<const QRgb*>(tile->image.constScanLine(row));
            auto* to = reinterpret_cast<QRgb*>(scratch_.scanLine(y + row)) + x;
            for (int c = 0; c < tw; ++c)
                if (mine[c]) {
                    theirs[c] = 1;
                    // A tile's pixels were blended on the bare fill, so copying them over an
                    // earlier glyph would erase its ink. The mask is marked in both cases, so
                    // later glyphs see this one.
                    if (!shared)
                        to[c] = from[c];
                }
        }
        if (shared) {
            // Blended over what is there, at the same place inside its pixel.
            if (!blender_)
                blender_ = std::make_unique<QPainter>(&scratch_);
            // Set each time because the blender outlives the line and may still hold another
            // line's ink.
            blender_->setPen(ink);
            QGlyphRun& run = g.runs[g.fonts[i]];
            run.setRawData(&g.indexes[i], &kAtOrigin, 1);
            blender_->drawGlyphRun(QPointF(((fx >> 6) - left) + (fx & 63) / 64.0, ((fy >> 6) - top) + (fy & 63) / 64.0),
                                   run);
        }
    }
    // The source rectangle is needed because the scratch may be larger than the area and hold
    // older pixels beyond it.
    p->drawImage(area.topLeft(), scratch_, QRect(0, 0, w, h));
    return true;
}
