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
