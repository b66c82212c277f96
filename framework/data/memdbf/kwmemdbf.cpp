/*
 * Loads a whole DBF file into image_, serves record moves from that copy and writes appended
 * records back to the file. Open derives field widths and offsets from the header; Go then copies
 * one record into buffer_, and the field objects read and write their cells there. Append blanks
 * that buffer and Post stores it, directly or, during an append batch, in the image until the
 * batch ends. Other programs may append meanwhile, so RefreshFromFile compares the record count in
 * the file with header_ and brings the image into step. A nested, counted lock on a fixed byte
 * range of the file guards these steps.
 */
#include "framework/data/memdbf/kwmemdbf.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace memdbf;

namespace {

// Stores byte by byte, so neither the host's byte order nor the alignment of p matters: 300
// becomes 2C 01 00 00.
void PutLe32(char* p, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<char>(u & 0xFF);
    p[1] = static_cast<char>((u >> 8) & 0xFF);
    p[2] = static_cast<char>((u >> 16) & 0xFF);
    p[3] = static_cast<char>((u >> 24) & 0xFF);
}

void PutLe16(char* p, uint16_t v)
{
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}

// Reads through unsigned char because a plain char above 0x7F could sign-extend and spoil the
// higher bytes. A stored value with the top bit set comes back negative, which callers have to
// clamp.
int32_t GetLe32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

uint16_t GetLe16(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

// Header bytes 1 to 3 hold the date of the last change; the year keeps two digits, so 2031 is
// stored as 31.
void StampToday(char* header)
{
    const QDate today = QDate::currentDate();
    header[1] = static_cast<char>(today.year() % 100);
    header[2] = static_cast<char>(today.month());
    header[3] = static_cast<char>(today.day());
}

// Pieces count from 1, and one beyond the end is empty: for "AGE|N|5" piece 4 is empty, which
// IntOr0 turns into 0 decimals.
QString Piece(const QString& line, int n)
{
    const QStringList parts = line.split(QLatin1Char('|'));
    return n - 1 < parts.size() ? parts[n - 1] : QString();
}

int IntOr0(const QString& s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// pwrite may store fewer bytes than asked, so the loop goes on from where it stopped. A result of
// 0 counts as failure, since repeating it could loop forever. The position is explicit, so the
// descriptor's own offset plays no part.
bool WriteAll(int fd, const char* data, qsizetype len, off_t at)
{
    qsizetype done = 0;
    while (done < len) {
        const ssize_t w = ::pwrite(fd, data + done, static_cast<size_t>(len - done), at + done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += w;
    }
    return true;
}

// Returns fewer bytes than asked at the end of the file or on an error, without telling the two
// apart; callers must compare the count with what they need.
qsizetype ReadAt(int fd, char* data, qsizetype len, off_t at)
{
    qsizetype done = 0;
    while (done < len) {
        const ssize_t r = ::pread(fd, data + done, static_cast<size_t>(len - done), at + done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        done += r;
    }
    return done;
}

// Wraps after about 49 days. Compare two ticks by unsigned subtraction, never by order.
uint32_t TickCount()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

// Checks the specs completely before touching the disk, so a refused spec leaves an existing file
// as it was. Once they pass, an existing file is replaced.
bool CreateMemDbfFile(const QString& fileName, const QStringList& fieldSpecs)
{
    struct FieldLine {
        QByteArray name;
        char type;
        int length;
        int decimals;
    };
    std::vector<FieldLine> specs;
    // Starts at 1 for the deletion flag in front of the fields: widths 10 and 5 give a record
    // length of 16.
    int recordLength = 1;
    for (const QString& line : fieldSpecs) {
        FieldLine s;
        s.name = GbkEncode(Piece(line, 1));
        const QString type = Piece(line, 2);
        s.length = IntOr0(Piece(line, 3));
        s.decimals = IntOr0(Piece(line, 4));
        // The name limit is in encoded GBK bytes, not characters, so a Chinese name reaches it
        // with fewer characters.
        if (type.isEmpty() || s.name.size() > kNameBytes || s.length < 0 || s.length > 0xFFFF || s.decimals < 0 ||
            s.decimals > 255)
            return false;
        s.type = static_cast<char>(type.at(0).unicode() < 128 ? type.at(0).unicode() : 'C');
        // Only a character field may be wider than a byte counts: its decimal count then
        // carries the length's high byte, as DBF readers know it.
        if (s.length > 255 && (s.type != 'C' || s.decimals != 0))
            return false;
        recordLength += s.length;
        specs.push_back(s);
    }
    const qint64 headerLength = qint64(kDescriptorSize) * qint64(specs.size()) + kHeaderSize + 1;
    // Both lengths go into 16-bit header slots, and a larger number would be cut there without
    // notice.
    if (recordLength > 0xFFFF || headerLength > 0xFFFF)
        return false;

    // The zero fill also ends names shorter than their slot, which GetFieldName relies on.
    QByteArray file(static_cast<qsizetype>(headerLength), '\0');
    char* h = file.data();
    h[0] = 3;
    StampToday(h);
    PutLe32(h + 4, 0);
    PutLe16(h + 8, static_cast<uint16_t>(headerLength));
    PutLe16(h + 10, static_cast<uint16_t>(recordLength));
    int displacement = 1;
    for (size_t i = 0; i < specs.size(); ++i) {
        char* d = h + kHeaderSize + kDescriptorSize * i;
        std::memcpy(d, specs[i].name.constData(), static_cast<size_t>(specs[i].name.size()));
        d[33] = specs[i].type;
        PutLe32(d + 34, displacement);
        d[38] = static_cast<char>(specs[i].length & 0xFF);
        // A width of 300 is stored as 44 here and 1 in the low and next byte, as 1 * 256 + 44 =
        // 300; up to 255 the second byte holds the decimals. Open has to tell the two uses apart.
        d[39] = static_cast<char>(specs[i].length > 255 ? specs[i].length >> 8 : specs[i].decimals);
        displacement += specs[i].length;
    }
    h[headerLength - 1] = kHeaderEnd;

    // Removing first makes a new file instead of truncating the old one in place, so a process
    // that still has the old one open keeps its contents.
    QFile::remove(fileName);
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = f.write(file) == file.size();
    f.close();
    return ok;
}

// Looks at the file on disk, not at the image, and compares the header's count with the records
// its size has room for. With a header of 200 bytes, records of 50 and a size of 351, 151 / 50
// gives 3; the division drops the end mark.
bool MemDbfRecordsWhole(const TKwMemDBF& table)
{
    QFile f(table.FileName());
    if (!table.Active() || !f.open(QIODevice::ReadOnly))
        return false;
    char h[memdbf::kHeaderSize];
    if (f.read(h, sizeof h) != qint64(sizeof h))
        return false;
    const qint64 whole = (f.size() - table.HeaderLength()) / std::max(1, table.RecordLength());
    return whole >= 0 && quint32(GetLe32(h + 4)) == quint64(whole);
}

// ---------------------------------------------------------------------------------------

void TMemFieldList::Notify(void* item, TListNotification action)
{
    // Open releases the fields into the list as bare pointers, so the list owns them; the
    // temporary unique_ptr deletes the field at the end of this statement.
    if (action == TListNotification::lnDeleted)
        std::unique_ptr<TMemField>(static_cast<TMemField*>(item));
}

// Points into the table's buffer and checks nothing: callers call RequireOpen first and must not
// keep the pointer past Close.
char* TMemField::Data() const
{
    return table_->buffer_.data() + table_->offsets_[index_];
}

QString TMemField::GetFieldName() const
{
    const char* d = table_->descriptors_.constData() + kDescriptorSize * index_;
    // The name slot is 33 bytes, with the type letter right after it; a name filling the slot has
    // no terminating zero, hence the bounded strnlen.
    return GbkDecode(QByteArrayView(d, static_cast<qsizetype>(strnlen(d, 33))));
}

char TMemField::FieldType() const
{
    return table_->descriptors_.at(kDescriptorSize * index_ + 33);
}

int TMemField::Length() const
{
    return table_->lengths_[index_];
}

int TMemField::Decimals() const
{
    if (table_->highInDecimals_ && FieldType() == 'C')
        return 0;  // the byte is a character field's length high byte
    return static_cast<unsigned char>(table_->descriptors_.at(kDescriptorSize * index_ + 39));
}

int TMemField::Displacement() const
{
    return table_->offsets_[index_];
}

// Returns a view into the current record, not a copy, so the next move or write changes what it
// shows. The text ends at a zero byte or the field width, then loses trailing blanks; leading ones
// stay.
QByteArrayView TMemField::Cell() const
{
    table_->RequireOpen();
    const char* d = Data();
    qsizetype n = static_cast<qsizetype>(strnlen(d, static_cast<size_t>(Length())));
    while (n > 0 && d[n - 1] == ' ')
        --n;
    return QByteArrayView(d, n);
}

// The copy outlives a move to another record, unlike the view from Cell.
QByteArray TMemField::AsBytes() const
{
    return Cell().toByteArray();
}

// The readers below parse the cell where it lies: a restore reads millions of cells.
QString TMemField::AsString() const
{
    return GbkDecode(Cell());
}

// Blank, non-numeric and out-of-range cells all read as 0, and so does "12.50", because toInt
// takes no decimal point.
int TMemField::AsInteger() const
{
    bool ok = false;
    const int v = Cell().trimmed().toInt(&ok);
    return ok ? v : 0;
}

double TMemField::AsFloat() const
{
    bool ok = false;
    const double v = Cell().trimmed().toDouble(&ok);
    return ok ? v : 0;
}

void TMemField::SetAsBytes(const QByteArray& gbk)
{
    SetBytes(gbk);
}

// Changes the buffer alone; the value reaches the table through Append and Post. In a field of
// width 5, "42" becomes "   42" for type N or F and "42   " otherwise. gbk must not point into the
// same cell, which is blanked before the copy.
void TMemField::SetBytes(QByteArrayView gbk)
{
    table_->RequireOpen();
    const int len = Length();
    char* d = Data();
    // Never half a double-byte character.
    const qsizetype n = gbk.size() > len ? GbkCutPos(gbk, len) : gbk.size();
    std::memset(d, ' ', static_cast<size_t>(len));
    const char t = FieldType();
    const bool numeric = t == 'N' || t == 'F';
    std::memcpy(numeric ? d + (len - n) : d, gbk.data(), static_cast<size_t>(n));
}

void TMemField::SetAsString(const QString& text)
{
    // Plain ASCII (codes, numbers, most names) is its own GBK form: no encoding pass.
    char ascii[256];
    if (text.size() <= qsizetype(sizeof ascii)) {
        const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
        qsizetype i = 0;
        for (; i < text.size() && u[i] < 0x80 && u[i] != 0; ++i)
            ascii[i] = char(u[i]);
        // A zero, a non-ASCII character or a text over 256 characters misses this exit; the
        // partial copy is then dropped and the full text encoded.
        if (i == text.size()) {
            SetBytes(QByteArrayView(ascii, i));
            return;
        }
    }
    SetBytes(GbkEncode(text));
}

// Throws when the number is too wide, because SetBytes would cut digits and store a different
// number: -12345 needs 6 places and is refused at width 5.
void TMemField::SetAsInteger(int value)
{
    const QByteArray t = QByteArray::number(value);
    if (t.size() > Length())
        throw KwError(
            QStringLiteral("字段%1的值%2超出了字段宽度%3").arg(GetFieldName(), QString::fromLatin1(t)).arg(Length()));
    SetAsBytes(t);
}

void TMemField::SetAsFloat(double value)
{
    char buf[512];
    int n = 0;
    // Whole numbers (most of a store's columns) without the general float formatting; the
    // same text as "%*.*f".
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value)) &&
        Length() + Decimals() + 2 < int(sizeof buf)) {
        // Below 1e15 a whole double converts to long long exactly. Negative zero is left to
        // snprintf, which prints its sign while the integer form would lose it.
        char digits[32];
        const auto r = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value));
        const int whole = int(r.ptr - digits), width = whole + (Decimals() > 0 ? Decimals() + 1 : 0);
        // For 12 in a field of width 8 with 2 decimals, whole is 2, width is 5 and pad is 3,
        // giving "   12.00".
        const int pad = std::max(0, Length() - width);
        std::memset(buf, ' ', size_t(pad));
        std::memcpy(buf + pad, digits, size_t(whole));
        n = pad + whole;
        if (Decimals() > 0) {
            buf[n++] = '.';
            std::memset(buf + n, '0', size_t(Decimals()));
            n += Decimals();
        }
        buf[n] = 0;
    } else {
        n = std::snprintf(buf, sizeof buf, "%*.*f", Length(), Decimals(), value);
    }
    // The width in "%*.*f" is a minimum, so a large number comes out longer: 123456.5 with 2
    // decimals takes 9 places and is refused at width 8. snprintf returns the length it needed
    // even when buf was too small, hence the last test.
    if (n < 0 || n > Length() || n >= static_cast<int>(sizeof buf))
        throw KwError(QStringLiteral("字段%1的值%2超出了字段宽度%3")
                          .arg(GetFieldName(), QString::fromLatin1(buf, n > 0 && n < int(sizeof buf) ? n : 0))
                          .arg(Length()));
    SetBytes(QByteArrayView(buf, n));
}

// ---------------------------------------------------------------------------------------

class TKwMemDBF::TableLock {
public:
    // If Lock throws here the destructor does not run, so Lock has to undo its own count.
    explicit TableLock(TKwMemDBF* t) : t_(t) { t_->Lock(); }
    ~TableLock() { t_->Unlock(); }

private:
    TKwMemDBF* t_;
};

TKwMemDBF::TKwMemDBF() = default;

TKwMemDBF::~TKwMemDBF()
{
    Close();
}

void TKwMemDBF::Fail(const QString& suffix) const
{
    throw KwError(fileName_ + suffix);
}

void TKwMemDBF::RequireOpen() const
{
    if (!active_)
        throw KwError(QStringLiteral("文件尚未打开"));
}

void TKwMemDBF::SetFileName(const QString& name)
{
    if (active_ || fd_ >= 0)
        throw KwError(QStringLiteral("文件已经打开"));
    fileName_ = name;
}

// Open-file-description locks belong to this opening, not to the process, so two tables on one
// file in the same program also exclude each other. These commands need l_pid to be 0, which the
// empty initializer provides. The first try comes before the time check, so a timeout of 0 still
// makes one attempt.
bool memdbf::LockTableRegion(int fd, uint32_t timeoutMs)
{
    struct flock fl { };
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockStart;
    fl.l_len = kLockLength;
    const uint32_t start = TickCount();
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
            return true;
        // The unsigned difference stays right across the wrap: from 4294967290 to 10 is 16 ms.
        if (static_cast<uint32_t>(TickCount() - start) >= timeoutMs)
            return false;
        // Keeps the program responsive while waiting, which means event handlers can run in the
        // middle of a call that takes the lock.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void memdbf::UnlockTableRegion(int fd)
{
    struct flock fl { };
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockStart;
    fl.l_len = kLockLength;
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

// The outermost call alone takes the file lock; nested ones just raise the depth. While locking is
// suspended the depth stays untouched, so a Lock and its Unlock must see the same setting.
void TKwMemDBF::Lock()
{
    if (lockSuspended_ || lockDepth_++ > 0)
        return;
    if (!LockTableRegion(fd_, LockTimeout)) {
        // Fail throws, so the count is taken back first; otherwise the next Lock would believe the
        // lock is held.
        --lockDepth_;
        Fail(QStringLiteral("加锁失败"));
    }
}

void TKwMemDBF::Unlock()
{
    if (lockSuspended_ || --lockDepth_ > 0)
        return;
    UnlockTableRegion(fd_);
}

int TKwMemDBF::RecordCount() const
{
    // A damaged header's count can read negative: such a table holds no records.
    return header_.size() >= kHeaderSize ? std::max(0, GetLe32(header_.constData() + 4)) : 0;
}

void TKwMemDBF::WriteHeaderTo(QByteArray& image)
{
    if (image.size() < kHeaderSize)
        image.resize(kHeaderSize);
    std::memcpy(image.data(), header_.constData(), kHeaderSize);
}

void TKwMemDBF::ReadHeader()
{
    TableLock lock(this);
    if (image_.size() < kHeaderSize)
        Fail(QStringLiteral("不是有效的DBF文件"));
    header_ = image_.left(kHeaderSize);
}

// Brings in the tail that others appended, or drops records beyond a smaller count in the file.
// Records already in the image are not read again.
void TKwMemDBF::RefreshFromFile()
{
    // Another opener may have appended or emptied since: the file's own header counts. An
    // append batch holds the lock throughout, so its image is the truth.
    if (batchFrom_ >= 0)
        return;
    TableLock lock(this);
    char h[kHeaderSize];
    if (ReadAt(fd_, h, kHeaderSize, 0) < kHeaderSize)
        Fail(QStringLiteral("不是有效的DBF文件"));
    const int fileCount = std::max(0, GetLe32(h + 4));
    const int imageCount = RecordCount();
    if (fileCount > imageCount) {
        // With a header of 200, records of 50 and 3 in the image, from is 350. If the file counts
        // 5 but ends at 420, 70 bytes are read, complete becomes 4 and the odd 20 bytes are left
        // out.
        const qint64 from = headerLength_ + qint64(imageCount) * recordLength_;
        // A header may count more records than the file holds: read only what is there.
        struct stat st { };
        const qint64 size = ::fstat(fd_, &st) == 0 ? qint64(st.st_size) : from;
        const qint64 to = std::max(from, std::min(headerLength_ + qint64(fileCount) * recordLength_, size));
        QByteArray grown(static_cast<qsizetype>(to - from), '\0');
        const qsizetype got = ReadAt(fd_, grown.data(), grown.size(), from);
        const int complete = imageCount + static_cast<int>(got / recordLength_);
        image_.resize(
            static_cast<qsizetype>(std::max<qint64>(image_.size(), headerLength_ + qint64(complete) * recordLength_)));
        std::memcpy(image_.data() + from, grown.constData(),
                    static_cast<size_t>(qint64(complete - imageCount) * recordLength_));
        // Counts just the records read whole, so the next refresh still finds a higher count in
        // the file and fetches the rest.
        PutLe32(h + 4, complete);
    } else if (fileCount < imageCount) {
        image_.resize(static_cast<qsizetype>(headerLength_ + qint64(fileCount) * recordLength_));
    }
    std::memcpy(header_.data(), h, kHeaderSize);
    WriteHeaderTo(image_);
}

void TKwMemDBF::BlankBuffer()
{
    // Covers the current record and the saved copy behind it, the flag byte included.
    buffer_.fill(' ');
}

void TKwMemDBF::Open()
{
    if (active_)
        return;
    if (fileName_.isEmpty())
        throw KwError(QStringLiteral("无法打开文件\"\""));
    const QByteArray path = QFile::encodeName(fileName_);
    // Write access is needed even for reading, because an exclusive fcntl lock requires a writable
    // descriptor.
    fd_ = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0)
        throw KwError(QStringLiteral("无法打开文件\"%1\"。%2").arg(fileName_, QString::fromLocal8Bit(std::strerror(errno))));
    try {
        struct stat st { };
        if (::fstat(fd_, &st) != 0 || st.st_size > INT32_MAX)
            Fail(QStringLiteral("不是有效的DBF文件"));
        image_.resize(static_cast<qsizetype>(st.st_size));
        // Shrinks the image to the bytes really read, in case the file became shorter after fstat.
        image_.resize(ReadAt(fd_, image_.data(), image_.size(), 0));
        ReadHeader();
        headerLength_ = GetLe16(header_.constData() + 8);
        // The integer division drops the end mark after the last descriptor.
        fieldCount_ = (headerLength_ - kHeaderSize) / kDescriptorSize;
        if (headerLength_ < kHeaderSize || fieldCount_ < 1 || fieldCount_ > kMaxFields)
            Fail(QStringLiteral("的字段个数无效"));
        if (image_.size() < kHeaderSize + qsizetype(kDescriptorSize) * fieldCount_)
            Fail(QStringLiteral("的字段个数错误"));
        descriptors_ = image_.mid(kHeaderSize, qsizetype(kDescriptorSize) * fieldCount_);
        lengths_.assign(fieldCount_, 0);
        offsets_.assign(fieldCount_, 0);
        // A character field's decimal count is its length's high byte when that is what makes
        // the widths add up to the header's record length; otherwise it is a decimal count.
        auto width = [&](int i, bool highInDecimals) {
            const char* d = descriptors_.constData() + kDescriptorSize * i;
            int n = static_cast<unsigned char>(d[38]) | (static_cast<unsigned char>(d[kLengthHighOffset]) << 8);
            if (highInDecimals && d[33] == 'C' && d[kLengthHighOffset] == 0)
                n |= static_cast<unsigned char>(d[39]) << 8;
            return n;
        };
        int total = 1;
        for (int i = 0; i < fieldCount_; ++i)
            total += width(i, true);
        // A C field with bytes 44 and 1 counts as 300, and a header record length of 301 confirms
        // it. One with bytes 20 and 2 would count as 532, but a header length of 21 contradicts
        // that, so 2 stays a decimal count. The choice holds for the whole table.
        highInDecimals_ = total == GetLe16(header_.constData() + 10);
        int displacement = 1;
        for (int i = 0; i < fieldCount_; ++i) {
            lengths_[i] = width(i, highInDecimals_);
            offsets_[i] = displacement;
            displacement += lengths_[i];
        }
        // Taken from the widths, not from the header, so that it agrees with the offsets; it is at
        // least 1, so dividing by it works.
        recordLength_ = displacement;
        // Two records long: the current one, then the copy ReadRecord falls back on.
        buffer_ = QByteArray(2 * recordLength_, ' ');
        fields_.Clear();
        for (int i = 0; i < fieldCount_; ++i)
            fields_.Add(std::make_unique<TMemField>(this, i).release());
    } catch (...) {
        ::close(fd_);
        // SetFileName refuses while fd_ is set, so it is reset to allow another name or try after
        // a failure.
        fd_ = -1;
        image_.clear();
        buffer_.clear();
        header_.clear();
        fieldCount_ = 0;
        fields_.Clear();
        throw;
    }
    // Must come before Go, which requires an open table.
    active_ = true;
    // Lets a TReadBatch notice that the table was closed and opened again during its life.
    ++openings_;
    recNo_ = 0;
    bof_ = eof_ = true;
    state_ = dsBrowse;
    if (RecordCount() > 0) {
        try {
            Go(1);
        } catch (const KwError&) {
            // An unreadable first record reads as an empty table.
        }
    }
}

// May be called on a closed table. Records of an append batch that has not ended are dropped, not
// written.
void TKwMemDBF::Close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    image_.clear();
    buffer_.clear();
    header_.clear();
    descriptors_.clear();
    fields_.Clear();
    fieldCount_ = 0;
    recNo_ = 0;
    bof_ = eof_ = true;
    state_ = dsBrowse;
    active_ = false;
    lockDepth_ = 0;
    batchFrom_ = -1;  // closing the file released the batch's lock
}

// Copies record n from the image, refreshing and retrying while it is incomplete. At 51 turns of
// 20 ms this takes at least a second before it throws, and the old record and recNo_ are then
// kept.
void TKwMemDBF::ReadRecord(int n)
{
    TableLock lock(this);
    char* cur = buffer_.data();
    char* prev = buffer_.data() + recordLength_;
    std::memcpy(prev, cur, static_cast<size_t>(recordLength_));
    // Records count from 1: with a header of 200 and records of 50, record 3 starts at 300.
    const qint64 at = headerLength_ + qint64(n - 1) * recordLength_;
    qsizetype got = 0;
    for (int attempt = 0; attempt <= 50; ++attempt) {
        got = at < image_.size() ? std::min<qsizetype>(recordLength_, image_.size() - at) : 0;
        if (got == recordLength_) {
            std::memcpy(cur, image_.constData() + at, static_cast<size_t>(recordLength_));
            recNo_ = n;
            return;
        }
        // A writer in another process may be half-way through its append.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        try {
            RefreshFromFile();
        } catch (const KwError&) {
            // A half-written file is read again on the next turn of the loop.
        }
    }
    std::memcpy(cur, prev, static_cast<size_t>(recordLength_));
    Fail(QStringLiteral("读取记录失败(记录号:%1,记录长度:%2, 读取长度:%3)").arg(n).arg(recordLength_).arg(got));
}

void TKwMemDBF::Go(int n)
{
    RequireOpen();
    const bool suspended = lockSuspended_;
    if (NoReadLock)
        lockSuspended_ = true;
    // Restores the former setting even when ReadRecord throws; a suspension left behind would
    // disable locking for later appends.
    struct Restore {
        TKwMemDBF* t;
        bool s;
        ~Restore() { t->lockSuspended_ = s; }
    } restore{this, suspended};

    auto reread = [&] {
        try {
            RefreshFromFile();
        } catch (const KwError&) {
            // A half-written file keeps the rows read before.
        }
    };
    // A reader waiting at the end sees records others have added since.
    if (RecordCount() < 1 || eof_)
        reread();
    if (n < 1) {
        bof_ = true;
        if (RecordCount() >= 1) {
            ReadRecord(1);
            eof_ = false;
        } else {
            eof_ = true;
        }
    } else if (n > RecordCount()) {
        reread();
        // Past the end the buffer is blank and recNo_ keeps n: with 10 records, Next from the last
        // leaves recNo_ at 11 and eof_ set.
        if (n > RecordCount()) {
            eof_ = true;
            bof_ = RecordCount() < 1;
            BlankBuffer();
            recNo_ = n;
        } else {
            bof_ = eof_ = false;
            ReadRecord(n);
        }
    } else {
        bof_ = eof_ = false;
        ReadRecord(n);
    }
}

void TKwMemDBF::First()
{
    Go(1);
    // Set after Go, which clears it when the record exists.
    bof_ = true;
}

void TKwMemDBF::Next()
{
    Go(recNo_ + 1);
}

TMemField* TKwMemDBF::GetField(int index) const
{
    RequireOpen();
    return fields_.Field(index);
}

// Decodes and compares names one by one, ignoring case, and returns the first match; a missing
// name throws. Look a field up once before a loop over records.
TMemField* TKwMemDBF::FieldByName(const QString& name) const
{
    RequireOpen();
    for (int i = 0; i < fields_.Count(); ++i)
        if (fields_.Field(i)->GetFieldName().compare(name, Qt::CaseInsensitive) == 0)
            return fields_.Field(i);
    Fail(QStringLiteral("找不到字段") + name);
}

// Adds nothing to the table yet. Set the values between this and Post without moving, since Go
// overwrites the buffer.
void TKwMemDBF::Append()
{
    RequireOpen();
    state_ = dsAppend;
    BlankBuffer();
}

void TKwMemDBF::Post()
{
    RequireOpen();
    if (state_ != dsAppend)
        return;
    // Reset before writing, so after a failure a second Post does nothing until Append is called
    // again.
    state_ = dsBrowse;
    if (batchFrom_ >= 0) {
        AppendToImage(headerLength_ + qint64(RecordCount()) * recordLength_);
        return;
    }
    TableLock lock(this);
    // Done under the lock, so the new record goes behind those that others have appended.
    RefreshFromFile();
    const int count = RecordCount();
    const qint64 at = headerLength_ + qint64(count) * recordLength_;
    QByteArray rec(buffer_.constData(), recordLength_);
    // A blank flag marks the record as not deleted.
    rec[0] = ' ';
    rec.append(kFileEnd);
    if (!WriteAll(fd_, rec.constData(), rec.size(), at))
        Fail(QStringLiteral("写入记录失败"));
    // The count is written after the record, so the file does not announce a record whose bytes
    // are missing. If the header write fails, the next append reuses the same place.
    PutLe32(header_.data() + 4, count + 1);
    if (!WriteAll(fd_, header_.constData(), kHeaderSize, 0))
        Fail(QStringLiteral("写入记录失败"));
    if (image_.size() < at + rec.size())
        image_.resize(static_cast<qsizetype>(at + rec.size()));
    std::memcpy(image_.data() + at, rec.constData(), static_cast<size_t>(rec.size()));
    WriteHeaderTo(image_);
    recNo_ = count + 1;
}

// The current record and the end mark at `at` of the image, counted in the header.
void TKwMemDBF::AppendToImage(qint64 at)
{
    const int count = RecordCount();
    if (image_.size() < at + recordLength_ + 1)
        image_.resize(static_cast<qsizetype>(at + recordLength_ + 1));
    // Taken after the resize, which may move the image's memory.
    char* rec = image_.data() + at;
    std::memcpy(rec, buffer_.constData(), static_cast<size_t>(recordLength_));
    rec[0] = ' ';
    rec[recordLength_] = kFileEnd;
    PutLe32(header_.data() + 4, count + 1);
    WriteHeaderTo(image_);
    recNo_ = count + 1;
}

// Holds the lock for the whole walk, so nested reads merely change the depth and programs using
// the same lock cannot append in between.
TKwMemDBF::TReadBatch::TReadBatch(TKwMemDBF& table) : table_(table), opening_(table.openings_)
{
    table_.RequireOpen();
    table_.Lock();
}

TKwMemDBF::TReadBatch::~TReadBatch()
{
    // Closing the table inside the walk released the lock with the file.
    if (table_.active_ && table_.openings_ == opening_ && table_.lockDepth_ > 0)
        table_.Unlock();
}

TKwMemDBF::TAppendBatch::TAppendBatch(TKwMemDBF& table) : table_(table)
{
    table_.RequireOpen();
    if (table_.batchFrom_ >= 0)
        throw KwError(table_.fileName_ + QStringLiteral("已在批量写入"));
    table_.Lock();
    try {
        table_.RefreshFromFile();
    } catch (...) {
        // The destructor does not run when the constructor throws, so the lock is released here.
        table_.Unlock();
        throw;
    }
    // Marks the batch as running and remembers where its first record goes. It must follow
    // RefreshFromFile, which returns at once when this is set.
    table_.batchFrom_ = table_.headerLength_ + qint64(table_.RecordCount()) * table_.recordLength_;
}

// Leaving the scope without Commit still writes the batch; there is no rollback. After a Commit it
// has nothing to do.
TKwMemDBF::TAppendBatch::~TAppendBatch()
{
    try {
        table_.EndBatch();
    } catch (const KwError&) {
        // Commit reports a failed write; an unwinding exception already reports its own.
    }
}

// Call this to learn of a failed write, as the destructor swallows the error.
void TKwMemDBF::TAppendBatch::Commit()
{
    table_.EndBatch();
}

void TKwMemDBF::EndBatch()
{
    if (batchFrom_ < 0)
        return;
    const qint64 from = batchFrom_;
    const qint64 end = headerLength_ + qint64(RecordCount()) * recordLength_;
    // Cleared before writing, so a failed Commit is not repeated by the destructor and refreshes
    // work again.
    batchFrom_ = -1;
    // The extra byte is the end mark: two records of 50 from 350 end at 450, so 101 bytes are
    // written, and the header with the new count follows.
    const bool written = end <= from || (WriteAll(fd_, image_.constData() + from, end - from + 1, from) &&
                                         WriteAll(fd_, header_.constData(), kHeaderSize, 0));
    // Released before Fail throws, so a failed write does not leave the table locked.
    Unlock();
    if (!written)
        Fail(QStringLiteral("写入记录失败"));
}

void TKwMemDBF::EmptyTable()
{
    RequireOpen();
    TableLock lock(this);
    char h[kHeaderSize];
    // Starts from the file's present header so that bytes others changed there survive; just the
    // date and the count are replaced.
    if (ReadAt(fd_, h, kHeaderSize, 0) == kHeaderSize)
        std::memcpy(header_.data(), h, kHeaderSize);
    StampToday(header_.data());
    PutLe32(header_.data() + 4, 0);
    // The zero count goes first, so the header does not promise records that the truncation has
    // removed.
    if (!WriteAll(fd_, header_.constData(), kHeaderSize, 0) || ::ftruncate(fd_, headerLength_) != 0)
        Fail(QStringLiteral("清空失败"));
    image_.resize(headerLength_);
    WriteHeaderTo(image_);
    recNo_ = 0;
    bof_ = eof_ = true;
    BlankBuffer();
}
