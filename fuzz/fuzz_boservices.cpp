// Every service the back office registers gets whatever a client may send: raw bytes, or a
// packed record whose fields carry the names the handlers read. None may crash; each answers
// a reply or a failure.
#include "backoffice/core/backoffice.h"
#include "backoffice/services/services.h"
#include "backoffice/core/journal.h"
#include "framework/data/middleware/bizpacket2impl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

BackOffice& Office()
{
    static BackOffice* office = [] {
        BackOfficeOptions o;
        o.listenPort = 0;
        o.echoJournal = false;
        o.statementTimeLimitMs = 500;
        o.parts = ServiceParts();
        auto* b = new BackOffice(o);
        b->start();
        return b;
    }();
    return *office;
}

const char* const kFieldNames[] = {"vc_fund_ids", "vc_asset_ids", "vc_table_name", "l_fund_id",   "vc_operator_no",
                                   "vc_password", "l_serial_no",  "vc_inter_code", "c_market_no", "ErrCode"};

QByteArray PackedRecord(const uint8_t* data, size_t size)
{
    TBiz2Packer out;
    out.BeginPack();
    size_t pos = 0;
    const int fields = size ? 1 + data[pos++] % 4 : 0;
    QList<QPair<const char*, QByteArray>> values;
    for (int f = 0; f < fields && pos < size; ++f) {
        const char* name = kFieldNames[data[pos++] % std::size(kFieldNames)];
        const size_t len = pos < size ? data[pos++] % 32 : 0;
        const size_t n = std::min(len, size - pos);
        const QByteArray value(reinterpret_cast<const char*>(data + pos), qsizetype(n));
        pos += n;
        if (out.FindField(name))
            continue;  // one value per name
        out.AddStrField(name, 255);
        values.append({name, value});
    }
    for (const auto& [name, value] : values)
        out.FindField(name)->SetValue(QString::fromLatin1(value));
    if (!values.isEmpty())
        out.PostRow();
    out.EndPack();
    return QByteArray(out.GetBuffer(), out.GetLength());
}

}  // namespace

// The office is made and seeded before the first input: its start is no input's time.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Office();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    BackOffice& office = Office();
    const QStringList names = office.services().names();
    ServiceRequest req;
    req.service = names.at(data[0] % names.size());
    const uint8_t mode = data[1] % 3;
    req.bufferType = mode == 0 ? QByteArray("STRING") : QByteArray("CARRAY");
    req.data = mode == 2 ? PackedRecord(data + 2, size - 2)
                         : QByteArray(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    req.caller.userName = QStringLiteral("fuzz");
    const ServiceHandler handler = office.services().find(req.service);
    if (!handler)
        abort();
    try {
        handler(req);
    } catch (const std::exception&) {
        // a thrown error is answered as a service error; only a crash is a fault
    }
    Journal::Describe(req.bufferType, req.data);
    return 0;
}
