#pragma once
// Plain lines of text set from a font's glyphs without the text layout: grids label every row
// they scroll past, and the layout shapes each label. Shared by the skinned grids and the tree
// grid, which sits below the window framework.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>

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

// One line of plain text set from glyphs in the painter's font and pen, pixel for pixel where
// QPainter::drawText(rect, flags, text) sets it: grids label every row they scroll past, and the
// text layout shapes each label. False, with nothing drawn, for text that needs the layout
// (shaping, a line break, no room across, a glyph in no font the layout would use) and off the
// user-interface thread.
bool DrawPlainTextLine(QPainter* p, const QRect& r, int flags, const QString& text);
