/*
 * Settles one yes-or-no question by a chain of early answers: the cheap check kind first, then the
 * configured switches, then the control points of the fund. All lookups go through caches, and
 * nothing is changed.
 */
#include "otc/openfund/shortfallblocking.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "instructions/engine/instrcache.h"

#include <QStringList>

namespace otc {

bool IsShortfallBlocking(const QString& ControlKinds, const QString& CheckKind, int CombiId, int BusinessCode,
                         const QString& MarketNo, const QString& BusinClass)
{
    if (CheckKind == QLatin1String("1"))
        return false;
    QStringList switches;
    if (BusinessCode != 0) {
        TMemStoreRef<IOtcdeskConfig> configs("OtcdeskConfig");
        QString config;
        if (configs.get())
            configs->GetValue(MarketNo + QLatin1Char('|') + BusinClass + QLatin1Char('|') + QString::number(BusinessCode),
                              QString(), config);
        // Without a cache or an entry the text is empty; value() then yields empty strings, so
        // neither switch takes effect. A text "1|1" passes this test and enables the rule in the
        // last line.
        switches = config.split(QLatin1Char('|'));
        if (switches.value(0).trimmed() == QLatin1String("0"))
            return false;
    }
    // An unknown combination or fund leaves the points empty.
    const RCombi* combi = instructions::cache::Combi(CombiId);
    const RFundinfo* fund = combi ? instructions::cache::Fund(combi->FundId) : nullptr;
    const QString points = fund ? instructions::cache::Text(fund->StockForbidPoints) : QString();
    for (const QChar kind : ControlKinds)
        if (IsCodeInList(QString(kind), points))
            return true;
    return BusinessCode != 0 && switches.value(1).trimmed() == QLatin1String("1") && CheckKind == QLatin1String("2") &&
           IsCodeInList(QStringLiteral("3"), points);
}

}  // namespace otc
