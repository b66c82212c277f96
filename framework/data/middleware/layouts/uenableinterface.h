/*
 * Pairs plain request records with the records of their reply rows. A caller fills the inputs and
 * gathers plain pointers to them in an input array; the answers come back as separately owned
 * records in the matching output array. Reply rows repeat identifying fields such as fund, unit,
 * currency or security code, so a row can be matched to its question by value and not only by
 * position. The older and the _NEW shapes differ in fields and order and cannot stand in for each
 * other.
 */
#pragma once
// The availability family of interface records: what is asked of "svc_qry_balance",
// "svc_qry_amount" and "svc_if_amount" and what their rows answer, in declaration order.

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

#include <memory>
#include <vector>

namespace orders {

// Asks by fund and asset unit. Members left alone hold 0 or an empty text, and nothing in the
// record tells an unset number from a real 0. The KW_PROP order is the field order, so a member
// inserted in the middle shifts the fields after it.
class QIN_BALANCE : public TInterfaceRecord {
public:
    int l_fund_id = 0;
    int l_asset_id = 0;
    QString c_market_no;
    int l_daily_instruction_no = 0;
    QString vc_currency_no;
    QString vc_query_type;
    KW_RECORD(QIN_BALANCE, KW_PROP(l_fund_id), KW_PROP(l_asset_id), KW_PROP(c_market_no), KW_PROP(l_daily_instruction_no),
              KW_PROP(vc_currency_no), KW_PROP(vc_query_type))
};

// One balance row, with its own error code and message in front. The figures start at 0, so a 0
// balance by itself does not show whether the query produced it; read ErrCode along with it.
class QOUT_BALANCE : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    int l_fund_id = 0;
    int l_asset_id = 0;
    QString vc_currency_no;
    double en_t0_balance = 0;
    double en_tn_balance = 0;
    double en_currency_t0_balance = 0;
    double en_currency_tn_balance = 0;
    double en_only_t0_balance = 0;
    KW_RECORD(QOUT_BALANCE, KW_PROP(ErrCode), KW_PROP(ErrMsg), KW_PROP(l_fund_id), KW_PROP(l_asset_id),
              KW_PROP(vc_currency_no), KW_PROP(en_t0_balance), KW_PROP(en_tn_balance), KW_PROP(en_currency_t0_balance),
              KW_PROP(en_currency_tn_balance), KW_PROP(en_only_t0_balance))
};

// Unlike the balance question, this one carries no fund or asset unit: the holding is named by
// l_basecombi_id, vc_inter_code, the stockholder and the seat.
class QIN_AMOUNT : public TInterfaceRecord {
public:
    QString c_entrust_direction;
    int l_daily_instruction_no = 0;
    int l_basecombi_id = 0;
    QString vc_inter_code;
    QString vc_stockholder_id;
    QString vc_seat_no;
    QString vc_query_type;
    KW_RECORD(QIN_AMOUNT, KW_PROP(c_entrust_direction), KW_PROP(l_daily_instruction_no), KW_PROP(l_basecombi_id),
              KW_PROP(vc_inter_code), KW_PROP(vc_stockholder_id), KW_PROP(vc_seat_no), KW_PROP(vc_query_type))
};

// Only l_basecombi_id and vc_inter_code come back from the question. Two requests that differ just
// in seat, stockholder or direction give rows that these two fields cannot tell apart.
class QOUT_AMOUNT : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    int l_basecombi_id = 0;
    QString vc_inter_code;
    // Amounts are doubles although their prefix is the one used for ints elsewhere; whole numbers
    // stay exact up to 2^53, far past the int limit of 2147483647.
    double l_t0_amount = 0;
    double l_tn_amount = 0;
    double l_hold_amount = 0;
    KW_RECORD(QOUT_AMOUNT, KW_PROP(ErrCode), KW_PROP(ErrMsg), KW_PROP(l_basecombi_id), KW_PROP(vc_inter_code),
              KW_PROP(l_t0_amount), KW_PROP(l_tn_amount), KW_PROP(l_hold_amount))
};

// Holds the fields of QIN_BALANCE and more. l_instruction_no stands before l_daily_instruction_no,
// which moves that field from fourth to fifth place, so code that reads by position cannot share
// an index between the two records.
class QIN_BALANCE_NEW : public TInterfaceRecord {
public:
    int l_fund_id = 0;
    int l_asset_id = 0;
    QString c_market_no;
    int l_instruction_no = 0;
    int l_daily_instruction_no = 0;
    QString vc_currency_no;
    QString vc_query_type;
    int l_query_count = 0;
    QString c_busin_class;
    QString c_amount_type;
    QString c_enable_point;
    QString c_need_exchange;
    // These three are ints, while the flags around them are texts; their unset value is therefore
    // 0 and not an empty string.
    int l_batch_serial_no = 0;
    int l_clear_speed = 0;
    int l_hg_days = 0;
    QString c_request;
    QString c_judge_date;
    KW_RECORD(QIN_BALANCE_NEW, KW_PROP(l_fund_id), KW_PROP(l_asset_id), KW_PROP(c_market_no), KW_PROP(l_instruction_no),
              KW_PROP(l_daily_instruction_no), KW_PROP(vc_currency_no), KW_PROP(vc_query_type), KW_PROP(l_query_count),
              KW_PROP(c_busin_class), KW_PROP(c_amount_type), KW_PROP(c_enable_point), KW_PROP(c_need_exchange),
              KW_PROP(l_batch_serial_no), KW_PROP(l_clear_speed), KW_PROP(l_hg_days), KW_PROP(c_request),
              KW_PROP(c_judge_date))
};

// Has no ErrCode or ErrMsg, unlike QOUT_BALANCE, so an error has to reach the caller by some way
// other than the row. The first field is l_fund_id here, where the older row starts with the error
// code.
class QOUT_BALANCE_NEW : public TInterfaceRecord {
public:
    int l_fund_id = 0;
    int l_asset_id = 0;
    QString vc_currency_no;
    double en_t0_balance = 0;
    double en_tn_balance = 0;
    double en_currency_t0_balance = 0;
    double en_currency_tn_balance = 0;
    double en_reference_balance = 0;
    double en_only_t0_balance = 0;
    double en_only_currency_t0_balance = 0;
    double en_t0_no_rz = 0;
    double en_tn_no_rz = 0;
    KW_RECORD(QOUT_BALANCE_NEW, KW_PROP(l_fund_id), KW_PROP(l_asset_id), KW_PROP(vc_currency_no), KW_PROP(en_t0_balance),
              KW_PROP(en_tn_balance), KW_PROP(en_currency_t0_balance), KW_PROP(en_currency_tn_balance),
              KW_PROP(en_reference_balance), KW_PROP(en_only_t0_balance), KW_PROP(en_only_currency_t0_balance),
              KW_PROP(en_t0_no_rz), KW_PROP(en_tn_no_rz))
};

// Shares its tail with QIN_BALANCE_NEW: from vc_query_type to c_judge_date both records list the
// same fields in the same order. Keep the two in step when that common part changes.
class QIN_AMOUNT_NEW : public TInterfaceRecord {
public:
    QString c_entrust_direction;
    int l_instruction_no = 0;
    int l_daily_instruction_no = 0;
    int l_basecombi_id = 0;
    QString vc_inter_code;
    QString vc_stockholder_id;
    QString vc_seat_no;
    // Comes between the seat and the query type, a place that has no counterpart in QIN_AMOUNT.
    QString c_invest_type;
    QString vc_query_type;
    int l_query_count = 0;
    QString c_busin_class;
    QString c_amount_type;
    QString c_enable_point;
    QString c_need_exchange;
    int l_batch_serial_no = 0;
    int l_clear_speed = 0;
    int l_hg_days = 0;
    QString c_request;
    QString c_judge_date;
    KW_RECORD(QIN_AMOUNT_NEW, KW_PROP(c_entrust_direction), KW_PROP(l_instruction_no), KW_PROP(l_daily_instruction_no),
              KW_PROP(l_basecombi_id), KW_PROP(vc_inter_code), KW_PROP(vc_stockholder_id), KW_PROP(vc_seat_no),
              KW_PROP(c_invest_type), KW_PROP(vc_query_type), KW_PROP(l_query_count), KW_PROP(c_busin_class),
              KW_PROP(c_amount_type), KW_PROP(c_enable_point), KW_PROP(c_need_exchange), KW_PROP(l_batch_serial_no),
              KW_PROP(l_clear_speed), KW_PROP(l_hg_days), KW_PROP(c_request), KW_PROP(c_judge_date))
};

// Returns c_invest_type besides the combination and the code, so rows for one security under
// different invest types stay distinguishable. Like the new balance row it has no error fields.
class QOUT_AMOUNT_NEW : public TInterfaceRecord {
public:
    int l_basecombi_id = 0;
    QString vc_inter_code;
    double l_t0_amount = 0;
    double l_tn_amount = 0;
    double l_hold_amount = 0;
    QString c_invest_type;
    KW_RECORD(QOUT_AMOUNT_NEW, KW_PROP(l_basecombi_id), KW_PROP(vc_inter_code), KW_PROP(l_t0_amount), KW_PROP(l_tn_amount),
              KW_PROP(l_hold_amount), KW_PROP(c_invest_type))
};

// The futures question has no direction field, because its reply row gives the long and the short
// side together.
class FUTIN_AMOUNT : public TInterfaceRecord {
public:
    QString c_invest_type;
    int l_basecombi_id = 0;
    QString vc_stockholder_id;
    QString vc_inter_code;
    QString vc_report_seat;
    KW_RECORD(FUTIN_AMOUNT, KW_PROP(c_invest_type), KW_PROP(l_basecombi_id), KW_PROP(vc_stockholder_id),
              KW_PROP(vc_inter_code), KW_PROP(vc_report_seat))
};

// Long and short are kept as separate figures and never netted in the record: 5 long and 3 short
// stay 5 and 3, not 2. A caller picks the side it needs.
class FUTOUT_AMOUNT : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    int l_basecombi_id = 0;
    QString vc_inter_code;
    double l_long_amount = 0;
    double l_short_amount = 0;
    double l_long_current_amount = 0;
    double l_short_current_amount = 0;
    double l_yes_long_amount = 0;
    double l_yes_short_amount = 0;
    KW_RECORD(FUTOUT_AMOUNT, KW_PROP(ErrCode), KW_PROP(ErrMsg), KW_PROP(l_basecombi_id), KW_PROP(vc_inter_code),
              KW_PROP(l_long_amount), KW_PROP(l_short_amount), KW_PROP(l_long_current_amount),
              KW_PROP(l_short_current_amount), KW_PROP(l_yes_long_amount), KW_PROP(l_yes_short_amount))
};

// "svc_if_balance": a futures unit's usable cash and the margin its positions hold.
class FUTIN_BALANCE : public TInterfaceRecord {
public:
    // The single key of the question; FUTOUT_BALANCE returns it under the same name.
    int l_asset_id = 0;
    KW_RECORD(FUTIN_BALANCE, KW_PROP(l_asset_id))
};

// Its unit number comes last, after the figures, so the fields before it keep their positions.
class FUTOUT_BALANCE : public TInterfaceRecord {
public:
    int ErrCode = 0;
    // The one text in these records with a stated type, String255; the other texts take whatever
    // KW_PROP gives a QString.
    QString ErrMsg;
    double en_balance = 0;
    double en_holding_margin = 0;
    // The unit the row answers, for a request of many units.
    int l_asset_id = 0;
    KW_RECORD(FUTOUT_BALANCE, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"), KW_PROP(en_balance),
              KW_PROP(en_holding_margin), KW_PROP(l_asset_id))
};

// The caller owns the input records; the query routines create the output records, which
// the output array owns.
using TBalanceInArray = std::vector<QIN_BALANCE*>;
using TBalanceOutArray = std::vector<std::unique_ptr<QOUT_BALANCE>>;
using TAmountInArray = std::vector<QIN_AMOUNT*>;
using TAmountOutArray = std::vector<std::unique_ptr<QOUT_AMOUNT>>;
using TFutAmountInArray = std::vector<FUTIN_AMOUNT*>;
using TFutAmountOutArray = std::vector<std::unique_ptr<FUTOUT_AMOUNT>>;
using TAmountNewInArray = std::vector<QIN_AMOUNT_NEW*>;
using TAmountNewOutArray = std::vector<std::unique_ptr<QOUT_AMOUNT_NEW>>;

}  // namespace orders
