/*
 * Turns one order over several accounts into priced lines. CalcStrategyPriceAndTotal sets the
 * record's price and total from the strategy's modes, and in price mode "2" fills the Prices that
 * SplitAmounts needs later. SplitAmounts then shares a total over the list in its given order, so
 * SortBySortKey has to run before it. Weight, SortKey and the openable and closable amounts must
 * already be on the lines, since nothing here sets them. Amounts are fixed first; only then does
 * Spread cut a line into one copy per price.
 */
#include "futures/quick/multifuturesplit.h"

#include "framework/data/common/syspublic.h"
#include "orders/services/entrust/entrustsupport.h"

#include <algorithm>
#include <cmath>

namespace futures {

namespace {

using orders::DivideOrDefault;

// Whole units of Unit in Value; a unit not above 0 leaves the value.
double Units(double Unit, double Value)
{
    // Written as a negation so that a NaN unit also returns the value. Otherwise the cut goes
    // toward 0: a unit of 5 turns 12 into 10.
    if (!(Unit > 0))
        return Value;
    const double q = std::trunc(Value / Unit);
    return std::isfinite(q) ? Unit * q : 0;
}

// vc_amount_hangqin for the direction: 1-5 the asks 1..L, 6-10 the bids 1..L-5.
int LevelSelection(const TMultiEntrustInfo& I)
{
    // The setting is written from the buyer's side and mirrored for a sell: 3 means asks 1 to 3 on
    // a buy, but becomes 8, bids 1 to 3, on a sell.
    int l = I.TradeStrategy.vc_amount_hangqin.trimmed().toInt();
    if (!I.IsBuy)
        l = l > 5 ? l - 5 : l + 5;
    return l;
}

std::vector<std::pair<double, double>> SelectedLevels(const TMultiEntrustInfo& I)
{
    // The result runs from level 1 outward and is empty when the selection falls outside 1 to 10.
    const int l = LevelSelection(I);
    std::vector<std::pair<double, double>> out;
    if (l >= 1 && l <= 5)
        out.assign(I.AskLevels.begin(), I.AskLevels.begin() + l);
    else if (l >= 6 && l <= 10)
        out.assign(I.BidLevels.begin(), I.BidLevels.begin() + (l - 5));
    return out;
}

double SelectedVolume(const TMultiEntrustInfo& I)
{
    double v = 0;
    for (const auto& l : SelectedLevels(I))
        v += l.second;
    return v;
}

void Limit(TEntrustData& E)
{
    // The name matches the one a typed price gets in SplitAmounts, but the key starts with 0 there
    // 2, so the two cannot be merged.
    E.PriceTypeName = QStringLiteral("限价");
    E.PriceTypeKey = QStringLiteral("0|限价");
}

// Each entry with an amount becomes one copy per price that gets a piece; PieceOf gives the
// pieces but the last, which takes the rest in direction units. NoPiece runs on an entry no
// piece was made of.
template <typename Piece, typename NoPiece>
void Spread(std::vector<TEntrustData>& List, const std::vector<std::pair<double, double>>& PriceWeights, double D,
            Piece PieceOf, NoPiece Untouched)
{
    std::vector<TEntrustData> out;
    out.reserve(List.size() * (PriceWeights.size() + 1));
    for (TEntrustData& e : List) {
        // Lines without an amount stay in the list, unpriced.
        if (!(e.Amount > 0)) {
            out.push_back(e);
            continue;
        }
        const double a = e.Amount;
        double rest = a;
        bool made = false;
        for (size_t i = 0; i < PriceWeights.size(); ++i) {
            // The last price takes what rounding left over. With amount 10, weights 1, 1, 2 and
            // units of 1, the pieces are 2, 2 and 6.
            const double piece = i + 1 == PriceWeights.size() ? Units(D, rest) : PieceOf(PriceWeights[i].second, a);
            rest -= piece;
            if (piece > 0) {
                TEntrustData copy = e;
                copy.Amount = piece;
                // Sell levels arrive with negated prices because of their sort order; abs restores
                // them.
                copy.Price = std::abs(PriceWeights[i].first);
                Limit(copy);
                out.push_back(std::move(copy));
                made = true;
            }
        }
        if (!made) {
            Untouched(e);
            out.push_back(e);
        }
    }
    // The list may now be longer than the number of accounts, and references into the old one no
    // longer point into it.
    List.swap(out);
}

}  // namespace

int GetEntryTradeUnit(const TMultiEntrustInfo& I)
{
    return I.IsBuy ? I.BuyUnit : I.SaleUnit;
}

double BalancePrice(const TMultiEntrustInfo& I, double Price)
{
    return I.StockClass == u"3" && I.FullPriceFlag == u"1" ? Price + I.AccruedInterest : Price;
}

// The numbering is the reverse of LevelSelection on a buy: here 1 to 5 are bids and 6 to 10 asks.
double PriceOfKind(const TMultiEntrustInfo& I, int Kind)
{
    if (Kind >= 1 && Kind <= 5)
        return I.BidLevels[size_t(Kind - 1)].first;
    if (Kind >= 6 && Kind <= 10)
        return I.AskLevels[size_t(Kind - 6)].first;
    switch (Kind) {
    case 11:
        return I.UpLimitPrice;
    case 12:
        return I.DownLimitPrice;
    case 13:
        return I.RefPrice;
    case 14:
        // Amount divided by volume; the divisor is the second argument.
        return DivideOrDefault(0, I.TradedVolume, I.TradedAmount);
    case 15:
        return I.OpenPrice;
    case 16:
        return I.CacheRefPrice;
    default:
        return 0;
    }
}

void CalcStrategyPriceAndTotal(TMultiEntrustInfo& I, double Positions, double AssetValues, std::vector<THanQinPrice>& Prices)
{
    const RTRADESTRATEGY& t = I.TradeStrategy;
    I.StrategyPrice = 0;
    Prices.clear();
    if (!I.HasQuote) {
        I.StrategyPrice = I.RefPrice;
    } else if (t.vc_price_mode == u"1") {
        I.StrategyPrice = I.InputPrice;
    } else if (t.vc_price_mode == u"2") {
        // Items read "kind|weight". With "1|1,6|3", bid 4000 and ask 4004, the price is 4000 * 1/4
        // + 4004 * 3/4 = 4003. The weights are summed in a first pass because every share needs
        // the full sum.
        double w = 0;
        for (const QString& item : t.vc_price_hangqin.split(QLatin1Char(','))) {
            if (item.trimmed().isEmpty())
                continue;
            THanQinPrice r;
            r.c_hangqin_type = item.section(QLatin1Char('|'), 0, 0).trimmed();
            r.en_price_weight = item.section(QLatin1Char('|'), 1, 1).trimmed().toDouble();
            w += r.en_price_weight;
            Prices.push_back(r);
        }
        for (THanQinPrice& r : Prices) {
            r.en_real_price = PriceOfKind(I, r.c_hangqin_type.toInt());
            I.StrategyPrice += DivideOrDefault(0, w, r.en_price_weight * r.en_real_price);
        }
    } else if (t.vc_price_mode == u"3") {
        I.StrategyPrice = I.LastPrice;
    } else if (t.vc_price_mode == u"4" && t.vc_amount_mode == u"4") {
        const auto levels = SelectedLevels(I);
        // A single level gives its price directly, so a volume of 0 cannot turn it into 0. Several
        // are averaged by volume: 2 at 4000 and 6 at 4001 give 4000.75.
        if (levels.size() == 1) {
            I.StrategyPrice = levels.front().first;
        } else {
            const double volume = SelectedVolume(I);
            for (const auto& l : levels)
                I.StrategyPrice += DivideOrDefault(0, volume, l.first * l.second);
        }
    }
    const double u = I.DirectionUnit, v = I.InputValue;
    // InputValue is a percentage here and the result is cut to whole direction units: 25 percent
    // of 50 positions with a unit of 5 is 12.5, which becomes 10. Mode "3" also divides by the
    // strategy price, so that must be set first.
    const auto ratio = [&](double s, double divisor) {
        const double q = std::trunc(DivideOrDefault(0, divisor, s * v));
        return std::isfinite(u * q) ? u * q : 0;
    };
    const QString& m = t.vc_amount_mode;
    if (m == u"1" || m == u"6")
        I.TotalAmount = v;
    else if (m == u"2")
        I.TotalAmount = ratio(Positions, u * 100);
    else if (m == u"3")
        I.TotalAmount = ratio(AssetValues, u * 100 * I.StrategyPrice);
    else if (m == u"4")
        I.TotalAmount = ratio(SelectedVolume(I), u * 100);
    else if (m == u"5")
        I.TotalAmount = ratio(I.TradedVolume, u * 100);
}

// An unknown code weighs 0. If the weights add up to 0, SplitAmounts starts the accounts before
// the last at a share of 0 and offers the last one the whole rest.
double DistributionWeight(const QString& D, const TEntrustData& E)
{
    if (D == u"1")
        return 1;
    if (D == u"2")
        return E.CurrentAmount;
    if (D == u"3")
        return E.AssetValue;
    if (D == u"4")
        return E.SelfRatio;
    return 0;
}

// Order matters because SplitAmounts passes on what a capped account could not take; an account
// with much room at the end can still absorb it.
void SortBySortKey(std::vector<TEntrustData>& List)
{
    // One sort of the whole list: placing each account on its own moved the list's tail each time.
    std::stable_sort(List.begin(), List.end(), [](const TEntrustData& x, const TEntrustData& y) {
        return FloatLess(x.SortKey, y.SortKey) || (FloatEqual(x.SortKey, y.SortKey) && x.AssetId < y.AssetId);
    });
}

int CompareLevelPrice(const TQuoteLevel& A, const TQuoteLevel& B)
{
    if (FloatGreater(A.Price, B.Price))
        return 1;
    return FloatLess(A.Price, B.Price) ? -1 : 0;
}

std::vector<TQuoteLevel> BuildQuoteLevelList(const TMultiEntrustInfo& I)
{
    const int l = LevelSelection(I);
    std::vector<TQuoteLevel> out;
    const auto levels = SelectedLevels(I);
    if (l == 1 || l == 6) {
        // The weight has no effect in Spread, where a single price is also the last and takes the
        // rest.
        out.push_back({levels.front().first, 100});
    } else if (!levels.empty()) {
        const double volume = SelectedVolume(I);
        for (const auto& level : levels)
            out.push_back({level.first, DivideOrDefault(0, volume, level.second)});
    }
    // Negating lets one ascending sort put the best price first for both sides: bids 4000 and 3999
    // become -4000 and -3999, so 4000 leads.
    if (!I.IsBuy)
        for (TQuoteLevel& q : out)
            q.Price = -q.Price;
    std::stable_sort(out.begin(), out.end(),
                     [](const TQuoteLevel& a, const TQuoteLevel& b) { return CompareLevelPrice(a, b) < 0; });
    return out;
}

void SplitAmounts(std::vector<TEntrustData>& List, const TMultiEntrustInfo& I, double Total, int Unit,
                  const std::vector<THanQinPrice>& Prices)
{
    const RTRADESTRATEGY& t = I.TradeStrategy;
    const double u = Unit, b = I.BuyUnit, d = I.DirectionUnit;
    // Sells are cut by the buy unit; half a lot short of the cap still counts as the cap.
    const auto cap = [&](const TEntrustData& e, double w) {
        const double c = Units(u, I.IsBuy ? e.OpenableAmount : e.ClosableAmount);
        if (I.IsBuy)
            return w > c ? c : w;
        if (w > c - 0.5)
            return c;
        // The flag clears a remainder smaller than a lot. With a cap of 12, a share of 8 and a buy
        // unit of 5, 3.5 is below 5 and all 12 are sold; without the flag it is 5.
        if (I.SaleRemainderFlag && FloatLess(c - w - 0.5, b))
            return c;
        return Units(b, w);
    };
    const size_t n = List.size();
    if (t.vc_amount_mode == u"6") {
        // Total is not shared out here but multiplied per account: a weight of 2.6 times the model
        // fund value rounds to 3, so a Total of 3 asks for 9.
        for (TEntrustData& e : List)
            e.Amount = cap(e, double(RoundHalfAway(DivideOrDefault(0, t.en_modelfund_value, e.Weight))) * Total);
    } else if (t.vc_amount_distru == u"1") {
        double rest = Total;
        for (size_t i = 0; i < n; ++i) {
            // Dividing the rest by the accounts left spreads rounding and caps onward. 10 lots
            // over three accounts give 3, 3, 4; if the first can open only 1, the others get 4 and
            // 5.
            const double w = i + 1 == n ? Units(u, rest) : Units(u, rest / double(n - i));
            List[i].Amount = cap(List[i], w);
            rest -= List[i].Amount;
        }
    } else {
        double sw = 0;
        for (const TEntrustData& e : List)
            sw += e.Weight;
        double rest = Total;
        for (size_t i = 0; i < n; ++i) {
            TEntrustData& e = List[i];
            double w = 0;
            if (i + 1 == n) {
                w = Units(u, rest);
            } else {
                // Rest and weight sum shrink together, so the proportion holds for the accounts
                // still to come. Weights 1, 2, 1 and a total of 10 give 2, 5 and 3.
                w = sw > 0 ? Units(u, e.Weight * rest / sw) : 0;
                sw -= e.Weight;
            }
            e.Amount = cap(e, w);
            // Subtracts the capped amount, not the share. What the last account cannot take is
            // dropped, so the sum may stay below Total.
            rest -= e.Amount;
        }
    }

    if (t.vc_price_mode == u"1") {
        for (TEntrustData& e : List) {
            e.Price = I.InputPrice;
            e.PriceTypeName = QStringLiteral("限价");
            e.PriceTypeKey = QStringLiteral("2|限价");
        }
    } else if (t.vc_price_mode == u"3") {
        for (TEntrustData& e : List) {
            e.Price = I.RefPrice;
            e.PriceTypeName = QStringLiteral("市价");
            e.PriceTypeKey = QStringLiteral("1|市价");
        }
    } else if (t.vc_price_mode == u"2" && !Prices.empty()) {
        std::vector<THanQinPrice> rows = Prices;
        // Buys start at the lowest price and sells at the highest, which leaves the rounding rest
        // to the least favourable one.
        std::stable_sort(rows.begin(), rows.end(), [&I](const THanQinPrice& x, const THanQinPrice& y) {
            return I.IsBuy ? x.en_real_price < y.en_real_price : x.en_real_price > y.en_real_price;
        });
        double sw = 0;
        std::vector<std::pair<double, double>> pw;
        for (const THanQinPrice& r : rows) {
            sw += r.en_price_weight;
            pw.emplace_back(r.en_real_price, r.en_price_weight);
        }
        Spread(
            List, pw, d, [&](double w, double a) { return b * std::trunc(DivideOrDefault(0, b * sw, w * a)); },
            [](TEntrustData&) {});
    } else if (t.vc_price_mode == u"4" && t.vc_amount_mode == u"4") {
        const std::vector<TQuoteLevel> levels = BuildQuoteLevelList(I);
        // The amounts set above stay; only the pricing is skipped.
        if (levels.empty())
            return;
        std::vector<std::pair<double, double>> pw;
        for (const TQuoteLevel& l : levels)
            pw.emplace_back(l.Price, l.Weight);
        Spread(
            List, pw, d, [&](double w, double a) { return Units(b, w * a); },
            [&](TEntrustData& e) {
                // An amount too small for any piece goes whole to the best price.
                e.Price = std::abs(levels.front().Price);
                Limit(e);
            });
    }
}

}  // namespace futures
