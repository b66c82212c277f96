/*
 * Runs two background threads of the client, a login check and a quote-link keeper, against
 * recorded or local counterparts. The login check calls a supplied function at an interval and
 * posts a relogin message to a window when it fails; the keeper goes through the markets the
 * company trades, picks a server line for those that are down and connects it. Most keeper tests
 * call Tick or RunTick on the test's own thread with the outward functions replaced by lambdas, so
 * no timing is involved, while one starts the thread against a local feed. Posted messages count
 * only once the receiver's events have been delivered. The market list outlives a tick, so tests
 * clear it with ForgetCompanyMarkets.
 */
#include "client/timerthread.h"

#include "backoffice/feed/quotefeed.h"
#include "client/configmanager.h"
#include "client/kwencrypt/kwencrypt.h"
#include "client/tests/clienttesting.h"
#include "quotes/hqinterface.h"
#include "quotes/hqstruct.h"
#include "platform/encrypt/cipherkey.h"
#include "testing/backoffice_fixture.h"
#include "testing/testing.h"
#include "framework/ui/forms/windowmessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Counts the messages the threads post to the main window.
struct MessageSink : QObject {
    // Atomic because the tests poll the relogin count while a check is still running on its own
    // thread.
    std::atomic<int> relogins{0}, quoteLinks{0};
    // A plain int is enough: it is read after sendPostedEvents has delivered the event on the
    // test's own thread.
    int lastLParam = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == WindowMessageType(shellmsg::ReLogin)) {
            ++relogins;
            return true;
        }
        if (e->type() == TQuoteLinkEvent::Type()) {
            ++quoteLinks;
            // The type comparison above is what makes this unchecked cast valid, so the two must
            // stay together.
            lastLParam = static_cast<TQuoteLinkEvent*>(e)->LParam;
            return true;
        }
        return QObject::event(e);
    }
};

using client_testing::Eventually;

// The parameter is in seconds and the result in milliseconds: " 5 " loses its blanks and gives
// 5000. Empty or non-numeric text falls back to 60000, whereas "-3" is a number and gives 0, the
// same as "0".
TEST(LoginCheckTest, IntervalOfFrameParameter1001)
{
    const std::pair<const char*, int> cases[] = {{"60", 60000}, {"0", 0},    {"abc", 60000},
                                                 {" 5 ", 5000}, {"", 60000}, {"-3", 0}};
    for (const auto& [param, ms] : cases)
        EXPECT_EQ(LoginCheckIntervalMs(QLatin1String(param)), ms) << param;
}

TEST(LoginCheckTest, FailingCheckPostsReloginEveryTickUntilStopped)
{
    MessageSink main;
    QLabel panel;
    std::atomic<int> calls{0};
    // Flipped by the test while the check's thread reads it, hence atomic.
    std::atomic<bool> ok{false};
    TRefreshStatusTimer check(&main, [&](QString& message) {
        ++calls;
        message = QStringLiteral("(-2)会话已失效");
        return ok.load();
    });
    // Set before start, and short enough that several ticks fall within the time Eventually waits.
    check.Interval = 20;
    check.StatusPanel = &panel;
    ok = true;
    check.start();
    // The second call begins after the first has returned and been dealt with, so at least one
    // successful check is complete when the zero below is read.
    ASSERT_TRUE(Eventually([&] { return calls >= 2; }));
    EXPECT_EQ(main.relogins, 0) << "a held session posts nothing";
    ok = false;
    // Two messages show that the failure is reported again on a later tick and not just once when
    // the session is lost.
    ASSERT_TRUE(Eventually([&] { return main.relogins >= 2; })) << "one 1131 per failing tick";
    EXPECT_EQ(panel.text(), QStringLiteral("(-2)会话已失效"));
    QElapsedTimer stopping;
    stopping.start();
    check.Stop();
    ASSERT_TRUE(check.wait(2000));
    EXPECT_LT(stopping.elapsed(), 1000);
    // The thread has ended by now, so the count is final. The 60 ms pause spans three intervals of
    // 20 ms, time enough for a further call to show.
    const int after = calls;
    QThread::msleep(60);
    EXPECT_EQ(calls, after);
}

// Switching user stops the check and then logs out: a check already under way fails on the
// session just left, and must not ask the next operator's desk to log in again.
TEST(LoginCheckTest, ACheckStoppedWhileUnderWayPostsNothingWhenItFails)
{
    MessageSink main;
    // The pair fixes the order of events: entered tells the test that the check is running, and
    // release holds the check there until Stop has been called.
    QSemaphore entered, release;
    TRefreshStatusTimer check(&main, [&](QString& message) {
        entered.release();
        release.acquire();
        message = QStringLiteral("(-2)会话已失效");
        return false;
    });
    check.Interval = 20;
    check.start();
    // Without this wait Stop could come before the first check, and the test would pass without a
    // check under way.
    ASSERT_TRUE(entered.tryAcquire(1, 10000));
    check.Stop();
    release.release();
    ASSERT_TRUE(check.wait(10000));
    // A posted event sits in the receiver's queue until it is delivered, so the queue is emptied
    // before a count of zero proves anything.
    QCoreApplication::sendPostedEvents(&main);
    EXPECT_EQ(main.relogins, 0);
}

// A line is name|ip|port|sort|default|level with fixed places: a key that is absent leaves its
// place empty, so the section holding just sort=hk becomes 备站|||hk||. The type section gives no
// line, and a file that does not exist gives an empty list.
TEST(HqServerListTest, SectionsBecomeLinesWithoutTheServerTypes)
{
    client_testing::ProgramFolder folder;
    folder.write(QStringLiteral("config/hqserver.ini"),
                 "[ServerType]\nhs=沪深行情\n[主站]\nip=10.0.0.1\nport=7002\nsort=hs\ndefault=true\nlevel=level2\n"
                 "[备站]\nsort=hk\n");
    EXPECT_EQ(LoadHqServerList(folder.file(QStringLiteral("config/hqserver.ini"))),
              (QStringList{QStringLiteral("主站|10.0.0.1|7002|hs|true|level2"), QStringLiteral("备站|||hk||")}));
    EXPECT_TRUE(LoadHqServerList(folder.file(QStringLiteral("config/none.ini"))).isEmpty());
}

// A keeper over recorded quote calls.
class KeeperFixture : public ::testing::Test {
protected:
    struct Call {
        int channel;
        QString host;
        int port;
        QString user, password;
        int level;
    };
    MessageSink main;
    // Returned by the CompanyMarkets function below. A keeper holds on to the answer, so changing
    // this between ticks has no effect until ForgetCompanyMarkets is called.
    QString markets = QStringLiteral("1,2,H,7");
    int marketReads = 0;
    QStringList connected;  // markets the fake library reports up
    std::vector<Call> calls;
    QStringList raiseFor;  // hosts whose connect raises
    QStringList log;

    // Builds a keeper whose outward calls end in this fixture and starts no thread; the tests
    // drive it through Tick. The lambdas capture the fixture, so the keeper must not outlive it.
    std::unique_ptr<THqTimer> Make(const QStringList& servers)
    {
        auto t = std::make_unique<THqTimer>(servers, &main);
        // A successful connect does not add to connected. Unless a test fills the list itself, the
        // market still counts as down and the next Tick connects again, which several tests rely
        // on to get a second call.
        t->CheckConnect = [this](const QString& m) { return connected.contains(m); };
        t->Connect = [this](std::uint8_t ch, const QString& host, int port, const QString& user, const QString& pwd, void*,
                            bool, int level) {
            // Recorded ahead of the raise, so a failed attempt is counted as well.
            calls.push_back({ch, host, port, user, pwd, level});
            if (raiseFor.contains(host))
                throw EHqException(QStringLiteral("连接超时"));
            return 0;
        };
        t->Disconnect = [](std::uint8_t) {};
        t->CompanyMarkets = [this] {
            ++marketReads;
            return markets;
        };
        t->Log = [this](const QString& text) { log << text; };
        // Does nothing, so the level-2 fields keep what a test assigns to them.
        t->LoadLevel2 = [] {};
        return t;
    }
    // The market list is held outside the keeper and would carry over between tests, so it is
    // dropped before and after.
    void SetUp() override { ForgetCompanyMarkets(); }
    void TearDown() override { ForgetCompanyMarkets(); }
};

TEST_F(KeeperFixture, LastDefaultLineIsChosenAndARaiseRotatesWrapping)
{
    // Two default "hs" lines: the second; after its connect raises, the next "hs" line after
    // it, wrapping to the first, default or not.
    markets = QStringLiteral("1");
    auto t = Make({QStringLiteral("a|10.0.0.1|7002|hs|true|level1"), QStringLiteral("x|10.0.0.9|7002|hk|true|level1"),
                   QStringLiteral("b|10.0.0.2|7003|hs|1|level1"), QStringLiteral("f|10.0.0.3|7004|future|true|")});
    raiseFor = {QStringLiteral("10.0.0.2")};
    t->Tick();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].host, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(calls[0].port, 7003);
    EXPECT_EQ(calls[0].channel, 0);
    EXPECT_EQ(calls[0].level, 1);
    QCoreApplication::sendPostedEvents(&main);
    EXPECT_EQ(main.quoteLinks, 1);
    EXPECT_EQ(main.lastLParam, 4);
    // index 3 is "future": no "hs" line at or after it, so it stays there
    EXPECT_EQ(t->ChosenIndex(QStringLiteral("hs")), 3);
    t->Tick();
    EXPECT_EQ(calls.size(), 1u) << "no line of the class: nothing connected with empty address";
    EXPECT_EQ(t->NotConnected(), QStringLiteral("沪深行情未连接"));

    // Here the failing line is the last one: 1 + 1 runs past the two lines, the search restarts at
    // 0, and that line is taken although its default is false.
    auto w = Make({QStringLiteral("a|10.0.0.1|7002|hs|false|"), QStringLiteral("b|10.0.0.2|7003|hs|true|")});
    calls.clear();
    w->Tick();
    w->Tick();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].host, QStringLiteral("10.0.0.1")) << "past the last line the search starts at the first";
    // CheckConnect still reports nothing up, so it is the connect's return of 0 that clears the
    // text.
    EXPECT_TRUE(w->NotConnected().isEmpty());
}

TEST_F(KeeperFixture, OnlyTradedAndUnconnectedMarketsAreKept)
{
    const QStringList servers{QStringLiteral("s|h1|1|hs|true|"), QStringLiteral("k|h2|2|hk|true|"),
                              QStringLiteral("f|h3|3|future|true|")};
    markets = QStringLiteral("7");
    auto t = Make(servers);
    t->Tick();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].channel, 2);
    EXPECT_EQ(calls[0].host, QStringLiteral("h3"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("检测到市场7没有连接"), QStringLiteral("市场7开始连接"),
                                QStringLiteral("市场7连接成功")}));
    connected = {QStringLiteral("7")};
    // The longer list is not seen by the next Tick, which still works with "7", and that market is
    // now up.
    markets = QStringLiteral("1,2,H,7");
    t->Tick();
    EXPECT_EQ(calls.size(), 1u) << "a connected market is left alone; the market list is kept";
    EXPECT_EQ(marketReads, 1);
    ForgetCompanyMarkets();
    t->Tick();
    EXPECT_EQ(marketReads, 2);
    // Two new calls for three markets that are down: 1 and 2 share channel 0, H has channel 1, and
    // 7 is skipped as connected.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].channel, 0);
    EXPECT_EQ(calls[2].channel, 1);
}

// Markets 1 and 2 fold into one name, the names are joined with 、 and the suffix stands once at
// the end. A lower-case "h" is taken as the same market as "H".
TEST_F(KeeperFixture, EveryTradedMarketWithoutServersIsNamed)
{
    auto t = Make({});
    t->Tick();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(t->NotConnected(), QStringLiteral("沪深行情、港股行情、期货行情未连接"));
    markets = QStringLiteral("h");
    ForgetCompanyMarkets();
    t->Tick();
    EXPECT_EQ(t->NotConnected(), QStringLiteral("港股行情未连接"));
}

TEST_F(KeeperFixture, LevelTwoLineTakesTheOperatorsAccount)
{
    client_testing::ProgramFolder folder;
    // The keeper is not handed this object, yet Tick writes the level it connected with into its
    // HQlvl.
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
    markets = QStringLiteral("1");
    auto t = Make({QStringLiteral("l2|h9|9|hs|true|level2")});
    t->Tick();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].level, 1) << "without the operator's level-2 flag";
    EXPECT_EQ(cfg.HQlvl.load(), 1);
    // The line asks for level2 in both ticks; it is this flag that turns the level from 1 to 2 and
    // brings in the account and password.
    t->UseLevel2 = true;
    t->Level2Account = QStringLiteral("L2");
    t->Level2Password = QStringLiteral("secret");
    t->Tick();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].level, 2);
    EXPECT_EQ(calls[1].user, QStringLiteral("L2"));
    EXPECT_EQ(calls[1].password, QStringLiteral("secret"));
    EXPECT_EQ(cfg.HQlvl.load(), 2);
    EXPECT_FALSE(log.join(QString()).contains(u"secret")) << "the password is never logged";
}

TEST_F(KeeperFixture, AFailingTickShowsItsErrorAndTheNextOneRunsAgain)
{
    QLabel panel;
    auto t = Make({});
    t->StatusPanel = &panel;
    int reads = 0;
    // Counts first and throws afterwards, so reads shows how often the list was asked for. A
    // failed read is not kept, which is why the second tick asks again.
    t->CompanyMarkets = [&reads]() -> QString {
        ++reads;
        throw KwError(QStringLiteral("\"x\"不是有效的整数"));
    };
    // RunTick, unlike a bare call of the function, keeps the exception to itself and passes its
    // text to the status panel.
    t->RunTick();
    t->RunTick();
    EXPECT_EQ(reads, 2) << "a company number that is no number fails every tick";
    // Gives a queued text update the chance to reach the panel before it is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.text(), QStringLiteral("\"x\"不是有效的整数"));
}

// The keeper on its thread against the back office's feed through the real quote library.
TEST(KeeperFeedTest, LinksComeUpAndGoDownWithTheKeeper)
{
    client_testing::ProgramFolder folder;
    QuoteFeedOptions o;
    // Port 0 lets the system pick a free port, so the real number can be asked for only after
    // start.
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.ticksPerSecond = 0;
    QuoteFeed feed(o);
    feed.start();
    const QByteArray port = QByteArray::number(feed.port());
    // The three server sections point at the same feed; they differ in sort, which decides the
    // markets they serve.
    folder.write(QStringLiteral("config/hqserver.ini"),
                 "[servertype]\nhs=沪深行情\n[沪深]\nsort=hs\nip=127.0.0.1\nport=" + port +
                     "\ndefault=true\n[港股]\nsort=hk\nip=127.0.0.1\nport=" + port +
                     "\ndefault=true\n[期货]\nsort=future\nip=127.0.0.1\nport=" + port + "\ndefault=true\n");
    ForgetCompanyMarkets();
    MessageSink main;
    {
        // Connect, CheckConnect and Disconnect keep their defaults here, so the links are real.
        // The block ends the keeper's life before the last check on the links.
        THqTimer keeper(LoadHqServerList(folder.file(QStringLiteral("config/hqserver.ini"))), &main);
        // Both functions are replaced before start, because the thread uses them from its first
        // tick.
        keeper.CompanyMarkets = [] { return QStringLiteral("1,2,H,7"); };
        keeper.LoadLevel2 = [] {};
        keeper.start();
        // The keeper asks for the links one after another: "all up" can hold while a later one
        // is not yet asked for, so each market is waited for.
        for (const char* market : {"1", "H", "7"})
            EXPECT_TRUE(Eventually([market] { return HqCheckConnect(QString::fromLatin1(market)); })) << market;
        EXPECT_GT(HqIsAllConnected(), 0);
        // The text is brought up to date by the keeper's thread, possibly a moment after the last
        // link is up, so it is waited for separately.
        EXPECT_TRUE(Eventually([&keeper] { return keeper.NotConnected().isEmpty(); }))
            << keeper.NotConnected().toStdString();
        QElapsedTimer stopping;
        stopping.start();
        keeper.Shutdown();
        ASSERT_TRUE(keeper.wait(3000));
        EXPECT_LT(stopping.elapsed(), 2000) << "the 5 s wait is cut short";
    }
    EXPECT_FALSE(HqCheckConnect(QStringLiteral("1"))) << "the keeper's end takes the links down";
    ForgetCompanyMarkets();
}

class Level2RowTest : public testing_support::JoinedBackOfficeTest {
protected:
    client_testing::ProgramFolder folder;
};

TEST_F(Level2RowTest, StoredCipherIsOpenedOnlyForAPlainOperatorNumber)
{
    // The session, the configuration's UserID, the sealing and the updated row all use operator 3;
    // a different number in one of them would break the match.
    BindAs(3);
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
    cfg.UserID = QStringLiteral("3");
    QString sealed;
    kwEncryptEx(3, LoadCipherSettings().PasswordKey, QStringLiteral("tarn-level2"), sealed, 2);
    const auto store = [this](const QString& password) {
        // The blanks around the account are deliberate input: the loaded value is expected without
        // them.
        bo_.exec(QStringLiteral("update toperator set C_USE_LEVEL2 = '1', VC_LEVEL2_ACCOUNT = ' L2DEMO ', "
                                "VC_LEVEL2_PWD = '%1' where l_operator_no = 3")
                     .arg(password));
    };
    store(sealed);
    // No servers and no window are needed, since the test calls LoadLevel2 directly and neither
    // ticks nor starts the thread.
    THqTimer keeper({}, nullptr);
    QStringList log;
    keeper.Log = [&log](const QString& text) { log << text; };
    keeper.LoadLevel2();
    EXPECT_TRUE(keeper.UseLevel2);
    EXPECT_EQ(keeper.Level2Account, QStringLiteral("L2DEMO"));
    EXPECT_EQ(keeper.Level2Password, QStringLiteral("tarn-level2"));

    // Loaded into the same keeper on purpose: the flag and password from the first load must be
    // cleared, not left standing.
    store(QStringLiteral("clear-text"));
    keeper.LoadLevel2();
    EXPECT_FALSE(keeper.UseLevel2) << "a password that is no cipher text gives no level-2 link";
    EXPECT_TRUE(keeper.Level2Password.isEmpty());
    EXPECT_FALSE(log.join(QString()).contains(u"clear-text"));

    // The usable cipher goes back first, so the refusal below can come only from the UserID.
    store(sealed);
    cfg.UserID = QStringLiteral("3 or 1=1");
    THqTimer other({}, nullptr);
    other.LoadLevel2();
    EXPECT_FALSE(other.UseLevel2) << "an operator number that is no number reads nothing";
}

}  // namespace
