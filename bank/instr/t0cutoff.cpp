/*
 * Decides whether an instruction that pays out cash at T+0 comes too late, and words the refusal.
 * The instruction, the time and the fund list are tested in turn, each able to let it go with an
 * empty string. What remains is refused if it is new, raised, or moved from T+1.
 */
#include "bank/instr/t0cutoff.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/business/k5public.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"

#include <QStringList>

namespace bank {

QString T0CutOffRefusal(const QString& FundId, const QString& MarketNo, const QString& Direction, const QString& SettleSpeed,
                        const QString& OrigSpeed, double Amount, double OrigAmount, int Daily, const QString& Ending)
{
    if (instructions::cache::CashSide(MarketNo, Direction) != QLatin1String("2") || SettleSpeed != QLatin1String("0"))
        return QString();
    const int cutoff = GetSysParameterText(60180, QStringLiteral("0")).trimmed().toInt();
    // Zero or unreadable text switches the rule off. The cut-off moment itself still passes: with
    // 160000, an instruction at 160000 goes and one at 160001 is held.
    if (cutoff <= 0 || cutoff >= GetServerTime())
        return QString();
    if (instructions::IsItemInList(FundId, GetSysParameterText(60179, QString())) == 0)
        return QString();
    const QString head = QStringLiteral("当前") + GetAccountCaption() + QStringLiteral("在时点[") +
                         FormatIntTimeText(QString::number(cutoff));
    if (Daily <= 0)
        return head + QStringLiteral("]后禁止下达银行间T+0业务、资金付出方向的指令") + Ending;
    if (OrigSpeed == QLatin1String("0") && FloatGreater(Amount, OrigAmount))
        return head + QStringLiteral("]后修改银行间T+0业务、资金付出方向的指令，指令金额不允许大于原指令金额") + Ending;
    if (OrigSpeed == QLatin1String("1"))
        return head + QStringLiteral("]后不允许将银行间资金付出方向指令的清算速度修改为T+0") + Ending;
    return QString();
}

}  // namespace bank
