// The instruction side's amounts of a platform bond: a pledge submission ("T") may take what
// is held and not promised elsewhere, a return ("U") what is pledged and not yet asked back.

#include "backoffice/core/backoffice.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

namespace {

// Each Ask sends one packed question straight to the registered service and folds the two figures
// of its reply into a single "hold/t0" string, so one comparison checks both. Deal and the raw
// inserts write deals and an instruction into the tables between the questions, with no order
// service involved. The "T" answer is taken before the first row goes in and compared again at the
// end, so the order of the steps matters.
class PledgeAmount : public ::testing::Test {
protected:
    // hold/t0 of chenjie's question for combination 111 and the platform bond.
    QString Ask(const char* direction)
    {
        orders::QIN_AMOUNT_NEW q;
        q.c_entrust_direction = QString::fromLatin1(direction);
        q.l_basecombi_id = 111;
        q.vc_inter_code = QStringLiteral("122801SS");
        q.vc_query_type = QStringLiteral("INSTRENABLE");
        q.l_query_count = 1;
        q.c_busin_class = QStringLiteral("I");
        const ServiceRequest r = testing_support::RequestAs(5, QStringLiteral("svc_qry_amount"),
                                                            testing_support::PackedRecord(q));
        const ServiceReply reply = bo_.services().find(r.service)(r);
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Success);
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        // QString::number writes a double with six significant digits, so 4500 reads "4500" but
        // 1000000 would read "1e+06". Keep test amounts small, or expect that form.
        return QString::number(in.FindField("l_hold_amount")->AsFloat()) + QLatin1Char('/') +
               QString::number(in.FindField("l_t0_amount")->AsFloat());
    }
    void Deal(const char* table, int no, const char* direction, int amount)
    {
        // %4 stands twice in the statement, so one amount fills both the deal amount and the
        // entrust amount. The deal number comes from the caller and has to differ between calls on
        // the same table.
        bo_.exec(QStringLiteral("insert into %1 (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
                                "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, "
                                "l_asset_id, c_launch_flag, l_operator_no, l_daily_instruction_no, "
                                "l_index_daily_modify, l_entrust_amount) values (%2, 1, 111, '122801SS', '%3', %4, 0, "
                                "20260105, 100000, 0, 11, '1', 5, 0, 0, %4)")
                     .arg(QLatin1String(table))
                     .arg(no)
                     .arg(QLatin1String(direction))
                     .arg(amount));
    }
    testing_support::BackOfficeFixture bo_;
};

TEST_F(PledgeAmount, AReturnTakesBackWhatIsPledgedNotWhatIsHeld)
{
    const QString held = Ask("T");
    EXPECT_EQ(Ask("U"), QStringLiteral("0/0")) << "nothing pledged yet";
    // Both deal tables take part in the sum, and "U" counts against "T": 2000 + 3000 - 500 = 4500
    // pledged.
    Deal("thisrealdeal", 990001, "T", 2000);
    Deal("trealdeal", 990002, "T", 3000);
    Deal("trealdeal", 990003, "U", 500);
    // An open return of 1,000 not yet entrusted.
    bo_.exec(
        QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
                       "c_instruction_status, c_busin_class, l_direct_operator) values (990010, 1, 1, 111, '1', 'I', 5)"));
    bo_.exec(QStringLiteral(
        "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
        "l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, l_amount) values (990010, 1, 1, 111, 11, "
        "'122801SS', '1', 'U', 1000)"));
    // The open return lowers only the second figure: 4500 - 1000 = 3500 can still be asked back,
    // while 4500 stays pledged.
    EXPECT_EQ(Ask("U"), QStringLiteral("4500/3500"));
    // A submission still answers the holding.
    EXPECT_EQ(Ask("T"), held);
}

}  // namespace
