/*
 * Does the arithmetic and checks for a batch of futures orders whose price and amount move by a
 * fixed step from one order to the next. SummarizeBatch and WalkBatch both run up to the ladder's
 * Count and take their prices from BatchLinePrice, so totals and lines agree on price, but they
 * treat an amount of 0 or less differently. The checks return a message to show, or an empty
 * string for a pass. BuildBatchRecord copies the ladder and order into the record without checking
 * them, so the checks have to come first.
 */
#include "futures/desk/batchladder.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "futures/desk/futureticketform.h"
#include "orders/services/entrust/futureentrust.h"

#include <cmath>

namespace futures {

namespace {

constexpr double kMaxAmount = 1000000000;

// Fifteen significant digits without trailing zeros, so a maximum of 500.0 reads "500" in a
// message.
QString Shortest(double v)
{
    return QString::number(v, 'g', 15);
}

bool Opens(const QString& Direction)
{
    // Splitting makes the match cover a whole code: "V" matches, while "V;X" or an empty direction
    // does not.
    return QStringLiteral("V;X;1").split(QLatin1Char(';')).contains(Direction);
}

bool Closes(const QString& Direction)
{
    return QStringLiteral("W;Y;2").split(QLatin1Char(';')).contains(Direction);
}

}  // namespace

int BatchOrderCount(double Begin, double End, double Step)
{
    if (FloatEqual(Begin, End) && Step == 0)
        return 1;
    if (Step == 0)
        return 0;
    // The small widening makes up for division that falls just short: from 0 to 0.3 by 0.1 the
    // plain quotient is slightly under 3 and would give 3 orders, while 0.300001 / 0.1 gives 3 + 1
    // = 4. The absolute value below makes the count independent of the step's sign.
    const double span = End > Begin ? End + 0.000001 - Begin : End - 0.000001 - Begin;
    return int(std::floor(std::fabs(span / Step))) + 1;
}

double BatchLinePrice(const TBatchLadder& Ladder, const TFuturePriceCache& Cache, int I)
{
    if (Ladder.PriceMode == QLatin1String("2"))
        return Cache[5];
    if (Ladder.PriceMode == QLatin1String("3"))
        return Ladder.Buy ? Cache[3] : Cache[4];
    return Ladder.BeginPrice + I * Ladder.StepPrice;
}

TBatchSummary SummarizeBatch(const TBatchLadder& Ladder, const TFuturePriceCache& Cache, int Multiplier, double Ratio)
{
    TBatchSummary s;
    for (int i = 0; i < Ladder.Count; ++i) {
        const qint64 amount = Ladder.BeginAmount + i * Ladder.StepAmount;
        const double value = BatchLinePrice(Ladder, Cache, i) * double(amount) * Multiplier;
        s.Value += value;
        s.Margin += value * Ratio;
        s.EndAmount = amount;
        // Tested after adding, so the order that ends the walk is in the totals. Begin 5, step -2
        // and count 4 give 5, 3, 1 and -1: EndAmount is -1, and at one price the value covers 8
        // units.
        if (amount <= 0)
            break;
    }
    return s;
}

std::vector<TBatchLine> WalkBatch(const TBatchLadder& Ladder, const TFuturePriceCache& Cache, int Multiplier, double Ratio)
{
    std::vector<TBatchLine> lines;
    for (int i = 0; i < Ladder.Count; ++i) {
        TBatchLine l;
        l.Amount = Ladder.BeginAmount + i * Ladder.StepAmount;
        // Tested before adding: the same 5, 3, 1, -1 ladder yields three lines here.
        if (l.Amount <= 0)
            break;
        l.Price = BatchLinePrice(Ladder, Cache, i);
        l.Value = double(l.Amount) * l.Price * Multiplier;
        l.Margin = l.Value * Ratio;
        lines.push_back(l);
    }
    return lines;
}

// Picks a base price label and a tick offset by direction, then turns the label into a cache slot.
// V and Y add the offset, X and W subtract it, and other direction codes return 0.
double DefaultBatchPrice(const TFutureEntryParams& Params, const QString& Direction, const QString& PriceMode,
                         const TFuturePriceCache& Cache, double Tick)
{
    if (PriceMode != QLatin1String("1"))
        return 0;
    QString base;
    int ticks = 0, sign = 1;
    if (Direction == QLatin1String("V")) {
        base = Params.sBuyKCEntr, ticks = Params.iBuyKCEntr;
    } else if (Direction == QLatin1String("X")) {
        base = Params.sSaleKCEntr, ticks = Params.iSaleKCEntr, sign = -1;
    } else if (Direction == QLatin1String("Y")) {
        base = Params.sBuyPCEntr, ticks = Params.iBuyPCEntr;
    } else if (Direction == QLatin1String("W")) {
        base = Params.sSalePCEntr, ticks = Params.iSalePCEntr, sign = -1;
    } else {
        return 0;
    }
    const double fallback = Cache[8];
    const int at = base == QStringLiteral("最新价")   ? 5
                   : base == QStringLiteral("买一价") ? 4
                   : base == QStringLiteral("卖一价") ? 3
                                                      : -1;
    // An unrecognised label takes the last price without any tick offset.
    if (at < 0)
        return Cache[5] != 0 ? Cache[5] : fallback;
    const double p = Cache[size_t(at)];
    // For X with a base of 3500, 2 ticks and a tick of 0.2 this gives 3500 - 0.4 = 3499.6. A base
    // of 0 counts as no quote and takes the fallback, again without an offset.
    return p != 0 ? p + sign * ticks * Tick : fallback;
}

bool IsTickMultiple(double Value, double Tick)
{
    if (Tick == 0)
        return false;
    const double ticks = Value / Tick;
    // Compared as a number of ticks because the division is rarely exact: 0.3 / 0.1 comes out
    // slightly below 3.
    return FloatEqual(double(RoundHalfAway(ticks)), ticks);
}

QString CheckBatchAmount(TBatchAmountKind Kind, qint64 Amount, int Unit, const orders::TFutureEntrust& Order)
{
    const bool begin = Kind == TBatchAmountKind::Begin;
    if (Amount <= 0)
        return begin ? QStringLiteral("起始量必须大于零。") : QStringLiteral("委托数量必须大于零。");
    if (begin && double(Amount) > kMaxAmount)
        return QStringLiteral("起始数量不能大于等于") + FormatFloatMask(kMaxAmount, u"000,000,000,000") +
               QStringLiteral("。");
    // Unit is tested first so that the remainder never divides by zero; a unit of 0 or less
    // therefore refuses the amount.
    if (Unit <= 0 || Amount % Unit != 0)
        return begin ? QStringLiteral("起始数量必须为最小买卖单位(%1)的整数倍。").arg(Unit)
                     : QStringLiteral("委托数量必须为最小买卖单位(%1)的整数倍").arg(Unit);
    const QString& d = Order.EntrustDirection;
    // A maximum of 0 means there is none, and an amount equal to the maximum passes.
    const auto over = [Amount](double limit) { return limit != 0 && double(Amount) > limit; };
    if (Order.PriceType == QLatin1String("1")) {
        if (Opens(d) && over(Order.MarketBuyMaxAmount))
            return QStringLiteral("市价买入委托数量不能超过") + Shortest(Order.MarketBuyMaxAmount);
        if (Closes(d) && over(Order.MarketSellMaxAmount))
            return QStringLiteral("市价卖出委托数量不能超过") + Shortest(Order.MarketSellMaxAmount);
    } else if (Order.PriceType == QLatin1String("2")) {
        if (Opens(d)) {
            if (over(Order.LimitBuyMaxAmount))
                return QStringLiteral("限价买入委托数量不能超过") + Shortest(Order.LimitBuyMaxAmount);
        } else if (over(Order.LimitSellMaxAmount)) {
            return QStringLiteral("限价卖出委托数量不能超过") + Shortest(Order.LimitSellMaxAmount);
        }
    }
    return QString();
}

QString CheckBatchAmountStep(qint64 Step, int Unit)
{
    // A step of 0 passes whatever the unit. Negative steps follow the same rule: -20 passes with a
    // unit of 10, -15 does not.
    if (Step != 0 && (Unit <= 0 || Step % Unit != 0))
        return QStringLiteral("委托数量必须是最小买卖单位的整数倍。");
    return QString();
}

orders::TFUTURE_MULTI_ENTRUST BuildBatchRecord(const orders::TFutureEntrust& Order, const TBatchLadder& Ladder,
                                               const TFuturePriceCache& Cache, const QString& CloseType, int OperatorNo,
                                               int BusinessDate)
{
    orders::TFUTURE_MULTI_ENTRUST r;
    r.l_fund_id = Order.FundId;
    r.l_asset_id = Order.AssetId;
    r.l_basecombi_id = Order.CombiId;
    r.c_invest_type = Order.InvestType;
    r.c_market_no = Order.MarketNo;
    r.vc_report_code = Order.ReportCode;
    r.vc_inter_code = Order.InterCode;
    r.vc_stockholder_id = Order.StockholderId;
    r.vc_report_seat = Order.ReportSeat;
    r.vc_broker_no = Order.BrokerNo;
    r.vc_channel_no = Order.ChannelNo;
    r.c_entrust_direction = Order.EntrustDirection;
    r.c_price_type = Order.PriceType;
    r.l_operator_no = OperatorNo;
    GetMac(r.vc_mac);
    GetIP(r.vc_ip_address);
    r.judgerisk = 1;
    r.c_launch_flag = QStringLiteral("K");
    // Only mode "1" fills the end and step prices; the other modes leave them at the record's
    // defaults.
    if (Ladder.PriceMode == QLatin1String("1")) {
        r.en_begin_price = Ladder.BeginPrice;
        r.en_end_price = Ladder.EndPrice;
        r.en_step_price = Ladder.StepPrice;
    } else if (Ladder.PriceMode == QLatin1String("2")) {
        r.en_begin_price = Cache[5];
    } else {
        // The side comes from the order's direction here, while BatchLinePrice reads Ladder.Buy.
        // The two must agree, or the record's begin price will differ from the price of the lines.
        const bool buying = QStringLiteral("Y;V;1").split(QLatin1Char(';')).contains(Order.EntrustDirection);
        r.en_begin_price = buying ? Cache[3] : Cache[4];
    }
    // These two take the ladder's begin price in every mode, even where en_begin_price came from
    // the cache.
    r.en_now_price = Ladder.BeginPrice;
    r.en_entrust_price = Ladder.BeginPrice;
    // Narrowed from 64 bits: a begin amount that passed CheckBatchAmount is at most 1000000000,
    // which fits a 32-bit int.
    r.l_begin_amount = int(Ladder.BeginAmount);
    r.en_now_amount = double(Ladder.BeginAmount);
    r.l_entrust_amount = double(Ladder.BeginAmount);
    r.l_end_amount = int(Ladder.EndAmount);
    r.l_step_amount = int(Ladder.StepAmount);
    r.l_total_times = Ladder.Count;
    r.l_span_time = Ladder.Span;
    r.c_action = QStringLiteral("1");
    r.l_date = r.l_begin_date = r.l_end_date = BusinessDate;
    r.c_price_mode = Ladder.PriceMode;
    r.c_trigger_type = QStringLiteral("1");
    r.c_trigger_mode = QStringLiteral("1");
    // Count and Span are each stored twice, as l_total_times and l_span_time above and as the
    // trigger's number and value here; change them together.
    r.l_trigger_num = Ladder.Count;
    r.en_trigger_value = Ladder.Span;
    r.c_entrust_type = QStringLiteral("2");
    r.c_status = QStringLiteral("1");
    r.vc_entrust_serials = QStringLiteral("0");
    r.c_close_type = CloseType;
    return r;
}

}  // namespace futures
