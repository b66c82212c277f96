#pragma once
// What a fund, unit or combination may still instruct ("INSTRENABLE") or entrust
// ("ENTRUSTENABLE"), asked with the extended availability records, in the argument order
// the instruction desks call them with; and one column of a query as a joined list.

#include "framework/data/middleware/layouts/uenableinterface.h"

#include <QString>

#include <memory>

namespace instructions {

using orders::QIN_AMOUNT_NEW;
using orders::QIN_BALANCE_NEW;
using orders::QOUT_AMOUNT_NEW;
using orders::QOUT_BALANCE_NEW;
using orders::TAmountNewInArray;
using orders::TAmountNewOutArray;

// A failed service call raises KwError; true when the answer was read.
bool QueryInstrEnableBalance(QIN_BALANCE_NEW& Input, std::unique_ptr<QOUT_BALANCE_NEW>& Output, const QString& AmountType,
                             int BatchSerialNo, const QString& EnablePoint, const QString& NeedExchange,
                             const QString& JudgeDate);
bool QueryEntrustEnableBalance(QIN_BALANCE_NEW& Input, std::unique_ptr<QOUT_BALANCE_NEW>& Output, const QString& AmountType,
                               const QString& EnablePoint, const QString& NeedExchange, const QString& Request,
                               const QString& JudgeDate);
bool QueryInstrEnableAmount(QIN_AMOUNT_NEW& Input, std::unique_ptr<QOUT_AMOUNT_NEW>& Output, const QString& BusinClass,
                            int BatchSerialNo, int ClearSpeed, int HgDays);
// Only the leading records whose funds share the first one's business date are sent.
bool QueryInstrEnableAmounts(const TAmountNewInArray& Inputs, TAmountNewOutArray& Outputs, const QString& BusinClass,
                             int BatchSerialNo, int ClearSpeed, int HgDays);
bool QueryEntrustEnableAmount(QIN_AMOUNT_NEW& Input, std::unique_ptr<QOUT_AMOUNT_NEW>& Output, const QString& BusinClass,
                              int ClearSpeed, int HgDays);
bool QueryEntrustEnableAmounts(const TAmountNewInArray& Inputs, TAmountNewOutArray& Outputs, const QString& BusinClass,
                               int ClearSpeed, int HgDays);

// The texts of column FieldIndex (from 0) of every row, each followed by Separator, the last
// one without; an SQL error is shown in the debug box and raised again.
QString QryFieldToString(const QString& Sql, int FieldIndex, const QString& Separator);

}  // namespace instructions
