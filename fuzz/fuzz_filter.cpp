// Any text as a filter over a small store: parsed or refused with an error, never a fault.
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdbpub.h"
#include "framework/data/query/kwexprparser.h"

#include <cstddef>
#include <cstdint>

namespace {

TKwDBList& Store()
{
    static TKwDBList* store = [] {
        auto* s = new TKwDBList;
        RowPacketWriter w;
        w.AddField(u"code", kwfield::ftString, 6);
        w.AddField(u"qty", kwfield::ftInteger);
        w.AddField(u"price", kwfield::ftFloat);
        w.AddField(u"at", kwfield::ftDateTime);
        w.AddField(u"名称", kwfield::ftString, 20);
        w.AddRow(
            {QString("600000"), QString("100"), QString("10.5"), QString("20260304 09:30:00"), QStringLiteral("浦发银行")});
        w.AddRow({QString("000001"), QString("-5"), QString("0"), QString("20260305"), std::nullopt});
        w.AddRow({std::nullopt, QString("0"), QString("x"), QString("bad"), QString("O'Brien")});
        s->LoadPacket(w.Finish());
        return s;
    }();
    return *store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int options = data[0] & 3;
    const QString text = GbkDecode(
        QByteArrayView(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    TKwDBList& store = Store();
    try {
        store.SetFilter(nullptr, text, options, true);
    } catch (const KwError&) {
        // A refused filter is an answer; only a crash is a finding.
    }
    store.ClearFilter();
    try {
        store.FindFirst(nullptr, text, options);
    } catch (const KwError&) {
        // A refused filter is an answer; only a crash is a finding.
    }
    return 0;
}
