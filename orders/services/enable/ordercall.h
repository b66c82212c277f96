#pragma once
// One packed-record call of the order services: the records as rows (the first defines the
// fields, floats with 12 decimals), "CARRAY" with a time-out of one hour, the reply opened.

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"

#include <QString>

#include <initializer_list>
#include <span>

namespace orders {

inline constexpr int kOrderCallTimeOut = 3600000;

// The records as the rows of a new packet (nothing but an empty packet for none).
void PackRecords(std::span<const TInterfaceRecord* const> records, TBiz2Packer& packer);

// 0 with the reply opened in `reply`; any other result is a failed call, whatever its sign,
// with the middleware's text ("(code)message") in FailText.
int CallOrderService(const QString& Service, const TBiz2Packer& Request, TBiz2Unpacker& Reply, QString& FailText);

// The named fields of the reply's current row into the record's members of the same names
// (a field the row lacks reads empty or 0).
void ReadRowFields(TBiz2Unpacker& Reply, TInterfaceRecord& Record, std::initializer_list<const char*> Names);

// Adds the fields to the packer's current dataset, in the order given.
void AddOrderedFields(TBiz2Packer& Packer, std::span<const TOrderedField> Fields);
// The record's members of the fields' names onto the current row (a name the record lacks
// stays unset).
void PutOrderedValues(TBiz2Packer& Packer, const TInterfaceRecord& Record, std::span<const TOrderedField> Fields);

}  // namespace orders
