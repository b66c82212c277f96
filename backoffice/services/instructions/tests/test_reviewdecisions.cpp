// Reviews decide what was filed for them, on the demo's waiting records: lina's repo deal 95702
// (5910), zhangwei's inquiry check 958111 on 958001 and lina's 959111 on her own 959001, admin's
// rule change 1 (6010) and zhangwei's open-fund deal review 1071201 (50,000 yuan). Every way a
// station bends one is refused and leaves the record as it was.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/outbusiinterface.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::BackOfficeFixture;

// Sends SQL as chosen operators through the EXECSQL service and checks which statements the gate
// refuses. A test lists its bent statements in a table and runs each through one helper, which
// expects a fragment of the refusal and compares a probe query read before and after. Some tests
// then send statements that must be accepted, so a gate that refused everything would fail too.
// One test also calls svc_OutBusiDeal directly to see which figures a decided review books. Cases
// of one test run in order against the same office, so accepted statements follow the refused
// ones.
class ReviewDecisions : public ::testing::Test {
protected:
    // The gate's answer to a station statement: its refusal, or empty when it ran.
    QString Gate(qint64 op, const char* sql)
    {
        // The handler is taken from the service registry and called in place, with op as the
        // requesting operator. That number is what makes the same statement a maker's or a
        // reviewer's.
        const ServiceReply reply = bo_.services().find(QStringLiteral("EXECSQL"))(
            testing_support::RequestAs(op, QStringLiteral("EXECSQL"), testing_support::GateRequest(sql, 0), "STRING"));
        const QString text = GbkDecode(reply.data);
        // The answer counts as a refusal only when it holds one of these two marks, and any other
        // reply becomes an empty string. The Chinese wordings expected below are therefore found
        // only in replies that also carry a mark, and a new kind of refusal must carry one or be
        // added here.
        return text.contains(u"ORA-") || text.contains(u"written by") ? text : QString();
    }
    // Reads a single value as text, so one string comparison covers a whole state. This is why the
    // probes below join columns with '/' and fold rows together with group_concat or totals.
    QString Value(const char* sql) { return bo_.office().database().scalar(QString::fromUtf8(sql)).toString(); }

    // One row of a test table. The probe has to read something the statement would have changed
    // had it run; a probe that looks elsewhere compares equal whatever the gate did.
    struct Case {
        const char* what;
        qint64 op;
        const char* sql;
        const char* refusal;
        const char* probe;  // what the refused statement leaves as it was
    };
    // Reads the probe, sends the statement, then reads the probe again. The checks are EXPECTs, so
    // one failing case does not stop the rest of the table, and the trace puts the case's
    // description into the failure message.
    void Refused(const Case& c)
    {
        SCOPED_TRACE(c.what);
        const QString before = Value(c.probe);
        const QString answer = Gate(c.op, c.sql);
        EXPECT_TRUE(answer.contains(QString::fromUtf8(c.refusal))) << answer.toStdString();
        EXPECT_EQ(Value(c.probe), before);
    }

    // gtest constructs the fixture class anew for each TEST_F, so this member is built again per
    // test, while the cases inside one test share it.
    BackOfficeFixture bo_;
};

// The coalesce matters because a null operand makes the whole || expression null and group_concat
// leaves null rows out. Without it a deal that has no reviewer yet would vanish from the probe.
constexpr const char* kDeal = "select group_concat(c_check_status || '/' || coalesce(l_check_operator, 0) || '/' || "
                              "en_balance, ' ') from tcheckbankrealdeal where l_serial_no between 95702 and 95706";
constexpr const char* kCheck = "select group_concat(l_inquire_operator || '/' || c_status || '/' || en_price || '/' || "
                               "l_check_operator, ' ') from tcheckbankinquireresult where l_inquire_result_id in "
                               "(958111, 959111)";
// An added or deleted result shows in the count and a changed price in the total. SQLite's total
// gives 0.0 rather than null when there are no rows, so the string never turns null.
constexpr const char* kResults = "select count(*) || '/' || total(en_price) from tbankinquireresult where "
                                 "l_inquire_id in (958001, 959001)";
// The join puts request and rule copy into one string: a renamed maker, a decision or a raised
// en_valve1 changes it, and deleting the copy drops its part.
constexpr const char* kRule = "select group_concat(c.l_input_operator || '/' || c.c_check_flag || '/' || "
                              "r.en_valve1) from tcheck c join tcheckriskcontrol r on r.l_input_no = c.l_input_no";
constexpr const char* kOutReview = "select count(*) || '/' || total(coalesce(l_check_operator, 0)) from tcheckoutconfirm";

// Attempts to get round the rule that nobody decides his own record by changing who made it or who
// reviewed it.
TEST_F(ReviewDecisions, TheMakerRenamesThenDecides)
{
    // Operator 3 made deal 95702 and inquiry check 959111, operator 2 made 958111 and operator 1
    // made rule request 1. In the case that renames and passes at once, the finished row would
    // read maker 2 and checker 3, a proper review by its look, so it has to be judged by the maker
    // stored before the update.
    const Case cases[] = {
        {"a trader names himself reviewer of a passed deal", 2,
         "update tcheckbankrealdeal set l_check_operator = 2 where l_serial_no = 95703", "复核人只能随复核结果记为本人",
         kDeal},
        {"a reviewer names another as reviewer of his decision", 5,
         "update tcheckbankrealdeal set c_check_status = '2', l_check_operator = 1 where l_serial_no = 95702",
         "ORA-01031", kDeal},
        {"the maker gives his deal to another", 3,
         "update tcheckbankrealdeal set l_input_operator = 5 where l_serial_no = 95702", "written by its own service",
         kDeal},
        {"the maker renames his inquiry check", 3,
         "update tcheckbankinquireresult set l_inquire_operator = 2 where l_inquire_result_id = 959111",
         "不能修改复核记录的录入人", kCheck},
        {"the maker renames and passes his inquiry check in one statement", 3,
         "update tcheckbankinquireresult set l_inquire_operator = 2, c_status = '2', l_check_operator = 3 where "
         "l_inquire_result_id = 959111",
         "ORA-01031", kCheck},
        {"a checker is named without a decision", 5,
         "update tcheckbankinquireresult set l_check_operator = 5 where l_inquire_result_id = 958111",
         "复核人只能随复核结果记为本人", kCheck},
        {"the rule's maker renames his request", 1, "update tcheck set l_input_operator = 4 where l_input_no = 1",
         "不能修改复核申请的提交人", kRule},
        {"a reviewer is named on a rule request without a decision", 4,
         "update tcheck set l_check_operator = 4 where l_input_no = 1", "复核人只能随复核结果记为本人", kRule},
        {"a reviewer names another on a rule request", 4,
         "update tcheck set c_check_flag = '2', l_check_operator = 5 where l_input_no = 1", "ORA-01031", kRule},
    };
    for (const Case& c : cases)
        Refused(c);
    // The maker renamed nothing, so lina still may not pass her own record, and zhangwei's is
    // passed by lina as herself.
    EXPECT_TRUE(Gate(3, "update tcheckbankinquireresult set c_status = '2', l_check_operator = 3 where "
                        "l_inquire_result_id = 959111")
                    .contains(u"不允许复核自己录入的询价结果"));
    // Operator 3 names herself on a record made by operator 2, which is a proper pass. It comes
    // after the loop because it really changes the state that kCheck reads.
    EXPECT_EQ(Gate(3, "update tcheckbankinquireresult set c_status = '2', l_check_operator = 3, l_check_date = 1 where "
                      "l_inquire_result_id = 958111 and l_modify_id = 1"),
              QString());
}

TEST_F(ReviewDecisions, TheCheckerEditsTheCopyThenPasses)
{
    // Three cases bring their own probe because the shared ones don't read what they touch or
    // don't show it as directly: kRule has no parameter values, and check 958101 is not among the
    // two records of kCheck.
    const Case cases[] = {
        {"a rule copy raised by the checker", 4,
         "update tcheckriskcontrol set en_valve1 = 99999999 where l_input_no = 1", "复核内容提交后不能修改", kRule},
        {"a rule copy's parameters rewritten", 4,
         "update tcheckriskcontrolparam set vc_param_value = '1' where l_input_no = 1", "复核内容提交后不能修改",
         "select group_concat(vc_param_value) from tcheckriskcontrolparam"},
        {"a rule copy removed", 4, "delete from tcheckriskcontrol where l_input_no = 1", "复核内容提交后不能修改", kRule},
        {"a rule copy slipped under another's request", 4,
         "insert into tcheckriskcontrol (l_input_no, l_serial_no, en_valve1) values (1, 999, 1)",
         "复核内容须属于本人待复核的申请", "select count(*) from tcheckriskcontrol"},
        {"an inquiry check's price changed by the checker", 3,
         "update tcheckbankinquireresult set en_price = 90 where l_inquire_result_id = 958111",
         "只能由录入人修改待复核的记录", kCheck},
        {"a passed inquiry check changed by its maker", 2,
         "update tcheckbankinquireresult set l_amount = 1 where l_inquire_result_id = 958101 and l_modify_id = 2",
         "只能由录入人修改待复核的记录",
         "select l_amount from tcheckbankinquireresult where l_inquire_result_id = 958101 and l_modify_id = 2"},
        {"a deal's figures changed by the reviewer", 5,
         "update tcheckbankrealdeal set en_balance = 9 where l_serial_no = 95702", "written by its own service", kDeal},
    };
    for (const Case& c : cases)
        Refused(c);
    // The maker still edits his own waiting record.
    EXPECT_EQ(Gate(2, "update tcheckbankinquireresult set en_price = 101.23 where l_inquire_result_id = 958111"),
              QString());
}

TEST_F(ReviewDecisions, TheReviewerBooksOtherFigures)
{
    // In the case with other figures, 101.22 times 90,000 is exactly 9,109,800, so the row agrees
    // with itself. Only a comparison with the waiting record, which holds 10,000 and 1,012,200,
    // can refuse it.
    const Case cases[] = {
        {"the dealer writes a result of a checked inquiry directly", 2,
         "insert into tbankinquireresult (l_inquire_result_id, l_inquire_id, l_date, l_fund_id, vc_inter_code, en_price, "
         "l_amount, en_balance, c_status) values (958199, 958001, 1, 1, '240001IB', 101.22, 10000, 1012200, '1')",
         "询价结果须经他人复核通过", kResults},
        {"the dealer changes a live result of a checked inquiry", 2,
         "update tbankinquireresult set en_price = 90 where l_inquire_result_id = 958101", "询价结果须经他人复核通过",
         kResults},
        {"the dealer removes a live result of a checked inquiry", 2,
         "delete from tbankinquireresult where l_inquire_result_id = 958101", "询价结果须经他人复核通过", kResults},
        {"a checker books other figures than the waiting record's", 3,
         "insert into tbankinquireresult (l_inquire_result_id, l_inquire_id, l_date, l_fund_id, vc_inter_code, en_price, "
         "l_amount, en_balance, c_status) values (958111, 958001, 1, 1, '240001IB', 101.22, 90000, 9109800, '1')",
         "询价结果须经他人复核通过", kResults},
        {"the maker books his own waiting record", 3,
         "insert into tbankinquireresult (l_inquire_result_id, l_inquire_id, l_date, l_fund_id, vc_inter_code, en_price, "
         "l_amount, en_balance, c_status) values (959111, 959001, 1, 3, '240205IB', 100.79, 5000, 503950, '1')",
         "询价结果须经他人复核通过", kResults},
    };
    for (const Case& c : cases)
        Refused(c);
    // The checker's pass of zhangwei's waiting record with its own figures is booked.
    EXPECT_EQ(Gate(3, "insert into tbankinquireresult (l_inquire_result_id, l_inquire_id, l_date, l_fund_id, "
                      "vc_inter_code, en_price, l_amount, en_balance, c_status) values (958111, 958001, 1, 1, "
                      "'240001IB', 101.22, 10000, 1012200, '1')"),
              QString());

    // chenjie passes zhangwei's review of 50,000 yuan asking for 90,000: the review's figures
    // are booked and the review is decided in his name.
    otc::OUTDEALPARAM d;
    // The record names operator 2, the maker, while the request below is sent as operator 5. The
    // booked row keeps 2 as its operator and the review ends with 5 as its reviewer.
    d.l_execconfirm_no = 1071001;
    d.l_operator_no = 2;
    d.c_busin_class = QStringLiteral("A");
    // Balance, amount and fee all differ from the review's, so the expected 50000/21316.5/750
    // can't have come from this request.
    d.en_balance = 90000;
    d.en_amount = 1;
    d.en_fee = 0;
    const ServiceRequest r =
        testing_support::RequestAs(5, QStringLiteral("svc_OutBusiDeal"), testing_support::PackedRecord(d));
    const ServiceReply reply = bo_.services().find(r.service)(r);
    // An ASSERT, because the reads that follow look for the row this call books.
    ASSERT_EQ(reply.outcome, ServiceReply::Outcome::Success) << GbkDecode(reply.data).toStdString();
    // Takes the highest l_confirm_no, so that an earlier confirmation of the same execution and
    // type is not read in place of the one just booked.
    EXPECT_EQ(Value("select en_balance || '/' || en_amount || '/' || en_fee || '/' || l_operator_no from toutconfirm "
                    "where l_execconfirm_no = 1071001 and c_busin_pro_type = '2' order by l_confirm_no desc limit 1"),
              u"50000/21316.5/750/2"_qs);
    EXPECT_EQ(Value("select c_check_status || '/' || l_check_operator from tcheckoutconfirm where l_confirm_no = "
                    "1071201"),
              u"2/5"_qs);
    // The review is decided: passing it again books nothing.
    const ServiceReply again = bo_.services().find(r.service)(r);
    EXPECT_EQ(again.outcome, ServiceReply::Outcome::Failure);
    EXPECT_TRUE(GbkDecode(again.data).contains(u"没有操作员[2]待复核的记录")) << GbkDecode(again.data).toStdString();
}

// A record has to enter its table waiting and without a reviewer, since one inserted as passed
// would never meet the rules for decisions.
TEST_F(ReviewDecisions, AnInsertArrivesPassed)
{
    // In each row the sender is also the l_input_operator, so the maker is right and the refusal
    // must come from the state or the named reviewer. The probes count rows, and an insert that
    // got through would add one.
    const Case cases[] = {
        {"a deal entered passed", 2,
         "insert into tcheckbankrealdeal (l_serial_no, l_date, vc_deal_no, l_input_operator, c_check_status) values "
         "(95799, 1, 'X1', 2, '2')",
         "成交须以待复核状态录入", "select count(*) from tcheckbankrealdeal"},
        {"a deal entered waiting with its reviewer named", 2,
         "insert into tcheckbankrealdeal (l_serial_no, l_date, vc_deal_no, l_input_operator, c_check_status, "
         "l_check_operator) values (95799, 1, 'X1', 2, '1', 5)",
         "成交须以待复核状态录入", "select count(*) from tcheckbankrealdeal"},
        {"an inquiry check entered passed", 2,
         "insert into tcheckbankinquireresult (l_inquire_result_id, l_modify_id, l_inquire_id, l_inquire_operator, "
         "c_status) values (958199, 9, 958001, 2, '2')",
         "复核记录只能由录入人本人录入", "select count(*) from tcheckbankinquireresult"},
        {"an inquiry check entered with its checker named", 2,
         "insert into tcheckbankinquireresult (l_inquire_result_id, l_modify_id, l_inquire_id, l_inquire_operator, "
         "c_status, l_check_operator) values (958199, 9, 958001, 2, '1', 5)",
         "复核记录只能由录入人本人录入", "select count(*) from tcheckbankinquireresult"},
        {"a deal confirmation review entered with its reviewer named", 2,
         "insert into tcheckoutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_fund_id, l_basecombi_id, vc_inter_code, "
         "c_entrust_direction, l_input_operator, c_check_status, l_check_operator) values (1, 1, 1071001, 2, 211, "
         "'270002OF', 'p', 2, '1', 5)",
         "复核记录须由本人录入且待复核", kOutReview},
        {"a review request entered passed", 4,
         "insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) values (99, 4, '1', '2')",
         "复核申请须由本人提交且待复核", "select count(*) from tcheck"},
        {"a review request entered with its reviewer named", 4,
         "insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag, l_check_operator) values "
         "(99, 4, '1', '1', 1)",
         "复核申请须由本人提交且待复核", "select count(*) from tcheck"},
    };
    for (const Case& c : cases)
        Refused(c);
}

}  // namespace
