#pragma once
// The instruction family of interface records: the issue with its security and pledged-bond
// rows, the modify, the cancel, and their results. Members are named as the back office names
// the fields and listed in declaration order; a fresh record holds 0 and empty texts. The
// requests go as the ordered field lists at the end say, each field with its own width.

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

#include <array>

namespace orders {

// The instruction of an issue ("svc_dailydirect").
class IN_DAILYDIRECT : public TInterfaceRecord {
public:
    int l_temp_no = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_fund_id = 0;
    int l_basecombi_id = 0;
    QString c_entrust_restrict;
    QString c_instruction_type;
    QString c_target_type;
    double en_target_value = 0;
    int l_begin_date = 0;
    int l_begin_time = 0;
    int l_end_date = 0;
    int l_end_time = 0;
    QString c_instruction_level;
    int l_trade_rival_no = 0;
    int l_settle_speed = 0;
    int l_hg_days = 0;
    QString c_first_settle_type;
    QString c_second_settle_type;
    int l_first_settle_date = 0;
    int l_second_settle_date = 0;
    QString c_require_origin;
    QString c_purpose_type;
    QString c_power_type;
    QString vc_etf_code;
    int l_direct_operator = 0;
    int l_direct_instead_operator = 0;
    QString vc_summary;
    int l_stock_count = 0;
    int l_bond_count = 0;
    QString c_judge_risk;
    QString c_trade_reason;
    QString c_busin_class;
    QString c_judge_availablebalance;
    QString c_judge_availableamount;
    int l_batch_serial_no = 0;
    int l_group_id = 0;
    int l_bail_count = 0;
    QString c_owner_bailtype;
    QString c_rival_bailtype;
    QString c_etf_auto;
    QString vc_broker_no;
    QString vc_external_no;
    int l_inquire_id = 0;
    int l_operator_no = 0;
    QString c_price_control_type;
    QString c_nextday_trade;
    QString c_dispense_status;
    KW_RECORD(IN_DAILYDIRECT, KW_PROP(l_temp_no), KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify),
              KW_PROP(l_fund_id), KW_PROP(l_basecombi_id), KW_PROP(c_entrust_restrict), KW_PROP(c_instruction_type),
              KW_PROP(c_target_type), KW_PROP(en_target_value), KW_PROP(l_begin_date), KW_PROP(l_begin_time),
              KW_PROP(l_end_date), KW_PROP(l_end_time), KW_PROP(c_instruction_level), KW_PROP(l_trade_rival_no),
              KW_PROP(l_settle_speed), KW_PROP(l_hg_days), KW_PROP(c_first_settle_type), KW_PROP(c_second_settle_type),
              KW_PROP(l_first_settle_date), KW_PROP(l_second_settle_date), KW_PROP(c_require_origin),
              KW_PROP(c_purpose_type), KW_PROP(c_power_type), KW_PROP(vc_etf_code), KW_PROP(l_direct_operator),
              KW_PROP(l_direct_instead_operator), KW_PROP(vc_summary), KW_PROP(l_stock_count), KW_PROP(l_bond_count),
              KW_PROP(c_judge_risk), KW_PROP(c_trade_reason), KW_PROP(c_busin_class), KW_PROP(c_judge_availablebalance),
              KW_PROP(c_judge_availableamount), KW_PROP(l_batch_serial_no), KW_PROP(l_group_id), KW_PROP(l_bail_count),
              KW_PROP(c_owner_bailtype), KW_PROP(c_rival_bailtype), KW_PROP(c_etf_auto), KW_PROP(vc_broker_no),
              KW_PROP(vc_external_no), KW_PROP(l_inquire_id), KW_PROP(l_operator_no), KW_PROP(c_price_control_type),
              KW_PROP(c_nextday_trade), KW_PROP(c_dispense_status));
};

// One security row of an issue or a modify.
class IN_DAILYSTOCK : public TInterfaceRecord {
public:
    QString vc_inter_code;
    QString c_entrust_direction;
    double l_amount = 0;
    double en_balance = 0;
    QString c_price_type;
    double en_price1 = 0;
    double en_fact_price = 0;
    double en_profit_ratio = 0;
    double en_interest = 0;
    QString c_invest_type;
    QString c_cash_control_type;
    QString c_stock_control_type;
    int l_basecombi_id = 0;
    QString c_market_no;
    QString vc_other_inter_code;
    QString c_exceed_flag;
    double en_fee = 0;
    int l_contract_no = 0;
    QString c_amount_balance_flag;
    int l_fund_id = 0;
    double en_earnest_balance = 0;
    double en_price2 = 0;
    double en_instr_target_ratio = 0;
    double en_combi_target_ratio = 0;
    double en_interest_payment_balance = 0;
    QString c_risk_influence_flag;
    QString c_fund_bonus_type;
    int l_settle_speed = 0;
    int l_first_settle_date = 0;
    QString c_first_settle_type;
    KW_RECORD(IN_DAILYSTOCK, KW_PROP(vc_inter_code), KW_PROP(c_entrust_direction), KW_PROP(l_amount), KW_PROP(en_balance),
              KW_PROP(c_price_type), KW_PROP(en_price1), KW_PROP(en_fact_price), KW_PROP(en_profit_ratio),
              KW_PROP(en_interest), KW_PROP(c_invest_type), KW_PROP(c_cash_control_type), KW_PROP(c_stock_control_type),
              KW_PROP(l_basecombi_id), KW_PROP(c_market_no), KW_PROP(vc_other_inter_code), KW_PROP(c_exceed_flag),
              KW_PROP(en_fee), KW_PROP(l_contract_no), KW_PROP(c_amount_balance_flag), KW_PROP(l_fund_id),
              KW_PROP(en_earnest_balance), KW_PROP(en_price2), KW_PROP(en_instr_target_ratio),
              KW_PROP(en_combi_target_ratio), KW_PROP(en_interest_payment_balance), KW_PROP(c_risk_influence_flag),
              KW_PROP(c_fund_bonus_type), KW_PROP(l_settle_speed), KW_PROP(l_first_settle_date),
              KW_PROP(c_first_settle_type));
};

// One pledged bond of a repo instruction.
class IN_DAILYBOND : public TInterfaceRecord {
public:
    int l_fund_id = 0;
    int l_basecombi_id = 0;
    QString vc_inter_code;
    QString c_invest_type;
    double en_ratio = 0;
    double l_mortagage_amount = 0;
    QString c_mortagage_side;
    QString c_bail_type;
    KW_RECORD(IN_DAILYBOND, KW_PROP(l_fund_id), KW_PROP(l_basecombi_id), KW_PROP(vc_inter_code), KW_PROP(c_invest_type),
              KW_PROP(en_ratio), KW_PROP(l_mortagage_amount), KW_PROP(c_mortagage_side), KW_PROP(c_bail_type));
};

// The result of an issue.
class OUT_DAILYDIRECT : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    int l_warn_code = 0;
    QString vc_warn_msg;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_operator_no = 0;
    KW_RECORD(OUT_DAILYDIRECT, KW_PROP(ErrCode), KW_PROP(ErrMsg), KW_PROP(l_warn_code), KW_PROP(vc_warn_msg),
              KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify), KW_PROP(l_operator_no));
};

// The instruction of a modify ("svc_dailymodify").
class IN_DAILYMODIFY : public TInterfaceRecord {
public:
    int l_temp_no = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_fund_id = 0;
    int l_basecombi_id = 0;
    QString c_entrust_restrict;
    QString c_instruction_type;
    QString c_target_type;
    double en_target_value = 0;
    int l_begin_date = 0;
    int l_begin_time = 0;
    int l_end_date = 0;
    int l_end_time = 0;
    QString c_instruction_level;
    int l_direct_operator = 0;
    QString vc_summary;
    int l_trade_rival_no = 0;
    int l_settle_speed = 0;
    int l_hg_days = 0;
    QString c_first_settle_type;
    QString c_second_settle_type;
    int l_first_settle_date = 0;
    int l_second_settle_date = 0;
    QString c_require_origin;
    QString c_purpose_type;
    QString c_power_type;
    QString vc_etf_code;
    int l_modify_operator = 0;
    QString vc_modify_reason;
    int l_stock_count = 0;
    int l_bond_count = 0;
    QString c_judge_risk;
    QString c_trade_reason;
    QString c_busin_class;
    QString c_judge_availablebalance;
    QString c_judge_availableamount;
    int l_batch_serial_no = 0;
    int l_group_id = 0;
    int l_bail_count = 0;
    QString c_owner_bailtype;
    QString c_rival_bailtype;
    QString c_etf_auto;
    QString vc_broker_no;
    QString vc_external_no;
    int l_operator_no = 0;
    QString c_price_control_type;
    QString c_nextday_trade;
    QString vc_mac;
    QString vc_ip_address;
    KW_RECORD(IN_DAILYMODIFY, KW_PROP(l_temp_no), KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify),
              KW_PROP(l_fund_id), KW_PROP(l_basecombi_id), KW_PROP(c_entrust_restrict), KW_PROP(c_instruction_type),
              KW_PROP(c_target_type), KW_PROP(en_target_value), KW_PROP(l_begin_date), KW_PROP(l_begin_time),
              KW_PROP(l_end_date), KW_PROP(l_end_time), KW_PROP(c_instruction_level), KW_PROP(l_direct_operator),
              KW_PROP(vc_summary), KW_PROP(l_trade_rival_no), KW_PROP(l_settle_speed), KW_PROP(l_hg_days),
              KW_PROP(c_first_settle_type), KW_PROP(c_second_settle_type), KW_PROP(l_first_settle_date),
              KW_PROP(l_second_settle_date), KW_PROP(c_require_origin), KW_PROP(c_purpose_type), KW_PROP(c_power_type),
              KW_PROP(vc_etf_code), KW_PROP(l_modify_operator), KW_PROP(vc_modify_reason), KW_PROP(l_stock_count),
              KW_PROP(l_bond_count), KW_PROP(c_judge_risk), KW_PROP(c_trade_reason), KW_PROP(c_busin_class),
              KW_PROP(c_judge_availablebalance), KW_PROP(c_judge_availableamount), KW_PROP(l_batch_serial_no),
              KW_PROP(l_group_id), KW_PROP(l_bail_count), KW_PROP(c_owner_bailtype), KW_PROP(c_rival_bailtype),
              KW_PROP(c_etf_auto), KW_PROP(vc_broker_no), KW_PROP(vc_external_no), KW_PROP(l_operator_no),
              KW_PROP(c_price_control_type), KW_PROP(c_nextday_trade), KW_PROP(vc_mac), KW_PROP(vc_ip_address));
};

// The result of a modify.
class OUT_DAILYMODIFY : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    int l_warn_code = 0;
    QString vc_warn_msg;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    KW_RECORD(OUT_DAILYMODIFY, KW_PROP(ErrCode), KW_PROP(ErrMsg), KW_PROP(l_warn_code), KW_PROP(vc_warn_msg),
              KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify));
};

// A cancel ("svc_dailycancel").
class IN_DAILYCANCEL : public TInterfaceRecord {
public:
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_cancel_operator = 0;
    QString vc_cancel_reason;
    QString vc_mac;
    QString vc_ip_address;
    KW_RECORD(IN_DAILYCANCEL, KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify), KW_PROP(l_cancel_operator),
              KW_PROP(vc_cancel_reason), KW_PROP(vc_mac), KW_PROP(vc_ip_address));
};

// The result of a cancel.
class OUT_DAILYCANCEL : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    int l_warn_code = 0;
    QString vc_warn_msg;
    KW_RECORD(OUT_DAILYCANCEL, KW_PROP(ErrCode), KW_PROP(ErrMsg), KW_PROP(l_warn_code), KW_PROP(vc_warn_msg));
};

// The requests of the instruction services, each field in its set place (see TOrderedField).
namespace instr_layout {
inline constexpr std::array<TOrderedField, 3> kHead{{
    {"vc_session_id", 'S', 20},
    {"l_temp_no", 'I', 0},
    {"l_daily_instruction_no", 'I', 0},
}};
// The instruction's terms, as the issue and the modify both send them.
inline constexpr std::array<TOrderedField, 18> kTerms{{
    {"l_fund_id", 'I', 0},
    {"l_basecombi_id", 'I', 0},
    {"c_entrust_restrict", 'S', 1},
    {"c_instruction_type", 'S', 1},
    {"c_target_type", 'S', 1},
    {"en_target_value", 'F', 6},
    {"l_begin_date", 'I', 0},
    {"l_begin_time", 'I', 0},
    {"l_end_date", 'I', 0},
    {"l_end_time", 'I', 0},
    {"l_trade_rival_no", 'I', 0},
    {"l_settle_speed", 'I', 0},
    {"l_hg_days", 'I', 0},
    {"l_first_settle_date", 'I', 0},
    {"l_second_settle_date", 'I', 0},
    {"c_power_type", 'S', 1},
    {"vc_etf_code", 'S', 8},
    {"l_direct_operator", 'I', 0},
}};
// The summary and the checks asked for, as the issue and the modify both send them.
inline constexpr std::array<TOrderedField, 12> kChecks{{
    {"vc_summary", 'S', 128},
    {"c_judge_risk", 'S', 1},
    {"c_busin_class", 'S', 1},
    {"c_judge_availablebalance", 'S', 1},
    {"c_judge_availableamount", 'S', 1},
    {"l_batch_serial_no", 'I', 0},
    {"l_group_id", 'I', 0},
    {"c_etf_auto", 'S', 1},
    {"l_inquire_id", 'I', 0},
    {"l_operator_no", 'I', 0},
    {"c_price_control_type", 'S', 1},
    {"c_nextday_trade", 'S', 1},
}};
}  // namespace instr_layout

// "svc_dailydirect": the "instr" dataset.
inline constexpr auto kDailyDirectFields = JoinOrderedFields(instr_layout::kHead, instr_layout::kTerms,
                                                             instr_layout::kChecks);
// "svc_dailymodify": the "instr" dataset.
inline constexpr auto kDailyModifyFields = JoinOrderedFields(
    instr_layout::kHead, std::array<TOrderedField, 1>{{{"l_index_daily_modify", 'I', 0}}}, instr_layout::kTerms,
    std::array<TOrderedField, 2>{{{"l_modify_operator", 'I', 0}, {"vc_modify_reason", 'S', 128}}}, instr_layout::kChecks,
    std::array<TOrderedField, 2>{{{"vc_mac", 'S', 20}, {"vc_ip_address", 'S', 15}}});
// The "stock" dataset of both, one row per security row; the modify leaves out the last field,
// the settlement speed.
inline constexpr std::array<TOrderedField, 24> kDailyStockFields{{
    {"vc_inter_code", 'S', 8},
    {"c_entrust_direction", 'S', 1},
    {"l_amount", 'F', 4},
    {"en_balance", 'F', 2},
    {"en_price1", 'F', 12},
    {"en_fact_price", 'F', 12},
    {"en_profit_ratio", 'F', 8},
    {"en_interest", 'F', 12},
    {"c_cash_control_type", 'S', 1},
    {"c_stock_control_type", 'S', 1},
    {"l_basecombi_id", 'I', 0},
    {"c_market_no", 'S', 1},
    {"vc_other_inter_code", 'S', 8},
    {"c_exceed_flag", 'S', 1},
    {"en_fee", 'F', 2},
    {"c_amount_balance_flag", 'S', 1},
    {"l_fund_id", 'I', 0},
    {"en_earnest_balance", 'F', 2},
    {"en_price2", 'F', 12},
    {"en_instr_target_ratio", 'F', 8},
    {"en_combi_target_ratio", 'F', 8},
    {"c_risk_influence_flag", 'S', 1},
    {"c_fund_bonus_type", 'S', 1},
    {"l_settle_speed", 'I', 0},
}};
// "svc_dailycancel", at the same session width as the issue and the modify.
inline constexpr std::array<TOrderedField, 7> kDailyCancelFields{{
    {"vc_session_id", 'S', 20},
    {"l_daily_instruction_no", 'I', 0},
    {"l_index_daily_modify", 'I', 0},
    {"l_cancel_operator", 'I', 0},
    {"vc_cancel_reason", 'S', 128},
    {"vc_mac", 'S', 20},
    {"vc_ip_address", 'S', 15},
}};

}  // namespace orders
