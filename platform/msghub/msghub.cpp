// The operator's instant messages. From InitMessageMgnt on, the library hears the operator's
// notices (push 1019, filter "l_operator_no=" + operator): each is one unread message, and a
// notice of message type "9" says the account was frozen (1245 to the window). DeliverMessage
// and FreezeAccount hand it the same by a direct call.
#include "client/subscribe/subscribe.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "platform/msghub/msghubevents.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>

#define MSGHUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Hub {
    QPointer<QObject> window;
    QStringList unread;
    std::unique_ptr<TSubscribe> notices;
    QString filter;
    QString lastError;
    std::unique_ptr<QTimer> rejoin;
};

// A notice's message type that freezes the account.
constexpr char kFrozenType[] = "9";

// Never destroyed: at exit the push component's own statics may already be gone.
Hub& State()
{
    static Hub* hub = new Hub;
    return *hub;
}

void Notify()
{
    Hub& h = State();
    if (h.window)
        QCoreApplication::postEvent(
            h.window, new TNewMessagesEvent(h.unread.isEmpty() ? QString() : h.unread.last(), int(h.unread.size())));
}

void Frozen()
{
    if (QObject* w = State().window)
        QCoreApplication::postEvent(w, new QEvent(WindowMessageType(msghub::kFrozen)));
}

void NoticeReceived(const QString& type, TBizUnpacker* d)
{
    if (type != pushes::kOperatorNotice)
        return;
    pushes::TOperatorInsMsgDATA notice;
    if (d)
        ReadRowToObject(d, &notice);
    if (notice.TarnclientShow_Msg_Type.trimmed() == QLatin1String(kFrozenType)) {
        Frozen();
        return;
    }
    const QString sender = notice.TarnclientShow_Msg_Sender.trimmed();
    QString text = notice.TarnclientShow_Msg_Tittle.trimmed();
    const QString content = notice.TarnclientShow_Msg_Content.trimmed();
    if (!content.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + content;
    if (!sender.isEmpty())
        text += QStringLiteral("（") + sender.section(QLatin1Char('|'), -1) + QStringLiteral("）");
    State().unread.append(text);
    Notify();
}

void Subscribe()
{
    Hub& h = State();
    QString op;
    try {
        GetOperatorNo(op);
    } catch (const std::exception& e) {
        h.lastError = QString::fromUtf8(e.what());
        return;
    }
    h.filter = pushes::OperatorFilter(op);
    h.notices = std::make_unique<TSubscribe>();
    h.notices->OnReceive = [](const QString& type, const QString&, TBizUnpacker* d) { NoticeReceived(type, d); };
    // A lost link: try again until the shell has joined it again.
    h.rejoin = std::make_unique<QTimer>();
    h.rejoin->setInterval(2000);
    QObject::connect(h.rejoin.get(), &QTimer::timeout, [] {
        Hub& hub = State();
        if (hub.notices && hub.notices->Resubscribe().isEmpty() && hub.notices->IsConnected())
            hub.rejoin->stop();
    });
    h.notices->OnClose = [](TSubscribe*) {
        if (State().rejoin)
            State().rejoin->start();
    };
    QString err;
    if (!h.notices->Subscribe(QString(pushes::kOperatorNotice), h.filter, err))
        h.lastError = err;
}

}  // namespace

MSGHUB_EXPORT void InitMessageMgnt(void* window)
{
    Hub& h = State();
    h.window = static_cast<QObject*>(window);
    h.lastError.clear();
    if (!h.notices)
        Subscribe();
    Notify();
}

MSGHUB_EXPORT void FreeMessageMgnt()
{
    Hub& h = State();
    if (h.notices) {
        QString err;
        h.notices->Unsubscribe(false, QString(pushes::kOperatorNotice), h.filter, err);
        h.notices.reset();
    }
    h.rejoin.reset();
    h.window = nullptr;
    h.unread.clear();
}

// Why the notices are not heard (empty: they are), for the shell's diagnostics and the tests.
MSGHUB_EXPORT int GetMessageMgntError(char16_t* text, int size)
{
    const QString e = State().lastError;
    if (text && size > 0) {
        const int n = std::min<int>(int(e.size()), size - 1);
        std::copy_n(reinterpret_cast<const char16_t*>(e.utf16()), n, text);
        text[n] = u'\0';
    }
    return int(e.size());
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
    Frozen();
}
