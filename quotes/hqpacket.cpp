/*
 * Wraps a raw reply buffer in a record that owns it and finds the items inside. An AssignReply
 * first clears the old reply, then Hold notes the new one with its byte limit, and AddItems stores
 * pointers to the items that fit that limit. The pointers lead into the buffer itself, so they end
 * with it; the free Read functions turn one into a struct of values. Records attached through
 * Start can also carry a security kind, and the two real-time ones may write a repaired price back
 * into the buffer.
 */
#include "quotes/hqpacket.h"

#include "framework/data/common/debuginterface.h"
#include "quotes/hqinterface.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

// The payload accessors in the header add a literal 16, so the two must change together.
constexpr std::size_t kPayloadAt = 16;

std::uint32_t Load32(const std::uint8_t* p)
{
    // Each byte is widened before its shift, so a top byte of 0x80 or more never lands in the sign
    // bit of an int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void Store32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

float LoadFloat(const std::uint8_t* p)
{
    const std::uint32_t v = Load32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

// Its address also marks a reply as the library's own: Hold asks the library for a length only
// when release_ points here.
void LibraryRelease(void* reply)
{
    HqFreeBuffer(reply);
}

}  // namespace

int GetHqReplyType(const void* reply)
{
    if (!reply)
        return -1;
    const auto* p = static_cast<const std::uint8_t*>(reply);
    // The low byte comes first: bytes 0x01, 0x0A give 1 + 10 * 256 = 2561. The result stays within
    // 0 to 65535, so it cannot be mistaken for the -1 of a null reply.
    return p[0] | (p[1] << 8);
}

// Only a picks the tolerance, so the order of the arguments matters: 10.000005 against 10 is
// equal, 10 against 10.000005 is not.
bool HqFloatEqual(double a, double b)
{
    return std::fabs(a - b) < (a > 10 ? 1e-5 : 1e-9);
}

THisTrendPoint ReadHisTrendPoint(const std::uint8_t* item)
{
    if (!item)
        return {0, 0, 0};
    return {Load32(item), Load32(item + 4), LoadFloat(item + 8)};
}

TTechItem ReadTechItem(const std::uint8_t* item)
{
    if (!item)
        return {};
    TTechItem t;
    t.Date = Load32(item);
    t.Open = static_cast<std::int32_t>(Load32(item + 4));
    t.High = static_cast<std::int32_t>(Load32(item + 8));
    t.Low = static_cast<std::int32_t>(Load32(item + 12));
    t.Close = static_cast<std::int32_t>(Load32(item + 16));
    t.Amount = static_cast<std::int32_t>(Load32(item + 20));
    t.Volume = Load32(item + 24);
    return t;
}

TTickItem ReadTickItem(const std::uint8_t* item)
{
    if (!item)
        return {};
    return {Load32(item), Load32(item + 4), Load32(item + 8), Load32(item + 20)};
}

// ---- TBaseHQ ----------------------------------------------------------------------------

TBaseHQ::TBaseHQ(THqReleaseRoutine release) : release_(release ? release : &LibraryRelease) { }

TBaseHQ::~TBaseHQ()
{
    try {
        Clear();
    } catch (const std::exception& e) {
        // The library went away under a held reply: nothing to give it back to.
        DebugInfo(QStringLiteral("HQPacket"), QString::fromUtf8(e.what()), 3);
    }
}

void TBaseHQ::Clear()
{
    if (!reply_)
        return;
    items_.clear();
    // The fields are reset before the release call, so a routine that throws leaves an empty
    // record and the buffer is not released twice.
    void* reply = reply_;
    reply_ = nullptr;
    length_ = -1;
    limit_ = 0;
    release_(reply);
}

// Overwrites reply_ without releasing it, so callers run Clear first. A length given as 0 or more
// wins over asking the library.
void TBaseHQ::Hold(void* reply, int length)
{
    reply_ = static_cast<std::uint8_t*>(reply);
    length_ = length >= 0 ? length : (release_ == &LibraryRelease ? HqGetBufferSize(reply) : -1);
    // A library that cannot tell a length is trusted with its counts.
    limit_ = length_ >= 0 ? static_cast<std::size_t>(length_) : std::numeric_limits<std::size_t>::max();
}

void TBaseHQ::AddItems(std::int64_t count, std::size_t first, std::size_t width)
{
    if (count <= 0)
        return;
    std::size_t n = static_cast<std::size_t>(count);
    if (limit_ < first)
        return;
    // The check above keeps this unsigned subtraction from wrapping. With a limit of 180, first
    // 156 and width 8 there is room for (180 - 156) / 8 = 3 items, even if the count says 10; a
    // partial last item is dropped.
    n = std::min(n, (limit_ - first) / width);
    items_.reserve(n);
    for (std::size_t k = 0; k < n; ++k)
        items_.push_back(reply_ + first + width * k);
}

std::uint16_t TBaseHQ::ReplyU16(std::size_t offset) const
{
    if (!reply_ || !Fits(offset + 2))
        return 0;
    return static_cast<std::uint16_t>(reply_[offset] | (reply_[offset + 1] << 8));
}

std::uint32_t TBaseHQ::ReplyU32(std::size_t offset) const
{
    if (!reply_ || !Fits(offset + 4))
        return 0;
    return Load32(reply_ + offset);
}

float TBaseHQ::ReplyFloat(std::size_t offset) const
{
    if (!reply_ || !Fits(offset + 4))
        return 0;
    return LoadFloat(reply_ + offset);
}

// ---- records with a payload --------------------------------------------------------------

bool TPayloadHQ::Start(void* reply, int length)
{
    Clear();
    ClearKind();
    payload_ = nullptr;
    if (!reply)
        return false;
    Hold(reply, length);
    payload_ = reply_ + kPayloadAt;
    return true;
}

QString TPayloadHQ::PayloadCode(std::size_t offset) const
{
    if (!reply_ || !Fits(kPayloadAt + offset + 6))
        return {};
    const char* p = reinterpret_cast<const char*>(payload_ + offset);
    std::size_t n = 6;
    while (n > 0 && (p[n - 1] == '\0' || p[n - 1] == ' '))
        --n;
    return QString::fromLatin1(p, static_cast<qsizetype>(n));
}

// Reads the code straight from payload_ without a length check, so callers must first have checked
// Fits up to codeAt + 6 in the payload.
void TPayloadHQ::SetKindFromType(std::size_t typeAt, std::size_t codeAt)
{
    const std::uint16_t type = PayloadU16(typeAt);
    const std::string_view code(reinterpret_cast<const char*>(payload_ + codeAt), 6);
    SetKind(GetSecurityKindByType(type, code));
}

bool TTrendHQ::AssignReply(void* reply, const QString& market, const QString& code, int length)
{
    if (!Start(reply, length))
        return false;
    // An unknown market raises here, after the reply was taken over; the record still holds it and
    // releases it on the next Clear.
    SetKind(GetSecurityKind(market, code));
    if (Fits(kPayloadAt + 2))
        AddItems(PayloadU16(0), 156, 8);
    return true;
}

bool THisTrendHQ::AssignReply(void* reply, const QString& market, const QString& code, int length)
{
    if (!Start(reply, length))
        return false;
    SetKind(GetSecurityKind(market, code));
    if (Fits(kPayloadAt + 122))
        AddItems(PayloadU16(120), 140, 20);
    return true;
}

bool TLevelTick::AssignReply(void* reply, const QString& market, const QString& code, int length)
{
    if (!Start(reply, length))
        return false;
    const std::int32_t count = PayloadI32(0);
    if (count > 0) {
        SetKind(GetSecurityKind(market, code));
        AddItems(count, 32, 20);
    }
    return true;
}

bool TTickHQ::AssignReply(void* reply, int length)
{
    Clear();
    if (!reply)
        return false;
    Hold(reply, length);
    if (!Fits(kPayloadAt + 4))
        return false;
    // The signed cast turns a count of 0xFFFFFFFF into -1, for which AddItems adds nothing.
    AddItems(static_cast<std::int32_t>(ReplyU32(kPayloadAt)), 24, 24);
    return true;
}

bool TTechDataExHQ::AssignReply(void* reply, int length)
{
    Clear();
    payload_ = nullptr;
    if (!reply)
        return false;
    Hold(reply, length);
    payload_ = reply_ + kPayloadAt;
    AddItems(static_cast<std::int32_t>(ReplyU32(kPayloadAt)), 20, 32);
    return true;
}

namespace {

// The futures repair: a last price of 0 shows the replacement price instead.
void RepairFuturesPrice(std::uint8_t* payload, std::size_t lastAt, std::size_t replaceAt)
{
    // This changes the reply itself, so LastPrice and QuoteRecord show the repaired value
    // afterwards. Both fields must fit: 76 + 4 = 80 is the payload length TAutoPushHQ checks
    // beforehand, 84 + 4 = 88 the one TAutoPushHQEx checks.
    if (HqFloatEqual(static_cast<double>(Load32(payload + lastAt)), 0))
        Store32(payload + lastAt, Load32(payload + replaceAt));
}

}  // namespace

bool TAutoPushHQ::AssignReply(void* reply, int length)
{
    if (!Start(reply, length))
        return false;
    // Short of the fields read here, the reply carries no quote.
    if (!Fits(kPayloadAt + 80) || PayloadU16(0) == 0)
        return false;
    SetKindFromType(4, 6);
    if (Kind() == hskFutures)
        RepairFuturesPrice(reply_ + kPayloadAt, 48, 76);
    return true;
}

bool TAutoPushHQEx::AssignReply(void* reply, int length)
{
    if (!Start(reply, length))
        return false;
    if (!Fits(kPayloadAt + 88) || PayloadU16(0) == 0)
        return false;
    SetKindFromType(8, 10);
    if (Kind() == hskFutures)
        RepairFuturesPrice(reply_ + kPayloadAt, 56, 84);
    return true;
}

bool TAnsKwAutoPushLevelHQ::AssignReply(void* reply, int length)
{
    if (!Start(reply, length))
        return false;
    if (!Fits(kPayloadAt + 12) || PayloadU32(0) == 0)
        return false;
    SetKindFromType(4, 6);
    return true;
}
