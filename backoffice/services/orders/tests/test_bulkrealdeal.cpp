// "svc_realdeal" for a bulk-trade deal (class "E") called as an operator's connection would,
// bypassing the window: what it refuses, and what a deal moves (entrust, line, settlement),
// through both halves of the entrust.

#include "backoffice/core/backoffice.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

namespace {

class BulkRealDealService : public ::testing::Test {
protected:
    QString Call(qint64 caller, int reportId, double amount, double price, const char* dealNo)
    {
        bank::TIN_REALDEAL d;
        d.c_busin_class = QStringLiteral("E");
        d.l_report_id = reportId;
        d.l_business_amount = amount;
        d.en_business_price = price;
        d.vc_deal_no = QString::fromLatin1(dealNo);
        d.l_operator_no = int(caller);
        d.l_settle_speed = 1;
        const ServiceReply reply = bo_.services().find(QStringLiteral("svc_realdeal"))(
            testing_support::RequestAs(caller, QStringLiteral("svc_realdeal"), testing_support::PackedRecord(d)));
        return reply.outcome == ServiceReply::Outcome::Success ? QStringLiteral("ok") : GbkDecode(reply.data);
    }
    QString Value(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    testing_support::BackOfficeFixture bo_;
};

TEST_F(BulkRealDealService, RefusesWhatMayNotBeDealt)
{
    struct Case {
        const char* what;
        qint64 caller;
        int report;
        double amount;
        const char* dealNo;
        const char* outcome;
    } cases[] = {
        {"a deal number used today", 2, 964002, 1000, "880001", "成交编号已被使用，请尝试其他成交编号。"},
        {"another trader's entrust", 3, 964002, 1000, "880020", "没有本人的该笔大宗交易委托"},
        {"a done entrust", 2, 964003, 1000, "880021", "委托状态不对,不能成交确认"},
        {"more than is left", 2, 964001, 20001, "880022", "成交数量[20001.00]大于委托未成交数量[20000.00]"},
        {"no deal number", 2, 964002, 1000, "", "外部成交编号未输入或输入不符合要求的字符！"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(c.caller, c.report, c.amount, 10.85, c.dealNo), QString::fromUtf8(c.outcome)) << c.what;
    EXPECT_EQ(Value(QStringLiteral("select count(*) from trealdeal where c_busin_class = 'E'")), QStringLiteral("3"))
        << "nothing written";
}

TEST_F(BulkRealDealService, DealsTheEntrustInTwoHalves)
{
    // A number of yesterday's deals is free again today.
    bo_.exec(QStringLiteral("insert into thisrealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, "
                            "c_entrust_direction, en_deal_amount, en_deal_price, l_deal_date, l_deal_time, vc_deal_no, "
                            "c_busin_class) values (1, 1, 121, '000001SZ', '1', 100, 10.8, 20200101, 100000, '770001', "
                            "'E')"));
    const QString entrust = QStringLiteral("select l_deal_amount || '|' || c_entrust_status from tentrusts where "
                                           "l_entrust_serial_no = 964002");
    const QString line = QStringLiteral("select l_today_deal_amount from tinstructionstock where l_daily_instruction_no = "
                                        "930003");
    const double dealt = Value(line).toDouble();
    EXPECT_EQ(Call(2, 964002, 15000, 10.9, "770001"), QStringLiteral("ok"));
    EXPECT_EQ(Value(entrust), QStringLiteral("15000|6"));
    EXPECT_DOUBLE_EQ(Value(line).toDouble(), dealt + 15000);
    const QString serial = Value(QStringLiteral("select l_deal_no from trealdeal where vc_deal_no = '770001'"));
    EXPECT_EQ(Value(QStringLiteral("select c_busin_class || c_valid || l_report_serial_no || c_market_no from trealdeal "
                                   "where l_deal_no = ") +
                    serial),
              QStringLiteral("E19640022"));
    // Its money waits for the cash transfer.
    EXPECT_EQ(Value(QStringLiteral("select c_cash_status || '|' || c_busin_class from tpendsettle where vc_original_no = "
                                   "'") +
                    serial + QStringLiteral("'")),
              QStringLiteral("1|E"));
    EXPECT_GE(Value(QStringLiteral("select en_settle_balance from tpendsettle where vc_original_no = '") + serial +
                    QStringLiteral("'"))
                  .toDouble(),
              15000 * 10.9);
    EXPECT_EQ(Call(2, 964002, 15000, 10.9, "770001"), QStringLiteral("成交编号已被使用，请尝试其他成交编号。"));
    EXPECT_EQ(Call(2, 964002, 25000, 10.9, "770002"), QStringLiteral("ok"));
    EXPECT_EQ(Value(entrust), QStringLiteral("40000|7"));
    EXPECT_EQ(Call(2, 964002, 1, 10.9, "770003"), QStringLiteral("委托状态不对,不能成交确认")) << "done";

    // Rolled back by its number, not the entrust's newest deal.
    bank::TIN_BANK2REVERSE r;
    r.c_busin_class = QStringLiteral("E");
    r.l_report_id = 964002;
    r.vc_deal_no = QStringLiteral("770001");
    r.l_operator_no = 2;
    const ServiceReply back = bo_.services().find(QStringLiteral("svc_WthdrwDeal"))(
        testing_support::RequestAs(2, QStringLiteral("svc_WthdrwDeal"), testing_support::PackedRecord(r)));
    EXPECT_EQ(back.outcome, ServiceReply::Outcome::Success);
    EXPECT_EQ(Value(QStringLiteral("select group_concat(c_valid, '') from (select c_valid from trealdeal where vc_deal_no "
                                   "in ('770001', '770002') order by vc_deal_no)")),
              QStringLiteral("21"));
    EXPECT_EQ(Value(entrust), QStringLiteral("25000|6"));
}

}  // namespace

namespace {

// "svc_realdeal" of class "I" as a connection would call it: the caller's own live line, in
// lots of ten units, a deal number unused today, at most what is left; the settlement's transfer
// only with 60254 on.
TEST_F(BulkRealDealService, FixedIncomeDealsOnTheTradersOwnLine)
{
    const auto call = [&](qint64 caller, int line, double lots, const char* dealNo) {
        bank::TIN_REALDEAL d;
        d.c_busin_class = QStringLiteral("I");
        d.l_daily_instruction_no = line;
        d.l_index_daily_modify = 1;
        d.l_business_amount = lots;
        d.en_business_price = 100.52;
        d.vc_deal_no = QString::fromLatin1(dealNo);
        d.vc_stockholder_id = QStringLiteral("B880100001");
        d.vc_report_seat = QStringLiteral("23560");
        d.l_operator_no = int(caller);
        const ServiceReply reply = bo_.services().find(QStringLiteral("svc_realdeal"))(
            testing_support::RequestAs(caller, QStringLiteral("svc_realdeal"), testing_support::PackedRecord(d)));
        return reply.outcome == ServiceReply::Outcome::Success ? QStringLiteral("ok") : GbkDecode(reply.data);
    };
    struct Case {
        const char* what;
        qint64 caller;
        int line;
        double lots;
        const char* dealNo;
        const char* outcome;
    } cases[] = {
        {"another trader's line", 3, 930101, 100, "660001", "没有本人的该条固定收益指令"},
        {"a bulk-trade line", 2, 930001, 100, "660001", "没有本人的该条固定收益指令"},
        {"a done line", 2, 930103, 10, "660001", "该条指令状态不对,不能确认"},
        {"more than is left", 2, 930101, 501, "660001", "成交数量[5010.00]大于指令未完成数量[5000.00]"},
        {"no deal number", 2, 930101, 100, "", "外部成交编号未输入或输入不符合要求的字符！"},
        {"no amount", 2, 930101, 0, "660001", "成交数量或价格无效"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call(c.caller, c.line, c.lots, c.dealNo), QString::fromUtf8(c.outcome)) << c.what;
    EXPECT_EQ(Value(QStringLiteral("select count(*) from trealdeal where c_busin_class = 'I' and vc_deal_no like '66%'")),
              QStringLiteral("0"))
        << "nothing written";

    bo_.exec(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 60254"));
    EXPECT_EQ(call(2, 930101, 100, "660001"), QStringLiteral("ok"));
    EXPECT_EQ(Value(QStringLiteral("select cast(en_deal_amount as integer) || '|' || l_combi_id || '|' || c_market_no "
                                   "from trealdeal where vc_deal_no = '660001'")),
              QStringLiteral("1000|121|1"));
    EXPECT_EQ(Value(QStringLiteral("select cast(l_today_deal_amount as integer) from tinstructionstock where "
                                   "l_daily_instruction_no = 930101")),
              QStringLiteral("1000"));
    EXPECT_EQ(Value(QStringLiteral("select c_cash_status || '|' || c_busin_class from tpendsettle where vc_original_no = "
                                   "(select cast(l_deal_no as text) from trealdeal where vc_deal_no = '660001')")),
              QStringLiteral("1|I"));
    EXPECT_EQ(call(2, 930101, 100, "660001"), QStringLiteral("成交编号已被使用，请尝试其他成交编号。"));
}

}  // namespace
