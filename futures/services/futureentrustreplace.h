#pragma once
// The reader of a futures entrust change's answer row.

#include "framework/data/middleware/layouts/entrustinterface.h"

class TBizUnpacker;

namespace futures {

// The current row of the answer; numbers may carry thousands commas, and a missing or
// unreadable number reads 0.
void ReadEntrustReplaceOut(orders::TFutureEntrustReplaceOut& Out, TBizUnpacker& Unpacker);

}  // namespace futures
