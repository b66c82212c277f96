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

class TIN_REF_MEMSTORE : public TInterfaceRecord {
public:
    QString vc_table_name;
    KW_RECORD(TIN_REF_MEMSTORE, KW_PROP_TYPE(vc_table_name, "String256"))
};
