// Records over the bytes the one reply builder writes, released through a counting
// routine so that every give-back is seen.

#include "quotes/hqpacket.h"

#include "platform/quoteapi/hqwire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// A multiset keeps repeats, so a reply released twice would show a count of 2.
std::multiset<void*> released;
int releaseCount = 0;

void CountingRelease(void* reply)
{
    // The pointer is noted before the memory is freed. The free matches the malloc in Copy, so
    // only replies made there may be released here.
    released.insert(reply);
    ++releaseCount;
    std::free(reply);
}

// Allocates exactly the size of the bytes, with no slack behind them. The record that takes the
// pointer owns it and returns it through CountingRelease.
void* Copy(const std::string& bytes)
{
    void* p = std::malloc(bytes.size());
    std::memcpy(p, bytes.data(), bytes.size());
    return p;
}

int Len(const std::string& bytes)
{
    return static_cast<int>(bytes.size());
}

hqwire::Quote Sample(std::uint16_t type, const char* code)
{
    hqwire::Quote q;
    q.marketType = type;
    q.code = code;
    q.minute = 61;
    q.open = 7800, q.high = 7900, q.low = 7750, q.last = 7850, q.volume = 123456;
    q.currentVolume = 300;
    q.lot = 100;
    // Differs from the last price so that a test can tell which of the two a futures record shows.
    q.replacePrice = 3900600;
    // The levels get distinct prices and volumes, so a field read from the wrong place does not
    // match by chance. The bids run from 7840 down to 7750 and the asks from 7860 up to 7950.
    for (int k = 0; k < 10; ++k) {
        q.bidPrice[k] = 7840 - 10 * k, q.askPrice[k] = 7860 + 10 * k;
        q.bidVolume[k] = 1000 + k, q.askVolume[k] = 2000 + k;
    }
    q.extra = 77;
    return q;
}

class HqPacket : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counters are globals shared by the tests of this process, so each test starts them
        // from zero.
        released.clear();
        releaseCount = 0;
    }
};

}  // namespace

TEST_F(HqPacket, ReplyTypes)
{
    // Null is answered with -1. The function takes no length, so a non-null pointer must lead to
    // at least the bytes that hold the type.
    EXPECT_EQ(GetHqReplyType(nullptr), -1);
    const std::string rt = hqwire::BuildRealTime(Sample(0x1101, "600000"));
    const std::string ex = hqwire::BuildRealTimeEx(Sample(0x1101, "600000"));
    const std::string l2 = hqwire::BuildLevel2(Sample(0x1101, "600000"));
    EXPECT_EQ(GetHqReplyType(rt.data()), 2561);
    EXPECT_EQ(GetHqReplyType(ex.data()), 2575);
    EXPECT_EQ(GetHqReplyType(l2.data()), 2571);
}

TEST_F(HqPacket, RealTimeRecords)
{
    struct Case {
        std::uint16_t type;
        const char* code;
        std::uint32_t last;
        THqSecurityKind kind;
        std::uint32_t shownLast;  // after the futures repair
    };
    const Case cases[] = {
        {0x1101, "600000", 7850, hskStock, 7850},         {0x1101, "600000", 0, hskStock, 0},  // a stock keeps its 0
        {0x4500, "IF2701", 0, hskFutures, 3900600},  // futures show the replacement
        {0x4500, "IF2701", 3912000, hskFutures, 3912000}, {0x2300, "HSI", 19800000, hskHKIndex, 19800000},
        {0x2103, "00700", 368400, hskHKStock, 368400},    {0x1201, "2A01", 10450000, hskIndex, 10450000},
    };
    for (const Case& c : cases) {
        hqwire::Quote q = Sample(c.type, c.code);
        q.last = c.last;
        // True for 0x2300 and 0x2103, which contain the bit, and false for the 0x4500 and 0x1xxx
        // rows.
        q.hongKong = c.type & 0x2000;
        // The flag comes from the expected kind because the type alone does not tell: 0x1201 can
        // be an index or a stock, depending on the code.
        q.index = c.kind == hskIndex || c.kind == hskHKIndex;
        const std::string plain = hqwire::BuildRealTime(q), ex = hqwire::BuildRealTimeEx(q);
        {
            // Each record has its own block, so it has given its reply back before the total is
            // checked at the end.
            TAutoPushHQ r(&CountingRelease);
            ASSERT_TRUE(r.AssignReply(Copy(plain), Len(plain))) << c.code;
            EXPECT_EQ(r.Kind(), c.kind) << c.code;
            EXPECT_EQ(r.LastPrice(), c.shownLast) << c.code;
            EXPECT_EQ(r.MarketType(), c.type);
            EXPECT_EQ(r.Code(), QLatin1String(c.code));
            EXPECT_EQ(r.Minute(), 61);
            EXPECT_EQ(r.CurrentVolume(), 300u);
            // Checked only on the Hong Kong stock row; 7840 and 7860 are the first bid and ask
            // from Sample.
            if (c.kind == hskHKStock) {
                EXPECT_EQ(r.BoardLot(), 100u);
                EXPECT_EQ(r.BidPrice(), 7840u);
                EXPECT_EQ(r.AskPrice(), 7860u);
            }
        }
        {
            TAutoPushHQEx r(&CountingRelease);
            ASSERT_TRUE(r.AssignReply(Copy(ex), Len(ex))) << c.code;
            EXPECT_EQ(r.Kind(), c.kind) << c.code;
            EXPECT_EQ(r.LastPrice(), c.shownLast) << c.code;
            EXPECT_EQ(r.MarketType(), c.type);
            EXPECT_EQ(r.Code(), QLatin1String(c.code));
            EXPECT_EQ(r.Minute(), 61);
            if (c.kind == hskStock) {
                EXPECT_EQ(r.SharesPerLot(), 100u);
                EXPECT_EQ(r.BidPrice(), 7840u);
                EXPECT_EQ(r.AskPrice(), 7860u);
            }
            EXPECT_EQ(r.ExtraWord(), 77u);
        }
    }
    // Seven rows with two records each make 14 releases.
    EXPECT_EQ(releaseCount, 2 * static_cast<int>(std::size(cases)));
}

TEST_F(HqPacket, Level2Record)
{
    hqwire::Quote q = Sample(0x1101, "600000");
    // The two volumes add up to the 123456 of the sample.
    q.outsideVolume = 60000, q.insideVolume = 63456, q.trades = 410;
    const std::string bytes = hqwire::BuildLevel2(q);
    TAnsKwAutoPushLevelHQ r(&CountingRelease);
    ASSERT_TRUE(r.AssignReply(Copy(bytes), Len(bytes)));
    EXPECT_EQ(r.Kind(), hskStock);
    EXPECT_EQ(r.LastPrice(), 7850u);
    EXPECT_EQ(r.OutsideVolume(), 60000u);
    EXPECT_EQ(r.InsideVolume(), 63456u);
    EXPECT_EQ(r.Minute(), 61u);
    // bid 6 .. ask 10 and the trade count sit past the five-level record
    EXPECT_EQ(r.PayloadU32(140), q.bidPrice[5]);
    // Offsets count bytes from the start of the payload. This one is 216, the tenth ask volume,
    // 2009, and the trade count follows in the next four bytes at 220.
    EXPECT_EQ(r.PayloadU32(184 + 8 * 4), q.askVolume[9]);
    EXPECT_EQ(r.PayloadU32(220), 410u);
}

// A quote reply without a quote says false, and is still given back exactly once.
TEST_F(HqPacket, NoQuoteStillReleased)
{
    for (std::uint16_t type : {hqwire::kReplyRealTime, hqwire::kReplyRealTimeEx, hqwire::kReplyLevel2}) {
        const std::string bytes = hqwire::BuildNoQuote(type);
        void* reply = Copy(bytes);
        {
            // Held through the base so that one set of checks serves the three record types. The
            // end of the block destroys the record, and that releases the reply.
            std::unique_ptr<TPayloadHQ> r;
            // Starts as true so that the check below fails unless AssignReply really said false.
            bool ok = true;
            if (type == hqwire::kReplyRealTime) {
                auto p = std::make_unique<TAutoPushHQ>(&CountingRelease);
                ok = p->AssignReply(reply, Len(bytes));
                r = std::move(p);
            } else if (type == hqwire::kReplyRealTimeEx) {
                auto p = std::make_unique<TAutoPushHQEx>(&CountingRelease);
                ok = p->AssignReply(reply, Len(bytes));
                r = std::move(p);
            } else {
                auto p = std::make_unique<TAnsKwAutoPushLevelHQ>(&CountingRelease);
                ok = p->AssignReply(reply, Len(bytes));
                r = std::move(p);
            }
            EXPECT_FALSE(ok) << type;
            // Even when AssignReply says false the record has taken the reply, so the caller must
            // not free it.
            EXPECT_TRUE(r->HasReply());
            EXPECT_EQ(releaseCount, 0);
        }
        EXPECT_EQ(released.count(reply), 1u) << type;
        // malloc may hand out the same address in the next round, and an old entry would then make
        // the count 2.
        released.clear();
        releaseCount = 0;
    }
    TAutoPushHQ none(&CountingRelease);
    // With null there is nothing to own, so nothing is released later either.
    EXPECT_FALSE(none.AssignReply(nullptr));
    EXPECT_FALSE(none.HasReply());
}

TEST_F(HqPacket, SecondAssignGivesTheFirstBack)
{
    const std::string bytes = hqwire::BuildRealTime(Sample(0x1101, "600000"));
    // The two buffers hold equal bytes, so only the pointers tell which one was released.
    void* first = Copy(bytes);
    void* second = Copy(bytes);
    TAutoPushHQ r(&CountingRelease);
    ASSERT_TRUE(r.AssignReply(first, Len(bytes)));
    // Assigning to a record that already holds a reply releases the old one at once, not at
    // destruction.
    ASSERT_TRUE(r.AssignReply(second, Len(bytes)));
    EXPECT_EQ(released.count(first), 1u);
    EXPECT_EQ(released.count(second), 0u);
    r.Clear();
    EXPECT_EQ(released.count(second), 1u);
    r.Clear();  // nothing held: nothing given back
    EXPECT_EQ(releaseCount, 2);
}

TEST_F(HqPacket, ListRecords)
{
    hqwire::Quote snap = Sample(0x1101, "600000");
    snap.prevClose = 7700;
    std::vector<hqwire::HisTrendPoint> his;
    std::vector<hqwire::TrendPoint> trend;
    for (std::uint32_t k = 0; k < 240; ++k) {
        // The values grow with the index, so the last point can be worked out: for k = 239 the
        // price is 7700 + 239 = 7939, the volume 1000 * 240 = 240000 and the amount 1.5 * 239 =
        // 358.5.
        his.push_back({7700 + k, 1000 * (k + 1), 1.5f * k, 0, k});
        trend.push_back({7700 + k, 10 * k});
    }
    const std::string hisBytes = hqwire::BuildHisTrend(snap, his);
    THisTrendHQ h(&CountingRelease);
    ASSERT_TRUE(h.AssignReply(Copy(hisBytes), QStringLiteral("1"), QStringLiteral("600000"), Len(hisBytes)));
    ASSERT_EQ(h.GetCount(), 240);
    EXPECT_EQ(h.PrevClose(), 7700u);
    EXPECT_EQ(h.LastPrice(), 7850u);
    const THisTrendPoint p = ReadHisTrendPoint(h.GetHisTrendItem(239));
    EXPECT_EQ(p.Price, 7939u);
    EXPECT_EQ(p.Volume, 240000u);
    EXPECT_FLOAT_EQ(p.Amount, 1.5f * 239);
    // Valid indexes end at 239; the one after gives null instead of a pointer past the list.
    EXPECT_EQ(h.GetHisTrendItem(240), nullptr);

    const std::string trendBytes = hqwire::BuildTrend(snap, trend);
    TTrendHQ t(&CountingRelease);
    ASSERT_TRUE(t.AssignReply(Copy(trendBytes), QStringLiteral("1"), QStringLiteral("600000"), Len(trendBytes)));
    EXPECT_EQ(t.GetCount(), 240);
    EXPECT_EQ(t.LastPrice(), 7850u);
    EXPECT_EQ(t.BidPrice(), 7840u);
    EXPECT_EQ(t.AskPrice(false), 7860u);

    const std::string empty = hqwire::BuildTrend(snap, {});
    // An empty list is still a good reply: true with a count of 0, unlike a quote reply without a
    // quote. Reusing the record also shows that the earlier 240 points do not linger.
    ASSERT_TRUE(t.AssignReply(Copy(empty), QStringLiteral("1"), QStringLiteral("600000"), Len(empty)));
    EXPECT_EQ(t.GetCount(), 0);

    std::vector<hqwire::Bar> bars(3);
    // Each field rises with k, so the third bar has a Close of 15 + 2 = 17 and a Volume of 5000 +
    // 2 = 5002.
    for (int k = 0; k < 3; ++k)
        bars[k] = {20260101u + k, 10 + k, 20 + k, 5 + k, 15 + k, 1000 + k, 5000u + k};
    const std::string techBytes = hqwire::BuildTechData(bars);
    TTechDataExHQ tech(&CountingRelease);
    ASSERT_TRUE(tech.AssignReply(Copy(techBytes), Len(techBytes)));
    ASSERT_EQ(tech.GetCount(), 3);
    const TTechItem last = ReadTechItem(tech.GetTechItem(2));
    EXPECT_EQ(last.Date, 20260103u);
    EXPECT_EQ(last.Close, 17);
    EXPECT_EQ(last.Volume, 5002u);

    TLevelTick ticks(&CountingRelease);
    const std::string none = hqwire::BuildTicks({});
    // With no ticks the kind stays unset although a market and code were given, so KindSet has to
    // be asked before Kind is relied on.
    ASSERT_TRUE(ticks.AssignReply(Copy(none), QStringLiteral("1"), QStringLiteral("600000"), Len(none)));
    EXPECT_EQ(ticks.GetCount(), 0);
    EXPECT_FALSE(ticks.KindSet());
    const std::string some = hqwire::BuildTicks(std::vector<hqwire::Tick>(12));
    // The same record now gets another security, and its kind follows the new market and code.
    ASSERT_TRUE(ticks.AssignReply(Copy(some), QStringLiteral("H"), QStringLiteral("00700"), Len(some)));
    EXPECT_EQ(ticks.GetCount(), 12);
    EXPECT_TRUE(ticks.KindSet());
    EXPECT_EQ(ticks.Kind(), hskHKStock);
}

// Counts that claim more than the reply holds build only what fits; short quote replies
// read no field past their end.
TEST_F(HqPacket, CountsNeverReachPastTheReply)
{
    hqwire::Quote snap = Sample(0x1101, "600000");
    const std::string his = hqwire::BuildHisTrend(snap, std::vector<hqwire::HisTrendPoint>(10));
    struct Case {
        int cut;       // bytes kept
        int expected;  // points built
    };
    // A point takes 20 bytes and only whole ones count: one byte short leaves 9 of 10, and 80
    // bytes short leaves 6. The three shortest cuts leave no whole point.
    for (const Case c :
         {Case{Len(his), 10}, Case{Len(his) - 1, 9}, Case{Len(his) - 20 * 4, 6}, Case{140, 0}, Case{100, 0}, Case{16, 0}}) {
        THisTrendHQ h(&CountingRelease);
        // a copy of only the bytes kept, so ASan sees any read past them
        ASSERT_TRUE(h.AssignReply(Copy(his.substr(0, c.cut)), QStringLiteral("1"), QStringLiteral("600000"), c.cut));
        EXPECT_EQ(h.GetCount(), c.expected) << c.cut;
        // The values are not needed; reading each point touches its bytes, which exposes one that
        // lies outside the copy.
        for (int k = 0; k < h.GetCount(); ++k)
            ReadHisTrendPoint(h.GetHisTrendItem(k));
        // Only the 16-byte cut gets here. It ends before the price, which then reads as 0.
        if (c.cut < 40) {
            EXPECT_EQ(h.LastPrice(), 0u);
        }
    }

    std::string tech = hqwire::BuildTechData(std::vector<hqwire::Bar>(2));
    // Multiplied by the size of a bar, this count would overflow a 32-bit int, so the limit has to
    // come from the bytes present, which hold two bars.
    tech[16] = '\xff', tech[17] = '\xff', tech[18] = '\xff', tech[19] = '\x7f';  // 2^31-1 bars claimed
    TTechDataExHQ t(&CountingRelease);
    ASSERT_TRUE(t.AssignReply(Copy(tech), Len(tech)));
    EXPECT_EQ(t.GetCount(), 2);

    const std::string rt = hqwire::BuildRealTime(Sample(0x4500, "IF2701"));
    // The code is readable from 28 bytes on and the last price from 68. So 27 gives neither, 60
    // gives the code alone, and 95 gives both, yet AssignReply is still false because the record
    // is not complete.
    for (int cut : {1, 2, 16, 27, 60, 95}) {
        TAutoPushHQ r(&CountingRelease);
        EXPECT_FALSE(r.AssignReply(Copy(rt.substr(0, static_cast<size_t>(cut))), cut)) << cut;
        EXPECT_EQ(r.LastPrice(), cut >= 16 + 52 ? 7850u : 0u) << cut;
        EXPECT_EQ(r.Code(), cut >= 16 + 12 ? QStringLiteral("IF2701") : QString()) << cut;
    }
    EXPECT_EQ(releaseCount, 6 + 6);  // the bars record still holds its reply
}

TEST(HqFloat, Tolerance)
{
    // The allowed gap depends on the size of the values, but not in proportion: at 100 a gap of
    // 5e-6 still counts as equal, while at 5 a gap of 2e-9 does not. Zero equals zero, but not
    // 1e-8.
    EXPECT_TRUE(HqFloatEqual(0, 0));
    EXPECT_FALSE(HqFloatEqual(0, 1e-8));
    EXPECT_TRUE(HqFloatEqual(100, 100 + 5e-6));
    EXPECT_FALSE(HqFloatEqual(100, 100 + 2e-5));
    EXPECT_FALSE(HqFloatEqual(5, 5 + 2e-9));
}
