/*
 * Turns the order head into priced entrusts for the ticked accounts. CalcPriceAndTotal comes
 * first, since EnableBuyOf reads the CalcPrice it leaves in the head. DivideAmounts then walks the
 * list in its given order and reads en_weight and the buy or sale limit of each entry, so sorting,
 * weights and limits must be in place before it runs. Amounts are fixed before prices, because
 * SpreadOverPrices cuts finished amounts into one entry per price and so lengthens the list. Calls
 * of DivideOrDefault read as default, divisor, dividend.
 */
#include "orders/multiaccount/multidivide.h"

#include "framework/data/common/syspublic.h"
#include "orders/services/entrust/entrustsupport.h"

#include <algorithm>
#include <cmath>

namespace orders::multiaccount {

namespace {

const QString kLimitName = QStringLiteral("限价");
const QString kLimitKey = QStringLiteral("0|限价");

// The levels of vc_amount_hangqin for the direction as indexes into BookLevels.
std::vector<int> SelectedLevels(const TMultiEntrustInfo& C)
{
    // Levels are numbered from the buyer's side and mirrored for a sale, so one strategy serves
    // both directions. "3" gives a buy the indexes 5, 6, 7 (asks 1 to 3); for a sale it becomes 8
    // and gives 0, 1, 2 (bids 1 to 3).
    int m = C.TradeStrategy.vc_amount_hangqin.trimmed().toInt();
    if (!C.IsBuy)
        m = m <= 5 ? m + 5 : m - 5;
    std::vector<int> levels;
    if (m >= 1 && m <= 5)
        for (int i = 0; i < m; ++i)
            levels.push_back(5 + i);  // asks 1..m
    else if (m >= 6 && m <= 10)
        for (int i = 0; i < m - 5; ++i)
            levels.push_back(i);  // bids 1..m-5
    return levels;
}

void LimitNames(TEntrustData& E)
{
    E.vc_price_type = kLimitName;
    E.vc_price_type_key = kLimitKey;
}

// Spreads every entry with an amount over the prices; ShareOf gives the share of all but the
// last price, which takes the rest in trade units.
template <typename Share>
void SpreadOverPrices(std::vector<TEntrustData>& List, const std::vector<std::pair<double, double>>& PriceWeights, int Unit,
                      Share ShareOf, bool KeepFirstPrice)
{
    std::vector<TEntrustData> out;
    out.reserve(List.size() * PriceWeights.size());
    for (TEntrustData& e : List) {
        const double x = e.en_amount;
        // Written as a negation so that a NaN amount lands here too. Such entries stay in the list
        // as they are, without a price.
        if (!(x > 0)) {
            out.push_back(e);
            continue;
        }
        double rest = x;
        bool made = false;
        for (size_t i = 0; i < PriceWeights.size(); ++i) {
            const bool last = i + 1 == PriceWeights.size();
            // The last price takes what the others left, cut to Unit. 1000 over three equal
            // weights with a buy unit of 100 gives 300, 300 and then 400.
            const double part = last ? Unit * std::trunc(DivideOrDefault(0, Unit, rest))
                                     : ShareOf(PriceWeights[i].second, x);
            // A price whose share rounds to nothing gets no entry and its amount falls through to
            // the last price: 100 over three equal weights in units of 100 becomes one entry of
            // 100 at the last price.
            if (part > 0) {
                TEntrustData copy = e;
                copy.en_amount = part;
                copy.en_price = PriceWeights[i].first;
                LimitNames(copy);
                out.push_back(std::move(copy));
                made = true;
            }
            rest -= std::max(part, 0.0);
        }
        if (!made) {
            // Reached when the amount is too small for any price, such as 50 in units of 100, or
            // when there are no prices. The entry keeps its amount; the flag decides whether it
            // also gets the first price.
            if (KeepFirstPrice && !PriceWeights.empty()) {
                e.en_price = PriceWeights.front().first;
                LimitNames(e);
            }
            out.push_back(e);
        }
    }
    List.swap(out);
}

}  // namespace

int GetTradeUnit(const TMultiEntrustInfo& C)
{
    return C.IsBuy ? C.BuyUnit : C.SaleUnit;
}

double AccruedInterest(const TMultiEntrustInfo& C)
{
    return C.AssetClass == u"3" && C.BondInterestFlag == u"1" ? C.BondInterest : 0;
}

double FullPrice(const TMultiEntrustInfo& C, double Price)
{
    return Price + AccruedInterest(C);
}

double PriceOfCode(const TMultiEntrustInfo& C, int Code)
{
    // Codes count from 1 while BookLevels counts from 0, so code 6 reads index 5, the first ask.
    if (Code >= 1 && Code <= 10)
        return C.BookLevels[size_t(Code - 1)].first;
    switch (Code) {
    case 11:
        return C.UpLimitPrice;
    case 12:
        return C.DownLimitPrice;
    case 13:
        return C.QuotePrice;
    case 14:
        return DivideOrDefault(0, C.TotalVolume, C.Turnover);
    case 15:
        return C.OpenPrice;
    case 16:
        return C.PreClosePrice;
    default:
        return 0;
    }
}

std::vector<THanQinPrice> WeightedPrices(const TMultiEntrustInfo& C)
{
    std::vector<THanQinPrice> rows;
    // "1|30,6|70," gives two rows, the first bid with weight 30 and the first ask with 70; the
    // empty piece after the last comma is skipped. A row without a readable weight counts with
    // weight 0.
    for (const QString& item : C.TradeStrategy.vc_price_hangqin.split(QLatin1Char(','))) {
        if (item.trimmed().isEmpty())
            continue;
        THanQinPrice r;
        r.c_hangqin_type = item.section(QLatin1Char('|'), 0, 0).trimmed();
        r.en_price_weight = item.section(QLatin1Char('|'), 1, 1).trimmed().toDouble();
        r.en_real_price = PriceOfCode(C, r.c_hangqin_type.toInt());
        rows.push_back(r);
    }
    return rows;
}

std::vector<TQuoteLevel> BuildQuoteLevels(const TMultiEntrustInfo& C)
{
    const std::vector<int> levels = SelectedLevels(C);
    std::vector<TQuoteLevel> out;
    // A single level gets weight 1 whatever its volume, so it keeps its price when nothing is
    // quoted there.
    if (levels.size() == 1) {
        out.push_back({C.BookLevels[size_t(levels.front())].first, 1});
        return out;
    }
    double volume = 0;
    for (int i : levels)
        volume += C.BookLevels[size_t(i)].second;
    // Volumes of 300 and 100 become the weights 0.75 and 0.25. DivideAmounts relies on these being
    // shares already and does not divide by their sum again.
    for (int i : levels)
        out.push_back({C.BookLevels[size_t(i)].first, DivideOrDefault(0, volume, C.BookLevels[size_t(i)].second)});
    // A sale serves the highest bid first.
    const double sign = C.IsBuy ? 1 : -1;
    // The order decides who takes the remainder: SpreadOverPrices gives it to the last row, here
    // the least favourable price.
    std::stable_sort(out.begin(), out.end(),
                     [sign](const TQuoteLevel& a, const TQuoteLevel& b) { return sign * a.Price < sign * b.Price; });
    return out;
}

double SelectedVolume(const TMultiEntrustInfo& C)
{
    double volume = 0;
    for (int i : SelectedLevels(C))
        volume += C.BookLevels[size_t(i)].second;
    return volume;
}

void CalcPriceAndTotal(TMultiEntrustInfo& C, double Positions, double AssetValues, std::vector<THanQinPrice>& Prices)
{
    const RTRADESTRATEGY& t = C.TradeStrategy;
    // Modes "2" and "4" add to CalcPrice row by row, so a value left from an earlier calculation
    // would be counted in.
    C.CalcPrice = 0;
    Prices.clear();
    // Before a quote arrives the quote price stands in for every price mode, the typed one
    // included, and Prices stays empty.
    if (!C.QuoteReceived) {
        C.CalcPrice = C.QuotePrice;
    } else if (t.vc_price_mode == u"1") {
        C.CalcPrice = C.InputPrice;
    } else if (t.vc_price_mode == u"2") {
        Prices = WeightedPrices(C);
        double w = 0;
        for (const THanQinPrice& r : Prices)
            w += r.en_price_weight;
        // Weights need not add up to 100, as they are divided by their sum: 10.00 with weight 30
        // and 10.10 with weight 70 give 10.07.
        for (const THanQinPrice& r : Prices)
            C.CalcPrice += DivideOrDefault(0, w, r.en_price_weight * r.en_real_price);
    } else if (t.vc_price_mode == u"3") {
        C.CalcPrice = C.LastPrice;
    } else if (t.vc_price_mode == u"4" && t.vc_amount_mode == u"4") {
        const std::vector<int> levels = SelectedLevels(C);
        if (levels.size() == 1) {
            C.CalcPrice = C.BookLevels[size_t(levels.front())].first;
        } else {
            const double volume = SelectedVolume(C);
            for (int i : levels)
                C.CalcPrice += DivideOrDefault(0, volume, C.BookLevels[size_t(i)].second) * C.BookLevels[size_t(i)].first;
        }
    }
    const double e = C.InputAmount;
    const double u = C.TradeUnit;
    // InputAmount is a percentage here, and the result is cut to whole trade units: 50 percent of
    // 12345 in units of 100 is 61.725 units, so 6100. Mode "3" also divides by CalcPrice, which is
    // why the price is worked out above: 10 percent of 1,000,000 at 20 gives 5000.
    const auto ratio = [&](double s, double divisor) { return u * std::trunc(DivideOrDefault(0, divisor, s * e)); };
    if (t.vc_amount_mode == u"1")
        C.CalcTotal = e;
    else if (t.vc_amount_mode == u"2")
        C.CalcTotal = ratio(Positions, u * 100);
    else if (t.vc_amount_mode == u"3")
        C.CalcTotal = ratio(AssetValues, u * 100 * C.CalcPrice);
    else if (t.vc_amount_mode == u"4")
        C.CalcTotal = ratio(SelectedVolume(C), u * 100);
    else if (t.vc_amount_mode == u"5")
        C.CalcTotal = ratio(C.TotalVolume, u * 100);
    else
        C.CalcTotal = 0;
}

double EnableBuyOf(const TMultiEntrustInfo& C, double Balance)
{
    double price = C.CalcPrice + AccruedInterest(C);
    // BuyFee is in ten-thousandths: a fee of 5 raises a price of 10 to 10.005, so a balance of
    // 100,000 buys 9900 instead of 10000 in units of 100.
    if (C.BuyFeeOn)
        price *= 1 + DivideOrDefault(0, 10000, C.BuyFee);
    const double v = TruncToMultiple(C.BuyUnit, DivideOrDefault(0, price, Balance));
    // A price of zero must not leave an infinite or undefined limit, which would defeat the cap in
    // DivideAmounts.
    return std::isfinite(v) ? v : 0;
}

void SortByLimit(std::vector<TEntrustData>& List)
{
    // The limits are compared exactly; a tolerance would break the strict weak ordering the sort
    // requires.
    std::stable_sort(List.begin(), List.end(), [](const TEntrustData& a, const TEntrustData& b) {
        return a.en_limit < b.en_limit || (a.en_limit == b.en_limit && a.l_asset_id < b.l_asset_id);
    });
}

double DistributionWeight(const QString& D, const TEntrustData& E)
{
    if (D == u"1")
        return 1;
    if (D == u"2")
        return E.l_current_amount;
    if (D == u"3")
        return E.en_asset_value;
    if (D == u"4")
        return E.en_self_ratio;
    // Weights that are all 0 leave a buy's whole total to the last account, up to its cap.
    return 0;
}

void DivideAmounts(std::vector<TEntrustData>& List, const TMultiEntrustInfo& C, int Unit, double Total,
                   std::vector<THanQinPrice> Prices, const QString& MarketTypeName, const QString& MarketTypeKey)
{
    const RTRADESTRATEGY& t = C.TradeStrategy;
    const bool equal = t.vc_amount_distru == u"1";
    const double bu = C.BuyUnit;
    // A unit of 0 or less means no rounding; the value passes through unchanged.
    const auto trunc = [](double unit, double v) { return unit > 0 ? TruncToMultiple(unit, v) : v; };
    double rest = Total;
    double w = 0;
    for (const TEntrustData& e : List)
        w += e.en_weight;
    const size_t n = List.size();
    for (size_t i = 0; i < n; ++i) {
        TEntrustData& e = List[i];
        const bool last = i + 1 == n;
        double a = 0;
        // Each share is taken from what is still left, so roundings move on to later accounts.
        // With ample caps, a buy of 1000 in units of 100 over three equal accounts gives 300, then
        // 700 / 2 cut to 300, then 400.
        if (last)
            a = trunc(Unit, rest);
        else if (equal)
            a = trunc(Unit, rest / double(n - i));
        else {
            // w holds the weights of this and the later accounts, matching rest. Weights 1, 1, 2
            // and a total of 1000 give 200 (of 250), 200 (of 800 / 3) and 600. The two must shrink
            // together.
            a = w > 0 ? trunc(Unit, e.en_weight * rest / w) : 0;
            w -= e.en_weight;
        }
        const double cap = trunc(Unit, C.IsBuy ? e.en_enable_buy : e.en_enable_sale);
        if (C.IsBuy) {
            if (a > cap)
                a = cap;
        } else if (equal) {
            // Odd lots leave an account only when it sells out. With SellOddLot and a buy unit of
            // 100, a share of 300 against a cap of 350 becomes 350, as the 50 left would be less
            // than one unit; a share of 217 leaves 133 and is cut to 200.
            if (a > cap)
                a = cap;
            else if (C.SellOddLot)
                a = FloatLess(cap - a, bu) ? cap : trunc(bu, a);
            else if (!FloatEqual(a, cap))
                a = trunc(bu, a);
        } else {
            // A weighted share may miss the cap by a rounding; half a share still counts as all.
            if (a > cap - 0.5)
                a = cap;
            else if (C.SellOddLot)
                a = cap - a - 0.5 < bu ? cap : trunc(bu, a);
            else if (!FloatEqual(a, cap))
                a = trunc(bu, a);
        }
        e.en_amount = a;
        // Subtracting the capped amount passes on what an account could not take. After the last
        // account nobody is left to take it, so the list may add up to less than Total.
        rest -= a;
    }

    if (t.vc_price_mode == u"1") {
        for (TEntrustData& e : List) {
            e.en_price = C.InputPrice;
            LimitNames(e);
        }
    } else if (t.vc_price_mode == u"2") {
        // Without price rows, as CalcPriceAndTotal leaves them before a quote, the amounts stand
        // and prices and names stay untouched.
        if (Prices.empty())
            return;
        const double sign = C.IsBuy ? 1 : -1;
        // Buys run from the lowest price up and sales from the highest down, so the remainder goes
        // to the least favourable price.
        std::stable_sort(Prices.begin(), Prices.end(), [sign](const THanQinPrice& a, const THanQinPrice& b) {
            return sign * a.en_real_price < sign * b.en_real_price;
        });
        double weights = 0;
        std::vector<std::pair<double, double>> pw;
        for (const THanQinPrice& r : Prices) {
            weights += r.en_price_weight;
            pw.emplace_back(r.en_real_price, r.en_price_weight);
        }
        // Named up front because SpreadOverPrices is told below not to touch entries that no price
        // took.
        for (TEntrustData& e : List)
            LimitNames(e);
        // These weights are raw, hence the division by their sum. Shares before the last are whole
        // buy units; only the last may carry an odd lot.
        SpreadOverPrices(
            List, pw, Unit,
            [&](double weight, double x) { return bu * std::trunc(DivideOrDefault(0, bu * weights, weight * x)); }, false);
    } else if (t.vc_price_mode == u"3") {
        for (TEntrustData& e : List) {
            e.en_price = C.QuotePrice;
            e.vc_price_type = MarketTypeName;
            e.vc_price_type_key = MarketTypeKey;
        }
    } else if (t.vc_price_mode == u"4" && t.vc_amount_mode == u"4") {
        std::vector<std::pair<double, double>> pw;
        for (const TQuoteLevel& l : BuildQuoteLevels(C))
            pw.emplace_back(l.Price, l.Weight);
        SpreadOverPrices(
            List, pw, Unit, [&](double weight, double x) { return bu * std::trunc(DivideOrDefault(0, bu, weight * x)); },
            true);
    }
}

}  // namespace orders::multiaccount
