/*
 * Narrows the equity dialogs for entrust and deal queries to futures. Each LoadConditions lets the
 * base fill its lists first and then applies the futures limits to the shared pickers through
 * LimitToFutures. CheckConditions leaves its verdict in CheckMessage, where an empty text means
 * the date range passed, and FtrChoices copies the base's choices into the structure of the
 * futures query.
 */
#include "futures/queries/ftrsearchforms.h"

#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

namespace futures {

namespace {

const QString kFutureMarkets = QStringLiteral("3,4,7,9");

// The pickers the futures dialogs share limited to the futures markets and directions.
void LimitToFutures(TBcFund* Funds, TBcAsset* Units, TBcStockCode* Code, TBcEntrustDirection* Directions, QString& AllFunds,
                    const std::function<QString(TBcFund*, TBcAsset*)>& LoadFunds)
{
    // The limit is set before LoadFunds runs on the same picker, so the load already works with it
    // in place.
    Funds->MarketLimit = kFutureMarkets;
    AllFunds = LoadFunds(Funds, Units);
    Code->SetMarketLimit(kFutureMarkets);
    Code->ResetValidation();
    Directions->CustomValue()->SetExclude(QStringLiteral("!"));
    Directions->CustomValue()->SetInclude(QStringLiteral("V,X,W,Y,Z"));
    Directions->RefreshItems();
}

}  // namespace

TfrmFtrSearchFormUnitEntrust::TfrmFtrSearchFormUnitEntrust(QWidget* owner, std::function<QDate()> Today)
    : orders::TfrmSearchFormUnitEntrust(owner, std::move(Today))
{
    setObjectName(QStringLiteral("frmFtrSearchFormUnitEntrust"));
    // The base made the equity lists while it was built.
    LoadConditions();
}

void TfrmFtrSearchFormUnitEntrust::LoadConditions()
{
    // The base goes first; run after the limits, its own loading could put the equity lists back.
    orders::TfrmSearchFormUnitEntrust::LoadConditions();
    LimitToFutures(bcFund, bcAsset, bcStockCode, bcEntrustDir, AllFunds, LoadFundsAndUnits);
    bcMarket->RefreshItems();
    QStringList markets;
    // An item reads "number|name". The part before the bar is compared whole with the split list,
    // so 3 matches while a number such as 34 would not.
    for (const QString& item : bcMarket->Items())
        if (kFutureMarkets.split(QLatin1Char(',')).contains(item.section(QLatin1Char('|'), 0, 0).trimmed()))
            markets << item;
    bcMarket->SetItems(markets);
    bcEntrustStatus->SetItems({QStringLiteral("1|未报"), QStringLiteral("4|已报"), QStringLiteral("5|废单"),
                               QStringLiteral("6|部成"), QStringLiteral("7|已成"), QStringLiteral("8|部撤"),
                               QStringLiteral("9|已撤"), QStringLiteral("a|待撤")});
}

bool TfrmFtrSearchFormUnitEntrust::CheckConditions()
{
    CheckMessage = CheckFtrQueryRange(dtpDateBegin->date(), dtpDateEnd->date(), Today());
    return CheckMessage.isEmpty();
}

TFtrEntrustChoices TfrmFtrSearchFormUnitEntrust::FtrChoices() const
{
    const orders::TEntrustChoices c = Choices();
    TFtrEntrustChoices f;
    f.Dialog = true;
    f.Funds = c.Funds;
    f.Assets = c.Assets;
    f.Markets = c.Markets;
    f.InterCode = c.InterCode;
    f.Statuses = c.Statuses;
    f.Traders = c.Traders;
    f.Directions = c.Directions;
    f.Begin = c.Begin;
    f.End = c.End;
    return f;
}

TfrmFtrSearchFormUnitRealDeal::TfrmFtrSearchFormUnitRealDeal(QWidget* owner, std::function<QDate()> Today)
    : orders::TfrmSearchFormUnitRealDeal(owner, std::move(Today))
{
    setObjectName(QStringLiteral("frmFtrSearchFormUnitRealDeal"));
    // While the base is being constructed, a virtual call reaches the base's own LoadConditions,
    // so the futures version has to be called here.
    LoadConditions();
}

void TfrmFtrSearchFormUnitRealDeal::LoadConditions()
{
    orders::TfrmSearchFormUnitRealDeal::LoadConditions();
    // The market list is not filtered as in the entrust dialog; FtrChoices below passes no markets
    // on.
    LimitToFutures(bcFund, bcAsset, bcStockCode, bcEntrustDir, AllFunds, LoadFundsAndUnits);
}

bool TfrmFtrSearchFormUnitRealDeal::CheckConditions()
{
    CheckMessage = CheckFtrQueryRange(dtpDateBegin->date(), dtpDateEnd->date(), Today());
    return CheckMessage.isEmpty();
}

TFtrRealDealChoices TfrmFtrSearchFormUnitRealDeal::FtrChoices() const
{
    const orders::TRealDealChoices c = Choices();
    TFtrRealDealChoices f;
    f.Dialog = true;
    f.Funds = c.Funds;
    f.Assets = c.Assets;
    f.InterCode = c.InterCode;
    f.Directions = c.Directions;
    f.Traders = c.Traders;
    f.Begin = c.Begin;
    f.End = c.End;
    return f;
}

}  // namespace futures
