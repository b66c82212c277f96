/*
 * Turns codes and ids into names, and securities into price decimals, by asking the stores of the
 * cache. A look-up opens its store by name for the length of one call, decodes what it needs from
 * the record and releases the store; a missing library or record, or an exception, ends as an
 * empty name or -1. The overloads with a fallback go through ByText, which decides what to show
 * instead. TNameMemo and TStockPriceTexts sit on top and remember answers until they are cleared.
 */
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
    // Only a KwError turns into a null store; another exception passes on to the Ask around the
    // look-up.
    explicit Store(const char* name)
    {
        try {
            p = GetMemStoreInterface<I>(name);
        } catch (const KwError&) {
            p = nullptr;
        }
    }
    // Runs on every way out of a look-up, so the interface is given back after an exception too.
    ~Store()
    {
        if (p)
            p->Release();
    }
    // A copy would release the same interface a second time.
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    I* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
    I* p;
};

// Tries the futures tick first and the price step table second, then turns the tick into decimals.
// The record s belongs to the store the caller holds, so the caller must keep that store until
// this returns.
int StockDecimals(const RStockinfo* s)
{
    if (!s)
        return -1;
    const QString market = GbkDecode(s->Market);
    const QString interCode = GbkDecode(s->InterCode);
    double tick = 0;
    // Declared in the condition, the store lives to the end of the block, so the record f is read
    // while its store is still held.
    if (Store<IFuturesInfo> futures("FuturesInfo"); futures) {
        if (const RFuturesinfo* f = futures->GetFutures(interCode)) {
            // An empty tick class is asked for as "0".
            const QString cls = GbkDecode(s->TickClass);
            if (Store<IPriceInterval> ticks("Priceinterval"); ticks)
                tick = ticks->GetFutureTick(interCode, GbkDecode(f->KindCode), cls.isEmpty() ? QStringLiteral("0") : cls);
        }
    }
    // Reached by securities that are no futures and by futures for which no tick was found. The
    // step depends on the price, so the previous close stands in while there is no last price.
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
    // Catches any std::exception, more than the constructor of Store does, so a failure in the
    // middle of a look-up also gives none. The store is a local of the look-up and is released as
    // the exception leaves it. The type of none is that of the look-up's result, which is why
    // callers write QString() and not a literal.
    try {
        return f();
    } catch (const std::exception&) {
        return none;
    }
}

// A name by a code held as text: the look-up's name, else the fallback's text.
template <typename F>
QString ByText(const QString& Code, TNameFallback Fallback, F&& Lookup)
{
    // The trimmed code is used for the tests and the look-up, while the fallback returns Code as
    // it was passed: " 12 " without a name reads " 12 " under Code.
    const QString code = Code.trimmed();
    if (code.isEmpty())
        return QString();
    // Under Empty and Code, "-1" is looked up like any other code.
    if (code == QLatin1String("-1")) {
        if (Fallback == TNameFallback::Mixed)
            return QStringLiteral("混合");
        if (Fallback == TNameFallback::Nobody)
            return QString();
    }
    // An empty name counts as no name, so a record whose name is blank also reads as its code.
    const QString name = Lookup(code);
    if (!name.isEmpty() || Fallback == TNameFallback::Empty)
        return name;
    return Code;
}

// The asset unit of a combination; -1 for one the cache does not know.
int CombiAssetId(int CombiId)
{
    // A cache that is not loaded and an unknown combination give the same -1, so callers test for
    // a negative value only.
    return Ask(
        [&] {
            Store<ICombi> combis("Combi");
            const RCombi* c = combis ? combis->GetCombi(CombiId) : nullptr;
            return c ? c->AssetId : -1;
        },
        -1);
}

}  // namespace

QString FundName(int FundId)
{
    // The pattern the name look-ups here share: the store is tested before it is asked, the record
    // before it is read, and the text is decoded into a QString of its own while the store is
    // still held.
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

QString FundName(const QString& Id, TNameFallback Fallback)
{
    return ByText(Id, Fallback, [](const QString& id) { return FundName(id.toInt()); });
}

QString AssetName(const QString& Id, TNameFallback Fallback)
{
    return ByText(Id, Fallback, [](const QString& id) { return AssetName(id.toInt()); });
}

QString CombiName(const QString& Id, TNameFallback Fallback)
{
    return ByText(Id, Fallback, [](const QString& id) { return CombiName(id.toInt()); });
}

QString OperatorName(const QString& No, TNameFallback Fallback)
{
    // Only operators read "0" as nobody, so it is handled here; ByText itself knows just "-1".
    if (Fallback == TNameFallback::Nobody && No.trimmed() == QLatin1String("0"))
        return QString();
    return ByText(No, Fallback, [](const QString& no) {
        bool ok = false;
        const int n = no.toInt(&ok);
        // Text that is no number is not looked up as operator 0 but gives no name, so the fallback
        // decides: "abc" reads "abc" under Code.
        return ok ? OperatorName(n) : QString();
    });
}

QString MarketName(const QString& Market, TNameFallback Fallback)
{
    return ByText(Market, Fallback, [](const QString& market) { return MarketName(market); });
}

QString DirectionName(const QString& Market, const QString& Direction, TNameFallback Fallback)
{
    // ByText trims only the code it is given, so the market is trimmed here.
    const QString market = Market.trimmed();
    return ByText(Direction, Fallback, [&](const QString& dir) { return DirectionName(market, dir); });
}

QString StockName(const QString& InterCode, TNameFallback Fallback)
{
    return ByText(InterCode, Fallback, [](const QString& code) { return StockName(code); });
}

QString DictionaryName(int Dictionary, const QString& Key, TNameFallback Fallback)
{
    return ByText(Key, Fallback, [&](const QString& key) { return DictionaryName(Dictionary, key); });
}

QString FundName(int FundId, TNameFallback Fallback)
{
    // Going through text gives numbers the same rules as text: -1 under Mixed reads "混合".
    return FundName(QString::number(FundId), Fallback);
}

QString AssetName(int AssetId, TNameFallback Fallback)
{
    return AssetName(QString::number(AssetId), Fallback);
}

QString CombiAssetName(const QString& CombiId)
{
    const QString id = CombiId.trimmed();
    if (id == QLatin1String("-1"))
        return QStringLiteral("混合");
    if (id.isEmpty())
        return QString();
    // Two look-ups in a row: the combination gives the number of its unit, the unit gives the
    // name. When the first fails there is nothing to show; when only the second fails, unit 7
    // reads "7".
    const int asset = CombiAssetId(id.toInt());
    return asset < 0 ? QString() : AssetName(QString::number(asset), TNameFallback::Nobody);
}

QString CombiAssetName(const QString& CombiId, TNameFallback Fallback)
{
    // The fallback here is the combination's own code, not the number of its unit as in the
    // overload without a fallback.
    return ByText(CombiId, Fallback, [](const QString& id) {
        bool ok = false;
        const int n = id.toInt(&ok);
        return ok ? CombiAssetName(n) : QString();
    });
}

QString CombiAssetName(int CombiId)
{
    const int asset = CombiAssetId(CombiId);
    return asset < 0 ? QString() : AssetName(asset);
}

QString StockNameByReport(const QString& Market, const QString& ReportCode)
{
    return Ask(
        [&] {
            Store<IStockInfo> stocks("StockInfo");
            const RStockinfo* s = stocks ? stocks->GetStockByReport(Market, ReportCode) : nullptr;
            return s ? GbkDecode(s->Name) : QString();
        },
        QString());
}

QString TradeRivalName(int RivalId)
{
    return Ask(
        [&] {
            Store<ITradeRival> rivals("TradeRival");
            const RTradeRival* r = rivals ? rivals->GetRival(RivalId) : nullptr;
            return r ? GbkDecode(r->Name) : QString();
        },
        QString());
}

QString TradeRivalName(const QString& RivalId, TNameFallback Fallback)
{
    return ByText(RivalId, Fallback, [](const QString& id) {
        bool ok = false;
        const int n = id.toInt(&ok);
        return ok ? TradeRivalName(n) : QString();
    });
}

int StockPriceDecimals(const QString& InterCode)
{
    return Ask(
        [&] {
            Store<IStockInfo> stocks("StockInfo");
            // A null record is passed on as it is; StockDecimals answers it with -1.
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
    // The market and report code are asked only when the inter code is empty or gave no decimals,
    // and only when both are filled.
    int decimals = InterCode.isEmpty() ? -1 : StockPriceDecimals(InterCode);
    if (decimals < 0 && !Market.isEmpty() && !ReportCode.isEmpty())
        decimals = StockPriceDecimals(Market, ReportCode);
    return decimals;
}

int TickDecimals(double Tick)
{
    // Written as a negation because a NaN fails every comparison and so ends here too; infinity
    // needs its own test.
    if (!(Tick > 0) || !std::isfinite(Tick))
        return -1;
    // The fewest decimals that hold the tick; a binary 0.1 is not quite 0.1.
    for (int n = 0; n <= 6; ++n) {
        // For 0.25 the scaled values are 0.25, 2.5 and 25, and the third is whole, so the answer
        // is 2. The tolerance grows with values above 1, as the rounding error of the product
        // does.
        const double scaled = Tick * std::pow(10.0, n);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled))
            return n;
    }
    // A finer tick is shown with six decimals.
    return 6;
}

QString PriceTextWithDecimals(double Price, int Decimals)
{
    return FigureShownText(TFieldShow::Price, Price, Decimals);
}

namespace {

// Returns the remembered answer for Key and calls Lookup only the first time. An empty name is
// remembered as well, so a code unknown at its first request stays empty until the table is
// cleared, even when the cache learns it in the meantime.
template <typename K, typename F>
QString Remembered(QHash<K, QString>& Names, const K& Key, F&& Lookup)
{
    auto it = Names.constFind(Key);
    if (it == Names.constEnd())
        it = Names.insert(Key, Lookup(Key));
    return *it;
}

}  // namespace

QString TNameMemo::FundName(int FundId)
{
    // The leading colons pick the free function; without them the member of the same name would be
    // found instead.
    return Remembered(funds_, FundId, [](int id) { return ::FundName(id); });
}

QString TNameMemo::AssetName(int AssetId)
{
    return Remembered(assets_, AssetId, [](int id) { return ::AssetName(id); });
}

QString TNameMemo::CombiName(int CombiId)
{
    return Remembered(combis_, CombiId, [](int id) { return ::CombiName(id); });
}

QString TNameMemo::MarketName(const QString& Market)
{
    return Remembered(markets_, Market, [](const QString& m) { return ::MarketName(m); });
}

QString TNameMemo::OperatorName(int OperatorNo)
{
    return Remembered(operators_, OperatorNo, [](int no) { return ::OperatorName(no); });
}

QString TNameMemo::StockName(const QString& InterCode)
{
    return Remembered(stocks_, InterCode, [](const QString& code) { return ::StockName(code); });
}

void TNameMemo::Clear()
{
    // Every table of the class has to be emptied here; one left out would go on showing names from
    // before a reload.
    funds_.clear();
    assets_.clear();
    combis_.clear();
    operators_.clear();
    markets_.clear();
    stocks_.clear();
}

QString TStockPriceTexts::Text(const QString& InterCode, double Price)
{
    // A price of nought is one nobody has given (no quote yet, nothing held): it reads empty.
    if (Price == 0)
        return QString();
    // Only the decimals are remembered, since the price changes from call to call. An unknown
    // security's -1 is kept too and is not asked again before Clear.
    auto it = decimals_.constFind(InterCode);
    if (it == decimals_.constEnd())
        it = decimals_.insert(InterCode, StockPriceDecimals(InterCode));
    return PriceTextWithDecimals(Price, *it);
}
