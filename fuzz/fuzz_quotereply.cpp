// Quote feed frames and quote replies: whatever arrives, the frame reader and validator and
// every reply record stay inside the bytes they were given, and a frame the validator
// accepts reads to its end.
#include "platform/quoteapi/hqwire.h"
#include "quotes/hqpacket.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Keep(void*) { }

// A heap copy of exactly the bytes, so a read past them is caught.
struct Bytes {
    explicit Bytes(const uint8_t* data, size_t size) : p(static_cast<uint8_t*>(std::malloc(size ? size : 1)))
    {
        if (size)
            std::memcpy(p, data, size);
    }
    ~Bytes() { std::free(p); }
    uint8_t* p;
};

volatile uint8_t sink;

// Reads every byte of every item the record built: width bytes each.
template <typename Record>
void Touch(const Record& r, size_t width)
{
    for (int k = 0; k < r.GetCount(); ++k)
        for (size_t i = 0; i < width; ++i)
            sink = r.GetTechItem(k)[i];
}

template <typename Record>
void Attach(void* reply, int length, size_t width = 0)
{
    Record r(&Keep);
    r.AssignReply(reply, length);
    Touch(r, width);
}

template <typename Record>
void AttachAt(void* reply, int length, size_t width)
{
    Record r(&Keep);
    r.AssignReply(reply, QStringLiteral("1"), QStringLiteral("600000"), length);
    Touch(r, width);
    r.PayloadU32(120), r.PayloadCode(6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // As a stream of frames.
    hqwire::FrameSplitter splitter;
    splitter.append(reinterpret_cast<const char*>(data), size);
    std::string body;
    bool bad = false;
    while (splitter.next(body, &bad)) {
        if (!hqwire::ValidFrame(body))
            continue;
        hqwire::Reader r(body);
        if (r.kind() == hqwire::Kind::Push || r.kind() == hqwire::Kind::QueryReply) {
            if (r.kind() == hqwire::Kind::Push)
                r.u8(), r.text(), r.text();
            else
                r.u8();
            const std::string_view reply = r.blob();
            if (!r.done() || (!reply.empty() && !hqwire::ValidReply(reply)))
                abort();
        }
    }

    // As one reply of every kind, with its true length.
    const Bytes copy(data, size);
    const int length = static_cast<int>(size);
    hqwire::ValidReply(std::string_view(reinterpret_cast<const char*>(copy.p), size));
    GetHqReplyType(size >= 2 ? copy.p : nullptr);
    Attach<TAutoPushHQ>(copy.p, length);
    Attach<TAutoPushHQEx>(copy.p, length);
    Attach<TAnsKwAutoPushLevelHQ>(copy.p, length);
    Attach<TTechDataExHQ>(copy.p, length, 32);
    Attach<TTickHQ>(copy.p, length, 24);
    AttachAt<TTrendHQ>(copy.p, length, 8);
    AttachAt<THisTrendHQ>(copy.p, length, 20);
    AttachAt<TLevelTick>(copy.p, length, 20);
    return 0;
}
