#pragma once
// Lina's demo desk with the futures quote panel fed by the back office's quote feed through the
// quote library, and the program's background execution its snapshot fetch runs on.

#include "backoffice/feed/quotefeed.h"
#include "client/executemanager.h"
#include "futures/services/frmfuturetrendform.h"
#include "orders/services/views/tests/viewdesk.h"
#include "quotes/hqinterface.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <memory>

class FuturePanelDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("3"));
        // The program folder's quote library, as the desk finds it.
        QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libquoteapi.so"),
                    skin_->dir().file(QStringLiteral("libquoteapi.so")));
        QuoteFeedOptions o;
        o.port = 0;
        o.clock = FeedClockMode::Fixed;
        o.minute = 100;
        o.ticksPerSecond = 0;
        o.securities = FeedSecurities();
        feed = std::make_unique<QuoteFeed>(o);
        feed->start();
        ASSERT_EQ(HqConnect(2, "127.0.0.1", feed->port(), "", "", nullptr, true, 1), 0);
        executor = std::make_unique<TExecuteManager>(nullptr);
        SetExecuteManager(executor.get());
        panel = std::make_unique<futures::TfrmFutureTrendForm>();
        panel->Timer1->stop();  // each test steps the queue itself, as the timer would
        panel->resize(300, 600);
        panel->show();
    }
    // The contracts the feed quotes: IF2701 about the seed's previous settlement of 3912.6, so
    // that the day's limits (10 % off it) hold the tickets' prices.
    virtual std::vector<FeedSecurity> FeedSecurities() const
    {
        return {{"7", "IF2701", QStringLiteral("沪深300指数期货2701"), 3912600, 1}};
    }
    void TearDown() override
    {
        panel.reset();
        // Snapshot fetches still waiting for the library end before their threads' manager goes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return executor->RunningCount() == 0; }, 10000));
        SetExecuteManager(nullptr);
        executor.reset();
        HqDisconnect(2);
        feed.reset();
        ViewDesk::TearDown();
    }
    std::unique_ptr<QuoteFeed> feed;
    std::unique_ptr<TExecuteManager> executor;
    std::unique_ptr<futures::TfrmFutureTrendForm> panel;
};
