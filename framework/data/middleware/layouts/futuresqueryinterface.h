#pragma once
// The abnormal-trading services "svc_fuquery_exception" (today) and "svc_hisfuquery_exception"
// (past days): the request, and the counts row that leads the reply's four datasets
// ("selfrealdeal", "frequentwithdraw", "bigwithdraw", "todayopen").

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

class IN_FUEXCEPTION : public TInterfaceRecord {
public:
    int l_operator_no = 0;
    // Comma lists of the pickers' keys; wide enough for every account an operator may pick.
    QString vc_fund_ids, vc_asset_ids, vc_market_nos;
    QString vc_inter_code;
    int l_begin_date = 0, l_end_date = 0;
    // 1 today, 2 history.
    int l_query_type = 1;
    KW_RECORD(IN_FUEXCEPTION, KW_PROP(l_operator_no), KW_PROP_TYPE(vc_fund_ids, "String4000"),
              KW_PROP_TYPE(vc_asset_ids, "String4000"), KW_PROP_TYPE(vc_market_nos, "String50"),
              KW_PROP_TYPE(vc_inter_code, "String50"), KW_PROP(l_begin_date), KW_PROP(l_end_date), KW_PROP(l_query_type))
};

// The row counts as texts (thousands commas allowed; not a number reads 0).
class OUT_FUEXCEPTION_COUNTS : public TInterfaceRecord {
public:
    int row_selfrealdeal = 0, row_frequentwithdraw = 0, row_bigwithdraw = 0, row_todayopen = 0;
    KW_RECORD(OUT_FUEXCEPTION_COUNTS, KW_PROP_TYPE(row_selfrealdeal, "String20"),
              KW_PROP_TYPE(row_frequentwithdraw, "String20"), KW_PROP_TYPE(row_bigwithdraw, "String20"),
              KW_PROP_TYPE(row_todayopen, "String20"))
};

// What a row of the four datasets shares. l_asset_id -1: the whole account.
class OUT_FUEXCEPTION_ROW : public TInterfaceRecord {
public:
    int l_asset_id = -1, l_fund_id = 0, l_date = 0;
    QString vc_inter_code, vc_stockholder_id;
    KW_RECORD(OUT_FUEXCEPTION_ROW, KW_PROP(l_asset_id), KW_PROP(l_fund_id), KW_PROP(l_date),
              KW_PROP_TYPE(vc_inter_code, "String32"), KW_PROP_TYPE(vc_stockholder_id, "String32"))
};

// Each dataset's row: the shared fields and its own measure, with two decimals.
// "selfrealdeal": the lots bought and sold against each other.
class OUT_FUEXCEPTION_SELFDEAL : public OUT_FUEXCEPTION_ROW {
public:
    double l_self_realdeal = 0;
    KW_RECORD(OUT_FUEXCEPTION_SELFDEAL, KW_PROP(l_asset_id), KW_PROP(l_fund_id), KW_PROP(l_date),
              KW_PROP_TYPE(vc_inter_code, "String32"), KW_PROP_TYPE(vc_stockholder_id, "String32"),
              KW_PROP_TYPE(l_self_realdeal, "Double2"))
};
// "frequentwithdraw": the withdrawn entrusts.
class OUT_FUEXCEPTION_WITHDRAW : public OUT_FUEXCEPTION_ROW {
public:
    double l_cancel_number = 0;
    KW_RECORD(OUT_FUEXCEPTION_WITHDRAW, KW_PROP(l_asset_id), KW_PROP(l_fund_id), KW_PROP(l_date),
              KW_PROP_TYPE(vc_inter_code, "String32"), KW_PROP_TYPE(vc_stockholder_id, "String32"),
              KW_PROP_TYPE(l_cancel_number, "Double2"))
};
// "bigwithdraw": the withdrawn entrusts of many lots.
class OUT_FUEXCEPTION_BIGWITHDRAW : public OUT_FUEXCEPTION_ROW {
public:
    double l_big_cancel_number = 0;
    KW_RECORD(OUT_FUEXCEPTION_BIGWITHDRAW, KW_PROP(l_asset_id), KW_PROP(l_fund_id), KW_PROP(l_date),
              KW_PROP_TYPE(vc_inter_code, "String32"), KW_PROP_TYPE(vc_stockholder_id, "String32"),
              KW_PROP_TYPE(l_big_cancel_number, "Double2"))
};
// "todayopen": the lots opened.
class OUT_FUEXCEPTION_OPEN : public OUT_FUEXCEPTION_ROW {
public:
    double l_today_open_amount = 0;
    KW_RECORD(OUT_FUEXCEPTION_OPEN, KW_PROP(l_asset_id), KW_PROP(l_fund_id), KW_PROP(l_date),
              KW_PROP_TYPE(vc_inter_code, "String32"), KW_PROP_TYPE(vc_stockholder_id, "String32"),
              KW_PROP_TYPE(l_today_open_amount, "Double2"))
};

// "svc_setrights": one fund-level (c_layer "1", l_asset_id -1) or unit-level ("2") right the
// company's close-out operator lacks on a loan unit; opttype 1 adds the row, 3 widens it.
class TSET_OPFUNDRIGHT : public TInterfaceRecord {
public:
    int opttype = 1, l_role_id = -1, l_operator_no = 0;
    QString c_layer;
    int l_company_no = 0, l_fund_id = 0, l_asset_id = -1, l_basecombi_id = -1;
    QString vc_rights = QStringLiteral("1234"), opfundright = QStringLiteral("opfundright");
    KW_RECORD(TSET_OPFUNDRIGHT, KW_PROP(opttype), KW_PROP(l_role_id), KW_PROP(l_operator_no),
              KW_PROP_TYPE(c_layer, "String1"), KW_PROP(l_company_no), KW_PROP(l_fund_id), KW_PROP(l_asset_id),
              KW_PROP(l_basecombi_id), KW_PROP_TYPE(vc_rights, "String32"), KW_PROP_TYPE(opfundright, "String32"))
};
