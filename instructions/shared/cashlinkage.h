#pragma once
// The deal desks' shared routines around settlement cash: the cash linkage of pending
// settlements with the settlement cash server, which way a business flag moves the
// server's freeze, the tolerance limits of entered values, and the hooks of the deal screens.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TKwDataSet;

namespace instructions {

// Links (Unlink 0) or unlinks (Unlink 1) the cash of the pending settlements of the deals
// in DealNos (","-separated) of one business class; one line in Messages per settlement left
// as it was. False when the run was broken off after a message box.
bool NotifyCashLinkage(const QString& DealNos, const QString& BusinClass, int Unlink, QStringList& Messages);

// 0 freeze, 1 unfreeze, -1 no linkage; the flag is a number in text.
int GetCashLinkageType(const QString& BusinFlag);

// Kind "1": the integer part of Value raised by parameter 60398 percent; kind "2": Value
// raised by parameter 60399 percent; any other kind answers an invalid variant.
QVariant GetToleranceLimit(const QString& Kind, double Value);

// The bank-account and offer screens vet an entered balance through this; every one passes.
bool CheckBalanceDeviation(const QString& Caption, double Entered, double Computed);

// Called when a deal enters the check table and when a check passes, fails or a deal is
// confirmed; nothing to do in this build.
void NotifyDealCheckEntered(const QStringList& Args);
void NotifyDealCheckResult(const QStringList& Args);

// The repo days of a dispensed daily instruction in force.
int GetInstrHgDays(int DailyInstructionNo);

// An opened query the caller owns; an error is logged and raised as
// "[新版交易]OpenQuery执行出错SQL[" + SQL + "]".
std::unique_ptr<TKwDataSet> OpenQuery(const QString& Sql);

// The off-exchange desk's primary-market deal confirmation (PriMarketConfirm of
// libotcdesk.so, bound by name); raises KwError when the library or the export is missing.
bool CallPriMarketConfirm(const QString& Mode, const QString& Key, const QString& Remark);

// Who and when the cash linkage reports to the settlement cash server as: the teller code is
// the operator setting [CashLinkage] TellerCode (the operator number when unset).
QString CashLinkageTellerCode();

}  // namespace instructions
