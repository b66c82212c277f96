// "svc_single_entr" for a bulk-trade entrust (class "E") called as zhangwei's connection would:
// what it refuses on his line 930001 (50,000 of 600036 to buy), what it stores, that the
// market leaves it alone, and that its deal confirmation then finds it by its report serial.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/services/orders/orderbook.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class BulkTradeEntrustService : public ::testing::Test {
protected:
    // The bulk-trade page's entrust of the line, changed by edit; the reply's result row as
    // "ok|report serial" or its refusal.
    QString Send(const std::function<void(orders::TIN_SINGLE_ENTRUST&)>& edit = {})
    {
        orders::TIN_SINGLE_ENTRUST e;
        e.l_operator_no = 2;
        e.l_fund_id = 1;
        e.l_asset_id = 12;
        e.l_basecombi_id = 121;
        e.c_market_no = QStringLiteral("1");
        e.vc_report_code = QStringLiteral("600036");
        e.vc_report_seat = QStringLiteral("23560");
        e.vc_stockholder_id = QStringLiteral("B880100001");
        e.c_entrust_direction = QStringLiteral("1");
        e.l_entrust_amount = 20000;
        e.en_entrust_price = 33.5;
        e.c_price_type = QStringLiteral("0");
        e.c_invest_type = QStringLiteral("1");
        e.judgerisk = 1;
        e.c_append_entrust = QStringLiteral("1");
        e.en_balance = 670000;
        e.c_busin_class = QStringLiteral("E");
        e.l_daily_instruction_no = 930001;
        e.l_index_daily_modify = 1;
        e.c_launch_flag = QStringLiteral("H");
        e.vc_rival_seat = QStringLiteral("23561");
        e.vc_engaged_no = QStringLiteral("10001");
        if (edit)
            edit(e);
        const ServiceReply reply = bo_.services().find(QStringLiteral("svc_single_entr"))(testing_support::RequestAs(
            e.l_operator_no, QStringLiteral("svc_single_entr"), testing_support::PackedRecord(e)));
        if (reply.outcome != ServiceReply::Outcome::Success)
            return GbkDecode(reply.data);
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        in.First();
        in.Next();  // the header row
        if (in.FindField("ErrCode")->AsInteger() != 0)
            return in.FindField("ErrMsg")->AsString();
        return QStringLiteral("ok|") + in.FindField("l_report_serial_no")->AsString();
    }
    QString Value(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    QString Entrusts() { return Value(QStringLiteral("select count(*) from tentrusts where c_busin_class = 'E'")); }
    testing_support::BackOfficeFixture bo_;
};

TEST_F(BulkTradeEntrustService, RefusesWhatTheLineDoesNotAllow)
{
    const QString before = Entrusts();
    using E = orders::TIN_SINGLE_ENTRUST;
    struct Case {
        const char* what;
        std::function<void(E&)> edit;
        const char* refusal;
    } cases[] = {
        {"more than the line", [](E& e) { e.l_entrust_amount = 50100; }, "委托数量[50100]大于指令未委托数量[50000]"},
        {"no line", [](E& e) { e.l_daily_instruction_no = 0; }, "指令[0]不是本人可执行的大宗交易指令"},
        {"a done line", [](E& e) { e.l_daily_instruction_no = 930004; }, "指令[930004]不是本人可执行的大宗交易指令"},
        {"a fixed-income line", [](E& e) { e.l_daily_instruction_no = 930101; }, "指令[930101]不是本人可执行的大宗交易指令"},
        {"the other direction", [](E& e) { e.c_entrust_direction = QStringLiteral("2"); },
         "指令[930001]不是本人可执行的大宗交易指令"},
        {"another trader's line", [](E& e) { e.l_operator_no = 1; }, "指令[930001]不是本人可执行的大宗交易指令"},
        {"no right on the combination", [](E& e) { e.l_operator_no = 4; }, "操作员[4]没有组合[121]的交易权限"},
        {"a seat of letters", [](E& e) { e.vc_rival_seat = QStringLiteral("2356A"); }, "对手席位[2356A]无效"},
        {"an engaged number too long", [](E& e) { e.vc_engaged_no = QStringLiteral("123456789"); }, "约定号[123456789]无效"},
        {"no amount", [](E& e) { e.l_entrust_amount = 0; }, "委托数量[0]无效"},
    };
    for (const Case& c : cases) {
        const QString got = Send(c.edit);
        EXPECT_TRUE(got.startsWith(QString::fromUtf8(c.refusal))) << c.what << ": " << got.toStdString();
    }
    EXPECT_EQ(Entrusts(), before) << "nothing written";
}

TEST_F(BulkTradeEntrustService, StoredWholeLeftToItsDealConfirmation)
{
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("immediate"));
    const QString sent = Send();
    ASSERT_TRUE(sent.startsWith(QStringLiteral("ok|"))) << sent.toStdString();
    const QString report = sent.section(QLatin1Char('|'), 1);
    const QString entrust = QStringLiteral("select c_busin_class || '|' || vc_rival_seat || '|' || vc_engaged_no || '|' || "
                                           "c_entrust_status || '|' || cast(l_entrust_amount as integer) || '|' || "
                                           "cast(l_deal_amount as integer) || '|' || c_launch_flag from tentrusts where "
                                           "l_report_serial_no = ") +
                            report;
    EXPECT_EQ(Value(entrust), QStringLiteral("E|23561|10001|4|20000|0|H")) << "the market fills no bulk trade";
    // While an ordinary buy of the same share is filled at once.
    const QString plain = Send([](orders::TIN_SINGLE_ENTRUST& e) {
        e.c_busin_class.clear();
        e.l_daily_instruction_no = e.l_index_daily_modify = 0;
        e.l_entrust_amount = 100;
        e.c_launch_flag = QStringLiteral("0");
    });
    ASSERT_TRUE(plain.startsWith(QStringLiteral("ok|"))) << plain.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select coalesce(c_busin_class, '') || '|' || cast(l_deal_amount as integer) from "
                                   "tentrusts where l_report_serial_no = ") +
                    plain.section(QLatin1Char('|'), 1)),
              QStringLiteral("|100"));
    EXPECT_EQ(Value(QStringLiteral("select cast(l_today_entrust_amount as integer) || '|' || c_entrust_execute_status "
                                   "from tinstructionstock where l_daily_instruction_no = 930001")),
              QStringLiteral("20000|2"));
    // The rest of the line, and no more.
    EXPECT_EQ(Send([](orders::TIN_SINGLE_ENTRUST& e) { e.l_entrust_amount = 30100; }),
              QStringLiteral("委托数量[30100]大于指令未委托数量[30000]"));

    bank::TIN_REALDEAL d;
    d.c_busin_class = QStringLiteral("E");
    d.l_report_id = report.toInt();
    d.l_business_amount = 20000;
    d.en_business_price = 33.5;
    d.vc_deal_no = QStringLiteral("BT0001");
    d.l_operator_no = 2;
    d.l_settle_speed = 1;
    const ServiceReply dealt = bo_.services().find(QStringLiteral("svc_realdeal"))(
        testing_support::RequestAs(2, QStringLiteral("svc_realdeal"), testing_support::PackedRecord(d)));
    ASSERT_EQ(dealt.outcome, ServiceReply::Outcome::Success) << GbkDecode(dealt.data).toStdString();
    EXPECT_EQ(Value(entrust), QStringLiteral("E|23561|10001|7|20000|20000|H"));
}

}  // namespace
