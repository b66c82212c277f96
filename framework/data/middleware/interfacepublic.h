#pragma once
// Interface records: one class per service call whose members are the call's fields, named
// as the back office names its columns. Each record lists its members once in a descriptor
// table; the converters below walk that table, so no service call needs code for its fields.
//
//   class QIN_BALANCE : public TInterfaceRecord {
//   public:
//       int l_fund_id = 0;
//       QString vc_report_code;
//       double en_price = 0;
//       KW_RECORD(QIN_BALANCE, KW_PROP(l_fund_id), KW_PROP_TYPE(vc_report_code, "String32"), KW_PROP(en_price))
//   };
//
// The table is in declaration order (the separator-joined text follows it); packets and tag
// text visit the members sorted by name. The type name decides the packet field: "Integer",
// "Int64", "Char", "Double" (the packer's decimals) or "Double<decimals>", "String<width>"
// ("String" alone is 50 wide), "Raw" (a nested packet in a QByteArray, as wide as the laid-out
// record's value and one); others such as "Boolean" or "TDateTime" are refused when packing.
// Tag and separator text carry a raw member in base 64.

#include "framework/data/middleware/bizpacket.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

class TkwPackage;
class TInterfaceRecord;

// How a member is stored in C++.
enum class TKwPropStorage { Integer, Int64, Char, Double, Text, Boolean, Raw };

struct TKwPropInfo {
    const char* Name;
    const char* TypeName;
    TKwPropStorage Storage;
    void* (*Address)(TInterfaceRecord* record);
};

class TKwRecordInfo {
public:
    TKwRecordInfo(const char* className, std::initializer_list<TKwPropInfo> properties);
    const char* ClassName() const { return className_; }
    int PropCount() const { return int(properties_.size()); }
    // Declaration order.
    const TKwPropInfo& Prop(int index) const { return properties_[std::size_t(index)]; }
    // Name order: letters compared as capitals, other characters by their codes.
    const std::vector<int>& SortedOrder() const { return sorted_; }

private:
    const char* className_;
    std::vector<TKwPropInfo> properties_;
    std::vector<int> sorted_;
};

class TInterfaceRecord {
public:
    virtual ~TInterfaceRecord() = default;
    virtual const TKwRecordInfo& GetRecordInfo() const = 0;
};

template <typename T>
struct TKwStorageOf;
template <>
struct TKwStorageOf<int> {
    static constexpr TKwPropStorage Kind = TKwPropStorage::Integer;
    static constexpr const char* TypeName = "Integer";
};
template <>
struct TKwStorageOf<qint64> {
    static constexpr TKwPropStorage Kind = TKwPropStorage::Int64;
    static constexpr const char* TypeName = "Int64";
};
template <>
struct TKwStorageOf<QChar> {
    static constexpr TKwPropStorage Kind = TKwPropStorage::Char;
    static constexpr const char* TypeName = "Char";
};
template <>
struct TKwStorageOf<double> {
    static constexpr TKwPropStorage Kind = TKwPropStorage::Double;
    static constexpr const char* TypeName = "Double";
};
template <>
struct TKwStorageOf<QString> {
    static constexpr TKwPropStorage Kind = TKwPropStorage::Text;
    static constexpr const char* TypeName = "String";
};
template <>
struct TKwStorageOf<bool> {
    static constexpr TKwPropStorage Kind = TKwPropStorage::Boolean;
    static constexpr const char* TypeName = "Boolean";
};
template <>
struct TKwStorageOf<QByteArray> {
    static constexpr TKwPropStorage Kind = TKwPropStorage::Raw;
    static constexpr const char* TypeName = "Raw";
};

namespace kw_record_detail {
template <typename C, typename T>
T memberType(T C::*);
template <typename C, typename T>
C memberClass(T C::*);

template <auto M>
void* address(TInterfaceRecord* record)
{
    using C = decltype(memberClass(M));
    return &(static_cast<C*>(record)->*M);
}
}  // namespace kw_record_detail

template <auto M>
constexpr TKwPropInfo KwProperty(const char* name, const char* typeName = nullptr)
{
    using T = decltype(kw_record_detail::memberType(M));
    return {name, typeName ? typeName : TKwStorageOf<T>::TypeName, TKwStorageOf<T>::Kind, &kw_record_detail::address<M>};
}

#define KW_PROP(member) KwProperty<&KwSelf::member>(#member)
#define KW_PROP_TYPE(member, typeName) KwProperty<&KwSelf::member>(#member, typeName)
#define KW_RECORD(Class, ...)                                                                                               \
public:                                                                                                                     \
    static const TKwRecordInfo& StaticRecordInfo()                                                                          \
    {                                                                                                                       \
        using KwSelf [[maybe_unused]] = Class;                                                                              \
        static const TKwRecordInfo info(#Class, {__VA_ARGS__});                                                             \
        return info;                                                                                                        \
    }                                                                                                                       \
    const TKwRecordInfo& GetRecordInfo() const override                                                                     \
    {                                                                                                                       \
        return StaticRecordInfo();                                                                                          \
    }

// One field of a request that goes in a set order: 'S' text of Size bytes, 'F' floating with
// Size decimals, 'I' integer.
struct TOrderedField {
    const char* Name;
    char Type;
    int Size;
};
// The lists one after the other, for requests that share runs of fields.
template <std::size_t... N>
constexpr std::array<TOrderedField, (N + ...)> JoinOrderedFields(const std::array<TOrderedField, N>&... parts)
{
    std::array<TOrderedField, (N + ...)> all{};
    std::size_t at = 0;
    ((([&] {
         for (const TOrderedField& f : parts)
             all[at++] = f;
     })()),
     ...);
    return all;
}

// One packet field per member, in name order; floating fields with that many decimals.
void PackObjectFields(const TInterfaceRecord* record, TBizPacker* packer, int decimals);
// The same for the members whose field the current dataset does not have yet: a row that
// answers two generations of a record carries each field once.
void PackObjectFieldsOnce(const TInterfaceRecord* record, TBizPacker* packer, int decimals);
// Each member's value on the field of the same name in the packer's current row.
void PackObjectValues(const TInterfaceRecord* record, TBizPacker* packer);
// A one-row request: BeginPack, fields with 12 decimals, values, EndPack.
void PackObject(const TInterfaceRecord* record, TBizPacker* packer);
// Rows of one record class into the packer's current dataset: the fields once, from the record's
// table, then each record's values on a row of its own (the fields found once, not per row).
class TObjectRowPacker {
public:
    // After BeginPack or AddDataset; Layout gives the fields (a fresh record will do).
    TObjectRowPacker(TBizPacker* Packer, const TInterfaceRecord& Layout, int Decimals);
    // The next row (the first needs no PostRow).
    void Put(const TInterfaceRecord& Record);

private:
    TBizPacker* packer_;
    const TKwRecordInfo& info_;
    std::vector<TBizField*> fields_;  // in name order
    bool first_ = true;
};
// A dataset's rows, one per record, after the fields of a fresh T (so no rows still lay the
// dataset out); call after BeginPack or AddDataset.
template <typename T>
void PackObjectRows(TBizPacker* packer, std::span<const T> records, int decimals)
{
    TObjectRowPacker rows(packer, T(), decimals);
    for (const T& r : records)
        rows.Put(r);
}
// The current row into the record, as pushed rows and replies are read: each member from the
// field of its name as text, thousands separators removed, an integer member cut from a
// decimal; text that is no number reads 0, an absent field 0 or empty. False when there is no
// row (no unpacker, or one at its end); the record is then unchanged.
bool ReadRowToObject(TBizUnpacker* unpacker, TInterfaceRecord* record);
// The same for many rows of one dataset into records of one class, the fields found once;
// the unpacker stays on that dataset while the reader is used.
class TObjectRowReader {
public:
    TObjectRowReader(TBizUnpacker* Unpacker, const TKwRecordInfo& Info);
    // As ReadRowToObject; false too for a record of another class.
    bool Read(TInterfaceRecord* Record) const;

private:
    TBizUnpacker* unpacker_;
    const TKwRecordInfo& info_;
    std::vector<const TBizField*> fields_;  // by property; null when absent
    std::vector<char> missing_;             // the packet has no such field: it reads as empty text
};
// The rows of the current dataset into the records, one record per row from the first row.
void UnpackToObjects(TBizUnpacker* unpacker, std::span<TInterfaceRecord* const> records);
template <typename T>
void UnpackToObjects(TBizUnpacker* unpacker, std::span<T> records)
{
    std::vector<TInterfaceRecord*> pointers;
    pointers.reserve(records.size());
    for (T& r : records)
        pointers.push_back(&r);
    UnpackToObjects(unpacker, std::span<TInterfaceRecord* const>(pointers));
}

// Text conversions: 1 record to tag text, 2 tag text to record, 3 record to separator-joined
// text, 4 separator-joined text to record; other modes do nothing.
void DealPackageClass(TInterfaceRecord* record, QString& text, int mode, QChar separator);
void ObjectToPackage(const TInterfaceRecord* record, TkwPackage* package);
// The members two records share by name, as a tag-text round trip carries them (same kinds
// copied as they are, others through their text).
void CopyRecordFields(const TInterfaceRecord& from, TInterfaceRecord& to);
void ObjectToTagText(const TInterfaceRecord* record, QString& text);
void TagTextToObject(const QString& text, TInterfaceRecord* record);
void ObjectToDelimitedText(const TInterfaceRecord* record, QChar separator, QString& text);
void DelimitedTextToObject(const QString& text, TInterfaceRecord* record, QChar separator);

// Piece index (from 0) of text split at every occurrence of separator; empty when out of range.
// A separator only matches whole characters, never the trail half of a Chinese character.
QString GetDelimitedItemStr(QStringView text, int index, QStringView separator);
