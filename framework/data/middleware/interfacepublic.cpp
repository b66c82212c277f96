#include "framework/data/middleware/interfacepublic.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/kwpackage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <exception>
#include <limits>
#include <map>
#include <mutex>

namespace {

// Letters as capitals, everything else by its code: digits before letters, '_' after them.
int nameOrder(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const auto ca = static_cast<unsigned char>(*a >= 'a' && *a <= 'z' ? *a - 32 : *a);
        const auto cb = static_cast<unsigned char>(*b >= 'a' && *b <= 'z' ? *b - 32 : *b);
        if (ca != cb || ca == 0)
            return int(ca) - int(cb);
    }
}

// Through 15 significant digits first, as the value's own text would read; a floating field
// takes a value that its text keeps as it is.
void SetDoubleField(TBizField* field, double v)
{
    if (field->GetType() == 'F' && BizFloatKeepsItsText(v))
        field->SetValue(v);
    else
        field->SetValue(BizFloatToString(v));
}

template <typename T>
T& member(TInterfaceRecord* record, const TKwPropInfo& prop)
{
    return *static_cast<T*>(prop.Address(record));
}

template <typename T>
const T& member(const TInterfaceRecord* record, const TKwPropInfo& prop)
{
    return *static_cast<const T*>(prop.Address(const_cast<TInterfaceRecord*>(record)));
}

QString quoted(const QVariant& value)
{
    return u'\'' + BizValueToString(value) + u'\'';
}

qint64 toInteger(const QVariant& value)
{
    qint64 v = 0;
    if (!BizValueToInt64(value, v))
        throw KwError(quoted(value) + QStringLiteral(" is not a valid integer value"));
    return v;
}

double toFloat(const QVariant& value)
{
    double v = 0;
    if (!BizValueToFloat(value, v))
        throw KwError(quoted(value) + QStringLiteral(" is not a valid floating point value"));
    return v;
}

bool toBoolean(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString s = BizValueToString(value).trimmed();
    if (s.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    qint64 v = 0;
    if (BizValueToInt64(value, v))
        return v != 0;
    throw KwError(quoted(value) + QStringLiteral(" is not a valid boolean value"));
}

QChar charFromCode(qint64 code, const QVariant& value)
{
    if (code < 0 || code > 0xFFFF)
        throw KwError(quoted(value) + QStringLiteral(" is not a valid character code"));
    return QChar(char16_t(code));
}

enum class CharText {
    Code,      // tag and separator text carry a character as its code
    Character  // packets carry the character itself
};

void setMember(TInterfaceRecord* record, const TKwPropInfo& prop, const QVariant& value, CharText chars)
{
    switch (prop.Storage) {
    case TKwPropStorage::Integer:
        member<int>(record, prop) = int(toInteger(value));
        break;
    case TKwPropStorage::Int64:
        member<qint64>(record, prop) = toInteger(value);
        break;
    case TKwPropStorage::Double:
        member<double>(record, prop) = toFloat(value);
        break;
    case TKwPropStorage::Text:
        member<QString>(record, prop) = BizValueToString(value);
        break;
    case TKwPropStorage::Boolean:
        member<bool>(record, prop) = toBoolean(value);
        break;
    case TKwPropStorage::Raw:
        member<QByteArray>(record, prop) = value.typeId() == QMetaType::QByteArray && chars == CharText::Character
                                               ? value.toByteArray()
                                               : QByteArray::fromBase64(BizValueToString(value).toLatin1());
        break;
    case TKwPropStorage::Char: {
        QChar& c = member<QChar>(record, prop);
        if (chars == CharText::Character &&
            (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)) {
            const QString s = BizValueToString(value);
            if (s.size() <= 1) {
                c = s.isEmpty() ? QChar() : s[0];
                break;
            }
        }
        c = charFromCode(toInteger(value), value);
        break;
    }
    }
}

QString floatText12(double d)
{
    // Most members are whole numbers (0 above all): the same text without the float formatter.
    if (d == std::trunc(d) && std::fabs(d) < 1e15 && !(d == 0 && std::signbit(d)))
        return QString::number(qint64(d)) + QLatin1String(".000000000000");
    return QString::number(d, 'f', 12);
}

// The member as tag and separator text: 12 decimals for floating values, codes for characters.
QString memberText(const TInterfaceRecord* record, const TKwPropInfo& prop)
{
    switch (prop.Storage) {
    case TKwPropStorage::Integer:
        return QString::number(member<int>(record, prop));
    case TKwPropStorage::Int64:
        return QString::number(member<qint64>(record, prop));
    case TKwPropStorage::Double:
        return floatText12(member<double>(record, prop));
    case TKwPropStorage::Text:
        return member<QString>(record, prop);
    case TKwPropStorage::Boolean:
        return member<bool>(record, prop) ? QStringLiteral("True") : QStringLiteral("False");
    case TKwPropStorage::Char:
        return QString::number(member<QChar>(record, prop).unicode());
    case TKwPropStorage::Raw:
        return QString::fromLatin1(member<QByteArray>(record, prop).toBase64());
    }
    return QString();
}

// Every failure inside a conversion comes out as one error naming the record and the member.
template <typename Fn>
void guarded(const TKwRecordInfo& info, const char* current, const QString& prefix, const QString& beforeMessage, Fn fn)
{
    auto wrap = [&](const QString& message) {
        return KwError(prefix + QString::fromLatin1(info.ClassName()) + QStringLiteral("\r\n") + QStringLiteral("字段名：") +
                       QString::fromLatin1(current ? current : "") + beforeMessage + message);
    };
    try {
        fn();
    } catch (const KwError& e) {
        throw wrap(e.message());
    } catch (const std::exception& e) {
        throw wrap(QString::fromLocal8Bit(e.what()));
    }
}

const QString kPackPrefix = QStringLiteral("转换接口失败：\r\n接口名：");
const QString kUnpackPrefix = QStringLiteral("解包到对象失败：\r\n接口名：");
const QString kTextPrefix = QStringLiteral("接口转换函数DealPackageClass发生异常错误：\r\n接口名：");

// Walks the members in name order under the error wrapper of one conversion.
template <typename Fn>
void walkSorted(const TKwRecordInfo& info, const QString& prefix, const QString& beforeMessage, const QString& noProperties,
                Fn fn)
{
    const char* current = nullptr;
    guarded(info, current, prefix, beforeMessage, [&] {
        if (info.PropCount() == 0)
            throw KwError(noProperties);
    });
    for (int i : info.SortedOrder()) {
        current = info.Prop(i).Name;
        guarded(info, current, prefix, beforeMessage, [&] { fn(info.Prop(i)); });
    }
}

int stringWidth(const QString& lowerTypeName)
{
    bool ok = false;
    const int width = lowerTypeName.mid(6).toInt(&ok);
    return ok ? width : 50;
}

}  // namespace

TKwRecordInfo::TKwRecordInfo(const char* className, std::initializer_list<TKwPropInfo> properties)
    : className_(className), properties_(properties)
{
    sorted_.resize(properties_.size());
    for (std::size_t i = 0; i < sorted_.size(); ++i)
        sorted_[i] = int(i);
    std::stable_sort(sorted_.begin(), sorted_.end(), [this](int a, int b) {
        return nameOrder(properties_[std::size_t(a)].Name, properties_[std::size_t(b)].Name) < 0;
    });
}

namespace {

void packFields(const TInterfaceRecord* record, TBizPacker* packer, int decimals, bool once)
{
    if (!record || !packer)
        return;
    const quint8 scale = quint8(std::clamp(decimals, 0, 255));
    walkSorted(record->GetRecordInfo(), kPackPrefix, QStringLiteral("\r\n"), QStringLiteral("转换接口失败"),
               [&](const TKwPropInfo& prop) {
                   if (once && packer->FindField(QLatin1StringView(prop.Name)))
                       return;
                   const QString type = QString::fromLatin1(prop.TypeName).toLower();
                   if (type == u"integer" || type == u"int64")
                       packer->AddIntField(QLatin1StringView(prop.Name));
                   else if (type == u"char")
                       packer->AddStrField(QLatin1StringView(prop.Name), 1);
                   else if (type == u"double")
                       packer->AddFloatField(QLatin1StringView(prop.Name), scale);
                   else if (type.startsWith(u"double"))
                       packer->AddFloatField(QLatin1StringView(prop.Name), quint8(std::clamp(type.mid(6).toInt(), 0, 255)));
                   else if (type.startsWith(u"string"))
                       packer->AddStrField(QLatin1StringView(prop.Name), stringWidth(type));
                   else if (type == u"raw" && prop.Storage == TKwPropStorage::Raw)
                       packer->AddRawField(QLatin1StringView(prop.Name),
                                           qint32(member<QByteArray>(record, prop).size()) + 1);
                   else
                       throw KwError(QStringLiteral("暂不支持的类型") + type);
               });
}

}  // namespace

void PackObjectFields(const TInterfaceRecord* record, TBizPacker* packer, int decimals)
{
    packFields(record, packer, decimals, false);
}

void PackObjectFieldsOnce(const TInterfaceRecord* record, TBizPacker* packer, int decimals)
{
    packFields(record, packer, decimals, true);
}

namespace {

void setField(TBizField* field, const TInterfaceRecord* record, const TKwPropInfo& prop)
{
    switch (prop.Storage) {
    case TKwPropStorage::Integer:
        field->SetValue(member<int>(record, prop));
        break;
    case TKwPropStorage::Int64:
        field->SetValue(member<qint64>(record, prop));
        break;
    case TKwPropStorage::Char:
        field->SetValue(QString(member<QChar>(record, prop)));
        break;
    case TKwPropStorage::Double:
        SetDoubleField(field, member<double>(record, prop));
        break;
    case TKwPropStorage::Text:
        field->SetValue(member<QString>(record, prop));
        break;
    case TKwPropStorage::Boolean:
        field->SetValue(member<bool>(record, prop));
        break;
    case TKwPropStorage::Raw:
        field->SetValue(member<QByteArray>(record, prop));
        break;
    }
}

}  // namespace

void PackObjectValues(const TInterfaceRecord* record, TBizPacker* packer)
{
    if (!record || !packer)
        return;
    walkSorted(record->GetRecordInfo(), kPackPrefix, QStringLiteral("\r\n"), QStringLiteral("转换接口失败"),
               [&](const TKwPropInfo& prop) {
                   TBizField* field = packer->FindField(QLatin1StringView(prop.Name));
                   if (!field)
                       throw KwError(QStringLiteral("包中没有字段") + QLatin1StringView(prop.Name));
                   setField(field, record, prop);
               });
}

TObjectRowPacker::TObjectRowPacker(TBizPacker* Packer, const TInterfaceRecord& Layout, int Decimals)
    : packer_(Packer), info_(Layout.GetRecordInfo())
{
    PackObjectFields(&Layout, packer_, Decimals);
    for (int i : info_.SortedOrder())
        fields_.push_back(packer_->FindField(QLatin1StringView(info_.Prop(i).Name)));
}

namespace {

// Where each member lies from the record, in name order: found once per record class and
// thread, so that a row reads its members without a call for each.
const std::vector<std::ptrdiff_t>& memberOffsets(const TKwRecordInfo& info, const TInterfaceRecord& record)
{
    thread_local const TKwRecordInfo* of = nullptr;
    thread_local std::vector<std::ptrdiff_t> offsets;
    if (of != &info) {
        auto* base = const_cast<TInterfaceRecord*>(&record);
        offsets.clear();
        for (int i : info.SortedOrder())
            offsets.push_back(static_cast<char*>(info.Prop(i).Address(base)) - reinterpret_cast<char*>(base));
        of = &info;
    }
    return offsets;
}

}  // namespace

void TObjectRowPacker::Put(const TInterfaceRecord& Record)
{
    if (&Record.GetRecordInfo() != &info_)
        throw KwError(kPackPrefix + QString::fromLatin1(Record.GetRecordInfo().ClassName()));
    if (!first_)
        packer_->PostRow();
    first_ = false;
    const std::vector<int>& order = info_.SortedOrder();
    // The packed-record writer's own fields: the same values set without a virtual call each.
    if (dynamic_cast<TBiz2Packer*>(packer_)) {
        const std::vector<std::ptrdiff_t>& offsets = memberOffsets(info_, Record);
        const char* base = reinterpret_cast<const char*>(&Record);
        for (std::size_t k = 0; k < order.size(); ++k) {
            auto* field = static_cast<TBiz2FieldImpl*>(fields_[k]);
            const TKwPropInfo& prop = info_.Prop(order[k]);
            const char* at = base + offsets[k];
            switch (prop.Storage) {
            case TKwPropStorage::Integer:
                field->SetValue(qint64(*reinterpret_cast<const int*>(at)));
                break;
            case TKwPropStorage::Int64:
                field->SetValue(*reinterpret_cast<const qint64*>(at));
                break;
            case TKwPropStorage::Double:
                SetDoubleField(field, *reinterpret_cast<const double*>(at));
                break;
            case TKwPropStorage::Text:
                field->SetValue(*reinterpret_cast<const QString*>(at));
                break;
            default:
                setField(field, &Record, prop);
            }
        }
        return;
    }
    for (std::size_t k = 0; k < order.size(); ++k)
        setField(fields_[k], &Record, info_.Prop(order[k]));
}

void PackObject(const TInterfaceRecord* record, TBizPacker* packer)
{
    if (!record || !packer)
        return;
    packer->BeginPack();
    PackObjectFields(record, packer, 12);
    PackObjectValues(record, packer);
    packer->EndPack();
}

namespace {

// A number's text without thousands separators; an integer member takes a decimal's integer part.
// The text itself in the usual case of no separators and no outer spaces, so nothing is copied.
QString bareNumber(const QString& text)
{
    if (!text.isEmpty() && !text.contains(u',') && !text.front().isSpace() && !text.back().isSpace())
        return text;
    return RemoveCommas(text).trimmed();
}

qint64 lenientInteger(const QString& text)
{
    const QString bare = bareNumber(text);
    bool ok = false;
    const qlonglong v = bare.toLongLong(&ok);
    if (ok)
        return v;
    const double d = bare.toDouble(&ok);
    return ok && std::isfinite(d) && std::fabs(d) < 9.2e18 ? qint64(std::trunc(d)) : 0;
}

// What an absent field or empty text reads as.
void setEmpty(TInterfaceRecord* record, const TKwPropInfo& prop, const QString& text)
{
    switch (prop.Storage) {
    case TKwPropStorage::Integer:
        member<int>(record, prop) = 0;
        break;
    case TKwPropStorage::Int64:
        member<qint64>(record, prop) = 0;
        break;
    case TKwPropStorage::Double:
        member<double>(record, prop) = 0;
        break;
    case TKwPropStorage::Text:
        member<QString>(record, prop) = text;
        break;
    case TKwPropStorage::Boolean:
        member<bool>(record, prop) = false;
        break;
    case TKwPropStorage::Char:
        member<QChar>(record, prop) = QChar();
        break;
    case TKwPropStorage::Raw:
        member<QByteArray>(record, prop).clear();
        break;
    }
}

}  // namespace

bool ReadRowToObject(TBizUnpacker* unpacker, TInterfaceRecord* record)
{
    if (!unpacker || !record)
        return false;
    return TObjectRowReader(unpacker, record->GetRecordInfo()).Read(record);
}

TObjectRowReader::TObjectRowReader(TBizUnpacker* Unpacker, const TKwRecordInfo& Info) : unpacker_(Unpacker), info_(Info)
{
    fields_.reserve(size_t(info_.PropCount()));
    missing_.reserve(size_t(info_.PropCount()));
    for (int i = 0; i < info_.PropCount(); ++i) {
        const TBizField* f = unpacker_ ? unpacker_->FindField(QLatin1StringView(info_.Prop(i).Name)) : nullptr;
        fields_.push_back(f);
        // The packed record's stand-in for an absent field holds no number and an empty text:
        // pushed rows carry few of a record's fields, and the rest need not be asked each row.
        missing_.push_back(dynamic_cast<const TBiz2FieldImpl*>(f) && f->GetIndex() < 0);
    }
}

bool TObjectRowReader::Read(TInterfaceRecord* record) const
{
    if (!unpacker_ || !record || unpacker_->IsEOF() || &record->GetRecordInfo() != &info_)
        return false;
    for (int i = 0; i < info_.PropCount(); ++i) {
        const TKwPropInfo& prop = info_.Prop(i);
        const TBizField* field = fields_[size_t(i)];
        if (missing_[size_t(i)]) {
            setEmpty(record, prop, QStringLiteral(""));
            continue;
        }
        if (prop.Storage == TKwPropStorage::Raw) {
            member<QByteArray>(record, prop) = field ? field->GetValue().toByteArray() : QByteArray();
            continue;
        }
        // A floating cell whose text would read back as its value (a whole one too): the value,
        // without the text.
        if (prop.Storage == TKwPropStorage::Double && field && field->GetType() == 'F') {
            const QVariant v = field->GetValue();
            if (v.typeId() == QMetaType::Double && BizFloatKeepsItsText(v.toDouble())) {
                member<double>(record, prop) = v.toDouble();
                continue;
            }
        }
        // A whole number reads as its digits would, without them.
        qint64 whole = 0;
        const bool number = prop.Storage == TKwPropStorage::Integer || prop.Storage == TKwPropStorage::Int64 ||
                            prop.Storage == TKwPropStorage::Double;
        if (number && field && field->AsWholeNumber(whole)) {
            if (prop.Storage == TKwPropStorage::Integer)
                member<int>(record, prop) = int(whole);
            else if (prop.Storage == TKwPropStorage::Int64)
                member<qint64>(record, prop) = whole;
            else
                member<double>(record, prop) = double(whole);
            continue;
        }
        const QString text = field ? field->AsString() : QString();
        // Pushed rows carry a few of a record's fields: an absent or empty one reads 0 or empty
        // without being parsed.
        if (text.isEmpty()) {
            setEmpty(record, prop, text);
            continue;
        }
        switch (prop.Storage) {
        case TKwPropStorage::Integer:
            member<int>(record, prop) = int(lenientInteger(text));
            break;
        case TKwPropStorage::Int64:
            member<qint64>(record, prop) = lenientInteger(text);
            break;
        case TKwPropStorage::Double: {
            bool ok = false;
            const double v = bareNumber(text).toDouble(&ok);
            member<double>(record, prop) = ok && std::isfinite(v) ? v : 0;
            break;
        }
        case TKwPropStorage::Text:
            member<QString>(record, prop) = text;
            break;
        case TKwPropStorage::Boolean:
            member<bool>(record, prop) = lenientInteger(text) != 0 ||
                                         text.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
            break;
        case TKwPropStorage::Char:
            member<QChar>(record, prop) = text.isEmpty() ? QChar() : text[0];
            break;
        case TKwPropStorage::Raw:
            break;
        }
    }
    return true;
}

void UnpackToObjects(TBizUnpacker* unpacker, std::span<TInterfaceRecord* const> records)
{
    if (!unpacker || unpacker->GetRowCount() <= 0 || records.empty() || !records[0])
        return;
    unpacker->First();
    const TKwRecordInfo& first = records[0]->GetRecordInfo();
    walkSorted(first, kUnpackPrefix, QStringLiteral("\r\n"), QStringLiteral("转换接口失败，对象无任何属性!"),
               [](const TKwPropInfo&) {});
    for (TInterfaceRecord* record : records) {
        if (unpacker->IsEOF())
            break;
        if (record) {
            // Each record by its own table, so a record of another class can never be overrun.
            walkSorted(record->GetRecordInfo(), kUnpackPrefix, QStringLiteral("\r\n"),
                       QStringLiteral("转换接口失败，对象无任何属性!"), [&](const TKwPropInfo& prop) {
                           setMember(record, prop, unpacker->FindField(QLatin1StringView(prop.Name))->GetValue(),
                                     CharText::Character);
                       });
        }
        unpacker->Next();
    }
}

void DealPackageClass(TInterfaceRecord* record, QString& text, int mode, QChar separator)
{
    if (!record || mode < 1 || mode > 4)
        return;
    const TKwRecordInfo& info = record->GetRecordInfo();
    const QString noProperties = QStringLiteral("转换接口失败");
    const QString before = QStringLiteral("，");
    switch (mode) {
    case 1: {
        QString out;
        walkSorted(info, kTextPrefix, before, noProperties, [&](const TKwPropInfo& prop) {
            const QLatin1StringView name(prop.Name);
            out.append(u'<').append(name).append(u'>').append(memberText(record, prop));
            out.append(u"</").append(name).append(u'>');
        });
        text = out;
        break;
    }
    case 2: {
        const TkwPackage package = TkwPackage::CreateFromText(text);
        walkSorted(info, kTextPrefix, before, noProperties, [&](const TKwPropInfo& prop) {
            QString value;
            if (package.GetValue(QString::fromLatin1(prop.Name), value))
                setMember(record, prop, QVariant(value), CharText::Code);
        });
        break;
    }
    case 3: {
        QString out;
        const char* current = nullptr;
        guarded(info, current, kTextPrefix, before, [&] {
            if (info.PropCount() == 0)
                throw KwError(noProperties);
        });
        for (int i = 0; i < info.PropCount(); ++i) {
            current = info.Prop(i).Name;
            guarded(info, current, kTextPrefix, before, [&] {
                if (i > 0)
                    out += separator;
                out += memberText(record, info.Prop(i));
            });
        }
        text = out;
        break;
    }
    case 4: {
        const QString sep(separator);
        const QString source = text;
        // Split once: the pieces GetDelimitedItemStr would find one by one.
        const QList<QStringView> pieces = QStringView(source).split(sep);
        walkSorted(info, kTextPrefix, before, noProperties, [&](const TKwPropInfo& prop) {
            const int index = int(&prop - &info.Prop(0));
            const QString piece = index < pieces.size() ? pieces[index].toString() : QString();
            setMember(record, prop, QVariant(piece), CharText::Code);
        });
        break;
    }
    }
}

void CopyRecordFields(const TInterfaceRecord& from, TInterfaceRecord& to)
{
    const TKwRecordInfo& a = from.GetRecordInfo();
    const TKwRecordInfo& b = to.GetRecordInfo();
    // The pairs of same-named members, once per pair of classes.
    using TPairs = std::vector<std::pair<int, int>>;
    static std::mutex pairsMutex;
    static std::map<std::pair<const TKwRecordInfo*, const TKwRecordInfo*>, TPairs> known;
    const TPairs* pairs = nullptr;
    {
        std::lock_guard<std::mutex> g(pairsMutex);
        auto it = known.find({&a, &b});
        if (it == known.end()) {
            TPairs found;
            for (int j = 0; j < b.PropCount(); ++j)
                for (int i = 0; i < a.PropCount(); ++i)
                    if (std::strcmp(a.Prop(i).Name, b.Prop(j).Name) == 0) {
                        found.emplace_back(i, j);
                        break;
                    }
            it = known.emplace(std::make_pair(&a, &b), std::move(found)).first;
        }
        pairs = &it->second;
    }
    const TInterfaceRecord* source = &from;
    for (const auto& [i, j] : *pairs) {
        const TKwPropInfo& p = a.Prop(i);
        const TKwPropInfo& q = b.Prop(j);
        if (p.Storage != q.Storage) {
            setMember(&to, q, QVariant(memberText(&from, p)), CharText::Code);
            continue;
        }
        switch (p.Storage) {
        case TKwPropStorage::Integer:
            member<int>(&to, q) = member<int>(source, p);
            break;
        case TKwPropStorage::Int64:
            member<qint64>(&to, q) = member<qint64>(source, p);
            break;
        case TKwPropStorage::Double:
            member<double>(&to, q) = member<double>(source, p);
            break;
        case TKwPropStorage::Text:
            member<QString>(&to, q) = member<QString>(source, p);
            break;
        case TKwPropStorage::Boolean:
            member<bool>(&to, q) = member<bool>(source, p);
            break;
        case TKwPropStorage::Char:
            member<QChar>(&to, q) = member<QChar>(source, p);
            break;
        case TKwPropStorage::Raw:
            member<QByteArray>(&to, q) = member<QByteArray>(source, p);
            break;
        }
    }
}

void ObjectToPackage(const TInterfaceRecord* record, TkwPackage* package)
{
    if (!package)
        return;
    QString text;
    ObjectToTagText(record, text);
    package->ParseText(text);
}

void ObjectToTagText(const TInterfaceRecord* record, QString& text)
{
    DealPackageClass(const_cast<TInterfaceRecord*>(record), text, 1, u'|');
}

void TagTextToObject(const QString& text, TInterfaceRecord* record)
{
    QString copy = text;
    DealPackageClass(record, copy, 2, u'|');
}

void ObjectToDelimitedText(const TInterfaceRecord* record, QChar separator, QString& text)
{
    DealPackageClass(const_cast<TInterfaceRecord*>(record), text, 3, separator);
}

void DelimitedTextToObject(const QString& text, TInterfaceRecord* record, QChar separator)
{
    QString copy = text;
    DealPackageClass(record, copy, 4, separator);
}

QString GetDelimitedItemStr(QStringView text, int index, QStringView separator)
{
    if (index < 0)
        return QString();
    if (separator.isEmpty())
        return index == 0 ? text.toString() : QString();
    // In UTF-16 a found separator always covers whole characters, which is what the byte-kind
    // rule of the GBK form of the text asks for.
    qsizetype from = 0;
    for (int piece = 0;; ++piece) {
        const qsizetype at = text.indexOf(separator, from);
        if (piece == index)
            return (at < 0 ? text.sliced(from) : text.sliced(from, at - from)).toString();
        if (at < 0)
            return QString();
        from = at + separator.size();
    }
}
