#pragma once
// The reference services: the figures of funds ("svc_ref_fundasset") or asset units
// ("svc_ref_assetday") recomputed, by comma-joined ids, and the server's shared cache told a
// table changed ("svc_ref_memstore"). Each answers TOUT_RETURN. The base-data check
// ("svc_checkdata") takes a reviewer's decision on one entered row of a table.

#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/returninterface.h"

#include <QString>

// c_check_flag: "2" passes the row, "3" sends it back.
class TIN_CHECKDATA : public TInterfaceRecord {
public:
    QString c_check_flag, tablename;
    int l_input_no = 0;
    KW_RECORD(TIN_CHECKDATA, KW_PROP_TYPE(c_check_flag, "String50"), KW_PROP_TYPE(tablename, "String50"),
              KW_PROP(l_input_no))
};

class TIN_REF_FUNDASSET : public TInterfaceRecord {
public:
    QString vc_fund_ids;
    KW_RECORD(TIN_REF_FUNDASSET, KW_PROP_TYPE(vc_fund_ids, "String2048"))
};

class TIN_REF_ASSETDAY : public TInterfaceRecord {
public:
    QString vc_asset_ids;
    KW_RECORD(TIN_REF_ASSETDAY, KW_PROP_TYPE(vc_asset_ids, "String2048"))
};

// "svc_ref_assetday_out": one unit's figures now, its positions at the last price; the
// answer is a row of TRefAssetDayOut (l_error_no -1 for a unit that does not exist).
class TIN_REF_ASSETDAY_OUT : public TInterfaceRecord {
public:
    int l_asset_id = 0;
    KW_RECORD(TIN_REF_ASSETDAY_OUT, KW_PROP(l_asset_id))
};

class TRefAssetDayOut : public TInterfaceRecord {
public:
    int l_asset_id = 0;
    int l_error_no = 0;
    QString vc_error_msg;
    double en_asset_value = 0;
    double en_asset_total_value = 0;
    double en_current_cash = 0;
    double en_stock_asset = 0;
    double en_fund_asset = 0;
    double en_bond_asset = 0;
    double en_hg_asset = 0;
    double en_futures_asset = 0;
    KW_RECORD(TRefAssetDayOut, KW_PROP(l_asset_id), KW_PROP(l_error_no), KW_PROP_TYPE(vc_error_msg, "String256"),
              KW_PROP(en_asset_value), KW_PROP(en_asset_total_value), KW_PROP(en_current_cash), KW_PROP(en_stock_asset),
              KW_PROP(en_fund_asset), KW_PROP(en_bond_asset), KW_PROP(en_hg_asset), KW_PROP(en_futures_asset))
};

class TIN_REF_MEMSTORE : public TInterfaceRecord {
public:
    QString vc_table_name;
    KW_RECORD(TIN_REF_MEMSTORE, KW_PROP_TYPE(vc_table_name, "String256"))
};
