#pragma once
// The class "D" branches of the off-exchange deal services: a primary-market distribution
// line's deal and the reversal of the day's deals of a line.

#include "backoffice/core/serviceregistry.h"

class BackOffice;

ServiceReply PrimaryMarketDeal(BackOffice& office, const ServiceRequest& req);
ServiceReply PrimaryMarketDealRollback(BackOffice& office, const ServiceRequest& req);
// Tag text, or a packed record without an execution that names a class "D" instruction.
bool IsPrimaryMarketRollback(BackOffice& office, const ServiceRequest& req);
