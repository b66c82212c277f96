#include "backoffice/feed/quotedetailservices.h"

#include "backoffice/core/adventexecutor.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/feed/quotefeed.h"
#include "backoffice/gate/dialectfunctions.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"

#include <QJsonObject>
#include <QLocale>

#include <span>

namespace {

using servicekit::Bytes;
using servicekit::Text;

double Price(std::uint32_t thousandths)
{
    return thousandths / 1000.0;
}

struct Limits {
    double up = 0, down = 0;
};

Limits MasterLimits(Database& db, const QString& market, const QString& code)
{
    Statement s = db.prepare(QStringLiteral("select en_uplimited_price, en_downlimited_price from tstockinfo "
                                            "where c_market_no = ?1 and vc_report_code = ?2"));
    s.bind(1, market).bind(2, code);
    Limits l;
    if (s.step()) {
        l.up = s.real(0);
        l.down = s.real(1);
    }
    return l;
}

ServiceReply QuoteDetails(BackOffice& office, QuoteFeed& feed, const ServiceRequest& req, bool futures)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    static const char* const kStock[] = {"en_last_price",      "en_yesterday_close_price",
                                         "en_uplimited_price", "en_downlimited_price",
                                         "en_max_price",       "en_min_price",
                                         "en_buyprice1",       "en_buyprice2",
                                         "en_buyprice3",       "en_buyprice4",
                                         "en_buyprice5",       "en_saleprice1",
                                         "en_saleprice2",      "en_saleprice3",
                                         "en_saleprice4",      "en_saleprice5",
                                         "l_per_hand"};
    static const char* const kFutures[] = {"m_lNewPrice",     "m_lPreJieSuanPrice", "m_lMaxPrice",
                                           "m_lMinPrice",     "m_lBuyPrice1",       "m_lSellPrice1",
                                           "m_lJieSuanPrice", "m_lUPPER_LIM",       "m_lLOWER_LIM"};
    TBiz2Packer out;
    out.BeginPack();
    out.AddIntField("ErrCode");
    out.AddStrField("ErrMsg", 255);
    out.AddStrField("c_market_no", 4);
    out.AddStrField("vc_report_code", 16);
    if (futures)
        for (const char* f : kFutures)
            out.AddFloatField(f, 3);
    else
        for (const char* f : kStock)
            out.AddFloatField(f, 3);
    bool first = true;
    for (in.First(); !in.IsEOF(); in.Next()) {
        const QString market = Text(in, "c_market_no");
        const QString code = Text(in, "vc_report_code");
        if (!first)
            out.PostRow();
        first = false;
        out.FindField("c_market_no")->SetValue(market);
        out.FindField("vc_report_code")->SetValue(code);
        const hqwire::Quote q = feed.quote(market, code);
        const bool known = !q.code.empty();
        out.FindField("ErrCode")->SetValue(known ? 0 : -1);
        out.FindField("ErrMsg")->SetValue(known ? QString() : QStringLiteral("证券[%1]没有行情").arg(code));
        const auto set = [&out](const char* name, double v) { out.FindField(name)->SetValue(v); };
        if (!known) {
            for (const char* f : futures ? std::span<const char* const>(kFutures) : std::span<const char* const>(kStock))
                set(f, 0);
            continue;
        }
        const Limits limits = MasterLimits(office.database(), market, code);
        if (futures) {
            set("m_lNewPrice", Price(q.last));
            set("m_lPreJieSuanPrice", Price(q.prevClose));
            set("m_lMaxPrice", Price(q.high));
            set("m_lMinPrice", Price(q.low));
            set("m_lBuyPrice1", Price(q.bidPrice[0]));
            set("m_lSellPrice1", Price(q.askPrice[0]));
            set("m_lJieSuanPrice", 0);  // settled only after the close
            set("m_lUPPER_LIM", limits.up);
            set("m_lLOWER_LIM", limits.down);
            continue;
        }
        set("en_last_price", Price(q.last));
        set("en_yesterday_close_price", Price(q.prevClose));
        set("en_uplimited_price", limits.up);
        set("en_downlimited_price", limits.down);
        set("en_max_price", Price(q.high));
        set("en_min_price", Price(q.low));
        static const char* const kBuy[] = {"en_buyprice1", "en_buyprice2", "en_buyprice3", "en_buyprice4", "en_buyprice5"};
        static const char* const kSell[] = {"en_saleprice1", "en_saleprice2", "en_saleprice3", "en_saleprice4",
                                            "en_saleprice5"};
        for (int i = 0; i < 5; ++i) {
            set(kBuy[i], Price(q.bidPrice[i]));
            set(kSell[i], Price(q.askPrice[i]));
        }
        set("l_per_hand", q.lot);
    }
    return ServiceReply::carray(Bytes(out));
}

// "svc_getQHhq_simple": one futures contract's last, bid 1 and ask 1 prices, written as
// texts with thousands separators the way the ticket reads them back.
ServiceReply QuoteSimple(QuoteFeed& feed, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    in.First();
    const QString market = Text(in, "c_market_no");
    const QString code = Text(in, "vc_report_code");
    const hqwire::Quote q = feed.quote(market, code);
    TBiz2Packer out;
    out.BeginPack();
    out.AddIntField("ErrCode");
    out.AddStrField("ErrMsg", 255);
    for (const char* f : {"en_last_price", "en_buy_price1", "en_sell_price1"})
        out.AddStrField(f, 32);
    const bool known = !q.code.empty();
    out.FindField("ErrCode")->SetValue(known ? 0 : -1);
    out.FindField("ErrMsg")->SetValue(known ? QString() : QStringLiteral("合约[%1]没有行情").arg(code));
    const auto text = [](std::uint32_t v) { return QLocale(QLocale::English).toString(Price(v), 'f', 3); };
    out.FindField("en_last_price")->SetValue(known ? text(q.last) : QString());
    out.FindField("en_buy_price1")->SetValue(known ? text(q.bidPrice[0]) : QString());
    out.FindField("en_sell_price1")->SetValue(known ? text(q.askPrice[0]) : QString());
    return ServiceReply::carray(Bytes(out));
}

}  // namespace

void InstallQuoteDetailServices(BackOffice& office, QuoteFeed& feed)
{
    ServiceRegistry& services = office.services();
    services.add(QStringLiteral("svc_gethq_detail"),
                 [&office, &feed](const ServiceRequest& r) { return QuoteDetails(office, feed, r, false); });
    services.add(QStringLiteral("svc_getQHhq_detail"),
                 [&office, &feed](const ServiceRequest& r) { return QuoteDetails(office, feed, r, true); });
    services.add(QStringLiteral("svc_getQHhq_simple"), [&feed](const ServiceRequest& r) { return QuoteSimple(feed, r); });
}

void AttachFeedToAdvent(BackOffice& office, QuoteFeed& feed)
{
    office.advent().setQuoteSource([&feed](const QString& market, const QString& code) -> std::optional<AdventQuote> {
        const hqwire::Quote q = feed.quote(market, code);
        if (q.last == 0 && q.prevClose == 0)
            return std::nullopt;  // not one of the feed's securities
        // The feed counts prices in thousandths.
        AdventQuote a;
        a.last = q.last / 1000.0;
        a.prevClose = q.prevClose / 1000.0;
        for (int k = 0; k < 5; ++k) {
            a.bid[k] = q.bidPrice[k] / 1000.0;
            a.ask[k] = q.askPrice[k] / 1000.0;
            a.bidVolume[k] = q.bidVolume[k];
            a.askVolume[k] = q.askVolume[k];
        }
        return a;
    });
    gate::SetQuotePriceSource([&feed](const QString& market, const QString& code, gate::HqPrices& p) {
        const hqwire::Quote q = feed.quote(market, code);
        if (q.code.empty())
            return false;
        p.last = Price(q.last);
        p.bid1 = Price(q.bidPrice[0]);
        p.ask1 = Price(q.askPrice[0]);
        return true;
    });
}

void DetachFeedFromAdvent(BackOffice& office)
{
    gate::SetQuotePriceSource({});
    office.advent().setQuoteSource({});
}

void InstallQuoteAdminCommand(BackOffice& office, QuoteFeed& feed)
{
    office.setAdminCommand(QStringLiteral("setQuote"), [&feed](const QJsonObject& r) {
        const QString market = r.value(QLatin1String("market")).toString();
        const QString code = r.value(QLatin1String("code")).toString();
        if (market.isEmpty() || code.isEmpty())
            throw KwError(QStringLiteral("setQuote wants a market and a code"));
        feed.setQuote(market, code, r.value(QLatin1String("fields")).toObject());
        return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("pushed"), feed.pushNow(market, code)}};
    });
}

void RemoveQuoteAdminCommand(BackOffice& office)
{
    office.setAdminCommand(QStringLiteral("setQuote"), {});
}
