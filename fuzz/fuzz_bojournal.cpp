// The back office describes every request it journals, so request bytes from any client go
// through the tag-text masking and the packed-record reader: neither may crash or leak a
// secret field's value.
#include "backoffice/core/journal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString asText = Journal::Describe("STRING", bytes);
    const QString asRecord = Journal::Describe("CARRAY", bytes);
    if (asText.size() > 4100 || asRecord.size() > 4100)
        abort();
    // Whatever a password field holds, the journal shows only the mask.
    QString secret = asText;
    secret.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    const QString masked = Journal::MaskSecrets(QStringLiteral("<x><vc_pass>") + secret + QStringLiteral("</vc_pass></x>"));
    if (masked != QStringLiteral("<x><vc_pass>***</vc_pass></x>"))
        abort();
    return 0;
}
