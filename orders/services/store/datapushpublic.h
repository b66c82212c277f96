#pragma once
// Pushed-data items: the decoded form of one row of a pushed message, one class per message
// type. ReadFromPacket reads the packet's current row by field name: integers through the
// comma-tolerant parser, truncated amounts cut to their integer part, absent fields empty
// (0 for numbers). It answers false for no packet or a packet at its end.

#include "orders/services/entrust/uentrustpublic.h"

#include <QString>

class TBizUnpacker;

namespace orders {

class TDataPushItemBase {
public:
    virtual ~TDataPushItemBase() = default;
    virtual bool ReadFromPacket(TBizUnpacker* Packet);
    // One more failed try to apply the item; false from the 1001st on (drop it then).
    bool CountRetry() { return ++retryCount_ <= 1000; }
    int RetryCount() const { return retryCount_; }

private:
    int retryCount_ = 0;
};

// 1008: a rejected (waste) or cancelled entrust.
class TDataPushItemWasteCancel : public TDataPushItemBase {
public:
    bool ReadFromPacket(TBizUnpacker* Packet) override;
    int l_daily_instruction_no = 0, l_index_daily_modify = 0;
    QString vc_inter_code;
    double en_price = 0;
    int l_combi_id = 0, l_entrust_serial_no = 0;
    QString c_entrust_state;
    int l_amount = 0;
    QString c_launch_flag;
    int l_operator_no = 0, l_autotrade_no = 0;
    QString vc_revoke_cause, c_modify_flag;
};

// 1002 and 1020: an entrust's status changed.
class TDataPushItemEntStatus : public TDataPushItemBase {
public:
    bool ReadFromPacket(TBizUnpacker* Packet) override;
    int l_entrust_serial_no = 0;
    QString c_entrust_state, c_launch_flag;
    int l_operator_no = 0, l_autotrade_no = 0;
};

// A new entrust (entrust pane, from 1009 rows or from a local submission record).
class TDataPushItemEntAdd : public TDataPushItemBase {
public:
    bool ReadFromPacket(TBizUnpacker* Packet) override;
    bool AssignSubscribeData(const RSubscribeData& Record);
    int EntrustSerialNo = 0, ReportSerialNo = 0, IndexDailyModify = 0, BatchSerialNo = 0;
    QString ReportCode, StockName, InterCode, EntrustDirection;
    double Amount = 0, Price = 0;
    QString MarketNo;
    double Balance = 0;
    QString PriceType;
    int DirectDate = 0, EntrustTime = 0, FundId = 0, AssetId = 0, DailyInstructionNo = 0, IndexDailyModify2 = 0;
    QString LaunchFlag;
};

// 1003 and 1021: a deal (fill).
class TDataPushItemRealDeal : public TDataPushItemBase {
public:
    // The destroy trace goes to the entrust store's trace.
    ~TDataPushItemRealDeal() override;
    bool ReadFromPacket(TBizUnpacker* Packet) override;
    int l_date = 0, l_daily_instruction_no = 0, l_index_daily_modify = 0, l_instruction_no = 0,
        l_index_modify_instruction = 0, l_entrust_serial_no = 0;
    int l_entrust_amount = 0, l_total_deal_amount = 0;
    double en_total_deal_balance = 0;
    QString c_entrust_status;
    int l_realdeal_serial_no = 0;
    QString vc_inter_code;
    int l_fund_id = 0, l_asset_id = 0;
    QString c_entrust_direction;
    int l_deal_amount = 0;
    double en_deal_price = 0;
    QString c_launch_flag;
    int l_autotrade_no = 0, l_business_time = 0;
    double en_fee_jy = 0, en_fee_yh = 0, en_fee_gh = 0, en_fee_yj = 0, en_fee_js = 0, en_fee_zg = 0, en_fee_js2 = 0,
           en_fee_jg = 0, en_fee_total = 0;
    double en_current_cost = 0;
    QString c_invest_type, c_close_type;
    int l_operator_no = 0;  // the logged-in operator, not the packet's
    int l_unit_id = 0;      // only when the row carries it
};

// 1004: a new instruction.
class TDataPushItemInstrAdd : public TDataPushItemBase {
public:
    bool ReadFromPacket(TBizUnpacker* Packet) override;
    int l_daily_instruction_no = 0, l_index_daily_modify = 0;
    QString vc_inter_code, c_entrust_direction, c_price_type;
    double en_price1 = 0, l_amount = 0, en_balance = 0;
    int l_fund_id = 0, l_asset_id = 0, l_operator_no = 0;
    QString c_launch_flag, c_market_no;
    int l_direct_operator = 0;
    QString vc_summary;
    double l_total_deal_amount = 0, l_total_entrust_amount = 0;
    int c_dispense_status = 0, l_end_date = 0;
};

// 1009: an entrust modified or redirected (entrust store).
class TDataPushItemEntrustModifyRedirect : public TDataPushItemBase {
public:
    bool ReadFromPacket(TBizUnpacker* Packet) override;
    int l_daily_instruction_no = 0, l_index_daily_modify = 0;
    QString vc_inter_code;
    double en_price = 0;
    int l_amount = 0;
    double en_balance = 0;
    QString c_launch_flag;
    int l_operator_no = 0, l_entrust_serial_no = 0, l_batch_serial_no = 0, l_direct_date = 0, l_Entrust_time = 0,
        l_combi_id = 0, l_fund_id = 0, l_asset_id = 0;
    QString c_price_type, c_market_no, c_entrust_direction, c_modify_flag;
    int l_report_serial_no = 0;
};

// 1022: a rejected futures entrust.
class TDataPushItemFutureWaste : public TDataPushItemBase {
public:
    bool ReadFromPacket(TBizUnpacker* Packet) override;
    int l_entrust_serial_no = 0;
    QString c_entrust_status, c_launch_flag;
    int l_operator_no = 0, l_autotrade_no = 0;
    QString vc_revoke_cause, c_cancel_flag, c_entrust_direction, c_invest_type, vc_inter_code;
    int l_asset_id = 0, l_entrust_amount = 0;
};

// 1023: a futures withdraw succeeded.
class TDataPushItemFutureWithdrawSuc : public TDataPushItemBase {
public:
    bool ReadFromPacket(TBizUnpacker* Packet) override;
    int l_entrust_serial_no = 0;
    QString c_entrust_status, c_launch_flag;
    int l_operator_no = 0, l_autotrade_no = 0;
    int l_cancel_amount = 0;  // the value itself, not its text
    QString c_entrust_direction, c_invest_type, vc_inter_code;
    int l_asset_id = 0;
};

// 1026: a new futures entrust.
class TDataPushItemFutureEntAdd : public TDataPushItemBase {
public:
    bool ReadFromPacket(TBizUnpacker* Packet) override;
    int l_entrust_serial_no = 0;
    QString c_market_no, vc_report_code;
    int l_entrust_amount = 0;
    double en_entrust_price = 0;
    QString c_entrust_direction, c_price_type, c_close_type, c_invest_type;
    int l_operator_no = 0, l_asset_id = 0;
    QString c_launch_flag;
    int l_batch_serial_no = 0;
};

// 1027: a change notice for one security of an asset unit.
class TDataPushItemFutureHQORCC : public TDataPushItemBase {
public:
    bool ReadFromPacket(TBizUnpacker* Packet) override;
    int l_asset_id = 0;
    QString vc_inter_code;
};

}  // namespace orders
