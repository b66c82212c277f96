/*
 * Encrypts and decrypts text through two functions looked up by name in a shared library. Run
 * first decides from the cipher mode whether to do anything, then builds the key, gets the
 * function from Lib and passes key and text as GBK bytes. Failures of the key builder, the library
 * load or the call itself reach the caller as KwError.
 */
#include "client/kwencrypt/kwencrypt.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/envtext.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "platform/encrypt/cipherkey.h"

#include <openssl/crypto.h>

#include <mutex>

namespace {

using CipherFn = int (*)(const char* key, const char* text, char* out);

struct Library {
    CipherFn encrypt = nullptr, decrypt = nullptr;
    QString error;
};

const Library& Lib()
{
    // Loaded on first use and under once, so threads that arrive together share one result; a
    // failure is kept with its text and not tried again.
    static Library lib;
    static std::once_flag once;
    std::call_once(once, [] {
        const QString file = QStringLiteral("encrypt.dll");
        void* h = OpenSharedLibrary(file, &lib.error);
        if (!h)
            return;
        lib.encrypt = FindExportAs<CipherFn>(h, "kwEncrypt");
        lib.decrypt = FindExportAs<CipherFn>(h, "kwDecrypt");
        if (!lib.encrypt || !lib.decrypt)
            lib.error = QStringLiteral("[") + SharedLibraryFileName(file) + QStringLiteral("]加载") +
                        QLatin1String(lib.encrypt ? "kwDecrypt" : "kwEncrypt") + QStringLiteral("函数失败!");
    });
    return lib;
}

void Run(bool encrypt, int KeyMode, const QString& Key, const QString& Text, QString& Result, int CipherMode)
{
    if (!(CipherMode == 1 || (CipherMode == 2 && IsEncryptEnabled()))) {
        Result = Text;
        return;
    }
    QByteArray key;
    if (KeyMode == 0)
        key = GbkEncode(Key);
    else
        BuildCipherKey(KeyMode, Key, key);
    // Only the function for this direction has to be there, while EncryptLibraryAvailable asks for
    // both.
    const Library& lib = Lib();
    CipherFn fn = encrypt ? lib.encrypt : lib.decrypt;
    if (!fn)
        throw KwError(lib.error);
    const QByteArray text = GbkEncode(Text);
    char out[33] = {};
    const int rc = fn(key.constData(), text.constData(), out);
    // Wiped before the return code is looked at, so the throws below cannot skip it.
    OPENSSL_cleanse(key.data(), size_t(key.size()));
    const QString name = QLatin1String(encrypt ? "[kwEncryptEx]" : "[kwDecryptEx]");
    if (rc == -1)
        throw KwError(name + QStringLiteral("密钥或密码的长度越界!"));
    if (rc != 0)
        throw KwError(name +
                      (encrypt ? QStringLiteral("加密密码操作发生未知错误(") : QStringLiteral("解密密码操作发生未知错误(")) +
                      QString::number(rc) + QStringLiteral(")!"));
    // The length is bounded by the buffer, so decoding stops there even without a closing zero.
    Result = GbkDecode(QByteArrayView(out, qsizetype(qstrnlen(out, sizeof out))));
    OPENSSL_cleanse(out, sizeof out);
}

}  // namespace

bool IsEncryptEnabled()
{
    return GetEnvText("DisableEncript") != QLatin1String("true");
}

bool EncryptLibraryAvailable(QString* error)
{
    const Library& lib = Lib();
    if (error)
        *error = lib.error;
    return lib.encrypt && lib.decrypt;
}

void BuildCipherKey(int KeyMode, const QString& InitialKey, QByteArray& Key)
{
    // The length limit counts GBK bytes: seven Chinese characters make 14 and fit, eight make 16
    // and do not.
    const int rc = BuildCipherKeyBytes(KeyMode, GbkEncode(InitialKey), LoadCipherSettings().Material, Key);
    if (rc == kKeyBadMode)
        throw KwError(QStringLiteral("密钥类型错误"));
    if (rc == kKeyTooLong)
        throw KwError(QStringLiteral("初始密钥长度不能大于15"));
    // The cipher function gets the key as a char pointer without a length, so nothing would tell a
    // zero byte inside it from its end.
    if (rc == kKeyHoldsZero)
        throw KwError(QStringLiteral("密钥含有零字节,请检查密钥设置"));
}

void kwEncryptEx(int KeyMode, const QString& Key, const QString& Text, QString& Result, int CipherMode)
{
    Run(true, KeyMode, Key, Text, Result, CipherMode);
}

void kwDecryptEx(int KeyMode, const QString& Key, const QString& Text, QString& Result, int CipherMode)
{
    Run(false, KeyMode, Key, Text, Result, CipherMode);
}
