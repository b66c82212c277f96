// Text boundary: any bytes decode, cuts always land on a character boundary, and UTF-8 goes
// straight to GBK as it does through a string.
#include "framework/data/common/gbktext.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = GbkDecode(bytes);
    for (qsizetype max : {qsizetype(0), qsizetype(1), qsizetype(size / 2), qsizetype(size)}) {
        const qsizetype pos = GbkCutPos(bytes, max);
        if (pos < 0 || pos > max || pos > qsizetype(size))
            abort();
    }
    if (GbkByteLength(GbkLeft(text, 7)) > 7)
        abort();
    QByteArray direct;
    GbkAppendUtf8(bytes, direct);
    if (direct != GbkEncode(QString::fromUtf8(bytes)))
        abort();
    return 0;
}
