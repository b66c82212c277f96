#pragma once
// The combination basket's reading of a send, after a reply's own rows: "main" (ErrCode and
// ErrMsg of the call: 0 and empty once the rows were read) and "succStock", one row per
// entrust. Each row keeps its own ErrCode and ErrMsg, since the back office takes or refuses
// the rows one by one.

#include "framework/data/middleware/layouts/entrustinterface.h"

#include <vector>

class TBiz2Packer;

namespace orderbook {

void AppendBasketDatasets(TBiz2Packer& Out, const std::vector<orders::TOUT_SINGLE_ENTRUST>& Rows);

}  // namespace orderbook
