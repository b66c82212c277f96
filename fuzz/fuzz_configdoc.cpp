// Any bytes as the shell's configuration document: refused with an error, or read into a tree
// that is written back and read again.
#include "client/configdoc.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TConfigDocument doc;
    try {
        doc.LoadText(DecodeConfigText(bytes));
    } catch (const KwError&) {
        return 0;
    }
    TConfigDocument again;
    try {
        again.LoadText(doc.ToText());
    } catch (const KwError&) {
        // A refused text is an answer; only a crash is a finding.
    }
    return 0;
}
