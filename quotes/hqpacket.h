#pragma once
// Records over the quote library's reply buffers. A record takes a reply over when it is
// attached (also when attaching says false), finds its payload, count and items, works
// out the quoted security's kind, and gives the buffer back to the library when cleared,
// re-attached or destroyed. Records are not shared between threads.
//
// A record never reads past the reply: it knows the reply's length (given, as OnHqData
// gives it, or asked of the library) and builds no item beyond it; fields past the end
// read as 0. Only when the library cannot tell a length are the counts trusted.
//
// Offsets: reply byte 0 is the 16-bit type, the payload starts at byte 16; the payload
// layouts are in platform/quoteapi/hqwire.h, which builds them.

#include "quotes/hqstruct.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

// Who takes a reply back; by default the library's FreeBuffer through the binding.
using THqReleaseRoutine = void (*)(void* reply);

// The reply's 16-bit type (2561 real-time, 2571 level-2, 2575 extended); -1 for none.
int GetHqReplyType(const void* reply);

// The tolerance the quote code compares with: 1e-5 when a is above 10, else 1e-9.
bool HqFloatEqual(double a, double b);

class TBaseHQ {
public:
    explicit TBaseHQ(THqReleaseRoutine release = nullptr);
    ~TBaseHQ();
    TBaseHQ(const TBaseHQ&) = delete;
    TBaseHQ& operator=(const TBaseHQ&) = delete;

    // Gives the held reply back and forgets it.
    void Clear();
    int GetCount() const { return static_cast<int>(items_.size()); }
    // Item n from 0 (nullptr out of range); valid while the record holds the reply.
    const std::uint8_t* GetHisTrendItem(int n) const { return Item(n); }
    const std::uint8_t* GetTickItem(int n) const { return Item(n); }
    const std::uint8_t* GetTechItem(int n) const { return Item(n); }
    void* Reply() const { return reply_; }
    bool HasReply() const { return reply_ != nullptr; }
    // Bytes held; -1 when the library could not tell.
    int Length() const { return length_; }

    // Little-endian fields at a reply offset; 0 past the end.
    std::uint16_t ReplyU16(std::size_t offset) const;
    std::uint32_t ReplyU32(std::size_t offset) const;
    float ReplyFloat(std::size_t offset) const;

protected:
    void Hold(void* reply, int length);
    bool Fits(std::size_t end) const { return end <= limit_; }
    // Adds up to count items of width bytes from reply offset first, as far as they fit.
    void AddItems(std::int64_t count, std::size_t first, std::size_t width);
    const std::uint8_t* Item(int n) const
    {
        return n >= 0 && n < static_cast<int>(items_.size()) ? items_[static_cast<std::size_t>(n)] : nullptr;
    }

    std::uint8_t* reply_ = nullptr;
    std::vector<const std::uint8_t*> items_;

private:
    THqReleaseRoutine release_;
    int length_ = -1;
    std::size_t limit_ = 0;
};

// Records with a payload and the kind of the quoted security.
class TPayloadHQ : public TBaseHQ {
public:
    using TBaseHQ::TBaseHQ;
    const std::uint8_t* Payload() const { return payload_; }
    THqSecurityKind Kind() const { return kind_; }
    // False until a kind was worked out (a tick reply without ticks leaves it unset).
    bool KindSet() const { return kindSet_; }

    std::uint16_t PayloadU16(std::size_t offset) const { return ReplyU16(16 + offset); }
    std::uint32_t PayloadU32(std::size_t offset) const { return ReplyU32(16 + offset); }
    std::int32_t PayloadI32(std::size_t offset) const { return static_cast<std::int32_t>(PayloadU32(offset)); }
    float PayloadFloat(std::size_t offset) const { return ReplyFloat(16 + offset); }
    // The quote code at a payload offset, 6 characters, trailing blanks and zeros cut.
    QString PayloadCode(std::size_t offset) const;

protected:
    bool Start(void* reply, int length);
    void SetKind(THqSecurityKind kind)
    {
        kind_ = kind;
        kindSet_ = true;
    }
    void SetKindFromType(std::size_t typeAt, std::size_t codeAt);
    void ClearKind() { kindSet_ = false, kind_ = hskStock; }

    const std::uint8_t* payload_ = nullptr;

private:
    THqSecurityKind kind_ = hskStock;
    bool kindSet_ = false;
};

// Intraday trend (QueryTrend): points of 8 bytes from reply offset 156.
class TTrendHQ : public TPayloadHQ {
public:
    using TPayloadHQ::TPayloadHQ;
    bool AssignReply(void* reply, const QString& market, const QString& code, int length = -1);
    std::uint32_t LastPrice() const { return PayloadU32(40); }
    std::uint32_t BidPrice() const { return PayloadU32(52); }
    // Ask 1 of the Hong Kong snapshot (market "H") or of the stock snapshot.
    std::uint32_t AskPrice(bool hongKong) const { return PayloadU32(hongKong ? 60 : 92); }
    const std::uint8_t* Snapshot() const { return payload_ ? payload_ + 28 : nullptr; }
};

// History trend (QueryHisTrend): points of 20 bytes from reply offset 140.
class THisTrendHQ : public TPayloadHQ {
public:
    using TPayloadHQ::TPayloadHQ;
    bool AssignReply(void* reply, const QString& market, const QString& code, int length = -1);
    std::uint32_t PrevClose() const { return PayloadU32(4); }
    std::uint32_t LastPrice() const { return PayloadU32(20); }
    std::int32_t SignedLastPrice() const { return PayloadI32(20); }
    const std::uint8_t* Snapshot() const { return payload_ ? payload_ + 8 : nullptr; }
};

// One point of a history trend.
struct THisTrendPoint {
    std::uint32_t Price;   // 0: no trade in that minute
    std::uint32_t Volume;  // cumulative
    float Amount;          // cumulative; the Hang Seng index's change in thousandths
};
THisTrendPoint ReadHisTrendPoint(const std::uint8_t* item);

// Ticks (QueryTransactionLevelCallBack): 20 bytes each from reply offset 32.
class TLevelTick : public TPayloadHQ {
public:
    using TPayloadHQ::TPayloadHQ;
    bool AssignReply(void* reply, const QString& market, const QString& code, int length = -1);
};

// Recent trades (QueryLimitTick): the count at reply offset 16, 24 bytes each from offset 24,
// oldest first.
class TTickHQ : public TBaseHQ {
public:
    using TBaseHQ::TBaseHQ;
    // False without a reply or when it is too short for its count.
    bool AssignReply(void* reply, int length = -1);
};

// One recent trade: the time as a trading-minute index, the price in thousandths, the day's
// cumulative volume and open interest.
struct TTickItem {
    std::uint32_t Minute;
    std::uint32_t Price;
    std::uint32_t Volume;
    std::uint32_t Interest;
};
TTickItem ReadTickItem(const std::uint8_t* item);

// Bars (QueryTechDataEx): 32 bytes each from reply offset 20, oldest first.
class TTechDataExHQ : public TBaseHQ {
public:
    using TBaseHQ::TBaseHQ;
    bool AssignReply(void* reply, int length = -1);
    const std::uint8_t* Payload() const { return payload_; }

private:
    const std::uint8_t* payload_ = nullptr;
};

struct TTechItem {
    std::uint32_t Date;
    std::int32_t Open, High, Low, Close, Amount;
    std::uint32_t Volume;
};
TTechItem ReadTechItem(const std::uint8_t* item);

// Real-time quote, type 2561 (QueryRealTime, SubAutoPush, GetHqReply of market "H").
class TAutoPushHQ : public TPayloadHQ {
public:
    using TPayloadHQ::TPayloadHQ;
    // False without a reply or when it carries no quote (count 0).
    bool AssignReply(void* reply, int length = -1);
    std::uint16_t MarketType() const { return PayloadU16(4); }
    QString Code() const { return PayloadCode(6); }
    std::uint16_t Minute() const { return PayloadU16(12); }
    std::uint32_t CurrentVolume() const { return PayloadU32(16); }
    std::uint32_t LastPrice() const { return PayloadU32(48); }
    std::int32_t SignedLastPrice() const { return PayloadI32(48); }
    // Bid 1 and ask 1 of the Hong Kong record.
    std::uint32_t BidPrice() const { return PayloadU32(60); }
    std::uint32_t AskPrice() const { return PayloadU32(68); }
    std::uint32_t BoardLot() const { return PayloadU32(116); }
    // The Hong Kong or index record at payload offset 36.
    const std::uint8_t* QuoteRecord() const { return payload_ ? payload_ + 36 : nullptr; }
};

// Extended real-time quote, type 2575 (SubAutoPushEx, GetHqReply of other markets).
class TAutoPushHQEx : public TPayloadHQ {
public:
    using TPayloadHQ::TPayloadHQ;
    bool AssignReply(void* reply, int length = -1);
    std::uint16_t MarketType() const { return PayloadU16(8); }
    QString Code() const { return PayloadCode(10); }
    std::uint16_t Minute() const { return PayloadU16(16); }
    std::uint32_t CurrentVolume() const { return PayloadU32(20); }
    std::uint32_t LastPrice() const { return PayloadU32(56); }
    // Bid 1 and ask 1 of the stock record.
    std::uint32_t BidPrice() const { return PayloadU32(68); }
    std::uint32_t AskPrice() const { return PayloadU32(108); }
    std::uint32_t SharesPerLot() const { return PayloadU32(148); }
    std::uint32_t ExtraWord() const { return PayloadU32(160); }
    // The stock or index record at payload offset 44.
    const std::uint8_t* QuoteRecord() const { return payload_ ? payload_ + 44 : nullptr; }
};

// Level-2 quote, type 2571 (SubAutoPushLevel).
class TAnsKwAutoPushLevelHQ : public TPayloadHQ {
public:
    using TPayloadHQ::TPayloadHQ;
    bool AssignReply(void* reply, int length = -1);
    std::uint16_t MarketType() const { return PayloadU16(4); }
    QString Code() const { return PayloadCode(6); }
    std::uint32_t Minute() const { return PayloadU32(12); }
    std::uint32_t CurrentVolume() const { return PayloadU32(16); }
    std::uint32_t OutsideVolume() const { return PayloadU32(20); }
    std::uint32_t InsideVolume() const { return PayloadU32(24); }
    std::uint32_t LastPrice() const { return PayloadU32(48); }
    // The 220-byte level-2 record at payload offset 36.
    const std::uint8_t* Level2Record() const { return payload_ ? payload_ + 36 : nullptr; }
};
