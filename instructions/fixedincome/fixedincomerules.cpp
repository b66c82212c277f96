/*
 * Works out amounts, ratios, yield captions, deal points and target types for fixed-income
 * instructions from plain values, without touching a widget or keeping state between calls.
 * AmountStyleOf tells which input an amount style uses, and CarryAmount relies on it to move a
 * typed amount into that input. The two ratio functions share one guarded division, so a zero
 * asset shows as 0. FixedLoadedTarget decides which target a stored instruction is shown with, and
 * OfferedTargetTypes trims the list it is chosen from.
 */
#include "instructions/fixedincome/fixedincomerules.h"

#include "framework/data/common/syspublic.h"

#include <cmath>

namespace instructions {

namespace {

// Group commas are removed first, so 1,250 reads as 1250. Empty or unreadable text, 0 and negative
// numbers return false, which CarryAmount takes as nothing entered.
bool PositiveNumber(const QString& Text, double& Value)
{
    bool ok = false;
    QString plain = Text;
    plain.remove(QLatin1Char(','));
    Value = plain.trimmed().toDouble(&ok);
    return ok && Value > 0;
}

// A quotient that is not a number (or infinite) counts as 0.
double Quotient(double A, double B)
{
    const double q = A / B;
    return std::isfinite(q) ? q : 0;
}

}  // namespace

// Lower is a count of sheets: 1000 becomes 1000 张 for style 0, 100,000 元 for 1, 10.00 万元 for 2 and
// 100 手 for 3. Empty input or an unknown style gives empty text.
QString MirrorAmountText(const QString& Style, const QString& Lower, bool Entrusted)
{
    const QString s = Style.trimmed();
    if (Lower.trimmed().isEmpty())
        return QString();
    QString plain = Lower;
    plain.remove(QLatin1Char(','));
    const double v = plain.trimmed().toDouble();
    if (s == QLatin1String("0"))
        return Lower + QStringLiteral(" 张");
    if (s == QLatin1String("2"))
        return FormatFloatMask(v * 0.01, u"#,##0.00") + QStringLiteral(" 万元");
    // Entrusted figures are mirrored for styles 0 and 2 alone, so this test has to stand before
    // the other two styles.
    if (Entrusted)
        return QString();
    if (s == QLatin1String("1"))
        return FormatFloatMask(v * 100, u"#,##0") + QStringLiteral(" 元");
    if (s == QLatin1String("3"))
        return FormatFloatMask(v / 10, u"#,##0") + QStringLiteral(" 手");
    return QString();
}

// An unknown style returns a default value; CarryAmount tests Known before it uses Shown as an
// index.
TAmountStyle AmountStyleOf(const QString& Style)
{
    const QString s = Style.trimmed();
    if (s == QLatin1String("0"))
        return {true, aiSheets, QStringLiteral("张"), QStringLiteral("指令数量")};
    if (s == QLatin1String("1"))
        return {true, aiYuan, QStringLiteral("元"), QStringLiteral("券面总额")};
    if (s == QLatin1String("2"))
        return {true, aiTenThousands, QStringLiteral("万元"), QStringLiteral("券面总额")};
    if (s == QLatin1String("3"))
        return {true, aiHands, QStringLiteral("手"), QStringLiteral("指令数量")};
    return {};
}

std::array<QString, 4> CarryAmount(const QString& Style, const std::array<QString, 4>& Texts, int TenThousandsDecimals)
{
    const TAmountStyle style = AmountStyleOf(Style);
    if (!style.Known)
        return Texts;
    // Sheets per unit of each input: 1 sheet is 100 yuan of face, a hand 10 sheets.
    const double sheetsPer[4] = {1, 100, 0.01, 10};
    const int order[4][3] = {{aiTenThousands, aiYuan, aiHands},
                             {aiSheets, aiTenThousands, aiHands},
                             {aiSheets, aiYuan, aiHands},
                             {aiSheets, aiTenThousands, aiYuan}};
    std::array<QString, 4> out = Texts;
    // The first source with a positive number wins and the later ones are not read.
    for (int from : order[style.Shown]) {
        double v = 0;
        if (!PositiveNumber(Texts[from], v))
            continue;
        const double target = v * sheetsPer[from] / sheetsPer[style.Shown];
        if (style.Shown == aiTenThousands)
            out[aiTenThousands] = FormatFloatMask(target, TenThousandsDecimals == 1 ? u",0.0" : u",0.00");
        else if (style.Shown == aiYuan)
            out[aiYuan] = FormatFloatMask(target, u",#00");
        else
            out[style.Shown] = FormatFloatMask(target, u"#,##0");
        return out;
    }
    // With no usable source the shown input keeps its text and the other three are emptied.
    for (int i = 0; i < 4; ++i)
        if (i != style.Shown)
            out[i].clear();
    return out;
}

// The letter i decides first, so it wins when p is present as well.
TClearSpeedRule ClearSpeedRuleOf(const QString& MixedType)
{
    if (MixedType.contains(QLatin1Char('i')))
        return {0, false};
    if (!MixedType.contains(QLatin1Char('p')))
        return {1, false};
    return {1, true};
}

// F gives the sign. With N 1000, price 100, a combination asset of 900000 and nothing unfinished,
// F = 1 gives 100000 / 1000000, or 10 percent; F = -1 leaves the denominator at 900000 and gives
// about -11.11.
TRatioRow InstructionRatioRow(qint64 N, int F, const TRatioBase& Base)
{
    const double value = double(N) * Base.Price;
    const double d = F < 0 ? Base.CombiAsset : value + Base.CombiAsset + Base.UnfinishedValue;
    return {Quotient(value, d) * 100 * F, Quotient(value, Base.UnitAsset) * 100 * F,
            Quotient(value, Base.FundAsset) * 100 * F};
}

// Holding 500 and instructing 500 at 100 with a combination asset of 950000 gives 100000 / (950000
// + 50000), or 10 percent. A negative total is divided by the combination asset alone.
double CombiRatioTotal(qint64 Hold, qint64 Unfinished, qint64 Instr, const TRatioBase& Base)
{
    const qint64 t = Hold + Unfinished + Instr;
    const double value = double(t) * Base.Price;
    if (t < 0)
        return Quotient(value, Base.CombiAsset) * 100;
    return Quotient(value, Base.CombiAsset + Base.Price * double(Instr) + Base.UnfinishedValue) * 100;
}

// The option line needs type 2 and a business date before the operation date; on the operation
// date itself it is already off.
TOptionLine OptionLineOf(const QString& OptionsType, int BusinessDate, int OperationDate, const QString& YieldType)
{
    if (OptionsType != QLatin1String("2") || BusinessDate >= OperationDate)
        return {QStringLiteral("1"), QStringLiteral("   -   "), QStringLiteral("到期收益率"), QStringLiteral("行权收益率:"),
                false};
    if (YieldType == QLatin1String("2"))
        return {QStringLiteral("2"), QStringLiteral("0.0000 %"), QStringLiteral("行权收益率"), QStringLiteral("到期收益率:"),
                true};
    return {QStringLiteral("2"), QStringLiteral("0.0000 %"), QStringLiteral("到期收益率"), QStringLiteral("行权收益率:"),
            false};
}

std::vector<TDealPoint> DealPointsOf(const QStringList& Rows, const std::function<bool(const QString&)>& IsBuy)
{
    std::vector<TDealPoint> points;
    for (const QString& row : Rows) {
        const QStringList f = row.split(QLatin1Char('|'));
        const QString price = f.value(1).trimmed(), direction = f.value(2).trimmed();
        // An incomplete row is left out, the rest still drawn.
        if (price.isEmpty() || direction.isEmpty())
            continue;
        bool ok = false;
        // The time is a number such as 930, split into 9 and 30. Unreadable or absent text counts
        // as 1500.
        int hhmm = f.value(3).trimmed().toInt(&ok);
        if (!ok)
            hhmm = 1500;
        TDealPoint p;
        p.Time = QString::number(hhmm / 100) + QLatin1Char(':') + QString::number(hhmm % 100);
        p.Price = StrToFloatNoComma(price);
        p.Volume = f.value(0).trimmed().toInt();
        // Without an IsBuy function the point gets kind 1.
        p.Kind = IsBuy && IsBuy(direction) ? 0 : 1;
        points.push_back(p);
    }
    return points;
}

THostTabs HostTabsOf(const QString& Rights)
{
    return {Rights.contains(QLatin1Char('1')), Rights.contains(QLatin1Char('2'))};
}

bool BulkTradeFormAtOnce(bool P60392, bool P60592, bool P60391)
{
    return !((P60392 || P60592) && P60391);
}

QStringList OfferedTargetTypes(const QStringList& Items, bool Loaded)
{
    const QString dropped = Loaded ? QStringLiteral("34") : QStringLiteral("3456789ab");
    QStringList out;
    for (const QString& item : Items) {
        const QString key = item.section(QLatin1Char('|'), 0, 0).trimmed();
        // The length test matters: a longer key such as 34 would otherwise match as a substring of
        // the dropped list.
        if (key.size() == 1 && dropped.contains(key))
            continue;
        out << item;
    }
    return out;
}

bool IsPledgeDirection(const QString& Direction)
{
    return Direction == QLatin1String("T") || Direction == QLatin1String("U");
}

bool MayPledge(const QString& BusinClasses)
{
    return BusinClasses.contains(QLatin1Char('I')) && !BusinClasses.contains(QLatin1Char('1'));
}

// A nonzero InstructionNo always ends as an amount ("1") or balance ("2") target; otherwise the
// stored type can pass through.
TLoadedTarget FixedLoadedTarget(const TLoadedInstruction& In)
{
    const bool balanceTarget = In.TargetType == QLatin1String("2");
    if (In.InstructionNo != 0) {
        if (In.TargetType == QLatin1String("1") || In.TargetType == QLatin1String("3"))
            return {QStringLiteral("1"), In.Amount};
        double v = In.Balance;
        // A bond under the full-price setting keeps a stored balance target. Other types are
        // valued anew: net 99 plus interest 1.5 on 1000 sheets gives 100500.
        if (In.Bond && In.FullPriceTarget)
            v = balanceTarget ? In.TargetValue : (In.NetPrice + In.AccruedInterest) * In.Amount;
        return {QStringLiteral("2"), v};
    }
    if (In.EntrustRestrict == QLatin1String("4") || In.TargetType.isEmpty())
        return {QStringLiteral("1"), In.Amount};
    double v = In.TargetValue;
    if (In.Bond && balanceTarget) {
        // A target equal to the stored balance is restated at the full price, so 100.5 on 1000
        // sheets shows 100500. If that test fails with the full-price setting on, the stored
        // target stays.
        if (In.FullPriceTarget && In.NetPriceTrade && FloatEqual(In.TargetValue, In.Balance) &&
            FloatGreater(In.FullPrice, 0))
            v = In.FullPrice * In.Amount;
        else if (!In.FullPriceTarget)
            v = In.Balance;
    }
    return {In.TargetType, v};
}

}  // namespace instructions
