// The operator's instant messages. DeliverMessage and FreezeAccount are how the shell's
// push handlers (and the tests) hand the library what the back office sent.
#include "platform/msghub/msghubevents.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

#define MSGHUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Hub {
    QPointer<QObject> window;
    QStringList unread;
};

Hub& State()
{
    static Hub hub;
    return hub;
}

void Notify()
{
    Hub& h = State();
    if (h.window)
        QCoreApplication::postEvent(h.window, new TNewMessagesEvent(h.unread.isEmpty() ? QString() : h.unread.last(),
                                                                    int(h.unread.size())));
}

}  // namespace

MSGHUB_EXPORT void InitMessageMgnt(void* window)
{
    State().window = static_cast<QObject*>(window);
    Notify();
}

MSGHUB_EXPORT void FreeMessageMgnt()
{
    State().window = nullptr;
    State().unread.clear();
}

MSGHUB_EXPORT void ShowInstantMsg()
{
    Hub& h = State();
    const QString text = h.unread.isEmpty() ? QStringLiteral("没有未读消息") : h.unread.join(QLatin1Char('\n'));
    QMessageBox::information(qobject_cast<QWidget*>(h.window.data()), QStringLiteral("消息"), text);
    h.unread.clear();
    Notify();
}

MSGHUB_EXPORT void SetAllMsgReaded()
{
    State().unread.clear();
    Notify();
}

MSGHUB_EXPORT void DeliverMessage(const char16_t* text)
{
    State().unread.append(text ? QString::fromUtf16(text) : QString());
    Notify();
}

MSGHUB_EXPORT void FreezeAccount()
{
    if (QObject* w = State().window)
        QCoreApplication::postEvent(w, new QEvent(QEvent::Type(QEvent::User + msghub::kFrozen)));
}
