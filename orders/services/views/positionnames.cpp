/*
 * Looks up a position row's reference data in the cached tables and memoises securities and asset
 * funds by key. A lookup that finds nothing is kept too, so a row that reaches the table later is
 * not seen by the same holder, and the prices stay those of the first lookup. The bond calls keep
 * nothing and read the table again.
 */
#include "orders/services/views/positionnames.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"

namespace orders {

namespace {
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}
}  // namespace

struct TPositionNames::Refs {
    TMemStoreRef<IStockInfo> stocks{"StockInfo"};
    TMemStoreRef<ICurrencyinfo> currencies{"Currencyinfo"};
    TMemStoreRef<IAsset> assets{"Asset"};
    TMemStoreRef<IBondproperty> bonds{"Bondproperty"};
};

TPositionNames::TPositionNames() : refs_(std::make_unique<Refs>()) { }
TPositionNames::~TPositionNames() = default;

const TStockNames& TPositionNames::Stock(const QString& InterCode)
{
    auto it = stocks_.find(InterCode);
    if (it != stocks_.end())
        return *it;
    TStockNames n;
    if (refs_->stocks.get())
        if (const RStockinfo* s = refs_->stocks->GetStock(InterCode)) {
            n.Found = true;
            n.ReportCode = Text(s->ReportCode);
            n.StockName = Text(s->Name);
            n.AssetClass = Text(s->AssetClass);
            n.MarketNo = Text(s->Market);
            n.StockType = Text(s->StockType);
            n.LastPrice = s->LastPrice;
            n.PreClose = s->PreClosePrice;
            if (refs_->currencies.get())
                refs_->currencies->GetCurrencyName(Text(s->Currency), n.CurrencyName);
        }
    // The reference points into the hash, and a later insert may move its entries: copy what is
    // needed before asking for another security.
    return *stocks_.insert(InterCode, n);
}

int TPositionNames::FundOfAsset(int AssetId)
{
    auto it = fundOfAsset_.find(AssetId);
    if (it != fundOfAsset_.end())
        return *it;
    // 0 stands for an unknown asset unit or a missing table, and is remembered like a found fund.
    int fund = 0;
    if (refs_->assets.get())
        if (const RAsset* r = refs_->assets->GetAsset(AssetId))
            fund = r->FundId;
    return *fundOfAsset_.insert(AssetId, fund);
}

double TPositionNames::BondInterest(const QString& InterCode)
{
    if (!refs_->bonds.get())
        return 0;
    const RBondproperty* b = refs_->bonds->GetBondProperty(InterCode);
    return b ? b->Interest : 0;
}

bool TPositionNames::BondNetPrice(const QString& InterCode)
{
    if (!refs_->bonds.get())
        return false;
    const RBondproperty* b = refs_->bonds->GetBondProperty(InterCode);
    // The flag is a text: null, empty or a first character other than '1' gives false.
    return b && b->NetPrice && b->NetPrice[0] == '1';
}

}  // namespace orders
