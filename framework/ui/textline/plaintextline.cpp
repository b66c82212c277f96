#include "framework/ui/textline/plaintextline.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <memory>

bool PlainScript(QChar c)
{
    if (c.unicode() < 0x0300)
        return c.unicode() >= 0x20;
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

TSkinGlyphs::TSkinGlyphs(const QFont& f) : font(f), raw(QRawFont::fromFont(f))
{
    if (!raw.isValid())
        return;
    runs.resize(1);
    runs[0].setRawFont(raw);
    ellipsis = Lookup(u'\u2026');
}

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

bool DrawPlainTextLine(QPainter* p, const QRect& r, int flags, const QString& text)
{
    // Set where the layout sets one line: a box of the font's ascent and descent centred in the
    // rectangle, the advances summed from its left, right or centre.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace() || !(flags & Qt::AlignVCenter) ||
        (flags & ~int(Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine |
                      Qt::TextDontClip)) ||
        p->layoutDirection() == Qt::RightToLeft)
        return false;
    if (const QCoreApplication* app = QCoreApplication::instance(); !app || QThread::currentThread() != app->thread())
        return false;
    // Kept for the process: fonts must not be let go after the application.
    static auto* glyphs = new std::unique_ptr<TSkinGlyphs>;
    if (!*glyphs || (*glyphs)->font != p->font())
        *glyphs = std::make_unique<TSkinGlyphs>(p->font());
    TSkinGlyphs& g = **glyphs;
    if (!g.raw.isValid())
        return false;
    const qsizetype n = text.size();
    g.indexes.resize(n);
    g.positions.resize(n);
    g.fonts.resize(n);
    qreal width = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (!PlainScript(c))
            return false;
        const TSkinGlyphs::Glyph glyph = g.Lookup(c.unicode());
        if (glyph.index == 0)
            return false;
        g.indexes[i] = glyph.index;
        g.fonts[i] = glyph.font;
        g.positions[i] = QPointF(width, 0);
        width += glyph.advance;
    }
    qreal ascent = 0, descent = 0;
    g.LineBox(n, ascent, descent);
    const qreal height = ascent + descent;
    if (width > r.width())
        return false;  // the layout cuts such a line at the rectangle's sides
    // A line taller than its box is centred on it and cut to it, as drawText clips it.
    const bool clip = height > r.height() && !(flags & Qt::TextDontClip);
    qreal x = r.x();
    if (flags & Qt::AlignRight)
        x += r.width() - width;
    else if (flags & Qt::AlignHCenter)
        x += (r.width() - width) / 2;
    if (clip) {
        p->save();
        p->setClipRect(r, Qt::IntersectClip);
    }
    g.Draw(p, QPointF(x, r.y() + (r.height() - height) / 2 + ascent), n);
    if (clip)
        p->restore();
    return true;
}
