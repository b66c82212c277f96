// The names and price decimals the grids show for codes and ids, read from the demo cache, and
// a query list over the back office showing them through the dataset model.
#include "framework/data/common/refnames.h"

#include "framework/data/common/fieldtext.h"

#include "framework/data/query/kwdatasetmodel.h"
#include "orders/services/entrust/tests/orderdesk.h"

#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Compares the names, decimals and price texts looked up for codes and ids with fixed
// expectations. The same lookups are approached from four sides: called directly, called with a
// fallback for codes that have no name, through the memo, and through a query shown in a table
// view. The fixture loads the cached tables before each test, as the lookups read from that cache.
// Most checks are tables of cases, so a new code or fallback is covered by adding a row.
class RefNamesTest : public OrderDesk {
protected:
    void SetUp() override
    {
        // The base sets up the desk and its cache first; the refresh then loads the tables into
        // it.
        OrderDesk::SetUp();
        RefreshMemStore(QStringLiteral("tcombi,tdictionary,ttraderival"));
    }
};

}  // namespace

TEST_F(RefNamesTest, CodesAndIdsReadAsTheDemoCacheNamesThem)
{
    // The lookups run while the array is being built, and the loop afterwards just compares. Ids
    // and codes the cache does not know, such as fund 999 or market Q, read as an empty string,
    // and so does operator 0.
    const struct {
        QString shown, expected;
    } cases[] = {
        {FundName(1), QStringLiteral("恒远稳健增长混合")},
        {FundName(999), QString()},
        {AssetName(11), QStringLiteral("稳健增长-权益单元")},
        {CombiName(111), QStringLiteral("蓝筹组合")},
        {MarketName(QStringLiteral("H")), QStringLiteral("香港")},
        {MarketName(QStringLiteral("Q")), QString()},
        {DirectionName(QStringLiteral("1"), QStringLiteral("1")), QStringLiteral("买入")},
        {OperatorName(2), QStringLiteral("张伟")},
        {OperatorName(0), QString()},
        {StockName(QStringLiteral("600036SS")), QStringLiteral("招商银行")},
        {DictionaryName(kEntrustStatusDictionary, QStringLiteral("7")), QStringLiteral("已成")},
    };
    // The expected name is added to the message so that a failing row can be found in the table.
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, c.expected) << c.expected.toStdString();

    // decimals by the tick: stocks 0.01, funds 0.001; a code the cache does not know has none
    EXPECT_EQ(StockPriceDecimals(QStringLiteral("600036SS")), 2);
    // The security can be given by its inter code or by market and report code; both forms lead to
    // the same kind of answer.
    EXPECT_EQ(StockPriceDecimals(QStringLiteral("1"), QStringLiteral("600000")), 2);
    EXPECT_EQ(StockPriceDecimals(QStringLiteral("NOSUCH")), -1);
    // The decimals are as many as the tick needs to be written out: 0.005 takes three, 0.2 takes
    // one, whole ticks such as 5 take none. A tick of 0 gives -1, the same answer as for an
    // unknown code.
    const struct {
        double tick;
        int decimals;
    } ticks[] = {{0.01, 2}, {0.001, 3}, {0.2, 1}, {0.1, 1}, {5, 0}, {1, 0}, {0.005, 3}, {0, -1}};
    for (const auto& t : ticks)
        EXPECT_EQ(TickDecimals(t.tick), t.decimals) << t.tick;

    // a price by those decimals; an unknown security's with two
    const struct {
        double price;
        int decimals;
        const char* shown;
    } prices[] = {{7.85, 2, "7.85"}, {1234.5, 3, "1,234.500"}, {72305, 0, "72,305"}, {33.6, -1, "33.60"}};
    // Thousands are grouped and zeros are filled up to the given decimals, so 1234.5 with 3 reads
    // "1,234.500". With -1 the price falls back to two decimals, and 33.6 reads "33.60".
    for (const auto& p : prices)
        EXPECT_EQ(PriceTextWithDecimals(p.price, p.decimals), QString::fromLatin1(p.shown)) << p.price << " " << p.decimals;
    TStockPriceTexts texts;
    // Joins the two steps above: the code gives the decimals and these shape the price. A price of
    // 0 gives an empty text instead of "0.00".
    EXPECT_EQ(texts.Text(QStringLiteral("600036SS"), 33.6), QStringLiteral("33.60"));
    EXPECT_EQ(texts.Text(QStringLiteral("NOSUCH"), 1.5), QStringLiteral("1.50"));
    EXPECT_EQ(texts.Text(QStringLiteral("600036SS"), 0), QString()) << "a price nobody gave";
}

// Codes the rows hold as text, with what each caller shows when the cache has no name.
TEST_F(RefNamesTest, CodesAsTextReadByTheirFallback)
{
    using F = TNameFallback;
    // The fallback matters when no name is found. For fund 999 Empty gives nothing and Code gives
    // "999". For -1 Mixed gives 混合, Code gives "-1" and Nobody gives nothing. Nobody hides
    // operator 0 as well, yet still shows asset 999 by its code. Blank text stays empty even under
    // Code, leading blanks are ignored, so " 2" finds operator 2, and text that is no number, such
    // as "x", comes back unchanged under Code.
    const struct {
        QString shown, expected;
    } cases[] = {
        {FundName(QStringLiteral("1"), F::Empty), QStringLiteral("恒远稳健增长混合")},
        {FundName(QStringLiteral("999"), F::Empty), QString()},
        {FundName(QStringLiteral("999"), F::Code), QStringLiteral("999")},
        {FundName(QStringLiteral(" "), F::Code), QString()},
        {FundName(QStringLiteral("-1"), F::Code), QStringLiteral("-1")},
        {FundName(QStringLiteral("-1"), F::Mixed), QStringLiteral("混合")},
        {FundName(QStringLiteral("-1"), F::Nobody), QString()},
        {FundName(QStringLiteral("-1"), F::Empty), QString()},
        {AssetName(QStringLiteral("11"), F::Nobody), QStringLiteral("稳健增长-权益单元")},
        {AssetName(QStringLiteral("999"), F::Nobody), QStringLiteral("999")},
        {CombiName(QStringLiteral("111"), F::Empty), QStringLiteral("蓝筹组合")},
        {OperatorName(QStringLiteral("2"), F::Code), QStringLiteral("张伟")},
        {OperatorName(QStringLiteral("0"), F::Code), QStringLiteral("0")},
        {OperatorName(QStringLiteral("0"), F::Nobody), QString()},
        {OperatorName(QStringLiteral("x"), F::Code), QStringLiteral("x")},
        {MarketName(QStringLiteral("H"), F::Code), QStringLiteral("香港")},
        {MarketName(QStringLiteral("Q"), F::Code), QStringLiteral("Q")},
        {MarketName(QStringLiteral("混合"), F::Code), QStringLiteral("混合")},
        {DirectionName(QStringLiteral(" 1"), QStringLiteral("1"), F::Code), QStringLiteral("买入")},
        {DirectionName(QStringLiteral("1"), QStringLiteral("混合"), F::Code), QStringLiteral("混合")},
        {StockName(QStringLiteral("NOSUCH"), F::Code), QStringLiteral("NOSUCH")},
        {DictionaryName(kEntrustStatusDictionary, QStringLiteral(" 7"), F::Empty), QStringLiteral("已成")},
        {DictionaryName(kEntrustStatusDictionary, QStringLiteral("Z"), F::Empty), QString()},
        {DictionaryName(kEntrustStatusDictionary, QStringLiteral("Z"), F::Code), QStringLiteral("Z")},
        {DictionaryName(kEntrustStatusDictionary, QString(), F::Code), QString()},
        {OperatorName(QString(), F::Empty), QString()},
        {OperatorName(QStringLiteral(" 2"), F::Empty), QStringLiteral("张伟")},
        // ids the rows hold as numbers
        {FundName(1, F::Code), QStringLiteral("恒远稳健增长混合")},
        {FundName(999, F::Code), QStringLiteral("999")},
        {FundName(-1, F::Code), QStringLiteral("-1")},
        {FundName(-1, F::Mixed), QStringLiteral("混合")},
        {AssetName(11, F::Code), QStringLiteral("稳健增长-权益单元")},
        {AssetName(999, F::Code), QStringLiteral("999")},
        {AssetName(0, F::Empty), QString()},
        {StockNameByReport(QStringLiteral("1"), QStringLiteral("600036")), QStringLiteral("招商银行")},
        {CombiAssetName(QStringLiteral("111")), AssetName(11)},
        {CombiAssetName(QStringLiteral("-1")), QStringLiteral("混合")},
        {CombiAssetName(QStringLiteral("999")), QString()},
        {CombiAssetName(111), AssetName(11)},
        {CombiAssetName(999), QString()},
        {CombiAssetName(QStringLiteral(" 111"), F::Empty), AssetName(11)},
        {CombiAssetName(QStringLiteral("-1"), F::Empty), QString()},
        {CombiAssetName(QStringLiteral("999"), F::Empty), QString()},
        {CombiAssetName(QStringLiteral("x"), F::Empty), QString()},
        {CombiAssetName(QStringLiteral("999"), F::Code), QStringLiteral("999")},
        {CombiAssetName(QStringLiteral("-1"), F::Mixed), QStringLiteral("混合")},
        {TradeRivalName(1), QStringLiteral("东江银行股份有限公司")},
        {TradeRivalName(999), QString()},
        {TradeRivalName(QStringLiteral("3"), F::Code), QStringLiteral("远帆证券有限责任公司")},
        {TradeRivalName(QStringLiteral("999"), F::Code), QStringLiteral("999")},
        {TradeRivalName(QStringLiteral("x"), F::Empty), QString()},
    };
    // CombiAssetName goes from a combination to its asset unit, so 111 must read like asset 11;
    // comparing with AssetName(11) ties the two together. Without a fallback it reads "-1" as 混合,
    // whereas Empty leaves it blank.
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, c.expected) << c.expected.toStdString();
}

// A window's memo answers as the cache does.
TEST_F(RefNamesTest, TheMemoAnswersAsTheCache)
{
    // Some answers are compared with the direct lookup and others with the literal name, so memo
    // and cache cannot agree on a wrong text unnoticed.
    TNameMemo memo;
    EXPECT_EQ(memo.FundName(1), FundName(1));
    EXPECT_EQ(memo.AssetName(11), AssetName(11));
    EXPECT_EQ(memo.CombiName(111), CombiName(111));
    EXPECT_EQ(memo.MarketName(QStringLiteral("H")), QStringLiteral("香港"));
    EXPECT_EQ(memo.OperatorName(2), QStringLiteral("张伟"));
    EXPECT_EQ(memo.StockName(QStringLiteral("600036SS")), QStringLiteral("招商银行"));
    // An unknown id must stay empty through the memo too.
    EXPECT_EQ(memo.FundName(999), QString());
}

// A list that gives its columns no texts shows what the user reads: names for ids and codes,
// prices by the security's tick, money and amounts grouped.
TEST_F(RefNamesTest, AListShowsNamesAndFiguresByTheCache)
{
    // Declared before the model and the view, which refer to it in turn; destruction runs in
    // reverse, so neither is left pointing at something already gone.
    TKwDataSet q;
    q.SetSyncReq(true);
    // Constants are selected under the field names the lists use, because the field name decides
    // how a value is shown. The order by fixes the rows: 600000SS is row 0 and 600036SS is row 1.
    q.SetSQLText(
        QStringLiteral("select s.vc_inter_code, s.c_market_no, '1' as c_entrust_direction, s.en_last_price, 1 as l_fund_id, "
                       "11 as l_asset_id, 2 as l_operator_no, 1009000.0 as en_instr_balance, 50000 as l_entrust_amount, "
                       "'7' as c_entrust_status from tstockinfo s where s.vc_inter_code in ('600000SS', '600036SS') "
                       "order by s.vc_inter_code"));
    // The model is attached before the query is opened and must pick up the rows by itself.
    TKwDataSetModel model(&q);
    q.Open();
    // Stops the test here if rows are lacking, since the cells below address rows 0 and 1.
    ASSERT_EQ(model.rowCount(), 2);
    QTableView view;
    view.setModel(&model);
    // Reads a cell the way the view paints it: the column is found by field name regardless of
    // case, then the view's delegate turns the raw value into text. Asking the model alone would
    // bypass that last step.
    const auto shown = [&](int row, const char* field) {
        for (int c = 0; c < model.columnCount(); ++c)
            if (q.Fields(c).FieldName().compare(QLatin1StringView(field), Qt::CaseInsensitive) == 0) {
                const QModelIndex at = model.index(row, c);
                // displayText belongs to QStyledItemDelegate, hence the cast. Another kind of
                // delegate gives a marker text instead of a null pointer being used.
                const auto* d = qobject_cast<QStyledItemDelegate*>(view.itemDelegateForIndex(at));
                return d ? d->displayText(at.data(), view.locale()) : QStringLiteral("<no delegate>");
            }
        // A misspelt or missing field shows up as this text in the failed comparison.
        return QStringLiteral("<no column>");
    };
    // The two prices differ in their row and security. Money is grouped with two decimals, so
    // 1009000.0 reads "1,009,000.00", while an amount has none and 50000 reads "50,000".
    const struct {
        int row;
        const char* field;
        const char* text;
    } cells[] = {
        {0, "en_last_price", "7.85"},       {1, "en_last_price", "33.60"},           {0, "c_market_no", "上海"},
        {0, "c_entrust_direction", "买入"}, {0, "l_fund_id", "恒远稳健增长混合"},    {0, "l_asset_id", "稳健增长-权益单元"},
        {0, "l_operator_no", "张伟"},       {0, "en_instr_balance", "1,009,000.00"}, {0, "l_entrust_amount", "50,000"},
        {0, "c_entrust_status", "已成"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(shown(c.row, c.field), QString::fromUtf8(c.text)) << c.field << " row " << c.row;
}
