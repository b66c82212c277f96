/*
 * Declares one flat record and nothing else: numbers start at 0 and texts empty, a caller sets the
 * members that apply, and KW_RECORD ties each of them to the record base as a named field. The
 * class checks and converts nothing itself, so whatever the caller leaves in a member is what gets
 * packed.
 */
#pragma once
// The out-settlement operation of one pending settlement, packed for "svc_SettleMgt" (settle),
// "svc_SettleMgtRB" (trace back) and "svc_SettleChk" (submit for review): every member a
// field, sorted by name, strings 50 wide, doubles with the packer's 12 decimals.

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

// A new member needs two edits, its declaration and its KW_PROP entry. Because the fields are
// sorted by name, the position in either list does not decide the place in the packet; renaming a
// member can move it.
class IN_SETTLEMG : public TInterfaceRecord {
public:
    int l_serial_no = 0;
    int l_date = 0;
    // Text in spite of the l_ prefix, so unset means an empty string and not 0.
    QString l_settle_flag;
    QString c_deal_type;
    double en_occur_balance = 0;
    int l_occur_amount = 0;
    double en_subject_balance = 0;
    int l_operator_no = 0;
    QString c_check_status;
    int l_subject_no = 0;
    QString vc_remark;
    int l_check_date = 0;
    int l_check_operator = 0;
    int l_trade_date = 0;
    double en_price = 0;
    int l_settle_content = 0;
    int l_settle_date = 0;
    int l_time = 0;
    int l_fund_id = 0;
    int l_asset_id = 0;
    int l_basecombi_id = 0;
    QString vc_original_no;
    int l_busin_flag = 0;
    double en_settle_balance = 0;
    // A double, whereas l_occur_amount is an int: a fraction survives here but would be cut off
    // there.
    double l_settle_amount = 0;
    QString c_entrust_direction;
    QString c_market_no;
    QString c_settle_type;
    QString c_busin_pro_type;
    QString vc_currency_no;
    QString vc_computer_name;
    QString vc_mac;
    QString vc_volserial_no;
    int l_other_busin_flag = 0;
    double en_other_busin_balance = 0;
    QString c_rollback_flag;
    QString c_status;
    KW_RECORD(IN_SETTLEMG, KW_PROP(l_serial_no), KW_PROP(l_date), KW_PROP(l_settle_flag), KW_PROP(c_deal_type),
              KW_PROP(en_occur_balance), KW_PROP(l_occur_amount), KW_PROP(en_subject_balance), KW_PROP(l_operator_no),
              KW_PROP(c_check_status), KW_PROP(l_subject_no), KW_PROP(vc_remark), KW_PROP(l_check_date),
              KW_PROP(l_check_operator), KW_PROP(l_trade_date), KW_PROP(en_price), KW_PROP(l_settle_content),
              KW_PROP(l_settle_date), KW_PROP(l_time), KW_PROP(l_fund_id), KW_PROP(l_asset_id), KW_PROP(l_basecombi_id),
              KW_PROP(vc_original_no), KW_PROP(l_busin_flag), KW_PROP(en_settle_balance), KW_PROP(l_settle_amount),
              KW_PROP(c_entrust_direction), KW_PROP(c_market_no), KW_PROP(c_settle_type), KW_PROP(c_busin_pro_type),
              KW_PROP(vc_currency_no), KW_PROP(vc_computer_name), KW_PROP(vc_mac), KW_PROP(vc_volserial_no),
              KW_PROP(l_other_busin_flag), KW_PROP(en_other_busin_balance), KW_PROP(c_rollback_flag), KW_PROP(c_status))
};
