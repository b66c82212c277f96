#pragma once
// What may still be entrusted (entrust side, "ENTRUSTENABLE") or instructed (instruction
// side, "INSTRENABLE"): cash through "svc_qry_balance", securities through
// "svc_qry_amount", futures cash and positions through "svc_if_balance" and "svc_if_amount".

#include "framework/data/middleware/layouts/uenableinterface.h"

#include <QString>

#include <memory>

namespace orders {

// ----- batch routines (true on success) -----
// At most 10 records a request. A failed request leaves one record with the call's text and
// code, whatever earlier requests answered.
bool QueryEnableBalances(const TBalanceInArray& Inputs, TBalanceOutArray& Outputs);
// Every record in one request; a failure leaves one record carrying only ErrMsg.
bool QueryEnableAmounts(const TAmountInArray& Inputs, TAmountOutArray& Outputs);
// Requests of at most BatchSize records (callers pass 50).
bool QueryEnableAmountList(const TAmountInArray& Inputs, TAmountOutArray& Outputs, int BatchSize);
bool QueryFuturesEnableBalance(int AssetId, double& Balance, double& HoldingMargin, QString& ErrorText);
bool QueryFuturesEnableAmounts(const TFutAmountInArray& Inputs, TFutAmountOutArray& Outputs);

// ----- one item with the older records (no exception; ErrorText empty on success) -----
void GetEntrustEnableBalances(const QString& Market, int FundId, int AssetId, const QString& Currency, double& T0Balance,
                              double& TNBalance, QString& ErrorText);
void GetInstrEnableBalances(const QString& Market, int FundId, int AssetId, const QString& Currency, int DailyInstructionNo,
                            double& T0Balance, double& TNBalance, QString& ErrorText);
void GetEntrustEnableAmounts(int CombiId, const QString& InterCode, const QString& StockholderId, const QString& Seat,
                             const QString& Direction, double& T0Amount, double& TNAmount, QString& ErrorText);
void GetInstrEnableAmounts(int CombiId, const QString& InterCode, const QString& StockholderId, const QString& Seat,
                           const QString& Direction, int DailyInstructionNo, double& T0Amount, double& TNAmount,
                           QString& ErrorText);

// ----- the _NEW records: a failed call raises KwError; true otherwise -----
bool GetEntrustEnableBalance(QIN_BALANCE_NEW& Input, std::unique_ptr<QOUT_BALANCE_NEW>& Output, const QString& AmountType,
                             const QString& EnablePoint, const QString& NeedExchange, const QString& Request,
                             const QString& JudgeDate);
bool GetEntrustEnableAmount(QIN_AMOUNT_NEW& Input, std::unique_ptr<QOUT_AMOUNT_NEW>& Output, const QString& BusinClass,
                            int ClearSpeed, int HgDays);
bool QueryInstrEnableBalance(QIN_BALANCE_NEW& Input, std::unique_ptr<QOUT_BALANCE_NEW>& Output, const QString& AmountType,
                             int BatchSerialNo, const QString& EnablePoint, const QString& NeedExchange,
                             const QString& JudgeDate);
bool QueryInstrEnableAmount(QIN_AMOUNT_NEW& Input, std::unique_ptr<QOUT_AMOUNT_NEW>& Output, const QString& BusinClass,
                            int HgDays, int ClearSpeed, int BatchSerialNo);
// Several securities in one request, as long as their funds share the first one's date;
// the first record of another fund date ends the request. One output per reply row.
bool QueryInstrEnableAmounts(const TAmountNewInArray& Inputs, TAmountNewOutArray& Outputs, const QString& BusinClass,
                             int HgDays, int ClearSpeed, int BatchSerialNo);
bool QueryEntrustEnableAmounts(const TAmountNewInArray& Inputs, TAmountNewOutArray& Outputs, const QString& BusinClass,
                               int HgDays, int ClearSpeed);

}  // namespace orders
