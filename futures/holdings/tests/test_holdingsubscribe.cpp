// The holdings subscription over a real back office: what it subscribes for lina, which pushed
// rows it queues, how its worker hands a batch to the panes (once, also when a handler fails),
// and its end while pushes keep coming.

#include "futures/holdings/holdingsubscribe.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "orders/services/entrust/tests/orderdesk.h"
#include "testing/pushbody.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace futures;
using testing_support::PushBody;
using testing_support::UnpackedPush;

// Each test starts from the same operator and the same loaded tables. Rows reach the manager
// through Push, and with the Manual() options left as they are a pass happens when the test calls
// TreatSubEntrust, so queue counts can be compared exactly.
class HoldingSubscribe : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        ActAs(QStringLiteral("3"));  // lina
        RefreshMemStore(QStringLiteral("topfundright,tfundinfo,tasset,topmenurights"));
    }
    // A worker that never wakes by itself: the test runs its passes.
    static THoldingSubscribeManager::TOptions Manual()
    {
        THoldingSubscribeManager::TOptions o;
        o.Subscribe = false;
        // 3600 * 1000 ms is one hour, far longer than a test lasts, so no pass of the worker's own
        // can empty the queue between a push and the check after it.
        o.Timing.StartDelayMs = 3600 * 1000;
        return o;
    }
    // The type string and the row type are independent here, so the caller has to pair them; one
    // case below sends notice rows under a type the manager does not read.
    template <typename Row>
    static void Push(THoldingSubscribeManager& m, QLatin1StringView type, const std::vector<Row>& rows)
    {
        UnpackedPush p(PushBody(rows));
        // The packet lives in p and is gone when Push returns, so whatever a later pass hands to
        // the panes must have been taken from it during this call.
        m.SubscribeReceive(QString(type), QStringLiteral("1"), &p.packet);
    }
};

// A deal on unit 31, one that lina trades. The two serials are the caller's: they tell the rows of
// a batch apart, and a deal serial of 0 stands for a missing one.
pushes::TPUSH_REALDEAL Deal(int entrust, int deal)
{
    pushes::TPUSH_REALDEAL d;
    d.l_entrust_serial_no = entrust;
    d.l_realdeal_serial_no = deal;
    d.l_asset_id = 31;
    d.vc_inter_code = QStringLiteral("IF2701ZJ");
    d.c_entrust_direction = QStringLiteral("V");
    d.l_deal_amount = 1;
    return d;
}

// The unit decides whether the notice is kept: 0 counts as every unit, 31 is hers, while 11 and 3
// are refused.
pushes::TPUSH_POSITIONNOTICE Notice(int asset)
{
    pushes::TPUSH_POSITIONNOTICE n;
    n.l_asset_id = asset;
    n.vc_inter_code = QStringLiteral("IF2701ZJ");
    return n;
}

TEST_F(HoldingSubscribe, SubscribesEveryFuturesUnitThenTheNoticesOnce)
{
    THoldingSubscribeManager m;
    const auto subs = m.Subscriptions();
    ASSERT_FALSE(subs.empty());
    // The notices come last and once, with the plain filter 1 in place of a unit's filter. The
    // size check and the loop below rely on that one trailing entry.
    EXPECT_EQ(subs.back(), std::make_pair(QString(pushes::kPositionNotice), QStringLiteral("1")));
    // Per unit the four kinds in their order, under the unit's filter.
    ASSERT_EQ((subs.size() - 1) % 4, 0u);
    ASSERT_GE(subs.size(), 5u) << "lina trades futures on unit 31";
    bool unit31 = false;
    // Stops before the trailing notice entry: with 5 entries only i = 0 is visited. Since the size
    // less one is a multiple of 4, i + k stays inside the list.
    for (size_t i = 0; i + 1 < subs.size(); i += 4) {
        const QString filter = subs[i].second;
        EXPECT_TRUE(filter.startsWith(QStringLiteral("l_asset_id="))) << filter.toStdString();
        const QLatin1StringView order[] = {pushes::kFutureRealDeal, pushes::kFutureWaste, pushes::kFutureWithdraw,
                                           pushes::kFutureEntrustAdd};
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(subs[i + k].first, QString(order[k]));
            EXPECT_EQ(subs[i + k].second, filter);
        }
        // Collected over all groups, because unit 31 may stand anywhere among her units.
        unit31 = unit31 || filter == QStringLiteral("l_asset_id=31");
    }
    EXPECT_TRUE(unit31);
}

TEST_F(HoldingSubscribe, QueuesOnlyTheRowsItKeeps)
{
    THoldingSubscribeManager m(Manual());
    // The closures share m and run in table order, so the queue keeps growing; queued is the
    // increase by one case, not the total. A full run leaves 1 + 1 + 1 + 3 = 6 rows.
    const struct {
        const char* what;
        std::function<void()> push;
        size_t queued;
    } cases[] = {
        {"a deal without its deal serial", [&] { Push(m, pushes::kFutureRealDeal, std::vector{Deal(5, 0)}); }, 0},
        {"the deal with its serial", [&] { Push(m, pushes::kFutureRealDeal, std::vector{Deal(5, 7)}); }, 1},
        {"a notice for every unit", [&] { Push(m, pushes::kPositionNotice, std::vector{Notice(0)}); }, 1},
        {"a notice of her unit", [&] { Push(m, pushes::kPositionNotice, std::vector{Notice(31)}); }, 1},
        {"a notice of another operator's unit", [&] { Push(m, pushes::kPositionNotice, std::vector{Notice(11)}); }, 0},
        {"a notice of unit 3, a prefix of hers", [&] { Push(m, pushes::kPositionNotice, std::vector{Notice(3)}); }, 0},
        {"a type it does not read", [&] { Push(m, QLatin1StringView("1099"), std::vector{Notice(0)}); }, 0},
        {"three deal rows, one each",
         [&] {
             // Two of these deals belong to entrust 1 and still count separately: rows are not
             // merged by entrust.
             Push(m, pushes::kFutureRealDeal, std::vector{Deal(1, 1), Deal(1, 2), Deal(2, 3)});
         },
         3},
    };
    for (const auto& c : cases) {
        const size_t before = m.QueuedCount();
        c.push();
        EXPECT_EQ(m.QueuedCount() - before, c.queued) << c.what;
    }
}

TEST_F(HoldingSubscribe, HandsEachBatchOnceAndFreesIt)
{
    THoldingSubscribeManager m(Manual());
    // no pane: moved and freed
    Push(m, pushes::kFutureRealDeal, std::vector{Deal(1, 1)});
    // Runs the pass on the test's own thread, so its effects are complete when the call returns.
    // Without a handler the batch still leaves the queue and counts as handed over.
    m.Worker().TreatSubEntrust();
    EXPECT_EQ(m.QueuedCount(), 0u);
    EXPECT_EQ(m.Worker().HandOvers(), 1);

    std::vector<int> quoteSeen, holdingSeen;
    m.Worker().SetOnQuotePaneData(
        [&](const TDealList& d, const TWasteList&, const TWithdrawList&, const TEntAddList&, const TNoticeList& n) {
            for (const auto& x : d)
                quoteSeen.push_back(x->l_realdeal_serial_no);
            // The notice count is stored negated so that it cannot be mistaken for a deal serial.
            // The throw comes after the recording, which shows that the handler had received the
            // whole batch.
            quoteSeen.push_back(-int(n.size()));
            throw KwError(QStringLiteral("the quote pane failed"));
        });
    m.Worker().SetOnHoldingPaneData(
        [&](const TDealList& d, const TWasteList&, const TWithdrawList&, const TEntAddList&, const TNoticeList&) {
            for (const auto& x : d)
                holdingSeen.push_back(x->l_realdeal_serial_no);
        });
    // Both pushes precede the pass, so two deals and one notice arrive in a single batch: 2, 3 and
    // then -1.
    Push(m, pushes::kFutureRealDeal, std::vector{Deal(2, 2), Deal(2, 3)});
    Push(m, pushes::kPositionNotice, std::vector{Notice(0)});
    m.Worker().TreatSubEntrust();
    EXPECT_EQ(quoteSeen, (std::vector<int>{2, 3, -1}));
    EXPECT_EQ(holdingSeen, (std::vector<int>{2, 3})) << "the second handler runs after the first failed";
    // The next batch carries only what came since: a failed batch is not handed over again.
    Push(m, pushes::kFutureRealDeal, std::vector{Deal(3, 4)});
    // The quote handler is still set and throws again. Had the failed batch been kept, holdingSeen
    // would read 2, 3, 2, 3, 4.
    m.Worker().TreatSubEntrust();
    EXPECT_EQ(holdingSeen, (std::vector<int>{2, 3, 4}));
    // A cleared slot is never called again.
    m.Worker().SetOnHoldingPaneData({});
    Push(m, pushes::kFutureRealDeal, std::vector{Deal(3, 5)});
    m.Worker().TreatSubEntrust();
    EXPECT_EQ(holdingSeen, (std::vector<int>{2, 3, 4}));
}

// The worker as it runs, fed from several delivery threads while a pane's slot comes and goes;
// the manager ends with pushes still arriving (ThreadSanitizer and AddressSanitizer watch).
TEST_F(HoldingSubscribe, EndsWhilePushesArrive)
{
    // Starting at once and napping 1 ms, the worker now makes its passes itself, concurrently with
    // the pushes.
    THoldingSubscribeManager::TOptions o = Manual();
    o.Timing.StartDelayMs = 0;
    o.Timing.NapMs = 1;
    auto m = std::make_unique<THoldingSubscribeManager>(o);
    std::mutex lock;
    std::condition_variable seen;
    int deals = 0;
    m->Worker().SetOnHoldingPaneData(
        [&](const TDealList& d, const TWasteList&, const TWithdrawList&, const TEntAddList&, const TNoticeList&) {
            // The handler runs on the worker's thread while the test waits on deals, so both sides
            // take the lock.
            std::lock_guard g(lock);
            deals += int(d.size());
            seen.notify_all();
        });
    std::vector<std::thread> senders;
    // 4 threads of 250 pushes make the 1000 deals awaited below. Serials do not overlap between
    // threads: t = 3 sends 3001 to 3250. t is captured by value because the loop goes on changing
    // it.
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&m, t] {
            for (int i = 1; i <= 250; ++i)
                Push(*m, pushes::kFutureRealDeal, std::vector{Deal(t, t * 1000 + i)});
        });
    for (auto& s : senders)
        s.join();
    {
        std::unique_lock l(lock);
        // The predicate is tested before sleeping, so a last batch that arrived before this wait
        // is not missed. The 60 seconds only bound a failing run.
        ASSERT_TRUE(seen.wait_for(l, std::chrono::seconds(60), [&] { return deals == 1000; })) << deals;
    }
    std::atomic<bool> more{true};
    std::thread late([&] {
        while (more)
            Push(*m, pushes::kFutureRealDeal, std::vector{Deal(9, 9)});
    });
    // Clears the slot while the late thread is still pushing, so the change can coincide with a
    // running pass.
    m->Worker().SetOnHoldingPaneData({});
    more = false;
    // The late thread dereferences m, so it has to be joined before the reset; rows it pushed last
    // may still be queued when the manager is destroyed.
    late.join();
    m.reset();
}

}  // namespace
