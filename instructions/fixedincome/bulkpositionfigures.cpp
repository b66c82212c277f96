/*
 * Builds the condition texts for counting and paging a position list, works out its pager, and
 * fills the derived figures of a row. The count comes first: its total goes through
 * PositionPageAfterCount, which may change the page, before the page condition and the pager text
 * are made. Both conditions share PositionFilterText, so they select by the same filters. The
 * functions keep no state between calls; FillPositionFigures works in place on the row.
 */
#include "instructions/fixedincome/bulkpositionfigures.h"

#include "framework/data/common/syspublic.h"

#include <cmath>

namespace instructions {

namespace {

const QChar Sep(1);

// Money in fixed point: four decimals, halves to even.
long double Money(long double X)
{
    const long double scaled = X * 10000.0L;
    long double whole = std::floor(scaled);
    const long double frac = scaled - whole;
    // Binary noise around a half still counts as the half.
    if (std::fabs(frac - 0.5L) < 1e-6L) {
        // Odd neighbours go up, even ones stay: 2.00005 gives 2.0000 and 2.00015 gives 2.0002. The
        // test is against 0, not 1, because fmod of a negative odd number is -1.
        if (std::fmod(whole, 2.0L) != 0)
            whole += 1;
    } else if (frac > 0.5L) {
        whole += 1;
    }
    return whole / 10000.0L;
}

}  // namespace

QString PositionFilterItem(const QString& Column, const QString& Value)
{
    QString quoted = Value;
    // A quote in the value is doubled so that it does not end the literal: O'X becomes 'O''X'.
    // Column goes in as it is.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral(" %1 = '%2'").arg(Column, quoted);
}

QString PositionFilterText(const TPositionFilters& F)
{
    // The text starts with a separator and each item ends with one, so callers join on both sides
    // without adding their own; with no filter it is one separator.
    QString text(Sep);
    for (const QString& item : {F.Fund, F.Asset, F.InvestType})
        if (!item.isEmpty())
            text += item + Sep;
    return text;
}

QString PositionCountCondition(int OperatorNo, const TPositionFilters& F, bool ShowZero)
{
    return QStringLiteral("l_operator_no=") + QString::number(OperatorNo) + PositionFilterText(F) +
           QStringLiteral("ZeroAmount=") + (ShowZero ? QLatin1Char('1') : QLatin1Char('0'));
}

QString PositionPageCondition(int OperatorNo, const TPositionFilters& F, int Page, int PageSize, bool ShowZero)
{
    // Rows count from 1 with both ends included: page 2 of 50 asks for 51 to 100.
    const int first = (Page - 1) * PageSize + 1;
    const int last = Page * PageSize;
    return QStringLiteral("l_operator_no=") + QString::number(OperatorNo) + PositionFilterText(F) +
           QStringLiteral("BeginRownum=") + QString::number(first) + Sep + QStringLiteral("EndRownum=") +
           QString::number(last) + Sep + QStringLiteral("ZeroAmount=") + (ShowZero ? QLatin1Char('1') : QLatin1Char('0'));
}

int PositionPageAfterCount(int Page, int PageSize, int Total)
{
    // A page past the end goes back to page 1, not to the last page: page 3 of 50 needs at least
    // 101 rows.
    return Total < (Page - 1) * PageSize + 1 ? 1 : Page;
}

TPositionPageInfo PositionPageInfo(int RowsOnPage, int Page, int PageSize, int Total)
{
    TPositionPageInfo info;
    if (RowsOnPage <= 0)
        return info;
    info.Visible = true;
    if (RowsOnPage < Total) {
        // First row of the page over the total: page 2 of 50 in 120 rows reads 51/120.
        info.Text = QStringLiteral("%1/%2 (笔)").arg((Page - 1) * PageSize + 1).arg(Total);
        info.OffsetFromPagerEdge = 30;
    } else {
        info.Text = QStringLiteral("%1 (笔)").arg(RowsOnPage);
        info.OffsetFromPagerEdge = 2;
    }
    return info;
}

void FillPositionFigures(TPositionRow& R)
{
    const long double current = std::trunc(R.CurrentAmount);
    const long double sale = R.SaleAmount;
    // buyCost is spread over what is left plus what was sold. With 600 left, 400 sold and a cost
    // of 7610, the cost price is 7.61, heldCost 4566 and soldCost 3044.
    const long double held = current + sale;
    const bool repo = R.StockType == QLatin1String("R");

    R.Value = double(current * R.LastPrice);
    const long double value = Money(R.Value);

    const long double buyCost = Money(Money(R.UntransferedInvest) + Money(R.BuyBalance) + Money(R.BuyFee));
    const long double interestCost = Money(Money(R.InterestInvest) + R.BuyAmount * Money(R.BondInterestPer100.value_or(0)));

    long double heldCost = 0;
    if (!repo) {
        if (held != 0) {
            R.CostPrice = double(Money(buyCost / held));
            heldCost = Money(current / held * buyCost);
        } else {
            R.CostPrice = 0;
        }
        // Sold cost: also zero when nothing is held or sold, whatever came in or was bought.
        long double soldCost = 0;
        if (R.BeginAmount + R.BuyAmount != 0 && held != 0)
            soldCost = Money(sale / held * buyCost);
        R.RealProfit = double(Money(Money(R.SaleBalance) + Money(R.AccumulateProfit) - Money(R.SaleFee) - soldCost));
        R.Invest = double(Money(RoundToDigits(heldCost, 2)));
        R.FloatProfit = double(Money(value - Money(R.Invest)));
    } else {
        R.CostPrice = current != 0 ? double(Money(Money(R.CurrentCost) / current)) : 0;
        R.Invest = double(Money(R.CurrentCost));
        // Any direction other than "1" gains when the value falls below the cost.
        const long double sign = R.PositionDirection == QLatin1String("1") ? 1 : -1;
        R.FloatProfit = double(Money((value - Money(R.CurrentCost)) * sign));
    }

    R.FloatProfitRatio = value != 0 ? double(Money(R.FloatProfit) * 100 / value) : 0;
    R.ValuePerAssetValue = 0;
    // AccumulateProfit was an input to RealProfit above and is overwritten here, so a second call
    // on the same non-repo row would count it twice.
    R.AccumulateProfit = R.RealProfit + R.FloatProfit;

    if (!repo) {
        if (held != 0) {
            R.FullCost = double(current * (buyCost + interestCost) / held);
            R.FullPrice = double((buyCost + interestCost) / held);
        } else {
            R.FullCost = 0;
            R.FullPrice = 0;
        }
    } else {
        R.FullCost = R.CurrentCost;
        R.FullPrice = current != 0 ? double(R.CurrentCost / current) : 0;
    }

    const long double invest = Money(R.Invest);
    // Measured against cost, while FloatProfitRatio is against market value: a profit of 234 on a
    // cost of 4566 gives 5.12.
    R.ProfitRatio = invest != 0 ? RoundToDigits(Money(R.FloatProfit) * 100 / invest, 2) : 0;

    if (FloatEqual(R.YesterdayClose, 0))
        R.UpDownRatio = 0;
    else
        R.UpDownRatio = SafeDivide(R.LastPrice - R.YesterdayClose, R.YesterdayClose, 0) * 100;

    if (R.AssetClass == QLatin1String("3"))
        R.BondInterest = R.BondInterestPer100;
    else
        R.BondInterest.reset();
}

QString PositionFullCostText(const std::optional<double>& V)
{
    // Only a missing figure reads N/A; a zero is still formatted as a number.
    return V ? FormatFloatMask(*V, u"#,##0.00") : QStringLiteral("N/A");
}

QString PositionFullPriceText(const std::optional<double>& V)
{
    return V ? FormatFloatMask(*V, u"#,##0.0000") : QStringLiteral("N/A");
}

QString PositionBondInterestText(const std::optional<double>& V)
{
    return V ? FormatFloatMask(*V, u"#,##0.00000000") : QStringLiteral("N/A");
}

}  // namespace instructions
