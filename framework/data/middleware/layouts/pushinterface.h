#pragma once
// Pushed messages: their types, the filters they are published and subscribed under, and the
// layout of each message's rows, written once for the back office that packs them and the
// client items that read them.

#include "framework/data/middleware/interfacepublic.h"

#include <QLatin1StringView>
#include <QString>

namespace pushes {

// Message types.
inline constexpr QLatin1StringView kBaseData{"1001"};           // a base-data table changed
inline constexpr QLatin1StringView kEntrustStatus{"1002"};      // an entrust's status changed
inline constexpr QLatin1StringView kRealDeal{"1003"};           // a deal (fill)
inline constexpr QLatin1StringView kInstructionAdd{"1004"};     // a new instruction
inline constexpr QLatin1StringView kInstructionModify{"1005"};  // an instruction's new version
inline constexpr QLatin1StringView kInstructionCancel{"1006"};  // an instruction cancelled
inline constexpr QLatin1StringView kInstrEntrust{"1007"};       // an entrust placed or changed under an instruction
inline constexpr QLatin1StringView kWasteCancel{"1008"};        // a rejected or cancelled entrust
inline constexpr QLatin1StringView kInstrWithdraw{"1015"};      // an instruction's entrusted amount given back
inline constexpr QLatin1StringView kInstrDeal{"1016"};          // a deal under an instruction
inline constexpr QLatin1StringView kEntrustModify{"1009"};      // an entrust modified or redirected
inline constexpr QLatin1StringView kOperatorNotice{"1019"};     // an operator's notice
inline constexpr QLatin1StringView kFutureEntrustStatus{"1020"};
inline constexpr QLatin1StringView kFutureRealDeal{"1021"};
inline constexpr QLatin1StringView kFutureWaste{"1022"};
inline constexpr QLatin1StringView kFutureWithdraw{"1023"};
inline constexpr QLatin1StringView kFutureEntrustAdd{"1026"};
inline constexpr QLatin1StringView kPositionNotice{"1027"};  // one security of a unit changed
inline constexpr QLatin1StringView kTransferNotice{"1029"};  // transfers or the day's start
// Shell messages.
inline constexpr QLatin1StringView kShutdown{"1017"};        // desks close after a countdown
inline constexpr QLatin1StringView kShutdownCancel{"1018"};  // the countdown is called off
inline constexpr QLatin1StringView kLoginState{"1028"};      // one login is ended
inline constexpr QLatin1StringView kCompanyTable{"1031"};    // a company's shared table changed
inline constexpr QLatin1StringView kOperatorTable{"1032"};   // an operator's shared table changed

// Filters.
inline constexpr QLatin1StringView kEveryone{"1"};
inline QString AssetFilter(qint64 assetId)
{
    return QStringLiteral("l_asset_id=%1").arg(assetId);
}
inline QString AssetFilter(const QString& assetId)
{
    return QStringLiteral("l_asset_id=") + assetId.trimmed();
}
inline QString OperatorFilter(qint64 operatorNo)
{
    return QStringLiteral("l_operator_no=%1").arg(operatorNo);
}
inline QString OperatorFilter(const QString& operatorNo)
{
    return QStringLiteral("l_operator_no=") + operatorNo.trimmed();
}
inline QString CompanyFilter(qint64 companyNo)
{
    return QStringLiteral("l_company_no=%1").arg(companyNo);
}
// The shell's subscriptions spell their keys as the publishers do.
inline QString LoginFilter(const QString& loginId)
{
    return QStringLiteral("l_login_id=") + loginId;
}
inline QString CompanyTableFilter(const QString& companyNo)
{
    return QStringLiteral("L_COMPANY_NO=") + companyNo;
}
inline QString OperatorTableFilter(const QString& operatorNo)
{
    return QStringLiteral("L_OPERATOR_NO=") + operatorNo;
}

// 1001: the table whose rows changed, in capitals.
class TPUSH_BASEDATA : public TInterfaceRecord {
public:
    QString vc_table_name;
    KW_RECORD(TPUSH_BASEDATA, KW_PROP_TYPE(vc_table_name, "String256"))
};

// 1002 and 1020: an entrust's new state.
class TPUSH_ENTSTATUS : public TInterfaceRecord {
public:
    int l_entrust_serial_no = 0;
    QString c_entrust_state, c_launch_flag;
    int l_operator_no = 0, l_autotrade_no = 0;
    KW_RECORD(TPUSH_ENTSTATUS, KW_PROP(l_entrust_serial_no), KW_PROP_TYPE(c_entrust_state, "String1"),
              KW_PROP_TYPE(c_launch_flag, "String1"), KW_PROP(l_operator_no), KW_PROP(l_autotrade_no))
};

// 1003 and 1021: amounts are whole; l_unit_id is the position the deal changed.
class TPUSH_REALDEAL : public TInterfaceRecord {
public:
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
    int l_operator_no = 0;
    int l_unit_id = 0;
    KW_RECORD(TPUSH_REALDEAL, KW_PROP(l_date), KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify),
              KW_PROP(l_instruction_no), KW_PROP(l_index_modify_instruction), KW_PROP(l_entrust_serial_no),
              KW_PROP(l_entrust_amount), KW_PROP(l_total_deal_amount), KW_PROP(en_total_deal_balance),
              KW_PROP_TYPE(c_entrust_status, "String16"), KW_PROP(l_realdeal_serial_no),
              KW_PROP_TYPE(vc_inter_code, "String16"), KW_PROP(l_fund_id), KW_PROP(l_asset_id),
              KW_PROP_TYPE(c_entrust_direction, "String16"), KW_PROP(l_deal_amount), KW_PROP(en_deal_price),
              KW_PROP_TYPE(c_launch_flag, "String16"), KW_PROP(l_autotrade_no), KW_PROP(l_business_time), KW_PROP(en_fee_jy),
              KW_PROP(en_fee_yh), KW_PROP(en_fee_gh), KW_PROP(en_fee_yj), KW_PROP(en_fee_js), KW_PROP(en_fee_zg),
              KW_PROP(en_fee_js2), KW_PROP(en_fee_jg), KW_PROP(en_fee_total), KW_PROP(en_current_cost),
              KW_PROP_TYPE(c_invest_type, "String16"), KW_PROP_TYPE(c_close_type, "String16"), KW_PROP(l_operator_no),
              KW_PROP(l_unit_id))
};

// 1004: one row per security row of the instruction.
class TPUSH_INSTRADD : public TInterfaceRecord {
public:
    int l_daily_instruction_no = 0, l_index_daily_modify = 0;
    QString vc_inter_code, c_entrust_direction, c_price_type;
    double en_price1 = 0, l_amount = 0, en_balance = 0;
    int l_fund_id = 0, l_asset_id = 0, l_operator_no = 0;
    QString c_launch_flag, c_market_no;
    int l_direct_operator = 0;
    QString vc_summary;
    double l_total_deal_amount = 0, l_total_entrust_amount = 0;
    int c_dispense_status = 0, l_end_date = 0;
    KW_RECORD(TPUSH_INSTRADD, KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify),
              KW_PROP_TYPE(vc_inter_code, "String16"), KW_PROP_TYPE(c_entrust_direction, "String4"),
              KW_PROP_TYPE(c_price_type, "String1"), KW_PROP(en_price1), KW_PROP(l_amount),
              KW_PROP_TYPE(en_balance, "Double2"), KW_PROP(l_fund_id), KW_PROP(l_asset_id), KW_PROP(l_operator_no),
              KW_PROP_TYPE(c_launch_flag, "String1"), KW_PROP_TYPE(c_market_no, "String1"), KW_PROP(l_direct_operator),
              KW_PROP_TYPE(vc_summary, "String128"), KW_PROP(l_total_deal_amount), KW_PROP(l_total_entrust_amount),
              KW_PROP(c_dispense_status), KW_PROP(l_end_date))
};

// 1005: the new version's security rows under the number and index of the version it replaces.
class TPUSH_INSTRMODIFY : public TInterfaceRecord {
public:
    int l_daily_instruction_no = 0, l_index_daily_modify = 0, l_asset_id = 0;
    QString vc_inter_code;
    int l_end_date = 0;
    double l_amount = 0;
    QString c_entrust_direction, c_price_type;
    double en_price1 = 0, en_balance = 0;
    QString l_direct_operator, vc_summary;
    KW_RECORD(TPUSH_INSTRMODIFY, KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify), KW_PROP(l_asset_id),
              KW_PROP_TYPE(vc_inter_code, "String16"), KW_PROP(l_end_date), KW_PROP(l_amount),
              KW_PROP_TYPE(c_entrust_direction, "String4"), KW_PROP_TYPE(c_price_type, "String1"), KW_PROP(en_price1),
              KW_PROP_TYPE(en_balance, "Double2"), KW_PROP_TYPE(l_direct_operator, "String16"),
              KW_PROP_TYPE(vc_summary, "String128"))
};

// 1006: the cancelled version.
class TPUSH_INSTRCANCEL : public TInterfaceRecord {
public:
    int l_daily_instruction_no = 0, l_index_daily_modify = 0;
    KW_RECORD(TPUSH_INSTRCANCEL, KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify))
};

// 1008: an entrust withdrawn or refused as waste, with the cause.
class TPUSH_WASTECANCEL : public TInterfaceRecord {
public:
    int l_daily_instruction_no = 0, l_index_daily_modify = 0;
    QString vc_inter_code;
    double en_price = 0;
    int l_combi_id = 0, l_entrust_serial_no = 0;
    QString c_entrust_state;
    int l_amount = 0;
    QString c_launch_flag;
    int l_operator_no = 0, l_autotrade_no = 0;
    QString vc_revoke_cause, c_modify_flag;
    KW_RECORD(TPUSH_WASTECANCEL, KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify),
              KW_PROP_TYPE(vc_inter_code, "String16"), KW_PROP(en_price), KW_PROP(l_combi_id), KW_PROP(l_entrust_serial_no),
              KW_PROP_TYPE(c_entrust_state, "String1"), KW_PROP(l_amount), KW_PROP_TYPE(c_launch_flag, "String1"),
              KW_PROP(l_operator_no), KW_PROP(l_autotrade_no), KW_PROP_TYPE(vc_revoke_cause, "String64"),
              KW_PROP_TYPE(c_modify_flag, "String1"))
};

// 1009: the entrust as it now stands.
class TPUSH_ENTMODIFY : public TInterfaceRecord {
public:
    int l_daily_instruction_no = 0, l_index_daily_modify = 0;
    QString vc_inter_code;
    double en_price = 0;
    int l_amount = 0;
    double en_balance = 0;
    QString c_launch_flag;
    int l_operator_no = 0, l_entrust_serial_no = 0, l_batch_serial_no = 0, l_direct_date = 0, l_entrust_time = 0,
        l_combi_id = 0, l_fund_id = 0, l_asset_id = 0;
    QString c_price_type, c_market_no, c_entrust_direction, c_modify_flag;
    int l_report_serial_no = 0;
    int l_old_entrust_serial_no = 0;  // the entrust this one replaces
    KW_RECORD(TPUSH_ENTMODIFY, KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify),
              KW_PROP_TYPE(vc_inter_code, "String16"), KW_PROP(en_price), KW_PROP(l_amount), KW_PROP(en_balance),
              KW_PROP_TYPE(c_launch_flag, "String1"), KW_PROP(l_operator_no), KW_PROP(l_entrust_serial_no),
              KW_PROP(l_batch_serial_no), KW_PROP(l_direct_date), KW_PROP(l_entrust_time), KW_PROP(l_combi_id),
              KW_PROP(l_fund_id), KW_PROP(l_asset_id), KW_PROP_TYPE(c_price_type, "String1"),
              KW_PROP_TYPE(c_market_no, "String1"), KW_PROP_TYPE(c_entrust_direction, "String4"),
              KW_PROP_TYPE(c_modify_flag, "String1"), KW_PROP(l_report_serial_no), KW_PROP(l_old_entrust_serial_no))
};

// 1022: a futures entrust refused as waste, with the cause.
class TPUSH_FUTUREWASTE : public TInterfaceRecord {
public:
    int l_entrust_serial_no = 0;
    QString c_entrust_status, c_launch_flag;
    int l_operator_no = 0, l_autotrade_no = 0;
    QString vc_revoke_cause, c_cancel_flag, c_entrust_direction, c_invest_type, vc_inter_code;
    int l_asset_id = 0, l_entrust_amount = 0;
    KW_RECORD(TPUSH_FUTUREWASTE, KW_PROP(l_entrust_serial_no), KW_PROP_TYPE(c_entrust_status, "String1"),
              KW_PROP_TYPE(c_launch_flag, "String1"), KW_PROP(l_operator_no), KW_PROP(l_autotrade_no),
              KW_PROP_TYPE(vc_revoke_cause, "String64"), KW_PROP_TYPE(c_cancel_flag, "String1"),
              KW_PROP_TYPE(c_entrust_direction, "String4"), KW_PROP_TYPE(c_invest_type, "String1"),
              KW_PROP_TYPE(vc_inter_code, "String16"), KW_PROP(l_asset_id), KW_PROP(l_entrust_amount))
};

// 1023: a futures entrust withdrawn, with the amount cancelled.
class TPUSH_FUTUREWITHDRAW : public TInterfaceRecord {
public:
    int l_entrust_serial_no = 0;
    QString c_entrust_status, c_launch_flag;
    int l_operator_no = 0, l_autotrade_no = 0;
    int l_cancel_amount = 0;
    QString c_entrust_direction, c_invest_type, vc_inter_code;
    int l_asset_id = 0;
    KW_RECORD(TPUSH_FUTUREWITHDRAW, KW_PROP(l_entrust_serial_no), KW_PROP_TYPE(c_entrust_status, "String1"),
              KW_PROP_TYPE(c_launch_flag, "String1"), KW_PROP(l_operator_no), KW_PROP(l_autotrade_no),
              KW_PROP(l_cancel_amount), KW_PROP_TYPE(c_entrust_direction, "String4"), KW_PROP_TYPE(c_invest_type, "String1"),
              KW_PROP_TYPE(vc_inter_code, "String16"), KW_PROP(l_asset_id))
};

// 1026: a futures entrust added.
class TPUSH_FUTUREENTADD : public TInterfaceRecord {
public:
    int l_entrust_serial_no = 0;
    QString c_market_no, vc_report_code;
    int l_entrust_amount = 0;
    double en_entrust_price = 0;
    QString c_entrust_direction, c_price_type, c_close_type, c_invest_type;
    int l_operator_no = 0, l_asset_id = 0;
    QString c_launch_flag;
    int l_batch_serial_no = 0;
    KW_RECORD(TPUSH_FUTUREENTADD, KW_PROP(l_entrust_serial_no), KW_PROP_TYPE(c_market_no, "String1"),
              KW_PROP_TYPE(vc_report_code, "String16"), KW_PROP(l_entrust_amount), KW_PROP(en_entrust_price),
              KW_PROP_TYPE(c_entrust_direction, "String4"), KW_PROP_TYPE(c_price_type, "String1"),
              KW_PROP_TYPE(c_close_type, "String1"), KW_PROP_TYPE(c_invest_type, "String1"), KW_PROP(l_operator_no),
              KW_PROP(l_asset_id), KW_PROP_TYPE(c_launch_flag, "String1"), KW_PROP(l_batch_serial_no))
};

// 1027 (one security of a unit) and 1029 (every unit: no row needed).
class TPUSH_POSITIONNOTICE : public TInterfaceRecord {
public:
    int l_asset_id = 0;
    QString vc_inter_code;
    KW_RECORD(TPUSH_POSITIONNOTICE, KW_PROP(l_asset_id), KW_PROP_TYPE(vc_inter_code, "String16"))
};

// 1019: an operator's notice, shown by the message library.
class TOperatorInsMsgDATA : public TInterfaceRecord {
public:
    QString TarnclientShow_Msg_Type;
    QString TarnclientShow_Msg_Tittle;
    QString TarnclientShow_Msg_Content;
    QString TarnclientShow_Msg_Sender;
    KW_RECORD(TOperatorInsMsgDATA, KW_PROP(TarnclientShow_Msg_Type), KW_PROP(TarnclientShow_Msg_Tittle),
              KW_PROP(TarnclientShow_Msg_Content), KW_PROP(TarnclientShow_Msg_Sender))
};

// 1007: c_modify_flag '1' a new entrust, '2' a changed one (l_old_amount at l_old_price before).
class TPUSH_INSTRENTRUST : public TInterfaceRecord {
public:
    int l_daily_instruction_no = 0, l_index_daily_modify = 0;
    QString c_modify_flag;
    double l_amount = 0, en_balance = 0, l_old_amount = 0, l_old_price = 0;
    int l_basecombi_id = 0;
    QString vc_inter_code;
    KW_RECORD(TPUSH_INSTRENTRUST, KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify),
              KW_PROP_TYPE(c_modify_flag, "String1"), KW_PROP(l_amount), KW_PROP(en_balance), KW_PROP(l_old_amount),
              KW_PROP(l_old_price), KW_PROP(l_basecombi_id), KW_PROP_TYPE(vc_inter_code, "String16"))
};

// 1015: an entrust that no longer counts against its instruction.
class TPUSH_INSTRWITHDRAW : public TInterfaceRecord {
public:
    int l_daily_instruction_no = 0, l_index_daily_modify = 0;
    double l_amount = 0, en_price = 0;
    int l_combi_id = 0;
    QString vc_inter_code;
    KW_RECORD(TPUSH_INSTRWITHDRAW, KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify), KW_PROP(l_amount),
              KW_PROP(en_price), KW_PROP(l_combi_id), KW_PROP_TYPE(vc_inter_code, "String16"))
};

// 1016: a deal of an instruction's entrust.
class TPUSH_INSTRDEAL : public TInterfaceRecord {
public:
    int l_daily_instruction_no = 0, l_index_daily_modify = 0;
    double l_deal_amount = 0, en_deal_price = 0;
    KW_RECORD(TPUSH_INSTRDEAL, KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify), KW_PROP(l_deal_amount),
              KW_PROP(en_deal_price))
};

}  // namespace pushes
