#include "instructions/dispense/dispensesql.h"

#include <QStringList>

#include <algorithm>

namespace instructions {

QString BuildDispenseStatusFilter(const TDispenseBoxes& B)
{
    const QString l = QString::fromLatin1(kNeedChangeDirections);
    QString f = QStringLiteral(
        " and c_approve_status in ('2','3')  and ((c_dispense_status = '1' and c_instruction_status in ('1','7')) or "
        "(c_dispense_status = '2' and c_cancel_dispense_status = '1')  and (c_deal_execute_status != '3')");
    if (B.Dispensed)
        f += QStringLiteral(" or (c_dispense_status = '2' and c_instruction_status = '1' and ") +
             QStringLiteral(" ((c_deal_execute_status != '3') and  ") + QStringLiteral(" (((((instr('") + l +
             QStringLiteral("', b.c_entrust_direction) > 0) and ") +
             QStringLiteral(" (instr('1,2', c_market_no) > 0)) or ") +
             QStringLiteral(" (instr('A', c_busin_class) > 0)) and ") +
             QStringLiteral(" (c_entrust_execute_status != '3')) or ") + QStringLiteral(" ((((instr('") + l +
             QStringLiteral("', b.c_entrust_direction) <= 0) or ") +
             QStringLiteral(" (instr('1,2', c_market_no) <= 0)) and ") +
             QStringLiteral(" (instr('A', c_busin_class) <= 0)))))) ");
    if (B.Refused)
        f += QStringLiteral(" or (c_instruction_status = '6') ");
    if (B.Modified)
        f += QStringLiteral(" or (c_instruction_status = '2') ");
    if (B.Cancelled)
        f += QStringLiteral(" or (c_instruction_status = '3') ");
    if (B.Done)
        f += QStringLiteral(" or ((c_deal_execute_status = '3') ") + QStringLiteral("  or ((instr('") + l +
             QStringLiteral("',b.c_entrust_direction) > 0) ") +
             QStringLiteral("   and (instr('1,2',c_market_no) > 0) and (c_entrust_execute_status = '3'))") +
             QStringLiteral("  or ((instr('A',c_busin_class) > 0) and (c_entrust_execute_status = '3')) and "
                            "c_instruction_status <> '3')");
    return f + QStringLiteral(") ");
}

QString BuildRiskValueExpr(const QString& A, const QString& V)
{
    const QString gap = QStringLiteral("       ");
    const auto branch = [&](const QString& Condition, const QString& Value) {
        return QStringLiteral("     when ") + Condition + QStringLiteral(" then") + QStringLiteral("\r\n") + gap + Value +
               QStringLiteral("\r\n");
    };
    const auto valve = [&A](const char* Type) {
        return QStringLiteral("(%1.c_valve_type = '%2')").arg(A, QLatin1String(Type));
    };
    const auto risk = [&A](const char* Type) {
        return QStringLiteral("(%1.c_risk_type = '%2')").arg(A, QLatin1String(Type));
    };
    return QStringLiteral(" case\r\n") + branch(valve("1") + QStringLiteral(" and ") + risk("K"), V) +
           branch(valve("1") + QStringLiteral(" and ") + risk("Q"), V) +
           branch(valve("1"), QStringLiteral("Round(%1 / 10000, 4)").arg(V)) +
           branch(valve("2") + QStringLiteral(" and ") + risk("H"), QStringLiteral("Round(%1, 4)").arg(V)) +
           branch(valve("2"), QStringLiteral("Round(%1 / 10000, 4)").arg(V)) +
           branch(valve("3"), QStringLiteral("Round(%1 * 100, 4)").arg(V)) + QStringLiteral(" end  ");
}

QString GetRiskValueUnit(const QString& ValveType, const QString& RiskType)
{
    if (ValveType == QLatin1String("1"))
        return RiskType == QLatin1String("K")   ? QStringLiteral("天")
               : RiskType == QLatin1String("Q") ? QStringLiteral("次")
                                                : QStringLiteral("万股");
    if (ValveType == QLatin1String("2"))
        return RiskType == QLatin1String("H") ? QStringLiteral("元") : QStringLiteral("万元");
    if (ValveType == QLatin1String("3"))
        return QStringLiteral("%");
    return QString();
}

bool TDispenseRefreshThrottle::Request(std::int64_t NowMs)
{
    if (!first_ && performed_ >= 5 && NowMs - last_ <= kIntervalMs) {
        pending_ = true;
        return false;
    }
    first_ = false;
    pending_ = false;
    last_ = NowMs;
    if (performed_ <= 5)
        ++performed_;
    return true;
}

std::int64_t TDispenseRefreshThrottle::DueInMs(std::int64_t NowMs) const
{
    return pending_ ? std::max<std::int64_t>(0, last_ + kIntervalMs + 1 - NowMs) : -1;
}

}  // namespace instructions
