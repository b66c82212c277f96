#pragma once
// The risk trial's record: one IN_RISK row to "svc_risk", or a dataset of them to
// "svc_totalrisk"; each rule a trial fires comes back as an OUT_RISKLINE row of the reply's
// "risk" dataset.

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

namespace orders {

class IN_RISK : public TInterfaceRecord {
public:
    IN_RISK() : c_launch_flag(QStringLiteral("0")) { }
    QString vc_session_id;
    int l_company_no = 0;
    int l_fund_id = 0;
    int l_asset_id = 0;
    int l_basecombi_id = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    QString vc_inter_code;
    QString c_entrust_direction;
    double l_amount = 0;
    double en_price = 0;
    double en_balance = 0;
    QString vc_stockholder_id;
    int l_entrust_serial_no = 0;
    int l_operator_no = 0;
    int l_iswrite = 0;
    QString c_businflag;
    int l_currency_date = 0;
    int l_backcurrency_date = 0;
    double l_daily_maxamount = 0;
    int l_temp_no = 0;
    QString c_preinstruction_flag;
    int l_begin_date = 0;
    int l_end_date = 0;
    int l_rival_id = 0;
    double en_interest = 0;
    QString vc_other_inter_code;
    QString c_risk_influence_flag;
    QString c_stock_target_type;
    QString c_launch_flag;
    QString c_busin_class;
    QString c_risk_type;
    int l_batch_serial_no = 0;
    QString c_invest_type;
    KW_RECORD(IN_RISK, KW_PROP(vc_session_id), KW_PROP(l_company_no), KW_PROP(l_fund_id), KW_PROP(l_asset_id),
              KW_PROP(l_basecombi_id), KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify),
              KW_PROP(vc_inter_code), KW_PROP(c_entrust_direction), KW_PROP(l_amount), KW_PROP(en_price),
              KW_PROP(en_balance), KW_PROP(vc_stockholder_id), KW_PROP(l_entrust_serial_no), KW_PROP(l_operator_no),
              KW_PROP(l_iswrite), KW_PROP(c_businflag), KW_PROP(l_currency_date), KW_PROP(l_backcurrency_date),
              KW_PROP(l_daily_maxamount), KW_PROP(l_temp_no), KW_PROP(c_preinstruction_flag), KW_PROP(l_begin_date),
              KW_PROP(l_end_date), KW_PROP(l_rival_id), KW_PROP(en_interest), KW_PROP(vc_other_inter_code),
              KW_PROP(c_risk_influence_flag), KW_PROP(c_stock_target_type), KW_PROP(c_launch_flag), KW_PROP(c_busin_class),
              KW_PROP(c_risk_type), KW_PROP(l_batch_serial_no), KW_PROP(c_invest_type))
};

// One fired rule, in the order of the desk's result line.
class OUT_RISKLINE : public TInterfaceRecord {
public:
    QString c_warn_level, c_warn_operation, vc_inter_code;
    int l_serial_no = 0;
    QString c_risk_type, vc_summary;
    double en_set_value = 0, en_fact_value = 0;
    QString vc_risk_msg;
    int l_log_serial_no = 0;
    QString c_compare_direction;
    int l_set_layer_id = 0, l_fact_layer_id = 0, l_combi_id = 0;
    QString c_invest_type, c_uft_flag, c_layer, c_valve_type, c_fund_collect, c_stock_collect;
    KW_RECORD(OUT_RISKLINE, KW_PROP_TYPE(c_warn_level, "String255"), KW_PROP_TYPE(c_warn_operation, "String255"),
              KW_PROP_TYPE(vc_inter_code, "String255"), KW_PROP(l_serial_no), KW_PROP_TYPE(c_risk_type, "String255"),
              KW_PROP_TYPE(vc_summary, "String255"), KW_PROP_TYPE(en_set_value, "Double8"),
              KW_PROP_TYPE(en_fact_value, "Double8"), KW_PROP_TYPE(vc_risk_msg, "String255"), KW_PROP(l_log_serial_no),
              KW_PROP_TYPE(c_compare_direction, "String255"), KW_PROP(l_set_layer_id), KW_PROP(l_fact_layer_id),
              KW_PROP(l_combi_id), KW_PROP_TYPE(c_invest_type, "String255"), KW_PROP_TYPE(c_uft_flag, "String255"),
              KW_PROP_TYPE(c_layer, "String255"), KW_PROP_TYPE(c_valve_type, "String255"),
              KW_PROP_TYPE(c_fund_collect, "String255"), KW_PROP_TYPE(c_stock_collect, "String255"))
};

}  // namespace orders
