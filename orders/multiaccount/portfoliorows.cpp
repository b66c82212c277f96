/*
 * Turns a wished change, a typed cell or a group's edit into orders on portfolio rows, and works
 * out the cash left for buying. Each order takes the same path: the wish is cut to whole trading
 * units, the side gives the direction, the direction selects the price setting, and value and
 * targets follow from the result. Directions, price types and bond interest come through
 * TPortfolioLookups, which CachePortfolioLookups binds to the memory stores. The sharing functions
 * run once per child row and pass TShareAccumulators from one sibling to the next, so the order of
 * those calls matters. The CheckTyped functions only judge a text and return the value; they
 * change no row.
 */
#include "orders/multiaccount/portfoliorows.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"

#include <cmath>

namespace orders {

namespace {

// A null pointer gives an empty string; other text is decoded from GBK and trimmed, so it can be
// compared with plain codes.
QString TextOf(const char* T)
{
    return T ? GbkDecode(T).trimmed() : QString();
}

// The code is first mapped to a field name by PriceLevelField, then to the row's member. Code "4"
// becomes en_buy_price3 and so BuyPrice3; a code without a level ends at the last price.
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

// The price setting of the row's market, class and direction: its type and the price it takes
// (the last price outside both limits). False when none applies.
// A price beyond the day's limits (both above 0) becomes the last price, or 0 for a template's
// orders, which are not to go out at a price the exchange refuses.
bool OutsideLimits(const TPortfolioOrderRow& Row, double Price)
{
    // Only tells whether the price lies outside; the caller picks the replacement. PriceBySettings
    // takes the last price, ShareByTemplate takes 0. With one of the limits missing the answer is
    // false.
    return Row.UpLimit > 0 && Row.DownLimit > 0 && (FloatGreater(Price, Row.UpLimit) || FloatLess(Price, Row.DownLimit));
}

// The first setting that matches market, class and direction wins, so the order of Settings
// counts. The row's Direction must be set before the call. On false the three outputs are
// untouched, and the callers either keep the row's own price type or fall back to "限价".
bool PriceBySettings(const TPortfolioOrderRow& Row, const std::vector<TCombiPriceRule>& Settings,
                     const TPortfolioLookups& Lookups, double& Price, QString& TypeName, QString& TypeCode)
{
    const QString cls = Row.AssetClass.trimmed();
    for (const TCombiPriceRule& r : Settings) {
        if (r.Market.trimmed() != Row.Market.trimmed() || r.AssetClass.trimmed() != cls ||
            r.Direction.trimmed() != Row.Direction.trimmed())
            continue;
        TypeName = Lookups.PriceTypeName ? Lookups.PriceTypeName(Row.Market, Row.Direction, r.PriceType) : QString();
        TypeCode = r.PriceType;
        const QString flag = Lookups.PriceTypeFlag ? Lookups.PriceTypeFlag(Row.Market, Row.Direction, r.PriceType)
                                                   : QString();
        // Flag "1" marks a price type that takes the last price whatever level the setting names.
        Price = flag == u"1" ? Row.LastPrice : LevelPrice(Row, r.PriceLevel);
        if (OutsideLimits(Row, Price))
            Price = Row.LastPrice;
        return true;
    }
    return false;
}

// The settings' price before any limit is applied; "限价" at the last price without a setting.
void UnclampedSettingsPrice(const TPortfolioOrderRow& Row, const std::vector<TCombiPriceRule>& Settings,
                            const TPortfolioLookups& Lookups, double& Price, QString& TypeName, QString& TypeCode)
{
    const QString cls = Row.AssetClass.trimmed();
    // Matches as PriceBySettings does but leaves the limits to the caller, because ShareByTemplate
    // has to see a price outside them to turn it into 0.
    for (const TCombiPriceRule& r : Settings) {
        if (r.Market.trimmed() != Row.Market.trimmed() || r.AssetClass.trimmed() != cls ||
            r.Direction.trimmed() != Row.Direction.trimmed())
            continue;
        TypeName = Lookups.PriceTypeName ? Lookups.PriceTypeName(Row.Market, Row.Direction, r.PriceType) : QString();
        TypeCode = r.PriceType;
        const QString flag = Lookups.PriceTypeFlag ? Lookups.PriceTypeFlag(Row.Market, Row.Direction, r.PriceType)
                                                   : QString();
        Price = flag == u"1" ? Row.LastPrice : LevelPrice(Row, r.PriceLevel);
        return;
    }
    TypeName = QStringLiteral("限价");
    TypeCode = QStringLiteral("0");
    Price = Row.LastPrice;
}

}  // namespace

// The lookups read the stores when they are called, not when they are built, so one set can serve
// many rows and sees the stores as they are at that moment.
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
        // Interest is reported only for a bond flagged "1"; otherwise the result is false and
        // Interest stays as it was, which makes PricedWithInterest use the bare price.
        if (!b || TextOf(b->InterestFlag) != u"1")
            return false;
        Interest = b->Interest;
        return true;
    };
    return l;
}

// Folds the four direction codes into two kinds; CheckTypedPrice tests the cash only for kind "1".
// Any other code, an empty one included, gives "0".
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
    // The digit minus '2' is the index into the table: "6" gives 4 and so en_buy_price5. The range
    // test keeps the index within the eight entries.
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

// A price of 0 or less is replaced by the last price before interest is added. A bond at 100 with
// interest 1.5 and an amount of 10 comes to 1015.
double EntrustValue(const QString& AssetClass, const QString& InterCode, double LastPrice, double Price, double Amount,
                    const TPortfolioLookups& Lookups)
{
    const double p = Price <= 0 ? LastPrice : Price;
    return Amount * PricedWithInterest(AssetClass, InterCode, p, Lookups);
}

// Kind 3 reads X as a signed amount, Kind 4 as a target ratio in percent. Any other Kind leaves
// the change at 0, which clears the direction and sets the targets back to what the row holds.
// Rows outside layer 4 return false unchanged.
bool ApplyRowOrder(TPortfolioOrderRow& Row, int Kind, double X, const std::vector<TCombiPriceRule>& Settings,
                   const TPortfolioLookups& Lookups)
{
    if (Row.Layer != 4)
        return false;
    const QString cls = Row.AssetClass.trimmed();
    // Classes 5 and 6 are valued at 0 here, so their target value and ratio come out as 0.
    const double v = cls == u"5" || cls == u"6" ? 0 : Row.AvgPrice;
    // The wished change: an amount as given, or a ratio of the total value priced in local
    // currency, the currency the target ratio below is read in.
    double q = 0;
    if (Kind == 3)
        q = X;
    else if (Kind == 4)
        q = SafeDivide(Row.TotalValue * X, v * Row.CurrencyRate * 100, 0) - Row.CurrentAmount;
    // The side, and the change in whole lots of that side, rounded down.
    int s = q > 0 ? 1 : q < 0 ? -1 : 0;
    const double unit = s > 0 ? Row.BuyUnit : Row.SaleUnit;
    // A change smaller than one unit, or a unit of 0 or less, comes to 0 and so to no order.
    double amount = unit <= 0 || s == 0 ? 0 : double(RoundByMode(QStringLiteral("2"), std::fabs(q) / unit)) * unit;
    // A sell beyond the sellable amount is cut to its whole lots.
    if (amount == 0)
        s = 0;
    if (s < 0 && amount > Row.EnableAmount) {
        // With 250 sellable and a unit of 100, a wish to sell 300 is cut to 200.
        amount = Row.SaleUnit <= 0 ? 0 : std::trunc(Row.EnableAmount / Row.SaleUnit) * Row.SaleUnit;
        if (amount <= 0) {
            amount = 0;
            s = 0;
        }
    }
    // The direction of the side, and the price its settings give; no side clears both.
    if (s != 0) {
        // Must come before the pricing, since PriceBySettings matches on this direction.
        Row.Direction = Lookups.Direction ? Lookups.Direction(s > 0 ? QStringLiteral("1") : QStringLiteral("2"), Row.Market,
                                                              Row.StockType, Row.CombiId)
                                          : QString();
        // InputPrice 1 lets the settings price the row; CheckTypedPrice answers 2 for a price
        // typed by hand, which is then kept here.
        if (Row.InputPrice == 1) {
            QString name, code;
            if (PriceBySettings(Row, Settings, Lookups, Row.Price, name, code)) {
                Row.PriceType = name;
                Row.PriceTypeKey = code + QLatin1Char('|') + name;
            }
        }
    } else {
        // The price is dropped only when an order is being withdrawn; a row that had no direction
        // keeps the price it has.
        if (!Row.Direction.isEmpty())
            Row.Price = 0;
        Row.Direction.clear();
    }
    // The order's value and the amount, value and ratio the row reaches after it.
    Row.InstrValue = EntrustValue(cls, Row.InterCode, Row.LastPrice, Row.Price, amount, Lookups) * s;
    // The amount is unsigned up to here and takes its sign from s, so a sell lowers the target and
    // makes InstrAmount negative.
    Row.TargetAmount = Row.CurrentAmount + amount * s;
    Row.TargetValue = RoundToDigits(Row.TargetAmount * v, 2);
    Row.TargetValueCurrency = Row.CurrencyRate * Row.TargetValue;
    Row.InstrAmount = amount * s;
    Row.TargetRatio = Row.TotalValue == 0 ? 0
                                          : RoundToDigits(SafeDivide(Row.TargetValueCurrency * 100, Row.TotalValue, 0), 4);
    // The pick list's first price type when none is chosen, the last price when none is
    // given, and the sell-all flag kept only while the order sells the whole sellable amount.
    if (Row.PriceType.isEmpty() && !Row.PriceTypeNames.isEmpty()) {
        Row.PriceType = Row.PriceTypeNames.first();
        Row.PriceTypeKey = Row.PriceTypeKeys.value(0);
    }
    // Filling the price this late doesn't disturb InstrValue, because EntrustValue already took
    // the last price in place of 0.
    if (Row.Price == 0)
        Row.Price = Row.LastPrice;
    // A sell is negative, hence the minus: 500 sellable and an order of -500 keep the flag, -400
    // drops it.
    if (!FloatEqual(Row.EnableAmount, -Row.InstrAmount))
        Row.SaleFlag = false;
    return true;
}

// Returns the index of the first match or -1. An empty Fund matches every fund.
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
    // Markets 1 and 2 draw on one cash line, which may be kept under either number; the line under
    // 1 is preferred.
    if (Market == u"1" || Market == u"2") {
        const int one = find(QStringLiteral("1"));
        return one >= 0 ? one : find(QStringLiteral("2"));
    }
    return find(Market);
}

double BuyableAmount(double Reserve, double Price, double BuyUnit)
{
    // SafeDivide gets 0 as its fallback, so a price of 0 doesn't lead to a division by zero.
    return TruncToMultiple(BuyUnit, SafeDivide(Reserve, Price, 0));
}

// Works in three passes that must stay apart: reset the lines, take off all buys, then tell the
// rows. With 100,000 available and buys of 30,000 and 20,000, each row on that line sees 50,000;
// in a single pass the first row would still see 70,000.
void RecomputeReserves(std::vector<TBalanceLine>& Lines, std::vector<TReserveRow>& Rows, const QString& Asset,
                       const TPortfolioLookups& Lookups)
{
    for (TBalanceLine& l : Lines)
        if (l.Asset == Asset)
            l.Reserve = l.Enable;
    for (const TReserveRow& r : Rows) {
        // Sells are left out, so their proceeds don't raise the cash for buying.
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
        // A row without a balance line can buy nothing.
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
    // Treats markets 1 and 2 as one, to agree with the shared cash line in FindBalanceLine.
    const auto cashMarket = [](const QString& m) { return m == u"2" ? QStringLiteral("1") : m; };
    size_t start = From;
    // Goes back from the edited row to the nearest heading above it, a row of a layer below 4, so
    // that siblings standing before the row are updated too.
    while (start > 0 && Rows[start].Layer >= 4)
        --start;
    for (size_t i = start; i < Rows.size(); ++i) {
        TReserveRow& r = Rows[i];
        // The next layer 1 row ends the scan; the test on start lets the scan begin on such a row.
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

// Returns false with the lines and Reserve unchanged when it refuses; on success Reserve receives
// the line's new balance.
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

// Each of the three flags can show the unit by itself. With a warning at 0.95 and a stop at 0.90,
// a value of 0.93 is shown by Warned, and 0.88 by either Warned or Stopped. A line of 0 counts as
// not set, and with neither set the unit is normal.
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
    // The stop line is tested first, since a value below both lines has to read as "平仓" and not as
    // "预警".
    if (Stop > Value)
        return QStringLiteral("平仓");
    if (Warning > Value)
        return QStringLiteral("预警");
    return QStringLiteral("正常");
}

}  // namespace orders

namespace orders {

namespace {

bool ParseNumber(const QString& Text, double& Value)
{
    bool ok = false;
    Value = Text.trimmed().toDouble(&ok);
    return ok && std::isfinite(Value);
}

TTypedResult Refused(const QString& Message)
{
    TTypedResult r;
    r.Result = TTypedResult::Refuse;
    r.Message = Message;
    return r;
}

QString TypeCode(const QString& Key)
{
    // Keys are built as code, bar, name, so "0|限价" gives "0". An empty key gives an empty code.
    return Key.section(QLatin1Char('|'), 0, 0).trimmed();
}

QString FlagOf(const TTypedChecks& Checks, const QString& Code)
{
    // Without a lookup every type counts as a limit type.
    return Checks.TypeFlag ? Checks.TypeFlag(Code) : QStringLiteral("0");
}

// What a buy at Price needs beyond what the row already reserves. A limit type is checked at
// its own price, a market type (or no price) at the last price.
double BuyNeeds(const TTypedRow& Row, const TTypedChecks& Checks, double Price, double Amount)
{
    const double p = Price == 0 || FlagOf(Checks, TypeCode(Row.PriceTypeKey)) == u"1" ? Row.LastPrice : Price;
    // The old reservation is given back first: 1000 at 10 with 4000 already reserved needs only
    // 6000 more. A negative old balance counts as 0.
    return p * Amount - (Row.OldBalance > 0 ? Row.OldBalance : 0);
}

}  // namespace

TTypedResult CheckTypedRatio(const QString& Text, const TTypedRow& Row, const TTypedChecks& Checks)
{
    double v = 0;
    if (!TypedRatioValue(Text, Row.CopyRatio, v))
        return Refused(QStringLiteral("请输入正确的") + Checks.ObjectWord + QStringLiteral("目标比例！"));
    if (Checks.CheckBalance && FloatGreater(v, Row.CurrentRatio)) {
        // Only what goes beyond the ratio already entered (or held) needs cash.
        const double base = FloatGreater(Row.CopyRatio, Row.CurrentRatio) ? Row.CopyRatio : Row.CurrentRatio;
        // The ratios are percentages, so the balance is multiplied by 100 to match. Going from 5
        // to 8 on a total of 1,000,000 gives 3,000,000 against a balance of 20,000 * 100, and is
        // refused.
        if (FloatGreater((v - base) * Row.TotalValue, Row.EnableBalance * 100))
            return Refused(QStringLiteral("委托金额超过可用金额"));
    }
    TTypedResult r;
    r.Value = v;
    return r;
}

TTypedResult CheckTypedAmount(const QString& Text, const TTypedRow& Row, const TTypedChecks& Checks)
{
    double v = 0;
    // An empty text is accepted and stands for 0, that is, no order.
    if (!Text.trimmed().isEmpty() && !ParseNumber(Text, v))
        return Refused(QStringLiteral("请输入正确的") + Checks.ObjectWord + QStringLiteral("数量！"));
    // The sign of the typed amount decides the test: a negative one is held against the sellable
    // amount, a positive one against the cash.
    if (v < 0 && Checks.CheckAmount && FloatGreater(-v, Row.EnableAmount))
        return Refused(QStringLiteral("委托数量超过可卖数量[") + QString::number(Row.EnableAmount, 'g', 15) +
                       QStringLiteral("]"));
    if (v > 0 && Checks.CheckBalance && FloatGreater(BuyNeeds(Row, Checks, Row.Price, v), Row.EnableBalance))
        return Refused(QStringLiteral("委托数量超过可买数量"));
    TTypedResult r;
    r.Value = v;
    return r;
}

// The tests run from cheap to costly for the operator: the ones that need no answer come first,
// and the limit check, which is handed the Ask callback, comes last.
TTypedResult CheckTypedPrice(const QString& Text, const TTypedRow& Row, const TTypedChecks& Checks)
{
    const QString& w = Checks.ObjectWord;
    double p = 0;
    if (!ParseNumber(Text, p))
        return Refused(QStringLiteral("请输入正确的") + w + QStringLiteral("价格！"));
    const QString code = TypeCode(Row.PriceTypeKey);
    if (FlagOf(Checks, code) == u"1")
        return Refused(QStringLiteral("市价委托的委托价格不能修改！"));
    // Tested with the amount already on the row, because a higher price alone can exceed the cash.
    if (DirectionKind(Row.Direction) == u"1" && Checks.CheckBalance &&
        FloatGreater(BuyNeeds(Row, Checks, p, Row.InstrAmount), Row.EnableBalance))
        return Refused(QStringLiteral("单元可用金额不足"));
    if (p < 0)
        return Refused(w + QStringLiteral("价格必须大于0！"));
    TTypedResult r;
    r.Value = p;
    // A typed 0 hands the price back to the settings, as InputPrice 1 does in ApplyRowOrder; any
    // other price is marked as typed.
    r.InputPrice = p == 0 ? 1 : 2;
    // A row with neither direction nor price type is to take the limit type, and its price still
    // goes through the limit check below.
    if (Row.Direction.trimmed().isEmpty() && Row.PriceTypeKey.trimmed().isEmpty())
        r.TakesLimitType = true;
    else if (FlagOf(Checks, code.left(1)) == u"1")
        return r;
    TTypedPriceLimits limits;
    limits.ObjectWord = w;
    limits.AskAtLimits = Checks.AskAtLimits;
    limits.AssetClass = Row.AssetClass;
    limits.PriceMode = Row.PriceMode;
    limits.UpLimit = Row.UpLimit;
    limits.DownLimit = Row.DownLimit;
    limits.TickValid = Checks.TickValid;
    limits.FormatLimit = Checks.FormatLimit;
    limits.Ask = Checks.Ask;
    bool discard = false;
    // A message refuses the input; discard without a message ends in Discard, which gives the
    // caller no text to show.
    if (const QString m = CheckTypedPriceLimits(p, limits, discard); !m.isEmpty())
        return Refused(m);
    if (discard)
        r.Result = TTypedResult::Discard;
    return r;
}

namespace {

// What a row's wish W comes to in whole trading units, its sign S and amount A (never more sold
// than can be sold today), and the direction that trades it.
void WholeUnitsAndDirection(TShareRow& Child, double W, const TPortfolioLookups& Lookups, int& S, double& A)
{
    S = W > 0 ? 1 : W < 0 ? -1 : 0;
    const double unit = S > 0 ? Child.BuyUnit : Child.SaleUnit;
    // RoundByMode cuts to whole units, and A stays unsigned with the side in S. A wish of -350
    // with a unit of 100 gives 300, and with 250 sellable the next step leaves 200.
    A = S == 0 || unit <= 0 ? 0 : double(RoundByMode(QStringLiteral("2"), std::fabs(W) / unit)) * unit;
    if (A == 0)
        S = 0;
    if (S < 0 && Child.EnableAmount < A)
        A = Child.SaleUnit <= 0 || Child.EnableAmount <= 0
                ? 0
                : std::trunc(Child.EnableAmount / Child.SaleUnit) * Child.SaleUnit;
    // Asked again because the cut to the sellable amount may have left nothing.
    if (A == 0)
        S = 0;
    Child.Direction = S == 0 || !Lookups.Direction ? QString()
                                                   : Lookups.Direction(S > 0 ? QStringLiteral("1") : QStringLiteral("2"),
                                                                       Child.Market, Child.StockType, Child.CombiId);
}

}  // namespace

// Call it for the siblings in turn with the same Acc, whose Target, WeightTotal and Frozen are set
// beforehand. The flag edits (frozen, sale, select) finish in the first block and don't touch Acc;
// ratio and amount edits share the target out below. NewValue is what the caller is to show in the
// edited column.
void ShareChild(TShareEdit Edit, double GroupNew, double Remainder, double ChildOld, TShareRow& Child,
                TShareAccumulators& Acc, const std::vector<TCombiPriceRule>& Settings, const TPortfolioLookups& Lookups,
                const TShareOptions& Options, double& NewValue)
{
    Q_UNUSED(ChildOld);
    const QString cls = Child.AssetClass.trimmed();
    const double unitValue = cls == u"5" || cls == u"6" ? 0 : Child.AvgPrice;
    const bool security = Child.Layer == 4;
    const auto holdTargets = [&](double Amount) {
        Child.TargetAmount = Amount;
        Child.TargetValue = Amount * unitValue;
        Child.TargetValueCurrency = Child.TargetValue * Child.CurrencyRate;
    };
    if (Edit == TShareEdit::Frozen || Edit == TShareEdit::Sale || Edit == TShareEdit::Select) {
        const bool on = GroupNew == 1;
        // Only 0 and 1 are passed down as they are; for any other group value the child takes
        // Remainder.
        NewValue = GroupNew == 0 || GroupNew == 1 ? GroupNew : Remainder;
        // Currency rows and the cash node hold no securities to freeze or sell.
        if (Edit != TShareEdit::Select && (Child.Layer == 5 || Child.CashNode))
            return;
        if (Edit == TShareEdit::Frozen) {
            if (on)
                Child.SaleFlag = false;
            if (!security)
                return;
            Child.Frozen = on;
            // Freezing and releasing both withdraw the order and set the targets back to the
            // present holding; only the four frozen figures below depend on which of the two it
            // is.
            Child.CopyRatio = Child.TargetRatio = Child.CurrentRatio;
            Child.Price = 0;
            Child.Direction.clear();
            Child.PriceType.clear();
            Child.PriceTypeKey.clear();
            Child.InstrAmount = 0;
            Child.InstrValue = 0;
            holdTargets(Child.CurrentAmount);
            Child.FrozenAmount = on ? Child.CurrentAmount : 0;
            Child.FrozenBalance = on ? Child.CurrentValueCurrency : 0;
            Child.FroamtShare = on ? Child.AmountShare : 0;
            Child.FrobleShare = on ? Child.BalanceShare : 0;
        } else if (Edit == TShareEdit::Sale) {
            if (!on) {
                Child.SaleFlag = false;
                return;
            }
            if (Child.Frozen) {
                NewValue = 0;  // a frozen row is never sale-only
                return;
            }
            // Set before the tests, so group rows and rows that can't be sold now carry the flag
            // without getting an order.
            Child.SaleFlag = true;
            if (!security || (Options.SaleSkipStop && Child.StopFlag.trimmed() == u"1") ||
                (Options.SaleUseStockTypes && !Options.UseStockTypes.contains(cls)) || Child.EnableAmount <= 0)
                return;
            Child.CopyRatio = Child.TargetRatio = 0;
            Child.TargetAmount = Child.TargetValue = Child.TargetValueCurrency = 0;
            Child.Direction = Lookups.Direction
                                  ? Lookups.Direction(QStringLiteral("2"), Child.Market, Child.StockType, Child.CombiId)
                                  : QString();
            double a = Child.SaleUnit <= 0
                           ? 0
                           : double(RoundByMode(QStringLiteral("2"), Child.EnableAmount / Child.SaleUnit)) * Child.SaleUnit;
            // The sellable amount may exceed the holding, so the order is cut again to whole units
            // of what is held.
            if (a > Child.CurrentAmount)
                a = Child.SaleUnit <= 0 ? 0 : std::trunc(Child.CurrentAmount / Child.SaleUnit) * Child.SaleUnit;
            Child.InstrAmount = -a;
            if (Child.InputPrice == 1) {
                QString name, code;
                // The row was given its sell direction above, which this lookup matches on;
                // without a setting the order goes at the last price as "限价".
                if (!PriceBySettings(Child, Settings, Lookups, Child.Price, name, code)) {
                    name = QStringLiteral("限价");
                    code = QStringLiteral("0");
                    Child.Price = Child.LastPrice;
                }
                Child.PriceType = name;
                Child.PriceTypeKey = code + QLatin1Char('|') + name;
            }
            Child.InstrValue = -EntrustValue(cls, Child.InterCode, Child.LastPrice, Child.Price, a, Lookups);
        }
        return;
    }
    // Numeric fields: a level-3 child passes the change on to its own rows; other levels stop.
    if (Child.Layer == 3) {
        NewValue = -1;
        return;
    }
    if (!security)
        return;
    // A frozen row returns before its weight is added, so WeightTotal must leave such rows out or
    // no row would be recognised as the last.
    if (Child.Frozen) {
        NewValue = ChildOld;
        return;
    }
    const bool ratio = Edit == TShareEdit::Ratio;
    // A ratio is shared by value and an amount by quantity, each with its own weight.
    const double weight = ratio ? Child.BalanceShare : Child.AmountShare;
    // The last row takes what is left, so whole lots never lose or invent value.
    const bool last = Acc.WeightDone + weight == Acc.WeightTotal;
    double w = 0;
    if (ratio) {
        const double left = Acc.Target - Acc.Given - Acc.Frozen;
        // The result is a target holding, so the present amount is taken off afterwards. With
        // weight 50 of 100, 10,000 left and a price of 10 it is 500; a row holding 300 buys 200.
        const double t = last ? SafeDivide(left, unitValue, 0)
                              : SafeDivide(weight * left, unitValue * (Acc.WeightTotal - Acc.WeightDone), 0);
        w = t - Child.CurrentAmount;
    } else {
        // Each share is taken from what is still open, so rounding carries over to the next row.
        // Target 1000, three equal weights and units of 100: 333 becomes 300, then 700 / 2 = 350
        // becomes 300, and the last row gets 400.
        w = last ? Acc.Target - Acc.Given
                 : SafeDivide(weight * (Acc.Target - Acc.Given), Acc.WeightTotal - Acc.WeightDone, 0);
    }
    int s = 0;
    double a = 0;
    WholeUnitsAndDirection(Child, w, Lookups, s, a);
    if (s == 0) {
        Child.Price = 0;
    } else if (Child.InputPrice == 1) {
        QString name, code;
        if (!PriceBySettings(Child, Settings, Lookups, Child.Price, name, code)) {
            name = QStringLiteral("限价");
            code = QStringLiteral("0");
            Child.Price = Child.LastPrice;
        }
        Child.PriceType = name;
        Child.PriceTypeKey = code + QLatin1Char('|') + name;
    }
    // A row not priced anew keeps its own price type, never the previous row's.
    Child.InstrAmount = a * s;
    holdTargets(Child.CurrentAmount + a * s);
    Child.CopyRatio = Child.TargetRatio = SafeDivide(Child.CurrencyRate * Child.TargetAmount * unitValue * 100,
                                                     Child.TotalValue, 0);
    NewValue = ratio ? Child.TargetRatio : a * s;
    Child.InstrValue = EntrustValue(cls, Child.InterCode, Child.LastPrice, Child.Price, a, Lookups) * s;
    // Adds what the row really got after rounding, not what it wished for. A ratio counts the
    // whole target value, an amount only the signed change.
    Acc.Given += ratio ? Child.TargetValueCurrency : a * s;
    Acc.WeightDone += weight;
}

// Returns false, with row and accumulators unchanged, only when an unweighted row would have to be
// sold and SellUnweighted is off. Otherwise the row's order is replaced and Acc moves on to the
// next sibling.
bool ShareByTemplate(TShareRow& Child, TShareAccumulators& Acc, bool SellUnweighted,
                     const std::vector<TCombiPriceRule>& Settings, const TPortfolioLookups& Lookups)
{
    const QString cls = Child.AssetClass.trimmed();
    const double unitValue = cls == u"5" || cls == u"6" ? 0 : Child.AvgPrice;
    const double weight = Child.BalanceShare;
    // The group's value is redistributed: the last row takes what is left of it.
    const double left = Acc.Target - Acc.Given - Acc.Frozen;
    const bool last = Acc.WeightDone + weight == Acc.WeightTotal;
    const double t = last ? SafeDivide(left, unitValue, 0)
                          : SafeDivide(weight * left, unitValue * (Acc.WeightTotal - Acc.WeightDone), 0);
    const double w = t - Child.CurrentAmount;
    // A row the template gives no weight has a target of 0, so its whole holding would be sold;
    // the flag decides whether that may happen.
    if (w < 0 && weight == 0 && !SellUnweighted)
        return false;
    int s = 0;
    double a = 0;
    WholeUnitsAndDirection(Child, w, Lookups, s, a);
    if (s == 0 || Child.Direction.isEmpty()) {
        Child.Direction.clear();
        Child.Price = 0;
        Child.PriceType.clear();
        Child.PriceTypeKey.clear();
    } else {
        // Priced by the settings whatever was typed before; never beyond the day's limits.
        QString name, code;
        // InputPrice is not looked at, unlike in ShareChild, so a typed price is overwritten.
        UnclampedSettingsPrice(Child, Settings, Lookups, Child.Price, name, code);
        // The order keeps its type with a price of 0, and EntrustValue below then values it at the
        // last price.
        if (OutsideLimits(Child, Child.Price))
            Child.Price = 0;
        Child.PriceType = name;
        Child.PriceTypeKey = code + QLatin1Char('|') + name;
    }
    Child.InstrAmount = a * s;
    Child.InstrValue = EntrustValue(cls, Child.InterCode, Child.LastPrice, Child.Price, a, Lookups) * s;
    Child.TargetAmount = Child.CurrentAmount + a * s;
    Child.TargetValue = Child.TargetAmount * unitValue;
    Child.TargetValueCurrency = Child.TargetValue * Child.CurrencyRate;
    Child.TargetRatio = RoundToDigits(SafeDivide(Child.TargetValueCurrency * 100, Child.TotalValue, 0), 4);
    // Has to follow the new target value, since the next sibling's share is worked out from what
    // remains after this row.
    Acc.Given += Child.TargetValueCurrency;
    Acc.WeightDone += weight;
    return true;
}

}  // namespace orders
