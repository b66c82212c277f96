/*
 * Describes a paged load: a request states where to start and how many rows to return, a counts
 * record says how many rows each dataset holds, and the rows follow in two shapes. The full shape
 * carries a whole position; the short one carries only a key and two prices. The l_unit_id field
 * links them.
 */
#pragma once
// The position store's load service "svc_daq_unitstock": the page asked for, the counts row
// that leads the reply, and the rows of its three datasets ("unitstock_insert" and
// "unitstock_update" as TUNITSTOCK_ROW, "unitstock_other" as TUNITSTOCK_OTHER).

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

namespace orders {

class TDaqUnitStockInput : public TInterfaceRecord {
public:
    int l_operator_no = 0;
    // The change flag and unit numbers are doubles here but qint64 in the rows. The values agree
    // only while they stay within 2^53, beyond which a double can no longer hold every whole
    // number.
    double l_data_change_flag = 0;
    double l_unit_id = 0;
    // The page size is 500 unless the caller sets another.
    int l_max_return_count = 500;
    double l_start_unit_id = 0;
    KW_RECORD(TDaqUnitStockInput, KW_PROP(l_operator_no), KW_PROP(l_data_change_flag), KW_PROP(l_unit_id),
              KW_PROP(l_max_return_count), KW_PROP(l_start_unit_id))
};

// One count for each dataset, starting at 0, so an empty dataset is simply a count of 0.
class TDaqUnitStockCounts : public TInterfaceRecord {
public:
    int row_insert = 0, row_update = 0, row_other = 0;
    KW_RECORD(TDaqUnitStockCounts, KW_PROP(row_insert), KW_PROP(row_update), KW_PROP(row_other))
};

// Amounts and money at 4 decimals.
class TUNITSTOCK_ROW : public TInterfaceRecord {
public:
    // Keys and the change flag are 64-bit integers and compare exactly; the amounts below share
    // the l_ prefix but are doubles.
    qint64 l_data_change_flag = 0, l_unit_id = 0, l_asset_id = 0, l_fund_id = 0;
    QString vc_inter_code, c_position_direction;
    double l_current_amount = 0, l_usable_amount = 0, l_frozen_amount = 0, en_last_price = 0, en_accumulate_profit = 0,
           l_buy_amount = 0, l_sale_amount = 0, en_untransfered_invest = 0, en_buy_balance = 0, en_buy_fee = 0,
           en_current_cost = 0, l_begin_amount = 0, en_sale_balance = 0, en_sale_fee = 0;
    qint64 l_date = 0;
    double en_yesterday_close_price = 0;
    qint64 l_max_realdeal_serial_no = 0;
    KW_RECORD(TUNITSTOCK_ROW, KW_PROP(l_data_change_flag), KW_PROP(l_unit_id), KW_PROP(l_asset_id), KW_PROP(l_fund_id),
              KW_PROP_TYPE(vc_inter_code, "String16"), KW_PROP_TYPE(c_position_direction, "String16"),
              KW_PROP(l_current_amount), KW_PROP(l_usable_amount), KW_PROP(l_frozen_amount), KW_PROP(en_last_price),
              KW_PROP(en_accumulate_profit), KW_PROP(l_buy_amount), KW_PROP(l_sale_amount), KW_PROP(en_untransfered_invest),
              KW_PROP(en_buy_balance), KW_PROP(en_buy_fee), KW_PROP(en_current_cost), KW_PROP(l_begin_amount),
              KW_PROP(en_sale_balance), KW_PROP(en_sale_fee), KW_PROP(l_date), KW_PROP(en_yesterday_close_price),
              KW_PROP(l_max_realdeal_serial_no))
};

// Has no change flag, code or amounts, so it can only refresh the prices of a position already
// known by l_unit_id.
class TUNITSTOCK_OTHER : public TInterfaceRecord {
public:
    qint64 l_unit_id = 0;
    double en_last_price = 0, en_yesterday_close_price = 0;
    KW_RECORD(TUNITSTOCK_OTHER, KW_PROP(l_unit_id), KW_PROP(en_last_price), KW_PROP(en_yesterday_close_price))
};

}  // namespace orders
