#pragma once
// The entrust store's load service "svc_daq_entrust": the page asked for (fields in name
// order), the counts row that leads the reply, and the rows of "entrust_insert" and
// "entrust_update".

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

namespace orders {

class TDaqEntrustInput : public TInterfaceRecord {
public:
    double l_data_change_flag = 0;
    double l_entrust_serial_no = 0;
    int l_max_return_count = 500;
    int l_operator_no = 0;
    KW_RECORD(TDaqEntrustInput, KW_PROP(l_data_change_flag), KW_PROP(l_entrust_serial_no), KW_PROP(l_max_return_count),
              KW_PROP(l_operator_no))
};

class TDaqEntrustCounts : public TInterfaceRecord {
public:
    int row_insert = 0, row_update = 0;
    KW_RECORD(TDaqEntrustCounts, KW_PROP(row_insert), KW_PROP(row_update))
};

class TENTRUST_INSERT_ROW : public TInterfaceRecord {
public:
    qint64 l_entrust_serial_no = 0, l_batch_serial_no = 0, l_asset_id = 0, l_date = 0, l_entrust_time = 0;
    QString vc_inter_code, c_entrust_direction;
    double l_entrust_amount = 0, en_entrust_price = 0, en_deal_avg_price = 0, l_busin_amount = 0, l_cancel_amount = 0;
    QString c_entrust_status, c_modify_status, c_price_type, vc_revoke_cause;
    qint64 l_data_change_flag = 0, l_index_daily_modify = 0, l_daily_instruction_no = 0;
    QString c_launch_flag, c_invest_type;
    qint64 l_report_serial_no = 0;
    double en_balance = 0;
    KW_RECORD(TENTRUST_INSERT_ROW, KW_PROP(l_entrust_serial_no), KW_PROP(l_batch_serial_no), KW_PROP(l_asset_id),
              KW_PROP(l_date), KW_PROP(l_entrust_time), KW_PROP_TYPE(vc_inter_code, "String16"),
              KW_PROP_TYPE(c_entrust_direction, "String4"), KW_PROP(l_entrust_amount), KW_PROP(en_entrust_price),
              KW_PROP(en_deal_avg_price), KW_PROP(l_busin_amount), KW_PROP(l_cancel_amount),
              KW_PROP_TYPE(c_entrust_status, "String1"), KW_PROP_TYPE(c_modify_status, "String1"),
              KW_PROP_TYPE(c_price_type, "String4"), KW_PROP_TYPE(vc_revoke_cause, "String500"), KW_PROP(l_data_change_flag),
              KW_PROP(l_index_daily_modify), KW_PROP(l_daily_instruction_no), KW_PROP_TYPE(c_launch_flag, "String1"),
              KW_PROP_TYPE(c_invest_type, "String1"), KW_PROP(l_report_serial_no), KW_PROP(en_balance))
};

class TENTRUST_UPDATE_ROW : public TInterfaceRecord {
public:
    qint64 l_entrust_serial_no = 0, l_entrust_time = 0;
    double l_entrust_amount = 0, en_entrust_price = 0, l_busin_amount = 0, l_cancel_amount = 0;
    QString c_entrust_status, c_modify_status, c_price_type, vc_revoke_cause;
    qint64 l_data_change_flag = 0;
    double en_balance = 0, en_deal_avg_price = 0;
    KW_RECORD(TENTRUST_UPDATE_ROW, KW_PROP(l_entrust_serial_no), KW_PROP(l_entrust_time), KW_PROP(l_entrust_amount),
              KW_PROP(en_entrust_price), KW_PROP(l_busin_amount), KW_PROP(l_cancel_amount),
              KW_PROP_TYPE(c_entrust_status, "String1"), KW_PROP_TYPE(c_modify_status, "String1"),
              KW_PROP_TYPE(c_price_type, "String4"), KW_PROP_TYPE(vc_revoke_cause, "String500"), KW_PROP(l_data_change_flag),
              KW_PROP(en_balance), KW_PROP(en_deal_avg_price))
};

}  // namespace orders
