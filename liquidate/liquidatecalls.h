#pragma once
// The packed-record requests of the liquidation windows: a request of account rows, sent
// through CallRecordService.

#include "framework/data/middleware/recordcall.h"

#include <QString>
#include <QStringList>

class TBiz2Packer;
class TBiz2Unpacker;

namespace liquidate {

// One l_fund_id row per account.
void PackFunds(const QStringList& Funds, TBiz2Packer& Request);

}  // namespace liquidate
