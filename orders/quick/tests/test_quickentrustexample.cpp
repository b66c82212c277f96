// A quick-trade tile: what it shows for a quote (working price, change and colour, reminder
// mark, deal bar, account count), and its click against the back office: one order per
// account through the sender the count chooses, a unit without portfolio, a unit whose right
// went, and the buyable amount.
#include "orders/quick/quickentrust.h"
#include "orders/quick/quickentrustexample.h"

#include "orders/services/send/tests/senddesk.h"

#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/feed/quotefeed.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwedit.h"
#include "testing/pushbody.h"
#include "testing/testing.h"
#include "platform/quoteapi/hqwire.h"
#include "quotes/hqinterface.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QThreadPool>

using namespace orders;

namespace {

class QuickTileTest : public SendDesk {
protected:
    void SetUp() override
    {
        SendDesk::SetUp();
        RefreshMemStore(QStringLiteral("topfundright,tcombi,tasset"));
    }
    int Scalar(const QString& sql) { return bo_.office().database().scalar(sql).toInt(); }
    int Calls(const char* service)
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service == QLatin1String(service);
        return n;
    }
    static TEntrustSchemaData Schema(const char* direction, const char* mode, const char* level, double price, double remind)
    {
        TEntrustSchemaData d;
        d.l_rapid_id = 1;
        d.vc_rapid_no = QStringLiteral("T1");
        d.vc_inter_code = QStringLiteral("600000SS");
        d.c_market_no = QStringLiteral("1");
        d.vc_report_code = QStringLiteral("600000");
        d.vc_stock_name = QStringLiteral("浦发银行");
        d.c_entrust_direction = QString::fromLatin1(direction);
        d.c_price_type = QStringLiteral("0");
        d.c_price_mode = QString::fromLatin1(mode);
        d.c_price_level = QString::fromLatin1(level);
        d.en_price = price;
        d.en_remind_price = remind;
        d.en_amount = 100;
        d.en_amount_inc = 100;
        d.BuyUnit = 100;
        d.SellUnit = 1;
        d.c_visible = 1;
        return d;
    }
    static QColor Colour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }
};

TEST_F(QuickTileTest, QuoteShowsWorkingPriceChangeAndReminder)
{
    const QColor black(Qt::black), rise = TfrmQuickEntrustExample::kRiseColour, fall = TfrmQuickEntrustExample::kFrameColour;
    struct Case {
        const char* name;
        const char* direction;
        const char* mode;
        const char* level;
        double offset, remind;
        TTileQuote quote;
        double prevClose;
        const char* target;
        const char* change;
        QColor colour;
        bool mark;
    };
    const Case cases[] = {
        {"level bid less a tick", "1", "2", "2", -0.01, 9, {10.10, 10.00, 10.20}, 10.05, "9.99", "0.05", rise, false},
        {"level ask", "1", "2", "3", 0, 11, {10.10, 10.00, 10.20}, 10.10, "10.20", "0.00", black, true},
        {"level last", "2", "2", "1", 0.02, 10, {10.10, 10.00, 10.20}, 10.30, "10.12", "0.20", fall, true},
        {"no level", "1", "2", "0", 0.5, 9, {10.10, 10.00, 10.20}, 10.05, "0.50", "0.05", rise, false},
        {"market mode ignores the level",
         "1",
         "3",
         "2",
         0,
         10.10,
         {10.10, 10.00, 10.20},
         10.00,
         "10.10",
         "0.10",
         rise,
         true},
        {"fixed price", "2", "1", "0", 9.80, 10.20, {10.10, 10.00, 10.20}, 10.00, "9.80", "0.10", rise, false},
        {"no quote yet, buying", "1", "3", "1", 0, 5, {0, 0, 0}, 10.00, "0.00", "0.00", black, true},
        {"no quote yet, selling", "2", "3", "1", 0, 5, {0, 0, 0}, 10.00, "0.00", "0.00", black, false},
        {"no previous close", "1", "2", "1", 0, 5, {10.10, 10.00, 10.20}, 0, "10.10", "0.00", black, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmQuickEntrustExample tile(nullptr, nullptr, Schema(c.direction, c.mode, c.level, c.offset, c.remind));
        tile.PrevClose = c.prevClose;
        tile.ShowQuote(c.quote);
        EXPECT_EQ(tile.lblTargetPrice->text(), QString::fromLatin1(c.target));
        EXPECT_EQ(tile.lblDiffPrice->text(), QString::fromLatin1(c.change));
        EXPECT_EQ(Colour(tile.lblDiffPrice), c.colour);
        EXPECT_EQ(tile.imgCanEntrust->isVisibleTo(&tile), c.mark);
        EXPECT_EQ(tile.imgPriceUpDown->toolTip() == QStringLiteral("跌价"), c.colour == fall);
        // The last price blinks grey and comes back to the change's colour.
        EXPECT_TRUE(tile.Blinking());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tile.Blinking(); }, 3000));
        EXPECT_EQ(Colour(tile.lblLastPrice), c.colour);
    }
}

// The feed's own bytes of both real-time kinds, read by the tile; another kind shows no price.
TEST_F(QuickTileTest, QuoteRepliesOfBothKindsAsTheFeedWritesThem)
{
    hqwire::Quote q;
    q.marketType = 0x1101;
    q.code = "600000";
    q.last = 10100;
    q.bidPrice[0] = 10000;
    q.askPrice[0] = 10200;
    const std::string realTime = hqwire::BuildRealTime(q), extended = hqwire::BuildRealTimeEx(q);
    struct Case {
        const char* level;
        int kind;
        const std::string* reply;
        const char* target;
    };
    const Case cases[] = {
        {"1", kQuoteRealTime, &realTime, "10.10"},   {"2", kQuoteRealTime, &realTime, "10.00"},
        {"3", kQuoteRealTime, &realTime, "10.20"},   {"2", kQuoteRealTimeEx, &extended, "10.00"},
        {"3", kQuoteRealTimeEx, &extended, "10.20"}, {"1", 2571, &realTime, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + std::to_string(c.kind));
        TfrmQuickEntrustExample tile(nullptr, nullptr, Schema("1", "2", c.level, 0, 0));
        tile.UpdateQuote(c.kind, QByteArray(c.reply->data(), qsizetype(c.reply->size())));
        EXPECT_EQ(tile.lblTargetPrice->text(), QString::fromLatin1(c.target));
    }
}

TEST(QuickTile, DealBarAndAccountCount)
{
    struct Bar {
        double deal, entrust;
        int width;
        const char* text;
        int fill;
    };
    const Bar bars[] = {
        {0, 0, 260, "0.00%(0/0)", 0},
        {300, 1000, 260, "30.00%(300/1,000)", 77},
        {1000, 1000, 260, "100.00%(1,000/1,000)", 258},
        {1, 3, 11, "33.33%(1/3)", 3},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.text);
        EXPECT_EQ(DealBarText(b.deal, b.entrust), QString::fromUtf8(b.text));
        EXPECT_EQ(DealBarFill(b.deal, b.entrust, b.width), b.fill);
    }
    const std::vector<TSchemaAccount> accounts{{1, 11}, {1, 12}, {2, 21}, {1, 13}};
    EXPECT_EQ(SchemaAccountCountText(accounts, false), QStringLiteral("共3个账户/4个单元"));
    EXPECT_EQ(SchemaAccountCountText(accounts, true), QStringLiteral("共3个账户"));
    EXPECT_EQ(SchemaAccountCountText({}, false), QStringLiteral("共0个账户/0个单元"));
}

TEST_F(QuickTileTest, AmountStepsBuyableAmountAndTheAddTile)
{
    TfrmQuickEntrustExample tile(nullptr, nullptr, Schema("1", "1", "0", 10, 0));
    tile.btnDec->click();
    EXPECT_DOUBLE_EQ(tile.Amount(), 100) << "not 0: the buy unit";
    tile.btnInc->click();
    EXPECT_DOUBLE_EQ(tile.Amount(), 200);
    EXPECT_DOUBLE_EQ(tile.GetMaxBuyAmount(10050, 10.00), 1000);
    EXPECT_DOUBLE_EQ(tile.GetMaxBuyAmount(10050, 0), 0);
    tile.SetHot(true);
    EXPECT_TRUE(tile.btnCancel->isVisibleTo(&tile));

    TfrmQuickEntrustExample add(nullptr, nullptr, TEntrustSchemaData());
    EXPECT_TRUE(add.IsAddTile());
    add.SetHot(true);
    EXPECT_FALSE(add.IsHot());
    int shown = 0;
    for (QWidget* w : add.Client()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        shown += w->isVisibleTo(&add);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(add.btnAdd->isVisibleTo(&add));
}

// The tile fed by the back office's quote feed through the program folder's quote library.
class QuickTilePushTest : public QuickTileTest {
protected:
    void SetUp() override
    {
        QuickTileTest::SetUp();
        QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libquoteapi.so"),
                    skin_->dir().file(QStringLiteral("libquoteapi.so")));
        QuoteFeedOptions o;
        o.port = 0;
        o.clock = FeedClockMode::Fixed;
        o.minute = 100;
        o.ticksPerSecond = 0;
        o.securities = {{QStringLiteral("1"), QStringLiteral("600000"), QStringLiteral("浦发银行"), 7850, 100}};
        feed = std::make_unique<QuoteFeed>(o);
        feed->start();
        // the stock links: the snapshot's and the pushes'
        for (std::uint8_t channel : {std::uint8_t(0), std::uint8_t(1)})
            ASSERT_EQ(HqConnect(channel, "127.0.0.1", feed->port(), "", "", nullptr, true, 1), 0);
    }
    void TearDown() override
    {
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10000)) << "the snapshots end";
        for (std::uint8_t channel : {std::uint8_t(0), std::uint8_t(1)})
            HqDisconnect(channel);
        feed.reset();
        QuickTileTest::TearDown();
    }
    std::unique_ptr<QuoteFeed> feed;
};

// A pushed quote lands in a kept tile's price; a tile freed while the push is on its way (the
// desk closed, the schema dropped) is touched by nothing of it.
TEST_F(QuickTilePushTest, APushLandsOnAKeptTileAndSkipsAFreedOne)
{
    struct Case {
        bool freed;
        int last;  // thousandths
    };
    for (const Case c : {Case{false, 7990}, Case{true, 8010}}) {
        SCOPED_TRACE(c.freed ? "freed with the push on its way" : "kept");
        auto* tile = new TfrmQuickEntrustExample(nullptr, nullptr, Schema("1", "1", "0", 0, 0));
        // The library waits for the feed's answer to the tile's subscription, and the previous
        // tile's unsubscription went before it on the same link: nothing left to wait for. (A
        // count taken before the tile could still hold the previous tile, and the new one would
        // never make it grow.)
        ASSERT_EQ(feed->subscriptionCount(), 1) << "the tile's own";
        // the snapshot in first: what shows after it is the push's
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
        QCoreApplication::processEvents();
        QPointer<QLabel> last(tile->lblLastPrice);
        feed->setQuote(QStringLiteral("1"), QStringLiteral("600000"), QJsonObject{{QStringLiteral("last"), c.last}});
        ASSERT_GT(feed->pushNow(QStringLiteral("1"), QStringLiteral("600000")), 0);
        const QString shown = QString::number(c.last / 1000.0, 'f', 2);
        if (c.freed) {
            // freed before the user-interface thread hears of the push
            delete tile;
            QCoreApplication::processEvents();
            EXPECT_TRUE(last.isNull());
            continue;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return last && last->text() == shown; }, 10000))
            << (last ? last->text().toStdString() : "gone");
        delete tile;
        EXPECT_TRUE(last.isNull());
    }
}

class QuickOrdersTest : public QuickTileTest {
protected:
    void SetUp() override
    {
        QuickTileTest::SetUp();
        desk_ = std::make_unique<TfrmQuickEntrust>();
        desk_->Params.EntrustConfirm = 0;
        tile_ = desk_->FindPanel(101);
        ASSERT_NE(tile_, nullptr) << "zhangwei's seeded A01";
        tile_->ShowQuote({7.85, 7.84, 7.86});
        bo_.office().journal().clear();
    }
    void TearDown() override
    {
        desk_.reset();
        QuickTileTest::TearDown();
    }
    // The first line of each box the click showed.
    static QStringList FirstLines(const QStringList& boxes)
    {
        QStringList lines;
        for (const QString& b : boxes)
            lines << b.section(QLatin1Char('\n'), 0, 0);
        return lines;
    }
    QStringList Click()
    {
        return FirstLines(testing_support::RefuseBoxesDuring([this] { tile_->PlaceSchemaOrders(); }));
    }
    int Placed()
    {
        return Scalar(QStringLiteral("select count(*) from tentrusts where l_autotrade_no = 101 and c_launch_flag = '6'"));
    }
    std::unique_ptr<TfrmQuickEntrust> desk_;
    TfrmQuickEntrustExample* tile_ = nullptr;
};

TEST_F(QuickOrdersTest, OneOrderPerAccountThroughTheSenderTheCountChooses)
{
    struct Case {
        int accounts;
        const char* service;
    };
    for (const Case& c : {Case{29, "svc_single_entr"}, Case{30, "svc_entrustcombi"}}) {
        SCOPED_TRACE(c.accounts);
        bo_.office().journal().clear();
        const int before = Placed();
        const double total = tile_->FData.EntrustTotal;
        tile_->FData.pAccountList.assign(std::size_t(c.accounts), TSchemaAccount{1, 11});
        EXPECT_EQ(Click(), QStringList());
        EXPECT_EQ(Calls(c.service), 1);
        EXPECT_EQ(Calls("svc_single_entr") + Calls("svc_entrustcombi"), 1);
        EXPECT_EQ(Placed() - before, c.accounts);
        EXPECT_DOUBLE_EQ(tile_->FData.EntrustTotal - total, c.accounts * 1000.0);
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tentrusts where l_autotrade_no = 101 and "
                                        "en_entrust_price between 7.859 and 7.861")),
                  Placed());
        ASSERT_GT(desk_->lstLog->count(), 0);
        EXPECT_TRUE(desk_->lstLog->item(0)->text().contains(QStringLiteral("[方案A01]")));
    }
}

TEST_F(QuickOrdersTest, AUnitWithoutPortfolioStopsTheClick)
{
    bo_.exec(QStringLiteral("insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) values "
                            "(13, 1, '稳健增长-新单元', '1')"));
    bo_.exec(
        QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
                       "values (2, '2', 1, 13, 0, '12')"));
    RefreshMemStore(QStringLiteral("topfundright,tcombi,tasset"));
    tile_->FData.pAccountList = {{1, 11}, {1, 13}};
    const QStringList boxes = Click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("账户[恒远稳健增长混合]下没有找到组合，请检查配置。"));
    EXPECT_EQ(Calls("svc_single_entr"), 0);
    EXPECT_EQ(tile_->FData.pAccountList.size(), 2u) << "the unit stays";
}

TEST_F(QuickOrdersTest, AUnitWhoseRightWentLeavesSchemaAndTileAtOnce)
{
    bo_.exec(QStringLiteral("insert into trapidtradeaccount values (101, 2, 21)"));
    tile_->FData.pAccountList = {{1, 11}, {2, 21}};
    const QStringList first = Click();
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].contains(QStringLiteral("权限变更，您已经没有此单元的操作权限，方案中自动删除此单元。")))
        << first[0].toStdString();
    EXPECT_EQ(Calls("svc_single_entr"), 0) << "nothing this time";
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from trapidtradeaccount where l_rapid_id = 101 and l_asset_id = 21")),
              0);
    EXPECT_EQ(tile_->FData.pAccountList, (std::vector<TSchemaAccount>{{1, 11}}));
    EXPECT_TRUE(desk_->lstLog->item(0)->text().contains(QStringLiteral("权限变更")));
    // The next click does not meet it again.
    EXPECT_EQ(Click(), QStringList());
    EXPECT_EQ(Calls("svc_single_entr"), 1);
    EXPECT_EQ(Placed(), 1);
}

// A drop the back office refuses in its reply's row is logged as failed; the unit stays stored.
TEST_F(QuickOrdersTest, AUnitDropTheBackOfficeRefusesIsLoggedAsFailed)
{
    bo_.exec(QStringLiteral("insert into trapidtradeaccount values (101, 2, 21)"));
    bo_.services().add(QString::fromLatin1(orders::kRapidAccountService), [](const ServiceRequest&) {
        return ServiceReply::carray(servicekit::ErrReply(3, QStringLiteral("方案单元正在使用")));
    });
    tile_->FData.pAccountList = {{1, 11}, {2, 21}};
    const QStringList boxes = Click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from trapidtradeaccount where l_rapid_id = 101 and l_asset_id = 21")),
              1);
    QStringList log;
    for (int i = 0; i < desk_->lstLog->count(); ++i)
        log << desk_->lstLog->item(i)->text();
    EXPECT_EQ(log.filter(QStringLiteral("删除方案单元失败：方案单元正在使用")).size(), 1) << log.join(u'\n').toStdString();
}

TEST_F(QuickOrdersTest, NoAccountOrNoPriceSendsNothing)
{
    tile_->FData.pAccountList.clear();
    EXPECT_EQ(Click(), QStringList{QStringLiteral("账户数为0，无法下达委托！")});
    tile_->FData.pAccountList = {{1, 11}};
    tile_->ShowQuote({0, 0, 0});
    EXPECT_EQ(Click(), QStringList{QStringLiteral("委托价格为0，无法下达委托！")});
    EXPECT_EQ(Calls("svc_single_entr"), 0);
}

// The schema's open orders withdrawn at once; a second time finds none.
TEST_F(QuickOrdersTest, WithdrawTakesTheSchemasOpenOrders)
{
    tile_->FData.pAccountList = {{1, 11}, {1, 12}};
    ASSERT_EQ(Click(), QStringList());
    ASSERT_EQ(Placed(), 2);
    const QStringList seen = testing_support::RefuseBoxesDuring([this] { tile_->WithdrawSchemaOrders(); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("共撤销2笔委托，全部成功。"))) << seen[0].toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tentrusts where l_autotrade_no = 101 and c_entrust_status = '9'")),
              2);
    const QStringList again = FirstLines(testing_support::RefuseBoxesDuring([this] { tile_->WithdrawSchemaOrders(); }));
    EXPECT_EQ(again, QStringList{QStringLiteral("无可撤委托。")});
}

}  // namespace

namespace {

// "隐藏" asks, the desk hides the schema through the gate and drops its tile; the gate lets a
// station set c_visible of its own schemas only.
TEST_F(QuickOrdersTest, HideGoesThroughTheGateForOwnSchemasOnly)
{
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    tile_->SetHot(true);
    QTest::mouseClick(tile_->btnHide, Qt::LeftButton);
    ASSERT_EQ(seen, QStringList{QStringLiteral("确认要隐藏编号为[A01]的方案？")});
    EXPECT_TRUE(QTest::qWaitFor([this] { return desk_->FindPanel(101) == nullptr; }, 5000));
    EXPECT_EQ(bo_.office().database().scalar(QStringLiteral("select c_visible from trapidtradeconf where l_rapid_id = 101")),
              QVariant(QStringLiteral("0")));

    bo_.exec(
        QStringLiteral("insert into trapidtradeconf (l_rapid_id, l_operator_no, vc_rapid_no, vc_inter_code, "
                       "c_entrust_direction, c_rapid_type, c_visible) values (900, 3, 'L1', '600000SS', '1', '1', '1')"));
    TKWQuery query;
    EXPECT_FALSE(testing_support::ErrorOf([&] { SetQuickSchemaVisible(&query, 900, false); }).isEmpty());
    EXPECT_EQ(bo_.office().database().scalar(QStringLiteral("select c_visible from trapidtradeconf where l_rapid_id = 900")),
              QVariant(QStringLiteral("1")));
    EXPECT_EQ(testing_support::ErrorOf([] { SetQuickSchemaVisible(nullptr, 101, true); }),
              QStringLiteral("[SetQuickSchemaVisible]qryTemp为Nil!"));
}

}  // namespace

namespace {

// The desk at creation: the visible schemas before the add tile, laid out row by row, and the
// units it may no longer order dropped from the stored schema with a line in the log.
TEST_F(QuickTileTest, DeskLoadsVisibleSchemasAndDropsUnitsItMayNotOrder)
{
    bo_.exec(QStringLiteral("update tasset set c_status = '2' where l_asset_id = 12"));
    bo_.exec(QStringLiteral("insert into trapidtradeaccount values (103, 2, 21)"));
    TfrmQuickEntrust desk;
    ASSERT_EQ(desk.Tiles.size(), 3u);
    EXPECT_EQ(desk.Tiles[0].Panel->FData.vc_rapid_no, QStringLiteral("A01"));
    EXPECT_EQ(desk.Tiles[1].Panel->FData.vc_rapid_no, QStringLiteral("A03"));
    EXPECT_TRUE(desk.Tiles[2].Panel->IsAddTile());
    EXPECT_EQ(desk.FindPanel(102), nullptr) << "A02 is hidden";
    EXPECT_EQ(desk.FindPanel(103)->FData.pAccountList, (std::vector<TSchemaAccount>{{1, 11}}));
    EXPECT_EQ(desk.FindPanel(103)->lblAccount->text(), QStringLiteral("共1个账户"));
    EXPECT_EQ(desk.FindPanel(103)->lblHotKey->text(), QStringLiteral("(Ctrl + B)"));
    EXPECT_EQ(desk.FindPanel(101)->FData.l_hot_key & 0xFFFF, 0);
    EXPECT_EQ(desk.FindPanel(101)->lblHotKey->text(), QString()) << "no hot key, no empty brackets";
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from trapidtradeaccount where l_asset_id in (12, 21)")), 0);
    QStringList log;
    for (int i = 0; i < desk.lstLog->count(); ++i)
        log << desk.lstLog->item(i)->text();
    EXPECT_EQ(log.filter(QStringLiteral("已经冻结")).size(), 3)
        << "unit 12 of A01, A02, A03: " << log.join(u'\n').toStdString();
    EXPECT_EQ(log.filter(QStringLiteral("[方案A03]账户[恒远价值精选股票]权限变更")).size(), 1)
        << log.join(u'\n').toStdString();

    // w = tile width + 10, c columns: tile i at w × (i mod c) + 10, (i div c) × (h + 10) + 10.
    desk.resize(700, 700);
    desk.LayoutTiles();
    const int w = TfrmQuickEntrustExample::kWidth + 10, h = TfrmQuickEntrustExample::kHeight;
    const int c = std::max(1, desk.sbSchema->viewport()->width() / w);
    for (std::size_t i = 0; i < desk.Tiles.size(); ++i)
        EXPECT_EQ(desk.Tiles[i].Holder->pos(), QPoint(w * int(i % c) + 10, int(i / c) * (h + 10) + 10)) << i;
}

}  // namespace

namespace {

// "删除方案": both questions answered yes, the withdraw finds nothing open, the schema goes with
// its accounts and its tile.
TEST_F(QuickOrdersTest, DeleteAsksTwiceWithdrawsAndDropsTheSchema)
{
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 3);
    QTest::mouseClick(tile_->btnDel, Qt::LeftButton);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("确认要删除编号为[A01]的方案？"),
                                 QStringLiteral("是否同步撤销此方案的所有委托？"), QStringLiteral("无可撤委托。")}));
    EXPECT_TRUE(QTest::qWaitFor([this] { return desk_->FindPanel(101) == nullptr; }, 5000));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from trapidtradeconf where l_rapid_id = 101")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from trapidtradeaccount where l_rapid_id = 101")), 0);
    EXPECT_TRUE(desk_->Tiles.back().Panel->IsAddTile());
}

}  // namespace

namespace {

// The entrust pane's pushes of the schema's orders: the tile's totals follow them and the log
// words each one, with its security, amounts and account.
TEST_F(QuickOrdersTest, PushedDealsStatusesAndWithdrawalsAreLoggedAndCounted)
{
    desk_->Params.LogDeal = true;
    desk_->Params.LogEntrust = true;
    const auto top = [this] { return desk_->lstLog->item(0)->text().section(QStringLiteral(": "), 1); };
    const auto push = [this](const char* type, const QByteArray& body) {
        testing_support::UnpackedPush p(body);
        desk_->ReceiveEntrustPush(QString::fromLatin1(type), &p.packet);
    };

    pushes::TPUSH_REALDEAL deal;
    deal.c_launch_flag = QStringLiteral("6");
    deal.l_autotrade_no = 101;
    deal.l_entrust_serial_no = 77;
    deal.vc_inter_code = QStringLiteral("600000SS");
    deal.c_entrust_direction = QStringLiteral("1");
    deal.en_deal_price = 7.856;
    deal.l_deal_amount = 1200;
    deal.l_total_deal_amount = 3400;
    deal.en_total_deal_balance = 26700.5;
    deal.l_fund_id = 1;
    deal.l_asset_id = 11;
    const double dealt = tile_->FData.DealTotal;
    push("1003", testing_support::PushBody(std::vector{deal}));
    EXPECT_EQ(tile_->FData.DealTotal, dealt + 1200);
    EXPECT_EQ(top(),
              QStringLiteral("[方案A01][成交数据] 600000 浦发银行 买入 成交价格：7.856 成交数量: 1,200 总成交量：3,400 "
                             "总成交额: 26,700.50账户[恒远稳健增长混合] 委托序号: 77 "));

    struct Case {
        const char* type;
        const char* state;
        int amount;
        const char* line;
    };
    const Case cases[] = {
        {"1002", "4", 0, "[方案A01][委托确认] 序号为[77]的委托已经确认"},
        {"1002", "9", 0, "[方案A01][委托已撤] 序号为[77]的委托已经已撤 "},
        {"1002", "z", 0, "[方案A01][未知状态] 序号为[77]的委托未知状态[z]"},
        {"1008", "5", 300, "[方案A01][委托废单] 序号为[77]的委托已经废单"},
        {"1008", "9", 200, "[方案A01][委托已撤] 序号为[77]的委托已经已撤 600000 浦发银行 委托数量:200"},
        {"1008", "8", 100, "[方案A01][委托部撤] 序号为[77]的委托已经部撤600000 浦发银行 委托数量:100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.state);
        const double entrusted = tile_->FData.EntrustTotal;
        if (QLatin1String(c.type) == QLatin1String("1002")) {
            pushes::TPUSH_ENTSTATUS s;
            s.c_launch_flag = QStringLiteral("6");
            s.l_autotrade_no = 101;
            s.l_entrust_serial_no = 77;
            s.c_entrust_state = QString::fromLatin1(c.state);
            push(c.type, testing_support::PushBody(std::vector{s}));
        } else {
            pushes::TPUSH_WASTECANCEL w;
            w.c_launch_flag = QStringLiteral("6");
            w.l_autotrade_no = 101;
            w.l_entrust_serial_no = 77;
            w.vc_inter_code = QStringLiteral("600000SS");
            w.c_entrust_state = QString::fromLatin1(c.state);
            w.l_amount = c.amount;
            push(c.type, testing_support::PushBody(std::vector{w}));
        }
        EXPECT_EQ(top(), QString::fromUtf8(c.line));
        EXPECT_EQ(tile_->FData.EntrustTotal, entrusted - c.amount);
    }

    // With the entrust log off a status is not logged; another schema's launch flag is not ours.
    desk_->Params.LogEntrust = false;
    const int lines = desk_->lstLog->count();
    pushes::TPUSH_ENTSTATUS s;
    s.c_launch_flag = QStringLiteral("6");
    s.l_autotrade_no = 101;
    s.c_entrust_state = QStringLiteral("4");
    push("1002", testing_support::PushBody(std::vector{s}));
    deal.c_launch_flag = QStringLiteral("1");
    push("1003", testing_support::PushBody(std::vector{deal}));
    EXPECT_EQ(desk_->lstLog->count(), lines);
    EXPECT_EQ(tile_->FData.DealTotal, dealt + 1200);
}

}  // namespace
