/*
 * Checks and computes the terms of a pledged repo from plain values and turns pledged-bond lines
 * into text and back. The functions keep no state: a refusal or question is returned as text, an
 * empty one meaning there is nothing to object to, and the dialogs are left to the caller. The
 * amount check and the maturity balance take 万元, while CheckPledgedSum takes yuan. The item order
 * written by TPledgedRow::Text is the format FromText reads back.
 */
#include "bank/instr/repoterms.h"

#include "framework/data/common/syspublic.h"
#include "framework/ui/business/qbcpublic.h"

namespace bank {

QString RepoDaysRefusal(int Days)
{
    if (Days <= 0)
        return QStringLiteral("回购天数需要大于0。");
    if (Days > 365)
        return QStringLiteral("回购天数不能大于365。");
    return QString();
}

QString RepoAmountRefusal(double Amount)
{
    if (FloatEqual(Amount, 0))
        return QStringLiteral("回购金额必须大于0。");
    // Exactly 10 passes. A negative amount is not equal to 0 and so gets this message.
    if (FloatLess(Amount, 10))
        return QStringLiteral("债券交易券面总额最小为10万元。");
    return QString();
}

double RepoMaturityBalance(double Amount, double Rate, int RealDays)
{
    // Example: 1000 at 3.65 percent over 10 days gives 10000000 * (0.001 + 1) = 10010000 yuan.
    return Amount * 10000 * (Rate / 100 * RealDays / 365 + 1);
}

QString RepoRateLimitText(const QString& Direction, double Rate, double InstrRate, const QString& Param10501, bool& Ask)
{
    // Set before the early return, so the caller's flag is defined even when no text comes back.
    Ask = Param10501 == QLatin1String("2");
    if (!FloatGreater(InstrRate, 0) || (Param10501 != QLatin1String("2") && Param10501 != QLatin1String("3")))
        return QString();
    const QString limit = QString::number(InstrRate, 'g', 15) + QStringLiteral("%)");
    const QString tail = Ask ? QStringLiteral("，是否继续？") : QString();
    // Direction "5" has a ceiling, any other a floor. With a limit of 2.5, a rate of 2.6 is
    // objected to for "5" and passes for the rest.
    if (Direction == QLatin1String("5")) {
        if (FloatGreater(Rate, InstrRate))
            return QStringLiteral("回购利率不能高于指令限制(") + limit + tail;
    } else if (FloatLess(Rate, InstrRate)) {
        return QStringLiteral("回购利率不能低于指令限制(") + limit + tail;
    }
    return QString();
}

QString TPledgedRow::Text() const
{
    // Positions matter: FillDealFromFrames reads items 5, 6 and 8 to 11 by index.
    return QStringList{FundName, UnitName, InvestTypeName, ReportCode, StockName,  Ratio,   Face,
                       Trade,    FundId,   CombiId,        InterCode,  InvestType, Trustee, CheckAvailable}
        .join(QLatin1Char('|'));
}

TPledgedRow TPledgedRow::FromText(const QString& Text)
{
    const QStringList p = Text.split(QLatin1Char('|'));
    // A text with too few items gives empty fields instead of failing.
    const auto at = [&](int i) { return i < p.size() ? p.at(i) : QString(); };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9), at(10), at(11), at(12), at(13)};
}

TBondToAdd TBondToAdd::FromText(const QString& Text)
{
    const QStringList p = Text.split(QLatin1Char('|'));
    const auto at = [&](int i) { return i < p.size() ? p.at(i) : QString(); };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
}

bool PledgedSumSetsAmount(bool FromOwnInquiry, const QString& Param10119)
{
    const bool has4 = IsInList(QStringLiteral("4"), Param10119, false, QLatin1Char(','));
    const bool has3 = IsInList(QStringLiteral("3"), Param10119, false, QLatin1Char(','));
    return !(FromOwnInquiry && has4 && !has3);
}

TPledgedSumVerdict CheckPledgedSum(double PledgedSum, double Amount, const QString& Direction, const QString& DirectionName,
                                   const QString& Param60534, bool FromInquiry, const QString& Param10119)
{
    TPledgedSumVerdict v;
    const double sum = RoundToDigits(PledgedSum, 2);
    if (FloatEqual(sum, Amount))
        return v;
    const auto wan = [](double Yuan) { return FormatFloatMask(Yuan / 10000, QStringLiteral("###,##0.00")); };
    // A refusal returns at once, without questions. A larger sum is only asked about.
    if (sum < Amount && Direction == QLatin1String("6") && Param60534 == QLatin1String("0")) {
        v.Refusal = DirectionName + QStringLiteral("抵押债券指令总额(") + wan(sum) +
                    QStringLiteral("万元)不能小于输入的回购金额(") + wan(Amount) + QStringLiteral("万元)！");
        return v;
    }
    v.Questions << QStringLiteral("抵押债券折价金额(") + wan(sum) + QStringLiteral("万元)不等于输入的回购金额(") +
                       wan(Amount) + QStringLiteral("万元),是否继续？");
    if (FromInquiry && Param10119.contains(QLatin1Char('4')) && !Param10119.contains(QLatin1Char('3')))
        v.Questions << QStringLiteral(
            "当前是根据询价结果下达/修改指令，系统允许修改抵押券、不允许修改指令金额。\r\n\r\n抵押券的可"
            "成交总额与指令金额不一致，是否要继续当前操作？");
    return v;
}

}  // namespace bank
