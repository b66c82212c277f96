#pragma once
// The four off-exchange business services: an instruction's execution confirmation and its
// reversal, an execution's deal confirmation and its reversal. Each routine packs the record
// it is handed, calls the service and answers 0 or -1; the record is gone once it returns.

#include "framework/data/middleware/layouts/outbusiinterface.h"

#include <QString>

#include <memory>

namespace otc {

// On failure Error takes the service's text (and the failure box shows it when Show is set);
// on success Error keeps what it held and "确认成功" and the like appear only when Show is set.
int CallOutBusiConf(std::unique_ptr<OUTEXECUTEPARAM> Record, QString& Error, bool Show);
int CallOutConfRollback(std::unique_ptr<EXECUTEROLLBACKPARAM> Record, QString& Error, bool Show);
// The two deal records carry the workstation's name, address and volume, whatever was set.
int CallOutBusiDeal(std::unique_ptr<OUTDEALPARAM> Record, QString& Error, bool Show);
int CallOutDealRollback(std::unique_ptr<DEALROLLBACKPARAM> Record, QString& Error, bool Show);

}  // namespace otc
