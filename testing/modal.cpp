/*
 * Answers modal dialogs from timers, because a dialog run with exec() holds the code that opened
 * it while its own event loop still delivers timer ticks. Setting a hook starts a polling timer
 * and lists it in Hooks(); the tick that finds a matching window drops the hook, runs the shared
 * check and then the callback. A hook still unmet at its deadline, or left when the test ends,
 * adds a test failure. The watch for unanswered boxes reads the same list, so a pending hook keeps
 * its clock from running out. None of this state is locked, so it belongs to the GUI thread.
 */
#include "testing/modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <list>
#include <memory>

namespace testing_support {

namespace {

struct Hook {
    QPointer<QTimer> timer;
    std::string where;
};

std::list<Hook>& Hooks()
{
    static std::list<Hook> hooks;
    return hooks;
}

// Runs inside the timeout of the very timer it drops, so the timer may not be deleted at once:
// that would destroy the lambda and its captured callback in mid-run. deleteLater holds off until
// control is back in the event loop, even if the callback runs a nested one.
void Drop(QTimer* timer)
{
    Hooks().remove_if([timer](const Hook& h) { return h.timer == timer; });
    timer->stop();
    timer->deleteLater();
}

// Hooks left over when a test ends fail that test and never reach the next one.
class ModalHookListener : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (Hook& h : Hooks()) {
            ADD_FAILURE() << "WhenModal hook set in " << h.where << ": no modal dialog opened during the test";
            if (h.timer) {
                h.timer->stop();
                h.timer->deleteLater();
            }
        }
        Hooks().clear();
    }
};

std::function<void(QWidget*)>& AnsweredCheck()
{
    static std::function<void(QWidget*)> check;
    return check;
}

void InstallListener()
{
    // The static initialiser appends the listener once, however many hooks are set; googletest
    // then owns it.
    static const bool installed = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new ModalHookListener);
        return true;
    }();
    (void)installed;
}

}  // namespace

void WhenModal(std::function<void(QWidget*)> fn, QWidget* besides, int deadlineMs)
{
    WhenModalNamed(QString(), std::move(fn), deadlineMs, besides);
}

void WhenModalNamed(const QString& objectName, std::function<void(QWidget*)> fn, int deadlineMs, QWidget* besides)
{
    InstallListener();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    Hooks().push_back({timer, info ? std::string(info->test_suite_name()) + '.' + info->name() : std::string("?")});
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Guarded, so that once that dialog is destroyed a new one allocated at the same address is
    // not taken for it.
    QPointer<QWidget> other(besides);
    const bool hadOther = besides != nullptr;
    QObject::connect(
        timer, &QTimer::timeout, timer, [timer, fn = std::move(fn), other, hadOther, clock, deadlineMs, objectName] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && (!hadOther || modal != other) && modal->isVisible() &&
                (objectName.isEmpty() || modal->objectName() == objectName)) {
                // The hook goes before its callback runs: the callback can arm the next hook or
                // run an event loop without this timer taking the same window twice.
                Drop(timer);
                if (AnsweredCheck())
                    AnsweredCheck()(modal);
                fn(modal);
                return;
            }
            // Tested after the window check, so a box found on a late tick still counts. With a
            // deadline of 5000, a tick at 5004 takes an open box and fails only when there is
            // none.
            if (clock->elapsed() > deadlineMs) {
                Drop(timer);
                ADD_FAILURE() << "no modal dialog " << objectName.toStdString() << " opened within " << deadlineMs << " ms";
            }
        });
    timer->start();
}

void CheckAnsweredModals(std::function<void(QWidget*)> check)
{
    AnsweredCheck() = std::move(check);
}

int PendingModalHooks()
{
    return int(Hooks().size());
}

void WatchUnansweredBoxes(int ms, std::function<void(const QString&)> report)
{
    auto* watch = new QTimer(qApp);
    // A tenth of the limit, kept between 50 ms and 1 s: 200 gives 50, 5000 gives 500, 60000 gives
    // 1000. A box can outstay ms by about one such step.
    watch->setInterval(std::clamp(ms / 10, 50, 1000));
    struct Seen {
        QPointer<QWidget> modal;
        QElapsedTimer since;
    };
    auto seen = std::make_shared<Seen>();
    // A case that types or clicks into the window is answering it: its time starts again.
    class Activity : public QObject {
    public:
        explicit Activity(std::shared_ptr<Seen> s, QObject* parent) : QObject(parent), seen_(std::move(s)) { }
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Only restarts the clock. Returning false lets each event go on to its receiver.
            switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                seen_->since.start();
                break;
            default:
                break;
            }
            return false;
        }

    private:
        std::shared_ptr<Seen> seen_;
    };
    // The filter is a child of the timer and shares seen with the timer's lambda, so input
    // anywhere in the program restarts the clock the lambda reads.
    qApp->installEventFilter(new Activity(seen, watch));
    QObject::connect(watch, &QTimer::timeout, watch, [seen, ms, report = std::move(report)] {
        QWidget* modal = QApplication::activeModalWidget();
        // A hook waiting for a box will take it: the box is expected.
        if (modal != seen->modal || !Hooks().empty()) {
            seen->modal = modal;
            seen->since.start();
            return;
        }
        if (!modal || seen->since.elapsed() < ms)
            return;
        // Forgotten before it is reported and closed: if the window refuses to close, the next
        // tick meets it as a new one and gives it the full time again.
        seen->modal = nullptr;
        report(QStringLiteral("a modal window stayed open %1 s with nobody answering it: %2 \"%3\" %4")
                   .arg(ms / 1000)
                   .arg(modal->objectName(), modal->windowTitle(), BoxText(modal)));
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    });
    watch->start();
}

QString BoxText(QWidget* box)
{
    QStringList texts;
    // The search goes through nested widgets and does not ask whether a label is visible, so
    // hidden labels add their text too.
    for (QLabel* l : box->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            texts << l->text();
    return texts.join(QLatin1Char('\n'));
}

void CloseBox(QWidget* box)
{
    if (auto* d = qobject_cast<QDialog*>(box))
        d->accept();
    else
        box->close();
}

void AnswerBoxes(QStringList* Seen, int Count, QWidget* besides, bool Whole)
{
    if (Count <= 0)
        return;
    QPointer<QWidget> asker(besides);
    WhenModal(
        [Seen, Count, asker, Whole](QWidget* w) {
            Seen->append(Whole ? w->windowTitle() + QLatin1Char('|') + BoxText(w)
                               : BoxText(w).section(QLatin1Char('\n'), 0, 0));
            // The next hook is armed before this box is answered, because the click may itself
            // open the next box and not return until that one closes. Count 2 arms one hook, its
            // callback arms another with 1, and the call with 0 ends the chain.
            AnswerBoxes(Seen, Count - 1, asker, Whole);
            if (auto* yes = w->findChild<QPushButton*>(QStringLiteral("btnYes")))
                yes->click();
            else
                CloseBox(w);
        },
        besides);
}

void ClickQueued(QWidget* w)
{
    // Each event is made when its turn comes: mouse events of one device share their point.
    QPointer<QWindow> window = w->window()->windowHandle();
    const QPointF at = w->mapTo(w->window(), w->rect().center());
    const QPointF global = w->mapToGlobal(w->rect().center());
    auto queue = [window, at, global](QEvent::Type type, Qt::MouseButtons buttons) {
        // Posting returns at once, so a dialog opened by the click holds up the event loop and not
        // the caller. The window is the context object: if it is destroyed first, the queued event
        // is dropped with it.
        QMetaObject::invokeMethod(
            window,
            [window, at, global, type, buttons] {
                QMouseEvent e(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
                QCoreApplication::sendEvent(window, &e);
            },
            Qt::QueuedConnection);
    };
    queue(QEvent::MouseButtonPress, Qt::LeftButton);
    queue(QEvent::MouseButtonRelease, Qt::NoButton);
}

QStringList RefuseBoxesDuring(const std::function<void()>& fn)
{
    QStringList asked;
    QTimer answer;
    // Run from inside a modal dialog, that dialog is no box of fn's.
    QPointer<QWidget> outer(QApplication::activeModalWidget());
    // Ticks come only while fn runs an event loop, as a dialog's exec() does. The timer is a
    // local, so it stops on return.
    QObject::connect(&answer, &QTimer::timeout, [&asked, outer] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box && box != outer) {
            asked << BoxText(box);
            box->reject();
        }
    });
    answer.start(20);
    fn();
    return asked;
}

}  // namespace testing_support
