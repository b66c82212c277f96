// Whatever the query gate answers, the dataset opens it or refuses it with a message: every
// cell of an opened reply reads or fails with a KwError, and statement replies give a row
// count and output parameters or a KwError.

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TKwDataSet q;
    try {
        q.SetData(bytes);
        for (int r = 0; r < q.RecordCount(); ++r)
            for (int c = 0; c < q.FieldCount(); ++c) {
                try {
                    (void)q.ValueAt(r, c);
                } catch (const KwError&) {
                    // A refused value is an answer; only a crash is a finding.
                }
            }
        if (q.RecordCount() > 0) {
            q.Last();
            (void)q.Locate(q.Fields(0).FieldName(), QStringLiteral("x'y"));
        }
    } catch (const KwError&) {
        // A refused reply is an answer; only a crash is a finding.
    }
    q.SetSQLText(QStringLiteral("begin :o_a := 1; :o_b := 'x'; end;"));
    q.ParamByName(QStringLiteral("o_a")).ParamType = ptOutput;
    q.ParamByName(QStringLiteral("o_a")).DataType = kwfield::ftInteger;
    q.ParamByName(QStringLiteral("o_b")).ParamType = ptOutput;
    q.ParamByName(QStringLiteral("o_b")).DataType = kwfield::ftString;
    try {
        (void)q.ParseQueryReply(kwExecStatement, bytes.constData(), bytes.size());
    } catch (const KwError&) {
        // A refused reply is an answer; only a crash is a finding.
    }
    return 0;
}
