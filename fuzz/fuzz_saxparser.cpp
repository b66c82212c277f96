// XML reader and tree: any bytes either parse or raise the reader's own exception, and a
// parsed tree writes out again without fault.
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
    }
    return 0;
}
