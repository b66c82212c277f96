#pragma once
// The packed records of the order services' calls (sent through CallRecordService): the
// records as rows (the first defines the fields, floats with 12 decimals), a reply row read
// into a record.

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/recordcall.h"

#include <QString>

#include <initializer_list>
#include <span>

namespace orders {

// The records as the rows of a new packet (nothing but an empty packet for none).
void PackRecords(std::span<const TInterfaceRecord* const> records, TBiz2Packer& packer);

// The named fields of the reply's current row into the record's members of the same names
// (a field the row lacks reads empty or 0).
void ReadRowFields(TBiz2Unpacker& Reply, TInterfaceRecord& Record, std::initializer_list<const char*> Names);

// Adds the fields to the packer's current dataset, in the order given.
void AddOrderedFields(TBiz2Packer& Packer, std::span<const TOrderedField> Fields);
// The record's members of the fields' names onto the current row (a name the record lacks
// stays unset).
void PutOrderedValues(TBiz2Packer& Packer, const TInterfaceRecord& Record, std::span<const TOrderedField> Fields);

}  // namespace orders
