#pragma once
// A document's parts unzipped and zipped back unchanged: what writing a filled document costs
// without filling it, for the benches that weigh a fill against it.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace bench_support {

// Every part of the template read and written back deflated, nothing changed.
inline bool RewriteBare(const QString& From, const QString& To)
{
    unzFile in = unzOpen64(QFile::encodeName(From).constData());
    zipFile out = zipOpen64(QFile::encodeName(To).constData(), APPEND_STATUS_CREATE);
    bool ok = in && out;
    for (int rc = ok ? unzGoToFirstFile(in) : UNZ_END_OF_LIST_OF_FILE; ok && rc == UNZ_OK; rc = unzGoToNextFile(in)) {
        char name[1024];
        unz_file_info64 info{};
        ok = unzGetCurrentFileInfo64(in, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK &&
             unzOpenCurrentFile(in) == UNZ_OK;
        QByteArray bytes;
        char buffer[64 * 1024];
        int got = 0;
        while (ok && (got = unzReadCurrentFile(in, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, got);
        ok = ok && unzCloseCurrentFile(in) == UNZ_OK;
        zip_fileinfo z{};
        ok = ok && zipOpenNewFileInZip64(out, name, &z, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION,
                                         0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(out, bytes.constData(), unsigned(bytes.size())) == ZIP_OK;
        ok = zipCloseFileInZip(out) == ZIP_OK && ok;
    }
    if (out)
        ok = zipClose(out, nullptr) == ZIP_OK && ok;
    if (in)
        unzClose(in);
    return ok;
}

}  // namespace bench_support
