// Packet reader: any bytes open without a fault; what was read packs again to the same cells.
#include "framework/data/middleware/bizpacket2impl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TBiz2Unpacker r;
    r.Open(data, qsizetype(size));
    if (r.GetDatasetCount() > 255)
        abort();

    TBiz2Packer p;
    p.BeginPack();
    const int datasets = qMin(r.GetDatasetCount(), 32);
    for (int d = 0; d < datasets; ++d) {
        r.SelectDataset(d);
        if (d > 0)
            p.AddDataset(r.GetDatasetName());
        const int fields = r.GetFieldCount();
        for (int f = 0; f < fields; ++f) {
            TBizField* field = r.FindField(f);
            if (field->GetIndex() != f || !r.HasField(field->GetName()))
                abort();
            // A negative raw width admits no value, not even the empty one of the extra row.
            p.AddField(QString::number(f), field->GetType() == 'R' ? 'R' : 'S', qMax(field->GetWidth(), 0), 0);
        }
        if (fields == 0)
            continue;  // rows without fields hold nothing to walk
        int rows = 0;
        for (r.First(); !r.IsEOF(); r.Next(), ++rows) {
            if (rows)
                p.PostRow();
            for (int f = 0; f < fields; ++f) {
                auto* field = static_cast<TBiz2FieldImpl*>(r.FindField(f));
                const QVariant v = field->GetValue();
                field->AsString();
                field->AsInt64();
                field->AsFloat();
                if (field->GetType() == 'R')
                    p.FindField(f)->SetValue(v);
                else if (field->GetType() == 'C')
                    p.FindField(f)->SetValue(QByteArray(field->GetValue().toString().isEmpty() ? "" : "c"));
                else
                    p.FindField(f)->SetValue(field->RawText().toByteArray());
            }
            if (rows > r.GetRowCount())
                abort();
        }
        if (rows != r.GetRowCount())
            abort();
    }
    p.EndPack();

    // The cells read back byte for byte (characters are left out: they become one-letter texts).
    TBiz2Unpacker again;
    again.Open(p.GetBuffer(), p.GetLength());
    if (again.GetDatasetCount() != qMax(datasets, 1))
        abort();
    for (int d = 0; d < datasets; ++d) {
        r.SelectDataset(d);
        again.SelectDataset(d);
        if (r.GetFieldCount() == 0)
            continue;
        // A dataset with fields always ends with one more row on writing, so none becomes one.
        if (again.GetRowCount() != qMax(r.GetRowCount(), 1) || again.GetFieldCount() != r.GetFieldCount())
            abort();
        for (r.First(), again.First(); !r.IsEOF(); r.Next(), again.Next()) {
            for (int f = 0; f < r.GetFieldCount(); ++f) {
                auto* a = static_cast<TBiz2FieldImpl*>(r.FindField(f));
                auto* b = static_cast<TBiz2FieldImpl*>(again.FindField(f));
                if (a->GetType() == 'R' ? a->GetValue() != b->GetValue()
                                        : a->GetType() != 'C' && a->RawText() != b->RawText())
                    abort();
            }
        }
    }
    return 0;
}
