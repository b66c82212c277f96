#include "framework/data/query/kwdbpub.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------------------
// Text order

namespace {

struct WeightTable {
    std::array<uint16_t, 256> w{};
    std::array<uint16_t, 256> ci{};  // a letter weighs as its lower case
};

WeightTable MakeWeights()
{
    WeightTable t;
    uint16_t next = 0;
    bool placed[256] = {};
    auto put = [&](unsigned c) {
        if (!placed[c]) {
            t.w[c] = next++;
            placed[c] = true;
        }
    };
    put(0);
    put(' ');
    for (unsigned c : {9u, 10u, 11u, 12u, 13u})
        put(c);
    for (const char* p = "!\"#$%&()*,./:;?@[\\]^"; *p; ++p)
        put(static_cast<unsigned char>(*p));
    for (unsigned c = 1; c < 32; ++c)
        put(c);
    put(127);
    for (const char* p = "'-_`{|}~+<=>"; *p; ++p)
        put(static_cast<unsigned char>(*p));
    put(168);
    put(128);
    for (unsigned c = '0'; c <= '9'; ++c)
        put(c);
    for (unsigned c = 'a'; c <= 'z'; ++c) {
        put(c);
        put(c - 'a' + 'A');
    }
    for (unsigned c = 129; c < 256; ++c)
        put(c);
    for (unsigned c = 0; c < 256; ++c)
        t.ci[c] = (c >= 'A' && c <= 'Z') ? t.w[c - 'A' + 'a'] : t.w[c];
    return t;
}

const WeightTable kWeights = MakeWeights();

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

uint16_t TKwCompare::Weight(unsigned char c)
{
    return kWeights.w[c];
}

int TKwCompare::CompareText(const char* a, int la, const char* b, int lb, bool caseInsensitive) const
{
    const auto& w = caseInsensitive ? kWeights.ci : kWeights.w;
    const int n = std::min(la, lb);
    for (int i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        if (x == y)
            continue;
        if (x > 160 && y > 160)
            return x < y ? Less : Greater;
        const uint16_t wx = w[x];
        const uint16_t wy = w[y];
        if (wx != wy)
            return wx < wy ? Less : Greater;
    }
    if (la == lb)
        return 0;
    return la < lb ? Less : Greater;
}

bool TKwCompare::SameText(const char* a, int la, const char* b, int lb) const
{
    if (la != lb)
        return false;
    for (int i = 0; i < la; ++i)
        if (kWeights.ci[static_cast<unsigned char>(a[i])] != kWeights.ci[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

int TKwCompare::CompareInteger(const char* a, int la, const char* b, int lb) const
{
    if (la == 0 || lb == 0)
        return la == lb ? 0 : (la == 0 ? Less : Greater);
    const bool na = a[0] == '-';
    const bool nb = b[0] == '-';
    if (na != nb)
        return na ? Less : Greater;
    int r = 0;
    if (la != lb) {
        r = la < lb ? -1 : 1;
    } else {
        for (int i = 0; i < la; ++i)
            if (a[i] != b[i]) {
                r = static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
                break;
            }
    }
    if (r == 0)
        return 0;
    if (na)
        r = -r;
    return r < 0 ? Less : Greater;
}

double TKwCompare::ToFloat(const char* s, int len)
{
    int i = 0;
    while (i < len && IsBlank(s[i]))
        ++i;
    while (len > i && IsBlank(s[len - 1]))
        --len;
    if (i < len && s[i] == '+')
        ++i;
    if (i >= len)
        return 0;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(s + i, s + len, v);
    if (ec != std::errc() || ptr != s + len)
        return 0;
    return v;
}

qint64 TKwCompare::ToInteger(const char* s, int len, bool* ok)
{
    int i = 0;
    while (i < len && IsBlank(s[i]))
        ++i;
    while (len > i && IsBlank(s[len - 1]))
        --len;
    if (i < len && s[i] == '+')
        ++i;
    qint64 v = 0;
    const auto [ptr, ec] = std::from_chars(s + i, s + len, v);
    const bool good = i < len && ec == std::errc() && ptr == s + len;
    if (ok)
        *ok = good;
    return good ? v : 0;
}

double TKwCompare::ToDateTime(const char* s, int len)
{
    // Into "yyyy-mm-dd hh:mm:ss" first: "20260304 09:05:07" and "20260304" both become dates.
    char buf[110];
    const int n = std::min(len, 100);
    std::memcpy(buf, s, static_cast<size_t>(n));
    int m = n;
    if (m > 8)
        buf[8] = ' ';
    if (m >= 5 && buf[4] != '-') {
        char tmp[110];
        int k = 0;
        for (int i = 0; i < m; ++i) {
            tmp[k++] = buf[i];
            if (i == 3 || i == 5)
                tmp[k++] = '-';
        }
        m = k;
        std::memcpy(buf, tmp, static_cast<size_t>(m));
    }
    int p = 0;
    auto number = [&](int maxDigits, int& out) {
        int digits = 0;
        out = 0;
        while (p < m && digits < maxDigits && buf[p] >= '0' && buf[p] <= '9') {
            out = out * 10 + (buf[p++] - '0');
            ++digits;
        }
        return digits > 0;
    };
    int y, mo, d, h = 0, mi = 0, sec = 0;
    if (!number(4, y) || p >= m || buf[p++] != '-' || !number(2, mo) || p >= m || buf[p++] != '-' || !number(2, d))
        return 0;
    if (p < m) {
        if (buf[p++] != ' ' || !number(2, h) || p >= m || buf[p++] != ':' || !number(2, mi))
            return 0;
        if (p < m && (buf[p++] != ':' || !number(2, sec)))
            return 0;
        if (p != m || h > 23 || mi > 59 || sec > 59)
            return 0;
    }
    const QDate date(y, mo, d);
    if (!date.isValid())
        return 0;
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    return static_cast<double>(date.toJulianDay() - epoch) + (h * 3600 + mi * 60 + sec) / 86400.0;
}

bool TKwCompare::ToBoolean(const char* s, int len)
{
    const QByteArrayView t(s, len);
    return t == "1" || t.compare("true", Qt::CaseInsensitive) == 0;
}

int TKwCompare::CompareFloat(const char* a, int la, const char* b, int lb) const
{
    if (la == 0 || lb == 0)
        return la == lb ? 0 : (la == 0 ? Less : Greater);
    const double x = ToFloat(a, la);
    const double y = ToFloat(b, lb);
    if (x == y)
        return 0;
    return x < y ? Less : Greater;
}

int TKwCompare::CompareDateTime(const char* a, int la, const char* b, int lb) const
{
    if (la == 0 || lb == 0)
        return la == lb ? 0 : (la == 0 ? Less : Greater);
    const double x = ToDateTime(a, la);
    const double y = ToDateTime(b, lb);
    if (x == y)
        return 0;
    return x < y ? Less : Greater;
}

int TKwCompare::CompareBoolean(const char* a, int la, const char* b, int lb) const
{
    if (la == 0 || lb == 0)
        return la == lb ? 0 : (la == 0 ? Less : Greater);
    return ToBoolean(a, la) == ToBoolean(b, lb) ? 0 : Less;
}

int TKwCompare::Compare(uint8_t fieldType, const char* a, int la, const char* b, int lb, bool ci) const
{
    switch (fieldType) {
    case kwfield::ftInteger:
        return CompareInteger(a, la, b, lb);
    case kwfield::ftFloat:
        return CompareFloat(a, la, b, lb);
    case kwfield::ftDateTime:
        return CompareDateTime(a, la, b, lb);
    case kwfield::ftBoolean:
        return CompareBoolean(a, la, b, lb);
    default:
        if (la == 0 || lb == 0)
            return la == lb ? 0 : (la == 0 ? Less : Greater);
        return CompareText(a, la, b, lb, ci);
    }
}

// ---------------------------------------------------------------------------------------
// Companion lists

namespace {
struct BindEntry {
    const void* FieldObject = nullptr;
    int Index = -1;
};
}  // namespace

TKwBindList::~TKwBindList()
{
    Clear();
}

void TKwBindList::Notify(void* item, TListNotification action)
{
    if (action == TListNotification::lnDeleted)
        std::unique_ptr<BindEntry>(static_cast<BindEntry*>(item));
}

int TKwBindList::GetBindData(int slot, const void* fieldObject, const QString& fieldName, const TKwDBFields& fields)
{
    if (slot < 0)
        throw KwError(QStringLiteral("GetBindData Error idx < 0"));
    while (Count() <= slot)
        TKwList::Add(std::make_unique<BindEntry>().release());
    auto* entry = static_cast<BindEntry*>(Get(slot));
    if (entry->FieldObject != fieldObject || entry->Index < 0) {
        entry->FieldObject = fieldObject;
        entry->Index = fields.IndexOfName(fieldName);
    }
    return entry->Index;
}

TKwDBFields::TKwDBFields() = default;

TKwDBFields::~TKwDBFields()
{
    Clear();
}

void TKwDBFields::Notify(void* item, TListNotification action)
{
    if (action == TListNotification::lnDeleted)
        std::unique_ptr<TKwDBField>(static_cast<TKwDBField*>(item));
}

int TKwDBFields::Add(std::unique_ptr<TKwDBField> field)
{
    return TKwList::Add(field.release());
}

int TKwDBFields::IndexOfNameGbk(const char* name, int len) const
{
    for (int i = 0; i < Count(); ++i) {
        const TKwDBField* f = Field(i);
        if (Comparer.SameText(f->NameGbk.constData(), static_cast<int>(f->NameGbk.size()), name, len))
            return i;
    }
    return -1;
}

int TKwDBFields::IndexOfName(const QString& name) const
{
    const QByteArray g = GbkEncode(name);
    return IndexOfNameGbk(g.constData(), static_cast<int>(g.size()));
}

bool TKwDBFields::FindField(const QString& name, uint8_t& fieldType, int32_t& size) const
{
    const int i = IndexOfName(name);
    if (i < 0)
        return false;
    fieldType = Field(i)->FieldType;
    size = Field(i)->Size;
    return true;
}

TKwSortList::~TKwSortList()
{
    Clear();
}

void TKwSortList::AddKey(const TKwSortKey& key)
{
    TKwList::Add(std::make_unique<TKwSortKey>(key).release());
}

void TKwSortList::Notify(void* item, TListNotification action)
{
    if (action == TListNotification::lnDeleted)
        std::unique_ptr<TKwSortKey>(static_cast<TKwSortKey*>(item));
}

TkwDeledList::~TkwDeledList()
{
    Clear();
}

void TkwDeledList::Notify(void* item, TListNotification action)
{
    if (action == TListNotification::lnDeleted)
        owner_->FreeRow(static_cast<TRowDataInfo*>(item));
}

void TKwDBList::RowList::Notify(void* item, TListNotification action)
{
    if (owns_ && action == TListNotification::lnDeleted)
        owner_->FreeRow(static_cast<TRowDataInfo*>(item));
}

// ---------------------------------------------------------------------------------------
// The store

namespace {
std::atomic<bool> g_debugDump{false};

int NominalWidth(uint8_t fieldType, int size)
{
    switch (fieldType) {
    case kwfield::ftInteger:
        return 15;
    case kwfield::ftFloat:
        return 20;
    case kwfield::ftDateTime:
        return 18;
    default:
        return size;
    }
}
}  // namespace

void TKwDBList::SetDebugDump(bool on)
{
    g_debugDump = on;
}

TKwDBList::TKwDBList() = default;

TKwDBList::~TKwDBList()
{
    view_.Clear();
    rows_.Clear();
    deleted_.Clear();
}

void TKwDBList::FreeRow(TRowDataInfo* row)
{
    if (calcRow_ == row)
        calcRow_ = nullptr;
    if (row->Pooled) {
        row->OwnText.reset();
        row->OwnEnds.reset();
        return;
    }
    std::unique_ptr<TRowDataInfo> owned(row);
}

void TKwDBList::DumpBadPacket() const
{
    // Only while debugging: the reply may hold business data, so private and capped.
    if (!g_debugDump)
        return;
    const QString dir = ProgramFile(QStringLiteral("log"));
    QDir().mkpath(dir);
    const QByteArray path = QFile::encodeName(dir + QStringLiteral("/theErrorData.txt"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    ::fchmod(fd, 0600);
    constexpr qsizetype kCap = 1 << 20;
    const qsizetype n = std::min(packet_.size(), kCap);
    qsizetype done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd, packet_.constData() + done, static_cast<size_t>(n - done));
        if (w <= 0)
            break;
        done += w;
    }
    ::close(fd);
}

namespace {

// Field widths come from the packet; a sum no row could have means the packet is broken.
void AddRowWidth(int& total, qint64 width)
{
    const qint64 sum = qint64(total) + width;
    if (width < 0 || sum > INT32_MAX)
        throw KwError(QStringLiteral("传回的数据存在丢失现象！"));
    total = static_cast<int>(sum);
}

}  // namespace

// A reply of many megabytes is copied into memory whose pages are made in one call
// (a million-row reply otherwise takes some 90,000 page faults, one per page, as it is
// copied). Large pages are not asked for: the first load of a process then waited
// 0.5-0.75 s in the kernel for them (later loads were faster, but a desk opens a list
// once). Not filled here: the load copies it piece by piece.
QByteArray KwPacketBuffer(qsizetype len)
{
    QByteArray out(len, Qt::Uninitialized);
    constexpr quintptr kPage = 4096;
    if (len >= qsizetype(8) << 20) {
        const quintptr first = (reinterpret_cast<quintptr>(out.data()) + kPage - 1) & ~(kPage - 1);
        const quintptr last = (reinterpret_cast<quintptr>(out.data()) + quintptr(len)) & ~(kPage - 1);
#ifdef MADV_POPULATE_WRITE
        // An older kernel refuses it; the copy then faults the pages in as before.
        if (last > first)
            ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
    }
    return out;
}

int TKwDBList::LoadPacket(const char* data, qsizetype len, bool checkFieldExist, const QList<TKwFieldDef>* dsFields)
{
    Clear();
    if (len < 0 || len > INT32_MAX)
        throw KwError(QStringLiteral("传回的数据存在丢失现象！"));
    isRowPacket_ = rowpacket::IsRowPacket(QByteArrayView(data, len));
    // The copy is made piece by piece while the rows are walked, each piece still in the
    // cache when its rows are found; the definitions are read from the caller's bytes.
    packet_ = KwPacketBuffer(len);
    char* copy = packet_.data();
    qsizetype copied = 0;
    auto copyTo = [&](qsizetype upTo) {
        upTo = std::min(upTo, len);
        if (upTo > copied)
            std::memcpy(copy + copied, data + copied, static_cast<size_t>(upTo - copied));
        copied = std::max(copied, upTo);
    };
    if (!isRowPacket_) {
        copyTo(len);
        return 0;
    }
    const char* p = packet_.constData();

    QList<rowpacket::Field> defs;
    try {
        firstRow_ = std::min(rowpacket::ReadFields(data, len, defs), len);
    } catch (const KwError&) {
        Clear();
        throw;
    }
    fields_.FirstRowOffset = firstRow_;
    auto addWidth = [&](qint64 width) {
        try {
            AddRowWidth(fields_.RowWidth, width);
        } catch (const KwError&) {
            Clear();
            throw;
        }
    };
    for (rowpacket::Field& d : defs) {
        auto f = std::make_unique<TKwDBField>();
        f->NameGbk = d.name;
        if (fields_.IndexOfNameGbk(d.name.constData(), static_cast<int>(d.name.size())) >= 0) {
            for (int n = 1;; ++n) {
                const QByteArray candidate = d.name + '_' + QByteArray::number(n);
                if (fields_.IndexOfNameGbk(candidate.constData(), static_cast<int>(candidate.size())) < 0) {
                    f->NameGbk = candidate;
                    break;
                }
            }
        }
        f->Name = GbkDecode(f->NameGbk);
        f->NameLen = static_cast<int32_t>(f->Name.size());
        f->TypeText = d.typeText;
        f->FieldType = d.fieldType;
        f->Required = d.required;
        f->Size = d.size;
        f->Second = d.second;
        addWidth(d.fieldType == kwfield::ftString ? d.size : d.nominalWidth);
        fields_.Add(std::move(f));
    }
    packetFieldCount_ = fields_.Count();
    fields_.DataFieldCount = packetFieldCount_;

    if (dsFields) {
        auto append = [&](const TKwFieldDef& def, bool internalCalc) {
            auto f = std::make_unique<TKwDBField>();
            f->Name = def.Name;
            f->NameGbk = GbkEncode(def.Name);
            f->NameLen = static_cast<int32_t>(def.Name.size());
            f->TypeText = rowpacket::TypeTextOf(def.FieldType).toByteArray();
            f->FieldType = def.FieldType;
            f->Size = def.FieldType == kwfield::ftString ? def.Size : 0;
            f->Required = def.Required;
            f->InternalCalc = internalCalc;
            addWidth(NominalWidth(f->FieldType, f->Size));
            if (!internalCalc)
                ++fields_.DataFieldCount;
            fields_.Add(std::move(f));
        };
        if (!checkFieldExist)
            for (const TKwFieldDef& def : *dsFields)
                if (fields_.IndexOfName(def.Name) < 0)
                    append(def, def.FieldKind == TKwFieldDef::fkInternalCalc);
        for (const TKwFieldDef& def : *dsFields)
            if (def.FieldKind == TKwFieldDef::fkInternalCalc && fields_.IndexOfName(def.Name) < 0)
                append(def, true);
    }
    fields_.RowIdIndex = fields_.IndexOfName(QStringLiteral("kw_sys_rowid"));

    const int fieldCount = fields_.Count();
    if (fieldCount == 0) {
        copyTo(len);
        return 0;
    }

    // One walk over the packet notes where the rows are; the rows then go into one pool,
    // so loading makes no allocation per row.
    struct Span {
        int32_t off;
        int32_t len;
    };
    std::vector<Span> spans;
    try {
        constexpr qsizetype kPiece = qsizetype(256) << 10;
        auto note = [&](qsizetype off, int32_t rowLen) { spans.push_back({static_cast<int32_t>(off), rowLen}); };
        qsizetype pos = firstRow_;
        bool more = true;
        while (more && copied < len) {
            copyTo(copied + kPiece);
            more = rowpacket::WalkRows(p, len, copied, pos, note);
            // A length text longer than any length waits for the whole packet.
            if (more && copied < len && pos < copied && copied - pos > 11)
                break;
        }
        copyTo(len);
        if (more)
            rowpacket::WalkRows(p, len, len, pos, note);
    } catch (const KwError& e) {
        copyTo(len);
        DumpBadPacket();
        const QString msg = QStringLiteral("数据解析时有异常：[当前行%1]异常信息:%2").arg(spans.size()).arg(e.message());
        Clear();
        throw KwError(msg);
    }
    const qsizetype count = static_cast<qsizetype>(spans.size());
    if (count > kMaxListSize || static_cast<quint64>(count) * (fieldCount + 1) > (quint64(1) << 34)) {
        Clear();
        throw KwError(QStringLiteral("数据解析时有异常：[当前行0]异常信息:List capacity out of bounds (%1)").arg(count));
    }
    pool_.reset(new TRowDataInfo[count]);
    poolCount_ = static_cast<int>(count);
    endsPool_.reset(new int32_t[static_cast<size_t>(count) * (fieldCount + 1)]);
    rows_.SetCount(poolCount_);
    void** list = rows_.List();
    int maxLen = 0;
    int i = 0;
    for (const Span& s : spans) {
        TRowDataInfo& r = pool_[i];
        r.RowLen = s.len;
        r.LoadText = p + s.off;
        r.Ends = endsPool_.get() + static_cast<size_t>(i) * (fieldCount + 1);
        r.Seq = nextSeq_++;
        r.Pooled = true;
        maxLen = std::max(maxLen, s.len);
        list[i] = &r;
        ++i;
    }
    maxRowLen_ = maxLen;
    return i;
}

void TKwDBList::EnsureEnds(TRowDataInfo* row) const
{
    if (row->EndsReady)
        return;
    rowpacket::IndexValues(row->Text(), row->RowLen, fields_.Count(), row->Ends);
    row->EndsReady = true;
}

int TKwDBList::RowCount() const
{
    return Visible().Count();
}

TRowDataInfo* TKwDBList::GetRowData(int index) const
{
    if (!isRowPacket_)
        throw KwError(QStringLiteral("当前查询模式不支持GetRowData"));
    const RowList& list = Visible();
    if (index < 0 || index >= list.Count())
        throw KwError(QStringLiteral("GetRowData出错！无对应行%1").arg(index));
    return list.Row(index);
}

const char* TKwDBList::ValueOf(TRowDataInfo* row, int fieldIndex, int& len) const
{
    len = 0;
    if (!row || fieldIndex < 0 || fieldIndex >= fields_.Count())
        return nullptr;
    EnsureEnds(row);
    const int32_t end = row->Ends[fieldIndex + 1];
    if (end == 0)
        return nullptr;
    const int32_t start = row->Ends[fieldIndex];
    len = end - 1 - start;
    return row->Text() + start;
}

bool TKwDBList::ValueText(TRowDataInfo* row, int fieldIndex, QByteArray& text) const
{
    int len = 0;
    const char* v = ValueOf(row, fieldIndex, len);
    if (len == 0) {
        text.clear();
        return false;
    }
    text = QByteArray(v, len);
    return true;
}

QString TKwDBList::ValueString(TRowDataInfo* row, int fieldIndex) const
{
    int len = 0;
    const char* v = ValueOf(row, fieldIndex, len);
    return len ? GbkDecode(QByteArrayView(v, len)) : QString();
}

void TKwDBList::MakeOwnText(TRowDataInfo* row)
{
    EnsureEnds(row);
    const int fieldCount = fields_.Count();
    int32_t used = 0;
    int present = 0;
    while (present < fieldCount && row->Ends[present + 1] != 0)
        used = row->Ends[++present];
    const int missing = fieldCount - present;
    int32_t cap = row->RowLen > 511 ? 2 * row->RowLen : 1024;
    cap = std::max(cap, used + missing + 16) + 1;
    std::unique_ptr<char[]> text(new char[static_cast<size_t>(cap)]);
    std::memcpy(text.get(), row->Text(), static_cast<size_t>(used));
    // Values the row does not carry (a short row, fields the dataset added) become empty.
    for (int f = present; f < fieldCount; ++f) {
        text[used++] = rowpacket::kSep;
        row->Ends[f + 1] = used;
    }
    text[used] = rowpacket::kEnd;
    row->OwnText = std::move(text);
    row->Capacity = cap;
}

void TKwDBList::ModifyField(TRowDataInfo* row, int fieldIndex, bool markChanged, int len, const char* value)
{
    if (!row)
        throw KwError(QStringLiteral("ModifyField 传入的pRowInfo为Nil"));
    const int fieldCount = fields_.Count();
    if (fieldIndex < 0 || fieldIndex >= fieldCount)
        return;
    if (len < 0)
        len = 0;
    rowpacket::CheckValue(QByteArrayView(value, len));
    for (int k = 0; k < sortKeys_.Count(); ++k)
        if (sortKeys_.Key(k)->FieldIndex == fieldIndex)
            needResort_ = true;
    changed_ = true;
    if (!row->OwnText)
        MakeOwnText(row);

    int32_t* ends = row->Ends;
    const int32_t start = ends[fieldIndex];
    const int32_t oldEnd = ends[fieldIndex + 1] - 1;  // the value's 0x01
    const int32_t oldLen = oldEnd - start;
    const int32_t rowEnd = ends[fieldCount];
    const int32_t diff = len - oldLen;
    if (diff > 0 && rowEnd + diff + 10 >= row->Capacity) {
        const int32_t cap = row->Capacity + diff + 512;
        std::unique_ptr<char[]> grown(new char[static_cast<size_t>(cap)]);
        std::memcpy(grown.get(), row->OwnText.get(), static_cast<size_t>(rowEnd + 1));
        row->OwnText = std::move(grown);
        row->Capacity = cap;
    }
    char* text = row->OwnText.get();
    if (diff != 0)
        std::memmove(text + start + len, text + oldEnd, static_cast<size_t>(rowEnd - oldEnd + 1));
    if (len)
        std::memcpy(text + start, value, static_cast<size_t>(len));
    if (diff != 0)
        for (int f = fieldIndex + 1; f <= fieldCount; ++f)
            ends[f] += diff;

    if (markChanged && row->State == rsUnchanged && !fields_.Field(fieldIndex)->InternalCalc && !calcPassRunning_)
        row->State = rsModified;
}

void TKwDBList::ModifyFields(TRowDataInfo* row, const QByteArrayView* values, const uint8_t* given, bool markChanged)
{
    if (!row)
        throw KwError(QStringLiteral("ModifyField 传入的pRowInfo为Nil"));
    const int fieldCount = fields_.Count();
    EnsureEnds(row);
    const int32_t* oldEnds = row->Ends;
    int32_t used = 0;
    for (int f = fieldCount; f > 0; --f)
        if (oldEnds[f] != 0) {
            used = oldEnds[f];
            break;
        }
    bool any = false, marks = false;
    qsizetype bytes = used + fieldCount + 1;
    for (int f = 0; f < fieldCount; ++f)
        if (given[f]) {
            rowpacket::CheckValue(values[f]);
            bytes += values[f].size();
            any = true;
            marks = marks || !fields_.Field(f)->InternalCalc;
        }
    if (!any)
        return;
    if (bytes > INT32_MAX / 2)
        throw KwError(QStringLiteral("传回的数据存在丢失现象！"));
    for (int k = 0; k < sortKeys_.Count(); ++k)
        if (given[sortKeys_.Key(k)->FieldIndex])
            needResort_ = true;
    changed_ = true;
    // Values as long as the ones they replace are written in place (a quote's figures mostly
    // keep their lengths from one tick to the next).
    if (row->OwnText) {
        bool inPlace = true;
        for (int f = 0; f < fieldCount && inPlace; ++f)
            inPlace = !given[f] || (oldEnds[f + 1] != 0 && values[f].size() == oldEnds[f + 1] - 1 - oldEnds[f]);
        if (inPlace) {
            char* text = row->OwnText.get();
            for (int f = 0; f < fieldCount; ++f)
                if (given[f] && !values[f].isEmpty())
                    std::memcpy(text + oldEnds[f], values[f].data(), static_cast<size_t>(values[f].size()));
            if (markChanged && marks && row->State == rsUnchanged && !calcPassRunning_)
                row->State = rsModified;
            return;
        }
    }
    rowScratch_.resize(static_cast<size_t>(bytes));
    endsScratch_.resize(static_cast<size_t>(fieldCount) + 1);
    char* out = rowScratch_.data();
    int32_t* ends = endsScratch_.data();
    const char* old = row->Text();
    int32_t at = 0;
    ends[0] = 0;
    for (int f = 0; f < fieldCount;) {
        if (given[f] || oldEnds[f + 1] == 0) {
            // A new value, or an empty one past the row's end (a short row, fields the dataset
            // added), as the row's own text would make it.
            if (given[f] && !values[f].isEmpty()) {
                std::memcpy(out + at, values[f].data(), static_cast<size_t>(values[f].size()));
                at += static_cast<int32_t>(values[f].size());
            }
            out[at++] = rowpacket::kSep;
            ends[++f] = at;
            continue;
        }
        // A run of values kept goes over as it stands.
        int g = f;
        while (g < fieldCount && !given[g] && oldEnds[g + 1] != 0)
            ++g;
        const int32_t from = oldEnds[f], to = oldEnds[g], shift = at - from;
        std::memcpy(out + at, old + from, static_cast<size_t>(to - from));
        for (; f < g; ++f)
            ends[f + 1] = oldEnds[f + 1] + shift;
        at += to - from;
    }
    out[at] = rowpacket::kEnd;
    // The row's own text is kept when the new one fits it, with the room a change would leave.
    if (!row->OwnText || at + 10 >= row->Capacity) {
        const int32_t cap = at + 64 + 1;
        row->OwnText.reset(new char[static_cast<size_t>(cap)]);
        row->Capacity = cap;
    }
    std::memcpy(row->OwnText.get(), out, static_cast<size_t>(at + 1));
    std::memcpy(row->Ends, ends, sizeof(int32_t) * (static_cast<size_t>(fieldCount) + 1));
    if (markChanged && marks && row->State == rsUnchanged && !calcPassRunning_)
        row->State = rsModified;
}

TRowDataInfo* TKwDBList::InsertRow(int position, int& seq)
{
    const int fieldCount = fields_.Count();
    auto row = std::make_unique<TRowDataInfo>();
    row->Seq = nextSeq_++;
    row->State = rsInserted;
    int32_t cap = maxRowLen_ + 512;
    if (maxRowLen_ <= 9 && fields_.RowWidth >= 256)
        cap = fields_.RowWidth;
    cap = std::max(cap, fieldCount + 16) + 1;
    row->OwnText.reset(new char[static_cast<size_t>(cap)]);
    row->Capacity = cap;
    row->OwnEnds.reset(new int32_t[fieldCount + 1]);
    row->Ends = row->OwnEnds.get();
    row->Ends[0] = 0;
    for (int f = 0; f < fieldCount; ++f) {
        row->OwnText[f] = rowpacket::kSep;
        row->Ends[f + 1] = f + 1;
    }
    row->OwnText[fieldCount] = rowpacket::kEnd;
    row->RowLen = fieldCount;
    row->EndsReady = true;
    seq = row->Seq;

    TRowDataInfo* r = row.release();
    ForgetMoved();
    if (filterActive_) {
        rows_.Add(r);
        if (position < 0)
            view_.Add(r);
        else
            view_.Insert(std::min(position, view_.Count()), r);
    } else if (position < 0) {
        rows_.Add(r);
    } else {
        rows_.Insert(std::min(position, rows_.Count()), r);
    }
    changed_ = true;
    return r;
}

TRowDataInfo* TKwDBList::AppendRow(const QByteArrayView* values, const uint8_t* checked)
{
    const int fieldCount = fields_.Count();
    qsizetype bytes = fieldCount + 1;
    for (int f = 0; f < fieldCount; ++f) {
        if (!checked || !checked[f])
            rowpacket::CheckValue(values[f]);
        bytes += values[f].size();
    }
    if (bytes > INT32_MAX / 2)
        throw KwError(QStringLiteral("传回的数据存在丢失现象！"));
    auto row = std::make_unique<TRowDataInfo>();
    row->Seq = nextSeq_++;
    row->State = rsInserted;
    const int32_t cap = static_cast<int32_t>(bytes) + 64;  // room for a later edit or two
    row->OwnText.reset(new char[static_cast<size_t>(cap)]);
    row->Capacity = cap;
    row->OwnEnds.reset(new int32_t[fieldCount + 1]);
    row->Ends = row->OwnEnds.get();
    char* text = row->OwnText.get();
    int32_t at = 0;
    row->Ends[0] = 0;
    for (int f = 0; f < fieldCount; ++f) {
        if (const qsizetype n = values[f].size()) {
            std::memcpy(text + at, values[f].data(), static_cast<size_t>(n));
            at += static_cast<int32_t>(n);
        }
        text[at++] = rowpacket::kSep;
        row->Ends[f + 1] = at;
    }
    text[at] = rowpacket::kEnd;
    row->RowLen = at;
    row->EndsReady = true;
    TRowDataInfo* r = row.release();
    ForgetMoved();
    rows_.Add(r);
    if (filterActive_)
        view_.Add(r);
    if (sortKeys_.Count() > 0)
        needResort_ = true;
    changed_ = true;
    return r;
}

void TKwDBList::PlaceLastRows(const std::vector<int>& before)
{
    const int added = static_cast<int>(before.size());
    const int total = rows_.Count();
    if (added == 0 || filterActive_ || added > total)
        return;
    void** items = rows_.List();
    const std::vector<void*> fresh(items + (total - added), items + total);
    // From the back, so each old row moves once, up by the new rows placed before it.
    int from = total - added - 1;
    int next = added - 1;
    for (int to = total - 1; next >= 0; --to) {
        if (from >= 0 && from >= before[static_cast<size_t>(next)])
            items[to] = items[from--];
        else
            items[to] = fresh[static_cast<size_t>(next--)];
    }
    ForgetMoved();
}

bool TKwDBList::DeleteRow(TRowDataInfo* row, int index)
{
    if (!row)
        return false;
    ForgetMoved();
    if (filterActive_) {
        if (index >= 0 && index < view_.Count() && view_.Row(index) == row)
            view_.Extract(index);
        else if (const int k = view_.IndexOf(row); k >= 0)
            view_.Extract(k);
    }
    int k = -1;
    if (index >= 0 && index < rows_.Count() && rows_.Row(index) == row)
        k = index;
    else
        k = rows_.IndexOf(row);
    if (k < 0)
        return false;
    rows_.Extract(k);
    changed_ = true;
    if (row->LoadText) {
        row->State = rsDeleted;
        deleted_.Add(row);
    } else {
        FreeRow(row);
    }
    return true;
}

void TKwDBList::EmptyRows()
{
    ForgetMoved();
    view_.Clear();
    rows_.Clear();
    deleted_.Clear();
    calcRow_ = nullptr;
    changed_ = true;
}

void TKwDBList::Clear()
{
    try {
        view_.Clear();
        filterActive_ = false;
        rows_.Clear();
        deleted_.Clear();
        fields_.Clear();
        fields_.BindList.Clear();
        fields_.FirstRowOffset = 0;
        fields_.DataFieldCount = 0;
        fields_.RowIdIndex = -1;
        fields_.RowWidth = 0;
        sortKeys_.Clear();
        calcFields_.clear();
        packet_.clear();
        pool_.reset();
        endsPool_.reset();
        poolCount_ = 0;
        firstRow_ = 0;
        packetFieldCount_ = 0;
        maxRowLen_ = 0;
        nextSeq_ = 1;
        needResort_ = false;
        ForgetMoved();
        changed_ = false;
        isRowPacket_ = true;
        calcRow_ = nullptr;
        lastBuilt_.clear();
    } catch (const std::exception& e) {
        throw KwError(QStringLiteral("TKwDBList.Clear Error[1]") + QString::fromUtf8(e.what()));
    }
}

int TKwDBList::IndexOfRow(int hint, int seq) const
{
    const RowList& list = Visible();
    const int n = list.Count();
    if (hint - 1 >= 0 && hint - 1 < n && list.Row(hint - 1)->Seq == seq)
        return hint - 1;
    for (int i = 0; i < n; ++i)
        if (list.Row(i)->Seq == seq)
            return i;
    return -1;
}

void TKwDBList::AddSortKey(const QString& name, bool ascending)
{
    const int index = fields_.IndexOfName(name);
    if (index < 0)
        throw KwError(QStringLiteral("排序时，字段") + name + QStringLiteral("不存在！"));
    sortKeys_.AddKey({fields_.Field(index)->FieldType, index, ascending});
    needResort_ = true;
    ForgetMoved();
}

void TKwDBList::ClearSortKeys()
{
    sortKeys_.Clear();
    ForgetMoved();
}

namespace {

struct SortKeyVal {
    const char* p;
    int32_t len;
    bool prefixed;  // pre orders the value
    uint8_t exact;  // equal prefixes mean equal bytes up to this length (0: never)
    uint64_t pre;
};

// Byte weights are 0..255, so eight of them fill the prefix.
constexpr int kPrefixBytes = 8;

// Values are short: a loop beats a call to memcmp.
inline bool SameBytes(const char* a, const char* b, int n)
{
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Weights of the first eight bytes packed big-end first, so that an integer comparison
// agrees with the text comparison wherever the two prefixes differ; as the weights are
// one per byte, equal prefixes mean equal bytes up to the shorter value's length (or the
// eighth byte). A 0xA8 byte compares against 0xA1-0xA7 by value, not by weight, so such
// prefixes take the full comparison.
void TextPrefix(SortKeyVal& v)
{
    uint64_t pre = 0;
    v.prefixed = v.len > 0;
    const int n = std::min<int>(v.len, kPrefixBytes);
    for (int i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(v.p[i]);
        if (c == 168)
            v.prefixed = false;
        pre |= uint64_t(TKwCompare::Weight(c)) << (8 * (kPrefixBytes - 1 - i));
    }
    v.pre = pre;
    v.exact = v.prefixed ? kPrefixBytes : 0;
}

// Integers order by sign, then length, then bytes: length and first six bytes packed so,
// negatives inverted.
void IntegerPrefix(SortKeyVal& v)
{
    constexpr int kBytes = 6;
    v.prefixed = v.len > 0 && v.len <= 255;
    if (!v.prefixed)
        return;
    uint64_t k = uint64_t(v.len) << 48;
    const int n = std::min<int>(v.len, kBytes);
    for (int i = 0; i < n; ++i)
        k |= uint64_t(static_cast<unsigned char>(v.p[i])) << (8 * (kBytes - 1 - i));
    v.pre = v.p[0] == '-' ? (~k & ~(uint64_t(1) << 63)) : (k | (uint64_t(1) << 63));
    v.exact = kBytes;
}

void NumberKey(SortKeyVal& v, double d)
{
    if (d == 0)
        d = 0;  // -0 orders with 0
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    v.pre = (bits >> 63) ? ~bits : (bits | (uint64_t(1) << 63));
    v.prefixed = true;
}

// Key by key: equal texts go on to the next key; otherwise this key decides, a typed key
// that finds different texts equal settling the rows as equal.
inline int CompareSortKeys(const SortKeyVal* a, const SortKeyVal* b, const TKwSortKey* keys, int keyCount)
{
    static const TKwCompare cmp;  // plain signs; descending keys negate
    for (int k = 0; k < keyCount; ++k) {
        const SortKeyVal& x = a[k];
        const SortKeyVal& y = b[k];
        const uint8_t type = keys[k].FieldType;
        int r;
        if (x.prefixed && y.prefixed && x.pre != y.pre) {
            r = x.pre < y.pre ? -1 : 1;
        } else if (x.exact && y.exact && std::min(x.len, y.len) <= std::min(x.exact, y.exact)) {
            // Equal prefixes that cover the shorter text: the bytes agree as far as it goes.
            if (x.len == y.len)
                continue;
            r = x.len < y.len ? -1 : 1;
        } else {
            // Texts past their equal prefixes are compared from there on.
            const int skip = x.exact && y.exact && type != kwfield::ftInteger ? kPrefixBytes : 0;
            if (x.len == y.len && SameBytes(x.p + skip, y.p + skip, x.len - skip))
                continue;
            if (x.len == 0 || y.len == 0)
                r = x.len == 0 ? -1 : 1;
            else if (type == kwfield::ftInteger)
                r = cmp.CompareInteger(x.p, x.len, y.p, y.len);
            else if (type == kwfield::ftFloat || type == kwfield::ftDateTime)
                r = 0;  // the same number written differently
            else
                r = cmp.CompareText(x.p + skip, x.len - skip, y.p + skip, y.len - skip);
        }
        return keys[k].Ascending ? r : -r;
    }
    return 0;
}

template <int K>
void SortInline(TRowDataInfo** items, int n, const SortKeyVal* vals, const TKwSortKey* keys)
{
    struct Item {
        SortKeyVal k[K];
        TRowDataInfo* row;
    };
    std::vector<Item> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::memcpy(v[i].k, vals + static_cast<size_t>(i) * K, sizeof(SortKeyVal) * K);
        v[i].row = items[i];
    }
    auto cmp = [keys](const Item& a, const Item& b) { return CompareSortKeys(a.k, b.k, keys, K); };
    KwQuickSort(v.data(), n, cmp);
    for (int i = 0; i < n; ++i)
        items[i] = v[i].row;
}

}  // namespace

namespace {

// The sort keys of one row, located and converted as a sort compares them.
void KeyValues(const TKwDBList& store, TRowDataInfo* row, const TKwSortKey* keys, int keyCount, SortKeyVal* out)
{
    for (int k = 0; k < keyCount; ++k) {
        SortKeyVal& v = out[k];
        int len = 0;
        v.p = store.ValueOf(row, keys[k].FieldIndex, len);
        v.len = len;
        v.prefixed = false;
        v.exact = 0;
        v.pre = 0;
        if (!len)
            continue;
        if (keys[k].FieldType == kwfield::ftFloat)
            NumberKey(v, TKwCompare::ToFloat(v.p, len));
        else if (keys[k].FieldType == kwfield::ftDateTime)
            NumberKey(v, TKwCompare::ToDateTime(v.p, len));
        else if (keys[k].FieldType == kwfield::ftInteger)
            IntegerPrefix(v);
        else
            TextPrefix(v);
    }
}

// One integer that orders a value of its key as the full comparison does, where the value
// allows it: a null below everything, a number by its bits, an integer of up to six bytes by
// its packed prefix, a text of up to seven bytes by its weights with its length in the last
// byte (no byte weighs 0 but NUL, so a shorter text sorts first). Descending keys invert it.
bool PackedSortKey(const SortKeyVal& v, const TKwSortKey& key, uint64_t& out)
{
    uint64_t packed = 0;
    if (v.len > 0) {
        switch (key.FieldType) {
        case kwfield::ftFloat:
        case kwfield::ftDateTime:
            packed = std::max<uint64_t>(v.pre, 1);
            break;
        case kwfield::ftInteger:
            if (!v.prefixed || v.len > 6)
                return false;
            packed = v.pre;
            break;
        default:
            if (!v.prefixed || v.len >= kPrefixBytes)
                return false;
            for (int i = 0; i < v.len; ++i)
                if (v.p[i] == 0)
                    return false;
            packed = v.pre | static_cast<uint64_t>(v.len);
        }
    }
    out = key.Ascending ? packed : ~packed;
    return true;
}

// Rows whose keys all pack into integers sort on those alone, ties kept in their order (equal
// numbers written differently the full comparison takes as equal rows, so ordering them by
// the later keys is one of its orders too). False, with the rows untouched, when a value does
// not pack.
template <int K>
bool SortPacked(const TKwDBList& store, TRowDataInfo** items, int n, const TKwSortKey* keys)
{
    struct Item {
        uint64_t k[K];
        uint32_t at;
    };
    std::vector<Item> v(static_cast<size_t>(n));
    SortKeyVal vals[K];
    for (int i = 0; i < n; ++i) {
        KeyValues(store, items[i], keys, K, vals);
        for (int k = 0; k < K; ++k)
            if (!PackedSortKey(vals[k], keys[k], v[i].k[k]))
                return false;
        v[i].at = static_cast<uint32_t>(i);
    }
    std::sort(v.begin(), v.end(), [](const Item& a, const Item& b) {
        for (int k = 0; k < K; ++k)
            if (a.k[k] != b.k[k])
                return a.k[k] < b.k[k];
        return a.at < b.at;
    });
    std::vector<TRowDataInfo*> rows(items, items + n);
    for (int i = 0; i < n; ++i)
        items[i] = rows[v[i].at];
    return true;
}

// With few keys the values travel inline with the row so comparisons stay in cache.
template <int K>
void SortFewKeys(const TKwDBList& store, TRowDataInfo** items, int n, const TKwSortKey* keys)
{
    if (SortPacked<K>(store, items, n, keys))
        return;
    std::vector<SortKeyVal> vals(static_cast<size_t>(n) * K);
    for (int i = 0; i < n; ++i)
        KeyValues(store, items[i], keys, K, &vals[static_cast<size_t>(i) * K]);
    SortInline<K>(items, n, vals.data(), keys);
}

}  // namespace

int TKwDBList::SortedPlace(int index) const
{
    const RowList& list = Visible();
    const int n = list.Count();
    const int keyCount = sortKeys_.Count();
    if (keyCount == 0 || needResort_ || index < 0 || index >= n || n < 2)
        return index;
    std::vector<TKwSortKey> keys(keyCount);
    for (int k = 0; k < keyCount; ++k)
        keys[k] = *sortKeys_.Key(k);
    std::vector<SortKeyVal> mine(keyCount), other(keyCount);
    KeyValues(*this, list.Row(index), keys.data(), keyCount, mine.data());
    // Sign of (row at i) against the placed row.
    const auto against = [&](int i) {
        KeyValues(*this, list.Row(i), keys.data(), keyCount, other.data());
        return CompareSortKeys(other.data(), mine.data(), keys.data(), keyCount);
    };
    if (index > 0 && against(index - 1) > 0) {
        // Earlier: after the last row of [0, index) that is not greater.
        int lo = 0, hi = index - 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (against(mid) > 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }
    if (index + 1 < n && against(index + 1) < 0) {
        // Later: before the first row of (index, n) that is not less.
        int lo = index + 1, hi = n;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (against(mid) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo - 1;
    }
    return index;
}

void TKwDBList::MoveVisibleRow(int from, int to)
{
    RowList& list = filterActive_ ? view_ : rows_;
    const int n = list.Count();
    if (from < 0 || to < 0 || from >= n || to >= n || from == to)
        return;
    TRowDataInfo** items = reinterpret_cast<TRowDataInfo**>(list.List());
    if (to < from)
        std::rotate(items + to, items + from, items + from + 1);
    else
        std::rotate(items + from, items + from + 1, items + to + 1);
}

void TKwDBList::MarkResort()
{
    if (sortKeys_.Count() > 0)
        needResort_ = true;
    ForgetMoved();
}

void TKwDBList::MarkMoved(TRowDataInfo* row, int index)
{
    // The caller vouches that the rows not marked are in order (a write to a sort key notes a
    // resort before it is placed).
    if (sortKeys_.Count() == 0)
        return;
    if (!movedOnly_)
        moved_.clear();
    // Past an eighth of the rows a whole sort costs no more than placing each.
    if (moved_.size() >= static_cast<size_t>(std::max(16, RowCount() / 8))) {
        MarkResort();
        return;
    }
    needResort_ = true;
    movedOnly_ = true;
    moved_.emplace_back(index, row);
}

// The rows of moved_ taken out, sorted among themselves, and each put back by binary search
// among the others, which kept their order: the rows that did not change stay in sequence.
// False when a mark no longer names its row; the caller sorts everything then.
bool TKwDBList::PlaceMovedRows()
{
    RowList& list = filterActive_ ? view_ : rows_;
    const int n = list.Count();
    TRowDataInfo** items = reinterpret_cast<TRowDataInfo**>(list.List());
    std::sort(moved_.begin(), moved_.end());
    moved_.erase(std::unique(moved_.begin(), moved_.end()), moved_.end());
    for (const auto& [index, row] : moved_)
        if (index < 0 || index >= n || items[index] != row)
            return false;
    const int keyCount = sortKeys_.Count();
    std::vector<TKwSortKey> keys(keyCount);
    for (int k = 0; k < keyCount; ++k)
        keys[k] = *sortKeys_.Key(k);
    const size_t m = moved_.size();
    std::vector<SortKeyVal> vals(m * keyCount);
    std::vector<uint32_t> order(m);
    for (size_t i = 0; i < m; ++i) {
        KeyValues(*this, moved_[i].second, keys.data(), keyCount, &vals[i * keyCount]);
        order[i] = static_cast<uint32_t>(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return CompareSortKeys(&vals[a * keyCount], &vals[b * keyCount], keys.data(), keyCount) < 0;
    });
    // The others keep their order: the k-th of them stands in items at k plus the marked rows
    // before it.
    const auto other = [&](size_t k) {
        size_t lo = 0, hi = m;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (static_cast<size_t>(moved_[mid].first) - mid <= k)
                lo = mid + 1;
            else
                hi = mid;
        }
        return items[k + lo];
    };
    const size_t others = static_cast<size_t>(n) - m;
    std::vector<SortKeyVal> otherKeys(keyCount);
    // Each marked row in its order goes after the last of the others that is not greater.
    std::vector<size_t> after(m);
    size_t from = 0;
    for (size_t k = 0; k < m; ++k) {
        const SortKeyVal* mine = &vals[order[k] * keyCount];
        size_t lo = from, hi = others;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            KeyValues(*this, other(mid), keys.data(), keyCount, otherKeys.data());
            if (CompareSortKeys(otherKeys.data(), mine, keys.data(), keyCount) > 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        after[k] = from = lo;
    }
    std::vector<TRowDataInfo*> placed(m);
    for (size_t k = 0; k < m; ++k)
        placed[k] = moved_[order[k]].second;
    placed_.From.reserve(m);
    for (const auto& [index, row] : moved_)
        placed_.From.push_back(index);
    // The others closed up where they stand, then opened from the back for the marked rows:
    // two moves of the row list, nothing allocated per row.
    for (size_t k = 0; k < m; ++k) {
        const size_t start = static_cast<size_t>(moved_[k].first) + 1;
        const size_t end = k + 1 < m ? static_cast<size_t>(moved_[k + 1].first) : static_cast<size_t>(n);
        std::memmove(items + start - (k + 1), items + start, (end - start) * sizeof(TRowDataInfo*));
    }
    for (size_t k = m; k-- > 0;) {
        const size_t end = k + 1 < m ? after[k + 1] : others;
        std::memmove(items + after[k] + k + 1, items + after[k], (end - after[k]) * sizeof(TRowDataInfo*));
        items[after[k] + k] = placed[k];
    }
    placed_.To.reserve(m);
    placed_.Seq.reserve(m);
    for (size_t k = 0; k < m; ++k) {
        placed_.To.push_back(static_cast<int>(after[k] + k));
        placed_.Seq.push_back(placed[k]->Seq);
    }
    return true;
}

void TKwDBList::Resort()
{
    ++resorts_;
    placed_.From.clear();
    placed_.To.clear();
    placed_.Seq.clear();
    needResort_ = false;
    const bool movedOnly = std::exchange(movedOnly_, false);
    RowList& list = filterActive_ ? view_ : rows_;
    const int n = list.Count();
    if (n < 2 || (movedOnly && sortKeys_.Count() > 0 && PlaceMovedRows())) {
        moved_.clear();
        return;
    }
    moved_.clear();
    TRowDataInfo** items = reinterpret_cast<TRowDataInfo**>(list.List());
    const int keyCount = sortKeys_.Count();
    if (keyCount == 0) {
        auto bySeq = [](TRowDataInfo* a, TRowDataInfo* b) { return a->Seq < b->Seq ? -1 : (a->Seq > b->Seq ? 1 : 0); };
        KwQuickSort(items, n, bySeq);
        return;
    }

    // Each key's value located once per row, typed keys converted once per row.
    std::vector<TKwSortKey> keys(keyCount);
    for (int k = 0; k < keyCount; ++k)
        keys[k] = *sortKeys_.Key(k);
    switch (keyCount) {
    case 1:
        SortFewKeys<1>(*this, items, n, keys.data());
        return;
    case 2:
        SortFewKeys<2>(*this, items, n, keys.data());
        return;
    case 3:
        SortFewKeys<3>(*this, items, n, keys.data());
        return;
    case 4:
        SortFewKeys<4>(*this, items, n, keys.data());
        return;
    default:
        break;
    }
    std::vector<SortKeyVal> vals(static_cast<size_t>(n) * keyCount);
    for (int i = 0; i < n; ++i)
        KeyValues(*this, items[i], keys.data(), keyCount, &vals[static_cast<size_t>(i) * keyCount]);
    std::vector<uint32_t> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = static_cast<uint32_t>(i);
    auto compare = [&](uint32_t ia, uint32_t ib) -> int {
        if (ia == ib)
            return 0;
        return CompareSortKeys(&vals[static_cast<size_t>(ia) * keyCount], &vals[static_cast<size_t>(ib) * keyCount],
                               keys.data(), keyCount);
    };
    KwQuickSort(order.data(), n, compare);
    std::vector<TRowDataInfo*> sorted(n);
    for (int i = 0; i < n; ++i)
        sorted[i] = items[order[i]];
    std::memcpy(items, sorted.data(), sizeof(TRowDataInfo*) * n);
}

bool TKwDBList::HasInternalCalcFields() const
{
    for (int i = 0; i < fields_.Count(); ++i)
        if (fields_.Field(i)->InternalCalc)
            return true;
    return false;
}

void TKwDBList::RunCalcPass(const std::function<void(TRowDataInfo*)>& callback)
{
    if (!HasInternalCalcFields() || !callback)
        return;
    calcPassRunning_ = true;
    try {
        for (int i = 0; i < rows_.Count(); ++i) {
            calcRow_ = rows_.Row(i);
            callback(calcRow_);
        }
    } catch (...) {
        calcRow_ = nullptr;
        calcPassRunning_ = false;
        throw;
    }
    calcRow_ = nullptr;
    calcPassRunning_ = false;
}

QByteArray TKwDBList::BuildPacket()
{
    if (!changed_ || packet_.isEmpty() || fields_.Count() == 0)
        return lastBuilt_.isNull() ? packet_ : lastBuilt_;
    QByteArray out;
    const int fieldCount = fields_.Count();
    // Rows changed since they were loaded are longer or shorter than they came: the room is
    // counted from where their values end, so the packet is written without growing.
    const auto rowEnd = [&](TRowDataInfo* row) {
        EnsureEnds(row);
        for (int f = fieldCount; f > 0; --f)
            if (row->Ends[f] != 0)
                return row->Ends[f];
        return int32_t(0);
    };
    qsizetype estimate = firstRow_ + 16 + 64 * qsizetype(fieldCount);
    for (int i = 0; i < rows_.Count(); ++i)
        estimate += rowEnd(rows_.Row(i)) + 14;
    out.reserve(estimate);
    // The loaded header and definitions serve when they describe fields and are closed;
    // otherwise (a dataset created empty, a reply cut inside its definitions) rows after
    // them would not read back, so the definitions are written afresh.
    if (packetFieldCount_ > 0 && firstRow_ > 0 && packet_[firstRow_ - 1] == rowpacket::kEnd) {
        out.append(packet_.constData(), firstRow_);
    } else {
        rowpacket::AppendHeader(out);
        for (int i = 0; i < fields_.Count(); ++i) {
            const TKwDBField* f = fields_.Field(i);
            rowpacket::AppendDefinition(
                out, f->NameGbk, f->TypeText.isEmpty() ? rowpacket::TypeTextOf(f->FieldType) : QByteArrayView(f->TypeText),
                f->Size, f->Second, f->Required);
        }
        rowpacket::EndDefinitions(out);
    }
    for (int i = 0; i < rows_.Count(); ++i) {
        TRowDataInfo* row = rows_.Row(i);
        rowpacket::AppendRow(out, row->Text(), rowEnd(row));
    }
    changed_ = false;
    lastBuilt_ = out;
    return out;
}
