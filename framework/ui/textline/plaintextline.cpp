#include "framework/ui/textline/plaintextline.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>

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
    qreal width = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (!PlainScript(c))
            return false;
        const TSkinGlyphs::Glyph glyph = g.Lookup(c.unicode());
        if (glyph.index == 0)
            return false;
        g.indexes[i] = glyph.index;
        g.positions[i] = QPointF(width, 0);
        width += glyph.advance;
    }
    const qreal ascent = g.raw.ascent();
    const qreal height = ascent + g.raw.descent();
    if (width > r.width())
        return false;  // the layout cuts such a line at the rectangle's sides
    // A line taller than its box is centred on it and cut to it, as drawText clips it.
    const bool clip = height > r.height() && !(flags & Qt::TextDontClip);
    qreal x = r.x();
    if (flags & Qt::AlignRight)
        x += r.width() - width;
    else if (flags & Qt::AlignHCenter)
        x += (r.width() - width) / 2;
    g.run.setRawData(g.indexes.constData(), g.positions.constData(), int(n));
    if (clip) {
        p->save();
        p->setClipRect(r, Qt::IntersectClip);
    }
    p->drawGlyphRun(QPointF(x, r.y() + (r.height() - height) / 2 + ascent), g.run);
    if (clip)
        p->restore();
    return true;
}
