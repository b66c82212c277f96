/*
 * Builds the condition text of a pool lookup, turns a record's operation negative when an error
 * refuses it, and files records under keys compared without case, in the order the keys first
 * came.
 */
#include "risk/stockpool/stockfilerec.h"

namespace risk {

QString TTradeStockConfig::GetFilter() const
{
    if (ConvertSerialIdMode != 1)
        return QString();
    QString filter;
    if (!TradeTypeFilter.isEmpty())
        filter = QStringLiteral(" c_trade_type = '") + TradeTypeFilter + QLatin1Char('\'');
    if (!FundFilter.isEmpty())
        filter += (filter.isEmpty() ? QStringLiteral(" l_fund_id = ") : QStringLiteral(" and l_fund_id = ")) + FundFilter;
    if (!DimLayerFilter.isEmpty())
        filter += (filter.isEmpty() ? QStringLiteral(" l_dimlayer_id = ") : QStringLiteral(" and l_dimlayer_id = ")) +
                  DimLayerFilter;
    return filter;
}

void TStockFileRec::AddError(const QString& Text, bool AsError)
{
    Errors << Text;
    // The test for a positive value keeps a second error from turning -1 back into 1.
    if (AsError && OpMode > 0)
        OpMode = -OpMode;
}

TStockFileRec* TStockFileRecManager::AddRecord(const QString& Key)
{
    const QString folded = Key.toCaseFolded();
    auto it = index_.find(folded);
    if (it == index_.end()) {
        // The position is taken before the push, so keys_ and records_ stay in step.
        it = index_.insert(folded, int(keys_.size()));
        keys_.push_back(Key);
        records_.emplace_back();
    }
    auto& list = records_[std::size_t(*it)];
    list.push_back(std::make_unique<TStockFileRec>());
    return list.back().get();
}

}  // namespace risk
