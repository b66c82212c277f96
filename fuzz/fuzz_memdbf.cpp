// Any bytes as a local store file: opened or refused with an error, walked, read and
// appended to without faults.
#include "framework/data/common/kwerror.h"
#include "framework/data/memdbf/kwmemdbf.h"
#include "fuzz/memdbfbytes.h"

#include <QByteArray>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

// Each input overwrites one temp file, is opened as a table, walked, and then given one appended
// record. KwError is the expected refusal at each stage; anything else thrown escapes to the
// fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = [] {
        char tmpl[] = "/tmp/fuzz_memdbf_XXXXXX";
        const int fd = mkstemp(tmpl);
        if (fd >= 0)
            close(fd);
        return QString::fromLatin1(tmpl);
    }();
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A result of -1 leaves the bytes alone, so a short header or one of the other kind reaches
    // Open as it came.
    if (const int whole = MemDbfWholeRecords(bytes); whole >= 0)
        SetMemDbfRecordCount(bytes, whole);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    TKwMemDBF t;
    t.SetFileName(path);
    t.LockTimeout = 50;
    try {
        t.Open();
    } catch (const KwError&) {
        return 0;
    }
    try {
        int guard = 0;
        // The guard ends the walk after 1000 records, which bounds the time one input can take.
        for (t.First(); !t.Eof() && guard < 1000; t.Next(), ++guard)
            for (int i = 0; i < t.FieldCount(); ++i) {
                TMemField* f = t.GetField(i);
                f->AsString();
                f->AsInteger();
                f->AsFloat();
            }
        t.Append();
        for (int i = 0; i < t.FieldCount(); ++i) {
            // A field that refuses a number gets a text; if that is refused too, the outer catch
            // ends the stage before Post.
            try {
                t.GetField(i)->SetAsFloat(12.5);
            } catch (const KwError&) {
                t.GetField(i)->SetAsString("x");
            }
        }
        t.Post();
        t.Go(t.RecordCount());
    } catch (const KwError&) {
        // A refused table is an answer; only a crash is a finding.
    }
    return 0;
}
