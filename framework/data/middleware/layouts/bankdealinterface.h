#pragma once
// The interbank deal family: the deal confirmation ("svc_realdeal"), the reversal of an
// instruction line's deals ("svc_bankreverse") and of one deal ("svc_bankdealrev"), with the
// fixed-width text types their fields use; beside them the plain state records of one bond
// deal, one repo deal and one pledged bond that the deal managers keep.

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

// A text field whose type name carries its packet width; it holds one character more than
// the width and cuts what is assigned to it.
template <int W>
struct TFixedTextName;
template <>
struct TFixedTextName<1> {
    static constexpr const char* Value = "string1";
};
template <>
struct TFixedTextName<2> {
    static constexpr const char* Value = "String2";
};
template <>
struct TFixedTextName<6> {
    static constexpr const char* Value = "String6";
};
template <>
struct TFixedTextName<8> {
    static constexpr const char* Value = "string8";
};
template <>
struct TFixedTextName<10> {
    static constexpr const char* Value = "String10";
};
template <>
struct TFixedTextName<20> {
    static constexpr const char* Value = "String20";
};
template <>
struct TFixedTextName<32> {
    static constexpr const char* Value = "String32";
};
template <>
struct TFixedTextName<64> {
    static constexpr const char* Value = "String64";
};
template <>
struct TFixedTextName<128> {
    static constexpr const char* Value = "String128";
};

template <int W>
class TFixedText : public QString {
public:
    static constexpr int Held = W + 1;
    TFixedText() = default;
    TFixedText(const QString& s) : QString(s.left(Held)) { }
    TFixedText& operator=(const QString& s)
    {
        QString::operator=(s.left(Held));
        return *this;
    }
};
// The converters read and write it as the text it is.
static_assert(sizeof(TFixedText<1>) == sizeof(QString));
template <int W>
struct TKwStorageOf<TFixedText<W>> {
    static constexpr TKwPropStorage Kind = TKwPropStorage::Text;
    static constexpr const char* TypeName = TFixedTextName<W>::Value;
};
using string1 = TFixedText<1>;
using String2 = TFixedText<2>;
using String6 = TFixedText<6>;
using string8 = TFixedText<8>;
using String10 = TFixedText<10>;
using String20 = TFixedText<20>;
using String32 = TFixedText<32>;
using String64 = TFixedText<64>;
using String128 = TFixedText<128>;

namespace bank {

// A confirmed interbank deal on one security line of a dispensed instruction.
class TIN_REALDEAL : public TInterfaceRecord {
public:
    string1 c_market_no;
    String6 vc_report_seat;
    String10 vc_stockholder_id;
    String20 vc_report_code;
    int l_report_id = 0;
    String2 vc_report_direction;
    double l_business_amount = 0;
    double en_business_price = 0;
    String64 vc_deal_no;
    int l_business_time = 0;
    int l_operator_no = 0;
    int l_fund_id = 0;
    int l_asset_id = 0;
    int l_basecombi_id = 0;
    string1 c_invest_type;
    string1 c_entrust_direction;
    int ProductType = 0;
    int l_serial_no = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_stock_serial_no = 0;
    string8 vc_inter_code;
    String32 vc_rivaltrader_name;
    String32 l_rivalaccount_no;
    double en_fee_js2 = 0;
    double en_fee_jg = 0;
    double en_fee_gh = 0;
    double en_fee_jsdl = 0;
    string1 c_busin_class;
    String128 vc_remark;
    double en_first_net_price = 0;
    double en_first_full_price = 0;
    double en_balance = 0;
    double en_first_clear_balance = 0;
    double en_first_net_balance = 0;
    double en_second_mature_yield = 0;
    int l_settle_speed = 0;
    string1 c_first_settle_type;
    int l_first_settle_date = 0;
    int l_trade_rival_no = 0;
    string1 c_clear_type;
    double en_rate = 0;
    string1 c_second_settle_type;
    int l_second_settle_date = 0;
    double en_second_clear_balance = 0;
    int BondCount = 0;
    KW_RECORD(TIN_REALDEAL, KW_PROP(c_market_no), KW_PROP(vc_report_seat), KW_PROP(vc_stockholder_id),
              KW_PROP(vc_report_code), KW_PROP(l_report_id), KW_PROP(vc_report_direction), KW_PROP(l_business_amount),
              KW_PROP(en_business_price), KW_PROP(vc_deal_no), KW_PROP(l_business_time), KW_PROP(l_operator_no),
              KW_PROP(l_fund_id), KW_PROP(l_asset_id), KW_PROP(l_basecombi_id), KW_PROP(c_invest_type),
              KW_PROP(c_entrust_direction), KW_PROP(ProductType), KW_PROP(l_serial_no), KW_PROP(l_daily_instruction_no),
              KW_PROP(l_index_daily_modify), KW_PROP(l_stock_serial_no), KW_PROP(vc_inter_code),
              KW_PROP(vc_rivaltrader_name), KW_PROP(l_rivalaccount_no), KW_PROP(en_fee_js2), KW_PROP(en_fee_jg),
              KW_PROP(en_fee_gh), KW_PROP(en_fee_jsdl), KW_PROP(c_busin_class), KW_PROP(vc_remark),
              KW_PROP(en_first_net_price), KW_PROP(en_first_full_price), KW_PROP(en_balance),
              KW_PROP(en_first_clear_balance), KW_PROP(en_first_net_balance), KW_PROP(en_second_mature_yield),
              KW_PROP(l_settle_speed), KW_PROP(c_first_settle_type), KW_PROP(l_first_settle_date), KW_PROP(l_trade_rival_no),
              KW_PROP(c_clear_type), KW_PROP(en_rate), KW_PROP(c_second_settle_type), KW_PROP(l_second_settle_date),
              KW_PROP(en_second_clear_balance), KW_PROP(BondCount));
};

// The roll-back of one confirmed bulk-trade or fixed-income deal ("svc_WthdrwDeal").
class TIN_BANK2REVERSE : public TInterfaceRecord {
public:
    string1 c_market_no;
    int l_report_id = 0;
    String64 vc_deal_no;
    string1 c_busin_class;
    int l_operator_no = 0;
    KW_RECORD(TIN_BANK2REVERSE, KW_PROP(c_market_no), KW_PROP(l_report_id), KW_PROP(vc_deal_no), KW_PROP(c_busin_class),
              KW_PROP(l_operator_no));
};

// The review of one deal-window confirmation waiting in tcheckoutconfirm ("svc_checkconfirm"):
// c_check_status "2" passes it (the deal is booked as its maker's), "3" refuses it.
class TIN_CHECKCONFIRM : public TInterfaceRecord {
public:
    int l_confirm_no = 0;
    string1 c_check_status;
    int l_operator_no = 0;
    KW_RECORD(TIN_CHECKCONFIRM, KW_PROP(l_confirm_no), KW_PROP(c_check_status), KW_PROP(l_operator_no));
};

// Reverses every deal of one security line of an instruction.
class TIN_BANKREVERSE : public TInterfaceRecord {
public:
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    string1 c_entrust_direction;
    int l_basecombi_id = 0;
    int l_stock_serial_no = 0;
    int l_operator_no = 0;
    KW_RECORD(TIN_BANKREVERSE, KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify), KW_PROP(c_entrust_direction),
              KW_PROP(l_basecombi_id), KW_PROP(l_stock_serial_no), KW_PROP(l_operator_no));
};

// Reverses one deal; the dealing desk sends it.
class TIN_BANKDEALREV : public TInterfaceRecord {
public:
    int l_daily_instruction_no = 0;
    int l_date = 0;
    string1 c_market_no;
    string1 c_source;
    String64 vc_deal_no;
    string1 c_entrust_direction;
    KW_RECORD(TIN_BANKDEALREV, KW_PROP(l_daily_instruction_no), KW_PROP(l_date), KW_PROP(c_market_no), KW_PROP(c_source),
              KW_PROP(vc_deal_no), KW_PROP(c_entrust_direction));
};

// One pledged bond of a repo deal.
struct RTargetBond {
    QString Side;
    int FundId = 0;
    int AssetId = 0;
    int CombiId = 0;
    QString InvestType;
    QString InterCode;
    double Ratio = 0;
    double Amount = 0;  // face units of 100 yuan
    double Available = 0;
    QString Extra;
};

// The state of one pledged-repo deal.
struct RHGDeal {
    int TradeDate = 0, InstructionNo = 0, InstructionModifyIndex = 0, SerialNo = 0, DailyInstructionNo = 0,
        DailyModifyIndex = 0, FundId = 0, CombiId = 0, StockSerialNo = 0;
    QString InvestType, InterCode, DealNo, BusinClass, LockFlag, InstructionType;
    double Balance = 0, Rate = 0, FeeJs2 = 0, FeeJg = 0, FeeJsdl = 0;
    int SettleSpeed = 0, RepoDays = 0;
    QString FirstSettleType, SecondSettleType;
    int FirstSettleDate = 0, SecondSettleDate = 0;
    double FirstClearBalance = 0, SecondClearBalance = 0;
    QString TradeRivalNo, EntrustDirection, DealExecuteStatus, PurposeType, Remark, InstrFirstSettleType,
        InstrSecondSettleType;
    double InstrRate = 0, DealtBalance = 0, InstrBalance = 0;
    QString InputOperator, DirectOperator, DirectInsteadOperator, InstrOperator, Summary, RivalTraderName, RivalAccountNo,
        TradeType;
    int BeginDate = 0, EndDate = 0;
    QString InstructionLevel;
    bool ExecutionFinished = false;
    QString PairedOperator;
};

// The state of one bond deal; amounts in face units of 100 yuan, balances and fees in yuan.
struct RBondDeal {
    int TradeDate = 0, DailyInstructionNo = 0, DailyModifyIndex = 0, StockSerialNo = 0, InstructionNo = 0,
        InstructionModifyIndex = 0, BeginDate = 0, EndDate = 0;
    QString DealNo, RivalTraderName, RivalAccountNo, TradeType;
    int SerialNo = 0;
    bool ExecutionFinished = false;
    QString BusinClass;
    int FundId = 0, CombiId = 0;
    QString InterCode, EntrustDirection, InvestType, InstructionLevel, PairedOperator;
    double BondInterest = 0, NetPrice = 0, FullPrice = 0, Yield = 0, NetBalance = 0, FullBalance = 0;
    QString NetPriceFlag, MixedType, SettleType, YieldRatioType;
    int SettleSpeed = 0, SettleDate = 0, TradeRivalNo = 0;
    double Amount = 0, InstrAmount = 0, InstrBaseAmount = 0, DealtAmount = 0, FullAmount = 0;
    QString InputOperator, DirectOperator, DirectInsteadOperator, InstrOperator, Remark, Summary;
    double FeeJs2 = 0, FeeJg = 0, FeeJsdl = 0, FeeGh = 0;
    QString LockFlag;
    double DealNetPrice = 0, DealFullPrice = 0;
    QString DealExecuteStatus, ClearType;
};

}  // namespace bank
