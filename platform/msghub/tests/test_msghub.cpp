// The message library hears the operator's notices (1019) from a real back office: a notice
// becomes an unread message, message type "9" freezes the account, another operator's says
// nothing, and a dropped link is heard again once joined.
#include "backoffice/core/adminchannel.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "platform/msghub/msghubevents.h"
#include "framework/ui/forms/windowmessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using testing_support::BackOfficeFixture;

// Records what the library posts: the registered message numbers in order of arrival, plus the
// text and count of the newest message event. unread starts at -1, so an event that carries 0 can
// be told from no event at all.
class Window : public QObject {
public:
    std::vector<int> seen;
    QString last;
    int unread = -1;
    bool event(QEvent* e) override
    {
        const int msg = WindowMessageOf(e->type());
        if (msg == msghub::kNewMessages) {
            // The cast goes by the event type alone, so whatever is posted as kNewMessages has to
            // be a TNewMessagesEvent.
            auto* m = static_cast<TNewMessagesEvent*>(e);
            last = m->LastText;
            unread = m->Unread;
        }
        if (msg > 0) {
            seen.push_back(msg);
            return true;
        }
        return QObject::event(e);
    }
};

// Posted events are delivered only while the event loop runs, so it is pumped in slices of up to
// 20 ms. The condition is evaluated once more after the loop, so one with side effects acts again
// after it has succeeded.
template <typename Fn>
bool WaitUntil(Fn done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class MsgHub : public testing_support::JoinedBackOfficeTest {
protected:
    void SetUp() override
    {
        JoinedBackOfficeTest::SetUp();
        testing_support::host::ResetHost();
        // The number must be set before init, which builds the subscription filter from the
        // operator.
        testing_support::host::State().operatorNo = QStringLiteral("3");
        lib = dlopen((QCoreApplication::applicationDirPath() + QStringLiteral("/libmsghub.so")).toUtf8().constData(),
                     RTLD_NOW);
        ASSERT_NE(lib, nullptr) << dlerror();
        init = reinterpret_cast<void (*)(void*)>(dlsym(lib, "InitMessageMgnt"));
        freeHub = reinterpret_cast<void (*)()>(dlsym(lib, "FreeMessageMgnt"));
        error = reinterpret_cast<int (*)(char16_t*, int)>(dlsym(lib, "GetMessageMgntError"));
        ASSERT_TRUE(init && freeHub && error);
        init(&window);
        char16_t text[256] = {};
        // The function returns the length of the error text, so 0 means that init subscribed
        // without an error.
        ASSERT_EQ(error(text, 256), 0) << QString::fromUtf16(text).toStdString();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, when freeHub may still
        // be null. The hub lives in a static that outlasts the test, so its subscription and
        // window pointer are dropped here.
        if (freeHub)
            freeHub();
        testing_support::host::ResetHost();
        JoinedBackOfficeTest::TearDown();
    }
    int Publish(const QString& filter, std::initializer_list<std::pair<QString, QString>> fields)
    {
        QJsonArray a;
        for (const auto& [k, v] : fields)
            a.append(QJsonArray{k, v});
        return bo_.office().publish(QStringLiteral("1019"), filter, PackFields(a));
    }
    void* lib = nullptr;
    void (*init)(void*) = nullptr;
    void (*freeHub)() = nullptr;
    int (*error)(char16_t*, int) = nullptr;
    Window window;
};

TEST_F(MsgHub, NoticesBecomeMessagesAndTypeNineFreezes)
{
    ASSERT_EQ(Publish(QStringLiteral("l_operator_no=3"), {{"TarnclientShow_Msg_Type", "6"},
                                                          {"TarnclientShow_Msg_Tittle", "股票指令消息：1201"},
                                                          {"TarnclientShow_Msg_Content", "指令需要执行"},
                                                          {"TarnclientShow_Msg_Sender", "1|admin"}}),
              1);
    // init has already posted an event with count 0, so the wait is for the count 1 and not for
    // just any event.
    ASSERT_TRUE(WaitUntil([&] { return window.unread == 1; }, 10000));
    EXPECT_EQ(window.last, QStringLiteral("股票指令消息：1201 指令需要执行（admin）"));

    EXPECT_EQ(Publish(QStringLiteral("l_operator_no=2"), {{"TarnclientShow_Msg_Type", "6"}}), 0)
        << "not ours: nobody hears it";

    // Without this the earlier message events would still be listed and the exact comparison below
    // would fail.
    window.seen.clear();
    ASSERT_EQ(Publish(QStringLiteral("l_operator_no=3"),
                      {{"TarnclientShow_Msg_Type", "9"}, {"TarnclientShow_Msg_Content", "冻结"}}),
              1);
    ASSERT_TRUE(WaitUntil([&] { return !window.seen.empty(); }, 10000));
    EXPECT_EQ(window.seen, std::vector<int>{msghub::kFrozen});
    EXPECT_EQ(window.unread, 1) << "a freeze is no message";
}

TEST_F(MsgHub, ADroppedLinkIsHeardAgainOnceJoined)
{
    ASSERT_EQ(bo_.office().dropConnections(QString::fromLatin1(BackOfficeFixture::kUser)), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(testing_support::AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    // The library retries every 2000 ms, so publishing is repeated until a subscriber is reached.
    // WaitUntil evaluates the condition again after success, which publishes a second notice; the
    // count below is therefore compared with >= 1.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return Publish(QStringLiteral("l_operator_no=3"), {{"TarnclientShow_Msg_Content", "a"}}) == 1;
        },
        15000));
    ASSERT_TRUE(WaitUntil([&] { return window.unread >= 1; }, 10000));
    EXPECT_EQ(window.last, QStringLiteral("a"));
}

}  // namespace
