// The trend window against the back office's quote feed through libquoteapi.so, on the
// offscreen platform: switching, history, subscriptions, pushes, modes, K-line, and the
// screenshots.

#include "quotes/trendform/trendform.h"
#include "quotes/trendform/trendchart.h"

#include "backoffice/feed/quotefeed.h"
#include "client/executemanager.h"
#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "quotes/apphqbox.h"
#include "quotes/hqinterface.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"
#include "testing/screens.h"
#include "testing/testing.h"

#include <QApplication>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QPainter>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>

// The main program's quote settings, which the shared test host leaves out.
namespace {
// The exported functions below return these as they stand, so a test picks a mode or level by
// assigning before it opens its window. SetUp and TearDown both put back 0 and 1.
int gHqMode = 0;
int gHqLevel = 1;
}  // namespace
TARN_EXPORT int GetHqMode()
{
    return gHqMode;
}
TARN_EXPORT int GetHQLevel()
{
    return gHqLevel;
}

namespace {

using namespace trendform;
using testing_support::JoinedBackOfficeTest;

// Set during static initialization, so the values are in place before the first test connects. The
// last argument 1 replaces whatever the shell had set.
const bool kEnvironment = [] {
    setenv("TARN_QUOTE_TIMEOUT_MS", "1500", 1);
    setenv("TARN_QUOTE_RETRY_MS", "100", 1);
    setenv("TARN_QUOTE_CONNECT_MS", "1500", 1);
    return true;
}();

// Tests the condition first, then pumps the event loop in short turns, because replies and pushes
// reach the window only while events are processed. Gives false once more than ms milliseconds
// have passed.
bool WaitUntil(const std::function<bool()>& done, int ms = 4000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return true;
}

// A missing label yields a text that names it. An empty string would pass the checks that expect a
// blank label.
QString Text(QWidget* w, const char* name)
{
    auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<none:%1>").arg(QLatin1String(name));
}

class TrendRoad : public JoinedBackOfficeTest {
protected:
    void SetUp() override
    {
        JoinedBackOfficeTest::SetUp();
        BindAs(2);
        gHqMode = 0;
        gHqLevel = 1;
        QuoteFeedOptions o;
        // Port 0 lets the system choose a free port. ConnectLinks reads the number back from the
        // feed, so the feed must have been started by then.
        o.port = 0;
        o.clock = FeedClockMode::Fixed;
        // The clock stands at minute 150 and the feed makes no ticks, so the window holds minutes
        // 0 to 150 and changes only when a test pushes.
        o.minute = 150;
        o.ticksPerSecond = 0;
        o.securities = {{"1", "600000", QStringLiteral("浦发银行"), 7850, 100},
                        {"1", "600036", QStringLiteral("招商银行"), 35200, 100},
                        {"H", "00700", QStringLiteral("腾讯控股"), 368400, 100}};
        o.level2Check = [](const QString& a, const QString& p) { return a == "L2" && p == "secret"; };
        feed = std::make_unique<QuoteFeed>(o);
        feed->start();
        ConnectLinks(1);
        SetTrendMasterSource([this](const QString& market, const QString& code, TTrendMaster& row) {
            // The flag is read at each lookup, so a test can let the window open normally and make
            // only a later switch fail.
            if (masterFails)
                throw KwError(QStringLiteral("本地缓存不可用"));
            row = TTrendMaster{};
            row.ClassCode = code == "000001" ? "w" : "0";
            // The limits lie ten percent either side of 7.85, rounded to the cent: 8.635 becomes
            // 8.64 and 7.065 becomes 7.07. Hong Kong has its limit checks off, and the window
            // shows dashes there.
            row.UpLimit = market == "H" ? 0 : 8.64, row.DownLimit = market == "H" ? 0 : 7.07;
            row.UpLimitCheck = row.DownLimitCheck = market == "H" ? 0 : 1;
            row.CirculatingShares = 2.9e10;
            row.StockType = "0";
            return true;
        });
        SetTrendTickSource([](const QString&, int, double price) { return price < 200 ? 0.1 : 0.2; });
        host = std::make_unique<QWidget>();
        host->resize(640, 560);
        // The window's strip task runs on the program's own background execution.
        executor = std::make_unique<TExecuteManager>(nullptr);
        SetExecuteManager(executor.get());
    }
    void TearDown() override
    {
        // The order matters: the windows inside the host go first, while the executor that runs
        // their tasks and the feed behind their subscriptions are still alive.
        host.reset();
        executor.reset();
        // The master lookup captured this fixture, so it is withdrawn before the fixture is
        // destroyed.
        SetTrendMasterSource({});
        SetTrendTickSource({});
        for (std::uint8_t ch = 0; ch < 3; ++ch)
            HqDisconnect(ch);
        feed.reset();
        gHqMode = 0;
        gHqLevel = 1;
        JoinedBackOfficeTest::TearDown();
    }
    // Reconnects channel 0 at the wanted level. Level 2 needs the account the feed's check
    // accepts, while level 1 and channel 1 pass an empty user and password.
    void ConnectLinks(int level)
    {
        HqDisconnect(0);
        ASSERT_EQ(HqConnect(0, "127.0.0.1", feed->port(), level == 2 ? "L2" : "", level == 2 ? "secret" : "", nullptr, true,
                            level),
                  0);
        ASSERT_EQ(HqConnect(1, "127.0.0.1", feed->port(), "", "", nullptr, true, 1), 0);
    }
    TFrmTrendForm* Show()
    {
        TFrmTrendForm* f = GetTrendForm(host.get());
        f->setGeometry(0, 0, 640, 560);
        host->show();
        f->show();
        return f;
    }
    // Asks for the security and pumps events until the window reports its data as shown and holds
    // at least one minute. False means that took longer than the 4 s of WaitUntil.
    bool Switch(TFrmTrendForm* f, const QString& market, const QString& code, const QString& name, const QString& step)
    {
        f->ResSetTrend(market, code, name, QDateTime::currentDateTime(), step);
        return WaitUntil([&] { return f->DataShown() && !f->MinuteList().empty(); });
    }

    std::unique_ptr<QuoteFeed> feed;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<TExecuteManager> executor;
    bool masterFails = false;
};

// call names the subscription function the window must have used, minutes the length of the
// trading day, and mask the price format for the market.
struct SubscribeCase {
    const char* name;
    const char* market;
    const char* code;
    int hqLevel;
    const char* operatorNo;
    const char* call;
    int minutes;
    const char* mask;
};

class TrendSubscribe : public TrendRoad, public ::testing::WithParamInterface<SubscribeCase> { };

TEST_P(TrendSubscribe, HistoryThenTheSubscriptionOfTheMarketAndLevel)
{
    const SubscribeCase& c = GetParam();
    gHqLevel = c.hqLevel;
    testing_support::host::State().operatorNo = QString::fromLatin1(c.operatorNo);
    // The level and the link are settled before the window is shown, so it opens with both already
    // in force.
    if (c.hqLevel == 2)
        ConnectLinks(2);
    TFrmTrendForm* f = Show();
    // The number is only compared with itself: the switch has to add at least one subscription,
    // however many there were before.
    const int before = feed->subscriptionCount();
    ASSERT_TRUE(Switch(f, c.market, c.code, "x", "0.01"));
    EXPECT_EQ(f->SubscribedWith(), QString::fromLatin1(c.call));
    EXPECT_EQ(f->TradingMinutes(), c.minutes);
    EXPECT_EQ(f->PriceMask(), QString::fromLatin1(c.mask));
    EXPECT_EQ(f->Level2Shown(), c.hqLevel == 2);
    EXPECT_GT(feed->subscriptionCount(), before);
    EXPECT_EQ(f->MinuteList().size(), 151u);  // the feed stands at minute 150
    EXPECT_NE(Text(f, "Lbl_NewPrice"), QStringLiteral("——"));
    f->FreeTrendForm();
    // The operator number was set in state shared by the test host, so it is put back for the
    // tests that follow.
    testing_support::host::ResetHost();
}

INSTANTIATE_TEST_SUITE_P(Table, TrendSubscribe,
                         ::testing::Values(SubscribeCase{"Shanghai", "1", "600000", 1, "2", "SubAutoPushEx", 240, "0.00"},
                                           SubscribeCase{"HongKong", "H", "00700", 1, "2", "SubAutoPush", 330, "0.000"},
                                           SubscribeCase{"Level2", "1", "600000", 2, "3", "SubAutoPushLevel", 240, "0.00"}),
                         testing_support::ByName());

TEST_F(TrendRoad, OnlyTheNewestPushOfATickIsShownAndOthersAreDropped)
{
    TFrmTrendForm* f = Show();
    ASSERT_TRUE(Switch(f, "1", "600000", QStringLiteral("浦发银行"), "0.01"));
    auto* timer = f->findChild<QTimer*>("timerRefreshHq");
    ASSERT_TRUE(timer);
    // With the timer running, the queue could be emptied between two pushes and never reach three.
    // The test calls the refresh itself instead.
    timer->stop();
    for (int last : {8100, 8200, 8300}) {
        feed->setQuote("1", "600000", QJsonObject{{"last", last}, {"minute", 150}});
        EXPECT_EQ(feed->pushNow("1", "600000"), 1);
    }
    ASSERT_TRUE(WaitUntil([&] { return f->SecurityQueueSize() == 3; }));
    // One refresh takes the whole queue and shows only its last entry, 8300 thousandths as 8.30;
    // the two older ones are dropped.
    f->timerRefreshHqTimer();
    EXPECT_EQ(Text(f, "Lbl_NewPrice"), QStringLiteral("8.30"));
    EXPECT_EQ(f->SecurityQueueSize(), 0);
    EXPECT_DOUBLE_EQ(f->MinuteList().back().Price, 8.3);  // same minute: replaced

    // a reply of the previous security reaching the queue after a switch is not shown
    ASSERT_TRUE(Switch(f, "1", "600036", QStringLiteral("招商银行"), "0.01"));
    // Stopped again in case the switch set it going, since the late reply must still be in the
    // queue when its size is read.
    timer->stop();
    const QString shown = Text(f, "Lbl_NewPrice");
    feed->setQuote("1", "600000", QJsonObject{{"last", 9999}});
    // Fetches a real reply for the security just left and queues it by hand, as if it had come
    // late. The test does not free it: from here the queue entry holds it.
    void* old = HqGetReply(HqQueryAsynRealTimeEx("1", "600000"), 2000);
    ASSERT_TRUE(old);
    f->QueueSecurityPush(old, HqGetBufferSize(old));
    EXPECT_EQ(f->SecurityQueueSize(), 1);
    f->timerRefreshHqTimer();
    EXPECT_EQ(f->SecurityQueueSize(), 0);  // freed with its holder (the leak checker sees the rest)
    EXPECT_EQ(Text(f, "Lbl_NewPrice"), shown);
    f->FreeTrendForm();
}

TEST_F(TrendRoad, SharedWindowLivesUntilItsLastUser)
{
    // In mode 1 both hosts get the same window, and each GetTrendForm counts one user. The first
    // FreeTrendForm only lowers the count; the second destroys the window.
    gHqMode = 1;
    QWidget other;
    TFrmTrendForm* a = GetTrendForm(host.get());
    TFrmTrendForm* b = GetTrendForm(&other);
    EXPECT_EQ(a, b);
    EXPECT_EQ(SharedTrendFormUsers(), 2);
    // A QPointer turns null when its object is destroyed, so it can be asked safely after the last
    // release, unlike a and b.
    QPointer<TFrmTrendForm> watch(a);
    a->FreeTrendForm();
    EXPECT_TRUE(watch);
    EXPECT_EQ(SharedTrendForm(), a);
    b->FreeTrendForm();
    EXPECT_FALSE(watch);
    EXPECT_EQ(SharedTrendForm(), nullptr);

    // In mode 0 a second call makes a second window even for the same host, so each has to be
    // freed on its own.
    gHqMode = 0;
    TFrmTrendForm* c = GetTrendForm(host.get());
    TFrmTrendForm* d = GetTrendForm(host.get());
    EXPECT_NE(c, d);
    c->FreeTrendForm();
    d->FreeTrendForm();
}

TEST_F(TrendRoad, KLineSurvivesASwitchAndZooms)
{
    TFrmTrendForm* f = Show();
    ASSERT_TRUE(Switch(f, "1", "600000", QStringLiteral("浦发银行"), "0.01"));
    // The click loads the bars before it returns, so the counts are read without waiting.
    f->TBtn_KXClick();
    EXPECT_EQ(f->ChartKind(), 2);
    EXPECT_EQ(f->LoadedBars(), 80);
    EXPECT_GT(f->BarsShown(), 0);
    EXPECT_EQ(static_cast<int>(f->KChart()->Series()[0].Points.size()), f->BarsShown());
    f->FormKeyDown(Qt::Key_Up);
    // One zoom step from 80 is 80 × 0.8 = 64, and that many bars are loaded anew.
    EXPECT_EQ(f->RequestedBars(), 64);
    EXPECT_EQ(f->LoadedBars(), 64);

    ASSERT_TRUE(Switch(f, "H", "00700", QStringLiteral("腾讯控股"), "0.2"));
    // The switch keeps the K-line on screen but not the zoom: the count goes from 64 back to 80.
    EXPECT_EQ(f->ChartKind(), 2);
    EXPECT_EQ(f->RequestedBars(), 80);  // the switch reloads the K-line of the new security
    EXPECT_GT(f->BarsShown(), 0);
    EXPECT_TRUE(f->KChart()->isVisible());
    f->FreeTrendForm();
}

TEST_F(TrendRoad, FailingMasterLookupRaisesTheUsersText)
{
    TFrmTrendForm* f = Show();
    masterFails = true;
    // The lookup throws a text of its own, about the local cache. The caller must get the window's
    // general message instead.
    EXPECT_EQ(testing_support::ErrorOf([&] { f->ResSetTrend("1", "600000", "x", QDateTime(), "0.01"); }),
              QStringLiteral("取行情数据失败，请检查行情服务器的配置及网络链接是否正常!"));
    f->FreeTrendForm();
}

TEST_F(TrendRoad, BooksRowsAndHostFields)
{
    TFrmTrendForm* f = Show();
    TBookLevel level{1.5, 7};
    // Levels run from 1 to 5, and negative numbers are accepted as well. A refused call returns -1
    // and leaves the caller's price and volume as they were, here 1.5.
    EXPECT_EQ(f->GetBookLevel(3, level), -1);  // "——" before anything is shown
    EXPECT_DOUBLE_EQ(level.Price, 1.5);
    EXPECT_EQ(f->GetBookLevel(6, level), -1);
    ASSERT_TRUE(Switch(f, "1", "600000", QStringLiteral("浦发银行"), "0.01"));
    // The book may be filled later than the minutes Switch waits for, so its first price is
    // awaited separately.
    ASSERT_TRUE(WaitUntil([&] { return Text(f, "Lab_BuyP1") != QStringLiteral("——"); }));
    ASSERT_EQ(f->GetBookLevel(1, level), 0);
    EXPECT_DOUBLE_EQ(level.Price, Text(f, "Lab_BuyP1").toDouble());
    EXPECT_EQ(f->GetBookLevel(-5, level), 0);
    EXPECT_EQ(Text(f, "Lbl_Value1"), QStringLiteral("8.64"));  // by the security's decimals
    EXPECT_EQ(Text(f, "Lbl_Cap1"), QStringLiteral("涨停"));

    f->SetQuoteField(5, QStringLiteral("可用资金"), QString(), 1, Qt::yellow, 0);
    EXPECT_EQ(Text(f, "Lbl_Value5"), QString());  // an empty value is not formatted
    f->SetQuoteField(6, QString(), "123456789", 1, Qt::yellow, 0);
    // The 1 is the number kind of FormatQuoteNumber: 123456789 / 100000000 is shown as 1.23 with
    // its unit. The same value also goes to the label of the level-2 panel.
    EXPECT_EQ(Text(f, "Lbl_Value6"), QStringLiteral("1.23亿"));
    EXPECT_EQ(Text(f, "Lbl_Level_Value6"), QStringLiteral("1.23亿"));

    // Hong Kong book: levels by the tick lookup, "K" volumes
    feed->setQuote("H", "00700", QJsonObject{{"bid1", 368200}, {"ask1", 368400}, {"bidvol1", 2000}, {"askvol1", 2500}});
    ASSERT_TRUE(Switch(f, "H", "00700", QStringLiteral("腾讯控股"), "0.2"));
    ASSERT_TRUE(WaitUntil([&] { return Text(f, "Lab_BuyP1") == QStringLiteral("368.200"); }));
    // Only the first bid and ask were set in the feed. The second levels come from the tick
    // lookup: 368.2 - 0.2 = 368.0 and 368.4 + 0.2 = 368.6.
    EXPECT_EQ(Text(f, "Lab_BuyP2"), QStringLiteral("368.000"));
    EXPECT_EQ(Text(f, "Lab_SellP2"), QStringLiteral("368.600"));
    EXPECT_EQ(Text(f, "Lab_BuyC1"), QStringLiteral("2K"));
    EXPECT_EQ(Text(f, "Lab_SellC1"), QStringLiteral("2500"));
    EXPECT_EQ(Text(f, "Lbl_Name_TotalAmount"), QStringLiteral("总量"));
    EXPECT_EQ(Text(f, "Lbl_Value1"), QStringLiteral("——"));  // no limit check: "——"

    // history: back reopens the previous security without adding it again
    const int entries = static_cast<int>(f->History().Entries().size());
    f->HistoryBack();
    EXPECT_EQ(f->Code(), QStringLiteral("600000"));
    // Stepping back opens the security by the same road as a switch, which would add it to the
    // history, so the number of entries must not change.
    EXPECT_EQ(static_cast<int>(f->History().Entries().size()), entries);
    f->FreeTrendForm();
}

// A cleared quote (the ticket after a send) shows no level of the security it showed: a click on a
// stale level would price the next entrust from it.
TEST_F(TrendRoad, AClearedQuoteLeavesNoLevelOfTheLastSecurity)
{
    TFrmTrendForm* f = Show();
    ASSERT_TRUE(Switch(f, "1", "600000", QStringLiteral("浦发银行"), "0.01"));
    ASSERT_TRUE(WaitUntil([&] { return Text(f, "Lab_BuyP1") != QStringLiteral("——"); }));
    f->ClearQuote();
    // A push for the security just cleared must not fill the book again.
    feed->pushNow("1", "600000");
    QApplication::processEvents();
    for (int k = 1; k <= 5; ++k)
        for (const char* side : {"Buy", "Sell"})
            for (const char* kind : {"P", "C"}) {
                // Kept in a named variable because Text takes a bare pointer, which must stay
                // valid through the check and its message.
                const QByteArray name =
                    QStringLiteral("Lab_%1%2%3").arg(QLatin1String(side), QLatin1String(kind)).arg(k).toLatin1();
                EXPECT_EQ(Text(f, name.constData()), QStringLiteral("——")) << name.constData();
            }
    TBookLevel level{1.5, 7};
    // The click path must agree with the labels: while they show dashes, no level is handed out.
    EXPECT_EQ(f->GetBookLevel(1, level), -1);
    f->FreeTrendForm();
}

// Before a security is shown the chart's scales are blank, no placeholder text anywhere; a shown
// security gives them its prices around the previous close.
TEST_F(TrendRoad, TheScalesStayBlankUntilASecurityGivesThemItsPrices)
{
    TFrmTrendForm* f = Show();
    for (const QLabel* l : f->findChildren<QLabel*>())
        EXPECT_FALSE(l->text().contains(QLatin1String("N/A"))) << l->objectName().toStdString();
    for (const char* scale : {"Lab_1", "Lab_5", "Lab_9", "Lab_11", "Lab_15", "Lab_21", "Lbl_1", "Lbl_6"})
        EXPECT_EQ(Text(f, scale), QString()) << scale;
    ASSERT_TRUE(Switch(f, "1", "600000", QStringLiteral("浦发银行"), "0.01"));
    // The scale is laid symmetrically around the previous close, so its middle percentage reads
    // 0.00% and its middle price is close to 7.85.
    EXPECT_TRUE(WaitUntil([&] { return Text(f, "Lab_15") == QStringLiteral("0.00%"); })) << Text(f, "Lab_15").toStdString();
    bool number = false;
    const double middle = Text(f, "Lab_5").toDouble(&number);
    EXPECT_TRUE(number && std::abs(middle - 7.85) < 1) << Text(f, "Lab_5").toStdString();
    f->FreeTrendForm();
}

// A chart too narrow for its price axis at 8 % of its width: the axes take the room their texts
// need, every price whole, and the plot starts right of them.
TEST_F(TrendRoad, ANarrowChartsAxesShowTheirTextsWhole)
{
    TFrmTrendForm* f = Show();
    f->setGeometry(0, 0, 440, 400);  // the chart 220 px beside the 220 px figures
    ASSERT_TRUE(Switch(f, "1", "600000", QStringLiteral("浦发银行"), "0.01"));
    ASSERT_TRUE(WaitUntil([&] { return !Text(f, "Lab_1").isEmpty() && !Text(f, "Lab_11").isEmpty(); }));
    // Lets the layout that follows the new texts take place before the widths are measured.
    QApplication::processEvents();
    for (const char* name : {"Lab_1", "Lab_5", "Lab_9", "Lab_11", "Lab_19"}) {
        const auto* l = f->findChild<QLabel*>(QLatin1String(name));
        ASSERT_TRUE(l) << name;
        // Eight percent of 220 px is 17.6 px, too little for a price such as 7.85 with its
        // neighbours, so the label must have grown to the width of its text.
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << name << " " << l->text().toStdString();
        const auto* chart = qobject_cast<const TTrendChart*>(l->parentWidget());
        ASSERT_TRUE(chart) << name;
        const QRect plot = chart->PlotRect();
        // QRect::right() is the last column inside the rectangle, so strict comparison means that
        // label and plot do not share a single column.
        EXPECT_TRUE(l->geometry().right() < plot.left() || l->geometry().left() > plot.right())
            << name << ": the label over the plot";
    }
    f->FreeTrendForm();
}

// Hong Kong levels step from the first bid down and the first ask up through the cache's
// price bands: a level on a band's lower edge steps down in the band below.
TEST_F(TrendRoad, HongKongLevelsStepAcrossBandEdges)
{
    // Puts four bands into the table, refreshes the cache from it and withdraws the fixture's
    // lookup, so the window finds its steps in the cached bands.
    bo_.exec(
        QStringLiteral("insert into tpriceinterval (c_market_no, c_stock_type, en_begin_price, en_end_price, en_price_step) "
                       "values ('H', '0', 0.25, 0.5, 0.005), ('H', '0', 0.5, 10, 0.01), ('H', '0', 10, 20, 0.02), "
                       "('H', '0', 20, 100, 0.05)"));
    RefreshMemStore(QStringLiteral("tpriceinterval"));
    SetTrendTickSource({});
    TFrmTrendForm* f = Show();
    ASSERT_TRUE(Switch(f, "H", "00700", QStringLiteral("腾讯控股"), "0.2"));
    const struct {
        int bid1, ask1;  // thousandths, as the feed sends them
        QStringList bids, asks;
    } cases[] = {
        {10000, 10020, {"10.000", "9.990", "9.980", "9.970", "9.960"}, {"10.020", "10.040", "10.060", "10.080", "10.100"}},
        {510, 9970, {"0.510", "0.500", "0.495", "0.490", "0.485"}, {"9.970", "9.980", "9.990", "10.000", "10.020"}},
        {20100,
         19960,
         {"20.100", "20.050", "20.000", "19.980", "19.960"},
         {"19.960", "19.980", "20.000", "20.050", "20.100"}},
    };
    // From a bid of 10.000 the next level is 9.990, because at the lower edge of the 0.02 band the
    // way down uses the 0.01 band beneath. Upwards the edge belongs to the higher band: after
    // 10.000 comes 10.020. In the second case the bid passes 0.500 and goes on by 0.005.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bids.first().toStdString());
        feed->setQuote("H", "00700", QJsonObject{{"bid1", c.bid1}, {"ask1", c.ask1}});
        feed->pushNow("H", "00700");
        // Waits for both first levels, so the other four on each side are read from the book of
        // this case and not of the one before.
        ASSERT_TRUE(WaitUntil([&] { return Text(f, "Lab_BuyP1") == c.bids[0] && Text(f, "Lab_SellP1") == c.asks[0]; }))
            << Text(f, "Lab_BuyP1").toStdString();
        QStringList bids, asks;
        for (int k = 1; k <= 5; ++k) {
            bids << Text(f, QStringLiteral("Lab_BuyP%1").arg(k).toLatin1().constData());
            asks << Text(f, QStringLiteral("Lab_SellP%1").arg(k).toLatin1().constData());
        }
        EXPECT_EQ(bids, c.bids);
        EXPECT_EQ(asks, c.asks);
    }
    f->FreeTrendForm();
}

TEST_F(TrendRoad, GridRowsAndTheLunchBreakColumn)
{
    TFrmTrendForm* f = Show();
    ASSERT_TRUE(Switch(f, "1", "600000", QStringLiteral("浦发银行"), "0.01"));
    TTrendChart* c = f->PriceChart(false);
    c->resize(500, 300);
    // A price line could cross the sampled pixels and hide the grid's colours.
    for (TChartSeries& series : c->Series())
        series.Clear();  // the grid alone
    QImage img(c->size(), QImage::Format_RGB32);
    QPainter p(&img);
    c->Render(p);
    p.end();
    const int left = static_cast<int>(std::lround(500 * 0.08));
    // The plot starts at 500 × 0.08 = 40 and is 420 px wide, so the fourth of eight columns stands
    // at 40 + 210 = 250. The sample at y = 40 lies between the top at 7 and the first row at 44
    // and can only meet the column.
    const int lunch = left + static_cast<int>(std::lround(4 * 500 * 0.84 / 8));
    EXPECT_EQ(img.pixelColor(lunch, 40), QColor(204, 0, 0));
    const int y0 = static_cast<int>(std::lround(300 * 0.02)) + 1;
    // The middle row is the fourth of eight: 7 + 147 - 2 = 152, sampled 3 px right of the left
    // edge to stay clear of the border.
    const int middle = y0 + static_cast<int>(std::lround(4 * 300 * 0.98 / 8)) - 2;
    EXPECT_EQ(img.pixelColor(left + 3, middle), QColor(204, 0, 0));
    // a dotted row in RGB(102,0,0) somewhere along row 1
    const int row1 = y0 + static_cast<int>(std::lround(300 * 0.98 / 8));
    bool dotted = false;
    // Where the dots fall is left open, so one matching pixel among twenty is enough.
    for (int x = left; x < left + 20; ++x)
        dotted |= img.pixelColor(x, row1) == QColor(102, 0, 0);
    EXPECT_TRUE(dotted);
    f->FreeTrendForm();
}

// The intraday time captions: the half-hours show only on a chart 300 px wide or more, and never
// over one another.
TEST_F(TrendRoad, TimeCaptionsShowOnlyWhereTheyFit)
{
    TFrmTrendForm* f = Show();
    for (const int width : {520, 640, 760, 1000}) {
        SCOPED_TRACE(width);
        f->setGeometry(0, 0, width, 560);
        QApplication::processEvents();
        QList<QLabel*> shown;
        // The captions all bear the same object name, so the search returns the whole set and
        // visibility decides which of them count.
        for (QLabel* l : f->findChildren<QLabel*>(QStringLiteral("lblTimeSZ")))
            if (l->isVisibleTo(f))
                shown << l;
        // findChildren follows the order of the object tree, so the labels are sorted from left to
        // right before neighbours are compared.
        std::sort(shown.begin(), shown.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
        ASSERT_GE(shown.size(), 3) << "09:30, 13:00 and 15:00 always";
        for (int i = 1; i < shown.size(); ++i)
            EXPECT_LE(shown[i - 1]->geometry().right(), shown[i]->x()) << shown[i]->text().toStdString();
        if (f->VolumeChart(false)->width() < 300) {
            EXPECT_EQ(shown.size(), 3);
        }
    }
    f->setGeometry(0, 0, 1000, 560);
    QApplication::processEvents();
    int all = 0;
    for (QLabel* l : f->findChildren<QLabel*>(QStringLiteral("lblTimeSZ")))
        all += l->isVisibleTo(f) ? 1 : 0;
    // Four trading hours are eight half-hours, which gives nine marks with both ends counted; the
    // end of the morning and 13:00 share one.
    EXPECT_EQ(all, 9) << "a wide chart shows every half-hour";
    f->FreeTrendForm();
}

// A chart too narrow for the three session captions keeps the first and drops what would run
// into it; widened again, the three come back.
TEST_F(TrendRoad, TimeCaptionsOfANarrowChartNeverRunIntoEachOther)
{
    TFrmTrendForm* f = Show();
    const auto shown = [f] {
        QList<QLabel*> labels;
        for (QLabel* l : f->findChildren<QLabel*>(QStringLiteral("lblTimeSZ")))
            if (l->isVisibleTo(f))
                labels << l;
        std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
        return labels;
    };
    // The window is narrower than the 220 px its figures take, so how many captions remain is left
    // open; only the first one is required.
    f->setGeometry(0, 0, 120, 560);
    QApplication::processEvents();
    const QList<QLabel*> narrow = shown();
    ASSERT_FALSE(narrow.isEmpty());
    EXPECT_EQ(narrow.first()->text(), QStringLiteral("09:30"));
    for (int i = 1; i < narrow.size(); ++i)
        EXPECT_FALSE(narrow[i - 1]->geometry().intersects(narrow[i]->geometry())) << narrow[i]->text().toStdString();
    f->setGeometry(0, 0, 640, 560);
    QApplication::processEvents();
    EXPECT_GE(shown().size(), 3);
    f->FreeTrendForm();
}

// The three index labels under the chart, their quotes shown, at any window width and after any
// change of it: side by side between the bevels, or scrolling as a marquee on a narrow window
// (spaced for the width it has now, not the one it had), none runs into the next.
TEST_F(TrendRoad, IndexLabelsNeverRunIntoEachOtherAtAnyWidth)
{
    TFrmTrendForm* f = Show();
    QList<QLabel*> labels;
    for (const char* name : {"Lbl_SZZS", "Lbl_SZCZ", "Lbl_HSI"})
        labels << f->findChild<QLabel*>(QLatin1String(name));
    // Checked before the wait below, which calls into each label.
    ASSERT_EQ(labels.count(nullptr), 0);
    // A percent sign shows that a label has its quote. The strip is filled by a background task,
    // so the wait is longer than the usual 4 s.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return std::all_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text().contains(QLatin1Char('%')); });
        },
        20000))
        << "the strip's quotes come";
    // The widths jump to and fro across the 625 px border, so the strip has to enter and leave the
    // marquee several times and cannot pass with positions kept from the width before.
    for (int width : {640, 280, 600, 900, 626, 400, 1366, 250}) {
        f->setGeometry(0, 0, width, 560);
        QApplication::processEvents();
        for (int i = 0; i < labels.size(); ++i) {
            EXPECT_GT(labels[i]->width(), 0) << width;
            // Each pair is looked at once; in the marquee the first label can also run into the
            // third.
            for (int j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i]->geometry().intersects(labels[j]->geometry()))
                    << width << ": " << labels[i]->objectName().toStdString() << " over "
                    << labels[j]->objectName().toStdString();
        }
    }
    f->FreeTrendForm();
}

// The host's rows under "可用" as a ticket fills them, a caption row then its value row (a
// caption row's value "——" as the ticket passes it): each line reads caption then value, no
// other text, nothing over anything else, with or without the extra line.
TEST_F(TrendRoad, HostRowsReadAsCaptionThenValue)
{
    TFrmTrendForm* f = Show();
    auto* block = f->findChild<QWidget*>(QStringLiteral("pnlCanUse"));
    ASSERT_TRUE(block);
    // Caption rows are odd and value rows even. The dashes sent with a caption must not appear as
    // a text of their own: rows 7 and 8 read as the caption followed by 0, while the dashes of row
    // 6 are a real value and stay.
    const struct {
        int Row;
        const char* Caption;
        const char* Value;
    } rows[] = {
        {3, "可用金额", ""}, {4, "", "50,000,000.00"}, {5, "可买数量", "——"}, {6, "", "——"},        {7, "可卖数量", "——"},
        {8, "", "0"},        {9, "币种", "——"},        {10, "", "人民币"},    {11, "保证金", "——"}, {12, "", "1,000.00"}};
    for (const auto& r : rows)
        f->SetQuoteField(r.Row, QString::fromUtf8(r.Caption), QString::fromUtf8(r.Value), 0, Qt::white, 1);
    const QStringList expected{QStringLiteral("可用"),        QStringLiteral("可用金额 50,000,000.00"),
                               QStringLiteral("可买数量 ——"), QStringLiteral("可卖数量 0"),
                               QStringLiteral("币种 人民币"), QStringLiteral("保证金 1,000.00")};
    for (bool extra : {false, true}) {
        extra ? f->ShowExtraQuoteRows() : f->HideExtraQuoteRows();
        QApplication::processEvents();
        QList<QLabel*> shown;
        for (QLabel* l : block->findChildren<QLabel*>())
            if (l->isVisibleTo(block) && !l->text().isEmpty())
                shown << l;
        // Sorted by height and then from left to right, so labels at the same height come together
        // and are joined into one line.
        std::sort(shown.begin(), shown.end(),
                  [](QLabel* a, QLabel* b) { return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x(); });
        QStringList lines;
        for (int i = 0; i < shown.size(); ++i) {
            if (i > 0 && shown[i]->y() == shown[i - 1]->y())
                lines.back() += QLatin1Char(' ') + shown[i]->text();
            else
                lines << shown[i]->text();
            for (int j = i + 1; j < shown.size(); ++j) {
                // Where two labels share a line, the drawn texts must not meet.
                const auto drawn = [](QLabel* l) {
                    // A label may be wider than its text, so touching frames prove nothing. The
                    // rectangle is rebuilt from the text's width, measured from the right edge for
                    // right-aligned labels.
                    const int w = l->fontMetrics().horizontalAdvance(l->text());
                    const QRect g = l->geometry();
                    return l->alignment() & Qt::AlignRight ? QRect(g.right() - w, g.y(), w, g.height())
                                                           : QRect(g.x(), g.y(), w, g.height());
                };
                EXPECT_FALSE(drawn(shown[i]).intersects(drawn(shown[j])))
                    << shown[i]->text().toStdString() << " over " << shown[j]->text().toStdString();
            }
        }
        // The last line belongs to the extra rows: with them hidden, the first five lines remain.
        EXPECT_EQ(lines, extra ? expected : expected.mid(0, 5)) << lines.join(QLatin1Char('|')).toStdString();
    }
    f->FreeTrendForm();
}

TEST_F(TrendRoad, DisplayModesSizeTheHostAndCustomTabsOpenTheirSecurity)
{
    TFrmTrendForm* f = Show();
    // The figures on the right take 220 px. The left part then has 640 - 220 = 420, which is above
    // its least width of 396, and both together give 640 again.
    f->SetShowMode(3);  // hide the left part
    EXPECT_EQ(host->width(), 220);
    EXPECT_FALSE(f->PriceChart(false)->isVisible());
    f->SetShowMode(2);  // hide the right part: the left part's remembered width, at least 396
    EXPECT_EQ(host->width(), 420);
    f->SetShowMode(1);
    EXPECT_EQ(host->width(), 640);

    // The stored list joins its entries by commas. The first name has a blank in it, which must
    // come back unchanged as the text of the tab.
    ASSERT_TRUE(WriteHqBoxValue(QStringLiteral("现货"), QStringLiteral("LOL"),
                                THqBoxList::EncodeEntry(QStringLiteral("招商 银行"), "600036", "1", "600036SS") + "," +
                                    THqBoxList::EncodeEntry(QStringLiteral("腾讯控股"), "00700", "H", "HK00700")));
    f->LoadCustomList();
    auto* tabs = f->findChild<QTabBar*>("ts");
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("招商 银行"));
    f->OpenCustomEntry(1);
    EXPECT_EQ(f->Code(), QStringLiteral("00700"));
    EXPECT_EQ(f->Market(), QStringLiteral("H"));
    EXPECT_EQ(f->PriceMask(), QStringLiteral("0.000"));
    // The list is kept outside the window, so it is emptied for the tests that follow.
    WriteHqBoxValue(QStringLiteral("现货"), QStringLiteral("LOL"), QString());
    f->FreeTrendForm();
}

// The quote box from "自选行情" with the business security picker over the demo seed's cache;
// the tab it leaves opens its security through the stored master-row key.
TEST_F(TrendRoad, CustomListIsEditedInTheQuoteBoxAndOpensByItsKey)
{
    // Withdraws the fixture's lookup so that the master rows come from the cache, which is
    // refreshed here with the tables the picker and the lookup read.
    SetTrendMasterSource({});
    RefreshMemStore(QStringLiteral("tmarketinfo,tstocktype,tstockinfo,tcompanyinfo,tpriceinterval,toperator,"
                                   "topfundright,tfundinfo,tasset,tcombi"));
    ASSERT_TRUE(WriteHqBoxValue(QStringLiteral("现货"), QStringLiteral("LOL"), QString()));
    TFrmTrendForm* f = Show();
    auto* tabs = f->findChild<QTabBar*>("ts");
    ASSERT_TRUE(tabs);

    struct Run {
        const char* typed;
        const char* button;  // what closes the box
        int tabs;
    };
    // cancelled: nothing kept; confirmed: the chosen security is a tab
    for (const Run& r : {Run{"600036", "btnCancel", 0}, Run{"600036", "btnOk", 1}}) {
        SCOPED_TRACE(r.button);
        bool seen = false;
        // Arranged before the click, because the click does not return until the modal box is
        // closed, and it is this handler that closes it.
        testing_support::WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<TfrmHqBox*>(w);
            ASSERT_TRUE(box);
            // Shows that the box really opened. Without it a button that does nothing would pass
            // the cancelled run, where no tab is expected anyway.
            seen = true;
            auto* code = testing_support::Child<TBcStockCode>(box, "bcStockCode");
            ASSERT_TRUE(code);
            QTest::keyClicks(code->CodeEdit(), QString::fromLatin1(r.typed));
            // Return makes the picker resolve the typed code to its key, which the entry needs
            // when it is added.
            QTest::keyClick(code->CodeEdit(), Qt::Key_Return);
            EXPECT_EQ(code->GetInterCode(), QStringLiteral("600036SS"));
            testing_support::Child<QPushButton>(box, "btnAdd")->click();
            // One row in both runs: in the second it also proves that the cancelled row was not
            // kept.
            EXPECT_EQ(box->Grid()->rowCount(), 1);
            testing_support::Child<QPushButton>(box, r.button)->click();
        });
        f->findChild<QPushButton*>("btnSet")->click();
        EXPECT_TRUE(seen);
        ASSERT_EQ(tabs->count(), r.tabs);
    }
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("招商银行"));
    QString stored;
    ReadHqBoxValue(QStringLiteral("现货"), QStringLiteral("LOL"), QString(), stored);
    // The stored entry holds the key as well as the code and market, and a tab finds its master
    // row through that key.
    EXPECT_EQ(stored, THqBoxList::EncodeEntry(QStringLiteral("招商银行"), "600036", "1", "600036SS"));

    // a key the cache has not: the security is still shown, at the market's default step
    ASSERT_TRUE(WriteHqBoxValue(QStringLiteral("现货"), QStringLiteral("LOL"),
                                stored + "," + THqBoxList::EncodeEntry(QStringLiteral("浦发银行"), "600000", "1", "NOKEY")));
    f->LoadCustomList();
    f->OpenCustomEntry(0);
    EXPECT_EQ(f->Code(), QStringLiteral("600036"));
    EXPECT_EQ(f->Market(), QStringLiteral("1"));
    // The key of this entry finds no master row, so code and market have to come from the entry
    // itself.
    f->OpenCustomEntry(1);
    EXPECT_EQ(f->Code(), QStringLiteral("600000"));
    WriteHqBoxValue(QStringLiteral("现货"), QStringLiteral("LOL"), QString());
    f->FreeTrendForm();
}

class ScreensTrend : public TrendRoad { };

TEST_F(ScreensTrend, TrendWindow)
{
    TARN_SCREENS_ONLY();
    struct Shot {
        const char* file;
        const char* market;
        const char* code;
        const char* name;
        const char* step;
        int level;
        bool kline;
    } shots[] = {{"trend_shanghai.png", "1", "600000", "浦发银行", "0.01", 1, false},
                 {"trend_level2.png", "1", "600000", "浦发银行", "0.01", 2, false},
                 {"trend_kline.png", "1", "600000", "浦发银行", "0.01", 1, true},
                 {"trend_index.png", "1", "000001", "上证指数", "0.01", 1, false},
                 {"trend_hongkong.png", "H", "00700", "腾讯控股", "0.2", 1, false}};
    for (const Shot& s : shots) {
        gHqLevel = s.level;
        testing_support::host::State().operatorNo = s.level == 2 ? "3" : "2";
        // Each picture reconnects at its own level and opens a fresh window, so nothing from the
        // one before can show in it.
        ConnectLinks(s.level);
        TFrmTrendForm* f = Show();
        f->resize(640, 600);
        ASSERT_TRUE(Switch(f, s.market, s.code, QString::fromUtf8(s.name), s.step));
        if (s.kline)
            f->TBtn_KXClick();
        if (s.level == 2)
            feed->pushNow(s.market, s.code);  // the books come with the first level-2 push
        // The condition is never true, so this pumps events for a full 700 ms and lets late quotes
        // and repaints arrive before the picture is taken.
        WaitUntil([&] { return false; }, 700);
        testing_support::SaveScreen(f, QString::fromLatin1(s.file));
        f->FreeTrendForm();
    }
    testing_support::host::ResetHost();
}

}  // namespace
