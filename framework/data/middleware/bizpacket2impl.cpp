/*
 * Writes packed records into one growing buffer and reads them back from a private copy. A dataset
 * on the wire is a zero-ended name, a 16-byte header, the field definitions and then the cells row
 * by row. The packer goes from BeginPack through AddField, SetValue and PostRow to EndPack,
 * filling each header once its dataset is complete. The unpacker's Open checks each dataset and
 * notes where its cells start; fields decode a cell only when asked, at the dataset's current row.
 * A field with an owner_ belongs to a reader, one without to a packer.
 */
#include "framework/data/middleware/bizpacket2impl.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Limits of the writer. The name limits count encoded bytes, without the ending zero.
constexpr int kMaxDatasets = 32;
constexpr qsizetype kMaxFieldName = 64;
constexpr qsizetype kMaxDatasetName = 32;

inline qint32 readInt(const char* p)
{
    // The most significant byte comes first. Reading through unsigned char keeps a byte of 0x80 or
    // more from spreading its sign over the higher bits.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return qint32(quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | quint32(u[3]));
}

inline void writeInt(char* p, qint32 value)
{
    const quint32 v = quint32(value);
    p[0] = char(v >> 24);
    p[1] = char(v >> 16);
    p[2] = char(v >> 8);
    p[3] = char(v);
}

// A reply integer is read as 64 bits and folded into the 32-bit range from above only.
inline qint64 foldInteger(qint64 v)
{
    // 4294967295 becomes -1 and 2147483648 becomes -2147483648. Values below -2^31 pass unchanged.
    return v >= (qint64(1) << 31) ? v - (qint64(1) << 32) : v;
}

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// Eight bytes at p, the first in the lowest byte.
inline quint64 load8(const char* p)
{
    quint64 w;
    // Cells start at odd addresses too, and memcpy may read from those.
    std::memcpy(&w, p, 8);
    return w;
}

// How many of the eight bytes, from the first, are ASCII digits.
inline int digitRun(quint64 w)
{
    const quint64 x = w ^ 0x3030303030303030ULL;  // digits become 0..9
    // Bit 7 of a byte: above 9, or not below 0x80 from the start. A carry only leaves a byte
    // already marked, so the first mark is exact.
    const quint64 marks = ((x + 0x7676767676767676ULL) | x) & 0x8080808080808080ULL;
    // For "12.5" the first mark is bit 23, in the byte of the point, and 23 / 8 = 2 digits.
    // Without a mark all eight are digits; zero must be kept from the builtin, which is undefined
    // for it.
    return marks ? __builtin_ctzll(marks) / 8 : 8;
}

// The number the first n (0..8) bytes of w spell, all of them digits.
inline quint64 digitsValue(quint64 w, int n)
{
    // Zero digits would mean a shift by 64 bits, which is undefined.
    if (n == 0)
        return 0;
    // Bytes behind the digits may borrow in the subtraction, but a borrow only runs upward, into
    // bytes that the shift drops.
    w = (w - 0x3030303030303030ULL) << (8 * (8 - n));  // the digits at the top, zeros before them
    // Joins neighbouring digits: every second byte now holds a pair of at most 99, so nothing it
    // needs overflows. "12345678" gives the pairs 12, 34, 56 and 78.
    w = w * 10 + (w >> 8);
    // Each product gathers two pairs in its upper 32 bits: 12 * 1000000 + 56 * 100 in the first,
    // 34 * 10000 + 78 in the second. Their sum is 12345678.
    return (((w & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
            (((w >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
           32;
}
#endif

// Cells as the back office writes them ("-12", "1.5000") are read here without a call; anything
// else (blanks, exponents, long digit runs) goes through the full conversions. With eight bytes
// readable past a digit run, runs are read eight bytes at a time.
inline qint64 readIntegerCell(QByteArrayView text, qsizetype readable = 0)
{
    qint64 v = 0;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const qsizetype n = text.size();
    if (n > 0 && n <= 9) {
        const bool negative = text[0] == '-';
        const qsizetype digits = n - negative;
        // The load takes eight bytes after the sign, however short the cell is. "-12" therefore
        // needs nine readable bytes; nearer the end of the data, or with readable left at 0, the
        // cell is read byte by byte below.
        if (digits > 0 && digits <= 8 && readable >= 8 + negative) {
            const quint64 w = load8(text.data() + negative);
            if (digitRun(w) >= digits) {
                const qint64 m = qint64(digitsValue(w, int(digits)));
                return foldInteger(negative ? -m : m);
            }
        }
    }
#endif
    if (BizSimpleDigitsToInt64(text, v))
        return foldInteger(v);
    // Blanks, a plus sign and 19-digit numbers get here. A cell that is no integer, such as "1.5",
    // reads as 0.
    return BizTextToInt64(text, v) ? foldInteger(v) : 0;
}

inline double readFloatCell(QByteArrayView text, qsizetype readable = 0)
{
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text.data();
    const char* end = p + text.size();
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // "digits[.digits]", at most eight on each side, and 15 in all.
    if (text.size() > 0 && text.size() <= 16 && readable >= 18) {
        // The 18 readable bytes cover the furthest load: a sign, eight whole digits, the point and
        // eight bytes after it.
        const bool negative = *p == '-';
        const char* x = p + negative;
        const quint64 head = load8(x);
        // Cut to the cell's own length, so that bytes behind it are never counted as its digits.
        const int whole = std::min<qsizetype>(digitRun(head), end - x);
        const char* point = x + whole;
        if (point == end) {
            // An empty cell and a lone "-" have no digits and fall through to the conversions
            // below.
            if (whole > 0) {
                const double d = double(digitsValue(head, whole));
                return negative ? -d : d;
            }
        } else if (*point == '.') {
            const quint64 tail = load8(point + 1);
            const qsizetype decimals = end - point - 1;
            // The first test has to lead: digitRun and digitsValue look at eight bytes only.
            if (decimals <= 8 && digitRun(tail) >= decimals && whole + decimals > 0 && whole + decimals <= 15) {
                // "1.5000" gives 1 * 10000 + 5000 = 15000, and 15000 / 10^4 = 1.5. Digits and
                // power are both exact doubles, so the division is the single rounding.
                const quint64 digits = digitsValue(head, whole) * quint64(kPow10[decimals]) +
                                       digitsValue(tail, int(decimals));
                const double d = double(digits) / kPow10[decimals];
                return negative ? -d : d;
            }
        }
    }
#endif
    // The same reading byte by byte, for cells near the end of the data and for those with more
    // than eight digits on one side, such as "123456789.12".
    if (text.size() > 0 && text.size() <= 16) {
        const bool negative = *p == '-';
        const char* x = p + negative;
        quint64 digits = 0;
        while (x < end && unsigned(*x - '0') <= 9)
            digits = digits * 10 + unsigned(*x++ - '0');
        const char* point = x;
        if (x < end && *x == '.')
            for (++x; x < end && unsigned(*x - '0') <= 9;)
                digits = digits * 10 + unsigned(*x++ - '0');
        // At most 15 digits: exact as digits / 10^k.
        const qsizetype decimals = point < end ? end - point - 1 : 0;
        // The repeated expression is the number of digits: the characters read, less the sign and
        // the point. Requiring x == end refuses a second point or an exponent, and a lone "." has
        // a count of 0.
        if (x == end && x - p - negative - (point < end) > 0 && x - p - negative - (point < end) <= 15) {
            const double d = double(digits) / kPow10[decimals];
            return negative ? -d : d;
        }
    }
    double v = 0;
    return BizTextToFloat(text, v) ? v : 0.0;
}

// Names on the wire end at their first zero character and are cut to a byte limit.
QByteArray wireName(QAnyStringView name, qsizetype maxBytes, QString* cutName)
{
    QString s = name.toString();
    const qsizetype zero = s.indexOf(QChar(0));
    if (zero >= 0)
        s.truncate(zero);
    QByteArray bytes = GbkEncode(s);
    if (bytes.size() > maxBytes) {
        bytes = GbkLeftBytes(bytes, maxBytes);
        // The name is decoded again from its cut bytes, so the field answers to the same name a
        // reader will see.
        s = GbkDecode(bytes);
    }
    if (cutName)
        *cutName = std::move(s);
    return bytes;
}

// The zero byte ending a cell, eight bytes at a time; nullptr when there is none before end.
inline const char* findZero(const char* p, const char* end)
{
    if constexpr (std::endian::native == std::endian::little) {
        while (end - p >= 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            // Subtracting 1 sets the top bit of a zero byte through the borrow, and ~w rules out
            // bytes that had it already, as in GBK text. A false mark can arise only above a true
            // zero, so the lowest mark is the right one.
            const quint64 t = (w - 0x0101010101010101ULL) & ~w & 0x8080808080808080ULL;
            if (t)
                return p + (std::countr_zero(t) >> 3);
            p += 8;
        }
        // Fewer than eight bytes are left, and another load would pass the end.
        for (; p < end; ++p)
            if (*p == 0)
                return p;
        return nullptr;
    }
    return static_cast<const char*>(std::memchr(p, 0, std::size_t(end - p)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Fields

void TBiz2FieldImpl::setUp(const QString& name, int index, char type, qint32 width, quint8 scale)
{
    // Field objects are used again for later datasets and packets, so the value and its state are
    // cleared along with the definition.
    name_ = name;
    index_ = index;
    type_ = type;
    width_ = width;
    scale_ = scale;
    value_ = QVariant();
    pending_ = Pending::None;
    overrideStamp_ = 0;
}

bool TBiz2FieldImpl::hasOverride() const
{
    // A value set on a reader's field holds for the row it was set on. Landing on a row raises
    // stamp_, which drops the overrides of all fields without visiting them.
    return owner_ && overrideStamp_ == owner_->stamp_;
}

const char* TBiz2FieldImpl::cell(qsizetype* textLength, qsizetype* readable) const
{
    const TBiz2DatasetImpl* ds = owner_;
    // No cell stands behind a packer's field, the null field or a dataset without rows.
    if (!ds || index_ < 0 || ds->rowCount_ <= 0)
        return nullptr;
    // Offsets are stored row after row: with three fields, field 1 of row 2 is entry 2 * 3 + 1 =
    // 7.
    const std::size_t k = std::size_t(ds->recNo_) * std::size_t(ds->fieldCount_) + std::size_t(index_);
    const quint32 start = ds->cells_[k];
    // The next cell's start gives the length, less the one closing byte. One entry is kept past
    // the last cell so that this holds for it too.
    if (textLength)
        *textLength = qsizetype(ds->cells_[k + 1] - start) - 1;
    // Counted to the end of the dataset's data, not of the cell; the number readers use it to
    // decide whether they may load eight bytes at once.
    if (readable)
        *readable = ds->dataBytes_ - qsizetype(start);
    return ds->data_ + start;
}

QVariant TBiz2FieldImpl::GetValue() const
{
    // A packer's field has no cell yet and answers from whichever member the last SetValue filled.
    if (!owner_) {
        switch (pending_) {
        case Pending::None:
            return QVariant();
        case Pending::Text:
            return QVariant(text_);
        case Pending::Wire:
            return QVariant(GbkDecode(wire_));
        case Pending::Int:
            return QVariant(int_);
        case Pending::Float:
            return QVariant(float_);
        case Pending::Bytes:
            return QVariant(bytes_);
        case Pending::Variant:
            return value_;
        }
    }
    // For the null field value_ is the empty text set once by the dataset's constructor.
    if (hasOverride() || index_ < 0)
        return value_;
    qsizetype len = 0;
    const char* p = cell(&len);
    if (!p)
        return QVariant();
    switch (type_) {
    case 'I':
        return QVariant(readIntegerCell(QByteArrayView(p, len)));
    case 'F':
        return QVariant(readFloatCell(QByteArrayView(p, len)));
    case 'C':
        return QVariant(GbkDecode(QByteArrayView(p, 1)));
    case 'R': {
        // A raw cell starts with its length, since its bytes may contain zeros. Length 0 reads as
        // null, and the packer writes the same for a raw field left unset.
        const qint32 n = readInt(p);
        return n == 0 ? QVariant() : QVariant(QByteArray(p + 4, n));
    }
    default:
        return QVariant(GbkDecode(QByteArrayView(p, len)));
    }
}

void TBiz2FieldImpl::SetValue(const QVariant& value)
{
    if (owner_) {
        if (index_ < 0)
            return;  // the null field stays empty for every absent name
        // Only the field remembers the value; the packet data stays as it was.
        overrideStamp_ = owner_->stamp_;
        value_ = value;
        return;
    }
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        pending_ = Pending::None;
        break;
    case QMetaType::QString:
        // Each known type goes to its typed form, so writeCell finds it in its own member and has
        // no variant to convert.
        SetValue(*static_cast<const QString*>(value.constData()));
        break;
    case QMetaType::QByteArray:
        SetValue(*static_cast<const QByteArray*>(value.constData()));
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        setInt(value.toLongLong());
        break;
    case QMetaType::Double:
        SetValue(value.toDouble());
        break;
    default:
        // Other types are kept as they are and converted when the row is written.
        value_ = value;
        pending_ = Pending::Variant;
    }
}

void TBiz2FieldImpl::SetValue(const QString& value)
{
    if (owner_)
        return SetValue(QVariant(value));
    // Text for a number is kept and converted by writeCell. A raw field writes bytes only, so text
    // set on it ends as an empty cell.
    if (type_ == 'I' || type_ == 'F' || type_ == 'R') {
        text_ = value;
        pending_ = Pending::Text;
        return;
    }
    // A text cell is turned into its wire bytes at once, into a buffer the field keeps.
    const qsizetype n = value.size();
    const char16_t* in = QStringView(value).utf16();
    wire_.resize(n);
    char* out = wire_.data();
    qsizetype i = 0;
    // ASCII characters are one byte each on the wire, so n bytes are enough for this loop. It
    // stops at the first character that is not ASCII, or at a zero.
    while (i < n && in[i] < 0x80 && in[i] != 0) {
        out[i] = char(in[i]);
        ++i;
    }
    if (i < n && in[i] != 0) {
        // A zero character would end the cell early and shift every later cell.
        const qsizetype zero = value.indexOf(QChar(0), i);
        // Encodes from the beginning again, replacing the ASCII part copied so far.
        wire_ = GbkEncode(zero >= 0 ? QStringView(value).first(zero) : QStringView(value));
    } else {
        // All ASCII, or cut at a zero character: "ab", zero, "c" leaves "ab".
        wire_.truncate(i);
    }
    pending_ = Pending::Wire;
}

void TBiz2FieldImpl::SetValue(const QByteArray& value)
{
    if (owner_)
        return SetValue(QVariant(value));
    bytes_ = value;
    pending_ = Pending::Bytes;
}

void TBiz2FieldImpl::SetValue(double value)
{
    if (owner_)
        return SetValue(QVariant(value));
    float_ = value;
    pending_ = Pending::Float;
}

void TBiz2FieldImpl::setInt(qint64 value)
{
    if (owner_)
        return SetValue(QVariant(value));
    int_ = value;
    pending_ = Pending::Int;
}

QByteArrayView TBiz2FieldImpl::RawText() const
{
    // The view points into the packet's own bytes and lasts only until they are replaced by the
    // next Open. It ignores a value set on the field, so AsString checks for one first.
    if (!owner_ || type_ == 'R' || type_ == 'C')
        return {};
    qsizetype len = 0;
    const char* p = cell(&len);
    return p ? QByteArrayView(p, len) : QByteArrayView();
}

QString TBiz2FieldImpl::AsString() const
{
    // Only plain text cells are decoded straight from the packet; the rest need the conversions
    // behind GetValue.
    if (!owner_ || hasOverride() || type_ == 'I' || type_ == 'F' || type_ == 'R' || type_ == 'C')
        return TBizField::AsString();
    if (index_ < 0)
        return QStringLiteral("");
    return GbkDecode(RawText());
}

qint64 TBiz2FieldImpl::AsInt64() const
{
    if (!owner_ || hasOverride() || type_ == 'R' || type_ == 'C' || index_ < 0)
        return TBizField::AsInt64();
    qsizetype len = 0, readable = 0;
    const char* p = cell(&len, &readable);
    if (!p)
        return 0;
    const QByteArrayView text(p, len);
    if (type_ == 'I')
        return readIntegerCell(text, readable);
    qint64 v = 0;
    // A text cell that is no plain integer still gets the rounding of the base class, so "2.5"
    // gives 2. An 'F' cell goes there directly.
    if (type_ != 'F' && BizTextToInt64(text, v))
        return v;
    return TBizField::AsInt64();
}

bool TBiz2FieldImpl::AsWholeNumber(qint64& value) const
{
    if (!owner_ || hasOverride() || index_ < 0 || (type_ != 'I' && type_ != 'F'))
        return false;
    qsizetype len = 0, readable = 0;
    const char* p = cell(&len, &readable);
    if (!p)
        return false;
    const QByteArrayView text(p, len);
    if (type_ == 'I') {
        value = readIntegerCell(text, readable);  // AsString: its decimal digits
        return true;
    }
    // AsString writes a whole amount below 1e15 as its digits (BizFloatToString)
    const double d = readFloatCell(text, readable);
    // Refused are fractions, NaN, amounts from 1e15 up and minus zero, whose text would not be
    // plain digits.
    if (d != std::trunc(d) || !(std::abs(d) < 1e15) || (d == 0 && std::signbit(d)))
        return false;
    value = qint64(d);
    return true;
}

double TBiz2FieldImpl::AsFloat() const
{
    if (!owner_ || hasOverride() || type_ == 'R' || type_ == 'C' || index_ < 0)
        return TBizField::AsFloat();
    qsizetype len = 0, readable = 0;
    const char* p = cell(&len, &readable);
    if (!p)
        return 0.0;
    const QByteArrayView text(p, len);
    if (type_ == 'I')
        return double(readIntegerCell(text, readable));
    return readFloatCell(text, readable);
}

// ---------------------------------------------------------------------------------------------
// Reader datasets

TBiz2DatasetImpl::TBiz2DatasetImpl()
{
    // Index -1 keeps this field away from the cells. Its value is set after setUp, which clears
    // it.
    nullField_.owner_ = this;
    nullField_.setUp(QString(), -1, 'S', 1, 0);
    nullField_.value_ = QVariant(QStringLiteral(""));
}

bool TBiz2DatasetImpl::read(const char* packet, qsizetype size, qsizetype& pos, int index)
{
    // Takes one dataset starting at pos. On success pos moves to the next one; on failure it
    // stays, and Open neither counts this dataset nor tries another.
    const char* base = packet + pos;
    const qsizetype room = size - pos;
    const char* zero = static_cast<const char*>(std::memchr(base, 0, std::size_t(room)));
    if (!zero)
        return false;
    const qsizetype nameLen = zero - base;
    const qsizetype header = pos + nameLen + 1;
    if (size - header < 16)
        return false;
    const qint32 fieldCount = readInt(packet + header);
    const qint32 rowCount = readInt(packet + header + 4);
    const qint32 dataLength = readInt(packet + header + 8);
    const qint32 returnCode = readInt(packet + header + 12);
    if (fieldCount < 0 || rowCount < 0 || dataLength < 0)
        return false;
    const qsizetype start = header + 16;
    // Compared with the bytes actually left, so the pointers made from this length stay within the
    // packet.
    if (qint64(dataLength) > qint64(size - start))
        return false;
    const char* data = packet + start;
    const char* end = data + dataLength;

    // Every definition takes at least 7 bytes, so the count is checked before anything grows.
    if (qint64(fieldCount) * 7 > dataLength)
        return false;
    // The list only grows, and fields left from a larger dataset wait for later use. fieldCount_
    // says how many count now.
    while (fields_.size() < std::size_t(fieldCount)) {
        fields_.push_back(std::make_unique<TBiz2FieldImpl>());
        fields_.back()->owner_ = this;
    }
    const char* p = data;
    for (int f = 0; f < fieldCount; ++f) {
        const char* z = static_cast<const char*>(std::memchr(p, 0, std::size_t(end - p)));
        // From the name's zero byte a definition takes seven bytes: the zero, the type letter,
        // four bytes of width and the scale.
        if (!z || end - z < 7)
            return false;
        fields_[f]->setUp(GbkDecode(QByteArrayView(p, z - p)), f, z[1], readInt(z + 2), quint8(z[6]));
        p = z + 7;
    }

    if (fieldCount > 0) {
        // A cell takes at least one byte.
        const qint64 cellCount = qint64(rowCount) * fieldCount;
        if (cellCount > end - p)
            return false;
        if (cellCapacity_ < std::size_t(cellCount) + 1) {
            // The memory is left unset because the loops below write each entry in order. The
            // extra entry takes the end of the last cell.
            cells_ = std::make_unique_for_overwrite<quint32[]>(std::size_t(cellCount) + 1);
            cellCapacity_ = std::size_t(cellCount) + 1;
        }
        // 0 text up to its zero byte, 1 raw with its length, 2 one character and one byte.
        unsigned char kinds[256];
        std::vector<unsigned char> manyKinds;
        unsigned char* kind = kinds;
        if (fieldCount > 256) {
            manyKinds.resize(std::size_t(fieldCount));
            kind = manyKinds.data();
        }
        bool allText = true;
        for (int f = 0; f < fieldCount; ++f) {
            const char t = fields_[f]->type_;
            kind[f] = t == 'R' ? 1 : t == 'C' ? 2 : 0;
            allText = allText && kind[f] == 0;
        }
        quint32* out = cells_.get();
        // With text cells only, a cell ends at its zero byte whatever its field is, so rows and
        // fields need no separate loops.
        if (allText) {
            for (qint64 c = 0; c < cellCount; ++c) {
                *out++ = quint32(p - data);
                const char* z = findZero(p, end);
                if (!z)
                    return false;
                p = z + 1;
            }
        } else {
            for (qint32 r = 0; r < rowCount; ++r) {
                for (int f = 0; f < fieldCount; ++f) {
                    *out++ = quint32(p - data);
                    if (kind[f] == 0) {
                        const char* z = findZero(p, end);
                        if (!z)
                            return false;
                        p = z + 1;
                    } else if (kind[f] == 1) {
                        // Four bytes of length and one closing byte are the least a raw cell
                        // takes.
                        if (end - p < 5)
                            return false;
                        const qint32 n = readInt(p);
                        // The length comes from the packet and must fit both the field's declared
                        // width and the bytes left. With n = 3 the cell takes eight bytes.
                        if (n < 0 || n > fields_[f]->width_ || end - p - 5 < n)
                            return false;
                        p += qsizetype(n) + 5;
                    } else {
                        if (end - p < 2)
                            return false;
                        p += 2;
                    }
                }
            }
        }
        *out = quint32(p - data);
    }
    // Bytes left over mean that the header and the cells disagree, and the whole dataset is
    // refused.
    if (p != end)
        return false;

    // The dataset's own description changes only from here on, after all the checks. data_ points
    // into the unpacker's copy and is not owned here.
    name_ = GbkDecode(QByteArrayView(base, nameLen));
    index_ = index;
    fieldCount_ = fieldCount;
    // Rows of no fields take no bytes, so nothing bounds their count: no packer writes them, and
    // a crafted count would only keep a reader walking rows of nothing.
    rowCount_ = fieldCount > 0 ? rowCount : 0;
    returnCode_ = returnCode;
    data_ = data;
    dataBytes_ = dataLength;
    byName_.resize(std::size_t(fieldCount));
    for (int f = 0; f < fieldCount; ++f)
        byName_[f] = f;
    // Field numbers are sorted by name. The stable sort keeps equal names in field order, so a
    // search finds the first of them.
    std::stable_sort(byName_.begin(), byName_.end(),
                     [this](int a, int b) { return QAnyStringView::compare(fields_[a]->name_, fields_[b]->name_) < 0; });
    for (std::size_t i = 0; i < byName_.size(); ++i)
        fields_[std::size_t(byName_[i])]->firstOfName_ = i == 0 || fields_[std::size_t(byName_[i - 1])]->name_ !=
                                                                       fields_[std::size_t(byName_[i])]->name_;
    hint_ = 0;
    // Values set on the fields for the previous packet end here.
    ++stamp_;
    bof_ = eof_ = true;
    recNo_ = 0;
    pos = end - packet;
    return true;
}

int TBiz2DatasetImpl::lookUp(QAnyStringView name) const
{
    // Rows are mostly read field after field in one order: try the field after the last one found.
    if (hint_ < fieldCount_) {
        const TBiz2FieldImpl& f = *fields_[std::size_t(hint_)];
        // With fields A, B, A the hint after B points at the second A. The firstOfName_ test turns
        // it down, and the search below gives field 0, as it would without a hint.
        if (f.firstOfName_ && QAnyStringView::equal(f.name_, name)) {
            const int found = hint_;
            // After the last field the hint goes back to the first, ready for the next row.
            hint_ = found + 1 < fieldCount_ ? found + 1 : 0;
            return found;
        }
    }
    // Lands on the first of equal names. A name that is absent gives -1 and leaves the hint alone.
    const auto it = std::lower_bound(byName_.begin(), byName_.end(), name, [this](int f, QAnyStringView n) {
        return QAnyStringView::compare(fields_[f]->name_, n) < 0;
    });
    if (it == byName_.end() || !QAnyStringView::equal(fields_[*it]->name_, name))
        return -1;
    hint_ = *it + 1 < fieldCount_ ? *it + 1 : 0;
    return *it;
}

TBizField* TBiz2DatasetImpl::FindField(QAnyStringView name)
{
    const int f = lookUp(name);
    // Callers get a field even for an absent name; it reads as empty text and 0. The packer's
    // FindField gives nullptr instead.
    return f < 0 ? &nullField_ : fields_[f].get();
}

TBizField* TBiz2DatasetImpl::FindField(int index)
{
    return index >= 0 && index < fieldCount_ ? fields_[index].get() : &nullField_;
}

bool TBiz2DatasetImpl::HasField(QAnyStringView name) const
{
    // This moves the hint as well, so a FindField of the same name right after it goes through the
    // search.
    return lookUp(name) >= 0;
}

void TBiz2DatasetImpl::land(int recNo)
{
    // Arrival on a row passes through here, even on the row already current, so that stamp_ rises
    // and overrides end.
    recNo_ = recNo;
    bof_ = eof_ = false;
    ++stamp_;
}

void TBiz2DatasetImpl::First()
{
    if (rowCount_ > 0)
        land(0);
    else
        bof_ = eof_ = true;
}

void TBiz2DatasetImpl::Last()
{
    if (rowCount_ > 0)
        land(rowCount_ - 1);
    else
        bof_ = eof_ = true;
}

void TBiz2DatasetImpl::Next()
{
    // On the last row only eof_ changes: recNo_ stays, and the fields go on reading that row.
    if (recNo_ + 1 < rowCount_)
        land(recNo_ + 1);
    else
        eof_ = true;
}

void TBiz2DatasetImpl::Prior()
{
    // The mirror of Next: on row 0 only bof_ is raised.
    if (recNo_ > 0 && recNo_ - 1 < rowCount_)
        land(recNo_ - 1);
    else
        bof_ = true;
}

void TBiz2DatasetImpl::MoveBy(int distance)
{
    // Staying put changes nothing: the flags and the overrides remain.
    if (distance == 0)
        return;
    const qint64 target = qint64(recNo_) + distance;
    if (target < 0) {
        First();
        // Set after First, which clears both flags when it lands.
        bof_ = true;
    } else if (target >= rowCount_) {
        // A move past the end stops at the last row: with three rows, MoveBy(5) from row 1 aims at
        // row 6, lands on row 2 and raises eof_.
        Last();
        eof_ = true;
    } else {
        land(int(target));
    }
}

void TBiz2DatasetImpl::MoveTo(int recNo)
{
    // Computed in 64 bits and clamped, as the difference of two ints may not fit an int. Rows
    // count from 0.
    const qint64 distance = qint64(recNo) - recNo_;
    MoveBy(int(std::clamp<qint64>(distance, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

// ---------------------------------------------------------------------------------------------
// Writer

TBiz2Packer::TBiz2Packer() = default;

TBiz2Packer::~TBiz2Packer()
{
    std::free(buffer_);
}

void TBiz2Packer::grow(qsizetype capacity)
{
    qsizetype next;
    // A large request is met exactly. Small ones grow the buffer by 1024 bytes up to 8192 and by a
    // quarter beyond, so that many short cells do not each cause a realloc.
    if (capacity >= capacity_ + 1024)
        next = capacity;
    else if (capacity_ <= 8192)
        next = capacity_ + 1024;
    else
        next = capacity_ + capacity_ / 4;
    // The old pointer is kept until realloc succeeds; on failure the buffer is still there for the
    // destructor to free.
    char* p = static_cast<char*>(std::realloc(buffer_, std::size_t(next)));
    if (!p)
        throw std::bad_alloc();
    buffer_ = p;
    capacity_ = next;
}

inline void TBiz2Packer::reserve(qsizetype freeBytes)
{
    if (length_ + freeBytes > capacity_)
        grow(length_ + freeBytes);
}

inline void TBiz2Packer::put(const char* bytes, qsizetype n)
{
    // Does not check for room: the caller must have called reserve. The same holds for putInt.
    std::memcpy(buffer_ + length_, bytes, std::size_t(n));
    length_ += n;
}

inline void TBiz2Packer::putInt(qint32 value)
{
    writeInt(buffer_ + length_, value);
    length_ += 4;
}

void TBiz2Packer::requireOpen() const
{
    if (!open_)
        throw KwError(QStringLiteral("BeginPack must come before the fields and rows of a packet."));
}

void TBiz2Packer::BeginPack()
{
    length_ = 0;
    if (capacity_ < 512)
        grow(512);
    // The second byte is the number of datasets, filled in by EndPack. The third tells the reader
    // where the datasets begin, at offset 3, so the last zero is already the empty name of the
    // first dataset.
    const char head[] = {0x21, 0, 3, 0};
    put(head, 4);
    // An offset and not a pointer, because the buffer may move as it grows.
    headerPos_ = length_;
    std::memset(buffer_ + length_, 0, 16);
    length_ += 16;
    datasets_ = 1;
    fieldCount_ = rowCount_ = dataLength_ = returnCode_ = 0;
    hint_ = 0;
    repeatedNames_ = false;
    open_ = true;
}

void TBiz2Packer::finishDataset()
{
    // Closing a dataset posts the row still pending. PostRow therefore belongs between rows; one
    // call more after the last row would add a row of empty values.
    PostRow();
    // Taken after PostRow, which may have moved the buffer.
    char* h = buffer_ + headerPos_;
    writeInt(h, fieldCount_);
    writeInt(h + 4, rowCount_);
    writeInt(h + 8, dataLength_);
    writeInt(h + 12, returnCode_);
}

void TBiz2Packer::AddDataset(QAnyStringView name, int returnCode)
{
    requireOpen();
    // At the limit the call is ignored, and what follows goes on into the last dataset.
    if (datasets_ >= kMaxDatasets)
        return;
    finishDataset();
    reserve(512);
    const QByteArray bytes = wireName(name, kMaxDatasetName, nullptr);
    // The name's zero byte and the 16 header bytes make up the 17.
    reserve(bytes.size() + 17);
    put(bytes.constData(), bytes.size());
    buffer_[length_++] = 0;
    headerPos_ = length_;
    std::memset(buffer_ + length_, 0, 16);
    length_ += 16;
    fieldCount_ = rowCount_ = dataLength_ = 0;
    returnCode_ = returnCode;
    hint_ = 0;
    repeatedNames_ = false;
    ++datasets_;
}

void TBiz2Packer::SetReturnCode(int returnCode)
{
    requireOpen();
    returnCode_ = returnCode;
}

TBizField* TBiz2Packer::AddField(QAnyStringView name, char type, qint32 width, quint8 scale)
{
    requireOpen();
    // Add all fields of a dataset before its first PostRow: the definitions go straight into the
    // buffer, and the reader expects them ahead of the cells.
    if (type != 'F' && type != 'I' && type != 'R' && type != 'S')
        throw KwError(QStringLiteral("Not support field type \"%1\".").arg(QChar(uchar(type))));
    QString cutName;
    const QByteArray bytes = wireName(name, kMaxFieldName, &cutName);
    // Compares the cut name with the fields added before it. Once a name repeats, FindField gives
    // up its hint and scans from the start, so that it still finds the first.
    if (!repeatedNames_ && FindField(QAnyStringView(cutName)))
        repeatedNames_ = true;
    reserve(bytes.size() + 7);
    put(bytes.constData(), bytes.size());
    buffer_[length_++] = 0;
    buffer_[length_++] = type;
    putInt(width);
    buffer_[length_++] = char(scale);
    // The pool holds pointers, so fields already handed out stay where they are when it grows.
    if (std::size_t(fieldCount_) == pool_.size())
        for (int i = 0; i < 32; ++i)
            pool_.push_back(std::make_unique<TBiz2FieldImpl>());
    TBiz2FieldImpl* field = pool_[std::size_t(fieldCount_)].get();
    field->setUp(cutName, fieldCount_, type, width, scale);
    ++fieldCount_;
    // The data length in the header covers the definitions as well as the cells.
    dataLength_ += qint32(bytes.size() + 7);
    return field;
}

TBizField* TBiz2Packer::AddIntField(QAnyStringView name)
{
    return AddField(name, 'I', 20, 0);
}
TBizField* TBiz2Packer::AddFloatField(QAnyStringView name, quint8 scale)
{
    return AddField(name, 'F', 24, scale);
}
TBizField* TBiz2Packer::AddStrField(QAnyStringView name, qint32 width)
{
    return AddField(name, 'S', width, 0);
}
TBizField* TBiz2Packer::AddRawField(QAnyStringView name, qint32 width)
{
    return AddField(name, 'R', width, 0);
}

TBizField* TBiz2Packer::FindField(QAnyStringView name)
{
    // Values are mostly set field after field: try the one after the last found, which is the
    // first of its name unless names repeat.
    if (!repeatedNames_ && hint_ < fieldCount_ && QAnyStringView::equal(pool_[std::size_t(hint_)]->name_, name)) {
        TBiz2FieldImpl* f = pool_[std::size_t(hint_)].get();
        hint_ = hint_ + 1 < fieldCount_ ? hint_ + 1 : 0;
        return f;
    }
    // Scanning in field order finds the first of repeated names.
    for (qint32 i = 0; i < fieldCount_; ++i)
        if (QAnyStringView::equal(pool_[std::size_t(i)]->name_, name)) {
            hint_ = i + 1 < fieldCount_ ? i + 1 : 0;
            return pool_[std::size_t(i)].get();
        }
    return nullptr;
}

TBizField* TBiz2Packer::FindField(int index)
{
    return index >= 0 && index < fieldCount_ ? pool_[std::size_t(index)].get() : nullptr;
}

void TBiz2Packer::putText(QStringView text)
{
    const qsizetype n = text.size();
    reserve(n + 2);
    char* out = buffer_ + length_;
    const char16_t* in = text.utf16();
    qsizetype i = 0;
    // The characters are written behind length_ but not counted yet, so the encoding below can
    // start over at the same place.
    while (i < n && in[i] < 0x80 && in[i] != 0) {
        out[i] = char(in[i]);
        ++i;
    }
    if (i < n && in[i] != 0) {
        // A zero character would end the cell early and shift every later cell.
        const qsizetype zero = text.indexOf(QChar(0), i);
        const QByteArray bytes = GbkEncode(zero >= 0 ? text.first(zero) : text);
        // A character may take more than one byte once encoded, so the room reserved for n
        // characters may fall short.
        reserve(bytes.size() + 2);
        put(bytes.constData(), bytes.size());
    } else {
        length_ += i;
    }
    buffer_[length_++] = 0;
}

void TBiz2Packer::writeCell(TBiz2FieldImpl& field)
{
    using Pending = TBiz2FieldImpl::Pending;
    const qsizetype before = length_;
    char number[640];  // 309 integer digits, a point and up to 255 decimals
    auto putNumber = [&](const char* end) {
        const qsizetype n = end - number;
        // The copy below may carry bytes behind the number's end. They lie within the capacity and
        // are not counted in length_, so what comes next overwrites them.
        reserve(n + 2);
        // Short numbers go as one fixed-size copy where the buffer has room for it.
        if (n <= 24 && capacity_ - length_ >= 24)
            std::memcpy(buffer_ + length_, number, 24);
        else
            std::memcpy(buffer_ + length_, number, std::size_t(n));
        length_ += n;
        buffer_[length_++] = 0;
    };
    switch (field.type_) {
    case 'I': {
        qint64 v = 0;
        bool ok = true;
        if (field.pending_ == Pending::Int)
            v = field.int_;
        else if (field.pending_ == Pending::None)
            ok = false;
        else
            ok = BizValueToInt64(field.GetValue(), v);
        // The cell holds 32 bits: 3000000000 is written as 0, like a value that does not convert
        // or was not set.
        if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            v = 0;
        putNumber(std::to_chars(number, number + sizeof number, v).ptr);
        break;
    }
    case 'F': {
        double d = 0;
        if (field.pending_ == Pending::Float)
            d = field.float_;
        else if (field.pending_ == Pending::Int)
            d = double(field.int_);
        else if (field.pending_ == Pending::None || !BizValueToFloat(field.GetValue(), d))
            d = 0;
        // A whole amount below 2^53 is its digits and the zero decimals; the sign of -0 stays.
        if (std::abs(d) < 9007199254740992.0 && double(qint64(d)) == d && !(d == 0 && std::signbit(d)) &&
            field.scale_ <= 16) {
            // 600000 with scale 2 becomes "600000" followed by ".00". Sixteen zeros are written
            // whatever the scale, and end moves over just those wanted.
            char* end = std::to_chars(number, number + 24, qint64(d)).ptr;
            if (field.scale_ > 0) {
                *end = '.';
                std::memset(end + 1, '0', 16);
                end += 1 + field.scale_;
            }
            putNumber(end);
        } else {
            putNumber(BizFormatFixed(number, number + sizeof number, d, int(field.scale_)));
        }
        break;
    }
    case 'R': {
        // The length goes first and the bytes follow as they are, zeros included. Anything but
        // bytes leaves a cell of length 0.
        if (field.pending_ == Pending::Bytes) {
            const QByteArray& bytes = field.bytes_;
            reserve(bytes.size() + 5);
            putInt(qint32(bytes.size()));
            put(bytes.constData(), bytes.size());
        } else {
            reserve(5);
            putInt(0);
        }
        buffer_[length_++] = 0;
        break;
    }
    default:
        switch (field.pending_) {
        case Pending::None:
            reserve(2);
            buffer_[length_++] = 0;
            break;
        case Pending::Text:
            putText(field.text_);
            break;
        case Pending::Wire:
            reserve(field.wire_.size() + 2);
            put(field.wire_.constData(), field.wire_.size());
            buffer_[length_++] = 0;
            break;
        case Pending::Int:
            putNumber(std::to_chars(number, number + sizeof number, field.int_).ptr);
            break;
        case Pending::Bytes: {
            // Already wire bytes.
            QByteArrayView bytes(field.bytes_);
            // The reader ends a text cell at its first zero byte, so the bytes from there on are
            // left out.
            const qsizetype zero = bytes.indexOf('\0');
            if (zero >= 0)
                bytes = bytes.first(zero);
            reserve(bytes.size() + 2);
            put(bytes.data(), bytes.size());
            buffer_[length_++] = 0;
            break;
        }
        default:
            // Floating values and other variants are written as BizValueToString shows them,
            // without the field's scale.
            putText(BizValueToString(field.GetValue()));
        }
    }
    dataLength_ += qint32(length_ - before);
    // A value serves one row only: a field not set again is written as empty, or as 0 if numeric.
    // The variant is released now, while the other members keep their memory for the next row.
    if (field.pending_ == Pending::Variant)
        field.value_ = QVariant();
    field.pending_ = Pending::None;
}

void TBiz2Packer::PostRow()
{
    requireOpen();
    // Without fields there is no row to count, which lets finishDataset close an empty dataset.
    if (fieldCount_ == 0)
        return;
    // Cells carry no field mark, so they must follow the order of the definitions.
    for (qint32 i = 0; i < fieldCount_; ++i)
        writeCell(*pool_[std::size_t(i)]);
    ++rowCount_;
}

void TBiz2Packer::EndPack()
{
    if (!open_)
        return;  // finishing twice would turn the headers back
    finishDataset();
    // At most kMaxDatasets, so one byte is enough.
    buffer_[1] = char(datasets_);
    // Cleared last, since finishDataset needs the packet open. Adding fields or posting rows then
    // throws until the next BeginPack.
    open_ = false;
}

// ---------------------------------------------------------------------------------------------
// Reader

TBiz2Unpacker::TBiz2Unpacker() = default;

TBiz2Unpacker::~TBiz2Unpacker()
{
    std::free(copy_);
}

bool TBiz2Unpacker::MayHoldDatasets(const void* buffer, qsizetype length)
{
    // Open reads the first three bytes, so a shorter buffer cannot be a packet.
    if (!buffer || length < 3)
        return false;
    const auto first = *static_cast<const unsigned char*>(buffer);
    return first >= 0x21 && first <= 0x2F;
}

void TBiz2Unpacker::Open(const void* buffer, qsizetype length)
{
    // Cleared before the test, so a refused buffer leaves nothing of the previous packet to be
    // found.
    count_ = 0;
    current_ = nullptr;
    if (!MayHoldDatasets(buffer, length))
        return;
    if (length > copyCapacity_) {
        char* p = static_cast<char*>(std::realloc(copy_, std::size_t(length)));
        if (!p)
            throw std::bad_alloc();
        copy_ = p;
        copyCapacity_ = length;
    }
    // The datasets point into this copy, so the caller may drop its buffer after Open. The next
    // Open overwrites it, and views taken from fields end then.
    std::memcpy(copy_, buffer, std::size_t(length));
    // One byte, so at most 255 datasets are made ready; they are kept for later packets.
    const int announced = static_cast<unsigned char>(copy_[1]);
    while (datasets_.size() < std::size_t(announced))
        datasets_.push_back(std::make_unique<TBiz2DatasetImpl>());
    qsizetype pos = static_cast<unsigned char>(copy_[2]);
    // Stops at the first dataset that does not read, because the start of the next is then
    // unknown. Those before it stay usable.
    while (count_ < announced && pos < length) {
        if (!datasets_[std::size_t(count_)]->read(copy_, length, pos, count_))
            break;
        ++count_;
    }
    if (count_ > 0) {
        current_ = datasets_[0].get();
        current_->First();
    }
}

TBizDataset* TBiz2Unpacker::FindDataset(QAnyStringView name)
{
    // The first of equal names wins, and the current dataset stays as it is.
    for (int i = 0; i < count_; ++i)
        if (QAnyStringView::equal(datasets_[std::size_t(i)]->name_, name))
            return datasets_[std::size_t(i)].get();
    return nullptr;
}

TBizDataset* TBiz2Unpacker::FindDataset(int index)
{
    return index >= 0 && index < count_ ? datasets_[std::size_t(index)].get() : nullptr;
}

bool TBiz2Unpacker::SelectDataset(QAnyStringView name)
{
    auto* ds = static_cast<TBiz2DatasetImpl*>(FindDataset(name));
    if (!ds)
        return false;
    current_ = ds;
    // Selecting a dataset goes back to its first row, even when it was already the current one.
    current_->First();
    return true;
}

bool TBiz2Unpacker::SelectDataset(int index)
{
    auto* ds = static_cast<TBiz2DatasetImpl*>(FindDataset(index));
    if (!ds)
        return false;
    current_ = ds;
    current_->First();
    return true;
}

QString TBiz2Unpacker::GetDatasetName() const
{
    return current_ ? current_->GetName() : QString();
}
int TBiz2Unpacker::GetFieldCount() const
{
    return current_ ? current_->GetFieldCount() : 0;
}
int TBiz2Unpacker::GetRowCount() const
{
    return current_ ? current_->GetRowCount() : 0;
}
int TBiz2Unpacker::GetReturnCode() const
{
    // -1 sets "no dataset" apart from the return code 0 that AddDataset gives by default.
    return current_ ? current_->GetReturnCode() : -1;
}
TBizField* TBiz2Unpacker::FindField(QAnyStringView name)
{
    // nullptr comes only from having no current dataset; an absent name in a dataset gives its
    // null field.
    return current_ ? current_->FindField(name) : nullptr;
}
TBizField* TBiz2Unpacker::FindField(int index)
{
    return current_ ? current_->FindField(index) : nullptr;
}
bool TBiz2Unpacker::IsBOF() const
{
    return current_ ? current_->IsBOF() : true;
}
bool TBiz2Unpacker::IsEOF() const
{
    // True without a dataset, so a loop that runs until IsEOF ends at once.
    return current_ ? current_->IsEOF() : true;
}
int TBiz2Unpacker::GetRecNo() const
{
    return current_ ? current_->GetRecNo() : 0;
}
bool TBiz2Unpacker::HasField(QAnyStringView name) const
{
    return current_ && current_->HasField(name);
}

void TBiz2Unpacker::MoveBy(int distance)
{
    // Only the current dataset moves; the others keep their rows until selected.
    if (current_)
        current_->MoveBy(distance);
}

void TBiz2Unpacker::MoveTo(int recNo)
{
    if (current_)
        current_->MoveTo(recNo);
}

void TBiz2Unpacker::First()
{
    if (current_)
        current_->First();
}

void TBiz2Unpacker::Last()
{
    if (current_)
        current_->Last();
}

void TBiz2Unpacker::Next()
{
    // After the last row this raises IsEOF, which ends a loop that reads a row and then calls
    // Next.
    if (current_)
        current_->Next();
}

void TBiz2Unpacker::Prior()
{
    if (current_)
        current_->Prior();
}
