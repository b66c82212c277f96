#include "orders/services/store/datapushpublic.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/bizpacket.h"
#include "orders/services/send/panehooks.h"
#include "orders/services/store/datastorepublic.h"

namespace orders {

bool TDataPushItemBase::ReadFromPacket(TBizUnpacker*)
{
    return false;
}

// A failed read answers false, as for every other item: a half-read entrust must not
// reach the panes as if it were whole.
bool TDataPushItemEntAdd::ReadFromPacket(TBizUnpacker* Packet)
{
    pushes::TPUSH_ENTMODIFY r;
    if (!ReadRowToObject(Packet, &r))
        return false;
    EntrustSerialNo = r.l_entrust_serial_no;
    ReportSerialNo = r.l_report_serial_no;
    IndexDailyModify = r.l_index_daily_modify;
    BatchSerialNo = r.l_batch_serial_no;
    ReportCode = r.vc_inter_code;
    StockName.clear();
    InterCode = r.vc_inter_code;
    EntrustDirection = r.c_entrust_direction;
    Amount = double(r.l_amount);
    Price = r.en_price;
    MarketNo = r.c_market_no;
    Balance = r.en_balance;
    PriceType = r.c_price_type;
    DirectDate = r.l_direct_date;
    EntrustTime = r.l_entrust_time;
    FundId = r.l_fund_id;
    AssetId = r.l_asset_id;
    DailyInstructionNo = r.l_daily_instruction_no;
    IndexDailyModify2 = r.l_index_daily_modify;
    LaunchFlag = r.c_launch_flag;
    return true;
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
    if (EntrustStoreLogTraced())
        EntrustStoreLogTrace(QStringLiteral("####DataPushItemRealDeal.Destroy: entrust: ") +
                             QString::number(l_entrust_serial_no) + QStringLiteral(", realdeal: ") +
                             QString::number(l_realdeal_serial_no));
}

bool TDataPushItemRealDeal::ReadFromRow(const TObjectRowReader& Row)
{
    return ReadFromRowOf(Row, KnownOperatorNumber().toInt());
}

bool TDataPushItemRealDeal::ReadFromRowOf(const TObjectRowReader& Row, int OperatorNo)
{
    if (!TDataPushRecordItem::ReadFromRow(Row))
        return false;
    l_operator_no = OperatorNo;
    return true;
}

}  // namespace orders
