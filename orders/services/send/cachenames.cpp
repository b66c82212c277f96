/*
 * Each caption asks the cache for a name and falls back to the code when the answer is empty, so
 * fund 12 without a name is shown as "12" and an unknown market as its own code.
 */
#include "orders/services/send/cachenames.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"

namespace orders {

namespace {

QString Or(const QString& name, const QString& code)
{
    return name.isEmpty() ? code : name;
}

}  // namespace

QString FundCaption(int FundId)
{
    return Or(FundName(FundId), QString::number(FundId));
}

QString AssetCaption(int AssetId)
{
    return Or(AssetName(AssetId), QString::number(AssetId));
}

QString MarketCaption(const QString& Market)
{
    return Or(::MarketName(Market), Market);
}

QString DirectionCaption(const QString& Market, const QString& Direction)
{
    return Or(DirectionName(Market, Direction), Direction);
}

}  // namespace orders
