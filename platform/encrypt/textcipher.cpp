#include "platform/encrypt/textcipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>

namespace {

bool KeyOk(std::string_view key)
{
    return !key.empty() && key.size() <= kCipherMaxKeyBytes && key.find('\0') == std::string_view::npos;
}

bool RunBlock(bool encrypt, std::string_view key, const unsigned char in[16], unsigned char out[16])
{
    unsigned char k[16] = {};
    std::memcpy(k, key.data(), key.size());
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0;
    const bool ok = ctx && EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, k, nullptr, encrypt ? 1 : 0) == 1 &&
                    EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1 && EVP_CipherUpdate(ctx.get(), out, &len, in, 16) == 1 &&
                    len == 16;
    OPENSSL_cleanse(k, sizeof k);
    return ok;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

int TextCipherEncrypt(std::string_view key, std::string_view text, std::string& out)
{
    out.clear();
    if (!KeyOk(key) || text.size() > kCipherMaxPlainBytes || text.find('\0') != std::string_view::npos)
        return kCipherLength;
    unsigned char block[16] = {};
    std::memcpy(block, text.data(), text.size());
    unsigned char sealed[16];
    const bool ok = RunBlock(true, key, block, sealed);
    OPENSSL_cleanse(block, sizeof block);
    if (!ok)
        return kCipherFailure;
    static const char digits[] = "0123456789ABCDEF";
    out.reserve(kCipherTextLength);
    for (unsigned char b : sealed) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return kCipherOk;
}

int TextCipherDecrypt(std::string_view key, std::string_view cipherText, std::string& out)
{
    out.clear();
    if (!KeyOk(key) || cipherText.size() != kCipherTextLength)
        return kCipherLength;
    unsigned char sealed[16];
    for (int i = 0; i < 16; ++i) {
        const int hi = HexValue(cipherText[2 * i]), lo = HexValue(cipherText[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return kCipherFormat;
        sealed[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    unsigned char block[16];
    if (!RunBlock(false, key, sealed, block))
        return kCipherFailure;
    out.assign(reinterpret_cast<const char*>(block), strnlen(reinterpret_cast<const char*>(block), 16));
    OPENSSL_cleanse(block, sizeof block);
    return kCipherOk;
}
