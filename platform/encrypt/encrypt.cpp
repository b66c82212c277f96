// libencrypt.so: the two exports the shell binds. Texts are zero-terminated GBK; the output
// buffer holds 33 bytes (32 cipher digits, or at most 16 text bytes, and the zero).

#include "framework/data/common/exportdef.h"
#include "platform/encrypt/textcipher.h"

#include <cstring>

namespace {

int Run(bool encrypt, const char* key, const char* text, char* out)
{
    if (!out)
        return kCipherFailure;
    out[0] = '\0';
    if (!key || !text)
        return kCipherLength;
    std::string result;
    const int rc = encrypt ? TextCipherEncrypt(key, text, result) : TextCipherDecrypt(key, text, result);
    if (rc == kCipherOk) {
        std::memcpy(out, result.data(), result.size());
        out[result.size()] = '\0';
    }
    return rc;
}

}  // namespace

TARN_EXPORT int kwEncrypt(const char* key, const char* text, char* out)
{
    return Run(true, key, text, out);
}

TARN_EXPORT int kwDecrypt(const char* key, const char* text, char* out)
{
    return Run(false, key, text, out);
}
