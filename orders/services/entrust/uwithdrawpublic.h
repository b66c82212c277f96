#pragma once
// The library's one set of batch-cancel ("svc_wdcombi") results.

#include "framework/data/middleware/layouts/entrustinterface.h"

#include <QString>

#include <memory>
#include <vector>

class TBiz2Unpacker;

namespace orders {

using TWithDrawOutSet = std::vector<std::unique_ptr<TOUT_MULTIENTR_CANCEL>>;

// The results of the last batch cancel; each library that links this code has its own, and it
// empties itself when the library unloads.
TWithDrawOutSet& WithDrawOutSet();

// The unpacker's current row into Result (numbers may carry thousands separators); false
// without an unpacker, past its end, or when the row cannot be read.
bool UnpackWithdrawResults(TOUT_MULTIENTR_CANCEL& Result, TBiz2Unpacker* Unpacker);
// The result set in the list dialog, failures first (the newest topmost); nothing when empty.
void ShowWithdrawResults();

}  // namespace orders
