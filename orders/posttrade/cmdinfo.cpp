/*
 * Holds a transfer command in typed arrays addressed by the record's byte offsets, and turns it
 * into the raw struct just before the library call. Each text or number access first asks the
 * cashwire slot lookup whether the offset is valid, and throws KwError if not. SendTransferCmd
 * finds the library, resolves the export, fills a zeroed struct from the offset tables and decodes
 * the error text. The settle-kind and direction helpers are plain mappings that touch no record.
 */
#include "orders/posttrade/cmdinfo.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "platform/cashwire/cashwire.h"

#include <QFile>

#include <dlfcn.h>

#include <vector>

namespace orders {

namespace {

const QString kLibrary = QStringLiteral("libcashwire.so");

bool IsText(int Offset)
{
    // The probe is a scratch record: the lookup's result is only compared with null, so no field
    // value matters. A negative offset is turned away before the lookup sees it.
    TCmdInfo probe{};
    return Offset >= 0 && cashwire::TextSlot(probe, Offset) != nullptr;
}

bool IsNumber(int Offset)
{
    TCmdInfo probe{};
    return Offset >= 0 && cashwire::NumberSlot(probe, Offset) != nullptr;
}

// Asked at each call: one already in the process (linked, or loaded by another module) comes
// first, else the one beside the program. Never closed: the library stays loaded.
void* LoadedLibrary()
{
    // With RTLD_NOLOAD this loads nothing; it gives a handle only when the library is already
    // resident.
    void* handle = ::dlopen(QFile::encodeName(kLibrary).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        return handle;
    const QString local = ProgramDir() + QLatin1Char('/') + kLibrary;
    // A missing file and a failed load both come back as null, so the caller reports them with the
    // same message.
    return QFile::exists(local) ? ::dlopen(QFile::encodeName(local).constData(), RTLD_NOW | RTLD_LOCAL) : nullptr;
}

}  // namespace

void TCmdInfoRecord::SetDefaults()
{
    for (QString& t : texts_)
        t.clear();
    numbers_.fill(0);
    texts_[0] = QStringLiteral("000000");
    texts_[1] = QStringLiteral("0");
    direction_ = 0;
    // Texts are indexed by offset / 4, so offset 280 is element 70. Offsets must stay below 464 to
    // fit the 116 elements.
    texts_[280 / 4] = QStringLiteral("CNY");
}

QString TCmdInfoRecord::Text(int Offset) const
{
    if (!IsText(Offset))
        throw KwError(QStringLiteral("划款指令没有文本字段%1").arg(Offset));
    return texts_[size_t(Offset / 4)];
}

void TCmdInfoRecord::SetText(int Offset, const QString& Value)
{
    if (!IsText(Offset))
        throw KwError(QStringLiteral("划款指令没有文本字段%1").arg(Offset));
    texts_[size_t(Offset / 4)] = Value;
}

double TCmdInfoRecord::Number(int Offset) const
{
    if (!IsNumber(Offset))
        throw KwError(QStringLiteral("划款指令没有数值字段%1").arg(Offset));
    // Doubles take eight bytes each, so offset / 8 gives each its own element; offset 16 is
    // element 2.
    return numbers_[size_t(Offset / 8)];
}

void TCmdInfoRecord::SetNumber(int Offset, double Value)
{
    if (!IsNumber(Offset))
        throw KwError(QStringLiteral("划款指令没有数值字段%1").arg(Offset));
    numbers_[size_t(Offset / 8)] = Value;
}

int CashDirectionOf(const QString& CashDirection)
{
    return CashDirection == QLatin1String("1") ? 1 : -1;
}

QString StockSettleKindOf(const QString& SettleType, const QString& StockSettleFlag)
{
    return SettleType == QLatin1String("2") &&
                   (StockSettleFlag == QLatin1String("1") || StockSettleFlag == QLatin1String("3"))
               ? QStringLiteral("2")
               : QStringLiteral("1");
}

int SendTransferCmd(const TCmdInfoRecord& Cmd, QString& ErrMsg)
{
    void* library = LoadedLibrary();
    if (!library)
        throw KwError(QStringLiteral("未找到文件") + kLibrary);
    using Send = int (*)(const TCmdInfo*, char*, int);
    // The cast is unchecked: this signature must match the export's exactly.
    auto send = reinterpret_cast<Send>(::dlsym(library, "SendTransferCmd"));
    if (!send)
        throw KwError(kLibrary + QStringLiteral("文件中未找到函数SendTransferCmd"));

    // The GBK bytes live until the call returns; an empty text goes as a null pointer.
    TCmdInfo raw{};
    std::vector<QByteArray> bytes;
    bytes.reserve(cashwire::kTextCount);
    for (int i = 0; i < cashwire::kTextCount; ++i) {
        const int offset = cashwire::TextOffsets()[i];
        const QString text = Cmd.Text(offset);
        if (text.isEmpty())
            continue;
        bytes.push_back(GbkEncode(text));
        *cashwire::TextSlot(raw, offset) = bytes.back().constData();
    }
    // The direction is an int, in neither offset table, so it is copied on its own.
    raw.I8 = Cmd.Direction();
    for (int i = 0; i < cashwire::kNumberCount; ++i) {
        const int offset = cashwire::NumberOffsets()[i];
        *cashwire::NumberSlot(raw, offset) = Cmd.Number(offset);
    }
    char error[1024] = {0};
    const int rc = send(&raw, error, int(sizeof error));
    // Only -1 carries a message. With other codes ErrMsg is cleared, and the caller must judge the
    // returned code itself.
    ErrMsg = rc == -1 ? GbkDecode(QByteArrayView(error, qsizetype(qstrnlen(error, sizeof error)))) : QString();
    return rc;
}

}  // namespace orders
