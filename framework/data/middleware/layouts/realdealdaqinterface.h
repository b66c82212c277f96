#pragma once
// The real-deal store's load service "svc_daq_realdeal": the page asked for (fields in name
// order), the count row that leads the reply, and the deal rows of "realdeal".

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

namespace orders {

class TDaqRealDealInput : public TInterfaceRecord {
public:
    double l_data_change_flag = 0;  // the highest deal serial number the store holds
    int l_max_return_count = 500;
    int l_operator_no = 0;
    KW_RECORD(TDaqRealDealInput, KW_PROP(l_data_change_flag), KW_PROP(l_max_return_count), KW_PROP(l_operator_no))
};

class TDaqRealDealCount : public TInterfaceRecord {
public:
    int row = 0;
    KW_RECORD(TDaqRealDealCount, KW_PROP(row))
};

class TREALDEAL_ROW : public TInterfaceRecord {
public:
    double l_realdeal_serial_no = 0, l_entrust_serial_no = 0;
    int l_date = 0, l_business_time = 0;
    QString vc_inter_code;
    int l_asset_id = 0;
    QString c_entrust_direction;
    double l_deal_amount = 0, en_deal_price = 0;
    double en_fee_qt = 0, en_fee_yj = 0, en_fee_yh = 0, en_fee_gh = 0, en_fee_jy = 0, en_fee_js = 0, en_fee_zg = 0,
           en_fee_js2 = 0, en_fee_jg = 0, en_fee_total = 0;
    double l_entrust_amount = 0, l_daily_instruction_no = 0;
    QString c_launch_flag;
    KW_RECORD(TREALDEAL_ROW, KW_PROP(l_realdeal_serial_no), KW_PROP(l_entrust_serial_no), KW_PROP(l_date),
              KW_PROP(l_business_time), KW_PROP_TYPE(vc_inter_code, "String16"), KW_PROP(l_asset_id),
              KW_PROP_TYPE(c_entrust_direction, "String4"), KW_PROP(l_deal_amount), KW_PROP(en_deal_price),
              KW_PROP(en_fee_qt), KW_PROP(en_fee_yj), KW_PROP(en_fee_yh), KW_PROP(en_fee_gh), KW_PROP(en_fee_jy),
              KW_PROP(en_fee_js), KW_PROP(en_fee_zg), KW_PROP(en_fee_js2), KW_PROP(en_fee_jg), KW_PROP(en_fee_total),
              KW_PROP(l_entrust_amount), KW_PROP(l_daily_instruction_no), KW_PROP_TYPE(c_launch_flag, "String1"))
};

}  // namespace orders
