// Snapshot quotes through the back office's quote detail services, from the feed's quotes:
// repeated securities, the futures reply's fields, unknown securities, a result array
// shorter than the reply, and a failed call.

#include "orders/desk/gethqservice.h"

#include "backoffice/feed/quotedetailservices.h"
#include "backoffice/feed/quotefeed.h"
#include "orders/services/entrust/tests/orderdesk.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using orders::GetHqDetail;
using orders::TGetHqInput;
using orders::TOutHQDetail;

class HqDetail : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        QuoteFeedOptions o;
        o.port = 0;
        // A fixed clock and no ticks keep the feed still, so the prices set below are those the
        // services answer with, however long a test takes.
        o.clock = FeedClockMode::Fixed;
        o.minute = 60;
        o.ticksPerSecond = 0;
        // Prices are given to the feed in thousandths: 7850 comes back as a previous close of
        // 7.85. The last number, 100, comes back as PerHand.
        o.securities = {{"1", "600000", QStringLiteral("浦发银行"), 7850, 100}};
        feed_ = std::make_unique<QuoteFeed>(o);
        feed_->start();
        // The services work on this feed, so it has to exist and be started first. The back office
        // they are installed in comes from the base's SetUp.
        InstallQuoteDetailServices(bo_.office(), *feed_);
        feed_->setQuote(QStringLiteral("1"), QStringLiteral("600000"),
                        QJsonObject{{"last", 7900},
                                    {"high", 7990},
                                    {"low", 7800},
                                    {"bid1", 7890},
                                    {"bid5", 7850},
                                    {"ask1", 7910},
                                    {"ask5", 7950}});
        // A second buy level is set on purpose, while the futures test expects BuyPrice2 to be 0.
        // The zero therefore comes from the futures reply having no such field, not from a quote
        // without a value.
        feed_->setQuote(QStringLiteral("7"), QStringLiteral("IF2606"),
                        QJsonObject{{"last", 3850200},
                                    {"high", 3860000},
                                    {"low", 3840000},
                                    {"bid1", 3850000},
                                    {"bid2", 3849800},
                                    {"ask1", 3850400}});
    }
    void TearDown() override
    {
        // The services go before the feed they were installed with. In the other order a call
        // could still reach a service whose feed is already destroyed.
        bo_.services().remove(QStringLiteral("svc_gethq_detail"));
        bo_.services().remove(QStringLiteral("svc_getQHhq_detail"));
        bo_.services().remove(QStringLiteral("svc_getQHhq_simple"));
        feed_->stop();
        feed_.reset();
        OrderDesk::TearDown();
    }
    // Turns pairs of market and report code into requests in the order given, duplicates included.
    // The tests rely on this order, since results are matched to requests by index.
    static std::vector<TGetHqInput> Requests(std::initializer_list<std::pair<const char*, const char*>> codes)
    {
        std::vector<TGetHqInput> out;
        for (const auto& [market, code] : codes) {
            TGetHqInput r;
            r.c_market_no = QString::fromLatin1(market);
            r.vc_report_code = QString::fromLatin1(code);
            out.push_back(r);
        }
        return out;
    }
    std::unique_ptr<QuoteFeed> feed_;
};

TEST_F(HqDetail, OneSecurityTwiceGivesTwoResults)
{
    const auto requests = Requests({{"1", "600000"}, {"1", "600000"}, {"2", "999999"}});
    // The slots start out null, one for each request. GetHqDetail fills them, which is why each is
    // asserted before it is read.
    std::vector<std::unique_ptr<TOutHQDetail>> results(requests.size());
    ASSERT_TRUE(GetHqDetail(orders::kHqDetailStock, requests, results));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(results[i]);
        EXPECT_EQ(results[i]->MarketNo, QStringLiteral("1"));
        EXPECT_EQ(results[i]->ReportCode, QStringLiteral("600000"));
        EXPECT_DOUBLE_EQ(results[i]->LastPrice, 7.90);
        // The quote sets no previous close. This value comes from the security's own entry in the
        // feed options, and so does PerHand below.
        EXPECT_DOUBLE_EQ(results[i]->PreClosePrice, 7.85);
        EXPECT_DOUBLE_EQ(results[i]->HighPrice, 7.99);
        EXPECT_DOUBLE_EQ(results[i]->BuyPrice5, 7.85);
        EXPECT_DOUBLE_EQ(results[i]->SellPrice1, 7.91);
        EXPECT_DOUBLE_EQ(results[i]->PerHand, 100);
        // Ten percent above 7.85 is 8.635, which is no whole cent. The tolerance of 0.006 accepts
        // both 8.63 and 8.64.
        EXPECT_NEAR(results[i]->UpLimitPrice, 8.635, 0.006) << "the master's limit";
        EXPECT_DOUBLE_EQ(results[i]->SettlementPrice, 0);
    }
    ASSERT_TRUE(results[2]);
    // An unknown code still takes its slot and keeps its code, so the results after it would not
    // shift against their requests.
    EXPECT_EQ(results[2]->ReportCode, QStringLiteral("999999"));
    EXPECT_DOUBLE_EQ(results[2]->LastPrice, 0) << "an unknown security answers zeros";
}

TEST_F(HqDetail, FuturesLeaveTheStockFieldsAtZero)
{
    const auto requests = Requests({{"7", "IF2606"}});
    std::vector<std::unique_ptr<TOutHQDetail>> results(1);
    ASSERT_TRUE(GetHqDetail(orders::kHqDetailFutures, requests, results));
    const TOutHQDetail& f = *results[0];
    // Futures prices are in thousandths as well, so 3850200 is 3850.2.
    EXPECT_DOUBLE_EQ(f.LastPrice, 3850.2);
    EXPECT_DOUBLE_EQ(f.BuyPrice1, 3850.0);
    EXPECT_DOUBLE_EQ(f.SellPrice1, 3850.4);
    for (double stockOnly :
         {f.UpLimitPrice, f.DownLimitPrice, f.BuyPrice2, f.BuyPrice5, f.SellPrice2, f.SellPrice5, f.PerHand})
        EXPECT_DOUBLE_EQ(stockOnly, 0);
}

TEST_F(HqDetail, ResultsShorterThanTheReplyStopAtTheirSize)
{
    const auto requests = Requests({{"1", "600000"}, {"1", "600000"}});
    // Two requests meet one slot. The surplus answer is dropped: the vector is not enlarged,
    // nothing is written past its end, and the call still counts as a success.
    std::vector<std::unique_ptr<TOutHQDetail>> results(1);
    ASSERT_TRUE(GetHqDetail(orders::kHqDetailStock, requests, results));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0]);
}

TEST_F(HqDetail, FailedCallLeavesTheResultsUntouched)
{
    // The failure is put on the stock service by name, the one that kHqDetailStock calls.
    bo_.office().failService(QStringLiteral("svc_gethq_detail"), 5, QStringLiteral("行情服务不可用"));
    std::vector<std::unique_ptr<TOutHQDetail>> results(1);
    EXPECT_FALSE(GetHqDetail(orders::kHqDetailStock, Requests({{"1", "600000"}}), results));
    // The slot is still null, so after a false return a caller must not read the results.
    EXPECT_FALSE(results[0]);
}

}  // namespace
