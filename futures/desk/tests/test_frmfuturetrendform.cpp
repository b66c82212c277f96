// The futures quote panel against the back office's quote feed through the quote library:
// the snapshot fetched on the program's background execution, pushes queued from the
// library's thread and drawn by the 100 ms step, the look-up after a push, the units.

#include "futures/services/frmfuturetrendform.h"

#include "futures/desk/tests/futurepaneldesk.h"
#include "futures/services/markettime.h"

#include "backoffice/feed/quotefeed.h"
#include "client/executemanager.h"
#include "orders/services/views/tests/viewdesk.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using futures::TfrmFutureTrendForm;
using futures::TFutureQuote;

const bool kEnvironment = [] {
    setenv("TARN_QUOTE_TIMEOUT_MS", "1500", 1);
    setenv("TARN_QUOTE_RETRY_MS", "100", 1);
    setenv("TARN_QUOTE_CONNECT_MS", "1500", 1);
    return true;
}();

TEST(FutureUnits, Table)
{
    struct Case {
        int kind;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1, 123456, "12.35万"}, {1, 1234, "1234"},  {1, 123456789, "1.23亿"},
        {1, -1234, "-0.12万"},  {2, 5, "0,005.00"}, {2, 1234567.5, "1,234,567.50"},
        {3, 5, "keep"},         {0, 5, "keep"},
    };
    for (const Case& c : cases) {
        QString text = QStringLiteral("keep");
        futures::SetUnits(c.kind, text, c.value);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.kind << " " << c.value;
    }
}

class FuturePanel : public FuturePanelDesk {
protected:
    void Quote(double last, double prevSettle, double volume)
    {
        feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"),
                       QJsonObject{{"last", last * 1000},
                                   {"replace", prevSettle * 1000},
                                   {"volume", volume},
                                   {"open", 3470000},
                                   {"high", 3510000},
                                   {"low", 3460000},
                                   {"bid1", last * 1000 - 200},
                                   {"ask1", last * 1000 + 200},
                                   {"bidvol1", 7},
                                   {"askvol1", 9},
                                   {"openInterest", 5000},
                                   {"prevOpenInterest", 4990}});
    }
    QString Value(const char* caption) { return panel->ValueLabel(QString::fromUtf8(caption))->text(); }
    QColor Colour(const char* caption)
    {
        return panel->ValueLabel(QString::fromUtf8(caption))->palette().color(QPalette::WindowText);
    }
    bool Shown()
    {
        return QTest::qWaitFor([&] { return Value("最新") != QStringLiteral("——"); }, 10000);
    }
    // The quote stations' futures source, as the desk's config/hqserver.ini names it.
    void QuoteSource(const char* Source)
    {
        QDir().mkpath(skin_->dir().file(QStringLiteral("config")));
        QFile ini(skin_->dir().file(QStringLiteral("config/hqserver.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[servertype]\nfuture=期货行情\n\n[本机期货行情]\nsort=future\nip=127.0.0.1\nstQH=") + Source +
                  "\n");
    }
    QString Trade(int Row, int Column) { return panel->TradeLabel(Row, Column)->text(); }
};

TEST_F(FuturePanel, TheSnapshotDrawsAgainstThePreviousSettlement)
{
    Quote(3500, 3480, 1200);
    panel->ResSetTrend(QStringLiteral("7"), QStringLiteral("IF2701"), QStringLiteral("沪深300指数期货2701"));
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(Value("涨跌").startsWith(QStringLiteral("20"))) << Value("涨跌").toStdString();
    EXPECT_EQ(Value("涨幅"), QStringLiteral("0.57%"));
    EXPECT_EQ(Colour("涨跌"), QColor(Qt::red));
    EXPECT_EQ(Colour("涨幅"), QColor(Qt::red));
    EXPECT_EQ(Value("持仓"), QStringLiteral("5000"));
    EXPECT_EQ(Value("仓差"), QStringLiteral("10"));
    EXPECT_EQ(Value("结算"), QString()) << "no settlement before the close: nothing, not 0.0";
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("Lbl_ReportCode"))->text(), QStringLiteral("IF2701"));
    TFutureQuote q{};
    ASSERT_TRUE(panel->GetContractQuote(QStringLiteral("7"), QStringLiteral("IF2701"), q)) << "from the fetched cache";
    EXPECT_DOUBLE_EQ(q[3], 3500);
    EXPECT_DOUBLE_EQ(q[10], 3480);
    EXPECT_FALSE(panel->GetContractQuote(QStringLiteral("7"), QStringLiteral("IF2703"), q));
}

// A quote without a previous settlement is read against the contract's own previous settlement,
// which differs from the security's previous close.
TEST_F(FuturePanel, WithoutItInTheQuoteTheContractsPreviousSettlementStands)
{
    Exec(QStringLiteral("UPDATE tfuturesinfo SET en_pre_settlement_price = 3900 WHERE vc_inter_code = 'IF2701ZJ'"),
         QStringLiteral("tfuturesinfo"));
    Quote(3910, 0, 1200);
    panel->ResSetTrend(QStringLiteral("7"), QStringLiteral("IF2701"), QStringLiteral("沪深300指数期货2701"));
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(Value("涨跌").startsWith(QStringLiteral("10"))) << Value("涨跌").toStdString();
    EXPECT_TRUE(Value("昨结").startsWith(QStringLiteral("3900"))) << Value("昨结").toStdString();
    EXPECT_EQ(Colour("涨跌"), QColor(Qt::red));
}

// The tickets ask right after choosing the contract, before the background fetch is back: the
// look-up asks the library itself and answers the whole record, limits and lot included.
TEST_F(FuturePanel, TheLookUpBeforeTheFetchLandsAsksTheLibrary)
{
    Quote(3500, 3480, 1200);
    feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"), QJsonObject{{"upLimit", 3828000}, {"downLimit", 3132000}});
    panel->ResSetTrend(QStringLiteral("7"), QStringLiteral("IF2701"), QStringLiteral("沪深300指数期货2701"));
    // No event is processed in between: the fetch's result cannot have been taken.
    ASSERT_EQ(Value("最新"), QStringLiteral("——"));
    TFutureQuote q{};
    ASSERT_TRUE(panel->GetContractQuote(QStringLiteral("7"), QStringLiteral("IF2701"), q));
    EXPECT_DOUBLE_EQ(q[3], 3500);
    EXPECT_DOUBLE_EQ(q[8], 3500.2) << "ask 1";
    EXPECT_DOUBLE_EQ(q[10], 3480);
    EXPECT_DOUBLE_EQ(q[15], 3828);
    EXPECT_DOUBLE_EQ(q[16], 3132);
    EXPECT_FALSE(panel->GetContractQuote(QStringLiteral("7"), QStringLiteral("IF2703"), q)) << "not the shown contract";
    EXPECT_DOUBLE_EQ(q[3], 0);
    ASSERT_TRUE(Shown());
}

TEST_F(FuturePanel, OfTwoQueuedPushesTheNewerIsDrawnAndTheLookUpTakesTwelveValues)
{
    Quote(3500, 3480, 1200);
    panel->ResSetTrend(QStringLiteral("7"), QStringLiteral("IF2701"), QStringLiteral("沪深300指数期货2701"));
    ASSERT_TRUE(Shown());
    ASSERT_EQ(feed->subscriptionCount(), 1) << "answered before the snapshot is drawn";
    Quote(3450, 3480, 1300);
    feed->pushNow(QStringLiteral("7"), QStringLiteral("IF2701"));
    Quote(3520, 3480, 1400);
    feed->pushNow(QStringLiteral("7"), QStringLiteral("IF2701"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->QueuedCount() == 2; }, 10000));
    panel->ApplyQueued();
    EXPECT_EQ(panel->QueuedCount(), 0) << "the older entry is freed with the queue";
    EXPECT_TRUE(Value("最新").startsWith(QStringLiteral("3520"))) << Value("最新").toStdString();
    EXPECT_EQ(Value("总量"), QStringLiteral("1400"));
    EXPECT_EQ(panel->Trades().Count(), 0) << "the first trade of the window only primes it";
    TFutureQuote q{};
    ASSERT_TRUE(panel->GetContractQuote(QStringLiteral("7"), QStringLiteral("IF2701"), q));
    EXPECT_DOUBLE_EQ(q[3], 3520);
    EXPECT_DOUBLE_EQ(q[15], 0) << "limits and lot are not pushed figures";
    EXPECT_DOUBLE_EQ(q[17], 0);
}

// "H5" sends the last trades with the snapshot: the panel's rows are the feed's trades, newest
// first, each the rise of the cumulative volume and open interest since the one before; a push
// goes on from the newest of them.
TEST_F(FuturePanel, OnH5TheSnapshotBringsTheLastTradesAndAPushGoesOnFromThem)
{
    QuoteSource("H5");
    Quote(3500, 3480, 1200);
    panel->ResSetTrend(QStringLiteral("7"), QStringLiteral("IF2701"), QStringLiteral("沪深300指数期货2701"));
    ASSERT_TRUE(Shown());
    // The same trades as the feed answers them.
    TTickHQ fed;
    ASSERT_TRUE(fed.AssignReply(HqQueryLimitTick(QStringLiteral("7"), QStringLiteral("IF2701"), 5, 5000)));
    ASSERT_EQ(fed.GetCount(), 5);
    const auto item = [&](int k) { return ReadTickItem(fed.GetTickItem(k)); };
    ASSERT_EQ(panel->Trades().Count(), 4) << "the oldest of the five only primes the window";
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const TTickItem t = item(4 - r), before = item(3 - r);
        EXPECT_TRUE(panel->TradeLabel(r, 0)->isVisible());
        EXPECT_EQ(Trade(r, 0), futures::IndexToTimeText(QStringLiteral("7"), int(t.Minute)));
        EXPECT_EQ(Trade(r, 1), QString::number(t.Price / 1000.0, 'f', 1));
        EXPECT_EQ(Trade(r, 2), QString::number(t.Volume - before.Volume));
        EXPECT_EQ(Trade(r, 3), QString::number(qint64(t.Interest) - qint64(before.Interest)));
    }
    EXPECT_EQ(Trade(0, 0), QStringLiteral("11:10")) << "the feed's clock stands at 11:10";
    EXPECT_EQ(Trade(0, 1), QStringLiteral("3500.0"));
    EXPECT_EQ(item(4).Volume, 1200u);
    EXPECT_EQ(item(4).Interest, 5000u);

    ASSERT_EQ(feed->subscriptionCount(), 1) << "answered before the snapshot is drawn";
    feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"),
                   QJsonObject{{"last", 3510000}, {"volume", 1210}, {"openInterest", 5003}});
    feed->pushNow(QStringLiteral("7"), QStringLiteral("IF2701"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->QueuedCount() == 1; }, 10000));
    panel->ApplyQueued();
    EXPECT_EQ(Trade(0, 1), QStringLiteral("3510.0"));
    EXPECT_EQ(Trade(0, 2), QStringLiteral("10"));
    EXPECT_EQ(Trade(0, 3), QStringLiteral("3"));
    EXPECT_EQ(Trade(1, 1), QStringLiteral("3500.0")) << "the snapshot's newest moves down";
}

// "K52" sends no trades: the trade table stays hidden, also when pushes fill the window.
TEST_F(FuturePanel, OnK52TheTradeTableStaysHidden)
{
    QuoteSource("K52");
    panel->hide();
    panel->show();  // the layout by the quote source is made at each show
    Quote(3500, 3480, 1200);
    panel->ResSetTrend(QStringLiteral("7"), QStringLiteral("IF2701"), QStringLiteral("沪深300指数期货2701"));
    ASSERT_TRUE(Shown());
    EXPECT_EQ(panel->Trades().Count(), 0) << "no trades are asked for";
    ASSERT_EQ(feed->subscriptionCount(), 1) << "answered before the snapshot is drawn";
    for (double volume : {1300.0, 1310.0}) {
        Quote(3500, 3480, volume);
        feed->pushNow(QStringLiteral("7"), QStringLiteral("IF2701"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->QueuedCount() == 1; }, 10000));
        panel->ApplyQueued();
    }
    ASSERT_EQ(panel->Trades().Count(), 1);
    EXPECT_TRUE(panel->pnlTrade->isHidden());
    EXPECT_FALSE(panel->TradeLabel(0, 0)->isVisible());
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("Panel2"))->isVisible()) << "only the trade table goes";
}

// The panel's three threads at once: the quote library's thread queues pushes while fetches run
// on the background execution (two each round, the first abandoned) and the user-interface
// thread draws, looks up and starts the next contract; at the end the panel goes while pushes
// still arrive. ThreadSanitizer watches this case (scripts/test.sh, TARN_TSAN=1).
TEST_F(FuturePanel, PushesFetchesAndDrawingRunAtOnce)
{
    QuoteSource("H5");
    Quote(3500, 3480, 1200);
    std::atomic<bool> stop{false};
    std::thread pusher([&] {
        // about 2,000 a second, each with a trade
        for (int n = 1; !stop; ++n) {
            feed->setQuote(
                QStringLiteral("7"), QStringLiteral("IF2701"),
                QJsonObject{{"last", 3500000 + 200 * (n % 5)}, {"volume", 1200 + n}, {"openInterest", 5000 + n % 7}});
            feed->pushNow(QStringLiteral("7"), QStringLiteral("IF2701"));
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        panel->ResSetTrend(QStringLiteral("7"), QStringLiteral("IF2701"), QStringLiteral("沪深300指数期货2701"));
        panel->ResSetTrend(QStringLiteral("7"), QStringLiteral("IF2701"), QStringLiteral("沪深300指数期货2701"));
        ASSERT_TRUE(Shown());
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->QueuedCount() > 0; }, 10000)) << "pushes after the fetch";
        panel->ApplyQueued();
        EXPECT_GT(panel->Trades().Count(), 0);
        TFutureQuote q{};
        EXPECT_TRUE(panel->GetContractQuote(QStringLiteral("7"), QStringLiteral("IF2701"), q));
        EXPECT_GE(q[3], 3500);
    }
    panel.reset();  // pushes still on their way are freed with the closed queue
    stop = true;
    pusher.join();
}

TEST_F(FuturePanel, ANonFuturesMarketLeavesThePanelEmpty)
{
    panel->ResSetTrend(QStringLiteral("1"), QStringLiteral("600000"), QStringLiteral("浦发银行"));
    EXPECT_EQ(panel->FetchesRunning(), 0);
    // Blank titles, in the full layout and the compact one, not a placeholder contract.
    for (const char* title : {"Lbl_ReportCode", "Lbl_ReportName", "lbl_Lite_ReportTitle"})
        EXPECT_EQ(panel->findChild<QLabel*>(QString::fromLatin1(title))->text(), QString()) << title;
    EXPECT_EQ(Value("最新"), QStringLiteral("——"));
}

TEST_F(FuturePanel, TheInformationRowTakesCaptionColourAndFont)
{
    panel->SetInfoLabelItem(15, QStringLiteral("多头可平"), 1, QColor(255, 0, 0), 0, QStringLiteral("12"));
    auto* cap = panel->findChild<QLabel*>(QStringLiteral("Lbl_Cap15"));
    auto* val = panel->findChild<QLabel*>(QStringLiteral("Lbl_Value15"));
    ASSERT_TRUE(cap && val);
    EXPECT_EQ(cap->text(), QStringLiteral("多头可平"));
    EXPECT_EQ(val->text(), QStringLiteral("12"));
    EXPECT_EQ(val->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(val->font().family(), QStringLiteral("Arial"));
    panel->SetInfoLabelItem(99, QStringLiteral("x"), 1, QColor(255, 0, 0), 1, QStringLiteral("123456"));  // no such row
}

}  // namespace
