#pragma once
// The records of the batch instruction services ("bch_dailydirect", "bch_dailymodify",
// "bch_predirect", "bch_premodify"), their risk interaction and the flow approval. Members are
// named as the back office names the fields, in declaration order (the order of the
// "|"-joined form); a fresh record holds 0 and empty texts unless a default is written.

#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/frominstrinterface.h"

#include <QByteArray>
#include <QString>

namespace instructions {

// The pledged bond line and the cancel reply are the order services' own.
using orders::IN_DAILYBOND;
using orders::OUT_DAILYCANCEL;

// The instruction desks' cancel: the order services' one without the station's address.
class IN_DAILYCANCEL : public TInterfaceRecord {
public:
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_cancel_operator = 0;
    QString vc_cancel_reason;
    KW_RECORD(IN_DAILYCANCEL, KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify), KW_PROP(l_cancel_operator),
              KW_PROP(vc_cancel_reason))
};

class IN_DIRECT : public TInterfaceRecord {
public:
    int l_temp_no = 0;
    int l_instruction_no = 0;
    int l_daily_instruction_no = 0;
    int l_index_modify_instruction = 0;
    int l_index_daily_modify = 0;
    int l_fund_id = 0;
    int l_basecombi_id = 0;
    QString c_entrust_restrict;
    QString c_instruction_type;
    QString c_target_type;
    QString c_stock_target_type;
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
    int l_inquire_id = 0;
    int l_operator_no = 0;
    QString c_price_control_type;
    QString vc_inquire_info;
    QString c_arbi_type;
    QString c_exec_phase;
    int l_combitemplate_id = 0;
    QString vc_short_code;
    QString vc_long_code;
    int l_arbi_sets = 0;
    int l_toentr_sets = 0;
    QString c_etf_manual;
    double en_target_base = 0;
    QString vc_active_mode;
    QString vc_active_param;
    QString vc_other_param;
    QString c_judge_flow{QStringLiteral("1")};
    int l_deposit_count = 0;
    int l_schema_id = 0;
    int l_futurepluscof_count = 0;
    QString c_draft_flag{QStringLiteral("0")};
    QString c_source{QStringLiteral("1")};
    QString vc_source_no;
    QString c_cancel_approve_status;
    QString c_direct_approve_status;
    int l_invest_adviser = 0;
    QString c_nextday_trade;
    KW_RECORD(IN_DIRECT, KW_PROP(l_temp_no), KW_PROP(l_instruction_no), KW_PROP(l_daily_instruction_no),
              KW_PROP(l_index_modify_instruction), KW_PROP(l_index_daily_modify), KW_PROP(l_fund_id),
              KW_PROP(l_basecombi_id), KW_PROP(c_entrust_restrict), KW_PROP(c_instruction_type), KW_PROP(c_target_type),
              KW_PROP(c_stock_target_type), KW_PROP(en_target_value), KW_PROP(l_begin_date), KW_PROP(l_begin_time),
              KW_PROP(l_end_date), KW_PROP(l_end_time), KW_PROP(c_instruction_level), KW_PROP(l_trade_rival_no),
              KW_PROP(l_settle_speed), KW_PROP(l_hg_days), KW_PROP(c_first_settle_type), KW_PROP(c_second_settle_type),
              KW_PROP(l_first_settle_date), KW_PROP(l_second_settle_date), KW_PROP(c_require_origin),
              KW_PROP(c_purpose_type), KW_PROP(c_power_type), KW_PROP(vc_etf_code), KW_PROP(l_direct_operator),
              KW_PROP(l_direct_instead_operator), KW_PROP(vc_summary), KW_PROP(l_modify_operator), KW_PROP(vc_modify_reason),
              KW_PROP(l_stock_count), KW_PROP(l_bond_count), KW_PROP(c_judge_risk), KW_PROP(c_trade_reason),
              KW_PROP(c_busin_class), KW_PROP(c_judge_availablebalance), KW_PROP(c_judge_availableamount),
              KW_PROP(l_batch_serial_no), KW_PROP(l_group_id), KW_PROP(l_bail_count), KW_PROP(c_owner_bailtype),
              KW_PROP(c_rival_bailtype), KW_PROP(c_etf_auto), KW_PROP(vc_broker_no), KW_PROP(vc_external_no),
              KW_PROP(l_inquire_id), KW_PROP(l_operator_no), KW_PROP(c_price_control_type), KW_PROP(vc_inquire_info),
              KW_PROP(c_arbi_type), KW_PROP(c_exec_phase), KW_PROP(l_combitemplate_id), KW_PROP(vc_short_code),
              KW_PROP(vc_long_code), KW_PROP(l_arbi_sets), KW_PROP(l_toentr_sets), KW_PROP(c_etf_manual),
              KW_PROP(en_target_base), KW_PROP(vc_active_mode), KW_PROP(vc_active_param), KW_PROP(vc_other_param),
              KW_PROP(c_judge_flow), KW_PROP(l_deposit_count), KW_PROP(l_schema_id), KW_PROP(l_futurepluscof_count),
              KW_PROP(c_draft_flag), KW_PROP(c_source), KW_PROP(vc_source_no), KW_PROP(c_cancel_approve_status),
              KW_PROP(c_direct_approve_status), KW_PROP(l_invest_adviser), KW_PROP(c_nextday_trade))
};

// The daily services' line and the batch services' own fields after it.
class IN_DAILYSTOCK : public orders::IN_DAILYSTOCK {
public:
    double l_daily_maxamount = 0;
    double en_daily_maxbalance = 0;
    double en_estimate_fee = 0;
    int l_combi_arbi_sets = 0;
    int l_combi_toentr_sets = 0;
    int l_other_combi_id = 0;
    QString c_other_invest_type;
    double en_basis = 0;
    double en_rate_exchage = 1.0;
    int l_inquire_id = 0;
    int l_begin_date = 0;
    int l_begin_time = 0;
    int l_end_date = 0;
    int l_end_time = 0;
    int l_trade_rival_no = 0;
    QString vc_engaged_no;
    int l_second_settle_date = 0;
    QString c_second_settle_type;
    int l_stock_serial_no = 0;
    int l_quotation_operator = 0;
    double en_spring_price = 0;
    QString vc_rivaltrader_name;
    int l_rivalaccount_no = 0;
    QString c_trade_type;
    QString vc_rival_seat;
    QString c_clear_type;
    int l_trade_date = 0;
    QString c_full_flag;
    KW_RECORD(IN_DAILYSTOCK, KW_PROP(vc_inter_code), KW_PROP(c_entrust_direction), KW_PROP(l_amount), KW_PROP(en_balance),
              KW_PROP(c_price_type), KW_PROP(en_price1), KW_PROP(en_fact_price), KW_PROP(en_profit_ratio),
              KW_PROP(en_interest), KW_PROP(c_invest_type), KW_PROP(c_cash_control_type), KW_PROP(c_stock_control_type),
              KW_PROP(l_basecombi_id), KW_PROP(c_market_no), KW_PROP(vc_other_inter_code), KW_PROP(c_exceed_flag),
              KW_PROP(en_fee), KW_PROP(l_contract_no), KW_PROP(c_amount_balance_flag), KW_PROP(l_fund_id),
              KW_PROP(en_earnest_balance), KW_PROP(en_price2), KW_PROP(en_instr_target_ratio),
              KW_PROP(en_combi_target_ratio), KW_PROP(en_interest_payment_balance), KW_PROP(c_risk_influence_flag),
              KW_PROP(c_fund_bonus_type), KW_PROP(l_settle_speed), KW_PROP(l_first_settle_date),
              KW_PROP(c_first_settle_type), KW_PROP(l_daily_maxamount), KW_PROP(en_daily_maxbalance),
              KW_PROP(en_estimate_fee), KW_PROP(l_combi_arbi_sets), KW_PROP(l_combi_toentr_sets), KW_PROP(l_other_combi_id),
              KW_PROP(c_other_invest_type), KW_PROP(en_basis), KW_PROP(en_rate_exchage), KW_PROP(l_inquire_id),
              KW_PROP(l_begin_date), KW_PROP(l_begin_time), KW_PROP(l_end_date), KW_PROP(l_end_time),
              KW_PROP(l_trade_rival_no), KW_PROP(vc_engaged_no), KW_PROP(l_second_settle_date),
              KW_PROP(c_second_settle_type), KW_PROP(l_stock_serial_no), KW_PROP(l_quotation_operator),
              KW_PROP(en_spring_price), KW_PROP(vc_rivaltrader_name), KW_PROP(l_rivalaccount_no), KW_PROP(c_trade_type),
              KW_PROP(vc_rival_seat), KW_PROP(c_clear_type), KW_PROP(l_trade_date), KW_PROP(c_full_flag))
};

class IN_DAILYDEPOSIT : public TInterfaceRecord {
public:
    QString vc_inter_no;
    QString vc_account_no;
    QString vc_account_name;
    QString vc_place;
    int l_bank = 0;
    QString vc_minor_bank;
    QString vc_deposit_owner;
    double en_rate = 0;
    int l_limit_time = 0;
    QString vc_remark;
    int l_expire_date = 0;
    int l_notify_days = 0;
    int l_draw_date = 0;
    QString c_draw_type;
    int l_notify_date = 0;
    int l_deposit_confirm_no = 0;
    int l_confirm_no = 0;
    int l_interest_start_date = 0;
    QString c_auto_redeposit;
    QString c_interest_deposit;
    QString vc_receipt_no;
    QString c_interest_pay_type;
    QString c_deposit_type;
    QString vc_provincecode;
    QString vc_cityno;
    int l_basecombi_id = 0;
    int l_fund_id = 0;
    QString c_advance_limit_flag;
    double en_advance_rate = 0;
    QString c_limit_unit;
    KW_RECORD(IN_DAILYDEPOSIT, KW_PROP(vc_inter_no), KW_PROP(vc_account_no), KW_PROP(vc_account_name), KW_PROP(vc_place),
              KW_PROP(l_bank), KW_PROP(vc_minor_bank), KW_PROP(vc_deposit_owner), KW_PROP(en_rate), KW_PROP(l_limit_time),
              KW_PROP(vc_remark), KW_PROP(l_expire_date), KW_PROP(l_notify_days), KW_PROP(l_draw_date), KW_PROP(c_draw_type),
              KW_PROP(l_notify_date), KW_PROP(l_deposit_confirm_no), KW_PROP(l_confirm_no), KW_PROP(l_interest_start_date),
              KW_PROP(c_auto_redeposit), KW_PROP(c_interest_deposit), KW_PROP(vc_receipt_no), KW_PROP(c_interest_pay_type),
              KW_PROP(c_deposit_type), KW_PROP(vc_provincecode), KW_PROP(vc_cityno), KW_PROP(l_basecombi_id),
              KW_PROP(l_fund_id), KW_PROP(c_advance_limit_flag), KW_PROP(en_advance_rate), KW_PROP(c_limit_unit))
};

class IN_DAILYRATEEXCHANGE : public TInterfaceRecord {
public:
    QString c_exchange_type;
    QString vc_limit_time;
    int l_begin_date = 0;
    int l_end_date = 0;
    int l_first_begin_date = 0;
    QString c_owner_rate_type;
    double en_owner_rate = 0;
    QString vc_owner_pay_period;
    QString c_owner_calc_method;
    QString c_owner_day_type;
    QString vc_owner_rate_period;
    int l_owner_first_rate_date = 0;
    int l_owner_first_pay_date = 0;
    QString c_owner_calc_days_type;
    QString c_owner_pay_date_type;
    QString c_owner_bail_changeflag;
    int l_owner_bail_submit_date = 0;
    QString c_rival_rate_type;
    double en_rival_rate = 0;
    QString vc_rival_pay_period;
    QString c_rival_calc_method;
    QString c_rival_day_type;
    QString vc_rival_rate_period;
    int l_rival_first_rate_date = 0;
    int l_rival_first_pay_date = 0;
    QString c_rival_calc_days_type;
    QString c_rival_pay_date_type;
    QString c_rival_bail_changeflag;
    int l_rival_bail_submit_date = 0;
    int l_trade_date = 0;
    KW_RECORD(IN_DAILYRATEEXCHANGE, KW_PROP(c_exchange_type), KW_PROP(vc_limit_time), KW_PROP(l_begin_date),
              KW_PROP(l_end_date), KW_PROP(l_first_begin_date), KW_PROP(c_owner_rate_type), KW_PROP(en_owner_rate),
              KW_PROP(vc_owner_pay_period), KW_PROP(c_owner_calc_method), KW_PROP(c_owner_day_type),
              KW_PROP(vc_owner_rate_period), KW_PROP(l_owner_first_rate_date), KW_PROP(l_owner_first_pay_date),
              KW_PROP(c_owner_calc_days_type), KW_PROP(c_owner_pay_date_type), KW_PROP(c_owner_bail_changeflag),
              KW_PROP(l_owner_bail_submit_date), KW_PROP(c_rival_rate_type), KW_PROP(en_rival_rate),
              KW_PROP(vc_rival_pay_period), KW_PROP(c_rival_calc_method), KW_PROP(c_rival_day_type),
              KW_PROP(vc_rival_rate_period), KW_PROP(l_rival_first_rate_date), KW_PROP(l_rival_first_pay_date),
              KW_PROP(c_rival_calc_days_type), KW_PROP(c_rival_pay_date_type), KW_PROP(c_rival_bail_changeflag),
              KW_PROP(l_rival_bail_submit_date), KW_PROP(l_trade_date))
};

class IN_TREATYHGDETAIL : public TInterfaceRecord {
public:
    int l_fund_id = 0;
    int l_basecombi_id = 0;
    QString c_entrust_direction;
    QString vc_inter_code;
    int l_hg_days = 0;
    double en_hg_ratio = 0;
    QString c_market_no;
    int l_trade_rival_no = 0;
    int l_start_date = 0;
    int l_end_date = 0;
    double en_instr_balance = 0;
    QString c_fund_across{QStringLiteral("0")};
    int l_redeem_liquidate = 0;
    QString c_first_settle_type;
    QString c_second_settle_type;
    int l_second_trade_rival_no = 0;
    double en_instr_redeem_balance = 0;
    KW_RECORD(IN_TREATYHGDETAIL, KW_PROP(l_fund_id), KW_PROP(l_basecombi_id), KW_PROP(c_entrust_direction),
              KW_PROP(vc_inter_code), KW_PROP(l_hg_days), KW_PROP(en_hg_ratio), KW_PROP(c_market_no),
              KW_PROP(l_trade_rival_no), KW_PROP(l_start_date), KW_PROP(l_end_date), KW_PROP(en_instr_balance),
              KW_PROP(c_fund_across), KW_PROP(l_redeem_liquidate), KW_PROP(c_first_settle_type),
              KW_PROP(c_second_settle_type), KW_PROP(l_second_trade_rival_no), KW_PROP(en_instr_redeem_balance))
};

class IN_BATCH_DIRECT : public TInterfaceRecord {
public:
    int l_instr_count = 0;
    QString c_batch_type;
    QString c_warningrisk_mode{QStringLiteral("1")};
    KW_RECORD(IN_BATCH_DIRECT, KW_PROP(l_instr_count), KW_PROP_TYPE(c_batch_type, "String1"),
              KW_PROP_TYPE(c_warningrisk_mode, "String1"))
};

// The packed batch request's lines beside its IN_BATCH_DIRECT and IN_DIRECT fields: each a nested
// packet of its rows (IN_DAILYSTOCK, IN_DAILYBOND, ...), empty when there are none.
class IN_BATCH_LINES : public TInterfaceRecord {
public:
    QByteArray Stock, Bond, Deposit, Rateexchange, TreatyHGDetail, FuturePlusCof;
    KW_RECORD(IN_BATCH_LINES, KW_PROP(Stock), KW_PROP(Bond), KW_PROP(Deposit), KW_PROP(Rateexchange),
              KW_PROP(TreatyHGDetail), KW_PROP(FuturePlusCof))
};

// A packed batch cancel may carry its IN_DAILYCANCEL rows nested in one field.
class IN_BATCH_CANCEL : public TInterfaceRecord {
public:
    QByteArray Cancel;
    KW_RECORD(IN_BATCH_CANCEL, KW_PROP(Cancel))
};

class IN_INSTR_INTERACTION : public TInterfaceRecord {
public:
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_instruction_no = 0;
    int l_index_modify_instruction = 0;
    QString c_interaction_type;
    QString c_source{QStringLiteral("1")};
    KW_RECORD(IN_INSTR_INTERACTION, KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify),
              KW_PROP(l_instruction_no), KW_PROP(l_index_modify_instruction), KW_PROP(c_interaction_type), KW_PROP(c_source))
};

class OUT_INSTRUCTION : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    int l_warn_code = 0;
    QString vc_warn_msg;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_instruction_no = 0;
    int l_index_modify_instruction = 0;
    int l_operator_no = 0;
    KW_RECORD(OUT_INSTRUCTION, KW_PROP(ErrCode), KW_PROP(ErrMsg), KW_PROP(l_warn_code), KW_PROP(vc_warn_msg),
              KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify), KW_PROP(l_instruction_no),
              KW_PROP(l_index_modify_instruction), KW_PROP(l_operator_no))
};

class OUT_BATCH_DAILYDIRECT : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    int l_succes_count = 0;
    int l_warn_count = 0;
    int l_failed_count = 0;
    QString c_risk_interaction;
    QString c_need_flow_approve;
    QString c_need_risk_approve;
    KW_RECORD(OUT_BATCH_DAILYDIRECT, KW_PROP(ErrCode), KW_PROP(ErrMsg), KW_PROP(l_succes_count), KW_PROP(l_warn_count),
              KW_PROP(l_failed_count), KW_PROP(c_risk_interaction), KW_PROP(c_need_flow_approve),
              KW_PROP(c_need_risk_approve))
};

// The packed form of a batch reply: OUT_BATCH_DAILYDIRECT's totals (the code and text in small
// letters) and the successes, warnings and failures as nested packets of OUT_DAILYRECODE rows.
class OUT_BATCH_PACKED : public TInterfaceRecord {
public:
    int errcode = 0;
    QString errmsg;
    int l_succes_count = 0;
    int l_warn_count = 0;
    int l_failed_count = 0;
    QString c_risk_interaction;
    QString c_need_flow_approve;
    QString c_need_risk_approve;
    QByteArray Succeses, Warns, Fails;
    KW_RECORD(OUT_BATCH_PACKED, KW_PROP(errcode), KW_PROP_TYPE(errmsg, "String255"), KW_PROP(l_succes_count),
              KW_PROP(l_warn_count), KW_PROP(l_failed_count), KW_PROP_TYPE(c_risk_interaction, "String1"),
              KW_PROP_TYPE(c_need_flow_approve, "String1"), KW_PROP_TYPE(c_need_risk_approve, "String1"), KW_PROP(Succeses),
              KW_PROP(Warns), KW_PROP(Fails))
};

class OUT_DAILYRECODE : public TInterfaceRecord {
public:
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_instruction_no = 0;
    int l_index_modify_instruction = 0;
    int l_fund_id = 0;
    int l_combi_id = 0;
    int l_temp_no = 0;
    int l_service_code = 0;
    QString vc_service_msg;
    KW_RECORD(OUT_DAILYRECODE, KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify), KW_PROP(l_instruction_no),
              KW_PROP(l_index_modify_instruction), KW_PROP(l_fund_id), KW_PROP(l_combi_id), KW_PROP(l_temp_no),
              KW_PROP(l_service_code), KW_PROP(vc_service_msg))
};
// The automatic approval of one step of an instruction's flow ("svc_flow_approve").
class IN_FLOW_APPROVE : public TInterfaceRecord {
public:
    int L_DAILY_INSTRUCTION_NO = 0;
    int L_INDEX_DAILY_MODIFY = 0;
    int L_DATE = 0;
    int L_TIME = 0;
    int L_APPROVE_OPERATOR = 0;
    int l_company_no = 0;
    int l_operator_no = 0;
    QString C_APPROVE_STATUS;
    QString VC_REASON;
    KW_RECORD(IN_FLOW_APPROVE, KW_PROP(L_DAILY_INSTRUCTION_NO), KW_PROP(L_INDEX_DAILY_MODIFY), KW_PROP(L_DATE),
              KW_PROP(L_TIME), KW_PROP(L_APPROVE_OPERATOR), KW_PROP(l_company_no), KW_PROP(l_operator_no),
              KW_PROP(C_APPROVE_STATUS), KW_PROP(VC_REASON))
};

}  // namespace instructions
