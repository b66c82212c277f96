// One rule of each static type on the demo desk, measured by the static run of the risk
// officer (wangfang) and by a trading-time trial of the same account: both find the hit, or
// neither does, with the same alarm operation; only a ban on named operators meets their own
// orders and no holding.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "testing/backoffice_fixture.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using testing_support::BackOfficeFixture;
using testing_support::RequestAs;

QByteArray StaticRequest(const QString& funds, const QString& units, const QString& types, qint64 checkNo)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddStrField("vc_session_id", 20);
    p.AddIntField("l_company_no");
    p.AddIntField("l_check_no");
    p.AddStrField("vc_fund_ids", int(funds.size()) + 1);
    p.AddStrField("vc_asset_ids", int(units.size()) + 1);
    p.AddStrField("vc_risk_type", 16);
    p.FindField("l_company_no")->SetValue(qint64(1));
    p.FindField("l_check_no")->SetValue(checkNo);
    p.FindField("vc_fund_ids")->SetValue(funds);
    p.FindField("vc_asset_ids")->SetValue(units);
    p.FindField("vc_risk_type")->SetValue(types);
    p.EndPack();
    return QByteArray(p.GetBuffer(), p.GetLength());
}

QByteArray TrialRequest(int combi, const QString& interCode, int trader)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddIntField("l_basecombi_id");
    p.AddStrField("vc_inter_code", 16);
    p.AddStrField("c_entrust_direction", 4);
    p.AddFloatField("l_amount", 4);
    p.AddIntField("l_operator_no");
    p.FindField("l_operator_no")->SetValue(qint64(trader));
    p.FindField("l_basecombi_id")->SetValue(qint64(combi));
    p.FindField("vc_inter_code")->SetValue(interCode);
    p.FindField("c_entrust_direction")->SetValue(QStringLiteral("1"));
    p.FindField("l_amount")->SetValue(0.0);  // what the position holds now, as the static run sees it
    p.EndPack();
    return QByteArray(p.GetBuffer(), p.GetLength());
}

class RiskMeasure : public ::testing::Test {
protected:
    ServiceReply Run(const ServiceRequest& r) { return bo_.services().find(r.service)(r); }

    // The stored results of a check for one rule: "code/level/operation" each, the message
    // standing in for the code of an item of several securities.
    QStringList Results(qint64 checkNo, qint64 rule)
    {
        Database& db = bo_.office().database();
        auto lock = db.lock();
        Statement s = db.prepare(QStringLiteral(
            "select vc_inter_code, c_warn_level, c_warn_operation, VC_RESULT_MESSAGE, l_layer_id from tstaticriskresult "
            "where l_check_no = ?1 and l_risk_serial_no = ?2 order by l_layer_id, vc_inter_code, VC_RESULT_MESSAGE"));
        s.bind(1, checkNo).bind(2, rule);
        QStringList out;
        while (s.step())
            out << QStringLiteral("%1@%2/%3/%4")
                       .arg(!s.text(0).isEmpty()           ? s.text(0)
                            : s.text(3).contains(u": "_qs) ? s.text(3).section(u": "_qs, 0, 0)
                                                           : QString())
                       .arg(s.integer(4))
                       .arg(s.text(1), s.text(2));
        return out;
    }
    // The operations a trial gets from one rule.
    QStringList Trial(int combi, const QString& interCode, qint64 rule, int trader)
    {
        const ServiceReply reply = Run(RequestAs(4, QStringLiteral("svc_risk"), TrialRequest(combi, interCode, trader)));
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Success);
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        QStringList ops;
        if (in.SelectDataset(QStringLiteral("risk")))
            for (; !in.IsEOF(); in.Next())
                if (in.FindField("l_serial_no")->AsInteger() == rule)
                    ops << in.FindField("c_warn_operation")->AsString();
        return ops;
    }
    BackOfficeFixture bo_;
};

// Repos of account 1's combination 111 in transit: 5,000,000 borrowed for leverage, and
// 1,000,000 lent.
#define REPO_BORROWED                                                                                                       \
    "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "        \
    "vc_report_code, c_position_direction, l_current_amount, en_current_cost, c_purpose_type) values (9901, 0, 1, "         \
    "11, 111, '204007SS', '1', '204007', '2', 50000, 5000000, '02'); "
#define REPO_LENT                                                                                                           \
    "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "        \
    "vc_report_code, c_position_direction, l_current_amount, en_current_cost) values (9902, 0, 1, 11, 111, "                \
    "'204007SS', '1', '204007', '1', 10000, 1000000); "

// Account 1's orders of today, and no other: lina buys 3,000,000 of 600036 at 10 in one order
// and 1,000,000 at 10.2 in another under instruction 7; zhangwei sells 1,500,000 of 600000 at 10
// of which 500,000 were cancelled, and a rejected buy of 9,000,000 counts nothing.
#define ORDERS_TODAY                                                                                                        \
    "delete from tentrusts where l_fund_id = 1; "                                                                           \
    "insert into tentrusts (l_entrust_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, "            \
    "l_daily_instruction_no, vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, en_entrust_price, "           \
    "l_entrust_amount, l_cancel_amount, c_entrust_status) values "                                                          \
    "(99001, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 3, 1, 11, 111, 7, '600036SS', '1', '600036', "        \
    "'1', 10, 3000000, 0, '4'), "                                                                                           \
    "(99002, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 3, 1, 11, 111, 7, '600036SS', '1', '600036', "        \
    "'1', 10.2, 1000000, 0, '4'), "                                                                                         \
    "(99003, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 2, 1, 11, 111, 0, '600000SS', '1', '600000', "        \
    "'2', 10, 1500000, 500000, '6'), "                                                                                      \
    "(99004, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 2, 1, 11, 111, 0, '600000SS', '1', '600000', "        \
    "'1', 10, 9000000, 0, '5'); "

// A sale of 600036 by zhangwei; its price and dealt amount follow.
#define SELL_600036(price, dealt)                                                                                           \
    "insert into tentrusts (l_entrust_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, "            \
    "vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, l_entrust_amount, c_entrust_status, "                 \
    "en_entrust_price, l_deal_amount) values (99005, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 2, 1, "       \
    "11, 111, '600036SS', '1', '600036', '2', 200000, '6', " price ", " dealt "); "
#define J_MODE(m) "update triskcontrolparam set vc_param_value = '" m "' where l_serial_no = 89 and c_param_type = '1'; "

// An order of 600000 by zhangwei today: its direction and price.
#define ORDER_600000(direction, price)                                                                                      \
    "insert into tentrusts (l_entrust_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, "            \
    "vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, l_entrust_amount, c_entrust_status, "                 \
    "en_entrust_price) values (99007, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 2, 1, 11, 111, "             \
    "'600000SS', '1', '600000', '" direction "', 10000, '4', " price "); "

#define SHORT_600000                                                                                                        \
    "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "        \
    "vc_report_code, c_position_direction, l_current_amount, en_current_cost) values (9903, 0, 1, 11, 111, "                \
    "'600000SS', '1', '600000', '2', 1000000, 0); "

// One parameter of the deposit limit rule 76.
#define DEPOSIT_PARAM(type, value)                                                                                          \
    "update triskcontrolparam set vc_param_value = '" value "' where l_serial_no = 76 and c_param_type = '" type "'; "

TEST_F(RiskMeasure, EveryStaticTypeIsMeasuredByItsOwnDefinitionAndTheTrialAgrees)
{
    struct Case {
        const char* what;
        int rule;
        const char* change;  // statements on the demo rule before the run
        const char* funds;
        const char* units;
        QStringList hits;  // "code or node@layer/level/operation"
        int combi;         // the trial: a buy of nothing in the combination
        const char* security;
        const char* trialOperation;  // empty: nothing fired
        int trader = 2;              // who places the trial's order (zhangwei)
    };
    const Case cases[] = {
        // Account 1 holds 2,100,000 of 600000 over its two units.
        {"A: a security's amount per account", 11, "", "1,2", "11,12,21", {"600000SS@1/1/1"}, 111, "600000SS", "1"},
        {"A: two units jointly",
         11,
         "update triskcontrol set c_layer = '2', vc_fund_ids = '1', vc_layer_ids = '11,12', c_fund_collect = '1', "
         "en_valve1 = 2050000 where l_serial_no = 11",
         "1",
         "11,12",
         {"600000SS@11/1/1"},
         121,
         "600000SS",
         "1"},
        {"A: the same units each alone stay below",
         11,
         "update triskcontrol set c_layer = '2', vc_fund_ids = '1', vc_layer_ids = '11,12', c_fund_collect = '0', "
         "en_valve1 = 2050000 where l_serial_no = 11",
         "1",
         "11,12",
         {},
         111,
         "600000SS",
         ""},
        // Account 1 also owes 1,000,000 of 600000 short: every position type sums both, over
        // the second threshold; the long or the short type alone stays below it.
        {"A: every position type, long and short summed",
         11,
         SHORT_600000,
         "1",
         "11,12",
         {"600000SS@1/2/2"},
         111,
         "600000SS",
         "2"},
        {"A: long positions alone",
         11,
         SHORT_600000 "update triskcontrolparam set vc_param_value = '1' where l_serial_no = 11 and c_param_type = 'Q'",
         "1",
         "11,12",
         {"600000SS@1/1/1"},
         111,
         "600000SS",
         "1"},
        {"A: short positions alone",
         11,
         SHORT_600000 "update triskcontrolparam set vc_param_value = '2' where l_serial_no = 11 and c_param_type = 'Q'",
         "1",
         "11,12",
         {},
         111,
         "600000SS",
         ""},
        // Account 2 holds no 600036.
        {"B: the demo cost rule", 85, "", "2", "21", {}, 211, "600036SS", ""},
        // 000002 cost 7,500,000 and is worth 7,200,000: only its cost passes 7,300,000.
        {"B: measured on cost, not market value",
         85,
         "update triskcontrolparam set vc_param_value = '000002SZ' where l_serial_no = 85 and c_param_type = 'B'; "
         "update triskcontrol set en_valve1 = 7300000, c_valve1_operation = '1' where l_serial_no = 85",
         "2",
         "21",
         {"000002SZ@2/1/1"},
         211,
         "000002SZ",
         "1"},
        {"C: no one stock, fund or bond weighs over 20% of an account", 13, "", "1,2", "11,12,21", {}, 111, "600036SS", ""},
        // 600000 and 600036 together are 35.6% of unit 11.
        {"C: a dimension node summed",
         13,
         "update triskcontrol set c_layer = '2', vc_layer_ids = '11,12,21,31', c_control_type = '3', "
         "c_stock_collect = '1' where l_serial_no = 13; "
         "insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (13, 'E', '101')",
         "1",
         "11,12",
         {"银行@11/1/1"},
         111,
         "600036SS",
         "1"},
        // Rule 84 on product 1 (accounts 1 and 2 among its members), over 15%: account 2's 000002
        // is 16.5% of its assets, its 600030 14.7%, account 1's 600036 7.7%.
        {"C: each account of a product alone",
         84,
         "update triskcontrol set en_valve1 = 0.15 where l_serial_no = 84",
         "1,2",
         "11,12,21",
         {"000002SZ@2/1/1"},
         211,
         "000002SZ",
         "1"},
        // Product 2 (accounts 1 and 3) jointly, over 5%: 600036 and 600000 weigh 5.6% and 5.5%
        // of the two accounts' assets, 000001 2.9%.
        {"C: a product's accounts jointly",
         84,
         "update triskcontrol set vc_layer_ids = '2', c_fund_collect = '1', en_valve1 = 0.05 where l_serial_no = 84",
         "1,3",
         "11,12,31",
         {"600000SS@2/1/1", "600036SS@2/1/1"},
         111,
         "600036SS",
         "1"},
        // Account 1: finance 15.3% of its assets, consumer and energy nothing: inside 5% to 20%,
        // or exactly 5 points below it.
        {"D: the industries within the benchmark range", 82, "", "1", "11,12", {}, 111, "600000SS", ""},
        {"D: finance 5.3 points above a 2% to 10% range",
         82,
         "update triskcontrolparam set vc_param_value = case c_param_type when '3' then '0.02' else '0.1' end "
         "where l_serial_no = 82 and c_param_type in ('3', '4')",
         "1",
         "11,12",
         {"金融@1/1/1"},
         111,
         "600036SS",
         "1"},
        {"D: one node against its own weight",
         82,
         "update triskcontrolparam set vc_param_value = '101' where l_serial_no = 82 and c_param_type = '2'; "
         "update ttradetypes set en_trade_power = 0.05 where l_serial_id = 101",
         "1",
         "11,12",
         {"银行@1/1/1"},
         111,
         "600000SS",
         "1"},
        // Stocks less cash are below nothing of the assets.
        {"E: the demo asset class rule", 81, "", "1,2", "11,12,21", {}, 211, "000002SZ", ""},
        // Account 2's stocks are 31.2% of its assets, account 1's 19.3%.
        {"E: stocks over 30% of the assets",
         81,
         "delete from triskcontrolparam where l_serial_no = 81 and c_param_type = 'D'; "
         "update triskcontrol set en_valve1 = 0.3 where l_serial_no = 81",
         "1,2",
         "11,12,21",
         {"@2/1/1"},
         211,
         "000002SZ",
         "1"},
        {"I: a banned security held", 12, "", "1,2", "11,12,21", {"000002SZ@2/4/2"}, 211, "000002SZ", "2"},
        // A ban on named operators: a holding shows no breach, only their own orders are refused.
        {"I: a ban on lina alone, zhangwei trades",
         12,
         "insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (12, 'M', '3')",
         "1,2",
         "11,12,21",
         {},
         211,
         "000002SZ",
         ""},
        {"I: a ban on zhangwei and lina, lina trades",
         12,
         "insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (12, 'M', '2'), "
         "(12, 'M', '3')",
         "1,2",
         "11,12,21",
         {},
         211,
         "000002SZ",
         "2",
         3},
        {"I: no security of a prohibited pool held", 80, "", "1,2", "11,12,21", {}, 111, "600000SS", ""},
        // Account 2's one bond, the platform's 122802, keeps no duration.
        {"K: the demo duration rule", 86, "", "2", "21", {}, 211, "600030SS", ""},
        // Account 1's two government bonds run over 5 years of modified duration.
        {"K: each bond's modified duration",
         86,
         "update triskcontrol set vc_fund_ids = '1' where l_serial_no = 86",
         "1",
         "11,12",
         {"019703SS@1/1/1", "101788SZ@1/1/1"},
         121,
         "019703SS",
         "1"},
        // 019703 is 0.09% of account 1's assets, 101788 0.05%, the platform bond 122801 more.
        {"K: each bond's share of the assets",
         86,
         "update triskcontrol set vc_fund_ids = '1', c_valve_type = '3', c_subtype = '2', en_valve1 = 0.0007 "
         "where l_serial_no = 86; "
         "insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (86, 'G', '1')",
         "1",
         "11,12",
         {"019703SS@1/1/1", "122801SS@1/1/1"},
         121,
         "019703SS",
         "1"},
        {"K: the bonds' share of the assets summed",
         86,
         "update triskcontrol set vc_fund_ids = '1', c_valve_type = '3', c_subtype = '2', c_stock_collect = '1', "
         "en_valve1 = 0.0012 where l_serial_no = 86; "
         "insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (86, 'G', '1')",
         "1",
         "11,12",
         {"@1/1/1"},
         121,
         "019703SS",
         "1"},
        // The 1,000,000 lent over GC007 are 0.46% of account 1's assets.
        {"K: a repo's share of the assets, on the money lent",
         86,
         REPO_LENT "update triskcontrol set vc_fund_ids = '1', c_valve_type = '3', c_subtype = '2', en_valve1 = 0.004 "
                   "where l_serial_no = 86; "
                   "update triskcontrolparam set vc_param_value = '3' where l_serial_no = 86 and c_param_type = '1'; "
                   "insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (86, 'G', '1')",
         "1",
         "11,12",
         {"204007SS@1/1/1"},
         111,
         "204007SS",
         "1"},
        {"L: no repo in transit", 74, "", "1", "11,12", {}, 111, "204007SS", ""},
        // Account 1 borrows 5,000,000 over GC007 for leverage (02); the rule counts repos over
        // 0 days of any purpose, above 1% of the assets.
        {"L: a repo of any purpose",
         74,
         REPO_BORROWED "update triskcontrolparam set vc_param_value = '0' where l_serial_no = 74 and c_param_type = '3'; "
                       "update triskcontrol set en_valve1 = 0.01 where l_serial_no = 74",
         "1",
         "11,12",
         {"@1/1/1"},
         111,
         "204007SS",
         "1"},
        {"L: the repo is not of the purposes the rule counts",
         74,
         REPO_BORROWED "update triskcontrolparam set vc_param_value = '0' where l_serial_no = 74 and c_param_type = '3'; "
                       "update triskcontrolparam set vc_param_value = '01' where l_serial_no = 74 and c_param_type = '4'; "
                       "insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (74, '4', '03'); "
                       "update triskcontrol set en_valve1 = 0.01 where l_serial_no = 74",
         "1",
         "11,12",
         {},
         111,
         "204007SS",
         ""},
        {"L: one of the purposes the rule counts",
         74,
         REPO_BORROWED "update triskcontrolparam set vc_param_value = '0' where l_serial_no = 74 and c_param_type = '3'; "
                       "update triskcontrolparam set vc_param_value = '01' where l_serial_no = 74 and c_param_type = '4'; "
                       "insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (74, '4', '02'); "
                       "update triskcontrol set en_valve1 = 0.01 where l_serial_no = 74",
         "1",
         "11,12",
         {"@1/1/1"},
         111,
         "204007SS",
         "1"},
        {"L: borrowing counts only beside lending, and none is lent",
         74,
         REPO_BORROWED "update triskcontrolparam set vc_param_value = '0' where l_serial_no = 74 and c_param_type = '3'; "
                       "update triskcontrolparam set vc_param_value = '1' where l_serial_no = 74 and c_param_type = '5'; "
                       "update triskcontrol set en_valve1 = 0.01 where l_serial_no = 74",
         "1",
         "11,12",
         {},
         111,
         "204007SS",
         ""},
        {"L: borrowing beside lending",
         74,
         REPO_BORROWED REPO_LENT
         "update triskcontrolparam set vc_param_value = '0' where l_serial_no = 74 and c_param_type = '3'; "
         "update triskcontrolparam set vc_param_value = '1' where l_serial_no = 74 and c_param_type = '5'; "
         "update triskcontrol set en_valve1 = 0.01 where l_serial_no = 74",
         "1",
         "11,12",
         {"@1/1/1"},
         111,
         "204007SS",
         "1"},
        // Rule 83 counts account 1's buys of the day in shares, above 5,000,000.
        {"F: the day's buys below the threshold", 83, ORDERS_TODAY, "1", "11,12", {}, 111, "600000SS", ""},
        {"F: the day's buys over 3,500,000 shares",
         83,
         ORDERS_TODAY "update triskcontrol set en_valve1 = 3500000 where l_serial_no = 83",
         "1",
         "11,12",
         {"@1/1/1"},
         111,
         "600000SS",
         "1"},
        // 40,200,000 bought less 10,000,000 sold, by amount.
        {"F: buys less sells by amount",
         83,
         ORDERS_TODAY "update triskcontrolparam set vc_param_value = case c_param_type when '2' then '4' else '1' end "
                      "where l_serial_no = 83 and c_param_type in ('2', '3'); "
                      "update triskcontrol set c_valve_type = '2', en_valve1 = 30000000 where l_serial_no = 83",
         "1",
         "11,12",
         {"@1/1/1"},
         111,
         "600000SS",
         "1"},
        {"F: buys less sells by amount, not over 31,000,000",
         83,
         ORDERS_TODAY "update triskcontrolparam set vc_param_value = case c_param_type when '2' then '4' else '1' end "
                      "where l_serial_no = 83 and c_param_type in ('2', '3'); "
                      "update triskcontrol set c_valve_type = '2', en_valve1 = 31000000 where l_serial_no = 83",
         "1",
         "11,12",
         {},
         111,
         "600000SS",
         ""},
        // By security: only 600036's buys; 600000 traded no buy that counts.
        {"F: each security's buys",
         83,
         ORDERS_TODAY "update triskcontrol set c_control_type = '1', en_valve1 = 3500000 where l_serial_no = 83; "
                      "insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values "
                      "(83, 'B', '600036SS'), (83, 'B', '600000SS')",
         "1",
         "11,12",
         {"600036SS@1/1/1"},
         111,
         "600036SS",
         "1"},
        // Per instruction the two orders of instruction 7 count together; per order the larger
        // alone, which a new order of nothing does not pass.
        {"F: per instruction",
         83,
         ORDERS_TODAY "update triskcontrolparam set vc_param_value = '3' where l_serial_no = 83 and c_param_type = '4'; "
                      "update triskcontrol set en_valve1 = 3500000 where l_serial_no = 83",
         "1",
         "11,12",
         {"@1/1/1"},
         111,
         "600000SS",
         ""},
        {"F: per order",
         83,
         ORDERS_TODAY "update triskcontrolparam set vc_param_value = '2' where l_serial_no = 83 and c_param_type = '4'; "
                      "update triskcontrol set en_valve1 = 3500000 where l_serial_no = 83",
         "1",
         "11,12",
         {},
         111,
         "600000SS",
         ""},
        // Only zhangwei's orders: he bought nothing that counts, and a rule on lina alone does not
        // bind his order.
        {"F: the buys of one person",
         83,
         ORDERS_TODAY "update triskcontrolparam set vc_param_value = '2' where l_serial_no = 83 and c_param_type = '1'; "
                      "update triskcontrol set en_valve1 = 3500000 where l_serial_no = 83",
         "1",
         "11,12",
         {},
         111,
         "600000SS",
         ""},
        {"F: the buys of another person",
         83,
         ORDERS_TODAY "update triskcontrolparam set vc_param_value = '3' where l_serial_no = 83 and c_param_type = '1'; "
                      "update triskcontrol set en_valve1 = 3500000 where l_serial_no = 83",
         "1",
         "11,12",
         {"@1/1/1"},
         111,
         "600000SS",
         ""},
        // Rule 89 keeps account 1 from buying and selling a stock in markets 1 and 2 the same day:
        // 600036 is only bought, 600000 only sold (the buy was rejected).
        {"J: no stock bought and sold", 89, ORDERS_TODAY, "1", "11,12", {}, 111, "600036SS", ""},
        {"J: a buy against the day's sale", 89, ORDERS_TODAY, "1", "11,12", {}, 111, "600000SS", "2"},
        {"J: a stock bought and sold",
         89,
         ORDERS_TODAY SELL_600036("10.1", "0"),
         "1",
         "11,12",
         {"600036SS@1/4/2"},
         111,
         "600036SS",
         "2"},
        // Buys at 10 and 10.2 against a sale at 10.1 cross; against one at 10.5 they do not, but a
        // buy at the market (33.60) would.
        {"J: a buy at or above a sale",
         89,
         ORDERS_TODAY SELL_600036("10.1", "0") J_MODE("2"),
         "1",
         "11,12",
         {"600036SS@1/4/2"},
         111,
         "600036SS",
         "2"},
        {"J: buys below the sale",
         89,
         ORDERS_TODAY SELL_600036("10.5", "0") J_MODE("2"),
         "1",
         "11,12",
         {},
         111,
         "600036SS",
         "2"},
        // Dealt orders: the sale of 600036 dealt in part.
        {"J: a dealt sale against the buys",
         89,
         ORDERS_TODAY SELL_600036("10.5", "100000") J_MODE("3"),
         "1",
         "11,12",
         {"600036SS@1/4/2"},
         111,
         "600036SS",
         "2"},
        {"J: nothing dealt on either side",
         89,
         ORDERS_TODAY SELL_600036("10.5", "0") J_MODE("3"),
         "1",
         "11,12",
         {},
         111,
         "600036SS",
         ""},
        // Same direction over accounts 1 and 2 jointly: both buy 600036.
        {"J: one side traded by two accounts",
         89,
         ORDERS_TODAY J_MODE("5") "update triskcontrol set vc_fund_ids = '1,2', c_fund_collect = '1' where "
                                  "l_serial_no = 89; "
                                  "insert into tentrusts (l_entrust_serial_no, l_date, l_operator_no, l_fund_id, "
                                  "l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, "
                                  "c_entrust_direction, en_entrust_price, l_entrust_amount, c_entrust_status) values "
                                  "(99006, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 2, 2, 21, 211, "
                                  "'600036SS', '1', '600036', '1', 10, 1000, '4')",
         "1,2",
         "11,12,21",
         {"600036SS@1/4/2"},
         111,
         "600036SS",
         "2"},
        {"J: one side traded by one account alone", 89, ORDERS_TODAY J_MODE("5"), "1", "11,12", {}, 111, "600036SS", ""},
        // Rule 88 limits account 1's and 2's orders of 600000 to 0.5 yuan off its close of 7.85:
        // zhangwei's sale at 10 lies above it, a trial's buy at the market on it.
        {"H: a sale above the close", 88, ORDERS_TODAY, "1", "11,12", {}, 111, "600000SS", ""},
        // A buy at 8.50 (0.65 above) is refused in the static run; the trial's own order at the
        // market is not.
        {"H: a buy above the close",
         88,
         ORDERS_TODAY ORDER_600000("1", "8.5"),
         "1",
         "11,12",
         {"600000SS@1/1/2"},
         111,
         "600000SS",
         ""},
        {"H: a sale 0.60 below the close",
         88,
         ORDERS_TODAY ORDER_600000("2", "7.25"),
         "1",
         "11,12",
         {"600000SS@1/1/2"},
         111,
         "600000SS",
         ""},
        {"H: sales not controlled",
         88,
         ORDERS_TODAY ORDER_600000("2", "7.25") "update triskcontrolparam set vc_param_value = '1' where "
                                                "l_serial_no = 88 and c_param_type = '3'",
         "1",
         "11,12",
         {},
         111,
         "600000SS",
         ""},
        // 8.50 is 8.3% above the close: over 5%.
        {"H: a buy's rise as a share of the close",
         88,
         ORDERS_TODAY ORDER_600000("1", "8.5") "update triskcontrol set c_valve_type = '3', en_valve1 = 0.05 where "
                                               "l_serial_no = 88",
         "1",
         "11,12",
         {"600000SS@1/1/2"},
         111,
         "600000SS",
         ""},
        // Against the lower limit of 7.07 the trial's buy at the market (7.85) is 0.78 above.
        {"H: against the lower limit",
         88,
         "insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (88, '1', '7')",
         "1",
         "11,12",
         {},
         111,
         "600000SS",
         "2"},
        // Account 2's agreement deposits of 24 to 36 and 11 to 12 months with banks of 8% to
        // 12.5% capital adequacy: 55,000,000 with the industrial bank (25,000,000 of it placed
        // today), 40,000,000 with the agricultural bank, which has no trusteeship
        // qualification; the fixed deposit of 60,000,000 with the Bank of China is of neither.
        {"N: a bank's deposits over 50,000,000", 76, "", "2", "21", {"中国工商银行@2/1/1"}, 211, "890001CK", "1"},
        {"N: no bank over 60,000,000",
         76,
         "update triskcontrol set en_valve1 = 60000000 where l_serial_no = 76",
         "2",
         "21",
         {},
         211,
         "890001CK",
         ""},
        // One deposit alone, 30,000,000 and 40,000,000 but not 25,000,000: the trial judges
        // only the deposit it places.
        {"N: a single deposit over 28,000,000",
         76,
         "update triskcontrol set en_valve1 = 28000000 where l_serial_no = 76; " DEPOSIT_PARAM("2", "1"),
         "2",
         "21",
         {"890001CK@2/1/1", "890002CK@2/1/1"},
         211,
         "890001CK",
         ""},
        {"N: the deposits placed today",
         76,
         "update triskcontrol set en_valve1 = 20000000 where l_serial_no = 76; " DEPOSIT_PARAM("2", "2"),
         "2",
         "21",
         {"中国工商银行@2/1/1"},
         211,
         "890001CK",
         "1"},
        {"N: every bank summed",
         76,
         "update triskcontrol set en_valve1 = 90000000 where l_serial_no = 76; " DEPOSIT_PARAM("3", "2"),
         "2",
         "21",
         {"@2/1/1"},
         211,
         "890001CK",
         "1"},
        {"N: banks without the trusteeship qualification",
         76,
         "update triskcontrol set en_valve1 = 35000000 where l_serial_no = 76; " DEPOSIT_PARAM("4", "3"),
         "2",
         "21",
         {"中国农业银行@2/1/1"},
         211,
         "890002CK",
         "1"},
        {"N: the industrial bank not named",
         76,
         "update triskcontrol set en_valve1 = 35000000 where l_serial_no = 76; " DEPOSIT_PARAM("7", "2"),
         "2",
         "21",
         {"中国农业银行@2/1/1"},
         211,
         "890001CK",
         ""},
        // The industrial bank's 11.8% lies below 12%.
        {"N: a capital adequacy range without the industrial bank",
         76,
         DEPOSIT_PARAM("6", "0.12"),
         "2",
         "21",
         {},
         211,
         "890001CK",
         ""},
        // A range is open at its start: 12 months lie outside 12 to 24.
        {"N: terms of more than 12 up to 24 months",
         76,
         "update triskcontrol set en_valve1 = 35000000 where l_serial_no = 76; " DEPOSIT_PARAM("8", "12,24"),
         "2",
         "21",
         {},
         211,
         "890002CK",
         ""},
        // 55,000,000 of the 155,000,000 account 2 keeps with banks: 35.5%.
        {"N: a bank's share of all bank deposits",
         76,
         "update triskcontrol set c_valve_type = '3', c_subtype = '2', en_valve1 = 0.3 where l_serial_no = 76; "
         "insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (76, 'G', 'L')",
         "2",
         "21",
         {"中国工商银行@2/1/1"},
         211,
         "890001CK",
         "1"},
    };
    // Each case starts from the demo rows of the tables the changes touch; the interbank bonds
    // the dealing desk's unit 12 holds stay out of account 1's figures.
    bo_.exec(QStringLiteral("delete from tunitstock where c_market_no = '5'"));
    const QStringList kept{QStringLiteral("triskcontrol"), QStringLiteral("triskcontrolparam"),
                           QStringLiteral("ttradetypes"), QStringLiteral("tunitstock"), QStringLiteral("tentrusts")};
    // Stored columns only: a generated one takes no value of its own.
    QMap<QString, QString> columns;
    for (const QString& t : kept) {
        auto lock = bo_.office().database().lock();
        columns[t] = bo_.office()
                         .database()
                         .scalar(QStringLiteral("select group_concat(name, ',') from pragma_table_info('%1')").arg(t))
                         .toString();
    }
    for (const QString& t : kept)
        bo_.exec(QStringLiteral("create table kept_%1 as select %2 from %1").arg(t, columns[t]));
    qint64 checkNo = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& t : kept)
            bo_.exec(QStringLiteral("delete from %1; insert into %1 (%2) select %2 from kept_%1").arg(t, columns[t]));
        bo_.exec(QStringLiteral("update triskcontrol set c_switch = '1', vc_effect_range = '124' where l_serial_no = %1")
                     .arg(c.rule));
        if (*c.change)
            bo_.exec(QString::fromUtf8(c.change));
        QString type;
        {
            auto lock = bo_.office().database().lock();
            type = bo_.office()
                       .database()
                       .scalar(QStringLiteral("select c_risk_type from triskcontrol where l_serial_no = ?"), {c.rule})
                       .toString();
        }
        ++checkNo;
        const ServiceReply reply = Run(
            RequestAs(4, QStringLiteral("svc_staticrisk"),
                      StaticRequest(QString::fromLatin1(c.funds), QString::fromLatin1(c.units), type, checkNo)));
        ASSERT_EQ(reply.outcome, ServiceReply::Outcome::Success);
        EXPECT_EQ(Results(checkNo, c.rule), c.hits) << Results(checkNo, c.rule).join(u" "_s).toStdString();
        const QStringList trial = Trial(c.combi, QString::fromLatin1(c.security), c.rule, c.trader);
        EXPECT_EQ(trial, *c.trialOperation ? QStringList{QString::fromLatin1(c.trialOperation)} : QStringList());
    }
}

#undef REPO_BORROWED
#undef REPO_LENT
#undef SHORT_600000
#undef ORDERS_TODAY
#undef SELL_600036
#undef J_MODE
#undef ORDER_600000
#undef DEPOSIT_PARAM

}  // namespace
