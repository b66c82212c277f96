/*
 * Looks up combi, asset and security codes in the shared memory stores and formats integer dates
 * and times as text; a failed store lookup yields 0 or an empty string.
 */
#include "otc/openfund/otccaptions.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"

namespace otc {

int AssetOfCombi(int CombiId)
{
    TMemStoreRef<ICombi> c("Combi");
    const RCombi* r = c.get() ? c->GetCombi(CombiId) : nullptr;
    return r ? r->AssetId : 0;
}

int CombiOfAsset(int AssetId)
{
    TMemStoreRef<ICombi> c("Combi");
    return c.get() ? c->GetCombiOfAsset(AssetId) : 0;
}

QString SecurityReportCode(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> s("StockInfo");
    const RStockinfo* r = s.get() ? s->GetStock(InterCode.trimmed()) : nullptr;
    return r ? GbkDecode(r->ReportCode) : QString();
}

QString IntDateCaption(const QString& Value)
{
    // Text that is not a number parses as 0, so it comes back empty like zero and negatives;
    // 20240305 gives 2024-03-05.
    const int d = Value.trimmed().toInt();
    if (d <= 0)
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(d / 10000, 4, 10, QLatin1Char('0'))
        .arg(d / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(d % 100, 2, 10, QLatin1Char('0'));
}

QString IntTimeCaption(const QString& Value)
{
    // Zero is midnight here, so blank or unreadable text also shows 00:00:00; 93005 pads to
    // 09:30:05.
    const int t = Value.trimmed().toInt();
    return QStringLiteral("%1:%2:%3")
        .arg(t / 10000, 2, 10, QLatin1Char('0'))
        .arg(t / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(t % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace otc
