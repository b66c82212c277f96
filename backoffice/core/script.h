#pragma once
// Scripted behaviour of services, from a JSON document:
//
//   { "services": {
//       "svc_name": {
//         "delayMs": 200,                                  // answer this much later
//         "fail": { "code": 12, "text": "..." },           // the service's own failure
//         "reply": { "type": "STRING", "text": "..." },    // or "CARRAY" with "hex": "..."
//         "pushes": [ { "type": "1003", "filter": "l_operator_no=1",
//                       "text": "..." | "hex": "..." } ]   // published after each call
//
// A reply or push body may instead give "datasets", packed as a record (a "CARRAY" reply):
//   "datasets": [ { "name": "", "returnCode": 0,
//                   "fields": [ { "name": "ErrCode", "type": "I" },
//                               { "name": "ErrMsg", "type": "S", "width": 255 },
//                               { "name": "en_price", "type": "F", "scale": 3 } ],
//                   "rows": [ [ 0, "成功", 10.5 ] ] } ]
// (the record format always carries at least one row per dataset that has fields).
//       } } }
//
// Texts are written in UTF-8 and travel as GBK. A script entry wins over a registered
// handler; one without "reply" or "fail" only adds its delay and pushes to the handler.

#include "backoffice/core/serviceregistry.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

struct ScriptedPush {
    QString type;
    QString filter;
    QByteArray body;
};

struct ScriptedService {
    int delayMs = 0;
    std::optional<ServiceReply> reply;  // a reply or a failure
    QList<ScriptedPush> pushes;
};

// Throws KwError naming what is wrong.
QHash<QString, ScriptedService> ParseScript(const QByteArray& json);
