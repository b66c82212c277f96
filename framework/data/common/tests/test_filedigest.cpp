/*
 * Checks the MD5 and SHA-256 file digests against known values, for small, empty, unreadable and
 * large files.
 */
#include "framework/data/common/filedigest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FileDigest, KnownDigestsAndUnreadableFiles)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns
        // the path. The file closes on return, so its bytes are written out before a digest reads
        // them.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString abc = write("abc.bin", "abc");
    const QString empty = write("empty.bin", "");
    const QString missing = dir.filePath(QStringLiteral("missing.bin"));
    const QString emptyMd5 = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
    const QString emptySha = QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

    EXPECT_EQ(ComputeFileMd5(abc), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(ComputeFileSha256(abc), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(ComputeFileMd5(empty), emptyMd5);
    // A file that cannot be read gives the digest of zero bytes, so the digest alone does not tell
    // missing from empty.
    EXPECT_EQ(ComputeFileMd5(missing), emptyMd5);
    EXPECT_EQ(ComputeFileSha256(missing), emptySha);
    EXPECT_EQ(ComputeFileMd5(dir.path()), emptyMd5);  // a folder is not a file

    // A file larger than any read buffer, with the digest the command-line tool gives.
    QByteArray big(3 * 1024 * 1024 + 7, '\0');
    // The odd 7 bytes beyond 3 MiB force a short last read for buffers of a power-of-two size.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 31 + 7);
    const QString bigFile = write("big.bin", big);
    EXPECT_EQ(ComputeFileSha256(bigFile),
              QString::fromLatin1(QCryptographicHash::hash(big, QCryptographicHash::Sha256).toHex()));
}

}  // namespace
