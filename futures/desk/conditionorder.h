#pragma once
// The condition pre-entrust of the enhanced ticket (a time condition "2", a quote condition "3"
// or a manual pre-entrust "9"): the record "svc_fut_preentr" keeps, the words of its condition,
// and what a failed closable or margin check does.

#include "framework/data/middleware/layouts/entrustinterface.h"

#include <QString>

namespace orders {
class TFutureEntrust;
}

namespace futures {

// What the ticket holds of the order besides its working order.
struct TConditionOrder {
    QString Kind;
    double Price = 0;  // the order price: a quote condition's bcdtTriggerPrice, else edtEntrustPrice
    qint64 Amount = 0;
    int TriggerTime = 0;  // "2": hhmmss
    int QuoteIndex = 0;   // "3": 0 last, 1 bid, 2 ask
    QString QuoteText;
    int Times = 0;
    int ModeIndex = 0;  // "3": 0 "大于等于", 1 "小于等于"
    double Trigger = 0;
    int Start = 0, End = 0;
    int MarketClose = 0;  // "2": the end of its day
    QString CloseType;
    int BusinessDate = 0;
    int OperatorNo = 0;
    QString Mac, Ip;
};

orders::TFUTURE_CON_ENTRUST BuildConditionRecord(const orders::TFutureEntrust& Order, const TConditionOrder& C);
// "触发条件：当时间到达10:30:00时触发" for "2"; the window and the condition for "3"; empty for "9".
QString ConditionText(const TConditionOrder& C, double Tick, const QString& PriceUnit);
// By system parameter 70008: 1 asks (No ends), 0 and 2 refuse, any other value passes.
bool ActOnFailedEntryCheck(const QString& Question, const QString& Refusal);

}  // namespace futures
