// The settlement desk's operations as the desk sends them, on the demo's pending settlements:
// who may settle or trace back which side, what a settlement, its trace-back and a review
// submission leave in the currents, the review table and the record's states, and that a
// refusal leaves everything as it was.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/settleinterface.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kAdmin = 1, kZhangwei = 2, kWangfang = 4, kChenjie = 5;

class SettleMgt : public ::testing::Test {
protected:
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
        Statement s = db().prepare(QStringLiteral(
            "select l_fund_id, l_basecombi_id, vc_original_no, l_busin_flag, en_settle_balance, l_settle_amount, "
            "l_trade_date, en_price, c_market_no from tpendsettle where l_serial_no = ?1"));
        s.bind(1, serial);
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
        QStringList out;
        Statement s = db().prepare(QStringLiteral(
            "select l_busin_flag, c_deal_type, c_status, en_occur_balance, l_busin_amount, l_operator_no from tcurrents "
            "where l_busin_no = ?1 order by l_serial_no"));
        s.bind(1, original.toLongLong());
        while (s.step())
            out << QStringLiteral("%1/%2/%3/%4/%5/%6")
                       .arg(s.integer(0))
                       .arg(s.text(1), s.text(2))
                       .arg(s.real(3), 0, 'f', 2)
                       .arg(s.real(4), 0, 'f', 0)
                       .arg(s.integer(5));
        return out.join(QStringLiteral(" | ")).toStdString();
    }
    Database& db() { return bo_.office().database(); }
    static bool Ok(const ServiceReply& r) { return r.outcome == ServiceReply::Outcome::Success; }
    static std::string Text(const ServiceReply& r) { return GbkDecode(r.data).toStdString(); }
    testing_support::BackOfficeFixture bo_;
};

struct RefusalCase {
    const char* what;
    qint64 op;
    const char* service;
    qint64 serial;
    int content;
};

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
        const QString cash = State(c.serial, 1), stock = State(c.serial, 2);
        const QString original = db().scalar(QStringLiteral("select vc_original_no from tpendsettle where "
                                                            "l_serial_no = ?"),
                                             {c.serial})
                                     .toString();
        const std::string before = Currents(original);
        IN_SETTLEMG r = c.serial == 999999 ? IN_SETTLEMG() : Side(c.serial, c.content);
        r.l_serial_no = int(c.serial);
        r.l_settle_content = c.content;
        const ServiceReply reply = Run(c.op, c.service, r);
        EXPECT_FALSE(Ok(reply)) << Text(reply);
        EXPECT_EQ(State(c.serial, 1), cash);
        EXPECT_EQ(State(c.serial, 2), stock);
        EXPECT_EQ(Currents(original), before);
    }
}

TEST_F(SettleMgt, RightOnTheUnitIsNeededBesideTheAccount)
{
    db().run(QStringLiteral("update topfundright set vc_rights = '1' where l_operator_no = 1 and c_layer = '2' and "
                            "l_asset_id = (select l_asset_id from tcombi where l_combi_id = 111)"),
             {});
    const ServiceReply reply = Run(kAdmin, "svc_SettleMgt", Side(192401, 1));
    EXPECT_FALSE(Ok(reply));
    EXPECT_EQ(State(192401, 1), QStringLiteral("1"));
}

TEST_F(SettleMgt, SettlementBooksItsCurrentAsSentAndTraceBackReversesIt)
{
    // A corrected amount is booked as sent, under the configuration's settle flag.
    IN_SETTLEMG cash = Side(192401, 1);
    cash.en_settle_balance = 1012345.67;
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleMgt", cash)));
    EXPECT_EQ(State(192401, 1), QStringLiteral("2"));
    EXPECT_EQ(State(192401, 2), QStringLiteral("1"));
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleMgt", Side(192401, 2))));
    EXPECT_EQ(Currents(QStringLiteral("192451")), "72402/1/1/1012345.67/0/1 | 72402/2/1/0.00/10000/1");
    EXPECT_EQ(db().scalar(QStringLiteral("select en_settle_balance from tpendsettle where l_serial_no = 192401")).toDouble(),
              1012500.0);

    // Another settler cannot take it back; the settler can, once.
    EXPECT_FALSE(Ok(Run(kChenjie, "svc_SettleMgtRB", Side(192401, 1))));
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleMgtRB", Side(192401, 1))));
    EXPECT_FALSE(Ok(Run(kAdmin, "svc_SettleMgtRB", Side(192401, 1))));
    EXPECT_EQ(State(192401, 1), QStringLiteral("1"));
    EXPECT_EQ(State(192401, 2), QStringLiteral("2"));
    EXPECT_EQ(Currents(QStringLiteral("192451")),
              "72402/1/2/1012345.67/0/1 | 72402/2/1/0.00/10000/1 | 72402/1/3/1012345.67/0/1");

    // Settled again after the trace-back, the new current is the one a trace-back takes.
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleMgt", Side(192401, 1))));
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleMgtRB", Side(192401, 1))));
    EXPECT_EQ(Currents(QStringLiteral("192451")).find("72402/1/1/"), std::string::npos);
}

TEST_F(SettleMgt, DepositPenaltyGoesWithTheCashAndComesBackWithIt)
{
    IN_SETTLEMG r = Side(192409, 1);
    r.l_other_busin_flag = 40116;
    r.en_other_busin_balance = 1250.5;
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleMgt", r)));
    EXPECT_EQ(Currents(QStringLiteral("19248101")), "72402/1/1/5000000.00/0/1 | 40116/1/1/1250.50/0/1");
    ASSERT_TRUE(Ok(Run(kAdmin, "svc_SettleMgtRB", Side(192409, 1))));
    EXPECT_EQ(Currents(QStringLiteral("19248101")),
              "72402/1/2/5000000.00/0/1 | 40116/1/2/1250.50/0/1 | 72402/1/3/5000000.00/0/1 | 40116/1/3/1250.50/0/1");
}

TEST_F(SettleMgt, ReviewSubmissionIsFiledAsTheCallerAndMarksTheSide)
{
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
    EXPECT_EQ(db().scalar(QStringLiteral("select group_concat(l_operator_no || '/' || c_check_status || '/' || "
                                         "c_deal_type || '/' || l_settle_flag || '/' || l_occur_amount) from "
                                         "tchecksettle where l_serial_no = 192401"))
                  .toString(),
              QStringLiteral("1/1/2/72402/10000"));
    // Once waiting, it is neither filed again nor settled past the review.
    EXPECT_FALSE(Ok(Run(kAdmin, "svc_SettleChk", r)));
    EXPECT_FALSE(Ok(Run(kAdmin, "svc_SettleMgt", Side(192401, 2))));
    // A looker files nothing.
    r.l_serial_no = 192415;
    r.l_operator_no = kWangfang;
    EXPECT_FALSE(Ok(Run(kWangfang, "svc_SettleChk", r)));
    EXPECT_EQ(State(192415, 2), QStringLiteral("1"));
}

}  // namespace
