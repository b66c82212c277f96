// Any bytes as the day's flow-information file: the store opens it, setting aside what it
// cannot read; it takes a new item, and the next start reads the day again without setting
// anything aside, the new item last.
#include "client/flowinfomgnt.h"
#include "fuzz/memdbfbytes.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString kOperator = QStringLiteral("7");
const QDateTime kServerTime(QDate(2026, 12, 18), QTime(9, 30));

QString Folder()
{
    static const QString home = [] {
        char tmpl[] = "/tmp/fuzz_flowinfo_XXXXXX";
        const char* made = mkdtemp(tmpl);
        if (!made)
            abort();
        qputenv("TARN_HOME", made);
        return QString::fromLatin1(made);
    }();
    return home + QStringLiteral("/MsgData/") + kOperator;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = Folder();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // A header counting records past a file that holds none waits a second (see memdbfbytes.h);
    // counts off the file's whole records either way still reach the repair.
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (MemDbfWholeRecords(bytes) == 0 && MemDbfRecordCount(bytes) > 0)
        SetMemDbfRecordCount(bytes, 0);
    {
        QFile f(folder + QStringLiteral("/FlowInfo_20261218.kwmsg"));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            abort();
    }
    int loaded = 0;
    {
        // No file of the day stops the store: what cannot be read goes aside (an error
        // raised here leaves the day's new items in memory only).
        TFlowInfoMgnt store;
        store.Open(nullptr, kOperator, kServerTime);
        loaded = store.GetCount();
        TFlowInfoItem item = NewFlowInfoItem();
        item.serial = 424242;
        SetFlowInfoMessage(item, QStringLiteral("委托 fuzz"));
        if (store.Add(&item) != loaded)
            abort();
    }
    TFlowInfoMgnt again;
    again.Open(nullptr, kOperator, kServerTime);
    // what the first start read, or set aside and kept, stays; the new item is saved behind it
    if (again.GetCount() != loaded + 1 || !again.SetAside().isEmpty() || again.GetAllItems().back().serial != 424242)
        abort();
    return 0;
}
