/*
 * Formats numbers, dates and amounts as display text, converts colours between RGB and
 * hue/saturation/lightness, and moves the focus among a form's controls. The focus calls build on
 * one another: FocusNextControl asks FindNextTabControl, which walks the list TabOrderList draws
 * from Qt's focus chain, with FormOf setting the form's limits and FocusOwner folding a composite
 * into one stop. DrawControlTag fills its box through LevelColor and both colour conversions. No
 * state is kept between calls; the overlay switch is read from the environment each time.
 */
#include "framework/ui/forms/kwutils.h"

#include "framework/data/common/syspublic.h"

#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QPainter>
#include <QWidget>

#include <optional>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const char16_t* const kDigitWords[10] = {u"零", u"壹", u"贰", u"叁", u"肆", u"伍", u"陆", u"柒", u"捌", u"玖"};
// Aligned to the right end of the whole part: the last entry is the ones place, which has no unit,
// and thirteen entries serve thirteen digits.
const char16_t* const kPlaceUnits[13] = {u"万", u"仟", u"佰", u"拾", u"亿", u"仟", u"佰",
                                         u"拾", u"万", u"仟", u"佰", u"拾", u""};
// Applied from top to bottom, and the order matters: zeros lose their small units, then runs of
// zeros shrink, then a zero before 亿 or 万 goes. For 100000000 this leaves 壹亿万零, which the last
// pair turns into 壹亿零.
const struct {
    const char16_t* from;
    const char16_t* to;
} kZeroCollapse[] = {
    {u"零仟", u"零"}, {u"零佰", u"零"}, {u"零拾", u"零"}, {u"零零零", u"零"},
    {u"零零", u"零"}, {u"零亿", u"亿"}, {u"零万", u"万"}, {u"亿万", u"亿"},
};
const char16_t* const kGuardedWords[] = {u"'"};

QString DigitWord(QChar c)
{
    const int d = c.unicode() - u'0';
    return d >= 0 && d <= 9 ? QString::fromUtf16(kDigitWords[d]) : QString();
}

}  // namespace

QString GetSplitItem(QStringView Text, int Index, QChar Separator)
{
    return GetSeparatedItem(Text, Index, Separator);
}

QString LeftPad(const QString& Text, const QString& Pad, int Width)
{
    QString out = Text.size() > Width ? Text.left(qMax(Width, 0)) : Text;
    // An empty pad would never lengthen the text, and the loop below would not end.
    const QString pad = Pad.isEmpty() ? QStringLiteral(" ") : Pad;
    while (out.size() < Width)
        out.prepend(pad);
    return out;
}

QString StripCommas(const QString& Text)
{
    return RemoveCommas(Text);
}

QString FormatGroupedNumber(int Decimals, bool Grouped, int IntDigits, double Value)
{
    QString mask = Grouped ? QStringLiteral("#,#") : QString();
    mask += QString(qMax(IntDigits, 0), u'0');
    if (Decimals >= 4)
        mask += u'.' + QString(Decimals, u'#');
    else if (Decimals >= 1)
        mask += u'.' + QString(Decimals, u'0');
    return FormatFloatMask(Value, mask);
}

QString FormatMoney(bool ThreeDecimals, double Value)
{
    return FormatThousands(Value, ThreeDecimals);
}

QString FormatAmountInWords(const QString& Text)
{
    bool ok = false;
    // The number only selects the branch; the words are spelled from the characters of Text, so
    // binary rounding cannot alter a digit.
    double v = std::fabs(Text.toDouble(&ok));
    if (!ok || !std::isfinite(v))
        v = 0;
    if (v > 9999900000000.0)
        return FormatMoney(false, v);
    // Text that is no finite number was set to 0 above and ends here too.
    if (v < 0.000001)
        return QStringLiteral("零");

    QString digits = Text;
    bool negative = false;
    while (!digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+')) {
        negative = negative || digits.front() == u'-';
        digits.remove(0, 1);
    }
    while (digits.endsWith(u'.'))
        digits.chop(1);
    const qsizetype dot = digits.indexOf(u'.');
    const QString whole = dot < 0 ? digits : digits.left(dot);
    const QString fraction = dot < 0 ? QString() : digits.mid(dot + 1);

    QString words;
    const qsizetype n = whole.size();
    for (qsizetype k = 0; k < n; ++k) {
        words += DigitWord(whole[k]);
        // 1005 has n = 4, so its digits take units 9 to 12: 壹仟零佰零拾伍, which the replacements below
        // shorten to 壹仟零伍.
        const qsizetype unit = 13 - n + k;
        if (unit >= 0 && unit < 13)
            words += QString::fromUtf16(kPlaceUnits[unit]);
    }
    for (const auto& r : kZeroCollapse)
        words.replace(QString::fromUtf16(r.from), QString::fromUtf16(r.to));
    // Zeros that end the whole part are not spoken: 100 becomes 壹佰. A whole part of 0 leaves no
    // words at all.
    while (words.endsWith(u'零'))
        words.chop(1);

    // Decimals are read digit by digit. For 0.5 the words are empty by now, so the zero is put
    // back: 零点伍.
    if (!fraction.isEmpty()) {
        words += words.isEmpty() ? QStringLiteral("零点") : QStringLiteral("点");
        for (QChar c : fraction)
            words += DigitWord(c);
    }
    if (negative)
        words.prepend(u'负');
    return words;
}

void CheckSqlKeywords(const QString& Text, QString& Msg)
{
    Msg.clear();
    const QString lower = Text.toLower();
    for (const char16_t* word : kGuardedWords) {
        const QString w = QString::fromUtf16(word);
        if (lower.contains(w))
            Msg = QStringLiteral("不能含有SQL关键字: [") + w.toUpper() + u']';
    }
}

QString FormatIntDateCn(int Date)
{
    // Widened first, since the lowest int has no positive counterpart in int. Filling keeps the
    // cuts in place for short values: 105 becomes 00000105 and gives 0000年01月05日.
    const QString digits = LeftPad(QString::number(std::llabs(static_cast<long long>(Date))), QStringLiteral("0"), 8);
    QString out = digits.left(4) + u'年' + digits.mid(4, 2) + u'月' + digits.mid(6, 2) + u'日';
    if (Date < 0)
        out.prepend(u'-');
    return out;
}

int TodayAsInt()
{
    return DateTimeToIntDate(QDate::currentDate());
}
int NowTimeAsInt()
{
    return DateTimeToIntTime(QTime::currentTime());
}

int MaxItemTextWidth(const QFont& Font, const QStringList& Lines, int Index, QChar Separator)
{
    const QFontMetrics metrics(Font);
    int widest = 0;
    for (const QString& line : Lines)
        widest = qMax(widest, metrics.horizontalAdvance(GetSplitItem(line, Index, Separator) + u' '));
    return widest;
}

void ColorToHSL(const QColor& Color, double& H, double& S, double& L)
{
    const double r = Color.red() / 255.0, g = Color.green() / 255.0, b = Color.blue() / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    L = (mx + mn) / 2;
    // Greys have no hue, and delta would be a divisor of 0 below.
    if (mx == mn) {
        H = S = 0;
        return;
    }
    const double delta = mx - mn;
    S = L < 0.5 ? delta / (mx + mn) : delta / (2 - mx - mn);
    // The largest component picks the part of the colour circle, counted in sixths: pure blue
    // gives 0 / 1 + 4 = 4, which becomes 0.667. A red with some blue goes negative and wraps, so
    // -0.5 ends as 0.917.
    if (r == mx)
        H = (g - b) / delta;
    else if (g == mx)
        H = (b - r) / delta + 2;
    else
        H = (r - g) / delta + 4;
    H /= 6;
    if (H < 0)
        H += 1;
}

int HueToRGBComponent(double m1, double m2, double t)
{
    if (t < 0)
        t += 1;
    else if (t > 1)
        t -= 1;
    double v = m1;
    // Over one turn the component climbs from m1 to m2 in the first sixth, holds until one half,
    // falls until two thirds and then rests at m1.
    if (6 * t < 1)
        v = m1 + (m2 - m1) * 6 * t;
    else if (2 * t < 1)
        v = m2;
    else if (3 * t < 2)
        v = m1 + (m2 - m1) * (2.0 / 3 - t) * 6;
    return qBound(0, int(std::lround(v * 255)), 255);
}

// Takes lightness first, the reverse of the order in which ColorToHSL hands out its results.
QColor HSLToColor(double L, double S, double H)
{
    if (S == 0) {
        const int c = qBound(0, int(std::lround(L * 255)), 255);
        return QColor(c, c, c);
    }
    // L and S of 0.7 give m2 = 0.91 and m1 = 0.49, so the components lie between 125 and 232.
    const double m2 = L <= 0.5 ? L * (1 + S) : L + S - L * S;
    const double m1 = 2 * L - m2;
    return QColor(HueToRGBComponent(m1, m2, H + 1.0 / 3), HueToRGBComponent(m1, m2, H),
                  HueToRGBComponent(m1, m2, H - 1.0 / 3));
}

bool ShowValidCountEnabled()
{
    return qgetenv("KW_SHOW_VALID_COUNT") == "1";
}

// ---- Tab order, validation walk and the control-count overlay ----

QWidget* FindParentFrame(QWidget* Control)
{
    for (QWidget* w = Control; w; w = w->parentWidget())
        if (qstrcmp(w->metaObject()->className(), "TFrame") == 0)
            return w;
    return nullptr;
}

bool IsControlWithin(const QWidget* Container, const QWidget* Control)
{
    if (!Container)
        return false;
    for (const QWidget* w = Control; w; w = w->parentWidget())
        if (w == Container)
            return true;
    return false;
}

QWidget* FocusOwner(QWidget* Control)
{
    QWidget* w = Control;
    // Climbs while the parent's chain of proxies ends in w. A parent without a proxy stops it at
    // once, so a plain control is its own owner.
    while (w && !w->isWindow()) {
        QWidget* p = w->parentWidget();
        if (!p)
            break;
        QWidget* proxy = p->focusProxy();
        while (proxy && proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (proxy != w)
            break;
        w = p;
    }
    return w;
}

bool CanTakeFocus(const QWidget* Control)
{
    return Control && Control->isVisible() && Control->isEnabled() && Control->focusPolicy() != Qt::NoFocus;
}

QWidget* FormOf(const QWidget* Control)
{
    for (QWidget* w = const_cast<QWidget*>(Control); w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w))
            return w;
    return nullptr;
}

QList<QWidget*> TabOrderList(const QWidget* Control)
{
    QList<QWidget*> list;
    if (!Control)
        return list;
    // A widget without a parent is itself a window, so a non-null Control has a form.
    QWidget* form = FormOf(Control);
    // The focus chain is a ring through the whole top-level window, so it also passes the controls
    // of other MDI children; the walk ends when it is back at the form.
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (FormOf(w) != form || FocusOwner(w) != w)
            continue;
        list.append(w);
    }
    return list;
}

QWidget* FindNextTabControl(QWidget* Control, QWidget* Current, bool GoForward, bool CheckTabStop)
{
    const QList<QWidget*> list = TabOrderList(Control);
    if (list.isEmpty())
        return nullptr;
    const qsizetype n = list.size();
    qsizetype at = Current ? list.indexOf(FocusOwner(Current)) : -1;
    // Placed one step before the wanted end, so the first step lands on entry 0 going forward and
    // on n - 1 going backward.
    if (at < 0)
        at = GoForward ? n - 1 : 0;
    // The nth step is back at the starting entry, so Current itself is returned when it is the one
    // control that qualifies.
    for (qsizetype step = 0; step < n; ++step) {
        at = GoForward ? (at + 1) % n : (at + n - 1) % n;
        QWidget* w = list.at(at);
        if (CanTakeFocus(w) && (!CheckTabStop || (w->focusPolicy() & Qt::TabFocus)))
            return w;
    }
    return nullptr;
}

void FocusNextControl(QWidget* Control, QWidget* Current, bool GoForward, bool CheckTabStop)
{
    if (QWidget* next = FindNextTabControl(Control, Current, GoForward, CheckTabStop))
        next->setFocus(GoForward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool ValidateControl(QWidget* Control)
{
    // TKwValidating is no QObject, so only dynamic_cast can cross from the widget to it; a null
    // Control gives null and counts as valid.
    if (auto* v = dynamic_cast<TKwValidating*>(Control))
        return v->Validate();
    return true;
}

QColor LevelColor(const QWidget* Control)
{
    int depth = 0;
    for (const QWidget* w = Control; w && !w->isWindow(); w = w->parentWidget())
        ++depth;
    // Black has hue 0, so the depth alone sets the colour: a direct child of the window gets 1/6,
    // a yellow of (232, 232, 125).
    double h = 0, s = 0, l = 0;
    ColorToHSL(Qt::black, h, s, l);
    return HSLToColor(0.7, 0.7, depth / 6.0 + h);
}

void DrawControlTag(QWidget* Control, const QString& Text, QPainter* Painter)
{
    if (!Control || !ShowValidCountEnabled())
        return;
    // A widget takes one active painter at a time, so a caller whose painter is still open has to
    // pass it in.
    std::optional<QPainter> own;
    if (!Painter) {
        own.emplace(Control);
        Painter = &*own;
    }
    const QFontMetrics fm(Control->font());
    QRect box(0, 0, fm.horizontalAdvance(Text) + 4, fm.height() + 4);
    int right = Control->width();
    if (qstrcmp(Control->metaObject()->className(), "Tkwcheckcombo") == 0)
        right -= 19;  // clear of the drop button
    box.moveTopLeft(QPoint(right - box.width(), (Control->height() - box.height()) / 2));
    Painter->save();
    const bool tabStop = Control->focusPolicy() & Qt::TabFocus;
    Painter->setPen(QPen(Qt::black, 1, tabStop ? Qt::SolidLine : Qt::DotLine));
    Painter->setBrush(tabStop ? LevelColor(Control) : Control->palette().color(QPalette::Dark));
    Painter->drawRect(box.adjusted(0, 0, -1, -1));
    // The white copy lies one pixel lower and further right, as a light edge under the text drawn
    // next.
    Painter->setPen(Qt::white);
    Painter->drawText(box.topLeft() + QPoint(2, 2 + fm.ascent()), Text);
    Painter->setPen(Control->palette().color(QPalette::WindowText));
    Painter->drawText(box.topLeft() + QPoint(1, 1 + fm.ascent()), Text);
    Painter->restore();
}
