/*
 * Draws the program's widgets from skin pictures on top of Qt's Fusion style. SkinControl walks a
 * widget tree, sorts the widgets into kinds, records the kind and sets the one shared style; the
 * style's drawing, size and rectangle overrides look the kind up and leave what they do not handle
 * to the base style. The pictures of a kind are fetched before the style is set, because drawing
 * only reads the cache. Grids also get a delegate that paints their cells from cached pictures,
 * then from glyph tiles, then as a line of text, in that order.
 */
#include "framework/ui/forms/tnskinsubclass.h"

#include "framework/ui/forms/skinresmanager.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGlyphRun>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QThread>
#include <QToolButton>

#include <array>
#include <cmath>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// What a widget is drawn as. KindOf answers kNone for a null widget and for one without an entry,
// so a check such as KindOf(w->parentWidget()) == kGrid needs no null test for the parent.
enum Kind {
    kBitBtn,
    kButton,
    kSpeedBtn,
    kEdit,
    kCheckBox,
    kRadio,
    kCombo,
    // Has no pictures and no drawing case of its own; a page of this kind still gets its entry and
    // the shared style.
    kTabSheet,
    kGrid,
    kStatusBar,
    kToolBar,
    kPanel,
    kPageControl,
    kNone
};

const char kKindProperty[] = "tnSkinKind";
constexpr int kTextInset = 2;         // an edit's or a box's text lies this far in from its frame's top and bottom
constexpr int kHeaderLabelInset = 4;  // a grid title's or row number's text lies this far in from its section's sides
const char kBitBtnProperty[] = "kwBitBtn";

// DrawFramePieces takes these keys by position, row by row from the top left and without a centre
// piece, so their order must not change.
const char* const kEditFrame[8] = {"png.text.border.topleft",   "png.text.border.topmid",     "png.text.border.topright",
                                   "png.text.border.midleft",   "png.text.border.midright",   "png.text.border.bottomleft",
                                   "png.text.border.bottommid", "png.text.border.bottomright"};

// Lists the pictures the drawing code asks for by kind. A key that no kind lists here is never
// fetched, and Picture answers null for it, so a new picture in a draw method needs its key here
// as well.
QList<QByteArray> KindKeys(int kind)
{
    QList<QByteArray> keys;
    // Makes three keys of each state: the prefix png.button with the state over gives
    // png.button.over.left, png.button.over.mid and png.button.over.right.
    const auto faces = [&keys](const char* prefix, QList<const char*> states) {
        for (const char* s : states)
            for (const char* piece : {"left", "mid", "right"})
                keys << QByteArray(prefix) + '.' + s + '.' + piece;
    };
    switch (kind) {
    case kBitBtn:
        faces("png.bitbtn", {"normal", "over", "focus", "down"});
        // A bitmap button without an icon ends in the plain button's right piece, so it needs both
        // sets.
        [[fallthrough]];
    case kButton:
        faces("png.button", {"normal", "over", "focus", "down"});
        break;
    case kSpeedBtn:
        faces("png.speedbtn", {"normal", "over", "down"});
        break;
    case kEdit:
        for (const char* k : kEditFrame)
            keys << k;
        break;
    case kCombo:
        for (const char* k : kEditFrame)
            keys << k;
        keys << "png.combox.normal"
             << "png.combox.over"
             << "png.combox.down";
        break;
    case kCheckBox:
        keys << "png.checkbox.normal"
             << "png.checkbox.checked";
        break;
    case kRadio:
        keys << "png.radiobutton.normal"
             << "png.radiobutton.checked";
        break;
    case kPageControl:
        keys << "png.pagecontrol.bg";
        faces("png.pagecontrol", {"normal", "over", "selected"});
        break;
    case kStatusBar:
        keys << "png.common.statusbar.bg";
        break;
    case kToolBar:
    case kPanel:
        keys << "png.toolbar.bg";
        break;
    default:
        break;
    }
    return keys;
}

// The kinds by widget beside the property: the style asks for a kind for every cell and header
// section it draws, and a property is found by comparing names. A widget's entry holds a guard,
// so a new widget at the address of a deleted one has no kind.
struct TKindEntry {
    QPointer<QObject> widget;
    int kind = kNone;
};

QHash<const QObject*, TKindEntry>& Kinds()
{
    static auto* kinds = new QHash<const QObject*, TKindEntry>;  // widgets torn down at exit still ask
    return *kinds;
}

int KindOf(const QWidget* w)
{
    if (!w)
        return kNone;
    const auto it = Kinds().constFind(w);
    return it != Kinds().constEnd() && it->widget.data() == w ? it->kind : kNone;
}

void SetKind(QWidget* w, int kind)
{
    w->setProperty(kKindProperty, kind);
    auto& kinds = Kinds();
    // Entries of deleted widgets are swept out only when the table stands at a multiple of 1024
    // (1024, 2048 and so on), not at each insert, which would walk the whole table for every
    // widget skinned. Until then they do no harm, since KindOf checks the guard.
    if (kinds.size() >= 1024 && kinds.size() % 1024 == 0)
        kinds.removeIf([](const auto& e) { return e.value().widget.isNull(); });
    kinds.insert(w, {w, kind});
}

// A date edit dropping a calendar draws as a box: its frame round the edit and the drop-down.
bool IsDropBox(const QWidget* w)
{
    if (KindOf(w) == kCombo)
        return true;
    const auto* date = qobject_cast<const QDateTimeEdit*>(w);
    // The kind is asked for too, so a date edit that was never skinned keeps the base style's
    // look.
    return date && date->calendarPopup() && KindOf(w) == kEdit;
}

// The first test that fits decides, so the order matters: a check box used directly as a tab page
// stays a check box, because the test for pages comes later. The kind is recorded once by
// AttachKind; later calls of SkinControl do not change it.
int ClassifyControl(QWidget* w)
{
    // A bitmap button either has an icon at this moment or was marked by SetBitmapButton. An icon
    // that comes after the skinning does not change the kind.
    if (auto* b = qobject_cast<QPushButton*>(w))
        return b->icon().isNull() && !b->property(kBitBtnProperty).toBool() ? kButton : kBitBtn;
    if (auto* t = qobject_cast<QToolButton*>(w))
        return t->autoRaise() ? kNone : kSpeedBtn;
    // The line edit inside a spin box or an editable combo is reached by SkinControl's walk and
    // becomes an edit too. The drawing code then looks at its parent to find out which of the two
    // draws the frame.
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
        qobject_cast<QAbstractSpinBox*>(w))
        return kEdit;
    if (qobject_cast<QCheckBox*>(w))
        return kCheckBox;
    if (qobject_cast<QRadioButton*>(w))
        return kRadio;
    if (qobject_cast<QComboBox*>(w))
        return kCombo;
    // A tab widget keeps its pages in a stacked widget of its own, so the tab widget is the page's
    // grandparent.
    if (w->parentWidget() && qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()) &&
        w->parentWidget()->inherits("QStackedWidget"))
        return kTabSheet;
    // The frozen columns laid over a grid paint as that grid does: one header, one style.
    if (w->objectName() == QLatin1String("kwFrozenColumns") && w->parentWidget())
        return ClassifyControl(w->parentWidget());
    // Only the grid class itself: descendants paint their own way.
    const QByteArray cls = QByteArray(w->metaObject()->className()).toLower();
    // The name comes from the meta-object: a descendant with a Q_OBJECT of its own reports its own
    // name and is left out, one without reports its base's name and counts as the grid.
    if (cls == "qtableview" || cls == "tdbgrideh")
        return kGrid;
    if (qobject_cast<QStatusBar*>(w))
        return kStatusBar;
    if (qobject_cast<QToolBar*>(w))
        return kToolBar;
    if (qobject_cast<QTabWidget*>(w))
        return kPageControl;
    // Tells a panel among the widgets no earlier test has taken. A widget without the property
    // reads as 0 and does not match.
    if (w->property("Tag").toInt() == 1001)
        return kPanel;
    return kNone;
}

// The right piece follows the icon, not the kind alone. The face and the caption both ask here, so
// the room kept beside the caption belongs to the piece that was drawn.
const char* BitBtnRightPrefix(const QPushButton* button, bool bitBtn)
{
    return bitBtn && button && !button->icon().isNull() ? "png.bitbtn" : "png.button";
}

// A frame strip tiled from its corner and cut at its own rectangle.
void TileClipped(QPainter* p, const QImage* piece, const QRect& strip)
{
    // The strip is empty or negative when the corners fill the frame: a 10 px frame with two
    // corners of 6 px leaves -2 px for its side. QRect::isEmpty covers both.
    if (!piece || strip.isEmpty())
        return;
    p->save();
    // Cuts the last tile at the strip's end. Intersecting keeps the clip the caller has set, here
    // the frame's rectangle.
    p->setClipRect(strip, Qt::IntersectClip);
    DrawGraphicTiled(piece, p, strip);
    p->restore();
}

bool IsBackgroundDefault(const QBrush& b)
{
    // A default-made QBrush has this style, which is how a cell without a background of its own
    // reaches SkinGridCellColor.
    return b.style() == Qt::NoBrush;
}

// A page caption gets one blank on each side, unless it has one.
QString PadCaption(QString text)
{
    // Running it twice changes nothing more: "A" becomes " A " and stays so. An empty caption
    // becomes a single blank, which counts for both ends.
    if (!text.startsWith(QLatin1Char(' ')))
        text.prepend(QLatin1Char(' '));
    if (!text.endsWith(QLatin1Char(' ')))
        text.append(QLatin1Char(' '));
    return text;
}

}  // namespace

QFont SkinFont(const QString& family, int pixels, bool bold)
{
    // QFont keeps substitutions for the whole process, so the lambda installs them once, at the
    // first call of this function. A font made elsewhere before that call does not have them yet.
    static const bool installed = [] {
        const QStringList cjk{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
                              QStringLiteral("WenQuanYi Micro Hei")};
        for (const char* f : {"宋体", "SimSun", "微软雅黑", "Microsoft YaHei", "MS Sans Serif", "Tahoma"})
            QFont::insertSubstitutions(QString::fromUtf8(f), cjk);
        QFont::insertSubstitutions(QStringLiteral("Arial"),
                                   QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")} + cjk);
        return true;
    }();
    Q_UNUSED(installed);
    QFont font(family);
    // Sized in pixels, not points, so the text keeps its height at another logical resolution and
    // goes on fitting the fixed row and bar heights.
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QPalette SkinPalette()
{
    // Derives a full palette from the window colour first; the roles the skin cares about are then
    // set one by one over it.
    QPalette pal(QColor(skin::WindowColor));
    pal.setColor(QPalette::Window, skin::WindowColor);
    pal.setColor(QPalette::Button, skin::WindowColor);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, skin::GridRowOdd);
    pal.setColor(QPalette::WindowText, skin::Text);
    pal.setColor(QPalette::ButtonText, skin::Text);
    pal.setColor(QPalette::Text, skin::Text);
    pal.setColor(QPalette::Highlight, skin::GridSelected);
    pal.setColor(QPalette::HighlightedText, skin::Text);
    pal.setColor(QPalette::ToolTipBase, skin::ToolTip);
    pal.setColor(QPalette::ToolTipText, skin::Text);
    // Must come after the calls above: setColor without a group writes the disabled group as well
    // and would put the normal text colour back.
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, skin::DisabledText);
    return pal;
}

// The proxy style takes ownership of the Fusion style it is given.
TTnSkinStyle::TTnSkinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { }

// One style serves the whole process. QWidget::setStyle takes no ownership, so the application
// object is made its parent. The QPointer turns null when that object deletes it, and a later
// application then gets a new style, not a dangling one.
TTnSkinStyle* SkinStyle()
{
    static QPointer<TTnSkinStyle> style;
    if (!style) {
        style = new TTnSkinStyle;
        style->setParent(qApp);
    }
    return style;
}

// Reads the cache and never loads. A key that was not fetched, one stored without a picture and a
// null image all give nullptr, so callers need a single test.
const QImage* TTnSkinStyle::Picture(const char* key) const
{
    const QImage* p = pictures_.value(QByteArray(key), nullptr);
    return p && !p->isNull() ? p : nullptr;
}

// Must run for a kind before a widget of that kind is painted; AttachKind sees to it.
void TTnSkinStyle::PrefetchKind(int kind)
{
    // One skin library per process in practice; a different one (a test's own program
    // folder) starts the cache afresh.
    void* face = SkinLibrary();
    if (face != face_) {
        pictures_.clear();
        fetched_.clear();
        face_ = face;
    }
    if (fetched_.contains(kind))
        return;
    // The cache holds pointers, not images, so the pictures must stay alive where GetSkinGraphic
    // keeps them. A missing picture is recorded like the others and is not asked for again while
    // the library stays the same.
    for (const QByteArray& key : KindKeys(kind))
        pictures_.insert(key, GetSkinGraphic(key.constData()));
    fetched_.insert(kind);
}

// The corners are drawn at their own size and the four sides tiled between them. The middle is not
// touched, so a caller that needs a ground fills it first. A missing corner counts as 0 px, and
// the sides next to it run on to the edge. With corners 3 px wide, a frame of 100 px gets a top
// strip of 94 px starting 3 px in.
void TTnSkinStyle::DrawFramePieces(QPainter* p, const QRect& r, const char* const keys[8]) const
{
    const QImage* tl = Picture(keys[0]);
    const QImage* tm = Picture(keys[1]);
    const QImage* tr = Picture(keys[2]);
    const QImage* ml = Picture(keys[3]);
    const QImage* mr = Picture(keys[4]);
    const QImage* bl = Picture(keys[5]);
    const QImage* bm = Picture(keys[6]);
    const QImage* br = Picture(keys[7]);
    const auto w = [](const QImage* i) { return i ? i->width() : 0; };
    const auto h = [](const QImage* i) { return i ? i->height() : 0; };
    // One past the last pixel; QRect::right() would be one less and shift the right-hand pieces by
    // a pixel. The same holds for the bottom.
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    p->save();
    p->setClipRect(r);
    if (tl)
        p->drawImage(r.x(), r.y(), *tl);
    if (tr)
        p->drawImage(right - tr->width(), r.y(), *tr);
    if (bl)
        p->drawImage(r.x(), bottom - bl->height(), *bl);
    if (br)
        p->drawImage(right - br->width(), bottom - br->height(), *br);
    TileClipped(p, ml, QRect(r.x(), r.y() + h(tl), w(ml), r.height() - h(tl) - h(bl)));
    TileClipped(p, mr, QRect(right - w(mr), r.y() + h(tr), w(mr), r.height() - h(tr) - h(br)));
    TileClipped(p, tm, QRect(r.x() + w(tl), r.y(), r.width() - w(tl) - w(tr), h(tm)));
    TileClipped(p, bm, QRect(r.x() + w(bl), bottom - h(bm), r.width() - w(bl) - w(br), h(bm)));
    p->restore();
}

void TTnSkinStyle::DrawToolBarBackground(QPainter* p, const QRect& rect) const
{
    // The plain colour goes down first, so whatever the row of tiles does not cover is still
    // painted.
    p->fillRect(rect, skin::WindowColor);
    DrawGraphicHorzTiled(Picture("png.toolbar.bg"), p, rect);
}

// Returns false, with nothing drawn, when the picture is missing; the callers then go on to the
// base style's indicator. A disabled one is the same picture at half opacity, as no separate
// picture is fetched for it.
bool TTnSkinStyle::DrawIndicator(QPainter* p, const QStyleOption* opt, const char* key) const
{
    const QImage* pic = Picture(key);
    if (!pic)
        return false;
    p->save();
    if (!(opt->state & State_Enabled))
        p->setOpacity(0.5);
    DrawGraphicCentered(pic, p, opt->rect);
    p->restore();
    return true;
}

// Three pieces scaled to the height: left and right keep their proportion, the middle stretches.
void TTnSkinStyle::drawFace(QPainter* p, const QRect& r, const char* prefix, const char* state,
                            const char* rightPrefix) const
{
    const QByteArray base = QByteArray(prefix) + '.' + state + '.';
    const QImage* left = Picture((base + "left").constData());
    const QImage* mid = Picture((base + "mid").constData());
    const QImage* right = Picture((QByteArray(rightPrefix) + '.' + state + ".right").constData());
    // Both ends are sized from the normal pieces whatever the state, so the edges do not jump when
    // the pointer enters or the button goes down.
    const QImage* normalLeft = Picture((QByteArray(prefix) + ".normal.left").constData());
    const QImage* normalRight = Picture((QByteArray(rightPrefix) + ".normal.right").constData());
    // One missing piece gives a plain fill, not a face with a hole in it.
    if (!left || !mid || !right || !normalLeft || !normalRight) {
        p->fillRect(r, skin::WindowColor);
        return;
    }
    // For example, normal end pieces 6 px wide and 20 px high on a face 30 px high scale by 1.5 to
    // 9 px each, and on an 80 px face the middle is stretched over the remaining 62 px.
    const double scale = double(r.height()) / normalLeft->height();
    const int lw = int(std::nearbyint(normalLeft->width() * scale));
    const int rw = int(std::nearbyint(normalRight->width() * scale));
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    p->drawImage(QRect(r.x(), r.y(), lw, r.height()), *left);
    p->drawImage(QRect(r.x() + lw, r.y(), r.width() - lw - rw, r.height()), *mid);
    p->drawImage(QRect(r.x() + r.width() - rw, r.y(), rw, r.height()), *right);
    p->restore();
}

void TTnSkinStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // The kind must be on record before the style is set on the widget, which is the order
    // AttachKind keeps.
    const int kind = KindOf(widget);
    // With WA_Hover Qt repaints the widget when the pointer enters or leaves; without it the
    // "over" pictures could not be relied on to appear and go.
    if (kind == kButton || kind == kBitBtn || kind == kSpeedBtn || kind == kCombo || kind == kCheckBox || kind == kRadio ||
        qobject_cast<QTabBar*>(widget) || qobject_cast<QScrollBar*>(widget))
        widget->setAttribute(Qt::WA_Hover, true);
    // These three have their ground painted by eventFilter rather than by a draw method.
    if (kind == kPanel || kind == kStatusBar || kind == kPageControl)
        widget->installEventFilter(this);
}

void TTnSkinStyle::unpolish(QWidget* widget)
{
    // Also runs for widgets that never had the filter; Qt ignores the removal then.
    widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

// Sees a paint event before the widget does, so what is drawn here lies beneath what the widget
// paints. The event is passed on, not consumed, or the widget would not paint itself at all.
bool TTnSkinStyle::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // Each branch keeps its painter in its own block, so that painter has ended before the widget
    // opens its own: a device takes one active painter at a time.
    if (w && event->type() == QEvent::Paint) {
        if (KindOf(w) == kPanel) {
            // Painted under the panel's children, which paint themselves afterwards.
            QPainter p(w);
            StretchDrawGraphic(Picture("png.toolbar.bg"), &p, w->rect());
        } else if (KindOf(w) == kStatusBar) {
            QPainter p(w);
            DrawGraphicTiled(Picture("png.common.statusbar.bg"), &p, w->rect());
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && KindOf(w) == kPageControl) {
            // The strip behind the tabs, down to the first tab's bottom less two pixels; the
            // tab bar paints its tabs over it.
            if (tabs->count() > 0) {
                const QTabBar* bar = tabs->tabBar();
                // QRect::bottom() is the last row of pixels, hence the + 1 before the two are
                // taken off. With the bar at 0 and a first tab 30 px high this gives 0 + 29 + 1 -
                // 2 = 28.
                const int bottom = bar->geometry().top() + bar->tabRect(0).bottom() + 1 - 2;
                QPainter p(w);
                p.setClipRect(QRect(0, 0, w->width(), bottom));
                DrawGraphicTiled(Picture("png.pagecontrol.bg"), &p, QRect(0, 0, w->width(), bottom));
            }
        }
    }
    return QProxyStyle::eventFilter(watched, event);
}

// A case that returns has either drawn the part or leaves it out on purpose; a break hands it to
// the base style at the end. A case that drew something and then broke off would be painted over.
void TTnSkinStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    switch (pe) {
    case PE_PanelButtonCommand:
    case PE_PanelButtonBevel: {
        const auto* pb = qobject_cast<const QPushButton*>(w);
        if (!pb)
            break;
        const char* state = "normal";
        // The order is the priority: pressed wins over hovered, hovered over focused.
        if (opt->state & State_Sunken)
            state = "down";
        else if (opt->state & State_MouseOver)
            state = "over";
        else if (opt->state & State_HasFocus)
            state = "focus";
        // A bitmap button without a glyph ends in the plain button's right piece.
        const bool bitBtn = KindOf(w) == kBitBtn;
        // The parent's colour goes under the face and shows wherever the pictures are transparent.
        p->fillRect(opt->rect, w->parentWidget() ? w->parentWidget()->palette().color(QPalette::Window) : skin::WindowColor);
        drawFace(p, opt->rect, bitBtn ? "png.bitbtn" : "png.button", state, BitBtnRightPrefix(pb, bitBtn));
        return;
    }
    // The face is the whole look of a push button, so the frames the base style adds, such as the
    // one for a default button, are left out.
    case PE_FrameDefaultButton:
    case PE_FrameButtonBevel:
        if (qobject_cast<const QPushButton*>(w))
            return;
        break;
    case PE_PanelButtonTool:
        if (KindOf(w) == kSpeedBtn) {
            // State_On counts as pressed, so a checkable button that is switched on keeps its
            // "down" face.
            const char* state = (opt->state & (State_Sunken | State_On)) ? "down"
                                : (opt->state & State_MouseOver)         ? "over"
                                                                         : "normal";
            drawFace(p, opt->rect, "png.speedbtn", state, "png.speedbtn");
            return;
        }
        break;
    case PE_PanelLineEdit:
        // The parent's kind counts as well, so the edit inside a spin box or a combo gets the skin
        // even if it has no kind itself.
        if (w && (KindOf(w) == kEdit || KindOf(w->parentWidget()) == kEdit || KindOf(w->parentWidget()) == kCombo)) {
            if (IsDropBox(w->parentWidget()))
                return;  // the box draws its own frame
            p->fillRect(opt->rect, opt->palette.color(QPalette::Base));
            DrawFramePieces(p, opt->rect, kEditFrame);
            return;
        }
        break;
    // PE_PanelLineEdit has already drawn the skin's frame.
    case PE_FrameLineEdit:
        if (KindOf(w) == kEdit)
            return;
        break;
    case PE_Frame:
        // Framed text areas ask for their border here, while single-line edits get theirs with
        // PE_PanelLineEdit.
        if (KindOf(w) == kEdit) {
            DrawFramePieces(p, opt->rect, kEditFrame);
            return;
        }
        if (KindOf(w) == kGrid) {
            p->setPen(skin::ControlFrame);
            // With a 1 px pen drawRect covers one pixel more than the rectangle's width and
            // height, so it is made smaller by one at the right and the bottom to stay inside.
            p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
            return;
        }
        break;
    case PE_IndicatorCheckBox:
        // A partly checked box shows the checked picture, as the skin has two pictures for the
        // box. If the picture is missing, the break leaves the indicator to the base style.
        if (KindOf(w) == kCheckBox &&
            DrawIndicator(p, opt,
                          (opt->state & (State_On | State_NoChange)) ? "png.checkbox.checked" : "png.checkbox.normal"))
            return;
        break;
    case PE_IndicatorRadioButton:
        if (KindOf(w) == kRadio &&
            DrawIndicator(p, opt, (opt->state & State_On) ? "png.radiobutton.checked" : "png.radiobutton.normal"))
            return;
        break;
    case PE_FrameFocusRect:
        // The parent is looked at too, for widgets that lie inside the grid.
        if (qobject_cast<const QAbstractButton*>(w) || KindOf(w) == kGrid || (w && KindOf(w->parentWidget()) == kGrid))
            return;
        break;
    case PE_PanelItemViewRow:
        // A row neither selected nor alternate has no panel; the base style works out its frame
        // colours before it finds that out, and a grid asks this for every cell it paints.
        if (const auto* vopt = qstyleoption_cast<const QStyleOptionViewItem*>(opt);
            vopt && !(vopt->state & State_Selected) && !(vopt->features & QStyleOptionViewItem::Alternate))
            return;
        break;
    // TSkinGridDelegate fills its cells itself; this serves the cells it hands to the stock
    // delegate, such as those with an icon or a font of their own. Both take the colour from
    // SkinGridCellColor, so such a cell does not stand out in its row.
    case PE_PanelItemViewItem:
        if (const auto* vopt = qstyleoption_cast<const QStyleOptionViewItem*>(opt)) {
            const QWidget* view = w;
            if (KindOf(view) == kGrid) {
                p->fillRect(vopt->rect,
                            SkinGridCellColor(vopt->index.row(), vopt->state & State_Selected, vopt->backgroundBrush));
                return;
            }
        }
        break;
    case PE_IndicatorHeaderArrow:
        if (w && KindOf(w->parentWidget()) == kGrid) {
            QStyleOption arrow(*opt);
            arrow.palette.setColor(QPalette::ButtonText, Qt::white);
            arrow.palette.setColor(QPalette::Text, Qt::white);
            arrow.palette.setColor(QPalette::WindowText, Qt::white);
            QProxyStyle::drawPrimitive(pe, &arrow, p, w);
            return;
        }
        break;
    case PE_PanelStatusBar:
        if (KindOf(w) == kStatusBar)
            return;  // painted by the bar's filter beneath the items
        break;
    case PE_FrameStatusBarItem:
        // The bar asks with the item's widget, not itself.
        if (w && KindOf(w->parentWidget()) == kStatusBar) {
            // The bar picture doubles as the panel separator at the item's right edge.
            if (const QImage* sep = Picture("png.common.statusbar.bg"))
                p->drawImage(opt->rect.right() + 1, 0, *sep);
            return;
        }
        break;
    case PE_PanelToolBar:
        if (KindOf(w) == kToolBar) {
            DrawToolBarBackground(p, opt->rect);
            return;
        }
        break;
    case PE_FrameTabWidget:
        if (KindOf(w) == kPageControl) {
            p->fillRect(opt->rect, skin::WindowColor);
            p->setPen(skin::TabFrame);
            p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
            return;
        }
        break;
    case PE_FrameTabBarBase:
        if (w && KindOf(w->parentWidget()) == kPageControl)
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(pe, opt, p, w);
}

// Keeps the same rule as drawPrimitive: return when the part is done, break for the base style.
void TTnSkinStyle::drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    switch (ce) {
    case CE_PushButtonLabel:
        if (const auto* bopt = qstyleoption_cast<const QStyleOptionButton*>(opt);
            bopt && qobject_cast<const QPushButton*>(w)) {
            QRect r = bopt->rect;
            // The caption moves a pixel right and down with the press, as the button shift in
            // pixelMetric says.
            if (bopt->state & State_Sunken)
                r.translate(1, 1);
            p->save();
            p->setPen(bopt->state & State_Enabled ? skin::Text : skin::DisabledText);
            if (KindOf(w) == kBitBtn) {
                // The caption leaves the right piece to the glyph, with or without one.
                const QImage* right = Picture(
                    (QByteArray(BitBtnRightPrefix(static_cast<const QPushButton*>(w), true)) + ".normal.right").constData());
                // The piece's own width, not the scaled one, with 18 px in its place when there is
                // no picture.
                const int rw = right ? right->width() : 18;
                // The icon is centred on the right piece: on an 80 px button with a 20 px piece
                // and a 16 px icon it starts at 80 - 10 - 8 = 62.
                if (!bopt->icon.isNull()) {
                    const QSize is = bopt->iconSize;
                    const QPixmap pm = bopt->icon.pixmap(is, bopt->state & State_Enabled ? QIcon::Normal : QIcon::Disabled);
                    p->drawPixmap(r.x() + r.width() - rw / 2 - is.width() / 2, r.y() + (r.height() - is.height()) / 2, pm);
                }
                // In that example the caption loses 18 px at the right and is centred in the 62 px
                // that are left.
                r.setRight(r.right() - (rw - 2));
            }
            p->drawText(r, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, bopt->text);
            p->restore();
            return;
        }
        break;
    case CE_TabBarTabShape:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opt);
            tab && w && KindOf(w->parentWidget()) == kPageControl) {
            const char* state = (tab->state & State_Selected)    ? "selected"
                                : (tab->state & State_MouseOver) ? "over"
                                                                 : "normal";
            QRect r = tab->rect;
            // Tabs that are not selected begin 2 px lower, so the selected one stands out.
            // CE_TabBarTabLabel moves the text's rectangle by the same amount, and the two must
            // change together.
            if (!(tab->state & State_Selected))
                r.adjust(0, 2, 0, 0);
            drawFace(p, r, "png.pagecontrol", state, "png.pagecontrol");
            return;
        }
        break;
    case CE_TabBarTabLabel:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opt);
            tab && w && KindOf(w->parentWidget()) == kPageControl) {
            p->save();
            p->setPen(tab->state & State_Selected ? skin::Text : skin::TabText);
            QRect r = tab->rect;
            if (!(tab->state & State_Selected))
                r.adjust(0, 2, 0, 0);
            p->drawText(r, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, tab->text);
            p->restore();
            return;
        }
        break;
    case CE_ToolBar:
        // The base style paints a tool bar only inside a main window; ours paint everywhere.
        if (KindOf(w) == kToolBar) {
            DrawToolBarBackground(p, opt->rect);
            return;
        }
        break;
    case CE_Header:
        // The section, its label and sort arrow as the common style lays them out; the base style
        // works out its frame colours for every section first, which the grid's sections never use.
        if (const auto* h = qstyleoption_cast<const QStyleOptionHeader*>(opt);
            h && w && KindOf(w->parentWidget()) == kGrid) {
            p->save();
            p->setClipRect(opt->rect, Qt::IntersectClip);
            drawControl(CE_HeaderSection, h, p, w);
            // The copy keeps the header's text, alignment and sort state; only its rectangle
            // changes from part to part.
            QStyleOptionHeader part = *h;
            part.rect = subElementRect(SE_HeaderLabel, h, w);
            if (part.rect.isValid())
                drawControl(CE_HeaderLabel, &part, p, w);
            if (h->sortIndicator != QStyleOptionHeader::None) {
                part.rect = subElementRect(SE_HeaderArrow, h, w);
                drawPrimitive(PE_IndicatorHeaderArrow, &part, p, w);
            }
            p->restore();
            return;
        }
        break;
    case CE_HeaderSection:
        if (w && KindOf(w->parentWidget()) == kGrid) {
            // Worked out once: every section of every grid asks.
            static const QColor light = skin::GridFixed.lighter(125), dark = skin::GridFixed.darker(115);
            p->fillRect(opt->rect, skin::GridFixed);
            p->setPen(light);
            p->drawLine(opt->rect.topRight(), opt->rect.bottomRight());
            p->setPen(dark);
            p->drawLine(opt->rect.bottomLeft(), opt->rect.bottomRight());
            return;
        }
        break;
    case CE_HeaderLabel:
        if (const auto* h = qstyleoption_cast<const QStyleOptionHeader*>(opt);
            h && w && KindOf(w->parentWidget()) == kGrid) {
            p->save();
            p->setPen(Qt::white);
            const QRect r = h->rect.adjusted(kHeaderLabelInset, 0, -kHeaderLabelInset, 0);
            const int flags = int(h->textAlignment | Qt::AlignVCenter) | Qt::TextSingleLine;
            // DrawPlainTextLine is the quick way and may decline a text. Qt's own layout then
            // draws it with the same rectangle and flags.
            if (!DrawPlainTextLine(p, r, flags, h->text))
                p->drawText(r, flags, h->text);
            p->restore();
            return;
        }
        break;
    case CE_HeaderEmptyArea:
        if (w && KindOf(w->parentWidget()) == kGrid) {
            p->fillRect(opt->rect, skin::GridFixed);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(ce, opt, p, w);
}

void TTnSkinStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const
{
    // A date edit with a calendar drop-down also asks for CC_ComboBox when it paints, which is why
    // the test is IsDropBox and not the kind alone.
    if (cc == CC_ComboBox && IsDropBox(w)) {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(opt);
        p->fillRect(opt->rect, combo && combo->editable ? opt->palette.color(QPalette::Base) : QColor(Qt::white));
        DrawFramePieces(p, opt->rect, kEditFrame);
        const char* key = "png.combox.normal";
        if ((opt->state & State_Sunken) ||
            (combo && (opt->activeSubControls & SC_ComboBoxArrow) && (opt->state & State_Sunken)))
            key = "png.combox.down";
        else if ((opt->state & State_MouseOver) && (opt->activeSubControls & SC_ComboBoxArrow))
            key = "png.combox.over";
        // The picture goes into the rectangle that subControlRect also reports for the arrow, so
        // what is seen and what can be clicked are the same.
        StretchDrawGraphic(Picture(key), p, subControlRect(cc, opt, SC_ComboBoxArrow, w));
        return;
    }
    // Not tied to a kind: a scroll bar that has this style is drawn here, whatever it belongs to.
    if (cc == CC_ScrollBar) {
        const auto* sb = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        if (sb) {
            // Calm flat bars in the skin's blue-grey, the thumb rounded.
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            p->fillRect(opt->rect, skin::ScrollTrack);
            const bool hover = opt->state & State_MouseOver;
            for (SubControl arrow : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
                const QRect ar = subControlRect(cc, opt, arrow, w);
                if (ar.isEmpty())
                    continue;
                // State_Sunken speaks for the whole bar; activeSubControls says which part is
                // meant. Only both together show that this arrow is the one held down.
                const bool down = (opt->activeSubControls & arrow) && (opt->state & State_Sunken);
                if (down)
                    p->fillRect(ar, skin::ScrollArrowDown);
                QStyleOption a(*opt);
                a.rect = ar.adjusted(3, 3, -3, -3);
                a.palette.setColor(QPalette::ButtonText, skin::ScrollArrow);
                const bool horizontal = sb->orientation == Qt::Horizontal;
                PrimitiveElement pe = arrow == SC_ScrollBarSubLine
                                          ? (horizontal ? PE_IndicatorArrowLeft : PE_IndicatorArrowUp)
                                          : (horizontal ? PE_IndicatorArrowRight : PE_IndicatorArrowDown);
                QProxyStyle::drawPrimitive(pe, &a, p, w);
            }
            QRect slider = subControlRect(cc, opt, SC_ScrollBarSlider, w);
            if (!slider.isEmpty()) {
                // The thumb is thinner than its track: a bar 14 px thick, as pixelMetric sets it,
                // leaves 14 - 6 = 8 px. Along the bar it loses 1 px at each end.
                slider = sb->orientation == Qt::Horizontal ? slider.adjusted(1, 3, -1, -3) : slider.adjusted(3, 1, -3, -1);
                const bool onSlider = opt->activeSubControls & SC_ScrollBarSlider;
                const QColor c = onSlider && (opt->state & State_Sunken) ? skin::ScrollThumbDown
                                 : (hover && onSlider)                   ? skin::ScrollThumbHover
                                                                         : skin::ScrollThumb;
                QPainterPath path;
                path.addRoundedRect(QRectF(slider), 3, 3);
                p->fillPath(path, c);
            }
            p->restore();
            return;
        }
    }
    QProxyStyle::drawComplexControl(cc, opt, p, w);
}

QRect TTnSkinStyle::subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc, const QWidget* w) const
{
    if (cc == CC_ComboBox && IsDropBox(w)) {
        const QImage* drop = Picture("png.combox.normal");
        // 18 px is the drop-down's width without a picture. sizeFromContents uses the same number,
        // and the two must agree or the text loses room.
        const int dw = drop ? drop->width() : 18;
        const QRect r = opt->rect;
        // For a box of 100 by 22 px at 0,0 with an 18 px picture, the arrow is 18 by 21 at x = 82.
        // The edit field starts at 4,2 and is 76 by 18, so it ends 2 px before the arrow.
        switch (sc) {
        case SC_ComboBoxArrow:
            return QRect(r.x() + r.width() - dw, r.y(), dw, r.height() - 1);
        case SC_ComboBoxEditField:
            return QRect(r.x() + 4, r.y() + kTextInset, r.width() - dw - 6, r.height() - 2 * kTextInset);
        case SC_ComboBoxFrame:
            return r;
        default:
            break;
        }
    }
    if (cc == CC_SpinBox && sc == SC_SpinBoxEditField && KindOf(w) == kEdit) {
        // The spin box's edit draws the skin's edit frame itself, so it takes the whole height
        // beside the buttons rather than a field inside the base style's frame.
        const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(opt);
        QRect r = opt->rect;
        // The left edge of the up button marks where the buttons begin. Without buttons the edit
        // takes the full width.
        if (spin && spin->buttonSymbols != QAbstractSpinBox::NoButtons)
            r.setRight(QProxyStyle::subControlRect(cc, opt, SC_SpinBoxUp, w).left() - 1);
        return r;
    }
    return QProxyStyle::subControlRect(cc, opt, sc, w);
}

QRect TTnSkinStyle::subElementRect(SubElement se, const QStyleOption* opt, const QWidget* w) const
{
    if (se == SE_LineEditContents && KindOf(w) == kEdit) {
        if (IsDropBox(w->parentWidget()))
            return opt->rect;  // a box's own edit lies in the box's edit field, inside its frame
        // An edit 24 px high keeps 20 px for its text. sizeFromContents counts with the same
        // kTextInset, so a change here without one there would cut the line.
        return opt->rect.adjusted(4, kTextInset, -4, -kTextInset);
    }
    return QProxyStyle::subElementRect(se, opt, w);
}

int TTnSkinStyle::pixelMetric(PixelMetric pm, const QStyleOption* opt, const QWidget* w) const
{
    switch (pm) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        // The size follows the picture, so the picture fits its place and the label starts beside
        // it. Without a picture both size and drawing come from the base style.
        if (const QImage* pic = Picture("png.checkbox.normal"); pic && KindOf(w) == kCheckBox)
            return pm == PM_IndicatorWidth ? pic->width() : pic->height();
        break;
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        if (const QImage* pic = Picture("png.radiobutton.normal"); pic && KindOf(w) == kRadio)
            return pm == PM_ExclusiveIndicatorWidth ? pic->width() : pic->height();
        break;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 1;
    // The grid's value matches the 1 px line that PE_Frame draws round it.
    case PM_DefaultFrameWidth:
        if (KindOf(w) == kEdit)
            return 2;
        if (KindOf(w) == kGrid)
            return 1;
        break;
    case PM_ScrollBarExtent:
        return 14;
    case PM_ScrollBarSliderMin:
        return 24;
    case PM_TabBarTabHSpace:
        if (w && KindOf(w->parentWidget()) == kPageControl)
            return 24;
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(pm, opt, w);
}

QSize TTnSkinStyle::sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size, const QWidget* w) const
{
    // The skin's edit and box frames hold their text 2 px in from the top and the bottom (the
    // contents and edit-field rectangles above): that is all the height they need, not the
    // base style's wider frames, so a designed 22-px row holds a 12-px CJK line.
    if (ct == CT_LineEdit && KindOf(w) == kEdit) {
        // The base style is asked for the width only. A 16 px line comes in as 18 px with the
        // edit's margins and goes out as 18 - 2 + 4 = 20 px.
        const QSize base = QProxyStyle::sizeFromContents(ct, opt, size, w);
        // the edit's own 1-px margins above and below its line lie within the skin's 2 px
        return {base.width(), size.height() - 2 + 2 * kTextInset};
    }
    if (ct == CT_ComboBox && KindOf(w) == kCombo) {
        // The reverse of the edit field in subControlRect: contents 60 px wide with an 18 px
        // picture ask for 60 + 6 + 18 = 84 px, and a box of 84 px gives its field 84 - 18 - 6 = 60
        // again.
        const QImage* drop = Picture("png.combox.normal");
        // the box asks for its line and 2 px of margin; the edit field is 4 px in at the left,
        // 2 px before the drop-down at the right
        return {size.width() + 6 + (drop ? drop->width() : 18), size.height() - 2 + 2 * kTextInset};
    }
    if (ct == CT_SpinBox && KindOf(w) == kEdit) {
        // its edit's least height, which holds the frame the edit draws
        return {QProxyStyle::sizeFromContents(ct, opt, size, w).width(), size.height()};
    }
    QSize s = QProxyStyle::sizeFromContents(ct, opt, size, w);
    if (ct == CT_TabBarTab && w && KindOf(w->parentWidget()) == kPageControl)
        s.setHeight(30);
    if (ct == CT_HeaderSection && w && KindOf(w->parentWidget()) == kGrid) {
        // The same 22 px as the least header height and the row height that AttachKind sets.
        s.setHeight(qMax(22, s.height()));
        // the label's own insets on top of the base style's margins: a row header sized by its
        // numbers ("10", "100") shows them whole
        s.setWidth(s.width() + 2 * kHeaderLabelInset);
    }
    return s;
}

int TTnSkinStyle::styleHint(StyleHint sh, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const
{
    // The hint is an int, so the colour travels as the bits of its QRgb value and the number
    // itself may look negative.
    if (sh == SH_Table_GridLineColor && KindOf(w) == kGrid)
        return int(skin::GridLine.rgba());
    // 0 makes the list drop below the box; otherwise a combo may open like a menu laid over its
    // current entry.
    if (sh == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(sh, opt, w, ret);
}

namespace {

// The steps depend on their order: the pictures are fetched, the kind is recorded, and the style
// is set last, because polishing and painting then rely on the first two.
void AttachKind(QWidget* w, int kind)
{
    SkinStyle()->PrefetchKind(kind);
    SetKind(w, kind);
    // IsDropBox reads the kind, so this has to come after SetKind. A date edit with a calendar
    // stays an edit by kind but draws the combo's drop-down picture.
    if (kind != kCombo && IsDropBox(w))
        SkinStyle()->PrefetchKind(kCombo);  // its drop-down is the box's
    switch (kind) {
    case kGrid:
        // A view does not own its delegate, so the new one is made a child of the grid and goes
        // with it.
        if (auto* grid = qobject_cast<QTableView*>(w)) {
            // A delegate the window chose stays; the view's stock one gives way to the fast one.
            // The type, not the meta-object: a window's delegate without a meta-object of its
            // own reports its base's, and its drawing would be lost.
            if (QAbstractItemDelegate* d = grid->itemDelegate();
                !d || (typeid(*d) == typeid(QStyledItemDelegate) && d->parent() == grid))
                grid->setItemDelegate(new TSkinGridDelegate(grid));
            grid->horizontalHeader()->setMinimumHeight(22);
            grid->verticalHeader()->setDefaultSectionSize(22);
            grid->verticalHeader()->setMinimumSectionSize(20);
            grid->setFrameShape(QFrame::StyledPanel);
            QFont title = grid->horizontalHeader()->font();
            grid->horizontalHeader()->setFont(title);
            QPalette pal = grid->palette();
            pal.setColor(QPalette::Base, skin::GridRow);
            pal.setColor(QPalette::Window, skin::GridRow);
            grid->setPalette(pal);
            // A style set on a widget does not reach its children, so the headers are given it
            // themselves.
            for (QWidget* part :
                 {static_cast<QWidget*>(grid->horizontalHeader()), static_cast<QWidget*>(grid->verticalHeader())})
                part->setStyle(SkinStyle());
        }
        break;
    case kStatusBar:
        w->setFixedHeight(27);
        {
            QPalette pal = w->palette();
            pal.setColor(QPalette::WindowText, skin::StatusText);
            w->setPalette(pal);
            w->setFont(SkinFont(QStringLiteral("微软雅黑"), 12));
        }
        break;
    case kPageControl:
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                tabs->setTabText(i, PadCaption(tabs->tabText(i)));
            // SkinControl passes tab bars by, so the bar gets the style here, together with its
            // tab widget; a tab bar on its own keeps the style it has.
            tabs->tabBar()->setStyle(SkinStyle());
            tabs->tabBar()->setDrawBase(false);
        }
        break;
    case kToolBar:
    case kRadio:
        // An automatic fill would put the palette's colour behind the widget before it draws
        // itself.
        w->setAutoFillBackground(false);
        break;
    default:
        break;
    }
    w->setStyle(SkinStyle());
}

}  // namespace

// Must be called before SkinControl reaches the button, because the mark is read when the kind is
// worked out, and a recorded kind stays. It serves buttons that have no icon of their own yet.
void SetBitmapButton(QPushButton* button)
{
    if (button)
        button->setProperty(kBitBtnProperty, true);
}

// Skins a widget and, from the top down, what lies in it. It may be called again after widgets
// were added: those with a kind are left as they are and the new ones are taken in.
void SkinControl(QWidget* control)
{
    if (!control)
        return;
    // This property shuts out the widget with everything below it, not just the widget itself.
    if (control->property("kwControlsSkinned").toBool())
        return;
    const int kind = ClassifyControl(control);
    // A widget without a kind gets the bare style all the same, which is how scroll bars come to
    // be drawn here. Windows and tab bars are left out of that.
    if (kind != kNone && KindOf(control) == kNone)
        AttachKind(control, kind);
    else if (kind == kNone && !control->isWindow() && !qobject_cast<QTabBar*>(control))
        control->setStyle(SkinStyle());
    // Child windows, such as dialogs that belong to a form, are passed over and need a call of
    // their own.
    for (QObject* child : control->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            SkinControl(w);
    if (control->isWindow() || control->inherits("TKwForm")) {
        // The attribute is set once a widget has been given a palette, so a palette the window
        // chose, or one set by an earlier call, is kept.
        if (!control->testAttribute(Qt::WA_SetPalette))
            control->setPalette(SkinPalette());
    }
}

QColor SkinGridCellColor(int row, bool selected, const QBrush& modelBackground)
{
    // A background the model chose wins; the row and selection colours fill only the rest.
    if (!IsBackgroundDefault(modelBackground))
        return modelBackground.color();
    // Rows count from one here: the first row, index 0, is odd and takes the odd colours, index 1
    // takes the others. SkinPalette uses the odd row's colour for AlternateBase.
    const bool odd = (row + 1) % 2 == 1;
    if (selected)
        return odd ? skin::GridSelectedOdd : skin::GridSelected;
    return odd ? skin::GridRowOdd : skin::GridRow;
}

namespace {

// The line's baseline as the style's text layout places it: a whole-pixel line box aligned
// in the cell.
int Baseline(const QFontMetrics& fm, const QRect& r, Qt::Alignment align)
{
    // In a cell 22 px high from 0, a font 15 px high with an ascent of 12 gets its top at 7 / 2 =
    // 3 and its baseline at 15. The glyph line and the layout in DrawText both come here, so
    // neighbouring cells drawn in different ways stand on one line.
    int top = r.top() + (r.height() - fm.height()) / 2;
    if (align & Qt::AlignTop)
        top = r.top();
    else if (align & Qt::AlignBottom)
        top = r.bottom() + 1 - fm.height();
    return top + fm.ascent();
}

}  // namespace

// Painted cells, opaque, by everything that decides their pixels. Scrolling brings the same
// values back in most columns (codes, directions, dates, states), and a repaint of a
// selection or a hover brings whole rows back. A picture is found by a hash of its cell and
// checked against the text it keeps, so a look-up copies nothing; a hit only marks it, and
// when the pictures outgrow the budget a hand sweeps them, sparing once those marked since.
struct TSkinGridDelegate::CellCache {
    // Everything but the text that decides a cell's pixels.
    struct Shape {
        QSize size;
        QRgb fill = 0, ink = 0;
        int align = 0, elide = 0, dpiX = 0, dpiY = 0;
        qreal dpr = 1;
        // Compares a newly added field by itself, whereas Hash has to be extended by hand. A field
        // missing there costs extra collisions, not wrong pictures, since a look-up also compares
        // shape and text.
        bool operator==(const Shape&) const = default;
    };
    struct Picture {
        QString text;
        Shape shape;
        QImage image;
        bool used = false;
    };
    static size_t Hash(const QString& text, const Shape& s)
    {
        return qHashMulti(qHash(QStringView(text)), s.size.width(), s.size.height(), s.fill, s.ink, s.align, s.elide, s.dpiX,
                          s.dpiY, s.dpr);
    }
    // The new picture is counted before the sweep and may itself be swept out, so the caller must
    // not rely on it being there afterwards.
    void Add(size_t hash, Picture picture)
    {
        bytes += picture.image.sizeInBytes();
        auto it = pictures.find(hash);
        if (it == pictures.end()) {
            pictures.insert(hash, std::move(picture));
            ring.push_back(hash);
        } else {
            // Another cell of the same hash gives way.
            bytes -= it->image.sizeInBytes();
            *it = std::move(picture);
        }
        // A marked picture loses its mark and is passed over, an unmarked one is dropped. Marks
        // are not set again during the sweep, so the hand finds something to drop after one round
        // at the latest.
        while (bytes > kBytes && !ring.empty()) {
            if (hand >= ring.size())
                hand = 0;
            // The result needs no check: the ring holds the hash of each picture exactly once.
            // That is why a replaced picture adds no hash, and why the erase and the ring change
            // go together.
            auto at = pictures.find(ring[hand]);
            if (std::exchange(at->used, false)) {
                ++hand;
                continue;
            }
            bytes -= at->image.sizeInBytes();
            pictures.erase(at);
            // The last hash moves into the free slot, so nothing has to be shifted. The hand stays
            // where it is and looks at the moved one next.
            ring[hand] = ring.back();
            ring.pop_back();
        }
    }
    void Clear()
    {
        pictures.clear();
        ring.clear();
        seen.clear();
        hand = 0;
        bytes = 0;
    }
    // At four bytes a pixel a cell of 100 by 22 px takes 8800 bytes, so about 950 such cells fit.
    static constexpr qsizetype kBytes = 8 * 1024 * 1024;
    QFont font;
    const QStyle* style = nullptr;
    QHash<size_t, Picture> pictures;
    std::vector<size_t> ring;  // the pictures' hashes in the order the hand visits them
    size_t hand = 0;
    qsizetype bytes = 0;
    // Cells seen once: a picture is made only for one that comes again, so values seen once
    // (serial numbers, amounts) are drawn straight away at no extra cost.
    QSet<size_t> seen;
};

TSkinGridDelegate::TSkinGridDelegate(QObject* parent) : QStyledItemDelegate(parent) { }

// Defined here, where CellCache is complete: destroying a unique_ptr to it needs the full type.
TSkinGridDelegate::~TSkinGridDelegate() = default;

TSkinGlyphs* TSkinGridDelegate::GlyphsFor(const QFont& font) const
{
    // Glyphs are kept for one font, the last one asked for. Another font replaces the object, so a
    // pointer from an earlier call must not be kept. A font without a valid raw font gives
    // nullptr, and its text goes to Qt's layout.
    if (!glyphs_ || glyphs_->font != font)
        glyphs_ = std::make_unique<TSkinGlyphs>(font);
    return glyphs_->raw.isValid() ? glyphs_.get() : nullptr;
}

// Lays the text out as a row of glyphs in the arrays of the shared glyph object, which hold good
// until the next call. nullptr means that the text needs Qt's full layout: a character outside the
// plain scripts, one without a glyph, or a cut line in a font without an ellipsis.
TSkinGlyphs* TSkinGridDelegate::SetLine(const QStyleOptionViewItem& option, const QString& text, Qt::Alignment align,
                                        QPointF& origin, qsizetype& count) const
{
    TSkinGlyphs* g = GlyphsFor(option.font);
    if (!g)
        return nullptr;
    const QRect r = option.rect.adjusted(margin_, 0, -margin_, 0);
    const qsizetype n = text.size();
    g->indexes.resize(n);
    g->advances.resize(n);
    g->fonts.resize(n);
    qreal width = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (!PlainScript(c))
            return nullptr;
        const TSkinGlyphs::Glyph glyph = g->Lookup(c.unicode());
        // Index 0 is a font's sign for a missing glyph; Qt's layout can look for the character in
        // other fonts.
        if (glyph.index == 0)
            return nullptr;
        g->indexes[i] = glyph.index;
        g->advances[i] = glyph.advance;
        g->fonts[i] = glyph.font;
        width += glyph.advance;
    }
    count = n;
    // Measured as the views measure a text for its column (whole pixels): a text its column was
    // fitted to is not cut for a fraction of a pixel.
    if (qRound(width) > r.width()) {
        // Cut so that the text and the ellipsis fit, as the view elides at the right.
        if (g->ellipsis.index == 0)
            return nullptr;
        // With 50 px of width, an ellipsis of 10 and glyphs of 8, the room is 40: five glyphs fit,
        // and the ellipsis brings the line to exactly 50.
        const qreal room = r.width() - g->ellipsis.advance;
        width = 0;
        count = 0;
        while (count < n && width + g->advances[count] <= room)
            width += g->advances[count++];
        // There is always a slot for it. A text whose glyphs all fitted into the smaller room
        // would not have been cut, so count is below the text's length and the ellipsis takes the
        // place of a dropped glyph.
        g->indexes[count] = g->ellipsis.index;
        g->advances[count] = g->ellipsis.advance;
        g->fonts[count] = g->ellipsis.font;
        width += g->ellipsis.advance;
        ++count;
    }
    qreal x = r.left();
    if (align & Qt::AlignRight)
        x = r.right() + 1 - width;
    else if (align & Qt::AlignHCenter)
        x = r.left() + (r.width() - width) / 2;
    origin = QPointF(std::round(x), Baseline(option.fontMetrics, r, align));
    // Positions run from 0 and are relative to origin, so the same glyph row can be drawn
    // anywhere.
    g->positions.resize(count);
    qreal at = 0;
    for (qsizetype i = 0; i < count; ++i) {
        g->positions[i] = QPointF(at, 0);
        at += g->advances[i];
    }
    return g;
}

bool TSkinGridDelegate::DrawLine(QPainter* painter, const QStyleOptionViewItem& option, const QString& text,
                                 Qt::Alignment align, const QColor& color) const
{
    // Both refusals come before anything is drawn, so DrawText can start over with the layout.
    if (!SetsGlyphsOn(painter))
        return false;
    QPointF origin;
    qsizetype count = 0;
    TSkinGlyphs* g = SetLine(option, text, align, origin, count);
    if (!g)
        return false;
    painter->setPen(color);
    g->Draw(painter, origin, count);
    return true;
}

void TSkinGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    PaintCell(painter, option, index, std::nullopt);
}

// Paints a cell with its ground, so the cell is opaque whichever way it goes. A cellFill takes the
// place of the colour chosen by row, selection and model; the text's colour still follows the
// selection.
void TSkinGridDelegate::PaintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                  std::optional<QColor> cellFill) const
{
    const QAbstractItemModel* model = index.model();
    if (!model || option.direction == Qt::RightToLeft) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Every role the cell needs in one pass over the model.
    enum { kDecoration, kCheck, kFont, kBackground, kDisplay, kAlignment, kForeground, kRoles };
    // The order must match the enum above, which indexes this array.
    std::array<QModelRoleData, kRoles> roles{QModelRoleData(Qt::DecorationRole), QModelRoleData(Qt::CheckStateRole),
                                             QModelRoleData(Qt::FontRole),       QModelRoleData(Qt::BackgroundRole),
                                             QModelRoleData(Qt::DisplayRole),    QModelRoleData(Qt::TextAlignmentRole),
                                             QModelRoleData(Qt::ForegroundRole)};
    model->multiData(index, roles);
    // An icon, a check box or a font of the cell's own needs the stock delegate's layout. The
    // other four roles are handled below.
    if (roles[kDecoration].data().isValid() || roles[kCheck].data().isValid() || roles[kFont].data().isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    if (style != marginStyle_) {
        // The text margin of the view's style, asked once per style rather than per cell.
        marginStyle_ = style;
        // The common style uses the same sum as an item's text margin, so these cells line up with
        // those the stock delegate draws.
        margin_ = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    }
    const bool selected = option.state & QStyle::State_Selected;
    const QVariant& background = roles[kBackground].data();
    const QColor fill = cellFill               ? *cellFill
                        : background.isValid() ? SkinGridCellColor(index.row(), selected, background.value<QBrush>())
                                               : SkinGridCellColor(index.row(), selected, QBrush());

    const QVariant& value = roles[kDisplay].data();
    // Text as it is; other values through the locale, as the stock delegate shows them.
    const QString text = !value.isValid()                              ? QString()
                         : value.metaType().id() == QMetaType::QString ? value.toString()
                                                                       : displayText(value, option.locale);
    if (text.isEmpty()) {
        painter->fillRect(option.rect, fill);
        return;
    }
    const QVariant& alignment = roles[kAlignment].data();
    const Qt::Alignment align = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : option.displayAlignment;
    const QVariant& foreground = roles[kForeground].data();
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    // A foreground the model gives holds in a selected cell too; only without one does the palette
    // decide.
    const QColor color = foreground.isValid()
                             ? foreground.value<QBrush>().color()
                             : option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    // The first two ways paint the ground themselves. Only when both decline is the rectangle
    // filled here and the text drawn over it.
    if (DrawCached(painter, option, fill, text, align, color) || DrawTiled(painter, option, fill, text, align, color))
        return;
    painter->fillRect(option.rect, fill);
    DrawText(painter, option, text, align, color);
}

bool TSkinGridDelegate::DrawCached(QPainter* painter, const QStyleOptionViewItem& option, const QColor& fill,
                                   const QString& text, Qt::Alignment align, const QColor& color) const
{
    if (!CopiesPixelForPixel(painter, fill))
        return false;
    QPaintDevice* device = painter->device();
    const qreal dpr = device->devicePixelRatio();
    if (!cells_)
        cells_ = std::make_unique<CellCache>();
    // Font and style are not part of Shape, so a change of either empties the cache; otherwise
    // pictures in the old font would still match.
    if (cells_->font != option.font || cells_->style != marginStyle_) {
        cells_->Clear();
        cells_->font = option.font;
        cells_->style = marginStyle_;
    }
    // The cell's position is left out, so equal values of equal size and colours in different rows
    // share one picture.
    const CellCache::Shape shape{option.rect.size(),        fill.rgba(),           color.rgba(),          int(align),
                                 int(option.textElideMode), device->logicalDpiX(), device->logicalDpiY(), dpr};
    const size_t hash = CellCache::Hash(text, shape);
    if (auto it = cells_->pictures.find(hash); it != cells_->pictures.end() && it->shape == shape && it->text == text) {
        it->used = true;
        painter->drawImage(option.rect.topLeft(), it->image);
        return true;
    }
    const QSize pixels = option.rect.size() * int(dpr);
    // At four bytes a pixel the limit is 65536 pixels, for example 512 by 128. A larger cell is
    // drawn directly and does not push many small ones out of the budget.
    if (pixels.isEmpty() || qsizetype(pixels.width()) * pixels.height() * 4 > 256 * 1024)
        return false;
    // The first sight of a cell only notes its hash; the second makes the picture. The set is
    // emptied at 16384 hashes, which costs a cell no more than one further drawing without a
    // picture.
    if (!cells_->seen.contains(hash)) {
        if (cells_->seen.size() >= 16384)
            cells_->seen.clear();
        cells_->seen.insert(hash);
        return false;
    }
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    // Fonts are sized by the device's resolution: the picture takes the cell's.
    image.setDotsPerMeterX(qRound(shape.dpiX / 0.0254));
    image.setDotsPerMeterY(qRound(shape.dpiY / 0.0254));
    image.fill(fill);
    {
        // The block ends this painter before the image is drawn and moved into the cache.
        QPainter p(&image);
        QStyleOptionViewItem at(option);
        // The picture has its origin at the cell's corner, so the rectangle moves to 0,0 while its
        // size stays.
        at.rect.moveTopLeft(QPoint(0, 0));
        DrawText(&p, at, text, align, color);
    }
    // Drawn before Add, which moves the image away.
    painter->drawImage(option.rect.topLeft(), image);
    // A picture that is swept out later therefore has to be seen twice again before it is made
    // anew.
    cells_->seen.remove(hash);
    cells_->Add(hash, CellCache::Picture{text, shape, std::move(image)});
    return true;
}

// Sets its line with SetLine, as DrawLine does, so a text is cut and placed alike whether its
// glyphs come from tiles or are drawn directly.
bool TSkinGridDelegate::DrawTiled(QPainter* painter, const QStyleOptionViewItem& option, const QColor& fill,
                                  const QString& text, Qt::Alignment align, const QColor& color) const
{
    if (!TSkinGlyphTiles::Takes(painter, fill))
        return false;
    QPointF origin;
    qsizetype count = 0;
    TSkinGlyphs* g = SetLine(option, text, align, origin, count);
    if (!g)
        return false;
    if (!tiles_)
        tiles_ = std::make_unique<TSkinGlyphTiles>();
    return tiles_->Draw(painter, option.rect, fill, color, *g, origin, count);
}

void TSkinGridDelegate::DrawText(QPainter* painter, const QStyleOptionViewItem& option, const QString& text,
                                 Qt::Alignment align, const QColor& color) const
{
    // A line break is no plain glyph: such text takes the layout below.
    if (!DrawLine(painter, option, text, align, color)) {
        const QRect r = option.rect.adjusted(margin_, 0, -margin_, 0);
        // Drawing at a point neither wraps nor clips, so the text is shortened first, by the
        // view's own elide mode. Margins and baseline are those of SetLine.
        const QString line = option.fontMetrics.elidedText(text, option.textElideMode, r.width());
        const int width = option.fontMetrics.horizontalAdvance(line);
        const int x = align & Qt::AlignRight     ? r.right() + 1 - width
                      : align & Qt::AlignHCenter ? r.left() + (r.width() - width) / 2
                                                 : r.left();
        painter->setFont(option.font);
        painter->setPen(color);
        painter->drawText(QPointF(x, Baseline(option.fontMetrics, r, align)), line);
    }
}
