#pragma once
// Orders built from holdings rows: a close of the row's closable lots or a lock that opens the
// opposite side, with each row's refusal; the split of large orders, the netting of a lock's
// long and short rows and the check of the units' margin before a lock goes out.

#include "futures/services/futuresend.h"
#include "orders/services/entrust/futureentrust.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TKwDataSet;

namespace futures {

enum THoldingOrderKind { kHoldingClose = 1, kHoldingLock = 2 };

// A row that cannot be closed or locked, as the refusal list shows it.
struct TRefusedRow {
    QString ReportCode, StockName;
    int FundId = 0, AssetId = 0;
    QString Market, FundName, AssetName, MarketName, LongShortName, Reason;
};

// What building one order needs besides the row.
struct THoldingBuildSettings {
    int AccountMode = 1;
    bool Lite = false;
    // "1" lets a close above the per-order maximum through (it is split later); the full pane's.
    QString ActionKind = QStringLiteral("1");
    // The price kind and tick offset of a direction on a market.
    std::function<void(const QString& Direction, const QString& Market, QString& Kind, int& Offset)> PriceKind;
    // Latest, bid-1, ask-1 and previous price into the order; false: no quote.
    std::function<bool(orders::TFutureEntrust& Order)> LoadQuote;
    // The compact pane's closable and current lots; false refuses the row with Reason.
    std::function<bool(orders::TFutureEntrust& Order, QString& Reason)> QueryAmounts;
    // The compact pane's percentage of a close ("2": rounded up).
    bool Ratio = false;
    int Percent = 100;
    QString AmountMode;
    // Replaces the launch flag of the invest type when not empty.
    QString LaunchFlag;
    QString OperatorNo, Mac;
};

// The kind and offset a direction takes: market kinds drop the offset, then on market "3" a
// fallback kind that is not empty replaces both.
void ResolvePriceKind(const QString& EntrKind, int EntrOffset, const QString& BaseKind, int BaseOffset,
                      const QString& Market, QString& Kind, int& Offset);
bool IsMarketPriceKind(const QString& Kind);
// The base price of a kind (0 for the market kinds) and the order price: base + offset ticks
// (downwards for "W" and "X"); without a base 0 for market kinds, else the previous price; a
// negative result is the base.
double HoldingBasePrice(const QString& Kind, const orders::TFutureEntrust& Order);
double HoldingOrderPrice(const QString& Kind, int Offset, const QString& Direction, const orders::TFutureEntrust& Order,
                         double Tick);
// Empty when Price is a whole number of ticks, else the refusal.
QString CheckPriceTick(double Price, double Tick);
// Channel, broker, holder and seat of the account on the market into Order; false with the
// first missing one's text.
bool CheckHolderSeatChannel(orders::TFutureEntrust& Order, int FundId, const QString& Market, QString& Reason,
                            const QString& InvestType);

// The current row of Rows as one order of Kind with its information; false with Reason (which
// may be empty when the amount query showed its own error).
bool BuildHoldingEntrust(orders::TFutureEntrust& Work, orders::TFUTURE_ENTRUST& Order, TManEntrustInfo& Info, int Kind,
                         QString& Reason, TKwDataSet& Rows, const THoldingBuildSettings& S);
// The fields of Source that a build fills, into Target.
void CopyFutureEntrust(orders::TFUTURE_ENTRUST& Target, const orders::TFUTURE_ENTRUST& Source);
void CopyLockInfo(TSuoCangInfo& Target, const TSuoCangInfo& Source);

// Splits an order above Max lots into floor(A / Max) parts of floor(Max) and the rest, each
// with its own value and margin at Ratio; at or below Max, or with no Max above 0, it goes as
// it is. Values at the information's value price by Multiplier.
void SplitHoldingOrder(const orders::TFUTURE_ENTRUST& Order, const TManEntrustInfo& Info, double Max, double Ratio,
                       int Multiplier, std::vector<orders::TFUTURE_ENTRUST>& Orders, std::vector<TManEntrustInfo>& Infos);

// The refusal of the current row of Rows.
void AddRefusedRow(std::vector<TRefusedRow>& List, const QString& Reason, TKwDataSet& Rows, int AccountMode);
// The refusal list's subtitle, columns and rows.
QString RefusedRowsSubtitle(int Count, int Refused, int Kind);
QString RefusedRowsColumns(int AccountMode, int Kind);
QStringList RefusedRowsLines(const std::vector<TRefusedRow>& List, int AccountMode);
// The list "不能平仓合约提示" / "不能锁仓合约提示"; true: go on with the others.
bool ShowRefusedRows(const std::vector<TRefusedRow>& List, int Count, int Kind, int AccountMode);

// The key a lock nets by: unit, contract, holder, seat, portfolio and invest type.
QString LockNettingKey(const orders::TFUTURE_ENTRUST& Order);
int FindLockInfo(const QString& Key, const std::vector<orders::TFUTURE_ENTRUST>& Kept);
// Nets the built locks of one key: equal sides refuse both, the larger keeps the difference;
// the kept ones in key order (byte by byte).
void NetLockOrders(std::vector<orders::TFUTURE_ENTRUST>& Orders, std::vector<TSuoCangInfo>& Infos,
                   std::vector<TRefusedRow>& Refused, int AccountMode);

// One unit's margin during a lock's check: "1" enough, "2" short or not known.
struct TMarginGroup {
    int AssetId = 0;
    double Needed = 0;
    QString Result, Reason;
};
// The usable margin of a unit; false with the error text.
using TBalanceQuery = std::function<bool(int AssetId, double& Usable, QString& Error)>;
std::vector<TMarginGroup> GroupLockMargins(const std::vector<TSuoCangInfo>& Infos, const TBalanceQuery& Query);
QStringList MarginShortageLines(const std::vector<TMarginGroup>& Groups, const std::vector<TSuoCangInfo>& Infos,
                                int AccountMode);
// The shortage list; with system parameter 70008 at 1 the operator may go on.
bool ShowMarginShortage(const std::vector<TMarginGroup>& Groups, const std::vector<TSuoCangInfo>& Infos, int AccountMode);
// True when the locks may go out ("svc_if_balance" when Query is empty).
bool CheckLockMargin(const std::vector<TSuoCangInfo>& Infos, int AccountMode, const TBalanceQuery& Query = {});

}  // namespace futures
