#pragma once
// Day-end liquidation: the step services' request and reply rows, the data request handed to
// the data-receiving agent and the message it travels on, and the cash and position changes
// that book a difference against the broker onto a unit; the corporate-action row of the
// maintenance window.

#include "framework/data/middleware/interfacepublic.h"

#include <QLatin1StringView>
#include <QString>

#include <array>

namespace liquidate_layout {

// The flow's message: published with kDataRequestFilter to the data-receiving agent, which
// announces progress with kProgressFilter.
inline constexpr QLatin1StringView kLiquidateMessage{"1010"};
inline constexpr QLatin1StringView kDataRequestFilter{"1012"};
inline constexpr QLatin1StringView kProgressFilter{"1013"};

// The data request, one row per account, in this field order.
inline constexpr int kDataRequestWidth = 256;
inline constexpr std::array<TOrderedField, 9> kDataRequestFields{{
    {"sDataType", 'S', kDataRequestWidth},
    {"iFundID", 'I', 0},
    {"iLiquiDate", 'I', 0},
    {"FBranchCode", 'S', kDataRequestWidth},
    {"FCapitalAccount", 'S', kDataRequestWidth},
    {"FCapitalPassword", 'S', kDataRequestWidth},
    {"FOpCode", 'S', kDataRequestWidth},
    {"FOpPassword", 'S', kDataRequestWidth},
    {"FBrokerLoginType", 'S', kDataRequestWidth},
}};

}  // namespace liquidate_layout

// A step service's request row (svc_getData, svc_getData2, svc_clearing, svc_settle,
// svc_clearinit).
class IN_CLEARSTEP : public TInterfaceRecord {
public:
    int l_fund_id = 0;
    KW_RECORD(IN_CLEARSTEP, KW_PROP(l_fund_id))
};

// A step service's answer for one account; l_error_no 0 is success.
class OUT_CLEARSTEP : public TInterfaceRecord {
public:
    int l_fund_id = 0;
    int l_error_no = 0;
    QString vc_error_msg;
    KW_RECORD(OUT_CLEARSTEP, KW_PROP(l_fund_id), KW_PROP(l_error_no), KW_PROP_TYPE(vc_error_msg, "String255"))
};

// A market to initialise (svc_marketinit), one row each.
class IN_MARKETINIT : public TInterfaceRecord {
public:
    QString c_market_no;
    KW_RECORD(IN_MARKETINIT, KW_PROP_TYPE(c_market_no, "String256"))
};

// A row of the data request (its fields laid out as liquidate_layout::kDataRequestFields
// orders them): the step's data ("trade", "liquid" or "asset") of one account and its broker
// login, as stored.
class IN_DATAREQUEST : public TInterfaceRecord {
public:
    QString sDataType;
    int iFundID = 0;
    int iLiquiDate = 0;
    QString FBranchCode, FCapitalAccount, FCapitalPassword, FOpCode, FOpPassword, FBrokerLoginType;
    KW_RECORD(IN_DATAREQUEST, KW_PROP_TYPE(sDataType, "String256"), KW_PROP(iFundID), KW_PROP(iLiquiDate),
              KW_PROP_TYPE(FBranchCode, "String256"), KW_PROP_TYPE(FCapitalAccount, "String256"),
              KW_PROP_TYPE(FCapitalPassword, "String256"), KW_PROP_TYPE(FOpCode, "String256"),
              KW_PROP_TYPE(FOpPassword, "String256"), KW_PROP_TYPE(FBrokerLoginType, "String256"))
};

// A market initialisation's answer for one market (svc_marketinit); l_error_no 0 is success.
class OUT_MARKETINIT : public TInterfaceRecord {
public:
    QString c_market_no;
    int l_error_no = 0;
    QString vc_error_msg;
    KW_RECORD(OUT_MARKETINIT, KW_PROP_TYPE(c_market_no, "String256"), KW_PROP(l_error_no),
              KW_PROP_TYPE(vc_error_msg, "String255"))
};

// A cash change of a unit (svc_change_astEx).
class IN_ASSETCHANGE : public TInterfaceRecord {
public:
    int l_single_kind = 0;
    int l_rollback = 0;
    QString c_judge_check;
    double en_occur_share = 0;
    int l_busin_no = 0;
    int l_batch_no = 0;
    int l_date = 0;
    int l_fund_id = 0;
    int l_asset_id = 0;
    int l_target_fund = 0;
    int l_target_asset = 0;
    int l_operate_enable_date = 0;
    int l_operate_disable_date = 0;
    int l_operator_no = 0;
    int l_check_operator = 0;
    int l_frozen_no = 0;
    double en_occur_balance = 0;
    QString c_check_flag, vc_busin_opflag, vc_currency_no, vc_memo, vc_inter_memo, vc_check_memo, c_enable_point,
        vc_computer_name, vc_mac, vc_volserial_no, c_deal_flag, vc_broker_no, vc_channel_no, vc_capital_password,
        vc_bank_password, vc_bank_no, c_transfer_direction, vc_ip_address, vc_capital_account, c_business_status,
        c_entrust_way, vc_op_station;
    KW_RECORD(IN_ASSETCHANGE, KW_PROP(l_single_kind), KW_PROP(l_rollback), KW_PROP(c_judge_check), KW_PROP(en_occur_share),
              KW_PROP(l_busin_no), KW_PROP(l_batch_no), KW_PROP(l_date), KW_PROP(l_fund_id), KW_PROP(l_asset_id),
              KW_PROP(l_target_fund), KW_PROP(l_target_asset), KW_PROP(l_operate_enable_date),
              KW_PROP(l_operate_disable_date), KW_PROP(l_operator_no), KW_PROP(l_check_operator), KW_PROP(l_frozen_no),
              KW_PROP(en_occur_balance), KW_PROP(c_check_flag), KW_PROP(vc_busin_opflag), KW_PROP(vc_currency_no),
              KW_PROP(vc_memo), KW_PROP(vc_inter_memo), KW_PROP(vc_check_memo), KW_PROP(c_enable_point),
              KW_PROP(vc_computer_name), KW_PROP(vc_mac), KW_PROP(vc_volserial_no), KW_PROP(c_deal_flag),
              KW_PROP(vc_broker_no), KW_PROP(vc_channel_no), KW_PROP(vc_capital_password), KW_PROP(vc_bank_password),
              KW_PROP(vc_bank_no), KW_PROP(c_transfer_direction), KW_PROP(vc_ip_address), KW_PROP(vc_capital_account),
              KW_PROP(c_business_status), KW_PROP(c_entrust_way), KW_PROP(vc_op_station))
};

// A position change of a combination (svc_changestockEx).
class IN_CHANGESTOCK : public TInterfaceRecord {
public:
    QString c_influence_std_available;
    int l_detail_id = 0;
    int l_olddetail_id = 0;
    int l_open_date = 0;
    int l_open_time = 0;
    int l_busin_no = 0;
    int l_batch_no = 0;
    int l_date = 0;
    int l_fund_id = 0;
    int l_basecombi_id = 0;
    int l_target_fund = 0;
    int l_target_combi = 0;
    int l_operate_enable_date = 0;
    int l_operate_disable_date = 0;
    int l_operator_no = 0;
    int l_frozen_no = 0;
    int l_check_operator = 0;
    double en_price = 0;
    double en_occur_amount = 0;
    double en_occur_cost = 0;
    double en_occur_profit = 0;
    QString c_invest_type, c_target_invest_type, c_adjust_invest, c_deal_flag, vc_stockholder_id, vc_bind_seat,
        vc_inter_code, c_check_flag, vc_busin_opflag, vc_currency_no, vc_memo, vc_inter_memo, vc_check_memo, c_enable_point,
        vc_computer_name, vc_mac, vc_volserial_no, c_adjust_asset, c_position_flag;
    KW_RECORD(IN_CHANGESTOCK, KW_PROP(c_influence_std_available), KW_PROP(l_detail_id), KW_PROP(l_olddetail_id),
              KW_PROP(l_open_date), KW_PROP(l_open_time), KW_PROP(l_busin_no), KW_PROP(l_batch_no), KW_PROP(l_date),
              KW_PROP(l_fund_id), KW_PROP(l_basecombi_id), KW_PROP(l_target_fund), KW_PROP(l_target_combi),
              KW_PROP(l_operate_enable_date), KW_PROP(l_operate_disable_date), KW_PROP(l_operator_no), KW_PROP(l_frozen_no),
              KW_PROP(l_check_operator), KW_PROP(en_price), KW_PROP(en_occur_amount), KW_PROP(en_occur_cost),
              KW_PROP(en_occur_profit), KW_PROP(c_invest_type), KW_PROP(c_target_invest_type), KW_PROP(c_adjust_invest),
              KW_PROP(c_deal_flag), KW_PROP(vc_stockholder_id), KW_PROP(vc_bind_seat), KW_PROP(vc_inter_code),
              KW_PROP(c_check_flag), KW_PROP(vc_busin_opflag), KW_PROP(vc_currency_no), KW_PROP(vc_memo),
              KW_PROP(vc_inter_memo), KW_PROP(vc_check_memo), KW_PROP(c_enable_point), KW_PROP(vc_computer_name),
              KW_PROP(vc_mac), KW_PROP(vc_volserial_no), KW_PROP(c_adjust_asset), KW_PROP(c_position_flag))
};

// The change services' answer: ErrCode 0 is success.
class OUT_LIQUIDCHANGE : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    KW_RECORD(OUT_LIQUIDCHANGE, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"))
};

// A corporate-action row for svc_corpaction; opttype 1 add, 2 delete, 3 modify. A row is
// named by its group, its number in the group and its version (l_modify_no); a change moves it
// from l_oldgroup_no to l_corpaction_group_no.
class TSET_CORPACTIONINFO : public TInterfaceRecord {
public:
    int l_corpaction_group_no = 0, l_intergroup_no = 0, l_corpaction_no = 0;
    QString c_market_no, vc_inter_code, vc_business_type, c_manvol_flag, c_default_chosen;
    int l_ex_date = 0, l_deal_date = 0;
    double en_dividend_price = 0, en_issue_price = 0, en_stock_rate = 0, en_split_rate = 0;
    QString vc_currency;
    double en_tax_price = 0, en_tax_rate = 0, en_face_value = 0;
    QString vc_scrip_code;
    int l_scripstart_date = 0, l_scripend_date = 0;
    QString vc_corpaction_notes;
    int l_date = 0, l_lastupdate_date = 0, l_operator_no = 0;
    QString c_valid_flag, c_deal_flag, c_source_flag, c_status_flag;
    int l_modify_no = 0, l_record_date = 0, l_announcement_date = 0;
    QString c_execute_flag;
    int opttype = 0, l_oldgroup_no = 0;
    KW_RECORD(TSET_CORPACTIONINFO, KW_PROP(l_corpaction_group_no), KW_PROP(l_intergroup_no), KW_PROP(l_corpaction_no),
              KW_PROP(c_market_no), KW_PROP(vc_inter_code), KW_PROP(vc_business_type), KW_PROP(c_manvol_flag),
              KW_PROP(c_default_chosen), KW_PROP(l_ex_date), KW_PROP(l_deal_date), KW_PROP(en_dividend_price),
              KW_PROP(en_issue_price), KW_PROP(en_stock_rate), KW_PROP(en_split_rate), KW_PROP(vc_currency),
              KW_PROP(en_tax_price), KW_PROP(en_tax_rate), KW_PROP(en_face_value), KW_PROP(vc_scrip_code),
              KW_PROP(l_scripstart_date), KW_PROP(l_scripend_date), KW_PROP_TYPE(vc_corpaction_notes, "String4000"),
              KW_PROP(l_date), KW_PROP(l_lastupdate_date), KW_PROP(l_operator_no), KW_PROP(c_valid_flag),
              KW_PROP(c_deal_flag), KW_PROP(c_source_flag), KW_PROP(c_status_flag), KW_PROP(l_modify_no),
              KW_PROP(l_record_date), KW_PROP(l_announcement_date), KW_PROP(c_execute_flag), KW_PROP(opttype),
              KW_PROP(l_oldgroup_no))
};
