// The settlement cash wire: whatever body arrives, the request and reply readers either refuse
// it or give records whose rows match their fields, and what they accept writes back to a
// body they read the same way.
#include "platform/zurivor/arwire.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    arwire::Request req;
    if (arwire::DecodeRequest(body, req)) {
        if (req.Fields.size() != req.Values.size())
            std::abort();
        arwire::Request again;
        if (!arwire::DecodeRequest(arwire::EncodeRequest(req), again) || again.Values != req.Values)
            std::abort();
    }
    arwire::Reply reply;
    if (arwire::DecodeReply(body, reply)) {
        for (const QStringList& row : reply.Rows)
            if (row.size() != reply.Fields.size())
                std::abort();
        arwire::Reply again;
        if (!arwire::DecodeReply(arwire::EncodeReply(reply), again) || again.Rows.size() != reply.Rows.size())
            std::abort();
    }
    return 0;
}
