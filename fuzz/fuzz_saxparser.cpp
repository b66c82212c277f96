// XML reader, tree and data packets: any bytes either parse or raise the reader's own
// error, and whatever parsed writes out again without fault.
#include "framework/data/common/kwerror.h"
#include "framework/data/layer/datapacket.h"
#include "framework/data/layer/ovsxmlparser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TOvsXMLParser x;
    try {
        x.ParseXML(bytes);
        (void)x.GetXML();
    } catch (const ESAXParseException&) {
        // A refused document is an answer; only a crash is a finding.
    }
    try {
        (void)cds::WriteDataPacket(cds::ReadDataPacket(bytes));
    } catch (const KwError&) {
        // A refused packet is an answer; only a crash is a finding.
    }
    return 0;
}
