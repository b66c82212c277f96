// The exchange platforms' instructions ("I" fixed income, "E" bulk trade) sent bare to the
// services the instruction engine calls: what the windows check is checked again here, and
// what the forms send beyond an ordinary line is written.

#include "backoffice/core/backoffice.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/instrbatchinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "testing/backoffice_fixture.h"
#include "testing/testclock.h"

#include <gtest/gtest.h>

namespace {

using testing_support::BackOfficeFixture;

// The fixture's business date as a yyyyMMdd integer, the form the instruction header's begin and
// end dates take; it comes from the test clock, so the tests do not depend on the day they run.
int Today()
{
    return testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
}

// The tests fill this by position in braces, so reordering or inserting a field changes the
// meaning of every such list. Fields left off the end keep their defaults: no number, no version,
// balance worked out.
struct Line {
    const char* businClass;
    int fund, combi;
    const char* code;
    const char* direction;
    double amount, price;
    int no = 0, index = 0;
    // Any negative value counts as not given, which lets a test state a balance of 0, or one that
    // contradicts amount times price.
    double balance = -1;  // the amount times the price unless given
};

// One instruction as the engine's batch route carries it, in tag text.
QByteArray Batch(const Line& l, qint64 op)
{
    instructions::IN_DIRECT head;
    head.l_fund_id = l.fund;
    head.l_basecombi_id = l.combi;
    head.c_busin_class = QString::fromLatin1(l.businClass);
    head.c_instruction_type = QStringLiteral("1");
    head.c_entrust_restrict = QStringLiteral("1");
    head.c_target_type = QStringLiteral("1");
    head.en_target_value = l.amount;
    head.l_begin_date = head.l_end_date = Today();
    // An instruction number of 0 marks an issue and puts the operator in l_direct_operator. Any
    // other number marks a modify and puts the operator in l_modify_operator; the unused one stays
    // 0.
    head.l_direct_operator = l.no == 0 ? int(op) : 0;
    head.l_modify_operator = l.no == 0 ? 0 : int(op);
    head.l_daily_instruction_no = l.no;
    head.l_index_daily_modify = l.index;
    // This value, the settle speed and the target base are read back from tinstruction as
    // 3/1/4000, so changing one here means changing the expected text there.
    head.l_trade_rival_no = 3;
    head.l_settle_speed = 1;
    head.en_target_base = 4000;
    instructions::IN_DAILYSTOCK stock;
    stock.vc_inter_code = QString::fromLatin1(l.code);
    stock.c_entrust_direction = QString::fromLatin1(l.direction);
    stock.l_amount = l.amount;
    stock.en_price1 = l.price;
    // With 1000 at 100.5 and no balance given, this sends 100500.
    stock.en_balance = l.balance >= 0 ? l.balance : l.amount * l.price;
    stock.l_basecombi_id = l.combi;
    stock.l_fund_id = l.fund;
    stock.c_market_no = QStringLiteral("1");
    stock.c_invest_type = QStringLiteral("1");
    // The interest, ratio, control types, seat and engaged number are fixed for every line and
    // compared digit for digit after an issue.
    stock.en_interest = 2.186;
    stock.en_profit_ratio = 0.0312;
    stock.c_cash_control_type = QStringLiteral("1");
    stock.c_stock_control_type = QStringLiteral("0");
    stock.vc_rival_seat = QStringLiteral("20921");
    stock.vc_engaged_no = QStringLiteral("10086");
    QString headText, stockText;
    // The two records are written differently: the header as tagged text, the stock as values
    // separated by a bar, nested inside the header's Instruction0 element.
    ObjectToTagText(&head, headText);
    ObjectToDelimitedText(&stock, QLatin1Char('|'), stockText);
    return GbkEncode(QStringLiteral("<Instruction0>") + headText + QStringLiteral("<stock0>") + stockText +
                     QStringLiteral("</stock0></Instruction0>"));
}

class PlatformInstructions : public ::testing::Test {
protected:
    // Each call really runs the service against the fixture's database, so sending an accepted
    // line twice is two requests. The body goes out in GBK and the reply is decoded from it, which
    // lets tests compare Chinese messages as QString.
    QString Send(const char* service, const Line& l, qint64 op)
    {
        const ServiceRequest r = testing_support::RequestAs(op, QString::fromLatin1(service), Batch(l, op), "STRING");
        return GbkDecode(bo_.services().find(r.service)(r).data);
    }
    QString Text(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    // Finds the instruction just issued by taking the highest number of its class, so call it
    // straight after a successful issue. It gives 0 when the class has no instruction.
    int Newest(const char* businClass)
    {
        return Text(QStringLiteral("select coalesce(max(l_daily_instruction_no), 0) from tinstruction where c_busin_class "
                                   "= '%1'")
                        .arg(QLatin1String(businClass)))
            .toInt();
    }
    BackOfficeFixture bo_;
};

// lina (3) holds neither window; chenjie (5) holds "a" on both and trades units 41 and 51.
// 601398SS closed at 5.95; company 1 keeps its bulk-trade amounts within 200..8,000, every
// company within 100..10,000 and prices within -5%..+10% of the close.
TEST_F(PlatformInstructions, WhatTheWindowsRefuseTheServicesRefuse)
{
    // The refusal is a UTF-8 fragment looked for inside the reply, not the whole reply; what only
    // labels a failure.
    struct Case {
        const char* what;
        Line line;
        qint64 op;
        const char* refusal;
    };
    // Each amount case falls between the two ranges: 9000 is over 8,000 but under 10,000, and 150
    // is under 200 but over 100, so only the company's own limit can refuse it. For prices, 5.95 ×
    // 1.10 = 6.545 shows as 6.55 and 5.95 × 0.95 = 5.6525 as 5.65, which 6.60 and 5.60 just miss.
    const Case cases[] = {
        {"a fixed-income issue without 确定 on 1541",
         {"I", 5, 511, "113050SS", "3", 1000, 100.5},
         3,
         "操作员[3]没有固定收益指令下达的权限"},
        {"a bulk-trade issue without 确定 on 1540",
         {"E", 4, 411, "601398SS", "1", 1000, 5.95},
         3,
         "操作员[3]没有大宗交易指令下达的权限"},
        {"a fixed-income issue of a stock direction",
         {"I", 5, 511, "113050SS", "1", 1000, 100.5},
         5,
         "固定收益平台指令不支持委托方向[1]"},
        {"above the company's amount, inside every company's",
         {"E", 4, 411, "601398SS", "1", 9000, 5.95},
         5,
         "数量应不大于8,000！"},
        {"below the company's amount, inside every company's",
         {"E", 4, 411, "601398SS", "1", 150, 5.95},
         5,
         "数量应不小于200！"},
        {"a price above the close by more than 10%", {"E", 4, 411, "601398SS", "1", 1000, 6.60}, 5, "价格应不大于6.55！"},
        {"a price below the close by more than 5%", {"E", 4, 411, "601398SS", "1", 1000, 5.60}, 5, "价格应不小于5.65！"},
    };
    // What a line carries within the records' and the forms' bounds, with cash enough for any of
    // them.
    const Case bounds[] = {
        {"a fixed-income amount beyond 32 bits",
         {"I", 5, 511, "113050SS", "3", 4294967496.0, 100.5},
         5,
         "指令数量[4294967496]无效"},
        {"a fixed-income amount beyond the form's 2e9",
         {"I", 5, 511, "113050SS", "3", 2000000001, 100.5},
         5,
         "指令数量[2000000001]无效"},
        {"a bond price of 99999", {"I", 5, 511, "113050SS", "3", 1000, 99999}, 5, "指令价格[99999.000]无效"},
        {"a share on the fixed-income platform",
         {"I", 5, 511, "600000SS", "3", 1000, 7.85},
         5,
         "证券[600000SS]不在固定收益平台交易"},
        {"a bulk trade without a price", {"E", 4, 411, "601398SS", "1", 1000, 0}, 5, "指令价格[0.000]无效"},
        {"a bulk trade of no amount and a balance",
         {"E", 4, 411, "601398SS", "1", 0, 5.95, 0, 0, 1e9},
         5,
         "指令数量[0]无效"},
    };
    // Taken before the first send and compared after the last, so a refusal that still left a row
    // behind fails the test.
    const QString before = Text(QStringLiteral("select count(*) from tinstruction"));
    // The streamed message is evaluated only when the expectation fails, so the reply it prints
    // comes from a second send of the same line.
    const auto refused = [&](const Case& c) {
        EXPECT_TRUE(Send("bch_dailydirect", c.line, c.op).contains(QString::fromUtf8(c.refusal)))
            << c.what << ": " << Send("bch_dailydirect", c.line, c.op).toStdString();
    };
    for (const Case& c : cases)
        refused(c);
    // Must come before the bounds cases: their balances run to hundreds of billions, and short
    // cash could otherwise be the refusal seen. 4294967496 is 2^32 + 200, so an amount cut to 32
    // bits would become an ordinary 200 and pass the amount limits.
    bo_.office().database().exec(QStringLiteral("update tassetday set en_current_cash = 1e15 where l_asset_id in (41, 51)"));
    for (const Case& c : bounds)
        refused(c);
    // The batch route the engine takes checks the trade right on the unit too.
    bo_.office().database().exec(QStringLiteral(
        "update topfundright set vc_rights = '1' where l_operator_no = 5 and c_layer = '2' and l_asset_id = 51"));
    // The same line from the same operator is accepted in the issue test below, so the changed
    // right on unit 51 is what refuses it here.
    EXPECT_TRUE(Send("bch_dailydirect", {"I", 5, 511, "113050SS", "3", 1000, 100.5}, 5)
                    .contains(QStringLiteral("操作员[5]没有资产单元[51]的交易权限")));
    EXPECT_EQ(Text(QStringLiteral("select count(*) from tinstruction")), before);
}

TEST_F(PlatformInstructions, IssueWritesWhatTheFormsSendBeyondALine)
{
    for (const char* businClass : {"I", "E"}) {
        const bool fixed = businClass[0] == 'I';
        // Both lines sit inside the limits: 6.20 lies between 5.65 and 6.55, and 1000 between 200
        // and 8,000.
        const Line line = fixed ? Line{"I", 5, 511, "113050SS", "3", 1000, 100.5}
                                : Line{"E", 4, 411, "601398SS", "1", 1000, 6.20};
        const QString reply = Send("bch_dailydirect", line, 5);
        // Stops the test on a refusal, since Newest would then return some earlier instruction or
        // 0.
        ASSERT_TRUE(reply.contains(QLatin1String("<succes0>"))) << reply.toStdString();
        const int no = Newest(businClass);
        EXPECT_EQ(Text(QStringLiteral("select l_trade_rival_no || '/' || l_settle_speed || '/' || en_target_base || '/' || "
                                      "c_busin_class from tinstruction where l_daily_instruction_no = %1")
                           .arg(no)),
                  QStringLiteral("3/1/4000/") + QLatin1String(businClass));
        // The settle speed is set only on the header in Batch, yet the stock row must show it too.
        // The closing 10 is two fields with no slash between them: cash control 1, then stock
        // control 0.
        EXPECT_EQ(Text(QStringLiteral("select vc_rival_seat || '/' || vc_engaged_no || '/' || en_interest || '/' || "
                                      "en_profit_ratio || '/' || l_settle_speed || '/' || c_cash_control_type || "
                                      "c_stock_control_type from tinstructionstock where l_daily_instruction_no = %1")
                           .arg(no)),
                  QStringLiteral("20921/10086/2.186/0.0312/1/10"));
    }
}

// A modify may not go below what is dealt, and one refused after its checks keeps the
// version it would have replaced.
TEST_F(PlatformInstructions, ARefusedModifyLeavesTheVersionAsItWas)
{
    ASSERT_TRUE(
        Send("bch_dailydirect", {"I", 5, 511, "113050SS", "3", 1000, 100.5}, 5).contains(QLatin1String("<succes0>")));
    const int no = Newest("I");
    // Writes the 600 dealt straight into the row, with as much entrusted, so no order or deal has
    // to be run first.
    bo_.office().database().exec(
        QStringLiteral("update tinstructionstock set l_today_deal_amount = 600, l_today_entrust_amount = 600 where "
                       "l_daily_instruction_no = %1")
            .arg(no));
    // 500 is below the 600 dealt. The trailing 1 names the version being replaced, the one the
    // issue wrote.
    EXPECT_TRUE(Send("bch_dailymodify", {"I", 5, 511, "113050SS", "3", 500, 100.5, no, 1}, 5)
                    .contains(QStringLiteral("当日指令修改，指令数量不能小于已成交数量")));
    EXPECT_EQ(
        Text(QStringLiteral("select max(l_index_daily_modify) from tinstruction where l_daily_instruction_no = %1").arg(no)),
        QStringLiteral("1"));
    // Names version 1 again, which works only if the refused modify left it current; 800 clears
    // the 600 dealt.
    const QString done = Send("bch_dailymodify", {"I", 5, 511, "113050SS", "3", 800, 100.5, no, 1}, 5);
    ASSERT_TRUE(done.contains(QLatin1String("<succes0>"))) << done.toStdString();
    // The accepted modify writes version 2 with the new amount, and the 600 dealt must carry over
    // to it, though the request never sends that figure.
    EXPECT_EQ(Text(QStringLiteral("select l_amount || '/' || l_today_deal_amount || '/' || vc_engaged_no from "
                                  "tinstructionstock where l_daily_instruction_no = %1 and l_index_daily_modify = 2")
                       .arg(no)),
              QStringLiteral("800/600/10086"));
}

// The risk trial of a platform line runs as an exchange line's does.
TEST_F(PlatformInstructions, TheRiskTrialTakesThePlatformClasses)
{
    for (const char* businClass : {"I", "E"}) {
        // The trial takes a single packed record instead of the batch text, so this test builds
        // its own request rather than using Batch and Send.
        orders::IN_RISK r;
        r.c_risk_type = QStringLiteral("2");
        r.l_fund_id = businClass[0] == 'I' ? 5 : 4;
        r.l_basecombi_id = businClass[0] == 'I' ? 511 : 411;
        r.vc_inter_code = businClass[0] == 'I' ? QStringLiteral("113050SS") : QStringLiteral("601398SS");
        r.c_entrust_direction = businClass[0] == 'I' ? QStringLiteral("3") : QStringLiteral("1");
        r.l_amount = 1000;
        // A round price that makes the balance 1000 × 100 = 100000. It is far above the 6.55 an
        // issue of 601398SS allows, and the trial is still expected to succeed.
        r.en_price = 100;
        r.en_balance = 100000;
        r.l_operator_no = 5;
        r.c_busin_class = QString::fromLatin1(businClass);
        const ServiceRequest req = testing_support::RequestAs(5, QStringLiteral("svc_risk"),
                                                              testing_support::PackedRecord(r));
        const ServiceReply reply = bo_.services().find(req.service)(req);
        // Only the outcome is checked, not the trial's findings; the reply text is printed if it
        // fails.
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Success) << businClass << GbkDecode(reply.data).toStdString();
    }
}

}  // namespace
