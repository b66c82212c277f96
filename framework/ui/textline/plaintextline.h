#pragma once
// Plain lines of text set from a font's glyphs without the text layout: grids label every row
// they scroll past, and the layout shapes each label. Shared by the skinned grids and the tree
// grid, which sits below the window framework.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QImage>
#include <QRawFont>

#include <memory>
#include <vector>

class QPainter;
class QRect;

// Glyphs of one font: index and advance per character, looked up once. A character the font
// lacks is set in the font the text layout falls back to for it, found once: a desk's font
// rarely holds Chinese, and each such label would otherwise go through the layout.
struct TSkinGlyphs {
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
        quint8 font = 0;  // 0 the font itself, k its k-th fallback
    };
    QFont font;
    quint64 serial;  // tells tables apart: fallbacks are numbered per table
    QRawFont raw;
    QList<QRawFont> fallbacks;
    Glyph ellipsis;
    QHash<char16_t, Glyph> map;
    // Reused buffers of one line.
    QList<quint32> indexes;
    QList<QPointF> positions;
    QList<qreal> advances;
    QList<quint8> fonts;
    QList<QGlyphRun> runs;  // one per font

    explicit TSkinGlyphs(const QFont& f);
    // Index 0 is the missing glyph: the character is in no font this table may use.
    Glyph Lookup(char16_t c)
    {
        auto it = map.constFind(c);
        if (it != map.constEnd())
            return *it;
        return Resolve(c);
    }
    const QRawFont& RawFont(quint8 f) const { return f == 0 ? raw : fallbacks[f - 1]; }
    // The line box of the first count glyphs: the largest ascent and descent of the fonts used,
    // as the layout measures a line that falls back.
    void LineBox(qsizetype count, qreal& ascent, qreal& descent) const;
    // The first count glyphs of the buffers at the baseline's origin, one run per font.
    void Draw(QPainter* p, const QPointF& origin, qsizetype count);

private:
    Glyph Resolve(char16_t c);
};

// Characters set one glyph each, left to right, with no shaping: Latin, Greek, Cyrillic,
// CJK and the shared punctuation, no combining marks.
bool PlainScript(QChar c);

// Whether lines may be set from glyphs on the painter's device: a raster one. Glyphs carry no
// characters, so any other device (a printer, a recording of what is drawn) is handed the text.
bool SetsGlyphsOn(QPainter* p);

// One line of plain text set from glyphs in the painter's font and pen, pixel for pixel where
// QPainter::drawText(rect, flags, text) sets it: grids label every row they scroll past, and the
// text layout shapes each label. False, with nothing drawn, for text that needs the layout
// (shaping, a line break, no room across, a glyph in no font the layout would use), off the
// user-interface thread and on a device glyphs are not set on (SetsGlyphsOn).
bool DrawPlainTextLine(QPainter* p, const QRect& r, int flags, const QString& text);
// The same on an area the caller filled with one opaque colour and holding the line: the line
// is set from glyphs blended once on that fill (TSkinGlyphTiles) where it can be.
bool DrawPlainTextLineOn(QPainter* p, const QRect& r, int flags, const QString& text, const QColor& fill, const QRect& area);

// Whether a picture of a cell drawn on an image lands on the painter's device pixel for pixel:
// whole device pixels, nothing blended beneath an opaque fill.
bool CopiesPixelForPixel(QPainter* p, const QColor& fill);

// Glyphs blended once on a fill, each cut to the pixels its drawing touches and kept by the
// glyph, its font, where it falls inside a pixel (the painter's 64ths) and the two colours. A
// line on a solid fill is then the fill and copies of its glyphs; a glyph touching a pixel an
// earlier one touched is blended there as the painter would. A desk's CJK font is set without
// hinting, and blending the edges of its glyphs is most of a grid's paint.
class TSkinGlyphTiles {
public:
    TSkinGlyphTiles();
    ~TSkinGlyphTiles();
    // Whether Draw may take a line on that painter and fill.
    static bool Takes(QPainter* p, const QColor& fill);
    // Paints area with fill and the first count glyphs of g with the baseline's origin there,
    // as filling it and drawing the glyphs would; false, with nothing drawn, when a glyph would
    // fall outside area or its pixels cannot be told.
    bool Draw(QPainter* p, const QRect& area, const QColor& fill, const QColor& ink, TSkinGlyphs& g, const QPointF& origin,
              qsizetype count);

private:
    struct Key {
        quint64 table = 0;
        quint32 index = 0;
        quint8 font = 0, x64 = 0, y64 = 0;
        QRgb fill = 0, ink = 0;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed)
    {
        return qHashMulti(seed, k.table, k.index, k.font, k.x64, k.y64, k.fill, k.ink);
    }
    struct Tile {
        QImage image;                 // null for a glyph that draws nothing
        QPoint offset;                // of its top left from the glyph's whole-pixel origin
        std::vector<quint8> touched;  // per pixel of the image
        bool usable = false;          // false when its pixels could not be told apart
    };
    static Tile Make(const QRawFont& font, quint32 index, int x64, int y64, const QColor& fill, const QColor& ink, int dpiX,
                     int dpiY);
    const Tile* Find(const TSkinGlyphs& g, quint8 font, quint32 index, int x64, int y64, const QColor& fill,
                     const QColor& ink);

    static constexpr qsizetype kBytes = 4 * 1024 * 1024;
    int dpiX_ = 0, dpiY_ = 0;
    QHash<Key, Tile> tiles_;
    qsizetype bytes_ = 0;
    QImage scratch_;                     // the area being composed
    std::vector<quint8> touched_;        // its pixels a glyph touched
    std::unique_ptr<QPainter> blender_;  // on the scratch, for glyphs that touch each other
};
