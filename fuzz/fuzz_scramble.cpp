// Stored parameter texts: any text unscrambles or raises KwError, never crashes, and base64
// and the scrambled form round-trip.
#include "framework/data/common/kwerror.h"
#include "framework/data/common/ovsbase64.h"
#include "framework/data/common/ovsdbutils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (Base64Decode(Base64Encode(bytes)) != bytes)
        abort();
    try {
        UnscrambleText(QString::fromLatin1(bytes.data(), bytes.size()));
    } catch (const KwError&) {
        // A refused text is an answer; only a crash is a finding.
    }
    try {
        UnscrambleText(QString::fromLatin1(Base64Encode(bytes)));
    } catch (const KwError&) {
        // A refused text is an answer; only a crash is a finding.
    }
    QString printable;
    for (char c : bytes)
        printable += QChar(0x20 + (static_cast<unsigned char>(c) % 0x5F));
    if (UnscrambleText(ScrambleText(printable)) != printable)
        abort();
    return 0;
}
