// The session refresh against a real back office and the MDI client's sunken edge.
#include "backoffice/core/servicekit.h"
#include "client/configmanager.h"
#include "client/dbconn.h"
#include "client/shelllog.h"
#include "client/tests/clienttesting.h"
#include "client/timerthread.h"
#include "framework/ui/forms/windowmessages.h"
#include "testing/backoffice_fixture.h"

#include <atomic>

#include <QCoreApplication>
#include <QMdiArea>

#include <gtest/gtest.h>

namespace {

// The fixture sets up one login on both sides: a row in the back office's state table and the
// matching ids in the configuration. The tests then change one side and watch what the refresh
// says.
class SessionRefresh : public testing_support::JoinedBackOfficeTest {
protected:
    void SetUp() override
    {
        JoinedBackOfficeTest::SetUp();
        folder.write(QStringLiteral("config/test_client.xml"), "<?xml version=\"1.0\"?>\n<Config/>\n");
        // The table holds the digest of the session id, while the configuration below holds the id
        // itself. Both must come from the same text or the session would not be found.
        bo_.office().database().exec(
            QStringLiteral(
                "insert into tuserstate (l_operator_no, l_login_id, c_state, vc_session_id) values (2, '55', '1', '%1')")
                .arg(servicekit::SessionDigest(QStringLiteral("S0000000000055"))));
        cfg.SessionID = QStringLiteral("S0000000000055");
        cfg.LoginID = QStringLiteral("55");
        cfg.ActiveMenuNo = QStringLiteral("1001");
    }
    client_testing::ProgramFolder folder;
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
    TDBConn conn;
};

TEST_F(SessionRefresh, TellsWhetherTheBackOfficeStillKnowsTheSession)
{
    // State 1 is a live login; 2 and 0 are refused, each with its own text. The last row keeps
    // state 1 but asks for login 56, which has no row. On success the message stays empty.
    const struct {
        const char* state;
        const char* loginId;
        bool ok;
        const char* message;
    } cases[] = {
        {"1", "55", true, ""},
        {"2", "55", false, "(-2)您已被管理员强制退出!"},
        {"0", "55", false, "(-1)登录已结束,请重新登录!"},
        {"1", "56", false, "(-1)登录会话不存在,请重新登录!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        bo_.office().database().exec(QStringLiteral("update tuserstate set c_state = '%1'").arg(QLatin1String(c.state)));
        cfg.LoginID = QString::fromLatin1(c.loginId);
        QString message;
        EXPECT_EQ(RefreshSession(message), c.ok);
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
}

// The check runs on its own thread, which must ride on the session the UI thread joined.
TEST_F(SessionRefresh, LoginCheckThreadRefreshesOnTheJoinedSession)
{
    // Stands in for the main window: it counts the ReLogin messages and passes other events on.
    // Overriding event() needs no signals or slots.
    struct Main : QObject {
        int relogins = 0;
        bool event(QEvent* e) override
        {
            if (e->type() == WindowMessageType(shellmsg::ReLogin)) {
                ++relogins;
                return true;
            }
            return QObject::event(e);
        }
    } main;
    for (const char* state : {"1", "2"}) {
        SCOPED_TRACE(state);
        bo_.office().database().exec(QStringLiteral("update tuserstate set c_state = '%1'").arg(QLatin1String(state)));
        // The check's thread writes these while this thread polls them, hence atomics.
        std::atomic<int> ticks{0}, held{0};
        TRefreshStatusTimer check(&main, [&](QString& m) {
            const bool ok = RefreshSession(m);
            // Counted before ticks, so a tick that is seen here has its result counted already.
            held += ok;
            ++ticks;
            return ok;
        });
        check.Interval = 20;
        main.relogins = 0;
        check.start();
        client_testing::Eventually([&] { return ticks >= 3; });
        check.Stop();
        // Stop only asks the thread to end; wait makes sure it has. Until then the lambda may
        // still use ticks and held, and the two counts could differ by a call in progress.
        check.wait();
        // main lives in this thread, so messages queued by the other one reach it only when events
        // are processed here.
        QCoreApplication::processEvents();
        ASSERT_GE(ticks.load(), 3);
        if (QLatin1String(state) == QLatin1String("1")) {
            EXPECT_EQ(held.load(), ticks.load()) << check.StatusText().toStdString();
            EXPECT_EQ(main.relogins, 0);
        } else {
            EXPECT_EQ(held.load(), 0);
            EXPECT_EQ(check.StatusText(), QStringLiteral("(-2)您已被管理员强制退出!"));
            // At least one, not an exact number: how many checks ran before Stop depends on
            // timing.
            EXPECT_GE(main.relogins, 1);
        }
    }
}

TEST(ClientAreaEdge, SetsAndClearsTheSunkenEdge)
{
    ToggleClientAreaEdge(nullptr, true);  // nothing to do
    QMdiArea area;
    ToggleClientAreaEdge(&area, false);
    EXPECT_EQ(area.frameShape(), QFrame::NoFrame);
    ToggleClientAreaEdge(&area, true);
    EXPECT_EQ(area.frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(area.frameShadow(), QFrame::Sunken);
    // This changes the shape but leaves the shadow sunken. The toggle goes by the shadow, finds
    // the edge already there and leaves the box alone.
    area.setFrameShape(QFrame::Box);
    ToggleClientAreaEdge(&area, true);
    EXPECT_EQ(area.frameShape(), QFrame::Box) << "already sunken: unchanged";
}

}  // namespace
