/*
 * Hashes a whole file through a memory mapping and returns the digest as hex text. Both public
 * functions share one helper and differ only in the algorithm they hand it.
 */
#include "framework/data/common/filedigest.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

QString DigestOfFile(const QString& fileName, QCryptographicHash::Algorithm algorithm)
{
    QCryptographicHash hash(algorithm);
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly) && file.size() > 0) {
        // Mapped, not read: program files of many megabytes are hashed without a copy.
        if (uchar* data = file.map(0, file.size())) {
            // The view borrows the mapped bytes, so hashing has to finish before unmap.
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(data), file.size()));
            file.unmap(data);
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

}  // namespace

QString ComputeFileMd5(const QString& FileName)
{
    return DigestOfFile(FileName, QCryptographicHash::Md5);
}

QString ComputeFileSha256(const QString& FileName)
{
    return DigestOfFile(FileName, QCryptographicHash::Sha256);
}
