// The settlement desk's operations as the desk sends them, on the demo's pending settlements:
// who may settle or trace back which side, what a settlement, its trace-back and a review
// submission leave in the currents, the review table and the record's states, and that a
// refusal leaves everything as it was.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/layouts/settleinterface.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

namespace {

// These numbers serve both as the session's operator and as the operator inside a record. They are
// also the last field of a current as Currents prints it, so "/1" ends one booked by kAdmin and
// "/5" one booked by kChenjie.
constexpr qint64 kAdmin = 1, kZhangwei = 2, kWangfang = 4, kChenjie = 5;

// Gives each test its own back office and the helpers to send requests and read what they left.
// gtest builds a new fixture object, and so a new bo_, for every TEST_F; the tests count on that,
// since several of them start from record 192401 with both sides still waiting.
class SettleMgt : public ::testing::Test {
protected:
    // The desk settles straight through while settlements are not reviewed.
    SettleMgt() { Reviewed(false); }
    // Writes parameter 30224 straight into the table, without a service. The constructor turns the
    // review off before any test body runs, and SettleReview turns it on again in SetUp.
    void Reviewed(bool on)
    {
        bo_.exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 30224").arg(on ? 1 : 0));
    }
    // Packs the record, builds the request for the session of operator op and calls the registered
    // handler directly, so the reply is complete on return. The session's operator is separate
    // from r.l_operator_no, which lets a test make the two disagree; op 0 stands for nobody logged
    // in.
    ServiceReply Run(qint64 op, const char* service, const IN_SETTLEMG& r)
    {
        const ServiceRequest q = testing_support::RequestAs(op, QString::fromLatin1(service),
                                                            testing_support::PackedRecord(r));
        return bo_.services().find(q.service)(q);
    }
    // One side of a record as the desk fills it from the listed values.
    IN_SETTLEMG Side(qint64 serial, int content)
    {
        IN_SETTLEMG r;
        // The column order here is what the numbered reads below rely on: a column added in the
        // middle shifts every index after it.
        Statement s = db().prepare(QStringLiteral(
            "select l_fund_id, l_basecombi_id, vc_original_no, l_busin_flag, en_settle_balance, l_settle_amount, "
            "l_trade_date, en_price, c_market_no from tpendsettle where l_serial_no = ?1"));
        s.bind(1, serial);
        // A function that returns a value cannot use ASSERT_TRUE, so a missing record is only
        // reported here and the reads still follow. Callers therefore pass serials that exist.
        EXPECT_TRUE(s.step()) << serial;
        r.l_serial_no = int(serial);
        r.l_settle_content = content;
        r.l_fund_id = int(s.integer(0));
        r.l_basecombi_id = int(s.integer(1));
        r.vc_original_no = s.text(2);
        r.l_busin_flag = int(s.integer(3));
        r.en_settle_balance = s.real(4);
        r.l_settle_amount = s.real(5);
        r.l_trade_date = int(s.integer(6));
        r.en_price = s.real(7);
        r.c_market_no = s.text(8);
        return r;
    }
    // Content 1 reads the cash flag and any other value the securities flag. Across these tests
    // "1" is a side that waits, "2" one settled by the desk, "3" one under review and "4" one
    // settled by a reviewer's pass. The column name is put in by arg because SQL cannot bind a
    // name.
    QString State(qint64 serial, int content)
    {
        return db()
            .scalar(QStringLiteral("select %1 from tpendsettle where l_serial_no = ?")
                        .arg(content == 1 ? QLatin1String("c_cashsettle_flag") : QLatin1String("c_stocksettle_flag")),
                    {serial})
            .toString();
    }
    // The currents of an originating number: "flag/type/status/balance/amount/operator" each,
    // joined by " | ".
    std::string Currents(const QString& original)
    {
        // The rows come in serial order, so a reversal booked later stands at the end of the text,
        // and the expected strings depend on that. The balance is printed with two decimals and
        // the amount with none, e.g. "72402/1/1/1012345.67/0/1".
        QStringList out;
        Statement s = db().prepare(QStringLiteral(
            "select l_busin_flag, c_deal_type, c_status, en_occur_balance, l_busin_amount, l_operator_no from tcurrents "
            "where l_busin_no = ?1 order by l_serial_no"));
        // tpendsettle keeps the originating number as text while tcurrents keeps it as a number.
        // Text that is no number converts to 0, so the case without a record compares the currents
        // of number 0 before and after.
        s.bind(1, original.toLongLong());
        while (s.step())
            out << QStringLiteral("%1/%2/%3/%4/%5/%6")
                       .arg(s.integer(0))
                       .arg(s.text(1), s.text(2))
                       .arg(s.real(3), 0, 'f', 2)
                       .arg(s.real(4), 0, 'f', 0)
                       .arg(s.integer(5));
        // With no currents the result is an empty string, which the tests compare with "".
        return out.join(QStringLiteral(" | ")).toStdString();
    }
    Database& db() { return bo_.office().database(); }
    static bool Ok(const ServiceReply& r) { return r.outcome == ServiceReply::Outcome::Success; }
    // The reply's bytes are GBK. Decoded to UTF-8 they can be searched for the Chinese literals of
    // this source and printed in a failure message.
    static std::string Text(const ServiceReply& r) { return GbkDecode(r.data).toStdString(); }
    // As a member it is constructed before the body of SettleMgt() runs, which is why the
    // constructor can already call Reviewed.
    testing_support::BackOfficeFixture bo_;
};

// One request that has to be refused. SCOPED_TRACE prints what with each failure, so the texts
// should stay distinct.
struct RefusalCase {
    const char* what;
    qint64 op;
    const char* service;
    qint64 serial;
    int content;
};

// Each case reads the states and the currents, sends its request and reads them again. The cases
// share one back office, so a request that did book something would also change what the later
// cases start from.
TEST_F(SettleMgt, RefusalsLeaveRecordAndCurrentsAsTheyWere)
{
    // 192401 waits on both sides; 192412 admin settled today, both sides; 192413 is traced back.
    const RefusalCase cases[] = {
        {"nobody logged in", 0, "svc_SettleMgt", 192401, 1},
        {"no right of the desk", kZhangwei, "svc_SettleMgt", 192401, 1},
        {"only the looking rights", kWangfang, "svc_SettleMgt", 192401, 2},
        {"content neither cash nor securities", kAdmin, "svc_SettleMgt", 192401, 3},
        {"no such record", kAdmin, "svc_SettleMgt", 999999, 1},
        {"side settled already", kAdmin, "svc_SettleMgt", 192412, 1},
        {"record traced back", kAdmin, "svc_SettleMgt", 192413, 1},
        {"trace back a side not settled", kAdmin, "svc_SettleMgtRB", 192401, 1},
        {"trace back another settler's settlement", kChenjie, "svc_SettleMgtRB", 192412, 1},
        {"trace back another settler's securities", kChenjie, "svc_SettleMgtRB", 192412, 2},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both sides are read although the request names one, so a change to the other side would
        // show as well.
        const QString cash = State(c.serial, 1), stock = State(c.serial, 2);
        const QString original = db().scalar(QStringLiteral("select vc_original_no from tpendsettle where "
                                                            "l_serial_no = ?"),
                                             {c.serial})
                                     .toString();
        const std::string before = Currents(original);
        // Side would report a failure for 999999, which has no record, so that case sends a blank
        // record with only the serial and the content filled in below.
        IN_SETTLEMG r = c.serial == 999999 ? IN_SETTLEMG() : Side(c.serial, c.content);
        r.l_serial_no = int(c.serial);
        r.l_settle_content = c.content;
        const ServiceReply reply = Run(c.op, c.service, r);
        // The reply's text is added to the message, so a request that got through shows what it
        // was answered.
        EXPECT_FALSE(Ok(reply)) << Text(reply);
        EXPECT_EQ(State(c.serial, 1), cash);
        EXPECT_EQ(State(c.serial, 2), stock);
        EXPECT_EQ(Currents(original), before);
    }
}

TEST_F(SettleMgt, RightOnTheUnitIsNeededBesideTheAccount)
{
    // Cuts operator 1's letters to "1" on layer '2' of the unit that holds combination 111 and
    // leaves his rows of the other layers alone. The same request is booked in
    // TheServerDecidesWhatTheReviewSwitchDecides, where the rights stand, so the refusal comes
    // from this row.
    db().run(QStringLiteral("update topfundright set vc_rights = '1' where l_operator_no = 1 and c_layer = '2' and "
                            "l_asset_id = (select l_asset_id from tcombi where l_combi_id = 111)"),
             {});
    const ServiceReply reply = Run(kAdmin, "svc_SettleMgt", Side(192401, 1));
    EXPECT_FALSE(Ok(reply));
    EXPECT_EQ(State(192401, 1), QStringLiteral("1"));
}

// Takes one record through settling both sides, tracing the cash back and settling it again, and
// checks the whole list of currents as it grows. The steps build on each other, so their order
// matters.
TEST_F(SettleMgt, SettlementBooksItsCurrentAsSentAndTraceBackReversesIt)
{
    // A corrected amount is booked as sent, under the configuration's settle flag.
    IN_SETTLEMG cash = Side(192401, 1);
    // The record holds 1012500.00, so the figure sent is 154.33 lower. That gap lets the checks
    // below tell a figure taken from the request from one taken from the record.
    cash.en_settle_balance = 1012345.67;
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleMgt", cash)));
    EXPECT_EQ(State(192401, 1), QStringLiteral("2"));
    EXPECT_EQ(State(192401, 2), QStringLiteral("1"));
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleMgt", Side(192401, 2))));
    // The cash current carries a balance and amount 0, the securities current an amount and
    // balance 0.00, each under its own type: 1 for cash, 2 for securities.
    EXPECT_EQ(Currents(QStringLiteral("192451")), "72402/1/1/1012345.67/0/1 | 72402/2/1/0.00/10000/1");
    // The correction goes into the current only; the record keeps its listed balance.
    EXPECT_EQ(db().scalar(QStringLiteral("select en_settle_balance from tpendsettle where l_serial_no = 192401")).toDouble(),
              1012500.0);

    // Another settler cannot take it back; the settler can, once.
    EXPECT_FALSE(Ok(Run(kChenjie, "svc_SettleMgtRB", Side(192401, 1))));
    // This request carries the listed 1012500.00, not the corrected balance. The reversal expected
    // below still shows 1012345.67, so its figure has to come from the current that was booked.
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleMgtRB", Side(192401, 1))));
    EXPECT_FALSE(Ok(Run(kAdmin, "svc_SettleMgtRB", Side(192401, 1))));
    EXPECT_EQ(State(192401, 1), QStringLiteral("1"));
    EXPECT_EQ(State(192401, 2), QStringLiteral("2"));
    // A trace-back removes nothing: the booked current goes from status 1 to 2 and a reversal of
    // status 3 with the same figures is added at the end. The securities current between them
    // keeps status 1.
    EXPECT_EQ(Currents(QStringLiteral("192451")),
              "72402/1/2/1012345.67/0/1 | 72402/2/1/0.00/10000/1 | 72402/1/3/1012345.67/0/1");

    // Settled again after the trace-back, the new current is the one a trace-back takes.
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleMgt", Side(192401, 1))));
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleMgtRB", Side(192401, 1))));
    // The currents now include an older pair with the same flag and type. Had the trace-back taken
    // one of those, the new current would still have status 1 and this search would find it.
    EXPECT_EQ(Currents(QStringLiteral("192451")).find("72402/1/1/"), std::string::npos);
}

TEST_F(SettleMgt, DepositPenaltyGoesWithTheCashAndComesBackWithIt)
{
    // Side leaves the two l_other and en_other fields alone, so a request carries a penalty only
    // where a test fills them in, as the next two lines do.
    IN_SETTLEMG r = Side(192409, 1);
    r.l_other_busin_flag = 40116;
    r.en_other_busin_balance = 1250.5;
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleMgt", r)));
    // One settlement books two currents, first the deposit and then the penalty, both of the cash
    // type. The 1250.5 sent prints as 1250.50.
    EXPECT_EQ(Currents(QStringLiteral("19248101")), "72402/1/1/5000000.00/0/1 | 40116/1/1/1250.50/0/1");
    // This request names no penalty, yet both currents are reversed: the penalty is found from
    // what was booked, not from what the trace-back sends.
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleMgtRB", Side(192409, 1))));
    EXPECT_EQ(Currents(QStringLiteral("19248101")),
              "72402/1/2/5000000.00/0/1 | 40116/1/2/1250.50/0/1 | 72402/1/3/5000000.00/0/1 | 40116/1/3/1250.50/0/1");
}

// Who settles what, with the review off ("0") and on ("1"): a figure sent stands only as a
// correction of the record's own, and under review a securities side is settled only through
// "svc_SettleChk" (the desk settles the cash side straight through either way).
TEST_F(SettleMgt, TheServerDecidesWhatTheReviewSwitchDecides)
{
    // A figure of 0 means that the listed value is sent, so a row of this table cannot send a zero
    // as a figure of its own.
    struct Case {
        const char* what;
        const char* service;
        qint64 op, serial;
        int content;
        double balance, amount, penalty;  // as the request names them; 0 the record's
        const char* off;                  // the currents after it with the review off; "" refused
        bool reviewed;                    // refused under review, whatever it books without
    };
    // The figures probe the limits on both sides. 1012000 is 500 below the listed 1012500 and
    // passes as a correction. 4294967496 is 2 to the 32nd plus 200, so cut to 32 bits it would
    // look like a harmless 200; it has to be refused before any such conversion.
    const Case cases[] = {
        {"a cash side as listed", "svc_SettleMgt", kAdmin, 192401, 1, 0, 0, 0, "72402/1/1/1012500.00/0/1", false},
        {"a cash side corrected by a little", "svc_SettleMgt", kAdmin, 192401, 1, 1012000, 0, 0, "72402/1/1/1012000.00/0/1",
         false},
        {"a cash side of an absurd balance", "svc_SettleMgt", kAdmin, 192401, 1, 1e300, 0, 0, "", false},
        {"a cash side of a negative balance", "svc_SettleMgt", kAdmin, 192401, 1, -5, 0, 0, "", false},
        {"a cash side far above the record", "svc_SettleMgt", kAdmin, 192401, 1, 123456789012.0, 0, 0, "", false},
        {"a securities side as listed", "svc_SettleMgt", kAdmin, 192401, 2, 0, 0, 0, "72402/2/1/0.00/10000/1", true},
        {"a securities side of an amount beyond 32 bits", "svc_SettleMgt", kAdmin, 192401, 2, 0, 4294967496.0, 0, "", true},
        {"a penalty beyond the deposit", "svc_SettleMgt", kAdmin, 192409, 1, 0, 0, 1e300, "", false},
        {"a fair penalty", "svc_SettleMgt", kAdmin, 192409, 1, 0, 0, 1250.5,
         "72402/1/1/5000000.00/0/1 | 40116/1/1/1250.50/0/1", false},
        {"a trace-back of nothing settled", "svc_SettleMgtRB", kAdmin, 192401, 1, 0, 0, 0, "", true},
    };
    for (const Case& c : cases) {
        // Every case runs twice, with the review off and then on, each time against a back office
        // of its own, so nothing booked in one run is there in the next.
        for (const bool review : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (review ? " under review" : ""));
            testing_support::BackOfficeFixture fresh;
            // Run and Currents work on bo_, so the same steps are repeated here, and in the
            // currents lambda below, against the fresh back office.
            const auto run = [&](const IN_SETTLEMG& r) {
                const ServiceRequest q = testing_support::RequestAs(c.op, QString::fromLatin1(c.service),
                                                                    testing_support::PackedRecord(r));
                return fresh.services().find(q.service)(q);
            };
            fresh.exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 30224").arg(review));
            // The listed values are read from bo_, not from fresh. That works because both start
            // from the same demo data and this test changes no settlement in bo_.
            IN_SETTLEMG r = Side(c.serial, c.content);
            if (c.balance != 0)
                r.en_settle_balance = c.balance;
            if (c.amount != 0)
                r.l_settle_amount = c.amount;
            if (c.penalty != 0) {
                r.l_other_busin_flag = 40116;
                r.en_other_busin_balance = c.penalty;
            }
            const QString original = fresh.office()
                                         .database()
                                         .scalar(QStringLiteral("select vc_original_no from tpendsettle where "
                                                                "l_serial_no = ?"),
                                                 {c.serial})
                                         .toString();
            const auto currents = [&] {
                QStringList out;
                Statement s = fresh.office().database().prepare(QStringLiteral(
                    "select l_busin_flag, c_deal_type, c_status, en_occur_balance, l_busin_amount, l_operator_no from "
                    "tcurrents where l_busin_no = ?1 order by l_serial_no"));
                s.bind(1, original.toLongLong());
                while (s.step())
                    out << QStringLiteral("%1/%2/%3/%4/%5/%6")
                               .arg(s.integer(0))
                               .arg(s.text(1), s.text(2))
                               .arg(s.real(3), 0, 'f', 2)
                               .arg(s.real(4), 0, 'f', 0)
                               .arg(s.integer(5));
                return out.join(QStringLiteral(" | ")).toStdString();
            };
            const std::string before = currents();
            const ServiceReply reply = run(r);
            // The first character of off tells whether the case books at all, since "" starts with
            // the terminating zero. The securities side as listed is booked with the review off;
            // with it on, reviewed is true and the currents must equal before.
            const bool booked = *c.off && !(review && c.reviewed);
            // A booked case is compared with its own currents alone, so the records used in the
            // table must start without any.
            const std::string expected = booked ? std::string(c.off) : before;
            EXPECT_EQ(Ok(reply), booked) << Text(reply);
            EXPECT_EQ(currents(), expected);
        }
    }
}

TEST_F(SettleMgt, ReviewSubmissionIsFiledAsTheCallerAndMarksTheSide)
{
    // The review is switched off in this fixture, yet the submission is accepted: filing does not
    // depend on the switch.
    IN_SETTLEMG r;
    r.l_serial_no = 192401;
    r.c_deal_type = QStringLiteral("2");
    r.c_check_status = QStringLiteral("1");
    r.l_settle_flag = QStringLiteral("72402");
    r.l_occur_amount = 10000;
    r.en_subject_balance = 1012500;
    r.l_operator_no = kChenjie;
    // Naming another operator than the session's is refused.
    EXPECT_FALSE(Ok(Run(kAdmin, "svc_SettleChk", r)));
    r.l_operator_no = kAdmin;
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleChk", r)));
    EXPECT_EQ(State(192401, 2), QStringLiteral("3"));
    // group_concat would join a second row with a comma, so this single entry also shows that the
    // refused attempt under kChenjie's number filed nothing.
    EXPECT_EQ(db().scalar(QStringLiteral("select group_concat(l_operator_no || '/' || c_check_status || '/' || "
                                         "c_deal_type || '/' || l_settle_flag || '/' || l_occur_amount) from "
                                         "tchecksettle where l_serial_no = 192401"))
                  .toString(),
              QStringLiteral("1/1/2/72402/10000"));
    // Once waiting, it is neither filed again nor settled past the review.
    EXPECT_FALSE(Ok(Run(kAdmin, "svc_SettleChk", r)));
    // The switch is off here, so it is the side's waiting state that stops the direct settlement.
    EXPECT_FALSE(Ok(Run(kAdmin, "svc_SettleMgt", Side(192401, 2))));
    // A looker files nothing.
    r.l_serial_no = 192415;
    // The session and the record name the same operator this time. The refusal therefore comes
    // from his rights and not from a mismatch of names.
    r.l_operator_no = kWangfang;
    EXPECT_FALSE(Ok(Run(kWangfang, "svc_SettleChk", r)));
    EXPECT_EQ(State(192415, 2), QStringLiteral("1"));
}

// The review side of "svc_SettleChk": admin files 192401's securities, a second settler acts.
class SettleReview : public SettleMgt {
protected:
    // gtest calls SetUp after the constructors, so the review ends up on although the base
    // constructor turned it off. A failed ASSERT here skips the test body, which could not work
    // without the filed submission.
    void SetUp() override
    {
        Reviewed(true);
        IN_SETTLEMG r = Submission();
        ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleChk", r)));
        ASSERT_EQ(State(192401, 2), QStringLiteral("3"));
    }
    // The amount and balance are those of the record. It is kept apart from SetUp so that a test
    // can file the same submission again once the first is gone.
    static IN_SETTLEMG Submission()
    {
        IN_SETTLEMG r;
        r.l_serial_no = 192401;
        r.c_deal_type = QStringLiteral("2");
        r.c_check_status = QStringLiteral("1");
        r.l_settle_flag = QStringLiteral("72402");
        r.l_occur_amount = 10000;
        r.en_subject_balance = 1012500;
        r.l_operator_no = kAdmin;
        return r;
    }
    // A reviewer's request as the review desk sends it: tag text.
    ServiceReply Review(qint64 op, const char* action, qint64 serial = 192401, const char* kind = "2",
                        const char* flag = "72402")
    {
        // Sends one action on a filed review. The actions used are "2" to pass, "3" to refuse, "4"
        // to delete one's own entry and "0" to trace a pass back. l_operator_no stays the entrant
        // kAdmin, whoever acts; the acting operator is the session's and, except for "4", also
        // stands in l_check_operator.
        TkwPackage p;
        p.SetValue(QStringLiteral("l_serial_no"), QString::number(serial));
        p.SetValue(QStringLiteral("l_settle_flag"), QString::fromLatin1(flag));
        p.SetValue(QStringLiteral("c_deal_type"), QString::fromLatin1(kind));
        p.SetValue(QStringLiteral("l_operator_no"), QString::number(kAdmin));
        p.SetValue(QStringLiteral("c_check_status"), QString::fromLatin1(action));
        p.SetValue(QStringLiteral("vc_remark"), QStringLiteral("核对无误"));
        p.SetValue(QStringLiteral("l_check_operator"),
                   QString::fromLatin1(action) == QLatin1String("4") ? QString() : QString::number(op));
        // The body is GBK tag text marked "STRING", where Run sends a packed record, so
        // "svc_SettleChk" is exercised in both forms.
        const ServiceRequest q = testing_support::RequestAs(op, QStringLiteral("svc_SettleChk"), GbkEncode(p.GetText()),
                                                            "STRING");
        return bo_.services().find(q.service)(q);
    }
    // The reviews of a record: "status/checker/check date set/remark" each, joined by " | ".
    std::string Reviews(qint64 serial)
    {
        // The check date is reduced to 1 or 0 so that the expected text holds on any day. A null
        // remark would make the whole entry null and group_concat would drop it, hence the
        // coalesce. The ordering sits in the inner select so that the entries are joined by check
        // number.
        return db()
            .scalar(QStringLiteral("select group_concat(c_check_status || '/' || l_check_operator || '/' || "
                                   "(l_check_date > 0) || '/' || coalesce(vc_remark, ''), ' | ') from (select * from "
                                   "tchecksettle where l_serial_no = ?1 order by l_check_no)"),
                    {serial})
            .toString()
            .toStdString();
    }
};

// setup and undo are a pair: undo has to restore what the service reads, because the next case
// starts from the same submission. An empty string runs no SQL, and an empty text matches any
// refusal.
struct ReviewRefusal {
    const char* what;
    const char* setup;  // SQL run before the action
    const char* undo;   // and after it
    qint64 op;
    const char* action;
    const char* text;  // part of the refusal
};

TEST_F(SettleReview, RefusedReviewsLeaveTheReviewTheSideAndTheCurrents)
{
    const ReviewRefusal cases[] = {
        {"pass without the review right",
         "update topmenurights set vc_menu_rights = '12' where l_operator_no = 5 and "
         "vc_menu_no = '2029'",
         "update topmenurights set vc_menu_rights = '123456' where l_operator_no = 5 and vc_menu_no = '2029'", kChenjie, "2",
         "复核权限"},
        {"pass without the review letter on the account",
         "update topfundright set vc_rights = replace(vc_rights, '3', '') where l_operator_no = 5 and l_fund_id = 1",
         "update topfundright set vc_rights = vc_rights || '3' where l_operator_no = 5 and l_fund_id = 1 and c_layer in "
         "('1', '2')",
         kChenjie, "2", "复核权限"},
        {"pass of one's own", "", "", kAdmin, "2", "不允许复核自己的操作记录!"},
        {"refusal of one's own", "", "", kAdmin, "3", "不允许复核自己的操作记录!"},
        {"delete of another's entry", "", "", kChenjie, "4", "本人录入"},
        {"trace-back of a review not passed", "", "", kChenjie, "0", "不能回溯"},
        {"review of another day", "update tchecksettle set l_date = l_date - 1",
         "update tchecksettle set l_date = l_date + 1", kChenjie, "2", "当日"},
        {"looker", "", "", kWangfang, "2", "复核权限"},
        {"nobody logged in", "", "", 0, "2", ""},
        {"unknown action", "", "", kChenjie, "9", "不支持"},
    };
    for (const ReviewRefusal& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.setup)
            db().run(QString::fromUtf8(c.setup), {});
        // Both are read after the setup has run, so that only changes made by the action itself
        // can make the comparison fail.
        const std::string before = Currents(QStringLiteral("192451")), reviews = Reviews(192401);
        const ServiceReply reply = Review(c.op, c.action);
        EXPECT_FALSE(Ok(reply));
        EXPECT_NE(Text(reply).find(c.text), std::string::npos) << Text(reply);
        EXPECT_EQ(State(192401, 2), QStringLiteral("3"));
        EXPECT_EQ(Reviews(192401), reviews);
        EXPECT_EQ(Currents(QStringLiteral("192451")), before);
        if (*c.undo)
            db().run(QString::fromUtf8(c.undo), {});
    }
    // The same submission passes once the cases are undone.
    EXPECT_TRUE(Ok(Review(kChenjie, "2")));
}

TEST_F(SettleReview, PassBooksTheSideAndOnlyItsReviewerTracesItBack)
{
    ASSERT_TRUE(Ok(Review(kChenjie, "2")));
    // A passed side reads "4", while one the desk settled straight through reads "2".
    EXPECT_EQ(State(192401, 2), QStringLiteral("4"));
    EXPECT_EQ(Reviews(192401), "2/5/1/核对无误");
    // The current carries operator 5, who passed the review, and not 1, who filed it.
    EXPECT_EQ(Currents(QStringLiteral("192451")), "72402/2/1/0.00/10000/5");
    // Passed once only; admin did not pass it, so cannot take it back.
    EXPECT_FALSE(Ok(Review(kChenjie, "2")));
    // The session here is the entrant's: having filed the submission gives no right to trace its
    // pass back.
    EXPECT_FALSE(Ok(Review(kAdmin, "0")));

    ASSERT_TRUE(Ok(Review(kChenjie, "0")));
    EXPECT_EQ(State(192401, 2), QStringLiteral("3"));
    // The review waits again under status "1" with its checker back to 0, but the check date stays
    // set, so the third field is still 1.
    EXPECT_EQ(Reviews(192401), "1/0/1/核对无误");
    EXPECT_EQ(Currents(QStringLiteral("192451")), "72402/2/2/0.00/10000/5 | 72402/2/3/0.00/10000/5");

    // Back under review, it can be refused; the side waits again.
    ASSERT_TRUE(Ok(Review(kChenjie, "3")));
    EXPECT_EQ(State(192401, 2), QStringLiteral("1"));
    EXPECT_EQ(Reviews(192401), "3/5/1/核对无误");
}

TEST_F(SettleReview, EntrantDeletesHisOwnAndParameterLetsHimReviewIt)
{
    // The deletion keeps the review row and gives it status "4", with no checker and no check
    // date. The side returns to "1", and only then can the same submission be filed again below.
    ASSERT_TRUE(Ok(Review(kAdmin, "4")));
    EXPECT_EQ(State(192401, 2), QStringLiteral("1"));
    EXPECT_EQ(Reviews(192401), "4/0/0/核对无误");

    db().run(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (30301, '1')"), {});
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleChk", Submission())));
    // The same action by the entrant is refused in
    // RefusedReviewsLeaveTheReviewTheSideAndTheCurrents; parameter 30301 set to 1 is what lets it
    // through.
    ASSERT_TRUE(Ok(Review(kAdmin, "2")));
    EXPECT_EQ(State(192401, 2), QStringLiteral("4"));
}

// What a submission carries is taken only within what the records hold: a real day within a year
// for a deferral, 32 bits for an amount; nothing is filed otherwise.
TEST_F(SettleReview, SubmissionsTakeOnlyFiguresTheRecordsHold)
{
    db().exec(QStringLiteral("delete from tchecksettle where l_serial_no in (192410, 192415)"));
    // The day comes from the back office's own table and not from the clock, so the test gives the
    // same result whenever it runs.
    const int today = db().scalar(QStringLiteral("select l_init_date from tsysteminfo")).toInt();
    const int due = db().scalar(QStringLiteral("select l_settle_date from tpendsettle where l_serial_no = 192415")).toInt();
    struct Case {
        const char* what;
        const char* kind;
        QString deferred, amount;
        bool filed;
    };
    // Dates are yyyymmdd numbers. With 20240115 as today the second row gives 20240000 + 230 =
    // 20240230, a 30 February, and the third gives 20260115. The row with 4294967496 has an
    // acceptable date, so only its amount can cause the refusal.
    const Case cases[] = {
        {"a deferral to 99999999", "4", QStringLiteral("99999999"), QString(), false},
        {"a deferral to a day no month has", "4", QStringLiteral("%1").arg(today / 10000 * 10000 + 230), QString(), false},
        {"a deferral two years on", "4", QString::number(today + 20000), QString(), false},
        {"an amount beyond 32 bits", "4", QString::number(today + 1), QStringLiteral("4294967496"), false},
        {"a deferral to the next day", "4", QString::number(today + 1), QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with no submission for the record, so the count below is 0 or 1 by that
        // case alone.
        db().exec(QStringLiteral("delete from tchecksettle where l_serial_no = 192415"));
        TkwPackage p;
        const std::pair<const char*, QString> items[] = {
            {"l_serial_no", QStringLiteral("192415")},        {"l_settle_flag", QStringLiteral("40335")},
            {"c_deal_type", QString::fromLatin1(c.kind)},     {"l_occur_amount", c.amount},
            {"l_operator_no", QString::number(kAdmin)},       {"c_check_status", QStringLiteral("1")},
            {"l_original_settle_date", QString::number(due)}, {"l_deferred_settle_date", c.deferred},
        };
        for (const auto& [name, value] : items)
            p.SetValue(QString::fromLatin1(name), value);
        const ServiceRequest q = testing_support::RequestAs(kAdmin, QStringLiteral("svc_SettleChk"), GbkEncode(p.GetText()),
                                                            "STRING");
        const ServiceReply reply = bo_.services().find(q.service)(q);
        EXPECT_EQ(Ok(reply), c.filed) << Text(reply);
        // The table is counted as well as the reply checked, so a refusal that still left a row
        // behind would be noticed.
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from tchecksettle where l_serial_no = 192415")).toInt(),
                  c.filed ? 1 : 0);
    }
}

TEST_F(SettleReview, DeferralAndFailureWaitForTheirPass)
{
    // Filed here from the start: the demo's own waiting submissions of these records aside.
    db().exec(QStringLiteral("delete from tchecksettle where l_serial_no in (192410, 192415)"));
    const int today = db().scalar(QStringLiteral("select l_init_date from tsysteminfo")).toInt();
    const int due = db().scalar(QStringLiteral("select l_settle_date from tpendsettle where l_serial_no = 192415")).toInt();
    // The deferral's package as the deferral dialog sends it.
    TkwPackage p;
    // The fields without a value are sent as empty items, so the service has to accept an empty
    // balance and an empty check date.
    const std::pair<const char*, QString> items[] = {
        {"l_serial_no", QStringLiteral("192415")},
        {"l_date", QString::number(today)},
        {"l_settle_flag", QStringLiteral("40335")},
        {"c_deal_type", QStringLiteral("4")},
        {"en_occur_balance", QString()},
        {"l_operator_no", QString::number(kAdmin)},
        {"c_check_status", QStringLiteral("1")},
        {"l_check_date", QString()},
        {"l_original_settle_date", QString::number(due)},
        {"l_deferred_settle_date", QString::number(today + 1)},
        {"l_trade_date", QStringLiteral("0")},
        {"en_price", QStringLiteral("0")},
    };
    for (const auto& [name, value] : items)
        p.SetValue(QString::fromLatin1(name), value);
    const auto send = [&](qint64 op) {
        const ServiceRequest q = testing_support::RequestAs(op, QStringLiteral("svc_SettleChk"), GbkEncode(p.GetText()),
                                                            "STRING");
        return bo_.services().find(q.service)(q);
    };
    ASSERT_TRUE(Ok(send(kAdmin)));
    EXPECT_FALSE(Ok(send(kAdmin))) << "one deferral waits at a time";
    // Filing leaves the settlement date alone; the pass below moves it, and the trace-back after
    // it restores the original day.
    EXPECT_EQ(db().scalar(QStringLiteral("select l_settle_date from tpendsettle where l_serial_no = 192415")).toInt(), due);
    // Review's default kind and flag describe the securities submission from SetUp, so other kinds
    // have to name their own.
    ASSERT_TRUE(Ok(Review(kChenjie, "2", 192415, "4", "40335")));
    EXPECT_EQ(db().scalar(QStringLiteral("select l_settle_date from tpendsettle where l_serial_no = 192415")).toInt(),
              today + 1);
    ASSERT_TRUE(Ok(Review(kChenjie, "0", 192415, "4", "40335")));
    EXPECT_EQ(db().scalar(QStringLiteral("select l_settle_date from tpendsettle where l_serial_no = 192415")).toInt(), due);

    // A failure under review books nothing until passed, then its current and the record's states.
    IN_SETTLEMG f;
    f.l_serial_no = 192410;
    f.c_deal_type = QStringLiteral("3");
    f.c_check_status = QStringLiteral("1");
    f.l_settle_flag = QStringLiteral("40228");
    f.en_occur_balance = 5026250;
    f.l_operator_no = kAdmin;
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleChk", f)));
    // The record has no currents while the failure waits, so the one expected after the pass can
    // only come from the pass.
    EXPECT_EQ(Currents(QStringLiteral("192481")), "");
    ASSERT_TRUE(Ok(Review(kChenjie, "2", 192410, "3", "40228")));
    EXPECT_EQ(Currents(QStringLiteral("192481")), "40228/3/1/5026250.00/0/5");
    EXPECT_EQ(db().scalar(QStringLiteral("select c_status from tpendsettle where l_serial_no = 192410")).toString(),
              QStringLiteral("2"));
}

}  // namespace
