// Every right is a right within the operator's company. 赵磊 (16) of the demo's second company is
// given every letter the administrator holds, on menus and funds; what he then sends against
// company 1's rows, through the gate and through the services, is refused and changes nothing,
// while an operator of company 1 sending the same is not refused for his company.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "framework/data/middleware/layouts/instrbatchinterface.h"
#include "framework/data/middleware/layouts/outbusiinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "testing/backoffice_fixture.h"
#include "testing/testclock.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_support::BackOfficeFixture;

// Sends the same kinds of write twice, first as operator 16 of another company and then as an
// operator of company 1, and judges them by the text of the answer and by a probe query. The
// fixture first copies the administrator's rights to operator 16, so that a lack of rights does
// not hide the company check. Statements travel through the gate and packed records through the
// named services. Cases of one test share a database, so what company 1's operator writes stays
// for the cases after it. The constant is an operator number, not a company number.
constexpr qint64 kOtherCompany = 16;

// GoogleTest builds a new object of this class for each test and runs SetUp on it before the body;
// the helpers below work on its bo_.
class CompanyBoundary : public ::testing::Test {
protected:
    // The keys chosen here (9601, 960 and 900) are named again by the cases and record builders
    // below, so a change here has to be made there too.
    void SetUp() override
    {
        // Insert or replace lets the administrator's letters take the place of a row operator 16
        // already has for a menu, instead of failing on its key.
        bo_.exec(
            QStringLiteral("insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) select 16, "
                           "vc_menu_no, vc_menu_rights from topmenurights where l_operator_no = 1"));
        // Nobody holds the notices' menu as shipped; the company fence must hold with it held.
        bo_.exec(QStringLiteral("insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) "
                                "values (16, '9010', '12')"));
        // The copy goes through a temporary table so that only the operator number has to be
        // changed; select * then carries the other columns across without naming them.
        bo_.exec(QStringLiteral("create temp table admin_funds as select * from topfundright where l_operator_no = 1"));
        bo_.exec(QStringLiteral("update admin_funds set l_operator_no = 16"));
        // The operator number must be 16 by now: with the rows still at 1 this would write the
        // administrator's own rights back and give operator 16 nothing.
        bo_.exec(QStringLiteral("insert or replace into topfundright select * from admin_funds"));
        // chenjie's waiting rename of fund 1.
        bo_.exec(QStringLiteral("insert into tfundinfochk (l_input_no, c_input_flag, c_check_flag, l_input_operator, "
                                "l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, l_day_switch_time, "
                                "c_day_mode, vc_market_list, en_total_asset, c_fund_status) select 9601, '3', '1', 5, "
                                "l_fund_id, vc_fund_code, '复核改名', l_company_no, l_business_date, l_day_switch_time, "
                                "c_day_mode, vc_market_list, en_total_asset, c_fund_status from tfundinfo where "
                                "l_fund_id = 1"));
        // Layer 960 belongs to company 6, operator 16's own. The case that puts an account of
        // company 1 into it thus tests the account named, not the layer.
        bo_.exec(QStringLiteral("insert into tdimensionlayer (l_dimlayer_id, vc_dimlayer_name, l_company_no) values "
                                "(960, '明远层次', 6)"));
        // Fund 1 initialised today, its marks still to be set by the check.
        bo_.exec(QStringLiteral("insert into tinitaccountstatus (l_fund_id, l_init_date) values (1, %1)")
                     .arg(testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd"))));
        // The administrator's grid setting of one window.
        bo_.exec(QStringLiteral("insert into ttemplatequeryconfig (l_config_id, vc_config_name, l_operator_no) values "
                                "(900, '指令查询', 1)"));
        // The field row holds its config id but no operator; whose setting it is has to be found
        // through row 900 of ttemplatequeryconfig, which names operator 1.
        bo_.exec(QStringLiteral("insert into ttemplatefieldinfo (l_config_id, l_index, vc_field_name, vc_caption) values "
                                "(900, 1, 'l_fund_id', '基金')"));
    }

    // Looks the service up by name and calls it directly. The outcome is dropped, so the tests
    // tell a refusal by its text, decoded from GBK.
    QString Reply(const ServiceRequest& r)
    {
        const ServiceReply reply = bo_.services().find(r.service)(r);
        return GbkDecode(reply.data);
    }
    // Wraps one SQL text as an EXECSQL request sent as operator op, the way in for the cases that
    // write a table by statement.
    QString Gate(qint64 op, const QString& sql)
    {
        // The bytes stay in a named variable because GateRequest is given a bare pointer into
        // them.
        const QByteArray text = sql.toUtf8();
        return Reply(testing_support::RequestAs(op, QStringLiteral("EXECSQL"),
                                                testing_support::GateRequest(text.constData(), 0), "STRING"));
    }
    // Probes are compared as text, so a query may join several columns or rows into one value; a
    // null result reads as an empty string.
    QString Value(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }

    BackOfficeFixture bo_;
};

// The record names operator 2 whoever sends it. The sender is set apart from it, by RequestAs, so
// operator 16's request carries a record in another operator's name.
otc::OUTDEALPARAM OpenFundPass()
{
    otc::OUTDEALPARAM d;
    d.l_execconfirm_no = 1071001;
    d.l_operator_no = 2;
    d.c_busin_class = QStringLiteral("A");
    return d;
}

// Unlike the open-fund record, this one carries the sender's own number. The figures agree with
// each other, so they give no ground for a refusal: 100000 of face at a full price of 101.37 per
// 100 makes the clearing balance 101370.
bank::TIN_REALDEAL BondDeal(qint64 op)
{
    bank::TIN_REALDEAL d;
    d.l_operator_no = int(op);
    d.l_daily_instruction_no = 956001;
    d.l_index_daily_modify = 1;
    d.l_stock_serial_no = 1;
    d.c_entrust_direction = QStringLiteral("3");
    d.c_busin_class = QStringLiteral("2");
    // CB16 and CB2 for the two senders, so the second deal does not repeat the number of the
    // first.
    d.vc_deal_no = QStringLiteral("CB%1").arg(op);
    d.en_balance = 100000;
    d.en_first_net_price = 101.25;
    d.en_first_full_price = 101.37;
    d.en_first_clear_balance = 101370;
    d.l_trade_rival_no = 1;
    return d;
}

// Sets check flag 2 on request 9601, the rename SetUp left waiting. The fields are packed as
// strings, the request number too, and the row is posted and the pack ended before the buffer is
// read.
QByteArray FundChangePass()
{
    TBiz2Packer p;
    p.BeginPack();
    for (const char* f : {"tablename", "c_check_flag", "l_input_no"})
        p.AddStrField(f, 50);
    p.FindField("tablename")->SetValue(QStringLiteral("tfundinfo"));
    p.FindField("c_check_flag")->SetValue(QStringLiteral("2"));
    p.FindField("l_input_no")->SetValue(QStringLiteral("9601"));
    p.PostRow();
    p.EndPack();
    // Copies the bytes, since the packer is a local and goes away on return.
    return QByteArray(p.GetBuffer(), p.GetLength());
}

// Sets check status 3 on confirmation 964301, where the passing requests carry a 2. The sender's
// number goes into the record as well as into the request around it.
bank::TIN_CHECKCONFIRM ConfirmationRefusal(qint64 op)
{
    bank::TIN_CHECKCONFIRM r;
    r.l_confirm_no = 964301;
    r.c_check_status = QStringLiteral("3");
    r.l_operator_no = int(op);
    return r;
}

// No operator is set in the record, so who passes request 106 is told by the request around it.
// The request numbers are a text field, here holding just one.
risk::RIN_DYNAMICDIMCHECK DynamicNodePass()
{
    risk::RIN_DYNAMICDIMCHECK r;
    r.c_check_flag = QStringLiteral("2");
    r.vc_input_nos = QStringLiteral("106");
    return r;
}

// The new name carries its own SQL quotes inside the field, while the fund number goes bare; the
// quotes are part of the value sent.
QByteArray FundRename()
{
    TBiz2Packer p;
    p.BeginPack();
    for (const char* f : {"tablename", "opttype", "l_fund_id", "vc_fund_name"})
        p.AddStrField(f, 50);
    p.FindField("tablename")->SetValue(QStringLiteral("TFUNDINFO"));
    p.FindField("opttype")->SetValue(QStringLiteral("2"));
    p.FindField("l_fund_id")->SetValue(QStringLiteral("1"));
    p.FindField("vc_fund_name")->SetValue(QStringLiteral("'改名基金'"));
    p.PostRow();
    p.EndPack();
    return QByteArray(p.GetBuffer(), p.GetLength());
}

// A shared security made a type "9" one through the base-data maintenance.
QByteArray SecurityRetype()
{
    // Laid out as in FundRename, with the security's code as the key. That key is text, so it is
    // quoted like the new value, where the fund number was not.
    TBiz2Packer p;
    p.BeginPack();
    for (const char* f : {"tablename", "opttype", "vc_inter_code", "c_stock_type"})
        p.AddStrField(f, 50);
    p.FindField("tablename")->SetValue(QStringLiteral("TSTOCKINFO"));
    p.FindField("opttype")->SetValue(QStringLiteral("2"));
    p.FindField("vc_inter_code")->SetValue(QStringLiteral("'600000SS'"));
    p.FindField("c_stock_type")->SetValue(QStringLiteral("'9'"));
    p.PostRow();
    p.EndPack();
    return QByteArray(p.GetBuffer(), p.GetLength());
}

// This service's answer can be a packed record with the refusal in its ErrMsg field, so the reply
// is unpacked here instead of going through the fixture's Reply, which decodes it as plain text.
QString FlowApproveAnswer(BackOfficeFixture& bo, qint64 op)
{
    instructions::IN_FLOW_APPROVE a;
    a.L_DAILY_INSTRUCTION_NO = 191001;
    a.L_INDEX_DAILY_MODIFY = 1;
    a.L_APPROVE_OPERATOR = int(op);
    a.C_APPROVE_STATUS = QStringLiteral("3");
    TBiz2Packer p;
    p.BeginPack();
    // The columns are laid out first and then filled, both from the same object.
    PackObjectFields(&a, &p, 4);
    PackObjectValues(&a, &p);
    p.EndPack();
    const ServiceRequest r = testing_support::RequestAs(op, QStringLiteral("svc_flow_approve"), p.GetBytes());
    const ServiceReply reply = bo.services().find(r.service)(r);
    TBiz2Unpacker in;
    in.Open(reply.data.constData(), reply.data.size());
    // When no ErrMsg field is found, the whole reply is decoded as text instead, so a failed
    // expectation still shows what came back.
    return in.FindField("ErrMsg") ? in.FindField("ErrMsg")->AsString() : GbkDecode(reply.data);
}

// To cover a further table, add a case: a write both operators can send, an operator of company 1
// for it, and a probe over the rows it would change. Mind its place in the list, as the writes of
// company 1's operator are not undone between cases.
TEST_F(CompanyBoundary, AnotherCompanysRowsAreRefusedWhateverTheLetters)
{
    // Taken from the services' own constant, so a rewording there needs no change here.
    const QString refusal = QString::fromUtf8(servicekit::kOtherCompany);
    // send takes the operator so that one lambda serves both runs, and returns the decoded answer.
    // probe must give a single value, as it is read with Value before and after the foreign run.
    struct Case {
        const char* what;
        qint64 own;  // an operator of company 1 who may send it
        std::function<QString(qint64 op)> send;
        QString probe;  // what the refused request leaves as it was
    };
    const Case cases[] = {
        {"pass an inquiry check", 3,
         [&](qint64 op) {
             // The checker written into the row is the sender himself, so the two runs differ only
             // in that number.
             return Gate(op, QStringLiteral("update tcheckbankinquireresult set c_status = '2', l_check_operator = %1, "
                                            "l_check_date = 1 where l_inquire_result_id = 958111 and l_modify_id = 1")
                                 .arg(op));
         },
         QStringLiteral("select c_status || l_check_operator from tcheckbankinquireresult where l_inquire_result_id = "
                        "958111")},
        {"decide a bank deal review", 1,
         [&](qint64 op) {
             return Gate(op, QStringLiteral("update tcheckbankrealdeal set c_check_status = '2', l_check_operator = %1 "
                                            "where l_serial_no = 95702")
                                 .arg(op));
         },
         QStringLiteral("select c_check_status from tcheckbankrealdeal where l_serial_no = 95702")},
        {"lock an inquiry", 1,
         [&](qint64 op) {
             // The probe joins the lock flags of all rows of the inquiry, so a change to any one
             // of them shows.
             return Gate(op, QStringLiteral("update tbankinquire set c_lock_flag = '1' where l_inquire_id = 958001"));
         },
         QStringLiteral("select group_concat(c_lock_flag) from tbankinquire where l_inquire_id = 958001")},
        {"set a day-end flag", 1,
         [&](qint64 op) {
             return Gate(op, QStringLiteral("update tclearaccountstatus set c_finish_status = '0' where l_fund_id = 1"));
         },
         QStringLiteral("select group_concat(c_finish_status) from tclearaccountstatus where l_fund_id = 1")},
        {"join an approval group", 1,
         [&](qint64 op) {
             // The administrator adds operator 3, while operator 16 tries to add himself to group
             // 1; the number of members is what must not move.
             return Gate(op, QStringLiteral("insert into topworkgroup (l_workgroup_id, l_operator_no) values (1, %1)")
                                 .arg(op == 1 ? 3 : op));
         },
         QStringLiteral("select count(*) from topworkgroup where l_workgroup_id = 1")},
        {"rename a dimension layer", 1,
         [&](qint64 op) {
             // The statement aims at company 1's layers, but the probe reads the names of all
             // layers, so an 'x' added to the wrong one would show as well.
             return Gate(op, QStringLiteral("update tdimensionlayer set vc_dimlayer_name = vc_dimlayer_name || 'x' where "
                                            "l_company_no = 1"));
         },
         QStringLiteral("select group_concat(vc_dimlayer_name) from tdimensionlayer")},
        {"rewrite a pool", 1,
         [&](qint64 op) {
             // Sets the company to the value it already has, so the pool row is aimed at without
             // being altered; the refusal must come from whose row it is, not from a new value.
             return Gate(op, QStringLiteral("update ttradetypes set l_company_no = l_company_no where l_serial_id = 30"));
         },
         QStringLiteral("select count(*) from ttradetypes where l_serial_id = 30")},
        {"empty a pool", 1,
         [&](qint64 op) { return Gate(op, QStringLiteral("delete from ttradestock where l_serial_id = 30")); },
         QStringLiteral("select count(*) from ttradestock where l_serial_id = 30")},
        {"rename a fund (svc_bdupdate)", 1,
         [&](qint64 op) { return Reply(testing_support::RequestAs(op, QStringLiteral("svc_bdupdate"), FundRename())); },
         QStringLiteral("select vc_fund_name from tfundinfo where l_fund_id = 1")},
        {"retype a shared security (svc_bdupdate)", 1,
         [&](qint64 op) { return Reply(testing_support::RequestAs(op, QStringLiteral("svc_bdupdate"), SecurityRetype())); },
         QStringLiteral("select c_stock_type from tstockinfo where vc_inter_code = '600000SS'")},
        {"pass an open-fund deal (svc_OutBusiDeal)", 1,
         [&](qint64 op) {
             return Reply(testing_support::RequestAs(op, QStringLiteral("svc_OutBusiDeal"),
                                                     testing_support::PackedRecord(OpenFundPass())));
         },
         QStringLiteral("select count(*) from toutconfirm where l_execconfirm_no = 1071001")},
        {"book a bond deal on a line (svc_realdeal)", 2,
         [&](qint64 op) {
             // The operator goes in twice, as the sender and inside the record, so the two agree
             // and the company is what is left to object to.
             return Reply(testing_support::RequestAs(op, QStringLiteral("svc_realdeal"),
                                                     testing_support::PackedRecord(BondDeal(op))));
         },
         QStringLiteral("select l_today_deal_amount from tinstructionstock where l_daily_instruction_no = 956001")},
        {"approve instruction 191001 (svc_flow_approve)", 4, [&](qint64 op) { return FlowApproveAnswer(bo_, op); },
         QStringLiteral("select group_concat(c_approve_result) from tinstructionapprove where l_daily_instruction_no = "
                        "191001")},
        // Rows with no company of their own: the row they name gives it.
        {"rename a counterparty's bank account", 1,
         [&](qint64 op) {
             return Gate(op, QStringLiteral("update tbankaccount set vc_bank_name = vc_bank_name || 'x' where "
                                            "l_serial_no = 1101"));
         },
         QStringLiteral("select vc_bank_name from tbankaccount where l_serial_no = 1101")},
        {"move an account to a counterparty", 1,
         [&](qint64 op) {
             // Both %1 take the same number: 9000 + 16 gives serial 9016 and account 622211009016.
             // The administrator's run gets 9001, so the two inserts do not share a serial.
             return Gate(op, QStringLiteral("insert into tbankaccount (l_serial_no, vc_id, vc_account_name, vc_account, "
                                            "c_busin_class) values (%1, '11', '江城农商银行', '62221100%1', '2')")
                                 .arg(9000 + op));
         },
         QStringLiteral("select count(*) from tbankaccount where vc_id = '11'")},
        {"rename a counterparty's trader", 1,
         [&](qint64 op) {
             return Gate(op, QStringLiteral("update trivaltrader set vc_telephone = '1' where vc_trader_id = 'T1101'"));
         },
         QStringLiteral("select vc_telephone from trivaltrader where vc_trader_id = 'T1101'")},
        {"drop an account from a dimension layer", 1,
         [&](qint64 op) {
             return Gate(op, QStringLiteral("delete from tdimlayeraccount where l_dimlayer_id = 1 and vc_account_id = "
                                            "'2'"));
         },
         QStringLiteral("select count(*) from tdimlayeraccount where l_dimlayer_id = 1")},
        {"name company 1's fund in a dimension layer", 1,
         [&](qint64 op) {
             // zhaolei in his own company's layer 960, the administrator in layer 1
             return Gate(op, QStringLiteral("insert into tdimlayeraccount (l_dimlayer_id, c_account_select_type, "
                                            "vc_account_id) values (%1, '1', '3')")
                                 .arg(op == kOtherCompany ? 960 : 1));
         },
         QStringLiteral("select count(*) from tdimlayeraccount where vc_account_id = '3'")},
        {"reweigh a company template", 1,
         [&](qint64 op) {
             return Gate(op, QStringLiteral("update tcombidetailparam set en_ratio = 0.7 where l_param_id = 1 and "
                                            "vc_inter_code = '600000SS'"));
         },
         QStringLiteral("select en_ratio from tcombidetailparam where l_param_id = 1 and vc_inter_code = '600000SS'")},
        {"keep a fund's opening subject balance", 1,
         [&](qint64 op) {
             // The sender's number ends the subject: 1016 for operator 16 and 101 for the
             // administrator. The probe counts the whole table, so a row kept under any subject
             // would show.
             return Gate(op, QStringLiteral("insert into tinitsubjectdata (l_date, c_layer, l_layer_id, vc_subject_no, "
                                            "en_subject_balance) values (1, '1', 1, '10%1', 5)")
                                 .arg(op));
         },
         QStringLiteral("select count(*) from tinitsubjectdata")},
        {"hide a trader's quick-trade scheme", 2,
         [&](qint64 op) {
             return Gate(op, QStringLiteral("update trapidtradeconf set c_visible = '0' where l_rapid_id = 101"));
         },
         QStringLiteral("select c_visible from trapidtradeconf where l_rapid_id = 101")},
        {"rewrite a notice to company 1's operators", 1,
         [&](qint64 op) {
             return Gate(op, QStringLiteral("update tsysnotice set vc_title = vc_title || 'x' where l_serial_no = 2"));
         },
         QStringLiteral("select vc_title from tsysnotice where l_serial_no = 2")},
        {"address a notice to company 1's operators", 1,
         [&](qint64 op) {
             // Here the new value is what reaches into company 1: operator 16 writes the list
             // '16,2', himself and operator 2. In the case before, it is the notice's present
             // address that does.
             return Gate(op, QStringLiteral("update tsysnotice set vc_operator_nos = '%1,2' where l_serial_no = 1").arg(op));
         },
         QStringLiteral("select vc_operator_nos from tsysnotice where l_serial_no = 1")},
        {"add to company 1's waiting dimension request", 1,
         [&](qint64 op) {
             // The row carries no company, only request 106, which leads to one. The sender's
             // number fills l_template_no, so the two runs insert different rows.
             return Gate(op, QStringLiteral("insert into tcheckdynamicdimparam (l_input_no, l_serial_id, l_template_no) "
                                            "values (106, 1022, %1)")
                                 .arg(op));
         },
         QStringLiteral("select count(*) from tcheckdynamicdimparam where l_input_no = 106")},
        {"pass a waiting rename of company 1's fund (svc_checkdata)", 1,
         [&](qint64 op) { return Reply(testing_support::RequestAs(op, QStringLiteral("svc_checkdata"), FundChangePass())); },
         QStringLiteral("select vc_fund_name || (select c_check_flag from tfundinfochk where l_input_no = 9601) from "
                        "tfundinfo where l_fund_id = 1")},
        {"refuse a deal confirmation of company 1 (svc_checkconfirm)", 3,
         [&](qint64 op) {
             return Reply(testing_support::RequestAs(op, QStringLiteral("svc_checkconfirm"),
                                                     testing_support::PackedRecord(ConfirmationRefusal(op))));
         },
         QStringLiteral("select c_check_status from tcheckoutconfirm where l_confirm_no = 964301")},
        {"pass company 1's dynamic node change (svc_dynamicdimcheck)", 5,
         [&](qint64 op) {
             // Request 106 once more, now passed through the service. It comes after the case that
             // adds a parameter to it, which speaks of the request as still waiting.
             return Reply(testing_support::RequestAs(op, QStringLiteral("svc_dynamicdimcheck"),
                                                     testing_support::PackedRecord(DynamicNodePass())));
         },
         QStringLiteral("select c_check_flag from tcheck where l_input_no = 106")},
        {"refuse company 1's waiting exposure amount", 5,
         [&](qint64 op) {
             // This check is decided by a statement rather than through a service. The probe joins
             // flag and checker, so a change to either shows.
             return Gate(op, QStringLiteral("update tcheck set c_check_flag = '3', l_check_operator = %1 where "
                                            "l_input_no = 2")
                                 .arg(op));
         },
         QStringLiteral("select c_check_flag || l_check_operator from tcheck where l_input_no = 2")},
        {"take a right on a company 1 pool", 1,
         [&](qint64 op) {
             // The operator in the new row is the sender himself, but the pool is company 1's; a
             // right given to oneself still has to be measured by the pool it is on.
             return Gate(op, QStringLiteral("insert into toptradetype (l_operator_no, l_serial_id, vc_right) values "
                                            "(%1, 3, '1')")
                                 .arg(op));
         },
         QStringLiteral("select count(*) from toptradetype where l_serial_id = 3")},
        // The day's liquidation writes from the station, as its windows send them.
        {"mark a step of company 1's liquidation", 1,
         [&](qint64 op) {
             // The block is sent as one text with the update behind its begin, so the gate has to
             // judge the statement inside and not the first word.
             return Gate(op, QStringLiteral("begin update tclearaccountstatus set c_tradedata_status = '1' where "
                                            "l_fund_id in (1); commit; exception when others then rollback; raise; end;"));
         },
         QStringLiteral("select group_concat(c_tradedata_status) from tclearaccountstatus where l_fund_id = 1")},
        {"clear company 1's unbilled fees", 1,
         [&](qint64 op) {
             // Two tables are written in one block. The probe joins the fees of both with '/', so
             // a block carried out only in part would show as well.
             return Gate(op, QStringLiteral("begin update tclearassetday set en_total_fee_qt = 0 where l_fund_id in (1); "
                                            "update tclearfundasset set en_total_fee_qt = 0 where l_fund_id in (1); "
                                            "commit; exception when others then rollback; raise; end;"));
         },
         QStringLiteral("select (select group_concat(en_total_fee_qt) from tclearassetday where l_fund_id = 1) || '/' || "
                        "(select group_concat(en_total_fee_qt) from tclearfundasset where l_fund_id = 1)")},
        {"mark company 1's initialisation", 1,
         [&](qint64 op) {
             // SetUp adds fund 1's row to this table without setting its marks, so there is a row
             // for the update to aim at.
             return Gate(op, QStringLiteral("begin update tinitaccountstatus set c_asset_status = '1' where l_fund_id "
                                            "in (1); commit; exception when others then rollback; raise; end;"));
         },
         QStringLiteral("select group_concat(c_asset_status) from tinitaccountstatus where l_fund_id = 1")},
        {"take company 1's opening snapshot", 1,
         [&](qint64 op) {
             // The refusal has to cover the block as a whole: a delete let through by itself would
             // already take away the snapshot that the insert is to replace.
             return Gate(op, QStringLiteral("begin delete from tinitfundasset where l_fund_id in (1); insert into "
                                            "tinitfundasset select * from tfundasset where l_fund_id in (1); commit; "
                                            "exception when others then rollback; raise; end;"));
         },
         QStringLiteral("select count(*) from tinitfundasset where l_fund_id = 1")},
        {"retitle an operator's grid setting", 1,
         [&](qint64 op) {
             // The way to a company takes several steps here: from the field row to config 900,
             // from there to operator 1, and from him to his company.
             return Gate(op, QStringLiteral("update ttemplatefieldinfo set vc_caption = 'x' where l_config_id = 900"));
         },
         QStringLiteral("select vc_caption from ttemplatefieldinfo where l_config_id = 900")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = Value(c.probe);
        // Operator 16 goes first, right after the probe is read, so a difference found below can
        // only be his doing and not that of company 1's operator.
        const QString other = c.send(kOtherCompany);
        EXPECT_TRUE(other.contains(refusal)) << other.toStdString();
        EXPECT_EQ(Value(c.probe), before);
        // Only the company refusal is ruled out here. The request may still fail for another
        // reason, and the probe is not read again because a change is now allowed.
        const QString own = c.send(c.own);
        EXPECT_FALSE(own.contains(refusal)) << own.toStdString();
    }
}

// The distribution window keeps the valuation link code of the bonds its company distributes
// (262301IB on line 965002), of no other security.
TEST_F(CompanyBoundary, AValuationLinkCodeOnlyOfTheCompanysDistributedBonds)
{
    // Null is read as empty text, so a security without a link code compares like any other.
    const auto code = [this](const char* security) {
        return Value(QStringLiteral("select coalesce(vc_asset_relative_code, '') from tstockinfo where vc_inter_code = '%1'")
                         .arg(QLatin1String(security)));
    };
    // Both codes are kept before anything is sent, as the checks after the loop compare against
    // them.
    const QString bond = code("262301IB"), stock = code("600000SS");
    // The first is refused for the operator's company, the second for the security itself, even
    // though the administrator sends it.
    const struct {
        const char* what;
        qint64 op;
        const char* security;
    } refused[] = {{"another company's distributed bond", kOtherCompany, "262301IB"},
                   {"a security no distribution line names", 1, "600000SS"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // This rule has its own wording, that one may maintain link codes only for securities
        // one's own company distributes, so the general company refusal is not what is looked for.
        EXPECT_TRUE(Gate(c.op, QStringLiteral("update tstockinfo set vc_asset_relative_code = 'X1' where vc_inter_code = "
                                              "'%1'")
                                   .arg(QLatin1String(c.security)))
                        .contains(u"只能维护本公司分销证券的估值关联代码"));
    }
    // Compared after both refusals and before the permitted write below, which does change the
    // bond's code.
    EXPECT_EQ(code("262301IB"), bond);
    EXPECT_EQ(code("600000SS"), stock);
    // ORA- is the prefix of Oracle error codes, so its absence shows that no such error was
    // answered; the X1 read back next shows that the write took place.
    EXPECT_FALSE(Gate(1, QStringLiteral("update tstockinfo set vc_asset_relative_code = 'X1' where vc_inter_code = "
                                        "'262301IB'"))
                     .contains(u"ORA-"));
    EXPECT_EQ(code("262301IB"), u"X1"_qs);
}

}  // namespace
