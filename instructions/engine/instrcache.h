#pragma once
// The reference rows the instruction engine reads, by key, with their texts decoded.

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"

#include <QString>

namespace instructions::cache {

QString Text(const char* gbk);
const RStockinfo* Stock(const QString& InterCode);
QString StockMarket(const QString& InterCode);
QString StockType(const QString& InterCode);
const RFundinfo* Fund(int FundId);
const RCombi* Combi(int CombiId);
const REntrustDirection* Direction(const QString& Market, const QString& Direction);
// "1" the position comes in, "2" it goes out, empty without a row.
QString PositionSide(const QString& Market, const QString& Direction);
// "1" cash comes in, "2" it goes out, empty without a row.
QString CashSide(const QString& Market, const QString& Direction);
const RMarketinfo* Market(const QString& Market);
const RSystemInfo* System();
QString DictionaryText(int Dictionary, const QString& Key);
QStringList DictionaryItems(int Dictionary);
using ::CombiName;
using ::FundName;

}  // namespace instructions::cache
