// Closes and locks from the holdings panes: the prices, splits, netting and margin groups on
// their own, then each row's refusals and the two panes' actions over a real back office as
// lina, through the confirmations to her positions.

#include "futures/holdings/futureholdingslite.h"
#include "futures/holdings/holdingorders.h"
#include "futures/holdings/holdingsubscribe.h"

#include "backoffice/feed/quotedetailservices.h"
#include "backoffice/feed/quotefeed.h"
#include "backoffice/services/orders/orderbook.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwedit.h"
#include "futures/preentrust/frmprebatchexecute.h"
#include "orders/services/entrust/futureentrust.h"
#include "orders/services/views/tests/viewdesk.h"
#include "quotes/hqinterface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace futures;

// ---- prices ------------------------------------------------------------------------------

TEST(HoldingPrices, KindsOffsetsAndMarketThreeFallbacks)
{
    // Four distinct prices, so that a result shows which of them was taken as the base.
    orders::TFutureEntrust q;
    q.LastPrice = 3900;
    q.BuyPrice1 = 3899.8;
    q.SalePrice1 = 3900.4;
    q.PrePrice = 3880;
    // kind and offset are the setting, base and baseOffset its replacement for market "3". price
    // and priceType are what must come out at a tick of 0.2.
    const struct {
        const char *kind, *base;
        int offset, baseOffset;
        const char *market, *direction;
        double price;
        const char* priceType;
    } cases[] = {
        {"买一价", "", 2, 0, "7", "Y", 3899.8 + 0.4, "2"},
        {"卖一价", "", 2, 0, "7", "W", 3900.4 - 0.4, "2"},
        {"市价", "最新价", 5, 1, "3", "Y", 3900.2, "2"},  // the fallback replaces both
        {"市价", "最新价", 5, 1, "3", "W", 3899.8, "2"},
        {"市价", "最新价", 5, 1, "7", "W", 0, "1"},  // the fallback is market "3"'s only
        {"任意价", "", 3, 0, "7", "V", 0, "1"},
        {"", "", 4, 0, "7", "X", 3900, "2"},  // empty: the latest price, no offset
        {"最新价", "", -1, 0, "7", "V", 3899.8, "2"},
        {"其他", "", 1, 0, "7", "Y", 3900.2, "2"},  // any other text: the latest price
    };
    // Each case runs both stages as the panes need them: the setting is resolved for the market
    // first, then priced. A market kind on market "3" with latest price and 1 tick as fallback
    // gives 3900 + 0.2 = 3900.2 for Y and 3899.8 for W; the original 5 ticks play no part.
    for (const auto& c : cases) {
        QString kind;
        int offset = 0;
        ResolvePriceKind(QString::fromUtf8(c.kind), c.offset, QString::fromUtf8(c.base), c.baseOffset,
                         QLatin1String(c.market), kind, offset);
        // Y and V add the offset, W and X subtract it. An offset of -1 for V therefore lands below
        // the base, at 3900 - 0.2 = 3899.8.
        const double price = HoldingOrderPrice(kind, offset, QLatin1String(c.direction), q, 0.2);
        // Compared with a tolerance because sums such as 3899.8 + 0.4 are not exact in binary
        // floating point.
        EXPECT_NEAR(price, c.price, 1e-9) << c.kind << " " << c.market << c.direction;
        EXPECT_EQ(IsMarketPriceKind(kind) ? "1" : "2", std::string(c.priceType)) << c.kind << " " << c.market;
    }
    // No base price: the previous price for limit kinds; below zero: the base.
    orders::TFutureEntrust none;
    // Only the previous price is set. The limit kind must return 3880 itself, not 3879.6, so the
    // two ticks are not applied to the fallback; the market kind stays at 0.
    none.PrePrice = 3880;
    EXPECT_EQ(HoldingOrderPrice(QStringLiteral("最新价"), 2, QStringLiteral("W"), none, 0.2), 3880);
    EXPECT_EQ(HoldingOrderPrice(QStringLiteral("市价"), 0, QStringLiteral("W"), none, 0.2), 0);
    orders::TFutureEntrust low;
    // Five ticks down from 0.4 would be 0.4 - 1.0 = -0.6, so the base comes back without its
    // offset.
    low.LastPrice = 0.4;
    EXPECT_EQ(HoldingOrderPrice(QStringLiteral("最新价"), 5, QStringLiteral("W"), low, 0.2), 0.4);
}

TEST(HoldingPrices, WholeTicksOnly)
{
    // An empty refusal means the price is accepted. 3912.6 is 19563 ticks of 0.2, while 3912.7 is
    // 19563.5 and is refused. 0.6 / 0.2 comes out just below 3 in doubles, so the check has to
    // tolerate rounding.
    const struct {
        double price, tick;
        const char* refusal;
    } cases[] = {
        {3001.5, 1, "委托价格[3001.5]必须是最小价差(1.000)的整数倍。"},
        {3912.6, 0.2, ""},
        {3912.7, 0.2, "委托价格[3912.7]必须是最小价差(0.200)的整数倍。"},
        {0.6, 0.2, ""},  // a quotient at or below 10 with floating rounding
        {4.005, 0.005, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPriceTick(c.price, c.tick), QString::fromUtf8(c.refusal)) << c.price;
}

// ---- splits ------------------------------------------------------------------------------

TEST(HoldingSplit, PartsOfTheMaximumEachWithItsValueAndMargin)
{
    // max is a double as the contract data holds it, and the parts must be whole lots. A maximum
    // of 2.5 counts as 2, which splits 5 into 2, 2 and 1.
    const struct {
        int amount;
        double max;
        std::vector<int> parts;
    } cases[] = {
        {25, 10, {10, 10, 5}}, {20, 10, {10, 10}}, {7, 10, {7}}, {25, 0, {25}},  // no maximum: unsplit, no division by zero
        {5, 2.5, {2, 2, 1}},
    };
    for (const auto& c : cases) {
        // Only the amount is set on the order and only amount and valuation price on its info; the
        // split gets the ratio 0.1 and the multiplier 300 as arguments.
        orders::TFUTURE_ENTRUST o;
        o.l_entrust_amount = c.amount;
        TManEntrustInfo i;
        i.Amount = c.amount;
        i.ValuePrice = 4000;
        std::vector<orders::TFUTURE_ENTRUST> orders;
        std::vector<TManEntrustInfo> infos;
        SplitHoldingOrder(o, i, c.max, 0.1, 300, orders, infos);
        std::vector<int> got;
        for (size_t k = 0; k < orders.size(); ++k) {
            got.push_back(orders[k].l_entrust_amount);
            EXPECT_EQ(infos[k].Amount, orders[k].l_entrust_amount);
            // Value and margin are compared for split orders alone, since the info put in has
            // neither filled. A part of 10 lots must show 10 * 4000 * 300 = 12,000,000 and a
            // margin of 1,200,000.
            if (orders.size() > 1) {
                EXPECT_DOUBLE_EQ(infos[k].ContractValue, orders[k].l_entrust_amount * 4000.0 * 300);
                EXPECT_DOUBLE_EQ(infos[k].Margin, infos[k].ContractValue * 0.1);
            }
        }
        EXPECT_EQ(got, c.parts) << c.amount << "@" << c.max;
    }
}

// ---- netting -----------------------------------------------------------------------------

orders::TFUTURE_ENTRUST Lock(const char* Direction, int Amount, int Combi = 311, const char* Code = "IF2701ZJ")
{
    // An opening order of account 3 in unit 31. The unit stays the same when Combi changes, so a
    // case with two portfolios differs in the portfolio alone. The report code is the first six
    // characters, IF2701 for IF2701ZJ.
    orders::TFUTURE_ENTRUST o;
    o.l_asset_id = 31;
    o.l_fund_id = 3;
    o.l_basecombi_id = Combi;
    o.vc_inter_code = QLatin1String(Code);
    o.vc_report_code = QLatin1String(Code).left(6);
    o.vc_stockholder_id = QStringLiteral("F880100003");
    o.vc_report_seat = QStringLiteral("0018");
    o.c_invest_type = QStringLiteral("a");
    o.c_market_no = QStringLiteral("7");
    o.c_entrust_direction = QLatin1String(Direction);
    o.l_entrust_amount = Amount;
    o.en_entrust_price = 4000;
    return o;
}

// Derives the confirmation entry from the order, so each pair enters the netting in agreement. One
// lot is worth 4000 * 300 = 1,200,000 and needs a margin of 120,000.
TSuoCangInfo LockInfo(const orders::TFUTURE_ENTRUST& o)
{
    TSuoCangInfo i;
    i.Direction = o.c_entrust_direction;
    i.Amount = o.l_entrust_amount;
    i.ValuePrice = 4000;
    i.Multiplier = 300;
    i.DepositRatio = 0.1;
    i.AssetId = o.l_asset_id;
    i.ContractValue = i.Amount * 4000.0 * 300;
    i.Margin = i.ContractValue * 0.1;
    return i;
}

TEST(LockNetting, TheLargerSideKeepsTheDifference)
{
    // sent lists direction and lots in the order they must come out; refused counts rows, so one
    // pair that cancels out gives 2.
    const struct {
        const char* what;
        std::vector<orders::TFUTURE_ENTRUST> rows;
        std::vector<std::pair<std::string, int>> sent;
        int refused;
    } cases[] = {
        {"long 10 short 4", {Lock("X", 10), Lock("V", 4)}, {{"X", 6}}, 0},
        {"long 4 short 10", {Lock("X", 4), Lock("V", 10)}, {{"V", 6}}, 0},
        {"long 5 short 5", {Lock("X", 5), Lock("V", 5)}, {}, 2},
        {"two portfolios", {Lock("X", 10, 312), Lock("V", 4, 311)}, {{"V", 4}, {"X", 10}}, 0},
        {"equal, then a third starts afresh", {Lock("X", 5), Lock("V", 5), Lock("X", 3)}, {{"X", 3}}, 2},
        {"two contracts in key order", {Lock("X", 2, 311, "IF2703ZJ"), Lock("V", 1)}, {{"V", 1}, {"X", 2}}, 0},
    };
    // X and V of the same contract and portfolio offset each other: 10 against 4 leaves X 6.
    // Different portfolios or contracts are left alone but come out sorted by key, which is why
    // the V of portfolio 311 precedes the X of 312 that was put in first.
    for (const auto& c : cases) {
        std::vector<orders::TFUTURE_ENTRUST> orders = c.rows;
        std::vector<TSuoCangInfo> infos;
        for (const auto& o : orders)
            infos.push_back(LockInfo(o));
        // Collects the rows that vanish because both sides are equal. After such a pair the key
        // starts from nothing, so a further X of 3 goes out whole.
        std::vector<TRefusedRow> refused;
        NetLockOrders(orders, infos, refused, 1);
        std::vector<std::pair<std::string, int>> sent;
        // Netting has to rewrite the info along with the order. For the remaining 6 lots the
        // margin must be 6 * 4000 * 300 * 0.1 = 720,000, not the 1,200,000 of the original 10.
        for (size_t k = 0; k < orders.size(); ++k) {
            sent.emplace_back(orders[k].c_entrust_direction.toStdString(), orders[k].l_entrust_amount);
            EXPECT_EQ(infos[k].Amount, orders[k].l_entrust_amount) << c.what;
            EXPECT_EQ(infos[k].Direction, orders[k].c_entrust_direction) << c.what;
            EXPECT_DOUBLE_EQ(infos[k].Margin, orders[k].l_entrust_amount * 4000.0 * 300 * 0.1) << c.what;
        }
        EXPECT_EQ(sent, c.sent) << c.what;
        // An ASSERT, because the entries are indexed next and a shorter vector would be read past
        // its end.
        ASSERT_EQ(int(refused.size()), c.refused) << c.what;
        // A refused pair is reported long side first, and both rows are listed, so she sees each
        // holding that was left out.
        if (c.refused) {
            EXPECT_EQ(refused[0].LongShortName, u"多头"_qs);
            EXPECT_EQ(refused[1].LongShortName, u"空头"_qs);
            EXPECT_EQ(refused[0].Reason, u"不必锁仓，有合约多空头持仓数量一样。"_qs);
        }
    }
}

// ---- margin groups -----------------------------------------------------------------------

TEST(LockMargin, EachUnitAgainstItsUsableMargin)
{
    // Only unit and margin matter to the grouping, so the rest of the entry keeps its defaults.
    const auto info = [](int asset, double margin) {
        TSuoCangInfo i;
        i.AssetId = asset;
        i.Margin = margin;
        return i;
    };
    // reasons has one entry per unit, and an empty text means enough margin. 60000 + 40000 against
    // 99999.99 is short by 0.01 and refused; 100000 against 99999.999995 is short by 0.000005 and
    // passes.
    const struct {
        const char* what;
        std::vector<TSuoCangInfo> infos;
        std::map<int, double> usable;  // a unit missing: the query fails
        std::map<int, std::string> reasons;
    } cases[] = {
        {"100000 against 99999.99",
         {info(31, 60000), info(31, 40000)},
         {{31, 99999.99}},
         {{31, "可用保证金不足。共需要[100000],可用[99999.99]"}}},
        {"enough within the tolerance", {info(31, 100000)}, {{31, 99999.999995}}, {{31, ""}}},
        {"two units, one short",
         {info(31, 50), info(32, 500)},
         {{31, 100}, {32, 100}},
         {{31, ""}, {32, "可用保证金不足。共需要[500],可用[100]"}}},
        {"the query fails", {info(33, 1)}, {}, {{33, "可用服务查询保证金失败：无此单元"}}},
    };
    for (const auto& c : cases) {
        // Stands in for the margin query. A unit absent from the map reports an error and returns
        // false, and that text must reappear at the end of the group's reason.
        const auto groups = GroupLockMargins(c.infos, [&](int asset, double& usable, QString& error) {
            const auto it = c.usable.find(asset);
            if (it == c.usable.end()) {
                error = QStringLiteral("无此单元");
                return false;
            }
            usable = it->second;
            return true;
        });
        // Counts groups, not entries: two entries of unit 31 must have become one. With the counts
        // equal, at() below throws if a group has a unit the case does not expect.
        ASSERT_EQ(groups.size(), c.reasons.size()) << c.what;
        for (const TMarginGroup& g : groups) {
            EXPECT_EQ(g.Reason.toStdString(), c.reasons.at(g.AssetId)) << c.what;
            // The result code has to follow from the reason: "1" when it is empty, "2" for a
            // shortage as well as for a failed query.
            EXPECT_EQ(g.Result, g.Reason.isEmpty() ? u"1"_qs : u"2"_qs) << c.what;
        }
    }
}

// ---- over the back office ----------------------------------------------------------------

class HoldingActions : public ViewDesk {
protected:
    // The base desk comes up first because everything below uses its back office and skin folder.
    // The final Refresh makes the inserted settings visible to code that reads them from the
    // memory store.
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("3"));
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3")));
        // Her closes and locks report their results.
        bo_.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                "values (3, 'FutureEntrsut_Param', 'chkPCSuccess', '1'), "
                                "(3, 'FutureEntrsut_Param', 'chkKCSuccess', '1')"));
        Refresh();
    }
    // Frees the subscription manager while the desk it was used with still exists, so nothing of
    // it carries over into the next test.
    void TearDown() override
    {
        FreeHoldingSubscribeManager();
        ViewDesk::TearDown();
    }
    // Statements run through bo_.exec change the database only. Each test has to call this after
    // them, or the code under test goes on working with the tables loaded before.
    void Refresh()
    {
        RefreshMemStore(QStringLiteral("toperconfigure,topmenurights,topfundright,tfundinfo,tasset,tcombi,tstockinfo,"
                                       "tfuturesinfo,tfuturekind,tentruststockholder,tdictionary,tbrokerchannel,"
                                       "tchannelroute,tpriceinterval,tfuturepriceinterval,tsysparameter"));
    }
    // Her positions as the holdings query gives them, on the row of a contract and side.
    void OpenRows(TKwDataSet& Rows, const char* Code, const char* Side)
    {
        // Success leaves the data set positioned on the wanted row, which the builder and Set then
        // work on. A missing row is recorded as a failure but does not stop the caller.
        Rows.Close();
        Rows.SetQueryName(QStringLiteral("LITEFUTUREUNITSTOCKQUERY_TRADE"));
        Rows.SetQueryCondition(HoldingQueryCondition(QStringLiteral("3"), false, false, false, false, false));
        Rows.Open();
        for (Rows.First(); !Rows.Eof(); Rows.Next())
            if (Rows.FieldByName(QStringLiteral("vc_report_code")).AsString() == QLatin1String(Code) &&
                Rows.FieldByName(QStringLiteral("c_position_flag")).AsString() == QLatin1String(Side))
                return;
        ADD_FAILURE() << "no row " << Code << " " << Side;
    }
    // Changes the current row of the open data set, so it has to follow OpenRows; opening the rows
    // afresh brings the stored amounts back.
    static void Set(TKwDataSet& Rows, const char* Field, const QVariant& Value)
    {
        Rows.Edit();
        Rows.FieldByName(QLatin1String(Field)).SetValue(Value);
        Rows.Post();
    }
    // Defaults for a lock at the latest price with no offset. The quote comes from a lambda, so
    // these tests need no quote connection.
    THoldingBuildSettings Settings(double Last = 3912.6)
    {
        THoldingBuildSettings s;
        s.ActionKind = QStringLiteral("2");
        s.PriceKind = [](const QString&, const QString&, QString& Kind, int& Offset) {
            Kind = QStringLiteral("最新价");
            Offset = 0;
        };
        // Last is captured by value because the settings are returned and used after this
        // function's parameter is gone. Passing 0 leaves the order without any quoted price.
        s.LoadQuote = [Last](orders::TFutureEntrust& Order) {
            Order.LastPrice = Order.BuyPrice1 = Order.SalePrice1 = Last;
            return true;
        };
        s.OperatorNo = QStringLiteral("3");
        return s;
    }
    // Sums the lots in the database, not in a pane. The coalesce turns "no rows" into 0, so a
    // closed position compares as a plain number.
    int Positions(const char* Code, const char* Side)
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select coalesce(sum(l_current_amount), 0) from tunitstock where l_fund_id = 3 "
                                   "and vc_report_code = '%1' and c_position_direction = '%2'")
                        .arg(QLatin1String(Code), QLatin1String(Side)))
            .toInt();
    }
    // Counts entrusts, not lots: one order of several lots gives 1. The launch flag and the status
    // list restrict it to orders that are in one of the listed states.
    int OpenEntrusts(const char* Direction)
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select count(*) from tentrusts where l_fund_id = 3 and c_entrust_direction = "
                                   "'%1' and c_launch_flag = 'F' and c_entrust_status in ('1','2','3','4','6')")
                        .arg(QLatin1String(Direction)))
            .toInt();
    }
};

TEST_F(HoldingActions, EachStepRefusesWithItsText)
{
    // A case spoils either the back office through sql or one row field through field and value,
    // never both. undo restores the table, and a null pointer means there is nothing to run. An
    // empty reason expects the order to be built.
    const struct {
        const char* what;
        const char *sql, *undo;  // the back office changed before the build, and back
        const char* field;
        QVariant value;  // a row field changed
        int accountMode;
        double last;
        const char* reason;
    } cases[] = {
        {"account without types",
         "update tfundinfo set vc_invest_types = '' where l_fund_id = 3",
         "update tfundinfo set vc_invest_types = '1,2,3,4,a,b,c' where l_fund_id = 3",
         nullptr,
         {},
         1,
         3912.6,
         "当前账户[3]未设置投资类型，请确认。"},
        {"account without 投机",
         "update tfundinfo set vc_invest_types = '1,b' where l_fund_id = 3",
         "update tfundinfo set vc_invest_types = '1,2,3,4,a,b,c' where l_fund_id = 3",
         nullptr,
         {},
         1,
         3912.6,
         "当前账户[3]无[投机]投资类型权限，请确认。"},
        {"unit without types",
         "update tasset set vc_invest_types = '' where l_asset_id = 31",
         "update tasset set vc_invest_types = '1,2,3,4,a,b,c' where l_asset_id = 31",
         nullptr,
         {},
         2,
         3912.6,
         "当前单元未设置投资类型，请确认。"},
        {"unit lacking 投机",
         "update tasset set vc_invest_types = 'b' where l_asset_id = 31",
         "update tasset set vc_invest_types = '1,2,3,4,a,b,c' where l_asset_id = 31",
         nullptr,
         {},
         2,
         3912.6,
         "当前单元无[投机]投资类型权限，请确认。"},
        {"unit rules only in mode 2",
         "update tasset set vc_invest_types = 'b' where l_asset_id = 31",
         "update tasset set vc_invest_types = '1,2,3,4,a,b,c' where l_asset_id = 31",
         nullptr,
         {},
         1,
         3912.6,
         ""},
        {"ended contract",
         "update tfuturesinfo set c_status = '3' where vc_inter_code = 'IF2701ZJ'",
         "update tfuturesinfo set c_status = '1' where vc_inter_code = 'IF2701ZJ'",
         nullptr,
         {},
         1,
         3912.6,
         "合约已经终止，不能进行交易"},
        {"no futures kind",
         "update tfuturekind set vc_kind_code = 'IFX' where vc_kind_code = 'IF'",
         "update tfuturekind set vc_kind_code = 'IF' where vc_kind_code = 'IFX'",
         nullptr,
         {},
         1,
         3912.6,
         "获取期货合约相关信息失败。"},
        {"no holder",
         "update tentruststockholder set c_market_no = 'x' where l_fund_id = 3 and c_market_no = '7'",
         "update tentruststockholder set c_market_no = '7' where l_fund_id = 3 and c_market_no = 'x'",
         nullptr,
         {},
         1,
         3912.6,
         "当前账户未设置缺省股东"},
        {"no seat",
         "update tentruststockholder set vc_seat_id = '' where l_fund_id = 3 and c_market_no = '7'",
         "update tentruststockholder set vc_seat_id = '0018' where l_fund_id = 3 and c_market_no = '7'",
         nullptr,
         {},
         1,
         3912.6,
         "当前持仓股东[F880100003]需要维护指定席位"},
        {"no broker channel",
         "update tfundinfo set l_broker_channel = 99 where l_fund_id = 3",
         "update tfundinfo set l_broker_channel = 2 where l_fund_id = 3",
         nullptr,
         {},
         1,
         3912.6,
         "当前账户未设置缺省股东"},
        {"zero lots", nullptr, nullptr, "l_current_amount", 0, 1, 3912.6, "当前持仓为零，不用开仓。"},
        {"above the maximum sell", nullptr, nullptr, "l_current_amount", 25, 1, 3912.6, "限价卖出委托数量不能超过20"},
        {"tick 0",
         "update tfuturepriceinterval set en_price_step = 0 where vc_kind_code = 'IF'",
         "update tfuturepriceinterval set en_price_step = 0.2 where vc_kind_code = 'IF'",
         nullptr,
         {},
         1,
         3912.6,
         "当前合约的最小价差为0， 无法下达委托\r\n\r\n提示：可能是最小价差表未设置当前合约相关的记录，委托价格为3,912.60。"},
        {"3001.5 at tick 1",
         "update tfuturepriceinterval set en_price_step = 1 where vc_kind_code = 'IF'",
         "update tfuturepriceinterval set en_price_step = 0.2 where vc_kind_code = 'IF'",
         nullptr,
         {},
         1,
         3001.5,
         "委托价格[3001.5]必须是最小价差(1.000)的整数倍。"},
        {"no price",
         "update tfuturesinfo set en_pre_settlement_price = 0 where vc_inter_code = 'IF2701ZJ'",
         "update tfuturesinfo set en_pre_settlement_price = 3912.6 where vc_inter_code = 'IF2701ZJ'",
         nullptr,
         {},
         1,
         0,
         "限价委托委托价格不能为零。"},
        {"accepted", nullptr, nullptr, nullptr, {}, 1, 3912.6, ""},
    };
    // The order of the steps matters: table change, reload, open, then the field change on the
    // opened row. The Refresh of a turn also loads what the previous case restored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.sql)
            bo_.exec(QLatin1String(c.sql));
        Refresh();
        TKwDataSet rows;
        OpenRows(rows, "IF2701", "1");
        if (c.field)
            Set(rows, c.field, c.value);
        THoldingBuildSettings s = Settings(c.last);
        s.AccountMode = c.accountMode;
        orders::TFutureEntrust work;
        orders::TFUTURE_ENTRUST order;
        TSuoCangInfo info;
        QString reason;
        // The return value and the reason have to agree: a built order leaves the text empty, a
        // refused one always says why.
        const bool built = BuildHoldingEntrust(work, order, info, kHoldingLock, reason, rows, s);
        EXPECT_EQ(reason, QString::fromUtf8(c.reason));
        EXPECT_EQ(built, reason.isEmpty());
        if (c.undo)
            bo_.exec(QLatin1String(c.undo));
    }
    Refresh();
    // The accepted lock of her long row: a sell-open at the latest price, her unit's order.
    TKwDataSet rows;
    // Opens the row again, so the amounts edited in the cases above are not the ones used here.
    OpenRows(rows, "IF2701", "1");
    orders::TFutureEntrust work;
    orders::TFUTURE_ENTRUST order;
    TSuoCangInfo info;
    QString reason;
    // Stops the test on a refusal, since the fields checked next would then belong to an order
    // that was never completed.
    ASSERT_TRUE(BuildHoldingEntrust(work, order, info, kHoldingLock, reason, rows, Settings())) << reason.toStdString();
    // Locking a long holding opens the opposite side, hence X with the row's full 5 lots.
    EXPECT_EQ(order.c_entrust_direction, u"X"_qs);
    EXPECT_EQ(order.l_entrust_amount, 5);
    EXPECT_EQ(order.en_entrust_price, 3912.6);
    EXPECT_EQ(order.c_price_type, u"2"_qs);
    EXPECT_EQ(order.l_asset_id, 31);
    EXPECT_EQ(order.c_launch_flag, u"F"_qs);
    EXPECT_EQ(order.judgerisk, 1);
    EXPECT_EQ(order.c_close_type, u"0"_qs);
    // 5 * 3912.6 * 300 = 5,868,900, which ties the multiplier of 300 to the contract data of the
    // back office.
    EXPECT_DOUBLE_EQ(info.ContractValue, 5 * 3912.6 * 300);
    // A close takes the closable lots as one buy-back of the long side.
    ASSERT_TRUE(BuildHoldingEntrust(work, order, info, kHoldingClose, reason, rows, Settings())) << reason.toStdString();
    // The same order object now carries the close, so the X left by the lock must have been
    // overwritten with W.
    EXPECT_EQ(order.c_entrust_direction, u"W"_qs);
    EXPECT_EQ(order.c_close_type, u"0"_qs);
}

// The compact pane's split of locks, opened to the test.
class LitePane : public TfrmStockHoldingLite {
public:
    LitePane() : TfrmStockHoldingLite(nullptr, 1) { }
    using TfrmStockHoldingLite::SplitLocks;
};

TEST_F(HoldingActions, AmountsByPaneAndPercentage)
{
    // Her kind's maxima at ten lots a buy and a sell order.
    bo_.exec(QStringLiteral("update tfuturekind set l_limit_buy_max = 10, l_limit_sell_max = 10 where vc_kind_code = 'IF'"));
    Refresh();
    // lots is used twice, as the row's amounts and as the reply to the compact pane's query. mode
    // decides how a fraction is rounded: 50 % of 3 is 1.5, which "2" turns into 2 and "1" into 1.
    const struct {
        const char* what;
        bool lite;
        int kind;
        double lots;  // the compact pane's reply; the full pane reads the row
        bool ratio;
        const char* mode;
        int amount;  // 0: refused
        const char* reason;
    } cases[] = {
        {"50 % of 3 rounded up", true, kHoldingClose, 3, true, "2", 2, ""},
        {"50 % of 3 truncated", true, kHoldingClose, 3, true, "1", 1, ""},
        {"no percentage", true, kHoldingClose, 3, false, "2", 3, ""},
        {"the percentage is the close's", true, kHoldingLock, 3, true, "2", 3, ""},
        {"a 25-lot lock in the compact pane", true, kHoldingLock, 25, false, "", 25, ""},
        {"a 25-lot lock in the full pane", false, kHoldingLock, 25, false, "", 0, "限价卖出委托数量不能超过10"},
        {"a 25-lot close in the full pane goes on", false, kHoldingClose, 25, false, "", 25, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TKwDataSet rows;
        OpenRows(rows, "IF2701", "1");
        // Both amounts are set to the same number, so the expected result does not depend on which
        // of them an action reads.
        Set(rows, "l_current_amount", c.lots);
        Set(rows, "l_available_amount", c.lots);
        THoldingBuildSettings s = Settings();
        s.ActionKind = c.kind == kHoldingClose ? u"1"_qs : u"2"_qs;
        s.Lite = c.lite;
        // The ratio is switched on for closes only; the lock case carries the flag in the table,
        // yet must keep its 3 lots.
        s.Ratio = c.ratio && c.kind == kHoldingClose;
        s.Percent = 50;
        s.AmountMode = QLatin1String(c.mode);
        // Answers in place of the amount query. Capturing the case by reference is fine here
        // because the settings do not outlive the loop turn.
        s.QueryAmounts = [&c](orders::TFutureEntrust& Order, QString&) {
            Order.LongAmount = Order.LongHolding = c.lots;
            return true;
        };
        orders::TFutureEntrust work;
        orders::TFUTURE_ENTRUST order;
        TManEntrustInfo info;
        QString reason;
        const bool built = BuildHoldingEntrust(work, order, info, c.kind, reason, rows, s);
        EXPECT_EQ(reason, QString::fromUtf8(c.reason));
        // A refused build counts as 0 lots, because the order may hold an amount from before the
        // refusal.
        EXPECT_EQ(built ? order.l_entrust_amount : 0, c.amount);
    }
    // The compact pane's lock of 25 goes as 10, 10 and 5 lots.
    LitePane pane;
    // One order above the maximum, with its matching info. No maximum is passed in, so the pane
    // has to find the 10 lots in the contract data reloaded above.
    std::vector<orders::TFUTURE_ENTRUST> orders{Lock("X", 25)};
    std::vector<TSuoCangInfo> infos{LockInfo(orders.front())};
    pane.SplitLocks(orders, infos);
    std::vector<int> parts;
    for (const auto& o : orders)
        parts.push_back(o.l_entrust_amount);
    EXPECT_EQ(parts, (std::vector<int>{10, 10, 5}));
    ASSERT_EQ(infos.size(), 3u);
    // The last part must carry its own margin, 5 * 4000 * 300 * 0.1 = 600,000, and not the
    // 3,000,000 of all 25 lots.
    EXPECT_DOUBLE_EQ(infos[2].Margin, 5 * 4000.0 * 300 * 0.1);
    // A kind without a maximum refuses the compact pane's close and lock.
    bo_.exec(QStringLiteral("update tfuturekind set l_limit_buy_max = 0, l_limit_sell_max = 0 where vc_kind_code = 'IF'"));
    Refresh();
    // Here a maximum of 0 refuses the order, unlike in the split function, where it means
    // "unsplit". The text differs between close and lock.
    for (const int kind : {int(kHoldingClose), int(kHoldingLock)}) {
        TKwDataSet rows;
        OpenRows(rows, "IF2701", "1");
        THoldingBuildSettings s = Settings();
        s.Lite = true;
        s.QueryAmounts = [](orders::TFutureEntrust& Order, QString&) {
            // Three lots are on offer, so the refusal cannot come from an empty holding.
            Order.LongAmount = Order.LongHolding = 3;
            return true;
        };
        orders::TFutureEntrust work;
        orders::TFUTURE_ENTRUST order;
        TManEntrustInfo info;
        QString reason;
        EXPECT_FALSE(BuildHoldingEntrust(work, order, info, kind, reason, rows, s));
        EXPECT_EQ(reason,
                  kind == kHoldingClose ? u"基础数据错误，最大卖数量为[0]。"_qs : u"基础数据错误，最大买数量为[0]。"_qs);
    }
}

TEST_F(HoldingActions, MarginShortageStopsUnlessTheParameterLetsHerGoOn)
{
    // Two entries with the same margin of 120,000, moved to different units so that they are
    // judged separately.
    TSuoCangInfo a = LockInfo(Lock("X", 1));
    TSuoCangInfo b = LockInfo(Lock("V", 1));
    b.AssetId = 21;
    const std::vector<TSuoCangInfo> infos{a, b};
    // Unit 31 gets far more than it needs and the other unit 1, so exactly one of the two is
    // short.
    const auto usable = [](int asset, double& u, QString&) {
        u = asset == 31 ? 1e9 : 1;
        return true;
    };
    // Three runs: parameter "1" with OK passes, "1" with cancel does not, and "0" fails even
    // though OK is pressed, since she is then offered no choice.
    for (const auto& [parameter, answer, passes] :
         {std::tuple{"1", true, true}, std::tuple{"1", false, false}, std::tuple{"0", true, false}}) {
        SCOPED_TRACE(std::string(parameter) + (answer ? " ok" : " cancel"));
        bo_.exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 70008")
                     .arg(QLatin1String(parameter)));
        Refresh();
        QString subtitle;
        int rows = -1;
        bool cancelShown = false;
        // Registered before the check because the dialog blocks until it is answered. The init
        // capture of answer is needed as a structured binding cannot be captured directly in
        // C++17.
        testing_support::WhenModal([&, answer = answer](QWidget* dlg) {
            subtitle = testing_support::BoxText(dlg);
            // Everything about the dialog is read before the click, while it still exists and its
            // buttons still count as visible. -1 marks a dialog without a table.
            rows = dlg->findChild<QTableView*>() ? dlg->findChild<QTableView*>()->model()->rowCount() : -1;
            auto* cancel = dlg->findChild<QWidget*>(QStringLiteral("btnCancel"));
            cancelShown = cancel && cancel->isVisible();
            QTest::mouseClick(dlg->findChild<QWidget*>(answer ? QStringLiteral("btnEnter") : QStringLiteral("btnCancel")),
                              Qt::LeftButton);
        });
        // The call runs the dialog inside itself, so the variables filled by the handler are set
        // only once it has returned.
        EXPECT_EQ(CheckLockMargin(infos, 1, usable), passes);
        EXPECT_EQ(rows, 1) << "only the short unit's order";
        EXPECT_EQ(cancelShown, QByteArray(parameter) == "1");
        EXPECT_EQ(subtitle.contains(u"是否继续？"_qs), QByteArray(parameter) == "1") << subtitle.toStdString();
    }
}

TEST_F(HoldingActions, TheCompactPaneClosesTheShareSheAsksFor)
{
    // Keeps the order resting, so it can be read from the entrust table afterwards and her
    // position stays as it was.
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("never"));
    // Switches on the percentage dialog and the confirmation, both of which the handlers below
    // wait for, and selects the mode that rounds fractions up.
    bo_.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(3, 'FutureEntrsut_Param', 'chkRatioBatchPC', '1'), "
                            "(3, 'FutureEntrsut_Param', 'bscPCAmountMode', '2'), "
                            "(3, 'FutureEntrsut_Param', 'chkKPCSecond', '1')"));
    Refresh();
    // The compact pane asks the back office's feed for the contract's quote.
    QuoteFeedOptions o;
    // Port 0 leaves the choice of a port to the system. The fixed clock and zero ticks per second
    // keep the quote from moving during the test, so exact prices can be expected.
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.minute = 100;
    o.ticksPerSecond = 0;
    // Feed prices are integers in thousandths: 3912600 stands for 3912.6.
    o.securities = {{"7", "IF2701", QStringLiteral("沪深300指数期货2701"), 3912600, 1}};
    QuoteFeed feed(o);
    feed.start();
    InstallQuoteDetailServices(bo_.office(), feed);
    // Removes the services when the scope ends, also after a failed ASSERT. It is declared after
    // the feed and therefore destroyed before it, so no service is left answering from a feed that
    // is gone.
    struct Uninstall {
        testing_support::BackOfficeFixture& bo;
        ~Uninstall()
        {
            for (const char* service : {"svc_gethq_detail", "svc_getQHhq_detail", "svc_getQHhq_simple"})
                bo.services().remove(QString::fromLatin1(service));
        }
    } uninstall{bo_};
    TfrmStockHoldingLite pane(nullptr, 1);
    pane.resize(900, 300);
    pane.show();
    // The rows arrive after show(), so the test waits for them, up to 20 seconds, before it looks
    // for one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.Rows().RecordCount() >= 2; }, 20000));
    int longRow = -1;
    // Record numbers start at 1 and view rows at 0, hence the r - 1. The loop also moves the
    // current record, so the row is selected explicitly afterwards.
    for (int r = 1; r <= pane.Rows().RecordCount(); ++r) {
        pane.Rows().SetRecNo(r);
        if (pane.Rows().FieldByName(QStringLiteral("vc_report_code")).AsString() == u"IF2701" &&
            pane.Rows().FieldByName(QStringLiteral("c_position_flag")).AsString() == u"1")
            longRow = r - 1;
    }
    ASSERT_GE(longRow, 0);
    pane.dbgrHolding->selectRow(longRow);
    QString asked, confirmed;
    // The percentage dialog opens first and the confirmation from within its OK. The inner handler
    // therefore has to be registered before btnOkClick is called.
    testing_support::WhenModal([&](QWidget* dialog) {
        asked = dialog->windowTitle();
        auto* ratio = qobject_cast<TfrmBatchPCRatio*>(dialog);
        // Inside the lambda a failed ASSERT leaves only the lambda, not the test; the checks on
        // the captured texts below report it as well.
        ASSERT_TRUE(ratio);
        testing_support::WhenModal([&](QWidget* box) {
            confirmed = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
            // Queued so that the handler has returned before the box closes.
            QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
        });
        ratio->edtRatio->setText(u"50"_qs);
        ratio->btnOkClick();
    });
    pane.btnClosePositionClick();
    EXPECT_EQ(asked, u"批量平仓设置"_qs);
    EXPECT_TRUE(confirmed.startsWith(u"平仓确认|"_qs)) << confirmed.toStdString();
    // Half of her 5 lots, rounded up.
    EXPECT_TRUE(confirmed.contains(u"委托数量：3手"_qs)) << confirmed.toStdString();
    // Joins direction, lots and launch flag of each matching entrust. "W3F" thus proves one single
    // order of 3 lots: 50 % of 5 is 2.5, rounded up.
    EXPECT_EQ(bo_.office()
                  .database()
                  // (12522 is the seeded Shanghai close the modify window works on)
                  .scalar(QStringLiteral("select group_concat(c_entrust_direction || l_entrust_amount || c_launch_flag) "
                                         "from tentrusts where l_fund_id = 3 and c_entrust_direction = 'W' and "
                                         "l_entrust_serial_no <> 12522"))
                  .toString(),
              u"W3F"_qs);
    EXPECT_TRUE(pane.BatchRatioDialog()) << "kept for the next close";

    // A walk asks each contract's quote once; the next close asks again and prices at the new last.
    feed.setQuote(QStringLiteral("7"), QStringLiteral("IF2701"),
                  QJsonObject{{QStringLiteral("last"), 3950000},
                              {QStringLiteral("bid1"), 3950000},
                              {QStringLiteral("ask1"), 3950200}});
    QString again;
    testing_support::WhenModal([&](QWidget* dialog) {
        auto* ratio = qobject_cast<TfrmBatchPCRatio*>(dialog);
        ASSERT_TRUE(ratio);
        testing_support::WhenModal([&](QWidget* box) {
            again = testing_support::BoxText(box);
            // The second confirmation is rejected; only its price text is wanted, and no further
            // order is to be sent.
            QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
        });
        ratio->edtRatio->setText(u"50"_qs);
        ratio->btnOkClick();
    });
    // The first close was never matched, so her long row is still there to be selected again.
    pane.dbgrHolding->selectRow(longRow);
    pane.btnClosePositionClick();
    // Cuts the text from the price label to the end of its line and gives an empty string when the
    // label is missing, which then fails the comparison.
    const auto priceLine = [](const QString& Text) {
        const qsizetype at = Text.indexOf(u"委托价格："_qs);
        return at < 0 ? QString() : Text.mid(at).section(QLatin1Char('\n'), 0, 0);
    };
    EXPECT_EQ(priceLine(confirmed), u"委托价格：3898.4点"_qs) << "at the tick of 0.2";
    EXPECT_EQ(priceLine(again), u"委托价格：3950.0点"_qs) << "at the new bid";
}

TEST_F(HoldingActions, TheFullPaneClosesHerLongRowAndLocksHerShortOne)
{
    // Orders rest until the test itself starts the matcher, so the entrust can be counted first
    // and the position checked afterwards.
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("never"));
    TfrmStockHolding pane(nullptr);
    pane.resize(900, 300);
    pane.show();
    QApplication::setActiveWindow(&pane);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.Rows().RecordCount() >= 2; }, 20000));
    // Searches the loaded rows, not the database, and returns the view's row counted from 0 or -1.
    // A hit leaves the data set on that record.
    const auto rowOf = [&](const char* code, const char* side) {
        TKwDataSet& rows = pane.Rows();
        for (int r = 1; r <= rows.RecordCount(); ++r) {
            rows.SetRecNo(r);
            if (rows.FieldByName(QStringLiteral("vc_report_code")).AsString() == QLatin1String(code) &&
                rows.FieldByName(QStringLiteral("c_position_flag")).AsString() == QLatin1String(side))
                return r - 1;
        }
        return -1;
    };
    // No selection: the current row, her long IF2701 (5 lots).
    const int longRow = rowOf("IF2701", "1");
    ASSERT_GE(longRow, 0);
    // Clears the selection and then moves the current index with NoUpdate, so the pane has a
    // current row but nothing selected.
    pane.dbgrHolding->selectionModel()->clear();
    pane.dbgrHolding->selectionModel()->setCurrentIndex(pane.dbgrHolding->model()->index(longRow, 0),
                                                        QItemSelectionModel::NoUpdate);
    // The quote library not connected: no quote, no order at yesterday's price.
    QStringList seen = testing_support::RefuseBoxesDuring(
        [&] { QTest::mouseClick(static_cast<QWidget*>(pane.btnClosePosition), Qt::LeftButton); });
    ASSERT_EQ(seen.size(), 1);
    // Only the first line is compared; whatever the box adds below it is left open.
    EXPECT_EQ(seen[0].section(QLatin1Char('\n'), 0, 0), QStringLiteral("从行情服务器获取价格失败。"));
    EXPECT_EQ(OpenEntrusts("W"), 0);

    // With the library on the back office's feed the close goes after "平仓确认".
    QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libquoteapi.so"),
                skin_->dir().file(QStringLiteral("libquoteapi.so")));
    QuoteFeedOptions o;
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.minute = 100;
    o.ticksPerSecond = 0;
    // Both contracts are on the feed because the close needs IF2701 and the lock further down
    // IF2703.
    o.securities = {{"7", "IF2701", QStringLiteral("沪深300指数期货2701"), 3912600, 1},
                    {"7", "IF2703", QStringLiteral("沪深300指数期货2703"), 3925000, 1}};
    QuoteFeed feed(o);
    feed.start();
    // The feed chose its own port, so it has to be asked for it after start().
    ASSERT_EQ(HqConnect(2, "127.0.0.1", feed.port(), "", "", nullptr, true, 1), 0);
    // Closes connection 2 at the end of the scope, even after a failed ASSERT, and before the feed
    // declared above it is destroyed.
    struct Disconnect {
        ~Disconnect() { HqDisconnect(2); }
    } disconnect;
    // The refusal box took the focus, so the pane is made active again before the next click.
    QApplication::setActiveWindow(&pane);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    seen.clear();
    // The result box appears only because SetUp turned on the success reports. Its handler is
    // registered from within the confirmation, before that is accepted, or the box would block the
    // test.
    testing_support::WhenModal([&](QWidget* box) {
        seen << box->windowTitle();
        // The result box of the send follows the confirmation.
        testing_support::WhenModal([&](QWidget* result) {
            seen << result->windowTitle();
            result->close();
        });
        QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
    });
    QTest::mouseClick(static_cast<QWidget*>(pane.btnClosePosition), Qt::LeftButton);
    EXPECT_EQ(pane.ActionKind(), u"1"_qs);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.front(), u"平仓确认"_qs);
    EXPECT_EQ(OpenEntrusts("W"), 1);
    // Now the resting close may trade. The matcher is run by hand and must have filled at least
    // one order before the position can drop to 0.
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("immediate"));
    EXPECT_GE(orderbook::RunMatcher(bo_.office()), 1);
    EXPECT_EQ(Positions("IF2701", "1"), 0);
    // The pane still shows the rows it loaded earlier; without the reload the closed row would be
    // found.
    pane.RefreshHoldings();
    EXPECT_EQ(rowOf("IF2701", "1"), -1) << "the closed row is gone after the reload";

    // "锁仓" on her short IF2703 row opens 2 long lots after "锁仓确认".
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("never"));
    // Looked up after the reload, since the removed row may have shifted the others.
    const int shortRow = rowOf("IF2703", "2");
    ASSERT_GE(shortRow, 0);
    pane.dbgrHolding->selectRow(shortRow);
    QApplication::setActiveWindow(&pane);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    seen.clear();
    testing_support::WhenModal([&](QWidget* box) {
        seen << box->windowTitle();
        // The result box is only closed here, as its title was covered by the close above.
        testing_support::WhenModal([&](QWidget* result) { result->close(); });
        QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
    });
    QTest::mouseClick(static_cast<QWidget*>(pane.btnLockPosition), Qt::LeftButton);
    EXPECT_EQ(pane.ActionKind(), u"2"_qs);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.front(), u"锁仓确认"_qs);
    // One entrust with V, the opening side opposite to her short holding. The count is of orders,
    // so its two lots still give 1.
    EXPECT_EQ(OpenEntrusts("V"), 1);
}

}  // namespace
