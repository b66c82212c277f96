#include "framework/data/common/refnames.h"

#include "framework/data/common/fieldtext.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"

#include <cmath>
#include <exception>

namespace {

// A store the cache library offers; null when the library is not there (a program that
// never loads the cache shows codes).
template <typename I>
struct Store {
    explicit Store(const char* name)
    {
        try {
            p = GetMemStoreInterface<I>(name);
        } catch (const KwError&) {
            p = nullptr;
        }
    }
    ~Store()
    {
        if (p)
            p->Release();
    }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    I* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
    I* p;
};

int StockDecimals(const RStockinfo* s)
{
    if (!s)
        return -1;
    const QString market = GbkDecode(s->Market);
    const QString interCode = GbkDecode(s->InterCode);
    double tick = 0;
    if (Store<IFuturesInfo> futures("FuturesInfo"); futures) {
        if (const RFuturesinfo* f = futures->GetFutures(interCode)) {
            const QString cls = GbkDecode(s->TickClass);
            if (Store<IPriceInterval> ticks("Priceinterval"); ticks)
                tick = ticks->GetFutureTick(interCode, GbkDecode(f->KindCode), cls.isEmpty() ? QStringLiteral("0") : cls);
        }
    }
    if (tick <= 0) {
        if (Store<IPriceInterval> steps("Priceinterval"); steps) {
            const double at = s->LastPrice > 0 ? s->LastPrice : s->PreClosePrice;
            tick = steps->GetPriceStep(market, GbkDecode(s->StockType), at, 0);
        }
    }
    return TickDecimals(tick);
}

// A look-up the cache cannot answer (not loaded, not joined) knows no name.
template <typename F>
auto Ask(F&& f, decltype(f()) none)
{
    try {
        return f();
    } catch (const std::exception&) {
        return none;
    }
}

}  // namespace

QString FundName(int FundId)
{
    return Ask(
        [&] {
            Store<IFundInfo> funds("FundInfo");
            const RFundinfo* f = funds ? funds->GetFund(FundId) : nullptr;
            return f ? GbkDecode(f->FundName) : QString();
        },
        QString());
}

QString AssetName(int AssetId)
{
    return Ask(
        [&] {
            Store<IAsset> assets("Asset");
            const RAsset* a = assets ? assets->GetAsset(AssetId) : nullptr;
            return a ? GbkDecode(a->AssetName) : QString();
        },
        QString());
}

QString CombiName(int CombiId)
{
    return Ask(
        [&] {
            Store<ICombi> combis("Combi");
            const RCombi* c = combis ? combis->GetCombi(CombiId) : nullptr;
            return c ? GbkDecode(c->CombiName) : QString();
        },
        QString());
}

QString MarketName(const QString& Market)
{
    return Ask(
        [&] {
            Store<IMarketinfo> markets("Marketinfo");
            const RMarketinfo* m = markets ? markets->GetMarket(Market) : nullptr;
            return m ? GbkDecode(m->Name) : QString();
        },
        QString());
}

QString DirectionName(const QString& Market, const QString& Direction)
{
    return Ask(
        [&] {
            Store<IEntrustDirection> dirs("EntrustDirection");
            const REntrustDirection* d = dirs ? dirs->GetDirection(Market, Direction) : nullptr;
            return d ? GbkDecode(d->Name) : QString();
        },
        QString());
}

QString OperatorName(int OperatorNo)
{
    return Ask(
        [&] {
            Store<IOperator> ops("Operator");
            const ROperator* o = ops ? ops->GetOperator(OperatorNo) : nullptr;
            return o ? GbkDecode(o->Name) : QString();
        },
        QString());
}

QString StockName(const QString& InterCode)
{
    return Ask(
        [&] {
            Store<IStockInfo> stocks("StockInfo");
            const RStockinfo* s = stocks ? stocks->GetStock(InterCode) : nullptr;
            return s ? GbkDecode(s->Name) : QString();
        },
        QString());
}

QString StockTypeName(const QString& Market, const QString& Type)
{
    return Ask(
        [&] {
            Store<IStockType> types("StockType");
            const RStocktype* t = types ? types->GetStockType(Market, Type) : nullptr;
            return t ? GbkDecode(t->Name) : QString();
        },
        QString());
}

QString DictionaryName(int Dictionary, const QString& Key)
{
    return Ask(
        [&] {
            Store<IDictionary> dict("Dictionary");
            const RDictionaryItem* item = dict ? dict->GetItem(Dictionary, Key) : nullptr;
            return item ? GbkDecode(item->Caption) : QString();
        },
        QString());
}

QString PriceTypeName(const QString& Market, const QString& Direction, const QString& PriceType)
{
    return Ask(
        [&] {
            Store<IEntrustDirectionDetail> types("EntrustDirectionDetail");
            const REntrustPriceType* t = types ? types->GetPriceType(Market, Direction, PriceType) : nullptr;
            return t ? GbkDecode(t->Name) : QString();
        },
        QString());
}

int StockPriceDecimals(const QString& InterCode)
{
    return Ask(
        [&] {
            Store<IStockInfo> stocks("StockInfo");
            return stocks ? StockDecimals(stocks->GetStock(InterCode)) : -1;
        },
        -1);
}

int StockPriceDecimals(const QString& Market, const QString& ReportCode)
{
    return Ask(
        [&] {
            Store<IStockInfo> stocks("StockInfo");
            return stocks ? StockDecimals(stocks->GetStockByReport(Market, ReportCode)) : -1;
        },
        -1);
}

int RowPriceDecimals(const QString& InterCode, const QString& Market, const QString& ReportCode)
{
    int decimals = InterCode.isEmpty() ? -1 : StockPriceDecimals(InterCode);
    if (decimals < 0 && !Market.isEmpty() && !ReportCode.isEmpty())
        decimals = StockPriceDecimals(Market, ReportCode);
    return decimals;
}

int TickDecimals(double Tick)
{
    if (!(Tick > 0) || !std::isfinite(Tick))
        return -1;
    // The fewest decimals that hold the tick; a binary 0.1 is not quite 0.1.
    for (int n = 0; n <= 6; ++n) {
        const double scaled = Tick * std::pow(10.0, n);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled))
            return n;
    }
    return 6;
}

QString PriceTextWithDecimals(double Price, int Decimals)
{
    return FigureShownText(TFieldShow::Price, Price, Decimals);
}

QString TStockPriceTexts::Text(const QString& InterCode, double Price)
{
    // A price of nought is one nobody has given (no quote yet, nothing held): it reads empty.
    if (Price == 0)
        return QString();
    auto it = decimals_.constFind(InterCode);
    if (it == decimals_.constEnd())
        it = decimals_.insert(InterCode, StockPriceDecimals(InterCode));
    return PriceTextWithDecimals(Price, *it);
}
