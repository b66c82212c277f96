#pragma once

// User input held while a dataset waits for its reply on the user-interface thread.
//
// A wait processes window messages so that windows keep painting and timers keep running.
// Were another window's click handled there, the query it starts would wait inside the first
// wait, and the first caller would get its reply only after the second one. So while a wait
// is in progress, input addressed to any form other than the waiting one is held and posted
// again, in its order, when the outermost wait ends; input to the waiting form stays live,
// and so does input to windows that opened during the wait (its own dialogs, menus and
// drop-downs). The other forms' timers and posted window messages (pushes) are held the same
// way, so a query they would start queues after the running one instead of inside it; a timer
// that fires many times during the wait runs once after it.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QEvent;
class QWidget;

class TWaitInputHold : public QObject {
    Q_OBJECT
public:
    // Once per process, after the application object exists; the data layer finds the hold
    // under the application by its name.
    static void Install();

    // Called by the data layer on the user-interface thread around each asynchronous wait.
    Q_INVOKABLE void WaitBegins(QObject* dataset);
    Q_INVOKABLE void WaitEnds();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TWaitInputHold();
    bool IsLive(QObject* receiver, QEvent* event) const;

    struct THeldInput {
        QPointer<QObject> receiver;
        std::function<std::unique_ptr<QEvent>()> make;
        int timerId = 0;  // a held timer's tick: one per timer, and only while it still runs
    };
    std::vector<QPointer<QWidget>> waitingForms_;  // one per wait in progress
    std::vector<QPointer<QWidget>> shownBefore_;   // windows open when the outermost wait began
    std::vector<THeldInput> held_;
};
