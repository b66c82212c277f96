/*
 * Checks what the updater accepts before it installs anything: the paths in an update list, the
 * signature over the list's bytes, the digests inside it, and the output of the updsign command.
 * The first three tests call the library functions directly with keys and texts made in memory.
 * The last one runs updsign as a separate process, reads its files back through
 * ReadSignedUpdateList, then changes the list and expects refusal. ErrorOf turns a thrown error
 * into text, so refusals are compared by message.
 */
#include "updater/updatetrust.h"

#include "framework/data/common/kwerror.h"
#include "testing/testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::ErrorOf;

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Backslashes count as separators, so each form of climbing out or starting at a root is refused
// in both spellings. Empty path parts, a lone dot and control characters are refused too, as are
// the updater's own key and ini files, which no update may replace. Non-ASCII names pass.
TEST(UpdateTrust, ListedPaths)
{
    const struct {
        const char* path;
        bool safe;
    } cases[] = {
        {"tarnclient", true},
        {"lib/libquerydesk.so", true},
        {"skin\\images\\a.png", true},
        {"config/tarnclient.xml", true},
        {"配置/说明.txt", true},
        {"", false},
        {"../outside", false},
        {"lib/../../outside", false},
        {"lib\\..\\..\\outside", false},
        {"/etc/passwd", false},
        {"\\windows\\x", false},
        {"C:\\tarn\\x.dll", false},
        {"lib//x.so", false},
        {"lib/", false},
        {"./x", false},
        {"a\tb", false},
        {"a\nb", false},
        {"config/update-pubkey.pem", false},
        {"config\\update-pubkey.pem", false},
        {"config/TarnUpdater.ini", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updater::IsSafeUpdatePath(u(c.path)), c.safe) << c.path;
}

TEST(UpdateTrust, SignatureCoversEveryByteAndOnlyTheReleaseKey)
{
    const updater::TSigningKeys keys = updater::GenerateSigningKeys();
    const updater::TSigningKeys other = updater::GenerateSigningKeys();
    const QByteArray list = "[version]\r\nCurVersion=1.0.0.1\r\n";
    const QByteArray signature = updater::SignBytes(keys.PrivatePem, list);
    EXPECT_EQ(signature.size(), 64);
    EXPECT_TRUE(updater::VerifySignature(keys.PublicPem, list, signature));

    QByteArray flipped = list;
    flipped[flipped.size() - 3] = '2';
    EXPECT_FALSE(updater::VerifySignature(keys.PublicPem, flipped, signature));
    EXPECT_FALSE(updater::VerifySignature(keys.PublicPem, list + "\r\n", signature));
    EXPECT_FALSE(updater::VerifySignature(other.PublicPem, list, signature));
    EXPECT_FALSE(updater::VerifySignature(keys.PublicPem, list, signature.left(63)));
    EXPECT_FALSE(updater::VerifySignature(keys.PublicPem, list, QByteArray()));
    // A key that cannot be parsed gives false here, whereas signing with an unusable key throws.
    EXPECT_FALSE(updater::VerifySignature("not a key", list, signature));
    // Only the first six characters, the length of the expected text, are compared; whatever
    // follows them is left open.
    EXPECT_EQ(ErrorOf([&] { updater::SignBytes(keys.PublicPem, list); }).left(6), u("签名私钥无效"));
}

TEST(UpdateTrust, ListNeedsASha256ForEveryFileAndSafePaths)
{
    // A missing digest, one in upper case and one of 63 digits all give this same message. A bad
    // path has its own message, and the last case shows that it wins even when the digest is
    // missing as well.
    const QString refused = u("更新配置文件update.ini校验失败!");
    const QString sha(64, u'a');
    const struct {
        QString text;
        QString error;
    } cases[] = {
        {u("[文件MD5值]\na.so=0\n[文件SHA256值]\na.so=") + sha + u("\n"), u("<no error>")},
        {u("[文件MD5值]\na.so=0\n"), refused},
        {u("[文件MD5值]\na.so=0\n[文件SHA256值]\na.so=") + sha.toUpper() + u("\n"), refused},
        {u("[文件MD5值]\na.so=0\n[文件SHA256值]\na.so=") + sha.left(63) + u("\n"), refused},
        {u("[文件MD5值]\n../a.so=0\n[文件SHA256值]\n../a.so=") + sha + u("\n"), u("非法的更新文件路径:../a.so")},
        {u("[文件MD5值]\nconfig/update-pubkey.pem=0\n"), u("非法的更新文件路径:config/update-pubkey.pem")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf([&] { updater::ParseUpdateList(c.text.toUtf8()); }), c.error) << c.text.toStdString();

    const updater::TUpdateList list = updater::ParseUpdateList(
        u("[文件MD5值]\nlib\\a.so=abc\n[文件SHA256值]\nlib\\a.so=%1\n[version]\nCurVersion=2.0.0.1\n").arg(sha).toUtf8());
    ASSERT_EQ(list.Files.size(), 1u);
    // Name keeps the spelling of the list, while LocalPath has forward slashes for use on disk.
    // The MD5 value abc passes through as it is, so its form is not checked.
    EXPECT_EQ(list.Files[0].Name, u("lib\\a.so"));
    EXPECT_EQ(list.Files[0].LocalPath, u("lib/a.so"));
    EXPECT_EQ(list.Files[0].Md5, u("abc"));
    EXPECT_EQ(list.Version, u("2.0.0.1"));
}

// The release command's key pair, list and signature are what the updater reads.
TEST(UpdateTrust, ReleaseCommandWritesWhatTheUpdaterAccepts)
{
    QTemporaryDir dir;
    // The tool has to be built into the same folder as this test program.
    const QString updsign = QCoreApplication::applicationDirPath() + u("/updsign");
    const auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(updsign, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return p.exitCode();
    };
    const QString priv = dir.filePath(u("release.pem")), pub = dir.filePath(u("update-pubkey.pem"));
    ASSERT_EQ(run({u("keygen"), priv, pub}), 0);
    // The private key file must not be readable by group or others.
    EXPECT_EQ(QFile::permissions(priv) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    EXPECT_NE(run({u("keygen"), priv, pub}), 0);  // never over an existing key

    const QString release = dir.filePath(u("release"));
    QDir().mkpath(release + u("/lib"));
    QFile a(release + u("/lib/a.so"));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    // The digests expected below are the well-known MD5 and SHA-256 values of these three bytes.
    a.write("abc");
    // Closing flushes the bytes to disk before the child process hashes the file.
    a.close();
    ASSERT_EQ(run({u("release"), u("--key"), priv, u("--version"), u("3.1.0.0"), release}), 0);
    const updater::TUpdateList list = updater::ReadSignedUpdateList(release + u("/update.ini"),
                                                                    release + u("/update.ini.sig"), pub);
    ASSERT_EQ(list.Files.size(), 1u);
    EXPECT_EQ(list.Files[0].LocalPath, u("lib/a.so"));
    EXPECT_EQ(list.Files[0].Md5, u("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(list.Files[0].Sha256, u("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(list.Version, u("3.1.0.0"));
    EXPECT_EQ(run({u("verify"), u("--pubkey"), pub, release + u("/update.ini")}), 0);

    // One changed byte in the list, and the updater refuses it.
    QFile ini(release + u("/update.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadWrite));
    QByteArray bytes = ini.readAll();
    // Both versions have the same length, so writing from the start covers the old contents
    // exactly and leaves no stale tail.
    bytes.replace("3.1.0.0", "3.1.0.9");
    // readAll left the position at the end; without the seek the changed list would be appended.
    ini.seek(0);
    ini.write(bytes);
    ini.close();
    EXPECT_EQ(
        ErrorOf([&] { updater::ReadSignedUpdateList(release + u("/update.ini"), release + u("/update.ini.sig"), pub); }),
        u("更新配置文件update.ini校验失败!"));
    EXPECT_NE(run({u("verify"), u("--pubkey"), pub, release + u("/update.ini")}), 0);
    // A missing key or signature refuses the same way.
    EXPECT_EQ(ErrorOf([&] { updater::ReadSignedUpdateList(release + u("/update.ini"), release + u("/none.sig"), pub); }),
              u("更新配置文件update.ini校验失败!"));
}

}  // namespace
