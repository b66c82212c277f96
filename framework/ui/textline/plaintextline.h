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

// Glyphs of one font: index and advance per character, looked up once.
struct TSkinGlyphs {
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
    };
    QFont font;
    QRawFont raw;
    Glyph ellipsis;
    QHash<char16_t, Glyph> map;
    // Reused buffers of one line.
    QList<quint32> indexes;
    QList<QPointF> positions;
    QList<qreal> advances;
    QGlyphRun run;

    explicit TSkinGlyphs(const QFont& f) : font(f), raw(QRawFont::fromFont(f))
    {
        if (!raw.isValid())
            return;
        run.setRawFont(raw);
        ellipsis = Lookup(u'\u2026');
    }
    // Index 0 is the missing glyph: the character is in a fallback font, if anywhere.
    Glyph Lookup(char16_t c)
    {
        auto it = map.constFind(c);
        if (it != map.constEnd())
            return *it;
        Glyph g;
        const QChar ch(c);
        quint32 index = 0;
        int n = 1;
        if (raw.glyphIndexesForChars(&ch, 1, &index, &n) && n == 1 && index != 0) {
            QPointF advance;
            raw.advancesForGlyphIndexes(&index, &advance, 1);
            g = {index, advance.x()};
        }
        map.insert(c, g);
        return g;
    }
};

// Characters set one glyph each, left to right, with no shaping: Latin, Greek, Cyrillic,
// CJK and the shared punctuation, no combining marks.
bool PlainScript(QChar c);

// One line of plain text set from glyphs in the painter's font and pen, pixel for pixel where
// QPainter::drawText(rect, flags, text) sets it: grids label every row they scroll past, and the
// text layout shapes each label. False, with nothing drawn, for text that needs the layout
// (shaping, a line break, no room across, a glyph of another font) and off the user-interface
// thread.
bool DrawPlainTextLine(QPainter* p, const QRect& r, int flags, const QString& text);
