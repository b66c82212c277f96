/*
 * Turns a password into a self-describing PBKDF2 record and checks a password against one.
 * HashPassword draws a fresh salt, so equal passwords give different records; VerifyPassword reads
 * salt and iteration count back from the record and derives again, so records made with different
 * counts can be checked side by side.
 */
#include "backoffice/core/passwordhash.h"

#include <QList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int kHashBytes = 32;

QByteArray Derive(const QByteArray& password, const QByteArray& salt, int iterations)
{
    // Empty when the derivation fails, which VerifyPassword tells from a real result by the
    // length.
    QByteArray out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}

}  // namespace

QByteArray HashPassword(const QByteArray& password, int iterations)
{
    QByteArray salt(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size())) != 1)
        return {};
    return "pbkdf2-sha256$" + QByteArray::number(iterations) + '$' + salt.toHex() + '$' +
           Derive(password, salt, iterations).toHex();
}

bool VerifyPassword(const QByteArray& password, const QByteArray& stored)
{
    const QList<QByteArray> parts = stored.split('$');
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256")
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The count comes from the record, and the upper bound limits the time one check can take.
    if (!ok || iterations < 1 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2]);
    const QByteArray expected = QByteArray::fromHex(parts[3]);
    // The comparison below reads kHashBytes from both buffers, so a shorter hash must be turned
    // away first.
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    const QByteArray actual = Derive(password, salt, iterations);
    return actual.size() == kHashBytes && CRYPTO_memcmp(actual.constData(), expected.constData(), kHashBytes) == 0;
}
