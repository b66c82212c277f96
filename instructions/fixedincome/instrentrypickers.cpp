// The entry forms' pickers: the account's units, markets and counterparties, the unit's
// combination and traders, the investment type and the clearing speed.
#include "instructions/fixedincome/instrentrybase.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/instr/instrrights.h"

namespace instructions {

QStringList TradeRivalItems(int FundId)
{
    if (FundId <= 0)
        return {};
    QStringList rivals{QString()}, rows;
    TMemStoreRef<ITradeRival> cache("TradeRival");
    if (cache.get())
        cache->FillFundRivals(rows, FundId, QStringLiteral("3,4"));
    for (const QString& r : rows)
        rivals << r.section(QLatin1Char('|'), 0, 1);
    return rivals;
}

void TInstrEntryBase::FollowFund(const QString& AllowedMarkets)
{
    bcAsset->FundIds = bcFund->GetValue();
    bcAsset->RefreshItems();
    if (!bcAsset->Items().isEmpty())
        bcAsset->SetItemIndex(0);
    QString markets;
    {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        if (const RFundinfo* f = funds->GetFund(bcFund->GetAsInteger()))
            markets = CacheText(f->Markets);
    }
    BcStockCode->SetMarketLimit(orders::IntersectMarketCodes(orders::JoinCharsWithComma(markets), AllowedMarkets));
    BcStockCode->ResetValidation();
    // The account's counterparties of kinds "3" and "4", an empty item first.
    if (!bcFund->GetValue().isEmpty())
        bcTradeRival->SetItems(TradeRivalItems(bcFund->GetAsInteger()));
}

bool TInstrEntryBase::bcAssetValidate()
{
    if (bcFund->GetValue().isEmpty())
        return true;
    if (bcAsset->GetValue().isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择单元。"));
        return false;
    }
    BcCombi->FundIds = bcFund->GetValue();
    BcCombi->AssetIds = bcAsset->GetValue();
    BcCombi->RefreshItems();
    if (BcCombi->Items().isEmpty()) {
        ShowMessageBox(FNoCombiNotice);
        return false;
    }
    BcCombi->SetItemIndex(0);
    // The traders with the trading right on the unit; the one chosen stays when he is one.
    const QString chosen = BcTradeOp->GetValue();
    QStringList traders;
    orders::GetTradersForAccounts(traders, bcAsset->GetValue(), QStringLiteral("2"));
    BcTradeOp->SetItems(traders);
    BcTradeOp->SetValue(chosen);
    if (BcTradeOp->ItemIndex() < 0) {
        if (BcTradeOp->ReadOnly())
            BcTradeOp->setEnabled(false);
        if (!traders.isEmpty())
            BcTradeOp->SetItemIndex(0);
    }
    if (bcInvestType->isVisibleTo(this)) {
        if (FRefillInvestTypes)
            bcInvestType->RefreshItems();
        if (!bcInvestType->Items().isEmpty())
            bcInvestType->SetItemIndex(0);
    }
    BcStockCode->ResetValidation();
    return true;
}

bool TInstrEntryBase::bcInvestTypeValidate()
{
    BcStockCode->ResetValidation();
    return true;
}

void TInstrEntryBase::rbSpeedZeroClick()
{
    FClearSpeed = 0;
}

void TInstrEntryBase::rbSpeedOneClick()
{
    FClearSpeed = 1;
}

}  // namespace instructions
