#pragma once
// Snapshot quotes in one call: a TGetHqInput row per security to "svc_gethq_detail"
// (securities) or "svc_getQHhq_detail" (futures), answered by one reply row each, in request
// order. ErrCode -1 (ErrMsg says so, every price 0) for a security the feed does not quote.

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

namespace orders {

class TGetHqInput : public TInterfaceRecord {
public:
    QString c_market_no;
    QString vc_report_code;
    KW_RECORD(TGetHqInput, KW_PROP(c_market_no), KW_PROP(vc_report_code))
};

// A reply row of "svc_gethq_detail".
class TOUT_HQDETAIL : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    QString c_market_no;
    QString vc_report_code;
    double en_last_price = 0, en_yesterday_close_price = 0, en_uplimited_price = 0, en_downlimited_price = 0;
    double en_max_price = 0, en_min_price = 0;
    double en_buyprice1 = 0, en_buyprice2 = 0, en_buyprice3 = 0, en_buyprice4 = 0, en_buyprice5 = 0;
    double en_saleprice1 = 0, en_saleprice2 = 0, en_saleprice3 = 0, en_saleprice4 = 0, en_saleprice5 = 0;
    double l_per_hand = 0;
    KW_RECORD(TOUT_HQDETAIL, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"), KW_PROP_TYPE(c_market_no, "String4"),
              KW_PROP_TYPE(vc_report_code, "String16"), KW_PROP(en_last_price), KW_PROP(en_yesterday_close_price),
              KW_PROP(en_uplimited_price), KW_PROP(en_downlimited_price), KW_PROP(en_max_price), KW_PROP(en_min_price),
              KW_PROP(en_buyprice1), KW_PROP(en_buyprice2), KW_PROP(en_buyprice3), KW_PROP(en_buyprice4),
              KW_PROP(en_buyprice5), KW_PROP(en_saleprice1), KW_PROP(en_saleprice2), KW_PROP(en_saleprice3),
              KW_PROP(en_saleprice4), KW_PROP(en_saleprice5), KW_PROP(l_per_hand))
};

// A reply row of "svc_getQHhq_detail"; the settlement price is 0 until after the close.
class TOUT_QHHQDETAIL : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    QString c_market_no;
    QString vc_report_code;
    double m_lNewPrice = 0, m_lPreJieSuanPrice = 0, m_lMaxPrice = 0, m_lMinPrice = 0;
    double m_lBuyPrice1 = 0, m_lSellPrice1 = 0, m_lJieSuanPrice = 0, m_lUPPER_LIM = 0, m_lLOWER_LIM = 0;
    KW_RECORD(TOUT_QHHQDETAIL, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"), KW_PROP_TYPE(c_market_no, "String4"),
              KW_PROP_TYPE(vc_report_code, "String16"), KW_PROP(m_lNewPrice), KW_PROP(m_lPreJieSuanPrice),
              KW_PROP(m_lMaxPrice), KW_PROP(m_lMinPrice), KW_PROP(m_lBuyPrice1), KW_PROP(m_lSellPrice1),
              KW_PROP(m_lJieSuanPrice), KW_PROP(m_lUPPER_LIM), KW_PROP(m_lLOWER_LIM))
};

// The reply of "svc_getQHhq_simple" (a TGetHqInput request for one contract): the prices as
// texts with thousands separators, empty and ErrCode -1 for a contract the feed does not quote.
class TOUT_QHHQSIMPLE : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    QString en_last_price, en_buy_price1, en_sell_price1;
    KW_RECORD(TOUT_QHHQSIMPLE, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"), KW_PROP_TYPE(en_last_price, "String32"),
              KW_PROP_TYPE(en_buy_price1, "String32"), KW_PROP_TYPE(en_sell_price1, "String32"))
};

}  // namespace orders
