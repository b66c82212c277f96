// Any bytes as a query reply: the row store loads or refuses them, and whatever it loads
// reads, sorts, edits and writes back without faults.
#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdbpub.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TKwDBList store;
    try {
        store.LoadPacket(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    } catch (const KwError&) {
        return 0;
    }
    if (!store.IsRowPacket() || store.FieldCount() == 0)
        return 0;
    const int fields = store.FieldCount();
    QByteArray v;
    for (int r = 0; r < store.RowCount(); ++r)
        for (int f = 0; f < fields + 1; ++f)
            store.ValueText(store.GetRowData(r), f, v);
    try {
        store.AddSortKey(store.Fields().Field(0)->Name, true);
        if (fields > 1)
            store.AddSortKey(store.Fields().Field(fields - 1)->Name, false);
    } catch (const KwError&) {
        // A refused packet is an answer; only a crash is a finding.
    }
    store.Resort();
    if (store.RowCount() > 0) {
        store.ModifyField(store.GetRowData(0), fields - 1, true, QByteArray("edited value"));
        int seq = 0;
        store.InsertRow(0, seq);
        store.DeleteRow(store.GetRowData(store.RowCount() - 1), store.RowCount() - 1);
    }
    const QByteArray built = store.BuildPacket();
    TKwDBList again;
    try {
        again.LoadPacket(built);
    } catch (const KwError&) {
        __builtin_trap();  // what we write must load
    }
    return 0;
}
