#include "futures/desk/conditionorder.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "futures/services/futurepublic.h"
#include "orders/services/entrust/futureentrust.h"

#include <QTime>

namespace futures {

namespace {

QString TimeText(int hhmmss)
{
    return TimeFromInt(hhmmss).toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace

orders::TFUTURE_CON_ENTRUST BuildConditionRecord(const orders::TFutureEntrust& Order, const TConditionOrder& C)
{
    orders::TFUTURE_CON_ENTRUST r;
    r.c_action = QStringLiteral("1");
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
    if (C.Kind == QLatin1String("2")) {
        r.c_trigger_type = QStringLiteral("1");
        r.l_trigger_num = 1;
        r.c_trigger_mode = QStringLiteral("1");
        r.l_begin_time = C.TriggerTime;
        r.l_end_time = C.MarketClose;
    } else if (C.Kind == QLatin1String("3")) {
        r.c_trigger_type = QString::number(C.QuoteIndex + 2);
        r.l_trigger_num = C.Times;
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

bool ActOnFailedEntryCheck(const QString& Question, const QString& Refusal)
{
    bool ok = false;
    int mode = GetSysParameterText(70008, QStringLiteral("0")).trimmed().toInt(&ok);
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
