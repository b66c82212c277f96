// The futures quick-trade tiles without the desk: the letter of an order, the cost box, the
// positions summed over a schema's units, the sorted unique lists of the position load and the
// tail of the day's log.

#include "framework/data/query/kwdataset.h"
#include "futures/desk/tests/futurepaneldesk.h"
#include "futures/quick/frmfuturequickentrustexample.h"
#include "orders/quick/quickentrustpublic.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

using orders::TEntrustSchemaData;

TEST(FutureQuickTile, OrderLetterBySideOpenOrClose)
{
    struct Case {
        const char *Market, *Schema;
        bool Open;
        const char* Letter;
    };
    const Case cases[] = {
        {"7", "V", true, "V"},
        {"7", "V", false, "Y"},
        {"7", "W", true, "V"},
        {"7", "W", false, "Y"},
        {"3", "X", true, "X"},
        {"4", "X", false, "W"},
        {"9", "Y", true, "X"},
        {"9", "Y", false, "W"},
        // Off the futures markets the schema's letter goes as it is.
        {"1", "1", true, "1"},
        {"1", "1", false, "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(futures::QuickOrderDirection(QString::fromLatin1(c.Market), QString::fromLatin1(c.Schema), c.Open),
                  QString::fromLatin1(c.Letter))
            << c.Market << " " << c.Schema << " " << c.Open;
}

TEST(FutureQuickTile, CostBoxPerLotAndMultiple)
{
    TEntrustSchemaData d;
    EXPECT_EQ(futures::QuickCostText(d, true), QString()) << "the buy side without a position";
    EXPECT_EQ(futures::QuickCostText(d, false), QStringLiteral("持仓：0 / 成本 0.00")) << "the sell side always";
    d.LongHold = 5;
    d.LongCost = 5868900;
    d.Multiple = 300;
    EXPECT_EQ(futures::QuickCostText(d, true), QStringLiteral("持仓：5 / 成本 3912.60"));
    d.Multiple = 0;
    EXPECT_EQ(futures::QuickCostText(d, true), QStringLiteral("持仓：5 / 成本 0.00"));
}

TEST(FutureQuickTile, PriceLabelWidthsByTheirTextsLength)
{
    struct Case {
        int sample, length, at, wide, wider, other, width;
    };
    const Case cases[] = {
        // the last price: 126 for "4,012.20", 144 for "14,012.20", else 100
        {60, 8, 8, 126, 144, 100, 126},
        {60, 9, 8, 126, 144, 100, 144},
        {60, 4, 8, 126, 144, 100, 100},
        // the change: 35, 40 or 30
        {20, 5, 5, 35, 40, 30, 35},
        {20, 6, 5, 35, 40, 30, 40},
        {20, 7, 5, 35, 40, 30, 30},
        // a large font's sample is wider than the rule
        {150, 8, 8, 126, 144, 100, 150},
    };
    for (const Case& c : cases)
        EXPECT_EQ(futures::QuickLabelWidth(c.sample, c.length, c.at, c.wide, c.wider, c.other), c.width)
            << c.sample << " " << c.length;
}

// Unit 31 holds IF2701 long once and short twice (a doubled row), unit 32 long once.
void UnitStock(TKwDataSet& ds)
{
    for (const char* f : {"vc_inter_code", "c_position_flag"})
        ds.AddFieldDef(QLatin1String(f), kwfield::ftString, 16);
    for (const char* f : {"l_asset_id", "l_current_amount", "l_multiple"})
        ds.AddFieldDef(QLatin1String(f), kwfield::ftInteger);
    ds.AddFieldDef(QStringLiteral("en_current_cost"), kwfield::ftFloat);
    ds.CreateDataSet();
    struct Row {
        const char *Code, *Flag;
        int Asset, Amount;
        double Cost;
    };
    const Row rows[] = {{"IF2701ZJ", "1", 31, 5, 5868900},
                        {"IF2701ZJ", "2", 31, 2, 2352000},
                        {"IF2701ZJ", "2", 31, 1, 1176000},
                        {"IF2701ZJ", "1", 32, 1, 1173780},
                        {"IF2703ZJ", "1", 32, 9, 9000000}};
    for (const Row& r : rows) {
        ds.Append();
        ds.FieldByName(QStringLiteral("vc_inter_code")).SetValue(QString::fromLatin1(r.Code));
        ds.FieldByName(QStringLiteral("c_position_flag")).SetValue(QString::fromLatin1(r.Flag));
        ds.FieldByName(QStringLiteral("l_asset_id")).SetValue(r.Asset);
        ds.FieldByName(QStringLiteral("l_current_amount")).SetValue(r.Amount);
        ds.FieldByName(QStringLiteral("l_multiple")).SetValue(300);
        ds.FieldByName(QStringLiteral("en_current_cost")).SetValue(r.Cost);
        ds.Post();
    }
}

TEST(FutureQuickSchemes, PositionsCountAUnitOnlyWithOneRowOnItsSide)
{
    TKwDataSet ds;
    UnitStock(ds);
    TEntrustSchemaData d;
    d.vc_inter_code = QStringLiteral("IF2701ZJ");
    orders::SumSchemePositions(d, ds);
    EXPECT_EQ(d.LongHold + d.ShortHold + d.Multiple, 0) << "no accounts, nothing summed";
    d.pAccountList = {{3, 31}, {3, 32}};
    orders::SumSchemePositions(d, ds);
    EXPECT_EQ(d.LongHold, 6);
    EXPECT_DOUBLE_EQ(d.LongCost, 5868900 + 1173780);
    EXPECT_EQ(d.ShortHold, 0) << "unit 31's two short rows count for nothing";
    EXPECT_EQ(d.Multiple, 300);
    // A second load starts from nothing.
    orders::SumSchemePositions(d, ds);
    EXPECT_EQ(d.LongHold, 6);
}

TEST(FutureQuickSchemes, SortedUniqueIgnoresCase)
{
    QStringList list;
    EXPECT_EQ(orders::AddSortedUnique(list, QStringLiteral("if2703zj")), 0);
    EXPECT_EQ(orders::AddSortedUnique(list, QStringLiteral("IF2701ZJ")), 0);
    EXPECT_EQ(orders::AddSortedUnique(list, QStringLiteral("IF2701zj")), -1);
    EXPECT_EQ(orders::AddSortedUnique(list, QStringLiteral("T2703ZJ")), 2);
    EXPECT_EQ(orders::AddSortedUnique(list, QString()), 0);
    EXPECT_EQ(list, (QStringList{QStringLiteral("IF2701ZJ"), QStringLiteral("if2703zj"), QStringLiteral("T2703ZJ")}));
}

TEST(FutureQuickLog, TailOfTheDaysFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QuickEntrust.log"));
    EXPECT_TRUE(orders::QuickLogTail(path).isEmpty()) << "no file yet";
    // 12,000 bytes of 100-byte lines: the tail's first line is cut and left out.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 120; ++i)
            f.write(QStringLiteral("%1").arg(i, 99, 10, QLatin1Char('0')).toLatin1() + '\n');
    }
    const QStringList tail = orders::QuickLogTail(path);
    ASSERT_EQ(tail.size(), 49);
    EXPECT_EQ(tail.front(), QStringLiteral("%1").arg(71, 99, 10, QLatin1Char('0')));
    EXPECT_EQ(tail.back(), QStringLiteral("%1").arg(119, 99, 10, QLatin1Char('0')));
    // A short file keeps its first line.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("a\r\nb\n");
    }
    EXPECT_EQ(orders::QuickLogTail(path), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

// A tile asks the feed for its contract's quote on a thread of its own: kept, the quote lands
// in its price; freed before the answer (the desk closed, the schema dropped), the late answer
// touches nothing of it.
class FutureQuickTileQuote : public FuturePanelDesk { };

TEST_F(FutureQuickTileQuote, TheSnapshotLandsOnAKeptTileAndSkipsAFreedOne)
{
    TEntrustSchemaData d;
    d.l_rapid_id = 1;
    d.vc_rapid_no = QStringLiteral("F1");
    d.vc_inter_code = QStringLiteral("IF2701ZJ");
    d.c_market_no = QStringLiteral("7");
    d.vc_report_code = QStringLiteral("IF2701");
    d.vc_stock_name = QStringLiteral("沪深300指数期货2701");
    d.c_entrust_direction = QStringLiteral("V");
    d.c_price_mode = QStringLiteral("2");
    d.c_price_level = QStringLiteral("1");
    d.en_amount = 1;
    d.c_visible = 1;
    for (const bool freed : {false, true}) {
        SCOPED_TRACE(freed ? "freed at once" : "kept");
        auto* tile = new futures::TfrmFutureQuickEntrustExample(nullptr, d);
        QPointer<QLabel> last(tile->lblLastPrice);
        const QString before = last->text();  // the answer is queued to this thread: not in yet
        if (freed)
            delete tile;
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000)) << "the fetch ends";
        QCoreApplication::processEvents();
        if (!freed) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return last && last->text() != before; }, 5000)) << before.toStdString();
            EXPECT_GT(last->text().remove(u',').toDouble(), 3000) << last->text().toStdString();
            delete tile;
        }
        EXPECT_TRUE(last.isNull());
    }
}

}  // namespace
