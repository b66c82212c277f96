#pragma once
// Column expressions over a table alias for holdings and assets; nothing is queried here.

#include "orders/services/instr/instrsupport.h"

#include <QString>

namespace instructions {

using orders::BuildAssetSumSql;
using orders::BuildNetAssetSql;

QString BuildCurrentAmountSql(const QString& A);
QString BuildSumCurrentAmountSql(const QString& A);
QString BuildAvgPriceSql(const QString& A, const QString& Extra);
// Kind "2" adds the bond interest of alias B to the invested cost.
QString BuildCostPriceSql(const QString& A, const QString& B, const QString& Kind);
QString BuildSumCostPriceSql(const QString& A, const QString& B, const QString& Kind);

}  // namespace instructions
