#include "framework/data/memdbf/kwdbf.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/memdbf/kwmemdbf.h"

#include <QDate>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kHeader = 32;
constexpr int kDescriptor = 32;
constexpr int kMaxDescriptorBytes = 8159;  // 254 fields and a byte
constexpr int kShortReadTries = 51;
constexpr char kTerminator = 0x0D;
constexpr char kEndMarker = 0x1A;

int Le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return int(uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24);
}

int Le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return int(u[0]) | int(u[1]) << 8;
}

void PutLe32(char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

void PutLe16(char* p, uint16_t v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

ssize_t ReadAt(int fd, char* to, size_t size, off_t at)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t r = ::pread(fd, to + done, size - done, at + off_t(done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        done += size_t(r);
    }
    return ssize_t(done);
}

bool WriteAt(int fd, const char* from, size_t size, off_t at)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t w = ::pwrite(fd, from + done, size - done, at + off_t(done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += size_t(w);
    }
    return true;
}

}  // namespace

bool CreateDbfFile(const QString& FileName, const QStringList& Specs)
{
    if (QFileInfo::exists(FileName))
        return true;
    QByteArray descriptors;
    int recordLength = 1;
    for (const QString& spec : Specs) {
        const QStringList items = spec.split(QLatin1Char('|'));
        const QByteArray name = GbkLeftBytes(GbkEncode(items.value(0).trimmed()), 10);
        const QString type = items.value(1).trimmed();
        const int length = items.value(2).trimmed().toInt();
        const int decimals = items.value(3).trimmed().toInt();
        // A descriptor holds its length and decimals in one byte each.
        if (name.isEmpty() || type.isEmpty() || length < 1 || length > 255 || decimals < 0 || decimals > 255)
            return false;
        QByteArray d(kDescriptor, '\0');
        std::memcpy(d.data(), name.constData(), size_t(name.size()));
        d[11] = type.at(0).toUpper().toLatin1();
        PutLe32(d.data() + 12, uint32_t(recordLength));
        d[16] = char(length);
        d[17] = char(decimals);
        descriptors += d;
        recordLength += length;
    }
    if (Specs.isEmpty() || Specs.size() > TKwDBF::kMaxFields || recordLength > 0xFFFF)
        return false;
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    QByteArray header(kHeader, '\0');
    const QDate today = QDate::currentDate();
    header[0] = 3;
    header[1] = char(today.year() % 100);
    header[2] = char(today.month());
    header[3] = char(today.day());
    // The language driver of GBK (code page 936): names and texts are GBK, and readers that
    // honour the byte decode them so instead of as ASCII; the rest of the tail stays zero.
    header[29] = char(0x7A);
    PutLe16(header.data() + 8, uint16_t(kHeader * Specs.size() + 33));
    PutLe16(header.data() + 10, uint16_t(recordLength));
    const QByteArray image = header + descriptors + kTerminator;
    const bool ok = WriteAt(fd, image.constData(), size_t(image.size()), 0);
    ::close(fd);
    return ok;
}

// --- fields ------------------------------------------------------------------------------

QString TField::FieldName() const
{
    const QByteArray d = table_->descriptors_.mid(index_ * kDescriptor, 11);
    return GbkDecode(d.left(int(std::strlen(d.constData()))));
}

char TField::FieldType() const
{
    return table_->descriptors_.at(index_ * kDescriptor + 11);
}

int TField::Length() const
{
    return int(static_cast<unsigned char>(table_->descriptors_.at(index_ * kDescriptor + 16)));
}

QString TField::GetAsString() const
{
    table_->RequireOpen();
    QByteArray bytes = table_->buffer_.mid(offset_, Length());
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\0'))
        bytes.chop(1);
    return GbkDecode(bytes);
}

void TField::SetAsString(const QString& Value)
{
    table_->RequireOpen();
    const int length = Length();
    const QByteArray text = GbkLeftBytes(GbkEncode(Value), length);
    char* at = table_->buffer_.data() + offset_;
    std::memset(at, ' ', size_t(length));
    const char type = FieldType();
    const bool right = type == 'N' || type == 'F';
    std::memcpy(at + (right ? length - text.size() : 0), text.constData(), size_t(text.size()));
}

// --- table -------------------------------------------------------------------------------

class TKwDBF::Locked {
public:
    explicit Locked(const TKwDBF& t) : fd_(t.fd_)
    {
        if (!memdbf::LockTableRegion(fd_, t.LockWait))
            t.Fail(QStringLiteral("加锁失败"));
    }
    ~Locked() { memdbf::UnlockTableRegion(fd_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    int fd_;
};

TKwDBF::~TKwDBF()
{
    Close();
}

void TKwDBF::Fail(const QString& Suffix) const
{
    throw KwError(fileName_ + Suffix);
}

void TKwDBF::RequireOpen() const
{
    if (!Active())
        throw KwError(QStringLiteral("文件尚未打开"));
}

void TKwDBF::SetFileName(const QString& Name)
{
    if (Active())
        throw KwError(QStringLiteral("文件已经打开"));
    fileName_ = Name;
}

void TKwDBF::Release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    fields_.clear();
    buffer_.clear();
    descriptors_.clear();
    header_.clear();
    headerLength_ = recordLength_ = recNo_ = 0;
    bof_ = eof_ = true;
    state_ = dsBrowse;
}

void TKwDBF::Open()
{
    if (Active())
        return;
    fd_ = ::open(QFile::encodeName(fileName_).constData(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0)
        Fail(QStringLiteral("无法打开"));
    try {
        ReadHeader();
        headerLength_ = Le16(header_.constData() + 8);
        recordLength_ = Le16(header_.constData() + 10);
        const int bytes = headerLength_ < kHeader ? headerLength_ - 1 : headerLength_ - kHeader;
        if (bytes < kDescriptor || bytes > kMaxDescriptorBytes)
            Fail(QStringLiteral("的字段个数无效"));
        const int count = bytes / kDescriptor;
        descriptors_.resize(count * kDescriptor);
        {
            Locked lock(*this);
            if (ReadAt(fd_, descriptors_.data(), size_t(descriptors_.size()), kHeader) != descriptors_.size())
                Fail(QStringLiteral("的字段个数错误"));
        }
        // The stored displacements are not trusted: each field follows the one before.
        int offset = 1;
        for (int i = 0; i < count; ++i) {
            auto field = std::make_unique<TField>(this, i, offset);
            offset += field->Length();
            fields_.push_back(std::move(field));
        }
        if (recordLength_ < offset)
            recordLength_ = offset;
        buffer_ = QByteArray(2 * recordLength_, ' ');
    } catch (...) {
        Release();
        throw;
    }
    recNo_ = 0;
    bof_ = eof_ = true;
    if (RecordCount() > 0) {
        try {
            ReadRecord(1);
            bof_ = eof_ = false;
        } catch (const KwError&) {
            // An unreadable first record reads as an empty table.
        }
    }
}

void TKwDBF::Close()
{
    Release();
}

void TKwDBF::ReadHeader()
{
    Locked lock(*this);
    QByteArray header(kHeader, '\0');
    if (ReadAt(fd_, header.data(), kHeader, 0) != kHeader)
        Fail(QStringLiteral("不是有效的DBF文件"));
    header_ = header;
}

int TKwDBF::RecordCount() const
{
    return header_.size() == kHeader ? std::max(0, Le32(header_.constData() + 4)) : 0;
}

TField* TKwDBF::GetField(int Index) const
{
    RequireOpen();
    if (Index < 0 || Index >= FieldCount())
        throw KwError(fileName_ + QStringLiteral("找不到字段") + QString::number(Index));
    return fields_[size_t(Index)].get();
}

TField* TKwDBF::FieldByName(const QString& Name) const
{
    RequireOpen();
    for (const auto& f : fields_)
        if (f->FieldName().compare(Name, Qt::CaseInsensitive) == 0)
            return f.get();
    throw KwError(fileName_ + QStringLiteral("找不到字段") + Name);
}

void TKwDBF::Blank()
{
    std::memset(buffer_.data(), ' ', size_t(recordLength_));
}

void TKwDBF::ReadRecord(int N)
{
    Locked lock(*this);
    char* current = buffer_.data();
    std::memcpy(current + recordLength_, current, size_t(recordLength_));
    const off_t at = off_t(headerLength_) + off_t(N - 1) * recordLength_;
    ssize_t got = 0;
    for (int attempt = 1;; ++attempt) {
        got = ReadAt(fd_, current, size_t(recordLength_), at);
        if (got == recordLength_)
            break;
        if (attempt == kShortReadTries) {
            // Another program is still writing it: the record read before stays current.
            if (got > 0)
                std::memcpy(current, current + recordLength_, size_t(recordLength_));
            Fail(QStringLiteral("读取记录失败(记录号:%1,记录长度:%2, 读取长度:%3)").arg(N).arg(recordLength_).arg(got));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    recNo_ = N;
}

void TKwDBF::Go(int RecNo)
{
    RequireOpen();
    const auto reread = [this] {
        try {
            ReadHeader();
        } catch (const KwError&) {
            // A header half written is read again on the next move.
        }
    };
    if (RecordCount() == 0 || eof_)
        reread();
    if (RecNo <= 0) {
        bof_ = true;
        if (RecordCount() > 0) {
            ReadRecord(1);
            eof_ = false;
        } else {
            eof_ = true;
        }
        return;
    }
    if (RecNo > RecordCount()) {
        reread();
        if (RecNo > RecordCount()) {
            eof_ = true;
            bof_ = RecordCount() == 0;
            Blank();
            recNo_ = RecNo;
            return;
        }
    }
    bof_ = eof_ = false;
    ReadRecord(RecNo);
}

void TKwDBF::Next()
{
    Go(recNo_ + 1);
}

void TKwDBF::Append()
{
    RequireOpen();
    Blank();
    state_ = dsAppend;
}

void TKwDBF::Post()
{
    RequireOpen();
    if (state_ != dsAppend)
        return;
    state_ = dsBrowse;
    Locked lock(*this);
    QByteArray header(kHeader, '\0');
    if (ReadAt(fd_, header.data(), kHeader, 0) != kHeader)
        Fail(QStringLiteral("不是有效的DBF文件"));
    header_ = header;
    const int count = RecordCount();
    QByteArray record(buffer_.constData(), recordLength_);
    record += kEndMarker;
    if (!WriteAt(fd_, record.constData(), size_t(record.size()), off_t(headerLength_) + off_t(count) * recordLength_))
        Fail(QStringLiteral("写入记录失败"));
    PutLe32(header_.data() + 4, uint32_t(count + 1));
    if (!WriteAt(fd_, header_.constData(), kHeader, 0))
        Fail(QStringLiteral("写入记录失败"));
    recNo_ = count + 1;
    bof_ = eof_ = false;
}
