#pragma once
// The off-exchange business records: an open-fund instruction's execution confirmation, its
// deal confirmation and the reversal of each. Texts are 50 wide in the packet, floating
// fields go with the decimals the caller packs with.

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

namespace otc {

// The execution confirmation of one open-fund instruction line ("svc_OutBusiConf").
class OUTEXECUTEPARAM : public TInterfaceRecord {
public:
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    QString c_busin_class;
    int l_fund_id = 0;
    int l_basecombi_id = 0;
    QString c_invest_type;
    QString vc_inter_code;
    QString c_entrust_direction;
    QString c_market_no;
    double en_balance = 0;
    double en_cbalance = 0;
    double en_price = 0;
    double en_amount = 0;
    double en_fee_ratio = 0;
    double en_fee = 0;
    int l_operator_no = 0;
    QString c_exceed_flag;
    QString vc_in_intercode;
    double en_interest = 0;
    QString vc_remark;
    QString vc_stockholder_id;
    QString vc_seat_id;
    QString vc_regular_code;
    QString c_bonus_type;
    int l_in_combi_id = 0;
    QString c_in_invest_type;
    QString c_channel_no;
    QString l_batch_serial_no;
    QString vc_in_stockholder_id;
    QString vc_in_seat_id;
    int l_busin_flag = 0;
    int l_trade_date = 0;
    QString c_full_flag;
    KW_RECORD(OUTEXECUTEPARAM, KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify), KW_PROP(c_busin_class),
              KW_PROP(l_fund_id), KW_PROP(l_basecombi_id), KW_PROP(c_invest_type), KW_PROP(vc_inter_code),
              KW_PROP(c_entrust_direction), KW_PROP(c_market_no), KW_PROP(en_balance), KW_PROP(en_cbalance),
              KW_PROP(en_price), KW_PROP(en_amount), KW_PROP(en_fee_ratio), KW_PROP(en_fee), KW_PROP(l_operator_no),
              KW_PROP(c_exceed_flag), KW_PROP(vc_in_intercode), KW_PROP(en_interest), KW_PROP(vc_remark),
              KW_PROP(vc_stockholder_id), KW_PROP(vc_seat_id), KW_PROP(vc_regular_code), KW_PROP(c_bonus_type),
              KW_PROP(l_in_combi_id), KW_PROP(c_in_invest_type), KW_PROP(c_channel_no), KW_PROP(l_batch_serial_no),
              KW_PROP(vc_in_stockholder_id), KW_PROP(vc_in_seat_id), KW_PROP(l_busin_flag), KW_PROP(l_trade_date),
              KW_PROP(c_full_flag))
};

// Takes back one execution confirmation of the day ("svc_OBC_RB").
class EXECUTEROLLBACKPARAM : public TInterfaceRecord {
public:
    int l_date = 0;
    int l_confirm_no = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    KW_RECORD(EXECUTEROLLBACKPARAM, KW_PROP(l_date), KW_PROP(l_confirm_no), KW_PROP(l_daily_instruction_no),
              KW_PROP(l_index_daily_modify))
};

// The deal confirmation of an execution ("svc_OutBusiDeal"); the station fields are the
// workstation's, whatever the caller set.
class OUTDEALPARAM : public TInterfaceRecord {
public:
    int l_execconfirm_no = 0;
    int l_date = 0;
    int l_confirm_date = 0;
    int l_deal_date = 0;
    int l_fa_confirm_date = 0;
    int l_time = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    QString c_busin_class;
    QString c_busin_pro_type;
    int l_fund_id = 0;
    int l_basecombi_id = 0;
    QString c_invest_type;
    QString vc_inter_code;
    double en_in_balance = 0;
    double en_in_amount = 0;
    double en_in_price = 0;
    double en_in_fee = 0;
    QString c_entrust_direction;
    QString c_market_no;
    double en_balance = 0;
    double en_back_balance = 0;
    double en_cbalance = 0;
    double en_amount = 0;
    double en_price = 0;
    double en_fee_ratio = 0;
    double en_fee = 0;
    int l_operator_no = 0;
    QString c_exceed_flag;
    QString vc_in_intercode;
    int l_rival_id = 0;
    QString c_settle_type;
    int l_settle_date = 0;
    double en_interest = 0;
    QString vc_remark;
    QString vc_stockholder_id;
    QString vc_seat_id;
    QString vc_warrant_code;
    double en_warrant_amount = 0;
    int l_warrant_combi = 0;
    QString vc_computer_name;
    QString vc_mac;
    QString vc_volserial_no;
    QString vc_regular_code;
    int l_in_combi_id = 0;
    QString c_in_invest_type;
    int l_batch_serial_no = 0;
    KW_RECORD(OUTDEALPARAM, KW_PROP(l_execconfirm_no), KW_PROP(l_date), KW_PROP(l_confirm_date), KW_PROP(l_deal_date),
              KW_PROP(l_fa_confirm_date), KW_PROP(l_time), KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify),
              KW_PROP(c_busin_class), KW_PROP(c_busin_pro_type), KW_PROP(l_fund_id), KW_PROP(l_basecombi_id),
              KW_PROP(c_invest_type), KW_PROP(vc_inter_code), KW_PROP(en_in_balance), KW_PROP(en_in_amount),
              KW_PROP(en_in_price), KW_PROP(en_in_fee), KW_PROP(c_entrust_direction), KW_PROP(c_market_no),
              KW_PROP(en_balance), KW_PROP(en_back_balance), KW_PROP(en_cbalance), KW_PROP(en_amount), KW_PROP(en_price),
              KW_PROP(en_fee_ratio), KW_PROP(en_fee), KW_PROP(l_operator_no), KW_PROP(c_exceed_flag),
              KW_PROP(vc_in_intercode), KW_PROP(l_rival_id), KW_PROP(c_settle_type), KW_PROP(l_settle_date),
              KW_PROP(en_interest), KW_PROP(vc_remark), KW_PROP(vc_stockholder_id), KW_PROP(vc_seat_id),
              KW_PROP(vc_warrant_code), KW_PROP(en_warrant_amount), KW_PROP(l_warrant_combi), KW_PROP(vc_computer_name),
              KW_PROP(vc_mac), KW_PROP(vc_volserial_no), KW_PROP(vc_regular_code), KW_PROP(l_in_combi_id),
              KW_PROP(c_in_invest_type), KW_PROP(l_batch_serial_no))
};

// Takes back one deal confirmation ("Svc_OBDeal_RB").
class DEALROLLBACKPARAM : public TInterfaceRecord {
public:
    int l_date = 0;
    int l_confirm_date = 0;
    int l_deal_date = 0;
    int l_execconfirm_no = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_fund_id = 0;
    int l_operator_no = 0;
    QString vc_remark;
    QString vc_computer_name;
    QString vc_mac;
    QString vc_volserial_no;
    KW_RECORD(DEALROLLBACKPARAM, KW_PROP(l_date), KW_PROP(l_confirm_date), KW_PROP(l_deal_date), KW_PROP(l_execconfirm_no),
              KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify), KW_PROP(l_fund_id), KW_PROP(l_operator_no),
              KW_PROP(vc_remark), KW_PROP(vc_computer_name), KW_PROP(vc_mac), KW_PROP(vc_volserial_no))
};

// The deal of a primary-market distribution instruction line (class "D", "svc_OutBusiDeal"):
// no execution stands before it, so the line is named by instruction, combination and bond.
class IN_PRIMARYMARKETDEAL : public TInterfaceRecord {
public:
    int l_execconfirm_no = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    QString c_busin_class;
    QString c_busin_pro_type;
    QString c_entrust_direction;
    int l_fund_id = 0;
    int l_basecombi_id = 0;
    QString c_market_no;
    QString vc_stockholder_id;
    QString vc_seat_id;
    QString c_invest_type;
    QString vc_inter_code;
    double en_balance = 0;
    double en_amount = 0;
    double en_price = 0;
    double en_fee_ratio = 0;
    double en_fee = 0;
    QString c_settle_type;
    int l_rival_id = 0;
    int l_rivalaccount_no = 0;
    int l_operator_no = 0;
    QString vc_remark;
    QString vc_computer_name;
    QString vc_mac;
    QString vc_volserial_no;
    KW_RECORD(IN_PRIMARYMARKETDEAL, KW_PROP(l_execconfirm_no), KW_PROP(l_daily_instruction_no),
              KW_PROP(l_index_daily_modify), KW_PROP(c_busin_class), KW_PROP(c_busin_pro_type), KW_PROP(c_entrust_direction),
              KW_PROP(l_fund_id), KW_PROP(l_basecombi_id), KW_PROP(c_market_no), KW_PROP(vc_stockholder_id),
              KW_PROP(vc_seat_id), KW_PROP(c_invest_type), KW_PROP(vc_inter_code), KW_PROP(en_balance), KW_PROP(en_amount),
              KW_PROP(en_price), KW_PROP(en_fee_ratio), KW_PROP(en_fee), KW_PROP(c_settle_type), KW_PROP(l_rival_id),
              KW_PROP(l_rivalaccount_no), KW_PROP(l_operator_no), KW_PROP(vc_remark), KW_PROP(vc_computer_name),
              KW_PROP(vc_mac), KW_PROP(vc_volserial_no))
};

// Takes back the deals of a primary-market instruction line ("Svc_OBDeal_RB").
class IN_PRIMARYMARKETDEALRB : public TInterfaceRecord {
public:
    int l_date = 0;
    int l_confirm_no = 0;
    int l_execconfirm_no = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_fund_id = 0;
    int l_basecombi_id = 0;
    QString c_invest_type;
    int l_operator_no = 0;
    QString vc_remark;
    QString vc_computer_name;
    QString vc_mac;
    QString vc_volserial_no;
    KW_RECORD(IN_PRIMARYMARKETDEALRB, KW_PROP(l_date), KW_PROP(l_confirm_no), KW_PROP(l_execconfirm_no),
              KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify), KW_PROP(l_fund_id), KW_PROP(l_basecombi_id),
              KW_PROP(c_invest_type), KW_PROP(l_operator_no), KW_PROP(vc_remark), KW_PROP(vc_computer_name), KW_PROP(vc_mac),
              KW_PROP(vc_volserial_no))
};

}  // namespace otc
