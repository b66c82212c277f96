#pragma once
// The conditional order ("埋单"): one version of an order as the entry form stores it in
// tadvententrust through "svc_bdupdate" (after the fields "opttype" and "tablename"), and the
// codes of the commands the desk publishes to the executor (1019 under "ADVSERVER") and the
// executor's notices back (1019 under "AdvOperatorNo=<operator>"). Both bodies are a
// pushes::TOperatorInsMsgDATA.
//
// The text members the back office splices into SQL travel as SQL literals (quoted, inner
// quotes doubled): vc_stockholder_Id, vc_trade_seat, vc_report_code, c_trigger_mode,
// c_price_mode, c_amount_mode, vc_time_interval. The other codes travel bare.

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

namespace orders {

class TIN_ADVENT : public TInterfaceRecord {
public:
    int l_date = 0;
    int l_time = 0;
    int l_advent_no = 0;
    int l_advent_modify = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_begin_date = 0;
    int l_end_date = 0;
    int l_begin_time = 0;
    int l_end_time = 0;
    int l_fund_id = 0;
    int l_asset_id = 0;
    int l_operator_no = 0;
    QString vc_stockholder_Id;
    QString vc_trade_seat;
    QString c_market_no;
    QString vc_report_code;
    QString c_advent_type;
    QString c_entrust_Direction;
    int l_advent_amount = 0;
    QString c_trigger_mode;
    QString c_price_control;
    QString c_trigger_status;
    int l_trigger_time = 0;
    double en_trigger_price = 0;
    QString c_price_mode;
    double en_price_per_time = 0;
    double en_low_price = 0;
    double en_high_price = 0;
    double en_price_Step = 0;
    QString c_amount_mode;
    int l_amount_per_time = 0;
    int l_max_amount = 0;
    int l_min_amount = 0;
    int l_amount_step = 0;
    QString c_time_interval_mode;
    QString vc_time_interval;
    QString c_withdrawn_mode;
    int l_withdrawn_time = 0;
    QString c_status;
    int l_company_no = 0;
    KW_RECORD(TIN_ADVENT, KW_PROP(l_date), KW_PROP(l_time), KW_PROP(l_advent_no), KW_PROP(l_advent_modify),
              KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify), KW_PROP(l_begin_date), KW_PROP(l_end_date),
              KW_PROP(l_begin_time), KW_PROP(l_end_time), KW_PROP(l_fund_id), KW_PROP(l_asset_id), KW_PROP(l_operator_no),
              KW_PROP_TYPE(vc_stockholder_Id, "String12"), KW_PROP_TYPE(vc_trade_seat, "String8"),
              KW_PROP_TYPE(c_market_no, "String1"), KW_PROP_TYPE(vc_report_code, "String42"),
              KW_PROP_TYPE(c_advent_type, "String1"), KW_PROP_TYPE(c_entrust_Direction, "String1"), KW_PROP(l_advent_amount),
              KW_PROP_TYPE(c_trigger_mode, "String3"), KW_PROP_TYPE(c_price_control, "String1"),
              KW_PROP_TYPE(c_trigger_status, "String1"), KW_PROP(l_trigger_time), KW_PROP(en_trigger_price),
              KW_PROP_TYPE(c_price_mode, "String3"), KW_PROP(en_price_per_time), KW_PROP(en_low_price),
              KW_PROP(en_high_price), KW_PROP(en_price_Step), KW_PROP_TYPE(c_amount_mode, "String3"),
              KW_PROP(l_amount_per_time), KW_PROP(l_max_amount), KW_PROP(l_min_amount), KW_PROP(l_amount_step),
              KW_PROP_TYPE(c_time_interval_mode, "String1"), KW_PROP_TYPE(vc_time_interval, "String66"),
              KW_PROP_TYPE(c_withdrawn_mode, "String1"), KW_PROP(l_withdrawn_time), KW_PROP_TYPE(c_status, "String1"),
              KW_PROP(l_company_no))
};

// The push type and filters of the command channel.
namespace advent {
inline constexpr QLatin1StringView kAdventMessage{"1019"};
inline constexpr QLatin1StringView kExecutorFilter{"ADVSERVER"};
inline QString OwnerFilter(qint64 operatorNo)
{
    return QStringLiteral("AdvOperatorNo=") + QString::number(operatorNo);
}
// The command codes.
inline constexpr QLatin1StringView kTrigger{"0"}, kNew{"1"}, kModified{"2"}, kSuspend{"3"}, kResume{"4"}, kAbandon{"5"},
    kWithdraw{"6"};
}  // namespace advent

}  // namespace orders
