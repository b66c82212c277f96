/*
 * Decides whether a shortage of cash or position stops an action. The checks run from cheap to
 * costly: the kind of check, then the desk's configuration row, then the forbidding points of the
 * combination's fund from the cache. The first one that settles the matter returns.
 */
#include "instructions/engine/shortfall.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/query/kwdataset.h"
#include "instructions/engine/instrcache.h"

namespace instructions {

std::pair<QString, QString> ReadBusinFlagConfig(int BusinFlag, const QString& MarketNo, const QString& BusinClass)
{
    // A found row replaces both defaults. A null judge switch in it reads as "0", so such a row
    // does not act like a missing one.
    std::pair<QString, QString> answer{QStringLiteral("1"), QStringLiteral("2")};
    if (BusinFlag <= 0)
        return answer;
    TKwDataSet q;
    q.SetSyncReq(true);
    SetBoundSql(
        q,
        QStringLiteral("select nvl(a.c_judge_available, '0') vc_judge_available, c_execute_type from "
                       "totcdeskconfig a where a.l_busin_flag = :flag and a.c_market_no = :market"
                       " and a.c_busin_class = :busin"),
        {{QStringLiteral("flag"), BusinFlag}, {QStringLiteral("market"), MarketNo}, {QStringLiteral("busin"), BusinClass}});
    q.Open();
    if (!q.IsEmpty()) {
        q.First();
        answer = {q.Fields(0).AsString().trimmed(), q.Fields(1).AsString().trimmed()};
    }
    return answer;
}

bool IsShortfallBlocking(const QString& ControlKinds, const QString& CheckKind, int CombiId, int BusinessCode,
                         const QString& MarketNo, const QString& BusinClass, TShortfallRules Rules)
{
    if (CheckKind == QLatin1String("1"))
        return false;
    QString execute;
    if (BusinessCode != 0) {
        const auto [judge, type] = ReadBusinFlagConfig(BusinessCode, MarketNo, BusinClass);
        if (judge == QLatin1String("0"))
            return false;
        execute = type;
    }
    // An unknown combination or fund leaves the points empty, and then nothing blocks.
    const RCombi* combi = cache::Combi(CombiId);
    const RFundinfo* fund = combi ? cache::Fund(combi->FundId) : nullptr;
    const QString points = fund ? cache::Text(fund->StockForbidPoints) : QString();
    // Matches single characters: "1,3" blocks for points "3". The comma is skipped because it
    // could match a separator in the points.
    for (const QChar kind : ControlKinds)
        if (kind != QLatin1Char(',') && points.contains(kind))
            return true;
    return Rules == TShortfallRules::OffExchange && BusinessCode != 0 && execute == QLatin1String("1") &&
           CheckKind == QLatin1String("2") && points.contains(QLatin1Char('3'));
}

}  // namespace instructions
