/*
 * Reads a direction letter two ways: V is buy to open, X sell to open, Y buy to close and W sell
 * to close.
 */
#include "futures/services/futureorderservices.h"

namespace futures {

QString GetFutureBuySellText(const QString& Direction)
{
    if (Direction == QLatin1String("V") || Direction == QLatin1String("Y"))
        return QStringLiteral("买入");
    if (Direction == QLatin1String("X") || Direction == QLatin1String("W"))
        return QStringLiteral("卖出");
    // Empty marks a foreign letter; the two-argument overloads then keep their text.
    return {};
}

QString GetFutureOpenCloseText(const QString& Direction)
{
    if (Direction == QLatin1String("V") || Direction == QLatin1String("X"))
        return QStringLiteral("开仓");
    if (Direction == QLatin1String("Y") || Direction == QLatin1String("W"))
        return QStringLiteral("平仓");
    return {};
}

}  // namespace futures
