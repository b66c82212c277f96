/*
 * Turns a stock's cached deals into buy and sell points and draws them on a trend chart.
 * ShowDayTradePoints fetches the deal lines, TradePointsOf parses them, and the result replaces
 * the chart's own vector before it is drawn.
 */
#include "orders/queries/tradepoints.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "quotes/trendform/trendform.h"

#include <stdexcept>

namespace orders {

QString TradePointTime(int Hhmm)
{
    // 1430 gives hour 14 and 1430 - 1400 = 30, so "14:30".
    const int hour = Hhmm / 100;
    return QString::number(hour) + QLatin1Char(':') + QString::number(Hhmm - 100 * hour);
}

std::vector<TPPointValue> TradePointsOf(const QStringList& Deals, const QString& Market)
{
    std::vector<TPPointValue> points;
    TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
    for (const QString& line : Deals) {
        const QStringList f = line.split(QLatin1Char('|'));
        // The fields are volume, price, direction and time; a shorter line yields no point.
        if (f.size() < 4)
            continue;
        TPPointValue p;
        bool ok = false;
        const int hhmm = f.at(3).trimmed().toInt(&ok);
        p.Time = TradePointTime(ok ? hhmm : 1500);
        p.Volume = int(StrToFloatNoComma(f.at(0)));
        p.Price = StrToFloatNoComma(f.at(1));
        const REntrustDirection* d = dirs.get() ? dirs->GetDirection(Market, f.at(2)) : nullptr;
        // 0 marks a buy. An unknown direction or an absent store gives 1.
        p.Direction = d && d->BuyFlag && QByteArrayView(d->BuyFlag) == "1" ? 0 : 1;
        points.push_back(p);
    }
    return points;
}

void ShowDayTradePoints(trendform::TFrmTrendForm* Trend, const QString& InterCode, const QString& Market)
{
    if (!Trend)
        return;
    try {
        QStringList deals;
        {
            TMemStoreRef<IRealdeal> cache("Realdeal");
            if (cache.get())
                cache->FillStockDeals(deals, InterCode);
        }
        std::vector<TPPointValue>& points = Trend->TradePoints();
        // Assigned even when empty, so earlier points do not linger in the chart's vector.
        points = TradePointsOf(deals, Market);
        if (!points.empty())
            Trend->DrawTradePoints(points);
    } catch (const std::exception&) {
        WriteDebugLog(QStringLiteral("行情画点异常 "));
    }
}

}  // namespace orders
