// The position load service and the simulated market, called as the worker threads call
// them: how rows split between the three datasets, which units an operator sees, and what
// each matcher mode fills and writes.

#include "backoffice/core/backoffice.h"
#include "backoffice/services/orders/orderbook.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class UnitStock : public ::testing::Test {
protected:
    struct Counts {
        int insert = -1, update = -1, other = -1;
        QList<qint64> insertIds, updateIds;
    };
    Counts Load(qint64 op, qint64 unit, qint64 flag, qint64 start, qint64 max = 500)
    {
        TBiz2Packer p;
        p.BeginPack();
        for (const char* n : {"l_operator_no", "l_max_return_count"})
            p.AddIntField(n);
        for (const char* n : {"l_data_change_flag", "l_start_unit_id", "l_unit_id"})
            p.AddFloatField(n, 12);
        p.FindField("l_operator_no")->SetValue(op);
        p.FindField("l_max_return_count")->SetValue(max);
        p.FindField("l_data_change_flag")->SetValue(double(flag));
        p.FindField("l_start_unit_id")->SetValue(double(start));
        p.FindField("l_unit_id")->SetValue(double(unit));
        p.EndPack();
        const ServiceRequest r = testing_support::RequestAs(op, QStringLiteral("svc_daq_unitstock"), p.GetBytes());
        const ServiceReply reply = bo_.services().find(r.service)(r);
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Success) << GbkDecode(reply.data).toStdString();
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        Counts c;
        EXPECT_EQ(in.GetRowCount(), 1);
        c.insert = in.FindField("row_insert")->AsInteger();
        c.update = in.FindField("row_update")->AsInteger();
        c.other = in.FindField("row_other")->AsInteger();
        if (in.SelectDataset("unitstock_insert"))
            for (in.First(); !in.IsEOF(); in.Next())
                c.insertIds << in.FindField("l_unit_id")->AsInt64();
        if (in.SelectDataset("unitstock_update"))
            for (in.First(); !in.IsEOF(); in.Next())
                c.updateIds << in.FindField("l_unit_id")->AsInt64();
        return c;
    }
    qint64 Flag(int unit)
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select l_data_change_flag from tunitstock where l_unit_id = ?1"), {unit})
            .toLongLong();
    }
    QVariant Scalar(const QString& sql) { return bo_.office().database().scalar(sql); }
    void Exec(const QString& sql) { bo_.office().database().exec(sql); }
    testing_support::BackOfficeFixture bo_;
};

TEST_F(UnitStock, RowsSplitByCursorAndChangeFlag)
{
    // The futures desks' positions of fund 3 (the quote list's IH2701 too), the open funds' and
    // the margin-loan units' are not part of these cursors.
    Exec(QStringLiteral("delete from tunitstock where l_unit_id in (9851, 9852, 10701, 10702, 10703, 10704, 11151, 11152, "
                        "11153, 11154, 11155, 11201, 12591)"));
    // lina queries fund 3: unit 31 holds positions 6 and 9
    Counts first = Load(3, 0, 0, 0);
    EXPECT_EQ(first.insertIds, (QList<qint64>{6, 9}));
    EXPECT_EQ(first.update, 0);
    EXPECT_EQ(first.other, 0) << "the inserts carry their prices";
    const qint64 top = std::max(Flag(6), Flag(9));
    Counts none = Load(3, 9, top, 9);
    EXPECT_EQ(none.insert, 0);
    EXPECT_EQ(none.update, 0);
    EXPECT_EQ(none.other, 0);
    // prices come again for the rows held above the priced mark, and for no others
    EXPECT_EQ(Load(3, 9, top, 0).other, 2);
    EXPECT_EQ(Load(3, 9, top, 6).other, 1);
    EXPECT_EQ(Load(3, 6, top, 0).other, 1);
    // a write draws a new flag: the row comes back as an update
    Exec(QStringLiteral("update tunitstock set l_current_amount = 1 where l_unit_id = 6"));
    EXPECT_GT(Flag(6), top);
    Counts changed = Load(3, 9, top, 9);
    EXPECT_EQ(changed.updateIds, QList<qint64>{6});
    // pages: at most the maximum, in key order
    Counts page = Load(4, 0, 0, 0, 3);
    EXPECT_EQ(page.insertIds, (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(page.other, 0);
    // (three of the rows are the position views' bonds and class-6 positions of fund 1, three the
    // interbank bonds of unit 12, two the listed funds of unit 11, two the platform bonds of units
    // 11 and 21, two the portfolio page's funds of unit 11; the risk officer also holds the four
    // futures loan units' IC2701, zhangwei that page's fund of unit 81)
    EXPECT_EQ(Load(4, 0, 0, 0).insert, 26) << "the risk officer sees every unit, the loan accounts' too";
    EXPECT_EQ(Load(2, 0, 0, 0).insert, 23) << "zhangwei: units 11, 12, 21, 81 and the multi-account units";
    EXPECT_EQ(Load(99, 0, 0, 0).insert, 0) << "no rights, no rows";
}

TEST_F(UnitStock, MatcherModes)
{
    Exec(QStringLiteral("delete from tentrusts"));
    // a buy of a security unit 11 does not hold yet, and a sale of a held one; a buy the
    // market has not got (not reported) and one on its way there stay as they are
    Exec(QStringLiteral(
        "insert into tentrusts (l_entrust_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, "
        "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, c_entrust_direction, en_entrust_price, "
        "l_entrust_amount, c_entrust_status) values "
        "(1, 20260101, 2, 1, 11, 111, '600009SS', '1', '600009', 'B880100001', '1', 33.2, 1000, '4'), "
        "(2, 20260101, 2, 1, 11, 111, '600000SS', '1', '600000', 'B880100001', '2', 7.85, 300, '4'), "
        "(3, 20260101, 2, 1, 11, 111, '600009SS', '1', '600009', 'B880100001', '1', 33.2, 500, '1'), "
        "(4, 20260101, 2, 1, 11, 111, '600009SS', '1', '600009', 'B880100001', '1', 33.2, 500, '3')"));
    const double cash = Scalar(QStringLiteral("select en_current_cash from tassetday where l_asset_id = 11 and "
                                              "vc_currency_no = 'CNY'"))
                            .toDouble();
    // the matcher's deals are numbered above every seeded one
    const int seededDeals = Scalar(QStringLiteral("select max(l_deal_no) from trealdeal")).toInt();
    EXPECT_EQ(orderbook::RunMatcher(bo_.office()), 0) << "never fills by default";

    orderbook::SetMatchMode(bo_.office(), QStringLiteral("partial"));
    EXPECT_EQ(orderbook::RunMatcher(bo_.office()), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select l_deal_amount || '/' || c_entrust_status from tentrusts where "
                                    "l_entrust_serial_no = 1"))
                  .toString(),
              QStringLiteral("500/6"))
        << "half, in whole lots";
    EXPECT_EQ(Scalar(QStringLiteral("select l_deal_amount from tentrusts where l_entrust_serial_no = 2")).toDouble(), 100);

    orderbook::SetMatchMode(bo_.office(), QStringLiteral("immediate"));
    EXPECT_EQ(orderbook::RunMatcher(bo_.office()), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(c_entrust_status || '/' || l_deal_amount) from "
                                    "(select * from tentrusts order by l_entrust_serial_no)"))
                  .toString(),
              QStringLiteral("7/1000,7/300,1/0,3/0"));
    EXPECT_EQ(orderbook::RunMatcher(bo_.office()), 0) << "nothing open is left";
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from trealdeal where l_deal_no > %1").arg(seededDeals)).toInt(), 4);
    // the first purchase opened a position; the sale took from the held one
    EXPECT_EQ(Scalar(QStringLiteral("select l_current_amount || '/' || l_buy_amount from tunitstock where "
                                    "l_basecombi_id = 111 and vc_inter_code = '600009SS'"))
                  .toString(),
              QStringLiteral("1000/1000"));
    EXPECT_EQ(Scalar(QStringLiteral("select l_current_amount || '/' || l_sale_amount from tunitstock where "
                                    "l_unit_id = 1"))
                  .toString(),
              QStringLiteral("1999700/300"));
    const double money = 1000 * 33.2 - 300 * 7.85;
    // Partial fills make several deals of an entrust, each with its fees by the demo schedule:
    // commission 0.025 % (at least 5), stamp duty 0.05 % on sells, transfer fee 0.001 %.
    const auto deals = [this](int entrust) {
        return Scalar(QStringLiteral("select group_concat(printf('%g:%g/%g/%g/%g', en_deal_amount, en_fee_yj, en_fee_yh, "
                                     "en_fee_gh, en_fee_total), ' ') from (select * from trealdeal where "
                                     "l_entrust_serial_no = %1 order by l_deal_no)")
                          .arg(entrust))
            .toString();
    };
    EXPECT_EQ(deals(2), QStringLiteral("100:5/0.39/0.01/5.4 200:5/0.79/0.02/5.81"));
    EXPECT_EQ(deals(1), QStringLiteral("500:5/0/0.17/5.17 500:5/0/0.17/5.17")) << "no stamp duty on a buy";
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from trealdeal where l_deal_no > 5000 and l_operator_no = 2 and "
                                    "l_asset_id = 11 and c_launch_flag = '0' and l_entrust_amount in (1000, 300) and "
                                    "l_deal_time > 0"))
                  .toInt(),
              4)
        << "the deal carries its entrust, unit, operator and launch flag";
    const double fees = 4 * 5 + 0.17 * 2 + 0.39 + 0.01 + 0.79 + 0.02;
    EXPECT_NEAR(Scalar(QStringLiteral("select en_current_cash from tassetday where l_asset_id = 11 and "
                                      "vc_currency_no = 'CNY'"))
                    .toDouble(),
                cash - money - fees, 1.0);
    // One cash flow a deal with its fees; the last one leaves the unit's cash as it now is.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tcurrents c join trealdeal d on d.l_deal_no = c.l_deal_no "
                                    "where d.l_deal_no > 5000 and c.en_fare4 = d.en_fee_yj and c.en_fare2 = d.en_fee_yh "
                                    "and c.en_fare3 = d.en_fee_gh and c.l_operator_no = 2"))
                  .toInt(),
              4);
    EXPECT_NEAR(Scalar(QStringLiteral("select en_post_balance from tcurrents order by l_serial_no desc limit 1")).toDouble(),
                cash - money - fees, 1.0);
    EXPECT_THROW(orderbook::SetMatchMode(bo_.office(), QStringLiteral("sometimes")), KwError);
}

}  // namespace
