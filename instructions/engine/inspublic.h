#pragma once
// Figures and checks around one instruction line for the entry forms: holding profit, the
// repo rate on the exchange's interest grid, the fund's value change and net asset, the
// operator's price band, deposit expiry, the price-mode list, the limit band, the
// conversion end date and a modified amount against what was done already.

#include "framework/data/middleware/layouts/instrbatchinterface.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace instructions {

double CalcHoldingProfit(int CombiId, const QString& InterCode, double Amount, double Price);
double CalcRepoInterest(const QString& InterCode, const QString& BusinClass, double Rate);
double GetFundValueChange(int FundId);
// The security's holding and what open instructions and entrusts still add to it, as values and
// as ratios of the combination, the asset unit and the fund; the instruction being modified
// (number and index both not 0) is left out. A cancelled instruction counts what was entrusted
// and not dealt once dispensed, else nothing.
void GetStockRatio(int FundId, int CombiId, const QString& InterCode, const QString& InvestType, double& CombiRatio,
                   double& AssetRatio, double& FundRatio, double& UnCombiRatio, double& UnAssetRatio, double& UnFundRatio,
                   double& CombiAsset, double& AssetAsset, double& FundAsset, double& UnValue, double& Price,
                   double& HoldAmount, double& UnAmount, int DailyInstructionNo, int ModifyIndex);
double GetFundAsset(int FundId);
// The holdings' value over holding alias H and stock alias S at the price mode; short futures
// count cost less value. With a fund currency each holding is converted into it.
void BuildHoldingValueSql(const QString& H, const QString& S, const QString& PriceMode, const QString& FundCurrency,
                          QString& Text);
// The stock pool holding the code, "无" when none. The callers' pool type is not used: the
// pools are the type-"5" trees.
QString GetStockPoolOfSecurity(bool CompanyLevel, int FundId, const QString& InterCode, QString& PoolName, QString PoolType);
bool CheckOperatorPriceRange(int OperatorNo, int FundId, const QString& InterCode, double Price);
// Ask: a price above the IOPV asks instead of refusing.
bool CheckEtfIopvPrice(const QString& InterCode, const QString& EntrustDirection, bool Ask, double Price);
// Only the first line counts; the base date without one.
int CalcDepositExpireDate(int BaseDate, const std::vector<const IN_DAILYDEPOSIT*>& Deposits, const QString& InterCode,
                          const QString& EntrustDirection);
void GetLastInstTradeOperator(QString& Text);
void RefreshPriceModeList(QStringList& List, const QString& BusinClass, const QString& InstructionKind, double Price,
                          bool Extra, const QString& InterCode);
void DeleteListItemByKey(QStringList& List, const QString& Key);
// 0 inside or not applicable, 1 outside and accepted, 255 refused.
int CheckPriceLimits(bool& AllowOutside, bool Show, int Date, double Lower, double Upper, double Price,
                     const QString& StockType, const QString& Kind, QString& Message, int FundId, const QString& InterCode);
// 1 pass, 0 refused.
int CheckConvertEndDate(const QString& InterCode, int EndDate, const QString& EntrustDirection);
// ValueKind 1 balance, 2 amount; InstructionKind 1 daily, 2 preset. 1 pass, 0 refused.
int CheckModifyAgainstDone(int ValueKind, int InstructionKind, double DealAmount, double DealBalance, double EntrustAmount,
                           double EntrustBalance, double NewAmount, double NewBalance);

// The securities lines of an instruction into TTEMPINSTRUCTIONSTOCK, where the back office's risk
// procedures read them; raises when the block fails, so they never read nothing unawares.
void InsertTmpDailyStock(int TempNo, const QString& BusinClass, const std::vector<const IN_DAILYSTOCK*>& Stocks);
// The query pricing the lines without a price; empty when every line has one.
void GetTmpStockSQL(QString& Text, const std::vector<const IN_DAILYSTOCK*>& Stocks);

// The status columns of one instruction version, in this order: instruction, lock, settle-lock
// operator, execution (the entrust's for the exchange's entrusted directions, else the deal's),
// deal, cancel-dispense, approve, dispense, risk-approve, flow-approve. List is emptied and gets
// one row when the version exists; numbers that are not numbers find none.
void LoadInstrStatusRow(const QString& InstructionNo, const QString& ModifyIndex, const QString& MarketNo,
                        std::vector<QStringList>& List, const QString& Direction);

}  // namespace instructions
