#include "orders/services/store/datapushpublic.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/bizpacket.h"
#include "orders/services/send/panehooks.h"
#include "orders/services/store/datastorepublic.h"

#include <cmath>

namespace orders {

namespace {

// Reads fields of the packet's current row by name.
class TRow {
public:
    explicit TRow(TBizUnpacker* p) : p_(p) {}
    QString Text(const char* name) const { return p_->FindField(name)->AsString(); }
    int Int(const char* name) const { return int(StrToIntNoComma(Text(name))); }
    double Float(const char* name) const { return StrToFloatNoComma(Text(name)); }
    // Parsed as a number and cut to its integer part.
    int Trunc(const char* name) const { return int(std::trunc(Float(name))); }
    bool Has(const char* name) const { return p_->HasField(name); }
    TBizUnpacker* Packet() const { return p_; }

private:
    TBizUnpacker* p_;
};

bool HasRow(TBizUnpacker* packet)
{
    return packet && !packet->IsEOF();
}

// Runs the reader; any failure while reading answers false.
template <typename Fn>
bool Read(TBizUnpacker* packet, Fn fn)
{
    if (!HasRow(packet))
        return false;
    try {
        fn(TRow(packet));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool TDataPushItemBase::ReadFromPacket(TBizUnpacker*) { return false; }

bool TDataPushItemWasteCancel::ReadFromPacket(TBizUnpacker* Packet)
{
    return Read(Packet, [this](const TRow& r) {
        l_daily_instruction_no = r.Int("l_daily_instruction_no");
        l_index_daily_modify = r.Int("l_index_daily_modify");
        vc_inter_code = r.Text("vc_inter_code");
        en_price = r.Float("en_price");
        l_combi_id = r.Int("l_combi_id");
        l_entrust_serial_no = r.Int("l_entrust_serial_no");
        c_entrust_state = r.Text("c_entrust_state");
        l_amount = r.Int("l_amount");
        c_launch_flag = r.Text("c_launch_flag");
        l_operator_no = r.Int("l_operator_no");
        l_autotrade_no = r.Int("l_autotrade_no");
        vc_revoke_cause = r.Text("vc_revoke_cause");
        c_modify_flag = r.Text("c_modify_flag");
    });
}

bool TDataPushItemEntStatus::ReadFromPacket(TBizUnpacker* Packet)
{
    return Read(Packet, [this](const TRow& r) {
        l_entrust_serial_no = r.Int("l_entrust_serial_no");
        c_entrust_state = r.Text("c_entrust_state");
        c_launch_flag = r.Text("c_launch_flag");
        l_operator_no = r.Int("l_operator_no");
        l_autotrade_no = r.Int("l_autotrade_no");
    });
}

// A failed read answers false, as for every other item: a half-read entrust must not
// reach the panes as if it were whole.
bool TDataPushItemEntAdd::ReadFromPacket(TBizUnpacker* Packet)
{
    return Read(Packet, [this](const TRow& r) {
        EntrustSerialNo = r.Int("l_entrust_serial_no");
        ReportSerialNo = r.Int("l_report_serial_no");
        IndexDailyModify = r.Int("l_index_daily_modify");
        BatchSerialNo = r.Int("l_batch_serial_no");
        ReportCode = r.Text("vc_inter_code");
        StockName.clear();
        InterCode = r.Text("vc_inter_code");
        EntrustDirection = r.Text("c_entrust_direction");
        Amount = double(r.Int("l_amount"));
        Price = r.Float("en_price");
        MarketNo = r.Text("c_market_no");
        Balance = r.Float("en_balance");
        PriceType = r.Text("c_price_type");
        DirectDate = r.Int("l_direct_date");
        EntrustTime = r.Int("l_entrust_time");
        FundId = r.Int("l_fund_id");
        AssetId = r.Int("l_asset_id");
        DailyInstructionNo = r.Int("l_daily_instruction_no");
        IndexDailyModify2 = r.Int("l_index_daily_modify");
        LaunchFlag = r.Text("c_launch_flag");
    });
}

bool TDataPushItemEntAdd::AssignSubscribeData(const RSubscribeData& Record)
{
    EntrustSerialNo = Record.l_entrust_serial_no;
    ReportSerialNo = Record.l_report_serial_no;
    IndexDailyModify = Record.l_entrust_modify_no;
    BatchSerialNo = Record.l_batch_serial_no;
    ReportCode = Record.vc_report_code;
    StockName = Record.vc_stock_name;
    InterCode = Record.vc_inter_code;
    EntrustDirection = Record.c_entrust_direction;
    Amount = Record.en_entrust_amount;
    Price = Record.en_entrust_price;
    MarketNo = Record.c_market_no;
    Balance = Record.en_entrust_balance;
    PriceType = Record.c_price_type;
    DirectDate = Record.l_entrust_date;
    EntrustTime = Record.l_entrust_time;
    FundId = Record.l_fund_id;
    AssetId = Record.l_asset_id;
    DailyInstructionNo = Record.l_daily_instruction_no;
    IndexDailyModify2 = Record.l_index_daily_modify;
    LaunchFlag = Record.c_launch_flag;
    return true;
}

TDataPushItemRealDeal::~TDataPushItemRealDeal()
{
    EntrustStoreLogTrace(QStringLiteral("####DataPushItemRealDeal.Destroy: entrust: ") +
                         QString::number(l_entrust_serial_no) + QStringLiteral(", realdeal: ") +
                         QString::number(l_realdeal_serial_no));
}

bool TDataPushItemRealDeal::ReadFromPacket(TBizUnpacker* Packet)
{
    return Read(Packet, [this](const TRow& r) {
        l_date = r.Int("l_date");
        l_daily_instruction_no = r.Int("l_daily_instruction_no");
        l_index_daily_modify = r.Int("l_index_daily_modify");
        l_instruction_no = r.Int("l_instruction_no");
        l_index_modify_instruction = r.Int("l_index_modify_instruction");
        l_entrust_serial_no = r.Int("l_entrust_serial_no");
        l_entrust_amount = r.Trunc("l_entrust_amount");
        l_total_deal_amount = r.Trunc("l_total_deal_amount");
        en_total_deal_balance = r.Float("en_total_deal_balance");
        c_entrust_status = r.Text("c_entrust_status");
        l_realdeal_serial_no = r.Int("l_realdeal_serial_no");
        vc_inter_code = r.Text("vc_inter_code");
        l_fund_id = r.Int("l_fund_id");
        l_asset_id = r.Int("l_asset_id");
        c_entrust_direction = r.Text("c_entrust_direction");
        l_deal_amount = r.Trunc("l_deal_amount");
        en_deal_price = r.Float("en_deal_price");
        c_launch_flag = r.Text("c_launch_flag");
        l_autotrade_no = r.Int("l_autotrade_no");
        l_business_time = r.Int("l_business_time");
        en_fee_jy = r.Float("en_fee_jy");
        en_fee_yh = r.Float("en_fee_yh");
        en_fee_gh = r.Float("en_fee_gh");
        en_fee_yj = r.Float("en_fee_yj");
        en_fee_js = r.Float("en_fee_js");
        en_fee_zg = r.Float("en_fee_zg");
        en_fee_js2 = r.Float("en_fee_js2");
        en_fee_jg = r.Float("en_fee_jg");
        en_fee_total = r.Float("en_fee_total");
        en_current_cost = r.Float("en_current_cost");
        c_invest_type = r.Text("c_invest_type");
        c_close_type = r.Text("c_close_type");
        l_operator_no = int(StrToIntNoComma(LoginOperatorNumber()));
        l_unit_id = r.Has("l_unit_id") ? r.Int("l_unit_id") : 0;
    });
}

bool TDataPushItemInstrAdd::ReadFromPacket(TBizUnpacker* Packet)
{
    return Read(Packet, [this](const TRow& r) {
        l_daily_instruction_no = r.Int("l_daily_instruction_no");
        l_index_daily_modify = r.Int("l_index_daily_modify");
        vc_inter_code = r.Text("vc_inter_code");
        c_entrust_direction = r.Text("c_entrust_direction");
        c_price_type = r.Text("c_price_type");
        en_price1 = r.Float("en_price1");
        l_amount = r.Float("l_amount");
        en_balance = r.Float("en_balance");
        l_fund_id = r.Int("l_fund_id");
        l_asset_id = r.Int("l_asset_id");
        l_operator_no = r.Int("l_operator_no");
        c_launch_flag = r.Text("c_launch_flag");
        c_market_no = r.Text("c_market_no");
        l_direct_operator = r.Int("l_direct_operator");
        vc_summary = r.Text("vc_summary");
        l_total_deal_amount = r.Float("l_total_deal_amount");
        l_total_entrust_amount = r.Float("l_total_entrust_amount");
        c_dispense_status = r.Int("c_dispense_status");
        l_end_date = r.Int("l_end_date");
    });
}

bool TDataPushItemEntrustModifyRedirect::ReadFromPacket(TBizUnpacker* Packet)
{
    return Read(Packet, [this](const TRow& r) {
        l_daily_instruction_no = r.Int("l_daily_instruction_no");
        l_index_daily_modify = r.Int("l_index_daily_modify");
        vc_inter_code = r.Text("vc_inter_code");
        en_price = r.Float("en_price");
        l_amount = r.Int("l_amount");
        en_balance = r.Float("en_balance");
        c_launch_flag = r.Text("c_launch_flag");
        l_operator_no = r.Int("l_operator_no");
        l_entrust_serial_no = r.Int("l_entrust_serial_no");
        l_batch_serial_no = r.Int("l_batch_serial_no");
        l_direct_date = r.Int("l_direct_date");
        l_Entrust_time = r.Int("l_Entrust_time");
        l_combi_id = r.Int("l_combi_id");
        l_fund_id = r.Int("l_fund_id");
        l_asset_id = r.Int("l_asset_id");
        c_price_type = r.Text("c_price_type");
        c_market_no = r.Text("c_market_no");
        c_entrust_direction = r.Text("c_entrust_direction");
        c_modify_flag = r.Text("c_modify_flag");
        l_report_serial_no = r.Int("l_report_serial_no");
    });
}

bool TDataPushItemFutureWaste::ReadFromPacket(TBizUnpacker* Packet)
{
    return Read(Packet, [this](const TRow& r) {
        l_entrust_serial_no = r.Int("l_entrust_serial_no");
        c_entrust_status = r.Text("c_entrust_status");
        c_launch_flag = r.Text("c_launch_flag");
        l_operator_no = r.Int("l_operator_no");
        l_autotrade_no = r.Int("l_autotrade_no");
        vc_revoke_cause = r.Text("vc_revoke_cause");
        c_cancel_flag = r.Text("c_cancel_flag");
        c_entrust_direction = r.Text("c_entrust_direction");
        c_invest_type = r.Text("c_invest_type");
        vc_inter_code = r.Text("vc_inter_code");
        l_asset_id = r.Int("l_asset_id");
        l_entrust_amount = r.Int("l_entrust_amount");
    });
}

bool TDataPushItemFutureWithdrawSuc::ReadFromPacket(TBizUnpacker* Packet)
{
    return Read(Packet, [this](const TRow& r) {
        l_entrust_serial_no = r.Int("l_entrust_serial_no");
        c_entrust_status = r.Text("c_entrust_status");
        c_launch_flag = r.Text("c_launch_flag");
        l_operator_no = r.Int("l_operator_no");
        l_autotrade_no = r.Int("l_autotrade_no");
        l_cancel_amount = r.Packet()->FindField("l_cancel_amount")->AsInteger();
        c_entrust_direction = r.Text("c_entrust_direction");
        c_invest_type = r.Text("c_invest_type");
        vc_inter_code = r.Text("vc_inter_code");
        l_asset_id = r.Int("l_asset_id");
    });
}

bool TDataPushItemFutureEntAdd::ReadFromPacket(TBizUnpacker* Packet)
{
    return Read(Packet, [this](const TRow& r) {
        l_entrust_serial_no = r.Int("l_entrust_serial_no");
        c_market_no = r.Text("c_market_no");
        vc_report_code = r.Text("vc_report_code");
        l_entrust_amount = r.Int("l_entrust_amount");
        en_entrust_price = r.Float("en_entrust_price");
        c_entrust_direction = r.Text("c_entrust_direction");
        c_price_type = r.Text("c_price_type");
        c_close_type = r.Text("c_close_type");
        c_invest_type = r.Text("c_invest_type");
        l_operator_no = r.Int("l_operator_no");
        l_asset_id = r.Int("l_asset_id");
        c_launch_flag = r.Text("c_launch_flag");
        l_batch_serial_no = r.Int("l_batch_serial_no");
    });
}

bool TDataPushItemFutureHQORCC::ReadFromPacket(TBizUnpacker* Packet)
{
    return Read(Packet, [this](const TRow& r) {
        l_asset_id = r.Int("l_asset_id");
        vc_inter_code = r.Text("vc_inter_code");
    });
}

}  // namespace orders
