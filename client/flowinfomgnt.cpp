// The flow-information store and its day file; the process's store, fed by the configuration,
// is in flowinfostore.cpp (the fuzz build reads the day file without the configuration).
#include "client/flowinfomgnt.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <QRegularExpression>

#include <algorithm>

namespace {

int DateNumber(const QDateTime& t)
{
    return t.date().toString(QStringLiteral("yyyyMMdd")).toInt();
}
// A leading zero is lost in the number: 09:05:07 becomes 90507.
int TimeNumber(const QDateTime& t)
{
    return t.time().toString(QStringLiteral("HHmmss")).toInt();
}

}  // namespace

TFlowInfoItem NewFlowInfoItem()
{
    TFlowInfoItem item;
    item.type = 1;
    const QDateTime now = QDateTime::currentDateTime();
    item.date = DateNumber(now);
    item.time = TimeNumber(now);
    return item;
}

void SetFlowInfoMessage(TFlowInfoItem& item, const QString& message)
{
    // At most 600 UTF-16 units are copied into a zeroed buffer, so the unit at index 600 stays
    // zero and ends the text.
    const qsizetype n = std::min<qsizetype>(message.size(), 600);
    std::fill(std::begin(item.message), std::end(item.message), u'\0');
    std::copy_n(reinterpret_cast<const char16_t*>(message.utf16()), n, item.message);
}

QString FlowInfoMessage(const TFlowInfoItem& item)
{
    return QString::fromUtf16(item.message, qsizetype(std::char_traits<char16_t>::length(item.message)));
}

const QStringList& TFlowInfoMgnt::FieldSpecs()
{
    // Name, type and width, then decimals for numbers. FitsFields compares by position, so a
    // change of order, name or width here makes an existing day file count as unfit and be set
    // aside.
    static const QStringList specs = {QStringLiteral("i_info_type|N|1|0"), QStringLiteral("i_serial_no|N|10|0"),
                                      QStringLiteral("vc_msg|C|600"),      QStringLiteral("l_add_date|N|8|0"),
                                      QStringLiteral("l_add_time|N|6|0"),  QStringLiteral("i_business_type|N|1|0")};
    return specs;
}

TFlowInfoMgnt::~TFlowInfoMgnt()
{
    dbf_.Close();
}

// Starts the store over for one operator and day; operator 1001 gets the folder MsgData/1001/
// under the program's. The number is checked before anything on disk is touched.
void TFlowInfoMgnt::Open(QObject* window, const QString& operatorNo, const QDateTime& serverTime)
{
    window_ = window;
    operatorNo_ = operatorNo;
    path_ = QDir(ProgramDir()).filePath(QStringLiteral("MsgData/") + operatorNo_) + QLatin1Char('/');
    fileName_ = QStringLiteral("FlowInfo_") + serverTime.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".kwmsg");
    items_.clear();
    setAside_.clear();
    try {
        // The operator number names a folder: only a plain number may.
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        if (!digits.match(operatorNo_).hasMatch())
            throw KwError(QStringLiteral("操作员编号[%1]无效").arg(operatorNo_));
        OpenFile();
        LoadItems();
    } catch (const std::exception& e) {
        // After a failure the store is empty and its file closed, but the window stays set: Add
        // still keeps items in memory and posts them.
        items_.clear();
        dbf_.Close();
        throw KwError(QStringLiteral("加载本地流水信息时出错: ") + QString::fromUtf8(e.what()) +
                      QStringLiteral("\r\nFileName: ") + path_ + fileName_);
    }
}

void TFlowInfoMgnt::CreateFile()
{
    if (!QDir().mkpath(path_))
        throw KwError(QStringLiteral("无法创建目录") + path_);
    if (!CreateMemDbfFile(path_ + fileName_, FieldSpecs()))
        throw KwError(QStringLiteral("无法创建文件") + path_ + fileName_);
}

bool TFlowInfoMgnt::FitsFields() const
{
    // Same count, names and widths: a file of other fields would fail every Add.
    const QStringList& specs = FieldSpecs();
    if (dbf_.FieldCount() != int(specs.size()))
        return false;
    for (int i = 0; i < dbf_.FieldCount(); ++i) {
        const QStringList spec = specs[i].split(QLatin1Char('|'));
        const TMemField* f = dbf_.GetField(i);
        if (f->GetFieldName().compare(spec[0], Qt::CaseInsensitive) != 0 || f->Length() != spec[2].toInt())
            return false;
    }
    return true;
}

void TFlowInfoMgnt::SetFileAside()
{
    // Kept aside for a look, never deleted with the day's notes.
    dbf_.Close();
    // Takes the first free name, .bad, then .bad.1, .bad.2 and so on, because QFile::rename does
    // not overwrite an existing file.
    QString aside = path_ + fileName_ + QStringLiteral(".bad");
    for (int n = 1; QFile::exists(aside); ++n)
        aside = path_ + fileName_ + QStringLiteral(".bad.") + QString::number(n);
    if (!QFile::rename(path_ + fileName_, aside))
        throw KwError(QStringLiteral("无法移走结构错误的文件"));
    setAside_ = aside;
}

void TFlowInfoMgnt::OpenFile()
{
    // The first pass tries the file as found. If it does not open or fit, it is moved away and the
    // second pass creates a new one; when that fails too, the error goes to Open.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!QDir().mkpath(path_))
            throw KwError(QStringLiteral("无法创建目录") + path_);
        if (!QFile::exists(path_ + fileName_))
            CreateFile();
        dbf_.Close();
        dbf_.SetFileName(path_ + fileName_);
        bool fits = false;
        try {
            dbf_.Open();
            fits = FitsFields();
        } catch (const KwError&) {
            fits = false;
        }
        if (fits)
            return;
        SetFileAside();
    }
    throw KwError(QStringLiteral("文件结构错误"));
}

void TFlowInfoMgnt::RepairRecordCount()
{
    if (MemDbfRecordsWhole(dbf_))
        return;
    const QString file = path_ + fileName_;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = in.readAll();
    in.close();
    // Both lengths are read while the table is still open, since SetFileAside closes it. The floor
    // of 1 keeps the division below from dividing by zero.
    const qint64 header = dbf_.HeaderLength(), record = std::max(1, dbf_.RecordLength());
    // Counts complete records by file size: 1050 bytes with a header of 200 and records of 100
    // give 8, and the last 50 bytes are dropped.
    const qint64 whole = std::max<qint64>(0, (bytes.size() - header) / record);
    // The file as found goes aside; a fresh one holds its whole records and takes the day's new ones.
    SetFileAside();
    QByteArray fresh = bytes.left(qsizetype(header + whole * record));
    // A DBF header keeps its record count as a little-endian 32-bit number at offset 4; it must
    // agree with the records kept.
    qToLittleEndian<quint32>(quint32(whole), fresh.data() + 4);
    fresh.append(memdbf::kFileEnd);
    // QSaveFile puts the file in place only at commit, so a failed write leaves no half-written
    // day file.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(fresh) != fresh.size() || !out.commit())
        throw KwError(QStringLiteral("无法创建文件") + file);
    dbf_.SetFileName(file);
    dbf_.Open();
}

void TFlowInfoMgnt::LoadItems()
{
    RepairRecordCount();
    // Items go straight into the list, not through Add, which would write them to the file again
    // and post an event for each.
    for (dbf_.First(); !dbf_.Eof(); dbf_.Next()) {
        TFlowInfoItem item;
        item.type = dbf_.FieldByName(QStringLiteral("i_info_type"))->AsInteger() == 2 ? 2 : 1;
        item.serial = dbf_.FieldByName(QStringLiteral("i_serial_no"))->AsInteger();
        SetFlowInfoMessage(item, dbf_.FieldByName(QStringLiteral("vc_msg"))->AsString().trimmed());
        item.date = dbf_.FieldByName(QStringLiteral("l_add_date"))->AsInteger();
        item.time = dbf_.FieldByName(QStringLiteral("l_add_time"))->AsInteger();
        item.businessType = quint8(std::clamp(dbf_.FieldByName(QStringLiteral("i_business_type"))->AsInteger(), 0, 4));
        items_.push_back(item);
    }
}

void TFlowInfoMgnt::WriteItem(const TFlowInfoItem& item)
{
    dbf_.Append();
    dbf_.FieldByName(QStringLiteral("i_info_type"))->SetAsInteger(item.type == 2 ? 2 : 1);
    dbf_.FieldByName(QStringLiteral("i_serial_no"))->SetAsInteger(item.serial);
    // The file holds 600 bytes of it; memory keeps the whole text until the next start.
    dbf_.FieldByName(QStringLiteral("vc_msg"))->SetAsString(GbkLeft(FlowInfoMessage(item), 600));
    dbf_.FieldByName(QStringLiteral("l_add_date"))->SetAsInteger(item.date);
    dbf_.FieldByName(QStringLiteral("l_add_time"))->SetAsInteger(item.time);
    dbf_.FieldByName(QStringLiteral("i_business_type"))->SetAsInteger(std::clamp<int>(item.businessType, 0, 9));
    dbf_.Post();
}

int TFlowInfoMgnt::Add(const TFlowInfoItem* item)
{
    if (!item)
        return -1;
    TFlowInfoItem copy = *item;
    // Ends the text even if the caller filled the whole buffer; FlowInfoMessage reads up to the
    // first zero.
    copy.message[600] = u'\0';
    items_.push_back(copy);
    const int index = int(items_.size()) - 1;
    // Without an open file the item lives in memory only. If the write throws, the item is already
    // listed but the window gets no event.
    if (dbf_.Active())
        WriteItem(copy);
    // Posted, not sent: the window handles it later, from its own copy of the item. The index is
    // the item's place in the list, 2 for the third one, and holds until Open clears the list.
    if (window_)
        QCoreApplication::postEvent(window_, new TFlowInfoAddedEvent(copy, index));
    return index;
}

std::vector<TFlowInfoItem> TFlowInfoMgnt::GetLastItems(int Count) const
{
    // A negative Count gives an empty list, and a large one is held to kMaxLastItems and to what
    // there is. The newest comes first: of A, B, C, D a Count of 2 returns D, C.
    const int n = std::min({std::max(Count, 0), kMaxLastItems, int(items_.size())});
    return std::vector<TFlowInfoItem>(items_.rbegin(), items_.rbegin() + n);
}
