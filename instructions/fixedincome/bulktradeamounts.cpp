/*
 * Works out a bulk-trade ticket's tick check, quantities and availability texts from plain values,
 * touching no widget or store. BulkQuantity turns the side the operator typed into the other one
 * and returns a refusal text instead of throwing. The face-amount helpers convert between the
 * typed unit and the real amount, and have to agree with each other or a figure changes between
 * being shown and read back. No state is kept between calls.
 */
#include "instructions/fixedincome/bulktradeamounts.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"

#include <cmath>

namespace instructions {

QString BulkPriceFormat(double Tick)
{
    // The threshold sits just under 0.01, so that a tick of 0.01 stored inexactly still gets two
    // places; 0.001 or no tick gives three.
    return Tick > 0.009 ? QStringLiteral("##0.00") : QStringLiteral("##0.000");
}

QString BulkPriceTickRefusal(double Price, double Tick)
{
    if (Tick <= 0)
        return {};
    // 10.07 at a tick of 0.01 gives about 1007 steps and passes; 10.075 gives 1007.5 and is
    // refused. The tolerant comparison absorbs the division's binary error.
    const long double steps = static_cast<long double>(Price) / Tick;
    if (FloatEqual(steps, RoundHalfAway(steps)))
        return {};
    return QStringLiteral("指令价格必须是最小价差[%1]的整数倍").arg(FormatFloatMask(Tick, u"#,##0.000"));
}

double BulkPercentRealPrice(double Percent, double Base)
{
    return (Percent / 100 + 1) * Base;
}

TBulkQuantity BulkQuantity(const QString& TargetType, const QString& Direction, long long Amount, double Balance,
                           double FactPrice)
{
    TBulkQuantity q;
    if (TargetType == QLatin1String("1")) {
        q.Amount = Amount;
        q.Balance = Amount * FactPrice;
    } else if (TargetType == QLatin1String("2")) {
        q.Balance = Balance;
        // The balance stays as typed and only whole units count: 1000 at 3 gives amount 333 with
        // balance 1000. A zero price gives amount 0, refused below.
        q.Amount = FactPrice == 0 ? 0 : TruncWithTolerance(Balance / FactPrice);
    } else {
        q.Refusal = QStringLiteral("个股指令不支持的目标类型");
        return q;
    }
    if (Direction == QLatin1String("T") || Direction == QLatin1String("U") || Direction == QLatin1String("A"))
        q.Balance = 0;
    // Amount and Balance stay filled beside the refusal, so the caller can still show them.
    if (q.Amount <= 0)
        q.Refusal = QStringLiteral("指令数量必须大于0！");
    else if (q.Amount > 2000000000LL)
        q.Refusal = QStringLiteral("指令数量不能大于20亿！");
    return q;
}

long long BulkAmountFromTenThousands(double Value, const QString& StockType)
{
    // 12.5 stands for 125000 with type 1 and for 1250 otherwise.
    const long double amount = StockType == QLatin1String("1") ? Value * 10000.0L : Value * 10000.0L / 100;
    return RoundHalfAway(amount);
}

QString BulkParAmountText(long long Amount, const QString& StockType)
{
    return StockType == QLatin1String("1") ? FormatFloatMask(Amount / 10000.0, u"#,##0.0000")
                                           : FormatFloatMask(Amount / 100.0, u"#,##0.00");
}

QString BulkParBalanceText(double Balance, const QString& StockType)
{
    return StockType == QLatin1String("1") ? FormatFloatMask(Balance / 10000, u"#,##0.000000") : QString();
}

TBulkAvailabilityTexts BulkAvailabilityTexts(const QString& Direction, long long AvailableAmount, const QString& CanBuyText)
{
    const QString available = FormatFloatMask(double(AvailableAmount), u"#,##0");
    TBulkAvailabilityTexts t;
    if (Direction == QLatin1String("T") || Direction == QLatin1String("U")) {
        const bool pledge = Direction == QLatin1String("T");
        t.CanSell = pledge ? available : QStringLiteral("0");
        t.CanBuy = pledge ? QStringLiteral("0") : available;
        t.Row5Caption = QStringLiteral("可转回数量");
        t.Row7Caption = QStringLiteral("可质押数量");
    } else {
        t.CanSell = available;
        t.CanBuy = CanBuyText;
        t.Row5Caption = QStringLiteral("可买数量");
        t.Row7Caption = QStringLiteral("可卖数量");
    }
    return t;
}

QString BulkCanBuyText(const TBulkCanBuy& In)
{
    if (In.Cash <= 0 || (In.DefaultPrice <= 0 && In.TypedPrice <= 0) || In.BuyUnit <= 0)
        return QStringLiteral("0");
    const double n = double(In.BuyUnit);
    long long units = 0;
    if (In.PerHundred) {
        units = TruncWithTolerance(In.Cash / 100 / n);
    } else {
        const double x = In.TypedPrice != 0 ? In.TypedPrice : In.DefaultPrice;
        // Cash 10000, price 9.8 plus interest 0.2 and unit 100 give 10 units, shown as 1,000.
        const double per = In.WithInterest ? x + In.Interest : x;
        units = per > 0 ? TruncWithTolerance(In.Cash / per / n) : 0;
    }
    return FormatFloatMask(double(units * In.BuyUnit), u"#,##0");
}

TLoadedTarget BulkLoadedTarget(const TLoadedInstruction& In)
{
    if (In.InstructionNo != 0) {
        const bool byAmount = In.TargetType == QLatin1String("1") || In.TargetType == QLatin1String("3");
        return byAmount ? TLoadedTarget{QStringLiteral("1"), In.Amount} : TLoadedTarget{QStringLiteral("2"), In.Balance};
    }
    if (In.EntrustRestrict == QLatin1String("4"))
        return {QStringLiteral("1"), In.Amount};
    TLoadedTarget out{In.TargetType, In.TargetValue};
    if (In.Bond && In.TargetType == QLatin1String("2")) {
        // Amount 1000 at net price 98 turns a full-price target stored as the balance into 98000.
        if (!In.FullPriceTarget)
            out.Value = In.Balance;
        else if (In.NetPriceTrade && FloatEqual(In.TargetValue, In.Balance) && In.NetPrice > 0)
            out.Value = In.Amount * In.NetPrice;
    }
    return out;
}

}  // namespace instructions
