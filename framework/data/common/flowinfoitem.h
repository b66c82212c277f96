#pragma once
// An item of the flow-information store, as plug-ins hand it to the main program's
// AddFlowInfo: every module lays it out the same way.

#include <QtGlobal>

struct TFlowInfoItem {
    quint8 type = 0;             // 1 entrust message, 2 deal message
    qint32 serial = 0;           // entrust or deal serial number
    char16_t message[601] = {};  // at most 600 characters, zero-terminated
    qint32 date = 0;             // yyyymmdd
    qint32 time = 0;             // hhnnss
    quint8 businessType = 0;     // 1 entrust, 4 deal
};
