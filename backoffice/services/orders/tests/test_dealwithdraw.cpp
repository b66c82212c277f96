// "svc_WthdrwDeal" called as a connection of an operator would, bypassing the window: which
// deals it refuses, and what a roll-back gives back (line, cash, entrust, settlements).

#include "backoffice/core/backoffice.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

namespace {

// Every test drives the service through Call and then reads the tables behind it with Value.
// GoogleTest constructs a new fixture object for each test, so bo_ is built again and no test
// relies on what another one left.
class DealWithdrawService : public ::testing::Test {
protected:
    // The call's outcome: "ok" or the refusal's text.
    QString Call(qint64 caller, const char* businClass, const char* dealNo, int reportId = 0)
    {
        // The record names a deal either by its number or by its report serial. The unused key
        // goes out empty or 0, as the "E" call at the end does with an empty deal number.
        bank::TIN_BANK2REVERSE r;
        r.c_market_no = QStringLiteral("1");
        r.l_report_id = reportId;
        r.vc_deal_no = QString::fromUtf8(dealNo);
        r.c_busin_class = QString::fromLatin1(businClass);
        // The caller goes out twice, here in the record and again in the request made by
        // RequestAs. Both come from one argument, so the two agree in these tests.
        r.l_operator_no = int(caller);
        const ServiceReply reply = bo_.services().find(QStringLiteral("svc_WthdrwDeal"))(
            testing_support::RequestAs(caller, QStringLiteral("svc_WthdrwDeal"), testing_support::PackedRecord(r)));
        // A refusal carries its text as GBK bytes. It has to be decoded before it can equal the
        // UTF-8 literals of the tests.
        return reply.outcome == ServiceReply::Outcome::Success ? QStringLiteral("ok") : GbkDecode(reply.data);
    }
    QString Value(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    testing_support::BackOfficeFixture bo_;
};

TEST_F(DealWithdrawService, RefusesWhatMayNotBeRolledBack)
{
    // The cases share one database and run in order. Each must be refused, since a success would
    // alter the flags read after the loop.
    struct Case {
        const char* what;
        qint64 caller;
        const char* businClass;
        const char* dealNo;
        const char* outcome;
    } cases[] = {
        {"its transfer was sent", 2, "I", "GS0001", "该笔成交的资金划拨指令已发送，不能回溯"},
        {"already rolled back", 2, "I", "GS0003", "该笔成交已回溯"},
        {"another trader's deal", 3, "I", "GS0002", "当日没有本人的该笔成交"},
        {"no such deal", 2, "I", "GS9999", "当日没有本人的该笔成交"},
        {"a class with no roll-back", 2, "2", "GS0002", "业务类别[2]不能回溯"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(c.caller, c.businClass, c.dealNo), QString::fromUtf8(c.outcome)) << c.what;
    // The inner select sorts the rows before they are joined, so "112" reads as deal 4101 valid,
    // 4102 valid and 4103 at '2'.
    EXPECT_EQ(Value(QStringLiteral("select group_concat(c_valid, '') from (select c_valid from trealdeal where l_deal_no "
                                   "between 4101 and 4103 order by l_deal_no)")),
              QStringLiteral("112"))
        << "nothing moved";
    // A transfer that failed on its way keeps the deal as well.
    bo_.exec(QStringLiteral("update tpendsettle set c_cash_status = '-1' where vc_original_no = '4102'"));
    // The same call on GS0002 succeeds in the next test, so the '-1' set above is what turns it
    // into a refusal.
    EXPECT_EQ(Call(2, "I", "GS0002"), QStringLiteral("该笔成交的资金划拨指令已发送，不能回溯"));
}

TEST_F(DealWithdrawService, GivesTheDealBackOnce)
{
    // Both amounts come back as one string, dealt then entrusted, so one comparison shows whether
    // they moved together.
    const QString line = QStringLiteral("select l_today_deal_amount || '|' || l_today_entrust_amount from tinstructionstock "
                                        "where l_daily_instruction_no = 930102");
    const QString cash = QStringLiteral("select en_current_cash from tassetday where l_asset_id = 12 and vc_currency_no = "
                                        "'CNY'");
    // Read before the roll-back, because the cash check compares against this balance and not a
    // fixed figure.
    const double before = Value(cash).toDouble();
    EXPECT_EQ(Value(line), QStringLiteral("1000|3000"));
    EXPECT_EQ(Call(2, "I", "GS0002"), QStringLiteral("ok"));
    EXPECT_EQ(Value(QStringLiteral("select c_valid from trealdeal where l_deal_no = 4102")), QStringLiteral("2"));
    // The deal of 1000 comes off both amounts: 1000 - 1000 = 0 dealt and 3000 - 1000 = 2000
    // entrusted.
    EXPECT_EQ(Value(line), QStringLiteral("0|2000"));
    // A sale's money leaves the unit again.
    EXPECT_NEAR(Value(cash).toDouble(), before - 1000 * 100.6, 0.01);
    EXPECT_EQ(Value(QStringLiteral("select c_status from tpendsettle where vc_original_no = '4102'")), QStringLiteral("0"));
    EXPECT_EQ(Call(2, "I", "GS0002"), QStringLiteral("该笔成交已回溯")) << "once only";

    // A bulk-trade deal found by its report serial takes its entrust back to partly dealt.
    bo_.exec(QStringLiteral(
        "insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount, "
        "en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, l_operator_no, l_daily_instruction_no, "
        "l_index_daily_modify, c_valid, c_busin_class, l_report_serial_no) select 964110, 1, 121, '000001SZ', '1', 10000, "
        "10.85, l_date, 110000, 964001, 12, 2, 930003, 1, '1', 'E', 964001 from tentrusts where l_entrust_serial_no = "
        "964001"));
    // The inserted row has no deal number, so the report serial 964001 is what identifies it here.
    EXPECT_EQ(Call(2, "E", "", 964001), QStringLiteral("ok"));
    EXPECT_EQ(Value(QStringLiteral("select l_deal_amount || '|' || c_entrust_status from tentrusts where "
                                   "l_entrust_serial_no = 964001")),
              QStringLiteral("30000|6"));
}

}  // namespace
