#pragma once
// The basket's two-leg send: the confirmation texts of its orders, the stock leg and the
// futures leg through their services, and what came back of them.

#include "framework/data/middleware/layouts/entrustinterface.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace orders {

// One order as its confirmation shows it.
struct TConfirmRecord {
    bool Future = false;
    QString Market, Direction, DirectionName, ReportCode, StockName, PriceTypeName, DetailFlag;
    double Price = 0, Tick = 0, Amount = 0;
    QString FundName, AssetName;
};

// The confirmation of a single order: lines joined by carriage returns.
QString BuildConfirmText(const TConfirmRecord& Record, int AccountMode);
// One row per order for the list; Buys and Sells counted by each leg's own rule.
QStringList BuildConfirmRows(const std::vector<TConfirmRecord>& Records, int AccountMode, int& Buys, int& Sells);
// A middleware failure's text: cut before "</Msg>", without "<Msg>".
QString CutServiceText(const QString& Text);

// What the two legs gave back.
struct TBasketSendResult {
    QStringList Services;                    // called, in order
    QStringList AcceptedLines, FailedLines;  // code|name|serial|amount|price|remark
    QStringList Errors;                      // one box each: a leg that failed as a whole
    std::vector<RSubscribeData> Entries;     // accepted orders, for the entrust panes
    QStringList RiskLines;                   // the futures service's "RiskMsg" rows
    bool StockFailed = false, FutureFailed = false;
};

// Runs on a worker: the stock orders in one call ("svc_single_entr" under 30 orders, else
// "svc_entrustcombi"), then the futures orders through "svc_future_entr" whatever the stock
// leg did. Names: market "|" code -> security name.
void SendOrdersTask(std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>>& Stock,
                    std::vector<std::unique_ptr<TFUTURE_ENTRUST>>& Futures, const QHash<QString, QString>& Names,
                    const QString& Date, TBasketSendResult& Result);

}  // namespace orders
