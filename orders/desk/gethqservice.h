#pragma once
// Snapshot quotes of several securities in one back-office call ("svc_gethq_detail" for
// securities, "svc_getQHhq_detail" for futures), for forms that price without subscribing.

#include "framework/data/middleware/layouts/quoteinterface.h"

#include <QString>

#include <memory>
#include <vector>

namespace orders {

// One reply row; a field the reply kind does not carry stays 0.
struct TOutHQDetail {
    QString MarketNo;
    QString ReportCode;
    double LastPrice = 0;
    double PreClosePrice = 0;
    double UpLimitPrice = 0;
    double DownLimitPrice = 0;
    double HighPrice = 0;
    double LowPrice = 0;
    double BuyPrice1 = 0, BuyPrice2 = 0, BuyPrice3 = 0, BuyPrice4 = 0, BuyPrice5 = 0;
    double SellPrice1 = 0, SellPrice2 = 0, SellPrice3 = 0, SellPrice4 = 0, SellPrice5 = 0;
    double PerHand = 0;
    double SettlementPrice = 0;
    double FutUpperLimit = 0;
    double FutLowerLimit = 0;
};

enum : int { kHqDetailFutures = 1, kHqDetailStock = 2 };

// Kind 1 futures, 2 securities; Requests holds at least one. Results is sized by the caller
// (to the number of requests): reply row i fills element i, and rows beyond its size are not
// read. False when the call failed (nothing shown, Results untouched). Match the results by
// ReportCode and MarketNo, not by position.
bool GetHqDetail(int Kind, const std::vector<TGetHqInput>& Requests, std::vector<std::unique_ptr<TOutHQDetail>>& Results);

}  // namespace orders
