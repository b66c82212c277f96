#pragma once
// The order book's services: what may still be entrusted ("svc_qry_balance",
// "svc_qry_amount", "svc_if_balance", "svc_if_amount") and the risk trials ("svc_risk",
// "svc_totalrisk"), computed from the day's cash, positions, open entrusts and risk rules.

#include "backoffice/core/serviceregistry.h"

#include <QString>

class BackOffice;
class TBiz2Unpacker;

void InstallOrderBookServices(BackOffice& office);
void InstallOrderRiskServices(BackOffice& office);

namespace orderbook {

// Opens a packed-record request with at least one row in its first dataset; false with
// the caller's text when the buffer is not one.
bool OpenRecordRequest(const ServiceRequest& req, TBiz2Unpacker& in, QString& error);

// Open statuses of an entrust: what is left of it still holds cash or securities.
inline constexpr const char* kOpenStatuses = "'1','2','3','4','6','a'";

}  // namespace orderbook
