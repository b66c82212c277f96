// The cipher library through its exports, and the key builder with its settings file.
#include "framework/data/common/dynlib.h"
#include "framework/data/common/gbktext.h"
#include "platform/encrypt/cipherkey.h"
#include "platform/encrypt/textcipher.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using CipherFn = int (*)(const char*, const char*, char*);

struct Exports {
    CipherFn encrypt = nullptr, decrypt = nullptr;
    Exports()
    {
        void* h = OpenSharedLibrary(QStringLiteral("encrypt.dll"));
        encrypt = FindExportAs<CipherFn>(h, "kwEncrypt");
        decrypt = FindExportAs<CipherFn>(h, "kwDecrypt");
    }
};

const Exports& Lib()
{
    static const Exports e;
    return e;
}

TEST(TextCipher, ExportsRoundTripEveryAcceptedTextToThirtyTwoDigits)
{
    ASSERT_TRUE(Lib().encrypt && Lib().decrypt);
    const struct {
        const char* key;
        const char* text;  // UTF-8; sent as GBK
        int rc;
    } cases[] = {
        {"k", "", 0},
        {"key", "a", 0},
        {"0123456789abcdef", "0123456789abcdef", 0},  // 16 bytes each: the limits
        {"密钥", "密码八个汉字正好", 0},              // 8 characters are 16 GBK bytes
        {"密钥", "密码九个汉字超出了", -1},           // 18 GBK bytes
        {"0123456789abcdefg", "x", -1},               // key of 17 bytes
        {"", "x", -1},
    };
    for (const auto& c : cases) {
        const QByteArray key = testing_support::gbk(c.key), text = testing_support::gbk(c.text);
        char out[33];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(Lib().encrypt(key.constData(), text.constData(), out), c.rc) << c.text;
        if (c.rc != 0)
            continue;
        EXPECT_EQ(std::strlen(out), 32u) << c.text;
        char back[33];
        ASSERT_EQ(Lib().decrypt(key.constData(), out, back), 0);
        EXPECT_EQ(QByteArray(back), text) << c.text;
        char again[33];
        Lib().encrypt(key.constData(), text.constData(), again);
        EXPECT_STREQ(again, out) << "the cipher text is stable";
    }
}

TEST(TextCipher, DecipherRefusesWhatIsNoCipherText)
{
    char out[33];
    EXPECT_EQ(Lib().decrypt("key", "plain password", out), -1);
    EXPECT_EQ(Lib().decrypt("key", "ZZ000000000000000000000000000000", out), -2);
    EXPECT_EQ(Lib().decrypt(nullptr, "x", out), -1);
    std::string sealed, other;
    ASSERT_EQ(TextCipherEncrypt("right", "secret", sealed), kCipherOk);
    ASSERT_EQ(TextCipherDecrypt("wrong", sealed, other), kCipherOk);
    EXPECT_NE(other, "secret");
}

TEST(CipherKey, BuilderModesLengthsAndZeroBytes)
{
    const TCipherKeyMaterial m = DefaultCipherSettings().Material;
    QByteArray key;
    EXPECT_EQ(BuildCipherKeyBytes(0, "1", m, key), kKeyBadMode);
    EXPECT_EQ(BuildCipherKeyBytes(5, "1", m, key), kKeyBadMode);
    EXPECT_EQ(BuildCipherKeyBytes(3, "0123456789abcdef", m, key), kKeyTooLong);
    ASSERT_EQ(BuildCipherKeyBytes(3, "0123456789abcde", m, key), kKeyOk);
    EXPECT_EQ(key.size(), 15);
    QByteArray other;
    ASSERT_EQ(BuildCipherKeyBytes(3, "2", m, other), kKeyOk);
    EXPECT_NE(key, other);
    ASSERT_EQ(BuildCipherKeyBytes(2, "2", m, key), kKeyOk);
    EXPECT_NE(key, other) << "modes use their own base text";
    // Material under which the digit '1' cancels out: that key cannot be sent as text.
    TCipherKeyMaterial bad = m;
    bad.Mask1[0] = char('1' ^ bad.Mask2.at(0));
    EXPECT_EQ(BuildCipherKeyBytes(1, "1", bad, key), kKeyHoldsZero);
}

TEST(CipherKey, SettingsFileOverridesAndRefusesMalformedValues)
{
    testing_support::ScopedProgramDir dir;
    EXPECT_EQ(LoadCipherSettings().PasswordKey, DefaultCipherSettings().PasswordKey) << "no file: defaults";
    dir.writeFile(QStringLiteral("config/cipher.ini"),
                  "[KeyBuilder]\nBase3=ABCDEFGHIJKLMNO\n[Config]\nPasswordKey=site\nDefaultCertPass=c3rt\n");
    const TCipherSettings s = LoadCipherSettings();
    EXPECT_EQ(s.Material.Base[2], QByteArray("ABCDEFGHIJKLMNO"));
    EXPECT_EQ(s.Material.Base[0], DefaultCipherSettings().Material.Base[0]);
    EXPECT_EQ(s.PasswordKey, QStringLiteral("site"));
    EXPECT_EQ(s.DefaultCertPass, QStringLiteral("c3rt"));
    dir.writeFile(QStringLiteral("config/cipher.ini"), "[KeyBuilder]\nMask2=00ff\n");
    EXPECT_EQ(testing_support::ErrorOf([] { LoadCipherSettings(); }), QStringLiteral("密钥设置错误:Mask2"));
}

}  // namespace
