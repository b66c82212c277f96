/*
 * Paints skin and resource pictures in code and returns each as a QImage. The four functions
 * outside the unnamed namespaces take a name, match it case-sensitively against tables and
 * patterns, and run one drawing function. That function makes an image, puts a Pen on it, paints
 * from back to front, and for borders, buttons and tabs cuts out the piece asked for. No picture
 * is cached, so each call paints afresh and shares only constant colours and lookup tables. A name
 * that fits no rule gives a null image, except in IconImage, which falls back to the logo.
 */
#include "support/face/skingen/art.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace art {
namespace {

// The palette: the caption blue of every frame, the accent of focus and selection, the
// skin window colour, and the few state colours the business icons share.
const QColor kCaption(41, 85, 115);
const QColor kCaptionDark(30, 64, 88);
const QColor kAccent(38, 123, 172);
const QColor kAccentDark(28, 98, 142);
const QColor kAccentSoft(65, 135, 160);
const QColor kWindow(251, 251, 252);
const QColor kLine(186, 199, 212);
const QColor kInk(70, 86, 102);
const QColor kGreen(36, 158, 98);
const QColor kAmber(234, 158, 38);
const QColor kOrange(226, 120, 48);
const QColor kRed(214, 66, 58);
const QColor kGrey(150, 160, 172);
const QColor kPurple(118, 92, 188);
const QColor kTeal(24, 150, 150);
// The buy and sell colours also serve the price arrows and the two amount check boxes, so a change
// here shows in all of them.
const QColor kBuy(212, 62, 56);
const QColor kSell(20, 146, 104);

// Qt substitutes another family when this one is not installed. The texts are placed at fixed
// coordinates, so another font changes how well they fit.
const char* const kFontFamily = "Noto Sans CJK SC";

// The start of a picture with transparent parts. A new QImage holds undefined pixels, so the fill
// is needed wherever the drawing leaves gaps, such as outside rounded corners. The premultiplied
// format is the one QPainter blends fastest.
QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A painter bound to one image for its whole life; painting ends when it goes out of scope. It
// adds two modes, stroke for lines only and fill for areas only. Each call replaces both the pen
// and the brush, so a shape that needs an outline and a filling sets them directly with setPen and
// setBrush.
class Pen : public QPainter {
public:
    explicit Pen(QImage& image) : QPainter(&image)
    {
        setRenderHint(QPainter::Antialiasing);
        setRenderHint(QPainter::TextAntialiasing);
        setRenderHint(QPainter::SmoothPixmapTransform);
    }
    // Clears the brush as well, so a path or rectangle drawn next stays hollow. Round caps and
    // joins let separately drawn lines meet without notches, which the arrow heads rely on.
    void stroke(const QColor& c, qreal width)
    {
        QPen p(c, width);
        p.setCapStyle(Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
        setPen(p);
        setBrush(Qt::NoBrush);
    }
    // Drops the pen, so the shape keeps exactly the size given; an outline would add half its
    // width on each side. Any later line needs a new stroke or setPen, because without a pen
    // nothing of it is drawn.
    void fill(const QBrush& b)
    {
        setPen(Qt::NoPen);
        setBrush(b);
    }
};

// Sets the alpha outright and does not scale the one the colour already has. The argument is a
// copy, so the palette constants can be passed in.
QColor alpha(QColor c, int a)
{
    c.setAlpha(a);
    return c;
}

// The size is in pixels, not points, so text keeps its place in these fixed-size pictures whatever
// the screen resolution. Qt needs a running QGuiApplication before fonts are used, which holds for
// each picture that carries text.
QFont font(int pixelSize, bool bold = false)
{
    QFont f(QString::fromLatin1(kFontFamily));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Top and bottom are painter coordinates, not fractions of the shape, so they have to match the
// place where the brush is used. Beyond the two ends the gradient goes on with the nearer end
// colour.
QLinearGradient vertical(qreal top, qreal bottom, const QColor& a, const QColor& b)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// Makes a deep copy, so the piece stays valid after the whole picture is gone.
QImage slice(const QImage& whole, int x, int y, int w, int h)
{
    return whole.copy(x, y, w, h);
}

// ---- Three-piece faces (left, mid, right) -------------------------------------------------

enum class Face { Normal, Over, Focus, Down };

// Maps the state words of the keys to four faces, with two words each for the pointer and the
// pressed look. Any other word, "normal" and an empty one included, gives the normal face, so a
// misspelt state still produces a picture. The login, exit and net buttons use upper-case words
// and do not pass through here.
Face faceOf(const QByteArray& state)
{
    if (state == "over" || state == "hover")
        return Face::Over;
    if (state == "focus")
        return Face::Focus;
    if (state == "down" || state == "selected")
        return Face::Down;
    return Face::Normal;
}

struct FaceColours {
    QColor top, bottom, border;
};

// The pressed face is darker at the top than at the bottom, the reverse of the other faces, which
// makes it look sunken.
FaceColours buttonColours(Face f)
{
    switch (f) {
    case Face::Over:
        return {QColor(245, 250, 255), QColor(222, 237, 250), QColor(96, 156, 204)};
    case Face::Focus:
        return {QColor(255, 255, 255), QColor(236, 242, 248), kAccent};
    case Face::Down:
        return {QColor(206, 225, 242), QColor(222, 235, 247), kAccentDark};
    case Face::Normal:
    default:
        return {QColor(255, 255, 255), QColor(235, 240, 245), QColor(176, 190, 204)};
    }
}

// A whole button face, later cut into its three pieces.
QImage buttonWhole(Face f, int w, int h, qreal radius, int separatorAt)
{
    QImage img = canvas(w, h);
    Pen p(img);
    const FaceColours c = buttonColours(f);
    // The half-pixel offset puts the middle of a one-pixel pen on pixel centres. With antialiasing
    // on, a border at whole coordinates would blur over two pixel rows. The width is w - 1 so that
    // the right edge falls on the last column; the same pattern recurs in the other outlined
    // shapes.
    const QRectF r(0.5, 0.5, w - 1, h - 1);
    p.setPen(QPen(c.border, 1));
    p.setBrush(vertical(0, h, c.top, c.bottom));
    p.drawRoundedRect(r, radius, radius);
    // A soft inner highlight keeps the face from looking flat.
    p.stroke(alpha(Qt::white, f == Face::Down ? 60 : 170), 1);
    p.drawLine(QPointF(radius, 1.5), QPointF(w - radius, 1.5));
    // The focus ring lies one pixel inside the border, with a radius smaller by one so that both
    // curves run parallel.
    if (f == Face::Focus) {
        p.stroke(alpha(kAccent, 70), 1);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
    // Zero means no separator. Otherwise a dark line fills the column at separatorAt and a light
    // one the column to its right, which together look like a groove.
    if (separatorAt > 0) {
        p.stroke(alpha(c.border, 130), 1);
        p.drawLine(QPointF(separatorAt + 0.5, 5), QPointF(separatorAt + 0.5, h - 5));
        p.stroke(alpha(Qt::white, 150), 1);
        p.drawLine(QPointF(separatorAt + 1.5, 5), QPointF(separatorAt + 1.5, h - 5));
    }
    return img;
}

// Cuts a face into fixed ends and a middle. The two end widths must add up to less than the
// picture's width, or no middle is left: a 12 wide face with ends of 4 and 4 keeps 4 columns. Any
// piece name other than "left" and "right" gives the middle.
QImage threePiece(const QImage& whole, const QByteArray& piece, int leftW, int rightW)
{
    const int w = whole.width(), h = whole.height();
    if (piece == "left")
        return slice(whole, 0, 0, leftW, h);
    if (piece == "right")
        return slice(whole, w - rightW, 0, rightW, h);
    return slice(whole, leftW, 0, w - leftW - rightW, h);
}

// Draws the whole face for each request and returns one piece of it. Because the three pieces are
// cut from identical drawings, their borders and gradients line up when they are put side by side
// again.
QImage buttonPiece(const QByteArray& kind, const QByteArray& state, const QByteArray& piece)
{
    const Face f = faceOf(state);
    // Of the 34 columns the left piece takes 0 to 3, the middle 4 to 7 and the right 8 to 33. The
    // separator stands in column 8, so it becomes the first column of the right piece and never
    // lands in the middle one. Changing one of these numbers means changing the others.
    if (kind == "bitbtn") {
        // The right piece carries the glyph, behind a thin separator.
        const QImage whole = buttonWhole(f, 34, 24, 3, 8);
        return threePiece(whole, piece, 4, 26);
    }
    if (kind == "speedbtn") {
        const QImage whole = buttonWhole(f, 12, 22, 2, 0);
        return threePiece(whole, piece, 4, 4);
    }
    const QImage whole = buttonWhole(f, 12, 24, 3, 0);
    return threePiece(whole, piece, 4, 4);
}

// Tabs are cut like buttons but have an open lower edge, so a selected tab flows into the page
// below it. They are 28 high, the same as the strip from pageControlBg.
QImage tabPiece(const QByteArray& state, const QByteArray& piece)
{
    const int w = 12, h = 28;
    QImage img = canvas(w, h);
    {
        Pen p(img);
        // The path runs up the left side, over the two rounded corners and down the right side,
        // and is not closed. The brush still fills it as if it were, but the pen leaves the bottom
        // without a line.
        QPainterPath path;
        const qreal r = 4;
        path.moveTo(0.5, h);
        path.lineTo(0.5, r + 0.5);
        path.quadTo(0.5, 0.5, r + 0.5, 0.5);
        path.lineTo(w - r - 0.5, 0.5);
        path.quadTo(w - 0.5, 0.5, w - 0.5, r + 0.5);
        path.lineTo(w - 0.5, h);
        QColor top, bottom, border;
        // Here the raw state word is compared, so only "selected" and "over" differ from the
        // resting look; "hover" and "down" have no effect on a tab.
        if (state == "selected") {
            top = kWindow;
            bottom = kWindow;
            border = QColor(186, 200, 214);
        } else if (state == "over") {
            top = QColor(246, 250, 254);
            bottom = QColor(230, 240, 249);
            border = QColor(148, 184, 214);
        } else {
            top = QColor(234, 239, 245);
            bottom = QColor(222, 229, 237);
            border = QColor(196, 207, 219);
        }
        p.setPen(QPen(border, 1));
        p.setBrush(vertical(0, h, top, bottom));
        p.drawPath(path);
        if (state == "selected") {
            // The clip keeps the square accent strip inside the rounded corners. Without it the
            // strip would show in the transparent pixels beside them.
            p.setClipPath(path);
            p.fill(kAccent);
            p.drawRect(QRectF(0, 0, w, 3));
        } else if (state == "over") {
            p.setClipPath(path);
            p.fill(alpha(kAccent, 110));
            p.drawRect(QRectF(0, 0, w, 2));
        }
    }
    // The painter's block has ended by now, so painting is complete before the pieces are copied
    // out of the image.
    return threePiece(img, piece, 4, 4);
}

QImage textField(const QByteArray& piece)
{
    QImage whole = canvas(12, 24);
    {
        Pen p(whole);
        p.setPen(QPen(kLine, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(0.5, 0.5, 11, 23), 2.5, 2.5);
        // A faint line under the top border gives the field a slight inner shadow.
        p.stroke(alpha(kLine, 70), 1);
        p.drawLine(QPointF(2, 1.5), QPointF(10, 1.5));
    }
    return threePiece(whole, piece, 4, 4);
}

// Eight frame pieces cut from one drawn frame.
QImage framePiece(const QImage& whole, int left, int top, int right, int bottom, const QByteArray& piece)
{
    // Corners have a fixed size, and the edges take what is left between them. The whole must
    // therefore be wider than left plus right and higher than top plus bottom. The centre is not
    // offered, and any name not listed here gives the bottom right corner.
    const int w = whole.width(), h = whole.height();
    const int mw = w - left - right, mh = h - top - bottom;
    if (piece == "topleft")
        return slice(whole, 0, 0, left, top);
    if (piece == "topmid")
        return slice(whole, left, 0, mw, top);
    if (piece == "topright")
        return slice(whole, w - right, 0, right, top);
    // Both word orders are accepted for the two side pieces.
    if (piece == "midleft" || piece == "leftmid")
        return slice(whole, 0, top, left, mh);
    if (piece == "midright" || piece == "rightmid")
        return slice(whole, w - right, top, right, mh);
    if (piece == "bottomleft")
        return slice(whole, 0, h - bottom, left, bottom);
    if (piece == "bottommid")
        return slice(whole, left, h - bottom, mw, bottom);
    return slice(whole, w - right, h - bottom, right, bottom);
}

// The 8 by 8 whole with cuts of 2 leaves edge pieces 4 long. The corner radius of 1.5 stays within
// the 2 pixel corners, so the edge pieces hold straight lines only.
QImage editFrame(const QByteArray& piece)
{
    QImage whole = canvas(8, 8);
    {
        Pen p(whole);
        p.setPen(QPen(kLine, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(0.5, 0.5, 7, 7), 1.5, 1.5);
    }
    return framePiece(whole, 2, 2, 2, 2, piece);
}

QImage windowFrame(const QByteArray& piece)
{
    // Caption 30 high, frame 4 wide: the sizes a sizeable skinned form uses.
    const int w = 24, h = 46;
    // With cuts of 4, 30, 4 and 4 the middle is 16 wide and 12 high. These numbers, the size of
    // the whole and the line positions below depend on each other.
    QImage whole = canvas(w, h);
    {
        Pen p(whole);
        // Antialiasing is off so that whole-number rectangles cover whole pixels and the frame
        // lines stay one sharp pixel wide.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(whole.rect(), kCaption);
        p.fillRect(QRect(4, 29, w - 8, 1), QColor(34, 74, 102));
        p.setPen(kCaptionDark);
        p.setBrush(Qt::NoBrush);
        // A rectangle outline drawn with a one-pixel pen covers one column and one row more than
        // its size, hence w - 1 and h - 1 to end on the last pixels.
        p.drawRect(QRect(0, 0, w - 1, h - 1));
        p.setPen(QColor(35, 74, 101));
        // The inner line runs just outside the client area: column 3 and row 29 belong to the left
        // and caption pieces, column 20 and row 42 to the right and bottom pieces. It is therefore
        // complete when the eight pieces are put together.
        p.drawRect(QRect(3, 29, w - 7, h - 33));
    }
    return framePiece(whole, 4, 30, 4, 4, piece);
}

// ---- Caption buttons ---------------------------------------------------------------------

QImage captionButton(const QByteArray& which, const QByteArray& state)
{
    const bool close = which == "close";
    const int w = close ? 44 : 24, h = 18;
    QImage img = canvas(w, h);
    Pen p(img);
    const Face f = faceOf(state);
    if (close) {
        if (f == Face::Over)
            p.fill(QColor(224, 72, 58));
        else if (f == Face::Down)
            p.fill(QColor(178, 46, 38));
        if (f != Face::Normal)
            p.drawRect(QRectF(0, 0, w, h));
    } else if (f != Face::Normal) {
        // A light veil marks the pointer and a dark one the other active states. Both are
        // translucent, so they follow whatever caption colour lies below.
        p.fill(f == Face::Over ? alpha(Qt::white, 44) : alpha(Qt::black, 56));
        p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 2, 2);
    }
    const QColor ink = alpha(Qt::white, f == Face::Normal ? 225 : 255);
    p.stroke(ink, 1.3);
    const qreal cx = w / 2.0, cy = h / 2.0;
    if (close) {
        p.drawLine(QPointF(cx - 4, cy - 4), QPointF(cx + 4, cy + 4));
        p.drawLine(QPointF(cx + 4, cy - 4), QPointF(cx - 4, cy + 4));
    } else if (which == "min") {
        p.drawLine(QPointF(cx - 4.5, cy + 3.5), QPointF(cx + 4.5, cy + 3.5));
    } else if (which == "normal") {
        // Shown while the window is in its normal state: maximises it.
        p.drawRect(QRectF(cx - 4.5, cy - 4.5, 9, 9));
        // A second line one pixel under the top edge thickens it into a title bar.
        p.drawLine(QPointF(cx - 4.5, cy - 3.5), QPointF(cx + 4.5, cy - 3.5));
    } else if (which == "max") {
        // Shown while maximised: restores it.
        p.drawRect(QRectF(cx - 5, cy - 2, 7, 7));
        // The window behind is an open path that starts on the front window's top edge and ends on
        // its right edge. Only the part that would stick out is drawn, so no line crosses the
        // front window.
        QPainterPath back;
        back.moveTo(cx - 2.5, cy - 2);
        back.lineTo(cx - 2.5, cy - 4.5);
        back.lineTo(cx + 4.5, cy - 4.5);
        back.lineTo(cx + 4.5, cy + 2.5);
        back.lineTo(cx + 2, cy + 2.5);
        p.drawPath(back);
    } else if (which == "menubtn") {
        QPainterPath tri;
        tri.moveTo(cx - 4, cy - 1.5);
        tri.lineTo(cx + 4, cy - 1.5);
        tri.lineTo(cx, cy + 2.5);
        tri.closeSubpath();
        p.fill(ink);
        p.drawPath(tri);
    } else if (which == "resetminientbtn") {
        // Back to the full entrust window: a frame with an arrow leaving it.
        p.drawRoundedRect(QRectF(cx - 5, cy - 3, 8, 8), 1, 1);
        p.drawLine(QPointF(cx - 0.5, cy + 0.5), QPointF(cx + 5, cy - 5));
        p.drawLine(QPointF(cx + 1.5, cy - 5), QPointF(cx + 5, cy - 5));
        p.drawLine(QPointF(cx + 5, cy - 5), QPointF(cx + 5, cy - 1.5));
    }
    return img;
}

// Drawn for a light ground: the cross is grey at rest and turns white only when a red disc lies
// behind it. Focus shares the darker red of the pressed state.
QImage menuClose(const QByteArray& state)
{
    QImage img = canvas(15, 16);
    Pen p(img);
    const Face f = faceOf(state);
    QColor ink = kGrey;
    if (f != Face::Normal) {
        p.fill(f == Face::Over ? QColor(224, 72, 58) : QColor(178, 46, 38));
        p.drawEllipse(QRectF(1, 1.5, 13, 13));
        ink = Qt::white;
    }
    p.stroke(ink, 1.4);
    p.drawLine(QPointF(4.8, 5.3), QPointF(10.2, 10.7));
    p.drawLine(QPointF(10.2, 5.3), QPointF(4.8, 10.7));
    return img;
}

// ---- Small controls ----------------------------------------------------------------------

void drawCheck(Pen& p, const QRectF& box, const QColor& ink, qreal width)
{
    p.stroke(ink, width);
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.71);
    tick.lineTo(box.left() + box.width() * 0.77, box.top() + box.height() * 0.31);
    p.drawPath(tick);
}

// The tick wins over partial, which counts only for an unticked box. The fill colour likewise
// shows only when ticked, so the plain box looks the same whatever colour is passed.
QImage checkBox(const QColor& fillColour, bool tick, bool partial = false)
{
    QImage img = canvas(14, 14);
    Pen p(img);
    const QRectF box(0.5, 0.5, 13, 13);
    if (tick) {
        p.setPen(QPen(fillColour.darker(118), 1));
        p.setBrush(vertical(0, 14, fillColour.lighter(112), fillColour));
        p.drawRoundedRect(box, 2.5, 2.5);
        drawCheck(p, box, Qt::white, 1.8);
    } else {
        p.setPen(QPen(QColor(146, 162, 178), 1));
        p.setBrush(vertical(0, 14, Qt::white, QColor(240, 244, 248)));
        p.drawRoundedRect(box, 2.5, 2.5);
        // A partly checked box keeps the empty look and gets a solid square in the middle. The
        // square takes the accent colour, not fillColour.
        if (partial) {
            p.fill(kAccent);
            p.drawRoundedRect(QRectF(3.5, 3.5, 7, 7), 1.2, 1.2);
        }
    }
    return img;
}

QImage radioButton(bool checked)
{
    QImage img = canvas(14, 14);
    Pen p(img);
    p.setPen(QPen(checked ? kAccent : QColor(146, 162, 178), 1));
    p.setBrush(vertical(0, 14, Qt::white, QColor(240, 244, 248)));
    p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    if (checked) {
        p.fill(kAccent);
        p.drawEllipse(QRectF(3.5, 3.5, 7, 7));
    }
    return img;
}

// The body leaves one pixel free on each side, room for the border of the field it sits in. The
// line at the left divides it from the text. Focus and unknown states keep the normal colours.
QImage comboButton(const QByteArray& state)
{
    const int w = 18, h = 22;
    QImage img = canvas(w, h);
    Pen p(img);
    const Face f = faceOf(state);
    QColor top(247, 249, 251), bottom(236, 240, 245), ink(96, 112, 128);
    if (f == Face::Over) {
        top = QColor(240, 247, 254);
        bottom = QColor(220, 235, 249);
        ink = kAccent;
    } else if (f == Face::Down) {
        top = QColor(204, 224, 242);
        bottom = QColor(216, 232, 246);
        ink = kAccentDark;
    }
    p.fill(vertical(0, h, top, bottom));
    p.drawRect(QRectF(1, 1, w - 2, h - 2));
    p.stroke(QColor(205, 214, 224), 1);
    p.drawLine(QPointF(0.5, 3), QPointF(0.5, h - 3));
    p.stroke(ink, 1.5);
    QPainterPath chevron;
    chevron.moveTo(w / 2.0 - 3.5, h / 2.0 - 1.5);
    chevron.lineTo(w / 2.0, h / 2.0 + 2);
    chevron.lineTo(w / 2.0 + 3.5, h / 2.0 - 1.5);
    p.drawPath(chevron);
    return img;
}

// ---- Bars and backgrounds ----------------------------------------------------------------

QImage statusBarBg()
{
    QImage img = canvas(2, 27);
    Pen p(img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(img.rect(), vertical(0, 27, QColor(247, 249, 251), QColor(232, 237, 243)));
    p.fillRect(QRect(0, 0, 2, 1), QColor(204, 213, 223));
    p.fillRect(QRect(0, 1, 2, 1), Qt::white);
    return img;
}

QImage toolBarBg()
{
    QImage img = canvas(4, 32);
    Pen p(img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(img.rect(), vertical(0, 32, QColor(252, 253, 254), QColor(236, 241, 246)));
    p.fillRect(QRect(0, 31, 4, 1), QColor(210, 218, 227));
    return img;
}

QImage pageControlBg()
{
    QImage img = canvas(8, 28);
    Pen p(img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(img.rect(), vertical(0, 28, QColor(242, 245, 249), QColor(233, 238, 244)));
    // The last row carries the line on which the tabs stand.
    p.fillRect(QRect(0, 27, 8, 1), QColor(196, 207, 219));
    return img;
}

// Calm curves of a price line, used faintly on backgrounds and banners.
void drawMarketLines(Pen& p, const QRectF& area, const QColor& colour, int seed, int lines)
{
    for (int l = 0; l < lines; ++l) {
        QPainterPath path;
        const int steps = 48;
        for (int i = 0; i <= steps; ++i) {
            const qreal t = qreal(i) / steps;
            const qreal x = area.left() + t * area.width();
            // Two waves of different speed are added, at most 0.17 of the height either way. The
            // seed shifts their phase, and the line number changes both phase and speed, so the
            // lines do not run parallel.
            const qreal wave = std::sin(t * (5.0 + l * 1.7) + seed * 0.9 + l) * 0.12 +
                               std::sin(t * (11.0 + l) + seed * 2.3) * 0.05;
            // Painter y grows downwards, so a falling value means a rising line. The first line
            // goes from 0.72 of the height at the left to 0.38 at the right, before the waves are
            // added.
            const qreal trend = 0.72 - t * (0.34 + 0.06 * l);
            const qreal y = area.top() + area.height() * (trend + wave + 0.08 * l);
            if (i == 0)
                path.moveTo(x, y);
            else
                path.lineTo(x, y);
        }
        // With three lines and an alpha of 60 the strengths are 60, 40 and 20 and the widths 1.6,
        // 1.3 and 1.0. The width drops below zero from the seventh line on, so the count has to
        // stay at six or less.
        p.stroke(alpha(colour, colour.alpha() * (lines - l) / lines), 1.6 - 0.3 * l);
        p.drawPath(path);
    }
}

// A quiet row of candles, rising and falling like a day's bars.
void drawCandles(Pen& p, const QRectF& area, int seed)
{
    const int count = 28;
    const qreal step = area.width() / count;
    qreal close = 0.5;
    for (int i = 0; i < count; ++i) {
        const qreal open = close;
        // A sine step plus a small rise of 0.012 moves the close, held between 0.1 and 0.9. For
        // bar 0 with seed 1 the open is 0.5 and the sine of 2.1 is 0.863, so the close becomes
        // about 0.65.
        close = qBound(0.1, open + std::sin(i * 1.37 + seed * 2.1) * 0.16 + 0.012, 0.9);
        // The wicks reach 0.06 to 0.10 beyond the body and are held within 0.02 and 0.98, so they
        // stay inside the area.
        const qreal high = qMin(0.98, qMax(open, close) + 0.06 + 0.04 * std::abs(std::sin(i * 0.7 + seed)));
        const qreal low = qMax(0.02, qMin(open, close) - 0.06 - 0.04 * std::abs(std::cos(i * 0.9 + seed)));
        const qreal x = area.left() + i * step + step / 2;
        // Turns a value into a painter coordinate, flipping the direction because y grows
        // downwards.
        auto y = [&](qreal v) { return area.bottom() - v * area.height(); };
        const bool up = close >= open;
        const QColor c = alpha(Qt::white, up ? 60 : 32);
        p.stroke(c, 1);
        p.drawLine(QPointF(x, y(high)), QPointF(x, y(low)));
        p.fill(c);
        // The body is at least one pixel high, so a bar whose open and close are nearly equal is
        // still seen. Its top is the larger of the two values, whichever way the bar went.
        p.drawRect(QRectF(x - step * 0.3, y(qMax(open, close)), step * 0.6, qMax(1.0, std::abs(y(open) - y(close)))));
    }
}

// Measures come from the width of the rectangle, so it is meant for a square one. The same drawing
// serves from small icons up to the 112 pixel about picture.
void drawLogo(Pen& p, const QRectF& r)
{
    const qreal s = r.width();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(58, 150, 202));
    g.setColorAt(1, kCaption);
    p.fill(g);
    p.drawRoundedRect(r, s * 0.22, s * 0.22);
    // A translucent white layer over the upper half gives a slight shine.
    p.fill(alpha(Qt::white, 36));
    p.drawRoundedRect(QRectF(r.left(), r.top(), s, s * 0.5), s * 0.22, s * 0.22);
    // The line is a tenth of the size at most, but never under 1.4 pixels. That lower limit takes
    // over below about 15 pixels, where a thinner line would fade away.
    p.stroke(Qt::white, qMax(1.4, s * 0.095));
    QPainterPath line;
    line.moveTo(r.left() + s * 0.2, r.top() + s * 0.7);
    line.lineTo(r.left() + s * 0.42, r.top() + s * 0.48);
    line.lineTo(r.left() + s * 0.58, r.top() + s * 0.6);
    line.lineTo(r.left() + s * 0.8, r.top() + s * 0.3);
    p.drawPath(line);
    // The end point of the line gets a dot only from 24 pixels on; in smaller sizes it would blur
    // into the line.
    if (s >= 24) {
        p.fill(Qt::white);
        p.drawEllipse(QPointF(r.left() + s * 0.8, r.top() + s * 0.3), s * 0.07, s * 0.07);
    }
}

// The point is the left end of the title's baseline, not the top of the text. The subtitle follows
// 0.95 of the title size lower and one pixel to the right.
void drawBrandText(Pen& p, const QPointF& at, int titlePx, const QColor& colour, bool withSubtitle)
{
    p.setPen(colour);
    p.setFont(font(titlePx, true));
    p.drawText(at, QStringLiteral("TARN投资管理平台"));
    if (withSubtitle) {
        p.setPen(alpha(colour, 170));
        // The subtitle has 45 percent of the title size in whole pixels, but at least 10. A title
        // of 24 gives 10, one of 26 gives 11 and one of 30 gives 13.
        QFont f = font(qMax(10, titlePx * 45 / 100));
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        p.setFont(f);
        p.drawText(at + QPointF(1, titlePx * 0.95), QStringLiteral("INVESTMENT MANAGEMENT PLATFORM"));
    }
}

QImage windowBg()
{
    const int w = 960, h = 600;
    QImage img = canvas(w, h);
    Pen p(img);
    p.fillRect(img.rect(), vertical(0, h, QColor(246, 248, 251), QColor(230, 236, 243)));
    QRadialGradient glow(QPointF(w * 0.78, h * 0.25), w * 0.55);
    glow.setColorAt(0, alpha(Qt::white, 150));
    glow.setColorAt(1, alpha(Qt::white, 0));
    p.fillRect(img.rect(), glow);
    drawMarketLines(p, QRectF(0, h * 0.35, w, h * 0.6), alpha(kAccent, 34), 3, 3);
    // The opacity applies to everything painted from here on, so the logo and the brand text
    // become a watermark. It has to follow the gradients and curves, which are meant to keep their
    // own strength.
    p.setOpacity(0.10);
    drawLogo(p, QRectF(w - 210, h - 120, 64, 64));
    drawBrandText(p, QPointF(w - 136, h - 78), 26, kCaption, true);
    return img;
}

// Logo, text sizes and baselines are fractions of the height, so the height alone sets the scale.
// At 70 the logo is about 39 pixels, the title font 18 and the subtitle font 12, both cut to whole
// pixels.
QImage banner(int w, int h, const QString& subtitle)
{
    QImage img = canvas(w, h);
    Pen p(img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, kCaptionDark);
    g.setColorAt(0.6, kCaption);
    g.setColorAt(1, kAccent);
    p.fillRect(img.rect(), g);
    drawMarketLines(p, QRectF(w * 0.35, 0, w * 0.65, h), alpha(Qt::white, 60), 5, 3);
    const qreal logo = h * 0.56;
    drawLogo(p, QRectF(h * 0.24, (h - logo) / 2, logo, logo));
    p.setPen(Qt::white);
    p.setFont(font(int(h * 0.27), true));
    p.drawText(QPointF(h * 0.24 + logo + 12, h * 0.47), QStringLiteral("TARN投资管理平台"));
    p.setPen(alpha(Qt::white, 190));
    p.setFont(font(int(h * 0.18)));
    p.drawText(QPointF(h * 0.24 + logo + 13, h * 0.78), subtitle);
    return img;
}

// ---- Side bar, task bar, dialogs ---------------------------------------------------------

QImage sideButton(bool over)
{
    const int w = 120, h = 56;  // icon over caption
    QImage img = canvas(w, h);
    Pen p(img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Dark enough that the menu's own caption inks (teal at rest, orange under the pointer) read
    // at 3:1 or better.
    if (over) {
        p.fillRect(img.rect(), vertical(0, h, QColor(30, 78, 110), QColor(26, 68, 96)));
        // A light bar at the left edge marks the entry under the pointer, besides the change of
        // ground.
        p.fillRect(QRect(0, 0, 3, h), QColor(255, 255, 255, 210));
    } else {
        p.fillRect(img.rect(), vertical(0, h, QColor(26, 48, 66), QColor(22, 42, 58)));
    }
    // The faint light row at the top and the dark row at the bottom form a groove between buttons
    // that are stacked without a gap.
    p.fillRect(QRect(0, 0, w, 1), QColor(255, 255, 255, 22));
    p.fillRect(QRect(0, h - 1, w, 1), QColor(14, 28, 40));
    return img;
}

QImage sideBackground()
{
    QImage img = canvas(120, 36);
    Pen p(img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(img.rect(), QColor(22, 42, 58));
    // The last column is the dark edge of the bar. The width of 120 equals that of sideButton, so
    // buttons and background match.
    p.fillRect(QRect(119, 0, 1, 36), QColor(14, 28, 40));
    return img;
}

// The shell's menu glyphs on a canvas of size s: groups, items and the system commands.
void shellGlyph(Pen& p, const QByteArray& kind, qreal s, const QColor& ink)
{
    // The pen is 0.09 of the size but at least 1.2, so the strokes still show on a small canvas;
    // at 20 it is 1.8.
    p.stroke(ink, qMax(1.2, s * 0.09));
    if (kind == "trade") {  // two opposite arrows
        p.drawLine(QPointF(s * 0.32, s * 0.2), QPointF(s * 0.32, s * 0.8));
        p.drawLine(QPointF(s * 0.18, s * 0.34), QPointF(s * 0.32, s * 0.2));
        p.drawLine(QPointF(s * 0.46, s * 0.34), QPointF(s * 0.32, s * 0.2));
        p.drawLine(QPointF(s * 0.68, s * 0.2), QPointF(s * 0.68, s * 0.8));
        p.drawLine(QPointF(s * 0.54, s * 0.66), QPointF(s * 0.68, s * 0.8));
        p.drawLine(QPointF(s * 0.82, s * 0.66), QPointF(s * 0.68, s * 0.8));
    } else if (kind == "query") {  // a magnifier
        p.drawEllipse(QRectF(s * 0.18, s * 0.18, s * 0.44, s * 0.44));
        p.drawLine(QPointF(s * 0.56, s * 0.56), QPointF(s * 0.82, s * 0.82));
    } else if (kind == "system") {  // a gear
        const QPointF c(s / 2, s / 2);
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * M_PI / 4;
            // Each of the eight teeth is a short spoke from radius 0.26 to 0.4, standing clear of
            // the ring at 0.22.
            p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * s * 0.26, c + QPointF(std::cos(a), std::sin(a)) * s * 0.4);
        }
        p.drawEllipse(c, s * 0.22, s * 0.22);
    } else if (kind == "user") {  // head and shoulders
        p.drawEllipse(QRectF(s * 0.36, s * 0.16, s * 0.28, s * 0.28));
        p.drawArc(QRectF(s * 0.2, s * 0.5, s * 0.6, s * 0.5), 0, 180 * 16);
    } else if (kind == "key") {
        p.drawEllipse(QRectF(s * 0.16, s * 0.3, s * 0.34, s * 0.34));
        p.drawLine(QPointF(s * 0.5, s * 0.47), QPointF(s * 0.86, s * 0.47));
        p.drawLine(QPointF(s * 0.74, s * 0.47), QPointF(s * 0.74, s * 0.64));
    } else if (kind == "lock") {
        p.drawRoundedRect(QRectF(s * 0.22, s * 0.44, s * 0.56, s * 0.4), s * 0.06, s * 0.06);
        p.drawArc(QRectF(s * 0.32, s * 0.16, s * 0.36, s * 0.5), 0, 180 * 16);
    } else if (kind == "exit") {
        // The arc starts at 120 degrees and runs 300 degrees round to 60, which leaves a gap at
        // the top for the upright stroke.
        p.drawArc(QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.6), 120 * 16, 300 * 16);
        p.drawLine(QPointF(s * 0.5, s * 0.12), QPointF(s * 0.5, s * 0.5));
    } else if (kind == "layout") {
        p.drawRect(QRectF(s * 0.18, s * 0.2, s * 0.64, s * 0.6));
        p.drawLine(QPointF(s * 0.42, s * 0.2), QPointF(s * 0.42, s * 0.8));
    } else if (kind == "help") {
        // The arc begins at its lowest point and runs anticlockwise up the right side and over the
        // top to the left. Its lowest point is where the short stem starts.
        p.drawArc(QRectF(s * 0.3, s * 0.14, s * 0.4, s * 0.36), -90 * 16, 270 * 16);
        p.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.5, s * 0.64));
        // A single point takes the width and the round cap of the pen, so it appears as a dot.
        p.drawPoint(QPointF(s * 0.5, s * 0.82));
    } else if (kind == "candle") {  // two candles on their wicks
        for (int i = 0; i < 2; ++i) {
            // The second candle stands 0.32 further right and starts higher, so the pair appears
            // to rise.
            const qreal x = s * (0.34 + i * 0.32), top = s * (i ? 0.16 : 0.3);
            p.drawLine(QPointF(x, top), QPointF(x, top + s * 0.56));
            p.drawRect(QRectF(x - s * 0.09, top + s * 0.14, s * 0.18, s * 0.28));
        }
    } else if (kind == "chart") {  // a rising line over its axes
        p.drawLine(QPointF(s * 0.18, s * 0.16), QPointF(s * 0.18, s * 0.82));
        p.drawLine(QPointF(s * 0.18, s * 0.82), QPointF(s * 0.84, s * 0.82));
        p.drawLine(QPointF(s * 0.28, s * 0.66), QPointF(s * 0.46, s * 0.46));
        p.drawLine(QPointF(s * 0.46, s * 0.46), QPointF(s * 0.6, s * 0.56));
        p.drawLine(QPointF(s * 0.6, s * 0.56), QPointF(s * 0.8, s * 0.26));
    } else if (kind == "instruction") {  // a sheet with its lines
        p.drawRect(QRectF(s * 0.24, s * 0.14, s * 0.52, s * 0.72));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(s * 0.34, s * (0.34 + i * 0.16)), QPointF(s * 0.66, s * (0.34 + i * 0.16)));
    } else if (kind == "portfolio") {  // a pie with one slice out
        // The arc covers the three quarters that leave the top right corner open. The fourth
        // quarter is drawn from a circle of the same size moved by 0.08 to the right and up, so it
        // looks pulled out.
        p.drawArc(QRectF(s * 0.16, s * 0.18, s * 0.6, s * 0.6), 90 * 16, 270 * 16);
        p.drawLine(QPointF(s * 0.46, s * 0.48), QPointF(s * 0.46, s * 0.18));
        p.drawLine(QPointF(s * 0.46, s * 0.48), QPointF(s * 0.76, s * 0.48));
        p.drawArc(QRectF(s * 0.24, s * 0.1, s * 0.6, s * 0.6), 0, 90 * 16);
    } else if (kind == "risk") {  // a shield
        p.drawLine(QPointF(s * 0.5, s * 0.12), QPointF(s * 0.8, s * 0.24));
        p.drawLine(QPointF(s * 0.5, s * 0.12), QPointF(s * 0.2, s * 0.24));
        p.drawLine(QPointF(s * 0.2, s * 0.24), QPointF(s * 0.24, s * 0.56));
        p.drawLine(QPointF(s * 0.8, s * 0.24), QPointF(s * 0.76, s * 0.56));
        p.drawLine(QPointF(s * 0.24, s * 0.56), QPointF(s * 0.5, s * 0.86));
        p.drawLine(QPointF(s * 0.76, s * 0.56), QPointF(s * 0.5, s * 0.86));
    } else if (kind == "settle") {  // a stack of coins
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QRectF(s * 0.22, s * (0.18 + i * 0.2), s * 0.56, s * 0.24));
    } else {  // a list
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(s * 0.26, s * (0.3 + i * 0.2)), QPointF(s * 0.74, s * (0.3 + i * 0.2)));
    }
}

// The glyph of a menu number: its group's, else its thousand's.
QByteArray menuKind(const QByteArray& number)
{
    // Groups that share a thousand with another have glyphs of their own.
    if (number == "1810")
        return "candle";
    // The two full numbers are tested before the prefixes and the first digit, since the more
    // general rules would give them another glyph: "1810" would become "trade" by its first digit.
    if (number == "5850")
        return "chart";
    // Numbers starting with 5 are told apart by their second digit. 54 and 55 share one glyph, 56
    // has another, and the rest, such as 5700, end up as "list".
    if (number.startsWith("54") || number.startsWith("55"))
        return "instruction";
    if (number.startsWith("56"))
        return "portfolio";
    // An empty number is treated as "0" because at(0) must not be called on an empty array. It
    // then takes the default branch.
    switch (number.isEmpty() ? '0' : number.at(0)) {
    case '6':
        return "risk";
    case '8':
        return "settle";
    case '1':
        return "trade";
    case '2':
        return "query";
    case '9':
        return "system";
    default:
        return "list";
    }
}

// The inks are light and meant for the dark ground of sideButton. The plain menuIcon uses the same
// pair, so both kinds of icon look alike in one menu.
QImage menuGroupIcon(const QByteArray& number, bool over)
{
    QImage img = canvas(20, 20);
    Pen p(img);
    shellGlyph(p, menuKind(number), 20, over ? QColor(Qt::white) : QColor(200, 222, 238));
    return img;
}

QImage menuIcon(bool over)
{
    QImage img = canvas(20, 20);
    Pen p(img);
    const QColor ink = over ? Qt::white : QColor(200, 222, 238);
    p.fill(ink);
    // Four squares in two rows and two columns: the remainder of i picks the column and the
    // quotient the row, at offsets 3 and 11.
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(3 + (i % 2) * 8, 3 + (i / 2) * 8, 6, 6), 1.5, 1.5);
    return img;
}

QImage secondLevelBackground()
{
    QImage img = canvas(120, 35);
    Pen p(img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(img.rect(), QColor(236, 242, 247));
    p.fillRect(QRect(119, 0, 1, 35), QColor(205, 215, 225));
    return img;
}

QImage secondLevelButton()
{
    const int w = 110, h = 30;
    QImage img = canvas(w, h);
    Pen p(img);
    p.setPen(QPen(QColor(204, 214, 225), 1));
    p.setBrush(vertical(0, h, Qt::white, QColor(243, 246, 250)));
    // Two pixels stay free above and below the rounded face, so stacked buttons keep a gap in
    // which the background shows.
    p.drawRoundedRect(QRectF(0.5, 2.5, w - 1, h - 5), 3, 3);
    p.fill(kAccentSoft);
    p.drawEllipse(QRectF(8, h / 2.0 - 2.5, 5, 5));
    return img;
}

QImage taskTab(const QByteArray& state)
{
    const int w = 96, h = 21;
    QImage img = canvas(w, h);
    Pen p(img);
    // As with the page tabs, the outline stays open at the bottom so that the tab joins what lies
    // below. This picture is returned whole and not cut into pieces.
    QPainterPath path;
    path.moveTo(0.5, h);
    path.lineTo(0.5, 4);
    path.quadTo(0.5, 0.5, 4, 0.5);
    path.lineTo(w - 4, 0.5);
    path.quadTo(w - 0.5, 0.5, w - 0.5, 4);
    path.lineTo(w - 0.5, h);
    const Face f = faceOf(state);
    // Both "selected" and "down" arrive here as the pressed face and give the active tab. Focus
    // looks like a tab at rest.
    if (f == Face::Down) {
        p.setPen(QPen(QColor(186, 200, 214), 1));
        p.setBrush(kWindow);
    } else if (f == Face::Over) {
        p.setPen(QPen(QColor(150, 184, 212), 1));
        p.setBrush(vertical(0, h, QColor(248, 251, 254), QColor(232, 241, 249)));
    } else {
        p.setPen(QPen(QColor(190, 202, 214), 1));
        p.setBrush(vertical(0, h, QColor(236, 240, 245), QColor(222, 229, 236)));
    }
    p.drawPath(path);
    if (f == Face::Down) {
        // The clip holds the accent strip within the rounded upper corners.
        p.setClipPath(path);
        p.fill(kAccent);
        p.drawRect(QRectF(0, 0, w, 2.5));
    }
    return img;
}

QImage taskBarBg()
{
    QImage img = canvas(8, 21);
    Pen p(img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(img.rect(), vertical(0, 21, QColor(221, 229, 237), QColor(210, 219, 229)));
    p.fillRect(QRect(0, 20, 8, 1), QColor(186, 200, 214));
    return img;
}

QImage messageIcon(bool error)
{
    QImage img = canvas(40, 40);
    Pen p(img);
    const QColor base = error ? kRed : kAccent;
    QLinearGradient g(0, 2, 0, 38);
    g.setColorAt(0, base.lighter(118));
    g.setColorAt(1, base.darker(108));
    p.fill(alpha(Qt::black, 22));
    // The shadow is the same circle two pixels lower, so only a thin crescent shows under the
    // disc. It must be painted before the disc.
    p.drawEllipse(QRectF(3, 4, 34, 34));
    p.fill(g);
    p.drawEllipse(QRectF(3, 2, 34, 34));
    p.fill(Qt::white);
    // Both signs are white. The cross needs stroke because it consists of lines, while the dot and
    // stem of the other sign use the fill set above.
    if (error) {
        p.stroke(Qt::white, 3.2);
        p.drawLine(QPointF(14, 13), QPointF(26, 25));
        p.drawLine(QPointF(26, 13), QPointF(14, 25));
    } else {
        p.drawEllipse(QPointF(20, 11.5), 2.3, 2.3);
        p.drawRoundedRect(QRectF(18, 16, 4, 13), 1.5, 1.5);
    }
    return img;
}

// ---- 16 x 16 glyphs ------------------------------------------------------------------------

using Glyph = std::function<void(Pen&)>;

// Gives a glyph its own canvas and painter and runs it at once, so a glyph may hold references to
// the caller's local variables. The glyphs draw in units of a 16 by 16 square; other sizes are for
// those made to fit them.
QImage icon16(const Glyph& draw, int w = 16, int h = 16)
{
    QImage img = canvas(w, h);
    Pen p(img);
    draw(p);
    return img;
}

// The inset is the free margin on all four sides. The gradient spans exactly the height of the
// disc, so a smaller disc still shows both end colours.
void disc(Pen& p, const QColor& c, qreal inset = 1)
{
    QLinearGradient g(0, inset, 0, 16 - inset);
    g.setColorAt(0, c.lighter(115));
    g.setColorAt(1, c.darker(105));
    p.fill(g);
    p.drawEllipse(QRectF(inset, inset, 16 - 2 * inset, 16 - 2 * inset));
}

// Sized to lie inside disc. It switches the painter to stroke, so later filled shapes must call
// fill again.
void tickMark(Pen& p, const QColor& c)
{
    p.stroke(c, 1.7);
    QPainterPath t;
    t.moveTo(4.6, 8.3);
    t.lineTo(7, 10.7);
    t.lineTo(11.4, 5.6);
    p.drawPath(t);
}

void crossMark(Pen& p, const QColor& c)
{
    p.stroke(c, 1.7);
    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
}

void triangleWarn(Pen& p, const QColor& c)
{
    QPainterPath t;
    t.moveTo(8, 1.5);
    t.lineTo(15, 14.3);
    t.lineTo(1, 14.3);
    t.closeSubpath();
    // Pen and brush are set directly because stroke and fill would each remove the other. The
    // outline is a darker tone of the same colour, with rounded corners from the join.
    p.setPen(QPen(c.darker(110), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(vertical(1, 15, c.lighter(112), c));
    p.drawPath(t);
    p.fill(Qt::white);
    p.drawRoundedRect(QRectF(7.1, 5.3, 1.8, 5.2), 0.8, 0.8);
    p.drawEllipse(QPointF(8, 12.2), 1, 1);
}

// The two directions are mirror images about the middle row at 8. Upwards the bar lies at 2.5 and
// the shaft runs from 13.5 to 5.5; downwards these are 13.5, 2.5 and 10.5. The wings point back
// along the shaft, so their offset changes sign too.
void arrowUpDown(Pen& p, const QColor& c, bool up)
{
    p.stroke(c, 1.8);
    const qreal bar = up ? 2.5 : 13.5;
    p.drawLine(QPointF(3, bar), QPointF(13, bar));
    const qreal from = up ? 13.5 : 2.5, to = up ? 5.5 : 10.5;
    p.drawLine(QPointF(8, from), QPointF(8, to));
    const qreal wing = up ? 3.5 : -3.5;
    p.drawLine(QPointF(8, to), QPointF(4.5, to + wing));
    p.drawLine(QPointF(8, to), QPointF(11.5, to + wing));
}

// The arrow head is drawn at the point where the curve ends, so both must be moved together.
void returnArrow(Pen& p, const QColor& c)
{
    p.stroke(c, 1.5);
    QPainterPath a;
    a.moveTo(11, 11);
    a.cubicTo(12.5, 8.5, 11.5, 5.5, 8, 5.5);
    a.lineTo(5, 5.5);
    p.drawPath(a);
    p.drawLine(QPointF(5, 5.5), QPointF(7, 3.5));
    p.drawLine(QPointF(5, 5.5), QPointF(7, 7.5));
}

void funnel(Pen& p, const QColor& c)
{
    QPainterPath f;
    f.moveTo(2.5, 3);
    f.lineTo(13.5, 3);
    f.lineTo(9.3, 8.3);
    f.lineTo(9.3, 13.3);
    f.lineTo(6.7, 11.8);
    f.lineTo(6.7, 8.3);
    f.closeSubpath();
    p.setPen(QPen(c, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(alpha(c, 60));
    p.drawPath(f);
}

void scales(Pen& p, const QColor& c)
{
    p.stroke(c, 1.3);
    p.drawLine(QPointF(8, 2.5), QPointF(8, 13));
    p.drawLine(QPointF(5, 13.5), QPointF(11, 13.5));
    p.drawLine(QPointF(2.5, 4.5), QPointF(13.5, 4.5));
    p.fill(alpha(c, 90));
    QPainterPath left, right;
    left.moveTo(0.8, 9);
    left.lineTo(5.2, 9);
    // The pan is closed by the lower half of a circle: from three o'clock a negative sweep goes
    // clockwise through the lowest point back to the left. The circle's middle is at row 9, the
    // height of the flat upper edge.
    left.arcTo(QRectF(0.8, 6.8, 4.4, 4.4), 0, -180);
    right.moveTo(10.8, 9);
    right.lineTo(15.2, 9);
    right.arcTo(QRectF(10.8, 6.8, 4.4, 4.4), 0, -180);
    p.drawPath(left);
    p.drawPath(right);
    p.stroke(c, 1);
    p.drawLine(QPointF(3, 4.5), QPointF(1.2, 9));
    p.drawLine(QPointF(3, 4.5), QPointF(4.8, 9));
    p.drawLine(QPointF(13, 4.5), QPointF(11.2, 9));
    p.drawLine(QPointF(13, 4.5), QPointF(14.8, 9));
}

void pencil(Pen& p, const QColor& c)
{
    QPainterPath body;
    body.moveTo(3, 13);
    body.lineTo(3.6, 10.2);
    body.lineTo(10.8, 3);
    body.lineTo(13, 5.2);
    body.lineTo(5.8, 12.4);
    body.closeSubpath();
    p.setPen(QPen(c.darker(120), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    p.drawPath(body);
    p.stroke(Qt::white, 0.9);
    // A light line across the upper end sets the tip of the shaft apart from the body.
    p.drawLine(QPointF(9.4, 4.4), QPointF(11.6, 6.6));
}

// The sheet has its upper right corner cut off. Text rows lie 2.6 apart from 6 on, at 6, 8.6 and
// 11.2, so three are the most that stand clear of the lower edge at 14.5.
void documentIcon(Pen& p, const QColor& c, int lines)
{
    QPainterPath d;
    d.moveTo(3.5, 1.5);
    d.lineTo(10, 1.5);
    d.lineTo(12.5, 4);
    d.lineTo(12.5, 14.5);
    d.lineTo(3.5, 14.5);
    d.closeSubpath();
    p.setPen(QPen(c, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(d);
    p.stroke(alpha(c, 190), 1.1);
    for (int i = 0; i < lines; ++i)
        p.drawLine(QPointF(5.5, 6 + i * 2.6), QPointF(10.5, 6 + i * 2.6));
}

void gear(Pen& p, const QColor& c)
{
    p.fill(c);
    QPainterPath g;
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        g.addEllipse(QPointF(8 + std::cos(a) * 5.6, 8 + std::sin(a) * 5.6), 1.6, 1.6);
    }
    g.addEllipse(QPointF(8, 8), 5.3, 5.3);
    // The teeth overlap the hub, and a QPainterPath fills by the odd-even rule by default, which
    // would leave holes where two circles overlap. The call to simplified merges them into one
    // outline first.
    p.drawPath(g.simplified());
    p.fill(Qt::white);
    // The hole is painted white and not cut out, so it stays white on any ground.
    p.drawEllipse(QPointF(8, 8), 2.1, 2.1);
}

void layers(Pen& p, const QColor& c)
{
    // Runs from the lowest sheet to the top one so that each covers part of the one below. The
    // tops lie at 9.6, 6.3 and 3, the colours go from dark to light, and the white outline keeps
    // the sheets apart.
    for (int i = 2; i >= 0; --i) {
        QPainterPath d;
        const qreal y = 3 + i * 3.3;
        d.moveTo(8, y);
        d.lineTo(14.5, y + 3);
        d.lineTo(8, y + 6);
        d.lineTo(1.5, y + 3);
        d.closeSubpath();
        p.setPen(QPen(Qt::white, 0.9));
        p.setBrush(i == 0 ? c.lighter(125) : (i == 1 ? c : c.darker(115)));
        p.drawPath(d);
    }
}

void bell(Pen& p, const QColor& c)
{
    QPainterPath b;
    b.moveTo(3, 12);
    b.cubicTo(4.5, 10.5, 4, 8, 4.2, 6.5);
    b.cubicTo(4.6, 3.6, 6.2, 2.4, 8, 2.4);
    b.cubicTo(9.8, 2.4, 11.4, 3.6, 11.8, 6.5);
    b.cubicTo(12, 8, 11.5, 10.5, 13, 12);
    b.closeSubpath();
    p.setPen(QPen(c.darker(118), 1));
    p.setBrush(vertical(2, 12, c.lighter(115), c));
    p.drawPath(b);
    p.fill(c.darker(118));
    // The clapper is a separate shape under the lower edge, in the tone of the outline.
    p.drawEllipse(QRectF(6.6, 12.3, 2.8, 2.6));
}

void broadcast(Pen& p, const QColor& c)
{
    p.fill(c);
    p.drawEllipse(QPointF(8, 9), 1.9, 1.9);
    p.stroke(c, 1.3);
    // Start angle and span are chosen so that each arc is centred straight up or down: 30 plus
    // half of 120 and 35 plus half of 110 both give 90 degrees. All arcs share their centre with
    // the dot at 8, 9.
    p.drawArc(QRectF(4, 5, 8, 8), 30 * 16, 120 * 16);
    p.drawArc(QRectF(1.5, 2.5, 13, 13), 35 * 16, 110 * 16);
    p.drawArc(QRectF(4, 5, 8, 8), 210 * 16, 120 * 16);
    p.drawArc(QRectF(1.5, 2.5, 13, 13), 215 * 16, 110 * 16);
}

void clock(Pen& p, const QColor& c)
{
    disc(p, c);
    p.stroke(Qt::white, 1.5);
    // Both hands start from the same point near the middle, one pointing up and one to the lower
    // right.
    p.drawLine(QPointF(8, 4.5), QPointF(8, 8.3));
    p.drawLine(QPointF(8, 8.3), QPointF(10.8, 9.8));
}

void hourglass(Pen& p, const QColor& c)
{
    disc(p, c);
    p.fill(Qt::white);
    // The outline passes through the middle point twice, which gives two triangles that touch at
    // their tips.
    QPainterPath h;
    h.moveTo(5, 4);
    h.lineTo(11, 4);
    h.lineTo(8, 8);
    h.lineTo(11, 12);
    h.lineTo(5, 12);
    h.lineTo(8, 8);
    h.closeSubpath();
    p.drawPath(h);
}

void shield(Pen& p, const QColor& c)
{
    QPainterPath s;
    s.moveTo(8, 1.5);
    s.lineTo(13.5, 3.5);
    s.cubicTo(13.5, 9, 11.5, 12.5, 8, 14.5);
    s.cubicTo(4.5, 12.5, 2.5, 9, 2.5, 3.5);
    s.closeSubpath();
    p.setPen(QPen(c.darker(115), 1));
    p.setBrush(vertical(1, 15, c.lighter(120), c));
    p.drawPath(s);
}

void flag(Pen& p, const QColor& c)
{
    // The pole is stroked first; the cloth is then filled without an outline and starts half a
    // pixel to its right.
    p.stroke(c.darker(120), 1.4);
    p.drawLine(QPointF(3.5, 2), QPointF(3.5, 14.5));
    QPainterPath f;
    f.moveTo(4, 2.5);
    f.cubicTo(7, 1, 9, 4.5, 13.5, 3);
    f.lineTo(13.5, 9);
    f.cubicTo(9, 10.5, 7, 7, 4, 8.5);
    f.closeSubpath();
    p.fill(c);
    p.drawPath(f);
}

void exchange(Pen& p, const QColor& c)
{
    p.stroke(c, 1.6);
    p.drawLine(QPointF(2.5, 5.5), QPointF(12.5, 5.5));
    p.drawLine(QPointF(12.5, 5.5), QPointF(10, 3));
    p.drawLine(QPointF(13.5, 10.5), QPointF(3.5, 10.5));
    p.drawLine(QPointF(3.5, 10.5), QPointF(6, 13));
}

// Made for a canvas 8 wide. It fills the full width and has no end caps, so several of these
// pictures set side by side look like one continuous bar. Antialiasing is off to keep the edges
// sharp.
void ratioBar(Pen& p, const QColor& c)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 3, 8, 10), vertical(3, 13, c.lighter(118), c));
    p.fillRect(QRect(0, 3, 8, 1), c.lighter(135));
    p.fillRect(QRect(0, 12, 8, 1), c.darker(110));
}

// The hollow form is a bare ring. The solid form adds a translucent halo in the same colour behind
// the dot.
void statusDot(Pen& p, const QColor& c, bool hollow)
{
    if (hollow) {
        p.stroke(c, 1.6);
        p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
    } else {
        p.fill(alpha(c, 60));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.fill(c);
        p.drawEllipse(QRectF(4, 4, 8, 8));
    }
}

void signalBars(Pen& p, bool connected)
{
    for (int i = 0; i < 4; ++i) {
        // The bars grow from 3 to 12 pixels in steps of 3. Their top is reckoned from row 14, so
        // they all stand on the same line.
        const qreal h = 3 + i * 3;
        p.fill(connected ? kGreen : QColor(176, 184, 194));
        p.drawRoundedRect(QRectF(1.5 + i * 3.4, 14 - h, 2.4, h), 0.8, 0.8);
    }
    // Without a connection the bars turn grey and a red badge with a cross covers the upper right
    // corner. It comes after the bars because it overlaps the tallest ones.
    if (!connected) {
        p.fill(kRed);
        p.drawEllipse(QRectF(9, 0.5, 6.5, 6.5));
        p.stroke(Qt::white, 1.1);
        p.drawLine(QPointF(10.8, 2.3), QPointF(13.7, 5.2));
        p.drawLine(QPointF(13.7, 2.3), QPointF(10.8, 5.2));
    }
}

// A small button plate with a glyph on it. The canvas is 18 square and the glyphs are drawn for
// 16, so the origin moves by one pixel each way to centre them; this must come after the plate has
// been drawn.
QImage toolIcon(const Glyph& glyph)
{
    QImage img = canvas(18, 18);
    Pen p(img);
    p.setPen(QPen(QColor(200, 210, 221), 1));
    p.setBrush(vertical(0, 18, Qt::white, QColor(240, 244, 248)));
    p.drawRoundedRect(QRectF(0.5, 0.5, 17, 17), 3, 3);
    p.translate(1, 1);
    glyph(p);
    return img;
}

QImage stepTile(const QColor& base, bool filled, bool selected)
{
    const int w = 76, h = 52;
    QImage img = canvas(w, h);
    Pen p(img);
    const QRectF r(1.5, 1.5, w - 3, h - 3);
    // The selection halo fills the whole canvas, while the tile itself starts 1.5 pixels further
    // in, so a soft rim stays visible around it.
    if (selected) {
        p.fill(alpha(kAccent, 50));
        p.drawRoundedRect(QRectF(0, 0, w, h), 7, 7);
    }
    if (filled) {
        p.setPen(QPen(base.darker(115), 1));
        p.setBrush(vertical(0, h, base.lighter(115), base));
    } else {
        p.setPen(QPen(base, 1.4));
        p.setBrush(vertical(0, h, Qt::white, QColor(238, 244, 250)));
    }
    p.drawRoundedRect(r, 6, 6);
    // The shine on the upper half is for filled tiles only. For the others its alpha is 0, which
    // paints nothing.
    p.fill(alpha(Qt::white, filled ? 40 : 0));
    p.drawRoundedRect(QRectF(2, 2, w - 4, h / 2.0 - 2), 5, 5);
    return img;
}

// A trade button; the futures quick tile's open and close keep their caption on the left (the
// tile's hot-key label stands on the right), its big open button on top.
QImage tileButton(const QColor& base, const QByteArray& state, const QString& text, int w, int h, int align, int pixels)
{
    QImage img = canvas(w, h);
    Pen p(img);
    const Face f = faceOf(state);
    // Each look is derived from the base colour, so one base gives a matching set: lighter under
    // the pointer, darker when pressed. Focus keeps the normal colours.
    QColor top = base.lighter(112), bottom = base;
    if (f == Face::Over) {
        top = base.lighter(126);
        bottom = base.lighter(108);
    } else if (f == Face::Down) {
        top = base.darker(118);
        bottom = base.darker(104);
    }
    p.setPen(QPen(base.darker(125), 1));
    p.setBrush(vertical(0, h, top, bottom));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
    p.setPen(Qt::white);
    p.setFont(font(pixels, true));
    // A pressed button moves its text down by one pixel, as if it were pushed in.
    const int shift = f == Face::Down ? 1 : 0;
    // The alignment also chooses the space for the text. Top alignment gets an upper half that
    // starts 6 pixels down, left alignment starts 8 pixels in, and the rest use the full face. Top
    // is tested first, so it decides if both flags are set.
    const QRectF room = align & Qt::AlignTop    ? QRectF(0, 6 + shift, w, h / 2.0)
                        : align & Qt::AlignLeft ? QRectF(8, shift, w - 8, h)
                                                : QRectF(0, shift, w, h);
    p.drawText(room, align, text);
    return img;
}

QImage tradeButton(const QColor& base, const QByteArray& state, const QString& text)
{
    return tileButton(base, state, text, 100, 32, Qt::AlignCenter, 15);
}

QImage quickTileButton(const QByteArray& name, const QByteArray& state)
{
    const bool buy = name.startsWith("buy"), sale = name.startsWith("sale");
    const QColor side = buy ? kBuy : kSell;
    // Splits the name into a side and a purpose by cutting 3 or 4 letters: "buyopenbig" becomes
    // "openbig" and "saleclose" becomes "close". A name with neither side, or with an unknown
    // purpose, gives a null image.
    const QByteArray what = buy ? name.mid(3) : sale ? name.mid(4) : name;
    if ((buy || sale) && what == "open")
        return tileButton(side, state, QStringLiteral("开仓"), 116, 30, Qt::AlignLeft | Qt::AlignVCenter, 15);
    if ((buy || sale) && what == "close")
        return tileButton(side, state, QStringLiteral("平仓"), 116, 30, Qt::AlignLeft | Qt::AlignVCenter, 15);
    if ((buy || sale) && what == "openbig")
        return tileButton(side, state, QStringLiteral("开仓"), 116, 64, Qt::AlignHCenter | Qt::AlignTop, 18);
    if ((buy || sale) && what == "side")
        return tileButton(side, state, buy ? QStringLiteral("买") : QStringLiteral("卖"), 40, 24, Qt::AlignCenter, 14);
    return QImage();
}

// A rise takes the red of the buy side and a fall the green of the sell side. The falling arrow is
// the rising one mirrored about row 6.
QImage priceArrow(bool up)
{
    QImage img = canvas(10, 12);
    Pen p(img);
    p.fill(up ? kBuy : kSell);
    QPainterPath t;
    if (up) {
        t.moveTo(5, 1);
        t.lineTo(9.5, 7);
        t.lineTo(6.5, 7);
        t.lineTo(6.5, 11);
        t.lineTo(3.5, 11);
        t.lineTo(3.5, 7);
        t.lineTo(0.5, 7);
    } else {
        t.moveTo(5, 11);
        t.lineTo(9.5, 5);
        t.lineTo(6.5, 5);
        t.lineTo(6.5, 1);
        t.lineTo(3.5, 1);
        t.lineTo(3.5, 5);
        t.lineTo(0.5, 5);
    }
    t.closeSubpath();
    p.drawPath(t);
    return img;
}

using Maker = std::function<QImage()>;

// Pictures that have a full key of their own. The map holds functions, not images: it is built on
// the first call and kept, but a picture is painted only when its function is run. SkinPicture
// looks here before trying its patterns, so an entry overrides any pattern that would also match
// its key.
const std::map<QByteArray, Maker>& singles()
{
    static const std::map<QByteArray, Maker> m = {
        {"png.pagecontrol.bg", pageControlBg},
        {"png.common.about",
         [] {
             QImage i = canvas(128, 128);
             Pen p(i);
             drawLogo(p, QRectF(8, 8, 112, 112));
             return i;
         }},
        {"png.common.bg", windowBg},
        {"png.common.statusbar.bg", statusBarBg},
        {"png.common.statusbar.iconhq", [] { return icon16([](Pen& p) { signalBars(p, true); }); }},
        {"png.common.statusbar.iconhqdsc", [] { return icon16([](Pen& p) { signalBars(p, false); }); }},
        {"png.toolbar.bg", toolBarBg},
        {"png.updater.top", [] { return banner(520, 70, QStringLiteral("客户端升级 · 正在为您准备最新版本")); }},
        {"png.common.button.find.normal",
         [] {
             return icon16([](Pen& p) {
                 p.stroke(kInk, 1.6);
                 // The ring and the handle are two strokes, with the handle thicker than the ring.
                 p.drawEllipse(QPointF(6.8, 6.8), 4.3, 4.3);
                 p.stroke(kInk, 2.2);
                 p.drawLine(QPointF(10.2, 10.2), QPointF(13.8, 13.8));
             });
         }},
        {"png.common.button.searchall",
         [] {
             return toolIcon([](Pen& p) {
                 p.setPen(QPen(kAccent, 1.2));
                 // The box must stay hollow so that the plate of toolIcon shows through behind the
                 // tick.
                 p.setBrush(Qt::NoBrush);
                 p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
                 tickMark(p, kAccent);
             });
         }},
        {"png.common.button.searchedit", [] { return toolIcon([](Pen& p) { pencil(p, kAmber); }); }},
        {"png.common.button.searchfilter", [] { return toolIcon([](Pen& p) { funnel(p, kAccent); }); }},
        {"png.common.button.searchtype",
         [] {
             return toolIcon([](Pen& p) {
                 p.fill(kAccent);
                 for (int i = 0; i < 3; ++i) {
                     p.drawEllipse(QPointF(3.5, 4 + i * 4), 1.3, 1.3);
                     p.drawRoundedRect(QRectF(6, 3.2 + i * 4, 7.5, 1.6), 0.8, 0.8);
                 }
             });
         }},
        {"png.common.firsttitle.Icon", [] { return menuIcon(false); }},
        {"png.common.firsttitle.IconOver", [] { return menuIcon(true); }},
        {"png.common.firsttitle.bkgrd", sideBackground},
        {"png.common.firsttitle.normal", [] { return sideButton(false); }},
        {"png.common.firsttitle.over", [] { return sideButton(true); }},
        {"png.common.secondtitle.bkgrd", secondLevelBackground},
        {"png.common.secondtitle.normal", secondLevelButton},
        {"png.common.thirdtitle.bkgrd", taskBarBg},
        {"png.MsgBox.Action", [] { return messageIcon(false); }},
        {"png.MsgBox.Erro", [] { return messageIcon(true); }},
        {"png.checkbox.checked", [] { return checkBox(kAccent, true); }},
        {"png.checkbox.normal", [] { return checkBox(kAccent, false); }},
        {"png.radiobutton.checked", [] { return radioButton(true); }},
        {"png.radiobutton.normal", [] { return radioButton(false); }},
        {"png.combi.movebottom", [] { return icon16([](Pen& p) { arrowUpDown(p, kAccent, false); }); }},
        {"png.combi.movetop", [] { return icon16([](Pen& p) { arrowUpDown(p, kGreen, true); }); }},
        {"png.combi.status_stop",
         [] {
             return icon16([](Pen& p) {
                 QPolygonF oct;
                 for (int i = 0; i < 8; ++i) {
                     // Starting at an eighth of pi turns the octagon so that flat sides, not
                     // corners, face up, down, left and right.
                     const qreal a = M_PI / 8 + i * M_PI / 4;
                     oct << QPointF(8 + 7 * std::cos(a), 8 + 7 * std::sin(a));
                 }
                 p.fill(vertical(1, 15, kRed.lighter(112), kRed));
                 p.drawPolygon(oct);
                 p.fill(Qt::white);
                 p.drawRoundedRect(QRectF(4, 7, 8, 2), 0.8, 0.8);
             });
         }},
        {"png.entr.buche_yiche",
         [] {
             return icon16([](Pen& p) {
                 disc(p, kGrey);
                 returnArrow(p, Qt::white);
             });
         }},
        {"png.entr.bucheng",
         [] {
             return icon16([](Pen& p) {
                 p.stroke(kAccent, 1.4);
                 p.drawEllipse(QRectF(1.7, 1.7, 12.6, 12.6));
                 p.fill(kAccent);
                 QPainterPath half;
                 half.moveTo(8, 8);
                 // Begins at the top and sweeps 180 degrees clockwise, which fills the right half.
                 // The line back to the middle closes the shape.
                 half.arcTo(QRectF(3.5, 3.5, 9, 9), 90, -180);
                 half.closeSubpath();
                 p.drawPath(half);
             });
         }},
        {"png.entr.chefei_feidan",
         [] {
             return icon16([](Pen& p) {
                 disc(p, kRed);
                 crossMark(p, Qt::white);
             });
         }},
        {"png.entr.weibao_daibao_zhengbao", [] { return icon16([](Pen& p) { clock(p, kAmber); }); }},
        {"png.entr.weiche_daiche_zheche", [] { return icon16([](Pen& p) { hourglass(p, kOrange); }); }},
        {"png.entr.yibao",
         [] {
             return icon16([](Pen& p) {
                 disc(p, kAccent);
                 p.fill(Qt::white);
                 QPainterPath plane;
                 plane.moveTo(3.8, 8);
                 plane.lineTo(12.5, 4.2);
                 plane.lineTo(9.5, 12);
                 plane.lineTo(8, 9);
                 plane.closeSubpath();
                 p.drawPath(plane);
             });
         }},
        {"png.entr.yicheng",
         [] {
             return icon16([](Pen& p) {
                 disc(p, kGreen);
                 tickMark(p, Qt::white);
             });
         }},
        {"png.futurestrade.hq.stocktip", [] { return icon16([](Pen& p) { bell(p, kAmber); }); }},
        {"png.ins.complete",
         [] {
             return icon16([](Pen& p) {
                 disc(p, kGreen);
                 tickMark(p, Qt::white);
             });
         }},
        {"png.ins.invalid",
         [] {
             return icon16([](Pen& p) {
                 p.stroke(kGrey, 1.6);
                 p.drawEllipse(QRectF(2, 2, 12, 12));
                 p.drawLine(QPointF(4, 12), QPointF(12, 4));
             });
         }},
        {"png.ins.partfinish",
         [] {
             return icon16([](Pen& p) {
                 p.stroke(kAccent, 1.4);
                 p.drawEllipse(QRectF(1.7, 1.7, 12.6, 12.6));
                 p.fill(kAccent);
                 QPainterPath pie;
                 pie.moveTo(8, 8);
                 // The same construction with a sweep of 270 degrees, so three quarters are filled
                 // and the upper left quarter stays open.
                 pie.arcTo(QRectF(3.5, 3.5, 9, 9), 90, -270);
                 pie.closeSubpath();
                 p.drawPath(pie);
             });
         }},
        {"png.ins.ratiodeal", [] { return icon16([](Pen& p) { ratioBar(p, QColor(92, 166, 220)); }, 8, 16); }},
        {"png.ins.ratioentr", [] { return icon16([](Pen& p) { ratioBar(p, kAccent); }, 8, 16); }},
        {"png.ins.rationone", [] { return icon16([](Pen& p) { ratioBar(p, QColor(222, 228, 235)); }, 8, 16); }},
        {"png.ins.unbegin",
         [] {
             return icon16([](Pen& p) {
                 p.stroke(kGrey, 1.5);
                 p.drawEllipse(QRectF(2, 2, 12, 12));
                 p.fill(kGrey);
                 p.drawEllipse(QPointF(8, 8), 1.6, 1.6);
             });
         }},
        {"png.ins.valid",
         [] {
             return icon16([](Pen& p) {
                 disc(p, kAccent);
                 tickMark(p, Qt::white);
             });
         }},
        {"png.ins.warn1", [] { return icon16([](Pen& p) { triangleWarn(p, kAmber); }); }},
        {"png.ins.warn2", [] { return icon16([](Pen& p) { triangleWarn(p, kRed); }); }},
        {"png.inscheckbox.checked", [] { return checkBox(kAccent, true); }},
        {"png.inscheckbox.inbymount", [] { return checkBox(kBuy, true); }},
        {"png.inscheckbox.insamount", [] { return checkBox(kSell, true); }},
        {"png.inscheckbox.partcheck", [] { return checkBox(kAccent, false, true); }},
        {"png.inscheckbox.uncheck", [] { return checkBox(kAccent, false); }},
        {"png.launch.algo", [] { return icon16([](Pen& p) { gear(p, kPurple); }); }},
        {"png.launch.combi", [] { return icon16([](Pen& p) { layers(p, kAccent); }); }},
        {"png.launch.fair", [] { return icon16([](Pen& p) { scales(p, kTeal); }); }},
        {"png.launch.modify", [] { return icon16([](Pen& p) { pencil(p, kAmber); }); }},
        {"png.launch.ord", [] { return icon16([](Pen& p) { documentIcon(p, kAccent, 3); }); }},
        {"png.liquid.End", [] { return stepTile(kGreen, true, false); }},
        {"png.liquid.Error", [] { return stepTile(kOrange, true, false); }},
        {"png.liquid.Start", [] { return stepTile(kAccent, false, false); }},
        {"png.liquid.UnEnable", [] { return stepTile(QColor(196, 203, 211), true, false); }},
        {"png.liquid.btnSelect", [] { return stepTile(kAccent, true, true); }},
        {"png.liquid.btnFunnel", [] { return icon16([](Pen& p) { funnel(p, kAccent); }); }},
        {"png.liquid.btnRight",
         [] {
             return icon16([](Pen& p) {
                 // A white disc lies under a slightly smaller green one, which leaves a light rim
                 // that sets the sign off from a dark or coloured ground.
                 p.fill(Qt::white);
                 p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
                 disc(p, kGreen, 1.5);
                 tickMark(p, Qt::white);
             });
         }},
        {"png.liquid.icoError",
         [] {
             return icon16([](Pen& p) {
                 disc(p, kRed);
                 crossMark(p, Qt::white);
             });
         }},
        {"png.liquid.icoRight",
         [] {
             return icon16([](Pen& p) {
                 disc(p, kGreen);
                 tickMark(p, Qt::white);
             });
         }},
        {"png.liquid.icoUnEnable",
         [] {
             return icon16([](Pen& p) {
                 disc(p, QColor(190, 198, 207));
                 p.stroke(Qt::white, 1.8);
                 p.drawLine(QPointF(5, 8), QPointF(11, 8));
             });
         }},
        {"png.ord.fair", [] { return icon16([](Pen& p) { scales(p, kTeal); }); }},
        {"png.ord.subscribe", [] { return icon16([](Pen& p) { broadcast(p, kAccent); }); }},
        {"png.risk.forbit",
         [] {
             return icon16([](Pen& p) {
                 disc(p, kRed);
                 p.fill(Qt::white);
                 p.drawRoundedRect(QRectF(4, 7, 8, 2.2), 0.8, 0.8);
             });
         }},
        {"png.risk.model",
         [] {
             return icon16([](Pen& p) {
                 documentIcon(p, kPurple, 2);
                 p.fill(kPurple);
                 // A solid dot over the lower right corner of the sheet, painted last so that it
                 // covers the outline.
                 p.drawEllipse(QPointF(11.5, 12), 3, 3);
             });
         }},
        {"png.risk.noalter", [] { return icon16([](Pen& p) { documentIcon(p, kGrey, 3); }); }},
        {"png.risk.range.instruction", [] { return icon16([](Pen& p) { flag(p, kAmber); }); }},
        {"png.risk.range.static", [] { return icon16([](Pen& p) { shield(p, kTeal); }); }},
        {"png.risk.range.trade", [] { return icon16([](Pen& p) { exchange(p, kAccent); }); }},
        {"png.risk.status.stop", [] { return icon16([](Pen& p) { statusDot(p, kRed, false); }); }},
        {"png.risk.status.unuse", [] { return icon16([](Pen& p) { statusDot(p, kGrey, true); }); }},
        {"png.risk.status.use", [] { return icon16([](Pen& p) { statusDot(p, kGreen, false); }); }},
        {"png.risk.warn", [] { return icon16([](Pen& p) { triangleWarn(p, kAmber); }); }},
        {"png.rpentrust.downprice", [] { return priceArrow(false); }},
        {"png.rpentrust.upprice", [] { return priceArrow(true); }},
    };
    return m;
}

}  // namespace

// Finds the picture for a key in three steps: the table of full keys, the search buttons with a
// state at the end, then patterns on the parts between the dots. The order matters.
// "png.common.button.find.normal" would also match the caption buttons, and
// "png.rpentrust.upprice" would become a sell button, if the table did not come first.
QImage SkinPicture(const QByteArray& key)
{
    const auto found = singles().find(key);
    if (found != singles().end())
        return found->second();

    // The check-combo strip's buttons in their three states, drawn over the plain picture.
    for (const char* state : {".normal", ".over", ".down"}) {
        if (!key.startsWith("png.common.button.search") || !key.endsWith(state))
            continue;
        // Cuts the state off the end to reach the plain picture in the table:
        // "png.common.button.searchall.over" loses 5 characters and becomes
        // "png.common.button.searchall". If there is no such entry the loop ends and the key goes
        // on to the patterns below.
        const auto base = singles().find(key.left(key.size() - qstrlen(state)));
        if (base == singles().end())
            break;
        QImage img = base->second();
        if (qstrcmp(state, ".normal") == 0)
            return img;
        QImage out = canvas(img.width(), img.height());
        Pen p(out);
        const bool down = qstrcmp(state, ".down") == 0;
        // The pressed picture is shifted one pixel right and down on a canvas of the same size, so
        // its last column and row fall away.
        p.drawImage(QPointF(down ? 1 : 0, down ? 1 : 0), img);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(down ? kAccent.darker(130) : kAccent, 1));
        // The frame has the same rectangle and radius as the plate drawn by toolIcon, so it covers
        // the plate's own border exactly.
        p.drawRoundedRect(QRectF(0.5, 0.5, img.width() - 1, img.height() - 1), 3, 3);
        if (down)
            p.fillRect(out.rect(), QColor(0, 40, 80, 28));
        return out;
    }

    // In each rule below the number of parts is tested first, because the parts are then read by
    // index and a short key would not have them.
    const QByteArrayList parts = key.split('.');
    if (parts.size() == 4 && (parts[1] == "button" || parts[1] == "bitbtn" || parts[1] == "speedbtn"))
        return buttonPiece(parts[1], parts[2], parts[3]);
    if (parts.size() == 4 && parts[1] == "pagecontrol")
        return tabPiece(parts[2], parts[3]);
    if (parts.size() == 4 && parts[1] == "text" && parts[2] == "normal")
        return textField(parts[3]);
    if (parts.size() == 4 && parts[1] == "text" && parts[2] == "border")
        return editFrame(parts[3]);
    if (parts.size() == 4 && parts[1] == "common" && parts[2] == "border")
        return windowFrame(parts[3]);
    // Five parts are a button name and its state, as in "png.common.button.close.over".
    if (parts.size() == 5 && parts[1] == "common" && parts[2] == "button")
        return captionButton(parts[3], parts[4]);
    if (parts.size() == 4 && parts[1] == "common" && parts[2] == "menuclose")
        return menuClose(parts[3]);
    if (parts.size() == 4 && parts[1] == "common" && parts[2] == "thirdtitle")
        return taskTab(parts[3]);
    // A group's own icons: "png.common.firsttitle.Icon" / "IconOver" + menu number.
    if (parts.size() == 4 && parts[1] == "common" && parts[2] == "firsttitle") {
        // Both forms start with "Icon", so the longer one is looked for to know where the number
        // begins: "Icon1810" is cut after 4 characters and "IconOver1810" after 8. What is left
        // must be digits only and not empty; otherwise the key goes on to the rules below.
        const bool over = parts[3].startsWith("IconOver");
        const QByteArray number = parts[3].mid(over ? 8 : 4);
        if (!number.isEmpty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return menuGroupIcon(number, over);
    }
    if (parts.size() == 3 && parts[1] == "combox")
        return comboButton(parts[2]);
    if (parts.size() == 4 && parts[1] == "rpentrust")
        return quickTileButton(parts[2], parts[3]);
    // Here side and state are written as one word: "buyover" gives the buy button with "over",
    // "saledown" the sell button with "down". A word that does not start with "buy" counts as
    // sell, and its first four letters are dropped.
    if (parts.size() == 3 && parts[1] == "rpentrust") {
        const bool buy = parts[2].startsWith("buy");
        return tradeButton(buy ? kBuy : kSell, parts[2].mid(buy ? 3 : 4),
                           buy ? QStringLiteral("买入") : QStringLiteral("卖出"));
    }
    return QImage();
}

// ---- Resources of the library ------------------------------------------------------------

namespace {

QImage loginPicture()
{
    const int w = 520, h = 350;
    // This format has no transparency and the image is not filled beforehand, so the first
    // rectangle has to cover all of it. The splash and month pictures do the same with their
    // gradients.
    QImage img(w, h, QImage::Format_RGB32);
    Pen p(img);
    p.fillRect(img.rect(), kWindow);
    // Brand band across the top, the form below stays quiet and light.
    const int band = 118;
    QLinearGradient g(0, 0, w, band);
    g.setColorAt(0, kCaptionDark);
    g.setColorAt(0.55, kCaption);
    g.setColorAt(1, QColor(40, 118, 166));
    p.fillRect(QRect(0, 0, w, band), g);
    drawMarketLines(p, QRectF(180, 10, 340, 110), alpha(Qt::white, 55), 2, 3);
    drawLogo(p, QRectF(32, 34, 48, 48));
    drawBrandText(p, QPointF(94, 64), 24, Qt::white, true);
    // Painted after the brand band, so any part of the price curves that runs below row 118 is
    // covered and the lower edge of the band stays straight.
    p.fillRect(QRect(0, band, w, h - band), vertical(band, h, QColor(250, 251, 253), QColor(238, 243, 248)));
    p.fillRect(QRect(0, band, w, 2), alpha(kAccent, 120));
    p.setPen(QColor(150, 162, 176));
    p.setFont(font(11));
    p.drawText(QRectF(0, h - 24, w, 18), Qt::AlignCenter, QStringLiteral("安全 · 稳定 · 高效"));
    return img;
}

// The number must be 1, 2 or 3, since n - 1 is the index into the colours and the taglines. It
// also seeds the candles and the curves, so the three pictures differ in their lines as well.
QImage splashPicture(int n)
{
    const int w = 520, h = 351;
    QImage img(w, h, QImage::Format_RGB32);
    Pen p(img);
    const QColor ends[3][2] = {{kCaptionDark, QColor(38, 123, 172)},
                               {QColor(24, 58, 84), QColor(32, 120, 140)},
                               {QColor(30, 52, 92), QColor(72, 104, 170)}};
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, ends[n - 1][0]);
    g.setColorAt(1, ends[n - 1][1]);
    p.fillRect(img.rect(), g);
    QRadialGradient glow(QPointF(w * 0.8, h * 0.2), w * 0.6);
    glow.setColorAt(0, alpha(Qt::white, 40));
    glow.setColorAt(1, alpha(Qt::white, 0));
    p.fillRect(img.rect(), glow);
    // A faint grid and the price lines, like a chart behind glass.
    p.stroke(alpha(Qt::white, 14), 1);
    // Grid lines stand 40 pixels apart from 20 on. The added half pixel keeps each of them one
    // pixel wide.
    for (int x = 20; x < w; x += 40)
        p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, h));
    for (int y = 20; y < h; y += 40)
        p.drawLine(QPointF(0, y + 0.5), QPointF(w, y + 0.5));
    drawCandles(p, QRectF(40, 196, w - 80, 96), n);
    drawMarketLines(p, QRectF(0, 90, w, 230), alpha(Qt::white, 80), n * 3, 3);
    drawLogo(p, QRectF(40, 58, 64, 64));
    drawBrandText(p, QPointF(120, 98), 30, Qt::white, true);
    static const char* const taglines[3] = {"投资决策 · 交易执行 · 风险控制", "组合管理 · 指令流转 · 实时风控",
                                            "专业 · 高效 · 值得信赖"};
    p.setPen(alpha(Qt::white, 210));
    p.setFont(font(14));
    p.drawText(QPointF(122, 160), QString::fromUtf8(taglines[n - 1]));
    // Darker foot for the white status line and the progress bar.
    p.fillRect(QRect(0, h - 44, w, 44), vertical(h - 44, h, alpha(Qt::black, 0), alpha(Qt::black, 70)));
    return img;
}

// The month must lie between 1 and 12, since month - 1 is the index into the hues and the names.
// It also seeds the curves, so their shape changes from month to month.
QImage monthPicture(int month)
{
    const int w = 360, h = 240;
    QImage img(w, h, QImage::Format_RGB32);
    Pen p(img);
    // The hue walks through the year: winter blues, spring greens, summer teal, autumn amber.
    const int hues[12] = {210, 200, 150, 130, 110, 185, 190, 175, 35, 28, 20, 215};
    // Both ends of the gradient share the month's hue. Towards the lower right the colour becomes
    // less saturated and brighter, from 150 and 120 to 120 and 185.
    QColor a = QColor::fromHsv(hues[month - 1], 150, 120), b = QColor::fromHsv(hues[month - 1], 120, 185);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(img.rect(), g);
    drawMarketLines(p, QRectF(0, 80, w, 150), alpha(Qt::white, 70), month, 2);
    static const char* const names[12] = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                          "七月", "八月", "九月", "十月", "十一月", "十二月"};
    p.setPen(Qt::white);
    p.setFont(font(64, true));
    p.drawText(QRectF(24, 20, 200, 80), Qt::AlignLeft | Qt::AlignVCenter, QString::number(month));
    p.setFont(font(22, true));
    p.drawText(QRectF(26, 100, 200, 32), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(names[month - 1]));
    p.setOpacity(0.85);
    drawLogo(p, QRectF(w - 52, h - 52, 32, 32));
    return img;
}

// The states are the upper-case words that PngResource passes in. Anything but HOVER and DOWN
// gives the resting look, and the pressed one also moves the caption down by a pixel.
QImage loginButton(const QByteArray& state)
{
    const int w = 298, h = 40;
    QImage img = canvas(w, h);
    Pen p(img);
    QColor top(58, 148, 204), bottom(36, 118, 168);
    if (state == "HOVER") {
        top = QColor(78, 166, 220);
        bottom = QColor(46, 134, 186);
    } else if (state == "DOWN") {
        top = QColor(30, 100, 146);
        bottom = QColor(36, 114, 162);
    }
    p.setPen(QPen(QColor(28, 96, 140), 1));
    p.setBrush(vertical(0, h, top, bottom));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 5, 5);
    p.setPen(Qt::white);
    p.setFont(font(17, true));
    p.drawText(QRectF(0, state == "DOWN" ? 1 : 0, w, h), Qt::AlignCenter, QStringLiteral("登    录"));
    return img;
}

// At rest there is only the slightly translucent cross; a plate appears under the pointer and
// turns red when pressed. The cross becomes fully opaque as soon as a plate is there.
QImage exitButton(const QByteArray& state)
{
    QImage img = canvas(32, 32);
    Pen p(img);
    if (state == "HOVER") {
        p.fill(alpha(Qt::white, 46));
        p.drawEllipse(QRectF(4, 4, 24, 24));
    } else if (state == "DOWN") {
        p.fill(QColor(214, 66, 58));
        p.drawEllipse(QRectF(4, 4, 24, 24));
    }
    p.stroke(alpha(Qt::white, state == "NORMAL" ? 210 : 255), 1.8);
    p.drawLine(QPointF(11.5, 11.5), QPointF(20.5, 20.5));
    p.drawLine(QPointF(20.5, 11.5), QPointF(11.5, 20.5));
    return img;
}

QImage netButton(const QByteArray& state)
{
    QImage img = canvas(16, 16);
    Pen p(img);
    const QColor ink = state == "NORMAL" ? QColor(120, 132, 146) : (state == "HOVER" ? kAccent : kAccentDark);
    p.stroke(ink, 1.2);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    // The upper and lower parallels are 10.4 long. The circle is about 11 wide at that height, so
    // their ends stay just inside the outline.
    p.drawLine(QPointF(2.8, 4.6), QPointF(13.2, 4.6));
    p.drawLine(QPointF(2.8, 11.4), QPointF(13.2, 11.4));
    return img;
}

QImage keypad()
{
    QImage img = canvas(19, 12);
    Pen p(img);
    p.setPen(QPen(QColor(120, 132, 146), 1));
    p.setBrush(QColor(246, 248, 250));
    p.drawRoundedRect(QRectF(0.5, 0.5, 18, 11), 2, 2);
    p.fill(QColor(120, 132, 146));
    // Two rows of five keys, 3 pixels apart across and 2.6 down; the longer bar below stands for
    // the space key.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
            p.drawRect(QRectF(2.5 + c * 3, 2.5 + r * 2.6, 2, 1.6));
    p.drawRect(QRectF(5, 8, 9, 1.6));
    return img;
}

QImage chartTab(const QString& text, bool active)
{
    const int w = 56, h = 22;
    QImage img = canvas(w, h);
    Pen p(img);
    if (active) {
        p.setPen(QPen(kAccentDark, 1));
        p.setBrush(vertical(0, h, QColor(52, 140, 194), kAccent));
    } else {
        p.setPen(QPen(QColor(196, 206, 217), 1));
        p.setBrush(vertical(0, h, Qt::white, QColor(236, 240, 245)));
    }
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
    p.setPen(active ? QColor(Qt::white) : kInk);
    p.setFont(font(12, true));
    p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, text);
    return img;
}

// Reads the look from the name itself: the start tells full screen, left or right, and the end
// tells hover or splitter. A name that starts with neither HQFULLSCREEN nor HQLEFT is taken as the
// right-hand arrow.
QImage chartIcon(const QByteArray& name)
{
    const bool hover = name.endsWith("HOVER");
    const QColor ink = hover ? kAccent : QColor(118, 130, 144);
    if (name.startsWith("HQFULLSCREEN")) {
        return icon16([&](Pen& p) {
            p.stroke(ink, 1.5);
            for (int i = 0; i < 4; ++i) {
                // The four values of i give the four corners as pairs of signs. For i = 0 the
                // corner is at 2.5, 2.5 and its arms run 4 pixels to the right and down, always
                // towards the middle.
                const qreal sx = (i % 2) ? 1 : -1, sy = (i / 2) ? 1 : -1;
                const QPointF c(8 + sx * 5.5, 8 + sy * 5.5);
                p.drawLine(c, c - QPointF(sx * 4, 0));
                p.drawLine(c, c - QPointF(0, sy * 4));
            }
        });
    }
    const bool left = name.startsWith("HQLEFT");
    if (name.endsWith("SPLT")) {
        // The grip of the side panel's splitter.
        QImage img = canvas(8, 48);
        Pen p(img);
        p.fill(vertical(0, 48, QColor(236, 240, 245), QColor(222, 228, 235)));
        p.drawRoundedRect(QRectF(0.5, 0.5, 7, 47), 3, 3);
        p.stroke(QColor(118, 130, 144), 1.3);
        // The sign of d turns the arrow round. For the left one the points run from 5.5 to 2.5 and
        // back to 5.5, so the tip faces left; for the right one they are mirrored about 4.
        const qreal d = left ? -1.5 : 1.5;
        p.drawLine(QPointF(4 - d, 20), QPointF(4 + d, 24));
        p.drawLine(QPointF(4 + d, 24), QPointF(4 - d, 28));
        return img;
    }
    QImage img = canvas(12, 24);
    Pen p(img);
    if (hover) {
        p.fill(alpha(kAccent, 36));
        p.drawRoundedRect(QRectF(0, 0, 12, 24), 3, 3);
    }
    p.stroke(ink, 1.8);
    // The same trick as for the grip, with a wider arrow about column 6.
    const qreal d = left ? -2.5 : 2.5;
    p.drawLine(QPointF(6 - d, 7), QPointF(6 + d, 12));
    p.drawLine(QPointF(6 + d, 12), QPointF(6 - d, 17));
    return img;
}

}  // namespace

// Names are expected in upper case. The number after SPLASH or MONTH is handed on as it stands, so
// "SPLASH2" draws the second splash picture and "MONTH11" the eleventh month.
QImage JpgResource(const QByteArray& name)
{
    if (name == "LOGIN")
        return loginPicture();
    if (name.startsWith("SPLASH"))
        return splashPicture(name.mid(6).toInt());
    if (name.startsWith("MONTH"))
        return monthPicture(name.mid(5).toInt());
    return QImage();
}

QImage PngResource(const QByteArray& name)
{
    // Tries each state as an ending, so "LOGINDOWN" draws the login button with "DOWN". The whole
    // name has to match; "LOGIN" alone is not a button here.
    for (const char* state : {"NORMAL", "DOWN", "HOVER"}) {
        if (name == QByteArray("LOGIN") + state)
            return loginButton(state);
        if (name == QByteArray("EXIT") + state)
            return exitButton(state);
        if (name == QByteArray("NET") + state)
            return netButton(state);
    }
    if (name == "JIANPAN")
        return keypad();
    // The two chart tabs must be tested before the general HQ rule, because their names start the
    // same way and would otherwise be drawn as arrows.
    if (name == "HQBTNFS" || name == "HQBTNFSOVER")
        return chartTab(QStringLiteral("分时"), name.endsWith("OVER"));
    if (name == "HQBTNKX" || name == "HQBTNKXOVER")
        return chartTab(QStringLiteral("K线"), name.endsWith("OVER"));
    if (name.startsWith("HQ"))
        return chartIcon(name);
    return QImage();
}

// Draws an application icon at the size asked for instead of scaling a finished one, so lines keep
// their minimum widths when small.
QImage IconImage(const QByteArray& name, int size)
{
    QImage img = canvas(size, size);
    Pen p(img);
    // Icons of 32 pixels and more keep a margin of 6 percent. Smaller ones use half a pixel, so
    // hardly any of their room is lost.
    const qreal inset = size >= 32 ? size * 0.06 : 0.5;
    const QRectF r(inset, inset, size - 2 * inset, size - 2 * inset);
    // The length test separates "MENU" alone, which has its own picture further down, from "MENU"
    // followed by a number.
    if ((name.startsWith("MENU") && name.size() > 4) || name.startsWith("SYS")) {
        static const std::map<QByteArray, QByteArray> sys = {
            {"SYSCHANGEUSER", "user"},   {"SYSCHANGERPWD", "key"},    {"SYSLOCK", "lock"},        {"SYSEXIT", "exit"},
            {"SYSLOADLAYOUT", "layout"}, {"SYSSAVELAYOUT", "layout"}, {"SYSSETLAYOUT", "layout"}, {"SYSHELP", "help"}};
        const bool menu = name.startsWith("MENU");
        const QByteArray number = menu ? name.mid(4) : QByteArray();
        // A number ending in three zeros is a group: "MENU6000" gets the caption blue and the
        // glyph that menuKind gives for 6000. Any other menu number gets the accent blue and the
        // list glyph.
        const bool group = menu && number.endsWith("000");
        p.fill(menu ? (group ? kCaption : kAccent) : kInk);
        p.drawRoundedRect(r, size * 0.2, size * 0.2);
        const auto found = sys.find(name);
        // The glyph is scaled to the full icon size and not to the inset plate; its own fractions
        // keep it clear of the edge. A SYS name missing from the table gets the list glyph.
        shellGlyph(p, menu ? (group ? menuKind(number) : QByteArray("list")) : (found != sys.end() ? found->second : "list"),
                   size, Qt::white);
        return img;
    }
    if (name == "MENU") {
        p.fill(vertical(0, size, QColor(58, 150, 202), kCaption));
        p.drawRoundedRect(r, size * 0.22, size * 0.22);
        p.fill(Qt::white);
        // The bars are a tenth of the size but at least 1.5 pixels thick, and their radius of half
        // the thickness makes the ends round.
        const qreal bar = qMax(1.5, size * 0.1);
        for (int i = 0; i < 3; ++i)
            p.drawRoundedRect(QRectF(size * 0.24, size * (0.28 + i * 0.2), size * 0.52, bar), bar / 2, bar / 2);
        return img;
    }
    // Any name not handled above ends here, so the result is never an empty icon.
    drawLogo(p, r);
    return img;
}

}  // namespace art
