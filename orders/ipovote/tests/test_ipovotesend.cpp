// IPO subscriptions through the desks' IPO send into the back office: kept at the subscription
// price, within the upper amount per unit, on subscription codes only, and left
// reported by the simulated market.

#include "framework/data/query/ovsdb_reg.h"
#include "orders/services/send/sendentrusts.h"
#include "orders/services/send/tests/senddesk.h"

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Sends IPO subscriptions through SendIpoVoteEntrusts and checks both the answer and what is
// stored in tentrusts. Subscription builds one entrust, and Send passes a list of them on and
// keeps the texts of the message boxes raised meanwhile in texts_. Send returns 0 for an accepted
// list and -1 for a refused one. Accepted entrusts stay in the back office for the rest of the
// test, which the upper amount check relies on.
class IpoVoteSend : public SendDesk {
protected:
    std::unique_ptr<TIN_SINGLE_ENTRUST> Subscription(int combi, const char* code, const char* market, int amount,
                                                     double price)
    {
        // Direction C marks a subscription, and launch flag 7 is expected back unchanged from the
        // stored row.
        auto e = Entrust(combi, code, market, "C", amount, price);
        e->c_launch_flag = QStringLiteral("7");
        e->judgecashavailable = 1;
        return e;
    }
    int Send(TDynArrayTIN_SINGLE_ENTRUST& v)
    {
        // One name record goes with each entrust. The vector gets its full size before any address
        // is taken, because growing it later would leave the pointers in ptrs dangling.
        std::vector<TFUND_ASSET_NAME> names(v.size());
        std::vector<const TFUND_ASSET_NAME*> ptrs;
        for (TFUND_ASSET_NAME& n : names)
            ptrs.push_back(&n);
        int result = 0;
        // Message boxes are closed and collected while the send runs, so a refusal cannot block
        // the test. texts_ is replaced on every call and holds the last send only.
        texts_ = testing_support::RefuseBoxesDuring([&] { result = SendIpoVoteEntrusts(Ptrs(v), ptrs, false, false); });
        return result;
    }
    QStringList texts_;
};

TEST_F(IpoVoteSend, SubscriptionsAreKeptReportedAndNeverFilled)
{
    // Moves the last price far away from 12.36, so the price check below can tell whether the
    // subscription price or the market price was stored.
    bo_.exec(QStringLiteral("update tstockinfo set en_last_price = 99 where vc_inter_code = '732981SS'"));
    TDynArrayTIN_SINGLE_ENTRUST v;
    v.push_back(Subscription(111, "732981", "1", 3000, 12.36));
    v.push_back(Subscription(121, "732981", "1", 2000, 12.36));
    ASSERT_EQ(Send(v), 0) << texts_.join(u'\n').toStdString();
    TKWQuery q;
    q.SetSQLText(QStringLiteral("select c_entrust_status, l_deal_amount, en_entrust_price, c_launch_flag from tentrusts "
                                "where c_entrust_direction = 'C' and vc_inter_code = '732981SS' order by l_asset_id"));
    q.Open();
    // Without this the loop could pass over an empty result and check nothing.
    ASSERT_EQ(q.RecordCount(), 2);
    for (q.First(); !q.Eof(); q.Next()) {
        EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("4"));
        EXPECT_EQ(q.Fields(1).AsFloat(), 0) << "the simulated market fills no subscription";
        EXPECT_DOUBLE_EQ(q.Fields(2).AsFloat(), 12.36);
        EXPECT_EQ(q.Fields(3).AsString(), QStringLiteral("7"));
    }
}

TEST_F(IpoVoteSend, RefusedSubscriptionsSayWhy)
{
    // Each case has one reason for refusal: the kind of security, the amount, or the unit. The
    // rest of the entrust is kept acceptable, and the text must name that reason.
    const struct {
        const char* Name;
        int Combi;
        const char* Code;
        const char* Market;
        int Amount;
        const char* Says;
    } cases[] = {
        {"not a subscription code", 111, "600000", "1", 1000, "不是申购类证券"},
        {"above the upper amount of the unit", 111, "732981", "1", 13000, "申购数量超过上限"},
        {"a unit the operator may not trade", 311, "732981", "1", 1000, "交易权限"},
    };
    for (const auto& c : cases) {
        TDynArrayTIN_SINGLE_ENTRUST v;
        v.push_back(Subscription(c.Combi, c.Code, c.Market, c.Amount, 12.36));
        EXPECT_EQ(Send(v), -1) << c.Name;
        EXPECT_TRUE(texts_.join(u'\n').contains(QString::fromUtf8(c.Says)))
            << c.Name << ": " << texts_.join(u'\n').toStdString();
    }
    // The day's earlier subscriptions of the unit count towards the upper amount.
    TDynArrayTIN_SINGLE_ENTRUST first;
    first.push_back(Subscription(111, "732981", "1", 8000, 12.36));
    // 8000 is accepted by itself, so the upper amount lies between 8000 and the 13000 refused
    // above. The next 5000 brings the unit to 13000 again and is refused.
    ASSERT_EQ(Send(first), 0) << texts_.join(u'\n').toStdString();
    TDynArrayTIN_SINGLE_ENTRUST second;
    second.push_back(Subscription(111, "732981", "1", 5000, 12.36));
    EXPECT_EQ(Send(second), -1);
    // The text gives 8000 and not 21000: the 13000 refused in the table was not counted as
    // subscribed.
    EXPECT_TRUE(texts_.join(u'\n').contains(QStringLiteral("已申购8000"))) << texts_.join(u'\n').toStdString();
    TDynArrayTIN_SINGLE_ENTRUST noUpper;
    // The amount is far above the one refused for 732981, which shows that a missing upper amount
    // means no limit rather than a limit of zero.
    noUpper.push_back(Subscription(111, "002981", "2", 50000, 8.2));
    EXPECT_EQ(Send(noUpper), 0) << "no upper amount published: " << texts_.join(u'\n').toStdString();
}

}  // namespace
