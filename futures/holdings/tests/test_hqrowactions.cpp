// "平仓" and "撤单" of a quote row over a real back office as lina: her IH2701 holdings become
// orders of at most the kind's 10 lots, each refusal tells its row, and her working entrusts
// of the contract become withdrawals.

#include "futures/holdings/holdingorders.h"
#include "futures/holdings/hqrowactions.h"

#include "framework/data/query/kwdataset.h"
#include "orders/services/entrust/futureentrust.h"
#include "orders/services/views/tests/viewdesk.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace futures;

// Stands a test at the desk of operator 3 and supplies what the row actions take: a quote row,
// close settings that collect every told message, and the holdings query. Lines then flattens the
// resulting orders to text, so one string comparison covers direction, amount, price, price type
// and order of the parts.
class QuoteRowActions : public ViewDesk {
protected:
    void SetUp() override
    {
        // Has to come first: skin_ is dereferenced below and the memory tables are loaded from the
        // desk this call builds.
        ViewDesk::SetUp();
        ActAs(QStringLiteral("3"));
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3")));
        Refresh();
    }
    // Run again after SQL that changes one of these tables, as the investment type case does with
    // tfundinfo; otherwise the loaded copy stays behind the database. Holdings and entrusts are
    // not in the list because the tests read them by query.
    void Refresh()
    {
        RefreshMemStore(QStringLiteral("toperconfigure,topmenurights,topfundright,tfundinfo,tasset,tcombi,tstockinfo,"
                                       "tfuturesinfo,tfuturekind,tentruststockholder,tdictionary,tbrokerchannel,"
                                       "tchannelroute,tpriceinterval,tfuturepriceinterval,tsysparameter"));
    }
    // The three prices are plain doubles in the order latest, bid, ask, so a swapped pair would
    // still compile.
    static TQuoteRowContract IH(double Last, double Bid, double Ask)
    {
        return {QStringLiteral("IH2701ZJ"), QStringLiteral("IH2701"), Last, Bid, Ask};
    }
    // The returned settings keep a reference to Told, which must outlive them. The kind and the
    // offset are copied into the callback, so the caller's char pointer need not last.
    static TQuoteRowCloseSettings Settings(const char* Kind, int Offset, QStringList& Told)
    {
        TQuoteRowCloseSettings s;
        const QString kind = QString::fromUtf8(Kind);
        // The first parameter, the contract, is ignored: a case uses one kind and one offset for
        // whatever it closes. K and O are results, filled in by ResolvePriceKind.
        s.PriceKind = [kind, Offset](const QString&, const QString& Market, QString& K, int& O) {
            ResolvePriceKind(kind, Offset, QString(), 0, Market, K, O);
        };
        s.OperatorNo = QStringLiteral("3");
        s.Tell = [&Told](const QString& t) { Told << t; };
        return s;
    }
    // Her holdings of the contract as the close reads them.
    void OpenHoldings(TKwDataSet& Rows, const QString& InterCode)
    {
        // Closed before it gets a new query and condition, so the same data set can be opened
        // repeatedly.
        Rows.Close();
        Rows.SetQueryName(QStringLiteral("FutureHQEntrustUnitStockQuery"));
        Rows.SetQueryCondition(QuoteRowHoldingsCondition(QStringLiteral("3"), InterCode));
        Rows.Open();
    }
    static QString Lines(const std::vector<orders::TFUTURE_ENTRUST>& Orders)
    {
        QStringList out;
        for (const orders::TFUTURE_ENTRUST& o : Orders)
            out << o.c_entrust_direction + QString::number(o.l_entrust_amount) + u'@' +
                       QString::number(o.en_entrust_price, 'f', 1) + u'/' + o.c_price_type;
        return out.join(u' ');
    }
};

TEST_F(QuoteRowActions, HoldingsBecomeOrdersOfAtMostTheKindsMaximum)
{
    // The cases run in order on one desk, so each that has a setup is undone at the end of its
    // pass.
    const struct {
        const char* what;
        const char* setup;  // SQL before the rows are read; empty: the demo desk
        // A latest price of 0 falls back to 2680.0 from the day's table. 2688.3 is refused because
        // it is 13441.5 ticks of 0.2.
        TQuoteRowContract row;
        const char* kind;
        // Counted in ticks of 0.2. At offset 2 a bid of 2688.2 becomes 2688.2 - 0.4 = 2687.8,
        // while an ask of 0 would become -0.4 and is refused. With "任意价" the offset of 3 has no
        // effect and the price stays 2688.4.
        int offset;
        // The expected return value. A refused price or a side with nothing closable still gives
        // true; the missing investment type gives false.
        bool goesOn;
        // The 25 lots split as 10 + 10 + 5. When the whole action ends, even these otherwise
        // closable lots are absent from the list.
        const char* orders;
        // Joining shows the number of messages too: a refused holding of 25 lots speaks once, not
        // once for each of its three parts.
        const char* told;  // joined by "|"
    } cases[] = {
        {"25 lots at the latest", "", IH(2688.4, 2688.2, 2688.6), "", 0, true, "W10@2688.4/2 W10@2688.4/2 W5@2688.4/2", ""},
        {"the bid plus two ticks for a sell-close is the bid less two", "", IH(2688.4, 2688.2, 2688.6), "买一价", 2, true,
         "W10@2687.8/2 W10@2687.8/2 W5@2687.8/2", ""},
        {"任意价 is a limit at the latest", "", IH(2688.4, 2688.2, 2688.6), "任意价", 3, true,
         "W10@2688.4/2 W10@2688.4/2 W5@2688.4/2", ""},
        {"市价 goes at 0 and is valued at the latest", "", IH(2688.4, 2688.2, 2688.6), "市价", 0, true,
         "W10@0.0/1 W10@0.0/1 W5@0.0/1", ""},
        {"no price on the row: the day's table", "", IH(0, 0, 0), "", 0, true, "W10@2680.0/2 W10@2680.0/2 W5@2680.0/2", ""},
        {"an ask of 0 less two ticks is refused, not sent below zero", "", IH(2688.4, 2688.2, 0), "卖一价", 2, true, "",
         "限价委托委托价格不能为零。"},
        {"a price off the tick", "", IH(2688.3, 2688.2, 2688.6), "", 0, true, "", "委托价格必须是最小价差(0.200)的整数倍。"},
        {"a side with nothing closable tells and the other still closes",
         "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
         "vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_position_flag, "
         "l_begin_amount, l_current_amount, l_usable_amount, en_current_cost) values (99901, 20260101, 3, 31, 311, "
         "'IH2701ZJ', '7', 'IH2701', 'F880100003', '0018', 'a', '2', '2', 3, 3, 0, 2412000)",
         IH(2688.4, 2688.2, 2688.6), "", 0, true, "W10@2688.4/2 W10@2688.4/2 W5@2688.4/2",
         "可清仓数量为零，不能平仓。请选择数量不为零的记录进行平仓。"},
        {"an investment type the account lacks ends the whole action",
         "update tfundinfo set vc_invest_types = '1,2,3,4,a' where l_fund_id = 3; "
         "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
         "vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_position_flag, "
         "l_begin_amount, l_current_amount, l_usable_amount, en_current_cost) values (99902, 20260101, 3, 31, 311, "
         "'IH2701ZJ', '7', 'IH2701', 'F880100003', '0018', 'b', '2', '2', 2, 2, 2, 1608000)",
         IH(2688.4, 2688.2, 2688.6), "", 0, false, "", "当前账户:3无[套保]投资类型权限，请确认。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pointer is never null here; an empty string marks a case without setup.
        if (*c.setup) {
            // Statements are cut at every semicolon, so no SQL literal in a setup may contain one.
            for (const QString& statement : QString::fromUtf8(c.setup).split(u';', Qt::SkipEmptyParts))
                bo_.exec(statement.trimmed());
            Refresh();
        }
        TKwDataSet rows;
        OpenHoldings(rows, c.row.InterCode);
        QStringList told;
        orders::TFutureEntrust work;
        std::vector<orders::TFUTURE_ENTRUST> orders;
        std::vector<TPingCangInfo> infos;
        EXPECT_EQ(BuildQuoteRowCloses(work, c.row, rows, Settings(c.kind, c.offset, told), orders, infos), c.goesOn);
        EXPECT_EQ(Lines(orders), QString::fromUtf8(c.orders));
        EXPECT_EQ(told.join(u'|'), QString::fromUtf8(c.told));
        // Fatal on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(infos.size(), orders.size());
        for (size_t i = 0; i < orders.size(); ++i) {
            // each part carries its own value and margin, at the latest price for a market order
            const double valued = orders[i].c_price_type == u"1" ? c.row.LastPrice : orders[i].en_entrust_price;
            // Ten lots at 2688.4 are worth 10 * 2688.4 * 300 = 8065200, with a margin of 967824. A
            // market order carries price 0, so its value has to come from the row's latest price.
            EXPECT_NEAR(infos[i].ContractValue, orders[i].l_entrust_amount * valued * 300, 1e-6);
            EXPECT_NEAR(infos[i].Margin, infos[i].ContractValue * 0.12, 1e-6);
            EXPECT_EQ(orders[i].vc_report_seat, u"0018");
            EXPECT_EQ(orders[i].c_launch_flag, u"F") << "speculation";
            EXPECT_EQ(orders[i].c_close_type, u"0");
        }
        // Both statements run after either setup; deleting an id that was not inserted does
        // nothing. The second Refresh brings the restored investment types back into memory before
        // the next case.
        if (*c.setup) {
            bo_.exec(QStringLiteral("delete from tunitstock where l_unit_id in (99901, 99902)"));
            bo_.exec(QStringLiteral("update tfundinfo set vc_invest_types = '1,2,3,4,a,b,c' where l_fund_id = 3"));
            Refresh();
        }
    }
}

TEST_F(QuoteRowActions, NothingToCloseOrWithdrawIsSaid)
{
    QStringList told;
    orders::TFutureEntrust work;
    TKwDataSet rows;
    const TQuoteRowContract ic{QStringLiteral("IC2701ZJ"), QStringLiteral("IC2701"), 5860.4, 5860.2, 5860.6};
    // The data set goes in unopened, unlike the one given to BuildQuoteRowCloses above.
    CloseQuoteRowHoldings(work, ic, rows, Settings("", 0, told));
    EXPECT_EQ(told, QStringList{QStringLiteral("没有可以平仓的持仓。")});

    // Emptied so that the comparison below sees the withdrawal's message alone.
    told.clear();
    // Moves all entrusts of the contract to status 9, whoever placed them, which leaves nothing to
    // withdraw. No Refresh is needed, as tentrusts is not among the loaded tables.
    bo_.exec(QStringLiteral("update tentrusts set c_entrust_status = '9' where vc_inter_code = 'IH2701ZJ'"));
    TKwDataSet entrusts;
    WithdrawQuoteRowEntrusts(IH(2688.4, 2688.2, 2688.6), entrusts, [&told](const QString& t) { told << t; });
    EXPECT_EQ(told, QStringList{QStringLiteral("没有可以撤单的委托。")});
}

TEST_F(QuoteRowActions, WorkingEntrustsBecomeWithdrawals)
{
    TKwDataSet entrusts;
    entrusts.SetQueryName(QStringLiteral("FutureHQWithdrawUnitStockQuery"));
    // Narrows the query to one operator and one contract, so the two rows expected below are hers
    // alone.
    entrusts.SetQueryCondition(QuoteRowWithdrawCondition(QStringLiteral("3"), QStringLiteral("IH2701ZJ")));
    entrusts.Open();
    std::vector<orders::TFutureWithdrawInput> inputs;
    std::vector<orders::RWithdrawItem> items;
    // "MAC" and "IP" are plain markers; finding them again in each input shows that both arguments
    // are passed through in the right order.
    BuildQuoteRowWithdrawals(IH(2688.4, 2688.2, 2688.6), entrusts, QStringLiteral("3"), QStringLiteral("MAC"),
                             QStringLiteral("IP"), inputs, items);
    // These counts are fatal because the loop indexes items and the two-element amounts array by
    // the inputs' index.
    ASSERT_EQ(inputs.size(), 2u);
    ASSERT_EQ(items.size(), 2u);
    // Paired with the serials by position: 12591 has 1 lot and 12592 has 2, so the row order of
    // the query matters.
    const int amounts[] = {1, 2};
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(inputs[i].l_entrust_serial_no, 12591 + int(i));
        EXPECT_EQ(inputs[i].l_wdentrust_serial_no, inputs[i].l_entrust_serial_no);
        EXPECT_EQ(inputs[i].vc_cancel_algo_ordid, u"F");
        EXPECT_EQ(inputs[i].vc_report_direction, u"V");
        EXPECT_EQ(inputs[i].vc_inter_code, u"IH2701ZJ");
        EXPECT_EQ(inputs[i].vc_mac, u"MAC");
        EXPECT_EQ(inputs[i].vc_ip_address, u"IP");
        EXPECT_EQ(inputs[i].l_operator_no, 3);
        EXPECT_EQ(inputs[i].l_amount, amounts[i]);
        EXPECT_EQ(items[i].vc_stock_name, u"上证50指数期货2701");
        EXPECT_EQ(items[i].l_asset_id, 31) << "the unit of her portfolio";
        EXPECT_EQ(items[i].l_fund_id, 3);
    }
}

}  // namespace
