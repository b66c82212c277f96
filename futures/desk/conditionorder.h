#pragma once
// The condition pre-entrust of the enhanced ticket (a time condition "2", a quote condition "3"
// or a manual pre-entrust "9"): the record "svc_fut_preentr" keeps, the words of its condition,
// and what a failed closable or margin check does.

#include "framework/data/middleware/layouts/entrustinterface.h"
#include "futures/preentrust/frmpreentrust.h"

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
// The monitor's row of a pre-entrust the back office took: the values sent and the answer's serials.
RFuturePreEntrustData PreEntrustMonitorRow(const orders::TFutureEntrust& Order, const orders::TFUTURE_CON_ENTRUST& Sent,
                                           const orders::TFUTURE_PREENTRUST_OUT& Answer);
// "触发条件：当时间到达10:30:00时触发" for "2"; the window and the condition for "3"; empty for "9".
QString ConditionText(const TConditionOrder& C, double Tick, const QString& PriceUnit);
// A take-profit/stop-loss instruction of the enhanced ticket ("4" to "8"), as its inputs hold it.
// The first set is the take-profit of "4", "7", "8" and the stop of "5", "6"; the second the stop
// of "7" and "8".
struct TPlusExit {
    int QuoteIndex = 0;  // the watched quote: 0 last, 1 bid, 2 ask
    QString QuoteText;
    int Times = 0;
    double Trigger = 0;       // the trigger input
    bool Difference = false;  // "价差": the input is a distance from the order price
    QString Sign;             // a distance's prefix, "+" or "-"
    QString ExitText;         // the exit price kind's item
    QString OffsetSign;       // " +" or " -"
    int OffsetTicks = 0;
};
struct TPlusOrder {
    QString Kind;
    QString Direction;  // "V" or "X"
    double Price = 0;   // P
    double Tick = 0;
    TPlusExit First, Second;
    double Float = 0;
    int FundId = 0, BusinessDate = 0, EntrustSerial = 0;
    QString Mac, Ip;
};
// The code of an exit price kind, by its item: "买一价" 3, "卖一价" 5, "最新价" 2, "市价" 4,
// "触发价" 6; empty for another text.
QString PriceKindCode(const QString& Item);
// |input| of a distance, |input - P| of a price.
double TriggerOffset(const TPlusExit& Exit, double Price);
orders::TFUTURE_PREDEEP_ENTRUST BuildPlusRecord(const TPlusOrder& P);
// The opening entrust a stop order places first ("K", risk judged, close type "0"): the order's
// account, contract and side at the price and lots given, from this station.
orders::TFUTURE_ENTRUST PlusOpeningEntrust(const orders::TFutureEntrust& Order, double Price, int Amount, const QString& Mac,
                                           const QString& Ip);
// One record to a pre-entrust service ("svc_fut_preentr", "svc_fut_pluscof") with its last answer
// row in Last; a call that fails is shown ("委托下达失败：" and its text) and answers false.
bool SendConditionRecord(const QString& Service, const TInterfaceRecord& Record, orders::TFUTURE_PREENTRUST_OUT& Last);
// The condition text and the exit-price text of the order's confirmation and reports.
void PlusTexts(const TPlusOrder& P, const QString& PriceUnit, QString& Condition, QString& Prices);

// By system parameter 70008: 1 asks (No ends), 0 and 2 refuse, any other value passes.
bool ActOnFailedEntryCheck(const QString& Question, const QString& Refusal);

}  // namespace futures
