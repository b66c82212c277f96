#include "orders/queries/forminstrpublic.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "orders/services/instr/instrsupport.h"

#include <cmath>

namespace orders {

namespace {

QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

bool IsWholeMultiple(double Amount, int Unit)
{
    return std::fmod(Amount, double(Unit)) == 0.0;
}

}  // namespace

bool CheckTradeUnitRule(const QString& Side, const QString& Direction, int BuyUnit, int SellUnit, const QString& Name,
                        double Amount, QString& Message)
{
    Message.clear();
    const bool buying = Side == QLatin1String("1");
    const bool selling = Side == QLatin1String("2");
    const int needed = buying ? BuyUnit : (selling ? SellUnit : 1);
    if (needed < 1) {
        Message = QStringLiteral("不符合最小买卖单位的整数倍:证券[%1]最小买卖单位维护异常!").arg(Name);
        return false;
    }
    // Repos turn the units round: "6" buys in sell units and "5" sells in buy units.
    const bool byBuyUnit = (buying && Direction != QLatin1String("6")) || (selling && Direction == QLatin1String("5"));
    const bool bySellUnit = (selling && Direction != QLatin1String("5")) || (buying && Direction == QLatin1String("6"));
    if (byBuyUnit && (BuyUnit < 1 || !IsWholeMultiple(Amount, BuyUnit))) {
        Message = QStringLiteral("不符合最小买入单位[%1]的整数倍|%1").arg(BuyUnit);
        return false;
    }
    if (bySellUnit && (SellUnit < 1 || !IsWholeMultiple(Amount, SellUnit))) {
        Message = QStringLiteral("不符合最小卖出单位[%1]的整数倍|%1").arg(SellUnit);
        return false;
    }
    return true;
}

bool CheckTradeUnit(const QString& InterCode, const QString& Direction, QString& Message, double Amount)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(InterCode);
    if (!s)
        return CheckTradeUnitRule(QStringLiteral("1"), Direction, 0, 0, InterCode, Amount, Message);
    TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
    const QString side = DirectionSide(dirs->GetDirection(Text(s->Market), Direction));
    return CheckTradeUnitRule(side, Direction, s->BuyUnit, s->SellUnit, Text(s->Name), Amount, Message);
}

bool IsPriceOnTick(double Price, double Tick)
{
    if (!(Tick > 0))
        return true;
    const long double steps = static_cast<long double>(Price) / Tick;
    return FloatEqual(static_cast<long double>(RoundHalfAway(steps)), steps);
}

bool IsPriceTickValid(const QString& InterCode, double Price)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(InterCode);
    if (!s)
        return true;
    TMemStoreRef<IPriceInterval> ticks("Priceinterval");
    return IsPriceOnTick(Price, ticks->GetPriceStep(Text(s->Market), Text(s->StockType), Price, 0));
}

}  // namespace orders
