/*
 * Packs quote requests into one back-office call and turns the reply rows into TOutHQDetail
 * records. Kind picks both the service and the table of price fields, and the two must agree
 * because a listed field absent from the reply throws. The tables pair a reply column with a
 * member of the record, so one loop reads either kind of reply.
 */
#include "orders/desk/gethqservice.h"

#include "framework/data/common/kwerror.h"
#include "orders/services/enable/ordercall.h"

#include <span>

namespace orders {

namespace {

// Pairs a reply column with the member it fills, by pointer to member. Reading a further price
// takes one more table line and no change in GetHqDetail.
struct TPriceField {
    const char* Name;
    double TOutHQDetail::*Member;
};

constexpr TPriceField kStockFields[] = {
    {"en_last_price", &TOutHQDetail::LastPrice},
    {"en_yesterday_close_price", &TOutHQDetail::PreClosePrice},
    {"en_uplimited_price", &TOutHQDetail::UpLimitPrice},
    {"en_downlimited_price", &TOutHQDetail::DownLimitPrice},
    {"en_max_price", &TOutHQDetail::HighPrice},
    {"en_min_price", &TOutHQDetail::LowPrice},
    {"en_buyprice1", &TOutHQDetail::BuyPrice1},
    {"en_buyprice2", &TOutHQDetail::BuyPrice2},
    {"en_buyprice3", &TOutHQDetail::BuyPrice3},
    {"en_buyprice4", &TOutHQDetail::BuyPrice4},
    {"en_buyprice5", &TOutHQDetail::BuyPrice5},
    {"en_saleprice1", &TOutHQDetail::SellPrice1},
    {"en_saleprice2", &TOutHQDetail::SellPrice2},
    {"en_saleprice3", &TOutHQDetail::SellPrice3},
    {"en_saleprice4", &TOutHQDetail::SellPrice4},
    {"en_saleprice5", &TOutHQDetail::SellPrice5},
    {"l_per_hand", &TOutHQDetail::PerHand},
};

// Futures have no previous close here: PreClosePrice is filled from m_lPreJieSuanPrice, and the
// limits go to FutUpperLimit and FutLowerLimit, not to the members used for securities.
constexpr TPriceField kFuturesFields[] = {
    {"m_lNewPrice", &TOutHQDetail::LastPrice},           {"m_lPreJieSuanPrice", &TOutHQDetail::PreClosePrice},
    {"m_lMaxPrice", &TOutHQDetail::HighPrice},           {"m_lMinPrice", &TOutHQDetail::LowPrice},
    {"m_lBuyPrice1", &TOutHQDetail::BuyPrice1},          {"m_lSellPrice1", &TOutHQDetail::SellPrice1},
    {"m_lJieSuanPrice", &TOutHQDetail::SettlementPrice}, {"m_lUPPER_LIM", &TOutHQDetail::FutUpperLimit},
    {"m_lLOWER_LIM", &TOutHQDetail::FutLowerLimit},
};

// Throws instead of returning null, so the callers can read the value at once. The message names
// the missing field.
TBizField& Field(TBiz2Unpacker& reply, const char* name)
{
    TBizField* f = reply.FindField(QLatin1StringView(name));
    if (!f)
        throw KwError(QStringLiteral("行情应答缺少字段[%1]").arg(QLatin1StringView(name)));
    return *f;
}

}  // namespace

bool GetHqDetail(int Kind, const std::vector<TGetHqInput>& Requests, std::vector<std::unique_ptr<TOutHQDetail>>& Results)
{
    if (Requests.empty())
        return false;
    std::vector<const TInterfaceRecord*> rows;
    // The packer takes base-class pointers; they point into Requests, which outlives the call.
    rows.reserve(Requests.size());
    for (const TGetHqInput& r : Requests)
        rows.push_back(&r);
    TBiz2Packer request;
    PackRecords(rows, request);
    const bool futures = Kind == kHqDetailFutures;
    TBiz2Unpacker reply;
    QString failText;
    if (CallRowsService(futures ? QStringLiteral("svc_getQHhq_detail") : QStringLiteral("svc_gethq_detail"), request, reply,
                        failText) != 0)
        return false;
    const std::span<const TPriceField> fields = futures ? std::span<const TPriceField>(kFuturesFields)
                                                        : std::span<const TPriceField>(kStockFields);
    size_t i = 0;
    for (reply.First(); !reply.IsEOF() && i < Results.size(); reply.Next(), ++i) {
        // A record moves into Results after all its fields were read. If a field is missing, the
        // exception leaves this element as it was, while earlier rows stay filled.
        auto out = std::make_unique<TOutHQDetail>();
        out->MarketNo = Field(reply, "c_market_no").AsString();
        out->ReportCode = Field(reply, "vc_report_code").AsString();
        for (const TPriceField& f : fields)
            out.get()->*f.Member = Field(reply, f.Name).AsFloat();
        Results[i] = std::move(out);
    }
    return true;
}

}  // namespace orders
