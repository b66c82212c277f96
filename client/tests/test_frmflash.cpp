// The splash's loader: the steps, the status line, a failing server time, a failing cache.
#include "client/configmanager.h"
#include "client/dbconn.h"
#include "client/frmflash.h"
#include "client/tests/clienttesting.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "testing/backoffice_fixture.h"
#include "testing/screens.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Runs the splash's loader through its replaceable hooks and checks what it shows, reports and
// returns. Run sets Inform to collect messages before Start, then hands back exec's result: 1 when
// loading finished, 2 when the cache failed. The tests built on Splash supply the server time, the
// start of the load and its progress, so a step can be made to throw or report a chosen count.
// SplashWithCache leaves those hooks alone and loads the real cache.
class Splash : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.write(QStringLiteral("config/test_client.xml"), "<?xml version=\"1.0\"?>\n<Config/>\n");
        cfg.CompanyNo = QStringLiteral("1");
    }
    int Run(TfrmFlash& f)
    {
        f.Inform = [this](const QString& t) { told << t; };
        f.Start();
        return f.exec();
    }
    // Declared before cfg, so the folder exists when the configuration manager is built and
    // outlives it.
    client_testing::ProgramFolder folder;
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
    QStringList told;
};

TEST(SplashText, CountsTablesAndSeconds)
{
    EXPECT_EQ(TfrmFlash::StatusText(QStringLiteral("初始化内存数据"), 38, 12, 2345),
              QStringLiteral("初始化内存数据.共38个.已加载12个.耗时2.3秒"));
    EXPECT_EQ(TfrmFlash::StatusText(QStringLiteral("x"), 0, 0, 0), QStringLiteral("x.共0个.已加载0个.耗时0.0秒"));
}

TEST_F(Splash, LoadsWithTheServerTimeAndFollowsTheCache)
{
    TfrmFlash f;
    // The look hands out the old value of the counter, so the splash sees 0, 1, 2, 3, 4 and then 5
    // for good; 5 of 5 lets exec return.
    std::atomic<int> loaded{0};
    f.ServerTime = [] { return QDateTime::currentDateTime().addSecs(3600); };
    f.StartCacheLoad = [&] { loaded = 0; };
    // The cache loads one table per look, as its own thread would.
    f.CacheProgress = [&] { return std::pair<int, int>(5, loaded < 5 ? int(loaded++) : 5); };
    EXPECT_EQ(Run(f), 1);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(f.ErrorText().isEmpty());
    // The hook runs 3600 seconds ahead; asking for more than 3500 leaves 100 seconds of slack for
    // a slow run.
    EXPECT_GT(cfg.DateTime(), QDateTime::currentDateTime().addSecs(3500)) << "the server's clock";
    EXPECT_EQ(f.pbMemInit->maximum(), 5);
    EXPECT_EQ(f.pbMemInit->value(), 5);
    EXPECT_TRUE(f.lblMsg->text().startsWith(QStringLiteral("开始创建公共对象.共5个.已加载5个.耗时")))
        << f.lblMsg->text().toStdString();
}

TEST_F(Splash, AFailedServerTimeLoadsOnAFailedCacheDoesNot)
{
    {
        TfrmFlash f;
        f.ServerTime = []() -> QDateTime { throw KwError(QStringLiteral("(-1)服务不可用")); };
        f.StartCacheLoad = [] {};
        f.CacheProgress = [] { return std::pair<int, int>(3, 3); };
        EXPECT_EQ(Run(f), 1) << "the local clock is used";
    }
    // The two ways a cache fails: the start throws, and its text follows the fixed prefix, or the
    // start succeeds and the loaded count turns negative, here -1 of 3, which has a text of its
    // own.
    const struct {
        const char* what;
        std::function<void()> start;
        std::pair<int, int> progress;
        const char* error;
    } cases[] = {
        {"library missing",
         [] { throw KwError(QStringLiteral("[本地缓存]加载InitAllMemoryDataByThread函数失败!")); },
         {3, 0},
         "登录加载数据失败！[本地缓存]加载InitAllMemoryDataByThread函数失败!"},
        {"load failed", [] {}, {3, -1}, "登录加载数据失败！本地缓存加载失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        TfrmFlash f;
        f.ServerTime = [] { return QDateTime::currentDateTime(); };
        f.StartCacheLoad = c.start;
        f.CacheProgress = [&] { return c.progress; };
        EXPECT_EQ(Run(f), 2);
        EXPECT_EQ(told, QStringList{QString::fromUtf8(c.error)});
    }
}

// The real cache library against a back office: its own thread joins the middleware for
// itself (the shell's join is one context per thread), and the splash waits for it.
class SplashWithCache : public client_testing::JoinedShellTest { };

TEST_F(SplashWithCache, LoadsTheWholeCache)
{
    // Empties the stores first, so tables loaded by an earlier test cannot satisfy the position
    // and count checks below.
    MemStoreFreeAllMemoryData();
    TfrmFlash f;
    QStringList told;
    f.Inform = [&](const QString& t) { told << t; };
    f.Start();
    EXPECT_EQ(f.exec(), 1) << told.join(u'|').toStdString();
    EXPECT_EQ(MemStoreGetMemInitPosition(), MemStoreGetMemInitCnt());
    EXPECT_EQ(f.pbMemInit->value(), MemStoreGetMemInitCnt());
}

using ScreensSplash = Splash;

TEST_F(ScreensSplash, Loading)
{
    TARN_SCREENS_ONLY();
    TfrmFlash f;
    f.CacheProgress = [] { return std::pair<int, int>(38, 23); };
    f.show();
    f.UpdateProgress();
    // Set after UpdateProgress, so the picture shows this fixed text, 23 of 38 tables in 1.7
    // seconds, whatever the label held before.
    f.lblMsg->setText(TfrmFlash::StatusText(QStringLiteral("初始化内存数据"), 38, 23, 1700));
    testing_support::SaveScreen(&f, "splash.png");
}

}  // namespace
