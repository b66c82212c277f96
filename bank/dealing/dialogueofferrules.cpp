/*
 * Merges the chosen lines into one offer, spreads a total over lines or pledged bonds, and reads
 * the figures typed into cells. The merge takes the first line as the reference: some differences
 * refuse the whole selection, others only mark a field with -1. Both distributions cut all shares
 * but the last and give the last the remainder, so that cutting loses nothing of the total. The
 * cell readers answer -1 for text they do not accept.
 */
#include "bank/dealing/dialogueoffer.h"

#include "framework/data/common/kwpublic.h"

#include <cmath>

namespace bank {

namespace {

bool In(const QString& Code, const char* Codes)
{
    return Code.size() == 1 && QLatin1String(Codes).contains(Code.at(0).toLatin1());
}

// The arguments go in with one arg() call, so a "%" inside a value is not taken for a placeholder.
QString Key(const TOfferLine& L)
{
    return QStringLiteral("(%1,%2,%3)").arg(L.DailyNo, L.ModifyIndex, L.StockSerial);
}

void AddFigures(const TOfferLine& L, TMergedOffer& M)
{
    M.UnEntrustAmount += L.UnEntrustAmount;
    M.UnEntrustBalance += L.UnEntrustBalance;
    M.InstrAmount += L.InstrAmount;
    M.InstrBalance += L.InstrBalance;
}

}  // namespace

// Out is reset first and filled along the way, so after a false return only Error is meaningful.
// An empty Rights function skips the rights check.
bool MergeOfferLines(int Kind, const QList<TOfferLine>& Lines,
                     const std::function<bool(const TOfferLine&, QString&)>& Rights, TMergedOffer& Out)
{
    Out = TMergedOffer();
    if (Lines.isEmpty())
        return false;
    const TOfferLine& first = Lines.first();
    const bool several = Lines.size() > 1;
    // Decides which price survives the merge: the lowest for these directions, the highest for
    // others.
    const bool buying = In(first.Direction, "3c5");
    Out.BusinClass = first.BusinClass;
    Out.Price = first.Price;
    Out.Rival = first.Rival;
    Out.FirstSettleType = first.FirstSettleType;
    Out.SecondSettleType = first.SecondSettleType;
    Out.SecondSettleDate = first.SecondSettleDate;
    if (first.SameDay()) {
        Out.SettleSpeed = first.SettleSpeed;
        Out.FirstSettleDate = first.FirstSettleDate;
        Out.BondInterest = first.BondInterest;
    }
    const auto fail = [&Out](const QString& Text) {
        Out.Error = Text;
        return false;
    };
    if (!In(first.BusinClass, "2Sfg"))
        return fail(QStringLiteral("只支持债券买卖、质押式回购、双边报价、协议回购业务"));
    if (!In(first.InstrStatus, "14"))
        return fail(several ? QStringLiteral("所选指令中存在状态不为(有效、已暂停)的记录")
                            : QStringLiteral("指令状态不为(有效、已暂停)"));
    if (first.DealStatus == QLatin1String("3"))
        return fail(several ? QStringLiteral("所选指令中存在状态为已成交的记录") : QStringLiteral("指令成交状态为已成交"));
    QString refusal;
    if (Rights && !Rights(first, refusal))
        return fail(refusal);
    const bool firstProtocol = In(first.BusinClass, "fg");
    bool protocol = false;
    const QString kProtocolClass = QStringLiteral(
        "协议回购和撮合业务类型必须全部相同,所选指令中存在业务类型不为协议回购或撮合业务");
    if (Kind == 1 && several) {
        // Runs before the main loop so that protocol is already known there, even if the only "f"
        // or "g" line comes last. It also takes speed and interest from the first same-day line
        // when the first line is not one.
        for (const TOfferLine& l : Lines.mid(1)) {
            protocol = protocol || In(l.BusinClass, "fg");
            if (l.SameDay() && Out.SettleSpeed == -1) {
                Out.SettleSpeed = l.SettleSpeed;
                Out.BondInterest = l.BondInterest;
                Out.FirstSettleDate = l.FirstSettleDate;
            }
        }
        if (protocol && !firstProtocol)
            return fail(kProtocolClass);
    }
    protocol = protocol || firstProtocol;
    bool commonDate = true, anySameDay = first.SameDay();
    int sameDaySpeed = first.SameDay() ? first.SettleSpeed : -1;
    QStringList keys{Key(first)};
    AddFigures(first, Out);
    for (const TOfferLine& l : Lines.mid(1)) {
        if (!In(l.BusinClass, "2Sfg"))
            return fail(QStringLiteral("只支持债券买卖、质押式回购、双边报价、协议回购业务"));
        if (!In(l.InstrStatus, "14"))
            return fail(QStringLiteral("所选指令中存在状态不为(有效、已暂停)的记录！"));
        if (l.DealStatus == QLatin1String("3"))
            return fail(QStringLiteral("所选指令中存在状态为已成交的记录！"));
        if (Rights && !Rights(l, refusal))
            return fail(refusal);
        if (l.InterCode != first.InterCode)
            return fail(QStringLiteral("所选指令中存在证券内码不一致的指令"));
        if (l.Direction != first.Direction)
            return fail(QStringLiteral("所选指令中存在委托方向不一致的指令"));
        if (l.InterbankId != first.InterbankId)
            return fail(QStringLiteral("所选指令中存在银行间ID不一致的指令"));
        // Each line is compared with the first, not with Out, so a "-1" once set stays.
        if (l.Rival != first.Rival)
            Out.Rival = QStringLiteral("-1");
        if (l.FirstSettleType != first.FirstSettleType)
            Out.FirstSettleType = QStringLiteral("-1");
        if (l.SecondSettleType != first.SecondSettleType)
            Out.SecondSettleType = QStringLiteral("-1");
        if (Kind == 1) {
            if (l.SameDay()) {
                // -1 means no same-day line has been met yet; the first one sets the speed that
                // later ones must match.
                if (sameDaySpeed == -1)
                    sameDaySpeed = l.SettleSpeed;
                else if (l.SettleSpeed != sameDaySpeed)
                    return fail(QStringLiteral("所选当日指令中存在清算速度不一致的指令"));
            }
            if (protocol) {
                if (Out.Rival == QLatin1String("-1"))
                    return fail(QStringLiteral("协议回购和撮合业务交易对手必须全部相同,所选指令中存在交易对手不一致的指令"));
                if (Out.FirstSettleType == QLatin1String("-1"))
                    return fail(QStringLiteral("协议回购和撮合业务结算方式必须全部相同,所选指令中存在结算方式不一致的指令"));
                if (!In(l.BusinClass, "fg"))
                    return fail(kProtocolClass);
            }
        } else if (l.SecondSettleDate != first.SecondSettleDate) {
            Out.SecondSettleDate = -1;
        }
        anySameDay = anySameDay || l.SameDay();
        if (l.FirstSettleDate != first.FirstSettleDate)
            commonDate = false;
        AddFigures(l, Out);
        // Buying at 100.2 and 99.8 gives 99.8, selling gives 100.2.
        if (buying ? l.Price < Out.Price : l.Price > Out.Price)
            Out.Price = l.Price;
        keys << Key(l);
    }
    // Replaces the date set earlier: it stands only if all lines share it and at least one is
    // same-day.
    Out.FirstSettleDate = commonDate && anySameDay ? first.FirstSettleDate : -1;
    Out.InstrList = keys.join(QLatin1Char(','));
    return true;
}

// A total of 950 over three lines of 500 each with unit 100 gives 300, 300 and 350, so the last
// need not be a multiple of the unit. When the unentrusted quantities sum to 0, the last line
// takes everything.
QList<qint64> DistributeOfferQuantity(double Total, const QList<double>& UnEntrusted, int Unit)
{
    QList<qint64> out;
    if (UnEntrusted.isEmpty())
        return out;
    double sum = 0;
    for (double u : UnEntrusted)
        sum += u;
    // A unit of 0 or less would break the division below, so 100 stands in.
    const int unit = Unit > 0 ? Unit : 100;
    qint64 given = 0;
    for (int i = 0; i + 1 < UnEntrusted.size(); ++i) {
        const qint64 q = sum > 0 ? TruncWithTolerance(Total * UnEntrusted[i] / sum / unit) * unit : 0;
        out << q;
        given += q;
    }
    out << TruncWithTolerance(Total - double(given));
    return out;
}

qint64 OfferCellQuantity(const QString& Text)
{
    bool ok = false;
    const double v = QString(Text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    if (!ok || !(v >= 0) || v >= 2000000000.0)
        return -1;
    return TruncWithTolerance(v);
}

// Total 1001 with 200 kept leaves 801. Two bonds of face 500 with ratios 90 and 70 weigh 45000 and
// 35000: the first gets 450 (from 450.56), the last 351, and the first's real face is 450 / 0.9 =
// 500.
void DistributeTradeBalance(double Total, QList<TOfferBond>& Bonds)
{
    double kept = 0, weights = 0;
    QList<int> weighted;
    for (int i = 0; i < Bonds.size(); ++i) {
        const TOfferBond& b = Bonds[i];
        if (b.Face == 0 && b.Ratio == 0) {
            kept += b.Amount;
        } else {
            weighted << i;
            weights += b.Face * b.Ratio;
        }
    }
    // Without a positive weight there is nothing to divide by, and the bonds stay as they were.
    if (weighted.isEmpty() || weights <= 0)
        return;
    const double rest = Total - kept;
    double given = 0;
    for (int k = 0; k < weighted.size(); ++k) {
        TOfferBond& b = Bonds[weighted[k]];
        b.Amount = k + 1 < weighted.size() ? double(TruncWithTolerance(b.Face * b.Ratio / weights * rest)) : rest - given;
        given += b.Amount;
        // A ratio of 0 would divide by zero, so such a bond keeps its real face.
        if (b.Ratio != 0)
            b.RealFace = b.Amount / (b.Ratio / 100);
    }
}

qint64 OfferCellAmount(const QString& Text)
{
    bool ok = false;
    const double v = QString(Text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    // NaN and minus infinity would both pass the upper limit, and neither can be converted to
    // qint64, hence isfinite.
    if (!ok || !std::isfinite(v) || v >= 200000000000.0)
        return -1;
    // The cast cuts towards zero, so "-0.5" gives 0; a typed "-1" gives the same result as refused
    // text.
    return qint64(v);
}

}  // namespace bank
