/*
 * Chooses decimals and display formats for a price from the market code and the price tick; the
 * ungrouped format is derived from the grouped one, so a change there reaches both.
 */
#include "orders/quick/quickprices.h"

#include "framework/data/common/syspublic.h"

namespace orders {

int GetQuickPriceDecimals(const QString& Market, double PriceTick)
{
    if (Market == QLatin1String("H"))
        return 3;
    // The tick is compared through the Float helpers, so both ends of this range follow their
    // tolerance rather than a plain comparison.
    if (FloatGreaterEqual(PriceTick, 0.01) && FloatLess(PriceTick, 0.1))
        return 2;
    return 3;
}

void GetGroupedPriceFormat(const QString& Market, QString& Format, double PriceTick)
{
    if (Market == QLatin1String("H"))
        Format = QStringLiteral("#,##0.000");
    else if (FloatGreaterEqual(PriceTick, 1))
        Format = QStringLiteral("#,##0");
    else if (FloatGreaterEqual(PriceTick, 0.1))
        Format = QStringLiteral("#,##0.0");
    else if (FloatGreaterEqual(PriceTick, 0.01))
        Format = QStringLiteral("#,##0.00");
    else if (FloatGreaterEqual(PriceTick, 0.001))
        Format = QStringLiteral("#,##0.000");
    else
        Format = Market == QLatin1String("7") ? QStringLiteral("#,##0.0") : QStringLiteral("#,##0.000");
}

QString GetPriceFormat(const QString& Market, double PriceTick)
{
    QString format;
    GetGroupedPriceFormat(Market, format, PriceTick);
    // A tick of 0.01 gives "#,##0.00", which becomes "##0.00" here.
    return format.replace(QStringLiteral("#,##0"), QStringLiteral("##0"));
}

}  // namespace orders
