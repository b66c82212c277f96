#pragma once
// "平仓" and "撤单" of a quote row: every closable holding of the operator in the row's contract
// becomes sell- or buy-close orders, or every entrust of hers in it that still works is
// withdrawn. Both quote panes run them; the compact one with its own price keys.

#include "futures/services/futuresend.h"
#include "orders/services/entrust/futureentrust.h"

#include <QString>

#include <functional>
#include <vector>

class TKwDataSet;

namespace futures {

// The quote row's contract and prices.
struct TQuoteRowContract {
    QString InterCode, ReportCode;
    double LastPrice = 0, BuyPrice1 = 0, SalePrice1 = 0;
};

struct TQuoteRowCloseSettings {
    int AccountMode = 1;
    // The close kind and tick offset of a direction on a market.
    std::function<void(const QString& Direction, const QString& Market, QString& Kind, int& Offset)> PriceKind;
    bool Second = false, Success = false, MoneyUnit = false;
    QString OperatorNo, Mac;
    // Where a row's refusal goes; the message box "提示" when empty.
    std::function<void(const QString& Text)> Tell;
};

// The holdings condition of a contract and the withdrawal one.
QString QuoteRowHoldingsCondition(const QString& OperatorNo, const QString& InterCode);
QString QuoteRowWithdrawCondition(const QString& OperatorNo, const QString& InterCode);

// The orders of the open holdings rows. A row that cannot close tells why and is skipped;
// false when an account or unit without the row's investment type ends the whole action.
bool BuildQuoteRowCloses(orders::TFutureEntrust& Work, const TQuoteRowContract& Row, TKwDataSet& Holdings,
                         const TQuoteRowCloseSettings& S, std::vector<orders::TFUTURE_ENTRUST>& Orders,
                         std::vector<TPingCangInfo>& Infos);
// Opens "FutureHQEntrustUnitStockQuery" into Holdings, builds and confirms the closes.
void CloseQuoteRowHoldings(orders::TFutureEntrust& Work, const TQuoteRowContract& Row, TKwDataSet& Holdings,
                           const TQuoteRowCloseSettings& S);

// The withdrawals and confirmation lines of the open entrusts rows.
void BuildQuoteRowWithdrawals(const TQuoteRowContract& Row, TKwDataSet& Entrusts, const QString& OperatorNo,
                              const QString& Mac, const QString& Ip, std::vector<orders::TFutureWithdrawInput>& Inputs,
                              std::vector<orders::RWithdrawItem>& Items);
// Opens "FutureHQWithdrawUnitStockQuery" into Entrusts and withdraws what it lists.
void WithdrawQuoteRowEntrusts(const TQuoteRowContract& Row, TKwDataSet& Entrusts,
                              const std::function<void(const QString&)>& Tell = {});

}  // namespace futures
