// The basis board over the demo back office and its quote feed: lines from lina's selection,
// snapshots and pushes applied by the timer, the basis, the cell texts, the reload after
// "行情设置" and the double click into the desk's ticket.
#include "orders/spread/spreadhqquery.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "futures/services/futurepublic.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/spread/formspreadingtrade.h"
#include "orders/spread/fqcombitemplates.h"
#include "orders/spread/futurequerydesk.h"
#include "orders/spread/pairtrade.h"
#include "orders/spread/selectspreadstock.h"
#include "orders/spread/spreadfuturehqquery.h"
#include "orders/spread/tests/hostedbasket.h"
#include "platform/quoteapi/hqwire.h"
#include "quotes/hqpacket.h"
#include "testing/drawn.h"

#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using namespace orders;
using spread_testing::HostedBasket;

// Sends a quote through its wire form and back: BuildRealTime packs it, AssignReply parses the
// bytes and ToRealTime turns the result into the board's record. A change on either side of the
// wire format shows up here without a feed or a window.
TEST(SpreadBoardWire, ARealTimeFuturesReplyBecomesTheBoardsQuoteAndKeysBecomeEntries)
{
    // Wire prices are whole thousandths, so 3900200 has to come out as 3900.2. Volumes travel
    // unscaled, so 1234 stays 1234. Each field gets its own number, so two swapped fields cannot
    // pass unnoticed.
    hqwire::Quote q;
    q.marketType = 0x4011;  // a futures market type of the feed
    q.code = "IF2703";
    q.open = 3900200, q.high = 3950400, q.low = 3890000, q.last = 3930600, q.volume = 1234;
    q.bidPrice[0] = 3930400, q.bidVolume[0] = 7, q.askPrice[0] = 3930800, q.askVolume[0] = 9;
    q.replacePrice = 3920200, q.upLimit = 4312200, q.downLimit = 3528200;
    std::string bytes = hqwire::BuildRealTime(q);
    TAutoPushHQ reply([](void*) {});
    // Fatal on failure, because everything below reads the parsed reply.
    ASSERT_TRUE(reply.AssignReply(bytes.data(), int(bytes.size())));
    const RQHRealTime r = ToRealTime(reply);
    EXPECT_EQ(r.Code, u"IF2703"_qs);
    // The expected market goes through the same mapping function, so this line proves that the
    // market type arrives, not which number it maps to.
    EXPECT_EQ(r.Market, MarketTypeToMarketNo(q.marketType));
    EXPECT_DOUBLE_EQ(r.Open(), 3900.2);
    EXPECT_DOUBLE_EQ(r.High(), 3950.4);
    EXPECT_DOUBLE_EQ(r.Low(), 3890.0);
    EXPECT_DOUBLE_EQ(r.Last(), 3930.6);
    EXPECT_DOUBLE_EQ(r.Volume(), 1234) << "volumes are counts, not thousandths";
    EXPECT_DOUBLE_EQ(r.Bid(), 3930.4);
    EXPECT_DOUBLE_EQ(r.BidVolume(), 7);
    EXPECT_DOUBLE_EQ(r.Ask(), 3930.8);
    EXPECT_DOUBLE_EQ(r.AskVolume(), 9);
    // The feed's replacePrice is what the board reads as the previous settlement: 3920200 becomes
    // 3920.2.
    EXPECT_DOUBLE_EQ(r.PreSettle(), 3920.2);
    EXPECT_DOUBLE_EQ(r.UpLimit(), 4312.2);
    EXPECT_DOUBLE_EQ(r.DownLimit(), 3528.2);

    // A key reads inter code, report code, market. Its entry is the market character followed by
    // the report code, so "IF2703ZJ|IF2703|7" gives the seven bytes "7IF2703". Entries follow each
    // other without a separator, and the inter code is dropped.
    const QByteArray entries = SubscriptionEntries({u"IF2703ZJ|IF2703|7"_qs, u"600028SS|600028|1"_qs});
    EXPECT_EQ(entries, QByteArray("7IF2703", 7) + QByteArray("1600028", 7));
}

// Fixture for the single contract board. A test writes the selection file with Select, builds
// board_ (or desk_, which brings its own board) and then reads the data set by inter code and
// field name. Quotes reach the lines only while events are processed, so checks on prices come
// after WaitLast.
class BasisBoard : public HostedBasket {
protected:
    // The base comes first, as the cache refresh and the operator lookup need its session. The
    // selection file is removed last, so that lines left by an earlier run cannot load into a
    // test's board.
    void SetUp() override
    {
        HostedBasket::SetUp();
        RefreshMemStore(u"tfuturesinfo,tmarketinfo,tcurrency"_qs);
        GetOperatorNo(op_);
        QFile::remove(SelectSpreadStockFile());
    }
    // The windows go before HostedBasket::TearDown, while the feed and back office they work with
    // still stand. The files go as well, since they outlive the process and would leak into the
    // next test.
    void TearDown() override
    {
        board_.reset();
        desk_.reset();
        QFile::remove(SelectSpreadStockFile());
        QFile::remove(SpreadTemplateFile());
        HostedBasket::TearDown();
    }
    // Has to run before the board is built or LoadSelection is called, because the board reads the
    // file at those moments. The ASSERT leaves only this helper: after a failed write the calling
    // test still goes on.
    void Select(const std::vector<TSpreadStockRow>& Rows)
    {
        ASSERT_TRUE(WriteSpreadStocks(SelectSpreadStockFile(), op_, Rows));
    }
    // Valid only once board_ is built. Tests that go through the desk leave board_ empty and must
    // read the desk's board directly.
    TKwDataSet& Lines() { return *board_->qryBaseHQ; }
    // Finds a line by its inter code, since its position depends on the order of the file. Gives
    // the first match, or -1 if the contract has no line.
    int Row(const QString& Inter)
    {
        for (int r = 0; r < Lines().RecordCount(); ++r)
            if (Lines().TextAt(r, Lines().FieldByName(u"vc_inter_code"_qs).Index()) == Inter)
                return r;
        return -1;
    }
    // A missing line gives an invalid QVariant, and that also answers true to isNull(). A test
    // that expects an empty cell should therefore check the line count first, or it would pass for
    // a line that was never loaded.
    QVariant Value(const QString& Inter, const char* Field)
    {
        const int r = Row(Inter);
        return r < 0 ? QVariant() : Lines().ValueAt(r, Lines().FieldByName(QString::fromLatin1(Field)).Index());
    }
    // The timer has applied a quote with this last price to the contract's line.
    bool WaitLast(const QString& Inter, double Last)
    {
        // qWaitFor keeps processing events while it polls, which is what lets the board's timer
        // run. After 10000 ms it gives up with false, so callers wrap it in ASSERT_TRUE.
        return QTest::qWaitFor(
            [&] {
                const QVariant v = Value(Inter, "en_last_price");
                // The null check is needed because an empty cell converts to 0.0 and would match a
                // wait for a price of 0.
                return !v.isNull() && qAbs(v.toDouble() - Last) < 1e-9;
            },
            10000);
    }
    // Set in SetUp and passed to every write of a selection, so that the rows are stored for the
    // operator the board loads them for.
    QString op_;
    std::unique_ptr<TfrmSpreadHQQuery> board_;
    std::unique_ptr<TfrmSpreadingTrade> desk_;
};

// Follows one contract from the file to the drawn cell: load, snapshot, a push above the previous
// settlement and one below it.
TEST_F(BasisBoard, ChosenContractsShowTheirSnapshotPushesAndBasis)
{
    // An unticked row and a repeated one give no line of their own.
    Select({{u"IF2703ZJ"_qs, true}, {u"IF2701ZJ"_qs, false}, {u"IF2703ZJ"_qs, true}});
    board_ = std::make_unique<TfrmSpreadHQQuery>(nullptr);
    // No LoadSelection call comes before this, so the constructor itself has loaded the file. Of
    // the three rows, one is unticked and one repeats, which leaves one line.
    ASSERT_EQ(Lines().RecordCount(), 1);
    EXPECT_EQ(Value(u"IF2703ZJ"_qs, "vc_report_code").toString(), u"IF2703"_qs);
    EXPECT_EQ(Value(u"IF2703ZJ"_qs, "vc_target_code").toString(), u"000300SS"_qs);
    EXPECT_EQ(board_->SubscribedKeys(), QStringList{u"IF2703ZJ|IF2703|7"_qs});

    // The snapshot: the basis is the last price less the CSI 300 index's, tens of points.
    ASSERT_TRUE(WaitLast(u"IF2703ZJ"_qs, 3920.0));
    EXPECT_DOUBLE_EQ(Value(u"IF2703ZJ"_qs, "en_buy_price1").toDouble(), 3919.8);
    EXPECT_DOUBLE_EQ(Value(u"IF2703ZJ"_qs, "en_sale_price1").toDouble(), 3920.2);
    // The index level is not fixed by the test but worked back from the basis: basis = last -
    // index, so index = last - basis. It is kept to check the basis again after the push.
    const double index = 3920.0 - Value(u"IF2703ZJ"_qs, "en_basic_diff").toDouble();
    EXPECT_GT(index, 3500);
    EXPECT_LT(index, 3920.0);

    // A push moves the line; texts and colours against the previous settlement.
    feed_->setQuote(u"7"_qs, u"IF2703"_qs,
                    QJsonObject{{"last", 3931400}, {"bid1", 3931200}, {"ask1", 3931600}, {"replace", 3920200}});
    // A result below 1 ends the test here, instead of letting the wait below run for its full ten
    // seconds.
    ASSERT_GE(feed_->pushNow(u"7"_qs, u"IF2703"_qs), 1);
    ASSERT_TRUE(WaitLast(u"IF2703ZJ"_qs, 3931.4));
    // The row number is used again after the second push, which relies on pushes updating a line
    // in place.
    const int r = Row(u"IF2703ZJ"_qs);
    EXPECT_DOUBLE_EQ(Value(u"IF2703ZJ"_qs, "en_pre_price").toDouble(), 3920.2);
    // 3931.4 less the previous settlement 3920.2 is 11.2. The subtraction leaves binary rounding,
    // hence EXPECT_NEAR.
    EXPECT_NEAR(Value(u"IF2703ZJ"_qs, "en_updown_price").toDouble(), 11.2, 1e-9);
    EXPECT_EQ(board_->CellText(r, u"en_last_price"_qs), u"3,931.4↑"_qs);
    EXPECT_EQ(board_->CellText(r, u"en_updown_price"_qs), u"11.2↑"_qs);
    EXPECT_NEAR(Value(u"IF2703ZJ"_qs, "en_basic_diff").toDouble(), 3931.4 - index, 1e-4) << "against the same index";
    const QString basis = board_->CellText(r, u"en_basic_diff"_qs);
    // Unlike the last price, shown as "3,931.4", the basis has no thousands separator.
    EXPECT_FALSE(basis.contains(u','));
    // section(u'.', 1) is the part after the decimal point, empty for a whole number. Four digits
    // at most means that a difference such as 11.2 never shows its binary tail.
    EXPECT_LE(basis.section(u'.', 1).size(), 4) << basis.toStdString() << ": general format, no float noise";
    EXPECT_EQ(board_->CellColor(r, u"en_last_price"_qs), QColor(Qt::red));
    // An invalid colour means that the board sets none for this column; only price cells are
    // coloured by their direction.
    EXPECT_FALSE(board_->CellColor(r, u"vc_report_code"_qs).isValid());
    EXPECT_EQ(board_->CellText(r, u"l_market_deal_amount"_qs).isEmpty(), false);
    // The grid draws the board's text, colour and weight.
    const QModelIndex last = board_->dbgBaseHQ->model()->index(r, 4);
    // The checks above ask the board; from here on they ask the grid, so a model that stopped
    // passing on text, colour or weight would fail here alone.
    EXPECT_EQ(testing_support::DrawnIn(board_->dbgBaseHQ, last).text, u"3,931.4↑"_qs);
    EXPECT_EQ(last.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(last.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(board_->dbgBaseHQ->model()->index(r, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(board_->dbgBaseHQ->model()->headerData(3, Qt::Horizontal).toString(), u"基差"_qs);
    // Column numbers are positions in the grid's model, so a field added in front of these columns
    // shifts the 0, 3, 4 and 18 used here.
    EXPECT_TRUE(board_->dbgBaseHQ->isColumnHidden(18)) << "the inter code is not a column";

    // A push below the settlement turns the line green.
    feed_->setQuote(u"7"_qs, u"IF2703"_qs, QJsonObject{{"last", 3910000}, {"replace", 3920200}});
    ASSERT_GE(feed_->pushNow(u"7"_qs, u"IF2703"_qs), 1);
    ASSERT_TRUE(WaitLast(u"IF2703ZJ"_qs, 3910.0));
    // 3910.0 lies 10.2 below the settlement of 3920.2, so the arrow turns down. The text keeps one
    // decimal even for a whole number.
    EXPECT_EQ(board_->CellText(r, u"en_last_price"_qs), u"3,910.0↓"_qs);
    EXPECT_EQ(board_->CellColor(r, u"en_updown_price"_qs), QColor(Qt::darkGreen));
}

// Separates two things that a reload treats differently: the lines are rebuilt from the file,
// while the subscription only grows.
TEST_F(BasisBoard, AReloadAddsOnlyNewContractsToTheSubscriptionAndDropsRemovedLines)
{
    Select({{u"IF2703ZJ"_qs, true}});
    board_ = std::make_unique<TfrmSpreadHQQuery>(nullptr);
    // The first snapshot must be in before the reload. Otherwise the empty price checked further
    // down could simply be a snapshot still on its way.
    ASSERT_TRUE(WaitLast(u"IF2703ZJ"_qs, 3920.0));

    Select({{u"IF2701ZJ"_qs, true}, {u"IF2703ZJ"_qs, true}});
    board_->LoadSelection();
    ASSERT_EQ(Lines().RecordCount(), 2);
    EXPECT_EQ(Lines().TextAt(0, Lines().FieldByName(u"vc_inter_code"_qs).Index()), u"IF2701ZJ"_qs) << "file order";
    // Lines stand in file order, keys in the order they were subscribed: IF2703 was there first,
    // so it stays in front although the file now lists it second.
    EXPECT_EQ(board_->SubscribedKeys(), (QStringList{u"IF2703ZJ|IF2703|7"_qs, u"IF2701ZJ|IF2701|7"_qs}));
    // Only the new contract gets a snapshot; the kept one waits for its next push.
    ASSERT_TRUE(WaitLast(u"IF2701ZJ"_qs, 3950.0));
    // The rebuilt line lost its 3920.0. It is checked after IF2701's snapshot came in, so a second
    // snapshot for IF2703 would have had time to show.
    EXPECT_TRUE(Value(u"IF2703ZJ"_qs, "en_last_price").isNull());

    // A removed contract keeps its subscription; its pushes find no line.
    Select({{u"IF2701ZJ"_qs, true}});
    board_->LoadSelection();
    ASSERT_EQ(Lines().RecordCount(), 1);
    EXPECT_EQ(board_->SubscribedKeys().size(), 2);
    feed_->setQuote(u"7"_qs, u"IF2703"_qs, QJsonObject{{"last", 3999000}});
    feed_->setQuote(u"7"_qs, u"IF2701"_qs, QJsonObject{{"last", 3960000}});
    // The removed contract is pushed before the kept one, so that waiting for IF2701's 3960.0 also
    // leaves time for IF2703's push to be handled before the lines are counted.
    ASSERT_GE(feed_->pushNow(u"7"_qs, u"IF2703"_qs), 1);
    ASSERT_GE(feed_->pushNow(u"7"_qs, u"IF2701"_qs), 1);
    ASSERT_TRUE(WaitLast(u"IF2701ZJ"_qs, 3960.0));
    EXPECT_EQ(Lines().RecordCount(), 1);

    // An empty section empties the board.
    Select({});
    board_->LoadSelection();
    EXPECT_EQ(Lines().RecordCount(), 0);
}

// The basis depends on a back office query, the prices on the feed. A failure of the first must
// not hold up the second, stop the loading loop or open a message box.
TEST_F(BasisBoard, AFailingUnderlyingQueryLeavesTheBasisEmptyAndTheLoadGoesOn)
{
    // The probe is never run. It only tells which service carries the query, so that the failure
    // can be set on that service without writing its number into the test.
    TKWQuery probe;
    probe.SetQueryName(u"FutureHQDiff"_qs);
    const QString service = probe.BuildRequest(kwExecQuery).Service;
    ASSERT_FALSE(service.isEmpty());
    // The caches are read before: the same service answers their tables.
    futures::GetFutureTick(u"IF2701ZJ"_qs);
    bo_.office().failService(service, 7, u"查询暂停"_qs);
    Select({{u"IF2701ZJ"_qs, true}, {u"IF2703ZJ"_qs, true}});
    // The board is built inside the collector, since the query already runs while the lines load.
    // The ASSERT within the lambda leaves only the lambda, so the checks below still run.
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        board_ = std::make_unique<TfrmSpreadHQQuery>(nullptr);
        ASSERT_TRUE(WaitLast(u"IF2703ZJ"_qs, 3920.0));
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    ASSERT_EQ(Lines().RecordCount(), 2) << "every line loaded";
    EXPECT_TRUE(Value(u"IF2701ZJ"_qs, "en_basic_diff").isNull());
    EXPECT_TRUE(Value(u"IF2703ZJ"_qs, "en_basic_diff").isNull());
    // Both contracts are subscribed even though their underlying query failed.
    EXPECT_EQ(board_->SubscribedKeys().size(), 2);

    // Once the query answers again, the next quote brings the basis.
    bo_.office().clearServiceOverrides(service);
    feed_->setQuote(u"7"_qs, u"IF2703"_qs, QJsonObject{{"last", 3925000}});
    ASSERT_GE(feed_->pushNow(u"7"_qs, u"IF2703"_qs), 1);
    // Waiting for the new price also waits for the basis, which is filled by the same quote.
    ASSERT_TRUE(WaitLast(u"IF2703ZJ"_qs, 3925.0));
    const double basis = Value(u"IF2703ZJ"_qs, "en_basic_diff").toDouble();
    EXPECT_GT(basis, 0);
    // With no index value the basis would equal the price, 3925, so the bound of 200 tells a real
    // index from a missing one.
    EXPECT_LT(basis, 200) << "against the index, not the price";
}

// Runs the whole way through the desk: the board docked on its page, a real double click in the
// grid, the switch of page and the contract in the ticket.
TEST_F(BasisBoard, ADoubleClickHandsTheContractToTheDesksTicket)
{
    Select({{u"IF2701ZJ"_qs, true}, {u"IF2703ZJ"_qs, true}});
    RefreshMemStore(u"tasset,tcombi,topfundright,tdictionary"_qs);
    // Any older template file is cleared first, so that the desk opens with the demo templates
    // alone.
    QFile::remove(SpreadTemplateFile());
    InstallDemoSpreadTemplates();
    // Boxes shown while the desk opens are answered and their texts dropped; this test is not
    // about them.
    testing_support::RefuseBoxesDuring([&] {
        desk_ = std::make_unique<TfrmSpreadingTrade>();
        desk_->show();
        QCoreApplication::processEvents();
    });
    // The desk makes and owns this board, so board_ stays empty and the fixture's Lines() and
    // Value() cannot be used here.
    TfrmSpreadHQQuery* board = desk_->SpotBoard;
    ASSERT_TRUE(board);
    EXPECT_EQ(board->parentWidget(), desk_->tsfuturestock) << "docked on its page";
    ASSERT_EQ(board->qryBaseHQ->RecordCount(), 2);
    // Starts from another page, so that the later check on the trade page proves that the double
    // click switched to it.
    desk_->pgcfuturestock->setCurrentWidget(desk_->tsfuturestockentrust);
    // Row 1 is IF2703, the second row of the file. Picking a row other than the first shows that
    // the clicked contract is handed over, not just the top one.
    board->dbgBaseHQ->setCurrentIndex(board->dbgBaseHQ->model()->index(1, 0));
    const QRect cell = board->dbgBaseHQ->visualRect(board->dbgBaseHQ->model()->index(1, 0));
    // A click outside the viewport would hit no cell and make the test fail further down for no
    // visible reason, so the geometry is checked here and printed.
    ASSERT_TRUE(board->dbgBaseHQ->viewport()->rect().contains(cell.center()))
        << cell.y() << " in " << board->dbgBaseHQ->viewport()->height() << " visible " << board->dbgBaseHQ->isVisible();
    testing_support::RefuseBoxesDuring([&] {
        QTest::mouseClick(board->dbgBaseHQ->viewport(), Qt::LeftButton, {},
                          board->dbgBaseHQ->visualRect(board->dbgBaseHQ->model()->index(1, 0)).center());
        QTest::mouseDClick(board->dbgBaseHQ->viewport(), Qt::LeftButton, {},
                           board->dbgBaseHQ->visualRect(board->dbgBaseHQ->model()->index(1, 0)).center());
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(desk_->pgcfuturestock->currentWidget(), desk_->tsfuturestocktrade);
    EXPECT_EQ(desk_->TemplateForm->bcStockCode->GetInterCode(), u"IF2703ZJ"_qs);
}

}  // namespace

namespace {

// Fixture for the board of contract pairs, on top of BasisBoard's session, operator and desk. It
// adds the pairs file and pairs_. Lines are addressed by row here, because one contract can be a
// leg of several pairs and so does not identify a line.
class PairBoard : public BasisBoard {
protected:
    void SetUp() override
    {
        BasisBoard::SetUp();
        QFile::remove(SelectSpreadFutureStockFile());
    }
    // pairs_ goes first for the same reason as the windows in BasisBoard: the base shuts down what
    // it is connected to.
    void TearDown() override
    {
        pairs_.reset();
        QFile::remove(SelectSpreadFutureStockFile());
        BasisBoard::TearDown();
    }
    TKwDataSet& Pairs() { return *pairs_->qryBaseHQ; }
    // There is no guard for a missing row, so the record count has to be checked before this is
    // called.
    QVariant PairValue(int Row, const char* Field)
    {
        return Pairs().ValueAt(Row, Pairs().FieldByName(QString::fromLatin1(Field)).Index());
    }
    // Takes the field as well, since the two legs of a line are filled by separate quotes. A value
    // computed from both legs is settled only after a wait for each of them.
    bool WaitPair(int Row, const char* Field, double V)
    {
        return QTest::qWaitFor(
            [&] {
                const QVariant v = PairValue(Row, Field);
                return !v.isNull() && qAbs(v.toDouble() - V) < 1e-9;
            },
            10000);
    }
    std::unique_ptr<TfrmSpreadFutureHQQuery> pairs_;
};

TEST_F(PairBoard, OneQuoteMovesEveryPairItIsALegOfAndTheDoubleClickHandsThePair)
{
    // IF2703 is the second leg of the first pair and the first leg of the second; IC2701 has no
    // quote; the first pair listed again takes the later ratios.
    ASSERT_TRUE(WriteSpreadPairs(SelectSpreadFutureStockFile(), op_,
                                 {{u"IF2701ZJ"_qs, u"IF2703ZJ"_qs, 3, 2},
                                  {u"IF2703ZJ"_qs, u"IC2701ZJ"_qs, 1, 1},
                                  {u"IF2701ZJ"_qs, u"IF2703ZJ"_qs, 5, 4}}));
    pairs_ = std::make_unique<TfrmSpreadFutureHQQuery>(nullptr);
    // Three listings make two lines: the repeated pair keeps its first position, and its later
    // ratios 5 and 4 replace 3 and 2.
    ASSERT_EQ(Pairs().RecordCount(), 2);
    EXPECT_EQ(pairs_->CellText(0, u"amount1Modamount2"_qs), u"5/4"_qs);
    EXPECT_EQ(testing_support::DrawnIn(pairs_->dbgBaseHQ, pairs_->dbgBaseHQ->model()->index(0, 2)).text, u"5/4"_qs)
        << "the field of its own spelling";
    // Three listings of two legs make six keys. Nothing is merged here, unlike on the single
    // contract board, which keeps one key per contract.
    EXPECT_EQ(pairs_->SubscribedKeys().size(), 6) << "both legs of every listing, repeats included";

    // Snapshots: first leg 3950 (bid 3949.8, ask 3950.2), second 3920 (3919.8, 3920.2).
    ASSERT_TRUE(WaitPair(0, "en_last_price2", 3920.0));
    ASSERT_TRUE(WaitPair(0, "en_last_price", 3950.0));
    // Each leg is weighted with its own ratio, second less first: 4 * 3920 - 5 * 3950 = 15680 -
    // 19750 = -4070.
    EXPECT_NEAR(PairValue(0, "en_basic_diff").toDouble(), 4 * 3920.0 - 5 * 3950.0, 1e-6);
    // The ratios play no part in the three differences below. Buying the first leg at its ask and
    // selling the second at its bid gives 3950.2 - 3919.8 = 30.4; the opposite way gives 3949.8 -
    // 3920.2 = 29.6.
    EXPECT_NEAR(PairValue(0, "en_buy_price").toDouble(), 3950.2 - 3919.8, 1e-6);
    EXPECT_NEAR(PairValue(0, "en_sale_price").toDouble(), 3949.8 - 3920.2, 1e-6);
    EXPECT_NEAR(PairValue(0, "en_last_price1").toDouble(), 30.0, 1e-6);
    EXPECT_TRUE(PairValue(0, "en_basic_diff2").isNull()) << "never filled";
    // The second pair's second leg has no quote: its prices count as 0.
    ASSERT_TRUE(WaitPair(1, "en_last_price", 3920.0));
    // 3920.0 - 0 = 3920.0: the line is computed as soon as one leg has a quote.
    EXPECT_NEAR(PairValue(1, "en_last_price1").toDouble(), 3920.0, 1e-6);
    EXPECT_EQ(pairs_->CellText(0, u"en_buy_price"_qs), u"30.40"_qs);

    // One push of IF2703 moves both lines.
    feed_->setQuote(u"7"_qs, u"IF2703"_qs, QJsonObject{{"last", 3930000}, {"bid1", 3929800}, {"ask1", 3930200}});
    ASSERT_GE(feed_->pushNow(u"7"_qs, u"IF2703"_qs), 1);
    ASSERT_TRUE(WaitPair(0, "en_last_price2", 3930.0));
    ASSERT_TRUE(WaitPair(1, "en_last_price", 3930.0));
    // The first leg still stands at 3950.0, so the difference shrinks from 30.0 to 3950.0 - 3930.0
    // = 20.0.
    EXPECT_NEAR(PairValue(0, "en_last_price1").toDouble(), 20.0, 1e-6);

    // The double click: units of 1 keep the ratios; the design layout hands "V".
    std::vector<RMultiHqEntrData> chosen;
    // The handler refers to a local vector, while pairs_ lives on until TearDown. No pair may be
    // chosen after the test body ends.
    pairs_->OnPairChosen = [&](QObject*, const RMultiHqEntrData& d) { chosen.push_back(d); };
    pairs_->show();
    QTableView* grid = pairs_->dbgBaseHQ;
    const QPoint at = grid->visualRect(grid->model()->index(0, 0)).center();
    // The pointer is moved first because its place over the grid decides the direction that is
    // handed over.
    QTest::mouseMove(grid->viewport(), at);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    // A click followed by a double click must choose the pair once, not once for each press.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].InterCode1, u"IF2701ZJ"_qs);
    EXPECT_EQ(chosen[0].InterCode2, u"IF2703ZJ"_qs);
    EXPECT_EQ(chosen[0].Amount1, 5);
    EXPECT_EQ(chosen[0].Amount2, 4);
    EXPECT_EQ(chosen[0].Direction, u"V"_qs);
    EXPECT_DOUBLE_EQ(chosen[0].LastPrice2, 3930.0);
    // SalePrice1 is the ask of the first leg, 3950.2, and LastPrice2 already carries the push of
    // 3930.0, so the values handed over are the line's current ones.
    EXPECT_DOUBLE_EQ(chosen[0].SalePrice1, 3950.2);

    // With "反向基差" shown, the pointer over it hands "X".
    const int reverse = Pairs().FieldByName(u"en_basic_diff2"_qs).Index();
    // The column is hidden in the design layout and a hidden column has no area to point at. The
    // field's index serves as the grid column, which holds as long as both keep the same order.
    grid->setColumnHidden(reverse, false);
    const QPoint over = grid->visualRect(grid->model()->index(0, reverse)).center();
    QTest::mouseMove(grid->viewport(), over);
    QMouseEvent move(QEvent::MouseMove, over, grid->viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the move before it returns, so PointerOnReverse can be asked on the next
    // line without waiting for the event loop.
    QCoreApplication::sendEvent(grid->viewport(), &move);
    EXPECT_TRUE(pairs_->PointerOnReverse());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, over);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, over);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1].Direction, u"X"_qs);

    // A reload asks every leg again.
    ASSERT_TRUE(WriteSpreadPairs(SelectSpreadFutureStockFile(), op_, {{u"IF2703ZJ"_qs, u"IF2701ZJ"_qs, 1, 1}}));
    pairs_->LoadSelection();
    ASSERT_EQ(Pairs().RecordCount(), 1);
    // The six earlier keys stay and the two legs of the new pair are added, although both
    // contracts were subscribed before.
    EXPECT_EQ(pairs_->SubscribedKeys().size(), 8);
    // The legs are swapped now, so IF2701 with its 3950.0 shows as the second one.
    ASSERT_TRUE(WaitPair(0, "en_last_price2", 3950.0)) << "a fresh snapshot of the second leg";

    ASSERT_TRUE(WriteSpreadPairs(SelectSpreadFutureStockFile(), op_, {}));
    pairs_->LoadSelection();
    EXPECT_EQ(Pairs().RecordCount(), 0);
}

}  // namespace

namespace {

// Fixture for the pair ticket. Most tests reach it as a user does, with OpenPair building the desk
// and double clicking the pair; two build the ticket alone to see it before it is shown. The
// ticket belongs to the desk, so a pointer to it dies with desk_.
class PairTicket : public PairBoard {
protected:
    // The desk with lina's one pair (2 and 1 lots a copy) and the double click on it; the
    // boxes the ticket showed on the way.
    TfrmPairTrade* OpenPair(QStringList& Boxes)
    {
        // EXPECT is used because this function returns a pointer, and a fatal ASSERT works only in
        // a function that returns void.
        EXPECT_TRUE(WriteSpreadPairs(SelectSpreadFutureStockFile(), op_, {{u"IF2701ZJ"_qs, u"IF2703ZJ"_qs, 2, 1}}));
        // Day limits 10 % off, so that both default prices lie within them.
        feed_->setQuote(
            u"7"_qs, u"IF2701"_qs,
            QJsonObject{
                {"last", 3950000}, {"bid1", 3949800}, {"ask1", 3950200}, {"upLimit", 4345000}, {"downLimit", 3555000}});
        // Both quotes are set before the desk exists, so that the first snapshot its board
        // receives already carries these prices and limits.
        feed_->setQuote(
            u"7"_qs, u"IF2703"_qs,
            QJsonObject{
                {"last", 3920000}, {"bid1", 3919800}, {"ask1", 3920200}, {"upLimit", 4312000}, {"downLimit", 3528000}});
        RefreshMemStore(u"tasset,tcombi,topfundright,tdictionary"_qs);
        testing_support::RefuseBoxesDuring([&] {
            desk_ = std::make_unique<TfrmSpreadingTrade>();
            desk_->show();
            QCoreApplication::processEvents();
        });
        TfrmSpreadFutureHQQuery* board = desk_->PairBoard;
        // The board's page has to be in front before the cell's rectangle is taken and clicked.
        desk_->PageControl1->setCurrentWidget(desk_->tsmultifuture);
        pairs_.reset();
        if (!QTest::qWaitFor(
                [&] {
                    const QVariant v = board->qryBaseHQ->ValueAt(
                        0, board->qryBaseHQ->FieldByName(u"en_last_price2"_qs).Index());
                    return !v.isNull() && v.toDouble() > 0;
                },
                10000))
            return nullptr;
        QTableView* grid = board->dbgBaseHQ;
        const QPoint at = grid->visualRect(grid->model()->index(0, 0)).center();
        // Only boxes raised by the double click are passed on; those from opening the desk were
        // dropped above. If the wait timed out, the caller gets nullptr and has to stop there.
        Boxes = testing_support::RefuseBoxesDuring([&] {
            QTest::mouseMove(grid->viewport(), at);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            QCoreApplication::processEvents();
        });
        return desk_->PairTrade;
    }
};

// Covers the ticket's main path: the pair fills both legs, too many copies are refused, and one
// press of the button sends two orders and clears the ticket.
TEST_F(PairTicket, ADoubleClickedPairFillsBothLegsAndOneSendPlacesThem)
{
    QStringList boxes;
    TfrmPairTrade* t = OpenPair(boxes);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_EQ(desk_->pgcfuturestock->currentWidget(), desk_->tsPairTrade);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->parentWidget(), desk_->tsPairTrade);
    EXPECT_EQ(t->bcStockCode->GetInterCode(), u"IF2701ZJ"_qs);
    EXPECT_EQ(t->BcStockCode2->GetInterCode(), u"IF2703ZJ"_qs);
    EXPECT_TRUE(t->rbBuy->isChecked()) << "the board hands \"V\"";
    // One copy is 2 + 1 lots; the buying leg is priced at ask 1, the selling one at bid 1.
    EXPECT_EQ(t->edtEntrustAmount->GetAsInteger(), 2);
    EXPECT_EQ(t->edtEntrustAmount2->GetAsInteger(), 1);
    EXPECT_NEAR(t->edtEntrustPrice->GetAsFloat(), 3950.2, 1e-6);
    EXPECT_NEAR(t->edtEntrustPrice2->GetAsFloat(), 3919.8, 1e-6);
    EXPECT_GT(t->edtcanusebalance->GetAsFloat(), 0);

    // More copies than the usable margin opens are refused before anything is sent.
    const int usable = t->edtcanuseamount->GetAsInteger();
    t->edtoptamout->SetValue(QString::number(usable + 1));
    boxes = testing_support::RefuseBoxesDuring([&] { QTest::mouseClick(t->btnYes, Qt::LeftButton); });
    ASSERT_EQ(boxes.size(), 1);
    // Only the first line of the box is compared; the rest of its text does not matter here.
    EXPECT_EQ(boxes[0].section(u'\n', 0, 0), u"可用份数不足"_qs);
    // An empty result text shows that the refusal came before any order was placed.
    EXPECT_TRUE(t->LastResultText.isEmpty());
    EXPECT_EQ(t->edtEntrustAmount->GetAsInteger(), 2) << "refused copies leave the amounts as they were";
    // Six copies buy 12 lots of IF2701: lina's warning rule 1200 (above 10 lots of one
    // contract) fires on the back office and comes back with the result.
    t->edtoptamout->SetValue(u"6"_qs);

    boxes = testing_support::RefuseBoxesDuring([&] { QTest::mouseClick(t->btnYes, Qt::LeftButton); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    // Two orders placed, one rule hit: IF2701 gets 6 * 2 = 12 lots, above 10, while IF2703 gets 6
    // * 1 = 6 and stays below.
    EXPECT_EQ(t->LastResultText, u"下达成功，共2笔下达成功，1触犯风控。 "_qs);
    // One line for each leg in leg order, then one for the warning, which names IF2701 again.
    ASSERT_EQ(t->LastResultLines.size(), 3);
    EXPECT_TRUE(t->LastResultLines[0].startsWith(u"IF2701|"_qs)) << t->LastResultLines[0].toStdString();
    EXPECT_TRUE(t->LastResultLines[1].startsWith(u"IF2703|"_qs)) << t->LastResultLines[1].toStdString();
    EXPECT_TRUE(t->LastResultLines[2].startsWith(u"IF2701|"_qs)) << t->LastResultLines[2].toStdString();
    EXPECT_TRUE(t->LastResultLines[2].contains(u"| | | | [1200],[1],"_qs)) << t->LastResultLines[2].toStdString();
    // The ticket is reset for the next pair.
    EXPECT_TRUE(t->bcStockCode->GetInterCode().isEmpty());
    EXPECT_EQ(t->edtoptamout->GetAsInteger(), 1);
}

// Checks the three ways to step a price, the filter on typed keys and the switch between limit and
// market price, including a contract that does not allow the switch.
TEST_F(PairTicket, PriceKeysStepByTheTickAndTheMarketButtonShowsTheLastPrice)
{
    // Changed before the ticket opens, so that the pair is loaded with the flag already in place.
    Exec(u"update tfuturesinfo set c_market_order_flag = '0' where vc_inter_code = 'IF2703ZJ'"_qs, u"tfuturesinfo"_qs);
    QStringList boxes;
    TfrmPairTrade* t = OpenPair(boxes);
    ASSERT_TRUE(t);
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    // The tick is read rather than written down, so the steps below hold for whatever size the
    // contract data gives.
    const double tick = futures::GetFutureTick(u"IF2701ZJ"_qs);
    ASSERT_GT(tick, 0);
    // Keys have to go to the line edit inside the control, which is where typing arrives.
    QLineEdit* price = t->edtEntrustPrice->ValueEdit();
    price->setFocus();
    QTest::keyClick(price, Qt::Key_PageUp);
    EXPECT_NEAR(t->edtEntrustPrice->GetAsFloat(), 3950.2 + tick, 1e-6);
    QTest::keyClick(price, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_NEAR(t->edtEntrustPrice->GetAsFloat(), 3950.2, 1e-6);
    t->udPrice->stepUp();
    EXPECT_NEAR(t->edtEntrustPrice->GetAsFloat(), 3950.2 + tick, 1e-6) << "the up-down arrows step as well";
    const QString before = price->text();
    QTest::keyClick(price, Qt::Key_A);
    EXPECT_EQ(price->text(), before) << "letters do not reach a price";

    // "/" turns the leg to market: the last price, fixed; pressed again, the default price.
    QTest::keyClick(price, Qt::Key_Slash);
    // The button names the mode it would switch to: "限价" while the leg is at market, "市价" while it
    // is at a limit.
    EXPECT_EQ(t->btnMarketPrice->text(), u"限价"_qs);
    EXPECT_FALSE(t->edtEntrustPrice->isEnabled());
    // 3950.0 is the last price; the limit price before it was based on the ask of 3950.2, so the
    // two cannot be confused.
    EXPECT_NEAR(t->edtEntrustPrice->GetAsFloat(), 3950.0, 1e-6);
    // The key switched to market and the button switches back, so both work on the same state.
    boxes = testing_support::RefuseBoxesDuring([&] { QTest::mouseClick(t->btnMarketPrice, Qt::LeftButton); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(t->btnMarketPrice->text(), u"市价"_qs);
    EXPECT_TRUE(t->edtEntrustPrice->isEnabled());
    EXPECT_NEAR(t->edtEntrustPrice->GetAsFloat(), 3950.2, 1e-6);

    // IF2703 takes no market orders: its leg stays at its limit price.
    boxes = testing_support::RefuseBoxesDuring([&] { QTest::mouseClick(t->btnMarketPrice2, Qt::LeftButton); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].section(u'\n', 0, 0), u"合约IF2703不支持市价"_qs);
    // The refusal must leave no half switched leg: the button text and the enabled field are both
    // still those of a limit price.
    EXPECT_EQ(t->btnMarketPrice2->text(), u"市价"_qs);
    EXPECT_TRUE(t->edtEntrustPrice2->isEnabled());
}

// Locks live in a file, not in the window, so the test closes the desk and opens a second one to
// see them return.
TEST_F(PairTicket, LocksAreKeptUnderTheTicketsSectionAndTheNextTicketRestoresThem)
{
    QStringList boxes;
    TfrmPairTrade* t = OpenPair(boxes);
    ASSERT_TRUE(t);
    // The folder may not exist in a fresh test environment, and the lock file could not be written
    // without it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(LockConfigFileName()).absolutePath()));
    QTest::mouseClick(t->btnoptamout, Qt::LeftButton);
    EXPECT_EQ(t->btnoptamout->text(), u"解锁"_qs);
    EXPECT_FALSE(t->edtoptamout->isEnabled());
    // Selling is chosen because OpenPair leaves the ticket on buying; restoring it later cannot be
    // mistaken for the default.
    t->rbSale->setChecked(true);
    QTest::mouseClick(t->btnLockBuySale, Qt::LeftButton);
    EXPECT_FALSE(t->rbBuy->isEnabled());
    EXPECT_FALSE(t->rbSale->isEnabled());
    {
        const IniFile ini(LockConfigFileName());
        // The side lock stores which side was fixed, "2" for selling, while the lock on the copies
        // is a plain "1".
        EXPECT_EQ(ini.readString(TfrmPairTrade::LockSection(), u"btnLockBuySale"_qs), u"2"_qs);
        EXPECT_EQ(ini.readString(TfrmPairTrade::LockSection(), u"btnoptamout"_qs), u"1"_qs);
    }

    // A new desk's ticket comes up with the copies and the selling side locked.
    desk_.reset();
    testing_support::RefuseBoxesDuring([&] {
        desk_ = std::make_unique<TfrmSpreadingTrade>();
        desk_->show();
        desk_->PageControl1->setCurrentWidget(desk_->tsmultifuture);
        QCoreApplication::processEvents();
    });
    desk_->pgcfuturestock->setCurrentWidget(desk_->tsPairTrade);
    QCoreApplication::processEvents();
    TfrmPairTrade* next = desk_->PairTrade;
    ASSERT_TRUE(next);
    // The restored state is read only once the ticket is really visible on its page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return next->isVisible(); }, 5000));
    EXPECT_TRUE(next->rbSale->isChecked());
    EXPECT_FALSE(next->rbBuy->isEnabled());
    EXPECT_EQ(next->btnLockBuySale->text(), u"解锁"_qs);
    EXPECT_EQ(next->btnoptamout->text(), u"解锁"_qs);
    EXPECT_FALSE(next->edtoptamout->isEnabled());

    // Unlocking the side saves "0" and gives both buttons back.
    QTest::mouseClick(next->btnLockBuySale, Qt::LeftButton);
    EXPECT_TRUE(next->rbBuy->isEnabled());
    // A new IniFile is opened for each check, so the value comes from the file as it is now.
    EXPECT_EQ(IniFile(LockConfigFileName()).readString(TfrmPairTrade::LockSection(), u"btnLockBuySale"_qs), u"0"_qs);
    QTest::mouseClick(next->btnoptamout, Qt::LeftButton);
    EXPECT_TRUE(next->edtoptamout->isEnabled());
}

// The check on the copies also writes the leg amounts, so each case looks at the answer, the
// message and both amounts.
TEST_F(PairTicket, TheCopiesAreCheckedAsTheirFieldIsLeftAndSetBothAmounts)
{
    QStringList boxes;
    TfrmPairTrade* t = OpenPair(boxes);
    ASSERT_TRUE(t);
    const int usable = t->edtcanuseamount->GetAsInteger();
    // The first case needs two copies to be affordable.
    ASSERT_GT(usable, 1);
    // The cases share one ticket and depend on their order. Two copies of 2 and 1 lots set 4 and
    // 2; the two refusals after it must leave those numbers alone, and the last case shows that
    // the ticket recovers from the zero amounts.
    struct Case {
        QString copies;
        QString refused;
        int first, second;  // the amounts after the check
    } cases[] = {
        {u"2"_qs, QString(), 4, 2},
        {u"-1"_qs, u"操作份数必须大于零。"_qs, 4, 2},
        {QString::number(usable + 1), u"可用份数不足"_qs, 4, 2},
        {u"0"_qs, u"第一腿委托数量必须大于零。"_qs, 0, 0},  // 0 copies pass, their amounts do not
        {u"1"_qs, QString(), 2, 1},
    };
    for (const Case& c : cases) {
        t->edtoptamout->SetValue(c.copies);
        boxes = testing_support::RefuseBoxesDuring([&] {
            // Reset before each check, so that the answer belongs to the value just set and not to
            // the case before it.
            t->edtoptamout->ResetValidation();
            EXPECT_EQ(t->edtoptamout->Validate(), c.refused.isEmpty()) << c.copies.toStdString();
        });
        EXPECT_EQ(boxes.isEmpty() ? QString() : boxes[0].section(u'\n', 0, 0), c.refused) << c.copies.toStdString();
        EXPECT_EQ(t->edtEntrustAmount->GetAsInteger(), c.first) << c.copies.toStdString();
        EXPECT_EQ(t->edtEntrustAmount2->GetAsInteger(), c.second) << c.copies.toStdString();
    }
}

// The direction to check follows from the side button: selling needs X, which the list V,W,Y
// lacks, while buying passes with V.
TEST_F(PairTicket, OpenCloseChecksTheFirstLegsTradingRight)
{
    QStringList boxes;
    TfrmPairTrade* t = OpenPair(boxes);
    ASSERT_TRUE(t);
    // lina's combinations may buy and close but not open a short.
    Exec(u"update tcombi set vc_entrust_directions = 'V,W,Y' where l_fund_id = 3"_qs, u"tcombi"_qs);
    struct Case {
        QRadioButton* side;
        const char* refused;
    } cases[] = {{t->rbSale, "该组合没有以下委托方向权限: X"}, {t->rbBuy, ""}};
    for (const Case& c : cases) {
        boxes = testing_support::RefuseBoxesDuring([&] {
            QTest::mouseClick(c.side, Qt::LeftButton);
            t->bcCloseType->ResetValidation();
            EXPECT_EQ(t->bcCloseType->Validate(), !*c.refused) << c.refused;
        });
        if (*c.refused) {
            ASSERT_EQ(boxes.size(), 1);
            // Only the start is compared, as the box may carry more text after the missing
            // direction.
            EXPECT_TRUE(boxes[0].startsWith(QString::fromUtf8(c.refused))) << boxes[0].toStdString();
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        }
    }
}

// Builds the ticket without a desk, after the settings are stored, and looks at which pickers it
// leaves out.
TEST_F(PairTicket, AFixedInvestmentTypeHidesItsPickerAndASingleAccountAndUnitFollow)
{
    Exec(u"insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
         u"(3, 'FutureSpreading_Param', 'chkInvestType', 'true'), (3, 'FutureSpreading_Param', 'dirInvestType', 'b')"_qs,
         u"toperconfigure"_qs);
    RefreshMemStore(u"tasset,tcombi,topfundright,tdictionary"_qs);
    TfrmPairTrade t(nullptr, nullptr, nullptr);
    t.resize(700, 400);
    // The window is not shown yet, so isVisible() would be false for every child. isVisibleTo
    // answers whether the child would appear together with its window.
    EXPECT_FALSE(t.bcInvestType->isVisibleTo(&t));
    EXPECT_FALSE(t.bclockInvestType->isVisibleTo(&t));
    EXPECT_EQ(t.bcInvestType->GetValue(), u"b"_qs);
    // The number of accounts comes from the demo data, so the test works out what should be shown
    // instead of assuming it. The unit picker is judged only when the account is settled.
    const bool oneAccount = t.bcFund->Items().size() == 1;
    EXPECT_EQ(t.bcFund->isVisibleTo(&t), !oneAccount);
    if (oneAccount) {
        EXPECT_FALSE(t.bcFund->GetValue().isEmpty());
        EXPECT_EQ(t.bcAsset->isVisibleTo(&t), t.bcAsset->Items().size() != 1);
    }
    // The rows below close up: the first shown field stands where the investment type stood.
    t.show();
    QCoreApplication::processEvents();
    // Picks the topmost field left: the account picker, else the unit picker, else the copies.
    QWidget* first = oneAccount ? (t.bcAsset->isVisible() ? static_cast<QWidget*>(t.bcAsset) : t.edtoptamout)
                                : static_cast<QWidget*>(t.bcFund);
    // (centred in its row: within the first row, not a hidden row's height below it)
    EXPECT_LT(first->mapTo(t.pnltop1, QPoint()).y(), first->height());
}

// Loads the same incomplete pair twice, before and after the first show; only the second time may
// a box appear.
TEST_F(PairTicket, ChecksTheTicketRunsByItselfStayQuietUntilItWasFirstShown)
{
    RefreshMemStore(u"tasset,tcombi,topfundright,tdictionary"_qs);
    TfrmPairTrade t(nullptr, nullptr, nullptr);
    // InterCode1 is left empty on purpose, which is what the check complains about with
    // "请输入合约代码。".
    RMultiHqEntrData pair;
    pair.InterCode2 = u"IF2703ZJ"_qs;
    pair.Amount1 = pair.Amount2 = 1;
    pair.Direction = u"V"_qs;
    QStringList boxes = testing_support::RefuseBoxesDuring([&] { t.LoadSpreadPair(pair); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    // Boxes raised by showing the ticket are dropped, so that the one counted below comes from
    // LoadSpreadPair alone.
    testing_support::RefuseBoxesDuring([&] {
        t.show();
        QCoreApplication::processEvents();
    });
    boxes = testing_support::RefuseBoxesDuring([&] { t.LoadSpreadPair(pair); });
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(boxes[0].section(u'\n', 0, 0), u"请输入合约代码。"_qs);
}

}  // namespace
