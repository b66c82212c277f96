// "svc_StlFail" as the desk sends it, on the demo's deposit falling due tomorrow: who may mark a
// settlement failed and take the failure back, what each leaves in the currents and the
// record, and that every refusal leaves both as they were.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/settleinterface.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

namespace {

// Three operators the service treats differently: kAdmin may mark a failure and take back his own,
// kWangfang is stopped at the settling right, and kChenjie has that right but is refused on a
// failure somebody else marked.
constexpr qint64 kAdmin = 1, kWangfang = 4, kChenjie = 5;

// Requests go in through the service table as packed records, while results are read straight from
// the tables, so a reply claiming success is still checked against what was stored. Each test gets
// its own instance and with it its own bo_, so changes made in one test don't reach another.
class SettleFail : public ::testing::Test {
protected:
    // A failure is marked straight through while settlements are not reviewed.
    SettleFail() { bo_.exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 30224")); }
    // Kind "1" marks the failure and "-1" takes it back. The operator is given twice, as the one
    // the request is made as and inside the record, and both must be the same person for the cases
    // to mean what they say.
    ServiceReply Run(qint64 Op, qint64 Serial, const char* Kind)
    {
        IN_SETTLEMG r;
        r.l_serial_no = int(Serial);
        r.c_rollback_flag = QString::fromLatin1(Kind);
        r.l_operator_no = int(Op);
        const ServiceRequest q = testing_support::RequestAs(Op, QStringLiteral("svc_StlFail"),
                                                            testing_support::PackedRecord(r));
        return bo_.services().find(q.service)(q);
    }
    // "status cash stock" of the record and its failure currents "status" each.
    std::string Record(qint64 Serial)
    {
        // The failure currents hang on the settlement by vc_original_no, which is cast to match
        // the numeric l_busin_no. Each current adds one digit after the slash, so "220/1" is
        // status 2, cash 2, stock 0 and a single current of status 1; with no currents nothing
        // follows the slash.
        Statement s = db().prepare(QStringLiteral(
            "select p.c_status || p.c_cashsettle_flag || p.c_stocksettle_flag, (select group_concat(c.c_status, '') from "
            "tcurrents c where c.l_busin_no = cast(p.vc_original_no as integer) and c.c_deal_type = '3') from tpendsettle "
            "p where p.l_serial_no = ?1"));
        s.bind(1, Serial);
        // EXPECT and not ASSERT, because gtest's fatal assertions can't be used in a function that
        // returns a value.
        EXPECT_TRUE(s.step());
        return (s.text(0) + QLatin1Char('/') + s.text(1)).toStdString();
    }
    Database& db() { return bo_.office().database(); }
    // Replies carry GBK bytes while the expected texts here are UTF-8, so they are decoded before
    // comparing.
    static std::string Text(const ServiceReply& r) { return GbkDecode(r.data).toStdString(); }
    testing_support::BackOfficeFixture bo_;
};

TEST_F(SettleFail, AFailureTracesTheRecordBackAndItsTakingBackRestoresIt)
{
    // The later steps build on each other from this state, hence the fatal check.
    ASSERT_EQ(Record(192410), "110/");
    ServiceReply r = Run(kAdmin, 192410, "1");
    ASSERT_EQ(r.outcome, ServiceReply::Outcome::Success) << Text(r);
    EXPECT_EQ(Record(192410), "220/1") << "traced back, the unsettled cash settled, one failure current";
    r = Run(kAdmin, 192410, "1");
    EXPECT_EQ(Text(r), "状态或交收标志不正确，不允许交收失败。");
    r = Run(kAdmin, 192410, "-1");
    ASSERT_EQ(r.outcome, ServiceReply::Outcome::Success) << Text(r);
    // One digit after the slash also shows that the refused second marking filed no current of its
    // own; two currents would give two digits.
    EXPECT_EQ(Record(192410), "110/2") << "valid again, the current undone";
}

// What is refused, each from the demo's state; nothing changes.
TEST_F(SettleFail, RefusalsLeaveTheRecordAsItWas)
{
    struct Case {
        const char* what;
        const char* prepare;
        qint64 op, serial;
        const char* kind;
        const char* refusal;
    };
    // The case of the trace-back that was no failure sets status and cash to 2, just as a marked
    // failure leaves them, but with no current of deal type 3; the refusal therefore has to come
    // from looking for that current, not from the flags.
    const Case cases[] = {
        {"a viewer of the desk", "", kWangfang, 192410, "1", "您没有该业务的交收权限。"},
        {"a bond sell", "", kAdmin, 192412, "1", "该业务不允许交收失败或交收回溯。"},
        {"taking back a valid record", "", kAdmin, 192410, "-1", "状态或交收标志不正确，不允许交收失败回溯。"},
        {"a settled cash side", "update tpendsettle set c_cashsettle_flag = '2' where l_serial_no = 192410", kAdmin, 192410,
         "1", "状态或交收标志不正确，不允许交收失败。"},
        {"a trace-back that was no failure",
         "update tpendsettle set c_status = '2', c_cashsettle_flag = '2' where l_serial_no = 192410", kAdmin, 192410, "-1",
         "找不到该记录的交收失败流水"},
        {"another kind", "", kAdmin, 192410, "0", "交收管理内容不对！"},
    };
    // All cases share one database, so each begins by resetting the two columns that a prepare may
    // change; otherwise the settled cash side would carry over into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bo_.exec(
            QStringLiteral("update tpendsettle set c_status = '1', c_cashsettle_flag = '1' where l_serial_no = 192410"));
        if (*c.prepare)
            bo_.exec(QString::fromUtf8(c.prepare));
        // Taken after the prepare, so the comparison below measures only what the service did.
        const std::string before = Record(c.serial);
        const ServiceReply r = Run(c.op, c.serial, c.kind);
        EXPECT_EQ(r.outcome, ServiceReply::Outcome::Failure);
        EXPECT_EQ(Text(r), c.refusal);
        EXPECT_EQ(Record(c.serial), before);
    }
}

// A failure taken back keeps the trace-back's rule, one's own of today; under review (30224
// "1") a failure is filed through the review and never marked straight through.
TEST_F(SettleFail, ATakingBackIsTheFailersOwnOfTodayAndTheReviewHoldsTheFailure)
{
    struct Case {
        const char* what;
        const char* prepare;  // after admin's failure of 192410
        qint64 op;
        const char* kind;
        const char* refusal;  // empty: done
    };
    // The review case puts status and cash back to 1 after the first failure. Without that the
    // marking would already be refused for its state, and the review switch would not be what is
    // tested.
    const Case cases[] = {
        {"another settler takes admin's back", "", kChenjie, "-1", "只能回溯本人当日的交收"},
        {"admin takes back yesterday's",
         "update tcurrents set l_date = l_date - 1 where c_deal_type = '3' and l_busin_no = (select cast(vc_original_no "
         "as integer) from tpendsettle where l_serial_no = 192410)",
         kAdmin, "-1", "只能回溯本人当日的交收"},
        {"admin takes back his own of today", "", kAdmin, "-1", ""},
        {"a failure while settlements are reviewed",
         "update tsysparameter set vc_value = '1' where l_serial_no = 30224; update tpendsettle set c_status = '1', "
         "c_cashsettle_flag = '1' where l_serial_no = 192410",
         kAdmin, "1", "交收已启用复核，须提交复核"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new database for each case, since a prepare here may move the current's date or turn
        // the review on, which would spoil the cases after it.
        testing_support::BackOfficeFixture fresh;
        // The fixture's constructor changed this parameter only in bo_, so it has to be set again
        // here.
        fresh.exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 30224"));
        // Does what Run does, but against the fresh database.
        const auto run = [&](qint64 op, const char* kind) {
            IN_SETTLEMG r;
            r.l_serial_no = 192410;
            r.c_rollback_flag = QString::fromLatin1(kind);
            r.l_operator_no = int(op);
            const ServiceRequest q = testing_support::RequestAs(op, QStringLiteral("svc_StlFail"),
                                                                testing_support::PackedRecord(r));
            return fresh.services().find(q.service)(q);
        };
        // Every case starts from this failure by admin, which leaves settlement status 2 and one
        // current of status 1.
        ASSERT_EQ(run(kAdmin, "1").outcome, ServiceReply::Outcome::Success);
        // Statements are run one at a time, so none may hold a semicolon inside a literal. An
        // empty prepare splits into nothing and runs nothing.
        for (const QString& sql : QString::fromUtf8(c.prepare).split(u';', Qt::SkipEmptyParts))
            fresh.exec(sql);
        // Settlement status followed by one digit per failure current: "21" for the cases that
        // leave the failure standing, "11" for the review case, whose prepare resets the status
        // but keeps the current.
        const QVariant before = fresh.office().database().scalar(
            QStringLiteral("select p.c_status || group_concat(c.c_status, '') from tpendsettle p left join tcurrents c on "
                           "c.l_busin_no = cast(p.vc_original_no as integer) and c.c_deal_type = '3' where p.l_serial_no "
                           "= 192410"));
        const ServiceReply r = run(c.op, c.kind);
        const QVariant after = fresh.office().database().scalar(
            QStringLiteral("select p.c_status || group_concat(c.c_status, '') from tpendsettle p left join tcurrents c on "
                           "c.l_busin_no = cast(p.vc_original_no as integer) and c.c_deal_type = '3' where p.l_serial_no "
                           "= 192410"));
        if (*c.refusal) {
            EXPECT_EQ(Text(r), std::string(c.refusal));
            EXPECT_EQ(after, before);
        } else {
            EXPECT_EQ(r.outcome, ServiceReply::Outcome::Success) << Text(r);
            // From "21" to "12": the settlement goes back from 2 to 1, and the current stays on
            // file with its status moved from 1 to 2.
            EXPECT_EQ(after.toString(), QStringLiteral("12")) << "valid again, the failure undone";
        }
    }
}

}  // namespace
