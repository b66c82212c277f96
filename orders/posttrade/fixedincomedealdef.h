#pragma once
// What the bulk-trade and fixed-income deal pages share: the deal and roll-back records sent
// as they are ("svc_realdeal", "svc_WthdrwDeal"), the serial number the back office gave a
// deal, the withdrawal of a listed entrust and the condition text of a condition dialog.

#include "framework/ui/templates/templatepublic.h"

#include <QString>

class TInterfaceRecord;
class TKwDataSet;

namespace orders {

// Each text member cut to the width its type names (string8: 8 characters).
void FitRecordTexts(TInterfaceRecord& Record);
// The record with its texts fitted as one row (floats with 12 decimals) to Service; 0 when the
// service took it, else the failed call's result with the middleware's text, or the refusal's
// ErrCode with its ErrMsg, in FailText.
int CallDealService(TInterfaceRecord& Record, const QString& Service, QString& FailText);

// The statement that finds a confirmed deal by its business key.
QString RealDealSerialNoSql(const QString& CombiNo, const QString& StockholderId, const QString& InterCode,
                            const QString& Direction, const QString& BusinClass, const QString& DealNo);
// SerialNo takes the deal's serial number; unchanged when no deal matches.
void GetRealDealSerialNo(const QString& CombiNo, const QString& StockholderId, const QString& InterCode,
                         const QString& Direction, const QString& BusinClass, const QString& DealNo, QString& SerialNo);

// Withdraws the entrust of List's current row and tells the operator how it went; false only
// for an empty list.
bool WithdrawSelectedEntrust(TKwDataSet& List);

// "field op 'value' " per row, joined by " and "; empty without rows.
void BuildConditionWhere(const TConditionPacket& Conditions, QString& Where);

}  // namespace orders
