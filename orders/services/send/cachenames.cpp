#include "orders/services/send/cachenames.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"

namespace orders {

namespace {

QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

}  // namespace

QString DirectionName(const QString& Market, const QString& Direction)
{
    TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
    const REntrustDirection* d = dirs->GetDirection(Market, Direction);
    return d ? Text(d->Name) : QString();
}

QString FundName(int FundId)
{
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds->GetFund(FundId);
    return f ? Text(f->FundName) : QString();
}

QString AssetName(int AssetId)
{
    TMemStoreRef<IAsset> assets("Asset");
    const RAsset* a = assets->GetAsset(AssetId);
    return a ? Text(a->AssetName) : QString();
}

QString FundCaption(int FundId)
{
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds.get() ? funds->GetFund(FundId) : nullptr;
    return f ? Text(f->FundName) : QString::number(FundId);
}

QString AssetCaption(int AssetId)
{
    TMemStoreRef<IAsset> assets("Asset");
    const RAsset* a = assets.get() ? assets->GetAsset(AssetId) : nullptr;
    return a ? Text(a->AssetName) : QString::number(AssetId);
}

QString MarketCaption(const QString& Market)
{
    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    const RMarketinfo* m = markets.get() ? markets->GetMarket(Market) : nullptr;
    return m && m->Name ? GbkDecode(m->Name) : Market;
}

QString DirectionCaption(const QString& Market, const QString& Direction)
{
    TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
    const REntrustDirection* d = dirs.get() ? dirs->GetDirection(Market, Direction) : nullptr;
    return d && d->Name ? GbkDecode(d->Name) : Direction;
}

}  // namespace orders
