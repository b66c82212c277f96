#pragma once
// The packed-record calls of the liquidation windows: a request of account rows and a call
// that opens its reply.

#include <QString>
#include <QStringList>

class TBiz2Packer;
class TBiz2Unpacker;

namespace liquidate {

// Time-out of every liquidation service call.
inline constexpr int kLiquidCallTimeOut = 3600000;

// One l_fund_id row per account.
void PackFunds(const QStringList& Funds, TBiz2Packer& Request);

// 0 with the reply opened, else the call's code with the failure text.
int CallRecordService(const QString& Service, const TBiz2Packer& Request, TBiz2Unpacker& Reply, QString& Fail);

}  // namespace liquidate
