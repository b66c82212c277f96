/*
 * Moves data between interface records and the rows of packed requests and replies, matching
 * record members to fields by name through the record's property table. Outgoing data is either
 * packed whole from a list of records or built from an ordered field list, where the fields are
 * added first and the values then put on the current row. Incoming rows are read selectively, by
 * the names the caller lists. A switch on the storage kind picks the conversion, because the
 * member address comes back untyped.
 */
#include "orders/services/enable/ordercall.h"

#include <cstring>

namespace orders {

void PackRecords(std::span<const TInterfaceRecord* const> records, TBiz2Packer& packer)
{
    packer.BeginPack();
    // The first record alone defines the columns, so the records of one call must be of the same
    // type. With none, the packet is opened and closed without fields.
    if (!records.empty())
        PackObjectFields(records.front(), &packer, 12);
    for (size_t i = 0; i < records.size(); ++i) {
        // A row is started before every record but the first, whose values go on the row that is
        // current after the fields are defined; three records need two PostRow calls.
        if (i > 0)
            packer.PostRow();
        PackObjectValues(records[i], &packer);
    }
    packer.EndPack();
}

// Finds each name in the record's property table and converts the field to the member's type.
// Members that are not named keep their values, and a name the record lacks is skipped silently.
void ReadRowFields(TBiz2Unpacker& Reply, TInterfaceRecord& Record, std::initializer_list<const char*> Names)
{
    const TKwRecordInfo& info = Record.GetRecordInfo();
    for (const char* name : Names) {
        for (int i = 0; i < info.PropCount(); ++i) {
            const TKwPropInfo& p = info.Prop(i);
            if (std::strcmp(p.Name, name) != 0)
                continue;
            TBizField* f = Reply.FindField(name);
            // The address is untyped, so each cast below must match the storage kind exactly; a
            // new kind needs a case both here and in PutOrderedValues.
            void* at = p.Address(&Record);
            switch (p.Storage) {
            case TKwPropStorage::Integer:
                *static_cast<int*>(at) = f->AsInteger();
                break;
            case TKwPropStorage::Int64:
                *static_cast<qint64*>(at) = f->AsInt64();
                break;
            case TKwPropStorage::Double:
                *static_cast<double*>(at) = f->AsFloat();
                break;
            case TKwPropStorage::Text:
                *static_cast<QString*>(at) = f->AsString();
                break;
            case TKwPropStorage::Char: {
                const QString t = f->AsString();
                *static_cast<QChar*>(at) = t.isEmpty() ? QChar() : t.front();
                break;
            }
            case TKwPropStorage::Boolean:
                *static_cast<bool*>(at) = f->AsInt64() != 0;
                break;
            case TKwPropStorage::Raw:
                *static_cast<QByteArray*>(at) = f->GetValue().toByteArray();
                break;
            }
            // Ends the property search once the name is found; the breaks above leave only the
            // switch.
            break;
        }
    }
}

void AddOrderedFields(TBiz2Packer& Packer, std::span<const TOrderedField> Fields)
{
    for (const TOrderedField& f : Fields) {
        // 'S' uses Size as the string width and 'F' uses it as the number of decimals, narrowed to
        // 8 bits; every other type letter becomes an integer field, and Size is ignored.
        if (f.Type == 'S')
            Packer.AddStrField(f.Name, f.Size);
        else if (f.Type == 'F')
            Packer.AddFloatField(f.Name, quint8(f.Size));
        else
            Packer.AddIntField(f.Name);
    }
}

// The fields must have been added to the packer before, since each value is placed by looking its
// field up by name. Starting further rows is left to the caller.
void PutOrderedValues(TBiz2Packer& Packer, const TInterfaceRecord& Record, std::span<const TOrderedField> Fields)
{
    const TKwRecordInfo& info = Record.GetRecordInfo();
    auto* record = const_cast<TInterfaceRecord*>(&Record);  // the address table is not const-aware; nothing is written
    for (const TOrderedField& f : Fields) {
        for (int i = 0; i < info.PropCount(); ++i) {
            const TKwPropInfo& p = info.Prop(i);
            if (std::strcmp(p.Name, f.Name) != 0)
                continue;
            TBizField* field = Packer.FindField(f.Name);
            const void* at = p.Address(record);
            switch (p.Storage) {
            case TKwPropStorage::Integer:
                field->SetValue(*static_cast<const int*>(at));
                break;
            case TKwPropStorage::Int64:
                field->SetValue(*static_cast<const qint64*>(at));
                break;
            case TKwPropStorage::Double:
                field->SetValue(*static_cast<const double*>(at));
                break;
            case TKwPropStorage::Text:
                field->SetValue(*static_cast<const QString*>(at));
                break;
            case TKwPropStorage::Char:
                field->SetValue(QString(*static_cast<const QChar*>(at)));
                break;
            case TKwPropStorage::Boolean:
                // Sent as the integer 1 or 0; ReadRowFields turns any nonzero integer back into
                // true.
                field->SetValue(*static_cast<const bool*>(at) ? 1 : 0);
                break;
            case TKwPropStorage::Raw:
                field->SetValue(*static_cast<const QByteArray*>(at));
                break;
            }
            break;
        }
    }
}

}  // namespace orders
