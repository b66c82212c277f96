#pragma once
// Plain data the entrust routines and the order panes of one library share in memory, and the
// account-name record passed beside IPO and vote entrusts.

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orders {

class TFUND_ASSET_NAME : public TInterfaceRecord {
public:
    int l_fund_id = 0;
    int l_asset_id = 0;
    QString vc_fund_name;
    QString vc_asset_name;
    KW_RECORD(TFUND_ASSET_NAME, KW_PROP(l_fund_id), KW_PROP(l_asset_id), KW_PROP(vc_fund_name), KW_PROP(vc_asset_name))
};

// One entrust picked for withdrawal, filled by the entrust panes from their rows.
struct RWithdrawItem {
    std::int32_t l_entrust_serial_no = 0;
    QString vc_report_code;
    QString vc_stock_name;
    double en_entrust_price = 0;
    QString c_entrust_direction;
    std::int32_t l_entrust_amount = 0;
    std::int32_t l_busin_amount = 0;  // already dealt
    QString c_market_no;
    std::int32_t l_report_serial_no = 0;
    std::int32_t l_fund_id = 0;
    std::int32_t l_asset_id = 0;
    QString c_launch_flag;
    // the panes' own fields
    QString vc_inter_code;
    QString c_entrust_status;
    std::int32_t l_daily_instruction_no = 0;
    std::int32_t l_index_daily_modify = 0;
    // what a withdrawal answered for it
    std::int32_t ErrorCode = 0;
    QString ErrorText;
};

// Lines of combination and futures-spot baskets; the desks that fill them add their fields.
struct TCombiStockInfo {
    QString vc_inter_code;  // the line's key (InterCode)
    QString c_market_no;    // MarketNo
    QString vc_report_code;
    std::int32_t l_amount = 0;  // amount of one copy (BaseAmount)
    // the combination basket's added line
    QString c_entrust_direction;  // EntrustDirection
    QString c_price_type;         // PriceType
    QString c_asset_class;        // AssetClass
    double en_price = 0;          // 0: none given (EntrustPrice)
    double en_balance = 0;        // Balance
    // the futures-spot basket's line
    double EntrustAmount = 0;
    double EnableAmount = 0;
    double EnableBalance = 0;
    int Multiple = 0;
    QString FutureKind;
    double DepositRatio = 0;
    int BuyUnit = 0;
    int SaleUnit = 0;
    double PriceInterval = 0;
    double UpPrice = 0;
    double DownPrice = 0;
    QString StockType;
    QString CurrencyNo;
    QString Status;
    QString StopFlag;
    double UpLimitedRatio = 0;
    double DownLimitedRatio = 0;
    QString ReportSeat;
    QString StockholderId;
    QString Memo;
    QString DetailFlag;
    bool IsMarketPrice = false;
    QString MarketOrderFlag;
};
struct FQStockInfo {
    QString InterCode;
    std::int32_t Amount = 0;  // of one copy
};
// A futures-spot template as the template form hands it to the basket.
struct FQCombiInfo {
    std::int32_t CombiId = 0;
    QString CombiName;
    QString Operator;
    std::int32_t InfoMark = 0;
    std::int32_t FutureLots = 0;  // futures trading units of one copy
    std::int32_t SaveDate = 0, SaveTime = 0;
    QString Remark;
    std::vector<FQStockInfo> StockInfos;
    std::int32_t FundId = 0;
    std::int32_t AssetId = 0;
    QString FutureCode;       // the contract's inter code
    QString FutureDirection;  // "X" open, "Y" close
    QString InvestType;
    std::int32_t BaseCombiId = 0;
};

// One accepted entrust as the send routine hands it to the open entrust panes.
struct RSubscribeData {
    std::int32_t l_reserved = 0;  // left 0 by the send
    std::int32_t l_entrust_serial_no = 0;
    std::int32_t l_report_serial_no = 0;
    std::int32_t l_entrust_modify_no = 0;  // set by the modify service: the new entrust's serial
    std::int32_t l_batch_serial_no = 0;
    QString vc_report_code;
    QString vc_stock_name;
    QString vc_inter_code;
    QString c_entrust_direction;
    double en_entrust_amount = 0;
    double en_entrust_price = 0;
    QString c_market_no;
    double en_entrust_balance = 0;
    QString c_price_type;
    std::int32_t l_entrust_date = 0;  // yyyymmdd, the host's date
    std::int32_t l_entrust_time = 0;  // hhnnss, the station's clock
    std::int32_t l_fund_id = 0;
    std::int32_t l_asset_id = 0;
    std::int32_t l_daily_instruction_no = 0;
    std::int32_t l_index_daily_modify = 0;
    QString c_launch_flag;
    QString c_close_type;
    QString c_invest_type;
    std::int32_t l_cancel_mark = 0;  // a withdraw ("2"): 1 when the entrust is cancelled
    std::int32_t l_autotrade_no = 0;
    // filled by the panes
    QString c_entrust_status;
    QString vc_status_text;
    double en_pane_value = 0;
};

// The same entrust seen from its instruction, for the open instruction panes.
struct RSubscribeInstrData {
    std::int32_t l_daily_instruction_no = 0;
    std::int32_t l_index_daily_modify = 0;
    QString vc_inter_code;
    std::int32_t l_asset_id = 0;
    double en_entrust_amount = 0;
    QString vc_reserved;
    bool b_modified = false;  // set by the modify service when the entrust was modified
};

}  // namespace orders
