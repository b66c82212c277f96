#pragma once
// The quick-trade schema services: "svc_rapidtrade_schema" (one schema with its accounts, added
// or modified), "svc_rapidtrade_conf" (schema rows) and "svc_rapidtrade_account" (account
// rows). The request's first dataset is the action, then "conf" and "account" as each service
// takes them; the equity desk's schemas are c_rapid_type "1", the futures desk's "2".

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

namespace orders {

inline constexpr const char* kRapidSchemaService = "svc_rapidtrade_schema";
inline constexpr const char* kRapidConfService = "svc_rapidtrade_conf";
inline constexpr const char* kRapidAccountService = "svc_rapidtrade_account";
inline constexpr const char* kRapidConfDataset = "conf";
inline constexpr const char* kRapidAccountDataset = "account";
inline constexpr int kRapidServiceTimeOut = 3600000;

// "1" add, "2" modify, "3" delete.
class TFutureQuickEntrustAction : public TInterfaceRecord {
public:
    QString c_action = QStringLiteral("1");
    KW_RECORD(TFutureQuickEntrustAction, KW_PROP(c_action))
};

class TFutureQuickAccountIn : public TInterfaceRecord {
public:
    int l_rapid_id = 0;
    int l_fund_id = 0;
    int l_asset_id = 0;
    KW_RECORD(TFutureQuickAccountIn, KW_PROP(l_rapid_id), KW_PROP(l_fund_id), KW_PROP(l_asset_id))
};

// The schema row as sent.
class TFutureQuickConfIn : public TInterfaceRecord {
public:
    int l_rapid_id = 0;
    int l_operator_no = 0;
    QString vc_inter_code;
    QString c_entrust_direction;
    QString c_price_type;
    QString c_price_mode;
    QString c_price_level;
    double en_price = 0;
    double en_amount = 0;
    double en_price_inc = 0;
    double en_amount_inc = 0;
    double en_remind_price = 0;
    double en_target_amount = 0;
    QString c_visible;
    QString vc_rapid_no;
    int l_hot_key = 0;
    QString c_rapid_type;
    KW_RECORD(TFutureQuickConfIn, KW_PROP(l_rapid_id), KW_PROP(l_operator_no), KW_PROP(vc_inter_code),
              KW_PROP(c_entrust_direction), KW_PROP(c_price_type), KW_PROP(c_price_mode), KW_PROP(c_price_level),
              KW_PROP(en_price), KW_PROP(en_amount), KW_PROP(en_price_inc), KW_PROP(en_amount_inc), KW_PROP(en_remind_price),
              KW_PROP(en_target_amount), KW_PROP(c_visible), KW_PROP(vc_rapid_no), KW_PROP(l_hot_key), KW_PROP(c_rapid_type))
};

// The schema row as kept and as answered.
class TFutureQuickConf : public TInterfaceRecord {
public:
    int l_rapid_id = 0;
    int l_operator_no = 0;
    QString vc_inter_code;
    QString c_entrust_direction;
    QString c_price_type;
    QString c_price_mode;
    QString c_price_level;
    double en_price = 0;
    double en_amount = 0;
    double en_price_inc = 0;
    double en_amount_inc = 0;
    double en_remind_price = 0;
    double en_target_amount = 0;
    QString c_visible;
    QString vc_rapid_no;
    int l_hot_key = 0;
    QString c_rapid_type;
    int ErrCode = 0;
    QString ErrMsg;
    KW_RECORD(TFutureQuickConf, KW_PROP(l_rapid_id), KW_PROP(l_operator_no), KW_PROP(vc_inter_code),
              KW_PROP(c_entrust_direction), KW_PROP(c_price_type), KW_PROP(c_price_mode), KW_PROP(c_price_level),
              KW_PROP(en_price), KW_PROP(en_amount), KW_PROP(en_price_inc), KW_PROP(en_amount_inc), KW_PROP(en_remind_price),
              KW_PROP(en_target_amount), KW_PROP(c_visible), KW_PROP(vc_rapid_no), KW_PROP(l_hot_key), KW_PROP(c_rapid_type),
              KW_PROP(ErrCode), KW_PROP(ErrMsg))
};

}  // namespace orders
