// The instruction services called as the worker threads call them: the requests they refuse
// and what an issue, a modify and a cancel leave in the database. The client's routines test
// the same services through the wire in orders/services/instr.

#include "backoffice/core/backoffice.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/dispenseinterface.h"
#include "framework/data/middleware/layouts/instrbatchinterface.h"
#include "testing/backoffice_fixture.h"
#include "testing/testclock.h"

#include <QDate>

#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using testing_support::BackOfficeFixture;

// The test business date as a number, 6 May 2024 giving 20240506, which is the form l_begin_date
// and l_end_date take in the packets below.
int Today()
{
    return testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
}

// The security row's fields of an issue.
void AddStockFields(TBiz2Packer& p)
{
    // Goes right after AddDataset("stock"), since the fields join the dataset being built. Width 8
    // is exactly what a code like "600036SS" fills.
    p.AddStrField("vc_inter_code", 8);
    p.AddStrField("c_entrust_direction", 1);
    p.AddFloatField("l_amount", 4);
    p.AddFloatField("en_price1", 12);
    p.AddIntField("l_basecombi_id");
    p.AddIntField("l_fund_id");
}

// An instruction of fund 1 to trader 2 with one security row; empty names leave a dataset out.
QByteArray Instruction(const char* stockName, const char* instrName, const char* businClass = "1", int no = 0, int index = 0,
                       double amount = 1000, int modifyOperator = 0, int trader = 2)
{
    // no and index stay 0 for a new issue; a modify passes the number and the version it believes
    // to be current. Trader 2 is the default receiver, and 0 issues the instruction to nobody yet,
    // as the dispensing test needs.
    TBiz2Packer p;
    p.BeginPack();
    // The name is a parameter so that a test can drop the dataset with null or send it under a
    // wrong name such as "rows".
    if (stockName) {
        p.AddDataset(stockName);
        AddStockFields(p);
        // These values are set before the next AddDataset because l_fund_id and l_basecombi_id
        // exist in both datasets, and FindField has to meet the stock row's own fields here.
        p.FindField("vc_inter_code")->SetValue(QStringLiteral("600036SS"));
        p.FindField("c_entrust_direction")->SetValue(QStringLiteral("1"));
        p.FindField("l_amount")->SetValue(amount);
        p.FindField("en_price1")->SetValue(33.6);
        p.FindField("l_basecombi_id")->SetValue(111);
        p.FindField("l_fund_id")->SetValue(1);
    }
    if (instrName) {
        p.AddDataset(instrName);
        for (const char* f : {"l_daily_instruction_no", "l_index_daily_modify", "l_fund_id", "l_basecombi_id",
                              "l_begin_date", "l_end_date", "l_operator_no", "l_direct_operator"})
            p.AddIntField(f);
        p.AddStrField("c_busin_class", 1);
        // The field is added only when a caller names a modifier. With 0 it is absent from the
        // packet altogether, which is how a modify that names nobody is sent.
        if (modifyOperator != 0) {
            p.AddIntField("l_modify_operator");
            p.FindField("l_modify_operator")->SetValue(modifyOperator);
        }
        p.FindField("l_daily_instruction_no")->SetValue(no);
        p.FindField("l_index_daily_modify")->SetValue(index);
        p.FindField("l_fund_id")->SetValue(1);
        p.FindField("l_basecombi_id")->SetValue(111);
        p.FindField("l_begin_date")->SetValue(Today());
        p.FindField("l_end_date")->SetValue(Today());
        p.FindField("l_operator_no")->SetValue(trader);
        // The issuer named here is the same operator 5 that Run calls as; later tests rely on it
        // when another caller is refused as not being the issuer.
        p.FindField("l_direct_operator")->SetValue(5);
        p.FindField("c_busin_class")->SetValue(QString::fromLatin1(businClass));
    }
    p.EndPack();
    return p.GetBytes();
}

// Names the instruction by number alone, without a version, in a packet with a single unnamed
// dataset. Operator 5 is fixed, so a cancel by somebody else has to be packed by hand.
QByteArray Cancel(int no)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddIntField("l_daily_instruction_no");
    p.AddIntField("l_cancel_operator");
    p.FindField("l_daily_instruction_no")->SetValue(no);
    p.FindField("l_cancel_operator")->SetValue(5);
    p.EndPack();
    return p.GetBytes();
}

// Run sends a request as operator 5, Read turns a packed reply into an Answer, and Text looks at
// what the database holds afterwards. GoogleTest builds a new bo_ for each test, so steps build on
// each other only inside one test.
class InstructionServices : public ::testing::Test {
protected:
    // As the issuer of the test instruction (5) calls it.
    ServiceReply Run(const char* service, const QByteArray& data, const QByteArray& type = "CARRAY")
    {
        // The type tells the service how to read the bytes: CARRAY for packets, STRING for tag
        // text.
        const ServiceRequest r = testing_support::RequestAs(5, QString::fromLatin1(service), data, type);
        return bo_.services().find(r.service)(r);
    }
    // ErrCode, ErrMsg and the instruction number of a reply.
    struct Answer {
        // -99 is no result the tests expect, so an Answer that was never filled cannot pass for
        // success, which is 0.
        int errCode = -99, warnCode = 0, no = 0, index = 0;
        QString errMsg;
    };
    // Fits replies that arrive as a packet. A business refusal is one of them: its outcome is
    // still Success and the reason sits in ErrCode and ErrMsg. A request that cannot be read at
    // all has outcome Failure and plain text instead, so tests of those look at the reply
    // directly.
    Answer Read(const ServiceReply& reply)
    {
        Answer a;
        // Not fatal, so the fields are still read and the caller's own check reports its case as
        // well.
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Success) << GbkDecode(reply.data).toStdString();
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        a.errCode = in.FindField("ErrCode")->AsInteger();
        a.errMsg = in.FindField("ErrMsg")->AsString();
        a.warnCode = in.FindField("l_warn_code")->AsInteger();
        a.no = in.FindField("l_daily_instruction_no")->AsInteger();
        a.index = in.FindField("l_index_daily_modify")->AsInteger();
        return a;
    }
    QString Text(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    BackOfficeFixture bo_;
};

// These requests fail before any business rule is asked. The outcome is therefore Failure, and the
// message is searched in the decoded bytes rather than in an ErrMsg field.
TEST_F(InstructionServices, BadRequestsGetAClearError)
{
    struct Case {
        const char* service;
        QByteArray type, data;
        const char* text;
    };
    // Text sent as STRING counts as an empty packet here, while garbage sent as CARRAY gets one
    // check further and fails for want of a dataset. The garbage has neither dataset and the
    // message names stock, so stock is looked for before instr.
    const Case cases[] = {
        {"svc_dailydirect", "CARRAY", {}, "请求包为空"},
        {"svc_dailydirect", "STRING", "l_fund_id=1", "请求包为空"},
        {"svc_dailydirect", "CARRAY", "garbage bytes", "请求包缺少数据集stock"},
        {"svc_dailydirect", "CARRAY", Instruction("stock", nullptr), "请求包缺少指令数据集instr"},
        {"svc_dailydirect", "CARRAY", Instruction(nullptr, "instr"), "请求包缺少数据集stock"},
        {"svc_dailymodify", "CARRAY", Instruction("rows", "instr"), "请求包缺少数据集stock"},
        {"svc_dailycancel", "CARRAY", {}, "请求包为空"},
    };
    for (const Case& c : cases) {
        const ServiceReply reply = Run(c.service, c.data, c.type);
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Failure) << c.service << " " << c.text;
        EXPECT_TRUE(GbkDecode(reply.data).contains(QString::fromUtf8(c.text)))
            << c.service << ": " << GbkDecode(reply.data).toStdString();
    }
}

TEST_F(InstructionServices, ApprovalStepsAndTheInstructionsLife)
{
    // Class 3 waits for the demo flow's one step; class 1 needs none.
    const Answer plain = Read(Run("svc_dailydirect", Instruction("stock", "instr", "1")));
    ASSERT_EQ(plain.errCode, 0) << plain.errMsg.toStdString();
    const Answer approved = Read(Run("svc_dailydirect", Instruction("stock", "instr", "3")));
    ASSERT_EQ(approved.errCode, 0);
    // Numbers are handed out one after the other, and an instruction that has to wait for approval
    // takes its number at issue, not when it is approved.
    EXPECT_EQ(approved.no, plain.no + 1);
    EXPECT_EQ(
        Text(QStringLiteral("select count(*) from tinstructionapprove where l_daily_instruction_no = %1").arg(plain.no)),
        QStringLiteral("0"));
    // Each row shows as flow step and result, so "11" is step 1 with result 1. A second waiting
    // step would add a comma and another pair.
    EXPECT_EQ(Text(QStringLiteral("select group_concat(l_approve_flow_id || c_approve_result) from "
                                  "tinstructionapprove where l_daily_instruction_no = %1")
                       .arg(approved.no)),
              QStringLiteral("11"));
    EXPECT_EQ(
        Text(QStringLiteral("select c_approve_status from tinstruction where l_daily_instruction_no = %1").arg(approved.no)),
        QStringLiteral("1"));

    struct Step {
        const char* what;
        const char* service;
        QByteArray data;
        // index is the version expected in the answer; 0 means that it is not compared.
        int errCode, index;
    };
    // The order matters, as each step meets what the ones before it left. The first modify makes
    // version 2, so index 1 is stale in the second and gives 23. After the cancel the modify
    // passes index 2, the current one, so its 22 comes from the cancelled status and not from a
    // stale version.
    const Step steps[] = {
        {"modify with the current index", "svc_dailymodify", Instruction("stock", "instr", "1", plain.no, 1, 3000), 0, 2},
        {"modify with a stale index", "svc_dailymodify", Instruction("stock", "instr", "1", plain.no, 1), 23, 0},
        {"modify of an unknown instruction", "svc_dailymodify", Instruction("stock", "instr", "1", 999999, 1), 21, 0},
        {"cancel", "svc_dailycancel", Cancel(plain.no), 0, 0},
        {"cancel again", "svc_dailycancel", Cancel(plain.no), 32, 0},
        {"modify once cancelled", "svc_dailymodify", Instruction("stock", "instr", "1", plain.no, 2), 22, 0},
        {"cancel of an unknown instruction", "svc_dailycancel", Cancel(999999), 31, 0},
    };
    for (const Step& s : steps) {
        const Answer a = Read(Run(s.service, s.data));
        EXPECT_EQ(a.errCode, s.errCode) << s.what << ": " << a.errMsg.toStdString();
        // Refused steps and cancels carry index 0, so only the successful modify has its new
        // version checked.
        if (s.errCode == 0 && s.index) {
            EXPECT_EQ(a.index, s.index) << s.what;
        }
    }
    // The modify kept the first version as modified; the cancel ended the second.
    EXPECT_EQ(Text(QStringLiteral("select group_concat(c_instruction_status || l_index_daily_modify) from (select * "
                                  "from tinstruction where l_daily_instruction_no = %1 order by l_index_daily_modify)")
                       .arg(plain.no)),
              QStringLiteral("21,32"));
    // A modify writes a stock row for its own version and leaves the old one alone: version 1
    // keeps 1000 beside the 3000 of version 2.
    EXPECT_EQ(Text(QStringLiteral("select group_concat(l_index_daily_modify || ':' || l_amount) from "
                                  "tinstructionstock where l_daily_instruction_no = %1")
                       .arg(plain.no)),
              QStringLiteral("1:1000,2:3000"));
}

}  // namespace

namespace {

// The demo flow of class 3 (step 1 group 1, step 2 group 5) set to the case's bounds: a buy
// of 600036 at 33.6 is measured in yuan, or over fund 1's net assets for control type "2".
TEST_F(InstructionServices, FlowsWaitForTheStepsThatHoldTheInstructionsBalance)
{
    // Each case rewrites the flow's bounds, issues a class 3 instruction and compares the approval
    // rows that were written with the steps expected to wait.
    Database& db = bo_.office().database();
    const double nav = Text(QStringLiteral("select sum(en_fund_value) from tfundasset where l_fund_id = 1")).toDouble();
    // Fatal, because the ratio cases divide by nav and would get useless bounds from 0.
    ASSERT_GT(nav, 0);
    struct Case {
        const char* what;
        // "2" makes the instruction pass each step up to the one that holds its balance, "1" only
        // that one. The same 67200 yuan therefore waits for "1,2" in one case and for "2" alone in
        // the other.
        const char* approveType;
        // "1" compares yuan and "2" the share of net assets, while "0" ignores the bounds. The
        // ratio cases put the border at 40320 / nav, so nav cancels out: 33600 yuan stays in the
        // first step and 67200 falls in the second, whatever the fund is worth.
        const char* controlType;
        // "1" climbs from lower to upper. "2" runs downwards, so a step's lower is the larger
        // number: with a first lower of 20000, an instruction of 33600 yuan needs no step, while
        // 3360 has dropped below 10000 and needs both.
        const char* direction;
        double lower1, upper1, lower2, upper2;
        double amount;
        const char* steps;  // the waiting steps, "" none
        int errCode;
    };
    // Far above the largest balance used here, 134400 yuan, so a step ending there has no
    // practical limit. The downward cases use it negated.
    const double open = 9999999991000.0;
    // The balance is amount times 33.6. 100 pieces make 3360, below the first lower of 10000, and
    // no step waits; 1000 make 33600, inside 0 to 50000; 2000 make 67200, in the second step. 4000
    // make 134400, past the last upper of 100000, and that is refused with 44 instead of going
    // through unapproved.
    const Case cases[] = {
        {"below the first step", "2", "1", "1", 10000, 50000, 50000, open, 100, "", 0},
        {"inside the first step", "2", "1", "1", 0, 50000, 50000, open, 1000, "1", 0},
        {"inside the second, step by step", "2", "1", "1", 0, 50000, 50000, open, 2000, "1,2", 0},
        {"inside the second, single level", "1", "1", "1", 0, 50000, 50000, open, 2000, "2", 0},
        {"beyond the prohibition threshold", "2", "1", "1", 0, 50000, 50000, 100000, 4000, "", 44},
        {"less-than: above the first lower", "2", "1", "2", 20000, 10000, 10000, -open, 1000, "", 0},
        {"less-than: inside the second", "2", "1", "2", 50000, 10000, 10000, -open, 100, "1,2", 0},
        {"ratio inside the first step", "2", "2", "1", 0, 40320 / nav, 40320 / nav, open, 1000, "1", 0},
        {"ratio inside the second step", "2", "2", "1", 0, 40320 / nav, 40320 / nav, open, 2000, "1,2", 0},
        {"no bounds: every step", "2", "0", "1", 0, 0, 0, open, 100, "1,2", 0},
    };
    for (const Case& c : cases) {
        // No where clause, so both steps take the same settings. Together with the two updates
        // below it overwrites all a case depends on, and nothing has to be reset between cases.
        db.exec(QStringLiteral("update tinstructionapproveflow set c_flow_approve_type = '%1', c_control_type = '%2', "
                               "c_control_direction = '%3'")
                    .arg(QLatin1String(c.approveType), QLatin1String(c.controlType), QLatin1String(c.direction)));
        // 17 significant digits carry a double through text unchanged. The usual six would turn
        // 9999999991000 into 1e+13 and shift the ratio borders.
        db.exec(QStringLiteral("update tinstructionapproveflow set en_approve_lower = %1, en_approve_upper = %2 where "
                               "l_approve_flow_id = 1")
                    .arg(c.lower1, 0, 'g', 17)
                    .arg(c.upper1, 0, 'g', 17));
        db.exec(QStringLiteral("update tinstructionapproveflow set en_approve_lower = %1, en_approve_upper = %2 where "
                               "l_approve_flow_id = 2")
                    .arg(c.lower2, 0, 'g', 17)
                    .arg(c.upper2, 0, 'g', 17));
        const Answer a = Read(Run("svc_dailydirect", Instruction("stock", "instr", "3", 0, 0, c.amount)));
        EXPECT_EQ(a.errCode, c.errCode) << c.what << ": " << a.errMsg.toStdString();
        // A refused issue has no instruction number to look up, so the checks of its rows are
        // skipped.
        if (a.errCode != 0)
            continue;
        // Without rows group_concat yields null; coalesce turns it into the empty string that the
        // cases without a step expect.
        EXPECT_EQ(Text(QStringLiteral("select coalesce(group_concat(l_approve_flow_id), '') from (select * from "
                                      "tinstructionapprove where l_daily_instruction_no = %1 order by l_serial_no)")
                           .arg(a.no)),
                  QString::fromLatin1(c.steps))
            << c.what;
        // *c.steps is the first character of the list and zero when the list is empty, so "1" is
        // expected as soon as one step waits.
        EXPECT_EQ(
            Text(QStringLiteral("select c_approve_status from tinstruction where l_daily_instruction_no = %1").arg(a.no)),
            QLatin1String(*c.steps ? "1" : "2"))  // "2": needs no approval
            << c.what;
    }
}

// Steps are approved in their order by members of their group within the member's dates, never
// by the instruction's issuer.
TEST_F(InstructionServices, MembersApproveTheirStepWithinTheirDates)
{
    Database& db = bo_.office().database();
    // Puts the border between the steps at 50000 yuan. The 2000 pieces issued below come to 67200,
    // so both steps wait and the approvals can be followed from the first to the last.
    db.exec(QStringLiteral("update tinstructionapproveflow set en_approve_lower = 0, en_approve_upper = 50000 where "
                           "l_approve_flow_id = 1"));
    db.exec(QStringLiteral("update tinstructionapproveflow set en_approve_lower = 50000 where l_approve_flow_id = 2"));
    // Operator 4 stays a member, but his membership ends the day before the business date, so his
    // refusal can only come from the dates.
    db.exec(QStringLiteral("update topworkgroup set l_end_date = %1 where l_operator_no = 4")
                .arg(testing_support::TestBusinessDate().addDays(-1).toString(QStringLiteral("yyyyMMdd"))));
    // Operator 1 joins the groups of both steps, 1 and 5, so he alone can carry the instruction
    // through. His dates of 0 set no limit: both of his approvals below are accepted.
    db.exec(QStringLiteral("insert into topworkgroup (l_workgroup_id, l_operator_no, l_begin_date, l_end_date, vc_rights) "
                           "values (1, 1, 0, 0, '12'), (5, 1, 0, 0, '12')"));
    const Answer issued = Read(Run("svc_dailydirect", Instruction("stock", "instr", "3", 0, 0, 2000)));
    ASSERT_EQ(issued.errCode, 0) << issued.errMsg.toStdString();
    // op is both the connection's operator and the approver named in the packet. The two agree, so
    // a refusal speaks of group, dates or issuer and not of a false name.
    const auto approve = [&](qint64 op) {
        instructions::IN_FLOW_APPROVE a;
        a.L_DAILY_INSTRUCTION_NO = issued.no;
        a.L_INDEX_DAILY_MODIFY = issued.index;
        a.L_APPROVE_OPERATOR = int(op);
        a.C_APPROVE_STATUS = QStringLiteral("3");
        TBiz2Packer p;
        p.BeginPack();
        // The fields are declared from the record before its values are packed; the values need
        // the fields in place.
        PackObjectFields(&a, &p, 4);
        PackObjectValues(&a, &p);
        p.EndPack();
        const ServiceRequest r = testing_support::RequestAs(op, QStringLiteral("svc_flow_approve"), p.GetBytes());
        TBiz2Unpacker in;
        const ServiceReply reply = bo_.services().find(r.service)(r);
        in.Open(reply.data.constData(), reply.data.size());
        return in.FindField("ErrCode")->AsInteger();
    };
    // Run in this order on one instruction. Missing or expired membership gives 43 and the issuer
    // gets 44, all three leaving the status at "1". Passing step 1 leaves it at "1" too, because
    // step 2 still waits; only the last step turns it to "3".
    struct Step {
        const char* what;
        qint64 op;
        int errCode;
        const char* status;  // c_approve_status afterwards
    } steps[] = {
        {"wangfang, out of his dates", 4, 43, "1"}, {"zhangwei, in no group", 2, 43, "1"},
        {"chenjie, who issued it", 5, 44, "1"},     {"admin passes step 1", 1, 0, "1"},
        {"admin passes step 2", 1, 0, "3"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(approve(s.op), s.errCode) << s.what;
        EXPECT_EQ(Text(QStringLiteral("select c_approve_status from tinstruction where l_daily_instruction_no = %1")
                           .arg(issued.no)),
                  QLatin1String(s.status))
            << s.what;
    }
}

// The issuer (5) and the trader (2) of the test instruction each need right "2" on unit 11;
// the test's modify names no modifying operator, so it meets the trader's right alone.
TEST_F(InstructionServices, IssuerAndTraderNeedTheTradeRightOnTheUnit)
{
    Database& db = bo_.office().database();
    // Issued while both operators still have their rights, so the modifies below have an
    // instruction to work on whatever a case takes away.
    const Answer issued = Read(Run("svc_dailydirect", Instruction("stock", "instr")));
    ASSERT_EQ(issued.errCode, 0) << issued.errMsg.toStdString();
    struct Case {
        const char* name;
        int op;
        // Null leaves the operator without a row, "1" gives him a row that lacks the trade right,
        // and "2" is the trade right by itself, which has to be enough.
        const char* rights;  // of unit 11; null: no row at all
        const char* refusal;
    };
    // The trader's accepted case must stay the last one for operator 2. Its modify succeeds and
    // makes a new version, after which issued.index would be stale and any later modify would be
    // refused for that instead of for the right.
    const Case cases[] = {
        {"trader without a row", 2, nullptr, "操作员[2]没有资产单元[11]的交易权限"},
        {"trader with the query right alone", 2, "1", "操作员[2]没有资产单元[11]的交易权限"},
        {"issuer without a row", 5, nullptr, "操作员[5]没有资产单元[11]的交易权限"},
        {"issuer with the trade right alone", 5, "2", ""},
        {"trader with the trade right alone", 2, "2", ""},
    };
    for (const Case& c : cases) {
        // The old row goes first in each case: for null that is the whole change, and otherwise it
        // keeps the new rights from standing beside the old ones.
        db.exec(QStringLiteral("delete from topfundright where l_operator_no = %1 and c_layer = '2' and l_asset_id = 11")
                    .arg(c.op));
        if (c.rights)
            db.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, vc_rights) "
                                   "values (%1, '2', 1, 11, '%2')")
                        .arg(c.op)
                        .arg(QString::fromLatin1(c.rights)));
        const Answer direct = Read(Run("svc_dailydirect", Instruction("stock", "instr")));
        std::vector<Answer> answers{direct};
        // Only the trader's cases try the modify as well, since it names no modifier and the
        // issuer's right is not asked there.
        if (c.op == 2)
            answers.push_back(
                Read(Run("svc_dailymodify", Instruction("stock", "instr", "1", issued.no, issued.index, 900))));
        for (const Answer& a : answers) {
            // An empty refusal stands for success. A refusal is compared as a whole, because the
            // message has to name the right operator and unit.
            if (*c.refusal)
                EXPECT_EQ(a.errMsg, QString::fromUtf8(c.refusal)) << c.name;
            else
                EXPECT_EQ(a.errCode, 0) << c.name << ": " << a.errMsg.toStdString();
        }
        // Puts the full rights '12' back, so that the next case takes them from one operator only.
        // The single arg fills %1 in both statements.
        db.exec(QStringLiteral("delete from topfundright where l_operator_no = %1 and c_layer = '2' and l_asset_id = 11;"
                               "insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, vc_rights) "
                               "values (%1, '2', 1, 11, '12')")
                    .arg(c.op));
    }
}

}  // namespace

namespace {

// A buy of 100 pieces of 600036 at 33.6 by trader 2 in combi 111. Security, direction, price and
// account agree with the row that Instruction packs, so the instruction's approval state is what
// decides.
QByteArray EntrustOn(int instruction)
{
    TBiz2Packer p;
    p.BeginPack();
    for (const char* f : {"l_operator_no", "l_fund_id", "l_basecombi_id", "l_daily_instruction_no"})
        p.AddIntField(f);
    for (const char* f : {"c_market_no", "vc_report_code", "c_entrust_direction"})
        p.AddStrField(f, 8);
    p.AddFloatField("en_entrust_price", 4);
    p.AddFloatField("l_entrust_amount", 4);
    p.FindField("l_operator_no")->SetValue(2);
    p.FindField("l_fund_id")->SetValue(1);
    p.FindField("l_basecombi_id")->SetValue(111);
    p.FindField("l_daily_instruction_no")->SetValue(instruction);
    p.FindField("c_market_no")->SetValue(QStringLiteral("1"));
    p.FindField("vc_report_code")->SetValue(QStringLiteral("600036"));
    p.FindField("c_entrust_direction")->SetValue(QStringLiteral("1"));
    p.FindField("en_entrust_price")->SetValue(33.6);
    p.FindField("l_entrust_amount")->SetValue(100.0);
    p.EndPack();
    return p.GetBytes();
}

// The trader executes an instruction only once it needs no more approval; only an operator
// trading its unit cancels it.
TEST_F(InstructionServices, WaitingInstructionsAreNotExecutedAndOthersCannotCancel)
{
    // Two instructions that differ in class alone: class 1 can be traded at once, while class 3
    // waits for the flow's step.
    const Answer plain = Read(Run("svc_dailydirect", Instruction("stock", "instr", "1")));
    const Answer waiting = Read(Run("svc_dailydirect", Instruction("stock", "instr", "3")));
    ASSERT_EQ(plain.errCode, 0) << plain.errMsg.toStdString();
    ASSERT_EQ(waiting.errCode, 0) << waiting.errMsg.toStdString();
    const struct {
        const char* what;
        int instruction;
        const char* refusal;
    } entrusts[] = {
        {"against one needing no approval", plain.no, ""},
        {"against one waiting for approval", waiting.no, "未通过审批"},
    };
    for (const auto& e : entrusts) {
        // The caller is the trader 2 who is also named in the packet, not the issuer that Run
        // would use.
        const ServiceRequest r = testing_support::RequestAs(2, QStringLiteral("svc_single_entr"), EntrustOn(e.instruction));
        const ServiceReply reply = bo_.services().find(r.service)(r);
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        // This service answers with more than one row, unlike those that Read handles; the order's
        // own ErrCode and ErrMsg are taken from the second.
        in.Next();  // the header row
        const QString msg = in.FindField("ErrMsg")->AsString();
        if (*e.refusal)
            EXPECT_TRUE(msg.contains(QString::fromUtf8(e.refusal))) << e.what << ": " << msg.toStdString();
        else
            EXPECT_EQ(in.FindField("ErrCode")->AsInteger(), 0) << e.what << ": " << msg.toStdString();
    }

    // Packed by hand because Cancel names operator 5. Here 3 is caller and named canceller alike,
    // so the refusal is about the missing right on unit 11 and not about a false name.
    TBiz2Packer p;
    p.BeginPack();
    p.AddIntField("l_daily_instruction_no");
    p.AddIntField("l_cancel_operator");
    p.FindField("l_daily_instruction_no")->SetValue(plain.no);
    p.FindField("l_cancel_operator")->SetValue(3);
    p.EndPack();
    const ServiceRequest byLina = testing_support::RequestAs(3, QStringLiteral("svc_dailycancel"), p.GetBytes());
    const Answer refused = Read(bo_.services().find(byLina.service)(byLina));
    EXPECT_EQ(refused.errMsg, QStringLiteral("操作员[3]没有资产单元[11]的交易权限"));
    // Still "1" after the refusal, which is also why the cancel by operator 5 below can succeed.
    EXPECT_EQ(
        Text(
            QStringLiteral("select c_instruction_status from tinstruction where l_daily_instruction_no = %1").arg(plain.no)),
        QStringLiteral("1"));
    EXPECT_EQ(Read(Run("svc_dailycancel", Cancel(plain.no))).errCode, 0);
}

// A multi-account instruction of type "3" without a head account: each row answers for its own
// account, and one security and direction in two accounts are two rows.
QByteArray MultiAccount(const std::vector<std::pair<int, int>>& fundCombis, const char* type = "3")
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddDataset("stock");
    AddStockFields(p);
    for (std::size_t i = 0; i < fundCombis.size(); ++i) {
        const auto& [fund, combi] = fundCombis[i];
        // PostRow closes the row before the next one starts, so two accounts need it once and a
        // single account not at all.
        if (i > 0)
            p.PostRow();  // the dataset posts its last row itself
        p.FindField("vc_inter_code")->SetValue(QStringLiteral("600000SS"));
        p.FindField("c_entrust_direction")->SetValue(QStringLiteral("1"));
        p.FindField("l_amount")->SetValue(1000.0);
        p.FindField("en_price1")->SetValue(7.85);
        p.FindField("l_basecombi_id")->SetValue(combi);
        p.FindField("l_fund_id")->SetValue(fund);
    }
    p.AddDataset("instr");
    for (const char* f : {"l_fund_id", "l_basecombi_id", "l_begin_date", "l_end_date", "l_direct_operator", "l_group_id"})
        p.AddIntField(f);
    p.AddStrField("c_instruction_type", 1);
    p.AddStrField("c_busin_class", 1);
    // Fund 0 and combi 0 mean no head account. Type "3" may leave it open because its rows name
    // their own; with type "1" the same packet is refused.
    p.FindField("l_fund_id")->SetValue(0);
    p.FindField("l_basecombi_id")->SetValue(0);
    p.FindField("l_begin_date")->SetValue(Today());
    p.FindField("l_end_date")->SetValue(Today());
    p.FindField("l_direct_operator")->SetValue(5);
    p.FindField("l_group_id")->SetValue(-100);
    p.FindField("c_instruction_type")->SetValue(QString::fromLatin1(type));
    p.FindField("c_busin_class")->SetValue(QStringLiteral("1"));
    p.EndPack();
    return p.GetBytes();
}

TEST_F(InstructionServices, AMultiAccountInstructionChecksEachRowsOwnAccount)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> rows;
        const char* type;
        int errCode;
        // Sorted by combi, so the expected text does not depend on the order in which the rows
        // were saved.
        const char* rowsKept;  // "fund:combi" of the saved rows
    };
    // The first case repeats security and direction in two accounts and must keep both rows rather
    // than merge them or refuse the second as a duplicate. In the second case one good row does
    // not save the instruction: account 9:911 is unknown, and the whole request gets 1.
    const Case cases[] = {
        {"two accounts, one security and direction", {{1, 111}, {2, 211}}, "3", 0, "1:111;2:211"},
        {"a row of an unknown account", {{1, 111}, {9, 911}}, "3", 1, ""},
        {"a single instruction still needs its head account", {{1, 111}}, "1", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer a = Read(Run("svc_dailydirect", MultiAccount(c.rows, c.type)));
        EXPECT_EQ(a.errCode, c.errCode) << a.errMsg.toStdString();
        if (c.errCode != 0)
            continue;
        // The saved head keeps fund 0; the first row's account is not copied into it.
        EXPECT_EQ(Text(QStringLiteral("select c_instruction_type || '|' || l_fund_id from tinstruction where "
                                      "l_daily_instruction_no = %1")
                           .arg(a.no)),
                  QStringLiteral("3|0"));
        EXPECT_EQ(Text(QStringLiteral("select group_concat(l_fund_id || ':' || l_basecombi_id, ';') from (select * from "
                                      "tinstructionstock where l_daily_instruction_no = %1 order by l_basecombi_id)")
                           .arg(a.no)),
                  QString::fromLatin1(c.rowsKept));
    }
}

}  // namespace

namespace {

// Every instruction service resolves its caller from the connection: a station that speaks for
// nobody, an operator naming another and a caller without the right are refused, and the
// instruction stays as it was.
TEST_F(InstructionServices, EachServiceChecksItsCaller)
{
    Database& db = bo_.office().database();
    // Four instructions of issuer 5, each for its own services: plain to be modified, flowed to
    // wait for approval, held for the issuer's answer, and waiting, issued to trader 0, to be
    // handed out.
    const Answer plain = Read(Run("svc_dailydirect", Instruction("stock", "instr", "1")));
    const Answer flowed = Read(Run("svc_dailydirect", Instruction("stock", "instr", "3")));
    const Answer held = Read(Run("svc_dailydirect", Instruction("stock", "instr", "1")));
    const Answer waiting = Read(Run("svc_dailydirect", Instruction("stock", "instr", "1", 0, 0, 1000, 0, 0)));
    for (const Answer* a : {&plain, &flowed, &held, &waiting})
        ASSERT_EQ(a->errCode, 0) << a->errMsg.toStdString();
    // Status '7' is written straight into the table to get an instruction that awaits its issuer's
    // answer; the confirm at the end turns it into "1".
    db.exec(
        QStringLiteral("update tinstruction set c_instruction_status = '7' where l_daily_instruction_no = %1").arg(held.no));
    // Needs no approval and is not yet handed out, so the approval cannot be what stops a
    // dispense.
    db.exec(QStringLiteral("update tinstruction set c_approve_status = '2', c_dispense_status = '1' where "
                           "l_daily_instruction_no = %1")
                .arg(waiting.no));
    // Passes plain's current version, so a modify is not refused as stale before the caller has
    // been looked at.
    const auto modify = [&](int modifyOperator, int trader) {
        return Instruction("stock", "instr", "1", plain.no, plain.index, 900, modifyOperator, trader);
    };
    const auto approve = [&](int op) {
        instructions::IN_FLOW_APPROVE a;
        a.L_DAILY_INSTRUCTION_NO = flowed.no;
        a.L_INDEX_DAILY_MODIFY = flowed.index;
        a.L_APPROVE_OPERATOR = op;
        a.C_APPROVE_STATUS = QStringLiteral("3");
        return testing_support::PackedRecord(a);
    };
    // The first cell is the instruction number. The same text serves the confirm, the withdrawal
    // and the batch confirm.
    const QByteArray answer = GbkEncode(QStringLiteral("<instr0>%1|1|0|0|1|1</instr0>").arg(held.no));
    // Status, trader and dispatcher vary by case. The automatic pass is the one with trader "-3"
    // and dispatcher "-1", where no real operator is named.
    const auto dispense = [&](const char* status, const char* trader, const char* dispatcher) {
        instructions::RDispenseInfo d;
        d.c_dispense_type = QStringLiteral("1");
        d.c_dispense_status = QString::fromLatin1(status);
        d.l_daily_instruction_no = QString::number(waiting.no);
        d.l_index_daily_modify = QStringLiteral("1");
        d.l_operator_no = QString::fromLatin1(trader);
        d.l_dispense_operator = QString::fromLatin1(dispatcher);
        d.c_dispense_mode = QStringLiteral("3");
        return testing_support::PackedRecord(d);
    };
    // Bank inquiry 951101 of fund 3, waiting to be handed out; zhangwei holds an empty 1505 row.
    const auto inquiry = [&](const char* status, const char* trader, const char* dispatcher) {
        instructions::RDispenseInfo d;
        // Type "2" makes the number below that of an inquiry, where dispense uses "1" for an
        // instruction.
        d.c_dispense_type = QStringLiteral("2");
        d.c_dispense_status = QString::fromLatin1(status);
        d.l_daily_instruction_no = QStringLiteral("951101");
        d.l_index_daily_modify = QStringLiteral("1");
        d.l_operator_no = QString::fromLatin1(trader);
        d.l_dispense_operator = QString::fromLatin1(dispatcher);
        d.c_dispense_mode = QStringLiteral("3");
        return testing_support::PackedRecord(d);
    };
    struct Case {
        const char* what;
        const char* service;
        // The operator the connection speaks for, as opposed to the one named inside data; the
        // cases play the two against each other.
        qint64 caller;
        QByteArray data;
        const char* refusal;
        QByteArray type = "CARRAY";
    };
    // Each refusal is kept apart from its neighbours. The false modifier is sent by the issuer 5,
    // who could otherwise modify, and the non-issuer 4 names nobody, so only the issuer rule is
    // left. Dispatcher "-1" is not taken for a false name: operator 4 is refused for the missing
    // right, and 5 gets through further down.
    const Case cases[] = {
        {"modify from a station of nobody", "svc_dailymodify", 0, modify(0, 2), "本连接没有登录的操作员"},
        {"modify naming another modifier", "svc_dailymodify", 5, modify(4, 2), "操作员[4]与登录操作员不符"},
        {"modify by one who did not issue it", "svc_dailymodify", 4, modify(0, 2), "非本人下达的指令，不能修改"},
        {"approve from a station of nobody", "svc_flow_approve", 0, approve(0), "本连接没有登录的操作员"},
        {"approve naming another approver", "svc_flow_approve", 4, approve(1), "操作员[1]与登录操作员不符"},
        {"approve by the issuer", "svc_flow_approve", 5, approve(5), "指令下达人不能审批本人下达的指令"},
        {"confirm from a station of nobody", "svc_insenable", 0, answer, "本连接没有登录的操作员", "STRING"},
        {"confirm by one who did not issue it", "svc_insenable", 4, answer, "非本人下达的指令，不能确认", "STRING"},
        {"withdraw by one who did not issue it", "svc_insdisable", 2, answer, "非本人下达的指令，不能确认", "STRING"},
        {"batch confirm by one who did not issue it", "bch_dailydirect", 4, answer, "非本人下达的指令，不能确认", "STRING"},
        {"dispense from a station of nobody", "svc_insdispense", 0, dispense("2", "2", "0"), "本连接没有登录的操作员"},
        {"dispense naming another dispatcher", "svc_insdispense", 5, dispense("2", "2", "1"), "操作员[1]与登录操作员不符"},
        {"dispense by one without the dispense menu", "svc_insdispense", 4, dispense("2", "2", "4"), "没有指令分发的权限"},
        {"an inquiry by one with the menu row but no right on its fund", "svc_insdispense", 2, inquiry("2", "3", "2"),
         "没有指令分发的权限"},
        {"automatic pass by one without the dispense menu", "svc_insdispense", 4, dispense("2", "-3", "-1"),
         "没有指令分发的权限"},
        {"automatic pass that refuses", "svc_insdispense", 5, dispense("3", "-3", "-1"), "自动分发只能分发指令"},
        {"dispense naming a trader that is no number", "svc_insdispense", 5, dispense("2", "2x", "5"), "无效"},
    };
    // Taken after the direct updates above, so they are part of the starting point. Number,
    // version and the three statuses of each row go in, which means that a modify slipping through
    // would show as an extra version.
    const QString before = Text(QStringLiteral(
        "select group_concat(l_daily_instruction_no || '/' || l_index_daily_modify || '/' || c_instruction_status || '/' "
        "|| c_approve_status || '/' || c_dispense_status, ' ') from (select * from tinstruction order by 1, 2)"));
    // The refusals come from several services, so the text is searched in the decoded reply as a
    // whole, without unpacking it.
    for (const Case& c : cases) {
        const ServiceRequest r = testing_support::RequestAs(c.caller, QString::fromLatin1(c.service), c.data, c.type);
        const ServiceReply reply = bo_.services().find(r.service)(r);
        EXPECT_TRUE(GbkDecode(reply.data).contains(QString::fromUtf8(c.refusal)))
            << c.what << ": " << GbkDecode(reply.data).toStdString();
    }
    EXPECT_EQ(Text(QStringLiteral(
                  "select group_concat(l_daily_instruction_no || '/' || l_index_daily_modify || '/' || "
                  "c_instruction_status || '/' || c_approve_status || '/' || c_dispense_status, ' ') from (select * "
                  "from tinstruction order by 1, 2)")),
              before);

    // The automatic pass of a dispatcher with the rights is written under him, not as nobody.
    const ServiceRequest pass = testing_support::RequestAs(5, QStringLiteral("svc_insdispense"), dispense("2", "-3", "-1"));
    const ServiceReply passed = bo_.services().find(pass.service)(pass);
    TBiz2Unpacker in;
    in.Open(passed.data.constData(), passed.data.size());
    EXPECT_EQ(in.FindField("ErrCode")->AsInteger(), 0) << in.FindField("ErrMsg")->AsString().toStdString();
    // The packet named "-1" as dispatcher, yet the row holds 5, taken from the connection, and the
    // dispense status has moved from 1 to 2.
    EXPECT_EQ(Text(QStringLiteral("select l_dispense_operator || '/' || c_dispense_status from tinstruction where "
                                  "l_daily_instruction_no = %1")
                       .arg(waiting.no)),
              QStringLiteral("5/2"));
    // The issuer's answer is his, and the flow keeps it.
    const ServiceRequest confirm = testing_support::RequestAs(5, QStringLiteral("svc_insenable"), answer, "STRING");
    // The reply is left aside; the two queries that follow show whether the answer took effect.
    bo_.services().find(confirm.service)(confirm);
    EXPECT_EQ(
        Text(QStringLiteral("select c_instruction_status from tinstruction where l_daily_instruction_no = %1").arg(held.no)),
        QStringLiteral("1"));
    // Sorting downwards with limit 1 picks the newest entry of this instruction's flow, which the
    // confirm has just added.
    EXPECT_EQ(Text(QStringLiteral("select l_transact_operator || '/' || vc_refuse_reason from tinstructionflow where "
                                  "l_daily_instruction_no = %1 order by l_serial_no desc limit 1")
                       .arg(held.no)),
              QStringLiteral("5/风控确认"));
}

}  // namespace

namespace {

// An instruction's figures are finite and bounded: an infinite or absurd amount would pass every
// cash and holding comparison.
TEST_F(InstructionServices, FiguresAreFiniteAndBounded)
{
    const QString before = Text(QStringLiteral("select count(*) from tinstruction"));
    // Both values are proper numbers, so the packet is readable and the refusal comes from the
    // check of the row: a normal reply whose message names the security.
    for (const double amount : {1e20, -100.0}) {
        const Answer a = Read(Run("svc_dailydirect", Instruction("stock", "instr", "1", 0, 0, amount)));
        EXPECT_EQ(a.errMsg, QStringLiteral("证券[600036SS]的指令数量和金额无效")) << amount;
    }
    // No number at all is refused with the request, before any row is read.
    for (const double amount : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        const ServiceReply reply = Run("svc_dailydirect", Instruction("stock", "instr", "1", 0, 0, amount));
        // Infinity and NaN make the request itself unreadable, so the outcome is Failure and Read,
        // which expects a packet and Success, cannot be used.
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Failure) << amount;
        EXPECT_TRUE(GbkDecode(reply.data).contains(u"请求包的数值字段无效")) << GbkDecode(reply.data).toStdString();
    }
    // Covers all four amounts: neither the refused row nor the refused request may leave an
    // instruction behind.
    EXPECT_EQ(Text(QStringLiteral("select count(*) from tinstruction")), before);
}

}  // namespace

namespace {

// Requests in tag text, delimited text or a packet nested in a field have no cell checks of
// their own: a number that does not parse refuses the request there too instead of reading 0.
TEST_F(InstructionServices, NumbersThatDoNotParseRefuseTheRequestInEveryForm)
{
    // The comparison counts as 1 or 0, so the sum is the number of rows with status '3'. A cancel
    // adds no row, and the count alone would not notice one that slipped through.
    const QString before = Text(
        QStringLiteral("select count(*) || '/' || sum(c_instruction_status = '3') from tinstruction"));
    const struct Case {
        const char* what;
        const char* service;
        const char* text;
        // The message ends with the field and the text as it was sent, so each case also proves
        // that the right cell was blamed.
        const char* refusal;
    } cases[] = {
        {"a cancel in tag text", "svc_dailycancel",
         "<l_daily_instruction_no>1x</l_daily_instruction_no><l_index_daily_modify>1</l_index_daily_modify>",
         "(l_daily_instruction_no, 1x)"},
        {"the issuer's answer", "svc_insenable", "<instr0>12x|1|0|0|1|1</instr0>", "(l_daily_instruction_no, 12x)"},
        {"a batch's instruction", "bch_dailydirect",
         "<Instruction0><l_fund_id>1e</l_fund_id><stock0>600036SS|1|1000|0|1|33.6</stock0></Instruction0>",
         "(l_fund_id, 1e)"},
        {"a batch's line", "bch_dailydirect",
         "<Instruction0><l_fund_id>1</l_fund_id><stock0>600036SS|1|1000x|0|1|33.6</stock0></Instruction0>",
         "(l_amount, 1000x)"},
        {"an interbank deal", "svc_realdeal",
         "<l_daily_instruction_no>3</l_daily_instruction_no><en_deal_price>9,5</en_deal_price>", "(en_deal_price, 9,5)"},
        {"a primary-market rollback", "Svc_OBDeal_RB", "<l_daily_instruction_no>7 7</l_daily_instruction_no>",
         "(l_daily_instruction_no, 7 7)"},
    };
    for (const Case& c : cases) {
        const ServiceReply reply = Run(c.service, GbkEncode(QString::fromLatin1(c.text)), "STRING");
        // Only the text is checked, not the outcome, because the services reached here need not
        // wrap their refusal in the same form.
        EXPECT_TRUE(GbkDecode(reply.data).contains(QStringLiteral("请求包的数值字段无效") + QString::fromLatin1(c.refusal)))
            << c.what << ": " << GbkDecode(reply.data).toStdString();
    }
    EXPECT_EQ(Text(QStringLiteral("select count(*) || '/' || sum(c_instruction_status = '3') from tinstruction")), before);
}

}  // namespace
