/*
 * Answers quote requests from the QuoteFeed and joins in the price limits held in tstockinfo. The
 * install functions register handlers that keep references to the feed, and each call opens its
 * request, looks the securities up and packs typed rows into the reply. The two detail services
 * share one function and differ in row layout, while the simple service writes its prices as text.
 * The feed also becomes the price source of the conditional-order executor and of the gate's
 * dialect functions, and both links have to be cut before the feed is destroyed.
 */
#include "backoffice/feed/quotedetailservices.h"

#include "backoffice/services/orders/adventexecutor.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/feed/quotefeed.h"
#include "backoffice/gate/dialectfunctions.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/quoteinterface.h"

#include <QJsonObject>
#include <QLocale>

#include <span>
#include <vector>

namespace {

using servicekit::Bytes;

// Prices travel as whole thousandths inside the feed, so 12345 becomes 12.345 here.
double Price(std::uint32_t thousandths)
{
    return thousandths / 1000.0;
}

struct Limits {
    double up = 0, down = 0;
};

// Both limits stay 0 when the master has no such row, so the caller cannot tell a missing row from
// limits stored as 0.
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

// A request that cannot be opened fails the whole call, but a security without a quote only marks
// its own row. The reply therefore keeps one row per request row, in the same order.
ServiceReply QuoteDetails(BackOffice& office, QuoteFeed& feed, const ServiceRequest& req, bool futures)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    std::vector<orders::TOUT_HQDETAIL> stocks;
    std::vector<orders::TOUT_QHHQDETAIL> contracts;
    const TObjectRowReader reader(&in, orders::TGetHqInput::StaticRecordInfo());
    for (in.First(); !in.IsEOF(); in.Next()) {
        orders::TGetHqInput request;
        reader.Read(&request);
        // The feed looks securities up by exact key, and FeedOptionsFromDatabase trims market and
        // code the same way when it loads them.
        const QString market = request.c_market_no.trimmed();
        const QString code = request.vc_report_code.trimmed();
        const hqwire::Quote q = feed.quote(market, code);
        // For a security it does not know, the feed returns a default quote, whose code is empty.
        // A price of 0 would not show this, because a scripted quote may hold one.
        const bool known = !q.code.empty();
        const int errCode = known ? 0 : -1;
        const QString errMsg = known ? QString() : QStringLiteral("证券[%1]没有行情").arg(code);
        // An unquoted security answers every price 0.
        const Limits limits = known ? MasterLimits(office.database(), market, code) : Limits();
        if (futures) {
            // The reference is good only until the next emplace_back, which may move the rows, so
            // it is not kept beyond this turn of the loop.
            orders::TOUT_QHHQDETAIL& r = contracts.emplace_back();
            r.ErrCode = errCode;
            r.ErrMsg = errMsg;
            r.c_market_no = market;
            r.vc_report_code = code;
            if (known) {
                r.m_lNewPrice = Price(q.last);
                // This layout's previous settlement is filled from the feed's previous close.
                r.m_lPreJieSuanPrice = Price(q.prevClose);
                r.m_lMaxPrice = Price(q.high);
                r.m_lMinPrice = Price(q.low);
                r.m_lBuyPrice1 = Price(q.bidPrice[0]);
                r.m_lSellPrice1 = Price(q.askPrice[0]);
                r.m_lJieSuanPrice = 0;  // settled only after the close
                r.m_lUPPER_LIM = limits.up;
                r.m_lLOWER_LIM = limits.down;
            }
            continue;
        }
        orders::TOUT_HQDETAIL& r = stocks.emplace_back();
        r.ErrCode = errCode;
        r.ErrMsg = errMsg;
        r.c_market_no = market;
        r.vc_report_code = code;
        if (!known)
            continue;
        r.en_last_price = Price(q.last);
        r.en_yesterday_close_price = Price(q.prevClose);
        r.en_uplimited_price = limits.up;
        r.en_downlimited_price = limits.down;
        r.en_max_price = Price(q.high);
        r.en_min_price = Price(q.low);
        // These tables tie the numbered fields to the feed's arrays, so level 1 is index 0. The
        // feed holds ten levels and this layout takes the first five.
        double* const buy[] = {&r.en_buyprice1, &r.en_buyprice2, &r.en_buyprice3, &r.en_buyprice4, &r.en_buyprice5};
        double* const sell[] = {&r.en_saleprice1, &r.en_saleprice2, &r.en_saleprice3, &r.en_saleprice4, &r.en_saleprice5};
        for (int i = 0; i < 5; ++i) {
            *buy[i] = Price(q.bidPrice[i]);
            *sell[i] = Price(q.askPrice[i]);
        }
        r.l_per_hand = q.lot;
    }
    TBiz2Packer out;
    out.BeginPack();
    if (futures)
        PackObjectRows(&out, std::span<const orders::TOUT_QHHQDETAIL>(contracts), 3);
    else
        PackObjectRows(&out, std::span<const orders::TOUT_HQDETAIL>(stocks), 3);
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
    // Only the first row is read; further rows in the request are ignored.
    in.First();
    orders::TGetHqInput request;
    ReadRowToObject(&in, &request);
    const QString market = request.c_market_no.trimmed();
    const QString code = request.vc_report_code.trimmed();
    const hqwire::Quote q = feed.quote(market, code);
    orders::TOUT_QHHQSIMPLE row;
    if (q.code.empty()) {
        row.ErrCode = -1;
        row.ErrMsg = QStringLiteral("合约[%1]没有行情").arg(code);
    } else {
        // The locale is fixed so that the separators do not follow the machine's settings: 3250000
        // becomes 3250.0 and then "3,250.000".
        const auto text = [](std::uint32_t v) { return QLocale(QLocale::English).toString(Price(v), 'f', 3); };
        row.en_last_price = text(q.last);
        row.en_buy_price1 = text(q.bidPrice[0]);
        row.en_sell_price1 = text(q.askPrice[0]);
    }
    TBiz2Packer out;
    out.BeginPack();
    PackObjectFields(&row, &out, 0);
    PackObjectValues(&row, &out);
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
        // A quote counts as missing when both prices are 0, so a known security scripted that way
        // is refused too. The gate's source below tests the code instead.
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
    // When this returns false, the caller's prices are left untouched.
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

// Empty functions replace the two lambdas that refer to the feed, so later lookups no longer reach
// it.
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
        // Fields not named keep their values, but even an empty object makes the security
        // scripted, which ends its generated ticks. The "pushed" figure in the reply counts queued
        // push frames, one per subscription entry and not one per client.
        feed.setQuote(market, code, r.value(QLatin1String("fields")).toObject());
        return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("pushed"), feed.pushNow(market, code)}};
    });
}

void RemoveQuoteAdminCommand(BackOffice& office)
{
    office.setAdminCommand(QStringLiteral("setQuote"), {});
}
