#include "instructions/fixedincome/bulktradedirections.h"

#include <QSet>

namespace instructions {

bool BulkPriceLockedByDirection(const QString& Direction, const QString& Market)
{
    static const QSet<QString> fixed{ "A", "R", "S", "U", "T" };
    return fixed.contains(Direction) || (Direction == QLatin1String("B") && Market == QLatin1String("2"));
}

QStringList BulkTargetTypesForDirection(const QStringList& Items, const QString& Direction, bool AccountModeOne)
{
    QSet<QString> kept;
    if (Direction == QLatin1String("T") || Direction == QLatin1String("U"))
        kept = { "1", "3" };
    else if (Direction == QLatin1String("5") || Direction == QLatin1String("6"))
        kept = { "1", "2", "3", "6" };
    else
        kept = { "1", "2" };
    kept.remove(AccountModeOne ? QStringLiteral("6") : QStringLiteral("b"));
    QStringList out;
    for (const QString& key : Items)
        if (kept.contains(key))
            out << key;
    return out;
}

TBulkPreset BulkPresetPrice(const QString& Direction, const QString& Market, const TBulkPresetFacts& Facts)
{
    TBulkPreset p;
    const bool sh = Market == QLatin1String("1");
    const bool sz = Market == QLatin1String("2");
    if (Direction == QLatin1String("A") || Direction == QLatin1String("U") || Direction == QLatin1String("T")) {
        const QString shPrice = Direction == QLatin1String("A") ? QStringLiteral("100") : QStringLiteral("1");
        p.Price = sh ? shPrice : QStringLiteral("0");
        p.Validate = true;
    } else if (Direction == QLatin1String("R") || Direction == QLatin1String("S")) {
        if (!Facts.WarrantKept) {
            p.Refusal = QStringLiteral("行权代码的权证信息未维护，请先维护权证信息！");
            return p;
        }
        p.Price = QStringLiteral("0");
        p.Validate = true;
    } else if (Direction == QLatin1String("B")) {
        if (sh) {
            if (Facts.PutBackPrice) {
                p.Price = QString::number(*Facts.PutBackPrice, 'g', 15);
                p.Validate = true;
            } else {
                p.Question = QStringLiteral("债券属性未维护,是否继续？");
            }
        } else if (sz) {
            p.Price = QStringLiteral("0");
            p.Validate = true;
        }
    } else if (Direction == QLatin1String("5") || Direction == QLatin1String("6")) {
        if (!Facts.RepoDaysKept)
            p.Refusal = QStringLiteral("该回购代码的回购天数未维护，请先维护回购天数！");
    } else {
        p.Price = QStringLiteral("0");
        p.Validate = true;
    }
    return p;
}

}  // namespace instructions
