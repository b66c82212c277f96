#include "framework/ui/forms/waitinputhold.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSinglePointEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <typeinfo>

namespace {

const QString kHoldName = QStringLiteral("kwWaitInputHold");

bool IsUserInput(const QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    case QEvent::Close:
        return e->spontaneous();  // the window system's close button, not a close() in code
    default:
        return false;
    }
}

// What another form does by itself that could start a query: its timers' ticks and the
// plain window messages posted to it (a push reaches its window as one). Messages of our own
// event classes carry data a copy would lose; they stay live.
bool IsHeldWork(QObject* receiver, const QEvent* e)
{
    if (e->type() == QEvent::Timer)
        return qobject_cast<QTimer*>(receiver) != nullptr;
    return e->type() >= QEvent::User && e->type() <= QEvent::MaxUser && typeid(*e) == typeid(QEvent);
}

// The form a widget belongs to: its MDI child window, else its top-level window.
QWidget* FormOf(QWidget* w)
{
    for (QWidget* x = w; x; x = x->parentWidget())
        if (x->isWindow() || qobject_cast<QMdiSubWindow*>(x))
            return x;
    return nullptr;
}

// The widget an event will reach. The window system addresses a window; the window hands
// pointer events to the child under the pointer and keys to the focus widget.
QWidget* TargetOf(QObject* receiver, const QEvent* event)
{
    if (receiver->isWidgetType())
        return static_cast<QWidget*>(receiver);
    if (auto* window = qobject_cast<QWindow*>(receiver)) {
        const QWidgetList tops = QApplication::topLevelWidgets();
        const auto top = std::find_if(tops.begin(), tops.end(),
                                      [window](QWidget* t) { return t->windowHandle() == window; });
        if (top == tops.end())
            return nullptr;
        if (const auto* p = dynamic_cast<const QSinglePointEvent*>(event)) {
            QWidget* child = (*top)->childAt(p->position().toPoint());
            return child ? child : *top;
        }
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            QWidget* focus = QApplication::focusWidget();
            return focus && focus->window() == *top ? focus : *top;
        }
        return *top;
    }
    // a shortcut goes to its action or shortcut object: placed by the widget that owns it
    for (QObject* o = receiver->parent(); o; o = o->parent())
        if (o->isWidgetType())
            return static_cast<QWidget*>(o);
    return nullptr;
}

// A pointer event shares its point with the device's later events: a copy made now would move
// with the pointer. Mouse and wheel events are made again from their values at replay.
std::function<std::unique_ptr<QEvent>()> Keep(const QEvent* e)
{
    if (const auto* m = dynamic_cast<const QMouseEvent*>(e))
        return [type = m->type(), pos = m->position(), scene = m->scenePosition(), global = m->globalPosition(),
                button = m->button(), buttons = m->buttons(), mods = m->modifiers(), dev = m->pointingDevice()] {
            return std::make_unique<QMouseEvent>(type, pos, scene, global, button, buttons, mods, dev);
        };
    if (const auto* w = dynamic_cast<const QWheelEvent*>(e))
        return [pos = w->position(), global = w->globalPosition(), pixel = w->pixelDelta(), angle = w->angleDelta(),
                buttons = w->buttons(), mods = w->modifiers(), phase = w->phase(), inverted = w->inverted(),
                source = w->source(), dev = w->pointingDevice()] {
            return std::make_unique<QWheelEvent>(pos, global, pixel, angle, buttons, mods, phase, inverted, source, dev);
        };
    std::shared_ptr<const QEvent> kept(e->clone());
    return [kept] { return std::unique_ptr<QEvent>(kept->clone()); };
}

}  // namespace

TWaitInputHold::TWaitInputHold()
{
    setObjectName(kHoldName);
}

void TWaitInputHold::Install()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->findChild<QObject*>(kHoldName, Qt::FindDirectChildrenOnly))
        return;
    auto* hold = new TWaitInputHold;
    hold->setParent(app);
}

void TWaitInputHold::WaitBegins(QObject* dataset)
{
    QWidget* owner = nullptr;
    for (QObject* o = dataset; o && !owner; o = o->parent())
        if (o->isWidgetType())
            owner = static_cast<QWidget*>(o);
    // A dataset no window owns waits for the form the user was working in.
    if (!owner)
        owner = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (waitingForms_.empty()) {
        shownBefore_.clear();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                shownBefore_.emplace_back(top);
        QCoreApplication::instance()->installEventFilter(this);
    }
    waitingForms_.emplace_back(FormOf(owner));
}

void TWaitInputHold::WaitEnds()
{
    if (waitingForms_.empty())
        return;
    waitingForms_.pop_back();
    if (!waitingForms_.empty())
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    shownBefore_.clear();
    // Posted, not sent: the held input runs once the caller of the wait has its reply and is
    // back in the event loop.
    std::vector<THeldInput> held;
    held.swap(held_);
    for (THeldInput& h : held)
        QMetaObject::invokeMethod(
            this,
            [receiver = h.receiver, make = std::move(h.make), timerId = h.timerId] {
                if (!receiver)
                    return;  // its window went meanwhile
                if (timerId != 0) {
                    const auto* timer = qobject_cast<QTimer*>(receiver.data());
                    if (!timer || !timer->isActive() || timer->timerId() != timerId)
                        return;  // stopped or started anew meanwhile
                }
                const std::unique_ptr<QEvent> e = make();
                QCoreApplication::sendEvent(receiver, e.get());
            },
            Qt::QueuedConnection);
}

bool TWaitInputHold::IsLive(QObject* receiver, QEvent* event) const
{
    QWidget* target = TargetOf(receiver, event);
    if (!target)
        return true;
    for (const QPointer<QWidget>& form : waitingForms_)
        if (form && (form == target || form->isAncestorOf(target)))
            return true;
    QWidget* window = target->window();
    return std::none_of(shownBefore_.begin(), shownBefore_.end(),
                        [window](const QPointer<QWidget>& w) { return w == window; });
}

bool TWaitInputHold::eventFilter(QObject* watched, QEvent* event)
{
    if (waitingForms_.empty() || !(IsUserInput(event) || IsHeldWork(watched, event)) || IsLive(watched, event))
        return false;
    if (event->type() == QEvent::Timer) {
        const int id = static_cast<QTimerEvent*>(event)->timerId();
        const bool kept = std::any_of(held_.begin(), held_.end(),
                                      [&](const THeldInput& h) { return h.timerId == id && h.receiver == watched; });
        if (!kept)
            held_.push_back({watched, [id] { return std::make_unique<QTimerEvent>(id); }, id});
        return true;
    }
    held_.push_back({watched, Keep(event)});
    return true;
}
