#pragma once
// What the quote library and the quote feed share: the reply layouts the readers of
// quotes rely on (one builder for library, feed and tests), their validation, and the
// framing of the feed link. Everything here is plain bytes, little-endian, bounds-checked:
// a frame or reply that lies about its sizes is refused, never read past.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hqwire {

// ---- replies -------------------------------------------------------------------------

constexpr int kHeaderBytes = 16;
// Type words of the first reply word. The three quote types are fixed by the readers;
// the others are ours.
enum ReplyType : uint16_t {
    kReplyRealTime = 2561,
    kReplyLevel2 = 2571,
    kReplyRealTimeEx = 2575,
    kReplyTrend = 0x0301,
    kReplyHisTrend = 0x0302,
    kReplyTick = 0x0303,
    kReplyTechData = 0x0304,
    kReplyYesterday = 0x0305,
    kReplyLimitTick = 0x0306,
};

// Fixed payload sizes of the quote replies and the item widths of the lists.
constexpr int kRealTimePayload = 148;
constexpr int kRealTimeExPayload = 164;
constexpr int kLevel2Payload = 244;
constexpr int kTrendPointsAt = 140;  // payload offset of the first trend point
constexpr int kTrendPointBytes = 8;
constexpr int kHisTrendPointsAt = 124;
constexpr int kHisTrendPointBytes = 20;
constexpr int kTickItemsAt = 16;
constexpr int kTickBytes = 20;
constexpr int kTechItemsAt = 4;
constexpr int kTechItemBytes = 32;
constexpr int kLimitTickItemsAt = 8;  // payload offset: the count at 0, then four bytes not read
constexpr int kLimitTickBytes = 24;

// What one security shows at one moment. Prices in thousandths.
struct Quote {
    uint16_t marketType = 0;
    std::string code;     // quote code, at most 6 characters on the wire
    uint16_t minute = 0;  // minute index of the trading day
    uint32_t open = 0, high = 0, low = 0, last = 0, volume = 0;
    float amount = 0;
    uint32_t prevClose = 0;
    uint32_t bidPrice[10] = {}, bidVolume[10] = {}, askPrice[10] = {}, askVolume[10] = {};
    uint32_t lot = 100;
    uint32_t currentVolume = 0, outsideVolume = 0, insideVolume = 0, trades = 0;
    // futures: shown in place of a last price of 0 (the previous settlement)
    uint32_t replacePrice = 0;
    // futures: open interest now and at yesterday's close, settlement, day limits, average
    uint32_t openInterest = 0, prevOpenInterest = 0, settle = 0, upLimit = 0, downLimit = 0, average = 0;
    // indexes
    uint16_t rising = 0, falling = 0;
    uint32_t buyVolume = 0, sellVolume = 0, volumeDivisor = 100;
    float totalBidVolume = 0, avgBidPrice = 0, totalAskVolume = 0, avgAskPrice = 0;
    uint32_t extra = 0;     // the further word readers keep with their display record
    bool index = false;     // index record instead of the stock record
    bool hongKong = false;  // Hong Kong record
};

struct TrendPoint {
    uint32_t price = 0, volume = 0;
};
struct HisTrendPoint {
    uint32_t price = 0, volume = 0;
    float amount = 0;
    uint32_t average = 0, minute = 0;
};
struct Tick {
    uint32_t time = 0, price = 0, volume = 0, side = 0, serial = 0;
};
// One recent trade of a futures contract: its trading-minute index, price (thousandths) and the
// day's cumulative volume and open interest after it.
struct LimitTick {
    uint32_t minute = 0, price = 0, volume = 0, openInterest = 0;
};
struct Bar {
    uint32_t date = 0;
    int32_t open = 0, high = 0, low = 0, close = 0, amount = 0;
    uint32_t volume = 0;
};

// Builders: the whole reply, header included.
std::string BuildRealTime(const Quote& q);
std::string BuildRealTimeEx(const Quote& q);
std::string BuildLevel2(const Quote& q);
std::string BuildNoQuote(uint16_t type);  // a quote reply whose count is 0
std::string BuildTrend(const Quote& snapshot, const std::vector<TrendPoint>& points);
std::string BuildHisTrend(const Quote& snapshot, const std::vector<HisTrendPoint>& points);
std::string BuildTicks(const std::vector<Tick>& ticks);
// Items of 24 bytes: minute +0, price +4, volume +8, two words nobody reads, open interest +20.
std::string BuildLimitTicks(const std::vector<LimitTick>& ticks);
std::string BuildTechData(const std::vector<Bar>& bars);
std::string BuildYesterday(double price);

uint16_t ReplyTypeOf(std::string_view reply);  // 0 when too short
// True when the reply is one of ours, long enough for its fixed fields and every item
// its count announces.
bool ValidReply(std::string_view reply);
// The previous close of a BuildYesterday reply, in thousandths as every price of the wire; 0
// when it is not one.
double YesterdayOf(std::string_view reply);
// The send time the feed stamps into header bytes 8..15 (ns, steady clock); 0 when none.
uint64_t StampOf(std::string_view reply);
void Stamp(std::string& reply, uint64_t ns);

// ---- feed link -----------------------------------------------------------------------
// A frame: 4-byte little-endian body length, then the body: kind byte, 32-bit request
// number, fields. Texts are 16-bit length + bytes, blobs 32-bit length + bytes.

constexpr uint32_t kMaxFrameBytes = 1u << 20;
constexpr uint32_t kMaxText = 256;

enum class Kind : uint8_t {
    Login = 0x01,      // channel u8, user, password, level u8
    Subscribe = 0x02,  // sub kind u8, market, code
    Unsubscribe = 0x03,
    Query = 0x04,       // query kind u8, market, code, a i32, b i32
    LoginReply = 0x81,  // result i32, text
    SubReply = 0x82,    // result i32
    QueryReply = 0x83,  // found u8, reply blob
    Push = 0x84,        // sub kind u8, market, code, reply blob
};

enum SubKind : uint8_t { kSubPlain = 0, kSubLevel2 = 1, kSubEx = 2 };
enum QueryKind : uint8_t {
    kQueryRealTime = 1,
    kQueryRealTimeEx = 2,
    kQueryTrend = 3,
    kQueryHisTrend = 4,
    kQueryTech = 5,
    kQueryYesterday = 6,
    kQueryTicks = 7,
    kQueryLimitTick = 8,  // a: how many of the last trades
};

class Writer {
public:
    Writer(Kind kind, uint32_t request);
    Writer& u8(uint8_t v);
    Writer& i32(int32_t v);
    Writer& text(std::string_view v);  // cut to kMaxText
    Writer& blob(std::string_view v);
    // The finished frame, length prefix included.
    const std::string& frame();

private:
    std::string buf_;
};

class Reader {
public:
    explicit Reader(std::string_view body);
    Kind kind() const { return kind_; }
    uint32_t request() const { return request_; }
    bool ok() const { return ok_; }
    bool done() const { return ok_ && pos_ == body_.size(); }
    uint8_t u8();
    int32_t i32();
    std::string_view text();
    std::string_view blob();

private:
    bool need(size_t n);
    std::string_view body_;
    size_t pos_ = 0;
    bool ok_ = true;
    Kind kind_ = Kind::Login;
    uint32_t request_ = 0;
};

// Takes whole frames off the front of a receive buffer. Returns false when the buffer
// starts with a length the link refuses (the peer must be dropped).
class FrameSplitter {
public:
    void append(const char* data, size_t n) { buf_.append(data, n); }
    // Next whole body into out; false with *bad unset when more bytes are needed.
    bool next(std::string& out, bool* bad);

private:
    std::string buf_;
    size_t pos_ = 0;
};

// Does a whole frame (body) read as its kind says, every field in range?
bool ValidFrame(std::string_view body);

}  // namespace hqwire
