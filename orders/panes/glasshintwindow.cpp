/*
 * Shows a multi-line hint as a small translucent window, and cuts texts at a separator.
 * ActivateHint splits and measures the text, keeps the lines, the line height and the panel size,
 * then places the window; paintEvent draws from these alone. The window is six pixels larger than
 * the panel each way, and the outer three at the right and bottom hold the shadow.
 */
#include "orders/panes/glasshintwindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace orders {

int CountSubstring(const QString& Text, const QString& Separator)
{
    // Overlapping matches count too: "aa" is found twice in "aaa", though SplitFirstPart would cut
    // there only once.
    return Separator.isEmpty() ? 0 : int(Text.count(Separator));
}

void SplitFirstPart(QString& Head, QString& Rest, const QString& Separator)
{
    const qsizetype at = Separator.isEmpty() ? -1 : Rest.indexOf(Separator);
    if (at < 0) {
        Head = Rest;
        Rest.clear();
        return;
    }
    // Head is taken before Rest is overwritten, so the two must be different strings. "a|b|c"
    // gives "a" and "b|c".
    Head = Rest.left(at);
    Rest = Rest.mid(at + Separator.size());
}

TGlassHintWindow::TGlassHintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("GlassHintWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

int TGlassHintWindow::ShadowAlpha(int step)
{
    // Darkened to 60, 70 and 80 % of the brightness: black at 40, 30 and 20 % opacity.
    static constexpr int kKept[] = {60, 70, 80};
    // Steps outside 0 to 2 take the nearest end; the three alphas are 102, 76 and 51.
    return (100 - kKept[qBound(0, step, 2)]) * 255 / 100;
}

void TGlassHintWindow::ActivateHint(const QRect& Rect, const QString& Hint)
{
    if (Hint.isEmpty())
        return;
    lines_.clear();
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString& line : Hint.split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.isEmpty())
            continue;
        lines_ << text;
        widest = qMax(widest, fm.horizontalAdvance(text));
    }
    if (lines_.isEmpty())
        return;
    lineHeight_ = fm.boundingRect(QStringLiteral("text")).height();
    // Two lines of height 15 make a panel 2 * 17 + 6 = 40 high.
    panel_ = QSize(widest + 10, int(lines_.size()) * (lineHeight_ + 2) + 6);
    const QSize size = panel_ + QSize(6, 6);
    resize(size);
    // Inside the screen the corner lies on, left and top edges first.
    const QScreen* screen = QGuiApplication::screenAt(Rect.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QPoint at = Rect.topLeft();
    if (screen) {
        const QRect avail = screen->availableGeometry();
        // right() is the last pixel inside, hence the + 1. A hint 200 wide at 1800 on a 1920
        // screen moves to 1720; qMax comes last, so a hint wider than the screen keeps its left
        // edge visible.
        at.setX(qMax(avail.left(), qMin(at.x(), avail.right() + 1 - size.width())));
        at.setY(qMax(avail.top(), qMin(at.y(), avail.bottom() + 1 - size.height())));
    }
    move(at);
    show();
    raise();
    update();
}

void TGlassHintWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Source mode replaces the old pixels; painting transparent over them would leave the last
    // hint standing.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const int w = width(), h = height();
    // The shadow: three rows below and three columns to the right, lightening outwards.
    for (int step = 0; step < 3; ++step) {
        const QColor shade(0, 0, 0, ShadowAlpha(step));
        p.fillRect(QRect(2, h - 3 + step, w - 5, 1), shade);
        p.fillRect(QRect(w - 3 + step, 2, 1, h - 5), shade);
    }
    // The corner pixels lighten by a tenth per pixel to the right, at most to 90 %.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // The outermost pixel would reach 60 + 20 + 20 = 100 and vanish; the cap leaves it an
            // alpha of 25.
            const int kept = qMin(90, 60 + 10 * row + 10 * col);
            p.fillRect(QRect(w - 3 + col, h - 3 + row, 1, 1), QColor(0, 0, 0, (100 - kept) * 255 / 100));
        }
    // The frame, then the panel in the hint colour with its lines.
    const QRect frame(0, 0, w - 3, h - 3);
    p.fillRect(frame, palette().color(QPalette::ToolTipBase));
    p.setPen(QColor(0xA0, 0xA0, 0xA4));
    p.drawLine(frame.topLeft(), frame.topRight() - QPoint(1, 0));
    p.drawLine(frame.topLeft(), frame.bottomLeft() - QPoint(0, 1));
    p.setPen(palette().color(QPalette::Dark));
    // The light lines stop a pixel short, so the bottom-left and top-right corners belong to the
    // dark pair.
    p.drawLine(frame.bottomLeft(), frame.bottomRight());
    p.drawLine(frame.topRight(), frame.bottomRight());
    p.setPen(palette().color(QPalette::ToolTipText));
    QRect line(2 + 4, 2 + 4, panel_.width() - 4, lineHeight_);
    for (const QString& text : lines_) {
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
        line.translate(0, lineHeight_ + 2);
    }
}

}  // namespace orders
