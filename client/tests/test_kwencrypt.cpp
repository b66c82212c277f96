// The shell's cipher wrappers over the real libencrypt.so.
#include "client/kwencrypt/kwencrypt.h"
#include "client/tests/clienttesting.h"
#include "framework/data/common/envtext.h"

#include <gtest/gtest.h>

namespace {

class KwEncrypt : public ::testing::Test {
protected:
    // The switch is a setting of the whole process and outlives a test, so it is put back to false
    // even when a case failed half way.
    void TearDown() override { SetEnvText("DisableEncript", QStringLiteral("false")); }
    client_testing::ProgramFolder folder;
};

TEST_F(KwEncrypt, CipherModesKeyModesAndTheirErrors)
{
    const struct {
        const char* disable;  // DisableEncript
        int keyMode;
        const char* key;
        int cipherMode;
        bool ciphered;  // the result differs from the text and has 32 characters
        const char* error;
    } cases[] = {
        {"false", 3, "2", 2, true, nullptr},
        {"true", 3, "2", 2, false, nullptr},   // switched off: mode 2 leaves the text
        {"true", 3, "2", 1, true, nullptr},    // mode 1 ciphers all the same
        {"false", 3, "2", 0, false, nullptr},  // any other cipher mode: unchanged
        {"false", 0, "plainkey", 1, true, nullptr},
        {"false", 3, "0123456789abcdef", 1, false, "初始密钥长度不能大于15"},
        {"false", 5, "2", 1, false, "密钥类型错误"},
        {"false", 0, "a key of seventeen", 1, false, "[kwEncryptEx]密钥或密码的长度越界!"},
    };
    const QString text = QStringLiteral("zhangwei-demo");
    for (const auto& c : cases) {
        SetEnvText("DisableEncript", QString::fromLatin1(c.disable));
        QString out;
        const QString error = testing_support::ErrorOf(
            [&] { kwEncryptEx(c.keyMode, QString::fromUtf8(c.key), text, out, c.cipherMode); });
        SCOPED_TRACE(std::string(c.disable) + " key mode " + std::to_string(c.keyMode) + " cipher mode " +
                     std::to_string(c.cipherMode));
        // A row with an error has no result to look at, so it ends here, before the checks on the
        // text.
        if (c.error) {
            EXPECT_EQ(error, QString::fromUtf8(c.error));
            continue;
        }
        ASSERT_EQ(error, QStringLiteral("<no error>"));
        if (!c.ciphered) {
            EXPECT_EQ(out, text);
            continue;
        }
        // Thirteen characters go in and 32 come out. Decrypting with the same two modes and the
        // same key must give the text back.
        EXPECT_EQ(out.size(), 32);
        QString back;
        kwDecryptEx(c.keyMode, QString::fromUtf8(c.key), out, back, c.cipherMode);
        EXPECT_EQ(back, text);
    }
}

TEST_F(KwEncrypt, KeysBuiltFromDifferentOperatorsDoNotOpenEachOther)
{
    QString sealed, other;
    kwEncryptEx(3, QStringLiteral("2"), QStringLiteral("secret"), sealed, 1);
    // A wrong key raises no error; it just gives another text. A caller cannot rely on an
    // exception to notice it.
    kwDecryptEx(3, QStringLiteral("3"), sealed, other, 1);
    EXPECT_NE(other, QStringLiteral("secret"));
    // Text that was never ciphered is refused by its length, before there is any result.
    EXPECT_EQ(
        testing_support::ErrorOf([&] { kwDecryptEx(3, QStringLiteral("2"), QStringLiteral("not ciphered"), other, 1); }),
        QStringLiteral("[kwDecryptEx]密钥或密码的长度越界!"));
}

}  // namespace
