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

namespace risk {

// The batch text of a change that belongs to no review batch.
inline constexpr const char* kNoBatchNo = "SeqCheckInputNo.Currval";

// One pool to "svc_stockpooloperator": l_action 1 add, 2 modify, 3 delete.
class RIN_STOCKPOOL : public TInterfaceRecord {
public:
    int l_serial_id = 0;
    int l_parent_id = 0;
    int l_root_id = 0;
    int l_fund_id = 0;
    QString vc_trade_no;
    QString vc_trade_name;
    int l_max_amount = 0;
    int l_operator_no = 0;
    QString vc_remarks;
    QString c_stockpool_type;
    int l_company_id = 0;
    QString c_company_ralation;
    int l_dimlayer_id = 0;
    int l_company_no = 0;
    int l_action = 0;
    int l_level = 0;
    QString vc_other_remarks;  // serial numbers joined by "," (delete)
    KW_RECORD(RIN_STOCKPOOL, KW_PROP(l_serial_id), KW_PROP(l_parent_id), KW_PROP(l_root_id), KW_PROP(l_fund_id),
              KW_PROP_TYPE(vc_trade_no, "String8"), KW_PROP_TYPE(vc_trade_name, "String64"), KW_PROP(l_max_amount),
              KW_PROP(l_operator_no), KW_PROP_TYPE(vc_remarks, "String64"), KW_PROP_TYPE(c_stockpool_type, "String1"),
              KW_PROP(l_company_id), KW_PROP_TYPE(c_company_ralation, "String1"), KW_PROP(l_dimlayer_id),
              KW_PROP(l_company_no), KW_PROP(l_action), KW_PROP(l_level), KW_PROP_TYPE(vc_other_remarks, "String99"))
};

// One member change, or one review decision, to "svc_poolstockoperator". l_finally_table: 1 in
// force, 2 not yet in force, 3 waiting for review, 0 removed. A pass's member rows name the
// waiting request they carry out in l_input_no; the back office reads its maker from there.
class RIN_STOCKPOOLSTOCK : public TInterfaceRecord {
public:
    RIN_STOCKPOOLSTOCK() : vc_batch_no(QString::fromLatin1(kNoBatchNo)) { }
    int l_finally_table = 0;
    int l_op_mode = 0;
    QString vc_batch_no;
    int l_serial_id = 0;
    QString vc_inter_code;
    double en_stock_power = 0;
    QString c_contain;
    int l_operator_no = 0;
    int l_checkoperator_no = 0;
    int l_add_date = 0;
    QString vc_memo;
    int l_near_amount = 0;
    int l_date = 0;
    int l_origin_serial_id = 0;
    int l_origin_table = 0;
    int l_fund_id = 0;
    QString c_trade_type;
    QString c_check_flag;  // decision rows: "2" passed, "3" refused
    QString vc_input_nos;  // review numbers joined by ","
    QString vc_imp_file_path;
    int l_input_no = 0;
    KW_RECORD(RIN_STOCKPOOLSTOCK, KW_PROP(l_finally_table), KW_PROP(l_op_mode), KW_PROP_TYPE(vc_batch_no, "String64"),
              KW_PROP(l_serial_id), KW_PROP_TYPE(vc_inter_code, "String8"), KW_PROP(en_stock_power), KW_PROP(c_contain),
              KW_PROP(l_operator_no), KW_PROP(l_checkoperator_no), KW_PROP(l_add_date), KW_PROP_TYPE(vc_memo, "String200"),
              KW_PROP(l_near_amount), KW_PROP(l_date), KW_PROP(l_origin_serial_id), KW_PROP(l_origin_table),
              KW_PROP(l_fund_id), KW_PROP_TYPE(c_trade_type, "String1"), KW_PROP_TYPE(c_check_flag, "String1"),
              KW_PROP_TYPE(vc_input_nos, "String64"), KW_PROP_TYPE(vc_imp_file_path, "String200"), KW_PROP(l_input_no))
};

// A decision on waiting dynamic node changes to "svc_dynamicdimcheck": c_check_flag "2" passes,
// "3" refuses the review numbers of vc_input_nos (joined by ",").
class RIN_DYNAMICDIMCHECK : public TInterfaceRecord {
public:
    QString c_check_flag;
    QString vc_input_nos;
    KW_RECORD(RIN_DYNAMICDIMCHECK, KW_PROP_TYPE(c_check_flag, "String1"), KW_PROP_TYPE(vc_input_nos, "String200"))
};

// A decision on one waiting rule change to "svc_riskcontrolcheck": c_check_flag "2" passes,
// "3" refuses the change l_input_no.
class RIN_RISKCONTROLCHECK : public TInterfaceRecord {
public:
    QString c_check_flag;
    int l_input_no = 0;
    KW_RECORD(RIN_RISKCONTROLCHECK, KW_PROP_TYPE(c_check_flag, "String1"), KW_PROP(l_input_no))
};

// One dimension layer to "svc_dimlayeroperator": l_action 1 save (l_dimlayer_id 0 is new), 2 delete.
class RIN_DIMLAYER : public TInterfaceRecord {
public:
    int l_date = 0;
    int l_dimlayer_id = 0;
    QString vc_dimlayer_name;
    QString c_account_select_type;
    QString c_account_type;
    int l_company_no = 0;
    QString vc_account_ids;
    int l_action = 0;
    KW_RECORD(RIN_DIMLAYER, KW_PROP(l_date), KW_PROP(l_dimlayer_id), KW_PROP_TYPE(vc_dimlayer_name, "String64"),
              KW_PROP_TYPE(c_account_select_type, "String1"), KW_PROP_TYPE(c_account_type, "String1"), KW_PROP(l_company_no),
              KW_PROP_TYPE(vc_account_ids, "String200"), KW_PROP(l_action))
};

// A static risk run to "svc_staticrisk": the switched-on rules of the types in vc_risk_type,
// measured on the accounts and units listed (joined by ","), stored under l_check_no. The
// window sends the fields in their declaration order; the back office reads them by name.
class RIN_STATICRISK : public TInterfaceRecord {
public:
    QString vc_session_id;
    int l_company_no = 0;
    int l_check_no = 0;
    int l_liquiddate_fund_id = 0;
    QString vc_fund_ids;
    QString vc_asset_ids;
    QString vc_risk_type;
    KW_RECORD(RIN_STATICRISK, KW_PROP_TYPE(vc_session_id, "String20"), KW_PROP(l_company_no), KW_PROP(l_check_no),
              KW_PROP(l_liquiddate_fund_id), KW_PROP_TYPE(vc_fund_ids, "String4000"),
              KW_PROP_TYPE(vc_asset_ids, "String4000"), KW_PROP_TYPE(vc_risk_type, "String16"))
};

// Its reply: the status and the number of results stored.
class ROUT_STATICRISK : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    int l_count = 0;
    KW_RECORD(ROUT_STATICRISK, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"), KW_PROP(l_count))
};

}  // namespace risk
