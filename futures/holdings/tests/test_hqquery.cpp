// The futures desk's quote list: the quote records and their collapse, the self-selected
// contracts file, and the list and its editor over a real back office and quote feed as lina.

#include "futures/holdings/frmfutureselectstock.h"
#include "futures/holdings/futureholdingslite.h"
#include "futures/holdings/holdingmerge.h"
#include "futures/holdings/hqmarketboard.h"
#include "futures/holdings/hqquery.h"

#include "backoffice/feed/quotefeed.h"
#include "framework/data/common/inifile.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/views/tests/viewdesk.h"
#include "quotes/hqinterface.h"
#include "testing/drawn.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QJsonObject>
#include <QTableView>
#include <QSignalSpy>
#include <QLocale>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>

namespace {

using namespace futures;

// Sets just the slots the collapse tests read: v[3] carries the last price, and the key is worked
// out from the code, so two records of one contract have the same key. The market stays "7" even
// for cu1503, which does no harm here because the tests compare codes and prices.
RQHRealTime Quote(const char* Code, double Last)
{
    RQHRealTime r;
    r.code = QLatin1String(Code);
    r.market = QStringLiteral("7");
    r.v[3] = Last;
    r.key = QuoteCodeKey(r.code);
    return r;
}

TEST(QuoteRecords, CodeKeysAndTheirSearch)
{
    // The expected keys fit a simple build-up: a capital letter adds its character number, a digit
    // adds itself, and small letters and the dash add nothing. IF1412 gives 73, 70 and 1412, so
    // 73701412; IF-1 gives 73, 70 and 1. Hence cu1503 and al1503 share key 1503, and a key alone
    // does not tell two contracts apart.
    const struct {
        const char* code;
        int key;
    } keys[] = {{"IF1412", 73701412}, {"cu1503", 1503}, {"al1503", 1503}, {"", 0}, {"IF-1", 73701}};
    for (const auto& k : keys)
        EXPECT_EQ(QuoteCodeKey(QLatin1String(k.code)), k.key) << k.code;

    const std::vector<int> sorted{1, 3, 5};
    // high is the last index searched, not a count, so -1 means an empty range. On a miss the
    // index returned is where the key would have to go in: 4 belongs at 2, between 3 and 5, 0
    // belongs at 0, and 9 belongs at 3, behind the last element.
    const struct {
        int high, key;
        bool found;
        int index;
    } finds[] = {{2, 3, true, 1}, {2, 4, false, 2}, {2, 0, false, 0}, {2, 9, false, 3}, {-1, 3, false, 0}};
    for (const auto& f : finds) {
        // Starts at a value no case expects, so a search that forgets to set the index on a miss
        // fails here.
        int at = -7;
        EXPECT_EQ(FindSortedKey(sorted, f.high, f.key, at), f.found) << f.key;
        EXPECT_EQ(at, f.index) << f.key;
    }
}

TEST(QuoteRecords, TakingOverAQuoteCopiesTheContractAndItsPricesOnly)
{
    // The quote and the holding below carry the same figures, but the holding names its previous
    // settlement en_pre_price. Both copies have to land it in en_pre_settlement_price of the
    // target, which is why one set of expectations serves for the two.
    RHqEntrData quote;
    quote.vc_inter_code = QStringLiteral("IF1503");
    quote.en_last_price = 3500.2;
    quote.en_buy_price1 = 3500;
    quote.en_sale_price1 = 3500.4;
    quote.en_pre_settlement_price = 3490;
    quote.en_uplimited_price = 3839;
    quote.en_downlimited_price = 3141;
    RStockHoldData hold;
    hold.vc_inter_code = QStringLiteral("IF1503");
    hold.en_last_price = 3500.2;
    hold.en_buy_price1 = 3500;
    hold.en_sale_price1 = 3500.4;
    hold.en_pre_price = 3490;
    hold.en_uplimited_price = 3839;
    hold.en_downlimited_price = 3141;

    // Round 0 copies from the quote, round 1 from the holding. The column mode and the amounts are
    // filled beforehand, so a copy that assigned the whole record would wipe them and fail.
    for (int from = 0; from < 2; ++from) {
        RHqEntrData t;
        t.ColumnMode = 3;
        t.l_default_amount = 5;
        t.l_long_amount = 2;
        if (from == 0)
            CopyHqEntrData(t, quote);
        else
            CopyHoldEntrData(t, hold);
        EXPECT_EQ(t.vc_inter_code, u"IF1503") << from;
        EXPECT_EQ(t.en_last_price, 3500.2) << from;
        EXPECT_EQ(t.en_buy_price1, 3500) << from;
        EXPECT_EQ(t.en_sale_price1, 3500.4) << from;
        EXPECT_EQ(t.en_pre_settlement_price, 3490) << from;
        EXPECT_EQ(t.en_uplimited_price, 3839) << from;
        EXPECT_EQ(t.en_downlimited_price, 3141) << from;
        // the choice and the amounts of the target stay
        EXPECT_EQ(t.ColumnMode, 3) << from;
        EXPECT_EQ(t.l_default_amount, 5) << from;
        EXPECT_EQ(t.l_long_amount, 2) << from;
    }
}

TEST(QuoteRecords, CollapseKeepsTheNewestOfEachCodeNewestFirst)
{
    // The newest quote is at the back. Read from there, IF1503 at 3 comes first, then al1503 at
    // 20; the IF1503 at 2 is dropped as already seen, cu1503 at 10 stays, and the oldest IF1503
    // goes. Five records become three, in that order.
    std::vector<RQHRealTime> q{Quote("IF1503", 1), Quote("cu1503", 10), Quote("IF1503", 2), Quote("al1503", 20),
                               Quote("IF1503", 3)};
    KeepLatest(q);
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].code, u"IF1503");
    EXPECT_EQ(q[0].v[3], 3) << "the newest IF1503";
    EXPECT_EQ(q[1].code, u"al1503") << "equal keys, other codes: both stay";
    EXPECT_EQ(q[2].code, u"cu1503");

    // The callback collapses only on becoming active.
    auto* cb = new THqCallBack;
    // Four pushes of one contract while the callback is not active, and switching it to inactive
    // again changes nothing: all four come out.
    for (int i = 0; i < 4; ++i)
        cb->Push(Quote("IF1503", i));
    cb->SetActive(false);
    EXPECT_EQ(cb->TakeAll().size(), 4u);
    for (int i = 0; i < 4; ++i)
        cb->Push(Quote("IF1503", i));
    // The change to active is what collapses the queue, so the same four pushes now leave one
    // record, the last pushed with v[3] = 3.
    cb->SetActive(true);
    const auto kept = cb->TakeAll();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].v[3], 3);
    // The callback was made with new and is given up through Release instead of delete.
    cb->Release();
}

TEST(SelfStockFile, PiecesReadAndWrittenBack)
{
    // A full value has nine pieces split by "|", and the writer puts out all nine whatever was
    // read, so a short line comes back padded with zeros. A direction or price that is no number
    // reads as 0, and "3,600" loses its separator. The default amount and the two whole numbers
    // behind it are stricter: "one", "x" or "1.5" there refuses the line, as does a line that ends
    // after the code.
    const struct {
        const char* value;
        bool ok;
        TSelfStockEntry entry;
        const char* written;  // nullptr: as read
    } cases[] = {
        {"IF2701ZJ|1|3500|0|0|12|2|1|3", true, {"IF2701ZJ", 1, 3500, 0, 0, "12", 2, 1, 3}, nullptr},
        {"IF2701ZJ|2|3500.5|1|3,600|a|4",
         true,
         {"IF2701ZJ", 2, 3500.5, 1, 3600, "a", 4, 0, 0},
         "IF2701ZJ|2|3500.5|1|3600|a|4|0|0"},
        {"CU2703SQ|0|0|0|0||1|5", true, {"CU2703SQ", 0, 0, 0, 0, "", 1, 5, 0}, "CU2703SQ|0|0|0|0||1|5|0"},
        {"CU2703SQ|x|y|0|0||1", true, {"CU2703SQ", 0, 0, 0, 0, "", 1, 0, 0}, "CU2703SQ|0|0|0|0||1|0|0"},
        {"CU2703SQ|0|0|0|0||one", false, {}, nullptr},
        {"CU2703SQ|0|0|0|0||1|x", false, {}, nullptr},
        {"CU2703SQ|0|0|0|0||1|1|1.5", false, {}, nullptr},
        {"CU2703SQ", false, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TSelfStockEntry e;
        ASSERT_EQ(ParseSelfStockValue(QString::fromUtf8(c.value), e), c.ok);
        // After a refused line the entry is not looked at; what it then holds is no part of the
        // contract checked here.
        if (!c.ok)
            continue;
        EXPECT_EQ(e, c.entry);
        // Writing back is checked against the table's text where the form changes, otherwise
        // against the input itself, so the first case proves a full round trip.
        EXPECT_EQ(FormatSelfStockValue(e), QString::fromUtf8(c.written ? c.written : c.value));
    }
}

TEST(QuotePositions, TextsAndReminders)
{
    // The stored text has four numbers split by backslashes: the first stands in front, the second
    // in brackets, the third follows with a plus and the fourth with a minus, the last two left
    // out when 0. A leading 0 is dropped when just the second number is set ("[1]") but kept when
    // a plus part follows ("0[0] +3"). Four zeros give an empty text, and blank pieces count as 0.
    const struct {
        const char* stored;
        const char* shown;
    } texts[] = {{"5\\2\\1\\0", "5[2] +1"}, {"0\\0\\3\\0", "0[0] +3"}, {"0\\1\\0\\0", "[1]"}, {"0\\0\\0\\0", ""}, {"", ""},
                 {"4\\0\\0\\2", "4[0] -2"}, {" 3 \\\\\\", "3[0]"}};
    for (const auto& t : texts)
        EXPECT_EQ(PositionText(QString::fromUtf8(t.stored)), QString::fromUtf8(t.shown)) << t.stored;
    // Direction 1 is due once the last price is at or above the reminder price, direction 2 once
    // it is at or below it; equality counts for both. A price of 0 does not switch direction 1
    // off, so 0.2 is due against 0. Directions 0 and 3 are not due even where the last price lies
    // above the reminder.
    const struct {
        int dir;
        double price, last;
        bool due;
    } reminders[] = {{1, 0, 0.2, true},        {1, 3500, 3500, true}, {1, 3500, 3499.8, false}, {2, 3500, 3500, true},
                     {2, 3500, 3500.2, false}, {0, 0, 3500, false},   {3, 0, 3500, false}};
    for (const auto& r : reminders)
        EXPECT_EQ(TfrmHQQuery::ReminderDue(r.dir, r.price, r.last), r.due) << r.dir << " " << r.price << " " << r.last;
}

// ---- over the back office and the feed ---------------------------------------------------------

class QuoteList : public ViewDesk {
protected:
    // The order matters: the directories must exist before the list file is written, the feed must
    // run before the link asks for its port, and the tables are loaded last. The base set-up comes
    // first because skin_ and the back office belong to it.
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("3"));
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3")));
        // QFile does not create missing directories on opening, so without this the list file
        // could not be written.
        QDir().mkpath(skin_->dir().file(QStringLiteral("config/layout")));
        // the quote library beside the program, as the desk ships it
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/libquoteapi.so"),
                    skin_->dir().file(QStringLiteral("libquoteapi.so")));
        // a line that does not parse, then two contracts; the ended T2703 is never listed
        WriteList("1=CU2703SQ|0|0|0|0||x\n2=CU2703SQ|0|0|0|0||1|4|2\n3=IF2701ZJ|1|0|0|0|12|2\n"
                  "4=T2703ZJ|0|0|0|0||1\n");
        // Port 0 asks the system for a free port, which is read back through feed->port() when
        // connecting. The clock stands still and there are no ticks of the feed's own, so a price
        // moves when a test sets it and reaches a pane as a push when a test calls pushNow.
        QuoteFeedOptions o;
        o.port = 0;
        o.clock = FeedClockMode::Fixed;
        o.minute = 100;
        o.ticksPerSecond = 0;
        // The feed counts prices in thousandths: 3912600 is 3,912.6 and 72150000 is 72,150. The
        // same unit holds for the "last", "bid1" and "ask1" values the tests set later. The
        // contracts are known here by report code, IF2701, without the suffix of the inter code
        // IF2701ZJ.
        o.securities = {{"7", "IF2701", QStringLiteral("沪深300指数期货2701"), 3912600, 1},
                        {"3", "CU2703", QStringLiteral("沪铜2703"), 72150000, 1},
                        {"7", "IF2703", QStringLiteral("沪深300指数期货2703"), 3920200, 1}};
        feed = std::make_unique<QuoteFeed>(o);
        feed->start();
        // the quotes stand where the tests read them
        feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"), QJsonObject{{"last", 3912600}});
        feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2703"), QJsonObject{{"last", 3920200}});
        // Opens channel 2, the one a test has to close to try out a missing link. A negative
        // result is a failure, and as the assertion is fatal the test body is then not run.
        ASSERT_GE(HqConnect(2, QStringLiteral("127.0.0.1"), feed->port(), QString(), QString(), nullptr, true, 1), 0);
        Refresh();
    }
    // The links go before the feed they talk to, and the feed before the base desk.
    void TearDown() override
    {
        // Closes channels 0 to 2 although the set-up opened just channel 2, so a link left on a
        // neighbouring channel does not reach the next test.
        for (std::uint8_t channel = 0; channel < 3; ++channel)
            HqDisconnect(channel);
        feed.reset();
        ViewDesk::TearDown();
    }
    // Reloads the named tables into the memory store the panes draw on. A test that changes those
    // tables in the back office before it opens a pane has to call this in between, or the pane
    // starts from the old rows.
    void Refresh()
    {
        RefreshMemStore(
            QStringLiteral("toperconfigure,topmenurights,topfundright,tfundinfo,tasset,tcombi,tstockinfo,"
                           "tfuturesinfo,tentruststockholder,tdictionary,tcurrencyinfo,tmarketinfo,tfuturekind"));
    }
    // Replaces the whole file, since opening for writing cuts it to nothing. The lines go under
    // operator 3 and a contract of operator 2 follows, so a pane that read the wrong section would
    // show RB2705. Lines must end with a line break, because the next section's heading is
    // appended directly behind them.
    void WriteList(const QByteArray& Lines)
    {
        QFile f(skin_->dir().file(QStringLiteral("config/layout/selectstock.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[TfrmSelectStock_selfstock_3]\n" + Lines + "[TfrmSelectStock_selfstock_2]\n1=RB2705SQ|0|0|0|0||1\n");
    }
    // Reads operator 3's section back from the file as "1=...;2=...", so both the numbering and
    // the values written by the editor can be compared in one string.
    QString Section()
    {
        IniFile ini(skin_->dir().file(QStringLiteral("config/layout/selectstock.ini")));
        QStringList lines;
        for (const auto& [k, v] : ini.entries(QStringLiteral("TfrmSelectStock_selfstock_3")))
            lines << k + QLatin1Char('=') + v;
        return lines.join(QLatin1Char(';'));
    }
    // The shown text of a contract's cell; "-" when the contract has no row.
    static QString Cell(TfrmHQQuery& Pane, const char* Code, const char* Field)
    {
        // Goes through the view's model and not the data set, so the result has the separators,
        // arrows and blanks the operator sees. Code is the report code, IF2701 and not IF2701ZJ.
        QAbstractItemModel* m = Pane.dbgBaseHQ->model();
        const int col = FieldColumn(Pane.Rows(), QLatin1String(Field));
        const int code = FieldColumn(Pane.Rows(), QStringLiteral("vc_report_code"));
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, code).data().toString() == QLatin1String(Code))
                return m->index(r, col).data().toString();
        // Differs from the empty text of a row that exists with a blank cell, so a missing
        // contract and a missing figure cannot be mixed up.
        return QStringLiteral("-");
    }
    // The report codes from the top row down, so a comparison checks the order of the list as well
    // as its members.
    static QStringList Codes(TfrmHQQuery& Pane)
    {
        QStringList out;
        QAbstractItemModel* m = Pane.dbgBaseHQ->model();
        const int code = FieldColumn(Pane.Rows(), QStringLiteral("vc_report_code"));
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, code).data().toString();
        return out;
    }
    // Held by pointer so that TearDown can end the feed before the base desk is taken down.
    std::unique_ptr<QuoteFeed> feed;
};

TEST_F(QuoteList, ListsHerContractsWithPositionsAndFollowsPushes)
{
    TfrmHQQuery pane(nullptr);
    // The width counts: the check further down that no name is cut short holds for this designed
    // size.
    pane.resize(1168, 494);
    pane.show();
    EXPECT_EQ(Codes(pane), (QStringList{u"CU2703"_qs, u"IF2701"_qs})) << "the bad line skipped, the ended one left out";
    // Just the start is compared, since pending lots may follow the bracket as " +1" or " -2".
    EXPECT_TRUE(Cell(pane, "IF2701", "vc_long_position").startsWith(u"5[2]"_qs))
        << Cell(pane, "IF2701", "vc_long_position").toStdString();
    EXPECT_EQ(Cell(pane, "IF2703", "vc_short_position"), u"-") << "held only, and the list shows no held contracts";
    EXPECT_EQ(Cell(pane, "IF2701", "en_last_price"), u"3,912.6 ") << "first quote, no arrow";
    EXPECT_EQ(Cell(pane, "IF2701", "en_avg_price"), u"3,912.6") << "5868900 / (5 x 300)";
    EXPECT_EQ(Cell(pane, "CU2703", "en_today_avg_price"), QString()) << "nothing opened today: no price, not 0";
    EXPECT_EQ(pane.SubscriptionList().size(), 2);
    // Each name drawn whole, not elided in the designed width.
    const int codes = FieldColumn(pane.Rows(), QStringLiteral("vc_report_code"));
    const int names = FieldColumn(pane.Rows(), QStringLiteral("vc_stock_name"));
    QAbstractItemModel* m = pane.dbgBaseHQ->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex name = m->index(r, names);
        // Compares the text actually painted with the model's text; a name too long for its column
        // would be painted shortened and differ.
        EXPECT_EQ(testing_support::DrawnIn(pane.dbgBaseHQ, name).text, name.data().toString())
            << m->index(r, codes).data().toString().toStdString();
    }

    // The feed pushes a rise; the timer applies it with its arrow and a new profit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.Subscribed(); }, 10000));
    // Taken before the push, so the later comparison shows that the profit was worked out again
    // and not merely that it has a value.
    const QString before = Cell(pane, "IF2701", "en_profit");
    feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"), QJsonObject{{"last", 3950000}});
    // the subscription reaches the feed over the link a moment after it was sent
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed->subscriptionCount() >= 2; }, 10000));
    // A result above 0 says the push found a subscriber. That is why the subscriptions are waited
    // for first, one for each of the two contracts listed.
    EXPECT_GT(feed->pushNow(QStringLiteral("7"), QStringLiteral("IF2701")), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(pane, "IF2701", "en_last_price") == u"3,950.0↑"; }, 10000))
        << Cell(pane, "IF2701", "en_last_price").toStdString();
    EXPECT_NE(Cell(pane, "IF2701", "en_profit"), before);
    EXPECT_EQ(Cell(pane, "IF2701", "en_profit"), u"56,100.00") << "5 x 3950 x 300 - 5868900";
    // The rise and the long side in red, the short side in green, the code and name in the
    // colour of the profit; the prices and positions bold, the code not.
    {
        QAbstractItemModel* m = pane.dbgBaseHQ->model();
        const int codes = FieldColumn(pane.Rows(), QStringLiteral("vc_report_code"));
        int row = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, codes).data().toString() == u"IF2701")
                row = r;
        ASSERT_GE(row, 0);
        // The list's falling colour is a dark green, not Qt::green, which the exchange board on
        // its black grid uses instead.
        const QColor rise(Qt::red), fall(0, 128, 0);
        const struct {
            const char* field;
            QColor colour;
            bool bold;
        } colours[] = {{"en_last_price", rise, true},       {"vc_long_position", rise, true},
                       {"vc_short_position", fall, true},   {"vc_report_code", rise, false},
                       {"en_profit", rise, false},          {"en_uplimited_price", rise, true},
                       {"en_downlimited_price", fall, true}};
        for (const auto& c : colours) {
            const QModelIndex i = m->index(row, FieldColumn(pane.Rows(), QLatin1String(c.field)));
            EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(), c.colour) << c.field;
            EXPECT_EQ(i.data(Qt::FontRole).value<QFont>().bold(), c.bold) << c.field;
        }
    }
    // A change and a loss of thousands keep their separators.
    const double settled = QString(Cell(pane, "IF2701", "en_pre_price")).remove(u',').toDouble();
    ASSERT_GT(settled, 2000);
    const struct {
        double change;
        const char* shown;
    } moves[] = {{1278, "1,278.0↑"}, {-1278, "-1,278.0↓"}};
    // The two moves run one after the other on the same row: the second takes the last price 2,556
    // below the first, so the arrow turns down together with the sign of the change.
    for (const auto& mv : moves) {
        // Back to the feed's thousandths. The rounding is needed because the product of a decimal
        // price may fall just short of the whole number, and a plain cast would cut it down by
        // one.
        feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"),
                       QJsonObject{{"last", qint64(std::llround((settled + mv.change) * 1000))}});
        EXPECT_GT(feed->pushNow(QStringLiteral("7"), QStringLiteral("IF2701")), 0);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return Cell(pane, "IF2701", "en_updown_price") == QString::fromUtf8(mv.shown); }, 10000))
            << Cell(pane, "IF2701", "en_updown_price").toStdString();
        // Lots times price times 300, less the cost, the same sum as the 56,100.00 above. The
        // English locale supplies the thousands commas and, for the fall, the leading minus.
        const double profit = 5 * (settled + mv.change) * 300 - 5868900;
        EXPECT_EQ(Cell(pane, "IF2701", "en_profit"), QLocale(QLocale::English).toString(profit, 'f', 2)) << mv.shown;
    }

    // The row's record carries the clicked price column.
    RHqEntrData row;
    // Must come before RowData, which writes the column chosen at that moment into the record.
    pane.SetPriceColumn(1);
    // Rows count from 0, so 1 is IF2701 below CU2703. Row 2 lies behind the last one and is
    // refused by the return value.
    EXPECT_TRUE(pane.RowData(1, row));
    EXPECT_EQ(row.vc_inter_code, u"IF2701ZJ");
    EXPECT_EQ(row.PriceColumn, 1);
    EXPECT_EQ(row.l_long_amount, 5);
    EXPECT_FALSE(pane.RowData(2, row));
}

// A quote link that comes up only after the pane's twenty attempts: the last attempt handed the
// list over anyway, so the pushes arrive once the link is up.
TEST_F(QuoteList, ALinkThatComesUpLateStillBringsThePushes)
{
    // Takes down the link the set-up made before the pane exists, so the pane's attempts to
    // subscribe find none.
    HqDisconnect(2);
    TfrmHQQuery pane(nullptr);
    pane.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.Subscribed(); }, 15000)) << "after the twentieth attempt";
    EXPECT_EQ(pane.tmrRefHQ->interval(), 400);
    // Subscribed() tells that the pane has handed its list over, not that the feed has it: here it
    // is true while the feed still counts no subscription.
    EXPECT_EQ(feed->subscriptionCount(), 0) << "no link yet";
    ASSERT_GE(HqConnect(2, QStringLiteral("127.0.0.1"), feed->port(), QString(), QString(), nullptr, true, 1), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed->subscriptionCount() >= 2; }, 10000));
    feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"), QJsonObject{{"last", 3950000}});
    EXPECT_GT(feed->pushNow(QStringLiteral("7"), QStringLiteral("IF2701")), 0);
    // Compares the price without what follows it, since the arrow is not the matter of this test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(pane, "IF2701", "en_last_price").startsWith(u"3,950.0"_qs); }, 10000))
        << Cell(pane, "IF2701", "en_last_price").toStdString();
}

TEST_F(QuoteList, TheCompactPaneLoadsOnItsFirstShowAndKeepsItsPositionsFromPushes)
{
    TfrmHQQueryLite pane(nullptr);
    pane.resize(900, 300);
    // The constructor loads nothing; the rows come with the first show, and the wait below is for
    // that load to reach the start of the pushes.
    EXPECT_EQ(pane.Rows().RecordCount(), 0) << "nothing before the first show";
    pane.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.QuotePushStarted(); }, 10000));
    EXPECT_EQ(Codes(pane), (QStringList{u"CU2703"_qs, u"IF2701"_qs}));
    EXPECT_TRUE(Cell(pane, "IF2701", "vc_long_position").startsWith(u"5[2]"_qs))
        << Cell(pane, "IF2701", "vc_long_position").toStdString();
    EXPECT_EQ(Cell(pane, "IF2701", "en_avg_price"), u"3,912.6") << "5868900 / (5 x 300)";
    // its columns on a black grid; the same last price shows the wide blank
    QHeaderView* h = pane.dbgBaseHQ->horizontalHeader();
    QStringList titles;
    // Walks the columns as they appear on screen; logicalIndex turns the visible position into the
    // model's column, which differ once columns are moved.
    for (int v = 0; v < 5; ++v)
        titles << pane.dbgBaseHQ->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"提醒"_qs, u"合约代码"_qs, u"合约名称"_qs, u"最新价"_qs, u"买价"_qs}));
    EXPECT_EQ(pane.dbgBaseHQ->palette().color(QPalette::Base), QColor(Qt::black));
    // The space behind the price is the wide ideographic one, as broad as an arrow, where the
    // other pane puts an ordinary blank.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(pane, "IF2701", "en_last_price") == u"3,912.6\u3000"; }, 10000))
        << Cell(pane, "IF2701", "en_last_price").toStdString();

    // A press in a price column picks what a double click hands over.
    const int cu = 0;
    // Presses and releases in the CU2703 row, which the list check above put at row 0. The cell is
    // scrolled into view first, because visualRect is measured in the viewport and a cell outside
    // it could not be hit. The index is returned so the double click can go to the same spot.
    const auto pressIn = [&](const char* Field) {
        const QModelIndex at = pane.dbgBaseHQ->model()->index(cu, FieldColumn(pane.Rows(), QLatin1String(Field)));
        pane.dbgBaseHQ->scrollTo(at);
        QTest::mousePress(pane.dbgBaseHQ->viewport(), Qt::LeftButton, {}, pane.dbgBaseHQ->visualRect(at).center());
        QTest::mouseRelease(pane.dbgBaseHQ->viewport(), Qt::LeftButton, {}, pane.dbgBaseHQ->visualRect(at).center());
        return at;
    };
    // CU2703 is stored with default amount 1, sell amount 4 and price offset 2. The bid column
    // gives mode 2 with the sell amount alone, 0 and 4; the ask column gives mode 3 with the
    // default amount alone, 1 and 0. A column that is no price gives mode 1, the default amount
    // and no offset.
    const struct {
        const char* field;
        int mode, buy, sell, offset;
    } clicks[] = {{"en_buy_price1", 2, 0, 4, 2}, {"en_sale_price1", 3, 1, 0, 2}, {"vc_stock_name", 1, 1, 0, 0}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.field);
        RHqEntrData chosen;
        pane.OnRowChosen = [&](const RHqEntrData& r) { chosen = r; };
        const QModelIndex at = pressIn(c.field);
        QTest::mouseDClick(pane.dbgBaseHQ->viewport(), Qt::LeftButton, {}, pane.dbgBaseHQ->visualRect(at).center());
        EXPECT_EQ(chosen.vc_inter_code, u"CU2703SQ");
        EXPECT_EQ(chosen.ColumnMode, c.mode);
        // Compared as one group, so a failure shows the three numbers side by side.
        EXPECT_EQ(std::tuple(chosen.l_default_amount, chosen.l_sell_amount, chosen.l_offset_price),
                  std::tuple(c.buy, c.sell, c.offset));
    }

    // A pushed rise after the subscription: the arrow.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.Subscribed(); }, 15000));
    feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"), QJsonObject{{"last", 3950000}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed->subscriptionCount() >= 2; }, 10000));
    EXPECT_GT(feed->pushNow(QStringLiteral("7"), QStringLiteral("IF2701")), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(pane, "IF2701", "en_last_price") == u"3,950.0↑"; }, 10000))
        << Cell(pane, "IF2701", "en_last_price").toStdString();
    // a Shanghai contract's push as well
    feed->setQuote(QStringLiteral("3"), QStringLiteral("CU2703"), QJsonObject{{"last", 72300000}, {"ask1", 72310000}});
    EXPECT_GT(feed->pushNow(QStringLiteral("3"), QStringLiteral("CU2703")), 0);
    // The copper price has no decimals on screen, 72,310, while the index future shows one; the
    // feed's 72310000 is in thousandths for both.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(pane, "CU2703", "en_sale_price1") == u"72,310"; }, 10000))
        << Cell(pane, "CU2703", "en_sale_price1").toStdString();

    // A new opening entrust of 3 lots reaches the pane as the subscription hands it over.
    TKwDataSet& pos = pane.Positions();
    // Finds the pending buy lots the long IF2701 row already has, flag "1" being the long side.
    // The start value of -1 stays when no such row exists, and the assertion below then stops the
    // test before a wrong sum is expected.
    double pending = -1;
    for (pos.First(); !pos.Eof(); pos.Next())
        if (pos.FieldByName(QStringLiteral("vc_inter_code")).AsString() == u"IF2701ZJ" &&
            pos.FieldByName(QStringLiteral("c_position_flag")).AsString() == u"1")
            pending = pos.FieldByName(QStringLiteral("l_prebuy_amount")).AsFloat();
    ASSERT_GE(pending, 0);
    TEntAddList adds;
    auto add = std::make_unique<orders::TDataPushItemFutureEntAdd>();
    add->vc_report_code = QStringLiteral("IF2701");
    add->c_market_no = QStringLiteral("7");
    add->c_entrust_direction = QStringLiteral("V");
    add->l_entrust_amount = 3;
    // One above the pane's mark, so the entrust counts as newer than what the pane has already
    // taken in.
    add->l_entrust_serial_no = pane.Merge().EntrustMark + 1;
    adds.push_back(std::move(add));
    // Only hands the entrust over; it is merged in a later pass, so the cell is not read until
    // Passes() has gone up.
    pane.OnMsgReceive({}, {}, {}, adds, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.Passes() > 0; }, 10000));
    // The pane adds to the lots already pending and does not replace them: with 1 pending before,
    // the text would end in "+4".
    EXPECT_TRUE(Cell(pane, "IF2701", "vc_long_position").endsWith(u"+"_qs + QString::number(pending + 3)))
        << Cell(pane, "IF2701", "vc_long_position").toStdString();
    EXPECT_EQ(pane.PendingCount(), 0);
}

// The compact holdings take the pushed quotes of the contracts they hold on their 500 ms tick:
// prices, volumes and limits, the previous settlement of the cache when the quote has none, and
// the figures that follow. Her rows are loaded at whole prices, and the fractions still go in.
TEST_F(QuoteList, TheCompactHoldingsFollowThePushedQuotesOfTheirContracts)
{
    TfrmStockHoldingLite pane(nullptr, 1);
    pane.show();
    // Looks up the long IF2701 row and returns one of its figures, or -1 when the row is missing.
    // Records count from 1 here, unlike the rows of a view's model, and the search moves the data
    // set's current record. The row is searched again on each call, so a reordering between calls
    // does not matter.
    const auto figure = [&](const char* Field) {
        TKwDataSet& rows = pane.Rows();
        for (int r = 1; r <= rows.RecordCount(); ++r) {
            rows.SetRecNo(r);
            if (rows.FieldByName(QStringLiteral("vc_report_code")).AsString() == u"IF2701" &&
                rows.FieldByName(QStringLiteral("c_position_flag")).AsString() == u"1")
                return rows.FieldByName(QLatin1String(Field)).AsFloat();
        }
        return -1.0;
    };
    ASSERT_EQ(figure("l_current_amount"), 5);
    // Prices are in thousandths but volumes are plain lots, so 7 and 9 must arrive unchanged while
    // 3949800 becomes 3,949.8.
    feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"),
                   QJsonObject{{"last", 3950000}, {"bid1", 3949800}, {"ask1", 3950200}, {"bidvol1", 7}, {"askvol1", 9}});
    // the pane's subscription reaches the feed over the link a moment after it was sent
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed->pushNow(QStringLiteral("7"), QStringLiteral("IF2701")) > 0; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return figure("en_last_price") == 3950; }, 10000)) << figure("en_last_price");
    EXPECT_DOUBLE_EQ(figure("en_buy_price1"), 3949.8);
    EXPECT_DOUBLE_EQ(figure("en_sale_price1"), 3950.2);
    EXPECT_EQ(figure("l_buy_amount1"), 7);
    EXPECT_EQ(figure("l_sale_amount1"), 9);
    // 5 x 300 x 3950 is 5,925,000; less the cost of 5,868,900 that leaves 56,100.
    EXPECT_DOUBLE_EQ(figure("en_dsyk"), 5 * 300 * 3950.0 - 5868900) << "long: multiple x lots x last - cost";
    EXPECT_DOUBLE_EQ(figure("en_deposit_occupy"), 300 * figure("en_ratio") * 5 * 3950.0);
    EXPECT_GT(figure("en_pre_price"), 0) << "the previous settlement";

    // A pushed deal is valued at the contract's quote as the quote library has it: asked once a
    // tick, and again after a newer quote was pushed.
    pane.tmrRefreshHQ->stop();
    // Numbering goes on from the last deal the pane has merged, and each call below raises it
    // first, so no deal repeats a number already seen.
    int serial = pane.Merge().DealMark;
    // Sends one opening deal of a single lot at 3950 and waits until it is merged. The deal price
    // stays the same in each call, so a last price of 3960 or 3970 in the row can only have come
    // from a quote.
    const auto deal = [&] {
        TDealList deals;
        auto d = std::make_unique<orders::TDataPushItemRealDeal>();
        d->l_entrust_serial_no = d->l_realdeal_serial_no = ++serial;
        d->l_asset_id = 31;
        d->vc_inter_code = QStringLiteral("IF2701ZJ");
        d->c_entrust_direction = QStringLiteral("V");
        d->c_invest_type = QStringLiteral("a");
        d->l_deal_amount = 1;
        d->en_deal_price = 3950;
        deals.push_back(std::move(d));
        // Read before the deal is handed over, so a pass that follows at once is still counted as
        // new.
        const int passes = pane.Passes();
        pane.OnMsgReceive(deals, {}, {}, {}, {});
        return QTest::qWaitFor([&] { return pane.Passes() > passes && pane.PendingCount() == 0; }, 10000);
    };
    ASSERT_TRUE(deal());
    EXPECT_EQ(figure("l_current_amount"), 6);
    EXPECT_EQ(figure("en_last_price"), 3950);
    feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"), QJsonObject{{"last", 3960000}});
    EXPECT_GT(feed->pushNow(QStringLiteral("7"), QStringLiteral("IF2701")), 0);
    // Waits until the push has reached the pane's queue; with the timer stopped it stays there
    // unapplied.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.QueuedQuoteCount() > 0; }, 10000));
    ASSERT_TRUE(deal());
    // The deal brings the newer price into the row by itself, ahead of the queued quote. A deal
    // valued from the row's old price would still show 3950.
    EXPECT_EQ(figure("en_last_price"), 3960) << "the pushed quote, before the tick applied it";
    // a quote the feed has but did not push is asked for after the next tick
    feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"), QJsonObject{{"last", 3970000}});
    // The feed now has 3970 but did not push it, and the library was already asked in this tick,
    // so the deal is valued at the 3960 obtained then.
    ASSERT_TRUE(deal());
    EXPECT_EQ(figure("en_last_price"), 3960) << "the same tick";
    // Takes the place of the stopped timer's tick, after which the next deal asks the library anew
    // and gets 3970.
    pane.ApplyQueuedQuotes();
    ASSERT_TRUE(deal());
    EXPECT_EQ(figure("en_last_price"), 3970) << "the next tick";
    // The 5 lots at the start and one from each of the four deals.
    EXPECT_EQ(figure("l_current_amount"), 9);
}

TEST_F(QuoteList, TheCompactPaneKeepsItsGridColourForTheNextRun)
{
    {
        TfrmHQQueryLite pane(nullptr);
        pane.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane.QuotePushStarted(); }, 10000));
        SetGridColor(pane.dbgBaseHQ, QColor(0, 0, 128));
    }
    const QString file = skin_->dir().file(QStringLiteral("UserData/3/layout/future_bg.ini"));
    // The colour is stored as a decimal number with red lowest and blue highest: blue 128 gives
    // 128 x 65536 = 8388608. Written in the usual order with red highest, navy would have come out
    // as 128.
    EXPECT_EQ(IniFile(file).readString(QStringLiteral("bgcolor"), QStringLiteral("TfrmHQQueryLite_dbgBaseHQ_BG")),
              u"8388608")
        << "navy with red in the low byte";
    // A second pane has to take the colour from the file, for the grid and for its heading; the
    // first one ended with the block above.
    TfrmHQQueryLite again(nullptr);
    again.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.QuotePushStarted(); }, 10000));
    EXPECT_EQ(again.dbgBaseHQ->palette().color(QPalette::Base), QColor(0, 0, 128));
    EXPECT_EQ(again.dbgBaseHQ->horizontalHeader()->palette().color(QPalette::Button), QColor(0, 0, 128));
}

TEST_F(QuoteList, HeldContractsComeAndGoWithTheirPositions)
{
    // Switches on the showing of held contracts for operator 3. It is set before the refresh and
    // before the pane is made, so the pane starts with it.
    bo_.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(3, 'FutureEntrsut_Param', 'chkShowHoldingStock', '1')"));
    // A second held-only contract next to IF2703: both go in one refresh.
    bo_.exec(QStringLiteral(
        "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
        "vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_position_flag, "
        "l_begin_amount, l_current_amount, l_usable_amount, en_current_cost) values (99811, 20260101, 3, 31, 311, "
        "'IC2701ZJ', '7', 'IC2701', 'F880100003', '0018', 'a', '2', '2', 1, 1, 1, 1172080)"));
    Refresh();
    TfrmHQQuery pane(nullptr);
    pane.show();
    ASSERT_TRUE(pane.ShowHoldingStock());
    EXPECT_TRUE(Cell(pane, "IF2703", "vc_short_position").startsWith(u"2[0]"_qs));
    EXPECT_EQ(Cell(pane, "IC2701", "vc_short_position"), u"1[0]");
    EXPECT_EQ(Cell(pane, "IF2703", "en_avg_price"), u"3,920.2") << "2352120 / (2 x 300)";
    // An entry of the subscription list is inter code, report code and market joined by "|". A
    // contract that is merely held has to be subscribed too, or its row would get no pushes.
    EXPECT_TRUE(pane.SubscriptionList().contains(u"IF2703ZJ|IF2703|7"_qs));

    // The positions close (her IH2701 lots too): held-only rows go, her own row keeps its place
    // without figures.
    bo_.exec(QStringLiteral("update tunitstock set l_current_amount = 0, l_begin_amount = 0 "
                            "where vc_inter_code in ('IF2703ZJ', 'IC2701ZJ', 'IF2701ZJ', 'IH2701ZJ') and l_asset_id = 31"));
    // Pending entrusts are part of the position text, so closing the lots alone could leave a "+"
    // or "-" behind; the entrusts are moved to a status that no longer counts as well.
    bo_.exec(QStringLiteral("update tentrusts set c_entrust_status = '9' "
                            "where vc_inter_code in ('IF2703ZJ', 'IC2701ZJ', 'IF2701ZJ', 'IH2701ZJ')"));
    pane.RefreshPositions();
    // IF2701 stays although its position is closed too, because it stands in her own list; IF2703
    // and IC2701 were there through their positions alone.
    EXPECT_EQ(Codes(pane), (QStringList{u"CU2703"_qs, u"IF2701"_qs}));
    // Four zeros make an empty position text, while the profit is a number and still shows as
    // 0.00.
    EXPECT_EQ(Cell(pane, "IF2701", "vc_long_position"), QString());
    EXPECT_EQ(Cell(pane, "IF2701", "en_profit"), u"0.00");
    EXPECT_FALSE(pane.SubscriptionList().contains(u"IF2703ZJ|IF2703|7"_qs));
}

// "交易所行情查询" of market 7: the exchange's live contracts, their bulk quotes, then the whole
// market's pushes with their arrows; a double click after a press on the ask column.
TEST_F(QuoteList, TheExchangeBoardListsItsMarketAndFollowsItsPushes)
{
    // Set before the board opens, so its bulk load meets a contract without a last price and has
    // to fall back on the previous settlement.
    feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2703"), QJsonObject{{"last", 0}});
    TfrmFutureMarketHQQuery board(nullptr, QStringLiteral("7"));
    board.resize(1100, 400);
    board.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.Ready(); }, 10000));
    const auto cell = [&](const char* code, const char* field) {
        QAbstractItemModel* m = board.dbgBaseHQ->model();
        const int c = FieldColumn(board.Rows(), QLatin1String(field));
        const int k = FieldColumn(board.Rows(), QStringLiteral("vc_report_code"));
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, k).data().toString() == QLatin1String(code))
                return m->index(r, c).data().toString();
        return QStringLiteral("-");
    };
    QStringList codes;
    for (int r = 0; r < board.dbgBaseHQ->model()->rowCount(); ++r)
        codes << board.dbgBaseHQ->model()->index(r, 0).data().toString();
    // IH2701 is not among the feed's securities, so its row shows that the board lists the
    // exchange's contracts from the tables and not from the quotes that happen to exist.
    EXPECT_TRUE(codes.contains(u"IF2701"_qs) && codes.contains(u"IH2701"_qs)) << codes.join(u',').toStdString();
    EXPECT_FALSE(codes.contains(u"T2703"_qs)) << "the ended contract";
    EXPECT_FALSE(codes.contains(u"CU2703"_qs)) << "another exchange's";
    EXPECT_EQ(board.dbgBaseHQ->horizontalHeader()->palette().color(QPalette::ButtonText), QColor(Qt::yellow))
        << "titles readable on the black grid";

    // The bulk load: the previous values equal the new ones, so no arrow; a last of 0 is the
    // previous settlement price with no change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell("IF2701", "en_last_price") == u"3,912.6　"; }, 10000))
        << cell("IF2701", "en_last_price").toStdString();
    EXPECT_EQ(cell("IF2703", "en_last_price"), u"3,920.2　") << "the previous price stands in";
    EXPECT_EQ(cell("IF2703", "en_updown_price"), u"0.0　");

    // A push of the whole market: a rise with its arrow, and its row repainted (the board
    // repaints only the rows a tick writes).
    int row = -1;
    for (int r = 0; r < board.dbgBaseHQ->model()->rowCount(); ++r)
        if (board.dbgBaseHQ->model()->index(r, 0).data().toString() == u"IF2701")
            row = r;
    ASSERT_GE(row, 0);
    // Must listen before the push goes out, or the signal of the repaint would be missed.
    QSignalSpy changed(board.dbgBaseHQ->model(), &QAbstractItemModel::dataChanged);
    // The board subscribes to its market as a whole, so there is one subscription however many
    // contracts it lists, against one per contract in the quote list.
    ASSERT_EQ(feed->subscriptionCount(), 1) << "the market's, answered before the board is ready";
    feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"), QJsonObject{{"last", 3950000}});
    // one push: the next would repeat the price and drop the arrow
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed->pushNow(QStringLiteral("7"), QStringLiteral("IF2701")) > 0; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cell("IF2701", "en_last_price") == u"3,950.0↑"; }, 10000))
        << cell("IF2701", "en_last_price").toStdString();
    EXPECT_TRUE(board.CallBack().Received());
    // The signal carries the top left and the bottom right cell of the changed block. The block
    // has to enclose the pushed row and run from column 0 to the last; a block around the price
    // cell alone would leave the other columns drawn with old figures.
    const bool repainted = std::any_of(changed.begin(), changed.end(), [&](const QList<QVariant>& s) {
        return s[0].toModelIndex().row() <= row && s[1].toModelIndex().row() >= row && s[0].toModelIndex().column() == 0 &&
               s[1].toModelIndex().column() == board.dbgBaseHQ->model()->columnCount() - 1;
    });
    EXPECT_TRUE(repainted) << "the pushed row asks for its repaint, every cell of it";
    // Its colours on black: a rise in red, the amounts in yellow, the limits in red and green,
    // the figures bold; the name plain white.
    const struct {
        const char* field;
        QColor colour;
        // The last price and its change are red because this push was a rise; the limits have
        // their colour by column, the upper red and the lower green.
        bool bold;
    } colours[] = {{"en_last_price", Qt::red, true},          {"en_updown_price", Qt::red, true},
                   {"l_buy_amount1", Qt::yellow, true},       {"en_uplimited_price", Qt::red, true},
                   {"en_downlimited_price", Qt::green, true}, {"vc_stock_name", Qt::white, false}};
    for (const auto& c : colours) {
        const QModelIndex i = board.dbgBaseHQ->model()->index(row, FieldColumn(board.Rows(), QLatin1String(c.field)));
        EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(), c.colour) << c.field;
        EXPECT_EQ(i.data(Qt::FontRole).value<QFont>().bold(), c.bold) << c.field;
    }

    // A press on the ask column, then a double click: the ask price with choice 3.
    const int ask = FieldColumn(board.Rows(), QStringLiteral("en_sale_price1"));
    const QModelIndex at = board.dbgBaseHQ->model()->index(row, ask);
    board.dbgBaseHQ->scrollTo(at);
    RHqEntrData chosen;
    board.OnRowChosen = [&](const RHqEntrData& d) { chosen = d; };
    // Worked out after the scrolling, since the cell's place in the viewport changes with it.
    const QPoint centre = board.dbgBaseHQ->visualRect(at).center();
    QTest::mouseClick(board.dbgBaseHQ->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(board.dbgBaseHQ->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(board.PriceChoice(), u"en_sale_price1");
    EXPECT_EQ(chosen.vc_inter_code, u"IF2701ZJ");
    EXPECT_EQ(chosen.ColumnMode, 3);
    // The record's last price has been replaced by the price chosen, here the ask, so whoever
    // takes the record over reads the chosen price from en_last_price.
    EXPECT_EQ(chosen.en_last_price, chosen.en_sale_price1);
}

// Without pushes the board subscribes again at growing intervals and stops after twenty
// tries; switching it off and on starts the timer again.
TEST_F(QuoteList, TheExchangeBoardRetriesTwentyTimesThenWaitsForTheOperator)
{
    TfrmFutureMarketHQQuery board(nullptr, QStringLiteral("7"));
    board.SetActive(true);
    EXPECT_FALSE(board.Active()) << "ignored before the set-up";
    board.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.Ready(); }, 10000));
    // Stops the board's own timer, so the twenty calls below are the only tries and the count
    // cannot run ahead.
    board.tmrRefHQ->stop();
    std::vector<int> intervals;
    for (int i = 0; i < 20; ++i) {
        board.Retry();
        intervals.push_back(board.tmrRefHQ->interval());
    }
    // The waits grow by 400 and then by 600 ms.
    EXPECT_EQ(std::vector<int>(intervals.begin(), intervals.begin() + 3), (std::vector<int>{220, 620, 1220}));
    EXPECT_EQ(board.Retries(), 20);
    // The twentieth try leaves the timer stopped, so nothing more is sent until the board is
    // switched off and on.
    EXPECT_FALSE(board.tmrRefHQ->isActive());
    board.SetActive(false);
    board.SetActive(true);
    EXPECT_TRUE(board.tmrRefHQ->isActive());
}

// Each exchange's board keeps its own grid colour for the next run; a board without one is black.
TEST_F(QuoteList, TheExchangeBoardKeepsItsGridColourPerMarket)
{
    {
        TfrmFutureMarketHQQuery board(nullptr, QStringLiteral("7"));
        board.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return board.Ready(); }, 10000));
        EXPECT_EQ(board.dbgBaseHQ->palette().color(QPalette::Base), QColor(Qt::black));
        SetGridColor(board.dbgBaseHQ, QColor(0, 0, 128));
    }
    const QString file = skin_->dir().file(QStringLiteral("UserData/3/layout/future_bg.ini"));
    // The key ends in the market number, which keeps one exchange's colour apart from another's in
    // the same file.
    EXPECT_EQ(IniFile(file).readString(QStringLiteral("bgcolor"), QStringLiteral("FutureMarketHQQuery_Layout_Grid_BG7")),
              u"8388608");
    // Market 3 has no stored colour and must come up black; if the boards shared one key it would
    // be navy as well.
    const struct {
        const char* market;
        QColor colour;
    } boards[] = {{"7", QColor(0, 0, 128)}, {"3", QColor(Qt::black)}};
    for (const auto& b : boards) {
        SCOPED_TRACE(b.market);
        TfrmFutureMarketHQQuery board(nullptr, QLatin1String(b.market));
        board.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return board.Ready(); }, 10000));
        EXPECT_EQ(board.dbgBaseHQ->palette().color(QPalette::Base), b.colour);
        EXPECT_EQ(board.dbgBaseHQ->horizontalHeader()->palette().color(QPalette::Button), b.colour);
    }
}

TEST_F(QuoteList, ManyContractsFetchInBatchesOfFifty)
{
    std::vector<std::pair<QString, QString>> items;
    // Even places hold IF2703 and odd ones IF2701. Repeats are not merged: 120 items asked for
    // bring 120 quotes back.
    for (int i = 0; i < 120; ++i)
        items.emplace_back(QStringLiteral("7"), i % 2 ? QStringLiteral("IF2701") : QStringLiteral("IF2703"));
    std::vector<int> batches;
    const auto quotes = FetchQuotesAsync(items, true, [&](int n) { batches.push_back(n); });
    // The callback gets the size of each batch, and the last one takes what is left: 50 + 50 + 20.
    EXPECT_EQ(batches, (std::vector<int>{50, 50, 20}));
    ASSERT_EQ(quotes.size(), 120u);
    // Place 1 was asked as IF2701 and holds its price, so the results keep the order of the
    // request over the batches.
    EXPECT_EQ(quotes[1].v[3], 3912.6) << "prices in units";

    // The load thread hands its undivided results to its owner's thread and waits there.
    QObject owner;
    THqLoadThread thread;
    thread.AddItem(QStringLiteral("7"), QStringLiteral("IF2701"));
    thread.AddItem(QStringLiteral("7"), QStringLiteral("NOSUCH"));
    // Below any real count, so a report of 0 results would still end the wait and fail at the
    // comparison instead of running into the time limit.
    int told = -1;
    double last = 0;
    bool onOwnerThread = false;
    thread.SetOwnerWindow(&owner, [&](THqLoadThread* From, int Count) {
        told = Count;
        onOwnerThread = QThread::currentThread() == owner.thread();
        // The results are read inside the handler, while the load thread waits for it to return.
        if (!From->Results().empty())
            last = From->Results().front().v[3];
    });
    thread.start();
    // The wait has to keep this thread's events running, since the handler is run here. Calling
    // thread.wait() first would block both sides: this thread on the load thread, and that one on
    // the handler.
    ASSERT_TRUE(QTest::qWaitFor([&] { return told >= 0; }, 10000));
    EXPECT_EQ(told, 1) << "the unknown contract brings nothing";
    EXPECT_TRUE(onOwnerThread);
    EXPECT_EQ(last, 3912600) << "thousandths, as they came";
    // Lets the thread end before it leaves the scope; a QThread destroyed while still running
    // brings the program down.
    thread.wait();
}

TEST_F(QuoteList, EditorKeepsTheListAndRefusesWhatIsMissing)
{
    // One attempt to add or replace a contract. The steps build on each other: a confirmed one
    // changes the file, and the next editor opens on the result.
    struct Step {
        const char* what;
        const char* code;  // typed into the picker; empty: none
        int dir1;
        const char* price1;
        const char* amount;
        const char* hotKey;
        bool replace;
        const char* message;         // the box shown; nullptr: none
        const char* section;         // the section after "确认"; nullptr: not confirmed
        const char* kept = nullptr;  // "code|key|amount" of the listed row a refused replace leaves
    } steps[] = {
        {"no contract", "", 0, "", "1", "", false, "请输入合约代码。", nullptr},
        {"no reminder price", "IF2703ZJ", 1, "", "1", "", false, "请输入提醒价格1", nullptr},
        {"no amount", "IF2703ZJ", 0, "", "", "", false, "请输入默认开仓数量。", nullptr},
        {"hot key of CU2703 in another case", "IF2703ZJ", 0, "", "1", "a", false, "快捷键冲突，请重新输入。", nullptr},
        {"a new contract heads the list", "IF2703ZJ", 1, "0", "3", "9", false, nullptr,
         "1=IF2703ZJ|1|0|0|0|9|3|0|0;2=CU2703SQ|0|0|0|0|A|1|4|2;3=IF2701ZJ|1|0|0|0|12|2|0|0"},
        {"replacing keeps its own key", "CU2703SQ", 0, "", "6", "A", true, "该合约代码已经设置,是否替换?",
         "1=IF2703ZJ|1|0|0|0|9|3|0|0;2=CU2703SQ|0|0|0|0|A|6|4|2;3=IF2701ZJ|1|0|0|0|12|2|0|0"},
        {"a replace taking another contract's key keeps the listed row", "CU2703SQ", 0, "", "8", "12", true,
         "该合约代码已经设置,是否替换?|快捷键冲突，请重新输入!", nullptr, "CU2703SQ|A|6"},
    };
    // Written once, before the loop. The fifth step then puts IF2703 on top and moves the others
    // down, the sixth changes CU2703 from 1 to 6 in its place, and the last is judged against that
    // 6.
    WriteList("1=CU2703SQ|0|0|0|0|A|1|4|2\n2=IF2701ZJ|1|0|0|0|12|2\n");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        TfrmFutureSelectStock editor(nullptr);
        editor.show();
        if (*s.code)
            editor.bcStock->SetInterCode(QLatin1String(s.code));
        else
            editor.bcStock->Clear();
        // The position in the box is the direction number itself, as the saved "IF2703ZJ|1|"
        // shows.
        editor.cboPrice1->setCurrentIndex(s.dir1);
        editor.edtRemindPrice1->setText(QLatin1String(s.price1));
        editor.edtDefalultAmount->setText(QLatin1String(s.amount));
        editor.edtSelectStock->setText(QLatin1String(s.hotKey));
        QStringList seen;
        // Has to be arranged before the click, because a modal box would hold the click until it
        // is answered. The number of boxes follows from the "|" in the message: none without a
        // message, two for the replace that is agreed to and then refused over its hot key.
        testing_support::AnswerBoxes(&seen, s.message ? int(QString::fromUtf8(s.message).count(u'|')) + 1 : 0, &editor);
        editor.btnAddStockClick();
        EXPECT_EQ(seen.join(u'|'), QString::fromUtf8(s.message ? s.message : ""));
        // The replace was agreed to but the key "12" belongs to IF2701, so nothing of it may
        // stick: the row must still read A and 6, not 12 and 8. It is read from the open editor,
        // since nothing is confirmed.
        if (s.kept) {
            const QStringList k = QString::fromUtf8(s.kept).split(u'|');
            const std::vector<TSelfStockEntry> rows = editor.Edited();
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&](const TSelfStockEntry& e) { return e.code == k[0]; });
            ASSERT_NE(row, rows.end());
            EXPECT_EQ(row->hotKey, k[1]);
            EXPECT_EQ(row->defaultAmount, k[2].toInt());
        }
        if (!s.section)
            continue;
        QStringList saved;
        // A changed list asks once whether to save, and the file is compared after the answer.
        testing_support::AnswerBoxes(&saved, 1, &editor);
        editor.btnConfirmClick();
        EXPECT_EQ(saved, QStringList{u"自选股信息发生变化,是否保存？"_qs});
        EXPECT_EQ(editor.result(), 6);
        EXPECT_EQ(Section(), QString::fromUtf8(s.section));
    }

    // The picker takes a contract by its code and the list's first match.
    {
        TfrmFutureSelectStock picked(nullptr);
        picked.show();
        QLineEdit* code = picked.bcStock->CodeEdit();
        code->setFocus();
        EXPECT_EQ(code->text(), u"IF2703") << "the top row's contract";
        // Selects the text already there, so the typing replaces IF2703 and is not added to it.
        QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(code, QStringLiteral("CU2703"));
        EXPECT_TRUE(picked.bcStock->List()->Shown()) << picked.bcStock->List()->Items.join(u';').toStdString();
        QTest::keyClick(code, Qt::Key_Down);
        QTest::keyClick(code, Qt::Key_Return);
        EXPECT_EQ(picked.bcStock->GetInterCode(), u"CU2703SQ") << code->text().toStdString();
    }

    // Moving the top row up does nothing; down swaps it with the next; cancel writes nothing.
    TfrmFutureSelectStock editor(nullptr);
    editor.show();
    // Lets the events of the first show run before the buttons work on the list.
    QApplication::processEvents();
    editor.btnUpClick();
    EXPECT_EQ(editor.Edited().front().code, u"IF2703ZJ");
    editor.btnDownClick();
    EXPECT_EQ(editor.Edited().front().code, u"CU2703SQ");
    EXPECT_EQ(editor.Edited().at(1).code, u"IF2703ZJ");
    editor.btnCancelClick();
    // Cancelling ends with 2 against the 6 of confirming, and the file still begins with IF2703
    // although the open editor had CU2703 on top.
    EXPECT_EQ(editor.result(), 2);
    EXPECT_TRUE(Section().startsWith(u"1=IF2703ZJ"_qs));
    // The compact editor keeps the sell-open amount and level of a contract it replaces.
    {
        TfrmFutureSelectStockLite lite(nullptr);
        lite.show();
        // Checked before use, since both fields are reached through pointers below.
        ASSERT_TRUE(lite.edtSaleAmount && lite.edtOffsetPrice);
        EXPECT_EQ(lite.width(), 619);
        lite.bcStock->SetInterCode(QStringLiteral("CU2703SQ"));
        lite.edtDefalultAmount->setText(QStringLiteral("6"));
        lite.edtSaleAmount->setText(QStringLiteral("7"));
        lite.edtOffsetPrice->setText(QStringLiteral("1"));
        lite.edtSelectStock->setText(QStringLiteral("A"));
        QStringList seen;
        // Two boxes, in this order: the question about replacing from the add button, then the one
        // about saving from the confirm button.
        testing_support::AnswerBoxes(&seen, 2, &lite);
        lite.btnAddStockClick();
        lite.btnConfirmClick();
        EXPECT_EQ(seen, (QStringList{u"该合约代码已经设置,是否替换?"_qs, u"自选股信息发生变化,是否保存？"_qs}));
        // The pieces after the hot key are the default amount 6, the sell amount 7 and the offset
        // 1 typed above. The direction 1 was not typed: CU2703 was stored with 0, and the editor
        // opened on the top row IF2703, whose direction is 1.
        EXPECT_TRUE(Section().contains(u"CU2703SQ|1|0|0|0|A|6|7|1"_qs))
            << "the direction shown stays chosen" << Section().toStdString();
    }
    // An unchanged list closes with 6 and asks nothing.
    TfrmFutureSelectStock again(nullptr);
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] { again.btnConfirmClick(); });
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(again.result(), 6);
}

TEST_F(QuoteList, SearchConditionsOfferTheFuturesMarketsAndKinds)
{
    TfrmHQQuery pane(nullptr);
    // The pane is not shown in this test, so isVisible would be false for any of its buttons;
    // isVisibleTo asks whether the button would appear along with the pane.
    EXPECT_FALSE(pane.btnSearchDefine->isVisibleTo(&pane)) << "高级查询 stays hidden";
    TfrmSearchDefineHQ dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), u"自定义行情查询条件设置");
    QStringList markets;
    // An item is a value and its caption with "|" between, and just the value is compared.
    for (const QString& item : dialog.bcmrkt->Items())
        markets << item.section(u'|', 0, 0);
    // Without this an empty list would pass, as the loop below would have nothing to check.
    EXPECT_FALSE(markets.isEmpty());
    for (const QString& m : markets)
        EXPECT_TRUE(QStringLiteral("Y,3,4,7,9").split(u',').contains(m)) << m.toStdString();
    QStringList kinds;
    for (const QString& item : dialog.bcftrknd1->Items())
        kinds << item.section(u'|', 0, 0);
    EXPECT_TRUE(kinds.contains(u"IF"_qs) && kinds.contains(u"CU"_qs)) << kinds.join(u',').toStdString();
    // Both pickers are filled first, so the empty values afterwards are the work of
    // ResetConditions and not merely the state the dialog opened in.
    dialog.bcmrkt->SetValue(QStringLiteral("7"));
    dialog.bcstckcd1->SetInterCode(QStringLiteral("IF2701ZJ"));
    dialog.ResetConditions();
    EXPECT_TRUE(dialog.bcmrkt->GetValue().isEmpty());
    EXPECT_TRUE(dialog.bcstckcd1->GetInterCode().isEmpty());
}

}  // namespace
