#pragma once
// What a station may publish. The back office relays a client's message only for its own
// login, its own operator's company and the types desks send one another: reference-data
// changes (1001), operator notices (1019), company and operator changes (1031, 1032), a
// forced close of its own login (1028), the liquidation flow's data requests (1010/1012,
// holders of menu 8101) and the account initialisation's notice (1027/1, holders of 8103). Shutdown notices (1017, 1018),
// deals and the other server pushes come from the back office alone.

#include "backoffice/core/serviceregistry.h"

#include <QString>

#include <string_view>

class Database;

// Empty when the station's login may publish type with filter; else why not.
QString PublishRefusal(Database& db, const CallerIdentity& caller, std::string_view type, std::string_view filter);
// The operator the station's login speaks for, 0 when none.
qint64 PublishingOperator(Database& db, const CallerIdentity& caller);
