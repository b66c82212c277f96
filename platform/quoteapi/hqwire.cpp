/*
 * Turns quote data into byte replies and checks them, and does the same for the frames of the feed
 * link. The Build functions get a zero-filled buffer from start and write fields at fixed offsets,
 * so unwritten bytes read as 0. ValidReply compares a finished reply with the size its type and
 * count imply. Writer assembles a frame, FrameSplitter cuts received bytes back into bodies, and
 * Reader walks the fields of one body; ValidFrame combines Reader and ValidReply to check a whole
 * body.
 */
#include "platform/quoteapi/hqwire.h"

#include <algorithm>
#include <cstring>

namespace hqwire {
namespace {

// The put and get helpers do no bounds checks and never grow the string: the caller must have
// sized the buffer or checked the length first.
void put16(std::string& b, size_t at, uint16_t v)
{
    b[at] = static_cast<char>(v & 0xff);
    b[at + 1] = static_cast<char>(v >> 8);
}
void put32(std::string& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
void putF(std::string& b, size_t at, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(b, at, v);
}
uint16_t get16(std::string_view b, size_t at)
{
    // Each byte passes through uint8_t because char may be signed: a byte 0x80 would otherwise
    // extend its sign over the high byte.
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint32_t get32(std::string_view b, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
    return v;
}
void putCode(std::string& b, size_t at, const std::string& code)
{
    // Shorter codes keep the zeros from start as padding, longer ones are cut, and a code of six
    // bytes has no terminator.
    const size_t n = std::min<size_t>(code.size(), 6);
    std::memcpy(&b[at], code.data(), n);
}

// The size at offset 4 counts the header too: a payload of 8 gives 24. Bytes 8 to 15 stay zero
// until Stamp fills them.
std::string start(uint16_t type, size_t payload)
{
    std::string b(kHeaderBytes + payload, '\0');
    put16(b, 0, type);
    put32(b, 4, static_cast<uint32_t>(b.size()));
    return b;
}

// The words every quote record starts with: open, high, low, last, volume, amount.
void putHead(std::string& b, size_t at, const Quote& q)
{
    put32(b, at, q.open);
    put32(b, at + 4, q.high);
    put32(b, at + 8, q.low);
    put32(b, at + 12, q.last);
    put32(b, at + 16, q.volume);
    putF(b, at + 20, q.amount);
}

// Price and volume alternate, bids from offset 24 and asks from 64, five levels each. words is the
// record's length in 32-bit words: 26 words end at offset 104, so the lot is written only for a
// longer record. BuildLevel2 passes 26 because its sixth bid level begins exactly there, at 36 +
// 104 = 140.
void putStockRecord(std::string& b, size_t at, const Quote& q, int words = 28)
{
    putHead(b, at, q);
    for (int i = 0; i < 5; ++i) {
        put32(b, at + 24 + 8 * i, q.bidPrice[i]);
        put32(b, at + 28 + 8 * i, q.bidVolume[i]);
        put32(b, at + 64 + 8 * i, q.askPrice[i]);
        put32(b, at + 68 + 8 * i, q.askVolume[i]);
    }
    if (words > 26)
        put32(b, at + 104, q.lot);
}

void putHongKongRecord(std::string& b, size_t at, const Quote& q)
{
    putHead(b, at, q);
    put32(b, at + 24, q.bidPrice[0]);
    put32(b, at + 32, q.askPrice[0]);
    for (int i = 0; i < 5; ++i) {
        put32(b, at + 40 + 4 * i, q.bidVolume[i]);
        put32(b, at + 60 + 4 * i, q.askVolume[i]);
    }
    put32(b, at + 80, q.lot);
    put32(b, at + 84, q.extra);
}

void putIndexRecord(std::string& b, size_t at, const Quote& q)
{
    putHead(b, at, q);
    put16(b, at + 26, q.falling);
    put32(b, at + 32, q.buyVolume);
    put32(b, at + 36, q.sellVolume);
    put16(b, at + 44, q.rising);
    put32(b, at + 76, q.volumeDivisor);
}

void putRecord(std::string& b, size_t at, const Quote& q)
{
    // index is tested first, so a quote with both flags set gets the index record.
    if (q.index)
        putIndexRecord(b, at, q);
    else if (q.hongKong)
        putHongKongRecord(b, at, q);
    else
        putStockRecord(b, at, q);
}

bool futures(const Quote& q)
{
    return (q.marketType & 0x4000) != 0;
}

// The futures record of a real-time reply: the head without the amount, open interest, the
// best bid and ask, settlements, limits, lot, yesterday's open interest, average and close.
void putFuturesRecord(std::string& b, size_t at, const Quote& q)
{
    put32(b, at, q.open);
    put32(b, at + 4, q.high);
    put32(b, at + 8, q.low);
    put32(b, at + 12, q.last);
    put32(b, at + 16, q.volume);
    put32(b, at + 20, q.openInterest);
    put32(b, at + 24, q.bidPrice[0]);
    put32(b, at + 28, q.bidVolume[0]);
    put32(b, at + 32, q.askPrice[0]);
    put32(b, at + 36, q.askVolume[0]);
    put32(b, at + 40, q.replacePrice);
    put32(b, at + 44, q.settle);
    put32(b, at + 60, q.upLimit);
    put32(b, at + 64, q.downLimit);
    put32(b, at + 68, q.lot);
    put32(b, at + 72, q.prevOpenInterest);
    put32(b, at + 88, q.average);
    put32(b, at + 92, q.prevClose);
}

}  // namespace

std::string BuildRealTime(const Quote& q)
{
    std::string b = start(kReplyRealTime, kRealTimePayload);
    const size_t p = kHeaderBytes;
    put16(b, p, 1);
    put16(b, p + 4, q.marketType);
    putCode(b, p + 6, q.code);
    put16(b, p + 12, q.minute);
    put32(b, p + 16, q.currentVolume);
    // The futures layout is used in this reply type alone and takes precedence over the index and
    // Hong Kong flags. The record starts at 36, and 28 words of 4 bytes fill the payload up to
    // 148.
    if (futures(q))
        putFuturesRecord(b, p + 36, q);
    else
        putRecord(b, p + 36, q);
    return b;
}

std::string BuildRealTimeEx(const Quote& q)
{
    std::string b = start(kReplyRealTimeEx, kRealTimeExPayload);
    const size_t p = kHeaderBytes;
    put16(b, p, 1);
    put16(b, p + 8, q.marketType);
    putCode(b, p + 10, q.code);
    put16(b, p + 16, q.minute);
    put32(b, p + 20, q.currentVolume);
    putRecord(b, p + 44, q);
    // Payload offset 84 is record offset 40, which putRecord fills with the third bid price of a
    // stock record. The replacement price must therefore be written after it.
    if (futures(q))
        put32(b, p + 84, q.replacePrice);
    put32(b, p + 160, q.extra);
    return b;
}

std::string BuildLevel2(const Quote& q)
{
    std::string b = start(kReplyLevel2, kLevel2Payload);
    const size_t p = kHeaderBytes;
    put32(b, p, 1);
    put16(b, p + 4, q.marketType);
    putCode(b, p + 6, q.code);
    put32(b, p + 12, q.minute);
    put32(b, p + 16, q.currentVolume);
    put32(b, p + 20, q.outsideVolume);
    put32(b, p + 24, q.insideVolume);
    // A stock record is written here whatever index and hongKong say.
    putStockRecord(b, p + 36, q, 26);
    for (int i = 0; i < 5; ++i) {
        put32(b, p + 140 + 8 * i, q.bidPrice[5 + i]);
        put32(b, p + 144 + 8 * i, q.bidVolume[5 + i]);
        put32(b, p + 180 + 8 * i, q.askPrice[5 + i]);
        put32(b, p + 184 + 8 * i, q.askVolume[5 + i]);
    }
    put32(b, p + 220, q.trades);
    putF(b, p + 224, q.totalBidVolume);
    putF(b, p + 228, q.avgBidPrice);
    putF(b, p + 236, q.totalAskVolume);
    putF(b, p + 240, q.avgAskPrice);
    return b;
}

std::string BuildNoQuote(uint16_t type)
{
    // The payload has its full size although nothing is filled in, because ValidReply demands the
    // exact length even with a count of 0.
    const int payload = type == kReplyLevel2       ? kLevel2Payload
                        : type == kReplyRealTimeEx ? kRealTimeExPayload
                                                   : kRealTimePayload;
    return start(type, payload);
}

std::string BuildTrend(const Quote& snapshot, const std::vector<TrendPoint>& points)
{
    // The count on the wire has 16 bits, so points past the first 65535 are left out; buffer and
    // loop use the same clamped number.
    const size_t n = std::min<size_t>(points.size(), 0xffff);
    std::string b = start(kReplyTrend, kTrendPointsAt + kTrendPointBytes * n);
    const size_t p = kHeaderBytes;
    put16(b, p, static_cast<uint16_t>(n));
    // An index snapshot takes the stock layout here, while BuildHisTrend gives it the index
    // layout. The 112 bytes kept for the record end at 140, where the points start.
    if (snapshot.hongKong && !snapshot.index)
        putHongKongRecord(b, p + 28, snapshot);
    else
        putStockRecord(b, p + 28, snapshot);
    for (size_t k = 0; k < n; ++k) {
        put32(b, p + kTrendPointsAt + kTrendPointBytes * k, points[k].price);
        put32(b, p + kTrendPointsAt + kTrendPointBytes * k + 4, points[k].volume);
    }
    return b;
}

std::string BuildHisTrend(const Quote& snapshot, const std::vector<HisTrendPoint>& points)
{
    const size_t n = std::min<size_t>(points.size(), 0xffff);
    std::string b = start(kReplyHisTrend, kHisTrendPointsAt + kHisTrendPointBytes * n);
    const size_t p = kHeaderBytes;
    put32(b, p + 4, snapshot.prevClose);
    if (snapshot.index)
        putIndexRecord(b, p + 8, snapshot);
    else if (snapshot.hongKong)
        putHongKongRecord(b, p + 8, snapshot);
    else
        putStockRecord(b, p + 8, snapshot);
    put16(b, p + 120, static_cast<uint16_t>(n));
    for (size_t k = 0; k < n; ++k) {
        const size_t at = p + kHisTrendPointsAt + kHisTrendPointBytes * k;
        put32(b, at, points[k].price);
        put32(b, at + 4, points[k].volume);
        putF(b, at + 8, points[k].amount);
        put32(b, at + 12, points[k].average);
        put32(b, at + 16, points[k].minute);
    }
    return b;
}

std::string BuildTicks(const std::vector<Tick>& ticks)
{
    std::string b = start(kReplyTick, kTickItemsAt + kTickBytes * ticks.size());
    const size_t p = kHeaderBytes;
    put32(b, p, static_cast<uint32_t>(ticks.size()));
    for (size_t k = 0; k < ticks.size(); ++k) {
        const size_t at = p + kTickItemsAt + kTickBytes * k;
        put32(b, at, ticks[k].time);
        put32(b, at + 4, ticks[k].price);
        put32(b, at + 8, ticks[k].volume);
        put32(b, at + 12, ticks[k].side);
        put32(b, at + 16, ticks[k].serial);
    }
    return b;
}

std::string BuildLimitTicks(const std::vector<LimitTick>& ticks)
{
    std::string b = start(kReplyLimitTick, kLimitTickItemsAt + kLimitTickBytes * ticks.size());
    const size_t p = kHeaderBytes;
    put32(b, p, static_cast<uint32_t>(ticks.size()));
    for (size_t k = 0; k < ticks.size(); ++k) {
        const size_t at = p + kLimitTickItemsAt + kLimitTickBytes * k;
        put32(b, at, ticks[k].minute);
        put32(b, at + 4, ticks[k].price);
        put32(b, at + 8, ticks[k].volume);
        put32(b, at + 20, ticks[k].openInterest);
    }
    return b;
}

std::string BuildTechData(const std::vector<Bar>& bars)
{
    std::string b = start(kReplyTechData, kTechItemsAt + kTechItemBytes * bars.size());
    const size_t p = kHeaderBytes;
    put32(b, p, static_cast<uint32_t>(bars.size()));
    for (size_t k = 0; k < bars.size(); ++k) {
        const size_t at = p + kTechItemsAt + kTechItemBytes * k;
        const Bar& bar = bars[k];
        put32(b, at, bar.date);
        // The casts keep the bit pattern, so a reader gets negative values back by casting to
        // int32_t. Seven words are written and the eighth stays zero.
        put32(b, at + 4, static_cast<uint32_t>(bar.open));
        put32(b, at + 8, static_cast<uint32_t>(bar.high));
        put32(b, at + 12, static_cast<uint32_t>(bar.low));
        put32(b, at + 16, static_cast<uint32_t>(bar.close));
        put32(b, at + 20, static_cast<uint32_t>(bar.amount));
        put32(b, at + 24, bar.volume);
    }
    return b;
}

std::string BuildYesterday(double price)
{
    std::string b = start(kReplyYesterday, 8);
    std::memcpy(&b[kHeaderBytes], &price, 8);
    return b;
}

uint16_t ReplyTypeOf(std::string_view reply)
{
    return reply.size() < 2 ? 0 : get16(reply, 0);
}

bool ValidReply(std::string_view r)
{
    if (r.size() < kHeaderBytes || get32(r, 4) != r.size())
        return false;
    const size_t payload = r.size() - kHeaderBytes;
    const size_t p = kHeaderBytes;
    switch (get16(r, 0)) {
    case kReplyRealTime:
        return payload == kRealTimePayload;
    case kReplyRealTimeEx:
        return payload == kRealTimeExPayload;
    case kReplyLevel2:
        return payload == kLevel2Payload;
    case kReplyTrend:
        // The length test must come before get16 reads the count, which && ensures. Three points,
        // for example, need exactly 140 + 3 * 8 = 164 payload bytes.
        return payload >= kTrendPointsAt && payload == kTrendPointsAt + size_t(kTrendPointBytes) * get16(r, p);
    case kReplyHisTrend:
        return payload >= kHisTrendPointsAt &&
               payload == kHisTrendPointsAt + size_t(kHisTrendPointBytes) * get16(r, p + 120);
    case kReplyTick:
        // The item width is widened to size_t before it meets a count taken from the reply, so
        // with a 64-bit size_t the product cannot wrap; 20 * 0x7fffffff would not fit in 32 bits.
        return payload >= kTickItemsAt && get32(r, p) <= 0x7fffffffu &&
               payload == kTickItemsAt + size_t(kTickBytes) * get32(r, p);
    case kReplyLimitTick:
        return payload >= kLimitTickItemsAt && get32(r, p) <= 0x7fffffffu &&
               payload == kLimitTickItemsAt + size_t(kLimitTickBytes) * get32(r, p);
    case kReplyTechData:
        return payload >= kTechItemsAt && get32(r, p) <= 0x7fffffffu &&
               payload == kTechItemsAt + size_t(kTechItemBytes) * get32(r, p);
    case kReplyYesterday:
        return payload == 8;
    default:
        return false;
    }
}

double YesterdayOf(std::string_view reply)
{
    if (!ValidReply(reply) || ReplyTypeOf(reply) != kReplyYesterday)
        return 0;
    double v;
    std::memcpy(&v, reply.data() + kHeaderBytes, 8);
    return v;
}

uint64_t StampOf(std::string_view reply)
{
    if (reply.size() < kHeaderBytes)
        return 0;
    // The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return get32(reply, 8) | (static_cast<uint64_t>(get32(reply, 12)) << 32);
}

void Stamp(std::string& reply, uint64_t ns)
{
    if (reply.size() < kHeaderBytes)
        return;
    put32(reply, 8, static_cast<uint32_t>(ns));
    put32(reply, 12, static_cast<uint32_t>(ns >> 32));
}

// ---- framing ---------------------------------------------------------------------------

Writer::Writer(Kind kind, uint32_t request)
{
    // Four bytes are held back for the length that frame fills in. Kind and request number make 5
    // bytes, the least a body can have.
    buf_.assign(4, '\0');
    buf_.push_back(static_cast<char>(kind));
    i32(static_cast<int32_t>(request));
}

Writer& Writer::u8(uint8_t v)
{
    buf_.push_back(static_cast<char>(v));
    return *this;
}

Writer& Writer::i32(int32_t v)
{
    const size_t at = buf_.size();
    buf_.resize(at + 4);
    put32(buf_, at, static_cast<uint32_t>(v));
    return *this;
}

Writer& Writer::text(std::string_view v)
{
    // Reader::text refuses anything over kMaxText, so the text is cut here; the limit counts
    // bytes, not characters.
    v = v.substr(0, kMaxText);
    const size_t at = buf_.size();
    buf_.resize(at + 2);
    put16(buf_, at, static_cast<uint16_t>(v.size()));
    buf_.append(v);
    return *this;
}

Writer& Writer::blob(std::string_view v)
{
    // Unlike text, a blob is written whole. The caller has to keep the body within kMaxFrameBytes,
    // or FrameSplitter::next reports the frame as bad.
    i32(static_cast<int32_t>(v.size()));
    buf_.append(v);
    return *this;
}

const std::string& Writer::frame()
{
    // The prefix does not count itself: a SubReply has 1 + 4 + 4 = 9. It is computed anew on each
    // call, so fields may still be added after one.
    put32(buf_, 0, static_cast<uint32_t>(buf_.size() - 4));
    return buf_;
}

Reader::Reader(std::string_view body) : body_(body)
{
    // A body under 5 bytes leaves kind_ at Login, so ok has to be checked before kind is believed.
    if (!need(5))
        return;
    kind_ = static_cast<Kind>(static_cast<uint8_t>(body_[0]));
    request_ = get32(body_, 1);
    pos_ = 5;
}

// A failure sticks: later reads return zero or an empty view, so callers can read all fields and
// check once at the end. pos_ moves only past bytes already checked, so the subtraction cannot
// wrap.
bool Reader::need(size_t n)
{
    if (!ok_ || body_.size() - pos_ < n) {
        ok_ = false;
        return false;
    }
    return true;
}

uint8_t Reader::u8()
{
    if (!need(1))
        return 0;
    return static_cast<uint8_t>(body_[pos_++]);
}

int32_t Reader::i32()
{
    if (!need(4))
        return 0;
    const uint32_t v = get32(body_, pos_);
    pos_ += 4;
    return static_cast<int32_t>(v);
}

std::string_view Reader::text()
{
    if (!need(2))
        return {};
    const uint16_t n = get16(body_, pos_);
    pos_ += 2;
    if (n > kMaxText || !need(n)) {
        ok_ = false;
        return {};
    }
    // The view points into the body given to the constructor and is valid only as long as those
    // bytes are.
    const std::string_view v = body_.substr(pos_, n);
    pos_ += n;
    return v;
}

std::string_view Reader::blob()
{
    // A negative length turns into a huge unsigned number and is refused by the size limit. If i32
    // failed, n is 0 and ok_ is what reports it.
    const uint32_t n = static_cast<uint32_t>(i32());
    if (!ok_ || n > kMaxFrameBytes || !need(n)) {
        ok_ = false;
        return {};
    }
    const std::string_view v = body_.substr(pos_, n);
    pos_ += n;
    return v;
}

bool FrameSplitter::next(std::string& out, bool* bad)
{
    *bad = false;
    if (buf_.size() - pos_ < 4)
        return false;
    const uint32_t n = get32(buf_, pos_);
    // Below 5 there is no room for kind and request number. The bytes stay in the buffer, so later
    // calls report bad again.
    if (n < 5 || n > kMaxFrameBytes) {
        *bad = true;
        return false;
    }
    if (buf_.size() - pos_ - 4 < n)
        return false;
    out.assign(buf_, pos_ + 4, n);
    pos_ += 4 + n;
    // Consumed bytes are erased only when the buffer is used up or more than 65536 have gathered,
    // so that the rest is not moved for every small frame.
    if (pos_ > 65536 || pos_ == buf_.size()) {
        buf_.erase(0, pos_);
        pos_ = 0;
    }
    return true;
}

bool ValidFrame(std::string_view body)
{
    Reader r(body);
    if (!r.ok())
        return false;
    switch (r.kind()) {
    case Kind::Login:
        r.u8(), r.text(), r.text(), r.u8();
        break;
    case Kind::Subscribe:
    case Kind::Unsubscribe:
        if (r.u8() > kSubEx)
            return false;
        r.text(), r.text();
        break;
    case Kind::Query: {
        const uint8_t q = r.u8();
        if (q < kQueryRealTime || q > kQueryLimitTick)
            return false;
        r.text(), r.text(), r.i32(), r.i32();
        break;
    }
    case Kind::LoginReply:
        r.i32(), r.text();
        break;
    case Kind::SubReply:
        r.i32();
        break;
    case Kind::QueryReply: {
        const uint8_t found = r.u8();
        const std::string_view reply = r.blob();
        // found decides about the blob: 1 needs a valid reply, 0 an empty one. A body that ends
        // before found also reads as 0 and empty, and done then refuses it.
        if (found > 1 || (found ? !ValidReply(reply) : !reply.empty()))
            return false;
        break;
    }
    case Kind::Push: {
        if (r.u8() > kSubEx)
            return false;
        r.text(), r.text();
        const std::string_view reply = r.blob();
        const uint16_t t = ReplyTypeOf(reply);
        if (!ValidReply(reply) || (t != kReplyRealTime && t != kReplyRealTimeEx && t != kReplyLevel2))
            return false;
        break;
    }
    default:
        return false;
    }
    // done demands that no read failed and that no bytes are left over, which refuses short and
    // overlong bodies alike.
    return r.done();
}

}  // namespace hqwire
