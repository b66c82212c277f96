#include "framework/ui/controls/kwentry.h"

#include "framework/ui/forms/tnskinsubclass.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>

namespace {

// Nested entries (a refusing control taking the focus back) never start a walk of their own.
int g_walking = 0;

// Where the focus was before the change being delivered: focusChanged is emitted after the
// FocusOut and FocusIn events, so until then these still name the side the focus comes
// from. The window is kept past a cleared focus (a closing window drops it before the next
// one takes it).
struct TFocusTrail {
    QPointer<QWidget> widget;
    QPointer<QWidget> window;
    QPointer<QApplication> app;
};

TFocusTrail& FocusTrail()
{
    static TFocusTrail trail;
    if (qApp && trail.app != qApp) {
        trail.app = qApp;
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
            TFocusTrail& t = FocusTrail();
            t.widget = now;
            if (now)
                t.window = FormOf(now);
        });
    }
    return trail;
}

}  // namespace

QString KwEditKindName(TKwEditKind kind)
{
    static const char16_t* const names[] = {u"金额", u"扩展金额", u"整数", u"数值", u"字符串", u"日期", u"时间"};
    return QString::fromUtf16(names[int(kind)]);
}

bool IsNumericKind(TKwEditKind kind)
{
    return int(kind) <= int(TKwEditKind::keNumeric);
}

namespace kwentry {

bool IsEntering(const QFocusEvent* event)
{
    const Qt::FocusReason r = event->reason();
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason)
        return false;
    // A window shown or brought back by its neighbour closing gets the focus from another
    // window: the field it lands on is not entered by the operator.
    const TFocusTrail& trail = FocusTrail();
    QWidget* from = trail.widget ? FormOf(trail.widget) : trail.window.data();
    QWidget* to = QApplication::focusWidget();
    return !from || !to || from == FormOf(to);
}

bool RunPredecessorWalk(QWidget* Self, bool FrameRule)
{
    if (g_walking > 0)
        return true;
    // A nested refusal already moved the focus on: this entry is over before it began.
    if (QApplication::focusWidget() && FocusOwner(QApplication::focusWidget()) != FocusOwner(Self))
        return false;
    ++g_walking;
    bool ok = true;
    QWidget* frame = FrameRule ? FindParentFrame(Self) : nullptr;
    QWidget* self = FocusOwner(Self);
    const QList<QWidget*> list = TabOrderList(self);
    for (QWidget* w : list) {
        if (w == self)
            break;
        if (!CanTakeFocus(w))
            continue;
        if (frame && !IsControlWithin(frame, w))
            continue;
        if (!ValidateControl(w)) {
            ok = false;
            break;
        }
    }
    --g_walking;
    return ok;
}

void TakeFocusBack(QWidget* Self)
{
    if (CanTakeFocus(Self))
        Self->setFocus(Qt::OtherFocusReason);
}

void MoveOn(QWidget* Self, bool Forward, bool TabStopOnly)
{
    FocusNextControl(Self, Self, Forward, TabStopOnly);
}

bool ValidateLeaving(QWidget* Self)
{
    if (g_walking > 0)
        return true;
    ++g_walking;
    const bool ok = ValidateControl(Self);
    --g_walking;
    return ok;
}

}  // namespace kwentry

QString ShortDecimalText(double Value, int Decimals)
{
    QString s = QString::number(Value, 'f', Decimals);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}
