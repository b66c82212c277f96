// "资产分析" for zhangwei against the demo back office: the figures of one holdings row, the
// pickers by account mode, the tree of his units today and on the day before, the tree state
// across a second query, and the pages his rights letters show.
#include "orders/realdeal/frmassetunitquery.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/selectfields.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/queries/searchformcurrent.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/drawn.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTabBar>

#include <functional>
#include <map>

using namespace orders;

namespace {

// Each case is one input row with the six figures it must give, listed in the order value, cost,
// cost price, floating, realised, deposit. The cases are independent: a field a case doesn't set
// keeps the default of TAssetFigureInput, so changing a default there can move the expected
// numbers here.
TEST(AssetFigures, OneRowOfEachKind)
{
    struct Case {
        const char* what;
        TAssetFigureInput in;
        double value, cost, costPrice, floatProfit, realProfit, deposit;
    };
    // Price less accrued interest gives 101.5 - 1.5 = 100, times 1000 held is the value 100000.
    // The cost is the buy balance 99000, the cost price 99000 / 1000 = 99, and the floating profit
    // 100000 - 99000 = 1000.
    TAssetFigureInput bond;  // valued net of its accrued interest
    bond.AssetClass = u"3"_qs;
    bond.Amount = 1000;
    bond.AvgPrice = 101.5;
    bond.BondInterest = 1.5;
    bond.BuyBalance = 99000;
    // Copied from the bond so that only the class and the interest differ. The cost stays 99000
    // while the value drops to 0, so the whole cost shows as a floating loss of -99000.
    TAssetFigureInput warrant = bond;  // classes 5 and 6 carry no market value
    warrant.AssetClass = u"5"_qs;
    warrant.BondInterest = 0;
    // The value is 2 * 150000 = 300000, without the multiple; the multiple enters only the cost
    // price, 320000 / (2 * 300). The short side turns the difference round, 320000 - 300000 =
    // 20000, and the deposit is 300000 * 0.1 = 30000.
    TAssetFigureInput shortFutures;  // a short contract gains when the value falls below its cost
    shortFutures.AssetClass = u"2"_qs;
    shortFutures.StockType = shortFutures.CacheStockType = u"R"_qs;
    shortFutures.PositionFlag = u"2"_qs;
    shortFutures.Amount = 2;
    shortFutures.AvgPrice = 150000;
    shortFutures.Multiple = 300;
    shortFutures.CurrentCost = 320000;
    shortFutures.DepositRatio = 0.1;
    // Amount and SaleAmount stay unset while a buy of 100 for 1000 is on the row. The buy alone
    // must not produce a cost: all six figures are 0, the cost price included.
    TAssetFigureInput nothing;  // nothing held nor sold: no cost, no division by zero
    nothing.AssetClass = u"1"_qs;
    nothing.BuyAmount = 100;
    nothing.BuyBalance = 1000;
    // The untransferred cost 2000 covers the 200 held at the start, so 100 kept carry 1000 at a
    // price of 10. The value is 100 * 12 = 1200 and the floating profit 200; the realised profit
    // is 1300 - 10 - 1000 = 290.
    TAssetFigureInput sold;  // half sold: the sold half's cost comes off the realised profit
    sold.AssetClass = u"1"_qs;
    sold.BeginAmount = 200;
    sold.Amount = 100;
    sold.SaleAmount = 100;
    sold.AvgPrice = 12;
    sold.Untransfered = 2000;
    sold.SaleBalance = 1300;
    sold.SaleFee = 10;
    const Case cases[] = {
        {"bond", bond, 100000, 99000, 99, 1000, 0, 0},
        {"class 5", warrant, 0, 99000, 99, -99000, 0, 0},
        {"short futures", shortFutures, 300000, 320000, 320000.0 / 600, 20000, 0, 30000},
        {"nothing held", nothing, 0, 0, 0, 0, 0, 0},
        {"half sold", sold, 1200, 1000, 10, 200, 290, 0},
    };
    for (const Case& c : cases) {
        const TAssetFigures o = AssetAnalysisFigures(c.in);
        EXPECT_DOUBLE_EQ(o.CurrentValue, c.value) << c.what;
        EXPECT_DOUBLE_EQ(o.CurrentCost, c.cost) << c.what;
        EXPECT_DOUBLE_EQ(o.CostPrice, c.costPrice) << c.what;
        EXPECT_DOUBLE_EQ(o.FloatProfit, c.floatProfit) << c.what;
        EXPECT_DOUBLE_EQ(o.RealProfit, c.realProfit) << c.what;
        EXPECT_DOUBLE_EQ(o.FuturesDeposit, c.deposit) << c.what;
        // Checked against the function's own two profits, not a seventh number in the table; for
        // the half sold row that is 290 + 200 = 490.
        EXPECT_DOUBLE_EQ(o.AccumulateProfit, o.RealProfit + o.FloatProfit) << c.what;
    }
}

// The items are "code|name" texts, and their order is part of the expectation because whole lists
// are compared. The second picker leaves out the account when the first one already groups by
// account ("3"), and offers the unit only in modes 2 and 3.
TEST(AssetDimensions, ItemsByAccountMode)
{
    struct Case {
        int mode;
        // Matters to the first picker only: in mode 1 it adds the product between company and
        // account, while mode 3 lists the product without it.
        bool fundLevel;
        const char* one;
        QStringList first, second;
    };
    // The second list is always base, then account and unit where they apply, then tail. With "3"
    // chosen first in mode 2 that gives 0, 1, 2, 4, 5, 6; with "2" first in mode 3 it gives 0 to 6
    // without a gap.
    const QStringList base{u"0|无"_qs, u"1|行业"_qs, u"2|板块"_qs};
    const QStringList tail{u"5|证券类别"_qs, u"6|资产类别"_qs};
    const Case cases[] = {
        {1, false, "1", {u"1|公司"_qs, u"3|账户"_qs}, base + QStringList{u"3|账户"_qs} + tail},
        {1, true, "3", {u"1|公司"_qs, u"2|产品"_qs, u"3|账户"_qs}, base + tail},
        {2, false, "3", {u"1|公司"_qs, u"3|账户"_qs}, base + QStringList{u"4|单元"_qs} + tail},
        {3, false, "2", {u"1|公司"_qs, u"2|产品"_qs, u"3|账户"_qs}, base + QStringList{u"3|账户"_qs, u"4|单元"_qs} + tail},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AssetDimensionOneItems(c.mode, c.fundLevel), c.first) << c.mode;
        EXPECT_EQ(AssetDimensionTwoItems(QString::fromLatin1(c.one), c.mode), c.second) << c.mode << c.one;
    }
}

// Shared desk for the window tests: it loads the memory tables the window needs and flattens the
// tree into lines of text, so a test can compare whole rows. Tests that change a table or the
// account mode do so before they create the window.
class AssetAnalysisDesk : public ViewDesk {
protected:
    // The base desk is set up first, since the refresh works on the back office it provides.
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("tmarketinfo,tcompanyinfo,tcurrencyinfo,tcombi,topmenurights"));
    }
    // Every row of the opened tree: level, key, name and market value as shown.
    static QStringList Rows(TfrmAssetUnitQuery& W)
    {
        // RecordCount covers only the rows that are open at the moment, so without the full
        // expansion the children would be missing from the result. The call leaves the tree
        // expanded, which rules this helper out for a test about the open state.
        W.KWTreeQry1->FullExpand(true);
        // The four cells are joined by one space each, so an empty cell leaves two spaces in a
        // row: a unit has no name and reads "2 稳健增长-权益单元  96,443,035.00".
        QStringList out;
        for (int r = 0; r < W.KWTreeQry1->RecordCount(); ++r)
            out << W.CellText(r, "l_layer_num") + QLatin1Char(' ') + W.CellText(r, "theLayerField") + QLatin1Char(' ') +
                       W.CellText(r, "vc_stock_name") + QLatin1Char(' ') + W.CellText(r, "en_current_value");
        return out;
    }
    // The rows of one unit: from its level-2 row to the next.
    static QStringList UnitRows(const QStringList& All, const QString& Unit)
    {
        // Relies on the tree order, where a unit's descendants directly follow it. A level 1 or 2
        // row decides anew whether rows are taken, so the next account ends a unit as well as the
        // next unit does. The unit is matched by prefix, and an unknown unit gives an empty list.
        QStringList out;
        bool in = false;
        for (const QString& r : All) {
            if (r.startsWith(u"2 ") || r.startsWith(u"1 "))
                in = r.startsWith(QStringLiteral("2 ") + Unit);
            if (in)
                out << r;
        }
        return out;
    }
    // Needs an account mode that offers units, 2 or 3. The first picker is set and validated
    // before the second gets its value, because the choices of the second depend on the first.
    static void ByAccountAndUnit(TfrmAssetUnitQuery& W)
    {
        W.bsTradeType1->SetValue(QStringLiteral("3"));
        W.bsTradeType1Validate();
        W.bcTradeType2->SetValue(QStringLiteral("4"));
    }
    // The latest day marked as a trade day before today's local date, as a yyyymmdd number. With
    // no such day the query has no value and the result is 0, which callers catch by checking that
    // the date made from it is valid.
    int PreviousTradeDay()
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select max(l_date) from TTradeDate where c_trade_date = '1' and l_date < "
                                   "cast(strftime('%Y%m%d', 'now', 'localtime') as integer)"))
            .toInt();
    }
};

TEST_F(AssetAnalysisDesk, HisUnitsByAccountAndUnitWithCashSubjectsAndSecurities)
{
    // The mode comes before the window, as in the other tests here, so that the pickers are filled
    // for a company with units.
    SetAccountMode(3);
    TfrmAssetUnitQuery w;
    w.MenuNo = QStringLiteral("6513");
    w.show();
    ByAccountAndUnit(w);
    w.KwBitBtn1Click();
    // Kind 1 is the tree whose second level is an account or a unit; HistoryMode stays off because
    // no date was asked for.
    EXPECT_EQ(w.TreeKind, 1);
    EXPECT_FALSE(w.HistoryMode);
    // The expected amounts below add up level by level: cash 50,000,000 + 2,000,000 = 52,000,000,
    // subjects 500,000 + 35,000 - 120,000 = 415,000, securities 44,028,035, together 96,443,035 on
    // the unit row. Whoever changes one demo holding has to change its sums too.
    const QStringList all = Rows(w);
    // Must stop the test here, as front() on an empty list is undefined.
    ASSERT_FALSE(all.isEmpty());
    EXPECT_TRUE(all.front().startsWith(u"1 恒远稳健增长混合 "_qs)) << all.front().toStdString();
    EXPECT_TRUE(all.front().contains(u"净资产:"_qs));
    // Account 1 keeps its subjects as a whole, on its first unit; the liability shows positive
    // and counts against the subjects' total.
    EXPECT_EQ(UnitRows(all, u"稳健增长-权益单元"_qs),
              (QStringList{u"2 稳健增长-权益单元  96,443,035.00"_qs, u"3 资金  52,000,000.00"_qs,
                           u"5 CNY 人民币 现金余额:50,000,000.00"_qs, u"5 HKD 港币 现金余额:2,000,000.00"_qs,
                           u"3 科目  415,000.00"_qs, u"5 1031 存出保证金 500,000.00"_qs, u"5 1204 应收利息 35,000.00"_qs,
                           u"5 2202 应付账款 120,000.00"_qs, u"3 证券  44,028,035.00"_qs,
                           u"4 122801 22平台债01 1,981,280.00"_qs, u"4 160106 青松红利混合 23,740.00"_qs,
                           u"4 161005 深市增利LOF 40,200.00"_qs, u"4 184728 恒远成长基金 218,600.00"_qs,
                           u"4 270001 明川稳健债券 52,615.00"_qs, u"4 501018 沪市稳盈LOF 126,000.00"_qs,
                           u"4 505888 恒远价值基金 405,600.00"_qs, u"4 600000 浦发银行 15,700,000.00"_qs,
                           u"4 600036 招商银行 16,800,000.00"_qs, u"4 000001 平安银行 8,680,000.00"_qs}));
    // Cost prices by the security's decimals: a share's in cents, a listed fund's in its finer tick.
    std::map<QString, QString> costs;
    // Several units may hold the same security; emplace keeps the first price met and ignores
    // later ones, so the checks look at the topmost holding in the tree.
    for (int r = 0; r < w.KWTreeQry1->RecordCount(); ++r)
        if (w.CellText(r, "l_layer_num") == u"4")
            costs.emplace(w.CellText(r, "theLayerField"), w.CellText(r, "en_cost_price"));
    // A missing security would be added by the [] with an empty text and fail the comparison, so
    // no separate check for its presence is needed.
    EXPECT_EQ(costs[u"600000"_qs], u"7.60"_qs);
    EXPECT_EQ(costs[u"184728"_qs], u"2.090"_qs);
    // Account 7 keeps them per unit; its repo assets are a cash row of their own.
    const QStringList one = UnitRows(all, u"成长先锋-一号单元"_qs);
    EXPECT_TRUE(one.contains(u"5 CNY 人民币 2,000,000.00"_qs)) << one.join(u'\n').toStdString();
    EXPECT_TRUE(one.contains(u"5 2202 应付账款 80,000.00"_qs)) << one.join(u'\n').toStdString();
    // A unit row shows its realised profit against its initial assets; a cash row its available cash.
    for (int r = 0; r < w.KWTreeQry1->RecordCount(); ++r)
        if (w.CellText(r, "theLayerField") == u"CNY") {
            // The unit's available cash comes back for every currency ("N/A") and stands for its CNY row.
            EXPECT_TRUE(w.CellText(r, "en_real_profit").startsWith(u"可用资金:"_qs));
            // The prefix alone would also pass for a unit whose available cash was not found and
            // counted as nought, so the zero text is ruled out separately.
            EXPECT_NE(w.CellText(r, "en_real_profit"), u"可用资金:0.00"_qs);
            // Only the first CNY row of the tree is looked at.
            break;
        }
}

// A security with nothing bought into it has no cost price: its cell reads empty beside the
// others' prices.
TEST_F(AssetAnalysisDesk, ACostPriceNobodyPaidReadsEmpty)
{
    // Clears the cost sources of this one security in all units but leaves its amount, so the
    // holding still has a row in the tree. The second argument stays empty here; the tests that
    // change tcompanyinfo or topmenurights, both loaded by SetUp, pass the table's name.
    Exec(QStringLiteral("update tunitstock set en_untransfered_invest = 0, en_buy_balance = 0, en_buy_fee = 0 "
                        "where vc_inter_code = '000001SZ'"),
         QString());
    SetAccountMode(3);
    TfrmAssetUnitQuery w;
    w.MenuNo = QStringLiteral("6513");
    w.show();
    ByAccountAndUnit(w);
    w.KwBitBtn1Click();
    w.KWTreeQry1->FullExpand(true);
    // Looked up by its title, since the user can arrange columns; the assertion after it keeps a
    // missing title from being used as an index.
    const int column = testing_support::ColumnTitled(w.DBGridEh1, QStringLiteral("成本价"));
    ASSERT_GE(column, 0);
    // Holds the text the grid really paints, not the cell text the other tests read, because the
    // point is what the user sees. Tree record r and model row r are the same row.
    std::map<QString, QString> drawn;
    for (int r = 0; r < w.KWTreeQry1->RecordCount(); ++r)
        if (w.CellText(r, "l_layer_num") == u"4")
            drawn.emplace(w.CellText(r, "theLayerField"),
                          testing_support::DrawnIn(w.DBGridEh1, w.DBGridEh1->model()->index(r, column)).text);
    // Without this check a missing security would pass the next line: [] would insert an empty
    // text, which is just what is expected there.
    ASSERT_TRUE(drawn.contains(u"000001"_qs));
    EXPECT_EQ(drawn[u"000001"_qs], QString());
    EXPECT_EQ(drawn[u"600000"_qs], u"7.60"_qs);
}

// A holding's investment type reads as its dictionary name, its settlement and opening prices
// with three decimals.
TEST_F(AssetAnalysisDesk, ASecurityRowShowsItsInvestTypeByNameAndItsPricesToThreeDecimals)
{
    SetAccountMode(3);
    TfrmAssetUnitQuery w;
    w.MenuNo = QStringLiteral("6513");
    w.show();
    ByAccountAndUnit(w);
    w.KwBitBtn1Click();
    w.KWTreeQry1->FullExpand(true);
    // The expected name is read from the dictionary instead of being written here, so the test
    // follows the demo data. An empty name is refused next, otherwise an empty cell would count as
    // equal.
    const QString type = bo_.office()
                             .database()
                             .scalar(QStringLiteral("select vc_item_name from tdictionary where l_dictionary_no = 40351 "
                                                    "and vc_item_code = '1'"))
                             .toString();
    ASSERT_FALSE(type.isEmpty());
    // Anchored at both ends: "1,234.500" and "-0.125" match, "7.60" and an empty cell don't.
    const QRegularExpression threeDecimals(QStringLiteral("^-?[0-9,]+\\.[0-9]{3}$"));
    // Counts the matching rows, because a loop that finds no holding of 600000 would otherwise
    // pass without checking anything.
    int seen = 0;
    for (int r = 0; r < w.KWTreeQry1->RecordCount(); ++r) {
        if (w.CellText(r, "l_layer_num") != u"4" || w.CellText(r, "theLayerField") != u"600000")
            continue;
        ++seen;
        EXPECT_EQ(w.CellText(r, "c_invest_type"), type);
        for (const char* f : {"en_real_price", "en_today_avg_price"})
            EXPECT_TRUE(threeDecimals.match(w.CellText(r, f)).hasMatch()) << f << " " << w.CellText(r, f).toStdString();
    }
    EXPECT_GT(seen, 0);
}

// "字段选择" offers only the columns the window may show: no unit column for a company without
// units, no futures column for one without futures markets, never the level or the hedge
// profit; after a query by unit the unit column is the tree's and is not offered either.
TEST_F(AssetAnalysisDesk, TheColumnChooserOffersOnlyWhatTheWindowMayShow)
{
    struct Case {
        int mode;
        const char* markets;
        bool unit, futures;
    };
    // The second market list has a 7 more than the first, and its case expects the futures
    // columns; the unit column is expected in mode 3 and not in mode 1.
    const Case cases[] = {{1, "1,2,H", false, false}, {3, "1,2,H,7", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Exec(QStringLiteral("update tcompanyinfo set vc_market_list = '%1' where l_company_no = 1")
                 .arg(QLatin1String(c.markets)),
             QStringLiteral("tcompanyinfo"));
        SetAccountMode(c.mode);
        TfrmAssetUnitQuery w;
        w.MenuNo = QStringLiteral("6513");
        w.show();
        // Opens the chooser, collects the titles in column 1 of its grid and rejects it, so that
        // the window's own columns stay as they are. It can be called again after a query to see
        // the new offer.
        const auto offered = [&w] {
            QStringList titles;
            // Has to be registered before the click, as the click doesn't return until the modal
            // form is closed. That is also why the titles captured by reference are complete when
            // they are returned.
            testing_support::WhenModal([&titles](QWidget* d) {
                auto* form = dynamic_cast<TSelectFieldsForm*>(d);
                ASSERT_TRUE(form);
                for (int r = 0; r < form->RowCount(); ++r)
                    titles << form->grdColInfo->item(r, 1)->text();
                form->reject();
            });
            w.btnSelectFiled->click();
            return titles;
        };
        const QStringList shown = offered();
        EXPECT_TRUE(shown.contains(u"证券名称"_qs));
        EXPECT_EQ(shown.contains(u"单元"_qs), c.unit);
        for (const QString& futures :
             {u"今结算价"_qs, u"逐日盯市盈亏"_qs, u"占用保证金"_qs, u"今开仓均价"_qs, u"多空标志"_qs})
            EXPECT_EQ(shown.contains(futures), c.futures) << futures.toStdString();
        EXPECT_FALSE(shown.contains(u"逐笔对冲盈亏"_qs));
        // A column without a title must not reach the user as a blank line.
        EXPECT_FALSE(shown.contains(QString()));
        if (c.mode == 3) {
            ByAccountAndUnit(w);
            w.KwBitBtn1Click();
            // The tree was grouped by account and unit, so both columns have become levels of the
            // tree and leave the offer, although the unit was offered before the query.
            const QStringList byUnit = offered();
            EXPECT_FALSE(byUnit.contains(u"单元"_qs));
            EXPECT_FALSE(byUnit.contains(u"账户"_qs));
        }
    }
}

// A second dimension of account or unit gives kind 1, where cash sits on level 3 below the second
// dimension. With none or industry it is kind 2: cash is already on level 2, right under the
// account, and its currency row follows on level 5.
TEST_F(AssetAnalysisDesk, DimensionPairsByAccountModeBuildTheirKindOfTree)
{
    struct Case {
        int mode;
        const char *one, *two;
        int kind;
        QStringList first;  // level and key of the first rows, opened
    };
    const Case cases[] = {
        {1, "3", "0", 2, {u"1 恒远稳健增长混合"_qs, u"2 资金"_qs, u"5 CNY"_qs}},
        {1, "1", "3", 1, {u"1 恒远资产管理有限公司"_qs, u"2 恒远稳健增长混合"_qs, u"3 资金"_qs}},
        {2, "3", "1", 2, {u"1 恒远稳健增长混合"_qs, u"2 资金"_qs, u"5 CNY"_qs}},
        {3, "3", "4", 1, {u"1 恒远稳健增长混合"_qs, u"2 稳健增长-权益单元"_qs, u"3 资金"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1, %2/%3")
                         .arg(c.mode)
                         .arg(QString::fromLatin1(c.one), QString::fromLatin1(c.two))
                         .toStdString());
        SetAccountMode(c.mode);
        TfrmAssetUnitQuery w;
        w.MenuNo = QStringLiteral("6513");
        w.show();
        w.bsTradeType1->SetValue(QString::fromLatin1(c.one));
        w.bsTradeType1Validate();
        w.bcTradeType2->SetValue(QString::fromLatin1(c.two));
        // Proves that the picker took the value in this mode; otherwise a wrong tree below could
        // come from a refused choice.
        ASSERT_EQ(w.DimensionTwo(), QString::fromLatin1(c.two));
        w.KwBitBtn1Click();
        EXPECT_EQ(w.TreeKind, c.kind);
        QStringList first;
        // Cuts each row to level and key, "1 恒远稳健增长混合 ..." to "1 恒远稳健增长混合", so amounts play no
        // part here. If the tree has fewer rows than expected, mid returns fewer and the
        // comparison fails.
        for (const QString& r : Rows(w).mid(0, int(c.first.size())))
            first << r.section(u' ', 0, 1);
        EXPECT_EQ(first, c.first);
    }
}

TEST_F(AssetAnalysisDesk, TheDayBeforeReadsTheHistoryTables)
{
    SetAccountMode(3);
    TfrmAssetUnitQuery w;
    w.MenuNo = QStringLiteral("6513");
    w.show();
    ByAccountAndUnit(w);
    // The day is taken from the trade calendar, so the test runs on any date as long as the demo
    // data has a trade day before it.
    const QDate before = QDate::fromString(QString::number(PreviousTradeDay()), u"yyyyMMdd"_qs);
    ASSERT_TRUE(before.isValid());
    // Cancelled: the date is kept, nothing is asked.
    testing_support::WhenModal([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    w.btnReflushClick();
    // Still closed shows that rejecting the dialog ran no query; no earlier step of this test
    // opened the tree.
    EXPECT_FALSE(w.KWTreeQry1->Active());
    // The second pass fills in the date and accepts. The handler is again set before the click
    // that opens the dialog, and the query has run when that click returns.
    testing_support::WhenModal([&](QWidget* d) {
        auto* dialog = static_cast<TfrmSearchFormCurrent*>(d);
        dialog->dtpDateBegin->setDate(before);
        dialog->accept();
    });
    w.btnReflushClick();
    EXPECT_TRUE(w.HistoryMode);
    EXPECT_EQ(w.QueryDateText, before.toString(u"yyyy-MM-dd"_qs));
    const QStringList all = Rows(w);
    // On a past day the account row carries the date after its name, in the form 2026-12-28.
    EXPECT_TRUE(all.front().startsWith(u"1 恒远稳健增长混合 "_qs + w.QueryDateText)) << all.front().toStdString();
    const QStringList unit = UnitRows(all, u"稳健增长-权益单元"_qs);
    // The subject amounts tell the two days apart: 450,000.00 and 100,000.00 here against
    // 500,000.00 and 120,000.00 in today's tree. Amounts equal to today's would mean that the
    // current tables were read.
    EXPECT_TRUE(unit.contains(u"5 1031 存出保证金 450,000.00"_qs)) << unit.join(u'\n').toStdString();
    EXPECT_TRUE(unit.contains(u"5 2202 应付账款 100,000.00"_qs)) << unit.join(u'\n').toStdString();
    EXPECT_TRUE(UnitRows(all, u"稳健增长-固收单元"_qs).contains(u"5 CNY 人民币 现金余额:114,600,000.00"_qs));
    const QStringList seven = UnitRows(all, u"成长先锋-一号单元"_qs);
    EXPECT_FALSE(seven.join(u'\n').contains(u"现金余额"_qs)) << "account 7 has no day balances then";
}

TEST_F(AssetAnalysisDesk, AUnitWithoutSecuritiesShowsItsProfitAgainstItsInitialAssets)
{
    // Unit 71 (initial assets 10,000,000) keeps only its cash and subjects: its row takes the
    // initial assets from them.
    SetAccountMode(3);
    // Removes the unit's holdings before the query runs, so no security row is left from which its
    // initial assets could be taken.
    Exec(QStringLiteral("delete from tunitstock where l_asset_id = 71"), QString());
    TfrmAssetUnitQuery w;
    w.MenuNo = QStringLiteral("6513");
    w.show();
    ByAccountAndUnit(w);
    w.KwBitBtn1Click();
    w.KWTreeQry1->FullExpand(true);
    // Stays -1 if the unit isn't found, and the loop ends at the first match. The row number is
    // needed afterwards to read the row below.
    int unit = -1;
    for (int r = 0; r < w.KWTreeQry1->RecordCount() && unit < 0; ++r)
        if (w.CellText(r, "l_layer_num") == u"2" && w.CellText(r, "theLayerField") == u"成长先锋-一号单元")
            unit = r;
    ASSERT_GE(unit, 0);
    EXPECT_EQ(w.CellText(unit + 1, "theLayerField"), u"资金"_qs);
    const double net = w.CellText(unit, "en_current_value").remove(u',').toDouble();
    ASSERT_GT(net, 0);
    // The profit is the net value less the initial assets, shown in the same mask: a net value of
    // 12,500,000.00 would read 2,500,000.00.
    EXPECT_EQ(w.CellText(unit, "en_real_profit"), FormatFloatMask(net - 10000000, u"#,##0.00"));
    EXPECT_FALSE(w.CellText(unit, "en_yield_profilt").isEmpty());
}

TEST_F(AssetAnalysisDesk, AnotherDimensionEmptiesTheDialogsPicksAndKeepsItsDate)
{
    const QDate before = QDate::fromString(QString::number(PreviousTradeDay()), u"yyyyMMdd"_qs);
    ASSERT_TRUE(before.isValid());
    struct Case {
        const char* what;
        std::function<void(TfrmAssetUnitQuery&)> change;
    };
    // Each case moves one picker away from the starting pair 3 and 0, so both pickers are shown to
    // clear the dialog on their own.
    const Case cases[] = {
        {"dimension one", [](TfrmAssetUnitQuery& w) { w.bsTradeType1->SetValue(QStringLiteral("1")); }},
        {"dimension two", [](TfrmAssetUnitQuery& w) { w.bcTradeType2->SetValue(QStringLiteral("1")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmAssetUnitQuery w;
        w.MenuNo = QStringLiteral("6513");
        w.show();
        w.bsTradeType1->SetValue(QStringLiteral("3"));
        w.bcTradeType2->SetValue(QStringLiteral("0"));
        // The dialog is filled and then rejected; what was picked stays in it, because the window
        // keeps the dialog in SearchDialog. The three assertions after the click make sure there
        // is something to clear.
        testing_support::WhenModal([&](QWidget* d) {
            auto* dialog = static_cast<TfrmSearchFormCurrent*>(d);
            dialog->dtpDateBegin->setDate(before);
            dialog->bcFund->SetValue(QStringLiteral("1"));
            dialog->bcAsset->SetValue(QStringLiteral("11"));
            dialog->reject();
        });
        w.btnReflushClick();
        ASSERT_TRUE(w.SearchDialog);
        ASSERT_EQ(w.SearchDialog->bcFund->GetValue(), u"1"_qs);
        ASSERT_EQ(w.SearchDialog->bcAsset->GetValue(), u"11"_qs);
        c.change(w);
        EXPECT_TRUE(w.SearchDialog->bcFund->GetValue().isEmpty());
        EXPECT_TRUE(w.SearchDialog->bcAsset->GetValue().isEmpty());
        // The group was never picked above, so this only makes sure that the change of dimension
        // puts nothing into it.
        EXPECT_TRUE(w.SearchDialog->bcGroup->GetValue().isEmpty());
        EXPECT_EQ(w.SearchDialog->dtpDateBegin->date(), before);
    }
}

TEST_F(AssetAnalysisDesk, TheFirstQueryCollapsesAndASecondKeepsTheOpenRows)
{
    TfrmAssetUnitQuery w;
    w.MenuNo = QStringLiteral("6513");
    w.show();
    w.KwBitBtn1Click();
    const int accounts = w.KWTreeQry1->RecordCount();
    EXPECT_EQ(accounts, 5) << "one collapsed row per account";
    // Record numbers start at 1 and SetExpanded works on the current record, so the first account
    // is opened. Rows isn't used in this test because it would open the whole tree.
    w.KWTreeQry1->SetRecNo(1);
    w.KWTreeQry1->SetExpanded(true);
    const int opened = w.KWTreeQry1->RecordCount();
    ASSERT_GT(opened, accounts);
    w.KWTreeQry1->SetRecNo(3);
    // RowPath counts from 0, so 2 is the row of record 3. The path is kept as well as the number,
    // since after the second query the same number could stand on another row.
    const QString current = w.RowPath(2);
    w.KwBitBtn1Click();
    EXPECT_EQ(w.KWTreeQry1->RecordCount(), opened);
    EXPECT_EQ(w.KWTreeQry1->RecNo(), 3);
    EXPECT_EQ(w.RowPath(w.KWTreeQry1->RecNo() - 1), current);
    // StateDepth has to be back at 0 once the query is done.
    EXPECT_EQ(w.StateDepth, 0);
}

TEST_F(AssetAnalysisDesk, HisUserDimensionGroupsTheSecurities)
{
    TfrmAssetUnitQuery w;
    w.MenuNo = QStringLiteral("6513");
    w.show();
    // Items are "code|name"; the value set further down is the code before the bar, "0009".
    EXPECT_TRUE(w.bcTradeType2->Items().contains(u"0009|重点关注"_qs)) << w.bcTradeType2->Items().join(u',').toStdString();
    w.bsTradeType1->SetValue(QStringLiteral("3"));
    w.bsTradeType1Validate();
    w.bcTradeType2->SetValue(QStringLiteral("0009"));
    ASSERT_EQ(w.DimensionTwo(), QStringLiteral("0009"));
    w.KwBitBtn1Click();
    EXPECT_EQ(w.TreeKind, 2);
    QStringList groups;
    // Keeps the group rows of level 3 and the securities starting with 600, and drops everything
    // else. As "3 重点持仓" directly follows "3 其他" in the result, no 600 security was left under
    // "其他".
    for (const QString& r : Rows(w))
        if (r.startsWith(u"3 ") || r.startsWith(u"4 600"))
            groups << r.section(u' ', 0, 1);
    // The first account: its 600000 and 600036 under the dimension's node, the rest under "其他".
    ASSERT_GE(groups.size(), 4);
    EXPECT_EQ(groups.mid(0, 3), (QStringList{u"3 其他"_qs, u"3 重点持仓"_qs, u"4 600000"_qs}))
        << groups.join(u'\n').toStdString();
}

// Each digit stands for the tab at that position, so "23" shows the second and third. The first
// visible tab becomes the active one; with no tab at all pnlNo is shown instead.
TEST_F(AssetAnalysisDesk, PagesFollowTheRightsLetters)
{
    struct Case {
        const char* rights;
        // Shows the analysis page even with empty rights, as the last case has it, and hides the
        // tab bar because there is nothing to switch to.
        bool analysisOnly;
        QStringList tabs;
        const char* active;  // object name, none: pnlNo
    };
    const Case cases[] = {
        {"123456",
         false,
         {u"资产分析"_qs, u"资产查询"_qs, u"持仓查询"_qs, u"质押券查询"_qs, u"交易所回购"_qs, u"银行间回购"_qs},
         "tsFundUnit"},
        {"23", false, {u"资产查询"_qs, u"持仓查询"_qs}, "tsfundinfo"},
        {"3", false, {u"持仓查询"_qs}, "tsunitstock"},
        {"56", false, {u"交易所回购"_qs, u"银行间回购"_qs}, "tsHGRegister"},
        {"", false, {}, nullptr},
        {"", true, {u"资产分析"_qs}, "tsFundUnit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        // The rights are written and their memory table refreshed before the window is created for
        // the same menu number; each case overwrites the rights of the one before.
        Exec(QStringLiteral("update topmenurights set vc_menu_rights = '%1' where l_operator_no = 2 and vc_menu_no = '1813'")
                 .arg(QString::fromLatin1(c.rights)),
             QStringLiteral("topmenurights"));
        TfrmAssetUnitQuery w;
        w.MenuNo = QStringLiteral("1813");
        // Set before show, as the pages are judged on the window as it first appears.
        w.SetAnalysisOnly(c.analysisOnly);
        w.show();
        // Read in tab order with the captions trimmed, so padding around a caption doesn't matter.
        QStringList tabs;
        for (int i = 0; i < w.PageControl1->count(); ++i)
            if (w.PageControl1->isTabVisible(i))
                tabs << w.PageControl1->tabText(i).trimmed();
        EXPECT_EQ(tabs, c.tabs);
        EXPECT_EQ(w.pnlNo->isVisible(), c.active == nullptr);
        EXPECT_EQ(w.PageControl1->tabBar()->isVisible(), !c.analysisOnly && c.active != nullptr);
        if (c.active) {
            EXPECT_EQ(w.PageControl1->currentWidget()->objectName(), QString::fromLatin1(c.active));
        }
    }
}

}  // namespace
