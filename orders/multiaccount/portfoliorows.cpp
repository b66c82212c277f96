#include "orders/multiaccount/portfoliorows.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"

#include <cmath>

namespace orders {

namespace {

QString TextOf(const char* T)
{
    return T ? GbkDecode(T).trimmed() : QString();
}

double LevelPrice(const TPortfolioOrderRow& Row, const QString& Code)
{
    const QString f = PriceLevelField(Code);
    if (f == u"en_buy_price1")
        return Row.BuyPrice1;
    if (f == u"en_sale_price1")
        return Row.SalePrice1;
    if (f == u"en_buy_price3")
        return Row.BuyPrice3;
    if (f == u"en_sale_price3")
        return Row.SalePrice3;
    if (f == u"en_buy_price5")
        return Row.BuyPrice5;
    if (f == u"en_sale_price5")
        return Row.SalePrice5;
    if (f == u"en_downlimited_price")
        return Row.DownLimit;
    if (f == u"en_uplimited_price")
        return Row.UpLimit;
    return Row.LastPrice;
}

}  // namespace

TPortfolioLookups CachePortfolioLookups()
{
    TPortfolioLookups l;
    l.Direction = [](const QString& Side, const QString& Market, const QString& StockType, int CombiId) {
        QString code;
        FindEntrustDirection(Side, Market, StockType, CombiId, code);
        return code;
    };
    const auto priceType = [](const QString& Market, const QString& Direction, const QString& Type) {
        TMemStoreRef<IEntrustDirectionDetail> detail("EntrustDirectionDetail");
        return detail.get() ? detail->GetPriceType(Market, Direction, Type) : nullptr;
    };
    l.PriceTypeName = [priceType](const QString& Market, const QString& Direction, const QString& Type) {
        const REntrustPriceType* p = priceType(Market, Direction, Type);
        return p ? TextOf(p->Name) : QString();
    };
    l.PriceTypeFlag = [priceType](const QString& Market, const QString& Direction, const QString& Type) {
        const REntrustPriceType* p = priceType(Market, Direction, Type);
        return p ? TextOf(p->MarketFlag) : QString();
    };
    l.BondInterest = [](const QString& InterCode, double& Interest) {
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(InterCode.trimmed()) : nullptr;
        if (!b || TextOf(b->InterestFlag) != u"1")
            return false;
        Interest = b->Interest;
        return true;
    };
    return l;
}

QString DirectionKind(const QString& Direction)
{
    const QString d = Direction.trimmed();
    if (d == u"1" || d == u"3")
        return QStringLiteral("1");
    if (d == u"2" || d == u"4")
        return QStringLiteral("2");
    return QStringLiteral("0");
}

QString PriceLevelField(const QString& Code)
{
    static const char* const kFields[] = {"en_buy_price1", "en_sale_price1", "en_buy_price3",        "en_sale_price3",
                                          "en_buy_price5", "en_sale_price5", "en_downlimited_price", "en_uplimited_price"};
    const QString c = Code.trimmed();
    if (c.size() == 1 && c[0] >= u'2' && c[0] <= u'9')
        return QString::fromLatin1(kFields[c[0].unicode() - u'2']);
    return QStringLiteral("en_last_price");
}

double PricedWithInterest(const QString& AssetClass, const QString& InterCode, double Price,
                          const TPortfolioLookups& Lookups)
{
    double interest = 0;
    if (AssetClass.trimmed() == u"3" && Lookups.BondInterest && Lookups.BondInterest(InterCode, interest))
        return Price + interest;
    return Price;
}

double EntrustValue(const QString& AssetClass, const QString& InterCode, double LastPrice, double Price, double Amount,
                    const TPortfolioLookups& Lookups)
{
    const double p = Price <= 0 ? LastPrice : Price;
    return Amount * PricedWithInterest(AssetClass, InterCode, p, Lookups);
}

bool ApplyRowOrder(TPortfolioOrderRow& Row, int Kind, double X, const std::vector<TCombiPriceRule>& Settings,
                   const TPortfolioLookups& Lookups)
{
    if (Row.Layer != 4)
        return false;
    const QString cls = Row.AssetClass.trimmed();
    const double v = cls == u"5" || cls == u"6" ? 0 : Row.AvgPrice;
    // 1. the wished change; a ratio's target is priced in local currency, as step 7 reads it
    double q = 0;
    if (Kind == 3)
        q = X;
    else if (Kind == 4)
        q = SafeDivide(Row.TotalValue * X, v * Row.CurrencyRate * 100, 0) - Row.CurrentAmount;
    // 2.-3. sign and whole lots, rounded down
    int s = q > 0 ? 1 : q < 0 ? -1 : 0;
    const double unit = s > 0 ? Row.BuyUnit : Row.SaleUnit;
    double amount = unit <= 0 || s == 0 ? 0 : double(RoundByMode(QStringLiteral("2"), std::fabs(q) / unit)) * unit;
    // 4. a sell beyond the sellable amount is cut to its whole lots
    if (amount == 0)
        s = 0;
    if (s < 0 && amount > Row.EnableAmount) {
        amount = Row.SaleUnit <= 0 ? 0 : std::trunc(Row.EnableAmount / Row.SaleUnit) * Row.SaleUnit;
        if (amount <= 0) {
            amount = 0;
            s = 0;
        }
    }
    // 5. direction and price
    if (s != 0) {
        Row.Direction = Lookups.Direction ? Lookups.Direction(s > 0 ? QStringLiteral("1") : QStringLiteral("2"), Row.Market,
                                                              Row.StockType, Row.CombiId)
                                          : QString();
        if (Row.InputPrice == 1) {
            for (const TCombiPriceRule& r : Settings) {
                if (r.Market.trimmed() != Row.Market.trimmed() || r.AssetClass.trimmed() != cls ||
                    r.Direction.trimmed() != Row.Direction.trimmed())
                    continue;
                const QString name = Lookups.PriceTypeName ? Lookups.PriceTypeName(Row.Market, Row.Direction, r.PriceType)
                                                           : QString();
                Row.PriceType = name;
                Row.PriceTypeKey = r.PriceType + QLatin1Char('|') + name;
                const QString flag = Lookups.PriceTypeFlag ? Lookups.PriceTypeFlag(Row.Market, Row.Direction, r.PriceType)
                                                           : QString();
                Row.Price = flag == u"1" ? Row.LastPrice : LevelPrice(Row, r.PriceLevel);
                if (Row.UpLimit > 0 && Row.DownLimit > 0 &&
                    (FloatGreater(Row.Price, Row.UpLimit) || FloatLess(Row.Price, Row.DownLimit)))
                    Row.Price = Row.LastPrice;
                break;
            }
        }
    } else {
        if (!Row.Direction.isEmpty())
            Row.Price = 0;
        Row.Direction.clear();
    }
    // 6.-7. value and targets
    Row.InstrValue = EntrustValue(cls, Row.InterCode, Row.LastPrice, Row.Price, amount, Lookups) * s;
    Row.TargetAmount = Row.CurrentAmount + amount * s;
    Row.TargetValue = RoundToDigits(Row.TargetAmount * v, 2);
    Row.TargetValueCurrency = Row.CurrencyRate * Row.TargetValue;
    Row.InstrAmount = amount * s;
    Row.TargetRatio = Row.TotalValue == 0 ? 0
                                          : RoundToDigits(SafeDivide(Row.TargetValueCurrency * 100, Row.TotalValue, 0), 4);
    // 8.-10. the pick list's first type, the last price for none, the sell-all flag
    if (Row.PriceType.isEmpty() && !Row.PriceTypeNames.isEmpty()) {
        Row.PriceType = Row.PriceTypeNames.first();
        Row.PriceTypeKey = Row.PriceTypeKeys.value(0);
    }
    if (Row.Price == 0)
        Row.Price = Row.LastPrice;
    if (!FloatEqual(Row.EnableAmount, -Row.InstrAmount))
        Row.SaleFlag = false;
    return true;
}

int FindBalanceLine(const std::vector<TBalanceLine>& Lines, const QString& Fund, const QString& Asset,
                    const QString& Currency, const QString& Market)
{
    const auto find = [&](const QString& m) {
        for (size_t i = 0; i < Lines.size(); ++i) {
            const TBalanceLine& l = Lines[i];
            if ((Fund.isEmpty() || l.Fund == Fund) && l.Asset == Asset && l.Currency == Currency && l.Market == m)
                return int(i);
        }
        return -1;
    };
    if (Market == u"1" || Market == u"2") {
        const int one = find(QStringLiteral("1"));
        return one >= 0 ? one : find(QStringLiteral("2"));
    }
    return find(Market);
}

double BuyableAmount(double Reserve, double Price, double BuyUnit)
{
    return TruncToMultiple(BuyUnit, SafeDivide(Reserve, Price, 0));
}

void RecomputeReserves(std::vector<TBalanceLine>& Lines, std::vector<TReserveRow>& Rows, const QString& Asset,
                       const TPortfolioLookups& Lookups)
{
    for (TBalanceLine& l : Lines)
        if (l.Asset == Asset)
            l.Reserve = l.Enable;
    for (const TReserveRow& r : Rows) {
        if (r.Asset != Asset || r.InstrAmount <= 0)
            continue;
        const int line = FindBalanceLine(Lines, QString(), r.Asset, r.Currency, r.Market);
        if (line >= 0)
            Lines[size_t(line)].Reserve -= r.InstrValue;
    }
    for (TReserveRow& r : Rows) {
        if (r.Asset != Asset)
            continue;
        const int line = FindBalanceLine(Lines, QString(), r.Asset, r.Currency, r.Market);
        const double reserve = line >= 0 ? Lines[size_t(line)].Reserve : 0;
        if (r.Price == 0)
            r.Price = r.LastPrice;
        r.EnableBuyAmount = BuyableAmount(reserve, PricedWithInterest(r.AssetClass, r.InterCode, r.Price, Lookups),
                                          r.BuyUnit);
        r.CurEnableBalance = reserve;
    }
}

void UpdateEnableBuyAmounts(std::vector<TReserveRow>& Rows, size_t From, const QString& Fund, const QString& Asset,
                            double Reserve, const QString& Currency, const QString& Market, const TPortfolioLookups& Lookups)
{
    if (From >= Rows.size())
        return;
    const auto cashMarket = [](const QString& m) { return m == u"2" ? QStringLiteral("1") : m; };
    size_t start = From;
    while (start > 0 && Rows[start].Layer >= 4)
        --start;
    for (size_t i = start; i < Rows.size(); ++i) {
        TReserveRow& r = Rows[i];
        if (i > start && r.Layer == 1)
            break;
        if (r.Layer != 4 || r.Fund != Fund || r.Asset != Asset || r.Currency != Currency ||
            cashMarket(r.Market) != cashMarket(Market))
            continue;
        if (r.Price == 0)
            r.Price = r.LastPrice;
        r.EnableBuyAmount = BuyableAmount(Reserve, PricedWithInterest(r.AssetClass, r.InterCode, r.Price, Lookups),
                                          r.BuyUnit);
        r.CurEnableBalance = Reserve;
    }
}

bool ReserveBalance(std::vector<TBalanceLine>& Lines, const QString& Fund, const QString& Asset, double Delta,
                    const QString& Currency, const QString& Market, double& Reserve)
{
    const int line = FindBalanceLine(Lines, Fund, Asset, Currency, Market);
    if (line < 0)
        return false;
    TBalanceLine& l = Lines[size_t(line)];
    if (FloatGreater(Delta, l.Enable))
        return false;
    l.Reserve += Delta;
    Reserve = l.Reserve;
    return true;
}

bool UnitShown(double Value, double Warning, double Stop, bool Normal, bool Warned, bool Stopped)
{
    const bool noLines = Warning == 0 && Stop == 0;
    if (Normal && (noLines || (FloatGreater(Value, Warning) && FloatGreater(Value, Stop))))
        return true;
    if (Warned && Warning > 0 && FloatLess(Value, Warning))
        return true;
    return Stopped && Stop > 0 && FloatLess(Value, Stop);
}

QString UnitState(double Value, double Warning, double Stop)
{
    if (Stop > Value)
        return QStringLiteral("平仓");
    if (Warning > Value)
        return QStringLiteral("预警");
    return QStringLiteral("正常");
}

}  // namespace orders
