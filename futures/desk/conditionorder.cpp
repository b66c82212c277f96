/*
 * Turns what the futures ticket holds into the records of condition orders and of take-profit and
 * stop-loss orders, puts them into words, and sends them. BuildConditionRecord and BuildPlusRecord
 * fill a request by Kind, while ConditionText and PlusTexts describe the same input, so a change
 * to the meaning of a Kind or an index has to be made on both sides. SendConditionRecord sends a
 * record to the service its caller names; the answer it reads, together with the record sent, is
 * what PreEntrustMonitorRow needs. The functions keep no state between calls.
 */
#include "futures/desk/conditionorder.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "futures/services/futurepublic.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/futureentrust.h"

#include <QTime>

#include <cmath>

namespace futures {

namespace {

// Takes a time packed as an hhmmss integer, such as 93005 for 09:30:05. BuildConditionRecord puts
// the same integers into the record unchanged.
QString TimeText(int hhmmss)
{
    return TimeFromInt(hhmmss).toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace

// Contract, account and direction come from Order; price, amount, dates and times come from C.
// Only kinds "2" and "3" fill the trigger fields, and for other kinds these keep the record's
// defaults.
orders::TFUTURE_CON_ENTRUST BuildConditionRecord(const orders::TFutureEntrust& Order, const TConditionOrder& C)
{
    orders::TFUTURE_CON_ENTRUST r;
    r.c_action = QStringLiteral("1");
    // All three dates are the business date, so the order covers a single day.
    r.l_date = r.l_begin_date = r.l_end_date = C.BusinessDate;
    r.c_price_mode = Order.PriceType == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
    r.l_fund_id = Order.FundId;
    r.l_asset_id = Order.AssetId;
    r.l_basecombi_id = Order.CombiId;
    r.c_invest_type = Order.InvestType;
    r.c_market_no = Order.MarketNo;
    r.vc_stockholder_id = Order.StockholderId;
    r.vc_report_seat = Order.ReportSeat;
    r.vc_report_code = Order.ReportCode;
    r.vc_inter_code = Order.InterCode;
    r.l_operator_no = C.OperatorNo;
    r.c_entrust_direction = Order.EntrustDirection;
    r.c_price_type = Order.PriceType;
    r.en_entrust_price = C.Price;
    r.l_entrust_amount = int(C.Amount);
    r.c_launch_flag = QStringLiteral("K");
    r.vc_mac = C.Mac;
    r.vc_ip_address = C.Ip;
    r.judgerisk = 1;
    r.c_entrust_type = C.Kind == QLatin1String("9") ? QStringLiteral("5") : QStringLiteral("1");
    // A time condition becomes a window from the trigger time to the market close: 100000 with a
    // close at 150000 gives 10:00 to 15:00, met once.
    if (C.Kind == QLatin1String("2")) {
        r.c_trigger_type = QStringLiteral("1");
        r.l_trigger_num = 1;
        r.c_trigger_mode = QStringLiteral("1");
        r.l_begin_time = C.TriggerTime;
        r.l_end_time = C.MarketClose;
    } else if (C.Kind == QLatin1String("3")) {
        // The code is the picker's index shifted by 2, so index 0 is sent as "2". BuildPlusRecord
        // uses the same shift; reordering the picker's items would change what is sent.
        r.c_trigger_type = QString::number(C.QuoteIndex + 2);
        r.l_trigger_num = C.Times;
        // Index 0 is sent as "1" and is the one ConditionText words as greater than or equal.
        r.c_trigger_mode = QString::number(C.ModeIndex + 1);
        r.en_trigger_value = C.Trigger;
        r.l_begin_time = C.Start;
        r.l_end_time = C.End;
    }
    r.vc_entrust_serials = QStringLiteral("0");
    r.c_status = QStringLiteral("1");
    r.c_close_type = C.CloseType;
    r.vc_broker_no = Order.BrokerNo;
    r.vc_channel_no = Order.ChannelNo;
    r.en_begin_price = C.Price;
    r.l_begin_amount = int(C.Amount);
    r.l_total_times = 1;
    return r;
}

// Puts the row together locally from three sources: Order for the contract and account, Sent for
// what went out, and Answer for the two serials that only the back office can give. It therefore
// needs the answer of a successful send.
RFuturePreEntrustData PreEntrustMonitorRow(const orders::TFutureEntrust& Order, const orders::TFUTURE_CON_ENTRUST& Sent,
                                           const orders::TFUTURE_PREENTRUST_OUT& Answer)
{
    RFuturePreEntrustData r;
    r.l_date = Sent.l_date;
    r.L_FUND_ID = Order.FundId;
    r.L_BASECOMBI_ID = Order.CombiId;
    r.C_INVEST_TYPE = Order.InvestType;
    r.VC_INTER_CODE = Order.InterCode;
    r.C_ENTRUST_DIRECTION = Order.EntrustDirection;
    r.C_PRICE_MODE = Sent.c_price_mode;
    r.EN_ENTRUST_PRICE = Sent.en_entrust_price;
    // BuildConditionRecord doesn't set this field, nor l_num, en_float_value or l_direct_operator,
    // so for its records the row shows their defaults.
    r.EN_OFFSET_PRICE = Sent.en_offset_price;
    r.L_ENTRUST_AMOUNT = Sent.l_entrust_amount;
    r.L_BATCH_SERIAL_NO = Answer.l_batch_serial_no;
    r.VC_BROKER_NO = Order.BrokerNo;
    r.VC_CHANNEL_NO = Order.ChannelNo;
    r.L_OPERATOR_NO = Sent.l_operator_no;
    r.C_LAUNCH_FLAG = Sent.c_launch_flag;
    r.C_TRIGGER_TYPE = Sent.c_trigger_type;
    r.L_TRIGGER_NUM = Sent.l_trigger_num;
    r.C_TRIGGER_MODE = Sent.c_trigger_mode;
    r.EN_TRIGGER_VALUE = Sent.en_trigger_value;
    r.VC_ENTRUST_SERIALS = Sent.vc_entrust_serials;
    r.L_NUM = Sent.l_num;
    r.EN_FLOAT_VALUE = Sent.en_float_value;
    r.L_BEGIN_DATE = Sent.l_begin_date;
    r.L_END_DATE = Sent.l_end_date;
    r.C_ENTRUST_TYPE = Sent.c_entrust_type;
    r.C_STATUS = Sent.c_status;
    r.L_SERIAL_NO = Answer.l_serial_no;
    r.VC_CODE_NAME = Order.InterCode;
    r.L_DIRECT_OPERATOR = Sent.l_direct_operator;
    r.C_MARKET_NO = Sent.c_market_no;
    r.L_ASSET_ID = Order.AssetId;
    r.L_BEGIN_TIME = Sent.l_begin_time;
    r.L_END_TIME = Sent.l_end_time;
    r.C_CLOSE_TYPE = Sent.c_close_type;
    r.VC_STOCKHOLDER_ID = Sent.vc_stockholder_id;
    r.VC_REPORT_SEAT = Sent.vc_report_seat;
    return r;
}

// Gives text for kinds "2" and "3" only and an empty string for the rest. The record carries
// QuoteIndex and the text QuoteText, so the caller has to fill both from the same choice.
QString ConditionText(const TConditionOrder& C, double Tick, const QString& PriceUnit)
{
    if (C.Kind == QLatin1String("2"))
        return QStringLiteral("触发条件：当时间到达") + TimeText(C.TriggerTime) + QStringLiteral("时触发");
    if (C.Kind != QLatin1String("3"))
        return {};
    return QStringLiteral("触发时间：开始时间") + TimeText(C.Start) + QStringLiteral("  结束时间") + TimeText(C.End) +
           QLatin1Char('\r') + QStringLiteral("触发条件：当") + C.QuoteText + QStringLiteral("连续") +
           QString::number(C.Times) + QStringLiteral("次") +
           (C.ModeIndex == 0 ? QStringLiteral("满足大于等于") : QStringLiteral("满足小于等于")) +
           FormatGroupedPriceByTick(C.Trigger, Tick) + PriceUnit + QLatin1Char('\r');
}

// Compares the whole displayed caption, so renaming a picker item without changing it here turns
// its code into an empty string, which BuildPlusRecord would pass on as the price mode.
QString PriceKindCode(const QString& Item)
{
    if (Item == QStringLiteral("买一价"))
        return QStringLiteral("3");
    if (Item == QStringLiteral("卖一价"))
        return QStringLiteral("5");
    if (Item == QStringLiteral("最新价"))
        return QStringLiteral("2");
    if (Item == QStringLiteral("市价"))
        return QStringLiteral("4");
    if (Item == QStringLiteral("触发价"))
        return QStringLiteral("6");
    return {};
}

// The result is a distance and never negative. With Difference set, Trigger already is one: -20
// gives 20. Otherwise Trigger is a price: 3920 against a Price of 3900 also gives 20.
double TriggerOffset(const TPlusExit& Exit, double Price)
{
    return Exit.Difference ? std::fabs(Exit.Trigger) : std::fabs(Exit.Trigger - Price);
}

// Kind "4" takes profit only, "5" and "6" stop a loss only, "7" and "8" do both. EntrustSerial
// names the entrust the exits belong to, so it must be known before the call.
orders::TFUTURE_PREDEEP_ENTRUST BuildPlusRecord(const TPlusOrder& P)
{
    orders::TFUTURE_PREDEEP_ENTRUST r;
    r.c_action = QStringLiteral("1");
    r.l_fund_id = P.FundId;
    r.l_date = P.BusinessDate;
    r.l_entrust_serial_no = P.EntrustSerial;
    r.c_float_price_type = QStringLiteral("2");
    r.vc_mac = P.Mac;
    r.vc_ip_address = P.Ip;
    const bool profit = P.Kind == QLatin1String("4") || P.Kind == QLatin1String("7") || P.Kind == QLatin1String("8");
    const bool both = P.Kind == QLatin1String("7") || P.Kind == QLatin1String("8");
    r.c_stop_profit = profit ? QStringLiteral("1") : QStringLiteral("0");
    // The two flags come out as 1 and 0 for kind "4", 0 and 1 for "5" and "6", and 1 and 1 for "7"
    // and "8".
    r.c_stop_order = P.Kind == QLatin1String("4") ? QStringLiteral("0") : QStringLiteral("1");
    const auto condition = [](const TPlusExit& e) { return QString::number(e.QuoteIndex + 2); };
    if (profit) {
        r.en_profit_offset_price = TriggerOffset(P.First, P.Price);
        r.c_trigger_type = condition(P.First);
        r.l_trigger_num = P.First.Times;
        r.c_profit_price_mode = PriceKindCode(P.First.ExitText);
        // Ticks become a price difference: 3 ticks of 0.2 give 0.6.
        r.en_offset_price_profit = P.First.OffsetTicks * P.Tick;
    }
    // The stop stands in Second only when a profit exit already takes First; alone it stands in
    // First. Null means kind "4", whose stop fields keep their defaults.
    const TPlusExit* stop = both ? &P.Second : profit ? nullptr : &P.First;
    if (stop) {
        r.en_order_offset_price = TriggerOffset(*stop, P.Price);
        r.c_trigger_type2 = condition(*stop);
        r.l_trigger_num2 = stop->Times;
        r.c_order_price_mode = PriceKindCode(stop->ExitText);
        r.en_offset_price_order = stop->OffsetTicks * P.Tick;
    }
    // Has to follow the stop block, which fills c_order_price_mode; placed earlier it would copy
    // the default.
    if (P.Kind == QLatin1String("6"))
        r.c_price_mode = r.c_order_price_mode;
    if (P.Kind == QLatin1String("6") || P.Kind == QLatin1String("8"))
        r.en_float_value = P.Float;
    return r;
}

// Each branch assigns both outputs, so what the caller had in them is lost. First and Second are
// read as in BuildPlusRecord.
void PlusTexts(const TPlusOrder& P, const QString& PriceUnit, QString& Condition, QString& Prices)
{
    const bool buy = P.Direction == QLatin1String("V");
    // R(a, b): a for a buy, b otherwise.
    const QString up = buy ? QStringLiteral("大于等于") : QStringLiteral("小于等于");
    // A buy gains when the price rises, so its profit condition uses up and its stop uses down;
    // for a sell the two relations swap.
    const QString down = buy ? QStringLiteral("小于等于") : QStringLiteral("大于等于");
    const auto value = [&](const TPlusExit& e) {
        // Shows a price even where a difference was entered: Price 3900 with sign "-" and Trigger
        // 20 gives 3880. A sign other than "-" counts as plus.
        const double v = e.Difference ? P.Price + (e.Sign == QLatin1String("-") ? -1 : 1) * std::fabs(e.Trigger) : e.Trigger;
        return FormatGroupedPriceByTick(v, P.Tick) + PriceUnit;
    };
    const auto when = [&](const QString& head, const TPlusExit& e, const QString& relation) {
        return head + e.QuoteText + QStringLiteral("连续") + QString::number(e.Times) + QStringLiteral("次") + relation +
               value(e) + QStringLiteral("时触发");
    };
    const auto exit = [](const QString& head, const TPlusExit& e) {
        QString t = head + e.ExitText;
        // An offset of 0 leaves the bare caption; 3 ticks with the sign "+" turn 最新价 into 最新价+
        // 3价位.
        if (e.OffsetTicks != 0)
            t += e.OffsetSign + QLatin1Char(' ') + QString::number(e.OffsetTicks) + QStringLiteral("价位");
        return t;
    };
    const QString floating = QStringLiteral("浮动止损：") + FormatGroupedPriceByTick(P.Float, P.Tick) + PriceUnit;
    const QChar cr(u'\r');
    if (P.Kind == QLatin1String("4")) {
        Condition = when(QStringLiteral("触发条件：当"), P.First, up) + cr;
        Prices = exit(QStringLiteral("止盈价格："), P.First);
    } else if (P.Kind == QLatin1String("5")) {
        Condition = when(QStringLiteral("触发条件：当"), P.First, down) + cr;
        Prices = exit(QStringLiteral("止损价格："), P.First);
    } else if (P.Kind == QLatin1String("6")) {
        Condition = when(QStringLiteral("触发条件：当"), P.First, down) + cr;
        Prices = floating + cr + exit(QStringLiteral("止损价格："), P.First);
    } else {
        Condition = when(QStringLiteral("止盈条件：当"), P.First, up) + cr +
                    when(QStringLiteral("止损条件：当"), P.Second, down);
        Prices = exit(QStringLiteral("止盈价格："), P.First) + cr + exit(QStringLiteral("止损价格："), P.Second) + cr;
        if (P.Kind == QLatin1String("8"))
            Prices += floating;
    }
}

// Price and Amount are arguments, but the contract value is taken from Order, so Order must
// already be worked out for this price and amount.
orders::TFUTURE_ENTRUST PlusOpeningEntrust(const orders::TFutureEntrust& Order, double Price, int Amount, const QString& Mac,
                                           const QString& Ip)
{
    orders::TFUTURE_ENTRUST opening;
    opening.l_fund_id = Order.FundId;
    opening.l_asset_id = Order.AssetId;
    opening.l_basecombi_id = Order.CombiId;
    opening.c_invest_type = Order.InvestType;
    opening.c_market_no = Order.MarketNo;
    opening.vc_report_code = Order.ReportCode;
    opening.vc_inter_code = Order.InterCode;
    opening.vc_stockholder_id = Order.StockholderId;
    opening.vc_report_seat = Order.ReportSeat;
    // The operator is looked up here, unlike in BuildConditionRecord, which gets the number from
    // its caller.
    QString operatorNo;
    GetOperatorNo(operatorNo);
    opening.l_operator_no = operatorNo.toInt();
    opening.c_entrust_direction = Order.EntrustDirection;
    opening.c_price_type = Order.PriceType;
    opening.en_entrust_price = Price;
    opening.l_entrust_amount = Amount;
    opening.en_future_balance = Order.ContractValue;
    opening.c_launch_flag = QStringLiteral("K");
    opening.vc_mac = Mac;
    opening.vc_ip_address = Ip;
    opening.judgerisk = 1;
    opening.c_close_type = QStringLiteral("0");
    return opening;
}

// Sends one record in a packet of its own. On failure the user has already been told and Last is
// untouched, so a caller that gets false need not show the error again.
bool SendConditionRecord(const QString& Service, const TInterfaceRecord& Record, orders::TFUTURE_PREENTRUST_OUT& Last)
{
    TBiz2Packer packer;
    const TInterfaceRecord* records[] = {&Record};
    orders::PackRecords(records, packer);
    TBiz2Unpacker reply;
    QString failText;
    if (CallRowsService(Service, packer, reply, failText) != 0) {
        ShowMessageBox(QStringLiteral("委托下达失败：") + failText, QStringLiteral("提示"));
        return false;
    }
    // Each row is read into the same object, so a later row writes over an earlier one. An answer
    // without rows still returns true and leaves Last as it was passed in.
    for (reply.First(); !reply.IsEOF(); reply.Next())
        ReadRowToObject(&reply, &Last);
    return true;
}

// True means the entry may go on although a check has failed. System parameter 70008 decides: 1
// asks the user, 0 and 2 refuse with a message, and another number goes on without a box.
bool ActOnFailedEntryCheck(const QString& Question, const QString& Refusal)
{
    bool ok = false;
    int mode = GetSysParameterText(70008, QStringLiteral("0")).trimmed().toInt(&ok);
    // A text that is not a whole number, an empty one included, counts as 0 and so refuses.
    if (!ok)
        mode = 0;
    if (mode == 1)
        return ShowYesNoBox(2, Question, QStringLiteral("提示"));
    if (mode == 0 || mode == 2) {
        ShowMessageBox(Refusal, QStringLiteral("提示"));
        return false;
    }
    return true;
}

}  // namespace futures
