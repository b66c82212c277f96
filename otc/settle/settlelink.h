#pragma once
// The cash linkage of a pending settlement with the settlement cash server: the trade
// linkage ("1") freezes or unfreezes the expected cash, the settlement linkage ("2") cancels
// that and books the cash, "-1" and "-2" take them back. The record's progress is its
// c_gx_cash_linked_status ("0" none, "1" waiting, "2" trade linked, "3" both linked, "4" only
// the settlement to link, "5" settlement linked).

#include "otc/settle/outsettlerules.h"

#include <QString>

#include <functional>

namespace otc {

// What the linkage reads of a record and of the day.
struct TLinkContext {
    int BusinessDate = 0;
    QString Operator, Teller, AccountCaption;
    // AddTradeDays(Date, Count, Market, mode 2).
    std::function<int(int Date, int Count, const QString& Market)> AddTradeDays;
    std::function<bool(const QString& Id, int Kind, const QString& Right)> DataRight;
    // One server operation; false with the bridge's text.
    std::function<bool(int Code, const QString& Request, QString& Text)> Send;
    // The status written over the one read (From); 0, or -1 with Text when no row changed.
    std::function<int(int Serial, const QString& From, const QString& To, QString& Text)> SetStatus;
};

bool IsLinkageBusiness(int Flag);
// Whether the record's cash change counts in the availability of the day after Date.
bool AffectsNextDayCash(const TSettleRecord& Row, int Date, const QString& Market, const TLinkContext& Ctx);
// 0: the request may run; positive: nothing to do; negative: refused. The reason in Text.
int CheckCashLinkage(const QString& Request, const TSettleRecord& Row, const TLinkContext& Ctx, QString& Text);
// The request of one server operation (tag text).
QString BuildLinkageRequest(int Code, const TSettleRecord& Row, double Amount, const TLinkContext& Ctx);
// The check, then the request's operations and the status; the same answers as the check.
int RunCashLinkage(const QString& Request, const TSettleRecord& Row, const TLinkContext& Ctx, QString& Text, double Amount);
// The desks' context: the calendar, rights and operator of the session, the server through the
// synchronisation bar, the status written over the one read.
TLinkContext DeskLinkContext();

}  // namespace otc
